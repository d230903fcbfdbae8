#include "engine/core/vars/domain_var.h"

#include <algorithm>
#include <new>
#include <ostream>
#include <vector>

#include "engine/core/manager/utilities.h"
#include "engine/core/vars/int_set_domain.h"
#include "engine/core/vars/iterators.h"

long QacDomainIntVarI::_classId = QacZTRNewClassId();

namespace {
long clampToEngine(long v) { return v < -QacIntMax ? -QacIntMax : (v > QacIntMax ? QacIntMax : v); }
}  // namespace

// ---------------------------------------------------------------------------
// The handler

QacDomainIntVarEventHandlerI::QacDomainIntVarEventHandlerI(QacDomainIntVarI* variable)
    : QacIntVarDemonListsI(variable->getManager()), _variable(variable), _minStamp(_manager->_stamp),
      _maxStamp(_manager->_stamp) {}

void QacDomainIntVarEventHandlerI::pushDeltaRange(long minMoved, long maxMoved) {
  if (hasListeners(_variable->_min == _variable->_max)) {
    _minDelta += minMoved;
    _maxDelta += maxMoved;
    genericPush();
  } else {
    _minDelta = _maxDelta = 0;
  }
}

void QacDomainIntVarEventHandlerI::removeInterval(int64_t lo, int64_t hi) {
  if (_domainDemons.isEmpty()) return;
  addRemoved(lo, hi);
  genericPush();
}

void QacDomainIntVarEventHandlerI::addRemoved(long lo, long hi) {
  QacZTRIntCell* cell = getQueue()->getCell();
  cell->_low = lo;
  cell->_high = hi;
  if (!_removedHead) {
    cell->_next = nullptr;
    _removedHead = _removedTail = cell;
  } else if (hi < _removedHead->_low) {
    cell->_next = _removedHead;
    _removedHead = cell;
  } else if (lo > _removedTail->_high) {
    cell->_next = nullptr;
    _removedTail->_next = cell;
    _removedTail = cell;
  } else {
    cell->_next = _removedHead->_next;
    _removedHead->_next = cell;
    if (_removedTail == _removedHead) _removedTail = cell;
  }
}

void QacDomainIntVarEventHandlerI::pushRange(long newMin, long newMax) {
  if (hasListeners(newMin == newMax))
    genericPush();
  else
    _minDelta = _maxDelta = 0;
}

void QacDomainIntVarEventHandlerI::removeInterval() {
  if (!_domainDemons.isEmpty()) genericPush();
}

void QacDomainIntVarEventHandlerI::setRangeInProcess(long lo, long hi) {
  _state |= Deferred;
  QacZTRQueue* queue = getQueue();
  if (lo > queue->_pendingMin) queue->_pendingMin = lo;
  if (hi < queue->_pendingMax) queue->_pendingMax = hi;
}

void QacDomainIntVarEventHandlerI::addRemovedInProcess(long lo, long hi) {
  _state |= Deferred;
  getQueue()->addIntRemoved(lo, hi);
}

void QacDomainIntVarEventHandlerI::freeRemoved() {
  if (_removedHead) getQueue()->freeCellsInternal(_removedHead);
  _removedHead = _removedTail = nullptr;
}

void QacDomainIntVarEventHandlerI::process() {
  QacZTRQueue* queue = getQueue();
  QacDomainIntVarI* x = _variable;
  _state = Touched | Processing;
  queue->_pendingMin = x->_min;
  queue->_pendingMax = x->_max;
  runDemons(x->_min == x->_max, _minDelta != 0 || _maxDelta != 0, _pushStamp, queue->_stepStamp);
  _minDelta = _maxDelta = 0;
  freeRemoved();
  const bool deferred = (_state & 3) == Deferred;
  _state &= Touched;
  if (!deferred) return;
  // Apply what the demons did to this variable: a new event.
  x->setRange(queue->_pendingMin, queue->_pendingMax);
  while (QacZTRIntCell* cell = queue->_removedCells) {
    queue->_removedCells = cell->_next;
    const long lo = cell->_low, hi = cell->_high;
    queue->freeCell(cell);
    if (lo < hi) x->removeInterval(lo, hi);
    else x->removeValue(lo);
  }
}

