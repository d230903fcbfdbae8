// Extractors of the element expressions (the item of a one-dimensional array
// chosen by an index expression), of decision expressions, which stand for
// their definition's node, and of ranges whose bounds are expressions.
#include <cmath>
#include <limits>

#include "language/evaluator/constraint_num.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/float_nodes.h"
#include "language/evaluator/int_nodes.h"
#include "modelling/constraints/range_expr_bounds.h"
#include "modelling/expr/dexpr.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/element.h"

namespace {

// The position an index value designates (truncated toward zero), or -1
// outside the n items.
long positionIn(double v, long n) {
  if (!(v > -1.0 && v < static_cast<double>(n))) return -1;
  return static_cast<long>(v);
}

// Range of the index's positions within the array: [first, last], empty when first > last.
void positionRange(QorEvalIntExprI* index, long n, long& first, long& last) {
  long lo = index->getMin(), hi = index->getMax();
  first = lo < 0 ? 0 : lo;
  last = hi >= n ? n - 1 : hi;
}

// ints[i] and nums[i]: a value of a constant array.
template <class A>
void dataRange(QorEvalIntExprI* index, const A& values, double& lo, double& hi) {
  long n = values.getSize();
  long first, last;
  positionRange(index, n, first, last);
  lo = INFINITY;
  hi = -INFINITY;
  for (long p = first; p <= last; ++p) {
    double v = static_cast<double>(values[p]);
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
}

class QorEvalIntArrayElementI : public QorEvalIntUnaryExprI {
  QOR_RTTI_DECL(QorEvalIntArrayElementI, QorEvalIntUnaryExprI)
 public:
  QorEvalIntArrayElementI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalIntExprI* index, QorIntArray values)
      : QorEvalIntUnaryExprI(ev, e, index), values(values) {}
  void computeRange() override {
    double lo, hi;
    dataRange(operand, values, lo, hi);
    if (lo > hi) fail();
    min = static_cast<long>(lo);
    max = static_cast<long>(hi);
  }
  void setRangeInternal(long lo, long hi) override {
    if (!operand->isBound()) return;
    long p = positionIn(static_cast<double>(operand->getMin()), values.getSize());
    if (p < 0 || values[p] < lo || values[p] > hi) fail();
  }
  QorIntArray values;
};

class QorEvalNumArrayElementI : public QorEvalFloatUnaryExprI {
  QOR_RTTI_DECL(QorEvalNumArrayElementI, QorEvalFloatUnaryExprI)
 public:
  QorEvalNumArrayElementI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalIntExprI* index, QorNumArray values)
      : QorEvalFloatUnaryExprI(ev, e, index), values(values) {}
  void computeRange() override {
    double lo, hi;
    dataRange(static_cast<QorEvalIntExprI*>(operand), values, lo, hi);
    if (lo > hi) fail();
    lb = lo;
    ub = hi;
  }
  void setRangeInternal(double lo, double hi) override {
    if (!operand->isBound()) return;
    long p = positionIn(operand->getLB(), values.getSize());
    if (p < 0 || values[p] < lo || values[p] > hi) fail();
  }
  QorNumArray values;
};

// int-exprs[i] and num-exprs[i]: the node of the chosen expression once the
// index is bound; unbounded before.
template <class Base, class A>
QorNumExprI* chosenExpr(QorEvalIntExprI* index, const A& array) {
  if (!index->isBound()) return nullptr;
  long p = positionIn(static_cast<double>(index->getMin()), array.getSize());
  return p < 0 ? nullptr : array.get(p);
}

class QorEvalIntExprArrayElementI : public QorEvalIntUnaryExprI {
  QOR_RTTI_DECL(QorEvalIntExprArrayElementI, QorEvalIntUnaryExprI)
 public:
  QorEvalIntExprArrayElementI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalIntExprI* index,
                              QorIntExprArray array)
      : QorEvalIntUnaryExprI(ev, e, index), array(array) {}
  QorEvalIntExprI* chosen() const {
    QorNumExprI* x = chosenExpr<QorEvalIntExprI>(operand, array);
    return x ? QorEvalIntChild(evaluator, x) : nullptr;
  }
  void computeRange() override {
    if (QorEvalIntExprI* node = chosen()) {
      min = node->getMin();
      max = node->getMax();
      return;
    }
    min = -QorEvalIntInf;
    max = QorEvalIntInf;
  }
  void setRangeInternal(long lo, long hi) override {
    if (QorEvalIntExprI* node = chosen()) node->setRange(lo, hi);
  }
  bool hasSubstitutionExpr(long) const override { return operand->isBound(); }
  QorIntExprI* getSubstitutionAsIntExpr() const override {
    return static_cast<QorIntExprI*>(chosenExpr<QorEvalIntExprI>(operand, array));
  }
  QorIntExprArray array;
};

