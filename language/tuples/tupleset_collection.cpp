// Column-wise storage of tuple collections: construction, copies, rows as
// cells, normalisation and row writing, commits and removal.
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

#include "language/arrays/end_collection.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/tupleset_refcolumn.h"
#include "modelling/collections/set.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/typed_value.h"

// ---------------------------------------------------------------- fixed arrays

QorAnyFixedArrayI::QorAnyFixedArrayI(QorEnvI* env, long n) : QorEnvObjectI(env), _size(n), _slots(nullptr) {
  if (n > 0) {
    _slots = static_cast<void**>(env->alloc(sizeof(void*) * static_cast<size_t>(n)));
    std::memset(static_cast<void*>(_slots), 0, sizeof(void*) * static_cast<size_t>(n));
  }
}
QorAnyFixedArrayI::~QorAnyFixedArrayI() {
  if (_slots) _env->free(_slots, sizeof(void*) * static_cast<size_t>(_size));
}
void QorAnyFixedArrayI::add(void* p) {
  auto** fresh = static_cast<void**>(_env->alloc(sizeof(void*) * static_cast<size_t>(_size + 1)));
  if (_size) std::memcpy(static_cast<void*>(fresh), _slots, sizeof(void*) * static_cast<size_t>(_size));
  fresh[_size] = p;
  if (_slots) _env->free(_slots, sizeof(void*) * static_cast<size_t>(_size));
  _slots = fresh;
  ++_size;
}

QorIntFixedArrayI::QorIntFixedArrayI(QorEnvI* env, long n, long value) : QorEnvObjectI(env), _size(n), _slots(nullptr) {
  if (n > 0) {
    _slots = static_cast<long*>(env->alloc(sizeof(long) * static_cast<size_t>(n)));
    for (long i = 0; i < n; ++i) _slots[i] = value;
  }
}
QorIntFixedArrayI::~QorIntFixedArrayI() {
  if (_slots) _env->free(_slots, sizeof(long) * static_cast<size_t>(_size));
}
void QorIntFixedArrayI::add(long v) {
  auto* fresh = static_cast<long*>(_env->alloc(sizeof(long) * static_cast<size_t>(_size + 1)));
  if (_size) std::memcpy(fresh, _slots, sizeof(long) * static_cast<size_t>(_size));
  fresh[_size] = v;
  if (_slots) _env->free(_slots, sizeof(long) * static_cast<size_t>(_size));
  _slots = fresh;
  ++_size;
}

// ---------------------------------------------------------------- helpers

namespace {

inline QorTupleCell cellAt(const QorDataCollectionI* col, long row) {
  switch (col->getDataType()) {
    case QorDataCollection::IntDataColumn:
      return QorTuplePath::MakeIntCell(static_cast<const QorIntDataColumnI*>(col)->getValue(row));
    case QorDataCollection::NumDataColumn:
      return QorTuplePath::MakeNumCell(static_cast<const QorNumDataColumnI*>(col)->getValue(row));
    default:
      return QorTuplePath::MakeAnyCell(static_cast<const QorAnyDataColumnI*>(col)->getValue(row));
  }
}

inline bool isNested(const QorDataCollectionI* col) { return col->isTupleCollection(); }
inline bool isRef(const QorDataCollectionI* col) { return col->getDataType() == QorDataCollection::TupleRefColumn; }
inline QorTupleRefDataColumnI* asRef(QorDataCollectionI* col) { return static_cast<QorTupleRefDataColumnI*>(col); }

}  // namespace

// ---------------------------------------------------------------- construction

QorTupleCollectionI::QorTupleCollectionI(QorEnvI* env, const QorTupleSchemaI* schema, long size)
    : QorAnyCollectionI(env) {
  _tuples = new (env) QorArrayI(env, 0, sizeof(void*));
  _columns = new (env) QorArrayI(env, 0, sizeof(void*));
  _schema = schema;
  if (!schema->hasSharedPaths()) {
    schema->makeCollectionColumnIndexes();
    schema->makeSharedPaths();
    schema->buildSharedIntColsAbsIdx();
    schema->buildSharedNumColsAbsIdx();
    schema->buildSharedSymbolColsAbsIdx();
  }
  init(env, schema, size);
  setSize(size);
  _flatColumns = makePointersToColumns();
  shareWithCallback();
}

QorTupleCollectionI::QorTupleCollectionI(QorEnvI* env, const QorTupleSchemaI* schema, long size,
                                         QorTupleCellArray defaults)
    : QorTupleCollectionI(env, schema, size) {
  fillWithDefaultValue(defaults);
}

QorTupleCollectionI::QorTupleCollectionI(QorEnvI* env, QorTupleCollectionI* source) : QorAnyCollectionI(env) {
  _tuples = new (env) QorArrayI(env, 0, sizeof(void*));
  _columns = new (env) QorArrayI(env, 0, sizeof(void*));
  _rowCount = source->getSize();
  _schema = env == source->getEnv() ? source->_schema
                                    : static_cast<const QorTupleSchemaI*>(env->getKalClone(
                                          const_cast<QorTupleSchemaI*>(source->_schema)));
  _referenceMarker = source->hasReference() ? 1 : 0;
  if (!_schema->hasSharedPaths()) {
    _schema->makeCollectionColumnIndexes();
    _schema->makeSharedPaths();
    _schema->buildSharedIntColsAbsIdx();
    _schema->buildSharedNumColsAbsIdx();
    _schema->buildSharedSymbolColsAbsIdx();
  }
  for (long i = 0, n = source->getColumnNumber(); i < n; ++i)
    _columns->add<QorDataCollectionI*>(source->getColumn(i)->makeClone(env));
  _nestedReference = source->_nestedReference;
  if (env != source->getEnv()) moveValuesTo(this, env);
  _flatColumns = makePointersToColumns();
  if (_referenceMarker) {
    initReferencedColumns();
    lockReferencedSets(true);  // given back by the destructor
  }
  shareWithCallback();
}

// Symbols and sets held by the own columns of a clone belong to the clone's
// environment: symbols by their text, sets cloned once each.
void QorTupleCollectionI::moveValuesTo(QorTupleCollectionI* coll, QorEnvI* env) {
  const QorTupleSchemaI* schema = coll->getSchema();
  for (long c = 0, m = coll->getColumnNumber(); c < m; ++c) {
    QorDataCollectionI* col = coll->getColumn(c);
    if (isNested(col)) {
      moveValuesTo(static_cast<QorTupleCollectionI*>(col), env);
      continue;
    }
    if (col->getDataType() != QorDataCollection::AnyDataColumn) continue;
    int type = schema->getColumn(c)->getType();
    auto* any = static_cast<QorAnyDataColumnI*>(col);
    QorAnyArray values = any->getArray();
    std::vector<std::pair<void*, void*>> cloned;
    for (long r = 0, n = values.getSize(); r < n; ++r) {
      auto* obj = static_cast<QorKalBaseObjectI*>(values[r]);
      if (!obj || obj->getEnv() == env) continue;
      if (obj->isSymbol()) {
        const char* text = static_cast<QorSymbolI*>(obj)->getName();
        if (text) values[r] = env->makeSymbol(text);
      } else if (type == QorColIntCollection || type == QorColNumCollection || type == QorColAnyCollection) {
        void* done = nullptr;
        for (auto& pr : cloned)
          if (pr.first == obj) done = pr.second;
        if (!done) {
          done = static_cast<QorDataCollectionI*>(static_cast<void*>(obj))->makeClone(env);
          cloned.emplace_back(obj, done);
        }
        values[r] = done;
      }
    }
    any->clearSelectIndexes();
  }
}

