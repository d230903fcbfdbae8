#include "language/evaluator/float_nodes.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "language/evaluator/leaf_nodes.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable.h"

QorEvalNumExprI* QorEvalMakeNumConst(QorAdvModelEvaluatorI* evaluator, double value) {
  return evaluator->getOrMakeNumConst(value, nullptr);
}

// --- bases ---

QorEvalFloatUnaryExprI::QorEvalFloatUnaryExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalNumExprI* x)
    : QorEvalFloatExprI(ev, e), operand(x) {
  operand->addObserver(this);
}

void QorEvalFloatUnaryExprI::normalize(QorEvalNormalizer& normalizer) { operand->normalize(normalizer); }

void QorEvalFloatUnaryExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, operand);
}

QorEvalFloatBinaryExprI::QorEvalFloatBinaryExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalNumExprI* l,
                                                 QorEvalNumExprI* r)
    : QorEvalFloatExprI(ev, e), left(l), right(r) {
  left->addObserver(this);
  right->addObserver(this);
}

void QorEvalFloatBinaryExprI::normalize(QorEvalNormalizer& normalizer) {
  left->normalize(normalizer);
  right->normalize(normalizer);
}

void QorEvalFloatBinaryExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, left);
  visitor->visitChildren(this, right);
}

bool QorEvalFloatBinaryExprI::isBound() {
  if (!left->isBound() || !right->isBound()) return false;
  refresh();
  return lb == ub;
}

QorEvalFloatNaryExprI::QorEvalFloatNaryExprI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, long n,
                                             QorEvalNumExprI** ops)
    : QorEvalFloatExprI(ev, e), count(n), operands(ops) {
  for (long i = 0; i < count; ++i) operands[i]->addObserver(this);
}

void QorEvalFloatNaryExprI::normalize(QorEvalNormalizer& normalizer) {
  for (long i = 0; i < count; ++i) operands[i]->normalize(normalizer);
}

void QorEvalFloatNaryExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  for (long i = 0; i < count; ++i) visitor->visitChildren(this, operands[i]);
}

bool QorEvalFloatNaryExprI::isBound() {
  for (long i = 0; i < count; ++i)
    if (!operands[i]->isBound()) return false;
  refresh();
  return lb == ub;
}

// --- x + y ---

QorEvalFloatSumI::QorEvalFloatSumI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalNumExprI* x,
                                   QorEvalNumExprI* y)
    : QorEvalFloatBinaryExprI(ev, e, x, y) {
  if (x->isConst()) {
    left = y;
    right = x;
  }
}

void QorEvalFloatSumI::computeRange() {
  lb = left->getLB() + right->getLB();
  ub = left->getUB() + right->getUB();
}

void QorEvalFloatSumI::setRangeInternal(double lo, double hi) {
  double rub = right->getUB();
  double rlb = right->getLB();
  left->setRange(lo - rub, hi - rlb);
  double lub = left->getUB();
  double llb = left->getLB();
  right->setRange(lo - lub, hi - llb);
}

// --- sum over an array ---

QorEvalFloatSumArrayI::QorEvalFloatSumArrayI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, long n,
                                             QorEvalNumExprI** ops)
    : QorEvalFloatNaryExprI(ev, e, n, ops), maxWidth(0.0) {
  if (count <= 0) return;
  long constants = 0;
  double sum = 0.0;
  for (long i = 0; i < count; ++i) {
    if (operands[i]->isConst()) {
      ++constants;
      sum += operands[i]->getLB();
    }
  }
  if (constants >= 2 || (constants == 1 && sum == 0.0)) {
    std::vector<QorEvalNumExprI*> kept;
    kept.reserve(static_cast<size_t>(count - constants));
    for (long i = 0; i < count; ++i)
      if (!operands[i]->isConst()) kept.push_back(operands[i]);
    long n2 = static_cast<long>(kept.size());
    for (long i = 0; i < n2; ++i) operands[i] = kept[static_cast<size_t>(i)];
    if (sum != 0.0) {
      operands[n2] = QorEvalMakeNumConst(ev, sum);
      count = n2 + 1;
    } else {
      count = n2;
    }
  }
}

void QorEvalFloatSumArrayI::computeRange() {
  lb = -INFINITY;
  ub = INFINITY;
  if (count < 1) {
    lb = 0.0;
    ub = 0.0;
    maxWidth = 0.0;
    return;
  }
  for (long i = 0; i < count; ++i)
    if (!operands[i]->isBound()) return;
  double L = 0.0, U = 0.0, W = 0.0;
  for (long i = 0; i < count; ++i) {
    double l = operands[i]->getLB();
    double u = operands[i]->getUB();
    double s = L + l;
    if (std::isnan(s)) s = l > L ? L : l;
    double t = U + u;
    if (std::isnan(t)) t = u < U ? U : u;
    if (u > DBL_MAX && l < -DBL_MAX) {
      lb = -INFINITY;
      ub = INFINITY;
      maxWidth = INFINITY;
      return;
    }
    double w = u - l;
    if (w > W) W = w;
    L = s;
    U = t;
  }
  lb = L;
  ub = U;
  maxWidth = W;
}

void QorEvalFloatSumArrayI::setRangeInternal(double lo, double hi) {
  double U = getUB();
  double L = getLB();
  if (!((maxWidth > U - lo && L < lo) || (maxWidth > hi - L && hi < U))) return;
  for (long i = 0; i < count; ++i) {
    double ui = operands[i]->getUB();
    double li = operands[i]->getLB();
    operands[i]->setRange((lo - U) + ui, (hi - L) + li);
  }
}

bool QorEvalFloatSumArrayI::hasSubstitutionExpr(long flag) const {
  if (flag == 0) return false;
  for (long i = 0; i < count; ++i) {
    if (operands[i]->hasSubstitutionAsNum()) continue;
    if (!operands[i]->hasSubstitutionExpr(flag)) return false;
  }
  return true;
}

QorNumExprI* QorEvalFloatSumArrayI::getSubstitutionAsNumExpr() const {
  QorEnvI* env = extractable ? extractable->getEnv() : evaluator->getEnv();
  QorNumExpr result(QorEnv(env), 0.0);
  for (long i = 0; i < count; ++i) {
    QorEvalNumExprI* op = operands[i];
    if (op->hasSubstitutionAsNum())
      result += op->getSubstitutionAsNum();
    else
      result += QorNumExprArg(op->getSubstitutionAsNumExpr());
  }
  QorNumExprI* node = result.getImpl();
  node->decrExprUsed();
  return node;
}
