// The conflict aggregator of one tree-search worker: clauses over variable
// bounds learned from the failed dives of the restart search, propagated
// with two watched literals, purged by strength, shared between workers.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/rev_values.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/memory/ext_array.h"
#include "engine/search/learn/branch_tracker.h"

class QacAllocator;
class QacSearchInfo;
class QacZTRIntExpI;
class QacZTRIntVarI;
class QacZTRManagerI;
class QacConflictAggregator;

// The engine parameters the aggregator reads: name, catalogue id, default.
#define QAC_CONFLICT_PARAMETERS(INT, NUM)          \
  INT(MaxNoGoods, 33, 9007199254740991L)           \
  INT(MaxNoGoodLength, 126, 30)                    \
  INT(RestartBroadcastConflictMaxSize, 132, 8)     \
  INT(RestartConflictPurge, 1116, 1)               \
  NUM(RestartConflictPurgeLimitFactor, 1319, 2)    \
  INT(RestartVerbosity, 1062, 20)                  \
  INT(UseBoundClauseSpecializer, 1040, 0)          \
  INT(ParallelDoNotDisturbFirst, 1215, 0)

struct QacConflictParameters {
#define QAC_CONFLICT_FIELD_INT(name, id, value) long name = value;
#define QAC_CONFLICT_FIELD_NUM(name, id, value) double name = value;
  QAC_CONFLICT_PARAMETERS(QAC_CONFLICT_FIELD_INT, QAC_CONFLICT_FIELD_NUM)
#undef QAC_CONFLICT_FIELD_INT
#undef QAC_CONFLICT_FIELD_NUM

  // Every value from a getter of numbers by catalogue id.
  template <class F>
  void readFrom(F&& get) {
#define QAC_CONFLICT_READ_INT(name, id, value) name = static_cast<long>(get(id));
#define QAC_CONFLICT_READ_NUM(name, id, value) name = get(id);
    QAC_CONFLICT_PARAMETERS(QAC_CONFLICT_READ_INT, QAC_CONFLICT_READ_NUM)
#undef QAC_CONFLICT_READ_INT
#undef QAC_CONFLICT_READ_NUM
  }
};

class QacConflictHost;

class QacConflictAggregator : public QacFrontierConflictReceiverI {
 public:
  static constexpr int64_t Unknown = INT64_MIN;
  static constexpr long IntMax = 9007199254740991L;

  class ConflictClause;

  // The argument of the lookups: which range of a variable.
  enum Relation : int32_t { LeRelation = 0, EqRelation = 1 };

  // One proposition on a variable.
  struct ConflictVar {
    enum Relation : uint32_t { Eq = 0, Diff = 1, IntLe = 2, FloatLe = 3 };
    uint32_t relation;
    QacZTRIntVarI* expr;  // null for the sentinel
    int64_t value;
    double bound;
    ConflictClause* firstWatchers;
    ConflictClause* secondWatchers;

    long getIndex() const;
    bool isAlwaysFalse(long fv) const;
    // Whether the literal (this, fv) already holds in the domains.
    bool isAlwaysTrue(long fv) const;
    // Narrows the domain so that the literal (this, fv) holds; may fail.
    void propagate(long fv) const;
    bool checkCoherence() const;
    bool checkLists() const;
    // The initial value for the current domains.
    int64_t computeValue() const;

    void printName(std::ostream& os) const;
    void print(std::ostream& os, long a) const;
    void printValue(std::ostream& os) const;
    void printLists(std::ostream& os) const;
    void dump(std::ostream& os) const;
  };

  struct Literal {
    ConflictVar* var;
    int64_t falseValue;
    bool isFalse() const { return var->value == falseValue; }
    bool checkCoherence() const;
    void print(std::ostream& os) const;
  };

  // The conflict variables of one variable and one kind, sorted by bound.
  class ConflictVarRange {
   public:
    ConflictVarRange(QacConflictAggregator* owner, Relation kind);
    ConflictVar* getConflictVar(QacZTRIntVarI* expr, long isInt, Relation kind, double v);
    bool computeIndex(double v, long& index) const;
    void fixToFalseFromMin(double min, QacZTRExtArray<ConflictVar*>& changed);
    void fixToFalseFromMax(double max, QacZTRExtArray<ConflictVar*>& changed);
    void fixToTrueFromMax(double max, QacZTRExtArray<ConflictVar*>& changed);
    void updateFirstAndLastIndexes();
    void clear();
    bool checkStructure() const;
    long getMemoryUsage() const;
    void print(std::ostream& os) const;
    static ConflictVar::Relation getConflictVarRelation(Relation kind, long isInt);

