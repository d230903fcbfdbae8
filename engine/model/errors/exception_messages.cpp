// Exceptions of the engine, with their fixed codes and texts.
#include "engine/model/errors/reporter.h"

#include <cstdint>
#include <sstream>

#include "engine/core/util/printf.h"

QacException QacLaErrorReporter::exceptionNotImplemented(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Not implemented: '%s'.", a1);
  return exception(1000, os);
}

QacException QacLaErrorReporter::exceptionNoPG(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Function '%s' is only available on precedence graph during search.", a1);
  return exception(1001, os);
}

QacException QacLaErrorReporter::exceptionNotInMetaconstraint(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Constraint '%s' is a top level constraint, it cannot be used in an expression.", a1);
  return exception(1002, os);
}

QacException QacLaErrorReporter::exceptionIntervalVarNegGranularity(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Granularity of intensity function must be positive. Supplied value %d is invalid.", int64_t(a1));
  return exception(1003, os);
}

QacException QacLaErrorReporter::exceptionInvalidIntensity() {
  std::ostringstream os;
  QacPrintf(os, "Invalid intensity function: integral exceeds integer range.");
  return exception(1004, os);
}

QacException QacLaErrorReporter::exceptionNoVORAX() {
  std::ostringstream os;
  QacPrintf(os, "No available VORAX engine.");
  return exception(1005, os);
}

QacException QacLaErrorReporter::exceptionUnaryEFOnNonUnaryResource() {
  std::ostringstream os;
  QacPrintf(os, "Cannot use unary edge-finder algorithm on non-unary resource.");
  return exception(1006, os);
}

QacException QacLaErrorReporter::exceptionExpectingStepFunction() {
  std::ostringstream os;
  QacPrintf(os, "Expecting a step function.");
  return exception(1007, os);
}

QacException QacLaErrorReporter::exceptionInvalidStepFunctionXValue() {
  std::ostringstream os;
  QacPrintf(os, "Every segment of step function must start and end at integer x-value.");
  return exception(1008, os);
}

QacException QacLaErrorReporter::exceptionIntervalNotFixedNoArg() {
  std::ostringstream os;
  QacPrintf(os, "Interval variable is not fixed.");
  return exception(1009, os);
}

QacException QacLaErrorReporter::exceptionIntervalNotFixed(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' is not fixed.", &a1);
  return exception(1010, os);
}

QacException QacLaErrorReporter::exceptionIntervalAbsent(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' is absent.", &a1);
  return exception(1011, os);
}

QacException QacLaErrorReporter::exceptionDeltaDomainChange(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "Delta domain change forbidden while processing '%w'.", &a1);
  return exception(1012, os);
}

QacException QacLaErrorReporter::exceptionTerminalScope() {
  std::ostringstream os;
  QacPrintf(os, "Interval scope cannot be used as base scope.");
  return exception(1013, os);
}

QacException QacLaErrorReporter::exceptionLockedScope() {
  std::ostringstream os;
  QacPrintf(os, "Interval scope already locked.");
  return exception(1014, os);
}

QacException QacLaErrorReporter::exceptionLockedTimetable(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "Timetable '%w' already locked.", &a1);
  return exception(1015, os);
}

QacException QacLaErrorReporter::exceptionTimeWindowsOutOfRange() {
  std::ostringstream os;
  QacPrintf(os, "Breaks and forbidden time windows should be in [IntervalMin, IntervalMax].");
  return exception(1016, os);
}

QacException QacLaErrorReporter::exceptionCumulFunctionOverflow(long a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "A cumul function f(x) overflows for x in [%d..%d].", int64_t(a1), int64_t(a2));
  return exception(1017, os);
}

QacException QacLaErrorReporter::exceptionInvalidFunctionSegment(long a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Accessing invalid segment %d of function '%w'.", int64_t(a1), &a2);
  return exception(1018, os);
}

QacException QacLaErrorReporter::exceptionInvalidAtomSegment(long a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Accessing invalid segment %d of elementary function '%w'.", int64_t(a1), &a2);
  return exception(1019, os);
}

QacException QacLaErrorReporter::exceptionInvalidConstAtomSegment(long a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Accessing invalid segment %d of elementary function '%w'.", int64_t(a1), &a2);
  return exception(1020, os);
}

