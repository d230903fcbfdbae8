#include "language/tuples/column.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstring>
#include <ostream>
#include <sstream>

#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/typed_value.h"

bool QorNumIsInteger(double x);

long QorAnyDataTableHashFunction(void* key, long n) { return QorAddressHashFunction(key, n); }
long QorAnyDataTableCompFunction(void* stored, void* probe) { return stored == probe; }

template <class V>
void QorColumnUnknownReference<V>::print(std::ostream& os) const {
  os << "Unknown reference, column: ";
  if (column && column->getName()) os << '"' << column->getName() << '"';
  os << " value: \"" << value << '"';
  if (reference && reference->getName()) os << " not in \"" << reference->getName() << '"';
}

template <class V>
const char* QorColumnUnknownReference<V>::getMessage() const {
  std::ostringstream os;
  print(os);
  return QorGetString(os);
}

template class QorColumnUnknownReference<QorInt>;
template class QorColumnUnknownReference<QorNum>;
template class QorColumnUnknownReference<QorAny>;

// The index and scan work shared by the three column classes.
namespace {

template <class H>
void clearIndex(H* idx) {
  if (!idx) return;
  for (typename H::Iterator it(*idx); it.ok(); ++it) delete it.getValue();
  idx->clear();
}

template <class V, class Arr, class H>
void buildIndex(H* idx, QorEnvI* env, const Arr& values) {
  long n = values.getSize();
  clearIndex(idx);
  for (long i = 0; i < n; ++i) {
    V v = values[i];
    if (auto* e = idx->lookup(v)) {
      e->value->template add<long>(i);
    } else {
      QorIntArray list(QorEnv(env), 0);
      list.add(i);
      idx->addWithoutCheck(v, list.getImpl());
    }
  }
}

template <class V, class Arr>
QorIntArray scan(QorEnvI* env, const Arr& values, V value) {
  QorIntArray rows;
  for (long i = 0; i < values.getSize(); ++i) {
    if (!(values[i] == value)) continue;
    if (!rows.getImpl()) rows = QorIntArray(QorEnv(env), 0);
    rows.add(i);
  }
  return rows;
}

template <class V, class Arr>
QorIntArray scanBound(QorEnvI* env, const Arr& values, V bound, bool ge, long& isNew) {
  QorIntArray rows;
  for (long i = 0; i < values.getSize(); ++i) {
    V v = values[i];
    if (!(ge ? v >= bound : v <= bound)) continue;
    if (!rows.getImpl()) rows = QorIntArray(QorEnv(env), 0);
    rows.add(i);
  }
  isNew = rows.getImpl() ? 1 : 0;
  return rows;
}

template <class V, class Arr>
long firstRow(const Arr& values, V value) {
  for (long i = 0; i < values.getSize(); ++i)
    if (values[i] == value) return i;
  return -1;
}

template <class V, class H>
void addEntry(H* idx, QorEnvI* env, V value, long row) {
  QorIntArray list(QorEnv(env), 0);
  list.add(row);
  idx->addWithoutCheck(value, list.getImpl());
}

template <class H>
void copyIndex(const H* from, H* to, QorEnvI* env) {
  for (typename H::Iterator it(*from); it.ok(); ++it) {
    QorArrayI* copy = new (env) QorArrayI(env, it.getValue());
    to->addWithoutCheck(it.getKey(), copy);
  }
}

template <class Arr>
void writeValues(std::ostream& os, const Arr& values) {
  if (!values.getImpl()) return;
  os << "[";
  long n = values.getSize();
  for (long i = 0; i < n; ++i) {
    os << values[i];
    if (i + 1 < n) {
      os << ",";
      if ((i + 1) % 10 == 0) {
        os << "\n";
        os.flush();
      } else {
        os << " ";
      }
    }
  }
  os << "]";
}

// Entry under the old default moves to the new one, joining its list.
template <class V, class H>
void moveEntry(H* idx, V from, V to) {
  auto* e = idx->lookup(from);
  if (!e) return;
  QorArrayI* list = e->value;
  idx->remove(from);
  if (auto* t = idx->lookup(to)) {
    t->value->addArray(list);
    delete list;
  } else {
    idx->addWithoutCheck(to, list);
  }
}

}  // namespace

