// Partially indexed tuple arrays and the positions of subscripts in a tuple
// array's dimensions.
#include <cmath>
#include <ostream>

#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/eval_expr.h"
#include "language/tuples/tuple_expr_ops.h"
#include "language/tuples/tuple_map.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/objects/any_expr.h"

QOR_CP_HOOKS_IMPL(QorTupleSubMapExprI)
QOR_CP_HOOKS_IMPL(QorTupleSubMapRootI)
QOR_CP_HOOKS_IMPL(QorTupleSubMapSubI)

// ---- sub-map expressions --------------------------------------------------------------------------

QorTupleSubMapExprI::QorTupleSubMapExprI(QorEnvI* env, QorIntSubMapExprI* intSubMap)
    : QorTupleExprI(env), _intSubMap(intSubMap) {
  _intSubMap->incrExprUsed();
}

QorTupleSubMapExprI::~QorTupleSubMapExprI() {
  QorReleaseExpr(getEnv(), _intSubMap);
  _intSubMap = nullptr;
}

void QorTupleSubMapExprI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _intSubMap);
  v->endVisit(this);
}

QorTupleSubMapSubI* QorTupleSubMapExprI::makeSubMap(QorMapExtractIndexI* index) {
  QorIntSubMapSubI* step = _intSubMap->makeSubMap(index);
  return new (getEnv()) QorTupleSubMapSubI(getEnv(), step, this);
}

QorExtractableI* QorTupleSubMapExprI::getIndex() const { return _intSubMap->getIndex(); }

QorDiscreteDataCollectionI* QorTupleSubMapExprI::getIndexer() const { return _intSubMap->getIndexer(); }

QorTupleSubMapRootI::QorTupleSubMapRootI(QorEnvI* env, QorIntSubMapRootI* intRoot, QorTupleMapI* map)
    : QorTupleSubMapExprI(env, intRoot) {
  _map = map;
  _schema = map->getTupleCollection()->getSchema();
}

QorTupleSubMapRootI::QorTupleSubMapRootI(QorEnvI* env, QorMapExtractIndexI* index, QorTupleMapI* map)
    : QorTupleSubMapRootI(env, new (env) QorIntSubMapRootI(env, index, map->getIndexMap().getImpl()), map) {}

QorTupleSubMapRootI::~QorTupleSubMapRootI() { _map = nullptr; }

QorExtractableI* QorTupleSubMapRootI::makeClone(QorEnvI* env) const {
  auto* intClone = static_cast<QorIntSubMapRootI*>(env->getClone(_intSubMap));
  auto* clone = new (env) QorTupleSubMapRootI(env, intClone, _map);
  if (_schema) clone->setSchema(_schema);
  return clone;
}

void QorTupleSubMapRootI::display(std::ostream& os) const {
  if (QorTupleExprDetailedDisplay(getEnv())) {
    os << "QorTupleSubMapRootI(";
    if (QorExtractableI* i = getIndex()) i->display(os);
    os << ", " << static_cast<const void*>(_map) << ") ";
  } else {
    os << "QorTupleSubMapRootI(...)";
  }
}

QorTupleSubMapSubI::QorTupleSubMapSubI(QorEnvI* env, QorIntSubMapExprI* intSubMap, QorTupleSubMapExprI* parent)
    : QorTupleSubMapExprI(env, intSubMap), _parent(parent) {
  _parent->incrExprUsed();
  _map = parent->getTupleMap();
  if (_map) _schema = _map->getTupleCollection()->getSchema();
}

QorTupleSubMapSubI::QorTupleSubMapSubI(QorEnvI* env, QorMapExtractIndexI* index, QorTupleSubMapExprI* parent,
                                       long depth)
    : QorTupleSubMapSubI(env, new (env) QorIntSubMapSubI(env, index, parent->getIntSubMap(), depth), parent) {}

QorTupleSubMapSubI::~QorTupleSubMapSubI() {
  QorReleaseAnyExpr(getEnv(), _parent);
  _parent = nullptr;
}

QorExtractableI* QorTupleSubMapSubI::makeClone(QorEnvI* env) const {
  auto* intClone = static_cast<QorIntSubMapExprI*>(env->getClone(_intSubMap));
  auto* parentClone = static_cast<QorTupleSubMapExprI*>(env->getClone(_parent));
  auto* clone = new (env) QorTupleSubMapSubI(env, intClone, parentClone);
  if (_schema) clone->setSchema(_schema);
  return clone;
}

void QorTupleSubMapSubI::display(std::ostream& os) const {
  if (QorTupleExprDetailedDisplay(getEnv())) {
    os << "QorTupleSubMapSubI(";
    if (QorExtractableI* i = getIndex()) i->display(os);
    os << ", ";
    _parent->display(os);
    os << ") ";
  } else {
    _parent->display(os);
    os << "[";
    if (QorExtractableI* i = getIndex()) i->display(os);
    os << "]";
  }
}

