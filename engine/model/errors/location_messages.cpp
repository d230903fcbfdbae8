// Messages of the engine error reporter at a position in a model text.
#include "engine/model/errors/reporter.h"

#include <cstdint>

void QacLaErrorReporter::errorCommentEOF(QacLaLocation location) {
  locationError(location, 1, "Unterminated comment.");
}

void QacLaErrorReporter::errorFromFlex(QacLaLocation location, const char* a1) {
  locationError(location, 2, "Unrecognized character '%s'.", a1);
}

void QacLaErrorReporter::errorUnterminatedString(QacLaLocation location) {
  locationError(location, 3, "Unterminated string.");
}

void QacLaErrorReporter::errorFromBison(QacLaLocation location, const char* a1) {
  locationError(location, 4, "%s.", a1);
}

void QacLaErrorReporter::errorUnknownAttribute(QacLaLocation location, const char* a1) {
  locationError(location, 5, "Invalid parameter '%s'.", a1);
}

void QacLaErrorReporter::errorNotUnique(QacLaLocation location, const char* a1) {
  locationError(location, 6, "Name '%s' is already used.", a1);
}

void QacLaErrorReporter::errorNotFunction(QacLaLocation location, const char* a1) {
  locationError(location, 7, "'%s' is not a function.", a1);
}

void QacLaErrorReporter::errorNotArray(QacLaLocation location, const char* a1) {
  locationError(location, 8, "'%s' is not an array type.", a1);
}

void QacLaErrorReporter::errorUnknownIdentifier(QacLaLocation location, const char* a1) {
  locationError(location, 9, "Identifier '%s' was not defined.", a1);
}

void QacLaErrorReporter::errorRangeNotInt(QacLaLocation location) {
  locationError(location, 10, "Operator '..' requires two integer constants.");
}

void QacLaErrorReporter::errorCantOpen(QacLaLocation location, const char* a1) {
  locationError(location, 11, "Can't open file '%s'.", a1);
}

void QacLaErrorReporter::errorWrongNbParams(QacLaLocation location, const char* a1, long a2) {
  locationError(location, 12, "Function %s requires %d parameter(s).", a1, int64_t(a2));
}

