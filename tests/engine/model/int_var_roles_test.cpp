// The role analyser on hand-made engine models: equivalences and their
// referents, pivots, equal classes, helpers and where variables occur.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/memory/allocators.h"
#include "engine/model/int_var_roles.h"
#include "engine/model/int_var_tags.h"
#include "engine/model/model.h"
#include "engine/model/var_nodes.h"

namespace {

struct RoleFixture {
  QacLaModel model{nullptr, nullptr, "roles"};
  QacMassAllocator alloc{nullptr, "tags"};
  QacIntVarTags tags{&alloc};
  QacLaIntVarSingleAnalyser pass{nullptr, &tags};
  std::ostringstream log;
  RoleFixture(long analysis = 1, long roles = 1, long point = 2) {
    pass.setParameters({analysis, roles, 1, point});
    pass.setOut(&log);
  }
  QacLaIntVar* var(const char* name, long lb, long ub) { return model.createPersistentIntVar(lb, ub, 0, nullptr, name); }
  QacLaObject* cst(double v) { return model.createConstant(v); }
  QacLaObject* array(std::initializer_list<QacLaObject*> nodes) {
    std::vector<QacLaObject*> v(nodes);
    return model.createIntExprArray(long(v.size()), v.data());
  }
  bool has(QacLaObject* node, long tag) const { return tags.hasTag(node, tag); }
};

TEST(IntVarRoles, AnEquivalenceMakesTheLargerDomainOrTheOperandTheReferent) {
  {
    RoleFixture f;
    QacLaIntVar* x = f.var("x", 0, 9);
    QacLaIntVar* y = f.var("y", 0, 9);
    f.model.add(f.model.createEqual(f.model.createPlus(x, f.cst(1)), y));
    f.pass.process(&f.model);
    EXPECT_EQ(f.pass.getNumberOfEquivalences(), 1);
    EXPECT_TRUE(f.has(y, QacIntVarTags::REFERENT));  // y is an operand, x + 1 is not
    EXPECT_TRUE(f.has(x, QacIntVarTags::DEPENDENT));
    EXPECT_EQ(f.pass.getReferent(x), y);
  }
  {
    RoleFixture f;
    QacLaIntVar* x = f.var("x", 0, 20);
    QacLaIntVar* y = f.var("y", 0, 9);
    f.model.add(f.model.createEqual(f.model.createPlus(x, f.cst(1)), y));
    f.pass.process(&f.model);
    EXPECT_EQ(f.pass.getReferent(y), x);  // the larger domain
  }
  {
    RoleFixture f;
    QacLaIntVar* x = f.var("x", 0, 9);
    QacLaIntVar* y = f.var("y", 0, 9);
    f.model.add(f.model.createEqual(f.model.createPlus(x, y), f.cst(5)));
    f.pass.process(&f.model);
    EXPECT_EQ(f.pass.getNumberOfEquivalences(), 1);
    EXPECT_EQ(f.pass.getReferent(y), x);  // neither is an operand: x's root
  }
}

TEST(IntVarRoles, PivotsAreDefinedByAnEquationOfOneVariableAgainstSeveral) {
  RoleFixture f;
  QacLaIntVar* x = f.var("x", 0, 9);
  QacLaIntVar* y = f.var("y", 0, 9);
  QacLaIntVar* z = f.var("z", 0, 9);
  QacLaIntVar* fixed = f.var("k", 3, 3);
  f.model.add(f.model.createEqual(x, f.model.createPlus(y, z)));
  // Three variables on one side: nothing.
  f.model.add(f.model.createEqual(f.model.createMinus(f.model.createMinus(x, y), z), f.cst(0)));
  // A fixed variable does not count: z == k + y is a pivot of z, not an equivalence of three.
  f.model.add(f.model.createEqual(z, f.model.createPlus(fixed, y)));
  f.pass.process(&f.model);
  ASSERT_EQ(f.pass.getNumberOfPivots(), 1);
  EXPECT_EQ(f.pass.getPivots()[0].var, x);
  EXPECT_TRUE(f.has(x, QacIntVarTags::PIVOT));
  EXPECT_EQ(f.pass.getNumberOfEquivalences(), 1);  // z and y through k + y
  std::ostringstream roles;
  f.pass.printRoles(roles);
  EXPECT_NE(roles.str().find(" . 1 pivot found."), std::string::npos) << roles.str();
}

TEST(IntVarRoles, EqualClassesNeverCloseACycle) {
  RoleFixture f;
  QacLaIntVar* a = f.var("a", 0, 9);
  QacLaIntVar* b = f.var("b", 0, 9);
  QacLaIntVar* c = f.var("c", 0, 9);
  f.model.add(f.model.createAllEqual(f.array({a, b, c})));
  f.model.add(f.model.createAllEqual(f.array({b, a, a})));  // the same pair the other way, and a twice
  f.model.add(f.model.createEqual(b, c));                   // already in one class
  f.pass.process(&f.model);
  EXPECT_TRUE(f.has(a, QacIntVarTags::REFERENT));
  EXPECT_TRUE(f.has(b, QacIntVarTags::DEPENDENT));
  EXPECT_TRUE(f.has(c, QacIntVarTags::DEPENDENT));
  EXPECT_EQ(f.pass.getReferent(b), a);
  EXPECT_EQ(f.pass.getReferent(c), a);
  EXPECT_EQ(f.pass.getReferent(a), a);
}

TEST(IntVarRoles, OccurrencesInConstraintsAndExpressions) {
  RoleFixture f(1, 0, 10);
  QacLaIntVar* x = f.var("x", 0, 9);
  QacLaIntVar* y = f.var("y", 0, 10);
  QacLaIntVar* u = f.var("u", 0, 20);
  QacLaIntVar* w = f.var("w", 0, 20);
  f.model.add(f.model.createDiff(u, w));  // top-level: Alldiff
  f.model.add(f.model.createEqual(f.model.createSum(f.array({f.model.createDiff(x, f.cst(3)), f.model.createDiff(u, y)})), f.cst(1)));
  f.pass.process(&f.model);
  EXPECT_TRUE(f.has(u, QacIntVarTags::Alldiff));
  EXPECT_TRUE(f.has(w, QacIntVarTags::Alldiff));
  EXPECT_TRUE(f.has(x, QacIntVarTags::UnaryAsExpression));
  EXPECT_TRUE(f.has(u, QacIntVarTags::DiffAsExpression));
  EXPECT_TRUE(f.has(y, QacIntVarTags::DiffAsExpression));
  EXPECT_TRUE(f.has(x, QacIntVarTags::Domain));  // 0..9 with size point 10
  EXPECT_FALSE(f.has(y, QacIntVarTags::Domain));
  EXPECT_NE(f.log.str().find(" Entering QacLaIntVarSingleAnalyser - TAGS\n"), std::string::npos);
}

TEST(IntVarRoles, SparseDomainsAreTaggedByDensity) {
  RoleFixture f(1, 0, 10);
  std::vector<long> twenty, sixty;
  for (long v = 0; v < 100 && long(twenty.size()) < 20; v += 5) twenty.push_back(v);
  twenty.back() = 99;
  for (long v = 0; long(sixty.size()) < 59; ++v) sixty.push_back(v);
  sixty.push_back(99);
  QacLaIntVar* a = f.model.createPersistentIntVar(0, 99, long(twenty.size()), twenty.data(), "a");
  QacLaIntVar* b = f.model.createPersistentIntVar(0, 99, long(sixty.size()), sixty.data(), "b");
  f.pass.process(&f.model);
  EXPECT_TRUE(f.has(a, QacIntVarTags::Domain));
  EXPECT_FALSE(f.has(b, QacIntVarTags::Domain));
}

TEST(IntVarRoles, WithTheAnalysisOffOnlyHelpersAreTaggedAndNothingIsPrinted) {
  RoleFixture f(0, 0);
  QacLaIntVar* x = f.var("x", 0, 9);
  QacLaIntVar* y = f.var("y", 0, 9);
  f.model.add(f.model.createEqual(f.model.createPlus(x, f.cst(1)), y));
  f.pass.process(&f.model);
  EXPECT_EQ(f.pass.getNumberOfHelpers(), 0);
  EXPECT_EQ(f.log.str(), "");
  EXPECT_FALSE(f.has(x, QacIntVarTags::DEPENDENT));
}

}  // namespace
