#include "engine/core/minmax/dry_extremum.h"

#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"

namespace {
const long DryMaxId = QacZTRNewClassId();
const long DryMinId = QacZTRNewClassId();
constexpr long QacIntMaxValue = 9007199254740991L;

template <bool IsMax>
class QacZTRArrayDryPropagateDomainI : public QacIDemonI {
public:
  using Owner = QacZTRArrayDryExtremum<IsMax>;
  QacZTRArrayDryPropagateDomainI(Owner* owner, typename Owner::Item* item) : _owner(owner), _item(item) {}
  void propagate() override { _owner->propagateDomain(_item); }
  void display(std::ostream& out) const override {
    out << (IsMax ? "QacZTRArrayDryMaxPropagateDomain" : "QacZTRArrayDryMinPropagateDomain");
  }

  Owner* _owner;
  typename Owner::Item* _item;
};
using QacZTRArrayDryMaxPropagateDomainI = QacZTRArrayDryPropagateDomainI<true>;
using QacZTRArrayDryMinPropagateDomainI = QacZTRArrayDryPropagateDomainI<false>;
}  // namespace

template <class T, class D>
void QacMonotonousSet<T, D>::create(QacZTRManagerI* manager, long n) {
  _manager = manager;
  _capacity = _size = n;
  // The pointers and the items in one block.
  void* block = manager->getHeap()->allocate(sizeof(Item*) * (n > 0 ? n : 1) + sizeof(Item) * (n > 0 ? n : 1));
  _items = static_cast<Item**>(block);
  _block = reinterpret_cast<Item*>(_items + (n > 0 ? n : 1));
  for (long i = 0; i < n; ++i) {
    _block[i] = Item{T(), D(), i};
    _items[i] = _block + i;
  }
}

template <class T, class D>
void QacMonotonousSet<T, D>::remove(Item* item) {
  const long p = item->_position, last = _size - 1;
  if (p < last) {
    Item* other = _items[last];
    _items[p] = other;
    other->_position = p;
    _items[last] = item;
    item->_position = last;
  }
  _manager->saveValue(&_size);
  --_size;
}

template <>
long QacZTRArrayDryExtremum<true>::GetClassId() { return DryMaxId; }
template <>
long QacZTRArrayDryExtremum<false>::GetClassId() { return DryMinId; }

template <bool IsMax>
QacZTRArrayDryExtremum<IsMax>::QacZTRArrayDryExtremum(QacZTRManagerI* m, long n) : QacRealIntExpI(m) {
  _active.create(m, n);
}

template <bool IsMax>
long QacZTRArrayDryExtremum<IsMax>::getMin() const { return _result->getMin(); }
template <bool IsMax>
long QacZTRArrayDryExtremum<IsMax>::getMax() const { return _result->getMax(); }

template <bool IsMax>
void QacZTRArrayDryExtremum<IsMax>::setTerm(long i, QacZTRIntExpI* term) {
  _active.item(i)->_term = term;
  _active.item(i)->_demon = nullptr;
}

template <bool IsMax>
void QacZTRArrayDryExtremum<IsMax>::initialize() {
  long lo = -QacIntMaxValue, hi = -QacIntMaxValue;
  for (long i = 0; i < _active.getCapacity(); ++i) {
    const QacZTRIntExpI* t = _active.item(i)->_term;
    if (S::lo(t) > lo) lo = S::lo(t);
    if (S::hi(t) > hi) hi = S::hi(t);
  }
  QacZTRIntVar result;
  if (IsMax)
    result._ctor(_manager, lo, hi);
  else
    result._ctor(_manager, -hi, -lo);
  _result = result.getVarImpl();
}

template <bool IsMax>
void QacZTRArrayDryExtremum<IsMax>::setExtremumItem(Item* item) {
  if (item == _extremumItem) return;
  _manager->saveValue(&_extremumItem);
  _extremumItem = item;
}

template <bool IsMax>
long QacZTRArrayDryExtremum<IsMax>::findExtremum() {
  long best = -QacIntMaxValue;
  Item* bestItem = nullptr;
  const long target = S::hi(_result);
  for (long p = 0; p < _active.getSize(); ++p) {
    Item* item = _active.at(p);
    const long m = S::hi(item->_term);
    if (m > best) {
      bestItem = item;
      best = m;
      if (m == target) break;
    }
  }
  setExtremumItem(bestItem);
  return best;
}

