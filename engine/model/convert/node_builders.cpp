// The engine object of each kind of model node, built from the engine
// objects of its operands (converted before it).
#include <algorithm>
#include <cmath>

#include "engine/core/alldiff/alldiff.h"
#include "engine/core/arith/int_arrays.h"
#include "engine/core/arith/int_bounds.h"
#include "engine/core/arith/int_div.h"
#include "engine/core/arith/int_expr.h"
#include "engine/core/arith/int_mul.h"
#include "engine/core/arith/int_square.h"
#include "engine/core/arith/int_sums.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/constraints/logic.h"
#include "engine/core/constraints/eq_meta.h"
#include "engine/core/constraints/member.h"
#include "engine/core/count/count.h"
#include "engine/core/count/distribute.h"
#include "engine/core/count/nvalue.h"
#include "engine/core/element/element_const.h"
#include "engine/core/element/element_cst.h"
#include "engine/core/element/element_vars.h"
#include "engine/core/globals/abstraction.h"
#include "engine/core/globals/distance.h"
#include "engine/core/globals/inverse.h"
#include "engine/core/globals/lex.h"
#include "engine/core/globals/min_distance.h"
#include "engine/core/manager/manager.h"
#include "engine/core/minmax/minmax.h"
#include "engine/core/pack/pack.h"
#include "engine/core/sequence/sequence.h"
#include "engine/core/sequence/subcircuit.h"
#include "engine/core/sums/array_sum.h"
#include "engine/core/tables/table_builders.h"
#include "engine/core/tables/tuple_set.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/views/multiple_views.h"
#include "engine/core/views/offset_views.h"
#include "engine/model/catalog/signature.h"
#include "engine/model/convert/converter.h"
#include "engine/model/convert/float_builders.h"
#include "engine/model/convert/node_builder_base.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/objective.h"
#include "engine/model/var_nodes.h"

namespace {

constexpr long IntMax = 9007199254740991L;

bool isConstant(const QacLaObject* n) { return n->isType(QacLaType::Constant); }

long constantValue(const QacLaObject* n) {
  const double v = static_cast<const QacLaConstant*>(n)->getValue();
  return v >= double(IntMax) ? IntMax : v <= -double(IntMax) ? -IntMax : long(v);
}

long ceilBound(double v) { return v < -double(IntMax) ? -IntMax : long(std::ceil(v)); }
long floorBound(double v) { return v > double(IntMax) ? IntMax : long(std::floor(v)); }

// Builds the engine objects of one conversion; every builder returns the
// record of its node.
class Builder : QacLaNodeBuilderBase {
 public:
  using QacLaNodeBuilderBase::QacLaNodeBuilderBase;

  QacLaCPConversion build();

 private:
  QacZTRIntExpI* expr(long i) const { return need(c->getConvertedIntExpr(child(i))); }
  QacZTRIntVarI* var(long i) const { return need(c->getConvertedIntVar(child(i))); }
  // Variables of an array operand (null for an empty one) and their count.
  QacZTRIntVarI** vars(long i, long& n) const {
    n = child(i)->getNbChildren();
    return n ? need(c->getConvertedIntVarArray(child(i))) : nullptr;
  }
  QacZTRIntExpI** exprs(long i, long& n) const {
    n = child(i)->getNbChildren();
    return n ? need(c->getConvertedIntExprArray(child(i))) : nullptr;
  }
  // The values of an integer array operand.
  const long* values(const QacLaObject* a, long& n) const {
    if (!a->isType(QacLaType::IntArray)) notBuilt();
    const QacLaIntArray* arr = static_cast<const QacLaIntArray*>(a);
    n = arr->getSize();
    return arr->getValues();
  }
  // An array operand as an engine variable array with its own header, as
  // the global constraints take them.
  QacZTRIntVarArray varArray(long i) const {
    long n;
    QacZTRIntVarI** x = vars(i, n);
    QacZTRIntVarArray a;
    a._ctor(m, n);
    for (long j = 0; j < n; ++j) a[j] = x[j];
    return a;
  }
  QacZTRIntArray intArray(long i) const {
    long n;
    const long* v = values(child(i), n);
    QacZTRIntArray a;
    a._ctor(m, n, v);
    return a;
  }
  QacFilterLevel level(long id) const { return QacFilterLevel(c->getEngine()->getFilterLevel(id)); }
  bool isIntFlavor() const { return QacLaIsIntegerLike(node->getFlavor()) || node->getFlavor() == QacLaFlavor::IntVar; }
  QacZTRIntVarI* newVar(long lo, long hi) const { return QacZTRNewIntVar(m, lo, hi, nullptr); }
  QacLaCPConversion post(QacZTRConstraintI* k, QacZTRIntVarI* result) const {
    c->add(k);
    return QacLaCPConversion(static_cast<QacZTRIntExpI*>(result), node);
  }

