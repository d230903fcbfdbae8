// Arrays whose items are tuple sets of one schema.
// TEMPORARY: the array layer has no tuple-set handle yet; this one lives with
// the factory until it does.
#pragma once

#include "language/arrays/map_handles.h"

class QorTupleSchemaI;

class QorTupleSetMap : public QorAnyCollectionMap {
 public:
  QorTupleSetMap(QorMapI* impl = nullptr) : QorAnyCollectionMap(impl) {}
  // The object-collection array, the schema on every level, item type 0x400.
  QorTupleSetMap(const QorEnv& env, const QorTupleSchemaI* schema, QorDiscreteDataCollectionArray indexSets);
  // The schema stored in the array.
  const QorTupleSchemaI* getSchema() const;
  // A new empty tuple set of the schema in every item of the last dimension.
  void initCollections(QorDataCollection::SortSense sense) const;
};

// True for an array whose items are tuple sets.
bool QorKalIsTupleSetMap(const QorMapI* array);
