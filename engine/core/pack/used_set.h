// The set of used bins of a pack: a reversible set variable over a range of
// values, with a required part inside a possible part and a cardinality
// variable. Subscribers run from the set's own propagation and read the
// values that left the possible part or joined the required part since.
#pragma once

#include "engine/core/propagation/constraint.h"

class QacZTRIntVarI;

class QacZTRPackUsedSetI : public QacZTRConstraintI {
public:
  // Possible part lo .. hi, required part empty.
  QacZTRPackUsedSetI(QacZTRManagerI* manager, long lo, long hi);

  void post() override;
  void propagate() override;
  void display(std::ostream& out) const override;

  long getUniverseMin() const { return _lo; }
  long getUniverseMax() const { return _lo + _size - 1; }
  bool isPossible(long v) const { return inUniverse(v) && _state[v - _lo] != Out; }
  bool isRequired(long v) const { return inUniverse(v) && _state[v - _lo] == Required; }
  bool isFixed() const { return _requiredCount == _possibleCount; }
  long getRequiredCount() const { return _requiredCount; }
  long getPossibleCount() const { return _possibleCount; }
  QacZTRIntVarI* getCardinality() const { return _card; }

  // Fails when v is not possible.
  void addRequired(long v);
  // Nothing when v is not possible; fails when v is required.
  void removePossible(long v);
  // The demon runs whenever the set changes; nothing once the set is fixed.
  void whenDomain(QacIDemonI* demon);

  // What the change being propagated removed and required, for subscribers.
  long getDeltaPossibleCount() const { return _seenPossible; }
  long getDeltaPossible(long k) const { return _removed[k]; }
  long getDeltaRequiredCount() const { return _seenRequired; }
  long getDeltaRequired(long k) const { return _added[k]; }

private:
  enum : long { Out = 0, Possible = 1, Required = 2 };
  struct Subscriber {
    QacIDemonI* demon;
    Subscriber* next;
  };
  bool inUniverse(long v) const { return v >= _lo && v - _lo < _size; }
  void setState(long p, long state);
  void changed();

  long _lo;
  long _size;
  long* _state;
  long _requiredCount;
  long _possibleCount;
  // Pending changes: the counts are trailed before each append and set back
  // to 0 plainly once the subscribers have run.
  long* _removed;
  long _removedCount = 0;
  long* _added;
  long _addedCount = 0;
  long _seenPossible = 0;
  long _seenRequired = 0;
  QacZTRIntVarI* _card;
  Subscriber* _subscribers = nullptr;
};
