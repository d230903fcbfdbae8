#include "language/tuples/tuple_expr_ops.h"

#include <ostream>

#include "language/tuples/set_binary_ops.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/exceptions.h"

namespace {
bool detailedDisplay = false;
}

bool QorTupleExprDetailedDisplay(const QorEnvI*) { return detailedDisplay; }
void QorSetTupleExprDetailedDisplay(bool on) { detailedDisplay = on; }

QOR_CP_HOOKS_IMPL(QorTupleCollectionUnionI)
QOR_CP_HOOKS_IMPL(QorTupleCollectionInterI)
QOR_CP_HOOKS_IMPL(QorTupleCollectionExcludeI)
QOR_CP_HOOKS_IMPL(QorTupleCollectionSymExcludeI)
QOR_CP_HOOKS_IMPL(QorTupleSetConstI)
QOR_CP_HOOKS_IMPL(QorTupleCollectionCardI)

// ---- binary set operations ------------------------------------------------------

QorTupleCollectionBinaryI::QorTupleCollectionBinaryI(QorEnvI* env, QorTupleSetExprI* left,
                                                     QorTupleSetExprI* right)
    : QorTupleSetExprI(env), _left(left), _right(right) {
  _left->incrExprUsed();
  _right->incrExprUsed();
}

QorTupleCollectionBinaryI::~QorTupleCollectionBinaryI() {
  QorReleaseAnyExpr(getEnv(), _left);
  QorReleaseAnyExpr(getEnv(), _right);
}

void QorTupleCollectionBinaryI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _left);
  v->visitChildren(this, _right);
  v->endVisit(this);
}

void QorTupleCollectionBinaryI::display(std::ostream& os) const {
  os << getOperatorName() << "(";
  _left->display(os);
  os << ", ";
  _right->display(os);
  os << ") ";
}

#define QOR_TUPLE_SET_BINARY_IMPL(X, NAME)                                            \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                 \
    auto* l = static_cast<QorTupleSetExprI*>(env->getClone(_left));                   \
    auto* r = static_cast<QorTupleSetExprI*>(env->getClone(_right));                  \
    X* clone = new (env) X(env, l, r);                                                \
    if (_schema) clone->setSchema(_schema);                                           \
    return clone;                                                                     \
  }                                                                                   \
  const char* X::getOperatorName() const { return NAME; }                             \
  double X::eval(QorAlgorithm) const { throw QorWrongUsage(#X "::eval"); }

QOR_TUPLE_SET_BINARY_IMPL(QorTupleCollectionUnionI, "union")
QOR_TUPLE_SET_BINARY_IMPL(QorTupleCollectionInterI, "inter")
QOR_TUPLE_SET_BINARY_IMPL(QorTupleCollectionExcludeI, "exclude")
QOR_TUPLE_SET_BINARY_IMPL(QorTupleCollectionSymExcludeI, "symExclude")

#undef QOR_TUPLE_SET_BINARY_IMPL

// ---- constant set -------------------------------------------------------------------

QorTupleSetConstI::QorTupleSetConstI(QorEnvI* env, QorTupleSetI* set, long owns)
    : QorTupleSetExprI(env), _owns(owns), _set(set) {
  if (!set) throw QorWrongUsage("QorTupleSetConstI::QorTupleSetConstI");
  _schema = set->getSchema();
}

QorTupleSetConstI::~QorTupleSetConstI() {
  if (_owns && _set) delete _set;
  _set = nullptr;
}

// A clone shares the set and never owns it.
QorExtractableI* QorTupleSetConstI::makeClone(QorEnvI* env) const {
  auto* clone = new (env) QorTupleSetConstI(env, _set, 0);
  if (_schema) clone->setSchema(_schema);
  return clone;
}

void QorTupleSetConstI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->endVisit(this);
}

void QorTupleSetConstI::display(std::ostream& os) const { os << "{?}"; }

// ---- card -------------------------------------------------------------------------------

QorTupleCollectionCardI::QorTupleCollectionCardI(QorEnvI* env, QorTupleSetExprI* set)
    : QorIntExprI(env), _set(set) {
  _set->incrExprUsed();
}

QorTupleCollectionCardI::~QorTupleCollectionCardI() { QorReleaseAnyExpr(getEnv(), _set); }

QorExtractableI* QorTupleCollectionCardI::makeClone(QorEnvI* env) const {
  auto* s = static_cast<QorTupleSetExprI*>(env->getClone(_set));
  return new (env) QorTupleCollectionCardI(env, s);
}

void QorTupleCollectionCardI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _set);
  v->endVisit(this);
}

void QorTupleCollectionCardI::display(std::ostream& os) const {
  os << "card( ";
  _set->display(os);
  os << ") ";
}

// The count under the bindings of the evaluator at hand, as for the other sets.
double QorTupleCollectionCardI::eval(QorAlgorithm alg) const { return QorSetCardValue(alg, this); }

// ---- builders -----------------------------------------------------------------------------

namespace {
template <class X>
QorTupleSetExprArg makeBinary(QorTupleSetExprArg a, QorTupleSetExprArg b, const char* name) {
  if (!a.getImpl() || !b.getImpl()) throw QorWrongUsage(name);
  QorEnvI* env = a.getImpl()->getEnv();
  return QorTupleSetExprArg(new (env) X(env, a.getImpl(), b.getImpl()));
}
}  // namespace

QorTupleSetExprArg QorUnion(QorTupleSetExprArg a, QorTupleSetExprArg b) {
  return makeBinary<QorTupleCollectionUnionI>(a, b, "QorUnion: using empty handle");
}
QorTupleSetExprArg QorInter(QorTupleSetExprArg a, QorTupleSetExprArg b) {
  return makeBinary<QorTupleCollectionInterI>(a, b, "QorInter: using empty handle");
}
QorTupleSetExprArg QorExclude(QorTupleSetExprArg a, QorTupleSetExprArg b) {
  return makeBinary<QorTupleCollectionExcludeI>(a, b, "QorExclude: using empty handle");
}
QorTupleSetExprArg QorSymExclude(QorTupleSetExprArg a, QorTupleSetExprArg b) {
  return makeBinary<QorTupleCollectionSymExcludeI>(a, b, "QorSymExclude: using empty handle");
}

QorIntExprArg QorCard(QorTupleSetExprArg s) {
  if (!s.getImpl()) throw QorWrongUsage("QorCard: using empty handle");
  QorEnvI* env = s.getImpl()->getEnv();
  return QorIntExprArg(new (env) QorTupleCollectionCardI(env, s.getImpl()));
}
