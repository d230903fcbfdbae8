#include "engine/core/manager/demons.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "engine/core/manager/demon_pusher.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/propagation.h"

// ---------------------------------------------------------------------------
// Demons

void QacIDemonI::display(std::ostream& out) const { out << "QacIDemon"; }

void QacIDemonI::propagateOn(const QacZTREventHandlerI* handler) {
  if (!isInhibited() && handler->_pushStamp < _stamp) _stamp = handler->_pushStamp;
}

void QacIDemonI::callPropagateDemon(QacZTRManagerI* manager) {
  if (isInhibited()) return;
  _stamp = manager->_queue->_stepStamp;
  propagate();
}

void QacZTRDemonI::display(std::ostream& out) const {
  const char* name = getName();
  out << (name ? name : "QacDemonI");
}

void QacZTRDemonI::setName(const char* name) { QacZTRExtensionHolder::setName(_manager, _extension, name); }
void QacZTRDemonI::setObject(void* object) { QacZTRExtensionHolder::setObject(_manager, _extension, object); }
QacZTRGoalI* QacZTRDemonI::toGoal() { return new (_manager) QacGoalFromDemonI(_manager, this); }

void QacDemonFromGoalI::propagate() { _goal->getManager()->_andStack->pushGoal(_goal); }

// ---------------------------------------------------------------------------
// The demon pusher

QacDemonPusher::QacDemonPusher(QacZTRManagerI* manager) : QacZTREventHandlerI(manager) {}

void QacDemonPusher::display(std::ostream& out) const { out << "QacDemonPusher"; }

void QacDemonPusher::schedule() {
  genericPush();
}

void QacDemonPusher::process() {
  const int64_t t = _manager->_queue->_stepStamp;
  for (int64_t n = 0; n < BatchSize && !_demons.isEmpty(); ++n) {
    QacIDemonI* demon = _demons.takeFirst();
    const int64_t pushStamp = demon->_getPushStamp();
    demon->_setPushStamp(QacIDemonI::Inhibited);
    if (demon->_stamp <= pushStamp) {
      demon->_stamp = t;
      demon->propagate();
    }
  }
  _state &= Touched;
  if (!_demons.isEmpty()) {
    // Let the queue's other handlers run between batches.
    QacZTRQueue* queue = _manager->_queue;
    _pushStamp = t;
    if (_state < Touched) queue->appendFixedPoint(this);
    queue->appendHandler(this);
    _state = Touched | Waiting;
  }
}

void QacDemonPusher::restore() {
  while (!_demons.isEmpty()) _demons.takeFirst()->_setPushStamp(QacIDemonI::Inhibited);
}

void QacZTRManagerI::push(QacIDemonI* demon) {
  const int64_t t = _queue->_stepStamp;
  const int64_t old = demon->_getPushStamp();
  demon->_setPushStamp(t);
  if (old != QacIDemonI::Inhibited) return;  // already pending
  _demonPusher->append(demon);
  _demonPusher->schedule();
}

void QacZTRManagerI::inhibit(QacIDemonI* demon) {
  if (demon->isInhibited()) return;
  saveValue(&demon->_stamp);
  demon->_stamp = QacIDemonI::Inhibited;
}

// ---------------------------------------------------------------------------
// Constraints given to the manager

namespace {
constexpr int64_t BlockWords = 128;

long* newPendingBlock(QacZTRManagerI* m) {
  long* block = static_cast<long*>(m->allocate(BlockWords * sizeof(long)));
  block[0] = 0;
  return block;
}

// Calls f on every pending constraint of a list from the head to the tail;
// `reached` follows the position of the constraint being handled.
template <class F>
void forEachPending(QacZTRPendingConstraints& list, long*& reachedBlock, int64_t& reachedIndex, F f) {
  long* block = list._headBlock;
  int64_t index = list._headIndex;
  for (;;) {
    if (block == list._tailBlock && index == list._tailIndex) break;
    if (index == BlockWords - 1) {
      block = reinterpret_cast<long*>(block[0]);
      index = 0;
      continue;
    }
    ++index;
    reachedBlock = block;
    reachedIndex = index;
    f(reinterpret_cast<QacZTRConstraintI*>(block[index]));
  }
}
}  // namespace

void QacZTRManagerI::initPendingConstraints() {
  for (QacZTRPendingConstraints& list : _pendingConstraints) {
    long* block = newPendingBlock(this);
    list._manager = this;
    list._tailBlock = list._headBlock = block;
    list._tailIndex = list._headIndex = 0;
    list._stamp = _stamp;
  }
}

void QacZTRManagerI::add(QacZTRConstraintI* constraint, QorExtractableI*) {
  if (!constraint) reportError(39, "empty handle", "add QacConstraint");
  if (constraint->hasBeenAdded()) return;
  constraint->setHasBeenAdded();
  if (_editMode) {
    const long priority = std::clamp(constraint->getAddPriority(), 0l, 4l);
    QacZTRPendingConstraints& list = _pendingConstraints[priority];
    if (list._stamp != _stamp) {
      list._stamp = _stamp;
      saveValue(&list._tailBlock);
      saveValue(&list._tailIndex);
    }
    if (list._tailIndex == BlockWords - 1) {
      long* block = newPendingBlock(this);
      list._tailBlock[0] = reinterpret_cast<long>(block);
      list._tailBlock = block;
      list._tailIndex = 0;
    }
    list._tailBlock[++list._tailIndex] = reinterpret_cast<long>(constraint);
    return;
  }
  constraint->prepropagateWrapper();
  if (!_queue->isFrozen() || (_postFreezable && constraint->isFreezable())) constraint->postAndPropagate();
  else _queue->delayedPush(constraint);
}

void QacZTRManagerI::addSilent(QacZTRConstraintI* constraint) {
  constraint->setSilent();
  if (!constraint->hasBeenAdded()) add(constraint, nullptr);
}

void QacZTRManagerI::setEditMode() {
  _editMode = 1;
  // New additions to these groups make new collectors; ranges keep theirs.
  for (int g = 0; g < 4; ++g) {
    saveValue(&_deferredCollectors[g]);
    _deferredCollectors[g] = nullptr;
  }
  for (QacZTRConstraintI** slot : {&_leCstBoolVarCt, &_geCstBoolVarCt, &_rangeBoolVarCt}) {
    saveValue(slot);
    *slot = nullptr;
  }
}

void QacZTRManagerI::unsetEditMode() {
  _editMode = 0;
  long* block;
  int64_t index;
  _queue->freeze();
  for (QacZTRPendingConstraints& list : _pendingConstraints)
    forEachPending(list, block, index, [](QacZTRConstraintI* c) { c->prepropagateWrapper(); });
  _queue->unfreeze();
  for (QacZTRPendingConstraints& list : _pendingConstraints) {
    block = list._headBlock;
    index = list._headIndex;
    try {
      forEachPending(list, block, index, [](QacZTRConstraintI* c) { c->postAndPropagate(); });
    } catch (...) {
      saveValue(&list._headBlock);
      saveValue(&list._headIndex);
      list._headBlock = block;
      list._headIndex = index;
      throw;
    }
    saveValue(&list._headBlock);
    saveValue(&list._headIndex);
    list._headBlock = list._tailBlock;
    list._headIndex = list._tailIndex;
  }
  if (_master) _master->customInferencersCallback();
  _numberOfPropagations = 0;
}