void QorTupleCollectionI::lockReferencedSets(bool lock) {
  for (long i = 0, n = getColumnNumber(); i < n; ++i)
    if (isRef(getColumn(i))) asRef(getColumn(i))->getReferencedSet()->setLockable(lock);
}

void QorTupleCollectionI::shareWithCallback() const {
  if (QorEndCollectionCallbackI::HasInstance(_env))
    QorEndCollectionCallbackI::GetInstance(_env)->shareCollection(_schema);
}

void QorTupleCollectionI::init(QorEnvI* env, const QorTupleSchemaI* schema, long size) {
  if (_columns->getSize() > 0) throw QorWrongUsage("TupleSet has already been initialized");
  for (long i = 0, n = schema->getSize(); i < n; ++i) {
    QorColumnDefinitionI* def = schema->getColumn(i);
    int t = def->getType();
    QorDataCollectionI* col = nullptr;
    if (t == QorColInt) {
      col = new (env) QorIntDataColumnI(env, size);
    } else if (t == QorColNum) {
      col = new (env) QorNumDataColumnI(env, size);
    } else if (def->isTuple()) {
      col = new (env) QorTupleCollectionI(env, static_cast<QorTupleDefinitionI*>(def)->getSchema(), size);
    } else if (t == QorColIntCollection || t == QorColNumCollection || t == QorColAnyCollection || t == QorColSymbol ||
               schema->isAny(i)) {
      // Set-valued cells are held as pointers in an object column.
      col = new (env) QorAnyDataColumnI(env, size);
    } else {
      throw QorWrongUsage("QorTupleCollectionI::init : column type is unknown");
    }
    if (def->getNameText()) col->setName(def->getNameText());
    _columns->add<QorDataCollectionI*>(col);
  }
  setSize(size);
}

QorDataCollectionI* QorTupleCollectionI::copy() const {
  auto* c = new (_env) QorTupleCollectionI(_env, const_cast<QorTupleCollectionI*>(this));
  if (getName()) c->setName(getName());
  return c;
}

QorDataCollectionI* QorTupleCollectionI::makeClone(QorEnvI* env) const {
  auto* schema = static_cast<QorTupleSchemaI*>(_schema->makeKalClone(env));
  auto* clone = new (env) QorTupleCollectionI(env, schema, 0);
  if (_rowCount > 0) {
    QorTupleCellArray tmp(env->getMemoryManager(), getFlatColumnNumber());
    for (long i = 0; i < _rowCount; ++i) {
      QorTupleCellArray row(makeTupleCells(i));
      for (long j = 0; j < row.getSize(); ++j) tmp[j] = row[j];
      row.end();
      tmp.convertTo(clone, static_cast<const QorTupleSchemaI*>(nullptr));
      clone->commit(tmp);
    }
    tmp.end();
  }
  if (getName()) clone->setName(getName());
  return clone;
}

QorTupleCollectionI::~QorTupleCollectionI() {
  if (_changeNotifier) _changeNotifier->removeCollection(this);
  if (_referenceMarker && !_env->isEnding()) lockReferencedSets(false);
  deleteHashForTupleCollection();
  for (long i = 0, n = getColumnNumber(); i < n; ++i) QorDataCollection(getColumn(i)).end();
  delete _columns;
  delete _sharedTupleCells;
  delete _sharedKeyCells;
  delete _refSliceCells;
  delete _sharedRefCells;
  delete _compareCells;
  delete _flatColumns;
  delete _referenceColumns;
  delete _referenceKeyPositions;
  if (QorEndCollectionCallbackI::HasInstance(_env))
    QorEndCollectionCallbackI::GetInstance(_env)->endCollection(_schema);
  if (_tuples) {
    for (long i = _tuples->getSize() - 1; i >= 0; --i) {
      auto* t = _tuples->at<QorTupleI*>(i);
      if (!t) continue;
      t->setCollection(nullptr, 0);
      delete t;
    }
    delete _tuples;
  }
  delete _cacheAlloc;
  delete _int2Cells;
}

void QorTupleCollectionI::setSize(long n) {
  _rowCount = n;
  if (!_schema->hasNestedTuple()) return;
  for (long i = 0, m = getColumnNumber(); i < m; ++i) {
    QorDataCollectionI* c = getColumn(i);
    if (c->getDataType() == QorDataCollection::TupleCollection) static_cast<QorTupleCollectionI*>(c)->setSize(n);
  }
}

QorAnyFixedArrayI* QorTupleCollectionI::makePointersToColumns() const {
  long n = getColumnNumber();
  if (!_schema->hasNestedTuple()) {
    auto* a = new (_env) QorAnyFixedArrayI(_env, n);
    for (long c = 0; c < n; ++c) (*a)[c] = getColumn(c);
    return a;
  }
  auto* a = new (_env) QorAnyFixedArrayI(_env, 0);
  for (long c = 0; c < n; ++c) {
    QorDataCollectionI* col = getColumn(c);
    if (isNested(col) || isRef(col)) {
      QorTupleCollectionI* inner = isRef(col) ? asRef(col)->getReferencedSet() : static_cast<QorTupleCollectionI*>(col);
      QorAnyFixedArrayI* sub = inner->makePointersToColumns();
      for (long i = 0; i < sub->getSize(); ++i) a->add(sub->get(i));
      delete sub;
    } else {
      a->add(col);
    }
  }
  return a;
}

QorTupleCollectionI* QorTupleCollectionI::getTupleColumn(long column) const {
  QorDataCollectionI* col = getColumn(column);
  if (isNested(col)) return static_cast<QorTupleCollectionI*>(col);
  if (isRef(col)) return asRef(col)->getReferencedSet();
  throw QorWrongUsage("Bad Column type : Not TupleColumn.");
}

QorTupleCollectionI* QorTupleCollectionI::getTupleColumn(long depth, const long* path) const {
  const QorTupleCollectionI* c = this;
  for (long i = 0; i < depth; ++i) c = c->getTupleColumn(path[i]);
  return const_cast<QorTupleCollectionI*>(c);
}

QorTupleCollectionI* QorTupleCollectionI::getTupleColumn(const QorIntArray& path) const {
  const QorTupleCollectionI* c = this;
  for (long i = 0, n = path.getImpl() ? path.getSize() : 0; i < n; ++i) c = c->getTupleColumn(path[i]);
  return const_cast<QorTupleCollectionI*>(c);
}

QorIntArray QorTupleCollectionI::getSharedPathFromAbsolutePosition(long position) const {
  return _schema->getSharedPath(position);
}

long QorTupleCollectionI::getInternalId(const QorIntArray& path) const { return _schema->getInternalId(path); }

QorTupleCellArrayI* QorTupleCollectionI::getOrMakeEmptyCells() const { return _schema->getOrMakeEmptyCells(); }

QorCacheGenAlloc* QorTupleCollectionI::getAllocator() {
  if (!_cacheAlloc) _cacheAlloc = new (_env) QorCacheGenAlloc(_env);
  return _cacheAlloc;
}

long QorTupleCollectionI::getColumnIndex(const char* name) const {
  if (!name) return -1;
  QorSymbolI* s = _env->getSymbol(name);
  return s ? _schema->getColumnIndex(s) : -1;
}

long QorTupleCollectionI::getColumnIndex(const QorSymbolI* name) const {
  return _schema->getColumnIndex(const_cast<QorSymbolI*>(name));
}

