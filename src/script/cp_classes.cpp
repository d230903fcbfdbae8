// Script classes of the constraint engine: "QorCP" (parameters, informations,
// objective queries, KPIs), its search factory "QorCP_factory", and the main
// block's "QorKalMain.QorCP", which solves and walks solutions.
#include <cstring>

#include "engine/api/qorsolver.h"
#include "language/builder/factory.h"
#include "language/messages/error_handler.h"
#include "language/messages/location.h"
#include "language/messages/message.h"
#include "language/instance/model.h"
#include "language/run/execution_controller.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_expr.h"
#include "script/runtime/harray.h"
#include "script/runtime/hprim.h"
#include "src/script/cp_script.h"
#include "modelling/objects/solution.h"
#include "src/script/scripting.h"

namespace {

constexpr long kWorkers = 25;

QorCPI* engineOf(void* record) {
  void* object = QorKalScriptFactory::GetInnerCppPtr(innerOf(record));
  if (!object) throw QorKalAssertFailed("src/script/values", __LINE__);
  return static_cast<QorCPI*>(object);
}

// Objective value, bound or gap: of the whole objective without argument, of
// one criterion with one; null without objective or past the last criterion.
QijStatus objectiveQuery(QorKalScriptSuperClass* cls, const QijHSymbolPtr& name, QorCPI* cp, int argc,
                         const QijHValuePtr* argv, int which, QijHValuePtr& result) {
  if (cls->checkArity(name, argc, 0, 1)) return QIJ_STAT_ERROR;
  if (argc == 0) {
    if (!cp->hasObjective()) {
      result = cls->getVM()->_null;
      return QIJ_STAT_OK;
    }
    double v = which == 0 ? cp->getObjValue() : which == 1 ? cp->getObjBound(0) : cp->getObjGap(0);
    return cls->fromCppDouble(v, result);
  }
  double index = 0;
  if (cls->toCppDouble(argv[0], index)) return QIJ_STAT_ERROR;
  long i = (long)index;
  if (!cp->hasObjective() || i < 0 || i >= cp->getNumberOfCriteria()) {
    result = cls->getVM()->_null;
    return QIJ_STAT_OK;
  }
  double v = which == 0 ? cp->getObjValue(i) : which == 1 ? cp->getObjBound(i) : cp->getObjGap(i);
  return cls->fromCppDouble(v, result);
}

QijStatus kpiNames(QorKalScriptSuperClass* cls, QorCPI* cp, QijHValuePtr& result) {
  QijVirtualMachine* vm = cls->getVM();
  auto* array = new QijHArray(vm, 0, 1.5);
  result = array;
  const char** names = cp->getAllKPINames();
  unsigned n = 0;
  for (const char** p = names; p && *p; ++p) {
    QijHValuePtr text(new QijHString(vm, *p));
    array->setElement(n++, text);
  }
  return QIJ_STAT_OK;
}

// The numeric expression behind a script value of a decision expression.
QorNumExprI* exprArg(QorKalScriptSuperClass* cls, const QijHValuePtr& value) {
  return static_cast<QorNumExprI*>(QorKalScriptExtractableOf(cls, value, QorKalScriptSuperClass::CLASS_QorNumExpr));
}

}  // namespace

// ---- "QorCP" ----

const char* QorKalScriptCpClass::getName() { return CLASS_QorCP; }

const char** QorKalScriptCpClass::getPropertyNames() {
  static const char* names[] = {"param", "info", "factory", nullptr};
  return names;
}

const char** QorKalScriptCpClass::getMethodNames() {
  static const char* names[] = {"getObjValue", "setSearchPhases", "hasObjective",  "getNumberOfObjValues",
                                "getObjBound", "getObjGap",       "addKPI",        "removeKPI",
                                "removeAllKPIs", "getAllKPINames", nullptr};
  return names;
}

