// Turns a search phase of the modelling layer, with its choosers, selectors
// and evaluators, into nodes of the engine model.
#pragma once

#include "engine/core/memory/allocators.h"
#include "engine/core/memory/ext_array.h"

class QorCPI;
class QacLaModel;
class QacLaObject;
class QacLaSearchPhase;
class QacLaIntArray;
class QacLaFloatArray;
class QorExtensibleRttiEnvObjectI;
class QorExtractableI;
class QorExtractableArray;
class QorIntArray;
class QorNumArray;
class QorSearchPhaseI;
class QorIntVarChooserI;
class QorIntValueChooserI;
class QorVarSelectorI;
class QorValueSelectorI;
class QorIntVarEvalI;
class QorIntValueEvalI;
class QorExplicitVarRootI;
class QorExplicitValueEvalI;
class QorValueIndexI;

class QorLaPhaseExtractor {
 public:
  // Where the variables of a phase become engine-model nodes: the solver's
  // layer extractor.
  class VarSource {
   public:
    virtual ~VarSource() = default;
    // Makes sure a variable named by a phase is extracted.
    virtual void extractForSearchPhase(const QorExtractableI* var) = 0;
    // Engine-model arrays over extracted variables.
    virtual QacLaObject* getExtractedObjectArray(const QorExtractableArray& vars) = 0;
    virtual QacLaObject* getExtractedIntervalVarArray(const QorExtractableArray& vars) = 0;
    virtual QacLaObject* getExtractedSequenceVarArray(const QorExtractableArray& vars) = 0;
  };

  // Over the solver's engine model and layer extractor.
  explicit QorLaPhaseExtractor(QorCPI* solver);
  // Over a given engine model and variable source (not owned).
  QorLaPhaseExtractor(QorCPI* solver, QacLaModel* model, VarSource* source);
  ~QorLaPhaseExtractor();
  QorLaPhaseExtractor(const QorLaPhaseExtractor&) = delete;
  QorLaPhaseExtractor& operator=(const QorLaPhaseExtractor&) = delete;

  QacLaSearchPhase* extractSearchPhase(QorSearchPhaseI* phase);
  QacLaObject* extractIntVarChooser(QorIntVarChooserI* chooser);
  QacLaObject* extractIntValueChooser(QorIntValueChooserI* chooser);
  QacLaObject* extractVarSelector(QorVarSelectorI* selector);
  QacLaObject* extractValueSelector(QorValueSelectorI* selector);
  QacLaObject* extractIntVarEval(QorExtensibleRttiEnvObjectI* eval);
  QacLaObject* extractIntValueEval(QorExtensibleRttiEnvObjectI* eval);
  QacLaObject* extractSimpleIntVarEval(QorIntVarEvalI* eval);
  QacLaObject* extractSimpleIntValueEval(QorIntValueEvalI* eval);
  QacLaObject* extractExplicitVarEval(QorExplicitVarRootI* root);
  QacLaObject* extractExplicitValueEval(QorExplicitValueEvalI* eval);
  QacLaObject* extractExplicitValueEval(QorValueIndexI* eval);

  QacLaIntArray* createIntArray(QorIntArray values);
  QacLaFloatArray* createFloatArray(QorNumArray values);
  QacLaFloatArray* createFloatArray(QorIntArray values);
  QacLaFloatArray* createFloatEvalArray(QorExplicitVarRootI* root);

  QacLaModel* getModel() const { return _model; }

 private:
  QacLaObject* extractVariables(const QorExtractableArray& vars, unsigned kind);

  QorCPI* _solver;
  QacLaModel* _model;
  VarSource* _source;
  VarSource* _ownSource;
  QacFastAllocator _allocator;
  QacZTRExtArray<QacLaObject*> _objects;
  QacZTRExtArray<double> _numbers;
  QacZTRExtArray<long> _integers;
};

// Parts of a selector node: its evaluator, selection type and parameter (null,
// 0 and 0.0 for anything but a smallest or largest selector).
QacLaObject* QacLaGetEvaluator(const QacLaObject* selector);
long QacLaGetSelectionType(const QacLaObject* selector);
double QacLaGetTolerance(const QacLaObject* selector);
