// Messages of the engine error reporter about engine model objects.
#include "engine/model/errors/reporter.h"

#include <cstdint>

void QacLaErrorReporter::warnAbsentInterval(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(3, object, 56, "Interval variable '%w' is declared absent.", &a1);
}

void QacLaErrorReporter::warnNullLengthInterval(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(10, object, 58, "Interval variable '%w' is declared with zero length.", &a1);
}

void QacLaErrorReporter::warnIntervalVarNullIntensity(const QacLaObject* object) {
  objectWarning(1, object, 59, "Intensity function is zero everywhere.");
}

void QacLaErrorReporter::warnIntervalVarGIntensity(const QacLaObject* object) {
  objectWarning(3, object, 60, "Intensity function is equal to granularity everywhere.");
}

void QacLaErrorReporter::warnAbsentInExpr(const QacLaObject* object, const QacFormatter& a1, const char* a2) {
  objectWarning(10, object, 65, "Interval variable '%w' used in expression %s is declared absent.", &a1, a2);
}

void QacLaErrorReporter::warnNullLengthMeansTrue(const QacLaObject* object, const char* a1, const QacFormatter& a2) {
  objectWarning(2, object, 66, "Constraint '%s': interval variable '%w' has zero length therefore the constraint is always true.", a1, &a2);
}

void QacLaErrorReporter::warnPresenceConstraintTrue(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(2, object, 67, "Boolean expression 'presenceOf' is always true because interval variable '%w' is declared present.", &a1);
}

void QacLaErrorReporter::warnNullSizeIsomorphism2(const QacLaObject* object) {
  objectWarning(1, object, 68, "Constraint 'isomorphism': second set of interval variables is empty.");
}

void QacLaErrorReporter::warnSize1Isomorphism1(const QacLaObject* object) {
  objectWarning(3, object, 69, "Constraint 'isomorphism': first set of interval variables contains only one interval.");
}

void QacLaErrorReporter::warnSize1Isomorphism2(const QacLaObject* object) {
  objectWarning(3, object, 70, "Constraint 'isomorphism': second set of interval variables contains only one interval.");
}

void QacLaErrorReporter::warnSequenceSingleNonAbsent(const QacLaObject* object, const QacFormatter& a1, const QacFormatter& a2) {
  objectWarning(10, object, 71, "Sequence variable '%w': all but one of the interval variables is declared absent: '%w'.", &a1, &a2);
}

void QacLaErrorReporter::warnAlternativeMasterInArray(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 72, "Constraint 'alternative': interval variable '%w' is the master but also one of the alternatives. ", &a1);
}

void QacLaErrorReporter::warnNullLengthConstCondition(const QacLaObject* object, const char* a1, long a2, long a3) {
  objectWarning(2, object, 73, "Constraint '%s': specified interval [%d..%d] has zero length, the constraint is always true.", a1, int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::warnNullHeightCumulAtom(const QacLaObject* object, const char* a1) {
  objectWarning(2, object, 74, "Cumulative expression '%s': height is zero, expression is zero everywhere.", a1);
}

void QacLaErrorReporter::warnPresentSpanned(const QacLaObject* object, const QacFormatter& a1, const QacFormatter& a2) {
  objectWarning(1, object, 80, "Constraint 'span': master interval variable '%w' is optional but spanned interval '%w' is present.", &a1, &a2);
}

void QacLaErrorReporter::warnBinarySameIntervals(const QacLaObject* object, const char* a1, const QacFormatter& a2) {
  objectWarning(1, object, 81, "Constraint '%s': interval variable '%w' is used more than once.", a1, &a2);
}

void QacLaErrorReporter::warnIsomorphismInconsistent(const QacLaObject* object) {
  objectWarning(1, object, 82, "Constraint 'isomorphism' is false because of inconsistent number of present/absent intervals in the two sets.");
}

void QacLaErrorReporter::warnModelInconsistent(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(10, object, 85, "Model found inconsistent while processing '%w'.", &a1);
}

void QacLaErrorReporter::warnAbsentInConstraint(const QacLaObject* object, const QacFormatter& a1, const char* a2) {
  objectWarning(10, object, 87, "Interval variable '%w' used in constraint %s is declared absent.", &a1, a2);
}

void QacLaErrorReporter::warnAbsentMeansTrue(const QacLaObject* object, const QacFormatter& a1, const char* a2) {
  objectWarning(10, object, 88, "Interval variable '%w' used in constraint %s is declared absent. Therefore the constraint is always true.", &a1, a2);
}

void QacLaErrorReporter::warnNullLengthPulse(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(2, object, 89, "Interval variable '%w' used in pulse has zero length, the pulse is zero everywhere.", &a1);
}

void QacLaErrorReporter::warnNullLengthInExpr(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(2, object, 90, "Interval variable '%w' used in expression 'overlapLength' has zero length.", &a1);
}

void QacLaErrorReporter::warnPresenceConstraintFalse(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(10, object, 91, "Boolean expression 'presenceOf' is always false because interval variable '%w' is declared absent.", &a1);
}

void QacLaErrorReporter::warnNullSizeAlternative(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 92, "Constraint 'alternative': array of alternatives is empty. Interval variable '%w' will be set to absent.", &a1);
}

void QacLaErrorReporter::warnNullSizeSpan(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 93, "Constraint 'span': array of spanned interval variables is empty. Interval variable '%w' will be set to absent.", &a1);
}

