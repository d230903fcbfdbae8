#include "engine/search/restart/restart_engine.h"

#include <new>

#include "engine/core/engine/engine.h"
#include "engine/core/engine/int_objective.h"
#include "engine/core/memory/allocators.h"
#include "engine/search/engine_state.h"
#include "engine/search/restart/restart_goals.h"
#include "engine/search/restart/restart_search.h"

namespace {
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

private:
  QacCPEngineI* _engine;
};
}  // namespace

QacZTRGoalI* QacEngineRestartGoal(QacCPEngineI* engine, QacGoalEngineState* state, QacAllocator* solveAllocator,
                                  QacZTRIntVarArray vars, const long* startingPoint) {
  void* hostBlock = solveAllocator->allocBlock(sizeof(QacEngineRestartHost));
  auto* host = new (hostBlock) QacEngineRestartHost(engine, state, solveAllocator);
  host->setDecisionVariables(vars);
  host->setStartingPoint(startingPoint);
  void* searchBlock = solveAllocator->allocBlock(sizeof(QacRestartSearch));
  auto* search = new (searchBlock) QacRestartSearch(host);
  search->initialize(vars, QacZTRIntVarArray());
  return QacDefaultRestartGoal(search);
}
