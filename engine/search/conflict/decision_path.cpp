#include "engine/search/conflict/decision_path.h"

#include <algorithm>
#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/restart/restart_search.h"

// --- decisions ---

QacTDRBranchI::DecisionType QacTDRBranchI::Negation(DecisionType type) {
  switch (type) {
    case Equal: return NotEqual;
    case NotEqual: return Equal;
    case LessOrEqual: return Greater;
    case Less: return GreaterOrEqual;
    case GreaterOrEqual: return Less;
    case Greater: return LessOrEqual;
    default: return Nop;
  }
}

const char* QacTDRBranchI::OperatorText(DecisionType type) {
  static const char* const texts[] = {" == ", " <> ", " <= ", " < ", " >= ", " > ", " NOP "};
  return texts[type >= Equal && type <= Nop ? type : Nop];
}

void QacTDRBranchI::print(std::ostream& out) const {
  if (_type == Nop || !_var) {
    out << OperatorText(Nop);
    return;
  }
  if (const char* name = _var->getName())
    out << name;
  else
    _var->display(out);
  out << OperatorText(_type) << _value;
}

namespace {

// Posts (type, v) on x; the negation goes through the same table.
void post(QacZTRIntVarI* x, QacTDRBranchI::DecisionType type, long v) {
  switch (type) {
    case QacTDRBranchI::Equal: x->setValue(v); break;
    case QacTDRBranchI::NotEqual: x->removeValue(v); break;
    case QacTDRBranchI::LessOrEqual: x->setMax(v); break;
    case QacTDRBranchI::Less: x->setMax(v - 1); break;
    case QacTDRBranchI::GreaterOrEqual: x->setMin(v); break;
    case QacTDRBranchI::Greater: x->setMin(v + 1); break;
    default: break;
  }
}

}  // namespace

void QacTDRBranchI::addToSolver() const {
  if (_var) post(_var, _type, _value);
}

void QacTDRBranchI::addNegationToSolver() const {
  if (_var) post(_var, Negation(_type), _value);
}

bool QacTDRBranchI::isFalse() const {
  if (_type == Nop || !_var) return false;
  return Entailed(_var, Negation(_type), _value);
}

bool QacTDRBranchI::imply(const QacTDRBranchI& other) const {
  if (_type == Nop || _var != other._var) return false;
  const long v = _value, w = other._value;
  const DecisionType k = other._type;
  switch (_type) {
    case Equal:
      switch (k) {
        case Equal: return w == v;
        case NotEqual: return w != v;
        case LessOrEqual: return v <= w;
        case Less: return v < w;
        case GreaterOrEqual: return v >= w;
        case Greater: return v > w;
        default: return false;
      }
    case NotEqual: return k == NotEqual && w == v;
    case LessOrEqual:
      if (k == NotEqual || k == Less) return v < w;
      return k == LessOrEqual && v <= w;
    case Less:
      if (k == NotEqual || k == Less) return v <= w;
      return k == LessOrEqual && v <= w + 1;
    case GreaterOrEqual:
      if (k == NotEqual || k == Greater) return v > w;
      return k == GreaterOrEqual && v >= w;
    case Greater:
      if (k == NotEqual || k == Greater) return v >= w;
      return k == GreaterOrEqual && v + 1 >= w;
    default: return false;
  }
}

bool QacTDRBranchI::negationImply(const QacTDRBranchI& other) const {
  QacTDRBranchI negation = *this;
  negation.negateItself();
  return negation.imply(other);
}

QacTDRBranchI QacChooseDecision(QacZTRRandomI* random, const QacZTRIntVarArray& vars) {
  const long n = vars._getSize();
  QacZTRIntVarI* x = nullptr;
  if (n > 0) {
    const long start = static_cast<long>(random->getInt(static_cast<uint64_t>(n)));
    if (!vars[start]->isBound()) {
      x = vars[start];
    } else {
      for (long i = 0; i < n && !x; ++i)
        if (!vars[i]->isBound()) x = vars[i];
    }
  }
  if (!x) return QacTDRBranchI();
  const long lo = x->getMin(), hi = x->getMax();
  const long v = (lo < 0 && 0 < hi) ? 0 : lo + (hi - lo) / 2;
  return random->getBits(1) ? QacTDRBranchI(QacTDRBranchI::LessOrEqual, x, v)
                            : QacTDRBranchI(QacTDRBranchI::Greater, x, v);
}

