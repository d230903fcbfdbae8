// Piecewise-linear expressions through the loader and the object factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "factory_fixture.h"
#include "language/types/refcount.h"
#include "loader_fixture.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/piecewise.h"
#include "modelling/expr/piecewise_aggregate.h"
#include "modelling/objects/objective.h"

using loadertest::LoadedModel;

namespace {

template <class T>
T* findIn(QorExtractableI* root) {
  struct Finder : QorExtractableVisitor {
    T* found = nullptr;
    void visitChildren(QorExtractableI*, QorExtractableI* child) override {
      if (!found && child) walk(child);
    }
    void visitChildren(QorExtractableI* parent, QorExtractableArray children) override {
      QorExtractableVisitor::visitChildren(parent, children);
    }
    void walk(QorExtractableI* x) {
      if (x->isType(T::GetTypeInfo())) {
        found = static_cast<T*>(x);
        return;
      }
      x->visitSubExtractables(this);
    }
  } finder;
  if (root) finder.walk(root);
  return finder.found;
}

bool load(LoadedModel& m) {
  QorKalRefCountManager::Init(m.env());
  return m.load();
}

std::vector<double> values(const QorNumArray& a) {
  std::vector<double> v;
  for (long i = 0; i < a.getSize(); ++i) v.push_back(a[i]);
  return v;
}

using PiecewiseFactory = factorytest::FactoryTest;

TEST_F(PiecewiseFactory, ConstantPiecesMakeOneFixedFunction) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  auto num = [&](double v) -> QorNumExprI* { return new (e()) QorNumLinTermI(e(), v); };
  QorNumExprI* made = f().piecewise(x.getImpl(), {num(2), num(5)}, {num(1), num(0.5), num(2)}, nullptr, num(3));
  auto* p = dynamic_cast<QorExprPiecewiseLinearI*>(made);
  ASSERT_NE(nullptr, p);
  EXPECT_TRUE(p->isSlopeForm());
  EXPECT_EQ((std::vector<double>{2, 5}), values(p->getPoints()));
  EXPECT_EQ((std::vector<double>{1, 0.5, 2}), values(p->getSlopesOrValues()));
  EXPECT_DOUBLE_EQ(0, p->getFirst());  // a missing x0 is 0
  EXPECT_DOUBLE_EQ(3, p->getLast());
  EXPECT_EQ(x.getImpl(), p->getExpr());
}

TEST_F(PiecewiseFactory, PiecesOverVariablesStayExpressions) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x"), b(env, 0, 10, QORFLOAT, "b");
  auto num = [&](double v) -> QorNumExprI* { return new (e()) QorNumLinTermI(e(), v); };
  QorNumExprI* made = f().piecewise(x.getImpl(), {b.getImpl()}, {num(1), num(2)}, nullptr, nullptr);
  auto* l = dynamic_cast<QorListSlopesPwlExprI*>(made);
  ASSERT_NE(nullptr, l);
  EXPECT_EQ(1, l->getPointCount());
  EXPECT_EQ(b.getImpl(), l->getPoint(0));
}

TEST_F(PiecewiseFactory, ArraysThatDoNotFitAndAMissingArgumentAreRefused) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  auto num = [&](double v) -> QorNumExprI* { return new (e()) QorNumLinTermI(e(), v); };
  struct Case {
    QorNumExprI* x;
    std::vector<QorNumExprI*> points, slopes;
    const char* message;
  } cases[] = {
      {x.getImpl(), {num(1), num(2), num(3)}, {num(1), num(2), num(3)},
       "QorPiecewiseLinear incompatible point and slope arrays"},
      {x.getImpl(), {}, {}, "QorPiecewiseLinear incompatible point and slope arrays"},
      {nullptr, {num(1)}, {num(1), num(2)}, "QorPiecewiseLinear using an empty expression handle."},
  };
  for (const Case& c : cases) {
    try {
      f().piecewise(c.x, c.points, c.slopes, nullptr, nullptr);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (QorWrongUsage& w) {
      EXPECT_STREQ(c.message, w.getMessage());
    }
  }
}

