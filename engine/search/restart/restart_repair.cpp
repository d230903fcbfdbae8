// The two plug-ins of the restart search that run the decision-path repair
// search: TDR-Dec looks for any solution from a path built from a stored
// solution, TDR-Opt for a solution better than the best. Each call gets an
// effort in decisions and fails, sized from the restarts' fail limit and
// adapted to the shortest conflict the call learned.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/search.h"
#include "engine/search/conflict/decision_path.h"
#include "engine/search/conflict/repair_goals.h"
#include "engine/search/restart/portfolio_goals.h"
#include "engine/search/restart/restart_goals.h"
#include "engine/search/restart/restart_search.h"

using Status = QacRestartSearch::Status;
using S = QacRestartSearch;

namespace {

// Imposes the cut toward a better solution; *failed stays 1 when the cut
// fails at once.
class QacImposeImprovingCheckFailI : public QacZTRGoalI {
public:
  QacImposeImprovingCheckFailI(QacZTRManagerI* m, QacRestartSearch* search, long* failed)
      : QacZTRGoalI(m), _search(search), _failed(failed) {}
  QacZTRGoalI* execute() override {
    *_failed = 1;
    _search->imposeForImprovingBestSolution();
    *_failed = 0;
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacImposeImprovingCheckFail"); }

private:
  QacRestartSearch* _search;
  long* _failed;
};

constexpr double MinEffortRatio = 0.1;
constexpr double MaxEffortRatio = 3;

}  // namespace

void S::AdaptRepairEffort(long k, bool optimization, double& ratio, long& offset) {
  if (k == INT64_MAX) {
    offset *= 2;
    return;
  }
  double factor = 1;
  if (k <= 1)
    factor = 2;
  else if (k == 2)
    factor = optimization ? 1.5 : 1.2;
  else if (k == 3)
    factor = optimization ? 1.2 : 1.05;
  else if (k == 4)
    factor = 1.05;
  else if (k == 5)
    factor = 1;
  else if (k <= 10)
    factor = 0.95;
  else
    factor = 0.7;
  ratio = std::min(MaxEffortRatio, std::max(MinEffortRatio, ratio * factor));
}

Status S::runRepairSearch(QacZTRGoalI* goal) {
  QacZTRSearchI* search = _manager->startNewSearch(goal);
  if (search->next()) return endSearchOnSolution(search, false);
  search->endSearch();
  return failure;
}

// --- TDR-Dec ---

bool S::TdrDec::isActive() { return _search->useTDRForDecision(); }

void S::TdrDec::initialize(DecisionState*) {
  _lastPathLength = 0;
  _effortOffset = 300;
  _effortRatio = 0.5;
}

bool S::TdrDec::needToRun(long restartFails) const {
  if (!_search->useTDRForDecision()) return false;
  return double(_lastPathLength + _effortOffset + 100) < double(restartFails) * _effortRatio;
}

Status S::TdrDec::operate() {
  QacDecisionPath* path = _search->getDecisionPath();
  QacZTRManagerI* m = _search->getManager();
  const long effort =
      std::max(_effortOffset, static_cast<long>(double(_search->_restartDec->_failLimit) * _effortRatio));
  long limitFlag = 1;
  QacTDRDecisionLimitI* limit = QacDecisionLimit(m, path, effort, &limitFlag);
  QacZTRGoalI* goal = QacAnd(QacImposeForFindingAnySolution(m, _search), QacCallTDRSearch(m, path, 1, limit));
  if (!_search->hasObjective() && _search->_forbidden) goal = QacAnd(goal, QacSkipForbidden(m, _search));
  const Status found = _search->runRepairSearch(goal);
  _lastPathLength = path->getLength();
  AdaptRepairEffort(path->getMinConflictLength(), false, _effortRatio, _effortOffset);
  if (found != failure) return found;
  return limitFlag ? limitReached : failure;
}

// --- TDR-Opt ---

bool S::TdrOpt::isActive() { return _search->useTDRForOptimization(); }

Status S::TdrOpt::operate() {
  const long effort =
      std::max(_effortOffset, static_cast<long>(double(_search->_restartOpt->_failLimit) * _effortRatio));
  const Status r = improve(effort);
  AdaptRepairEffort(_search->getDecisionPath()->getMinConflictLength(), true, _effortRatio, _effortOffset);
  return r;
}

Status S::TdrOpt::improve(long effort) {
  QacDecisionPath* path = _search->getDecisionPath();
  QacZTRManagerI* m = _search->getManager();
  long limitFlag = 1;
  long imposeFailed = 1;
  QacTDRDecisionLimitI* limit = QacDecisionLimit(m, path, effort, &limitFlag);
  QacZTRGoalI* goal = QacAnd(new (m) QacImposeImprovingCheckFailI(m, _search, &imposeFailed),
                             QacAllowStrongInferenceAndExecute(QacCallTDRSearch(m, path, 0, limit)));
  const Status found = _search->runRepairSearch(goal);
  if (found != failure) {
    if (QacRestartPool* pool = _search->getPool()) {
      if (QacRestartPool::Solution* best = pool->getBestSolution()) _search->_workingSolution = best;
    }
    return improvingSolutionFound;
  }
  if (_search->globalLimitReached()) return limitReached;
  if (imposeFailed || limitFlag == 0) {
    _search->optimalityProvedByFailure();
    return failure;
  }
  return limitReached;
}
