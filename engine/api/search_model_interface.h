// How the engine's search reaches the user evaluators and choosers of the
// modelling layer: model arrays are arrays of modelling variables, and each
// call gets an engine handle over the solver and the searching engine.
#pragma once

#include "engine/search/engine_state.h"

class QorCPI;
class QacEngineState;
class QorCPEngine;
class QacLaObjectArray;

class QorCPSearchModelInterface : public QacSearchModelInterfaceI {
 public:
  QorCPSearchModelInterface(QorCPI* cp, const QacEngineState* state) : _cp(cp), _state(state) {}
  // evaluator: a QorIntVarEvalI; modelArray: the QorArrayI of a QorIntVarArray.
  double evalVar(void* evaluator, const void* modelArray, long index) override;
  // evaluator: a QorIntValueEvalI; modelVar: a modelling variable.
  double evalValue(void* evaluator, const void* modelVar, long value) override;
  long getSize(const void* modelArray) override;
  // chooser: a QorIntVarChooserI or a QorIntValueChooserI.
  long chooseVar(void* chooser, const void* modelArray) override;
  long chooseValue(void* chooser, const void* modelArray, long index) override;
  const void* getModelVar(const void* modelArray, long index) override;
  // The engine variable of an extracted modelling variable, null otherwise.
  QacZTRIntVarI* getIntVarFromModel(const void* modelVar) override;
  // A QorIntVarArray of the modelling variables of the nodes; the solver
  // ends it when the next search starts.
  const void* getModelArray(const QacLaObjectArray* variables) override;
  const QacEngineState* getState() const { return _state; }

 private:
  QorCPEngine engine() const;

  QorCPI* _cp;
  const QacEngineState* _state;
};