void QorTupleCollectionI::refuseLocked() {
  QorTupleCollectionI* c = cleanMe();
  throw QorDataCollection::ImmutableException(c);
}

QorTupleCollectionI* QorTupleCollectionI::cleanMe() {
  deleteHashForTupleCollection();
  return this;
}

void QorTupleCollectionI::clear() {
  checkNotLocked();
  for (long i = 0, n = getColumnNumber(); i < n; ++i) {
    QorDataCollectionI* c = getColumn(i);
    switch (c->getDataType()) {
      case QorDataCollection::IntDataColumn:
      case QorDataCollection::TupleRefColumn: static_cast<QorIntDataColumnI*>(c)->clear(); break;
      case QorDataCollection::NumDataColumn: static_cast<QorNumDataColumnI*>(c)->clear(); break;
      case QorDataCollection::TupleCollection: static_cast<QorTupleCollectionI*>(c)->clear(); break;
      default: static_cast<QorAnyDataColumnI*>(c)->clear(); break;
    }
  }
  if (_int2Cells) _int2Cells->clear();
  setSize(0);
}

void QorTupleCollectionI::garbage() {
  long n = getRegisteredTupleCount();
  if (n == 0 || n % 500 != 0) return;
  for (long i = n - 1; i >= 0; --i) {
    auto* t = _tuples->at<QorTupleI*>(i);
    if (t) t->clear();
  }
}

// ---------------------------------------------------------------- collection interface

void QorTupleCollectionI::display(std::ostream& os) const {
  os << (getName() ? getName() : "TABLE") << " = \n";
  for (long i = 0, n = getColumnNumber(); i < n; ++i) {
    os << "| ";
    const char* name = getColumn(i)->getName();
    if (name)
      os << name;
    else
      os << "NoName(" << i << ")";
    os << " |";
  }
  os << "\n";
  auto* self = const_cast<QorTupleCollectionI*>(this);
  for (long r = 0, n = getSize(); r < n; ++r) QorTupleCellArray(self->getOrMakeSharedTupleCells(r)).display(os);
  os << "\n";
}

QorObjectBase QorTupleCollectionI::getMapItem(QorInt row) const {
  auto* t = new (_env) QorTupleI(_env, const_cast<QorTupleCollectionI*>(this), row);
  return QorObjectBase(QorObjectBase::Tuple, t);
}

QorInt QorTupleCollectionI::getIndex(QorInt) const {
  throw QorNotImplemented("QorAnyCollectionI::getIndex(QorInt) is not implemented");
}
QorInt QorTupleCollectionI::getIndex(QorNum) const {
  throw QorNotImplemented("QorAnyCollectionI::getIndex(QorNum) is not implemented");
}
QorInt QorTupleCollectionI::getIndex(QorAny) const {
  throw QorNotImplemented("QorTupleCollectionI::getIndex is not implemented");
}
QorAnyArray QorTupleCollectionI::getArray() const {
  throw QorNotImplemented("QorTupleCollectionI::getArray is not implemented");
}
bool QorTupleCollectionI::contains(QorAny) const {
  throw QorNotImplemented("QorTupleCollectionI::contains is not implemented");
}
QorAny QorTupleCollectionI::getValue(QorInt) const {
  throw QorNotImplemented("QorTupleCollectionI::getValue is not implemented");
}

// ---------------------------------------------------------------- rows and cells

QorTupleCellArrayI* QorTupleCollectionI::newCells(long n, QorGenAlloc* alloc) const {
  QorGenAlloc* a = alloc ? alloc : _env->getGeneralAllocator();
  return new (a) QorTupleCellArrayI(QorMemoryManager(a), n);
}

void QorTupleCollectionI::replaceScratch(QorTupleCellArrayI*& slot, QorTupleCellArrayI* cells) {
  // A scratch array under normalisation stays alive until it is released.
  if (slot && slot == _normalizedCells && _normalizing && !_normalizedOwned) _normalizedOwned = true;
  else if (slot) delete slot;
  slot = cells;
}

QorTupleCellArrayI* QorTupleCollectionI::makeTupleCells(long row) const {
  long n = getFlatColumnNumber();
  QorTupleCellArrayI* cells = newCells(n);
  QorTupleCell* out = cells->getCells();
  try {
    for (long p = 0; p < n; ++p) {
      long r = realRow(p, row);
      if (r < 0) throw QorWrongUsage("QorTupleRefDataColumnI::addTupleCells: out of bound operation");
      out[p] = cellAt(getFlatColumn(p), r);
    }
  } catch (...) {
    delete cells;
    throw;
  }
  return cells;
}

QorTupleCellArray QorTupleCollectionI::getOrMakeSharedTupleCells(long row) {
  QorTupleCellArrayI* cells = makeTupleCells(row);
  replaceScratch(_sharedTupleCells, cells);
  return QorTupleCellArray(cells);
}

void QorTupleCollectionI::addTupleCells(QorTupleCellArray cells, long row) const {
  QorTupleCellArrayI* mine = makeTupleCells(row);
  cells.add(mine);
  delete mine;
}

void QorTupleCollectionI::fillTupleCellsFromIndex(QorTupleCellArray cells, long row, long start) {
  for (long p = 0, n = getFlatColumnNumber(); p < n; ++p) cells[start + p] = cellAt(getFlatColumn(p), realRow(p, row));
}

QorTupleCellArrayI* QorTupleCollectionI::makeKeyCells(long row, QorGenAlloc* alloc) const {
  QorIntArray keys = _schema->getOrMakeTotalKeyIndexes();
  long k = keys.getSize();
  QorTupleCellArrayI* cells = newCells(k, alloc);
  QorTupleCell* out = cells->getCells();
  for (long i = 0; i < k; ++i) out[i] = cellAt(getFlatColumn(keys[i]), realRow(keys[i], row));
  return cells;
}

QorTupleCellArray QorTupleCollectionI::getOrMakeSharedKeyCells(long row) {
  QorTupleCellArrayI* cells = makeKeyCells(row, nullptr);
  replaceScratch(_sharedKeyCells, cells);
  return QorTupleCellArray(cells);
}

void QorTupleCollectionI::addTupleKeys(QorTupleCellArray cells, long row) const {
  QorTupleCellArrayI* mine = makeKeyCells(row, nullptr);
  cells.add(mine);
  delete mine;
}

void QorTupleCollectionI::fillTupleKeysFromIndex(QorTupleCellArray cells, long row, long start) {
  QorIntArray keys = _schema->getOrMakeTotalKeyIndexes();
  for (long i = 0, k = keys.getSize(); i < k; ++i)
    cells[start + i] = cellAt(getFlatColumn(keys[i]), realRow(keys[i], row));
}

long QorTupleCollectionI::getRealIndex(long position, long row) const {
  if (!_referenceMarker || !_referenceColumns) return row;
  long c = (*_referenceColumns)[position];
  if (c == -1) return row;
  auto* ref = static_cast<QorTupleRefDataColumnI*>(getColumn(c));
  if (row < 0 || row >= ref->getSize()) return -1;
  long t = ref->getValue(row);
  QorTupleSetI* s = ref->getReferencedSet();
  long r = s->getAbsoluteIndexFromTupleIndex(t);
  if (!s->hasReference()) return r;
  long inner = position;
  for (long i = 0; i < c; ++i) {
    QorDataCollectionI* col = getColumn(i);
    if (isNested(col)) inner -= static_cast<QorTupleCollectionI*>(col)->getSchema()->getTotalColumnNumber();
    else if (isRef(col)) inner -= asRef(col)->getWidth();
    else inner -= 1;
  }
  return s->getRealIndex(inner, r);
}

