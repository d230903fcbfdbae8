#include "language/instance/dexpr_callback.h"

#include "language/builder/factory.h"
#include "language/elements/element_view.h"
#include "language/instance/model.h"
#include "language/instance/solution_getter.h"
#include "language/messages/exceptions.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/tuple_index.h"
#include "modelling/env/env.h"

// ---- flattening

QorKalFlattenIndicesVisitor::~QorKalFlattenIndicesVisitor() { delete _seen; }

void QorKalFlattenIndicesVisitor::flatten(const QorMapIndexArray& in, QorMapIndexArray& out) {
  if (in.getSize() == 0) return;
  if (!_seen) {
    QorGenAlloc* alloc = static_cast<QorRttiEnvObjectI*>(in[0].getPointer())->getEnv()->getGeneralAllocator();
    _seen = new (alloc) QorAddressHashTable<long>(alloc, 31);
  } else {
    _seen->clear();
  }
  _out = &out;
  for (long i = 0, n = in.getSize(); i < n; ++i) {
    QorKalObject index = in[i];
    auto* object = static_cast<QorExtractableI*>(index.getPointer());
    if (!object) continue;
    if (object->isType(QorTuplePatternI::GetTypeInfo())) object->visitSubExtractables(this);
    else if (index.getType() & QorObjectBase::Index) add(index, object);
  }
}

// Index variables of every kind are kept; nested patterns are walked; the
// constants of a pattern are skipped.
void QorKalFlattenIndicesVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (!child) return;
  if (child->isType(QorTuplePatternI::GetTypeInfo())) {
    child->visitSubExtractables(this);
  } else if (child->isType(QorIntIndexI::GetTypeInfo())) {
    add(QorKalObject(QorIntIndex(static_cast<QorIntIndexI*>(child))), child);
  } else if (child->isType(QorNumIndexI::GetTypeInfo())) {
    add(QorKalObject(QorNumIndex(static_cast<QorNumIndexI*>(child))), child);
  } else if (child->isType(QorSymbolIndexI::GetTypeInfo()) || child->isType(QorTupleIndexI::GetTypeInfo())) {
    add(QorKalObject(QorExtractable(child)), child);
  }
}

void QorKalFlattenIndicesVisitor::add(const QorKalObject& index, QorExtractableI* object) {
  if (_seen->contains(object)) return;
  _out->add(index);
  _seen->addWithoutCheck(object, 0);
}

// ---- contexts

QorKalCallbackContextBase::QorKalCallbackContextBase(QorEnvI* env, long withIndexContext)
    : QorEnvObjectI(env),
      _withIndexContext(withIndexContext),
      _flatIndices(env, 0),
      _indexObjects(env, 0),
      _indexValues(env, 0) {}

QorKalCallbackContextBase::~QorKalCallbackContextBase() {
  _flatIndices.end();
  _indexObjects.end();
  _indexValues.end();
}

void QorKalCallbackContextBase::checkIndexContext() const {
  if (!_withIndexContext) throw QorKalAssertFailed(__FILE__, __LINE__);
}

void QorKalCallbackContextBase::updateNames() {
  checkIndexContext();
  if (!_namesDirty) return;
  _flatIndices.end();
  _flatIndices = QorMapIndexArray(_env, 0);
  QorKalFlattenIndicesVisitor visitor;
  QorMapIndexArray raw = getIndexArray();
  visitor.flatten(raw, _flatIndices);
  const long n = _flatIndices.getSize();
  _indexObjects.end();
  _indexValues.end();
  _indexObjects = QorMapIndexArray(_env, 0);
  _indexValues = QorMapIndexArray(_env, 0);
  _indexNames.assign((size_t)n, nullptr);
  for (long i = 0; i < n; ++i) {
    QorKalObject index = _flatIndices[i];
    _indexNames[(size_t)i] = static_cast<QorExtractableI*>(index.getPointer())->getName();
    _indexObjects.add(index);
    _indexValues.add(QorKalObject(0L));
  }
  _namesChanged = _indicesChanged = _valuesChanged = 1;
  _namesDirty = 0;
  _valuesDirty = 1;
}

void QorKalCallbackContextBase::updateValues() {
  updateNames();
  if (!_valuesDirty) return;
  for (long i = 0, n = _flatIndices.getSize(); i < n; ++i) _indexValues.set(i, getIndexValue(_flatIndices[i]));
  _valuesChanged = 1;
  _valuesDirty = 0;
}

const std::vector<const char*>& QorKalCallbackContextBase::currentIndexNameArray() {
  updateNames();
  _namesChanged = 0;
  return _indexNames;
}

