// Evaluation helper, extractor manager and the default extractor plug-in.
#include "engine/api/qordefcpextr.h"

#include "engine/api/qordefcpextr_helper.h"
#include "engine/core/base/parallel_lock.h"
#include "modelling/constraints/alldiff.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/count_nodes.h"
#include "modelling/expr/element.h"

// ---------------------------------------------------------------------------
// Evaluation helper
// ---------------------------------------------------------------------------

bool QorCPEvalHelperI::isAllDiffConstraint(const QorExtractableI* x) const {
  return x && x->isType(QorAllDiffI::GetTypeInfo());
}

bool QorCPEvalHelperI::isAllMinDistanceConstraint(const QorExtractableI* x) const {
  return x && x->isType(QorAllMinDistanceI::GetTypeInfo());
}

// The modelling layer has no no-overlap constraint class of its own.
bool QorCPEvalHelperI::isNoOverlapConstraint(const QorExtractableI*) const { return false; }

bool QorCPEvalHelperI::isCountDifferentConstraint(const QorExtractableI* x) const {
  return x && x->isType(QorCountDifferentI::GetTypeInfo());
}

namespace {

// The solver's model evaluator, for an expression that must not depend on
// decision variables; anything else cannot be valued here.
QorModelEvaluatorI* groundEvaluator(QorCPI* solver, const QorExtractableI* e) {
  if (!e) throw QorAlgorithm::ExtractFailure(nullptr);
  auto* ev = static_cast<QorModelEvaluatorI*>(solver->getModelEvaluator());
  if (!ev || ev->isDecisionExpr(e)) throw QorAlgorithm::ExtractFailure(nullptr);
  return ev;
}

}  // namespace

long QorCPEvalHelperI::getIntValueWithCheck(QorIntExprArg e) const {
  QorIntExprI* x = e.getImpl();
  return groundEvaluator(_solver, x)->evaluate(x);
}

double QorCPEvalHelperI::getFloatValueWithCheck(QorNumExprArg e) const {
  QorNumExprI* x = e.getImpl();
  return groundEvaluator(_solver, x)->evaluate(x);
}

namespace {

template <class Element>
QorNumExprI* arrayElementAt(QorCPI* solver, const Element* e) {
  auto* ev = static_cast<QorModelEvaluatorI*>(solver->getModelEvaluator());
  if (!ev) return nullptr;
  long i = ev->evaluate(e->getIndex());
  auto array = e->getArray();
  // An index outside the array has no element to stand for: the element
  // expression itself then reports it where it is evaluated.
  if (i < 0 || i >= array.getSize()) return nullptr;
  return array.get(i);
}

}  // namespace

QorNumExprI* QorCPEvalHelperI::getSubstitution(const QorNumExprI* e) const {
  if (!e) return nullptr;
  QorTypeInfo t = e->getTypeInfo();
  if (t == QorIntExprArrayElementI::GetTypeInfo())
    return arrayElementAt(_solver, static_cast<const QorIntExprArrayElementI*>(e));
  if (t == QorNumExprArrayElementI::GetTypeInfo())
    return arrayElementAt(_solver, static_cast<const QorNumExprArrayElementI*>(e));
  return nullptr;
}

double QorCPEvalHelperI::evalQorAdvExprPiecewiseLinearI(const QorExtractableI*) const {
  throw QorNotImplemented("QorCPEvalHelperI::evalQorAdvExprPiecewiseLinearI still not implemented");
}

double QorCPEvalQorAdvExprPiecewiseLinearI(QorAlgorithm alg, const QorExtractableI* e) {
  return static_cast<QorCPI*>(alg.getImpl())->getHelper()->evalQorAdvExprPiecewiseLinearI(e);
}

// ---------------------------------------------------------------------------
// Plug-in base and default plug-in
// ---------------------------------------------------------------------------

QorZTRCPExtractorI* QorZTRCPExtractorI::makeCopy(QorCPI* solver) const {
  QorCPI* target = solver ? solver : _solver;
  return QacNewIn<QorZTRCPExtractorI>(target->getPersistentAllocator(), target);
}

QorZTRDefaultCPExtractorI::QorZTRDefaultCPExtractorI(QorCPI* solver) : QorZTRCPExtractorI(solver) {
  QorZTRInitSolverEvalFunc();
  init();
}

QorZTRDefaultCPExtractorI::~QorZTRDefaultCPExtractorI() { QorZTRDefaultCPExtractorI::clear(); }

void QorZTRDefaultCPExtractorI::clear() { destroyHelper(); }

void QorZTRDefaultCPExtractorI::init() { installHelper<QorCPEvalHelperI>(); }

void QorZTRCPExtractorI::destroyHelper() {
  QorCPEvalHelperI* h = _solver->getHelper();
  if (!h) return;
  _solver->setHelper(nullptr);
  // Every helper kind has the plain helper's size.
  QacDestroyIn(_solver->getPersistentAllocator(), h);
}

// ---------------------------------------------------------------------------
// Manager
// ---------------------------------------------------------------------------

void QorZTRSolverExtractorManagerI::add(QorZTRCPExtractorI* e) {
  if (e->getTypeInfo() == QorZTRDefaultCPExtractorI::GetTypeInfo()) {
    _default = e;
    return;
  }
  e->setNext(_first);
  _first = e;
}

bool QorZTRSolverExtractorManagerI::hasOneOfType(QorTypeInfo type) const {
  for (QorZTRCPExtractorI* e = _first; e; e = e->getNext())
    if (e->getTypeInfo() == type) return true;
  return false;
}

void QorZTRSolverExtractorManagerI::reInit() {
  if (_default) _default->init();
  for (QorZTRCPExtractorI* e = _first; e; e = e->getNext()) e->init();
}

void QorZTRSolverExtractorManagerI::clear() {
  for (QorZTRCPExtractorI* e = _first; e; e = e->getNext()) e->clear();
  if (_default) _default->clear();
}

void QorZTRSolverExtractorManagerI::copyFrom(const QorZTRSolverExtractorManagerI* other) { copyFrom(other->_first); }

void QorZTRSolverExtractorManagerI::copyFrom(const QorZTRCPExtractorI* first) {
  if (!first) return;
  // Copies are added at the front, so the source list is walked last to first.
  copyFrom(first->getNext());
  add(first->makeCopy(_solver));
}

// ---------------------------------------------------------------------------
// Add-on
// ---------------------------------------------------------------------------

void QorZTRDefaultCPExtractorPlugInAddon::init(QorPlugIn* p) {
  if (!p || p->getTypeInfo() != QorZTRSolverExtractorManagerI::GetTypeInfo())
    throw QorWrongUsage("Wrong plugin for the solver default extractor");
  auto* manager = static_cast<QorZTRSolverExtractorManagerI*>(p);
  QorCPI* solver = manager->getSolver();
  manager->_default = QacNewIn<QorZTRDefaultCPExtractorI>(solver->getPersistentAllocator(), solver);
}

// ---------------------------------------------------------------------------
// Evaluation hooks
// ---------------------------------------------------------------------------

namespace {
bool QorZTRInitSolverEvalFuncDone = false;
}

// The expression classes with an evaluation hook of their own (scheduling
// expressions, piecewise-linear expressions) do not exist in the modelling
// layer yet: there is no slot to fill.
void QorZTRInitSolverEvalFunc() {
  QacParallel::Lock();
  if (!QorZTRInitSolverEvalFuncDone) QorZTRInitSolverEvalFuncDone = true;
  QacParallel::Unlock();
}
