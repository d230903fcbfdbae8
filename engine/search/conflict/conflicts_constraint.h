// The conflicts of the decision-path repair search, enforced in every search
// state of the worker by two watched literals per conflict; long conflicts
// hold only while a prefix of the decision path is played as it stands.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/demons.h"
#include "engine/core/manager/goals.h"
#include "engine/core/manager/monitors.h"
#include "engine/core/manager/rev_values.h"
#include "engine/core/memory/ext_array.h"
#include "engine/core/propagation/constraint.h"
#include "engine/search/conflict/decision_path.h"

class QacCPEngineI;
class QacDecisionPath;
class QacZTRIntVarI;
class QacZTRManagerI;
struct QacDRConflict;

// A watch node: one watched position of a conflict in a per-variable list.
struct QacDRWL {
  QacDRConflict* conflict;
  QacDRWL* next;
  QacDRWL* prev;
  int64_t linked;  // 1 while in a list: restore actions never link a node twice
};

// A set of decisions that cannot all be true together.
struct QacDRConflict {
  QacZTRExtArray<QacTDRBranchI>* literals;  // owned; positions 0 and 1 are watched
  int64_t level;                            // -1 ordinary, L >= 0 long
  QacDRWL* watch[2];
  QacDRConflict* nextAtLevel;
  QacDRConflict* nextLongUnary;
  int64_t invalidated;
  int64_t lastEq;  // positions 2..lastEq hold only equality literals

  long getSize() const { return literals ? literals->getSize() : 0; }
  QacTDRBranchI& at(long i) const { return (*literals)[i]; }
  // Moves the equality literals first, in their order.
  void orderEqFirst();
};

class QacDRConflictRestorerI;

class QacDRConflictsConstraint : public QacZTRConstraintI {
 public:
  QacDRConflictsConstraint(QacZTRManagerI* manager, QacAllocator* allocator);
  ~QacDRConflictsConstraint() override;

  // lastFullyPropagatedLevel: the path's reversible level, read when a long
  // conflict becomes unit; without it nothing is parked.
  void initialize(QacDecisionPath* decisionPath, QacZTRIntVarArray vars,
                  const QacZTRRevInt* lastFullyPropagatedLevel = nullptr);
  void post() override;
  void propagate() override {}

  // Takes ownership of the array; level -1 makes an ordinary conflict.
  QacDRConflict* registerConflict(QacZTRExtArray<QacTDRBranchI>* literals, long level);
  void propagateWL(long index, long position);
  void propagateWLFixed(long index, long position);
  void propagateVar(long index) {
    propagateWL(index, 0);
    propagateWL(index, 1);
  }
  void propagateVarFixed(long index) {
    propagateWLFixed(index, 0);
    propagateWLFixed(index, 1);
  }
  void whenRange(long index) {
    if (isActive()) propagateVar(index);
  }
  void whenValue(long index) {
    if (isActive()) propagateVarFixed(index);
  }
  void propagateUnaries();
  void addFrontWL(long index, long position, QacDRWL* node);
  void removeFromWL(long index, long position, QacDRWL* node);

  double computeWeightWhenFalse(const QacTDRBranchI& branch) const;
  double computeFullWeightWhenFalse(const QacTDRBranchI& branch) const;
  double computeFullWeightWhenTrue(const QacTDRBranchI& branch) const;
  bool isConflictSatisfied(const QacDRConflict* conflict) const;
  bool checkConflictsInvariants() const { return true; }
  bool checkConflictsAreSatisfied() const { return true; }
  void printConflict(std::ostream& os, const QacDRConflict* conflict) const;
  void printConflicts(std::ostream& os) const;

  // Batched restoration of watch nodes.
  void checkStamp();
  void addToRestorer(QacDRWL* node, long position);

  // Long conflicts.
  void propagateLongUnaryConflictsEqualTo(long level);
  void propagateLongUnaryConflictsLE(long level);
  void removeOrInvalidateLongConflictsAtLevel(long level);
  void removeOrInvalidateLongConflictsGE(long level);
  void moveLongConflictsFromTo(long from, long to);
  void restoreLongUnaryAndWLOrDiscard(QacDRConflict* conflict);

