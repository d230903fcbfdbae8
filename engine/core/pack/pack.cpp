#include "engine/core/pack/pack.h"

#include <algorithm>
#include <iostream>

#include "engine/core/base/exception.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/constraints/logic.h"
#include "engine/core/count/distribute.h"
#include "engine/core/globals/heap_arrays.h"
#include "engine/core/globals/member_demon.h"
#include "engine/core/manager/manager.h"
#include "engine/core/pack/used_set.h"
#include "engine/core/sums/array_sum.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/iterators.h"

int64_t QacZTRPackMinUse = 1;
int64_t QacZTRPackProp = 1;
int64_t QacZTRPackKnap = 1;

namespace {
constexpr long QacPackIntMax = 9007199254740991L;

using WhereDemon = QacZTRIndexDemonI<QacZTRPackI, &QacZTRPackI::whereChanged>;
using LoadDemon = QacZTRIndexDemonI<QacZTRPackI, &QacZTRPackI::loadChanged>;
using CardDemon = QacZTRIndexDemonI<QacZTRPackI, &QacZTRPackI::cardChanged>;
using UsedDemon = QacZTRMemberDemonI<QacZTRPackI, &QacZTRPackI::usedChanged>;
using UsedSetDemon = QacZTRMemberDemonI<QacZTRPackI, &QacZTRPackI::usedSetChanged>;

[[noreturn]] void packError(const char* message) { throw QacException(-1, message); }

QacZTRIntVarI** copyVars(QacZTRManagerI* m, QacZTRIntVarArray a) {
  const long n = a._getSize();
  QacZTRIntVarI** out = QacHeapArray<QacZTRIntVarI*>(m, n > 0 ? n : 1);
  for (long i = 0; i < n; ++i) out[i] = a[i];
  return out;
}

QacZTRIntVarArray buildArray(QacZTRManagerI* m, QacZTRIntVarI** vars, long size) {
  QacZTRIntVarArray a;
  a._ctor(m, size);
  for (long i = 0; i < size; ++i) a[i] = vars[i];
  return a;
}
}  // namespace

// ---------------------------------------------------------------------------
// Item lists

void QacZTRPackI::Items::create(QacZTRPackI* owner) {
  _owner = owner;
  const long n = owner->_itemCount;
  _next = QacHeapArray<long>(owner->getManager(), n > 0 ? n : 1);
  _prev = QacHeapArray<long>(owner->getManager(), n > 0 ? n : 1);
  for (long i = 0; i < n; ++i) _next[i] = _prev[i] = -1;
  _head = _tail = -1;
  _count = _weight = 0;
}

void QacZTRPackI::Items::addInitialCandidate(long i) {
  _next[i] = -1;
  _prev[i] = _tail;
  if (_tail >= 0)
    _next[_tail] = i;
  else
    _head = i;
  _tail = i;
  ++_count;
  _weight += _owner->_weights[i];
}

void QacZTRPackI::Items::removeInitialCandidate(long i) {
  const long p = _prev[i], n = _next[i];
  if (p >= 0)
    _next[p] = n;
  else
    _head = n;
  if (n >= 0)
    _prev[n] = p;
  else
    _tail = p;
  --_count;
  _weight -= _owner->_weights[i];
}

void QacZTRPackI::Items::relink(long i) {
  const long p = _prev[i], n = _next[i];
  if (p >= 0)
    _next[p] = i;
  else
    _head = i;
  if (n >= 0)
    _prev[n] = i;
  else
    _tail = i;
  ++_count;
  _weight += _owner->_weights[i];
}

void QacZTRPackI::Items::removeCandidate(long i) {
  QacZTRManagerI* m = _owner->getManager();
  const long p = _prev[i], n = _next[i];
  if (p >= 0) {
    m->saveValue(&_next[p]);
    _next[p] = n;
  } else {
    m->saveValue(&_head);
    _head = n;
  }
  if (n >= 0) {
    m->saveValue(&_prev[n]);
    _prev[n] = p;
  } else {
    m->saveValue(&_tail);
    _tail = p;
  }
  m->saveValue(&_count);
  --_count;
  m->saveValue(&_weight);
  _weight -= _owner->_weights[i];
}

