// The solver's extractor manager, its default plug-in and the plain
// evaluation helper.
#include "engine/api/qordefcpextr.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/api/qordefcpextr_helper.h"
#include "engine/api/qorsolver.h"
#include "language/evaluator/adv_evaluator.h"
#include "modelling/constraints/alldiff.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/count_nodes.h"
#include "modelling/expr/element.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"

namespace {

// A listed plug-in that writes what the manager asks of it, and what helper
// the solver holds at that moment.
class RecordingExtractorI : public QorZTRCPExtractorI {
  QOR_RTTI_DECL(RecordingExtractorI, QorZTRCPExtractorI)
 public:
  RecordingExtractorI(QorCPI* solver, std::string* log, char tag)
      : QorZTRCPExtractorI(solver), _log(log), _tag(tag) {}
  void init() override { record('i'); }
  void clear() override { record('c'); }
  QorZTRCPExtractorI* makeCopy(QorCPI* solver) const override {
    QorCPI* target = solver ? solver : _solver;
    return QacNewIn<RecordingExtractorI>(target->getPersistentAllocator(), target, _log, _tag);
  }
  char getTag() const { return _tag; }

 private:
  void record(char what) {
    QorCPEvalHelperI* h = _solver->getHelper();
    *_log += what;
    *_log += _tag;
    *_log += !h ? '-' : h->getTypeInfo() == QorCPEvalHelperI::GetTypeInfo() ? 'p' : 'o';
    *_log += ' ';
  }
  std::string* _log;
  char _tag;
};

// A helper of another kind, as a language's would be.
class OtherHelperI : public QorCPEvalHelperI {
  QOR_RTTI_DECL(OtherHelperI, QorCPEvalHelperI)
 public:
  explicit OtherHelperI(QorCPI* solver) : QorCPEvalHelperI(solver) {}
};

class OtherPlugInI : public QorPlugIn {
  QOR_RTTI_DECL(OtherPlugInI, QorPlugIn)
 public:
  OtherPlugInI() : QorPlugIn(nullptr) {}
};

QorAlgorithmI* languageEvaluator(QorEnvI* env) { return new (env) QorAdvModelEvaluatorI(env); }

// A solver and the manager it registered.
class ExtractorManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.getImpl()->setModelEvaluatorFactory(languageEvaluator);
    solver = new (env.getImpl()) QorCPI(env.getImpl());
    own = solver->getExtractorManager();
  }
  void TearDown() override {
    delete solver;
    env.end();
  }
  // Managers and add-ons registered under "CPExtract".
  long countPlugIns() const {
    QorPlugInManager::QorCell* cell = env.getImpl()->getPlugInManager()->findCell("CPExtract");
    long n = 0;
    for (QorPlugIn* p = cell ? cell->plugIns : nullptr; p; p = p->getNext()) ++n;
    return n;
  }
  long countAddOns() const {
    QorPlugInManager::QorCell* cell = env.getImpl()->getPlugInManager()->findCell("CPExtract");
    long n = 0;
    for (QorPlugInAddon* a = cell ? cell->addons : nullptr; a; a = a->getNext()) ++n;
    return n;
  }
  QorZTRSolverExtractorManagerI* manager() const { return own; }
  RecordingExtractorI* recorder(char tag) {
    return QacNewIn<RecordingExtractorI>(solver->getPersistentAllocator(), solver, &log, tag);
  }
  std::string tags(const QorZTRSolverExtractorManagerI* m) const {
    std::string s;
    for (QorZTRCPExtractorI* e = m->getFirst(); e; e = e->getNext()) {
      EXPECT_EQ(m->getSolver(), e->getSolver());
      s += static_cast<RecordingExtractorI*>(e)->getTag();
    }
    return s;
  }

  QorEnv env;
  QorCPI* solver = nullptr;
  QorZTRSolverExtractorManagerI* own = nullptr;
  std::string log;
};

TEST_F(ExtractorManagerTest, TheAddOnGivesADefaultPlugInThatInstallsAPlainHelper) {
  ASSERT_NE(nullptr, manager()->getDefaultExtractor());
  EXPECT_EQ(QorZTRDefaultCPExtractorI::GetTypeInfo(), manager()->getDefaultExtractor()->getTypeInfo());
  EXPECT_EQ(solver, manager()->getDefaultExtractor()->getSolver());
  ASSERT_NE(nullptr, solver->getHelper());
  EXPECT_EQ(QorCPEvalHelperI::GetTypeInfo(), solver->getHelper()->getTypeInfo());
  EXPECT_EQ(solver, solver->getHelper()->getSolver());
}

