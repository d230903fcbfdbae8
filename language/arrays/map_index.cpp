#include "language/arrays/map_index.h"

#include <cmath>
#include <ostream>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/eval_expr.h"
#include "language/tuples/tuple_expr.h"
#include "language/arrays/map.h"
#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_expr.h"

QOR_CP_HOOKS_IMPL(QorMapIntIndexI)
QOR_CP_HOOKS_IMPL(QorMapNumIndexI)
QOR_CP_HOOKS_IMPL(QorMapAnyIndexI)
QOR_CP_HOOKS_IMPL(QorMapSymbolIndexI)
QOR_CP_HOOKS_IMPL(QorMapTupleIndexI)
QOR_CP_HOOKS_IMPL(QorMapNumExprIndexI)
QOR_CP_HOOKS_IMPL(QorMapIntExprIndexI)
QOR_CP_HOOKS_IMPL(QorMapAnyExprIndexI)

namespace {

long lookup(const QorMapI* map, QorObjectBase::Type tag, uint64_t word) {
  return map->getAbsoluteIndex(QorKalObject::FromWord(tag, word));
}

template <class Sum>
QorNumExprI* loneSubExpression(QorExtractableI* x) {
  if (!x || x->getTypeInfo() != Sum::GetTypeInfo()) return static_cast<QorNumExprI*>(x);
  auto* sum = static_cast<Sum*>(x);
  QorExprCellI* first = sum->getFirstExpr();
  if (sum->getNumConstant() != 0 || sum->hasTerms() || !first || first->_next) return sum;
  return first->_expr;
}

// Checked before allocating, so that nothing is left half-built.
void requireExpression(const void* x) {
  if (!x) throw QorWrongUsage("Using an QorMapExtractableIndex with no impl.");
}

}  // namespace

// --- shared members ---

void QorMapExtractIndexI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->endVisit(this);
}

long QorMapExtractIndexI::getIntIndex() const {
  throw QorNotImplemented("QorMapExtractIndexI::getIntIndex(): Feature Not Implemented.");
}

double QorMapExtractIndexI::getNumIndex() const {
  throw QorNotImplemented("QorMapExtractIndexI::getNumIndex(): Feature Not Implemented.");
}

void* QorMapExtractIndexI::getAnyIndex() const {
  throw QorNotImplemented("QorMapExtractIndexI::getAnyIndex(): Feature Not Implemented.");
}

QorNumExprI* QorMapExtractIndexI::getNumExprIndex() const {
  return loneSubExpression<QorNumLinTermI>(getExtractableIndex());
}

QorIntExprI* QorMapExtractIndexI::getIntExprIndex() const {
  return static_cast<QorIntExprI*>(loneSubExpression<QorIntLinTermI>(getExtractableIndex()));
}

QorMapExtractIndexI* QorMapExtractIndexI::make(QorNumExprArg e) {
  requireExpression(e.getImpl());
  return new (e.getImpl()->getEnv()) QorMapNumExprIndexI(e.getImpl()->getEnv(), e.getImpl());
}

QorMapExtractIndexI* QorMapExtractIndexI::make(QorIntExprArg e) {
  requireExpression(e.getImpl());
  return new (e.getImpl()->getEnv()) QorMapIntExprIndexI(e.getImpl()->getEnv(), e.getImpl());
}

QorMapExtractIndexI* QorMapExtractIndexI::make(QorEnvI* env, QorKalObject v) {
  uint32_t t = v.getType();
  void* p = v.getPointer();
  if (t & QorObjectBase::Object) {
    if (!(t & QorObjectBase::Constraint) || (t & (QorObjectBase::Int | QorObjectBase::Num))) requireExpression(p);
    if (t & QorObjectBase::Int) return new (env) QorMapIntExprIndexI(env, static_cast<QorIntExprI*>(p));
    if (t & QorObjectBase::Num) return new (env) QorMapNumExprIndexI(env, static_cast<QorNumExprI*>(p));
    if (t & QorObjectBase::Constraint) throw QorWrongUsage("QorMap wrong index type.");
    return new (env) QorMapAnyExprIndexI(env, static_cast<QorExtractableI*>(p));
  }
  switch (t) {
    case QorObjectBase::TuplePattern:
      requireExpression(p);
      return new (env) QorMapAnyExprIndexI(env, static_cast<QorExtractableI*>(p));
    case QorObjectBase::Int:
      return new (env) QorMapIntIndexI(env, v.getInt());
    case QorObjectBase::Num:
      return new (env) QorMapNumIndexI(env, v.getNum());
    case QorObjectBase::Symbol:
      return new (env) QorMapSymbolIndexI(env, p);
    case QorObjectBase::String:
      // Texts are interned, so that the index holds a symbol like any other.
      return new (env) QorMapSymbolIndexI(env, env->makeSymbol(static_cast<const char*>(p)));
    case QorObjectBase::Tuple:
      return new (env) QorMapTupleIndexI(env, p);
    default:
      break;
  }
  if (t & QorObjectBase::Int) throw QorWrongUsage("ASSERT FAILED: Map Item is not an integer expression.");
  if (t & QorObjectBase::Num) throw QorWrongUsage("ASSERT FAILED: Map Item is not a numeric expression.");
  if (t & QorObjectBase::Constraint) throw QorWrongUsage("QorMap wrong index type.");
  throw QorWrongUsage("ASSERT FAILED: Map Item is not an anyexpression.");
}

// --- value indexes ---

QorExtractableI* QorMapIntIndexI::makeClone(QorEnvI* env) const { return new (env) QorMapIntIndexI(env, _value); }

void QorMapIntIndexI::display(std::ostream& os) const { os << "int(" << _value << ") "; }

