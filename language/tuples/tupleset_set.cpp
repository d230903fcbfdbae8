// The tuple set: key hash, commits with duplicate checks, lookup, removal
// with dense rows, copies and single-constraint selects.
#include <cstdint>
#include <cstring>
#include <ostream>
#include <sstream>

#include "language/arrays/end_collection.h"
#include "language/tuples/query.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"

// ---------------------------------------------------------------- key cell hashing

namespace {

inline long cellCount(const QorTupleCellArrayI* c) { return c->getSize(); }
inline const QorTupleCell* cellsOf(const QorTupleCellArrayI* c) { return c->getCells(); }

// Wraps around in unsigned arithmetic: a long key overflows on purpose.
inline long mixInt(long h, long v) {
  return static_cast<long>(static_cast<uint64_t>(h) * 31u + static_cast<uint64_t>(QorHashMix(v)));
}

inline long numBits(const QorTupleCell& c) {
  double d = QorTuplePath::NumOf(c);
  return QorMyNumDataTableHashFunction(d);
}

// Sets compare by contents, so they hash by size only.
inline long anyHash(const QorTupleCell& c, bool withCollections) {
  auto* obj = static_cast<QorKalBaseObjectI*>(QorTuplePath::AnyOf(c));
  if (!obj) return 0;
  if (withCollections && !obj->isSymbol())
    return static_cast<QorDiscreteDataCollectionI*>(static_cast<QorDataCollectionI*>(static_cast<void*>(obj)))->getSize();
  return static_cast<long>(reinterpret_cast<uintptr_t>(obj) >> 4);
}

inline long cellHash(const QorTupleCell& c, bool withCollections) {
  if (c.type == 7) return QorHashMix(static_cast<long>(c.value));
  if (c.type == 8) {
    // Integral floats hash as integers, so 2 and 2.0 meet.
    double d = QorTuplePath::NumOf(c);
    if (d == static_cast<double>(static_cast<long>(d)) && d > -9e18 && d < 9e18) return QorHashMix(static_cast<long>(d));
    return numBits(c);
  }
  return anyHash(c, withCollections);
}

inline long bucketOf(long h, long n) { return QorAbs64(h % n); }

inline bool sameCells(const QorTupleCellArrayI* a, const QorTupleCellArrayI* b) {
  long n = cellCount(a);
  if (n != cellCount(b)) return false;
  const QorTupleCell* x = cellsOf(a);
  const QorTupleCell* y = cellsOf(b);
  for (long i = 0; i < n; ++i) {
    if (x[i].type == 9 || y[i].type == 9) {
      if (x[i].value == y[i].value && x[i].type == y[i].type) continue;
      if (x[i].type != y[i].type) return false;
      if (!compareCells(x[i], y[i])) return false;
      continue;
    }
    if (!compareCells(x[i], y[i])) return false;
  }
  return true;
}

}  // namespace

