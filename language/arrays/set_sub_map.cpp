#include "language/arrays/set_sub_map.h"

#include <ostream>

#include "language/tuples/set_expr_args.h"
#include "language/tuples/tuple_expr.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/any_expr.h"

namespace {

QorKalObject itemAt(const QorMapI* e, long p) {
  QorDiscreteDataCollectionI* s = e->getIndexer();
  if (s && p >= 0 && p < s->getSize()) return QorKalObject(s->getMapItem(p));
  return QorKalObject(p);
}

void QorReleaseAnyOrNum(QorEnvI* env, QorNumExprI* e) { env->release(e); }
void QorReleaseAnyOrNum(QorEnvI* env, QorAnyExprI* e) { QorReleaseAnyExpr(env, e); }

}  // namespace

#define QOR_SET_SUBMAP_IMPL(P, BaseExpr, Label)                                                        \
  QOR_CP_HOOKS_IMPL(P##SubMapExprI)                                                                     \
  QOR_CP_HOOKS_IMPL(P##SubMapRootI)                                                                     \
  QOR_CP_HOOKS_IMPL(P##SubMapSubI)                                                                      \
  P##SubMapExprI::P##SubMapExprI(QorEnvI* env, QorMapExtractIndexI* index, long level)                  \
      : BaseExpr(env, nullptr), _index(index), _level(level), _map(nullptr) {}                          \
  P##SubMapExprI::~P##SubMapExprI() {                                                                   \
    if (_index && !_env->isEnding()) _index->end();                                                     \
    _index = nullptr;                                                                                   \
  }                                                                                                     \
  void P##SubMapExprI::visitSubExtractables(QorExtractableVisitor* v) {                                 \
    v->beginVisit(this);                                                                                \
    v->visitChildren(this, _index);                                                                     \
    v->endVisit(this);                                                                                  \
  }                                                                                                     \
  QorMapI* P##SubMapExprI::evalMap(QorAlgorithm alg) const {                                            \
    QorMapI* e = getEvaluatedMap(alg);                                                                  \
    if (!e) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getAtAbsoluteIndex");           \
    long p = _index->evalAbsoluteIndex(alg, e);                                                         \
    if (e->getNbDim() <= 1) throw QorWrongUsage("Wrong dimension");                                     \
    if (p < 0 || p >= e->getItems()->getSize()) throw QorMapOutOfBoundException(e, itemAt(e, p));       \
    return e->getSubMap(p);                                                                             \
  }                                                                                                     \
  QorDiscreteDataCollectionI* P##SubMapExprI::getIndexer() const {                                      \
    return _map ? _map->getIndexer(_level - 1) : nullptr;                                               \
  }                                                                                                     \
  P##SubMapSubI* P##SubMapExprI::makeSubMap(QorMapExtractIndexI* index) {                               \
    return new (_env) P##SubMapSubI(_env, index, this, _level + 1);                                     \
  }                                                                                                     \
  P##SubMapRootI::P##SubMapRootI(QorEnvI* env, QorMapExtractIndexI* index, QorMapI* array)              \
      : P##SubMapExprI(env, index, 1) {                                                                 \
    _map = array;                                                                                       \
  }                                                                                                     \
  QorExtractableI* P##SubMapRootI::makeClone(QorEnvI* env) const {                                      \
    return new (env) P##SubMapRootI(env, static_cast<QorMapExtractIndexI*>(env->getClone(_index)), _map); \
  }                                                                                                     \
  void P##SubMapRootI::display(std::ostream& os) const {                                                \
    os << Label;                                                                                        \
    _index->display(os);                                                                                \
    os << "]";                                                                                          \
  }                                                                                                     \
  QorDiscreteDataCollectionI* P##SubMapRootI::getIndexer() const {                                      \
    return _map ? _map->getIndexer() : nullptr;                                                         \
  }                                                                                                     \
  P##SubMapSubI::P##SubMapSubI(QorEnvI* env, QorMapExtractIndexI* index, P##SubMapExprI* parent,        \
                               long level)                                                              \
      : P##SubMapExprI(env, index, level), _parent(parent) {                                            \
    _map = parent->getMap();                                                                            \
    parent->incrExprUsed();                                                                             \
  }                                                                                                     \
  P##SubMapSubI::~P##SubMapSubI() {                                                                     \
    if (_parent && !_env->isEnding()) QorReleaseAnyOrNum(_env, _parent);                                \
    _parent = nullptr;                                                                                  \
  }                                                                                                     \
  QorMapI* P##SubMapSubI::getEvaluatedMap(QorAlgorithm alg) const { return _parent->evalMap(alg); }     \
  QorExtractableI* P##SubMapSubI::makeClone(QorEnvI* env) const {                                       \
    return new (env) P##SubMapSubI(env, static_cast<QorMapExtractIndexI*>(env->getClone(_index)),       \
                                   static_cast<P##SubMapExprI*>(env->getClone(_parent)), _level);       \
  }                                                                                                     \
  void P##SubMapSubI::display(std::ostream& os) const {                                                 \
    _parent->display(os);                                                                               \
    os << "[";                                                                                          \
    _index->display(os);                                                                                \
    os << "]";                                                                                          \
  }                                                                                                     \
  void P##SubMapSubI::visitSubExtractables(QorExtractableVisitor* v) {                                  \
    v->beginVisit(this);                                                                                \
    v->visitChildren(this, _index);                                                                     \
    v->visitChildren(this, _parent);                                                                    \
    v->endVisit(this);                                                                                  \
  }                                                                                                     \
  P##SubMapExpr P##SubMapExpr::subscriptOp(QorIntExprArg e) const {                                     \
    return P##SubMapExpr(getImpl()->makeSubMap(QorMapExtractIndexI::make(e)));                          \
  }                                                                                                     \
  P##SubMapExpr P##SubMapExpr::subscriptOp(QorNumExprArg e) const {                                     \
    return P##SubMapExpr(getImpl()->makeSubMap(QorMapExtractIndexI::make(e)));                          \
  }                                                                                                     \
  P##SubMapExpr P##SubMapExpr::subscriptOp(QorSymbolExprArg e) const {                                  \
    return P##SubMapExpr(getImpl()->makeSubMap(QorMapExtractIndexI::make(e)));                          \
  }                                                                                                     \
  P##SubMapExpr P##SubMapExpr::subscriptOp(QorTupleExprArg e) const {                                   \
    return P##SubMapExpr(getImpl()->makeSubMap(QorMapExtractIndexI::make(e)));                          \
  }