QacException QacLaErrorReporter::exceptionInvalidConstAtomSegmentNoArg() {
  std::ostringstream os;
  QacPrintf(os, "Accessing invalid segment of elementary function.");
  return exception(1021, os);
}

QacException QacLaErrorReporter::exceptionInvalidFunctionAbscissa(long a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Accessing invalid abscissa %d for function '%w'.", int64_t(a1), &a2);
  return exception(1022, os);
}

QacException QacLaErrorReporter::exceptionInvalidAtomAbscissa(long a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Accessing invalid abscissa %d for elementary function '%w'.", int64_t(a1), &a2);
  return exception(1023, os);
}

QacException QacLaErrorReporter::exceptionInvalidConstAtomAbscissa(long a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Accessing invalid abscissa %d for elementary function '%w'.", int64_t(a1), &a2);
  return exception(1024, os);
}

QacException QacLaErrorReporter::exceptionInvalidConstAtomAbscissaNoArg() {
  std::ostringstream os;
  QacPrintf(os, "Accessing invalid abscissa for elementary function.");
  return exception(1025, os);
}

QacException QacLaErrorReporter::exceptionFunctionNotFixedOnSegment(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Function '%w' is not fixed on segment %d.", &a1, int64_t(a2));
  return exception(1026, os);
}

QacException QacLaErrorReporter::exceptionAtomNotFixedOnSegment(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Elementary function '%w' is not fixed on segment %d.", &a1, int64_t(a2));
  return exception(1027, os);
}

QacException QacLaErrorReporter::exceptionFunctionNotFixedAtAbscissa(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Function '%w' is not fixed at abscissa %d.", &a1, int64_t(a2));
  return exception(1028, os);
}

QacException QacLaErrorReporter::exceptionAtomNotFixedAtAbscissa(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Elementary function '%w' is not fixed at abscissa %d.", &a1, int64_t(a2));
  return exception(1029, os);
}

QacException QacLaErrorReporter::exceptionAtomNotFixed(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "Elementary function '%w' is not fixed.", &a1);
  return exception(1030, os);
}

QacException QacLaErrorReporter::exceptionFunctionOnlyAllowedDuringSearch(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Function '%s' is only allowed during search.", a1);
  return exception(1031, os);
}

QacException QacLaErrorReporter::exceptionEmptyHandle(const char* a1, const char* a2) {
  std::ostringstream os;
  QacPrintf(os, "Function '%s' uses empty handle on '%s'.", a1, a2);
  return exception(1032, os);
}

QacException QacLaErrorReporter::exceptionInvalidIntervalInSequence() {
  std::ostringstream os;
  QacPrintf(os, "Interval iterator on sequence initialized with an invalid interval.");
  return exception(1033, os);
}

QacException QacLaErrorReporter::exceptionBadStatusInSequenceIterator(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "Invalid status in sequence iterator for interval '%w'.", &a1);
  return exception(1034, os);
}

QacException QacLaErrorReporter::exceptionIncompatibleResourceAlgorithms() {
  std::ostringstream os;
  QacPrintf(os, "Cannot use two variants of the same resource propagation algorithm at the same time.");
  return exception(1035, os);
}

QacException QacLaErrorReporter::exceptionSwitchingOffResourceAlgorithm() {
  std::ostringstream os;
  QacPrintf(os, "Resource propagation algorithm cannot be switched off.");
  return exception(1036, os);
}

QacException QacLaErrorReporter::exceptionNotSwitchableResourceAlgorithm() {
  std::ostringstream os;
  QacPrintf(os, "Resource propagation algorithm is not switchable.");
  return exception(1037, os);
}

QacException QacLaErrorReporter::exceptionDemandResourceSetting(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Contribution '%w' is already recorded for resource '%w'.", &a1, &a2);
  return exception(1038, os);
}

QacException QacLaErrorReporter::exceptionConstDemandResourceSetting(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Contribution '%w' is already recorded for resource '%w'.", &a1, &a2);
  return exception(1039, os);
}

QacException QacLaErrorReporter::exceptionDemandResourceSgnSetting(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Sign of contribution '%w' is already recorded for resource '%w'.", &a1, &a2);
  return exception(1040, os);
}

QacException QacLaErrorReporter::exceptionConstDemandResourceSgnSetting(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Sign of contribution '%w' is already recorded for resource '%w'.", &a1, &a2);
  return exception(1041, os);
}