long QorIntUnaryTupleCellsHashFunction(QorTupleCellArrayI* c, long n) {
  return bucketOf(cellHash(cellsOf(c)[0], false), n);
}
long QorIntUnaryTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) {
  const QorTupleCell& x = cellsOf(a)[0];
  const QorTupleCell& y = cellsOf(b)[0];
  if (x.type == 7 && y.type == 7) return x.value == y.value;
  return compareCells(x, y);
}
long QorIntBinaryTupleCellsHashFunction(QorTupleCellArrayI* c, long n) {
  const QorTupleCell* x = cellsOf(c);
  return bucketOf(mixInt(cellHash(x[0], false), cellHash(x[1], false)), n);
}
long QorIntBinaryTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) {
  const QorTupleCell* x = cellsOf(a);
  const QorTupleCell* y = cellsOf(b);
  if (x[0].type == 7 && y[0].type == 7 && x[1].type == 7 && y[1].type == 7)
    return x[0].value == y[0].value && x[1].value == y[1].value;
  return sameCells(a, b);
}
long QorIntTupleCellsHashFunction(QorTupleCellArrayI* c, long n) {
  long h = 0;
  for (long i = 0, m = cellCount(c); i < m; ++i) h = mixInt(h, cellHash(cellsOf(c)[i], false));
  return bucketOf(h, n);
}
long QorIntTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) { return sameCells(a, b); }
long QorNumUnaryTupleCellsHashFunction(QorTupleCellArrayI* c, long n) { return QorIntUnaryTupleCellsHashFunction(c, n); }
long QorNumUnaryTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) {
  return compareCells(cellsOf(a)[0], cellsOf(b)[0]);
}
long QorNumBinaryTupleCellsHashFunction(QorTupleCellArrayI* c, long n) { return QorIntBinaryTupleCellsHashFunction(c, n); }
long QorNumBinaryTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) { return sameCells(a, b); }
long QorNumTupleCellsHashFunction(QorTupleCellArrayI* c, long n) { return QorIntTupleCellsHashFunction(c, n); }
long QorNumTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) { return sameCells(a, b); }
long QorAnyUnaryTupleCellsNoCollectionHashFunction(QorTupleCellArrayI* c, long n) {
  return bucketOf(QorHashMix(anyHash(cellsOf(c)[0], false)), n);
}
long QorAnyUnaryTupleCellsNoCollectionCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) {
  return cellsOf(a)[0].value == cellsOf(b)[0].value;
}
long QorAnyTupleCellsNoCollectionHashFunction(QorTupleCellArrayI* c, long n) {
  long h = 0;
  for (long i = 0, m = cellCount(c); i < m; ++i) h = mixInt(h, anyHash(cellsOf(c)[i], false));
  return bucketOf(h, n);
}
long QorAnyTupleCellsNoCollectionCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) {
  long n = cellCount(a);
  if (n != cellCount(b)) return false;
  for (long i = 0; i < n; ++i)
    if (cellsOf(a)[i].value != cellsOf(b)[i].value) return false;
  return true;
}
long QorAnyTupleCellsHashFunction(QorTupleCellArrayI* c, long n) {
  long h = 0;
  for (long i = 0, m = cellCount(c); i < m; ++i) h = mixInt(h, anyHash(cellsOf(c)[i], true));
  return bucketOf(h, n);
}
long QorAnyTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) { return sameCells(a, b); }
long QorAnyBinaryTupleCellsHashFunction(QorTupleCellArrayI* c, long n) { return QorAnyTupleCellsHashFunction(c, n); }
long QorAnyBinaryTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) { return sameCells(a, b); }
long QorMixedTupleCellsNoCollectionHashFunction(QorTupleCellArrayI* c, long n) {
  long h = 0;
  for (long i = 0, m = cellCount(c); i < m; ++i) h = mixInt(h, cellHash(cellsOf(c)[i], false));
  return bucketOf(h, n);
}
long QorMixedTupleCellsNoCollectionCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) { return sameCells(a, b); }
long QorMixedTupleCellsHashFunction(QorTupleCellArrayI* c, long n) {
  long h = 0;
  for (long i = 0, m = cellCount(c); i < m; ++i) h = mixInt(h, cellHash(cellsOf(c)[i], true));
  return bucketOf(h, n);
}
long QorMixedTupleCellsCompFunction(QorTupleCellArrayI* a, QorTupleCellArrayI* b) { return sameCells(a, b); }

// ---------------------------------------------------------------- exceptions

static void printCollection(std::ostream& os, const QorDataCollectionI* c) {
  if (c && c->getName()) {
    os << " " << c->getName();
    return;
  }
  os << "unamed set with schema:";
  if (c && c->isTupleCollection()) static_cast<const QorTupleCollectionI*>(c)->getSchema()->display(os);
}

static QorTupleCellArrayI* copyCells(QorTupleCellArray cells) {
  if (!cells.getImpl()) return nullptr;
  QorGenAlloc* a = cells.getImpl()->getAllocator();
  return new (a) QorTupleCellArrayI(a, cells.getImpl());
}

QorTupleCollection::DuplicatedException::DuplicatedException(const QorTupleCollectionI* collection, long index,
                                                             QorTupleCellArray cells)
    : QorException(nullptr, 0), _collection(collection), _index(index), _cells(copyCells(cells)) {
  const_cast<QorTupleCollectionI*>(collection)->releaseNormalizedCells(cells);
}

