// The repair search's conflicts constraint: registration, two watched
// literals per conflict in per-variable lists (equality literals apart,
// woken only when their variable is fixed), unary conflicts, weights and
// the printed form.
#include <iostream>
#include <new>
#include <utility>

#include "engine/core/manager/manager.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/conflicts_constraint.h"
#include "engine/search/conflict/decision_path.h"

namespace {

inline long indexOf(const QacTDRBranchI& b) { return b.getVar() ? static_cast<long>(b.getVar()->_searchIndex) : -1; }

}  // namespace

// ---------------------------------------------------------------------------
// QacDRConflict

void QacDRConflict::orderEqFirst() {
  long k = -1;
  lastEq = -1;
  for (long pos = 0, n = getSize(); pos < n; ++pos) {
    if (!at(pos).isEquality()) continue;
    ++k;
    std::swap(at(pos), at(k));
    lastEq = k;
  }
  if (lastEq <= 0) lastEq = 1;
}

// ---------------------------------------------------------------------------
// Construction

QacDRConflictsConstraint::QacDRConflictsConstraint(QacZTRManagerI* manager, QacAllocator* allocator)
    : QacZTRConstraintI(manager),
      _allocator(allocator),
      _fixedWatchLists{QacZTRExtArray<QacDRWL*>(allocator), QacZTRExtArray<QacDRWL*>(allocator)},
      _watchLists{QacZTRExtArray<QacDRWL*>(allocator), QacZTRExtArray<QacDRWL*>(allocator)},
      _unaryConflicts(allocator),
      _allConflicts(allocator),
      _longConflicts(allocator),
      _longUnaryConflicts(allocator),
      _imposedUnaries(manager, 0),
      _active(manager, 0) {}

QacDRConflictsConstraint::~QacDRConflictsConstraint() { clearTables(); }

void QacDRConflictsConstraint::clearTables() {
  for (int p = 0; p < 2; ++p) {
    _fixedWatchLists[p].reset();
    _watchLists[p].reset();
  }
  _unaryConflicts.reset();
  _allConflicts.reset();
  _longConflicts.reset();
  _longUnaryConflicts.reset();
  _maxLongLevel = -1;
}

void QacDRConflictsConstraint::setActive(bool active) { _active.setValue(_manager, active ? 1 : 0); }

void QacDRConflictsConstraint::grow(QacZTRExtArray<QacDRWL*>& table, long index) {
  if (index >= table.getSize()) table.useIndex(index, nullptr);
}

void QacDRConflictsConstraint::initialize(QacDecisionPath* decisionPath, QacZTRIntVarArray vars,
                                          const QacZTRRevInt* lastFullyPropagatedLevel) {
  _decisionPath = decisionPath;
  _pathLevel = lastFullyPropagatedLevel;
  const long n = vars.getImpl() ? vars._getSize() : 0;
  if (n == 0) return;
  long count = 0;
  for (long i = 0; i < n; ++i)
    if (vars[i] && vars[i]->_searchIndex >= 0) ++count;
  if (count == 0) return;
  _vars._ctor(_manager, count);
  long j = 0;
  for (long i = 0; i < n; ++i) {
    QacZTRIntVarI* x = vars[i];
    if (!x || x->_searchIndex < 0) continue;
    _vars[j++] = x;
    const long index = x->_searchIndex;
    for (int p = 0; p < 2; ++p) {
      grow(_fixedWatchLists[p], index);
      grow(_watchLists[p], index);
      _fixedWatchLists[p][index] = nullptr;
      _watchLists[p][index] = nullptr;
    }
  }
}

void QacDRConflictsConstraint::post() {
  const long n = _vars.getImpl() ? _vars._getSize() : 0;
  for (long i = 0; i < n; ++i) {
    QacZTRIntVarI* x = _vars[i];
    if (x->isBound()) continue;
    const long index = x->_searchIndex;
    x->whenDomain(QacDRRangeDemon(_manager, this, index));
    x->whenValue(QacDRValueDemon(_manager, this, index));
  }
}

// ---------------------------------------------------------------------------
// Registration and watch lists