long QorMapIntIndexI::getAbsoluteIndex(const QorMapI* map) const {
  return lookup(map, QorObjectBase::Int, (uint64_t)_value);
}

QorExtractableI* QorMapNumIndexI::makeClone(QorEnvI* env) const { return new (env) QorMapNumIndexI(env, _value); }

void QorMapNumIndexI::display(std::ostream& os) const { os << "num(" << _value << ") "; }

long QorMapNumIndexI::getAbsoluteIndex(const QorMapI* map) const {
  return map->getAbsoluteIndex(QorKalObject(_value));
}

QorExtractableI* QorMapAnyIndexI::makeClone(QorEnvI*) const {
  throw QorWrongUsage("can not call QorMapAnyIndexI::makeClone");
}

void QorMapAnyIndexI::display(std::ostream& os) const { os << "any(" << "?" << ") "; }

double QorMapAnyIndexI::eval(QorAlgorithm) const {
  throw QorNotImplemented("QorMapAnyIndexI::eval(QorAlgorithm): Feature Not Implemented.");
}

long QorMapAnyIndexI::getAbsoluteIndex(const QorMapI*) const { throw QorWrongUsage("QorMapAnyIndexI::getAbsoluteIndex"); }

QorExtractableI* QorMapSymbolIndexI::makeClone(QorEnvI* env) const { return new (env) QorMapSymbolIndexI(env, _value); }

long QorMapSymbolIndexI::getAbsoluteIndex(const QorMapI* map) const {
  return lookup(map, QorObjectBase::Symbol, (uint64_t)(uintptr_t)_value);
}

QorExtractableI* QorMapTupleIndexI::makeClone(QorEnvI* env) const { return new (env) QorMapTupleIndexI(env, _value); }

long QorMapTupleIndexI::getAbsoluteIndex(const QorMapI* map) const {
  return lookup(map, QorObjectBase::Tuple, (uint64_t)(uintptr_t)_value);
}

// --- expression indexes ---

QorMapExtractableIndexI::QorMapExtractableIndexI(QorEnvI* env, QorExtractableI* expr)
    : QorMapExtractIndexI(env), _expr(expr) {
  if (!expr) throw QorWrongUsage("Using an QorMapExtractableIndex with no impl.");
}

void QorMapExtractableIndexI::display(std::ostream& os) const { _expr->display(os); }

void QorMapExtractableIndexI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _expr);
  v->endVisit(this);
}

double QorMapExtractableIndexI::eval(QorAlgorithm) const {
  throw QorNotImplemented("QorMapExtractableIndexI::eval(QorAlgorithm): Feature Not Implemented.");
}

long QorMapExtractableIndexI::getAbsoluteIndex(const QorMapI*) const {
  throw QorWrongUsage("Cannot getAbsoluteIndex of an extractable index.");
}

QorMapNumExprIndexI::QorMapNumExprIndexI(QorEnvI* env, QorNumExprI* expr) : QorMapExtractableIndexI(env, expr) {}

QorExtractableI* QorMapNumExprIndexI::makeClone(QorEnvI* env) const {
  return new (env) QorMapNumExprIndexI(env, static_cast<QorNumExprI*>(env->getClone(_expr)));
}

double QorMapNumExprIndexI::eval(QorAlgorithm alg) const { return getNumExprIndex()->eval(alg); }

long QorMapNumExprIndexI::evalAbsoluteIndex(QorAlgorithm alg, QorMapI* map) const {
  return map->getAbsoluteIndex(QorKalObject(eval(alg)));
}

QorMapIntExprIndexI::QorMapIntExprIndexI(QorEnvI* env, QorIntExprI* expr) : QorMapNumExprIndexI(env, expr) {}

QorExtractableI* QorMapIntExprIndexI::makeClone(QorEnvI* env) const {
  return new (env) QorMapIntExprIndexI(env, static_cast<QorIntExprI*>(env->getClone(_expr)));
}

long QorMapIntExprIndexI::evalAbsoluteIndex(QorAlgorithm alg, QorMapI* map) const {
  return map->getAbsoluteIndex(QorKalObject((long)std::trunc(eval(alg))));
}

QorExtractableI* QorMapAnyExprIndexI::makeClone(QorEnvI* env) const {
  return new (env) QorMapAnyExprIndexI(env, env->getClone(_expr));
}

// The pointer goes untyped to the index set, whose kind decides how to read it.
long QorMapAnyExprIndexI::evalAbsoluteIndex(QorAlgorithm, QorMapI* map) const {
  auto* evaluator = static_cast<QorAdvModelEvaluatorI*>(getEnv()->getModelEvaluator());
  if (!evaluator) throw QorWrongUsage("QorMapAnyExprIndexI::evalAbsoluteIndex index not bound");
  if (!evaluator->getExpr(_expr)) evaluator->extract(_expr);
  auto* node = static_cast<QorEvalAnyExprI*>(evaluator->getExpr(_expr));
  if (!node || !node->isBound()) throw QorWrongUsage("QorMapAnyExprIndexI::evalAbsoluteIndex index not bound");
  return map->getAbsoluteIndex(QorKalObject(QorObjectBase::Untyped, node->getValue()));
}

QorMapExtractIndexI* QorMapExtractIndexI::make(QorSymbolExprArg e) {
  requireExpression(e.getImpl());
  return new (e.getImpl()->getEnv()) QorMapAnyExprIndexI(e.getImpl()->getEnv(), e.getImpl());
}

QorMapExtractIndexI* QorMapExtractIndexI::make(QorTupleExprArg e) {
  requireExpression(e.getImpl());
  return new (e.getImpl()->getEnv()) QorMapAnyExprIndexI(e.getImpl()->getEnv(), e.getImpl());
}
