// Ids of the engine and instance parameters that the tree-search engine
// reads, and the symbolic values it tests.
#pragma once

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
  ConversionCleanup = 1057,
  ValueFilterBestMinNumValues = 1103,
  ValueFilterBestMaxSol = 1104,
  StrategyMgrInit = 1198,
  MemorizeSolution = 1252,
  ValueFilterBestSolProportion = 1312,
  DefaultPrecision = 1354,
  SolveTimeOffset = 1359,
};
enum Value : long { Auto = -1, Off = 0, On = 1, Default = 2, Low = 3, Basic = 4, Medium = 5, Extended = 6,
                    Quiet = 20, Terse = 21, Restart = 25, LinearOptimization = 29,
                    // Fail statuses, in the order of the core manager's.
                    SearchHasNotFailed = 12, SearchHasFailedNormally = 13, SearchStoppedByLimit = 14,
                    SearchStoppedByLabel = 15, SearchStoppedByExit = 16, SearchStoppedByAbort = 17,
                    SearchStoppedByException = 18, UnknownFailureStatus = 19 };
}  // namespace QacCPEngineParam
