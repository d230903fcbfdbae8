// Clause propagation with two watched literals per clause: a clause is only
// looked at when the conflict variable of one of its watches changes.
#include <iostream>
#include <utility>

#include "engine/core/manager/manager.h"
#include "engine/core/util/msort.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/conflict_aggregator.h"

using Agg = QacConflictAggregator;

// ---------------------------------------------------------------------------
// Watch lists

void Agg::linkFirst(ConflictClause* c) {
  ConflictVar* var = c->literals[0].var;
  c->prevFirst = nullptr;
  c->nextFirst = var->firstWatchers;
  if (var->firstWatchers) var->firstWatchers->prevFirst = c;
  var->firstWatchers = c;
}

void Agg::linkSecond(ConflictClause* c) {
  ConflictVar* var = c->literals[1].var;
  c->prevSecond = nullptr;
  c->nextSecond = var->secondWatchers;
  if (var->secondWatchers) var->secondWatchers->prevSecond = c;
  var->secondWatchers = c;
}

void Agg::unlinkFirst(ConflictClause* c) {
  ConflictVar* var = c->literals[0].var;
  if (c->prevFirst)
    c->prevFirst->nextFirst = c->nextFirst;
  else if (var->firstWatchers == c)
    var->firstWatchers = c->nextFirst;
  if (c->nextFirst) c->nextFirst->prevFirst = c->prevFirst;
  c->prevFirst = c->nextFirst = nullptr;
}

void Agg::unlinkSecond(ConflictClause* c) {
  ConflictVar* var = c->literals[1].var;
  if (c->prevSecond)
    c->prevSecond->nextSecond = c->nextSecond;
  else if (var->secondWatchers == c)
    var->secondWatchers = c->nextSecond;
  if (c->nextSecond) c->nextSecond->prevSecond = c->prevSecond;
  c->prevSecond = c->nextSecond = nullptr;
}

// ---------------------------------------------------------------------------
// ConflictClause

Agg::ConflictClause::ConflictClause(int64_t creationDate_, int64_t length_, Literal* literals_)
    : creationDate(creationDate_), propagationDate(creationDate_), length(length_), literals(literals_) {}

Agg::Literal* Agg::ConflictClause::init(QacConflictAggregator* owner) {
  if (length <= 1) return literals;
  long next = 1;
  if (literals[0].isFalse()) {
    long j = 1;
    while (literals[j].isFalse()) ++j;  // the sentinel ends the scan
    if (j >= length) return literals;
    std::swap(literals[0], literals[j]);
    next = j + 1;
  }
  long k = next;
  while (literals[k].isFalse()) ++k;
  if (k >= length) return literals;
  if (k != 1) std::swap(literals[1], literals[k]);
  owner->linkFirst(this);
  owner->linkSecond(this);
  return nullptr;
}

Agg::Literal* Agg::ConflictClause::propagate(QacConflictAggregator* owner) {
  long a = 2;
  if (literals[0].isFalse()) {
    while (literals[a].isFalse()) ++a;
    if (a >= length) return literals + 1;
    owner->unlinkFirst(this);
    std::swap(literals[0], literals[a]);
    owner->linkFirst(this);
    ++a;
  }
  if (literals[1].isFalse()) {
    while (literals[a].isFalse()) ++a;
    if (a >= length) return literals;
    owner->unlinkSecond(this);
    std::swap(literals[1], literals[a]);
    owner->linkSecond(this);
  }
  return nullptr;
}

void Agg::ConflictClause::remove(QacConflictAggregator* owner) {
  if (length < 2) return;
  owner->unlinkFirst(this);
  owner->unlinkSecond(this);
}

void Agg::ConflictClause::end(QacAllocator* allocator) {
  const long n = length == 1 ? 1 : length + 1;
  allocator->freeBlock(literals, static_cast<unsigned long>(n) * sizeof(Literal));
  literals = nullptr;
}