QorMapIndexArray QorKalCallbackContextBase::currentIndexValueArray() {
  updateValues();
  _valuesChanged = 0;
  return _indexValues;
}

QorMapIndexArray QorKalCallbackContextBase::currentIndexObjectArray() {
  updateNames();
  _indicesChanged = 0;
  return _indexObjects;
}

QorMapIndexArray QorKalDecisionExprCallbackContext::getIndexArray() { return _callback->currentIndexArray(); }

QorKalObject QorKalDecisionExprCallbackContext::getIndexValue(const QorKalObject& index) {
  return _callback->evaluate(index);
}

// ---- the bridge

bool DecisionExprCallbackBridge::startExpr(double coef, QorNumExprI* expr) {
  const char* name = QorKalKorvelFactory::GetDecisionExprName(expr);
  if (!name) return true;
  return _callback->startDecisionExpr(name, coef, QorNumExprArg(expr));
}

bool DecisionExprCallbackBridge::startSum(double coef, QorNumExprI* sum) {
  _callback->getContext()->markNamesDirty();
  return _callback->startSum(coef, QorNumExprArg(sum));
}

void DecisionExprCallbackBridge::addTerm(double coef, QorNumExprI* term) {
  _callback->getContext()->markValuesDirty();
  _callback->addTerm(coef, QorNumExprArg(term));
}

void DecisionExprCallbackBridge::endSum(QorNumExprI* sum) {
  _callback->endSum(QorNumExprArg(sum));
  _callback->getContext()->markNamesDirty();
}

void DecisionExprCallbackBridge::endExpr(QorNumExprI* expr) {
  if (const char* name = QorKalKorvelFactory::GetDecisionExprName(expr)) _callback->endDecisionExpr(name);
}

// ---- callbacks

QorKalDecisionExprCallbackI::QorKalDecisionExprCallbackI(QorEnvI* env, long withIndexContext)
    : QorRttiEnvObjectI(env),
      _walker(new (env) DecisionExprCallbackBridge(env, this)),
      _context(new (env) QorKalDecisionExprCallbackContext(env, withIndexContext, this)) {}

QorKalDecisionExprCallbackI::~QorKalDecisionExprCallbackI() {
  delete _context;
  delete _walker;
}

void QorKalDecisionExprCallbackI::process(const QorKalModelI&, QorNumExprI* expr) {
  _context->markNamesDirty();
  _walker->process(expr);
}

void QorKalDecisionExprSolutionCallbackI::process(const QorKalModelI& model, QorNumExprI* expr) {
  _getter = const_cast<QorKalModelI&>(model).getCurrentSolutionGetter();
  if (!_getter) {
    QorKalDecisionExprCallbackI::process(model, expr);
    return;
  }
  QorKalSolutionGetterI* getter = _getter;
  getter->activate();
  try {
    QorKalDecisionExprCallbackI::process(model, expr);
  } catch (...) {
    _getter = nullptr;
    getter->desactivate();
    throw;
  }
  _getter = nullptr;
  getter->desactivate();
}

double QorKalDecisionExprSolutionCallbackI::valueOf(double coef, const QorNumExprArg& expr) const {
  if (!expr.getImpl() || !_getter) return coef;
  return coef * _getter->evalNumExpr(expr.getImpl());
}

bool QorKalDecisionExprSolutionCallbackI::startDecisionExpr(const char* name, double coef, QorNumExprArg expr) {
  return startDecisionExprValue(name, valueOf(coef, expr));
}

bool QorKalDecisionExprSolutionCallbackI::startSum(double coef, QorNumExprArg sum) {
  return startSumValue(valueOf(coef, sum));
}

void QorKalDecisionExprSolutionCallbackI::addTerm(double coef, QorNumExprArg term) {
  addTermValue(valueOf(coef, term));
}

// ---- the model instance's entry points

void QorKalModelI::processDecisionExpr(QorNumExprI* expr, QorKalDecisionExprCallbackI& cb) { cb.process(*this, expr); }

void QorKalModelI::processDecisionExprSolution(const char* name, QorKalDecisionExprSolutionCallbackI& cb) {
  QorKalElementTableElementI* element = getElement(name);
  if (!element) throw QorKalAssertFailed(__FILE__, __LINE__);
  element->checkDecisionExpr();
  QorNumExprI* expr = element->asNumExpr();
  if (!expr) throw QorKalAssertFailed(__FILE__, __LINE__);
  cb.process(*this, expr);
}
