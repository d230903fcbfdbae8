// The model evaluator: allocators, stamps, trail, queue and the propagation
// entry points that the eval nodes run under.
#pragma once

#include "language/evaluator/eval_expr.h"
#include "language/evaluator/eval_trail.h"
#include "language/evaluator/extract_registry.h"
#include "language/evaluator/generators.h"
#include "language/evaluator/index_stack.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/memory.h"

#include <vector>

class QorSymbolI;
class QorTupleI;
class QorChange;
class QorConstraintI;
class QorComprehensionI;
class QorIntIndexI;
class QorNumIndexI;
class QorNumVarI;
class QorForAllI;
class QorIntAggregateExprI;
class QorNumAggregateExprI;
class QorAggregateConstraintI;
class QorSetTable;
class QorStackGenAlloc;
class QorEnv;
class QorIntIndex;
class QorNumIndex;
class QorIntCollection;
class QorNumCollection;
class QorIntCollectionExprArg;
class QorNumCollectionExprArg;
class QorMapIndexArray;
class QorTuple;
class QorTupleSet;
class QorTupleExprArg;
class QorTupleSetExprArg;
class QorTuplePattern;
class QorMapExtractIndexI;
class QorMapI;
class QorDiscreteDataCollectionI;
class QorTupleSchemaI;
class QorTupleCollectionI;
class QorTupleSetI;
class QorEvalTupleI;
class QorEvalTuplePatternI;
class QorTuplePatternI;
class QorEvalNormalizer;
class QorEvalHomomorphismI;
class QorEvalIteratorI;
class QorEvalConstConstraintI;
class QorEvalIntConstI;
class QorEvalFloatConstI;
class QorEvalCountExprI;
class QorSubstitutionManager;
class QorSubstitutionDataVectorI;
struct QorSubstitutionState;
template <class K, class V>
class QorEnvHashTable;

// A solution getter that can answer variable values for the evaluator: with
// every integer variable converted, expressions are read from its solution.
class QorModelEvaluatorSolutionGetterI : public QorModelEvaluatorSolutionGetterBaseI {
 public:
  explicit QorModelEvaluatorSolutionGetterI(QorEnvI* env) : QorModelEvaluatorSolutionGetterBaseI(env) {}
  virtual bool isConvertAllIntVars() const = 0;
  virtual double getNumValue(const QorNumVarI* var) const = 0;
  // Values of the solving algorithm behind the getter; a getter that has
  // none raises.
  virtual double getSlack(const QorConstraintI* c) const;
  virtual double getDual(const QorConstraintI* c) const;
  virtual double getReducedCost(const QorNumVarI* var) const;
};

// Thrown by fail() while an entry point is armed; caught only there.
struct QorEvalFailJump {};

// The evaluator's failure when no propagation run armed its jump point.
class QorFailureJump : public QorException {
 public:
  QorFailureJump(const char* message, long code) : QorException(message, 0), code(code) {}
  long code;
};

// Handle on a model evaluator, with the evaluator's exceptions and its
// iterator over the instantiations of a comprehension.
class QorAdvModelEvaluator : public QorModelEvaluator {
 public:
  class Overflow : public QorException {
   public:
    Overflow() : QorException("Evaluator had expression overflow.", 0) {}
  };
  class UnboundSlicer : public QorException {
   public:
    explicit UnboundSlicer(const QorExtractableI* object)
        : QorException("Slicing with an unbound key.", 0), object(object) {}
    void print(std::ostream& os) const override;
    const QorExtractableI* object;
  };
  class AggregateSetBody : public QorException {
   public:
    explicit AggregateSetBody(const QorExtractableI* object)
        : QorException("Filter on aggregate set body", 0), object(object), context(nullptr) {}
    void print(std::ostream& os) const override;
    const QorExtractableI* object;
    const QorExtractableI* context;
  };
  class ElementNumIndex : public QorException {
   public:
    ElementNumIndex(const QorExtractableI* object, const QorNumExprI* index)
        : QorException("Indexing an array with a non integer expression", 0), object(object), index(index) {}
    void print(std::ostream& os) const override;
    const QorExtractableI* object;
    const QorNumExprI* index;
  };
  // A comprehension inside a generator's filter.
  class AggregateFilter : public QorException {
   public:
    explicit AggregateFilter(const QorExtractableI* filter)
        : QorException("Aggregate is currently not supported for filter expressions..", 0), filter(filter) {}
    const QorExtractableI* filter;
  };

