// Typed getters of the element table with solution values, and the array
// evaluators that fill a solution array item by item.
#include <cmath>
#include <sstream>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/elements/element_table.h"
#include "language/elements/map_helper.h"
#include "language/elements/solution_values.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/run/settings.h"
#include "language/types/refcount.h"
#include "language/types/type.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/num_expr.h"

// ---- solution hooks

bool (*QorKalSolutionHooks::IsSolutionAvailable)(QorKalSolutionGetterI*) = nullptr;
void (*QorKalSolutionHooks::Activate)(QorKalSolutionGetterI*) = nullptr;
void (*QorKalSolutionHooks::Desactivate)(QorKalSolutionGetterI*) = nullptr;
int64_t (*QorKalSolutionHooks::EvalIntExpr)(QorKalSolutionGetterI*, QorNumExprI*) = nullptr;
double (*QorKalSolutionHooks::EvalNumExpr)(QorKalSolutionGetterI*, QorNumExprI*) = nullptr;
bool (*QorKalSolutionHooks::IsConvertAllIntVars)(QorKalSolutionGetterI*) = nullptr;

namespace {

[[noreturn]] void NoHook() { throw QorKalInternal("solution getter services not installed", __FILE__, __LINE__); }

// The smallest integer of the modelling layer, answered for an empty variable slot.
constexpr long kIntMin = -9007199254740991L;

std::string ToString(const char* name, const void* object, const char* typeName) {
  if (name) return name;
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << (typeName ? typeName : "?") << "-" << std::hex << reinterpret_cast<uintptr_t>(object);
  return out.str();
}

void CheckAbort(QorKalErrorHandlerI& handler) {
  if (handler.getAbortLevel() > 0) handler.throwAborted();
}

QorModelEvaluatorI* EvaluatorOf(QorEnvI* env) { return static_cast<QorModelEvaluatorI*>(env->getModelEvaluator()); }

const QorKalType* TypeOf(const QorKalValue& value) { return value.hasType() ? value.getType() : nullptr; }

const QorKalType* TargetItemType(const QorKalType* type) {
  if (!type || !type->isArray()) return nullptr;
  return type->asArray()->getTargetItemType();
}

void Register(QorRttiEnvObjectI* object) {
  if (object->getEnv()->getRefCountManager()) QorKalRefCountManager::NewObject(*object);
}

void Increment(QorRttiEnvObjectI* object) {
  if (object->getEnv()->getRefCountManager()) QorKalRefCountManager::Increment(*object);
}

// Fills an array of numbers with the solution values of an array of
// decision variables or expressions of the same shape.
class VariableArrayEvaluator : public QorKalMapHelper::Initializer {
 public:
  VariableArrayEvaluator(QorEnvI* env, const QorKalType& type, QorMapI* source, QorMapI* result,
                         QorKalSolutionGetterI* getter, QorKalSettingsI const& settings, bool integer)
      : Initializer(env, type),
        _source(source),
        _result(result),
        _getter(getter),
        _settings(settings),
        _integer(integer) {}

  long getThreshold() const override { return _settings.getBigMapThreshold(); }
  long isConsistentDump() const override { return _settings.isDumpConsistent() ? 1 : 0; }
  QorMapI* getMap() const override { return _result; }

