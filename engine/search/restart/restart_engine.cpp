#include "engine/search/restart/restart_engine.h"

#include <new>

#include "engine/core/engine/engine.h"
#include "engine/core/engine/int_objective.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/engine_callback.h"
#include "engine/search/conflict/conflict_aggregator.h"
#include "engine/search/conflict/conflict_record.h"
#include "engine/search/engine_state.h"
#include "engine/search/impact/impact_estimator.h"
#include "engine/search/strategy_manager.h"
#include "engine/search/restart/restart_goals.h"
#include "engine/search/restart/restart_search.h"

namespace {
// Clauses travel to and from the engine's other workers in records of type
// 8; an engine that is no worker keeps them.
class QacEngineConflictHost : public QacConflictHost {
public:
  QacEngineConflictHost(QacCPEngineI* engine, QacZTRManagerI* manager, QacAllocator* allocator)
      : QacConflictHost(manager, allocator), _engine(engine) {}
  long getWorkerId() const override { return _engine->getWorkerId(); }
  QacAllocator* getParallelAllocator() override { return _engine->getSearchInfoAllocator(); }
  void sendConflict(QacConflictAggregator::BroadcastedConflictClause* clause) override {
    if (!_engine->sendSearchInfo(QacSearchInfoType::RESTART_NOGOOD, &makeRecord, clause)) clause->destroy();
  }
  const QacConflictAggregator::BroadcastedConflictClause* receiveConflict() override {
    _held = nullptr;
    while (QacSearchInfo* record = _engine->receiveSearchInfo(QacSearchInfoType::RESTART_NOGOOD)) {
      _held = record;
      record->unref();
      if (QacBroadcastedConflictClausePtr clause = QacGetConflictOfRecord(record)) return clause;
    }
    _held = nullptr;
    return nullptr;
  }
  void releaseReceivedConflict() override { _held = nullptr; }

private:
  static QacSearchInfo* makeRecord(QacAllocator* allocator, const QacCPIRecordSource* source, void* clause) {
    return QacMakeSearchInfo<QacConflictSearchInfo>(
        allocator, source, static_cast<QacBroadcastedConflictClausePtr>(clause));
  }
  QacCPEngineI* _engine;
  QacSearchInfoRef _held;
};

class QacEngineRestartHost : public QacRestartHost {
public:
  QacEngineRestartHost(QacCPEngineI* engine, QacGoalEngineState* state, QacAllocator* allocator)
      : QacRestartHost(state, allocator) {
    getParameters().readFrom([engine](long id) { return engine->getParameterValue(id); });
    const long worker = engine->getWorkerId();
    setWorkerId(worker < 0 ? 0 : worker);
    // The engine's objective is one integer expression.
    if (auto* objective = dynamic_cast<QacCPIntObjectiveI*>(engine->getObjective()))
      setObjective(objective, objective->getExpr());
    _engine = engine;
  }
  void newLowerBound(const QacObjectiveValue& value) override { _engine->newQacLowerBound(value); }
  QacConflictHost* makeConflictHost(QacZTRManagerI* manager, QacAllocator* allocator) override {
    void* block = allocator->allocBlock(sizeof(QacEngineConflictHost));
    return new (block) QacEngineConflictHost(_engine, manager, allocator);
  }
  void readConflictParameters(QacConflictParameters& p) const override {
    p.readFrom([this](long id) { return _engine->getParameterValue(id); });
  }

private:
  QacCPEngineI* _engine;
};
// The engine's parameters as the estimator reads them.
class QacEngineParameterReader {
public:
  explicit QacEngineParameterReader(const QacCPEngineI* engine) : _engine(engine) {}
  long getIntParameter(long id) const { return static_cast<long>(_engine->getParameterValue(id)); }
  double getNumParameter(long id) const { return _engine->getParameterValue(id); }

private:
  const QacCPEngineI* _engine;
};

constexpr long ImpactMeasuresId = 18;

// Impacts are measured when ImpactMeasures is On. Auto asks for them only
// for search phases that need impacts or leave their strategy open, and
// the restart search runs only without phases: Auto measures nothing here.
void initializeImpact(QacCPEngineI* engine, QacGoalEngineState* state, QacAllocator* allocator,
                      QacZTRIntVarArray vars) {
  QacStrategyManagerI* manager = state->getStrategyManager();
  if (!manager || manager->getImpactEstimator()) return;
  if (static_cast<long>(engine->getParameterValue(ImpactMeasuresId)) != QacCPEngineParam::On) return;
  void* block = allocator->allocBlock(sizeof(QacIntImpactEstimator));
  auto* estimator = new (block) QacIntImpactEstimator(manager);
  QacImpactParameters parameters;
  parameters.readFrom(QacEngineParameterReader(engine));
  estimator->setParameters(parameters);
  if (auto* objective = dynamic_cast<QacCPIntObjectiveI*>(engine->getObjective()))
    estimator->setObjective(objective->getExpr(), 1, objective->getDirection() == QacObjective::Maximize);
  estimator->initialize(vars);
  manager->setImpactEstimator(estimator);
}
}  // namespace

QacZTRGoalI* QacEngineRestartGoal(QacCPEngineI* engine, QacGoalEngineState* state, QacAllocator* solveAllocator,
                                  QacZTRIntVarArray vars, const long* startingPoint) {
  void* hostBlock = solveAllocator->allocBlock(sizeof(QacEngineRestartHost));
  auto* host = new (hostBlock) QacEngineRestartHost(engine, state, solveAllocator);
  host->setDecisionVariables(vars);
  host->setStartingPoint(startingPoint);
  initializeImpact(engine, state, solveAllocator, vars);
  void* searchBlock = solveAllocator->allocBlock(sizeof(QacRestartSearch));
  auto* search = new (searchBlock) QacRestartSearch(host);
  search->initialize(vars, QacZTRIntVarArray());
  return QacDefaultRestartGoal(search);
}
