#include "modelling/constraints/global_constraints.h"

#include <ostream>

#include "modelling/constraints/constraint_fields.h"
#include "modelling/constraints/logical.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorDistributeI)
QOR_CP_HOOKS_IMPL(QorIntAbstractionI)
QOR_CP_HOOKS_IMPL(QorBoolIntAbstractionI)
QOR_CP_HOOKS_IMPL(QorSequenceI)
QOR_CP_HOOKS_IMPL(QorInverseI)
QOR_CP_HOOKS_IMPL(QorStrongI)
QOR_CP_HOOKS_IMPL(QorLexicographicI)
QOR_CP_HOOKS_IMPL(QorSpreadI)
QOR_CP_HOOKS_IMPL(QorNumArrayMemberI)
QOR_CP_HOOKS_IMPL(QorIntArrayMemberI)
QOR_CP_HOOKS_IMPL(QorSubCircuitI)
QOR_CP_HOOKS_IMPL(QorPackI)

namespace {


// One field line: two blanks, the label, a blank, the value.
template <class V>
void field(std::ostream& os, const char* label, const V& value) {
  os << "  " << label << " " << value << std::endl;
}


QorIntArray copyInto(QorEnvI* env, const QorIntArray& a) {
  QorIntArray copy(QorEnv(env), 0);
  if (a.getImpl()) copy.add(a);
  return copy;
}

QorNumArray copyInto(QorEnvI* env, const QorNumArray& a) {
  QorNumArray copy(QorEnv(env), 0);
  if (a.getImpl()) copy.add(a);
  return copy;
}

void endArray(QorExtractableArray& a) {
  if (a.getImpl()) a.end();
}

void releaseAndEnd(QorIntExprArray& a) {
  if (!a.getImpl()) return;
  a.releaseExprs();
  a.end();
}

template <class A>
void requireAll(const A& a) {
  if (!a.getImpl()) throw QorEmptyHandleException();
}
template <class A, class... More>
void requireAll(const A& a, const More&... more) {
  requireAll(a);
  requireAll(more...);
}

QorEnvI* envOf(const QorEnv& env) {
  if (!env.getImpl()) throw QorEmptyHandleException();
  return env.getImpl();
}

}  // namespace

// ---- Distribute ----

QorDistributeI::QorDistributeI(QorEnvI* env, QorIntExprArray cards, QorIntExprArray vars, QorIntArray values,
                               const char* name)
    : QorConstraintI(env, name), _varArray(vars), _cardVarArray(cards), _valueArray(values) {}

QorDistributeI::QorDistributeI(QorEnvI* env, QorIntExprArray cards, QorIntExprArray vars, const char* name)
    : QorDistributeI(env, cards, vars, QorIntArray(QorEnv(env), 0), name) {}

QorDistributeI::~QorDistributeI() {
  endArray(_varArray);
  endArray(_cardVarArray);
  _valueArray.end();
}

QorExtractableI* QorDistributeI::makeClone(QorEnvI* env) const {
  QorIntExprArray cards = _cardVarArray.getClone(env);
  QorIntExprArray vars = _varArray.getClone(env);
  return new (env) QorDistributeI(env, cards, vars, copyInto(env, _valueArray));
}

void QorDistributeI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _cardVarArray);
  v->visitChildren(this, _varArray);
  v->endVisit(this);
}

void QorDistributeI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorDistributeI", this);
  field(os, "_cardVarArray", _cardVarArray);
  field(os, "_varArray", _varArray);
  field(os, "_valueArray", _valueArray);
}

QorDistribute::QorDistribute(const QorEnv& env, const QorIntExprArray& cards, const QorIntArray& values,
                             const QorIntExprArray& vars, const char* name) {
  requireAll(cards, values, vars);
  if (values.getSize() > 0 && values.getSize() != cards.getSize())
    throw InvalidArraysException("QorDistribute: invalid array sizes");
  _impl = new (env.getImpl()) QorDistributeI(env.getImpl(), QorCopyArray(cards), QorCopyArray(vars), QorCopyArray(values), name);
}

QorDistribute::QorDistribute(const QorEnv& env, const QorIntExprArray& cards, const QorIntExprArray& vars,
                             const char* name) {
  requireAll(cards, vars);
  _impl = new (env.getImpl()) QorDistributeI(env.getImpl(), QorCopyArray(cards), QorCopyArray(vars), name);
}

