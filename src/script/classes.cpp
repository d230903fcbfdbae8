// The class base, the registration of the class library into a script
// machine, and the classes of models, solvers, arrays, sets, variables and
// constraints.
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/end_collection.h"
#include "language/arrays/map.h"
#include "language/builder/factory.h"
#include "language/builder/lexicographic.h"
#include "language/elements/element_table.h"
#include "language/elements/model_definition.h"
#include "language/instance/conflicts.h"
#include "language/instance/model.h"
#include "language/instance/solution_getter.h"
#include "language/messages/error_handler.h"
#include "language/messages/message.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/range.h"
#include "language/printer/printer.h"
#include "language/run/execution_controller.h"
#include "language/run/settings.h"
#include "src/script/debug_values.h"
#include "language/util/kal_utils.h"
#include "language/util/mutexes.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/collections/collection.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/objective.h"
#include "script/runtime/config.h"
#include "script/runtime/harray.h"
#include "src/script/expandable.h"
#include "src/script/cp_script.h"
#include "language/instance/data_elements.h"
#include "src/script/script_support.h"
#include "src/script/scripting.h"
#include "vorax/include/vorax.h"

const char* QorKalScriptSuperClass::CLASSES_WITH_CONSTRUCTOR_IN_MAIN[13] = {
    "QorKalMain.QorKalModelSource",    "QorKalMain.QorKalModelDefinition", "QorKalMain.QorVorax",
    "QorKalMain.QorCP",                "QorKalMain.QorKalModel",           "QorKalMain.QorKalDataSource",
    "QorKalMain.QorKalDataElements",   "QorKalMain.QorKalVoraxBasis",      "QorKalMain.QorKalVoraxVectors",
    "QorKalMain.QorKalRunConfiguration", "QorKalMain.QorKalProject",       "QorKalMain.QorKalCPSolution",
    nullptr};

namespace {

template <class T>
T* objectOf(void* record) {
  void* object = QorKalScriptFactory::GetInnerCppPtr(innerOf(record));
  if (!object) throw QorKalImplMissing(__FILE__, __LINE__);
  return static_cast<T*>(object);
}

QorKalModelI* modelOf(void* record) {
  QorKalScriptFactory::Inner* inner = innerOf(record);
  if (inner->model) return const_cast<QorKalModelI*>(inner->model);
  return const_cast<QorKalModelI*>(inner->factory->getKalModel());
}

QijStatus number(QijVirtualMachine* vm, double d, QijHValuePtr& out) {
  vm->getNumber(d, out);
  return QIJ_STAT_OK;
}

QijStatus boolean(QijVirtualMachine* vm, bool b, QijHValuePtr& out) {
  out = vm->getBoolean(b);
  return QIJ_STAT_OK;
}

// The running model's factory, found through the calling script.
QorKalScriptFactory* runningFactory(QijVirtualMachine* vm) { return QorKalScriptFactory::GetScriptFactory(vm); }

// Whether the main value's object may be deleted by "end".
bool mayEnd(QorKalScriptMainSuperClass* cls, void* record) {
  if (cls->isEndSuicide(record)) {
    QorKalScriptFactory* factory = innerOf(record)->factory;
    QorKalMessageImpl message(QorKalMessages::SCRIPTING_SUICIDE, cls->getName());
    factory->getErrorHandler()->warning(message,
                                        QorKalScripting::CurrentLocation(cls->getVM(), factory->getEnv()));
    return false;
  }
  return QorKalScriptMainSuperClass::IsEndEnabled(record);
}

}  // namespace

// ---- class base ----

QorKalScriptSuperClass::QorKalScriptSuperClass(QorEnvI* env) : _env(env) {}

QorKalScriptSuperClass::~QorKalScriptSuperClass() {}

const char* QorKalScriptSuperClass::getName() { return CLASS_super; }

QijCppProxyClass* QorKalScriptSuperClass::getSuper() {
  if (_rootClassFlag) return nullptr;
  if (!_superClass) _superClass = _vm->getCppProxyClass(CLASS_super);
  return _superClass;
}

QijCppProxyClass* QorKalScriptSuperClass::lookUpClass(const char* name) {
  QijCppProxyClass* cls = _vm->getCppProxyClass(name);
  if (!cls) throw QorKalAssertFailed("script/proxies", __LINE__);
  return cls;
}

QijStatus QorKalScriptSuperClass::getPropertyValue(const QijHSymbolPtr&, int, void*, QijHValuePtr&) {
  throw QorKalInternal("pure virtual QorKalScriptSuperClass::getPropertyValue() calles", "src/script/proxies");
}

QijStatus QorKalScriptSuperClass::setPropertyValue(const QijHSymbolPtr& name, int, void*, const QijHValuePtr&) {
  return returnReadOnlyError(name);
}

void QorKalScriptSuperClass::unlock(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  delete static_cast<QorKalScriptFactory::Inner*>(object);
}

QijHCppProxy* QorKalScriptSuperClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  return new QorKalScriptHProxy(_vm, object, this);
}

QorKalScriptSuperClass* QorKalScriptSuperClass::getScriptClass(const char* const& className) {
  auto it = _classCache.find(&className);
  if (it != _classCache.end()) return it->second;
  auto* cls = dynamic_cast<QorKalScriptSuperClass*>(lookUpClass(className));
  if (!cls) throw QorKalAssertFailed("script/proxies", __LINE__);
  _classCache[&className] = cls;
  return cls;
}

void QorKalScriptSuperClass::unregisterHandle(void* record) {
  if (!record) throw QorKalAssertFailed("script/proxies", __LINE__);
  _vm->unregisterHandle(record);
  unlock(record);
}

void QorKalScriptSuperClass::registerConstructor(const QijHValuePtr& target) {
  QijHValuePtr container;
  QijHSymbolPtr last;
  parseName(getName(), container, last);
  QijHValuePtr ctor(new QijHCppProxyConstructor(_vm, this, last));
  if (target->putNamedProperty(last, ctor) != QIJ_STAT_OK)
    QijConfig::AssertFailed("s == QIJ_STAT_OK", "src/script/proxies", __LINE__);
}

bool QorKalScriptSuperClass::checkWriteOpForCloud(const QorKalModelI* model, const char* fileName,
                                                  const char* operation) {
  if (!QorKalIsRunOnServer()) return true;
  if (!model) return false;
  QorKalMessageImpl message(QorKalMessages::CLOUD_UNSUPPORTED_WRITE_OP, operation ? operation : "",
                            fileName ? fileName : "");
  QorKalSettingsI* settings = model->getSettings();
  settings->getErrorHandler().warning(
      message, QorKalScripting::CurrentLocation(settings->getVirtualMachine(), model->getEnv()));
  return false;
}

bool QorKalScriptSuperClass::checkPathForCloud(const QorVoraxI&, const char* fileName, const char*) {
  return QorKalCheckPathForCloud(fileName);
}

// ---- main class base ----

bool QorKalScriptMainSuperClass::isEndSuicide(void*) { return false; }

bool QorKalScriptMainSuperClass::IsEndEnabled(void* record) {
  QorKalSettingsI* settings = QorKalScriptFactory::GetInnerSettings(record);
  return settings && settings->isMainEndEnabled();
}

QijCppProxyClass* QorKalScriptMainNamedClass::getSuper() {
  return _superName ? lookUpClass(_superName) : QorKalScriptSuperClass::getSuper();
}

QijCppProxyClass* QorKalScriptNamedClass::getSuper() {
  return _superName ? lookUpClass(_superName) : QorKalScriptSuperClass::getSuper();
}

const char* QorKalScriptMainScriptFactory::getName() { return QorKalScriptSuperClass::CLASS_QorKalMain_factory; }

