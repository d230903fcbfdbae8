#include "language/arrays/sub_map.h"

#include "language/tuples/tuple_expr.h"

#include <ostream>

#include "modelling/env/env.h"
#include "modelling/env/hash.h"

namespace {

QorKalObject itemAt(const QorMapI* e, long p) {
  QorDiscreteDataCollectionI* s = e->getIndexer();
  if (s && p >= 0 && p < s->getSize()) return QorKalObject(s->getMapItem(p));
  return QorKalObject(p);
}

// Position of the index value in e, checked against the stored items.
long selectItem(const QorMapExtractIndexI* index, QorAlgorithm alg, QorMapI* e) {
  if (!e) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::eltAtAbsoluteIndex");
  long p = index->evalAbsoluteIndex(alg, e);
  if (e->getNbDim() != 1) throw QorWrongUsage("QorMap::eltAtAbsoluteIndex the map is not uni-dimensional.");
  if (p < 0 || p >= e->getItems()->getSize()) throw QorMapOutOfBoundException(e, itemAt(e, p));
  return p;
}

double dataInt(QorMapI* e, long p, QorAlgorithm) { return (double)e->getItems()->at<long>(p); }
double dataNum(QorMapI* e, long p, QorAlgorithm) { return e->getItems()->at<double>(p); }
double exprItem(QorMapI* e, long p, QorAlgorithm alg) {
  auto* x = e->getItems()->at<QorNumExprI*>(p);
  if (!x) throw QorWrongUsage("eval: using an empty handle");
  return x->eval(alg);
}

// Decision-expression links are known to the modelling layer as such.
void markDecision(QorNumExprI* link, bool decision) {
  if (decision) link->getEnv()->getDecisionExprMap()->addWithoutCheck(link, 1L);
}

}  // namespace

#define QOR_SUBMAP_MEMBER_IMPL(P, BaseExpr, BaseArg, Label, ItemOf, Decision)                          \
  QOR_CP_HOOKS_IMPL(P##SubMapExprI)                                                                     \
  QOR_CP_HOOKS_IMPL(P##SubMapRootI)                                                                     \
  QOR_CP_HOOKS_IMPL(P##SubMapSubI)                                                                      \
  P##SubMapExprI::P##SubMapExprI(QorEnvI* env, QorMapExtractIndexI* index, long level)                  \
      : BaseExpr(env, nullptr), _index(index), _level(level), _map(nullptr) {                           \
    markDecision(this, Decision);                                                                       \
  }                                                                                                     \
  P##SubMapExprI::~P##SubMapExprI() {                                                                   \
    if (_index && !_env->isEnding()) _index->end();                                                     \
    _index = nullptr;                                                                                   \
  }                                                                                                     \
  void P##SubMapExprI::visitSubExtractables(QorExtractableVisitor* v) {                                 \
    v->beginVisit(this);                                                                                \
    v->visitChildren(this, _index);                                                                     \
    v->endVisit(this);                                                                                  \
  }                                                                                                     \
  bool P##SubMapExprI::isDecisionExpr() const { return Decision || BaseExpr::isDecisionExpr(); }       \
  double P##SubMapExprI::eval(QorAlgorithm alg) const {                                                 \
    if (!_map) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getNbDim");                  \
    if (_level != _map->getNbDim()) throw QorWrongUsage("Cannot evaluate a submap to an QorNum");       \
    QorMapI* e = getEvaluatedMap(alg);                                                                  \
    long p = selectItem(_index, alg, e);                                                                \
    return ItemOf(e, p, alg);                                                                           \
  }                                                                                                     \
  QorMapI* P##SubMapExprI::evalMap(QorAlgorithm alg) const {                                            \
    QorMapI* e = getEvaluatedMap(alg);                                                                  \
    if (!e) throw QorWrongUsage("ASSERT FAILED: Empty Handle in QorMap::getAtAbsoluteIndex");           \
    long p = _index->evalAbsoluteIndex(alg, e);                                                         \
    if (e->getNbDim() <= 1) throw QorWrongUsage("Wrong dimension");                                     \
    if (p < 0 || p >= e->getItems()->getSize()) throw QorMapOutOfBoundException(e, itemAt(e, p));       \
    return e->getSubMap(p);                                                                             \
  }                                                                                                     \
  QorDiscreteDataCollectionI* P##SubMapExprI::getIndexer() const { return _map->getIndexer(_level - 1); } \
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
  QorDiscreteDataCollectionI* P##SubMapRootI::getIndexer() const { return _map->getIndexer(); }         \
  P##SubMapSubI::P##SubMapSubI(QorEnvI* env, QorMapExtractIndexI* index, P##SubMapExprI* parent,        \
                               long level)                                                              \
      : P##SubMapExprI(env, index, level), _parent(parent) {                                            \
    _map = parent->getMap();                                                                            \
    parent->incrExprUsed();                                                                             \
  }                                                                                                     \
  P##SubMapSubI::~P##SubMapSubI() {                                                                     \
    if (_parent && !_env->isEnding()) _env->release(_parent);                                           \
    _parent = nullptr;                                                                                  \
  }                                                                                                     \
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

QOR_SUBMAP_MEMBER_IMPL(QorInt, QorIntExprI, QorIntExprArg, "ints[", dataInt, false)
QOR_SUBMAP_MEMBER_IMPL(QorNum, QorNumExprI, QorNumExprArg, "nums[", dataNum, false)
QOR_SUBMAP_MEMBER_IMPL(QorIntExpr, QorIntExprI, QorIntExprArg, "int-exprs[", exprItem, true)
QOR_SUBMAP_MEMBER_IMPL(QorNumExpr, QorNumExprI, QorNumExprArg, "num-exprs[", exprItem, true)

QorIntSubMapExpr QorIntMap::make(QorMapExtractIndexI* index) const {
  QorEnvI* env = index->getEnv();
  return QorIntSubMapExpr(new (env) QorIntSubMapRootI(env, index, _impl));
}

QorNumSubMapExpr QorNumMap::make(QorMapExtractIndexI* index) const {
  QorEnvI* env = index->getEnv();
  return QorNumSubMapExpr(new (env) QorNumSubMapRootI(env, index, _impl));
}

QorIntExprSubMapExpr QorIntVarMap::make(QorMapExtractIndexI* index) const {
  QorEnvI* env = index->getEnv();
  return QorIntExprSubMapExpr(new (env) QorIntExprSubMapRootI(env, index, _impl));
}

QorIntExprSubMapExpr QorConstraintMap::make(QorMapExtractIndexI* index) const {
  QorEnvI* env = index->getEnv();
  return QorIntExprSubMapExpr(new (env) QorIntExprSubMapRootI(env, index, _impl));
}

QorNumExprSubMapExpr QorNumVarMap::make(QorMapExtractIndexI* index) const {
  QorEnvI* env = index->getEnv();
  return QorNumExprSubMapExpr(new (env) QorNumExprSubMapRootI(env, index, _impl));
}
