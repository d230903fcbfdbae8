#include "language/evaluator/piecewise_nodes.h"

#include <algorithm>
#include <cmath>

#include "language/evaluator/extract_common.h"
#include "modelling/expr/piecewise.h"
#include "modelling/expr/piecewise_aggregate.h"

namespace {

double* copyOf(const std::vector<double>& v, size_t atLeast) {
  size_t n = v.size() > atLeast ? v.size() : atLeast;
  double* d = new double[n > 0 ? n : 1]();
  for (size_t i = 0; i < v.size(); ++i) d[i] = v[i];
  return d;
}

double valueOf(QorAdvModelEvaluatorI* ev, const QorNumExprI* e) {
  auto* x = const_cast<QorNumExprI*>(e);
  if (x->isType(QorIntExprI::GetTypeInfo())) return static_cast<double>(ev->evaluate(static_cast<QorIntExprI*>(x)));
  return ev->evaluate(x);
}

// Points (x_k, y_k) between a first and a last slope, in slope form.
void pointsToSlopes(const std::vector<double>& px, const std::vector<double>& py, double first, double last,
                    std::vector<double>& points, std::vector<double>& slopes, double& a, double& fa) {
  points.clear();
  slopes.clear();
  if (px.empty()) {
    slopes.push_back(last);
    a = fa = 0;
    return;
  }
  slopes.push_back(first);
  for (size_t i = 0; i < px.size(); ++i) {
    points.push_back(px[i]);
    if (i == 0) continue;
    double dx = px[i] - px[i - 1], dy = py[i] - py[i - 1];
    slopes.push_back(dx == 0 ? dy : dy / dx);
  }
  slopes.push_back(last);
  a = px[0];
  fa = py[0];
}

bool collectForModelling(QorAlgorithmI* algorithm, const QorNumExprI* f, std::vector<double>& points,
                         std::vector<double>& slopes, double& a, double& fa) {
  if (auto* ev = dynamic_cast<QorAdvModelEvaluatorI*>(algorithm)) {
    QorEvalCollectPwl(ev, f, points, slopes, a, fa);
    return true;
  }
  // No evaluator in the environment: one for this question only.
  QorEnvI* env = f->getEnv();
  auto* ev = new (env) QorAdvModelEvaluatorI(env);
  try {
    QorEvalCollectPwl(ev, f, points, slopes, a, fa);
  } catch (...) {
    delete ev;
    throw;
  }
  delete ev;
  return true;
}

}  // namespace

void QorEvalCollectPwl(QorAdvModelEvaluatorI* ev, const QorNumExprI* f, std::vector<double>& points,
                       std::vector<double>& slopes, double& a, double& fa) {
  points.clear();
  slopes.clear();
  if (auto* p = dynamic_cast<const QorExprPiecewiseLinearI*>(f)) {
    QorNumArray pa, sa;
    p->toSlopeForm(ev->getEnv(), pa, sa, a, fa);
    for (long i = 0; i < pa.getSize(); ++i) points.push_back(pa[i]);
    for (long i = 0; i < sa.getSize(); ++i) slopes.push_back(sa[i]);
    pa.end();
    sa.end();
    return;
  }
  if (auto* l = dynamic_cast<const QorListSlopesPwlExprI*>(f)) {
    long n = l->getPointCount();
    for (long i = 0; i < n; ++i) points.push_back(valueOf(ev, l->getPoint(i)));
    for (long i = 0; i <= n; ++i) slopes.push_back(valueOf(ev, l->getSlope(i)));
    a = valueOf(ev, l->getAnchorX());
    fa = valueOf(ev, l->getAnchorValue());
    return;
  }
  if (auto* s = dynamic_cast<const QorAggregateSlopesPwlExprI*>(f)) {
    {
      QorAdvModelEvaluator::Iterator it(ev, s->getComprehension());
      for (; it.ok(); ++it) {
        points.push_back(valueOf(ev, s->getBreakpoint()));
        slopes.push_back(valueOf(ev, s->getSlope()));
      }
      it.end();
    }
    slopes.push_back(valueOf(ev, s->getLastSlope()));
    a = valueOf(ev, s->getAnchorX());
    fa = valueOf(ev, s->getAnchorValue());
    return;
  }
  if (auto* q = dynamic_cast<const QorAggregatePointsPwlExprI*>(f)) {
    std::vector<double> px, py;
    {
      QorAdvModelEvaluator::Iterator it(ev, q->getComprehension());
      for (; it.ok(); ++it) {
        px.push_back(valueOf(ev, q->getPointX()));
        py.push_back(valueOf(ev, q->getPointValue()));
      }
      it.end();
    }
    pointsToSlopes(px, py, valueOf(ev, q->getFirstSlope()), valueOf(ev, q->getLastSlope()), points, slopes, a, fa);
    return;
  }
  throw QorWrongUsage("QorEvalCollectPwl: not a piecewise-linear expression");
}