// ---- Abstractions ----

QorIntAbstractionI::QorIntAbstractionI(QorEnvI* env, QorIntVarArray avars, QorIntVarArray vars, QorIntArray values,
                                       long abstractValue, const char* name)
    : QorConstraintI(env, name), _avarArray(avars), _varArray(vars), _valueArray(values),
      _abstractValue(abstractValue) {}

QorIntAbstractionI::~QorIntAbstractionI() {
  endArray(_avarArray);
  endArray(_varArray);
  _valueArray.end();
}

QorExtractableI* QorIntAbstractionI::makeClone(QorEnvI* env) const {
  QorIntVarArray avars = _avarArray.getClone(env);
  QorIntVarArray vars = _varArray.getClone(env);
  return new (env) QorIntAbstractionI(env, avars, vars, copyInto(env, _valueArray), _abstractValue);
}

void QorIntAbstractionI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _avarArray);
  v->visitChildren(this, _varArray);
  v->endVisit(this);
}

void QorIntAbstractionI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorIntAbstractionI", this);
  field(os, "_avarArray", _avarArray);
  field(os, "_varArray", _varArray);
  field(os, "_valueArray", _valueArray);
  field(os, "_abstractValue", _abstractValue);
}

QorBoolIntAbstractionI::QorBoolIntAbstractionI(QorEnvI* env, QorBoolVarArray avars, QorIntVarArray vars,
                                               QorIntArray values, const char* name)
    : QorConstraintI(env, name), _avarArray(avars), _varArray(vars), _valueArray(values) {}

QorBoolIntAbstractionI::~QorBoolIntAbstractionI() {
  endArray(_avarArray);
  endArray(_varArray);
  _valueArray.end();
}

QorExtractableI* QorBoolIntAbstractionI::makeClone(QorEnvI* env) const {
  QorBoolVarArray avars = _avarArray.getClone(env);
  QorIntVarArray vars = _varArray.getClone(env);
  return new (env) QorBoolIntAbstractionI(env, avars, vars, copyInto(env, _valueArray));
}

void QorBoolIntAbstractionI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _avarArray);
  v->visitChildren(this, _varArray);
  v->endVisit(this);
}

void QorBoolIntAbstractionI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorBoolIntAbstractionI", this);
  field(os, "_avarArray", _avarArray);
  field(os, "_varArray", _varArray);
  field(os, "_valueArray", _valueArray);
}

namespace {
template <class Exception>
void checkAbstraction(const QorIntVarArray& avars, const QorIntVarArray& vars, const QorIntArray& values,
                      const char* message) {
  requireAll(avars, vars, values);
  if (values.getSize() > 0 && avars.getSize() != vars.getSize()) throw Exception(message);
}
}  // namespace

QorIntAbstraction::QorIntAbstraction(const QorEnv& env, const QorIntVarArray& avars, const QorIntVarArray& vars,
                                     const QorIntArray& values, long abstractValue, const char* name) {
  checkAbstraction<InvalidArraysException>(avars, vars, values, "QorIntAbstraction: invalid array sizes");
  _impl = new (env.getImpl())
      QorIntAbstractionI(env.getImpl(), QorCopyArray(avars), QorCopyArray(vars), QorCopyArray(values), abstractValue, name);
}

QorBoolIntAbstraction::QorBoolIntAbstraction(const QorEnv& env, const QorBoolVarArray& avars,
                                             const QorIntVarArray& vars, const QorIntArray& values,
                                             const char* name) {
  checkAbstraction<InvalidArraysException>(avars, vars, values, "QorBoolIntAbstraction: invalid array sizes");
  _impl = new (env.getImpl())
      QorBoolIntAbstractionI(env.getImpl(), QorCopyArray(avars), QorCopyArray(vars), QorCopyArray(values), name);
}

namespace {
void requireAbstractionArrays(const QorIntVarArray& avars, const QorIntVarArray& vars, const QorIntArray& values) {
  if (!avars.getImpl() || !vars.getImpl()) throw QorEmptyHandleException("Using empty QorIntVarArray handle.");
  if (!values.getImpl()) throw QorEmptyHandleException("Using empty QorIntArray handle.");
}
}  // namespace

