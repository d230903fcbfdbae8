// Extractors of the arithmetic expressions: products, quotients, remainders,
// minima and maxima of one expression and a constant or of two expressions.
#include "language/evaluator/extract_common.h"
#include "language/evaluator/extract_power_node.h"
#include "language/evaluator/float_arith.h"
#include "language/evaluator/int_nodes.h"
#include "language/evaluator/leaf_nodes.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"

namespace {

// --- products ---

QorEvalExprI* extractIntTimes(QorAdvModelEvaluatorI* ev, const QorIntTimesI* o) {
  auto* left = QorEvalIntChild(ev, o->getLeft());
  if (QorEvalIsConst(left) && left->getLB() == 0) return QorEvalIntConst(ev, 0, nullptr);
  auto* right = QorEvalIntChild(ev, o->getRight());
  if (QorEvalIsConst(right) && right->getLB() == 0) return QorEvalIntConst(ev, 0, nullptr);
  if (QorEvalIsConst(left) && QorEvalIsConst(right))
    return QorEvalIntConst(ev, static_cast<long>(left->getLB() * right->getLB()), o);
  if (QorEvalIsConst(left) && left->getLB() == 1) return right;
  if (QorEvalIsConst(right) && right->getLB() == 1) return left;
  return QorEvalBuildIntTimes(ev, o, left, right);
}

QorEvalExprI* extractNumTimes(QorAdvModelEvaluatorI* ev, const QorNumTimesI* o) {
  auto* left = QorEvalNumChild(ev, o->getLeft());
  if (QorEvalIsConst(left) && left->getLB() == 0) return QorEvalNumConst(ev, 0.0, nullptr);
  auto* right = QorEvalNumChild(ev, o->getRight());
  if (QorEvalIsConst(right) && right->getLB() == 0) return QorEvalNumConst(ev, 0.0, nullptr);
  if (QorEvalIsConst(left) && QorEvalIsConst(right)) {
    double product = left->getLB() * right->getLB();
    if (left->isInteger() && right->isInteger()) return QorEvalIntConst(ev, static_cast<long>(product), o);
    return QorEvalNumConst(ev, product, o);
  }
  if (QorEvalIsConst(left) && left->getLB() == 1) return right;
  if (QorEvalIsConst(right) && right->getLB() == 1) return left;
  return QorEvalBuildNumTimes(ev, o, left, right);
}

QorEvalExprI* extractIntTimesCst(QorAdvModelEvaluatorI* ev, const QorIntTimesCstI* o) {
  long c = o->getCst();
  if (c == 0) return QorEvalIntConst(ev, 0, nullptr);
  auto* operand = QorEvalIntChild(ev, o->getExpr());
  if (c == 1) return operand;
  return QorEvalBuildIntTimes(ev, o, QorEvalIntConst(ev, c, o), operand);
}

QorEvalExprI* extractNumTimesCst(QorAdvModelEvaluatorI* ev, const QorNumTimesCstI* o) {
  double c = o->getCst();
  if (c == 0) return QorEvalNumConst(ev, 0.0, nullptr);
  auto* operand = QorEvalNumChild(ev, o->getExpr());
  if (c == 1) return operand;
  QorEvalNumExprI* constant = QorEvalNumConst(ev, c, nullptr);
  if (operand->isInteger() && QorNumIsInteger(c)) {
    if (QorEvalIsConst(operand)) return QorEvalIntConst(ev, static_cast<long>(operand->getLB() * c), o);
    return QorEvalBuildIntTimes(ev, o, QorEvalIntConst(ev, static_cast<long>(c), nullptr),
                                static_cast<QorEvalIntExprI*>(operand));
  }
  if (QorEvalIsConst(operand)) return QorEvalNumConst(ev, operand->getLB() * c, o);
  return QorEvalBuildNumTimes(ev, o, constant, operand);
}

// --- quotients ---

QorEvalExprI* extractIntDiv(QorAdvModelEvaluatorI* ev, const QorIntDivI* o) {
  auto* numerator = QorEvalIntChild(ev, o->getLeft());
  if (QorEvalIsConst(numerator) && numerator->getLB() == 0) return numerator;
  auto* divisor = QorEvalIntChild(ev, o->getRight());
  return QorEvalBuildIntDiv(ev, o, numerator, divisor);
}

QorEvalExprI* extractNumDiv(QorAdvModelEvaluatorI* ev, const QorNumDivI* o) {
  auto* numerator = QorEvalNumChild(ev, o->getLeft());
  bool sharedConst = numerator->isType(QorEvalIntConstI::GetTypeInfo()) ||
                     numerator->isType(QorEvalFloatConstI::GetTypeInfo());
  if (sharedConst && numerator->getLB() == 0) return numerator;
  auto* divisor = QorEvalNumChild(ev, o->getRight());
  return QorEvalBuildNumDiv(ev, o, numerator, divisor);
}

QorEvalExprI* extractIntDivCst(QorAdvModelEvaluatorI* ev, const QorIntDivCstI* o) {
  auto* operand = QorEvalIntChild(ev, o->getExpr());
  return QorEvalBuildIntDiv(ev, o, operand, QorEvalIntConst(ev, o->getCst(), o));
}

QorEvalExprI* extractNumDivCst(QorAdvModelEvaluatorI* ev, const QorNumDivCstI* o) {
  auto* operand = QorEvalNumChild(ev, o->getExpr());
  return QorEvalBuildNumDiv(ev, o, operand, QorEvalNumConst(ev, o->getCst(), nullptr));
}

// c / operand.
QorEvalExprI* extractIntRecDivCst(QorAdvModelEvaluatorI* ev, const QorIntRecDivCstI* o) {
  if (o->getCst() == 0) return QorEvalIntConst(ev, 0, nullptr);
  auto* operand = QorEvalIntChild(ev, o->getExpr());
  return QorEvalBuildIntDiv(ev, o, QorEvalIntConst(ev, o->getCst(), o), operand);
}

QorEvalExprI* extractNumRecDivCst(QorAdvModelEvaluatorI* ev, const QorNumRecDivCstI* o) {
  if (o->getCst() == 0) return QorEvalNumConst(ev, 0.0, nullptr);
  auto* operand = QorEvalNumChild(ev, o->getExpr());
  return QorEvalBuildNumDiv(ev, o, QorEvalNumConst(ev, o->getCst(), nullptr), operand);
}

// --- remainder, minimum, maximum ---

QorEvalExprI* extractIntModulo(QorAdvModelEvaluatorI* ev, const QorIntModuloI* o) {
  auto* left = QorEvalIntChild(ev, o->getLeft());
  auto* right = QorEvalIntChild(ev, o->getRight());
  return QorEvalMake<QorEvalIntModuloI>(ev, QorEvalMutable(o), left, right);
}

template <class Node, class X>
QorEvalExprI* extractIntBinary(QorAdvModelEvaluatorI* ev, const X* o) {
  auto* left = QorEvalIntChild(ev, o->getLeft());
  auto* right = QorEvalIntChild(ev, o->getRight());
  return QorEvalMake<Node>(ev, QorEvalMutable(o), left, right);
}

template <class Node, class X>
QorEvalExprI* extractIntWithCst(QorAdvModelEvaluatorI* ev, const X* o) {
  auto* operand = QorEvalIntChild(ev, o->getExpr());
  return QorEvalMake<Node>(ev, QorEvalMutable(o), operand, QorEvalIntConst(ev, o->getCst(), o));
}

template <class IntNode, class FloatNode, class X>
QorEvalExprI* extractNumBinary(QorAdvModelEvaluatorI* ev, const X* o) {
  auto* left = QorEvalNumChild(ev, o->getLeft());
  auto* right = QorEvalNumChild(ev, o->getRight());
  if (left->isInteger() && right->isInteger())
    return QorEvalMake<IntNode>(ev, QorEvalMutable(o), static_cast<QorEvalIntExprI*>(left),
                                static_cast<QorEvalIntExprI*>(right));
  return QorEvalMake<FloatNode>(ev, QorEvalMutable(o), left, right);
}

template <class IntNode, class FloatNode, class X>
QorEvalExprI* extractNumWithCst(QorAdvModelEvaluatorI* ev, const X* o) {
  auto* operand = QorEvalNumChild(ev, o->getExpr());
  double c = o->getCst();
  if (operand->isInteger() && QorNumIsInteger(c))
    return QorEvalMake<IntNode>(ev, QorEvalMutable(o), static_cast<QorEvalIntExprI*>(operand),
                                QorEvalIntConst(ev, static_cast<long>(c), o));
  return QorEvalMake<FloatNode>(ev, QorEvalMutable(o), operand, QorEvalNumConst(ev, c, nullptr));
}

// x mod c and c mod x, as the remainder node with a shared constant.
QorEvalExprI* extractIntModuloCst(QorAdvModelEvaluatorI* ev, const QorIntModuloCstI* o) {
  auto* operand = QorEvalIntChild(ev, o->getExpr());
  return QorEvalMake<QorEvalIntModuloI>(ev, QorEvalMutable(o), operand, QorEvalIntConst(ev, o->getCst(), o));
}

QorEvalExprI* extractIntRecModuloCst(QorAdvModelEvaluatorI* ev, const QorIntRecModuloCstI* o) {
  auto* operand = QorEvalIntChild(ev, o->getExpr());
  return QorEvalMake<QorEvalIntModuloI>(ev, QorEvalMutable(o), QorEvalIntConst(ev, o->getCst(), o), operand);
}

QorEvalExprI* extractNumPower(QorAdvModelEvaluatorI* ev, const QorNumPowerI* o) {
  auto* base = QorEvalNumChild(ev, o->getLeft());
  auto* exponent = QorEvalNumChild(ev, o->getRight());
  return QorEvalMake<QorEvalFloatPowerI>(ev, QorEvalMutable(o), base, exponent);
}

// x ^ c and c ^ x.
QorEvalExprI* extractNumPowerCst(QorAdvModelEvaluatorI* ev, const QorNumPowerCstI* o) {
  auto* base = QorEvalNumChild(ev, o->getExpr());
  return QorEvalMake<QorEvalFloatPowerI>(ev, QorEvalMutable(o), base, QorEvalNumConst(ev, o->getCst(), nullptr));
}

QorEvalExprI* extractNumRecPowerCst(QorAdvModelEvaluatorI* ev, const QorNumRecPowerCstI* o) {
  auto* exponent = QorEvalNumChild(ev, o->getExpr());
  return QorEvalMake<QorEvalFloatPowerI>(ev, QorEvalMutable(o), QorEvalNumConst(ev, o->getCst(), nullptr), exponent);
}

}  // namespace

