// The phase extractor over a solver object: phase variables reach the engine
// model through the solver's layer extractor.
#include <sstream>

#include "engine/api/laextract.h"
#include "engine/api/phase_extractor.h"
#include "engine/api/qorsolver.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/phase_nodes.h"
#include "engine/api/search_phases.h"
#include "engine/core/engine/allocators.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/objects/extractable.h"

namespace {

class SolverVarSource : public QorLaPhaseExtractor::VarSource {
 public:
  explicit SolverVarSource(QorCPI* solver) : _solver(solver) {}

  // A variable the solver does not use yet is extracted, unless the engine
  // model was read from a file: then a phase may only name its variables.
  void extractForSearchPhase(const QorExtractableI* var) override {
    if (_solver->getUseCount(var) != 0) return;
    if (_solver->isModelFromFile()) {
      if (const char* name = var->getName()) throw QacLaErrorReporter::exceptionPhaseVariableNotInModel(name);
      std::ostringstream text;
      var->display(text);
      throw QacLaErrorReporter::exceptionPhaseUnnamedVariableNotInModel(text.str().c_str());
    }
    layer()->extractObject(var);
  }
  QacLaObject* getExtractedObjectArray(const QorExtractableArray& vars) override {
    return layer()->getExtractedObjectArray(QorIntExprArray(vars.getImpl()));
  }
  QacLaObject* getExtractedIntervalVarArray(const QorExtractableArray& vars) override {
    return flavored(vars, QacLaFlavor::IntervalVarArray);
  }
  QacLaObject* getExtractedSequenceVarArray(const QorExtractableArray& vars) override {
    return flavored(vars, QacLaFlavor::SequenceVarArray);
  }

 private:
  QorLaExtractorI* layer() const {
    QorLaExtractorI* extractor = _solver->getLayerExtractor();
    if (!extractor) throw QorCP::Exception(-1, "The solver has no layer extractor.");
    return extractor;
  }
  QacLaObject* flavored(const QorExtractableArray& vars, QacLaFlavor flavor) {
    long n = 0;
    QacLaObject** nodes = layer()->getExtractedObjectArray(vars, n);
    return _solver->getLayerModel()->createFlavoredObjectArray(n, nodes, flavor);
  }

  QorCPI* _solver;
};

}  // namespace

QorLaPhaseExtractor::QorLaPhaseExtractor(QorCPI* solver)
    : QorLaPhaseExtractor(solver, solver->getLayerModel(), nullptr) {
  _ownSource = new SolverVarSource(solver);
  _source = _ownSource;
}

QacLaObject* QorCPI::extractSearchPhase(const void* phase) {
  if (!_phaseExtractor) _phaseExtractor = QacNewIn<QorLaPhaseExtractor>(_persistentAllocator, this);
  if (!phase) throw QorCP::EmptyHandle("QorCP::extractSearchPhase - empty QorSearchPhase handle");
  return _phaseExtractor->extractSearchPhase(const_cast<QorSearchPhaseI*>(static_cast<const QorSearchPhaseI*>(phase)));
}

QacLaObject* QorCPI::extractUserSearchPhase(long i) {
  return i >= 0 && i < getNumberOfUserPhases() ? extractSearchPhase(getUserPhase(i)) : nullptr;
}