void QacZTRPackI::Items::init() {
  _head = _tail = -1;
  _count = _weight = 0;
  for (long k = 0; k < _owner->_itemCount; ++k) {
    const long i = _owner->_weightOrder[k];
    if (!_owner->_where[i]->isBound())
      addInitialCandidate(i);
    else
      _next[i] = _prev[i] = -1;
  }
}

// ---------------------------------------------------------------------------
// Touched bins and bin classes

void QacZTRPackI::ActiveBins::touch(long b, int32_t type, bool pushPack) {
  if (_count == 0) {
    for (long k = 0; k < _owner->_binCount; ++k) _words[k] = 0;
    _owner->getManager()->saveValue(&_count);
    if (pushPack) _owner->push();
  }
  if (_words[b] == 0) _list[_count++] = b;
  _words[b] |= type;
}

void QacZTRPackI::ActiveBins::touchAll() {
  for (long b = 0; b < _owner->_binCount; ++b)
    if (_owner->_binClasses->getClass(b) >= 0) touch(b, Both, true);
}

void QacZTRPackI::ActiveBins::touchAllWithoutPush() {
  for (long b = 0; b < _owner->_binCount; ++b)
    if (_owner->_binClasses->getClass(b) >= 0) touch(b, Both, false);
}

QacZTRPackI::ClassifiedObjects* QacZTRPackI::ClassifiedObjects::create(QacZTRManagerI* manager, long objects,
                                                                         long classes) {
  auto* c = new (manager->getHeap()->allocate(sizeof(ClassifiedObjects))) ClassifiedObjects();
  c->_manager = manager;
  c->_objectCount = objects;
  c->_classCount = classes;
  c->_class = QacHeapArray<long>(manager, objects > 0 ? objects : 1);
  c->_next = QacHeapArray<long>(manager, objects > 0 ? objects : 1);
  c->_prev = QacHeapArray<long>(manager, objects > 0 ? objects : 1);
  c->_head = QacHeapArray<long>(manager, classes);
  c->_counts = QacHeapArray<long>(manager, classes);
  for (long o = 0; o < objects; ++o) c->_class[o] = c->_next[o] = c->_prev[o] = -1;
  for (long k = 0; k < classes; ++k) c->_head[k] = -1;
  return c;
}

void QacZTRPackI::ClassifiedObjects::initClass(long object, long cls) {
  _class[object] = cls;
  _prev[object] = -1;
  _next[object] = _head[cls];
  if (_head[cls] >= 0) _prev[_head[cls]] = object;
  _head[cls] = object;
  ++_counts[cls];
}

void QacZTRPackI::ClassifiedObjects::unlinkTrailed(long object) {
  const long cls = _class[object], p = _prev[object], n = _next[object];
  if (p >= 0) {
    _manager->saveValue(&_next[p]);
    _next[p] = n;
  } else {
    _manager->saveValue(&_head[cls]);
    _head[cls] = n;
  }
  if (n >= 0) {
    _manager->saveValue(&_prev[n]);
    _prev[n] = p;
  }
  _manager->saveValue(&_counts[cls]);
  --_counts[cls];
}

void QacZTRPackI::ClassifiedObjects::setClass(long object, long cls) {
  if (_class[object] == cls) return;
  if (_class[object] >= 0) unlinkTrailed(object);
  _manager->saveValue(&_class[object]);
  _class[object] = cls;
  _manager->saveValue(&_prev[object]);
  _prev[object] = -1;
  _manager->saveValue(&_next[object]);
  _next[object] = _head[cls];
  if (_head[cls] >= 0) {
    _manager->saveValue(&_prev[_head[cls]]);
    _prev[_head[cls]] = object;
  }
  _manager->saveValue(&_head[cls]);
  _head[cls] = object;
  _manager->saveValue(&_counts[cls]);
  ++_counts[cls];
}

