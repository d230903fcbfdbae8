// The model evaluator's nodes of collected maps. A map is not evaluated as a
// whole: its node answers whether the map depends on decisions and checks
// the number of elements the map yields now against its declared range.
#pragma once

#include "engine/api/kalcp_maps.h"
#include "language/evaluator/eval_expr.h"

class QorAdvModelEvaluatorI;
class QorEnvI;

template <class Map>
class QorEvalCollectedMapT : public QorEvalExprI {
 public:
  QorEvalCollectedMapT(QorAdvModelEvaluatorI* evaluator, Map* map) : QorEvalExprI(evaluator, map), map(map) {}
  // Elements are produced by iterators, each under its own instantiation.
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override { visitor->visit(this); }
  Map* getMap() const { return map; }
  // Walks the elements the map yields now and checks their number against
  // the map's range (the range error of the map's family); answers it.
  long checkSize() const {
    long count = QorForEachCollectedElement(map->getIterator(evaluator), [](auto&) { return true; });
    map->checkRange(evaluator, count);
    return count;
  }

  Map* map;
};

class QorEvalNumCollectedMapI : public QorEvalCollectedMapT<QorNumCollectedMapI> {
  QOR_RTTI_DECL(QorEvalNumCollectedMapI, QorEvalExprI)
 public:
  using QorEvalCollectedMapT::QorEvalCollectedMapT;
};

class QorEvalRealNumCollectedMapI : public QorEvalNumCollectedMapI {
  QOR_RTTI_DECL(QorEvalRealNumCollectedMapI, QorEvalNumCollectedMapI)
 public:
  using QorEvalNumCollectedMapI::QorEvalNumCollectedMapI;
};

class QorEvalExtractableCollectedMapI : public QorEvalCollectedMapT<QorExtractableCollectedMapI> {
  QOR_RTTI_DECL(QorEvalExtractableCollectedMapI, QorEvalExprI)
 public:
  using QorEvalCollectedMapT::QorEvalCollectedMapT;
};

class QorEvalRealExtractableCollectedMapI : public QorEvalExtractableCollectedMapI {
  QOR_RTTI_DECL(QorEvalRealExtractableCollectedMapI, QorEvalExtractableCollectedMapI)
 public:
  using QorEvalExtractableCollectedMapI::QorEvalExtractableCollectedMapI;
};

// The evaluator's extractors of the constraint-engine constructs.
class QorModelEvaluatorCPExtractor {
 public:
  // Fills the evaluator's extractor table.
  static void RegisterOn(QorAdvModelEvaluatorI* evaluator);
  // Every evaluator made on env from now on registers them too.
  static void RegisterOn(QorEnvI* env);
};
