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

class QorElementCollectedMapIntExprI;
class QorElementCollectedMapNumExprI;
class QorLexCollectedMapI;
class QorConstraintI;

// Global expressions and constraints of the engine seen by the evaluator: a
// node that knows whether the construct depends on decisions and stands for
// the construct itself, under the evaluator's current bindings, wherever the
// extractor asks for the expression to extract.
class QorEvalCPIntExprI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalCPIntExprI, QorEvalIntExprI)
 public:
  QorEvalCPIntExprI(QorAdvModelEvaluatorI* evaluator, QorIntExprI* construct);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override { visitor->visit(this); }
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override {
    min = lo;
    max = hi;
  }
  bool hasSubstitutionExpr(long) const override { return true; }
  QorIntExprI* getSubstitutionAsIntExpr() const override;
  QorNumExprI* getSubstitutionAsNumExpr() const override;
  // The construct's value when nothing in it depends on decisions.
  virtual long computeGroundValue() = 0;
};

class QorEvalCPFloatExprI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalCPFloatExprI, QorEvalFloatExprI)
 public:
  QorEvalCPFloatExprI(QorAdvModelEvaluatorI* evaluator, QorNumExprI* construct);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override { visitor->visit(this); }
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override {
    lb = lo;
    ub = hi;
  }
  bool hasSubstitutionExpr(long) const override { return true; }
  QorNumExprI* getSubstitutionAsNumExpr() const override;
  virtual double computeGroundValue() = 0;
};

// The element of a map at an index; a data index outside the map raises
// the map's out-of-bound error.
class QorEvalElementCollectedMapIntExprI : public QorEvalCPIntExprI {
  QOR_RTTI_DECL(QorEvalElementCollectedMapIntExprI, QorEvalCPIntExprI)
 public:
  QorEvalElementCollectedMapIntExprI(QorAdvModelEvaluatorI* evaluator, const QorElementCollectedMapIntExprI* e);
  long computeGroundValue() override;
};

class QorEvalElementCollectedMapFloatExprI : public QorEvalCPFloatExprI {
  QOR_RTTI_DECL(QorEvalElementCollectedMapFloatExprI, QorEvalCPFloatExprI)
 public:
  QorEvalElementCollectedMapFloatExprI(QorAdvModelEvaluatorI* evaluator, const QorElementCollectedMapNumExprI* e);
  double computeGroundValue() override;
};

// Global constraints: true or false is for the engine to find, or over
// data for the evaluator where the rule is plain; the lexicographic order
// checks that its two maps have the same size.
class QorEvalCPConstraintI : public QorEvalConstraintI {
  QOR_RTTI_DECL(QorEvalCPConstraintI, QorEvalConstraintI)
 public:
  QorEvalCPConstraintI(QorAdvModelEvaluatorI* evaluator, QorConstraintI* construct);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override { visitor->visit(this); }
  void computeRange() override;
  void propagate() override {}
  void post() override {}
  void metaPost(QorEvalExprI*) override {}
};

class QorEvalLexCollectedMapI : public QorEvalCPConstraintI {
  QOR_RTTI_DECL(QorEvalLexCollectedMapI, QorEvalCPConstraintI)
 public:
  QorEvalLexCollectedMapI(QorAdvModelEvaluatorI* evaluator, const QorLexCollectedMapI* lex);
  void computeRange() override;
};

// The evaluator's extractors of the constraint-engine constructs.
class QorModelEvaluatorCPExtractor {
 public:
  // Fills the evaluator's extractor table.
  static void RegisterOn(QorAdvModelEvaluatorI* evaluator);
  // Every evaluator made on env from now on registers them too.
  static void RegisterOn(QorEnvI* env);
};
