// Eval nodes of piecewise-linear expressions: fixed functions, pieces
// generated over a comprehension, their values and ranges.
#include <cmath>
#include <vector>

#include "extract_fixture.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/piecewise_nodes.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/piecewise.h"
#include "modelling/expr/piecewise_aggregate.h"

namespace {

class PiecewiseEval : public ExtractTest {
 protected:
  QorNumArray nums(std::initializer_list<double> values) {
    QorNumArray a(env, 0);
    for (double v : values) a.add(v);
    return a;
  }
  QorNumExprArg cst(double v) { return QorNumExprArg(new (e()) QorNumLinTermI(e(), v)); }
  QorNumVar var(double lb, double ub) { return QorNumVar(env, lb, ub, QORFLOAT); }
  static void range(QorEvalNumExprI* n, double& lo, double& hi) { n->getRange(lo, hi); }
  // A map over 1..values.size() holding the values.
  QorNumMap map(const std::vector<double>& values) {
    QorIntRange r(e(), 1, static_cast<long>(values.size()));
    QorNumMap m(env, r);
    for (size_t k = 0; k < values.size(); ++k) m.at(static_cast<long>(k + 1)) = values[k];
    return m;
  }
  QorNumExprArg item(QorNumMap& m, const QorIntIndex& i) {
    return QorNumExprArg(m.make(QorMapExtractIndexI::make(QorIntExprArg(i))).getImpl());
  }
  QorComprehensionI* over(const QorIntIndex& i, long lb, long ub) {
    QorGeneratorI* g = i.getImpl()->within(QorIntRange(e(), lb, ub).getImpl());
    return QorComprehensionI::Make(e(), 1, &g);
  }
};

TEST_F(PiecewiseEval, AFixedFunctionRangesOverItsArgument) {
  struct Case {
    const char* title;
    std::vector<double> points, slopes;
    double a, fa, lb, ub;
    double expectedLo, expectedHi;
    std::vector<std::pair<double, double>> values;
  };
  const Case cases[] = {
      {"a peak at 2", {2}, {1, -1}, 0, 0, 0, 3, 0, 2, {{1, 1}, {2, 2}, {3, 1}}},
      {"bound argument", {2}, {1, -1}, 0, 0, 3, 3, 1, 1, {}},
      {"an upward jump", {1, 1}, {0, 5, 0}, 0, 0, 0, 2, 0, 5, {{0.5, 0}, {1, 5}, {2, 5}}},
      {"a downward jump keeps the value just before it", {1, 1}, {0, -5, 0}, 0, 0, 0, 2, -5, 0, {{1, -5}}},
      {"one line", {}, {2}, 1, 3, -1, 4, -1, 9, {{0, 1}, {2, 5}}},
      {"unbounded on a rising side", {0}, {1, 2}, 0, 0, 0, INFINITY, 0, INFINITY, {}},
      {"flat outside, unbounded argument", {0, 1}, {0, 1, 0}, 0, 0, -INFINITY, INFINITY, 0, 1, {}},
  };
  for (const Case& c : cases) {
    QorNumVar x = var(c.lb, c.ub);
    QorNumArray p = nums({}), s = nums({});
    for (double v : c.points) p.add(v);
    for (double v : c.slopes) s.add(v);
    QorNumExprArg f = QorPiecewiseLinear(x, p, s, c.a, c.fa);
    QorEvalExprI* n = node(f);
    ASSERT_TRUE(is<QorEvalPwlExprI>(n)) << c.title;
    auto* pwl = static_cast<QorEvalPwlExprI*>(n);
    double lo, hi;
    range(pwl, lo, hi);
    EXPECT_DOUBLE_EQ(c.expectedLo, lo) << c.title;
    EXPECT_DOUBLE_EQ(c.expectedHi, hi) << c.title;
    for (auto [v, y] : c.values) EXPECT_DOUBLE_EQ(y, pwl->computeY(v)) << c.title << " at " << v;
    // Asking the function for a range narrows nothing.
    pwl->setRange(lo, lo);
    EXPECT_DOUBLE_EQ(c.lb, static_cast<QorEvalNumExprI*>(node(x))->getLB()) << c.title;
  }
}

TEST_F(PiecewiseEval, CoordinatesBecomeSlopesWithJumps) {
  QorNumVar x = var(0, 2);
  QorNumExprArg f = QorPiecewiseLinear(x, 0.0, nums({0, 1, 1}), nums({0, 2, 5}), 1.0);
  auto* pwl = static_cast<QorEvalPwlExprI*>(node(f));
  EXPECT_NEAR(2, pwl->computeY(1 - 1e-9), 1e-6);
  EXPECT_DOUBLE_EQ(5, pwl->computeY(1));
  EXPECT_DOUBLE_EQ(6, pwl->computeY(2));
  EXPECT_EQ(4, pwl->nbSlopes);
}

TEST_F(PiecewiseEval, SlopesThatDoNotFitTheBreakpointsAreRefused) {
  QorNumVar x = var(0, 2);
  QorNumExprArg f = QorPiecewiseLinear(x, nums({1, 2}), nums({1, 2}), 0, 0);
  try {
    ev->extract(f.getImpl());
    ADD_FAILURE() << "extracted";
  } catch (QorWrongUsage& w) {
    EXPECT_STREQ("QorEvalPwlExprI::QorEvalPwlExprI", w.getMessage());
  } catch (QorException&) {
    // The evaluator may wrap the failure of an extractor.
  }
}

TEST_F(PiecewiseEval, GeneratedSlopesAreCollectedOverTheComprehension) {
  QorNumMap s = map({1, -1, 2}), b = map({2, 4, 6});
  QorIntIndex i(env, "i");
  QorNumVar x = var(0, 5);
  // Slopes 1, -1 up to 2 and 4; last 3; through (0, 0). The third piece is filtered away by the range 1..2.
  QorNumExprArg f = QorPiecewiseLinear(x, over(i, 1, 2), item(b, i), item(s, i), cst(3), cst(0), cst(0));
  QorEvalExprI* n = node(f);
  ASSERT_TRUE(is<QorEvalAggregatePwlI>(n));
  auto* agg = static_cast<QorEvalAggregatePwlI*>(n);
  ASSERT_EQ(2, agg->getNbPointsX());
  EXPECT_EQ(3, agg->getNbSlopes());
  EXPECT_DOUBLE_EQ(2, agg->getPointsX()[0]);
  EXPECT_DOUBLE_EQ(4, agg->getPointsX()[1]);
  EXPECT_DOUBLE_EQ(-1, agg->getSlopes()[1]);
  EXPECT_DOUBLE_EQ(3, agg->getSlopes()[2]);
  double lo, hi;
  range(agg, lo, hi);
  EXPECT_DOUBLE_EQ(0, lo);  // f(0) = 0, f(2) = 2, f(4) = 0, f(5) = 3
  EXPECT_DOUBLE_EQ(3, hi);
  std::vector<double> p, sl;
  double a = 0, fa = 0;
  QorEvalCollectPwl(ev, f.getImpl(), p, sl, a, fa);
  EXPECT_EQ((std::vector<double>{2, 4}), p);
  EXPECT_EQ((std::vector<double>{1, -1, 3}), sl);
}

TEST_F(PiecewiseEval, AnEmptyComprehensionLeavesTheLastSlopeThroughTheAnchor) {
  QorNumMap s = map({1}), b = map({2});
  QorIntIndex i(env, "i");
  QorNumVar x = var(0, 4);
  QorNumExprArg f = QorPiecewiseLinear(x, over(i, 1, 0), item(b, i), item(s, i), cst(2), cst(1), cst(3));
  auto* agg = static_cast<QorEvalAggregatePwlI*>(node(f));
  EXPECT_EQ(0, agg->getNbPointsX());
  EXPECT_DOUBLE_EQ(7, agg->getPWL()->computeY(3));
  EXPECT_FALSE(agg->isBound());
  double lo, hi;
  range(agg, lo, hi);
  EXPECT_DOUBLE_EQ(1, lo);
  EXPECT_DOUBLE_EQ(9, hi);
}

TEST_F(PiecewiseEval, GeneratedPointsBecomeSlopes) {
  QorNumMap px = map({0, 1, 3}), py = map({0, 2, 2});
  QorIntIndex i(env, "i");
  QorNumVar x = var(-1, 4);
  QorNumExprArg f = QorPiecewiseLinear(x, cst(0), over(i, 1, 3), item(px, i), item(py, i), cst(1));
  auto* agg = static_cast<QorEvalAggregatePwlI*>(node(f));
  ASSERT_EQ(3, agg->getNbPointsX());
  EXPECT_EQ((std::vector<double>{0, 2, 0, 1}),
            (std::vector<double>{agg->getSlopes()[0], agg->getSlopes()[1], agg->getSlopes()[2], agg->getSlopes()[3]}));
  QorEvalPwlExprI* pwl = agg->getPWL();
  EXPECT_DOUBLE_EQ(0, pwl->computeY(-1));
  EXPECT_DOUBLE_EQ(1, pwl->computeY(0.5));
  EXPECT_DOUBLE_EQ(2, pwl->computeY(2));
  EXPECT_DOUBLE_EQ(3, pwl->computeY(4));
}

TEST_F(PiecewiseEval, ListedPiecesAreReadThroughTheEvaluator) {
  QorNumVar x = var(0, 10);
  std::vector<QorNumExprI*> points{cst(2).getImpl(), cst(5).getImpl()};
  std::vector<QorNumExprI*> slopes{cst(1).getImpl(), cst(0).getImpl(), cst(-1).getImpl()};
  auto* f = new (e()) QorListSlopesPwlExprI(e(), x.getImpl(), points, slopes, cst(0).getImpl(), cst(0).getImpl());
  QorEvalExprI* n = node(QorNumExprArg(f));
  ASSERT_TRUE(is<QorEvalAggregatePwlI>(n));
  double lo, hi;
  range(static_cast<QorEvalNumExprI*>(n), lo, hi);
  EXPECT_DOUBLE_EQ(-3, lo);  // f(10) = 2 - 5
  EXPECT_DOUBLE_EQ(2, hi);
}

}  // namespace

