// The path of integer decisions of the current dive, a few statistics of the
// dives, the deepest dive, and the frontier conflicts derived from a path:
// which combinations of left decisions were refuted.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/rev_values.h"
#include "engine/core/memory/ext_array.h"

class QacZTRIntVarI;
class QacZTRManagerI;
class QacAllocator;

// A relation between a variable and a value.
struct QacIntUnaryCt {
  enum Relation : int32_t { Equal = 0, Diff = 1, LessOrEqual = 2, GreaterOrEqual = 3 };
  QacZTRIntVarI* var;
  Relation relation;
  long value;
  static const char* RelationText(Relation r);
};

// One decision on a path; right is 0 for the branch taken first.
struct QacIntBranch {
  QacZTRIntVarI* var;
  QacIntUnaryCt::Relation relation;
  long value;
  long right;
};

// What the tracker hands its conflicts to (the conflict aggregator).
class QacFrontierConflictReceiverI {
public:
  virtual ~QacFrontierConflictReceiverI() = default;
  virtual void resetConflictAddition() = 0;
  virtual void addConflictingBranch(const QacIntBranch& branch) = 0;
  virtual void addConflictingBranchNegation(const QacIntBranch& branch) = 0;
  virtual void addConflictingUpperBoundOnObjective(double bound) = 0;
  virtual void addConflict(long kind) = 0;
  virtual void broadcastAndReceive() = 0;
};

// Where the tracker reads the number of unbound model variables.
class QacUnboundCounterI {
public:
  virtual ~QacUnboundCounterI() = default;
  virtual long getNumberOfUnboundModelVariables() const = 0;
};

class QacIntBranchTrackerI {
public:
  static constexpr long IntMax = 9007199254740991L;

  struct Tree {
    struct Node {
      Node* parent = nullptr;
      Node* left = nullptr;
      Node* right = nullptr;
      QacZTRIntVarI* var = nullptr;
      long value = 0;
      long domainSize = 0;
      double objectiveLB = 0;
    };
    Node* root = nullptr;
    QacZTRRevAny current;
    long nodeCount = 0;
  };

  QacIntBranchTrackerI(QacZTRManagerI* manager, QacAllocator* allocator, const QacUnboundCounterI* unbound);
  ~QacIntBranchTrackerI();
  QacIntBranchTrackerI(const QacIntBranchTrackerI&) = delete;
  QacIntBranchTrackerI& operator=(const QacIntBranchTrackerI&) = delete;

  void addBranch(QacZTRIntVarI* var, QacIntUnaryCt::Relation relation, long value, long right);
  // The equality a decision amounts to on the current domain, if any.
  static bool isAnImplicitEqual(const QacIntUnaryCt& ct, QacIntUnaryCt& equal);

  // 0 when the path holds no left branch (the space below is exhausted).
  long addLimitedFrontierConflictsOnFailure(QacFrontierConflictReceiverI* aggregator, double objBound,
                                            long maxNoGoodLength, long maxDivingNoGoodLength);
  long addUnlimitedFrontierConflictsOnFailure(QacFrontierConflictReceiverI* aggregator, double objBound,
                                              long maxDivingNoGoodLength);
  long addUnlimitedFrontierForRestartGoal(QacFrontierConflictReceiverI* aggregator, double objBound,
                                          long maxDivingNoGoodLength);
  long addFrontierConflictsInternal(QacFrontierConflictReceiverI* aggregator, long maxLength, double objBound,
                                    long kind);

  void clearAndStoreDeepestDive();
  void clearAndDontStoreDeepestDive();
  // Forgets the path and the statistics.
  void clearState();
  // clearState, the deepest dive and the tree as well.
  void reset();
  void display(std::ostream& out, long mark = -1) const;

  long getDepth() const { return static_cast<long>(depth.getValue()); }
  long getDiveLength() const { return diveLength; }
  long getEqualityCount() const { return static_cast<long>(equalityCount.getValue()); }
  const QacZTRExtArray<QacIntBranch>& getBranches() const { return branches; }
  const QacZTRExtArray<QacIntBranch>& getDive() const { return dive; }
  const QacZTRExtArray<QacIntBranch>& getDeepestDive() const { return deepestDive; }
  long getDeepestUnbound() const { return deepestUnbound; }
  long getFinishedDiveLengthSum() const { return finishedDiveLengthSum; }
  long getFinishedDiveCount() const { return finishedDiveCount; }
  long getMaxDepth() const { return maxDepth; }
  long getMaxEqualityCount() const { return maxEqualityCount; }
  long getMinUnbound() const { return minUnbound; }
  long getLastUnbound() const { return lastUnbound; }
  bool storesDeepestDive() const { return storeDeepestDive != 0; }

private:
  static void useIndex(QacZTRExtArray<QacIntBranch>& a, long i);
  void deleteTree(Tree::Node* node);

  QacZTRManagerI* manager;
  QacAllocator* allocator;
  const QacUnboundCounterI* unboundCounter;
  QacZTRRevInt depth;
  QacZTRExtArray<QacIntBranch> branches;
  QacZTRExtArray<QacIntBranch> dive;
  long diveLength = 0;
  long lastUnbound = IntMax;
  QacZTRRevInt equalityCount;
  long finishedDiveLengthSum = 0;
  long finishedDiveCount = 0;
  long storeDeepestDive = 0;
  long deepestUnbound = IntMax;
  QacZTRExtArray<QacIntBranch> deepestDive;
  long maxDepth = 0;
  long maxEqualityCount = 0;
  long minUnbound = IntMax;
  Tree tree;
};