void QacZTRPackI::ClassifiedObjects::declassify(long object) {
  if (_class[object] < 0) return;
  unlinkTrailed(object);
  _manager->saveValue(&_class[object]);
  _class[object] = -1;
}

// ---------------------------------------------------------------------------
// Argument checks and builders

void QacZTRPackI::CheckImpl(QacZTRIntVarArray a) {
  if (!a.getImpl()) packError("Empty handle passed to QacPack");
}
void QacZTRPackI::CheckImpl(QacZTRIntArray a) {
  if (!a.getImpl()) packError("Empty handle passed to QacPack");
}
void QacZTRPackI::CheckImpl(const void* handle) {
  if (!handle) packError("Empty handle passed to QacPack");
}

void QacZTRPackI::CheckSizesMatch(QacZTRIntVarArray where, QacZTRIntArray weight) {
  if (where._getSize() != weight._getSize()) packError("Array size mismatch between where and weight parameters");
}

void QacZTRPackI::CheckSizesMatch(QacZTRIntVarArray load, QacZTRIntVarArray card) {
  if (load._getSize() != card._getSize()) packError("Array size mismatch between load and card parameters");
}

void QacZTRPackI::CheckWeights(QacZTRIntArray weight) {
  uint64_t sum = 0;
  for (long i = 0; i < weight._getSize(); ++i) {
    if (weight[i] < 0) packError("Negative weights are not supported by QacPack");
    sum += static_cast<uint64_t>(weight[i]);
    if (static_cast<int64_t>(sum) < 0)
      packError("Weights supplied to QacPack are too large; their sum must be no greater than QacIntMax");
  }
}

void QacZTRPackI::makeStatelessStructures(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight) {
  QacZTRManagerI* m = _manager;
  _binCount = load._getSize();
  _itemCount = where._getSize();
  const long n = _itemCount, bins = _binCount;
  _loads = copyVars(m, load);
  _where = copyVars(m, where);
  _weights = QacHeapArray<long>(m, n > 0 ? n : 1);
  for (long i = 0; i < n; ++i) _weights[i] = weight[i];
  _weightOrder = QacHeapArray<long>(m, n > 0 ? n : 1);
  for (long i = 0; i < n; ++i) _weightOrder[i] = i;
  std::stable_sort(_weightOrder, _weightOrder + n, [&](long a, long b) { return _weights[a] > _weights[b]; });
  _totalWeight = 0;
  for (long i = 0; i < n; ++i) _totalWeight += _weights[i];
  _usedCount = _usedSet->getCardinality();
  _initialPassPending = 1;
  _emptyCapacities = QacHeapArray<long>(m, bins > 0 ? bins : 1);
  _extraObjects = QacHeapArray<long>(m, bins > 0 ? bins : 1);
  _objects = QacHeapArray<long>(m, n + bins + 1);
  _minimumUses = QacHeapArray<long>(m, bins > 0 ? bins : 1);
  _itemScratch = QacHeapArray<long>(m, n > 0 ? n : 1);
  _sumBelow = 0;
  _sumAbove = _totalWeight;
  _table = nullptr;
  _inference = nullptr;
}

void QacZTRPackI::makeStatelessStructures(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card,
                                          QacZTRIntArray weight) {
  if (card.getImpl()) _cards = copyVars(_manager, card);
  makeStatelessStructures(load, where, weight);
}

void QacZTRPackI::makeUsedSet(long m) { _usedSet = new (_manager) QacZTRPackUsedSetI(_manager, 0, m - 1); }

void QacZTRPackI::makeUsedSet(long m, QacZTRIntVarI* used) {
  makeUsedSet(m);
  addSubordinateCt(QacEq(_usedSet->getCardinality(), used));
}

