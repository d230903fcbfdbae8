// Saved solutions: elements by object, lookup past 13 elements, copies,
// display, the saved variables' domains and the dispatch of store, restore
// and feasibility through an algorithm's solution manager.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "modelling/env/env.h"
#include "modelling/env/solution.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/solution.h"
#include "tests/modelling/objects/recording_algorithm.h"

namespace {

class SolutionTest : public ::testing::Test {
 protected:
  SolutionTest() : solution(env, "s") {
    x = QorIntVar(env, 0, 10, "x");
    y = QorIntVar(env, 0, 10, "y");
  }
  ~SolutionTest() override {
    solution.end();
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  QorSolutionI* s() const { return solution.getImpl(); }
  template <class T>
  static std::string text(const T& o) {
    std::ostringstream os;
    os << o;
    return os.str();
  }

  QorEnv env;
  QorSolution solution;
  QorIntVar x, y;
};

TEST_F(SolutionTest, ValuesAreWrittenReadAndMissingObjectsRaise) {
  EXPECT_THROW(solution.getValue(x), QorSolution::NotPresentException);
  solution.setValue(x, 3);  // adds x
  EXPECT_EQ(s()->getCount(), 1);
  EXPECT_EQ(solution.getValue(x), 3);
  solution.setValue(x, 5);  // overwrites
  EXPECT_EQ(solution.getValue(x), 5);
  EXPECT_EQ(s()->getCount(), 1);
  solution.setDomain(y, 2, 4);
  EXPECT_EQ(solution.getMin(y), 2);
  EXPECT_EQ(solution.getMax(y), 4);
  // An unbound element has no single value.
  try {
    solution.getValue(y);
    FAIL() << "an unbound element answered a value";
  } catch (const QorSolution::Exception& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorSolution::getValue - saved domain not bound");
  }
  solution.remove(y.getImpl());
  EXPECT_THROW(solution.getMin(y), QorSolution::NotPresentException);
  EXPECT_THROW(solution.remove(y.getImpl()), QorSolution::NotPresentException);
}

TEST_F(SolutionTest, DuplicatesAreRefusedBelowAndAboveTheLookupThreshold) {
  solution.add(x);
  EXPECT_THROW(solution.add(x), QorSolution::AlreadyPresentException);
  EXPECT_EQ(s()->getCount(), 1);
  EXPECT_FALSE(s()->hasLookupTable());
  std::vector<QorIntVar> vars;
  for (int i = 0; i < 16; ++i) vars.emplace_back(env, 0, 1);
  for (int i = 0; i < 13; ++i) solution.add(vars[i]);  // the 14th element
  EXPECT_TRUE(s()->hasLookupTable());
  EXPECT_EQ(s()->getLookupBucketCount(), 16);
  EXPECT_THROW(solution.add(vars[3]), QorSolution::AlreadyPresentException);
  EXPECT_EQ(s()->getCount(), 14);
  for (int i = 13; i < 16; ++i) solution.add(vars[i]);  // 17 elements
  EXPECT_EQ(s()->getLookupBucketCount(), 32);
  for (int i = 0; i < 10; ++i) solution.remove(vars[i].getImpl());
  EXPECT_EQ(s()->getLookupBucketCount(), 32);  // never shrinks
  EXPECT_NE(s()->getElementList(vars[12].getImpl()), nullptr);
  EXPECT_EQ(s()->getElementList(vars[2].getImpl()), nullptr);
}

TEST_F(SolutionTest, IntegerDomainsKeepHolesOnly) {
  QorSavedNumVarI* saved = s()->getAndAddIntVar(x.getImpl());
  const long holes[] = {7, 1, 3, 2, 3};
  saved->setDomain(holes, 5);
  EXPECT_TRUE(saved->hasDomain());
  EXPECT_EQ(saved->getMin(), 1);
  EXPECT_EQ(saved->getMax(), 7);
  EXPECT_EQ(saved->getNumberOfDomainElements(), 4);
  EXPECT_TRUE(saved->isInDomain(3));
  EXPECT_FALSE(saved->isInDomain(5));
  EXPECT_EQ(text(solution), "s[ x[1 2 3 7] ]");
  // Lowering the maximum below the hole leaves a plain interval.
  saved->setMax(4);
  EXPECT_FALSE(saved->hasDomain());
  EXPECT_EQ(saved->getNumberOfDomainElements(), 3);
  EXPECT_EQ(text(solution), "s[ x[1..3] ]");
  const long contiguous[] = {4, 5, 6};
  saved->setDomain(contiguous, 3);
  EXPECT_FALSE(saved->hasDomain());
  EXPECT_EQ(saved->getMin(), 4);
  const long single[] = {9};
  saved->setDomain(single, 1);
  EXPECT_TRUE(saved->isIntBound());
  EXPECT_EQ(saved->getIntValue(), 9);
}

TEST_F(SolutionTest, FloatVariablesRefuseIntegerSetsAndKeepBounds) {
  QorNumVar f(env, 0.0, 1.0, QORFLOAT, "f");
  QorSavedNumVarI* saved = s()->getAndAddNumVar(f.getImpl());
  const long values[] = {1, 3};
  try {
    saved->setDomain(values, 2);
    FAIL() << "a float variable took an integer set";
  } catch (const QorSolution::Exception& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorSolution::setDomain(QorIntSet) not supported for floating point variables");
  }
  EXPECT_FALSE(saved->hasDomain());
  solution.setValue(f, 2.5);
  EXPECT_EQ(solution.getValue(f), 2.5);
  saved->setDomain(0.5, 0.5 + 1e-12);
  EXPECT_TRUE(saved->isBound(1e-10));
  saved->setDomain(0.5, 0.75);
  EXPECT_FALSE(saved->isBound(1e-10));
  EXPECT_THROW(saved->getValue(1e-10), QorSolution::Exception);
}

TEST_F(SolutionTest, CopyIsDeepAndKeepsOwnElementsFirst) {
  QorIntVar z(env, 0, 10, "z");
  QorSolution other(env, "o");
  other.setValue(y, 2);
  other.setValue(x, 4);
  other.setNonRestorable(y.getImpl());
  solution.setValue(x, 1);
  solution.setValue(z, 9);
  s()->copy(other.getImpl());
  // Own elements keep their places with the source's values; new ones follow.
  EXPECT_EQ(text(solution), "s[ x[4] z[9] y[2] ]");
  EXPECT_FALSE(solution.isRestorable(y.getImpl()));
  other.setValue(y, 8);
  EXPECT_EQ(solution.getValue(y), 2);
  QorSolutionI* clone = other.getImpl()->makeClone(e()->getGeneralAllocator());
  EXPECT_TRUE(clone->isEquivalent(other.getImpl()));
  clone->getSafeNumVar(x.getImpl())->setValue(5L);
  EXPECT_FALSE(clone->isEquivalent(other.getImpl()));
  delete clone;
  other.end();
}

TEST_F(SolutionTest, ObjectivesCompareByTheirSenseAndPrint) {
  auto* minimise = new (e()) QorObjectiveI(e(), 0.0, QorObjectiveI::Minimize, "obj");
  QorSolution a(env), b(env, "b");
  EXPECT_EQ(text(a), "QorSolution[ ]");
  a.add(QorObjective(minimise));
  b.add(QorObjective(minimise));
  a.setValue(x, 3);
  a.setValue(QorObjective(minimise), 2.5);
  b.setValue(QorObjective(minimise), 3.0);
  EXPECT_TRUE(a.getImpl()->isBetterThan(b.getImpl()));
  EXPECT_FALSE(b.getImpl()->isBetterThan(a.getImpl()));
  EXPECT_TRUE(b.getImpl()->isWorseThan(a.getImpl()));
  EXPECT_EQ(text(a), "QorSolution[ obj{Min} [2.5] x[3] ] (Obj = 2.5)");
  EXPECT_EQ(text(b), "b[ obj{Min} [3] ] (Obj = 3)");
  // Objectives are never restored.
  a.setNonRestorable(x.getImpl());
  EXPECT_FALSE(a.isRestorable(minimise));
  b.remove(minimise);
  EXPECT_FALSE(a.getImpl()->isBetterThan(b.getImpl()));
  EXPECT_EQ(text(b), "b[ ]");
  auto* maximise = new (e()) QorObjectiveI(e(), 0.0, QorObjectiveI::Maximize, "gain");
  QorSolution c(env), d(env);
  c.setValue(QorObjective(maximise), 7);
  d.setValue(QorObjective(maximise), 4);
  EXPECT_TRUE(c.getImpl()->isBetterThan(d.getImpl()));
  a.end();
  b.end();
  c.end();
  d.end();
}

// Records the calls the solution manager routes to integer variables.
class RecordingOperations : public QorSolutionOperationsI {
 public:
  RecordingOperations(QorGenAlloc* alloc, std::vector<std::string>* log)
      : QorSolutionOperationsI(alloc, QorNumVarI::GetTypeIndex()), _log(log) {}
  QorSolutionOperationsI* makeClone(QorGenAlloc* alloc) const override { return new (alloc) RecordingOperations(alloc, _log); }
  void store(QorAlgorithmI*, QorSolutionElementI* e) const override {
    _log->push_back(std::string("store ") + e->getExtractable()->getName());
    static_cast<QorSavedNumVarI*>(e)->setValue(6L);
  }
  void restore(QorAlgorithmI*, const QorSolutionElementI* e) const override {
    _log->push_back(std::string("restore ") + e->getExtractable()->getName());
  }
  bool isFeasible(QorAlgorithmI*, const QorSolutionElementI* e) const override {
    return static_cast<const QorSavedNumVarI*>(e)->getIntValue() < 10;
  }

