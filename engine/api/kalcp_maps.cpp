// Collected maps: construction, use counts, indexing, visits, clones and
// displays of both families, and their handles.
#include "engine/api/kalcp_maps.h"

#include <ostream>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/generator.h"

QOR_KAL_CP_IMPL(QorNumCollectedMapI)
QOR_KAL_CP_IMPL(QorIndexedNumCollectedMapI)
QOR_KAL_CP_IMPL(QorRealNumCollectedMapI)
QOR_KAL_CP_IMPL(QorMapAsNumCollectedMapI)
QOR_KAL_CP_IMPL(QorMapExprAsNumCollectedMapI)
QOR_KAL_CP_IMPL(QorAppendedNumCollectedMapI)
QOR_KAL_CP_IMPL(QorExtractableCollectedMapI)
QOR_KAL_CP_IMPL(QorRealExtractableCollectedMapI)
QOR_KAL_CP_IMPL(QorMapAsExtractableCollectedMapI)
QOR_KAL_CP_IMPL(QorMapExprAsExtractableCollectedMapI)
QOR_KAL_CP_IMPL(QorAppendedExtractableCollectedMapI)

namespace {
// Linking the maps installs the language's road to them.
const bool collectedMapsInstalled = (QorKalInstallCollectedMaps(), true);
}  // namespace

namespace {

void lock(QorNumExprI* e) {
  if (e) e->incrExprUsed();
}
void release(QorEnvI* env, QorNumExprI* e) {
  if (e) env->release(e);
}

template <class T>
T* cloneOf(QorEnvI* env, T* x) {
  return x ? static_cast<T*>(env->getClone(x)) : nullptr;
}

// The count check shared by both families: a declared range lb..ub with
// lb < ub must hold exactly ub - lb + 1 elements.
template <class RangeError, class Map>
void checkCollectedRange(const Map* map, QorIntRangeExprI* range, QorAdvModelEvaluatorI* evaluator, long count) {
  if (!range) return;
  long lb = evaluator->evaluate(range->getLowerBound());
  long ub = evaluator->evaluate(range->getUpperBound());
  if (lb >= ub) return;
  // Unsigned difference: no overflow whatever the bounds.
  unsigned long size = static_cast<unsigned long>(ub) - static_cast<unsigned long>(lb) + 1UL;
  if (count >= 0 && size == static_cast<unsigned long>(count)) return;
  throw RangeError(map);
}

// First-level indexing of an array map, shared by both families.
long arrayMinIndex(const QorMapI* array, const char* message) {
  QorDiscreteDataCollectionI* indexer = array->getIndexer();
  if (indexer && indexer->getTypeInfo() == QorIntRangeI::GetTypeInfo())
    return static_cast<QorIntRangeI*>(indexer)->getLB();
  if (indexer && indexer->isType(QorIntAbstractSetI::GetTypeInfo()))
    return static_cast<QorIntAbstractSetI*>(indexer)->getLB();
  throw QorNotImplemented(message);
}
bool arrayIsIntIndexed(const QorMapI* array) {
  if (array->getNbDim() > 1) return true;
  QorDiscreteDataCollectionI* indexer = array->getIndexer();
  return indexer && indexer->isIntCollection();
}
bool arrayIsIntSetIndexed(const QorMapI* array) {
  QorDiscreteDataCollectionI* indexer = array->getIndexer();
  return indexer && indexer->isType(QorIntSetI::GetTypeInfo());
}
QorIntSetI* arrayIntSetIndex(const QorMapI* array) {
  if (!arrayIsIntSetIndexed(array)) throw QorWrongUsage("Cannot get an intSetIndex when the indexer is not an intSet.");
  return static_cast<QorIntSetI*>(array->getIndexer());
}

}  // namespace

// ---------------------------------------------------------------------------
// Numeric maps
// ---------------------------------------------------------------------------