void QacZTRPackI::addSubordinateCt(QacZTRConstraintI* ct) {
  _manager->saveValue(&_subordinate);
  _subordinate = _subordinate ? QacAnd(_subordinate, ct) : ct;
}

void QacZTRPackI::setIncompatible(long i, long j) {
  if (!_table) {
    _table = QacHeapArray<long*>(_manager, _itemCount);
    for (long r = 0; r < _itemCount; ++r) _table[r] = QacHeapArray<long>(_manager, _itemCount);
  }
  _table[i][j] = _table[j][i] = 1;
}

void QacZTRPackI::setupIncompatibilityGroups() {
  _groupCount = 0;
  _groupSizes = nullptr;
  _groupMembers = nullptr;
  _groupScratch = nullptr;
  _groupScratchCounts = nullptr;
  if (!_table || _itemCount == 0) return;
  const long n = _itemCount;
  _itemGroup = QacHeapArray<long>(_manager, n);
  long* sizes = QacHeapArray<long>(_manager, n);
  long** members = QacHeapArray<long*>(_manager, n);
  for (long i = 0; i < n; ++i) {
    long g = 0;
    for (; g < _groupCount; ++g) {
      bool open = true;
      for (long k = 0; k < sizes[g] && open; ++k) open = _table[members[g][k]][i] != 0;
      if (open) break;
    }
    if (g == _groupCount) members[_groupCount++] = QacHeapArray<long>(_manager, n);
    members[g][sizes[g]++] = i;
    _itemGroup[i] = g;
  }
  _groupSizes = sizes;
  _groupMembers = members;
  _groupScratch = QacHeapArray<long*>(_manager, _groupCount);
  for (long g = 0; g < _groupCount; ++g) _groupScratch[g] = QacHeapArray<long>(_manager, sizes[g]);
  _groupScratchCounts = QacHeapArray<long>(_manager, _groupCount);
}

QacZTRPackI::QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight)
    : QacZTRConstraintI(load._getManagerI()) {
  makeUsedSet(load._getSize());
  makeStatelessStructures(load, where, weight);
}

QacZTRPackI::QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight,
                         QacZTRIntVarI* used)
    : QacZTRConstraintI(load._getManagerI()) {
  makeUsedSet(load._getSize(), used);
  makeStatelessStructures(load, where, weight);
}

QacZTRPackI::QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight,
                         QacZTRPackUsedSetI* usedSet)
    : QacZTRConstraintI(load._getManagerI()) {
  _usedSet = usedSet;
  makeStatelessStructures(load, where, weight);
}

QacZTRPackI::QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card,
                         QacZTRIntArray weight)
    : QacZTRConstraintI(load._getManagerI()) {
  makeUsedSet(load._getSize());
  makeStatelessStructures(load, where, card, weight);
}

QacZTRPackI::QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card,
                         QacZTRIntArray weight, QacZTRIntVarI* used)
    : QacZTRConstraintI(load._getManagerI()) {
  makeUsedSet(load._getSize(), used);
  makeStatelessStructures(load, where, card, weight);
}

QacZTRPackI::QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card,
                         QacZTRIntArray weight, QacZTRPackUsedSetI* usedSet)
    : QacZTRConstraintI(load._getManagerI()) {
  _usedSet = usedSet;
  makeStatelessStructures(load, where, card, weight);
}

QacZTRPackI::QacZTRPackI(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight,
                         QacZTRIntVarI* used, long** table)
    : QacZTRConstraintI(load._getManagerI()) {
  makeUsedSet(load._getSize(), used);
  makeStatelessStructures(load, where, weight);
  if (table)
    for (long i = 1; i < _itemCount; ++i)
      for (long j = 0; j < i; ++j)
        if (table[j][i]) setIncompatible(j, i);
  setupIncompatibilityGroups();
}