bool QorTupleCollectionI::areEquivalents(long a, long b) const {
  if (a == b) return true;
  if (_referenceMarker) {
    QorTupleCellArray x(makeTupleCells(a));
    QorTupleCellArray y(makeTupleCells(b));
    bool same = true;
    for (long p = 0; same && p < x.getSize(); ++p) same = compareCells(x[p], y[p]);
    x.end();
    y.end();
    return same;
  }
  for (long p = 0, n = getFlatColumnNumber(); p < n; ++p) {
    const QorDataCollectionI* col = getFlatColumn(p);
    switch (col->getDataType()) {
      case QorDataCollection::IntDataColumn: {
        auto* c = static_cast<const QorIntDataColumnI*>(col);
        if (c->getValue(a) != c->getValue(b)) return false;
        break;
      }
      case QorDataCollection::NumDataColumn: {
        auto* c = static_cast<const QorNumDataColumnI*>(col);
        if (!(c->getValue(a) == c->getValue(b))) return false;
        break;
      }
      default: {
        auto* c = static_cast<const QorAnyDataColumnI*>(col);
        if (c->getValue(a) != c->getValue(b)) return false;
      }
    }
  }
  return true;
}

long QorTupleCollectionI::getAbsoluteIndex(QorTupleCellArray cells, long i) const {
  if (cells.getSize() == getFlatColumnNumber()) return i;
  if (_referenceMarker) {
    long sum = 0;
    for (long c = 0; c < i; ++c) {
      QorDataCollectionI* col = getColumn(c);
      if (isRef(col)) sum += asRef(col)->getWidth();
      else if (isNested(col)) sum += static_cast<QorTupleCollectionI*>(col)->getFlatColumnNumber();
      else sum += 1;
    }
    return sum;
  }
  QorIntArray keys = _schema->getOrMakeTotalKeyIndexes();
  QorTupleCheckPosition(i, keys.getSize());
  return keys[i];
}

QorTupleCellArrayI* QorTupleCollectionI::makeDefaultValue() const {
  if (hasReference()) throw QorWrongUsage("QorTupleCollectionI::makeDefaultValue has reference");
  long n = getFlatColumnNumber();
  QorTupleCellArrayI* cells = newCells(n);
  for (long p = 0; p < n; ++p) {
    const QorDataCollectionI* col = getFlatColumn(p);
    switch (col->getDataType()) {
      case QorDataCollection::IntDataColumn:
        (*cells)[p] = QorTuplePath::MakeIntCell(static_cast<const QorIntDataColumnI*>(col)->getDefaultValue());
        break;
      case QorDataCollection::NumDataColumn:
        (*cells)[p] = QorTuplePath::MakeNumCell(static_cast<const QorNumDataColumnI*>(col)->getDefaultValue());
        break;
      default:
        (*cells)[p] = QorTuplePath::MakeAnyCell(static_cast<const QorAnyDataColumnI*>(col)->getDefaultValue());
    }
  }
  return cells;
}

QorTupleCellArrayI* QorTupleCollectionI::makeTupleCells(QorTuplePathBuffer buffer) const {
  QorTuplePathBufferI* b = buffer.check();
  QorTupleCellArray cells(newCells(getFlatColumnNumber()));
  try {
    if (!b->isSorted()) b->sort(this);
    for (long i = 0, n = b->getSize(); i < n; ++i) cells[i] = b->getPath(i)->getCell();
    cells.convertTo(this, static_cast<const QorTupleSchemaI*>(nullptr));
  } catch (...) {
    cells.end();
    throw;
  }
  return cells.getImpl();
}

QorTupleCellArray QorTupleCollectionI::getOrMakeSharedTupleCells(QorTuplePathBuffer buffer) {
  QorTuplePathBufferI* b = buffer.check();
  QorTupleCellArray cells = getOrMakeEmptySharedTupleCells();
  if (!b->isSorted()) b->sort(this);
  for (long i = 0, n = b->getSize(); i < n; ++i) cells[i] = b->getPath(i)->getCell();
  cells.convertTo(this, static_cast<const QorTupleSchemaI*>(nullptr));
  return cells;
}

QorTupleCellArrayI* QorTupleCollectionI::makeKeyCells(QorTupleCellArray cells, QorGenAlloc* alloc) const {
  QorGenAlloc* a = alloc ? alloc : _env->getGeneralAllocator();
  if (!isKeyEnabled()) return new (a) QorTupleCellArrayI(a, cells.getImpl());
  QorIntArray keys = _schema->getOrMakeTotalKeyIndexes();
  long k = keys.getSize();
  QorTupleCellArrayI* out = newCells(k, a);
  if (cells.getSize() == k) {
    for (long i = 0; i < k; ++i) (*out)[i] = (*cells.getImpl())[i];
  } else {
    try {
      for (long i = 0; i < k; ++i) (*out)[i] = cells[keys[i]];
    } catch (...) {
      delete out;
      throw;
    }
  }
  return out;
}

QorTupleCellArray QorTupleCollectionI::getOrMakeSharedKeyCells(QorTupleCellArray cells) {
  if (cells.getImpl() == _sharedKeyCells) return cells;
  if (cells.getSize() == _schema->getOrMakeTotalKeyIndexes().getSize()) return cells;
  QorTupleCellArrayI* k = makeKeyCells(cells, nullptr);
  replaceScratch(_sharedKeyCells, k);
  return QorTupleCellArray(k);
}

QorTupleCellArray QorTupleCollectionI::getOrMakeEmptySharedTupleCells() {
  long n = getFlatColumnNumber();
  if (!_sharedTupleCells)
    _sharedTupleCells = newCells(n);
  else if (_sharedTupleCells->getSize() != n)
    QorTupleCellArray(_sharedTupleCells).resize(n);
  return QorTupleCellArray(_sharedTupleCells);
}

QorTupleCellArray QorTupleCollectionI::getOrMakeEmptySharedKeyCells() {
  long k = _schema->getOrMakeTotalKeyIndexes().getSize();
  if (!_sharedKeyCells)
    _sharedKeyCells = newCells(k);
  else if (_sharedKeyCells->getSize() != k)
    QorTupleCellArray(_sharedKeyCells).resize(k);
  return QorTupleCellArray(_sharedKeyCells);
}

QorTupleCellArray QorTupleCollectionI::getOrMakeEmptyRefSliceCells() {
  if (!_refSliceCells)
    _refSliceCells = newCells(0);
  else
    _refSliceCells->clear();
  return QorTupleCellArray(_refSliceCells);
}

QorTuplePathBuffer QorTupleCollectionI::makeLine(long row) const {
  QorTuplePathBuffer b{QorEnv(_env)};
  try {
    fillLine(b, row);
  } catch (...) {
    b.end();
    throw;
  }
  return b;
}

void QorTupleCollectionI::fillLine(QorTuplePathBuffer buffer, long row) const {
  QorTuplePathBufferI* b = buffer.check();
  long n = getFlatColumnNumber();
  if (!_schema->hasSharedPaths()) _schema->makeSharedPaths();
  for (long p = 0; p < n; ++p) {
    QorIntArray shared = _schema->getSharedPath(p);
    if (!shared.getImpl()) throw QorEmptyHandleException("QorTuplePath: path is empty");
    QorTupleCell c = cellAt(getFlatColumn(p), realRow(p, row));
    if (b->getSize() == 0 && p == 0) {
      // A fresh line: every path is new.
      for (long q = 0; q < n; ++q) {
        QorIntArray path = _schema->getSharedPath(q);
        if (!path.getImpl()) throw QorEmptyHandleException("QorTuplePath: path is empty");
        auto* copy = new (_env) QorArrayI(_env, path.getImpl());
        b->addCell(QorIntArray(copy), cellAt(getFlatColumn(q), realRow(q, row)));
      }
      return;
    }
    b->addOnceCell(shared, 0, c);
  }
}