// --- the path ---

QacDecisionPath::QacDecisionPath(QacZTRManagerI* manager, QacRestartSearch* search, QacAllocator* allocator)
    : _restartSearch(search), _path(allocator), _groupCopy(allocator), _marks(allocator), _manager(manager),
      _allocator(allocator), _currentConflict(allocator), _liftedElements(allocator),
      _lastFullyPropagatedLevel(manager, -1), _decisionLimit(manager, nullptr), _conflictStack(allocator),
      _conflictStackMarks(allocator), _stack(allocator), _hasObjective(search && search->hasObjective()) {}

QacZTRRandomI* QacDecisionPath::getRandom() const { return _manager->getRandom(); }

QacZTRIntVarArray QacDecisionPath::getVariables() const {
  return _restartSearch ? _restartSearch->getVariables() : QacZTRIntVarArray();
}

void QacDecisionPath::setDecisionLimit(QacTDRDecisionLimitI* limit) { _decisionLimit.setValue(_manager, limit); }

double QacDecisionPath::uniform() const {
  QacZTRRandomI* random = getRandom();
  const uint64_t a = random->genrand_int32() >> 5;
  const uint64_t b = random->genrand_int32() >> 6;
  return static_cast<double>(a * 67108864ull + b) * (1.0 / 9007199254740992.0);
}

void QacDecisionPath::reset() {
  _length = 0;
  conflictsRemoveFrom(0);
  _minConflictLength = INT64_MAX;
  _stubbornCredit = 30;
  _maxDepth = -1;
  _lowestChangedDepth = 0;
}

void QacDecisionPath::clear() {
  _path.reset();
  _stack.reset();
  _groupCopy.reset();
  _currentConflict.reset();
  _liftedElements.reset();
  _marks.reset();
  _conflictStackMarks.reset();
  _conflictStack.reset();
  destroyConflicts();
}

void QacDecisionPath::setPath(long pos, const QacTDRBranchI& d, long mark) {
  if (pos >= _path.getSize()) _path.useIndex(pos, QacTDRBranchI());
  _path[pos] = d;
  if (pos >= _marks.getSize()) _marks.useIndex(pos, mark);
  _marks[pos] = mark;
}

void QacDecisionPath::setPath(long pos, QacTDRBranchI::DecisionType type, QacZTRIntVarI* var, long value,
                              long mark) {
  setPath(pos, QacTDRBranchI(type, var, value), mark);
}

void QacDecisionPath::compressPath() {
  long w = _length;
  for (long j = 0; j < _length; ++j) {
    if (_path[j].isNop()) {
      if (j < w) w = j;
    } else if (w < j) {
      _path[w] = _path[j];
      _marks[w] = _marks[j];
      _path[j] = QacTDRBranchI();
      ++w;
    } else {
      continue;
    }
    conflictsMove(j, w - 1);
    if (_currentLevel == j) _currentLevel = w - 1;
  }
  _length = w;
}

void QacDecisionPath::relocateGroup(long a) {
  const long b = _groupStart, c = _groupEnd, k = c - b + 1;
  _groupCopy.clear();
  for (long i = 0; i < k; ++i) _groupCopy.add(_path[b + i]);
  for (long q = b - 1; q >= a; --q) _path[q + k] = _path[q];
  for (long i = 0; i < k; ++i) _path[a + i] = _groupCopy[i];
  _currentConflict.clear();
  for (long p = a + k - 1; p >= a; --p) _currentConflict.add(p);
  _groupStart = a;
  _groupEnd = a + k - 1;
}

bool QacDecisionPath::isIdenticalPreviousGroups() const {
  const long n = _currentConflict.getSize();
  if (n == 0 || n > _groupCopy.getSize()) return false;
  return _currentConflict[0] <= _groupEnd && _currentConflict[n - 1] >= _groupStart;
}

