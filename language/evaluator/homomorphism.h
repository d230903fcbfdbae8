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

// An integer index over a fixed integer collection, made from the
// collection's own iterator (the generator owns that iterator).
class QorEvalIntCollectionGenI : public QorEvalIntGeneratorI {
  QOR_RTTI_DECL(QorEvalIntCollectionGenI, QorEvalIntGeneratorI)
 public:
  QorEvalIntCollectionGenI(QorAdvModelEvaluatorI* evaluator, QorEvalIntExprI* index,
                           const QorIntCollectionI* collection);
  ~QorEvalIntCollectionGenI() override;
  const QorIntCollectionI* collection;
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
  QorEvalGeneratorI* generator(long i) const { return generators[i]; }
  void metaPostFilters(QorEvalExprI* observer);
  void attachHomomorphism(QorEvalHomomorphismI* hom);
  // Appends the other node's generators after this node's own (shared).
  void append(const QorEvalComprehensionNodeI* other);
  // (a, b): deepest generator holding a value, generator to work on.
  bool findInstantiation(long a, long b);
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
  // The handler of the process (one per running environment); null is a
  // normal state.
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
  // The body in the scope of the comprehension (nested engines follow).
  virtual void normalizeBody();
  // From scratch with the evaluator's normaliser.
  void normalize();
  // Reached from an enclosing node: the body while a body or a lenient
  // scope is being normalised, the comprehension otherwise.
  void normalize(QorEvalNormalizer& normalizer) override;
  // The node of the body (the given one, or the evaluator's node of body).
  QorEvalExprI* getBodyNode() const;
  void accept(QorEvalExprVisitor* visitor) const override {
    visitor->visit(this);
    visitor->visitChildren(this, comprehensionNode);
  }

  QorExtractableI* comprehension;
  QorEvalComprehensionNodeI* comprehensionNode;
  const QorExtractableI* body;
  // The body's node; when null the evaluator's node of body is used.
  QorEvalExprI* bodyNode;
  long failed;
  long running;
  long bodyNormalized = 0;

 private:
  bool run(QorEvalHomomorphismOperatorI* op, void* data, bool ownRoad, bool copyBody);
  void overflowNotice(QorEvalHomomorphismOperatorI* op);
  bool acceptError(QorEvalHomomorphismOperatorI* op);
};
