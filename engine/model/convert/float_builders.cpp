// The float side of the conversion: float arithmetic, aggregates, element,
// rounding to integers, comparisons and ranges over floats. A constant
// operand takes the engine's constant form of the operator.
#include "engine/model/convert/float_builders.h"

#include <cmath>

#include "engine/core/arith/int_expr.h"
#include "engine/core/arith/int_mul.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/constraints/logic.h"
#include "engine/core/element/float_element.h"
#include "engine/core/farith/float_ops.h"
#include "engine/core/farith/float_sum.h"
#include "engine/core/farith/float_to_int.h"
#include "engine/core/floats/float_compare.h"
#include "engine/core/floats/float_const.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_handles.h"
#include "engine/model/catalog/signature.h"
#include "engine/model/convert/converter.h"
#include "engine/model/convert/node_builder_base.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/var_nodes.h"

namespace {

using F = QacZTRFloatExp;
constexpr double IntMax = 9007199254740991.0;

// A conditional with a float constant branch has an integer flavor but a
// float value.
bool isIntegral(const QacLaObject* n) {
  if (n->isType(QacLaType::Conditional) && (!isIntegral(n->getChild(1)) || !isIntegral(n->getChild(2))))
    return false;
  return QacLaIsIntegerLike(n->getFlavor()) || n->getFlavor() == QacLaFlavor::IntVar;
}
bool isConstant(const QacLaObject* n) { return n->isType(QacLaType::Constant); }
double constantValue(const QacLaObject* n) { return static_cast<const QacLaConstant*>(n)->getValue(); }

bool isComparison(QacLaType t) {
  switch (t) {
    case QacLaType::Equal:
    case QacLaType::Diff:
    case QacLaType::LessOrEqual:
    case QacLaType::GreaterOrEqual:
    case QacLaType::Less:
    case QacLaType::Greater: return true;
    default: return false;
  }
}

bool isRounding(QacLaType t) {
  switch (t) {
    case QacLaType::Sgn:
    case QacLaType::Ceil:
    case QacLaType::Floor:
    case QacLaType::Round:
    case QacLaType::Trunc:
    case QacLaType::FloatToInt:
    case QacLaType::Fract:
    case QacLaType::DistToInt: return true;
    default: return false;
  }
}

class FloatBuilder : QacLaNodeBuilderBase {
 public:
  using QacLaNodeBuilderBase::QacLaNodeBuilderBase;

  QacLaCPConversion build() const;

 private:
  F fx(long i) const { return F(need(c->getConvertedFloatExpr(child(i)))); }
  QacZTRIntExpI* ix(long i) const { return need(c->getConvertedIntExpr(child(i))); }
  // The float expressions of an array operand; n its length.
  QacZTRFloatExpI** fxs(long i, long& n) const {
    n = child(i)->isType(QacLaType::FloatArray) ? static_cast<const QacLaFloatArray*>(child(i))->getSize()
                                                : child(i)->getNbChildren();
    return n ? need(c->getConvertedFloatExprArray(child(i))) : nullptr;
  }
  QacLaCPConversion expr(F e) const { return QacLaCPConversion(need(e.getImpl()), node); }
  QacLaCPConversion intExpr(QacZTRIntExpI* e) const { return QacLaCPConversion(need(e), node); }
  QacLaCPConversion constraint(QacZTRConstraintI* k) const { return QacLaCPConversion(need(k), node); }
  QacLaCPConversion truth(bool holds) const {
    return QacLaCPConversion(holds ? c->getTrueConstraint() : c->getFalseConstraint(), node);
  }
  F constant(double v) const { return F(new (m->getHeap()) QacZTRFloatConstI(m, v)); }
  QacZTRFloatExpI** newArray(long n) const {
    return static_cast<QacZTRFloatExpI**>(m->allocate(sizeof(QacZTRFloatExpI*) * size_t(n ? n : 1)));
  }
  // The sum of n float expressions; the constant 0 when n is 0.
  F sum(long n, QacZTRFloatExpI** terms) const { return n ? F(QacSum(m, n, terms)) : constant(0); }

