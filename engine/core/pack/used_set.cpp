#include "engine/core/pack/used_set.h"

#include <ostream>

#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/domain_var.h"

QacZTRPackUsedSetI::QacZTRPackUsedSetI(QacZTRManagerI* manager, long lo, long hi)
    : QacZTRConstraintI(manager), _lo(lo), _size(hi >= lo ? hi - lo + 1 : 0) {
  _state = QacHeapArray<long>(manager, _size > 0 ? _size : 1);
  _removed = QacHeapArray<long>(manager, _size > 0 ? _size : 1);
  _added = QacHeapArray<long>(manager, _size > 0 ? _size : 1);
  for (long p = 0; p < _size; ++p) _state[p] = Possible;
  _requiredCount = 0;
  _possibleCount = _size;
  _card = new (manager) QacDomainIntVarI(manager, 0, _size);
}

void QacZTRPackUsedSetI::setState(long p, long state) {
  _manager->saveValue(&_state[p]);
  _state[p] = state;
}

void QacZTRPackUsedSetI::changed() { push(1); }

void QacZTRPackUsedSetI::addRequired(long v) {
  if (!isPossible(v)) fail();
  const long p = v - _lo;
  if (_state[p] == Required) return;
  setState(p, Required);
  _manager->saveValue(&_requiredCount);
  ++_requiredCount;
  _manager->saveValue(&_addedCount);
  _added[_addedCount++] = v;
  changed();
}

void QacZTRPackUsedSetI::removePossible(long v) {
  if (!isPossible(v)) return;
  const long p = v - _lo;
  if (_state[p] == Required) fail();
  setState(p, Out);
  _manager->saveValue(&_possibleCount);
  --_possibleCount;
  _manager->saveValue(&_removedCount);
  _removed[_removedCount++] = v;
  changed();
}

void QacZTRPackUsedSetI::whenDomain(QacIDemonI* demon) {
  if (isFixed()) return;
  auto* s = new (_manager->getHeap()->allocate(sizeof(Subscriber))) Subscriber{demon, _subscribers};
  _manager->saveValue(&_subscribers);
  _subscribers = s;
}

void QacZTRPackUsedSetI::post() {
  _card->whenRange(new (_manager) QacZTRPushDemonI(this, "QacZTRPackUsedSetCardDemon"));
}

void QacZTRPackUsedSetI::propagate() {
  for (;;) {
    _card->setRange(_requiredCount, _possibleCount);
    if (_requiredCount < _possibleCount) {
      // The cardinality at an end of its range settles every open value.
      const bool all = _card->getMin() == _possibleCount;
      if (all || _card->getMax() == _requiredCount) {
        for (long p = 0; p < _size; ++p)
          if (_state[p] == Possible) {
            if (all)
              addRequired(_lo + p);
            else
              removePossible(_lo + p);
          }
        continue;
      }
    }
    if (_removedCount == 0 && _addedCount == 0) return;
    _seenPossible = _removedCount;
    _seenRequired = _addedCount;
    for (Subscriber* s = _subscribers; s; s = s->next) s->demon->propagate();
    // Changes made by the subscribers stay pending for the next round.
    for (long k = _seenPossible; k < _removedCount; ++k) _removed[k - _seenPossible] = _removed[k];
    for (long k = _seenRequired; k < _addedCount; ++k) _added[k - _seenRequired] = _added[k];
    _removedCount -= _seenPossible;
    _addedCount -= _seenRequired;
    _seenPossible = _seenRequired = 0;
  }
}

void QacZTRPackUsedSetI::display(std::ostream& out) const {
  out << "QacZTRPackUsedSet([";
  for (long p = 0; p < _size; ++p)
    if (_state[p] == Required) out << " " << _lo + p;
  out << " ] <= [";
  for (long p = 0; p < _size; ++p)
    if (_state[p] != Out) out << " " << _lo + p;
  out << " ])";
}
