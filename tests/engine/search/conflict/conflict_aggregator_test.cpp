// The conflict aggregator: conflict variables following the domains, clause
// propagation by watched literals, learning from recorded conflicts, purges,
// sharing between workers and the trace forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/memory/allocators.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/conflict_aggregator.h"
#include "engine/search/search_test_support.h"

using Agg = QacConflictAggregator;
using CV = Agg::ConflictVar;

namespace {

struct Worker {
  QacSimpleAllocator heap{nullptr, "conflicts"};
  kal_test::SearchStore s;
  std::unique_ptr<QacConflictHost> host;
  std::unique_ptr<Agg> agg;

  // n variables over [lo, hi], indexed 0 upward.
  void make(long n, long lo, long hi) {
    for (long i = 0; i < n; ++i) {
      std::vector<long> d;
      for (long v = lo; v <= hi; ++v) d.push_back(v);
      s.add(d)->_searchIndex = i;
    }
    host = std::make_unique<QacConflictHost>(s.m(), &heap);
    host->setIndexedVars(s.array());
    agg = std::make_unique<Agg>(host.get());
    agg->initialize(s.array());
  }
  QacZTRIntVarI* x(long i) { return s.vars[static_cast<size_t>(i)]; }
  CV* le(long i, double v) { return agg->getConflictVar(x(i), Agg::LeRelation, v); }
  CV* diff(long i) { return agg->getConflictVar(x(i)); }
  // Adds the clause of the given literals.
  Agg::ConflictClause* clause(std::vector<Agg::Literal> lits, long propagateUnary = 0) {
    agg->resetConflictAddition();
    for (const Agg::Literal& l : lits) agg->addLiteral(l.var, l.falseValue);
    return agg->addClause(propagateUnary);
  }
  // Runs the reactions of every variable, then the clauses.
  void react() {
    for (QacZTRIntVarI* v : s.vars) agg->domainChanged(v);
    agg->propagate();
  }
  bool fails(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const QacZTRFailException&) {
      return true;
    }
    return false;
  }
};

struct AggregatorFixture : ::testing::Test, Worker {};

// ---------------------------------------------------------------------------
// Conflict variables

TEST_F(AggregatorFixture, LookupsShareOneConflictVariablePerVariableRelationAndValue) {
  make(2, 0, 9);
  EXPECT_EQ(le(0, 4), le(0, 4));
  EXPECT_NE(le(0, 4), le(1, 4));
  EXPECT_EQ(diff(0), diff(0));
  EXPECT_EQ(agg->getConflictVar(x(0), Agg::EqRelation, 3), agg->getConflictVar(x(0), Agg::EqRelation, 3));
  EXPECT_NE(agg->getConflictVar(x(0), Agg::EqRelation, 3), le(0, 3));
  EXPECT_EQ(agg->getConflictVar(x(0), static_cast<Agg::Relation>(2), 3), nullptr);
  // Inserted out of order, the range stays sorted with one entry per bound.
  for (double v : {7.0, 2.0, 5.0, 2.0, 9.0, 0.0}) le(1, v);
  const Agg::ConflictVarRange& r = agg->seekConflictVarBoundsInt(1)->leRange;
  ASSERT_EQ(r.getSize(), 6);  // with the 4 asked for above
  EXPECT_TRUE(r.checkStructure());
  EXPECT_EQ(r.get(0)->bound, 0);
  EXPECT_EQ(r.get(5)->bound, 9);
  EXPECT_EQ(r.getLastIndex(), 5);
}

TEST_F(AggregatorFixture, InitialValuesFollowTheRootDomains) {
  make(1, 3, 7);
  x(0)->removeValue(5);
  EXPECT_EQ(le(0, 2)->value, 0);  // below the minimum
  EXPECT_EQ(le(0, 7)->value, 1);  // at the maximum
  EXPECT_EQ(le(0, 4)->value, Agg::Unknown);
  EXPECT_EQ(agg->getConflictVar(x(0), Agg::EqRelation, 5)->value, 0);
  EXPECT_EQ(agg->getConflictVar(x(0), Agg::EqRelation, 4)->value, Agg::Unknown);
  EXPECT_EQ(diff(0)->value, Agg::Unknown);
}

