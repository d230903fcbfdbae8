#include "engine/core/manager/objective_filter.h"

#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/manager/search.h"
#include "engine/core/util/usage_error.h"

QacZTRGeneralOptFilterI::QacZTRGeneralOptFilterI(const QacObjective* objective, long testOnly)
    : _objective(objective), _testOnly(testOnly), _bound(objective->getTop()) {}

bool QacZTRGeneralOptFilterI::isActive() const {
  QacZTRSearchI* search = _objective->getManager()->_currentSearch;
  return search && search->_optFilterActive;
}

void QacZTRGeneralOptFilterI::whenSuccess() {
  if (!isActive()) return;
  QacZTRManagerI* m = _objective->getManager();
  QacObjectiveValue value = _objective->getMax(nullptr);
  if (_state == Solved && _testOnly) {
    if (!_objective->weaklyDominates(value, _bound)) m->fail();
    const QacObjectiveValue* external = m->_currentSearch->getExternalBoundPointer();
    if (external && !_objective->weaklyDominates(value, QacObjectiveValue(*external))) m->fail();
  }
  _state = Solved;
  _bound = value;
}

void QacZTRGeneralOptFilterI::whenRestartSearch() {
  if (isActive()) _state = Restarted;
}

void QacZTRGeneralOptFilterI::whenResumeSearch() {
  if (!isActive() || _testOnly) return;
  QacZTRManagerI* m = _objective->getManager();
  if (_state == Restarted) m->add(_objective->getUBCut(_bound));
  else if (_state == Solved) m->add(_objective->getImprovingCut(_bound));
  if (const QacObjectiveValue* external = m->_currentSearch->getExternalBoundPointer())
    m->add(_objective->getImprovingCut(QacObjectiveValue(*external)));
}

// ---------------------------------------------------------------------------
// The switch of the current search, directly or through goals

void QacZTRSearchI::setOptFilterActive(long active) {
  const long old = _optFilterActive;
  _manager->saveValue(&_optFilterActive);
  _optFilterActive = active;
  if (!old && active && _monitors) _monitors->whenResumeSearchWrapper();
}

void QacZTRManagerI::setOptFilterActive(long active) const { _currentSearch->setOptFilterActive(active); }

void QacZTRSearchI::setObjective(const QacObjective* objective) {
  addMonitor(new (_manager) QacZTRGeneralOptFilterI(objective, 0));
}

void QacZTRSearchI::setTestOnlyObjective(const QacObjective* objective) {
  addMonitor(new (_manager) QacZTRGeneralOptFilterI(objective, 1));
}

void QacZTRManagerI::setObjective(const QacObjective* objective) { _currentSearch->setObjective(objective); }

long QacZTRSearchI::setExternalBound(const QacObjectiveValue* bound) {
  if (_externalBound) {
    const QacObjective* objective = bound->getObjective();
    if (!(objective->weaklyDominates(*bound, *_externalBound) &&
          !objective->weaklyDominates(*_externalBound, *bound)))
      return 0;
  }
  _externalBound = bound;
  return 1;
}

long QacZTRManagerI::setExternalBound(const QacObjectiveValue* bound) {
  return _currentSearch->setExternalBound(bound);
}

namespace {

class QacActivateObjectiveFilterI : public QacZTRGoalI {
public:
  using QacZTRGoalI::QacZTRGoalI;
  QacZTRGoalI* execute() override {
    _manager->setOptFilterActive(1);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacActivateObjectiveFilter"); }
};

class QacDeactivateObjectiveFilterI : public QacZTRGoalI {
public:
  using QacZTRGoalI::QacZTRGoalI;
  QacZTRGoalI* execute() override {
    _manager->setOptFilterActive(0);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDeactivateObjectiveFilter"); }
};

}  // namespace

QacZTRGoalI* QacActivateObjectiveFilter(QacZTRManagerI* manager) {
  return new (manager) QacActivateObjectiveFilterI(manager);
}

QacZTRGoalI* QacDeactivateObjectiveFilter(QacZTRManagerI* manager) {
  return new (manager) QacDeactivateObjectiveFilterI(manager);
}

// ---------------------------------------------------------------------------
// Default filter levels

namespace {
constexpr int64_t LevelsAtConstruction[7] = {2, 1, 1, 1, 1, 0, 1};
constexpr int64_t LevelsAfterReset[7] = {1, 1, 1, 1, 1, 0, 1};
}  // namespace

QacZTRDefaultFilterLevelI::QacZTRDefaultFilterLevelI(QacZTRManagerI* manager) : _manager(manager) {
  for (int32_t k = 0; k < KindCount; ++k) _level[k] = k < 7 ? LevelsAtConstruction[k] : 0;
}

int32_t QacZTRDefaultFilterLevelI::getFilterLevel(int32_t kind) const {
  if (static_cast<uint32_t>(kind) > 8)
    _manager->getErrorReporter()->error(67, "setFilterLevel", "Unknown Constraint", static_cast<int64_t>(kind));
  return static_cast<int32_t>(_level[kind]);
}

void QacZTRDefaultFilterLevelI::saveLevel() {
  for (int32_t k = 0; k < 7; ++k) _manager->saveValue(&_level[k]);
}

void QacZTRDefaultFilterLevelI::reset() {
  if (!_manager->isInEditMode()) saveLevel();
  for (int32_t k = 0; k < 7; ++k) _level[k] = LevelsAfterReset[k];
}