// ---------------------------------------------------------------- references

void QorTupleCollectionI::setReferences(QorIntArray columns, QorAnyArray collections) {
  if (columns.getSize() != collections.getSize())
    throw QorWrongUsage("QorTupleCollectionI::setTupleReferences: size problem");
  long n = columns.getSize();
  if (_referenceMarker) {
    // Already set: only confirmed.
    for (long i = 0; i < n; ++i) {
      auto* s = static_cast<QorDataCollectionI*>(collections[i]);
      QorDataCollectionI* col = getColumn(columns[i]);
      if (s->isTupleSet()) {
        if (!isRef(col) || asRef(col)->getReferencedSet() != s) throw QorWrongUsage("problem setting the references");
        if (static_cast<QorTupleSetI*>(s)->hasReference()) _nestedReference = 1;
        continue;
      }
      QorDiscreteDataCollectionI* current = nullptr;
      if (col->getDataType() == QorDataCollection::IntDataColumn) current = static_cast<QorIntDataColumnI*>(col)->getReference();
      else if (col->getDataType() == QorDataCollection::NumDataColumn) current = static_cast<QorNumDataColumnI*>(col)->getReference();
      else if (col->getTypeInfo() == QorAnyDataColumnI::GetTypeInfo()) current = static_cast<QorAnyDataColumnI*>(col)->getReference();
      else throw QorWrongUsage("can not set reference on this column");
      if (current != static_cast<QorDiscreteDataCollectionI*>(s)) throw QorWrongUsage("Problem with setting a simple reference");
    }
    return;
  }
  bool anyTupleSet = false;
  for (long i = 0; i < n; ++i)
    if (static_cast<QorDataCollectionI*>(collections[i])->isTupleSet()) anyTupleSet = true;
  if (anyTupleSet && _rowCount > 0 && getTypeInfo() != QorTupleCollectionI::GetTypeInfo())
    throw QorWrongUsage("Can not set reference on an non empty Set");
  for (long i = 0; i < n; ++i) {
    long c = columns[i];
    auto* s = static_cast<QorDataCollectionI*>(collections[i]);
    auto* target = static_cast<QorDiscreteDataCollectionI*>(s);
    QorDataCollectionI* col = getColumn(c);
    if (s->isTupleSet()) {
      auto* set = static_cast<QorTupleSetI*>(s);
      if (!isNested(col) || !QorTupleSchemaI::equals(static_cast<QorTupleCollectionI*>(col)->getSchema(), set->getSchema()))
        throw QorWrongUsage("can not set reference on this column");
      QorSymbolI* name = col->getName() ? _env->makeSymbol(col->getName()) : nullptr;
      QorDataCollection(col).end();
      if (set->hasReference()) _nestedReference = 1;
      auto* ref = new (_env) QorTupleRefDataColumnI(_env, set, _rowCount, 0);
      _columns->at<QorDataCollectionI*>(c) = ref;
      if (name) ref->setName(name->getName());
      set->setLockable(true);
      _referenceMarker = 1;
      continue;
    }
    if (col->getDataType() == QorDataCollection::IntDataColumn) {
      auto* ic = static_cast<QorIntDataColumnI*>(col);
      if (ic->getReference() && ic->getReference() != target) throw QorWrongUsage("Problem with setting a simple reference");
      ic->setReference(target);
    } else if (col->getDataType() == QorDataCollection::NumDataColumn) {
      auto* nc = static_cast<QorNumDataColumnI*>(col);
      if (nc->getReference() && nc->getReference() != target) throw QorWrongUsage("Problem with setting a simple reference");
      nc->setReference(target);
    } else if (col->getTypeInfo() == QorAnyDataColumnI::GetTypeInfo() &&
               _schema->getColumn(c)->getType() != QorColIntCollection &&
               _schema->getColumn(c)->getType() != QorColNumCollection &&
               _schema->getColumn(c)->getType() != QorColAnyCollection) {
      auto* ac = static_cast<QorAnyDataColumnI*>(col);
      if (ac->getReference() && ac->getReference() != target) throw QorWrongUsage("Problem with setting a simple reference");
      ac->setReference(target);
    } else {
      throw QorWrongUsage("can not set reference on this column");
    }
  }
  delete _flatColumns;
  _flatColumns = makePointersToColumns();
  if (_referenceMarker) initReferencedColumns();
}

void QorTupleCollectionI::initReferencedColumns() {
  long n = getFlatColumnNumber();
  delete _referenceColumns;
  _referenceColumns = new (_env) QorIntFixedArrayI(_env, n, -1);
  long a = 0;
  for (long c = 0, m = getColumnNumber(); c < m; ++c) {
    QorDataCollectionI* col = getColumn(c);
    if (isRef(col)) {
      long w = asRef(col)->getWidth();
      for (long i = 0; i < w; ++i) (*_referenceColumns)[a + i] = c;
      a += w;
    } else if (isNested(col)) {
      // A nested tuple spans all of its positions.
      a += static_cast<QorTupleCollectionI*>(col)->getSchema()->getTotalColumnNumber();
    } else {
      a += 1;
    }
  }
  delete _referenceKeyPositions;
  _referenceKeyPositions = new (_env) QorIntFixedArrayI(_env, 0);
  long pos = 0;
  for (long c = 0, m = getColumnNumber(); c < m; ++c) {
    QorDataCollectionI* col = getColumn(c);
    if (isRef(col)) {
      const QorTupleSchemaI* rs = asRef(col)->getReferencedSet()->getSchema();
      QorIntArray keys = rs->getOrMakeTotalKeyIndexes();
      for (long q = 0; q < keys.getSize(); ++q) _referenceKeyPositions->add(pos + keys[q]);
      pos += rs->getTotalColumnNumber();
    } else if (isNested(col)) {
      long w = static_cast<QorTupleCollectionI*>(col)->getSchema()->getTotalColumnNumber();
      for (long q = 0; q < w; ++q) _referenceKeyPositions->add(pos + q);
      pos += w;
    } else {
      _referenceKeyPositions->add(pos);
      pos += 1;
    }
  }
}

long QorTupleCollectionI::getReferenceKeyedInternalId(const QorIntArray& path) const {
  if (!_referenceMarker) return getInternalId(path);
  if (!_schema->hasNestedTuple()) return path[0];
  auto width = [](const QorTupleCollectionI* coll, long c, bool keysOnly) -> long {
    QorDataCollectionI* col = coll->getColumn(c);
    if (isNested(col)) return static_cast<QorTupleCollectionI*>(col)->getSchema()->getTotalColumnNumber();
    if (isRef(col)) return asRef(col)->getReferencedSet()->getSchema()->getOrMakeTotalKeyIndexes().getSize();
    if (keysOnly && coll->getSchema()->getKeyPropertyFlag() && !coll->getSchema()->hasKeyProperty(c)) return 0;
    return 1;
  };
  long sum = 0;
  const QorTupleCollectionI* cur = this;
  long n = path.getSize();
  for (long step = 0; step < n; ++step) {
    long c = path[step];
    bool last = step == n - 1;
    for (long i = 0; i < c; ++i) sum += width(cur, i, last && step > 0);
    if (last) break;
    QorDataCollectionI* col = cur->getColumn(c);
    if (isNested(col))
      cur = static_cast<QorTupleCollectionI*>(col);
    else if (isRef(col))
      cur = asRef(col)->getReferencedSet();
    else
      throw QorWrongUsage("bad column type");
  }
  return sum;
}