TEST_F(AggregatorFixture, BoundChangesDecideSeveralEntriesAndBacktrackingRestoresThem) {
  make(1, 0, 20);
  for (double v : {2.0, 4.0, 6.0, 8.0, 15.0}) le(0, v);
  CV* eq9 = agg->getConflictVar(x(0), Agg::EqRelation, 9);
  const Agg::ConflictVarRange& r = agg->seekConflictVarBoundsInt(0)->leRange;
  s.m()->pushState();
  x(0)->setMin(7);
  EXPECT_TRUE(agg->boundChanged(x(0)));
  for (long i = 0; i < 3; ++i) EXPECT_EQ(r.get(i)->value, 0) << i;
  EXPECT_EQ(r.get(3)->value, Agg::Unknown);
  EXPECT_EQ(r.getFirstIndex(), 3);
  EXPECT_EQ(agg->getNumberOfChangedVars(), 3);
  x(0)->setMax(10);
  agg->boundChanged(x(0));
  EXPECT_EQ(r.get(4)->value, 1);
  EXPECT_EQ(r.getLastIndex(), 3);
  EXPECT_EQ(eq9->value, Agg::Unknown);
  // A value taken out of the middle leaves equality propositions undecided.
  x(0)->removeValue(9);
  agg->domainChanged(x(0));
  EXPECT_EQ(eq9->value, Agg::Unknown);
  s.m()->popState();
  for (long i = 0; i < 5; ++i) EXPECT_EQ(r.get(i)->value, Agg::Unknown) << i;
  EXPECT_EQ(r.getFirstIndex(), 0);
  EXPECT_EQ(r.getLastIndex(), 4);
}

TEST_F(AggregatorFixture, LiteralsAreFalseTrueOrOpenAsTheDomainsSay) {
  make(1, 0, 9);
  CV* d = diff(0);
  CV* l = le(0, 4);
  EXPECT_FALSE(d->isAlwaysFalse(5));
  EXPECT_FALSE(l->isAlwaysFalse(0));
  EXPECT_FALSE(l->isAlwaysFalse(1));
  s.m()->pushState();
  x(0)->setValue(5);
  agg->domainChanged(x(0));
  EXPECT_TRUE(d->isAlwaysFalse(5));
  EXPECT_FALSE(d->isAlwaysFalse(3));
  EXPECT_TRUE(l->isAlwaysFalse(0));   // x <= 4 is false
  EXPECT_FALSE(l->isAlwaysFalse(1));  // x > 4 holds
  EXPECT_TRUE(d->checkCoherence());
  EXPECT_TRUE(l->checkCoherence());
  EXPECT_EQ(d->value, 5);
  s.m()->popState();
  EXPECT_EQ(d->value, Agg::Unknown);
}

// ---------------------------------------------------------------------------
// Clauses

TEST_F(AggregatorFixture, AClauseWatchesTwoLiteralsAndMovesAWatchWhenOneBecomesFalse) {
  make(3, 0, 9);
  Agg::ConflictClause* c = clause({{diff(0), 1}, {diff(1), 1}, {diff(2), 1}});
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(agg->getNumberOfClauses(), 1);
  EXPECT_TRUE(agg->checkStructure());
  CV* first = c->literals[0].var;
  const long fi = first == diff(0) ? 0 : first == diff(1) ? 1 : 2;
  s.m()->pushState();
  x(fi)->setValue(1);
  react();
  EXPECT_NE(c->literals[0].var, first);
  EXPECT_EQ(c->literals[2].var, first);
  EXPECT_EQ(first->firstWatchers, nullptr);
  EXPECT_EQ(c->literals[0].var->firstWatchers, c);
  EXPECT_EQ(agg->getUnitCount(), 0);
  EXPECT_TRUE(agg->checkStructure());
  EXPECT_TRUE(agg->checkPropagation());
  s.m()->popState();
}