void QacLaErrorReporter::warnNullSizeSequence(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(3, object, 94, "Sequence variable '%w' is defined over empty set of interval variables.", &a1);
}

void QacLaErrorReporter::warnNullSizeSynchronize(const QacLaObject* object) {
  objectWarning(1, object, 95, "Constraint 'synchronize': empty set of synchronized interval variables.");
}

void QacLaErrorReporter::warnSize1Alternative(const QacLaObject* object) {
  objectWarning(3, object, 96, "Constraint 'alternative': there is only one alternative interval variable.");
}

void QacLaErrorReporter::warnSize1Span(const QacLaObject* object) {
  objectWarning(3, object, 97, "Constraint 'span': there is only one spanned interval variable.");
}

void QacLaErrorReporter::warnSize1Sequence(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(3, object, 98, "Sequence variable '%w' is defined over only one interval variable.", &a1);
}

void QacLaErrorReporter::warnAlternativeAllAbsent(const QacLaObject* object) {
  objectWarning(10, object, 99, "Constraint 'alternative': all alternative interval variables are declared absent.");
}

void QacLaErrorReporter::warnSpanAllAbsent(const QacLaObject* object) {
  objectWarning(10, object, 100, "Constraint 'span': all spanned interval variables are declared absent.");
}

void QacLaErrorReporter::warnSequenceAllAbsent(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(10, object, 101, "Sequence variable '%w' is defined over only absent interval variables.", &a1);
}

void QacLaErrorReporter::warnIsomorphismAllAbsent1(const QacLaObject* object) {
  objectWarning(10, object, 102, "Constraint 'isomorphism': all intervals variables in the first set are absent.");
}

void QacLaErrorReporter::warnIsomorphismAllAbsent2(const QacLaObject* object) {
  objectWarning(10, object, 103, "Constraint 'isomorphism': all intervals variables in the second set are absent.");
}

void QacLaErrorReporter::warnAlternativeSingleNonAbsent(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(10, object, 104, "Constraint 'alternative': all but one of the alternative interval variables is declared absent: '%w'.", &a1);
}

void QacLaErrorReporter::warnSpanSingleNonAbsent(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(10, object, 105, "Constraint 'span': all but one of the spanned interval variables is declared absent: '%w'.", &a1);
}

void QacLaErrorReporter::warnIsomorphismSingleNonAbsent1(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(10, object, 106, "Constraint 'isomorphism': all but one of the intervals in the first set is declared absent: '%w'.", &a1);
}

void QacLaErrorReporter::warnIsomorphismSingleNonAbsent2(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(10, object, 107, "Constraint 'isomorphism': all but one of the intervals in the second set is declared absent: '%w'.", &a1);
}

void QacLaErrorReporter::warnSpanMasterInArray(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 108, "Constraint 'span': interval variable '%w' is the master but also one of the spanned intervals.", &a1);
}

