// The data side of the factory: arrays of declared elements, tuple schemas,
// copies and clones of data, and values of ground expressions.
#include <algorithm>
#include <cstring>
#include <vector>

#include "language/builder/factory.h"
#include "language/builder/tuple_set_map.h"
#include "language/elements/map_helper.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/messages/exceptions.h"
#include "language/run/settings.h"
#include "language/tuples/schema.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/sorted_tupleset.h"
#include "language/tuples/tuple_map.h"
#include "language/types/refcount.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/collections/sorted_set.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/symbol.h"

namespace {

template <class T>
T* objectAs(QorRtti* object) {
  return object && object->isType(T::GetTypeInfo()) ? static_cast<T*>(object) : nullptr;
}

[[noreturn]] void notYet(const char* what, int line) { throw QorKalInternal(what, __FILE__, line); }

std::vector<QorDiscreteDataCollection> indexList(const QorDiscreteDataCollectionArray& sets) {
  std::vector<QorDiscreteDataCollection> list;
  list.reserve((size_t)sets.getSize());
  for (long i = 0; i < sets.getSize(); ++i) list.emplace_back(sets[i]);
  return list;
}

std::vector<QorDiscreteDataCollection> indexList(QorArrayI* shared) {
  std::vector<QorDiscreteDataCollection> list;
  if (!shared) return list;
  for (long i = 0; i < shared->getSize(); ++i) list.emplace_back(shared->at<QorDiscreteDataCollectionI*>(i));
  return list;
}

void registerArray(QorMapI* array, const std::vector<QorDiscreteDataCollection>& indexes) {
  QorKalRefCountManager::NewObject(*array, QorKalRefCountManager::Indexes(indexes.data(), indexes.size()));
}

// Items of a collection as a new set of the same kind in a sort sense; a
// sorted sense gives a set of the sorted class, sorted once at the end.
QorDiscreteDataCollectionI* newSet(QorEnvI* env, QorDiscreteDataCollectionI* source,
                                   QorDataCollection::SortSense sense) {
  const long n = source->getSize();
  QorDiscreteDataCollectionI* result = nullptr;
  if (source->isIntCollection()) {
    QorIntSetI* set = QorAdvCollectionHelper::newIntSet(env, sense);
    set->processBeforeFill();
    for (long i = 0; i < n; ++i) set->add(source->getIntValue(i));
    result = set;
  } else if (source->isNumCollection()) {
    QorNumSetI* set = QorAdvCollectionHelper::newNumSet(env, sense);
    set->processBeforeFill();
    for (long i = 0; i < n; ++i) set->add(source->getNumValue(i));
    result = set;
  } else if (QorAnySetI* any = objectAs<QorAnySetI>(source)) {
    QorAnySetI* set = any->isSymbolSet() ? QorAdvCollectionHelper::newSymbolSet(env, sense)
                                         : new (env) QorAnySetI(env);
    set->processBeforeFill();
    for (long i = 0; i < n; ++i) set->add(source->getAnyValue(i));
    set->setItemKind(any->getItemKind());
    result = set;
  } else if (objectAs<QorTupleSetI>(source) && sense != QorDataCollection::Unsorted) {
    result = QorAdvCollectionHelper::newSet(source, sense);
    if (const char* name = source->getName()) result->setName(name);
    return result;
  } else {
    return static_cast<QorDiscreteDataCollectionI*>(source->copy());
  }
  result->processAfterFill(false);
  if (const char* name = source->getName()) result->setName(name);
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// Arrays of declared elements
// ---------------------------------------------------------------------------

namespace {
void nameAndRegister(const QorKalSettingsI& settings, QorMapI* array, const char* name,
                     const QorDiscreteDataCollectionArray& indexSets) {
  QorKalMapHelper::SetName(array, name, (int)settings.getBigMapThreshold(), settings.isWithNames(),
                           settings.isDumpConsistent());
  registerArray(array, indexList(indexSets));
}
}  // namespace

QorExtractableMap QorKalKorvelFactory::varMap(const char* name, QorDiscreteDataCollectionArray indexSets) const {
  QorExtractableMap array(QorEnv(dataEnv), indexSets);
  nameAndRegister(*settings, array.getImpl(), name, indexSets);
  return array;
}

QorIntMap QorKalKorvelFactory::intMap(const char* name, QorDiscreteDataCollectionArray indexSets) const {
  QorIntMap array(QorEnv(dataEnv), indexSets);
  nameAndRegister(*settings, array.getImpl(), name, indexSets);
  return array;
}

QorNumMap QorKalKorvelFactory::numMap(const char* name, QorDiscreteDataCollectionArray indexSets) const {
  QorNumMap array(QorEnv(dataEnv), indexSets);
  nameAndRegister(*settings, array.getImpl(), name, indexSets);
  return array;
}

QorIntSetMap QorKalKorvelFactory::intSetMap(const char* name, QorDiscreteDataCollectionArray indexSets,
                                            QorDataCollection::SortSense sense) const {
  QorIntSetMap array(QorEnv(dataEnv), indexSets);
  array.initCollections(sense);
  nameAndRegister(*settings, array.getImpl(), name, indexSets);
  return array;
}

QorNumSetMap QorKalKorvelFactory::numSetMap(const char* name, QorDiscreteDataCollectionArray indexSets,
                                            QorDataCollection::SortSense sense) const {
  QorNumSetMap array(QorEnv(dataEnv), indexSets);
  array.initCollections(sense);
  nameAndRegister(*settings, array.getImpl(), name, indexSets);
  return array;
}

QorSymbolSetMap QorKalKorvelFactory::symbolSetMap(const char* name, QorDiscreteDataCollectionArray indexSets,
                                                  QorDataCollection::SortSense sense) const {
  QorSymbolSetMap array(QorEnv(dataEnv), indexSets);
  array.initCollections(sense);
  nameAndRegister(*settings, array.getImpl(), name, indexSets);
  return array;
}

QorConstraintMap QorKalKorvelFactory::constraintMap(const char* name, QorDiscreteDataCollectionArray indexSets) const {
  QorConstraintMap array(QorEnv(dataEnv), indexSets);
  nameAndRegister(*settings, array.getImpl(), name, indexSets);
  return array;
}

QorMapI* QorKalKorvelFactory::symbolMap(const char* name, QorDiscreteDataCollectionArray indexSets) const {
  QorMapI* array = QorMap<QorExtractable>::Make(dataEnv, indexSets, QorObjectBase::Symbol);
  QorSymbolI* empty = dataEnv->makeSymbol("");
  std::vector<QorMapI*> levels{array};
  while (!levels.empty()) {
    QorMapI* level = levels.back();
    levels.pop_back();
    for (long i = 0, n = level->getItems()->getSize(); i < n; ++i) {
      if (level->getNbDim() > 1) {
        if (QorMapI* sub = level->getSubMap(i)) levels.push_back(sub);
      } else {
        level->getItems()->at<QorSymbolI*>(i) = empty;
      }
    }
    if (level->getNbDim() == 1) level->setType(QorObjectBase::Symbol);
  }
  nameAndRegister(*settings, array, name, indexSets);
  return array;
}

QorTupleMap QorKalKorvelFactory::tupleMap(const char* name, QorDiscreteDataCollectionArray indexSets,
                                          QorTupleSchemaI* schema) const {
  if (!schema) throw QorWrongUsage("ASSERT FAILED: QorTupleMap::getSchema using empty handle");
  QorTupleMap array(QorEnv(dataEnv), indexSets, QorTupleSchema(schema));
  // Items are rows of one collection: the array names itself, no per-item names.
  array.getImpl()->setName(name);
  // Messages about items (duplicates, missing references) name the array.
  if (name) array.getImpl()->getTupleCollection()->setName(name);
  std::vector<QorDiscreteDataCollection> indexes = indexList(indexSets);
  QorKalRefCountManager::NewObject(*array.getImpl(), QorKalRefCountManager::Indexes(indexes.data(), indexes.size()));
  return array;
}

QorTupleSetMap QorKalKorvelFactory::tupleSetMap(const char* name, QorTupleSchemaI* schema,
                                                QorDiscreteDataCollectionArray indexSets,
                                                QorDataCollection::SortSense sense) const {
  if (!schema) throw QorWrongUsage("ASSERT FAILED: QorTupleSetMap::getSchema using empty handle");
  QorTupleSetMap array(QorEnv(dataEnv), schema, indexSets);
  array.initCollections(sense);
  nameAndRegister(*settings, array.getImpl(), name, indexSets);
  return array;
}

// ---------------------------------------------------------------------------
// Access cursors
// ---------------------------------------------------------------------------

QorKalMapHelper::AbsoluteAccessI* QorKalKorvelFactory::mapAbsoluteAccess(QorAbstractMapI* array) const {
  return new (dataEnv) QorKalMapHelper::AbsoluteAccessI(dataEnv, array);
}

QorKalMapHelper::AbsoluteAccessI* QorKalKorvelFactory::mapAbsoluteAccess(QorKalMapHelper::AbsoluteAccessI* access,
                                                                         long position) const {
  return new (dataEnv) QorKalMapHelper::AbsoluteAccessI(access, position);
}

QorKalMapHelper::AccessI* QorKalKorvelFactory::mapAccess(QorAbstractMapI* array) const {
  return new (dataEnv) QorKalMapHelper::AccessI(dataEnv, array);
}

QorKalMapHelper::AccessI* QorKalKorvelFactory::mapAccess(QorKalMapHelper::AccessI* access,
                                                         const QorKalObject& index) const {
  return new (dataEnv) QorKalMapHelper::AccessI(access, index);
}

// ---------------------------------------------------------------------------
// Tuple schemas
// ---------------------------------------------------------------------------

QorTupleSchemaI* QorKalKorvelFactory::tupleSchema(const char* name) const { return tupleSchema(dataEnv, name); }

QorTupleSchemaI* QorKalKorvelFactory::tupleSchema(QorEnvI*, const char* name) const {
  auto* schema = new (dataEnv) QorTupleSchemaI(dataEnv, name);
  QorKalRefCountManager::NewObject(*schema);
  return schema;
}

QorTupleSchemaI* QorKalKorvelFactory::intervalSolutionTupleSchema(QorEnvI* env, const char* name) const {
  QorTupleSchemaI* schema = tupleSchema(env, name);
  for (const char* column : {"present", "start", "end", "size"}) schema->addIntColumn(column);
  return schema;
}

QorTupleSchemaI* QorKalKorvelFactory::sequenceSolutionTupleSchema(QorEnvI* env, const char* name) const {
  QorTupleSchemaI* schema = tupleSchema(env, name);
  schema->addSymbolColumn("name");
  for (const char* column : {"position", "declaredPosition", "type", "start", "end", "size"})
    schema->addIntColumn(column);
  return schema;
}

// ---------------------------------------------------------------------------
// Copies and clones
// ---------------------------------------------------------------------------

QorDiscreteDataCollectionI* QorKalKorvelFactory::cloneCollection(QorDiscreteDataCollectionI* set,
                                                                 QorDataCollection::SortSense sense) const {
  if (!multipleEnv || set->getEnv() == dataEnv) return copyCollection(set, sense);
  QorDiscreteDataCollectionI* clone = nullptr;
  QorAnySetI* any = objectAs<QorAnySetI>(set);
  if (any && any->isSymbolSet()) {
    // Strings are symbols of their environment: intern them again, in the order asked for.
    QorAnySetI* strings = QorAdvCollectionHelper::newSymbolSet(dataEnv, sense);
    for (long i = 0; i < any->getSize(); ++i) {
      QorSymbolI* symbol = dataEnv->makeSymbol(any->getSymbolValue(i)->getName());
      if (sense == QorDataCollection::Unsorted) strings->addWithoutCheck(symbol);
      else strings->add(symbol);
    }
    if (const char* name = any->getName()) strings->setName(name);
    clone = strings;
  } else {
    clone = static_cast<QorDiscreteDataCollectionI*>(dataEnv->getKalClone(set));
  }
  QorKalRefCountManager::NewObjectIfNeeded(*clone);
  return clone;
}

QorDiscreteDataCollectionI* QorKalKorvelFactory::copyCollection(QorDiscreteDataCollectionI* set,
                                                                QorDataCollection::SortSense sense) const {
  QorDiscreteDataCollectionI* copy = set->isMapAsCollection()
                                         ? static_cast<QorDiscreteDataCollectionI*>(set->copy())
                                         : newSet(set->getEnv(), set, sense);
  QorKalRefCountManager::NewObjectIfNeeded(*copy);
  QorKalRefCountManager::AddSetReferenceDependencies(*copy);
  return copy;
}

QorMapI* QorKalKorvelFactory::cloneMap(QorMapI* array) const {
  if (!multipleEnv || array->getEnv() == dataEnv) return copyMap(array);
  auto* clone = static_cast<QorMapI*>(dataEnv->getKalClone(array));
  registerArray(clone, indexList(clone->getOrMakeSharedMapIndexer()));
  return clone;
}

QorMapI* QorKalKorvelFactory::copyMap(QorMapI* array) const {
  QorMapI* copy = array->getCopy();
  registerArray(copy, indexList(copy->getOrMakeSharedMapIndexer()));
  return copy;
}

QorIntRangeI* QorKalKorvelFactory::cloneIntRange(QorIntRangeI* range) const {
  if (!multipleEnv || range->getEnv() == dataEnv) return copyIntRange(range);
  auto* clone = static_cast<QorIntRangeI*>(dataEnv->getKalClone(range));
  QorKalRefCountManager::NewObjectIfNeeded(*clone);
  return clone;
}

QorIntRangeI* QorKalKorvelFactory::copyIntRange(QorIntRangeI* range) const {
  auto* copy = static_cast<QorIntRangeI*>(range->copy());
  QorKalRefCountManager::NewObjectIfNeeded(*copy);
  return copy;
}

QorNumRangeI* QorKalKorvelFactory::cloneNumRange(QorNumRangeI* range) const {
  if (!multipleEnv || range->getEnv() == dataEnv) return copyNumRange(range);
  auto* clone = static_cast<QorNumRangeI*>(dataEnv->getKalClone(range));
  QorKalRefCountManager::NewObjectIfNeeded(*clone);
  return clone;
}

QorNumRangeI* QorKalKorvelFactory::copyNumRange(QorNumRangeI* range) const {
  auto* copy = static_cast<QorNumRangeI*>(range->copy());
  QorKalRefCountManager::NewObjectIfNeeded(*copy);
  return copy;
}

// ---------------------------------------------------------------------------
// Evaluation of ground expressions
// ---------------------------------------------------------------------------

long QorKalKorvelFactory::evaluate(QorIntExprI* expr) const {
  if (!evaluator) throw QorKalInternal("no model evaluator", __FILE__, __LINE__);
  return evaluator->evaluate(expr);
}

double QorKalKorvelFactory::evaluate(QorNumExprI* expr) const {
  if (!evaluator) throw QorKalInternal("no model evaluator", __FILE__, __LINE__);
  return evaluator->evaluate(expr);
}

namespace {
// A result made in the model environment goes to the data environment when
// several environments are in use; otherwise it is registered as it is.
// A result that belongs to its expression (a constant set) is never ended.
template <class C, class Clone>
C* settle(const QorKalKorvelFactory& f, C* result, bool owned, Clone clone) {
  if (f.usesMultipleEnv() && result->getEnv() != f.getDataEnv()) {
    C* copy = clone(result);
    if (owned) delete result;
    return copy;
  }
  QorKalRefCountManager::NewObjectIfNeeded(*result);
  return result;
}
}  // namespace

namespace {
QorAdvModelEvaluator advEvaluator(QorModelEvaluatorI* evaluator) {
  auto* adv = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator);
  if (!adv) throw QorKalInternal("no model evaluator", __FILE__, __LINE__);
  return QorAdvModelEvaluator(adv);
}
}  // namespace

// Constant sets give their own set; a range standing for a set gives a set
// of its values; any other set expression is evaluated by the model evaluator.
QorIntCollectionI* QorKalKorvelFactory::evaluateSet(QorIntCollectionExprI* expr) const {
  QorIntCollectionI* result = nullptr;
  bool owned = true;
  if (QorIntCollectionConstI* c = objectAs<QorIntCollectionConstI>(expr)) {
    result = c->getCollection();
    owned = false;
  } else if (QorIntRangeAsIntSetExprI* r = objectAs<QorIntRangeAsIntSetExprI>(expr)) {
    const long lo = evaluate(r->getLowerBound());
    const long hi = evaluate(r->getUpperBound());
    auto* set = new (dataEnv) QorIntSetI(dataEnv);
    for (long v = lo; v <= hi; ++v) set->add(v);
    result = set;
  } else if (QorIntRangeExprI* r = objectAs<QorIntRangeExprI>(expr)) {
    return evaluate(r);
  } else {
    result = advEvaluator(evaluator).evaluate(QorIntCollectionExprArg(expr)).getImpl();
  }
  return settle(*this, result, owned, [this](QorIntCollectionI* s) {
    return static_cast<QorIntCollectionI*>(cloneCollection(s, s->isSortedAsc() ? QorDataCollection::Ascending
                                                                              : QorDataCollection::Unsorted));
  });
}

QorNumCollectionI* QorKalKorvelFactory::evaluateSet(QorNumCollectionExprI* expr) const {
  QorNumCollectionI* result = nullptr;
  bool owned = true;
  if (QorNumCollectionConstI* c = objectAs<QorNumCollectionConstI>(expr)) {
    result = c->getCollection();
    owned = false;
  } else {
    result = advEvaluator(evaluator).evaluate(QorNumCollectionExprArg(expr)).getImpl();
  }
  return settle(*this, result, owned, [this](QorNumCollectionI* s) {
    return static_cast<QorNumCollectionI*>(cloneCollection(s, QorDataCollection::Unsorted));
  });
}

QorIntRangeI* QorKalKorvelFactory::evaluate(QorIntRangeExprI* expr) const {
  const long lo = evaluate(expr->getLowerBound());
  const long hi = evaluate(expr->getUpperBound());
  auto* range = new (dataEnv) QorIntRangeI(dataEnv, lo, hi);
  QorKalRefCountManager::NewObjectIfNeeded(*range);
  return range;
}

QorNumRangeI* QorKalKorvelFactory::evaluate(QorNumRangeExprI* expr) const {
  const double lo = evaluate(expr->getLowerBound());
  const double hi = evaluate(expr->getUpperBound());
  auto* range = new (dataEnv) QorNumRangeI(dataEnv, lo, hi);
  QorKalRefCountManager::NewObjectIfNeeded(*range);
  return range;
}

// TEMPORARY: read from the constant set expressions until the evaluator's
// nodes answer for sets given by extension.
QorIntCollectionI* QorKalKorvelFactory::getIntCollectionIfConst(QorExtractableI* expr) const {
  QorIntCollectionConstI* c = objectAs<QorIntCollectionConstI>(expr);
  return c ? c->getCollection() : nullptr;
}

QorNumCollectionI* QorKalKorvelFactory::getNumCollectionIfConst(QorExtractableI* expr) const {
  QorNumCollectionConstI* c = objectAs<QorNumCollectionConstI>(expr);
  return c ? c->getCollection() : nullptr;
}

QorAnySetI* QorKalKorvelFactory::getAnyCollectionIfConst(QorExtractableI*) const { return nullptr; }

// ---------------------------------------------------------------------------
// Domain adjustments
// ---------------------------------------------------------------------------

void QorKalKorvelFactory::AdjustPositiveRange(QorIntRangeI* range) {
  if (range->getLB() < 0) range->setLB(0);
}

void QorKalKorvelFactory::AdjustBooleanRange(QorIntRangeI* range) {
  if (range->getLB() < 0) range->setLB(0);
  if (range->getLB() > 1) range->setLB(1);
}

void QorKalKorvelFactory::AdjustPositiveRange(QorNumRangeI* range) {
  // Float ranges have fixed bounds in the modelling layer.
  if (range->getLB() < 0) notYet("float ranges cannot change their lower bound yet", __LINE__);
}
