// Tuple objects and tuple buffers, their handles, tuple equality and hashing.
#include "language/tuples/tuple_object.h"

#include <cmath>
#include <ostream>

#include "modelling/collections/set.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"

// ---------------------------------------------------------------- QorTupleI

QorTupleI::QorTupleI(QorEnvI* env, QorTupleCollectionI* collection, long index)
    : QorRttiEnvObjectI(env), _collection(collection), _index(index) {
  if (collection) collection->registerTuple(this);
}

QorTupleI::QorTupleI(QorEnvI* env, QorTupleCollectionI* collection, long index, long)
    : QorRttiEnvObjectI(env), _collection(collection), _index(index) {}

QorTupleI::~QorTupleI() {
  if (_collection && !_env->isEnding()) _collection->unregisterTuple(this);
}

void QorTupleI::setIndex(long index) {
  if (index < -1) throw QorWrongUsage("ASSERT FAILED: QorTupleI::setIndex: out of bound operation\n");
  _index = index;
}

void QorTupleI::setCollection(QorTupleCollectionI* collection, long reregister) {
  if (collection == _collection) return;
  if (reregister) {
    if (_collection) _collection->unregisterTuple(this);
    _collection = collection;
    if (collection) collection->registerTuple(this);
    return;
  }
  _collection = collection;
}

long QorTupleI::getColumnIndex(const char* name) const { return _collection ? _collection->getColumnIndex(name) : -1; }
long QorTupleI::getColumnIndex(const QorSymbolI* name) const {
  return _collection ? _collection->getColumnIndex(name) : -1;
}

QorDataCollectionI* QorTupleI::readColumn(long c) const {
  if (c == -1) throw QorWrongUsage("can not get negative column of tupleSet");
  if (!_collection) throw QorWrongUsage("Tuple not found");
  if (c < -1 || c >= _collection->getColumnNumber()) throw QorWrongUsage("Column does not exist");
  QorDataCollectionI* col = _collection->getColumn(c);
  if (!col->isTupleCollection()) {
    long row = _collection->getAbsoluteIndexFromTupleIndex(_index);
    if (row < 0 || row >= static_cast<QorDiscreteDataCollectionI*>(col)->getSize())
      throw QorWrongUsage("Out of the bounds Index");
  }
  return col;
}

void QorTupleI::refuseColumn(const char* text) const { throw QorWrongUsage(text); }

static long rowOf(const QorTupleI* t) { return t->getCollection()->getAbsoluteIndexFromTupleIndex(t->getIndex()); }

long QorTupleI::getIntValue(long c) const {
  return static_cast<QorDiscreteDataCollectionI*>(readColumn(c))->getIntValue(rowOf(this));
}
double QorTupleI::getNumValue(long c) const {
  return static_cast<QorDiscreteDataCollectionI*>(readColumn(c))->getNumValue(rowOf(this));
}
void* QorTupleI::getAnyValue(long c) const {
  return static_cast<QorDiscreteDataCollectionI*>(readColumn(c))->getAnyValue(rowOf(this));
}
QorSymbolI* QorTupleI::getSymbolValue(long c) const { return static_cast<QorSymbolI*>(getAnyValue(c)); }
const char* QorTupleI::getStringValue(long c) const {
  QorSymbolI* s = getSymbolValue(c);
  return s ? s->getName() : nullptr;
}
void* QorTupleI::getCollectionValue(long c) const { return getAnyValue(c); }

QorTupleI* QorTupleI::makeTupleValue(long c) const {
  QorDataCollectionI* col = readColumn(c);
  if (!col->isTupleCollection()) refuseColumn("Column is not an imbricated tupleSet");
  return new (_env) QorTupleI(_env, static_cast<QorTupleCollectionI*>(col), _index);
}

QorTupleI* QorTupleI::makeTupleValue(const char* name) const {
  long c = getColumnIndex(name);
  if (c < 0) throw QorWrongUsage("Column does not exist");
  return makeTupleValue(c);
}

QorTupleCell QorTupleI::getCell(const QorIntArray& path) const {
  if (_index == -1 || !path.getImpl() || path.getSize() == 0) throw QorWrongUsage("Tuple not found");
  long p = _collection->getInternalId(path);
  QorTupleCheckAnyPosition(p, _collection->getFlatColumnNumber());
  QorTupleCellArray cells = _collection->getOrMakeSharedTupleCells(rowOf(this));
  return cells[p];
}

QorTupleCellArrayI* QorTupleI::makeTupleCells() const { return _collection->makeTupleCells(rowOf(this)); }