void QorTupleSubMapSubI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _intSubMap);
  v->visitChildren(this, _parent);
  v->endVisit(this);
}

QorTupleSubMapExpr QorTupleSubMapExpr::subscriptOp(QorIntExprArg e) const {
  QorEnvI* env = e.getImpl()->getEnv();
  return QorTupleSubMapExpr(getImpl()->makeSubMap(new (env) QorMapIntExprIndexI(env, e.getImpl())));
}

QorTupleSubMapExpr QorTupleSubMapExpr::subscriptOp(QorNumExprArg e) const {
  QorEnvI* env = e.getImpl()->getEnv();
  return QorTupleSubMapExpr(getImpl()->makeSubMap(new (env) QorMapNumExprIndexI(env, e.getImpl())));
}

QorTupleSubMapExpr QorTupleSubMapExpr::subscriptOp(QorTupleExprArg e) const { return subscriptOp(e.getImpl()); }

QorTupleSubMapExpr QorTupleSubMapExpr::subscriptOp(QorAnyExprI* e) const {
  QorEnvI* env = e->getEnv();
  return QorTupleSubMapExpr(getImpl()->makeSubMap(new (env) QorMapAnyExprIndexI(env, e)));
}

// ---- from index values and from the handle ------------------------------------------------------------

QorKalObject QorTupleMapI::getSubMapExpr(QorMapIndexArray values) const {
  QorEnvI* env = getEnv();
  for (long i = 0; i < values.getSize(); ++i) {
    QorKalObject v = values[i];
    uint32_t kind = v.getType();
    if ((kind & QorObjectBase::Object) || kind == QorObjectBase::TuplePattern) {
      if (auto* x = static_cast<QorExtractableI*>(v.getPointer())) env = x->getEnv();
      break;
    }
  }
  auto* self = const_cast<QorTupleMapI*>(this);
  QorTupleSubMapExprI* current =
      new (env) QorTupleSubMapRootI(env, QorMapExtractIndexI::make(env, values[0]), self);
  for (long i = 1; i < values.getSize(); ++i) current = current->makeSubMap(QorMapExtractIndexI::make(env, values[i]));
  return QorKalObject(static_cast<QorObjectBase::Type>(QorObjectBase::Tuple | QorObjectBase::Object), current);
}

QorTupleSubMapExpr QorTupleMap::make(QorMapExtractIndexI* index) const {
  if (!_impl) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorTupleMap::getEnv");
  QorEnvI* env = _impl->getEnv();
  return QorTupleSubMapExpr(new (env) QorTupleSubMapRootI(env, index, _impl));
}

// ---- positions of subscripts -----------------------------------------------------------------------------

namespace {

long pointerPosition(const QorAbstractTupleMapI* map, long dim, void* value) {
  QorDiscreteDataCollectionI* indexer = map->getIndexer(dim);
  if (!indexer) throw QorWrongUsage("ASSERT FAILED: Using QorTupleMap/QorTupleMap without indexer");
  return indexer->getIndex(static_cast<QorAny>(value));
}

}  // namespace

long QorTupleMapSubscriptPosition(const QorMapExtractIndexI* index, const QorAbstractTupleMapI* map, long dim) {
  if (index->isExtractableIndex()) throw QorWrongUsage("Cannot getAbsoluteIndex of an extractable index.");
  if (index->isType(QorMapIntIndexI::GetTypeInfo()))
    return map->getAbsoluteIndex(QorKalObject(index->getIntIndex()), dim);
  if (index->isType(QorMapNumIndexI::GetTypeInfo()))
    return map->getAbsoluteIndex(QorKalObject(index->getNumIndex()), dim);
  return pointerPosition(map, dim, index->getAnyIndex());
}

long QorTupleMapEvalSubscriptPosition(const QorMapExtractIndexI* index, QorAlgorithm alg, QorAbstractTupleMapI* map,
                                      long dim) {
  if (index->isType(QorMapIntExprIndexI::GetTypeInfo())) {
    double v = index->eval(alg);
    return map->getAbsoluteIndex(QorKalObject(static_cast<long>(std::trunc(v))), dim);
  }
  if (index->isType(QorMapNumExprIndexI::GetTypeInfo())) return map->getAbsoluteIndex(QorKalObject(index->eval(alg)), dim);
  if (index->isType(QorMapAnyExprIndexI::GetTypeInfo())) {
    auto* evaluator = dynamic_cast<QorAdvModelEvaluatorI*>(index->getEnv()->getModelEvaluator());
    auto* node = evaluator ? dynamic_cast<QorEvalAnyExprI*>(evaluator->getExpr(index->getExtractableIndex())) : nullptr;
    if (!node || !node->isBound()) throw QorWrongUsage("QorMapAnyExprIndexI::evalAbsoluteIndex index not bound");
    return pointerPosition(map, dim, node->getValue());
  }
  return QorTupleMapSubscriptPosition(index, map, dim);
}
