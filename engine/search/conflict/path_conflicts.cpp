// Conflicts on the decision path: disclosing the decisions that explain a
// failure by sub-searches, recording them in the conflicts constraint, and
// moving them in the path. Every test runs with the manager's solve with
// state restored.
#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/search/conflict/decision_path.h"
#include "engine/search/conflict/repair_goals.h"
#include "engine/search/restart/restart_search.h"

long QacDecisionPath::safeLevel(long k) const {
  long s = k;
  for (long i = _currentConflict.getSize() - 1; i >= 0 && _currentConflict[i] == s + 1; --i) ++s;
  return s;
}

// The conflict alone is the conflict with an empty prefix.
void QacDecisionPath::playCurrentConflict() { playCurrentConflictAndPathUpTo(-1); }

void QacDecisionPath::playCurrentConflictAndPathUpTo(long k) {
  const long s = safeLevel(k);
  _lastFullyPropagatedLevel.setValue(_manager, s);
  conflictsPropagateUpTo(s);
  for (long i = 0; i < _currentConflict.getSize(); ++i) {
    ++_decisionCount;
    _path[_currentConflict[i]].addToSolver();
  }
  QacZTRQueue* queue = _manager->getQueue();
  queue->freeze();
  for (long i = 0; i <= k; ++i) {
    ++_decisionCount;
    _path[i].addToSolver();
  }
  queue->unfreeze();
}

