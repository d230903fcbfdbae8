// The MIP add-ons on element, decision, power, division and bound-value
// expressions, driven one instance at a time: the solver's evaluator walks a
// comprehension over i, and each expression is parsed or given a column
// under the binding of i.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "language/evaluator/adv_evaluator.h"
#include "language/instance/lp_extractors.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/builder/conditional.h"
#include "language/tuples/comprehension.h"
#include "mip/extraction/expr_parser.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/range_expr_bounds.h"
#include "modelling/env/env.h"
#include "modelling/expr/dexpr.h"
#include "modelling/expr/element.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/operators.h"

namespace {

QorAlgorithmI* advancedEvaluator(QorEnvI* env) { return new (env) QorAdvModelEvaluatorI(env); }

// An evaluator whose every numeric value is a fixed number: an index that is
// worth 2.7 in the current instance.
class FixedValueEvaluator : public QorAdvModelEvaluatorI {
 public:
  FixedValueEvaluator(QorEnvI* env, double v) : QorAdvModelEvaluatorI(env), value(v) {}
  double evaluate(QorNumExprI*) override { return value; }
  using QorAdvModelEvaluatorI::evaluate;
  double value;
};

class LpElements : public ::testing::Test {
 protected:
  void SetUp() override {
    e()->setModelEvaluatorPop(&advancedEvaluator);
    vorax = QorVorax(env);
    solver = vorax.getImpl();
    setExtractorsOnVorax(solver);
    ev = QorLpEvaluatorOf(solver);
    for (int k = 0; k < 3; ++k) x.push_back(QorNumVar(env, 0.0, 10.0, QORFLOAT));
    i = QorIntIndex(env, "i");
    QorGeneratorI* g = i.getImpl()->within(QorIntRange(e(), 0, 2).getImpl());
    comp = QorComprehensionI::Make(e(), 1, &g);
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  QorExprParser* parser() const { return solver->getCurrentBaseExprParser(); }

  // The parse of f() in each instance of i: constant and linear entries.
  struct Parse {
    bool accepted;
    double constant;
    long linear;
    long quadratic;
  };
  template <class F>
  std::vector<Parse> parseEach(F f) {
    std::vector<Parse> out;
    for (QorAdvModelEvaluator::Iterator it(ev, comp); it.ok(); ++it) {
      QorExprParser* p = parser();
      p->clearResult();
      bool ok = p->extract(f());
      out.push_back({ok, p->constant, p->linCoefs.num, p->quadCoefs.num});
    }
    return out;
  }
  template <class F>
  std::vector<bool> addonEach(F f) {
    std::vector<bool> out;
    for (QorAdvModelEvaluator::Iterator it(ev, comp); it.ok(); ++it) {
      parser()->clearResult();
      out.push_back(f() != 0);
    }
    return out;
  }
  QorAdvancedExprParser* addon() {
    // The add-on the parser dispatches to for an element class.
    return static_cast<QorAdvancedExprParser*>(parser()->getFunction(QorNumArrayElementI::GetTypeIndex()).object);
  }
  QorNumExprArray exprs(std::initializer_list<QorNumExprArg> items) {
    QorNumExprArray a(env, 0);
    for (const QorNumExprArg& x : items) a.add(x);
    return a;
  }

  QorEnv env;
  QorVorax vorax{static_cast<QorVoraxI*>(nullptr)};
  QorVoraxI* solver = nullptr;
  QorAdvModelEvaluatorI* ev = nullptr;
  std::vector<QorNumVar> x;
  QorIntIndex i;
  QorComprehensionI* comp = nullptr;
};

TEST_F(LpElements, DataElementsAddTheValueAtTheIndexPosition) {
  QorNumExprArg nums = QorElement(QorNumArray(env, 3, 1.5, 2.5, 4.0), QorIntExprArg(i));
  QorIntExprArg ints = QorElement(QorIntArray(env, 3, 7L, -3L, 5L), QorIntExprArg(i) + 0);
  std::vector<Parse> n = parseEach([&] { return nums.getImpl(); });
  std::vector<Parse> k = parseEach([&] { return ints.getImpl(); });
  ASSERT_EQ(n.size(), 3u);
  std::vector<double> numValues, intValues;
  for (const Parse& p : n) numValues.push_back(p.constant);
  for (const Parse& p : k) intValues.push_back(p.constant);
  EXPECT_EQ(numValues, (std::vector<double>{1.5, 2.5, 4.0}));
  EXPECT_EQ(intValues, (std::vector<double>{7, -3, 5}));
}

TEST_F(LpElements, AGroundElementIsLeftToTheBaseParser) {
  QorNumArrayElementI* ground = static_cast<QorNumArrayElementI*>(
      QorElement(QorNumArray(env, 3, 1.5, 2.5, 4.0), QorIntExpr(env, 1)).getImpl());
  std::vector<bool> taken = addonEach([&] { return addon()->extractNumArrayElement(ground, nullptr); });
  EXPECT_EQ(taken, (std::vector<bool>{false, false, false}));
  // The base parser evaluates it as a constant.
  for (const Parse& p : parseEach([&] { return ground; })) EXPECT_EQ(p.constant, 2.5);
}

TEST_F(LpElements, AFloatIndexValueIsTruncatedAndAPositionOutsideIsRefused) {
  QorEnvI* env2 = e();
  FixedValueEvaluator* fixed = new (env2) FixedValueEvaluator(env2, 2.7);
  EXPECT_EQ(QorLpElementPosition(fixed, i.getImpl(), 3), 2);
  fixed->value = -0.5;
  EXPECT_EQ(QorLpElementPosition(fixed, i.getImpl(), 3), 0);
  for (double bad : {3.0, -1.0, std::nan("")}) {
    fixed->value = bad;
    EXPECT_THROW(QorLpElementPosition(fixed, i.getImpl(), 3), QorWrongUsage) << bad;
  }
  // A ground index: no position.
  EXPECT_EQ(QorLpElementPosition(fixed, QorIntExpr(env, 1).getImpl(), 3), -1);
  delete fixed;
}

TEST_F(LpElements, ExpressionElementsParseTheChosenExpression) {
  QorNumExprArg chosen = QorElement(exprs({x[0], x[1] + x[2], 2 * x[2] + 1}), QorIntExprArg(i));
  std::vector<Parse> p = parseEach([&] { return chosen.getImpl(); });
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].linear, 1);
  EXPECT_EQ(p[1].linear, 2);
  EXPECT_EQ(p[2].linear, 1);
  EXPECT_EQ(p[2].constant, 1.0);
}