// Element and decision expressions (extract_submap_elements.cpp).
void QorEvalRegisterElementExtractors(QorEvalExtractorTable& table);

void QorEvalRegisterArithExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterElementExtractors(t);
  QorEvalRegisterExtractor<QorIntTimesCstI, extractIntTimesCst>(t);
  QorEvalRegisterExtractor<QorIntTimesI, extractIntTimes>(t);
  QorEvalRegisterExtractor<QorIntDivI, extractIntDiv>(t);
  QorEvalRegisterExtractor<QorIntDivCstI, extractIntDivCst>(t);
  QorEvalRegisterExtractor<QorIntRecDivCstI, extractIntRecDivCst>(t);
  QorEvalRegisterExtractor<QorIntMinI, extractIntBinary<QorEvalIntMinI, QorIntMinI>>(t);
  QorEvalRegisterExtractor<QorIntMaxI, extractIntBinary<QorEvalIntMaxI, QorIntMaxI>>(t);
  QorEvalRegisterExtractor<QorIntMinCstI, extractIntWithCst<QorEvalIntMinI, QorIntMinCstI>>(t);
  QorEvalRegisterExtractor<QorIntMaxCstI, extractIntWithCst<QorEvalIntMaxI, QorIntMaxCstI>>(t);
  QorEvalRegisterExtractor<QorIntModuloI, extractIntModulo>(t);
  QorEvalRegisterExtractor<QorNumTimesCstI, extractNumTimesCst>(t);
  QorEvalRegisterExtractor<QorNumTimesI, extractNumTimes>(t);
  QorEvalRegisterExtractor<QorNumDivCstI, extractNumDivCst>(t);
  QorEvalRegisterExtractor<QorNumRecDivCstI, extractNumRecDivCst>(t);
  QorEvalRegisterExtractor<QorNumDivI, extractNumDiv>(t);
  QorEvalRegisterExtractor<QorNumMinI, extractNumBinary<QorEvalIntMinI, QorEvalFloatMinI, QorNumMinI>>(t);
  QorEvalRegisterExtractor<QorNumMaxI, extractNumBinary<QorEvalIntMaxI, QorEvalFloatMaxI, QorNumMaxI>>(t);
  QorEvalRegisterExtractor<QorNumMinCstI, extractNumWithCst<QorEvalIntMinI, QorEvalFloatMinI, QorNumMinCstI>>(t);
  QorEvalRegisterExtractor<QorNumMaxCstI, extractNumWithCst<QorEvalIntMaxI, QorEvalFloatMaxI, QorNumMaxCstI>>(t);
  QorEvalRegisterExtractor<QorNumPowerI, extractNumPower>(t);
  // Classes of this modelling layer that hold a constant operand of their own.
  QorEvalRegisterExtractor<QorIntModuloCstI, extractIntModuloCst>(t);
  QorEvalRegisterExtractor<QorIntRecModuloCstI, extractIntRecModuloCst>(t);
  QorEvalRegisterExtractor<QorNumPowerCstI, extractNumPowerCst>(t);
  QorEvalRegisterExtractor<QorNumRecPowerCstI, extractNumRecPowerCst>(t);
}
