#include "language/tuples/query.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

#include "language/arrays/tuple_cells.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/schema.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/collection.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"

namespace {

QorArrayI* newIndexArray(QorEnvI* env, long n, const long* idx) {
  auto* a = new (env) QorArrayI(env, 0, 8);
  for (long i = 0; i < n; ++i) a->add<long>(idx[i]);
  return a;
}

QorArrayI* copyIndexArray(QorEnvI* env, const QorIntArray& path) {
  if (!path.getImpl()) return nullptr;
  return new (env) QorArrayI(env, path.getImpl());
}

bool samePath(const QorTuplePath* p, long n, const long* idx) {
  if (p->getLength() != n) return false;
  for (long i = 0; i < n; ++i)
    if (p->getIndex(i) != idx[i]) return false;
  return true;
}

}  // namespace

// ---- requests: construction and paths ---------------------------------------------------------

QorTupleRequestI::QorTupleRequestI(QorEnvI* env, QorTupleSetI* set)
    : QorEnvObjectI(env), _schema(set ? set->getSchema() : nullptr), _set(set), _paths(new (env) QorTuplePathListI(env)) {}

QorTupleRequestI::QorTupleRequestI(QorEnvI* env, const QorTupleSchemaI* schema)
    : QorEnvObjectI(env), _schema(schema), _set(nullptr), _paths(new (env) QorTuplePathListI(env)) {}

QorTupleRequestI::~QorTupleRequestI() {
  delete _unaryCache;
  _unaryCache = nullptr;
  delete _naryCache;
  _naryCache = nullptr;
  clear();
  delete _listener;
  _listener = nullptr;
}

void QorTupleRequestI::clear() {
  delete _subRequest;
  _subRequest = nullptr;
  delete _keyRequest;
  _keyRequest = nullptr;
  delete _nonKeyRequest;
  _nonKeyRequest = nullptr;
  if (_paths) {
    if (_ownsPaths)
      for (long i = 0; i < _paths->getSize(); ++i) delete _paths->get(i);
    delete _paths;
    _paths = nullptr;
  }
}

long QorTupleRequestI::getSize() const { return _paths ? _paths->getSize() : 0; }

const QorTupleSchemaI* QorTupleRequestI::requireSchema(const char* text) const {
  if (!_schema) throw QorWrongUsage(text);
  return _schema;
}

void QorTupleRequestI::notifyShapeChange() {
  if (_listener) _listener->change();
}

QorTuplePath* QorTupleRequestI::addPath(QorArrayI* path, QorTuplePath::QorTupleCell cell, QorTupleRequestType t) {
  notifyShapeChange();
  auto* p = new (getEnv()) QorTuplePath(getEnv(), path, cell, t);
  _paths->add(p);
  sort();
  return p;
}

QorTuplePath* QorTupleRequestI::addWithoutCopy(QorIntArray path, long v, QorTupleRequestType t) {
  if (!path.getImpl()) throw QorEmptyHandleException("QorTuplePath: path is empty");
  int type = requireSchema("can not use this request: no schema")->getColumnType(path);
  if (type == QorColNum) return addPath(path.getImpl(), QorTuplePath::MakeNumCell(static_cast<double>(v)), t);
  if (type != QorColInt) throw QorWrongUsage("equality filter between float and integer is not supported");
  return addPath(path.getImpl(), QorTuplePath::MakeIntCell(v), t);
}

QorTuplePath* QorTupleRequestI::addWithoutCopy(QorIntArray path, double v, QorTupleRequestType t) {
  if (!path.getImpl()) throw QorEmptyHandleException("QorTuplePath: path is empty");
  int type = requireSchema("can not use this request: no schema")->getColumnType(path);
  if (type != QorColNum) throw QorWrongUsage("equality filter between float and integer is not supported");
  return addPath(path.getImpl(), QorTuplePath::MakeNumCell(v), t);
}

QorTuplePath* QorTupleRequestI::addWithoutCopy(QorIntArray path, void* v) {
  if (!path.getImpl()) throw QorEmptyHandleException("QorTuplePath: path is empty");
  if (!requireSchema("can not use this request: no schema")->isAny(path))
    throw QorWrongUsage("equality filter issue : string filter on a collection of non strings");
  return addPath(path.getImpl(), QorTuplePath::MakeAnyCell(v), QorTuplePath::Equal);
}

