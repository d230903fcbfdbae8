// The goals that drive a restart search from inside the engine's search:
// the loops that run its steps, the goals that impose the objective range
// before a dive, and the small dive, marker and range goals.
#pragma once

#include <cstdint>

#include "engine/core/manager/objective.h"
#include "engine/search/restart/restart_pool.h"
#include "engine/search/restart/restart_search.h"

class QacZTRGoalI;
class QacZTRManagerI;
class QacZTRIntVarI;

// The objective range and the globally valid state, at the root of a dive.
QacZTRGoalI* QacImposeBeforeSearch(QacZTRManagerI* m, QacRestartSearch* search, const QacObjectiveValue& lower,
                                   const QacObjectiveValue& upper, QacRestartSearch::Improvement improvement);
QacZTRGoalI* QacImposeForFindingAnySolution(QacZTRManagerI* m, QacRestartSearch* search);
QacZTRGoalI* QacImposeForImprovingASolution(QacZTRManagerI* m, QacRestartSearch* search,
                                            QacRestartPool::Solution* solution);
// Runs the goal under a fail limit; *reached tells afterwards whether the
// limit stopped it.
QacZTRGoalI* QacNewDiveGoal(QacZTRManagerI* m, QacRestartSearch* search, QacZTRGoalI* goal, long failLimit,
                            int64_t* reached);
// The same inside [lower, upper] of the objective.
QacZTRGoalI* QacDiveGoal(QacZTRManagerI* m, QacRestartSearch* search, QacZTRGoalI* goal,
                         const QacObjectiveValue& lower, const QacObjectiveValue& upper, long failLimit,
                         int64_t* reached);
// Fails on an assignment of the forbidden solutions.
QacZTRGoalI* QacSkipForbidden(QacZTRManagerI* m, QacRestartSearch* search);
// *target = value when the search gets there.
QacZTRGoalI* QacSetVariableGoal(QacZTRManagerI* m, int64_t* target, long value);
QacZTRGoalI* QacFixVarRange(QacZTRManagerI* m, QacZTRIntVarI* var, long min, long max);
// Runs optimisation steps until one answers stop or solution (in *code).
QacZTRGoalI* QacOptimizationCall(QacZTRManagerI* m, QacRestartSearch* search, int64_t* code);
// Fixes the variables of the search to a stored solution's values where
// they are in their domains; tells whether some was not, and whether all
// variables ended fixed.
QacZTRGoalI* QacWarmstartGentleFixSol(QacZTRManagerI* m, QacRestartSearch* search, QacRestartPool::Solution* s,
                                      int64_t* inDomain, int64_t* allFixed);
