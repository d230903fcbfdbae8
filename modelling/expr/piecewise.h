// Piecewise-linear functions of an expression, in slope form (breakpoints,
// slopes, one anchor point) or in coordinate form (first slope, points and
// their values, last slope), and monotonic functions given by the caller.
#pragma once

#include "modelling/env/arrays.h"
#include "modelling/expr/num_expr.h"

class QorExprPiecewiseLinearI : public QorNumExprI {
  QOR_RTTI_DECL(QorExprPiecewiseLinearI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorExprPiecewiseLinearI)
 public:
  // Slope form: points (n), slopes (n + 1), the anchor and the value there.
  QorExprPiecewiseLinearI(QorEnvI* env, QorNumExprI* expr, const QorNumArray& points, const QorNumArray& slopes,
                          double anchor, double anchorValue);
  // Coordinate form: first slope, points (n), values (n), last slope.
  QorExprPiecewiseLinearI(QorEnvI* env, QorNumExprI* expr, double firstSlope, const QorNumArray& points,
                          const QorNumArray& values, double lastSlope);
  // Either form: form 1 slopes, 0 coordinates.
  QorExprPiecewiseLinearI(QorEnvI* env, long form, QorNumExprI* expr, const QorNumArray& points,
                          const QorNumArray& slopesOrValues, double first, double last);
  ~QorExprPiecewiseLinearI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;

  // The function's value at x.
  double getPiecewiseLinearValue(double x) const;

  QorNumExprI* getExpr() const { return _expr; }
  long getForm() const { return _form; }
  bool isSlopeForm() const { return _form == 1; }
  QorNumArray getPoints() const { return _points; }
  QorNumArray getSlopesOrValues() const { return _slopesOrValues; }
  double getFirst() const { return _first; }
  double getLast() const { return _last; }
  // The same function in slope form: breakpoints, slopes (one more) and an
  // anchor. A coordinate form over no point gives no breakpoint and slope
  // `last` through (0, 0). The arrays are the caller's, in env.
  void toSlopeForm(QorEnvI* env, QorNumArray& points, QorNumArray& slopes, double& anchor,
                   double& anchorValue) const;

 private:
  QorNumExprI* _expr;
  long _form;
  QorNumArray _points;
  QorNumArray _slopesOrValues;
  double _first;
  double _last;
};

// Value of a piecewise-linear function in slope form over plain arrays: n
// points, n + 1 slopes (a jump's height at a repeated point), anchor (a, fa).
double QorPiecewiseSlopeValue(long n, const double* points, const double* slopes, double a, double fa, double x);
// Value in coordinate form: n points, n values, first and last slope.
double QorPiecewiseCoordinateValue(long n, const double* points, const double* values, double firstSlope,
                                   double lastSlope, double x);

class QorMonotonicNumExprI : public QorNumExprI {
  QOR_RTTI_DECL(QorMonotonicNumExprI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorMonotonicNumExprI)
 public:
  typedef double (*Function)(double);
  QorMonotonicNumExprI(QorEnvI* env, QorNumExprI* expr, Function function, Function secondFunction, long decreasing);
  ~QorMonotonicNumExprI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm alg) const override;

  QorNumExprI* getExpr() const { return _expr; }
  Function getFunction() const { return _function; }
  Function getSecondFunction() const { return _secondFunction; }
  long isDecreasing() const { return _decreasing; }

 private:
  QorNumExprI* _expr;
  Function _function;
  Function _secondFunction;
  long _decreasing;
};

// Builders; an empty handle raises QorEmptyHandleException. Sizes and order
// of the arrays are not checked.
QorNumExprArg QorPiecewiseLinear(const QorNumExprArg& expr, const QorNumArray& points, const QorNumArray& slopes,
                                 double anchor, double anchorValue);
QorNumExprArg QorPiecewiseLinear(const QorNumExprArg& expr, double firstSlope, const QorNumArray& points,
                                 const QorNumArray& values, double lastSlope);
QorNumExprArg QorMonotonicIncreasingNumExpr(const QorNumExprArg& expr, double (*function)(double),
                                            double (*secondFunction)(double));
QorNumExprArg QorMonotonicDecreasingNumExpr(const QorNumExprArg& expr, double (*function)(double),
                                            double (*secondFunction)(double));
