// What value queries read once a search has moved on: the handle on domain
// walks, and the solution an engine keeps after its search ends.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine/allocators.h"
#include "engine/core/engine/engine_state.h"
#include "engine_fixture.h"

namespace {

using kal_test::EngineTest;

std::vector<long> Walk(QacIntDomainIterator& it) {
  std::vector<long> values;
  for (; it._ok(); it._advance()) values.push_back(it._getValue());
  return values;
}

TEST_F(EngineTest, AHandleCountsItsWalkAndTheLastReleaseFreesIt) {
  QacLaIntVar* x = listVar({1, 3, 4});
  makeEngine({x}, nullptr);
  engine->startSearch();
  QacCPSolveAllocator* solve = engine->getSolveAllocator();
  const long before = solve->getMemoryUsage();
  {
    QacIntDomainIterator it;
    it._setImpl(engine->forwardDomainIterator(solve, x, engine->getMin(x)));
    // Setting the held walk again keeps it alive.
    it._setImpl(it.getImpl());
    QacIntDomainIterator copy(it);
    EXPECT_EQ(Walk(it), (std::vector<long>{1, 3, 4}));
    EXPECT_FALSE(copy._ok());
    it._setImpl(nullptr);
    EXPECT_GT(solve->getMemoryUsage(), before);
    copy._setImpl(nullptr);
    EXPECT_EQ(solve->getMemoryUsage(), before);
    EXPECT_EQ(copy.getImpl(), nullptr);
  }
  {
    QacIntDomainIterator it;
    it._setImpl(engine->forwardDomainIterator(solve, x, 2));
    EXPECT_EQ(Walk(it), (std::vector<long>{3, 4}));
  }
  // The handle's end gave the walk back.
  EXPECT_EQ(solve->getMemoryUsage(), before);
  engine->endSearch();
}

}  // namespace
