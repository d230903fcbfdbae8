// Preferences attached to elements: one pair per element, the last one given
// wins and moves to the end; a visit stops at the first refusal.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "language/instance/conflicts.h"

namespace {

struct Recorder : QorKalElementPairVisitor {
  std::vector<std::pair<const void*, double>> seen;
  const void* refuse = nullptr;
  bool visitConstraint(QorConstraintI* c, double p) override {
    seen.emplace_back(c, p);
    return c != refuse;
  }
  bool visitNumVar(QorNumVarI* v, double p) override {
    seen.emplace_back(v, -p);  // sign marks the variable kind
    return v != refuse;
  }
};

QorKalElementPairI pair(QorKalElementPairI::Kind kind, const void* first, double value) {
  QorKalElementPairI p{kind, first};
  p.value = value;
  return p;
}

TEST(ElementPairs, ALaterPairOfTheSameElementReplacesTheFirstAndMovesLast) {
  int a, b, c;
  QorKalElementPairListI list;
  list.update(pair(QorKalElementPairI::ConstraintNum, &a, 1));
  list.update(pair(QorKalElementPairI::ConstraintNum, &b, 2));
  list.update(pair(QorKalElementPairI::NumVarNum, &c, 3));
  list.update(pair(QorKalElementPairI::ConstraintNum, &a, 5));
  ASSERT_EQ(3u, list.size());
  Recorder r;
  EXPECT_TRUE(list.visit(r));
  using Seen = std::vector<std::pair<const void*, double>>;
  EXPECT_EQ((Seen{{&b, 2}, {&c, -3}, {&a, 5}}), r.seen);
}

TEST(ElementPairs, AVisitStopsAtTheFirstRefusal) {
  int a, b, c;
  QorKalElementPairListI list;
  for (int* x : {&a, &b, &c}) list.update(pair(QorKalElementPairI::ConstraintNum, x, 1));
  Recorder r;
  r.refuse = &b;
  EXPECT_FALSE(list.visit(r));
  EXPECT_EQ(2u, r.seen.size());
  QorKalElementPairListI empty;
  Recorder none;
  EXPECT_TRUE(empty.visit(none));
  EXPECT_TRUE(none.seen.empty());
}

}  // namespace
