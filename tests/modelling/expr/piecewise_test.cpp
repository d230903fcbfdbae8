#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/piecewise.h"
#include "modelling/expr/piecewise_aggregate.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

class Piecewise : public ::testing::Test {
 protected:
  Piecewise() : x(env, -1e6, 1e6, QORFLOAT, "x") { alg = new (e()) RecordingAlgorithmI(e()); }
  ~Piecewise() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorNumArray nums(std::initializer_list<double> values) {
    QorNumArray a(env, 0);
    for (double v : values) a.add(v);
    return a;
  }
  double at(QorNumExprArg f, double v) {
    alg->values[x.getImpl()] = v;
    return f.getImpl()->eval(QorAlgorithm(alg));
  }
  static std::string text(const QorExtractableI* o) {
    std::ostringstream s;
    o->display(s);
    return s.str();
  }

  QorEnv env;
  QorNumVar x;
  RecordingAlgorithmI* alg;
};

struct ValueCase {
  const char* title;
  long form;  // 1 slopes, 0 coordinates
  std::vector<double> points, second;
  double first, last;
  std::vector<std::pair<double, double>> values;  // (x, f(x))
};

TEST_F(Piecewise, ValuesOfBothForms) {
  const ValueCase cases[] = {
      {"slopes through an anchor between the points", 1, {0, 10}, {-1, 2, 0}, 5, 0,
       {{0, -10}, {10, 10}, {20, 10}, {-2, -8}, {5, 0}, {7, 4}}},
      {"a jump of 5 at 0, anchor right of it", 1, {0, 0}, {0, 5, 0}, 1, 5, {{0, 5}, {-1, 0}, {3, 5}}},
      {"a jump of 5 at 0, anchor left of it", 1, {0, 0}, {0, 5, 0}, -1, 0, {{0.5, 5}, {0, 5}, {-0.5, 0}}},
      {"no breakpoint: one line", 1, {}, {2}, 1, 3, {{4, 9}, {-1, -1}}},
      {"anchor on a breakpoint", 1, {2}, {1, -1}, 2, 2, {{1, 1}, {2, 2}, {3, 1}}},
      {"coordinates, flat outside", 0, {0, 1, 2}, {0, 1, 4}, 0, 0,
       {{-5, 0}, {0.5, 0.5}, {1.5, 2.5}, {3, 4}, {1, 1}, {2, 4}}},
      {"coordinates, sloped outside", 0, {0, 1}, {1, 3}, -1, 2, {{-2, 3}, {0.5, 2}, {4, 9}}},
  };
  for (const ValueCase& c : cases) {
    QorNumArray p = nums({}), s = nums({});
    for (double v : c.points) p.add(v);
    for (double v : c.second) s.add(v);
    QorNumExprArg f = c.form == 1 ? QorPiecewiseLinear(x, p, s, c.first, c.last)
                                  : QorPiecewiseLinear(x, c.first, p, s, c.last);
    auto* node = static_cast<QorExprPiecewiseLinearI*>(f.getImpl());
    // The same function in slope form, as the MIP library receives it.
    QorNumArray bp, sl;
    double a = 0, fa = 0;
    node->toSlopeForm(e(), bp, sl, a, fa);
    ASSERT_EQ(bp.getSize() + 1, sl.getSize()) << c.title;
    std::vector<double> bv, sv;
    for (long i = 0; i < bp.getSize(); ++i) bv.push_back(bp[i]);
    for (long i = 0; i < sl.getSize(); ++i) sv.push_back(sl[i]);
    for (auto [v, expected] : c.values) {
      EXPECT_DOUBLE_EQ(expected, node->getPiecewiseLinearValue(v)) << c.title << " at " << v;
      EXPECT_DOUBLE_EQ(expected, at(f, v)) << c.title << " eval at " << v;
      EXPECT_DOUBLE_EQ(expected, QorPiecewiseSlopeValue((long)bv.size(), bv.data(), sv.data(), a, fa, v))
          << c.title << " slope form at " << v;
    }
    bp.end();
    sl.end();
    f.getImpl()->end();
    p.end();
    s.end();
  }
}

