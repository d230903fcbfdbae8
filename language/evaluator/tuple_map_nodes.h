// The item of an array of tuples at index expressions: a tuple-valued node
// whose row is the value of the integer sub-map over the array's row map.
#pragma once

#include "language/evaluator/extract_registry.h"
#include "language/evaluator/tuple_nodes.h"

class QorEvalIntExprI;
class QorTupleCollectionI;

class QorEvalTupleMapItemI : public QorEvalTupleExprI {
  QOR_RTTI_DECL(QorEvalTupleMapItemI, QorEvalTupleExprI)
 public:
  // row: the node of the item's row in items; item: the modelling expression.
  QorEvalTupleMapItemI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* row, QorExtractableI* item,
                       QorTupleCollectionI* items);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return true; }
  void computeValue() override;
  void setValueInternal(void*) override { computeValue(); }
  void findSchema(const QorTupleSchemaI*& schema) const override;
  QorTupleI* getSubstitutionAsTuple() override;

  QorEvalIntExprI* row;
  QorTupleCollectionI* items;
};

// Extractors of the partially indexed arrays of tuples.
void QorEvalRegisterTupleMapExtractors(QorEvalExtractorTable& table);