QorConstraint QorAbstraction(const QorEnv& env, const QorIntVarArray& avars, const QorIntVarArray& vars,
                             const QorIntArray& values, long abstractValue) {
  requireAbstractionArrays(avars, vars, values);
  return QorIntAbstraction(env, avars, vars, values, abstractValue);
}

QorConstraint QorBoolAbstraction(const QorEnv& env, const QorBoolVarArray& avars, const QorIntVarArray& vars,
                                 const QorIntArray& values) {
  requireAbstractionArrays(avars, vars, values);
  return QorBoolIntAbstraction(env, avars, vars, values);
}

// ---- Sequence ----

QorSequenceI::QorSequenceI(QorEnvI* env, long nbMin, long nbMax, long seqWidth, QorIntVarArray vars,
                           QorIntArray values, QorIntVarArray cards, const char* name)
    : QorConstraintI(env, name), _nbMin(nbMin), _nbMax(nbMax), _seqWidth(seqWidth), _varArray(vars),
      _cardVarArray(cards), _valueArray(values) {}

QorSequenceI::~QorSequenceI() {
  endArray(_varArray);
  endArray(_cardVarArray);
  _valueArray.end();
}

QorExtractableI* QorSequenceI::makeClone(QorEnvI* env) const {
  QorIntVarArray vars = _varArray.getClone(env);
  QorIntVarArray cards = _cardVarArray.getClone(env);
  return new (env) QorSequenceI(env, _nbMin, _nbMax, _seqWidth, vars, copyInto(env, _valueArray), cards);
}

void QorSequenceI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _cardVarArray);
  v->visitChildren(this, _varArray);
  v->endVisit(this);
}

void QorSequenceI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorSequenceI", this);
  field(os, "_nbMin", _nbMin);
  field(os, "_nbMax", _nbMax);
  field(os, "_seqWidth", _seqWidth);
  field(os, "_varArray", _varArray);
  field(os, "_valueArray", _valueArray);
  field(os, "_cardVarArray", _cardVarArray);
}

QorSequence::QorSequence(const QorEnv& env, long nbMin, long nbMax, long seqWidth, const QorIntVarArray& vars,
                         const QorIntArray& values, const QorIntVarArray& cards, const char* name) {
  requireAll(vars, values, cards);
  if (cards.getSize() != values.getSize()) throw InvalidArraysException("QorSequence: invalid array sizes");
  _impl = new (env.getImpl())
      QorSequenceI(env.getImpl(), nbMin, nbMax, seqWidth, QorCopyArray(vars), QorCopyArray(values), QorCopyArray(cards), name);
}

// ---- Inverse ----

QorInverseI::QorInverseI(QorEnvI* env, QorIntExprArray f, QorIntExprArray invf, const char* name)
    : QorConstraintI(env, name), _f(f), _invf(invf) {}

QorInverseI::~QorInverseI() {
  endArray(_f);
  endArray(_invf);
}

QorExtractableI* QorInverseI::makeClone(QorEnvI* env) const {
  QorIntExprArray f = _f.getClone(env);
  QorIntExprArray invf = _invf.getClone(env);
  return new (env) QorInverseI(env, f, invf);
}

void QorInverseI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _f);
  v->visitChildren(this, _invf);
  v->endVisit(this);
}

void QorInverseI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorInverseI", this);
  field(os, "_f", _f);
  field(os, "_invf", _invf);
}

QorInverse::QorInverse(const QorEnv& env, const QorIntExprArray& f, const QorIntExprArray& invf, const char* name) {
  requireAll(f, invf);
  _impl = new (env.getImpl()) QorInverseI(env.getImpl(), QorCopyArray(f), QorCopyArray(invf), name);
}

// ---- Strong ----

QorStrongI::QorStrongI(QorEnvI* env, QorIntVarArray vars, const char* name)
    : QorConstraintI(env, name), _vars(QorCopyArray(vars)) {}

QorStrongI::~QorStrongI() { endArray(_vars); }

QorExtractableI* QorStrongI::makeClone(QorEnvI* env) const {
  QorIntVarArray vars = _vars.getClone(env);
  QorStrongI* clone = new (env) QorStrongI(env, vars);
  vars.end();
  return clone;
}

void QorStrongI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _vars);
  v->endVisit(this);
}

void QorStrongI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorStrongI", this);
  field(os, "_vars", _vars);
}

