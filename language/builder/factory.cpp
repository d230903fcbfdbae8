#include "language/builder/factory.h"

#include <cmath>
#include <unordered_set>

#include "engine/api/kalcp_map_eval.h"
#include "language/builder/display.h"
#include "language/elements/model_definition.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/symbol_nodes.h"
#include "language/expander/expander.h"
#include "language/builder/conditional.h"
#include "language/tuples/comprehension.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/printer/printer.h"
#include "language/run/settings.h"
#include "language/tuples/schema.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_expr_ops.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "language/types/refcount.h"
#include "modelling/collections/notifier.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/random.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/symbol_expr.h"

#define KAL_FACTORY_ASSERT(c) \
  do { if (!(c)) throw QorKalAssertFailed(__FILE__, __LINE__); } while (0)

const char* const QorKalKorvelFactory::PROPERTY_LOCATION = "__KAL_location";
const char* QorKalKorvelFactory::PROPERTY_LABEL = "__KAL_label";
const char* const QorKalKorvelFactory::PROPERTY_LEFT = "__KAL_left";
const char* const QorKalKorvelFactory::PROPERTY_MID = "__KAL_mid";
const char* const QorKalKorvelFactory::PROPERTY_RIGHT = "__KAL_right";
const char* const QorKalKorvelFactory::PROPERTY_POSITION = "__KAL_position";
const char* const QorKalKorvelFactory::PROPERTY_ATTACHED_KAL = "__KAL_attached";
const char* const QorKalKorvelFactory::PROPERTY_ALGORITHM_TYPE = "__KAL_algorithm";

bool (*QorKalKorvelFactory::IsInnerModelHook)(const QorKalModelI*) = nullptr;
void (*QorKalKorvelFactory::EndModelElementsHook)(QorKalModelI*) = nullptr;
void (*QorKalKorvelFactory::EndSearchPhaseHook)(QorSearchPhaseI*) = nullptr;

namespace {

// The environment hooks installed by every factory.
QorAlgorithmI* kalModelEvaluator(QorEnvI* env) { return new (env) QorAdvModelEvaluatorI(env); }


// The language's own extractors (strings and other objects) and those of the
// constraint-engine constructs (collected maps).
void extractorCPForKAL(QorModelEvaluatorI* evaluator) {
  if (auto* advanced = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator)) {
    QorEvalRegisterSymbolExtractors(advanced->getExtractorTable());
    QorModelEvaluatorCPExtractor::RegisterOn(advanced);
  }
}
void expanderCPForKAL(QorExpanderI* expander) {
  if (auto* advanced = dynamic_cast<QorAdvExpanderI*>(expander)) QorKalRegisterConditionalExpanders(advanced);
}

void installHooks(QorEnvI* env) {
  env->setModelEvaluatorPop(&kalModelEvaluator);
  env->setExpanderPop(&QorKalMakeExpander);
  env->setExtractors(&extractorCPForKAL);
  env->setExpanders(&expanderCPForKAL);
  QorKalPrinterI::_expanderSetup = &QorKalSetUpExpander;
}

QorRtti* asRtti(const QorKalValue& value) { return static_cast<QorRtti*>(value.getPointer()); }

template <class T>
T* objectAs(QorRtti* object) {
  return object && object->isType(T::GetTypeInfo()) ? static_cast<T*>(object) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------

QorKalKorvelFactory::QorKalKorvelFactory(QorEnvI* model, QorEnvI* data, const QorKalSettingsI& runSettings)
    : modelEnv(model),
      dataEnv(data),
      settings(&runSettings),
      variables(QorEnv(model), 0),
      extractables(QorEnv(model), 0),
      constraints(QorEnv(model), 0) {
  if (!QorKalDisplayI::HasInstance(modelEnv)) {
    QorKalPrinterI* printer = new (modelEnv) QorKalPrinterI(modelEnv);
    QorKalDisplayI::Register(modelEnv, new (modelEnv) QorMyKalDisplayI(modelEnv, printer));
  }
  watch = new (modelEnv) GeneratorNotifiedPlugIn(modelEnv, this);
  random = new (modelEnv->getGeneralAllocator()) QorRandomI(modelEnv->getGeneralAllocator(), 0);
  installHooks(modelEnv);
  if (dataEnv != modelEnv) installHooks(dataEnv);
  evaluator = dynamic_cast<QorModelEvaluatorI*>(modelEnv->getModelEvaluator());
  if (auto* adv = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator)) adv->targetEnv = dataEnv;
  runSettings.getErrorHandler().createBridgeTo(modelEnv);
  multipleEnv = runSettings.isWithMultiEnv() && modelEnv != dataEnv;
  const long slicing = runSettings.hasSlicingCache();
  if (auto* adv = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator)) adv->slicingCache = slicing;
  if (dataEnv != modelEnv)
    if (auto* adv = dynamic_cast<QorAdvModelEvaluatorI*>(dataEnv->getModelEvaluator())) adv->slicingCache = slicing;
}

