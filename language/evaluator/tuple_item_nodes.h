// The first, the last or the item at a position of a tuple set known per
// instantiation (first(T[i]), last(T[i]), item(T[i], k)).
#pragma once

#include "language/evaluator/extract_common.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/evaluator/tuple_set_nodes.h"

class QorTuplePatternI;

class QorEvalTupleSetExprItemI : public QorEvalTupleExprI {
  QOR_RTTI_DECL(QorEvalTupleSetExprItemI, QorEvalTupleExprI)
 public:
  enum Kind { First, Last, Position };
  // The position node is null for the first and the last item.
  QorEvalTupleSetExprItemI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalTupleSetExprI* set,
                           QorEvalExprI* position, Kind kind);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override;
  void setValueInternal(void*) override;
  void findSchema(const QorTupleSchemaI*& schema) const override;

  QorEvalTupleSetExprI* set;
  QorEvalExprI* position;
  Kind kind;
};

// The tuple with the key values of a key, in a tuple set (item(T[i], <"a", "b">),
// item(Routes, <f, d>)). A key known now is a constant pattern; one known per
// instantiation has a node.
class QorEvalTupleSetExprItemByKeyI : public QorEvalTupleExprI {
  QOR_RTTI_DECL(QorEvalTupleSetExprItemByKeyI, QorEvalTupleExprI)
 public:
  QorEvalTupleSetExprItemByKeyI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalTupleSetExprI* set,
                                QorTuplePatternI* key, QorEvalTupleExprI* keyNode);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override;
  void setValueInternal(void*) override;
  void findSchema(const QorTupleSchemaI*& schema) const override;

  QorEvalTupleSetExprI* set;
  QorTuplePatternI* key;
  QorEvalTupleExprI* keyNode;

 private:
  long rowOfKey(QorTupleSetI* rows);
};

// Registers the extractors of first, last and item over tuple set expressions.
void QorEvalRegisterTupleItemExtractors(QorEvalExtractorTable& table);
