// The general-domain integer variable: trailed bounds, a tree of holes made
// once a value inside the bounds goes, and a handler that records the delta
// (bound moves and removed inner values) for its demons.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/bits/tree_domain.h"
#include "engine/core/vars/int_var_handler.h"
#include "engine/core/vars/iterators.h"

class QacDomainIntVarI;

class QacDomainIntVarEventHandlerI : public QacIntVarDemonListsI, public QacDomainIntervalListener {
public:
  explicit QacDomainIntVarEventHandlerI(QacDomainIntVarI* variable);

  void process() override;
  void restore() override;
  long getSize() const override;
  void display(std::ostream& out) const override;
  // A failure while the demons ran leaves a delta that must not reach the
  // next propagation.
  void inFailure() override { restore(); }

  // Records how far the bounds moved and pushes, when anybody listens.
  void pushDeltaRange(long minMoved, long maxMoved);
  // Records removed inner values and pushes, when domain demons listen.
  void removeValue(long v) { removeInterval(v, v); }
  void removeInterval(int64_t lo, int64_t hi) override;
  void addRemoved(long lo, long hi);
  void addRemoved(long v) { addRemoved(v, v); }
  void freeRemoved();
  // Pushes after the bounds became [newMin, newMax], when anybody listens.
  void pushRange(long newMin, long newMax);
  // Pushes the removals already recorded, when domain demons listen.
  void removeInterval();
  // While the demons run, changes wait in the queue until they are done.
  void setRangeInProcess(long lo, long hi);
  void addRemovedInProcess(long v) { addRemovedInProcess(v, v); }
  void addRemovedInProcess(long lo, long hi);

  QacDomainIntVarI* _variable;
  uint64_t _minStamp;
  uint64_t _maxStamp;
  int64_t _minDelta = 0;
  int64_t _maxDelta = 0;
  QacZTRIntCell* _removedHead = nullptr;
  QacZTRIntCell* _removedTail = nullptr;
  int64_t _recordedSize = 0;
};

// Final, so that views over it call its operations directly.
class QacDomainIntVarI final : public QacHandledIntVarI<QacDomainIntVarI, QacDomainIntVarEventHandlerI> {
public:
  QacDomainIntVarI(QacZTRManagerI* manager, long min, long max, const char* name = nullptr);
  // Over the given values (at least one, any order).
  QacDomainIntVarI(QacZTRManagerI* manager, long n, const long* values, const char* name = nullptr);

  long getClassId() const override { return _classId; }
  static long GetClassId() { return _classId; }
  QacDomainIntVarEventHandlerI* handler() const { return _handler; }

  long getValue() const override;
  long getSize() const override { return getSizeFinal(); }
  long getSizeFinal() const {
    if (_holes) return _holes->getSize();
    const long width = _max - _min;
    return width >= QacIntMax ? QacIntMax : width + 1;
  }
  void setValue(long v) override;
  void setMin(long v) override;
  void setMax(long v) override;
  void setRange(long lo, long hi) override;
  bool isRange() const override { return !_holes || _holes->getSize() == _max - _min + 1; }
  bool isInDomain(long v) const override { return _min <= v && v <= _max && (!_holes || _holes->isIn(v)); }
  long getNextHigher(long v) const override {
    if (v >= _max) return v;
    if (v < _min) return _min;
    return _holes ? _holes->getNextHigher(v) : v + 1;
  }
  long getNextLower(long v) const override {
    if (v <= _min) return v;
    if (v > _max) return _max;
    return _holes ? _holes->getNextLower(v) : v - 1;
  }
  long getRecordedSize() const override { return _handler->_recordedSize; }
  long getSafeOldMin() const override { return getOldMin(); }
  long getSafeOldMax() const override { return getOldMax(); }
  long getOldMin() const override { return _min - _handler->_minDelta; }
  long getOldMax() const override { return _max + _handler->_maxDelta; }
  long getMinDelta() const override { return _handler->_minDelta; }
  long getMaxDelta() const override { return _handler->_maxDelta; }
  bool isInDelta(long v) const override;
  bool wasIn(long v) const override { return !_holes || _holes->wasIn(v); }
  void removeValue(long v) override;
  void setDomainUsingVar(QacZTRIntVarI* x) override;
  void setDomain(long n, const long* values) override;
  void removeInterval(long lo, long hi) override;
  void whenValue(QacIDemonI* demon) override {
    if (_min != _max) _handler->whenValue(demon);
  }
  void whenRange(QacIDemonI* demon) override {
    if (_min != _max) _handler->whenRange(demon);
  }
  void whenDomain(QacIDemonI* demon) override {
    if (_min != _max) _handler->whenDomain(demon);
  }
  QacDomainIndexerI* getIndexer() override;
  QacDeltaIteratorI* getDeltaIterator(void* buffer) const override;
  QacDeltaIteratorI* getHoleIterator(void* buffer) const override;

  QacZTRIntCell* getRemoved() const { return _handler->_removedHead; }
  QacAbstractIntDomainI* getHoles() const { return _holes; }
  // The next value above a that was in the domain when the demons last ran.
  long getNextDeltaHigher(long a) const;

  QacAbstractIntDomainI* _holes = nullptr;
  QacDomainIntVarEventHandlerI* _handler;

private:
  void init(const char* name);
  bool inProcess() const { return (_handler->_state & 2) != 0; }
  // While the demons run, a bound change only narrows the queue's pending
  // range; answers whether it was deferred so.
  bool deferRange(long lo, long hi);
  void recordSize() {
    if (_handler->_state < QacZTREventHandlerI::Touched) _handler->_recordedSize = getSizeFinal();
  }
  void trailMin();
  void trailMax();
  void createHoles();
  // Removes the gaps between ascending values within the bounds.
  void removeGaps(long n, const long* values);

  static constexpr long MaxCollected = 1 << 20;
  // Width from which holes are kept in a tree (the engine's default).
  static constexpr long CompressionThreshold = 300000;
  static long _classId;
};

// The removed inner cells of a handler, value by value or cell by cell.
class QacDomainIntVarHoleIterator : public QacDeltaIteratorI {
public:
  explicit QacDomainIntVarHoleIterator(const QacZTRIntCell* cell) : _cell(cell), _cellCursor(cell ? cell->_low : 0) {}
  bool next(long& v) override;
  bool nexti(long& lo, long& hi) override;

protected:
  const QacZTRIntCell* _cell;
  long _cellCursor;
};

// The removed inner cells, then the values lost at the bounds.
class QacDomainIntVarDeltaIterator final : public QacDomainIntVarHoleIterator {
public:
  explicit QacDomainIntVarDeltaIterator(const QacDomainIntVarI* variable)
      : QacDomainIntVarHoleIterator(variable->getRemoved()), _variable(variable), _end(variable->getOldMax()),
        _cursor(variable->getOldMin()) {}
  bool next(long& v) override { return QacDomainIntVarHoleIterator::next(v) || nextBoundLoss(v); }
  bool nexti(long& lo, long& hi) override;

private:
  bool nextBoundLoss(long& v);

  const QacDomainIntVarI* _variable;
  long _end;
  long _cursor;
};

class QacDomainIntVarIndexerI final : public QacDomainIndexerI {
public:
  explicit QacDomainIntVarIndexerI(const QacDomainIntVarI* variable);
  long doGetValue(long index) const override { return _holes ? _holes->getValue(index + _offset) : index + _offset; }
  long doGetIndex(long value) const override { return (_holes ? _holes->getIndex(value) : value) - _offset; }
  long doGetSize() const override { return _size; }

  const QacAbstractIntDomainI* _holes;
  long _offset;
  long _size;
};
