#include "engine/api/search_model_interface.h"

#include "engine/api/qorcp_engine.h"
#include "engine/api/qorsolver.h"
#include "engine/api/search_phases.h"
#include "engine/core/engine/engine.h"
#include "engine/core/service/service_engine.h"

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
