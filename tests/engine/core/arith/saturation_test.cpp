// Expressions that may meet unbounded operands, on bounds at and next to
// +-(2^53 - 1): every bound they answer and every bound they pass to an
// operand stays within the engine's range (and no arithmetic wraps; the
// sanitizer build checks that too).
#include <gtest/gtest.h>

#include <functional>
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

constexpr long M = QacIntMax;

struct Builder {
  const char* name;
  std::function<QacZTRIntExpI*(QacZTRManagerI*, TestVar*, TestVar*)> build;
};

const Builder builders[] = {
    {"x+c", [](auto m, auto x, auto) { return new (m) QacOverflowIntAddI(x, M - 1); }},
    {"x+M", [](auto m, auto x, auto) { return new (m) QacOverflowIntAddI(x, M); }},
    {"c-x", [](auto m, auto x, auto) { return new (m) QacOverflowIntSubI(-(M - 1), x); }},
    {"x+y", [](auto m, auto x, auto y) { return new (m) QacOverflowAddI(x, y); }},
    {"x-y", [](auto m, auto x, auto y) { return new (m) QacOverflowSubI(x, y); }},
    {"cx", [](auto m, auto x, auto) { return new (m) QacOverflowIntMulPosI(x, 1L << 40); }},
    {"-cx", [](auto m, auto x, auto) { return new (m) QacOverflowIntMulNegI(x, -(1L << 40)); }},
    {"xy", [](auto m, auto x, auto y) { return new (m) QacOverflowMulI(x, y); }},
    {"x^2", [](auto m, auto x, auto) { return new (m) QacZTRSquareI(x); }},
    {"|x|", [](auto m, auto x, auto) { return new (m) QacZTRIntAbsI(x); }},
    {"x/c", [](auto m, auto x, auto) { return new (m) QacOverflowIntDivPI(x, 3); }},
    {"x/-c", [](auto m, auto x, auto) { return new (m) QacOverflowIntDivNI(x, -(1L << 50)); }},
    {"x/1", [](auto m, auto x, auto) { return new (m) QacOverflowIntDivNI(x, -1); }},
    {"x%c", [](auto m, auto x, auto) { return new (m) QacModuloVarIntI(x, M - 1); }},
    {"c/x", [](auto m, auto x, auto) { return new (m) QacZTRDivIntI(M - 1, x); }},
    {"x/y", [](auto m, auto x, auto y) { return new (m) QacZTRDivI(x, y); }},
};

TEST_F(ArithTest, BoundsStayWithinTheEngineRangeAtItsEdges) {
  const long ends[][2] = {{-M, M}, {-M, -(M - 1)}, {M - 1, M}, {0, M}, {-M, 0}, {-(M - 1), M - 1}, {1, M}, {-M, -1}};
  const long requests[][2] = {{-M, M}, {0, M}, {-M, 0}, {M - 1, M}, {-M, -(M - 1)}, {1, 1}, {-1, -1}, {2, M - 2}};
  for (const Builder& b : builders)
    for (const auto& xe : ends)
      for (const auto& ye : ends) {
        const std::string where = std::string(b.name) + " x " + std::to_string(xe[0]) + ".." + std::to_string(xe[1]) +
                                  " y " + std::to_string(ye[0]) + ".." + std::to_string(ye[1]);
        QacZTRIntExpI* e = b.build(&m, var(xe[0], xe[1]), var(ye[0], ye[1]));
        EXPECT_GE(e->getMin(), -M) << where;
        EXPECT_LE(e->getMin(), M) << where;
        EXPECT_GE(e->getMax(), -M) << where;
        EXPECT_LE(e->getMax(), M) << where;
        for (const auto& r : requests) {
          TestVar *x = var(xe[0], xe[1]), *y = var(ye[0], ye[1]);
          fails([&] { b.build(&m, x, y)->setRange(r[0], r[1]); });
          for (TestVar* v : {x, y})
            if (v->narrowings) {
              EXPECT_GE(v->lastLo, -M) << where << " request " << r[0] << ".." << r[1];
              EXPECT_LE(v->lastHi, M) << where << " request " << r[0] << ".." << r[1];
            }
        }
      }
}

}  // namespace