// The copying forms free their copy when the path is refused.
#define QOR_REQUEST_ADD_COPY(VALUE, ...)                                \
  QorArrayI* copy = copyIndexArray(getEnv(), path);                    \
  try {                                                                \
    return addWithoutCopy(QorIntArray(copy), VALUE __VA_OPT__(, ) __VA_ARGS__); \
  } catch (...) {                                                      \
    delete copy;                                                       \
    throw;                                                             \
  }

QorTuplePath* QorTupleRequestI::add(QorIntArray path, long v, QorTupleRequestType t) { QOR_REQUEST_ADD_COPY(v, t) }
QorTuplePath* QorTupleRequestI::add(QorIntArray path, double v, QorTupleRequestType t) { QOR_REQUEST_ADD_COPY(v, t) }
QorTuplePath* QorTupleRequestI::add(QorIntArray path, void* v) { QOR_REQUEST_ADD_COPY(v) }
QorTuplePath* QorTupleRequestI::add(QorIntArray path, QorIntCollectionI* v) {
  QOR_REQUEST_ADD_COPY(static_cast<void*>(v))
}
QorTuplePath* QorTupleRequestI::add(QorIntArray path, QorNumCollectionI* v) {
  QOR_REQUEST_ADD_COPY(static_cast<void*>(v))
}
QorTuplePath* QorTupleRequestI::add(QorIntArray path, QorAnyCollectionI* v) {
  QOR_REQUEST_ADD_COPY(static_cast<void*>(v))
}
QorTuplePath* QorTupleRequestI::add(QorIntArray path, QorSymbol v) {
  QOR_REQUEST_ADD_COPY(static_cast<void*>(v.getImpl()))
}

#undef QOR_REQUEST_ADD_COPY

#define QOR_REQUEST_ADD_N(VALUE, ...)                                   \
  QorArrayI* copy = newIndexArray(getEnv(), n, path);                  \
  try {                                                                \
    return addWithoutCopy(QorIntArray(copy), VALUE __VA_OPT__(, ) __VA_ARGS__); \
  } catch (...) {                                                      \
    delete copy;                                                       \
    throw;                                                             \
  }

QorTuplePath* QorTupleRequestI::add(long n, const long* path, long v, QorTupleRequestType t) {
  QOR_REQUEST_ADD_N(v, t)
}
QorTuplePath* QorTupleRequestI::add(long n, const long* path, double v, QorTupleRequestType t) {
  QOR_REQUEST_ADD_N(v, t)
}
QorTuplePath* QorTupleRequestI::add(long n, const long* path, QorSymbol v) {
  return add(n, path, static_cast<void*>(v.getImpl()));
}
QorTuplePath* QorTupleRequestI::add(long n, const long* path, QorIntCollectionI* v) {
  return add(n, path, static_cast<void*>(v));
}
QorTuplePath* QorTupleRequestI::add(long n, const long* path, QorNumCollectionI* v) {
  return add(n, path, static_cast<void*>(v));
}
QorTuplePath* QorTupleRequestI::add(long n, const long* path, QorAnyCollectionI* v) {
  return add(n, path, static_cast<void*>(v));
}

QorTuplePath* QorTupleRequestI::add(long n, const long* path, void* v) {
  if (v) {
    auto* object = static_cast<QorRttiEnvObjectI*>(v);
    // Only plain tuples are spread over their leaves.
    if (object->getTypeInfo() == QorTupleI::GetTypeInfo()) return addTupleValue(n, path, v);
  }
  QOR_REQUEST_ADD_N(v)
}

#undef QOR_REQUEST_ADD_N

QorTuplePath* QorTupleRequestI::addTupleValue(long n, const long* prefix, void* v) {
  auto* tuple = static_cast<QorTupleI*>(v);
  QorTupleCollectionI* collection = tuple->getCollection();
  QorTupleCellArray cells = collection->getOrMakeSharedTupleCells(tuple->getIndex());
  const QorTupleSchemaI* schema = _schema ? _schema : (_set ? _set->getSchema() : nullptr);
  QorArrayI* found = addRecursive(schema, n, prefix);
  long count = found->getSize();
  for (long k = 0; k < count; ++k) {
    if (k >= cells.getSize()) {
      delete found;
      throw QorWrongUsage("QorTupleRequestI::add: tuple has fewer cells than the paths");
    }
    found->at<QorTuplePath*>(k)->setCell(cells[k]);
  }
  delete found;
  return nullptr;
}

