// The aggregator's lifecycle, the recording of a conflict and its clause,
// clause strengths and the purges that keep the store bounded.
#include <cmath>
#include <iostream>
#include <limits>
#include <new>

#include "engine/core/manager/manager.h"
#include "engine/core/util/msort.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/conflict_aggregator.h"

using Agg = QacConflictAggregator;

std::ostream& QacConflictHost::out() { return _manager->getStream(); }

// ---------------------------------------------------------------------------
// Lifecycle

QacConflictAggregator::QacConflictAggregator(QacConflictHost* host)
    : _host(host),
      _manager(host->getManager()),
      _allocator(host->getAllocator()),
      _diffVars(_allocator),
      _intBounds(_allocator),
      _clauses(_allocator),
      _unaryClauses(_allocator),
      _conflictingRanges(_allocator),
      _rangeOfVar(_allocator),
      _conflictLiterals(_allocator),
      _changedVars(_allocator),
      _visitedClauses(_allocator) {}

QacConflictAggregator::~QacConflictAggregator() {
  clear();
  _conflictingRanges.reset();
  _rangeOfVar.reset();
}

void Agg::freeClause(ConflictClause* c) {
  c->end(_allocator);
  release(c);
}

void Agg::clear() {
  for (long i = 0; i < _clauses.getSize(); ++i) freeClause(_clauses[i]);
  for (long i = 0; i < _unaryClauses.getSize(); ++i) freeClause(_unaryClauses[i]);
  for (long i = 0; i < _diffVars.getSize(); ++i) release(_diffVars[i]);
  auto freeBounds = [this](ConflictVarBounds* b) {
    if (!b) return;
    b->leRange.clear();
    b->eqRange.clear();
    b->~ConflictVarBounds();
    release(b);
  };
  for (long i = 0; i < _intBounds.getSize(); ++i) freeBounds(_intBounds[i]);
  freeBounds(_intObjBounds);
  _intObjBounds = nullptr;
  release(_sentinelVar);
  _sentinelVar = nullptr;
  _sentinelLiteral = Literal{nullptr, 1};
  _diffVars.reset();
  _intBounds.reset();
  _clauses.reset();
  _unaryClauses.reset();
  _conflictLiterals.reset();
  _changedVars.reset();
  _visitedClauses.reset();
  _date = 0;
  _unitCount = 0;
  _failCount = 0;
}

void Agg::initialize(QacZTRIntVarArray vars) {
  clear();
  const QacConflictParameters& p = _host->getParameters();
  const long n = vars.getImpl() ? vars._getSize() : 0;
  for (long i = 0; i < n; ++i)
    if (vars[i]) getConflictVar(vars[i]);
  if (_host->getObjectiveVar())
    _intObjBounds = new (_allocator->allocBlock(sizeof(ConflictVarBounds))) ConflictVarBounds(this);
  _sentinelVar = make<ConflictVar>();
  *_sentinelVar = ConflictVar{ConflictVar::Diff, nullptr, 0, 0, nullptr, nullptr};
  _sentinelLiteral = Literal{_sentinelVar, 1};
  _broadcastMaxSize = p.RestartBroadcastConflictMaxSize;
  const double d = n > 0 ? static_cast<double>(n) * std::log(static_cast<double>(n)) / std::log(2.0) : 0.0;
  long e = static_cast<long>(d * p.RestartConflictPurgeLimitFactor);
  if (e < 1000) e = 1000;
  _maxClauses = p.MaxNoGoods < e ? p.MaxNoGoods : e;
}

long Agg::getMemoryUsage() const {
  long bytes = sizeof(*this);
  bytes += (_diffVars.getCapacity() + _intBounds.getCapacity() + _clauses.getCapacity() +
            _unaryClauses.getCapacity() + _changedVars.getCapacity() + _visitedClauses.getCapacity()) *
           static_cast<long>(sizeof(void*));
  bytes += _conflictingRanges.getCapacity() * static_cast<long>(sizeof(ConflictingRange));
  bytes += _rangeOfVar.getCapacity() * static_cast<long>(sizeof(int64_t));
  bytes += _conflictLiterals.getCapacity() * static_cast<long>(sizeof(Literal));
  for (long i = 0; i < _diffVars.getSize(); ++i)
    if (_diffVars[i]) bytes += sizeof(ConflictVar);
  for (long i = 0; i < _intBounds.getSize(); ++i)
    if (ConflictVarBounds* b = _intBounds[i])
      bytes += sizeof(ConflictVarBounds) + b->leRange.getMemoryUsage() + b->eqRange.getMemoryUsage();
  for (long i = 0; i < _clauses.getSize(); ++i)
    bytes += sizeof(ConflictClause) + (_clauses[i]->length + 1) * static_cast<long>(sizeof(Literal));
  bytes += _unaryClauses.getSize() * static_cast<long>(sizeof(ConflictClause) + sizeof(Literal));
  return bytes;
}

// ---------------------------------------------------------------------------
// Recording a conflict

