#include "language/builder/tuple_set_map.h"

#include "language/arrays/end_collection.h"
#include "language/arrays/map_handles.h"
#include "language/tuples/schema.h"
#include "language/tuples/sorted_tupleset.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

QorTupleSetMap::QorTupleSetMap(const QorEnv& env, const QorTupleSchemaI* schema,
                               QorDiscreteDataCollectionArray indexSets)
    : QorAnyCollectionMap(QorMap<QorAnyCollection>::Make(env.getImpl(), indexSets, QorObjectBase::TupleSet)) {
  _impl->setAuxData(schema);
}

const QorTupleSchemaI* QorTupleSetMap::getSchema() const {
  if (!_impl) throw QorWrongUsage("ASSERT FAILED: QorTupleSetMap::getSchema using empty handle");
  return _impl->getSchema();
}


void QorTupleSetMap::initCollections(QorDataCollection::SortSense sense) const {
  const QorTupleSchemaI* schema = getSchema();
  if (!schema) throw QorWrongUsage("ASSERT FAILED: QorTupleSetMap::getSchema using empty handle");
  QorEnvI* env = _impl->getEnv();
  QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(env);
  QorForEachLastLevel(_impl, [&](QorMapI* level) {
    level->setType(QorObjectBase::TupleSet);
    for (long i = 0; i < level->getItems()->getSize(); ++i) {
      QorTupleSetI* set = QorNewTupleSet(env, schema, sense);
      level->getItems()->at<QorDiscreteDataCollectionI*>(i) = set;
      if (cb) cb->shareCollection(set);
    }
  });
}

bool QorKalIsTupleSetMap(const QorMapI* array) {
  return array && array->getSchema() && array->getLastItemType() == QorObjectBase::TupleSet;
}