long QacDecisionPath::findMaxElementInConflict(long first, long hi) {
  if (first == hi) return first;
  auto test = [&](long m) {
    if (auto* limit = static_cast<QacTDRDecisionLimitI*>(_decisionLimit.getValue())) limit->stopIfNeeded();
    return _manager->solve(QacDRaddCfltAndDec(_manager, this, first, m), 1);
  };
  long lo = hi - 1;
  for (;;) {
    if (test(lo)) {
      ++lo;
      break;
    }
    const long next = 3 * lo - 2 * hi;
    hi = lo;
    if (first >= next) {
      lo = first;
      break;
    }
    lo = next;
  }
  while (lo < hi) {
    const long mid = (lo + hi) / 2;
    if (test(mid))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

long QacDecisionPath::appendHighestNeeded(long& a) {
  long c = -1;
  if (a > 0) {
    a = findMaxElementInConflict(0, a);
    c = a - 1;
  }
  _currentConflict.add(a);
  return c;
}

bool QacDecisionPath::isCurrentCfltFailing() { return !_manager->solve(QacDRPlayCurrentCflt(_manager, this), 1); }

namespace {
constexpr long MaxDisclosedDecisions = 5;
}

long QacDecisionPath::discloseConflict(long seeded) {
  auto recordShort = [this] {
    if (!liftConflict()) recordCurrentConflict(true);
  };
  _currentConflict.clear();
  long a;
  if (seeded) {
    _currentConflict.add(_currentLevel);
    if (isCurrentCfltFailing()) {
      recordShort();
      return 1;
    }
    if (_currentLevel - 1 < 0) {
      recordCurrentConflict(false);
      return 0;
    }
    a = _currentLevel - 1;
  } else {
    if (_currentLevel < 0) {
      recordCurrentConflict(false);
      return 0;
    }
    a = _currentLevel;
  }
  for (;;) {
    const long c = appendHighestNeeded(a);
    if (isCurrentCfltFailing()) {
      recordShort();
      return 1;
    }
    if (c < 0 || _currentConflict.getSize() >= MaxDisclosedDecisions) {
      recordCurrentConflict(false);
      return 0;
    }
    a = c;
  }
}

long QacDecisionPath::continueDiscloseConflict() {
  const long n = _currentConflict.getSize();
  long a = _currentConflict[n - 1];
  if (a < 0) {
    recordCurrentConflict(false);
    return 0;
  }
  for (;;) {
    const long c = appendHighestNeeded(a);
    const bool failing = isCurrentCfltFailing();
    if (c < 0 || _currentConflict.getSize() >= n + 2) {
      recordCurrentConflict(failing);
      return failing;
    }
    if (failing) {
      recordCurrentConflict(true);
      return 1;
    }
    a = c;
  }
}

void QacDecisionPath::recordCurrentConflict(bool ordinary) {
  const long n = _currentConflict.getSize();
  if (n == 0) {
    registerEmptyConflict();
    return;
  }
  QacZTRExtArray<QacTDRBranchI>* literals = newLiterals(n);
  for (long i = 0; i < n; ++i) literals->add(_path[_currentConflict[i]]);
  long length = n;
  long level = -1;
  if (!ordinary) {
    const long m = _currentConflict[n - 1];
    level = m - 1;
    length = n + m;
  }
  conflictsRegister(literals, level);
  if (length < _minConflictLength) _minConflictLength = length;
}

void QacDecisionPath::registerEmptyConflict() {
  conflictsRegister(newLiterals(0), -1);
  _minConflictLength = 0;
}

void QacDecisionPath::makeConflictWithCurrentPath() {
  _currentConflict.clear();
  _currentLevel = _length - 1;
  for (long p = _length - 1; p >= 0; --p) {
    if (_path[p].isNop()) {
      if (p == _currentLevel) _currentLevel = p - 1;
      continue;
    }
    _currentConflict.add(p);
    if (_currentConflict.getSize() >= MaxDisclosedDecisions) {
      recordCurrentConflict(false);
      return;
    }
  }
  if (_currentConflict.getSize() >= 1)
    recordCurrentConflict(true);
  else
    registerEmptyConflict();
}

void QacDecisionPath::relocateConflict(long start) {
  const long n = _currentConflict.getSize();
  const long top = _currentConflict[0];
  _groupCopy.clear();
  for (long i = 0; i < n; ++i) {
    _groupCopy.add(_path[_currentConflict[i]]);
    _path[_currentConflict[i]] = QacTDRBranchI();
  }
  if (start < top) {
    long t = top;
    for (long q = top; q >= start + 1; --q) {
      if (!_path[q - 1].isNop()) {
        _path[t] = _path[q - 1];
        if (t != q - 1) _path[q - 1] = QacTDRBranchI();
        --t;
      }
    }
  }
  // The decision that stood lowest comes first.
  for (long i = 0; i < n; ++i) _path[start + i] = _groupCopy[n - 1 - i];
  _currentConflict.clear();
  for (long p = start + n - 1; p >= start; --p) _currentConflict.add(p);
  _groupStart = start;
  _groupEnd = start + n - 1;
}

long QacDecisionPath::removeConflictFromPath() {
  for (long i = 0; i < _currentConflict.getSize(); ++i) _path[_currentConflict[i]].setType(QacTDRBranchI::Nop);
  return _currentConflict[_currentConflict.getSize() - 1];
}

long QacDecisionPath::chooseDecToFlip(long) {
  const long n = _currentConflict.getSize();
  const long conflictCount = conflictsCount();
  if (conflictCount == 0) return _currentConflict[n - 1];
  double best = 0;
  bool haveBest = false;
  long choice = _currentConflict[n - 1];
  for (long k = n - 1; k >= 0; --k) {
    const long p = _currentConflict[k];
    const QacTDRBranchI& b = _path[p];
    if (b.isNop()) return p;
    double worsen = 0, release = 0;
    for (long c = 0; c < conflictCount; ++c) {
      const QacZTRExtArray<QacTDRBranchI>* literals = conflictsLiterals(c);
      const long size = literals ? literals->getSize() : 0;
      bool worsens = false, releases = false;
      for (long l = 0; l < size && !(worsens && releases); ++l) {
        const QacTDRBranchI& lit = (*literals)[l];
        if (lit.getVar() != b.getVar()) continue;
        if (!worsens && b.negationImply(lit)) worsens = true;
        if (!releases && b.imply(lit)) releases = true;
      }
      if (worsens) worsen += 1.0 / static_cast<double>(size);
      if (releases) release += 1.0 / static_cast<double>(size);
    }
    if (worsen == 0) return p;
    if (release == 0) release = 0.0001;
    const double ratio = worsen / release;
    if (!haveBest || ratio < best) {
      best = ratio;
      haveBest = true;
      choice = p;
    }
  }
  return choice;
}
