// Elementary search goals over integer variables: one-way domain changes,
// instantiate and dichotomize choice goals, generate goals over arrays, the
// nested minimise goal, value selectors and the variable choice functions.
#pragma once

#include <iosfwd>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/goals.h"
#include "engine/core/vars/int_handles.h"

class QacStrategyManagerI;

// The strategy manager of the engine that runs goals on this manager; null
// when there is none.
QacStrategyManagerI* QacGetStrategyManager(const QacZTRManagerI* manager);

// What a one-way goal does: apply(manager, x, v, flag) returns the next
// goal; text is the display text of an unnamed goal.
template <class Op>
class QacIntVarValueGoalT : public QacZTRGoalI {
public:
  QacIntVarValueGoalT(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long flag = 0)
      : QacZTRGoalI(m), _var(x), _value(v), _flag(flag) {}
  QacZTRGoalI* execute() override { return Op::apply(_manager, _var, _value, _flag); }
  void display(std::ostream& out) const override {
    if (getName())
      QacZTRGoalI::display(out);
    else
      Op::display(out, _var, _value);
  }
  QacZTRIntVarI* getVar() const { return _var; }
  long getValue() const { return _value; }
  long getFlag() const { return _flag; }

private:
  QacZTRIntVarI* _var;
  long _value;
  long _flag;
};

namespace QacIntGoalOps {
void displayText(std::ostream& out, const char* text);
struct SetValueBasic {
  static QacZTRGoalI* apply(QacZTRManagerI*, QacZTRIntVarI* x, long v, long) { return x->setValue(v), nullptr; }
  static void display(std::ostream& o, QacZTRIntVarI*, long) { displayText(o, "QacSetValueBasic"); }
};
struct RemoveValueBasic {
  static QacZTRGoalI* apply(QacZTRManagerI*, QacZTRIntVarI* x, long v, long) { return x->removeValue(v), nullptr; }
  static void display(std::ostream& o, QacZTRIntVarI*, long) { displayText(o, "QacRemoveValueBasic"); }
};
struct SetMinBasic {
  static QacZTRGoalI* apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long);
  static void display(std::ostream& o, QacZTRIntVarI*, long) { displayText(o, "QacSetMinBasic"); }
};
struct SetMaxBasic {
  static QacZTRGoalI* apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long);
  static void display(std::ostream& o, QacZTRIntVarI*, long) { displayText(o, "QacSetMaxBasic"); }
};
struct SetMinInternal {
  static QacZTRGoalI* apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long);
  static void display(std::ostream& o, QacZTRIntVarI*, long) { displayText(o, "QacSetMinInternalGoal"); }
};
struct SetMaxInternal {
  static QacZTRGoalI* apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long);
  static void display(std::ostream& o, QacZTRIntVarI*, long) { displayText(o, "QacSetMaxInternalGoal"); }
};
struct SetValueBranch {
  static QacZTRGoalI* apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long);
  static void display(std::ostream& o, QacZTRIntVarI* x, long v);
};
struct RemoveValueBranch {
  static QacZTRGoalI* apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long);
  static void display(std::ostream& o, QacZTRIntVarI* x, long v);
};
struct SetMinBranch {
  static QacZTRGoalI* apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long right);
  static void display(std::ostream& o, QacZTRIntVarI*, long) { displayText(o, "QacSetMinBranchInternalGoal"); }
};
struct SetMaxBranch {
  static QacZTRGoalI* apply(QacZTRManagerI* m, QacZTRIntVarI* x, long v, long right);
  static void display(std::ostream& o, QacZTRIntVarI*, long) { displayText(o, "QacSetMaxBranchInternalGoal"); }
};
}  // namespace QacIntGoalOps

using QacSetValueBasicI = QacIntVarValueGoalT<QacIntGoalOps::SetValueBasic>;
using QacRemoveValueBasicI = QacIntVarValueGoalT<QacIntGoalOps::RemoveValueBasic>;
using QacSetMinBasicI = QacIntVarValueGoalT<QacIntGoalOps::SetMinBasic>;
using QacSetMaxBasicI = QacIntVarValueGoalT<QacIntGoalOps::SetMaxBasic>;
using QacSetMinInternalGoalI = QacIntVarValueGoalT<QacIntGoalOps::SetMinInternal>;
using QacSetMaxInternalGoalI = QacIntVarValueGoalT<QacIntGoalOps::SetMaxInternal>;
using QacSetValueBranchInternalGoalI = QacIntVarValueGoalT<QacIntGoalOps::SetValueBranch>;
using QacRemoveValueBranchInternalGoalI = QacIntVarValueGoalT<QacIntGoalOps::RemoveValueBranch>;
using QacSetMinBranchInternalGoalI = QacIntVarValueGoalT<QacIntGoalOps::SetMinBranch>;
using QacSetMaxBranchInternalGoalI = QacIntVarValueGoalT<QacIntGoalOps::SetMaxBranch>;

