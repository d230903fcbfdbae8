// The evaluator object: shared constants, folding builders, range
// extraction, stores, clear and the value roads over modelling objects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "language/arrays/map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/constraint_logic.h"
#include "language/evaluator/constraint_num.h"
#include "language/evaluator/float_arith.h"
#include "language/evaluator/int_nodes.h"
#include "language/evaluator/leaf_nodes.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

class EvaluatorObject : public ::testing::Test {
 protected:
  void SetUp() override { ev = new (env.getImpl()) QorAdvModelEvaluatorI(env.getImpl()); }
  void TearDown() override {
    delete ev;
    env.end();
  }
  // An integer variable node: never constant.
  QorEvalIntExprI* var(long lo, long hi) {
    QorIntVar v(env, lo, hi);
    return new (ev->nodeAllocator) QorEvalIntVarI(ev, v.getImpl());
  }
  QorEvalNumExprI* fvar(double lo, double hi) {
    QorNumVar v(env, lo, hi);
    return new (ev->nodeAllocator) QorEvalFloatVarI(ev, v.getImpl());
  }
  QorEvalIntExprI* ic(long v) { return ev->getOrMakeIntConst(v, nullptr); }
  QorEvalIntExprI** terms(std::initializer_list<QorEvalIntExprI*> xs) {
    auto** a = static_cast<QorEvalIntExprI**>(ev->nodeAllocator->allocate(xs.size() * sizeof(void*)));
    long k = 0;
    for (QorEvalIntExprI* x : xs) a[k++] = x;
    return a;
  }
  QorEnv env;
  QorAdvModelEvaluatorI* ev = nullptr;
};

TEST_F(EvaluatorObject, StartsWithStampOneAndSharedTruthNodes) {
  EXPECT_EQ(1u, ev->currentStamp);
  EXPECT_EQ(1u, ev->instantiationCounter);
  // One shared node each: asked again, the same node.
  auto* truth = ev->getTrue();
  ASSERT_NE(truth, nullptr);
  EXPECT_EQ(ev->getTrue(), truth);
  EXPECT_NE(static_cast<const void*>(truth), static_cast<const void*>(ev->getFalse()));
  EXPECT_EQ(1, ev->getTrue()->getMin());
  EXPECT_EQ(0, ev->getFalse()->getMax());
  EXPECT_NE(nullptr, ev->getNormalizer());
  EXPECT_NE(nullptr, ev->getSubstitutionManager());
}

TEST_F(EvaluatorObject, ConstantsAreSharedAndKeepTheirFirstSource) {
  QorIntVar a(env, 0, 1), b(env, 0, 1);
  QorEvalIntConstI* five = ev->getOrMakeIntConst(5, a.getImpl());
  EXPECT_EQ(five, ev->getOrMakeIntConst(5, b.getImpl()));
  EXPECT_EQ(a.getImpl(), five->extractable);
  EXPECT_NE(five, ev->getOrMakeIntConst(6, nullptr));
  // 0.0 and -0.0 share one node; NaN never finds an earlier one.
  EXPECT_EQ(ev->getOrMakeNumConst(0.0, nullptr), ev->getOrMakeNumConst(-0.0, nullptr));
  // Many constants: the tables grow and still find every value.
  std::vector<QorEvalIntConstI*> made;
  for (long v = 0; v < 500; ++v) made.push_back(ev->getOrMakeIntConst(v * 7919, nullptr));
  for (long v = 0; v < 500; ++v) EXPECT_EQ(made[v], ev->getOrMakeIntConst(v * 7919, nullptr));
}

