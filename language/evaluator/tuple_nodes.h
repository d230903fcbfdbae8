// Eval nodes whose value is a tuple: the tuple expression base, tuple
// indexes, tuple patterns, tuple constants and the cells (t.c) that read one
// column of a tuple node. A tuple value is a (collection, row) pair held in a
// tuple object that the node owns and re-aims, so binding costs no allocation.
#pragma once

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/set_nodes.h"
#include "language/evaluator/symbol_nodes.h"

class QorTupleI;
class QorTupleCollectionI;
class QorTupleSetI;
class QorTupleSchemaI;
class QorTupleCellArrayI;
class QorTupleCellArray;
class QorSymbolI;
class QorMapI;

// True when a column path of collection goes on through a column that references another
// tuple set: that set's rows are not the collection's, so such a path cannot slice it.
bool QorEvalPathCrossesReference(const QorTupleCollectionI* collection, const long* path, long size);

class QorEvalTupleExprI : public QorEvalAnyExprI {
  QOR_RTTI_DECL(QorEvalTupleExprI, QorEvalAnyExprI)
 public:
  QorEvalTupleExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable);

  // The value brought up to date (null when unbound).
  QorTupleI* getTupleValue();
  // The set the values are known to come from, else the current value's collection.
  QorDiscreteDataCollectionI* getIndexer() const override;
  QorTupleCollectionI* getTupleIndexer() const;
  void useIndexer(QorDiscreteDataCollectionI* collection) override;
  void substituteTo(void*) override {}
  using QorEvalAnyExprI::substituteTo;
  long getAbsoluteIndex(QorMapI* map) override;
  void exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) override;
  long getExportedArity() const override;
  void releaseAllResources() override;

  // Binding during propagation: an equal tuple of another collection keeps
  // the old value; a different one fails.
  void bindTuple(QorTupleI* tuple);
  void excludeTuple(QorTupleI* tuple);
  // Whether a and b name the same tuple (same row, or equal cells).
  static bool SameTuple(QorTupleI* a, QorTupleI* b);

  // Root of a column path: a path of n entries from the evaluator's pool.
  virtual QorEvalPathArray* buildPathArray(long n) const;
  virtual void findSchema(const QorTupleSchemaI*& schema) const;
  virtual QorTupleI* getSubstitutionAsTuple();
  virtual long getArity() const;
  virtual bool isPattern() const { return false; }
  // The index node a path or a slicer refers to (null when none).
  virtual QorEvalTupleExprI* getTupleIndex() const { return nullptr; }
  QorTupleCellArray getOrMakeSharedExportedTupleCells();
  // Aims the slot's tuple object at (collection, row).
  QorTupleI* aim(QorTupleI** slot, QorTupleCollectionI* collection, long row);

  QorTupleCollectionI* indexer;
  QorTupleCellArrayI* sharedExportedCells;
  QorTupleI* tuple;
  QorTupleI* columnTuple;
  long keysOnly;
};

// The bound variable of a generator over a tuple set.
class QorEvalTupleIndexI : public QorEvalTupleExprI {
  QOR_RTTI_DECL(QorEvalTupleIndexI, QorEvalTupleExprI)
 public:
  QorEvalTupleIndexI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* index);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override;
  void setValueInternal(void* v) override;
  void substituteTo(void* v) override;
  void substituteTo(QorTupleI* tuple, long column) override;
  void updateStamp(unsigned long s) override;
  using QorEvalAnyExprI::updateStamp;
  QorEvalPathArray* buildPathArray(long n) const override;
  QorTupleI* getSubstitutionAsTuple() override { return getSubstitution(); }
  QorEvalTupleExprI* getTupleIndex() const override { return const_cast<QorEvalTupleIndexI*>(this); }
  // The bound tuple; QorIndex::NotSubstituted when unbound.
  QorTupleI* getSubstitution();

  QorTupleI* substitutionTuple;
};