template <bool IsMax>
void QacZTRArrayDryExtremum<IsMax>::removeItem(Item* item) {
  if (item->_demon) _manager->inhibit(item->_demon);
  _active.remove(item);
}

template <bool IsMax>
void QacZTRArrayDryExtremum<IsMax>::walkActiveTerms(long v, bool stopAtTwo) {
  bool extremumLeft = false;
  long stayed = 0;
  for (long p = 0; p < _active.getSize() && !(stopAtTwo && stayed == 2);) {
    Item* item = _active.at(p);
    if (S::hi(item->_term) < v) {
      extremumLeft = extremumLeft || item == _extremumItem;
      removeItem(item);
    } else {
      ++stayed;
      ++p;
    }
  }
  if (_active.getSize() == 0) _result->fail();
  if (extremumLeft) S::setHi(_result, findExtremum());
}

template <bool IsMax>
void QacZTRArrayDryExtremum<IsMax>::checkActiveTerms(long v) { walkActiveTerms(v, true); }

template <bool IsMax>
void QacZTRArrayDryExtremum<IsMax>::updateActiveTerms(long v) { walkActiveTerms(v, false); }

template <bool IsMax>
void QacZTRArrayDryExtremum<IsMax>::post() {
  for (long p = 0; p < _active.getSize(); ++p) {
    Item* item = _active.at(p);
    item->_demon = new (_manager) QacZTRArrayDryPropagateDomainI<IsMax>(this, item);
    item->_term->markDependency(item->_demon);
    S::setLo(_result, S::lo(item->_term));
  }
  _manager->saveValue(&_posted);
  _posted = 1;
  updateActiveTerms(S::lo(_result));
  S::setHi(_result, findExtremum());
  if (_active.getSize() == 1) S::setLo(_active.at(0)->_term, S::lo(_result));
}

template <bool IsMax>
void QacZTRArrayDryExtremum<IsMax>::propagateDomain(Item* item) {
  QacZTRIntExpI* term = item->_term;
  const long m = S::lo(term);
  if (m > S::lo(_result)) {
    S::setLo(_result, m);
    checkActiveTerms(m);
  } else if (S::hi(term) < S::lo(_result)) {
    removeItem(item);
    checkActiveTerms(S::lo(_result));
  }
  if (item == _extremumItem) S::setHi(_result, findExtremum());
  S::setHi(term, S::hi(_result));
  if (_active.getSize() == 1) S::setLo(_active.at(0)->_term, S::lo(_result));
}

template <bool IsMax>
void QacZTRArrayDryExtremum<IsMax>::setRange(long a, long b) {
  // The bounds on the maximum's side.
  const long A = IsMax ? a : -b, B = IsMax ? b : -a;
  if (S::lo(_result) < A) {
    S::setLo(_result, A);
    checkActiveTerms(A);
    if (_active.getSize() == 1) S::setLo(_active.at(0)->_term, A);
  }
  if (S::hi(_result) > B) {
    S::setHi(_result, B);
    for (long p = 0; p < _active.getSize(); ++p) S::setHi(_active.at(p)->_term, B);
  }
}

template <bool IsMax>
void QacZTRArrayDryExtremum<IsMax>::markDependency(QacIDemonI* demon) {
  _result->whenRange(demon);
  if (!_posted) post();
}

template class QacZTRArrayDryExtremum<true>;
template class QacZTRArrayDryExtremum<false>;

namespace {
template <bool IsMax>
QacZTRIntExpI* buildDry(QacZTRManagerI* m, long n, QacZTRIntExpI* const* terms) {
  auto* e = new (m) QacZTRArrayDryExtremum<IsMax>(m, n);
  for (long i = 0; i < n; ++i) e->setTerm(i, terms[i]);
  e->initialize();
  return e;
}
}  // namespace

QacZTRIntExpI* QacBuildArrayDryMax(QacZTRManagerI* m, long n, QacZTRIntExpI* const* terms) {
  return buildDry<true>(m, n, terms);
}
QacZTRIntExpI* QacBuildArrayDryMin(QacZTRManagerI* m, long n, QacZTRIntExpI* const* terms) {
  return buildDry<false>(m, n, terms);
}
