// Names of asserts for the profiler, and the index expressions of labels.
#pragma once

#include <vector>

#include "language/arrays/kal_object.h"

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

// The dimensions of a label array as they are found: the index sets, the
// indexes already met (each gives one dimension), and the index object of
// each dimension, read per instance when a pattern split a tuple.
struct QorKalLabelDimensions {
  QorDiscreteDataCollectionArray& sets;
  QorAddressHashTable<long>& seen;
  std::vector<QorKalObject> keys;
  bool byComponent = false;

  QorKalLabelDimensions(QorDiscreteDataCollectionArray& s, QorAddressHashTable<long>& h) : sets(s), seen(h) {}
  // Nothing when the index was met already.
  void add(const QorKalObject& key, QorDiscreteDataCollectionI* set);
  // The index objects, one a dimension, once a pattern gave a dimension per
  // component; an empty handle otherwise.
  QorMapIndexArray takeKeys(QorEnvI* env) const;
};

// Adds the dimensions that a generator over a tuple set gives a label array:
// one over the set for a tuple index or a lone one-item pattern, one per free
// component of any other pattern. False when the collection is not a tuple set.
bool FillTupleLabelIndexer(QorKalLabelDimensions& dims, QorGeneratorI* generator,
                           QorDiscreteDataCollectionI* collection, long generatorCount);