TEST_F(EvaluatorObject, ClearForgetsConstantsAndResetsStamps) {
  QorEvalIntConstI* before = ev->getOrMakeIntConst(3, nullptr);
  QorEvalConstConstraintI* t = ev->getTrue();
  // Nothing extracted: only the tables are emptied.
  ev->currentStamp = 7;
  ev->clear();
  EXPECT_EQ(7u, ev->currentStamp);
  EXPECT_NE(t, ev->getTrue());
  ev->extractionCounter = 1;
  ev->instantiationCounter = 12;
  ev->clear();
  EXPECT_EQ(1u, ev->currentStamp);
  EXPECT_EQ(1u, ev->instantiationCounter);
  QorEvalIntConstI* after = ev->getOrMakeIntConst(3, nullptr);
  EXPECT_EQ(after, ev->getOrMakeIntConst(3, nullptr));
  (void)before;
}

TEST_F(EvaluatorObject, ProductsFoldAndShare) {
  QorEvalIntExprI* x = var(0, 10);
  EXPECT_EQ(ic(0), ev->buildIntTimes(nullptr, ic(0), x));
  EXPECT_EQ(ic(0), ev->buildIntTimes(nullptr, x, ic(0)));
  EXPECT_EQ(ic(12), ev->buildIntTimes(nullptr, ic(3), ic(4)));
  // Constant factors collect on the left: one node 6 * x.
  QorEvalIntExprI* a = ev->buildIntTimes(nullptr, ic(2), ev->buildIntTimes(nullptr, ic(3), x));
  QorEvalIntExprI* b = ev->buildIntTimes(nullptr, ev->buildIntTimes(nullptr, x, ic(2)), ic(3));
  EXPECT_EQ(a, b);
  ASSERT_TRUE(a->isType(QorEvalIntTimesI::GetTypeInfo()));
  EXPECT_EQ(ic(6), static_cast<QorEvalIntTimesI*>(a)->left);
  EXPECT_NE(ev->buildIntTimes(nullptr, x, ic(3)), ev->buildIntTimes(nullptr, ic(3), x));
  EXPECT_EQ(ev->buildIntTimes(nullptr, x, ic(3)), ev->buildIntTimes(nullptr, x, ic(3)));
  // Product and quotient of the same pair are two nodes.
  QorEvalIntExprI* y = var(1, 5);
  EXPECT_NE(static_cast<QorEvalExprI*>(ev->buildIntTimes(nullptr, x, y)),
            static_cast<QorEvalExprI*>(ev->buildIntDiv(nullptr, x, y)));
  // Folded products at the integer limit.
  EXPECT_EQ(9007199254740991L, ev->buildIntTimes(nullptr, ic(9007199254740991L), ic(1))->getMin());
  EXPECT_THROW(ev->buildIntTimes(nullptr, ic(4503599627370496L), ic(2)), QorAdvModelEvaluator::Overflow);
  QorEvalNumExprI* f = fvar(0, 1);
  EXPECT_EQ(ev->buildNumTimes(nullptr, ev->getOrMakeNumConst(2, nullptr),
                              ev->buildNumTimes(nullptr, ev->getOrMakeNumConst(1.5, nullptr), f)),
            ev->buildNumTimes(nullptr, ev->getOrMakeNumConst(3, nullptr), f));
}

TEST_F(EvaluatorObject, QuotientsFoldAndReportDivisionByZero) {
  QorEvalIntExprI* x = var(0, 10);
  EXPECT_EQ(ic(-3), ev->buildIntDiv(nullptr, ic(-7), ic(2)));
  EXPECT_EQ(ic(0), ev->buildIntDiv(nullptr, ic(0), ic(0)));
  for (QorEvalIntExprI* dividend : {ic(5), x}) {
    try {
      ev->buildIntDiv(nullptr, dividend, ic(0));
      ADD_FAILURE() << "no division-by-zero error";
    } catch (const QorInvalidExpression& e) {
      EXPECT_EQ(QorInvalidDivByZero, e.getType());
      EXPECT_STREQ("LOADER_INVALID_EXPRESSION_DIVBYZERO", QorInvalidExpression::GetMessageKey(e.getType()));
    }
  }
  EXPECT_THROW(ev->buildNumDiv(nullptr, fvar(0, 1), ev->getOrMakeNumConst(0, nullptr)), QorInvalidExpression);
  EXPECT_EQ(ev->buildIntDiv(nullptr, x, var(1, 2)) == nullptr, false);
}

