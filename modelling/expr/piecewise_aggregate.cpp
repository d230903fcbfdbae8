#include "modelling/expr/piecewise_aggregate.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/expr/piecewise.h"
#include "modelling/objects/env_services.h"

namespace {

QorPwlCollector collectorHook = nullptr;

template <class T>
T* cloneIn(QorEnvI* env, T* x) {
  return static_cast<T*>(env->getClone(x));
}

// The function's value at x's value under alg, from the pieces the collector fixes.
double aggregateValue(const QorNumExprI* f, QorNumExprI* x, QorAlgorithm alg, const char* failure) {
  // The model evaluator walking an instance reads indexes in the pieces and the argument.
  if (auto* ev = dynamic_cast<QorModelEvaluatorI*>(alg.getImpl())) return ev->evaluate(const_cast<QorNumExprI*>(f));
  try {
    if (!collectorHook) throw QorNotImplemented(failure);
    std::vector<double> points, slopes;
    double a = 0, fa = 0;
    QorAlgorithmI* evaluator = f->getEnv()->getModelEvaluator();
    if (!collectorHook(evaluator, f, points, slopes, a, fa)) throw QorNotImplemented(failure);
    double v = x->eval(alg);
    return QorPiecewiseSlopeValue(static_cast<long>(points.size()), points.data(), slopes.data(), a, fa, v);
  } catch (...) {
    throw QorNotImplemented(failure);
  }
}

}  // namespace

void QorSetPwlCollector(QorPwlCollector collector) { collectorHook = collector; }
QorPwlCollector QorGetPwlCollector() { return collectorHook; }

// ---- QorAggregatePwlExprI ----

QOR_CP_HOOKS_IMPL(QorAggregatePwlExprI)

QorAggregatePwlExprI::QorAggregatePwlExprI(QorEnvI* env, QorNumExprI* x, QorComprehensionI* comprehension)
    : QorNumExprI(env), _x(x), _comprehension(comprehension) {
  _x->incrExprUsed();
  _comprehension->incrExprUsed();
}

QorAggregatePwlExprI::~QorAggregatePwlExprI() {
  QorReleaseComprehension(_env, _comprehension);
  QorReleaseExpr(_env, _x);
}

// ---- slopes form ----

QOR_CP_HOOKS_IMPL(QorAggregateSlopesPwlExprI)

QorAggregateSlopesPwlExprI::QorAggregateSlopesPwlExprI(QorEnvI* env, QorNumExprI* x, QorComprehensionI* comprehension,
                                                       QorNumExprI* breakpoint, QorNumExprI* slope,
                                                       QorNumExprI* lastSlope, QorNumExprI* anchorX,
                                                       QorNumExprI* anchorValue)
    : QorAggregatePwlExprI(env, x, comprehension),
      _breakpoint(breakpoint),
      _slope(slope),
      _lastSlope(lastSlope),
      _anchorX(anchorX),
      _anchorValue(anchorValue) {
  for (QorNumExprI* e : {_breakpoint, _slope, _lastSlope, _anchorX, _anchorValue}) e->incrExprUsed();
}

QorAggregateSlopesPwlExprI::~QorAggregateSlopesPwlExprI() {
  for (QorNumExprI* e : {_breakpoint, _slope, _lastSlope, _anchorX, _anchorValue}) QorReleaseExpr(_env, e);
}

QorExtractableI* QorAggregateSlopesPwlExprI::makeClone(QorEnvI* env) const {
  return new (env) QorAggregateSlopesPwlExprI(env, cloneIn(env, _x), cloneIn(env, _comprehension),
                                              cloneIn(env, _breakpoint), cloneIn(env, _slope),
                                              cloneIn(env, _lastSlope), cloneIn(env, _anchorX),
                                              cloneIn(env, _anchorValue));
}

void QorAggregateSlopesPwlExprI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _x);
  v->visitChildren(this, _comprehension);
  for (QorNumExprI* e : {_breakpoint, _slope, _lastSlope, _anchorX, _anchorValue}) v->visitChildren(this, e);
  v->endVisit(this);
}

void QorAggregateSlopesPwlExprI::display(std::ostream& os) const {
  os << "piecewise{ forall(";
  _comprehension->display(os);
  os << ") ";
  _slope->display(os);
  os << " -> ";
  _breakpoint->display(os);
  os << " ; ";
  _lastSlope->display(os);
  os << "}(";
  _anchorX->display(os);
  os << ",";
  _anchorValue->display(os);
  os << ") ";
  _x->display(os);
}