QorArrayI* QorTupleRequestI::addRecursive(const QorTupleSchemaI* schema, long n, const long* prefix) {
  if (!schema) throw QorWrongUsage("can not use this request: no schema");
  auto* result = new (getEnv()) QorArrayI(getEnv(), 0, 8);
  try {
    schema->makeSharedPaths();
    const auto& defs = schema->getTotalColumnDefinitions();
    long total = schema->getTotalColumnNumber();
    for (long i = 0; i < total; ++i) {
      QorIntArray p = schema->getSharedPath(i);
      long len = p.getSize();
      if (len < n) continue;
      bool under = true;
      for (long k = 0; k < n && under; ++k) under = p[k] == prefix[k];
      if (!under) continue;
      QorTuplePath* existing = nullptr;
      for (long j = 0; j < getSize() && !existing; ++j) {
        QorTuplePath* q = _paths->get(j);
        if (q->getLength() != len) continue;
        bool same = true;
        for (long k = 0; k < len && same; ++k) same = q->getIndex(k) == p[k];
        if (same) existing = q;
      }
      if (!existing) {
        QorArrayI* copy = new (getEnv()) QorArrayI(getEnv(), p.getImpl());
        int type = defs[static_cast<size_t>(i)]->getType();
        QorTuplePath::QorTupleCell cell = type == QorColInt   ? QorTuplePath::MakeIntCell(0)
                                          : type == QorColNum ? QorTuplePath::MakeNumCell(0.0)
                                                              : QorTuplePath::MakeAnyCell(nullptr);
        existing = addPath(copy, cell, QorTuplePath::Equal);
      }
      result->add<QorTuplePath*>(existing);
    }
  } catch (...) {
    delete result;
    throw;
  }
  return result;
}

// Stable ascending order of absolute columns.
void QorTupleRequestI::sort() {
  long n = getSize();
  if (n < 2 || !_schema) return;
  std::vector<std::pair<long, QorTuplePath*>> keyed;
  keyed.reserve(static_cast<size_t>(n));
  bool ordered = true;
  for (long i = 0; i < n; ++i) {
    QorTuplePath* p = _paths->get(i);
    long id = _schema->getInternalId(p->getPath());
    if (!keyed.empty() && id < keyed.back().first) ordered = false;
    keyed.emplace_back(id, p);
  }
  if (ordered) return;
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (long i = 0; i < n; ++i) (*_paths)[i] = keyed[static_cast<size_t>(i)].second;
}

// ---- requests: queries -------------------------------------------------------------------------------

bool QorTupleRequestI::contains(long v) const {
  for (long i = 0; i < getSize(); ++i) {
    const auto& c = _paths->get(i)->getCell();
    if (c.type == 7 && static_cast<long>(c.value) == v) return true;
  }
  return false;
}

bool QorTupleRequestI::contains(double v) const {
  for (long i = 0; i < getSize(); ++i) {
    const auto& c = _paths->get(i)->getCell();
    if (c.type == 8 && QorTuplePath::NumOf(c) == v) return true;
  }
  return false;
}

bool QorTupleRequestI::contains(void* v) const {
  for (long i = 0; i < getSize(); ++i) {
    const auto& c = _paths->get(i)->getCell();
    if (c.type == 9 && QorTuplePath::AnyOf(c) == v) return true;
  }
  return false;
}

bool QorTupleRequestI::contains(long n, const long* path, long v) const {
  for (long i = 0; i < getSize(); ++i) {
    QorTuplePath* p = _paths->get(i);
    const auto& c = p->getCell();
    if (c.type == 7 && static_cast<long>(c.value) == v && samePath(p, n, path)) return true;
  }
  return false;
}

bool QorTupleRequestI::contains(long n, const long* path, double v) const {
  for (long i = 0; i < getSize(); ++i) {
    QorTuplePath* p = _paths->get(i);
    const auto& c = p->getCell();
    if (c.type == 8 && QorTuplePath::NumOf(c) == v && samePath(p, n, path)) return true;
  }
  return false;
}

bool QorTupleRequestI::contains(long n, const long* path, void* v) const {
  for (long i = 0; i < getSize(); ++i) {
    QorTuplePath* p = _paths->get(i);
    const auto& c = p->getCell();
    if (c.type == 9 && QorTuplePath::AnyOf(c) == v && samePath(p, n, path)) return true;
  }
  return false;
}

namespace {
template <class F>
bool allPaths(const QorTupleRequestI* r, F f) {
  for (long i = 0; i < r->getSize(); ++i)
    if (!f(r->getPath(i)->getCell().type)) return false;
  return true;
}
}  // namespace

bool QorTupleRequestI::isIntQuery() const { return allPaths(this, [](int t) { return t == 7; }); }
bool QorTupleRequestI::isNumQuery() const { return allPaths(this, [](int t) { return t == 8; }); }
bool QorTupleRequestI::isAnyQuery() const { return allPaths(this, [](int t) { return t == 9; }); }
bool QorTupleRequestI::isIntAnyQuery() const { return allPaths(this, [](int t) { return t != 8; }); }

