#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/env/env.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/objective_criteria.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

class ObjectiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x = QorNumVar(env, 0, 10, QORFLOAT, "x");
    y = QorNumVar(env, 0, 10, QORFLOAT, "y");
    alg = new (env.getImpl()) RecordingAlgorithmI(env.getImpl());
  }
  void TearDown() override { env.end(); }
  template <class T>
  static std::string text(const T* o) {
    std::ostringstream os;
    o->display(os);
    return os.str();
  }
  QorNumExprArray pair(const QorNumExprArg& a, const QorNumExprArg& b) {
    QorNumExprArray exprs(env, 0);
    exprs.add(a);
    exprs.add(b);
    return exprs;
  }
  QorEnv env;
  QorNumVar x, y;
  RecordingAlgorithmI* alg = nullptr;
};

TEST_F(ObjectiveTest, CriteriaDisplay) {
  QorMultiCriterionExpr plain = QorStaticLex(env, x, y);
  EXPECT_EQ("{MultiCriterion}, StaticLex([x[0..10] , y[0..10] ])", text(plain.getImpl()));

  QorNumArray weights(env, 2);
  weights[0] = 1;
  weights[1] = 2;
  QorIntArray priorities(env, 2);
  priorities[0] = 3;
  priorities[1] = 4;
  QorMultiCriterionExpr named =
      QorStaticLex(env, pair(x, y), weights, priorities, QorNumArray(), QorNumArray(env, 0), "goals");
  EXPECT_EQ("goals, StaticLex([x[0..10] , y[0..10] ], weights = [1, 2], priorities = [3, 4], reltol = [])",
            text(named.getImpl()));
  weights[1] = 7;  // the builder keeps a copy
  EXPECT_EQ(2.0, named.getImpl()->getWeights()[1]);

  QorNumExprArray twelve(env, 0);
  for (int k = 0; k < 12; ++k) twelve.add(x);
  std::string dyn = text(QorDynamicLex(env, twelve).getImpl());
  EXPECT_EQ(0u, dyn.find("{MultiCriterion}, DynamicLex(["));
  EXPECT_NE(std::string::npos, dyn.find("x[0..10] ,\nx[0..10] ,"));

  std::ostringstream empty;
  EXPECT_THROW(empty << QorMultiCriterionExpr(), QorWrongUsage);
  try {
    QorMultiCriterionExpr(QorEnv(static_cast<QorEnvI*>(nullptr)), twelve, QorMultiCriterionExprI::StaticLex);
    ADD_FAILURE();
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ("QorEnv: using empty handle", e.getMessage());
  }
  try {
    QorMultiCriterionExprI none(env.getImpl(), QorNumExprArray(), QorMultiCriterionExprI::StaticLex);
    none.getNumCriteria();
    ADD_FAILURE();
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ("QorMultiCriterionExprI: numExprArray not initialized", e.getMessage());
  }
  plain.end();
  named.end();
}

TEST_F(ObjectiveTest, MultiCriterionObjectives) {
  QorNumExpr cost(2.0 * x + 1.0);
  QorMultiCriterionExpr crit = QorStaticLex(env, cost, y);
  QorObjective o = QorMaximize(env, crit, "lex");
  crit.end();  // the objective holds its own duplicate
  EXPECT_TRUE(o.isMultiCrit());
  EXPECT_EQ(2, o.getNumCriteria());
  EXPECT_EQ(y.getImpl(), o.getCriterion(1).getImpl());
  EXPECT_EQ(cost.getImpl(), o.getCriterion(0).getImpl());
  EXPECT_EQ(1.0, o.getWeight(0));
  EXPECT_EQ(0.0, o.getConst());
  std::string shown = text(o.getImpl());
  EXPECT_EQ(0u, shown.find("lex = ({MultiCriterion}, StaticLex(["));
  EXPECT_NE(std::string::npos, shown.find("]), QorObjective, Maximize);\n"));

  struct Refusal {
    std::function<void()> run;
    const char* message;
  };
  const Refusal refusals[] = {
      {[&] { o.getExpr(); }, "QorObjective::getExpr"},
      {[&] { o.setConst(1.0); }, "QorObjective::setConst"},
      {[&] { o.setLinearCoef(x, 2.0); }, "QorObjective::setCoef"},
      {[&] { o.setQuadCoef(x, y, 2.0); }, "QorObjective::setCoef"},
      {[&] { o.setExpr(x + 1.0); }, "QorObjective::setExpr"},
      {[&] { o.getImpl()->addVar(x.getImpl(), 1.0); }, "QorObjective::addVar"},
  };
  for (const Refusal& r : refusals) {
    try {
      r.run();
      ADD_FAILURE() << r.message;
    } catch (const QorNotAllowedWithMultiCriterionException& e) {
      EXPECT_STREQ(r.message, e.getMessage());
    }
  }
  std::ostringstream printed;
  try {
    o.setExpr(x + 1.0);
  } catch (const QorNotAllowedWithMultiCriterionException& e) {
    e.print(printed);
  }
  EXPECT_EQ("QorObjective::setExpr - not allowed with multi-criterion models", printed.str());

  alg->extract(o.getImpl());
  alg->notices.clear();
  o.setConst(0.0);  // accepted silently
  EXPECT_TRUE(alg->notices.empty());
  o.setSense(QorObjective::Minimize);
  EXPECT_EQ(std::vector<std::string>{"QorSetObjSense"}, alg->notices);

  try {
    o.getCriterion(2);
    ADD_FAILURE();
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ("QorObjectiveI: Criterion index out of range", e.getMessage());
  }
  try {
    o.getWeight(2);
    ADD_FAILURE();
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ("getWeight problem of size", e.getMessage());
  }
  EXPECT_THROW(o.getCriterion(-1), QorWrongUsage);

  QorEnv target;
  auto* clone = static_cast<QorObjectiveI*>(o.getImpl()->makeClone(target.getImpl()));
  EXPECT_TRUE(clone->isMultiCrit());
  EXPECT_EQ(2, clone->getNumCriteria());
  EXPECT_EQ(nullptr, clone->getName());
  EXPECT_EQ(target.getImpl(), clone->getCriterion(1)->getEnv());
  target.end();
  cost.end();
}