QorIntFixedArrayI* QorTupleCollectionI::getReferenceKeyIndexes() const {
  if (!_referenceKeyPositions) throw QorWrongUsage("QorTupleCollectionI::getReferenceKeyIndexes should not be called");
  return _referenceKeyPositions;
}

void QorTupleCollectionI::checkReferences() const {
  for (long i = 0, n = getColumnNumber(); i < n; ++i) {
    QorDataCollectionI* col = getColumn(i);
    if (isRef(col)) {
      auto* ref = asRef(col);
      QorTupleSetI* s = ref->getReferencedSet();
      for (long r = 0, m = ref->getSize(); r < m; ++r) {
        long row = s->getAbsoluteIndexFromTupleIndex(ref->getValue(r));
        if (row < 0 || row >= s->getSize()) {
          QorTupleCellArray none(newCells(0));
          QorTupleCollection::UnknownReference x(this, s, none);
          none.end();
          throw x;
        }
      }
      continue;
    }
    switch (col->getDataType()) {
      case QorDataCollection::IntDataColumn: {
        auto* c = static_cast<QorIntDataColumnI*>(col);
        if (c->getReference()) c->checkReferences();
        break;
      }
      case QorDataCollection::NumDataColumn: {
        auto* c = static_cast<QorNumDataColumnI*>(col);
        if (c->getReference()) c->checkReferences();
        break;
      }
      case QorDataCollection::AnyDataColumn: {
        auto* c = static_cast<QorAnyDataColumnI*>(col);
        if (c->getReference()) c->checkReferences();
        break;
      }
      default: break;
    }
  }
}

// ---------------------------------------------------------------- normalisation and row writing

QorTupleCellArray QorTupleCollectionI::initNormalizedCommitCells(QorTupleCellArray cells) {
  if (_normalizing) {
    if (!(cells == QorTupleCellArray(_normalizedCells))) throw QorWrongUsage("Problem with the normalized tuple");
    return QorTupleCellArray(_normalizedCells);
  }
  long n = getFlatColumnNumber();
  long k = _schema->getOrMakeTotalKeyIndexes().getSize();
  if (_referenceMarker) return normalizeWithReferences(cells, cells.getSize() == n, false);
  if (cells.getSize() == n || cells.getSize() == k) {
    _normalizedCells = cells.getImpl();
    _normalizing = true;
    return cells;
  }
  // Nested tuples given by their keys: copied as given.
  QorTupleCellArray out(newCells(0));
  try {
    long e = 0;
    for (long c = 0, m = getColumnNumber(); c < m; ++c) {
      QorDataCollectionI* col = getColumn(c);
      long w = 1;
      if (isNested(col)) {
        const QorTupleSchemaI* sub = static_cast<QorTupleCollectionI*>(col)->getSchema();
        w = sub->getOrMakeTotalKeyIndexes().getSize();
      }
      for (long i = 0; i < w; ++i) out.add(cells[e + i]);
      e += w;
    }
    // Cells left over belong to no column: refused rather than dropped.
    if (e != cells.getSize()) throw QorWrongUsage("QorTupleCollectionI::commit : bad size for commit");
  } catch (...) {
    out.end();
    throw;
  }
  _normalizedCells = out.getImpl();
  _normalizing = true;
  _normalizedOwned = true;
  return out;
}

QorTupleCellArray QorTupleCollectionI::initNormalizedFindCells(QorTupleCellArray cells) {
  if (_normalizing) {
    if (!(cells == QorTupleCellArray(_normalizedCells))) throw QorWrongUsage("Problem with the normalized tuple");
    return QorTupleCellArray(_normalizedCells);
  }
  long n = getFlatColumnNumber();
  long k = _schema->getOrMakeTotalKeyIndexes().getSize();
  if (cells.getSize() != n && cells.getSize() != k) {
    if (!_referenceMarker) throw QorWrongUsage("Missing components in the tuple");
    return normalizeWithReferences(cells, false, true);
  }
  _normalizedCells = cells.getImpl();
  _normalizing = true;
  return cells;
}

// Reference-keyed cells (a referenced tuple given by its key cells) become
// full cells: each referenced tuple is looked up in its set.
QorTupleCellArray QorTupleCollectionI::normalizeWithReferences(QorTupleCellArray cells, bool full, bool forFind) {
  QorTupleCellArray out(newCells(0));
  try {
    long e = 0;
    for (long c = 0, m = getColumnNumber(); c < m; ++c) {
      QorDataCollectionI* col = getColumn(c);
      if (isRef(col)) {
        QorTupleRefDataColumnI* ref = asRef(col);
        QorTupleSetI* s = ref->getReferencedSet();
        long w = full ? s->getSchema()->getTotalColumnNumber() : s->getSchema()->getOrMakeTotalKeyIndexes().getSize();
        QorTupleCellArray slice = getOrMakeEmptyRefSliceCells();
        cells.fillSlice(slice, e, w);
        long t = ref->getTupleIndex(slice);
        if (t < 0) throw QorTupleCollection::UnknownReference(this, s, forFind ? cells : slice);
        QorTupleCellArrayI* row = s->makeTupleCells(s->getAbsoluteIndexFromTupleIndex(t));
        out.add(row);
        delete row;
        e += w;
      } else if (isNested(col)) {
        const QorTupleSchemaI* sub = static_cast<QorTupleCollectionI*>(col)->getSchema();
        long w = (full || forFind) ? sub->getTotalColumnNumber() : sub->getOrMakeTotalKeyIndexes().getSize();
        for (long i = 0; i < w; ++i) out.add(cells[e + i]);
        e += w;
      } else {
        out.add(cells[e]);
        e += 1;
      }
    }
    if (e != cells.getSize()) throw QorWrongUsage("QorTupleCollectionI::commit : bad size for commit");
  } catch (...) {
    out.end();
    throw;
  }
  _normalizedCells = out.getImpl();
  _normalizing = true;
  _normalizedOwned = true;
  return out;
}

void QorTupleCollectionI::releaseNormalizedCells(QorTupleCellArray cells) {
  if (!_normalizing) return;
  (void)cells;
  if (_normalizedOwned && _normalizedCells) delete _normalizedCells;
  _normalizedCells = nullptr;
  _normalizing = false;
  _normalizedOwned = false;
}

