// The restart pool: its order (complete before partial, better objective
// first, insertion order among ties), duplicates, trimming, and the choice
// of the solution to restart from.
#include <gtest/gtest.h>

#include <set>

#include "restart_test_support.h"

namespace {

using kal_test::Domain;
using kal_test::RestartFixture;
using Solution = QacRestartPool::Solution;

struct PoolFixture {
  RestartFixture f{{{0, 1, 2, 3}, {0, 1, 2, 3}}};
  QacRestartSearch* search;
  QacRestartPool* pool;

  PoolFixture() {
    QacZTRIntVarI* z = QacZTRNewIntVar(f.m(), 0, 100, nullptr);
    f.setObjective(z, QacObjective::Minimize);
    search = f.build();
    pool = search->getPool();
  }
  // A complete solution (values a, b) with an objective, or a partial one
  // with freeCount > 0.
  Solution* make(long a, long b, double objective, long freeCount = 0) {
    Solution* s = pool->getNewSolution(nullptr);
    s->setValue(0, a);
    if (freeCount == 0) s->setValue(1, b);
    s->_freeCount = freeCount;
    s->_objectiveValue = QacObjectiveValue(search->getObjective(), {objective});
    return s;
  }
  std::vector<double> objectives() const {
    std::vector<double> out;
    for (long i = 0; i < pool->getNbSolution(); ++i) out.push_back(pool->getSolution(i)->_objectiveValue[0]);
    return out;
  }
};

TEST(RestartPool, KeepsCompleteSolutionsBestFirstAndPartialOnesAfter) {
  PoolFixture p;
  p.pool->insertSolution(nullptr, p.make(0, 0, 12));
  p.pool->insertSolution(nullptr, p.make(1, 0, 8));
  p.pool->insertSolution(nullptr, p.make(0, 1, 99, 3));  // partial, 3 free
  Solution* ten = p.pool->insertSolution(nullptr, p.make(2, 0, 10));
  Solution* newTen = p.pool->insertSolution(nullptr, p.make(3, 0, 10));
  Solution* partial1 = p.pool->insertSolution(nullptr, p.make(1, 1, 50, 1));
  Solution* partial3 = p.pool->insertSolution(nullptr, p.make(2, 2, 1, 3));
  EXPECT_EQ(p.objectives(), (std::vector<double>{8, 10, 10, 12, 50, 99, 1}));
  // A newcomer goes after the solutions it ties with.
  EXPECT_EQ(p.pool->getSolution(1), ten);
  EXPECT_EQ(p.pool->getSolution(2), newTen);
  EXPECT_EQ(p.pool->getSolution(4), partial1);
  EXPECT_EQ(p.pool->getSolution(6), partial3);
  EXPECT_TRUE(p.pool->containsASolution());
}

TEST(RestartPool, AnEqualSolutionIsNotPooledTwice) {
  PoolFixture p;
  Solution* first = p.pool->insertSolution(nullptr, p.make(1, 2, 7));
  Solution* again = p.make(1, 2, 7);
  EXPECT_EQ(p.pool->insertSolution(first, again), first);
  EXPECT_EQ(p.pool->getNbSolution(), 1);
  EXPECT_TRUE(p.pool->isReleased(again));
  // The released entry is handed out again, emptied.
  Solution* reused = p.pool->getNewSolution(nullptr);
  EXPECT_EQ(reused, again);
  EXPECT_EQ(reused->getNumFixed(), 0);
  EXPECT_FALSE(reused->isComplete());
  // Same objective, other values: both stay.
  p.pool->insertSolution(nullptr, p.make(2, 1, 7));
  EXPECT_EQ(p.pool->getNbSolution(), 2);
}

TEST(RestartPool, DerivingASolutionTakesItsSourceOffTheFront) {
  PoolFixture p;
  Solution* source = p.pool->insertSolution(nullptr, p.make(1, 1, 9));
  EXPECT_EQ(source->_front, 1);
  p.pool->insertSolution(source, p.make(2, 1, 5));
  EXPECT_EQ(source->_front, 0);
  EXPECT_EQ(p.pool->getNbFront(), 1);
}

TEST(RestartPool, KeepPoolSmallCutsToNinetyPercentAndKeepsTheGivenOne) {
  for (long keepAt : {95L, 10L}) {
    PoolFixture p;
    std::vector<Solution*> all;
    for (long i = 0; i < 101; ++i) all.push_back(p.pool->insertSolution(nullptr, p.make(i % 4, i / 4 % 4, double(i))));
    ASSERT_EQ(p.pool->getNbSolution(), 101);
    p.pool->keepPoolSmall(all[keepAt]);
    if (keepAt >= 90) {
      EXPECT_EQ(p.pool->getNbSolution(), 91);
      EXPECT_EQ(p.pool->getSolution(90), all[keepAt]);
    } else {
      EXPECT_EQ(p.pool->getNbSolution(), 90);
    }
  }
}

TEST(RestartPool, CleaningActsFromOneHundredAndElevenSolutions) {
  for (long n : {110L, 111L}) {
    PoolFixture p;
    std::vector<Solution*> all;
    for (long i = 0; i < n; ++i) all.push_back(p.pool->insertSolution(nullptr, p.make(i % 4, i / 4 % 4, double(i))));
    p.pool->randomSolutionClean();
    if (n == 110) {
      EXPECT_EQ(p.pool->getNbSolution(), 110);
      continue;
    }
    EXPECT_LE(p.pool->getNbSolution(), 90);
    for (long i = 0; i < 5; ++i) EXPECT_EQ(p.pool->getSolution(i), all[i]);
    // The survivors keep their order.
    for (long i = 1; i < p.pool->getNbSolution(); ++i)
      EXPECT_LT(p.pool->getSolution(i - 1)->_objectiveValue[0], p.pool->getSolution(i)->_objectiveValue[0]);
  }
  PoolFixture p;
  for (long i = 0; i < 111; ++i) p.pool->insertSolution(nullptr, p.make(i % 4, i / 4 % 4, double(i)));
  p.pool->worseSolutionClean();
  EXPECT_EQ(p.pool->getNbSolution(), 90);
  EXPECT_EQ(p.pool->getSolution(89)->_objectiveValue[0], 89.0);
}

TEST(RestartPool, BestSolutionIsTheLeastTriedAmongTheBestValue) {
  PoolFixture p;
  const long iterations[] = {4, 2, 2, 0};
  const double values[] = {5, 5, 5, 7};
  std::vector<Solution*> all;
  for (int i = 0; i < 4; ++i) {
    Solution* s = p.pool->insertSolution(nullptr, p.make(i, 0, values[i]));
    s->_iterations = iterations[i];
    all.push_back(s);
  }
  EXPECT_EQ(p.pool->getBestSolution(), all[1]);
  p.pool->cleanAllButTheBestOne();
  EXPECT_EQ(p.pool->getNbSolution(), 1);
  EXPECT_EQ(p.pool->getSolution(0)->_iterations, 0);
}

TEST(RestartPool, RestartChoicesNeverTakeTheBest) {
  PoolFixture p;
  std::vector<Solution*> all;
  for (long i = 0; i < 20; ++i) all.push_back(p.pool->insertSolution(nullptr, p.make(i % 4, i / 4 % 4, double(i))));
  // Proportion 0.2 and 5 selected: positions 1 to 4 are examined.
  for (long i = 0; i < 20; ++i) all[i]->_iterations = 10;
  all[3]->_iterations = 1;
  all[7]->_iterations = 0;
  EXPECT_EQ(p.pool->getInterestingSolutionSystematic(), all[3]);
  std::set<Solution*> drawn;
  for (int k = 0; k < 200; ++k) drawn.insert(p.pool->getRandomSolutionButNotBest());
  EXPECT_EQ(drawn.count(all[0]), 0u);
  EXPECT_GT(drawn.size(), 10u);
}

TEST(RestartPool, UpdateIterationCountsAndResetsOnImprovement) {
  PoolFixture p;
  Solution* s = p.make(1, 1, 3);
  s->updateIteration(0, 0);
  s->updateIteration(0, 0);
  EXPECT_EQ(s->_iterationsWithoutImprovement, 2);
  s->updateIteration(1, 0);
  EXPECT_EQ(s->_iterations, 3);
  EXPECT_EQ(s->_iterationsWithoutImprovement, 0);
}

TEST(RestartPool, ValuesOfAVariableAcrossThePoolStayInItsDomain) {
  PoolFixture p;
  p.pool->insertSolution(nullptr, p.make(3, 0, 1));
  p.pool->insertSolution(nullptr, p.make(1, 0, 2));
  p.pool->insertSolution(nullptr, p.make(3, 1, 3));
  p.pool->insertSolution(nullptr, p.make(0, 1, 4));
  QacZTRIntVarI* x = p.f.store.vars[0];
  x->removeValue(1);
  QacZTRExtArray<long> values;
  p.pool->getInDomainSolutionValues(x, 3, &values);
  ASSERT_EQ(values.getSize(), 1);
  EXPECT_EQ(values[0], 3);
  p.pool->getInDomainSolutionValues(x, 10, &values);
  ASSERT_EQ(values.getSize(), 2);
  EXPECT_EQ(values[1], 0);
}

}  // namespace
