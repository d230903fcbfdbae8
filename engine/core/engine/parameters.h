// The engine parameters that the tree-search engine reads, by catalogue id.
// A plain record until the full parameter set takes its place.
#pragma once

#include <cstdint>
#include <limits>

namespace QacCPEngineParam {
enum Id : long {
  DefaultInferenceLevel = 1,
  LogVerbosity = 11,
  LogPeriod = 12,
  SearchType = 13,
  RandomSeed = 14,
  PackApproximationSize = 22,
  FloatDisplay = 24,
  SeedRandomOnSolve = 30,
  TemporalRelaxation = 44,
  TemporalRelaxationLevel = 45,
  PresolveTransformers = 68,
  TimeLimit = 1003,
  SyncLog = 1044,
  ValueFilterBestMinNumValues = 1103,
  ValueFilterBestMaxSol = 1104,
  StrategyMgrInit = 1198,
  MemorizeSolution = 1252,
  ValueFilterBestSolProportion = 1312,
  DefaultPrecision = 1354,
  SolveTimeOffset = 1359,
};
// Symbolic values.
enum Value : long { Auto = -1, Off = 0, On = 1, Default = 2, Low = 3, Basic = 4, Medium = 5, Extended = 6,
                    Quiet = 20, Terse = 21, Restart = 25, LinearOptimization = 29 };
}  // namespace QacCPEngineParam

struct QacCPEngineParameters {
  long defaultInferenceLevel = QacCPEngineParam::Basic;
  long logVerbosity = QacCPEngineParam::Quiet;
  long logPeriod = 1000;
  long searchType = QacCPEngineParam::Auto;
  long randomSeed = 0;
  long packApproximationSize = 512;
  long floatDisplay = 8;
  long seedRandomOnSolve = 1;
  long temporalRelaxation = QacCPEngineParam::On;
  long temporalRelaxationLevel = 2;
  long presolveTransformers = 0;
  double timeLimit = std::numeric_limits<double>::max();
  long syncLog = 0;
  long valueFilterBestMinNumValues = 3;
  long valueFilterBestMaxSol = 10;
  long strategyMgrInit = 1;
  long memorizeSolution = 0;
  double valueFilterBestSolProportion = 0;
  double defaultPrecision = 1e-10;
  double solveTimeOffset = 0;

  // The slot of an integer parameter; null for an id the record does not hold.
  long* intSlot(long id);
  double* numSlot(long id);
};
