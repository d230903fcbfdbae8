// Every family of built-ins over values, evaluated through the loader: each
// case is a small model whose element "v" must take the expected value, over
// constants, over data and under an index of an aggregate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "loader_fixture.h"

using loadertest::LoadedModel;

namespace {

struct Case {
  const char* family;
  const char* declaration;
  double expected;
};

const char* const prelude =
    "int n = 4;\n"
    "range R = 1..n;\n"
    "float c[R] = [-1.5, 2.25, -3, 0.5];\n"
    "{int} S = {2, 4, 7};\n"
    "{float} FS = {0.5, 2.25};\n"
    "{string} Names = {\"ann\", \"bob\"};\n";

double valueOf(LoadedModel& m) {
  QorKalValue v = m.value("v");
  return v.getTag() == QorKalValue::LONG ? (double)v.getLong() : v.getDouble();
}

class ValueBuiltins : public ::testing::TestWithParam<Case> {};

TEST_P(ValueBuiltins, EvaluateThroughTheLoader) {
  const Case& c = GetParam();
  LoadedModel m(std::string(prelude) + c.declaration + "\nsubject to { }\n");
  ASSERT_TRUE(m.load()) << c.declaration << "\n" << m.handler().all();
  double got = valueOf(m);
  if (std::isnan(c.expected))
    EXPECT_TRUE(std::isnan(got)) << c.declaration;
  else
    EXPECT_NEAR(c.expected, got, 1e-9) << c.family << ": " << c.declaration << "\n" << m.handler().all();
  EXPECT_EQ(0, m.handler().count("error")) << m.handler().all();
}

INSTANTIATE_TEST_SUITE_P(
    Loader, ValueBuiltins,
    ::testing::Values(
        // Numeric functions: constants, data, and per index.
        Case{"numeric", "float v = abs(-2.5);", 2.5}, Case{"numeric", "float v = abs(c[3]);", 3},
        Case{"numeric", "float v = sum(i in R) abs(c[i]);", 7.25},
        Case{"numeric", "float v = sum(i in R) floor(c[i]);", -3},
        Case{"numeric", "float v = sum(i in R) ceil(c[i]);", 0},
        Case{"numeric", "float v = sum(i in R) round(c[i]);", -1},  // -1, 2, -3, 1
        Case{"numeric", "int v = sum(i in R) ftoi(round(c[i]));", -1},
        Case{"numeric", "float v = sum(i in R) frac(c[i]);", 1.25},
        Case{"numeric", "float v = sum(i in R) distToInt(c[i]);", 1.25},
        Case{"numeric", "int v = sum(i in R) sgn(c[i]);", 0},
        Case{"numeric", "float v = trunc(-3.7);", -3}, Case{"numeric", "float v = sum(i in R) trunc(c[i]);", -2},
        Case{"numeric", "float v = sqrt(16);", 4}, Case{"numeric", "float v = sum(i in 1..3) sqrt(i * i);", 6},
        Case{"numeric", "float v = lg(8);", 3}, Case{"numeric", "float v = log(1000);", 3},
        Case{"numeric", "float v = ln(exp(2));", 2}, Case{"numeric", "float v = sum(i in 1..2) ln(exp(i));", 3},
        Case{"numeric", "int v = ftoi(7.0);", 7}, Case{"numeric", "float v = -abs(c[2]);", -2.25},
        Case{"power", "float v = 2 ^ 10;", 1024}, Case{"power", "float v = pow(n, 2);", 16},
        Case{"power", "float v = sum(i in R) i ^ 2;", 30}, Case{"power", "float v = sum(i in 1..3) 2 ^ i;", 14},
        // Membership.
        Case{"membership", "int v = 4 in S ? 1 : 0;", 1}, Case{"membership", "int v = 3 not in S ? 1 : 0;", 1},
        Case{"membership", "int v = sum(i in R : i in 2..3) i;", 5},
        Case{"membership", "int v = sum(i in R : i not in 2..3) i;", 5},
        Case{"membership", "int v = 0.5 in FS ? 1 : 0;", 1}, Case{"membership", "int v = 1.5 not in FS ? 1 : 0;", 1},
        // Per index against a set known now.
        Case{"membership", "int v = sum(i in R : i in S) i;", 6},
        Case{"membership", "int v = sum(i in R) (i not in S);", 2},
        Case{"membership", "int v = sum(i in R : i / 4 in FS) i;", 2},
        Case{"membership", "int v = sum(i in R : i in {5}) i;", 0},
        Case{"membership", "int v = \"bob\" in Names ? 1 : 0;", 1},
        Case{"membership", "int v = \"cy\" not in Names ? 1 : 0;", 1},
        Case{"membership", "{string} Other = {\"bob\", \"cy\"};\nint v = sum(s in Names : s in Other) 1;", 1},
        Case{"membership", "{string} Other = {\"bob\", \"cy\"};\nint v = sum(s in Names : s not in Other) 5;", 5},
        // Set algebra over sets known now: the first operand's order, then the second's.
        Case{"algebra", "{int} T = {4, 5};\nint v = card(S union T);", 4},
        Case{"algebra", "{int} T = {4, 5};\nint v = sum(i in S inter T) i;", 4},
        Case{"algebra", "{int} T = {4, 5};\nint v = sum(i in S diff T) i;", 9},
        Case{"algebra", "{int} T = {4, 5};\nint v = sum(i in S symdiff T) i;", 14},
        Case{"algebra", "{int} T = {4, 5};\nint v = last(S union T);", 5},
        Case{"algebra", "{int} T = {4, 5};\n{int} U = T union S;\nint v = ord(U, 7);", 3},
        Case{"algebra", "float v = sum(x in FS union {3.5}) x;", 6.25},
        Case{"algebra", "{string} Other = {\"bob\", \"cy\"};\nint v = card(Names union Other);", 3},
        Case{"algebra", "{string} Other = {\"bob\", \"cy\"};\nint v = card(Names diff Other);", 1},
        // Moves inside ordered sets.
        Case{"navigation", "int v = first(S) + last(S);", 9}, Case{"navigation", "int v = next(S, 4);", 7},
        Case{"navigation", "int v = prev(S, 4);", 2}, Case{"navigation", "int v = nextc(S, 7);", 2},
        Case{"navigation", "int v = prevc(S, 2);", 7}, Case{"navigation", "int v = next(S, 2, 2);", 7},
        Case{"navigation", "int v = ord(S, 7);", 2}, Case{"navigation", "int v = item(S, 1);", 4},
        Case{"navigation", "float v = first(FS) + last(FS);", 2.75}, Case{"navigation", "float v = next(FS, 0.5);", 2.25},
        Case{"navigation", "int v = sum(i in S : i != last(S)) next(S, i);", 11},
        Case{"navigation", "int v = sum(i in S) ord(S, i);", 3},
        Case{"navigation", "int v = sum(k in 0..2) item(S, k);", 13},
        Case{"navigation", "int v = sum(i in S) nextc(S, i);", 13},
        Case{"navigation", "int v = sum(i in S) prevc(S, i, 2);", 13},
        // Circular steps of several set sizes.
        Case{"navigation", "int v = nextc(S, 7, 4);", 2}, Case{"navigation", "int v = prevc(S, 2, 6);", 2},
        Case{"navigation", "string s = next(Names, \"ann\");\nint v = s == \"bob\" ? 1 : 0;", 1},
        Case{"navigation", "string s = item(Names, 0);\nint v = s == \"ann\" ? 1 : 0;", 1},
        Case{"navigation", "int v = ord(Names, \"bob\");", 1},
        // Cardinality and asSet.
        Case{"card", "int v = card(R);", 4}, Case{"card", "int v = card(S);", 3}, Case{"card", "int v = card(FS);", 2},
        Case{"card", "int v = card(Names);", 2}, Case{"card", "int v = card(2..n);", 3},
        Case{"card", "int v = card(asSet(1..n));", 4}, Case{"card", "int v = sum(i in asSet(2..n)) i;", 9},
        // Strings.
        Case{"strings", "int v = \"abc\" < \"abd\" ? 1 : 0;", 1}, Case{"strings", "int v = \"b\" >= \"c\" ? 1 : 0;", 0},
        Case{"strings", "int v = \"x\" == \"x\" ? 1 : 0;", 1}, Case{"strings", "int v = \"x\" != \"x\" ? 1 : 0;", 0},
        Case{"strings", "int v = sum(s in Names : s == \"bob\") 1;", 1},
        Case{"strings", "int v = sum(s in Names : s != \"bob\") 2;", 2},
        Case{"strings", "int v = length(\"abcd\");", 4}, Case{"strings", "int v = atoi(\"42\") + intValue(\"-7\");", 35},
        Case{"strings", "float v = floatValue(\"2.5e1\");", 25},
        Case{"strings", "string s = itoa(n * 3);\nint v = s == \"12\" ? 1 : 0;", 1},
        // Conditionals decided per index.
        Case{"conditional", "int v = sum(i in R) (i > 2 ? i : 0);", 7},
        Case{"conditional", "float v = sum(i in R) (c[i] > 0 ? c[i] : -c[i]);", 7.25}));

// Moves that leave the set, values not in it and positions out of range
// are reported with the collection's own messages.
TEST(ValueBuiltinErrors, MovesOutsideTheSetAreReported) {
  struct Bad {
    const char* declaration;
    const char* message;
  };
  const Bad cases[] = {
      {"int v = next(S, 7);", "\"7\" : next() element does not exist."},
      {"int v = prev(S, 2);", "\"2\" : prev() element does not exist."},
      {"int v = next(S, 3);", "Element \"3\" not found in collection."},
      {"int v = sum(i in R) next(S, i);", "not found in collection."},
      {"int v = item(S, 5);", "Index out of bounds for \"S\": 5."},
      // Back more than one set size, not landing on a multiple of it.
      {"int v = prevc(S, 2, 5);", "\"2\" : prevc() element does not exist."},
      {"{int} E = {};\nint v = first(E);", "first() element does not exist"},
      {"int v = atoi(\"4x\");", "Not an integer value \"4x\"."},
      {"float v = floatValue(\"2.5x\");", "Not a float value \"2.5x\"."},
  };
  for (const Bad& c : cases) {
    LoadedModel m(std::string(prelude) + c.declaration + "\nsubject to { }\n");
    ASSERT_TRUE(m.load()) << m.handler().all();
    EXPECT_FALSE(m.errorOf("v").empty()) << c.declaration;
    std::string reports = m.handler().all();
    EXPECT_NE(std::string::npos, reports.find(c.message)) << c.declaration << "\n" << reports;
  }
}

// Bad arguments are the language's own errors, not crashes.
TEST(ValueBuiltinErrors, FtoIOfAFractionIsAReportedError) {
  LoadedModel m(std::string(prelude) + "int v = sum(i in R) ftoi(c[i]);\nsubject to { }\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  std::string error = m.errorOf("v");
  EXPECT_FALSE(error.empty());
  std::string reports = m.handler().all();
  EXPECT_NE(std::string::npos, reports.find("Bad Conversion between an integer object and a numeric object"))
      << reports;
  EXPECT_NE(std::string::npos, reports.find("Invalid initialization expression for element \"v\"")) << reports;
}

}  // namespace

namespace {

// Every value built-in over awkward arguments (empty sets, values outside
// the sets, huge and negative steps, texts that are no numbers) ends with a
// value or a reported error, never a crash.
TEST(ValueBuiltinErrors, AwkwardArgumentsEndCleanly) {
  const char* calls[] = {"first(%S)", "last(%S)",    "next(%S, %A)",  "prev(%S, %A)",       "nextc(%S, %A)",
                         "prevc(%S, %A)", "ord(%S, %A)", "item(%S, %A)", "nextc(%S, %A, %A)", "prev(%S, %A, %A)",
                         "card(%S)", "%A in %S",    "%A not in %S", "card(%S union %S)", "card(%S symdiff %S)",
                         "ftoi(%A / 3)", "sqrt(%A)", "lg(%A)",       "frac(%A)",           "distToInt(%A)"};
  const char* sets[] = {"S", "E", "asSet(1..0)", "asSet(-3..3)"};
  const char* args[] = {"0", "-1", "7", "2147483647", "-9007199254740991", "n", "card(S)"};
  unsigned seed = 7;
  auto pick = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return (int)((seed >> 16) % n);
  };
  for (int round = 0; round < 80; ++round) {
    std::string call = calls[pick(sizeof calls / sizeof *calls)];
    std::string text;
    for (size_t k = 0; k < call.size(); ++k) {
      if (call[k] == '%' && k + 1 < call.size()) {
        text += call[k + 1] == 'S' ? sets[pick(sizeof sets / sizeof *sets)] : args[pick(sizeof args / sizeof *args)];
        ++k;
      } else {
        text += call[k];
      }
    }
    LoadedModel m(std::string(prelude) + "{int} E = {};\nfloat v = " + text + ";\nsubject to { }\n");
    if (!m.load()) continue;  // refused by the type checker: reported
    std::string error = m.errorOf("v");
    if (!error.empty()) {
      EXPECT_GT(m.handler().count("error"), 0) << text << "\n" << error;
    }
  }
}

}  // namespace
