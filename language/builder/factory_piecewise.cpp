#include "language/builder/factory_piecewise.h"

#include "language/builder/factory.h"
#include "language/messages/exceptions.h"
#include "modelling/env/env.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/piecewise.h"
#include "modelling/expr/piecewise_aggregate.h"

namespace {

bool constantOf(QorNumExprI* e, double& v) {
  if (!e) return false;
  QorNumExprArg arg(e);
  if (!arg.isConstant()) return false;
  v = arg.getNumConstant();
  return true;
}

// A temporary the loader made for this function alone goes once unused.
void dropIfUnused(QorNumExprI* e) {
  if (e && e->getExprUsed() == 0) QorReleaseExpr(e->getEnv(), e);
}

}  // namespace

QorNumExprI* QorKalKorvelFactory::piecewise(QorNumExprI* x, const std::vector<QorNumExprI*>& points,
                                            const std::vector<QorNumExprI*>& slopes, QorNumExprI* x0,
                                            QorNumExprI* y0) const {
  if (!x) throw QorWrongUsage("QorPiecewiseLinear using an empty expression handle.");
  if (points.size() + 1 != slopes.size()) throw QorWrongUsage("QorPiecewiseLinear incompatible point and slope arrays");
  if (!x0) x0 = new (modelEnv) QorNumLinTermI(modelEnv, 0.0);
  if (!y0) y0 = new (modelEnv) QorNumLinTermI(modelEnv, 0.0);
  // Pieces known now: the function is fixed once and for all.
  QorEnv env(modelEnv);
  QorNumArray p(env, 0), s(env, 0);
  bool constant = true;
  double v = 0;
  for (QorNumExprI* e : points) {
    if (!(constant = constantOf(e, v))) break;
    p.add(v);
  }
  for (size_t i = 0; constant && i < slopes.size(); ++i) {
    if (!(constant = constantOf(slopes[i], v))) break;
    s.add(v);
  }
  double a = 0, fa = 0;
  constant = constant && constantOf(x0, a) && constantOf(y0, fa);
  QorNumExprI* result;
  if (constant) {
    result = new (modelEnv) QorExprPiecewiseLinearI(modelEnv, x, p, s, a, fa);
    for (QorNumExprI* e : points) dropIfUnused(e);
    for (QorNumExprI* e : slopes) dropIfUnused(e);
    dropIfUnused(x0);
    dropIfUnused(y0);
  } else {
    result = new (modelEnv) QorListSlopesPwlExprI(modelEnv, x, points, slopes, x0, y0);
  }
  p.end();
  s.end();
  return result;
}

QorNumExprI* QorKalPiecewiseAggregate(const QorKalKorvelFactory& factory, const std::vector<QorGeneratorI*>& generators,
                                      QorNumExprI* x, QorNumExprI* breakpoint, QorNumExprI* slope,
                                      QorNumExprI* lastSlope, QorNumExprI* x0, QorNumExprI* y0) {
  QorEnvI* env = factory.getModelEnv();
  if (!x0) x0 = new (env) QorNumLinTermI(env, 0.0);
  if (!y0) y0 = new (env) QorNumLinTermI(env, 0.0);
  QorComprehensionI* comprehension = factory.comprehension(generators);
  return QorPiecewiseLinear(QorNumExprArg(x), comprehension, QorNumExprArg(breakpoint), QorNumExprArg(slope),
                            QorNumExprArg(lastSlope), QorNumExprArg(x0), QorNumExprArg(y0))
      .getImpl();
}

void QorKalPiecewiseFunctionNotAvailable(const char* what) { throw QorKalInternal("not available in this build", what); }