#include <sstream>

#include "language/evaluator/piecewise_print.h"
#include "language/printer/printer.h"

namespace {

TEST_F(PiecewiseEval, PrintedInTheLanguageSyntax) {
  QorKalInstallPiecewisePrintForms();
  QorNumVar x = var(0, 10);
  x.getImpl()->setName("x");
  QorNumExprArg fixed = QorPiecewiseLinear(x, nums({2, 5}), nums({1, 0.5, -1}), 1, 3);
  QorNumMap s = map({1, -1}), b = map({2, 4});
  QorIntIndex i(env, "i");
  QorNumExprArg generated = QorPiecewiseLinear(x, over(i, 1, 2), item(b, i), item(s, i), cst(3), cst(0), cst(0));
  auto* printer = new (e()) QorKalPrinterI(e());
  std::ostringstream name, a, g;
  printer->print(name, x.getImpl());
  printer->print(a, fixed.getImpl());
  printer->print(g, generated.getImpl());
  // Numbers are written as the printer writes them under an operator.
  EXPECT_EQ("piecewise { 1 -> 2; 0.5 -> 5; (-1) }(1,3) " + name.str(), a.str());
  EXPECT_EQ(0u, g.str().find("piecewise (")) << g.str();
  EXPECT_NE(std::string::npos, g.str().find(") " + name.str())) << g.str();
  delete printer;
}

}  // namespace

