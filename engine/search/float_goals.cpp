#include "engine/search/float_goals.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "engine/core/manager/manager.h"
#include "engine/core/util/random.h"
#include "engine/model/errors/reporter.h"

namespace {

constexpr double FloatMax = 1.7976931348623157e308;

QacZTRFloatVarArray OneVar(QacZTRFloatVar var) {
  QacZTRManagerI* m = var._getManagerI();
  auto* a = new (m) QacZTRFloatVarArrayI(m, 1);
  a->_elements[0] = var.getImpl();
  return QacZTRFloatVarArray(a);
}

// A bound imposed on a float variable: its minimum when Up, its maximum
// otherwise; the name tells its use apart in displays.
class QacZTRFloatBoundGoalI : public QacZTRGoalI {
public:
  QacZTRFloatBoundGoalI(QacZTRManagerI* m, QacZTRFloatVar var, double value, bool up, const char* name)
      : QacZTRGoalI(m), _var(var), _value(value), _up(up), _name(name) {}
  QacZTRGoalI* execute() override {
    if (_up)
      _var._setMin(_value);
    else
      _var._setMax(_value);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, _name); }

private:
  QacZTRFloatVar _var;
  double _value;
  bool _up;
  const char* _name;
};

class QacZTRSolveBoundsGoalI : public QacZTRGoalI {
public:
  QacZTRSolveBoundsGoalI(QacZTRManagerI* m, QacZTRFloatVarArray vars, double precision)
      : QacZTRGoalI(m), _vars(vars), _precision(precision) {}
  QacZTRGoalI* execute() override {
    QacSolveBoundsAux(_vars, _precision);
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacZTRSolveBoundsGoal"); }

private:
  QacZTRFloatVarArray _vars;
  double _precision;
};

// The two halves of a split at m, in the goal's order.
QacZTRGoalI* Choice(QacZTRManagerI* m, QacZTRFloatVar var, long direction, double mid) {
  QacZTRGoalI* down = QacZTRFloatVarTryDown(m, var, mid);
  QacZTRGoalI* up = QacZTRFloatVarTryUp(m, var, mid);
  return direction == 0 ? QacOr(down, up) : QacOr(up, down);
}

// Instantiation: split until fixed (again after the choice), or once.
template <bool Once>
class QacFloatInstantiateT : public QacZTRGoalI {
public:
  QacFloatInstantiateT(QacZTRManagerI* m, QacZTRFloatVar var, long direction, double precision)
      : QacZTRGoalI(m), _var(var), _direction(direction), _precision(precision) {}
  QacZTRGoalI* execute() override {
    if (_var._isFixed()) return nullptr;
    if (_precision > 0) QacSolveBounds(_var, _precision);
    QacZTRGoalI* choice = Choice(_manager, _var, _direction, QacComputeFloatVarMid(_var));
    return Once ? choice : QacAnd(choice, this);
  }
  void display(std::ostream& out) const override {
    displayWithDefault(out, Once ? "QacZTRFloatBestInstantiate" : "QacZTRFloatVarInstantiate");
  }

private:
  QacZTRFloatVar _var;
  long _direction;
  double _precision;
};

template <bool Best>
class QacFloatGenerateT : public QacZTRGoalI {
public:
  QacFloatGenerateT(QacZTRManagerI* m, QacZTRFloatVarArray vars, QacFloatVarChooser chooser, long direction,
                    double precision)
      : QacZTRGoalI(m), _vars(vars), _chooser(chooser), _direction(direction), _precision(precision) {}
  QacZTRGoalI* execute() override {
    const long i = _chooser(_vars);
    if (i < 0) return nullptr;
    QacZTRGoalI* split = Best ? QacBestInstantiate(_vars[i], _direction, _precision)
                              : QacInstantiate(_vars[i], _direction, _precision);
    return QacAnd(split, this);
  }
  void display(std::ostream& out) const override {
    displayWithDefault(out, Best ? "QacZTRFloatBestGenerate" : "QacZTRFloatGenerate");
  }

private:
  QacZTRFloatVarArray _vars;
  QacFloatVarChooser _chooser;
  long _direction;
  double _precision;
};

class QacZTRSplitAuxI : public QacZTRGoalI {
public:
  QacZTRSplitAuxI(QacZTRManagerI* m, QacZTRFloatVarArray vars, long current, long mark, long last, long direction,
                  double precision)
      : QacZTRGoalI(m), _vars(vars), _current(current), _mark(mark), _last(last), _direction(direction),
        _precision(precision) {}
  QacZTRGoalI* execute() override {
    if (_current == -1 || _mark > _last) return nullptr;
    if (_current > _last) _current = 0;
    QacZTRFloatVar x = _vars[_current];
    if (x._isFixed())
      return QacZTRSplitAux(_manager, _vars, _current + 1, _current == _mark ? _mark + 1 : _mark, _last, _direction,
                            _precision);
    if (_precision > 0) QacSolveBounds(_vars, _precision);
    QacZTRGoalI* choice = Choice(_manager, x, _direction, QacComputeFloatVarMid(x));
    return QacAnd(choice, QacZTRSplitAux(_manager, _vars, _current + 1, _mark, _last, _direction, _precision));
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacZTRSplitAux"); }

private:
  QacZTRFloatVarArray _vars;
  long _current;
  long _mark;
  long _last;
  long _direction;
  double _precision;
};

// The chooser scan: the lowest key strictly below the largest double, the
// lowest position on ties; candidates are the unfixed variables.
template <class Key>
long ChooseBy(long n, QacZTRFloatExpI* const* vars, Key key) {
  double best = FloatMax;
  long chosen = -1;
  for (long i = 0; i < n; ++i) {
    const QacZTRFloatExpI* x = vars[i];
    if (x->isBound()) continue;
    const double k = key(x);
    if (k < best) best = k, chosen = i;
  }
  return chosen;
}

template <bool Up>
class QacFloatVarBranchT : public QacZTRGoalI {
public:
  QacFloatVarBranchT(QacZTRManagerI* m, QacZTRFloatExpI* x, double value) : QacZTRGoalI(m), _x(x), _value(value) {}
  QacZTRGoalI* execute() override {
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (Up)
      _x->setRange(_value, inf);
    else
      _x->setRange(-inf, _value);
    return nullptr;
  }
  void display(std::ostream& out) const override {
    displayWithDefault(out, Up ? "QacFloatVarBranchUp" : "QacFloatVarBranchDown");
  }

private:
  QacZTRFloatExpI* _x;
  double _value;
};

class QacFloatVarSplitI : public QacZTRGoalI {
public:
  QacFloatVarSplitI(QacZTRManagerI* m, QacZTRFloatExpI* x) : QacZTRGoalI(m), _x(x) {}
  QacZTRGoalI* execute() override {
    if (_x->isBound()) return nullptr;
    const double mid = QacFloatVarMid(_x);
    QacZTRGoalI* upper = QacFloatVarBranchUp(_manager, _x, mid);
    QacZTRGoalI* lower = QacFloatVarBranchDown(_manager, _x, mid);
    return _manager->getRandom()->genrand_res53() < 0.5 ? QacOr(upper, lower) : QacOr(lower, upper);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacFloatVarSplit"); }

private:
  QacZTRFloatExpI* _x;
};

class QacFloatSplitGoalInternalI : public QacZTRGoalI {
public:
  QacFloatSplitGoalInternalI(QacZTRManagerI* m, QacZTRFloatVarArray vars) : QacZTRGoalI(m), _vars(vars) {}
  QacZTRGoalI* execute() override {
    const long i = QacIndexOfSmallestDomain(_vars);
    if (i < 0) return nullptr;
    return QacAnd(QacFloatVarSplit(_manager, _vars[i].getImpl()), this);
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacFloatSplitGoalInternal"); }

private:
  QacZTRFloatVarArray _vars;
};

class QacCheckFloatGoalInternalI : public QacZTRGoalI {
public:
  QacCheckFloatGoalInternalI(QacZTRManagerI* m, QacZTRFloatVarArray vars) : QacZTRGoalI(m), _vars(vars) {}
  QacZTRGoalI* execute() override {
    for (long i = 0, n = _vars.getImpl() ? _vars._getSize() : 0; i < n; ++i)
      if (!_vars[i]._isFixed()) throw QacLaErrorReporter::exceptionFloatingPointVariableUnfixed();
    return nullptr;
  }
  void display(std::ostream& out) const override { displayWithDefault(out, "QacCheckFloatGoalInternal"); }

private:
  QacZTRFloatVarArray _vars;
};

}  // namespace

// ---------------------------------------------------------------------------
// Bound shaving

QacZTRGoalI* QacZTRTestFltMin(QacZTRManagerI* m, QacZTRFloatVar var, double bound) {
  return new (m) QacZTRFloatBoundGoalI(m, var, bound, false, "QacZTRTestFltMin");
}
QacZTRGoalI* QacZTRTestFltMax(QacZTRManagerI* m, QacZTRFloatVar var, double bound) {
  return new (m) QacZTRFloatBoundGoalI(m, var, bound, true, "QacZTRTestFltMax");
}
QacZTRGoalI* QacZTRSolveBoundsGoal(QacZTRManagerI* m, QacZTRFloatVarArray vars, double precision) {
  return new (m) QacZTRSolveBoundsGoalI(m, vars, precision);
}

bool QacSolveVar(QacZTRFloatVar var, double ratio) {
  QacZTRManagerI* m = var._getManagerI();
  double width = var._getVarMax() - var._getVarMin();
  if (!(width < FloatMax)) width = FloatMax;
  const double step = ratio * width;
  bool changed = false;
  for (;;) {
    const double min = var._getVarMin();
    double t = min + step;
    if (t < -FloatMax) t = -FloatMax;
    if (min >= t || m->solve(QacZTRTestFltMin(m, var, t), 1)) break;
    var._setMin(t);
    changed = true;
  }
  for (;;) {
    const double max = var._getVarMax();
    double t = max - step;
    if (t > FloatMax) t = FloatMax;
    if (max <= t || m->solve(QacZTRTestFltMax(m, var, t), 1)) break;
    var._setMax(t);
    changed = true;
  }
  return changed;
}

void QacSolveBoundsInternal(QacZTRFloatVarArray vars, double ratio) {
  const long n = vars._getSize();
  for (bool changed = true; changed;) {
    changed = false;
    for (long i = 0; i < n; ++i) changed = QacSolveVar(vars[i], ratio) || changed;
  }
}

void QacSolveBoundsAux(QacZTRFloatVarArray vars, double precision) {
  double ratio = 0.2;
  for (; precision < ratio; ratio *= 0.2) QacSolveBoundsInternal(vars, ratio);
  QacSolveBoundsInternal(vars, precision);
}

bool QacSolveBounds(QacZTRFloatVarArray vars, double precision) {
  QacZTRManagerI* m = vars._getManagerI();
  if (m->isInEditMode()) return m->solve(QacZTRSolveBoundsGoal(m, vars, precision), 0);
  QacSolveBoundsAux(vars, precision);
  return false;
}

bool QacSolveBounds(QacZTRFloatVar var, double precision) { return QacSolveBounds(OneVar(var), precision); }

QacZTRGoalI* QacGenerateBounds(QacZTRFloatVarArray vars, double precision) {
  return QacZTRSolveBoundsGoal(vars._getManagerI(), vars, precision);
}
QacZTRGoalI* QacGenerateBounds(QacZTRFloatVar var, double precision) {
  return QacGenerateBounds(OneVar(var), precision);
}

// ---------------------------------------------------------------------------
// Bisection

double QacFloatVarMid(QacZTRFloatExpI* x) {
  const double lo = x->getMin();
  const double hi = x->getMax();
  if (lo < -FloatMax) return hi > FloatMax ? 0 : -FloatMax;
  if (hi > FloatMax) return FloatMax;
  // Halved first: no overflow near the largest doubles.
  return std::fma(lo, 0.5, hi * 0.5);
}

double QacComputeFloatVarMid(QacZTRFloatVar var) { return QacFloatVarMid(var.getImpl()); }

long QacChooseFirstUnboundFloat(QacZTRFloatVarArray vars) {
  for (long i = 0, n = vars._getSize(); i < n; ++i)
    if (!vars[i]._isFixed()) return i;
  return -1;
}

long QacChooseMinSizeFloat(long n, QacZTRFloatExpI** vars) {
  return ChooseBy(n, vars, [](const QacZTRFloatExpI* x) { return x->getSize(); });
}
long QacChooseMaxSizeFloat(long n, QacZTRFloatExpI** vars) {
  return ChooseBy(n, vars, [](const QacZTRFloatExpI* x) { return -x->getSize(); });
}
long QacChooseMinMinFloat(long n, QacZTRFloatExpI** vars) {
  return ChooseBy(n, vars, [](const QacZTRFloatExpI* x) { return x->getMin(); });
}
long QacChooseMinMaxFloat(long n, QacZTRFloatExpI** vars) {
  return ChooseBy(n, vars, [](const QacZTRFloatExpI* x) { return x->getMax(); });
}
long QacChooseMaxMinFloat(long n, QacZTRFloatExpI** vars) {
  return ChooseBy(n, vars, [](const QacZTRFloatExpI* x) { return -x->getMin(); });
}
long QacChooseMaxMaxFloat(long n, QacZTRFloatExpI** vars) {
  return ChooseBy(n, vars, [](const QacZTRFloatExpI* x) { return -x->getMax(); });
}
#define QAC_FLOAT_CHOOSER_OVER_ARRAY(Name) \
  long Name(QacZTRFloatVarArray vars) { return Name(vars._getSize(), vars.getImpl()->getStorage()); }
QAC_FLOAT_CHOOSER_OVER_ARRAY(QacChooseMinSizeFloat)
QAC_FLOAT_CHOOSER_OVER_ARRAY(QacChooseMaxSizeFloat)
QAC_FLOAT_CHOOSER_OVER_ARRAY(QacChooseMinMinFloat)
QAC_FLOAT_CHOOSER_OVER_ARRAY(QacChooseMinMaxFloat)
QAC_FLOAT_CHOOSER_OVER_ARRAY(QacChooseMaxMinFloat)
QAC_FLOAT_CHOOSER_OVER_ARRAY(QacChooseMaxMaxFloat)
#undef QAC_FLOAT_CHOOSER_OVER_ARRAY

QacZTRGoalI* QacZTRFloatVarTryUp(QacZTRManagerI* m, QacZTRFloatVar var, double value) {
  return new (m) QacZTRFloatBoundGoalI(m, var, value, true, "QacZTRFloatVarTryUp");
}
QacZTRGoalI* QacZTRFloatVarTryDown(QacZTRManagerI* m, QacZTRFloatVar var, double value) {
  return new (m) QacZTRFloatBoundGoalI(m, var, value, false, "QacZTRFloatVarTryDown");
}
QacZTRGoalI* QacInstantiate(QacZTRFloatVar var, long direction, double precision) {
  QacZTRManagerI* m = var._getManagerI();
  return new (m) QacFloatInstantiateT<false>(m, var, direction, precision);
}
QacZTRGoalI* QacBestInstantiate(QacZTRFloatVar var, long direction, double precision) {
  QacZTRManagerI* m = var._getManagerI();
  return new (m) QacFloatInstantiateT<true>(m, var, direction, precision);
}
QacZTRGoalI* QacGenerate(QacZTRFloatVarArray vars, QacFloatVarChooser chooser, long direction, double precision) {
  QacZTRManagerI* m = vars._getManagerI();
  return new (m) QacFloatGenerateT<false>(m, vars, chooser, direction, precision);
}
QacZTRGoalI* QacBestGenerate(QacZTRFloatVarArray vars, QacFloatVarChooser chooser, long direction,
                             double precision) {
  QacZTRManagerI* m = vars._getManagerI();
  return new (m) QacFloatGenerateT<true>(m, vars, chooser, direction, precision);
}
QacZTRGoalI* QacZTRSplitAux(QacZTRManagerI* m, QacZTRFloatVarArray vars, long current, long mark, long last,
                            long direction, double precision) {
  return new (m) QacZTRSplitAuxI(m, vars, current, mark, last, direction, precision);
}
QacZTRGoalI* QacSplit(QacZTRFloatVarArray vars, long direction, double precision) {
  QacZTRManagerI* m = vars._getManagerI();
  const long last = vars.getImpl() ? vars._getSize() - 1 : -1;
  return QacZTRSplitAux(m, vars, 0, 0, last, direction, precision);
}

QacZTRGoalI* QacFloatVarBranchUp(QacZTRManagerI* m, QacZTRFloatExpI* x, double value) {
  return new (m) QacFloatVarBranchT<true>(m, x, value);
}
QacZTRGoalI* QacFloatVarBranchDown(QacZTRManagerI* m, QacZTRFloatExpI* x, double value) {
  return new (m) QacFloatVarBranchT<false>(m, x, value);
}
QacZTRGoalI* QacFloatVarSplit(QacZTRManagerI* m, QacZTRFloatExpI* x) { return new (m) QacFloatVarSplitI(m, x); }
QacZTRGoalI* QacFloatSplitGoalInternal(QacZTRManagerI* m, QacZTRFloatVarArray vars) {
  return new (m) QacFloatSplitGoalInternalI(m, vars);
}
QacZTRGoalI* QacDefaultFloatGoal(QacZTRManagerI* m, QacZTRFloatVarArray vars) {
  return QacFloatSplitGoalInternal(m, vars);
}
QacZTRGoalI* QacCheckFloatGoalInternal(QacZTRManagerI* m, QacZTRFloatVarArray vars) {
  return new (m) QacCheckFloatGoalInternalI(m, vars);
}
QacZTRGoalI* QacCheckFloatGoal(QacZTRManagerI* m, QacZTRFloatVarArray vars) {
  return QacCheckFloatGoalInternal(m, vars);
}

long QacIndexOfSmallestDomain(QacZTRFloatVarArray vars) {
  const long n = vars.getImpl() ? vars._getSize() : 0;
  double best = std::numeric_limits<double>::infinity();
  long kept = -1;
  for (long i = 0; i < n; ++i) {
    const QacZTRFloatExpI* x = vars[i].getImpl();
    if (x->isBound()) continue;
    const double width = x->getSize();
    if (width < best) best = width, kept = i;
  }
  return kept;
}
