#include "language/tuples/tuple_expr_pos.h"

#include <ostream>

#include "language/evaluator/adv_evaluator.h"
#include "language/tuples/tupleset.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/exceptions.h"
#include "modelling/objects/any_expr.h"

QOR_CP_HOOKS_IMPL(QorTupleCollectionFirstI)
QOR_CP_HOOKS_IMPL(QorTupleCollectionLastI)
QOR_CP_HOOKS_IMPL(QorTupleSetOrdI)
QOR_CP_HOOKS_IMPL(QorTupleSetExprOperatorI)
QOR_CP_HOOKS_IMPL(QorTupleSetExprItemI)
QOR_CP_HOOKS_IMPL(QorTupleSetExprItemByKeyI)

namespace {

template <class X>
X* cloneOf(QorEnvI* env, X* e) {
  return e ? static_cast<X*>(env->getClone(e)) : nullptr;
}

template <class X>
X* withSchema(X* clone, const QorTupleSchemaI* schema) {
  if (schema) clone->setSchema(schema);
  return clone;
}

double evaluateInt(const QorIntExprI* e) {
  auto* evaluator = static_cast<QorModelEvaluatorI*>(e->getEnv()->getModelEvaluator());
  if (!evaluator) throw QorWrongUsage("no model evaluator to evaluate the expression");
  return static_cast<double>(QorModelEvaluator(evaluator).evaluate(const_cast<QorIntExprI*>(e)));
}

}  // namespace

// ---- first and last -----------------------------------------------------------------------------

#define QOR_TUPLE_FIRST_LAST_IMPL(X, TEXT)                                   \
  X::X(QorEnvI* env, QorTupleSetExprI* set) : QorTupleExprI(env), _set(set) { \
    _set->incrExprUsed();                                                    \
  }                                                                          \
  X::~X() { QorReleaseAnyExpr(getEnv(), _set); }                             \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                        \
    return withSchema(new (env) X(env, cloneOf(env, _set)), _schema);        \
  }                                                                          \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                   \
    v->beginVisit(this);                                                     \
    v->visitChildren(this, _set);                                            \
    v->endVisit(this);                                                       \
  }                                                                          \
  void X::display(std::ostream& os) const {                                  \
    os << TEXT "(";                                                          \
    _set->display(os);                                                       \
    os << ") ";                                                              \
  }                                                                          \
  double X::eval(QorAlgorithm) const { throw QorWrongUsage(#X "::eval"); }

QOR_TUPLE_FIRST_LAST_IMPL(QorTupleCollectionFirstI, "first")
QOR_TUPLE_FIRST_LAST_IMPL(QorTupleCollectionLastI, "last")

#undef QOR_TUPLE_FIRST_LAST_IMPL

// ---- ord --------------------------------------------------------------------------------------------

QorTupleSetOrdI::QorTupleSetOrdI(QorEnvI* env, QorTupleSetExprI* set, QorTupleExprI* tuple)
    : QorIntExprI(env), _set(set), _tuple(tuple) {
  _set->incrExprUsed();
  _tuple->incrExprUsed();
}

QorTupleSetOrdI::~QorTupleSetOrdI() {
  QorReleaseAnyExpr(getEnv(), _tuple);
  QorReleaseAnyExpr(getEnv(), _set);
}

QorExtractableI* QorTupleSetOrdI::makeClone(QorEnvI* env) const {
  return new (env) QorTupleSetOrdI(env, cloneOf(env, _set), cloneOf(env, _tuple));
}

void QorTupleSetOrdI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _tuple);
  v->visitChildren(this, _set);
  v->endVisit(this);
}

void QorTupleSetOrdI::display(std::ostream& os) const {
  if (QorTupleExprDetailedDisplay(getEnv())) {
    os << "ord( ";
    _set->display(os);
    os << ", ";
    _tuple->display(os);
    os << ") ";
  } else {
    _set->display(os);
    os << " ordtupleSet ";
    _tuple->display(os);
  }
}

// Inside an instance the evaluator at hand knows the tuple's binding.
double QorTupleSetOrdI::eval(QorAlgorithm alg) const {
  if (auto* at = dynamic_cast<QorAdvModelEvaluatorI*>(alg.getImpl())) {
    auto* node = dynamic_cast<QorEvalIntExprI*>(at->extractExpr(this));
    if (node && node->getMin() == node->getMax()) return static_cast<double>(node->getMin());
  }
  return evaluateInt(this);
}

