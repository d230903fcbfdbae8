// Extractors of constraints: comparisons, ranges, logical combinations,
// constant constraints and the model.
#include <limits>
#include <vector>

#include "language/evaluator/constraint_int.h"
#include "language/evaluator/constraint_logic.h"
#include "language/evaluator/constraint_num.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/int_nodes.h"
#include "language/evaluator/leaf_nodes.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/diff.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/expr/lin_term.h"
#include "modelling/objects/model.h"

namespace {

// A float sum 0 + e with no variable term stands for e alone.
const QorNumExprI* unwrap(const QorNumExprI* e) {
  if (!e || e->getTypeIndex() != QorNumLinTermI::GetTypeIndex()) return e;
  const auto* sum = static_cast<const QorNumLinTermI*>(e);
  if (sum->getNumConstant() != 0.0 || sum->getFirstTerm()) return e;
  QorExprCellI* first = sum->getFirstExpr();
  if (!first || first->_next) return e;
  return first->_expr;
}

QorExtractableI* owner(const QorExtractableI* o) { return QorEvalMutable(o); }

// TEMPORARY: the integer comparison nodes (a + k <= b, lb <= e <= ub, a = b)
// are built as their numeric counterparts until the integer ones exist.
QorEvalConstraintI* intLeOffset(QorAdvModelEvaluatorI* ev, const QorExtractableI* o, QorEvalIntExprI* a,
                                QorEvalIntExprI* b, long k) {
  if (k == 0) return QorEvalMake<QorEvalNumLeI>(ev, owner(o), a, b);
  return QorEvalMake<QorEvalNumLTI>(ev, owner(o), a, b);
}
QorEvalConstraintI* intRange(QorAdvModelEvaluatorI* ev, const QorExtractableI* o, QorEvalIntExprI* e, long lb,
                             long ub) {
  return QorEvalMake<QorEvalFloatRangeI>(ev, owner(o), e, static_cast<double>(lb), static_cast<double>(ub));
}
QorEvalConstraintI* intEq(QorAdvModelEvaluatorI* ev, const QorExtractableI* o, QorEvalIntExprI* a,
                          QorEvalIntExprI* b) {
  return QorEvalMake<QorEvalNumEqI>(ev, owner(o), a, b);
}

QorEvalConstraintI* truth(QorAdvModelEvaluatorI* ev, bool value) {
  return value ? QorEvalTrue(ev) : QorEvalFalse(ev);
}

enum Op { Eq, Le, Ge, Lt, Gt };

template <Op op>
QorEvalExprI* extractComparison(QorAdvModelEvaluatorI* ev, const QorBinaryNumConstraintI* o) {
  const QorNumExprI* leftExpr = unwrap(o->getLeft());
  const QorNumExprI* rightExpr = unwrap(o->getRight());
  QorEvalNumExprI* L = QorEvalNumChild(ev, leftExpr);
  QorEvalNumExprI* R = QorEvalNumChild(ev, rightExpr);
  bool cl = QorEvalIsConst(L), cr = QorEvalIsConst(R);
  const double inf = std::numeric_limits<double>::infinity();
  if (cl && cr) {
    double a = L->getLB(), b = R->getLB();
    switch (op) {
      case Eq: return truth(ev, a == b);
      case Le: return truth(ev, a <= b);
      case Ge: return truth(ev, a >= b);
      case Lt: return truth(ev, a < b);
      case Gt: return truth(ev, a > b);
    }
  }
  if (op == Le && cl) return QorEvalExtractRange(ev, o, L->getLB(), inf, rightExpr);
  if (op == Ge && cl) return QorEvalExtractRange(ev, o, -inf, L->getLB(), rightExpr);
  if (op == Le && cr) return QorEvalExtractRange(ev, o, -inf, R->getLB(), leftExpr);
  if (op == Ge && cr) return QorEvalExtractRange(ev, o, R->getLB(), inf, leftExpr);
  bool ints = L->isInteger() && R->isInteger();
  // Integer nodes only once both sides answer isInteger.
  QorEvalIntExprI* li = ints ? static_cast<QorEvalIntExprI*>(L) : nullptr;
  QorEvalIntExprI* ri = ints ? static_cast<QorEvalIntExprI*>(R) : nullptr;
  switch (op) {
    case Eq:
      if (ints) {
        if (cr) return intRange(ev, o, li, ri->getMin(), ri->getMin());
        if (cl) return intRange(ev, o, ri, li->getMin(), li->getMin());
        return intEq(ev, o, li, ri);
      }
      if (cr) return QorEvalMake<QorEvalFloatRangeI>(ev, owner(o), L, R->getLB(), R->getLB());
      if (cl) return QorEvalMake<QorEvalFloatRangeI>(ev, owner(o), R, L->getLB(), L->getLB());
      return QorEvalMake<QorEvalNumEqI>(ev, owner(o), L, R);
    case Le:
      if (ints) return intLeOffset(ev, o, li, ri, 0);
      return QorEvalMake<QorEvalNumLeI>(ev, owner(o), L, R);
    case Ge:
      if (ints) return intLeOffset(ev, o, ri, li, 0);
      return QorEvalMake<QorEvalNumLeI>(ev, owner(o), R, L);
    case Lt:
      if (ints) return intLeOffset(ev, o, li, ri, 1);
      return QorEvalMake<QorEvalNumLTI>(ev, owner(o), L, R);
    case Gt:
      if (ints) return intLeOffset(ev, o, ri, li, 1);
      return QorEvalMake<QorEvalNumGTI>(ev, owner(o), L, R);
  }
  return nullptr;
}

template <class X, Op op>
QorEvalExprI* extractCompare(QorAdvModelEvaluatorI* ev, const X* o) {
  return extractComparison<op>(ev, o);
}

// Operands of a difference are not unwrapped; a constant right side is the
// shared float constant of the number.
QorEvalExprI* extractDiff(QorAdvModelEvaluatorI* ev, const QorDiffI* o) {
  QorEvalNumExprI* L = QorEvalNumChild(ev, o->getExpr1());
  QorEvalNumExprI* R = o->getExpr2() ? QorEvalNumChild(ev, o->getExpr2())
                                     : static_cast<QorEvalNumExprI*>(ev->getOrMakeNumConst(o->getConstant(), nullptr));
  if (QorEvalIsConst(L) && QorEvalIsConst(R)) return truth(ev, !(L->getLB() == R->getLB()));
  if (L->isInteger() && R->isInteger())
    return QorEvalMake<QorEvalIntNeqI>(ev, owner(o), static_cast<QorEvalIntExprI*>(L), static_cast<QorEvalIntExprI*>(R));
  return QorEvalMake<QorEvalNumNeqI>(ev, owner(o), L, R);
}

QorEvalExprI* extractRange(QorAdvModelEvaluatorI* ev, const QorRangeI* o) {
  return QorEvalExtractRange(ev, o, o->getLB(), o->getUB(), o->getExpr());
}

QorEvalExprI* extractAnd(QorAdvModelEvaluatorI* ev, const QorAndI* o) {
  std::vector<QorEvalConstraintI*> children;
  bool anyFalse = false;
  for (QorExtractableList::Cell* c = o->getList().getFirst(); c; c = c->next) {
    QorEvalConstraintI* node = QorEvalCtChild(ev, c->elem);
    if (QorEvalIsConst(node)) {
      if (QorEvalIsFalseNode(ev, node)) anyFalse = true;
      continue;
    }
    children.push_back(node);
  }
  if (anyFalse) return QorEvalFalse(ev);
  long n = static_cast<long>(children.size());
  auto* node = QorEvalMake<QorEvalAndI>(ev, owner(o), n);
  for (QorEvalConstraintI* child : children) node->add(child);
  return node;
}

QorEvalExprI* extractOr(QorAdvModelEvaluatorI* ev, const QorOrI* o) {
  std::vector<QorEvalConstraintI*> children;
  for (QorExtractableList::Cell* c = o->getList().getFirst(); c; c = c->next)
    children.push_back(QorEvalCtChild(ev, c->elem));
  long n = static_cast<long>(children.size());
  auto* node = QorEvalMake<QorEvalOrI>(ev, owner(o), n);
  for (QorEvalConstraintI* child : children) node->add(child);
  return node;
}

QorEvalExprI* extractNot(QorAdvModelEvaluatorI* ev, const QorNotI* o) {
  QorEvalConstraintI* child = QorEvalCtChild(ev, o->getConstraint());
  if (QorEvalConstraintI* opposite = child->getOpposite()) return opposite;
  return QorEvalMake<QorEvalNotI>(ev, owner(o), child);
}

QorEvalExprI* extractIfThen(QorAdvModelEvaluatorI* ev, const QorIfThenI* o) {
  QorEvalConstraintI* condition = QorEvalCtChild(ev, o->getLeft());
  if (QorEvalIsFalseNode(ev, condition)) return QorEvalTrue(ev);
  QorEvalConstraintI* consequence = QorEvalCtChild(ev, o->getRight());
  if (QorEvalIsTrueNode(ev, condition)) return consequence;
  QorEvalConstraintI* opposite = condition->getOpposite();
  if (!opposite) return nullptr;
  auto* node = QorEvalMake<QorEvalOrI>(ev, owner(o), 2L);
  node->add(opposite);
  node->add(consequence);
  return node;
}

QorEvalExprI* extractConditional(QorAdvModelEvaluatorI* ev, const QorConditionalConstraintI* o) {
  QorEvalIntExprI* condition = QorEvalIntChild(ev, o->getCondition());
  if (QorEvalIsConst(condition)) {
    if (condition->getLB() == 1.0) return QorEvalChild(ev, o->getThen());
    return QorEvalChild(ev, o->getElse());
  }
  QorEvalConstraintI* thenCt = QorEvalCtChild(ev, o->getThen());
  QorEvalConstraintI* elseCt = QorEvalCtChild(ev, o->getElse());
  return QorEvalMake<QorEvalConditionalConstraintI>(ev, owner(o), condition, thenCt, elseCt);
}

QorEvalExprI* extractConst(QorAdvModelEvaluatorI* ev, const QorConstConstraintI* o) {
  return truth(ev, o->isTrue());
}

QorEvalExprI* extractModel(QorAdvModelEvaluatorI* ev, const QorModelI* model) {
  auto* node = QorEvalMake<QorEvalModelI>(ev, owner(model));
  for (QorModelI::Iterator it(model); it.ok(); ++it) node->add(QorEvalChild(ev, *it));
  return node;
}

}  // namespace

void QorEvalRegisterConstraintExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorModelI, extractModel>(t);
  QorEvalRegisterExtractor<QorNumEqI, extractCompare<QorNumEqI, Eq>>(t);
  QorEvalRegisterExtractor<QorConditionalConstraintI, extractConditional>(t);
  QorEvalRegisterExtractor<QorNumLeI, extractCompare<QorNumLeI, Le>>(t);
  QorEvalRegisterExtractor<QorNumGeI, extractCompare<QorNumGeI, Ge>>(t);
  QorEvalRegisterExtractor<QorNumLTI, extractCompare<QorNumLTI, Lt>>(t);
  QorEvalRegisterExtractor<QorNumGTI, extractCompare<QorNumGTI, Gt>>(t);
  QorEvalRegisterExtractor<QorRangeI, extractRange>(t);
  QorEvalRegisterExtractor<QorConstConstraintI, extractConst>(t);
  QorEvalRegisterExtractor<QorAndI, extractAnd>(t);
  QorEvalRegisterExtractor<QorOrI, extractOr>(t);
  QorEvalRegisterExtractor<QorNotI, extractNot>(t);
  QorEvalRegisterExtractor<QorIfThenI, extractIfThen>(t);
  QorEvalRegisterExtractor<QorDiffI, extractDiff>(t);
}
