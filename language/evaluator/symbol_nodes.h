// Eval nodes of strings: the string index of a comprehension, string
// constants and the comparisons of two string (or other object) nodes.
#pragma once

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_registry.h"

class QorSymbolI;
class QorSymbolIndexI;
class QorMapI;

// Value: the symbol the enumerating generator, a propagation or an outside
// substitution gave it; null while unbound.
class QorEvalSymbolIndexI : public QorEvalAnyExprI {
  QOR_RTTI_DECL(QorEvalSymbolIndexI, QorEvalAnyExprI)
 public:
  QorEvalSymbolIndexI(QorAdvModelEvaluatorI* evaluator, const QorSymbolIndexI* index);
  bool isSymbolic() const override { return true; }
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override;
  void setValueInternal(void* v) override;
  void substituteTo(void* v) override;
  using QorEvalAnyExprI::substituteTo;
  void updateStamp(unsigned long s) override;
  using QorEvalAnyExprI::updateStamp;
  long getAbsoluteIndex(QorMapI* map) override;
  // The bound symbol; raises QorIndex::NotSubstituted when unbound.
  QorSymbolI* getSubstitution();
};

class QorEvalSymbolConstI : public QorEvalAnyExprI {
  QOR_RTTI_DECL(QorEvalSymbolConstI, QorEvalAnyExprI)
 public:
  QorEvalSymbolConstI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorSymbolI* symbol);
  bool isSymbolic() const override { return true; }
  bool isConst() const override { return true; }
  bool isBound() override { return true; }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return false; }
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override {}
  void setValueInternal(void*) override {}
  void substituteTo(void*) override {}
  using QorEvalAnyExprI::substituteTo;
  void updateStamp(unsigned long s) override { stamp = s; }
  using QorEvalAnyExprI::updateStamp;
  long getAbsoluteIndex(QorMapI* map) override;
  QorSymbolI* getSymbol() const { return static_cast<QorSymbolI*>(value); }
};

// The evaluator's shared constant node of a symbol (made on first use).
QorEvalSymbolConstI* QorEvalSymbolConstOf(QorAdvModelEvaluatorI* evaluator, QorSymbolI* symbol,
                                          const QorExtractableI* owner);

// Two symbols are the same when they are the same object or, coming from two
// environments, carry the same text.
bool QorEvalSameSymbol(const void* a, const void* b);

class QorEvalAnyBinaryCtI : public QorEvalConstraintI {
  QOR_RTTI_DECL(QorEvalAnyBinaryCtI, QorEvalConstraintI)
 public:
  QorEvalAnyBinaryCtI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorEvalAnyExprI* x,
                      QorEvalAnyExprI* y)
      : QorEvalConstraintI(evaluator, extractable), x(x), y(y) {}
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void post() override;
  void metaPost(QorEvalExprI* observer) override;
  QorEvalAnyExprI* x;
  QorEvalAnyExprI* y;
};

// x == y over object values.
class QorEvalAnyEqI : public QorEvalAnyBinaryCtI {
  QOR_RTTI_DECL(QorEvalAnyEqI, QorEvalAnyBinaryCtI)
 public:
  using QorEvalAnyBinaryCtI::QorEvalAnyBinaryCtI;
  // A whole filter comparing a tuple field with a constant becomes a request condition.
  void normalize(QorEvalNormalizer& normalizer) override;
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};

// x != y over object values.
class QorEvalAnyNeqI : public QorEvalAnyBinaryCtI {
  QOR_RTTI_DECL(QorEvalAnyNeqI, QorEvalAnyBinaryCtI)
 public:
  using QorEvalAnyBinaryCtI::QorEvalAnyBinaryCtI;
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};

// The extractors of string indexes, constants, constant string sets, string
// generators and object comparisons.
void QorEvalRegisterSymbolExtractors(QorEvalExtractorTable& table);