QorTupleCollection::DuplicatedException::DuplicatedException(const DuplicatedException& other)
    : QorException(other), _collection(other._collection), _index(other._index), _cells(copyCells(other._cells)) {}

QorTupleCollection::DuplicatedException::~DuplicatedException() { delete _cells; }

void QorTupleCollection::DuplicatedException::print(std::ostream& os) const {
  os << "Duplicate in:";
  printCollection(os, _collection);
  os << " index=" << _index << "  tuple = ";
  QorTupleCellArray(_cells).display(os);
}

QorTupleCollection::DuplicatedKey::DuplicatedKey(const QorTupleCollectionI* collection, long index,
                                                 QorTupleCellArray cells)
    : DuplicatedException(collection, index, cells) {
  _message = "Duplicated key for set of tuple";
}

QorTupleCollection::DuplicatedTuple::DuplicatedTuple(const QorTupleCollectionI* collection, long index,
                                                     QorTupleCellArray cells)
    : DuplicatedException(collection, index, cells) {
  _message = "Duplicated tuple for set of tuple";
}

QorTupleCollection::UnknownReference::UnknownReference(const QorTupleCollectionI* collection,
                                                       const QorDataCollectionI* reference, QorTupleCellArray cells)
    : QorException("Unknwon reference in this set of tuples", 0),
      _collection(collection),
      _reference(reference),
      _cells(copyCells(cells)) {
  const_cast<QorTupleCollectionI*>(collection)->releaseNormalizedCells(cells);
}

QorTupleCollection::UnknownReference::UnknownReference(const UnknownReference& other)
    : QorException(other), _collection(other._collection), _reference(other._reference), _cells(copyCells(other._cells)) {}

QorTupleCollection::UnknownReference::~UnknownReference() { delete _cells; }

void QorTupleCollection::UnknownReference::print(std::ostream& os) const {
  os << "Unknown reference in:";
  printCollection(os, _collection);
  os << " refering to";
  printCollection(os, _reference);
  os << " reference = ";
  QorTupleCellArray(_cells).display(os);
}

QorTupleSetI::KAL3213::KAL3213(const QorTupleSetI* set)
    : QorException("Can not slice with nested constraints on subTuples", 0), _set(set) {}

void QorTupleSetI::KAL3213::print(std::ostream& os) const { os << "Can not slice with nested constraints on subTuples"; }

// ---------------------------------------------------------------- construction

QorTupleSetI::QorTupleSetI(QorEnvI* env, const QorTupleSchemaI* schema) : QorTupleCollectionI(env, schema, 0) {
  QorSetTupleSetListeners(this);
}

QorTupleSetI::QorTupleSetI(QorEnvI* env, const QorTupleSchemaI* schema, QorTupleCellArray defaults)
    : QorTupleCollectionI(env, schema, 0, defaults) {
  QorSetTupleSetListeners(this);
}

QorTupleSetI::QorTupleSetI(QorEnvI* env, QorTupleSetI* source) : QorTupleCollectionI(env, source) {
  QorSetTupleSetListeners(this);
}

QorTupleSetI::~QorTupleSetI() {
  clearTupleHash();
  delete _keyHash;
  _keyHash = nullptr;
  clearHashForSelect();
}

QorDataCollectionI* QorTupleSetI::copy() const {
  auto* c = new (_env) QorTupleSetI(_env, const_cast<QorTupleSetI*>(this));
  if (getName()) c->setName(getName());
  return c;
}

QorDataCollectionI* QorTupleSetI::makeClone(QorEnvI* env) const {
  return new (env) QorTupleSetI(env, const_cast<QorTupleSetI*>(this));
}

QorTupleSetI* QorTupleSetI::smartCopy() const {
  auto* c = new (_env) QorTupleSetI(_env, const_cast<QorTupleSetI*>(this));
  c->setName("");
  return c;
}

bool QorTupleSetI::isKeyEnabled() const {
  return _schema->getTotalColumnNumber() != _schema->getOrMakeTotalKeyIndexes().getSize();
}