QacException QacLaErrorReporter::exceptionCumulFunctionNotFixed(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "Cumul function '%w' is not fixed.", &a1);
  return exception(1042, os);
}

QacException QacLaErrorReporter::exceptionStateFunctionNotFixed(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "State function '%w' is not fixed.", &a1);
  return exception(1043, os);
}

QacException QacLaErrorReporter::exceptionUndefinedPwlFunctionValue(long a1, long a2, long a3) {
  std::ostringstream os;
  QacPrintf(os, "Accessing piecewise linear function at point %d which is outside its definition interval [%d, %d].", int64_t(a1), int64_t(a2), int64_t(a3));
  return exception(1044, os);
}

QacException QacLaErrorReporter::exceptionSequenceNotSupportedInStartingPoint() {
  std::ostringstream os;
  QacPrintf(os, "Sequence variables currently not supported in starting point.");
  return exception(1045, os);
}

QacException QacLaErrorReporter::exceptionNoMoreMemory() {
  std::ostringstream os;
  QacPrintf(os, "No more memory.");
  return exception(1046, os);
}

QacException QacLaErrorReporter::exceptionTRSubProblem() {
  std::ostringstream os;
  QacPrintf(os, "Failed to create LP subproblem in temporal relaxation.");
  return exception(1047, os);
}

QacException QacLaErrorReporter::exceptionOracleValue() {
  std::ostringstream os;
  QacPrintf(os, "Value accessors are not legal for an oracle producing a range.");
  return exception(1048, os);
}

QacException QacLaErrorReporter::exceptionSchedulingSearchExtensionInit() {
  std::ostringstream os;
  QacPrintf(os, "Scheduling search extensions can be initialized only in a callback.");
  return exception(1049, os);
}

QacException QacLaErrorReporter::exceptionTTCallingIncompatibleFunction() {
  std::ostringstream os;
  QacPrintf(os, "Calling illegal function on no-overlap transition distance.");
  return exception(1050, os);
}

QacException QacLaErrorReporter::exceptionIllegalInferenceLevelChange() {
  std::ostringstream os;
  QacPrintf(os, "Cannot change inference level on constraint.");
  return exception(1051, os);
}

QacException QacLaErrorReporter::exceptionWrongInferenceLevel() {
  std::ostringstream os;
  QacPrintf(os, "Wrong inference level on constraint.");
  return exception(1052, os);
}

QacException QacLaErrorReporter::exceptionWrongInferenceLevelAllDiff() {
  std::ostringstream os;
  QacPrintf(os, "Wrong inference level on all-different constraint.");
  return exception(1053, os);
}

QacException QacLaErrorReporter::exceptionAllocatingTooLargeBlock() {
  std::ostringstream os;
  QacPrintf(os, "Cannot allocate such a large single memory block.");
  return exception(1054, os);
}

QacException QacLaErrorReporter::exceptionWhenValueIntervalNotCalled() {
  std::ostringstream os;
  QacPrintf(os, "Function whenValueInterval has not been not called.");
  return exception(1055, os);
}

QacException QacLaErrorReporter::exceptionWhenRangeIntervalNotCalled() {
  std::ostringstream os;
  QacPrintf(os, "Function whenRangeInterval has not been not called.");
  return exception(1056, os);
}

QacException QacLaErrorReporter::exceptionNegativeArraySize(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Negative array size (%d).", int64_t(a1));
  return exception(1057, os);
}

QacException QacLaErrorReporter::exceptionArraySizeDoesntMatch(long a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Array size does not match (%d versus %d).", int64_t(a1), int64_t(a2));
  return exception(1058, os);
}

QacException QacLaErrorReporter::exceptionInvalidArrayIndex(long a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Array index %d is outside of array range [0..%d).", int64_t(a1), int64_t(a2));
  return exception(1059, os);
}

QacException QacLaErrorReporter::exceptionMultiWorkerPropagator() {
  std::ostringstream os;
  QacPrintf(os, "Cannot use a propagator from an interface other than C++ with more than 1 worker.");
  return exception(1060, os);
}

QacException QacLaErrorReporter::exceptionIllegalAddVarInPropagator() {
  std::ostringstream os;
  QacPrintf(os, "QorPropagatorI::addVar can only be called in the constructor of the subclass of QorPropagatorI.");
  return exception(1061, os);
}

