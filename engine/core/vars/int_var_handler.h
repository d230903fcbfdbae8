// What the integer variables' event handlers share: the range watches, the
// attachment of demons, the value/range/domain demon lists and the order in
// which they run; and a variable base that answers the handler queries.
#pragma once

#include <cstdint>

#include "engine/core/manager/callback_lists.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/event_handler.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/int_exp.h"

class QacZTRIntVarEventHandlerI : public QacZTREventHandlerI {
public:
  using QacZTREventHandlerI::QacZTREventHandlerI;

  // A demon attached while the handler waits runs for that pending push.
  void attach(QacZTRDemonIList& list, QacIDemonI* demon) {
    list.addConstraint(_manager, demon);
    if (isWaiting()) demon->propagateOn(this);
  }
  void runRangeWatches() {
    if (_rangeWatches.getSize()) _manager->_callbackProcessor.processInternal(&_rangeWatches);
  }
  QacZTRQueue* getQueue() const { return _manager->_queue; }

  QacCallbackList _rangeWatches;
};

// A handler with value, range and domain demons.
class QacIntVarDemonListsI : public QacZTRIntVarEventHandlerI {
public:
  using QacZTRIntVarEventHandlerI::QacZTRIntVarEventHandlerI;

  void whenValue(QacIDemonI* demon) { attach(_valueDemons, demon); }
  void whenRange(QacIDemonI* demon) { attach(_rangeDemons, demon); }
  void whenDomain(QacIDemonI* demon) { attach(_domainDemons, demon); }
  // Whether a change that leaves the variable fixed or not is heard.
  bool hasListeners(bool fixed) const {
    return !_rangeDemons.isEmpty() || !_domainDemons.isEmpty() || (fixed && !_valueDemons.isEmpty()) ||
           _rangeWatches.getSize() != 0;
  }
  // Value demons, watches and range demons when fixed; watches and range
  // demons when a bound moved; then the domain demons.
  void runDemons(bool fixed, bool boundsMoved, int64_t pushStamp, int64_t step) {
    if (fixed) {
      wakeAll(_valueDemons.getDemons(), pushStamp, step);
      runRangeWatches();
      wakeAll(_rangeDemons.getDemons(), pushStamp, step);
    } else if (boundsMoved) {
      runRangeWatches();
      wakeAll(_rangeDemons.getDemons(), pushStamp, step);
    }
    wakeAll(_domainDemons.getDemons(), pushStamp, step);
  }

  QacZTRDemonIList _valueDemons;
  QacZTRDemonIList _rangeDemons;
  QacZTRDemonIList _domainDemons;
};

// A variable that stores its bounds and has a handler of class H, which D
// answers with handler().
template <class D, class H>
class QacHandledIntVarI : public QacRealIntVarI {
public:
  using QacRealIntVarI::QacRealIntVarI;

  QacZTREventHandlerI* getEventHandler() const override { return h(); }
  bool isQueueable() const override { return true; }
  bool isInProcess() const override { return (h()->_state & 2) != 0; }
  bool isNotInQueue() const override { return (h()->_state & 3) == 0; }
  void attachDemon(long, QacIDemonI*) override {}
  void detachDemon(long, QacIDemonI*) override {}
  QacZTRIntExpI* getUnaryBasis() override { return this; }
  bool isBound() const override { return _min == _max; }
  void addRangeWatch(const QacCallbackI& c) override { h()->_rangeWatches.add(c, _manager); }
  void addRangeWatchReversibly(const QacCallbackI& c) override { h()->_rangeWatches.addReversibly(c, _manager); }
  bool isRangeWatchedBy(const QacCallbackI& c) const override { return h()->_rangeWatches.contains(c); }
  void removeRangeWatch(const QacCallbackI& c) override { h()->_rangeWatches.remove(c, _manager); }
  void tolerantRemoveRangeWatch(const QacCallbackI& c) override { h()->_rangeWatches.tolerantRemove(c, _manager); }
  void removeRangeWatchReversibly(const QacCallbackI& c) override {
    h()->_rangeWatches.removeReversibly(c, _manager);
  }

protected:
  H* h() const { return static_cast<const D*>(this)->handler(); }
};