class QorEvalNumExprArrayElementI : public QorEvalFloatUnaryExprI {
  QOR_RTTI_DECL(QorEvalNumExprArrayElementI, QorEvalFloatUnaryExprI)
 public:
  QorEvalNumExprArrayElementI(QorAdvModelEvaluatorI* ev, QorExtractableI* e, QorEvalIntExprI* index,
                              QorNumExprArray array)
      : QorEvalFloatUnaryExprI(ev, e, index), array(array) {}
  QorEvalIntExprI* index() const { return static_cast<QorEvalIntExprI*>(operand); }
  QorEvalNumExprI* chosen() const {
    QorNumExprI* x = chosenExpr<QorEvalNumExprI>(index(), array);
    return x ? QorEvalNumChild(evaluator, x) : nullptr;
  }
  void computeRange() override {
    if (QorEvalNumExprI* node = chosen()) {
      lb = node->getLB();
      ub = node->getUB();
      return;
    }
    lb = -INFINITY;
    ub = INFINITY;
  }
  void setRangeInternal(double lo, double hi) override {
    if (QorEvalNumExprI* node = chosen()) node->setRange(lo, hi);
  }
  bool hasSubstitutionExpr(long) const override { return operand->isBound(); }
  QorNumExprI* getSubstitutionAsNumExpr() const override { return chosenExpr<QorEvalNumExprI>(index(), array); }
  QorNumExprArray array;
};

QorEvalExprI* extractIntArrayElement(QorAdvModelEvaluatorI* ev, const QorIntArrayElementI* o) {
  auto* index = QorEvalIntChild(ev, o->getIndex());
  return QorEvalMake<QorEvalIntArrayElementI>(ev, QorEvalMutable(o), index, o->getArray());
}

QorEvalExprI* extractNumArrayElement(QorAdvModelEvaluatorI* ev, const QorNumArrayElementI* o) {
  auto* index = QorEvalIntChild(ev, o->getIndex());
  return QorEvalMake<QorEvalNumArrayElementI>(ev, QorEvalMutable(o), index, o->getArray());
}

QorEvalExprI* extractIntExprArrayElement(QorAdvModelEvaluatorI* ev, const QorIntExprArrayElementI* o) {
  auto* index = QorEvalIntChild(ev, o->getIndex());
  return QorEvalMake<QorEvalIntExprArrayElementI>(ev, QorEvalMutable(o), index, o->getArray());
}

QorEvalExprI* extractNumExprArrayElement(QorAdvModelEvaluatorI* ev, const QorNumExprArrayElementI* o) {
  auto* index = QorEvalIntChild(ev, o->getIndex());
  return QorEvalMake<QorEvalNumExprArrayElementI>(ev, QorEvalMutable(o), index, o->getArray());
}

// A decision expression has no node of its own: its definition's node stands for it.
QorEvalExprI* extractIntDExpr(QorAdvModelEvaluatorI* ev, const QorIntDExprI* o) { return QorEvalChild(ev, o->getExpr()); }
QorEvalExprI* extractNumDExpr(QorAdvModelEvaluatorI* ev, const QorNumDExprI* o) { return QorEvalChild(ev, o->getExpr()); }

// A sum 0 + e of one part and no term stands for e.
const QorNumExprI* unwrapped(const QorNumExprI* e) {
  if (!e || e->getTypeInfo() != QorNumLinTermI::GetTypeInfo()) return e;
  auto* sum = static_cast<const QorNumLinTermI*>(e);
  if (sum->getNumConstant() != 0.0 || sum->getFirstTerm()) return e;
  const QorExprCellI* cell = sum->getFirstExpr();
  return cell && !cell->_next ? cell->_expr : e;
}

// lower <= e <= upper: the three nodes, bounds first; nothing is folded.
QorEvalExprI* extractRangeWithExprBounds(QorAdvModelEvaluatorI* ev, const QorRangeWithExprBoundsI* o) {
  const QorNumExprI* lowerExpr = unwrapped(o->getLowerExpr());
  const QorNumExprI* upperExpr = unwrapped(o->getUpperExpr());
  const QorNumExprI* rangedExpr = unwrapped(o->getBoundedExpr());
  auto* lower = QorEvalNumChild(ev, lowerExpr);
  auto* upper = QorEvalNumChild(ev, upperExpr);
  auto* ranged = QorEvalNumChild(ev, rangedExpr);
  return QorEvalMake<QorEvalNumRangeWithExprBoundsI>(ev, QorEvalMutable(o), lower, ranged, upper);
}

}  // namespace

void QorEvalRegisterElementExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorRangeWithExprBoundsI, extractRangeWithExprBounds>(t);
  QorEvalRegisterExtractor<QorIntArrayElementI, extractIntArrayElement>(t);
  QorEvalRegisterExtractor<QorNumArrayElementI, extractNumArrayElement>(t);
  QorEvalRegisterExtractor<QorIntExprArrayElementI, extractIntExprArrayElement>(t);
  QorEvalRegisterExtractor<QorNumExprArrayElementI, extractNumExprArrayElement>(t);
  QorEvalRegisterExtractor<QorIntDExprI, extractIntDExpr>(t);
  QorEvalRegisterExtractor<QorNumDExprI, extractNumDExpr>(t);
}