void QorTupleCollectionI::commitWithoutSize(QorTupleCellArray cells, long start) {
  checkNotLocked();
  long n = getFlatColumnNumber();
  if (cells.getSize() - start < n) throw QorWrongUsage("QorTupleCollectionI::commit : bad size for commit");
  const QorTupleCell* in = cells.getImpl()->getCells();
  long p = start;
  for (long c = 0, m = getColumnNumber(); c < m; ++c, ++p) {
    QorDataCollectionI* col = getColumn(c);
    switch (col->getDataType()) {
      case QorDataCollection::IntDataColumn:
        static_cast<QorIntDataColumnI*>(col)->add(QorTuplePath::GetIntValue(in[p]));
        break;
      case QorDataCollection::NumDataColumn:
        static_cast<QorNumDataColumnI*>(col)->add(QorTuplePath::GetNumValue(in[p]));
        break;
      case QorDataCollection::TupleCollection: {
        auto* nested = static_cast<QorTupleCollectionI*>(col);
        nested->commitWithoutSize(cells, p);
        p += nested->getFlatColumnNumber() - 1;
        break;
      }
      case QorDataCollection::AnyDataColumn:
      case QorDataCollection::IntCollectionColumn:
      case QorDataCollection::NumCollectionColumn:
      case QorDataCollection::AnyCollectionColumn:
        static_cast<QorAnyDataColumnI*>(col)->add(QorTuplePath::AnyOf(in[p]));
        break;
      case QorDataCollection::TupleRefColumn: {
        QorTupleRefDataColumnI* ref = asRef(col);
        long w = ref->getWidth();
        QorTupleCellArray slice = getOrMakeEmptyRefSliceCells();
        cells.fillSlice(slice, p, w);
        if (ref->commit(slice) == -1) throw QorTupleCollection::UnknownReference(this, ref->getReferencedSet(), cells);
        in = cells.getImpl()->getCells();
        p += w - 1;
        break;
      }
      default:
        throw QorWrongUsage("QorTupleSetI::commit: unknown column type");
    }
  }
}

// Writes the cells from start on into row of the own columns.
static void writeRow(QorTupleCollectionI* coll, long row, QorTupleCellArray cells, long start) {
  long p = start;
  for (long c = 0, m = coll->getColumnNumber(); c < m; ++c, ++p) {
    QorDataCollectionI* col = coll->getColumn(c);
    switch (col->getDataType()) {
      case QorDataCollection::IntDataColumn:
        static_cast<QorIntDataColumnI*>(col)->setValue(row, QorTuplePath::GetIntValue(cells[p]));
        break;
      case QorDataCollection::NumDataColumn:
        static_cast<QorNumDataColumnI*>(col)->setValue(row, QorTuplePath::GetNumValue(cells[p]));
        break;
      case QorDataCollection::TupleCollection: {
        auto* nested = static_cast<QorTupleCollectionI*>(col);
        writeRow(nested, row, cells, p);
        p += nested->getFlatColumnNumber() - 1;
        break;
      }
      case QorDataCollection::AnyDataColumn:
        static_cast<QorAnyDataColumnI*>(col)->setValue(row, QorTuplePath::AnyOf(cells[p]));
        break;
      case QorDataCollection::TupleRefColumn: {
        QorTupleRefDataColumnI* ref = asRef(col);
        long w = ref->getWidth();
        QorTupleCellArray slice = cells.makeSlice(p, w);
        bool ok = ref->setLine(row, slice);
        slice.end();
        if (!ok) throw QorTupleCollection::UnknownReference(coll, ref->getReferencedSet(), cells);
        p += w - 1;
        break;
      }
      default:
        throw QorWrongUsage("QorTupleCollectionI::setLine: unknown column type");
    }
  }
}

void QorTupleCollectionI::setLine(long row, QorTupleCellArray cells) {
  checkNotLocked();
  if (cells.getSize() < getFlatColumnNumber()) throw QorWrongUsage("QorTupleCollectionI::commit : bad size for commit");
  QorTupleCellArrayI* oldKey = _changeNotifier ? makeKeyCells(row, nullptr) : nullptr;
  try {
    writeRow(this, row, cells, 0);
  } catch (...) {
    delete oldKey;
    throw;
  }
  deleteHashForTupleCollection();
  if (_int2Cells) _int2Cells->clear();
  if (oldKey) {
    _changeNotifier->changeTuple(row, QorTupleCellArray(oldKey));
    delete oldKey;
  }
}

// ---------------------------------------------------------------- commits and removal

void QorTupleCollectionI::prepareSetCells(QorTupleCellArray cells) {
  QorIntArray sets = _schema->getCollectionColumnIndexes();
  if (!sets.getImpl() || sets.getSize() == 0 || cells.getSize() != getFlatColumnNumber()) return;
  bool share = QorEndCollectionCallbackI::HasInstance(_env);
  for (long i = 0, n = sets.getSize(); i < n; ++i) {
    void* set = cells.getAnyValue(sets[i]);
    if (share && set) QorEndCollectionCallbackI::GetInstance(_env)->shareCollection(static_cast<QorDataCollectionI*>(set));
  }
}

long QorTupleCollectionI::commit(QorTupleCellArray cells) {
  QorTupleCellArray norm = initNormalizedCommitCells(cells);
  try {
    prepareSetCells(norm);
    commitWithoutSize(norm, 0);
    setSize(_rowCount + 1);
  } catch (...) {
    releaseNormalizedCells(cells);
    throw;
  }
  releaseNormalizedCells(cells);
  if (_changeNotifier) _changeNotifier->addTuple(_rowCount - 1);
  return _rowCount - 1;
}

long QorTupleCollectionI::commit(QorTuplePatternI* pattern) { return QorTupleCollectionI::commit(getOrMakeSharedTupleCells(pattern)); }

long QorTupleCollectionI::commit(QorTupleBuffer buffer) {
  QorTupleBufferI* b = buffer.getImpl();
  long index = b->getIndex();
  if (isLocked() && index != -1) refuseLocked();
  if (index == -1) return -1;
  long r = getAbsoluteIndexFromTupleIndex(index);
  QorTuplePathBufferI* local = b->getLocalBuffer();
  QorTupleCellArray cells;
  if (local->getSize() == getFlatColumnNumber()) {
    cells = getOrMakeSharedTupleCells(QorTuplePathBuffer(local));
  } else {
    cells = getOrMakeSharedTupleCells(r);
    for (long i = 0, n = local->getSize(); i < n; ++i) {
      const QorTuplePath* p = local->getPath(i);
      cells[getInternalId(p->getPath())] = p->getCell();
    }
    cells.convertTo(this, static_cast<const QorTupleSchemaI*>(nullptr));
  }
  prepareSetCells(cells);
  setLine(r, cells);
  return index;
}

void QorTupleCollectionI::fillWithDefaultValue(QorTupleCellArray cells) {
  checkNotLocked();
  QorTupleCellArray norm = initNormalizedCommitCells(cells);
  try {
    for (long r = 0; r < _rowCount; ++r) setLine(r, norm);
  } catch (...) {
    releaseNormalizedCells(cells);
    throw;
  }
  releaseNormalizedCells(cells);
}

void QorTupleCollectionI::setDefaultValue(QorTupleCellArray cells) {
  QorTupleCellArray norm = initNormalizedCommitCells(cells);
  try {
    checkNotLocked();
    if (hasReference()) throw QorWrongUsage("should implement QorTupleCollectionI::setDefaultValue");
    for (long p = 0, n = getFlatColumnNumber(); p < n; ++p) {
      QorDataCollectionI* col = getFlatColumn(p);
      switch (col->getDataType()) {
        case QorDataCollection::IntDataColumn:
          static_cast<QorIntDataColumnI*>(col)->setDefaultValue(norm.getIntValue(p));
          break;
        case QorDataCollection::NumDataColumn:
          static_cast<QorNumDataColumnI*>(col)->setDefaultValue(norm.getNumValue(p));
          break;
        default:
          static_cast<QorAnyDataColumnI*>(col)->setDefaultValue(norm.getAnyValue(p));
      }
    }
  } catch (...) {
    releaseNormalizedCells(cells);
    throw;
  }
  releaseNormalizedCells(cells);
}