namespace {
// The checks of every builder, in their order: handles, sizes, weights.
void checkPackArguments(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight,
                        const QacZTRIntVarArray* card, bool hasUsed, const void* used) {
  QacZTRPackI::CheckImpl(load);
  QacZTRPackI::CheckImpl(where);
  if (card) QacZTRPackI::CheckImpl(*card);
  QacZTRPackI::CheckImpl(weight);
  if (hasUsed) QacZTRPackI::CheckImpl(used);
  QacZTRPackI::CheckSizesMatch(where, weight);
  if (card) QacZTRPackI::CheckSizesMatch(load, *card);
  QacZTRPackI::CheckWeights(weight);
}
}  // namespace

QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight) {
  checkPackArguments(load, where, weight, nullptr, false, nullptr);
  return new (load._getManagerI()) QacZTRPackI(load, where, weight);
}

QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight,
                           QacZTRIntVarI* used) {
  checkPackArguments(load, where, weight, nullptr, true, used);
  return new (load._getManagerI()) QacZTRPackI(load, where, weight, used);
}

QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight,
                           QacZTRPackUsedSetI* usedSet) {
  checkPackArguments(load, where, weight, nullptr, true, usedSet);
  return new (load._getManagerI()) QacZTRPackI(load, where, weight, usedSet);
}

QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card,
                           QacZTRIntArray weight) {
  checkPackArguments(load, where, weight, &card, false, nullptr);
  return new (load._getManagerI()) QacZTRPackI(load, where, card, weight);
}

QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card,
                           QacZTRIntArray weight, QacZTRIntVarI* used) {
  checkPackArguments(load, where, weight, &card, true, used);
  return new (load._getManagerI()) QacZTRPackI(load, where, card, weight, used);
}

QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntVarArray card,
                           QacZTRIntArray weight, QacZTRPackUsedSetI* usedSet) {
  checkPackArguments(load, where, weight, &card, true, usedSet);
  return new (load._getManagerI()) QacZTRPackI(load, where, card, weight, usedSet);
}

QacZTRConstraintI* QacPack(QacZTRIntVarArray load, QacZTRIntVarArray where, QacZTRIntArray weight,
                           QacZTRIntVarI* used, long** table) {
  checkPackArguments(load, where, weight, nullptr, true, used);
  return new (load._getManagerI()) QacZTRPackI(load, where, weight, used, table);
}

// ---------------------------------------------------------------------------
// Posting

void QacZTRPackI::initialize() {
  QacZTRManagerI* m = _manager;
  const long bins = _binCount, n = _itemCount;
  _bins = QacHeapArray<BinData>(m, bins > 0 ? bins : 1);
  for (long b = 0; b < bins; ++b) {
    _bins[b]._candidates.create(this);
    _bins[b]._index = b;
  }
  _binClasses = ClassifiedObjects::create(m, bins, 2);
  _unpacked = QacHeapArray<Items>(m, 1);
  _unpacked->create(this);
  _touched = QacHeapArray<ActiveBins>(m, 1);
  _touched->_owner = this;
  _touched->_list = QacHeapArray<long>(m, bins > 0 ? bins : 1);
  _touched->_words = QacHeapArray<int32_t>(m, bins > 0 ? bins : 1);
  _touched->_count = 0;
  if (bins > 0) {
    QacZTRIntExpI** loads = QacHeapArray<QacZTRIntExpI*>(m, bins);
    for (long b = 0; b < bins; ++b) loads[b] = _loads[b];
    addSubordinateCt(QacEqCst(QacSum(m, bins, loads), _totalWeight));
  }
  if (_cards && n > 0) {
    addSubordinateCt(QacDistribute(buildArray(m, _cards, bins), buildArray(m, _where, n), 3));
    QacZTRIntArray ones;
    ones._ctor(m, n, 1L);
    addSubordinateCt(new (m) QacZTRPackI(buildArray(m, _cards, bins), buildArray(m, _where, n), ones, _usedSet));
  }
}