// Value selectors: which value an instantiate goal tries first.
class QacZTRIntSelectI {
public:
  virtual ~QacZTRIntSelectI() = default;
  // The base takes the minimum.
  virtual long select(QacZTRIntVar x);
};

using QacZTRIntEvalFunction = long (*)(long value, QacZTRIntVar x);

// The value of smallest evaluation; the smallest value among equals.
class QacZTRIntSelectEvalI : public QacZTRIntSelectI {
public:
  explicit QacZTRIntSelectEvalI(QacZTRIntEvalFunction f) : _function(f) {}
  long select(QacZTRIntVar x) override;

private:
  QacZTRIntEvalFunction _function;
};

class QacZTRIntSelect {
public:
  QacZTRIntSelect(QacZTRIntSelectI* impl = nullptr) : _impl(impl) {}
  // An evaluating selector in the search memory of the engine's manager.
  void _ctor(QacZTRManagerI* m, QacZTRIntEvalFunction f);
  QacZTRIntSelectI* getImpl() const { return _impl; }

private:
  QacZTRIntSelectI* _impl;
};

// Variable choice: the index to branch on, -1 for none.
using QacZTRIntChoiceFunction = long (*)(QacZTRIntVarArray);

// Chooser objects: the extension point of QacGenerate(array, chooser).
class QacZTRChooseIntVarI {
public:
  virtual ~QacZTRChooseIntVarI() = default;
  virtual int choose(QacZTRIntVarArray vars) = 0;
};

class QacZTRChooseIntVar {
public:
  QacZTRChooseIntVar(QacZTRChooseIntVarI* impl = nullptr) : _impl(impl) {}
  QacZTRChooseIntVarI* getImpl() const { return _impl; }

private:
  QacZTRChooseIntVarI* _impl;
};

// Instantiate: bind to the selected value, or remove it and go on with the
// same variable; Best: one choice only, then control goes back.
template <bool Best>
class QacInstantiateT : public QacZTRGoalI {
public:
  QacInstantiateT(QacZTRManagerI* m, QacZTRIntVarI* x, QacZTRIntSelectI* select)
      : QacZTRGoalI(m), _var(x), _select(select) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override {
    displayWithDefault(out, Best ? "QacZTRIntBestInstantiate" : "QacZTRIntVarInstantiate");
  }

private:
  QacZTRIntVarI* _var;
  QacZTRIntSelectI* _select;
};
using QacZTRIntVarInstantiateI = QacInstantiateT<false>;
using QacZTRIntBestInstantiateI = QacInstantiateT<true>;

// Halves the domain until the variable is bound; basic: without the
// strategy manager's branch record.
template <bool Basic>
class QacDichotomizeT : public QacZTRGoalI {
public:
  QacDichotomizeT(QacZTRManagerI* m, QacZTRIntVarI* x, long upperFirst)
      : QacZTRGoalI(m), _var(x), _upperFirst(upperFirst) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override {
    displayWithDefault(out, Basic ? "QacDichotomizeBasicInternal" : "QacZTRDichotomizeGoal");
  }

private:
  QacZTRIntVarI* _var;
  long _upperFirst;
};
using QacZTRDichotomizeGoalI = QacDichotomizeT<false>;
using QacDichotomizeBasicInternalI = QacDichotomizeT<true>;

// Instantiates the variables chosen by a function, one after the other;
// Best: one choice per chosen variable.
template <bool Best>
class QacIntGenerateT : public QacZTRGoalI {
public:
  QacIntGenerateT(QacZTRManagerI* m, QacZTRIntVarArray vars, QacZTRIntChoiceFunction f, QacZTRIntSelectI* select)
      : QacZTRGoalI(m), _vars(vars), _function(f), _select(select) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override {
    displayWithDefault(out, Best ? "QacZTRIntBestGenerate" : "QacZTRIntGenerate");
  }

private:
  QacZTRIntVarArray _vars;
  QacZTRIntChoiceFunction _function;
  QacZTRIntSelectI* _select;
};
using QacZTRIntGenerateI = QacIntGenerateT<false>;
using QacZTRIntBestGenerateI = QacIntGenerateT<true>;

class QacZTRIntGenerate2I : public QacZTRGoalI {
public:
  QacZTRIntGenerate2I(QacZTRManagerI* m, QacZTRIntVarArray vars, QacZTRChooseIntVarI* chooser,
                      QacZTRIntSelectI* select)
      : QacZTRGoalI(m), _vars(vars), _chooser(chooser), _select(select) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override { displayWithDefault(out, "QacZTRIntGenerate2"); }

private:
  QacZTRIntVarArray _vars;
  QacZTRChooseIntVarI* _chooser;
  QacZTRIntSelectI* _select;
};

