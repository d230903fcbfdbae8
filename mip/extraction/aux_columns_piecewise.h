// Value columns of piecewise-linear terms: a free column tied to the term by
// a piecewise-linear general constraint of the library.
#pragma once

class QorExprExtractor;
class QorExtractableI;
class QorLogicalExtractor;
class QorNumExprI;
class QorNumVarI;
class QorPWLconI;
class QorExprPiecewiseLinearI;

// extractPWL: the ".pwl" column of a QorExprPiecewiseLinearI.
int* QorExtractPWLColumn(QorExprExtractor* self, const QorNumExprI* term);
// Registers extractPWL on the extractor (the column extractor's aux part),
// and the columns of functions whose pieces are expressions, which the
// model layer provides through QorSetGeneratedPwlColumn (declined until then;
// once given, it makes the columns of fixed functions too).
void QorRegisterPWLColumn(QorExprExtractor* extractor);

typedef int* (*QorGeneratedPwlColumnFn)(QorExprExtractor* self, const QorNumExprI* term);
void QorSetGeneratedPwlColumn(QorGeneratedPwlColumnFn fn);

// The column of f(x) where the function f is known now: a free column y with
// y = f(x) as a general constraint, f taken over the variable of x's column
// (x's own when x is a variable), so that the constraint holds in the
// instantiation it was made in.
int* QorMakePWLColumn(QorExprExtractor* self, const QorExtractableI* term, const QorNumExprI* x,
                      const QorExprPiecewiseLinearI* f);

// The logical extractor's piecewise-linear general constraint and its removal.
long QorExtractPWLcon(QorLogicalExtractor* self, const QorPWLconI* o, void** data);
long QorRemovePWLcon(QorLogicalExtractor* self, const QorPWLconI* o, void* result);
