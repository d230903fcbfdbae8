// Demons and constraint posting: the pusher runs each pending demon once in
// batches, inhibited demons stay quiet on their branch, and constraints given
// in edit mode are posted by priority when a search starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/demon_pusher.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/propagation.h"
#include "engine/core/manager/search.h"
#include "manager_test_support.h"

namespace {

using kal_test::goal;

// A demon that keeps a push stamp, so the pusher can queue it.
class CountingDemon : public QacZTRDemonI {
public:
  explicit CountingDemon(QacZTRManagerI* m, std::vector<int>* log = nullptr, int id = 0)
      : QacZTRDemonI(m), _log(log), _id(id) {}
  int64_t _getPushStamp() const override { return _pushStamp; }
  void _setPushStamp(int64_t s) override { _pushStamp = s; }
  void propagate() override {
    ++runs;
    if (_log) _log->push_back(_id);
  }
  int runs = 0;

private:
  int64_t _pushStamp = QacIDemonI::Inhibited;
  std::vector<int>* _log;
  int _id;
};

// An event handler that records when the queue runs it, to see the pusher
// give control back between batches.
class Marker : public QacZTREventHandlerI {
public:
  Marker(QacZTRManagerI* m, std::vector<int>& log) : QacZTREventHandlerI(m), _log(log) {}
  void process() override {
    _log.push_back(-1);
    _state = 0;
  }
  void restore() override {}
  long getSize() const override { return 0; }
  void display(std::ostream&) const override {}

private:
  std::vector<int>& _log;
};

class DemonTest : public ::testing::Test {
protected:
  QacZTRManagerI m{1, nullptr};
};

TEST_F(DemonTest, PushingTwiceQueuesOnceAndBatchesGiveControlBack) {
  std::vector<int> log;
  std::vector<CountingDemon> demons;
  demons.reserve(2500);
  for (int i = 0; i < 2500; ++i) demons.emplace_back(&m, &log, i);
  Marker marker(&m, log);
  QacZTRQueue* queue = m._queue;
  queue->freeze();
  for (auto& d : demons) m.push(&d);
  m.push(&demons[7]);
  queue->appendHandler(&marker);
  m._editMode = 0;
  queue->unfreeze();
  for (const auto& d : demons) ASSERT_EQ(d.runs, 1);
  // 1000 demons, the marker, 1000 demons, 500 demons.
  std::vector<int> shape;
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i] == -1) shape.push_back(static_cast<int>(i));
  EXPECT_EQ(shape, (std::vector<int>{1000}));
  EXPECT_EQ(log.size(), 2501u);
  EXPECT_EQ(log[1001], 1000);
  EXPECT_EQ(log.back(), 2499);
}

TEST_F(DemonTest, AnInhibitedDemonStaysQuietUntilBacktracking) {
  CountingDemon demon(&m);
  m._editMode = 0;
  m.pushState();
  m.inhibit(&demon);
  EXPECT_TRUE(demon.isInhibited());
  m.push(&demon);
  EXPECT_EQ(demon.runs, 0);
  m.popState();
  EXPECT_FALSE(demon.isInhibited());
  m.push(&demon);
  EXPECT_EQ(demon.runs, 1);
}

TEST_F(DemonTest, DemonsAndGoalsWrapEachOther) {
  CountingDemon demon(&m);
  EXPECT_TRUE(m.solve(demon.toGoal(), 0));
  EXPECT_EQ(demon.runs, 1);
  int ran = 0;
  QacZTRGoalI* g = goal(&m, [&]() -> QacZTRGoalI* {
    ++ran;
    return nullptr;
  });
  QacIDemonI* pusher = g->toDemon();
  // Propagating the demon pushes the goal; the search loop runs it.
  EXPECT_TRUE(m.solve(goal(&m, [pusher]() -> QacZTRGoalI* {
                        pusher->propagate();
                        return nullptr;
                      }),
                      0));
  EXPECT_EQ(ran, 1);
}

// A constraint that logs its prepropagation and posting.
class LoggingConstraint : public QacZTRConstraintI {
public:
  LoggingConstraint(QacZTRManagerI* m, std::vector<std::string>& log, std::string name, long priority)
      : QacZTRConstraintI(m), _log(log), _name(std::move(name)), _priority(priority) {}
  void post() override { _log.push_back("post " + _name); }
  void propagate() override {}
  void prepropagate() override { _log.push_back("pre " + _name); }
  long getAddPriority() const override { return _priority; }

private:
  std::vector<std::string>& _log;
  std::string _name;
  long _priority;
};

TEST_F(DemonTest, EditModeConstraintsArePostedByPriorityAfterAllArePrepropagated) {
  std::vector<std::string> log;
  LoggingConstraint late(&m, log, "late", 9), first(&m, log, "first", 0), mid(&m, log, "mid", 2);
  m.add(&late);
  m.add(&first);
  m.add(&mid);
  m.add(&first);  // added once
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(m.solve(QacGoalTrueAux(&m), 0));
  EXPECT_EQ(log, (std::vector<std::string>{"pre first", "pre mid", "pre late", "post first", "post mid",
                                           "post late"}));
  EXPECT_TRUE(m.isInEditMode());
}

TEST_F(DemonTest, PendingConstraintsSpanBlocksInOrder) {
  std::vector<std::string> log;
  std::vector<std::unique_ptr<LoggingConstraint>> constraints;
  for (int i = 0; i < 300; ++i) {
    constraints.push_back(std::make_unique<LoggingConstraint>(&m, log, std::to_string(i), 1));
    m.add(constraints.back().get());
  }
  EXPECT_TRUE(m.solve(QacGoalTrueAux(&m), 0));
  std::vector<std::string> posts;
  for (const auto& line : log)
    if (line.rfind("post ", 0) == 0) posts.push_back(line.substr(5));
  ASSERT_EQ(posts.size(), 300u);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(posts[i], std::to_string(i));
}

TEST_F(DemonTest, ConstraintsAddedDuringASearchArePostedAtOnceAndComeBackWithTheTrail) {
  std::vector<std::string> log;
  LoggingConstraint c(&m, log, "c", 0);
  QacZTRGoalI* adder = goal(&m, [&, this]() -> QacZTRGoalI* {
    m.add(&c);
    EXPECT_EQ(log.size(), 2u);
    m.fail();
  });
  EXPECT_FALSE(m.solve(QacOr(adder, QacGoalFailAux(&m)), 0));
  // The added flag went back with the branch: the constraint can be added again.
  EXPECT_FALSE(c.hasBeenAdded());
}

TEST_F(DemonTest, AddingNothingIsAnEmptyHandle) {
  testing::internal::CaptureStderr();
  try {
    m.add(static_cast<QacZTRConstraintI*>(nullptr));
    FAIL() << "no error";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 39);
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("add QacConstraint"), std::string::npos);
}

}  // namespace