TEST_F(LpElements, ExpressionElementColumnsAreTheVariableOrAnAuxiliaryEquality) {
  QorNumExprArg chosen = QorElement(exprs({x[0], x[1] + x[2], x[2]}), QorIntExprArg(i));
  std::vector<long> cols, rows;
  QorLPExtractorManager* m = solver->getExtractorManager();
  // As in a forall: the same object is another expression in each instance.
  m->recordExprIndexes = 0;
  for (QorAdvModelEvaluator::Iterator it(ev, comp); it.ok(); ++it) {
    m->setMaxId();
    int* cell = solver->getColumnExtractor()->makeIndex(chosen.getImpl());
    ASSERT_NE(cell, nullptr);
    solver->flush(1);
    cols.push_back(solver->getVoraxNcols());
    rows.push_back(solver->getVoraxNrows());
  }
  m->recordExprIndexes = 1;
  // x[0] is its own column; x[1] + x[2] gets the columns of x[1] and x[2] and
  // a new column v tied by the row v == x[1] + x[2]; x[2] is its own again.
  EXPECT_EQ(cols, (std::vector<long>{1, 4, 4}));
  EXPECT_EQ(rows, (std::vector<long>{0, 1, 1}));
}

TEST_F(LpElements, PowersByTheirBoundExponent) {
  QorIntArray exponents(env, 3, 0L, 1L, 2L);
  QorNumExprArg power(new (e()) QorNumPowerI(e(), x[0].getImpl(), QorElement(exponents, QorIntExprArg(i)).getImpl()));
  std::vector<Parse> p = parseEach([&] { return power.getImpl(); });
  ASSERT_EQ(p.size(), 3u);
  EXPECT_TRUE(p[0].accepted);
  EXPECT_EQ(p[0].constant, 1.0);  // x^0
  EXPECT_EQ(p[0].linear, 0);
  EXPECT_EQ(p[1].linear, 1);  // x^1
  EXPECT_EQ(p[2].quadratic, 1);  // x^2: one quadratic entry
  EXPECT_EQ(p[2].linear, 0);

  QorIntArray three(env, 3, 3L, 3L, 3L);
  QorNumExprArg cube(new (e()) QorNumPowerI(e(), x[0].getImpl(), QorElement(three, QorIntExprArg(i)).getImpl()));
  std::vector<bool> taken = addonEach([&] {
    return static_cast<QorAdvancedExprParser*>(parser()->getFunction(QorNumPowerI::GetTypeIndex()).object)
        ->extractNumPower(static_cast<QorNumPowerI*>(cube.getImpl()), nullptr);
  });
  EXPECT_EQ(taken, (std::vector<bool>{false, false, false}));
}

