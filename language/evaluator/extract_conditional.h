// Conditional numbers: condition ? then : else over integer or float
// branches, their eval nodes and the extraction that folds a constant
// condition. The modelling classes live in a layer above the evaluator; it
// registers them with QorEvalRegisterConditionalExtractors.
// TEMPORARY home of the two nodes: they belong with the evaluator's
// conditional and post-solve value nodes.
#pragma once

#include "language/evaluator/extract_common.h"
#include "language/evaluator/set_nodes.h"

class QorEvalConditionalIntExprI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalConditionalIntExprI, QorEvalIntExprI)
 public:
  QorEvalConditionalIntExprI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* condition, QorEvalIntExprI* thenExpr,
                             QorEvalIntExprI* elseExpr, QorExtractableI* object);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  QorEvalIntExprI* chosen();

  QorEvalIntExprI* condition;
  QorEvalIntExprI* thenExpr;
  QorEvalIntExprI* elseExpr;
};

class QorEvalConditionalNumExprI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalConditionalNumExprI, QorEvalFloatExprI)
 public:
  QorEvalConditionalNumExprI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* condition, QorEvalNumExprI* thenExpr,
                             QorEvalNumExprI* elseExpr, QorExtractableI* object);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  QorEvalNumExprI* chosen();

  QorEvalIntExprI* condition;
  QorEvalNumExprI* thenExpr;
  QorEvalNumExprI* elseExpr;
};

// A string chosen by the condition; unbound while the condition is.
class QorEvalConditionalSymbolExprI : public QorEvalAnyExprI {
  QOR_RTTI_DECL(QorEvalConditionalSymbolExprI, QorEvalAnyExprI)
 public:
  QorEvalConditionalSymbolExprI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* condition, QorEvalAnyExprI* thenExpr,
                                QorEvalAnyExprI* elseExpr, QorExtractableI* object);
  bool isSymbolic() const override { return true; }
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override;
  void setValueInternal(void* v) override;
  long getAbsoluteIndex(QorMapI* map) override;
  QorEvalAnyExprI* chosen();

  QorEvalIntExprI* condition;
  QorEvalAnyExprI* thenExpr;
  QorEvalAnyExprI* elseExpr;
};

// A set chosen by the condition: the chosen branch's set, not owned;
// unbound while the condition or the branch is.
template <class Base>
class QorEvalConditionalSetI : public Base {
 public:
  QorEvalConditionalSetI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* condition, QorEvalExprI* thenSet,
                         QorEvalExprI* elseSet, QorExtractableI* object)
      : Base(evaluator, object), condition(condition), thenSet(thenSet), elseSet(elseSet) {
    condition->addObserver(this);
    thenSet->addObserver(this);
    elseSet->addObserver(this);
  }
  void normalize(QorEvalNormalizer& normalizer) override {
    condition->normalize(normalizer);
    thenSet->normalize(normalizer);
    elseSet->normalize(normalizer);
  }
  void accept(QorEvalExprVisitor* visitor) const override {
    visitor->visit(this);
    visitor->visitChildren(this, condition);
    visitor->visitChildren(this, thenSet);
    visitor->visitChildren(this, elseSet);
  }
  bool isCollectionBound() override {
    QorEvalExprI* branch = chosen();
    return branch && branch->isCollectionBound();
  }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return false; }
  // The branch the bound condition selects (exactly 1: then), else null.
  QorEvalExprI* chosen() {
    if (!condition->isBound()) return nullptr;
    return condition->getMin() == 1 ? thenSet : elseSet;
  }

  QorEvalIntExprI* condition;
  QorEvalExprI* thenSet;
  QorEvalExprI* elseSet;
};

class QorEvalConditionalIntSetI : public QorEvalConditionalSetI<QorEvalIntCollectionExprI> {
  QOR_RTTI_DECL(QorEvalConditionalIntSetI, QorEvalIntCollectionExprI)
 public:
  using QorEvalConditionalSetI::QorEvalConditionalSetI;
  void computeRange() override {}
  void setRangeInternal(long, long) override {}
  void computeValue() override;
  void releaseResources() override;
};

