// Event handlers: what a changed variable puts on the propagation queue so
// that the demons watching it run.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/demons.h"

class QacZTRManagerI;

class QacZTREventHandlerI {
public:
  // Low two bits of the state.
  static constexpr uint64_t Idle = 0, Waiting = 1, Processing = 2, Deferred = 3;
  // Registered in the queue's fixed-point list since the last fixed point.
  static constexpr uint64_t Touched = 4;

  explicit QacZTREventHandlerI(QacZTRManagerI* manager);
  // Copies nothing from the source.
  QacZTREventHandlerI(const QacZTREventHandlerI& source, QacZTRManagerI* manager);
  virtual ~QacZTREventHandlerI() = default;
  virtual bool isFrozen() const { return false; }
  virtual void process() = 0;
  virtual void restore() = 0;
  virtual long getSize() const = 0;
  virtual void display(std::ostream& out) const = 0;
  virtual void inFixedPoint() {}
  virtual void inFailure() {}

  // Puts the handler on its manager's queue and, when nothing propagates,
  // runs the queue.
  void genericPush();
  bool isWaiting() const { return (_state & 3) == Waiting; }
  bool isInProcess() const { return (_state & 2) != 0; }
  QacZTRManagerI* getManager() const { return _manager; }
  // Runs one demon for this handler's pending push: only when it has not run
  // since the push, stamped first with the queue's step.
  static void wake(QacIDemonI* demon, int64_t pushStamp, int64_t step) {
    if (demon->_stamp > pushStamp) return;
    demon->_stamp = step;
    demon->propagate();
  }
  // Wakes every demon of a null-terminated array (may be null).
  static void wakeAll(QacIDemonI* const* demons, int64_t pushStamp, int64_t step) {
    if (!demons) return;
    for (; *demons; ++demons) wake(*demons, pushStamp, step);
  }

  uint64_t _state = 0;
  QacZTRManagerI* _manager;
  int64_t _pushStamp;
};

// A handler over a null-terminated array of demons that its owner fills.
class QacZTRSimpleEventHandlerI : public QacZTREventHandlerI {
public:
  explicit QacZTRSimpleEventHandlerI(QacZTRManagerI* manager, QacIDemonI** demons = nullptr)
      : QacZTREventHandlerI(manager), _demons(demons) {}
  void process() override;
  void restore() override {}
  long getSize() const override { return 1; }
  void display(std::ostream& out) const override;

  QacIDemonI** _demons;
};