  // Walks the instantiations of a comprehension; while it stands on one,
  // every evaluation sees that instantiation's index values.
  class Iterator {
   public:
    Iterator(QorAdvModelEvaluatorI* evaluator, QorComprehensionI* comprehension);
    virtual ~Iterator();
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;
    bool ok() const;
    Iterator& operator++();
    void reset();
    void end();
    bool isValid() const { return engine != nullptr && ended != 1; }
    void invalidate();

    long ended;
    QorEvalIteratorI* engine;
    QorAdvModelEvaluatorI* evaluator;
    long generatorCount;
  };

  QorAdvModelEvaluator(QorAdvModelEvaluatorI* impl = nullptr);
  explicit QorAdvModelEvaluator(const QorEnv& env);
  QorAdvModelEvaluatorI* getImpl() const;
  QorEnv getEnv() const;

  long getValue(const QorIntExprArg& e) const;
  double getValue(const QorNumExprArg& e) const;
  double getLB(const QorNumExprArg& e) const;
  double getUB(const QorNumExprArg& e) const;
  long evaluate(const QorIntIndex& index) const;
  double evaluate(const QorNumIndex& index) const;
  long evaluate(const QorIntExprArg& e) const;
  double evaluate(const QorNumExprArg& e) const;
  long evaluate(QorIntExprI* e) const;
  double evaluate(QorNumExprI* e) const;
  // Sets: a copy of the current value that the caller owns.
  QorIntCollection evaluate(const QorIntCollectionExprArg& e) const;
  QorNumCollection evaluate(const QorNumCollectionExprArg& e) const;
  // A language value made ground in the current instantiation.
  QorKalObject evaluate(const QorKalObject& value, const QorTupleCollectionI* collection = nullptr) const;
  // Tuples: a copy in the target environment (or the evaluator's) that the
  // caller owns; with a collection, the node looks its tuple up there first.
  QorTuple evaluate(const QorTupleExprArg& e, QorTupleCollectionI* collection) const;
  // Stored tuple sets only; other tuple-set expressions raise QorNotImplemented.
  QorTupleSet evaluate(const QorTupleSetExprArg& e) const;
  // A pattern whose items are all evaluated (a ground pattern is answered
  // itself, with one more use).
  QorTuplePattern evaluateAsConstPattern(QorTuplePattern pattern) const;
  // A tuple buffer of collection holding the pattern's current values (only
  // the key columns for a key pattern); it shares the collection's cells,
  // which the next buffer for the same collection overwrites.
  QorTuple evaluateAsBuffer(QorTuplePattern pattern, QorTupleCollectionI* collection) const;
  // The string a symbol expression stands for now.
  QorSymbolI* evaluateSymbol(QorExtractableI* e) const;
  void evaluate(const QorMapIndexArray& in, QorMapIndexArray& out) const;
  long evaluateAbsoluteIndex(QorMapI* map, QorMapExtractIndexI* index) const;
};

// Comprehension node: an array of generators, outermost first.
class QorEvalComprehensionI : public QorEvalExprI {
  QOR_RTTI_DECL(QorEvalComprehensionI, QorEvalExprI)
 public:
  QorEvalComprehensionI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* extractable,
                        QorEvalGeneratorI** generators, long size)
      : QorEvalExprI(evaluator, extractable), generators(generators), size(size) {}
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void addObserver(QorEvalExprI* node) override;
  long getSize() const { return size; }
  QorEvalGeneratorI* getGenerator(long i) const { return generators[i]; }
  // Pops every generator, last to first.
  void end();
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
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void add(QorEvalExprI* node);
  void remove(QorEvalExprI* node);
  long getCount() const { return count; }
  QorEvalExprCell* members;
  QorEvalExprCell* last = nullptr;
  QorEvalExprCell* freeCells = nullptr;
  long count = 0;
};

class QorAdvModelEvaluatorI : public QorModelEvaluatorI {
  // Owned allocators; declared first so that the stacks below can use them.
  QorAllocationStack _work;
  QorAllocationStack _nodes;

 public:
  explicit QorAdvModelEvaluatorI(QorEnvI* env);
  explicit QorAdvModelEvaluatorI(QorAlgorithmI* owner);
  ~QorAdvModelEvaluatorI() override;

