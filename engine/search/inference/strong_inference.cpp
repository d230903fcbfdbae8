#include "engine/search/inference/strong_inference.h"

#include <algorithm>
#include <cmath>

#include "engine/core/manager/manager.h"
#include "engine/search/inference/bound_disjunction.h"

// ---------------------------------------------------------------------------
// Wrappers of custom inferencers

QorInferencer::QorInferencer(QacCustomInferencerI* inferencer) : _inferencer(inferencer), _master(this) {}

QorInferencer::QorInferencer(QorInferencer* master) : _inferencer(master->_inferencer), _master(master) {}

void QorInferencer::hasBeenAddedTo(QacStrongInferenceManager* manager) { _lastRunCount = manager->getOrCount(); }

void QorInferencer::beforeRestart() {
  _running = 0;
  _master->_running = 0;
}

bool QorInferencer::shouldExecute() {
  if (_running) {
    ++_failedRuns;
    return true;
  }
  if (_master->_running) {
    _failedRuns = 1;
    return true;
  }
  const double d = static_cast<double>(_manager->getOrCount() - _lastRunCount);
  if (_inferencer->_fixedPeriod) {
    if (static_cast<double>(_inferencer->_period) >= d) return false;
    _failedRuns = 0;
    return true;
  }
  const double r = d / (_costFactor * _frequencyRatio);
  _cost = _inferencer->estimateCost(r);
  if (r <= _cost) return false;
  _failedRuns = 0;
  _inferencer->_effort = 0.0;
  return true;
}

void QorInferencer::execute() {
  if (isMaster()) {
    _running = 1;
    _inferencer->execute();
    _running = 0;
    return;
  }
  if (!_running) {
    _running = 1;
    _inferencer->execute();
  } else {
    _inferencer->incrementalExecute();
  }
  if (!_inferencer->_fixedPeriod && !_master->_running) adaptParameters();
  _running = 0;
  _master->_running = 0;
  _lastRunCount = _manager ? _manager->getOrCount() : 0;
}

void QorInferencer::adaptParameters() {
  double e = _inferencer->_effort;
  if (e < 1) e = 1;
  const double q = (_cost >= 1 ? e / _cost : e) * _costFactor;
  _costFactor = std::clamp(std::sqrt(q), 1.0, 100.0);
  if (_failedRuns == 0)
    _frequencyRatio = std::min(2 * _frequencyRatio, _maxFrequencyRatio);
  else if (static_cast<double>(_failedRuns) > std::log2(e))
    _frequencyRatio = (9 * _minFrequencyRatio + _frequencyRatio) / 10;
  else
    _frequencyRatio = std::min(1.2 * _frequencyRatio, _maxFrequencyRatio);
}

// ---------------------------------------------------------------------------
// The engine's list of registered masters

QorInferencer* QacCustomInferencerList::add(QacCustomInferencerI* inferencer) {
  auto* master = new (_manager) QorInferencer(inferencer);
  auto* cell = new (_manager) Cell{master, nullptr};
  // Recorded on the trail, so a registration made in a branch is undone.
  if (_tail) {
    _manager->saveValue(&_tail->_next);
    _tail->_next = cell;
  } else {
    _manager->saveValue(&_head);
    _head = cell;
  }
  _manager->saveValue(&_tail);
  _tail = cell;
  return master;
}

long QacCustomInferencerList::getSize() const {
  long n = 0;
  for (Cell* c = _head; c; c = c->_next) ++n;
  return n;
}

QacZTRConstraintI* QacInferencerConstraint(QacZTRManagerI* m, QacCustomInferencerList* list,
                                           QacCustomInferencerI* inferencer) {
  return new (m) QacInferencerConstraintI(m, list, inferencer);
}

// ---------------------------------------------------------------------------
// Manager

void QacStrongInferenceManager::add(QacStrongInferencer* inferencer) {
  inferencer->_next = _head;
  _head = inferencer;
  inferencer->_manager = this;
  inferencer->hasBeenAddedTo(this);
}

void QacStrongInferenceManager::execute() {
  for (QacStrongInferencer* i = _head; i; i = i->_next)
    if (i->shouldExecute()) i->execute();
}

QacZTRGoalI* QacStrongInferenceManager::buildor(QacZTRGoalI* g1, QacZTRGoalI* g2) {
  execute();
  ++_orCount;
  return QacOr(g1, g2);
}

void QacStrongInferenceManager::beforeRestart() {
  for (QacStrongInferencer* i = _head; i; i = i->_next) i->beforeRestart();
}

long QacStrongInferenceManager::getVarToSet() const {
  for (QacStrongInferencer* i = _head; i; i = i->_next) {
    const long v = i->getVarToSet();
    if (v >= 0) return v;
  }
  return -1;
}

bool QacStrongInferenceManager::isActive() const {
  for (QacStrongInferencer* i = _head; i; i = i->_next)
    if (i->isActive()) return true;
  return false;
}

QacZTRGoalI* QacStrongInferenceManager::setPutStateInDownFail(long index) {
  for (QacStrongInferencer* i = _head; i; i = i->_next)
    if (QacZTRGoalI* g = i->setPutStateInDownFail(index)) return g;
  return nullptr;
}

QacZTRGoalI* QacStrongInferenceManager::setPutStateInAdequateDown() {
  for (QacStrongInferencer* i = _head; i; i = i->_next)
    if (QacZTRGoalI* g = i->setPutStateInAdequateDown()) return g;
  return nullptr;
}

void QacStrongInferenceManager::addCustomInferencers(const QacCustomInferencerList& list) {
  list.forEach([this](QorInferencer* master) {
    auto* copy = new (_searchManager) QorInferencer(master);
    copy->_next = _head;
    _head = copy;
    copy->_manager = this;
    copy->_lastRunCount = _orCount;
  });
}

void QacStrongInferenceManager::finalExecuteCustomInferencers(const QacCustomInferencerList& list) {
  list.forEach([](QorInferencer* master) { master->execute(); });
}

QacStrongInferencer* QacStrongInferenceManager::createBoundConstructiveDisjunction(
    const QacZTRIntVarArray& vars, const QacDynamicProbingParameters& p) {
  QacStrongInferencer* disjunction = QacBoundConstructiveDisjunction::Create(_searchManager, vars, p);
  add(disjunction);
  return disjunction;
}
