// The engine's infos: their value types, their identifiers grouped by value
// type, and the one list from which the catalog, the sets and the interfaces
// are generated.
#pragma once

#include <cstdint>

class QacLaObjectiveValue;
class QacLaSolution;

// Shared enumerations of the engine; other headers add their own to it.
namespace QacCommon {

// Value type of an info; any other stored code is invalid.
enum class InfoType : int32_t { LayerSolution = 0, String = 1, LayerObjectiveValue = 2, Int = 3, Num = 4 };

// Info identifiers, one enumeration per value type: each picks the typed
// overload of getInfo and exportInfo.
enum IntInfo : long {
  NumberOfChoicePoints = 1,
  NumberOfFails = 2,
  NumberOfBranches = 3,
  NumberOfVariables = 4,
  NumberOfAuxiliaryVariables = 5,
  NumberOfEngineVariables = 6,
  NumberOfConstraints = 7,
  MemoryUsage = 8,
  NumberOfConstraintsAggregated = 9,
  NumberOfConstraintsGenerated = 10,
  FailStatus = 11,
  NumberOfIntegerVariables = 12,
  NumberOfIntervalVariables = 13,
  NumberOfSequenceVariables = 14,
  NumberOfSolutions = 15,
  EffectiveWorkers = 16,
  EffectiveDepthFirstWorkers = 17,
  EffectiveMultiPointWorkers = 18,
  EffectiveRestartWorkers = 19,
  NumberOfPresolveTransformations = 20,
  NumberOfConstraintsAdded = 21,
  NumberOfConstraintsRemoved = 22,
  NumberOfCriteria = 23,
  NumberOfWarnings = 24,
  NumberOfErrors = 25,
  WorkerId = 26,
  NumberOfStateFunctions = 28,
  SearchStatus = 29,
  SearchStopCause = 30,
  EffectiveIterativeDivingWorkers = 31,
  NumberOfBlackboxes = 32,
  NumberOfWorkerSynchronizations = 1008,
  EngineSearchType = 2001,
  NumberOfUnboundModelVariables = 2002,
  SearchInfoType = 2007,
  FailDepthCount = 2009,
  FailDepthSum = 2010,
  SearchDeterministicTime = 2011,
  EngineMemoryUsage = 2012,
  SearchMemoryUsage = 2013,
  TreatmentStamp = 2015,
  PeakMemoryUsage = 2017,
  NumberOfEngineConstraints = 2018,
  NumberOfUnboundModelVariablesInLogPeriod = 2020,
  EngineIdleTimeSum = 2022,
  EngineIdleTimeCount = 2023,
  NumberOfBlackboxCalls = 2037,
  EffectiveNeighborhoodWorkers = 2040,
};
enum NumInfo : long {
  SolveTime = 1001,
  ExtractionTime = 1002,
  TotalTime = 1003,
  EffectiveOptimalityTolerance = 1004,
  DepthFirstIdleTime = 1005,
  RestartIdleTime = 1006,
  MultiPointIdleTime = 1007,
  PresolveTime = 1009,
  NeighborhoodIdleTime = 1010,
  Gap = 2000,
  EngineMaxIdleTime = 2014,
  DeterministicTimePerBranch = 2016,
  AverageFailDepth = 2021,
  MultiPointAverageIdleTime = 2024,
  RestartAverageIdleTime = 2025,
  DepthFirstAverageIdleTime = 2026,
  EngineAverageIdleTime = 2027,
  EngineIdleTime = 2028,
  IterativeDivingIdleTime = 2030,
  IterativeDivingAverageIdleTime = 2031,
  MultiPointIdleTimePercentage = 2032,
  RestartIdleTimePercentage = 2033,
  DepthFirstIdleTimePercentage = 2034,
  EngineIdleTimePercentage = 2035,
  IterativeDivingIdleTimePercentage = 2036,
  NeighborhoodAverageIdleTime = 2038,
  NeighborhoodIdleTimePercentage = 2039,
};
enum StringInfo : long {
  DecisionDescription = 2005,
};
enum LayerObjectiveValueInfo : long {
  LowerBound = 2006,
  UpperBound = 2008,
};
enum LayerSolutionInfo : long {
  Solution = 2003,
};

}  // namespace QacCommon

// The name of an info type in messages, null for an invalid code.
const char* QacGetInfoTypeName(QacCommon::InfoType type);

// C++ value type of an info type.
#define QAC_INFO_CTYPE_Int long
#define QAC_INFO_CTYPE_Num double
#define QAC_INFO_CTYPE_String const char*
#define QAC_INFO_CTYPE_LayerObjectiveValue const QacLaObjectiveValue*
#define QAC_INFO_CTYPE_LayerSolution const QacLaSolution*

#define QAC_INFO_IF_0(...)
#define QAC_INFO_IF_1(...) __VA_ARGS__
#define QAC_INFO_UNLESS_0(...) __VA_ARGS__
#define QAC_INFO_UNLESS_1(...)

