// Eval nodes whose value is a tuple set: stored sets, the binary set
// operations over tuple sets, and the cardinality of a tuple set.
#pragma once

#include "language/evaluator/adv_evaluator.h"

class QorTupleSetI;
struct QorEvalAnyCell;

// Sets a node has replaced: tuples read from them stay valid until the node
// lets go of its resources, and a new set never takes the address of an old one.
void QorEvalRetireTupleSet(QorAdvModelEvaluatorI* evaluator, QorEvalAnyCell*& retired, QorTupleSetI* set);
void QorEvalEndRetiredTupleSets(QorAdvModelEvaluatorI* evaluator, QorEvalAnyCell*& retired);

class QorEvalTupleSetExprI : public QorEvalAnyExprI {
  QOR_RTTI_DECL(QorEvalTupleSetExprI, QorEvalAnyExprI)
 public:
  QorEvalTupleSetExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable)
      : QorEvalAnyExprI(evaluator, extractable) {}
  bool isCollectionBound() override { return isBound(); }
  long getCollectionSize() const override;
  // A tuple iterator over the current set; generators re-aim it at each walk.
  QorDataIterator* makeTupleCollectionIterator_internal() override;
  void* getFreeCopyOfValue() override;
  void setValueInternal(void* v) override;
  QorTupleSetI* getTupleSet();
};

class QorEvalTupleSetConstI : public QorEvalTupleSetExprI {
  QOR_RTTI_DECL(QorEvalTupleSetConstI, QorEvalTupleSetExprI)
 public:
  QorEvalTupleSetConstI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorTupleSetI* set);
  bool isConst() const override { return true; }
  bool isCollectionConst() const override { return true; }
  bool isBound() override { return true; }
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override {}
  void updateStamp(unsigned long s) override { stamp = s; }
  using QorEvalAnyExprI::updateStamp;
};

// Union (0), intersection (1), difference (2) and symmetric difference (3):
// the node owns the set it builds, rebuilt when an operand's set changes.
class QorEvalTupleCollectionBinaryI : public QorEvalTupleSetExprI {
  QOR_RTTI_DECL(QorEvalTupleCollectionBinaryI, QorEvalTupleSetExprI)
 public:
  QorEvalTupleCollectionBinaryI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable,
                                QorEvalTupleSetExprI* left, QorEvalTupleSetExprI* right, long op);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override;
  void releaseResources() override;

  QorEvalTupleSetExprI* left;
  QorEvalTupleSetExprI* right;
  long op;
  QorTupleSetI* built = nullptr;
  QorTupleSetI* builtFromLeft = nullptr;
  QorTupleSetI* builtFromRight = nullptr;
  QorEvalAnyCell* retired = nullptr;
};

class QorEvalTupleCollectionCardI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalTupleCollectionCardI, QorEvalIntExprI)
 public:
  QorEvalTupleCollectionCardI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable,
                              QorEvalTupleSetExprI* set);
  void normalize(QorEvalNormalizer& normalizer) override { set->normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  QorEvalTupleSetExprI* set;
};

void QorEvalRegisterTupleSetExtractors(QorEvalExtractorTable& table);