bool Agg::ConflictClause::hasOnlyDiff() const {
  for (long i = 0; i < length; ++i)
    if (literals[i].var->relation != ConflictVar::Diff) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Change reactions

void Agg::startChanges() {
  const uint64_t stamp = _manager->getStamp();
  if (_changedStamp != stamp) {
    _changedStamp = stamp;
    _changedVars.clear();
  }
}

bool Agg::boundChanged(ConflictVarBounds* b, QacZTRIntVarI* x) {
  startChanges();
  const long before = _changedVars.getSize();
  // The windows make a scan that passes nothing cost one comparison, so the
  // ranges are brought up to date whatever the previous bounds were.
  const double min = static_cast<double>(x->getMin());
  const double max = static_cast<double>(x->getMax());
  b->leRange.fixToFalseFromMin(min, _changedVars);
  b->eqRange.fixToFalseFromMin(min, _changedVars);
  b->leRange.fixToTrueFromMax(max, _changedVars);
  b->eqRange.fixToFalseFromMax(max, _changedVars);
  return _changedVars.getSize() > before;
}

bool Agg::boundChanged(QacZTRIntVarI* x) {
  ConflictVarBounds* b = seekConflictVarBoundsInt(x->_searchIndex);
  return b ? boundChanged(b, x) : false;
}

bool Agg::objChanged(QacZTRIntVarI* x) { return _intObjBounds ? boundChanged(_intObjBounds, x) : false; }

void Agg::fix(QacZTRIntVarI* x) {
  if (!x->isBound()) return;
  startChanges();
  const long index = x->_searchIndex;
  if (index < 0 || index >= _diffVars.getSize() || !_diffVars[index]) return;
  ConflictVar* cv = _diffVars[index];
  const int64_t v = x->getValue();
  if (cv->value != v) {
    _manager->saveValue(&cv->value);
    cv->value = v;
  }
  _changedVars.add(cv);
}

bool Agg::domainChanged(QacZTRIntVarI* x) {
  bool result = false;
  if (x->isBound()) {
    const long before = (startChanges(), _changedVars.getSize());
    fix(x);
    result = _changedVars.getSize() > before;
  }
  ConflictVarBounds* b = seekConflictVarBoundsInt(x->_searchIndex);
  if (b) result = boundChanged(b, x) || result;
  return result;
}

// ---------------------------------------------------------------------------
// Propagation

bool Agg::propagateOneConflict(ConflictClause* c) {
  Literal* u = c->propagate(this);
  if (!u) return false;
  if (u->var->isAlwaysFalse(u->falseValue)) {
    ++_failCount;
    c->propagationDate = _date;
    return true;
  }
  ++_unitCount;
  if (!u->var->isAlwaysTrue(u->falseValue)) {
    c->propagationDate = _date;
    u->var->propagate(u->falseValue);
  }
  const long numFalse = c->getNumAlwaysFalse();
  if (numFalse != c->length - 1) std::cout << " getNumAlwaysFalse() == " << numFalse << std::endl;
  return false;
}

void Agg::clearVisited() {
  for (long i = 0, n = _visitedClauses.getSize(); i < n; ++i) _visitedClauses[i]->visited = 0;
  _visitedClauses.clear();
}

void Agg::propagate() {
  // A failure raised inside a domain operation may have left the lists of
  // the last call behind.
  clearVisited();
  if (_changedVars.getSize() == 0) return;
  ++_date;
  bool failed = false;
  try {
    const long n = _changedVars.getSize();
    for (long i = 0; i < n && !failed; ++i) {
      ConflictVar* cv = _changedVars[i];
      for (ConflictClause *c = cv->firstWatchers, *next; c && !failed; c = next) {
        next = c->nextFirst;
        if (c->visited) continue;
        if (propagateOneConflict(c)) {
          failed = true;
        } else {
          c->visited = 1;
          _visitedClauses.add(c);
        }
      }
      for (ConflictClause *c = cv->secondWatchers, *next; c && !failed; c = next) {
        next = c->nextSecond;
        if (c->visited) continue;
        if (propagateOneConflict(c)) {
          failed = true;
        } else {
          c->visited = 1;
          _visitedClauses.add(c);
        }
      }
    }
  } catch (...) {
    clearVisited();
    _changedVars.clear();
    throw;
  }
  clearVisited();
  _changedVars.clear();
  if (failed) _manager->fail();
}

void Agg::propagateUnaries() {
  for (long i = 0; i < _unaryClauses.getSize(); ++i) {
    const Literal& l = _unaryClauses[i]->literals[0];
    // An empty clause (on the sentinel) proves that nothing is left.
    if (!l.var->expr) _manager->fail();
    l.var->propagate(l.falseValue);
  }
}

int Agg::CompareClauseVarIndexIncreasing(const void* a, const void* b) {
  auto key = [](const void* p) -> long {
    const ConflictClause* c = *static_cast<ConflictClause* const*>(p);
    const ConflictVar* cv = c->literals[0].var;
    return cv && cv->expr ? cv->getIndex() : -1;
  };
  const long ka = key(a), kb = key(b);
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

void Agg::sortUnaries() {
  if (_unaryClauses.getSize() > 1)
    QacMsortWords(_unaryClauses.getData(), static_cast<uint64_t>(_unaryClauses.getSize()), 1,
                  CompareClauseVarIndexIncreasing);
}
