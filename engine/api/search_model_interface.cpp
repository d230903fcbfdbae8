#include "engine/api/search_model_interface.h"

#include <mutex>
#include <vector>

#include "engine/api/qorcp_engine.h"
#include "engine/api/qorsolver.h"
#include "engine/api/search_phases.h"
#include "engine/core/engine/engine.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/nodes.h"
#include "modelling/expr/expr_arrays.h"

namespace {

QorIntVarArray varsOf(const void* modelArray) {
  return QorIntVarArray(static_cast<QorArrayI*>(const_cast<void*>(modelArray)));
}

// The handles the engine keeps are the addresses the extraction gave it:
// each is checked for its kind before use.
template <class T>
T* as(void* handle, const char* expected) {
  auto* object = static_cast<QorExtensibleRttiEnvObjectI*>(handle);
  if (!object || !object->isType(T::GetTypeInfo())) throw QorCP::Exception(-1, expected);
  return static_cast<T*>(object);
}

}  // namespace

QorCPEngine QorCPSearchModelInterface::engine() const { return QorCPEngine(_cp, _state); }

double QorCPSearchModelInterface::evalVar(void* evaluator, const void* modelArray, long index) {
  QorIntVarArray vars = varsOf(modelArray);
  return as<QorIntVarEvalI>(evaluator, "QorIntVarEval expected.")->eval(engine(), vars(index));
}

double QorCPSearchModelInterface::evalValue(void* evaluator, const void* modelVar, long value) {
  QorIntVar x(static_cast<QorNumVarI*>(const_cast<void*>(modelVar)));
  return as<QorIntValueEvalI>(evaluator, "QorIntValueEval expected.")->eval(engine(), x, value);
}

long QorCPSearchModelInterface::getSize(const void* modelArray) { return modelArray ? varsOf(modelArray).getSize() : 0; }

long QorCPSearchModelInterface::chooseVar(void* chooser, const void* modelArray) {
  return as<QorIntVarChooserI>(chooser, "QorIntVarChooser expected.")->choose(engine(), varsOf(modelArray));
}

long QorCPSearchModelInterface::chooseValue(void* chooser, const void* modelArray, long index) {
  return as<QorIntValueChooserI>(chooser, "QorIntValueChooser expected.")->choose(engine(), varsOf(modelArray), index);
}

const void* QorCPSearchModelInterface::getModelVar(const void* modelArray, long index) {
  return varsOf(modelArray)[index];
}

QacZTRIntVarI* QorCPSearchModelInterface::getIntVarFromModel(const void* modelVar) {
  const QacLaObject* node = _cp->getLayerData(static_cast<const QorExtractableI*>(modelVar));
  QacCPServiceEngineI* service = _cp->getServiceEngine();
  return node && service ? service->getIntVar(node) : nullptr;
}

const void* QorCPSearchModelInterface::getModelArray(const QacLaObjectArray* variables) {
  if (!variables) return nullptr;
  QorIntVarArray vars(QorEnv(_cp->getEnv()), 0);
  for (long i = 0; i < variables->getNbChildren(); ++i) {
    auto* x = const_cast<QorExtractableI*>(_cp->getModelData(variables->getChild(i)));
    if (!x || !x->isType(QorNumVarI::GetTypeInfo())) {
      vars.end();
      throw QorCP::Exception(-1, "Search phase variable without a model variable.");
    }
    vars.add(QorIntVar(static_cast<QorNumVarI*>(x)));
  }
  _cp->keepSearchModelArray(vars.getImpl());
  return vars.getImpl();
}

// ---- the solver's interfaces, one per engine that searches ----

struct QorCPI::SearchInterfaces {
  std::mutex lock;
  std::vector<QorCPSearchModelInterface*> interfaces;
  std::vector<QorArrayI*> arrays;
};

QacSearchModelInterfaceI* QorCPI::getSearchModelInterface(const QacEngineState* state) {
  if (!_searchInterfaces) _searchInterfaces = new SearchInterfaces;
  std::lock_guard<std::mutex> guard(_searchInterfaces->lock);
  for (QorCPSearchModelInterface* mi : _searchInterfaces->interfaces)
    if (mi->getState() == state) return mi;
  _searchInterfaces->interfaces.push_back(new QorCPSearchModelInterface(this, state));
  return _searchInterfaces->interfaces.back();
}

void QorCPI::keepSearchModelArray(QorArrayI* array) {
  std::lock_guard<std::mutex> guard(_searchInterfaces->lock);
  _searchInterfaces->arrays.push_back(array);
}

void QorCPI::releaseSearchModelInterfaces() {
  if (!_searchInterfaces) return;
  for (QorCPSearchModelInterface* mi : _searchInterfaces->interfaces) delete mi;
  if (!getEnv()->isEnding())
    for (QorArrayI* array : _searchInterfaces->arrays) QorIntVarArray(array).end();
  delete _searchInterfaces;
  _searchInterfaces = nullptr;
}
