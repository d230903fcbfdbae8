// Messages of the engine error reporter at a position in a model text.
#include "engine/model/errors/reporter.h"

#include <cstdint>
#include <sstream>

#include "engine/core/util/printf.h"

void QacLaErrorReporter::errorCommentEOF(QacLaLocation location) {
  if (!errorPasses(1)) return;
  std::ostringstream os;
  QacPrintf(os, "Unterminated comment.");
  reportError(location, 1, os);
}

void QacLaErrorReporter::errorFromFlex(QacLaLocation location, const char* a1) {
  if (!errorPasses(2)) return;
  std::ostringstream os;
  QacPrintf(os, "Unrecognized character '%s'.", a1);
  reportError(location, 2, os);
}

void QacLaErrorReporter::errorUnterminatedString(QacLaLocation location) {
  if (!errorPasses(3)) return;
  std::ostringstream os;
  QacPrintf(os, "Unterminated string.");
  reportError(location, 3, os);
}

void QacLaErrorReporter::errorFromBison(QacLaLocation location, const char* a1) {
  if (!errorPasses(4)) return;
  std::ostringstream os;
  QacPrintf(os, "%s.", a1);
  reportError(location, 4, os);
}

void QacLaErrorReporter::errorUnknownAttribute(QacLaLocation location, const char* a1) {
  if (!errorPasses(5)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid parameter '%s'.", a1);
  reportError(location, 5, os);
}

void QacLaErrorReporter::errorNotUnique(QacLaLocation location, const char* a1) {
  if (!errorPasses(6)) return;
  std::ostringstream os;
  QacPrintf(os, "Name '%s' is already used.", a1);
  reportError(location, 6, os);
}

void QacLaErrorReporter::errorNotFunction(QacLaLocation location, const char* a1) {
  if (!errorPasses(7)) return;
  std::ostringstream os;
  QacPrintf(os, "'%s' is not a function.", a1);
  reportError(location, 7, os);
}

void QacLaErrorReporter::errorNotArray(QacLaLocation location, const char* a1) {
  if (!errorPasses(8)) return;
  std::ostringstream os;
  QacPrintf(os, "'%s' is not an array type.", a1);
  reportError(location, 8, os);
}

void QacLaErrorReporter::errorUnknownIdentifier(QacLaLocation location, const char* a1) {
  if (!errorPasses(9)) return;
  std::ostringstream os;
  QacPrintf(os, "Identifier '%s' was not defined.", a1);
  reportError(location, 9, os);
}

void QacLaErrorReporter::errorRangeNotInt(QacLaLocation location) {
  if (!errorPasses(10)) return;
  std::ostringstream os;
  QacPrintf(os, "Operator '..' requires two integer constants.");
  reportError(location, 10, os);
}

void QacLaErrorReporter::errorCantOpen(QacLaLocation location, const char* a1) {
  if (!errorPasses(11)) return;
  std::ostringstream os;
  QacPrintf(os, "Can't open file '%s'.", a1);
  reportError(location, 11, os);
}

void QacLaErrorReporter::errorWrongNbParams(QacLaLocation location, const char* a1, long a2) {
  if (!errorPasses(12)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s requires %d parameter(s).", a1, int64_t(a2));
  reportError(location, 12, os);
}

void QacLaErrorReporter::errorWrongNbParams2(QacLaLocation location, const char* a1, long a2, long a3) {
  if (!errorPasses(13)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s requires %d-%d parameters.", a1, int64_t(a2), int64_t(a3));
  reportError(location, 13, os);
}

void QacLaErrorReporter::errorTooFewParams(QacLaLocation location, const char* a1, long a2) {
  if (!errorPasses(14)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s requires at least %d parameter(s).", a1, int64_t(a2));
  reportError(location, 14, os);
}

void QacLaErrorReporter::errorAttributeNotInteger(QacLaLocation location, const char* a1) {
  if (!errorPasses(15)) return;
  std::ostringstream os;
  QacPrintf(os, "Expecting integer value for parameter %s.", a1);
  reportError(location, 15, os);
}

void QacLaErrorReporter::errorIntParamOutOfRange(QacLaLocation location, long a1, const char* a2, long a3, long a4) {
  if (!errorPasses(16)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameter %d of function %s is out of required range [%d, %d].", int64_t(a1), a2, int64_t(a3), int64_t(a4));
  reportError(location, 16, os);
}

void QacLaErrorReporter::errorIntValueOutOfRange(QacLaLocation location, long a1, long a2, long a3) {
  if (!errorPasses(17)) return;
  std::ostringstream os;
  QacPrintf(os, "Value %d is out of range [%d, %d].", int64_t(a1), int64_t(a2), int64_t(a3));
  reportError(location, 17, os);
}

void QacLaErrorReporter::errorUnexpectedToken(QacLaLocation location, const char* a1) {
  if (!errorPasses(18)) return;
  std::ostringstream os;
  QacPrintf(os, "Syntax error. Unexpected '%s'.", a1);
  reportError(location, 18, os);
}

void QacLaErrorReporter::errorAttributeOutOfRange(QacLaLocation location, const char* a1, long a2, long a3) {
  if (!errorPasses(19)) return;
  std::ostringstream os;
  QacPrintf(os, "Value of parameter %s is out of required range [%d, %d].", a1, int64_t(a2), int64_t(a3));
  reportError(location, 19, os);
}

void QacLaErrorReporter::errorAttributeNotSegFunc(QacLaLocation location, const char* a1) {
  if (!errorPasses(20)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameter %s must be a segmented function.", a1);
  reportError(location, 20, os);
}

void QacLaErrorReporter::errorRangeDisallowed(QacLaLocation location) {
  if (!errorPasses(21)) return;
  std::ostringstream os;
  QacPrintf(os, "Range syntax 'a..b' is not allowed here.");
  reportError(location, 21, os);
}

void QacLaErrorReporter::errorIntParamsExpected(QacLaLocation location, const char* a1) {
  if (!errorPasses(23)) return;
  std::ostringstream os;
  QacPrintf(os, "Only integer values are allowed in %s.", a1);
  reportError(location, 23, os);
}

void QacLaErrorReporter::errorArrayFloatExpected(QacLaLocation location) {
  if (!errorPasses(25)) return;
  std::ostringstream os;
  QacPrintf(os, "Values of floatArray must be only floating point constants.");
  reportError(location, 25, os);
}

void QacLaErrorReporter::errorNotAttribute(QacLaLocation location) {
  if (!errorPasses(26)) return;
  std::ostringstream os;
  QacPrintf(os, "Named parameters are not supported here.");
  reportError(location, 26, os);
}

void QacLaErrorReporter::errorAttributeInArray(QacLaLocation location) {
  if (!errorPasses(27)) return;
  std::ostringstream os;
  QacPrintf(os, "Array values cannot be named.");
  reportError(location, 27, os);
}

void QacLaErrorReporter::errorNeedAttributes(QacLaLocation location) {
  if (!errorPasses(28)) return;
  std::ostringstream os;
  QacPrintf(os, "All parameters must be named.");
  reportError(location, 28, os);
}

void QacLaErrorReporter::errorAttributeTwice(QacLaLocation location, const char* a1) {
  if (!errorPasses(29)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameter %s appears more than once.", a1);
  reportError(location, 29, os);
}

void QacLaErrorReporter::errorExecStatusTwice(QacLaLocation location) {
  if (!errorPasses(30)) return;
  std::ostringstream os;
  QacPrintf(os, "Only one of the following parameters can be used: present, absent, optional.");
  reportError(location, 30, os);
}

void QacLaErrorReporter::errorAttributeNotNull(QacLaLocation location, const char* a1) {
  if (!errorPasses(31)) return;
  std::ostringstream os;
  QacPrintf(os, "Named parameter %s cannot have a value.", a1);
  reportError(location, 31, os);
}

void QacLaErrorReporter::errorUnsupportedAttribute(QacLaLocation location, const char* a1, const char* a2) {
  if (!errorPasses(32)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s does not support parameter %s.", a1, a2);
  reportError(location, 32, os);
}

void QacLaErrorReporter::errorAttributeNotIntRange(QacLaLocation location, const char* a1) {
  if (!errorPasses(33)) return;
  std::ostringstream os;
  QacPrintf(os, "Named parameter %s requires integer range value.", a1);
  reportError(location, 33, os);
}

void QacLaErrorReporter::errorCantConvertParam(QacLaLocation location, long a1, const char* a2, const char* a3, const char* a4) {
  if (!errorPasses(36)) return;
  std::ostringstream os;
  QacPrintf(os, "Cannot convert parameter %d of function %s from %s to %s.", int64_t(a1), a2, a3, a4);
  reportError(location, 36, os);
}

void QacLaErrorReporter::errorCantConvertElement(QacLaLocation location, long a1, const char* a2, const char* a3, const char* a4) {
  if (!errorPasses(37)) return;
  std::ostringstream os;
  QacPrintf(os, "Cannot convert element %d of array %s from %s to %s.", int64_t(a1), a2, a3, a4);
  reportError(location, 37, os);
}

void QacLaErrorReporter::errorOverloadedFunction(QacLaLocation location, const char* a1, const char* a2) {
  if (!errorPasses(38)) return;
  std::ostringstream os;
  QacPrintf(os, "No matching function to call '%s(%s)'. Candidates are:", a1, a2);
  reportError(location, 38, os);
}

void QacLaErrorReporter::errorOverloadedOperator(QacLaLocation location, const char* a1) {
  if (!errorPasses(40)) return;
  std::ostringstream os;
  QacPrintf(os, "No matching operator for '%s'. Candidates are:", a1);
  reportError(location, 40, os);
}

void QacLaErrorReporter::errorOverloadedCandidate(QacLaLocation location, const char* a1) {
  if (!errorPasses(41)) return;
  std::ostringstream os;
  QacPrintf(os, "   %s", a1);
  reportError(location, 41, os);
}

void QacLaErrorReporter::errorParserOutOfMemory(QacLaLocation location, const char* a1) {
  if (!errorPasses(42)) return;
  std::ostringstream os;
  QacPrintf(os, "Not enough memory to read the file '%s'.", a1);
  reportError(location, 42, os);
}

void QacLaErrorReporter::errorUnknown(QacLaLocation location) {
  if (!errorPasses(43)) return;
  std::ostringstream os;
  QacPrintf(os, "Unrecognized error has occurred.");
  reportError(location, 43, os);
}

void QacLaErrorReporter::errorFromSystem(QacLaLocation location, const char* a1) {
  if (!errorPasses(44)) return;
  std::ostringstream os;
  QacPrintf(os, "Error from the system: %s.", a1);
  reportError(location, 44, os);
}

void QacLaErrorReporter::errorAllParamsMustBePairs(QacLaLocation location) {
  if (!errorPasses(45)) return;
  std::ostringstream os;
  QacPrintf(os, "All parameters must be pairs such as (1, 5).");
  reportError(location, 45, os);
}

void QacLaErrorReporter::errorIntegerExpected(QacLaLocation location) {
  if (!errorPasses(46)) return;
  std::ostringstream os;
  QacPrintf(os, "Expected integer value.");
  reportError(location, 46, os);
}

void QacLaErrorReporter::errorIntXValuesNotSorted(QacLaLocation location, const char* a1, long a2, long a3) {
  if (!errorPasses(47)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: Values on x-axis are not sorted (consecutive values %d and %d).", a1, int64_t(a2), int64_t(a3));
  reportError(location, 47, os);
}

void QacLaErrorReporter::errorFloatXValuesNotSorted(QacLaLocation location, const char* a1, double a2, double a3) {
  if (!errorPasses(48)) return;
  std::ostringstream os;
  QacPrintf(os, "Function %s: Values on x-axis are not sorted (consecutive values %f and %f).", a1, a2, a3);
  reportError(location, 48, os);
}

void QacLaErrorReporter::errorPairParamRequired(QacLaLocation location, long a1, const char* a2) {
  if (!errorPasses(49)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameter %d of function %s must be a pair such as (1, 5).", int64_t(a1), a2);
  reportError(location, 49, os);
}

void QacLaErrorReporter::errorTripletParamRequired(QacLaLocation location) {
  if (!errorPasses(50)) return;
  std::ostringstream os;
  QacPrintf(os, "Expected triplet of numbers such as (1, 5, 7).");
  reportError(location, 50, os);
}

void QacLaErrorReporter::errorInvalidFunctionParams(QacLaLocation location, const char* a1) {
  if (!errorPasses(52)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid parameters for function %s. Candidates are:", a1);
  reportError(location, 52, os);
}

void QacLaErrorReporter::errorInvalidOperatorParams(QacLaLocation location, const char* a1) {
  if (!errorPasses(53)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid arguments for operator %s. Candidates are:", a1);
  reportError(location, 53, os);
}

void QacLaErrorReporter::errorNYI(QacLaLocation location, const char* a1) {
  if (!errorPasses(61)) return;
  std::ostringstream os;
  QacPrintf(os, "%s is not implemented.", a1);
  reportError(location, 61, os);
}

void QacLaErrorReporter::errorInvalidArray(QacLaLocation location) {
  if (!errorPasses(124)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid combination on types inside the array.");
  reportError(location, 124, os);
}

void QacLaErrorReporter::errorIntervalArrayNotSorted(QacLaLocation location, long a1, long a2) {
  if (!errorPasses(126)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval array is not sorted (consecutive values %d and %d).", int64_t(a1), int64_t(a2));
  reportError(location, 126, os);
}

void QacLaErrorReporter::errorEmptyIntervalInIntervalArray(QacLaLocation location, long a1, long a2) {
  if (!errorPasses(127)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval (%d, %d) is empty.", int64_t(a1), int64_t(a2));
  reportError(location, 127, os);
}

void QacLaErrorReporter::errorOtherAttributeFirst(QacLaLocation location, const char* a1, const char* a2) {
  if (!errorPasses(129)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameter %s must be specified before parameter %s.", a1, a2);
  reportError(location, 129, os);
}

void QacLaErrorReporter::errorMatrixWrongNumberOfValues(QacLaLocation location, long a1, long a2) {
  if (!errorPasses(130)) return;
  std::ostringstream os;
  QacPrintf(os, "Wrong number of values in the matrix. Expected %d, found %d.", int64_t(a1), int64_t(a2));
  reportError(location, 130, os);
}

void QacLaErrorReporter::errorMatrixValuesNotSpecified(QacLaLocation location) {
  if (!errorPasses(131)) return;
  std::ostringstream os;
  QacPrintf(os, "Matrix values were not specified.");
  reportError(location, 131, os);
}

void QacLaErrorReporter::errorMatrixTypeAlreadyExists(QacLaLocation location, long a1) {
  if (!errorPasses(132)) return;
  std::ostringstream os;
  QacPrintf(os, "Type %d was already specified in the mapping.", int64_t(a1));
  reportError(location, 132, os);
}

void QacLaErrorReporter::errorMatrixTooManyValues(QacLaLocation location, long a1) {
  if (!errorPasses(133)) return;
  std::ostringstream os;
  QacPrintf(os, "Too many values in the matrix. Expected only %d values.", int64_t(a1));
  reportError(location, 133, os);
}

void QacLaErrorReporter::errorMissingAttribute(QacLaLocation location, const char* a1) {
  if (!errorPasses(134)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameter %s was not specified.", a1);
  reportError(location, 134, os);
}

void QacLaErrorReporter::errorCustomConstraintInFile(QacLaLocation location) {
  if (!errorPasses(135)) return;
  std::ostringstream os;
  QacPrintf(os, "Custom constraint cannot be read from a file.");
  reportError(location, 135, os);
}

void QacLaErrorReporter::errorInvalidValueForZTRParameter(QacLaLocation location, const char* a1) {
  if (!errorPasses(136)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid value for parameters %s.", a1);
  reportError(location, 136, os);
}

void QacLaErrorReporter::errorUnknownZTRParameter(QacLaLocation location, const char* a1) {
  if (!errorPasses(137)) return;
  std::ostringstream os;
  QacPrintf(os, "Zentra parameter '%s' does not exist.", a1);
  reportError(location, 137, os);
}

void QacLaErrorReporter::errorUnknownZTRParameterValue(QacLaLocation location, const char* a1) {
  if (!errorPasses(138)) return;
  std::ostringstream os;
  QacPrintf(os, "Unknown value '%s'.", a1);
  reportError(location, 138, os);
}

void QacLaErrorReporter::errorKeywordNotImplemented(QacLaLocation location, const char* a1) {
  if (!errorPasses(139)) return;
  std::ostringstream os;
  QacPrintf(os, "Keyword %s is not implemented.", a1);
  reportError(location, 139, os);
}

void QacLaErrorReporter::errorSearchSectionAlreadySet(QacLaLocation location, const QacFormatter& a1) {
  if (!errorPasses(142)) return;
  std::ostringstream os;
  QacPrintf(os, "Search section was already specified at %w.", &a1);
  reportError(location, 142, os);
}

void QacLaErrorReporter::errorStartingPointAlreadySet(QacLaLocation location, const QacFormatter& a1) {
  if (!errorPasses(143)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point was already specified at %w.", &a1);
  reportError(location, 143, os);
}

void QacLaErrorReporter::errorUntypedEmptyArray(QacLaLocation location) {
  if (!errorPasses(144)) return;
  std::ostringstream os;
  QacPrintf(os, "Empty array must specify array type before '[]'.");
  reportError(location, 144, os);
}

void QacLaErrorReporter::errorObjectIDsTooLate(QacLaLocation location) {
  if (!errorPasses(145)) return;
  std::ostringstream os;
  QacPrintf(os, "Object IDs must be specified at the beginning of the file.");
  reportError(location, 145, os);
}

void QacLaErrorReporter::errorDuplicateObjectID(QacLaLocation location, long a1) {
  if (!errorPasses(146)) return;
  std::ostringstream os;
  QacPrintf(os, "Object ID %d is used more than once.", int64_t(a1));
  reportError(location, 146, os);
}

void QacLaErrorReporter::errorCustomVarEvaluatorInFile(QacLaLocation location) {
  if (!errorPasses(205)) return;
  std::ostringstream os;
  QacPrintf(os, "Custom variable evaluator cannot be read from a file.");
  reportError(location, 205, os);
}

void QacLaErrorReporter::errorCustomValueEvaluatorInFile(QacLaLocation location) {
  if (!errorPasses(206)) return;
  std::ostringstream os;
  QacPrintf(os, "Custom value evaluator cannot be read from a file.");
  reportError(location, 206, os);
}

void QacLaErrorReporter::errorCustomVarChooserInFile(QacLaLocation location) {
  if (!errorPasses(207)) return;
  std::ostringstream os;
  QacPrintf(os, "Custom variable chooser cannot be read from a file.");
  reportError(location, 207, os);
}

void QacLaErrorReporter::errorCustomValueChooserInFile(QacLaLocation location) {
  if (!errorPasses(208)) return;
  std::ostringstream os;
  QacPrintf(os, "Custom value chooser cannot be read from a file.");
  reportError(location, 208, os);
}

void QacLaErrorReporter::errorPhaseOutsideSection(QacLaLocation location) {
  if (!errorPasses(235)) return;
  std::ostringstream os;
  QacPrintf(os, "Search phases can be specified only in search section.");
  reportError(location, 235, os);
}

void QacLaErrorReporter::errorNotPhaseInSearchSection(QacLaLocation location) {
  if (!errorPasses(236)) return;
  std::ostringstream os;
  QacPrintf(os, "Only search phases can be specified in search section.");
  reportError(location, 236, os);
}

void QacLaErrorReporter::errorFileNameNotZTR(QacLaLocation location, const char* a1) {
  if (!errorPasses(237)) return;
  std::ostringstream os;
  QacPrintf(os, "File name '%s' doesn't have .ztr extension.", a1);
  reportError(location, 237, os);
}

void QacLaErrorReporter::errorReadingFile(QacLaLocation location, const char* a1) {
  if (!errorPasses(238)) return;
  std::ostringstream os;
  QacPrintf(os, "Error while reading '%s'.", a1);
  reportError(location, 238, os);
}

void QacLaErrorReporter::errorInvalidNumberOfBits(QacLaLocation location, long a1) {
  if (!errorPasses(239)) return;
  std::ostringstream os;
  QacPrintf(os, "Number of bits must be 32 or 64, value %d is invalid.", int64_t(a1));
  reportError(location, 239, os);
}

void QacLaErrorReporter::errorInvalidMultiObjective(QacLaLocation location) {
  if (!errorPasses(249)) return;
  std::ostringstream os;
  QacPrintf(os, "Multi objective must have at least 2 criteria.");
  reportError(location, 249, os);
}

void QacLaErrorReporter::errorNoSuchSection(QacLaLocation location, const char* a1) {
  if (!errorPasses(250)) return;
  std::ostringstream os;
  QacPrintf(os, "'%s' is not a valid section name.", a1);
  reportError(location, 250, os);
}

void QacLaErrorReporter::errorCannotAdd(QacLaLocation location, const char* a1) {
  if (!errorPasses(251)) return;
  std::ostringstream os;
  QacPrintf(os, "Top level expression has type %s. The only allowed types at the top level are constraint, boolExpr and objective.", a1);
  reportError(location, 251, os);
}

void QacLaErrorReporter::errorWrongIncludeDirective(QacLaLocation location) {
  if (!errorPasses(252)) return;
  std::ostringstream os;
  QacPrintf(os, "Wrongly formatted #include directive.");
  reportError(location, 252, os);
}

void QacLaErrorReporter::errorWrongLineDirective(QacLaLocation location) {
  if (!errorPasses(253)) return;
  std::ostringstream os;
  QacPrintf(os, "Wrongly formatted #line directive.");
  reportError(location, 253, os);
}

void QacLaErrorReporter::errorUnrecognizedDirective(QacLaLocation location) {
  if (!errorPasses(254)) return;
  std::ostringstream os;
  QacPrintf(os, "Unrecognized directive.");
  reportError(location, 254, os);
}

void QacLaErrorReporter::errorLineDirectiveWithoutFile(QacLaLocation location) {
  if (!errorPasses(255)) return;
  std::ostringstream os;
  QacPrintf(os, "First #line directive must specify a file name.");
  reportError(location, 255, os);
}

void QacLaErrorReporter::errorTrailingCommaNotAllowed(QacLaLocation location) {
  if (!errorPasses(256)) return;
  std::ostringstream os;
  QacPrintf(os, "Trailing comma is not allowed here.");
  reportError(location, 256, os);
}

void QacLaErrorReporter::errorSlopeMustBeZero(QacLaLocation location) {
  if (!errorPasses(257)) return;
  std::ostringstream os;
  QacPrintf(os, "Slope must be zero (segmented function with only one segment).");
  reportError(location, 257, os);
}

void QacLaErrorReporter::errorMatrixNotSquare(QacLaLocation location, long a1) {
  if (!errorPasses(258)) return;
  std::ostringstream os;
  QacPrintf(os, "The matrix is not square, found %d values.", int64_t(a1));
  reportError(location, 258, os);
}

void QacLaErrorReporter::errorInvalidSimpleObjective(QacLaLocation location) {
  if (!errorPasses(260)) return;
  std::ostringstream os;
  QacPrintf(os, "Simple objective must have exactly 1 criterion.");
  reportError(location, 260, os);
}

void QacLaErrorReporter::errorConstantRequired(QacLaLocation location) {
  if (!errorPasses(262)) return;
  std::ostringstream os;
  QacPrintf(os, "Constant value is required.");
  reportError(location, 262, os);
}

void QacLaErrorReporter::errorInvalidExpression(QacLaLocation location) {
  if (!errorPasses(263)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid expression.");
  reportError(location, 263, os);
}

void QacLaErrorReporter::errorTextAfterDirective(QacLaLocation location) {
  if (!errorPasses(264)) return;
  std::ostringstream os;
  QacPrintf(os, "Text after a directive.");
  reportError(location, 264, os);
}

void QacLaErrorReporter::errorMustBeInSearchSection(QacLaLocation location) {
  if (!errorPasses(265)) return;
  std::ostringstream os;
  QacPrintf(os, "This expression can be used only in section search.");
  reportError(location, 265, os);
}

void QacLaErrorReporter::errorParamCannotBeNegative(QacLaLocation location, long a1, const char* a2) {
  if (!errorPasses(266)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameter %d of function %s cannot be negative.", int64_t(a1), a2);
  reportError(location, 266, os);
}

void QacLaErrorReporter::errorParamMustBeOneOrMore(QacLaLocation location, long a1, const char* a2) {
  if (!errorPasses(267)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameter %d of function %s cannot be lower than 1.", int64_t(a1), a2);
  reportError(location, 267, os);
}

void QacLaErrorReporter::errorIncludeForbidden(QacLaLocation location) {
  if (!errorPasses(269)) return;
  std::ostringstream os;
  QacPrintf(os, "Current configuration of Zentra forbids include directive.");
  reportError(location, 269, os);
}

void QacLaErrorReporter::errorCantChangeParam(QacLaLocation location, const char* a1) {
  if (!errorPasses(270)) return;
  std::ostringstream os;
  QacPrintf(os, "Value of parameter %s cannot be changed.", a1);
  reportError(location, 270, os);
}

void QacLaErrorReporter::errorFlavorNotSupportedInSolution(QacLaLocation location, const char* a1) {
  if (!errorPasses(271)) return;
  std::ostringstream os;
  QacPrintf(os, "Setting starting point value for type %s is not supported.", a1);
  reportError(location, 271, os);
}

void QacLaErrorReporter::errorExpecting(QacLaLocation location, const char* a1) {
  if (!errorPasses(272)) return;
  std::ostringstream os;
  QacPrintf(os, "Expecting '%s'.", a1);
  reportError(location, 272, os);
}

void QacLaErrorReporter::errorSearchSectionValueAlreadySet(QacLaLocation location, const char* a1, const QacFormatter& a2) {
  if (!errorPasses(274)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point value for '%s' was already set at %w.", a1, &a2);
  reportError(location, 274, os);
}

void QacLaErrorReporter::errorInvalidIntervalVarValue(QacLaLocation location, const char* a1) {
  if (!errorPasses(275)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid starting point value for interval variable '%s'.", a1);
  reportError(location, 275, os);
}

void QacLaErrorReporter::errorIntervalVarExpected(QacLaLocation location) {
  if (!errorPasses(276)) return;
  std::ostringstream os;
  QacPrintf(os, "Expecting interval variable.");
  reportError(location, 276, os);
}

void QacLaErrorReporter::errorIntervalVarNotInSequence(QacLaLocation location, const char* a1, const char* a2) {
  if (!errorPasses(277)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid starting point value: interval variable '%s' is not in sequence variable '%s'.", a1, a2);
  reportError(location, 277, os);
}

void QacLaErrorReporter::errorDuplicateIntervalOnSequence(QacLaLocation location, const char* a1, const char* a2) {
  if (!errorPasses(278)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid starting point value: interval variable '%s' appears more than once in sequence variable '%s'.", a1, a2);
  reportError(location, 278, os);
}

void QacLaErrorReporter::errorWrongSolutionSyntaxForFlavor(QacLaLocation location, const char* a1) {
  if (!errorPasses(279)) return;
  std::ostringstream os;
  QacPrintf(os, "Wrong solution syntax for %s.", a1);
  reportError(location, 279, os);
}

void QacLaErrorReporter::errorExpressionSectionEOF(QacLaLocation location) {
  if (!errorPasses(300)) return;
  std::ostringstream os;
  QacPrintf(os, "Unterminated expression section.");
  reportError(location, 300, os);
}

void QacLaErrorReporter::errorOnlyExpressionSectionAllowed(QacLaLocation location, const char* a1) {
  if (!errorPasses(301)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid subsection in startingPoint: '%s'.", a1);
  reportError(location, 301, os);
}

void QacLaErrorReporter::errorZTRParamNeedsInteger(QacLaLocation location, const char* a1) {
  if (!errorPasses(309)) return;
  std::ostringstream os;
  QacPrintf(os, "Parameter %s takes only integer values.", a1);
  reportError(location, 309, os);
}

void QacLaErrorReporter::errorObjectIDsTwice(QacLaLocation location) {
  if (!errorPasses(311)) return;
  std::ostringstream os;
  QacPrintf(os, "Internal IDs are specified twice.");
  reportError(location, 311, os);
}

void QacLaErrorReporter::errorIdsDontMatch(QacLaLocation location) {
  if (!errorPasses(312)) return;
  std::ostringstream os;
  QacPrintf(os, "Internal IDs don't match. The file was probably modified.");
  reportError(location, 312, os);
}

void QacLaErrorReporter::errorInvalidVersionNumber(QacLaLocation location, double a1) {
  if (!errorPasses(330)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid version number %f.", a1);
  reportError(location, 330, os);
}

void QacLaErrorReporter::errorInvalidBoolVarDomain(QacLaLocation location) {
  if (!errorPasses(331)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid domain of a boolVar.");
  reportError(location, 331, os);
}

void QacLaErrorReporter::errorCycleExpression(QacLaLocation location, const char* a1) {
  if (!errorPasses(333)) return;
  std::ostringstream os;
  QacPrintf(os, "There is cycle in the model: expression '%s' is using itself as a subexpression.", a1);
  reportError(location, 333, os);
}

void QacLaErrorReporter::errorCycleUnnamedExpression(QacLaLocation location, const char* a1) {
  if (!errorPasses(334)) return;
  std::ostringstream os;
  QacPrintf(os, "There is cycle in the model: unnamed expression of type %s is using itself as a subexpression.", a1);
  reportError(location, 334, os);
}

void QacLaErrorReporter::errorCycleWithMutable(QacLaLocation location, const char* a1) {
  if (!errorPasses(335)) return;
  std::ostringstream os;
  QacPrintf(os, "   .. The cycle contains mutable expression '%s'.", a1);
  reportError(location, 335, os);
}

void QacLaErrorReporter::errorCycleWithUnnamedMutable(QacLaLocation location) {
  if (!errorPasses(336)) return;
  std::ostringstream os;
  QacPrintf(os, "   .. The cycle contains unnamed mutable expression.");
  reportError(location, 336, os);
}

void QacLaErrorReporter::errorFloatExpected(QacLaLocation location) {
  if (!errorPasses(337)) return;
  std::ostringstream os;
  QacPrintf(os, "Expected numeric value.");
  reportError(location, 337, os);
}

void QacLaErrorReporter::errorInvalidConstraintType(QacLaLocation location, long a1) {
  if (!errorPasses(343)) return;
  std::ostringstream os;
  QacPrintf(os, "Invalid constraint type %d.", int64_t(a1));
  reportError(location, 343, os);
}

void QacLaErrorReporter::warnLessArchBits(QacLaLocation location) {
  if (!warningPasses(1, 240)) return;
  std::ostringstream os;
  QacPrintf(os, "Reading 64-bit file into 32-bit environment will result in inconsistent interpretation of large constants, intMax, intervalMax etc.");
  reportWarning(location, 240, os);
}

void QacLaErrorReporter::warnMoreArchBits(QacLaLocation location) {
  if (!warningPasses(1, 241)) return;
  std::ostringstream os;
  QacPrintf(os, "Reading 32-bit file into 64-bit environment will result in different interpretation of intMax, intervalMax etc.");
  reportWarning(location, 241, os);
}

void QacLaErrorReporter::warnReadingFromFutureVersion(QacLaLocation location, long a1, long a2, long a3, long a4, long a5, long a6, long a7, long a8) {
  if (!warningPasses(1, 242)) return;
  std::ostringstream os;
  QacPrintf(os, "Reading file created by Zentra version %d.%d.%d.%d into Zentra version %d.%d.%d.%d can result in undefined behavior.", int64_t(a1), int64_t(a2), int64_t(a3), int64_t(a4), int64_t(a5), int64_t(a6), int64_t(a7), int64_t(a8));
  reportWarning(location, 242, os);
}

void QacLaErrorReporter::warnReadingFromOldVersion(QacLaLocation location, long a1, long a2, long a3, long a4, long a5, long a6, long a7, long a8) {
  if (!warningPasses(3, 243)) return;
  std::ostringstream os;
  QacPrintf(os, "Reading file created by Zentra version %d.%d.%d.%d into Zentra version %d.%d.%d.%d.", int64_t(a1), int64_t(a2), int64_t(a3), int64_t(a4), int64_t(a5), int64_t(a6), int64_t(a7), int64_t(a8));
  reportWarning(location, 243, os);
}

void QacLaErrorReporter::warnIdsDontMatch(QacLaLocation location) {
  if (!warningPasses(1, 268)) return;
  std::ostringstream os;
  QacPrintf(os, "Internal IDs don't match. The file was probably modified.");
  reportWarning(location, 268, os);
}

void QacLaErrorReporter::warnTurningBackwardCompatibility(QacLaLocation location, long a1, long a2, long a3, long a4) {
  if (!warningPasses(3, 273)) return;
  std::ostringstream os;
  QacPrintf(os, "Making reader backward compatible with version %d.%d.%d.%d.", int64_t(a1), int64_t(a2), int64_t(a3), int64_t(a4));
  reportWarning(location, 273, os);
}

void QacLaErrorReporter::warnSPIntVarValueOutside(QacLaLocation location, long a1, const QacFormatter& a2) {
  if (!warningPasses(2, 281)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point value %d is not in the domain of integer variable '%w'.", int64_t(a1), &a2);
  reportWarning(location, 281, os);
}

void QacLaErrorReporter::warnSPIntVarRangeOutside(QacLaLocation location, long a1, long a2, const QacFormatter& a3) {
  if (!warningPasses(2, 282)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point range %d..%d is not in the domain of integer variable '%w'.", int64_t(a1), int64_t(a2), &a3);
  reportWarning(location, 282, os);
}

void QacLaErrorReporter::warnSPIntVarRangePartlyOutside(QacLaLocation location, long a1, long a2, const QacFormatter& a3) {
  if (!warningPasses(3, 283)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point range %d..%d is partly outside of the domain of integer variable '%w'.", int64_t(a1), int64_t(a2), &a3);
  reportWarning(location, 283, os);
}

void QacLaErrorReporter::warnSPEmptyRange(QacLaLocation location, long a1, long a2, const QacFormatter& a3) {
  if (!warningPasses(1, 284)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point range %d..%d for variable '%w' is empty.", int64_t(a1), int64_t(a2), &a3);
  reportWarning(location, 284, os);
}

void QacLaErrorReporter::warnSPIntervalWrongStatus(QacLaLocation location, const QacFormatter& a1, const char* a2, const char* a3) {
  if (!warningPasses(1, 285)) return;
  std::ostringstream os;
  QacPrintf(os, "Interval variable '%w' is %s but starting point specifies it as %s.", &a1, a2, a3);
  reportWarning(location, 285, os);
}

void QacLaErrorReporter::warnSPAbsentIntervalValues(QacLaLocation location, const QacFormatter& a1) {
  if (!warningPasses(1, 286)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point specifies attributes of absent interval variable '%w'.", &a1);
  reportWarning(location, 286, os);
}

void QacLaErrorReporter::warnSPIntervalEmptyRange(QacLaLocation location, const char* a1, long a2, long a3, const QacFormatter& a4) {
  if (!warningPasses(1, 287)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point specifies empty %s range %d..%d for interval variable '%w'.", a1, int64_t(a2), int64_t(a3), &a4);
  reportWarning(location, 287, os);
}

void QacLaErrorReporter::warnSPIntervalInconsistent(QacLaLocation location, const QacFormatter& a1) {
  if (!warningPasses(1, 288)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point for interval variable '%w' is inconsistent with its initial domain.", &a1);
  reportWarning(location, 288, os);
}

void QacLaErrorReporter::warnSPSequenceWithAbsent(QacLaLocation location, const QacFormatter& a1, const QacFormatter& a2) {
  if (!warningPasses(1, 289)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point for sequence variable '%w' includes absent interval variable '%w'.", &a1, &a2);
  reportWarning(location, 289, os);
}

void QacLaErrorReporter::warnSPSequenceWithAbsentInSP(QacLaLocation location, const QacFormatter& a1, const QacFormatter& a2) {
  if (!warningPasses(1, 290)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point for sequence variable '%w' includes interval variable '%w', but it is specified as absent in the starting point.", &a1, &a2);
  reportWarning(location, 290, os);
}

void QacLaErrorReporter::warnSPSequenceNotOrdered(QacLaLocation location, const QacFormatter& a1, const QacFormatter& a2, const QacFormatter& a3) {
  if (!warningPasses(1, 291)) return;
  std::ostringstream os;
  QacPrintf(os, "Sequence variable '%w' in starting point is not chronologically ordered (intervals '%w' and '%w').", &a1, &a2, &a3);
  reportWarning(location, 291, os);
}

void QacLaErrorReporter::warnSPVarAtomOnAbsent(QacLaLocation location, const char* a1, const QacFormatter& a2, const QacFormatter& a3) {
  if (!warningPasses(1, 292)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point specifies non-zero %s '%w' over absent interval variable '%w'.", a1, &a2, &a3);
  reportWarning(location, 292, os);
}

void QacLaErrorReporter::warnSPVarAtomOnSPAbsent(QacLaLocation location, const char* a1, const QacFormatter& a2, const QacFormatter& a3) {
  if (!warningPasses(1, 293)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point specifies non-zero %s '%w' over interval variable '%w', but it is set to absent in the starting point.", a1, &a2, &a3);
  reportWarning(location, 293, os);
}

void QacLaErrorReporter::warnSPVarAtomEmptyRange(QacLaLocation location, long a1, long a2, const char* a3, const QacFormatter& a4, const QacFormatter& a5) {
  if (!warningPasses(2, 294)) return;
  std::ostringstream os;
  QacPrintf(os, "Empty starting point range %d..%d for %s '%w' over interval variable '%w'.", int64_t(a1), int64_t(a2), a3, &a4, &a5);
  reportWarning(location, 294, os);
}

void QacLaErrorReporter::warnSPVarAtomValueOutside(QacLaLocation location, long a1, const char* a2, const QacFormatter& a3, const QacFormatter& a4) {
  if (!warningPasses(2, 295)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point value %d for %s '%w' is outside the initial domain (interval variable '%w').", int64_t(a1), a2, &a3, &a4);
  reportWarning(location, 295, os);
}

void QacLaErrorReporter::warnSPVarAtomRangeOutside(QacLaLocation location, long a1, long a2, const char* a3, const QacFormatter& a4, const QacFormatter& a5) {
  if (!warningPasses(2, 296)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point range %d..%d for %s '%w' is outside the initial domain (interval variable '%w').", int64_t(a1), int64_t(a2), a3, &a4, &a5);
  reportWarning(location, 296, os);
}

void QacLaErrorReporter::warnSPEmptyFloatRange(QacLaLocation location, double a1, double a2, const QacFormatter& a3) {
  if (!warningPasses(1, 338)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point range %f..%f for variable '%w' is empty.", a1, a2, &a3);
  reportWarning(location, 338, os);
}

void QacLaErrorReporter::warnSPFloatVarValueOutside(QacLaLocation location, double a1, const QacFormatter& a2) {
  if (!warningPasses(2, 339)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point value %f is not in the domain of variable '%w'.", a1, &a2);
  reportWarning(location, 339, os);
}

void QacLaErrorReporter::warnSPFloatVarRangeOutside(QacLaLocation location, double a1, double a2, const QacFormatter& a3) {
  if (!warningPasses(2, 340)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point range %f..%f is not in the domain of variable '%w'.", a1, a2, &a3);
  reportWarning(location, 340, os);
}

void QacLaErrorReporter::warnSPFloatVarRangePartlyOutside(QacLaLocation location, double a1, double a2, const QacFormatter& a3) {
  if (!warningPasses(3, 341)) return;
  std::ostringstream os;
  QacPrintf(os, "Starting point range %f..%f is partly outside of the domain of variable '%w'.", a1, a2, &a3);
  reportWarning(location, 341, os);
}

void QacLaErrorReporter::warnPrecisionLossWhenParameterCoercedTo(QacLaLocation location, const char* a1, const char* a2, const char* a3, const char* a4) {
  if (!warningPasses(10, 400)) return;
  std::ostringstream os;
  QacPrintf(os, "parameter %s: precision loss when %s (%s) is coerced to %s", a1, a2, a3, a4);
  reportWarning(location, 400, os);
}