QorKalKorvelFactory::~QorKalKorvelFactory() {
  delete watch;
  watch = nullptr;
  if (modelEnv->isEnding()) return;
  releaseExprs();
  numExprs.clear();
  anyExprs.clear();
  generators.clear();
  generatorPositions.clear();
  generatorCount = 0;
  endObjects();
  searchPhases.clear();
  clearModelEvaluator();
  constraints.end();
  extractables.end();
  variables.end();
  delete random;
  random = nullptr;
}

void QorKalKorvelFactory::clearModelEvaluator() const {
  if (evaluator) evaluator->clear();
}

QorSymbolI* QorKalKorvelFactory::symbol(const char* text) const { return dataEnv->makeSymbol(text); }

const char* QorKalKorvelFactory::symbolString(const char* text) const { return symbol(text)->getName(); }

// ---------------------------------------------------------------------------
// Recording
// ---------------------------------------------------------------------------

void QorKalKorvelFactory::noteRecorded(const QorExtractableI* x) const {
  recorded.insert(x);
  // A new object at the address of a destroyed one.
  if (!gone.empty()) gone.erase(x);
}

void QorKalKorvelFactory::noteRecordedVar(const QorExtractableI* x) const {
  ++recordedVars;
  if (!gone.empty()) gone.erase(x);
}

void QorKalKorvelFactory::noteDestroyed(const QorExtractableI* x) const {
  if (recorded.erase(x))
    gone.insert(x);
  else if (recordedVars > 0 && x->isNumVar())
    gone.insert(x);
}

void QorKalKorvelFactory::dropGone(QorExtractableArray& list) const {
  if (gone.empty()) return;
  for (long i = list.getSize() - 1; i >= 0; --i)
    if (gone.count(list[i])) list.remove(i, 1);
}

QorConstraintI* QorKalKorvelFactory::recordConstraint(QorConstraintI* constraint) const {
  constraints.add(constraint);
  noteRecorded(constraint);
  return constraint;
}

QorExtractableI* QorKalKorvelFactory::recordExtractable(QorExtractableI* object) const {
  extractables.add(object);
  noteRecorded(object);
  return object;
}

QorExtractableI* QorKalKorvelFactory::recordDVar(QorExtractableI* variable) const {
  variables.add(variable);
  noteRecordedVar(variable);
  return variable;
}

QorNumExprI* QorKalKorvelFactory::recordExpr(QorNumExprI* expr) const {
  if (expr->isConstraint())
    constraints.add(expr);
  else if (expr->isNumVar()) {
    variables.add(expr);
    noteRecordedVar(expr);
    return expr;
  } else
    numExprs.push_back(expr);
  noteRecorded(expr);
  return expr;
}

QorExtractableI* QorKalKorvelFactory::recordAnyExpr(QorExtractableI* expr) const {
  anyExprs.push_back(expr);
  noteRecorded(expr);
  return expr;
}

QorGeneratorI* QorKalKorvelFactory::recordGenerator(QorGeneratorI* generator) const {
  if (generatorPositions.emplace(generator, generators.size()).second) {
    generators.push_back(generator);
    ++generatorCount;
  }
  return generator;
}

QorRttiEnvObjectI* QorKalKorvelFactory::recordObject(QorRttiEnvObjectI* object) const {
  objects.push_back(object);
  return object;
}

QorSearchPhaseI* QorKalKorvelFactory::recordSearchPhase(QorSearchPhaseI* phase) const {
  searchPhases.push_back(phase);
  return phase;
}

void QorKalKorvelFactory::removeExpr(QorNumExprI* expr) const {
  if (expr->isConstraint() || expr->isNumVar()) return;
  for (size_t i = numExprs.size(); i-- > 0;) {
    if (numExprs[i] == expr) {
      numExprs.erase(numExprs.begin() + (long)i);
      return;
    }
  }
}

