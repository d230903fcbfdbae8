// Goals: what the search loop executes. All live on the manager's reversible
// heap and are never deleted one by one.
#pragma once

#include <iosfwd>

#include "engine/core/manager/extension.h"

class QacZTRManagerI;
class QacZTRDemonI;
class QacIDemonI;
class QacCPEngine;

// Labels of or-stack records; only their addresses matter.
extern const long theZTRRestoreLabel;
extern const long theZTRSilentOrLabel;
extern const long theZTRFastRestoreLabel;
extern const long theZTROrderedOrLabel;
inline const void* QacZTRRestoreLabel() { return &theZTRRestoreLabel; }
inline const void* QacZTRSilentOrLabel() { return &theZTRSilentOrLabel; }
inline const void* QacZTRFastRestoreLabel() { return &theZTRFastRestoreLabel; }
inline const void* QacZTROrderedOrLabel() { return &theZTROrderedOrLabel; }

class QacZTRGoalI {
public:
  explicit QacZTRGoalI(QacZTRManagerI* manager) : _manager(manager) {}
  virtual ~QacZTRGoalI() = default;
  // Returns a goal to run at once, or null.
  virtual QacZTRGoalI* execute() = 0;
  // The name when set, otherwise the class's default text.
  virtual void display(std::ostream& out) const;

  QacZTRManagerI* getManager() const { return _manager; }
  const char* getName() const { return _extension ? _extension->getName() : nullptr; }
  void* getObject() const { return _extension ? _extension->getObject() : nullptr; }
  void setName(const char* name);
  void setObject(void* object);
  [[noreturn]] void fail(const void* label = nullptr);
  // A demon that pushes this goal when propagated.
  QacIDemonI* toDemon();

protected:
  void displayWithDefault(std::ostream& out, const char* text) const;

  QacZTRManagerI* _manager;
  QacZTRExtension* _extension = nullptr;
};

// One-pointer handle of a goal.
class QacZTRGoal {
public:
  QacZTRGoal(QacZTRGoalI* impl = nullptr) : _impl(impl) {}
  QacZTRGoalI* getImpl() const { return _impl; }
  QacZTRGoalI* operator->() const { return _impl; }

private:
  QacZTRGoalI* _impl;
};

class QacAndI : public QacZTRGoalI {
public:
  QacAndI(QacZTRManagerI* m, QacZTRGoalI* first, QacZTRGoalI* second)
      : QacZTRGoalI(m), _first(first), _second(second) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

private:
  QacZTRGoalI* _first;
  QacZTRGoalI* _second;
};

class QacZTROrI : public QacZTRGoalI {
public:
  QacZTROrI(QacZTRManagerI* m, QacZTRGoalI* first, QacZTRGoalI* second, const void* label)
      : QacZTRGoalI(m), _first(first), _second(second), _label(label) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

private:
  QacZTRGoalI* _first;
  QacZTRGoalI* _second;
  const void* _label;
};

class QacGoalTrueAuxI : public QacZTRGoalI {
public:
  using QacZTRGoalI::QacZTRGoalI;
  QacZTRGoalI* execute() override { return nullptr; }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacGoalTrueAux"); }
};

class QacGoalFailAuxI : public QacZTRGoalI {
public:
  QacGoalFailAuxI(QacZTRManagerI* m, const void* label) : QacZTRGoalI(m), _label(label) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override { displayWithDefault(out, "QacGoalFailAux"); }

private:
  const void* _label;
};

// Runs its goal as a nested search and keeps the first solution.
class QacOnceAuxI : public QacZTRGoalI {
public:
  QacOnceAuxI(QacZTRManagerI* m, QacZTRGoalI* goal) : QacZTRGoalI(m), _goal(goal) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override { displayWithDefault(out, "QacOnceAux"); }

private:
  QacZTRGoalI* _goal;
};

// Moves the goals added with add() onto the and-stack.
class QacZTRPushGoalsI : public QacZTRGoalI {
public:
  using QacZTRGoalI::QacZTRGoalI;
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override { displayWithDefault(out, "QacZTRPushGoals"); }
};

// A reversible action: run when backtracking passes its record.
class QacZTRReversibleI : public QacZTRGoalI {
public:
  QacZTRReversibleI(QacZTRManagerI* m, QacZTRGoalI* action) : QacZTRGoalI(m), _action(action) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override { displayWithDefault(out, "QacZTRReversible"); }
  QacZTRGoalI* getAction() const { return _action; }

private:
  QacZTRGoalI* _action;
};

// Builders. Null arguments follow the conjunction and choice rules.
QacZTRGoalI* QacAnd(QacZTRGoalI* a, QacZTRGoalI* b);
QacZTRGoalI* QacAnd(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c);
QacZTRGoalI* QacAnd(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c, QacZTRGoalI* d);
QacZTRGoalI* QacAnd(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c, QacZTRGoalI* d, QacZTRGoalI* e);
QacZTRGoalI* QacOr(QacZTRGoalI* a, QacZTRGoalI* b, const void* label = nullptr);
QacZTRGoalI* QacOr(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c, const void* label);
QacZTRGoalI* QacOr(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c, QacZTRGoalI* d, const void* label);
QacZTRGoalI* QacOr(QacZTRGoalI* a, QacZTRGoalI* b, QacZTRGoalI* c, QacZTRGoalI* d, QacZTRGoalI* e,
                   const void* label);
QacZTRGoalI* QacSilentOr(QacZTRGoalI* a, QacZTRGoalI* b);
QacZTRGoalI* QacOrderedOr(QacZTRGoalI* a, QacZTRGoalI* b);
QacZTRGoalI* QacGoalTrueAux(QacZTRManagerI* m);
QacZTRGoalI* QacGoalFailAux(QacZTRManagerI* m, const void* label = nullptr);
QacZTRGoalI* QacGoalSilentFail(QacZTRManagerI* m);
QacZTRGoalI* QacOnceAux(QacZTRManagerI* m, QacZTRGoalI* goal);
QacZTRGoalI* QacOnce(QacZTRGoalI* goal);
QacZTRGoalI* QacZTRPushGoals(QacZTRManagerI* m);
QacZTRGoalI* QacZTRReversible(QacZTRManagerI* m, QacZTRGoalI* action);
