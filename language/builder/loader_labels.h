// Names of asserts for the profiler.
#pragma once

class QorKalExpression;

// The constraint name of an expression (its label, the name it refers to, or
// the array a forall assigns), or null.
const char* FindConstraintName(const QorKalExpression& expression);
