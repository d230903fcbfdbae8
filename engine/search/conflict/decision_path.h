// The decision path of the repair search: one sequence of decisions on
// integer variables that the repair search plays into the engine, extends
// one decision at a time, repairs by flipping decisions taking part in a
// conflict, and compresses when decisions become redundant. One per worker;
// the restart search creates it and runs repair calls over it.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/rev_values.h"
#include "engine/core/memory/ext_array.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/restart/restart_pool.h"

class QacAllocator;
class QacDRConflictsConstraint;
class QacRestartSearch;
class QacTDRDecisionLimitI;
class QacZTRGoalI;
class QacZTRIntVarI;
class QacZTRManagerI;
class QacZTRRandomI;

// One decision: a variable, a value and a type. A plain value, copied into
// the path, into goals and into conflicts.
class QacTDRBranchI {
public:
  enum DecisionType : int32_t {
    Equal = 0, NotEqual = 1, LessOrEqual = 2, Less = 3, GreaterOrEqual = 4, Greater = 5, Nop = 6
  };

  QacTDRBranchI() = default;
  QacTDRBranchI(DecisionType type, QacZTRIntVarI* var, long value) : _var(var), _value(value), _type(type) {}

  QacZTRIntVarI* getVar() const { return _var; }
  long getValue() const { return _value; }
  DecisionType getType() const { return _type; }
  bool isNop() const { return _type == Nop; }
  bool isEquality() const { return _type == Equal; }
  void setType(DecisionType type) { _type = type; }

  // " NOP ", or the variable's name (or its text), the operator and the value.
  void print(std::ostream& out) const;
  // Post the decision or its negation: domain reductions that may fail.
  void addToSolver() const;
  void addNegationToSolver() const;
  void negateItself() { _type = Negation(_type); }
  // Entailed, or refuted, by the current domain.
  bool isTrue() const { return _type == Nop || !_var || Entailed(_var, _type, _value); }
  bool isFalse() const;
  // Whether this decision implies other (same variable only).
  bool imply(const QacTDRBranchI& other) const;
  bool negationImply(const QacTDRBranchI& other) const;

  static DecisionType Negation(DecisionType type);
  // Whether the domain of x entails (type, v); read on every watched literal.
  static bool Entailed(const QacZTRIntVarI* x, DecisionType type, long v) {
    switch (type) {
      case Equal: return x->getMin() == v && x->getMax() == v;
      case NotEqual: return !x->isInDomain(v);
      case LessOrEqual: return x->getMax() <= v;
      case Less: return x->getMax() < v;
      case GreaterOrEqual: return x->getMin() >= v;
      case Greater: return x->getMin() > v;
      default: return true;
    }
  }
  static const char* OperatorText(DecisionType type);

  QacZTRIntVarI* _var = nullptr;
  long _value = 0;
  DecisionType _type = Nop;
};

// A random split decision over the first unfixed variable of vars, from a
// random start; Nop when every variable is fixed.
QacTDRBranchI QacChooseDecision(QacZTRRandomI* random, const QacZTRIntVarArray& vars);

class QacDecisionPath {
public:
  QacDecisionPath(QacZTRManagerI* manager, QacRestartSearch* search, QacAllocator* allocator);
  ~QacDecisionPath() { clear(); }
  QacDecisionPath(const QacDecisionPath&) = delete;
  QacDecisionPath& operator=(const QacDecisionPath&) = delete;

  // The steps every repair call starts with.
  void reset();
  // Frees every array and the conflicts constraint.
  void clear();

  // Path editing. path grows with Nop cells, marks with `mark`; length is
  // left to the caller.
  void setPath(long pos, const QacTDRBranchI& d, long mark);
  void setPath(long pos, QacTDRBranchI::DecisionType type, QacZTRIntVarI* var, long value, long mark);
  void compressPath();
  void relocateGroup(long start);
  bool isIdenticalPreviousGroups() const;

  // Playing positions 0 to n, as one frozen batch or one at a time.
  void playPathUpTo(long n);
  void playPathNoFreezeUpTo(long n);

  // Stubborn-mode bookkeeping.
  void hasReachedDepth(long d);
  void hasBacktrackedToDepth(long d);
  void decreaseAndCheckStubbornCredit();
  void whenAddStickyBranch(long pos);
  void whenAddNonStickyBranch(long pos);

  // Starting path.
  QacRestartPool::Solution* drawStartingSolution();
  void transformSolutionToPath(QacRestartPool::Solution* s);
  void setStartingPath();
  void setInitialSolution();
  void setRemainingVars();

  void printPath(std::ostream& out) const;

  // Repair and replay.
  QacZTRGoalI* repairPath(void* label);
  long chooseDecToFlip(long);
  QacZTRGoalI* addOrRemoveStartingAt(long start, void* label);
  bool solveGroupInPath(long& credit, long playWholeFirst);
  QacZTRGoalI* repairPathStubborn();
  QacZTRGoalI* stubbornAddOrRemoveStartingAt(long start);
  // Extension with the start solution's values; self is the calling goal.
  QacZTRGoalI* extendPathWithSol(QacZTRGoalI* self);

