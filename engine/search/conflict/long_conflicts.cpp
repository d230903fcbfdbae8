// Long conflicts: conflicts that hold only while a prefix of the decision
// path is played as it stands. They park instead of propagating until the
// path reaches their level, are dropped when the prefix changes, and follow
// their level when the path is compressed.
#include <iostream>

#include "engine/core/manager/manager.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/conflicts_constraint.h"
#include "engine/search/conflict/decision_path.h"

namespace {
inline long indexOf(const QacTDRBranchI& b) { return b.getVar() ? static_cast<long>(b.getVar()->_searchIndex) : -1; }
}  // namespace

void QacDRConflictsConstraint::propagateLongUnaryConflictsEqualTo(long level) {
  if (level > _maxLongLevel || level < 0 || level >= _longUnaryConflicts.getSize()) return;
  for (QacDRConflict* c = _longUnaryConflicts[level]; c; c = c->nextLongUnary) {
    if (c->at(0).isTrue())
      c->at(1).addNegationToSolver();
    else
      c->at(0).addNegationToSolver();
  }
}

void QacDRConflictsConstraint::propagateLongUnaryConflictsLE(long level) {
  const long last = level < _maxLongLevel ? level : _maxLongLevel;
  for (long k = 0; k <= last; ++k)
    if (k < _longUnaryConflicts.getSize() && _longUnaryConflicts[k] && k <= _maxLongLevel)
      propagateLongUnaryConflictsEqualTo(k);
}

void QacDRConflictsConstraint::removeOrInvalidateLongConflictsAtLevel(long level) {
  if (level < 0 || level >= _longConflicts.getSize()) return;
  for (QacDRConflict* c = _longUnaryConflicts[level]; c; c = c->nextLongUnary) c->invalidated = 1;
  _longUnaryConflicts[level] = nullptr;
  for (QacDRConflict *c = _longConflicts[level], *next; c; c = next) {
    next = c->nextAtLevel;
    if (c->invalidated) continue;
    for (long p = 0; p < 2; ++p)
      if (c->watch[p]) removeFromWL(indexOf(c->at(p)), p, c->watch[p]);
    // A watch set aside until backtrack still names the conflict: it stays
    // allocated, marked, and is never linked again.
    c->invalidated = 1;
  }
  _longConflicts[level] = nullptr;
}

void QacDRConflictsConstraint::removeOrInvalidateLongConflictsGE(long level) {
  if (_maxLongLevel < level) return;
  for (long k = level < 0 ? 0 : level; k <= _maxLongLevel; ++k)
    if (k < _longConflicts.getSize() && _longConflicts[k]) removeOrInvalidateLongConflictsAtLevel(k);
  _maxLongLevel = level - 1;
}

void QacDRConflictsConstraint::moveLongConflictsFromTo(long from, long to) {
  if (_maxLongLevel < from || from < 0 || from >= _longConflicts.getSize() || !_longConflicts[from]) return;
  if (from == _maxLongLevel) _maxLongLevel = to;
  QacDRConflict* last = nullptr;
  for (QacDRConflict* c = _longConflicts[from]; c; c = c->nextAtLevel) {
    c->level = to;
    last = c;
  }
  if (to >= 0) {
    growLevel(to);
    last->nextAtLevel = _longConflicts[to];
    _longConflicts[to] = _longConflicts[from];
    _longConflicts[from] = nullptr;
    if (QacDRConflict* parked = _longUnaryConflicts[from]) {
      QacDRConflict* tail = parked;
      while (tail->nextLongUnary) tail = tail->nextLongUnary;
      tail->nextLongUnary = _longUnaryConflicts[to];
      _longUnaryConflicts[to] = parked;
      _longUnaryConflicts[from] = nullptr;
    }
    return;
  }
  for (QacDRConflict* c = _longConflicts[from]; c; c = c->nextAtLevel) _allConflicts.add(c);
  _longConflicts[from] = nullptr;
  while (QacDRConflict* c = _longUnaryConflicts[from]) {
    _unaryConflicts.add(c);
    if (!c->at(1).isTrue()) std::swap(c->at(0), c->at(1));
    _longUnaryConflicts[from] = c->nextLongUnary;
    propagateUnaries();
  }
}

void QacDRConflictsConstraint::restoreLongUnaryAndWLOrDiscard(QacDRConflict* c) {
  if (c->invalidated || c->level < 0) return;
  for (long p = 0; p < 2; ++p) addFrontWL(indexOf(c->at(p)), p, c->watch[p]);
  _longUnaryConflicts[c->level] = c->nextLongUnary;
}

// ---------------------------------------------------------------------------
// Goals

void QacRestoreLongUnaryAndWLOrDiscardI::display(std::ostream& out) const {
  displayWithDefault(out, "QacRestoreLongUnaryAndWLOrDiscard");
}
void QacRemoveOrInvalidateLongConflictsGEI::display(std::ostream& out) const {
  displayWithDefault(out, "QacRemoveOrInvalidateLongConflictsGE");
}
void QacPropagateLongUnaryConflictsEqualToI::display(std::ostream& out) const {
  displayWithDefault(out, "QacPropagateLongUnaryConflictsEqualTo");
}
void QacDRCleanLongConflictsI::display(std::ostream& out) const { out << "QacDRCleanLongConflictsI"; }

QacRestoreLongUnaryAndWLOrDiscardI* QacRestoreLongUnaryAndWLOrDiscard(QacZTRManagerI* m, QacDRConflictsConstraint* ct,
                                                                      QacDRConflict* c) {
  return new (m) QacRestoreLongUnaryAndWLOrDiscardI(m, ct, c);
}

QacRemoveOrInvalidateLongConflictsGEI* QacRemoveOrInvalidateLongConflictsGE(QacZTRManagerI* m,
                                                                            QacDRConflictsConstraint* ct, long level) {
  return new (m) QacRemoveOrInvalidateLongConflictsGEI(m, ct, level);
}

QacPropagateLongUnaryConflictsEqualToI* QacPropagateLongUnaryConflictsEqualTo(QacZTRManagerI* m,
                                                                              QacDRConflictsConstraint* ct,
                                                                              long level) {
  return new (m) QacPropagateLongUnaryConflictsEqualToI(m, ct, level);
}