TEST_F(ObjectiveTest, BuildersCheckTheirArguments) {
  struct Case {
    std::function<void()> run;
    const char* message;
  };
  QorMultiCriterionExpr none = QorStaticLex(env, QorNumExprArray(env, 0));
  const Case cases[] = {
      {[&] { QorMinimize(QorEnv(static_cast<QorEnvI*>(nullptr)), none); }, "Using empty handle"},
      {[&] { QorMinimize(env, QorMultiCriterionExpr()); }, "Using empty handle"},
      {[&] { QorMaximize(env, none); }, "Array of criteria has size 0"},
  };
  for (const Case& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.message;
    } catch (const QorWrongUsage& e) {
      EXPECT_STREQ(c.message, e.getMessage());
    }
  }
  struct Empty {
    std::function<void()> run;
    const char* message;
  };
  QorObjective empty;
  const Empty empties[] = {
      {[&] { empty.isMultiCrit(); }, "Empty handle in QorObjective::isMultiCrit"},
      {[&] { empty.getNumCriteria(); }, "Empty handle in QorObjective::getNumCriteria"},
      {[&] { empty.getCriterion(0); }, "Empty handle in QorObjective::getCriterion"},
      {[&] { empty.getWeight(0); }, "Empty handle in QorObjective::getWeight"},
      {[&] { QorObjective(env, 1.0).getWeight(0); }, "Empty handle in QorObjective::getWeight"},
  };
  for (const Empty& c : empties) {
    try {
      c.run();
      ADD_FAILURE() << c.message;
    } catch (const QorWrongUsage& e) {
      EXPECT_STREQ(c.message, e.getMessage());
    }
  }
  none.end();
}

TEST_F(ObjectiveTest, SingleCriterionEdits) {
  QorObjective odd(env, 5.0, (QorObjective::Sense)3);
  EXPECT_NE(std::string::npos, text(odd.getImpl()).find(", QorObjective, Minimize);"));
  EXPECT_EQ(odd.getImpl()->getExpr(), odd.getCriterion(0).getImpl());

  QorExpr e(env, 0.0);
  e += x;
  QorObjective o(env, QorNumExprArg(e.getImpl()), QorObjective::Minimize);
  alg->extract(o.getImpl());
  o.getImpl()->addVar(x.getImpl(), 2.0);
  EXPECT_EQ(1, e.getImpl()->getNumTerms());  // the user's expression is left alone
  EXPECT_EQ(2, o.getImpl()->getExpr()->getNumTerms());
  o.setLinearCoef(y, 0.0);
  ASSERT_EQ(1u, alg->notices.size());
  EXPECT_EQ("QorSetObjCoef", alg->notices[0]);

  QorObjective quad(env, QorNumExprArg(x * y) + 1.0, QorObjective::Minimize);
  EXPECT_THROW(quad.getConst(), QorNumExpr::NonLinearExpression);
  EXPECT_THROW(quad.setConst(2.0), QorNumExpr::NonLinearExpression);
  quad.getImpl()->setConst(2.0);
  EXPECT_EQ(2.0, quad.getImpl()->getExpr()->getConstant());

  QorEnv target;
  QorObjective named(env, x + 1.0, QorObjective::Maximize, "named");
  auto* clone = static_cast<QorObjectiveI*>(named.getImpl()->makeClone(target.getImpl()));
  EXPECT_EQ(nullptr, clone->getName());
  EXPECT_EQ(QorObjective::Maximize, clone->getSense());
  EXPECT_EQ(target.getImpl(), clone->getExpr()->getEnv());
  target.end();
  e.end();
}

// Records the children a visit hands over, singly or as an array.
class ChildRecorder : public QorExtractableVisitor {
 public:
  void visitChildren(QorExtractableI*, QorExtractableI* child) override { children.push_back(child); }
  void visitChildren(QorExtractableI*, QorExtractableArray array) override {
    for (long k = 0; k < array.getSize(); ++k) children.push_back(array[k]);
    ++arrays;
  }
  std::vector<QorExtractableI*> children;
  int arrays = 0;
};

TEST_F(ObjectiveTest, VisitsCriteriaAsOneArray) {
  QorObjective multi = QorMinimize(env, QorStaticLex(env, x, y));
  ChildRecorder seen;
  multi.getImpl()->visitSubExtractables(&seen);
  EXPECT_EQ(1, seen.arrays);
  EXPECT_EQ((std::vector<QorExtractableI*>{x.getImpl(), y.getImpl()}), seen.children);
  QorObjective single(env, x + 1.0);
  ChildRecorder one;
  single.getImpl()->visitSubExtractables(&one);
  EXPECT_EQ(0, one.arrays);
  EXPECT_EQ((std::vector<QorExtractableI*>{single.getImpl()->getExpr()}), one.children);
}

}  // namespace
