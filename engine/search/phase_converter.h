// Turns an integer search phase of the engine model into the engine's
// filters, choosers and search-phase goal.
#pragma once

#include <cstdint>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/memory/ext_array.h"

class QacGoalEngineState;
class QacIntVarFilter;
class QacIntValueFilter;
class QacVarFirstFilterI;
class QacVarChooserI;
class QacValueChooserI;
class QacSearchPhaseGoalI;
class QacLaObject;
class QacLaObjectArray;
class QacLaSearchPhase;
class QacZTRIntVarI;

class QacSearchPhaseConverter {
public:
  // Where the engine variable of a model variable node is found: the
  // engine's model converter.
  class VarSource {
  public:
    virtual ~VarSource() = default;
    virtual QacZTRIntVarI* getIntVar(const QacLaObject* node) const = 0;
  };

  QacSearchPhaseConverter(QacGoalEngineState* engine, const VarSource* vars);

  // Element i is the engine variable of node i; a missing array gives an
  // empty one.
  QacZTRIntVarArray createQacIntVarArray(const QacLaObjectArray* array);
  QacZTRIntVarArray createQacIntVarArray(const QacLaObjectArray* first, const QacLaObjectArray* second);
  static int32_t convertSelectionType(long type);
  // Null for a selector without a filter here.
  QacIntVarFilter* convertVarSelector(QacLaObject* selector, QacLaObjectArray* phaseVariables);
  QacIntValueFilter* convertValueSelector(QacLaObject* selector);
  // One evaluation per phase variable.
  double* convertExplicitVarEval(QacLaObject* evaluator, QacLaObjectArray* phaseVariables);
  double* convertVarIndex(QacLaObject* index, QacLaObjectArray* phaseVariables);
  QacVarFirstFilterI* convertFirstFilter(QacLaObject* selector, QacLaObjectArray* phaseVariables,
                                         QacZTRIntVarArray engineVariables);
  QacVarChooserI* convertVarChooser(QacLaObject* chooser, QacLaObjectArray* phaseVariables);
  QacValueChooserI* convertValueChooser(QacLaObject* chooser, QacLaObjectArray* phaseVariables);
  // The phase needs both choosers; the goal is named "(User phase)".
  QacSearchPhaseGoalI* convertUserSearchPhase(const QacLaSearchPhase* phase);

private:
  // The model array of the phase's variables when the chooser has user
  // parts, else null.
  const void* modelArrayOf(const QacLaObject* chooser, const QacLaObjectArray* phaseVariables);
  // Evaluations by phase position: k-th evaluation of the node's k-th
  // variable; the first one wins for a repeated variable.
  template <class Evaluation>
  double* byPosition(const QacLaObjectArray* own, QacLaObjectArray* phaseVariables, double defaultValue,
                     Evaluation evaluation);

  QacGoalEngineState* _engine;
  const VarSource* _vars;
  QacZTRExtArray<long> _positions;
};