 private:
  std::vector<std::string>* _log;
};

TEST_F(SolutionTest, StoreRestoreAndFeasibilityGoThroughTheAlgorithmsManager) {
  auto* alg = new (e()) RecordingAlgorithmI(e());
  alg->createSolutionManager("TestSolutionManager");
  std::vector<std::string> log;
  QorGenAlloc* alloc = e()->getGeneralAllocator();
  alg->getSolutionManager()->setSolutionOps(new (alloc) RecordingOperations(alloc, &log));
  solution.add(x);
  solution.add(y);
  solution.store(QorAlgorithm(alg));
  EXPECT_EQ(solution.getValue(y), 6);
  QorSolution except(env);
  except.add(x);
  s()->restore(alg, except.getImpl());
  solution.setNonRestorable(y.getImpl());
  solution.restore(QorAlgorithm(alg));  // y is skipped now
  EXPECT_EQ(log, (std::vector<std::string>{"store x", "store y", "restore y", "restore x"}));
  solution.setRestorable(y.getImpl());
  EXPECT_TRUE(solution.isFeasible(QorAlgorithm(alg)));
  solution.setValue(x, 12);
  EXPECT_FALSE(solution.isFeasible(QorAlgorithm(alg)));
  solution.setNonRestorable(x.getImpl());  // a non-restorable element counts as feasible
  EXPECT_TRUE(solution.isFeasible(QorAlgorithm(alg)));
  except.end();
  alg->destroySolutionManager("TestSolutionManager");
  delete alg;
}

}  // namespace