QorGenAlloc* QorTupleSetI::getCellsMemManager() const { return _env->getGeneralAllocator(); }

QorTupleCollectionI* QorTupleSetI::cleanMe() {
  clearTupleHash();
  return this;
}

void QorTupleSetI::clearHashForSelect() {
  // Request caches are made by the query layer; nothing is cached here yet.
}

void QorTupleSetI::clearAllCaches() {
  if (_changeNotifier) _changeNotifier->change();
  clearHashForSelect();
  clearTupleHash();
}

void QorTupleSetI::clear() {
  QorTupleCollectionI::clear();
  clearAllCaches();
}

// ---------------------------------------------------------------- key hash

void QorTupleSetI::createTupleHash() {
  if (_keyHash) return;
  QorIntArray keys = _schema->getOrMakeTotalKeyIndexes();
  long k = keys.getSize();
  long h = _rowCount / 2;
  long buckets = 31 * ((h + 30) / 31);
  if (buckets == 0) buckets = 31;
  bool allInt = true, allNum = true, allAny = true, anyCollection = false;
  QorIntArray sets = _schema->getCollectionColumnIndexes();
  for (long i = 0; i < k; ++i) {
    QorDataCollectionI* col = getFlatColumn(keys[i]);
    if (!col->isIntDataColumn()) allInt = false;
    if (!col->isNumDataColumn()) allNum = false;
    if (col->getTypeInfo() != QorAnyDataColumnI::GetTypeInfo()) allAny = false;
    if (sets.getImpl() && sets.contains(keys[i])) anyCollection = true;
  }
  typedef QorTupleCells2IndexHash::HashFunction H;
  typedef QorTupleCells2IndexHash::CompFunction C;
  H hf;
  C cf;
  if (allInt || k == 0) {
    hf = k == 1 ? QorIntUnaryTupleCellsHashFunction : k == 2 ? QorIntBinaryTupleCellsHashFunction : QorIntTupleCellsHashFunction;
    cf = k == 1 ? QorIntUnaryTupleCellsCompFunction : k == 2 ? QorIntBinaryTupleCellsCompFunction : QorIntTupleCellsCompFunction;
  } else if (allNum) {
    hf = k == 1 ? QorNumUnaryTupleCellsHashFunction : k == 2 ? QorNumBinaryTupleCellsHashFunction : QorNumTupleCellsHashFunction;
    cf = k == 1 ? QorNumUnaryTupleCellsCompFunction : k == 2 ? QorNumBinaryTupleCellsCompFunction : QorNumTupleCellsCompFunction;
  } else if (allAny && !anyCollection) {
    hf = k == 1 ? QorAnyUnaryTupleCellsNoCollectionHashFunction : QorAnyTupleCellsNoCollectionHashFunction;
    cf = k == 1 ? QorAnyUnaryTupleCellsNoCollectionCompFunction : QorAnyTupleCellsNoCollectionCompFunction;
  } else if (allAny) {
    hf = k == 2 ? QorAnyBinaryTupleCellsHashFunction : QorAnyTupleCellsHashFunction;
    cf = k == 2 ? QorAnyBinaryTupleCellsCompFunction : QorAnyTupleCellsCompFunction;
  } else if (!anyCollection) {
    hf = QorMixedTupleCellsNoCollectionHashFunction;
    cf = QorMixedTupleCellsNoCollectionCompFunction;
  } else {
    hf = QorMixedTupleCellsHashFunction;
    cf = QorMixedTupleCellsCompFunction;
  }
  if (k == 0) {
    // A schema without any column: every tuple is the empty tuple.
    hf = QorMixedTupleCellsNoCollectionHashFunction;
    cf = QorMixedTupleCellsNoCollectionCompFunction;
  }
  _keyHash = new (_env->getGeneralAllocator()) QorTupleCells2IndexHash(_env->getGeneralAllocator(), buckets, hf, cf);
}

void QorTupleSetI::fillTupleHash() {
  createTupleHash();
  for (long r = _keyHash->getCount(); r < _rowCount; ++r)
    _keyHash->addWithoutCheck(makeKeyCells(r, getCellsMemManager()), r);
}