QOR_SET_SUBMAP_IMPL(QorIntCollection, QorIntCollectionExprI, "IntCollections[")
QOR_SET_SUBMAP_IMPL(QorNumCollection, QorNumCollectionExprI, "NumCollections[")
QOR_SET_SUBMAP_IMPL(QorSymbolCollection, QorSymbolCollectionExprI, "AnyCollections[")
QOR_SET_SUBMAP_IMPL(QorTupleSet, QorTupleSetExprI, "TupleSets[")
#undef QOR_SET_SUBMAP_IMPL

// The numeric forms hold sets, never a number.
double QorIntCollectionSubMapExprI::eval(QorAlgorithm) const {
  throw QorNotImplemented("QorIntCollectionSubMapExprI::eval is not implemented");
}
double QorNumCollectionSubMapExprI::eval(QorAlgorithm) const {
  throw QorNotImplemented("QorNumCollectionSubMapExprI::eval is not implemented");
}

QorIntCollectionSubMapExpr QorMakeSetSubMap(QorIntCollectionMap array, QorMapExtractIndexI* index) {
  QorEnvI* env = index->getEnv();
  return QorIntCollectionSubMapExpr(new (env) QorIntCollectionSubMapRootI(env, index, array.getImpl()));
}

QorNumCollectionSubMapExpr QorMakeSetSubMap(QorNumCollectionMap array, QorMapExtractIndexI* index) {
  QorEnvI* env = index->getEnv();
  return QorNumCollectionSubMapExpr(new (env) QorNumCollectionSubMapRootI(env, index, array.getImpl()));
}

QorSymbolCollectionSubMapExpr QorMakeSetSubMap(QorSymbolSetMap array, QorMapExtractIndexI* index) {
  QorEnvI* env = index->getEnv();
  return QorSymbolCollectionSubMapExpr(new (env) QorSymbolCollectionSubMapRootI(env, index, array.getImpl()));
}

const QorTupleSchemaI* QorTupleSetMapSchemaOf(const QorMapI* array) { return array ? array->getSchema() : nullptr; }

QorTupleSetSubMapExpr QorMakeTupleSetSubMap(QorMapI* array, QorMapExtractIndexI* index) {
  if (!array) {
    if (index && index->getEnv() && !index->getEnv()->isEnding()) index->end();
    throw QorWrongUsage("ASSERT FAILED: QorTupleSetMap::getSchema using empty handle");
  }
  QorEnvI* env = index->getEnv();
  auto* root = new (env) QorTupleSetSubMapRootI(env, index, array);
  root->setSchema(array->getSchema());
  return QorTupleSetSubMapExpr(root);
}

// ---- set-expression arguments over the last level of an access ----

QorIntCollectionExprArg::QorIntCollectionExprArg(QorIntCollectionSubMapExpr subMap) : QorExtractable(subMap.getImpl()) {}
QorNumCollectionExprArg::QorNumCollectionExprArg(QorNumCollectionSubMapExpr subMap) : QorExtractable(subMap.getImpl()) {}