QacZTRExtArray<QacDRWL*>& QacDRConflictsConstraint::listFor(const QacDRConflict* c, long position, long index) {
  QacZTRExtArray<QacDRWL*>& table =
      c->at(position).isEquality() ? _fixedWatchLists[position] : _watchLists[position];
  grow(table, index);
  return table;
}

QacDRWL* QacDRConflictsConstraint::getWatchList(bool equality, long position, long index) const {
  const QacZTRExtArray<QacDRWL*>& table = equality ? _fixedWatchLists[position] : _watchLists[position];
  return index >= 0 && index < table.getSize() ? table[index] : nullptr;
}

// Unlinks a node from the list whose head is table[index].
void QacDRConflictsConstraint::unlink(QacZTRExtArray<QacDRWL*>& table, long index, QacDRWL* node) {
  if (!node->linked) return;
  if (node->prev)
    node->prev->next = node->next;
  else
    table[index] = node->next;
  if (node->next) node->next->prev = node->prev;
  node->linked = 0;
}

void QacDRConflictsConstraint::addFrontWL(long index, long position, QacDRWL* node) {
  if (node->linked || node->conflict->invalidated) return;
  QacZTRExtArray<QacDRWL*>& table = listFor(node->conflict, position, index);
  node->linked = 1;
  node->prev = nullptr;
  node->next = table[index];
  if (node->next) node->next->prev = node;
  table[index] = node;
}

void QacDRConflictsConstraint::removeFromWL(long index, long position, QacDRWL* node) {
  unlink(listFor(node->conflict, position, index), index, node);
}

void QacDRConflictsConstraint::growLevel(long level) {
  if (level >= _longConflicts.getSize()) _longConflicts.useIndex(level, nullptr);
  if (level >= _longUnaryConflicts.getSize()) _longUnaryConflicts.useIndex(level, nullptr);
}

QacDRConflict* QacDRConflictsConstraint::registerConflict(QacZTRExtArray<QacTDRBranchI>* literals, long level) {
  auto* c = static_cast<QacDRConflict*>(_allocator->allocBlock(sizeof(QacDRConflict)));
  *c = QacDRConflict{literals, level, {nullptr, nullptr}, nullptr, nullptr, 0, 1};
  // A neutral decision is always true: it takes no part in the conflict.
  if (literals) {
    long kept = 0;
    for (long i = 0, n = literals->getSize(); i < n; ++i)
      if (!(*literals)[i].isNop()) (*literals)[kept++] = (*literals)[i];
    if (literals->getSize() > kept) {
      QacTDRBranchI* data = literals->getData();
      literals->clear();
      for (long i = 0; i < kept; ++i) literals->add(data[i]);
    }
  }
  const long size = c->getSize();
  if (size > 2) c->orderEqFirst();
  if (level < 0) {
    _allConflicts.add(c);
  } else {
    growLevel(level);
    c->nextAtLevel = _longConflicts[level];
    _longConflicts[level] = c;
    if (level > _maxLongLevel) _maxLongLevel = level;
  }
  if (size <= 1) {
    _unaryConflicts.add(c);
    propagateUnaries();
    return c;
  }
  // A decision on a variable without index cannot be watched: the conflict
  // is kept but never enforced, which is weaker and safe.
  if (indexOf(c->at(0)) < 0 || indexOf(c->at(1)) < 0) return c;
  for (long p = 0; p < 2; ++p) {
    auto* node = static_cast<QacDRWL*>(_allocator->allocBlock(sizeof(QacDRWL)));
    *node = QacDRWL{c, nullptr, nullptr, 0};
    c->watch[p] = node;
    addFrontWL(indexOf(c->at(p)), p, node);
  }
  return c;
}

// ---------------------------------------------------------------------------
// Watch propagation

void QacDRConflictsConstraint::park(QacDRConflict* c, QacZTRExtArray<QacDRWL*>& walked, long index, long p,
                                    QacDRWL* node) {
  unlink(walked, index, node);
  const long q = 1 - p;
  removeFromWL(indexOf(c->at(q)), q, c->watch[q]);
  c->nextLongUnary = _longUnaryConflicts[c->level];
  _longUnaryConflicts[c->level] = c;
  _manager->addFastReversibleAction(QacRestoreLongUnaryAndWLOrDiscard(_manager, this, c));
}