TEST_F(EvaluatorObject, SumsDropZeroAndFlatten) {
  QorEvalIntExprI* x = var(0, 10);
  QorEvalIntExprI* y = var(0, 10);
  QorEvalIntExprI* z = var(0, 10);
  QorEvalIntExprI* w = var(0, 10);
  EXPECT_EQ(x, ev->buildIntSum(nullptr, x, ic(0)));
  EXPECT_EQ(x, ev->buildIntSum(nullptr, ic(0), x));
  EXPECT_THROW(ev->buildIntSum(nullptr, ic(9007199254740991L), ic(1)), QorAdvModelEvaluator::Overflow);
  QorEvalIntExprI* s1 = ev->buildIntSum(nullptr, x, y);
  EXPECT_EQ(s1, ev->buildIntSum(nullptr, x, y));
  QorEvalIntExprI* four = ev->buildIntSum(nullptr, s1, ev->buildIntSum(nullptr, z, w));
  ASSERT_TRUE(four->isType(QorEvalIntSumArrayI::GetTypeInfo()));
  EXPECT_EQ(4, static_cast<QorEvalIntSumArrayI*>(four)->count);
  // [x, 5, s] with s = [y, z, 3] gives [x, y, z, 8].
  QorEvalIntExprI* s = ev->buildIntSumArray(nullptr, 3, terms({y, z, ic(3)}));
  ASSERT_TRUE(s->isType(QorEvalIntSumArrayI::GetTypeInfo()));
  QorEvalIntExprI* flat = ev->buildIntSumArray(nullptr, 3, terms({x, ic(5), s}));
  ASSERT_TRUE(flat->isType(QorEvalIntSumArrayI::GetTypeInfo()));
  auto* fa = static_cast<QorEvalIntSumArrayI*>(flat);
  ASSERT_EQ(4, fa->count);
  EXPECT_EQ(x, fa->operands[0]);
  EXPECT_EQ(y, fa->operands[1]);
  EXPECT_EQ(z, fa->operands[2]);
  EXPECT_EQ(8, fa->operands[3]->getMin());
  EXPECT_EQ(ic(0), ev->buildIntSumArray(nullptr, 0, terms({})));
  EXPECT_EQ(ic(9), ev->buildIntSumArray(nullptr, 3, terms({ic(2), ic(3), ic(4)})));
}

TEST_F(EvaluatorObject, RangeConstraints) {
  QorIntVar v(env, 0, 10);
  QorNumVar f(env, 0, 10);
  struct Case {
    double lb, ub;
    int expect;  // 1 true node, 0 false node, 2 a comparison node
  };
  for (Case c : {Case{3, 2, 0}, Case{-Inf, Inf, 1}, Case{-Inf, 1e20, 1}, Case{-Inf, -1e20, 0}, Case{0.5, 0.7, 2},
                 Case{1, Inf, 2}, Case{-Inf, 4, 2}, Case{3, 3, 2}}) {
    QorEvalConstraintI* ct = ev->extractRange(nullptr, c.lb, c.ub, v.getImpl());
    if (c.expect == 1)
      EXPECT_EQ(ev->getTrue(), ct) << c.lb << " " << c.ub;
    else if (c.expect == 0)
      EXPECT_EQ(ev->getFalse(), ct) << c.lb << " " << c.ub;
    else
      EXPECT_TRUE(ct != ev->getTrue() && ct != ev->getFalse()) << c.lb << " " << c.ub;
  }
  EXPECT_EQ(ev->getTrue(), ev->extractRange(nullptr, -Inf, Inf, f.getImpl()));
  EXPECT_EQ(1, ev->extractRange(nullptr, 2.5, 2.5, f.getImpl())->getMax());
  // Equality on a constant integer: decided at once.
  QorIntExpr three(env, 3);
  EXPECT_EQ(ev->getFalse(), ev->extractRange(nullptr, 4, 4, three.getImpl()));
  EXPECT_EQ(ev->getTrue(), ev->extractRange(nullptr, 3, 3, three.getImpl()));
}