long QorTupleRequestI::getInternalId(QorIntArray path) const {
  return requireSchema("can not use this request: no schema")->getInternalId(path);
}

long QorTupleRequestI::getColumnIndex(const char* name) const {
  return requireSchema("QorTupleRequestI::getColumnIndex")->getColumnIndex(name);
}

QorIntArray QorTupleRequestI::makeColumnIndexArray(const char* const* names, long n) const {
  const QorTupleSchemaI* schema = requireSchema("QorTupleRequestI::makeColumnIndexArray");
  QorIntArray result(QorEnv(getEnv()), 0);
  for (long i = 0; i < n; ++i) result.add(schema->getColumnIndex(names[i]));
  return result;
}

// ---- requests: shape -----------------------------------------------------------------------------------

void QorTupleRequestI::checkRequest() {
  if (_kind == UncheckedQuery) {
    if (isIntQuery())
      _kind = IntQuery;
    else if (isAnyQuery())
      _kind = AnyQuery;
    else if (isNumQuery())
      _kind = NumQuery;
    else if (isIntAnyQuery())
      _kind = IntAnyQuery;
    else
      _kind = MixedQuery;
  }
  if (_find == -1) {
    long n = getSize();
    bool repeated = false;
    if (n >= 2 && _schema) {
      std::vector<long> ids;
      for (long i = 0; i < n; ++i) ids.push_back(_schema->getInternalId(_paths->get(i)->getPath()));
      std::sort(ids.begin(), ids.end());
      repeated = std::adjacent_find(ids.begin(), ids.end()) != ids.end();
    }
    if (repeated) {
      _find = _subTuple = _allKeys = 2;
    } else {
      checkIsFindRequest();
      checkIsSubTupleRequest();
      checkContainsAllKeys();
    }
  }
  if (getSize() == 1) _singlePath = 1;
}

void QorTupleRequestI::checkIsFindRequest() {
  if (_find != -1) return;
  _find = 2;
  if (!_schema) return;
  long n = getSize();
  for (long i = 0; i < n; ++i)
    if (_paths->get(i)->getRequestType() != QorTuplePath::Equal) return;
  if (_schema->getKeyPropertyFlag()) {
    QorIntArray keys = _schema->getOrMakeTotalKeyIndexes();
    if (n != keys.getSize()) return;
    for (long k = 0; k < keys.getSize(); ++k) {
      bool found = false;
      for (long i = 0; i < n && !found; ++i) found = _schema->getInternalId(_paths->get(i)->getPath()) == keys[k];
      if (!found) return;
    }
    _find = 0;
  } else {
    if (n != _schema->getTotalColumnNumber()) return;
    for (long i = 0; i < n; ++i)
      for (long j = i + 1; j < n; ++j)
        if (_paths->get(i)->isPath(_paths->get(j)->getPath().getImpl())) return;
    _find = 0;
  }
}

void QorTupleRequestI::checkIsSubTupleRequest() {
  if (_subTuple != -1) return;
  _subTuple = 2;
  if (!_schema || !_schema->hasNestedTuple() || getSize() < 2) return;
  long c = _paths->get(0)->getIndex(0);
  for (long i = 0; i < getSize(); ++i) {
    QorTuplePath* p = _paths->get(i);
    if (p->getRequestType() != QorTuplePath::Equal || p->getLength() == 1 || p->getIndex(0) != c) return;
  }
  QorTupleSchemaI* nested = _schema->getTupleColumn(c);
  if (nested && getSize() == nested->getTotalColumnNumber()) _subTuple = 0;
}

void QorTupleRequestI::checkContainsAllKeys() {
  if (_allKeys != -1) return;
  _allKeys = 2;
  if (!_schema || !_schema->getKeyPropertyFlag()) return;
  QorIntArray keys = _schema->getOrMakeTotalKeyIndexes();
  if (getSize() < keys.getSize()) return;
  std::vector<long> ids;
  for (long i = 0; i < getSize(); ++i) {
    QorTuplePath* p = _paths->get(i);
    if (p->getRequestType() != QorTuplePath::Equal) return;
    ids.push_back(_schema->getInternalId(p->getPath()));
  }
  for (long k = 0; k < keys.getSize(); ++k)
    if (std::find(ids.begin(), ids.end(), keys[k]) == ids.end()) return;
  _allKeys = 0;
}

