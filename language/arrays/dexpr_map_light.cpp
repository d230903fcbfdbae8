#include "language/arrays/dexpr_map_light.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <vector>

#include "language/arrays/map_handles.h"
#include "language/arrays/tuple_cells.h"
#include "language/expander/expander.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/collection.h"
#include "modelling/env/env.h"
#include "modelling/expr/dexpr.h"
#include "modelling/expr/lin_term.h"
#include "modelling/objects/symbol_expr.h"

QorTupleCellsDExprHash::~QorTupleCellsDExprHash() = default;

long QorMyTupleCellsHashFunction(QorTupleCellArrayI* cells, long n) {
  long size = cells ? cells->getSize() : 0;
  if (size == 0) return 0;
  unsigned long sum = 0;
  for (long i = size - 1; i >= 0; --i)
    sum += (unsigned long)QorMyIntDataTableHashFunction((long)(*cells)[i].value);
  return std::labs((long)sum % n);
}

namespace {

constexpr int32_t kIntCell = 7;
constexpr int32_t kNumCell = 8;
constexpr int32_t kObjectCell = 9;

uint64_t bitsOf(double d) {
  uint64_t w;
  std::memcpy(&w, &d, sizeof w);
  return w;
}

}  // namespace

// ---- construction ----

QorExprMapLightBaseI::QorExprMapLightBaseI(QorEnvI* env, QorNumExprI* expr,
                                           QorDiscreteDataCollectionI* const* indexSets, long nbDim,
                                           QorMapIndexArray formalIndices, const char* className)
    : QorAbstractMapI(env, nbDim > 0 ? indexSets[0] : nullptr),
      _className(className),
      _expr(expr),
      _indexSets(nullptr),
      _formalIndices(nullptr),
      _name(nullptr),
      _itemCache(nullptr),
      _cellBuffer(nullptr),
      _createdItems(nullptr) {
  if (nbDim != formalIndices.getSize()) throw QorWrongUsage(className);
  _expr->incrExprUsed();
  _indexSets = new (env) QorArrayI(env, 0, sizeof(void*));
  for (long i = 0; i < nbDim; ++i) _indexSets->add<QorDiscreteDataCollectionI*>(indexSets[i]);
  QorGenAlloc* alloc = env->getGeneralAllocator();
  _cellBuffer = new (alloc) QorTupleCellArrayI(QorMemoryManager(alloc), nbDim);
  QorMapIndexArray copy(env, 0);
  for (long i = 0; i < nbDim; ++i) copy.add(formalIndices[i]);
  _formalIndices = copy.lockElements();
  if (_formalIndices.getImpl() != copy.getImpl()) copy.end();
  _itemCache = new (alloc) QorTupleCellsDExprHash(alloc, 31,
                                                &QorMyTupleCellsHashFunction,
                                                &QorMixedTupleCellsNoCollectionCompFunction);
  _createdItems = new (env) QorArrayI(env, 0, sizeof(void*));
}

QorExprMapLightBaseI::~QorExprMapLightBaseI() {
  if (_full && !_env->isEnding()) delete _full;
  delete _namer;
  if (!_env->isEnding()) {
    for (long i = 0; i < _createdItems->getSize(); ++i) QorReleaseExpr(_env, _createdItems->at<QorNumExprI*>(i));
    QorReleaseExpr(_env, _expr);
  }
  delete _createdItems;
  delete _indexSets;
  _formalIndices.endElements();
  _formalIndices.end();
  delete _cellBuffer;
  for (QorTupleCellsDExprHash::Iterator it(*_itemCache); it.ok(); ++it) delete it.getKey();
  delete _itemCache;
  setName(nullptr);
}

QorIntExprMapLightI::QorIntExprMapLightI(QorEnvI* env, QorIntExprI* expr,
                                         QorDiscreteDataCollectionI* const* indexSets, long nbDim,
                                         QorMapIndexArray formalIndices)
    : QorExprMapLightBaseI(env, expr, indexSets, nbDim, formalIndices, "QorIntExprMapLightI") {}

