// The value services of the loader: handing expressions to the factory's
// records, freezing expressions, naming values, and the bound marks of
// labelled comparisons; and a random-expression load that must never crash.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "language/builder/loader_expr_support.h"
#include "language/types/refcount.h"
#include "language/types/type.h"
#include "loader_fixture.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/constraint.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"

using loadertest::LoadedModel;

namespace {

struct Services : ::testing::Test {
  LoadedModel m{"int n = 1;\nsubject to { }\n"};
  void SetUp() override {
    QorKalRefCountManager::Init(m.env());
    ASSERT_TRUE(m.load()) << m.handler().all();
  }
  const QorKalKorvelFactory& factory() { return m.loader().getFactory(); }
  QorEnvI* env() { return factory().getModelEnv(); }
};

TEST_F(Services, ReleaseExprRecordsByKind) {
  long exprs = factory().getNumExprCount(), cts = factory().getConstraintCount(), vars = factory().getDVarCount();
  ReleaseExpr(factory(), QorKalValue::Pointer(new (env()) QorNumLinTermI(env(), 2.0)));
  EXPECT_EQ(exprs + 1, factory().getNumExprCount());
  ReleaseExpr(factory(), QorKalValue::Pointer(new (env()) QorConstConstraintI(env(), 1)));
  EXPECT_EQ(cts + 1, factory().getConstraintCount());
  ReleaseExpr(factory(), QorKalValue::Pointer(new (env()) QorNumVarI(env(), 0.0, 1.0, QORFLOAT)));
  EXPECT_EQ(vars + 1, factory().getDVarCount());
  // Plain values and null objects are left alone.
  ReleaseExpr(factory(), QorKalValue::Long(3));
  ReleaseExpr(factory(), QorKalValue::Pointer(nullptr));
  EXPECT_EQ(exprs + 1, factory().getNumExprCount());
}

TEST_F(Services, SnapshotDVarKeepsVariablesAndFreezesExpressions) {
  auto* x = new (env()) QorNumVarI(env(), 0.0, 4.0, QORFLOAT, "x");
  QorKalValue var = QorKalValue::Pointer(x);
  var.setType(&QorKalType::DVAR_FLOAT);
  QorKalValue same = SnapshotDVar(factory(), var);
  EXPECT_EQ(x, same.getPointer());
  EXPECT_EQ(&QorKalType::DVAR_FLOAT, same.getType());

  QorKalValue sum = QorKalValue::Pointer(new (env()) QorIntLinTermI(env(), 5));
  sum.setType(&QorKalType::DEXPR_INT);
  QorKalValue frozen = SnapshotDVar(factory(), sum);
  ASSERT_EQ(QorKalValue::POINTER, frozen.getTag());
  auto* e = static_cast<QorNumExprI*>(frozen.getPointer());
  ASSERT_NE(nullptr, e);
  EXPECT_DOUBLE_EQ(5.0, QorNumExprArg(e).getNumConstant());
  EXPECT_EQ(&QorKalType::DEXPR_INT, frozen.getType());
  EXPECT_FALSE(frozen.hasLocation());

  EXPECT_THROW(SnapshotDVar(factory(), QorKalValue::Long(2)), QorKalAssertFailed);
}

TEST_F(Services, SetNameNamesExtractablesAndCollections) {
  auto* t = new (env()) QorNumLinTermI(env(), 1.0);
  SetName("term", QorKalValue::Pointer(t));
  EXPECT_STREQ("term", t->getName());
  auto* r = new (env()) QorIntRangeI(env(), 1, 3);
  SetName("R", QorKalValue::Pointer(r));
  EXPECT_STREQ("R", r->getName());
  SetName("none", QorKalValue::Pointer(nullptr));  // nothing to name
  EXPECT_THROW(SetName("n", QorKalValue::Long(1)), QorKalAssertFailed);
}

TEST_F(Services, MarksGoOnTheConstraintAndAPlainResultBecomesOne) {
  auto* left = new (env()) QorNumLinTermI(env(), 1.0);
  auto* right = new (env()) QorNumLinTermI(env(), 9.0);
  QorKalValue l = QorKalValue::Pointer(left), r = QorKalValue::Pointer(right), none;
  long before = left->getExprUsed();
  LockLeftMidRight(factory(), l, none, r);
  EXPECT_EQ(before + 1, left->getExprUsed());
  QorKalValue result = QorKalValue::Long(1);
  MarkLeftMidRight(factory(), result, l, none, r);
  ASSERT_EQ(QorKalValue::POINTER, result.getTag());
  auto* c = static_cast<QorConstConstraintI*>(result.getPointer());
  ASSERT_TRUE(c->isType(QorConstConstraintI::GetTypeInfo()));
  EXPECT_TRUE(c->isTrue());
  QorNumExprI *fl = nullptr, *fm = nullptr, *fr = nullptr;
  QorKalKorvelFactory::FindLeftMidRight(c, fl, fm, fr);
  EXPECT_EQ(left, fl);
  EXPECT_EQ(nullptr, fm);
  EXPECT_EQ(right, fr);
  EXPECT_THROW(LockLeftMidRight(factory(), QorKalValue::Long(1), none, r), QorKalAssertFailed);
  QorKalValue another = QorKalValue::Long(0);
  EXPECT_THROW(MarkLeftMidRight(factory(), another, QorKalValue::Double(1), none, r), QorKalAssertFailed);
}

// Random well-typed and ill-typed expressions: every load ends with a value
// or a reported error, never a crash or a hang.
std::string randomInt(std::mt19937& rng, int depth) {
  static const char* leaves[] = {"n", "3", "k[2]", "-1", "maxint", "card(R)", "i", "k[n]"};
  static const char* ops[] = {" + ", " - ", " * ", " div ", " mod ", " % "};
  if (depth <= 0 || rng() % 3 == 0) return leaves[rng() % 8];
  switch (rng() % 5) {
    case 0:
      return "(" + randomInt(rng, depth - 1) + ops[rng() % 6] + randomInt(rng, depth - 1) + ")";
    case 1:
      return "sum(i in 1.." + std::to_string(rng() % 4) + ") " + randomInt(rng, depth - 1);
    case 2:
      return "(" + randomInt(rng, depth - 1) + " > 2 ? " + randomInt(rng, depth - 1) + " : " +
             randomInt(rng, depth - 1) + ")";
    case 3:
      return "max(i in R) " + randomInt(rng, depth - 1);
    default:
      return "-" + randomInt(rng, depth - 1);
  }
}

TEST(LoaderRandomExpressions, NeverCrash) {
  std::mt19937 rng(20261216);
  int loaded = 0;
  for (int round = 0; round < 60; ++round) {
    std::string e = randomInt(rng, 4);
    std::string model = "int n = 4;\nrange R = 1..3;\nint k[R] = [5, 6, 7];\ndvar int x in 0..9;\n"
                        "int v = " + e + ";\n"
                        "subject to { x <= " + e + "; }\n";
    LoadedModel m(model);
    QorKalRefCountManager::Init(m.env());
    if (!m.load()) continue;  // refused by the checker (an index outside its aggregate)
    ++loaded;
    m.errorOf("v");
  }
  EXPECT_GT(loaded, 10);
}

}  // namespace