QorTupleRequestI* QorTupleRequestI::makeDerived() const {
  QorTupleRequestI* r = _set ? new (getEnv()) QorTupleRequestI(getEnv(), _set)
                             : new (getEnv()) QorTupleRequestI(getEnv(), _schema);
  r->_schema = _schema;
  r->_ownsPaths = 0;
  if (_kind != MixedQuery && _kind != UncheckedQuery) r->_kind = _kind;
  return r;
}

QorTupleRequestI* QorTupleRequestI::getOrMakeSubRequest() {
  if (_subRequest) return _subRequest;
  QorTupleRequestI* sub = makeDerived();
  for (long i = 1; i < getSize(); ++i) sub->_paths->add(_paths->get(i));
  sub->checkRequest();
  _subRequest = sub;
  if (getSize() > 1) sub->getOrMakeSubRequest();
  return sub;
}

QorTupleRequestI* QorTupleRequestI::getOrMakeKeyRequest() {
  if (_keyRequest) return _keyRequest;
  QorTupleRequestI* keyRequest = makeDerived();
  QorTupleRequestI* other = makeDerived();
  other->_kind = UncheckedQuery;
  QorIntArray keys = _schema ? _schema->getOrMakeTotalKeyIndexes() : QorIntArray();
  for (long i = 0; i < getSize(); ++i) {
    QorTuplePath* p = _paths->get(i);
    long id = _schema ? _schema->getInternalId(p->getPath()) : -1;
    (keys.getImpl() && keys.contains(id) ? keyRequest : other)->_paths->add(p);
  }
  keyRequest->_allKeys = 0;
  keyRequest->checkRequest();
  _keyRequest = keyRequest;
  _nonKeyRequest = other;
  return keyRequest;
}

// ---- requests: set, caches, text -------------------------------------------------------------------------

void QorTupleRequestI::setCollection(QorTupleSetI* set) {
  if (_set && set != _set) deleteAllCaches();
  for (QorTupleRequestI* r : {_subRequest, _keyRequest, _nonKeyRequest})
    if (r) r->setCollection(set);
  _set = set;
}

void QorTupleRequestI::forgetCollection() {
  deleteAllCaches();
  for (QorTupleRequestI* r : {_subRequest, _keyRequest, _nonKeyRequest})
    if (r && r->_set) r->forgetCollection();
  _set = nullptr;
}

void QorTupleRequestI::import(const QorTupleRequestI* other) {
  for (long i = 0; i < other->getSize(); ++i) {
    QorTuplePath* p = other->_paths->get(i);
    QorArrayI* copy = new (getEnv()) QorArrayI(getEnv(), p->getPath().getImpl());
    _paths->add(new (getEnv()) QorTuplePath(getEnv(), copy, p->getCell(), p->getRequestType()));
  }
}

void QorTupleRequestI::convertTo(QorEnvI* env) {
  if (!isIntQuery() && !isNumQuery()) {
    for (long i = 0; i < getSize(); ++i) {
      QorTuplePath* p = _paths->get(i);
      const auto& c = p->getCell();
      if (c.type != 9 || !c.value) continue;
      auto* object = static_cast<QorRttiEnvObjectI*>(QorTuplePath::AnyOf(c));
      if (!object->isType(QorSymbolI::GetTypeInfo())) continue;
      auto* symbol = static_cast<QorSymbolI*>(object);
      if (symbol->getEnv() != env) p->setCell(QorTuplePath::MakeAnyCell(env->makeSymbol(symbol->getName())));
    }
  }
  for (QorTupleRequestI* r : {_subRequest, _keyRequest, _nonKeyRequest})
    if (r) r->convertTo(env);
}

bool QorTupleRequestI::HasSlicingCache(QorEnvI* env) {
  auto* evaluator = dynamic_cast<QorAdvModelEvaluatorI*>(env->getModelEvaluator());
  return evaluator && evaluator->slicingCache != 0;
}

void QorTupleRequestI::buildCache(QorCacheGenAlloc* alloc) {
  if (!HasSlicingCache(getEnv()) || _naryCache || getSize() <= 1) return;
  // A request moved to another set listens to that one.
  if (_listener && _listener->getRegisteredSet() != _set) {
    delete _listener;
    _listener = nullptr;
  }
  if (!_listener && _set) _listener = new (getEnv()) QorTupleRequestChangeListenerI(getEnv(), this);
  switch (_kind) {
    case IntQuery:
    case IntAnyQuery:
      buildIntCaches(alloc);
      break;
    case NumQuery:
      buildNumCaches(alloc);
      break;
    case AnyQuery:
      buildAnyCaches(alloc);
      break;
    case MixedQuery:
      buildCommonCaches(alloc);
      break;
    default:
      break;
  }
}