void QacZTRPackI::post() {
  initialize();
  if (!_usedSet->hasBeenAdded()) _manager->add(_usedSet);
  if (_subordinate) _manager->add(_subordinate);
  for (long i = 0; i < _itemCount; ++i)
    if (!_where[i]->isBound()) _where[i]->whenDomain(new (_manager) WhereDemon(this, i, "QacZTRPackWhereDemon"));
  for (long b = 0; b < _binCount; ++b) {
    if (!_loads[b]->isBound()) _loads[b]->whenRange(new (_manager) LoadDemon(this, b, "QacZTRPackLoadDemon"));
    if (_cards && !_cards[b]->isBound())
      _cards[b]->whenRange(new (_manager) CardDemon(this, b, "QacZTRPackCardDemon"));
  }
  if (!_usedCount->isBound()) _usedCount->whenRange(new (_manager) UsedDemon(this, "QacZTRPackUsedDemon"));
  if (!_usedSet->isFixed()) _usedSet->whenDomain(new (_manager) UsedSetDemon(this, "QacZTRPackUsedSetDemon"));
}

// ---------------------------------------------------------------------------
// Bin state

void QacZTRPackI::trail(void* field) { _manager->saveValue(field); }

long QacZTRPackI::cap(long b) const { return _loads[b]->getMax(); }

void QacZTRPackI::setLoadMin(long b, long v) {
  if (v > _loads[b]->getMin()) _loads[b]->setMin(v);
}
void QacZTRPackI::setLoadMax(long b, long v) {
  if (v < _loads[b]->getMax()) _loads[b]->setMax(v);
}
void QacZTRPackI::setCardMin(long b, long v) {
  if (_cards && v > _cards[b]->getMin()) _cards[b]->setMin(v);
}
void QacZTRPackI::setCardMax(long b, long v) {
  if (_cards && v < _cards[b]->getMax()) _cards[b]->setMax(v);
}

void QacZTRPackI::BinData::init() {
  QacZTRPackI* p = owner();
  const long b = _index;
  _candidates.init();
  _packedWeight = _packedCount = 0;
  for (long j = 0; j < p->_itemCount; ++j) {
    QacZTRIntVarI* w = p->_where[j];
    if (w->isInDomain(b)) {
      if (w->isBound()) {
        _packedWeight += p->_weights[j];
        ++_packedCount;
      }
    } else if (!w->isBound()) {
      _candidates.removeInitialCandidate(j);
    }
  }
  p->_loads[b]->setRange(_packedWeight, _packedWeight + _candidates._weight);
  propUsedSetUp();
  if (_packedCount == 0) propUsedSetDown();
}

void QacZTRPackI::BinData::propUsedSetUp() {
  QacZTRPackI* p = owner();
  if (_packedCount > 0 || p->_loads[_index]->getMin() > 0) p->_usedSet->addRequired(_index);
}

void QacZTRPackI::BinData::propUsedSetDown() {
  QacZTRPackI* p = owner();
  if (_candidates._count == 0)
    p->_usedSet->removePossible(_index);
  else if (_candidates._head == _candidates._tail && p->_usedSet->isRequired(_index))
    p->_where[_candidates._head]->setValue(_index);
}

void QacZTRPackI::BinData::propMustUse() {
  QacZTRPackI* p = owner();
  p->setCardMin(_index, 1);
  if (_candidates._count == 0) return;
  p->setLoadMin(_index, p->_weights[_candidates._tail]);
  if (_candidates._count == 1) p->_where[_candidates._head]->setValue(_index);
}

void QacZTRPackI::BinData::propCannotUse() {
  QacZTRPackI* p = owner();
  if (_packedCount > 0) p->getManager()->fail();
  p->setCardMax(_index, 0);
  for (long i = _candidates._head; i >= 0;) {
    const long next = _candidates._next[i];
    p->_where[i]->removeValue(_index);
    i = next;
  }
}