  QorNumExprI* getSourceExpr(long position) {
    QorMapI* level = QorKalMapHelper::Iterator::GetItemMap(_source, getIterator()->getPositions());
    QorKalObject item = level->getAtAbsoluteIndex(position);
    auto* object = static_cast<QorRttiEnvObjectI*>(item.getPointer());
    if (!object) return nullptr;
    if (!object->isType(QorNumExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    return static_cast<QorNumExprI*>(object);
  }

  void initItem(QorMapI* itemArray, long position) override {
    QorNumExprI* expr = getSourceExpr(position);
    QorKalErrorHandlerI& handler = _settings.getErrorHandler();
    if (_integer) {
      if (expr && !expr->isType(QorIntExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
      CheckAbort(handler);
      long v = expr ? (long)QorKalSolutionHooks::evalIntExpr(_getter, expr) : kIntMin;
      itemArray->setAtAbsoluteIndex(position, QorKalObject(v));
    } else {
      CheckAbort(handler);
      double v = expr ? QorKalSolutionHooks::evalNumExpr(_getter, expr) : 0.0;
      itemArray->setAtAbsoluteIndex(position, QorKalObject(v));
    }
  }

  QorKalValue initialize() override {
    QorKalValue value = Initializer::initialize();
    if (getCount() < _result->getTotalSize()) _result->setName(nullptr);
    return value;
  }

 private:
  QorMapI* _source;
  QorMapI* _result;
  QorKalSolutionGetterI* _getter;
  QorKalSettingsI const& _settings;
  bool _integer;
};

QorMapI* SolutionArray(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter,
                       QorKalSettingsI const& settings, bool integer) {
  const QorKalType* type = value.hasType() ? value.getType() : nullptr;
  const QorKalType* item = TargetItemType(type);
  if (!item || !item->isDecisionVariable()) {
    // Data: the stored array itself.
    return static_cast<QorMapI*>(value.getPointer());
  }
  QorKalElementTable::CheckEvaluableVariable(getter, item, name);
  auto* source = static_cast<QorMapI*>(value.getPointer());
  if (!source) return nullptr;
  if (!source->isType(QorMapI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorEnvI* env = source->getEnv();
  QorDiscreteDataCollectionArray indexSets(source->getOrMakeSharedMapIndexer());
  QorMapI* result = integer ? QorIntMap::Make(env, indexSets, QorObjectBase::Int)
                            : QorNumMap::Make(env, indexSets, QorObjectBase::Num);
  std::string text = ToString(source->getName(), source, source->getRttiTypeName()) + ".solutionValue";
  result->setName(text.c_str());
  Register(result);
  VariableArrayEvaluator evaluator(env, *type, source, result, getter, settings, integer);
  evaluator.initialize();
  return result;
}

}  // namespace

bool QorKalSolutionHooks::isSolutionAvailable(QorKalSolutionGetterI* getter) {
  if (!IsSolutionAvailable) NoHook();
  return IsSolutionAvailable(getter);
}
void QorKalSolutionHooks::activate(QorKalSolutionGetterI* getter) {
  if (!Activate) NoHook();
  Activate(getter);
}
void QorKalSolutionHooks::desactivate(QorKalSolutionGetterI* getter) {
  if (!Desactivate) NoHook();
  Desactivate(getter);
}
int64_t QorKalSolutionHooks::evalIntExpr(QorKalSolutionGetterI* getter, QorNumExprI* expr) {
  if (!EvalIntExpr) NoHook();
  return EvalIntExpr(getter, expr);
}
double QorKalSolutionHooks::evalNumExpr(QorKalSolutionGetterI* getter, QorNumExprI* expr) {
  if (!EvalNumExpr) NoHook();
  return EvalNumExpr(getter, expr);
}
bool QorKalSolutionHooks::isConvertAllIntVars(QorKalSolutionGetterI* getter) {
  return IsConvertAllIntVars ? IsConvertAllIntVars(getter) : false;
}

// ---- static helpers

bool QorKalElementTable::IsDecisionVariableType(const QorKalType* type) {
  if (!type) return false;
  if (type->isDecisionVariable()) return true;
  const QorKalType* item = TargetItemType(type);
  return item && item->isDecisionVariable();
}

void QorKalElementTable::CheckEvaluableVariable(QorKalSolutionGetterI* getter, const QorKalType* type,
                                                const char* name) {
  if (getter && IsDecisionVariableType(type)) return;
  const char* typeName = "?";
  if (type) typeName = type->getName() ? type->getName() : (type->getId() ? type->getId() : "?");
  throw ElementNotEvaluable(name ? name : "?", typeName);
}

long QorKalElementTable::GetInt(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter,
                                QorKalErrorHandlerI& handler) {
  if (value.getTag() == QorKalValue::LONG) return value.getLong();
  if (value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
  if (IsDecisionVariableType(TypeOf(value))) {
    CheckEvaluableVariable(getter, TypeOf(value), name);
    if (!object) return kIntMin;
    if (!object->isType(QorNumExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    auto* expr = static_cast<QorNumExprI*>(object);
    if (expr->isType(QorIntExprI::GetTypeInfo())) {
      CheckAbort(handler);
      return (long)QorKalSolutionHooks::evalIntExpr(getter, expr);
    }
    CheckAbort(handler);
    double d = QorKalSolutionHooks::evalNumExpr(getter, expr);
    if (std::floor(d) != d) throw QorWrongUsage("Cannot evaluate to an integer, this is a real float");
    return (long)d;
  }
  if (!object || !object->isType(QorNumExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorModelEvaluatorI* evaluator = EvaluatorOf(object->getEnv());
  if (object->isType(QorIntExprI::GetTypeInfo())) return evaluator->evaluate(static_cast<QorIntExprI*>(object));
  double d = evaluator->evaluate(static_cast<QorNumExprI*>(object));
  if (std::floor(d) != d) throw QorWrongUsage("Cannot evaluate to an integer, this is a real float");
  return (long)d;
}

double QorKalElementTable::GetNum(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter,
                                  QorKalErrorHandlerI& handler) {
  if (value.getTag() == QorKalValue::DOUBLE) return value.getDouble();
  if (value.getTag() == QorKalValue::LONG) return (double)value.getLong();
  if (value.getTag() != QorKalValue::POINTER) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
  if (IsDecisionVariableType(TypeOf(value))) {
    CheckEvaluableVariable(getter, TypeOf(value), name);
    if (!object) return (double)kIntMin;
    if (!object->isType(QorNumExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    CheckAbort(handler);
    return QorKalSolutionHooks::evalNumExpr(getter, static_cast<QorNumExprI*>(object));
  }
  if (!object || !object->isType(QorNumExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  return EvaluatorOf(object->getEnv())->evaluate(static_cast<QorNumExprI*>(object));
}

QorMapI* QorKalElementTable::GetIntMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter,
                                       QorKalSettingsI const& settings) {
  return SolutionArray(name, value, getter, settings, true);
}

QorMapI* QorKalElementTable::GetNumMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter,
                                       QorKalSettingsI const& settings) {
  return SolutionArray(name, value, getter, settings, false);
}

// ---- members with the solution cache

void* QorKalElementTable::cachedSolution(const char* name) const {
  if (!name) return nullptr;
  auto found = _solutionValues.find(intern(name));
  if (found == _solutionValues.end()) return nullptr;
  return found->second.getPointer();
}

void QorKalElementTable::cacheSolution(const char* name, const QorKalValue& element, void* object) {
  if (!name || !object) return;
  QorKalValue cached = QorKalValue::Pointer(object);
  if (element.hasType()) {
    // A type of no environment cannot make its solution type; the value then stays untyped.
    try {
      cached.setType(element.getType()->getSolutionType(0));
    } catch (const QorException&) {
      cached.setType(nullptr);
    }
  }
  if (element.hasLocation()) cached.setLocation(element.getLocation());
  if (_solutionValues.emplace(intern(name), cached).second) Increment(static_cast<QorRttiEnvObjectI*>(object));
}

long QorKalElementTable::getInt(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter) {
  return GetInt(name, value, getter, _handler);
}

double QorKalElementTable::getNum(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter) {
  return GetNum(name, value, getter, _handler);
}

QorMapI* QorKalElementTable::getVariableMap(const char* name, const QorKalValue& value,
                                            QorKalSolutionGetterI* getter, bool integer) {
  bool variable = value.hasType() && IsDecisionVariableType(value.getType());
  if (name && variable) {
    if (void* hit = cachedSolution(name)) {
      auto* map = static_cast<QorRttiEnvObjectI*>(hit);
      if (!map->isType(QorMapI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
      return static_cast<QorMapI*>(map);
    }
  }
  QorMapI* result = integer ? GetIntMap(name, value, getter, _settings) : GetNumMap(name, value, getter, _settings);
  if (name && variable && result && result->getName()) cacheSolution(name, value, result);
  return result;
}

QorMapI* QorKalElementTable::getIntMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter) {
  return getVariableMap(name, value, getter, true);
}

QorMapI* QorKalElementTable::getNumMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter) {
  return getVariableMap(name, value, getter, false);
}

QorTupleI* QorKalElementTable::getTuple(const char*, const QorKalValue&, QorKalSolutionGetterI*) {
  throw QorKalInternal("interval solutions unsupported", __FILE__, __LINE__);
}

QorAbstractMapI* QorKalElementTable::getTupleMap(const char*, const QorKalValue&, QorKalSolutionGetterI*) {
  throw QorKalInternal("interval solutions unsupported", __FILE__, __LINE__);
}

QorTupleCollectionI* QorKalElementTable::getTupleSet(const char*, const QorKalValue&, QorKalSolutionGetterI*) {
  throw QorKalInternal("sequence solutions unsupported", __FILE__, __LINE__);
}

QorMapI* QorKalElementTable::getTupleSetMap(const char*, const QorKalValue&, QorKalSolutionGetterI*) {
  throw QorKalInternal("sequence solutions unsupported", __FILE__, __LINE__);
}

QorExtractableI* QorKalElementTable::getPiecewiseFunctionExpr(const char*, const QorKalValue&,
                                                              QorKalSolutionGetterI*) {
  throw QorKalInternal("function solutions unsupported", __FILE__, __LINE__);
}

QorMapI* QorKalElementTable::getPiecewiseFunctionExprMap(const char*, const QorKalValue&, QorKalSolutionGetterI*) {
  throw QorKalInternal("function solutions unsupported", __FILE__, __LINE__);
}