TEST_F(LpElements, DivisionByABoundValueAndByZero) {
  QorNumArray divisors(env, 3, 2.0, 0.0, 4.0);
  QorNumExprArg quotient = QorNumExprArg(x[0]) / QorElement(divisors, QorIntExprArg(i));
  ASSERT_EQ(quotient.getImpl()->getTypeInfo(), QorNumDivI::GetTypeInfo());
  auto* div = static_cast<QorNumDivI*>(quotient.getImpl());
  auto* add = static_cast<QorAdvancedExprParser*>(parser()->getFunction(QorNumDivI::GetTypeIndex()).object);
  for (long check : {0L, 1L, 2L}) {
    solver->setParam(QorVorax::DataCheck, static_cast<int>(check));
    std::vector<double> coefs;
    std::vector<bool> taken;
    long zeros = 0;
    for (QorAdvModelEvaluator::Iterator it(ev, comp); it.ok(); ++it) {
      parser()->clearResult();
      bool ok = false;
      try {
        ok = add->extractNumDiv(div, nullptr) != 0;
      } catch (const QorInvalidExpression& e) {
        // An infinite coefficient has no row: a division by zero of the quotient.
        EXPECT_EQ(e.getType(), QorInvalidDivByZero);
        EXPECT_EQ(e.getExtractable(), div);
        ++zeros;
      }
      taken.push_back(ok);
      coefs.push_back(ok && parser()->linCoefs.num == 1 ? parser()->linCoefs[0] : 0.0);
    }
    EXPECT_EQ(zeros, 1) << check;
    EXPECT_EQ(taken, (std::vector<bool>{true, false, true})) << check;
    EXPECT_EQ(coefs, (std::vector<double>{0.5, 0.0, 0.25})) << check;
  }
}

