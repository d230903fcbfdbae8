// Symbolic values, parameter and information ids, and record kinds the
// engine instance works with.
#pragma once

#include "engine/core/info/info_common.h"
#include "engine/core/info/search_info_type.h"

namespace QacCPIConstants {

// Symbolic values of the catalog.
enum SymbolicValue : long {
  Off = 0,
  On = 1,
  Auto = -1,
  SearchHasNotFailed = 12,
  SearchHasFailedNormally = 13,
  SearchStoppedByLimit = 14,
  SearchStoppedByLabel = 15,
  SearchStoppedByExit = 16,
  SearchStoppedByAbort = 17,
  SearchStoppedByException = 18,
  UnknownFailureStatus = 19,
  Quiet = 20,
  Terse = 21,
  Normal = 22,
  Verbose = 23,
  DepthFirst = 24,
  Restart = 25,
  MultiPoint = 26,
  IterativeDiving = 27,
  Neighborhood = 28,
  LinearOptimization = 29,
  Seconds = 33,
  HoursMinutesSeconds = 34,
  NoTime = 35,
  CPUTime = 36,
  ElapsedTime = 37,
  SearchNotStarted = 43,
  SearchOngoing = 44,
  SearchCompleted = 45,
  SearchStopped = 46,
  SearchHasNotBeenStopped = 47,
  SearchStoppedByUnknownCause = 48,
  SingleLine = 49,
  MultipleLines = 50,
};

// Parameter ids.
enum ParameterId : long {
  BranchLimit = 28,
  FailLimit = 9,
  LogVerbosity = 11,
  LogPeriod = 12,
  SearchType = 13,
  Workers = 25,
  TimeDisplay = 34,
  SolutionLimit = 35,
  TimeMode = 43,
  LogDisplayWorkerIdleTime = 75,
  ParallelOptimizeSingleWorker = 88,
  DepthFirstWorkers = 137,
  RestartWorkers = 138,
  MultiPointWorkers = 139,
  IterativeDivingWorkers = 140,
  NeighborhoodWorkers = 146,
  MemoryDisplay = 81,
  KPIDisplay = 145,
  VersionDisplay = 154,
  OptimalityTolerance = 1001,
  RelativeOptimalityTolerance = 1002,
  TimeLimit = 1003,
  PeriodicCallbackMinDelay = 1024,
  ParallelAbortSearchWhenTimeLimitReached = 1250,
  ParallelAllowCustomGoals = 1267,
  LogDisplayGap = 1213,
  LogDisplayWorkerSearchType = 1214,
  IgnoreStartingPoint = 1263,
};

// Information ids, as the information catalog numbers them.
using QacCommon::NumberOfFails;
using QacCommon::NumberOfBranches;
using QacCommon::MemoryUsage;
using QacCommon::FailStatus;
using QacCommon::NumberOfSolutions;
using QacCommon::NumberOfCriteria;
using QacCommon::SearchStatus;
using QacCommon::SearchStopCause;
using QacCommon::SolveTime;
using QacCommon::ExtractionTime;
using QacCommon::EngineSearchType;
using QacCommon::LowerBound;
using QacCommon::FailDepthCount;
using QacCommon::AverageFailDepth;
using QacCommon::NumberOfBlackboxCalls;


// Kinds of search-information records.
using namespace ::QacSearchInfoType;

// Notices written at most once per search.
enum UniqueMessage : long {
  UsingFailureDirectedSearch = 0,
  UsingTemporalRelaxation = 1,
  UsingIterativeDiving = 2,
  StartingPointInconsistent = 3,
  StartingPointCompleteAndConsistent = 4,
  StartingPointGivingUp = 5,
  StartingPointCompleted = 6,
  NumberOfUniqueMessages = 7,
};

}  // namespace QacCPIConstants
