#include "language/tuples/set_iterators.h"

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/eval_expr.h"
#include "language/evaluator/set_nodes.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "modelling/env/exceptions.h"

// ---- evaluating iterators of set nodes ------------------------------------------------------

QorEvalIntCollectionExprIIterator::QorEvalIntCollectionExprIIterator(QorGenAlloc* alloc,
                                                                     QorEvalIntCollectionExprI* node)
    : QorIntDefaultDataIterator(alloc, nullptr, -QorIntMax, QorIntMax), _setNode(node) {
  QorEvalIntCollectionExprIIterator::reset(true);
}

void QorEvalIntCollectionExprIIterator::refresh(bool tolerant, bool clearFirst) {
  if (clearFirst) setCollection(nullptr);
  try {
    setCollection(_setNode->isCollectionBound() ? _setNode->getSubstitutionAsIntCollection() : nullptr);
  } catch (const QorException&) {
    if (!tolerant) throw;
    setCollection(nullptr);
  }
}

void QorEvalIntCollectionExprIIterator::reset(bool tolerant) {
  refresh(tolerant, false);
  QorIntDataIterator::reset(tolerant);
}

void QorEvalIntCollectionExprIIterator::reset(QorInt lo, QorInt hi, bool tolerant) {
  refresh(tolerant, true);
  QorIntDataIterator::reset(lo, hi, tolerant);
}

// A node that never computed its value gives the widest bounds.
QorInt QorEvalIntCollectionExprIIterator::recomputeMin() {
  if (_collection && _setNode->getStamp() == 0) return -QorIntMax;
  return QorIntDefaultDataIterator::recomputeMin();
}

QorInt QorEvalIntCollectionExprIIterator::recomputeMax() {
  if (_collection && _setNode->getStamp() == 0) return QorIntMax;
  return QorIntDefaultDataIterator::recomputeMax();
}

QorEvalNumCollectionExprIIterator::QorEvalNumCollectionExprIIterator(QorGenAlloc* alloc,
                                                                     QorEvalFloatCollectionExprI* node)
    : QorNumDefaultDataIterator(alloc, nullptr), _setNode(node) {
  QorEvalNumCollectionExprIIterator::reset(true);
}

void QorEvalNumCollectionExprIIterator::refresh(bool tolerant, bool clearFirst) {
  if (clearFirst) setCollection(nullptr);
  try {
    setCollection(_setNode->isCollectionBound() ? _setNode->getSubstitutionAsNumCollection() : nullptr);
  } catch (const QorException&) {
    if (!tolerant) throw;
    setCollection(nullptr);
  }
}

void QorEvalNumCollectionExprIIterator::reset(bool tolerant) {
  refresh(tolerant, false);
  QorNumDataIterator::reset(tolerant);
}

void QorEvalNumCollectionExprIIterator::reset(QorNum lo, QorNum hi, bool tolerant) {
  refresh(tolerant, true);
  QorNumDataIterator::reset(lo, hi, tolerant);
}

QorEvalSymbolCollectionExprIIterator::QorEvalSymbolCollectionExprIIterator(QorGenAlloc* alloc,
                                                                           QorEvalSymbolCollectionExprI* node)
    : QorAnyDefaultDataIterator(alloc, nullptr), _setNode(node) {
  QorEvalSymbolCollectionExprIIterator::reset(true);
}

void QorEvalSymbolCollectionExprIIterator::refresh(bool tolerant) {
  try {
    setCollection(_setNode->isCollectionBound() ? _setNode->getSubstitutionAsAnyCollection() : nullptr);
  } catch (const QorException&) {
    if (!tolerant) throw;
    setCollection(nullptr);
  }
}

void QorEvalSymbolCollectionExprIIterator::reset(bool tolerant) {
  refresh(tolerant);
  QorAnyDataIterator::reset(tolerant);
}

void QorEvalSymbolCollectionExprIIterator::reset(QorAny item, bool tolerant) {
  refresh(tolerant);
  QorAnyDataIterator::reset(item, tolerant);
}

// ---- iterators of set-valued tuple fields ----------------------------------------------------

namespace {

QorEvalExprI* cellNode(const QorAdvModelEvaluatorI* evaluator, const QorExtractableI* cell) {
  return evaluator ? evaluator->getExpr(cell) : nullptr;
}

}  // namespace

