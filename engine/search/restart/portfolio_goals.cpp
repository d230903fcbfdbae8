#include "engine/search/restart/portfolio_goals.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/int_goals.h"
#include "engine/search/restart/restart_search.h"

namespace {
constexpr long MaxLimit = 9007199254740991L;  // 2^53 - 1
}

long QacRestartFailLimitI::check() const {
  const long reached = _manager->getNumberOfFails() - _base >= _fails ? 1 : 0;
  if (_reached) *_reached = reached;
  return reached;
}

void QacRestartFailLimitI::init() { _base = _manager->getNumberOfFails(); }

void QacRestartFailLimitI::whenEndGoal(QacZTRGoal) {}

long QacIncreaseFailLimit(long limit, double factor) {
  if (limit < 0 || limit >= MaxLimit) return MaxLimit;
  const double grown = std::floor(double(limit) * factor);
  if (!(grown < double(MaxLimit))) return MaxLimit;
  const long next = static_cast<long>(grown);
  return next > limit ? next : limit + 1;
}

namespace {

class QacAfterSubGoalI : public QacZTRGoalI {
public:
  QacAfterSubGoalI(QacZTRManagerI* m, long* failLimit) : QacZTRGoalI(m), _failLimit(failLimit) {}
  // Without a branch record, a member that succeeds leaves the round's
  // limit as it is.
  QacZTRGoalI* execute() override { return nullptr; }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacAfterSubGoal"); }

private:
  long* _failLimit;
};

class QacPortfolioInternalGoalI : public QacZTRGoalI {
public:
  QacPortfolioInternalGoalI(QacZTRManagerI* m, QacZTRGoalArray goals, long globalFailLimit, long failLimit,
                            double factor, long rounds, int64_t* flag, QacRestartSearch* search)
      : QacZTRGoalI(m), _goals(goals), _globalFailLimit(globalFailLimit), _failLimit(failLimit), _factor(factor),
        _roundsLeft(rounds), _flag(flag), _search(search) {}