class QorEvalConditionalNumSetI : public QorEvalConditionalSetI<QorEvalFloatCollectionExprI> {
  QOR_RTTI_DECL(QorEvalConditionalNumSetI, QorEvalFloatCollectionExprI)
 public:
  using QorEvalConditionalSetI::QorEvalConditionalSetI;
  void computeRange() override {}
  void setRangeInternal(double, double) override {}
  void computeValue() override;
  void releaseResources() override;
};

class QorEvalConditionalSymbolSetI : public QorEvalConditionalSetI<QorEvalSymbolCollectionExprI> {
  QOR_RTTI_DECL(QorEvalConditionalSymbolSetI, QorEvalSymbolCollectionExprI)
 public:
  using QorEvalConditionalSetI::QorEvalConditionalSetI;
  void computeValue() override;
  void setValueInternal(void*) override {}
};

// The extraction of a conditional set: a constant condition gives the chosen
// branch's node; kind 0 integers, 1 floats, 2 strings.
QorEvalExprI* QorEvalExtractConditionalSet(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                           const QorExtractableI* condition, const QorExtractableI* thenSet,
                                           const QorExtractableI* elseSet, int kind);

template <class X, int Kind>
QorEvalExprI* QorEvalExtractConditionalSetOf(QorAdvModelEvaluatorI* evaluator, const X* object) {
  return QorEvalExtractConditionalSet(evaluator, object, object->getCondition(), object->getThen(),
                                      object->getElse(), Kind);
}

// Registers the extractors of the integer, float and string set conditionals.
template <class IntSetX, class NumSetX, class SymSetX>
void QorEvalRegisterConditionalSetExtractors(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<IntSetX, QorEvalExtractConditionalSetOf<IntSetX, 0>>(table);
  QorEvalRegisterExtractor<NumSetX, QorEvalExtractConditionalSetOf<NumSetX, 1>>(table);
  QorEvalRegisterExtractor<SymSetX, QorEvalExtractConditionalSetOf<SymSetX, 2>>(table);
}

// The extraction of a conditional string, folded like a number's.
QorEvalExprI* QorEvalExtractConditionalSymbol(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                              const QorExtractableI* condition, const QorExtractableI* thenExpr,
                                              const QorExtractableI* elseExpr);

template <class X>
QorEvalExprI* QorEvalExtractConditionalSym(QorAdvModelEvaluatorI* evaluator, const X* object) {
  return QorEvalExtractConditionalSymbol(evaluator, object, object->getCondition(), object->getThen(),
                                         object->getElse());
}

// The extraction of a conditional number: the condition first; a constant
// condition of exactly 1 gives the then-branch's node, any other constant
// the else-branch's (the other branch is not extracted); otherwise both
// branches, then the conditional node.
QorEvalExprI* QorEvalExtractConditionalNumber(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object,
                                              const QorExtractableI* condition, const QorExtractableI* thenExpr,
                                              const QorExtractableI* elseExpr, bool integer);

template <class X>
QorEvalExprI* QorEvalExtractConditionalInt(QorAdvModelEvaluatorI* evaluator, const X* object) {
  return QorEvalExtractConditionalNumber(evaluator, object, object->getCondition(), object->getThen(),
                                         object->getElse(), true);
}

template <class X>
QorEvalExprI* QorEvalExtractConditionalNum(QorAdvModelEvaluatorI* evaluator, const X* object) {
  return QorEvalExtractConditionalNumber(evaluator, object, object->getCondition(), object->getThen(),
                                         object->getElse(), false);
}

// Registers the extractors of the integer, float and string conditional classes.
template <class IntX, class NumX, class SymX>
void QorEvalRegisterConditionalExtractors(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<IntX, QorEvalExtractConditionalInt<IntX>>(table);
  QorEvalRegisterExtractor<NumX, QorEvalExtractConditionalNum<NumX>>(table);
  QorEvalRegisterExtractor<SymX, QorEvalExtractConditionalSym<SymX>>(table);
}