QijStatus QorKalScriptCpClass::getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                                                QijHValuePtr& result) {
  QorCPI* cp = engineOf(object);
  switch (index) {
    case 0:
      result = new QorKalScriptHCpParams(_vm, *cp);
      return QIJ_STAT_OK;
    case 1:
      result = new QorKalScriptHCpInfos(_vm, *cp);
      return QIJ_STAT_OK;
    case 2: {
      QorKalScriptFactory* factory = innerOf(object)->factory;
      return fromCppObject(factory->newInner(cp, nullptr), CLASS_QorCP_factory, result);
    }
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijStatus QorKalScriptCpClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                          const QijHValuePtr* argv, QijHValuePtr& result) {
  QorCPI* cp = engineOf(object);
  switch (index) {
    case 0:  // getObjValue
      return objectiveQuery(this, name, cp, argc, argv, 0, result);
    case 1:  // setSearchPhases
      return QorKalScriptSetSearchPhases(this, cp, argc, argv);
    case 2:  // hasObjective
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return fromCppBoolean(cp->hasObjective(), result);
    case 3:  // getNumberOfObjValues
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return fromCppDouble(cp->hasObjective() ? (double)cp->getNumberOfCriteria() : 0.0, result);
    case 4:  // getObjBound
      return objectiveQuery(this, name, cp, argc, argv, 1, result);
    case 5:  // getObjGap
      return objectiveQuery(this, name, cp, argc, argv, 2, result);
    case 6: {  // addKPI
      if (checkArity(name, argc, 1, 2)) return QIJ_STAT_ERROR;
      void* record = nullptr;
      if (QijStatus s = toCppObject(argv[0], CLASS_QorNumExpr, record)) return s;
      QorNumExprI* expression = record ? exprArg(this, argv[0]) : nullptr;
      if (!expression) throw QorKalImplMissing(__FILE__, __LINE__);
      char* kpiName = nullptr;
      if (argc == 2 && toCppString(argv[1], kpiName)) return QIJ_STAT_ERROR;
      cp->addKPI(expression, argc == 2 ? kpiName : expression->getName());
      return QIJ_STAT_OK;
    }
    case 7: {  // removeKPI
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      char* kpiName = nullptr;
      if (toCppString(argv[0], kpiName)) return QIJ_STAT_ERROR;
      cp->removeKPI(kpiName);
      return QIJ_STAT_OK;
    }
    case 8:  // removeAllKPIs
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      cp->removeAllKPIs();
      return QIJ_STAT_OK;
    case 9:  // getAllKPINames
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return kpiNames(this, cp, result);
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijHCppProxy* QorKalScriptCpClass::makeCppProxyU(void* object) {
  auto* value = new QorKalScriptHCP(_vm, object, this);
  value->usePropertyCache(innerOf(object)->factory->getEnv(), 2);
  return value;
}

// ---- "QorCP_factory" ----

const char* QorKalScriptCpFactoryClass::getName() { return CLASS_QorCP_factory; }

const char** QorKalScriptCpFactoryClass::getMethodNames() {
  static const char* names[] = {"searchPhase", "selectSmallest", "selectLargest", "selectRandomVar",
                                "selectRandomValue", nullptr};
  return names;
}

QijHCppProxy* QorKalScriptCpFactoryClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  return new QorKalScriptHCpFactory(_vm, object, this);
}

// ---- "QorKalMain.QorCP" ----

QorKalScriptMainCpClass::QorKalScriptMainCpClass(QorEnvI* env)
    : QorKalScriptMainNamedClass(env, CLASS_QorKalMain_QorCP, CLASS_QorCP) {}

const char** QorKalScriptMainCpClass::getPropertyNames() {
  static const char* names[] = {"status", nullptr};
  return names;
}

const char** QorKalScriptMainCpClass::getMethodNames() {
  static const char* names[] = {"solve",         "next",           "startNewSearch",
                                "endSearch",     "clearModel",     "end",
                                "setStartingPoint", "clearStartingPoint", "exportModel",
                                "dumpModel",     "importModel",    "getKPIValue",
                                "getAllKPINames", "getIncumbentValueByExpr", "getIncumbentValueByName",
                                nullptr};
  return names;
}

QijStatus QorKalScriptMainCpClass::getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                                                    QijHValuePtr& result) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  if (index != 0) return QIJ_STAT_NOT_FOUND;
  return fromCppDouble((double)engineOf(object)->getStatus(), result);
}