QorNumExprMapLightI::QorNumExprMapLightI(QorEnvI* env, QorNumExprI* expr,
                                         QorDiscreteDataCollectionI* const* indexSets, long nbDim,
                                         QorMapIndexArray formalIndices)
    : QorExprMapLightBaseI(env, expr, indexSets, nbDim, formalIndices, "QorNumExprMapLightI") {}

QorNumExprI* QorIntExprMapLightI::makeItem(QorNumExprI* expr, const QorObjectBase* indices, long n,
                                           const char* name) const {
  if (!expr->isType(QorIntExprI::GetTypeInfo())) throw QorWrongUsage("QorIntExprMapLightI: item is not integer");
  auto* e = static_cast<QorIntExprI*>(expr);
  QorIntDExprI* item = indices ? new (_env) QorIntDExprI(_env, e, indices, n, name)
                               : new (_env) QorIntDExprI(_env, e, name);
  item->setOwnerArray(const_cast<QorIntExprMapLightI*>(this));
  return item;
}

QorNumExprI* QorNumExprMapLightI::makeItem(QorNumExprI* expr, const QorObjectBase* indices, long n,
                                           const char* name) const {
  QorNumDExprI* item = indices ? new (_env) QorNumDExprI(_env, expr, indices, n, name)
                               : new (_env) QorNumDExprI(_env, expr, name);
  item->setOwnerArray(const_cast<QorNumExprMapLightI*>(this));
  return item;
}

// ---- sizes and names ----

QorDiscreteDataCollectionI* QorExprMapLightBaseI::getIndexer(long level) const {
  if (level < 0 || level >= getNbDim()) throw QorWrongUsage("QorAbstractMapI::getIndexer level out of bounds");
  return _indexSets->at<QorDiscreteDataCollectionI*>(level);
}

long QorExprMapLightBaseI::getSize() const { return getNbDim() > 0 ? getIndexer(0)->getSize() : 0; }

long QorExprMapLightBaseI::getTotalSize() const {
  long n = getNbDim();
  if (n == 0) return 0;
  long total = 1;
  for (long i = 0; i < n; ++i) {
    long s = getIndexer(i)->getSize();
    if (s == 0) return 0;
    total *= s;
  }
  return total;
}

void QorExprMapLightBaseI::setName(const char* name) {
  if (_name) _env->free(_name, std::strlen(_name) + 1);
  _name = nullptr;
  if (!name) return;
  size_t n = std::strlen(name) + 1;
  _name = static_cast<char*>(_env->alloc(n));
  std::memcpy(_name, name, n);
}

long QorExprMapLightBaseI::getCachedCount() const { return _itemCache->getCount(); }

void QorExprMapLightBaseI::setNamer(QorDExprMapNamer* namer) {
  delete _namer;
  _namer = namer;
}

// ---- items ----

QorNumExprI* QorExprMapLightBaseI::expand(QorMapIndexArray index) const {
  QorAdvExpanderI* expander = QorKalGetExpander(_env);
  if (!expander) throw QorWrongUsage("QorExprMapLightI: no expander");
  return expander->expandDExpr(_expr, this, _formalIndices, index);
}

void QorExprMapLightBaseI::keep(QorNumExprI* item) const {
  item->incrExprUsed();
  _createdItems->add<QorNumExprI*>(item);
}

