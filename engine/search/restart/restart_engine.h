// The restart search as the default search of a tree-search engine.
#pragma once

#include "engine/core/arith/int_arrays.h"

class QacAllocator;
class QacCPEngineI;
class QacGoalEngineState;
class QacZTRGoalI;

// The goal that runs a new restart search over the decision variables,
// built on the engine's solve allocator with the engine's parameters; a
// starting point gives one value per variable (QacRestartPool::Unfixed for
// none) and lives as long as the search.
QacZTRGoalI* QacEngineRestartGoal(QacCPEngineI* engine, QacGoalEngineState* state, QacAllocator* solveAllocator,
                                  QacZTRIntVarArray vars, const long* startingPoint = nullptr);