void QorKalKorvelFactory::removeAnyExpr(QorExtractableI* expr) const {
  for (size_t i = anyExprs.size(); i-- > 0;) {
    if (anyExprs[i] == expr) {
      anyExprs.erase(anyExprs.begin() + (long)i);
      return;
    }
  }
}

void QorKalKorvelFactory::removeGenerator(QorGeneratorI* generator) const {
  auto it = generatorPositions.find(generator);
  if (it == generatorPositions.end()) return;
  // The slot is left empty so that the other positions stay valid.
  generators[it->second] = nullptr;
  generatorPositions.erase(it);
  --generatorCount;
}

bool QorKalKorvelFactory::hasGenerator(const QorGeneratorI* generator) const {
  return generatorPositions.count(generator) != 0;
}

// ---------------------------------------------------------------------------
// Ending
// ---------------------------------------------------------------------------

void QorKalKorvelFactory::releaseExprs() const {
  if (modelEnv->getDeleter()) return;
  QorExtractableArray unused(QorEnv(modelEnv), 0);
  std::unordered_set<const QorExtractableI*> taken;
  for (size_t i = numExprs.size(); i-- > 0;) {
    QorNumExprI* e = numExprs[i];
    if (isGone(e)) continue;
    if (e->getExprUsed() <= 0 && taken.insert(e).second) unused.add(e);
  }
  for (size_t i = anyExprs.size(); i-- > 0;) {
    QorExtractableI* e = anyExprs[i];
    if (isGone(e)) continue;
    if (e->getExprUsed() <= 0 && taken.insert(e).second) unused.add(e);
  }
  modelEnv->removeFromAllAndDestroy(unused, 0, 1);
  unused.end();
  numExprs.clear();
  anyExprs.clear();
}

void QorKalKorvelFactory::endObjects() const {
  for (QorRttiEnvObjectI* object : objects) {
    if (object->isType(QorTupleSchemaI::GetTypeInfo()))
      QorKalRefCountManager::Decrement(*object);
    else
      delete object;
  }
  objects.clear();
}

void QorKalKorvelFactory::endSearchPhase() const {
  for (QorSearchPhaseI* phase : searchPhases)
    if (EndSearchPhaseHook) EndSearchPhaseHook(phase);
  searchPhases.clear();
}

void QorKalKorvelFactory::endAll() const {
  dropGone(constraints);
  dropGone(extractables);
  for (long i = 0; i < constraints.getSize(); ++i) {
    QorExtractableI* x = constraints[i];
    if (x && x->isConstraint()) UnlockLeftMidRight(static_cast<QorConstraintI*>(x));
  }
  for (long i = 0; i < extractables.getSize(); ++i) {
    QorExtractableI* x = extractables[i];
    if (x && x->isConstraint()) UnlockLeftMidRight(static_cast<QorConstraintI*>(x));
  }
  releaseExprs();
  // Ending the constraints may end recorded extractables (and the reverse).
  dropGone(constraints);
  dropGone(extractables);
  if (multipleEnv) {
    QorExtractableArray inData(QorEnv(dataEnv), 0);
    QorExtractableArray inModel(QorEnv(modelEnv), 0);
    for (long i = 0; i < extractables.getSize(); ++i) {
      QorExtractableI* x = extractables[i];
      if (x->getEnv() == dataEnv)
        inData.add(x);
      else
        inModel.add(x);
    }
    inData.endElements();
    inModel.endElements();
    inData.end();
    inModel.end();
    constraints.clear();
    extractables.clear();
  } else {
    constraints.endElements();
    dropGone(extractables);
    extractables.endElements();
  }
  dropGone(variables);
  // Nothing reads the records any more: the watch need not note each ending variable.
  recorded.clear();
  gone.clear();
  recordedVars = 0;
  modelEnv->removeFromAllAndDestroy(variables, 0, 1);
  variables.clear();
  if (generatorCount > 0) {
    QorExtractableArray live(QorEnv(modelEnv), 0);
    for (QorGeneratorI* g : generators)
      if (g) live.add(g);
    // The watch would otherwise edit the set while it is destroyed.
    generators.clear();
    generatorPositions.clear();
    generatorCount = 0;
    modelEnv->removeFromAllAndDestroy(live, 0, 1);
    live.end();
  }
  generators.clear();
  generatorPositions.clear();
  generatorCount = 0;
  recorded.clear();
  gone.clear();
  recordedVars = 0;
  endObjects();
  endSearchPhase();
}