QorTupleBufferI* QorTupleI::makeTupleBuffer() const { return new (_env) QorTupleBufferI(_env, _collection, _index); }

QorTupleI* QorTupleI::makeClone(QorEnvI* env) const { return new (env) QorTupleI(env, _collection, _index); }

void QorTupleI::display(std::ostream& os) const {
  if (!_collection || _index < 0) return;
  _collection->getOrMakeSharedTupleCells(rowOf(this)).display(os);
}

bool QorTupleI::equal(const QorTupleI* other) const {
  if (other == this) return true;
  if (!other) return false;
  QorTupleCollectionI* ca = _collection;
  QorTupleCollectionI* cb = other->_collection;
  if (ca == cb && _index == other->_index) return true;
  if (!ca || !cb) return false;
  long ra = ca->getAbsoluteIndexFromTupleIndex(_index);
  long rb = cb->getAbsoluteIndexFromTupleIndex(other->_index);
  if (!ca->hasReference() && !cb->hasReference() && QorTupleSchemaI::equals(ca->getSchema(), cb->getSchema())) {
    QorIntArray keys = ca->getSchema()->getOrMakeTotalKeyIndexes();
    QorTupleCellArray ka(ca->makeKeyCells(ra, nullptr));
    QorTupleCellArray kb(cb->makeKeyCells(rb, nullptr));
    bool same = true;
    long k = keys.getSize();
    for (long i = 0; i < k && same; ++i) {
      long pa = ka.getSize() == k ? i : keys[i];
      long pb = kb.getSize() == k ? i : keys[i];
      same = compareCells(ka[pa], kb[pb]);
    }
    ka.end();
    kb.end();
    return same;
  }
  QorTupleCellArray a(ca->makeTupleCells(ra));
  QorTupleCellArray b(cb->makeTupleCells(rb));
  bool same = a.getSize() == b.getSize();
  for (long i = 0; same && i < a.getSize(); ++i) same = compareCells(a[i], b[i]);
  a.end();
  b.end();
  return same;
}

// ---------------------------------------------------------------- QorTuple

QorTupleI* QorTuple::checkValue() const {
  if (!_impl) throw QorWrongUsage("Using empty tuple handle");
  return _impl;
}

long QorTuple::getIndex() const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorTuple handle");
  return _impl->getIndex();
}

void QorTuple::setIndex(long i) const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorTuple handle");
  _impl->setIndex(i);
}

QorTupleCollection QorTuple::getCollection() const { return QorTupleCollection(checkValue()->getCollection()); }

QorEnvI* QorTuple::getEnv() const {
  if (!_impl) throw QorEmptyHandleException("using empty handle");
  return _impl->getEnv();
}

QorTupleBuffer QorTuple::makeTupleBuffer() const {
  if (!_impl) throw QorEmptyHandleException("QorTuple::makeTupleBuffer: empty handle");
  return QorTupleBuffer(_impl->makeTupleBuffer());
}

void QorTuple::display(std::ostream& os) const {
  if (!_impl) throw QorWrongUsage("QorTuple::display : using empty handle");
  _impl->display(os);
}

int QorTuple::typeOf(long c) const {
  QorTupleI* t = checkValue();
  if (c == -1) throw QorWrongUsage("can not get negative column of tupleSet");
  const QorTupleSchemaI* s = t->getSchema();
  if (c < 0 || c >= s->getSize()) throw QorWrongUsage("Column does not exist");
  return s->getColumn(c)->getType();
}

long QorTuple::getIntValue(long c) const {
  if (typeOf(c) != QorColInt) throw QorWrongUsage("Column is not int");
  return _impl->getIntValue(c);
}
double QorTuple::getNumValue(long c) const {
  if (typeOf(c) != QorColNum) throw QorWrongUsage("Column is not float");
  return _impl->getNumValue(c);
}
QorSymbolI* QorTuple::getSymbolValue(long c) const {
  typeOf(c);
  if (!_impl->getSchema()->isAny(c)) throw QorWrongUsage("Column is not any");
  return _impl->getSymbolValue(c);
}
const char* QorTuple::getStringValue(long c) const {
  typeOf(c);
  if (!_impl->getSchema()->isAny(c)) throw QorWrongUsage("Column is not any");
  return _impl->getStringValue(c);
}
QorTuple QorTuple::makeTupleValue(long c) const {
  typeOf(c);
  if (!_impl->getSchema()->getColumn(c)->isTuple()) throw QorWrongUsage("Column is not an imbricated tupleSet");
  return QorTuple(_impl->makeTupleValue(c));
}