void QacDomainIntVarEventHandlerI::restore() {
  _state = 0;
  freeRemoved();
  _minDelta = _maxDelta = 0;
}

long QacDomainIntVarEventHandlerI::getSize() const { return _variable->getSizeFinal(); }

void QacDomainIntVarEventHandlerI::display(std::ostream& out) const {
  const QacDomainIntVarI* x = _variable;
  out << *x << " { ";
  if (_minDelta) out << x->getOldMin() << ".." << x->_min - 1 << " ";
  for (const QacZTRIntCell* c = _removedHead; c; c = c->_next) out << c->_low << " ";
  if (_maxDelta) out << x->_max + 1 << ".." << x->getOldMax() << " ";
  out << "}";
}

// ---------------------------------------------------------------------------
// The variable

QacDomainIntVarI::QacDomainIntVarI(QacZTRManagerI* manager, long min, long max, const char* name)
    : QacHandledIntVarI(manager, clampToEngine(min), clampToEngine(max)) {
  init(name);
}

QacDomainIntVarI::QacDomainIntVarI(QacZTRManagerI* manager, long n, const long* values, const char* name)
    : QacHandledIntVarI(manager, 0, 0) {
  std::vector<long> sorted(values, values + std::max(n, 0l));
  for (long& v : sorted) v = clampToEngine(v);
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  _min = sorted.empty() ? 1 : sorted.front();  // no value: an empty range, which fails
  _max = sorted.empty() ? 0 : sorted.back();
  init(name);
  const long count = static_cast<long>(sorted.size());
  const double width = double(_max) - double(_min);
  if (width < 128 || width / 64 < count) {
    removeGaps(count, sorted.data());
  } else {
    // Few values far apart: the values themselves are the universe.
    _holes = new (_manager) QacIntSetDomainI(new (_manager) QacZTRIntSetI(_manager, count, sorted.data(), 1));
  }
}

void QacDomainIntVarI::init(const char* name) {
  _handler = new (_manager) QacDomainIntVarEventHandlerI(this);
  _manager->incrVariables();
  if (name) setName(name);
  if (_max < _min) fail();
  _manager->newIntVar(this);
}

long QacDomainIntVarI::getValue() const {
  if (_min == _max) return _max;
  reportNotFixed();
  return _min;
}

bool QacDomainIntVarI::deferRange(long lo, long hi) {
  if (!inProcess()) return false;
  _handler->_state |= QacZTREventHandlerI::Deferred;
  QacZTRQueue* queue = _manager->_queue;
  if (lo > queue->_pendingMin) queue->_pendingMin = lo;
  if (hi < queue->_pendingMax) queue->_pendingMax = hi;
  return true;
}

void QacDomainIntVarI::trailMin() {
  if (_handler->_minStamp == _manager->_stamp) return;
  _handler->_minStamp = _manager->_stamp;
  _manager->saveValue(&_min);
}

void QacDomainIntVarI::trailMax() {
  if (_handler->_maxStamp == _manager->_stamp) return;
  _handler->_maxStamp = _manager->_stamp;
  _manager->saveValue(&_max);
}

void QacDomainIntVarI::createHoles() {
  // Narrow ranges get a flat bit set, wide ones a tree that stores runs.
  QacAbstractIntDomainI* holes;
  if (_max - _min < CompressionThreshold)
    holes = new (_manager) QacIntSetDomainI(new (_manager) QacZTRIntSetI(_manager, _min, _max, 1));
  else
    holes = new (_manager) QacTreeDomainI(_manager->getBitsStore(), _min, _max);
  _manager->saveValue(&_holes);
  _holes = holes;
}

void QacDomainIntVarI::setMin(long v) {
  if (v == _max) return setValue(v);
  if (v <= _min) return;
  if (deferRange(v, _max)) return;
  recordSize();
  if (v > _max) fail();
  if (_holes) {
    v = _holes->newMin(_min, v);
    if (v > _max) fail();
  }
  const long old = _min;
  trailMin();
  _min = v;
  _handler->pushDeltaRange(v - old, 0);
}