// One implementation for the three classes; the differences are passed in.
#define KAL_COLUMN_COMMON(Col, V, Arr, Hash)                                                      \
  Col::~Col() {                                                                                   \
    values.end();                                                                                 \
    clearIndex(selectIndex);                                                                      \
    delete selectIndex;                                                                           \
  }                                                                                               \
  QorInt Col::getIndex(V value) const { return firstRow(values, value); }                        \
  V Col::getValue(QorInt row) const {                                                             \
    if (row < 0 || row >= getSize()) throw QorIndexOutOfBoundsException(this, row);              \
    return values[row];                                                                           \
  }                                                                                               \
  QorIntArray Col::makeIndexArray(V value) const { return scan(_env, values, value); }           \
  void Col::clearSelectIndexes() const { clearIndex(selectIndex); }                               \
  void Col::display(std::ostream& os) const { writeValues(os, values); }                          \
  void Col::setReference(QorDiscreteDataCollectionI* collection) {                                \
    if (_reference) {                                                                             \
      if (_reference != collection) throw QorWrongUsage("reference is already set");             \
      return;                                                                                     \
    }                                                                                             \
    _reference = collection;                                                                      \
    if (collection) collection->setLockable(true);                                                \
  }                                                                                               \
  void Col::empty() {                                                                             \
    checkMutable();                                                                               \
    Arr fresh(QorEnv(_env), 0);                                                                   \
    values.end();                                                                                 \
    values = fresh;                                                                               \
    clearIndex(selectIndex);                                                                      \
  }                                                                                               \
  void Col::clear() {                                                                             \
    if (isLocked()) throw QorWrongUsage("Can not clear this column as it is referenced by a tier."); \
    values.clear();                                                                               \
    clearIndex(selectIndex);                                                                      \
  }                                                                                               \
  void Col::fillWithDefaultValue(V value) {                                                       \
    defaultValue = value;                                                                         \
    for (long i = 0, n = getSize(); i < n; ++i) values[i] = value;                                \
    if (selectIndex && selectIndex->getCount() > 0) createSelectIndexes();                        \
  }

// ---------------------------------------------------------------- shared by hand

namespace {
template <class Col, class V>
void checkRef(const Col* c, QorDiscreteDataCollectionI* ref, V value) {
  if (ref && ref->getIndex(value) == -1) throw typename Col::UnknownReference(c, ref, value);
}

template <class Col, class V, class H>
QorIntArray findRows(const Col* c, H* idx, V value, long& isNew) {
  isNew = 0;
  if (idx) {
    if (idx->getCount() == 0) {
      if (c->getSize() == 0) return QorIntArray();
      c->createSelectIndexes();
    }
    auto* e = idx->lookup(value);
    return e ? QorIntArray(e->value) : QorIntArray();
  }
  QorIntArray rows = c->makeIndexArray(value);
  isNew = rows.getImpl() ? 1 : 0;
  return rows;
}

template <class Col, class V, class H>
void updateRows(const Col* c, H* idx, QorEnvI* env, QorInt row, V value, long adding) {
  if (!idx) return;
  if (idx->getCount() == 0) {
    c->createSelectIndexes();
    return;
  }
  bool found = false;
  for (typename H::Iterator it(*idx); it.ok(); ++it) {
    QorIntArray list(it.getValue());
    for (long k = list.getSize() - 1; k >= 0; --k) {
      if (list[k] == row) {
        list.remove(k);
        break;
      }
    }
    if (adding) {
      if (it.getKey() == value) {
        list.add(row);
        found = true;
      }
    } else {
      for (long k = 0; k < list.getSize(); ++k)
        if (list[k] > row) --list[k];
    }
  }
  if (adding && !found) addEntry(idx, env, value, row);
}

template <class Col, class V, class H>
void changeDefault(Col* c, H* idx, V oldValue, V value, QorArrayI* valuesImpl) {
  long isNew = 0;
  QorIntArray rows = c->find(oldValue, isNew);
  if (rows.getImpl()) {
    for (long k = 0; k < rows.getSize(); ++k) valuesImpl->template at<V>(rows[k]) = value;
    if (!isNew && idx) moveEntry(idx, oldValue, value);
  }
  if (isNew) rows.end();
}
}  // namespace

// ---------------------------------------------------------------- integer column

QorIntDataColumnI::QorIntDataColumnI(QorEnvI* env, QorInt n) : QorIntAbstractDataColumnI(env) {
  values = QorIntArray(QorEnv(env), 0);
  for (QorInt i = 0; i < n; ++i) values.add(0);
}

QorIntDataColumnI::QorIntDataColumnI(QorEnvI* env, const QorIntArray& source, QorInt dv)
    : QorIntAbstractDataColumnI(env), defaultValue(dv) {
  values = QorIntArray(QorEnv(env), 0);
  for (long i = 0; i < source.getSize(); ++i) values.add(source[i]);
}

