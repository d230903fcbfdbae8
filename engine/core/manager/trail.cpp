#include "engine/core/manager/trail.h"

#include "engine/core/manager/manager.h"

QacZTRTrailStack::QacZTRTrailStack(QacZTRManagerI* manager) : QacZTRStack(manager) { updateLimit(); }

void QacZTRTrailStack::insertAddressValueAEOCP(void** address) {
  syncIndex();
  long* notedTop = _top;
  safeGoToNextPart(PartWords);
  updateLimit();
  QacZTRStackPart* part = _current;
  long* top = _top;
  // Three ordinary pairs: undone newest first they restore the word, then
  // make the previous part current, then put its top back.
  top[0] = reinterpret_cast<long>(&_top);
  top[1] = reinterpret_cast<long>(notedTop);
  top[2] = reinterpret_cast<long>(&_current);
  top[3] = reinterpret_cast<long>(part->_previous);
  top[4] = reinterpret_cast<long>(address);
  top[5] = *reinterpret_cast<const QacZTRTrailWord*>(address);
  _top = top + 6;
  _index += 6;
}

void QacZTRTrailStack::insertAddressValueNoInline(void** address) {
  insertAddressValueInline(address);
}

namespace {
// Writes back the pairs in [low, high), highest first, eight at a time.
inline void applyPairs(long* low, long* high) {
  long* p = high;
  while (p - low >= 16) {
    *reinterpret_cast<QacZTRTrailWord*>(p[-2]) = p[-1];
    *reinterpret_cast<QacZTRTrailWord*>(p[-4]) = p[-3];
    *reinterpret_cast<QacZTRTrailWord*>(p[-6]) = p[-5];
    *reinterpret_cast<QacZTRTrailWord*>(p[-8]) = p[-7];
    *reinterpret_cast<QacZTRTrailWord*>(p[-10]) = p[-9];
    *reinterpret_cast<QacZTRTrailWord*>(p[-12]) = p[-11];
    *reinterpret_cast<QacZTRTrailWord*>(p[-14]) = p[-13];
    *reinterpret_cast<QacZTRTrailWord*>(p[-16]) = p[-15];
    p -= 16;
  }
  while (p != low) {
    *reinterpret_cast<QacZTRTrailWord*>(p[-2]) = p[-1];
    p -= 2;
  }
}
}  // namespace

void QacZTRTrailStack::restore(unsigned long target) {
  syncIndex();
  unsigned long applied = 0;
  while (_index >= target + 2) {
    const unsigned long inPart = static_cast<unsigned long>(_top - _current->_data) / 2;
    unsigned long h = (_index - target) / 2;
    if (h > inPart) h = inPart;
    if (h == 0) break;  // a mark inside a part switch: callers never pass one
    long* high = _top;
    long* low = high - 2 * h;
    _index -= 2 * h;
    _top = low;
    applyPairs(low, high);
    applied += h;
    // A linking record may have rewritten _top and _current behind the
    // compiler's back: read them from memory again.
    asm volatile("" ::: "memory");
  }
  updateLimit();
  if (applied && _manager) _manager->_work += static_cast<double>(applied) * RestoreWorkPerPair;
}

void QacZTRTrailStack::setBase(unsigned long index) {
  syncIndex();
  if (index < _base) internalError("empty trail");
  _base = index;
  while (index >= _first->_base + static_cast<unsigned long>(_first->_capacity)) {
    QacZTRStackPart* part = _first;
    if (!part->_next) internalError("moving an empty trail");
    _first = part->_next;
    _first->_previous = nullptr;
    // Re-link as a spare right after the current part.
    part->_previous = _current;
    part->_next = _current->_next;
    if (_current->_next) _current->_next->_previous = part;
    _current->_next = part;
  }
  _first->_previous = nullptr;
  updateLimit();
}

void QacZTRTrailStack::reset() {
  QacZTRStack::reset();
  updateLimit();
  _base = 0;
  _trailing = 0;
}

void QacZTRTrailStack::clear() {
  reset();
  _first->_base = 0;
}

QacZTRGlobalTrailStack::QacZTRGlobalTrailStack(QacZTRManagerI* manager) : _trail(manager) {
  _trail.setTrailing(true);
}

QacZTRGlobalTrailStack::~QacZTRGlobalTrailStack() { _trail.restore(0); }

void QacZTRGlobalTrailStack::reset() {
  _trail.restore(0);
  _trail.reset();
  _trail.setTrailing(true);
}