  QacLaCPConversion constant() const;
  QacLaCPConversion intVar() const;
  QacLaCPConversion intArray() const;
  QacLaCPConversion tupleSet() const;
  QacLaCPConversion arithmetic() const;
  QacLaCPConversion comparison() const;
  QacLaCPConversion logic() const;
  QacLaCPConversion aggregate() const;
  QacLaCPConversion rounding() const;
  QacLaCPConversion conditional() const;
  QacLaCPConversion affine() const;
  QacLaCPConversion zeroOneForm() const;
  QacLaCPConversion global() const;
  // sum of coefs[i] * e[i]; the constant 0 when n is 0.
  QacZTRIntExpI* weightedSum(const long* coefs, QacZTRIntExpI** e, long n) const;
  // The integral values of a float array operand; false when one is not
  // an integer of the engine's range.
  bool integralCoefficients(const QacLaObject* a, long* out) const;
  QacLaCPConversion objective() const;
};

QacLaCPConversion Builder::constant() const {
  const QacLaConstant* k = static_cast<const QacLaConstant*>(node);
  if (k->isInteger()) return QacLaCPConversion(constantValue(node), node);
  return QacLaCPConversion(k->getValue(), node);
}

QacLaCPConversion Builder::intVar() const {
  const QacLaIntVar* v = static_cast<const QacLaIntVar*>(node);
  const char* name = node->getModel()->getName(node);
  const long n = v->getValueCount();
  QacZTRIntVarI* x;
  if (n == 0)
    x = QacZTRNewIntVar(m, v->getLB(), v->getUB(), name);
  else if (n == 2 && v->getValues()[1] == v->getValues()[0] + 1)
    x = QacZTRNewIntVar(m, v->getValues()[0], v->getValues()[1], name);
  else
    x = QacZTRNewIntVar(m, n, v->getValues(), name);
  return QacLaCPConversion(x, node);
}

QacLaCPConversion Builder::intArray() const {
  long n;
  const long* v = values(node, n);
  QacZTRIntArray a;
  a._ctor(m, n, v);
  return QacLaCPConversion(a.getImpl(), QacLaFlavor::IntArray);
}

QacLaCPConversion Builder::tupleSet() const {
  const long n = node->getNbChildren();
  if (n == 0) return QacLaCPConversion(QacZTREmptyTupleSet(m), QacLaFlavor::TupleSet);
  long arity;
  values(child(0), arity);
  QacZTRIntTupleSet set(m, arity);
  for (long i = 0; i < n; ++i) {
    long size;
    const long* t = values(child(i), size);
    set.add(t, size);
  }
  set.close();
  return QacLaCPConversion(set.getImpl(), QacLaFlavor::TupleSet);
}

QacLaCPConversion Builder::arithmetic() const {
  if (!isIntFlavor()) notBuilt();
  const QacLaType t = node->getType();
  if (node->getNbChildren() == 1) {
    QacZTRIntExpI* x = expr(0);
    switch (t) {
      case QacLaType::UnaryMinus: return QacLaCPConversion(QacSub(x), node);
      case QacLaType::Abs: return QacLaCPConversion(QacZTRAbs(QacZTRIntExp(x)).getImpl(), node);
      case QacLaType::Square: return QacLaCPConversion(QacSquare(QacZTRIntExp(x)).getImpl(), node);
      default: notBuilt();
    }
  }
  const QacLaObject* a = child(0);
  const QacLaObject* b = child(1);
  // One constant operand and one variable: a view when its bounds allow.
  const QacLaObject* k = isConstant(a) ? a : isConstant(b) ? b : nullptr;
  const QacLaObject* v = k == a ? b : a;
  if (k && v->isType(QacLaType::IntVar) && !isConstant(v)) {
    const long cst = constantValue(k);
    QacZTRIntVarI* x = var(k == a ? 1 : 0);
    const long lo = x->getMin(), hi = x->getMax();
    if (t == QacLaType::Plus && QacIsFiniteInt(lo + cst) && lo + cst >= -IntMax && hi + cst <= IntMax)
      return QacLaCPConversion(QacBuildIntAddVarI(m, x, cst, nullptr), node);
    if (t == QacLaType::Minus && k == a && cst - hi >= -IntMax && cst - lo <= IntMax)
      return QacLaCPConversion(QacBuildIntSubVarI(m, x, cst, nullptr), node);
    if (t == QacLaType::Minus && k == b && hi - cst <= IntMax && lo - cst >= -IntMax)
      return QacLaCPConversion(QacBuildIntAddVarI(m, x, -cst, nullptr), node);
    if (t == QacLaType::Times && cst >= 1 && lo >= -IntMax / cst && hi <= IntMax / cst)
      return QacLaCPConversion(QacBuildIntMulPosVarI(m, x, cst, nullptr), node);
  }
  switch (t) {
    case QacLaType::Plus: return QacLaCPConversion(QacAdd(expr(0), expr(1)), node);
    case QacLaType::Minus: return QacLaCPConversion(QacSub(expr(0), expr(1)), node);
    case QacLaType::Times: return QacLaCPConversion(QacMul(expr(0), expr(1)), node);
    case QacLaType::IntDiv:
      if (isConstant(a)) return QacLaCPConversion(QacDiv(constantValue(a), expr(1)), node);
      if (isConstant(b)) return QacLaCPConversion(QacDiv(expr(0), constantValue(b)), node);
      return QacLaCPConversion(QacDiv(expr(0), expr(1)), node);
    case QacLaType::Mod: {
      if (isConstant(b)) return QacLaCPConversion(QacModInternal(expr(0), constantValue(b)), node);
      // x - (x / y) * y, with y != 0.
      QacZTRIntExpI* y = expr(1);
      c->add(QacNeqCst(y, 0));
      QacZTRIntExpI* q = isConstant(a) ? QacDiv(constantValue(a), y) : QacDiv(expr(0), y);
      return QacLaCPConversion(QacSub(expr(0), QacMul(q, y)), node);
    }
    case QacLaType::BinaryMin:
    case QacLaType::BinaryMax: {
      const bool min = t == QacLaType::BinaryMin;
      if (isConstant(a)) {
        const long ka = constantValue(a);
        return QacLaCPConversion(min ? QacZTRMin(expr(1), ka) : QacZTRMax(expr(1), ka), node);
      }
      if (isConstant(b)) {
        const long kb = constantValue(b);
        return QacLaCPConversion(min ? QacZTRMin(expr(0), kb) : QacZTRMax(expr(0), kb), node);
      }
      return QacLaCPConversion(min ? QacZTRMin(expr(0), expr(1)) : QacZTRMax(expr(0), expr(1)), node);
    }
    default: notBuilt();
  }
}

QacLaCPConversion Builder::comparison() const {
  const QacLaObject* a = child(0);
  const QacLaObject* b = child(1);
  const QacLaType t = node->getType();
  if (!QacLaIsIntegerLike(a->getFlavor()) && a->getFlavor() != QacLaFlavor::IntVar) notBuilt();
  if (!QacLaIsIntegerLike(b->getFlavor()) && b->getFlavor() != QacLaFlavor::IntVar) notBuilt();
  const bool bools = a->isKindOf(QacLaFlavor::BoolExpr) && b->isKindOf(QacLaFlavor::BoolExpr);
  if (bools && (t == QacLaType::Equal || t == QacLaType::Diff)) {
    QacZTRConstraintI* e = QacEquiv(ct(0), ct(1));
    return QacLaCPConversion(t == QacLaType::Equal ? e : QacNot(e), node);
  }
  const bool hard = t == QacLaType::Equal && node->isAdded() && node->getNbParents() == 0;
  QacZTRConstraint r;
  if (isConstant(a)) {
    const long k = constantValue(a);
    QacZTRIntExp y(expr(1));
    switch (t) {
      case QacLaType::Equal: r = hard ? QacHardEqualityConstraint(k, y) : (k == y); break;
      case QacLaType::Diff: r = (k != y); break;
      case QacLaType::LessOrEqual: r = (k <= y); break;
      case QacLaType::GreaterOrEqual: r = (k >= y); break;
      case QacLaType::Less: r = (k < y); break;
      default: r = (k > y); break;
    }
  } else if (isConstant(b)) {
    const long k = constantValue(b);
    QacZTRIntExp x(expr(0));
    switch (t) {
      case QacLaType::Equal: r = hard ? QacHardEqualityConstraint(x, k) : (x == k); break;
      case QacLaType::Diff: r = (x != k); break;
      case QacLaType::LessOrEqual: r = (x <= k); break;
      case QacLaType::GreaterOrEqual: r = (x >= k); break;
      case QacLaType::Less: r = (x < k); break;
      default: r = (x > k); break;
    }
  } else {
    QacZTRIntExp x(expr(0)), y(expr(1));
    switch (t) {
      case QacLaType::Equal: r = hard ? QacHardEqualityConstraint(x, y) : (x == y); break;
      case QacLaType::Diff: r = (x != y); break;
      case QacLaType::LessOrEqual: r = (x <= y); break;
      case QacLaType::GreaterOrEqual: r = (x >= y); break;
      case QacLaType::Less: r = (x < y); break;
      default: r = (x > y); break;
    }
  }
  return QacLaCPConversion(r.getImpl(), node);
}

QacLaCPConversion Builder::logic() const {
  switch (node->getType()) {
    case QacLaType::True:
    case QacLaType::Strong:
    case QacLaType::ExoticObject: return QacLaCPConversion(c->getTrueConstraint(), node);
    case QacLaType::False: return QacLaCPConversion(c->getFalseConstraint(), node);
    case QacLaType::Not: return QacLaCPConversion(QacNot(ct(0)), node);
    case QacLaType::And: return QacLaCPConversion(QacAnd(ct(0), ct(1)), node);
    case QacLaType::Or: return QacLaCPConversion(QacOr(ct(0), ct(1)), node);
    case QacLaType::IfThen: return QacLaCPConversion(QacImply(ct(0), ct(1)), node);
    case QacLaType::ArrayAnd:
    case QacLaType::ArrayOr: {
      long n;
      QacZTRIntVarI** b = vars(0, n);
      const bool conj = node->isType(QacLaType::ArrayAnd);
      if (n == 0) return QacLaCPConversion(conj ? c->getTrueConstraint() : c->getFalseConstraint(), node);
      QacZTRIntExpI** terms = reinterpret_cast<QacZTRIntExpI**>(b);
      if (conj) return QacLaCPConversion(QacEqCst(QacSum(m, n, terms), n), node);
      return QacLaCPConversion(QacGeCst(QacZTRMax(m, n, terms), 1, 0), node);
    }
    default: notBuilt();
  }
}

QacLaCPConversion Builder::aggregate() const {
  if (!isIntFlavor()) notBuilt();
  long n;
  switch (node->getType()) {
    case QacLaType::Sum: {
      QacZTRIntExpI** e = exprs(0, n);
      return QacLaCPConversion(n ? QacSum(m, n, e) : QacIntConst(m, 0), node);
    }
    case QacLaType::Min:
    case QacLaType::Max: {
      QacZTRIntExpI** e = exprs(0, n);
      if (n == 0) notBuilt();
      return QacLaCPConversion(node->isType(QacLaType::Min) ? QacZTRMin(m, n, e) : QacZTRMax(m, n, e), node);
    }
    case QacLaType::ScalProd: {
      // The coefficients are the integer array operand, either side.
      const long arrayAt = child(0)->isType(QacLaType::IntArray) ? 0 : 1;
      long k;
      const long* coefs = values(child(arrayAt), k);
      QacZTRIntExpI** e = exprs(1 - arrayAt, n);
      if (k < n) n = k;
      return QacLaCPConversion(weightedSum(coefs, e, n), node);
    }
    case QacLaType::GeneralScalProd: {
      long k;
      QacZTRIntExpI** x = exprs(0, n);
      QacZTRIntExpI** y = exprs(1, k);
      if (k < n) n = k;
      if (n == 0) return QacLaCPConversion(QacIntConst(m, 0), node);
      QacZTRIntExpI** terms = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * size_t(n)));
      for (long i = 0; i < n; ++i) terms[i] = QacMul(x[i], y[i]);
      return QacLaCPConversion(QacSum(m, n, terms), node);
    }
    default: notBuilt();
  }
}

