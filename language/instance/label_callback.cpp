#include "language/instance/label_callback.h"

#include <vector>

#include "language/arrays/map.h"
#include "language/builder/factory.h"
#include "language/elements/element_table.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/eval_expr.h"
#include "language/evaluator/generators.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/messages/exceptions.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/env.h"

namespace {

// The value a generator's index holds in the current instance.
QorKalObject IndexValueOf(QorEvalGeneratorI* generator) {
  QorEvalExprI* node = generator->getIndexNode();
  if (!node) throw QorKalAssertFailed(__FILE__, __LINE__);
  if (generator->isIntGenerator()) return QorKalObject(static_cast<QorEvalIntExprI*>(node)->getSubstitutionAsInt());
  if (generator->isNumGenerator()) return QorKalObject(static_cast<QorEvalNumExprI*>(node)->getSubstitutionAsNum());
  if (generator->isSymbolGenerator())
    return QorKalObject(QorObjectBase::Symbol, static_cast<QorEvalAnyExprI*>(node)->getValue());
  if (generator->isTupleGenerator())
    return QorKalObject(QorObjectBase::Tuple, static_cast<QorEvalTupleExprI*>(node)->getSubstitutionAsTuple());
  throw QorKalInternal("generator type unsupported for label indexing", __FILE__, __LINE__);
}

QorAdvModelEvaluatorI* AdvEvaluatorOf(QorModelEvaluatorI* evaluator) {
  return dynamic_cast<QorAdvModelEvaluatorI*>(evaluator);
}

}  // namespace

LabelCallbackBridge::LabelCallbackBridge(QorEnvI* env, QorAlgorithmI* algorithm, QorKalLabelCallbackI* owner)
    : QorLabelCallbackI(env), _algorithm(algorithm), _owner(owner) {}

LabelCallbackBridge::~LabelCallbackBridge() {
  // Put the callback that was active before back in place.
  if (_algorithm && !getEnv()->isEnding()) {
    const char* name = QorKalLabelCallbackI::CALLBACK_PROPERTY_NAME;
    if (_previous)
      _algorithm->setAnyProperty(name, static_cast<QorLabelCallbackI*>(_previous));
    else if (_algorithm->hasProperty(name))
      _algorithm->removeProperty(name);
  }
}

long LabelCallbackBridge::main(const char* label) {
  _owner->internalMain(label);
  return 0;
}

void LabelCallbackBridge::initializeConstraint(QorConstraintI* constraint) {
  QorLabelCallbackI::initializeConstraint(constraint);
}

void LabelCallbackBridge::initializeForAll(const QorForAllI*) { ++_forallDepth; }

void LabelCallbackBridge::terminateForAll(const QorForAllI*) {
  if (_forallDepth > 0) --_forallDepth;
  _constraint = nullptr;
  _range = nullptr;
}

void LabelCallbackBridge::initializeForAllIteration(QorConstraintI* constraint, QorForAllRangeI* range) {
  _constraint = constraint;
  _range = range;
}

void LabelCallbackBridge::resetForallRanges(void* foralls) { _owner->resetForallRanges(foralls); }

QorKalLabelCallbackI::QorKalLabelCallbackI(QorEnvI* env, long withIndexContext, long callMainForForAll)
    : QorRttiEnvObjectI(env), _withIndexContext(withIndexContext), _callMainForForAll(callMainForForAll) {
  _labelPositions = new (env) QorStringHashTable<long>(env->getGeneralAllocator(), 31);
}

QorKalLabelCallbackI::~QorKalLabelCallbackI() {
  if (!getEnv()->isEnding()) {
    deactivate();
    delete _forallMaps;
    _forallMaps = nullptr;
    _indexValues.end();
  }
  delete _labelPositions;
}

void QorKalLabelCallbackI::resolveConstraints(QorKalElementTable& table) {
  _withIndexContext = 1;
  _elementTable = &table;
}

void QorKalLabelCallbackI::activate(QorAlgorithmI& algorithm) {
  if (_bridge) throw QorKalAssertFailed(__FILE__, __LINE__);
  LabelCallbackBridge* bridge = new (getEnv()) LabelCallbackBridge(getEnv(), &algorithm, this);
  if (algorithm.hasProperty(CALLBACK_PROPERTY_NAME)) {
    auto* previous = static_cast<QorLabelCallbackI*>(algorithm.getAnyProperty(CALLBACK_PROPERTY_NAME));
    if (!previous) {
      bridge->detach();
      delete bridge;
      throw QorKalAssertFailed(__FILE__, __LINE__);
    }
    bridge->setPrevious(previous);
  }
  algorithm.setAnyProperty(CALLBACK_PROPERTY_NAME, static_cast<QorLabelCallbackI*>(bridge));
  _bridge = bridge;
}

void QorKalLabelCallbackI::deactivate() {
  if (!_bridge) return;
  LabelCallbackBridge* bridge = _bridge;
  _bridge = nullptr;
  delete bridge;
}

LabelCallbackBridge* QorKalLabelCallbackI::getBridge() const {
  if (!_bridge) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _bridge;
}

