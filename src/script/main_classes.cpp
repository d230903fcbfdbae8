// Classes of the objects that a main block creates with new: model sources,
// model definitions, data sources, model instances and MIP solvers.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "language/builder/factory.h"
#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/instance/model.h"
#include "language/instance/project.h"
#include "language/instance/run_configuration.h"
#include "language/instance/solution_getter.h"
#include "language/messages/error_handler.h"
#include "language/messages/message.h"
#include "language/run/execution_controller.h"
#include "language/run/resource_resolver.h"
#include "language/run/settings.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/range.h"
#include "modelling/objects/model.h"
#include "modelling/env/env.h"
#include "src/data/data_source.h"
#include "language/instance/data_elements.h"
#include "modelling/expr/expr_arrays.h"
#include "src/script/script_support.h"
#include "src/script/scripting.h"

namespace {

template <class T>
T* objectOf(void* record) {
  void* object = QorKalScriptFactory::GetInnerCppPtr(innerOf(record));
  if (!object) throw QorKalImplMissing(__FILE__, __LINE__);
  return static_cast<T*>(object);
}

// The object behind a script value of the named class (or a derived one).
template <class T>
QijStatus nativeArg(QorKalScriptSuperClass* cls, const QijHValuePtr& value, const char* className, T*& out) {
  void* record = nullptr;
  QijStatus s = cls->toCppObject(value, className, record);
  if (s) return s;
  out = record ? static_cast<T*>(QorKalScriptFactory::GetInnerCppPtr(record)) : nullptr;
  return QIJ_STAT_OK;
}

// Runs a solve operation between the controller's call and return notices and
// records on the solver how long it took (a failed run included).
template <class Run>
bool timedRun(QorVoraxI* vorax, QorKalExecutionControllerI* controller, Run run) {
  if (controller) controller->notifyCall(*vorax);
  double start = vorax->getVoraxTime();
  bool ok = false;
  try {
    ok = run();
  } catch (...) {
    vorax->setNumProperty(QorKalSolvedTimeProperty, vorax->getVoraxTime() - start);
    if (controller) controller->notifyReturn(*vorax, 0);
    throw;
  }
  vorax->setNumProperty(QorKalSolvedTimeProperty, vorax->getVoraxTime() - start);
  if (controller) controller->notifyReturn(*vorax, ok);
  return ok;
}

const char* sourceNameOf(const QorKalModelI* model) {
  return model ? const_cast<QorKalModelI*>(model)->getSourceName() : nullptr;
}

}  // namespace

// "end" of a main object: the object goes when the end rules allow it; the
// values over it are detached in every case.
QijStatus QorKalScriptEndMainObject(QorKalScriptMainSuperClass* cls, void* record, void (*destroy)(void*)) {
  if (cls->isEndSuicide(record)) {
    QorKalScriptFactory* factory = innerOf(record)->factory;
    QorKalMessageImpl message(QorKalMessages::SCRIPTING_SUICIDE, cls->getName());
    factory->getErrorHandler()->warning(message, QorKalScripting::CurrentLocation(cls->getVM(), factory->getEnv()));
  } else if (QorKalScriptMainSuperClass::IsEndEnabled(record)) {
    destroy(QorKalScriptFactory::GetInnerCppPtr(record));
  }
  cls->unregisterHandle(record);
  return QIJ_STAT_OK;
}

// ---- model sources ----

QorKalScriptMainModelSourceClass::QorKalScriptMainModelSourceClass(QorEnvI* env)
    : QorKalScriptMainNamedClass(env, "QorKalMain.QorKalModelSource", nullptr) {}

const char** QorKalScriptMainModelSourceClass::getPropertyNames() {
  static const char* names[] = {PROP_NAME, nullptr};
  return names;
}

const char** QorKalScriptMainModelSourceClass::getMethodNames() {
  static const char* names[] = {METHOD_END, nullptr};
  return names;
}

QijStatus QorKalScriptMainModelSourceClass::getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                                                             QijHValuePtr& result) {
  if (index != 0) return QIJ_STAT_NOT_FOUND;
  return fromCppString(objectOf<QorKalModelSourceI>(object)->getName(), result);
}

QijStatus QorKalScriptMainModelSourceClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                       const QijHValuePtr*, QijHValuePtr&) {
  if (index != 0) return QIJ_STAT_NOT_FOUND;
  if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
  return QorKalScriptEndMainObject(this, object, [](void* o) { delete static_cast<QorKalModelSourceI*>(o); });
}

QijStatus QorKalScriptMainModelSourceClass::construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv,
                                                      void*& object) {
  if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
  char* path = nullptr;
  if (toCppString(argv[0], path)) return QIJ_STAT_ERROR;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  const QorKalModelI* model = factory->getKalModel();
  QorKalResourceResolverI* resolver = factory->getSettings()->getResourceResolver();
  QorKalModelSourceI* source = resolver->resolveModelSource(sourceNameOf(model), path);
  if (!source) source = new QorKalModelSourceI(factory->getEnv(), factory->getEnv()->strDup(path));
  object = factory->newInner(source, nullptr);
  return QIJ_STAT_OK;
}