void QacDecisionPath::playPathNoFreezeUpTo(long n) {
  _lastFullyPropagatedLevel.setValue(_manager, n);
  conflictsPropagateUpTo(n);
  for (long i = 0; i <= n; ++i) {
    ++_decisionCount;
    _path[i].addToSolver();
  }
}

void QacDecisionPath::playPathUpTo(long n) {
  _lastFullyPropagatedLevel.setValue(_manager, n);
  conflictsPropagateUpTo(n);
  QacZTRQueue* queue = _manager->getQueue();
  queue->freeze();
  for (long i = 0; i <= n; ++i) {
    ++_decisionCount;
    _path[i].addToSolver();
  }
  queue->unfreeze();
}

void QacDecisionPath::hasReachedDepth(long d) {
  if (d <= _maxDepth) return;
  _maxDepth = d;
  _currentLevel = d + 1;
  if (d >= _lowestChangedDepth) {
    for (long i = _lowestChangedDepth; i <= d; ++i) setPath(i, _stack[i], i < _marks.getSize() ? _marks[i] : 0);
  }
  _lowestChangedDepth = d + 1;
  _stubbornCredit = std::max(d, 30L);
}

void QacDecisionPath::hasBacktrackedToDepth(long d) { _lowestChangedDepth = std::min(_lowestChangedDepth, d); }

void QacDecisionPath::decreaseAndCheckStubbornCredit() {
  if (_stubbornCredit <= 0) _manager->silentFail(_failLabel);
  --_stubbornCredit;
}

void QacDecisionPath::whenAddStickyBranch(long pos) {
  if (pos >= _firstChange) return;
  conflictsPropagateAt(pos);
  _lastFullyPropagatedLevel.setValue(_manager, pos);
}

void QacDecisionPath::whenAddNonStickyBranch(long pos) {
  if (pos >= _firstChange) return;
  _firstChange = pos;
  conflictsRemoveFrom(pos);
}

QacRestartPool::Solution* QacDecisionPath::drawStartingSolution() {
  const double x = uniform();
  if (!_restartSearch) return nullptr;
  if (x <= 0.05 && _restartSearch->_workingSolution) return _restartSearch->_workingSolution;
  QacRestartPool* pool = _restartSearch->getPool();
  if (x <= 0.4 && pool && pool->getNbSolution() >= 1) return pool->getBestSolution();
  return nullptr;
}

void QacDecisionPath::setInitialSolution() { _startSolution = drawStartingSolution(); }

void QacDecisionPath::setStartingPath() {
  if (QacRestartPool::Solution* s = drawStartingSolution()) transformSolutionToPath(s);
}

void QacDecisionPath::transformSolutionToPath(QacRestartPool::Solution* s) {
  const QacZTRIntVarArray vars = getVariables();
  const long n = vars.getImpl() ? vars._getSize() : 0;
  const double x = uniform();
  const long r = n > 0 ? static_cast<long>(getRandom()->getInt(static_cast<uint64_t>(n))) : 0;
  const double keep = x <= 0.5 ? 2 * x : 1;
  if (n <= 0) {
    _length = 0;
    return;
  }
  long count = 0;
  for (long k = 0; k < n; ++k) {
    const long i = (r + k) % n;
    const long v = s->getValue(i);
    QacZTRIntVarI* var = vars[i];
    if (v == QacRestartPool::Unfixed || var->isBound() || !var->isInDomain(v)) continue;
    if (uniform() <= keep) setPath(count++, QacTDRBranchI::Equal, var, v, 0);
  }
  _length = count;
}

void QacDecisionPath::setRemainingVars() {
  const QacZTRIntVarArray vars = getVariables();
  const long n = vars.getImpl() ? vars._getSize() : 0;
  for (long i = 0; i < n; ++i) {
    QacZTRIntVarI* var = vars[i];
    if (var && !var->isBound()) var->setValue(var->getMin());
  }
}

void QacDecisionPath::printPath(std::ostream& out) const {
  out << "Path:";
  for (long i = 0; i < _length; ++i) {
    out << i << "/";
    if (_marks[i]) out << "*";
    if (i == _currentLevel) out << "$";
    _path[i].print(out);
    out << ", ";
  }
  out << "\n";
  out.flush();
}