// ---- next / previous ---------------------------------------------------------------------------------

QorTupleSetExprOperatorI::QorTupleSetExprOperatorI(QorEnvI* env, QorTupleSetExprI* set, QorTupleExprI* tuple,
                                                   QorIntExprI* offset, long next, long circular)
    : QorTupleExprI(env), _set(set), _tuple(tuple), _offset(offset), _circular(circular), _next(next) {
  _set->incrExprUsed();
  _tuple->incrExprUsed();
  if (_offset) _offset->incrExprUsed();
  _schema = _set->getSchema();
}

QorTupleSetExprOperatorI::~QorTupleSetExprOperatorI() {
  QorReleaseAnyExpr(getEnv(), _set);
  QorReleaseAnyExpr(getEnv(), _tuple);
  if (_offset) QorReleaseExpr(getEnv(), _offset);
}

QorExtractableI* QorTupleSetExprOperatorI::makeClone(QorEnvI* env) const {
  auto* clone = new (env)
      QorTupleSetExprOperatorI(env, cloneOf(env, _set), cloneOf(env, _tuple), cloneOf(env, _offset), _next, _circular);
  return withSchema(clone, _schema);
}

void QorTupleSetExprOperatorI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _set);
  v->visitChildren(this, _tuple);
  if (_offset) v->visitChildren(this, _offset);
  v->endVisit(this);
}

void QorTupleSetExprOperatorI::display(std::ostream& os) const {
  os << (_next ? "next" : "previous");
  if (_circular) os << "C";
  os << "(";
  _set->display(os);
  os << ", ";
  _tuple->display(os);
  if (_offset) {
    os << ", ";
    _offset->display(os);
  }
  os << ") ";
}

double QorTupleSetExprOperatorI::eval(QorAlgorithm) const { throw QorWrongUsage("QorTupleSetExprOperatorI::eval"); }

// ---- item -----------------------------------------------------------------------------------------

QorTupleSetExprItemI::QorTupleSetExprItemI(QorEnvI* env, QorTupleSetExprI* set, QorIntExprI* position)
    : QorTupleExprI(env), _set(set), _position(position) {
  _set->incrExprUsed();
  if (_position) _position->incrExprUsed();
  _schema = _set->getSchema();
}

QorTupleSetExprItemI::~QorTupleSetExprItemI() {
  QorReleaseAnyExpr(getEnv(), _set);
  if (_position) QorReleaseExpr(getEnv(), _position);
}

QorExtractableI* QorTupleSetExprItemI::makeClone(QorEnvI* env) const {
  return withSchema(new (env) QorTupleSetExprItemI(env, cloneOf(env, _set), cloneOf(env, _position)), _schema);
}

void QorTupleSetExprItemI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _set);
  if (_position) v->visitChildren(this, _position);
  v->endVisit(this);
}

void QorTupleSetExprItemI::display(std::ostream& os) const {
  os << "item(";
  _set->display(os);
  if (_position) {
    os << ", ";
    _position->display(os);
  }
  os << ") ";
}

double QorTupleSetExprItemI::eval(QorAlgorithm) const { throw QorWrongUsage("QorTupleSetExprItemI::eval"); }

QorTupleSetExprItemByKeyI::QorTupleSetExprItemByKeyI(QorEnvI* env, QorTupleSetExprI* set, QorTupleExprI* key)
    : QorTupleExprI(env), _set(set), _key(key) {
  _set->incrExprUsed();
  _key->incrExprUsed();
  _schema = _set->getSchema();
}

QorTupleSetExprItemByKeyI::~QorTupleSetExprItemByKeyI() {
  QorReleaseAnyExpr(getEnv(), _set);
  QorReleaseAnyExpr(getEnv(), _key);
}

QorExtractableI* QorTupleSetExprItemByKeyI::makeClone(QorEnvI* env) const {
  return withSchema(new (env) QorTupleSetExprItemByKeyI(env, cloneOf(env, _set), cloneOf(env, _key)), _schema);
}

void QorTupleSetExprItemByKeyI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _set);
  if (_key) v->visitChildren(this, _key);
  v->endVisit(this);
}