// ---------------------------------------------------------------------------
// Locations, labels, marks
// ---------------------------------------------------------------------------

void QorKalKorvelFactory::addLocation(QorExtractableI* object, const QorKalLocationI& location) {
  if (location.isUnknown()) return;
  object->setAnyProperty(PROPERTY_LOCATION, const_cast<QorKalLocationI*>(&location));
}

bool QorKalKorvelFactory::HasLocation(const QorExtractableI* object) {
  return object && object->hasProperty(PROPERTY_LOCATION);
}

const QorKalLocationI& QorKalKorvelFactory::GetLocation(const QorExtractableI* object) {
  if (object && object->hasProperty(PROPERTY_LOCATION)) {
    auto* location = static_cast<const QorKalLocationI*>(object->getAnyProperty(PROPERTY_LOCATION));
    if (location) return *location;
  }
  return QorKalLocationI::UNKNOWN;
}

void QorKalKorvelFactory::addLabel(QorConstraintI* constraint, const char* text) {
  constraint->setStringProperty(PROPERTY_LABEL, text);
}

bool QorKalKorvelFactory::HasLabel(const QorConstraintI* constraint) {
  return constraint && constraint->hasProperty(PROPERTY_LABEL);
}

const char* QorKalKorvelFactory::GetLabel(const QorConstraintI* constraint) {
  if (!HasLabel(constraint)) return nullptr;
  return constraint->getStringProperty(PROPERTY_LABEL);
}

const char* QorKalKorvelFactory::GetDecisionExprName(const QorExtractableI* expr) {
  if (expr && expr->isDExpr()) return expr->getName();
  return nullptr;
}

void QorKalKorvelFactory::MarkLeftMidRight(QorConstraintI* constraint, QorNumExprI* left, QorNumExprI* mid,
                                           QorNumExprI* right) {
  if (left) constraint->setAnyProperty(PROPERTY_LEFT, left);
  if (mid) constraint->setAnyProperty(PROPERTY_MID, mid);
  if (right) constraint->setAnyProperty(PROPERTY_RIGHT, right);
}

void QorKalKorvelFactory::LockLeftMidRight(QorNumExprI* left, QorNumExprI* mid, QorNumExprI* right) {
  if (left) left->incrExprUsed();
  if (mid) mid->incrExprUsed();
  if (right) right->incrExprUsed();
}

void QorKalKorvelFactory::FindLeftMidRight(const QorConstraintI* constraint, QorNumExprI*& left, QorNumExprI*& mid,
                                           QorNumExprI*& right) {
  left = GetMarkedArg(constraint, PROPERTY_LEFT);
  mid = GetMarkedArg(constraint, PROPERTY_MID);
  right = GetMarkedArg(constraint, PROPERTY_RIGHT);
}

QorNumExprI* QorKalKorvelFactory::GetMarkedArg(const QorConstraintI* constraint, const char* name) {
  if (!constraint || !constraint->hasProperty(name)) return nullptr;
  return static_cast<QorNumExprI*>(constraint->getAnyProperty(name));
}

void QorKalKorvelFactory::UnlockMarkedArg(QorConstraintI* constraint, const char* name) {
  if (!constraint || !constraint->hasProperty(name)) return;
  auto* member = static_cast<QorNumExprI*>(constraint->getAnyProperty(name));
  if (member) member->decrExprUsed();
  constraint->removeProperty(name);
}

void QorKalKorvelFactory::UnlockLeftMidRight(QorConstraintI* constraint) {
  UnlockMarkedArg(constraint, PROPERTY_LEFT);
  UnlockMarkedArg(constraint, PROPERTY_MID);
  UnlockMarkedArg(constraint, PROPERTY_RIGHT);
}

void QorKalKorvelFactory::SetFixedPosition(QorForAllRangeI* range, long position) {
  if (position != range->getPosition()) range->setIntProperty(PROPERTY_POSITION, position);
}

long QorKalKorvelFactory::GetFixedPosition(const QorForAllRangeI* range) {
  if (range->hasProperty(PROPERTY_POSITION)) return range->getIntProperty(PROPERTY_POSITION);
  return range->getPosition();
}

