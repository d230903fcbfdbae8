#include "language/instance/label_callback.h"

#include "language/messages/exceptions.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/env.h"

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

void LabelCallbackBridge::initializeForAll(QorForAllI*) { ++_forallDepth; }

void LabelCallbackBridge::terminateForAll(QorForAllI*) {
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
  // TEMPORARY: the element table places labelled constraints once it offers
  // resolveConstraint; until then labels are counted only.
  QorConstraintI* current = _bridge ? _bridge->getConstraint() : nullptr;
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
  // The constraint maps are emptied by their owner; nothing is kept here beyond the mapping.
  if (!foralls || !_elementTable || !_forallMaps) return;
}