void QacDRConflictsConstraint::propagateWL(long index, long p) {
  QacZTRExtArray<QacDRWL*>& table = _watchLists[p];
  if (index < 0 || index >= table.getSize()) return;
  for (QacDRWL *n = table[index], *next; n; n = next) {
    next = n->next;
    QacDRConflict* c = n->conflict;
    if (!c->at(p).isTrue()) continue;
    const long size = c->getSize();
    long i = 2;
    while (i < size && c->at(i).isTrue()) ++i;
    if (i < size) {
      unlink(table, index, n);
      if (!c->at(i).isEquality()) {
        std::swap(c->at(p), c->at(i));
      } else {
        const QacTDRBranchI old = c->at(p);
        c->at(p) = c->at(i);
        c->at(i) = c->at(c->lastEq);
        c->at(c->lastEq) = old;
        --c->lastEq;
      }
      addFrontWL(indexOf(c->at(p)), p, n);
      continue;
    }
    if (_decisionPath && _pathLevel && c->level > _pathLevel->getValue()) {
      park(c, table, index, p, n);
      continue;
    }
    c->at(1 - p).addNegationToSolver();
    if (c->at(p).getVar()->getSize() > 16) {
      unlink(table, index, n);
      _manager->addFastReversibleAction(QacRestoreWL(_manager, this, index, p, n));
    }
  }
}

void QacDRConflictsConstraint::propagateWLFixed(long index, long p) {
  QacZTRExtArray<QacDRWL*>& table = _fixedWatchLists[p];
  if (index < 0 || index >= table.getSize()) return;
  for (QacDRWL *n = table[index], *next; n; n = next) {
    next = n->next;
    QacDRConflict* c = n->conflict;
    if (!c->at(p).isTrue()) continue;
    const long size = c->getSize();
    long i = 2;
    while (i < size && c->at(i).isTrue()) ++i;
    if (i < size) {
      unlink(table, index, n);
      if (c->at(i).isEquality()) {
        std::swap(c->at(p), c->at(i));
      } else {
        const QacTDRBranchI old = c->at(p);
        c->at(p) = c->at(i);
        c->at(i) = c->at(c->lastEq + 1);
        c->at(c->lastEq + 1) = old;
        ++c->lastEq;
      }
      addFrontWL(indexOf(c->at(p)), p, n);
      continue;
    }
    if (_decisionPath && _pathLevel && c->level > _pathLevel->getValue()) {
      park(c, table, index, p, n);
      continue;
    }
    c->at(1 - p).addNegationToSolver();
  }
}

void QacDRConflictsConstraint::propagateUnaries() {
  if (!isActive()) return;
  const long size = _unaryConflicts.getSize();
  for (long i = _imposedUnaries.getValue(); i < size; ++i) {
    QacDRConflict* c = _unaryConflicts[i];
    if (c->getSize() == 0) _manager->fail();
    c->at(0).addNegationToSolver();
  }
  _imposedUnaries.setValue(_manager, size);
}

// ---------------------------------------------------------------------------
// Weights and tests

double QacDRConflictsConstraint::computeWeightWhenFalse(const QacTDRBranchI& b) const {
  const long x = indexOf(b);
  QacTDRBranchI negation = b;
  negation.negateItself();
  double weight = 0.0;
  const QacZTRExtArray<QacDRWL*>* tables[4] = {&_fixedWatchLists[0], &_watchLists[0], &_fixedWatchLists[1],
                                               &_watchLists[1]};
  for (const QacZTRExtArray<QacDRWL*>* table : tables) {
    if (x < 0 || x >= table->getSize()) continue;
    for (QacDRWL* n = (*table)[x]; n; n = n->next) {
      const QacDRConflict* c = n->conflict;
      const long position = c->watch[0] == n ? 0 : 1;
      if (negation.imply(c->at(position)))
        weight += 1.0 / static_cast<double>(c->level + 1 + c->getSize());
    }
  }
  return weight;
}

