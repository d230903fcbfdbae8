// What the engine instance reads of its service engine while it drives a
// search and writes the search log.
#pragma once

#include "engine/core/instance/engine_view.h"

class QacCPServiceEngineI;

class QacCPServiceEngineView : public QacCPIEngineView {
 public:
  explicit QacCPServiceEngineView(QacCPServiceEngineI* engine) : _engine(engine) {}

  QacCPEngineI* getEngine() const override;
  bool hasObjective() const override;
  long getNumberOfVariables() const override;
  long getNumberOfConstraints() const override;
  long getConcreteSearchType() const override;
  double getInitialProcessTime() const override;
  double getExtractionTimerTime() const override;
  void recordInfoBeforeRootProp() override;
  double getLogSearchSpaceBefore() const override { return _rootLogSearchSpace; }
  double getLogSearchSpace() const override;
  long getMemoryUsageBefore() const override { return _rootMemoryUsage; }
  long getNumberOfUnboundModelVariablesBefore() const override { return _rootUnboundVariables; }
  long getNumberOfUnboundModelVariables() const override;
  bool isInSearch() const override;
  long restore(const void* solution) override;
  long getFailStatus() const override;
  long getNumberOfSolutions() const override;
  // The engine's bounds in the layer's form; null without objective.
  const QacLaObjectiveValue* getUpperBound() const override;
  const QacLaObjectiveValue* getLowerBound() const override;
  long getIntInfo(long id) const override;
  double getNumInfo(long id) const override;
  void startSearch() override;
  long searchNext() override;
  void endSearch() override;
  void clear() override;
  void syncWithModelIfNecessary() override;
  // The instance's event map reaches the engine's searches.
  void setOutputCallbackMap(const QacEngineCallbackMapI* map) override;

 private:
  QacCPServiceEngineI* _engine;
  double _rootLogSearchSpace = 0;
  long _rootMemoryUsage = 0;
  long _rootUnboundVariables = 0;
};