// ---------------------------------------------------------------------------
// Algorithm attachment
// ---------------------------------------------------------------------------

namespace {
bool isInnerModel(const QorKalModelI* model) {
  return QorKalKorvelFactory::IsInnerModelHook && QorKalKorvelFactory::IsInnerModelHook(model);
}
}  // namespace

void QorKalKorvelFactory::AttachKal(QorAlgorithmI* algorithm, QorKalModelI* model) {
  if (isInnerModel(model)) return;
  if (algorithm->hasProperty(PROPERTY_ATTACHED_KAL)) {
    auto* current = static_cast<QorKalModelI*>(algorithm->getAnyProperty(PROPERTY_ATTACHED_KAL));
    if (current == model) return;
    if (current && EndModelElementsHook) EndModelElementsHook(current);
    algorithm->removeProperty(PROPERTY_ATTACHED_KAL);
  }
  algorithm->setAnyProperty(PROPERTY_ATTACHED_KAL, model);
}

void QorKalKorvelFactory::DetachKal(QorAlgorithmI* algorithm, QorKalModelI* model) {
  if (isInnerModel(model)) return;
  if (algorithm->hasProperty(PROPERTY_ATTACHED_KAL)) algorithm->removeProperty(PROPERTY_ATTACHED_KAL);
}

bool QorKalKorvelFactory::HasAttachedKal(const QorAlgorithmI* algorithm) {
  return algorithm->hasProperty(PROPERTY_ATTACHED_KAL);
}

QorKalModelI* QorKalKorvelFactory::GetAttachedKal(const QorAlgorithmI* algorithm) {
  if (!algorithm->hasProperty(PROPERTY_ATTACHED_KAL)) return nullptr;
  return static_cast<QorKalModelI*>(algorithm->getAnyProperty(PROPERTY_ATTACHED_KAL));
}

long QorKalKorvelFactory::GetAlgorithmType(const QorAlgorithmI* algorithm) {
  if (!algorithm || !algorithm->hasProperty(PROPERTY_ALGORITHM_TYPE)) return 0;
  return algorithm->getIntProperty(PROPERTY_ALGORITHM_TYPE);
}

void QorKalKorvelFactory::SetAlgorithmType(QorAlgorithmI* algorithm, long type) {
  if (!algorithm) return;
  if (!algorithm->hasProperty(PROPERTY_ALGORITHM_TYPE)) {
    algorithm->setIntProperty(PROPERTY_ALGORITHM_TYPE, type);
    return;
  }
  const long recorded = algorithm->getIntProperty(PROPERTY_ALGORITHM_TYPE);
  KAL_FACTORY_ASSERT(QorKalModelDefinitionI::IsEqual((int)recorded, (int)type));
}

// ---------------------------------------------------------------------------
// Literal conversions
// ---------------------------------------------------------------------------

QorIntExprI* QorKalKorvelFactory::getLiteralInt(const QorKalValue& value) const {
  switch (value.getTag()) {
    case QorKalValue::LONG:
      return new (modelEnv) QorIntLinTermI(modelEnv, value.getLong());
    case QorKalValue::DOUBLE:
      return new (modelEnv) QorIntLinTermI(modelEnv, (long)std::trunc(value.getDouble()));
    case QorKalValue::POINTER: {
      QorRtti* object = asRtti(value);
      if (!object) return nullptr;
      QorIntExprI* e = objectAs<QorIntExprI>(object);
      KAL_FACTORY_ASSERT(e);
      return e;
    }
    default:
      throw QorKalAssertFailed(__FILE__, __LINE__);
  }
}

QorNumExprI* QorKalKorvelFactory::getLiteralNum(const QorKalValue& value) const {
  switch (value.getTag()) {
    case QorKalValue::LONG:
      return new (modelEnv) QorIntLinTermI(modelEnv, value.getLong());
    case QorKalValue::DOUBLE:
      return new (modelEnv) QorNumLinTermI(modelEnv, value.getDouble());
    case QorKalValue::POINTER: {
      QorRtti* object = asRtti(value);
      if (!object) return nullptr;
      QorNumExprI* e = objectAs<QorNumExprI>(object);
      KAL_FACTORY_ASSERT(e);
      return e;
    }
    default:
      throw QorKalAssertFailed(__FILE__, __LINE__);
  }
}

