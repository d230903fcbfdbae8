// Exceptions of the engine, with their fixed codes and texts.
#include "engine/model/errors/reporter.h"

#include <cstdint>

QacException QacLaErrorReporter::exceptionNotImplemented(const char* a1) {
  return buildException(1000, "Not implemented: '%s'.", a1);
}

QacException QacLaErrorReporter::exceptionNoPG(const char* a1) {
  return buildException(1001, "Function '%s' is only available on precedence graph during search.", a1);
}

QacException QacLaErrorReporter::exceptionNotInMetaconstraint(const char* a1) {
  return buildException(1002, "Constraint '%s' is a top level constraint, it cannot be used in an expression.", a1);
}

QacException QacLaErrorReporter::exceptionIntervalVarNegGranularity(long a1) {
  return buildException(1003, "Granularity of intensity function must be positive. Supplied value %d is invalid.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionInvalidIntensity() {
  return buildException(1004, "Invalid intensity function: integral exceeds integer range.");
}

QacException QacLaErrorReporter::exceptionNoVORAX() {
  return buildException(1005, "No available VORAX engine.");
}

QacException QacLaErrorReporter::exceptionUnaryEFOnNonUnaryResource() {
  return buildException(1006, "Cannot use unary edge-finder algorithm on non-unary resource.");
}

QacException QacLaErrorReporter::exceptionExpectingStepFunction() {
  return buildException(1007, "Expecting a step function.");
}

QacException QacLaErrorReporter::exceptionInvalidStepFunctionXValue() {
  return buildException(1008, "Every segment of step function must start and end at integer x-value.");
}

QacException QacLaErrorReporter::exceptionIntervalNotFixedNoArg() {
  return buildException(1009, "Interval variable is not fixed.");
}

QacException QacLaErrorReporter::exceptionIntervalNotFixed(const QacFormatter& a1) {
  return buildException(1010, "Interval variable '%w' is not fixed.", &a1);
}

QacException QacLaErrorReporter::exceptionIntervalAbsent(const QacFormatter& a1) {
  return buildException(1011, "Interval variable '%w' is absent.", &a1);
}

QacException QacLaErrorReporter::exceptionDeltaDomainChange(const QacFormatter& a1) {
  return buildException(1012, "Delta domain change forbidden while processing '%w'.", &a1);
}

QacException QacLaErrorReporter::exceptionTerminalScope() {
  return buildException(1013, "Interval scope cannot be used as base scope.");
}

QacException QacLaErrorReporter::exceptionLockedScope() {
  return buildException(1014, "Interval scope already locked.");
}

QacException QacLaErrorReporter::exceptionLockedTimetable(const QacFormatter& a1) {
  return buildException(1015, "Timetable '%w' already locked.", &a1);
}

QacException QacLaErrorReporter::exceptionTimeWindowsOutOfRange() {
  return buildException(1016, "Breaks and forbidden time windows should be in [IntervalMin, IntervalMax].");
}

QacException QacLaErrorReporter::exceptionCumulFunctionOverflow(long a1, long a2) {
  return buildException(1017, "A cumul function f(x) overflows for x in [%d..%d].", int64_t(a1), int64_t(a2));
}

QacException QacLaErrorReporter::exceptionInvalidFunctionSegment(long a1, const QacFormatter& a2) {
  return buildException(1018, "Accessing invalid segment %d of function '%w'.", int64_t(a1), &a2);
}

QacException QacLaErrorReporter::exceptionInvalidAtomSegment(long a1, const QacFormatter& a2) {
  return buildException(1019, "Accessing invalid segment %d of elementary function '%w'.", int64_t(a1), &a2);
}

QacException QacLaErrorReporter::exceptionInvalidConstAtomSegment(long a1, const QacFormatter& a2) {
  return buildException(1020, "Accessing invalid segment %d of elementary function '%w'.", int64_t(a1), &a2);
}

QacException QacLaErrorReporter::exceptionInvalidConstAtomSegmentNoArg() {
  return buildException(1021, "Accessing invalid segment of elementary function.");
}

QacException QacLaErrorReporter::exceptionInvalidFunctionAbscissa(long a1, const QacFormatter& a2) {
  return buildException(1022, "Accessing invalid abscissa %d for function '%w'.", int64_t(a1), &a2);
}

QacException QacLaErrorReporter::exceptionInvalidAtomAbscissa(long a1, const QacFormatter& a2) {
  return buildException(1023, "Accessing invalid abscissa %d for elementary function '%w'.", int64_t(a1), &a2);
}

QacException QacLaErrorReporter::exceptionInvalidConstAtomAbscissa(long a1, const QacFormatter& a2) {
  return buildException(1024, "Accessing invalid abscissa %d for elementary function '%w'.", int64_t(a1), &a2);
}

QacException QacLaErrorReporter::exceptionInvalidConstAtomAbscissaNoArg() {
  return buildException(1025, "Accessing invalid abscissa for elementary function.");
}

QacException QacLaErrorReporter::exceptionFunctionNotFixedOnSegment(const QacFormatter& a1, long a2) {
  return buildException(1026, "Function '%w' is not fixed on segment %d.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionAtomNotFixedOnSegment(const QacFormatter& a1, long a2) {
  return buildException(1027, "Elementary function '%w' is not fixed on segment %d.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionFunctionNotFixedAtAbscissa(const QacFormatter& a1, long a2) {
  return buildException(1028, "Function '%w' is not fixed at abscissa %d.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionAtomNotFixedAtAbscissa(const QacFormatter& a1, long a2) {
  return buildException(1029, "Elementary function '%w' is not fixed at abscissa %d.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionAtomNotFixed(const QacFormatter& a1) {
  return buildException(1030, "Elementary function '%w' is not fixed.", &a1);
}

QacException QacLaErrorReporter::exceptionFunctionOnlyAllowedDuringSearch(const char* a1) {
  return buildException(1031, "Function '%s' is only allowed during search.", a1);
}

QacException QacLaErrorReporter::exceptionEmptyHandle(const char* a1, const char* a2) {
  return buildException(1032, "Function '%s' uses empty handle on '%s'.", a1, a2);
}

QacException QacLaErrorReporter::exceptionInvalidIntervalInSequence() {
  return buildException(1033, "Interval iterator on sequence initialized with an invalid interval.");
}

QacException QacLaErrorReporter::exceptionBadStatusInSequenceIterator(const QacFormatter& a1) {
  return buildException(1034, "Invalid status in sequence iterator for interval '%w'.", &a1);
}

QacException QacLaErrorReporter::exceptionIncompatibleResourceAlgorithms() {
  return buildException(1035, "Cannot use two variants of the same resource propagation algorithm at the same time.");
}

QacException QacLaErrorReporter::exceptionSwitchingOffResourceAlgorithm() {
  return buildException(1036, "Resource propagation algorithm cannot be switched off.");
}

QacException QacLaErrorReporter::exceptionNotSwitchableResourceAlgorithm() {
  return buildException(1037, "Resource propagation algorithm is not switchable.");
}

QacException QacLaErrorReporter::exceptionDemandResourceSetting(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1038, "Contribution '%w' is already recorded for resource '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionConstDemandResourceSetting(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1039, "Contribution '%w' is already recorded for resource '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionDemandResourceSgnSetting(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1040, "Sign of contribution '%w' is already recorded for resource '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionConstDemandResourceSgnSetting(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1041, "Sign of contribution '%w' is already recorded for resource '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionCumulFunctionNotFixed(const QacFormatter& a1) {
  return buildException(1042, "Cumul function '%w' is not fixed.", &a1);
}

QacException QacLaErrorReporter::exceptionStateFunctionNotFixed(const QacFormatter& a1) {
  return buildException(1043, "State function '%w' is not fixed.", &a1);
}

QacException QacLaErrorReporter::exceptionUndefinedPwlFunctionValue(long a1, long a2, long a3) {
  return buildException(1044, "Accessing piecewise linear function at point %d which is outside its definition interval [%d, %d].", int64_t(a1), int64_t(a2), int64_t(a3));
}

QacException QacLaErrorReporter::exceptionSequenceNotSupportedInStartingPoint() {
  return buildException(1045, "Sequence variables currently not supported in starting point.");
}

QacException QacLaErrorReporter::exceptionNoMoreMemory() {
  return buildException(1046, "No more memory.");
}

QacException QacLaErrorReporter::exceptionTRSubProblem() {
  return buildException(1047, "Failed to create LP subproblem in temporal relaxation.");
}

QacException QacLaErrorReporter::exceptionOracleValue() {
  return buildException(1048, "Value accessors are not legal for an oracle producing a range.");
}

QacException QacLaErrorReporter::exceptionSchedulingSearchExtensionInit() {
  return buildException(1049, "Scheduling search extensions can be initialized only in a callback.");
}

QacException QacLaErrorReporter::exceptionTTCallingIncompatibleFunction() {
  return buildException(1050, "Calling illegal function on no-overlap transition distance.");
}

QacException QacLaErrorReporter::exceptionIllegalInferenceLevelChange() {
  return buildException(1051, "Cannot change inference level on constraint.");
}

QacException QacLaErrorReporter::exceptionWrongInferenceLevel() {
  return buildException(1052, "Wrong inference level on constraint.");
}

QacException QacLaErrorReporter::exceptionWrongInferenceLevelAllDiff() {
  return buildException(1053, "Wrong inference level on all-different constraint.");
}

QacException QacLaErrorReporter::exceptionAllocatingTooLargeBlock() {
  return buildException(1054, "Cannot allocate such a large single memory block.");
}

QacException QacLaErrorReporter::exceptionWhenValueIntervalNotCalled() {
  return buildException(1055, "Function whenValueInterval has not been not called.");
}

QacException QacLaErrorReporter::exceptionWhenRangeIntervalNotCalled() {
  return buildException(1056, "Function whenRangeInterval has not been not called.");
}

QacException QacLaErrorReporter::exceptionNegativeArraySize(long a1) {
  return buildException(1057, "Negative array size (%d).", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionArraySizeDoesntMatch(long a1, long a2) {
  return buildException(1058, "Array size does not match (%d versus %d).", int64_t(a1), int64_t(a2));
}

QacException QacLaErrorReporter::exceptionInvalidArrayIndex(long a1, long a2) {
  return buildException(1059, "Array index %d is outside of array range [0..%d).", int64_t(a1), int64_t(a2));
}

QacException QacLaErrorReporter::exceptionMultiWorkerPropagator() {
  return buildException(1060, "Cannot use a propagator from an interface other than C++ with more than 1 worker.");
}

QacException QacLaErrorReporter::exceptionIllegalAddVarInPropagator() {
  return buildException(1061, "QorPropagatorI::addVar can only be called in the constructor of the subclass of QorPropagatorI.");
}

QacException QacLaErrorReporter::exceptionObjectiveNotFixedAtSolution() {
  return buildException(1062, "Objective is not fixed when a solution is found.");
}

QacException QacLaErrorReporter::exceptionIntVarChooserOutOfRange(long a1, long a2) {
  return buildException(1063, "Index %d returned by integer variable chooser is outside of array range [0..%d).", int64_t(a1), int64_t(a2));
}

QacException QacLaErrorReporter::exceptionIntVarChooserUnfixedVariables() {
  return buildException(1064, "Integer variable chooser returns a negative value whereas some variables are still unfixed.");
}

QacException QacLaErrorReporter::exceptionIntValueChooserOutOfDomain(long a1) {
  return buildException(1065, "Value %d returned by integer value chooser is outside of variable domain.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionScalelessRestartGoalFailLimit(long a1) {
  return buildException(1066, "Scaleless restart goal fail limit %d is not strictly positive.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionRestartGoalFailLimit(long a1) {
  return buildException(1067, "Restart goal fail limit %d is negative.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionRestartGoalFactor(double a1) {
  return buildException(1068, "Restart goal factor %f is negative.", a1);
}

QacException QacLaErrorReporter::exceptionFloatingPointVariableUnfixed() {
  return buildException(1069, "At least one floating-point variable is not fixed.");
}

QacException QacLaErrorReporter::exceptionSolutionObjectiveNotInModel() {
  return buildException(1070, "Solution specifies value for an objective, but it is not part of the model.");
}

QacException QacLaErrorReporter::exceptionSolutionVariableNotInModel(const char* a1) {
  return buildException(1071, "Solution specifies value for variable '%s', but it is not part of the model.", a1);
}

QacException QacLaErrorReporter::exceptionSolutionUnnamedVariableNotInModel(const char* a1) {
  return buildException(1072, "Solution specifies value for unnamed %s, but it is not part of the model.", a1);
}

QacException QacLaErrorReporter::exceptionPhaseVariableNotInModel(const char* a1) {
  return buildException(1073, "Search phase uses variable '%s', but it is not part of the model.", a1);
}

QacException QacLaErrorReporter::exceptionPhaseUnnamedVariableNotInModel(const char* a1) {
  return buildException(1074, "Search phase uses unnamed %s, but it is not part of the model.", a1);
}

QacException QacLaErrorReporter::exceptionUnknownParameterSetElement(long a1) {
  return buildException(1075, "Unknown parameter id %d for parameter set.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionParameterSetIndexOutOfRange(long a1) {
  return buildException(1076, "Parameter set index %d out of range.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionUnknownInfoSetElement(long a1) {
  return buildException(1077, "Unknown info id %d for info set.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionInfoSetIndexOutOfRange(long a1) {
  return buildException(1078, "Info set index %d out of range.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionParameterValueOutOfRange(const char* a1, const char* a2) {
  return buildException(1079, "Parameter (%s) value (%s) out of range.", a1, a2);
}

QacException QacLaErrorReporter::exceptionIncompatibleParameterValueType(const char* a1, const char* a2) {
  return buildException(1080, "Parameter (%s) is incompatible with type (%s).", a1, a2);
}

QacException QacLaErrorReporter::exceptionUnknownInfoName(const char* a1) {
  return buildException(1081, "Unknown info name %s.", a1);
}

QacException QacLaErrorReporter::exceptionUnknownParameterName(const char* a1) {
  return buildException(1082, "Unknown parameter name %s.", a1);
}

QacException QacLaErrorReporter::exceptionInvalidInfoType(long a1) {
  return buildException(1083, "Invalid info type code %d.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionInvalidParameterType(long a1) {
  return buildException(1084, "Invalid parameter type code %d.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionSolveEngineAlreadyStarted() {
  return buildException(1085, "Solve engine already started.");
}

QacException QacLaErrorReporter::exceptionSolveEngineNotStarted() {
  return buildException(1086, "Solve engine not started.");
}

QacException QacLaErrorReporter::exceptionWorkerRaisedException(long a1, const char* a2) {
  return buildException(1087, "Worker %d raised exception: %s.", int64_t(a1), a2);
}

QacException QacLaErrorReporter::exceptionTopLevelSearchAlreadyStarted() {
  return buildException(1088, "Top level search already started.");
}

QacException QacLaErrorReporter::exceptionUnknownEngineCallbackType(long a1) {
  return buildException(1089, "Unexpected callback type %d.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionImmutableParameter(const char* a1) {
  return buildException(1090, "Immutable parameter %s.", a1);
}

QacException QacLaErrorReporter::exceptionSolveEngineHasNoSolution() {
  return buildException(1091, "Solve engine has no solution.");
}

QacException QacLaErrorReporter::exceptionNoSolveEngine() {
  return buildException(1092, "No solve engine exists.");
}

QacException QacLaErrorReporter::exceptionUnknownSymbolicValueId(long a1) {
  return buildException(1093, "Unknown symbolic value id %d.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionIncompatibleInfoType(const char* a1, const char* a2, const char* a3) {
  return buildException(1094, "Type %s is incompatible with info %s, expected %s.", a1, a2, a3);
}

QacException QacLaErrorReporter::exceptionParameterValueIndexTooLarge(long a1, const char* a2, long a3) {
  return buildException(1095, "Value index %d is too large for parameter %s (max is %d).", int64_t(a1), a2, int64_t(a3));
}

QacException QacLaErrorReporter::exceptionUnknownSymbolicValueName(const char* a1) {
  return buildException(1096, "Unknown symbolic value %s.", a1);
}

QacException QacLaErrorReporter::exceptionValueOutOfRange(double a1, long a2, long a3) {
  return buildException(1097, "Integer value %f outside of allowed range [%d,%d].", a1, int64_t(a2), int64_t(a3));
}

QacException QacLaErrorReporter::exceptionValueIsNotInteger(double a1) {
  return buildException(1098, "Value %f is not an integer.", a1);
}

QacException QacLaErrorReporter::exceptionNoModelPresent() {
  return buildException(1099, "No model available in solve engine.");
}

QacException QacLaErrorReporter::exceptionModelWriteError() {
  return buildException(1100, "Error writing model.");
}

QacException QacLaErrorReporter::exceptionModelObjectNotFound(const char* a1) {
  return buildException(1101, "Model object %s not found.", a1);
}

QacException QacLaErrorReporter::exceptionDuplicateModelObjectName(const char* a1) {
  return buildException(1102, "Duplicate model object name %s.", a1);
}

QacException QacLaErrorReporter::exceptionMultipleSearch() {
  return buildException(1104, "Multiple search.");
}

QacException QacLaErrorReporter::exceptionModelNotExtracted() {
  return buildException(1106, "Model not extracted.");
}

QacException QacLaErrorReporter::exceptionImportModelDuringSearch(const char* a1) {
  return buildException(1107, "Cannot import model from %s during search.", a1);
}

QacException QacLaErrorReporter::exceptionNoSolutionAvailable() {
  return buildException(1108, "No solution available.");
}

QacException QacLaErrorReporter::exceptionNoLowerBoundAvailable() {
  return buildException(1109, "No lower bound available.");
}

QacException QacLaErrorReporter::exceptionNonScalarParameter(const char* a1) {
  return buildException(1110, "Parameter %s is not scalar.", a1);
}

QacException QacLaErrorReporter::exceptionNonScalarInfo(const char* a1) {
  return buildException(1111, "Info %s is not scalar.", a1);
}

QacException QacLaErrorReporter::exceptionModelReadError(const char* a1) {
  return buildException(1112, "Error reading model from %s.", a1);
}

QacException QacLaErrorReporter::exceptionWrongContext(const char* a1) {
  return buildException(1113, "Wrong context: %s.", a1);
}

QacException QacLaErrorReporter::exceptionUnknownParameterId(long a1) {
  return buildException(1114, "Unknown parameter id: %d.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionEngineInUndeterminedState() {
  return buildException(1115, "Search engine is in an undetermined state.");
}

QacException QacLaErrorReporter::exceptionOpeningFileForExport(const char* a1) {
  return buildException(1116, "Cannot open file (%s) for model export.", a1);
}

QacException QacLaErrorReporter::exceptionNotExtracted(const char* a1) {
  return buildException(1117, "%s not extracted.", a1);
}

QacException QacLaErrorReporter::exceptionIntVarNotFixed(const QacFormatter& a1) {
  return buildException(1118, "Integer variable '%w' not fixed.", &a1);
}

QacException QacLaErrorReporter::exceptionFloatVarNotFixed(const QacFormatter& a1) {
  return buildException(1119, "Float variable '%w' not fixed.", &a1);
}

QacException QacLaErrorReporter::exceptionObjectiveCriterionNotFixed(long a1) {
  return buildException(1120, "Objective criterion #%d not fixed.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionUnsettableInfo(const char* a1) {
  return buildException(1121, "Info %s is read-only.", a1);
}

QacException QacLaErrorReporter::exceptionInvalidParallelMessageType(long a1) {
  return buildException(1122, "Invalid parallel message type %d.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionExpressionNotFixed(const QacFormatter& a1) {
  return buildException(1123, "Expression '%w' not fixed.", &a1);
}

QacException QacLaErrorReporter::exceptionNotAnEvaluableExpression(const QacFormatter& a1) {
  return buildException(1124, "Expression '%w' cannot be evaluated.", &a1);
}

QacException QacLaErrorReporter::exceptionSolutionWithUnfixedVariables(long a1) {
  return buildException(1125, "Solution has %d unfixed variables.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionUnknownParameterValueName(const char* a1) {
  return buildException(1126, "Unknown parameter value %s.", a1);
}

QacException QacLaErrorReporter::exceptionModelHasNoObjective() {
  return buildException(1127, "Model has no objective.");
}

QacException QacLaErrorReporter::exceptionUserCallbackNotFound() {
  return buildException(1128, "User callback not found.");
}

QacException QacLaErrorReporter::exceptionNoAvailableWorkerInfo(const char* a1) {
  return buildException(1129, "No available worker info for context '%s'.", a1);
}

QacException QacLaErrorReporter::exceptionUnknownUserCallbackType(long a1) {
  return buildException(1130, "Unknown callback type %d.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionNoAvailableWorkerMessage(const char* a1) {
  return buildException(1131, "No available worker message for context '%s'.", a1);
}

QacException QacLaErrorReporter::exceptionUniqueMessageIndexOutOfRange(long a1) {
  return buildException(1132, "Unique message index (%d) out of range.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionUnnamedKPI() {
  return buildException(1133, "KPI doesn't have a name.");
}

QacException QacLaErrorReporter::exceptionDuplicateKPIName(const char* a1) {
  return buildException(1134, "KPI name '%s' is used twice.", a1);
}

QacException QacLaErrorReporter::exceptionFunctionForbiddenInSearch(const char* a1) {
  return buildException(1135, "Function '%s' is forbidden during search.", a1);
}

QacException QacLaErrorReporter::exceptionForbiddenAPIFromUserCallback() {
  return buildException(1136, "Top-level API cannot be invoked from user callback.");
}

QacException QacLaErrorReporter::exceptionNonNumericKPI() {
  return buildException(1137, "KPI is not numeric.");
}

QacException QacLaErrorReporter::exceptionConstraintKPI() {
  return buildException(1138, "Top-level constraint cannot be used as a KPI.");
}

QacException QacLaErrorReporter::exceptionNoSuchKPI(const char* a1) {
  return buildException(1139, "KPI '%s' does not exist.", a1);
}

QacException QacLaErrorReporter::exceptionInvalidMultiPointIntegerCompletionMode(long a1) {
  return buildException(1140, "Invalid MultiPoint integer completion mode %d.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionInvalidMultiPointRewardMode(long a1) {
  return buildException(1141, "Invalid MultiPoint reward mode %d.", int64_t(a1));
}

QacException QacLaErrorReporter::exceptionFDSMemExceeded(long a1, long a2) {
  return buildException(1142, "Failure-directed search estimated memory usage %d exceeds the limit %d.", int64_t(a1), int64_t(a2));
}

QacException QacLaErrorReporter::exceptionPropagatorNotMetaConstraint() {
  return buildException(1143, "Custom constraint defined using QorPropagatorI cannot be used as an expression.");
}

QacException QacLaErrorReporter::exceptionBlackboxIntVarNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1144, "Blackbox '%w' evaluated on unfixed integer variable '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatVarNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1145, "Blackbox '%w' evaluated on unfixed float variable '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxIntExprNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1146, "Blackbox '%w' evaluated on unfixed integer expression '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatExprNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1147, "Blackbox '%w' evaluated on unfixed float expression '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxIntervalVarNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1148, "Blackbox '%w' evaluated on unfixed interval variable '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxSequenceVarNotFixed(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1149, "Blackbox '%w' evaluated on unfixed sequence variable '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxIntVarNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1150, "Blackbox '%w' evaluated on not extracted integer variable '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatVarNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1151, "Blackbox '%w' evaluated on not extracted float variable '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxIntExprNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1152, "Blackbox '%w' evaluated on not extracted integer expression '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatExprNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1153, "Blackbox '%w' evaluated on not extracted float expression '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxIntervalVarNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1154, "Blackbox '%w' evaluated on not extracted interval variable '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxSequenceVarNotExtracted(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1155, "Blackbox '%w' evaluated on not extracted sequence variable '%w'.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxIntVarNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1156, "Blackbox '%w' evaluated on integer variable '%w' out of its scope.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatVarNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1157, "Blackbox '%w' evaluated on float variable '%w' out of its scope.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxIntExprNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1158, "Blackbox '%w' evaluated on integer expression '%w' out of its scope.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxFloatExprNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1160, "Blackbox '%w' evaluated on float expression '%w' out of its scope.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxIntervalVarNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1161, "Blackbox '%w' evaluated on interval variable '%w' out of its scope.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxSequenceVarNotInScope(const QacFormatter& a1, const QacFormatter& a2) {
  return buildException(1162, "Blackbox '%w' evaluated on sequence variable '%w' out of its scope.", &a1, &a2);
}

QacException QacLaErrorReporter::exceptionBlackboxIntVarWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1163, "Blackbox function '%w' expects integer variable as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxFloatVarWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1164, "Blackbox function '%w' expects float variable as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxIntExprWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1165, "Blackbox function '%w' expects integer expression as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxFloatExprWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1166, "Blackbox function '%w' expects float expression as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxIntervalVarWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1167, "Blackbox function '%w' expects interval variable as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxSequenceVarWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1168, "Blackbox function '%w' expects sequence variable as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxIntVarArrayWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1169, "Blackbox function '%w' expects integer variable array as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxFloatVarArrayWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1170, "Blackbox function '%w' expects float variable array as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxIntExprArrayWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1171, "Blackbox function '%w' expects integer expression array as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxFloatExprArrayWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1172, "Blackbox function '%w' expects float expression array as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxIntervalVarArrayWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1173, "Blackbox function '%w' expects interval variable array as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxSequenceVarArrayWrongArg(const QacFormatter& a1, long a2) {
  return buildException(1174, "Blackbox function '%w' expects sequence variable array as argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxWrongArgNumber(const QacFormatter& a1, long a2) {
  return buildException(1175, "Blackbox function '%w' expects '%d' argument(s).", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionBlackboxExpectingArg(const QacFormatter& a1, long a2) {
  return buildException(1176, "Blackbox function '%w' expects non-null argument '%d'.", &a1, int64_t(a2));
}

QacException QacLaErrorReporter::exceptionInBlackboxEval(const QacFormatter& a1, const char* a2) {
  return buildException(1177, "Exception in evaluation of blackbox function '%w' : '%s'.", &a1, a2);
}

QacException QacLaErrorReporter::exceptionKeywordAlreadyUsed(const char* a1) {
  return buildException(1200, "Keyword '%s' is already used.", a1);
}

QacException QacLaErrorReporter::exceptionUnsupportedReturnType(const char* a1) {
  return buildException(1201, "Return type %s is not supported.", a1);
}

QacException QacLaErrorReporter::exceptionUnsupportedParameterType(const char* a1) {
  return buildException(1202, "Parameter type %s is not supported.", a1);
}

QacException QacLaErrorReporter::exceptionLearnerCannotSetReward() {
  return buildException(1203, "Cannot set learner reward, no active value.");
}

QacException QacLaErrorReporter::exceptionInvalidMultiPointState(const char* a1) {
  return buildException(1204, "Invalid MultiPoint state: %s.", a1);
}

QacException QacLaErrorReporter::exceptionHashTableNoEntryFound() {
  return buildException(1205, "Hashtable::get(): no entry found.");
}

QacException QacLaErrorReporter::exceptionInvalidThreadState(const char* a1) {
  return buildException(1206, "Thread: %s.", a1);
}

QacException QacLaErrorReporter::exceptionOutOfArrayBounds() {
  return buildException(1207, "Array index is outside of bounds.");
}

QacException QacLaErrorReporter::exceptionTreeBitsInvalidNodeStatus() {
  return buildException(1208, "Invalid sparse set node status.");
}

QacException QacLaErrorReporter::exceptionShouldNotBeReached(const char* a1) {
  return buildException(1209, "%s: instruction shouldn't be reached", a1);
}

void QacThrowExceptionNoHashTableEntry() { throw QacException(QacLaErrorReporter::exceptionHashTableNoEntryFound()); }

void QacThrowExceptionOutOfArrayBounds() { throw QacException(QacLaErrorReporter::exceptionOutOfArrayBounds()); }
