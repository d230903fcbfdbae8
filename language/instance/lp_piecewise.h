// The MIP solver object's columns of piecewise-linear expressions whose
// pieces are expressions (listed, or generated over a comprehension): their
// breakpoints and slopes are fixed by the model evaluator in the current
// instantiation, then the term becomes a ".pwl" column with a
// piecewise-linear general constraint.
#pragma once

class QorExprExtractor;
class QorColumnExtractor;
class QorNumExprI;

// Gives the MIP layer the columns of these expressions (idempotent; the
// loader calls it when it meets a piecewise-linear expression).
void QorInstallPiecewiseColumns();

// extractAggregateSlopesPwlExpr, extractAggregatePointsPwlExpr and the listed form.
int* QorExtractGeneratedPwl(QorExprExtractor* self, const QorNumExprI* term);