KAL_COLUMN_COMMON(QorIntDataColumnI, QorInt, QorIntArray, QorIntDataTableHash)

void QorIntDataColumnI::enableSelectIndex() {
  if (!selectIndex) selectIndex = new (_env) QorIntDataTableHash(_env->getGeneralAllocator());
}
void QorIntDataColumnI::createSelectIndexes() const {
  clearIndex(selectIndex);
  if (!selectIndex) selectIndex = new (_env) QorIntDataTableHash(_env->getGeneralAllocator());
  buildIndex<QorInt>(selectIndex, _env, values);
}
QorIntArray QorIntDataColumnI::find(QorInt value, long& isNew) const {
  return findRows(this, selectIndex, value, isNew);
}
QorIntArray QorIntDataColumnI::findGe(QorInt b, long& isNew) const { return scanBound(_env, values, b, true, isNew); }
QorIntArray QorIntDataColumnI::findLe(QorInt b, long& isNew) const { return scanBound(_env, values, b, false, isNew); }
void QorIntDataColumnI::updateHashForSelect(QorInt row, QorInt value, long adding) const {
  updateRows(this, selectIndex, _env, row, value, adding);
}
void QorIntDataColumnI::add(QorInt value) {
  checkRef(this, _reference, value);
  values.add(value);
  updateHashForSelect(getSize() - 1, value, 1);
}
void QorIntDataColumnI::add(const QorIntDataColumnI* column) {
  if (!column) return;
  QorIntArray from = column->getArray();
  for (long i = 0, n = column->getSize(); i < n; ++i) add(from[i]);
}
void QorIntDataColumnI::setValue(QorInt row, QorInt value) {
  checkMutable();
  checkRef(this, _reference, value);
  if (values[row] == value) return;
  values[row] = value;
  updateHashForSelect(row, value, 1);
}
void QorIntDataColumnI::remove(QorInt row) {
  checkMutable();
  values.remove(row);
  updateHashForSelect(row, 0, 0);
}
void QorIntDataColumnI::discard(QorInt value) {
  checkMutable();
  for (long i = getSize() - 1; i >= 0; --i)
    if (values[i] == value) remove(i);
}
void QorIntDataColumnI::setDefaultValue(QorInt value) {
  checkMutable();
  if (value == defaultValue) return;
  changeDefault(this, selectIndex, defaultValue, value, values.getImpl());
  defaultValue = value;
}
QorInt QorIntDataColumnI::getLB() const {
  QorInt lb = 9007199254740991L;
  if (selectIndex) {
    if (selectIndex->getCount() == 0 && getSize() > 0) createSelectIndexes();
    for (QorIntDataTableHash::Iterator it(*selectIndex); it.ok(); ++it) lb = std::min(lb, it.getKey());
  } else {
    for (long i = 0, n = getSize(); i < n; ++i) lb = std::min(lb, getValue(i));
  }
  return lb;
}
QorInt QorIntDataColumnI::getUB() const {
  QorInt ub = -9007199254740991L;
  if (selectIndex) {
    if (selectIndex->getCount() == 0 && getSize() > 0) createSelectIndexes();
    for (QorIntDataTableHash::Iterator it(*selectIndex); it.ok(); ++it) ub = std::max(ub, it.getKey());
  } else {
    for (long i = 0, n = getSize(); i < n; ++i) ub = std::max(ub, getValue(i));
  }
  return ub;
}
QorObjectBase QorIntDataColumnI::getMapItem(QorInt row) const { return QorObjectBase(getValue(row)); }
void QorIntDataColumnI::checkReferences() const {
  if (!_reference) return;
  for (long i = 0; i < getSize(); ++i) checkRef(this, _reference, values[i]);
}
QorDataCollectionI* QorIntDataColumnI::copy() const {
  QorIntDataColumnI* c = new (_env) QorIntDataColumnI(_env, values, defaultValue);
  if (selectIndex) {
    c->selectIndex = new (_env) QorIntDataTableHash(_env->getGeneralAllocator());
    copyIndex(selectIndex, c->selectIndex, _env);
  }
  copyNameTo(c);
  return c;
}
QorDataCollectionI* QorIntDataColumnI::makeClone(QorEnvI* env) const {
  if (defaultValue != 0) throw QorWrongUsage("cloning with defaultValue !!!");
  QorIntDataColumnI* c = new (env) QorIntDataColumnI(env, values, defaultValue);
  if (selectIndex) {
    c->selectIndex = new (env) QorIntDataTableHash(env->getGeneralAllocator());
    copyIndex(selectIndex, c->selectIndex, env);
  }
  copyNameTo(c);
  return c;
}