TEST_F(Piecewise, CoordinatesWithAJumpBecomeASlopeFormJump) {
  QorNumArray p = nums({0, 1, 1, 2}), v = nums({0, 1, 3, 3});
  QorNumExprArg f = QorPiecewiseLinear(x, 0.0, p, v, 0.0);
  QorNumArray bp, sl;
  double a = 0, fa = 0;
  static_cast<QorExprPiecewiseLinearI*>(f.getImpl())->toSlopeForm(e(), bp, sl, a, fa);
  // The repeated point carries the jump height, and the value after it.
  ASSERT_EQ(5, sl.getSize());
  EXPECT_DOUBLE_EQ(2, sl[2]);
  std::vector<double> b{bp[0], bp[1], bp[2], bp[3]}, s{sl[0], sl[1], sl[2], sl[3], sl[4]};
  EXPECT_DOUBLE_EQ(3, QorPiecewiseSlopeValue(4, b.data(), s.data(), a, fa, 1));
  EXPECT_DOUBLE_EQ(0.5, QorPiecewiseSlopeValue(4, b.data(), s.data(), a, fa, 0.5));
  EXPECT_DOUBLE_EQ(3, QorPiecewiseSlopeValue(4, b.data(), s.data(), a, fa, 5));
  bp.end();
  sl.end();
  f.getImpl()->end();
  p.end();
  v.end();
}

TEST_F(Piecewise, DisplayOrderOfTheTwoForms) {
  QorNumArray p = nums({0, 10}), s = nums({-1, 2, 0}), v = nums({1, 2});
  QorNumExprArg slopes = QorPiecewiseLinear(x, p, s, 5, 7);
  QorNumExprArg coords = QorPiecewiseLinear(x, 3, p, v, 4);
  std::string a = text(slopes.getImpl()), b = text(coords.getImpl());
  std::string var = text(x.getImpl());
  EXPECT_EQ(0u, a.find("piecewiselinear(" + var + ", ")) << a;
  EXPECT_NE(std::string::npos, a.find(", 5, 7)")) << a;  // anchor after the arrays
  EXPECT_EQ(0u, b.find("piecewiselinear(" + var + ", 3, ")) << b;  // first slope before them
  EXPECT_NE(std::string::npos, b.find(", 4)")) << b;
  slopes.getImpl()->end();
  coords.getImpl()->end();
  p.end();
  s.end();
  v.end();
}

class ChildCounter : public QorExtractableVisitor {
 public:
  void visitChildren(QorExtractableI*, QorExtractableI* child) override { children.push_back(child); }
  std::vector<QorExtractableI*> children;
};

TEST_F(Piecewise, OwnsItsArraysAndShowsOneChild) {
  QorNumArray p = nums({0, 10}), s = nums({-1, 2, 0});
  QorNumExprArg f = QorPiecewiseLinear(x, p, s, 5, 0);
  auto* node = static_cast<QorExprPiecewiseLinearI*>(f.getImpl());
  EXPECT_NE(p.getImpl(), node->getPoints().getImpl());
  EXPECT_FALSE(node->isInteger());
  ChildCounter visitor;
  node->visitSubExtractables(&visitor);
  ASSERT_EQ(1u, visitor.children.size());
  EXPECT_EQ(x.getImpl(), visitor.children[0]);
  EXPECT_EQ(1, x.getImpl()->getExprUsed() > 0);
  node->end();
  // The caller's arrays are intact after the node went.
  ASSERT_EQ(2, p.getSize());
  EXPECT_EQ(10, p[1]);
  EXPECT_EQ(2, s[1]);
  p.end();
  s.end();
}

TEST_F(Piecewise, CloneKeepsFormArraysAndNumbers) {
  QorNumArray p = nums({0, 1, 2}), v = nums({0, 1, 4});
  QorNumExprArg f = QorPiecewiseLinear(x, 0.5, p, v, -0.5);
  f.getImpl()->setName("f");
  QorEnv target;
  auto* clone = static_cast<QorExprPiecewiseLinearI*>(target.getImpl()->getClone(f.getImpl()));
  EXPECT_EQ(0, clone->getForm());
  EXPECT_EQ(nullptr, clone->getName());
  EXPECT_NE(x.getImpl(), clone->getExpr());
  EXPECT_DOUBLE_EQ(0.5, clone->getFirst());
  EXPECT_DOUBLE_EQ(-0.5, clone->getLast());
  EXPECT_DOUBLE_EQ(2.5, clone->getPiecewiseLinearValue(1.5));
  EXPECT_DOUBLE_EQ(3.5, clone->getPiecewiseLinearValue(3));
  target.end();
  f.getImpl()->end();
  p.end();
  v.end();
}