  // --- algorithm and evaluator slots ---
  long doExtract(const QorExtractableI* object, void** node) override;
  long doRemove(const QorExtractableI* object, void* data) override;
  long doApply(const QorChange* change, void** data, const QorExtractableI* object) override;
  void clear() override;
  double getObjValue() const override;
  double getValue(const QorNumVarI* var) const override;
  long getIntValue(const QorNumVarI* var) const override;
  double getValue(const QorObjectiveI* objective) const override;
  double getValue(const QorConstraintI* ct) const override;
  using QorModelEvaluatorI::getValue;
  bool isGround(const QorExtractableI* object) const override;
  bool isBound(const QorExtractableI* object) const override;
  bool isDecisionExpr(const QorExtractableI* object) const override;
  bool hasSubstitutionExpr(const QorNumExprI* expr) const override;
  QorNumExprI* getSubstitutionAsNumExpr(const QorNumExprI* expr) const override;
  void registerAll() override;
  long evaluate(QorIntExprI* expr) override;
  double evaluate(QorNumExprI* expr) override;
  QorNumExprI* evaluateToNumExpr(QorNumExprI* expr) override;

  // --- registration tables (filled by registerAll) ---
  QorEvalExtractorTable& getExtractorTable() { return extractorTable; }
  QorEvalChangerTable& getChangerTable() { return changerTable; }
  void registerExtractor(long typeIndex, QorModelEvaluatorInnerExtractor* extractor);
  void registerChanger(long typeIndex, QorModelEvaluatorInnerChanger* changer);

  // --- roads to a node ---
  QorEvalExprI* getExpr(const QorExtractableI* object) const;
  QorEvalExprI* doGetExpr(const QorExtractableI* object);
  // Extract on first use, then the node (NotExtractedException when none).
  QorEvalExprI* extractExpr(const QorExtractableI* object);
  // Extract and normalise on first use; a use is counted otherwise.
  QorEvalExprI* extractAndNormalize(const QorExtractableI* object);
  // The node, or NotExtractedException.
  QorEvalExprI* fetchExpr(const QorExtractableI* object) const;
  void checkHasNotChanged() const;
  void applyDefaultChange();
  QorEvalIntExprI* getIntExpr(const QorIntExprI* expr) const;
  QorEvalNumExprI* getNumExpr(const QorNumExprI* expr) const;
  void normalizeEvaluated(const QorExtractableI* object);
  void resetExtractedParts(QorExtractableI* object);
  void releaseAllRessources(QorExtractableI* object) const;
  QorEvalHomomorphismI* getHomomorphism(const QorExtractableI* object) const;
  long getIndexValue(const QorIntIndexI* index) const;
  double getIndexValue(const QorNumIndexI* index) const;
  // Filters of a modelling generator: refused when they hold a comprehension.
  void extractFilters(const QorExtractableI* generator);

  // --- shared constants and folding builders ---
  QorEvalIntConstI* getOrMakeIntConst(long value, const QorExtractableI* source);
  QorEvalFloatConstI* getOrMakeNumConst(double value, const QorExtractableI* source);
  QorEvalExprI* getOrMakeSymbolConst(QorSymbolI* symbol, const QorExtractableI* source);
  QorEvalCountExprI* getOrMakeCountExpr();
  QorEvalIntConstI* getOrMakeDummyExpr();
  QorEvalIntExprI* buildIntTimes(QorExtractableI* source, QorEvalIntExprI* a, QorEvalIntExprI* b);
  QorEvalNumExprI* buildNumTimes(QorExtractableI* source, QorEvalNumExprI* a, QorEvalNumExprI* b);
  QorEvalIntExprI* buildIntDiv(QorExtractableI* source, QorEvalIntExprI* a, QorEvalIntExprI* b);
  QorEvalNumExprI* buildNumDiv(QorExtractableI* source, QorEvalNumExprI* a, QorEvalNumExprI* b);
  QorEvalIntExprI* buildIntSum(QorExtractableI* source, QorEvalIntExprI* a, QorEvalIntExprI* b);
  QorEvalNumExprI* buildNumSum(QorExtractableI* source, QorEvalNumExprI* a, QorEvalNumExprI* b);
  // terms: n pointers from the node allocator, owned by the builder.
  QorEvalIntExprI* buildIntSumArray(QorExtractableI* source, long n, QorEvalIntExprI** terms);
  QorEvalNumExprI* buildFloatSumArray(QorExtractableI* source, long n, QorEvalNumExprI** terms);
  QorEvalConstraintI* extractRange(const QorExtractableI* source, double lb, double ub, const QorNumExprI* expr);
  static long getInt(long n, QorEvalIntExprI** nodes);
  static double getNum(long n, QorEvalNumExprI** nodes);

