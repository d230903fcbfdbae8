#include "language/tuples/tuple_map.h"

#include <ostream>

#include "language/arrays/end_collection.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"

// ---- indexer tests ------------------------------------------------------------------------------

bool IsIndexerIntCompatible(const QorDiscreteDataCollectionI* i) {
  return i->isIntRange() || i->isIntSet() || i->isNumSet();
}
bool IsIndexerNumCompatible(const QorDiscreteDataCollectionI* i) {
  return i->isNumSet() || i->isIntRange() || i->isIntSet();
}
bool IsIndexerSymbolCompatible(const QorDiscreteDataCollectionI* i) { return i->isSymbolSet(); }
bool IsIndexerTupleCompatible(const QorDiscreteDataCollectionI* i) { return i->isTupleSet(); }
bool IsIndexerAnyCompatible(const QorDiscreteDataCollectionI* i) { return i->isAnySet(); }

// ---- abstract tuple map ---------------------------------------------------------------------------

QorAbstractTupleMapI::QorAbstractTupleMapI(QorEnvI* env, QorDiscreteDataCollectionI* indexer,
                                           const QorTupleSchemaI* schema, long size)
    : QorAbstractMapI(env, indexer), _items(new (env) QorTupleCollectionI(env, schema, size)) {}

namespace {
QorTupleCollectionI* copyOfItems(QorEnvI* env, QorTupleCollectionI* items) {
  if (!items) throw QorWrongUsage("Empty Handle in QorAbstractTupleMapI::QorAbstractTupleMapI");
  return new (env) QorTupleCollectionI(env, items);
}
}  // namespace

QorAbstractTupleMapI::QorAbstractTupleMapI(QorEnvI* env, QorDiscreteDataCollectionI* indexer,
                                           QorTupleCollectionI* items)
    : QorAbstractMapI(env, indexer), _items(copyOfItems(env, items)) {}

QorAbstractTupleMapI::~QorAbstractTupleMapI() { endItems(); }

QorRttiEnvObjectI* QorAbstractTupleMapI::makeKalClone(QorEnvI* env) const { return makeClone(env); }

// Without an end-collection callback the map owns its items alone.
void QorAbstractTupleMapI::shareItems() {
  if (!_items) return;
  if (QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(getEnv())) cb->shareCollection(_items);
}

void QorAbstractTupleMapI::endItems() {
  if (!_items) return;
  QorTupleCollectionI* items = _items;
  _items = nullptr;
  if (getEnv()->isEnding()) return;
  if (QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(getEnv()))
    cb->endCollection(items);
  else
    delete items;
}

void QorAbstractTupleMapI::setTupleCollection(QorTupleCollectionI* items) {
  endItems();
  _items = items;
  shareItems();
}