TEST_F(AggregatorFixture, TheLastOpenLiteralIsEnforcedAndAllFalseFails) {
  make(3, 0, 9);
  // x0 != 1 or x1 != 2 or x2 <= 4
  clause({{diff(0), 1}, {diff(1), 2}, {le(2, 4), 0}});
  s.m()->pushState();
  x(0)->setValue(1);
  x(1)->setValue(2);
  react();
  EXPECT_EQ(x(2)->getMax(), 4);
  EXPECT_EQ(agg->getUnitCount(), 1);
  EXPECT_TRUE(agg->getClause(0)->checkSupports());
  s.m()->popState();
  // Already holding: nothing changes, the unit still counts.
  s.m()->pushState();
  x(2)->setMax(3);
  agg->domainChanged(x(2));
  x(0)->setValue(1);
  x(1)->setValue(2);
  react();
  EXPECT_EQ(agg->getUnitCount(), 2);
  EXPECT_EQ(x(2)->getMax(), 3);
  s.m()->popState();
  // Every literal false.
  s.m()->pushState();
  x(2)->setMin(6);
  x(0)->setValue(1);
  x(1)->setValue(2);
  EXPECT_TRUE(fails([&] { react(); }));
  EXPECT_EQ(agg->getFailCount(), 1);
  EXPECT_EQ(agg->getNumberOfChangedVars(), 0);
  EXPECT_EQ(agg->getNumberOfVisitedClauses(), 0);
  EXPECT_EQ(agg->getClause(0)->visited, 0);
  s.m()->popState();
}

TEST_F(AggregatorFixture, UnitPropagationChainsThroughClauses) {
  make(3, 0, 1);
  // x0 = 1 -> x1 = 1 -> x2 = 1 -> fail with x2 != 1 required by x0 = 1.
  clause({{diff(0), 1}, {diff(1), 0}});
  clause({{diff(1), 1}, {diff(2), 0}});
  clause({{diff(0), 1}, {diff(2), 1}});
  EXPECT_EQ(agg->getTwoLiteralCount(), 3);
  s.m()->pushState();
  x(0)->setValue(1);
  bool failed = false;
  // Each round propagates what the previous one fixed, as the queue would.
  for (int round = 0; round < 4 && !failed; ++round) failed = fails([&] { react(); });
  EXPECT_TRUE(failed);
  s.m()->popState();
  s.m()->pushState();
  x(0)->setValue(0);
  for (int round = 0; round < 3; ++round) react();
  EXPECT_FALSE(x(1)->isBound());
  s.m()->popState();
}

TEST_F(AggregatorFixture, AClauseFalseButForOneLiteralAtTheRootBecomesUnary) {
  make(2, 0, 9);
  x(0)->setValue(3);
  agg->domainChanged(x(0));
  Agg::ConflictClause* c = clause({{diff(0), 3}, {le(1, 5), 1}}, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->length, 1);
  EXPECT_EQ(agg->getNumberOfClauses(), 0);
  ASSERT_EQ(agg->getNumberOfUnaryClauses(), 1);
  EXPECT_EQ(agg->getTwoLiteralCount(), 0);
  EXPECT_EQ(x(1)->getMin(), 6);  // x0 != 3 is false: x1 > 5 enforced
}

TEST_F(AggregatorFixture, UnariesAreImposedAndSortedStablyByVariable) {
  make(3, 0, 9);
  clause({{diff(2), 4}});
  clause({{diff(0), 1}});
  clause({{diff(2), 7}});
  clause({{diff(0), 2}});
  agg->sortUnaries();
  std::vector<std::pair<long, long>> order;
  for (long i = 0; i < agg->getNumberOfUnaryClauses(); ++i) {
    const Agg::Literal& l = agg->getUnaryClause(i)->literals[0];
    order.push_back({l.var->getIndex(), l.falseValue});
  }
  EXPECT_EQ(order, (std::vector<std::pair<long, long>>{{0, 1}, {0, 2}, {2, 4}, {2, 7}}));
  agg->propagateUnaries();
  EXPECT_FALSE(x(0)->isInDomain(1));
  EXPECT_FALSE(x(2)->isInDomain(7));
  EXPECT_EQ(x(2)->getSize(), 8);
}