QacZTRIntExpI* Builder::weightedSum(const long* coefs, QacZTRIntExpI** e, long n) const {
  if (n == 0) return QacIntConst(m, 0);
  QacZTRIntExpI** terms = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(QacZTRIntExpI*) * size_t(n)));
  for (long i = 0; i < n; ++i) terms[i] = coefs[i] == 1 ? e[i] : QacMul(coefs[i], e[i]);
  return QacSum(m, n, terms);
}

bool Builder::integralCoefficients(const QacLaObject* a, long* out) const {
  if (!a->isType(QacLaType::FloatArray)) return false;
  const QacLaFloatArray* arr = static_cast<const QacLaFloatArray*>(a);
  for (long i = 0; i < arr->getSize(); ++i) {
    const double v = arr->getValue(i);
    if (!(v >= -double(IntMax) && v <= double(IntMax)) || v != std::trunc(v)) return false;
    out[i] = long(v);
  }
  return true;
}

// The rounding family over an integer operand: the operand itself, its
// sign, or the float constant 0 for the fractional forms. Float operands
// have no engine expression.
QacLaCPConversion Builder::rounding() const {
  const QacLaObject* x = child(0);
  if (!QacLaIsIntegerLike(x->getFlavor()) && x->getFlavor() != QacLaFlavor::IntVar) notBuilt();
  switch (node->getType()) {
    case QacLaType::Sgn: return QacLaCPConversion(QacSgn(QacZTRIntExp(expr(0))).getImpl(), node);
    case QacLaType::Fract:
    case QacLaType::DistToInt: return QacLaCPConversion(0.0, node);
    default: return QacLaCPConversion(expr(0), node);
  }
}

