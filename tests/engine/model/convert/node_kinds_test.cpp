// Each kind of node the conversion builds, checked against brute force: the
// labelling of the converted model finds exactly the assignments of the
// model's variables that satisfy the constraint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "convert_fixture.h"
#include "engine/model/var_nodes.h"

namespace {

using convtest::Converted;
using V = std::vector<long>;

struct KindCase {
  const char* name;
  const char* vars;  // declarations of the variables, in the order of the predicate
  const char* constraint;
  std::function<bool(const V&)> holds;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// The values of an integer variable node, ascending.
V DomainOf(const QacLaIntVar* v) {
  if (v->getValueCount() > 0) return V(v->getValues(), v->getValues() + v->getValueCount());
  V out;
  for (long x = v->getLB(); x <= v->getUB(); ++x) out.push_back(x);
  return out;
}

class NodeKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(NodeKinds, SolutionsMatchBruteForce) {
  const KindCase& k = GetParam();
  Converted c(std::string(k.vars) + "\n" + k.constraint + ";\n");
  ASSERT_TRUE(c.read) << c.readErrors();
  ASSERT_TRUE(c.error.empty()) << c.error;
  std::vector<V> domains;
  for (QacLaObject* n : c.model.getNodeTable())
    if (n && n->isType(QacLaType::IntVar)) domains.push_back(DomainOf(static_cast<QacLaIntVar*>(n)));
  std::set<V> expected;
  V a(domains.size());
  std::function<void(size_t)> walk = [&](size_t i) {
    if (i == domains.size()) {
      if (k.holds(a)) expected.insert(a);
      return;
    }
    for (long v : domains[i]) {
      a[i] = v;
      walk(i + 1);
    }
  };
  walk(0);
  if (!c.converted) {
    EXPECT_TRUE(expected.empty()) << "conversion failed on a satisfiable model";
    return;
  }
  std::vector<V> found = c.solutions(c.modelVars());
  std::set<V> got(found.begin(), found.end());
  EXPECT_EQ(got.size(), found.size()) << "a solution was found twice";
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(expected.empty()) << "the case should have solutions";
}

const char* XYZ = "x = intVar(-2..2); y = intVar(-2..3); z = intVar(-3..3);";
const char* XY = "x = intVar(-3..3); y = intVar(-3..3);";
const char* B3 = "x = intVar(0..2); y = intVar(0..2); z = intVar(0..2);";

long TruncDiv(long a, long b) { return a / b; }

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeKinds,
    ::testing::Values(
        KindCase{"PlusConstantView", XY, "x + 2 == y", [](const V& v) { return v[0] + 2 == v[1]; }},
        KindCase{"PlusExpressions", XYZ, "x + y == z", [](const V& v) { return v[0] + v[1] == v[2]; }},
        KindCase{"ConstantMinusVar", XY, "1 - x == y", [](const V& v) { return 1 - v[0] == v[1]; }},
        KindCase{"VarMinusConstant", XY, "x - 1 == y", [](const V& v) { return v[0] - 1 == v[1]; }},
        KindCase{"MinusExpressions", XYZ, "x - y == z", [](const V& v) { return v[0] - v[1] == v[2]; }},
        KindCase{"TimesConstantView", XY, "2 * x == y", [](const V& v) { return 2 * v[0] == v[1]; }},
        KindCase{"TimesZero", XY, "0 * x == y", [](const V& v) { return v[1] == 0; }},
        KindCase{"TimesExpressions", XYZ, "x * y == z", [](const V& v) { return v[0] * v[1] == v[2]; }},
        KindCase{"DivByConstant", XY, "x div 2 == y", [](const V& v) { return TruncDiv(v[0], 2) == v[1]; }},
        KindCase{"DivByVariable", XYZ, "x div y == z",
                 [](const V& v) { return v[1] != 0 && TruncDiv(v[0], v[1]) == v[2]; }},
        KindCase{"ModByConstant", XY, "x % 2 == y", [](const V& v) { return v[0] % 2 == v[1]; }},
        KindCase{"ModByVariable", XYZ, "x % y == z", [](const V& v) { return v[1] != 0 && v[0] % v[1] == v[2]; }},
        KindCase{"ConstantModVariable", XY, "3 % x == y", [](const V& v) { return v[0] != 0 && 3 % v[0] == v[1]; }},
        KindCase{"BinaryMin", XYZ, "min(x, y) == z", [](const V& v) { return std::min(v[0], v[1]) == v[2]; }},
        KindCase{"BinaryMaxConstant", XY, "max(x, 1) == y", [](const V& v) { return std::max(v[0], 1L) == v[1]; }},
        KindCase{"Abs", XY, "abs(x) == y", [](const V& v) { return std::labs(v[0]) == v[1]; }},
        KindCase{"UnaryMinus", XY, "-x == y", [](const V& v) { return -v[0] == v[1]; }},
        KindCase{"Square", "x = intVar(-3..3); y = intVar(0..9);", "square(x) == y",
                 [](const V& v) { return v[0] * v[0] == v[1]; }},
        KindCase{"Less", XY, "x < y", [](const V& v) { return v[0] < v[1]; }},
        KindCase{"Greater", XY, "x > y", [](const V& v) { return v[0] > v[1]; }},
        KindCase{"LessOrEqualConstantFirst", XY, "1 <= x", [](const V& v) { return 1 <= v[0]; }},
        KindCase{"GreaterOrEqual", XY, "x >= y + 1", [](const V& v) { return v[0] >= v[1] + 1; }},
        KindCase{"Diff", XY, "x != y", [](const V& v) { return v[0] != v[1]; }},
        KindCase{"EqualInsideExpression", XYZ, "(x == y) + (y == z) == 1",
                 [](const V& v) { return (v[0] == v[1]) + (v[1] == v[2]) == 1; }},
        KindCase{"Or", XY, "x == 1 || y == 2", [](const V& v) { return v[0] == 1 || v[1] == 2; }},
        KindCase{"And", XY, "x >= 1 && y != 2", [](const V& v) { return v[0] >= 1 && v[1] != 2; }},
        KindCase{"Not", XY, "!(x == y)", [](const V& v) { return v[0] != v[1]; }},
        KindCase{"IfThen", XYZ, "(x < y) => (z == 0)", [](const V& v) { return !(v[0] < v[1]) || v[2] == 0; }},
        KindCase{"BooleanEquivalence", XY, "(x == 1) == (y == 2)",
                 [](const V& v) { return (v[0] == 1) == (v[1] == 2); }},
        KindCase{"BooleanDifference", XY, "(x == 1) != (y == 2)",
                 [](const V& v) { return (v[0] == 1) != (v[1] == 2); }},
        KindCase{"Sum", XYZ, "sum([x, y]) == z", [](const V& v) { return v[0] + v[1] == v[2]; }},
        KindCase{"ArrayMin", XYZ, "min([x, y, z]) == 1", [](const V& v) { return std::min({v[0], v[1], v[2]}) == 1; }},
        KindCase{"ArrayMax", XYZ, "max([x, y]) == z", [](const V& v) { return std::max(v[0], v[1]) == v[2]; }},
        KindCase{"ScalProd", XYZ, "scalProd(intArray[2, -1], [x, y]) == z",
                 [](const V& v) { return 2 * v[0] - v[1] == v[2]; }},
        KindCase{"ScalProdArrayLast", XYZ, "scalProd([x, y], intArray[1, 3]) == z",
                 [](const V& v) { return v[0] + 3 * v[1] == v[2]; }},
        KindCase{"GeneralScalProd", XYZ, "scalProd([x, y], [y, z]) == 2",
                 [](const V& v) { return v[0] * v[1] + v[1] * v[2] == 2; }},
        KindCase{"AllDiff", B3, "allDiff([x, y, z])",
                 [](const V& v) { return v[0] != v[1] && v[1] != v[2] && v[0] != v[2]; }},
        KindCase{"Count", B3, "count([x, y, z], 1) == 2",
                 [](const V& v) { return (v[0] == 1) + (v[1] == 1) + (v[2] == 1) == 2; }},
        KindCase{"IntElement", "x = intVar(0..2); y = intVar(0..5);", "element(intArray[3, 1, 4], x) == y",
                 [](const V& v) { return V{3, 1, 4}[v[0]] == v[1]; }},
        KindCase{"ObjectElement", B3, "element([y, z, 2], x) == 1",
                 [](const V& v) { return V{v[1], v[2], 2}[v[0]] == 1; }},
        KindCase{"AllowedAssignments", B3, "allowedAssignments([x, y], tupleSet[intArray[0, 1], intArray[2, 2]])",
                 [](const V& v) { return (v[0] == 0 && v[1] == 1) || (v[0] == 2 && v[1] == 2); }},
        KindCase{"ForbiddenAssignments", B3,
                 "forbiddenAssignments([x, y], tupleSet[intArray[0, 1], intArray[2, 2]])",
                 [](const V& v) { return !((v[0] == 0 && v[1] == 1) || (v[0] == 2 && v[1] == 2)); }},
        KindCase{"Member", XY, "allowedAssignments(x, intArray[0, 2, 7])", [](const V& v) { return v[0] == 0 || v[0] == 2; }},
        KindCase{"NotMember", XY, "forbiddenAssignments(x, intArray[0, 2])", [](const V& v) { return v[0] != 0 && v[0] != 2; }},
        KindCase{"RangeRoundsInward", XY, "range(x, -1.5, 2.2)", [](const V& v) { return v[0] >= -1 && v[0] <= 2; }},
        KindCase{"NotRange", XY, "_notRange(x, -1, 2)", [](const V& v) { return v[0] < -1 || v[0] > 2; }},
        KindCase{"Conditional", XYZ, "_conditional(x >= 1, y, z) == 1",
                 [](const V& v) { return (v[0] >= 1 ? v[1] : v[2]) == 1; }},
        KindCase{"ConditionalOnAConstantBranch", XY, "_conditional(x == y, 2, x) == y",
                 [](const V& v) { return (v[0] == v[1] ? 2 : v[0]) == v[1]; }},
        KindCase{"AffineView", XY, "_affine(-2, x, 1) == y", [](const V& v) { return -2 * v[0] + 1 == v[1]; }},
        KindCase{"AffineZeroCoefficient", XY, "_affine(0, x, 1) == y", [](const V& v) { return v[1] == 1; }},
        KindCase{"AffineBeyondTheRange", "x = intVar(0..1000); y = intVar(0..2);",
                 "_affine(9007199254740991, x, 0) <= y", [](const V& v) { return v[0] == 0; }},
        KindCase{"RoundingOfIntegers", XYZ, "_floor(x) + _ceil(y) + _round(z) + _trunc(x) + _floatToInt(y) == 1",
                 [](const V& v) { return 2 * v[0] + 2 * v[1] + v[2] == 1; }},
        KindCase{"Sign", XY, "_sgn(x) == y", [](const V& v) { return (v[0] > 0) - (v[0] < 0) == v[1]; }},
        KindCase{"ShiftedElement", "x = intVar(-1..3); y = intVar(0..9);", "_shiftedElement(intArray[5, 7, 9], x, 1) == y",
                 [](const V& v) { return v[0] + 1 >= 0 && v[0] + 1 < 3 && V{5, 7, 9}[v[0] + 1] == v[1]; }},
        KindCase{"ShiftedElementBeforeTheArray", "x = intVar(0..6); y = intVar(0..9);",
                 "_shiftedElement(intArray[5, 7, 9], x, -2) == y",
                 [](const V& v) { return v[0] - 2 >= 0 && v[0] - 2 < 3 && V{5, 7, 9}[v[0] - 2] == v[1]; }},
        KindCase{"EqAsymDistance", XYZ, "_eqAsymDistance(z, x, y)", [](const V& v) { return v[2] == v[0] - v[1]; }},
        KindCase{"SignedClause", "a = intVar(0..1); b = intVar(0..1); c = intVar(0..1);",
                 "_clause(intArray[1, -1, 1], [a, b, c])", [](const V& v) { return v[0] || !v[1] || v[2]; }},
        KindCase{"Clause", "a = intVar(0..1); b = intVar(0..1);", "_clause([a, b])",
                 [](const V& v) { return v[0] || v[1]; }},
        KindCase{"TwoVarLeq", XY, "_twoVarLeq(2, x, -1, 3, y)", [](const V& v) { return 2 * v[0] - 1 <= 3 * v[1]; }},
        KindCase{"Linear01Leq", "a = intVar(0..1); b = intVar(0..1); c = intVar(0..1);",
                 "_linear01Leq(floatArray[2, 3, -1], [a, b, c], 2.5)",
                 [](const V& v) { return 2 * v[0] + 3 * v[1] - v[2] <= 2; }},
        KindCase{"MixedLinear01Leq", "a = intVar(0..1); b = intVar(0..1); r = intVar(0..3);",
                 "_mixedLinear01Leq(floatArray[2, 3], [a, b], 1, r, -1)",
                 [](const V& v) { return 2 * v[0] + 3 * v[1] <= -1 + v[2]; }},
        KindCase{"BinaryScalarProduct", "a = intVar(0..1); b = intVar(0..1); c = intVar(0..1);",
                 "_binarySPEqual(intArray[1, 2, 3], [a, b, c], 3)",
                 [](const V& v) { return v[0] + 2 * v[1] + 3 * v[2] == 3; }},
        KindCase{"Lexicographic", B3, "lexicographic([x, y], [y, z])",
                 [](const V& v) { return V{v[0], v[1]} <= V{v[1], v[2]}; }},
        KindCase{"StrictLexicographic", B3, "strictLexicographic([x, y], [y, z])",
                 [](const V& v) { return V{v[0], v[1]} < V{v[1], v[2]}; }},
        KindCase{"Inverse", "a = intVar(0..2); b = intVar(0..2); c = intVar(0..2); d = intVar(0..2);"
                 "e = intVar(0..2); f = intVar(0..2);",
                 "inverse([a, b, c], [d, e, f])",
                 [](const V& v) {
                   for (int i = 0; i < 3; ++i)
                     if (v[3 + v[i]] != i) return false;
                   return true;
                 }},
        KindCase{"Pack", "w0 = intVar(0..1); w1 = intVar(0..1); w2 = intVar(0..1); l0 = intVar(0..4); l1 = intVar(0..4);",
                 "pack([l0, l1], [w0, w1, w2], intArray[1, 2, 1])",
                 [](const V& v) {
                   const long size[] = {1, 2, 1};
                   long load[2] = {0, 0};
                   for (int i = 0; i < 3; ++i) load[v[i]] += size[i];
                   return load[0] == v[3] && load[1] == v[4];
                 }},
        KindCase{"PackWithUsedBins",
                 "w0 = intVar(0..2); w1 = intVar(0..2); l0 = intVar(0..3); l1 = intVar(0..3); l2 = intVar(0..3);"
                 "u = intVar(0..3);",
                 "pack([l0, l1, l2], [w0, w1], intArray[2, 1], u)",
                 [](const V& v) {
                   const long size[] = {2, 1};
                   long load[3] = {0, 0, 0};
                   for (int i = 0; i < 2; ++i) load[v[i]] += size[i];
                   const long used = (load[0] > 0) + (load[1] > 0) + (load[2] > 0);
                   return load[0] == v[2] && load[1] == v[3] && load[2] == v[4] && used == v[5];
                 }},
        KindCase{"SubCircuit", "a = intVar(0..3); b = intVar(0..3); c = intVar(0..3); d = intVar(0..3);",
                 "subCircuit([a, b, c, d])",
                 [](const V& v) {
                   // The nodes that do not loop on themselves form one cycle.
                   long start = -1, inCycle = 0;
                   for (long i = 0; i < 4; ++i)
                     if (v[i] != i) start = start < 0 ? i : start, ++inCycle;
                   if (start < 0) return true;
                   long at = start, steps = 0;
                   do {
                     at = v[at];
                     ++steps;
                     if (v[at] == at) return false;
                   } while (at != start && steps <= 4);
                   return at == start && steps == inCycle;
                 }},
        KindCase{"DistributeWithValues", "x = intVar(0..2); y = intVar(0..2); z = intVar(0..2); c0 = intVar(0..3);"
                 "c2 = intVar(0..3);",
                 "distribute([c0, c2], intArray[0, 2], [x, y, z])",
                 [](const V& v) {
                   return (v[0] == 0) + (v[1] == 0) + (v[2] == 0) == v[3] &&
                          (v[0] == 2) + (v[1] == 2) + (v[2] == 2) == v[4];
                 }},
        KindCase{"DistributeOverIndices", "x = intVar(0..1); y = intVar(0..2); c0 = intVar(0..2); c1 = intVar(0..2);",
                 "distribute([c0, c1], [x, y])",
                 [](const V& v) {
                   return (v[0] == 0) + (v[1] == 0) == v[2] && (v[0] == 1) + (v[1] == 1) == v[3];
                 }},
        KindCase{"Sequence",
                 "a = intVar(0..2); b = intVar(0..2); c = intVar(0..2); d = intVar(0..2); n1 = intVar(0..4);",
                 "sequence(1, 1, 2, [a, b, c, d], intArray[1], [n1])",
                 [](const V& v) {
                   for (int i = 0; i + 1 < 4; ++i)
                     if ((v[i] == 1) + (v[i + 1] == 1) != 1) return false;
                   return (v[0] == 1) + (v[1] == 1) + (v[2] == 1) + (v[3] == 1) == v[4];
                 }},
        KindCase{"AllMinDistance", "x = intVar(0..5); y = intVar(0..5); z = intVar(0..5);",
                 "allMinDistance([x, y, z], 2)",
                 [](const V& v) {
                   return std::labs(v[0] - v[1]) >= 2 && std::labs(v[0] - v[2]) >= 2 && std::labs(v[1] - v[2]) >= 2;
                 }},
        KindCase{"CountDifferent", "x = intVar(0..2); y = intVar(0..2); z = intVar(0..2); n = intVar(0..3);",
                 "countDifferent([x, y, z]) == n",
                 [](const V& v) { return long(std::set<long>{v[0], v[1], v[2]}.size()) == v[3]; }},
        KindCase{"TableElement", "i = intVar(-1..3); x = intVar(0..5);", "_tableElement(i, intArray[3, 1, 4], x)",
                 [](const V& v) { return v[0] >= 0 && v[0] < 3 && V{3, 1, 4}[v[0]] == v[1]; }},
        KindCase{"Abstraction", "x0 = intVar(0..3); x1 = intVar(0..3); y0 = intVar(0..9); y1 = intVar(0..9);",
                 "abstraction([y0, y1], [x0, x1], intArray[1, 2], 9)",
                 [](const V& v) {
                   for (int i = 0; i < 2; ++i)
                     if (v[2 + i] != ((v[i] == 1 || v[i] == 2) ? v[i] : 9)) return false;
                   return true;
                 }},
        KindCase{"BoolAbstraction", "x0 = intVar(0..3); x1 = intVar(0..3); b0 = intVar(0..1); b1 = intVar(0..1);",
                 "boolAbstraction([b0, b1], [x0, x1], intArray[0, 3])",
                 [](const V& v) {
                   for (int i = 0; i < 2; ++i)
                     if (v[2 + i] != long(v[i] == 0 || v[i] == 3)) return false;
                   return true;
                 }},
        KindCase{"StrongPostsNothing", XY, "strong([x, y]); x < y", [](const V& v) { return v[0] < v[1]; }},
        KindCase{"IndexOf", "x = intVar(0..1); y = intVar(0..1); z = intVar(-1..2);", "_indexOf([x, y], 1, -1) == z",
                 [](const V& v) {
                   if (v[0] == 1 && v[1] == 1) return false;
                   return v[2] == (v[0] == 1 ? 0 : v[1] == 1 ? 1 : -1);
                 }},
        KindCase{"TrueConstraint", XY, "x == 1 && true()", [](const V& v) { return v[0] == 1; }},
        KindCase{"ExplicitDomain", "x = intVar(1, 4..5, 9); y = intVar(0..9);", "x + 1 == y",
                 [](const V& v) { return v[0] + 1 == v[1]; }}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Float expressions over the integer variables: the values chosen keep
// every float result exact, so the predicates compare doubles directly.
const char* P3 = "x = intVar(1..3); y = intVar(-2..3);";
double Half(long v) { return double(v) / 2; }

INSTANTIATE_TEST_SUITE_P(
    Floats, NodeKinds,
    ::testing::Values(
        KindCase{"TimesFloatConstant", XY, "1.5 * x <= 2", [](const V& v) { return 1.5 * v[0] <= 2; }},
        KindCase{"FloatTimesConstantLast", XY, "x * 0.5 >= y", [](const V& v) { return Half(v[0]) >= v[1]; }},
        KindCase{"PlusFloatConstant", XY, "x + 0.5 >= y", [](const V& v) { return v[0] + 0.5 >= v[1]; }},
        KindCase{"ConstantMinusFloat", XY, "2.5 - x >= y", [](const V& v) { return 2.5 - v[0] >= v[1]; }},
        KindCase{"FloatMinusConstant", XY, "x * 0.5 - 1 >= y", [](const V& v) { return Half(v[0]) - 1 >= v[1]; }},
        KindCase{"FloatPlusFloat", XYZ, "x * 0.5 + y * 0.5 == z", [](const V& v) { return Half(v[0]) + Half(v[1]) == v[2]; }},
        KindCase{"FloatMinusFloat", XYZ, "x * 0.5 - y * 1.5 <= z",
                 [](const V& v) { return Half(v[0]) - 1.5 * v[1] <= v[2]; }},
        KindCase{"FloatTimesFloat", XY, "(x * 0.5) * y == 1", [](const V& v) { return Half(v[0]) * v[1] == 1; }},
        KindCase{"NegatedFloat", XY, "-(x * 0.5) >= y", [](const V& v) { return -Half(v[0]) >= v[1]; }},
        KindCase{"DivisionByConstant", XY, "x / 2 >= y", [](const V& v) { return Half(v[0]) >= v[1]; }},
        KindCase{"ConstantOverVariable", P3, "3 / x >= y", [](const V& v) { return 3.0 / v[0] >= v[1]; }},
        KindCase{"DivisionOfVariables", "x = intVar(-3..3); y = intVar(1..2); z = intVar(-3..3);", "x / y == z * 0.5",
                 [](const V& v) { return double(v[0]) / v[1] == Half(v[2]); }},
        KindCase{"FloatAbs", XY, "abs(x - 0.5) <= 1.5", [](const V& v) { return std::fabs(v[0] - 0.5) <= 1.5; }},
        KindCase{"FloatSquare", XY, "square(x + 0.5) <= 5", [](const V& v) { return (v[0] + 0.5) * (v[0] + 0.5) <= 5; }},
        KindCase{"FloatBinaryMin", XY, "min(x * 0.5, y) >= 0.5", [](const V& v) { return std::min(Half(v[0]), double(v[1])) >= 0.5; }},
        KindCase{"FloatBinaryMaxConstant", XY, "max(x, 1.5) == y", [](const V& v) { return std::max(double(v[0]), 1.5) == v[1]; }},
        KindCase{"FloatBinaryMax", XY, "max(x * 0.5, y * 1.5) <= 1",
                 [](const V& v) { return std::max(Half(v[0]), 1.5 * v[1]) <= 1; }},
        KindCase{"FloatArrayMinMax", XYZ, "min([x * 0.5, y, z]) + max([x * 0.5, y]) == 1",
                 [](const V& v) {
                   return std::min({Half(v[0]), double(v[1]), double(v[2])}) + std::max(Half(v[0]), double(v[1])) == 1;
                 }},
        KindCase{"FloatSum", XY, "sum([x * 0.5, y * 1.5]) <= 2", [](const V& v) { return Half(v[0]) + 1.5 * v[1] <= 2; }},
        KindCase{"FloatScalProd", XY, "scalProd(floatArray[0.5, 1.5], [x, y]) >= 2",
                 [](const V& v) { return 0.5 * v[0] + 1.5 * v[1] >= 2; }},
        KindCase{"FloatScalProdArrayLast", XY, "scalProd([x, y], floatArray[0.25, -1]) == 0",
                 [](const V& v) { return 0.25 * v[0] - v[1] == 0; }},
        KindCase{"FloatGeneralScalProd", XY, "scalProd([x * 0.5, y], [y, x * 0.5]) == 1",
                 [](const V& v) { return Half(v[0]) * v[1] * 2 == 1; }},
        KindCase{"FloatElement", "x = intVar(-1..3); y = intVar(0..3);", "element(floatArray[0.5, 2.5, 1.5], x) >= y",
                 [](const V& v) { return v[0] >= 0 && v[0] < 3 && std::vector<double>{0.5, 2.5, 1.5}[v[0]] >= v[1]; }},
        KindCase{"FloorOfAFloat", XY, "_floor(x / 2) == y", [](const V& v) { return std::floor(Half(v[0])) == v[1]; }},
        KindCase{"CeilOfAFloat", XY, "_ceil(x / 2) == y", [](const V& v) { return std::ceil(Half(v[0])) == v[1]; }},
        KindCase{"RoundOfAFloat", XY, "_round(x / 3) == y", [](const V& v) { return std::round(v[0] / 3.0) == v[1]; }},
        KindCase{"TruncOfAFloat", XY, "_trunc(x / 2) == y", [](const V& v) { return std::trunc(Half(v[0])) == v[1]; }},
        KindCase{"SignOfAFloat", XY, "_sgn(x - 0.5) == y", [](const V& v) { return (v[0] > 0 ? 1 : -1) == v[1]; }},
        KindCase{"FractOfAFloat", XY, "_fract(x / 2) == 0.5", [](const V& v) { return v[0] % 2 != 0; }},
        KindCase{"DistToIntOfAFloat", XY, "_distToInt(x / 4) >= 0.25", [](const V& v) { return v[0] % 4 != 0; }},
        KindCase{"FloatConditional", XY, "_conditional(x >= 1, 0.5, 3.5) <= y",
                 [](const V& v) { return (v[0] >= 1 ? 0.5 : 3.5) <= v[1]; }},
        KindCase{"FloatConditionalOfExpressions", XY, "_conditional(x == y, x * 0.5, 2) >= 1",
                 [](const V& v) { return (v[0] == v[1] ? Half(v[0]) : 2.0) >= 1; }},
        KindCase{"FloatEqual", XY, "x * 0.5 == y", [](const V& v) { return Half(v[0]) == v[1]; }},
        KindCase{"FloatDiff", XY, "x * 0.5 != y", [](const V& v) { return Half(v[0]) != v[1]; }},
        KindCase{"FloatLess", XY, "x * 0.5 < y", [](const V& v) { return Half(v[0]) < v[1]; }},
        KindCase{"FloatGreater", XY, "y > x * 0.5", [](const V& v) { return v[1] > Half(v[0]); }},
        KindCase{"ConstantFirstFloatComparisons", XY, "1.5 < x || -0.5 >= y",
                 [](const V& v) { return 1.5 < v[0] || -0.5 >= v[1]; }},
        KindCase{"FloatComparisonInsideASum", XY, "(x * 0.5 <= 1) + (y * 0.5 > 0) == 1",
                 [](const V& v) { return (Half(v[0]) <= 1) + (Half(v[1]) > 0) == 1; }},
        KindCase{"FloatRange", XY, "range(x * 0.5, -0.5, 1)", [](const V& v) { return Half(v[0]) >= -0.5 && Half(v[0]) <= 1; }},
        KindCase{"FloatNotRange", XY, "_notRange(x * 0.5, -0.5, 1)",
                 [](const V& v) { return Half(v[0]) < -0.5 || Half(v[0]) > 1; }},
        KindCase{"WholePower", XY, "x ^ 3 <= y * 4", [](const V& v) { return v[0] * v[0] * v[0] <= v[1] * 4; }},
        KindCase{"RealPower", P3, "x ^ 0.5 >= y", [](const V& v) { return std::sqrt(double(v[0])) >= v[1]; }},
        KindCase{"ConstantBasePower", XY, "2 ^ (x * 0.5) <= y + 0.5",
                 [](const V& v) { return std::pow(2.0, Half(v[0])) <= v[1] + 0.5; }},
        KindCase{"PowerOfExpressions", P3, "(x * 0.5) ^ y >= 1", [](const V& v) { return std::pow(Half(v[0]), double(v[1])) >= 1; }},
        KindCase{"LogAndExponent", P3, "log(x) + exponent(y * 0.5) <= 3",
                 [](const V& v) { return std::log(double(v[0])) + std::exp(Half(v[1])) <= 3; }},
        KindCase{"StandardDeviation", XY, "standardDeviation([x, y]) <= 0.5",
                 [](const V& v) { return std::labs(v[0] - v[1]) <= 1; }},
        KindCase{"FloatVariable", "f = floatVar(0, 0.6); x = intVar(0..2);", "f * 2 == x",
                 [](const V& v) { return v[0] <= 1; }},
        KindCase{"FloorOfAFloatVariable", "f = _floatVar(0.5, 2); x = intVar(-1..3);", "_floor(f) == x",
                 [](const V& v) { return v[0] >= 0 && v[0] <= 2; }},
        KindCase{"StandardDeviationWithMeanBounds", XY, "standardDeviation([x, y], 1, 2) >= 0",
                 [](const V& v) { return v[0] + v[1] >= 2 && v[0] + v[1] <= 4; }}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace
