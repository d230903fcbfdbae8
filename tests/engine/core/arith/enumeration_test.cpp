// Every arithmetic expression against brute force on random small domains:
// its bounds hold every value it can take (and equal the extremes where the
// expression is bounds consistent), and a narrowing never removes a value
// of an operand that still has a support inside the requested range.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "arith_fixture.h"
#include "engine/core/arith/int_div.h"
#include "engine/core/arith/int_mul.h"
#include "engine/core/arith/int_square.h"
#include "engine/core/arith/int_sums.h"

namespace {

using kal_test::ArithTest;
using kal_test::fails;
using kal_test::TestVar;
using Value = std::optional<long>;

struct Case {
  const char* name;
  std::function<QacZTRIntExpI*(QacZTRManagerI*, TestVar*, TestVar*)> build;
  std::function<Value(long, long)> f;
  bool tight;          // the bounds equal the extremes on domains without holes
  bool nonnegative;    // operands drawn from [0, ...]
};

long tdiv(long a, long b) { return a / b; }

const Case cases[] = {
    {"x+c", [](auto m, auto x, auto) { return new (m) QacZTRIntAddI(x, 3); }, [](long a, long) { return Value(a + 3); }, true, false},
    {"x+c safe", [](auto m, auto x, auto) { return new (m) QacOverflowIntAddI(x, -4); }, [](long a, long) { return Value(a - 4); }, true, false},
    {"c-x", [](auto m, auto x, auto) { return new (m) QacZTRIntSubI(5, x); }, [](long a, long) { return Value(5 - a); }, true, false},
    {"c-x safe", [](auto m, auto x, auto) { return new (m) QacOverflowIntSubI(-2, x); }, [](long a, long) { return Value(-2 - a); }, true, false},
    {"-x", [](auto m, auto x, auto) { return new (m) QacZTROppI(x); }, [](long a, long) { return Value(-a); }, true, false},
    {"x+y", [](auto m, auto x, auto y) { return new (m) QacZTRAddI(x, y); }, [](long a, long b) { return Value(a + b); }, true, false},
    {"x+y safe", [](auto m, auto x, auto y) { return new (m) QacOverflowAddI(x, y); }, [](long a, long b) { return Value(a + b); }, true, false},
    {"x-y", [](auto m, auto x, auto y) { return new (m) QacZTRSubI(x, y); }, [](long a, long b) { return Value(a - b); }, true, false},
    {"x-y safe", [](auto m, auto x, auto y) { return new (m) QacOverflowSubI(x, y); }, [](long a, long b) { return Value(a - b); }, true, false},
    {"3x", [](auto m, auto x, auto) { return new (m) QacZTRIntMulPosI(x, 3); }, [](long a, long) { return Value(3 * a); }, true, false},
    {"-3x", [](auto m, auto x, auto) { return new (m) QacZTRIntMulNegI(x, -3); }, [](long a, long) { return Value(-3 * a); }, true, false},
    {"4x safe", [](auto m, auto x, auto) { return new (m) QacOverflowIntMulPosI(x, 4); }, [](long a, long) { return Value(4 * a); }, true, false},
    {"-2x safe", [](auto m, auto x, auto) { return new (m) QacOverflowIntMulNegI(x, -2); }, [](long a, long) { return Value(-2 * a); }, true, false},
    {"x*y", [](auto m, auto x, auto y) { return new (m) QacZTRMulI(x, y); }, [](long a, long b) { return Value(a * b); }, true, false},
    {"x*y safe", [](auto m, auto x, auto y) { return new (m) QacOverflowMulI(x, y); }, [](long a, long b) { return Value(a * b); }, true, false},
    {"x*y pos", [](auto m, auto x, auto y) { return new (m) QacPosMulI(x, y); }, [](long a, long b) { return Value(a * b); }, true, true},
    {"x*y pos safe", [](auto m, auto x, auto y) { return new (m) QacOverflowPosMulI(x, y); }, [](long a, long b) { return Value(a * b); }, true, true},
    {"x^2", [](auto m, auto x, auto) { return new (m) QacZTRSquareI(x); }, [](long a, long) { return Value(a * a); }, true, false},
    {"x^2 pos", [](auto m, auto x, auto) { return new (m) QacPosSquareI(x); }, [](long a, long) { return Value(a * a); }, true, true},
    {"|x|", [](auto m, auto x, auto) { return new (m) QacZTRIntAbsI(x); }, [](long a, long) { return Value(a < 0 ? -a : a); }, true, false},
    {"sgn x", [](auto m, auto x, auto) { return new (m) QacIntSgnI(x); }, [](long a, long) { return Value(a > 0 ? 1 : a < 0 ? -1 : 0); }, true, false},
    {"x/3", [](auto m, auto x, auto) { return new (m) QacOverflowIntDivPI(x, 3); }, [](long a, long) { return Value(a / 3); }, true, false},
    {"x/-3", [](auto m, auto x, auto) { return new (m) QacOverflowIntDivNI(x, -3); }, [](long a, long) { return Value(a / -3); }, true, false},
    {"x/2 plain", [](auto m, auto x, auto) { return new (m) QacZTRIntDivPI(x, 2); }, [](long a, long) { return Value(a / 2); }, true, false},
    {"x%4", [](auto m, auto x, auto) { return new (m) QacModuloVarIntI(x, 4); }, [](long a, long) { return Value(a % 4); }, true, false},
    {"12/x", [](auto m, auto x, auto) { return new (m) QacZTRDivIntI(12, x); },
     [](long a, long) { return a == 0 ? Value() : Value(12 / a); }, true, false},
    {"-7/x", [](auto m, auto x, auto) { return new (m) QacZTRDivIntI(-7, x); },
     [](long a, long) { return a == 0 ? Value() : Value(-7 / a); }, true, false},
    {"x/y", [](auto m, auto x, auto y) { return new (m) QacZTRDivI(x, y); },
     [](long a, long b) { return b == 0 ? Value() : Value(tdiv(a, b)); }, true, false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EnumerationTest : public ArithTest, public ::testing::WithParamInterface<Case> {};

// A random domain within [-9, 9] (or [0, 12]), with a hole now and then.
std::vector<long> randomDomain(std::mt19937& gen, bool nonnegative, bool holes) {
  std::uniform_int_distribution<long> start(nonnegative ? 0 : -9, nonnegative ? 8 : 6), width(0, 7);
  long lo = start(gen), hi = lo + width(gen);
  std::vector<long> values;
  std::bernoulli_distribution keep(0.7);
  for (long v = lo; v <= hi; ++v)
    if (!holes || v == lo || v == hi || keep(gen)) values.push_back(v);
  return values;
}

TEST_P(EnumerationTest, BoundsHoldEveryValueAndNarrowingKeepsEverySupport) {
  const Case& c = GetParam();
  std::mt19937 gen(11);
  for (int round = 0; round < 400; ++round) {
    const bool holes = round % 3 == 0;
    const auto xs = randomDomain(gen, c.nonnegative, holes), ys = randomDomain(gen, c.nonnegative, holes);
    long lo = QacIntMax, hi = QacIntMin;
    for (long a : xs)
      for (long b : ys)
        if (Value v = c.f(a, b)) lo = std::min(lo, *v), hi = std::max(hi, *v);
    if (lo > hi) continue;  // no value at all (a divisor of only 0)

    TestVar* x = var(xs);
    TestVar* y = var(ys);
    QacZTRIntExpI* e = c.build(&m, x, y);
    const std::string where = std::string(c.name) + " round " + std::to_string(round);
    EXPECT_LE(e->getMin(), lo) << where;
    EXPECT_GE(e->getMax(), hi) << where;
    if (c.tight && !holes) {
      EXPECT_EQ(e->getMin(), lo) << where;
      EXPECT_EQ(e->getMax(), hi) << where;
    }

    std::uniform_int_distribution<long> bound(lo - 2, hi + 2);
    long rlo = bound(gen), rhi = bound(gen);
    if (rlo > rhi) std::swap(rlo, rhi);
    TestVar* x2 = var(xs);
    TestVar* y2 = var(ys);
    QacZTRIntExpI* e2 = c.build(&m, x2, y2);
    const bool failed = fails([&] { e2->setRange(rlo, rhi); });
    for (long a : xs)
      for (long b : ys) {
        Value v = c.f(a, b);
        if (!v || *v < rlo || *v > rhi) continue;
        ASSERT_FALSE(failed) << where << " lost the support " << a << "," << b << " of [" << rlo << "," << rhi << "]";
        EXPECT_TRUE(x2->isInDomain(a)) << where << " lost x=" << a << " (y=" << b << ") for [" << rlo << "," << rhi << "]";
        EXPECT_TRUE(y2->isInDomain(b)) << where << " lost y=" << b << " (x=" << a << ") for [" << rlo << "," << rhi << "]";
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Expressions, EnumerationTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (char ch : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name + "_" + std::to_string(info.index);
                         });

}  // namespace