    long getSize() const { return _vars.getSize(); }
    ConflictVar* get(long i) const { return _vars[i]; }
    long getFirstIndex() const { return _firstIndex.getValue(); }
    long getLastIndex() const { return _lastIndex.getValue(); }

   private:
    void set(ConflictVar* cv, int64_t value, QacZTRExtArray<ConflictVar*>& changed);

    QacConflictAggregator* _owner;
    Relation _kind;
    QacZTRExtArray<ConflictVar*> _vars;
    QacZTRRevInt _firstIndex;
    QacZTRRevInt _lastIndex;
  };

  struct ConflictVarBounds {
    ConflictVarBounds(QacConflictAggregator* owner) : leRange(owner, LeRelation), eqRange(owner, EqRelation) {}
    ConflictVarRange leRange;
    ConflictVarRange eqRange;
    void print(std::ostream& os) const;
  };

  class ConflictClause {
   public:
    ConflictClause(int64_t creationDate, int64_t length, Literal* literals);
    // Links both watches; returns none when two non-false literals were
    // found, else the literal array (the clause is then unary).
    Literal* init(QacConflictAggregator* owner);
    Literal* propagate(QacConflictAggregator* owner);
    void remove(QacConflictAggregator* owner);
    void end(QacAllocator* allocator);
    bool hasOnlyDiff() const;
    bool checkVariables() const;
    long getNumAlwaysFalse() const;
    bool checkNoInference() const;
    bool checkSupports() const;
    void print(std::ostream& os) const;

    int64_t visited = 0;
    int64_t creationDate;
    int64_t propagationDate;
    int64_t length;
    double strength = 0;
    Literal* literals;
    ConflictClause* prevFirst = nullptr;
    ConflictClause* nextFirst = nullptr;
    ConflictClause* prevSecond = nullptr;
    ConflictClause* nextSecond = nullptr;
    int32_t shareState = 0;  // 0 learned here, 1 received, 2 sent
  };

  // One record of the conflict being recorded.
  struct ConflictingRange {
    int64_t kind;  // 1 a variable's range, 0 an objective bound
    QacZTRIntVarI* var;
    int64_t min;
    int64_t max;
    double objBound;
  };

  // A worker-independent copy of a clause, sent to the other workers.
  struct BroadcastedConflictClause {
    struct BroadcastedLiteral {
      int64_t byVariable;
      int64_t index;
      uint32_t relation;
      double bound;
      int64_t falseValue;
      void display(std::ostream& os) const;
    };
    QacAllocator* allocator;
    int64_t workerId;
    int64_t size;
    BroadcastedLiteral* literals;
    void display(std::ostream& os) const;
    // Frees the literals and the clause to the clause's allocator.
    void destroy();
  };

  using ClauseCompare = int (*)(const void*, const void*);
  static int CompareClauseStrengthIncreasing(const void* a, const void* b);
  static int CompareClauseCreationAgeIncreasing(const void* a, const void* b);
  static int CompareClausePropagationAgeIncreasing(const void* a, const void* b);
  static int CompareClauseLengthDecreasing(const void* a, const void* b);
  static int CompareClauseVarIndexIncreasing(const void* a, const void* b);

  explicit QacConflictAggregator(QacConflictHost* host);
  ~QacConflictAggregator() override;
  QacConflictAggregator(const QacConflictAggregator&) = delete;
  QacConflictAggregator& operator=(const QacConflictAggregator&) = delete;

  // --- lifecycle ---
  void initialize(QacZTRIntVarArray vars);
  void clear();
  void end() { clear(); }
  long getMemoryUsage() const;

  // --- conflict variables ---
  ConflictVar* getConflictVar(QacZTRIntVarI* x);
  ConflictVar* getConflictVar(QacZTRIntVarI* x, Relation r, double v);
  ConflictVarBounds* requireConflictVarBoundsInt(long index);
  ConflictVarBounds* seekConflictVarBoundsInt(long index) const;
  void initializeObjLiteralIndexes();

