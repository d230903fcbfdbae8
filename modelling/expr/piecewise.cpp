#include "modelling/expr/piecewise.h"

#include <ostream>
#include <vector>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/objects/env_services.h"

namespace {

// A private copy of the caller's array, from the allocator of that array.
QorNumArray copyArray(const QorNumArray& a) {
  QorArrayI* src = a.getImpl();
  if (!src) return QorNumArray();
  return QorNumArray(new (src->getAllocator()) QorArrayI(src->getAllocator(), src));
}

void destroyArray(QorNumArray& a) { a.end(); }

}  // namespace

namespace {

// The walk from the anchor over any array access: p(i) the points, s(i) the slopes.
template <class P, class S>
double slopeValue(long n, const P& p, const S& s, double a, double fa, double x) {
  long k = -1;
  for (long i = 0; i < n && p(i) <= a; ++i) k = i;
  double value = fa, previous = a;
  if (x >= a) {
    long i = k + 1;
    while (i < n && p(i) <= x) {
      if (i > 0 && p(i - 1) == p(i))
        value += s(i);
      else
        value += (p(i) - previous) * s(i);
      previous = p(i);
      ++i;
    }
    return value + (x - previous) * s(i);
  }
  long i = k;
  while (i >= 0 && x < p(i)) {
    if (i < n - 1 && p(i + 1) == p(i))
      value -= s(i + 1);
    else
      value += (p(i) - previous) * s(i + 1);
    previous = p(i);
    --i;
  }
  return value + (x - previous) * s(i + 1);
}

}  // namespace

double QorPiecewiseSlopeValue(long n, const double* p, const double* s, double a, double fa, double x) {
  return slopeValue(n, [p](long i) { return p[i]; }, [s](long i) { return s[i]; }, a, fa, x);
}

double QorPiecewiseCoordinateValue(long n, const double* p, const double* v, double firstSlope, double lastSlope,
                                   double x) {
  if (n <= 0) return 0.0;
  long m = -1;
  for (long i = 0; i < n && p[i] <= x; ++i) m = i;
  if (m < 0) return v[0] + (x - p[0]) * firstSlope;
  if (m == n - 1) return v[n - 1] + (x - p[n - 1]) * lastSlope;
  return v[m] + (v[m + 1] - v[m]) / (p[m + 1] - p[m]) * (x - p[m]);
}

// ---- QorExprPiecewiseLinearI ----

QOR_CP_HOOKS_IMPL(QorExprPiecewiseLinearI)

QorExprPiecewiseLinearI::QorExprPiecewiseLinearI(QorEnvI* env, long form, QorNumExprI* expr,
                                                 const QorNumArray& points, const QorNumArray& slopesOrValues,
                                                 double first, double last)
    : QorNumExprI(env),
      _expr(expr),
      _form(form),
      _points(copyArray(points)),
      _slopesOrValues(copyArray(slopesOrValues)),
      _first(first),
      _last(last) {
  _expr->incrExprUsed();
}

QorExprPiecewiseLinearI::QorExprPiecewiseLinearI(QorEnvI* env, QorNumExprI* expr, const QorNumArray& points,
                                                 const QorNumArray& slopes, double anchor, double anchorValue)
    : QorExprPiecewiseLinearI(env, 1, expr, points, slopes, anchor, anchorValue) {}

QorExprPiecewiseLinearI::QorExprPiecewiseLinearI(QorEnvI* env, QorNumExprI* expr, double firstSlope,
                                                 const QorNumArray& points, const QorNumArray& values,
                                                 double lastSlope)
    : QorExprPiecewiseLinearI(env, 0, expr, points, values, firstSlope, lastSlope) {}

QorExprPiecewiseLinearI::~QorExprPiecewiseLinearI() {
  destroyArray(_points);
  destroyArray(_slopesOrValues);
  QorReleaseExpr(_env, _expr);
}

QorExtractableI* QorExprPiecewiseLinearI::makeClone(QorEnvI* env) const {
  return new (env) QorExprPiecewiseLinearI(env, _form, QorCloneOf(env, _expr), _points, _slopesOrValues, _first,
                                           _last);
}

void QorExprPiecewiseLinearI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _expr);
  v->endVisit(this);
}

void QorExprPiecewiseLinearI::display(std::ostream& os) const {
  os << "piecewiselinear(";
  _expr->display(os);
  if (_form == 1)
    os << ", " << _points << ", " << _slopesOrValues << ", " << _first << ", " << _last << ")";
  else
    os << ", " << _first << ", " << _points << ", " << _slopesOrValues << ", " << _last << ")";
}

double QorExprPiecewiseLinearI::eval(QorAlgorithm alg) const {
  // The model evaluator walking an instance reads indexes in the argument.
  if (auto* ev = dynamic_cast<QorModelEvaluatorI*>(alg.getImpl()))
    return ev->evaluate(const_cast<QorExprPiecewiseLinearI*>(this));
  return getPiecewiseLinearValue(_expr->eval(alg));
}