QorKalObject QorExprMapLightBaseI::getAt(QorMapIndexArray index) const {
  const long n = index.getSize();
  const long dims = getNbDim();
  long cells = 0;
  bool ground = n == dims;
  long small[8];
  std::vector<long> large;
  long* positions = small;
  if (dims > 8) {
    large.resize((size_t)dims);
    positions = large.data();
  }
  for (long i = 0; i < n && ground && i < dims; ++i) {
    QorKalObject v = index[i];
    QorDiscreteDataCollectionI* set = getIndexer(i);
    const uint32_t tag = v.getType();
    QorTupleCellArrayI::Cell cell{0, 0};
    if (tag & QorObjectBase::Object) {
      auto* object = static_cast<QorExtractableI*>(v.getPointer());
      QorKalObject constant;
      if ((tag & QorObjectBase::Int) && object && object->getTypeInfo() == QorIntLinTermI::GetTypeInfo() &&
          static_cast<QorIntLinTermI*>(object)->isConstantSum()) {
        long c = static_cast<QorIntLinTermI*>(object)->getConstant();
        constant = QorKalObject(c);
        cell = {kIntCell, (uint64_t)c};
      } else if ((tag & QorObjectBase::Num) && object &&
                 object->getTypeInfo() == QorNumLinTermI::GetTypeInfo() &&
                 static_cast<QorNumLinTermI*>(object)->isConstantSum()) {
        double f = static_cast<QorNumLinTermI*>(object)->getNumConstant();
        constant = QorKalObject(f);
        cell = {kNumCell, bitsOf(f)};
      } else if ((tag & QorObjectBase::Symbol) && object &&
                 object->getTypeInfo() == QorSymbolConstI::GetTypeInfo()) {
        if (tag & QorObjectBase::Constraint) throw QorWrongUsage("ASSERT FAILED: Map Item is not an anyexpression.");
        QorSymbolI* s = static_cast<QorSymbolConstI*>(object)->getSymbol();
        constant = QorKalObject(QorObjectBase::Symbol, s);
        cell = {kObjectCell, (uint64_t)(uintptr_t)s};
      } else {
        ground = false;
        break;
      }
      positions[i] = set->getMapItemIndex(constant);
      if (positions[i] < 0) throw QorMapOutOfBoundException(this, constant, _expr);
    } else {
      positions[i] = set->getMapItemIndex(v);
      if (positions[i] < 0) throw QorMapOutOfBoundException(this, v, _expr);
      if (tag & QorObjectBase::Int)
        cell = {kIntCell, (uint64_t)v.getInt()};
      else if (tag & QorObjectBase::Num)
        cell = {kNumCell, bitsOf(v.getNum())};
      else if (tag & QorObjectBase::Symbol)
        cell = {kObjectCell, (uint64_t)(uintptr_t)v.getPointer()};
      else if (tag == QorObjectBase::Tuple)
        cell = {kObjectCell, (uint64_t)(uintptr_t)v.getPointer()};
      else
        continue;
    }
    (*_cellBuffer)[cells++] = cell;
  }
  if (ground && cells == dims) {
    if (QorTupleCellsDExprHash::Entry* hit = _itemCache->lookup(_cellBuffer))
      return QorKalObject(isIntItem() ? (QorObjectBase::Type)(QorObjectBase::Object | QorObjectBase::Int)
                                      : (QorObjectBase::Type)(QorObjectBase::Object | QorObjectBase::Num),
                          hit->value);
    const char* name = _namer ? _namer->itemName(this, positions) : getName();
    QorNumExprI* item = makeItem(expand(index), nullptr, 0, name);
    keep(item);
    QorGenAlloc* alloc = _env->getGeneralAllocator();
    _itemCache->addWithoutCheck(new (alloc) QorTupleCellArrayI(alloc, _cellBuffer),
                                item);
    return QorKalObject(isIntItem() ? (QorObjectBase::Type)(QorObjectBase::Object | QorObjectBase::Int)
                                    : (QorObjectBase::Type)(QorObjectBase::Object | QorObjectBase::Num),
                        item);
  }
  // Index values over other indices or variables: a new item each time.
  QorObjectBase* values = static_cast<QorObjectBase*>(_env->alloc(sizeof(QorObjectBase) * (size_t)(n > 0 ? n : 1)));
  for (long i = 0; i < n; ++i) new (values + i) QorObjectBase(index[i]);
  QorNumExprI* item = nullptr;
  try {
    item = makeItem(expand(index), values, n, getName());
  } catch (...) {
    _env->free(values, sizeof(QorObjectBase) * (size_t)(n > 0 ? n : 1));
    throw;
  }
  _env->free(values, sizeof(QorObjectBase) * (size_t)(n > 0 ? n : 1));
  keep(item);
  return QorKalObject(isIntItem() ? (QorObjectBase::Type)(QorObjectBase::Object | QorObjectBase::Int)
                                  : (QorObjectBase::Type)(QorObjectBase::Object | QorObjectBase::Num),
                      item);
}

