#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/compound.h"
#include "modelling/expr/operators.h"

namespace {

// Folds every product node to the constant 42 and leaves other nodes alone.
class FoldingEvaluatorI : public QorModelEvaluatorI {
 public:
  explicit FoldingEvaluatorI(QorEnvI* env) : QorModelEvaluatorI(env) {}
  QorNumExprI* evaluateToNumExpr(QorNumExprI* e) override {
    ++calls;
    if (e->getTypeInfo() != QorNumTimesI::GetTypeInfo()) return nullptr;
    return new (getEnv()) QorNumLinTermI(getEnv(), 42.0);
  }
  static inline long calls = 0;
};

QorAlgorithmI* foldingEvaluator(QorEnvI* env) { return new (env) FoldingEvaluatorI(env); }

std::string terms(QorNumLinTermI* s) {
  std::ostringstream os;
  for (QorNumLinExprTermI* t = s->getFirstTerm(); t; t = t->getNext()) os << t->getVar()->getName() << ":" << t->getCoef() << " ";
  for (QorExprCellI* c = s->getFirstExpr(); c; c = c->_next) os << c->_expr->getRttiTypeName() << " ";
  os << "c=" << s->getConstant();
  return os.str();
}

class CompoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x = QorNumVar(env, 0, 10, QORFLOAT, "x");
    y = QorNumVar(env, 0, 10, QORFLOAT, "y");
    i = QorIntVar(env, 0, 10, "i");
  }
  void TearDown() override { env.end(); }
  QorEnv env;
  QorNumVar x, y;
  QorIntVar i;
};

TEST_F(CompoundTest, CountedHandlesCopyOnWrite) {
  QorNumExpr a(x + y);
  QorNumExpr view = a;  // a plain copy adds no use
  QorNumExprI* node = a.getImpl();
  a += 1.0;
  EXPECT_EQ(node, a.getImpl());
  EXPECT_EQ(1.0, static_cast<QorNumLinTermI*>(view.getImpl())->getConstant());

  QorNumExpr other(QorNumExprArg(a.getImpl()));  // a second counted holder
  a += 2.0;
  EXPECT_NE(node, a.getImpl());
  EXPECT_EQ(3.0, static_cast<QorNumLinTermI*>(a.getImpl())->getConstant());
  EXPECT_EQ(1.0, static_cast<QorNumLinTermI*>(other.getImpl())->getConstant());
  EXPECT_EQ(1, a.getImpl()->getExprUsed());
  a *= 2.0;
  a /= 4.0;
  a -= 0.5;
  EXPECT_EQ(1.0, static_cast<QorNumLinTermI*>(a.getImpl())->getConstant());
  a -= x;
  EXPECT_EQ("x:0.5 y:0.5 x:-1 c=1", terms(static_cast<QorNumLinTermI*>(a.getImpl())));
  a.end();
  other.end();
}

TEST_F(CompoundTest, IntegerHandles) {
  QorIntExpr k(i + 1L);
  k *= 3L;
  k += 2L;
  k -= i;
  QorIntExprI* before = k.getImpl();
  long uses = before->getExprUsed();
  try {
    k += QorIntExprArg();
    ADD_FAILURE();
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ("empty handle while using +=", e.getMessage());
  }
  try {
    k -= QorIntExprArg();
    ADD_FAILURE();
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ("empty handle while using -=", e.getMessage());
  }
  EXPECT_EQ(before, k.getImpl());
  EXPECT_EQ(uses, k.getImpl()->getExprUsed());
  auto* s = static_cast<QorIntLinTermI*>(k.getImpl());
  EXPECT_EQ(5, s->getConstant());
  k.end();
}

TEST_F(CompoundTest, MismatchesLeaveTheHandleAlone) {
  QorEnv other;
  QorNumVar w(other, 0, 1, QORFLOAT, "w");
  QorNumExpr a(x + 1.0);
  QorNumExprI* node = a.getImpl();
  struct Case {
    std::function<void()> run;
    const char* message;
  };
  QorExpr e(env, 0.0);
  const Case cases[] = {
      {[&] { a += w; }, "QorNumExpr& QorNumExpr::operator += const QorNumExprArg arg : mixing mismatch Environments"},
      {[&] { a -= w; }, "QorNumExpr& QorNumExpr::operator -= const QorNumExprArg arg : mixing mismatch Environments"},
      {[&] { e += QorNumExprArg(w + 1.0); },
       "QorExpr& QorNumExpr::operator += const QorNumExprArg arg : mixing mismatch Environments"},
      {[&] { e -= QorNumExprArg(w + 1.0); },
       "QorExpr& QorExpr::operator -= const QorNumExprArg arg : mixing mismatch Environments"},
  };
  for (const Case& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.message;
    } catch (const QorWrongUsage& ex) {
      EXPECT_STREQ(c.message, ex.getMessage());
    }
  }
  EXPECT_EQ(node, a.getImpl());
  EXPECT_EQ(1, node->getExprUsed());
  a.end();
  e.end();
  other.end();
}

