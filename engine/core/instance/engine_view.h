// The figures the engine instance reads from its service engine and its
// latest search records while it writes the search log and answers status
// questions. The service engine and the records answer through it.
#pragma once

#include <iosfwd>

class QacCPEngineI;
class QacEngineCallbackMapI;
class QacLaObject;
class QacLaObjectiveValue;

class QacCPIEngineView {
 public:
  virtual ~QacCPIEngineView() = default;

  // The tree-search engine behind the view; null when none answers queries.
  virtual QacCPEngineI* getEngine() const { return nullptr; }

  // Model figures of the header.
  virtual bool hasObjective() const = 0;
  virtual long getNumberOfVariables() const { return 0; }
  virtual long getNumberOfConstraints() const { return 0; }
  virtual long getNumberOfSearchPhases() const { return 0; }
  virtual long getNumberOfBlackboxes() const { return 0; }
  virtual long getNumberOfExtractablesEliminated() const { return 0; }
  virtual long getNumberOfConstraintsGenerated() const { return 0; }
  virtual long getNumberOfStrongAnnotations() const { return 0; }
  virtual long getNumberOfUnstrengthenedAnnotations() const { return 0; }
  virtual double getStrengtheningTime() const { return 0.0; }
  virtual bool hasStartingPoint() const { return false; }
  virtual long getConcreteSearchType() const { return 25; }
  virtual double getInitialProcessTime() const { return 0.0; }
  virtual double getExtractionTimerTime() const { return 0.0; }

  // Figures before root propagation, recorded once the model is extracted.
  virtual void recordInfoBeforeRootProp() {}
  virtual double getLogSearchSpaceBefore() const { return 0.0; }
  virtual double getLogSearchSpace() const { return 0.0; }
  virtual long getMemoryUsageBefore() const { return 0; }
  virtual long getNumberOfUnboundModelVariablesBefore() const { return 0; }
  virtual long getNumberOfUnboundModelVariables() const { return 0; }

  // Search state.
  virtual bool isInSearch() const { return false; }
  virtual long getMode() const { return 0; }
  virtual long getFailStatus() const { return 12; }
  virtual long getNumberOfSolutions() const { return 0; }
  // The incumbent's objective value and the best bound; null when missing.
  virtual const QacLaObjectiveValue* getUpperBound() const { return nullptr; }
  virtual const QacLaObjectiveValue* getLowerBound() const { return nullptr; }
  virtual bool hasProof() const { return false; }
  // The engine search type of the latest model information.
  virtual long getModelInfoSearchType() const { return 25; }

  // The text of the engine's last decision.
  virtual const char* getDecisionDescription() const { return ""; }
  // Informations by catalog id.
  virtual long getIntInfo(long id) const = 0;
  virtual double getNumInfo(long id) const = 0;

  // The range of an expression in the incumbent; throws "No solution
  // available." without one.
  virtual void evalFloatRange(const QacLaObject* expression, double& lo, double& hi) const;

  // The map through which the engine reports its events to the instance.
  virtual void setOutputCallbackMap(const QacEngineCallbackMapI*) {}

  // Search steps of the engine that serves the instance.
  virtual void startSearch() {}
  // Non-zero when a solution was found.
  virtual long searchNext() { return 0; }
  virtual void endSearch() {}
  virtual long propagate(const void* /*goal*/, long /*flags*/) { return 0; }
  // Sets the engine to a solution of the caller's model; non-zero when its
  // values hold together.
  virtual long restore(const void* /*solution*/) { return 0; }
  virtual void clear() {}
  virtual void endAnyCurrentSearchAndSynchronize() {}
  virtual void syncWithModelIfNecessary() {}

  // The engine's own statistics lines, written after the closing block.
  virtual void printStat(std::ostream&) const {}
};
