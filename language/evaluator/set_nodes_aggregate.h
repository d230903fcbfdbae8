// Eval nodes of the set-valued aggregates (set comprehensions, union and
// intersection over generators) and of accesses into arrays of sets whose
// indexes are expressions.
#pragma once

#include "language/evaluator/set_nodes.h"
#include "language/evaluator/tuple_nodes.h"
#include "language/evaluator/tuple_set_nodes.h"

class QorEvalComprehensionNodeI;
class QorExtendedComprehensionI;
class QorTupleSchemaI;

// What the four aggregate families share: the comprehension, its node, the
// body's node and the kind (0 set, 1 union, 2 intersection). A value that
// depends on no index outside the comprehension is computed once.
struct QorEvalAggregateSetPart {
  QorExtendedComprehensionI* comprehension;
  QorEvalComprehensionNodeI* node;
  QorEvalExprI* body;
  long kind;
  long ground;
  long computed;
  void accept(const QorEvalExprI* owner, QorEvalExprVisitor* visitor) const;
};

class QorEvalIntAggregateSetI : public QorEvalIntCollectionExprI {
  QOR_RTTI_DECL(QorEvalIntAggregateSetI, QorEvalIntCollectionExprI)
 public:
  QorEvalIntAggregateSetI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalAggregateSetPart part);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override;
  void computeRange() override {}
  void setRangeInternal(long, long) override {}
  void computeValue() override;
  QorEvalAggregateSetPart part;
};

class QorEvalNumAggregateSetI : public QorEvalFloatCollectionExprI {
  QOR_RTTI_DECL(QorEvalNumAggregateSetI, QorEvalFloatCollectionExprI)
 public:
  QorEvalNumAggregateSetI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalAggregateSetPart part);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override;
  void computeRange() override {}
  void setRangeInternal(double, double) override {}
  void computeValue() override;
  QorEvalAggregateSetPart part;
};

class QorEvalSymbolAggregateSetI : public QorEvalSymbolCollectionExprI {
  QOR_RTTI_DECL(QorEvalSymbolAggregateSetI, QorEvalSymbolCollectionExprI)
 public:
  QorEvalSymbolAggregateSetI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object,
                             QorEvalAggregateSetPart part);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override;
  void computeValue() override;
  void setValueInternal(void* v) override;
  void releaseResources() override;
  QorEvalAggregateSetPart part;
};

class QorEvalTupleAggregateSetI : public QorEvalTupleSetExprI {
  QOR_RTTI_DECL(QorEvalTupleAggregateSetI, QorEvalTupleSetExprI)
 public:
  QorEvalTupleAggregateSetI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalAggregateSetPart part,
                            const QorTupleSchemaI* schema);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override;
  void computeValue() override;
  void releaseResources() override;
  QorEvalAggregateSetPart part;
  const QorTupleSchemaI* schema;
  QorEvalAnyCell* retired = nullptr;
};

// The index nodes of an access chain, outermost first, over the whole array.
struct QorEvalSetSubMapPart {
  QorEvalIndexExprI** indexes;
  long count;
  QorMapI* map;
  bool areIndexesBound() const;
  // The set the bound indexes designate (QorMapOutOfBoundException outside).
  QorDiscreteDataCollectionI* item() const;
  void accept(const QorEvalExprI* owner, QorEvalExprVisitor* visitor) const;
  void normalize(QorEvalNormalizer& normalizer) const;
};

// The set belongs to the array: the nodes never end it.
class QorEvalIntCollectionSubMapI : public QorEvalIntCollectionExprI {
  QOR_RTTI_DECL(QorEvalIntCollectionSubMapI, QorEvalIntCollectionExprI)
 public:
  QorEvalIntCollectionSubMapI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalSetSubMapPart part);
  void normalize(QorEvalNormalizer& normalizer) override { part.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override { return part.areIndexesBound(); }
  bool isCollectionSubMap() const override { return true; }
  void computeRange() override {}
  void setRangeInternal(long, long) override {}
  void computeValue() override;
  void releaseResources() override;
  QorEvalSetSubMapPart part;
};

class QorEvalNumCollectionSubMapI : public QorEvalFloatCollectionExprI {
  QOR_RTTI_DECL(QorEvalNumCollectionSubMapI, QorEvalFloatCollectionExprI)
 public:
  QorEvalNumCollectionSubMapI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalSetSubMapPart part);
  void normalize(QorEvalNormalizer& normalizer) override { part.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override { return part.areIndexesBound(); }
  bool isCollectionSubMap() const override { return true; }
  void computeRange() override {}
  void setRangeInternal(double, double) override {}
  void computeValue() override;
  void releaseResources() override;
  QorEvalSetSubMapPart part;
};

