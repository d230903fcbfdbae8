#include "language/tuples/tuple_cells.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "language/tuples/tupleset.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"

const char* const QorTupleNegativeIndexText = "ASSERT FAILED: Index out of bounds operation: negative index";
const char* const QorTupleIndexTooBigText =
    "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to size of array";
const char* const QorTupleAnyIndexTooBigText =
    "ASSERT FAILED: X& QorArray::operator[] (QorAny i) : Out of bounds operation: index superior to size of array";

void QorTupleCheckPosition(long i, long n) {
  if (i < 0) throw QorWrongUsage(QorTupleNegativeIndexText);
  if (i >= n) throw QorWrongUsage(QorTupleIndexTooBigText);
}

void QorTupleCheckAnyPosition(long i, long n) {
  if (i < 0) throw QorWrongUsage(QorTupleNegativeIndexText);
  if (i >= n) throw QorWrongUsage(QorTupleAnyIndexTooBigText);
}

// ---------------------------------------------------------------- cells

double QorTuplePath::NumOf(const QorTupleCell& c) {
  double d;
  std::memcpy(&d, &c.value, sizeof d);
  return d;
}

long QorTuplePath::GetIntValue(const QorTupleCell& c) {
  if (c.type == 7) return static_cast<long>(c.value);
  if (c.type == 8) {
    double d = NumOf(c);
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.3e18) return static_cast<long>(d);
  }
  throw QorWrongUsage("QorTuplePath::QorTupleCell::getIntValue() type not int nor num");
}

double QorTuplePath::GetNumValue(const QorTupleCell& c) {
  if (c.type == 8) return NumOf(c);
  if (c.type == 7) return static_cast<double>(static_cast<long>(c.value));
  throw QorWrongUsage("QorTuplePath::QorTupleCell::getNumValue() type not num nor int");
}

QorTupleCell QorTuplePath::MakeIntCell(long v) { return QorTupleCell{7, static_cast<uint64_t>(v)}; }

QorTupleCell QorTuplePath::MakeNumCell(double v) {
  QorTupleCell c{8, 0};
  std::memcpy(&c.value, &v, sizeof v);
  return c;
}

QorTupleCell QorTuplePath::MakeAnyCell(const void* v) {
  return QorTupleCell{9, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(v))};
}

QorTuplePath::QorTuplePath(QorEnvI* env, QorArrayI* path, QorTupleCell cell, QorTupleRequestType type)
    : QorEnvObjectI(env), _cell(cell), _path(path), _requestType(type) {
  if (!path) throw QorEmptyHandleException("QorTuplePath: path is empty");
}

QorTuplePath::~QorTuplePath() { delete _path; }

bool QorTuplePath::isPath(const QorArrayI* other) const {
  if (other == _path) return true;
  if (!other || other->getSize() != _path->getSize()) return false;
  for (long i = _path->getSize() - 1; i >= 0; --i)
    if (other->at<long>(i) != _path->at<long>(i)) return false;
  return true;
}

bool QorTuplePath::isPath(long n, const long* idx) const {
  if (n != _path->getSize()) return false;
  for (long i = n - 1; i >= 0; --i)
    if (idx[i] != _path->at<long>(i)) return false;
  return true;
}

static void displayCollectionCell(std::ostream& os, void* p) {
  auto* obj = static_cast<QorKalBaseObjectI*>(p);
  if (!obj) return;
  if (obj->isSymbol()) {
    const char* text = static_cast<QorSymbolI*>(obj)->getName();
    if (!text) {
      os.setstate(std::ios::badbit);
      return;
    }
    os << text;
    return;
  }
  os << QorDataCollection(static_cast<QorDataCollectionI*>(obj));
}

void QorTuplePath::display(std::ostream& os) const {
  os << "column(";
  long n = _path->getSize();
  if (n == 1) {
    os << _path->at<long>(0);
  } else {
    for (long i = 0; i < n; ++i) os << _path->at<long>(i) << ".";
  }
  os << ")";
  switch (_requestType) {
    case GreaterOrEqual: os << " >= "; break;
    case LessOrEqual: os << " <= "; break;
    default: os << " = "; break;
  }
  if (_cell.type == 7) {
    os << static_cast<long>(_cell.value) << " ";
  } else if (_cell.type == 8) {
    os << NumOf(_cell) << " ";
  } else if (_cell.type == 9) {
    auto* obj = static_cast<QorKalBaseObjectI*>(AnyOf(_cell));
    if (obj && obj->isSymbol()) {
      const char* text = static_cast<QorSymbolI*>(obj)->getName();
      os << (text ? text : "(null)") << " ";
    } else if (obj) {
      os << QorDataCollection(static_cast<QorDataCollectionI*>(static_cast<void*>(obj))) << " ";
    }
  }
}