// A tuple written from its items, <i, j, 3>: the index of a pattern
// generator, or an expression naming the tuple of its items' values.
class QorEvalTuplePatternI : public QorEvalTupleIndexI {
  QOR_RTTI_DECL(QorEvalTuplePatternI, QorEvalTupleIndexI)
 public:
  // items: count nodes from the node allocator, kept as given.
  QorEvalTuplePatternI(QorAdvModelEvaluatorI* evaluator, long count, QorEvalExprI** items,
                       QorExtractableI* pattern, long keysOnly);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void useIndexer(QorDiscreteDataCollectionI* collection) override;
  void computeValue() override;
  void setValueInternal(void* v) override;
  void substituteTo(void* v) override;
  using QorEvalTupleIndexI::substituteTo;
  void updateStamp() override;
  void updateStamp(unsigned long s) override;
  bool isConst() const override;
  bool areItemsBound() override;
  bool isPattern() const override { return true; }
  long getArity() const override { return count; }
  long getExportedArity() const override;
  long getTotalItemNumber() const override;
  QorEvalExprI* getTotalItem(long n) const;
  void exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) override;
  void exportSubstitutionAsTupleCellArray(QorTupleCellArray cells);
  // Binds every item to the matching column of the tuple.
  void propagateValue(QorTupleI* tuple);
  // The schema of the tuples the pattern names (built from the items when
  // the pattern has no indexer).
  const QorTupleSchemaI* getSchema();
  const QorTupleSchemaI* makeSchema();
  void releaseResources() override;
  QorEvalExprI* getItem(long i) const;
  long getCount() const { return count; }

  QorEvalAnyExprI* source;
  long count;
  QorEvalExprI** items;
  long ownsSchema;
  const QorTupleSchemaI* schema;
};

// A constant tuple: one shared node per tuple value.
class QorEvalTupleConstI : public QorEvalTupleExprI {
  QOR_RTTI_DECL(QorEvalTupleConstI, QorEvalTupleExprI)
 public:
  QorEvalTupleConstI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, QorTupleI* value);
  bool isConst() const override { return true; }
  bool isBound() override { return true; }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return false; }
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override {}
  void setValueInternal(void*) override {}
  void updateStamp(unsigned long s) override { stamp = s; }
  using QorEvalAnyExprI::updateStamp;
  QorTupleI* getSubstitutionAsTuple() override { return static_cast<QorTupleI*>(value); }
};

// The evaluator's shared constant node of a tuple (made on first use).
QorEvalTupleConstI* QorEvalTupleConstOf(QorAdvModelEvaluatorI* evaluator, QorTupleI* tuple,
                                        const QorExtractableI* owner);

// What the cells share: the operand, the column name and its resolved number.
struct QorEvalTupleCellLink {
  QorEvalTupleExprI* tupleExpr;
  QorSymbolI* name;
  long column;

  // Resolves the column in the operand's schema on first use; -1 when the
  // operand names no schema yet.
  long resolve();
  bool isTuplePath() const;
  // The operand's path with this column written at entry size - n - 1.
  QorEvalPathArray* buildPathArray(long n) const;
  // The operand's tuple when it is bound, else null.
  QorTupleI* operand() const;
};

// t.c over an integer column.
class QorEvalIntTupleCellExprI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntTupleCellExprI, QorEvalIntExprI)
 public:
  QorEvalIntTupleCellExprI(QorAdvModelEvaluatorI* evaluator, QorEvalTupleExprI* tuple, QorExtractableI* cell,
                           QorSymbolI* column);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isTuplePath() const override { return link.isTuplePath(); }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return true; }
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  QorEvalPathArray* buildPathArray(long n) const { return link.buildPathArray(n); }
  QorEvalTupleCellLink link;
};

// t.c over a float column.
class QorEvalNumTupleCellExprI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalNumTupleCellExprI, QorEvalFloatExprI)
 public:
  QorEvalNumTupleCellExprI(QorAdvModelEvaluatorI* evaluator, QorEvalTupleExprI* tuple, QorExtractableI* cell,
                           QorSymbolI* column);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isTuplePath() const override { return link.isTuplePath(); }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return true; }
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  QorEvalPathArray* buildPathArray(long n) const { return link.buildPathArray(n); }
  QorEvalTupleCellLink link;
};

// t.c over a string column.
class QorEvalSymbolTupleCellExprI : public QorEvalAnyExprI {
  QOR_RTTI_DECL(QorEvalSymbolTupleCellExprI, QorEvalAnyExprI)
 public:
  QorEvalSymbolTupleCellExprI(QorAdvModelEvaluatorI* evaluator, QorEvalTupleExprI* tuple, QorExtractableI* cell,
                              QorSymbolI* column);
  bool isSymbolic() const override { return true; }
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isTuplePath() const override { return link.isTuplePath(); }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return true; }
  void computeValue() override;
  void setValueInternal(void* v) override;
  long getAbsoluteIndex(QorMapI* map) override;
  QorEvalPathArray* buildPathArray(long n) const { return link.buildPathArray(n); }
  QorSymbolI* getSubstitutionAsSymbol();
  QorEvalTupleCellLink link;
};

