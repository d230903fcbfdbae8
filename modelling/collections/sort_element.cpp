#include "modelling/collections/sort_element.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <utility>

#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

namespace {
constexpr double notComparable = std::numeric_limits<double>::quiet_NaN();
}

double QorSymbolElementComparator::compare(const QorElementComparator* other) const {
  if (!other || typeid(*other) != typeid(*this)) return notComparable;
  return compare(static_cast<const QorSymbolElementComparator*>(other)->symbol);
}

double QorSymbolElementComparator::compare(const QorSymbolI* other) const {
  const char* a = symbol ? symbol->getName() : nullptr;
  const char* b = other ? other->getName() : nullptr;
  if (!a || !b) return notComparable;
  return static_cast<double>(std::strcoll(a, b));
}

template <class T>
double QorNumberElementComparator<T>::compare(const QorElementComparator* other) const {
  if (!other || typeid(*other) != typeid(*this)) return notComparable;
  return compare(static_cast<const QorNumberElementComparator<T>*>(other)->value);
}

template <>
double QorNumberElementComparator<double>::compare(double other) const {
  return value - other;
}

// The sign of the comparison; the difference itself where it fits.
template <>
double QorNumberElementComparator<long>::compare(long other) const {
  long d = 0;
  if (!__builtin_sub_overflow(value, other, &d)) return static_cast<double>(d);
  return value < other ? -1.0 : 1.0;
}

template class QorNumberElementComparator<long>;
template class QorNumberElementComparator<double>;

void QorSortElement::endKeys() {
  if (!keys) return;
  for (long k = 0, n = keys->getSize(); k < n; ++k) delete keys->at<QorElementComparator*>(k);
  delete keys;
  keys = nullptr;
}

namespace {

// The lexicographic outcome of an element against the pivot's keys; false
// when there is none (no first key, or keys that do not compare).
bool outcome(const QorSortElement& e, const QorArrayI* pivot, double& result) {
  if (!e.keys || !pivot) return false;
  const long n = e.keys->getSize(), m = pivot->getSize();
  bool any = false;
  for (long k = 0; k < n && k < m; ++k) {
    auto* mine = e.keys->at<QorElementComparator*>(k);
    auto* theirs = pivot->at<QorElementComparator*>(k);
    if (!mine || !theirs) break;
    result = mine->compare(theirs);
    any = true;
    if (result != 0) break;
  }
  return any && !std::isnan(result);
}

bool less(const QorSortElement& e, const QorArrayI* pivot) {
  double r = 0;
  return outcome(e, pivot, r) && r < 0;
}

bool greater(const QorSortElement& e, const QorArrayI* pivot) {
  double r = 0;
  return outcome(e, pivot, r) && r > 0;
}

}  // namespace

// Quicksort with a Hoare partition on the middle element; the right part by
// recursion, the left part by the loop.
void QorSortElement::sort(QorArray<QorSortElement>& elements, long first, long last) {
  while (first < last) {
    const QorArrayI* pivot = elements[(first + last) / 2].keys;
    long i = first, j = last;
    while (i <= j) {
      while (i < last && less(elements[i], pivot)) ++i;
      while (j > first && greater(elements[j], pivot)) --j;
      if (i <= j) {
        std::swap(elements[i], elements[j]);
        ++i;
        --j;
      }
    }
    if (i < last) sort(elements, i, last);
    last = j;
  }
}

QorArray<QorSortElement>::QorArray(QorEnvI* env, long n)
    : _impl(new (env) QorArrayI(env, 0, static_cast<long>(sizeof(QorSortElement)))) {
  if (n > 0) _impl->setSize(n);
}

void QorArray<QorSortElement>::end() {
  if (!_impl) return;
  for (long i = 0, n = _impl->getSize(); i < n; ++i) (*this)[i].endKeys();
  delete _impl;
  _impl = nullptr;
}

QorArrayI* QorNewSortKeys(QorEnvI* env, long n) {
  auto* keys = new (env) QorArrayI(env, 0, static_cast<long>(sizeof(void*)));
  for (long k = 0; k < n; ++k) keys->add<QorElementComparator*>(nullptr);
  return keys;
}