void QacLaErrorReporter::warnSynchronizeMasterInArray(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 109, "Constraint 'synchronize': interval variable '%w' is the master but also one of the synchronized intervals.", &a1);
}

void QacLaErrorReporter::warnNullSizeIsomorphism1(const QacLaObject* object) {
  objectWarning(1, object, 110, "Constraint 'isomorphism': first set of interval variables is empty.");
}

void QacLaErrorReporter::warnSynchronizeAllAbsent(const QacLaObject* object) {
  objectWarning(10, object, 111, "Constraint 'synchronize': all synchronized interval variables are declared absent.");
}

void QacLaErrorReporter::warnBadIntegerRangeWithInterval(const QacLaObject* object, const char* a1, long a2, long a3, const QacFormatter& a4) {
  objectWarning(1, object, 128, "Constraint '%s': empty range [%d..%d]. Interval variable '%w' will be set to absent.", a1, int64_t(a2), int64_t(a3), &a4);
}

void QacLaErrorReporter::warnNullLengthConstPulse(const QacLaObject* object, long a1, long a2) {
  objectWarning(2, object, 154, "Expression 'pulse': specified interval [%d..%d] has zero length, the pulse is zero everywhere.", int64_t(a1), int64_t(a2));
}

void QacLaErrorReporter::warnNullLengthConstOverlapLength(const QacLaObject* object, long a1, long a2) {
  objectWarning(2, object, 155, "Expression 'overlapLength': specified interval [%d..%d] has zero length.", int64_t(a1), int64_t(a2));
}

void QacLaErrorReporter::warnNoOverlapTriangleInequality(const QacLaObject* object, long a1, long a2, long a3) {
  objectWarning(3, object, 156, "Transition matrix for constraint 'noOverlap' does not satisfy the triangle inequality (path %d->%d->%d).", int64_t(a1), int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::warnBadIntegerRangeWithoutInterval(const QacLaObject* object, const char* a1, long a2, long a3) {
  objectWarning(1, object, 157, "Constraint '%s': the constraint is false because the range [%d..%d] is empty.", a1, int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::warnAlwaysInEmptyRangeMeansNoState(const QacLaObject* object, long a1, long a2) {
  objectWarning(1, object, 158, "Constraint 'alwaysIn': empty range [%d..%d]. The effect is the same as alwaysNoState.", int64_t(a1), int64_t(a2));
}

void QacLaErrorReporter::warnUnusedIntVar(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 244, "Unused integer variable '%w'.", &a1);
}

void QacLaErrorReporter::warnIntVarUsedOnlyOnce(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(3, object, 245, "Integer variable '%w' is used only once.", &a1);
}

void QacLaErrorReporter::warnUnusedIntervalVar(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 246, "Unused interval variable '%w'.", &a1);
}

void QacLaErrorReporter::warnIntervalVarUsedOnlyOnce(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(3, object, 247, "Interval variable '%w' is used only once.", &a1);
}

void QacLaErrorReporter::warnUnusedSequenceVar(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 248, "Unused sequence variable '%w'.", &a1);
}

void QacLaErrorReporter::warnEmptyDomainIntVar(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 297, "Integer variable '%w' has empty domain.", &a1);
}

void QacLaErrorReporter::warnIntervalInconsistent(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 298, "Interval variable '%w' has empty domain.", &a1);
}

void QacLaErrorReporter::warnIntervalEmptyRange(const QacLaObject* object, const QacFormatter& a1, const char* a2, long a3, long a4) {
  objectWarning(1, object, 299, "Interval variable '%w' has empty %s range %d..%d.", &a1, a2, int64_t(a3), int64_t(a4));
}

void QacLaErrorReporter::warnConstraintAlwaysTrue(const QacLaObject* object) {
  objectWarning(3, object, 302, "The constraint is always true, it will be removed.");
}

void QacLaErrorReporter::warnConstraintAlwaysFalse(const QacLaObject* object) {
  objectWarning(1, object, 303, "The constraint is always false, the model is infeasible.");
}

void QacLaErrorReporter::warnUnnecessaryIntVar(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(3, object, 304, "Unnecessary integer variable '%w' is used only once.", &a1);
}

