#include "engine/core/propagation/event_handler.h"

#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"

QacZTREventHandlerI::QacZTREventHandlerI(QacZTRManagerI* manager)
    : _manager(manager), _pushStamp(manager && manager->_queue ? manager->_queue->_stepStamp : 0) {}

QacZTREventHandlerI::QacZTREventHandlerI(const QacZTREventHandlerI&, QacZTRManagerI* manager)
    : QacZTREventHandlerI(manager) {}

void QacZTREventHandlerI::genericPush() {
  QacZTRQueue* queue = _manager->_queue;
  _pushStamp = queue->_stepStamp;
  if ((_state & 3) == Waiting) return;
  if (_state < Touched) queue->appendFixedPoint(this);
  queue->appendHandler(this);
  _state = Touched | Waiting;
  if (queue->_freezeDepth == 0 && !_manager->_editMode) queue->process();
}

void QacZTRSimpleEventHandlerI::process() {
  _state = Touched | Processing;
  if (_demons) wakeAll(_demons, _pushStamp, _manager->_queue->_stepStamp);
  _state &= Touched;
}

void QacZTRSimpleEventHandlerI::display(std::ostream& out) const { out << "QacZTRSimpleEventHandler"; }
