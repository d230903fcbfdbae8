// What the float arithmetic shares: infinities, the test for an infinite
// constant, and the manager's scratch float expression.
#pragma once

#include <cfloat>
#include <limits>

#include "engine/core/floats/float_const.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/interval/directed.h"
#include "engine/core/manager/engine_handle.h"
#include "engine/core/manager/manager.h"

inline constexpr double QacFloatInf = std::numeric_limits<double>::infinity();

// Whether |c| exceeds the largest finite double.
inline bool QacFloatIsInfinite(double c) { return c > DBL_MAX || c < -DBL_MAX; }

// The manager's scratch float expression: a constant 0 made on first use
// (the slot is trailed).
QacZTRFloatExpI* QacGetTmpFloatExp(QacZTRManagerI* m);

// The engine whose manager m is; empty for a manager of no engine.
QacCPEngine QacFloatEngineOf(QacZTRManagerI* m);