void QorTupleSetI::clearTupleHash() {
  if (!_keyHash) return;
  for (QorTupleCells2IndexHash::Iterator it(*_keyHash); it.ok(); ++it) delete it.getKey();
  _keyHash->clear();
  if (_int2Cells) _int2Cells->clear();
}

QorTupleCells2IndexHash::Entry* QorTupleSetI::lookupKey(QorTupleCellArrayI* key) const {
  auto* self = const_cast<QorTupleSetI*>(this);
  self->createTupleHash();
  // Rows the hash does not hold yet (after a copy or a cleaning) are entered first.
  if (_keyHash->getCount() < _rowCount) self->fillTupleHash();
  return _keyHash->lookup(key);
}

void QorTupleSetI::makeInt2Cells() {
  if (!_int2Cells) _int2Cells = new (_env) QorArrayI(_env->getGeneralAllocator(), 0, sizeof(void*));
  if (_rowCount == 0) return;
  createTupleHash();
  if (_keyHash->getCount() < _rowCount) fillTupleHash();
  if (_int2Cells->getSize() == _rowCount) return;
  _int2Cells->setSize(_rowCount);
  for (long r = 0; r < _rowCount; ++r) _int2Cells->at<QorTupleCellArrayI*>(r) = nullptr;
  for (QorTupleCells2IndexHash::Iterator it(*_keyHash); it.ok(); ++it) {
    long r = it.getValue();
    if (r >= 0 && r < _rowCount) _int2Cells->at<QorTupleCellArrayI*>(r) = it.getKey();
  }
}

QorArrayI* QorTupleSetI::makePointersToKeyColumns() const {
  auto* a = new (_env) QorArrayI(_env->getGeneralAllocator(), 0, sizeof(void*));
  QorIntArray keys = _schema->getOrMakeKeyIndexes();
  for (long i = 0, k = keys.getSize(); i < k; ++i) a->add<QorDataCollectionI*>(getColumn(keys[i]));
  return a;
}

// ---------------------------------------------------------------- commits

long QorTupleSetI::commit2HashTable(QorTupleCellArray cells, long check) {
  QorTupleCellArray norm = initNormalizedCommitCells(cells);
  QorTupleCellArrayI* key = nullptr;
  try {
    key = makeKeyCells(norm, getCellsMemManager());
    QorTupleCellArray(key).convertTo(this, static_cast<const QorTupleSchemaI*>(nullptr));
    long n = _rowCount;
    if (check) {
      QorTupleCells2IndexHash::Entry* e = lookupKey(key);
      if (e) {
        long r = e->value;
        if (isKeyEnabled()) {
          replaceScratch(_compareCells, makeTupleCells(r));
          if (!(QorTupleCellArray(_compareCells) == norm)) {
            QorTupleCollection::DuplicatedKey dup(this, r, QorTupleCellArray(key));
            delete key;
            key = nullptr;
            throw dup;
          }
        }
        delete key;
        releaseNormalizedCells(cells);
        return r;
      }
    } else {
      createTupleHash();
      if (_keyHash->getCount() < _rowCount) fillTupleHash();
    }
    _keyHash->addWithoutCheck(key, n);
    key = nullptr;
    setSize(n + 1);
    if (_int2Cells) _int2Cells->clear();
  } catch (...) {
    delete key;
    releaseNormalizedCells(cells);
    throw;
  }
  releaseNormalizedCells(cells);
  return _rowCount - 1;
}