  // --- evaluator-owned tuples and pattern schemas ---
  // The slot's tuple re-aimed at (collection, row), or a new one (node
  // allocator) stored in the slot.
  QorEvalTupleI* makeTuple(QorTupleI** slot, QorTupleCollectionI* collection, long row);
  // The nested tuple held in column of tuple.
  QorEvalTupleI* makeTupleValue(QorTupleI** slot, QorTupleI* tuple, long column);
  // A new unnamed schema with one column per item of the pattern.
  QorTupleSchemaI* buildSchema(const QorTuplePatternI* pattern) const;

  // --- stores ---
  QorEvalConstConstraintI* getTrue();
  QorEvalConstConstraintI* getFalse();
  QorEvalConstraintI* makeDefaultConstraint();
  QorEvalExprCell* allocateExprCell(QorEvalExprCell* next, QorEvalExprI* node);
  void freeExprCell(QorEvalExprCell* cell);
  void registerClone(QorDiscreteDataCollectionI* source, QorDiscreteDataCollectionI* clone, long share);
  QorDiscreteDataCollectionI* hasClone(QorDiscreteDataCollectionI* source) const;
  void unregisterClone(QorDiscreteDataCollectionI* source);
  void registerClone(const QorTupleSchemaI* source, const QorTupleSchemaI* clone);
  const QorTupleSchemaI* hasClone(const QorTupleSchemaI* source) const;
  void unregisterClone(const QorTupleSchemaI* source);
  // Nodes holding a set of their own; released by clear.
  void keepNode(QorEvalExprI* node);
  void forgetNode(QorEvalExprI* node);

  // --- substitutions and iterators ---
  QorSubstitutionManager* getSubstitutionManager() const { return substitutionManager; }
  void saveSubstitutionState(QorSubstitutionState& state);
  void restoreSubstitutionState(QorSubstitutionState& state);
  void restoreSubstitutionTopState();
  void* substitute(QorAlgorithmI* algorithm, const QorExtractableI* object);
  void invalidateIterators();
  bool areGeneratorsBound(QorComprehensionI* comprehension);
  void addIterator(QorAdvModelEvaluator::Iterator* it);
  void removeIterator(QorAdvModelEvaluator::Iterator* it);
  long getIteratorCount() const { return static_cast<long>(iterators.size()); }
  QorEvalNormalizer* getNormalizer() const { return normalizer; }
  // The index objects bound on the index stack, outermost first.
  QorMapIndexArray makeMapIndexArray() const;

  // --- failure exits ---
  [[noreturn]] void fail();
  [[noreturn]] void makeIncorrectExpression(QorInvalidExprType type, QorExtractableI* object,
                                            QorKalObject value1, QorKalObject value2) const;

  // --- propagation ---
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
  QorGenAlloc* getNodeGenAlloc() const;

  QorEvalState pushState(QorEvalComprehensionI* comprehension);
  void restoreState(QorEvalState state);
  void restart();
  void updateStampsUpToGenerator(QorEvalGeneratorI* generator);

  bool check(QorEvalIndexAssignment& assignment);
  bool check(QorEvalIntExprI* node, long value);
  bool check(QorEvalFloatExprI* node, double value);
  bool check(QorEvalAnyExprI* node, QorSymbolI* value);
  bool check(QorEvalAnyExprI* node, void* value);
  bool propagate(QorEvalConstraintI* ct);
  bool propagateBounds(QorEvalIntExprI* node, long min, long max);

  void postModel(QorEvalModelI* model);
  void propagateModel(QorEvalModelI* model);
  // Posts and propagates the given model node (the loaded model's node).
  bool solveModel(QorEvalModelI* model);
  // The algorithm's solve: the loaded model's node, posted and propagated.
  long solve() override;
  // The loaded model's node.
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
  long inAggregate = 0;
  long evaluatingFilter = 0;