// ---- model definitions ----

QorKalScriptMainModelDefinitionClass::QorKalScriptMainModelDefinitionClass(QorEnvI* env)
    : QorKalScriptMainNamedClass(env, "QorKalMain.QorKalModelDefinition", nullptr) {}

const char** QorKalScriptMainModelDefinitionClass::getPropertyNames() {
  static const char* names[] = {PROP_MODEL_SOURCE, nullptr};
  return names;
}

const char** QorKalScriptMainModelDefinitionClass::getMethodNames() {
  static const char* names[] = {METHOD_END, METHOD_HAS_MAIN, METHOD_IS_USING_VORAX, METHOD_IS_USING_CP, nullptr};
  return names;
}

QijStatus QorKalScriptMainModelDefinitionClass::getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                                                                 QijHValuePtr& result) {
  if (index != 0) return QIJ_STAT_NOT_FOUND;
  auto* definition = objectOf<QorKalModelDefinitionI>(object);
  QorKalScriptFactory* factory = innerOf(object)->factory;
  return (QijStatus)factory->makeClassValue("QorKalMain.QorKalModelSource",
                                            const_cast<QorKalModelSourceI*>(definition->getModelSource()), nullptr,
                                            nullptr, result);
}

QijStatus QorKalScriptMainModelDefinitionClass::callMethod(const QijHSymbolPtr& name, int index, void* object,
                                                           int argc, const QijHValuePtr*, QijHValuePtr& result) {
  if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
  auto* definition = objectOf<QorKalModelDefinitionI>(object);
  switch (index) {
    case 0:
      return QorKalScriptEndMainObject(this, object, [](void* o) { delete static_cast<QorKalModelDefinitionI*>(o); });
    case 1:
      return fromCppBoolean(definition->hasMain(), result);
    case 2:
      return fromCppBoolean(definition->isUsingVorax(), result);
    case 3:
      return fromCppBoolean(definition->isUsingCP(), result);
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijStatus QorKalScriptMainModelDefinitionClass::construct(const QijHSymbolPtr& name, int argc,
                                                          const QijHValuePtr* argv, void*& object) {
  if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
  QorKalModelSourceI* source = nullptr;
  if (QijStatus s = nativeArg(this, argv[0], "QorKalMain.QorKalModelSource", source)) return s;
  if (!source) throw QorKalImplMissing(__FILE__, __LINE__);
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  auto* definition = new QorKalModelDefinitionI(*source, *factory->getSettings());
  object = factory->newInner(definition, nullptr);
  return QIJ_STAT_OK;
}

// ---- data sources ----

QorKalScriptMainDataSourceClass::QorKalScriptMainDataSourceClass(QorEnvI* env)
    : QorKalScriptMainNamedClass(env, "QorKalMain.QorKalDataSource", nullptr) {}

const char** QorKalScriptMainDataSourceClass::getPropertyNames() {
  static const char* names[] = {PROP_NAME, nullptr};
  return names;
}

const char** QorKalScriptMainDataSourceClass::getMethodNames() {
  static const char* names[] = {METHOD_END, nullptr};
  return names;
}

QijStatus QorKalScriptMainDataSourceClass::getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                                                            QijHValuePtr& result) {
  if (index != 0) return QIJ_STAT_NOT_FOUND;
  return fromCppString(objectOf<QorKalDataSourceI>(object)->getDataSourceName(), result);
}

QijStatus QorKalScriptMainDataSourceClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                      const QijHValuePtr*, QijHValuePtr&) {
  if (index != 0) return QIJ_STAT_NOT_FOUND;
  if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
  // Data sources belong to the models they were added to; only the values go.
  unregisterHandle(object);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptMainDataSourceClass::construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv,
                                                     void*& object) {
  if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
  char* path = nullptr;
  if (toCppString(argv[0], path)) return QIJ_STAT_ERROR;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  QorKalResourceResolverI* resolver = factory->getSettings()->getResourceResolver();
  QorKalDataFileReaderI* source = resolver->resolveDataSource(sourceNameOf(factory->getKalModel()), path);
  if (!source) source = new (factory->getEnv()) QorKalDataFileReaderI(factory->getEnv(), factory->getEnv()->strDup(path));
  object = factory->newInner(source, nullptr);
  return QIJ_STAT_OK;
}

// ---- data elements ----

QorKalScriptMainDataElementsClass::QorKalScriptMainDataElementsClass(QorEnvI* env)
    : QorKalScriptMainDataSourceClass(env, "QorKalMain.QorKalDataElements", "QorKalMain.QorKalDataSource") {}

QijStatus QorKalScriptMainDataElementsClass::construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr*,
                                                       void*& object) {
  if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  auto* elements = new (factory->getEnv()) QorKalDataElementsI(factory->getEnv());
  object = factory->newInner(elements, nullptr);
  return QIJ_STAT_OK;
}

QijHCppProxy* QorKalScriptMainDataElementsClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  auto* value = new QorKalScriptHDataElements(_vm, object, this);
  value->usePropertyCache(innerOf(object)->factory->getEnv(), 5);
  return value;
}