// Collection cells are equal when their collections hold the same items in
// the same order.
static bool sameCollection(void* pa, void* pb) {
  if (pa == pb) return true;
  if (!pa || !pb) return false;
  auto* a = static_cast<QorDiscreteDataCollectionI*>(static_cast<QorDataCollectionI*>(pa));
  auto* b = static_cast<QorDiscreteDataCollectionI*>(static_cast<QorDataCollectionI*>(pb));
  return QorDiscreteDataCollection(a) == QorDiscreteDataCollection(b);
}

bool compareCells(QorTupleCell a, QorTupleCell b) {
  if (a.type == 7) {
    if (b.type == 7) return a.value == b.value;
    double bv = b.type == 8 ? QorTuplePath::NumOf(b) : static_cast<double>(static_cast<long>(b.value));
    return static_cast<double>(static_cast<long>(a.value)) == bv;
  }
  if (a.type == 9) {
    auto* obj = static_cast<QorKalBaseObjectI*>(QorTuplePath::AnyOf(a));
    if (!obj || obj->isSymbol()) return a.value == b.value;
    return sameCollection(obj, QorTuplePath::AnyOf(b));
  }
  double av = QorTuplePath::NumOf(a);
  if (b.type == 8) return av == QorTuplePath::NumOf(b);
  return av == static_cast<double>(static_cast<long>(b.value));
}

// ---------------------------------------------------------------- cell arrays

QorTupleCellArray::QorTupleCellArray(const QorMemoryManager& mm, long n) : _impl(new (mm) QorTupleCellArrayI(mm, n)) {}

QorTupleCell& QorTupleCellArray::operator[](long i) const {
  QorTupleCheckPosition(i, _impl->getSize());
  return (*_impl)[i];
}

bool QorTupleCellArray::isSymbolValue(long i) const {
  const QorTupleCell& c = (*this)[i];
  if (c.type != 9 || !c.value) return false;
  return static_cast<QorRtti*>(static_cast<QorKalBaseObjectI*>(QorTuplePath::AnyOf(c)))
      ->isType(QorSymbolI::GetTypeInfo());
}

// The cell type is declared elsewhere without a way to grow; the array is
// rebuilt in place at exactly the new size.
static void resizeCells(QorTupleCellArrayI* a, long n, const QorTupleCell* tail, long tailCount) {
  QorGenAlloc* alloc = a->getAllocator();
  long old = a->getSize();
  long keep = old < n ? old : n;
  QorTupleCell* saved = nullptr;
  if (keep > 0) {
    saved = static_cast<QorTupleCell*>(alloc->alloc(sizeof(QorTupleCell) * static_cast<size_t>(keep)));
    std::memcpy(static_cast<void*>(saved), a->getCells(), sizeof(QorTupleCell) * static_cast<size_t>(keep));
  }
  std::vector<QorTupleCell> tailCopy(tail, tail + tailCount);
  a->clear();
  std::destroy_at(a);
  ::new (static_cast<void*>(a)) QorTupleCellArrayI(QorMemoryManager(alloc), n + tailCount);
  if (keep > 0) {
    std::memcpy(static_cast<void*>(a->getCells()), saved, sizeof(QorTupleCell) * static_cast<size_t>(keep));
    alloc->free(saved, sizeof(QorTupleCell) * static_cast<size_t>(keep));
  }
  if (tailCount > 0)
    std::memcpy(static_cast<void*>(a->getCells() + n), tailCopy.data(), sizeof(QorTupleCell) * static_cast<size_t>(tailCount));
}

void QorTupleCellArray::add(QorTupleCell c) const { resizeCells(_impl, _impl->getSize(), &c, 1); }

void QorTupleCellArray::add(const QorTupleCellArrayI* other) const {
  if (!other || other->getSize() == 0) return;
  resizeCells(_impl, _impl->getSize(), other->getCells(), other->getSize());
}

void QorTupleCellArray::resize(long n) const {
  if (n == _impl->getSize()) return;
  resizeCells(_impl, n, nullptr, 0);
}

