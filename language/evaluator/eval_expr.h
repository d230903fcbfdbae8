// Eval nodes: the abstract bases every node of the model evaluator derives
// from, with their ranges, observers, stamps and range setters.
#pragma once

#include <iosfwd>
#include <vector>

#include "language/arrays/kal_object.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/rtti.h"

class QorAdvModelEvaluatorI;
class QorAllocationStack;
class QorExtractableI;
class QorEvalNormalizer;
class QorEvalExprVisitor;
class QorEvalComprehensionI;
class QorEvalConstraintPushable;
class QorDataIterator;
class QorMapI;
class QorAbstractTupleMapI;
class QorDiscreteDataCollectionI;
class QorIntCollectionI;
class QorNumCollectionI;
class QorAnyCollectionI;
class QorTupleI;
class QorTupleCellArray;
class QorIntExprI;
class QorNumExprI;

// Integer infinity of the evaluator: 2^53 - 1.
inline constexpr long QorEvalIntInf = 9007199254740991L;

enum QorInvalidExprType {
  QorInvalidModByZero = 0,
  QorInvalidDivByZero = 1,
  QorInvalidPowOfNeg = 2,
  QorInvalidLogOfNeg = 3,
  QorInvalidOther = 4,
  QorInvalidIndex = 5,
  QorInvalidOrdValueNotFound = 6,
  QorInvalidEmptyCollection = 7,
  QorInvalidEmptyRange = 8,
  QorInvalidOutOfRangeIntervalValue = 9,
  QorInvalidCumulNegativeValue = 10,
  QorInvalidNaN = 11,
  QorInvalidDomain = 12
};

// A mathematically invalid expression (division by zero, NaN, ...).
class QorInvalidExpression : public QorException {
 public:
  QorInvalidExpression(QorInvalidExprType type, QorExtractableI* extractable);
  QorInvalidExpression(QorInvalidExprType type, QorExtractableI* extractable, QorKalObject value1,
                       QorKalObject value2);
  QorExtractableI* getExtractable() const { return extractable; }
  const QorKalObject& getValue1() const { return value1; }
  const QorKalObject& getValue2() const { return value2; }
  QorInvalidExprType getType() const { return type; }
  // Message key under which the error handler reports this type.
  static const char* GetMessageKey(long type);
  // Whether the report carries the second value.
  static bool PrintsSecondValue(long type) { return type != 7 && type != 11; }

  QorExtractableI* extractable;
  QorKalObject value1;
  QorKalObject value2;
  QorInvalidExprType type;
};

class QorEvalExprI;

// Visitor over eval nodes: index nodes call visitIndex, others visit, and
// every node then calls visitChildren once per operand.
class QorEvalExprVisitor {
 public:
  virtual ~QorEvalExprVisitor() {}
  virtual void visit(const QorEvalExprI*) {}
  virtual void visitIndex(const QorEvalExprI*) {}
  virtual void visitChildren(const QorEvalExprI* parent, const QorEvalExprI* child);
};

// Collects the index nodes under a node into its caller's array.
class QorEvalIndexCollector : public QorEvalExprVisitor {
 public:
  explicit QorEvalIndexCollector(std::vector<const QorEvalExprI*>* indexes) : indexes(indexes) {}
  void visitIndex(const QorEvalExprI* node) override { indexes->push_back(node); }
  std::vector<const QorEvalExprI*>* indexes;
};

// List cell in which nodes are chained (filters, model members).
struct QorEvalExprCell {
  QorEvalExprCell(QorEvalExprCell* n, QorEvalExprI* e) : next(n), node(e) {}
  QorEvalExprCell* next;
  QorEvalExprI* node;
};

// {next, value} cell of the evaluator's pool, queue rings and pattern stack.
struct QorEvalAnyCell {
  QorEvalAnyCell* next;
  void* value;
};

struct QorEvalIteratorCell {
  QorEvalIteratorCell* next;
  QorDataIterator* iterator;
};