  // Switches the demons and the unary conflicts on for this branch.
  void setActive(bool active);
  bool isActive() const { return _active.getValue() != 0; }
  QacDecisionPath* getDecisionPath() const { return _decisionPath; }
  QacAllocator* getAllocator() const { return _allocator; }
  QacZTRIntVarArray getVars() const { return _vars; }
  long getMaxLongLevel() const { return _maxLongLevel; }
  long getImposedUnaries() const { return _imposedUnaries.getValue(); }
  const QacZTRExtArray<QacDRConflict*>& getAllConflicts() const { return _allConflicts; }
  const QacZTRExtArray<QacDRConflict*>& getUnaryConflicts() const { return _unaryConflicts; }
  QacDRConflict* getLongConflicts(long level) const {
    return level >= 0 && level < _longConflicts.getSize() ? _longConflicts[level] : nullptr;
  }
  QacDRConflict* getLongUnaryConflicts(long level) const {
    return level >= 0 && level < _longUnaryConflicts.getSize() ? _longUnaryConflicts[level] : nullptr;
  }
  // The head of the list a watch node of that kind, position and index is in.
  QacDRWL* getWatchList(bool equality, long position, long index) const;
  // Empties the tables (the conflicts live in the allocator).
  void clearTables();

 private:
  QacZTRExtArray<QacDRWL*>& listFor(const QacDRConflict* c, long position, long index);
  void grow(QacZTRExtArray<QacDRWL*>& table, long index);
  void growLevel(long level);
  void park(QacDRConflict* c, QacZTRExtArray<QacDRWL*>& walked, long index, long p, QacDRWL* node);
  double weightFor(const QacTDRBranchI& b, bool negate) const;
  void unlink(QacZTRExtArray<QacDRWL*>& table, long index, QacDRWL* node);

  QacAllocator* _allocator;
  QacZTRExtArray<QacDRWL*> _fixedWatchLists[2];
  QacZTRExtArray<QacDRWL*> _watchLists[2];
  QacZTRExtArray<QacDRConflict*> _unaryConflicts;
  QacZTRExtArray<QacDRConflict*> _allConflicts;
  QacZTRExtArray<QacDRConflict*> _longConflicts;
  QacZTRExtArray<QacDRConflict*> _longUnaryConflicts;
  int64_t _maxLongLevel = -1;
  QacZTRRevInt _imposedUnaries;
  int64_t _restorerStamp = -1;
  QacDRConflictRestorerI* _restorer = nullptr;
  QacDecisionPath* _decisionPath = nullptr;
  const QacZTRRevInt* _pathLevel = nullptr;
  QacZTRIntVarArray _vars;
  QacZTRRevBool _active;
};

// Wakes the bound-literal watches of one variable on every domain change.
class QacDRRangeDemonI : public QacIDemonI {
 public:
  QacDRRangeDemonI(QacDRConflictsConstraint* ct, long index) : _ct(ct), _index(index) {}
  void propagate() override { _ct->whenRange(_index); }
  void display(std::ostream& out) const override;

 private:
  QacDRConflictsConstraint* _ct;
  long _index;
};

// Wakes the equality-literal watches of one variable when it is fixed.
class QacDRValueDemonI : public QacIDemonI {
 public:
  QacDRValueDemonI(QacDRConflictsConstraint* ct, long index) : _ct(ct), _index(index) {}
  void propagate() override { _ct->whenValue(_index); }
  void display(std::ostream& out) const override;

 private:
  QacDRConflictsConstraint* _ct;
  long _index;
};

QacDRRangeDemonI* QacDRRangeDemon(QacZTRManagerI* manager, QacDRConflictsConstraint* ct, long index);
QacDRValueDemonI* QacDRValueDemon(QacZTRManagerI* manager, QacDRConflictsConstraint* ct, long index);

// Links a watch node back into its list on backtrack.
class QacRestoreWLI : public QacZTRGoalI {
 public:
  QacRestoreWLI(QacZTRManagerI* m, QacDRConflictsConstraint* ct, long index, long position, QacDRWL* node)
      : QacZTRGoalI(m), _ct(ct), _index(index), _position(position), _node(node) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