QorIntCollectionTupleCellExprIIterator::QorIntCollectionTupleCellExprIIterator(
    QorGenAlloc* alloc, const QorIntCollectionTupleCellExprI* expression, const QorAdvModelEvaluatorI* evaluator)
    : QorIntDefaultDataIterator(alloc, nullptr, -QorIntMax, QorIntMax), _expression(expression), _evaluator(evaluator) {
  QorIntCollectionTupleCellExprIIterator::reset(true);
}

void QorIntCollectionTupleCellExprIIterator::fetch(bool tolerant, bool clearOnFailure) {
  try {
    QorEvalExprI* node = cellNode(_evaluator, _expression);
    setCollection(node && node->isCollectionBound() ? node->getSubstitutionAsIntCollection() : nullptr);
  } catch (const QorException&) {
    if (tolerant || clearOnFailure) setCollection(nullptr);
    if (!tolerant) throw;
  }
}

void QorIntCollectionTupleCellExprIIterator::reset(bool tolerant) {
  fetch(tolerant, false);
  QorIntDataIterator::reset(tolerant);
}

void QorIntCollectionTupleCellExprIIterator::reset(QorInt lo, QorInt hi, bool tolerant) {
  fetch(tolerant, true);
  QorIntDataIterator::reset(lo, hi, tolerant);
}

QorInt QorIntCollectionTupleCellExprIIterator::recomputeMin() {
  if (_collection) {
    QorEvalExprI* node = cellNode(_evaluator, _expression);
    if (node && node->getStamp() == 0) return -QorIntMax;
  }
  return QorIntDefaultDataIterator::recomputeMin();
}

QorInt QorIntCollectionTupleCellExprIIterator::recomputeMax() {
  if (_collection) {
    QorEvalExprI* node = cellNode(_evaluator, _expression);
    if (node && node->getStamp() == 0) return QorIntMax;
  }
  return QorIntDefaultDataIterator::recomputeMax();
}

QorNumCollectionTupleCellExprIIterator::QorNumCollectionTupleCellExprIIterator(
    QorGenAlloc* alloc, const QorNumCollectionTupleCellExprI* expression, const QorAdvModelEvaluatorI* evaluator)
    : QorNumDefaultDataIterator(alloc, nullptr), _expression(expression), _evaluator(evaluator) {
  QorNumCollectionTupleCellExprIIterator::reset(true);
}

void QorNumCollectionTupleCellExprIIterator::fetch(bool tolerant) {
  try {
    QorEvalExprI* node = cellNode(_evaluator, _expression);
    setCollection(node && node->isCollectionBound() ? node->getSubstitutionAsNumCollection() : nullptr);
  } catch (const QorException&) {
    setCollection(nullptr);
    if (!tolerant) throw;
  }
}

void QorNumCollectionTupleCellExprIIterator::reset(bool tolerant) {
  fetch(tolerant);
  QorNumDataIterator::reset(tolerant);
}

void QorNumCollectionTupleCellExprIIterator::reset(QorNum lo, QorNum hi, bool tolerant) {
  fetch(tolerant);
  QorNumDataIterator::reset(lo, hi, tolerant);
}

QorSymbolCollectionTupleCellExprIIterator::QorSymbolCollectionTupleCellExprIIterator(
    QorGenAlloc* alloc, const QorSymbolCollectionTupleCellExprI* expression, const QorAdvModelEvaluatorI* evaluator)
    : QorAnyDefaultDataIterator(alloc, nullptr), _expression(expression), _evaluator(evaluator) {
  QorSymbolCollectionTupleCellExprIIterator::reset(true);
}

void QorSymbolCollectionTupleCellExprIIterator::fetch(bool tolerant) {
  try {
    QorEvalExprI* node = cellNode(_evaluator, _expression);
    setCollection(node && node->isCollectionBound() ? node->getSubstitutionAsAnyCollection() : nullptr);
  } catch (const QorException&) {
    if (!tolerant) throw;
    setCollection(nullptr);
  }
}

void QorSymbolCollectionTupleCellExprIIterator::reset(bool tolerant) {
  fetch(tolerant);
  QorAnyDataIterator::reset(tolerant);
}

void QorSymbolCollectionTupleCellExprIIterator::reset(QorAny item, bool tolerant) {
  fetch(tolerant);
  QorAnyDataIterator::reset(item, tolerant);
}
