#include "engine/core/manager/limits.h"

#include <cfloat>
#include <limits>
#include <ostream>

#include "engine/core/manager/manager_handle.h"
#include "engine/core/manager/search.h"

namespace {

class QacZTRLimitSearchII : public QacZTRGoalI {
public:
  QacZTRLimitSearchII(QacZTRManagerI* m, QacZTRGoalI* goal, QacZTRSearchLimitI* limit)
      : QacZTRGoalI(m), _goal(goal), _limit(limit) {}
  // G = (decrement-branches && activate && goal || fail, labelled by the
  // limit) && deactivate. The entry into the guarded branch counts as
  // neither a branch nor a choice point.
  QacZTRGoalI* execute() override {
    --_manager->_orStack->_numberOfChoicePoints;
    QacZTRGoalI* guarded =
        QacAnd(QacInternalDecrBranches(_manager), QacZTRActivateLimit(_manager, _limit), _goal);
    QacZTRGoalI* choice = QacOr(guarded, QacGoalSilentFail(_manager), _limit);
    return QacAnd(choice, QacZTRDeactivateLimit(_manager, _limit));
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacZTRLimitSearchI"); }

private:
  QacZTRGoalI* _goal;
  QacZTRSearchLimitI* _limit;
};

class QacZTRActivateLimitI : public QacZTRGoalI {
public:
  QacZTRActivateLimitI(QacZTRManagerI* m, QacZTRSearchLimitI* limit) : QacZTRGoalI(m), _limit(limit) {}
  QacZTRGoalI* execute() override {
    _manager->addMonitor(_limit);
    _limit->activate();
    _limit->init();
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacZTRActivateLimit"); }

private:
  QacZTRSearchLimitI* _limit;
};

class QacZTRDeactivateLimitI : public QacZTRGoalI {
public:
  QacZTRDeactivateLimitI(QacZTRManagerI* m, QacZTRSearchLimitI* limit) : QacZTRGoalI(m), _limit(limit) {}
  QacZTRGoalI* execute() override {
    _limit->deactivate();
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacZTRDeactivateLimit"); }

private:
  QacZTRSearchLimitI* _limit;
};

class QacInternalDecrBranchesI : public QacZTRGoalI {
public:
  using QacZTRGoalI::QacZTRGoalI;
  QacZTRGoalI* execute() override {
    --_manager->_numberOfBranches;
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacInternalDecrBranches"); }
};

}  // namespace

bool QacZTRSearchLimitI::isChecking() const {
  return _active && _manager->_currentSearch && _manager->_currentSearch->_limitsStatus;
}

long QacZTRSearchLimitI::checkWrapper() {
  if (!_reached && isChecking()) _reached = check();
  return _reached;
}

long QacZTRSearchLimitI::checkTimeLimitWrapper() {
  if (!_reached && isChecking()) _reached = checkTimeLimit();
  return _reached;
}

void QacZTRSearchLimitI::display(std::ostream& out) const { out << "a search limit"; }

void QacZTRSearchLimitI::activate() {
  _manager->saveValue(&_reached);
  _manager->saveValue(&_active);
  _reached = 0;
  _active = 1;
}

void QacZTRSearchLimitI::deactivate() {
  _manager->saveValue(&_active);
  _active = 0;
}

void QacZTRSearchLimitI::stopIfNeeded() {
  if (_manager->_stopped) _manager->silentFail(nullptr);
  if (!checkWrapper()) return;
  if (_manager->isGlobalLimit(this)) _manager->stopDueToGlobalLimit();
  _manager->silentFail(this);
}

long QacZTRManagerI::ParameteredLimitI::check() const {
  if (_timeLimit <= DBL_MAX && _timeLimit + _timeBase <= _manager->getTimeInCP()) return 1;
  if (_failLimit != NoCount && _failLimit + _failBase <= _manager->_numberOfFails) return 1;
  if (_choicePointLimit != NoCount &&
      _choicePointLimit + _choicePointBase <= _manager->_orStack->_numberOfChoicePoints)
    return 1;
  if (_branchLimit != NoCount && _branchLimit + _branchBase <= _manager->_numberOfBranches) return 1;
  return 0;
}

void QacZTRManagerI::ParameteredLimitI::init() {
  if (_startStamp != -1) return;
  _manager->saveValue(&_startStamp);
  _startStamp = _manager->_solveDepth;
  _timeBase = _manager->getTimeInCP();
  _failBase = _manager->_numberOfFails;
  _choicePointBase = _manager->_orStack->_numberOfChoicePoints;
  _branchBase = _manager->_numberOfBranches;
}

void QacZTRManagerI::ParameteredLimitI::whenEndGoal(QacZTRGoal) {
  if ((_manager->_numberOfGoals & 63) == 0) stopIfNeeded();
}

QacZTRSearchLimitI* QacManagerLimit(QacZTRManagerI* manager, double time, long fails, long choicePoints,
                                    long branches) {
  return new (manager) QacZTRManagerI::ParameteredLimitI(manager, time, fails, choicePoints, branches);
}

namespace {
constexpr double NoTime = std::numeric_limits<double>::infinity();
constexpr long NoCount = QacZTRManagerI::ParameteredLimitI::NoCount;
}  // namespace

QacSearchLimit QacTimeLimit(QacZTRManager manager, double seconds) {
  return QacManagerLimit(manager.checked("QacTimeLimit"), seconds, NoCount, NoCount, NoCount);
}
QacSearchLimit QacFailLimit(QacZTRManager manager, long fails) {
  return QacManagerLimit(manager.checked("QacFailLimit"), NoTime, fails, NoCount, NoCount);
}
QacSearchLimit QacOrLimit(QacZTRManager manager, long choicePoints) {
  return QacManagerLimit(manager.checked("QacOrLimit"), NoTime, NoCount, choicePoints, NoCount);
}
QacSearchLimit QacBranchLimit(QacZTRManager manager, long branches) {
  return QacManagerLimit(manager.checked("QacBranchLimit"), NoTime, NoCount, NoCount, branches);
}

QacZTRGoalI* QacZTRLimitSearchI(QacZTRManagerI* manager, QacZTRGoalI* goal, QacZTRSearchLimitI* limit) {
  return new (manager) QacZTRLimitSearchII(manager, goal, limit);
}
QacZTRGoalI* QacLimitSearch(QacZTRGoalI* goal, QacSearchLimit limit) {
  return QacZTRLimitSearchI(goal->getManager(), goal, limit.getImpl());
}
QacZTRGoalI* QacZTRActivateLimit(QacZTRManagerI* manager, QacZTRSearchLimitI* limit) {
  return new (manager) QacZTRActivateLimitI(manager, limit);
}
QacZTRGoalI* QacZTRDeactivateLimit(QacZTRManagerI* manager, QacZTRSearchLimitI* limit) {
  return new (manager) QacZTRDeactivateLimitI(manager, limit);
}
QacZTRGoalI* QacInternalDecrBranches(QacZTRManagerI* manager) {
  return new (manager) QacInternalDecrBranchesI(manager);
}