// cond ? a : b as the element of [b, a] at the condition's 0-1 variable.
QacLaCPConversion Builder::conditional() const {
  // A float constant in a branch leaves the node an integer expression:
  // the branches decide.
  for (long i = 1; i <= 2; ++i)
    if (!QacLaIsIntegerLike(child(i)->getFlavor()) && child(i)->getFlavor() != QacLaFlavor::IntVar) notBuilt();
  QacZTRIntVarI* cond = var(0);
  QacZTRIntVarI** x = static_cast<QacZTRIntVarI**>(m->allocate(sizeof(QacZTRIntVarI*) * 2));
  x[0] = var(2);
  x[1] = var(1);
  const long lo = std::min(x[0]->getMin(), x[1]->getMin()), hi = std::max(x[0]->getMax(), x[1]->getMax());
  QacZTRIntVarI* y = newVar(lo, hi);
  return post(QacGenElementEqInternal(y, x, 2, cond, nullptr), y);
}

// coef * x + offset: a view when its bounds stay in the engine's range.
QacLaCPConversion Builder::affine() const {
  const QacLaAffine* a = static_cast<const QacLaAffine*>(node);
  const long coef = a->getField(0), offset = a->getField(1);
  QacZTRIntExpI* x = expr(0);
  const __int128 lo = __int128(coef) * x->getMin(), hi = __int128(coef) * x->getMax();
  const __int128 low = (lo < hi ? lo : hi) + offset, high = (lo < hi ? hi : lo) + offset;
  if (low >= -__int128(IntMax) && high <= __int128(IntMax))
    return QacLaCPConversion(QacAffine(coef, var(0), offset, nullptr), node);
  return QacLaCPConversion(QacAdd(QacMul(coef, x), offset), node);
}

