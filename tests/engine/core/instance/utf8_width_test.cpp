#include "engine/core/instance/utf8_width.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WidthCase {
  const char* label;
  std::string text;
  long width;
};

class Utf8Width : public ::testing::TestWithParam<WidthCase> {};

TEST_P(Utf8Width, CountsTerminalColumns) { EXPECT_EQ(QacUTF8Width(GetParam().text.c_str()), GetParam().width); }

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Width,
    ::testing::Values(WidthCase{"empty", "", 0}, WidthCase{"ascii", "abc", 3},
                      WidthCase{"two ideographs", "\xE4\xB8\xAD\xE6\x96\x87", 4},
                      WidthCase{"combining accent", "e\xCC\x81", 1},
                      WidthCase{"latin with accents", "caf\xC3\xA9 cr\xC3\xA8me", 10},
                      WidthCase{"tab counts minus one", "a\tb", 1},
                      WidthCase{"lone lead byte", std::string("x\xC0y"), 3},
                      WidthCase{"surrogate encoding", "a\xED\xA0\x80", 4},
                      WidthCase{"overlong slash", "\xC0\xAF", 2},
                      WidthCase{"cut off sequence", "ab\xE4\xB8", 4},
                      WidthCase{"stray continuation", "\x80z", 2},
                      WidthCase{"full-width letter", "\xEF\xBC\xA1", 2},
                      WidthCase{"four-byte wide", "\xF0\xA0\x80\x80", 2},
                      WidthCase{"above U+10FFFF", "\xF4\x90\x80\x80", 4}),
    [](const ::testing::TestParamInfo<WidthCase>& info) {
      std::string name;
      for (const char* p = info.param.label; *p; ++p) name += std::isalnum((unsigned char)*p) ? *p : '_';
      return name;
    });

TEST(Utf8CodePointWidth, TableLimitsAndWideRanges) {
  struct {
    int codePoint;
    int width;
  } cases[] = {{0, 0},        {0x01, -1},     {0x1F, -1},      {0x7F, -1},      {0x9F, -1},     {0xA0, 1},
               {0xAD, 1},     {0x2FF, 1},     {0x300, 0},      {0x36F, 0},      {0x370, 1},     {0x1160, 0},
               {0x11FF, 0},   {0x1100, 2},    {0x115F, 2},     {0x200B, 0},     {0x2329, 2},    {0x303F, 1},
               {0x3040, 2},   {0xA4CF, 2},    {0xA4D0, 1},     {0xAC00, 2},     {0xD7A3, 2},    {0xD7A4, 1},
               {0xFEFF, 0},   {0xFF01, 2},    {0xFF61, 1},     {0x10A01, 0},    {0x1D167, 0},   {0x20000, 2},
               {0x2FFFD, 2},  {0x2FFFE, 1},   {0x3FFFD, 2},    {0x3FFFE, 1},    {0xE0001, 0},   {0xE01EF, 0},
               {0xE01F0, 1}};
  for (const auto& c : cases) EXPECT_EQ(mk_wcwidth(c.codePoint), c.width) << std::hex << c.codePoint;
}

}  // namespace