void QacLaErrorReporter::warnUnnecessaryIntervalVar(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(3, object, 305, "Unnecessary interval variable '%w' is used only once.", &a1);
}

void QacLaErrorReporter::warnDivisionByZero(const QacLaObject* object) {
  objectWarning(1, object, 306, "Division by zero.");
}

void QacLaErrorReporter::warnNegativeArgumentNotAllowed(const QacLaObject* object, const char* a1) {
  objectWarning(1, object, 307, "Function '%s' does not support negative argument.", a1);
}

void QacLaErrorReporter::warnParamOutOfRange(const QacLaObject* object, const char* a1) {
  objectWarning(1, object, 308, "Parameter of function '%s' is out of range.", a1);
}

void QacLaErrorReporter::warnSequenceWithoutNoOverlap(const QacLaObject* object) {
  objectWarning(1, object, 310, "Sequence variable without noOverlap constraint.");
}

void QacLaErrorReporter::warnInvalidArithmeticOperation(const QacLaObject* object) {
  objectWarning(1, object, 313, "Invalid arithmetic operation.");
}

void QacLaErrorReporter::warnMetaFloatComparison(const QacLaObject* object) {
  objectWarning(2, object, 315, "Comparison of floating point expressions may result in true or false for very small changes in expression values.");
}

void QacLaErrorReporter::warnSuccessorIndependentTransTime(const QacLaObject* object) {
  objectWarning(2, object, 318, "Transition time depends only on predecessor. Consider extending tasks by transition time instead.");
}

void QacLaErrorReporter::warnPredecessorIndependentTransTime(const QacLaObject* object) {
  objectWarning(2, object, 319, "Transition time depends only on successor. Consider extending tasks by transition time instead.");
}

void QacLaErrorReporter::warnDuplicateName(const QacLaObject* object, const char* a1) {
  objectWarning(3, object, 320, "Name '%s' is used more than once.", a1);
}

void QacLaErrorReporter::warnZeroTransitionMatrix(const QacLaObject* object) {
  objectWarning(3, object, 342, "Transition matrix contains only zeros.");
}

void QacLaErrorReporter::warnDuplicateIntervalInAlternative(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 350, "Constraint 'alternative': interval variable '%w' appears more than once in alternative members. ", &a1);
}

void QacLaErrorReporter::warnDuplicateIntervalInSpan(const QacLaObject* object, const QacFormatter& a1) {
  objectWarning(1, object, 351, "Constraint 'span': interval variable '%w' appears more than once in span members. ", &a1);
}

void QacLaErrorReporter::errorInvalidExistingArray(const QacLaObject* object) {
  objectError(object, 51, "Invalid combination on types inside the array.");
}

void QacLaErrorReporter::errorIntervalVarNegGranularity(const QacLaObject* object, long a1) {
  objectError(object, 54, "Granularity of intensity function must be positive. Supplied value %d is invalid.", int64_t(a1));
}

void QacLaErrorReporter::errorIntervalVarIntensityTooBig(const QacLaObject* object, long a1, long a2) {
  objectError(object, 55, "Intensity function value %d exceeds granularity %d.", int64_t(a1), int64_t(a2));
}