class QorEvalSymbolCollectionSubMapI : public QorEvalSymbolCollectionExprI {
  QOR_RTTI_DECL(QorEvalSymbolCollectionSubMapI, QorEvalSymbolCollectionExprI)
 public:
  QorEvalSymbolCollectionSubMapI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object,
                                 QorEvalSetSubMapPart part);
  void normalize(QorEvalNormalizer& normalizer) override { part.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override { return part.areIndexesBound(); }
  bool isCollectionSubMap() const override { return true; }
  void computeValue() override;
  void setValueInternal(void* v) override;
  QorEvalSetSubMapPart part;
};

class QorEvalTupleSetSubMapI : public QorEvalTupleSetExprI {
  QOR_RTTI_DECL(QorEvalTupleSetSubMapI, QorEvalTupleSetExprI)
 public:
  QorEvalTupleSetSubMapI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalSetSubMapPart part);
  void normalize(QorEvalNormalizer& normalizer) override { part.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override { return part.areIndexesBound(); }
  bool isCollectionSubMap() const override { return true; }
  void computeValue() override;
  QorEvalSetSubMapPart part;
};

// union (0), inter (1), exclude (2) and symExclude (3) of two set nodes: a new
// set in the order of the first operand, then the second. A value that
// depends on no index is computed once.
struct QorEvalSetBinaryPart {
  QorEvalExprI* left;
  QorEvalExprI* right;
  long op;
  long ground;
  long computed;
  void accept(const QorEvalExprI* owner, QorEvalExprVisitor* visitor) const;
  void normalize(QorEvalNormalizer& normalizer) const;
};

class QorEvalIntCollectionBinaryI : public QorEvalIntCollectionExprI {
  QOR_RTTI_DECL(QorEvalIntCollectionBinaryI, QorEvalIntCollectionExprI)
 public:
  QorEvalIntCollectionBinaryI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalSetBinaryPart part);
  void normalize(QorEvalNormalizer& normalizer) override { part.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override;
  void computeRange() override {}
  void setRangeInternal(long, long) override {}
  void computeValue() override;
  QorEvalSetBinaryPart part;
};

class QorEvalNumCollectionBinaryI : public QorEvalFloatCollectionExprI {
  QOR_RTTI_DECL(QorEvalNumCollectionBinaryI, QorEvalFloatCollectionExprI)
 public:
  QorEvalNumCollectionBinaryI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalSetBinaryPart part);
  void normalize(QorEvalNormalizer& normalizer) override { part.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override;
  void computeRange() override {}
  void setRangeInternal(double, double) override {}
  void computeValue() override;
  QorEvalSetBinaryPart part;
};

class QorEvalSymbolCollectionBinaryI : public QorEvalSymbolCollectionExprI {
  QOR_RTTI_DECL(QorEvalSymbolCollectionBinaryI, QorEvalSymbolCollectionExprI)
 public:
  QorEvalSymbolCollectionBinaryI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object,
                                 QorEvalSetBinaryPart part);
  void normalize(QorEvalNormalizer& normalizer) override { part.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override;
  void computeValue() override;
  void setValueInternal(void* v) override;
  void releaseResources() override;
  QorEvalSetBinaryPart part;
};

// The position of a string node's value in a stored set; the whole span of
// positions while the string is not known.
class QorEvalSymbolSetOrdI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalSymbolSetOrdI, QorEvalIntExprI)
 public:
  QorEvalSymbolSetOrdI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalAnyExprI* item,
                       QorDiscreteDataCollectionI* set);
  void normalize(QorEvalNormalizer& normalizer) override { item->normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  QorEvalAnyExprI* item;
  QorDiscreteDataCollectionI* set;

 private:
  long position();
};

// The position of a tuple node's value in a tuple-set node's value.
class QorEvalTupleSetOrdI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalTupleSetOrdI, QorEvalIntExprI)
 public:
  QorEvalTupleSetOrdI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalExprI* tuple,
                      QorEvalTupleSetExprI* set);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  QorEvalExprI* tuple;
  QorEvalTupleSetExprI* set;

 private:
  long position();
};