// An empty variable array is refused like the other builders' arrays.
QorConstraint QorStrong(const QorEnv& env, const QorIntVarArray& vars, const char* name) {
  QorEnvI* e = envOf(env);
  requireAll(vars);
  return QorConstraint(new (e) QorStrongI(e, vars, name));
}

// ---- Lexicographic ----

QorLexicographicI::QorLexicographicI(QorEnvI* env, QorIntExprArray first, QorIntExprArray second, long strict,
                                     const char* name)
    : QorConstraintI(env, name), _first(first), _second(second), _strict(strict) {
  _first.lockExprs();
  _second.lockExprs();
}

QorLexicographicI::~QorLexicographicI() {
  releaseAndEnd(_first);
  releaseAndEnd(_second);
}

QorExtractableI* QorLexicographicI::makeClone(QorEnvI* env) const {
  QorIntExprArray first = _first.getClone(env);
  QorIntExprArray second = _second.getClone(env);
  return new (env) QorLexicographicI(env, first, second, _strict);
}

void QorLexicographicI::atRemove(QorExtractableI*, void*) {
  _first.removeMarked();
  _second.removeMarked();
}

void QorLexicographicI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _first);
  v->visitChildren(this, _second);
  v->endVisit(this);
}

void QorLexicographicI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorLexicographicI", this);
  field(os, "_first", _first);
  field(os, "_second", _second);
  field(os, "_strict", _strict);
}

namespace {
QorConstraint lexicographic(const QorEnv& env, const QorIntExprArray& first, const QorIntExprArray& second,
                            long strict, const char* name) {
  QorEnvI* e = envOf(env);
  requireAll(first, second);
  return QorConstraint(new (e) QorLexicographicI(e, QorCopyArray(first), QorCopyArray(second), strict, name));
}
}  // namespace

QorConstraint QorLexicographic(const QorEnv& env, const QorIntExprArray& first, const QorIntExprArray& second,
                               const char* name) {
  return lexicographic(env, first, second, 0, name);
}

QorConstraint QorStrictLexicographic(const QorEnv& env, const QorIntExprArray& first, const QorIntExprArray& second,
                                     const char* name) {
  return lexicographic(env, first, second, 1, name);
}

// ---- Spread ----

QorSpreadI::QorSpreadI(QorEnvI* env, QorIntExprArray exprs, QorNumExprI* mean, QorNumExprI* standardDeviation,
                       const char* name)
    : QorConstraintI(env, name), _exprArray(exprs), _mean(mean), _standardDeviation(standardDeviation) {
  _exprArray.lockExprs();
  _mean->incrExprUsed();
  _standardDeviation->incrExprUsed();
}

QorSpreadI::~QorSpreadI() {
  releaseAndEnd(_exprArray);
  _env->release(_mean);
  _env->release(_standardDeviation);
}

QorExtractableI* QorSpreadI::makeClone(QorEnvI* env) const {
  QorIntExprArray exprs = _exprArray.getClone(env);
  auto* mean = static_cast<QorNumExprI*>(env->getClone(_mean));
  auto* deviation = static_cast<QorNumExprI*>(env->getClone(_standardDeviation));
  return new (env) QorSpreadI(env, exprs, mean, deviation);
}

// The array loses its removed elements; without its mean or deviation the
// constraint goes.
void QorSpreadI::atRemove(QorExtractableI*, void*) {
  _exprArray.removeMarked();
  if (_mean->isMarkedForRemoval() || _standardDeviation->isMarkedForRemoval()) _env->removeFromAllAndDestroy(this);
}

void QorSpreadI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _exprArray);
  v->visitChildren(this, _mean);
  v->visitChildren(this, _standardDeviation);
  v->endVisit(this);
}

void QorSpreadI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorSpreadI", this);
  field(os, "_exprArray", _exprArray);
  field(os, "_mean", static_cast<const void*>(_mean));
  field(os, "_standardDeviation", static_cast<const void*>(_standardDeviation));
}

// Empty handles are refused rather than read.
QorConstraint QorSpread(const QorEnv& env, const QorIntExprArray& exprs, const QorNumExprArg& mean,
                        const QorNumExprArg& standardDeviation, const char* name) {
  QorEnvI* e = envOf(env);
  requireAll(exprs);
  if (!mean.getImpl() || !standardDeviation.getImpl()) throw QorEmptyHandleException();
  return QorConstraint(new (e) QorSpreadI(e, QorCopyArray(exprs), mean.getImpl(), standardDeviation.getImpl(), name));
}