QijStatus QorKalScriptMainUnavailableClass::construct(const QijHSymbolPtr& name, int, const QijHValuePtr*, void*&) {
  return (QijStatus)QorKalScriptNotAvailable(_vm, name);
}

// ---- the library ----

void QorKalScriptSuperClass::InitializeLibrary(QijVirtualMachine* vm, QorEnvI* env) {
  qorutil::RecursiveMutexScope lock(QorKalMutexes::GetGlobal());
  if (vm->getCppProxyClass(CLASS_super)) return;
  QorKalDefinePassThroughMessage(vm);
  auto* root = new QorKalScriptSuperClass(env);
  root->setRootClass();
  vm->registerCppProxyDesc(root);
  typedef QorKalScriptSuperClass S;
  QijCppProxyDesc* classes[] = {
      new QorKalScriptModelClass(env),
      new QorKalScriptVoraxClass(env),
      new QorKalScriptConflictIteratorClass(env),
      new QorKalScriptRelaxationIteratorClass(env),
      new QorKalScriptDecisionExprClass(env),
      new QorKalScriptVariableClass(env),
      new QorKalScriptCollectionClass(env),
      new QorKalScriptRangeClass(env),
      new QorKalScriptArrayClass(env),
      new QorKalScriptSubArrayClass(env),
      new QorKalScriptTupleSetClass(env),
      new QorKalScriptTupleClass(env),
      new QorKalScriptConstraintClass(env),
      new QorKalScriptObjectiveClass(env),
      new QorKalScriptSettingsClass(env),
      new QorKalScriptDataOutputStringClass(env),
      new QorKalScriptNamedClass(env, S::CLASS_QorIntervalVar, nullptr),
      new QorKalScriptNamedClass(env, S::CLASS_QorIntervalSequenceVar, nullptr),
      new QorKalScriptNamedClass(env, S::CLASS_QorCumulFunction, nullptr),
      new QorKalScriptNamedClass(env, S::CLASS_QorStateFunction, nullptr),
      new QorKalScriptNamedClass(env, S::CLASS_QorPiecewiseFunction, nullptr),
      new QorKalScriptMainScriptFactory(),
      new QorKalScriptMainModelSourceClass(env),
      new QorKalScriptMainModelDefinitionClass(env),
      new QorKalScriptMainVoraxClass(env),
      new QorKalScriptMainModelClass(env),
      new QorKalScriptMainDataSourceClass(env),
      new QorKalScriptMainDataElementsClass(env),
      new QorKalScriptMainVoraxBasisClass(env),
      new QorKalScriptMainVoraxVectorsClass(env),
      new QorKalScriptMainRunConfigurationClass(env),
      new QorKalScriptMainProjectClass(env),
      new QorKalScriptCpClass(env),
      new QorKalScriptCpFactoryClass(env),
      new QorKalScriptNamedClass(env, S::CLASS_QorCP_eval, nullptr),
      new QorKalScriptNamedClass(env, S::CLASS_QorVarSelector, nullptr),
      new QorKalScriptNamedClass(env, S::CLASS_QorValueSelector, nullptr),
      new QorKalScriptNamedClass(env, S::CLASS_QorSearchPhase, nullptr),
      new QorKalScriptMainCpClass(env),
      new QorKalScriptMainCpSolutionClass(env),
  };
  for (QijCppProxyDesc* cls : classes) vm->registerCppProxyDesc(cls);
}

void QorKalScriptSuperClass::UninitializeLibrary(QijVirtualMachine* vm) {
  if (!vm->getCppProxyClass(CLASS_super)) return;
  // The machine deletes its registered classes itself when it goes.
}

// ---- model class ----

const char* QorKalScriptModelClass::getName() { return CLASS_QorKalModel; }

const char** QorKalScriptModelClass::getPropertyNames() {
  static const char* names[] = {PROP_MODELDEFINITION, PROP_DATAELEMENTS, PROP_MEMORY_USAGE, PROP_SETTINGS,
                                PROP_CONFLICT_ITERATOR, PROP_RELAXATION_ITERATOR, PROP_ALL, nullptr};
  return names;
}

const char** QorKalScriptModelClass::getMethodNames() {
  static const char* names[] = {METHOD_RESOLVE_PATH, METHOD_PROFILE_ENTER_OTHER, METHOD_PROFILE_EXIT_OTHER,
                                METHOD_IS_USING_VORAX, METHOD_IS_USING_CP, METHOD_APPLY_OPS_SETTING,
                                METHOD_IS_RUN_ON_SERVER, nullptr};
  return names;
}

