#include "modelling/collections/collection_helper.h"

#include <utility>

namespace {

[[noreturn]] void wrongKind() { throw QorWrongUsage("Collection is not of the correct type"); }

QorDataCollectionI* implOf(const QorDiscreteDataCollection& c) {
  if (!c.getImpl()) wrongKind();
  return c.getImpl();
}

// Quicksort over lo..hi; before(a, b) says a goes before b. The arrays are
// read through their handles (their storage need not be one block).
template <class A, class Before>
void quickSort(A& values, long lo, long hi, QorIntArray* companion, Before before) {
  while (lo < hi) {
    const auto pivot = values[lo + (hi - lo) / 2];
    long i = lo, j = hi;
    while (i <= j) {
      while (i < hi && before(values[i], pivot)) ++i;
      while (lo < j && before(pivot, values[j])) --j;
      if (j < i) break;
      std::swap(values[i], values[j]);
      if (companion) std::swap((*companion)[j], (*companion)[i]);
      ++i;
      --j;
    }
    // The smaller side first keeps the recursion shallow.
    if (j - lo < hi - i) {
      quickSort(values, lo, j, companion, before);
      lo = i;
    } else {
      quickSort(values, i, hi, companion, before);
      hi = j;
    }
  }
}

template <class A, class Before>
void sortRange(A array, long first, long last, QorIntArray* companion, Before before) {
  if (!array.getImpl() || last <= first) return;
  quickSort(array, first, last, companion && companion->getImpl() ? companion : nullptr, before);
}

template <class T>
bool lessThan(T a, T b) {
  return a < b;
}
template <class T>
bool greaterThan(T a, T b) {
  return a > b;
}

template <class C, class Read>
bool sameItems(const C& a, const C& b, Read read) {
  for (long i = a.getSize() - 1; i >= 0; --i)
    if (!(read(a, i) == read(b, i))) return false;
  return true;
}

// The smallest and largest items (the bounds of ranges and sets).
void intBounds(const QorIntCollectionI* c, long& lo, long& hi) {
  if (c->isType(QorIntAbstractSetI::GetTypeInfo())) {
    lo = static_cast<const QorIntAbstractSetI*>(c)->getLB();
    hi = static_cast<const QorIntAbstractSetI*>(c)->getUB();
    return;
  }
  lo = hi = c->getSize() ? c->getIntValue(0) : 0;
  for (long i = 1; i < c->getSize(); ++i) {
    long v = c->getIntValue(i);
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
}

}  // namespace

QorIntRange QorCollectionHelper::asIntRange(QorDiscreteDataCollection c) {
  if (!implOf(c)->isIntRange()) wrongKind();
  return QorIntRange(static_cast<QorIntRangeI*>(c.getImpl()));
}

QorNumRange QorCollectionHelper::asNumRange(QorDiscreteDataCollection c) {
  if (!implOf(c)->isNumRange()) wrongKind();
  return QorNumRange(static_cast<QorNumRangeI*>(static_cast<QorDataCollectionI*>(c.getImpl())));
}

QorAnySet QorCollectionHelper::asAnySet(QorDiscreteDataCollection c) {
  if (!implOf(c)->isAnySet()) wrongKind();
  return QorAnySet(static_cast<QorAnySetI*>(c.getImpl()));
}

QorIntSet QorCollectionHelper::asIntSet(QorDiscreteDataCollection c) {
  if (!implOf(c)->isIntSet()) wrongKind();
  return QorIntSet(static_cast<QorIntSetI*>(c.getImpl()));
}

QorNumSet QorCollectionHelper::asNumSet(QorDiscreteDataCollection c) {
  if (!implOf(c)->isNumSet()) wrongKind();
  return QorNumSet(static_cast<QorNumSetI*>(c.getImpl()));
}

bool operator==(QorIntCollection a, QorIntCollection b) {
  if (a.getImpl() == b.getImpl()) return true;
  if (a.getSize() != b.getSize()) return false;
  if (a.getImpl()->isIntRange()) {
    long lo, hi, otherLo, otherHi;
    intBounds(a.getImpl(), lo, hi);
    intBounds(b.getImpl(), otherLo, otherHi);
    return lo == otherLo && hi == otherHi;
  }
  return sameItems(a, b, [](const QorIntCollection& c, long i) { return c.getImpl()->getIntValue(i); });
}

bool operator==(QorNumCollection a, QorNumCollection b) {
  if (a.getImpl() == b.getImpl()) return true;
  if (a.getSize() != b.getSize()) return false;
  return sameItems(a, b, [](const QorNumCollection& c, long i) { return c.getImpl()->getNumValue(i); });
}

void QorDataCollectionI::sortAsc(QorIntArray array, long first, long last, QorIntArray* companion) {
  sortRange(array, first, last, companion, lessThan<long>);
}
void QorDataCollectionI::sortDesc(QorIntArray array, long first, long last, QorIntArray* companion) {
  sortRange(array, first, last, companion, greaterThan<long>);
}
void QorDataCollectionI::sortAsc(QorNumArray array, long first, long last, QorIntArray* companion) {
  sortRange(array, first, last, companion, lessThan<double>);
}
void QorDataCollectionI::sortDesc(QorNumArray array, long first, long last, QorIntArray* companion) {
  sortRange(array, first, last, companion, greaterThan<double>);
}
void QorDataCollectionI::sortAsc(QorIntArray array) { sortAsc(array, 0, array.getSize() - 1, nullptr); }
void QorDataCollectionI::sortDesc(QorIntArray array) { sortDesc(array, 0, array.getSize() - 1, nullptr); }
void QorDataCollectionI::sortAsc(QorNumArray array) { sortAsc(array, 0, array.getSize() - 1, nullptr); }
void QorDataCollectionI::sortDesc(QorNumArray array) { sortDesc(array, 0, array.getSize() - 1, nullptr); }