QorExtractableI* QorKalKorvelFactory::getLiteralSymbol(const QorKalValue& value) const {
  switch (value.getTag()) {
    case QorKalValue::STRING:
      return symbolExpr(symbol(value.getString()));
    case QorKalValue::POINTER: {
      QorRtti* object = asRtti(value);
      if (!object) return nullptr;
      if (QorSymbolExprI* e = objectAs<QorSymbolExprI>(object)) return e;
      if (QorSymbolI* s = objectAs<QorSymbolI>(object)) return symbolExpr(s);
      throw QorKalAssertFailed(__FILE__, __LINE__);
    }
    default:
      throw QorKalAssertFailed(__FILE__, __LINE__);
  }
}

QorConstraintI* QorKalKorvelFactory::getLiteralConstraint(const QorKalValue& value) const {
  switch (value.getTag()) {
    case QorKalValue::LONG:
      return literalCt(value.getLong());
    case QorKalValue::POINTER: {
      QorRtti* object = asRtti(value);
      if (!object) return nullptr;
      if (QorConstraintI* c = objectAs<QorConstraintI>(object)) return c;
      if (QorIntLinTermI* t = objectAs<QorIntLinTermI>(object)) {
        if (!t->isConstantSum()) throw QorWrongUsage("Problem with IntLinTerm");
        return literalCt(t->getConstant() != 0);
      }
      if (QorNumLinTermI* t = objectAs<QorNumLinTermI>(object)) {
        if (!t->isConstantSum()) throw QorWrongUsage("Problem with IntLinTerm");
        return literalCt((long)std::trunc(t->getNumConstant()) != 0);
      }
      throw QorWrongUsage("QorKalKorvelFactory::getLiteralConstraint");
    }
    default:
      throw QorKalAssertFailed(__FILE__, __LINE__);
  }
}

QorIntRangeExprI* QorKalKorvelFactory::getLiteralIntRange(const QorKalValue& value) const {
  KAL_FACTORY_ASSERT(value.getTag() == QorKalValue::POINTER);
  QorRtti* object = asRtti(value);
  if (!object) return nullptr;
  if (QorIntRangeExprI* r = objectAs<QorIntRangeExprI>(object)) return r;
  QorIntAbstractSetI* collection = objectAs<QorIntAbstractSetI>(object);
  KAL_FACTORY_ASSERT(collection);
  auto* range = new (modelEnv) QorIntRangeExprI(modelEnv, new (modelEnv) QorIntLinTermI(modelEnv, collection->getLB()),
                                                new (modelEnv) QorIntLinTermI(modelEnv, collection->getUB()));
  if (const char* name = collection->getName()) range->setNameNoNotif(name);
  return range;
}

QorIntCollectionExprI* QorKalKorvelFactory::getLiteralIntCollection(const QorKalValue& value) const {
  KAL_FACTORY_ASSERT(value.getTag() == QorKalValue::POINTER);
  QorRtti* object = asRtti(value);
  if (!object) return nullptr;
  if (QorIntCollectionExprI* e = objectAs<QorIntCollectionExprI>(object)) return e;
  QorIntCollectionI* collection = objectAs<QorIntCollectionI>(object);
  KAL_FACTORY_ASSERT(collection);
  return intCollectionExpr(collection);
}

QorNumCollectionExprI* QorKalKorvelFactory::getLiteralNumCollection(const QorKalValue& value) const {
  KAL_FACTORY_ASSERT(value.getTag() == QorKalValue::POINTER);
  QorRtti* object = asRtti(value);
  if (!object) return nullptr;
  if (QorNumCollectionExprI* e = objectAs<QorNumCollectionExprI>(object)) return e;
  QorNumCollectionI* collection = objectAs<QorNumCollectionI>(object);
  KAL_FACTORY_ASSERT(collection);
  return numCollectionExpr(collection);
}

QorExtractableI* QorKalKorvelFactory::getLiteralSymbolCollection(const QorKalValue& value) const {
  KAL_FACTORY_ASSERT(value.getTag() == QorKalValue::POINTER);
  QorRtti* object = asRtti(value);
  if (!object) return nullptr;
  if (QorSymbolCollectionExprI* e = objectAs<QorSymbolCollectionExprI>(object)) return e;
  QorAnySetI* set = objectAs<QorAnySetI>(object);
  KAL_FACTORY_ASSERT(set);
  return symbolCollectionExpr(set);
}