namespace {
// The tables registered for the request's signature on its set, made and
// registered when missing; the signature is kept by a registry that took it.
template <class Nary, class Unary, class MakeNary, class MakeUnary>
std::pair<Nary*, Unary*> tablesOf(QorTupleRequestI* request, QorTupleSetI* set, MakeNary makeNary,
                                  MakeUnary makeUnary) {
  QorTupleSetRegistries& reg = QorTupleSetRegistries::GetOrMake(set);
  auto* signature = new (request->getEnv()) QorRequestSignatureI(request);
  bool kept = false;
  auto* nary = static_cast<Nary*>(reg.findVB(signature));
  if (!nary) {
    nary = makeNary();
    reg.addVB(signature, nary);
    kept = true;
  }
  auto* unary = static_cast<Unary*>(reg.findUnaryVB(signature));
  if (!unary) {
    unary = makeUnary();
    reg.addUnaryVB(signature, unary);
    kept = true;
  }
  if (!kept) delete signature;
  return {nary, unary};
}

template <class T>
long (*hashFor(long arity))(T**, long);
template <>
long (*hashFor<long>(long arity))(long**, long) {
  return arity <= 32 ? QorFixedIntHashFunction(arity) : &QorMultipleIntHashFunction;
}
template <>
long (*hashFor<double>(long arity))(double**, long) {
  return arity <= 32 ? QorFixedNumHashFunction(arity) : &QorMultipleNumHashFunction;
}
template <>
long (*hashFor<void*>(long arity))(void***, long) {
  return arity <= 32 ? QorFixedAnyHashFunction(arity) : &QorMultipleAnyHashFunction;
}
template <class T>
long (*compFor(long arity))(T**, T**);
template <>
long (*compFor<long>(long arity))(long**, long**) {
  return arity <= 32 ? QorFixedIntCompFunction(arity) : &QorMultipleIntCompFunction;
}
template <>
long (*compFor<double>(long arity))(double**, double**) {
  return arity <= 32 ? QorFixedNumCompFunction(arity) : &QorMultipleNumCompFunction;
}
template <>
long (*compFor<void*>(long arity))(void***, void***) {
  return arity <= 32 ? QorFixedAnyCompFunction(arity) : &QorMultipleAnyCompFunction;
}
}  // namespace

// Requests of 2 to 32 paths use the functions of their arity, longer ones
// the any-arity functions, whose key vector starts with the arity.
template <class T, class NaryTable, class UnaryTable, class FixedNary, class AnyNary, class FixedUnary, class AnyUnary>
void QorTupleRequestI::buildWordCaches(const char* errorText, long (*hash)(T**, long), long (*comp)(T**, T**)) {
  if (!_set) throw QorWrongUsage(errorText);
  const long arity = getSize();
  QorEnv env(getEnv());
  auto [nary, unary] = tablesOf<NaryTable, UnaryTable>(
      this, _set, [&] { return new (getEnv()->getGeneralAllocator()) NaryTable(env, arity, hash, comp); },
      [&] { return new (getEnv()->getGeneralAllocator()) UnaryTable(env, arity, hash, comp); });
  const bool anyArity = arity > 32;
  _cacheArity = arity;
  _cacheKeySlots = anyArity ? arity + 1 : arity;
  _cacheKeys = static_cast<void**>(getEnv()->alloc(static_cast<size_t>(_cacheKeySlots) * sizeof(void*)));
  if (anyArity) _cacheKeys[0] = &_cacheArity;
  for (long i = 0; i < arity; ++i) _cacheKeys[anyArity ? i + 1 : i] = const_cast<uint64_t*>(&getPath(i)->getCell().value);
  T** keys = reinterpret_cast<T**>(_cacheKeys);
  QorCacheGenAlloc* alloc = _set->getAllocator();
  if (anyArity) {
    _naryCache = new (getEnv()) AnyNary(env, alloc, arity, keys, nary);
    _unaryCache = new (getEnv()) AnyUnary(env, alloc, arity, keys, unary);
  } else {
    _naryCache = new (getEnv()) FixedNary(env, alloc, arity, keys, nary);
    _unaryCache = new (getEnv()) FixedUnary(env, alloc, arity, keys, unary);
  }
}