// The 0-1 forms that presolve writes: clauses, two-variable and 0-1 linear
// inequalities, binary scalar products.
QacLaCPConversion Builder::zeroOneForm() const {
  long n, k;
  switch (node->getType()) {
    case QacLaType::Clause: {
      // Positive literals plus complements of negative ones: at least one.
      const bool signs = node->getNbChildren() == 2;
      QacZTRIntExpI** x = exprs(signs ? 1 : 0, n);
      long negatives = 0;
      const long* s = nullptr;
      if (signs) {
        s = values(child(0), k);
        if (k != n) notBuilt();
        for (long i = 0; i < n; ++i) negatives += s[i] < 0;
      } else {
        long* ones = static_cast<long*>(m->allocate(sizeof(long) * size_t(n ? n : 1)));
        for (long i = 0; i < n; ++i) ones[i] = 1;
        s = ones;
      }
      if (n == 0) return QacLaCPConversion(c->getFalseConstraint(), node);
      return QacLaCPConversion(QacGeCst(weightedSum(s, x, n), 1 - negatives, 0), node);
    }
    case QacLaType::TwoVarLeq: {
      const QacLaTwoVarLeq* t = static_cast<const QacLaTwoVarLeq*>(node);
      QacZTRIntExpI* left = QacAdd(QacMul(t->getField(0), expr(0)), t->getField(1));
      return QacLaCPConversion(QacLe(left, QacMul(t->getField(2), expr(1))), node);
    }
    case QacLaType::Linear01Leq:
    case QacLaType::MixedLinear01Leq: {
      // Integral coefficients only: the engine has no float sums.
      const bool mixed = node->isType(QacLaType::MixedLinear01Leq);
      QacZTRIntExpI** x = exprs(1, n);
      k = child(0)->getNbChildren();
      if (child(0)->isType(QacLaType::FloatArray)) k = static_cast<const QacLaFloatArray*>(child(0))->getSize();
      if (k != n) notBuilt();
      long* coefs = static_cast<long*>(m->allocate(sizeof(long) * size_t(n ? n : 1)));
      if (!integralCoefficients(child(0), coefs)) notBuilt();
      const double rhs = mixed ? static_cast<const QacLaMixedLinear01Leq*>(node)->getField(1)
                               : static_cast<const QacLaLinear01Leq*>(node)->getField(0);
      QacZTRIntExpI* lhs = weightedSum(coefs, x, n);
      if (mixed) {
        const double rhsCoef = static_cast<const QacLaMixedLinear01Leq*>(node)->getField(0);
        const QacLaObject* rhsVar = child(2);
        if (rhsCoef != std::trunc(rhsCoef) || !(std::fabs(rhsCoef) <= double(IntMax))) notBuilt();
        if (!QacLaIsIntegerLike(rhsVar->getFlavor()) && rhsVar->getFlavor() != QacLaFlavor::IntVar) notBuilt();
        lhs = QacSub(lhs, QacMul(long(rhsCoef), expr(2)));
      }
      if (rhs < -double(IntMax)) return QacLaCPConversion(c->getFalseConstraint(), node);
      if (rhs > double(IntMax)) return QacLaCPConversion(QacLeCst(lhs, IntMax, 0), node);
      return QacLaCPConversion(QacLeCst(lhs, long(std::floor(rhs)), 0), node);
    }
    case QacLaType::BinarySPEqual: {
      const long* coefs = values(child(0), k);
      QacZTRIntExpI** x = exprs(1, n);
      if (k != n) notBuilt();
      return QacLaCPConversion(QacEqCst(weightedSum(coefs, x, n), static_cast<const QacLaBinarySPEqual*>(node)->getField(0)),
                               node);
    }
    default: notBuilt();
  }
}

