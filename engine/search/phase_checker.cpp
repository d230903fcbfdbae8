#include "engine/search/phase_checker.h"

#include "engine/model/errors/reporter.h"
#include "engine/model/nodes.h"
#include "engine/model/phase_nodes.h"

namespace {

bool isVariable(const QacLaObject* x) {
  switch (x->getType()) {
    case QacLaType::IntVar:
    case QacLaType::FloatVar:
    case QacLaType::IntervalVar:
    case QacLaType::SequenceVar:
    case QacLaType::StateFunction:
    case QacLaType::VarCumulAtom:
      return true;
    default:
      return false;
  }
}

bool isSelectBy(const QacLaObject* x) {
  return x->getType() == QacLaType::SelectSmallest || x->getType() == QacLaType::SelectLargest;
}

bool isValueEvaluator(const QacLaObject* x) {
  switch (x->getType()) {
    case QacLaType::IntValueEval:
    case QacLaType::ExplicitValueEval:
    case QacLaType::ValueIndex:
    case QacLaType::CustomValueEval:
      return true;
    default:
      return false;
  }
}

QacLaObjectArray* asArray(QacLaObject* x) {
  return x && x->getType() == QacLaType::ObjectArray ? static_cast<QacLaObjectArray*>(x) : nullptr;
}

long sizeOf(const QacLaObject* x) {
  if (x->getType() == QacLaType::FloatArray) return static_cast<const QacLaFloatArray*>(x)->getSize();
  if (x->getType() == QacLaType::IntArray) return static_cast<const QacLaIntArray*>(x)->getSize();
  return x->getNbChildren();
}

// The phase's own variables: first of one or three arguments.
QacLaObject* phaseVars(const QacLaSearchPhase* phase) {
  const long n = phase->getNbChildren();
  return n == 1 || n == 3 ? phase->getChild(0) : nullptr;
}

}  // namespace

void QacLaSearchPhaseChecker::check(QacLaObjectArray* phases) {
  for (long i = 0; i < phases->getNbChildren(); ++i) {
    QacLaObject* p = phases->getChild(i);
    if (p && p->getType() == QacLaType::SearchPhase)
      check(static_cast<QacLaSearchPhase*>(p));
    else
      _reporter->errorSearchPhaseExpected(p);
  }
}

void QacLaSearchPhaseChecker::checkVarArray(QacLaObjectArray* vars) {
  for (long i = 0; i < vars->getNbChildren(); ++i) {
    const QacLaObject* x = vars->getChild(i);
    if (!x || !isVariable(x)) {
      _reporter->errorIntVarArrayExpected(vars);
      return;
    }
  }
}

void QacLaSearchPhaseChecker::check(QacLaSearchPhase* phase) {
  const long n = phase->getNbChildren();
  if (n == 0) return;
  if (QacLaObject* vars = phaseVars(phase)) {
    if (QacLaObjectArray* array = asArray(vars))
      checkVarArray(array);
    else
      _reporter->errorIntVarArrayExpected(vars);
  }
  if (n >= 2) {
    if (QacLaObject* varChooser = phase->getChild(n - 2)) checkVarChooser(varChooser, phase);
    if (QacLaObject* valueChooser = phase->getChild(n - 1)) checkValueChooser(valueChooser, phase);
  }
}

void QacLaSearchPhaseChecker::checkVarChooser(QacLaObject* chooser, QacLaSearchPhase* phase) {
  if (QacLaObjectArray* array = asArray(chooser)) {
    for (long i = 0; i < array->getNbChildren(); ++i) checkSelector(array->getChild(i), 1, phase);
    return;
  }
  if (chooser->getType() == QacLaType::CustomVarChooser) return;
  checkSelector(chooser, 1, phase);
}

void QacLaSearchPhaseChecker::checkValueSelector(QacLaObject* selector) {
  if (!selector || (!isSelectBy(selector) && selector->getType() != QacLaType::SelectRandomValue)) {
    _reporter->errorSelectorExpected(nullptr);
    return;
  }
  if (isSelectBy(selector) && !isValueEvaluator(selector->getChild(0)))
    _reporter->errorValueEvaluatorExpected(selector->getChild(0));
}

void QacLaSearchPhaseChecker::checkValueChooser(QacLaObject* chooser, QacLaSearchPhase*) {
  if (chooser->getType() == QacLaType::CustomValueChooser) return;
  if (QacLaObjectArray* array = asArray(chooser)) {
    for (long i = 0; i < array->getNbChildren(); ++i) checkValueSelector(array->getChild(i));
    return;
  }
  checkValueSelector(chooser);
}

void QacLaSearchPhaseChecker::checkSelector(QacLaObject* selector, long isVariableSide, QacLaSearchPhase* phase) {
  if (!isVariableSide) {
    checkValueSelector(selector);
    return;
  }
  if (selector && selector->getType() == QacLaType::SelectRandomVar) return;
  if (!selector || !isSelectBy(selector)) {
    _reporter->errorSelectorExpected(nullptr);
    return;
  }
  QacLaObject* eval = selector->getChild(0);
  switch (eval->getType()) {
    case QacLaType::IntVarEval:
    case QacLaType::CustomVarEval:
    case QacLaType::VarIndex:
    case QacLaType::VarLocalImpact:
      return;
    case QacLaType::ExplicitVarEval: {
      QacLaObject* ownVars = eval->getNbChildren() == 2 ? eval->getChild(0) : nullptr;
      QacLaObject* evaluations = eval->getChild(eval->getNbChildren() - 1);
      if (ownVars) {
        if (sizeOf(evaluations) != sizeOf(ownVars)) _reporter->errorExplicitVarEvalWrongArraySize(eval);
        if (QacLaObjectArray* array = asArray(ownVars)) checkVarArray(array);
        return;
      }
      QacLaObject* vars = phaseVars(phase);
      if (!vars || sizeOf(vars) != sizeOf(evaluations)) _reporter->errorExplicitVarEvalWrongArraySize(eval);
      return;
    }
    default:
      _reporter->errorVarEvaluatorExpected(eval);
  }
}
