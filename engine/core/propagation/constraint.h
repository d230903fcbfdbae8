// The base of every propagator: adding, posting, waking through the queue,
// and the truth value seen through the opposite constraint.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/manager/demons.h"

class QacZTRManagerI;
class QacZTRExprI;
class QacZTRIntVarI;
class QacZTRIntExpI;
class QacZTRGoalI;

// The levels themselves come with the constraints that have them.
enum QacFilterLevel : int32_t;

class QacZTRConstraintI : public QacZTRDemonI {
public:
  enum Flag : uint64_t { Added = 1, Posted = 2, Propagated = 4, Queued = 8, Silent = 16 };

  explicit QacZTRConstraintI(QacZTRManagerI* manager) : QacZTRDemonI(manager, nullptr) {}

  void display(std::ostream& out) const override;
  bool isAConstraint() const override { return true; }
  virtual void postAndPropagate();
  virtual void prepropagate() {}
  virtual bool isPreprocessed() const { return false; }
  virtual void post() = 0;
  virtual void metaPostDemon(QacZTRDemonI* demon);
  virtual void metaPost(QacZTRGoalI* goal);
  virtual QacZTRConstraintI* makeOpposite() { return nullptr; }
  virtual bool isViolated() const { return false; }
  virtual bool setFilterLevel(QacFilterLevel) { return true; }
  virtual long getAddPriority() const { return 1; }
  virtual bool isFreezable() const { return false; }
  // Ties a 0-1 variable to the constraint's truth value.
  virtual void linkBoolIntExp(QacZTRIntVarI* var);
  // A dedicated 0-1 expression of the truth value; null when none.
  virtual QacZTRIntExpI* createBoolIntExp() { return nullptr; }
  virtual long getClassId() const { return _classId; }
  virtual void fillLastBranch();

  static long GetClassId() { return _classId; }

  void push() { push(5); }
  // Queues the constraint unless it is inhibited, queued already, or the
  // manager is in edit mode; 1 is the most urgent priority, 5 the least.
  void push(long priority);
  [[noreturn]] void fail(const void* label = nullptr);
  // Adds a part of this constraint, silent when this one is.
  void add(QacZTRConstraintI* constraint);
  QacZTRConstraintI* getOpposite();
  bool isFalse() const { return isViolated(); }
  bool isTrue();
  void setTrue();
  void setFalse();
  void whenTrue(QacIDemonI* demon);
  void whenFalse(QacIDemonI* demon);
  void setHasBeenAdded();
  void setHasBeenPosted();
  void propagateTrue();
  // Runs prepropagate inside a frozen stretch of the queue.
  void prepropagateWrapper();

  bool hasBeenAdded() const { return (_flags & Added) != 0; }
  bool hasBeenPosted() const { return (_flags & Posted) != 0; }
  bool hasBeenPropagated() const { return (_flags & Propagated) != 0; }
  bool isQueued() const { return (_flags & Queued) != 0; }
  bool isSilent() const { return (_flags & Silent) != 0; }
  void setSilent() { _flags |= Silent; }
  QacZTRIntVarI* getBoolIntExp() const { return _boolVar; }
  // Records the 0-1 variable that mirrors the truth value (trailed).
  void setBoolIntExp(QacZTRIntVarI* var);
  QacZTRConstraintI* getOppositeLink() const { return _opposite; }
  // On posting: the 0-1 variables of this constraint and its opposite take
  // 1 and 0; fails when the opposite is posted already.
  void settleTruthValue();

  QacZTRConstraintI* _opposite = nullptr;
  uint64_t _flags = 0;
  QacZTRIntVarI* _boolVar = nullptr;

private:
  static long _classId;
};

// A constraint over one expression. On a variable it is enforced by its
// first propagation alone.
class QacZTRUnaryConstraintI : public QacZTRConstraintI {
public:
  explicit QacZTRUnaryConstraintI(QacZTRExprI* expr);
  void postAndPropagate() override;
  QacZTRExprI* getExpr() const override { return _expr; }

  QacZTRExprI* _expr;
};

// A constraint over two constraints; its manager is the first one's.
class QacBinaryConstraintI : public QacZTRConstraintI {
public:
  QacBinaryConstraintI(QacZTRConstraintI* first, QacZTRConstraintI* second);

  QacZTRConstraintI* _first;
  QacZTRConstraintI* _second;
};

// Runs a demon once its constraint is known false, at most once per branch.
class QacZTRCallDemonWhenCtFalseI : public QacZTRDemonI {
public:
  QacZTRCallDemonWhenCtFalseI(QacZTRManagerI* manager, QacZTRConstraintI* constraint, QacIDemonI* demon)
      : QacZTRDemonI(manager), _watched(constraint), _demon(demon) {}
  void propagate() override;
  void display(std::ostream& out) const override;

  QacZTRConstraintI* _watched;
  QacIDemonI* _demon;
};

// Forwards an expression's events to an event handler.
class QacZTRExprEventHandlerConstraintI : public QacZTRConstraintI {
public:
  using QacZTRConstraintI::QacZTRConstraintI;
  long getAddPriority() const override { return 1; }
  bool isPreprocessed() const override { return true; }
};

// The one-pointer handle of a constraint.
class QacZTRConstraint {
public:
  QacZTRConstraint(QacZTRConstraintI* impl = nullptr) : _impl(impl) {}
  QacZTRConstraintI* getImpl() const { return _impl; }

private:
  QacZTRConstraintI* _impl;
};

std::ostream& operator<<(std::ostream& out, const QacZTRConstraint& constraint);
