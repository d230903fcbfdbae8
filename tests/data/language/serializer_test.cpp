// The data serializer writes data text: numbers, strings, layout and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "language/messages/error_handler.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "src/data/data_parser.h"
#include "src/data/serializer.h"

namespace {

std::string num(double x, long precision = 4) {
  std::ostringstream out;
  QorKalDataSerializerI::PrintNum(out, x, precision);
  return out.str();
}

TEST(DataSerializer, NumberFormats) {
  struct {
    double value;
    long precision;
    const char* text;
  } cases[] = {
      {3.14159265, 4, "3.1416"},     {2.0, 4, "2"},          {123456.0, 4, "1.2346e+5"},
      {100000.0, 4, "1e+5"},         {12345.0, 4, "12345"},   {0.001, 4, "0.001"},
      {1e-7, 4, "1e-7"},             {-2.5, 4, "-2.5"},       {-0.0, 4, "0"},
      {0.1, -1, "0.1"},              {1.0 / 3.0, -1, "0.333333333333333"},
      {9007199254740991.0, 4, "maxint"}, {-9007199254740991.0, 4, "-maxint"},
      {HUGE_VAL, 4, "Infinity"},     {-HUGE_VAL, 4, "-Infinity"}, {std::nan(""), 4, "NaN"},
  };
  for (auto const& c : cases) EXPECT_EQ(c.text, num(c.value, c.precision)) << c.value;
}

TEST(DataSerializer, StringsAreEscapedOnFiles) {
  std::ostringstream out;
  QorKalDataSerializerI::PrintString(out, "a\"b\tc\x01", 0, 1);
  EXPECT_EQ("\"a\\\"b\\tc\\x1\"", out.str());
  std::ostringstream raw;
  QorKalDataSerializerI::PrintString(raw, "a\"b", 1, 0);
  EXPECT_EQ("\"a\"b\"", raw.str());
}

class SerializerFixture : public ::testing::Test {
protected:
  void TearDown() override { env.end(); }
  QorEnv env;
};

TEST_F(SerializerFixture, ProtocolCallsBecomeText) {
  std::ostringstream out;
  {
    QorKalDataSerializerI s(env.getImpl(), out, nullptr);
    s.startElement("x", 0);
    s.startIndexedArray();
    s.setItemIntIndex(1);
    s.addIntItem(5);
    s.setItemIntIndex(2);
    s.addIntItem(7);
    s.endIndexedArray();
    s.endElement();
    s.startElement("t", 0);
    s.startIndexedArray();
    s.startItemTupleIndex();
    s.addIntItem(1);
    s.addStringItem("a");
    s.endItemTupleIndex();
    s.addNumItem(2.5);
    s.endIndexedArray();
    s.endElement();
    s.invoke("t", "check");
  }
  EXPECT_EQ("x = #[1:5 2:7]#;\nt = #[<1 \"a\">: 2.5]#;\n// invoke check\n", out.str());
}

TEST_F(SerializerFixture, LongArraysWrapAtTheDisplayWidth) {
  std::ostringstream out;
  {
    QorKalDataSerializerI s(env.getImpl(), out, nullptr);
    s.startElement("a", 0);
    s.startArray();
    for (int i = 0; i < 30; ++i) s.addIntItem(1000 + i);
    s.endArray();
    s.endElement();
  }
  std::string text = out.str();
  size_t firstBreak = text.find('\n');
  ASSERT_NE(std::string::npos, firstBreak);
  EXPECT_LE(firstBreak, 75u);
  EXPECT_EQ("         10", text.substr(firstBreak + 1, 11));  // nine blanks inside the outer bracket
}

TEST_F(SerializerFixture, OutputLimitStopsWriting) {
  std::ostringstream out;
  QorKalDataSerializerI s(env.getImpl(), out, nullptr);
  s.setOutputLimit(10);
  s.startElement("a", 0);
  s.startArray();
  EXPECT_THROW(
      {
        for (int i = 0; i < 20; ++i) s.addIntItem(i);
      },
      OutputLimitReached);
  EXPECT_EQ(0u, out.str().find("a = [0 1 2"));
}

TEST_F(SerializerFixture, ParsedDataWritesBack) {
  QorKalDataSerializerI* s = new (env.getImpl()) QorKalDataSerializerI(env.getImpl(), 4);
  std::ostringstream messages;
  QorKalDefaultErrorHandlerI* errors = new (env.getImpl()) QorKalDefaultErrorHandlerI(env.getImpl(), messages);
  std::istringstream in(
      "n = 3; x = [1.5, 2,3]; S = {\"a\" b}; T = {<1 \"p\"> <2 \"q\">}; m = [[1 2] [3 4]]; "
      "w = #<a:1 b:\"z\">#;");
  {
    QorKalDataParser parser(*errors, *s);
    parser.parse(in, "w.dat");
  }
  EXPECT_EQ("", messages.str());
  EXPECT_EQ(
      "n = 3;\nx = [1.5 2 3];\nS = {\"a\" \"b\"};\nT = {<1 \"p\"> <2 \"q\">};\nm = [[1 2] [3 4]];\n"
      "w = #<a:1 b:\"z\">#;\n",
      s->getStringStream().str());
  delete errors;
  delete s;
}

TEST_F(SerializerFixture, SetsAndUnsupportedCalls) {
  std::ostringstream out;
  QorKalDataSerializerI s(env.getImpl(), out, nullptr);
  QorIntSetI set(env.getImpl(), true);
  for (long v : {3, 1, 2}) set.add(v);
  s.printSet(&set);
  s.printSet(static_cast<const QorIntSetI*>(nullptr));
  // A value printed on its own is separated like any item.
  EXPECT_EQ(" {3 1 2} {}", out.str());
  EXPECT_THROW(s.getElement("x"), QorKalExceptionImpl);
  EXPECT_THROW(s.getStringStream(), QorKalAssertFailed);
}

}  // namespace