TEST_F(ExtractorManagerTest, EverySolverRegistersItsManagerAndTheEnvironmentOneAddOn) {
  ASSERT_NE(nullptr, manager());
  EXPECT_EQ(1, countPlugIns());
  EXPECT_EQ(1, countAddOns());
  QorCPI* second = new (env.getImpl()) QorCPI(env.getImpl());
  EXPECT_EQ(2, countPlugIns());
  EXPECT_EQ(1, countAddOns());
  // Each solver has its own default plug-in and helper.
  ASSERT_NE(nullptr, second->getHelper());
  EXPECT_NE(solver->getHelper(), second->getHelper());
  EXPECT_EQ(second, second->getExtractorManager()->getDefaultExtractor()->getSolver());
  delete second;
  // Ending a solver takes its manager out; the add-on stays for the next.
  EXPECT_EQ(1, countPlugIns());
  EXPECT_EQ(1, countAddOns());
}

TEST_F(ExtractorManagerTest, ListedPlugInsGoInFrontAndTheDefaultKindTakesItsOwnSlot) {
  manager()->add(recorder('A'));
  manager()->add(recorder('B'));
  EXPECT_EQ("BA", tags(manager()));
  QorZTRCPExtractorI* replacement = QacNewIn<QorZTRDefaultCPExtractorI>(solver->getPersistentAllocator(), solver);
  manager()->add(replacement);
  EXPECT_EQ(replacement, manager()->getDefaultExtractor());
  EXPECT_EQ("BA", tags(manager()));
}

TEST_F(ExtractorManagerTest, TypeLookupMatchesExactKindsOfListedPlugInsOnly) {
  EXPECT_FALSE(manager()->hasOneOfType(QorZTRDefaultCPExtractorI::GetTypeInfo()));
  manager()->add(recorder('A'));
  EXPECT_TRUE(manager()->hasOneOfType(RecordingExtractorI::GetTypeInfo()));
  EXPECT_FALSE(manager()->hasOneOfType(QorZTRCPExtractorI::GetTypeInfo()));
}

TEST_F(ExtractorManagerTest, InitialisationRunsTheDefaultFirstAndClearingRunsItLast) {
  manager()->add(recorder('A'));
  manager()->add(recorder('B'));
  manager()->clear();
  // The listed plug-ins still see the helper: the default plug-in ends it after them.
  EXPECT_EQ("cBp cAp ", log);
  EXPECT_EQ(nullptr, solver->getHelper());
  log.clear();
  manager()->reInit();
  // The default plug-in has put a new plain helper in place before the others run.
  EXPECT_EQ("iBp iAp ", log);
  ASSERT_NE(nullptr, solver->getHelper());
  EXPECT_EQ(QorCPEvalHelperI::GetTypeInfo(), solver->getHelper()->getTypeInfo());
}

TEST_F(ExtractorManagerTest, DefaultPlugInKeepsAPlainHelperAndReplacesAnyOtherKind) {
  QorCPEvalHelperI* plain = solver->getHelper();
  manager()->getDefaultExtractor()->init();
  EXPECT_EQ(plain, solver->getHelper());

  manager()->getDefaultExtractor()->clear();
  auto* other = QacNewIn<OtherHelperI>(solver->getPersistentAllocator(), solver);
  solver->setHelper(other);
  manager()->getDefaultExtractor()->init();
  ASSERT_NE(nullptr, solver->getHelper());
  EXPECT_EQ(QorCPEvalHelperI::GetTypeInfo(), solver->getHelper()->getTypeInfo());
}

TEST_F(ExtractorManagerTest, CopiesKeepTheOrderOfTheSourceListAndLeaveTheDefaultSlot) {
  QorCPI* target = new (env.getImpl()) QorCPI(env.getImpl());
  auto* copies = QacNewIn<QorZTRSolverExtractorManagerI>(target->getPersistentAllocator(), target);
  manager()->add(recorder('A'));
  manager()->add(recorder('B'));
  copies->copyFrom(manager());
  EXPECT_EQ("BA", tags(copies));
  EXPECT_EQ(nullptr, copies->getDefaultExtractor());
  copies->copyFrom(static_cast<const QorZTRCPExtractorI*>(nullptr));
  EXPECT_EQ("BA", tags(copies));
  QacDestroyIn(target->getPersistentAllocator(), copies);
  delete target;
}

TEST_F(ExtractorManagerTest, BasePlugInCopiesForTheSolverGivenOrItsOwn) {
  QorZTRCPExtractorI* base = QacNewIn<QorZTRCPExtractorI>(solver->getPersistentAllocator(), solver);
  QorZTRCPExtractorI* own = base->makeCopy(nullptr);
  EXPECT_EQ(QorZTRCPExtractorI::GetTypeInfo(), own->getTypeInfo());
  EXPECT_EQ(solver, own->getSolver());
  EXPECT_NE(base, own);
}