TEST_F(AggregatorFixture, AnEmptyConflictEndsTheSearch) {
  make(1, 0, 9);
  EXPECT_TRUE(fails([&] { clause({}, 1); }));
  EXPECT_TRUE(fails([&] { agg->propagateUnaries(); }));
}

// ---------------------------------------------------------------------------
// Learning

TEST_F(AggregatorFixture, MaxClausesGrowsWithTheVariablesBetweenItsBounds) {
  struct Case {
    long n;
    long maxNoGoods;
    double factor;
    long expected;
  };
  for (const Case& c : std::vector<Case>{{16, 2000, 1, 1000}, {1024, 100000, 1, 10240}, {1024, 5000, 1, 5000},
                                         {1024, 100000, 2.5, 25600}, {0, 2000, 1, 1000}}) {
    kal_test::SearchStore store;
    QacConflictHost h(store.m(), &heap);
    h.getParameters().MaxNoGoods = c.maxNoGoods;
    h.getParameters().RestartConflictPurgeLimitFactor = c.factor;
    QacZTRIntVarArray vars;
    vars._ctor(store.m(), c.n, 0, 1);
    Agg a(&h);
    a.initialize(vars);
    EXPECT_EQ(a.getMaxClauses(), c.expected) << c.n << " " << c.maxNoGoods;
  }
}

TEST_F(AggregatorFixture, RecordedRangesIntersectAndBecomeBoundLiterals) {
  make(2, 0, 20);
  auto literals = [&] {
    std::vector<std::string> out;
    agg->turnConflictIntoClause();
    for (long i = 0; i < agg->getConflictLiterals().getSize(); ++i) {
      const Agg::Literal& l = agg->getConflictLiterals()[i];
      std::ostringstream os;
      os << l.var->getIndex() << (l.var->relation == CV::Diff ? " != " : l.falseValue ? " > " : " <= ")
         << (l.var->relation == CV::Diff ? static_cast<double>(l.falseValue) : l.var->bound);
      out.push_back(os.str());
    }
    agg->resetConflictAddition();
    return out;
  };
  agg->addConflictingRange(x(0), 2, 9);
  agg->addConflictingRange(x(0), 5, 12);
  EXPECT_EQ(literals(), (std::vector<std::string>{"0 > 9", "0 <= 4"}));  // x > 9 or x < 5
  agg->addConflictingRange(x(1), 4, 4);
  EXPECT_EQ(literals(), (std::vector<std::string>{"1 != 4"}));
  // The negation of a refuted x <= 7 is x >= 8: only x < 8, the other side is open.
  agg->addConflictingBranchNegation(QacIntBranch{x(0), QacIntUnaryCt::LessOrEqual, 7, 1});
  EXPECT_EQ(literals(), (std::vector<std::string>{"0 <= 7"}));
  agg->addConflictingBranch(QacIntBranch{x(0), QacIntUnaryCt::GreaterOrEqual, 3, 0});
  agg->addConflictingBranch(QacIntBranch{x(1), QacIntUnaryCt::Equal, 6, 0});
  agg->addConflictingBranchNegation(QacIntBranch{x(1), QacIntUnaryCt::Diff, 6, 1});
  EXPECT_EQ(literals(), (std::vector<std::string>{"0 <= 2", "1 != 6"}));
}

