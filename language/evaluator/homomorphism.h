// Comprehension nodes and the homomorphism engine: the backtracking search
// over the generators of a comprehension and the runs of an operator once
// per instantiation.
#pragma once

#include <vector>

#include "language/evaluator/adv_evaluator.h"

class QorAlgorithmI;
class QorIntCollectionI;
class QorIntDataIterator;
class QorEvalHomomorphismI;

// Temporary: the generator operations the search drives (push, substitute,
// pop, next), until the evaluator's own generators carry them.
class QorEvalHomGeneratorI : public QorEvalGeneratorI {
  QOR_RTTI_DECL(QorEvalHomGeneratorI, QorEvalGeneratorI)
 public:
  using QorEvalGeneratorI::QorEvalGeneratorI;
  // Starts the generator on its first candidate value.
  virtual void push() = 0;
  // Binds the index to the first acceptable candidate from the current one.
  virtual bool substitute() = 0;
  // Leaves the generator unbound.
  virtual void pop() = 0;
  // Moves the data iterator on; false when it is exhausted.
  virtual bool next() = 0;
  virtual void metaPostFilters(QorEvalExprI* observer) { (void)observer; }
  virtual void attachHomomorphism(QorEvalHomomorphismI* hom) { homomorphism = hom; }
  QorEvalHomomorphismI* homomorphism = nullptr;
};

// Temporary: an integer index over a range or an integer set, with filters
// that must not be surely false once the index is bound.
class QorEvalIntCollectionGenI : public QorEvalHomGeneratorI {
  QOR_RTTI_DECL(QorEvalIntCollectionGenI, QorEvalHomGeneratorI)
 public:
  QorEvalIntCollectionGenI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* index,
                           const QorIntCollectionI* collection);
  ~QorEvalIntCollectionGenI() override;
  void updateIndexStamp(unsigned long stamp) override;
  bool getIndexIntRange(long& lo, long& hi) const override;
  void push() override;
  bool substitute() override;
  void pop() override;
  bool next() override;
  void metaPostFilters(QorEvalExprI* observer) override;
  void addFilter(QorEvalConstraintI* filter) { filters.push_back(filter); }

  QorEvalIntExprI* index;
  const QorIntCollectionI* collection;
  QorIntDataIterator* iterator;
  std::vector<QorEvalConstraintI*> filters;
  long bound;
};

// The eval node of a comprehension: generators outermost first and the
// search that moves them to the next instantiation passing every filter.
class QorEvalComprehensionNodeI : public QorEvalComprehensionI {
  QOR_RTTI_DECL(QorEvalComprehensionNodeI, QorEvalComprehensionI)
 public:
  // Keeps the caller's array itself.
  QorEvalComprehensionNodeI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* comprehension, long count,
                            QorEvalGeneratorI** generators)
      : QorEvalComprehensionI(evaluator, comprehension, generators, count) {}
  long getGeneratorCount() const { return size; }
  QorEvalHomGeneratorI* generator(long i) const { return static_cast<QorEvalHomGeneratorI*>(generators[i]); }
  void metaPostFilters(QorEvalExprI* observer);
  void attachHomomorphism(QorEvalHomomorphismI* hom);
  // Appends the other node's generators after this node's own (shared).
  void append(const QorEvalComprehensionNodeI* other);
  // (a, b): deepest generator holding a value, generator to work on.
  bool findInstantiation(long a, long b);
  // Temporary: the evaluator's instantiation counter lives here until the
  // evaluator has one.
  long instantiations = 1;
};

// Comprehension node with a body expression; its array has a null slot after
// the last generator.
class QorEvalExtendedComprehensionNodeI : public QorEvalComprehensionNodeI {
  QOR_RTTI_DECL(QorEvalExtendedComprehensionNodeI, QorEvalComprehensionNodeI)
 public:
  QorEvalExtendedComprehensionNodeI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* comprehension, long count,
                                    QorEvalGeneratorI** generators, QorEvalExprI* body)
      : QorEvalComprehensionNodeI(evaluator, comprehension, count, generators), body(body) {}
  QorEvalExprI* body;
};

// Run once per instantiation by the engine.
class QorEvalHomomorphismOperatorI {
 public:
  explicit QorEvalHomomorphismOperatorI(QorAlgorithmI* algorithm) : algorithm(algorithm), stop(0) {}
  virtual ~QorEvalHomomorphismOperatorI() {}
  virtual void initialize() {}
  virtual void terminate() {}
  virtual void apply(void* data, const QorExtractableI* body, const QorExtractableI* owner) = 0;
  virtual bool isNumSumCompute() const { return false; }
  virtual bool isIntSumCompute() const { return false; }
  QorAlgorithmI* algorithm;
  long stop;
};

// Decides whether an error met during a run is accepted (the run then
// returns false) and whether an overflow notice is taken care of.
class QorHomomorphismErrorHandlerI {
 public:
  virtual ~QorHomomorphismErrorHandlerI() {}
  virtual bool handleExecuteException(const QorEvalHomomorphismI*, const QorAlgorithmI*) const { return true; }
  virtual bool handleExecuteOverflow(const QorEvalHomomorphismI*, const QorAlgorithmI*) const { return true; }
  // Temporary: the environment's current handler, until the environment
  // holds one; null is a normal state.
  static const QorHomomorphismErrorHandlerI* current;
};

// The iteration engine: a comprehension node, a body and an owner.
class QorEvalHomomorphismI : public QorEvalExprI {
  QOR_RTTI_DECL(QorEvalHomomorphismI, QorEvalExprI)
 public:
  QorEvalHomomorphismI(QorAdvModelEvaluatorI* evaluator, QorEvalComprehensionNodeI* node,
                       QorExtractableI* owner = nullptr, const QorExtractableI* body = nullptr,
                       QorEvalExprI* bodyNode = nullptr);
  void activate();
  bool execute();
  void notifyInternal() override { execute(); }
  bool execute(QorEvalHomomorphismOperatorI* op, long substituteBody, long unused);
  bool internalEvaluate(QorEvalHomomorphismOperatorI* op, long unused);
  virtual void end() {}
  virtual void normalizeBody() {}
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor*) const override {}

  QorExtractableI* comprehension;
  QorEvalComprehensionNodeI* comprehensionNode;
  const QorExtractableI* body;
  // Temporary: the body's node, until the evaluator keeps a node per object.
  QorEvalExprI* bodyNode;
  long failed;
  long running;

 private:
  bool run(QorEvalHomomorphismOperatorI* op, void* data, bool ownRoad);
  void overflowNotice(QorEvalHomomorphismOperatorI* op);
  bool acceptError(QorEvalHomomorphismOperatorI* op);
};
