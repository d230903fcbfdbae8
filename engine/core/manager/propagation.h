// Least forms of the propagation queue, its event handlers and the
// constraint base, as the core manager drives them. The propagation
// subsystem completes these classes.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/demons.h"

class QacZTRManagerI;
class QacZTRQueue;

class QacZTREventHandlerI {
public:
  explicit QacZTREventHandlerI(QacZTRManagerI* manager);
  virtual ~QacZTREventHandlerI() = default;
  virtual bool isFrozen() const { return false; }
  virtual void process() = 0;
  virtual void restore() = 0;
  virtual long getSize() const { return 0; }
  virtual void display(std::ostream& out) const;
  virtual bool inFixedPoint() const { return true; }

  // Bits 0-1: scheduling state (1 = scheduled); bit 2: in the restore list.
  int64_t _flags = 0;
  QacZTRManagerI* _manager;
  int64_t _stamp;
};

// A growable list with a moving head, compacted once the head has passed
// 1023 entries and at least twice the live ones.
template <class T>
struct QacZTRHandlerList {
  T* _items = nullptr;
  int64_t _capacity = 0;
  int64_t _head = 0;
  int64_t _last = -1;

  QacZTRHandlerList() = default;
  QacZTRHandlerList(const QacZTRHandlerList&) = delete;
  QacZTRHandlerList& operator=(const QacZTRHandlerList&) = delete;
  ~QacZTRHandlerList() { delete[] _items; }
  void reserve(int64_t capacity);
  bool empty() const { return _last < _head; }
  int64_t size() const { return _last - _head + 1; }
  void append(T item);
  T takeFirst() {
    T item = _items[_head++];
    if (_head > _last) clear();
    return item;
  }
  void clear() {
    _head = 0;
    _last = -1;
  }
};

class QacZTRQueue {
public:
  explicit QacZTRQueue(QacZTRManagerI* manager) : _manager(manager) {}
  ~QacZTRQueue() = default;

  void freeze() { ++_freezeCount; }
  void unfreeze();
  bool isFrozen() const { return _freezeCount > 0; }
  // Runs the scheduled handlers and the delayed constraints until none is
  // left.
  void process();
  // On backtrack: every handler of the restore list restores; lists empty.
  void restore();
  void delayedPush(QacZTRConstraintI* constraint);
  void schedule(QacZTREventHandlerI* handler, bool alsoRestore);
  void setLimit(int64_t limit, long) { _limit = limit; }
  long getMemoryUsage() const;

  int64_t _propagationStamp = 1;
  int64_t _treatmentStamp = 1;
  int64_t _freezeCount = 0;
  int64_t _choicePointMarker = 0;
  int64_t _limit = 0;
  QacZTRHandlerList<QacZTREventHandlerI*> _restoreList;
  QacZTRHandlerList<QacZTREventHandlerI*> _processList;
  QacZTRHandlerList<QacZTRConstraintI*> _pushed;
  QacZTRHandlerList<QacZTRConstraintI*> _delayed[5];

private:
  QacZTRManagerI* _manager;
};

// A null-terminated array of demons on the manager's reversible heap.
class QacZTRDemonIList {
public:
  void addConstraint(QacZTRManagerI* manager, QacIDemonI* demon);
  QacIDemonI* const* getDemons() const { return _demons; }
  long getCount() const { return _count; }
  // Calls every demon that is not inhibited, stamped with the queue's
  // treatment stamp.
  void propagate(QacZTRManagerI* manager) const;

private:
  QacIDemonI** _demons = nullptr;
  long _count = 0;
  long _capacity = 0;
};

class QacZTRConstraintI : public QacZTRDemonI {
public:
  enum Flag : int64_t { Added = 1, Queued = 8, Silent = 16 };

  explicit QacZTRConstraintI(QacZTRManagerI* manager) : QacZTRDemonI(manager, nullptr) {}
  bool isAConstraint() const override { return true; }
  virtual void post() = 0;
  virtual void postAndPropagate() {
    post();
    propagate();
  }
  virtual bool hasPrepropagate() const { return false; }
  virtual void prepropagate() {}
  virtual long getAddPriority() const { return 0; }
  virtual bool isFreezable() const { return false; }
  virtual void restore() {}
  virtual bool isViolated() const { return false; }

  bool hasBeenAdded() const { return (_flags & Added) != 0; }
  void setHasBeenAdded();
  void setSilent() { _flags |= Silent; }
  // Freezes the queue around prepropagate.
  void prepropagateWrapper();
  // Schedules propagate() on the queue unless inhibited, queued, or the
  // manager is in edit mode.
  void push();

  int64_t _flags = 0;
};
