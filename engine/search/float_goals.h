// Search goals over float variables: bound shaving by probes, and bisection
// of ranges at their midpoint (one variable, an array under a chooser, or a
// cyclic split), with the choosers of the next variable to split.
#pragma once

#include "engine/core/floats/float_arrays.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/manager/goals.h"

// Shaves every variable down to `precision` (a fraction of its width): a
// search of its own that keeps its state in edit mode (its result is
// returned), in the current node during a search (false).
bool QacSolveBounds(QacZTRFloatVarArray vars, double precision);
bool QacSolveBounds(QacZTRFloatVar var, double precision);
// The same shaving as a goal, run when the search executes it.
QacZTRGoalI* QacGenerateBounds(QacZTRFloatVarArray vars, double precision);
QacZTRGoalI* QacGenerateBounds(QacZTRFloatVar var, double precision);
// var <= bound, var >= bound.
QacZTRGoalI* QacZTRTestFltMin(QacZTRManagerI* m, QacZTRFloatVar var, double bound);
QacZTRGoalI* QacZTRTestFltMax(QacZTRManagerI* m, QacZTRFloatVar var, double bound);
QacZTRGoalI* QacZTRSolveBoundsGoal(QacZTRManagerI* m, QacZTRFloatVarArray vars, double precision);
// One shaving pass at a ratio of the width; whether a bound moved.
bool QacSolveVar(QacZTRFloatVar var, double ratio);
void QacSolveBoundsInternal(QacZTRFloatVarArray vars, double ratio);
void QacSolveBoundsAux(QacZTRFloatVarArray vars, double precision);

// The split point of a range: its midpoint, 0 or the largest finite double
// of the right sign where it is unbounded.
double QacComputeFloatVarMid(QacZTRFloatVar var);

// Position of the next variable to split; -1 when none.
using QacFloatVarChooser = long (*)(QacZTRFloatVarArray);
long QacChooseFirstUnboundFloat(QacZTRFloatVarArray vars);
long QacChooseMinSizeFloat(QacZTRFloatVarArray vars);
long QacChooseMaxSizeFloat(QacZTRFloatVarArray vars);
long QacChooseMinMinFloat(QacZTRFloatVarArray vars);
long QacChooseMinMaxFloat(QacZTRFloatVarArray vars);
long QacChooseMaxMinFloat(QacZTRFloatVarArray vars);
long QacChooseMaxMaxFloat(QacZTRFloatVarArray vars);
long QacChooseMinSizeFloat(long n, QacZTRFloatExpI** vars);
long QacChooseMaxSizeFloat(long n, QacZTRFloatExpI** vars);
long QacChooseMinMinFloat(long n, QacZTRFloatExpI** vars);
long QacChooseMinMaxFloat(long n, QacZTRFloatExpI** vars);
long QacChooseMaxMinFloat(long n, QacZTRFloatExpI** vars);
long QacChooseMaxMaxFloat(long n, QacZTRFloatExpI** vars);

// direction 0 tries the lower half first, any other value the upper half.
QacZTRGoalI* QacZTRFloatVarTryUp(QacZTRManagerI* m, QacZTRFloatVar var, double value);
QacZTRGoalI* QacZTRFloatVarTryDown(QacZTRManagerI* m, QacZTRFloatVar var, double value);
// Splits until the variable is fixed.
QacZTRGoalI* QacInstantiate(QacZTRFloatVar var, long direction, double precision);
// One split.
QacZTRGoalI* QacBestInstantiate(QacZTRFloatVar var, long direction, double precision);
// Each chosen variable split until fixed, then the next.
QacZTRGoalI* QacGenerate(QacZTRFloatVarArray vars, QacFloatVarChooser chooser, long direction, double precision);
// The chooser asked again after every split.
QacZTRGoalI* QacBestGenerate(QacZTRFloatVarArray vars, QacFloatVarChooser chooser, long direction,
                             double precision);
// One split per variable in turn, cycling until a whole round finds them
// all fixed.
QacZTRGoalI* QacSplit(QacZTRFloatVarArray vars, long direction, double precision = 0);
QacZTRGoalI* QacZTRSplitAux(QacZTRManagerI* m, QacZTRFloatVarArray vars, long current, long mark, long last,
                            long direction, double precision);

// Branching goals beside search phases: a half-line for the expression, a
// split in two halves in random order, the default float goal that splits
// the unbound variable of smallest width until all are bound, and a goal
// that raises an error when some float variable is not fixed.
QacZTRGoalI* QacFloatVarBranchUp(QacZTRManagerI* m, QacZTRFloatExpI* x, double value);
QacZTRGoalI* QacFloatVarBranchDown(QacZTRManagerI* m, QacZTRFloatExpI* x, double value);
QacZTRGoalI* QacFloatVarSplit(QacZTRManagerI* m, QacZTRFloatExpI* x);
QacZTRGoalI* QacFloatSplitGoalInternal(QacZTRManagerI* m, QacZTRFloatVarArray vars);
QacZTRGoalI* QacDefaultFloatGoal(QacZTRManagerI* m, QacZTRFloatVarArray vars);
QacZTRGoalI* QacCheckFloatGoalInternal(QacZTRManagerI* m, QacZTRFloatVarArray vars);
QacZTRGoalI* QacCheckFloatGoal(QacZTRManagerI* m, QacZTRFloatVarArray vars);
// The unbound variable of smallest width, the lowest index on ties; -1.
long QacIndexOfSmallestDomain(QacZTRFloatVarArray vars);
// The split point of an expression's range.
double QacFloatVarMid(QacZTRFloatExpI* x);