// ---- main model instances ----

QorKalScriptMainModelClass::QorKalScriptMainModelClass(QorEnvI* env)
    : QorKalScriptMainNamedClass(env, "QorKalMain.QorKalModel", QorKalScriptSuperClass::CLASS_QorKalModel) {}

const char** QorKalScriptMainModelClass::getMethodNames() {
  static const char* names[] = {METHOD_ADD_DATASOURCE,  METHOD_GENERATE,        METHOD_CONVERT_ALL_INTVARS,
                                METHOD_UNCONVERT_ALL_INTVARS, METHOD_END,      METHOD_POST_PROCESS,
                                METHOD_PRINT_RELAXATION, METHOD_PRINT_CONFLICT, METHOD_PRINT_SOLUTION,
                                METHOD_PRINT_EXTERNAL_DATA, METHOD_PRINT_INTERNAL_DATA, METHOD_GET_OBJECTIVE,
                                METHOD_MAIN,            METHOD_SET_POOL_SOLUTION, nullptr};
  return names;
}

bool QorKalScriptMainModelClass::isEndSuicide(void* record) {
  QorKalScriptFactory* factory = innerOf(record)->factory;
  return QorKalScriptFactory::GetInnerCppPtr(record) == factory->getKalModel();
}

QijStatus QorKalScriptMainModelClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                 const QijHValuePtr* argv, QijHValuePtr& result) {
  QorKalModelI* model = objectOf<QorKalModelI>(object);
  QorKalScriptFactory* factory = innerOf(object)->factory;
  switch (index) {
    case 0: {  // addDataSource
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      QorKalDataSourceI* source = nullptr;
      if (QijStatus s = nativeArg(this, argv[0], "QorKalMain.QorKalDataSource", source)) return s;
      if (!source) throw QorKalImplMissing(__FILE__, __LINE__);
      model->addDataSource(source);
      result = _vm->_null;
      return QIJ_STAT_OK;
    }
    case 1:    // generate
    case 5: {  // postProcess
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      if (index == 1)
        model->generate();
      else
        model->postProcess();
      QorKalErrorHandlerI* handler = model->getErrorHandler();
      if (!handler) throw QorKalImplMissing(__FILE__, __LINE__);
      if (handler->ok()) {
        result = _vm->_null;
        return QIJ_STAT_OK;
      }
      const char* args[1] = {model->getName()};
      return (QijStatus)QorKalScriptFactory::ReturnError(_vm, name, QorKalMessages::SCRIPTING_KAL_NOT_OK, args, 1,
                                                         nullptr);
    }
    case 2:
    case 3:
      if (model->hasCP())
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      if (index == 2)
        model->convertAllIntVars();
      else
        model->unconvertAllIntVars();
      result = _vm->_null;
      return QIJ_STAT_OK;
    case 4: {  // end
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      QorKalSettingsI* settings = model->getSettings();
      if (settings && settings->getExecutionController()) settings->getExecutionController()->notifyEnd(*model);
      factory->removeKalModelFromPropertyCache(*model);
      return QorKalScriptEndMainObject(this, object, [](void* o) { delete static_cast<QorKalModelI*>(o); });
    }
    case 6:
    case 7: {  // printRelaxation, printConflict
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      std::ostringstream os;
      if (index == 6)
        model->printRelaxation(os);
      else
        model->printConflict(os);
      return fromCppString(os.str().c_str(), result);
    }
    case 8: {  // printSolution
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      std::ostringstream os;
      model->printSolution(os, nullptr);
      return fromCppString(os.str().c_str(), result);
    }
    case 9:
    case 10: {  // printExternalData, printInternalData
      if (checkArity(name, argc, 0, 1)) return QIJ_STAT_ERROR;
      char* text = nullptr;
      if (argc == 1 && toCppString(argv[0], text)) return QIJ_STAT_ERROR;
      std::string header = text ? text : "";
      std::ostringstream os;
      if (index == 9)
        model->printExternalData(os, argc ? header.c_str() : nullptr);
      else
        model->printInternalData(os, argc ? header.c_str() : nullptr);
      return fromCppString(os.str().c_str(), result);
    }
    case 11: {  // getObjective
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      QorExtractableI* objective = model->getObjective();
      if (!objective) {
        result = _vm->_null;
        return QIJ_STAT_OK;
      }
      return (QijStatus)factory->makeClassValue(CLASS_QorObjective, objective, model, nullptr, result);
    }
    case 12:  // main
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return fromCppDouble((double)model->main(), result);
    case 13: {  // setPoolSolution
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      int i = 0;
      if (toCppIntStd(argv[0], i)) return QIJ_STAT_ERROR;
      model->setPoolSolution(i);
      return QIJ_STAT_OK;
    }
    default:
      return (QijStatus)QorKalScriptNotAvailable(_vm, name);
  }
}