double QorExprPiecewiseLinearI::getPiecewiseLinearValue(double x) const {
  long n = _points.getSize(), m = _slopesOrValues.getSize();
  auto p = [this](long i) { return _points[i]; };
  if (_form == 1) {
    // Too few slopes: the missing ones are taken as 0.
    auto s = [this, m](long i) { return i < m ? _slopesOrValues[i] : 0.0; };
    return slopeValue(n, p, s, _first, _last, x);
  }
  // Too few values: the function is read over the points that have one.
  long k = n < m ? n : m;
  if (k == 0) return 0.0;
  auto v = [this](long i) { return _slopesOrValues[i]; };
  long j = -1;
  for (long i = 0; i < k && p(i) <= x; ++i) j = i;
  if (j < 0) return v(0) + (x - p(0)) * _first;
  if (j == k - 1) return v(k - 1) + (x - p(k - 1)) * _last;
  return v(j) + (v(j + 1) - v(j)) / (p(j + 1) - p(j)) * (x - p(j));
}

void QorExprPiecewiseLinearI::toSlopeForm(QorEnvI* env, QorNumArray& points, QorNumArray& slopes, double& anchor,
                                          double& anchorValue) const {
  QorEnv e(env);
  long n = _points.getSize();
  if (_form == 1) {
    points = QorNumArray(e, 0);
    slopes = QorNumArray(e, 0);
    for (long i = 0; i < n; ++i) points.add(_points[i]);
    for (long i = 0; i < _slopesOrValues.getSize(); ++i) slopes.add(_slopesOrValues[i]);
    while (slopes.getSize() < n + 1) slopes.add(0.0);
    anchor = _first;
    anchorValue = _last;
    return;
  }
  long m = n < _slopesOrValues.getSize() ? n : _slopesOrValues.getSize();
  points = QorNumArray(e, 0);
  slopes = QorNumArray(e, 0);
  if (m == 0) {
    slopes.add(_last);
    anchor = 0;
    anchorValue = 0;
    return;
  }
  slopes.add(_first);
  for (long i = 0; i < m; ++i) {
    points.add(_points[i]);
    if (i == 0) continue;
    double dx = _points[i] - _points[i - 1], dy = _slopesOrValues[i] - _slopesOrValues[i - 1];
    // A repeated point is a jump: its entry is the height.
    slopes.add(dx == 0 ? dy : dy / dx);
  }
  slopes.add(_last);
  anchor = _points[0];
  anchorValue = _slopesOrValues[0];
}

// ---- QorMonotonicNumExprI ----

QOR_CP_HOOKS_IMPL(QorMonotonicNumExprI)

QorMonotonicNumExprI::QorMonotonicNumExprI(QorEnvI* env, QorNumExprI* expr, Function function,
                                           Function secondFunction, long decreasing)
    : QorNumExprI(env), _expr(expr), _function(function), _secondFunction(secondFunction), _decreasing(decreasing) {
  _expr->incrExprUsed();
}

QorMonotonicNumExprI::~QorMonotonicNumExprI() { QorReleaseExpr(_env, _expr); }

QorExtractableI* QorMonotonicNumExprI::makeClone(QorEnvI* env) const {
  return new (env) QorMonotonicNumExprI(env, QorCloneOf(env, _expr), _function, _secondFunction, _decreasing);
}

void QorMonotonicNumExprI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _expr);
  v->endVisit(this);
}

void QorMonotonicNumExprI::display(std::ostream& os) const {
  os << "QorMonotonic" << (_decreasing ? "Decreasing" : "Increasing") << "NumExpr(";
  _expr->display(os);
  os << ")";
}

double QorMonotonicNumExprI::eval(QorAlgorithm alg) const { return _function(_expr->eval(alg)); }

// ---- builders ----

QorNumExprArg QorPiecewiseLinear(const QorNumExprArg& expr, const QorNumArray& points, const QorNumArray& slopes,
                                 double anchor, double anchorValue) {
  if (!expr.getImpl() || !points.getImpl() || !slopes.getImpl()) throw QorEmptyHandleException();
  QorEnvI* env = expr.getImpl()->getEnv();
  return QorNumExprArg(new (env) QorExprPiecewiseLinearI(env, expr.getImpl(), points, slopes, anchor, anchorValue));
}

QorNumExprArg QorPiecewiseLinear(const QorNumExprArg& expr, double firstSlope, const QorNumArray& points,
                                 const QorNumArray& values, double lastSlope) {
  if (!expr.getImpl() || !points.getImpl() || !values.getImpl()) throw QorEmptyHandleException();
  QorEnvI* env = expr.getImpl()->getEnv();
  return QorNumExprArg(new (env) QorExprPiecewiseLinearI(env, expr.getImpl(), firstSlope, points, values, lastSlope));
}

namespace {
QorNumExprArg monotonic(const QorNumExprArg& expr, double (*f)(double), double (*g)(double), long decreasing) {
  if (!expr.getImpl()) throw QorEmptyHandleException();
  QorEnvI* env = expr.getImpl()->getEnv();
  return QorNumExprArg(new (env) QorMonotonicNumExprI(env, expr.getImpl(), f, g, decreasing));
}
}  // namespace

QorNumExprArg QorMonotonicIncreasingNumExpr(const QorNumExprArg& expr, double (*f)(double), double (*g)(double)) {
  return monotonic(expr, f, g, 0);
}

QorNumExprArg QorMonotonicDecreasingNumExpr(const QorNumExprArg& expr, double (*f)(double), double (*g)(double)) {
  return monotonic(expr, f, g, 1);
}
