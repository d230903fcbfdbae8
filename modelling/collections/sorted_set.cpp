#include "modelling/collections/sorted_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

namespace {

// Ascending orders. NaN goes after every number so that the order stays strict.
bool ascending(QorInt a, QorInt b) { return a < b; }
bool ascending(QorNum a, QorNum b) { return a < b || (!std::isnan(a) && std::isnan(b)); }
bool ascending(QorAny a, QorAny b) {
  return std::strcoll(static_cast<QorSymbolI*>(a)->getName(), static_cast<QorSymbolI*>(b)->getName()) < 0;
}

}  // namespace

template <class Set, class T>
bool QorSortedSetBase<Set, T>::before(T a, T b) const {
  return this->isSortedAsc() ? ascending(a, b) : ascending(b, a);
}

template <class Set, class T>
void QorSortedSetBase<Set, T>::processAfterFill(bool keepOldPositions) {
  _sortEnabled = 1;
  if (keepOldPositions) initOldIndexes();
  sort(1);
}

template <class Set, class T>
void QorSortedSetBase<Set, T>::initOldIndexes() {
  endOldIndexes();
  QorEnvI* env = this->getEnv();
  _oldIndexes = new (env) QorArrayI(env, 0, 8);
  for (long i = 0, n = this->getSize(); i < n; ++i) _oldIndexes->add<long>(i);
}

template <class Set, class T>
void QorSortedSetBase<Set, T>::endOldIndexes() {
  if (!_oldIndexes) return;
  QorIntArray(_oldIndexes).end();
  _oldIndexes = nullptr;
}

template <class Set, class T>
void QorSortedSetBase<Set, T>::sort(long rebuildIndexes) {
  if (!_sortEnabled) return;
  auto items = this->getArray();
  const long n = items.getSize();
  if (n > 1) {
    std::vector<long> order((size_t)n);
    std::iota(order.begin(), order.end(), 0L);
    std::stable_sort(order.begin(), order.end(), [&](long a, long b) { return before(items[a], items[b]); });
    std::vector<T> sorted((size_t)n);
    for (long i = 0; i < n; ++i) sorted[(size_t)i] = items[order[(size_t)i]];
    for (long i = 0; i < n; ++i) items[i] = sorted[(size_t)i];
    if (_oldIndexes && _oldIndexes->getSize() == n) {
      std::vector<long> old((size_t)n);
      for (long i = 0; i < n; ++i) old[(size_t)i] = _oldIndexes->at<long>(order[(size_t)i]);
      for (long i = 0; i < n; ++i) _oldIndexes->at<long>(i) = old[(size_t)i];
    }
  }
  if (rebuildIndexes) this->updateIndexes();
}

// An item past the last one is appended; any other is added and the set re-sorted.
template <class Set, class T>
void QorSortedSetBase<Set, T>::add(T value) {
  this->checkMutable();
  const long n = this->getSize();
  const bool pastLast = n == 0 || before(this->getValue(n - 1), value);
  Set::add(value);
  if (!pastLast) sort(1);
}

// A set sorted the same way that starts past this one's last item is
// appended as it is; anything else is added item by item and sorted once.
template <class Set, class T>
void QorSortedSetBase<Set, T>::add(const Set* other) {
  this->checkMutable();
  if (!other || other->getSize() == 0) return;
  const long n = this->getSize();
  const bool sameSense = this->isSortedAsc() ? other->isSortedAsc() : other->isSortedDesc();
  const bool pastLast = n == 0 || before(this->getValue(n - 1), other->getValue(0));
  for (long i = 0, m = other->getSize(); i < m; ++i) Set::add(other->getValue(i));
  if (!(sameSense && pastLast)) sort(1);
}

QorArray<QorSortElement> QorSortedSymbolSetI::makeSort() const {
  QorEnvI* env = getEnv();
  const long n = getSize();
  QorArray<QorSortElement> elements(env, 0);
  for (long i = 0; i < n; ++i) {
    QorArrayI* keys = QorNewSortKeys(env, 0);
    keys->add<QorElementComparator*>(new (env) QorSymbolElementComparator(env, static_cast<QorSymbolI*>(getValue(i))));
    elements.add(QorSortElement{keys, i});
  }
  if (n > 1) QorSortElement::sort(elements, 0, n - 1);
  return elements;
}

QorAnyArray QorSortedSymbolSetI::makeSortedIndexes(QorArray<QorSortElement> elements) const {
  QorEnvI* env = getEnv();
  const long n = elements.getSize();
  auto* values = new (env) QorArrayI(env, 0, static_cast<long>(sizeof(void*)));
  auto items = getArray();
  for (long i = 0; i < n; ++i) {
    QorSortElement& e = elements[isSortedAsc() ? i : n - 1 - i];
    values->add<QorAny>(items[e.index]);
  }
  for (long i = 0; i < n; ++i) elements[i].endKeys();
  return QorAnyArray(values);
}