  long slicingCache = 1;
  QorEnvI* targetEnv = nullptr;
  long extractionCounter = 0;
  // Ids extracted since the last clear, which then wipes only their entries
  // of the id tables; past an eighth of the table it wipes them whole.
  std::vector<long> touchedIds;
  bool touchedOverflow = false;
  void noteTouched(long id) {
    if (touchedOverflow) return;
    if (static_cast<long>(touchedIds.size()) * 8 > _tableSize + 64) {
      touchedOverflow = true;
      touchedIds.clear();
      return;
    }
    touchedIds.push_back(id);
  }
  long nestedForallMerging = 1;
  unsigned long instantiationCounter = 1;
  long runningGenerators = 0;
  QorEvalCountExprI* countNode = nullptr;
  QorEvalIntConstI* dummyNode = nullptr;
  QorEvalConstConstraintI* trueNode = nullptr;
  QorEvalConstConstraintI* falseNode = nullptr;
  QorEvalConstraintI* defaultConstraint = nullptr;
  QorEvalNormalizer* normalizer = nullptr;
  QorSubstitutionManager* substitutionManager = nullptr;
  QorSubstitutionDataVectorI* substitutionDataVector = nullptr;
  QorSetTable* keptNodes = nullptr;
  std::vector<QorAdvModelEvaluator::Iterator*> iterators;
  // Per run-time type index of a modelling class (of a change notice).
  QorEvalExtractorTable extractorTable;
  QorEvalChangerTable changerTable;
  QorEnvHashTable<long, void*>* intConstants = nullptr;
  QorEnvHashTable<double, void*>* floatConstants = nullptr;
  QorEnvHashTable<void*, void*>* symbolConstants = nullptr;
  QorEnvHashTable<void*, void*>* tupleConstants = nullptr;
  QorEnvHashTable<void*, void*>* prodMemo = nullptr;
  QorEnvHashTable<void*, void*>* divMemo = nullptr;
  QorEnvHashTable<void*, void*>* sumMemo = nullptr;
  QorEnvHashTable<void*, void*>* collectionClones = nullptr;
  QorEnvHashTable<void*, void*>* schemaClones = nullptr;
  // Anonymous tuple sets of the patterns whose tuple is in no declared set,
  // one per schema; made on first use, ended by clear.
  QorEnvHashTable<const QorTupleSchemaI*, QorTupleSetI*>* tupleSetsBySchema = nullptr;
  // Pattern nodes shared by patterns over the same item nodes; made on first use.
  QorEnvHashTable<QorEvalTuplePatternI*, QorEvalTuplePatternI*>* patternTable = nullptr;

  // Pool of {next, value} cells.
  QorEvalAnyCell* allocateAnyCell(QorEvalAnyCell* next, void* value);
  void freeAnyCell(QorEvalAnyCell* cell);
  QorEvalAnyCell* freeCells = nullptr;
  QorEvalExprCell* freeExprCells = nullptr;
  // Pool of path arrays: taken by buildPathArray, handed back by its caller.
  void releasePathArray(QorEvalPathArray* path) { freePathArrays.push_back(path); }
  // An empty path array from the pool (or a new one) with room for n items.
  QorEvalPathArray* takePathArray(long n);
  std::vector<QorEvalPathArray*> freePathArrays;

  // Memo tables of the folding builders.
  QorEvalExprI* getProd(QorEvalExprI* left, QorEvalExprI* right) const { return memoGet(prodMemo, left, right); }
  void setProd(QorEvalExprI* left, QorEvalExprI* right, QorEvalExprI* node) { memoSet(prodMemo, left, right, node); }
  QorEvalExprI* getDiv(QorEvalExprI* left, QorEvalExprI* right) const { return memoGet(divMemo, left, right); }
  void setDiv(QorEvalExprI* left, QorEvalExprI* right, QorEvalExprI* node) { memoSet(divMemo, left, right, node); }
  QorEvalExprI* getSum(QorEvalExprI* left, QorEvalExprI* right) const { return memoGet(sumMemo, left, right); }
  void setSum(QorEvalExprI* left, QorEvalExprI* right, QorEvalExprI* node) { memoSet(sumMemo, left, right, node); }

 private:
  void construct(bool registerEarly);
  void makeTables();
  void emptyTables();
  QorEvalExprI* memoGet(QorEnvHashTable<void*, void*>* table, QorEvalExprI* left, QorEvalExprI* right) const;
  void memoSet(QorEnvHashTable<void*, void*>* table, QorEvalExprI* left, QorEvalExprI* right, QorEvalExprI* node);
  QorStackGenAlloc* nodeGenAlloc = nullptr;
};

// Placement into an allocation stack: new (evaluator->nodeAllocator) X(...).
template <class T, class... Args>
T* QorEvalNew(QorAllocationStack* alloc, Args&&... args) {
  return new (alloc->allocate(sizeof(T))) T(static_cast<Args&&>(args)...);
}
