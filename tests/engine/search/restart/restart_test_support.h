// A restart search over a small store: variables, constraints and an
// objective expression, with the host the search reads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../search_test_support.h"
#include "engine/core/engine/int_objective.h"
#include "engine/core/util/random.h"
#include "engine/search/engine_state.h"
#include "engine/search/restart/restart_goals.h"
#include "engine/search/restart/restart_host.h"
#include "engine/search/restart/restart_search.h"
#include "engine/search/strategy_manager.h"

namespace kal_test {

// Records the one-time log lines.
class TestRestartHost : public QacRestartHost {
public:
  using QacRestartHost::QacRestartHost;
  void writeUniqueLogMessage(long i) override { messages.push_back(i); }
  std::vector<long> messages;
};

// A goal that runs a function once and succeeds.
class CallGoal : public QacZTRGoalI {
public:
  CallGoal(QacZTRManagerI* m, std::function<void()> f) : QacZTRGoalI(m), _f(std::move(f)) {}
  QacZTRGoalI* execute() override {
    _f();
    return nullptr;
  }

private:
  std::function<void()> _f;
};

struct RestartFixture {
  SearchStore store;
  std::unique_ptr<QacGoalEngineState> state;
  // Applies the decisions, so that the search's branch tracker sees them.
  std::unique_ptr<QacStrategyManagerI> strategy;
  std::unique_ptr<TestRestartHost> host;
  QacZTRIntExpI* objective = nullptr;
  QacRestartSearch* search = nullptr;

  explicit RestartFixture(const std::vector<Domain>& domains) : store(domains) {
    state = std::make_unique<QacGoalEngineState>(store.m());
    strategy = std::make_unique<QacStrategyManagerI>(state.get());
    state->setStrategyManager(strategy.get());
    host = std::make_unique<TestRestartHost>(state.get(), state->getAllocator());
    host->setDecisionVariables(store.array());
  }
  QacZTRManagerI* m() const { return store.m(); }
  void setObjective(QacZTRIntExpI* e, QacObjective::Direction direction) {
    objective = e;
    host->setObjective(new (m()) QacCPIntObjectiveI(m(), direction, e), e);
  }
  QacRestartSearch* build(long seed = 0) {
    m()->getRandom()->reSeed(seed);
    void* block = state->getAllocator()->allocBlock(sizeof(QacRestartSearch));
    search = new (block) QacRestartSearch(host.get());
    search->initialize(store.array(), QacZTRIntVarArray());
    return search;
  }
  // The objective value of each solution the default restart goal reports.
  std::vector<long> objectives() {
    std::vector<long> out;
    QacZTRSearchI* s = m()->startSearch(QacDefaultRestartGoal(search));
    while (s->next()) out.push_back(objective ? objective->getMin() : 0);
    s->endSearch();
    return out;
  }
  // Runs f inside a search, as the restart goals do.
  void inSearch(std::function<void()> f) {
    QacZTRSearchI* s = m()->startSearch(new (m()) CallGoal(m(), std::move(f)));
    s->next();
    s->restart();
    s->endSearch();
  }
};

}  // namespace kal_test