void QorNumCollectedMapI::checkRange(QorAdvModelEvaluatorI* evaluator, long count) const {
  checkCollectedRange<QorNumCollectedMapRangeException>(this, getRange(), evaluator, count);
}

QorIndexedNumCollectedMapI::QorIndexedNumCollectedMapI(QorEnvI* env, QorIntRangeExprI* range,
                                                       QorNumCollectedMap::Type type, const char* name)
    : QorNumCollectedMapI(env, name), _range(range), _type(type) {
  lock(_range);
}

QorIndexedNumCollectedMapI::~QorIndexedNumCollectedMapI() { release(getEnv(), _range); }

void QorIndexedNumCollectedMapI::lockExprs() { lock(_range); }
void QorIndexedNumCollectedMapI::releaseExprs() { release(getEnv(), _range); }

void QorIndexedNumCollectedMapI::visitSubExtractables(QorExtractableVisitor* visitor) {
  if (_range) visitor->visitChildren(this, _range);
}

QorRealNumCollectedMapI::QorRealNumCollectedMapI(QorEnvI* env, QorComprehensionI* comprehension,
                                                 QorIntRangeExprI* range, QorNumExprI* body,
                                                 QorNumCollectedMap::Type type, const char* name)
    : QorIndexedNumCollectedMapI(env, range, type, name), _comprehension(comprehension), _body(body) {
  lockExprs();
}

QorRealNumCollectedMapI::~QorRealNumCollectedMapI() { releaseExprs(); }

long QorRealNumCollectedMapI::getMinIndex(QorAdvModelEvaluatorI* evaluator) const {
  return _range ? evaluator->evaluate(_range->getLowerBound()) : 0;
}

void QorRealNumCollectedMapI::lockExprs() {
  lock(_range);
  _comprehension->incrExprUsed();
  lock(_body);
}

void QorRealNumCollectedMapI::releaseExprs() {
  QorEnvI* env = getEnv();
  env->release(_comprehension);
  release(env, _body);
  release(env, _range);
}

QorExtractableI* QorRealNumCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorRealNumCollectedMapI(env, cloneOf(env, _comprehension), cloneOf(env, _range),
                                           cloneOf(env, _body), _type);
}

void QorRealNumCollectedMapI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  if (_range) visitor->visitChildren(this, _range);
  visitor->visitChildren(this, _comprehension);
  visitor->visitChildren(this, _body);
  visitor->endVisit(this);
}

void QorRealNumCollectedMapI::display(std::ostream& os) const { os << "QorRealNumCollectedMapI"; }

QorMapAsNumCollectedMapI::QorMapAsNumCollectedMapI(QorEnvI* env, QorMapI* array, QorNumCollectedMap::Type type,
                                                   const char* name)
    : QorIndexedNumCollectedMapI(env, nullptr, type, name), _array(array) {}

QorMapAsNumCollectedMapI::QorMapAsNumCollectedMapI(QorEnvI* env, QorMapI* array, QorIntRangeExprI* range,
                                                   QorNumCollectedMap::Type type, const char* name)
    : QorIndexedNumCollectedMapI(env, range, type, name), _array(array) {
  lockExprs();
}

QorMapAsNumCollectedMapI::~QorMapAsNumCollectedMapI() { release(getEnv(), _range); }

long QorMapAsNumCollectedMapI::getNbDim() const { return _array->getNbDim(); }
bool QorMapAsNumCollectedMapI::isIntIndexed() const { return arrayIsIntIndexed(_array); }
long QorMapAsNumCollectedMapI::getMinIndex(QorAdvModelEvaluatorI*) const {
  return arrayMinIndex(_array, "QorMapAsNumCollectedMapI: Can only use range and set for now");
}
bool QorMapAsNumCollectedMapI::isIntSetIndexed() const { return arrayIsIntSetIndexed(_array); }
QorIntSetI* QorMapAsNumCollectedMapI::getIntSetIndex() const { return arrayIntSetIndex(_array); }