 private:
  QacDRConflictsConstraint* _ct;
  long _index;
  long _position;
  QacDRWL* _node;
};
QacRestoreWLI* QacRestoreWL(QacZTRManagerI* m, QacDRConflictsConstraint* ct, long index, long position, QacDRWL* node);

// Links every watch node set aside under one stamp back on backtrack.
class QacDRConflictRestorerI : public QacZTRGoalI {
 public:
  QacDRConflictRestorerI(QacZTRManagerI* m, QacDRConflictsConstraint* ct) : QacZTRGoalI(m), _ct(ct) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;
  void push(QacDRWL* node, long position) {
    node->next = _lists[position];
    _lists[position] = node;
  }

 private:
  QacDRConflictsConstraint* _ct;
  QacDRWL* _lists[2] = {nullptr, nullptr};
};

// Imposes the unary conflicts added since, each time the search resumes.
class QacDRConflictMonitorI : public QacZTRSearchMonitorI {
 public:
  explicit QacDRConflictMonitorI(QacDRConflictsConstraint* ct) : _ct(ct) {}
  void whenAfterFail() override {}
  void whenResumeSearch() override { _ct->propagateUnaries(); }
  bool isRecursive() const override { return true; }

 private:
  QacDRConflictsConstraint* _ct;
};

// Reversible action of a parked long conflict.
class QacRestoreLongUnaryAndWLOrDiscardI : public QacZTRGoalI {
 public:
  QacRestoreLongUnaryAndWLOrDiscardI(QacZTRManagerI* m, QacDRConflictsConstraint* ct, QacDRConflict* c)
      : QacZTRGoalI(m), _ct(ct), _conflict(c) {}
  QacZTRGoalI* execute() override {
    _ct->restoreLongUnaryAndWLOrDiscard(_conflict);
    return nullptr;
  }
  void display(std::ostream& out) const override;

 private:
  QacDRConflictsConstraint* _ct;
  QacDRConflict* _conflict;
};
QacRestoreLongUnaryAndWLOrDiscardI* QacRestoreLongUnaryAndWLOrDiscard(QacZTRManagerI* m, QacDRConflictsConstraint* ct,
                                                                      QacDRConflict* c);

class QacRemoveOrInvalidateLongConflictsGEI : public QacZTRGoalI {
 public:
  QacRemoveOrInvalidateLongConflictsGEI(QacZTRManagerI* m, QacDRConflictsConstraint* ct, long level)
      : QacZTRGoalI(m), _ct(ct), _level(level) {}
  QacZTRGoalI* execute() override {
    _ct->removeOrInvalidateLongConflictsGE(_level);
    return nullptr;
  }
  void display(std::ostream& out) const override;

 private:
  QacDRConflictsConstraint* _ct;
  long _level;
};
QacRemoveOrInvalidateLongConflictsGEI* QacRemoveOrInvalidateLongConflictsGE(QacZTRManagerI* m,
                                                                            QacDRConflictsConstraint* ct, long level);

class QacPropagateLongUnaryConflictsEqualToI : public QacZTRGoalI {
 public:
  QacPropagateLongUnaryConflictsEqualToI(QacZTRManagerI* m, QacDRConflictsConstraint* ct, long level)
      : QacZTRGoalI(m), _ct(ct), _level(level) {}
  QacZTRGoalI* execute() override {
    if (_level <= _ct->getMaxLongLevel()) _ct->propagateLongUnaryConflictsEqualTo(_level);
    return nullptr;
  }
  void display(std::ostream& out) const override;

 private:
  QacDRConflictsConstraint* _ct;
  long _level;
};
QacPropagateLongUnaryConflictsEqualToI* QacPropagateLongUnaryConflictsEqualTo(QacZTRManagerI* m,
                                                                              QacDRConflictsConstraint* ct,
                                                                              long level);

// Drops every long conflict of the path's constraint when backtracked over.
class QacDRCleanLongConflictsI : public QacZTRGoalI {
 public:
  QacDRCleanLongConflictsI(QacZTRManagerI* m, QacDRConflictsConstraint* ct) : QacZTRGoalI(m), _ct(ct) {}
  QacZTRGoalI* execute() override {
    _ct->removeOrInvalidateLongConflictsGE(0);
    return nullptr;
  }
  void display(std::ostream& out) const override;

 private:
  QacDRConflictsConstraint* _ct;
};
