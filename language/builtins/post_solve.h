// slack(ct), dual(ct) and reducedCost(x): post-processing values of a solve.
#pragma once

#include "language/builtins/builtin.h"

// The function object of "Slack", "Dual" or "ReducedCost"; null for other classes.
QorKalBuiltinFunction* QorKalMakePostSolveBuiltin(const QorKalFunctionId& id, const QorKalType& result,
                                                  const char* className, QorKalBuiltinFunction::Rule rule,
                                                  bool arithmetic, const QorKalType* dexprType, long ruleArg);