void QorTupleCollectionI::setValue(QorDataCollectionI* column, long row, long value) {
  static_cast<QorIntDataColumnI*>(column)->setValue(row, value);
}
void QorTupleCollectionI::setValue(QorDataCollectionI* column, long row, double value) {
  static_cast<QorNumDataColumnI*>(column)->setValue(row, value);
}
void QorTupleCollectionI::setValue(QorDataCollectionI* column, long row, void* value) {
  static_cast<QorAnyDataColumnI*>(column)->setValue(row, value);
}

void QorTupleCollectionI::remove(long row) {
  checkNotLocked();
  if (isTupleSet()) throw QorWrongUsage("QorTupleCollectionI::remove called on TupleSet");
  QorTupleCellArray cells(makeTupleCells(row));
  try {
    remove(cells);
  } catch (...) {
    cells.end();
    throw;
  }
  cells.end();
}

void QorTupleCollectionI::remove(QorTuple tuple) {
  checkNotLocked();
  if (isTupleSet()) throw QorWrongUsage("QorTupleCollectionI::remove called on TupleSet");
  QorTupleI* t = tuple.getImpl();
  if (t->getIndex() == -1) {
    if (!t->isTupleBuffer()) throw QorWrongUsage("remove on a setof{tuple}");
    remove(getOrMakeSharedTupleCells(QorTuplePathBuffer(static_cast<QorTupleBufferI*>(t)->getLocalBuffer())));
    return;
  }
  if (t->getCollection() == this) {
    remove(getAbsoluteIndexFromTupleIndex(t->getIndex()));
    return;
  }
  QorTupleCollectionI* other = t->getCollection();
  remove(other->getOrMakeSharedTupleCells(other->getAbsoluteIndexFromTupleIndex(t->getIndex())));
}

long QorTupleCollectionI::findRow(QorTupleCellArray cells) {
  long n = getFlatColumnNumber();
  if (cells.getSize() != n) return -1;
  for (long r = 0; r < _rowCount; ++r) {
    bool same = true;
    for (long p = 0; p < n && same; ++p) same = compareCells(cells[p], cellAt(getFlatColumn(p), r));
    if (same) return r;
  }
  return -1;
}

// Removes the first row holding the given full cells.
void QorTupleCollectionI::remove(QorTupleCellArray cells) {
  checkNotLocked();
  long r = findRow(cells);
  if (r < 0) return;
  removeValuesOnly(r);
  if (_int2Cells) _int2Cells->clear();
  if (_changeNotifier) _changeNotifier->removeTuple(r);
}

void QorTupleCollectionI::removeValuesOnly(long row) {
  checkNotLocked();
  for (long c = 0, m = getColumnNumber(); c < m; ++c) {
    QorDataCollectionI* col = getColumn(c);
    switch (col->getDataType()) {
      case QorDataCollection::IntDataColumn:
      case QorDataCollection::TupleRefColumn: static_cast<QorIntDataColumnI*>(col)->remove(row); break;
      case QorDataCollection::NumDataColumn: static_cast<QorNumDataColumnI*>(col)->remove(row); break;
      case QorDataCollection::TupleCollection: static_cast<QorTupleCollectionI*>(col)->removeValuesOnly(row); break;
      default: static_cast<QorAnyDataColumnI*>(col)->remove(row); break;
    }
  }
  _rowCount -= 1;
}

void QorTupleCollectionI::registerTuple(QorTupleI* tuple) {
  if (!tuple || !tuple->isEnvAllocated()) return;
  _tuples->add<QorTupleI*>(tuple);
}

void QorTupleCollectionI::unregisterTuple(QorTupleI* tuple) {
  if (!tuple || !tuple->isEnvAllocated() || !_tuples) return;
  for (long i = _tuples->getSize() - 1; i >= 0; --i) {
    if (_tuples->at<QorTupleI*>(i) == tuple) {
      _tuples->remove(i, 1);
      return;
    }
  }
}

void QorTupleCollectionI::makeInt2Cells() {}

void QorTupleCollectionI::createHashForTupleCollection() {}

void QorTupleCollectionI::deleteHashForTupleCollection() {
  if (!_collectionHash) return;
  for (QorTupleCells2IndexHash::Iterator it(*_collectionHash); it.ok(); ++it) delete it.getKey();
  delete _collectionHash;
  _collectionHash = nullptr;
}

QorTupleSetI* QorTupleCollectionI::makeKeySet() const {
  auto* set = new (_env) QorTupleSetI(_env, _schema->getOrMakeSharedKeySchema());
  for (long r = 0; r < _rowCount; ++r) {
    QorTupleCellArray key(makeKeyCells(r, nullptr));
    try {
      set->commit(key, 0);
    } catch (...) {
      key.end();
      throw;
    }
    key.end();
  }
  return set;
}

QorDataCollectionI* QorTupleCollectionI::makeColumnAsSet(long column) const {
  QorDataCollectionI* col = getColumn(column);
  switch (col->getDataType()) {
    case QorDataCollection::IntDataColumn:
      return new (_env) QorIntSetI(_env, static_cast<QorIntDataColumnI*>(col)->getArray(), true);
    case QorDataCollection::NumDataColumn:
      return new (_env) QorNumSetI(_env, static_cast<QorNumDataColumnI*>(col)->getArray(), true);
    case QorDataCollection::AnyDataColumn: {
      int type = _schema->getColumn(column)->getType();
      if (type == QorColIntCollection || type == QorColNumCollection || type == QorColAnyCollection)
        throw QorWrongUsage("can not call QorTupleCollectionI::makeColumnAsSet on collection Column");
      auto* set = new (_env) QorAnySetI(_env, static_cast<QorAnyDataColumnI*>(col)->getArray(), true);
      set->setItemKind(QorDataCollection::SymbolSet);
      return set;
    }
    case QorDataCollection::TupleCollection: {
      auto* nested = static_cast<QorTupleCollectionI*>(col);
      auto* set = new (_env) QorTupleSetI(_env, nested->getSchema());
      try {
        for (long r = 0; r < nested->getSize(); ++r) set->commit(nested->getOrMakeSharedTupleCells(r), 1);
      } catch (...) {
        delete set;
        throw;
      }
      return set;
    }
    case QorDataCollection::TupleRefColumn: {
      QorTupleRefDataColumnI* ref = asRef(col);
      QorTupleSetI* target = ref->getReferencedSet();
      auto* set = new (_env) QorTupleSetI(_env, target->getSchema());
      try {
        for (long r = 0; r < ref->getSize(); ++r)
          set->commit(target->getOrMakeSharedTupleCells(target->getAbsoluteIndexFromTupleIndex(ref->getValue(r))), 1);
      } catch (...) {
        delete set;
        throw;
      }
      return set;
    }
    default:
      throw QorWrongUsage("QorTupleSetI::getColumnAsSet : Unknown type for the column in the tupleset");
  }
}

// ---------------------------------------------------------------- handle

long QorTupleCollection::getSize() const { return check()->getSize(); }
QorTupleCellArray QorTupleCollection::getOrMakeSharedTupleCells(long row) const {
  return check()->getOrMakeSharedTupleCells(row);
}
QorTupleCellArray QorTupleCollection::getOrMakeSharedKeyCells(long row) const {
  return check()->getOrMakeSharedKeyCells(row);
}
void QorTupleCollection::end() {
  if (_impl) QorDataCollection(_impl).end();
  _impl = nullptr;
}
QorTupleCollectionI* QorTupleCollection::check() const {
  if (!_impl) throw QorEmptyHandleException("QorTupleSet: Using empty handle");
  return _impl;
}