QijStatus QorKalScriptModelClass::getPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                   QijHValuePtr& result) {
  QorKalModelI* model = objectOf<QorKalModelI>(object);
  QorKalScriptFactory* factory = innerOf(object)->factory;
  switch (index) {
    case 0:
      if (!model->getModelDefinition()) {
        result = _vm->_null;
        return QIJ_STAT_OK;
      }
      return (QijStatus)factory->makeClassValue("QorKalMain.QorKalModelDefinition", model->getModelDefinition(),
                                                nullptr, nullptr, result);
    case 6:
      return (QijStatus)factory->makeMainValue(*model, result);
    case 1: {
      QorKalDataElementsI* elements = model->makeDataElements();
      if (!elements || !elements->isType(QorKalDataElementsI::GetTypeInfo()))
        throw QorKalAssertFailed("script/proxies", __LINE__);
      return (QijStatus)factory->makeClassValue(CLASS_QorKalMain_QorKalDataElements, elements, nullptr, nullptr,
                                                result);
    }
    case 2: {
      // Memory in use by the model's environment, and by the algorithms' own one.
      QorEnvI* env = model->getEnv();
      long used = env->getMemoryUsage();
      if (QorEnvI* algo = model->getAlgoEnv(); algo && algo != env) used += algo->getMemoryUsage();
      return number(_vm, (double)used, result);
    }
    case 3:
      return (QijStatus)factory->makeClassValue(CLASS_QorKalSettings, model->getSettings(), nullptr, nullptr, result);
    case 4:
      return (QijStatus)factory->makeClassValue(CLASS_QorKalConflictIterator, model->getConflictIterator(), model,
                                                nullptr, result);
    case 5:
      if (QorKalRelaxationIteratorI* it = model->getRelaxationIterator())
        return (QijStatus)factory->makeClassValue(CLASS_QorKalRelaxationIterator, it, model, nullptr, result);
      result = _vm->_null;
      return QIJ_STAT_OK;
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijStatus QorKalScriptModelClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                             const QijHValuePtr* argv, QijHValuePtr& result) {
  QorKalModelI* model = objectOf<QorKalModelI>(object);
  switch (index) {
    case 0: {
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      char* path = nullptr;
      if (toCppString(argv[0], path)) return QIJ_STAT_ERROR;
      return fromCppString(model->resolvePath(path), result);
    }
    case 1:
    case 2:
      // Profiler sections: nothing to record without a profiler.
      if (checkArity(name, argc, index == 1 ? 1 : 0, index == 1 ? 1 : 0)) return QIJ_STAT_ERROR;
      return QIJ_STAT_OK;
    case 3:
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return boolean(_vm, model->hasVorax(), result);
    case 4:
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return boolean(_vm, model->hasCP(), result);
    case 5: {
      if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
      char* base = nullptr;
      char* file = nullptr;
      if (toCppString(argv[0], base)) return QIJ_STAT_ERROR;
      std::string first(base);
      if (toCppString(argv[1], file)) return QIJ_STAT_ERROR;
      model->applyOpsSettings(first.c_str(), file);
      return QIJ_STAT_OK;
    }
    case 6:
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return boolean(_vm, QorKalModelI::isRunOnServer(), result);
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijHCppProxy* QorKalScriptModelClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  auto* value = new QorKalScriptHModel(_vm, object, this, 0);
  value->usePropertyCache(innerOf(object)->factory->getEnv(), 7);
  return value;
}

// ---- MIP solver class ----

namespace {

QorKalSolutionGetterI* attachedGetter(QorVoraxI* vorax) {
  if (!QorKalKorvelFactory::HasAttachedKal(vorax)) return nullptr;
  QorKalModelI* model = QorKalKorvelFactory::GetAttachedKal(vorax);
  return model ? model->getCurrentSolutionGetter() : nullptr;
}

}  // namespace


const char* QorKalScriptVoraxClass::getName() { return CLASS_QorVorax; }

const char** QorKalScriptVoraxClass::getPropertyNames() {
  static const char* names[] = {PROP_STATUS, PROP_TIME_LIMITS, PROP_GAP_LIMITS, nullptr};
  return names;
}

const char** QorKalScriptVoraxClass::getMethodNames() {
  static const char* names[] = {
      "setPriority", "getPriority", "setDirection", "getDirection", "getObjValue", "getBestObjValue",
      "getNiterations", "getNnodes", "getNnodesLeft", "getVoraxStatus", "getNrows", "getNcols", "getNNZs",
      "addDiversityFilter", "addRangeFilter", "getVoraxTime", "getMIPRelativeGap", "isMIP", "getNintVars",
      "getNbinVars", "getNQCs", "getNSOSs", "getDetTime", "getSolvedTime", "addMIPStart", "changeMIPStart",
      "deleteMIPStarts", "getNMIPStarts", "getMIPStart", "getMIPStartName", "getMIPStartIndex", "conversion",
      "addCut", "addCuts", "addLazyConstraint", "addUserCut", "addUserCuts", "clearLazyConstraints",
      "clearUserCuts", "delDirection", "delPriority", "delSolnPoolSoln", "delSolnPoolSolns", "freePresolve",
      "getAX", "getInfeasibility", "getNbarrierIterations", "getNcrossDExch", "getNcrossDPush",
      "getNcrossPExch", "getNcrossPPush", "getNdualSuperbasics", "getNfilters", "getNphaseOneIterations",
      "getNprimalSuperbasics", "getNsemiContVars", "getNsemiIntVars", "getNsiftingIterations",
      "getNsiftingPhaseOneIterations", "getNumCores", "getCutoff", "getIncumbentNode", "isDualFeasible",
      "isPrimalFeasible", "isQC", "isQO", "getSolnPoolNreplaced", "getSolnPoolNsolns",
      "getSolnPoolMeanObjValue", "addDiversityFilter", "addLazyConstraints", "basicPresolve", "delDirections",
      "dualFarkas", "getBoundSA", "getObjSA", "getRangeSA", "getRHSSA", "getPriorities", "protectVariables",
      "qpIndefCertificate", "setPriorities", "getInfeasibilities", "getReducedCosts", "delPriorities",
      "setArrayBounds", "setArrayLbs", "setArrayUbs", "clearCuts", "getLb", "getUb", "setLb", "setUb",
      "setBounds", "getMultiObjNsolves", "getMultiObjInfo", "getRay", "getSlacks", "getDuals", "getSlack",
      "getDual", "getReducedCost", nullptr};
  return names;
}

QijStatus QorKalScriptVoraxClass::getPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                   QijHValuePtr& result) {
  QorVoraxI* vorax = objectOf<QorVoraxI>(object);
  if (index == 0) return number(_vm, (double)vorax->getVoraxStatus(), result);
  if (index == 1 || index == 2) {
    // The per-objective limits of a lexicographic solve, or null without them.
    std::vector<double> limits;
    if (index == 1) {
      QorIntArray times = getLexTimeLimits(vorax);
      for (long k = 0; times.getImpl() && k < times.getSize(); ++k) limits.push_back((double)times[k]);
      if (!times.getImpl()) {
        result = _vm->_null;
        return QIJ_STAT_OK;
      }
    } else {
      QorNumArray gaps = getLexGapLimits(vorax);
      for (long k = 0; gaps.getImpl() && k < gaps.getSize(); ++k) limits.push_back(gaps[k]);
      if (!gaps.getImpl()) {
        result = _vm->_null;
        return QIJ_STAT_OK;
      }
    }
    auto* array = new QijHArray(_vm, 0, 1.5);
    QijHValuePtr keep = array;
    for (size_t k = 0; k < limits.size(); ++k) {
      QijHValuePtr item;
      _vm->getNumber(limits[k], item);
      array->setElement((unsigned)k, item);
    }
    result = keep;
    return QIJ_STAT_OK;
  }
  return QIJ_STAT_NOT_FOUND;
}

QijStatus QorKalScriptVoraxClass::setPropertyValue(const QijHSymbolPtr& name, int index, void*,
                                                   const QijHValuePtr&) {
  if (index >= 0 && index <= 2) return returnReadOnlyError(name);
  return QIJ_STAT_NOT_FOUND;
}

namespace {

QorExtractableI* extractableArg(QorKalScriptSuperClass* cls, const QijHValuePtr& value, const char* className,
                                QijStatus& status) {
  void* record = nullptr;
  status = cls->toCppObject(value, className, record);
  if (status) return nullptr;
  return record ? static_cast<QorExtractableI*>(QorKalScriptFactory::GetInnerCppPtr(record)) : nullptr;
}

}  // namespace

QijStatus QorKalScriptVoraxClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                             const QijHValuePtr* argv, QijHValuePtr& result) {
  QorVoraxI* vorax = objectOf<QorVoraxI>(object);
  QijStatus s = QIJ_STAT_OK;
  switch (index) {
    case 4: {  // getObjValue
      if (checkArity(name, argc, 0, 1)) return QIJ_STAT_ERROR;
      if (argc == 0) {
        if (QorKalSolutionGetterI* getter = attachedGetter(vorax)) return number(_vm, getter->getObjValue(), result);
        return number(_vm, vorax->getObjValue(), result);
      }
      int i = 0;
      if (toCppInt(argv[0], i)) return QIJ_STAT_ERROR;
      return number(_vm, vorax->getObjValue((long)i), result);
    }
    case 9:  // getVoraxStatus
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return number(_vm, (double)vorax->getVoraxStatus(), result);
    case 10:  // getNrows
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      vorax->flush(1);
      return number(_vm, VRXgetnumrows(vorax->getVoraxEnv(), vorax->getVoraxLP()), result);
    case 11:  // getNcols
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      vorax->flush(1);
      return number(_vm, VRXgetnumcols(vorax->getVoraxEnv(), vorax->getVoraxLP()), result);
    case 16: {  // getMIPRelativeGap
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      double gap = 0;
      VRXgetmiprelgap(vorax->getVoraxEnv(), vorax->getVoraxLP(), &gap);
      return number(_vm, gap, result);
    }
    case 17:  // isMIP
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return boolean(_vm, vorax->isMIP(), result);
    case 18:  // getNintVars
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      vorax->flush(1);
      return number(_vm, vorax->getNIntCols(), result);
    case 20:  // getNQCs
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return number(_vm, vorax->getVoraxNQCs(), result);
    case 21:  // getNSOSs
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return number(_vm, vorax->getNSOS(), result);
    case 27:  // getNMIPStarts
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return number(_vm, (double)vorax->getNMIPStarts(), result);
    case 62:
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return boolean(_vm, vorax->isDualFeasible(), result);
    case 63:
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return boolean(_vm, vorax->isPrimalFeasible(), result);
    case 99: {  // getSlack
      if (checkArity(name, argc, 1, 2)) return QIJ_STAT_ERROR;
      QorExtractableI* ct = extractableArg(this, argv[0], CLASS_QorConstraint, s);
      if (s) return s;
      int soln = -1;
      if (argc == 2 && toCppInt(argv[1], soln)) return QIJ_STAT_ERROR;
      if (ct && ct->isType(QorRangeI::GetTypeInfo()))
        return number(_vm, vorax->getSlack(static_cast<QorRangeI*>(ct), soln), result);
      if (ct && ct->isType(QorForAllRangeI::GetTypeInfo()))
        return number(_vm, vorax->getSlack(static_cast<QorForAllRangeI*>(ct), soln), result);
      return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                name->getName());
    }
    case 100: {  // getDual
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      QorExtractableI* ct = extractableArg(this, argv[0], CLASS_QorConstraint, s);
      if (s) return s;
      return number(_vm, vorax->getDual(ct), result);
    }
    case 101: {  // getReducedCost
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      QorExtractableI* var = extractableArg(this, argv[0], CLASS_QorNumVar, s);
      if (s) return s;
      return number(_vm, vorax->getReducedCost(static_cast<QorNumVarI*>(var)), result);
    }
    default:
      return callMoreMembers(name, index, object, vorax, argc, argv, result);
  }
}

QijHCppProxy* QorKalScriptVoraxClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  return new QorKalScriptHVorax(_vm, object, this);
}

// ---- decision expressions and variables ----

namespace {

// A model object's name as the language prints element names (x["a"]), or null.
QijStatus denormalizedName(QijVirtualMachine* vm, const char* name, QijHValuePtr& result) {
  if (!name) {
    result = vm->_null;
    return QIJ_STAT_OK;
  }
  std::ostringstream os;
  QorKalPrinterI::PrintDenormalizedName(os, name);
  result = new QijHString(vm, os.str().c_str());
  return QIJ_STAT_OK;
}

}  // namespace

const char* QorKalScriptDecisionExprClass::getName() { return CLASS_QorNumExpr; }

const char** QorKalScriptDecisionExprClass::getPropertyNames() {
  static const char* names[] = {PROP_NAME, PROP_SOLUTION_VALUE, PROP_EXPANDABLE, nullptr};
  return names;
}

QijStatus QorKalScriptDecisionExprClass::getPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                          QijHValuePtr& result) {
  auto* expr = objectOf<QorExtractableI>(object);
  switch (index) {
    case 0:
      return denormalizedName(_vm, expr ? expr->getName() : nullptr, result);
    case 1: {
      double d = 0;
      if (QorKalScriptGetSolutionValue(_vm, object, d)) return QIJ_STAT_ERROR;
      return number(_vm, d, result);
    }
    case 2:
      if (!expr) return QIJ_STAT_NOT_FOUND;
      result = new QorKalScriptHExpandable(_vm, *expr, 1);
      return QIJ_STAT_OK;
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijStatus QorKalScriptDecisionExprClass::setPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                          const QijHValuePtr& value) {
  if (index == 0) {
    char* text = nullptr;
    if (toCppString(value, text)) return QIJ_STAT_ERROR;
    objectOf<QorExtractableI>(object)->setName(text);
    return QIJ_STAT_OK;
  }
  if (index == 1) return returnReadOnlyError(name);
  return QIJ_STAT_NOT_FOUND;
}

QijHCppProxy* QorKalScriptDecisionExprClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  return new QorKalScriptHVariable(_vm, object, this);
}

const char* QorKalScriptVariableClass::getName() { return CLASS_QorNumVar; }

QijCppProxyClass* QorKalScriptVariableClass::getSuper() { return lookUpClass(CLASS_QorNumExpr); }

const char** QorKalScriptVariableClass::getPropertyNames() {
  static const char* names[] = {PROP_LB, PROP_UB, PROP_PRIORITY, PROP_DIRECTION, PROP_REDUCED_COST, PROP_BOUND_SA,
                                nullptr};
  return names;
}

