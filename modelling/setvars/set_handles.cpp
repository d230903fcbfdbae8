#include "modelling/setvars/set_handles.h"

#include <cmath>
#include <ostream>
#include <vector>

#include "modelling/env/env.h"
#include "modelling/env/numeric.h"

namespace {

const char* moveText(const char* const texts[4], bool forward, bool circular) {
  return texts[(forward ? 0 : 1) + (circular ? 2 : 0)];
}

template <class Impl>
Impl* copyOf(Impl* impl) {
  return impl ? static_cast<Impl*>(impl->copy()) : nullptr;
}

template <class Impl>
Impl* cloneOf(Impl* impl, QorEnvI* env) {
  return impl ? static_cast<Impl*>(impl->makeClone(env)) : nullptr;
}

}  // namespace

// ---- integers ----

const char* QorIntSet::emptyMoveText(bool forward, bool circular) {
  static const char* const texts[4] = {"QorIntSet::getNext : array is empty", "QorIntSet::getPrevious : array is empty",
                                       "QorIntSet::getNextC : array is empty",
                                       "QorIntSet::getPreviousC : array is empty"};
  return moveText(texts, forward, circular);
}

QorIntSet::QorIntSet(QorEnvI* env, long withIndex) : QorIntCollection(new (env) QorIntSetI(env, withIndex != 0)) {}

QorIntSet::QorIntSet(QorEnvI* env, QorIntArray values, long withIndex)
    : QorIntCollection(new (env) QorIntSetI(env, withIndex != 0)) {
  for (long i = 0, n = values.getSize(); i < n; ++i) getImpl()->add(values[i]);
}

QorIntSet::QorIntSet(QorEnvI* env, QorNumArray values, long withIndex)
    : QorIntCollection(new (env) QorIntSetI(env, withIndex != 0)) {
  if (!values.getImpl()) throw QorEmptyHandleException();
  const long n = values.getSize();
  for (long i = 0; i < n; ++i)
    if (!(std::floor(values[i]) == values[i])) throw QorBadConversion();
  for (long i = 0; i < n; ++i) getImpl()->add(QorTrunc(values[i]));
}

QorIntSet::QorIntSet(QorEnvI* env, QorAnyArray values, long withIndex)
    : QorIntCollection(new (env) QorIntSetI(env, withIndex != 0)) {
  if (!values.getImpl()) throw QorEmptyHandleException();
  for (long i = 0, n = values.getSize(); i < n; ++i) getImpl()->add(reinterpret_cast<QorInt>(values[i]));
}

QorInt QorIntSet::getFirst() const { return Ops::checkedMove(getImpl())->getFirst(); }
QorInt QorIntSet::getLast() const { return Ops::checkedMove(getImpl())->getLast(); }

void QorIntSet::add(QorIntSet other) const {
  QorIntSetI* self = impl();
  if (other.getImpl()) self->add(other.getImpl());
}

QorIntArray QorIntSet::toArray() const {
  QorIntSetI* self = impl();
  QorIntArray result(QorEnv(self->getEnv()), 0);
  for (long i = 0, n = self->getSize(); i < n; ++i) result.add(self->getValue(i));
  return result;
}

QorNumSet QorIntSet::toNumSet() const { return QorNumSet(impl()->toNumSet()); }
QorAnySet QorIntSet::toAnySet() const { return QorAnySet(impl()->toAnySet()); }
QorIntSet QorIntSet::copy() const { return QorIntSet(copyOf(getImpl())); }

QorIntSet::Iterator::Iterator(const QorIntSetI* set) : QorIntDefaultDataIterator(set, -QorMaxInt, QorMaxInt) {
  reset(-QorMaxInt, QorMaxInt);
}
QorIntSet::Iterator::Iterator(const QorIntSet& set) : Iterator(set.getImpl()) {}
QorIntSet::Iterator::Iterator(QorGenAlloc* alloc, const QorIntSetI* set)
    : QorIntDefaultDataIterator(alloc, set, -QorMaxInt, QorMaxInt) {
  reset(-QorMaxInt, QorMaxInt);
}

// ---- floats ----

const char* QorNumSet::emptyMoveText(bool forward, bool circular) {
  static const char* const texts[4] = {"QorNumSet::getNext : array is empty", "QorNumSet::getPrevious : array is empty",
                                       "QorNumSet::getNextC : array is empty",
                                       "QorNumSet::getPreviousC : array is empty"};
  return moveText(texts, forward, circular);
}

QorNumSet::QorNumSet(QorEnvI* env, long withIndex) : QorNumCollection(new (env) QorNumSetI(env, withIndex != 0)) {}