#include "tests/modelling/objects/recording_algorithm.h"

namespace {

TEST_F(PiecewiseEval, GeneratedPiecesHaveAValueUnderAnyAlgorithm) {
  QorNumMap s = map({1, -1}), b = map({2, 4});
  QorIntIndex i(env, "i");
  QorNumVar x = var(0, 10);
  QorNumExprArg f = QorPiecewiseLinear(x, over(i, 1, 2), item(b, i), item(s, i), cst(3), cst(0), cst(0));
  auto* alg = new (e()) RecordingAlgorithmI(e());
  struct Case {
    double x, y;
  } cases[] = {{1, 1}, {2, 2}, {3, 1}, {4, 0}, {6, 6}};
  for (const Case& c : cases) {
    alg->values[x.getImpl()] = c.x;
    EXPECT_DOUBLE_EQ(c.y, f.getImpl()->eval(QorAlgorithm(alg))) << c.x;
  }
  // A piece that no instantiation fixes: the value is not implemented.
  QorNumVar v = var(0, 1);
  QorNumExprArg g = QorPiecewiseLinear(x, over(i, 1, 2), QorNumExprArg(v.getImpl()), item(s, i), cst(3), cst(0),
                                       cst(0));
  try {
    g.getImpl()->eval(QorAlgorithm(alg));
    ADD_FAILURE() << "a value";
  } catch (QorNotImplemented& n) {
    EXPECT_STREQ("QorAggregateSlopesPwlExprI::eval not implemented", n.getMessage());
  }
}

}  // namespace
