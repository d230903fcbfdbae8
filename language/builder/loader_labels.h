// Names of asserts for the profiler, and the index expressions of labels.
#pragma once

class QorKalExpression;
class QorKalLoader;
class QorMapIndexArray;

// The constraint name of an expression (its label, the name it refers to, or
// the array a forall assigns), or null.
const char* FindConstraintName(const QorKalExpression& expression);

// Hands the index expressions read from a label to the element table, which
// then owns them; without a name or expressions the array is ended.
void RecordLabelIndexes(QorKalLoader& loader, const char* name, QorMapIndexArray& indexes);