void QacZTRPackI::BinData::itemIn(long i) {
  QacZTRPackI* p = owner();
  QacZTRManagerI* m = p->getManager();
  p->setLoadMin(_index, _packedWeight + p->_weights[i]);
  m->saveValue(&_packedWeight);
  _packedWeight += p->_weights[i];
  m->saveValue(&_packedCount);
  ++_packedCount;
  p->setCardMin(_index, _packedCount);
  _candidates.removeCandidate(i);
  propUsedSetUp();
  if (_candidates._count == 0) p->closeBin(_index);
}

void QacZTRPackI::BinData::itemOut(long i) {
  QacZTRPackI* p = owner();
  const bool wasLightest = _candidates._tail == i;
  _candidates.removeCandidate(i);
  const bool required = p->_usedSet->isRequired(_index);
  if (_packedCount == 0 && wasLightest && _candidates._count > 0 && required)
    p->setLoadMin(_index, p->_weights[_candidates._tail]);
  p->setLoadMax(_index, _packedWeight + _candidates._weight);
  p->setCardMax(_index, _packedCount + _candidates._count);
  if (_packedCount == 0) {
    if (_candidates._count == 0) {
      p->_usedSet->removePossible(_index);
    } else {
      if (_candidates._count == 1 && required) p->_where[_candidates._head]->setValue(_index);
      return;
    }
  }
  if (_candidates._count == 0) p->closeBin(_index);
}

void QacZTRPackI::closeBin(long b) {
  _binClasses->declassify(b);
  trail(&_closedBins);
  ++_closedBins;
  if (_usedSet->isRequired(b)) {
    trail(&_closedUsedBins);
    ++_closedUsedBins;
  }
}

void QacZTRPackI::initialPropagate() {
  const long bins = _binCount;
  for (long i = 0; i < _itemCount; ++i) _where[i]->setRange(0, bins - 1);
  if (_cards)
    for (long b = 0; b < bins; ++b) _cards[b]->setRange(0, _itemCount);
  for (long v = _usedSet->getUniverseMin(); v <= _usedSet->getUniverseMax(); ++v)
    if (v < 0 || v >= bins) _usedSet->removePossible(v);
  _closedBins = _closedUsedBins = 0;
  for (long b = 0; b < bins; ++b) _bins[b].init();
  // The classes are rebuilt plainly: this pass runs again after any
  // backtrack past it.
  for (long b = 0; b < bins; ++b) _binClasses->_class[b] = _binClasses->_next[b] = _binClasses->_prev[b] = -1;
  for (long k = 0; k < 2; ++k) {
    _binClasses->_head[k] = -1;
    _binClasses->_counts[k] = 0;
  }
  for (long b = 0; b < bins; ++b) {
    const bool required = _usedSet->isRequired(b);
    if (_bins[b]._candidates._count == 0) {
      ++_closedBins;
      if (required) ++_closedUsedBins;
    } else {
      _binClasses->initClass(b, required ? 1 : 0);
    }
  }
  _unpacked->init();
  _touched->_count = 0;
  _touched->touchAllWithoutPush();
  _smallestSlack = QacPackIntMax;
}

// ---------------------------------------------------------------------------
// Events

void QacZTRPackI::whereChanged(long i) {
  if (_initialPassPending) return;
  QacZTRIntVarI* x = _where[i];
  auto out = [&](long v) {
    if (v >= 0 && v < _binCount && _bins[v].isCandidate(i)) {
      _bins[v].itemOut(i);
      _touched->touch(v, ActiveBins::High);
    }
  };
  if (x->getOldMin() >= 0 && x->getOldMax() < _binCount) {
    QacDeltaIteratorI* it = x->getDeltaIterator(_manager->_deltaMemory);
    long v;
    while (it && it->next(v)) out(v);
  } else {
    for (long v = 0; v < _binCount; ++v)
      if (x->isInDelta(v)) out(v);
  }
  if (x->isBound()) {
    const long d = x->getValue();
    if (_unpacked->isMember(i)) _unpacked->removeCandidate(i);
    if (d >= 0 && d < _binCount && _bins[d].isCandidate(i)) {
      _bins[d].itemIn(i);
      _touched->touch(d, ActiveBins::Low);
    }
  }
}

