// Names of asserts for the profiler, and the index expressions of labels.
#pragma once

class QorKalExpression;
class QorKalLoader;
class QorMapIndexArray;
class QorGeneratorI;
class QorDiscreteDataCollectionI;
class QorDiscreteDataCollectionArray;
template <class V>
class QorAddressHashTable;

// The constraint name of an expression (its label, the name it refers to, or
// the array a forall assigns), or null.
const char* FindConstraintName(const QorKalExpression& expression);

// Hands the index expressions read from a label to the element table, which
// then owns them; without a name or expressions the array is ended.
void RecordLabelIndexes(QorKalLoader& loader, const char* name, QorMapIndexArray& indexes);

// Adds the dimension that a generator over a tuple set gives a label array:
// one over the set for a tuple index or a lone one-item pattern. False when
// the collection is not a tuple set.
bool FillTupleLabelIndexer(QorDiscreteDataCollectionArray& indexers, QorGeneratorI* generator,
                           QorDiscreteDataCollectionI* collection, long generatorCount,
                           QorAddressHashTable<long>& seen);