QorMapIndexArray QorExprMapLightBaseI::getSharedIndex(QorIntArray positions) const {
  auto* self = const_cast<QorExprMapLightBaseI*>(this);
  if (!_sharedIndex) self->_sharedIndex = QorMapIndexArray(_env, getNbDim()).getImpl();
  QorMapIndexArray shared(_sharedIndex);
  for (long i = 0; i < positions.getSize(); ++i) shared.set(i, QorKalObject(getIndexer(i)->getMapItem(positions[i])));
  return shared;
}

QorKalObject QorExprMapLightBaseI::getAtAbsoluteIndex(QorIntArray positions) const {
  return getAt(getSharedIndex(positions));
}

void QorExprMapLightBaseI::setAt(QorMapIndexArray, QorKalObject) {
  throw QorWrongUsage(isIntItem() ? "can not call QorIntExprMapLightI::setAt" : "can not call QorNumExprMapLightI::setAt");
}

void QorExprMapLightBaseI::setAtAbsoluteIndex(QorIntArray positions, QorKalObject value) {
  setAt(getSharedIndex(positions), value);
}

void QorExprMapLightBaseI::copyContent(const QorAbstractMapI*) {
  throw QorWrongUsage(isIntItem() ? "Can not copy content for QorIntExprMapLightI"
                                  : "Can not copy content for QorNumExprMapLightI");
}

void QorExprMapLightBaseI::display(std::ostream& os) const {
  os << _className << " : " << (_name ? _name : "array");
  for (long i = 0; i < _formalIndices.getSize(); ++i) os << "[" << "display of map item is not available" << "]";
  os << " = ";
  _expr->display(os);
}

QorMapI* QorExprMapLightBaseI::getFullMap() const {
  if (_full) return _full;
  QorDiscreteDataCollectionArray sets(QorEnv(_env), 0);
  for (long d = 0; d < getNbDim(); ++d) sets.add(QorDiscreteDataCollection(getIndexer(d)));
  QorExtractableMap full(QorEnv(_env), sets);
  sets.end();
  QorMapI* map = full.getImpl();
  if (_namer)
    _namer->nameFull(map);
  else
    map->setName(_name);
  try {
    for (QorMapLightIterator it(this); it.ok(); it.next())
      map->setAtAbsoluteIndex(it.getPositions(), getAtAbsoluteIndex(it.getPositions()));
  } catch (...) {
    delete map;
    throw;
  }
  const_cast<QorExprMapLightBaseI*>(this)->_full = map;
  return map;
}

// ---- iterator ----

QorMapLightIterator::QorMapLightIterator(const QorExprMapLightBaseI* map)
    : _map(map), _sizes(nullptr), _positions(nullptr), _hasItem(false) {
  reset();
}

QorMapLightIterator::~QorMapLightIterator() {
  delete _sizes;
  delete _positions;
}

void QorMapLightIterator::reset() {
  long n = _map->getNbDim();
  if (n < 1) return;
  _hasItem = true;
  QorEnvI* env = _map->getEnv();
  if (!_sizes) {
    _sizes = new (env) QorArrayI(env, 0, sizeof(long));
    _positions = new (env) QorArrayI(env, 0, sizeof(long));
    for (long i = 0; i < n; ++i) {
      _sizes->add<long>(_map->getIndexer(i)->getSize());
      _positions->add<long>(0);
    }
  }
  for (long i = 0; i < n; ++i) {
    _positions->at<long>(i) = 0;
    _hasItem = _hasItem && _sizes->at<long>(i) > 0;
  }
}

bool QorMapLightIterator::next(long k) {
  if (k + 1 < _sizes->getSize()) {
    if (next(k + 1)) return true;
    _positions->at<long>(k + 1) = 0;
  }
  return ++_positions->at<long>(k) < _sizes->at<long>(k);
}

bool QorMapLightIterator::next() {
  _hasItem = _sizes && next(0);
  return _hasItem;
}

void QorMapLightIterator::resetIndex(long k) {
  if (k < 0) throw QorWrongUsage("ASSERT FAILED: Index out of bounds operation: negative index");
  if (!_positions || k >= _positions->getSize())
    throw QorWrongUsage(
        "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to size of "
        "array");
  _positions->at<long>(k) = 0;
}