QacException QacLaErrorReporter::exceptionObjectiveNotFixedAtSolution() {
  std::ostringstream os;
  QacPrintf(os, "Objective is not fixed when a solution is found.");
  return exception(1062, os);
}

QacException QacLaErrorReporter::exceptionIntVarChooserOutOfRange(long a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Index %d returned by integer variable chooser is outside of array range [0..%d).", int64_t(a1), int64_t(a2));
  return exception(1063, os);
}

QacException QacLaErrorReporter::exceptionIntVarChooserUnfixedVariables() {
  std::ostringstream os;
  QacPrintf(os, "Integer variable chooser returns a negative value whereas some variables are still unfixed.");
  return exception(1064, os);
}

QacException QacLaErrorReporter::exceptionIntValueChooserOutOfDomain(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Value %d returned by integer value chooser is outside of variable domain.", int64_t(a1));
  return exception(1065, os);
}

QacException QacLaErrorReporter::exceptionScalelessRestartGoalFailLimit(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Scaleless restart goal fail limit %d is not strictly positive.", int64_t(a1));
  return exception(1066, os);
}

QacException QacLaErrorReporter::exceptionRestartGoalFailLimit(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Restart goal fail limit %d is negative.", int64_t(a1));
  return exception(1067, os);
}

QacException QacLaErrorReporter::exceptionRestartGoalFactor(double a1) {
  std::ostringstream os;
  QacPrintf(os, "Restart goal factor %f is negative.", a1);
  return exception(1068, os);
}

QacException QacLaErrorReporter::exceptionFloatingPointVariableUnfixed() {
  std::ostringstream os;
  QacPrintf(os, "At least one floating-point variable is not fixed.");
  return exception(1069, os);
}

QacException QacLaErrorReporter::exceptionSolutionObjectiveNotInModel() {
  std::ostringstream os;
  QacPrintf(os, "Solution specifies value for an objective, but it is not part of the model.");
  return exception(1070, os);
}

QacException QacLaErrorReporter::exceptionSolutionVariableNotInModel(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Solution specifies value for variable '%s', but it is not part of the model.", a1);
  return exception(1071, os);
}

QacException QacLaErrorReporter::exceptionSolutionUnnamedVariableNotInModel(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Solution specifies value for unnamed %s, but it is not part of the model.", a1);
  return exception(1072, os);
}

QacException QacLaErrorReporter::exceptionPhaseVariableNotInModel(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Search phase uses variable '%s', but it is not part of the model.", a1);
  return exception(1073, os);
}

QacException QacLaErrorReporter::exceptionPhaseUnnamedVariableNotInModel(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Search phase uses unnamed %s, but it is not part of the model.", a1);
  return exception(1074, os);
}

QacException QacLaErrorReporter::exceptionUnknownParameterSetElement(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Unknown parameter id %d for parameter set.", int64_t(a1));
  return exception(1075, os);
}

QacException QacLaErrorReporter::exceptionParameterSetIndexOutOfRange(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Parameter set index %d out of range.", int64_t(a1));
  return exception(1076, os);
}

QacException QacLaErrorReporter::exceptionUnknownInfoSetElement(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Unknown info id %d for info set.", int64_t(a1));
  return exception(1077, os);
}

QacException QacLaErrorReporter::exceptionInfoSetIndexOutOfRange(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Info set index %d out of range.", int64_t(a1));
  return exception(1078, os);
}

QacException QacLaErrorReporter::exceptionParameterValueOutOfRange(const char* a1, const char* a2) {
  std::ostringstream os;
  QacPrintf(os, "Parameter (%s) value (%s) out of range.", a1, a2);
  return exception(1079, os);
}

QacException QacLaErrorReporter::exceptionIncompatibleParameterValueType(const char* a1, const char* a2) {
  std::ostringstream os;
  QacPrintf(os, "Parameter (%s) is incompatible with type (%s).", a1, a2);
  return exception(1080, os);
}

QacException QacLaErrorReporter::exceptionUnknownInfoName(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Unknown info name %s.", a1);
  return exception(1081, os);
}

QacException QacLaErrorReporter::exceptionUnknownParameterName(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Unknown parameter name %s.", a1);
  return exception(1082, os);
}