TEST_F(AggregatorFixture, AVariableWithoutIndexDropsTheClauseInsteadOfWeakeningIt) {
  make(1, 0, 9);
  QacZTRIntVarI* stray = s.add({0, 1, 2});  // no model index
  agg->resetConflictAddition();
  agg->addConflictingRange(x(0), 3, 3);
  agg->addConflictingRange(stray, 1, 1);
  EXPECT_EQ(agg->addConflictClause(0), nullptr);
  EXPECT_EQ(agg->getNumberOfClauses() + agg->getNumberOfUnaryClauses(), 0);
}

TEST_F(AggregatorFixture, NoClauseIsAddedWhenMaxNoGoodsIsZero) {
  make(2, 0, 9);
  host->getParameters().MaxNoGoods = 0;
  EXPECT_EQ(clause({{diff(0), 1}, {diff(1), 1}}), nullptr);
  EXPECT_EQ(agg->getNumberOfClauses(), 0);
}

TEST_F(AggregatorFixture, StrengthPrefersShortClausesOverSmallDomainsAndPurgesTheWeakest) {
  make(4, 0, 9);
  x(3)->setValue(5);
  Agg::ConflictClause* shortOne = clause({{diff(0), 1}, {diff(1), 1}});
  Agg::ConflictClause* longOne = clause({{diff(0), 2}, {diff(1), 2}, {diff(2), 2}});
  Agg::ConflictClause* dead = clause({{diff(0), 3}, {le(3, 2), 0}, {diff(1), 3}});  // x3 <= 2 false at the root
  agg->computeClauseStrengths();
  EXPECT_DOUBLE_EQ(shortOne->strength, std::log(2.0) - 2 * std::log(10.0));
  EXPECT_DOUBLE_EQ(longOne->strength, std::log(3.0) - 3 * std::log(10.0));
  EXPECT_EQ(dead->strength, -std::numeric_limits<double>::infinity());
  agg->purge(2);
  ASSERT_EQ(agg->getNumberOfClauses(), 1);
  EXPECT_EQ(agg->getClause(0), shortOne);
  EXPECT_TRUE(agg->checkStructure());
}

TEST_F(AggregatorFixture, OverflowPurgesBackToTheCapacityAndSaysSoWhenVerbose) {
  make(30, 0, 9);
  std::ostringstream out;
  s.m()->setOut(&out);
  host->getParameters().RestartVerbosity = 23;
  ASSERT_EQ(agg->getMaxClauses(), 1000);
  // 1411 distinct two-literal clauses, then the one that finds them stored.
  long made = 0;
  for (long a = 0; a < 30 && made < 1411; ++a)
    for (long b = a + 1; b < 30 && made < 1411; ++b)
      for (long v = 0; v < 4 && made < 1411; ++v, ++made) clause({{diff(a), v}, {diff(b), v}});
  ASSERT_EQ(agg->getNumberOfClauses(), 1411);
  EXPECT_EQ(out.str(), "");
  clause({{diff(0), 9}, {diff(1), 9}});
  EXPECT_EQ(agg->getNumberOfClauses(), 1001);
  EXPECT_EQ(out.str(), "> Conflict purge (1411 -> 1000)\n");
  EXPECT_TRUE(agg->checkStructure());
}

TEST_F(AggregatorFixture, PurgeTooLongAndRandomPurgeKeepTheStoreConsistent) {
  make(6, 0, 9);
  host->getParameters().MaxNoGoodLength = 3;
  for (long v = 0; v < 5; ++v) {
    clause({{diff(0), v}, {diff(1), v}});
    clause({{diff(0), v}, {diff(1), v}, {diff(2), v}, {diff(3), v}});
  }
  agg->purgeTooLong();
  ASSERT_EQ(agg->getNumberOfClauses(), 5);
  for (long i = 0; i < 5; ++i) EXPECT_EQ(agg->getClause(i)->length, 2);
  agg->purgeRandomly(5);  // probability 1: everything goes
  EXPECT_EQ(agg->getNumberOfClauses(), 0);
  EXPECT_EQ(diff(0)->firstWatchers, nullptr);
  EXPECT_EQ(diff(0)->secondWatchers, nullptr);
  EXPECT_TRUE(agg->checkStructure());
}

