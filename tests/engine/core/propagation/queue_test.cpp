// The propagation queue: order of handlers, delayed posts and woken
// constraints, the fixed point, freezing, the tick limit, rounding, and the
// clean state a failure leaves after restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/manager/manager.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/propagation/event_handler.h"
#include "engine/core/propagation/queue.h"

namespace {

using Log = std::vector<std::string>;

// A constraint whose propagation logs its name and runs an optional action.
class LogConstraint : public QacZTRConstraintI {
public:
  LogConstraint(QacZTRManagerI* m, Log& log, std::string name, long addPriority = 1)
      : QacZTRConstraintI(m), _log(log), _name(std::move(name)), _addPriority(addPriority) {}
  void post() override { _log.push_back("post " + _name); }
  void propagate() override {
    _log.push_back(_name);
    if (action) action();
  }
  long getAddPriority() const override { return _addPriority; }
  std::function<void()> action;

private:
  Log& _log;
  std::string _name;
  long _addPriority;
};

// A handler that logs its name, and counts its fixed-point and failure calls.
class LogHandler : public QacZTREventHandlerI {
public:
  LogHandler(QacZTRManagerI* m, Log& log, std::string name) : QacZTREventHandlerI(m), _log(log), _name(std::move(name)) {}
  void process() override {
    _state = Touched | Processing;
    _log.push_back(_name);
    if (action) action();
    _state &= Touched;
  }
  void restore() override { ++restored; }
  long getSize() const override { return 1; }
  void display(std::ostream&) const override {}
  void inFixedPoint() override { ++fixedPoints; }
  void inFailure() override { ++failures; }
  std::function<void()> action;
  int restored = 0, fixedPoints = 0, failures = 0;

private:
  Log& _log;
  std::string _name;
};

class QueueTest : public ::testing::Test {
protected:
  void SetUp() override { m._editMode = 0; }
  QacZTRManagerI m{1, nullptr};
  QacZTRQueue& q = *m._queue;
  Log log;
};

TEST_F(QueueTest, PriorityOrdersConstraintsAndPushOrderBreaksTies) {
  LogConstraint low(&m, log, "p5"), urgent(&m, log, "p1"), a(&m, log, "a3"), b(&m, log, "b3");
  q.freeze();
  low.push(5);
  a.push(3);
  urgent.push(1);
  b.push(3);
  EXPECT_TRUE(low.isQueued());
  q.unfreeze();
  EXPECT_EQ(log, (Log{"p1", "a3", "b3", "p5"}));
  EXPECT_TRUE(q.isEmpty());
  EXPECT_FALSE(low.isQueued());
}

TEST_F(QueueTest, PushesThatMustNotQueueLeaveTheListsAlone) {
  LogConstraint c(&m, log, "c");
  q.freeze();
  c.push();
  c.push();  // queued already
  EXPECT_EQ(q._propagation[4].getCount(), 1);
  q.restore();
  m.inhibit(&c);
  c.push();
  EXPECT_TRUE(q.isEmpty());
  c._stamp = 0;
  m._editMode = 1;
  c.push();
  EXPECT_TRUE(q.isEmpty());
}

TEST_F(QueueTest, DelayedPostsComeBeforeWokenConstraintsAndHandlersRunBetween) {
  LogConstraint woken(&m, log, "woken"), later(&m, log, "later", 3), first(&m, log, "first", 0);
  LogHandler handler(&m, log, "handler");
  first.action = [&] { handler.genericPush(); };
  q.freeze();
  woken.push(1);
  q.delayedPush(&later);
  q.delayedPush(&first);
  q.unfreeze();
  EXPECT_EQ(log, (Log{"post first", "first", "handler", "post later", "later", "woken"}));
  EXPECT_EQ(handler.fixedPoints, 1);
  EXPECT_EQ(handler._state, 0u);
}

TEST_F(QueueTest, AddPrioritiesAboveFourShareTheLastDelayedList) {
  LogConstraint c(&m, log, "c", 9);
  q.delayedPush(&c);
  EXPECT_EQ(q._delayed[4].getCount(), 1);
  q.restore();
}

TEST_F(QueueTest, AHandlerPushedTwiceWaitsOnceAndRunsForEveryLaterPush) {
  LogHandler handler(&m, log, "h");
  int again = 1;
  handler.action = [&] {
    if (again-- > 0) handler.genericPush();  // while processing: appended again
  };
  q.freeze();
  handler.genericPush();
  handler.genericPush();
  EXPECT_EQ(q._handlers.getCount(), 1);
  EXPECT_EQ(q._fixedPoint.getCount(), 1);
  EXPECT_EQ(handler._state, 5u);
  q.unfreeze();
  EXPECT_EQ(log, (Log{"h", "h"}));
  EXPECT_EQ(handler.fixedPoints, 1);
}

// Counts its runs.
struct Counted : QacIDemonI {
  int runs = 0;
  void propagate() override { ++runs; }
};

TEST_F(QueueTest, ASimpleHandlerRunsEachDemonOncePerPush) {
  QacZTRSimpleEventHandlerI bare(&m);
  q.freeze();
  bare.genericPush();
  q.unfreeze();
  EXPECT_EQ(bare._state, 0u);  // 4 after its processing, 0 at the fixed point
  Counted first, ranAfterPush, late;
  QacIDemonI* demons[] = {&first, &ranAfterPush, nullptr};
  QacZTRSimpleEventHandlerI handler(&m, demons);
  q.freeze();
  handler.genericPush();
  // A demon that already ran after the push does not run again for it.
  ranAfterPush._stamp = q.getStepStamp() + 1;
  // One attached while the handler waits runs for the pending push.
  late._stamp = 5 * q.getStepStamp() + 100;
  late.propagateOn(&handler);
  q.unfreeze();
  EXPECT_EQ(first.runs, 1);
  EXPECT_EQ(ranAfterPush.runs, 0);
  EXPECT_EQ(late._stamp, handler._pushStamp);
  handler.genericPush();
  EXPECT_EQ(first.runs, 2);
  EXPECT_EQ(ranAfterPush.runs, 1);
}

TEST_F(QueueTest, EmptyProcessCountsOneTickAndRestoresTheRoundingMode) {
  struct Case {
    int mode;
    int after;
  };
  for (Case c : {Case{FE_UPWARD, FE_UPWARD}, Case{FE_DOWNWARD, FE_DOWNWARD}, Case{FE_TOWARDZERO, FE_TONEAREST},
                 Case{FE_TONEAREST, FE_TONEAREST}}) {
    const int64_t processes = q.getProcessCount();
    std::fesetround(c.mode);
    q.process();
    EXPECT_EQ(std::fegetround(), c.after) << c.mode;
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(q.getTickCount(), 1);
    EXPECT_EQ(q.getProcessCount(), processes + 1);
    EXPECT_EQ(q.getFreezeDepth(), 0);
  }
}

TEST_F(QueueTest, PropagationRunsToNearestRounding) {
  LogConstraint c(&m, log, "c");
  int seen = -1;
  c.action = [&] { seen = std::fegetround(); };
  std::fesetround(FE_UPWARD);
  c.push();
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(seen, FE_TONEAREST);
}

// A constraint that wakes itself n times.
class Repeater : public QacZTRConstraintI {
public:
  Repeater(QacZTRManagerI* m, int n) : QacZTRConstraintI(m), left(n) {}
  void post() override {}
  void propagate() override {
    if (--left > 0) push();
  }
  int left;
};

TEST_F(QueueTest, ThePropagationLimitIsCheckedEvery1024Ticks) {
  q.setLimit(1500, 0);
  Repeater shortRun(&m, 1700);  // about 1700 ticks: checked at 1024 only
  shortRun.push();
  EXPECT_EQ(shortRun.left, 0);
  Repeater longRun(&m, 3000);
  m.pushState();
  EXPECT_THROW(longRun.push(), QacZTRFailException);
  EXPECT_EQ(q.getTickCount(), 2048);
  EXPECT_EQ(m._propagationLimitReached, 1);
  m.popState();
  // Zero and negative values mean no limit.
  for (long none : {0l, -5l}) {
    q.setLimit(none, 0);
    Repeater run(&m, 1500);
    run.push();
    EXPECT_EQ(run.left, 0);
  }
}

TEST_F(QueueTest, AReversibleLimitComesBackOnBacktrack) {
  m.pushState();
  q.setLimit(100, 1);
  EXPECT_EQ(q._limit, 100);
  m.popState();
  EXPECT_EQ(q._limit, (int64_t{1} << 53) - 1);
}

TEST_F(QueueTest, AFailureMidPropagationIsCleanedByRestore) {
  LogConstraint failing(&m, log, "failing"), waiting(&m, log, "waiting"), delayed(&m, log, "delayed");
  LogHandler toRun(&m, log, "toRun"), touched(&m, log, "touched");
  failing.action = [&] {
    touched.genericPush();
    q.delayedPush(&delayed);
    waiting.push(5);
    q.addIntRemoved(3, 7);
    q._removedBits = 6;
    toRun.genericPush();
    m.fail();
  };
  m.pushState();
  EXPECT_THROW(failing.push(1), QacZTRFailException);
  m.popState();  // runs the queue's restore
  EXPECT_TRUE(q.isEmpty());
  EXPECT_TRUE(q._fixedPoint.isEmpty());
  EXPECT_EQ(q.getFreezeDepth(), 0);
  EXPECT_FALSE(waiting.isQueued());
  EXPECT_EQ(q.copyIntRemoved(), nullptr);
  EXPECT_EQ(q._removedBits, 0u);
  EXPECT_EQ(toRun.restored, 1);
  EXPECT_EQ(touched.failures, 1);
  EXPECT_EQ(touched._state, 0u);
  // The queue works again and the delayed constraint was forgotten.
  log.clear();
  waiting.push();
  EXPECT_EQ(log, (Log{"waiting"}));
}

TEST_F(QueueTest, ThresholdDemonsRunOnlyAfterLongPropagations) {
  LogConstraint watcher(&m, log, "watcher");
  q.addThresholdDemon(&watcher);
  q.addThresholdDemon(&watcher);  // already last
  EXPECT_EQ(q._thresholdDemons.getCount(), 1);
  q.setThreshold(10, 0);
  Repeater shortRun(&m, 4);
  shortRun.push();
  EXPECT_TRUE(log.empty());
  Repeater longRun(&m, 20);
  longRun.push();
  EXPECT_EQ(log, (Log{"watcher"}));
}

TEST_F(QueueTest, RandomOrderIsAPermutationFixedByTheGeneratorState) {
  auto runOnce = [&](QacZTRManagerI& mm, long randomOrder) {
    Log order;
    std::vector<std::unique_ptr<LogHandler>> handlers;
    for (int i = 0; i < 6; ++i) handlers.push_back(std::make_unique<LogHandler>(&mm, order, std::to_string(i)));
    mm._editMode = 0;
    mm._queue->randomizeOrder(randomOrder);
    mm._queue->freeze();
    for (auto& h : handlers) h->genericPush();
    mm._queue->unfreeze();
    return order;
  };
  QacZTRManagerI other{1, nullptr};
  const Log plain = runOnce(m, 0);
  EXPECT_EQ(plain, (Log{"0", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(q._randomState, 0);
  const Log shuffled = runOnce(m, 1);
  EXPECT_NE(shuffled, plain);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), plain.begin()));
  EXPECT_EQ(runOnce(other, 1), shuffled);
  EXPECT_EQ(q._randomState, other._queue->_randomState);
  // The initial propagation keeps the order and the generator's state.
  const int64_t state = q._randomState;
  m._inInitialPropagation = 1;
  EXPECT_EQ(runOnce(m, 1), plain);
  EXPECT_EQ(q._randomState, state);
}

TEST_F(QueueTest, ListsDoubleAndCompactAfter1024TakenSlots) {
  QacZTRQueueList<QacIDemonI> list;
  std::vector<QacIDemonI*> values(3000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = reinterpret_cast<QacIDemonI*>(i + 1);
  for (int i = 0; i < 129; ++i) list.append(values[i]);
  EXPECT_EQ(list._capacity, 256);
  for (int i = 0; i < 129; ++i) ASSERT_EQ(list.takeFirst(), values[i]);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list._first, 0);
  for (int i = 0; i < 1100; ++i) list.append(values[i]);
  for (int i = 0; i < 1024; ++i) list.takeFirst();
  // 76 live entries after 1024 taken: the next append moves them to the front.
  list.append(values[1100]);
  EXPECT_EQ(list._first, 0);
  EXPECT_EQ(list.getCount(), 77);
  EXPECT_EQ(list.takeFirst(), values[1024]);
}

TEST_F(QueueTest, CellsComeFromAPoolAndChainsGoBackWhole) {
  const long size = q.getSize();
  std::vector<QacZTRIntCell*> cells;
  for (int i = 0; i < 300; ++i) cells.push_back(q.getCell());  // a second block
  EXPECT_GT(q.getSize(), size);
  for (QacZTRIntCell* c : cells) q.freeCell(c);
  q.addIntRemoved(4);
  q.addIntRemoved(10, 12);
  q.addIntRemoved(20);
  q.undoIntRemoved();
  QacZTRIntCell* chain = q.copyIntRemoved();
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->_low, 10);
  EXPECT_EQ(chain->_high, 12);
  EXPECT_EQ(chain->_next->_low, 4);
  EXPECT_EQ(chain->_next->_next, nullptr);
  q.freeCellsInternal(chain);
  EXPECT_EQ(q.getCell(), chain);
  q.addIntIntervalRemoved(5, 9);
  q.updateRemovedBeginInterval(3);
  q.updateRemovedEndInterval(11);
  q.addIntAdded(8);
  QacZTRIntCell* intervals = q._removedIntervals;
  EXPECT_EQ(intervals->_low, 3);
  EXPECT_EQ(intervals->_next->_high, 11);
  q.resetIntSetDomain();
  EXPECT_EQ(q.copyIntIntervalRemoved(), nullptr);
  EXPECT_EQ(q.copyIntAdded(), nullptr);
}

}  // namespace
