#include "engine/search/restart/restart_goals.h"

#include <ostream>
#include <new>

#include "engine/core/manager/goals.h"
#include "engine/core/manager/limits.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/objective_filter.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/restart/portfolio_goals.h"

namespace {

class QacImposeBeforeSearchI : public QacZTRGoalI {
public:
  QacImposeBeforeSearchI(QacZTRManagerI* m, QacRestartSearch* search, const QacObjectiveValue& lower,
                         const QacObjectiveValue& upper, QacRestartSearch::Improvement improvement)
      : QacZTRGoalI(m), _search(search), _lower(lower), _upper(upper), _improvement(improvement) {}
  QacZTRGoalI* execute() override {
    _search->imposeBeforeSearch(_lower, _upper, _improvement);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacImposeBeforeSearch"); }

private:
  QacRestartSearch* _search;
  QacObjectiveValue _lower;
  QacObjectiveValue _upper;
  QacRestartSearch::Improvement _improvement;
};

class QacImposeForFindingAnySolutionI : public QacZTRGoalI {
public:
  QacImposeForFindingAnySolutionI(QacZTRManagerI* m, QacRestartSearch* search) : QacZTRGoalI(m), _search(search) {}
  QacZTRGoalI* execute() override {
    _search->imposeForFindingAnySolution();
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacImposeForFindingAnySolution"); }

private:
  QacRestartSearch* _search;
};

class QacImposeForImprovingASolutionI : public QacZTRGoalI {
public:
  QacImposeForImprovingASolutionI(QacZTRManagerI* m, QacRestartSearch* search, QacRestartPool::Solution* s)
      : QacZTRGoalI(m), _search(search), _solution(s) {}
  QacZTRGoalI* execute() override {
    _search->imposeForImprovingSolutionSlightly(_solution);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacImposeForImprovingASolution"); }

private:
  QacRestartSearch* _search;
  QacRestartPool::Solution* _solution;
};

class QacNewDiveGoalI : public QacZTRGoalI {
public:
  QacNewDiveGoalI(QacZTRManagerI* m, QacRestartSearch* search, QacZTRGoalI* goal, long failLimit, int64_t* reached)
      : QacZTRGoalI(m), _search(search), _goal(goal), _failLimit(failLimit), _reached(reached) {}
  QacZTRGoalI* execute() override {
    QacZTRSearchLimitI* limit = new (_manager) QacRestartFailLimitI(_manager, _failLimit, _reached);
    return QacLimitSearch(_goal, QacSearchLimit(limit));
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacNewDiveGoal"); }

protected:
  QacRestartSearch* _search;
  QacZTRGoalI* _goal;
  long _failLimit;
  int64_t* _reached;
};

class QacDiveGoalI : public QacNewDiveGoalI {
public:
  QacDiveGoalI(QacZTRManagerI* m, QacRestartSearch* search, QacZTRGoalI* goal, const QacObjectiveValue& lower,
               const QacObjectiveValue& upper, long failLimit, int64_t* reached)
      : QacNewDiveGoalI(m, search, goal, failLimit, reached), _lower(lower), _upper(upper) {}
  QacZTRGoalI* execute() override {
    _search->setObjRange(_lower, _upper);
    return QacNewDiveGoalI::execute();
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDiveGoal"); }

private:
  QacObjectiveValue _lower;
  QacObjectiveValue _upper;
};

class QacSetVariableGoalI : public QacZTRGoalI {
public:
  QacSetVariableGoalI(QacZTRManagerI* m, int64_t* target, long value) : QacZTRGoalI(m), _target(target), _value(value) {}
  QacZTRGoalI* execute() override {
    *_target = _value;
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacSetVariableGoal"); }

private:
  int64_t* _target;
  long _value;
};

class QacFixVarRangeI : public QacZTRGoalI {
public:
  QacFixVarRangeI(QacZTRManagerI* m, QacZTRIntVarI* var, long min, long max)
      : QacZTRGoalI(m), _var(var), _min(min), _max(max) {}
  QacZTRGoalI* execute() override {
    if (_min > _max) _manager->fail();
    _var->setRange(_min, _max);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacFixVarRange"); }

private:
  QacZTRIntVarI* _var;
  long _min;
  long _max;
};

// Fixes the variables to the values of a solution found by a dive, and the
// objective with them: the solution is reported from this search's state.
class QacRestartFixSolutionI : public QacZTRGoalI {
public:
  QacRestartFixSolutionI(QacZTRManagerI* m, QacRestartSearch* search, QacRestartPool::Solution* s)
      : QacZTRGoalI(m), _search(search), _solution(s) {}
  QacZTRGoalI* execute() override {
    QacZTRQueue* queue = _manager->getQueue();
    QacZTRIntVarArray vars = _search->getVariables();
    queue->freeze();
    try {
      for (long i = 0; i < _search->getNbVar(); ++i)
        if (_solution->_values[i] != QacRestartPool::Unfixed) vars[i]->setValue(_solution->_values[i]);
    } catch (...) {
      queue->unfreeze();
      throw;
    }
    queue->unfreeze();
    return _search->getCompletion()->getFinishingGoal();
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacRestartFixSolution"); }

private:
  QacRestartSearch* _search;
  QacRestartPool::Solution* _solution;
};

QacZTRGoalI* reportGoal(QacZTRManagerI* m, QacRestartSearch* search) {
  QacRestartPool::Solution* s = search->_reportedSolution;
  if (!s) return nullptr;
  // A copy: the pool may reuse its solutions before the search backtracks.
  QacRestartPool::Solution* copy = search->getPool()->getNewSolution(s);
  copy->_kept = 1;
  search->_reportedSolution = nullptr;
  return new (m) QacRestartFixSolutionI(m, search, copy);
}

class QacOptimizationCallI : public QacZTRGoalI {
public:
  QacOptimizationCallI(QacZTRManagerI* m, QacRestartSearch* search, int64_t* code)
      : QacZTRGoalI(m), _search(search), _code(code) {}
  QacZTRGoalI* execute() override {
    const long c = _search->optimizationCall();
    *_code = c;
    return c == 2 ? this : nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacOptimizationCall"); }

private:
  QacRestartSearch* _search;
  int64_t* _code;
};

class QacRestartOptimizationCallI : public QacZTRGoalI {
public:
  QacRestartOptimizationCallI(QacZTRManagerI* m, QacRestartSearch* search, int64_t* stop)
      : QacZTRGoalI(m), _search(search), _stop(stop) {}
  QacZTRGoalI* execute() override {
    if (_search->newNextOpt()) return reportGoal(_manager, _search);
    if (QacZTRSearchLimitI* limit = _manager->_globalLimit) limit->whenAfterFail();
    *_stop = 1;
    fail();
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacRestartOptimizationCall"); }

private:
  QacRestartSearch* _search;
  int64_t* _stop;
};

// One optimisation step per solution; backtracking into it runs the next.
class QacRestartOptimizationLoopI : public QacZTRGoalI {
public:
  QacRestartOptimizationLoopI(QacZTRManagerI* m, QacRestartSearch* search, int64_t* stop)
      : QacZTRGoalI(m), _search(search), _stop(stop) {}
  QacZTRGoalI* execute() override {
    if (*_stop) {
      *_stop = 0;
      fail();
    }
    QacZTRGoalI* call = new (_manager) QacRestartOptimizationCallI(_manager, _search, _stop);
    return QacSilentOr(QacSilentOr(call, QacGoalFailAux(_manager)), this);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacRestartOptimizationLoop"); }

private:
  QacRestartSearch* _search;
  int64_t* _stop;
};

class QacSkipForbiddenI : public QacZTRGoalI {
public:
  QacSkipForbiddenI(QacZTRManagerI* m, QacRestartSearch* search) : QacZTRGoalI(m), _search(search) {}
  QacZTRGoalI* execute() override {
    if (_search->isForbidden()) fail();
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacSkipForbidden"); }

private:
  QacRestartSearch* _search;
};

class QacDecisionEnumerationGoalI : public QacZTRGoalI {
public:
  QacDecisionEnumerationGoalI(QacZTRManagerI* m, QacRestartSearch* search) : QacZTRGoalI(m), _search(search) {}
  // The remaining solutions come from one complete search, less those the
  // restarts already reported.
  QacZTRGoalI* execute() override {
    QacRestartCompletion::Portfolio* p = _search->getCompletion()->getDecisionPortfolio();
    if (p->getSize() == 0) fail();
    _search->forbidSolution(_search->_workingSolution);
    QacZTRGoalI* complete = QacAnd(QacImposeForFindingAnySolution(_manager, _search), p->getGoal(0)->_goal);
    return QacAnd(complete, new (_manager) QacSkipForbiddenI(_manager, _search));
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDecisionEnumerationGoal"); }

private:
  QacRestartSearch* _search;
};

class QacDecisionCallGoalI : public QacZTRGoalI {
public:
  QacDecisionCallGoalI(QacZTRManagerI* m, QacRestartSearch* search, QacRestartSearch::DecisionState* state,
                       int64_t* stop)
      : QacZTRGoalI(m), _search(search), _state(state), _stop(stop) {}
  QacZTRGoalI* execute() override {
    const QacRestartSearch::Status s = _search->decisionCall(_state);
    if (s == QacRestartSearch::solutionFound || s == QacRestartSearch::improvingSolutionFound)
      return reportGoal(_manager, _search);
    if (s == QacRestartSearch::failure) {
      *_stop = 1;
      _manager->silentFail();
    }
    if (!_search->globalLimitReached()) return this;
    _manager->silentFail();
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDecisionCallGoal"); }

private:
  QacRestartSearch* _search;
  QacRestartSearch::DecisionState* _state;
  int64_t* _stop;
};

class QacExtendLoopGoalI : public QacZTRGoalI {
public:
  QacExtendLoopGoalI(QacZTRManagerI* m, QacRestartSearch* search, QacRestartSearch::DecisionState* state,
                     int64_t* stop, long remaining)
      : QacZTRGoalI(m), _search(search), _state(state), _stop(stop), _remaining(remaining) {}
  QacZTRGoalI* execute() override {
    if (*_stop) _manager->silentFail();
    if (_remaining <= 0) return new (_manager) QacDecisionEnumerationGoalI(_manager, _search);
    --_remaining;
    return QacOr(new (_manager) QacDecisionCallGoalI(_manager, _search, _state, _stop), this);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacExtendLoopGoal"); }

private:
  QacRestartSearch* _search;
  QacRestartSearch::DecisionState* _state;
  int64_t* _stop;
  long _remaining;
};

class QacRestartDecisionGoalI : public QacZTRGoalI {
public:
  QacRestartDecisionGoalI(QacZTRManagerI* m, QacRestartSearch* search) : QacZTRGoalI(m), _search(search) {}
  QacZTRGoalI* execute() override {
    const long n = _search->params().EnumerationThreshold;
    auto* stop = static_cast<int64_t*>(_manager->allocate(sizeof(int64_t)));
    *stop = 0;
    void* block = _manager->allocate(sizeof(QacRestartSearch::DecisionState));
    auto* state = new (block) QacRestartSearch::DecisionState(_search);
    _search->initializeDecision(state);
    _search->_workingSolution = nullptr;
    if (_search->getHost()->getStartingPoint()) {
      const QacRestartSearch::Status s = _search->_warmstart->run();
      if (s == QacRestartSearch::solutionFound || s == QacRestartSearch::improvingSolutionFound)
        return QacOr(QacAnd(QacGoalTrueAux(_manager), reportGoal(_manager, _search)),
                     new (_manager) QacExtendLoopGoalI(_manager, _search, state, stop, n - 1));
    }
    return new (_manager) QacExtendLoopGoalI(_manager, _search, state, stop, n);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacRestartDecisionGoal"); }

private:
  QacRestartSearch* _search;
};

class QacDefaultRestartGoalInternalI : public QacZTRGoalI {
public:
  QacDefaultRestartGoalInternalI(QacZTRManagerI* m, QacRestartSearch* search) : QacZTRGoalI(m), _search(search) {}
  QacZTRGoalI* execute() override {
    QacZTRGoalI* body;
    if (_search->hasObjective()) {
      auto* stop = static_cast<int64_t*>(_manager->allocate(sizeof(int64_t)));
      *stop = 0;
      body = new (_manager) QacRestartOptimizationLoopI(_manager, _search, stop);
    } else {
      body = new (_manager) QacRestartDecisionGoalI(_manager, _search);
    }
    return QacAnd(QacDeactivateObjectiveFilter(_manager), body);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDefaultRestartGoalInternal"); }

private:
  QacRestartSearch* _search;
};

class QacWarmstartGentleFixSolI : public QacZTRGoalI {
public:
  QacWarmstartGentleFixSolI(QacZTRManagerI* m, QacRestartSearch* search, QacRestartPool::Solution* s,
                            int64_t* inDomain, int64_t* allFixed)
      : QacZTRGoalI(m), _search(search), _solution(s), _inDomain(inDomain), _allFixed(allFixed) {}
  QacZTRGoalI* execute() override {
    QacZTRQueue* queue = _manager->getQueue();
    QacZTRIntVarArray vars = _search->getVariables();
    const long n = _search->getNbVar();
    queue->freeze();
    try {
      for (long i = 0; i < n; ++i) {
        const long v = _solution->_values[i];
        if (v == QacRestartPool::Unfixed) continue;
        QacZTRIntVarI* x = vars[i];
        if (x->isInDomain(v)) {
          if (!x->isBound()) x->setValue(v);
        } else {
          *_inDomain = 0;
        }
      }
    } catch (...) {
      queue->unfreeze();
      throw;
    }
    // A failure while the changes propagate means the values do not fit.
    const int64_t kept = *_inDomain;
    *_inDomain = 0;
    queue->unfreeze();
    *_inDomain = kept;
    *_allFixed = 1;
    for (long i = 0; i < n; ++i)
      if (!vars[i]->isBound()) *_allFixed = 0;
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacWarmstartGentleFixSol"); }

private:
  QacRestartSearch* _search;
  QacRestartPool::Solution* _solution;
  int64_t* _inDomain;
  int64_t* _allFixed;
};

}  // namespace

QacZTRGoalI* QacImposeBeforeSearch(QacZTRManagerI* m, QacRestartSearch* search, const QacObjectiveValue& lower,
                                   const QacObjectiveValue& upper, QacRestartSearch::Improvement improvement) {
  return new (m) QacImposeBeforeSearchI(m, search, lower, upper, improvement);
}
QacZTRGoalI* QacImposeForFindingAnySolution(QacZTRManagerI* m, QacRestartSearch* search) {
  return new (m) QacImposeForFindingAnySolutionI(m, search);
}
QacZTRGoalI* QacImposeForImprovingASolution(QacZTRManagerI* m, QacRestartSearch* search,
                                            QacRestartPool::Solution* solution) {
  return new (m) QacImposeForImprovingASolutionI(m, search, solution);
}
QacZTRGoalI* QacNewDiveGoal(QacZTRManagerI* m, QacRestartSearch* search, QacZTRGoalI* goal, long failLimit,
                            int64_t* reached) {
  return new (m) QacNewDiveGoalI(m, search, goal, failLimit, reached);
}
QacZTRGoalI* QacDiveGoal(QacZTRManagerI* m, QacRestartSearch* search, QacZTRGoalI* goal,
                         const QacObjectiveValue& lower, const QacObjectiveValue& upper, long failLimit,
                         int64_t* reached) {
  return new (m) QacDiveGoalI(m, search, goal, lower, upper, failLimit, reached);
}
QacZTRGoalI* QacSkipForbidden(QacZTRManagerI* m, QacRestartSearch* search) {
  return new (m) QacSkipForbiddenI(m, search);
}
QacZTRGoalI* QacSetVariableGoal(QacZTRManagerI* m, int64_t* target, long value) {
  return new (m) QacSetVariableGoalI(m, target, value);
}
QacZTRGoalI* QacFixVarRange(QacZTRManagerI* m, QacZTRIntVarI* var, long min, long max) {
  return new (m) QacFixVarRangeI(m, var, min, max);
}
QacZTRGoalI* QacOptimizationCall(QacZTRManagerI* m, QacRestartSearch* search, int64_t* code) {
  return new (m) QacOptimizationCallI(m, search, code);
}
QacZTRGoalI* QacWarmstartGentleFixSol(QacZTRManagerI* m, QacRestartSearch* search, QacRestartPool::Solution* s,
                                      int64_t* inDomain, int64_t* allFixed) {
  return new (m) QacWarmstartGentleFixSolI(m, search, s, inDomain, allFixed);
}
QacZTRGoalI* QacDefaultRestartGoal(QacRestartSearch* search) {
  QacZTRManagerI* m = search->getManager();
  return new (m) QacDefaultRestartGoalInternalI(m, search);
}
