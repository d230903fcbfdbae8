// The language's engine-model extractor: the plain extractor plus one extract
// object per language construct (collected-map globals, element over a map,
// lexicographic order, foralls and aggregates over comprehensions), and the
// evaluation of ground language expressions into constants.
#pragma once

#include <vector>

#include "engine/api/laextract.h"

class QorAdvModelEvaluatorI;
class QorNumCollectedMapI;
class QorComprehensionI;

class QorLaKalExtractorI;

// The extract objects of the language's constructs.
class QorLaKalExtractorSet : public QorLaExtractorSet {
 public:
  explicit QorLaKalExtractorSet(QorLaKalExtractorI* owner);
  ~QorLaKalExtractorSet() override {}
  void registerAll() override;

  QOR_LA_EXTRACT_OBJECT(extractQorAllDiffCollectedMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorAllMinDistanceCollectedMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorStrongCollectedMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorStrongExprArrayI)
  QOR_LA_EXTRACT_OBJECT(extractQorInferredCollectedMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorInferredExprArrayI)
  QOR_LA_EXTRACT_OBJECT(extractQorSubCircuitCollectedMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorInverseCollectedMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorPackCollectedMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorTableConstraintMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorLexCollectedMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorCountCollectedMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorCountDiffCollectedMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorElementCollectedMapIntExprI)
  QOR_LA_EXTRACT_OBJECT(extractQorElementCollectedMapNumExprI)
  QOR_LA_EXTRACT_OBJECT(extractQorStandardDeviationCollectedMapI)
  QOR_LA_EXTRACT_OBJECT(extractQorForAllI)
  QOR_LA_EXTRACT_OBJECT(extractQorIntAggregateExprI)
  QOR_LA_EXTRACT_OBJECT(extractQorNumAggregateExprI)
  QOR_LA_EXTRACT_OBJECT(extractQorAggregateConstraintI)
  // Fallbacks by kind: constraints and numeric expressions that no set
  // knows (index expressions, slices, conditionals, ranges with expression
  // bounds) are valued or substituted under the current bindings.
  QOR_LA_EXTRACT_OBJECT(extractGroundConstraint)
  QOR_LA_EXTRACT_OBJECT(extractGroundNumExpr)
};

class QorLaKalExtractorI : public QorLaExtractorI {
 public:
  explicit QorLaKalExtractorI(QorCPI* solver);
  // Over an algorithm (whose model evaluator reads the language's objects)
  // and an engine model, without a solver object.
  QorLaKalExtractorI(QorAlgorithmI* algorithm, QacLaModel* model, QacAllocator* persistent);
  ~QorLaKalExtractorI() override;

  bool isForKAL() const override { return true; }
  size_t getObjectSize() const override { return sizeof(QorLaKalExtractorI); }
  // The language's constructs first, then the plain extractor's, then the
  // fallback of the object's kind.
  QorLaObjectExtractor* getObjectExtractor(const QorExtractableI* e) const override;
  using QorLaExtractorI::getObjectExtractor;
  // Constraints inside a labelled forall take the forall's label.
  void callLabelCallback(QorConstraintI* ct) override;
  // Decisions and values through the language's model evaluator, under the
  // bindings of the instance being extracted.
  bool isDecisionExpr(QorNumExprI* e) const override;
  long evaluate(QorIntExprI* e) const override;
  // Whether an object depends on decisions; one the evaluator has no node
  // for (a global over a collected map) counts as one.
  bool dependsOnDecisions(const QorExtractableI* e) const;
  double evaluate(QorNumExprI* e) const override;

  // The model evaluator of the algorithm; QorWrongUsage when it has none.
  QorAdvModelEvaluatorI* getEvaluator() const;

  // The elements of a map read through its iterator, in order. Numbers stay
  // numbers (values); expressions are extracted (nodes). Unbound and range
  // errors of the map are given context before they leave.
  struct MapItems {
    std::vector<double> values;
    std::vector<QacLaObject*> nodes;
    long type = 0;
    long size() const { return long(isExpr() ? nodes.size() : values.size()); }
    bool isExpr() const { return type >= 2; }
  };
  void readMap(QorNumCollectedMapI* map, const QorExtractableI* context, MapItems& items);
  // The map as an engine integer- or float-expression array (numbers become
  // constants), each item less `shift`.
  QacLaObject* getMapExprArray(QorNumCollectedMapI* map, const QorExtractableI* context, bool integer,
                               long* size = nullptr, long shift = 0);
  // The map as an engine integer or float array; expressions must extract
  // to constants.
  QacLaObject* getMapValueArray(QorNumCollectedMapI* map, const QorExtractableI* context, bool integer,
                                long* size = nullptr);

  // Extracts an object under the evaluator's current bindings: a ground
  // object once for all, a template once per instance.
  QacLaObject* extractInstance(const QorExtractableI* x);
  // Expands the instances of an aggregate: body extracted once per
  // instance, in order. Label callbacks are off meanwhile.
  void extractInstances(QorComprehensionI* comprehension, const QorExtractableI* body,
                        std::vector<QacLaObject*>& nodes);

  // The forall met as a direct part of a top-level forall's instance: its
  // instances are top-level constraints too.
  const QorExtractableI* getNestedTopForAll() const { return nestedTopForAll; }
  void setNestedTopForAll(const QorExtractableI* f) { nestedTopForAll = f; }

  // While a labelled forall is extracted.
  long getLabelledForAllDepth() const { return labelledForAlls; }
  void enterForAll(bool labelled) { labelledForAlls += labelled ? 1 : 0; }
  void leaveForAll(bool labelled) { labelledForAlls -= labelled ? 1 : 0; }

 private:
  void registerKalSet();
  QorLaKalExtractorSet* kalSet;
  long labelledForAlls;
  const QorExtractableI* nestedTopForAll = nullptr;
};
