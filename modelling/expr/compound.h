// Language normalisation of float sums: the parts that the model evaluator can
// fold are replaced by what it yields.
#pragma once

#include "modelling/expr/lin_term.h"

// Normalises the quadratic part; then, when the environment has a model
// evaluator, every other part is offered to its evaluateToNumExpr and the
// folded results (or the parts themselves) are added back into the sum.
// Holds the environment's mutex, when there is one, while it folds.
void QorKalNormalization(QorNumLinTermI* sum);
