// The generator over a tuple set: binds a tuple index, or a tuple pattern
// whose items take the columns of each tuple, to the tuples of the set.
#pragma once

#include <iosfwd>

#include "language/evaluator/generators.h"
#include "language/evaluator/index_stack.h"

class QorTupleIterator;
class QorTupleSetI;
class QorTupleSchemaI;
class QorTupleRequestI;
class QorTuplePath;
class QorEvalTupleExprI;
class QorEvaluatorIndexStack;

class QorEvalTupleGeneratorI : public QorEvalGeneratorI {
  QOR_RTTI_DECL(QorEvalTupleGeneratorI, QorEvalGeneratorI)
 public:
  // generator: the modelling generator (its filters are taken over), or null.
  QorEvalTupleGeneratorI(QorAdvModelEvaluatorI* evaluator, QorEvalTupleExprI* index, QorTupleIterator* iterator,
                         const QorGeneratorI* generator);
  ~QorEvalTupleGeneratorI() override;

  bool isTupleGenerator() const override { return true; }
  bool isPatternGenerator() const override;
  void pushSlicer(QorEvalAnyCell* cell) override;
  void attachHomomorphism(QorEvalHomomorphismI* h) override;
  void trace(std::ostream& os) const override;
  void updateIndexStamp(unsigned long stamp) override;
  void push() override;
  void pop() override;
  void close() override;
  bool substitute() override;
  void notifyInternal() override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void releaseResources() override;
  void releaseAllResources() override;
  QorEvalExprI* getIndexNode() const override;

  QorTupleSetI* getTupleSet() const;
  const QorTupleSchemaI* getSchema() const;
  QorTupleIterator* tupleIterator() const;
  // The request on the set, made on first use; the iterator then walks its answer.
  QorTupleRequestI* makeSlicingRequest();
  QorTupleRequestI* getSlicingRequest() const { return request; }
  // Slicers: a condition of the request that takes the value of a key node
  // (an index of an enclosing generator, or an expression of them) before
  // each enumeration. kind: 0 integer, 1 float, 2 object.
  struct Slicer {
    QorTuplePath* condition;
    QorEvalExprI* key;
    long kind;
  };
  bool containsSlicer(QorEvalExprI* key, const QorEvalPathArray* path) const;
  // Adds the condition on path and the slicer that fills it; false when the
  // request refuses such a condition.
  bool addSlicer(QorEvalExprI* key, const QorEvalPathArray* path);
  // Writes every key's value into its condition (QorAdvModelEvaluator::UnboundSlicer
  // when a key is not fixed).
  void resetSlicers();
  // Enters on the stack, under this generator, the pattern items that no
  // enclosing generator binds: they take their values from its tuples.
  void pushItemKeys(QorEvaluatorIndexStack& stack);

  QorEvalTupleExprI* index;
  QorEvalAnyCell* slicers;
  QorTupleRequestI* request;
  // The pattern items this generator binds (found at push), made unbound
  // again before each tuple is tried.
  QorEvalExprI** ownItems = nullptr;
  long ownCount = 0;
  long ownCapacity = 0;

 private:
  void findOwnItems();
  void unbindOwnItems();
  bool accepts(void* tuple);
  // Binds the index (and a pattern's items) to the iterator's tuple.
  void bind(void* tuple);
};