TEST(PiecewiseLoader, ListedPiecesGiveBreakpointsSlopesAndTheDefaultPoint) {
  LoadedModel m(
      "dvar float x in 0..20;\n"
      "minimize piecewise{ 0 -> 10; 1 } x;\n"
      "subject to { }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  auto* p = findIn<QorExprPiecewiseLinearI>(m.loader().getObjective());
  ASSERT_NE(nullptr, p) << m.handler().all();
  EXPECT_EQ((std::vector<double>{10}), values(p->getPoints()));
  EXPECT_EQ((std::vector<double>{0, 1}), values(p->getSlopesOrValues()));
  EXPECT_DOUBLE_EQ(0, p->getFirst());
  EXPECT_DOUBLE_EQ(0, p->getLast());
  EXPECT_DOUBLE_EQ(5, p->getPiecewiseLinearValue(15));
}

TEST(PiecewiseLoader, TheOffsetIsThePointTheFunctionPassesThrough) {
  LoadedModel m(
      "float s = 3;\n"
      "dvar float x in 0..20;\n"
      "maximize piecewise{ 1 -> 2; s -> 4; 5 }(2, 7) x;\n"
      "subject to { }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  auto* p = findIn<QorExprPiecewiseLinearI>(m.loader().getObjective());
  ASSERT_NE(nullptr, p) << m.handler().all();
  EXPECT_EQ((std::vector<double>{2, 4}), values(p->getPoints()));
  EXPECT_EQ((std::vector<double>{1, 3, 5}), values(p->getSlopesOrValues()));
  EXPECT_DOUBLE_EQ(2, p->getFirst());
  EXPECT_DOUBLE_EQ(7, p->getLast());
}

TEST(PiecewiseLoader, GeneratedPiecesBecomeAnAggregateOverTheirQualifiers) {
  LoadedModel m(
      "float s[1..3] = [1, 2, 3];\n"
      "float b[1..3] = [1, 2, 3];\n"
      "dvar float x in 0..20;\n"
      "minimize piecewise(i in 1..3){ s[i] -> b[i]; 4 } x;\n"
      "subject to { }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  auto* a = findIn<QorAggregateSlopesPwlExprI>(m.loader().getObjective());
  ASSERT_NE(nullptr, a) << m.handler().all();
  EXPECT_EQ(1, a->getComprehension()->getCount());
  EXPECT_TRUE(a->getX()->isType(QorNumVarI::GetTypeInfo()));
  // No offset: the anchor is (0, 0).
  EXPECT_TRUE(QorNumExprArg(a->getAnchorX()).isConstant());
  EXPECT_DOUBLE_EQ(0, QorNumExprArg(a->getAnchorValue()).getNumConstant());
}

TEST(PiecewiseLoader, TheIndexIsNotVisibleAfterThePiece) {
  LoadedModel m(
      "float s[1..3] = [1, 2, 3];\n"
      "dvar float x in 0..20;\n"
      "minimize piecewise(i in 1..3){ s[i] -> i; i } x;\n"
      "subject to { }\n");
  EXPECT_FALSE(load(m) && m.handler().count("error") == 0) << m.handler().all();
}

// Pieces and offsets are numbers known before the solve: anything else is the
// type error (the end-to-end cases show its place), not a failed assertion or a solve-time error.
TEST(PiecewiseLoader, PiecesThatAreNoFloatsAreTypeErrors) {
  struct Case {
    const char* objective;
    const char* message;
  };
  const Case cases[] = {
      {"piecewise{ \"a\" -> 2; 0 } x", "Cannot use type string for float."},
      {"piecewise{ 1 -> y + 1; 0 } x", "Cannot use type dexpr float for float."},
      {"piecewise{ 1 -> 2; 0 }(y, 0) x", "Cannot use type dvar float for float."},
      {"piecewise{ 1 -> 2; y } x", "Cannot use type dvar float for float."},
      {"piecewise(i in 1..2){ \"a\" -> i; 0 } x", "Cannot use type string for float."},
      {"piecewise(i in 1..2){ i -> y; 0 } x", "Decision variable (or expression) \"y\" not allowed."},
  };
  for (const Case& c : cases) {
    LoadedModel m(std::string("dvar float x in 0..5;\ndvar float y in 0..5;\nminimize ") + c.objective +
                  ";\nsubject to { }\n");
    load(m);
    EXPECT_NE(std::string::npos, m.handler().all().find(c.message)) << c.objective << "\n" << m.handler().all();
    EXPECT_EQ(std::string::npos, m.handler().all().find("ASSERTION")) << c.objective;
  }
}

TEST(PiecewiseLoader, FunctionsWithoutArgumentAreNotAvailable) {
  LoadedModel m(
      "pwlFunction f = piecewise{ 1 -> 2; 0 };\n"
      "dvar float x in 0..20;\n"
      "subject to { }\n");
  ASSERT_TRUE(load(m)) << m.handler().all();
  EXPECT_ANY_THROW(m.value("f"));
  EXPECT_NE(std::string::npos, m.handler().all().find("not available in this build piecewise functions"))
      << m.handler().all();
}

}  // namespace