bool QorMapAsNumCollectedMapI::areAllElementsBound(QorAdvModelEvaluatorI*) const { return true; }

QorExtractableI* QorMapAsNumCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorMapAsNumCollectedMapI(env, _array, _type);
}

void QorMapAsNumCollectedMapI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  if (_range) visitor->visitChildren(this, _range);
  if (_type == QorNumCollectedMap::NumVar || _type == QorNumCollectedMap::IntVar)
    QorExtractableMap(_array).visitSubExtractables(visitor, this, _array);
  visitor->endVisit(this);
}

void QorMapAsNumCollectedMapI::display(std::ostream& os) const { os << "QorMapAsNumCollectedMapI"; }

QorMapExprAsNumCollectedMapI::QorMapExprAsNumCollectedMapI(QorEnvI* env, QorMapI* array,
                                                           QorNumCollectedMap::Type type, const char* name)
    : QorMapAsNumCollectedMapI(env, array, type, name) {}

bool QorMapExprAsNumCollectedMapI::areAllElementsBound(QorAdvModelEvaluatorI* evaluator) const {
  QorMapIterator leaves(_array);
  for (; leaves.ok(); ++leaves) {
    auto* e = static_cast<QorExtractableI*>(leaves.current().getPointer());
    if (!e) continue;
    evaluator->extract(e);
    QorEvalExprI* node = evaluator->doGetExpr(e);
    if (node && node->isType(QorEvalIndexExprI::GetTypeInfo()) && !static_cast<QorEvalIndexExprI*>(node)->isBound())
      return false;
  }
  return true;
}

QorExtractableI* QorMapExprAsNumCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorMapExprAsNumCollectedMapI(env, _array, _type);
}

void QorMapExprAsNumCollectedMapI::display(std::ostream& os) const { os << "QorMapExprAsNumCollectedMapI"; }

// Both operands are checked before anything is locked.
template <class Map>
static Map* checkedOperand(Map* map, const char* message) {
  if (!map) throw QorWrongUsage(message);
  return map;
}

QorAppendedNumCollectedMapI::QorAppendedNumCollectedMapI(QorEnvI* env, QorNumCollectedMapI* left,
                                                         QorNumCollectedMapI* right, const char* name)
    : QorNumCollectedMapI(env, name),
      _left(checkedOperand(left, "QorAppendedNumCollectedMapI using null left map")),
      _right(checkedOperand(right, "QorAppendedNumCollectedMapI using null right map")) {
  if (_left->getType() != _right->getType()) throw QorWrongUsage("QorAppendedNumCollectedMapI using different types");
  lockExprs();
}

QorAppendedNumCollectedMapI::~QorAppendedNumCollectedMapI() {
  if (!getEnv()->isEnding()) releaseExprs();
}

long QorAppendedNumCollectedMapI::getNbDim() const { return _left->getNbDim(); }
QorNumCollectedMap::Type QorAppendedNumCollectedMapI::getType() const { return _left->getType(); }

void QorAppendedNumCollectedMapI::lockExprs() {
  _left->lockExprs();
  _right->lockExprs();
}

void QorAppendedNumCollectedMapI::releaseExprs() {
  if (_left) _left->releaseExprs();
  if (_right) _right->releaseExprs();
}

bool QorAppendedNumCollectedMapI::areAllElementsBound(QorAdvModelEvaluatorI* evaluator) const {
  return _left->areAllElementsBound(evaluator) && _right->areAllElementsBound(evaluator);
}

QorExtractableI* QorAppendedNumCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorAppendedNumCollectedMapI(env, cloneOf(env, _left), cloneOf(env, _right));
}

void QorAppendedNumCollectedMapI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _left);
  visitor->visitChildren(this, _right);
  visitor->endVisit(this);
}

void QorAppendedNumCollectedMapI::display(std::ostream& os) const {
  _left->display(os);
  os << " append ";
  _right->display(os);
}

// ---------------------------------------------------------------------------
// Extractable maps
// ---------------------------------------------------------------------------