QijStatus QorKalScriptMainModelClass::construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv,
                                                void*& object) {
  if (checkArity(name, argc, 1, 2)) return QIJ_STAT_ERROR;
  QorKalModelDefinitionI* definition = nullptr;
  if (QijStatus s = nativeArg(this, argv[0], "QorKalMain.QorKalModelDefinition", definition)) return s;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  QorKalModelI* running = const_cast<QorKalModelI*>(factory->getKalModel());
  QorVoraxI* vorax = nullptr;
  QorCPI* cp = nullptr;
  if (argc == 2) {
    if (QorKalScriptFactory::dynamic_cast_proxy(_vm->getCppProxyClass(CLASS_QorCP), argv[1])) {
      if (QijStatus s = nativeArg(this, argv[1], CLASS_QorCP, cp)) return s;
    } else if (QijStatus s = nativeArg(this, argv[1], CLASS_QorVorax, vorax)) {
      return s;
    }
  } else if (running->hasCP()) {
    cp = running->getCP();
  } else if (running->hasVorax()) {
    vorax = running->getVorax();
  }
  if (!vorax && !cp) return (QijStatus)QorKalScriptNotAvailable(_vm, name);
  QorKalSettingsI* settings = running->getSettings();
  if (!definition || !settings) throw QorKalImplMissing(__FILE__, __LINE__);
  QorEnvI* env = definition->getEnv();
  QorKalModelI* model = cp ? QorKalModel(settings, definition, cp).getImpl()
                           : new (env) QorKalVoraxModelI(env, definition, vorax, settings);
  model->setMainConstructed();
  object = factory->newInner(model, nullptr);
  if (QorKalExecutionControllerI* controller = settings->getExecutionController()) controller->notifyNew(*model);
  _vm->requireGC();
  return QIJ_STAT_OK;
}

QijHCppProxy* QorKalScriptMainModelClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  auto* value = new QorKalScriptHModel(_vm, object, this, 1);
  value->usePropertyCache(innerOf(object)->factory->getEnv(), 7);
  return value;
}

// ---- main MIP solvers ----

QorKalScriptMainVoraxClass::QorKalScriptMainVoraxClass(QorEnvI* env)
    : QorKalScriptMainNamedClass(env, "QorKalMain.QorVorax", QorKalScriptSuperClass::CLASS_QorVorax) {}

const char** QorKalScriptMainVoraxClass::getPropertyNames() {
  static const char* names[] = {PROP_STATUS, PROP_SOLN_POOL_N_SOLNS, nullptr};
  return names;
}

const char** QorKalScriptMainVoraxClass::getMethodNames() {
  static const char* names[] = {
      "solve", "clearModel", "exportModel", "importModel", "end", "setObjCoef", "setCoef", "addRange",
      "populate", "writeBasis", "readBasis", "readMIPStarts", "readOrder", "writeMIPStarts", "getObjCoef",
      "getCoef", "setArrayCoefs", "readAnnotations", "newNumAnnotation", "newLongAnnotation", "delNumAnnotation",
      "delLongAnnotation", "getNumAnnotation", "getLongAnnotation", "hasNumAnnotation", "hasLongAnnotation",
      "numNumAnnotations", "numLongAnnotations", "setNumAnnotation", "setLongAnnotation", "writeAnnotations",
      "writeBendersAnnotation", "getVersion", "getNumAnnotations", "getLongAnnotations", "setNumAnnotations",
      "setLongAnnotations", "solveFixed", "getNUCs", "writeConflict", "writeFilters", "writeOrder", "writeParam",
      "writeSolution", "writeSolutions", "setDefaults", nullptr};
  return names;
}

bool QorKalScriptMainVoraxClass::isEndSuicide(void* record) {
  QorKalModelI* running = const_cast<QorKalModelI*>(innerOf(record)->factory->getKalModel());
  return running->hasVorax() && running->getVorax() == QorKalScriptFactory::GetInnerCppPtr(record);
}

QijStatus QorKalScriptMainVoraxClass::getPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                       QijHValuePtr& result) {
  auto* vorax = objectOf<QorVoraxI>(object);
  if (index == 0) return fromCppDouble((double)vorax->getVoraxStatus(), result);
  if (index == 1) return fromCppDouble((double)vorax->getSolnPoolNsolns(), result);
  return QIJ_STAT_NOT_FOUND;
}

QijStatus QorKalScriptMainVoraxClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                 const QijHValuePtr* argv, QijHValuePtr& result) {
  auto* vorax = objectOf<QorVoraxI>(object);
  QorKalScriptFactory* factory = innerOf(object)->factory;
  QorKalExecutionControllerI* controller = factory->getSettings()->getExecutionController();
  QorKalModelI* attached =
      QorKalKorvelFactory::HasAttachedKal(vorax) ? QorKalKorvelFactory::GetAttachedKal(vorax) : nullptr;
  switch (index) {
    case 0: {  // solve
      if (attached) attached->clearElementCache(1L);
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      result = _vm->getBoolean(timedRun(vorax, controller, [&] { return vorax->solve() != 0; }));
      return QIJ_STAT_OK;
    }
    case 1:  // clearModel
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      if (attached) {
        attached->clearElementCache(1L);
        QorKalKorvelFactory::DetachKal(vorax, attached);
      }
      vorax->clear();
      return QIJ_STAT_OK;
    case 2: {  // exportModel
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      char* text = nullptr;
      if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
      const char* path = factory->buildNewPath(text);
      if (!checkWriteOpForCloud(attached, path, "QorVorax::exportModel")) return QIJ_STAT_OK;
      vorax->exportModel(path);
      return QIJ_STAT_OK;
    }
    case 3: {  // importModel
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      char* text = nullptr;
      if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
      if (!checkPathForCloud(*vorax, text, "QorVorax::importModel")) {
        const char* args[2] = {text, "QorVorax::importModel"};
        return (QijStatus)QorKalScriptFactory::ReturnError(_vm, name, QorKalMessages::CLOUD_UNSUPPORTED_ABSOLUTE_PATH,
                                                           args, 2, nullptr);
      }
      if (controller) controller->notifyCall(*vorax);
      try {
        // Into the solver's model; a solver without one takes the model the import made.
        QorModel model = vorax->getModel() ? QorModel(vorax->getModel()) : QorModel();
        const bool hadModel = model.getImpl() != nullptr;
        vorax->importModel(model, text);
        if (!hadModel) QorVorax(vorax).extract(model);
      } catch (...) {
        if (controller) controller->notifyReturn(*vorax, 0);
        throw;
      }
      if (controller) controller->notifyReturn(*vorax, 1);
      return QIJ_STAT_OK;
    }
    case 4:  // end
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      if (controller) controller->notifyEnd(*vorax);
      return QorKalScriptEndMainObject(this, object, [](void* o) { QorVorax(static_cast<QorVoraxI*>(o)).end(); });
    case 5: {  // setObjCoef
      if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
      QorExtractableI* var = nullptr;
      if (QijStatus s = nativeArg(this, argv[0], CLASS_QorNumVar, var)) return s;
      double coefficient = 0;
      if (toCppDouble(argv[1], coefficient)) return QIJ_STAT_ERROR;
      if (!var) throw QorKalImplMissing(__FILE__, __LINE__);
      if (attached) attached->clearElementCache(1L);
      vorax->setObjCoef(coefficient, vorax->getVarIndexOrException(var));
      return QIJ_STAT_OK;
    }
    case 6: {  // setCoef
      if (checkArity(name, argc, 3, 3)) return QIJ_STAT_ERROR;
      QorExtractableI* ct = nullptr;
      QorExtractableI* var = nullptr;
      if (QijStatus s = nativeArg(this, argv[0], CLASS_QorConstraint, ct)) return s;
      if (QijStatus s = nativeArg(this, argv[1], CLASS_QorNumVar, var)) return s;
      double coefficient = 0;
      if (toCppDouble(argv[2], coefficient)) return QIJ_STAT_ERROR;
      if (!ct || !var) throw QorKalImplMissing(__FILE__, __LINE__);
      if (attached) attached->clearElementCache(1L);
      vorax->setCoef(coefficient, vorax->getConIndexOrException(ct), vorax->getVarIndexOrException(var));
      return QIJ_STAT_OK;
    }
    case 7: {  // addRange
      if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
      double lb = 0, ub = 0;
      if (toCppDouble(argv[0], lb) || toCppDouble(argv[1], ub)) return QIJ_STAT_ERROR;
      QorModelI* model = vorax->getModel();
      if (!model) throw QorKalImplMissing(__FILE__, __LINE__);
      QorEnvI* env = vorax->getEnv();
      // An empty row: setCoef fills it in before the next solve.
      auto* range = new (env) QorRangeI(env, lb, ub);
      if (attached) attached->clearElementCache(1L);
      model->add(range);
      if (factory->makeClassValue(CLASS_QorConstraint, range, factory->getKalModel(), nullptr, result))
        return QIJ_STAT_ERROR;
      return QIJ_STAT_OK;
    }
    case 14: {  // getObjCoef
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      QorExtractableI* var = nullptr;
      if (QijStatus s = nativeArg(this, argv[0], CLASS_QorNumVar, var)) return s;
      if (!var) throw QorKalImplMissing(__FILE__, __LINE__);
      QorKalScriptExtractIfNeeded(vorax, static_cast<QorNumVarI*>(var));
      if (attached) attached->clearElementCache(1L);
      vorax->flush(1);
      return fromCppDouble(vorax->getObjCoef(vorax->getVarIndexOrException(var)), result);
    }
    case 16: {  // setArrayCoefs
      if (checkArity(name, argc, 3, 3)) return QIJ_STAT_ERROR;
      QorExtractableI* ct = nullptr;
      if (QijStatus s = nativeArg(this, argv[0], CLASS_QorConstraint, ct)) return s;
      if (!ct) throw QorKalImplMissing(__FILE__, __LINE__);
      QorEnv env(vorax->getEnv());
      QorNumArray coefs(env, 0);
      QorNumVarArray vars(env, 0);
      auto release = [&] {
        coefs.end();
        vars.end();
      };
      if (!QorKalScriptNumbersOf(this, argv[2], coefs) || !QorKalScriptObjectsOf(this, argv[1], CLASS_QorNumVar, vars) ||
          coefs.getSize() != vars.getSize()) {
        release();
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      }
      try {
        for (long k = 0; k < vars.getSize(); ++k) QorKalScriptExtractIfNeeded(vorax, vars.get(k));
        if (attached) attached->clearElementCache(1L);
        QorCarray<int*> cells;
        vorax->getVarIndicesOrException(cells, vars);
        if (cells.num > 0) vorax->setRowCoefs(vorax->getConIndexOrException(ct), coefs, cells);
      } catch (...) {
        release();
        throw;
      }
      release();
      return QIJ_STAT_OK;
    }
    case 15: {  // getCoef
      if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
      QorExtractableI* ct = nullptr;
      QorExtractableI* var = nullptr;
      if (QijStatus s = nativeArg(this, argv[0], CLASS_QorConstraint, ct)) return s;
      if (QijStatus s = nativeArg(this, argv[1], CLASS_QorNumVar, var)) return s;
      if (!ct || !var) throw QorKalImplMissing(__FILE__, __LINE__);
      vorax->flush(1);
      return fromCppDouble(vorax->getCoef(vorax->getConIndexOrException(ct), vorax->getVarIndexOrException(var)),
                           result);
    }
    case 37: {  // solveFixed
      if (checkArity(name, argc, 0, 1)) return QIJ_STAT_ERROR;
      int tag = -1;
      if (argc == 1 && toCppInt(argv[0], tag)) return QIJ_STAT_ERROR;
      if (attached) attached->clearElementCache(1L);
      result = _vm->getBoolean(timedRun(vorax, controller, [&] { return vorax->solveFixed(tag); }));
      return QIJ_STAT_OK;
    }
    case 8: {  // populate
      if (attached) attached->clearElementCache(1L);
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      result = _vm->getBoolean(timedRun(vorax, controller, [&] { return vorax->populate(); }));
      return QIJ_STAT_OK;
    }
    case 40:    // writeFilters
    case 43:    // writeSolution
    case 44: {  // writeSolutions
      static const char* const operations[] = {"QorVorax::writeFilters", "QorVorax::writeSolution",
                                               "QorVorax::writeSolutions"};
      const char* operation = operations[index == 40 ? 0 : index == 43 ? 1 : 2];
      if (checkArity(name, argc, 1, index == 43 ? 2 : 1)) return QIJ_STAT_ERROR;
      char* text = nullptr;
      if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
      if (!checkPathForCloud(*vorax, text, operation)) {
        const char* args[2] = {text, operation};
        return (QijStatus)QorKalScriptFactory::ReturnError(_vm, name, QorKalMessages::CLOUD_UNSUPPORTED_ABSOLUTE_PATH,
                                                           args, 2, nullptr);
      }
      int soln = -1;
      if (index == 43 && argc == 2 && toCppInt(argv[1], soln)) return QIJ_STAT_ERROR;
      const char* path = factory->buildNewPath(text);
      if (index == 40) vorax->writeFilters(path);
      else if (index == 43) vorax->writeSolution(path, soln);
      else vorax->writeSolutions(path);
      return QIJ_STAT_OK;
    }
    case 9:     // writeBasis
    case 10:    // readBasis
    case 11:    // readMIPStarts
    case 12:    // readOrder
    case 13:    // writeMIPStarts
    case 39:    // writeConflict
    case 41:    // writeOrder
    case 17:    // readAnnotations
    case 30:    // writeAnnotations
    case 31:    // writeBendersAnnotation
    case 42: {  // writeParam
      // writeMIPStarts takes the first start and the count after the name.
      if (checkArity(name, argc, 1, index == 13 ? 1 << 20 : 1)) return QIJ_STAT_ERROR;
      char* text = nullptr;
      if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
      const char* operation = nullptr;
      switch (index) {
        case 9: operation = "QorVorax::writeBasis"; break;
        case 10: operation = "QorVorax::readBasis"; break;
        case 11: operation = "QorVorax::readMIPStarts"; break;
        case 13: operation = "QorVorax::writeMIPStarts"; break;
        case 39: operation = "QorVorax::writeConflict"; break;
        case 41: operation = "QorVorax::writeOrder"; break;
        case 42: operation = "QorVorax::writeParam"; break;
        case 17: operation = "QorVorax::readAnnotations"; break;
        case 30: operation = "QorVorax::writeAnnotations"; break;
        case 31: operation = "QorVorax::writeBendersAnnotation"; break;
        default: break;
      }
      bool writes = index == 9 || index == 13;
      if (writes && !checkWriteOpForCloud(attached, text, operation)) return QIJ_STAT_OK;
      if (!writes && operation && !checkPathForCloud(*vorax, text, operation)) {
        const char* args[2] = {text, operation};
        return (QijStatus)QorKalScriptFactory::ReturnError(_vm, name, QorKalMessages::CLOUD_UNSUPPORTED_ABSOLUTE_PATH,
                                                           args, 2, nullptr);
      }
      // The written problem files of the conflict, the order and the parameters land next to the model.
      const char* path = index >= 39 || index == 30 || index == 31 ? factory->buildNewPath(text) : text;
      switch (index) {
        case 9: vorax->writeBasis(path); break;
        case 10: vorax->readBasis(path); break;
        case 11: vorax->readMIPStarts(path); break;
        case 12: vorax->readOrder(path); break;
        case 13: {
          int first = 0, count = -1;
          if (argc > 1 && toCppInt(argv[1], first)) return QIJ_STAT_ERROR;
          if (argc > 2 && toCppInt(argv[2], count)) return QIJ_STAT_ERROR;
          vorax->writeMIPStarts(path, first, count < 0 ? 9007199254740991L : count);
          break;
        }
        case 39: vorax->writeConflict(path); break;
        case 41: vorax->writeOrder(path); break;
        case 17: vorax->readAnnotations(path); break;
        case 30: vorax->writeAnnotations(path); break;
        case 31: vorax->writeBendersAnnotation(path); break;
        default: vorax->writeParam(path); break;
      }
      return QIJ_STAT_OK;
    }
    case 18:    // newNumAnnotation
    case 19: {  // newLongAnnotation
      if (checkArity(name, argc, 1, 2)) return QIJ_STAT_ERROR;
      char* text = nullptr;
      double def = 0;
      if (toCppString(argv[0], text) || (argc == 2 && toCppDouble(argv[1], def))) return QIJ_STAT_ERROR;
      if (index == 18) vorax->newNumAnnotation(text, def);
      else vorax->newLongAnnotation(text, (long long)def);
      return QIJ_STAT_OK;
    }
    case 26:  // numNumAnnotations
    case 27:  // numLongAnnotations
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return fromCppDouble((double)(index == 26 ? vorax->numNumAnnotations() : vorax->numLongAnnotations()), result);
    case 20: case 21: case 22: case 23: case 24: case 25: case 28: case 29:
    case 33: case 34: case 35: case 36:
      return callAnnotationMember(name, index, vorax, argc, argv, result);
    case 32:  // getVersion
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return fromCppString(vorax->getVersion(), result);
    case 38:  // getNUCs
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      return fromCppDouble((double)vorax->getVoraxNUCs(), result);
    case 45:  // setDefaults
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      vorax->setDefaults();
      return QIJ_STAT_OK;
    default:
      return (QijStatus)QorKalScriptNotAvailable(_vm, name);
  }
}