QacException QacLaErrorReporter::exceptionInvalidInfoType(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Invalid info type code %d.", int64_t(a1));
  return exception(1083, os);
}

QacException QacLaErrorReporter::exceptionInvalidParameterType(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Invalid parameter type code %d.", int64_t(a1));
  return exception(1084, os);
}

QacException QacLaErrorReporter::exceptionSolveEngineAlreadyStarted() {
  std::ostringstream os;
  QacPrintf(os, "Solve engine already started.");
  return exception(1085, os);
}

QacException QacLaErrorReporter::exceptionSolveEngineNotStarted() {
  std::ostringstream os;
  QacPrintf(os, "Solve engine not started.");
  return exception(1086, os);
}

QacException QacLaErrorReporter::exceptionWorkerRaisedException(long a1, const char* a2) {
  std::ostringstream os;
  QacPrintf(os, "Worker %d raised exception: %s.", int64_t(a1), a2);
  return exception(1087, os);
}

QacException QacLaErrorReporter::exceptionTopLevelSearchAlreadyStarted() {
  std::ostringstream os;
  QacPrintf(os, "Top level search already started.");
  return exception(1088, os);
}

QacException QacLaErrorReporter::exceptionUnknownEngineCallbackType(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Unexpected callback type %d.", int64_t(a1));
  return exception(1089, os);
}

QacException QacLaErrorReporter::exceptionImmutableParameter(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Immutable parameter %s.", a1);
  return exception(1090, os);
}

QacException QacLaErrorReporter::exceptionSolveEngineHasNoSolution() {
  std::ostringstream os;
  QacPrintf(os, "Solve engine has no solution.");
  return exception(1091, os);
}

QacException QacLaErrorReporter::exceptionNoSolveEngine() {
  std::ostringstream os;
  QacPrintf(os, "No solve engine exists.");
  return exception(1092, os);
}

QacException QacLaErrorReporter::exceptionUnknownSymbolicValueId(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Unknown symbolic value id %d.", int64_t(a1));
  return exception(1093, os);
}

QacException QacLaErrorReporter::exceptionIncompatibleInfoType(const char* a1, const char* a2, const char* a3) {
  std::ostringstream os;
  QacPrintf(os, "Type %s is incompatible with info %s, expected %s.", a1, a2, a3);
  return exception(1094, os);
}

QacException QacLaErrorReporter::exceptionParameterValueIndexTooLarge(long a1, const char* a2, long a3) {
  std::ostringstream os;
  QacPrintf(os, "Value index %d is too large for parameter %s (max is %d).", int64_t(a1), a2, int64_t(a3));
  return exception(1095, os);
}

QacException QacLaErrorReporter::exceptionUnknownSymbolicValueName(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Unknown symbolic value %s.", a1);
  return exception(1096, os);
}

QacException QacLaErrorReporter::exceptionValueOutOfRange(double a1, long a2, long a3) {
  std::ostringstream os;
  QacPrintf(os, "Integer value %f outside of allowed range [%d,%d].", a1, int64_t(a2), int64_t(a3));
  return exception(1097, os);
}

QacException QacLaErrorReporter::exceptionValueIsNotInteger(double a1) {
  std::ostringstream os;
  QacPrintf(os, "Value %f is not an integer.", a1);
  return exception(1098, os);
}

QacException QacLaErrorReporter::exceptionNoModelPresent() {
  std::ostringstream os;
  QacPrintf(os, "No model available in solve engine.");
  return exception(1099, os);
}

QacException QacLaErrorReporter::exceptionModelWriteError() {
  std::ostringstream os;
  QacPrintf(os, "Error writing model.");
  return exception(1100, os);
}

QacException QacLaErrorReporter::exceptionModelObjectNotFound(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Model object %s not found.", a1);
  return exception(1101, os);
}

QacException QacLaErrorReporter::exceptionDuplicateModelObjectName(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Duplicate model object name %s.", a1);
  return exception(1102, os);
}

QacException QacLaErrorReporter::exceptionMultipleSearch() {
  std::ostringstream os;
  QacPrintf(os, "Multiple search.");
  return exception(1104, os);
}

QacException QacLaErrorReporter::exceptionModelNotExtracted() {
  std::ostringstream os;
  QacPrintf(os, "Model not extracted.");
  return exception(1106, os);
}