static void* collectionAt(const QorTupleI* t, long c) {
  void* v = t->getCollectionValue(c);
  if (!v) throw QorWrongUsage("Column does not exist");
  return v;
}

QorIntCollectionI* QorTuple::getIntCollectionValue(long c) const {
  if (typeOf(c) != QorColIntCollection) throw QorWrongUsage("Column is not intCollection");
  return static_cast<QorIntCollectionI*>(static_cast<QorDataCollectionI*>(collectionAt(_impl, c)));
}
QorNumCollectionI* QorTuple::getNumCollectionValue(long c) const {
  if (typeOf(c) != QorColNumCollection) throw QorWrongUsage("Column is not numCollection");
  return static_cast<QorNumCollectionI*>(static_cast<QorDataCollectionI*>(collectionAt(_impl, c)));
}
QorAnyCollectionI* QorTuple::getAnyCollectionValue(long c) const {
  if (typeOf(c) != QorColAnyCollection) throw QorWrongUsage("Column is not anyCollection");
  return static_cast<QorAnyCollectionI*>(static_cast<QorDataCollectionI*>(collectionAt(_impl, c)));
}
QorIntSetI* QorTuple::getIntSetValue(long c) const {
  typeOf(c);
  auto* v = static_cast<QorDataCollectionI*>(collectionAt(_impl, c));
  if (!v->isType(QorIntSetI::GetTypeInfo())) throw QorWrongUsage("QorTuple::getIntSetValue QorIntCollection is not IntSet");
  return static_cast<QorIntSetI*>(v);
}
QorNumSetI* QorTuple::getNumSetValue(long c) const {
  typeOf(c);
  auto* v = static_cast<QorDataCollectionI*>(collectionAt(_impl, c));
  if (!v->isType(QorNumSetI::GetTypeInfo())) throw QorWrongUsage("QorTuple::getNumSetValue QorIntCollection is not NumSet");
  return static_cast<QorNumSetI*>(v);
}
QorAnySetI* QorTuple::getSymbolSetValue(long c) const {
  typeOf(c);
  auto* v = static_cast<QorDataCollectionI*>(collectionAt(_impl, c));
  if (!v->isType(QorAnySetI::GetTypeInfo()))
    throw QorWrongUsage("QorTuple::getSymbolSetValue QorIntCollection is not SymbolSet");
  auto* set = static_cast<QorAnySetI*>(v);
  set->setItemKind(QorDataCollection::SymbolSet);
  return set;
}

static long nameColumn(const QorTupleI* t, const char* name) {
  if (!t) throw QorEmptyHandleException("Using empty QorTuple handle");
  return t->getColumnIndex(name);
}
long QorTuple::getIntValue(const char* name) const { return _impl ? getIntValue(nameColumn(_impl, name)) : nameColumn(_impl, name); }
double QorTuple::getNumValue(const char* name) const { return getNumValue(nameColumn(_impl, name)); }
QorSymbolI* QorTuple::getSymbolValue(const char* name) const { return getSymbolValue(nameColumn(_impl, name)); }
const char* QorTuple::getStringValue(const char* name) const { return getStringValue(nameColumn(_impl, name)); }

long QorTuple::getIntValue(const QorIntArray& path) const {
  QorTupleI* t = checkValue();
  if (t->getSchema()->getColumnType(path) != QorColInt) throw QorWrongUsage("Column is not Int");
  QorTupleCell c = t->getCell(path);
  return QorTuplePath::GetIntValue(c);
}

double QorTuple::getNumValue(const QorIntArray& path) const {
  QorTupleI* t = checkValue();
  if (t->getSchema()->getColumnType(path) != QorColNum) throw QorWrongUsage("Column is not float");
  QorTupleCell c = t->getCell(path);
  return QorTuplePath::GetNumValue(c);
}

void QorTuple::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

std::ostream& operator<<(std::ostream& os, const QorTuple& t) {
  t.display(os);
  return os;
}

// ---------------------------------------------------------------- tuple buffers

QorTupleBufferI::QorTupleBufferI(QorEnvI* env, QorTupleCollectionI* collection, long index)
    : QorTupleI(env, collection, index), _local(new (env) QorTuplePathBufferI(env)) {
  if (index >= 0 && collection) {
    collection->fillLine(QorTuplePathBuffer(_local), collection->getAbsoluteIndexFromTupleIndex(index));
    _local->setSorted(1);
  }
}