QijStatus QorKalScriptVariableClass::getPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                      QijHValuePtr& result) {
  auto* var = objectOf<QorNumVarI>(object);
  switch (index) {
    case 0:
      return number(_vm, var->getLB(), result);
    case 1:
      return number(_vm, var->getUB(), result);
    case 2:
    case 3: {
      QorVoraxI* vorax = voraxOf(object);
      QorKalScriptExtractIfNeeded(vorax, var);
      if (index == 2) return number(_vm, vorax->getPriority(var), result);
      static const char* const directions[] = {"BranchDown", "BranchGlobal", "BranchUp"};
      int d = vorax->getDirection(var);
      if (d < -1 || d > 1) return QIJ_STAT_NOT_FOUND;
      result = new QijHString(_vm, directions[d + 1]);
      return QIJ_STAT_OK;
    }
    case 4: {
      QorKalModelI* model = modelOf(object);
      QorKalSolutionGetterI* getter = model ? model->getCurrentSolutionGetter() : nullptr;
      if (getter && getter->isSolutionAvailable() && getter->hasReducedCost(var))
        return number(_vm, getter->getReducedCost(var), result);
      result = _vm->_undefined;
      return QIJ_STAT_OK;
    }
    case 5:
      return boundSensitivity(object, var, result);
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QorVoraxI* QorKalScriptVariableClass::voraxOf(void* object) {
  QorKalModelI* model = modelOf(object);
  if (!model) throw QorKalAssertFailed("src/script/proxies", __LINE__);
  return model->getVorax();
}

// The ranges over which the lower and the upper bound may move, after an LP solve.
QijStatus QorKalScriptVariableClass::boundSensitivity(void* object, QorNumVarI* var, QijHValuePtr& result) {
  QorVoraxI* vorax = voraxOf(object);
  QorKalSolutionGetterI* getter = modelOf(object)->getCurrentSolutionGetter();
  if (!getter || !getter->isSolutionAvailable() || getter->isIntermediateSolution() || vorax->isMIP()) {
    result = _vm->_null;
    return QIJ_STAT_OK;
  }
  if (!vorax->getExtractorManager()->isExprExtracted(var)) {
    result = _vm->_undefined;
    return QIJ_STAT_OK;
  }
  QorEnv env(vorax->getEnv());
  QorNumVarArray one(env, 0);
  one.add(QorNumVar(var));
  QorNumArray lbLower(env, 0), lbUpper(env, 0), ubLower(env, 0), ubUpper(env, 0);
  auto release = [&] {
    one.end();
    lbLower.end();
    lbUpper.end();
    ubLower.end();
    ubUpper.end();
  };
  double values[4];
  try {
    vorax->getBoundSA(lbLower, lbUpper, ubLower, ubUpper, QorExtractableArray(one.getImpl()));
    values[0] = lbLower[0];
    values[1] = lbUpper[0];
    values[2] = ubLower[0];
    values[3] = ubUpper[0];
  } catch (...) {
    release();
    throw;
  }
  release();
  auto* array = new QijHArray(_vm, 4, 1.5);
  QijHValuePtr keep = array;
  for (int k = 0; k < 4; ++k) {
    double v = values[k] >= 1e20 ? INFINITY : values[k] <= -1e20 ? -INFINITY : values[k];
    QijHValuePtr item;
    _vm->getNumber(v, item);
    array->setElement(k, item);
  }
  result = keep;
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptVariableClass::setPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                      const QijHValuePtr& value) {
  auto* var = objectOf<QorNumVarI>(object);
  if (index == 0 || index == 1) {
    QorKalModelI* model = modelOf(object);
    auto* scripting = model ? dynamic_cast<QorKalScripting*>(model->getScripting()) : nullptr;
    if (scripting && scripting->isPostProcessing()) return returnReadOnlyError(name);
    double d = 0;
    if (toCppDouble(value, d)) return QIJ_STAT_ERROR;
    if (index == 0)
      var->setLB(d);
    else
      var->setUB(d);
    return QIJ_STAT_OK;
  }
  if (index == 2) {
    QorVoraxI* vorax = voraxOf(object);
    double priority = 0;
    if (toCppDouble(value, priority)) return QIJ_STAT_ERROR;
    QorKalScriptExtractIfNeeded(vorax, var);
    vorax->setPriority(var, priority);
    return QIJ_STAT_OK;
  }
  if (index == 3) {
    QorVoraxI* vorax = voraxOf(object);
    char* text = nullptr;
    if (toCppString(value, text)) return QIJ_STAT_ERROR;
    static const char* const directions[] = {"BranchDown", "BranchGlobal", "BranchUp"};
    int direction = 2;
    for (int k = 0; k < 3; ++k)
      if (!std::strcmp(text, directions[k])) direction = k - 1;
    if (direction == 2) return returnReadOnlyError(name);
    QorKalScriptExtractIfNeeded(vorax, var);
    vorax->setDirection(var, static_cast<QorVorax::BranchDirection>(direction));
    return QIJ_STAT_OK;
  }
  if (index == 4) return returnReadOnlyError(name);
  return QIJ_STAT_NOT_FOUND;
}

// ---- sets and ranges ----

const char* QorKalScriptCollectionClass::getName() { return CLASS_QorDiscreteDataCollection; }

const char** QorKalScriptCollectionClass::getPropertyNames() {
  static const char* names[] = {PROP_SIZE, PROP_CHECK_DUPLICATES, nullptr};
  return names;
}

const char** QorKalScriptCollectionClass::getMethodNames() {
  static const char* names[] = {METHOD_ADD,    METHOD_CONTAINS,   METHOD_CLEAR_ALL_CACHES, METHOD_ADD_ALL,
                                METHOD_END,    METHOD_CLEAR,      METHOD_REMOVE,           METHOD_ISSORTED,
                                METHOD_ISREVERSED, METHOD_ISORDERED, METHOD_IMPORT,        nullptr};
  return names;
}

QijStatus QorKalScriptCollectionClass::getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                                                        QijHValuePtr& result) {
  auto* c = objectOf<QorDiscreteDataCollectionI>(object);
  if (index == 0) return number(_vm, (double)c->getSize(), result);
  return QIJ_STAT_NOT_FOUND;
}

QijStatus QorKalScriptCollectionClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                  const QijHValuePtr* argv, QijHValuePtr& result) {
  auto* c = objectOf<QorDiscreteDataCollectionI>(object);
  if (index == 1) {  // contains
    if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
    long position = -1;
    if (c->isIntCollection()) {
      int i = 0;
      if (toCppInt(argv[0], i)) return QIJ_STAT_ERROR;
      position = c->getIndex((QorInt)i);
    } else if (c->isNumCollection()) {
      double d = 0;
      if (toCppDouble(argv[0], d)) return QIJ_STAT_ERROR;
      position = c->getIndex((QorNum)d);
    } else {
      char* text = nullptr;
      if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
      QorSymbolI* symbol = c->getEnv()->getSymbol(text);
      position = symbol ? c->getIndex(static_cast<const QorSymbolI*>(symbol)) : -1;
    }
    return boolean(_vm, position >= 0, result);
  }
  if (index == 2) {
    if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
    c->clearAllCaches();
    return QIJ_STAT_OK;
  }
  if (index == 0 || index == 6) {  // add, remove
    if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
    if (c->isIntSet()) {
      int i = 0;
      if (toCppInt(argv[0], i)) return QIJ_STAT_ERROR;
      auto* set = static_cast<QorIntSetI*>(c);
      if (index == 0)
        set->add((QorInt)i);
      else
        set->remove((QorInt)i);
      return QIJ_STAT_OK;
    }
    if (c->isNumSet()) {
      double d = 0;
      if (toCppDouble(argv[0], d)) return QIJ_STAT_ERROR;
      auto* set = static_cast<QorNumSetI*>(c);
      if (index == 0)
        set->add((QorNum)d);
      else
        set->remove((QorNum)d);
      return QIJ_STAT_OK;
    }
    if (c->isAnySet() || c->isSymbolSet()) {
      char* text = nullptr;
      if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
      auto* set = static_cast<QorAnySetI*>(c);
      QorSymbolI* symbol = c->getEnv()->makeSymbol(text);
      if (index == 0)
        set->add(static_cast<QorAny>(symbol));
      else
        set->remove(static_cast<QorAny>(symbol));
      return QIJ_STAT_OK;
    }
    throw QorKalInternal("unsupported collection type", "src/script/proxies");
  }
  if (index == 4) {  // end
    if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
    // Ending the element releases the collection's holder; telling the
    // end-collection callback as well would release it twice.
    QorKalModelI* model = modelOf(object);
    QorKalElementTable* table = model ? QorKalScriptElementTableOf(*model) : nullptr;
    const char* setName = c->getName();
    QorKalValue* value = table && setName ? table->getValueOrNull(setName) : nullptr;
    if (value && value->getTag() == QorKalValue::POINTER && value->getPointer() == c) {
      std::string element = setName;
      model->endElement(element.c_str());
      unregisterHandle(object);
      return QIJ_STAT_OK;
    }
    return QIJ_STAT_NOT_FOUND;
  }
  if (index == 10 || index == 3) {  // importSet, addAll
    if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
    QorKalScriptHProxy* proxy = QorKalScriptFactory::dynamic_cast_proxy(lookUpClass(CLASS_QorDiscreteDataCollection), argv[0]);
    if (index == 3 && (argv[0]->getType() == QIJ_TYPE_ARRAY || !proxy)) {  // addAll of a script array
      if (c->isIntSet()) return fillSet(argv[0], static_cast<QorIntSetI*>(c));
      if (c->isNumSet()) return fillSet(argv[0], static_cast<QorNumSetI*>(c));
      if (c->isAnySet() || c->isSymbolSet()) return fillSet(argv[0], static_cast<QorAnySetI*>(c));
      if (c->isTupleSet()) throw QorKalInternal("unsupported tuple set type", "src/script/proxies");
      throw QorKalInternal("unsupported collection type", "src/script/proxies");
    }
    if (!proxy || !proxy->getPointer()) {
      if (index == 10) return QIJ_STAT_NOT_FOUND;
      // Anything but a collection gets the runtime's own type error.
      void* record = nullptr;
      QijStatus s = toCppObject(argv[0], CLASS_QorDiscreteDataCollection, record);
      return s ? s : QIJ_STAT_NOT_FOUND;
    }
    auto* other = static_cast<QorDiscreteDataCollectionI*>(proxy->getObject());
    if (c->isIntSet() && other->isIntCollection()) {
      for (long p = 0; p < other->getSize(); ++p) static_cast<QorIntSetI*>(c)->add(other->getIntValue(p));
      return QIJ_STAT_OK;
    }
    if (c->isNumSet() && (other->isNumCollection() || other->isIntCollection())) {
      for (long p = 0; p < other->getSize(); ++p) static_cast<QorNumSetI*>(c)->add(other->getNumValue(p));
      return QIJ_STAT_OK;
    }
    if ((c->isAnySet() || c->isSymbolSet()) && other->isAnyCollection()) {
      for (long p = 0; p < other->getSize(); ++p) static_cast<QorAnySetI*>(c)->add(other->getAnyValue(p));
      return QIJ_STAT_OK;
    }
    if (c->isTupleSet()) throw QorKalInternal("unsupported tuple set type", "src/script/proxies");
    return QIJ_STAT_NOT_FOUND;
  }
  if (index == 5) {  // clear
    if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
    c->empty();
    return QIJ_STAT_OK;
  }
  if (index >= 7 && index <= 9) {
    if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
    bool answer = index == 7 ? c->isSortedAsc() : index == 8 ? c->isSortedDesc() : !c->isSortedAsc() && !c->isSortedDesc();
    return boolean(_vm, answer, result);
  }
  return QIJ_STAT_NOT_FOUND;
}

QijHCppProxy* QorKalScriptCollectionClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  return new QorKalScriptHCollection(_vm, object, this);
}

const char* QorKalScriptRangeClass::getName() { return CLASS_QorIntRange; }

const char** QorKalScriptRangeClass::getPropertyNames() {
  static const char* names[] = {PROP_LB, PROP_UB, PROP_SIZE, nullptr};
  return names;
}

QijStatus QorKalScriptRangeClass::getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                                                   QijHValuePtr& result) {
  auto* c = objectOf<QorDiscreteDataCollectionI>(object);
  if (c->isIntRange()) {
    auto* r = static_cast<QorIntRangeI*>(c);
    if (index == 0) return number(_vm, (double)r->getLB(), result);
    if (index == 1) return number(_vm, (double)r->getUB(), result);
    if (index == 2) return number(_vm, (double)r->getSize(), result);
    return QIJ_STAT_NOT_FOUND;
  }
  throw QorKalAssertFailed("src/script/proxies", __LINE__);
}

QijHCppProxy* QorKalScriptRangeClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  return new QorKalScriptHCollection(_vm, object, this);
}

// ---- arrays ----

const char* QorKalScriptArrayClass::getName() { return CLASS_QorMap; }

const char** QorKalScriptArrayClass::getPropertyNames() {
  static const char* names[] = {PROP_SIZE, PROP_SOLUTION_VALUE, PROP_INDEXER, PROP_TOTAL_SIZE, nullptr};
  return names;
}

const char** QorKalScriptArrayClass::getMethodNames() {
  static const char* names[] = {METHOD_END, METHOD_GET_LEAF_ITEMS, nullptr};
  return names;
}

QijStatus QorKalScriptArrayClass::getPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                   QijHValuePtr& result) {
  auto* rtti = objectOf<QorRttiEnvObjectI>(object);
  if (rtti && rtti->isType(QorKalMapHelper::AbsoluteAccessI::GetTypeInfo())) {
    // Arrays of tuples: the dimension the access stands at.
    auto* access = static_cast<QorKalMapHelper::AbsoluteAccessI*>(rtti);
    QorAbstractMapI* root = access->getMap();
    QorDiscreteDataCollectionI* indexer = root ? root->getIndexer(access->getDepth()) : nullptr;
    long total = 1;
    for (long d = access->getDepth(); root && d < root->getNbDim(); ++d)
      total *= root->getIndexer(d) ? root->getIndexer(d)->getSize() : 0;
    switch (index) {
      case 0:
        return number(_vm, indexer ? (double)indexer->getSize() : 0.0, result);
      case 1:
        if (access->getDepth() != 0 || !root) return QIJ_STAT_NOT_FOUND;
        return solutionValues(object, root, result);
      case 2:
        return (QijStatus)makeCollectionValue(*innerOf(object)->factory, indexer, result, modelOf(object));
      case 3:
        return number(_vm, (double)total, result);
      default:
        return QIJ_STAT_NOT_FOUND;
    }
  }
  auto* map = objectOf<QorMapI>(object);
  switch (index) {
    case 0:
      return number(_vm, (double)map->getSize(), result);
    case 1:
      return solutionValues(object, map, result);
    case 2:
      return (QijStatus)makeCollectionValue(*innerOf(object)->factory, map->getIndexer(0), result, modelOf(object));
    case 3:
      return number(_vm, (double)map->getTotalSize(), result);
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

// The solution values of a model's array of decision variables, as an array
// of numbers; undefined before a solution.
QijStatus QorKalScriptArrayClass::solutionValues(void* object, QorAbstractMapI* map, QijHValuePtr& result) {
  QorKalModelI* model = modelOf(object);
  QorKalElementTable* table = model && map->getName() ? QorKalScriptElementTableOf(*model) : nullptr;
  QorKalValue* element = table ? table->getValueOrNull(map->getName()) : nullptr;
  if (!element || !element->hasType() || element->getTag() != QorKalValue::POINTER || element->getPointer() != map)
    return QIJ_STAT_NOT_FOUND;
  bool variables = QorKalElementTable::IsDecisionVariableType(element->getType());
  if (!variables && !element->getType()->isDecisionExpression()) return QIJ_STAT_NOT_FOUND;
  QorKalSolutionGetterI* getter = model->getCurrentSolutionGetter();
  if (!getter || !getter->isSolutionAvailable()) {
    result = _vm->_undefined;
    return QIJ_STAT_OK;
  }
  const QorKalType* type = element->getType();
  const QorKalType* target = type->isArray() ? static_cast<const QorKalArrayType*>(type)->getTargetItemType() : type;
  bool integers = target->isInt() && !model->isConvertAllIntVars();
  QorMapI* values = integers ? table->getIntMap(map->getName(), *element, getter)
                             : table->getNumMap(map->getName(), *element, getter);
  QorKalValue solution = QorKalValue::Pointer(values);
  // Relaxed integer variables take the float form of the solution type.
  solution.setType(type->getSolutionType(target->isInt() && !integers ? 1 : 0));
  QorKalScriptFactory* factory = innerOf(object)->factory;
  if (variables) return (QijStatus)factory->makeValue(*model, solution, result);
  // Values of expressions are computed for this read: the script value owns them.
  return (QijStatus)factory->makeValue(*factory->getKorvelFactory(), solution, result, values);
}

namespace {

// Whether the array is the current value of the model element of its name.
bool isElementArray(QorKalModelI* model, QorMapI* map) {
  if (!model || !map || !map->getName()) return false;
  QorKalElementTable* table = QorKalScriptElementTableOf(*model);
  QorKalValue* value = table ? table->getValueOrNull(map->getName()) : nullptr;
  return value && value->getTag() == QorKalValue::POINTER && value->getPointer() == map;
}

// The leaves of an array in row-major order, with their positions.
void walkLeaves(const QorMapI* map, std::vector<long>& positions, std::vector<std::vector<long>>& leaves,
                std::vector<QorKalObject>& items) {
  long n = map->getSize();
  for (long p = 0; p < n; ++p) {
    positions.push_back(p);
    QorKalObject item = map->getAtAbsoluteIndex(p);
    if ((item.getType() & QorObjectBase::Map) && map->getNbDim() > 1) {
      walkLeaves(static_cast<const QorMapI*>(item.getPointer()), positions, leaves, items);
    } else {
      leaves.push_back(positions);
      items.push_back(item);
    }
    positions.pop_back();
  }
}

}  // namespace

QijStatus QorKalScriptArrayClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                             const QijHValuePtr* argv, QijHValuePtr& result) {
  auto* rtti = objectOf<QorRttiEnvObjectI>(object);
  if (rtti && rtti->isType(QorKalMapHelper::AbsoluteAccessI::GetTypeInfo())) {
    // Arrays of tuples end as elements; their items are read by index.
    auto* access = static_cast<QorKalMapHelper::AbsoluteAccessI*>(rtti);
    QorKalModelI* model = modelOf(object);
    QorAbstractMapI* root = access->getMap();
    if (index != 0 || access->getDepth() != 0 || !model || !root || !root->getName()) return QIJ_STAT_NOT_FOUND;
    QorKalElementTable* table = QorKalScriptElementTableOf(*model);
    QorKalValue* value = table ? table->getValueOrNull(root->getName()) : nullptr;
    if (!value || value->getTag() != QorKalValue::POINTER || value->getPointer() != root) return QIJ_STAT_NOT_FOUND;
    if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
    std::string element = root->getName();
    model->endElement(element.c_str());
    unregisterHandle(object);
    return QIJ_STAT_OK;
  }
  auto* map = objectOf<QorMapI>(object);
  QorKalModelI* model = modelOf(object);
  if (!isElementArray(model, map)) return QIJ_STAT_NOT_FOUND;
  if (index == 0) {  // end
    if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
    std::string element = map->getName();
    model->endElement(element.c_str());
    unregisterHandle(object);
    return QIJ_STAT_OK;
  }
  if (index != 1) return QIJ_STAT_NOT_FOUND;
  if (checkArity(name, argc, 0, 3)) return QIJ_STAT_ERROR;
  int offset = -1, count = -1, withIndices = 0;
  if (argc > 0 && toCppInt(argv[0], offset)) return QIJ_STAT_ERROR;
  if (argc > 1 && toCppInt(argv[1], count)) return QIJ_STAT_ERROR;
  if (argc > 2 && toCppBoolean(argv[2], withIndices)) return QIJ_STAT_ERROR;
  std::vector<long> positions;
  std::vector<std::vector<long>> leaves;
  std::vector<QorKalObject> items;
  walkLeaves(map, positions, leaves, items);
  QorKalScriptFactory* factory = innerOf(object)->factory;
  auto* array = new QijHArray(_vm, 0, 1.5);
  QijHValuePtr out(array);
  long first = offset > 0 ? offset : 0;
  long last = (long)items.size();
  if (count > 0 && first + count < last) last = first + count;
  QijHSymbolPtr valueName = _vm->makeSymbol("value"), indicesName = _vm->makeSymbol("indices");
  for (long i = first; i < last; ++i) {
    QijHValuePtr item;
    if (makeItemValue(*factory, items[i], item, model) == 1) return QIJ_STAT_ERROR;
    QijHValuePtr leaf(new QijHObjectObject(_vm));
    leaf->putNamedProperty(valueName, item);
    if (withIndices) {
      auto* indices = new QijHArray(_vm, 0, 1.5);
      QijHValuePtr holder(indices);
      for (size_t d = 0; d < leaves[i].size(); ++d) {
        QorDiscreteDataCollectionI* indexer = map->getIndexer((long)d);
        QijHValuePtr v;
        makeItemValue(*factory, QorKalObject(indexer->getMapItem(leaves[i][d])), v, model);
        indices->setElement((unsigned)d, v);
      }
      leaf->putNamedProperty(indicesName, holder);
    }
    array->setElement((unsigned)(i - first), leaf);
  }
  result = out;
  return QIJ_STAT_OK;
}

QijHCppProxy* QorKalScriptArrayClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  auto* value = new QorKalScriptHArray(_vm, object, this);
  value->usePropertyCache(innerOf(object)->factory->getEnv(), 4);
  return value;
}

