// The main-block engine solution class: a saved solution of integer
// variables that an engine takes as its starting point.
#include "engine/api/qorsolver.h"
#include "language/arrays/map.h"
#include "language/instance/model.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/solution.h"
#include "src/script/cp_script.h"

namespace {

QorSolutionI* solutionOf(void* record) {
  if (!record) throw QorKalAssertFailed("script/proxies", __LINE__);
  return static_cast<QorSolutionI*>(QorKalScriptFactory::GetInnerCppPtr(record));
}

// The language array of a value, or null.
const QorMapI* mapOf(QorKalScriptSuperClass* cls, const QijHValuePtr& value) {
  QijCppProxyClass* arrayClass = cls->getVM()->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorMap);
  QorKalScriptHProxy* proxy = QorKalScriptFactory::dynamic_cast_proxy(arrayClass, value);
  if (!proxy || !proxy->getPointer()) return nullptr;
  auto* rtti = static_cast<QorRttiEnvObjectI*>(proxy->getObject());
  return rtti && rtti->isType(QorMapI::GetTypeInfo()) ? static_cast<const QorMapI*>(rtti) : nullptr;
}

// An integer variable of the model, or null.
QorNumVarI* intVarOf(const QorKalObject& cell) {
  auto* x = static_cast<QorExtractableI*>(cell.getPointer());
  return x && x->isType(QorNumVarI::GetTypeInfo()) ? static_cast<QorNumVarI*>(x) : nullptr;
}

enum Setter { SetValue, SetMin, SetMax };

void apply(QorSolutionI* solution, QorNumVarI* var, long v, Setter setter) {
  QorSavedNumVarI* e = solution->getAndAddIntVar(var);
  if (setter == SetValue)
    e->setValue(v);
  else if (setter == SetMin)
    e->setMin(static_cast<double>(v));
  else
    e->setMax(static_cast<double>(v));
}

}  // namespace

QorKalScriptMainCpSolutionClass::QorKalScriptMainCpSolutionClass(QorEnvI* env)
    : QorKalScriptMainNamedClass(env, CLASS_QorKalMain_QorKalCpSolution, nullptr) {}

const char** QorKalScriptMainCpSolutionClass::getPropertyNames() {
  static const char* names[] = {nullptr};
  return names;
}

const char** QorKalScriptMainCpSolutionClass::getMethodNames() {
  static const char* names[] = {"end",         "setValue",    "setMin",      "setMax",        "setStart",
                                "setStartMin", "setStartMax", "setEnd",      "setEndMin",     "setEndMax",
                                "setPresence", "setOptionality", "setAbsent", "setOptional", "setPresent",
                                nullptr};
  return names;
}

QijStatus QorKalScriptMainCpSolutionClass::construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr*,
                                                     void*& object) {
  if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  QorSolution solution(QorEnv(factory->getEnv()), nullptr);
  object = factory->newInner(solution.getImpl(), nullptr);
  return QIJ_STAT_OK;
}

QijHCppProxy* QorKalScriptMainCpSolutionClass::makeCppProxyU(void* object) {
  return new QorKalScriptHProxy(_vm, innerOf(object), this);
}

QijStatus QorKalScriptMainCpSolutionClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                      const QijHValuePtr* argv, QijHValuePtr&) {
  innerOf(object)->factory->saveCurrentLineNo();
  QorSolutionI* solution = solutionOf(object);
  if (index == 0) {
    if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
    if (IsEndEnabled(object) && solution) {
      innerOf(object)->object = nullptr;
      delete solution;
    }
    unregisterHandle(object);
    return QIJ_STAT_OK;
  }
  if (index < 0 || index > 14) return QIJ_STAT_NOT_FOUND;
  if (!solution) throw QorKalAssertFailed("script/proxies", __LINE__);
  // Interval forms and anything but integer variables with integers.
  auto noMethod = [&] {
    const char* args[] = {name->getName()};
    auto* values = new QijValueArray(argc);
    for (int j = 0; j < argc; ++j) (*values)[j] = argv[j];
    return (QijStatus)QorKalScriptFactory::ReturnError(_vm, QijHSymbolPtr(), QorKalMessages::SCRIPTING_SOLUTION_NO_METHOD, args, 1,
                                                       values);
  };
  if (index > 3) return noMethod();
  if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
  const Setter setter = index == 1 ? SetValue : index == 2 ? SetMin : SetMax;
  if (QorNumVarI* var = toQorNumVarI(argv[0])) {
    if (var->getType() == QORFLOAT) return noMethod();
    int v = 0;
    if (toCppInt(argv[1], v)) return QIJ_STAT_ERROR;
    apply(solution, var, v, setter);
    return QIJ_STAT_OK;
  }
  const QorMapI* vars = mapOf(this, argv[0]);
  const QorMapI* values = mapOf(this, argv[1]);
  if (!vars || !values) return noMethod();
  // Cell by cell in the arrays' order; values of decision variables are
  // those of the running model's solution.
  QorMapIterator valueCell(values);
  for (QorMapIterator varCell(vars); varCell.ok(); ++varCell, ++valueCell) {
    if (!valueCell.ok()) return noMethod();
    QorNumVarI* var = intVarOf(varCell.current());
    if (!var) return noMethod();
    const QorKalObject cell = valueCell.current();
    long v;
    if (cell.getType() == QorObjectBase::Int) {
      v = cell.getInt();
    } else if (QorNumVarI* source = intVarOf(cell)) {
      QorKalModelI* running = const_cast<QorKalModelI*>(innerOf(object)->factory->getKalModel());
      if (!running || !running->hasCP()) return noMethod();
      v = running->getCP()->getIntValue(source);
    } else {
      return noMethod();
    }
    apply(solution, var, v, setter);
  }
  return valueCell.ok() ? noMethod() : QIJ_STAT_OK;
}