void QacZTRPackI::loadChanged(long b) {
  if (_initialPassPending) return;
  QacZTRIntVarI* x = _loads[b];
  if (x->getMax() != x->getOldMax()) _touched->touch(b, ActiveBins::High);
  if (x->getMin() != x->getOldMin()) {
    _touched->touch(b, ActiveBins::Low);
    if (x->getMin() > 0) _usedSet->addRequired(b);
  }
}

void QacZTRPackI::cardChanged(long b) {
  if (_initialPassPending) return;
  QacZTRIntVarI* x = _cards[b];
  if (x->getMin() != x->getOldMin()) {
    _touched->touch(b, ActiveBins::Low);
    if (x->getMin() > 0) _usedSet->addRequired(b);
  }
  if (x->getMax() != x->getOldMax()) {
    _touched->touch(b, ActiveBins::High);
    if (x->getMax() == 0) _usedSet->removePossible(b);
  }
}

void QacZTRPackI::usedChanged() {
  if (_initialPassPending) return;
  if (_usedCount->getMax() != _usedCount->getOldMax()) _touched->touchAll();
}

void QacZTRPackI::usedSetChanged() {
  if (_initialPassPending) return;
  for (long k = 0; k < _usedSet->getDeltaPossibleCount(); ++k) {
    const long b = _usedSet->getDeltaPossible(k);
    if (b < 0 || b >= _binCount) continue;
    _bins[b].propCannotUse();
    _touched->touch(b, ActiveBins::High);
  }
  for (long k = 0; k < _usedSet->getDeltaRequiredCount(); ++k) {
    const long b = _usedSet->getDeltaRequired(k);
    if (b < 0 || b >= _binCount) continue;
    if (_bins[b]._packedCount == 0) _bins[b].propMustUse();
    if (_bins[b]._candidates._count > 0)
      _binClasses->setClass(b, 1);
    else
      _binClasses->declassify(b);
    _touched->touch(b, ActiveBins::Low);
  }
}

// ---------------------------------------------------------------------------
// Display

void QacZTRPackI::displayBinStates() const {
  std::ostream& out = std::cout;
  out << _binClasses->getCount(0) << " Empty bins = ";
  for (long b = _binClasses->first(0); b >= 0; b = _binClasses->next(b)) out << b << " ";
  out << std::endl;
  out << _binClasses->getCount(1) << " Partial bins = ";
  for (long b = _binClasses->first(1); b >= 0; b = _binClasses->next(b)) out << b << " ";
  out << std::endl;
}

void QacZTRPackI::displayState() const {
  std::ostream& out = std::cout;
  displayBinStates();
  out << "Left to pack = ";
  long total = 0;
  for (long i = _unpacked->_head; i >= 0; i = _unpacked->_next[i]) {
    out << i << "(" << _weights[i] << ") ";
    total += _weights[i];
  }
  out << " (Total = " << total << ")" << std::endl;
  out << "Loads = ";
  for (long b = 0; b < _binCount; ++b) out << *_loads[b] << " (" << _bins[b]._packedWeight << ") ";
  out << std::endl;
  out << "Where = ";
  for (long i = 0; i < _itemCount; ++i) out << *_where[i] << " ";
  out << std::endl;
}

void QacZTRPackI::display(std::ostream& out) const {
  if (getName()) {
    out << getName();
    return;
  }
  out << "QacPack(" << _binCount << " bins, " << _itemCount << " items)";
}
