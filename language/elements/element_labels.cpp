// Labelled constraints in the element table: the index expressions the loader
// records for indexed labels, the cached constraint arrays of label elements,
// and the names given to their items. Placing a constraint (resolveConstraint)
// needs the label callback and lives with it in the model instance.
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/elements/element_table.h"
#include "language/elements/map_helper.h"
#include "language/elements/multibyte_helper.h"
#include "language/messages/messages.h"
#include "language/run/settings.h"
#include "modelling/collections/collection.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/hash.h"

struct QorKalElementTable::LabelTables {
  explicit LabelTables(QorEnvI* env) : env(env) {}
  ~LabelTables() {
    delete maps;
    delete indexExpressions;
    delete multiByte;
  }
  QorEnvI* env;
  // Keys are interned names, compared by text.
  QorStringHashTable<QorMapI*>* maps = nullptr;
  QorStringHashTable<QorArrayI*>* indexExpressions = nullptr;
  QorKalMultiByteHelper* multiByte = nullptr;
  bool multiByteChecked = false;
};

void QorKalElementTable::LabelTablesDeleter::operator()(LabelTables* tables) const { delete tables; }

QorKalElementTable::LabelTables& QorKalElementTable::labelTables() {
  if (!_labelTables) _labelTables.reset(new LabelTables(_env));
  return *_labelTables;
}

void QorKalElementTable::setConstraintMapIndexExprArray(const char* name, const QorMapIndexArray& indexExpressions) {
  name = intern(name);
  LabelTables& tables = labelTables();
  if (!tables.indexExpressions)
    tables.indexExpressions = new (_env) QorStringHashTable<QorArrayI*>(_env->getGeneralAllocator(), 31);
  if (tables.indexExpressions->contains(name)) {
    QorMapIndexArray refused = indexExpressions;
    refused.end();
    throw QorKalExceptionImpl(QorKalMessages::ELEMENT_CONSTRAINT_TWICE, name);
  }
  tables.indexExpressions->addWithoutCheck(name, indexExpressions.getImpl());
}

QorMapIndexArray QorKalElementTable::getConstraintMapIndexExprArray(const char* name) const {
  if (!_labelTables || !_labelTables->indexExpressions || !name) return QorMapIndexArray();
  auto* entry = _labelTables->indexExpressions->lookup(name);
  return entry ? QorMapIndexArray(entry->value) : QorMapIndexArray();
}

QorMapI* QorKalElementTable::getOrMakeConstraintMap(const char* name) {
  name = intern(name);
  LabelTables& tables = labelTables();
  if (!tables.maps) tables.maps = new (_env) QorStringHashTable<QorMapI*>(_env->getGeneralAllocator(), 31);
  if (auto* entry = tables.maps->lookup(name)) return entry->value;
  QorKalValue& value = getValue(name);
  if (value.getTag() != QorKalValue::POINTER || !value.getPointer())
    throw QorWrongUsage("ASSERT FAILED: QorMap: Using empty handle", 0);
  auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
  auto* map = dynamic_cast<QorMapI*>(object);
  if (!map) throw QorWrongUsage("ASSERT FAILED: Map Item is not a constraint.", 0);
  tables.maps->addWithoutCheck(name, map);
  return map;
}

const char* QorKalElementTable::makeConstraintName(const char* name, const QorMapIndexArray& indexValues,
                                                   const QorMapI* constraintArray) {
  if (!constraintArray) throw QorWrongUsage("ASSERT FAILED: QorMap: Using empty handle", 0);
  long total = constraintArray->getTotalSize();
  long threshold = _settings.getBigMapThreshold();
  long consistent = _settings.isDumpConsistent();
  std::ostringstream text;
  text.imbue(std::locale::classic());

  if (total < threshold) {
    QorKalMapHelper::PrintNormalizedName(text, name, indexValues);
    std::string small = text.str();
    LabelTables& tables = labelTables();
    if (!tables.multiByteChecked) {
      tables.multiByte = QorKalMultiByteHelper::NewOrNull(_env);
      tables.multiByteChecked = true;
    }
    if (!tables.multiByte || !tables.multiByte->hasMB(small.c_str())) return intern(small.c_str());
    text.str(std::string());
  }

  long dims = constraintArray->getNbDim();
  if (dims == 1 && indexValues.getSize() != 1) {
    // The components of one tuple of a tuple-set index: printed as that tuple.
    QorDiscreteDataCollectionI* set = constraintArray->getIndexer(0);
    if (!set || !(set->isTupleSet() || set->isTupleCollection()))
      throw QorKalInternal("tuple index expected for a constraint name", __FILE__, __LINE__);
    text << (name ? name : "");
    text << (consistent ? '(' : '{');
    for (long i = 0; i < indexValues.getSize(); ++i) {
      if (i > 0) text << ',';
      QorKalMapHelper::PrintIndex(text, indexValues[i], consistent);
    }
    text << (consistent ? ')' : '}');
    return intern(text.str().c_str());
  }

  QorMapIndexArray positions(_env, 0);
  try {
    for (long i = 0; i < indexValues.getSize(); ++i) {
      QorDiscreteDataCollectionI* set = constraintArray->getIndexer(i);
      if (!set) throw QorWrongUsage("ASSERT FAILED: QorMap: Using empty handle", 0);
      positions.add(QorKalObject(static_cast<long>(set->getMapItemIndex(indexValues[i]))));
    }
    QorKalMapHelper::PrintNormalizedNameAbsolute(text, name, positions, consistent);
  } catch (...) {
    positions.end();
    throw;
  }
  positions.end();
  return intern(text.str().c_str());
}
