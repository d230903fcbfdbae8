// Registration of the collected maps' evaluator nodes.
#include "engine/api/kalcp_map_eval.h"

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/extract_registry.h"

namespace {

template <class Node, class Map>
QorEvalExprI* extractMap(QorAdvModelEvaluatorI* evaluator, const Map* map) {
  return QorEvalMake<Node>(evaluator, const_cast<Map*>(map));
}

template <class X, class Node>
void registerMap(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<X, &extractMap<Node, X>>(table);
}

void registerInto(QorModelEvaluatorI* evaluator) {
  if (auto* advanced = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator))
    QorModelEvaluatorCPExtractor::RegisterOn(advanced);
}

}  // namespace

void QorModelEvaluatorCPExtractor::RegisterOn(QorAdvModelEvaluatorI* evaluator) {
  QorEvalExtractorTable& table = evaluator->getExtractorTable();
  registerMap<QorRealNumCollectedMapI, QorEvalRealNumCollectedMapI>(table);
  registerMap<QorMapAsNumCollectedMapI, QorEvalNumCollectedMapI>(table);
  registerMap<QorMapExprAsNumCollectedMapI, QorEvalNumCollectedMapI>(table);
  registerMap<QorAppendedNumCollectedMapI, QorEvalNumCollectedMapI>(table);
  registerMap<QorRealExtractableCollectedMapI, QorEvalRealExtractableCollectedMapI>(table);
  registerMap<QorMapAsExtractableCollectedMapI, QorEvalExtractableCollectedMapI>(table);
  registerMap<QorMapExprAsExtractableCollectedMapI, QorEvalExtractableCollectedMapI>(table);
  registerMap<QorAppendedExtractableCollectedMapI, QorEvalExtractableCollectedMapI>(table);
}

void QorModelEvaluatorCPExtractor::RegisterOn(QorEnvI* env) { QorEvalChainRegistration(env, &registerInto); }
