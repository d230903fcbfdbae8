// Extractors of the one-operand function nodes, the array minima and maxima
// and the counting nodes of the modelling layer.
#include <cmath>

#include "language/evaluator/extract_common.h"
#include "language/evaluator/float_arith.h"
#include "language/evaluator/func_nodes.h"
#include "language/evaluator/int_nodes.h"
#include "modelling/env/numeric.h"
#include "modelling/expr/count_nodes.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/minmax_arrays.h"

namespace {

QorExtractableI* self(const QorExtractableI* o) { return const_cast<QorExtractableI*>(o); }

// ---- plain nodes over the operand

template <class Node, class X>
QorEvalExprI* extractIntUnary(QorAdvModelEvaluatorI* ev, const X* o) {
  QorEvalIntExprI* x = QorEvalIntChild(ev, o->getExpr());
  return QorEvalMake<Node>(ev, self(o), x);
}

template <class Node, class X>
QorEvalExprI* extractFloatUnary(QorAdvModelEvaluatorI* ev, const X* o) {
  QorEvalNumExprI* x = QorEvalNumChild(ev, o->getExpr());
  return QorEvalMake<Node>(ev, self(o), x);
}

QorEvalExprI* extractNumAbs(QorAdvModelEvaluatorI* ev, const QorNumAbsI* o) {
  QorEvalNumExprI* x = QorEvalNumChild(ev, o->getExpr());
  if (x->isInteger()) return QorEvalMake<QorEvalIntAbsI>(ev, self(o), static_cast<QorEvalIntExprI*>(x));
  return QorEvalMake<QorEvalFloatAbsI>(ev, self(o), x);
}

// ---- float functions whose constant operand folds

template <class Node, double (*F)(double), class X>
QorEvalExprI* extractFolding(QorAdvModelEvaluatorI* ev, const X* o) {
  QorEvalNumExprI* x = QorEvalNumChild(ev, o->getExpr());
  if (QorEvalIsConst(x)) return QorEvalNumConst(ev, F(x->getLB()), o);
  return QorEvalMake<Node>(ev, self(o), x);
}

double squareOf(double v) { return v * v; }
double ceilOf(double v) { return std::ceil(v); }
double roundOf(double v) { return QorRound(v); }
double fractOf(double v) { return v >= 0 ? v - std::floor(v) : std::ceil(v) - v; }
double truncOf(double v) { return (double)QorTrunc(v); }
double distOf(double v) { return std::fabs(QorRound(v) - v); }

QorEvalExprI* extractNumToInt(QorAdvModelEvaluatorI* ev, const QorNumToIntI* o) {
  QorEvalNumExprI* x = QorEvalNumChild(ev, o->getExpr());
  if (QorEvalIsConst(x)) {
    double v = x->getLB();
    if (!QorNumIsInteger(v)) throw QorBadConversion();
    return QorEvalIntConst(ev, (long)v, o);
  }
  return QorEvalMake<QorEvalFloatToIntI>(ev, self(o), x);
}

QorEvalExprI* extractSgn(QorAdvModelEvaluatorI* ev, const QorSgnI* o) {
  QorEvalNumExprI* x = QorEvalNumChild(ev, o->getExpr());
  if (QorEvalIsConst(x)) {
    double v = x->getLB();
    return QorEvalIntConst(ev, v > 0 ? 1 : (v < 0 ? -1 : 0), o);
  }
  return QorEvalMake<QorEvalIntSgnI>(ev, self(o), x);
}

template <QorEvalFloatTrigI::Kind K, class X>
QorEvalExprI* extractTrig(QorAdvModelEvaluatorI* ev, const X* o) {
  QorEvalNumExprI* x = QorEvalNumChild(ev, o->getExpr());
  return QorEvalMake<QorEvalFloatTrigI>(ev, self(o), x, K);
}

// ---- array minima and maxima: one node over the element nodes, in order

template <class Node, class Elem, class X>
QorEvalExprI* extractArray(QorAdvModelEvaluatorI* ev, const X* o) {
  auto array = o->getArray();
  long n = array.getSize();
  Elem** nodes = QorEvalNodeArray<Elem>(ev, n);
  for (long i = 0; i < n; ++i) nodes[i] = static_cast<Elem*>(QorEvalChild(ev, array[i]));
  return QorEvalMake<Node>(ev, self(o), n, nodes);
}

}  // namespace

void QorEvalRegisterFuncExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorIntSquareI, extractIntUnary<QorEvalIntSquareI, QorIntSquareI>>(t);
  QorEvalRegisterExtractor<QorIntAbsI, extractIntUnary<QorEvalIntAbsI, QorIntAbsI>>(t);
  QorEvalRegisterExtractor<QorNumAbsI, extractNumAbs>(t);
  QorEvalRegisterExtractor<QorLogI, extractFloatUnary<QorEvalFloatLogI, QorLogI>>(t);
  QorEvalRegisterExtractor<QorExponentI, extractFloatUnary<QorEvalFloatExponentI, QorExponentI>>(t);
  QorEvalRegisterExtractor<QorNumFloorI, extractFloatUnary<QorEvalFloatFloorI, QorNumFloorI>>(t);
  QorEvalRegisterExtractor<QorNumSquareI, extractFolding<QorEvalFloatSquareI, squareOf, QorNumSquareI>>(t);
  QorEvalRegisterExtractor<QorNumCeilI, extractFolding<QorEvalFloatCeilI, ceilOf, QorNumCeilI>>(t);
  QorEvalRegisterExtractor<QorNumRoundI, extractFolding<QorEvalFloatRoundI, roundOf, QorNumRoundI>>(t);
  QorEvalRegisterExtractor<QorNumFractI, extractFolding<QorEvalFloatFractI, fractOf, QorNumFractI>>(t);
  QorEvalRegisterExtractor<QorNumTruncI, extractFolding<QorEvalFloatTruncI, truncOf, QorNumTruncI>>(t);
  QorEvalRegisterExtractor<QorDistToIntI, extractFolding<QorEvalDistToIntI, distOf, QorDistToIntI>>(t);
  QorEvalRegisterExtractor<QorNumToIntI, extractNumToInt>(t);
  QorEvalRegisterExtractor<QorSgnI, extractSgn>(t);
  QorEvalRegisterExtractor<QorSinI, extractTrig<QorEvalFloatTrigI::SIN, QorSinI>>(t);
  QorEvalRegisterExtractor<QorCosI, extractTrig<QorEvalFloatTrigI::COS, QorCosI>>(t);
  QorEvalRegisterExtractor<QorTanI, extractTrig<QorEvalFloatTrigI::TAN, QorTanI>>(t);
  QorEvalRegisterExtractor<QorArcSinI, extractTrig<QorEvalFloatTrigI::ASIN, QorArcSinI>>(t);
  QorEvalRegisterExtractor<QorArcCosI, extractTrig<QorEvalFloatTrigI::ACOS, QorArcCosI>>(t);
  QorEvalRegisterExtractor<QorArcTanI, extractTrig<QorEvalFloatTrigI::ATAN, QorArcTanI>>(t);
  QorEvalRegisterExtractor<QorIntMinArrayI, extractArray<QorEvalIntMinArrayI, QorEvalIntExprI, QorIntMinArrayI>>(t);
  QorEvalRegisterExtractor<QorIntMaxArrayI, extractArray<QorEvalIntMaxArrayI, QorEvalIntExprI, QorIntMaxArrayI>>(t);
  QorEvalRegisterExtractor<QorNumMinArrayI, extractArray<QorEvalFloatMinArrayI, QorEvalNumExprI, QorNumMinArrayI>>(t);
  QorEvalRegisterExtractor<QorNumMaxArrayI, extractArray<QorEvalFloatMaxArrayI, QorEvalNumExprI, QorNumMaxArrayI>>(t);
}

bool QorEvalFuncRange(QorAlgorithmI* evaluator, const QorNumExprI* e, double& lb, double& ub) {
  auto* ev = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator);
  if (!ev || !e) return false;
  try {
    auto* node = dynamic_cast<QorEvalNumExprI*>(ev->extractExpr(e));
    if (!node) return false;
    lb = node->getLB();
    ub = node->getUB();
  } catch (const QorException&) {
    return false;
  }
  return !std::isnan(lb) && !std::isnan(ub);
}

void QorFuncEvalRangeOf(QorAdvModelEvaluatorI* ev, const QorExtractableI* object, double& lb, double& ub) {
  if (!ev || !object) return;
  try {
    auto* node = dynamic_cast<QorEvalNumExprI*>(ev->extractExpr(object));
    if (!node) return;
    double l = node->getLB(), u = node->getUB();
    if (std::isfinite(l) && l > lb) lb = l;
    if (std::isfinite(u) && u < ub) ub = u;
  } catch (const QorException&) {
  }
}