// ---- Array members ----

template <class Expr, class Values>
void QorArrayMemberBaseI<Expr, Values>::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _expr);
  v->endVisit(this);
}

template <class Expr, class Values>
void QorArrayMemberBaseI<Expr, Values>::displayFields(std::ostream& os) const {
  field(os, "_expr", static_cast<const void*>(_expr));
  field(os, "_elements", _elements);
}

template class QorArrayMemberBaseI<QorNumExprI, QorNumArray>;
template class QorArrayMemberBaseI<QorIntExprI, QorIntArray>;

// The clone refers to the very same expression.
QorExtractableI* QorNumArrayMemberI::makeClone(QorEnvI* env) const {
  return new (env) QorNumArrayMemberI(env, _expr, copyInto(env, _elements));
}

void QorNumArrayMemberI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorNumArrayMemberI", this);
  displayFields(os);
}

QorExtractableI* QorIntArrayMemberI::makeClone(QorEnvI* env) const {
  return new (env) QorIntArrayMemberI(env, _expr, copyInto(env, _elements));
}

void QorIntArrayMemberI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorIntArrayMemberI", this);
  displayFields(os);
}

QorNumArrayMember::QorNumArrayMember(const QorNumExprArg& expr, const QorNumArray& values, const char* name) {
  QorEnvI* env = expr->getEnv();
  _impl = new (env) QorNumArrayMemberI(env, expr.getImpl(), QorCopyArray(values), name);
}

QorIntArrayMember::QorIntArrayMember(const QorIntExprArg& expr, const QorIntArray& values, const char* name) {
  QorEnvI* env = expr->getEnv();
  _impl = new (env) QorIntArrayMemberI(env, expr.getImpl(), QorCopyArray(values), name);
}

QorConstraint QorMember(const QorEnv&, const QorNumExprArg& expr, const QorNumArray& values) {
  if (!expr.getImpl()) throw QorEmptyHandleException("Using empty QorNumExpr handle.");
  if (!values.getImpl()) throw QorEmptyHandleException("Using empty QorNumArray handle.");
  return QorNumArrayMember(expr, values);
}

QorConstraint QorMember(const QorEnv&, const QorIntExprArg& expr, const QorIntArray& values) {
  if (!expr.getImpl()) throw QorEmptyHandleException("Using empty QorIntExpr handle.");
  if (!values.getImpl()) throw QorEmptyHandleException("Using empty QorIntArray handle.");
  return QorIntArrayMember(expr, values);
}

namespace {
QorConstraint negated(const QorConstraint& member) {
  QorEnvI* env = member->getEnv();
  return QorConstraint(new (env) QorNotI(env, member.getImpl()));
}
}  // namespace

QorConstraint QorNotMember(const QorEnv& env, const QorNumExprArg& expr, const QorNumArray& values) {
  return negated(QorMember(env, expr, values));
}

QorConstraint QorNotMember(const QorEnv& env, const QorIntExprArg& expr, const QorIntArray& values) {
  return negated(QorMember(env, expr, values));
}

QorConstraint QorAllowedAssignments(const QorEnv& env, const QorIntExprArg& expr, const QorIntArray& values) {
  return QorMember(env, expr, values);
}

QorConstraint QorForbiddenAssignments(const QorEnv& env, const QorIntExprArg& expr, const QorIntArray& values) {
  return QorNotMember(env, expr, values);
}

// ---- Sub-circuit ----

QorSubCircuitI::QorSubCircuitI(QorEnvI* env, QorIntExprArray next, const char* name)
    : QorConstraintI(env, name), _next(next) {
  _next.lockExprs();
}

QorSubCircuitI::~QorSubCircuitI() { releaseAndEnd(_next); }

QorExtractableI* QorSubCircuitI::makeClone(QorEnvI* env) const {
  return new (env) QorSubCircuitI(env, _next.getClone(env));
}

void QorSubCircuitI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _next);
  v->endVisit(this);
}

void QorSubCircuitI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorSubCircuitI", this);
  field(os, "_next", _next);
}