double QorAggregateSlopesPwlExprI::eval(QorAlgorithm alg) const {
  return aggregateValue(this, _x, alg, "QorAggregateSlopesPwlExprI::eval not implemented");
}

// ---- points form ----

QOR_CP_HOOKS_IMPL(QorAggregatePointsPwlExprI)

QorAggregatePointsPwlExprI::QorAggregatePointsPwlExprI(QorEnvI* env, QorNumExprI* x, QorNumExprI* firstSlope,
                                                       QorComprehensionI* comprehension, QorNumExprI* pointX,
                                                       QorNumExprI* pointValue, QorNumExprI* lastSlope)
    : QorAggregatePwlExprI(env, x, comprehension),
      _pointX(pointX),
      _pointValue(pointValue),
      _firstSlope(firstSlope),
      _lastSlope(lastSlope) {
  for (QorNumExprI* e : {_pointX, _pointValue, _firstSlope, _lastSlope}) e->incrExprUsed();
}

QorAggregatePointsPwlExprI::~QorAggregatePointsPwlExprI() {
  for (QorNumExprI* e : {_pointX, _pointValue, _firstSlope, _lastSlope}) QorReleaseExpr(_env, e);
}

QorExtractableI* QorAggregatePointsPwlExprI::makeClone(QorEnvI* env) const {
  return new (env) QorAggregatePointsPwlExprI(env, cloneIn(env, _x), cloneIn(env, _firstSlope),
                                              cloneIn(env, _comprehension), cloneIn(env, _pointX),
                                              cloneIn(env, _pointValue), cloneIn(env, _lastSlope));
}

void QorAggregatePointsPwlExprI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _x);
  v->visitChildren(this, _comprehension);
  for (QorNumExprI* e : {_pointX, _pointValue, _firstSlope, _lastSlope}) v->visitChildren(this, e);
  v->endVisit(this);
}

void QorAggregatePointsPwlExprI::display(std::ostream& os) const {
  os << "piecewise{ ";
  _firstSlope->display(os);
  os << " ; forall(";
  _comprehension->display(os);
  os << ") (";
  _pointX->display(os);
  os << ", ";
  _pointValue->display(os);
  os << ") ; ";
  _lastSlope->display(os);
  os << " } ";
  _x->display(os);
}

double QorAggregatePointsPwlExprI::eval(QorAlgorithm alg) const {
  return aggregateValue(this, _x, alg, "QorAggregatePointsPwlExprI::eval not implemented");
}

// ---- listed slopes form ----

QOR_CP_HOOKS_IMPL(QorListSlopesPwlExprI)

QorListSlopesPwlExprI::QorListSlopesPwlExprI(QorEnvI* env, QorNumExprI* x, const std::vector<QorNumExprI*>& points,
                                             const std::vector<QorNumExprI*>& slopes, QorNumExprI* anchorX,
                                             QorNumExprI* anchorValue)
    : QorNumExprI(env),
      _x(x),
      _n(static_cast<long>(points.size())),
      _points(nullptr),
      _slopes(nullptr),
      _anchorX(anchorX),
      _anchorValue(anchorValue) {
  if (slopes.size() != points.size() + 1) throw QorWrongUsage("QorPiecewiseLinear incompatible point and slope arrays");
  _points = static_cast<QorNumExprI**>(env->alloc(sizeof(QorNumExprI*) * static_cast<size_t>(_n + 1)));
  _slopes = static_cast<QorNumExprI**>(env->alloc(sizeof(QorNumExprI*) * static_cast<size_t>(_n + 1)));
  for (long i = 0; i < _n; ++i) (_points[i] = points[static_cast<size_t>(i)])->incrExprUsed();
  for (long i = 0; i <= _n; ++i) (_slopes[i] = slopes[static_cast<size_t>(i)])->incrExprUsed();
  for (QorNumExprI* e : {_x, _anchorX, _anchorValue}) e->incrExprUsed();
}