void Agg::resetConflictAddition() {
  _conflictLiterals.clear();
  _conflictingRanges.clear();
  _rangeOfVar.clear();
  _unexpressible = false;
}

void Agg::addConflictingRange(QacZTRIntVarI* x, long min, long max) {
  const long i = x->_searchIndex;
  if (i < 0) {
    _unexpressible = true;
    return;
  }
  if (i >= _rangeOfVar.getSize()) _rangeOfVar.useIndex(i, -1);
  const int64_t at = _rangeOfVar[i];
  if (at >= 0) {
    ConflictingRange& r = _conflictingRanges[at];
    if (min > r.min) r.min = min;
    if (max < r.max) r.max = max;
    return;
  }
  _rangeOfVar[i] = _conflictingRanges.getSize();
  _conflictingRanges.add(ConflictingRange{1, x, min, max, std::numeric_limits<double>::max()});
}

void Agg::addConflictingBranch(const QacIntBranch& d) {
  switch (d.relation) {
    case QacIntUnaryCt::Equal:
      addConflictingRange(d.var, d.value, d.value);
      break;
    case QacIntUnaryCt::Diff:
      break;
    case QacIntUnaryCt::LessOrEqual:
      addConflictingRange(d.var, -IntMax, d.value);
      break;
    case QacIntUnaryCt::GreaterOrEqual:
      addConflictingRange(d.var, d.value, IntMax);
      break;
  }
}

void Agg::addConflictingBranchNegation(const QacIntBranch& d) {
  switch (d.relation) {
    case QacIntUnaryCt::Equal:
      break;
    case QacIntUnaryCt::Diff:
      addConflictingRange(d.var, d.value, d.value);
      break;
    case QacIntUnaryCt::LessOrEqual:
      addConflictingRange(d.var, d.value + 1, IntMax);
      break;
    case QacIntUnaryCt::GreaterOrEqual:
      addConflictingRange(d.var, -IntMax, d.value - 1);
      break;
  }
}

void Agg::addConflictingUpperBoundOnObjective(double x) {
  _conflictingRanges.add(ConflictingRange{0, nullptr, -IntMax, IntMax, x});
}

void Agg::addUpperBoundOnObjectiveFails(double x) {
  QacZTRIntVarI* obj = _host->getObjectiveVar();
  if (!_intObjBounds || !obj) {
    // Leaving the literal out would make the clause too strong.
    _unexpressible = true;
    return;
  }
  addLiteral(_intObjBounds->leRange.getConflictVar(obj, 1, LeRelation, x), 1);
}

void Agg::turnConflictIntoClause() {
  for (long i = 0; i < _conflictingRanges.getSize(); ++i) {
    const ConflictingRange r = _conflictingRanges[i];
    if (r.kind == 0) {
      addUpperBoundOnObjectiveFails(r.objBound);
    } else if (r.min == r.max) {
      ConflictVar* cv = getConflictVar(r.var);
      if (!cv) {
        _unexpressible = true;
        continue;
      }
      addLiteral(cv, r.max);
    } else {
      if (r.max >= -IntMax && r.max <= IntMax - 1)
        addLiteral(getConflictVar(r.var, LeRelation, static_cast<double>(r.max)), 1);
      if (r.min >= -IntMax + 1 && r.min <= IntMax)
        addLiteral(getConflictVar(r.var, LeRelation, static_cast<double>(r.min - 1)), 0);
    }
  }
}

Agg::ConflictClause* Agg::addConflictClause(long propagateUnary) {
  if (_host->getParameters().MaxNoGoods == 0) return nullptr;
  turnConflictIntoClause();
  return addClause(propagateUnary);
}

Agg::Literal* Agg::allocLiterals(long n) {
  return static_cast<Literal*>(_allocator->allocBlock(static_cast<unsigned long>(n) * sizeof(Literal)));
}

void Agg::freeLiterals(Literal* literals, long n) {
  _allocator->freeBlock(literals, static_cast<unsigned long>(n) * sizeof(Literal));
}

Agg::ConflictClause* Agg::addClause(long propagateUnary) {
  const QacConflictParameters& p = _host->getParameters();
  if (p.MaxNoGoods == 0 || _unexpressible || !_sentinelVar) return nullptr;
  const long k = _conflictLiterals.getSize();
  const long count = _clauses.getSize();
  if (static_cast<double>(count) > 1.41 * static_cast<double>(_maxClauses) && p.RestartConflictPurge == 1) {
    computeClauseStrengths();
    purgeClauses(count - _maxClauses, CompareClauseStrengthIncreasing);
  }
  Literal* literals = allocLiterals(k + 1);
  Literal* buffer = _conflictLiterals.getData();
  QacZTRRandomI* random = _manager->getRandom();
  for (long j = 0; j < k; ++j) {
    const long t = j + (k - j == 1 ? 0 : static_cast<long>(random->getInt(static_cast<uint64_t>(k - j))));
    literals[j] = buffer[t];
    buffer[t] = buffer[j];
  }
  literals[k] = _sentinelLiteral;
  ConflictClause* c = new (make<ConflictClause>()) ConflictClause(_date, k, literals);
  if (!c->init(this)) {
    if (k == 2) ++_twoLiteralCount;
    _clauses.add(c);
    return c;
  }
  Literal* one = allocLiterals(1);
  one[0] = literals[0];
  ConflictClause* unary = new (make<ConflictClause>()) ConflictClause(_date, 1, one);
  freeLiterals(literals, k + 1);
  release(c);
  _unaryClauses.add(unary);
  if (propagateUnary) {
    if (!one[0].var->expr) _manager->fail();
    one[0].var->propagate(one[0].falseValue);
  }
  return unary;
}

