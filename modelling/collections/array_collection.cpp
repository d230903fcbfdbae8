#include "modelling/collections/array_collection.h"

#include <ostream>

#include "modelling/collections/handles.h"
#include "modelling/collections/iterator.h"
#include "modelling/env/env.h"
#include "modelling/env/kal_base.h"
#include "modelling/env/numeric.h"
#include "modelling/objects/typed_value.h"
#include "modelling/objects/extractable_array.h"

namespace {

template <class Array, class T>
bool holds(const Array& a, T value) {
  for (long i = 0, n = a.getSize(); i < n; ++i)
    if (a[i] == value) return true;
  return false;
}

// The first position of the value, found by a scan after contains answered.
template <class View, class T>
QorInt firstPosition(const View* view, T value) {
  if (!view->contains(value)) return -1;
  auto a = view->getArray();
  for (long i = 0, n = a.getSize(); i < n; ++i)
    if (a[i] == value) return i;
  return -1;
}

template <class View>
auto checkedValue(const View* view, QorInt position) {
  if (position < 0 || position >= view->getSize()) throw QorIndexOutOfBoundsException(view, position);
  return view->getArray()[position];
}

// A copy of the array with its own allocator, or a new array of env.
template <class Array>
Array copyOf(const Array& a, QorEnvI* env) {
  QorArrayI* impl = a.getImpl();
  if (!env) return Array(new (impl->getAllocator()) QorArrayI(impl->getAllocator(), impl));
  Array fresh(QorEnv(env), 0);
  for (long i = 0, n = a.getSize(); i < n; ++i) fresh.add(a[i]);
  return fresh;
}


// "[1, 2, 3]", an end of line after every tenth item.
template <class Array>
void displayItems(std::ostream& out, const Array& a) {
  out << "[";
  for (long i = 0, n = a.getSize(); i < n; ++i) {
    out << a[i];
    if (i + 1 < n) {
      out << ",";
      if ((i + 1) % 10 == 0) out << std::endl;
      else out << " ";
    }
  }
  out << "]";
}

}  // namespace

// ---- integers ----

QorDataCollectionI* QorIntArrayAsCollectionI::copy() const { return makeClone(nullptr); }
// A null environment: a copy here over a copy of the array made with its own allocator.
QorDataCollectionI* QorIntArrayAsCollectionI::makeClone(QorEnvI* env) const {
  auto* view = new (env ? env : getEnv()) QorIntArrayAsCollectionI(env ? env : getEnv(), copyOf(_array, env));
  copyNameTo(view);
  return view;
}
void QorIntArrayAsCollectionI::display(std::ostream& out) const { displayItems(out, _array); }
QorObjectBase QorIntArrayAsCollectionI::getMapItem(QorInt position) const { return QorObjectBase(getValue(position)); }
QorDataIterator* QorIntArrayAsCollectionI::iterator(QorGenAlloc* alloc) const {
  return new (alloc) QorIntDefaultDataIterator(alloc, this, -QorMaxInt, QorMaxInt);
}
QorInt QorIntArrayAsCollectionI::getIndex(QorInt value) const { return firstPosition(this, value); }
bool QorIntArrayAsCollectionI::contains(QorInt value) const { return holds(_array, value); }
QorInt QorIntArrayAsCollectionI::getValue(QorInt position) const { return checkedValue(this, position); }

// ---- floats ----

QorDataCollectionI* QorNumArrayAsCollectionI::copy() const { return makeClone(nullptr); }
// A null environment: a copy here over a copy of the array made with its own allocator.
QorDataCollectionI* QorNumArrayAsCollectionI::makeClone(QorEnvI* env) const {
  auto* view = new (env ? env : getEnv()) QorNumArrayAsCollectionI(env ? env : getEnv(), copyOf(_array, env));
  copyNameTo(view);
  return view;
}
void QorNumArrayAsCollectionI::display(std::ostream& out) const { displayItems(out, _array); }
QorObjectBase QorNumArrayAsCollectionI::getMapItem(QorInt position) const { return QorObjectBase(getValue(position)); }
QorDataIterator* QorNumArrayAsCollectionI::iterator(QorGenAlloc* alloc) const {
  return new (alloc) QorNumDefaultDataIterator(alloc, this);
}
QorInt QorNumArrayAsCollectionI::getIndex(QorNum value) const { return firstPosition(this, value); }
bool QorNumArrayAsCollectionI::contains(QorNum value) const { return holds(_array, value); }
QorNum QorNumArrayAsCollectionI::getValue(QorInt position) const { return checkedValue(this, position); }

// ---- items ----

QorDataCollectionI* QorAnyArrayAsCollectionI::copy() const { return makeClone(nullptr); }
// A null environment: a copy here over a copy of the array made with its own allocator.
QorDataCollectionI* QorAnyArrayAsCollectionI::makeClone(QorEnvI* env) const {
  auto* view = new (env ? env : getEnv()) QorAnyArrayAsCollectionI(env ? env : getEnv(), copyOf(_array, env));
  copyNameTo(view);
  return view;
}
QorObjectBase QorAnyArrayAsCollectionI::getMapItem(QorInt position) const {
  QorAny item = getValue(position);
  if (item && static_cast<QorKalBaseObjectI*>(item)->isSymbol()) return QorObjectBase(QorObjectBase::Symbol, item);
  return QorObjectBase(QorAnyCollection(static_cast<QorAnyCollectionI*>(item)));
}
QorDataIterator* QorAnyArrayAsCollectionI::iterator(QorGenAlloc* alloc) const {
  return new (alloc) QorAnyDefaultDataIterator(alloc, this);
}
QorInt QorAnyArrayAsCollectionI::getIndex(QorAny value) const { return firstPosition(this, value); }
bool QorAnyArrayAsCollectionI::contains(QorAny value) const { return holds(_array, value); }
QorAny QorAnyArrayAsCollectionI::getValue(QorInt position) const { return checkedValue(this, position); }
