// The search-phase goal: its variable chooser names a variable, its splitter
// may split the domain, else its value chooser names the value to bind or
// remove. Beside it, the integer branching and split goals.
#pragma once

#include <iosfwd>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/goals.h"
#include "engine/core/vars/int_exp.h"

class QacGoalEngineState;
class QacVarChooserI;
class QacValueChooserI;
class QacIntVarSplitter;
class QacZTRIntVarI;

class QacSearchPhaseGoalI : public QacZTRGoalI {
public:
  QacSearchPhaseGoalI(QacGoalEngineState* engine, QacZTRIntVarArray vars, QacVarChooserI* varChooser,
                      QacIntVarSplitter* splitter, QacValueChooserI* valueChooser);
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override;

  QacZTRIntVarArray getVars() const { return _vars; }
  QacVarChooserI* getVarChooser() const { return _varChooser; }
  QacIntVarSplitter* getSplitter() const { return _splitter; }
  QacValueChooserI* getValueChooser() const { return _valueChooser; }

private:
  QacZTRIntVarArray _vars;
  QacVarChooserI* _varChooser;
  QacIntVarSplitter* _splitter;
  QacValueChooserI* _valueChooser;
};

// Decides the variables of the phase one after the other.
class QacSearchPhaseGoalExecuteRegularI : public QacZTRGoalI {
public:
  QacSearchPhaseGoalExecuteRegularI(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, long flag)
      : QacZTRGoalI(m), _phase(phase), _flag(flag) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override { displayWithDefault(out, "QacSearchPhaseGoalExecuteRegular"); }

private:
  QacSearchPhaseGoalI* _phase;
  long _flag;
};

// One decision on one variable; Mixed: the splitter is asked first.
template <bool Mixed>
class QacPhaseInstantiateT : public QacZTRGoalI {
public:
  QacPhaseInstantiateT(QacZTRManagerI* m, long index, QacZTRIntVarI* x, QacSearchPhaseGoalI* phase, long flag)
      : QacZTRGoalI(m), _index(index), _var(x), _phase(phase), _flag(flag) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override {
    displayWithDefault(out, Mixed ? "QacPhaseMixedBestInstantiateInternal" : "QacPhaseBestInstantiateInternal");
  }

private:
  long _index;
  QacZTRIntVarI* _var;
  QacSearchPhaseGoalI* _phase;
  long _flag;
};
using QacPhaseMixedBestInstantiateInternalI = QacPhaseInstantiateT<true>;
using QacPhaseBestInstantiateInternalI = QacPhaseInstantiateT<false>;

// Raise the minimum (Up) or lower the maximum to the value.
template <bool Up>
class QacIntVarBranchT : public QacZTRGoalI {
public:
  QacIntVarBranchT(QacZTRManagerI* m, QacZTRIntVarI* x, long v) : QacZTRGoalI(m), _var(x), _value(v) {}
  QacZTRGoalI* execute() override {
    if (Up)
      _var->setMin(_value);
    else
      _var->setMax(_value);
    return nullptr;
  }
  void display(std::ostream& out) const override {
    displayWithDefault(out, Up ? "QacIntVarBranchUp" : "QacIntVarBranchDown");
  }

private:
  QacZTRIntVarI* _var;
  long _value;
};
using QacIntVarBranchUpI = QacIntVarBranchT<true>;
using QacIntVarBranchDownI = QacIntVarBranchT<false>;

// Halves the domain at its midpoint, the side drawn at random.
class QacIntVarSplitI : public QacZTRGoalI {
public:
  QacIntVarSplitI(QacZTRManagerI* m, QacZTRIntVarI* x) : QacZTRGoalI(m), _var(x) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override { displayWithDefault(out, "QacIntVarSplit"); }

private:
  QacZTRIntVarI* _var;
};

// Splits the unbound variable of smallest domain until all are bound.
class QacIntSplitGoalInternalI : public QacZTRGoalI {
public:
  QacIntSplitGoalInternalI(QacZTRManagerI* m, QacZTRIntVarArray vars) : QacZTRGoalI(m), _vars(vars) {}
  QacZTRGoalI* execute() override;
  void display(std::ostream& out) const override { displayWithDefault(out, "QacIntSplitGoalInternal"); }

private:
  QacZTRIntVarArray _vars;
};

QacZTRGoalI* QacSearchPhaseGoalExecute(QacGoalEngineState* e, QacSearchPhaseGoalI* phase);
QacZTRGoalI* QacSearchPhaseGoalExecuteRegular(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, long flag);
QacZTRGoalI* QacPhaseMixedBestInstantiateInternal(QacZTRManagerI* m, long index, QacZTRIntVarI* x,
                                                  QacSearchPhaseGoalI* phase, long flag);
QacZTRGoalI* QacPhaseBestInstantiateInternal(QacZTRManagerI* m, long index, QacZTRIntVarI* x,
                                             QacSearchPhaseGoalI* phase, long flag);
QacZTRGoalI* QacIntVarBranchUp(QacZTRManagerI* m, QacZTRIntVarI* x, long v);
QacZTRGoalI* QacIntVarBranchDown(QacZTRManagerI* m, QacZTRIntVarI* x, long v);
QacZTRGoalI* QacIntVarSplit(QacZTRManagerI* m, QacZTRIntVarI* x);
QacZTRGoalI* QacIntSplitGoalInternal(QacZTRManagerI* m, QacZTRIntVarArray vars);
// The unbound variable with the smallest domain, the lowest index on ties;
// -1 for none.
long QacIndexOfSmallestDomain(QacZTRIntVarArray vars);
