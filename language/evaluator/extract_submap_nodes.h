// Eval nodes of arrays subscripted by expressions: one node per subscript of
// the chain m[i1][i2]...; the node at the last dimension yields the item.
// Families: integer and float data arrays, arrays of integer and float
// expressions (typically decision variables).
// TEMPORARY home: these nodes belong with the other map-item nodes of the
// evaluator and move there once that family is built.
#pragma once

#include "language/evaluator/adv_evaluator.h"

class QorMapI;
class QorIntSubMapExprI;
class QorNumSubMapExprI;
class QorIntExprSubMapExprI;
class QorNumExprSubMapExprI;

// What every link of a chain shares: its index node, its parent link (null
// at the root), whether it is the last dimension, and the root's array.
struct QorEvalSubMapLink {
  QorEvalIndexExprI* index;
  const QorEvalSubMapLink* parent;
  QorEvalExprI* parentNode;
  QorMapI* rootMap;
  bool lastDim;

  // The array this link's index applies to.
  QorMapI* evaluatedMap() const;
  // The sub-array this (non-last) link designates.
  QorMapI* substitutionMap() const;
  bool areIndexesBound() const;
  // The item designated by a bound last link.
  QorKalObject item() const;
};

#define QOR_EVAL_SUBMAP_FAMILY(P, Base, Model, EXTRA)                                           \
  class QorEval##P##SubMapExprI : public Base {                                                 \
    QOR_RTTI_DECL(QorEval##P##SubMapExprI, Base)                                                \
   public:                                                                                      \
    QorEval##P##SubMapExprI(QorAdvModelEvaluatorI* evaluator, QorEvalIndexExprI* index,         \
                            const Model* object);                                               \
    void normalize(QorEvalNormalizer& normalizer) override;                                     \
    void accept(QorEvalExprVisitor* visitor) const override;                                    \
    void computeRange() override;                                                               \
    EXTRA                                                                                       \
    QorEvalSubMapLink link;                                                                     \
  };                                                                                            \
  class QorEval##P##SubMapRootI : public QorEval##P##SubMapExprI {                              \
    QOR_RTTI_DECL(QorEval##P##SubMapRootI, QorEval##P##SubMapExprI)                             \
   public:                                                                                      \
    using QorEval##P##SubMapExprI::QorEval##P##SubMapExprI;                                     \
  };                                                                                            \
  class QorEval##P##SubMapRootLastDimI : public QorEval##P##SubMapRootI {                       \
    QOR_RTTI_DECL(QorEval##P##SubMapRootLastDimI, QorEval##P##SubMapRootI)                      \
   public:                                                                                      \
    QorEval##P##SubMapRootLastDimI(QorAdvModelEvaluatorI* evaluator, QorEvalIndexExprI* index,  \
                                   const Model* object)                                         \
        : QorEval##P##SubMapRootI(evaluator, index, object) {                                   \
      link.lastDim = true;                                                                      \
    }                                                                                           \
  };                                                                                            \
  class QorEval##P##SubMapSubI : public QorEval##P##SubMapExprI {                               \
    QOR_RTTI_DECL(QorEval##P##SubMapSubI, QorEval##P##SubMapExprI)                              \
   public:                                                                                      \
    QorEval##P##SubMapSubI(QorAdvModelEvaluatorI* evaluator, QorEvalIndexExprI* index,          \
                           QorEval##P##SubMapExprI* parent, const Model* object);               \
  };                                                                                            \
  class QorEval##P##SubMapSubLastDimI : public QorEval##P##SubMapSubI {                         \
    QOR_RTTI_DECL(QorEval##P##SubMapSubLastDimI, QorEval##P##SubMapSubI)                        \
   public:                                                                                      \
    QorEval##P##SubMapSubLastDimI(QorAdvModelEvaluatorI* evaluator, QorEvalIndexExprI* index,   \
                                  QorEval##P##SubMapExprI* parent, const Model* object)         \
        : QorEval##P##SubMapSubI(evaluator, index, parent, object) {                            \
      link.lastDim = true;                                                                      \
    }                                                                                           \
  };

// Data arrays: the item is the value.
#define QOR_EVAL_SUBMAP_INT_EXTRA                                                          \
  void setRangeInternal(long lo, long hi) override;                                        \
  bool hasSubstitutionAsInt() override { return link.lastDim && link.areIndexesBound(); } \
  long getSubstitutionAsInt() override;
#define QOR_EVAL_SUBMAP_NUM_EXTRA                                                          \
  void setRangeInternal(double lo, double hi) override;                                    \
  bool hasSubstitutionAsNum() override { return link.lastDim && link.areIndexesBound(); } \
  double getSubstitutionAsNum() override;
// Arrays of expressions: the item is an expression, whose node gives the range.
#define QOR_EVAL_SUBMAP_INTEXPR_EXTRA                                   \
  void setRangeInternal(long lo, long hi) override;                     \
  bool hasSubstitutionExpr(long) const override { return link.lastDim; } \
  QorIntExprI* getSubstitutionAsIntExpr() const override;               \
  QorNumExprI* getSubstitutionAsNumExpr() const override;               \
  QorEvalIntExprI* itemNode() const;
#define QOR_EVAL_SUBMAP_NUMEXPR_EXTRA                                   \
  void setRangeInternal(double lo, double hi) override;                 \
  bool hasSubstitutionExpr(long) const override { return link.lastDim; } \
  QorNumExprI* getSubstitutionAsNumExpr() const override;               \
  QorEvalNumExprI* itemNode() const;

QOR_EVAL_SUBMAP_FAMILY(Int, QorEvalIntExprI, QorIntSubMapExprI, QOR_EVAL_SUBMAP_INT_EXTRA)
QOR_EVAL_SUBMAP_FAMILY(Num, QorEvalFloatExprI, QorNumSubMapExprI, QOR_EVAL_SUBMAP_NUM_EXTRA)
QOR_EVAL_SUBMAP_FAMILY(IntExpr, QorEvalIntExprI, QorIntExprSubMapExprI, QOR_EVAL_SUBMAP_INTEXPR_EXTRA)
QOR_EVAL_SUBMAP_FAMILY(NumExpr, QorEvalFloatExprI, QorNumExprSubMapExprI, QOR_EVAL_SUBMAP_NUMEXPR_EXTRA)