// ---------------------------------------------------------------------------
// Strength and purging

void Agg::computeClauseStrengths() {
  constexpr double minusInfinity = -std::numeric_limits<double>::infinity();
  for (long i = 0; i < _clauses.getSize(); ++i) {
    ConflictClause* c = _clauses[i];
    long m = 0;
    double sum = 0;
    bool falseAtRoot = false;
    for (long j = 0; j < c->length; ++j) {
      const Literal& l = c->literals[j];
      if (l.var->isAlwaysFalse(l.falseValue)) {
        falseAtRoot = true;
        break;
      }
      const long s = l.var->expr->getSize();
      if (s > 1) {
        ++m;
        sum += std::log(static_cast<double>(s));
      }
    }
    c->strength = falseAtRoot ? minusInfinity : (m == 0 ? minusInfinity : std::log(static_cast<double>(m))) - sum;
  }
}

namespace {
const Agg::ConflictClause* clauseAt(const void* p) { return *static_cast<Agg::ConflictClause* const*>(p); }
template <class T>
int compare(T a, T b) {
  return a < b ? -1 : a > b ? 1 : 0;
}
}  // namespace

int Agg::CompareClauseStrengthIncreasing(const void* a, const void* b) {
  return compare(clauseAt(a)->strength, clauseAt(b)->strength);
}
int Agg::CompareClauseCreationAgeIncreasing(const void* a, const void* b) {
  return compare(clauseAt(a)->creationDate, clauseAt(b)->creationDate);
}
int Agg::CompareClausePropagationAgeIncreasing(const void* a, const void* b) {
  return compare(clauseAt(a)->propagationDate, clauseAt(b)->propagationDate);
}
int Agg::CompareClauseLengthDecreasing(const void* a, const void* b) {
  return compare(clauseAt(b)->length, clauseAt(a)->length);
}

// The first n clauses stay, the storage too.
void Agg::truncateClauses(long n) {
  ConflictClause** data = _clauses.getData();
  _clauses.clear();
  for (long i = 0; i < n; ++i) _clauses.add(data[i]);
}

void Agg::purgeClauses(long k, ClauseCompare comparison) {
  if (k < 0) return;
  const long count = _clauses.getSize();
  if (k > count) k = count;
  if (k == 0) return;
  auto** tmp = static_cast<ConflictClause**>(_manager->getAnyTmpArray(count));
  for (long i = 0; i < count; ++i) tmp[i] = _clauses[i];
  QacSeparate(tmp, static_cast<uint64_t>(count), sizeof(ConflictClause*), comparison, static_cast<uint64_t>(k));
  for (long i = 0; i < k; ++i) {
    tmp[i]->remove(this);
    freeClause(tmp[i]);
  }
  if (_host->getParameters().RestartVerbosity > 22)
    _host->out() << "> Conflict purge (" << count << " -> " << count - k << ")" << std::endl;
  _clauses.clear();
  for (long i = k; i < count; ++i) _clauses.add(tmp[i]);
  _manager->returnAnyTmpArray(tmp);
}

void Agg::purge(long k) {
  computeClauseStrengths();
  purgeClauses(k, CompareClauseStrengthIncreasing);
}

void Agg::removeConflict(long i) {
  ConflictClause* c = _clauses[i];
  c->remove(this);
  freeClause(c);
}

void Agg::purgeRandomly(long k) {
  const long count = _clauses.getSize();
  if (count == 0) return;
  const double p = static_cast<double>(k) / static_cast<double>(count);
  QacZTRRandomI* random = _manager->getRandom();
  long kept = 0;
  for (long i = 0; i < count; ++i) {
    const uint32_t a = random->genrand_int32();
    const uint32_t b = random->genrand_int32();
    const double u = (static_cast<double>(a >> 5) * 67108864.0 + static_cast<double>(b >> 6)) * 0x1p-53;
    if (p > u)
      removeConflict(i);
    else
      _clauses[kept++] = _clauses[i];
  }
  truncateClauses(kept);
}

void Agg::purgeTooLong() {
  const long maxLength = _host->getParameters().MaxNoGoodLength;
  const long count = _clauses.getSize();
  long kept = 0;
  for (long i = 0; i < count; ++i) {
    if (_clauses[i]->length > maxLength)
      removeConflict(i);
    else
      _clauses[kept++] = _clauses[i];
  }
  truncateClauses(kept);
}