bool QorKalLabelCallbackI::isMapping() const { return getBridge()->isMapping(); }
QorConstraintI* QorKalLabelCallbackI::currentConstraint() const { return getBridge()->getConstraint(); }
bool QorKalLabelCallbackI::isInForAll() const { return getBridge()->isInForAll(); }
bool QorKalLabelCallbackI::isLogical() const { return getBridge()->isLogical() != 0; }
QorForAllRangeI* QorKalLabelCallbackI::currentForAllRange() const { return getBridge()->currentForAllRange(); }

void QorKalLabelCallbackI::internalMain(const char* label) {
  _currentPosition = incrementPosition(label);
  QorConstraintI* current = _bridge ? _bridge->getConstraint() : nullptr;
  if (_elementTable && label && _elementTable->hasElement(label)) {
    try {
      _elementTable->resolveConstraint(label, *this);
    } catch (QorKalExceptionImpl& ex) {
      // Told at the constraint that assigns the label.
      if (current && QorKalKorvelFactory::HasLocation(current))
        ex.setLocation(&QorKalKorvelFactory::GetLocation(current));
      throw;
    }
  }
  if (!_callMainForForAll && current && dynamic_cast<QorForAllI*>(current)) return;
  main(label);
}

long QorKalLabelCallbackI::incrementPosition(const char* label) {
  if (!label) label = "";
  if (auto* entry = _labelPositions->lookup(label)) return ++entry->value;
  _labelPositions->addWithoutCheck(label, 0);
  return 0;
}

void QorKalLabelCallbackI::mapForAll(QorForAllI* forall, void* map) {
  if (!isMapping()) return;
  if (!_forallMaps) _forallMaps = new (getEnv()) QorAddressHashTable<void*>(getEnv()->getGeneralAllocator(), 31);
  if (!_forallMaps->contains(forall)) _forallMaps->addWithoutCheck(forall, map);
}

void* QorKalLabelCallbackI::getForAllMap(QorForAllI* forall) const {
  if (!_forallMaps) return nullptr;
  auto* entry = _forallMaps->lookup(forall);
  return entry ? entry->value : nullptr;
}

void QorKalLabelCallbackI::resetForallRanges(void* foralls) {
  if (!foralls || !_elementTable || !_forallMaps) return;
  // The argument is a set of foralls keyed by the forall itself.
  auto* set = static_cast<QorAddressHashTable<long>*>(foralls);
  for (QorAddressHashTable<long>::Iterator it(*set); it.ok(); ++it) {
    auto* entry = _forallMaps->lookup(it.getKey());
    if (!entry || !entry->value) continue;
    auto* map = static_cast<QorMapI*>(entry->value);
    QorIntArray positions(QorEnv(getEnv()), map->getNbDim());
    long dims = map->getNbDim();
    // Every cell, last dimension fastest.
    std::vector<long> sizes(dims);
    bool empty = false;
    for (long d = 0; d < dims; ++d) {
      QorDiscreteDataCollectionI* set = map->getIndexer(d);
      sizes[d] = set ? set->getSize() : 0;
      if (sizes[d] == 0) empty = true;
    }
    if (!empty && dims > 0) {
      std::vector<long> at(dims, 0);
      for (;;) {
        for (long d = 0; d < dims; ++d) positions[d] = at[d];
        map->setAtAbsoluteIndex(positions, QorKalObject::FromWord(map->getItemType(), 0));
        long d = dims - 1;
        while (d >= 0 && ++at[d] == sizes[d]) at[d--] = 0;
        if (d < 0) break;
      }
    }
    positions.end();
  }
}

const QorMapIndexArray& QorKalLabelCallbackI::currentIndexValueArray() {
  // One array for every instance: emptied, its storage kept, and refilled.
  if (!_indexValues.getImpl()) _indexValues = QorMapIndexArray(getEnv(), 0);
  QorArrayI* values = _indexValues.getImpl();
  values->remove(0, values->getSize());
  QorAdvModelEvaluatorI* ev = _bridge ? AdvEvaluatorOf(_bridge->getEvaluator()) : nullptr;
  if (ev && isInForAll()) {
    try {
      for (long i = 0; i <= ev->indexStack.getTop(); ++i) {
        QorEvalGeneratorI* generator = ev->indexStack.getEntry(i).generator;
        if (!generator || generator->isDummy()) continue;
        _indexValues.add(IndexValueOf(generator));
      }
    } catch (...) {
      values->remove(0, values->getSize());
      throw;
    }
  }
  return _indexValues;
}

QorKalObject QorKalLabelCallbackI::evaluate(const QorKalObject& expression) const {
  QorAdvModelEvaluatorI* ev = AdvEvaluatorOf(getBridge()->getEvaluator());
  if (!ev) throw QorKalAssertFailed(__FILE__, __LINE__);
  // An index of an enclosing generator answers its current value directly.
  if ((expression.getType() & QorObjectBase::Object) && expression.getPointer()) {
    for (long i = ev->indexStack.getTop(); i >= 0; --i) {
      QorEvalGeneratorI* generator = ev->indexStack.getEntry(i).generator;
      QorEvalExprI* node = generator ? generator->getIndexNode() : nullptr;
      if (node && node->extractable == expression.getPointer()) return IndexValueOf(generator);
    }
  }
  return QorAdvModelEvaluator(ev).evaluate(expression, nullptr);
}