// Input order: a trailed index skips the variables bound on the path.
class QacFastIntGenerateI : public QacZTRGoalI {
public:
  QacFastIntGenerateI(QacZTRManagerI* m, QacZTRIntVarArray vars, QacZTRIntSelectI* select)
      : QacZTRGoalI(m), _next(0), _vars(vars), _select(select) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

private:
  long _next;
  QacZTRIntVarArray _vars;
  QacZTRIntSelectI* _select;
};

// Runs a nested search for the smallest value of a variable.
class QacIntMinimizeGoalI : public QacZTRGoalI {
public:
  QacIntMinimizeGoalI(QacZTRManagerI* m, QacZTRGoalI* goal, QacZTRIntVarI* x, long step)
      : QacZTRGoalI(m), _goal(goal), _var(x), _step(step) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override { displayWithDefault(out, "QacIntMinimizeGoal"); }

private:
  QacZTRGoalI* _goal;
  QacZTRIntVarI* _var;
  long _step;
};

// Builders; the goal goes to the search memory of the variable's manager.
QacZTRGoalI* QacSetValue(QacZTRIntVar x, long v);
QacZTRGoalI* QacRemoveValue(QacZTRIntVar x, long v);
QacZTRGoalI* QacSetValueBranchInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v);
QacZTRGoalI* QacRemoveValueBranchInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v);
QacZTRGoalI* QacSetMin(QacZTRIntVar x, long v);
QacZTRGoalI* QacSetMax(QacZTRIntVar x, long v);
QacZTRGoalI* QacSetMinInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v);
QacZTRGoalI* QacSetMaxInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v);
QacZTRGoalI* QacSetMinLeft(QacZTRIntVar x, long v);
QacZTRGoalI* QacSetMinRight(QacZTRIntVar x, long v);
QacZTRGoalI* QacSetMaxLeft(QacZTRIntVar x, long v);
QacZTRGoalI* QacSetMaxRight(QacZTRIntVar x, long v);
QacZTRGoalI* QacSetMinBranchInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v, long right);
QacZTRGoalI* QacSetMaxBranchInternalGoal(QacZTRManagerI* m, QacZTRIntVar x, long v, long right);
QacZTRGoalI* QacSetValueBasic(QacZTRManagerI* m, QacZTRIntVar x, long v);
QacZTRGoalI* QacRemoveValueBasic(QacZTRManagerI* m, QacZTRIntVar x, long v);
QacZTRGoalI* QacSetMinBasic(QacZTRManagerI* m, QacZTRIntVar x, long v);
QacZTRGoalI* QacSetMaxBasic(QacZTRManagerI* m, QacZTRIntVar x, long v);
QacZTRGoalI* QacDichotomize(QacZTRIntVar x, long upperFirst);
QacZTRGoalI* QacDichotomizeBasic(QacZTRIntVar x, long upperFirst);
QacZTRGoalI* QacInstantiate(QacZTRIntVar x, QacZTRIntSelect select = QacZTRIntSelect());
QacZTRGoalI* QacBestInstantiate(QacZTRIntVar x, QacZTRIntSelect select = QacZTRIntSelect());
QacZTRGoalI* QacGenerate(QacZTRIntVarArray vars, QacZTRIntChoiceFunction f, QacZTRIntSelect select = QacZTRIntSelect());
QacZTRGoalI* QacGenerate(QacZTRIntVarArray vars, QacZTRChooseIntVar chooser,
                         QacZTRIntSelect select = QacZTRIntSelect());
QacZTRGoalI* QacBestGenerate(QacZTRIntVarArray vars, QacZTRIntChoiceFunction f,
                             QacZTRIntSelect select = QacZTRIntSelect());
QacZTRGoalI* QacMinimizeGoal(QacZTRGoalI* goal, QacZTRIntVar x, long step);

// Variable choice functions: the lowest index among the best keys; -1 when
// every variable is bound.
long QacChooseFirstNonFixedInt(QacZTRIntVarArray vars);
long QacChooseFirstUnboundInt(QacZTRIntVarArray vars);
long QacChooseMinSizeInt(QacZTRIntVarArray vars);
long QacChooseMaxSizeInt(QacZTRIntVarArray vars);
long QacChooseMinMinInt(QacZTRIntVarArray vars);
long QacChooseMaxMinInt(QacZTRIntVarArray vars);
long QacChooseMinMaxInt(QacZTRIntVarArray vars);
long QacChooseMaxMaxInt(QacZTRIntVarArray vars);
long QacChooseMinRegretMin(QacZTRIntVarArray vars);
long QacChooseMaxRegretMin(QacZTRIntVarArray vars);
long QacChooseMinRegretMax(QacZTRIntVarArray vars);
long QacChooseMaxRegretMax(QacZTRIntVarArray vars);
