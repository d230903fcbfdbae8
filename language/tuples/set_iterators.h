// Iterators over the current value of set-valued evaluation nodes: the
// evaluating iterators of set nodes without an iterator of their own, and the
// iterators of the set-valued fields of tuples. Each reset fetches the set
// anew, so a walk sees the value of that moment.
#pragma once

#include "modelling/collections/iterator.h"

class QorAdvModelEvaluatorI;
class QorEvalIntCollectionExprI;
class QorEvalFloatCollectionExprI;
class QorEvalSymbolCollectionExprI;
class QorIntCollectionTupleCellExprI;
class QorNumCollectionTupleCellExprI;
class QorSymbolCollectionTupleCellExprI;

class QorEvalIntCollectionExprIIterator : public QorIntDefaultDataIterator {
 public:
  // Starts with reset(true): an unbound node gives an empty walk.
  QorEvalIntCollectionExprIIterator(QorGenAlloc* alloc, QorEvalIntCollectionExprI* node);
  void reset(bool tolerant = false) override;
  void reset(QorInt min, QorInt max, bool tolerant = false) override;
  QorInt recomputeMin() override;
  QorInt recomputeMax() override;

 private:
  void refresh(bool tolerant, bool clearFirst);
  QorEvalIntCollectionExprI* _setNode;
};

class QorEvalNumCollectionExprIIterator : public QorNumDefaultDataIterator {
 public:
  QorEvalNumCollectionExprIIterator(QorGenAlloc* alloc, QorEvalFloatCollectionExprI* node);
  void reset(bool tolerant = false) override;
  void reset(QorNum min, QorNum max, bool tolerant = false) override;

 private:
  void refresh(bool tolerant, bool clearFirst);
  QorEvalFloatCollectionExprI* _setNode;
};

class QorEvalSymbolCollectionExprIIterator : public QorAnyDefaultDataIterator {
 public:
  QorEvalSymbolCollectionExprIIterator(QorGenAlloc* alloc, QorEvalSymbolCollectionExprI* node);
  void reset(bool tolerant = false) override;
  void reset(QorAny item, bool tolerant = false) override;

 private:
  void refresh(bool tolerant);
  QorEvalSymbolCollectionExprI* _setNode;
};

class QorIntCollectionTupleCellExprIIterator : public QorIntDefaultDataIterator {
 public:
  // Starts with reset(true).
  QorIntCollectionTupleCellExprIIterator(QorGenAlloc* alloc, const QorIntCollectionTupleCellExprI* expression,
                                         const QorAdvModelEvaluatorI* evaluator);
  void reset(bool tolerant = false) override;
  void reset(QorInt min, QorInt max, bool tolerant = false) override;
  QorInt recomputeMin() override;
  QorInt recomputeMax() override;

 private:
  void fetch(bool tolerant, bool clearOnFailure);
  const QorIntCollectionTupleCellExprI* _expression;
  const QorAdvModelEvaluatorI* _evaluator;
};

class QorNumCollectionTupleCellExprIIterator : public QorNumDefaultDataIterator {
 public:
  QorNumCollectionTupleCellExprIIterator(QorGenAlloc* alloc, const QorNumCollectionTupleCellExprI* expression,
                                         const QorAdvModelEvaluatorI* evaluator);
  void reset(bool tolerant = false) override;
  void reset(QorNum min, QorNum max, bool tolerant = false) override;

 private:
  void fetch(bool tolerant);
  const QorNumCollectionTupleCellExprI* _expression;
  const QorAdvModelEvaluatorI* _evaluator;
};

class QorSymbolCollectionTupleCellExprIIterator : public QorAnyDefaultDataIterator {
 public:
  QorSymbolCollectionTupleCellExprIIterator(QorGenAlloc* alloc, const QorSymbolCollectionTupleCellExprI* expression,
                                            const QorAdvModelEvaluatorI* evaluator);
  void reset(bool tolerant = false) override;
  void reset(QorAny item, bool tolerant = false) override;

 private:
  void fetch(bool tolerant);
  const QorSymbolCollectionTupleCellExprI* _expression;
  const QorAdvModelEvaluatorI* _evaluator;
};
