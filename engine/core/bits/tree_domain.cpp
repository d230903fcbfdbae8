#include "engine/core/bits/tree_domain.h"

#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/memory/stacks.h"

using namespace QacBits;

int64_t QacAbstractIntDomainI::GetClassId() {
  static const int64_t id = QacZTRNewClassId();
  return id;
}

int64_t QacTreeDomainI::GetClassId() {
  static const int64_t id = (QacAbstractIntDomainI::GetClassId(), QacZTRNewClassId());
  return id;
}

int64_t QacTreeDomainI::removeInterval(int64_t lo, int64_t hi, QacDomainIntervalListener* listener) {
  const int64_t minPossible = getMinPossible();
  const int64_t maxPossible = getMaxPossible();
  if (lo < minPossible) lo = minPossible;
  if (hi > maxPossible) hi = maxPossible;
  if (lo > hi || _set.getWidth() == 0) return 0;
  if (lo == hi) return _set.remove(lo) ? 1 : 0;
  ++_set.getStore()->getStatistics().rangeRemovals;
  uint64_t removed = 0;
  NodeI* old = _set.getRoot();
  NodeI* root = RemoveRange(old, uint64_t(lo) - uint64_t(minPossible), uint64_t(hi) - uint64_t(minPossible),
                            _set.getDepth(), removed, minPossible, listener);
  if (root != old) _set.setRoot(_set.getSize() - int64_t(removed), root, RootSaved, reinterpret_cast<uint64_t>(old));
  return int64_t(removed);
}

// The new bound is the nearest value of the set at or beyond the requested
// one; the values passed on the way leave the bounds and the size.
int64_t QacTreeDomainI::newBound(bool up, int64_t old, int64_t requested) {
  const uint64_t from = uint64_t(old) - uint64_t(getMinPossible());
  const uint64_t target = uint64_t(requested) - uint64_t(getMinPossible());
  uint64_t d;
  if (!(up ? _set.nextIndex(target, d) : _set.previousIndex(target, d))) return requested;
  const NodeI* root = _set.getRoot();
  const StoreI* s = _set.getStore();
  const uint64_t distance = up ? d - from : from - d;
  uint64_t leaving;
  if (distance == 1) leaving = 1;
  else if (root == s->zero()) leaving = 0;
  else if (root == s->one()) leaving = distance;
  else leaving = up ? GetNodeCount(root, Mixed, from, d - 1, _set.getDepth())
                    : GetNodeCount(root, Mixed, d + 1, from, _set.getDepth());
  _set.setSize(_set.getSize() - int64_t(leaving));
  return getValue(int64_t(d));
}

// The first index to look at above (below) a value: index 0 (the top) for a
// value below (above) the range; false when nothing lies beyond the value.
bool QacTreeDomainI::startAbove(int64_t value, uint64_t& start) const {
  if (value < getMinPossible()) {
    start = 0;
    return _set.getWidth() > 0;
  }
  const uint64_t i = uint64_t(value) - uint64_t(getMinPossible());
  if (i >= _set.getWidth() || i + 1 >= _set.getWidth()) return false;
  start = i + 1;
  return true;
}

bool QacTreeDomainI::startBelow(int64_t value, uint64_t& start) const {
  if (value <= getMinPossible() || _set.getWidth() == 0) return false;
  const uint64_t i = uint64_t(value) - uint64_t(getMinPossible());
  start = i >= _set.getWidth() ? _set.getWidth() - 1 : i - 1;
  return true;
}

int64_t QacTreeDomainI::getNextHigher(int64_t value) const {
  uint64_t start, out;
  return startAbove(value, start) && _set.nextIndex(start, out) ? getValue(int64_t(out)) : value;
}

int64_t QacTreeDomainI::getNextLower(int64_t value) const {
  uint64_t start, out;
  return startBelow(value, start) && _set.previousIndex(start, out) ? getValue(int64_t(out)) : value;
}

int64_t QacTreeDomainI::getNthHigher(int64_t value, uint64_t n) const {
  uint64_t start, out, remaining = n - 1;
  if (n == 0 || !startAbove(value, start)) return value;
  return GetNthNodeMin(start, remaining, _set.getRoot(), _set.getDepth(), out) ? getValue(int64_t(out)) : value;
}

int64_t QacTreeDomainI::getNthLower(int64_t value, uint64_t n) const {
  uint64_t start, out, remaining = n - 1;
  if (n == 0 || !startBelow(value, start)) return value;
  return GetNthNodeMax(start, remaining, _set.getRoot(), _set.getDepth(), out) ? getValue(int64_t(out)) : value;
}

QacAbstractIntDomainI* QacTreeDomainI::copy(QacZTRManagerI* manager) const {
  // Copies stay in this domain's store: a worker copies within its own engine.
  return new (manager->_heap) QacTreeDomainI(*this);
}

void QacTreeDomainI::writeContents(std::ostream& stream) const {
  stream << "Tree[";
  if (_set.getSize() != 0) {
    uint64_t i;
    bool first = true;
    for (bool more = _set.nextIndex(0, i); more; more = i + 1 < _set.getWidth() && _set.nextIndex(i + 1, i)) {
      if (!first) stream << ' ';
      first = false;
      stream << getValue(int64_t(i));
    }
  }
  stream << " : ";
  _set.getRoot()->display(stream, _set.getDepth());
  stream << ']';
}
