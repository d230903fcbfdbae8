#include "language/evaluator/collection_index_nodes.h"

#include "language/tuples/collection_index.h"

namespace {

template <class Node, class Index>
QorEvalExprI* extractIndex(QorAdvModelEvaluatorI* ev, const Index* index) {
  return QorEvalMake<Node>(ev, QorEvalMutable(index));
}

}  // namespace

void QorEvalRegisterCollectionIndexExtractors(QorEvalExtractorTable& t) {
  QorEvalRegisterExtractor<QorIntCollectionIndexI, extractIndex<QorEvalIntCollectionIndexI, QorIntCollectionIndexI>>(t);
  QorEvalRegisterExtractor<QorNumCollectionIndexI, extractIndex<QorEvalNumCollectionIndexI, QorNumCollectionIndexI>>(t);
  QorEvalRegisterExtractor<QorSymbolCollectionIndexI,
                           extractIndex<QorEvalSymbolCollectionIndexI, QorSymbolCollectionIndexI>>(t);
}