void QorTupleRequestI::buildIntCaches(QorCacheGenAlloc*) {
  buildWordCaches<long, QorMultipleIntHashTable, QorMultipleUnaryIntHashTable, QorSimplifiedNaryIntCacheI,
                  QorNaryIntCacheI, QorSimplifiedNaryIntUnaryCacheI, QorNaryIntUnaryCacheI>(
      "QorTupleRequestI::buildIntCaches: no pointer to TupleSet.", hashFor<long>(getSize()), compFor<long>(getSize()));
}

void QorTupleRequestI::buildNumCaches(QorCacheGenAlloc*) {
  buildWordCaches<double, QorMultipleNumHashTable, QorMultipleUnaryNumHashTable, QorSimplifiedNaryNumCacheI,
                  QorNaryNumCacheI, QorSimplifiedNaryNumUnaryCacheI, QorNaryNumUnaryCacheI>(
      "QorTupleRequestI::buildNumCaches: no pointer to TupleSet.", hashFor<double>(getSize()),
      compFor<double>(getSize()));
}

void QorTupleRequestI::buildAnyCaches(QorCacheGenAlloc*) {
  buildWordCaches<void*, QorMultipleAnyHashTable, QorMultipleUnaryAnyHashTable, QorSimplifiedNaryAnyCacheI,
                  QorNaryAnyCacheI, QorSimplifiedNaryAnyUnaryCacheI, QorNaryAnyUnaryCacheI>(
      "QorTupleRequestI::buildAnyCaches: no pointer to TupleSet.", hashFor<void*>(getSize()),
      compFor<void*>(getSize()));
}

// Values of mixed kinds are keyed by their tuple cells.
void QorTupleRequestI::buildCommonCaches(QorCacheGenAlloc*) {
  if (!_set) throw QorWrongUsage("QorTupleRequestI::buildCommonCaches: no pointer to TupleSet.");
  QorEnv env(getEnv());
  auto [nary, unary] = tablesOf<QorQueryDataTableHash, QorQueryUnaryDataTableHash>(
      this, _set, [&] { return new (getEnv()->getGeneralAllocator()) QorQueryDataTableHash(env, 31); },
      [&] { return new (getEnv()->getGeneralAllocator()) QorQueryUnaryDataTableHash(env, 31); });
  _naryCache = new (getEnv()) QorNaryCellCacheI(env, _set->getAllocator(), this, nary);
  _unaryCache = new (getEnv()) QorNaryCellUnaryCacheI(env, _set->getAllocator(), this, unary);
}

void QorTupleRequestI::freeCacheKeys() {
  if (_cacheKeys) getEnv()->free(_cacheKeys, static_cast<size_t>(_cacheKeySlots) * sizeof(void*));
  _cacheKeys = nullptr;
  _cacheKeySlots = 0;
}

// Always: a cache left behind would point to tables its set has dropped.
void QorTupleRequestI::deleteAllCaches() {
  delete _unaryCache;
  _unaryCache = nullptr;
  delete _naryCache;
  _naryCache = nullptr;
  freeCacheKeys();
  for (QorTupleRequestI* r : {_subRequest, _keyRequest, _nonKeyRequest})
    if (r) r->deleteAllCaches();
}

long QorTupleRequestI::storeCache(QorIntArray answer) {
  if (answer.getImpl() && answer.getSize() == 1) {
    if (!_unaryCache) return 0;
    return _unaryCache->store(answer[0]) ? 1 : 0;
  }
  if (!_naryCache) return 0;
  return _naryCache->store(answer.getImpl()) ? 1 : 0;
}

void QorTupleRequestI::createSelectIndexes() {
  if (!_set) throw QorWrongUsage("QorTupleRequestI::createSelectIndexes: no pointer on tupleSet");
  if (HasSlicingCache(getEnv())) QorTupleSetRegistries::GetOrMake(_set);
  for (long i = 0; i < getSize(); ++i) QorTupleCollectionCreateSelectIndexes(_set, _paths->get(i)->getPath());
  buildCache(_set->getAllocator());
}

void QorTupleRequestI::clearSelectIndexes() {
  if (!_set) throw QorWrongUsage("QorTupleRequestI::clearSelectIndexes: no pointer on tupleSet");
  QorTupleSetRegistries::Drop(_set);
  for (long i = 0; i < getSize(); ++i) {
    long id = _set->getInternalId(_paths->get(i)->getPath());
    QorDataCollectionI* column = _set->getFlatColumn(id);
    if (column->isIntDataColumn())
      static_cast<QorIntDataColumnI*>(column)->clearSelectIndexes();
    else if (column->isNumDataColumn())
      static_cast<QorNumDataColumnI*>(column)->clearSelectIndexes();
    else if (column->isAnyDataColumn())
      static_cast<QorAnyDataColumnI*>(column)->clearSelectIndexes();
  }
}