QorNumSet::QorNumSet(QorEnvI* env, QorNumArray values, long withIndex)
    : QorNumCollection(new (env) QorNumSetI(env, withIndex != 0)) {
  for (long i = 0, n = values.getSize(); i < n; ++i) getImpl()->add(values[i]);
}

QorNum QorNumSet::getFirst() const { return Ops::checkedMove(getImpl())->getFirst(); }
QorNum QorNumSet::getLast() const { return Ops::checkedMove(getImpl())->getLast(); }

void QorNumSet::add(QorNumSet other) const {
  QorNumSetI* self = impl();
  if (other.getImpl()) self->add(other.getImpl());
}

QorNumArray QorNumSet::toArray() const {
  QorNumSetI* self = impl();
  QorNumArray result(QorEnv(self->getEnv()), 0);
  for (long i = 0, n = self->getSize(); i < n; ++i) result.add(self->getValue(i));
  return result;
}

QorIntSet QorNumSet::toIntSet() const { return QorIntSet(impl()->toIntSet()); }
QorNumSet QorNumSet::copy() const { return QorNumSet(copyOf(getImpl())); }

QorNumSet::Iterator::Iterator(const QorNumSetI* set) : QorNumDefaultDataIterator(set) { reset(); }
QorNumSet::Iterator::Iterator(const QorNumSet& set) : Iterator(set.getImpl()) {}
QorNumSet::Iterator::Iterator(QorGenAlloc* alloc, const QorNumSetI* set) : QorNumDefaultDataIterator(alloc, set) {
  reset();
}

// ---- objects ----

const char* QorAnySet::emptyMoveText(bool forward, bool circular) {
  static const char* const texts[4] = {"QorAnySet::getNext : array is empty", "QorAnySet::getPrevious : array is empty",
                                       "QorAnySet::getNextC : array is empty",
                                       "QorAnySet::getPreviousC : array is empty"};
  return moveText(texts, forward, circular);
}

QorAnySet::QorAnySet(QorEnvI* env, long withIndex) : QorAnyCollection(new (env) QorAnySetI(env, withIndex != 0)) {}

QorAnySet::QorAnySet(QorEnvI* env, QorAnyArray values, long withIndex)
    : QorAnyCollection(new (env) QorAnySetI(env, withIndex != 0)) {
  for (long i = 0, n = values.getSize(); i < n; ++i) getImpl()->add(values[i]);
}

// The array is checked before any set is made.
QorAnySet::QorAnySet(QorEnvI* env, QorIntArray values, long withIndex)
    : QorAnyCollection(values.getImpl() ? new (env) QorAnySetI(env, withIndex != 0)
                                        : throw QorEmptyHandleException()) {
  for (long i = 0, n = values.getSize(); i < n; ++i) getImpl()->add(reinterpret_cast<QorAny>(values[i]));
}

QorAny QorAnySet::getFirst() const { return Ops::checkedMove(getImpl())->getFirst(); }
QorAny QorAnySet::getLast() const { return Ops::checkedMove(getImpl())->getLast(); }

void QorAnySet::add(QorAnySet other) const {
  QorAnySetI* self = impl();
  if (other.getImpl()) self->add(other.getImpl());
}

void QorAnySet::setIntersection(QorAnySet other) const {
  QorAnySetI* self = impl();
  std::vector<QorAny> gone;
  for (long i = 0, n = self->getSize(); i < n; ++i)
    if (!other.getImpl()->contains(self->getValue(i))) gone.push_back(self->getValue(i));
  for (QorAny item : gone) self->remove(item);
}

QorIntSet QorAnySet::toIntSet() const { return QorIntSet(impl()->toIntSet()); }
QorAnySet QorAnySet::copy() const { return QorAnySet(copyOf(getImpl())); }

QorAnySet::Iterator::Iterator(const QorAnySetI* set) : QorAnyDefaultDataIterator(set) { reset(); }
QorAnySet::Iterator::Iterator(const QorAnySet& set) : Iterator(set.getImpl()) {}
QorAnySet::Iterator::Iterator(QorGenAlloc* alloc, const QorAnySetI* set) : QorAnyDefaultDataIterator(alloc, set) {
  reset();
}
QorAny QorAnySet::Iterator::operator*() const { return current; }

std::ostream& operator<<(std::ostream& out, const QorAnySet& set) {
  if (set.getImpl()) set.getImpl()->display(out);
  return out;
}

void QorReplaceByClone(QorIntSet* set, QorEnvI* env) { *set = QorIntSet(cloneOf(set->getImpl(), env)); }
void QorReplaceByClone(QorNumSet* set, QorEnvI* env) { *set = QorNumSet(cloneOf(set->getImpl(), env)); }
void QorReplaceByClone(QorAnySet* set, QorEnvI* env) { *set = QorAnySet(cloneOf(set->getImpl(), env)); }