QacException QacLaErrorReporter::exceptionImportModelDuringSearch(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Cannot import model from %s during search.", a1);
  return exception(1107, os);
}

QacException QacLaErrorReporter::exceptionNoSolutionAvailable() {
  std::ostringstream os;
  QacPrintf(os, "No solution available.");
  return exception(1108, os);
}

QacException QacLaErrorReporter::exceptionNoLowerBoundAvailable() {
  std::ostringstream os;
  QacPrintf(os, "No lower bound available.");
  return exception(1109, os);
}

QacException QacLaErrorReporter::exceptionNonScalarParameter(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Parameter %s is not scalar.", a1);
  return exception(1110, os);
}

QacException QacLaErrorReporter::exceptionNonScalarInfo(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Info %s is not scalar.", a1);
  return exception(1111, os);
}

QacException QacLaErrorReporter::exceptionModelReadError(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Error reading model from %s.", a1);
  return exception(1112, os);
}

QacException QacLaErrorReporter::exceptionWrongContext(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Wrong context: %s.", a1);
  return exception(1113, os);
}

QacException QacLaErrorReporter::exceptionUnknownParameterId(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Unknown parameter id: %d.", int64_t(a1));
  return exception(1114, os);
}

QacException QacLaErrorReporter::exceptionEngineInUndeterminedState() {
  std::ostringstream os;
  QacPrintf(os, "Search engine is in an undetermined state.");
  return exception(1115, os);
}

QacException QacLaErrorReporter::exceptionOpeningFileForExport(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Cannot open file (%s) for model export.", a1);
  return exception(1116, os);
}

QacException QacLaErrorReporter::exceptionNotExtracted(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "%s not extracted.", a1);
  return exception(1117, os);
}

QacException QacLaErrorReporter::exceptionIntVarNotFixed(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "Integer variable '%w' not fixed.", &a1);
  return exception(1118, os);
}

QacException QacLaErrorReporter::exceptionFloatVarNotFixed(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "Float variable '%w' not fixed.", &a1);
  return exception(1119, os);
}

QacException QacLaErrorReporter::exceptionObjectiveCriterionNotFixed(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Objective criterion #%d not fixed.", int64_t(a1));
  return exception(1120, os);
}

QacException QacLaErrorReporter::exceptionUnsettableInfo(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Info %s is read-only.", a1);
  return exception(1121, os);
}

QacException QacLaErrorReporter::exceptionInvalidParallelMessageType(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Invalid parallel message type %d.", int64_t(a1));
  return exception(1122, os);
}

QacException QacLaErrorReporter::exceptionExpressionNotFixed(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "Expression '%w' not fixed.", &a1);
  return exception(1123, os);
}

QacException QacLaErrorReporter::exceptionNotAnEvaluableExpression(const QacFormatter& a1) {
  std::ostringstream os;
  QacPrintf(os, "Expression '%w' cannot be evaluated.", &a1);
  return exception(1124, os);
}

QacException QacLaErrorReporter::exceptionSolutionWithUnfixedVariables(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Solution has %d unfixed variables.", int64_t(a1));
  return exception(1125, os);
}

QacException QacLaErrorReporter::exceptionUnknownParameterValueName(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Unknown parameter value %s.", a1);
  return exception(1126, os);
}

QacException QacLaErrorReporter::exceptionModelHasNoObjective() {
  std::ostringstream os;
  QacPrintf(os, "Model has no objective.");
  return exception(1127, os);
}

QacException QacLaErrorReporter::exceptionUserCallbackNotFound() {
  std::ostringstream os;
  QacPrintf(os, "User callback not found.");
  return exception(1128, os);
}

QacException QacLaErrorReporter::exceptionNoAvailableWorkerInfo(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "No available worker info for context '%s'.", a1);
  return exception(1129, os);
}

QacException QacLaErrorReporter::exceptionUnknownUserCallbackType(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Unknown callback type %d.", int64_t(a1));
  return exception(1130, os);
}

QacException QacLaErrorReporter::exceptionNoAvailableWorkerMessage(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "No available worker message for context '%s'.", a1);
  return exception(1131, os);
}

QacException QacLaErrorReporter::exceptionUniqueMessageIndexOutOfRange(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Unique message index (%d) out of range.", int64_t(a1));
  return exception(1132, os);
}