double QacDRConflictsConstraint::weightFor(const QacTDRBranchI& b, bool negate) const {
  QacTDRBranchI d = b;
  if (negate) d.negateItself();
  double weight = 0.0;
  for (long i = 0; i < _allConflicts.getSize(); ++i) {
    const QacDRConflict* c = _allConflicts[i];
    const long size = c->getSize();
    for (long j = 0; j < size; ++j) {
      if (d.imply(c->at(j))) {
        weight += 1.0 / static_cast<double>(size);
        break;
      }
    }
  }
  return weight;
}

double QacDRConflictsConstraint::computeFullWeightWhenFalse(const QacTDRBranchI& b) const {
  return weightFor(b, true);
}

double QacDRConflictsConstraint::computeFullWeightWhenTrue(const QacTDRBranchI& b) const {
  return weightFor(b, false);
}

bool QacDRConflictsConstraint::isConflictSatisfied(const QacDRConflict* c) const {
  const long size = c->getSize();
  if (size == 0) return false;
  if (size == 1) return !c->at(0).isTrue();
  const bool t0 = c->at(0).isTrue(), t1 = c->at(1).isTrue();
  if (t0) return c->at(1).isFalse();
  if (!t1) return true;
  return c->at(0).isFalse();
}

void QacDRConflictsConstraint::printConflict(std::ostream& os, const QacDRConflict* c) const {
  if (c->level < 0)
    os << " cfl:";
  else
    os << " long cfl(" << c->level << "):";
  for (long i = 0, n = c->getSize(); i < n; ++i) {
    c->at(i).print(os);
    os << " , ";
  }
  os << "\n";
}

void QacDRConflictsConstraint::printConflicts(std::ostream& os) const {
  os << "All conflicts:\n";
  for (long i = 0; i < _allConflicts.getSize(); ++i) printConflict(os, _allConflicts[i]);
}

// ---------------------------------------------------------------------------
// Batched restoration

void QacDRConflictsConstraint::checkStamp() {
  const int64_t stamp = static_cast<int64_t>(_manager->getStamp());
  if (stamp > _restorerStamp) {
    _restorerStamp = stamp;
    _restorer = new (_manager) QacDRConflictRestorerI(_manager, this);
    _manager->addFastReversibleAction(_restorer);
  }
}

void QacDRConflictsConstraint::addToRestorer(QacDRWL* node, long position) {
  checkStamp();
  _restorer->push(node, position);
}

QacZTRGoalI* QacDRConflictRestorerI::execute() {
  for (long p = 0; p < 2; ++p) {
    for (QacDRWL *n = _lists[p], *next; n; n = next) {
      next = n->next;
      _ct->addFrontWL(indexOf(n->conflict->at(p)), p, n);
    }
    _lists[p] = nullptr;
  }
  return nullptr;
}

void QacDRConflictRestorerI::display(std::ostream& out) const { out << "QacDRConflictRestorerI"; }

// ---------------------------------------------------------------------------
// Demons and goals

void QacDRRangeDemonI::display(std::ostream& out) const { out << "QacDRRangeDemon"; }
void QacDRValueDemonI::display(std::ostream& out) const { out << "QacDRValueDemon"; }

QacDRRangeDemonI* QacDRRangeDemon(QacZTRManagerI* m, QacDRConflictsConstraint* ct, long index) {
  return new (m) QacDRRangeDemonI(ct, index);
}

QacDRValueDemonI* QacDRValueDemon(QacZTRManagerI* m, QacDRConflictsConstraint* ct, long index) {
  return new (m) QacDRValueDemonI(ct, index);
}

QacZTRGoalI* QacRestoreWLI::execute() {
  _ct->addFrontWL(_index, _position, _node);
  return nullptr;
}

void QacRestoreWLI::display(std::ostream& out) const { displayWithDefault(out, "QacRestoreWL"); }

QacRestoreWLI* QacRestoreWL(QacZTRManagerI* m, QacDRConflictsConstraint* ct, long index, long position,
                            QacDRWL* node) {
  return new (m) QacRestoreWLI(m, ct, index, position, node);
}