const char* QorKalScriptSubArrayClass::getName() { return CLASS_QorMap_sub; }
QijCppProxyClass* QorKalScriptSubArrayClass::getSuper() { return lookUpClass(CLASS_QorMap); }

// The members are the array class's; the sub-array class lists none of its own.
const char** QorKalScriptSubArrayClass::getPropertyNames() {
  static const char* names[] = {nullptr};
  return names;
}
const char** QorKalScriptSubArrayClass::getMethodNames() {
  static const char* names[] = {nullptr};
  return names;
}

// ---- constraints and objectives ----

const char* QorKalScriptConstraintClass::getName() { return CLASS_QorConstraint; }

const char** QorKalScriptConstraintClass::getPropertyNames() {
  static const char* names[] = {PROP_DUAL, PROP_SLACK, PROP_NAME, PROP_LB, PROP_UB, PROP_EXPANDABLE, nullptr};
  return names;
}

const char** QorKalScriptConstraintClass::getMethodNames() {
  static const char* names[] = {METHOD_SET_COEF, METHOD_SET_BOUNDS, nullptr};
  return names;
}

QijStatus QorKalScriptConstraintClass::getPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                        QijHValuePtr& result) {
  auto* ct = objectOf<QorConstraintI>(object);
  QorKalModelI* model = modelOf(object);
  QorKalSolutionGetterI* getter = model ? model->getCurrentSolutionGetter() : nullptr;
  switch (index) {
    case 0:
      try {
        if (getter && getter->isSolutionAvailable() && getter->hasDual(ct)) return number(_vm, getter->getDual(ct), result);
      } catch (...) {
      }
      result = _vm->_undefined;
      return QIJ_STAT_OK;
    case 1:
      if (getter && getter->isSolutionAvailable() && getter->hasSlack(ct)) return number(_vm, getter->getSlack(ct), result);
      result = _vm->_undefined;
      return QIJ_STAT_OK;
    case 2:
      return denormalizedName(_vm, ct->getName(), result);
    case 3:
    case 4:
      if (ct->isType(QorRangeI::GetTypeInfo())) {
        auto* range = static_cast<QorRangeI*>(ct);
        return number(_vm, index == 3 ? range->getLB() : range->getUB(), result);
      }
      if (ct->isType(QorForAllRangeI::GetTypeInfo()) && model && model->hasCP())
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      if (ct->isType(QorBinaryNumConstraintI::GetTypeInfo())) {
        // Bounds of a comparison of two expressions, from their current values.
        auto* comparison = static_cast<QorBinaryNumConstraintI*>(ct);
        QorAlgorithmI* evaluator = ct->getEnv()->getModelEvaluator();
        return number(_vm, index == 3 ? comparison->getLb(evaluator) : comparison->getUb(evaluator), result);
      }
      result = _vm->_undefined;
      return QIJ_STAT_OK;
    case 5:
      result = new QorKalScriptHExpandable(_vm, *ct, 0);
      return QIJ_STAT_OK;
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijStatus QorKalScriptConstraintClass::setPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                        const QijHValuePtr& value) {
  auto* ct = objectOf<QorConstraintI>(object);
  switch (index) {
    case 0:
    case 1:
      return returnReadOnlyError(name);
    case 2: {
      char* text = nullptr;
      if (toCppString(value, text)) return QIJ_STAT_ERROR;
      ct->setName(text);
      return QIJ_STAT_OK;
    }
    case 3:
    case 4: {
      double d = 0;
      if (toCppDouble(value, d)) return QIJ_STAT_ERROR;
      if (!ct->hasEditableBounds())
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      try {
        if (ct->isType(QorRangeI::GetTypeInfo())) {
          auto* r = static_cast<QorRangeI*>(ct);
          if ((index == 3 ? r->getLB() : r->getUB()) != d) {
            if (index == 3) r->setLB(d);
            else r->setUB(d);
          }
        } else if (ct->isType(QorForAllRangeI::GetTypeInfo())) {
          auto* r = static_cast<QorForAllRangeI*>(ct);
          if (index == 3) r->setLb(d);
          else r->setUb(d);
        }
      } catch (const QorAlgorithm::CannotChangeException& e) {
        if (QorKalModelI* model = modelOf(object))
          model->getErrorHandler()->error(e, QorKalScripting::CurrentLocation(_vm, model->getEnv()), 0);
        return (QijStatus)2;
      }
      return QIJ_STAT_OK;
    }
    default:
      return (QijStatus)2;
  }
}

QijStatus QorKalScriptConstraintClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                  const QijHValuePtr* argv, QijHValuePtr& result) {
  auto* ct = objectOf<QorConstraintI>(object);
  if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
  auto contextError = [&] {
    return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                              name->getName());
  };
  if (index == 0) {  // setCoef(variable, coefficient)
    QorExtractableI* var = QorKalScriptExtractableOf(this, argv[0], CLASS_QorNumVar);
    if (!var || !var->isType(QorNumVarI::GetTypeInfo())) return contextError();
    double coef = 0;
    if (toCppDouble(argv[1], coef)) return QIJ_STAT_ERROR;
    auto* v = static_cast<QorNumVarI*>(var);
    if (ct->isType(QorRangeI::GetTypeInfo())) {
      static_cast<QorRangeI*>(ct)->setCoef(QorNumVar(v), coef);
    } else if (ct->isType(QorForAllRangeI::GetTypeInfo())) {
      auto* r = static_cast<QorForAllRangeI*>(ct);
      QorSetForAllRangeLinearCoef notice(r, v, coef);
      r->notify(notice);
    } else {
      return contextError();
    }
    result = _vm->_undefined;
    return QIJ_STAT_OK;
  }
  if (index == 1) {  // setBounds(lb, ub)
    double lb = 0, ub = 0;
    if (toCppDouble(argv[0], lb) || toCppDouble(argv[1], ub)) return QIJ_STAT_ERROR;
    if (!ct->hasEditableBounds()) return contextError();
    if (ct->isType(QorRangeI::GetTypeInfo())) {
      auto* r = static_cast<QorRangeI*>(ct);
      if (r->getLB() != lb || r->getUB() != ub) r->setBounds(lb, ub);
    } else if (ct->isType(QorForAllRangeI::GetTypeInfo())) {
      auto* r = static_cast<QorForAllRangeI*>(ct);
      QorSetForAllRangeBounds notice(r, lb, ub);
      r->notify(notice);
    } else {
      return (QijStatus)2;
    }
    result = _vm->_undefined;
    return QIJ_STAT_OK;
  }
  return (QijStatus)2;
}

QijHCppProxy* QorKalScriptConstraintClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  return new QorKalScriptHConstraint(_vm, object, this);
}

const char* QorKalScriptObjectiveClass::getName() { return CLASS_QorObjective; }

const char** QorKalScriptObjectiveClass::getPropertyNames() {
  static const char* names[] = {PROP_SOLUTION_VALUE, nullptr};
  return names;
}

const char** QorKalScriptObjectiveClass::getMethodNames() {
  static const char* names[] = {METHOD_SET_COEF, nullptr};
  return names;
}

QijStatus QorKalScriptObjectiveClass::getPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                       QijHValuePtr& result) {
  if (index != 0) return QIJ_STAT_NOT_FOUND;
  QorKalModelI* model = modelOf(object);
  QorKalSolutionGetterI* getter = model ? model->getCurrentSolutionGetter() : nullptr;
  if (getter && getter->isSolutionAvailable() && getter->hasObjValue()) return number(_vm, getter->getObjValue(), result);
  (void)name;
  result = _vm->_undefined;
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptObjectiveClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                 const QijHValuePtr* argv, QijHValuePtr& result) {
  if (index != 0) return (QijStatus)2;
  if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
  QorExtractableI* var = QorKalScriptExtractableOf(this, argv[0], CLASS_QorNumVar);
  if (!var || !var->isType(QorNumVarI::GetTypeInfo()))
    return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                              name->getName());
  double coef = 0;
  if (toCppDouble(argv[1], coef)) return QIJ_STAT_ERROR;
  objectOf<QorObjectiveI>(object)->setCoef(QorNumVar(static_cast<QorNumVarI*>(var)), coef);
  result = _vm->_undefined;
  return QIJ_STAT_OK;
}

// ---- settings ----

const char* QorKalScriptSettingsClass::getName() { return CLASS_QorKalSettings; }

const char** QorKalScriptSettingsClass::getPropertyNames() {
  static const char* names[] = {PROP_PROFILER_ROOT_NODE, nullptr};
  return names;
}

QijStatus QorKalScriptSettingsClass::getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                                                      QijHValuePtr& result) {
  innerOf(object)->factory->saveCurrentLineNo();
  if (index != 0) return QIJ_STAT_NOT_FOUND;
  QorKalSettingsI* settings = QorKalScriptFactory::GetInnerSettings(object);
  QorKalProfilerI* profiler = settings ? settings->getProfiler() : nullptr;
  if (profiler && profiler->isType(QorKalDefaultProfilerI::GetTypeInfo())) {
    auto* recording = static_cast<QorKalDefaultProfilerI*>(profiler);
    if (recording->hasRoot()) {
      result = new QorKalScriptHProfilerNode(_vm, &recording->getRoot());
      return QIJ_STAT_OK;
    }
  }
  result = _vm->_null;
  return QIJ_STAT_OK;
}

QijHCppProxy* QorKalScriptSettingsClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  return new QorKalScriptHSettings(_vm, object, this);
}

// ---- argument conversions ----

namespace {

// Walks the elements of a script array, skipping nulls; 1 with an error set.
template <class F>
QijStatus walkScriptArray(QijVirtualMachine* vm, const QijHValuePtr& value, F each) {
  if (!value || value->getType() != QIJ_TYPE_ARRAY) return vm->returnError(QijHSymbolPtr(), RT_OTHER, "Array argument expected");
  auto* array = static_cast<QijHArray*>(value.get());
  for (unsigned i = 0; i < array->getLength(); ++i) {
    QijHValuePtr element;
    array->getElement(i, element);
    if (!element || element->getType() == QIJ_TYPE_NULL || element->getType() == QIJ_TYPE_UNDEFINED) continue;
    if (QijStatus s = each(element)) return s;
  }
  return QIJ_STAT_OK;
}

void* objectOfClass(QorKalScriptSuperClass* cls, const QijHValuePtr& value, const char* className) {
  QijCppProxyClass* target = cls->getVM()->getCppProxyClass(className);
  QorKalScriptHProxy* proxy = QorKalScriptFactory::dynamic_cast_proxy(target, value);
  if (!proxy || !proxy->getPointer()) return nullptr;
  return proxy->getObject();
}

}  // namespace

QijStatus QorKalScriptSuperClass::fillSet(const QijHValuePtr& value, QorIntSetI* set) {
  return walkScriptArray(_vm, value, [&](const QijHValuePtr& element) {
    int i = 0;
    if (toCppInt(element, i)) return QIJ_STAT_ERROR;
    set->add((QorInt)i);
    return QIJ_STAT_OK;
  });
}

QijStatus QorKalScriptSuperClass::fillSet(const QijHValuePtr& value, QorNumSetI* set) {
  return walkScriptArray(_vm, value, [&](const QijHValuePtr& element) {
    double d = 0;
    if (toCppDouble(element, d)) return QIJ_STAT_ERROR;
    set->add((QorNum)d);
    return QIJ_STAT_OK;
  });
}

QijStatus QorKalScriptSuperClass::fillSet(const QijHValuePtr& value, QorAnySetI* set) {
  return walkScriptArray(_vm, value, [&](const QijHValuePtr& element) {
    char* text = nullptr;
    if (toCppString(element, text)) return QIJ_STAT_ERROR;
    set->add(static_cast<QorAny>(set->getEnv()->makeSymbol(text)));
    return QIJ_STAT_OK;
  });
}

QorConstraintI* QorKalScriptSuperClass::toQorConstraintI(const QijHValuePtr& value) {
  return static_cast<QorConstraintI*>(objectOfClass(this, value, CLASS_QorConstraint));
}

QorNumVarI* QorKalScriptSuperClass::toQorNumVarI(const QijHValuePtr& value) {
  return static_cast<QorNumVarI*>(objectOfClass(this, value, CLASS_QorNumVar));
}

QorObjectiveI* QorKalScriptSuperClass::toQorObjectiveI(const QijHValuePtr& value) {
  return static_cast<QorObjectiveI*>(objectOfClass(this, value, CLASS_QorObjective));
}

QorExtractableI* QorKalScriptSuperClass::toQorExtractableI(const QijHValuePtr& value) {
  if (QorNumVarI* var = toQorNumVarI(value)) return var;
  if (QorConstraintI* ct = toQorConstraintI(value)) return ct;
  return toQorObjectiveI(value);
}