TEST_F(AggregatorFixture, ClearReturnsEveryBlockToTheAllocator) {
  make(4, 0, 9);
  clause({{diff(0), 1}, {le(1, 3), 1}, {agg->getConflictVar(x(2), Agg::EqRelation, 4), 0}});
  clause({{diff(3), 2}});
  agg->clear();
  EXPECT_EQ(heap.getMemoryUsage(), 0);
}

// ---------------------------------------------------------------------------
// Sharing

class ExchangeHost : public QacConflictHost {
 public:
  using QacConflictHost::QacConflictHost;
  long getWorkerId() const override { return workerId; }
  void sendConflict(Agg::BroadcastedConflictClause* clause) override { sent.push_back(clause); }
  const Agg::BroadcastedConflictClause* receiveConflict() override {
    if (inbox.empty()) return nullptr;
    const Agg::BroadcastedConflictClause* b = inbox.front();
    inbox.erase(inbox.begin());
    return b;
  }
  long workerId = 0;
  std::vector<Agg::BroadcastedConflictClause*> sent;
  std::vector<Agg::BroadcastedConflictClause*> inbox;
};

struct SharedWorker : Worker {
  std::unique_ptr<ExchangeHost> xhost;
  void makeShared(long n, long lo, long hi, long broadcastMax) {
    make(n, lo, hi);
    xhost = std::make_unique<ExchangeHost>(s.m(), &heap);
    xhost->setIndexedVars(s.array());
    xhost->getParameters().RestartBroadcastConflictMaxSize = broadcastMax;
    agg = std::make_unique<Agg>(xhost.get());
    agg->initialize(s.array());
  }
  ~SharedWorker() {
    if (xhost) {
      for (auto* b : xhost->sent) b->destroy();
      for (auto* b : xhost->inbox) b->destroy();
    }
  }
};

struct SharingFixture : ::testing::Test, SharedWorker {};

TEST_F(SharingFixture, OnlyShortClausesNotYetSentLeaveTheWorker) {
  for (long max : {0L, 1L, 2L}) {
    makeShared(3, 0, 9, max);
    clause({{diff(0), 1}, {diff(1), 1}});
    clause({{diff(2), 3}});
    agg->broadcastAndReceive();
    const size_t expected = max == 0 ? 0 : max == 1 ? 1 : 2;
    EXPECT_EQ(xhost->sent.size(), expected) << max;
    agg->broadcastAndReceive();
    EXPECT_EQ(xhost->sent.size(), expected) << "sent once only, max " << max;
    for (auto* b : xhost->sent) b->destroy();
    xhost->sent.clear();
    agg.reset();
    s = kal_test::SearchStore();
  }
}

TEST_F(SharingFixture, AReceivedClauseIsAddedByIndexAndNeverSentBack) {
  makeShared(3, 0, 9, 8);
  clause({{diff(0), 1}, {le(2, 4), 1}});
  agg->broadcastAndReceive();
  ASSERT_EQ(xhost->sent.size(), 1u);
  Agg::BroadcastedConflictClause* b = xhost->sent[0];
  std::ostringstream text;
  b->display(text);
  EXPECT_NE(text.str().find(" B/Ced conflict from wid = 0, 2 Literals : "), std::string::npos);
  EXPECT_NE(text.str().find("#0 != 1"), std::string::npos);
  EXPECT_NE(text.str().find("#2 i>=  5"), std::string::npos);
  xhost->sent.clear();
  // Another worker receives it.
  SharedWorker other;
  other.makeShared(3, 0, 9, 8);
  other.xhost->workerId = 1;
  other.xhost->inbox.push_back(b);
  other.agg->broadcastAndReceive();
  ASSERT_EQ(other.agg->getNumberOfClauses(), 1);
  EXPECT_EQ(other.agg->getClause(0)->shareState, 1);
  EXPECT_TRUE(other.xhost->sent.empty());
  // It propagates there: x0 = 1 forces x2 > 4.
  other.s.m()->pushState();
  other.x(0)->setValue(1);
  other.react();
  EXPECT_EQ(other.x(2)->getMin(), 5);
  other.s.m()->popState();
  b->destroy();
}

