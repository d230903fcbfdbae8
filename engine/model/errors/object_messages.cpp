// Messages of the engine error reporter about engine model objects.
#include "engine/model/errors/reporter.h"

#include <cstdint>
#include <sstream>

#include "engine/core/util/printf.h"

void QacLaErrorReporter::warnAbsentInterval(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(3, 56)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' is declared absent.", &a1);
  reportWarning(object, 56, os);
}

void QacLaErrorReporter::warnNullLengthInterval(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(10, 58)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' is declared with zero length.", &a1);
  reportWarning(object, 58, os);
}

void QacLaErrorReporter::warnIntervalVarNullIntensity(const QacLaObject* object) {
  if (!warningPasses(1, 59)) return;
  std::ostringstream os;
  QacPrintf(os, "Intensity function is zero everywhere.");
  reportWarning(object, 59, os);
}

void QacLaErrorReporter::warnIntervalVarGIntensity(const QacLaObject* object) {
  if (!warningPasses(3, 60)) return;
  std::ostringstream os;
  QacPrintf(os, "Intensity function is equal to granularity everywhere.");
  reportWarning(object, 60, os);
}

void QacLaErrorReporter::warnAbsentInExpr(const QacLaObject* object, const QacFormatter& a1, const char* a2) {
  if (!warningPasses(10, 65)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' used in expression %s is declared absent.", &a1, a2);
  reportWarning(object, 65, os);
}

void QacLaErrorReporter::warnNullLengthMeansTrue(const QacLaObject* object, const char* a1, const QacFormatter& a2) {
  if (!warningPasses(2, 66)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint '%s': interval variable '%w' has zero length therefore the constraint is always true.", a1, &a2);
  reportWarning(object, 66, os);
}

void QacLaErrorReporter::warnPresenceConstraintTrue(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(2, 67)) return;
  std::ostringstream os;
  QacPrintf(os, "Boolean expression 'presenceOf' is always true because interval variable '%w' is declared present.", &a1);
  reportWarning(object, 67, os);
}

void QacLaErrorReporter::warnNullSizeIsomorphism2(const QacLaObject* object) {
  if (!warningPasses(1, 68)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'isomorphism': second set of interval variables is empty.");
  reportWarning(object, 68, os);
}

void QacLaErrorReporter::warnSize1Isomorphism1(const QacLaObject* object) {
  if (!warningPasses(3, 69)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'isomorphism': first set of interval variables contains only one interval.");
  reportWarning(object, 69, os);
}

void QacLaErrorReporter::warnSize1Isomorphism2(const QacLaObject* object) {
  if (!warningPasses(3, 70)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'isomorphism': second set of interval variables contains only one interval.");
  reportWarning(object, 70, os);
}

void QacLaErrorReporter::warnSequenceSingleNonAbsent(const QacLaObject* object, const QacFormatter& a1, const QacFormatter& a2) {
  if (!warningPasses(10, 71)) return;
  std::ostringstream os;
  QacPrintf(os, "Sequence variable '%w': all but one of the interval variables is declared absent: '%w'.", &a1, &a2);
  reportWarning(object, 71, os);
}

void QacLaErrorReporter::warnAlternativeMasterInArray(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 72)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'alternative': interval variable '%w' is the master but also one of the alternatives. ", &a1);
  reportWarning(object, 72, os);
}

void QacLaErrorReporter::warnNullLengthConstCondition(const QacLaObject* object, const char* a1, long a2, long a3) {
  if (!warningPasses(2, 73)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint '%s': specified interval [%d..%d] has zero length, the constraint is always true.", a1, int64_t(a2), int64_t(a3));
  reportWarning(object, 73, os);
}

void QacLaErrorReporter::warnNullHeightCumulAtom(const QacLaObject* object, const char* a1) {
  if (!warningPasses(2, 74)) return;
  std::ostringstream os;
  QacPrintf(os, "Cumulative expression '%s': height is zero, expression is zero everywhere.", a1);
  reportWarning(object, 74, os);
}

void QacLaErrorReporter::warnPresentSpanned(const QacLaObject* object, const QacFormatter& a1, const QacFormatter& a2) {
  if (!warningPasses(1, 80)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'span': master interval variable '%w' is optional but spanned interval '%w' is present.", &a1, &a2);
  reportWarning(object, 80, os);
}

void QacLaErrorReporter::warnBinarySameIntervals(const QacLaObject* object, const char* a1, const QacFormatter& a2) {
  if (!warningPasses(1, 81)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint '%s': interval variable '%w' is used more than once.", a1, &a2);
  reportWarning(object, 81, os);
}

void QacLaErrorReporter::warnIsomorphismInconsistent(const QacLaObject* object) {
  if (!warningPasses(1, 82)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'isomorphism' is false because of inconsistent number of present/absent intervals in the two sets.");
  reportWarning(object, 82, os);
}

void QacLaErrorReporter::warnModelInconsistent(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(10, 85)) return;
  std::ostringstream os;
  QacPrintf(os, "Model found inconsistent while processing '%w'.", &a1);
  reportWarning(object, 85, os);
}

void QacLaErrorReporter::warnAbsentInConstraint(const QacLaObject* object, const QacFormatter& a1, const char* a2) {
  if (!warningPasses(10, 87)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' used in constraint %s is declared absent.", &a1, a2);
  reportWarning(object, 87, os);
}

void QacLaErrorReporter::warnAbsentMeansTrue(const QacLaObject* object, const QacFormatter& a1, const char* a2) {
  if (!warningPasses(10, 88)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' used in constraint %s is declared absent. Therefore the constraint is always true.", &a1, a2);
  reportWarning(object, 88, os);
}

void QacLaErrorReporter::warnNullLengthPulse(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(2, 89)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' used in pulse has zero length, the pulse is zero everywhere.", &a1);
  reportWarning(object, 89, os);
}

void QacLaErrorReporter::warnNullLengthInExpr(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(2, 90)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' used in expression 'overlapLength' has zero length.", &a1);
  reportWarning(object, 90, os);
}

void QacLaErrorReporter::warnPresenceConstraintFalse(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(10, 91)) return;
  std::ostringstream os;
  QacPrintf(os, "Boolean expression 'presenceOf' is always false because interval variable '%w' is declared absent.", &a1);
  reportWarning(object, 91, os);
}

void QacLaErrorReporter::warnNullSizeAlternative(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 92)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'alternative': array of alternatives is empty. Interval variable '%w' will be set to absent.", &a1);
  reportWarning(object, 92, os);
}

void QacLaErrorReporter::warnNullSizeSpan(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 93)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'span': array of spanned interval variables is empty. Interval variable '%w' will be set to absent.", &a1);
  reportWarning(object, 93, os);
}

void QacLaErrorReporter::warnNullSizeSequence(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(3, 94)) return;
  std::ostringstream os;
  QacPrintf(os, "Sequence variable '%w' is defined over empty set of interval variables.", &a1);
  reportWarning(object, 94, os);
}

void QacLaErrorReporter::warnNullSizeSynchronize(const QacLaObject* object) {
  if (!warningPasses(1, 95)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'synchronize': empty set of synchronized interval variables.");
  reportWarning(object, 95, os);
}

void QacLaErrorReporter::warnSize1Alternative(const QacLaObject* object) {
  if (!warningPasses(3, 96)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'alternative': there is only one alternative interval variable.");
  reportWarning(object, 96, os);
}

void QacLaErrorReporter::warnSize1Span(const QacLaObject* object) {
  if (!warningPasses(3, 97)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'span': there is only one spanned interval variable.");
  reportWarning(object, 97, os);
}

void QacLaErrorReporter::warnSize1Sequence(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(3, 98)) return;
  std::ostringstream os;
  QacPrintf(os, "Sequence variable '%w' is defined over only one interval variable.", &a1);
  reportWarning(object, 98, os);
}

void QacLaErrorReporter::warnAlternativeAllAbsent(const QacLaObject* object) {
  if (!warningPasses(10, 99)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'alternative': all alternative interval variables are declared absent.");
  reportWarning(object, 99, os);
}

void QacLaErrorReporter::warnSpanAllAbsent(const QacLaObject* object) {
  if (!warningPasses(10, 100)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'span': all spanned interval variables are declared absent.");
  reportWarning(object, 100, os);
}

void QacLaErrorReporter::warnSequenceAllAbsent(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(10, 101)) return;
  std::ostringstream os;
  QacPrintf(os, "Sequence variable '%w' is defined over only absent interval variables.", &a1);
  reportWarning(object, 101, os);
}

void QacLaErrorReporter::warnIsomorphismAllAbsent1(const QacLaObject* object) {
  if (!warningPasses(10, 102)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'isomorphism': all intervals variables in the first set are absent.");
  reportWarning(object, 102, os);
}

void QacLaErrorReporter::warnIsomorphismAllAbsent2(const QacLaObject* object) {
  if (!warningPasses(10, 103)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'isomorphism': all intervals variables in the second set are absent.");
  reportWarning(object, 103, os);
}

void QacLaErrorReporter::warnAlternativeSingleNonAbsent(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(10, 104)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'alternative': all but one of the alternative interval variables is declared absent: '%w'.", &a1);
  reportWarning(object, 104, os);
}

void QacLaErrorReporter::warnSpanSingleNonAbsent(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(10, 105)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'span': all but one of the spanned interval variables is declared absent: '%w'.", &a1);
  reportWarning(object, 105, os);
}

void QacLaErrorReporter::warnIsomorphismSingleNonAbsent1(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(10, 106)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'isomorphism': all but one of the intervals in the first set is declared absent: '%w'.", &a1);
  reportWarning(object, 106, os);
}

void QacLaErrorReporter::warnIsomorphismSingleNonAbsent2(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(10, 107)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'isomorphism': all but one of the intervals in the second set is declared absent: '%w'.", &a1);
  reportWarning(object, 107, os);
}

void QacLaErrorReporter::warnSpanMasterInArray(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 108)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'span': interval variable '%w' is the master but also one of the spanned intervals.", &a1);
  reportWarning(object, 108, os);
}

void QacLaErrorReporter::warnSynchronizeMasterInArray(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 109)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'synchronize': interval variable '%w' is the master but also one of the synchronized intervals.", &a1);
  reportWarning(object, 109, os);
}

void QacLaErrorReporter::warnNullSizeIsomorphism1(const QacLaObject* object) {
  if (!warningPasses(1, 110)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'isomorphism': first set of interval variables is empty.");
  reportWarning(object, 110, os);
}

void QacLaErrorReporter::warnSynchronizeAllAbsent(const QacLaObject* object) {
  if (!warningPasses(10, 111)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'synchronize': all synchronized interval variables are declared absent.");
  reportWarning(object, 111, os);
}

void QacLaErrorReporter::warnBadIntegerRangeWithInterval(const QacLaObject* object, const char* a1, long a2, long a3, const QacFormatter& a4) {
  if (!warningPasses(1, 128)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint '%s': empty range [%d..%d]. Interval variable '%w' will be set to absent.", a1, int64_t(a2), int64_t(a3), &a4);
  reportWarning(object, 128, os);
}

void QacLaErrorReporter::warnNullLengthConstPulse(const QacLaObject* object, long a1, long a2) {
  if (!warningPasses(2, 154)) return;
  std::ostringstream os;
  QacPrintf(os, "Expression 'pulse': specified interval [%d..%d] has zero length, the pulse is zero everywhere.", int64_t(a1), int64_t(a2));
  reportWarning(object, 154, os);
}

void QacLaErrorReporter::warnNullLengthConstOverlapLength(const QacLaObject* object, long a1, long a2) {
  if (!warningPasses(2, 155)) return;
  std::ostringstream os;
  QacPrintf(os, "Expression 'overlapLength': specified interval [%d..%d] has zero length.", int64_t(a1), int64_t(a2));
  reportWarning(object, 155, os);
}

void QacLaErrorReporter::warnNoOverlapTriangleInequality(const QacLaObject* object, long a1, long a2, long a3) {
  if (!warningPasses(3, 156)) return;
  std::ostringstream os;
  QacPrintf(os, "Transition matrix for constraint 'noOverlap' does not satisfy the triangle inequality (path %d->%d->%d).", int64_t(a1), int64_t(a2), int64_t(a3));
  reportWarning(object, 156, os);
}

void QacLaErrorReporter::warnBadIntegerRangeWithoutInterval(const QacLaObject* object, const char* a1, long a2, long a3) {
  if (!warningPasses(1, 157)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint '%s': the constraint is false because the range [%d..%d] is empty.", a1, int64_t(a2), int64_t(a3));
  reportWarning(object, 157, os);
}

void QacLaErrorReporter::warnAlwaysInEmptyRangeMeansNoState(const QacLaObject* object, long a1, long a2) {
  if (!warningPasses(1, 158)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'alwaysIn': empty range [%d..%d]. The effect is the same as alwaysNoState.", int64_t(a1), int64_t(a2));
  reportWarning(object, 158, os);
}

void QacLaErrorReporter::warnUnusedIntVar(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 244)) return;
  std::ostringstream os;
  QacPrintf(os, "Unused integer variable '%w'.", &a1);
  reportWarning(object, 244, os);
}

void QacLaErrorReporter::warnIntVarUsedOnlyOnce(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(3, 245)) return;
  std::ostringstream os;
  QacPrintf(os, "Integer variable '%w' is used only once.", &a1);
  reportWarning(object, 245, os);
}

void QacLaErrorReporter::warnUnusedIntervalVar(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 246)) return;
  std::ostringstream os;
  QacPrintf(os, "Unused interval variable '%w'.", &a1);
  reportWarning(object, 246, os);
}

void QacLaErrorReporter::warnIntervalVarUsedOnlyOnce(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(3, 247)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' is used only once.", &a1);
  reportWarning(object, 247, os);
}

void QacLaErrorReporter::warnUnusedSequenceVar(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 248)) return;
  std::ostringstream os;
  QacPrintf(os, "Unused sequence variable '%w'.", &a1);
  reportWarning(object, 248, os);
}

void QacLaErrorReporter::warnEmptyDomainIntVar(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 297)) return;
  std::ostringstream os;
  QacPrintf(os, "Integer variable '%w' has empty domain.", &a1);
  reportWarning(object, 297, os);
}

void QacLaErrorReporter::warnIntervalInconsistent(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 298)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' has empty domain.", &a1);
  reportWarning(object, 298, os);
}

void QacLaErrorReporter::warnIntervalEmptyRange(const QacLaObject* object, const QacFormatter& a1, const char* a2, long a3, long a4) {
  if (!warningPasses(1, 299)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' has empty %s range %d..%d.", &a1, a2, int64_t(a3), int64_t(a4));
  reportWarning(object, 299, os);
}

void QacLaErrorReporter::warnConstraintAlwaysTrue(const QacLaObject* object) {
  if (!warningPasses(3, 302)) return;
  std::ostringstream os;
  QacPrintf(os, "The constraint is always true, it will be removed.");
  reportWarning(object, 302, os);
}

void QacLaErrorReporter::warnConstraintAlwaysFalse(const QacLaObject* object) {
  if (!warningPasses(1, 303)) return;
  std::ostringstream os;
  QacPrintf(os, "The constraint is always false, the model is infeasible.");
  reportWarning(object, 303, os);
}

void QacLaErrorReporter::warnUnnecessaryIntVar(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(3, 304)) return;
  std::ostringstream os;
  QacPrintf(os, "Unnecessary integer variable '%w' is used only once.", &a1);
  reportWarning(object, 304, os);
}

void QacLaErrorReporter::warnUnnecessaryIntervalVar(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(3, 305)) return;
  std::ostringstream os;
  QacPrintf(os, "Unnecessary interval variable '%w' is used only once.", &a1);
  reportWarning(object, 305, os);
}

void QacLaErrorReporter::warnDivisionByZero(const QacLaObject* object) {
  if (!warningPasses(1, 306)) return;
  std::ostringstream os;
  QacPrintf(os, "Division by zero.");
  reportWarning(object, 306, os);
}

void QacLaErrorReporter::warnNegativeArgumentNotAllowed(const QacLaObject* object, const char* a1) {
  if (!warningPasses(1, 307)) return;
  std::ostringstream os;
  QacPrintf(os, "Function '%s' does not support negative argument.", a1);
  reportWarning(object, 307, os);
}

void QacLaErrorReporter::warnParamOutOfRange(const QacLaObject* object, const char* a1) {
  if (!warningPasses(1, 308)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameter of function '%s' is out of range.", a1);
  reportWarning(object, 308, os);
}

void QacLaErrorReporter::warnSequenceWithoutNoOverlap(const QacLaObject* object) {
  if (!warningPasses(1, 310)) return;
  std::ostringstream os;
  QacPrintf(os, "Sequence variable without noOverlap constraint.");
  reportWarning(object, 310, os);
}

void QacLaErrorReporter::warnInvalidArithmeticOperation(const QacLaObject* object) {
  if (!warningPasses(1, 313)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid arithmetic operation.");
  reportWarning(object, 313, os);
}

void QacLaErrorReporter::warnMetaFloatComparison(const QacLaObject* object) {
  if (!warningPasses(2, 315)) return;
  std::ostringstream os;
  QacPrintf(os, "Comparison of floating point expressions may result in true or false for very small changes in expression values.");
  reportWarning(object, 315, os);
}

void QacLaErrorReporter::warnSuccessorIndependentTransTime(const QacLaObject* object) {
  if (!warningPasses(2, 318)) return;
  std::ostringstream os;
  QacPrintf(os, "Transition time depends only on predecessor. Consider extending tasks by transition time instead.");
  reportWarning(object, 318, os);
}

void QacLaErrorReporter::warnPredecessorIndependentTransTime(const QacLaObject* object) {
  if (!warningPasses(2, 319)) return;
  std::ostringstream os;
  QacPrintf(os, "Transition time depends only on successor. Consider extending tasks by transition time instead.");
  reportWarning(object, 319, os);
}

void QacLaErrorReporter::warnDuplicateName(const QacLaObject* object, const char* a1) {
  if (!warningPasses(3, 320)) return;
  std::ostringstream os;
  QacPrintf(os, "Name '%s' is used more than once.", a1);
  reportWarning(object, 320, os);
}

void QacLaErrorReporter::warnZeroTransitionMatrix(const QacLaObject* object) {
  if (!warningPasses(3, 342)) return;
  std::ostringstream os;
  QacPrintf(os, "Transition matrix contains only zeros.");
  reportWarning(object, 342, os);
}

void QacLaErrorReporter::warnDuplicateIntervalInAlternative(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 350)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'alternative': interval variable '%w' appears more than once in alternative members. ", &a1);
  reportWarning(object, 350, os);
}

void QacLaErrorReporter::warnDuplicateIntervalInSpan(const QacLaObject* object, const QacFormatter& a1) {
  if (!warningPasses(1, 351)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint 'span': interval variable '%w' appears more than once in span members. ", &a1);
  reportWarning(object, 351, os);
}

void QacLaErrorReporter::errorInvalidExistingArray(const QacLaObject* object) {
  if (!errorPasses(51)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid combination on types inside the array.");
  reportError(object, 51, os);
}

void QacLaErrorReporter::errorIntervalVarNegGranularity(const QacLaObject* object, long a1) {
  if (!errorPasses(54)) return;
  std::ostringstream os;
  QacPrintf(os, "Granularity of intensity function must be positive. Supplied value %d is invalid.", int64_t(a1));
  reportError(object, 54, os);
}

void QacLaErrorReporter::errorIntervalVarIntensityTooBig(const QacLaObject* object, long a1, long a2) {
  if (!errorPasses(55)) return;
  std::ostringstream os;
  QacPrintf(os, "Intensity function value %d exceeds granularity %d.", int64_t(a1), int64_t(a2));
  reportError(object, 55, os);
}

void QacLaErrorReporter::errorInvalidRangeInFunction(const QacLaObject* object, const char* a1, long a2, long a3) {
  if (!errorPasses(63)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid range in function %s: [%d, %d].", a1, int64_t(a2), int64_t(a3));
  reportError(object, 63, os);
}

void QacLaErrorReporter::errorValueOutOfRange(const QacLaObject* object, const char* a1, long a2, const char* a3, long a4, long a5) {
  if (!errorPasses(64)) return;
  std::ostringstream os;
  QacPrintf(os, "In %s, value %d of parameter %s is outside allowed interval [%d, %d].", a1, int64_t(a2), a3, int64_t(a4), int64_t(a5));
  reportError(object, 64, os);
}

void QacLaErrorReporter::errorSequenceVarNonPosType(const QacLaObject* object, const QacFormatter& a1, long a2, long a3) {
  if (!errorPasses(75)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval sequence variable '%w': strictly negative type %d at position %d.", &a1, int64_t(a2), int64_t(a3));
  reportError(object, 75, os);
}

void QacLaErrorReporter::errorSequenceTwiceSame(const QacLaObject* object, const QacFormatter& a1, const QacFormatter& a2) {
  if (!errorPasses(76)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval sequence variable '%w': interval variable '%w' appears more than once in the sequence.", &a1, &a2);
  reportError(object, 76, os);
}

void QacLaErrorReporter::errorNotInIntervalSequence(const QacLaObject* object, const char* a1, const QacFormatter& a2, const QacFormatter& a3) {
  if (!errorPasses(78)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint '%s': interval variable '%w' is not in sequence variable '%w'.", a1, &a2, &a3);
  reportError(object, 78, os);
}

void QacLaErrorReporter::errorInvalidIntensity(const QacLaObject* object) {
  if (!errorPasses(86)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid intensity function: integral exceeds integer range.");
  reportError(object, 86, os);
}

void QacLaErrorReporter::errorNotInMetaconstraint(const QacLaObject* object, const char* a1) {
  if (!errorPasses(112)) return;
  std::ostringstream os;
  QacPrintf(os, "Constraint '%s' is a top level constraint, it cannot be used in an expression.", a1);
  reportError(object, 112, os);
}

void QacLaErrorReporter::errorIsntIntExpr(const QacLaObject* object, const char* a1) {
  if (!errorPasses(113)) return;
  std::ostringstream os;
  QacPrintf(os, "'%s' cannot be used as an integer expression.", a1);
  reportError(object, 113, os);
}

void QacLaErrorReporter::errorIsntFloatExpr(const QacLaObject* object, const char* a1) {
  if (!errorPasses(114)) return;
  std::ostringstream os;
  QacPrintf(os, "'%s' cannot be used as a numeric expression.", a1);
  reportError(object, 114, os);
}

void QacLaErrorReporter::errorStateTriangleInequality(const QacLaObject* object, long a1, long a2, long a3) {
  if (!errorPasses(115)) return;
  std::ostringstream os;
  QacPrintf(os, "Transition matrix for state function does not satisfy the triangle inequality (path %d->%d->%d).", int64_t(a1), int64_t(a2), int64_t(a3));
  reportError(object, 115, os);
}

void QacLaErrorReporter::errorInvalidStepFunctionXValue(const QacLaObject* object) {
  if (!errorPasses(116)) return;
  std::ostringstream os;
  QacPrintf(os, "Every segment of step function must start and end at integer x-value.");
  reportError(object, 116, os);
}

void QacLaErrorReporter::errorInvalidStepFunctionYValue(const QacLaObject* object) {
  if (!errorPasses(117)) return;
  std::ostringstream os;
  QacPrintf(os, "Every segment of step function must have non-negative integer y-value.");
  reportError(object, 117, os);
}

void QacLaErrorReporter::errorInvalidStepFunctionSlope(const QacLaObject* object) {
  if (!errorPasses(118)) return;
  std::ostringstream os;
  QacPrintf(os, "Every segment of step function must have constant value.");
  reportError(object, 118, os);
}

void QacLaErrorReporter::errorObjectIntParamOutOfRange(const QacLaObject* object, long a1, const char* a2, long a3, long a4) {
  if (!errorPasses(119)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameter %d of function %s is out of required range [%d, %d].", int64_t(a1), a2, int64_t(a3), int64_t(a4));
  reportError(object, 119, os);
}

void QacLaErrorReporter::errorCantConvertChild(const QacLaObject* object, long a1, const char* a2, const char* a3, const char* a4) {
  if (!errorPasses(122)) return;
  std::ostringstream os;
  QacPrintf(os, "Cannot convert parameter %d of function %s from %s to %s.", int64_t(a1), a2, a3, a4);
  reportError(object, 122, os);
}

void QacLaErrorReporter::errorCantConvertArrayChild(const QacLaObject* object, long a1, const char* a2, const char* a3, const char* a4) {
  if (!errorPasses(123)) return;
  std::ostringstream os;
  QacPrintf(os, "Cannot convert element %d of array %s from %s to %s.", int64_t(a1), a2, a3, a4);
  reportError(object, 123, os);
}

void QacLaErrorReporter::errorIntervalVarOutOfBounds(const QacLaObject* object, const QacFormatter& a1, const char* a2, long a3, long a4, long a5) {
  if (!errorPasses(125)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w': %s = %d is outside of allowed range %d..%d.", &a1, a2, int64_t(a3), int64_t(a4), int64_t(a5));
  reportError(object, 125, os);
}

void QacLaErrorReporter::errorEmptyArrayInExpression(const QacLaObject* object, const char* a1) {
  if (!errorPasses(147)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: Empty array is not allowed.", a1);
  reportError(object, 147, os);
}

void QacLaErrorReporter::errorDifferentSequenceSize(const QacLaObject* object, const char* a1) {
  if (!errorPasses(150)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: Sequence variables must have the same size.", a1);
  reportError(object, 150, os);
}

void QacLaErrorReporter::errorDifferentIntervals(const QacLaObject* object, const char* a1) {
  if (!errorPasses(151)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: The array must contain the same interval variables as the sequence variable.", a1);
  reportError(object, 151, os);
}

void QacLaErrorReporter::errorNotIncludedIntervals(const QacLaObject* object, const char* a1) {
  if (!errorPasses(152)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: There are interval variables that are not included in the sequence variable.", a1);
  reportError(object, 152, os);
}

void QacLaErrorReporter::errorDuplicatedIntervals(const QacLaObject* object, const char* a1) {
  if (!errorPasses(153)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: There are duplicate interval variables.", a1);
  reportError(object, 153, os);
}

void QacLaErrorReporter::errorSearchPhaseExpected(const QacLaObject* object) {
  if (!errorPasses(200)) return;
  std::ostringstream os;
  QacPrintf(os, "Search phase expected.");
  reportError(object, 200, os);
}

void QacLaErrorReporter::errorIntVarArrayExpected(const QacLaObject* object) {
  if (!errorPasses(201)) return;
  std::ostringstream os;
  QacPrintf(os, "Array of integer variables is expected.");
  reportError(object, 201, os);
}

void QacLaErrorReporter::errorSelectorExpected(const QacLaObject* object) {
  if (!errorPasses(202)) return;
  std::ostringstream os;
  QacPrintf(os, "Selector such as selectSmallest or selectLargest expected.");
  reportError(object, 202, os);
}

void QacLaErrorReporter::errorVarEvaluatorExpected(const QacLaObject* object) {
  if (!errorPasses(203)) return;
  std::ostringstream os;
  QacPrintf(os, "Variable evaluator expected.");
  reportError(object, 203, os);
}

void QacLaErrorReporter::errorValueEvaluatorExpected(const QacLaObject* object) {
  if (!errorPasses(204)) return;
  std::ostringstream os;
  QacPrintf(os, "Value evaluator expected.");
  reportError(object, 204, os);
}

void QacLaErrorReporter::errorExplicitVarEvalWrongArraySize(const QacLaObject* object) {
  if (!errorPasses(209)) return;
  std::ostringstream os;
  QacPrintf(os, "Explicit var evaluator : array sizes do not match between evaluator array and variable array.");
  reportError(object, 209, os);
}

void QacLaErrorReporter::errorArgArraysSizeDiffers(const QacLaObject* object, const char* a1, long a2, long a3) {
  if (!errorPasses(226)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: Sizes of arrays do not match (sizes are %d and %d).", a1, int64_t(a2), int64_t(a3));
  reportError(object, 226, os);
}

void QacLaErrorReporter::errorInvalidSameCumulAtom(const QacLaObject* object) {
  if (!errorPasses(259)) return;
  std::ostringstream os;
  QacPrintf(os, "Function sameCumulAtom accepts only variable cumul atoms on the same interval variable.");
  reportError(object, 259, os);
}

void QacLaErrorReporter::errorTupleSetArity(const QacLaObject* object, long a1, long a2, long a3) {
  if (!errorPasses(261)) return;
  std::ostringstream os;
  QacPrintf(os, "Tuple 1 in tupleSet has arity %d, tuple %d has arity %d.", int64_t(a1), int64_t(a2), int64_t(a3));
  reportError(object, 261, os);
}

void QacLaErrorReporter::errorMissingTypeInMatrix(const QacLaObject* object, long a1) {
  if (!errorPasses(314)) return;
  std::ostringstream os;
  QacPrintf(os, "Matrix doesn't specify transition distance for type %d.", int64_t(a1));
  reportError(object, 314, os);
}

void QacLaErrorReporter::errorInvalidCumulFunction(const QacLaObject* object) {
  if (!errorPasses(316)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameters of cumulative functions must be arrays of cumul atoms, not cumul exprs.");
  reportError(object, 316, os);
}

void QacLaErrorReporter::errorInvalidCumulIntComparison(const QacLaObject* object, long a1, long a2) {
  if (!errorPasses(317)) return;
  std::ostringstream os;
  QacPrintf(os, "Cumul function can be compared only with integers in range %d..%d.", int64_t(a1), int64_t(a2));
  reportError(object, 317, os);
}

void QacLaErrorReporter::errorXPointSpecifiedMoreThanTwice(const QacLaObject* object, const char* a1, double a2) {
  if (!errorPasses(321)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: Value %f on x axis is specified more than twice.", a1, a2);
  reportError(object, 321, os);
}

void QacLaErrorReporter::errorInfinityNotAllowedInFunction(const QacLaObject* object, const char* a1) {
  if (!errorPasses(322)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s does not accept +/- infinity as an argument.", a1);
  reportError(object, 322, os);
}

void QacLaErrorReporter::errorWrongLengthsInSlopePWL(const QacLaObject* object) {
  if (!errorPasses(323)) return;
  std::ostringstream os;
  QacPrintf(os, "Function slopePiecewiseLinear: Number of slopes must be exactly number of breakpoints plus one.");
  reportError(object, 323, os);
}

void QacLaErrorReporter::errorObjectFloatXValuesNotSorted(const QacLaObject* object, const char* a1, double a2, double a3) {
  if (!errorPasses(325)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: Values on x-axis are not sorted (consecutive values %f and %f).", a1, a2, a3);
  reportError(object, 325, os);
}

void QacLaErrorReporter::errorTableConstraintArity(const QacLaObject* object, const char* a1, long a2, long a3) {
  if (!errorPasses(326)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: arity of tuple set (%d) does not match number of expressions (%d).", a1, int64_t(a2), int64_t(a3));
  reportError(object, 326, os);
}

void QacLaErrorReporter::errorNegativeSizeInPack(const QacLaObject* object, const char* a1, long a2) {
  if (!errorPasses(327)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: negative size of an object is not allowed (found object size %d).", a1, int64_t(a2));
  reportError(object, 327, os);
}

void QacLaErrorReporter::errorNonNumericKPI(const QacLaObject* object) {
  if (!errorPasses(328)) return;
  std::ostringstream os;
  QacPrintf(os, "KPI is not numeric.");
  reportError(object, 328, os);
}

void QacLaErrorReporter::errorConstraintKPI(const QacLaObject* object) {
  if (!errorPasses(329)) return;
  std::ostringstream os;
  QacPrintf(os, "Top-level constraint cannot be used as a KPI.");
  reportError(object, 329, os);
}
