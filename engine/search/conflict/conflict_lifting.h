// The generate-and-store search of the repair search: a credit-bounded
// depth-first search that, when its credit runs out, records each refuted
// left branch of its current branch as a conflict on the decision path.
#pragma once

#include "engine/core/arith/int_arrays.h"

class QacDecisionPath;
class QacZTRGoalI;
class QacZTRManagerI;

// credit is owned by the caller and read back after the search.
QacZTRGoalI* QacDRGenerateAndStoreConflict(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath* path,
                                           long& credit);