TEST_F(SharingFixture, ReceivedRecordsAreDroppedByOtherWorkersWhenTheFirstMustNotBeDisturbed) {
  makeShared(2, 0, 9, 8);
  xhost->workerId = 0;
  clause({{diff(0), 5}, {diff(1), 5}});
  agg->broadcastAndReceive();
  ASSERT_EQ(xhost->sent.size(), 1u);
  for (long worker : {1L, 0L}) {
    SharedWorker other;
    other.makeShared(2, 0, 9, 8);
    other.xhost->workerId = worker;
    other.xhost->getParameters().ParallelDoNotDisturbFirst = 1;
    other.xhost->inbox.push_back(xhost->sent[0]);
    other.agg->broadcastAndReceive();
    EXPECT_TRUE(other.xhost->inbox.empty());
    EXPECT_EQ(other.agg->getNumberOfClauses(), worker == 0 ? 1 : 0) << worker;
  }
}

TEST_F(SharingFixture, ASerialEngineSendsNothing) {
  makeShared(2, 0, 9, 8);
  xhost->workerId = -1;
  clause({{diff(0), 5}, {diff(1), 5}});
  agg->broadcastAndReceive();
  EXPECT_TRUE(xhost->sent.empty());
}

// ---------------------------------------------------------------------------
// Trace forms

TEST_F(AggregatorFixture, LiteralsPrintTheirValueAndWhetherTheyAreDecided) {
  make(2, 0, 9);
  x(0)->setName("x");
  x(0)->setValue(5);
  agg->domainChanged(x(0));
  Agg::Literal l{diff(0), 5};
  std::ostringstream a;
  l.print(a);
  EXPECT_EQ(a.str(), "x[5] != 5(V = 5) / FV = 5 [ALWAYS FALSE])");
  Agg::Literal open{le(1, 4), 1};
  std::ostringstream b;
  open.print(b);
  EXPECT_NE(b.str().find(" <= 4(V = *) / FV = 1)"), std::string::npos) << b.str();
  EXPECT_EQ(b.str().find("ALWAYS"), std::string::npos);
  EXPECT_EQ(b.str().rfind("_int1(", 0), 0u) << b.str();
}

TEST_F(AggregatorFixture, TheHistogramCountsLengthsWithAnOpenLastBucket) {
  make(14, 0, 9);
  std::vector<Agg::Literal> twelve;
  for (long i = 0; i < 12; ++i) twelve.push_back({diff(i), 1});
  clause({{diff(0), 1}, {diff(1), 1}});
  clause({{diff(0), 1}, {diff(1), 1}, {diff(2), 1}});
  clause(twelve);
  std::ostringstream out;
  agg->displayHistogram(out, 10);
  const std::string text = out.str();
  EXPECT_EQ(text.rfind(std::string(86, '-') + "\n", 0), 0u);
  EXPECT_NE(text.find("Max conflict size      = 12, max allowed = 30\n"), std::string::npos);
  EXPECT_NE(text.find("\n2\t1\t#"), std::string::npos);
  EXPECT_NE(text.find("\n10+\t1\t#"), std::string::npos);
  EXPECT_NE(text.find(". 0 unary clauses\n"), std::string::npos);
  EXPECT_NE(text.find(" DUMP 0 Unary clauses\n"), std::string::npos);
}

TEST_F(AggregatorFixture, AnEmptyHistogramWritesOnlyTheUnaryHeaders) {
  make(2, 0, 9);
  std::ostringstream out;
  agg->displayHistogram(out, 10);
  EXPECT_EQ(out.str(), ". 0 unary clauses\n DUMP 0 Unary clauses\n");
}

}  // namespace