// Every info in catalog order (ascending byte order of the names):
// X(name, id, type, symbolic, public master, public engine,
//   then whether it belongs to an engine, an engine search, engine statistics,
//   master statistics, extraction statistics, idle times, then whether the
//   interfaces and the statistics sets derive it from other infos).
// The instance holds them all.
#define QAC_INFO_LIST(X) \
  X(AverageFailDepth, 2021, Num, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1) \
  X(DecisionDescription, 2005, String, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0) \
  X(DepthFirstAverageIdleTime, 2026, Num, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(DepthFirstIdleTime, 1005, Num, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(DepthFirstIdleTimePercentage, 2034, Num, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(DeterministicTimePerBranch, 2016, Num, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0) \
  X(EffectiveDepthFirstWorkers, 17, Int, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(EffectiveIterativeDivingWorkers, 31, Int, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(EffectiveMultiPointWorkers, 18, Int, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(EffectiveNeighborhoodWorkers, 2040, Int, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(EffectiveOptimalityTolerance, 1004, Num, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0) \
  X(EffectiveRestartWorkers, 19, Int, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(EffectiveWorkers, 16, Int, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(EngineAverageIdleTime, 2027, Num, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1) \
  X(EngineIdleTime, 2028, Num, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1) \
  X(EngineIdleTimeCount, 2023, Int, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0) \
  X(EngineIdleTimePercentage, 2035, Num, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(EngineIdleTimeSum, 2022, Int, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0) \
  X(EngineMaxIdleTime, 2014, Num, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0) \
  X(EngineMemoryUsage, 2012, Int, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0) \
  X(EngineSearchType, 2001, Int, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0) \
  X(ExtractionTime, 1002, Num, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0) \
  X(FailDepthCount, 2009, Int, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0) \
  X(FailDepthSum, 2010, Int, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0) \
  X(FailStatus, 11, Int, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0) \
  X(Gap, 2000, Num, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0) \
  X(IterativeDivingAverageIdleTime, 2031, Num, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(IterativeDivingIdleTime, 2030, Num, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(IterativeDivingIdleTimePercentage, 2036, Num, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(LowerBound, 2006, LayerObjectiveValue, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0) \
  X(MemoryUsage, 8, Int, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0) \
  X(MultiPointAverageIdleTime, 2024, Num, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(MultiPointIdleTime, 1007, Num, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(MultiPointIdleTimePercentage, 2032, Num, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(NeighborhoodAverageIdleTime, 2038, Num, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(NeighborhoodIdleTime, 1010, Num, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(NeighborhoodIdleTimePercentage, 2039, Num, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(NumberOfAuxiliaryVariables, 5, Int, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0) \
  X(NumberOfBlackboxCalls, 2037, Int, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0) \
  X(NumberOfBlackboxes, 32, Int, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0) \
  X(NumberOfBranches, 3, Int, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0) \
  X(NumberOfChoicePoints, 1, Int, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0) \
  X(NumberOfConstraints, 7, Int, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0) \
  X(NumberOfConstraintsAdded, 21, Int, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0) \
  X(NumberOfConstraintsAggregated, 9, Int, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0) \
  X(NumberOfConstraintsGenerated, 10, Int, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0) \
  X(NumberOfConstraintsRemoved, 22, Int, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0) \
  X(NumberOfCriteria, 23, Int, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0) \
  X(NumberOfEngineConstraints, 2018, Int, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0) \
  X(NumberOfEngineVariables, 6, Int, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0) \
  X(NumberOfErrors, 25, Int, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0) \
  X(NumberOfFails, 2, Int, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0) \
  X(NumberOfIntegerVariables, 12, Int, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0) \
  X(NumberOfIntervalVariables, 13, Int, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0) \
  X(NumberOfPresolveTransformations, 20, Int, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0) \
  X(NumberOfSequenceVariables, 14, Int, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0) \
  X(NumberOfSolutions, 15, Int, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0) \
  X(NumberOfStateFunctions, 28, Int, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0) \
  X(NumberOfUnboundModelVariables, 2002, Int, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0) \
  X(NumberOfUnboundModelVariablesInLogPeriod, 2020, Int, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0) \
  X(NumberOfVariables, 4, Int, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0) \
  X(NumberOfWarnings, 24, Int, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0) \
  X(NumberOfWorkerSynchronizations, 1008, Int, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(PeakMemoryUsage, 2017, Int, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(PresolveTime, 1009, Num, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0) \
  X(RestartAverageIdleTime, 2025, Num, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(RestartIdleTime, 1006, Num, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(RestartIdleTimePercentage, 2033, Num, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) \
  X(SearchDeterministicTime, 2011, Int, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0) \
  X(SearchInfoType, 2007, Int, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0) \
  X(SearchMemoryUsage, 2013, Int, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0) \
  X(SearchStatus, 29, Int, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0) \
  X(SearchStopCause, 30, Int, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0) \
  X(Solution, 2003, LayerSolution, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0) \
  X(SolveTime, 1001, Num, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0) \
  X(TotalTime, 1003, Num, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0) \
  X(TreatmentStamp, 2015, Int, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0) \
  X(UpperBound, 2008, LayerObjectiveValue, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0) \
  X(WorkerId, 26, Int, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0)