QacLaCPConversion Builder::global() const {
  long n, k;
  switch (node->getType()) {
    case QacLaType::AllDiff: {
      QacZTRIntVarI** x = vars(0, n);
      const long level = c->getEngine()->getFilterLevel(QacLaConverterHost::AllDiffInferenceLevel);
      return QacLaCPConversion(QacAllDiff(m, n, x, level), node);
    }
    case QacLaType::Count: {
      QacZTRIntVarI** x = vars(0, n);
      const long value = static_cast<const QacLaCount*>(node)->getField(0);
      QacZTRIntVarI* count = newVar(0, n);
      return post(QacCardIntEqCst(m, count, value, n, x), count);
    }
    case QacLaType::IndexOf: {
      const QacLaIndexOf* io = static_cast<const QacLaIndexOf*>(node);
      const long monitored = io->getField(0), fallback = io->getField(1);
      QacZTRIntExpI** x = exprs(0, n);
      QacZTRIntVarI* v = newVar(fallback < 0 ? fallback : 0, fallback > n ? fallback : n);
      QacZTRConstraintI* any = QacEqCst(v, fallback);
      for (long i = 0; i < n; ++i) {
        c->add(QacOr(QacNeqCst(x[i], monitored), QacEqCst(v, i)));
        any = QacOr(QacEqCst(x[i], monitored), any);
      }
      c->add(any);
      return QacLaCPConversion(static_cast<QacZTRIntExpI*>(v), node);
    }
    case QacLaType::IntElement:
    case QacLaType::ObjectElement: {
      // The array and the subscript come in either order.
      const long at = child(0)->isType(QacLaType::IntArray) || child(0)->isType(QacLaType::ObjectArray) ? 0 : 1;
      QacZTRIntVarI* index = var(1 - at);
      if (node->isType(QacLaType::IntElement)) {
        const long* v = values(child(at), n);
        if (n == 0) notBuilt();
        long lo = v[0], hi = v[0];
        for (long i = 1; i < n; ++i) lo = v[i] < lo ? v[i] : lo, hi = v[i] > hi ? v[i] : hi;
        QacZTRIntVarI* y = newVar(lo, hi);
        return post(QacElementEq(y, n, v, index, nullptr), y);
      }
      QacZTRIntVarI** x = vars(at, n);
      if (n == 0) notBuilt();
      long lo = x[0]->getMin(), hi = x[0]->getMax();
      for (long i = 1; i < n; ++i) lo = x[i]->getMin() < lo ? x[i]->getMin() : lo, hi = x[i]->getMax() > hi ? x[i]->getMax() : hi;
      QacZTRIntVarI* y = newVar(lo, hi);
      return post(QacGenElementEqInternal(y, x, n, index, nullptr), y);
    }
    case QacLaType::AllowedAssignments:
    case QacLaType::ForbiddenAssignments: {
      const bool allowed = node->isType(QacLaType::AllowedAssignments);
      QacZTRIntVarI** x = vars(0, n);
      const long tuples = child(1)->getNbChildren();
      if (n == 0 || (!allowed && tuples == 0)) return QacLaCPConversion(c->getTrueConstraint(), node);
      if (tuples == 0) return QacLaCPConversion(c->getFalseConstraint(), node);
      auto* set = static_cast<QacZTRECSetOfSharedTupleI*>(c->getQacObject(child(1), QacLaFlavor::TupleSet));
      return QacLaCPConversion(QacTableConstraint(x, n, QacZTRIntTupleSet(need(set)), allowed ? 1 : 0), node);
    }
    case QacLaType::IntMember:
    case QacLaType::NotMember: {
      const long* v = values(child(1), n);
      QacZTRIntVarI* x = var(0);
      return QacLaCPConversion(node->isType(QacLaType::IntMember) ? QacMember(x, n, v) : QacNotMember(x, n, v), node);
    }
    case QacLaType::Range:
    case QacLaType::NotRange: {
      const auto* r = static_cast<const QacLaRange*>(static_cast<const void*>(node));
      const double lb = r->getLB(), ub = r->getUB();
      const bool in = node->isType(QacLaType::Range);
      if (!QacLaIsIntegerLike(child(0)->getFlavor()) && child(0)->getFlavor() != QacLaFlavor::IntVar) notBuilt();
      if (lb > ub || ub < -double(IntMax) || lb > double(IntMax))
        return QacLaCPConversion(in ? c->getFalseConstraint() : c->getTrueConstraint(), node);
      QacZTRIntVar x(var(0));
      QacZTRConstraint k = in ? QacRange(x, ceilBound(lb), floorBound(ub)) : QacNotRange(x, ceilBound(lb), floorBound(ub));
      return QacLaCPConversion(k.getImpl(), node);
    }
    case QacLaType::Inverse: {
      QacZTRIntVarI** f = vars(0, n);
      QacZTRIntVarI** g = vars(1, k);
      return QacLaCPConversion(QacInverse(m, f, n, g, k), node);
    }
    case QacLaType::Lexicographic:
    case QacLaType::StrictLexicographic: {
      QacZTRIntVarI** x = vars(0, n);
      QacZTRIntVarI** y = vars(1, k);
      if (n != k) notBuilt();
      return QacLaCPConversion(node->isType(QacLaType::Lexicographic) ? QacLexicographic(m, x, y, n)
                                                                       : QacStrictLexicographic(m, x, y, n),
                               node);
    }
    case QacLaType::Abstraction:
    case QacLaType::BoolAbstraction: {
      QacZTRIntVarI** y = vars(0, n);
      QacZTRIntVarI** x = vars(1, k);
      if (n != k) notBuilt();
      long nv;
      const long* v = values(child(2), nv);
      if (node->isType(QacLaType::Abstraction))
        return QacLaCPConversion(
            QacEqAbstraction(m, y, x, n, v, nv, static_cast<const QacLaAbstraction*>(node)->getField(0)), node);
      return QacLaCPConversion(QacEqIntAbstraction(m, y, x, n, v, nv), node);
    }
    case QacLaType::CountDifferent: {
      const long level = c->getEngine()->getFilterLevel(QacLaConverterHost::CountDifferentInferenceLevel);
      return QacLaCPConversion(static_cast<QacZTRIntExpI*>(QacCountDifferent(varArray(0), level)), node);
    }
    case QacLaType::Distribute: {
      const long level = c->getEngine()->getFilterLevel(QacLaConverterHost::DistributeInferenceLevel);
      if (node->getNbChildren() == 3)
        return QacLaCPConversion(QacDistribute(varArray(0), intArray(1), varArray(2), level), node);
      return QacLaCPConversion(QacDistribute(varArray(0), varArray(1), level), node);
    }
    case QacLaType::Pack: {
      if (node->getNbChildren() == 4)
        return QacLaCPConversion(QacPack(varArray(0), varArray(1), intArray(2), var(3)), node);
      return QacLaCPConversion(QacPack(varArray(0), varArray(1), intArray(2)), node);
    }
    case QacLaType::Sequence: {
      const auto* s = static_cast<const QacLaSequence*>(node);
      return QacLaCPConversion(QacSequence(s->getField(0), s->getField(1), s->getField(2), varArray(0), intArray(1),
                                           varArray(2), level(QacLaConverterHost::SequenceInferenceLevel)),
                               node);
    }
    case QacLaType::SubCircuit: return QacLaCPConversion(QacZTRSubCircuit(varArray(0)), node);
    case QacLaType::AllMinDistance:
      return QacLaCPConversion(QacAllMinDistance(varArray(0), static_cast<const QacLaAllMinDistance*>(node)->getField(0),
                                                 level(QacLaConverterHost::AllMinDistanceInferenceLevel)),
                               node);
    case QacLaType::TableElement: {
      // tableElement(index, values, value): value == values[index].
      const long* v = values(child(1), n);
      return QacLaCPConversion(QacElementEq(var(2), n, v, var(0), nullptr), node);
    }
    case QacLaType::EqualOrEscape:
      return QacLaCPConversion(QacEqualOrEscape(var(0), var(1), static_cast<const QacLaEqualOrEscape*>(node)->getField(0)),
                               node);
    case QacLaType::ShiftedIntElement: {
      // array[subscript + shift]; a shift outside the array moves the subscript.
      const long shift = static_cast<const QacLaShiftedIntElement*>(node)->getField(0);
      values(child(0), n);
      if (n == 0) notBuilt();
      // The engine's shifted element takes no negative subscript: shift the
      // subscript instead.
      return QacLaCPConversion(QacElem(intArray(0), QacZTRIntExp(QacAdd(expr(1), shift))), node);
    }
    case QacLaType::EqAsymDistance:
      return QacLaCPConversion(QacAsymmetricDistanceCt(var(0), var(1), var(2)), node);
    case QacLaType::Clause:
    case QacLaType::TwoVarLeq:
    case QacLaType::Linear01Leq:
    case QacLaType::MixedLinear01Leq:
    case QacLaType::BinarySPEqual: return zeroOneForm();
    case QacLaType::Distance: return QacLaCPConversion(QacDistance(var(0), var(1)), node);
    case QacLaType::AsymDistance: return QacLaCPConversion(QacAsymmetricDistance(var(0), var(1)), node);
    case QacLaType::MinDistance:
      return QacLaCPConversion(QacMinDistance(var(0), var(1), static_cast<const QacLaMinDistance*>(node)->getField(0)),
                               node);
    case QacLaType::MaxDistance:
      return QacLaCPConversion(QacMaxDistance(var(0), var(1), static_cast<const QacLaMaxDistance*>(node)->getField(0)),
                               node);
    default: notBuilt();
  }
}