TEST_F(EvaluatorObject, CloneRegistriesShadowAndUncover) {
  auto* src = new (env.getImpl()) QorIntRangeI(env.getImpl(), 1, 3);
  auto* c1 = new (env.getImpl()) QorIntRangeI(env.getImpl(), 1, 3);
  auto* c2 = new (env.getImpl()) QorIntRangeI(env.getImpl(), 1, 3);
  EXPECT_EQ(nullptr, ev->hasClone(src));
  ev->registerClone(src, c1, 0);
  ev->registerClone(src, c2, 0);
  EXPECT_EQ(c2, ev->hasClone(src));
  ev->unregisterClone(src);
  EXPECT_EQ(c1, ev->hasClone(src));
  ev->unregisterClone(src);
  EXPECT_EQ(nullptr, ev->hasClone(src));
  for (int k = 0; k < 100; ++k) {
    auto* s = new (env.getImpl()) QorIntRangeI(env.getImpl(), k, k);
    ev->registerClone(s, c1, 0);
    EXPECT_EQ(c1, ev->hasClone(s));
  }
}

TEST_F(EvaluatorObject, CellFreeListsReuseCells) {
  QorEvalExprCell* a = ev->allocateExprCell(nullptr, ic(1));
  ev->freeExprCell(a);
  EXPECT_EQ(a, ev->allocateExprCell(nullptr, ic(2)));
  EXPECT_EQ(ic(2), a->node);
  QorEvalAnyCell* c = ev->allocateAnyCell(nullptr, a);
  ev->freeAnyCell(c);
  EXPECT_EQ(c, ev->allocateAnyCell(nullptr, nullptr));
}

TEST_F(EvaluatorObject, FailOutsideAPropagationRun) {
  try {
    ev->fail();
  } catch (const QorFailureJump& e) {
    EXPECT_STREQ("Unsupported use case.", e.getMessage());
  }
}

TEST_F(EvaluatorObject, ExceptionsPrintTheirObjects) {
  auto* x = new (env.getImpl()) QorIntIndexI(env.getImpl(), "x");
  std::ostringstream a, b, c;
  QorAdvModelEvaluator::UnboundSlicer slicer(x);
  slicer.print(a);
  EXPECT_EQ("Slicing with unbound key: x", a.str());
  EXPECT_STREQ("Slicing with an unbound key.", slicer.getMessage());
  QorAdvModelEvaluator::AggregateSetBody body(x);
  body.print(b);
  EXPECT_EQ("\nFilter on aggregate set body x cannot be interpreted", b.str());
  QorAdvModelEvaluator::ElementNumIndex element(x, x);
  element.print(c);
  EXPECT_EQ("\nx: indexing expression x is not integer", c.str());
  EXPECT_STREQ("Evaluator had expression overflow.", QorAdvModelEvaluator::Overflow().getMessage());
}

// --- the roads over modelling objects ---

TEST_F(EvaluatorObject, EvaluatesIntegerAndFloatExpressions) {
  QorIntVar x(env, 4, 4, "x");
  QorIntVar y(env, 0, 5, "y");
  QorAdvModelEvaluator h(ev);
  EXPECT_EQ(11, h.evaluate(QorIntExprArg(2 * x + 3)));
  EXPECT_DOUBLE_EQ(2.5, h.evaluate(QorNumExprArg(x / 2.0 + 0.5)));
  EXPECT_THROW(h.evaluate(QorIntExprArg(x + y)), QorModelEvaluator::Unbound);
  // Fetching needs an earlier extraction.
  QorIntExprArg fresh = x * 7;
  EXPECT_THROW(h.getValue(fresh), QorAlgorithm::NotExtractedException);
  EXPECT_EQ(28, h.evaluate(fresh));
  EXPECT_EQ(28, h.getValue(fresh));
  QorIntVar z(env, 0, 5, "z");
  EXPECT_THROW(h.getLB(QorNumExprArg(z)), QorAlgorithm::NotExtractedException);
  ev->extract(z.getImpl());
  EXPECT_DOUBLE_EQ(0, h.getLB(QorNumExprArg(z)));
  EXPECT_DOUBLE_EQ(5, h.getUB(QorNumExprArg(z)));
  EXPECT_THROW(h.getValue(QorIntExprArg(z)), QorModelEvaluator::Unbound);
}

