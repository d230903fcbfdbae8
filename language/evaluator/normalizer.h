// The comprehension normaliser: index scopes, and each filter moved to the
// innermost generator that binds one of its indexes.
#pragma once

#include "language/evaluator/eval_expr.h"
#include "language/evaluator/index_stack.h"

#include <vector>

class QorEvalGeneratorI;
class QorEvalDummyGeneratorI;
class QorEvalComprehensionI;
class QorEvalConstraintI;
class QorEvalIntExprI;
class QorEvalNumExprI;
class QorEvalAnyExprI;
class QorEvalTupleGeneratorI;
class QorEvalTuplePatternI;

class QorEvalNormalizer {
 public:
  struct State {
    long indexBase;
    long patternBase;
  };
  // Request condition kinds of a column compared with a value.
  enum RequestKind { Equal = 0, GreaterOrEqual = 32, LessOrEqual = 64 };

  explicit QorEvalNormalizer(QorAdvModelEvaluatorI* evaluator);

  void clear();
  void reset(const QorExtractableI* extractable);
  State pushState(QorEvalComprehensionI* comprehension);
  State pushState(QorEvalGeneratorI* generator);
  State pushState(QorAdvModelEvaluatorI* evaluator);
  void popState(const State& state);

  long getInternalLevel(long key) const;
  long getLevel(long key) const;
  bool contains(long key) const;
  long accept(long key);
  long accept(const void* key) { return accept(reinterpret_cast<long>(key)); }

  void push(QorEvalGeneratorI* generator);
  QorEvalDummyGeneratorI* pushExtent(QorEvalExprI* extent);
  void process();

  // Pattern generators: the pattern's items enter the pattern stack.
  void pushPattern(QorEvalTupleGeneratorI* generator);
  void pushPatternState(QorEvalTupleGeneratorI* generator);
  void desugarPattern(QorEvalTupleGeneratorI* generator, QorEvalTuplePatternI* pattern, long depth,
                      QorEvalAnyCell* parent);
  void addConstantConditions(QorEvalTupleGeneratorI* generator, QorEvalTuplePatternI* pattern,
                             std::vector<long>& path);
  QorEvalTupleGeneratorI* slicedGenerator(const QorEvalConstraintI* ct, QorEvalExprI* e, QorEvalPathArray*& path);

  // Slicing filters: a whole filter comparing a tuple column with a value
  // becomes a request condition of the tuple generator at its level. Each
  // answers whether the filter was consumed.
  bool acceptSlicer(const QorEvalConstraintI* ct, QorEvalIntExprI* e, long value, long kind);
  bool acceptSlicer(const QorEvalConstraintI* ct, QorEvalNumExprI* e, double value, long kind);
  bool acceptSlicer(const QorEvalConstraintI* ct, QorEvalAnyExprI* e, void* value);
  bool acceptSlicer(const QorEvalConstraintI* ct, QorEvalIntExprI* a, QorEvalIntExprI* b);
  bool acceptSlicer(const QorEvalConstraintI* ct, QorEvalNumExprI* a, QorEvalNumExprI* b);
  bool acceptSlicer(const QorEvalConstraintI* ct, QorEvalAnyExprI* a, QorEvalAnyExprI* b);

  // Path arrays of the evaluator's pool.
  QorEvalPathArray* takePathArray();
  void givePathArray(QorEvalPathArray* path);

  QorAdvModelEvaluatorI* getEvaluator() const { return evaluator; }
  const QorExtractableI* getExtractable() const { return extractable; }
  QorNormalizerIndexStack& getIndexStack() { return indexStack; }
  long getIndexBase() const { return indexBase; }
  long getFilterLevel() const { return filterLevel; }
  QorEvalExprCell* getCurrentFilter() const { return currentFilter; }

  QorAdvModelEvaluatorI* evaluator;
  const QorExtractableI* extractable;
  QorNormalizerIndexStack indexStack;
  long indexBase;
  QorEvalPatternStack patternStack;
  QorEvalExprCell* currentFilter;
  long filterLevel;
  long filterPatternLevel;
  long lenientScope;
  long bodyFlag;
  long nestedIndex;

 private:
  [[noreturn]] void outOfScope(long key) const;
  bool slicingTarget() const;
};