class QorEvalExprI : public QorRtti {
  QOR_RTTI_DECL(QorEvalExprI, QorRtti)
 public:
  QorEvalExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable);
  ~QorEvalExprI() override {}
  // Nodes live in the evaluator's allocators and are never deleted one by one.
  static void* operator new(size_t, void* where) { return where; }
  static void* operator new(size_t size, QorAllocationStack* stack);
  static void operator delete(void*, void*) {}
  static void operator delete(void*, QorAllocationStack*) {}
  static void operator delete(void*) {}

  virtual void notifyInternal() {}
  virtual void display(std::ostream& os) const;
  virtual bool isNumeric() const { return false; }
  virtual bool isInteger() const { return false; }
  virtual bool isSymbolic() const { return false; }
  virtual bool isAny() const { return false; }
  virtual bool isConstraint() const { return false; }
  virtual bool isModel() const { return false; }
  virtual bool isTuplePath() const { return false; }
  virtual void substituteTo(QorTupleI* tuple, long column);
  // Writes the node's value into cells from position on, advancing it.
  virtual void exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells);
  // Number of cells the export writes; of leaf items under the node.
  virtual long getExportedArity() const { return 1; }
  virtual long getTotalItemNumber() const { return 1; }
  virtual void normalize(QorEvalNormalizer& normalizer) = 0;
  virtual void addObserver(QorEvalExprI* node);
  virtual void accept(QorEvalExprVisitor* visitor) const = 0;
  virtual bool generatesDuplicates(QorEvalComprehensionI* comprehension) const;
  virtual bool isCollectionBound();
  virtual long getCollectionSize() const;
  virtual QorDataIterator* makeIntCollectionIterator_internal();
  virtual QorDataIterator* makeNumCollectionIterator_internal();
  virtual QorDataIterator* makeAnyCollectionIterator_internal();
  virtual QorDataIterator* makeTupleCollectionIterator_internal();
  virtual QorDataIterator* getOrMakeSharedIntCollectionIterator();
  virtual QorDataIterator* getOrMakeSharedNumCollectionIterator();
  virtual QorDataIterator* getOrMakeSharedAnyCollectionIterator();
  virtual QorDataIterator* getOrMakeSharedTupleCollectionIterator();
  virtual void* getFreeCopyOfValue();
  virtual QorIntCollectionI* getSubstitutionAsIntCollection() const;
  virtual QorNumCollectionI* getSubstitutionAsNumCollection() const;
  virtual QorAnyCollectionI* getSubstitutionAsAnyCollection() const;
  virtual bool isCollectionConst() const { return false; }
  virtual bool isCollectionInTuple() const { return false; }
  virtual bool isCollectionSubMap() const { return false; }
  virtual bool isConst() const { return false; }
  virtual bool isRangeConst() const { return false; }
  virtual void updateStamp();
  // Iterators made by the node let go of their sets (the node's own set,
  // for nodes that build one, goes back too).
  virtual void releaseResources();
  // The same, forgetting the iterators the node made.
  virtual void releaseAllResources();

  QorAdvModelEvaluatorI* getEvaluator() const { return evaluator; }
  QorExtractableI* getExtractable() const { return extractable; }
  bool isGround() const { return (flags & 1) != 0; }
  bool isDecision() const { return (flags & 2) != 0; }
  unsigned long getStamp() const { return stamp; }
  long getObserverCount() const { return observerCount; }
  QorEvalExprI* getObserver(long i) const { return observers[i]; }

  bool isObservedBy(QorEvalExprI* node) const;
  void reset();
  void notify();
  void notifyObservers();
  [[noreturn]] void fail();
  [[noreturn]] void propagateIncorrectExpression(QorInvalidExprType type, QorExtractableI* extractable,
                                                 QorKalObject value1, QorKalObject value2);

  QorAdvModelEvaluatorI* evaluator;
  void* indexKey;
  int valueKind;
  unsigned char isAggregateSet;
  unsigned char flags;
  QorEvalExprI** observers;
  long observerCount;
  long observerCapacity;
  QorDataIterator* sharedIterator;
  QorEvalIteratorCell* ownedIterators;
  unsigned long stamp;
  QorExtractableI* extractable;

 protected:
  bool isStale() const;

 private:
  enum SharedKind { SharedInt, SharedNum, SharedAny, SharedTuple };
  QorDataIterator* getOrMakeShared(SharedKind kind);
};

class QorEvalIndexExprI : public QorEvalExprI {
  QOR_RTTI_DECL(QorEvalIndexExprI, QorEvalExprI)
 public:
  using QorEvalExprI::QorEvalExprI;
  virtual bool isBound() = 0;
  // Position of the node's current value in the map's first dimension.
  virtual long getAbsoluteIndex(QorMapI* map);
  virtual void useIndexer(QorDiscreteDataCollectionI*) {}
  virtual QorDiscreteDataCollectionI* getIndexer() const { return nullptr; }
  virtual bool areItemsBound() { return isBound(); }
};

class QorEvalNumExprI : public QorEvalIndexExprI {
  QOR_RTTI_DECL(QorEvalNumExprI, QorEvalIndexExprI)
 public:
  using QorEvalIndexExprI::QorEvalIndexExprI;
  bool isNumeric() const override { return true; }
  virtual void getRange(double& lo, double& hi) = 0;
  virtual double getLB() = 0;
  virtual double getUB() = 0;
  virtual double getTheLB() { return getLB(); }
  virtual double getTheUB() { return getUB(); }
  virtual void setLB(double v) = 0;
  virtual void setUB(double v) = 0;
  virtual void setRange(double lo, double hi) = 0;
  virtual bool hasSubstitutionAsNum() { return isBound(); }
  virtual double getSubstitutionAsNum() { return getLB(); }
  virtual bool hasSubstitutionExpr(long) const { return false; }
  // The ground modelling expression the node stands for, when it has one.
  virtual QorNumExprI* getSubstitutionAsNumExpr() const { return nullptr; }
  virtual bool supportSubstitution() const { return true; }
  void substituteTo(QorTupleI* tuple, long column) override;
};

