// The model evaluator: allocators, stamps, trail, queue and the propagation
// entry points that the eval nodes run under.
#pragma once

#include "language/evaluator/eval_expr.h"
#include "language/evaluator/eval_trail.h"
#include "language/evaluator/index_stack.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/memory.h"

#include <vector>

class QorSymbolI;

// A failure with no armed entry point.
class QorWongJump : public QorException {
 public:
  QorWongJump(const char* message, long copy) : QorException(message, copy) {}
};

class QorAdvModelEvaluator {
 public:
  class Overflow : public QorException {
   public:
    Overflow() : QorException("Evaluator had expression overflow.", 0) {}
  };
};

// Thrown by fail() while an entry point is armed; caught only there.
struct QorEvalFailJump {};

// Temporary minimal generator: what the state push and the index stack call.
class QorEvalGeneratorI : public QorEvalExprI {
  QOR_RTTI_DECL(QorEvalGeneratorI, QorEvalExprI)
 public:
  using QorEvalExprI::QorEvalExprI;
  virtual void updateIndexStamp(unsigned long stamp) = 0;
  virtual void postFilters() const {}
  // The values the generator can still give its integer index, when known.
  virtual bool getIndexIntRange(long& lo, long& hi) const { (void)lo; (void)hi; return false; }
  // Dummy generators bind nothing; a lone real generator asks its collection.
  virtual bool isDummy() const { return false; }
  virtual bool collectionGeneratesDuplicates() const { return false; }
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor*) const override {}
};

// Temporary minimal comprehension: an array of generators.
class QorEvalComprehensionI : public QorEvalExprI {
  QOR_RTTI_DECL(QorEvalComprehensionI, QorEvalExprI)
 public:
  QorEvalComprehensionI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable,
                        QorEvalGeneratorI** generators, long size)
      : QorEvalExprI(evaluator, extractable), generators(generators), size(size) {}
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor*) const override {}
  long getSize() const { return size; }
  QorEvalGeneratorI* getGenerator(long i) const { return generators[i]; }
  QorEvalGeneratorI** generators;
  long size;
};

// The model's node: a list of member nodes.
class QorEvalModelI : public QorEvalExprI {
  QOR_RTTI_DECL(QorEvalModelI, QorEvalExprI)
 public:
  QorEvalModelI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable)
      : QorEvalExprI(evaluator, extractable), members(nullptr) {}
  bool isModel() const override { return true; }
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor*) const override {}
  void add(QorEvalExprI* node);
  QorEvalExprCell* members;
  QorEvalExprCell* last = nullptr;
};

class QorAdvModelEvaluatorI : public QorModelEvaluatorI {
  // Owned allocators; declared first so that the stacks below can use them.
  QorAllocationStack _work;
  QorAllocationStack _nodes;

 public:
  explicit QorAdvModelEvaluatorI(QorEnvI* env);
  ~QorAdvModelEvaluatorI() override;

  [[noreturn]] void fail();
  [[noreturn]] void makeIncorrectExpression(QorInvalidExprType type, QorExtractableI* object,
                                            QorKalObject value1, QorKalObject value2) const;
  void clear() override;

  QorEvalQueue* makeQueue() const;
  QorEvalTrail* makeTrail();
  void clearQueue() { queue->clear(); }
  void clearTrail() { trail->clear(); }
  void activateTrail() { trail->active = 1; }
  void inhibitTrail() { trail->active = 0; }
  void save(void** address, void* oldValue) { trail->push(address, oldValue); }
  void save(long* address, long oldValue) {
    trail->push(reinterpret_cast<void**>(address), reinterpret_cast<void*>(oldValue));
  }
  QorAlgorithm::Status getStatus() const override { return static_cast<QorAlgorithm::Status>(status); }
  bool isInTopState() const { return stateLevel == 0; }
  unsigned long getCurrentStamp() const { return currentStamp; }
  QorAllocationStack* getNodeAllocator() const { return nodeAllocator; }
  QorAllocationStack* getWorkAllocator() const { return workAllocator; }

  QorEvalState pushState(QorEvalComprehensionI* comprehension);
  void restoreState(QorEvalState state);
  void restart();
  void updateStampsUpToGenerator(QorEvalGeneratorI* generator);

  bool check(QorEvalIndexAssignment& assignment);
  bool check(QorEvalIntExprI* node, long value);
  bool check(QorEvalFloatExprI* node, double value);
  bool check(QorEvalAnyExprI* node, QorSymbolI* value);
  bool propagate(QorEvalConstraintI* ct);
  bool propagateBounds(QorEvalIntExprI* node, long min, long max);

  void postModel(QorEvalModelI* model);
  void propagateModel(QorEvalModelI* model);
  // Posts and propagates the given model node (the loaded model's node).
  bool solveModel(QorEvalModelI* model);
  // The algorithm's solve: the loaded model's node, posted and propagated.
  long solve() override;
  // Temporary: the loaded model's node, recorded here until the extractors
  // keep a node per modelling object.
  QorEvalModelI* modelNode = nullptr;

  unsigned long currentStamp;
  long status;
  long jumpArmed;
  long overflowSeen;
  long postingFilters;
  long modelChanged;
  long stateLevel;
  QorAllocationStack* workAllocator;
  QorAllocationStack* nodeAllocator;
  QorEvalQueue* queue;
  QorEvalTrail* trail;
  QorEvaluatorIndexStack indexStack;
  long inMembershipTest;
  long inPatternNormalization;

  // Pool of {next, value} cells.
  QorEvalAnyCell* allocateAnyCell(QorEvalAnyCell* next, void* value);
  void freeAnyCell(QorEvalAnyCell* cell);
  QorEvalAnyCell* freeCells = nullptr;
  // Pool of path arrays: taken by buildPathArray, handed back by its caller.
  void releasePathArray(QorEvalPathArray* path) { freePathArrays.push_back(path); }
  std::vector<QorEvalPathArray*> freePathArrays;

};

// Placement into an allocation stack: new (evaluator->nodeAllocator) X(...).
template <class T, class... Args>
T* QorEvalNew(QorAllocationStack* alloc, Args&&... args) {
  return new (alloc->allocate(sizeof(T))) T(static_cast<Args&&>(args)...);
}
