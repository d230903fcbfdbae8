// Generator nodes: one index of a comprehension bound in turn to the values
// of a set through a data iterator, with the filters decidable at its level.
#pragma once

#include <iosfwd>

#include "language/evaluator/eval_expr.h"

class QorDataIterator;
class QorIntDataIterator;
class QorNumDataIterator;
class QorAnyDataIterator;
class QorGeneratorI;
class QorIntGeneratorI;
class QorNumGeneratorI;
class QorConstraintI;
class QorEvalHomomorphismI;

class QorEvalGeneratorI : public QorEvalExprI {
  QOR_RTTI_DECL(QorEvalGeneratorI, QorEvalExprI)
 public:
  // Without a modelling generator: the generator is its own key.
  QorEvalGeneratorI(QorAdvModelEvaluatorI* evaluator, QorDataIterator* iterator);
  // Takes over the modelling generator's filters (their nodes must exist).
  QorEvalGeneratorI(QorAdvModelEvaluatorI* evaluator, QorDataIterator* iterator, const QorGeneratorI* generator);

  virtual void pushSlicer(QorEvalAnyCell* cell);
  virtual bool isDummy() const { return false; }
  virtual bool isIntGenerator() const { return false; }
  virtual bool isNumGenerator() const { return false; }
  virtual bool isSymbolGenerator() const { return false; }
  virtual bool isTupleGenerator() const { return false; }
  virtual bool isPatternGenerator() const { return false; }
  virtual void attachHomomorphism(QorEvalHomomorphismI* h);
  virtual void trace(std::ostream& os) const;
  virtual void updateIndexStamp(unsigned long stamp) = 0;
  virtual void push() = 0;
  virtual void pop() = 0;
  virtual void close() {}
  virtual bool substitute() = 0;
  // The node the generator binds (null for a dummy generator).
  virtual QorEvalExprI* getIndexNode() const { return nullptr; }
  // Integer range still open to the index, when the generator knows it.
  virtual bool getIndexIntRange(long& lo, long& hi) const;
  bool collectionGeneratesDuplicates() const;

  void normalize(QorEvalNormalizer& normalizer) override;
  bool generatesDuplicates(QorEvalComprehensionI* comprehension) const override;

  // Moves the data iterator on; false when it is exhausted.
  bool next();

  void flattenFilters();
  void flattenFilter(QorAdvModelEvaluatorI* evaluator, QorConstraintI* filter);
  QorEvalExprCell* popFilters();
  void pushFilter(QorEvalExprCell* cell);
  // Appends a filter node in a new cell.
  void addFilter(QorEvalExprI* filter);
  bool hasFilters() const { return filters != nullptr; }
  bool propagateFilters() const;
  virtual void postFilters() const;
  virtual void metaPostFilters(QorEvalExprI* observer);
  void setCollectionExpr(QorEvalExprI* set);
  QorDataIterator* getIterator() const { return iterator; }
  const QorGeneratorI* getGenerator() const;

  QorDataIterator* iterator;
  QorEvalExprCell* filters;
  QorEvalExprCell* lastFilter;
  QorEvalExprI* setNode;
  QorEvalHomomorphismI* homomorphism;

 protected:
  void visitFilters(QorEvalExprVisitor* visitor) const;
};

class QorEvalIntGeneratorI : public QorEvalGeneratorI {
  QOR_RTTI_DECL(QorEvalIntGeneratorI, QorEvalGeneratorI)
 public:
  QorEvalIntGeneratorI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* index, QorIntDataIterator* iterator,
                       const QorIntGeneratorI* generator);
  // Without a modelling generator (its key is the index node's key).
  QorEvalIntGeneratorI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* index, QorIntDataIterator* iterator);
  bool isIntGenerator() const override { return true; }
  void attachHomomorphism(QorEvalHomomorphismI* h) override;
  void trace(std::ostream& os) const override;
  void updateIndexStamp(unsigned long stamp) override;
  void push() override;
  void pop() override;
  bool substitute() override;
  void notifyInternal() override;
  void accept(QorEvalExprVisitor* visitor) const override;
  QorEvalExprI* getIndexNode() const override { return index; }
  bool getIndexIntRange(long& lo, long& hi) const override;
  void getIndexRange(long& lo, long& hi);
  QorIntDataIterator* intIterator() const;

  QorEvalIntExprI* index;
  long bound = 0;
};

class QorEvalNumGeneratorI : public QorEvalGeneratorI {
  QOR_RTTI_DECL(QorEvalNumGeneratorI, QorEvalGeneratorI)
 public:
  QorEvalNumGeneratorI(QorAdvModelEvaluatorI* evaluator, QorEvalFloatExprI* index, QorNumDataIterator* iterator,
                       const QorNumGeneratorI* generator);
  QorEvalNumGeneratorI(QorAdvModelEvaluatorI* evaluator, QorEvalFloatExprI* index, QorNumDataIterator* iterator);
  bool isNumGenerator() const override { return true; }
  void attachHomomorphism(QorEvalHomomorphismI* h) override;
  void trace(std::ostream& os) const override;
  void updateIndexStamp(unsigned long stamp) override;
  void push() override;
  void pop() override;
  bool substitute() override;
  void notifyInternal() override;
  void accept(QorEvalExprVisitor* visitor) const override;
  QorEvalExprI* getIndexNode() const override { return index; }
  void getIndexRange(double& lo, double& hi);
  QorNumDataIterator* numIterator() const;

  QorEvalFloatExprI* index;
};

// Symbols (and other objects) of a set; the modelling generator is any
// generator whose index is an object index.
class QorEvalSymbolGeneratorI : public QorEvalGeneratorI {
  QOR_RTTI_DECL(QorEvalSymbolGeneratorI, QorEvalGeneratorI)
 public:
  QorEvalSymbolGeneratorI(QorAdvModelEvaluatorI* evaluator, QorEvalAnyExprI* index, QorAnyDataIterator* iterator,
                          const QorGeneratorI* generator);
  bool isSymbolGenerator() const override { return true; }
  void attachHomomorphism(QorEvalHomomorphismI* h) override;
  void trace(std::ostream& os) const override;
  void updateIndexStamp(unsigned long stamp) override;
  void push() override;
  void pop() override;
  bool substitute() override;
  void notifyInternal() override;
  void accept(QorEvalExprVisitor* visitor) const override;
  QorEvalExprI* getIndexNode() const override { return index; }
  QorAnyDataIterator* anyIterator() const;

  QorEvalAnyExprI* index;
};

// One instantiation per push: the extent of an extended comprehension.
class QorEvalDummyGeneratorI : public QorEvalGeneratorI {
  QOR_RTTI_DECL(QorEvalDummyGeneratorI, QorEvalGeneratorI)
 public:
  QorEvalDummyGeneratorI(QorAdvModelEvaluatorI* evaluator, QorDataIterator* iterator, QorEvalExprI* extent);
  bool isDummy() const override { return true; }
  void updateIndexStamp(unsigned long) override {}
  void push() override;
  void pop() override;
  bool substitute() override;
  void accept(QorEvalExprVisitor* visitor) const override;
  QorEvalExprI* getIndexNode() const override { return extent; }

  QorEvalExprI* extent;
  long done;
};

// Iterators that must be told the engine that drives them.
class QorEvalOpenIntIterator;
class QorEvalOpenNumIterator;
class QorEvalOpenAnyIterator;