TEST_F(ExtractorManagerTest, AddOnRefusesAnyPlugInButAnExtractorManager) {
  QorZTRDefaultCPExtractorPlugInAddon addOn(env.getImpl());
  OtherPlugInI other;
  try {
    addOn.init(&other);
    FAIL() << "accepted a foreign plug-in";
  } catch (const QorWrongUsage& x) {
    EXPECT_STREQ("Wrong plugin for the solver default extractor", x.getMessage());
  }
  // A fresh manager gets a default plug-in from it.
  QorZTRSolverExtractorManagerI fresh(solver);
  addOn.init(&fresh);
  ASSERT_NE(nullptr, fresh.getDefaultExtractor());
  EXPECT_EQ(QorZTRDefaultCPExtractorI::GetTypeInfo(), fresh.getDefaultExtractor()->getTypeInfo());
}

// ---------------------------------------------------------------------------
// Plain helper
// ---------------------------------------------------------------------------

class EvalHelperTest : public ExtractorManagerTest {
 protected:
  QorCPEvalHelperI* helper() const { return solver->getHelper(); }
};

TEST_F(EvalHelperTest, KindTestsFollowTheRunTimeTypes) {
  QorIntVarArray vars(env, 3, 0, 5);
  QorIntExprArray exprs(env);
  for (long i = 0; i < 3; ++i) exprs.add(QorIntExprArg(vars.get(i)));
  QorAllDiff allDiff(env, vars);
  QorIntExprArg countDiff = QorCountDifferent(exprs);
  QorIntExprArg count = QorCount(exprs, 2);
  EXPECT_TRUE(helper()->isAllDiffConstraint(allDiff.getImpl()));
  EXPECT_FALSE(helper()->isAllDiffConstraint(countDiff.getImpl()));
  EXPECT_FALSE(helper()->isAllMinDistanceConstraint(allDiff.getImpl()));
  EXPECT_TRUE(helper()->isCountDifferentConstraint(countDiff.getImpl()));
  EXPECT_FALSE(helper()->isCountDifferentConstraint(count.getImpl()));
  EXPECT_FALSE(helper()->isNoOverlapConstraint(allDiff.getImpl()));
  EXPECT_FALSE(helper()->isAllDiffConstraint(nullptr));
}

TEST_F(EvalHelperTest, GroundExpressionsAreValuedAndDecisionOnesRefused) {
  QorIntVar x(env, 0, 10);
  EXPECT_THROW(helper()->getIntValueWithCheck(QorIntExprArg(x) + 1), QorAlgorithm::ExtractFailure);
  EXPECT_THROW(helper()->getIntValueWithCheck(QorIntExprArg()), QorAlgorithm::ExtractFailure);
  EXPECT_THROW(helper()->getFloatValueWithCheck(QorNumExprArg(x) * 2.5), QorAlgorithm::ExtractFailure);
  EXPECT_EQ(12, helper()->getIntValueWithCheck(QorIntExpr(env, 5) + 7));
  EXPECT_DOUBLE_EQ(3.75, helper()->getFloatValueWithCheck(QorNumExpr(env, 1.5) * 2.5));
}

TEST_F(EvalHelperTest, AnElementWithAKnownIndexStandsForThatItem) {
  QorIntVarArray vars(env, 3, 0, 5);
  QorIntExprArray items(env);
  for (long i = 0; i < 3; ++i) items.add(QorIntExprArg(vars.get(i)) + i);
  struct Case {
    long index;
    bool found;
  } cases[] = {{0, true}, {2, true}, {3, false}, {-1, false}};
  for (const Case& c : cases) {
    QorIntExprArg element = items[QorIntExprArg(QorIntExpr(env, c.index))];
    ASSERT_EQ(QorIntExprArrayElementI::GetTypeInfo(), element->getTypeInfo());
    QorNumExprI* item = helper()->getSubstitution(element.getImpl());
    if (c.found)
      EXPECT_EQ(items.get(c.index), item) << c.index;
    else
      EXPECT_EQ(nullptr, item) << c.index;
  }
  // Anything else has no substitution.
  EXPECT_EQ(nullptr, helper()->getSubstitution(items.get(0)));
}

TEST_F(EvalHelperTest, PiecewiseLinearValuesAreNotImplementedByThePlainHelper) {
  QorIntVar x(env, 0, 10);
  try {
    helper()->evalQorAdvExprPiecewiseLinearI(x.getImpl());
    FAIL() << "valued";
  } catch (const QorNotImplemented& e) {
    EXPECT_STREQ("QorCPEvalHelperI::evalQorAdvExprPiecewiseLinearI still not implemented", e.getMessage());
  }
}

}  // namespace