// ---------------------------------------------------------------- float column

QorNumDataColumnI::QorNumDataColumnI(QorEnvI* env, QorInt n) : QorNumAbstractDataColumnI(env) {
  values = QorNumArray(QorEnv(env), 0);
  for (QorInt i = 0; i < n; ++i) values.add(0.0);
}
QorNumDataColumnI::QorNumDataColumnI(QorEnvI* env, const QorNumArray& source, QorNum dv)
    : QorNumAbstractDataColumnI(env), defaultValue(dv) {
  values = QorNumArray(QorEnv(env), 0);
  for (long i = 0; i < source.getSize(); ++i) values.add(source[i]);
}

KAL_COLUMN_COMMON(QorNumDataColumnI, QorNum, QorNumArray, QorNumDataTableHash)

void QorNumDataColumnI::enableSelectIndex() {
  if (!selectIndex) selectIndex = new (_env) QorNumDataTableHash(_env->getGeneralAllocator());
}
void QorNumDataColumnI::createSelectIndexes() const {
  clearIndex(selectIndex);
  if (!selectIndex) selectIndex = new (_env) QorNumDataTableHash(_env->getGeneralAllocator());
  buildIndex<QorNum>(selectIndex, _env, values);
}
QorIntArray QorNumDataColumnI::find(QorNum value, long& isNew) const {
  return findRows(this, selectIndex, value, isNew);
}
QorIntArray QorNumDataColumnI::findGe(QorNum b, long& isNew) const { return scanBound(_env, values, b, true, isNew); }
QorIntArray QorNumDataColumnI::findLe(QorNum b, long& isNew) const { return scanBound(_env, values, b, false, isNew); }
void QorNumDataColumnI::updateHashForSelect(QorInt row, QorNum value, long adding) const {
  updateRows(this, selectIndex, _env, row, value, adding);
}
void QorNumDataColumnI::add(QorNum value) {
  checkRef(this, _reference, value);
  values.add(value);
  updateHashForSelect(getSize() - 1, value, 1);
}
void QorNumDataColumnI::add(const QorNumDataColumnI* column) {
  if (!column) return;
  QorNumArray from = column->getArray();
  for (long i = 0, n = column->getSize(); i < n; ++i) add(from[i]);
}
void QorNumDataColumnI::setValue(QorInt row, QorNum value) {
  if (isLocked()) throw QorWrongUsage("The Collection is referenced by another and is immutable");
  checkRef(this, _reference, value);
  if (values[row] == value) return;
  values[row] = value;
  updateHashForSelect(row, value, 1);
}
void QorNumDataColumnI::remove(QorInt row) {
  checkMutable();
  values.remove(row);
  updateHashForSelect(row, 0.0, 0);
}
void QorNumDataColumnI::discard(QorNum value) {
  checkMutable();
  for (long i = getSize() - 1; i >= 0; --i)
    if (values[i] == value) remove(i);
}
void QorNumDataColumnI::setDefaultValue(QorNum value) {
  checkMutable();
  if (value == defaultValue) return;
  changeDefault(this, selectIndex, defaultValue, value, values.getImpl());
  defaultValue = value;
}
QorInt QorNumDataColumnI::getIntValue(QorInt row) const {
  QorNum v = getValue(row);
  if (!QorNumIsInteger(v)) throw QorWrongUsage("QorNumDataColumnI::getIntValue: num is not integer");
  return static_cast<QorInt>(v);
}
QorObjectBase QorNumDataColumnI::getMapItem(QorInt row) const { return QorObjectBase(getValue(row)); }
void QorNumDataColumnI::checkReferences() const {
  if (!_reference) return;
  for (long i = 0; i < getSize(); ++i) checkRef(this, _reference, values[i]);
}
QorDataCollectionI* QorNumDataColumnI::copy() const { return makeClone(_env); }
QorDataCollectionI* QorNumDataColumnI::makeClone(QorEnvI* env) const {
  QorNumDataColumnI* c = new (env) QorNumDataColumnI(env, values, 0.0);
  if (selectIndex) {
    c->selectIndex = new (env) QorNumDataTableHash(env->getGeneralAllocator());
    copyIndex(selectIndex, c->selectIndex, env);
  }
  copyNameTo(c);
  return c;
}

// ---------------------------------------------------------------- item column