  // Conflicts on the path.
  void initializeConflictConstraint();
  void playCurrentConflict();
  void playCurrentConflictAndPathUpTo(long k);
  long safeLevel(long k) const;
  long findMaxElementInConflict(long first, long hi);
  bool isCurrentCfltFailing();
  // Narrows a to the highest decision below it that the current conflict
  // needs, appends it, and returns the position to go on from (-1: none).
  long appendHighestNeeded(long& a);
  long discloseConflict(long seeded);
  long continueDiscloseConflict();
  void recordCurrentConflict(bool ordinary);
  void makeConflictWithCurrentPath();
  void relocateConflict(long start);
  long removeConflictFromPath();
  // Registers an empty ordinary conflict: the search fails wherever the
  // conflicts hold.
  void registerEmptyConflict();

  // Lifting and group learning (defined with the conflicts constraint).
  bool liftConflict();
  bool liftConflict(long i);
  void makeConflictWithVarXLessThan(long i, long b);
  void makeConflictUpToWithout(long a, long i);
  void makeConflictExceptMultiple();
  QacZTRGoalI* instantiateLiftMultiple(long k, long& credit);
  void playCurrentConflictExcept(long i, long& reached);
  void playCurrentConflictExceptMultiple();
  bool liftOnGroup();
  void makeConflictsOneSolution();
  void makeConflictWithStackUpTo(long k);

  // The conflicts constraint as the path uses it; each does nothing
  // without the constraint.
  void conflictsRemoveFrom(long level);
  void conflictsPropagateUpTo(long level);
  void conflictsPropagateAt(long level);
  void conflictsMove(long from, long to);
  void conflictsRegister(QacZTRExtArray<QacTDRBranchI>* literals, long level);
  long conflictsCount() const;
  const QacZTRExtArray<QacTDRBranchI>* conflictsLiterals(long i) const;
  QacZTRGoalI* conflictsPropagateAtGoal(long level);
  QacZTRGoalI* conflictsRemoveFromGoal(long level);
  // A literal array of capacity n in the path's allocator.
  QacZTRExtArray<QacTDRBranchI>* newLiterals(long n);
  // The entry goal's hooks: long conflicts dropped when the call is
  // backtracked over, unary conflicts imposed whenever the search resumes.
  void watchConflictsDuringCall();
  // Makes the conflicts hold on this branch and imposes the unary ones.
  void activateConflicts();
  void destroyConflicts();

  // Accessors.
  QacZTRManagerI* getManager() const { return _manager; }
  QacRestartSearch* getRestartSearch() const { return _restartSearch; }
  QacAllocator* getAllocator() const { return _allocator; }
  QacDRConflictsConstraint* getConflicts() const { return _conflicts; }
  QacZTRRandomI* getRandom() const;
  // The decision variables of the restart search, in its order.
  QacZTRIntVarArray getVariables() const;
  long getLength() const { return _length; }
  long getDecisionCount() const { return _decisionCount; }
  long getMinConflictLength() const { return _minConflictLength; }
  QacTDRBranchI& at(long pos) { return _path[pos]; }
  const QacTDRBranchI& at(long pos) const { return _path[pos]; }
  void setDecisionLimit(QacTDRDecisionLimitI* limit);
  // A uniform draw in [0, 1) from two 32-bit draws of the engine generator.
  double uniform() const;

  // Fields, in the order of the object's layout.
  QacRestartSearch* _restartSearch;
  QacDRConflictsConstraint* _conflicts = nullptr;
  long _decisionCount = 0;
  void* _failLabel = nullptr;
  QacZTRExtArray<QacTDRBranchI> _path;
  QacZTRExtArray<QacTDRBranchI> _groupCopy;
  long _firstChange = 0;
  QacZTRExtArray<long> _marks;
  QacZTRManagerI* _manager;
  QacAllocator* _allocator;
  long _maxDepth = -1;
  long _lowestChangedDepth = 0;
  long _currentLevel = 0;
  QacZTRExtArray<long> _currentConflict;
  QacZTRExtArray<long> _liftedElements;
  long _length = 0;
  long _stubbornCredit = 30;
  QacZTRRevInt _lastFullyPropagatedLevel;
  long _minConflictLength = INT64_MAX;
  QacZTRRevAny _decisionLimit;
  long _groupStart = -1;
  long _groupEnd = -1;
  QacZTRExtArray<QacTDRBranchI> _conflictStack;
  QacZTRExtArray<long> _conflictStackMarks;
  QacZTRExtArray<QacTDRBranchI> _stack;
  QacRestartPool::Solution* _startSolution = nullptr;
  bool _hasObjective = false;
  long _startFromPath = 0;
};
