// Which search each worker of a parallel search runs, and how many workers a
// search gets. Pure rules over parameters and model facts.
#pragma once

#include <cstdint>

#include "engine/core/instance/constants.h"

// The search types' values are the catalog's.
namespace QacWorkerSearchType {
enum : long {
  Auto = QacCPIConstants::Auto,
  DepthFirst = QacCPIConstants::DepthFirst,
  Restart = QacCPIConstants::Restart,
  MultiPoint = QacCPIConstants::MultiPoint,
  IterativeDiving = QacCPIConstants::IterativeDiving,
  Neighborhood = QacCPIConstants::Neighborhood,
  LinearOptimization = QacCPIConstants::LinearOptimization,
  Count = LinearOptimization - DepthFirst + 1
};
}  // namespace QacWorkerSearchType

// "Auto", "DepthFirst", ..., "Neighborhood"; null for any other value.
const char* QacGetSearchTypeName(long type);

// The automatic type of worker n of a model without intervals.
long QacGetAutoIntegerSearchType(long worker, long usesDepthFirst, long alternate, long noObjective,
                                 long customConstraints);

// The type of worker n of `workers`: from the six counts by type when given,
// else searchType when set, else the automatic mix; -1 for a worker outside.
long QacGetNthWorkerSearchType(long worker, long workers, const int64_t* countsByType, long searchType,
                               double restartProp, long usesDepthFirst, long scheduling, long noObjective,
                               long customConstraints);

// Set once from QAC_USE_NEIGHBORHOOD_SEARCH_WHEN_AUTO_SEARCH_TYPE.
bool QacUseNeighborhoodWhenAutoSearchType();

// The type a worker's engine really runs: the engines of multi-point,
// decoder, local and linear searches do not exist here, so those workers
// run the restart search.
long QacGetRunnableWorkerSearchType(long type);
