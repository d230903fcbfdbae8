// Strengthening a disclosed conflict before it is recorded (lifting its
// equality decisions), learning from a group of path positions, and the
// generate-and-store search. Every test is a sub-search that restores the
// state; credits bound each of them.
#include <iostream>

#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/conflict_lifting.h"
#include "engine/search/conflict/conflicts_constraint.h"
#include "engine/search/conflict/decision_path.h"
#include "engine/search/conflict/repair_goals.h"

namespace {

const long kMaxLiftDomain = 1000;
const long kLiftCredit = 20;
const long kGroupCredit = 100;

// Plays the decisions of the current conflict but the one at index i;
// reached tells how far it went.
class QacDRPlayCurrentConflictExceptI : public QacZTRGoalI {
 public:
  QacDRPlayCurrentConflictExceptI(QacZTRManagerI* m, QacDecisionPath* path, long i, long& reached)
      : QacZTRGoalI(m), _path(path), _i(i), _reached(reached) {}
  QacZTRGoalI* execute() override {
    _path->playCurrentConflictExcept(_i, _reached);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDRPlayCurrentConflictExcept"); }

 private:
  QacDecisionPath* _path;
  long _i;
  long& _reached;
};

// Tries the values of x from above lastTried upward, one credit each.
class QacDRinstantiateLiftI : public QacZTRGoalI {
 public:
  QacDRinstantiateLiftI(QacZTRManagerI* m, QacZTRIntVarI* x, long& lastTried, long& credit)
      : QacZTRGoalI(m), _x(x), _lastTried(lastTried), _credit(credit) {}
  QacZTRGoalI* execute() override {
    if (_credit == 0) fail();
    --_credit;
    if (_lastTried == _x->getMax()) fail();
    _lastTried = _x->getNextHigher(_lastTried);
    return QacOr(QacTDRIntVarSetValue(getManager(), _x, _lastTried), this);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDRinstantiateLift"); }

 private:
  QacZTRIntVarI* _x;
  long& _lastTried;
  long& _credit;
};

class QacDRPlayCurrentConflictExceptMultipleI : public QacZTRGoalI {
 public:
  QacDRPlayCurrentConflictExceptMultipleI(QacZTRManagerI* m, QacDecisionPath* path) : QacZTRGoalI(m), _path(path) {}
  QacZTRGoalI* execute() override {
    _path->playCurrentConflictExceptMultiple();
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDRPlayCurrentConflictExceptMultiple"); }

 private:
  QacDecisionPath* _path;
};

class QacDRinstantiateLiftMultipleI : public QacZTRGoalI {
 public:
  QacDRinstantiateLiftMultipleI(QacZTRManagerI* m, QacDecisionPath* path, long k, long& credit)
      : QacZTRGoalI(m), _path(path), _k(k), _credit(credit) {}
  QacZTRGoalI* execute() override { return _path->instantiateLiftMultiple(_k, _credit); }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDRinstantiateLiftMultiple"); }

 private:
  QacDecisionPath* _path;
  long _k;
  long& _credit;
};

class QacDRGenerateAndStoreConflictInternalI : public QacZTRGoalI {
 public:
  QacDRGenerateAndStoreConflictInternalI(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath* path, long depth,
                                         long& credit, void* label)
      : QacZTRGoalI(m), _vars(vars), _path(path), _depth(depth), _credit(credit), _label(label) {}
  QacZTRGoalI* execute() override {
    QacZTRManagerI* m = getManager();
    if (_credit <= 0) {
      _path->makeConflictWithStackUpTo(_depth - 1);
      m->silentFail(_label);
    }
    const QacTDRBranchI d = QacChooseDecision(_path->getRandom(), _vars);
    if (d.isNop()) return nullptr;
    return QacAnd(QacOr(QacDRExecuteAsLeftBranch(m, d, _depth, _path),
                        QacDRExecuteNegationAsRightBranch(m, d, _depth, _path, _credit)),
                  new (m) QacDRGenerateAndStoreConflictInternalI(m, _vars, _path, _depth + 1, _credit, _label));
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDRGenerateAndStoreConflictInternal"); }

 private:
  QacZTRIntVarArray _vars;
  QacDecisionPath* _path;
  long _depth;
  long& _credit;
  void* _label;
};

class QacDRGenerateAndStoreConflictI : public QacZTRGoalI {
 public:
  QacDRGenerateAndStoreConflictI(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath* path, long& credit)
      : QacZTRGoalI(m), _vars(vars), _path(path), _credit(credit) {}
  QacZTRGoalI* execute() override {
    QacZTRManagerI* m = getManager();
    return QacOr(new (m) QacDRGenerateAndStoreConflictInternalI(m, _vars, _path, 0, _credit, this),
                 QacGoalFailAux(m), this);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacDRGenerateAndStoreConflict"); }

 private:
  QacZTRIntVarArray _vars;
  QacDecisionPath* _path;
  long& _credit;
};

}  // namespace

QacZTRGoalI* QacDRGenerateAndStoreConflict(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath* path,
                                           long& credit) {
  return new (m) QacDRGenerateAndStoreConflictI(m, vars, path, credit);
}

// ---------------------------------------------------------------------------
// Recording variants of the current conflict

namespace {
void lowerMinLength(QacDecisionPath* path, long length) {
  if (length < path->_minConflictLength) path->_minConflictLength = length;
}
}  // namespace

void QacDecisionPath::makeConflictWithVarXLessThan(long i, long b) {
  const long n = _currentConflict.getSize();
  QacZTRExtArray<QacTDRBranchI>* literals = newLiterals(n);
  for (long k = 0; k < n; ++k) {
    const QacTDRBranchI& d = at(_currentConflict[k]);
    literals->add(k == i ? QacTDRBranchI(QacTDRBranchI::Less, d.getVar(), b) : d);
  }
  conflictsRegister(literals, -1);
  lowerMinLength(this, n);
}

void QacDecisionPath::makeConflictUpToWithout(long a, long i) {
  QacZTRExtArray<QacTDRBranchI>* literals = newLiterals(a + 1);
  for (long k = 0; k <= a && k < _currentConflict.getSize(); ++k)
    if (k != i) literals->add(at(_currentConflict[k]));
  const long size = literals->getSize();
  conflictsRegister(literals, -1);
  lowerMinLength(this, size);
}

void QacDecisionPath::makeConflictExceptMultiple() {
  const long n = _currentConflict.getSize();
  QacZTRExtArray<QacTDRBranchI>* literals = newLiterals(n);
  for (long k = 0; k < n; ++k) {
    bool lifted = false;
    for (long j = 0; j < _liftedElements.getSize() && !lifted; ++j) lifted = _liftedElements[j] == k;
    if (!lifted) literals->add(at(_currentConflict[k]));
  }
  const long size = literals->getSize();
  conflictsRegister(literals, -1);
  lowerMinLength(this, size);
}

// ---------------------------------------------------------------------------
// Lifting

void QacDecisionPath::playCurrentConflictExcept(long i, long& reached) {
  for (long k = 0, n = _currentConflict.getSize(); k < n; ++k) {
    reached = k;
    if (k == i) continue;
    ++_decisionCount;
    at(_currentConflict[k]).addToSolver();
  }
}

void QacDecisionPath::playCurrentConflictExceptMultiple() {
  for (long k = 0, n = _currentConflict.getSize(); k < n; ++k) {
    bool lifted = false;
    for (long j = 0; j < _liftedElements.getSize() && !lifted; ++j) lifted = _liftedElements[j] == k;
    if (lifted) continue;
    ++_decisionCount;
    at(_currentConflict[k]).addToSolver();
  }
}

QacZTRGoalI* QacDecisionPath::instantiateLiftMultiple(long k, long& credit) {
  QacZTRIntVarI* x = at(_currentConflict[_liftedElements[k]]).getVar();
  QacZTRGoalI* instantiate = QacDRboundedInstantiate(_manager, x, credit);
  if (k + 1 < _liftedElements.getSize())
    return QacAnd(instantiate, new (_manager) QacDRinstantiateLiftMultipleI(_manager, this, k + 1, credit));
  return instantiate;
}

bool QacDecisionPath::liftConflict(long i) {
  const QacTDRBranchI d = at(_currentConflict[i]);
  QacZTRIntVarI* x = d.getVar();
  const long v = d.getValue();
  long lastTried = x->getMin() - 1;
  long reached = -1;
  long credit = kLiftCredit;
  const bool found =
      _manager->solve(QacAnd(new (_manager) QacDRPlayCurrentConflictExceptI(_manager, this, i, reached),
                             new (_manager) QacDRinstantiateLiftI(_manager, x, lastTried, credit)),
                      1);
  const long last = _currentConflict.getSize() - 1;
  if (found) {
    if (_hasObjective) return false;
    if (lastTried <= x->getMin()) return false;
    makeConflictWithVarXLessThan(i, lastTried);
    return v < lastTried;
  }
  if (reached < last) {
    makeConflictUpToWithout(reached, i);
    return true;
  }
  if (credit > 0 || lastTried == x->getMax()) {
    makeConflictUpToWithout(last, i);
    _liftedElements.add(i);
    return true;
  }
  const long b = x->getNextHigher(lastTried);
  makeConflictWithVarXLessThan(i, b);
  return v < b;
}

bool QacDecisionPath::liftConflict() {
  _liftedElements.clear();
  const long n = _currentConflict.getSize();
  if (n == 0) return false;
  for (long k = 0; k < n; ++k) {
    const QacTDRBranchI& d = at(_currentConflict[k]);
    if (d.isEquality() && d.getVar()->getSize() > kMaxLiftDomain) return false;
  }
  bool result = false;
  for (long k = 0; k < n; ++k) {
    const QacTDRBranchI& d = at(_currentConflict[k]);
    if (d.isEquality() && !d.getVar()->isBound()) result = liftConflict(k) || result;
  }
  const long lifted = _liftedElements.getSize();
  if (lifted > 1) {
    long credit = 10 * lifted + 20;
    const bool found =
        _manager->solve(QacAnd(new (_manager) QacDRPlayCurrentConflictExceptMultipleI(_manager, this),
                               new (_manager) QacDRinstantiateLiftMultipleI(_manager, this, 0, credit)),
                        1);
    if (!found && credit > 0) {
      makeConflictExceptMultiple();
      return true;
    }
  }
  return result;
}

// ---------------------------------------------------------------------------
// Group learning

void QacDecisionPath::makeConflictsOneSolution() {
  for (long p = _groupStart; p <= _groupEnd; ++p) {
    QacTDRBranchI d = at(p);
    d.negateItself();
    QacZTRExtArray<QacTDRBranchI>* literals = newLiterals(1);
    literals->add(d);
    conflictsRegister(literals, -1);
    lowerMinLength(this, 1);
  }
}

bool QacDecisionPath::liftOnGroup() {
  if (_groupEnd < _groupStart || _groupStart < 0) return true;
  QacZTRIntVarArray vars;
  vars._ctor(_manager, _groupEnd - _groupStart + 1);
  for (long p = _groupStart; p <= _groupEnd; ++p) vars[p - _groupStart] = at(p).getVar();
  long credit = kGroupCredit;
  for (;;) {
    long c = credit;
    long count = 0;
    if (_manager->solve(QacDRGenerateCheckTwoSolutions(_manager, vars, this, _groupStart, c, count), 1)) return true;
    if (count == 1) {
      if (c > 0) makeConflictsOneSolution();
      return true;
    }
    if (c > 0) {
      registerEmptyConflict();
      _minConflictLength = 0;
      return true;
    }
    long c2 = static_cast<long>(static_cast<double>(credit) * 1.5);
    if (_manager->solve(QacAnd(QacDRGeneratePoint(_manager, vars, c2), QacDRInjectValues(_manager, vars, this, _groupStart)),
                        1))
      return true;
    if (c2 > 0) {
      registerEmptyConflict();
      _minConflictLength = 0;
      return true;
    }
    credit = c2;
  }
}

// ---------------------------------------------------------------------------
// Generate and store

void QacDecisionPath::makeConflictWithStackUpTo(long k) {
  if (k < 0) return;
  for (long j = k; j >= 1; --j) {
    if (_conflictStackMarks[j] != 0) continue;
    QacZTRExtArray<QacTDRBranchI>* literals = newLiterals(j + 1);
    for (long t = 0; t < j; ++t) {
      QacTDRBranchI d = _conflictStack[t];
      if (_conflictStackMarks[t] == 0) d.negateItself();
      literals->add(d);
    }
    literals->add(_conflictStack[j]);
    conflictsRegister(literals, -1);
    lowerMinLength(this, j + 1);
  }
  if (_conflictStackMarks[0] == 0) {
    QacZTRExtArray<QacTDRBranchI>* literals = newLiterals(1);
    literals->add(_conflictStack[0]);
    conflictsRegister(literals, -1);
    lowerMinLength(this, 1);
  }
}
