// The portfolios of dive goals a restart search completes its partial
// assignments with: one for decision problems ("Decision"), one for
// optimisation ("Optimization"). A dive goal runs one integer strategy over
// the decision variables and keeps statistics of its dives.
#pragma once

#include <cstdint>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/objective.h"
#include "engine/core/memory/ext_array.h"
#include "engine/search/goal_factory.h"

class QacRestartHost;
class QacZTRGoalI;
class QacZTRGoalArray;

// Dives of one goal: calls, successes and how close they came.
class QacCallStats {
public:
  QacCallStats() = default;
  // One dive: the plug-in that ran it (-1 none), the fewest unbound
  // decision variables reached, and the branches and fails it used.
  void update(long plugIn, long minUnbound, long branches, long fails);
  void newCall(long) { ++_calls; }
  void reset() { *this = QacCallStats(); }
  // Halves the totals once they pass maxCalls calls.
  void weaken(long maxCalls, long resetSuccess);
  double getAverageFree() const { return _calls ? double(_freeSum) / double(_calls) : 0.0; }

  long _calls = 0;
  long _successes = 0;
  long _freeSum = 0;
  long _branchSum = 0;
  long _failSum = 0;
  // The fewest unbound variables of one dive; 2^53 - 1 before any.
  long _minFree = (1L << 53) - 1;
  QacObjectiveValue _bestObjective;
};

class QacRestartCompletion {
public:
  enum State : int32_t { ACTIVE = 0, INACTIVE = 1, TRIAL = 2 };
  using Importance = QacIntegerGoalFactory::Importance;

  class DiveGoal : public QacCallStats {
  public:
    long _id = 0;
    QacZTRGoalI* _goal = nullptr;
    int32_t _state = ACTIVE;
    int32_t _importance = QacIntegerGoalFactory::Hard;
    QacZTRGoalI* getGoal() const { return _goal; }
  };

  class Portfolio {
  public:
    Portfolio(QacRestartCompletion* completion, const char* name);
    const char* getName() const { return _name ? _name : "?"; }
    long getSize() const { return _goals.getSize(); }
    DiveGoal* getGoal(long i) const { return _goals[i]; }
    void add(DiveGoal* goal);
    void setAllActive();
    void updateActiveGoal();
    void deactivate(DiveGoal* goal);
    long getNbActive() const { return _active; }
    DiveGoal* getRandomGoal();
    DiveGoal* getActiveGoal(long k) const;
    // Drops from the draw the goals whose dives end clearly further from a
    // solution than the best goal's, once each had its minimum runs.
    DiveGoal* getSelectedGoalDuo();
    void fillWithGoals(QacZTRExtArray<DiveGoal*>* out, long maxImportance) const;
    QacZTRGoalArray getQacGoalArray(QacZTRManagerI* m, long maxImportance) const;
    void resetStats();
    void weakenStats(long maxCalls, long resetSuccess);

    QacRestartCompletion* getCompletion() const { return _completion; }

    // The choice of the goal that completes the portfolio's variables in an
    // optimisation dive: by the goals' successes, by how deep their dives
    // went, or uniformly.
    double getSuccessMeasure(const DiveGoal* goal) const;
    double getAverageDiveDepth(const DiveGoal* goal, long maxFree) const;
    long computeMaxFreeVar() const;
    bool solutionFound() const;
    DiveGoal* selectGoalIndexUsingSuccess();
    DiveGoal* selectGoalIndexUsingDeepestDive();
    // Null when every variable is bound already.
    DiveGoal* chooseGoal(long useStatistics);

  private:
    const char* _name;
    QacRestartCompletion* _completion;
    QacZTRExtArray<DiveGoal*> _goals;
    long _active = 0;
    QacZTRIntVarArray _vars;
    friend class QacRestartCompletion;
  };

  // Walks the goals of a portfolio up to an importance, with wrap-around.
  class PortfolioIterator {
  public:
    PortfolioIterator() = default;
    void bind(Portfolio* portfolio) { _portfolio = portfolio; }
    // Selects the goals of importance at most `maxImportance`; index 0.
    void initialize(long maxImportance);
    // Selects again with the last importance.
    void initialize() { initialize(_maxImportance); }
    long getSize() const { return _count; }
    long getIndex() const { return _index; }
    void setIndex(long i) { _index = i; }
    bool atEnd() const { return _index >= _count; }
    DiveGoal* getGoal() const { return _count ? _selected[_index % _count] : nullptr; }
    DiveGoal* getGoal(long i) const { return _selected[i]; }
    void next() { ++_index; }
    // Advances; at the end goes back to 0 and answers true.
    bool nextAndLoop();
    long _rotationStart = 0;

  private:
    Portfolio* _portfolio = nullptr;
    long _maxImportance = 3;
    long _index = 0;
    long _count = 0;
    DiveGoal** _selected = nullptr;
    long _capacity = 0;
    friend class QacRestartCompletion;
  };

  explicit QacRestartCompletion(QacRestartHost* host);
  QacRestartHost* getHost() const { return _host; }
  // Builds both portfolios over the decision variables.
  void initialize(QacZTRIntVarArray vars);
  Portfolio* getDecisionPortfolio() { return &_decision; }
  Portfolio* getOptimizationPortfolio() { return &_optimization; }
  // The decision portfolio's goal to dive with next: drawn among the active
  // ones when index < 0, else the index-th active one.
  DiveGoal* getDecDiveGoal(long index);
  // The completion of an optimisation dive: every variable by a goal chosen
  // afresh, then the objective.
  QacZTRGoalI* getOptSolutionGoal() const;
  // The goal completing phase i of the optimisation portfolio (there is
  // one phase: every decision variable), then the next phases.
  QacZTRGoalI* optComplete(long i) const;
  // The goal that fixes the objective once every decision variable is.
  QacZTRGoalI* getFinishingGoal() const;
  void resetStats();
  void weakenStats(long maxCalls, long resetSuccess);
  void useStartingPointGoal() {}

private:
  void fill(Portfolio* portfolio, QacIntegerGoalFactory::StrategyList* strategies, QacZTRIntVarArray vars);
  DiveGoal* newDiveGoal(QacZTRGoalI* goal, int32_t importance);

  QacRestartHost* _host;
  Portfolio _decision;
  Portfolio _optimization;
  long _diveGoalCounter = 0;
  long _minGoalRuns = 30;
  friend class Portfolio;
};