long QorTupleSetI::commit(QorTupleCellArray cells, long check) {
  checkNotLocked();
  long n = _rowCount;
  long r = commit2HashTable(cells, check);
  if (_rowCount != n + 1) return r;
  QorTupleCellArray norm = initNormalizedCommitCells(cells);
  try {
    norm.convertTo(this, static_cast<const QorTupleSchemaI*>(nullptr));
    prepareSetCells(norm);
    commitWithoutSize(norm, 0);
  } catch (...) {
    // The row never became whole: its key and any values written go again.
    releaseNormalizedCells(cells);
    QorTupleCellArrayI* key = makeKeyCellsForRollback(n);
    if (key) {
      if (QorTupleCells2IndexHash::Entry* e = _keyHash->lookup(key)) {
        if (e->value == n) {
          QorTupleCellArrayI* stored = e->key;
          _keyHash->remove(key);
          delete stored;
        }
      }
      delete key;
    }
    for (long p = 0, m = getFlatColumnNumber(); p < m; ++p) {
      QorDataCollectionI* col = getFlatColumn(p);
      auto* d = static_cast<QorDiscreteDataCollectionI*>(col);
      if (d->getSize() <= n) continue;
      switch (col->getDataType()) {
        case QorDataCollection::IntDataColumn: static_cast<QorIntDataColumnI*>(col)->remove(n); break;
        case QorDataCollection::NumDataColumn: static_cast<QorNumDataColumnI*>(col)->remove(n); break;
        default: static_cast<QorAnyDataColumnI*>(col)->remove(n); break;
      }
    }
    setSize(n);
    if (_int2Cells) _int2Cells->clear();
    throw;
  }
  releaseNormalizedCells(cells);
  if (_changeNotifier) _changeNotifier->addTuple(_rowCount - 1);
  clearHashForSelect();
  return _rowCount - 1;
}

// The key cells the hash holds for row n, found by value.
QorTupleCellArrayI* QorTupleSetI::makeKeyCellsForRollback(long n) const {
  if (!_keyHash) return nullptr;
  for (QorTupleCells2IndexHash::Iterator it(*_keyHash); it.ok(); ++it)
    if (it.getValue() == n) {
      QorGenAlloc* a = getCellsMemManager();
      return new (a) QorTupleCellArrayI(a, it.getKey());
    }
  return nullptr;
}

long QorTupleSetI::commit(QorTuplePatternI*) {
  throw QorWrongUsage("QorTupleSetI::commit(QorTuplePatternI*) : cannot be called on a tuple set");
}

long QorTupleSetI::commit(long row, QorTuplePathBuffer buffer, long check) {
  if (isLocked() && row != -1) refuseLocked();
  QorTuplePathBufferI* b = buffer.check();
  if (!b->isSorted()) b->sort(this);
  if (b->getSize() != getFlatColumnNumber()) throw QorWrongUsage("QorTupleSetI::commit: bad size of buffer");
  QorTupleCellArray cells = getOrMakeSharedTupleCells(buffer);
  if (row == -1) return commit(cells, check);
  return setLine(row, cells, check);
}

long QorTupleSetI::commit(QorTupleBuffer buffer, long check) {
  QorTupleBufferI* b = buffer.getImpl();
  long row = b->getIndex() == -1 ? -1 : getAbsoluteIndexFromTupleIndex(b->getIndex());
  long r = commit(row, QorTuplePathBuffer(b->getLocalBuffer()), check);
  // A write-back keeps the buffer on its row.
  if (r == -1) r = row;
  b->setIndex(r == -1 ? -1 : getTupleIndexFromAbsoluteIndex(r));
  return b->getIndex();
}

long QorTupleSetI::commit(QorTupleBuffer buffer) {
  if (isLocked() && buffer.getImpl()->getIndex() != -1) refuseLocked();
  return commit(buffer, 1);
}