// ---- range of a function over an interval ----

void QorEvalPwlRange(long n, const double* p, const double* s, double a, double fa, double lo, double hi, double& lb,
                     double& ub) {
  lb = INFINITY;
  ub = -INFINITY;
  auto f = [&](double x) { return QorPiecewiseSlopeValue(n, p, s, a, fa, x); };
  auto add = [&](double v) {
    if (v < lb) lb = v;
    if (v > ub) ub = v;
  };
  if (std::isfinite(lo)) {
    add(f(lo));
  } else if (s[0] > 0) {
    lb = -INFINITY;
  } else if (s[0] < 0) {
    ub = INFINITY;
  } else {
    add(f(n > 0 ? (std::isfinite(hi) && hi < p[0] ? hi : p[0] - 1) : (std::isfinite(hi) ? hi : a)));
  }
  if (std::isfinite(hi)) {
    add(f(hi));
  } else if (s[n] > 0) {
    ub = INFINITY;
  } else if (s[n] < 0) {
    lb = -INFINITY;
  } else {
    add(f(n > 0 ? (std::isfinite(lo) && lo > p[n - 1] ? lo : p[n - 1] + 1) : (std::isfinite(lo) ? lo : a)));
  }
  for (long i = 0; i < n; ++i) {
    if (!(p[i] > lo && p[i] <= hi)) continue;
    double v = f(p[i]);
    if (p[i] < hi) add(v);
    // Just left of a jump the function is lower (or higher) by the jump.
    if (i > 0 && p[i - 1] == p[i]) add(v - s[i]);
  }
}

// ---- QorEvalPwlExprI ----

QorEvalPwlExprI::QorEvalPwlExprI(QorAdvModelEvaluatorI* ev, QorEvalAggregatePwlI* agg, QorEvalNumExprI* arg, long n,
                                 double* px, double* s, double a0, double fa0, QorExtractableI* object)
    : QorEvalFloatExprI(ev, object),
      aggregate(agg),
      argument(arg),
      nbSlopes(n),
      pointsX(px),
      slopes(s),
      a(a0),
      fa(fa0),
      originX(a0),
      originY(fa0) {
  argument->addObserver(this);
  updateMy();
}

double QorEvalPwlExprI::computeY(double x) const {
  if (!pointsX || !slopes) return NAN;
  return QorPiecewiseSlopeValue(nbSlopes - 1, pointsX, slopes, a, fa, x);
}

void QorEvalPwlExprI::updateMy() {
  if (!pointsX || !slopes) return;
  originX = nbSlopes > 1 ? pointsX[0] : 0.0;
  originY = computeY(originX);
}

void QorEvalPwlExprI::setSlopes(double* s) {
  delete[] slopes;
  slopes = s;
}

void QorEvalPwlExprI::setPointsX(double* p) {
  delete[] pointsX;
  pointsX = p;
}

void QorEvalPwlExprI::cleanUp() {
  delete[] pointsX;
  delete[] slopes;
  pointsX = nullptr;
  slopes = nullptr;
}

void QorEvalPwlExprI::normalize(QorEvalNormalizer& normalizer) { argument->normalize(normalizer); }

void QorEvalPwlExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, argument);
}

void QorEvalPwlExprI::releaseResources() {
  QorEvalFloatExprI::releaseResources();
  if (aggregate) cleanUp();
}

void QorEvalPwlExprI::computeRange() {
  if (!pointsX && aggregate) aggregate->updatePwl();
  if (!pointsX || !slopes) {
    lb = -INFINITY;
    ub = INFINITY;
    return;
  }
  double lo, hi;
  argument->getRange(lo, hi);
  if (lo == hi) {
    lb = ub = computeY(lo);
    return;
  }
  QorEvalPwlRange(nbSlopes - 1, pointsX, slopes, a, fa, lo, hi, lb, ub);
}

// ---- QorEvalAggregatePwlI ----

QorEvalAggregatePwlI::QorEvalAggregatePwlI(QorAdvModelEvaluatorI* ev, QorEvalNumExprI* arg, QorExtractableI* object)
    : QorEvalFloatExprI(ev, object), pwl(nullptr), argument(arg), builtStamp(0) {
  argument->addObserver(this);
  ev->keepNode(this);
}

QorEvalPwlExprI* QorEvalAggregatePwlI::makePwl() {
  std::vector<double> p, s;
  double a = 0, fa = 0;
  QorEvalCollectPwl(evaluator, static_cast<const QorNumExprI*>(extractable), p, s, a, fa);
  long n = static_cast<long>(s.size());
  return QorEvalMake<QorEvalPwlExprI>(evaluator, this, argument, n, copyOf(p, 1), copyOf(s, 1), a, fa, extractable);
}