void QacDomainIntVarI::setMax(long v) {
  if (v == _min) return setValue(v);
  if (v >= _max) return;
  if (deferRange(_min, v)) return;
  recordSize();
  if (v < _min) fail();
  if (_holes) {
    v = _holes->newMax(_max, v);
    if (v < _min) fail();
  }
  const long old = _max;
  trailMax();
  _max = v;
  _handler->pushDeltaRange(0, old - v);
}

void QacDomainIntVarI::setValue(long v) {
  if (v < _min || v > _max || (_holes && !_holes->isIn(v))) fail();
  if (_min == _max) return;
  if (deferRange(v, v)) return;
  recordSize();
  if (_holes) _holes->setUnitSize();
  const long oldMin = _min, oldMax = _max;
  if (v != _min) {
    trailMin();
    _min = v;
  }
  if (v != _max) {
    trailMax();
    _max = v;
  }
  _handler->pushDeltaRange(v - oldMin, oldMax - v);
}

void QacDomainIntVarI::setRange(long lo, long hi) {
  if (lo == hi) return setValue(lo);
  if (lo <= _min && hi >= _max) return;
  const long newMin = std::max(lo, _min), newMax = std::min(hi, _max);
  if (newMin > newMax) fail();
  if (deferRange(newMin, newMax)) return;
  recordSize();
  const long oldMin = _min, oldMax = _max;
  if (newMin > _min) {
    const long v = _holes ? _holes->newMin(_min, newMin) : newMin;
    trailMin();
    _min = v;
  }
  if (newMax < _max) {
    const long v = _holes ? _holes->newMax(_max, newMax) : newMax;
    trailMax();
    _max = v;
  }
  if (_min > _max) fail();
  _handler->pushDeltaRange(_min - oldMin, oldMax - _max);
}

void QacDomainIntVarI::removeValue(long v) {
  if (v < _min || v > _max) return;
  if (v == _min) return setMin(v + 1);
  if (v == _max) return setMax(v - 1);
  if (inProcess()) {
    if (_holes && !_holes->isIn(v)) return;
    _handler->_state |= QacZTREventHandlerI::Deferred;
    _manager->_queue->addIntRemoved(v);
    return;
  }
  if (!_holes) createHoles();
  recordSize();
  if (_holes->remove(v)) _handler->removeValue(v);
}

void QacDomainIntVarI::removeInterval(long lo, long hi) {
  if (hi < lo) return;
  if (lo <= _min) {
    if (hi >= _max) fail();
    return setMin(hi + 1);
  }
  if (hi >= _max) return setMax(lo - 1);
  if (lo == hi) return removeValue(lo);
  if (inProcess()) {
    _handler->_state |= QacZTREventHandlerI::Deferred;
    _manager->_queue->addIntRemoved(lo, hi);
    return;
  }
  if (!_holes) createHoles();
  recordSize();
  // The tree tells the handler each removed run.
  if (!_handler->_domainDemons.isEmpty()) _holes->removeInterval(lo, hi, _handler);
  else _holes->removeInterval(lo, hi, nullptr);
}

void QacDomainIntVarI::removeGaps(long n, const long* values) {
  for (long i = 0; i + 1 < n; ++i)
    if (values[i] + 1 < values[i + 1]) removeInterval(values[i] + 1, values[i + 1] - 1);
}

void QacDomainIntVarI::setDomain(long n, const long* values) {
  if (n <= 0) fail();
  long first = 0, last = n - 1;
  while (first < n && values[first] < _min) ++first;
  while (last >= first && values[last] > _max) --last;
  if (last < first) fail();
  setRange(values[first], values[last]);
  const long kept = last - first + 1;
  if ((values[last] - values[first] + 1) / kept > 32) {
    // Spread-out values: cut the gaps as runs rather than value by value.
    removeGaps(kept, values + first);
    return;
  }
  // The bounds are set (or deferred) above: walk only between the kept values.
  long i = first;
  long v = std::max(_min, values[first]);
  while (v <= values[last]) {
    while (i <= last && values[i] < v) ++i;
    if (i > last || values[i] != v) removeValue(v);
    const long next = getNextHigher(v);
    if (next == v) break;
    v = next;
  }
}