QacException QacLaErrorReporter::exceptionUnnamedKPI() {
  std::ostringstream os;
  QacPrintf(os, "KPI doesn't have a name.");
  return exception(1133, os);
}

QacException QacLaErrorReporter::exceptionDuplicateKPIName(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "KPI name '%s' is used twice.", a1);
  return exception(1134, os);
}

QacException QacLaErrorReporter::exceptionFunctionForbiddenInSearch(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Function '%s' is forbidden during search.", a1);
  return exception(1135, os);
}

QacException QacLaErrorReporter::exceptionForbiddenAPIFromUserCallback() {
  std::ostringstream os;
  QacPrintf(os, "Top-level API cannot be invoked from user callback.");
  return exception(1136, os);
}

QacException QacLaErrorReporter::exceptionNonNumericKPI() {
  std::ostringstream os;
  QacPrintf(os, "KPI is not numeric.");
  return exception(1137, os);
}

QacException QacLaErrorReporter::exceptionConstraintKPI() {
  std::ostringstream os;
  QacPrintf(os, "Top-level constraint cannot be used as a KPI.");
  return exception(1138, os);
}

QacException QacLaErrorReporter::exceptionNoSuchKPI(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "KPI '%s' does not exist.", a1);
  return exception(1139, os);
}

QacException QacLaErrorReporter::exceptionInvalidMultiPointIntegerCompletionMode(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Invalid MultiPoint integer completion mode %d.", int64_t(a1));
  return exception(1140, os);
}

QacException QacLaErrorReporter::exceptionInvalidMultiPointRewardMode(long a1) {
  std::ostringstream os;
  QacPrintf(os, "Invalid MultiPoint reward mode %d.", int64_t(a1));
  return exception(1141, os);
}

QacException QacLaErrorReporter::exceptionFDSMemExceeded(long a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Failure-directed search estimated memory usage %d exceeds the limit %d.", int64_t(a1), int64_t(a2));
  return exception(1142, os);
}