QijStatus QorKalScriptMainVoraxClass::construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr*,
                                                void*& object) {
  if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  QorKalModelI* running = const_cast<QorKalModelI*>(factory->getKalModel());
  if (!running->getSettings()) throw QorKalImplMissing(__FILE__, __LINE__);
  QorVorax handle{QorEnv(factory->getEnv())};
  QorVoraxI* vorax = handle.getImpl();
  QorKalKorvelFactory::SetAlgorithmType(vorax, 2);
  if (running->hasVorax()) {
    QorVoraxI* own = running->getVorax();
    vorax->setOut(own->out());
    vorax->setWarning(own->warning());
    vorax->setError(own->error());
  }
  object = factory->newInner(vorax, nullptr);
  if (QorKalExecutionControllerI* controller = running->getSettings()->getExecutionController())
    controller->notifyNew(*vorax);
  return QIJ_STAT_OK;
}

QijHCppProxy* QorKalScriptMainVoraxClass::makeCppProxyU(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  return new QorKalScriptHVorax(_vm, object, this);
}

// ---- run configurations ----

QorKalScriptMainRunConfigurationClass::QorKalScriptMainRunConfigurationClass(QorEnvI* env)
    : QorKalScriptMainNamedClass(env, "QorKalMain.QorKalRunConfiguration", nullptr) {}