// next, prev, nextc and prevc of a tuple in a tuple set: the row `step`
// places after (or before) the tuple's row, a row of the set.
class QorEvalTupleSetMoveI : public QorEvalTupleExprI {
  QOR_RTTI_DECL(QorEvalTupleSetMoveI, QorEvalTupleExprI)
 public:
  QorEvalTupleSetMoveI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalTupleExprI* tuple,
                       QorEvalTupleSetExprI* set, QorEvalExprI* step, bool next, bool circular);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override;
  void setValueInternal(void*) override;
  void findSchema(const QorTupleSchemaI*& schema) const override;
  QorEvalTupleExprI* operand;
  QorEvalTupleSetExprI* set;
  QorEvalExprI* step;  // null: one place
  bool next;
  bool circular;
};

// The number of items of a set node's value (kind 0 integers, 1 floats,
// 2 strings); [0, inf] while the value is not known.
class QorEvalSetCardI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalSetCardI, QorEvalIntExprI)
 public:
  QorEvalSetCardI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalExprI* set, long kind);
  void normalize(QorEvalNormalizer& normalizer) override { set->normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  QorEvalExprI* set;
  long kind;

 private:
  long count();
};

// 1 when the element node's value is in the set node's value, else 0 (kind 0
// integer set, 1 float set, 2 string set, 3 tuple set); [0, 1] while either is
// not known.
class QorEvalSetMemberI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalSetMemberI, QorEvalIntExprI)
 public:
  QorEvalSetMemberI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalExprI* element,
                    QorEvalExprI* set, long kind);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  QorEvalExprI* element;
  QorEvalExprI* set;
  long kind;
  // Set for the position of the element instead of its membership.
  long position = 0;

 private:
  long truth();
};

// The items' values of a set by extension (kind 0 integers, 1 floats, 2
// strings), each once in the written order; unknown while an item is.
struct QorEvalSetExtensionPart {
  QorEvalExprI** items;
  long count;
  long kind;
  long ground;
  long computed;
  void accept(const QorEvalExprI* owner, QorEvalExprVisitor* visitor) const;
  void normalize(QorEvalNormalizer& normalizer) const;
  bool bound() const;
};

class QorEvalIntSetExtensionI : public QorEvalIntCollectionExprI {
  QOR_RTTI_DECL(QorEvalIntSetExtensionI, QorEvalIntCollectionExprI)
 public:
  QorEvalIntSetExtensionI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalSetExtensionPart part);
  void normalize(QorEvalNormalizer& normalizer) override { part.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override { return part.bound(); }
  void computeRange() override {}
  void setRangeInternal(long, long) override {}
  void computeValue() override;
  QorEvalSetExtensionPart part;
};

class QorEvalNumSetExtensionI : public QorEvalFloatCollectionExprI {
  QOR_RTTI_DECL(QorEvalNumSetExtensionI, QorEvalFloatCollectionExprI)
 public:
  QorEvalNumSetExtensionI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalSetExtensionPart part);
  void normalize(QorEvalNormalizer& normalizer) override { part.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override { return part.bound(); }
  void computeRange() override {}
  void setRangeInternal(double, double) override {}
  void computeValue() override;
  QorEvalSetExtensionPart part;
};

class QorEvalSymbolSetExtensionI : public QorEvalSymbolCollectionExprI {
  QOR_RTTI_DECL(QorEvalSymbolSetExtensionI, QorEvalSymbolCollectionExprI)
 public:
  QorEvalSymbolSetExtensionI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalSetExtensionPart part);
  void normalize(QorEvalNormalizer& normalizer) override { part.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override { return part.bound(); }
  void computeValue() override;
  void setValueInternal(void* v) override;
  void releaseResources() override;
  QorEvalSetExtensionPart part;
};

class QorEvalTupleSetExtensionI : public QorEvalTupleSetExprI {
  QOR_RTTI_DECL(QorEvalTupleSetExtensionI, QorEvalTupleSetExprI)
 public:
  QorEvalTupleSetExtensionI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalSetExtensionPart part,
                            const QorTupleSchemaI* schema);
  void normalize(QorEvalNormalizer& normalizer) override { part.normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override { part.accept(this, visitor); }
  bool isCollectionBound() override;
  void computeValue() override;
  void releaseResources() override;
  QorEvalSetExtensionPart part;
  const QorTupleSchemaI* schema;
  QorEvalAnyCell* retired = nullptr;
};

// Registers the extractors of the aggregate set expressions, of the set
// accesses and of extended comprehensions.
void QorEvalRegisterSetAggregateExtractors(QorEvalExtractorTable& table);