QorListSlopesPwlExprI::~QorListSlopesPwlExprI() {
  for (long i = 0; i < _n; ++i) QorReleaseExpr(_env, _points[i]);
  for (long i = 0; i <= _n; ++i) QorReleaseExpr(_env, _slopes[i]);
  _env->free(_points, sizeof(QorNumExprI*) * static_cast<size_t>(_n + 1));
  _env->free(_slopes, sizeof(QorNumExprI*) * static_cast<size_t>(_n + 1));
  for (QorNumExprI* e : {_x, _anchorX, _anchorValue}) QorReleaseExpr(_env, e);
}

QorExtractableI* QorListSlopesPwlExprI::makeClone(QorEnvI* env) const {
  std::vector<QorNumExprI*> p, s;
  for (long i = 0; i < _n; ++i) p.push_back(cloneIn(env, _points[i]));
  for (long i = 0; i <= _n; ++i) s.push_back(cloneIn(env, _slopes[i]));
  return new (env) QorListSlopesPwlExprI(env, cloneIn(env, _x), p, s, cloneIn(env, _anchorX),
                                         cloneIn(env, _anchorValue));
}

void QorListSlopesPwlExprI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _x);
  for (long i = 0; i < _n; ++i) v->visitChildren(this, _points[i]);
  for (long i = 0; i <= _n; ++i) v->visitChildren(this, _slopes[i]);
  v->visitChildren(this, _anchorX);
  v->visitChildren(this, _anchorValue);
  v->endVisit(this);
}

void QorListSlopesPwlExprI::display(std::ostream& os) const {
  os << "piecewise{ ";
  for (long i = 0; i < _n; ++i) {
    _slopes[i]->display(os);
    os << " -> ";
    _points[i]->display(os);
    os << " ; ";
  }
  _slopes[_n]->display(os);
  os << "}(";
  _anchorX->display(os);
  os << ",";
  _anchorValue->display(os);
  os << ") ";
  _x->display(os);
}

double QorListSlopesPwlExprI::eval(QorAlgorithm alg) const {
  if (auto* ev = dynamic_cast<QorModelEvaluatorI*>(alg.getImpl()))
    return ev->evaluate(const_cast<QorListSlopesPwlExprI*>(this));
  std::vector<double> p(static_cast<size_t>(_n)), s(static_cast<size_t>(_n + 1));
  for (long i = 0; i < _n; ++i) p[static_cast<size_t>(i)] = _points[i]->eval(alg);
  for (long i = 0; i <= _n; ++i) s[static_cast<size_t>(i)] = _slopes[i]->eval(alg);
  double a = _anchorX->eval(alg), fa = _anchorValue->eval(alg);
  return QorPiecewiseSlopeValue(_n, p.data(), s.data(), a, fa, _x->eval(alg));
}

// ---- builders ----

namespace {
void checkHandles(std::initializer_list<const QorNumExprArg*> handles) {
  for (const QorNumExprArg* h : handles)
    if (!h->getImpl()) throw QorEmptyHandleException("Using empty handle in aggregate QorPiecewiseLinear");
}
}  // namespace

QorNumExprArg QorPiecewiseLinear(const QorNumExprArg& x, QorComprehensionI* comprehension,
                                 const QorNumExprArg& breakpoint, const QorNumExprArg& slope,
                                 const QorNumExprArg& lastSlope, const QorNumExprArg& anchorX,
                                 const QorNumExprArg& anchorValue) {
  checkHandles({&x, &breakpoint, &slope, &lastSlope, &anchorX, &anchorValue});
  QorEnvI* env = x.getImpl()->getEnv();
  return QorNumExprArg(new (env) QorAggregateSlopesPwlExprI(env, x.getImpl(), comprehension, breakpoint.getImpl(),
                                                            slope.getImpl(), lastSlope.getImpl(), anchorX.getImpl(),
                                                            anchorValue.getImpl()));
}

QorNumExprArg QorPiecewiseLinear(const QorNumExprArg& x, const QorNumExprArg& firstSlope,
                                 QorComprehensionI* comprehension, const QorNumExprArg& pointX,
                                 const QorNumExprArg& pointValue, const QorNumExprArg& lastSlope) {
  checkHandles({&x, &firstSlope, &pointX, &pointValue, &lastSlope});
  QorEnvI* env = x.getImpl()->getEnv();
  return QorNumExprArg(new (env) QorAggregatePointsPwlExprI(env, x.getImpl(), firstSlope.getImpl(), comprehension,
                                                            pointX.getImpl(), pointValue.getImpl(),
                                                            lastSlope.getImpl()));
}