void QorTupleRequestI::display(std::ostream& os) const {
  os << "Select * from ";
  const char* name = _set ? _set->getName() : nullptr;
  os << (name ? name : "table");
  os << " where ";
  for (long i = 0; i < getSize(); ++i) {
    if (i) os << " And ";
    QorTuplePath* p = _paths->get(i);
    os << "column(";
    long len = p->getLength();
    if (len == 1)
      os << p->getIndex(0);
    else
      for (long k = 0; k < len; ++k) os << p->getIndex(k) << ".";
    os << ")";
    switch (p->getRequestType()) {
      case QorTuplePath::Equal:
        os << " = ";
        break;
      case QorTuplePath::GreaterOrEqual:
        os << " >= ";
        break;
      case QorTuplePath::LessOrEqual:
        os << " <= ";
        break;
    }
    const auto& c = p->getCell();
    if (c.type == 7) {
      os << static_cast<long>(c.value) << " ";
    } else if (c.type == 8) {
      os << QorTuplePath::NumOf(c) << " ";
    } else if (c.type == 9) {
      void* v = QorTuplePath::AnyOf(c);
      if (!v) {
        os << "undef";
      } else {
        auto* object = static_cast<QorRttiEnvObjectI*>(v);
        if (object->isType(QorSymbolI::GetTypeInfo()))
          os << static_cast<QorSymbolI*>(object)->getName() << " ";
        else {
          static_cast<QorDataCollectionI*>(v)->display(os);
          os << " ";
        }
      }
    }
  }
  os << "\n";
}

std::ostream& operator<<(std::ostream& os, const QorTupleRequestI& r) {
  r.display(os);
  return os;
}

QorTupleRequest::QorTupleRequest(const QorEnv& env, QorTupleSet set)
    : _impl(new (env.getImpl()) QorTupleRequestI(env.getImpl(), set.getImpl())) {}

void QorTupleRequest::end() {
  delete _impl;
  _impl = nullptr;
}

// ---- signatures -------------------------------------------------------------------------------------------

QorFixedReqTypeArrayI::QorFixedReqTypeArrayI(QorEnvI* env, long count)
    : QorEnvObjectI(env), _count(count),
      _types(count ? static_cast<int*>(env->alloc(static_cast<size_t>(count) * sizeof(int))) : nullptr) {}

QorFixedReqTypeArrayI::~QorFixedReqTypeArrayI() {
  if (_types) getEnv()->free(_types, static_cast<size_t>(_count) * sizeof(int));
  _types = nullptr;
}

QorRequestSignatureI::QorRequestSignatureI(QorTupleRequestI* request)
    : QorEnvObjectI(request->getEnv()), _count(request->getSize()), _columns(nullptr), _types(nullptr) {
  QorEnvI* env = getEnv();
  if (_count) _columns = static_cast<long*>(env->alloc(static_cast<size_t>(_count) * sizeof(long)));
  _types = new (env) QorFixedReqTypeArrayI(env, _count);
  for (long i = 0; i < _count; ++i) {
    QorTuplePath* p = request->getPath(i);
    _columns[i] = request->getSchema()->getInternalId(p->getPath());
    (*_types)[i] = p->getRequestType();
  }
}

QorRequestSignatureI::~QorRequestSignatureI() {
  if (_columns) getEnv()->free(_columns, static_cast<size_t>(_count) * sizeof(long));
  delete _types;
}

bool QorRequestSignatureI::equal(const QorRequestSignatureI* other) const {
  if (_count != other->_count) return false;
  for (long i = _count - 1; i >= 0; --i)
    if (_columns[i] != other->_columns[i] || (*_types)[i] != (*other->_types)[i]) return false;
  return true;
}

long QorVBHashFunction(QorRequestSignatureI* s, long buckets) {
  if (!s->getSize()) return 0;
  uint64_t h = 0;
  for (long i = 0; i < s->getSize(); ++i) h = h * 4299165699ULL + static_cast<uint64_t>(s->getColumn(i));
  return QorAbs64(static_cast<long>(h)) & (buckets - 1);
}

long QorVBCompFunction(QorRequestSignatureI* a, QorRequestSignatureI* b) { return a->equal(b); }

void QorVBHash::deleteContents(bool deleteKeys) {
  if (!hasBuckets()) return;
  for (Iterator it(*this); it.ok(); ++it) {
    delete it.getValue();
    if (deleteKeys) delete it.getKey();
  }
  clear();
}
