// Eval nodes of the four orderings of two strings by their texts (byte
// order, unsigned; a proper prefix is before the longer text).
#pragma once

#include "language/evaluator/symbol_nodes.h"

// text(x) < text(y)
class QorEvalSymbolLTI : public QorEvalAnyBinaryCtI {
  QOR_RTTI_DECL(QorEvalSymbolLTI, QorEvalAnyBinaryCtI)
 public:
  using QorEvalAnyBinaryCtI::QorEvalAnyBinaryCtI;
  void normalize(QorEvalNormalizer&) override {}
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};

// text(x) > text(y)
class QorEvalSymbolGTI : public QorEvalAnyBinaryCtI {
  QOR_RTTI_DECL(QorEvalSymbolGTI, QorEvalAnyBinaryCtI)
 public:
  using QorEvalAnyBinaryCtI::QorEvalAnyBinaryCtI;
  void normalize(QorEvalNormalizer&) override {}
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};

// text(x) <= text(y)
class QorEvalSymbolLeI : public QorEvalAnyBinaryCtI {
  QOR_RTTI_DECL(QorEvalSymbolLeI, QorEvalAnyBinaryCtI)
 public:
  using QorEvalAnyBinaryCtI::QorEvalAnyBinaryCtI;
  void normalize(QorEvalNormalizer&) override {}
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};

// text(x) >= text(y)
class QorEvalSymbolGeI : public QorEvalAnyBinaryCtI {
  QOR_RTTI_DECL(QorEvalSymbolGeI, QorEvalAnyBinaryCtI)
 public:
  using QorEvalAnyBinaryCtI::QorEvalAnyBinaryCtI;
  void normalize(QorEvalNormalizer&) override {}
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};

// The extractors of QorSymbolLTI, QorSymbolGTI, QorSymbolLeI, QorSymbolGeI
// and QorSymbolOrdExprI.
void QorEvalRegisterSymbolCompareExtractors(QorEvalExtractorTable& table);