void QacLaErrorReporter::errorWrongNbParams2(QacLaLocation location, const char* a1, long a2, long a3) {
  locationError(location, 13, "Function %s requires %d-%d parameters.", a1, int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::errorTooFewParams(QacLaLocation location, const char* a1, long a2) {
  locationError(location, 14, "Function %s requires at least %d parameter(s).", a1, int64_t(a2));
}

void QacLaErrorReporter::errorAttributeNotInteger(QacLaLocation location, const char* a1) {
  locationError(location, 15, "Expecting integer value for parameter %s.", a1);
}

void QacLaErrorReporter::errorIntParamOutOfRange(QacLaLocation location, long a1, const char* a2, long a3, long a4) {
  locationError(location, 16, "Parameter %d of function %s is out of required range [%d, %d].", int64_t(a1), a2, int64_t(a3), int64_t(a4));
}

void QacLaErrorReporter::errorIntValueOutOfRange(QacLaLocation location, long a1, long a2, long a3) {
  locationError(location, 17, "Value %d is out of range [%d, %d].", int64_t(a1), int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::errorUnexpectedToken(QacLaLocation location, const char* a1) {
  locationError(location, 18, "Syntax error. Unexpected '%s'.", a1);
}

void QacLaErrorReporter::errorAttributeOutOfRange(QacLaLocation location, const char* a1, long a2, long a3) {
  locationError(location, 19, "Value of parameter %s is out of required range [%d, %d].", a1, int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::errorAttributeNotSegFunc(QacLaLocation location, const char* a1) {
  locationError(location, 20, "Parameter %s must be a segmented function.", a1);
}

void QacLaErrorReporter::errorRangeDisallowed(QacLaLocation location) {
  locationError(location, 21, "Range syntax 'a..b' is not allowed here.");
}

void QacLaErrorReporter::errorIntParamsExpected(QacLaLocation location, const char* a1) {
  locationError(location, 23, "Only integer values are allowed in %s.", a1);
}

void QacLaErrorReporter::errorArrayFloatExpected(QacLaLocation location) {
  locationError(location, 25, "Values of floatArray must be only floating point constants.");
}

void QacLaErrorReporter::errorNotAttribute(QacLaLocation location) {
  locationError(location, 26, "Named parameters are not supported here.");
}

void QacLaErrorReporter::errorAttributeInArray(QacLaLocation location) {
  locationError(location, 27, "Array values cannot be named.");
}

void QacLaErrorReporter::errorNeedAttributes(QacLaLocation location) {
  locationError(location, 28, "All parameters must be named.");
}

void QacLaErrorReporter::errorAttributeTwice(QacLaLocation location, const char* a1) {
  locationError(location, 29, "Parameter %s appears more than once.", a1);
}

void QacLaErrorReporter::errorExecStatusTwice(QacLaLocation location) {
  locationError(location, 30, "Only one of the following parameters can be used: present, absent, optional.");
}

void QacLaErrorReporter::errorAttributeNotNull(QacLaLocation location, const char* a1) {
  locationError(location, 31, "Named parameter %s cannot have a value.", a1);
}

void QacLaErrorReporter::errorUnsupportedAttribute(QacLaLocation location, const char* a1, const char* a2) {
  locationError(location, 32, "Function %s does not support parameter %s.", a1, a2);
}

void QacLaErrorReporter::errorAttributeNotIntRange(QacLaLocation location, const char* a1) {
  locationError(location, 33, "Named parameter %s requires integer range value.", a1);
}

void QacLaErrorReporter::errorCantConvertParam(QacLaLocation location, long a1, const char* a2, const char* a3, const char* a4) {
  locationError(location, 36, "Cannot convert parameter %d of function %s from %s to %s.", int64_t(a1), a2, a3, a4);
}

void QacLaErrorReporter::errorCantConvertElement(QacLaLocation location, long a1, const char* a2, const char* a3, const char* a4) {
  locationError(location, 37, "Cannot convert element %d of array %s from %s to %s.", int64_t(a1), a2, a3, a4);
}

void QacLaErrorReporter::errorOverloadedFunction(QacLaLocation location, const char* a1, const char* a2) {
  locationError(location, 38, "No matching function to call '%s(%s)'. Candidates are:", a1, a2);
}

void QacLaErrorReporter::errorOverloadedOperator(QacLaLocation location, const char* a1) {
  locationError(location, 40, "No matching operator for '%s'. Candidates are:", a1);
}

void QacLaErrorReporter::errorOverloadedCandidate(QacLaLocation location, const char* a1) {
  locationError(location, 41, "   %s", a1);
}

void QacLaErrorReporter::errorParserOutOfMemory(QacLaLocation location, const char* a1) {
  locationError(location, 42, "Not enough memory to read the file '%s'.", a1);
}

void QacLaErrorReporter::errorUnknown(QacLaLocation location) {
  locationError(location, 43, "Unrecognized error has occurred.");
}

void QacLaErrorReporter::errorFromSystem(QacLaLocation location, const char* a1) {
  locationError(location, 44, "Error from the system: %s.", a1);
}

void QacLaErrorReporter::errorAllParamsMustBePairs(QacLaLocation location) {
  locationError(location, 45, "All parameters must be pairs such as (1, 5).");
}

void QacLaErrorReporter::errorIntegerExpected(QacLaLocation location) {
  locationError(location, 46, "Expected integer value.");
}

void QacLaErrorReporter::errorIntXValuesNotSorted(QacLaLocation location, const char* a1, long a2, long a3) {
  locationError(location, 47, "Function %s: Values on x-axis are not sorted (consecutive values %d and %d).", a1, int64_t(a2), int64_t(a3));
}

void QacLaErrorReporter::errorFloatXValuesNotSorted(QacLaLocation location, const char* a1, double a2, double a3) {
  locationError(location, 48, "Function %s: Values on x-axis are not sorted (consecutive values %f and %f).", a1, a2, a3);
}

void QacLaErrorReporter::errorPairParamRequired(QacLaLocation location, long a1, const char* a2) {
  locationError(location, 49, "Parameter %d of function %s must be a pair such as (1, 5).", int64_t(a1), a2);
}

void QacLaErrorReporter::errorTripletParamRequired(QacLaLocation location) {
  locationError(location, 50, "Expected triplet of numbers such as (1, 5, 7).");
}

void QacLaErrorReporter::errorInvalidFunctionParams(QacLaLocation location, const char* a1) {
  locationError(location, 52, "Invalid parameters for function %s. Candidates are:", a1);
}

void QacLaErrorReporter::errorInvalidOperatorParams(QacLaLocation location, const char* a1) {
  locationError(location, 53, "Invalid arguments for operator %s. Candidates are:", a1);
}

void QacLaErrorReporter::errorNYI(QacLaLocation location, const char* a1) {
  locationError(location, 61, "%s is not implemented.", a1);
}

void QacLaErrorReporter::errorInvalidArray(QacLaLocation location) {
  locationError(location, 124, "Invalid combination on types inside the array.");
}

void QacLaErrorReporter::errorIntervalArrayNotSorted(QacLaLocation location, long a1, long a2) {
  locationError(location, 126, "Interval array is not sorted (consecutive values %d and %d).", int64_t(a1), int64_t(a2));
}

void QacLaErrorReporter::errorEmptyIntervalInIntervalArray(QacLaLocation location, long a1, long a2) {
  locationError(location, 127, "Interval (%d, %d) is empty.", int64_t(a1), int64_t(a2));
}

void QacLaErrorReporter::errorOtherAttributeFirst(QacLaLocation location, const char* a1, const char* a2) {
  locationError(location, 129, "Parameter %s must be specified before parameter %s.", a1, a2);
}

void QacLaErrorReporter::errorMatrixWrongNumberOfValues(QacLaLocation location, long a1, long a2) {
  locationError(location, 130, "Wrong number of values in the matrix. Expected %d, found %d.", int64_t(a1), int64_t(a2));
}

void QacLaErrorReporter::errorMatrixValuesNotSpecified(QacLaLocation location) {
  locationError(location, 131, "Matrix values were not specified.");
}

void QacLaErrorReporter::errorMatrixTypeAlreadyExists(QacLaLocation location, long a1) {
  locationError(location, 132, "Type %d was already specified in the mapping.", int64_t(a1));
}

void QacLaErrorReporter::errorMatrixTooManyValues(QacLaLocation location, long a1) {
  locationError(location, 133, "Too many values in the matrix. Expected only %d values.", int64_t(a1));
}

void QacLaErrorReporter::errorMissingAttribute(QacLaLocation location, const char* a1) {
  locationError(location, 134, "Parameter %s was not specified.", a1);
}

void QacLaErrorReporter::errorCustomConstraintInFile(QacLaLocation location) {
  locationError(location, 135, "Custom constraint cannot be read from a file.");
}

void QacLaErrorReporter::errorInvalidValueForZTRParameter(QacLaLocation location, const char* a1) {
  locationError(location, 136, "Invalid value for parameters %s.", a1);
}

void QacLaErrorReporter::errorUnknownZTRParameter(QacLaLocation location, const char* a1) {
  locationError(location, 137, "Zentra parameter '%s' does not exist.", a1);
}

void QacLaErrorReporter::errorUnknownZTRParameterValue(QacLaLocation location, const char* a1) {
  locationError(location, 138, "Unknown value '%s'.", a1);
}

void QacLaErrorReporter::errorKeywordNotImplemented(QacLaLocation location, const char* a1) {
  locationError(location, 139, "Keyword %s is not implemented.", a1);
}

void QacLaErrorReporter::errorSearchSectionAlreadySet(QacLaLocation location, const QacFormatter& a1) {
  locationError(location, 142, "Search section was already specified at %w.", &a1);
}

void QacLaErrorReporter::errorStartingPointAlreadySet(QacLaLocation location, const QacFormatter& a1) {
  locationError(location, 143, "Starting point was already specified at %w.", &a1);
}

void QacLaErrorReporter::errorUntypedEmptyArray(QacLaLocation location) {
  locationError(location, 144, "Empty array must specify array type before '[]'.");
}

void QacLaErrorReporter::errorObjectIDsTooLate(QacLaLocation location) {
  locationError(location, 145, "Object IDs must be specified at the beginning of the file.");
}

void QacLaErrorReporter::errorDuplicateObjectID(QacLaLocation location, long a1) {
  locationError(location, 146, "Object ID %d is used more than once.", int64_t(a1));
}

void QacLaErrorReporter::errorCustomVarEvaluatorInFile(QacLaLocation location) {
  locationError(location, 205, "Custom variable evaluator cannot be read from a file.");
}

void QacLaErrorReporter::errorCustomValueEvaluatorInFile(QacLaLocation location) {
  locationError(location, 206, "Custom value evaluator cannot be read from a file.");
}

void QacLaErrorReporter::errorCustomVarChooserInFile(QacLaLocation location) {
  locationError(location, 207, "Custom variable chooser cannot be read from a file.");
}

void QacLaErrorReporter::errorCustomValueChooserInFile(QacLaLocation location) {
  locationError(location, 208, "Custom value chooser cannot be read from a file.");
}

void QacLaErrorReporter::errorPhaseOutsideSection(QacLaLocation location) {
  locationError(location, 235, "Search phases can be specified only in search section.");
}

void QacLaErrorReporter::errorNotPhaseInSearchSection(QacLaLocation location) {
  locationError(location, 236, "Only search phases can be specified in search section.");
}

void QacLaErrorReporter::errorFileNameNotZTR(QacLaLocation location, const char* a1) {
  locationError(location, 237, "File name '%s' doesn't have .ztr extension.", a1);
}

void QacLaErrorReporter::errorReadingFile(QacLaLocation location, const char* a1) {
  locationError(location, 238, "Error while reading '%s'.", a1);
}

void QacLaErrorReporter::errorInvalidNumberOfBits(QacLaLocation location, long a1) {
  locationError(location, 239, "Number of bits must be 32 or 64, value %d is invalid.", int64_t(a1));
}

void QacLaErrorReporter::errorInvalidMultiObjective(QacLaLocation location) {
  locationError(location, 249, "Multi objective must have at least 2 criteria.");
}

void QacLaErrorReporter::errorNoSuchSection(QacLaLocation location, const char* a1) {
  locationError(location, 250, "'%s' is not a valid section name.", a1);
}

void QacLaErrorReporter::errorCannotAdd(QacLaLocation location, const char* a1) {
  locationError(location, 251, "Top level expression has type %s. The only allowed types at the top level are constraint, boolExpr and objective.", a1);
}

void QacLaErrorReporter::errorWrongIncludeDirective(QacLaLocation location) {
  locationError(location, 252, "Wrongly formatted #include directive.");
}

void QacLaErrorReporter::errorWrongLineDirective(QacLaLocation location) {
  locationError(location, 253, "Wrongly formatted #line directive.");
}

void QacLaErrorReporter::errorUnrecognizedDirective(QacLaLocation location) {
  locationError(location, 254, "Unrecognized directive.");
}

void QacLaErrorReporter::errorLineDirectiveWithoutFile(QacLaLocation location) {
  locationError(location, 255, "First #line directive must specify a file name.");
}

void QacLaErrorReporter::errorTrailingCommaNotAllowed(QacLaLocation location) {
  locationError(location, 256, "Trailing comma is not allowed here.");
}

void QacLaErrorReporter::errorSlopeMustBeZero(QacLaLocation location) {
  locationError(location, 257, "Slope must be zero (segmented function with only one segment).");
}

void QacLaErrorReporter::errorMatrixNotSquare(QacLaLocation location, long a1) {
  locationError(location, 258, "The matrix is not square, found %d values.", int64_t(a1));
}

void QacLaErrorReporter::errorInvalidSimpleObjective(QacLaLocation location) {
  locationError(location, 260, "Simple objective must have exactly 1 criterion.");
}

void QacLaErrorReporter::errorConstantRequired(QacLaLocation location) {
  locationError(location, 262, "Constant value is required.");
}

void QacLaErrorReporter::errorInvalidExpression(QacLaLocation location) {
  locationError(location, 263, "Invalid expression.");
}

void QacLaErrorReporter::errorTextAfterDirective(QacLaLocation location) {
  locationError(location, 264, "Text after a directive.");
}

void QacLaErrorReporter::errorMustBeInSearchSection(QacLaLocation location) {
  locationError(location, 265, "This expression can be used only in section search.");
}

void QacLaErrorReporter::errorParamCannotBeNegative(QacLaLocation location, long a1, const char* a2) {
  locationError(location, 266, "Parameter %d of function %s cannot be negative.", int64_t(a1), a2);
}

void QacLaErrorReporter::errorParamMustBeOneOrMore(QacLaLocation location, long a1, const char* a2) {
  locationError(location, 267, "Parameter %d of function %s cannot be lower than 1.", int64_t(a1), a2);
}

void QacLaErrorReporter::errorIncludeForbidden(QacLaLocation location) {
  locationError(location, 269, "Current configuration of Zentra forbids include directive.");
}

void QacLaErrorReporter::errorCantChangeParam(QacLaLocation location, const char* a1) {
  locationError(location, 270, "Value of parameter %s cannot be changed.", a1);
}

void QacLaErrorReporter::errorFlavorNotSupportedInSolution(QacLaLocation location, const char* a1) {
  locationError(location, 271, "Setting starting point value for type %s is not supported.", a1);
}

void QacLaErrorReporter::errorExpecting(QacLaLocation location, const char* a1) {
  locationError(location, 272, "Expecting '%s'.", a1);
}

void QacLaErrorReporter::errorSearchSectionValueAlreadySet(QacLaLocation location, const char* a1, const QacFormatter& a2) {
  locationError(location, 274, "Starting point value for '%s' was already set at %w.", a1, &a2);
}

void QacLaErrorReporter::errorInvalidIntervalVarValue(QacLaLocation location, const char* a1) {
  locationError(location, 275, "Invalid starting point value for interval variable '%s'.", a1);
}

void QacLaErrorReporter::errorIntervalVarExpected(QacLaLocation location) {
  locationError(location, 276, "Expecting interval variable.");
}

void QacLaErrorReporter::errorIntervalVarNotInSequence(QacLaLocation location, const char* a1, const char* a2) {
  locationError(location, 277, "Invalid starting point value: interval variable '%s' is not in sequence variable '%s'.", a1, a2);
}

void QacLaErrorReporter::errorDuplicateIntervalOnSequence(QacLaLocation location, const char* a1, const char* a2) {
  locationError(location, 278, "Invalid starting point value: interval variable '%s' appears more than once in sequence variable '%s'.", a1, a2);
}

void QacLaErrorReporter::errorWrongSolutionSyntaxForFlavor(QacLaLocation location, const char* a1) {
  locationError(location, 279, "Wrong solution syntax for %s.", a1);
}

void QacLaErrorReporter::errorExpressionSectionEOF(QacLaLocation location) {
  locationError(location, 300, "Unterminated expression section.");
}

void QacLaErrorReporter::errorOnlyExpressionSectionAllowed(QacLaLocation location, const char* a1) {
  locationError(location, 301, "Invalid subsection in startingPoint: '%s'.", a1);
}

void QacLaErrorReporter::errorZTRParamNeedsInteger(QacLaLocation location, const char* a1) {
  locationError(location, 309, "Parameter %s takes only integer values.", a1);
}

void QacLaErrorReporter::errorObjectIDsTwice(QacLaLocation location) {
  locationError(location, 311, "Internal IDs are specified twice.");
}

void QacLaErrorReporter::errorIdsDontMatch(QacLaLocation location) {
  locationError(location, 312, "Internal IDs don't match. The file was probably modified.");
}

void QacLaErrorReporter::errorInvalidVersionNumber(QacLaLocation location, double a1) {
  locationError(location, 330, "Invalid version number %f.", a1);
}

void QacLaErrorReporter::errorInvalidBoolVarDomain(QacLaLocation location) {
  locationError(location, 331, "Invalid domain of a boolVar.");
}

void QacLaErrorReporter::errorCycleExpression(QacLaLocation location, const char* a1) {
  locationError(location, 333, "There is cycle in the model: expression '%s' is using itself as a subexpression.", a1);
}

void QacLaErrorReporter::errorCycleUnnamedExpression(QacLaLocation location, const char* a1) {
  locationError(location, 334, "There is cycle in the model: unnamed expression of type %s is using itself as a subexpression.", a1);
}

void QacLaErrorReporter::errorCycleWithMutable(QacLaLocation location, const char* a1) {
  locationError(location, 335, "   .. The cycle contains mutable expression '%s'.", a1);
}

void QacLaErrorReporter::errorCycleWithUnnamedMutable(QacLaLocation location) {
  locationError(location, 336, "   .. The cycle contains unnamed mutable expression.");
}

void QacLaErrorReporter::errorFloatExpected(QacLaLocation location) {
  locationError(location, 337, "Expected numeric value.");
}

void QacLaErrorReporter::errorInvalidConstraintType(QacLaLocation location, long a1) {
  locationError(location, 343, "Invalid constraint type %d.", int64_t(a1));
}

void QacLaErrorReporter::warnLessArchBits(QacLaLocation location) {
  locationWarning(1, location, 240, "Reading 64-bit file into 32-bit environment will result in inconsistent interpretation of large constants, intMax, intervalMax etc.");
}

void QacLaErrorReporter::warnMoreArchBits(QacLaLocation location) {
  locationWarning(1, location, 241, "Reading 32-bit file into 64-bit environment will result in different interpretation of intMax, intervalMax etc.");
}

void QacLaErrorReporter::warnReadingFromFutureVersion(QacLaLocation location, long a1, long a2, long a3, long a4, long a5, long a6, long a7, long a8) {
  locationWarning(1, location, 242, "Reading file created by Zentra version %d.%d.%d.%d into Zentra version %d.%d.%d.%d can result in undefined behavior.", int64_t(a1), int64_t(a2), int64_t(a3), int64_t(a4), int64_t(a5), int64_t(a6), int64_t(a7), int64_t(a8));
}

void QacLaErrorReporter::warnReadingFromOldVersion(QacLaLocation location, long a1, long a2, long a3, long a4, long a5, long a6, long a7, long a8) {
  locationWarning(3, location, 243, "Reading file created by Zentra version %d.%d.%d.%d into Zentra version %d.%d.%d.%d.", int64_t(a1), int64_t(a2), int64_t(a3), int64_t(a4), int64_t(a5), int64_t(a6), int64_t(a7), int64_t(a8));
}

void QacLaErrorReporter::warnIdsDontMatch(QacLaLocation location) {
  locationWarning(1, location, 268, "Internal IDs don't match. The file was probably modified.");
}

void QacLaErrorReporter::warnTurningBackwardCompatibility(QacLaLocation location, long a1, long a2, long a3, long a4) {
  locationWarning(3, location, 273, "Making reader backward compatible with version %d.%d.%d.%d.", int64_t(a1), int64_t(a2), int64_t(a3), int64_t(a4));
}

void QacLaErrorReporter::warnSPIntVarValueOutside(QacLaLocation location, long a1, const QacFormatter& a2) {
  locationWarning(2, location, 281, "Starting point value %d is not in the domain of integer variable '%w'.", int64_t(a1), &a2);
}

void QacLaErrorReporter::warnSPIntVarRangeOutside(QacLaLocation location, long a1, long a2, const QacFormatter& a3) {
  locationWarning(2, location, 282, "Starting point range %d..%d is not in the domain of integer variable '%w'.", int64_t(a1), int64_t(a2), &a3);
}

void QacLaErrorReporter::warnSPIntVarRangePartlyOutside(QacLaLocation location, long a1, long a2, const QacFormatter& a3) {
  locationWarning(3, location, 283, "Starting point range %d..%d is partly outside of the domain of integer variable '%w'.", int64_t(a1), int64_t(a2), &a3);
}

void QacLaErrorReporter::warnSPEmptyRange(QacLaLocation location, long a1, long a2, const QacFormatter& a3) {
  locationWarning(1, location, 284, "Starting point range %d..%d for variable '%w' is empty.", int64_t(a1), int64_t(a2), &a3);
}

void QacLaErrorReporter::warnSPIntervalWrongStatus(QacLaLocation location, const QacFormatter& a1, const char* a2, const char* a3) {
  locationWarning(1, location, 285, "Interval variable '%w' is %s but starting point specifies it as %s.", &a1, a2, a3);
}

void QacLaErrorReporter::warnSPAbsentIntervalValues(QacLaLocation location, const QacFormatter& a1) {
  locationWarning(1, location, 286, "Starting point specifies attributes of absent interval variable '%w'.", &a1);
}

void QacLaErrorReporter::warnSPIntervalEmptyRange(QacLaLocation location, const char* a1, long a2, long a3, const QacFormatter& a4) {
  locationWarning(1, location, 287, "Starting point specifies empty %s range %d..%d for interval variable '%w'.", a1, int64_t(a2), int64_t(a3), &a4);
}

void QacLaErrorReporter::warnSPIntervalInconsistent(QacLaLocation location, const QacFormatter& a1) {
  locationWarning(1, location, 288, "Starting point for interval variable '%w' is inconsistent with its initial domain.", &a1);
}

void QacLaErrorReporter::warnSPSequenceWithAbsent(QacLaLocation location, const QacFormatter& a1, const QacFormatter& a2) {
  locationWarning(1, location, 289, "Starting point for sequence variable '%w' includes absent interval variable '%w'.", &a1, &a2);
}

void QacLaErrorReporter::warnSPSequenceWithAbsentInSP(QacLaLocation location, const QacFormatter& a1, const QacFormatter& a2) {
  locationWarning(1, location, 290, "Starting point for sequence variable '%w' includes interval variable '%w', but it is specified as absent in the starting point.", &a1, &a2);
}

void QacLaErrorReporter::warnSPSequenceNotOrdered(QacLaLocation location, const QacFormatter& a1, const QacFormatter& a2, const QacFormatter& a3) {
  locationWarning(1, location, 291, "Sequence variable '%w' in starting point is not chronologically ordered (intervals '%w' and '%w').", &a1, &a2, &a3);
}

void QacLaErrorReporter::warnSPVarAtomOnAbsent(QacLaLocation location, const char* a1, const QacFormatter& a2, const QacFormatter& a3) {
  locationWarning(1, location, 292, "Starting point specifies non-zero %s '%w' over absent interval variable '%w'.", a1, &a2, &a3);
}

void QacLaErrorReporter::warnSPVarAtomOnSPAbsent(QacLaLocation location, const char* a1, const QacFormatter& a2, const QacFormatter& a3) {
  locationWarning(1, location, 293, "Starting point specifies non-zero %s '%w' over interval variable '%w', but it is set to absent in the starting point.", a1, &a2, &a3);
}

void QacLaErrorReporter::warnSPVarAtomEmptyRange(QacLaLocation location, long a1, long a2, const char* a3, const QacFormatter& a4, const QacFormatter& a5) {
  locationWarning(2, location, 294, "Empty starting point range %d..%d for %s '%w' over interval variable '%w'.", int64_t(a1), int64_t(a2), a3, &a4, &a5);
}

void QacLaErrorReporter::warnSPVarAtomValueOutside(QacLaLocation location, long a1, const char* a2, const QacFormatter& a3, const QacFormatter& a4) {
  locationWarning(2, location, 295, "Starting point value %d for %s '%w' is outside the initial domain (interval variable '%w').", int64_t(a1), a2, &a3, &a4);
}

void QacLaErrorReporter::warnSPVarAtomRangeOutside(QacLaLocation location, long a1, long a2, const char* a3, const QacFormatter& a4, const QacFormatter& a5) {
  locationWarning(2, location, 296, "Starting point range %d..%d for %s '%w' is outside the initial domain (interval variable '%w').", int64_t(a1), int64_t(a2), a3, &a4, &a5);
}

void QacLaErrorReporter::warnSPEmptyFloatRange(QacLaLocation location, double a1, double a2, const QacFormatter& a3) {
  locationWarning(1, location, 338, "Starting point range %f..%f for variable '%w' is empty.", a1, a2, &a3);
}

void QacLaErrorReporter::warnSPFloatVarValueOutside(QacLaLocation location, double a1, const QacFormatter& a2) {
  locationWarning(2, location, 339, "Starting point value %f is not in the domain of variable '%w'.", a1, &a2);
}

void QacLaErrorReporter::warnSPFloatVarRangeOutside(QacLaLocation location, double a1, double a2, const QacFormatter& a3) {
  locationWarning(2, location, 340, "Starting point range %f..%f is not in the domain of variable '%w'.", a1, a2, &a3);
}

void QacLaErrorReporter::warnSPFloatVarRangePartlyOutside(QacLaLocation location, double a1, double a2, const QacFormatter& a3) {
  locationWarning(3, location, 341, "Starting point range %f..%f is partly outside of the domain of variable '%w'.", a1, a2, &a3);
}

void QacLaErrorReporter::warnPrecisionLossWhenParameterCoercedTo(QacLaLocation location, const char* a1, const char* a2, const char* a3, const char* a4) {
  locationWarning(10, location, 400, "parameter %s: precision loss when %s (%s) is coerced to %s", a1, a2, a3, a4);
}