TEST_F(LpElements, QuotientsAndRemaindersOfIndexesAreNumbers) {
  QorIntExprArg rem = QorIntExprArg(i) % 2;
  QorIntExprArg quo = QorDiv(QorIntExprArg(i) + 1, 2);
  std::vector<double> r, q;
  for (const Parse& p : parseEach([&] { return rem.getImpl(); })) r.push_back(p.constant);
  for (const Parse& p : parseEach([&] { return quo.getImpl(); })) q.push_back(p.constant);
  EXPECT_EQ(r, (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(q, (std::vector<double>{0, 1, 1}));
}

TEST_F(LpElements, DecisionExpressionsParseTheirDefinition) {
  auto* d = new (e()) QorNumDExprI(e(), (2 * x[1] + 3).getImpl(), "d");
  d->incrExprUsed();
  for (const Parse& p : parseEach([&] { return d; })) {
    EXPECT_EQ(p.linear, 1);
    EXPECT_EQ(p.constant, 3.0);
  }
  QorLPExtractorManager* m = solver->getExtractorManager();
  m->setMaxId();
  // As a column: the column of the definition (here a new tied column).
  EXPECT_NE(solver->getColumnExtractor()->makeIndex(d), nullptr);
  auto* y = new (e()) QorIntDExprI(e(), QorIntVar(env, 0, 4).getImpl(), "y");
  y->incrExprUsed();
  m->setMaxId();
  EXPECT_NE(solver->getColumnExtractor()->makeIndex(y), nullptr);
}

TEST_F(LpElements, RangesWithExpressionBoundsTakeTheirBoundsFromTheInstance) {
  QorNumArray lows(env, 3, 1.0, 2.0, 3.0);
  auto* r = new (e()) QorRangeWithExprBoundsI(e(), QorElement(lows, QorIntExprArg(i)).getImpl(), x[0].getImpl(),
                                              (QorIntExprArg(i) + 5).getImpl());
  r->incrExprUsed();
  std::vector<std::pair<double, double>> bounds;
  for (QorAdvModelEvaluator::Iterator it(ev, comp); it.ok(); ++it) {
    ASSERT_TRUE(r->updateBounds(ev));
    bounds.push_back({r->getLB(), r->getUB()});
  }
  EXPECT_EQ(bounds, (std::vector<std::pair<double, double>>{{1, 5}, {2, 6}, {3, 7}}));
}

TEST_F(LpElements, ConstantConstraintsAsNumbersAndPowerColumns) {
  auto* yes = new (e()) QorConstConstraintI(e(), 1);
  auto* no = new (e()) QorConstConstraintI(e(), 0);
  for (const Parse& p : parseEach([&] { return yes; })) EXPECT_EQ(p.constant, 1.0);
  for (const Parse& p : parseEach([&] { return no; })) EXPECT_EQ(p.constant, 0.0);

  // x^0 as a column: a column fixed at 1.
  QorIntArray zeros(env, 3, 0L, 0L, 0L);
  QorNumExprArg power(new (e()) QorNumPowerI(e(), x[0].getImpl(), QorElement(zeros, QorIntExprArg(i)).getImpl()));
  QorLPExtractorManager* m = solver->getExtractorManager();
  m->recordExprIndexes = 0;
  QorAdvModelEvaluator::Iterator it(ev, comp);
  ASSERT_TRUE(it.ok());
  m->setMaxId();
  int* cell = solver->getColumnExtractor()->makeIndex(power.getImpl());
  m->recordExprIndexes = 1;
  ASSERT_NE(cell, nullptr);
  solver->flush(1);
  double lb = -1, ub = -1;
  VRXLgetlb(solver->getVoraxEnv(), solver->getVoraxLP(), &lb, *cell, *cell);
  VRXLgetub(solver->getVoraxEnv(), solver->getVoraxLP(), &ub, *cell, *cell);
  EXPECT_EQ(lb, 1.0);
  EXPECT_EQ(ub, 1.0);
}

TEST_F(LpElements, APartialSliceIsDeclinedByEveryForm) {
  QorDiscreteDataCollectionArray dims(env, 0);
  dims.add(QorIntRange(e(), 0, 2));
  dims.add(QorIntRange(e(), 0, 1));
  QorIntMap grid(env, dims);
  QorNumVarMap vars(env, dims);
  QorIntSubMapExpr row = grid.make(QorMapExtractIndexI::make(QorIntExprArg(i)));
  QorNumExprSubMapExpr varRow = vars.make(QorMapExtractIndexI::make(QorIntExprArg(i)));
  auto* add = static_cast<QorAdvancedExprParser*>(parser()->getFunction(QorIntSubMapRootI::GetTypeIndex()).object);
  EXPECT_EQ(addonEach([&] { return add->extractIntSubMapExpr(row.getImpl(), nullptr); }),
            (std::vector<bool>{false, false, false}));
  EXPECT_EQ(addonEach([&] { return add->extractNumExprSubMapExpr(varRow.getImpl(), nullptr); }),
            (std::vector<bool>{false, false, false}));
}

TEST_F(LpElements, AConditionalIsRemovedThroughTheBranchItsConditionSelectsAtRemoval) {
  QorRange first = QorNumExprArg(i) <= 0.0;
  auto* choice = new (e()) QorConditionalNumExprI(e(), first.getImpl(), x[0].getImpl(), x[1].getImpl());
  choice->incrExprUsed();
  auto* add = static_cast<QorAdvancedExprParser*>(parser()->getFunction(QorConditionalNumExprI::GetTypeIndex()).object);
  QorLPExtractorManager* m = solver->getExtractorManager();
  QorAdvModelEvaluator::Iterator it(ev, comp);
  ASSERT_TRUE(it.ok());
  m->setMaxId();
  parser()->clearResult();
  ASSERT_EQ(add->extractConditionalNumExpr(choice, nullptr), 1);
  ASSERT_EQ(parser()->linCoefs.num, 1);
  ASSERT_NE(m->getExprCell(x[0].getImpl()->getId()), nullptr);
  ++it;  // i = 1: the condition now selects x[1]
  ASSERT_TRUE(it.ok());
  EXPECT_EQ(add->removeConditionalNumExpr(choice, nullptr), 1);
  // x[0], taken when the branch was parsed, keeps its column.
  EXPECT_NE(m->getExprCell(x[0].getImpl()->getId()), nullptr);
}

}  // namespace