TEST_F(CompoundTest, ExprTakesSumsOver) {
  QorExpr e(env, 0.0);
  e += x;
  QorNumExprArg arg = 2.0 * y + 3.0;
  e -= arg;
  EXPECT_EQ("x:1 y:-2 c=-3", terms(e.getImpl()));
  e += QorNumExprArg(i + 4L);  // the float form of an integer sum is taken over
  EXPECT_EQ("x:1 y:-2 i:1 c=1", terms(e.getImpl()));
  e *= 2.0;
  e /= 4.0;
  EXPECT_EQ("x:0.5 y:-1 i:0.5 c=0.5", terms(e.getImpl()));
  e.end();
}

TEST_F(CompoundTest, NormalisationWithoutEvaluatorOnlyMergesQuadraticTerms) {
  env.getImpl()->setExpanderFactory(nullptr);
  QorExpr e(env, 1.0);
  e += QorNumExprArg(x * y);
  e += QorNumExprArg(y * x);
  e += (x + 1.0) * (y + 1.0);
  QorKalNormalization(e.getImpl());
  EXPECT_EQ("QorNumQuadExprI QorNumTimesI c=1", terms(e.getImpl()));
  ASSERT_NE(nullptr, e.getImpl()->getQuad());
  EXPECT_EQ(2.0, e.getImpl()->getQuad()->getList().getFirst()->getCoef());
  EXPECT_EQ(nullptr, e.getImpl()->getQuad()->getList().getFirst()->getNext());
  e.end();
}

TEST_F(CompoundTest, NormalisationPassesEvaluatorFailuresOn) {
  // The environment's own evaluator cannot fold anything and says so.
  QorExpr e(env, 1.0);
  e += (x + 1.0) * (y + 1.0);
  EXPECT_THROW(QorKalNormalization(e.getImpl()), QorWrongUsage);
  EXPECT_EQ("QorNumTimesI c=1", terms(e.getImpl()));
  e.end();
}

TEST_F(CompoundTest, NormalisationFoldsThroughTheEvaluator) {
  env.getImpl()->setExpanderFactory(defaultExpander);
  env.getImpl()->setModelEvaluatorFactory(foldingEvaluator);
  FoldingEvaluatorI::calls = 0;
  QorExpr e(env, 3.0);
  e += 2.0 * x;
  e += (x + 1.0) * (y + 1.0);
  e += (x + 1.0) / (y + 2.0);
  e += QorNumExprArg(x * y);
  QorNumExprI* quotient = nullptr;
  for (QorExprCellI* c = e.getImpl()->getFirstExpr(); c; c = c->_next)
    if (c->_expr->getTypeInfo() == QorNumDivI::GetTypeInfo()) quotient = c->_expr;
  ASSERT_NE(nullptr, quotient);
  EXPECT_EQ(1, quotient->getExprUsed());
  QorKalNormalization(e.getImpl());
  EXPECT_EQ(2, FoldingEvaluatorI::calls);  // the quadratic part is not offered
  std::string shape = terms(e.getImpl());
  EXPECT_NE(std::string::npos, shape.find("x:2 "));
  EXPECT_NE(std::string::npos, shape.find("QorNumDivI"));
  EXPECT_NE(std::string::npos, shape.find("QorNumQuadExprI"));
  EXPECT_EQ(std::string::npos, shape.find("QorNumTimesI"));
  EXPECT_EQ(45.0, e.getImpl()->getConstant());
  EXPECT_EQ(1, quotient->getExprUsed());  // still held once, by the sum
  e.end();
}

}  // namespace

TEST(CompoundAssignment, EmptyHandlesAreRefused) {
  QorNumExpr e;
  EXPECT_THROW(e += 1.0, QorEmptyHandleException);
  QorIntExpr k;
  EXPECT_THROW(k *= 2, QorEmptyHandleException);
}