QacException QacLaErrorReporter::exceptionPropagatorNotMetaConstraint() {
  std::ostringstream os;
  QacPrintf(os, "Custom constraint defined using QorPropagatorI cannot be used as an expression.");
  return exception(1143, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntVarNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on unfixed integer variable '%w'.", &a1, &a2);
  return exception(1144, os);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatVarNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on unfixed float variable '%w'.", &a1, &a2);
  return exception(1145, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntExprNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on unfixed integer expression '%w'.", &a1, &a2);
  return exception(1146, os);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatExprNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on unfixed float expression '%w'.", &a1, &a2);
  return exception(1147, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntervalVarNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on unfixed interval variable '%w'.", &a1, &a2);
  return exception(1148, os);
}

QacException QacLaErrorReporter::exceptionBlackboxSequenceVarNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on unfixed sequence variable '%w'.", &a1, &a2);
  return exception(1149, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntVarNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on not extracted integer variable '%w'.", &a1, &a2);
  return exception(1150, os);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatVarNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on not extracted float variable '%w'.", &a1, &a2);
  return exception(1151, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntExprNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on not extracted integer expression '%w'.", &a1, &a2);
  return exception(1152, os);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatExprNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on not extracted float expression '%w'.", &a1, &a2);
  return exception(1153, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntervalVarNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on not extracted interval variable '%w'.", &a1, &a2);
  return exception(1154, os);
}

QacException QacLaErrorReporter::exceptionBlackboxSequenceVarNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on not extracted sequence variable '%w'.", &a1, &a2);
  return exception(1155, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntVarNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on integer variable '%w' out of its scope.", &a1, &a2);
  return exception(1156, os);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatVarNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on float variable '%w' out of its scope.", &a1, &a2);
  return exception(1157, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntExprNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on integer expression '%w' out of its scope.", &a1, &a2);
  return exception(1158, os);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatExprNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on float expression '%w' out of its scope.", &a1, &a2);
  return exception(1160, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntervalVarNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on interval variable '%w' out of its scope.", &a1, &a2);
  return exception(1161, os);
}

QacException QacLaErrorReporter::exceptionBlackboxSequenceVarNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox '%w' evaluated on sequence variable '%w' out of its scope.", &a1, &a2);
  return exception(1162, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntVarWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects integer variable as argument '%d'.", &a1, int64_t(a2));
  return exception(1163, os);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatVarWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects float variable as argument '%d'.", &a1, int64_t(a2));
  return exception(1164, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntExprWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects integer expression as argument '%d'.", &a1, int64_t(a2));
  return exception(1165, os);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatExprWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects float expression as argument '%d'.", &a1, int64_t(a2));
  return exception(1166, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntervalVarWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects interval variable as argument '%d'.", &a1, int64_t(a2));
  return exception(1167, os);
}

QacException QacLaErrorReporter::exceptionBlackboxSequenceVarWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects sequence variable as argument '%d'.", &a1, int64_t(a2));
  return exception(1168, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntVarArrayWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects integer variable array as argument '%d'.", &a1, int64_t(a2));
  return exception(1169, os);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatVarArrayWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects float variable array as argument '%d'.", &a1, int64_t(a2));
  return exception(1170, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntExprArrayWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects integer expression array as argument '%d'.", &a1, int64_t(a2));
  return exception(1171, os);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatExprArrayWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects float expression array as argument '%d'.", &a1, int64_t(a2));
  return exception(1172, os);
}

QacException QacLaErrorReporter::exceptionBlackboxIntervalVarArrayWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects interval variable array as argument '%d'.", &a1, int64_t(a2));
  return exception(1173, os);
}

QacException QacLaErrorReporter::exceptionBlackboxSequenceVarArrayWrongArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects sequence variable array as argument '%d'.", &a1, int64_t(a2));
  return exception(1174, os);
}

QacException QacLaErrorReporter::exceptionBlackboxWrongArgNumber(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects '%d' argument(s).", &a1, int64_t(a2));
  return exception(1175, os);
}

QacException QacLaErrorReporter::exceptionBlackboxExpectingArg(const QacFormatter& a1, long a2) {
  std::ostringstream os;
  QacPrintf(os, "Blackbox function '%w' expects non-null argument '%d'.", &a1, int64_t(a2));
  return exception(1176, os);
}

QacException QacLaErrorReporter::exceptionInBlackboxEval(const QacFormatter& a1, const char* a2) {
  std::ostringstream os;
  QacPrintf(os, "Exception in evaluation of blackbox function '%w' : '%s'.", &a1, a2);
  return exception(1177, os);
}

QacException QacLaErrorReporter::exceptionKeywordAlreadyUsed(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Keyword '%s' is already used.", a1);
  return exception(1200, os);
}

QacException QacLaErrorReporter::exceptionUnsupportedReturnType(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Return type %s is not supported.", a1);
  return exception(1201, os);
}

QacException QacLaErrorReporter::exceptionUnsupportedParameterType(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Parameter type %s is not supported.", a1);
  return exception(1202, os);
}

QacException QacLaErrorReporter::exceptionLearnerCannotSetReward() {
  std::ostringstream os;
  QacPrintf(os, "Cannot set learner reward, no active value.");
  return exception(1203, os);
}

QacException QacLaErrorReporter::exceptionInvalidMultiPointState(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Invalid MultiPoint state: %s.", a1);
  return exception(1204, os);
}

QacException QacLaErrorReporter::exceptionHashTableNoEntryFound() {
  std::ostringstream os;
  QacPrintf(os, "Hashtable::get(): no entry found.");
  return exception(1205, os);
}

QacException QacLaErrorReporter::exceptionInvalidThreadState(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "Thread: %s.", a1);
  return exception(1206, os);
}

QacException QacLaErrorReporter::exceptionOutOfArrayBounds() {
  std::ostringstream os;
  QacPrintf(os, "Array index is outside of bounds.");
  return exception(1207, os);
}

QacException QacLaErrorReporter::exceptionTreeBitsInvalidNodeStatus() {
  std::ostringstream os;
  QacPrintf(os, "Invalid sparse set node status.");
  return exception(1208, os);
}

QacException QacLaErrorReporter::exceptionShouldNotBeReached(const char* a1) {
  std::ostringstream os;
  QacPrintf(os, "%s: instruction shouldn't be reached", a1);
  return exception(1209, os);
}

void QacThrowExceptionNoHashTableEntry() { throw QacException(QacLaErrorReporter::exceptionHashTableNoEntryFound()); }

void QacThrowExceptionOutOfArrayBounds() { throw QacException(QacLaErrorReporter::exceptionOutOfArrayBounds()); }