QorAnyDataColumnI::QorAnyDataColumnI(QorEnvI* env, QorInt n) : QorAnyAbstractDataColumnI(env) {
  values = QorAnyArray(QorEnv(env), 0);
  if (n > 0) defaultValue = env->makeSymbol("");
  for (QorInt i = 0; i < n; ++i) values.add(defaultValue);
}
QorAnyDataColumnI::QorAnyDataColumnI(QorEnvI* env, const QorAnyArray& source, QorAny dv)
    : QorAnyAbstractDataColumnI(env), defaultValue(dv) {
  values = QorAnyArray(QorEnv(env), 0);
  for (long i = 0; i < source.getSize(); ++i) values.add(source[i]);
}

KAL_COLUMN_COMMON(QorAnyDataColumnI, QorAny, QorAnyArray, QorAnyDataTableHash)

void QorAnyDataColumnI::enableSelectIndexes() const {
  if (!selectIndex) selectIndex = new (_env) QorAnyDataTableHash(_env->getGeneralAllocator());
}
void QorAnyDataColumnI::createSelectIndexes() const {
  clearIndex(selectIndex);
  if (!selectIndex) enableSelectIndexes();
  buildIndex<QorAny>(selectIndex, _env, values);
}
QorIntArray QorAnyDataColumnI::find(QorAny value, long& isNew) const {
  return findRows(this, selectIndex, value, isNew);
}
void QorAnyDataColumnI::updateHashForSelect(QorInt row, QorAny value, long adding) const {
  updateRows(this, selectIndex, _env, row, value, adding);
}
void QorAnyDataColumnI::add(QorAny value) {
  checkRef(this, _reference, value);
  values.add(value);
  updateHashForSelect(getSize() - 1, value, 1);
}
void QorAnyDataColumnI::add(const QorAnyDataColumnI* column) {
  if (!column) return;
  QorAnyArray from = column->getArray();
  for (long i = 0, n = column->getSize(); i < n; ++i) add(from[i]);
}
void QorAnyDataColumnI::setValue(QorInt row, QorAny value) {
  if (isLocked()) throw QorWrongUsage("The Collection is referenced by another and is immutable");
  checkRef(this, _reference, value);
  if (values[row] == value) return;
  values[row] = value;
  updateHashForSelect(row, value, 1);
}
void QorAnyDataColumnI::remove(QorInt row) {
  checkMutable();
  values.remove(row);
  updateHashForSelect(row, nullptr, 0);
}
void QorAnyDataColumnI::discard(QorAny value) {
  checkMutable();
  long isNew = 0;
  QorIntArray rows = find(value, isNew);
  long n = rows.getSize();
  std::vector<long> sorted;
  for (long k = 0; k < n; ++k) sorted.push_back(rows[k]);
  if (isNew) rows.end();
  // Highest row first, so the rows still to go keep their numbers.
  std::sort(sorted.begin(), sorted.end());
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) remove(*it);
}
void QorAnyDataColumnI::setDefaultValue(QorAny value) {
  checkMutable();
  if (value == defaultValue) return;
  changeDefault(this, selectIndex, defaultValue, value, values.getImpl());
  defaultValue = value;
}
QorObjectBase QorAnyDataColumnI::getMapItem(QorInt row) const {
  return QorObjectBase(QorSymbol(static_cast<QorSymbolI*>(getValue(row))));
}
void QorAnyDataColumnI::checkReferences() const {
  if (!_reference) return;
  for (long i = 0; i < getSize(); ++i) {
    QorAny item = values[i];
    auto* object = static_cast<QorKalBaseObjectI*>(item);
    if (object && object->isSymbol()) {
      auto* s = static_cast<QorSymbolI*>(object);
      QorAny here = s->getEnv() == _env ? item : static_cast<QorAny>(_env->makeSymbol(s->getName()));
      if (_reference->getIndex(here) == -1) throw UnknownReference(this, _reference, item);
    }
    checkRef(this, _reference, item);
  }
}
QorDataCollectionI* QorAnyDataColumnI::copy() const { return makeClone(_env); }
QorDataCollectionI* QorAnyDataColumnI::makeClone(QorEnvI* env) const {
  QorAnyDataColumnI* c = new (env) QorAnyDataColumnI(env, values, nullptr);
  if (selectIndex) {
    c->selectIndex = new (env) QorAnyDataTableHash(env->getGeneralAllocator());
    copyIndex(selectIndex, c->selectIndex, env);
  }
  copyNameTo(c);
  return c;
}