void QorTupleSetExprItemByKeyI::display(std::ostream& os) const {
  os << "item(";
  _set->display(os);
  os << ", ";
  _key->display(os);
  os << ") ";
}

double QorTupleSetExprItemByKeyI::eval(QorAlgorithm) const { throw QorWrongUsage("QorTupleSetExprItemByKeyI::eval"); }

// ---- builders ----------------------------------------------------------------------------------------

QorTupleExprArg QorFirst(QorTupleSetExprArg s) {
  if (!s.getImpl()) throw QorWrongUsage("QorFirst: using empty handle");
  QorEnvI* env = s.getImpl()->getEnv();
  return QorTupleExprArg(new (env) QorTupleCollectionFirstI(env, s.getImpl()));
}

QorTupleExprArg QorLast(QorTupleSetExprArg s) {
  if (!s.getImpl()) throw QorWrongUsage("QorLast: using empty handle");
  QorEnvI* env = s.getImpl()->getEnv();
  return QorTupleExprArg(new (env) QorTupleCollectionLastI(env, s.getImpl()));
}

QorIntExprArg QorOrd(QorTupleSetExprArg s, QorTupleExprArg t) {
  if (!s.getImpl() || !t.getImpl()) throw QorWrongUsage("QorOrd: using empty handle");
  QorEnvI* env = s.getImpl()->getEnv();
  if (t.getImpl()->getEnv() != env) throw QorWrongUsage("QorOrd: mixing envs");
  return QorIntExprArg(new (env) QorTupleSetOrdI(env, s.getImpl(), t.getImpl()));
}

// The tuple becomes a constant tuple expression of the set's environment.
QorIntExprArg QorOrd(QorTupleSetExprArg s, QorTuple t) {
  if (!s.getImpl() || !t.getImpl()) throw QorWrongUsage("QorOrd: using empty handle");
  QorEnvI* env = s.getImpl()->getEnv();
  if (t.getImpl()->getEnv() != env) throw QorWrongUsage("QorOrd: mixing envs");
  auto* constant = new (env) QorTupleConstI(env, t.getImpl());
  return QorIntExprArg(new (env) QorTupleSetOrdI(env, s.getImpl(), constant));
}

// TEMPORARY: the evaluator does not evaluate tuple-set expressions to sets
// yet, so a ground set is not folded into a constant: both ords are over s.
QorConstraint QorOrdered(QorTupleSetExprArg s, QorTupleExprArg t1, QorTupleExprArg t2) {
  QorIntExprArg a = QorOrd(s, t1);
  QorIntExprArg b = QorOrd(s, t2);
  return a < b;
}

QorConstraint QorOrdered(QorTupleSetExprArg s, QorTupleExprArg t1, QorTuple t2) {
  QorIntExprArg a = QorOrd(s, t1);
  QorIntExprArg b = QorOrd(s, t2);
  return a < b;
}

QorConstraint QorOrdered(QorTupleSetExprArg s, QorTuple t1, QorTupleExprArg t2) {
  QorIntExprArg a = QorOrd(s, t1);
  QorIntExprArg b = QorOrd(s, t2);
  return a < b;
}

namespace {

// The exception keeps its text pointer: the texts are literals.
struct OperatorTexts {
  const char* set;
  const char* value;
  const char* n;
};
const OperatorTexts nextTexts{"QorNext: Using empty set", "QorNext: Using empty value", "QorNext: Using empty n"};
const OperatorTexts previousTexts{"QorPrevious: Using empty set", "QorPrevious: Using empty value",
                                  "QorPrevious: Using empty n"};
const OperatorTexts nextCTexts{"QorNextC: Using empty set", "QorNextC: Using empty value", "QorNextC: Using empty n"};
const OperatorTexts previousCTexts{"QorPreviousC: Using empty set", "QorPreviousC: Using empty value",
                                   "QorPreviousC: Using empty n"};

QorTupleExprArg makeOperator(const OperatorTexts& texts, QorTupleSetExprArg s, QorTupleExprArg t, QorIntExprI* n,
                             bool checkN, long next, long circular) {
  if (!s.getImpl()) throw QorEmptyHandleException(texts.set);
  if (!t.getImpl()) throw QorEmptyHandleException(texts.value);
  if (checkN && !n) throw QorEmptyHandleException(texts.n);
  QorEnvI* env = s.getImpl()->getEnv();
  return QorTupleExprArg(new (env) QorTupleSetExprOperatorI(env, s.getImpl(), t.getImpl(), n, next, circular));
}

}  // namespace

