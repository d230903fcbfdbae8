// Search limits: monitors that stop a search, or the goal they guard, when a
// budget of time, fails, choice points or branches is used up.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/monitors.h"

class QacZTRManager;

class QacZTRSearchLimitI : public QacZTRSearchMonitorI {
public:
  explicit QacZTRSearchLimitI(QacZTRManagerI* manager) : _manager(manager) {}

  // Whether the budget is used up.
  virtual long check() const { return 0; }
  // The time part alone.
  virtual long checkTimeLimit() const { return 0; }
  virtual long checkTimeLimitWrapper();
  // Records the starting point of the budget.
  virtual void init() {}
  virtual void display(std::ostream& out) const;
  // The reached value, computed once per activation.
  virtual long checkWrapper();

  void whenSuccess() override { stopIfNeeded(); }
  void whenChoicePoint() override { stopIfNeeded(); }
  void whenAfterFail() override { stopIfNeeded(); }

  void activate();
  void deactivate();
  // Fails when the limit is reached: back to the choice point labelled with
  // this limit, or, for the manager's global limit, out of the whole search.
  void stopIfNeeded();

  QacZTRManagerI* getManager() const { return _manager; }
  long isReached() const { return _reached; }
  long isActive() const { return _active; }

protected:
  bool isChecking() const;

  QacZTRManagerI* _manager;
  int64_t _reached = 0;
  int64_t _active = 0;
};

// A count of 2^53-1 or an infinite time means no limit for that measure.
class QacZTRManagerI::ParameteredLimitI : public QacZTRSearchLimitI {
public:
  static constexpr int64_t NoCount = (int64_t{1} << 53) - 1;

  ParameteredLimitI(QacZTRManagerI* manager, double time, int64_t fails, int64_t choicePoints, int64_t branches)
      : QacZTRSearchLimitI(manager), _timeLimit(time), _failLimit(fails), _choicePointLimit(choicePoints),
        _branchLimit(branches) {}
  long check() const override;
  void init() override;
  void whenEndGoal(QacZTRGoal goal) override;

private:
  double _timeLimit;
  int64_t _failLimit;
  int64_t _choicePointLimit;
  int64_t _branchLimit;
  int64_t _startStamp = -1;
  double _timeBase = 0;
  int64_t _failBase = 0;
  int64_t _choicePointBase = 0;
  int64_t _branchBase = 0;
};

class QacSearchLimit {
public:
  QacSearchLimit(QacZTRSearchLimitI* impl = nullptr) : _impl(impl) {}
  QacZTRSearchLimitI* getImpl() const { return _impl; }

private:
  QacZTRSearchLimitI* _impl;
};

QacSearchLimit QacTimeLimit(QacZTRManager manager, double seconds);
QacSearchLimit QacFailLimit(QacZTRManager manager, long fails);
QacSearchLimit QacOrLimit(QacZTRManager manager, long choicePoints);
QacSearchLimit QacBranchLimit(QacZTRManager manager, long branches);
QacZTRSearchLimitI* QacManagerLimit(QacZTRManagerI* manager, double time, long fails, long choicePoints,
                                    long branches);

// Runs `goal` with `limit` active; a reached limit fails the goal as a whole.
QacZTRGoalI* QacLimitSearch(QacZTRGoalI* goal, QacSearchLimit limit);
QacZTRGoalI* QacZTRLimitSearchI(QacZTRManagerI* manager, QacZTRGoalI* goal, QacZTRSearchLimitI* limit);
QacZTRGoalI* QacZTRActivateLimit(QacZTRManagerI* manager, QacZTRSearchLimitI* limit);
QacZTRGoalI* QacZTRDeactivateLimit(QacZTRManagerI* manager, QacZTRSearchLimitI* limit);
QacZTRGoalI* QacInternalDecrBranches(QacZTRManagerI* manager);
