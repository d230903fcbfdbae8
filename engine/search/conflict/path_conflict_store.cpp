// The decision path's side of its conflicts constraint: creation, the calls
// the repair search makes, and the hooks of one repair call.
#include <new>

#include "engine/core/manager/manager.h"
#include "engine/core/memory/allocators.h"
#include "engine/search/conflict/conflicts_constraint.h"
#include "engine/search/conflict/decision_path.h"
#include "engine/search/restart/restart_search.h"

void QacDecisionPath::initializeConflictConstraint() {
  if (_conflicts) return;
  void* block = _allocator->allocBlock(sizeof(QacDRConflictsConstraint));
  _conflicts = new (block) QacDRConflictsConstraint(_manager, _allocator);
  _conflicts->initialize(this, getVariables(), &_lastFullyPropagatedLevel);
  _manager->addSilent(_conflicts);
}

void QacDecisionPath::destroyConflicts() {
  if (!_conflicts) return;
  // The demons posted on the variables may outlive the path until the
  // search that posted them backtracks: the record stays, empty and off.
  _conflicts->clearTables();
  _conflicts = nullptr;
}

void QacDecisionPath::conflictsRemoveFrom(long level) {
  if (_conflicts) _conflicts->removeOrInvalidateLongConflictsGE(level);
}

void QacDecisionPath::conflictsPropagateUpTo(long level) {
  if (_conflicts) _conflicts->propagateLongUnaryConflictsLE(level);
}

void QacDecisionPath::conflictsPropagateAt(long level) {
  if (_conflicts && level <= _conflicts->getMaxLongLevel()) _conflicts->propagateLongUnaryConflictsEqualTo(level);
}

void QacDecisionPath::conflictsMove(long from, long to) {
  if (_conflicts) _conflicts->moveLongConflictsFromTo(from, to);
}

void QacDecisionPath::conflictsRegister(QacZTRExtArray<QacTDRBranchI>* literals, long level) {
  if (_conflicts) _conflicts->registerConflict(literals, level);
}

long QacDecisionPath::conflictsCount() const { return _conflicts ? _conflicts->getAllConflicts().getSize() : 0; }

const QacZTRExtArray<QacTDRBranchI>* QacDecisionPath::conflictsLiterals(long i) const {
  return _conflicts->getAllConflicts()[i]->literals;
}

QacZTRGoalI* QacDecisionPath::conflictsPropagateAtGoal(long level) {
  if (!_conflicts) return QacGoalTrueAux(_manager);
  return QacPropagateLongUnaryConflictsEqualTo(_manager, _conflicts, level);
}

QacZTRGoalI* QacDecisionPath::conflictsRemoveFromGoal(long level) {
  if (!_conflicts) return QacGoalTrueAux(_manager);
  return QacRemoveOrInvalidateLongConflictsGE(_manager, _conflicts, level);
}

QacZTRExtArray<QacTDRBranchI>* QacDecisionPath::newLiterals(long n) {
  void* block = _allocator->allocBlock(sizeof(QacZTRExtArray<QacTDRBranchI>));
  return new (block) QacZTRExtArray<QacTDRBranchI>(_allocator, n);
}

void QacDecisionPath::watchConflictsDuringCall() {
  if (!_conflicts) return;
  _manager->addFastReversibleAction(new (_manager) QacDRCleanLongConflictsI(_manager, _conflicts));
  _manager->addMonitor(new (_manager) QacDRConflictMonitorI(_conflicts));
}

void QacDecisionPath::activateConflicts() {
  if (!_conflicts) return;
  if (!_conflicts->isActive()) _conflicts->setActive(true);
  _conflicts->propagateUnaries();
}