QorTupleExprArg QorNext(QorTupleSetExprArg s, QorTupleExprArg t, QorIntExprArg n) {
  return makeOperator(nextTexts, s, t, n.getImpl(), true, 1, 0);
}
QorTupleExprArg QorPrevious(QorTupleSetExprArg s, QorTupleExprArg t, QorIntExprArg n) {
  return makeOperator(previousTexts, s, t, n.getImpl(), true, 0, 0);
}
QorTupleExprArg QorNextC(QorTupleSetExprArg s, QorTupleExprArg t, QorIntExprArg n) {
  return makeOperator(nextCTexts, s, t, n.getImpl(), true, 1, 1);
}
QorTupleExprArg QorPreviousC(QorTupleSetExprArg s, QorTupleExprArg t, QorIntExprArg n) {
  return makeOperator(previousCTexts, s, t, n.getImpl(), true, 0, 1);
}
QorTupleExprArg QorNext(QorTupleSetExprArg s, QorTupleExprArg t) { return makeOperator(nextTexts, s, t, nullptr, false, 1, 0); }
QorTupleExprArg QorPrevious(QorTupleSetExprArg s, QorTupleExprArg t) {
  return makeOperator(previousTexts, s, t, nullptr, false, 0, 0);
}
QorTupleExprArg QorNextC(QorTupleSetExprArg s, QorTupleExprArg t) { return makeOperator(nextCTexts, s, t, nullptr, false, 1, 1); }
QorTupleExprArg QorPreviousC(QorTupleSetExprArg s, QorTupleExprArg t) {
  return makeOperator(previousCTexts, s, t, nullptr, false, 0, 1);
}

QorTupleExprArg QorItem(QorTupleSetExprArg s, QorIntExprArg n) {
  if (!s.getImpl()) throw QorEmptyHandleException("QorNext: Using empty set");
  if (!n.getImpl()) throw QorEmptyHandleException("QorNext: Using empty n");
  QorEnvI* env = s.getImpl()->getEnv();
  return QorTupleExprArg(new (env) QorTupleSetExprItemI(env, s.getImpl(), n.getImpl()));
}

QorTupleExprArg QorItem(QorTupleSetExprArg s, QorTupleExprArg key) {
  if (!s.getImpl()) throw QorEmptyHandleException("QorNext: Using empty set");
  if (!key.getImpl()) throw QorEmptyHandleException("QorNext: Using empty n");
  QorEnvI* env = s.getImpl()->getEnv();
  return QorTupleExprArg(new (env) QorTupleSetExprItemByKeyI(env, s.getImpl(), key.getImpl()));
}

QorConstraint operator==(QorTupleSetExprArg a, QorTupleSetExprArg b) {
  if (!a.getImpl() || !b.getImpl()) throw QorWrongUsage("Using empty handle");
  QorEnvI* env = a.getImpl()->getEnv();
  return QorConstraint(new (env) QorAnyEqI(env, a.getImpl(), b.getImpl()));
}

QorConstraint operator!=(QorTupleSetExprArg a, QorTupleSetExprArg b) {
  if (!a.getImpl() || !b.getImpl()) throw QorWrongUsage("Using empty handle");
  QorEnvI* env = a.getImpl()->getEnv();
  return QorConstraint(new (env) QorAnyNeqI(env, a.getImpl(), b.getImpl()));
}

QorConstraint operator==(QorTupleSetExprArg a, QorTupleSet set) {
  if (!a.getImpl() || !set.getImpl()) throw QorWrongUsage("Using empty handle");
  QorEnvI* env = a.getImpl()->getEnv();
  return QorConstraint(new (env) QorAnyEqCstI(env, a.getImpl(), set.getImpl()));
}

QorConstraint operator!=(QorTupleSetExprArg a, QorTupleSet set) {
  if (!a.getImpl() || !set.getImpl()) throw QorWrongUsage("Using empty handle");
  QorEnvI* env = a.getImpl()->getEnv();
  return QorConstraint(new (env) QorAnyNeqCstI(env, a.getImpl(), set.getImpl()));
}