void QacDomainIntVarI::setDomainUsingVar(QacZTRIntVarI* x) {
  const long lo = std::max(_min, x->getMin()), hi = std::min(_max, x->getMax());
  if (lo == hi) return setValue(hi);
  setRange(lo, hi);
  if (x->isRange()) return;
  const long size = x->getSize();
  // Collecting x's values pays only when they are few.
  if (!_holes && !inProcess() && (hi - lo + 1) / size > 32 && size <= MaxCollected) {
    long* values = static_cast<long*>(_manager->getAnyTmpArray(size));
    long n = 0;
    for (long v = x->getNextHigher(lo - 1); v >= lo && v <= hi; v = x->getNextHigher(v)) {
      values[n++] = v;
      if (x->getNextHigher(v) == v) break;
    }
    if (n == 0) {
      _manager->returnAnyTmpArray(values);
      fail();
    }
    setRange(values[0], values[n - 1]);
    removeGaps(n, values);
    _manager->returnAnyTmpArray(values);
    return;
  }
  if ((x->getMax() - x->getMin()) / size > 32) return;
  for (long v = std::max(_min, lo); v <= hi;) {
    if (!x->isInDomain(v)) removeValue(v);
    const long next = getNextHigher(v);
    if (next == v) return;
    v = next;
  }
}

bool QacDomainIntVarI::isInDelta(long v) const {
  if (v < getOldMin() || v > getOldMax() || isInDomain(v)) return false;
  if (v < _min || v > _max) return !_holes || _holes->wasIn(v);
  for (const QacZTRIntCell* c = _handler->_removedHead; c; c = c->_next)
    if (c->_low <= v && v <= c->_high) return true;
  return false;
}

long QacDomainIntVarI::getNextDeltaHigher(long a) const {
  if (!_holes) return a + 1;
  const long next = a + 1;
  if (next < _holes->getMinPossible() || next > _holes->getMaxPossible()) return next;
  if (next == _holes->getMinPossible()) return _holes->getMin();
  return _holes->getNextHigher(a);
}

QacDomainIndexerI* QacDomainIntVarI::getIndexer() { return new (_manager) QacDomainIntVarIndexerI(this); }

QacDeltaIteratorI* QacDomainIntVarI::getDeltaIterator(void* buffer) const {
  return buffer ? new (buffer) QacDomainIntVarDeltaIterator(this) : nullptr;
}

QacDeltaIteratorI* QacDomainIntVarI::getHoleIterator(void* buffer) const {
  return buffer ? new (buffer) QacDomainIntVarHoleIterator(_handler->_removedHead) : nullptr;
}

// ---------------------------------------------------------------------------
// Iterators and indexer

bool QacDomainIntVarDeltaIterator::nextBoundLoss(long& v) {
  const long c = _cursor;
  if (c < _variable->_min) {
    v = c;
    _cursor = _variable->getNextDeltaHigher(c);
    return true;
  }
  const long b = std::max(c, _variable->_max);
  if (b >= _end) return false;
  _cursor = v = _variable->getNextDeltaHigher(b);
  return true;
}

bool QacDomainIntVarDeltaIterator::nexti(long& lo, long& hi) {
  if (QacDomainIntVarHoleIterator::nexti(lo, hi)) return true;
  const bool found = nextBoundLoss(lo);
  hi = lo;
  return found;
}

bool QacDomainIntVarHoleIterator::next(long& v) {
  if (!_cell) return false;
  v = _cellCursor;
  if (_cellCursor == _cell->_high) {
    _cell = _cell->_next;
    if (_cell) _cellCursor = _cell->_low;
  } else {
    ++_cellCursor;
  }
  return true;
}

bool QacDomainIntVarHoleIterator::nexti(long& lo, long& hi) {
  if (!_cell) return false;
  lo = _cellCursor;
  hi = _cell->_high;
  _cell = _cell->_next;
  if (_cell) _cellCursor = _cell->_low;
  return true;
}

QacDomainIntVarIndexerI::QacDomainIntVarIndexerI(const QacDomainIntVarI* variable) {
  const QacAbstractIntDomainI* holes = variable->getHoles();
  if (holes && holes->isSparse()) {
    _holes = holes;
    _offset = holes->getIndex(variable->_min);
    _size = holes->getIndex(variable->_max) - _offset + 1;
  } else {
    _holes = nullptr;
    _offset = variable->_min;
    _size = variable->_max - variable->_min + 1;
  }
}
