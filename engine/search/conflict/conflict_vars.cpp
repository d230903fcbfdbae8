// Conflict variables: propositions on one engine variable, kept per variable
// and kind sorted by bound, decided as the variable's bounds move.
#include <cmath>
#include <new>

#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/conflict_aggregator.h"

using Agg = QacConflictAggregator;

namespace {

// Records a value change on the trail before it is made.
inline void setTrailed(QacZTRManagerI* m, Agg::ConflictVar* cv, int64_t value) {
  m->saveValue(&cv->value);
  cv->value = value;
}

}  // namespace

// ---------------------------------------------------------------------------
// The host

QacZTRIntVarI* QacConflictHost::getIntVarOfIndex(long index) const {
  if (!_indexed.getImpl() || index < 0 || index >= _indexed._getSize()) return nullptr;
  return _indexed[index];
}

// ---------------------------------------------------------------------------
// ConflictVar

long Agg::ConflictVar::getIndex() const { return expr ? static_cast<long>(expr->_searchIndex) : -1; }

int64_t Agg::ConflictVar::computeValue() const {
  QacZTRIntVarI* x = expr;
  switch (relation) {
    case Diff:
      return x->isBound() ? x->getValue() : Unknown;
    case Eq: {
      const long v = static_cast<long>(bound);
      if (x->isBound()) return x->isInDomain(v) ? 1 : 0;
      return x->isInDomain(v) ? Unknown : 0;
    }
    case IntLe:
    case FloatLe:
      if (bound >= static_cast<double>(x->getMax())) return 1;
      if (bound < static_cast<double>(x->getMin())) return 0;
      return Unknown;
  }
  return Unknown;
}

bool Agg::ConflictVar::isAlwaysFalse(long fv) const {
  QacZTRIntVarI* x = expr;
  const long v = static_cast<long>(bound);
  switch (relation) {
    case Diff:
      return x->isBound() && x->getValue() == fv;
    case Eq:
      return !x->isInDomain(v);
    case IntLe:
    case FloatLe:
      return fv ? x->getMax() <= v : x->getMin() > v;
  }
  return false;
}

bool Agg::ConflictVar::isAlwaysTrue(long fv) const {
  QacZTRIntVarI* x = expr;
  const long v = static_cast<long>(bound);
  switch (relation) {
    case Diff:
      return !x->isInDomain(fv);
    case Eq:
      return x->isBound() && x->getValue() == v;
    case IntLe:
    case FloatLe:
      return fv ? x->getMin() > v : x->getMax() <= v;
  }
  return false;
}

void Agg::ConflictVar::propagate(long fv) const {
  QacZTRIntVarI* x = expr;
  const long v = static_cast<long>(bound);
  switch (relation) {
    case Diff:
      x->removeValue(fv);
      break;
    case Eq:
      x->setValue(v);
      break;
    case IntLe:
    case FloatLe:
      if (fv)
        x->setMin(v + 1);
      else
        x->setMax(v);
      break;
  }
}

bool Agg::ConflictVar::checkCoherence() const {
  QacZTRIntVarI* x = expr;
  if (!x) return true;
  const long v = static_cast<long>(bound);
  switch (relation) {
    case Diff:
      return x->isBound() ? value == x->getValue() : value == Unknown;
    case Eq:
      if (value == Unknown) return true;
      if (value == 0) return !x->isInDomain(v);
      if (value == 1) return x->isBound() && x->getValue() == v;
      return false;
    case IntLe:
    case FloatLe:
      if (value == Unknown) return true;
      if (value == 0) return x->getMin() > v;
      if (value == 1) return x->getMax() <= v;
      return false;
  }
  return false;
}

bool Agg::ConflictVar::checkLists() const {
  if (firstWatchers && firstWatchers->prevFirst) return false;
  for (ConflictClause* c = firstWatchers; c; c = c->nextFirst) {
    if (c->nextFirst && c->nextFirst->prevFirst != c) return false;
    if (c->literals[0].var != this) return false;
  }
  if (secondWatchers && secondWatchers->prevSecond) return false;
  for (ConflictClause* c = secondWatchers; c; c = c->nextSecond) {
    if (c->nextSecond && c->nextSecond->prevSecond != c) return false;
    if (c->literals[1].var != this) return false;
  }
  return true;
}

bool Agg::Literal::checkCoherence() const {
  if (!var || !var->expr) return true;
  if (!var->checkCoherence()) return false;
  switch (var->relation) {
    case ConflictVar::Eq:
      return falseValue == 0;
    case ConflictVar::IntLe:
    case ConflictVar::FloatLe:
      return falseValue < 2;
    default:
      return true;
  }
}

// ---------------------------------------------------------------------------
// ConflictVarRange

Agg::ConflictVarRange::ConflictVarRange(QacConflictAggregator* owner, Relation kind)
    : _owner(owner),
      _kind(kind),
      _vars(owner->getAllocator()),
      _firstIndex(owner->getManager(), 0),
      _lastIndex(owner->getManager(), -1) {}

Agg::ConflictVar::Relation Agg::ConflictVarRange::getConflictVarRelation(Relation kind, long isInt) {
  if (kind == EqRelation) return ConflictVar::Eq;
  return isInt ? ConflictVar::IntLe : ConflictVar::FloatLe;
}