  // --- change reactions and propagation ---
  bool boundChanged(ConflictVarBounds* b, QacZTRIntVarI* x);
  bool boundChanged(QacZTRIntVarI* x);
  bool objChanged(QacZTRIntVarI* x);
  bool domainChanged(QacZTRIntVarI* x);
  void fix(QacZTRIntVarI* x);
  void propagate();
  bool propagateOneConflict(ConflictClause* c);
  void propagateUnaries();
  void sortUnaries();

  // --- recording conflicts ---
  void resetConflictAddition() override;
  void addConflictingRange(QacZTRIntVarI* x, long min, long max);
  void addConflictingBranch(const QacIntBranch& d) override;
  void addConflictingBranchNegation(const QacIntBranch& d) override;
  void addConflictingUpperBoundOnObjective(double x) override;
  void addUpperBoundOnObjectiveFails(double x);
  void turnConflictIntoClause();
  void addConflict(long propagateUnary) override { addConflictClause(propagateUnary); }
  ConflictClause* addConflictClause(long propagateUnary);
  // The clause being built: callers may append literals and call addClause.
  void addLiteral(ConflictVar* var, int64_t falseValue) { _conflictLiterals.add(Literal{var, falseValue}); }
  ConflictClause* addClause(long propagateUnary);

  // --- strength and purging ---
  void computeClauseStrengths();
  void purgeClauses(long k, ClauseCompare comparison);
  void purge(long k);
  void purgeRandomly(long k);
  void purgeTooLong();
  void removeConflict(long i);

  // --- sharing between workers ---
  void broadcast(ConflictClause* c);
  void broadcastAndReceive() override;
  void receive(const BroadcastedConflictClause* b);

  // --- displays and checks ---
  void print(std::ostream& os) const;
  void dumpUnaries(std::ostream& os);
  void printUnaries(std::ostream& os);
  void displayHistogram(std::ostream& os, long buckets);
  static void display(const Literal* literals, long n, std::ostream& os);
  bool checkStructure() const;
  bool checkValuesInside() const;
  bool checkVariables() const;
  bool checkPropagation() const;

  // --- accessors ---
  QacConflictHost* getHost() const { return _host; }
  QacZTRManagerI* getManager() const { return _manager; }
  QacAllocator* getAllocator() const { return _allocator; }
  long getNumberOfClauses() const { return _clauses.getSize(); }
  ConflictClause* getClause(long i) const { return _clauses[i]; }
  long getNumberOfUnaryClauses() const { return _unaryClauses.getSize(); }
  ConflictClause* getUnaryClause(long i) const { return _unaryClauses[i]; }
  int64_t getDate() const { return _date; }
  int64_t getMaxClauses() const { return _maxClauses; }
  int64_t getBroadcastMaxSize() const { return _broadcastMaxSize; }
  int64_t getUnitCount() const { return _unitCount; }
  int64_t getFailCount() const { return _failCount; }
  int64_t getTwoLiteralCount() const { return _twoLiteralCount; }
  long getNumberOfChangedVars() const { return _changedVars.getSize(); }
  long getNumberOfVisitedClauses() const { return _visitedClauses.getSize(); }
  const QacZTRExtArray<Literal>& getConflictLiterals() const { return _conflictLiterals; }
  const QacZTRExtArray<ConflictingRange>& getConflictingRanges() const { return _conflictingRanges; }
  ConflictVarBounds* getIntObjBounds() const { return _intObjBounds; }
  const Literal& getSentinelLiteral() const { return _sentinelLiteral; }

 private:
  friend class ConflictVarRange;
  friend class ConflictClause;

  template <class T>
  T* make();
  template <class T>
  void release(T* object);
  Literal* allocLiterals(long n);
  void freeLiterals(Literal* literals, long n);
  void freeClause(ConflictClause* c);
  ConflictVar* newConflictVar(uint32_t relation, QacZTRIntVarI* expr, double bound);
  void startChanges();
  void appendChanged(ConflictVar* cv) { _changedVars.add(cv); }
  void clearVisited();
  void linkFirst(ConflictClause* c);
  void linkSecond(ConflictClause* c);
  void unlinkFirst(ConflictClause* c);
  void unlinkSecond(ConflictClause* c);
  void truncateClauses(long n);