QacLaCPConversion Builder::objective() const {
  const QacLaObjective* o = static_cast<const QacLaObjective*>(node);
  const long n = o->getNbCriteria();
  QacZTRIntExpI** ints = static_cast<QacZTRIntExpI**>(m->allocate(sizeof(void*) * size_t(n ? n : 1)));
  QacZTRFloatExpI** floats = static_cast<QacZTRFloatExpI**>(m->allocate(sizeof(void*) * size_t(n ? n : 1)));
  for (long i = 0; i < n; ++i) {
    const QacLaObject* criterion = o->getCriterion(i);
    ints[i] = nullptr;
    floats[i] = nullptr;
    if (QacLaIsIntegerLike(criterion->getFlavor()) || criterion->getFlavor() == QacLaFlavor::IntVar)
      ints[i] = need(c->getConvertedIntExpr(criterion));
    else
      floats[i] = need(c->getConvertedFloatExpr(criterion));
  }
  const long kind = o->getKind();
  const long type = kind == 0 ? 1 : kind == 1 ? 2 : 3;
  QacLaConverterHost* host = c->getEngine();
  QacObjective* objective = host->createObjective(type, o->isMinimize() ? 1 : -1, n, ints, floats);
  if (!objective) notBuilt();
  host->setObjective(objective);
  return QacLaCPConversion(objective, node);
}

