#include "language/expander/expander_operators.h"

#include "language/expander/expander.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/env/env.h"
#include "modelling/expr/minmax_arrays.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"

QorExpanderOperatorI::QorExpanderOperatorI(QorAdvExpanderI* expander)
    : QorEvalHomomorphismOperatorI(expander), expander(expander), count(0) {}

bool QorExpanderOperatorI::isStopRequested() const { return count >= expander->getInstanceLimit(); }

namespace {

bool isExactlyAnd(const QorExtractableI* x) { return x && x->getTypeIndex() == QorAndI::GetTypeIndex(); }

}  // namespace

// --- forall into a model ---

void QorExpanderForAllToModelOperatorI::apply(void* data, const QorExtractableI* body, const QorExtractableI* owner) {
  auto* instance = static_cast<QorExtractableI*>(data);
  if (!instance) return;
  if (isExactlyAnd(body) && isExactlyAnd(instance)) {
    applyAnd(instance, body, owner);
    return;
  }
  if (expander->getNaming() && owner && owner->isType(QorForAllI::GetTypeInfo()) &&
      QorAdvExpanderI::NameOf(static_cast<const QorForAllI*>(owner)))
    expander->setName(const_cast<QorForAllI*>(static_cast<const QorForAllI*>(owner)), instance);
  model->add(instance);
  ++count;
}

void QorExpanderForAllToModelOperatorI::applyAnd(void* data, const QorExtractableI* body,
                                                 const QorExtractableI* owner) {
  auto* instance = static_cast<QorExtractableI*>(data);
  if (isExactlyAnd(body) && isExactlyAnd(instance)) {
    // The copy of a conjunction has its members in the same order.
    const QorExtractableList::Cell* b = static_cast<const QorAndI*>(body)->getList().getFirst();
    const QorExtractableList::Cell* c = static_cast<const QorAndI*>(instance)->getList().getFirst();
    for (; b && c; b = b->next, c = c->next) applyAnd(c->elem, b->elem, owner);
    return;
  }
  model->add(instance);
  ++count;
}

// --- instances into a list ---

void QorExpanderForAllToAndOperatorI::initialize() {
  count = 0;
  instances = QorExtractableArray(QorEnv(expander->getEnv()), 0);
  level = expander->getEnv()->lockCloningLevel();
}

void QorExpanderForAllToAndOperatorI::apply(void* data, const QorExtractableI*, const QorExtractableI*) {
  if (data) instances.add(QorExtractable(static_cast<QorExtractableI*>(data)));
  ++count;
  // Copies that depend on this instantiation are not shared with the next.
  QorEnvI* env = expander->getEnv();
  env->unlockCloningLevel(level);
  level = env->lockCloningLevel();
}

void QorExpanderForAllToAndOperatorI::terminate() { expander->getEnv()->unlockCloningLevel(level); }

// --- aggregates folded into an expression ---

template <class Handle, class Arg, class Array, class Impl>
QorExpanderAggregateExprOperatorI<Handle, Arg, Array, Impl>::QorExpanderAggregateExprOperatorI(
    QorAdvExpanderI* expander, long code, Handle* accumulator)
    : QorExpanderOperatorI(expander), code(code), level(0), accumulator(accumulator) {
  if (code >= 1 && code <= 3) terms = Array(QorEnv(expander->getEnv()), 0);
}

template <class Handle, class Arg, class Array, class Impl>
void QorExpanderAggregateExprOperatorI<Handle, Arg, Array, Impl>::initialize() {
  count = 0;
  level = expander->getEnv()->lockCloningLevel();
}

template <class Handle, class Arg, class Array, class Impl>
void QorExpanderAggregateExprOperatorI<Handle, Arg, Array, Impl>::apply(void* data, const QorExtractableI*,
                                                                        const QorExtractableI*) {
  auto* instance = static_cast<Impl*>(static_cast<QorExtractableI*>(data));
  if (instance) {
    if (code == 0) {
      instance->incrExprUsed();
      *accumulator += Arg(instance);
      instance->decrExprUsed();
    } else {
      terms.add(QorNumExprArg(instance));
    }
  }
  ++count;
  // Copies that depend on this instantiation are not shared with the next.
  QorEnvI* env = expander->getEnv();
  env->unlockCloningLevel(level);
  level = env->lockCloningLevel();
}

template <class Handle, class Arg, class Array, class Impl>
void QorExpanderAggregateExprOperatorI<Handle, Arg, Array, Impl>::terminate() {
  expander->getEnv()->unlockCloningLevel(level);
  if (code < 1 || code > 3) return;
  Handle& acc = *accumulator;
  if (code == 2) {
    acc += QorMin(terms);
  } else if (code == 3) {
    acc += QorMax(terms);
  } else if (terms.getSize() > 0) {
    Arg p(static_cast<Impl*>(terms[0]));
    for (long i = 1; i < terms.getSize(); ++i) p = p * Arg(static_cast<Impl*>(terms[i]));
    acc += p;
  }
  terms.end();
  terms = Array();
}

template class QorExpanderAggregateExprOperatorI<QorIntExpr, QorIntExprArg, QorIntExprArray, QorIntExprI>;
template class QorExpanderAggregateExprOperatorI<QorNumExpr, QorNumExprArg, QorNumExprArray, QorNumExprI>;