  QacConflictHost* _host;
  QacZTRManagerI* _manager;
  QacAllocator* _allocator;
  QacZTRExtArray<ConflictVar*> _diffVars;
  QacZTRExtArray<ConflictVarBounds*> _intBounds;
  QacZTRExtArray<ConflictClause*> _clauses;
  QacZTRExtArray<ConflictClause*> _unaryClauses;
  int64_t _date = 0;
  int64_t _maxClauses = IntMax;
  QacZTRExtArray<ConflictingRange> _conflictingRanges;
  QacZTRExtArray<int64_t> _rangeOfVar;
  QacZTRExtArray<Literal> _conflictLiterals;
  ConflictVar* _sentinelVar = nullptr;
  Literal _sentinelLiteral{nullptr, 1};
  ConflictVarBounds* _intObjBounds = nullptr;
  QacZTRExtArray<ConflictVar*> _changedVars;
  uint64_t _changedStamp = ~uint64_t{0};
  QacZTRExtArray<ConflictClause*> _visitedClauses;
  int64_t _broadcastMaxSize = 0;
  int64_t _unitCount = 0;
  int64_t _failCount = 0;
  int64_t _twoLiteralCount = 0;
  // Set while recording when a literal could not be expressed (a variable
  // without model index): the clause is then dropped rather than weakened.
  bool _unexpressible = false;
};

// What the aggregator reads of the worker that owns it. The restart search
// fills one in over its engine; tests build one over a bare manager. The
// sharing hooks do nothing on a serial engine.
class QacConflictHost {
 public:
  QacConflictHost(QacZTRManagerI* manager, QacAllocator* allocator) : _manager(manager), _allocator(allocator) {}
  virtual ~QacConflictHost() = default;

  QacZTRManagerI* getManager() const { return _manager; }
  QacAllocator* getAllocator() const { return _allocator; }
  QacConflictParameters& getParameters() { return _parameters; }
  const QacConflictParameters& getParameters() const { return _parameters; }
  // The objective variable in minimisation form; null without objective.
  QacZTRIntVarI* getObjectiveVar() const { return _objective; }
  void setObjectiveVar(QacZTRIntVarI* x) { _objective = x; }

  // The engine's output stream (the manager's by default).
  virtual std::ostream& out();
  virtual void lockConsole() {}
  virtual void unlockConsole() {}
  // -1 when the engine is not a parallel worker.
  virtual long getWorkerId() const { return -1; }
  // The allocator of objects shared between workers.
  virtual QacAllocator* getParallelAllocator() { return _allocator; }
  // The worker's integer variable of an index of the solution storables.
  virtual QacZTRIntVarI* getIntVarOfIndex(long index) const;
  // Sends a clause to the other workers inside a search-information record
  // of type 8 ("RESTART_NOGOOD"); the record owns the clause from then on
  // and frees it with the clause's allocator (BroadcastedConflictClause::
  // destroy). A host that cannot send destroys the clause at once.
  virtual void sendConflict(QacConflictAggregator::BroadcastedConflictClause* clause);
  // The clause of the next record of type 8 received from another worker,
  // null when none is left. The host holds the record until the next call
  // or until releaseReceivedConflict.
  virtual const QacConflictAggregator::BroadcastedConflictClause* receiveConflict() { return nullptr; }
  virtual void releaseReceivedConflict() {}

  // The variables of the storables, in index order, for getIntVarOfIndex.
  void setIndexedVars(QacZTRIntVarArray vars) { _indexed = vars; }

 private:
  QacZTRManagerI* _manager;
  QacAllocator* _allocator;
  QacConflictParameters _parameters;
  QacZTRIntVarI* _objective = nullptr;
  QacZTRIntVarArray _indexed;
};

template <class T>
T* QacConflictAggregator::make() {
  return static_cast<T*>(_allocator->allocBlock(sizeof(T)));
}
template <class T>
void QacConflictAggregator::release(T* object) {
  if (object) _allocator->freeBlock(object, sizeof(T));
}