void QorTupleCellArray::endAll() const {
  for (long i = 0, n = _impl->getSize(); i < n; ++i) {
    QorTupleCell& c = (*_impl)[i];
    if (c.type != 9 || !c.value) continue;
    auto* obj = static_cast<QorKalBaseObjectI*>(QorTuplePath::AnyOf(c));
    if (obj->isSymbol()) continue;
    QorDataCollection(static_cast<QorDataCollectionI*>(obj)).end();
  }
}

QorTupleCellArray QorTupleCellArray::makeSlice(long index, long count) const {
  QorGenAlloc* alloc = _impl->getAllocator();
  QorTupleCellArray r(new (alloc) QorTupleCellArrayI(QorMemoryManager(alloc), count));
  for (long i = 0; i < count; ++i) {
    try {
      (*r._impl)[i] = (*this)[index + i];
    } catch (...) {
      r.end();
      throw;
    }
  }
  return r;
}

void QorTupleCellArray::fillSlice(QorTupleCellArray dst, long a, long count) const {
  dst.resize(count);
  for (long i = 0; i < count; ++i) dst[i] = (*this)[a + i];
}

void QorTupleCellArray::display(std::ostream& os) const {
  os << "{";
  for (long i = 0, n = _impl ? _impl->getSize() : 0; i < n; ++i) {
    const QorTupleCell& c = (*_impl)[i];
    if (c.type == 7) {
      os << "int:" << static_cast<long>(c.value) << " ";
    } else if (c.type == 8) {
      os << "num:" << QorTuplePath::NumOf(c) << " ";
    } else if (c.type == 9) {
      os << "any:";
      displayCollectionCell(os, QorTuplePath::AnyOf(c));
      os << " ";
    } else {
      os << "unknown...";
    }
  }
  os << "}\n";
}

std::ostream& operator<<(std::ostream& os, const QorTupleCellArray& cells) {
  cells.display(os);
  return os;
}

static QorSymbolI* symbolIn(QorEnvI* env, QorSymbolI* s) {
  if (!s || s->getEnv() == env || !s->getName()) return s;
  return env->makeSymbol(s->getName());
}

void QorTupleCellArray::convertTo(const QorTupleCollectionI* collection, QorEnvI* env) const {
  const QorTupleSchemaI* schema = collection->getSchema();
  QorIntArray list = _impl->getSize() == collection->getFlatColumnNumber() ? schema->getSymbolColsAbsIdx()
                                                                             : schema->getSymbolKeyRanks();
  if (!list.getImpl()) return;
  for (long i = 0, n = list.getSize(); i < n; ++i) {
    QorTupleCell& c = (*this)[list[i]];
    auto* obj = static_cast<QorKalBaseObjectI*>(QorTuplePath::AnyOf(c));
    if (obj && obj->isSymbol()) c = QorTuplePath::MakeAnyCell(symbolIn(env, static_cast<QorSymbolI*>(obj)));
  }
}

void QorTupleCellArray::convertTo(const QorTupleCollectionI* collection, const QorTupleSchemaI* schema) const {
  const QorTupleSchemaI* own = collection->getSchema();
  if (schema == own) return;
  QorEnvI* env = collection->getEnv();
  bool whole = _impl->getSize() == collection->getFlatColumnNumber();
  QorIntArray ints, nums, syms, sets;
  if (!whole) {
    QorIntArray keys = own->getOrMakeTotalKeyIndexes();
    if (_impl->getSize() != keys.getSize()) return;
    ints = own->getIntKeyRanks();
    nums = own->getNumKeyRanks();
    syms = own->getSymbolKeyRanks();
  } else {
    ints = own->getIntColsAbsIdx();
    nums = own->getNumColsAbsIdx();
    syms = own->getSymbolColsAbsIdx();
    sets = own->getCollectionColumnIndexes();
  }
  for (long i = 0, n = ints.getImpl() ? ints.getSize() : 0; i < n; ++i) {
    QorTupleCell& c = (*this)[ints[i]];
    if (c.type == 8) c = QorTuplePath::MakeIntCell(static_cast<long>(QorTuplePath::NumOf(c)));
  }
  for (long i = 0, n = nums.getImpl() ? nums.getSize() : 0; i < n; ++i) {
    QorTupleCell& c = (*this)[nums[i]];
    if (c.type == 7) c = QorTuplePath::MakeNumCell(static_cast<double>(static_cast<long>(c.value)));
  }
  for (long i = 0, n = syms.getImpl() ? syms.getSize() : 0; i < n; ++i) {
    QorTupleCell& c = (*this)[syms[i]];
    if (c.type != 9)
      throw QorWrongUsage(whole ? "expecting a string and found an integer/float" : "bad slot type in tuple");
    auto* obj = static_cast<QorKalBaseObjectI*>(QorTuplePath::AnyOf(c));
    if (obj && obj->isSymbol()) c = QorTuplePath::MakeAnyCell(symbolIn(env, static_cast<QorSymbolI*>(obj)));
  }
  for (long i = 0, n = sets.getImpl() ? sets.getSize() : 0; i < n; ++i) {
    QorTupleCell& c = (*this)[sets[i]];
    if (c.type != 9) throw QorWrongUsage("expecting a collection and found an integer/float");
    auto* set = static_cast<QorDataCollectionI*>(QorTuplePath::AnyOf(c));
    if (set && set->getEnv() != env) c = QorTuplePath::MakeAnyCell(set->makeClone(env));
  }
}