QijStatus QorKalScriptMainCpClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                              const QijHValuePtr* argv, QijHValuePtr& result) {
  QorCPI* cp = engineOf(object);
  QorCP handle(cp);
  QorKalScriptFactory* factory = innerOf(object)->factory;
  QorKalExecutionControllerI* controller = factory->getSettings()->getExecutionController();
  QorKalModelI* attached = QorKalKorvelFactory::HasAttachedKal(cp) ? QorKalKorvelFactory::GetAttachedKal(cp) : nullptr;
  // A solve or a step of a search, told to the execution controller.
  auto run = [&](bool (QorCP::*step)() const) -> QijStatus {
    if (attached) attached->clearElementCache(1L);
    if (controller) controller->notifyCall(*static_cast<QorAlgorithmI*>(cp));
    bool found = false;
    try {
      if (step == &QorCP::_solve && argc > 0) {
        if (QijStatus s = QorKalScriptSetSearchPhases(this, cp, argc, argv)) {
          if (controller) controller->notifyReturn(*static_cast<QorAlgorithmI*>(cp), 0);
          return s;
        }
      }
      if (step == &QorCP::_solve) QorKalScriptSetTeskThreads(*factory, cp);
      found = (handle.*step)();
    } catch (...) {
      if (controller) controller->notifyReturn(*static_cast<QorAlgorithmI*>(cp), 0);
      throw;
    }
    result = _vm->getBoolean(found);
    if (controller) controller->notifyReturn(*static_cast<QorAlgorithmI*>(cp), found);
    return QIJ_STAT_OK;
  };
  switch (index) {
    case 0:  // solve
      return run(&QorCP::_solve);
    case 1:  // next
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return run(&QorCP::_next);
    case 2:  // startNewSearch
      if (attached) attached->clearElementCache(1L);
      if (argc > 0)
        if (QijStatus s = QorKalScriptSetSearchPhases(this, cp, argc, argv)) return s;
      handle._startNewSearch();
      return QIJ_STAT_OK;
    case 3:  // endSearch
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      handle._endSearch();
      return QIJ_STAT_OK;
    case 5:  // end
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      if (controller) controller->notifyEnd(*static_cast<QorAlgorithmI*>(cp));
      return QorKalScriptEndMainObject(this, object, [](void* o) { QorCP(static_cast<QorCPI*>(o)).end(); });
    case 7:  // clearStartingPoint
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      handle._clearStartingPoint();
      return QIJ_STAT_OK;
    case 11: {  // getKPIValue
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      char* kpiName = nullptr;
      if (toCppString(argv[0], kpiName)) return QIJ_STAT_ERROR;
      return fromCppDouble(cp->getKPIValue(kpiName), result);
    }
    case 12:  // getAllKPINames
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return kpiNames(this, cp, result);
    case 13: {  // getIncumbentValueByExpr
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      void* record = nullptr;
      if (QijStatus s = toCppObject(argv[0], CLASS_QorNumExpr, record)) return s;
      QorNumExprI* expression = record ? exprArg(this, argv[0]) : nullptr;
      if (!expression) throw QorKalImplMissing(__FILE__, __LINE__);
      return fromCppDouble(cp->getIncumbentValue(expression), result);
    }
    case 14: {  // getIncumbentValueByName
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      char* kpiName = nullptr;
      if (toCppString(argv[0], kpiName)) return QIJ_STAT_ERROR;
      return fromCppDouble(cp->getIncumbentValue(kpiName), result);
    }
    case 4:  // clearModel
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      cp->clear();
      if (QorAlgorithmI* evaluator = cp->getEnv()->getModelEvaluator()) evaluator->clear();
      return QIJ_STAT_OK;
    case 6: {  // setStartingPoint
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      void* record = nullptr;
      if (QijStatus s = toCppObject(argv[0], CLASS_QorKalMain_QorKalCpSolution, record)) return s;
      handle._setStartingPoint(QorSolution(static_cast<QorSolutionI*>(QorKalScriptFactory::GetInnerCppPtr(record))));
      return QIJ_STAT_OK;
    }
    case 8:   // exportModel
    case 9:   // dumpModel
    case 10:  // importModel
      return (QijStatus)QorKalScriptNotAvailable(_vm, name);
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijStatus QorKalScriptMainCpClass::construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr*,
                                             void*& object) {
  if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  QorKalModelI* running = const_cast<QorKalModelI*>(factory->getKalModel());
  if (!running->getSettings()) throw QorKalImplMissing(__FILE__, __LINE__);
  QorAlgorithmI* own = nullptr;
  if (running->hasCP())
    own = running->getCP();
  else if (running->hasVorax())
    own = running->getAlgorithm();
  if (!own) throw QorKalAssertFailed("src/script/proxies", __LINE__);
  QorCPI* cp = QorCP(QorEnv(factory->getEnv())).getImpl();
  QorKalKorvelFactory::SetAlgorithmType(cp, 3);
  cp->setOut(own->out());
  cp->setWarning(own->warning());
  cp->setError(own->error());
  object = factory->newInner(cp, nullptr);
  if (QorKalExecutionControllerI* controller = running->getSettings()->getExecutionController())
    controller->notifyNew(*static_cast<QorAlgorithmI*>(cp));
  return QIJ_STAT_OK;
}

QijHCppProxy* QorKalScriptMainCpClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  return new QorKalScriptHCP(_vm, object, this);
}

bool QorKalScriptMainCpClass::isEndSuicide(void* record) {
  if (!record) throw QorKalAssertFailed("script/proxies", __LINE__);
  QorKalScriptFactory* factory = innerOf(record)->factory;
  factory->saveCurrentLineNo();
  QorKalModelI* running = const_cast<QorKalModelI*>(factory->getKalModel());
  return running->hasCP() && running->getCP() == QorKalScriptFactory::GetInnerCppPtr(record);
}

void QorKalScriptSetTeskThreads(QorKalScriptFactory& factory, QorCPI* engine) {
  if (!QorKalIsRunOnServer()) return;
  long workers = (long)engine->getParameter(kWorkers);
  long cores = QorKalGetCoresOnServer();
  if (cores == 0) return;
  if (workers != 0 && workers <= cores) return;
  QorKalMessageImpl message(QorKalMessages::CLOUD_NUMBER_CORES, std::to_string(cores).c_str());
  factory.getErrorHandler()->warning(message, QorKalLocationI(factory.getEnv(), 0, 0, 0, 0, ""));
  engine->setParameter(kWorkers, (double)cores);
}