QacLaCPConversion Builder::build() {
  if (QacLaIsFloatConversion(node)) return QacLaConvertFloatNode(c, node, signature);
  switch (node->getType()) {
    case QacLaType::Constant: return constant();
    case QacLaType::IntVar: return intVar();
    case QacLaType::IntArray: return intArray();
    case QacLaType::TupleSet: return tupleSet();
    case QacLaType::FloatArray:
      // The engine has no float arrays: their users read the node's values.
    case QacLaType::ObjectArray:
      // Built on first use as an array.
      return QacLaCPConversion(nullptr, node->getFlavor());
    case QacLaType::UnaryMinus:
    case QacLaType::Abs:
    case QacLaType::Square:
    case QacLaType::Plus:
    case QacLaType::Minus:
    case QacLaType::Times:
    case QacLaType::IntDiv:
    case QacLaType::Mod:
    case QacLaType::BinaryMin:
    case QacLaType::BinaryMax: return arithmetic();
    case QacLaType::Equal:
    case QacLaType::Diff:
    case QacLaType::LessOrEqual:
    case QacLaType::GreaterOrEqual:
    case QacLaType::Less:
    case QacLaType::Greater: return comparison();
    case QacLaType::True:
    case QacLaType::False:
    case QacLaType::Strong:
    case QacLaType::ExoticObject:
    case QacLaType::Not:
    case QacLaType::And:
    case QacLaType::Or:
    case QacLaType::IfThen:
    case QacLaType::ArrayAnd:
    case QacLaType::ArrayOr: return logic();
    case QacLaType::Sum:
    case QacLaType::Min:
    case QacLaType::Max:
    case QacLaType::ScalProd:
    case QacLaType::GeneralScalProd: return aggregate();
    case QacLaType::Objective: return objective();
    case QacLaType::Sgn:
    case QacLaType::Ceil:
    case QacLaType::Floor:
    case QacLaType::Round:
    case QacLaType::Trunc:
    case QacLaType::FloatToInt:
    case QacLaType::Fract:
    case QacLaType::DistToInt: return rounding();
    case QacLaType::Conditional: return conditional();
    case QacLaType::Affine: return affine();
    default: return global();
  }
}

}  // namespace

void QacLaCPConverter::convertNode(const QacLaObject* node, const QacLaSignature* signature) {
  setConversion(node, newConversion(Builder(this, node, signature).build()));
}