TEST_F(EvaluatorObject, VariableValuesAndIntegerness) {
  QorIntVar x(env, 4, 4, "x");
  QorNumVar f(env, 1.5, 1.5, "f");
  QorIntVar free(env, 0, 3, "free");
  EXPECT_THROW(ev->getValue(x.getImpl()), QorAlgorithm::NotExtractedException);
  ev->extract(x.getImpl());
  ev->extract(f.getImpl());
  ev->extract(free.getImpl());
  EXPECT_DOUBLE_EQ(4, ev->getValue(x.getImpl()));
  EXPECT_EQ(4, ev->getIntValue(x.getImpl()));
  EXPECT_DOUBLE_EQ(1.5, ev->getValue(f.getImpl()));
  EXPECT_THROW(ev->getIntValue(f.getImpl()), QorAlgorithm::Exception);
  EXPECT_THROW(ev->getValue(free.getImpl()), QorAlgorithm::Exception);
  EXPECT_THROW(ev->getObjValue(), QorAlgorithm::NoObjectiveException);
  // A plain variable is ground and decision without extraction.
  QorNumVar g(env, 0, 1);
  EXPECT_TRUE(ev->isGround(g.getImpl()));
  EXPECT_FALSE(ev->uses(g.getImpl()->getId()));
}

TEST_F(EvaluatorObject, ModelChangeWithoutHandler) {
  QorIntVar x(env, 2, 2, "x");
  QorAdvModelEvaluator h(ev);
  QorIntExprArg e = x + 1;
  EXPECT_EQ(3, h.evaluate(e));
  ev->applyDefaultChange();  // no loaded model: everything is dropped
  EXPECT_EQ(nullptr, ev->getExpr(e.getImpl()));
  EXPECT_EQ(3, h.evaluate(e));
  ev->modelChanged = 1;
  EXPECT_THROW(h.getValue(e), QorAlgorithm::Exception);
  ev->extractionCounter = 1;
  ev->clear();
  EXPECT_EQ(0, ev->modelChanged);
}

TEST_F(EvaluatorObject, RemovalClearsOnlyForExtractedObjects) {
  QorIntVar x(env, 2, 2, "x");
  QorIntVar other(env, 1, 1, "other");
  QorAdvModelEvaluator h(ev);
  QorIntExprArg e = x + 1;
  h.evaluate(e);
  ev->doRemove(other.getImpl(), nullptr);
  EXPECT_NE(nullptr, ev->getExpr(e.getImpl()));
  ev->doRemove(x.getImpl(), nullptr);
  EXPECT_EQ(nullptr, ev->getExpr(e.getImpl()));
}

}  // namespace

namespace {

class FixedValues : public QorModelEvaluatorSolutionGetterI {
 public:
  explicit FixedValues(QorEnvI* env) : QorModelEvaluatorSolutionGetterI(env) {}
  bool isConvertAllIntVars() const override { return convert; }
  double getNumValue(const QorNumVarI*) const override { return 42.0; }
  bool convert = true;
};

TEST(EvaluatorGetter, ConvertedVariablesReadTheSolution) {
  QorEnv env;
  auto* ev = new (env.getImpl()) QorAdvModelEvaluatorI(env.getImpl());
  FixedValues getter(env.getImpl());
  QorNumVar x(env, 0, 10);
  ev->setSolutionGetter(&getter);
  EXPECT_DOUBLE_EQ(42.0, ev->evaluate(static_cast<QorNumExprI*>(x.getImpl())));
  getter.convert = false;
  EXPECT_THROW(ev->evaluate(static_cast<QorNumExprI*>(x.getImpl())), QorModelEvaluator::Unbound);
  EXPECT_THROW(ev->setSolutionGetter(&getter), QorWrongUsage);
  ev->removeSolutionGetter(&getter);
  delete ev;
  env.end();
}

}  // namespace

