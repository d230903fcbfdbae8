// Set-valued eval nodes: the bases per element type, the constant sets and
// the integer and float ranges.
#pragma once

#include "language/evaluator/eval_expr.h"

class QorDataCollectionI;
class QorIntCollectionI;
class QorNumCollectionI;
class QorAnyCollectionI;
class QorIntRangeExprI;
class QorIntRangeAsIntSetExprI;
class QorNumRangeExprI;

// Sort sense of a set a node builds: 10 unsorted, 11 ascending, 12 descending.
long QorEvalSortSenseOf(const QorExtractableI* object);

// Ends a collection a node owned, unless the environment's end-collection
// callback says someone else shares it.
void QorEvalReleaseCollection(QorEnvI* env, QorDataCollectionI* collection);

// The range of an integer set node is the hull of its possible elements.
class QorEvalIntCollectionExprI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntCollectionExprI, QorEvalIntExprI)
 public:
  QorEvalIntCollectionExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object);
  virtual void computeValue() = 0;
  void computeUpdateValue();
  bool isBound() override { return isCollectionBound(); }
  bool isConst() const override { return constant != 0; }
  long getCollectionSize() const override;
  QorDataIterator* makeIntCollectionIterator_internal() override;
  void* getFreeCopyOfValue() override;
  QorIntCollectionI* getSubstitutionAsIntCollection() const override;
  // A set-valued field of a tuple built per instantiation gets a copy of the set.
  void exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) override;
  // Owning nodes: the set goes back (ended unless shared) and the node forgets it.
  void releaseResources() override;

  QorIntCollectionI* value;
  long sortSense;
  long exported;
  long constant;
};

class QorEvalFloatCollectionExprI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalFloatCollectionExprI, QorEvalFloatExprI)
 public:
  QorEvalFloatCollectionExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object);
  virtual void computeValue() = 0;
  void computeUpdateValue();
  bool isBound() override { return isCollectionBound(); }
  long getCollectionSize() const override;
  QorDataIterator* makeNumCollectionIterator_internal() override;
  void* getFreeCopyOfValue() override;
  QorNumCollectionI* getSubstitutionAsNumCollection() const override;
  // The value as a collection (a float set, or a continuous range).
  QorDataCollectionI* getSubstitutionAsDataCollection() const;
  void exportSubstitutionAsTupleCellArray(long& position, QorTupleCellArray cells) override;
  void releaseResources() override;

  QorDataCollectionI* value;
  long sortSense;
  long exported;
};

class QorEvalSymbolCollectionExprI : public QorEvalAnyExprI {
  QOR_RTTI_DECL(QorEvalSymbolCollectionExprI, QorEvalAnyExprI)
 public:
  QorEvalSymbolCollectionExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object);
  bool isBound() override { return isCollectionBound(); }
  long getCollectionSize() const override;
  QorDataIterator* makeAnyCollectionIterator_internal() override;
  QorAnyCollectionI* getSubstitutionAsAnyCollection() const override;

  long sortSense;
  long exported;
};

// Constant sets: the collection given at construction, never owned.
class QorEvalIntCollectionConstI : public QorEvalIntCollectionExprI {
  QOR_RTTI_DECL(QorEvalIntCollectionConstI, QorEvalIntCollectionExprI)
 public:
  QorEvalIntCollectionConstI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, void* collection);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor*) const override {}
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return false; }
  bool isCollectionBound() override { return true; }
  long getCollectionSize() const override;
  QorDataIterator* makeIntCollectionIterator_internal() override;
  QorIntCollectionI* getSubstitutionAsIntCollection() const override { return value; }
  bool isCollectionConst() const override { return true; }
  bool isBound() override { return true; }
  void computeRange() override {}
  void setRangeInternal(long, long) override {}
  void computeValue() override {}
  void releaseResources() override { QorEvalExprI::releaseResources(); }
  void* getFreeCopyOfValue() override;
};