void QorTupleCellArray::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

static bool sameSymbolText(QorSymbolI* a, QorSymbolI* b) {
  if (a == b) return true;
  if (!a || !b || a->getEnv() == b->getEnv()) return false;
  return a->getName() && b->getName() && std::strcmp(a->getName(), b->getName()) == 0;
}

bool operator==(QorTupleCellArray a, QorTupleCellArray b) {
  if (a.getImpl() == b.getImpl()) return true;
  long n = a.getSize();
  if (n != b.getSize()) return false;
  for (long i = 0; i < n; ++i) {
    const QorTupleCell& x = (*a.getImpl())[i];
    const QorTupleCell& y = (*b.getImpl())[i];
    if (x.type == 9 && y.type == 9) {
      auto* ox = static_cast<QorKalBaseObjectI*>(QorTuplePath::AnyOf(x));
      auto* oy = static_cast<QorKalBaseObjectI*>(QorTuplePath::AnyOf(y));
      if (ox == oy) continue;
      if (!ox || !oy) return false;
      if (ox->isSymbol() || oy->isSymbol()) {
        if (!ox->isSymbol() || !oy->isSymbol()) return false;
        if (!sameSymbolText(static_cast<QorSymbolI*>(ox), static_cast<QorSymbolI*>(oy))) return false;
        continue;
      }
      if (!sameCollection(ox, oy)) return false;
      continue;
    }
    if (x.type == 9 || y.type == 9) return false;
    if (!compareCells(x, y)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- path lists

QorTuplePathListI::~QorTuplePathListI() {
  if (_paths) _env->free(_paths, sizeof(QorTuplePath*) * static_cast<size_t>(_count));
}

void QorTuplePathListI::add(QorTuplePath* p) {
  auto** fresh = static_cast<QorTuplePath**>(_env->alloc(sizeof(QorTuplePath*) * static_cast<size_t>(_count + 1)));
  if (_count) std::memcpy(fresh, _paths, sizeof(QorTuplePath*) * static_cast<size_t>(_count));
  fresh[_count] = p;
  if (_paths) _env->free(_paths, sizeof(QorTuplePath*) * static_cast<size_t>(_count));
  _paths = fresh;
  ++_count;
}

void QorTuplePathListI::setSize(long n) {
  QorTuplePath** fresh = n > 0 ? static_cast<QorTuplePath**>(_env->alloc(sizeof(QorTuplePath*) * static_cast<size_t>(n))) : nullptr;
  if (_paths) _env->free(_paths, sizeof(QorTuplePath*) * static_cast<size_t>(_count));
  _paths = fresh;
  _count = n;
}

QorTuplePath*& QorTuplePathListI::operator[](long i) {
  QorTupleCheckPosition(i, _count);
  return _paths[i];
}

// ---------------------------------------------------------------- path buffers

QorTuplePathBufferI::QorTuplePathBufferI(QorEnvI* env) : QorEnvObjectI(env), _paths(new (env) QorTuplePathListI(env)) {}

QorTuplePathBufferI::~QorTuplePathBufferI() {
  clear();
  delete _paths;
}

void QorTuplePathBufferI::clear() {
  for (long i = 0, n = _paths->getSize(); i < n; ++i) delete _paths->get(i);
  _paths->setSize(0);
  _sorted = 0;
}

void QorTuplePathBufferI::display(std::ostream& os) const {
  for (long i = 0, n = _paths->getSize(); i < n; ++i) {
    if (i) os << " And ";
    _paths->get(i)->display(os);
  }
}

QorTuplePath* QorTuplePathBufferI::contains(const QorIntArray& path) const {
  for (long i = 0, n = _paths->getSize(); i < n; ++i)
    if (_paths->get(i)->isPath(path.getImpl())) return _paths->get(i);
  return nullptr;
}

QorTuplePath* QorTuplePathBufferI::contains(long c) const { return contains(1, &c); }

QorTuplePath* QorTuplePathBufferI::contains(long n, const long* idx) const {
  for (long i = 0, m = _paths->getSize(); i < m; ++i)
    if (_paths->get(i)->isPath(n, idx)) return _paths->get(i);
  return nullptr;
}

void QorTuplePathBufferI::sort(const QorTupleCollectionI* collection) {
  long n = _paths->getSize();
  if (n <= 1) {
    _sorted = 1;
    return;
  }
  std::vector<long> pos(static_cast<size_t>(n));
  bool unsorted = false;
  for (long i = 0; i < n; ++i) {
    pos[i] = collection->getInternalId(_paths->get(i)->getPath());
    if (i && pos[i] < pos[i - 1]) unsorted = true;
  }
  if (unsorted) {
    std::vector<QorTuplePath*> aside(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) aside[i] = _paths->get(i);
    std::vector<long> order(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](long a, long b) { return pos[a] < pos[b]; });
    for (long i = 0; i < n; ++i) (*_paths)[i] = aside[order[i]];
  }
  _sorted = 1;
}

QorTuplePath* QorTuplePathBufferI::addCell(const QorIntArray& path, QorTupleCell cell) {
  auto* p = new (_env) QorTuplePath(_env, path.getImpl(), cell);
  _paths->add(p);
  return p;
}

QorTuplePath* QorTuplePathBufferI::add(const QorIntArray& path, long v) {
  return addCell(path, QorTuplePath::MakeIntCell(v));
}
QorTuplePath* QorTuplePathBufferI::add(const QorIntArray& path, double v) {
  return addCell(path, QorTuplePath::MakeNumCell(v));
}
QorTuplePath* QorTuplePathBufferI::add(const QorIntArray& path, void* v) {
  return addCell(path, QorTuplePath::MakeAnyCell(v));
}

QorArrayI* QorTuplePathBufferI::newPath(long n, const long* idx) const {
  auto* a = new (_env) QorArrayI(_env, 0, sizeof(long));
  for (long i = 0; i < n; ++i) a->add<long>(idx[i]);
  return a;
}

QorTuplePath* QorTuplePathBufferI::addOnceCell(long c, QorTupleCell cell) { return addOnceCell(1, &c, cell); }

QorTuplePath* QorTuplePathBufferI::addOnceCell(const QorIntArray& path, long own, QorTupleCell cell) {
  if (!path.getImpl()) throw QorEmptyHandleException("QorTuplePath: path is empty");
  if (QorTuplePath* p = contains(path)) {
    p->setCell(cell);
    if (own && p->getPath().getImpl() != path.getImpl()) QorIntArray(path).end();
    return p;
  }
  if (own) return addCell(path, cell);
  QorArrayI* copy = newPath(0, nullptr);
  for (long i = 0; i < path.getSize(); ++i) copy->add<long>(path[i]);
  return addCell(QorIntArray(copy), cell);
}

QorTuplePath* QorTuplePathBufferI::addOnceCell(long n, const long* idx, QorTupleCell cell) {
  if (QorTuplePath* p = contains(n, idx)) {
    p->setCell(cell);
    return p;
  }
  return addCell(QorIntArray(newPath(n, idx)), cell);
}

void QorTuplePathBufferI::import(const QorIntArray& prefix, const QorTupleI* t) {
  if (!t || t->getIndex() == -1) throw QorWrongUsage("The tuple doesn't exist. Maybe a commit is missing.");
  QorTupleCollectionI* coll = t->getCollection();
  QorTuplePathBuffer line = coll->makeLine(coll->getAbsoluteIndexFromTupleIndex(t->getIndex()));
  QorTuplePathBufferI* l = line.getImpl();
  for (long i = 0, n = l->getSize(); i < n; ++i) {
    const QorTuplePath* p = l->getPath(i);
    QorTupleCell c = p->getCell();
    if (c.type < 7 || c.type > 9) continue;
    QorArrayI* a = newPath(0, nullptr);
    for (long j = 0; j < (prefix.getImpl() ? prefix.getSize() : 0); ++j) a->add<long>(prefix[j]);
    for (long j = 0; j < p->getLength(); ++j) a->add<long>(p->getIndex(j));
    addOnceCell(QorIntArray(a), 1, c);
  }
  line.end();
}

void QorTuplePathBufferI::import(long c, const QorTupleI* t) {
  QorIntArray prefix(newPath(1, &c));
  try {
    import(prefix, t);
  } catch (...) {
    prefix.end();
    throw;
  }
  prefix.end();
}

void QorTuplePathBufferI::import(long n, const long* idx, const QorTupleI* t) {
  QorIntArray prefix(newPath(n, idx));
  try {
    import(prefix, t);
  } catch (...) {
    prefix.end();
    throw;
  }
  prefix.end();
}

void QorTuplePathBufferI::import(const QorTuplePathBufferI* other, long c) {
  for (long i = 0, n = other->getSize(); i < n; ++i) {
    const QorTuplePath* p = other->getPath(i);
    QorTupleCell cell = p->getCell();
    if (cell.type < 7 || cell.type > 9) continue;
    if (c == -1) {
      if (QorTuplePath* mine = contains(p->getPath())) {
        mine->setCell(cell);
        continue;
      }
    }
    QorArrayI* a = newPath(0, nullptr);
    if (c >= 0) a->add<long>(c);
    for (long j = 0; j < p->getLength(); ++j) a->add<long>(p->getIndex(j));
    addCell(QorIntArray(a), cell);
  }
}

QorTuplePathBuffer::QorTuplePathBuffer(const QorEnv& env)
    : _impl(new (env.getImpl()) QorTuplePathBufferI(env.getImpl())) {}

QorTuplePathBufferI* QorTuplePathBuffer::check() const {
  if (!_impl) throw QorWrongUsage("ASSERT FAILED: QorTuplePathBuffer: Using empty handle");
  return _impl;
}

void QorTuplePathBuffer::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

std::ostream& operator<<(std::ostream& os, const QorTuplePathBuffer& b) {
  if (b.getImpl()) b.getImpl()->display(os);
  return os;
}

// ---- collection equality: the same items in the same order

bool operator==(QorAnyCollection a, QorAnyCollection b) {
  if (a.getImpl() == b.getImpl()) return true;
  const long n = a.getSize();
  if (n != b.getSize()) return false;
  QorAnyCollectionI* x = a.getImpl();
  QorAnyCollectionI* y = b.getImpl();
  if (x->isTupleSet()) {
    if (!y->isTupleSet()) return false;
    auto* s = static_cast<QorTupleCollectionI*>(static_cast<QorDiscreteDataCollectionI*>(x));
    auto* t = static_cast<QorTupleCollectionI*>(static_cast<QorDiscreteDataCollectionI*>(y));
    for (long i = 0; i < a.getSize(); ++i) {
      QorTupleCellArray left(s->makeTupleCells(s->getAbsoluteIndexFromTupleIndex(i)));
      QorTupleCellArray right(t->makeTupleCells(t->getAbsoluteIndexFromTupleIndex(i)));
      const bool same = left == right;
      left.end();
      right.end();
      if (!same) return false;
    }
    return true;
  }
  for (long i = 0; i < n; ++i)
    if (x->getAnyValue(i) != y->getAnyValue(i)) return false;
  return true;
}

bool operator==(QorDiscreteDataCollection a, QorDiscreteDataCollection b) {
  if (a.getImpl() == b.getImpl()) return true;
  QorDiscreteDataCollectionI* x = a.getImpl();
  QorDiscreteDataCollectionI* y = b.getImpl();
  if (!x || !y) throw QorEmptyHandleException("QorDiscreteDataCollection: Using empty handle");
  if (x->getSize() != y->getSize()) return false;
  if (x->isIntCollection() && y->isIntCollection())
    return QorIntCollection(static_cast<QorIntCollectionI*>(x)) == QorIntCollection(static_cast<QorIntCollectionI*>(y));
  if (x->isNumCollection() && y->isNumCollection())
    return QorNumCollection(static_cast<QorNumCollectionI*>(x)) == QorNumCollection(static_cast<QorNumCollectionI*>(y));
  if (x->isAnyCollection() && y->isAnyCollection())
    return QorAnyCollection(static_cast<QorAnyCollectionI*>(x)) == QorAnyCollection(static_cast<QorAnyCollectionI*>(y));
  return false;
}