QorExtractableI* QorKalKorvelFactory::getLiteralTuple(const QorKalValue& value) const {
  KAL_FACTORY_ASSERT(value.getTag() == QorKalValue::POINTER);
  QorRtti* object = asRtti(value);
  if (!object) return nullptr;
  if (QorTupleExprI* e = objectAs<QorTupleExprI>(object)) return e;
  QorTupleI* tuple = objectAs<QorTupleI>(object);
  KAL_FACTORY_ASSERT(tuple);
  return tupleExpr(tuple);
}

QorExtractableI* QorKalKorvelFactory::getLiteralTupleSet(const QorKalValue& value) const {
  KAL_FACTORY_ASSERT(value.getTag() == QorKalValue::POINTER);
  QorRtti* object = asRtti(value);
  if (!object) return nullptr;
  if (QorTupleSetExprI* e = objectAs<QorTupleSetExprI>(object)) return e;
  QorTupleSetI* set = objectAs<QorTupleSetI>(object);
  KAL_FACTORY_ASSERT(set);
  return tupleSetExpr(set);
}

// String constants hold the data environment's symbol, the one the stored
// sets and arrays hold, so that equal texts compare as the same object.
// TEMPORARY: a string literal stays a ground text value for the loader (the
// declarations and snapshots read texts, not symbol constants); a text becomes
// a constant expression where an expression is needed, through getLiteralSymbol.
QorExtractableI* QorKalKorvelFactory::symbolExpr(const char*) const {
  throw QorKalInternal("string literals are kept as texts", __FILE__, __LINE__);
}

QorExtractableI* QorKalKorvelFactory::symbolExpr(QorSymbolI* s) const {
  KAL_FACTORY_ASSERT(s);
  if (s->getEnv() != dataEnv) s = symbol(s->getName());
  return recordAnyExpr(new (modelEnv) QorSymbolConstI(modelEnv, s));
}

// TEMPORARY: the constant tuple and tuple-set expressions of the modelling
// layer are not built yet.

QorExtractableI* QorKalKorvelFactory::tupleExpr(QorTupleI* tuple) const {
  KAL_FACTORY_ASSERT(tuple);
  return new (modelEnv) QorTupleConstI(modelEnv, tuple);
}

QorExtractableI* QorKalKorvelFactory::tupleSetExpr(QorTupleSetI* set) const {
  KAL_FACTORY_ASSERT(set);
  return new (modelEnv) QorTupleSetConstI(modelEnv, set, 0);
}

QorIntCollectionExprI* QorKalKorvelFactory::intCollectionExpr(QorIntCollectionI* collection) const {
  if (QorIntRangeI* r = objectAs<QorIntRangeI>(collection))
    return new (modelEnv) QorIntRangeExprI(modelEnv, new (modelEnv) QorIntLinTermI(modelEnv, r->getLB()),
                                           new (modelEnv) QorIntLinTermI(modelEnv, r->getUB()));
  return new (modelEnv) QorIntCollectionConstI(modelEnv, collection, 0);
}

QorNumCollectionExprI* QorKalKorvelFactory::numCollectionExpr(QorNumCollectionI* collection) const {
  return new (modelEnv) QorNumCollectionConstI(modelEnv, collection, 0);
}

QorExtractableI* QorKalKorvelFactory::symbolCollectionExpr(QorAnySetI* set) const {
  KAL_FACTORY_ASSERT(set);
  return new (modelEnv) QorSymbolCollectionConstI(modelEnv, set, 0);
}

QorConstraintI* QorKalKorvelFactory::literalCt(long value) const {
  return recordConstraint(new (modelEnv) QorConstConstraintI(modelEnv, value != 0 ? 1 : 0));
}

void QorKalKorvelFactory::markSortedSetExpr(QorExtractableI* expr, QorDataCollection::SortSense sense) const {
  KAL_FACTORY_ASSERT(expr);
  if (expr->hasProperty(QorSortSetPropertyI::SortSet)) expr->removeProperty(QorSortSetPropertyI::SortSet);
  QorGenAlloc* alloc = expr->getEnv()->getGeneralAllocator();
  expr->addProperty(new (alloc) QorSortSetPropertyI(alloc, sense));
}