  QacLaCPConversion variable() const;
  QacLaCPConversion arithmetic() const;
  QacLaCPConversion power() const;
  QacLaCPConversion aggregate() const;
  QacLaCPConversion element() const;
  QacLaCPConversion standardDeviation() const;
  QacLaCPConversion rounding() const;
  QacLaCPConversion conditional() const;
  QacLaCPConversion comparison() const;
  QacLaCPConversion range() const;
};

QacLaCPConversion FloatBuilder::variable() const {
  const QacLaFloatVar* v = static_cast<const QacLaFloatVar*>(node);
  return expr(F(QacZTRNewFloatVar(m, v->getLB(), v->getUB(), node->getModel()->getName(node))));
}

QacLaCPConversion FloatBuilder::arithmetic() const {
  const QacLaType t = node->getType();
  switch (t) {
    case QacLaType::UnaryMinus: return expr(-fx(0));
    case QacLaType::Abs: return expr(QacZTRAbs(fx(0)));
    case QacLaType::Square: return expr(QacSquare(fx(0)));
    default: break;
  }
  const QacLaObject* a = child(0);
  const QacLaObject* b = child(1);
  // Operand 0 is tested first: with two constants, operand 1 is an expression.
  if (isConstant(a)) {
    const double k = constantValue(a);
    switch (t) {
      case QacLaType::Plus: return expr(k + fx(1));
      case QacLaType::Minus: return expr(k - fx(1));
      case QacLaType::Times: return expr(k * fx(1));
      case QacLaType::FloatDiv: return expr(k / fx(1));
      case QacLaType::BinaryMin: return expr(QacZTRMin(k, fx(1)));
      case QacLaType::BinaryMax: return expr(QacZTRMax(k, fx(1)));
      default: notBuilt();
    }
  }
  if (isConstant(b)) {
    const double k = constantValue(b);
    switch (t) {
      case QacLaType::Plus: return expr(fx(0) + k);
      case QacLaType::Minus: return expr(fx(0) - k);
      case QacLaType::Times: return expr(fx(0) * k);
      case QacLaType::FloatDiv: return expr(QacDivide(fx(0), k));
      case QacLaType::BinaryMin: return expr(QacZTRMin(fx(0), k));
      case QacLaType::BinaryMax: return expr(QacZTRMax(fx(0), k));
      default: notBuilt();
    }
  }
  switch (t) {
    case QacLaType::Plus: return expr(fx(0) + fx(1));
    case QacLaType::Minus: return expr(fx(0) - fx(1));
    case QacLaType::Times: return expr(fx(0) * fx(1));
    case QacLaType::FloatDiv: return expr(fx(0) / fx(1));
    case QacLaType::BinaryMin: return expr(QacZTRMin(fx(0), fx(1)));
    case QacLaType::BinaryMax: return expr(QacZTRMax(fx(0), fx(1)));
    default: notBuilt();
  }
}

// base ^ exponent: a whole constant exponent within the engine's integers
// gives the integer power, another constant the real power; a constant base
// raises the constant to the expression.
QacLaCPConversion FloatBuilder::power() const {
  const QacLaObject* base = child(0);
  const QacLaObject* exponent = child(1);
  if (isConstant(exponent)) {
    const double e = constantValue(exponent);
    if (e == std::trunc(e) && std::fabs(e) <= IntMax) return expr(QacZTRPower(fx(0), long(e)));
    if (!isConstant(base)) return expr(QacZTRPower(fx(0), e));
  }
  if (isConstant(base)) return expr(QacZTRPower(constantValue(base), fx(1)));
  return expr(QacZTRPower(fx(0), fx(1)));
}

QacLaCPConversion FloatBuilder::aggregate() const {
  long n;
  switch (node->getType()) {
    case QacLaType::Sum: {
      QacZTRFloatExpI** e = fxs(0, n);
      return expr(sum(n, e));
    }
    case QacLaType::Min:
    case QacLaType::Max: {
      QacZTRFloatExpI** e = fxs(0, n);
      if (n == 0) notBuilt();
      const bool min = node->isType(QacLaType::Min);
      F r(e[0]);
      for (long i = 1; i < n; ++i) r = min ? QacZTRMin(r, F(e[i])) : QacZTRMax(r, F(e[i]));
      return expr(r);
    }
    case QacLaType::ScalProd: {
      // The coefficients are the float array operand, either side.
      const long at = child(0)->isType(QacLaType::FloatArray) ? 0 : 1;
      if (!child(at)->isType(QacLaType::FloatArray)) notBuilt();
      const QacLaFloatArray* coefs = static_cast<const QacLaFloatArray*>(child(at));
      QacZTRFloatExpI** e = fxs(1 - at, n);
      if (coefs->getSize() < n) n = coefs->getSize();
      QacZTRFloatExpI** terms = newArray(n);
      long k = 0;
      for (long i = 0; i < n; ++i) {
        const double w = coefs->getValue(i);
        if (w == 0) continue;
        terms[k++] = w == 1 ? e[i] : (w * F(e[i])).getImpl();
      }
      return expr(sum(k, terms));
    }
    case QacLaType::GeneralScalProd: {
      long k;
      QacZTRFloatExpI** x = fxs(0, n);
      QacZTRFloatExpI** y = fxs(1, k);
      if (k < n) n = k;
      QacZTRFloatExpI** terms = newArray(n);
      for (long i = 0; i < n; ++i) terms[i] = (F(x[i]) * F(y[i])).getImpl();
      return expr(sum(n, terms));
    }
    default: notBuilt();
  }
}

// values[subscript] over the node's float array; over an array of float
// expressions, a variable equal to the element at the subscript.
QacLaCPConversion FloatBuilder::element() const {
  const long at = child(0)->isType(QacLaType::FloatArray) || child(0)->isType(QacLaType::ObjectArray) ? 0 : 1;
  if (child(at)->isType(QacLaType::ObjectArray)) {
    long n;
    QacZTRFloatExpI** e = fxs(at, n);
    if (n == 0) notBuilt();
    QacZTRIntExpI* subscript = ix(1 - at);
    c->add(QacGeCst(subscript, 0, 0));
    c->add(QacLeCst(subscript, n - 1, 0));
    double lo = e[0]->getMin(), hi = e[0]->getMax();
    for (long i = 1; i < n; ++i) lo = std::fmin(lo, e[i]->getMin()), hi = std::fmax(hi, e[i]->getMax());
    F y(QacZTRNewFloatVar(m, lo, hi));
    for (long i = 0; i < n; ++i) c->add(QacOr(QacNeqCst(subscript, i), (y == F(e[i])).getImpl()));
    return expr(y);
  }
  if (!child(at)->isType(QacLaType::FloatArray)) notBuilt();
  const QacLaFloatArray* values = static_cast<const QacLaFloatArray*>(child(at));
  const long n = values->getSize();
  if (n == 0) notBuilt();
  QacZTRFloatArray array(new (m->getHeap()) QacZTRFloatArrayI(m, n, values->getValues()));
  return expr(QacElem(array, QacZTRIntExp(ix(1 - at))));
}

// The deviation d of the elements around their mean mu, mu within the
// node's bounds: n * mu = sum(x), n * d^2 = sum((x - mu)^2), d >= 0.
QacLaCPConversion FloatBuilder::standardDeviation() const {
  const QacLaStandardDeviation* s = static_cast<const QacLaStandardDeviation*>(node);
  long n;
  QacZTRFloatExpI** x = fxs(0, n);
  QacZTRFloatExpI* mean = QacZTRNewFloatVar(m, s->getField(0), s->getField(1));
  QacZTRFloatExpI* deviation = QacZTRNewFloatVar(m, 0, INFINITY);
  if (n == 0) {
    c->add((F(deviation) == 0.0).getImpl());
    return expr(F(deviation));
  }
  c->add((double(n) * F(mean) == sum(n, x)).getImpl());
  QacZTRFloatExpI** squares = newArray(n);
  for (long i = 0; i < n; ++i) squares[i] = QacSquare(F(x[i]) - F(mean)).getImpl();
  c->add((double(n) * QacSquare(F(deviation)) == sum(n, squares)).getImpl());
  return expr(F(deviation));
}

// Integer functions of a float operand, and the fractional forms.
QacLaCPConversion FloatBuilder::rounding() const {
  F x = fx(0);
  switch (node->getType()) {
    case QacLaType::Sgn: return intExpr(QacSgn(x).getImpl());
    case QacLaType::Ceil: return intExpr(QacCeil(x).getImpl());
    case QacLaType::Floor: return intExpr(QacFloor(x).getImpl());
    case QacLaType::Round: return intExpr(QacRound(x).getImpl());
    case QacLaType::FloatToInt: return intExpr(QacFloatToInt(x).getImpl());
    case QacLaType::Trunc: return intExpr(QacMul(QacFloor(QacZTRAbs(x)).getImpl(), QacSgn(x).getImpl()));
    case QacLaType::Fract: {
      F a = QacZTRAbs(x);
      return expr(a - QacZTRIntExp(QacFloor(a)));
    }
    case QacLaType::DistToInt: return expr(QacZTRAbs(QacZTRIntExp(QacRound(x)) - x));
    default: notBuilt();
  }
}

// cond ? a : b as a float variable equal to a where the condition holds and
// to b where it does not: either side can rule the condition out.
QacLaCPConversion FloatBuilder::conditional() const {
  QacZTRConstraintI* cond = ct(0);
  F a = fx(1), b = fx(2);
  F y(QacZTRNewFloatVar(m, std::fmin(a._getMin(), b._getMin()), std::fmax(a._getMax(), b._getMax())));
  c->add(QacOr(QacNot(cond), (y == a).getImpl()));
  c->add(QacOr(cond, (y == b).getImpl()));
  return expr(y);
}

QacLaCPConversion FloatBuilder::comparison() const {
  const QacLaType t = node->getType();
  const QacLaObject* a = child(0);
  const QacLaObject* b = child(1);
  if (isConstant(a) && isConstant(b)) {
    const double x = constantValue(a), y = constantValue(b);
    switch (t) {
      case QacLaType::Equal: return truth(x == y);
      case QacLaType::Diff: return truth(x != y);
      case QacLaType::LessOrEqual: return truth(x <= y);
      case QacLaType::GreaterOrEqual: return truth(x >= y);
      case QacLaType::Less: return truth(x < y);
      default: return truth(x > y);
    }
  }
  QacZTRConstraint r;
  if (isConstant(a)) {
    const double k = constantValue(a);
    F y = fx(1);
    switch (t) {
      case QacLaType::Equal: r = (k == y); break;
      case QacLaType::Diff: r = (k != y); break;
      case QacLaType::LessOrEqual: r = (k <= y); break;
      case QacLaType::GreaterOrEqual: r = (k >= y); break;
      case QacLaType::Less: r = (k < y); break;
      default: r = (k > y); break;
    }
  } else if (isConstant(b)) {
    const double k = constantValue(b);
    F x = fx(0);
    switch (t) {
      case QacLaType::Equal: r = (x == k); break;
      case QacLaType::Diff: r = (x != k); break;
      case QacLaType::LessOrEqual: r = (x <= k); break;
      case QacLaType::GreaterOrEqual: r = (x >= k); break;
      case QacLaType::Less: r = (x < k); break;
      default: r = (x > k); break;
    }
  } else {
    F x = fx(0), y = fx(1);
    switch (t) {
      case QacLaType::Equal: r = (x == y); break;
      case QacLaType::Diff: r = (x != y); break;
      case QacLaType::LessOrEqual: r = (x <= y); break;
      case QacLaType::GreaterOrEqual: r = (x >= y); break;
      case QacLaType::Less: r = (x < y); break;
      default: r = (x > y); break;
    }
  }
  return constraint(r.getImpl());
}

// lb <= x <= ub on a float operand; the opposite for the excluded range.
QacLaCPConversion FloatBuilder::range() const {
  const auto* r = static_cast<const QacLaRange*>(static_cast<const void*>(node));
  const double lb = r->getLB(), ub = r->getUB();
  const bool in = node->isType(QacLaType::Range);
  if (lb > ub) return truth(!in);
  F x = fx(0);
  if (in) return constraint(QacAnd((lb <= x).getImpl(), (x <= ub).getImpl()));
  return constraint(QacOr((x < lb).getImpl(), (ub < x).getImpl()));
}

QacLaCPConversion FloatBuilder::build() const {
  const QacLaType t = node->getType();
  if (isComparison(t)) return comparison();
  if (isRounding(t)) return rounding();
  switch (t) {
    case QacLaType::FloatVar: return variable();
    case QacLaType::UnaryMinus:
    case QacLaType::Abs:
    case QacLaType::Square:
    case QacLaType::Plus:
    case QacLaType::Minus:
    case QacLaType::Times:
    case QacLaType::FloatDiv:
    case QacLaType::BinaryMin:
    case QacLaType::BinaryMax: return arithmetic();
    case QacLaType::Power: return power();
    case QacLaType::Log: return expr(QacZTRLog(fx(0)));
    case QacLaType::Exponent: return expr(QacZTRExponent(fx(0)));
    case QacLaType::Sum:
    case QacLaType::Min:
    case QacLaType::Max:
    case QacLaType::ScalProd:
    case QacLaType::GeneralScalProd: return aggregate();
    case QacLaType::FloatElement: return element();
    case QacLaType::StandardDeviation: return standardDeviation();
    case QacLaType::Conditional: return conditional();
    case QacLaType::Range:
    case QacLaType::NotRange: return range();
    default: notBuilt();
  }
}

}  // namespace

bool QacLaIsFloatConversion(const QacLaObject* node) {
  const QacLaType t = node->getType();
  switch (t) {
    case QacLaType::Constant:
    case QacLaType::FloatArray:
    case QacLaType::ObjectArray: return false;
    case QacLaType::FloatVar:
    case QacLaType::FloatDiv:
    case QacLaType::Power:
    case QacLaType::FloatElement:
    case QacLaType::StandardDeviation: return true;
    case QacLaType::Range:
    case QacLaType::NotRange: return !isIntegral(node->getChild(0));
    case QacLaType::Conditional: return !isIntegral(node);
    default: break;
  }
  if (isComparison(t)) {
    // Comparisons of truth values stay integer.
    return !isIntegral(node->getChild(0)) || !isIntegral(node->getChild(1));
  }
  if (isRounding(t)) return !isIntegral(node->getChild(0));
  const QacLaFlavor f = node->getFlavor();
  return f == QacLaFlavor::FloatExpr || f == QacLaFlavor::Float || f == QacLaFlavor::FloatVar;
}

QacLaCPConversion QacLaConvertFloatNode(QacLaCPConverter* converter, const QacLaObject* node,
                                        const QacLaSignature* signature) {
  return FloatBuilder(converter, node, signature).build();
}
