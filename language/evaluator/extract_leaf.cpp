// Extractors of indexes and of the index positions of array accesses.
#include "language/arrays/map_index.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/leaf_nodes.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/comprehension.h"
#include "modelling/expr/num_expr.h"

namespace {

QorEvalExprI* extractIntIndex(QorAdvModelEvaluatorI* ev, const QorIntIndexI* index) {
  return QorEvalMake<QorEvalIntIndexI>(ev, index);
}

QorEvalExprI* extractNumIndex(QorAdvModelEvaluatorI* ev, const QorNumIndexI* index) {
  return QorEvalMake<QorEvalNumIndexI>(ev, index);
}

// Constant positions give the shared constant of their value.
QorEvalExprI* extractMapIntIndex(QorAdvModelEvaluatorI* ev, const QorMapIntIndexI* o) {
  return QorEvalIntConst(ev, o->getIntIndex(), o);
}

QorEvalExprI* extractMapNumIndex(QorAdvModelEvaluatorI* ev, const QorMapNumIndexI* o) {
  return QorEvalNumConst(ev, o->getNumIndex(), o);
}

QorEvalExprI* extractMapSymbolIndex(QorAdvModelEvaluatorI* ev, const QorMapSymbolIndexI* o) {
  return QorEvalSymbolConst(ev, static_cast<QorSymbolI*>(o->getAnyIndex()), o);
}

QorEvalExprI* extractMapTupleIndex(QorAdvModelEvaluatorI* ev, const QorMapTupleIndexI* o) {
  return QorEvalTupleConstOf(ev, static_cast<QorTupleI*>(o->getAnyIndex()), o);
}

// A tuple value gives a tuple constant, anything else a symbol constant.
QorEvalExprI* extractMapAnyIndex(QorAdvModelEvaluatorI* ev, const QorMapAnyIndexI* o) {
  auto* value = static_cast<QorRtti*>(static_cast<QorRttiEnvObjectI*>(o->getAnyIndex()));
  if (value && value->isType(QorTupleI::GetTypeInfo()))
    return QorEvalTupleConstOf(ev, static_cast<QorTupleI*>(o->getAnyIndex()), o);
  return QorEvalSymbolConst(ev, static_cast<QorSymbolI*>(o->getAnyIndex()), o);
}

// Expression positions give the node of the (unwrapped) expression.
QorEvalExprI* extractMapAnyExprIndex(QorAdvModelEvaluatorI* ev, const QorMapAnyExprIndexI* o) {
  return QorEvalChild(ev, o->getExtractableIndex());
}

QorEvalExprI* extractMapIntExprIndex(QorAdvModelEvaluatorI* ev, const QorMapIntExprIndexI* o) {
  return QorEvalChild(ev, o->getIntExprIndex());
}

QorEvalExprI* extractMapNumExprIndex(QorAdvModelEvaluatorI* ev, const QorMapNumExprIndexI* o) {
  return QorEvalChild(ev, o->getNumExprIndex());
}

}  // namespace

void QorEvalRegisterLeafExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorIntIndexI, extractIntIndex>(t);
  QorEvalRegisterExtractor<QorNumIndexI, extractNumIndex>(t);
  QorEvalRegisterExtractor<QorMapNumExprIndexI, extractMapNumExprIndex>(t);
  QorEvalRegisterExtractor<QorMapIntExprIndexI, extractMapIntExprIndex>(t);
  QorEvalRegisterExtractor<QorMapAnyExprIndexI, extractMapAnyExprIndex>(t);
  QorEvalRegisterExtractor<QorMapNumIndexI, extractMapNumIndex>(t);
  QorEvalRegisterExtractor<QorMapIntIndexI, extractMapIntIndex>(t);
  QorEvalRegisterExtractor<QorMapAnyIndexI, extractMapAnyIndex>(t);
  QorEvalRegisterExtractor<QorMapSymbolIndexI, extractMapSymbolIndex>(t);
  QorEvalRegisterExtractor<QorMapTupleIndexI, extractMapTupleIndex>(t);
}