bool Agg::ConflictVarRange::computeIndex(double v, long& index) const {
  long lo = 0, hi = _vars.getSize();
  // Invariant: bounds before lo are at most v, bounds from hi on are above.
  while (lo < hi) {
    const long mid = lo + (hi - lo) / 2;
    if (v < _vars[mid]->bound)
      hi = mid;
    else
      lo = mid + 1;
  }
  if (lo > 0 && _vars[lo - 1]->bound == v) {
    index = lo - 1;
    return true;
  }
  index = lo;
  return false;
}

Agg::ConflictVar* Agg::ConflictVarRange::getConflictVar(QacZTRIntVarI* expr, long isInt, Relation kind, double v) {
  long index;
  if (computeIndex(v, index)) return _vars[index];
  ConflictVar* cv = _owner->newConflictVar(getConflictVarRelation(kind, isInt), expr, v);
  _vars.add(cv);
  for (long i = _vars.getSize() - 1; i > index; --i) _vars[i] = _vars[i - 1];
  _vars[index] = cv;
  _lastIndex.setValue(_owner->getManager(), _vars.getSize() - 1);
  return cv;
}

void Agg::ConflictVarRange::set(ConflictVar* cv, int64_t value, QacZTRExtArray<ConflictVar*>& changed) {
  setTrailed(_owner->getManager(), cv, value);
  changed.add(cv);
}

void Agg::ConflictVarRange::fixToFalseFromMin(double min, QacZTRExtArray<ConflictVar*>& changed) {
  long i = _firstIndex.getValue();
  const long last = _lastIndex.getValue();
  for (; i <= last && min > _vars[i]->bound; ++i)
    if (_vars[i]->value != 0) set(_vars[i], 0, changed);
  _firstIndex.setValue(_owner->getManager(), i);
}

void Agg::ConflictVarRange::fixToFalseFromMax(double max, QacZTRExtArray<ConflictVar*>& changed) {
  long i = _lastIndex.getValue();
  const long first = _firstIndex.getValue();
  for (; i >= first && max < _vars[i]->bound; --i)
    if (_vars[i]->value != 0) set(_vars[i], 0, changed);
  _lastIndex.setValue(_owner->getManager(), i);
}

void Agg::ConflictVarRange::fixToTrueFromMax(double max, QacZTRExtArray<ConflictVar*>& changed) {
  long i = _lastIndex.getValue();
  const long first = _firstIndex.getValue();
  for (; i >= first && max <= _vars[i]->bound; --i)
    if (_vars[i]->value != 1) set(_vars[i], 1, changed);
  _lastIndex.setValue(_owner->getManager(), i);
}

void Agg::ConflictVarRange::updateFirstAndLastIndexes() {
  _firstIndex.setValue(_owner->getManager(), 0);
  _lastIndex.setValue(_owner->getManager(), _vars.getSize() - 1);
}

void Agg::ConflictVarRange::clear() {
  for (long i = 0; i < _vars.getSize(); ++i) _owner->release(_vars[i]);
  _vars.reset();
}

bool Agg::ConflictVarRange::checkStructure() const {
  for (long i = 1; i < _vars.getSize(); ++i)
    if (!(_vars[i - 1]->bound < _vars[i]->bound)) return false;
  return true;
}

long Agg::ConflictVarRange::getMemoryUsage() const {
  return static_cast<long>(_vars.getCapacity() * sizeof(ConflictVar*) + _vars.getSize() * sizeof(ConflictVar));
}

// ---------------------------------------------------------------------------
// Lookups of the aggregator

Agg::ConflictVar* Agg::newConflictVar(uint32_t relation, QacZTRIntVarI* expr, double bound) {
  ConflictVar* cv = make<ConflictVar>();
  *cv = ConflictVar{relation, expr, Unknown, bound, nullptr, nullptr};
  if (expr) cv->value = cv->computeValue();
  return cv;
}

Agg::ConflictVar* Agg::getConflictVar(QacZTRIntVarI* x) {
  const long index = x->_searchIndex;
  if (index < 0) return nullptr;
  if (index >= _diffVars.getSize()) _diffVars.useIndex(index, nullptr);
  ConflictVar*& cv = _diffVars[index];
  if (!cv) cv = newConflictVar(ConflictVar::Diff, x, 0);
  return cv;
}

Agg::ConflictVar* Agg::getConflictVar(QacZTRIntVarI* x, Relation r, double v) {
  if (r != LeRelation && r != EqRelation) return nullptr;
  const long index = x->_searchIndex;
  if (index < 0) return nullptr;
  ConflictVarBounds* b = requireConflictVarBoundsInt(index);
  return (r == LeRelation ? b->leRange : b->eqRange).getConflictVar(x, 1, r, v);
}

Agg::ConflictVarBounds* Agg::requireConflictVarBoundsInt(long index) {
  if (index >= _intBounds.getSize()) _intBounds.useIndex(index, nullptr);
  ConflictVarBounds*& b = _intBounds[index];
  if (!b) b = new (_allocator->allocBlock(sizeof(ConflictVarBounds))) ConflictVarBounds(this);
  return b;
}

Agg::ConflictVarBounds* Agg::seekConflictVarBoundsInt(long index) const {
  if (index < 0 || index >= _intBounds.getSize()) return nullptr;
  return _intBounds[index];
}

void Agg::initializeObjLiteralIndexes() {
  if (!_intObjBounds) return;
  _intObjBounds->leRange.updateFirstAndLastIndexes();
  _intObjBounds->eqRange.updateFirstAndLastIndexes();
}
