// A Latin square of n by n variables over 0..n-1: all-different rows and
// columns, plus the dual view of symbol variables (in which column each
// value stands in each row) channelled to the primal one.
#pragma once

#include "engine/core/arith/int_arrays.h"
#include "engine/core/constraints/int_types.h"
#include "engine/core/manager/demons.h"

class QacZTRAllDiffMatrixCtI : public QacZTRConstraintI {
public:
  QacZTRAllDiffMatrixCtI(QacZTRManagerI* manager, long n, QacZTRIntVarArray variables, long makeSymbols,
                         QacZTRIntVarArray symbols);
  void post() override {}
  // Adds the row, column and symbol-row all-differents and the link; runs
  // once, at the initial propagation.
  void propagate() override;
  bool isViolated() const override { return false; }

  // New arrays of n variables: row i, column j, symbol row v.
  QacZTRIntVarArray getRowVars(long i) const;
  QacZTRIntVarArray getColumnVars(long j) const;
  QacZTRIntVarArray getSymbolVars(long v) const;

  long _n;
  QacZTRIntVarArray _variables;
  long _makeSymbols;
  QacZTRIntVarArray _symbols;
};

// s(v, i) = j exactly when x(i, j) = v; x row by row (R x C), s value by
// value (V x R).
class QacZTRLinkVarsAndSymbolVarsCtI : public QacZTRConstraintI {
public:
  QacZTRLinkVarsAndSymbolVarsCtI(QacZTRManagerI* manager, long rows, long columns, long values, QacZTRIntVarI** x,
                                 QacZTRIntVarI** s);
  void post() override;
  void propagate() override;
  // x(i, j) lost values: j leaves their symbol variables of row i.
  void filterSymbolVars(long i, long j);
  // s(v, i) lost columns: v leaves x(i, j) for each of them.
  void filterVars(long v, long i);

  long _rows;
  long _columns;
  long _values;
  QacZTRIntVarI** _x;
  QacZTRIntVarI** _s;
};

class QacZTRFilterSymbolVarsDemonI : public QacZTRDemonI {
public:
  QacZTRFilterSymbolVarsDemonI(QacZTRManagerI* manager, QacZTRLinkVarsAndSymbolVarsCtI* ct, long i, long j)
      : QacZTRDemonI(manager, ct), _ct(ct), _i(i), _j(j) {}
  void propagate() override { _ct->filterSymbolVars(_i, _j); }
  void display(std::ostream& out) const override;

  QacZTRLinkVarsAndSymbolVarsCtI* _ct;
  long _i;
  long _j;
};

class QacZTRFilterVarsDemonI : public QacZTRDemonI {
public:
  QacZTRFilterVarsDemonI(QacZTRManagerI* manager, QacZTRLinkVarsAndSymbolVarsCtI* ct, long v, long i)
      : QacZTRDemonI(manager, ct), _ct(ct), _v(v), _i(i) {}
  void propagate() override { _ct->filterVars(_v, _i); }
  void display(std::ostream& out) const override;

  QacZTRLinkVarsAndSymbolVarsCtI* _ct;
  long _v;
  long _i;
};

QacZTRFilterSymbolVarsDemonI* QacZTRFilterSymbolVarsDemon(QacZTRManagerI* manager,
                                                          QacZTRLinkVarsAndSymbolVarsCtI* ct, long i, long j);
QacZTRFilterVarsDemonI* QacZTRFilterVarsDemon(QacZTRManagerI* manager, QacZTRLinkVarsAndSymbolVarsCtI* ct, long v,
                                              long i);

// Not posted; the variables are n * n, row by row, over 0..n-1. The first
// form makes its own symbol variables when it propagates.
QacZTRAllDiffMatrixCtI* QacAllDiffMatrix(long n, QacZTRIntVarArray variables);
QacZTRAllDiffMatrixCtI* QacAllDiffMatrix(long n, QacZTRIntVarArray variables, QacZTRIntVarArray symbols);
