// The LP reader fuzzer's seed corpus (the LP files the end-to-end tests
// expect) through its entry point, also cut short and with bytes flipped.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz_seeds.h"

namespace {

TEST(LpReaderFuzz, SeedCorpusCutAndFlipped) {
  std::vector<std::string> files = kalfuzz::SeedFiles({"tests", "examples"}, {".lp"});
  ASSERT_GT(files.size(), 5u);
  std::mt19937 rng(33);
  for (const std::string& file : files) {
    std::string text = kalfuzz::ReadFile(file);
    EXPECT_EQ(kalfuzz::Replay(text), 0) << file;
    EXPECT_EQ(kalfuzz::Replay(text.substr(0, rng() % (text.size() + 1))), 0) << file;
    for (int k = 0; k < 8 && !text.empty(); ++k) text[rng() % text.size()] = char(rng() % 256);
    EXPECT_EQ(kalfuzz::Replay(text), 0) << file;
  }
}

}  // namespace
