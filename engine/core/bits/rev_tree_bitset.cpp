#include "engine/core/bits/rev_tree_bitset.h"

#include <ostream>
#include <vector>

#include "engine/core/bits/bits_trail.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/usage_error.h"
#include "modelling/env/arrays.h"

namespace QacBits {

namespace {
QacZTRErrorReporter& defaultReporter() {
  static QacZTRErrorReporter reporter;
  return reporter;
}
}  // namespace

// ---------------------------------------------------------------- construction

// A range of all 2^64 values does not fit a width: it loses its smallest
// value, as the widest set of the array form does.
void SetI::setValueRange(int64_t lo, int64_t hi) {
  if (hi < lo) setRange(lo, 0);
  else if (lo == INT64_MIN && hi == INT64_MAX) setRange(-INT64_MAX, ~uint64_t(0));
  else setRange(lo, uint64_t(hi) - uint64_t(lo) + 1);
}

void SetI::setRange(int64_t minPossible, uint64_t width) {
  _minPossible = minPossible;
  _width = width;
  _depth = DepthOfWidth(width);
}

// Common start of every construction: empty, nothing pushed yet.
void SetI::start(bool full, bool reversible) {
  _initiallyFull = full ? 1 : 0;
  _reversible = reversible ? 1 : 0;
  QacZTRManagerI* m = manager();
  _saveStamp = m ? int64_t(m->_stamp) : 0;
  _lastCode = NothingPushed;
  setSize(0);
  _root = _store->zero();
}

SetI::SetI(StoreI* store, int64_t min, int64_t max, bool full, bool reversible) : _store(store) {
  setValueRange(min, max);
  start(full, reversible);
  if (_width > 0 && full) {
    uint64_t added = 0;
    QacRefCount::Ref<NodeI> root(AddRange(_store->zero(), 0, _width - 1, _depth, added));
    setRoot(int64_t(_width), root.get(), RootSaved, reinterpret_cast<uint64_t>(_root.get()));
  } else {
    setRoot(0, _root.get(), RootSaved, reinterpret_cast<uint64_t>(_root.get()));
  }
}

SetI::SetI(StoreI* store, const SetI& source, bool reversible) : _store(store), _reversible(reversible) {
  copy(source);
}

void SetI::copy(const SetI& source) {
  setRange(source._minPossible, source._width);
  start(source._initiallyFull != 0, _reversible != 0);
  QacRefCount::Ref<NodeI> root(source._store == _store ? source._root.get() : source._root->makeClone(_store));
  setRoot(source.getSize(), root.get(), RootSaved, reinterpret_cast<uint64_t>(_root.get()));
}

SetI::SetI(StoreI* store, int64_t count, const int64_t* values, bool full, bool reversible) : _store(store) {
  setRange(0, 0);
  start(full, reversible);
  initFromArray(values, count, full);
}

SetI::SetI(StoreI* store, const QorIntArray& values, bool full, bool reversible) : _store(store) {
  setRange(0, 0);
  start(full, reversible);
  // The array's storage is segmented: gather its values first.
  std::vector<int64_t> gathered(size_t(values.getSize()));
  for (long i = 0; i < values.getSize(); ++i) gathered[size_t(i)] = values[i];
  initFromArray(gathered.data(), int64_t(gathered.size()), full);
}

void SetI::initFromArray(const int64_t* values, int64_t count, bool full) {
  if (!full) {
    setRange(-INT64_MAX, ~uint64_t(0));
    setRoot(0, _store->zero(), RootSaved, reinterpret_cast<uint64_t>(_root.get()));
    return;
  }
  if (count <= 0) raiseEmptySetError("Empty array given for full set");
  int64_t lo = values[0], hi = values[0];
  for (int64_t i = 1; i < count; ++i) {
    if (values[i] < lo) lo = values[i];
    if (values[i] > hi) hi = values[i];
  }
  setValueRange(lo, hi);
  QacRefCount::Ref<NodeI> root(_store->zero());
  int64_t size = 0;
  for (int64_t i = 0; i < count; ++i) {
    const uint64_t index = uint64_t(values[i]) - uint64_t(_minPossible);
    if (index >= _width) continue;
    NodeI* next = Add(root.get(), index, _depth);
    if (next != root.get()) {
      root = next;
      ++size;
    }
  }
  setRoot(size, root.get(), RootSaved, reinterpret_cast<uint64_t>(_root.get()));
}

// ---------------------------------------------------------------- changes

void SetI::setSize(int64_t newSize) {
  QacZTRManagerI* m = manager();
  if (_reversible && m) {
    _size.setValue(m, newSize);
  } else {
    struct {
      uint64_t _stamp = 0;
    } unrecorded;
    _size = QacZTRRevInt(&unrecorded, newSize);
  }
}

void SetI::setRoot(int64_t newSize, NodeI* newRoot, uint32_t code, uint64_t payload) {
  QacZTRManagerI* m = manager();
  TrailI* trail = m && _reversible ? m->_bitsTrail : nullptr;
  if (trail && trail->isTrailing() && !(_saveStamp == int64_t(m->_stamp) && _lastCode == RootSaved)) {
    uint32_t pushed = code;
    uint64_t word = payload;
    if (_lastCode == NothingPushed) {
      // The first entry of a set saves its whole root.
      pushed = RootSaved;
      word = reinterpret_cast<uint64_t>(_root.get());
    }
    trail->pushEntry(word, this, pushed + 4 * uint64_t(_lastCode));
    if (pushed == RootSaved) {
      reinterpret_cast<NodeI*>(word)->ref();
      trail->addHeldReference();
    }
    _lastCode = pushed;
    _saveStamp = int64_t(m->_stamp);
  }
  setSize(newSize);
  _root = newRoot;
}

bool SetI::add(int64_t value) {
  ++_store->getStatistics().additions;
  const uint64_t i = uint64_t(value) - uint64_t(_minPossible);
  if (i >= _width) return false;
  NodeI* next = Add(_root.get(), i, _depth);
  if (next == _root.get()) return false;
  setRoot(getSize() + 1, next, AddedOne, i);
  return true;
}

bool SetI::remove(int64_t value) {
  ++_store->getStatistics().removals;
  const uint64_t i = uint64_t(value) - uint64_t(_minPossible);
  if (i >= _width) return false;
  NodeI* next = Remove(_root.get(), i, _depth);
  if (next == _root.get()) return false;
  setRoot(getSize() - 1, next, RemovedOne, i);
  return true;
}

uint64_t SetI::getMinIndex() const {
  uint64_t out;
  if (!GetNodeMin(0, _root.get(), _depth, out)) raiseEmptySetError("QacBits::SetI::getMinIndex()");
  return out;
}

uint64_t SetI::getMaxIndex() const {
  uint64_t out;
  if (!GetNodeMax(LastPosition(_depth), _root.get(), _depth, out)) raiseEmptySetError("QacBits::SetI::getMaxIndex()");
  return out;
}

void SetI::raiseEmptySetError(const char* where) const {
  QacZTRManagerI* m = manager();
  QacZTRErrorReporter* reporter = m ? m->getErrorReporter() : &defaultReporter();
  reporter->error(72, where, "Operation not permitted on an empty set", static_cast<const QacZTRExprI*>(nullptr));
}

void SetI::display(std::ostream& stream) const {
  stream << "set [";
  const int64_t lo = int64_t(uint64_t(_minPossible) + getMinIndex());
  const int64_t hi = int64_t(uint64_t(_minPossible) + getMaxIndex());
  stream << lo << ',' << hi << "] tree ";
  _root->display(stream, _depth);
}

// ---------------------------------------------------------------- trail

void TrailI::restore(unsigned long level, bool afterExtraction) {
  while (_index > level) {
    pop(3);
    const uint64_t payload = uint64_t(_top[0]);
    SetI* set = reinterpret_cast<SetI*>(_top[1]);
    const uint64_t codeWord = uint64_t(_top[2]);
    const uint32_t code = uint32_t(codeWord & 3);
    const uint32_t previous = uint32_t(codeWord >> 2);
    if (code == RootSaved) {
      set->_lastCode = previous;
      set->_root.adopt(reinterpret_cast<NodeI*>(payload));
      --_heldReferences;
    } else if (level == 0 && afterExtraction) {
      continue;
    } else {
      set->_lastCode = previous;
      NodeI* root = set->_root.get();
      NodeI* next = code == RemovedOne ? Add(root, payload, set->_depth) : Remove(root, payload, set->_depth);
      if (next != root) set->_root = next;
    }
  }
}

void TrailI::clear() {
  while (_index > 0) {
    pop(3);
    if ((uint64_t(_top[2]) & 3) == RootSaved) {
      reinterpret_cast<NodeI*>(_top[0])->unref();
      --_heldReferences;
    }
  }
  QacZTRStack::reset();
  _trailing = 0;
}

}  // namespace QacBits
