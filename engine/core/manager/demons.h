// Demons: objects whose propagate() runs when something they watch changes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <limits>

#include "engine/core/manager/extension.h"
#include "engine/core/manager/goals.h"

class QacZTRManagerI;
class QacZTRConstraintI;
class QacZTRExprI;
class QacZTREventHandlerI;

class QacIDemonI {
public:
  // The stamp of an inhibited demon.
  static constexpr int64_t Inhibited = std::numeric_limits<int64_t>::max();

  virtual int64_t _getPushStamp() const { return 0; }
  virtual void _setPushStamp(int64_t) {}
  virtual ~QacIDemonI() = default;
  virtual void propagate() = 0;
  virtual void display(std::ostream& out) const;
  virtual QacZTRExprI* getExpr() const { return nullptr; }

  bool isInhibited() const { return _stamp == Inhibited; }
  void propagateOn(const QacZTREventHandlerI* handler);
  void callPropagateDemon(int64_t pushStamp, int64_t newStamp) {
    if (pushStamp < _stamp) return;
    _stamp = newStamp;
    propagate();
  }
  void callPropagateDemon(QacZTRManagerI* manager);

  int64_t _stamp = 0;
};

class QacZTRDemonI : public QacIDemonI {
public:
  QacZTRDemonI(QacZTRManagerI* manager, QacZTRConstraintI* constraint = nullptr)
      : _manager(manager), _constraint(constraint) {}
  virtual bool isAConstraint() const { return false; }
  void display(std::ostream& out) const override;

  QacZTRManagerI* getManager() const { return _manager; }
  const char* getName() const { return _extension ? _extension->getName() : nullptr; }
  void* getObject() const { return _extension ? _extension->getObject() : nullptr; }
  void setName(const char* name);
  void setObject(void* object);
  // A goal that propagates this demon.
  QacZTRGoalI* toGoal();

protected:
  QacZTRManagerI* _manager;
  QacZTRExtension* _extension = nullptr;
  QacZTRConstraintI* _constraint;
};

// Pushes its goal on the and-stack when propagated.
class QacDemonFromGoalI : public QacIDemonI {
public:
  explicit QacDemonFromGoalI(QacZTRGoalI* goal) : _goal(goal) {}
  void propagate() override;
  void display(std::ostream& out) const override { _goal->display(out); }

private:
  QacZTRGoalI* _goal;
};

class QacGoalFromDemonI : public QacZTRGoalI {
public:
  QacGoalFromDemonI(QacZTRManagerI* m, QacIDemonI* demon) : QacZTRGoalI(m), _demon(demon) {}
  QacZTRGoalI* execute() override {
    _demon->propagate();
    return nullptr;
  }
  void display(std::ostream& out) const override { _demon->display(out); }

private:
  QacIDemonI* _demon;
};