void QacLaErrorReporter::errorInvalidRangeInFunction(const QacLaObject* object, const char* a1, long a2, long a3) {
  objectError(object, 63, "Invalid range in function %s: [%d, %d].", a1, int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::errorValueOutOfRange(const QacLaObject* object, const char* a1, long a2, const char* a3, long a4, long a5) {
  objectError(object, 64, "In %s, value %d of parameter %s is outside allowed interval [%d, %d].", a1, int64_t(a2), a3, int64_t(a4), int64_t(a5));
}

void QacLaErrorReporter::errorSequenceVarNonPosType(const QacLaObject* object, const QacFormatter& a1, long a2, long a3) {
  objectError(object, 75, "Interval sequence variable '%w': strictly negative type %d at position %d.", &a1, int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::errorSequenceTwiceSame(const QacLaObject* object, const QacFormatter& a1, const QacFormatter& a2) {
  objectError(object, 76, "Interval sequence variable '%w': interval variable '%w' appears more than once in the sequence.", &a1, &a2);
}

void QacLaErrorReporter::errorNotInIntervalSequence(const QacLaObject* object, const char* a1, const QacFormatter& a2, const QacFormatter& a3) {
  objectError(object, 78, "Constraint '%s': interval variable '%w' is not in sequence variable '%w'.", a1, &a2, &a3);
}

void QacLaErrorReporter::errorInvalidIntensity(const QacLaObject* object) {
  objectError(object, 86, "Invalid intensity function: integral exceeds integer range.");
}

void QacLaErrorReporter::errorNotInMetaconstraint(const QacLaObject* object, const char* a1) {
  objectError(object, 112, "Constraint '%s' is a top level constraint, it cannot be used in an expression.", a1);
}

void QacLaErrorReporter::errorIsntIntExpr(const QacLaObject* object, const char* a1) {
  objectError(object, 113, "'%s' cannot be used as an integer expression.", a1);
}

void QacLaErrorReporter::errorIsntFloatExpr(const QacLaObject* object, const char* a1) {
  objectError(object, 114, "'%s' cannot be used as a numeric expression.", a1);
}

void QacLaErrorReporter::errorStateTriangleInequality(const QacLaObject* object, long a1, long a2, long a3) {
  objectError(object, 115, "Transition matrix for state function does not satisfy the triangle inequality (path %d->%d->%d).", int64_t(a1), int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::errorInvalidStepFunctionXValue(const QacLaObject* object) {
  objectError(object, 116, "Every segment of step function must start and end at integer x-value.");
}

void QacLaErrorReporter::errorInvalidStepFunctionYValue(const QacLaObject* object) {
  objectError(object, 117, "Every segment of step function must have non-negative integer y-value.");
}

void QacLaErrorReporter::errorInvalidStepFunctionSlope(const QacLaObject* object) {
  objectError(object, 118, "Every segment of step function must have constant value.");
}

void QacLaErrorReporter::errorObjectIntParamOutOfRange(const QacLaObject* object, long a1, const char* a2, long a3, long a4) {
  objectError(object, 119, "Parameter %d of function %s is out of required range [%d, %d].", int64_t(a1), a2, int64_t(a3), int64_t(a4));
}

void QacLaErrorReporter::errorCantConvertChild(const QacLaObject* object, long a1, const char* a2, const char* a3, const char* a4) {
  objectError(object, 122, "Cannot convert parameter %d of function %s from %s to %s.", int64_t(a1), a2, a3, a4);
}

void QacLaErrorReporter::errorCantConvertArrayChild(const QacLaObject* object, long a1, const char* a2, const char* a3, const char* a4) {
  objectError(object, 123, "Cannot convert element %d of array %s from %s to %s.", int64_t(a1), a2, a3, a4);
}

void QacLaErrorReporter::errorIntervalVarOutOfBounds(const QacLaObject* object, const QacFormatter& a1, const char* a2, long a3, long a4, long a5) {
  objectError(object, 125, "Interval variable '%w': %s = %d is outside of allowed range %d..%d.", &a1, a2, int64_t(a3), int64_t(a4), int64_t(a5));
}

void QacLaErrorReporter::errorEmptyArrayInExpression(const QacLaObject* object, const char* a1) {
  objectError(object, 147, "Function %s: Empty array is not allowed.", a1);
}

void QacLaErrorReporter::errorDifferentSequenceSize(const QacLaObject* object, const char* a1) {
  objectError(object, 150, "Function %s: Sequence variables must have the same size.", a1);
}

void QacLaErrorReporter::errorDifferentIntervals(const QacLaObject* object, const char* a1) {
  objectError(object, 151, "Function %s: The array must contain the same interval variables as the sequence variable.", a1);
}

void QacLaErrorReporter::errorNotIncludedIntervals(const QacLaObject* object, const char* a1) {
  objectError(object, 152, "Function %s: There are interval variables that are not included in the sequence variable.", a1);
}

void QacLaErrorReporter::errorDuplicatedIntervals(const QacLaObject* object, const char* a1) {
  objectError(object, 153, "Function %s: There are duplicate interval variables.", a1);
}

void QacLaErrorReporter::errorSearchPhaseExpected(const QacLaObject* object) {
  objectError(object, 200, "Search phase expected.");
}

void QacLaErrorReporter::errorIntVarArrayExpected(const QacLaObject* object) {
  objectError(object, 201, "Array of integer variables is expected.");
}

void QacLaErrorReporter::errorSelectorExpected(const QacLaObject* object) {
  objectError(object, 202, "Selector such as selectSmallest or selectLargest expected.");
}

void QacLaErrorReporter::errorVarEvaluatorExpected(const QacLaObject* object) {
  objectError(object, 203, "Variable evaluator expected.");
}

void QacLaErrorReporter::errorValueEvaluatorExpected(const QacLaObject* object) {
  objectError(object, 204, "Value evaluator expected.");
}

void QacLaErrorReporter::errorExplicitVarEvalWrongArraySize(const QacLaObject* object) {
  objectError(object, 209, "Explicit var evaluator : array sizes do not match between evaluator array and variable array.");
}

void QacLaErrorReporter::errorArgArraysSizeDiffers(const QacLaObject* object, const char* a1, long a2, long a3) {
  objectError(object, 226, "Function %s: Sizes of arrays do not match (sizes are %d and %d).", a1, int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::errorInvalidSameCumulAtom(const QacLaObject* object) {
  objectError(object, 259, "Function sameCumulAtom accepts only variable cumul atoms on the same interval variable.");
}

void QacLaErrorReporter::errorTupleSetArity(const QacLaObject* object, long a1, long a2, long a3) {
  objectError(object, 261, "Tuple 1 in tupleSet has arity %d, tuple %d has arity %d.", int64_t(a1), int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::errorMissingTypeInMatrix(const QacLaObject* object, long a1) {
  objectError(object, 314, "Matrix doesn't specify transition distance for type %d.", int64_t(a1));
}

void QacLaErrorReporter::errorInvalidCumulFunction(const QacLaObject* object) {
  objectError(object, 316, "Parameters of cumulative functions must be arrays of cumul atoms, not cumul exprs.");
}

void QacLaErrorReporter::errorInvalidCumulIntComparison(const QacLaObject* object, long a1, long a2) {
  objectError(object, 317, "Cumul function can be compared only with integers in range %d..%d.", int64_t(a1), int64_t(a2));
}

void QacLaErrorReporter::errorXPointSpecifiedMoreThanTwice(const QacLaObject* object, const char* a1, double a2) {
  objectError(object, 321, "Function %s: Value %f on x axis is specified more than twice.", a1, a2);
}

void QacLaErrorReporter::errorInfinityNotAllowedInFunction(const QacLaObject* object, const char* a1) {
  objectError(object, 322, "Function %s does not accept +/- infinity as an argument.", a1);
}

void QacLaErrorReporter::errorWrongLengthsInSlopePWL(const QacLaObject* object) {
  objectError(object, 323, "Function slopePiecewiseLinear: Number of slopes must be exactly number of breakpoints plus one.");
}

void QacLaErrorReporter::errorObjectFloatXValuesNotSorted(const QacLaObject* object, const char* a1, double a2, double a3) {
  objectError(object, 325, "Function %s: Values on x-axis are not sorted (consecutive values %f and %f).", a1, a2, a3);
}

void QacLaErrorReporter::errorTableConstraintArity(const QacLaObject* object, const char* a1, long a2, long a3) {
  objectError(object, 326, "Function %s: arity of tuple set (%d) does not match number of expressions (%d).", a1, int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::errorNegativeSizeInPack(const QacLaObject* object, const char* a1, long a2) {
  objectError(object, 327, "Function %s: negative size of an object is not allowed (found object size %d).", a1, int64_t(a2));
}

void QacLaErrorReporter::errorNonNumericKPI(const QacLaObject* object) {
  objectError(object, 328, "KPI is not numeric.");
}

void QacLaErrorReporter::errorConstraintKPI(const QacLaObject* object) {
  objectError(object, 329, "Top-level constraint cannot be used as a KPI.");
}