long QorAbstractTupleMapI::getAbsoluteIndex(QorKalObject value, long dim) const {
  QorDiscreteDataCollectionI* indexer = getIndexer(dim);
  if (!indexer) throw QorWrongUsage("Using QorTupleMap without indexer");
  uint32_t kind = value.getType();
  long p;
  auto require = [&](bool ok) {
    if (!ok) throw QorWrongUsage("QorTupleMap::get/set Index type mismatch");
  };
  // An expression has no position until it is evaluated.
  if ((kind & QorObjectBase::Object) && !(kind & QorObjectBase::Tuple))
    throw QorMapUnboundIndexException(this, static_cast<const QorExtractableI*>(value.getPointer()));
  if (kind & QorObjectBase::Int) {
    require(IsIndexerIntCompatible(indexer));
    p = indexer->getIndex(static_cast<QorInt>(value.getInt()));
  } else if (kind & QorObjectBase::Num) {
    require(IsIndexerNumCompatible(indexer));
    double v = kind == QorObjectBase::Num ? value.getNum() : static_cast<double>(value.getInt());
    p = indexer->getIndex(static_cast<QorNum>(v));
  } else if (kind & QorObjectBase::Symbol) {
    require(IsIndexerSymbolCompatible(indexer));
    auto* symbol = static_cast<QorSymbolI*>(value.getPointer());
    if (symbol && symbol->getEnv() != getEnv()) symbol = getEnv()->makeSymbol(symbol->getName());
    p = indexer->getIndex(static_cast<QorAny>(symbol));
  } else if (kind & QorObjectBase::String) {
    require(IsIndexerSymbolCompatible(indexer));
    p = indexer->getIndex(static_cast<QorAny>(getEnv()->makeSymbol(static_cast<const char*>(value.getPointer()))));
  } else if (kind & QorObjectBase::Tuple) {
    require(IsIndexerTupleCompatible(indexer));
    if (kind != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
    p = static_cast<QorTupleSetI*>(indexer)->getIndex(static_cast<const QorTupleI*>(value.getPointer()));
  } else if (kind & QorObjectBase::TuplePattern) {
    require(IsIndexerTupleCompatible(indexer));
    // TEMPORARY: tuple patterns have no class yet.
    throw QorWrongUsage("QorTupleMap: tuple pattern index values are not supported");
  } else {
    p = indexer->getIndex(static_cast<QorAny>(value.getPointer()));
  }
  if (p == -1) throw QorMapOutOfBoundException(this, value);
  return p;
}

QorTuple QorAbstractTupleMapI::makeTuple() const {
  QorEnvI* env = _items->getEnv();
  return QorTuple(new (env) QorTupleI(env, _items, -1));
}

QorTupleBuffer QorAbstractTupleMapI::makeTupleBuffer() const {
  QorEnvI* env = _items->getEnv();
  return QorTupleBuffer(new (env) QorTupleBufferI(env, _items, -1));
}

bool QorAbstractTupleMapI::checkSchema(QorTupleI* t) const {
  return QorTupleSchemaI::equals(t->getCollection()->getSchema(), _items->getSchema());
}

bool QorAbstractTupleMapI::checkKeySchema(QorTupleI* t) const {
  return QorTupleSchemaI::equals(t->getCollection()->getSchema(), _items->getSchema()->getOrMakeSharedKeySchema());
}

void QorAbstractTupleMapI::setDefaultValue(QorTupleCellArray cells) { _items->setDefaultValue(cells); }

void QorAbstractTupleMapI::setDefaultValue(QorTupleBufferI* buffer) {
  _items->setDefaultValue(_items->getOrMakeSharedTupleCells(QorTuplePathBuffer(buffer->getLocalBuffer())));
}

// Compared with the defaults of the tuple's own collection: numbers by value
// (a NaN is never a default), other cells by their word.
bool QorAbstractTupleMapI::isDefaultValue(QorTuple t) {
  QorTupleI* impl = t.getImpl();
  if (!impl) throw QorWrongUsage("Empty handle");
  if (impl->isTupleBuffer()) throw QorWrongUsage("QorTuple::isDefaultValue is reserved for Tuple not TupleBuffer");
  QorTupleCollectionI* c = impl->getCollection();
  QorTupleCellArray cells(c->makeTupleCells(c->getAbsoluteIndexFromTupleIndex(impl->getIndex())));
  QorTupleCellArray defaults(c->makeDefaultValue());
  bool same = true;
  for (long i = 0; i < cells.getSize() && same; ++i) {
    const auto& a = cells[i];
    const auto& b = defaults[i];
    if (a.type == 8 || b.type == 8)
      same = QorTuplePath::GetNumValue(a) == QorTuplePath::GetNumValue(b);
    else
      same = a.value == b.value;
  }
  cells.end();
  defaults.end();
  return same;
}

void QorAbstractTupleMapI::setAtAbsoluteIndex(long row, QorTupleBuffer buffer) {
  QorTupleCellArray cells = _items->getOrMakeSharedTupleCells(QorTuplePathBuffer(buffer.getImpl()->getLocalBuffer()));
  _items->setLine(row, cells);
}

void QorAbstractTupleMapI::setAtAbsoluteIndex(long row, QorTuple tuple) {
  QorTupleI* t = tuple.getImpl();
  if (!t) throw QorWrongUsage("Empty handle");
  if (t->isTupleBuffer()) return setAtAbsoluteIndex(row, QorTupleBuffer(static_cast<QorTupleBufferI*>(t)));
  QorTupleCollectionI* source = t->getCollection();
  if (source->getFlatColumnNumber() < _items->getFlatColumnNumber())
    throw QorWrongUsage(QorTupleAnyIndexTooBigText);
  QorTupleCellArray cells = source->getOrMakeSharedTupleCells(source->getAbsoluteIndexFromTupleIndex(t->getIndex()));
  if (source == _items) {
    // The shared cells are rewritten by setLine: take a copy first.
    QorTupleCellArray copy(new (getEnv()->getGeneralAllocator())
                               QorTupleCellArrayI(getEnv()->getGeneralAllocator(), cells.getImpl()));
    _items->setLine(row, copy);
    copy.end();
    return;
  }
  _items->setLine(row, cells);
}

void QorAbstractTupleMapI::setAtAbsoluteIndex(long row, QorKalObject value) {
  if (value.getType() != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
  setAtAbsoluteIndex(row, QorTuple(static_cast<QorTupleI*>(value.getPointer())));
}

void QorAbstractTupleMapI::getAtAbsoluteIndex(long row, QorTupleBuffer buffer) const {
  QorTupleBufferI* b = buffer.getImpl();
  _items->fillLine(QorTuplePathBuffer(b->getLocalBuffer()), row);
  b->setIndex(row);
}

void QorAbstractTupleMapI::getAtAbsoluteIndex(long row, QorTuple tuple) const {
  QorTupleI* t = tuple.getImpl();
  if (!t) throw QorWrongUsage("Empty handle");
  if (t->isTupleBuffer()) return getAtAbsoluteIndex(row, QorTupleBuffer(static_cast<QorTupleBufferI*>(t)));
  if (t->getCollection() != _items) t->setCollection(_items, 1);
  t->setIndex(_items->getTupleIndexFromAbsoluteIndex(row));
}

QorKalObject QorAbstractTupleMapI::getAtAbsoluteIndex(long row) const {
  QorTuple t = makeTuple();
  getAtAbsoluteIndex(row, t);
  return QorKalObject(QorObjectBase::Tuple, t.getImpl());
}

// ---- tuple map ------------------------------------------------------------------------------------

QorTupleMapI::QorTupleMapI(QorEnvI* env, QorIntMap indexMap, const QorTupleSchemaI* schema)
    : QorAbstractTupleMapI(env, indexMap.getImpl()->getIndexer(0), schema, indexMap.getImpl()->getTotalSize()),
      _indexMap(indexMap.getImpl()) {
  shareItems();
  initIndices();
}

QorTupleMapI::QorTupleMapI(QorEnvI* env, QorIntMap indexMap, QorTupleCollectionI* items)
    : QorAbstractTupleMapI(env, indexMap.getImpl()->getIndexer(0), items), _indexMap(indexMap.getImpl()) {
  shareItems();
  initIndices();
}

QorTupleMapI::QorTupleMapI(QorEnvI* env, const QorTupleMapI* source)
    : QorAbstractTupleMapI(env, source->getIndexer(0), source->_items), _indexMap(source->_indexMap->getCopy()) {
  shareItems();
}

QorTupleMapI::~QorTupleMapI() {
  delete _indexMap;
  _indexMap = nullptr;
  _positions.end();
}

QorDiscreteDataCollectionI* QorTupleMapI::getIndexer(long dim) const { return _indexMap->getIndexer(dim); }
const char* QorTupleMapI::getName() const { return _indexMap->getName(); }
void QorTupleMapI::setName(const char* name) { _indexMap->setName(name); }
long QorTupleMapI::getNbDim() const { return _indexMap->getNbDim(); }
long QorTupleMapI::getTotalSize() const { return _indexMap->getTotalSize(); }
long QorTupleMapI::getSize() const { return _indexMap->getSize(); }

long QorTupleMapI::initIndices() { return initIndices(QorIntMap(_indexMap), 0, 0); }

long QorTupleMapI::initIndices(QorIntMap map, long depth, long next) {
  QorDiscreteDataCollectionI* indexer = getIndexer(depth);
  long c = indexer ? indexer->getSize() : 0;
  if (c < 1) return next;
  if (depth + 1 == getNbDim()) {
    for (long i = 0; i < c; ++i) map.eltAtAbsoluteIndex(i) = next + i;
    return next + c;
  }
  for (long i = 0; i < c; ++i) next = initIndices(QorIntMap(map.getAtAbsoluteIndex(i).getImpl()), depth + 1, next);
  return next;
}

QorIntArray QorTupleMapI::getOrMakeSharedAbsoluteIndexArray(QorMapIndexArray values) const {
  long n = getNbDim();
  if (!_positions.getImpl()) _positions = QorIntArray(QorEnv(getEnv()), n);
  for (long i = 0; i < n; ++i) _positions[i] = QorAbstractTupleMapI::getAbsoluteIndex(values[i], i);
  return _positions;
}

long QorTupleMapI::getAbsoluteIndex(QorIntArray positions) const {
  long d = getNbDim();
  QorIntMap current(_indexMap);
  for (long i = 0; i < d; ++i) {
    if (i >= positions.getSize()) throw QorWrongUsage(QorTupleIndexTooBigText);
    long p = positions[i];
    if (i < d - 1)
      current = QorIntMap(current.getAtAbsoluteIndex(p).getImpl());
    else
      return current.eltAtAbsoluteIndex(p);
  }
  throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::eltAtAbsoluteIndex");
}

long QorTupleMapI::rowOfKey(QorKalObject key) const {
  long p = QorAbstractTupleMapI::getAbsoluteIndex(key, 0);
  return QorIntMap(_indexMap).eltAtAbsoluteIndex(p);
}

QorKalObject QorTupleMapI::getAt(QorMapIndexArray values) const {
  if (!values.isConstant()) return getSubMapExpr(values);
  QorTuple t = makeTuple();
  try {
    getAt(values, t);
  } catch (...) {
    t.end();
    throw;
  }
  return QorKalObject(QorObjectBase::Tuple, t.getImpl());
}

void QorTupleMapI::setAt(QorMapIndexArray values, QorKalObject item) {
  uint32_t kind = item.getType();
  if (!(kind & QorObjectBase::Tuple)) throw QorWrongUsage("QorTupleMapI::setAt element types mismatch");
  if (kind != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
  setAt(values, QorTuple(static_cast<QorTupleI*>(item.getPointer())));
}

void QorTupleMapI::setAtAbsoluteIndex(QorIntArray positions, QorKalObject item) {
  setAtAbsoluteIndex(getAbsoluteIndex(positions), item);
}
QorKalObject QorTupleMapI::getAtAbsoluteIndex(QorIntArray positions) const {
  return getAtAbsoluteIndex(getAbsoluteIndex(positions));
}
void QorTupleMapI::setAtAbsoluteIndex(QorIntArray positions, QorTuple tuple) {
  setAtAbsoluteIndex(getAbsoluteIndex(positions), tuple);
}
void QorTupleMapI::setAtAbsoluteIndex(QorIntArray positions, QorTupleBuffer buffer) {
  setAtAbsoluteIndex(getAbsoluteIndex(positions), buffer);
}
void QorTupleMapI::getAtAbsoluteIndex(QorIntArray positions, QorTuple tuple) const {
  getAtAbsoluteIndex(getAbsoluteIndex(positions), tuple);
}
void QorTupleMapI::getAtAbsoluteIndex(QorIntArray positions, QorTupleBuffer buffer) const {
  getAtAbsoluteIndex(getAbsoluteIndex(positions), buffer);
}
void QorTupleMapI::setAt(QorMapIndexArray values, QorTuple tuple) {
  setAtAbsoluteIndex(getOrMakeSharedAbsoluteIndexArray(values), tuple);
}
void QorTupleMapI::setAt(QorMapIndexArray values, QorTupleBuffer buffer) {
  setAtAbsoluteIndex(getOrMakeSharedAbsoluteIndexArray(values), buffer);
}
void QorTupleMapI::getAt(QorMapIndexArray values, QorTuple tuple) const {
  getAtAbsoluteIndex(getOrMakeSharedAbsoluteIndexArray(values), tuple);
}
void QorTupleMapI::getAt(QorMapIndexArray values, QorTupleBuffer buffer) const {
  getAtAbsoluteIndex(getOrMakeSharedAbsoluteIndexArray(values), buffer);
}

void QorTupleMapI::set(QorKalObject key, QorTuple tuple) { setAtAbsoluteIndex(rowOfKey(key), tuple); }
void QorTupleMapI::set(QorKalObject key, QorTupleBuffer buffer) { setAtAbsoluteIndex(rowOfKey(key), buffer); }
void QorTupleMapI::get(QorKalObject key, QorTuple tuple) const { getAtAbsoluteIndex(rowOfKey(key), tuple); }
void QorTupleMapI::get(QorKalObject key, QorTupleBuffer buffer) const { getAtAbsoluteIndex(rowOfKey(key), buffer); }

void QorTupleMapI::display(std::ostream& os) const {
  os << "QorTupleMapI\n";
  _items->display(os);
  os << "\n";
}

void QorTupleMapI::copyContent(const QorAbstractMapI* source) {
  if (!source || !source->isType(QorTupleMapI::GetTypeInfo()))
    throw QorWrongUsage("bad type for QorTupleMapI::copyContent");
  auto* other = static_cast<const QorTupleMapI*>(source);
  QorTupleCollectionI* from = other->_items;
  if (from->getSize() != _items->getSize() || !QorTupleSchemaI::equals(from->getSchema(), _items->getSchema()))
    throw QorWrongUsage("QorTupleMapI::copyContent");
  for (long i = 0; i < _items->getSize(); ++i) _items->setLine(i, from->getOrMakeSharedTupleCells(i));
}

QorTupleMapI* QorTupleMapI::getCopy() const { return new (getEnv()) QorTupleMapI(getEnv(), this); }

QorTupleMapI* QorTupleMapI::makeClone(QorEnvI* env) const { return new (env) QorTupleMapI(env, this); }

// ---- handle ----------------------------------------------------------------------------------------

QorTupleMap::QorTupleMap(const QorEnv& env, QorDiscreteDataCollectionArray indexers, const QorTupleSchema& schema)
    : _impl(nullptr) {
  QorIntMap indexMap(env, indexers);
  try {
    _impl = new (env.getImpl()) QorTupleMapI(env.getImpl(), indexMap, schema.getImpl());
  } catch (...) {
    delete indexMap.getImpl();
    throw;
  }
}

void QorTupleMap::end() {
  if (!_impl) throw QorWrongUsage("Empty Handle in QorTupleMap::end");
  delete _impl;
  _impl = nullptr;
}

void QorTupleMap::endElements() {
  if (!_impl) throw QorWrongUsage("Empty Handle in QorTupleMap::endElements");
  QorEnvI* env = _impl->getEnv();
  const QorTupleSchemaI* schema = _impl->getTupleCollection()->getSchema();
  _impl->setTupleCollection(new (env) QorTupleCollectionI(env, schema, 0));
}

long QorTupleMap::getNbDim() const {
  if (!_impl) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorTupleMap::getNbDim");
  return _impl->getNbDim();
}

QorDiscreteDataCollectionArray QorTupleMap::makeMapIndexer() const {
  if (!_impl) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorTupleMap::getEnv");
  long n = getNbDim();
  QorDiscreteDataCollectionArray result(QorEnv(_impl->getEnv()), 0);
  for (long i = 0; i < n; ++i) result.add(QorDiscreteDataCollection(_impl->getIndexer(i)));
  return result;
}