void QorSortedSymbolSetI::sort(long rebuildIndexes) {
  if (!_sortEnabled) return;
  const long n = getSize();
  if (n > 1) {
    QorArray<QorSortElement> elements = makeSort();
    const bool asc = isSortedAsc();
    if (_oldIndexes && _oldIndexes->getSize() == n) {
      std::vector<long> old((size_t)n);
      for (long i = 0; i < n; ++i) old[(size_t)i] = _oldIndexes->at<long>(elements[asc ? i : n - 1 - i].index);
      for (long i = 0; i < n; ++i) _oldIndexes->at<long>(i) = old[(size_t)i];
    }
    QorAnyArray sorted = makeSortedIndexes(elements);
    auto items = getArray();
    for (long i = 0; i < n; ++i) items[i] = sorted[i];
    sorted.end();
    elements.end();
  }
  if (rebuildIndexes) updateIndexes();
}

template class QorSortedSetBase<QorIntSetI, QorInt>;
template class QorSortedSetBase<QorNumSetI, QorNum>;
template class QorSortedSetBase<QorAnySetI, QorAny>;

QorIntSetI* QorAdvCollectionHelper::newIntSet(QorEnvI* env, QorDataCollection::SortSense sense) {
  if (sense == QorDataCollection::Unsorted) return new (env) QorIntSetI(env, true);
  if (sense == QorDataCollection::Ascending) return new (env) QorAscSortedIntSetI(env);
  return new (env) QorDescSortedIntSetI(env);
}

QorNumSetI* QorAdvCollectionHelper::newNumSet(QorEnvI* env, QorDataCollection::SortSense sense) {
  if (sense == QorDataCollection::Unsorted) return new (env) QorNumSetI(env, true);
  if (sense == QorDataCollection::Ascending) return new (env) QorAscSortedNumSetI(env);
  return new (env) QorDescSortedNumSetI(env);
}

QorAnySetI* QorAdvCollectionHelper::newSymbolSet(QorEnvI* env, QorDataCollection::SortSense sense) {
  QorAnySetI* set = nullptr;
  if (sense == QorDataCollection::Unsorted) set = new (env) QorAnySetI(env, true);
  else if (sense == QorDataCollection::Ascending) set = new (env) QorAscSortedSymbolSetI(env);
  else set = new (env) QorDescSortedSymbolSetI(env);
  set->setItemKind(QorDataCollection::SymbolSet);
  return set;
}

QorDiscreteDataCollectionI* QorAdvCollectionHelper::newSet(QorDiscreteDataCollectionI* source,
                                                           QorDataCollection::SortSense sense) {
  const bool any = source->isAnySet() && !source->isTupleSet();
  if (!source->isIntSet() && !source->isNumSet() && !source->isTupleSet() && !any)
    throw QorWrongUsage("Mixing sets and arrays in tuples.");
  const bool inSense = sense == QorDataCollection::Ascending ? source->isSortedAsc() : source->isSortedDesc();
  if (sense == QorDataCollection::Unsorted || (source->isTupleSet() && inSense))
    return static_cast<QorDiscreteDataCollectionI*>(source->copy());
  if (sense != QorDataCollection::Ascending) sense = QorDataCollection::Descending;
  QorEnvI* env = source->getEnv();
  QorDiscreteDataCollectionI* result = nullptr;
  if (source->isIntSet()) {
    auto* set = newIntSet(env, sense);
    set->add(static_cast<QorIntSetI*>(source));
    result = set;
  } else if (source->isNumSet()) {
    auto* set = newNumSet(env, sense);
    set->add(static_cast<QorNumSetI*>(source));
    result = set;
  } else if (any) {
    auto* set = newSymbolSet(env, sense);
    set->add(static_cast<QorAnySetI*>(source));
    result = set;
  } else {
    // Tuple sets keep their rows and sort through their own class.
    result = source->newSortedCopy(sense);
    if (!result) throw QorWrongUsage("Mixing sets and arrays in tuples.");
    return result;
  }
  if (!inSense) result->sort(1);
  return result;
}

namespace {
template <class SetI, class Array>
SetI* filled(SetI* set, QorDataCollection::SortSense sense, Array values) {
  const long n = values.getSize();
  if (sense == QorDataCollection::Unsorted) {
    for (long i = 0; i < n; ++i) set->add(values[i]);
    return set;
  }
  for (long i = 0; i < n; ++i) set->addWithoutSort(values[i]);
  set->sort(1);
  return set;
}
QorDataCollection::SortSense threeWay(QorDataCollection::SortSense sense) {
  return sense == QorDataCollection::Unsorted || sense == QorDataCollection::Ascending ? sense
                                                                                      : QorDataCollection::Descending;
}
}  // namespace

QorAdvIntSet::QorAdvIntSet(QorEnv env, QorDataCollection::SortSense sense)
    : QorIntSet(QorAdvCollectionHelper::newIntSet(env.getImpl(), threeWay(sense))) {}
QorAdvIntSet::QorAdvIntSet(QorEnv env, QorDataCollection::SortSense sense, QorIntArray values)
    : QorIntSet(filled(QorAdvCollectionHelper::newIntSet(env.getImpl(), threeWay(sense)), threeWay(sense), values)) {}
QorAdvNumSet::QorAdvNumSet(QorEnv env, QorDataCollection::SortSense sense)
    : QorNumSet(QorAdvCollectionHelper::newNumSet(env.getImpl(), threeWay(sense))) {}
QorAdvNumSet::QorAdvNumSet(QorEnv env, QorDataCollection::SortSense sense, QorNumArray values)
    : QorNumSet(filled(QorAdvCollectionHelper::newNumSet(env.getImpl(), threeWay(sense)), threeWay(sense), values)) {}