namespace {

TEST(EvaluatorSolve, LoadedModelIsPostedAndPropagated) {
  QorEnv env;
  auto* ev = new (env.getImpl()) QorAdvModelEvaluatorI(env.getImpl());
  QorIntVar x(env, 0, 10, "x");
  QorModel ok(env);
  ok.add(QorIntExprArg(x) <= 3.0);
  ev->load(ok.getImpl());
  EXPECT_EQ(1, ev->solve());
  EXPECT_EQ(QorAlgorithm::Feasible, ev->getStatus());
  QorModel clash(env);
  clash.add(QorIntExprArg(x) <= 3.0);
  clash.add(QorIntExprArg(x) >= 5.0);
  ev->load(clash.getImpl());
  EXPECT_EQ(0, ev->solve());
  EXPECT_EQ(QorAlgorithm::Infeasible, ev->getStatus());
  delete ev;
  env.end();
}

}  // namespace

namespace {

TEST(EvaluatorValues, LanguageValuesAndIndexArrays) {
  QorEnv env;
  auto* ev = new (env.getImpl()) QorAdvModelEvaluatorI(env.getImpl());
  QorAdvModelEvaluator h(ev);
  QorIntVar x(env, 4, 4, "x");
  QorNumVar f(env, 0.5, 0.5, "f");
  EXPECT_EQ(5, h.evaluate(QorKalObject(QorIntExprArg(x + 1)), nullptr).getInt());
  EXPECT_DOUBLE_EQ(1.5, h.evaluate(QorKalObject(QorNumExprArg(f + 1.0)), nullptr).getNum());
  EXPECT_EQ(7, h.evaluate(QorKalObject(7L), nullptr).getInt());
  EXPECT_EQ(QorObjectBase::String, h.evaluate(QorKalObject("a"), nullptr).getType());
  QorMapIndexArray in(env.getImpl(), 0);
  in.add(QorKalObject(QorIntExprArg(x * 2)));
  in.add(QorKalObject(2.5));
  QorMapIndexArray out(env.getImpl(), 0);
  for (int k = 0; k < 4; ++k) out.add(QorKalObject(0L));
  h.evaluate(in, out);
  ASSERT_EQ(2, out.getSize());
  EXPECT_EQ(8, out[0].getInt());
  EXPECT_DOUBLE_EQ(2.5, out[1].getNum());
  in.end();
  out.end();
  delete ev;
  env.end();
}

}  // namespace

namespace {

TEST(EvaluatorBound, NonNumericObjects) {
  QorEnv env;
  auto* ev = new (env.getImpl()) QorAdvModelEvaluatorI(env.getImpl());
  auto* i = new (env.getImpl()) QorIntIndexI(env.getImpl(), "i");
  QorGeneratorI* g = i->within(new (env.getImpl()) QorIntRangeI(env.getImpl(), 1, 2));
  QorComprehensionI* c = QorComprehensionI::Make(env.getImpl(), 1, &g);
  EXPECT_FALSE(ev->isBound(c));  // not in use: any failure answers false
  ev->extract(c);
  EXPECT_THROW(ev->isBound(c), QorWrongUsage);
  QorIntVar x(env, 2, 2);
  EXPECT_TRUE(ev->isBound(x.getImpl()));
  QorIntVar y(env, 1, 2);
  EXPECT_FALSE(ev->isBound(y.getImpl()));
  delete ev;
  env.end();
}

}  // namespace
