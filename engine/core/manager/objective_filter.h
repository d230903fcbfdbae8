// Objective filters: monitors that make a search optimise, and the default
// inference levels of the global constraints.
#pragma once

#include <cstdint>

#include "engine/core/manager/monitors.h"
#include "engine/core/manager/objective.h"

class QacZTRManagerI;

class QacZTRGeneralOptFilterI : public QacZTRSearchMonitorI {
public:
  enum State : int32_t { NoSolution = 0, Restarted = 1, Solved = 2 };

  // A test-only filter adds no cut; it rejects solutions worse than the last.
  QacZTRGeneralOptFilterI(const QacObjective* objective, long testOnly);
  void whenSuccess() override;
  void whenRestartSearch() override;
  void whenResumeSearch() override;

  const QacObjectiveValue& getBound() const { return _bound; }
  State getState() const { return static_cast<State>(_state); }

private:
  bool isActive() const;

  const QacObjective* _objective;
  int64_t _testOnly;
  QacObjectiveValue _bound;
  int32_t _state = NoSolution;
};

QacZTRGoalI* QacActivateObjectiveFilter(QacZTRManagerI* manager);
QacZTRGoalI* QacDeactivateObjectiveFilter(QacZTRManagerI* manager);

// The inference level each kind of global constraint takes by default.
class QacZTRDefaultFilterLevelI {
public:
  static constexpr int32_t KindCount = 9;

  explicit QacZTRDefaultFilterLevelI(QacZTRManagerI* manager);
  int32_t getFilterLevel(int32_t kind) const;
  void setFilterLevel(int32_t kind, int32_t level) { _level[kind] = level; }
  void reset();
  void saveLevel();

private:
  QacZTRManagerI* _manager;
  int64_t _level[KindCount];
};