// t.c over a column holding a nested tuple.
class QorEvalTupleTupleCellExprI : public QorEvalTupleExprI {
  QOR_RTTI_DECL(QorEvalTupleTupleCellExprI, QorEvalTupleExprI)
 public:
  QorEvalTupleTupleCellExprI(QorAdvModelEvaluatorI* evaluator, QorEvalTupleExprI* tuple, QorExtractableI* cell,
                             QorSymbolI* column, long keysOnly);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isTuplePath() const override { return link.isTuplePath(); }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return true; }
  void computeValue() override;
  void setValueInternal(void* v) override;
  void substituteTo(QorTupleI* tuple, long column) override;
  using QorEvalTupleExprI::substituteTo;
  void findSchema(const QorTupleSchemaI*& schema) const override;
  QorEvalPathArray* buildPathArray(long n) const override { return link.buildPathArray(n); }
  QorTupleI* getSubstitutionAsTuple() override;
  QorEvalTupleExprI* getTupleIndex() const override { return link.tupleExpr->getTupleIndex(); }
  QorEvalTupleCellLink link;
};

// t.c over columns holding sets: the value is the set stored in the tuple
// (never owned by the node).
class QorEvalIntCollectionTupleCellExprI : public QorEvalIntCollectionExprI {
  QOR_RTTI_DECL(QorEvalIntCollectionTupleCellExprI, QorEvalIntCollectionExprI)
 public:
  QorEvalIntCollectionTupleCellExprI(QorAdvModelEvaluatorI* evaluator, QorEvalTupleExprI* tuple,
                                     QorExtractableI* cell, QorSymbolI* column);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isTuplePath() const override { return link.isTuplePath(); }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return true; }
  bool isCollectionBound() override;
  bool isCollectionInTuple() const override { return true; }
  void computeValue() override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  void releaseResources() override;
  QorEvalTupleCellLink link;
};

class QorEvalNumCollectionTupleCellExprI : public QorEvalFloatCollectionExprI {
  QOR_RTTI_DECL(QorEvalNumCollectionTupleCellExprI, QorEvalFloatCollectionExprI)
 public:
  QorEvalNumCollectionTupleCellExprI(QorAdvModelEvaluatorI* evaluator, QorEvalTupleExprI* tuple,
                                     QorExtractableI* cell, QorSymbolI* column);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isTuplePath() const override { return link.isTuplePath(); }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return true; }
  bool isCollectionBound() override;
  bool isCollectionInTuple() const override { return true; }
  void computeValue() override;
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  void releaseResources() override;
  QorEvalTupleCellLink link;
};

class QorEvalSymbolCollectionTupleCellExprI : public QorEvalSymbolCollectionExprI {
  QOR_RTTI_DECL(QorEvalSymbolCollectionTupleCellExprI, QorEvalSymbolCollectionExprI)
 public:
  QorEvalSymbolCollectionTupleCellExprI(QorAdvModelEvaluatorI* evaluator, QorEvalTupleExprI* tuple,
                                        QorExtractableI* cell, QorSymbolI* column);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isTuplePath() const override { return link.isTuplePath(); }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return true; }
  bool isCollectionBound() override;
  bool isCollectionInTuple() const override { return true; }
  void computeValue() override;
  void setValueInternal(void* v) override;
  QorEvalTupleCellLink link;
};

// x == y and x != y over tuples: equal rows, or equal cells across sets.
class QorEvalTupleEqI : public QorEvalAnyEqI {
  QOR_RTTI_DECL(QorEvalTupleEqI, QorEvalAnyEqI)
 public:
  using QorEvalAnyEqI::QorEvalAnyEqI;
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};

class QorEvalTupleNeqI : public QorEvalAnyNeqI {
  QOR_RTTI_DECL(QorEvalTupleNeqI, QorEvalAnyNeqI)
 public:
  using QorEvalAnyNeqI::QorEvalAnyNeqI;
  void computeRange() override;
  QorEvalConstraintI* makeOpposite() override;
  void propagate() override;
};

// Hashing of the evaluator's tables keyed by structure: schemas (column
// types and key marks; equal when compatible) and pattern nodes (arity; equal
// when they hold the very same item nodes).
long QorSchemaHashFunction(const QorTupleSchemaI* schema, long buckets);
long QorSchemaCompFunction(const QorTupleSchemaI* a, const QorTupleSchemaI* b);
long QorPatternHashFunction(QorEvalTuplePatternI* pattern, long buckets);
long QorPatternCompFunction(QorEvalTuplePatternI* a, QorEvalTuplePatternI* b);

// The extractors of tuple indexes, constants, patterns, cells and generators.
void QorEvalRegisterTupleExtractors(QorEvalExtractorTable& table);
