#include "modelling/env/evaluator.h"

#include <cmath>
#include <new>
#include <sstream>

#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable.h"

// --- model evaluator ---

QorModelEvaluatorI::QorModelEvaluatorI(QorEnvI* env)
    : QorAlgorithmI(env), _owner(nullptr), _stack1(nullptr), _stack2(nullptr), _generalAlloc(nullptr), _getter(nullptr) {
  makeStacks();
  _modelEvaluator = this;
}

QorModelEvaluatorI::QorModelEvaluatorI(QorAlgorithmI* owner) : QorModelEvaluatorI(owner->getEnv()) { _owner = owner; }

void QorModelEvaluatorI::makeStacks() {
  _stack1 = new (std::nothrow) QorAllocationStack();
  _stack2 = _stack1 ? new (std::nothrow) QorAllocationStack() : nullptr;
  if (!_stack2) {
    delete _stack1;
    _stack1 = nullptr;
    throw QorMemoryException();
  }
  _generalAlloc = new (_stack1->allocate(sizeof(QorStackGenAlloc))) QorStackGenAlloc(_stack2);
}

QorModelEvaluatorI::~QorModelEvaluatorI() {
  _modelEvaluator = nullptr;
  if (_owner) _owner->unlinkEvaluator();
  if (_generalAlloc) _generalAlloc->~QorStackGenAlloc();
  delete _stack2;
  delete _stack1;
}

void QorSetEvaluatorOwner(QorAlgorithmI* evaluator, QorAlgorithmI* owner) {
  if (auto* e = dynamic_cast<QorModelEvaluatorI*>(evaluator)) e->setOwner(owner);
}

double QorModelEvaluatorI::getObjValue() const { throw QorWrongUsage("can not call evaluator"); }
double QorModelEvaluatorI::getValue(const QorObjectiveI*) const { throw QorWrongUsage("can not call evaluator"); }

double QorModelEvaluatorI::getValue(const QorNumVarI* v) const {
  if (v->getLB() == v->getUB()) return v->getLB();
  throw QorWrongUsage("Unbound variable");
}

bool QorModelEvaluatorI::isDecisionExpr(const QorExtractableI* e) const { return e->isDecisionExpr(); }

QorNumExprI* QorModelEvaluatorI::evaluateToNumExpr(QorNumExprI*) { throw QorWrongUsage("can not call evaluator"); }

void QorModelEvaluatorI::setSolutionGetter(const QorModelEvaluatorSolutionGetterBaseI* getter) {
  if (_getter) throw QorWrongUsage("QorModelEvaluatorI::setSolutionGetter() getter already set");
  _getter = getter;
}

void QorModelEvaluatorI::removeSolutionGetter(const QorModelEvaluatorSolutionGetterBaseI* getter) {
  if (getter != _getter) throw QorWrongUsage("QorModelEvaluatorI::removeSolutionGetter() getter mismatch");
  _getter = nullptr;
}

namespace {
const char* const NoEvaluate = "can not call QorModelEvaluatorI::evaluate";

template <class Sum, class Acc>
Acc sumOfFixedCells(const Sum* sum, Acc start, bool truncate) {
  Acc total = start;
  for (QorNumLinExprTermI* c = sum->getFirstTerm(); c; c = c->getNext()) {
    QorNumVarI* v = c->getVar();
    if (c->getCoef() == 0 || v->getLB() != v->getUB()) throw QorWrongUsage("can not call evaluator");
    double term = v->getLB() * c->getCoef();
    total += truncate ? static_cast<Acc>(std::trunc(term)) : static_cast<Acc>(term);
  }
  return total;
}
}  // namespace

long QorModelEvaluatorI::evaluate(QorIntExprI* e) {
  if (e->isType(QorNumVarI::GetTypeInfo())) {
    const QorNumVarI* v = static_cast<const QorNumVarI*>(static_cast<QorExtractableI*>(e));
    if (v->getLB() == v->getUB()) return static_cast<long>(v->getLB());
  } else if (e->isType(QorIntLinTermI::GetTypeInfo())) {
    const QorIntLinTermI* s = static_cast<const QorIntLinTermI*>(static_cast<QorExtractableI*>(e));
    if (!s->getFirstExpr()) return sumOfFixedCells<QorIntLinTermI, long>(s, 0L, true) + s->getConstant();
  }
  throw QorWrongUsage(NoEvaluate);
}

double QorModelEvaluatorI::evaluate(QorNumExprI* e) {
  if (e->isType(QorIntExprI::GetTypeInfo()) && !e->isType(QorNumVarI::GetTypeInfo()))
    return static_cast<double>(evaluate(static_cast<QorIntExprI*>(e)));
  if (e->isType(QorNumVarI::GetTypeInfo())) {
    const QorNumVarI* v = static_cast<const QorNumVarI*>(static_cast<QorExtractableI*>(e));
    if (v->getLB() == v->getUB()) return v->getUB();
  } else if (e->isType(QorNumLinTermI::GetTypeInfo())) {
    const QorNumLinTermI* s = static_cast<const QorNumLinTermI*>(static_cast<QorExtractableI*>(e));
    if (!s->getFirstExpr()) return s->getNumConstant() + sumOfFixedCells<QorNumLinTermI, double>(s, 0.0, false);
  }
  throw QorWrongUsage(NoEvaluate);
}

QorAlgorithmI* defaultModelEvaluator(QorEnvI* env) {
  return new (env) QorModelEvaluatorI(env);
}

QorAlgorithmI* defaultExpander(QorEnvI* env) { return new (env) QorExpanderI(env); }

// --- expander ---

double QorExpanderI::getObjValue() const { throw QorWrongUsage("can not call expander"); }
double QorExpanderI::getValue(const QorNumVarI*) const { throw QorWrongUsage("can not call expander"); }
double QorExpanderI::getValue(const QorObjectiveI*) const { throw QorWrongUsage("can not call expander"); }
void QorExpanderI::expand(QorModelI*, const QorExtractableI*, const char*, const char*) {
  throw QorWrongUsage("can not call expand");
}
QorExtractableI* QorExpanderI::substitute(QorExtractableI*) { throw QorWrongUsage("can not call substitute"); }

// --- handle and exception ---

long QorModelEvaluator::evaluate(const QorIntExprArg& e) const {
  return _impl->evaluate(static_cast<QorIntExprI*>(e.getImpl()));
}

double QorModelEvaluator::evaluate(const QorNumExprArg& e) const {
  return _impl->evaluate(static_cast<QorNumExprI*>(e.getImpl()));
}

QorModelEvaluator::QorModelEvaluator(const QorEnv& env)
    : _impl(static_cast<QorModelEvaluatorI*>(env.getImpl()->getModelEvaluator())) {}

QorModelEvaluator::Unbound::~Unbound() { delete[] _text; }

void QorModelEvaluator::Unbound::print(std::ostream& os) const {
  os << "Access unbound expression: ";
  if (_expr) _expr->display(os);
}

const char* QorModelEvaluator::Unbound::getMessage() const {
  if (_message) return _message;
  std::ostringstream os;
  print(os);
  delete[] _text;
  _text = QorGetString(os);
  return _text;
}