class QorEvalFloatCollectionConstI : public QorEvalFloatCollectionExprI {
  QOR_RTTI_DECL(QorEvalFloatCollectionConstI, QorEvalFloatCollectionExprI)
 public:
  QorEvalFloatCollectionConstI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, void* collection);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override;
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return false; }
  bool isCollectionBound() override { return true; }
  long getCollectionSize() const override;
  QorDataIterator* makeNumCollectionIterator_internal() override;
  bool isCollectionConst() const override { return true; }
  bool isConst() const override { return true; }
  bool isBound() override { return true; }
  void computeRange() override {}
  void setRangeInternal(double, double) override {}
  void computeValue() override {}
  void releaseResources() override { QorEvalExprI::releaseResources(); }
  void* getFreeCopyOfValue() override;
};

class QorEvalSymbolCollectionConstI : public QorEvalSymbolCollectionExprI {
  QOR_RTTI_DECL(QorEvalSymbolCollectionConstI, QorEvalSymbolCollectionExprI)
 public:
  QorEvalSymbolCollectionConstI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, void* collection);
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* visitor) const override;
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return false; }
  bool isCollectionBound() override { return true; }
  long getCollectionSize() const override;
  QorDataIterator* makeAnyCollectionIterator_internal() override;
  bool isCollectionConst() const override { return true; }
  bool isConst() const override { return true; }
  bool isBound() override { return true; }
  bool isSymbolic() const override { return true; }
  void computeValue() override {}
  void setValueInternal(void*) override {}
  void* getFreeCopyOfValue() override;
};

// lo..hi over two integer nodes; owns the range it builds.
class QorEvalIntRangeExprI : public QorEvalIntCollectionExprI {
  QOR_RTTI_DECL(QorEvalIntRangeExprI, QorEvalIntCollectionExprI)
 public:
  QorEvalIntRangeExprI(QorAdvModelEvaluatorI* evaluator, const QorIntRangeExprI* object, QorEvalIntExprI* lo,
                       QorEvalIntExprI* hi);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isCollectionBound() override;
  long getCollectionSize() const override;
  QorDataIterator* makeIntCollectionIterator_internal() override;
  void* getFreeCopyOfValue() override;
  bool isRangeConst() const override { return constant != 0; }
  void computeRange() override;
  void setRangeInternal(long lo, long hi) override;
  void computeValue() override;
  // The bounds when both are known (true), for iterators that follow them.
  bool getBounds(long& lo, long& hi);

  QorEvalIntExprI* lower;
  QorEvalIntExprI* upper;

 protected:
  QorEvalIntRangeExprI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalIntExprI* lo,
                       QorEvalIntExprI* hi);
};

// The same range stored as an integer set.
class QorEvalIntRangeAsIntSetExprI : public QorEvalIntRangeExprI {
  QOR_RTTI_DECL(QorEvalIntRangeAsIntSetExprI, QorEvalIntRangeExprI)
 public:
  QorEvalIntRangeAsIntSetExprI(QorAdvModelEvaluatorI* evaluator, const QorIntRangeAsIntSetExprI* object,
                               QorEvalIntExprI* lo, QorEvalIntExprI* hi);
  void computeValue() override;
};

class QorEvalNumRangeExprI : public QorEvalFloatCollectionExprI {
  QOR_RTTI_DECL(QorEvalNumRangeExprI, QorEvalFloatCollectionExprI)
 public:
  QorEvalNumRangeExprI(QorAdvModelEvaluatorI* evaluator, const QorNumRangeExprI* object, QorEvalNumExprI* lo,
                       QorEvalNumExprI* hi);
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  bool isCollectionBound() override;
  bool isConst() const override { return false; }
  void computeRange() override;
  void setRangeInternal(double lo, double hi) override;
  void computeValue() override;

  QorEvalNumExprI* lower;
  QorEvalNumExprI* upper;
  long constant;
};