TEST_F(Piecewise, EmptyHandlesAreRefusedBeforeAnythingIsMade) {
  QorNumArray p = nums({0}), s = nums({1, 2}), none;
  EXPECT_THROW(QorPiecewiseLinear(QorNumExprArg(), p, s, 0, 0), QorEmptyHandleException);
  EXPECT_THROW(QorPiecewiseLinear(x, none, s, 0, 0), QorEmptyHandleException);
  EXPECT_THROW(QorPiecewiseLinear(x, 0.0, p, none, 0.0), QorEmptyHandleException);
  QorNumExprArg zero(new (e()) QorNumLinTermI(e(), 0.0));
  // The comprehension is not looked at before the handles are.
  QorComprehensionI* comprehension = nullptr;
  try {
    QorPiecewiseLinear(x, comprehension, zero, zero, zero, zero, QorNumExprArg());
    FAIL() << "no exception";
  } catch (QorEmptyHandleException& ex) {
    EXPECT_STREQ("Using empty handle in aggregate QorPiecewiseLinear", ex.getMessage());
  }
  EXPECT_THROW(QorPiecewiseLinear(x, QorNumExprArg(), comprehension, zero, zero, zero), QorEmptyHandleException);
  p.end();
  s.end();
}

double root(double v) { return std::sqrt(v); }
int companionCalls = 0;
double companion(double v) {
  ++companionCalls;
  return v * v;
}

TEST_F(Piecewise, MonotonicFunctions) {
  QorNumExprArg up = QorMonotonicIncreasingNumExpr(x, &root, &companion);
  QorNumExprArg down = QorMonotonicDecreasingNumExpr(x, &companion, &root);
  std::string var = text(x.getImpl());
  EXPECT_EQ("QorMonotonicIncreasingNumExpr(" + var + ")", text(up.getImpl()));
  EXPECT_EQ("QorMonotonicDecreasingNumExpr(" + var + ")", text(down.getImpl()));
  companionCalls = 0;
  EXPECT_DOUBLE_EQ(4, at(up, 16));
  EXPECT_EQ(0, companionCalls);
  EXPECT_DOUBLE_EQ(9, at(down, 3));
  EXPECT_FALSE(up.getImpl()->isInteger());
  up.getImpl()->setName("u");
  QorEnv target;
  auto* clone = static_cast<QorMonotonicNumExprI*>(target.getImpl()->getClone(down.getImpl()));
  EXPECT_EQ(&companion, clone->getFunction());
  EXPECT_EQ(&root, clone->getSecondFunction());
  EXPECT_EQ(1, clone->isDecreasing());
  EXPECT_EQ(nullptr, clone->getName());
  EXPECT_NE(x.getImpl(), clone->getExpr());
  target.end();
  up.getImpl()->end();
  down.getImpl()->end();
}

TEST_F(Piecewise, ListedPiecesEvaluateThroughTheirExpressions) {
  QorNumVar b(env, 0, 10, QORFLOAT, "b");
  std::vector<QorNumExprI*> points{b.getImpl()};
  std::vector<QorNumExprI*> slopes{new (e()) QorNumLinTermI(e(), 1.0), new (e()) QorNumLinTermI(e(), -1.0)};
  auto* f = new (e()) QorListSlopesPwlExprI(e(), x.getImpl(), points, slopes, new (e()) QorNumLinTermI(e(), 0.0),
                                            new (e()) QorNumLinTermI(e(), 0.0));
  alg->values[b.getImpl()] = 2;
  EXPECT_DOUBLE_EQ(1, at(QorNumExprArg(f), 1));
  EXPECT_DOUBLE_EQ(1, at(QorNumExprArg(f), 3));
  ChildCounter visitor;
  f->visitSubExtractables(&visitor);
  EXPECT_EQ(6u, visitor.children.size());
  f->end();
}

}  // namespace