long QorTupleSetI::setLine(long row, QorTupleCellArray cells, long check) {
  QorTupleCellArray norm = initNormalizedCommitCells(cells);
  try {
    checkNotLocked();
    norm.convertTo(this, static_cast<const QorTupleSchemaI*>(nullptr));
    QorTupleCellArray key = getOrMakeSharedKeyCells(norm);
    bool keyEntryStays = false;
    if (check) {
      QorTupleCells2IndexHash::Entry* e = lookupKey(key.getImpl());
      if (e && e->value != row) {
        long f = e->value;
        if (!isKeyEnabled()) throw QorTupleCollection::DuplicatedTuple(this, f, norm);
        replaceScratch(_compareCells, makeTupleCells(f));
        if (!(QorTupleCellArray(_compareCells) == norm)) throw QorTupleCollection::DuplicatedKey(this, f, key);
        // The same tuple on another row: the set would hold it twice.
        throw QorTupleCollection::DuplicatedTuple(this, f, norm);
      } else if (e) {
        keyEntryStays = true;
      }
    } else {
      lookupKey(key.getImpl());
    }
    if (!keyEntryStays) {
      QorTupleCellArrayI* current = makeKeyCells(row, nullptr);
      if (QorTupleCells2IndexHash::Entry* e = _keyHash->lookup(current)) {
        QorTupleCellArrayI* stored = e->key;
        _keyHash->remove(current);
        delete stored;
      }
      delete current;
      if (_int2Cells) _int2Cells->clear();
    }
    QorTupleCollectionI::setLine(row, norm);
    if (!keyEntryStays) {
      // The set's change listener may have filed the new key already.
      QorTupleCellArrayI* fresh = makeKeyCells(row, getCellsMemManager());
      if (_keyHash->lookup(fresh))
        delete fresh;
      else
        _keyHash->addWithoutCheck(fresh, row);
    }
  } catch (...) {
    releaseNormalizedCells(cells);
    throw;
  }
  releaseNormalizedCells(cells);
  clearHashForSelect();
  return -1;
}

// ---------------------------------------------------------------- lookup

long QorTupleSetI::getIndex(QorTupleCellArray cells) {
  if (_rowCount == 0) return -1;
  QorTupleCellArray norm = initNormalizedFindCells(cells);
  long r = -1;
  try {
    norm.convertTo(this, static_cast<const QorTupleSchemaI*>(nullptr));
    QorTupleCellArray probe = isKeyEnabled() ? getOrMakeSharedKeyCells(norm) : norm;
    QorTupleCells2IndexHash::Entry* e = lookupKey(probe.getImpl());
    if (e) r = e->value;
  } catch (...) {
    releaseNormalizedCells(cells);
    throw;
  }
  releaseNormalizedCells(cells);
  return r;
}

long QorTupleSetI::getIndex(const QorTupleI* tuple) const {
  if (!tuple || tuple->getIndex() < 0) return -1;
  QorTupleCollectionI* other = tuple->getCollection();
  if (other == this) return tuple->getIndex();
  if (!other) return -1;
  if (!QorTupleSchemaI::equals(other->getSchema(), _schema) &&
      !QorTupleSchemaI::equals(other->getSchema(), _schema->getOrMakeSharedKeySchema()))
    return -1;
  QorTupleCellArray cells(other->makeTupleCells(other->getAbsoluteIndexFromTupleIndex(tuple->getIndex())));
  long r;
  try {
    r = const_cast<QorTupleSetI*>(this)->getIndex(cells);
  } catch (...) {
    cells.end();
    throw;
  }
  cells.end();
  return r < 0 ? -1 : getTupleIndexFromAbsoluteIndex(r);
}

long QorTupleSetI::getIndex(QorTuple tuple) const { return getIndex(tuple.getImpl()); }

QorInt QorTupleSetI::getIndex(QorAny value) const {
  auto* obj = static_cast<QorRtti*>(static_cast<QorRttiEnvObjectI*>(value));
  if (obj && obj->isType(QorTupleI::GetTypeInfo())) return getIndex(static_cast<const QorTupleI*>(value));
  throw QorNotImplemented("QorTupleCollectionI::getIndex is not implemented");
}

bool QorTupleSetI::isIn(QorTuplePathBuffer buffer) {
  if (hasReference()) throw QorWrongUsage("QorTupleSetI::isIn with reference is not implemented");
  return getIndex(getOrMakeSharedTupleCells(buffer)) != -1;
}

bool QorTupleSetI::isIn(QorTupleBuffer buffer) { return isIn(QorTuplePathBuffer(buffer.getLocalBuffer())); }

QorTupleI* QorTupleSetI::find(QorTuplePathBuffer buffer) {
  if (hasReference()) throw QorWrongUsage("QorTupleSetI::find with reference is not implemented");
  long r = getIndex(getOrMakeSharedTupleCells(buffer));
  if (r < 0) return nullptr;
  return new (_env) QorTupleI(_env, this, getTupleIndexFromAbsoluteIndex(r));
}