QorConstraint QorSubCircuit(const QorEnv& env, const QorIntExprArray& next, const char* name) {
  if (!env.getImpl()) throw QorEmptyHandleException("QorSubCircuit: env is an empty handle");
  if (!next.getImpl()) throw QorEmptyHandleException("QorSubCircuit: next is an empty handle");
  return QorConstraint(new (env.getImpl()) QorSubCircuitI(env.getImpl(), QorCopyArray(next), name));
}

// ---- Pack ----

QorPackI::QorPackI(QorEnvI* env, QorIntExprArray load, QorIntExprArray where, QorIntArray weight, const char* name)
    : QorPackI(env, load, where, weight, nullptr, nullptr, name) {}

QorPackI::QorPackI(QorEnvI* env, QorIntExprArray load, QorIntExprArray where, QorIntArray weight, QorIntExprI* used,
                   const char* name)
    : QorPackI(env, load, where, weight, used, nullptr, name) {}

QorPackI::QorPackI(QorEnvI* env, QorIntExprArray load, QorIntExprArray where, QorIntArray weight, QorIntExprI* used,
                   QorArrayI* matrix, const char* name)
    : QorConstraintI(env, name), _load(load), _where(where), _weight(weight), _used(used), _matrix(matrix) {
  _load.lockExprs();
  _where.lockExprs();
  if (_used) _used->incrExprUsed();
}

QorPackI::~QorPackI() {
  releaseAndEnd(_load);
  releaseAndEnd(_where);
  _weight.end();
  if (_used) _env->release(_used);
}

QorExtractableI* QorPackI::makeClone(QorEnvI* env) const {
  QorIntExprArray load = _load.getClone(env);
  QorIntExprArray where = _where.getClone(env);
  QorIntArray weight = copyInto(env, _weight);
  auto* used = _used ? static_cast<QorIntExprI*>(env->getClone(_used)) : nullptr;
  return new (env) QorPackI(env, load, where, weight, used, _matrix);
}

void QorPackI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _load);
  v->visitChildren(this, _where);
  if (_used) v->visitChildren(this, _used);
  v->endVisit(this);
}

void QorPackI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorPackI", this);
  field(os, "_load", _load);
  field(os, "_where", _where);
  field(os, "_weight", _weight);
  if (_used) {
    os << "  _used ";
    _used->display(os);
    os << std::endl;
  }
}

void QorPack::init(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where,
                   const QorIntArray& weight, QorIntExprI* used, QorArrayI* matrix, const char* name) {
  requireAll(weight, where, load);
  if (where.getSize() != weight.getSize())
    throw QorDifferentSizeException("QorPack: Where and weight arrays have different size");
  _impl = new (env.getImpl())
      QorPackI(env.getImpl(), QorCopyArray(load), QorCopyArray(where), QorCopyArray(weight), used, matrix, name);
}

QorPack::QorPack(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where,
                 const QorIntArray& weight, const char* name) {
  init(env, load, where, weight, nullptr, nullptr, name);
}

QorPack::QorPack(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where,
                 const QorIntArray& weight, const QorIntExprArg& used, const char* name) {
  if (!used.getImpl()) throw QorEmptyHandleException();
  init(env, load, where, weight, used.getImpl(), nullptr, name);
}

QorPack::QorPack(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where,
                 const QorIntArray& weight, const QorIntExprArg& used, QorArrayI* matrix, const char* name) {
  if (!used.getImpl()) throw QorEmptyHandleException();
  init(env, load, where, weight, used.getImpl(), matrix, name);
}

QorPack::QorPack(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where, long size,
                 const char* name) {
  requireAll(where);
  QorIntArray sizes(env, 0);
  for (long i = 0; i < where.getSize(); ++i) sizes.add(size);
  init(env, load, where, sizes, nullptr, nullptr, name);
  sizes.end();
}

QorPack::QorPack(const QorEnv& env, const QorIntExprArray& load, const QorIntExprArray& where, const char* name)
    : QorPack(env, load, where, 1L, name) {}

QorIntArray CopyIfNonNull(const QorIntArray& a) { return a.getImpl() ? QorCopyArray(a) : QorIntArray(); }

QorNumArray CopyIfNonNull(const QorNumArray& a) { return a.getImpl() ? QorCopyArray(a) : QorNumArray(); }
