#include "language/tuples/schema.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "language/arrays/end_collection.h"
#include "language/arrays/tuple_cells.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/memory.h"

int QorSPrintf(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

namespace {

QorEndCollectionCallbackI* callbackOf(QorEnvI* env) {
  return env && QorEndCollectionCallbackI::HasInstance(env) ? QorEndCollectionCallbackI::GetInstance(env)
                                                             : nullptr;
}

const char* typeName(int type) {
  switch (type) {
    case QorColInt: return "Int";
    case QorColNum: return "Num";
    case QorColAny: return "Any";
    case QorColSymbol: return "Symbol";
    case QorColIntCollection: return "IntCollection";
    case QorColNumCollection: return "NumCollection";
    case QorColAnyCollection: return "AnyCollection";
    default: return "???";
  }
}

[[noreturn]] void throwUnknownColumn(const char* name) {
  size_t size = std::strlen(name) + 42;
  std::string buffer(size, '\0');
  QorSPrintf(buffer.data(), size, "%s%s", "The column does not exist in the schema: ", name);
  throw QorException(buffer.c_str(), 1);  // the exception keeps its own copy
}

const int kTypeOf[3] = {QorColInt, QorColNum, QorColSymbol};

}  // namespace

// ---------------------------------------------------------------- columns

void QorColumnDefinitionI::display(std::ostream& os) const {
  if (_keyProperty) os << "(key)";
  os << typeName(_type);
  if (_name) os << ":" << _name->getName();
}

QorTupleDefinitionI::QorTupleDefinitionI(QorEnvI* env, QorSymbolI* name, QorTupleSchemaI* schema)
    : QorColumnDefinitionI(env, QorDataCollection::TupleSet, name), _schema(schema) {
  if (QorEndCollectionCallbackI* cb = callbackOf(env)) cb->shareCollection(schema);
}

QorTupleDefinitionI::~QorTupleDefinitionI() {
  if (QorEndCollectionCallbackI* cb = callbackOf(_schema->getEnv())) cb->endCollection(_schema);
}

void QorTupleDefinitionI::display(std::ostream& os) const {
  if (_keyProperty) os << "(key)";
  _schema->display(os);
}

// ---------------------------------------------------------------- schema

QorTupleSchemaI::QorTupleSchemaI(QorEnvI* env, const char* name)
    : QorRttiEnvObjectI(env),
      _columns(QorEnvStlAllocator<QorColumnDefinitionI*>(env)),
      _totalColumns(QorEnvStlAllocator<QorColumnDefinitionI*>(env)),
      _sharedPaths(QorEnvStlAllocator<QorIntArray>(env)) {
  _emptyAnswer = newIntArray();
  if (name) setName(name);
}

QorTupleSchemaI::~QorTupleSchemaI() {
  _collectionColumns.end();
  delete _emptyCells;
  delete _nameHash;
  delete _totalNameHash;
  for (QorColumnDefinitionI* c : _columns) {
    if (c->getData()) delete c->getData();
    c->setData(nullptr);
  }
  if (_sharedKeySchema) {
    if (QorEndCollectionCallbackI* cb = callbackOf(_env))
      cb->endCollection(_sharedKeySchema);
    else
      delete _sharedKeySchema;
  }
  for (QorColumnDefinitionI* c : _columns) delete c;
  _totalKeyIndexes.end();
  _keyIndexes.end();
  for (QorIntArray& p : _sharedPaths) p.end();
  _topLevelPositions.end();
  for (int i = 0; i < 3; ++i) {
    _typePositions[i].end();
    _typeKeyRanks[i].end();
  }
  _emptyAnswer.end();
}

QorIntArray QorTupleSchemaI::newIntArray() const { return QorIntArray(QorEnv(_env), 0); }

void QorTupleSchemaI::setName(const char* name) { _name = name ? _env->makeSymbol(name) : nullptr; }

QorColumnDefinitionI* QorTupleSchemaI::addColumn(int type, const char* name) {
  QorColumnDefinitionI* c = new (_env) QorColumnDefinitionI(
      _env, static_cast<QorDataCollection::QorDataType>(type), name ? _env->makeSymbol(name) : nullptr);
  _columns.push_back(c);
  return c;
}

QorColumnDefinitionI* QorTupleSchemaI::addIntColumn(const char* n) { return addColumn(QorColInt, n); }
QorColumnDefinitionI* QorTupleSchemaI::addNumColumn(const char* n) { return addColumn(QorColNum, n); }
QorColumnDefinitionI* QorTupleSchemaI::addAnyColumn(const char* n) { return addColumn(QorColAny, n); }
QorColumnDefinitionI* QorTupleSchemaI::addSymbolColumn(const char* n) { return addColumn(QorColSymbol, n); }
QorColumnDefinitionI* QorTupleSchemaI::addIntCollectionColumn(const char* n) {
  return addColumn(QorColIntCollection, n);
}
QorColumnDefinitionI* QorTupleSchemaI::addNumCollectionColumn(const char* n) {
  return addColumn(QorColNumCollection, n);
}
QorColumnDefinitionI* QorTupleSchemaI::addAnyCollectionColumn(const char* n) {
  return addColumn(QorColAnyCollection, n);
}

QorTupleDefinitionI* QorTupleSchemaI::addTupleColumn(QorTupleSchemaI* schema, const char* name) {
  if (!schema) throw QorWrongUsage("QorTupleSchemaI::addTupleColumn: no nested schema");
  _nestedTuple = 1;
  QorTupleDefinitionI* c = new (_env) QorTupleDefinitionI(_env, name ? _env->makeSymbol(name) : nullptr, schema);
  _columns.push_back(c);
  return c;
}

QorSymbolI* QorTupleSchemaI::symbolHere(QorSymbolI* s) const {
  if (!s || s->getEnv() == _env) return s;
  return _env->makeSymbol(s->getName());
}

QorAny2IndexHashTable* QorTupleSchemaI::getOrMakeHash() const {
  if (_nameHash) return _nameHash;
  _nameHash = new (_env) QorAny2IndexHashTable(_env->getGeneralAllocator(), 31);
  for (long i = 0; i < getSize(); ++i) _nameHash->addWithoutCheck(getColumn(i)->getName(), i);
  return _nameHash;
}

QorAny2IndexHashTable* QorTupleSchemaI::getOrMakeTotalHash() const {
  if (_totalNameHash) return _totalNameHash;
  _totalNameHash = new (_env) QorAny2IndexHashTable(_env->getGeneralAllocator(), 31);
  long pos = 0;
  for (long i = 0; i < getSize(); ++i) {
    QorColumnDefinitionI* c = getColumn(i);
    if (_nestedTuple && c->isTuple()) {
      pos += static_cast<QorTupleDefinitionI*>(c)->getSchema()->getTotalColumnNumber();
    } else {
      _totalNameHash->addWithoutCheck(c->getName(), _nestedTuple ? pos : i);
      ++pos;
    }
  }
  return _totalNameHash;
}

long QorTupleSchemaI::getColumnIndex(QorSymbolI* name) const {
  long value = -1;
  if (getOrMakeHash()->find(symbolHere(name), value) != 0) return -1;
  return value;
}

long QorTupleSchemaI::getColumnIndex(const char* name) const {
  QorSymbolI* s = name ? _env->getSymbol(name) : nullptr;
  if (!s) throwUnknownColumn(name ? name : "");
  return getColumnIndex(s);
}

long QorTupleSchemaI::getTotalColumnIndex(QorSymbolI* name) const {
  if (!_nestedTuple) return getColumnIndex(name);
  long value = -1;
  if (getOrMakeTotalHash()->find(symbolHere(name), value) != 0) return -1;
  return value;
}

long QorTupleSchemaI::getTotalColumnIndex(const char* name) const {
  return getTotalColumnIndex(_env->makeSymbol(name));
}

long QorTupleSchemaI::findColumn(const char* name) const { return getColumnIndex(name); }
long QorTupleSchemaI::findColumn(QorSymbolI* name) const { return getColumnIndex(name); }

void QorTupleSchemaI::discardHashes() {
  delete _nameHash;
  delete _totalNameHash;
  _nameHash = nullptr;
  _totalNameHash = nullptr;
}

// An unknown column (index -1) is refused rather than written out of bounds.
void QorTupleSchemaI::setKeyProperty(long index) {
  if (index < 0 || index >= getSize()) throw QorWrongUsage("QorTupleSchemaI::setKeyProperty: no such column");
  discardHashes();
  _keyPropertyFlag = 1;
  getColumn(index)->setKeyProperty(1);
}
void QorTupleSchemaI::setKeyProperty(const char* name) { setKeyProperty(findColumn(name)); }
void QorTupleSchemaI::setKeyProperty(QorSymbolI* name) { setKeyProperty(findColumn(name)); }

bool QorTupleSchemaI::hasKeyProperty(long index) const {
  if (index < 0 || index >= getSize()) return false;
  return getColumn(index)->getKeyProperty() != 0;
}
bool QorTupleSchemaI::hasKeyProperty(const char* name) const { return hasKeyProperty(findColumn(name)); }
bool QorTupleSchemaI::hasKeyProperty(QorSymbolI* name) const { return hasKeyProperty(findColumn(name)); }

QorColumnDefinitionI* QorTupleSchemaI::getMutableColumn(long n, const long* path) const {
  const QorTupleSchemaI* s = this;
  for (long i = 0; i + 1 < n; ++i) {
    QorColumnDefinitionI* c = s->getColumn(path[i]);
    if (c->getType() != QorColTuple) throw QorWrongUsage("Problem With QorTupleSchemaI::getMutableColumn");
    s = static_cast<QorTupleDefinitionI*>(c)->getSchema();
  }
  return s->getColumn(path[n - 1]);
}

QorColumnDefinitionI* QorTupleSchemaI::getMutableColumn(const QorIntArray& path, long n) const {
  std::vector<long> p(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) p[static_cast<size_t>(i)] = path[i];
  return getMutableColumn(n, p.data());
}

QorColumnDefinitionI* QorTupleSchemaI::getMutableColumn(const QorIntArray& path) const {
  return getMutableColumn(path, path.getSize());
}

QorDataCollection::QorDataType QorTupleSchemaI::getColumnType(const QorIntArray& path) const {
  return getMutableColumn(path)->getType();
}

bool QorTupleSchemaI::isAny(long index) const {
  int t = getColumn(index)->getType();
  return t == QorColAny || t == QorColSymbol || t >= QorColTuple;
}

bool QorTupleSchemaI::isAny(const QorIntArray& path) const {
  int t = getColumnType(path);
  return t == QorColAny || t == QorColSymbol || (t >= QorColTuple && t <= QorColAnyCollection);
}

QorTupleSchemaI* QorTupleSchemaI::getTupleColumn(long index) const {
  return static_cast<QorTupleDefinitionI*>(getColumn(index))->getSchema();
}
QorTupleSchemaI* QorTupleSchemaI::getTupleColumn(const QorIntArray& path) const {
  QorColumnDefinitionI* c = getMutableColumn(path);
  if (!c->isTuple()) throw QorWrongUsage("Problem With QorTupleSchemaI::getMutableColumn");
  return static_cast<QorTupleDefinitionI*>(c)->getSchema();
}
QorTupleSchemaI* QorTupleSchemaI::getTupleColumn(long n, const long* path) const {
  QorColumnDefinitionI* c = getMutableColumn(n, path);
  if (!c->isTuple()) throw QorWrongUsage("Problem With QorTupleSchemaI::getMutableColumn");
  return static_cast<QorTupleDefinitionI*>(c)->getSchema();
}

void QorTupleSchemaI::setData(const QorIntArray& path, QorArrayI* data) {
  QorColumnDefinitionI* c = getMutableColumn(path);
  if (c->getData() && c->getData() != data) delete c->getData();
  c->setData(data);
}
QorArrayI* QorTupleSchemaI::getData(const QorIntArray& path) const { return getMutableColumn(path)->getData(); }

bool QorTupleSchemaI::isNamed() const {
  if (getSize() == 0) return false;
  const QorColumnList& leaves = getTotalColumnDefinitions();
  if (leaves.empty()) return false;
  const char* n = leaves[0]->getNameText();
  return n && *n;
}

void QorTupleSchemaI::display(std::ostream& os) const {
  if (_name) os << _name->getName() << " : ";
  os << "<";
  for (long i = 0; i < getSize(); ++i) {
    if (i) os << ", ";
    getColumn(i)->display(os);
  }
  os << ">";
}

// ---------------------------------------------------------------- layout

long QorTupleSchemaI::getTotalColumnNumber() const {
  if (!_nestedTuple) return getSize();
  return static_cast<long>(getTotalColumnDefinitions().size());
}

void QorTupleSchemaI::makeTotalColumnDefinitionArray() const {
  _totalColumns.clear();
  for (QorColumnDefinitionI* c : _columns) {
    if (c->isTuple()) {
      const QorColumnList& inner =
          static_cast<QorTupleDefinitionI*>(c)->getSchema()->getTotalColumnDefinitions();
      _totalColumns.insert(_totalColumns.end(), inner.begin(), inner.end());
    } else {
      _totalColumns.push_back(c);
    }
  }
  _hasTotalColumns = true;
}

const QorColumnList& QorTupleSchemaI::getTotalColumnDefinitions() const {
  if (!_nestedTuple) return _columns;
  if (!_hasTotalColumns) makeTotalColumnDefinitionArray();
  return _totalColumns;
}

QorIntArray QorTupleSchemaI::makePathFromAbsolutePosition(long p) const {
  QorIntArray path = newIntArray();
  if (!_nestedTuple) {
    path.add(p);
    return path;
  }
  long j = 0;
  for (long i = 0; i < getSize(); ++i) {
    QorColumnDefinitionI* c = getColumn(i);
    if (c->isTuple()) {
      QorTupleSchemaI* inner = static_cast<QorTupleDefinitionI*>(c)->getSchema();
      long width = inner->getTotalColumnNumber();
      if (j + width > p) {
        path.add(i);
        QorIntArray rest = inner->makePathFromAbsolutePosition(p - j);
        path.add(rest);
        rest.end();
        return path;
      }
      j += width;
    } else {
      if (j >= p) {
        path.add(i);
        return path;
      }
      j += 1;
    }
  }
  return path;
}

void QorTupleSchemaI::makeSharedPaths() const {
  if (_hasSharedPaths) return;
  long n = getTotalColumnNumber();
  _topLevelPositions = QorIntArray(QorEnv(_env), n);
  for (long k = 0; k < n; ++k) _topLevelPositions[k] = 0;
  _sharedPaths.reserve(static_cast<size_t>(n));
  for (long k = 0; k < n; ++k) {
    QorIntArray path = makePathFromAbsolutePosition(k);
    if (path.getSize() == 1) _topLevelPositions[path[0]] = k;
    _sharedPaths.push_back(path);
  }
  _hasSharedPaths = true;
}

long QorTupleSchemaI::getInternalId(const QorIntArray& path) const {
  if (!_nestedTuple) return path[0];
  if (path.getSize() == 1) {
    makeSharedPaths();
    return _topLevelPositions[path[0]];
  }
  long sum = 0;
  const QorTupleSchemaI* s = this;
  for (long level = 0; level < path.getSize(); ++level) {
    long idx = path[level];
    for (long i = 0; i < idx; ++i) {
      QorColumnDefinitionI* c = s->getColumn(i);
      sum += c->isTuple() ? static_cast<QorTupleDefinitionI*>(c)->getSchema()->getTotalColumnNumber() : 1;
    }
    QorColumnDefinitionI* sel = s->getColumn(idx);
    if (!sel->isTuple()) break;
    s = static_cast<QorTupleDefinitionI*>(sel)->getSchema();
  }
  return sum;
}

QorIntArray QorTupleSchemaI::getOrMakeKeyIndexes() const {
  if (_keyIndexes.getImpl()) return _keyIndexes;
  _keyIndexes = newIntArray();
  for (long i = 0; i < getSize(); ++i)
    if (!_keyPropertyFlag || getColumn(i)->getKeyProperty()) _keyIndexes.add(i);
  return _keyIndexes;
}

QorIntArray QorTupleSchemaI::getOrMakeTotalKeyIndexes() const {
  if (_totalKeyIndexes.getImpl()) return _totalKeyIndexes;
  QorIntArray keys = newIntArray();
  if (!_keyPropertyFlag && !_nestedTuple) {
    for (long i = 0; i < getSize(); ++i) keys.add(i);
  } else {
    long start = 0;
    for (long i = 0; i < getSize(); ++i) {
      QorColumnDefinitionI* c = getColumn(i);
      bool key = !_keyPropertyFlag || c->getKeyProperty();
      if (c->isTuple()) {
        QorTupleSchemaI* inner = static_cast<QorTupleDefinitionI*>(c)->getSchema();
        if (key) {
          QorIntArray innerKeys = inner->getOrMakeTotalKeyIndexes();
          for (long k = 0; k < innerKeys.getSize(); ++k) keys.add(innerKeys[k] + start);
        }
        start += inner->getTotalColumnNumber();
      } else {
        if (key) keys.add(start);
        start += 1;
      }
    }
  }
  _totalKeyIndexes = keys;
  return _totalKeyIndexes;
}

long QorTupleSchemaI::getIndexFromKey(long k) const {
  QorIntArray a = getOrMakeKeyIndexes();
  return k < a.getSize() ? a[k] : -1;
}

long QorTupleSchemaI::getTotalIndexFromKey(long k) const {
  QorIntArray a = getOrMakeTotalKeyIndexes();
  return k < a.getSize() ? a[k] : -1;
}

QorTupleSchemaI* QorTupleSchemaI::getOrMakeSharedKeySchema() const {
  if (_sharedKeySchema) return _sharedKeySchema;
  QorTupleSchemaI* ks = new (_env) QorTupleSchemaI(_env);
  if (QorEndCollectionCallbackI* cb = callbackOf(_env)) cb->shareCollection(ks);
  for (long i = 0; i < getSize(); ++i) {
    QorColumnDefinitionI* c = getColumn(i);
    if (_keyPropertyFlag && !c->getKeyProperty()) continue;
    QorColumnDefinitionI* added;
    if (c->isTuple()) {
      QorTupleSchemaI* innerKeys = static_cast<QorTupleDefinitionI*>(c)->getSchema()->getOrMakeSharedKeySchema();
      added = new (_env) QorTupleDefinitionI(_env, c->getName(), innerKeys);
      ks->_nestedTuple = 1;
    } else {
      added = new (_env) QorColumnDefinitionI(_env, c->getType(), c->getName());
    }
    added->setKeyProperty(1);
    added->setSortSense(c->getSortSense());
    ks->_columns.push_back(added);
  }
  _sharedKeySchema = ks;
  return ks;
}

void QorTupleSchemaI::buildSharedColsAbsIdx(int which) const {
  if (_typePositions[which].getImpl()) return;
  const QorColumnList& leaves = getTotalColumnDefinitions();
  QorIntArray positions;
  for (size_t p = 0; p < leaves.size(); ++p) {
    if (leaves[p]->getType() != kTypeOf[which]) continue;
    if (!positions.getImpl()) positions = newIntArray();
    positions.add(static_cast<long>(p));
  }
  if (!positions.getImpl()) return;  // no leaf of the type: stays absent
  _typePositions[which] = positions;
  QorIntArray keys = getOrMakeTotalKeyIndexes();
  // Both ascending: one forward walk gives the rank of each common position.
  QorIntArray ranks;
  long k = 0;
  for (long i = 0; i < positions.getSize(); ++i) {
    while (k < keys.getSize() && keys[k] < positions[i]) ++k;
    if (k < keys.getSize() && keys[k] == positions[i]) {
      if (!ranks.getImpl()) ranks = newIntArray();
      ranks.add(k);
    }
  }
  _typeKeyRanks[which] = ranks;
}

void QorTupleSchemaI::makeCollectionColumnIndexes() const {
  if (_collectionColumns.getImpl()) return;
  const QorColumnList& leaves = getTotalColumnDefinitions();
  for (size_t p = 0; p < leaves.size(); ++p) {
    int t = leaves[p]->getType();
    if (t < QorColIntCollection || t > QorColAnyCollection) continue;
    if (!_collectionColumns.getImpl()) _collectionColumns = newIntArray();
    _collectionColumns.add(static_cast<long>(p));
  }
}

QorTupleCellArrayI* QorTupleSchemaI::getOrMakeEmptyCells() const {
  if (!_emptyCells) {
    QorGenAlloc* alloc = _env->getGeneralAllocator();
    _emptyCells = new (alloc) QorTupleCellArrayI(QorMemoryManager(alloc), 0);
  } else {
    _emptyCells->clear();
  }
  return _emptyCells;
}

void QorTupleSchemaI::buildAllTables() const {
  if (_hasSharedPaths) return;
  makeCollectionColumnIndexes();
  makeSharedPaths();
  buildSharedIntColsAbsIdx();
  buildSharedNumColsAbsIdx();
  buildSharedSymbolColsAbsIdx();
}

// ---------------------------------------------------------------- comparison and copies

bool QorTupleSchemaI::isCompatibleWith(const QorTupleSchemaI* other) const {
  if (getSize() != other->getSize()) return false;
  for (long i = 0; i < getSize(); ++i) {
    QorColumnDefinitionI* h = getColumn(i);
    QorColumnDefinitionI* l = other->getColumn(i);
    if (h->getType() == l->getType()) {
      if (h->getSortSense() != l->getSortSense()) return false;
      if (h->isTuple() && !static_cast<QorTupleDefinitionI*>(l)->getSchema()->isCompatibleWith(
                              static_cast<QorTupleDefinitionI*>(h)->getSchema()))
        return false;
    } else if (h->getType() == QorColNum && l->getType() == QorColInt) {
      if (h->getSortSense() != l->getSortSense()) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool QorTupleSchemaI::equals(const QorTupleSchemaI* p, const QorTupleSchemaI* q) {
  if (p == q) return true;
  if (!p || !q) return false;
  if (p->_name) {
    if (q->_name == p->_name) return true;
    if (p->_env != q->_env && q->_name && p->_env->getSymbol(q->_name->getName()) == p->_name) return true;
  }
  if (!p->isCompatibleWith(q)) return false;
  for (long i = 0; i < p->getSize(); ++i) {
    QorColumnDefinitionI* a = p->getColumn(i);
    QorColumnDefinitionI* b = q->getColumn(i);
    const char* an = a->getNameText();
    const char* bn = b->getNameText();
    if (an && bn && *an && *bn && p->_env->makeSymbol(an) == p->_env->makeSymbol(bn)) continue;
    if (a->isTuple()) {
      if (!equals(static_cast<QorTupleDefinitionI*>(a)->getSchema(), static_cast<QorTupleDefinitionI*>(b)->getSchema()))
        return false;
    }
  }
  return true;
}

bool QorTupleSchemaI::isSimpleTypedSchema() const {
  for (QorColumnDefinitionI* c : _columns) {
    int t = c->getType();
    if (t == QorColInt || t == QorColNum || t == QorColSymbol) continue;
    if (t == QorColTuple && static_cast<QorTupleDefinitionI*>(c)->getSchema()->isSimpleTypedSchema()) continue;
    return false;
  }
  return true;
}

QorTupleSchemaI* QorTupleSchemaI::copyInto(QorEnvI* env, bool clone) const {
  QorTupleSchemaI* s = new (env) QorTupleSchemaI(env);
  if (!clone && _name) s->setName(_name->getName());
  for (QorColumnDefinitionI* c : _columns) {
    const char* n = c->getNameText();
    QorColumnDefinitionI* added;
    if (c->isTuple()) {
      QorTupleSchemaI* inner = static_cast<QorTupleDefinitionI*>(c)->getSchema();
      QorTupleSchemaI* innerCopy =
          clone ? static_cast<QorTupleSchemaI*>(inner->makeKalClone(env)) : inner->copy();
      added = s->addTupleColumn(innerCopy, n);
    } else {
      added = s->addColumn(c->getType(), n);
    }
    if (c->getKeyProperty()) {
      added->setKeyProperty(1);
      s->_keyPropertyFlag = 1;
    }
    added->setSortSense(c->getSortSense());
    if (QorArrayI* d = c->getData()) {
      QorArrayI* dataCopy = clone ? new (env->getGeneralAllocator()) QorArrayI(env->getGeneralAllocator(), d)
                                  : new (d->getAllocator()) QorArrayI(d->getAllocator(), d);
      added->setData(dataCopy);
    }
  }
  s->buildAllTables();
  if (clone && _name) s->setName(_name->getName());
  return s;
}

QorTupleSchemaI* QorTupleSchemaI::copy() const { return copyInto(_env, false); }

QorRttiEnvObjectI* QorTupleSchemaI::makeKalClone(QorEnvI* env) const { return copyInto(env, true); }

// ---------------------------------------------------------------- handle

QorTupleSchemaI* QorTupleSchema::check() const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorTupleSchema handle.");
  return _impl;
}

void QorTupleSchema::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

std::ostream& operator<<(std::ostream& os, const QorTupleSchema& s) {
  if (s.getImpl()) s.getImpl()->display(os);
  return os;
}