void QorExtractableCollectedMapI::checkRange(QorAdvModelEvaluatorI* evaluator, long count) const {
  checkCollectedRange<QorExtractableCollectedMapRangeException>(this, getRange(), evaluator, count);
}

QorRealExtractableCollectedMapI::QorRealExtractableCollectedMapI(QorEnvI* env, QorComprehensionI* comprehension,
                                                                 QorIntRangeExprI* range, QorExtractableI* body,
                                                                 QorExtractableCollectedMap::Type type,
                                                                 const char* name)
    : QorExtractableCollectedMapI(env, name), _comprehension(comprehension), _range(range), _body(body), _type(type) {
  _comprehension->incrExprUsed();
  lock(_range);
}

QorRealExtractableCollectedMapI::~QorRealExtractableCollectedMapI() {
  QorEnvI* env = getEnv();
  release(env, _range);
  env->release(_comprehension);
}

long QorRealExtractableCollectedMapI::getMinIndex(QorAdvModelEvaluatorI* evaluator) const {
  return _range ? evaluator->evaluate(_range->getLowerBound()) : 0;
}

QorExtractableI* QorRealExtractableCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorRealExtractableCollectedMapI(env, cloneOf(env, _comprehension), cloneOf(env, _range),
                                                   cloneOf(env, _body), _type);
}

void QorRealExtractableCollectedMapI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  if (_range) visitor->visitChildren(this, _range);
  visitor->visitChildren(this, _comprehension);
  visitor->visitChildren(this, _body);
  visitor->endVisit(this);
}

void QorRealExtractableCollectedMapI::display(std::ostream& os) const { os << "QorRealExtractableCollectedMapI"; }

QorMapAsExtractableCollectedMapI::QorMapAsExtractableCollectedMapI(QorEnvI* env, QorMapI* array,
                                                                   QorExtractableCollectedMap::Type type,
                                                                   const char* name)
    : QorExtractableCollectedMapI(env, name), _array(array), _type(type) {}

long QorMapAsExtractableCollectedMapI::getNbDim() const { return _array->getNbDim(); }
long QorMapAsExtractableCollectedMapI::getMinIndex(QorAdvModelEvaluatorI*) const {
  return arrayMinIndex(_array, "QorMapAsExtractableCollectedMapI: Can only use range and set for now");
}
bool QorMapAsExtractableCollectedMapI::isIntIndexed() const { return arrayIsIntIndexed(_array); }
bool QorMapAsExtractableCollectedMapI::isIntSetIndexed() const { return arrayIsIntSetIndexed(_array); }
QorIntSetI* QorMapAsExtractableCollectedMapI::getIntSetIndex() const { return arrayIntSetIndex(_array); }

QorExtractableI* QorMapAsExtractableCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorMapAsExtractableCollectedMapI(env, _array, _type);
}

void QorMapAsExtractableCollectedMapI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  if (_type == QorExtractableCollectedMap::IntervalVar) QorExtractableMap(_array).visitSubExtractables(visitor, this, _array);
  visitor->endVisit(this);
}

void QorMapAsExtractableCollectedMapI::display(std::ostream& os) const { os << "QorMapAsExtractableCollectedMapI"; }

QorMapExprAsExtractableCollectedMapI::QorMapExprAsExtractableCollectedMapI(QorEnvI* env, QorMapI* array,
                                                                           QorExtractableCollectedMap::Type type,
                                                                           const char* name)
    : QorMapAsExtractableCollectedMapI(env, array, type, name) {}

QorExtractableI* QorMapExprAsExtractableCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorMapExprAsExtractableCollectedMapI(env, _array, _type);
}

void QorMapExprAsExtractableCollectedMapI::display(std::ostream& os) const {
  os << "QorMapExprAsExtractableCollectedMapI";
}

