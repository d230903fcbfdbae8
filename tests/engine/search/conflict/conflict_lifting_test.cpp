// Lifting a disclosed conflict's equality decisions and learning from a
// group of path positions: what the sub-searches find becomes conflicts of
// the path's constraint.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/memory/allocators.h"
#include "engine/search/conflict/conflicts_constraint.h"
#include "engine/search/conflict/decision_path.h"
#include "engine/search/search_test_support.h"

namespace {

using B = QacTDRBranchI;

kal_test::Domain Range(long lo, long hi) {
  kal_test::Domain d;
  for (long v = lo; v <= hi; ++v) d.push_back(v);
  return d;
}

// A path over a bare store (no restart search, so no objective) with its
// conflicts constraint.
struct LiftFixture {
  kal_test::SearchStore store;
  QacFastAllocator allocator{nullptr, "lift"};
  QacDecisionPath path;
  explicit LiftFixture(const std::vector<kal_test::Domain>& domains)
      : store(domains), path(store.m(), nullptr, &allocator) {
    static const char* names[] = {"x", "y", "z"};
    for (size_t i = 0; i < store.vars.size(); ++i) {
      store.vars[i]->_searchIndex = static_cast<long>(i);
      store.vars[i]->setName(names[i]);
    }
    path.initializeConflictConstraint();
  }
  QacZTRIntVarI* v(size_t i) { return store.vars[i]; }
  // The path's decisions, and the current conflict over the given positions.
  void setConflict(const std::vector<B>& decisions, const std::vector<long>& positions) {
    for (size_t p = 0; p < decisions.size(); ++p) path.setPath(static_cast<long>(p), decisions[p], 0);
    path._length = static_cast<long>(decisions.size());
    path._currentConflict.clear();
    for (long p : positions) path._currentConflict.add(p);
  }
  std::vector<std::string> conflicts() {
    std::vector<std::string> out;
    for (long i = 0; i < path.conflictsCount(); ++i) {
      std::ostringstream os;
      const QacZTRExtArray<B>* lits = path.conflictsLiterals(i);
      for (long k = 0; k < lits->getSize(); ++k) {
        (*lits)[k].print(os);
        os << ";";
      }
      out.push_back(os.str());
    }
    return out;
  }
};

TEST(ConflictLifting, AConflictWithoutEqualityIsNotLifted) {
  LiftFixture f({Range(0, 9), Range(0, 9)});
  f.setConflict({B(B::LessOrEqual, f.v(0), 4), B(B::Greater, f.v(1), 2)}, {1, 0});
  EXPECT_FALSE(f.path.liftConflict());
  EXPECT_TRUE(f.conflicts().empty());
}

TEST(ConflictLifting, AnEqualityIsWeakenedToTheFirstValueTheOthersAllow) {
  // y == 2 and x > y leave x no value below 3.
  for (long value : {7L, 1L}) {
    LiftFixture f({Range(0, 9), Range(0, 9)});
    f.store.m()->add(QacGt(f.v(0), f.v(1)), nullptr);
    f.setConflict({B(B::Equal, f.v(1), 2), B(B::Equal, f.v(0), value)}, {1, 0});
    const bool done = f.path.liftConflict(0);
    EXPECT_EQ(done, value < 3) << value;
    EXPECT_EQ(f.conflicts(), (std::vector<std::string>{"x < 3;y == 2;"})) << value;
    EXPECT_EQ(f.path.getMinConflictLength(), 2);
  }
}

TEST(ConflictLifting, AnEqualityNoValueSurvivesIsDroppedAndDroppedTogetherWithOthers) {
  // y == 2 leaves x no value at all: x == 5 is unnecessary.
  LiftFixture f({Range(0, 9), Range(0, 9), Range(0, 9)});
  f.store.m()->add(QacLe(f.v(1), f.v(0)), nullptr);
  // x <= 1 with y == 2 and y <= x: no x is left.
  f.setConflict({B(B::Equal, f.v(1), 2), B(B::LessOrEqual, f.v(0), 1), B(B::Equal, f.v(2), 4)}, {2, 1, 0});
  // Index 2 is y == 2, index 0 is z == 4: z is free, so lifting z drops it.
  EXPECT_TRUE(f.path.liftConflict(0));
  ASSERT_EQ(f.path._liftedElements.getSize(), 1);
  EXPECT_EQ(f.path._liftedElements[0], 0);
  EXPECT_EQ(f.conflicts(), (std::vector<std::string>{"x <= 1;y == 2;"}));
}

TEST(ConflictLifting, ADomainAboveAThousandValuesBlocksLifting) {
  // x > y leaves x in 1..hi: hi values.
  for (long hi : {1000L, 1001L}) {
    LiftFixture f({Range(0, hi), Range(0, 9)});
    f.store.m()->add(QacGt(f.v(0), f.v(1)), nullptr);
    ASSERT_EQ(f.v(0)->getSize(), hi);
    f.setConflict({B(B::Equal, f.v(1), 2), B(B::Equal, f.v(0), 7)}, {1, 0});
    f.path.liftConflict();
    EXPECT_EQ(f.conflicts().empty(), hi == 1001) << hi << " values";
  }
}

TEST(ConflictLifting, AGroupWithOneSolutionFixesItsDecisionsAndOneWithTwoLearnsNothing) {
  for (long hi : {1L, 2L}) {
    LiftFixture f({Range(0, hi), Range(0, hi)});
    f.store.m()->add(QacGt(f.v(1), f.v(0)), nullptr);
    f.setConflict({B(B::Equal, f.v(0), 1), B(B::Equal, f.v(1), 0)}, {1, 0});
    f.path._groupStart = 0;
    f.path._groupEnd = 1;
    EXPECT_TRUE(f.path.liftOnGroup());
    if (hi == 1)
      EXPECT_EQ(f.conflicts(), (std::vector<std::string>{"x <> 0;", "y <> 1;"}));
    else
      EXPECT_TRUE(f.conflicts().empty());
  }
}

TEST(ConflictLifting, TheRefutedLeftBranchesOfTheStackBecomeConflicts) {
  LiftFixture f({Range(0, 9), Range(0, 9), Range(0, 9)});
  // Equality decisions come first in a stored conflict.
  // Depth 0 right (x == 1 refuted), depth 1 left (y == 2), depth 2 right (z == 3 refuted).
  const B stack[] = {B(B::Equal, f.v(0), 1), B(B::Equal, f.v(1), 2), B(B::Equal, f.v(2), 3)};
  const long marks[] = {0, 1, 0};
  for (int d = 0; d < 3; ++d) {
    f.path._conflictStack.add(stack[d]);
    f.path._conflictStackMarks.add(marks[d]);
  }
  f.path.makeConflictWithStackUpTo(2);
  EXPECT_EQ(f.conflicts(), (std::vector<std::string>{"y == 2;z == 3;x <> 1;", "x == 1;"}));
  EXPECT_EQ(f.path.getMinConflictLength(), 1);
}

}  // namespace
