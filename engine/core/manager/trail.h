// The trail: old values of search state, written back on backtrack.
#pragma once

#include <cstdint>

#include "engine/core/memory/stacks.h"

class QacZTRManagerI;

// A word of any type, read to be saved on the trail.
typedef long __attribute__((may_alias)) QacZTRTrailWord;

// Records (address, old word) pairs. A part switch writes a six-word linking
// record made of three ordinary pairs, so restoring never tests for part
// boundaries: undoing the link puts the previous part and its top back.
class QacZTRTrailStack : public QacZTRStack {
public:
  static constexpr long PartWords = 4000;
  // Work units added to the manager per pair written back.
  static constexpr double RestoreWorkPerPair = 42.6533528388;

  explicit QacZTRTrailStack(QacZTRManagerI* manager);
  ~QacZTRTrailStack() = default;

  bool isTrailing() const { return _trailing != 0; }
  void setTrailing(bool on) { _trailing = on ? 1 : 0; }

  // Saves the word at `address` before the caller overwrites it. Nothing is
  // recorded while trailing is off.
  inline void insertAddressValueInline(void** address) {
    if (!_trailing) return;
    insertAddressValueRecording(address);
  }
  // The same without the trailing test, for callers that made it.
  inline void insertAddressValueRecording(void** address) {
    long* top = _top;
    if (__builtin_expect(top + 2 < _limit, 1)) {
      top[0] = reinterpret_cast<long>(address);
      top[1] = *reinterpret_cast<const QacZTRTrailWord*>(address);
      _top = top + 2;
    } else {
      insertAddressValueAEOCP(address);
    }
  }
  // The write of a reversible value, without a branch on whether it records:
  // the pair is always written at the top and kept only when `record` is set
  // and trailing is on. Answers false, having written nothing, when the part
  // has no room; the caller then takes the slow path.
  // The caller passes the word it read with its own type.
  inline bool insertAddressValueIf(void** address, long old, bool record) {
    long* top = _top;
    if (__builtin_expect(top + 2 < _limit, 1)) {
      top[0] = reinterpret_cast<long>(address);
      top[1] = old;
      _top = top + 2 * static_cast<long>(record & (_trailing != 0));
      return true;
    }
    return false;
  }
  // Records when the current part is full: moves to a next part first.
  void insertAddressValueAEOCP(void** address);
  // The word count, linking records included. The fast path moves only the
  // top: the count follows from the top and the current part.
  unsigned long getIndex() const { return _current->_base + static_cast<unsigned long>(_top - _current->_data); }
  // Out-of-line form for cold callers; tests the trailing flag itself.
  void insertAddressValueNoInline(void** address);

  // Writes back every record above `target`, newest first.
  void restore(unsigned long target);
  // Freezes the trail below `index`; parts wholly below become spares.
  void setBase(unsigned long index);
  // First part current, index 0, trailing off; nothing is restored.
  void reset();
  void clear();

  unsigned long getBase() const { return _base; }

protected:
  // The end of the current part, kept beside the part because the room test
  // runs on every recorded write.
  void updateLimit() { _limit = _current->_data + _current->_capacity; }
  // Brings the base class's index up to date with the top.
  void syncIndex() { _index = getIndex(); }

  long* _limit;
  unsigned long _base = 0;
  int64_t _trailing = 0;
};

// A trail that always records and is undone as a whole by reset().
class QacZTRGlobalTrailStack {
public:
  explicit QacZTRGlobalTrailStack(QacZTRManagerI* manager);
  ~QacZTRGlobalTrailStack();
  QacZTRGlobalTrailStack(const QacZTRGlobalTrailStack&) = delete;
  QacZTRGlobalTrailStack& operator=(const QacZTRGlobalTrailStack&) = delete;

  void insertAddressValueInline(void** address) { _trail.insertAddressValueInline(address); }
  void reset();
  QacZTRTrailStack& getTrail() { return _trail; }
  unsigned long getIndex() const { return _trail.getIndex(); }
  long getMemory() const { return _trail.getMemory(); }

private:
  QacZTRTrailStack _trail;
};