class QorEvalIntExprI : public QorEvalNumExprI {
  QOR_RTTI_DECL(QorEvalIntExprI, QorEvalNumExprI)
 public:
  QorEvalIntExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable)
      : QorEvalNumExprI(evaluator, extractable), min(-QorEvalIntInf), max(QorEvalIntInf) {}
  QorEvalIntExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, long lo, long hi)
      : QorEvalNumExprI(evaluator, extractable), min(lo), max(hi) {}

  bool isInteger() const override { return true; }
  bool isBound() override;
  void getRange(double& lo, double& hi) override;
  double getLB() override;
  double getUB() override;
  double getTheLB() override { return static_cast<double>(min); }
  double getTheUB() override { return static_cast<double>(max); }
  void setLB(double v) override;
  void setUB(double v) override;
  void setRange(double lo, double hi) override;
  long getAbsoluteIndex(QorMapI* map) override;

  virtual void computeRange() = 0;
  virtual void setRangeInternal(long lo, long hi) = 0;
  virtual void substituteTo(long v);
  using QorEvalNumExprI::substituteTo;
  virtual void updateStamp(unsigned long stamp);
  using QorEvalExprI::updateStamp;
  virtual bool hasSubstitutionAsInt() { return isBound(); }
  virtual long getSubstitutionAsInt() { refresh(); return min; }
  virtual QorIntExprI* getSubstitutionAsIntExpr() const { return nullptr; }
  virtual void assertFailed(QorExtractableI*) {}
  void substituteTo(QorTupleI* tuple, long column) override;
  void exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) override;

  void refresh();
  long getMin() { refresh(); return min; }
  long getMax() { refresh(); return max; }
  void setMin(long v);
  void setMax(long v);
  void setRange(long lo, long hi);
  void removeRange(long lo, long hi);

  long min;
  long max;

 private:
  void tighten(long lo, long hi);
};

class QorEvalFloatExprI : public QorEvalNumExprI {
  QOR_RTTI_DECL(QorEvalFloatExprI, QorEvalNumExprI)
 public:
  QorEvalFloatExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable);
  QorEvalFloatExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable, double lo, double hi);

  bool isBound() override;
  void getRange(double& lo, double& hi) override;
  double getLB() override;
  double getUB() override;
  double getTheLB() override { return lb; }
  double getTheUB() override { return ub; }
  void setLB(double v) override;
  void setUB(double v) override;
  void setRange(double lo, double hi) override;
  long getAbsoluteIndex(QorMapI* map) override;
  void exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) override;

  virtual void computeRange() = 0;
  virtual void setRangeInternal(double lo, double hi) = 0;
  virtual void substituteTo(double v);
  using QorEvalNumExprI::substituteTo;
  virtual void updateStamp(unsigned long stamp);
  using QorEvalExprI::updateStamp;

  void refresh();

  double lb;
  double ub;

 private:
  void tighten(double lo, double hi);
};

class QorEvalConstraintI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalConstraintI, QorEvalIntExprI)
 public:
  QorEvalConstraintI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable)
      : QorEvalIntExprI(evaluator, extractable, 0, 1),
        pushable(nullptr), posted(0), opposite(nullptr), notifyInhibited(0) {}

  bool isConstraint() const override { return true; }
  void notifyInternal() override;
  void addObserver(QorEvalExprI* node) override;
  void setRangeInternal(long lo, long hi) override;

  virtual QorEvalConstraintI* makeOpposite() { return nullptr; }
  // A false instance reports its label through the evaluator's label
  // callback, or lets the labels inside it report.
  void assertFailed(QorExtractableI* constraint) override;
  virtual void propagate() = 0;
  virtual void post() = 0;
  virtual void metaPost(QorEvalExprI* observer) = 0;
  virtual void assertMetaFailed() {}

  bool isTrue();
  bool isFalse();
  int check();
  QorEvalConstraintI* getOpposite();

  QorEvalConstraintPushable* pushable;
  long posted;
  QorEvalConstraintI* opposite;
  long notifyInhibited;
};

class QorEvalAnyExprI : public QorEvalIndexExprI {
  QOR_RTTI_DECL(QorEvalAnyExprI, QorEvalIndexExprI)
 public:
  QorEvalAnyExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable)
      : QorEvalIndexExprI(evaluator, extractable), value(nullptr) {}

  bool isAny() const override { return true; }
  bool isBound() override;
  virtual void computeValue() = 0;
  virtual void setValueInternal(void* v) = 0;
  virtual void substituteTo(void* v);
  void substituteTo(QorTupleI* tuple, long column) override;
  void exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) override;
  virtual void updateStamp(unsigned long stamp);
  using QorEvalExprI::updateStamp;

  void computeUpdateValue();
  void* getValue();
  void setValue(void* v);
  void removeValue(void* v);

  void* value;
};