QorTupleI* QorTupleSetI::find(QorTupleBuffer buffer) { return find(QorTuplePathBuffer(buffer.getLocalBuffer())); }

// ---------------------------------------------------------------- removal

void QorTupleSetI::remove(long row) {
  replaceScratch(_compareCells, makeTupleCells(row));
  remove(QorTupleCellArray(_compareCells));
}

void QorTupleSetI::remove(QorTupleCellArray cells) {
  checkNotLocked();
  long r = getIndex(cells);
  if (r < 0) return;
  QorTupleCellArrayI* key = makeKeyCells(r, nullptr);
  if (QorTupleCells2IndexHash::Entry* e = _keyHash->lookup(key)) {
    QorTupleCellArrayI* stored = e->key;
    _keyHash->remove(key);
    delete stored;
  }
  delete key;
  removeValuesOnly(r);
  updateTupleHashAfterRemove(r);
  if (_changeNotifier) _changeNotifier->removeTuple(r);
  clearHashForSelect();
}

void QorTupleSetI::updateTupleHashAfterRemove(long row) {
  if (_int2Cells) _int2Cells->clear();
  if (!_keyHash) return;
  for (QorTupleCells2IndexHash::Iterator it(*_keyHash); it.ok(); ++it)
    if (it.getEntry()->value > row) it.getEntry()->value -= 1;
}

void QorTupleSetI::fillColumns() {
  if (isKeyEnabled()) throw QorWrongUsage("Can not call QorTupleSetI::fillColumns on a set with keys");
  if (_rowCount == 0 || getFlatColumnNumber() == 0) return;
  makeInt2Cells();
  long written = static_cast<QorDiscreteDataCollectionI*>(getFlatColumn(0))->getSize();
  for (long r = written; r < _rowCount; ++r) commitWithoutSize(QorTupleCellArray(_int2Cells->at<QorTupleCellArrayI*>(r)), 0);
  checkReferences();
}

// ---------------------------------------------------------------- select

QorIntArray QorTupleSetI::select(long value, QorDataCollectionI* column, long& owned,
                                 QorTuplePath::QorTupleRequestType type) const {
  if (column->getDataType() == QorDataCollection::NumDataColumn)
    return select(static_cast<double>(value), column, owned, type);
  auto* c = static_cast<QorIntDataColumnI*>(column);
  switch (type) {
    case QorTuplePath::Equal: return c->find(value, owned);
    case QorTuplePath::GreaterOrEqual: return c->findGe(value, owned);
    case QorTuplePath::LessOrEqual: return c->findLe(value, owned);
  }
  throw QorWrongUsage("QorIntArray QorTupleSetI::select");
}

QorIntArray QorTupleSetI::select(double value, QorDataCollectionI* column, long& owned,
                                 QorTuplePath::QorTupleRequestType type) const {
  auto* c = static_cast<QorNumDataColumnI*>(column);
  switch (type) {
    case QorTuplePath::Equal: return c->find(value, owned);
    case QorTuplePath::GreaterOrEqual: return c->findGe(value, owned);
    case QorTuplePath::LessOrEqual: return c->findLe(value, owned);
  }
  throw QorWrongUsage("QorIntArray QorTupleSetI::select");
}

QorIntArray QorTupleSetI::select(void* value, QorDataCollectionI* column, long& owned) const {
  return static_cast<QorAnyDataColumnI*>(column)->find(value, owned);
}

QorIntArray QorTupleSetI::select(const QorTuplePath* path, long& owned) const {
  if (!path) throw QorWrongUsage("bad slicing");
  QorDataCollectionI* column = getFlatColumn(getInternalId(path->getPath()));
  const QorTupleCell& c = path->getCell();
  if (c.type == 7) return select(static_cast<long>(c.value), column, owned, path->getRequestType());
  if (c.type == 8) {
    if (column->getDataType() == QorDataCollection::IntDataColumn) {
      double d = QorTuplePath::NumOf(c);
      return select(static_cast<long>(d), column, owned, path->getRequestType());
    }
    return select(QorTuplePath::NumOf(c), column, owned, path->getRequestType());
  }
  return select(QorTuplePath::AnyOf(c), column, owned);
}