  QacZTRGoalI* execute() override {
    if (_search) _search->imposeForFindingAnySolution();
    const long fails = _manager->getNumberOfFails();
    if (_firstFails < 0) _firstFails = fails;
    if (*_flag == 0) fail();
    if (_globalFailLimit > 0 && fails - _firstFails >= _globalFailLimit) fail();
    const long n = _goals._getSize();
    if (n == 0) fail();
    if (_next >= n) {
      _next = 0;
      _failLimit = QacIncreaseFailLimit(_failLimit, _factor);
      if (_roundsLeft == 0) fail();
      if (_roundsLeft > 0 && --_roundsLeft == 0) fail();
    }
    QacZTRGoalI* goal = _goals[_next++];
    *_flag = 0;
    QacZTRSearchLimitI* limit = new (_manager) QacRestartFailLimitI(_manager, _failLimit, _flag);
    QacZTRGoalI* run = QacAnd(goal, new (_manager) QacAfterSubGoalI(_manager, &_failLimit));
    return QacSilentOr(QacLimitSearch(run, QacSearchLimit(limit)), this);
  }
  void display(std::ostream& out) const override { out << "QacPortfolioInternalGoalI"; }

private:
  QacZTRGoalArray _goals;
  long _globalFailLimit;
  long _failLimit;
  long _firstFails = -1;
  double _factor;
  long _next = 0;
  long _roundsLeft;
  int64_t* _flag;
  QacRestartSearch* _search;
};

class QacCallPortfolioI : public QacZTRGoalI {
public:
  QacCallPortfolioI(QacZTRManagerI* m, QacZTRGoalI* portfolio) : QacZTRGoalI(m), _portfolio(portfolio) {}
  QacZTRGoalI* execute() override { return _portfolio; }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacCallPortfolio"); }

private:
  QacZTRGoalI* _portfolio;
};

class QacZTRRestartInternalGoalI : public QacZTRGoalI {
public:
  QacZTRRestartInternalGoalI(QacZTRManagerI* m, QacZTRGoalI* goal, long failLimit, double factor, int64_t* flag)
      : QacZTRGoalI(m), _goal(goal), _failLimit(failLimit), _factor(factor), _flag(flag) {}
  QacZTRGoalI* execute() override {
    if (*_flag == 0) fail();
    *_flag = 0;
    QacZTRSearchLimitI* limit = new (_manager) QacRestartFailLimitI(_manager, _failLimit, _flag);
    _failLimit = QacIncreaseFailLimit(_failLimit, _factor);
    return QacSilentOr(QacLimitSearch(_goal, QacSearchLimit(limit)), this);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacZTRRestartInternalGoal"); }

private:
  QacZTRGoalI* _goal;
  long _failLimit;
  double _factor;
  int64_t* _flag;
};

class QacAllowStrongInferenceI : public QacZTRGoalI {
public:
  using QacZTRGoalI::QacZTRGoalI;
  QacZTRGoalI* execute() override { return _manager->allowStrongInference(), nullptr; }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacAllowStrongInference"); }
};

class QacDisallowStrongInferenceI : public QacZTRGoalI {
public:
  using QacZTRGoalI::QacZTRGoalI;
  QacZTRGoalI* execute() override { return _manager->disallowStrongInference(), nullptr; }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDisallowStrongInference"); }
};

class QacAllowStrongInferenceAndExecuteI : public QacZTRGoalI {
public:
  QacAllowStrongInferenceAndExecuteI(QacZTRManagerI* m, QacZTRGoalI* goal) : QacZTRGoalI(m), _goal(goal) {}
  QacZTRGoalI* execute() override {
    _manager->allowStrongInference();
    return QacAnd(_goal, new (_manager) QacDisallowStrongInferenceI(_manager));
  }
  void display(std::ostream& out) const override {
    out << " AllowStrongInf(" << (_goal->getName() ? _goal->getName() : "GOAL") << ")";
  }

private:
  QacZTRGoalI* _goal;
};

class QacDisallowStrongInferenceAndExecuteI : public QacZTRGoalI {
public:
  QacDisallowStrongInferenceAndExecuteI(QacZTRManagerI* m, QacZTRGoalI* goal) : QacZTRGoalI(m), _goal(goal) {}
  QacZTRGoalI* execute() override {
    _manager->disallowStrongInference();
    return _goal;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDisallowStrongInferenceAndExecute"); }

private:
  QacZTRGoalI* _goal;
};

class QacRestartAssignmentGoalI : public QacZTRGoalI {
public:
  QacRestartAssignmentGoalI(QacZTRManagerI* m, QacZTRIntVarArray vars, const long* preferred)
      : QacZTRGoalI(m), _vars(vars), _preferred(preferred) {}
  QacZTRGoalI* execute() override {
    long best = -1;
    const long n = _vars._getSize();
    for (long i = 0; i < n; ++i) {
      QacZTRIntVarI* x = _vars[i];
      if (!x->isBound() && (best < 0 || x->getSize() < _vars[best]->getSize())) best = i;
    }
    if (best < 0) return nullptr;
    QacZTRIntVarI* x = _vars[best];
    long v = _preferred ? _preferred[best] : INT64_MIN;
    if (v == INT64_MIN || !x->isInDomain(v)) {
      const long min = x->getMin(), max = x->getMax();
      const long span = (max - min) - 2;
      const long draw = span > 1 ? static_cast<long>(_manager->getRandom()->getInt(static_cast<uint64_t>(span))) : 0;
      v = min + draw;
      while (!x->isInDomain(v)) ++v;
    }
    QacZTRGoalI* choice = QacOr(new (_manager) QacSetValueBasicI(_manager, x, v),
                                new (_manager) QacRemoveValueBasicI(_manager, x, v));
    return QacAnd(choice, this);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacRestartAssignmentGoal"); }

private:
  QacZTRIntVarArray _vars;
  const long* _preferred;
};

}  // namespace

QacZTRGoalI* QacPortfolioGoal(QacZTRManagerI* m, QacZTRGoalArray goals, long failLimit, double factor,
                              long roundLimit, int64_t* flag, QacRestartSearch* search) {
  if (!flag) {
    flag = static_cast<int64_t*>(m->allocate(sizeof(int64_t)));
  }
  *flag = 1;
  auto* p = new (m) QacPortfolioInternalGoalI(m, goals, -1, failLimit, factor, roundLimit, flag, search);
  return new (m) QacCallPortfolioI(m, p);
}

QacZTRGoalI* QacPortfolioGoalGlobalFailLimit(QacZTRManagerI* m, QacZTRGoalArray goals, long failLimit, double factor,
                                             long globalFailLimit, QacRestartSearch* search) {
  auto* flag = static_cast<int64_t*>(m->allocate(sizeof(int64_t)));
  *flag = 1;
  auto* p = new (m) QacPortfolioInternalGoalI(m, goals, globalFailLimit, failLimit, factor, -1, flag, search);
  return new (m) QacCallPortfolioI(m, p);
}

QacZTRGoalI* QacRestartGoal(QacZTRManagerI* m, QacZTRGoalI* goal, long failLimit, double factor) {
  char text[96];
  if (failLimit < 0) {
    std::snprintf(text, sizeof text, "Restart goal fail limit %ld is negative.", failLimit);
    throw QacException(1067, QacCopyString(text), 1);
  }
  if (factor < 0) {
    std::snprintf(text, sizeof text, "Restart goal factor %f is negative.", factor);
    throw QacException(1068, QacCopyString(text), 1);
  }
  auto* flag = static_cast<int64_t*>(m->allocate(sizeof(int64_t)));
  *flag = 1;
  return new (m) QacZTRRestartInternalGoalI(m, goal, failLimit, factor, flag);
}

QacZTRGoalI* QacAllowStrongInference(QacZTRManagerI* m) { return new (m) QacAllowStrongInferenceI(m); }
QacZTRGoalI* QacDisallowStrongInference(QacZTRManagerI* m) { return new (m) QacDisallowStrongInferenceI(m); }
QacZTRGoalI* QacAllowStrongInferenceAndExecute(QacZTRGoalI* goal) {
  QacZTRManagerI* m = goal->getManager();
  return new (m) QacAllowStrongInferenceAndExecuteI(m, goal);
}
QacZTRGoalI* QacDisallowStrongInferenceAndExecute(QacZTRGoalI* goal) {
  QacZTRManagerI* m = goal->getManager();
  return new (m) QacDisallowStrongInferenceAndExecuteI(m, goal);
}
QacZTRGoalI* QacRestartAssignmentGoal(QacZTRManagerI* m, QacZTRIntVarArray vars, const long* preferred) {
  return new (m) QacRestartAssignmentGoalI(m, vars, preferred);
}