QorTupleBufferI::QorTupleBufferI(QorEnvI* env, QorTupleCollectionI* collection, QorTupleCellArray cells)
    : QorTupleI(env, collection, -1), _local(new (env) QorTuplePathBufferI(env)) {
  const QorTupleSchemaI* s = collection->getSchema();
  for (long p = 0, n = cells.getSize(); p < n; ++p) {
    QorIntArray shared = s->getSharedPath(p);
    auto* copy = new (env) QorArrayI(env, shared.getImpl());
    _local->addCell(QorIntArray(copy), cells[p]);
  }
  _local->setSorted(1);
}

QorTupleBufferI::~QorTupleBufferI() { delete _local; }

void QorTupleBufferI::clear() { _local->clear(); }

long QorTupleBufferI::columnOf(const char* name) const {
  long c = getColumnIndex(name);
  if (c < 0) throw QorWrongUsage("can not get negative column of tupleSet");
  return c;
}

const QorTuplePath* QorTupleBufferI::pathAt(long c) const {
  if (c == -1) throw QorWrongUsage("can not get negative column of tupleSet");
  const QorTuplePath* p = _local->contains(c);
  if (!p) throw QorWrongUsage("Column does not exist");
  return p;
}

long QorTupleBufferI::getIntValue(long c) const { return QorTuplePath::GetIntValue(pathAt(c)->getCell()); }
double QorTupleBufferI::getNumValue(long c) const { return QorTuplePath::GetNumValue(pathAt(c)->getCell()); }
void* QorTupleBufferI::getAnyValue(long c) const { return QorTuplePath::AnyOf(pathAt(c)->getCell()); }
QorSymbolI* QorTupleBufferI::getSymbolValue(long c) const { return static_cast<QorSymbolI*>(getAnyValue(c)); }
const char* QorTupleBufferI::getStringValue(long c) const {
  QorSymbolI* s = getSymbolValue(c);
  return s ? s->getName() : nullptr;
}
void* QorTupleBufferI::getCollectionValue(long c) const { return getAnyValue(c); }

QorTupleI* QorTupleBufferI::makeTupleValue(long) const {
  throw QorWrongUsage("QorTupleBufferI::makeTupleValue: not implemented");
}

QorTupleCell QorTupleBufferI::getCell(const QorIntArray& path) const {
  const QorTuplePath* p = _local->contains(path);
  if (!p) throw QorWrongUsage("Column does not exist");
  return p->getCell();
}

QorTupleCellArrayI* QorTupleBufferI::makeTupleCells() const {
  if (_index == -1) return _collection->makeTupleCells(QorTuplePathBuffer(_local));
  return _collection->makeTupleCells(_index);
}

QorTupleI* QorTupleBufferI::makeClone(QorEnvI* env) const {
  auto* b = new (env) QorTupleBufferI(env, _collection, -1);
  b->_local->import(_local, -1);
  b->_local->setSorted(_local->isSorted());
  return b;
}

void QorTupleBufferI::display(std::ostream& os) const { _local->display(os); }

long QorTupleBufferI::commit() {
  if (!_collection) throw QorWrongUsage("Using empty tuple handle");
  return _collection->commit(QorTupleBuffer(this));
}

void QorTupleBufferI::import(const QorTupleI* tuple) { _local->import(QorIntArray(), tuple); }

QorTupleBufferI* QorTupleBuffer::check() const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorTupleBuffer handle");
  return static_cast<QorTupleBufferI*>(_impl);
}
QorTuplePathBufferI* QorTupleBuffer::getLocalBuffer() const { return check()->getLocalBuffer(); }
long QorTupleBuffer::commit() const { return check()->commit(); }
void QorTupleBuffer::clear() const { check()->clear(); }

// ---------------------------------------------------------------- hashing

long QorTupleHashCodeFunction(QorTuple t) {
  QorTupleI* impl = t.getImpl();
  QorTupleCellArray cells = impl->getCollection()->getOrMakeSharedTupleCells(impl->getIndex());
  uint64_t sum = 0;
  for (long i = cells.getSize() - 1; i >= 0; --i) {
    const QorTupleCell& c = (*cells.getImpl())[i];
    if (c.type == 8)
      sum += static_cast<uint64_t>(static_cast<long>(std::trunc(QorTuplePath::NumOf(c))));
    else
      sum += c.value;
  }
  return QorAbs64(static_cast<long>(sum));
}

bool QorTupleCompFunction(QorTuple a, QorTuple b) {
  QorTupleCollectionI* c = a.getImpl()->getCollection();
  QorTupleCellArray x(c->makeTupleCells(a.getImpl()->getIndex()));
  QorTupleCellArray y(c->makeTupleCells(b.getImpl()->getIndex()));
  bool same = x == y;
  x.end();
  y.end();
  return same;
}