void QorEvalAggregatePwlI::updatePwl() {
  if (!pwl) {
    pwl = makePwl();
  } else {
    std::vector<double> p, s;
    double a = 0, fa = 0;
    QorEvalCollectPwl(evaluator, static_cast<const QorNumExprI*>(extractable), p, s, a, fa);
    long n = static_cast<long>(s.size());
    if (pwl->pointsX && pwl->slopes && pwl->nbSlopes == n) {
      // as many pieces as the last instantiation: the arrays are reused
      std::copy(p.begin(), p.end(), pwl->pointsX);
      std::copy(s.begin(), s.end(), pwl->slopes);
    } else {
      pwl->setPointsX(copyOf(p, 1));
      pwl->setSlopes(copyOf(s, 1));
    }
    pwl->nbSlopes = n;
    pwl->a = a;
    pwl->fa = fa;
    pwl->updateMy();
    pwl->stamp = 0;
  }
  builtStamp = evaluator->currentStamp;
}

void QorEvalAggregatePwlI::build() {
  if (!pwl || !pwl->pointsX || builtStamp != evaluator->currentStamp) updatePwl();
}

QorEvalPwlExprI* QorEvalAggregatePwlI::getPWL() {
  build();
  return pwl;
}
long QorEvalAggregatePwlI::getNbPointsX() { return getPWL()->nbSlopes - 1; }
long QorEvalAggregatePwlI::getNbSlopes() { return getPWL()->nbSlopes; }
double* QorEvalAggregatePwlI::getPointsX() { return getPWL()->pointsX; }
double* QorEvalAggregatePwlI::getSlopes() { return getPWL()->slopes; }
double QorEvalAggregatePwlI::getA() { return getPWL()->a; }
double QorEvalAggregatePwlI::getFa() { return getPWL()->fa; }

void QorEvalAggregatePwlI::notifyInternal() {
  if (pwl) pwl->cleanUp();
}

void QorEvalAggregatePwlI::releaseResources() {
  QorEvalFloatExprI::releaseResources();
  notifyInternal();
}

void QorEvalAggregatePwlI::normalize(QorEvalNormalizer& normalizer) { argument->normalize(normalizer); }

void QorEvalAggregatePwlI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, argument);
}

void QorEvalAggregatePwlI::computeRange() {
  try {
    build();
  } catch (QorException&) {
    // Pieces not fixed yet (an unbound index or data): no range known.
    lb = -INFINITY;
    ub = INFINITY;
    return;
  }
  pwl->stamp = 0;
  pwl->computeRange();
  lb = pwl->lb;
  ub = pwl->ub;
}

// ---- extractors ----

namespace {

QorEvalExprI* directPwl(QorAdvModelEvaluatorI* ev, const QorExprPiecewiseLinearI* p) {
  if (p->isSlopeForm() && p->getSlopesOrValues().getSize() != p->getPoints().getSize() + 1)
    throw QorWrongUsage("QorEvalPwlExprI::QorEvalPwlExprI");
  QorEvalNumExprI* argument = QorEvalNumChild(ev, p->getExpr());
  std::vector<double> points, slopes;
  double a = 0, fa = 0;
  QorEvalCollectPwl(ev, p, points, slopes, a, fa);
  long n = static_cast<long>(slopes.size());
  // Arrays of a node built from fixed data live as long as the node.
  auto* px = static_cast<double*>(ev->nodeAllocator->allocate(sizeof(double) * (points.size() + 1)));
  auto* s = static_cast<double*>(ev->nodeAllocator->allocate(sizeof(double) * (slopes.size() + 1)));
  for (size_t i = 0; i < points.size(); ++i) px[i] = points[i];
  for (size_t i = 0; i < slopes.size(); ++i) s[i] = slopes[i];
  return QorEvalMake<QorEvalPwlExprI>(ev, nullptr, argument, n, px, s, a, fa, QorEvalMutable(p));
}

template <class X>
QorEvalExprI* generatedPwl(QorAdvModelEvaluatorI* ev, const X* p) {
  QorEvalNumExprI* argument = QorEvalNumChild(ev, p->getX());
  return QorEvalMake<QorEvalAggregatePwlI>(ev, argument, QorEvalMutable(p));
}

}  // namespace

void QorEvalRegisterPiecewiseExtractors(QorEvalExtractorTable& t) {
  QorSetPwlCollector(&collectForModelling);
  QorEvalRegisterExtractor<QorExprPiecewiseLinearI, directPwl>(t);
  QorEvalRegisterExtractor<QorListSlopesPwlExprI, generatedPwl<QorListSlopesPwlExprI>>(t);
  QorEvalRegisterExtractor<QorAggregateSlopesPwlExprI, generatedPwl<QorAggregateSlopesPwlExprI>>(t);
  QorEvalRegisterExtractor<QorAggregatePointsPwlExprI, generatedPwl<QorAggregatePointsPwlExprI>>(t);
}