const char** QorKalScriptMainRunConfigurationClass::getPropertyNames() {
  static const char* names[] = {PROP_VORAX, PROP_CP, PROP_KAL_MODEL, PROP_SETTINGS, nullptr};
  return names;
}

const char** QorKalScriptMainRunConfigurationClass::getMethodNames() {
  static const char* names[] = {METHOD_END, nullptr};
  return names;
}

QijStatus QorKalScriptMainRunConfigurationClass::getPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                                  QijHValuePtr& result) {
  auto* configuration = objectOf<QorKalRunConfigurationI>(object);
  QorKalScriptFactory* factory = innerOf(object)->factory;
  switch (index) {
    case 0:
      return (QijStatus)factory->makeClassValue("QorKalMain.QorVorax", configuration->getVorax(), nullptr, nullptr,
                                                result);
    case 2:
      return (QijStatus)factory->makeClassValue("QorKalMain.QorKalModel", configuration->getKalModel(), nullptr,
                                                nullptr, result);
    case 3:
      return (QijStatus)factory->makeClassValue(CLASS_QorKalSettings, configuration->getSettings(), nullptr, nullptr,
                                                result);
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

QijStatus QorKalScriptMainRunConfigurationClass::setPropertyValue(const QijHSymbolPtr& name, int index, void* object,
                                                                  const QijHValuePtr& value) {
  auto* configuration = objectOf<QorKalRunConfigurationI>(object);
  if (index == 0) {
    QorVoraxI* vorax = nullptr;
    if (QijStatus s = nativeArg(this, value, CLASS_QorVorax, vorax)) return s;
    if (vorax) configuration->setVorax(*vorax);
    return QIJ_STAT_OK;
  }
  if (index == 3) {
    QorKalSettingsI* settings = nullptr;
    if (QijStatus s = nativeArg(this, value, CLASS_QorKalSettings, settings)) return s;
    if (settings) configuration->setSettings(*settings);
    return QIJ_STAT_OK;
  }
  if (index == 2) return returnReadOnlyError(name);
  return QIJ_STAT_NOT_FOUND;
}

QijStatus QorKalScriptMainRunConfigurationClass::callMethod(const QijHSymbolPtr& name, int index, void* object,
                                                            int argc, const QijHValuePtr*, QijHValuePtr&) {
  if (index != 0) return QIJ_STAT_NOT_FOUND;
  if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
  return QorKalScriptEndMainObject(this, object, [](void* o) { delete static_cast<QorKalRunConfigurationI*>(o); });
}

QijStatus QorKalScriptMainRunConfigurationClass::construct(const QijHSymbolPtr& name, int argc,
                                                           const QijHValuePtr* argv, void*& object) {
  if (checkArity(name, argc, 1, 1 << 20)) return QIJ_STAT_ERROR;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  QorEnvI* env = factory->getEnv();
  QorKalRunConfigurationI* configuration = nullptr;
  if (argv[0]->getType() != QIJ_TYPE_STRING) {
    // A compiled model definition and the data elements it reads.
    if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
    QorKalModelDefinitionI* definition = nullptr;
    if (QijStatus s = nativeArg(this, argv[0], "QorKalMain.QorKalModelDefinition", definition)) return s;
    QorKalDataElementsI* elements = nullptr;
    if (QijStatus s = nativeArg(this, argv[1], "QorKalMain.QorKalDataElements", elements)) return s;
    if (!definition || !elements) throw QorKalImplMissing(__FILE__, __LINE__);
    configuration = new (env) QorKalRunConfigurationI(*definition, *elements);
  } else {
    std::vector<std::string> texts;
    for (int i = 0; i < argc; ++i) {
      char* text = nullptr;
      if (toCppString(argv[i], text)) return QIJ_STAT_ERROR;
      texts.emplace_back(text);
    }
    std::vector<const char*> data;
    for (size_t i = 1; i < texts.size(); ++i) data.push_back(texts[i].c_str());
    configuration = new (env) QorKalRunConfigurationI(env, texts[0].c_str(), data);
  }
  QorKalModelI* running = const_cast<QorKalModelI*>(factory->getKalModel());
  if (QorKalErrorHandlerI* handler = running->getErrorHandler()) configuration->setErrorHandler(*handler);
  if (QorKalSettingsI* settings = running->getSettings()) configuration->setSettings(*settings);
  configuration->setBasePath(running->getSourceName());
  object = factory->newInner(configuration, nullptr);
  return QIJ_STAT_OK;
}

// ---- projects ----

QorKalScriptMainProjectClass::QorKalScriptMainProjectClass(QorEnvI* env)
    : QorKalScriptMainNamedClass(env, "QorKalMain.QorKalProject", nullptr) {}

const char** QorKalScriptMainProjectClass::getPropertyNames() {
  static const char* names[] = {nullptr};
  return names;
}

const char** QorKalScriptMainProjectClass::getMethodNames() {
  static const char* names[] = {METHOD_END, "makeRunConfiguration", nullptr};
  return names;
}

QijStatus QorKalScriptMainProjectClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                   const QijHValuePtr* argv, QijHValuePtr& result) {
  if (index == 0) {
    if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
    return QorKalScriptEndMainObject(this, object, [](void* o) { delete static_cast<QorKalProjectI*>(o); });
  }
  if (index != 1) return QIJ_STAT_NOT_FOUND;
  if (checkArity(name, argc, 0, 1)) return QIJ_STAT_ERROR;
  std::string configurationName;
  if (argc == 1) {
    char* text = nullptr;
    if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
    configurationName = text ? text : "";
  }
  auto* project = objectOf<QorKalProjectI>(object);
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  QorKalProjectRunConfigurationI* configuration =
      project->makeRunConfiguration(argc == 1 ? configurationName.c_str() : nullptr);
  QorKalModelI* running = const_cast<QorKalModelI*>(factory->getKalModel());
  if (QorKalErrorHandlerI* handler = running->getErrorHandler()) configuration->setErrorHandler(*handler);
  if (QorKalSettingsI* settings = running->getSettings()) configuration->setSettings(*settings);
  return (QijStatus)factory->makeClassValue("QorKalMain.QorKalRunConfiguration", configuration, nullptr, nullptr,
                                            result);
}

QijStatus QorKalScriptMainProjectClass::construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv,
                                                  void*& object) {
  if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
  char* text = nullptr;
  if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  const char* path = factory->resolvePath(text ? text : "");
  QorEnvI* env = factory->getEnv();
  object = factory->newInner(new (env) QorKalProjectI(env, path), nullptr);
  return QIJ_STAT_OK;
}