QorAppendedExtractableCollectedMapI::QorAppendedExtractableCollectedMapI(QorEnvI* env,
                                                                         QorExtractableCollectedMapI* left,
                                                                         QorExtractableCollectedMapI* right,
                                                                         const char* name)
    : QorExtractableCollectedMapI(env, name),
      _left(checkedOperand(left, "QorAppendedExtractableCollectedMapI using null left map")),
      _right(checkedOperand(right, "QorAppendedExtractableCollectedMapI using null right map")) {
  if (_left->getType() != _right->getType())
    throw QorWrongUsage("QorAppendedExtractableCollectedMapI using different types");
}

long QorAppendedExtractableCollectedMapI::getNbDim() const { return _left->getNbDim(); }
QorExtractableCollectedMap::Type QorAppendedExtractableCollectedMapI::getType() const { return _left->getType(); }

QorExtractableI* QorAppendedExtractableCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorAppendedExtractableCollectedMapI(env, cloneOf(env, _left), cloneOf(env, _right));
}

void QorAppendedExtractableCollectedMapI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _left);
  visitor->visitChildren(this, _right);
  visitor->endVisit(this);
}

void QorAppendedExtractableCollectedMapI::display(std::ostream& os) const {
  _left->display(os);
  os << " append ";
  _right->display(os);
}

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

namespace {

template <class Impl>
Impl* cloneIn(QorEnvI* env, Impl* map) {
  if (!map) throw QorEmptyHandleException();
  QorExtractableI* clone = env->getClone(map);
  if (!clone || !clone->isType(Impl::GetTypeInfo())) throw QorWrongUsage("collected map clone of another class");
  return static_cast<Impl*>(clone);
}

}  // namespace

QorNumCollectedMap QorNumCollectedMap::getClone() const { return cloneIn(_impl ? _impl->getEnv() : nullptr, _impl); }
QorNumCollectedMap QorNumCollectedMap::getClone(QorEnv env) const { return cloneIn(env.getImpl(), _impl); }
void QorNumCollectedMap::setClone(QorNumCollectedMap clone) const {
  if (!_impl) throw QorEmptyHandleException();
  _impl->getEnv()->setClone(_impl, clone.getImpl());
}
void QorNumCollectedMap::setClone(QorNumCollectedMap clone, QorEnv env) const {
  if (!_impl) throw QorEmptyHandleException();
  env.getImpl()->setClone(_impl, clone.getImpl());
}
void QorNumCollectedMap::init(QorEnv env, long count, QorGeneratorI* const* generators, QorNumExprArg body, Type type,
                              const char* name) {
  QorEnvI* e = env.getImpl();
  QorComprehensionI* comprehension = QorComprehensionI::Make(e, count, generators);
  _impl = new (e) QorRealNumCollectedMapI(e, comprehension, nullptr, body.getImpl(), type, name);
}

QorExtractableCollectedMap QorExtractableCollectedMap::getClone() const {
  return cloneIn(_impl ? _impl->getEnv() : nullptr, _impl);
}
QorExtractableCollectedMap QorExtractableCollectedMap::getClone(QorEnv env) const {
  return cloneIn(env.getImpl(), _impl);
}
void QorExtractableCollectedMap::setClone(QorExtractableCollectedMap clone) const {
  if (!_impl) throw QorEmptyHandleException();
  _impl->getEnv()->setClone(_impl, clone.getImpl());
}
void QorExtractableCollectedMap::setClone(QorExtractableCollectedMap clone, QorEnv env) const {
  if (!_impl) throw QorEmptyHandleException();
  env.getImpl()->setClone(_impl, clone.getImpl());
}
void QorExtractableCollectedMap::init(QorEnv env, long count, QorGeneratorI* const* generators, QorExtractable body,
                                      Type type, const char* name) {
  QorEnvI* e = env.getImpl();
  QorComprehensionI* comprehension = QorComprehensionI::Make(e, count, generators);
  _impl = new (e) QorRealExtractableCollectedMapI(e, comprehension, nullptr, body.getImpl(), type, name);
}
