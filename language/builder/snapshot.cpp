// Snapshots of language values: the value an expression over model data has
// now, held in objects of its own.
#include "language/builder/factory.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/tuple_set_nodes.h"
#include "language/tuples/tupleset.h"
#include "language/messages/exceptions.h"
#include "language/run/settings.h"
#include "language/tuples/set_exprs.h"
#include "language/types/refcount.h"
#include "language/types/type.h"
#include "modelling/collections/range.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/symbol_expr.h"
#include "modelling/env/symbol.h"

#define KAL_SNAPSHOT_ASSERT(c) \
  do { if (!(c)) throw QorKalAssertFailed(__FILE__, __LINE__); } while (0)

namespace {

QorRtti* objectOf(const QorKalValue& value) { return static_cast<QorRtti*>(value.getPointer()); }

template <class T>
T* objectAs(QorRtti* object) {
  return object && object->isType(T::GetTypeInfo()) ? static_cast<T*>(object) : nullptr;
}

// The object of a value checked for the snapshot function's class; every
// snapshot function needs a typed POINTER value.
template <class T>
T* snapshotObject(const QorKalValue& value) {
  KAL_SNAPSHOT_ASSERT(value.getTag() == QorKalValue::POINTER);
  KAL_SNAPSHOT_ASSERT(value.hasType());
  QorRtti* object = objectOf(value);
  KAL_SNAPSHOT_ASSERT(object);
  T* typed = objectAs<T>(object);
  KAL_SNAPSHOT_ASSERT(typed);
  return typed;
}

// The result carries the value's type and no location.
QorKalValue typedAs(QorKalValue result, const QorKalValue& value) {
  result.setType(value.getType());
  result.setLocation(nullptr);
  return result;
}

typedef QorKalKorvelFactory F;

QorKalValue SnapshotQorIntExprI(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI*) {
  return typedAs(QorKalValue::Long(f.evaluate(snapshotObject<QorIntExprI>(v))), v);
}

QorKalValue SnapshotQorNumExprI(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI*) {
  return typedAs(QorKalValue::Double(f.evaluate(snapshotObject<QorNumExprI>(v))), v);
}

// A set of a sorted or reversed type is kept in that order, whatever order its expression gives.
QorKalValue sortedAsTyped(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI* set) {
  const QorDataCollection::SortSense sense = QorKalSortSenseOf(v.getType(), false);
  const bool inOrder = sense == QorDataCollection::Unsorted ||
                       (sense == QorDataCollection::Ascending ? set->isSortedAsc() : set->isSortedDesc());
  return typedAs(QorKalValue::Pointer(inOrder ? set : f.cloneCollection(set, sense)), v);
}

QorKalValue SnapshotQorIntCollectionExprI(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI*) {
  return sortedAsTyped(f, v, f.evaluateSet(snapshotObject<QorIntCollectionExprI>(v)));
}

QorKalValue SnapshotQorNumCollectionExprI(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI*) {
  return sortedAsTyped(f, v, f.evaluateSet(snapshotObject<QorNumCollectionExprI>(v)));
}

// Evaluated as an integer set expression: a set, not a range.
QorKalValue SnapshotQorIntRangeAsIntSetExprI(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI*) {
  QorIntCollectionExprI* set = snapshotObject<QorIntRangeAsIntSetExprI>(v);
  return typedAs(QorKalValue::Pointer(f.evaluateSet(set)), v);
}

QorKalValue SnapshotQorIntRangeExprI(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI*) {
  return typedAs(QorKalValue::Pointer(f.evaluate(snapshotObject<QorIntRangeExprI>(v))), v);
}

QorKalValue SnapshotQorNumRangeExprI(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI*) {
  return typedAs(QorKalValue::Pointer(f.evaluate(snapshotObject<QorNumRangeExprI>(v))), v);
}

QorAdvModelEvaluatorI* advEvaluatorOf(const F& f) {
  auto* adv = dynamic_cast<QorAdvModelEvaluatorI*>(f.getEvaluator());
  if (!adv) throw QorKalInternal("no model evaluator", __FILE__, __LINE__);
  return adv;
}

// A copy of the set the expression stands for now, in the data environment.
QorKalValue snapshotSetCopy(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI* set) {
  if (!set) throw QorModelEvaluator::Unbound(nullptr);
  const bool sortedByDefault = f.getSettings().isUseSortedSets() != 0;
  QorDiscreteDataCollectionI* copy = f.cloneCollection(set, QorKalSortSenseOf(v.getType(), sortedByDefault));
  return typedAs(QorKalValue::Pointer(copy), v);
}

QorKalValue SnapshotQorSymbolCollectionExprI(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI*) {
  auto* x = snapshotObject<QorSymbolCollectionExprI>(v);
  QorEvalExprI* node = advEvaluatorOf(f)->extractAndNormalize(x);
  return snapshotSetCopy(f, v, node->getSubstitutionAsAnyCollection());
}

QorKalValue SnapshotQorTupleSetExprI(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI*) {
  auto* x = snapshotObject<QorTupleSetExprI>(v);
  QorEvalExprI* node = advEvaluatorOf(f)->extractAndNormalize(x);
  if (!node->isType(QorEvalTupleSetExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  return snapshotSetCopy(f, v, static_cast<QorEvalTupleSetExprI*>(node)->getTupleSet());
}

// A string expression: the text it stands for now.
QorKalValue SnapshotQorSymbolExprI(const F& f, const QorKalValue& v, QorDiscreteDataCollectionI*) {
  auto* x = snapshotObject<QorSymbolExprI>(v);
  QorEvalExprI* node = advEvaluatorOf(f)->extractAndNormalize(x);
  if (!node->isAny()) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* any = static_cast<QorEvalAnyExprI*>(node);
  if (!any->isBound()) throw QorModelEvaluator::Unbound(x);
  auto* symbol = static_cast<QorSymbolI*>(any->value);
  if (!symbol) throw QorModelEvaluator::Unbound(x);
  // The text kept by the model's symbol table outlives the value.
  QorSymbolI* kept = f.getModelEnv()->makeSymbol(symbol->getName());
  return typedAs(QorKalValue::String(kept->getName()), v);
}

[[noreturn]] void unsupported(int line) { throw QorKalInternal("unsupported snapshot", __FILE__, line); }

}  // namespace

QorKalValue QorKalKorvelFactory::snapshotValue(const QorKalValue& value, QorDiscreteDataCollectionI* tupleSet,
                                               SnapshotFunction* chosen) const {
  if (value.getTag() != QorKalValue::POINTER) return value;
  QorRtti* object = objectOf(value);
  SnapshotFunction function = nullptr;
  if (objectAs<QorIntRangeAsIntSetExprI>(object)) {
    function = &SnapshotQorIntRangeAsIntSetExprI;
  } else if (objectAs<QorIntRangeExprI>(object)) {
    function = &SnapshotQorIntRangeExprI;
  } else if (objectAs<QorNumRangeExprI>(object)) {
    function = &SnapshotQorNumRangeExprI;
  } else if (value.hasType() && value.getType()->isSet()) {
    if (objectAs<QorIntExprI>(object))
      function = &SnapshotQorIntCollectionExprI;
    else if (objectAs<QorNumExprI>(object))
      function = &SnapshotQorNumCollectionExprI;
    else if (objectAs<QorSymbolCollectionExprI>(object))
      function = &SnapshotQorSymbolCollectionExprI;
    else if (objectAs<QorTupleSetExprI>(object))
      function = &SnapshotQorTupleSetExprI;
    else if (auto* x = objectAs<QorExtractableI>(object); x && x->isAnyExpr())
      unsupported(__LINE__);
    else
      return value;
  } else if (QorNumVarI* var = objectAs<QorNumVarI>(object)) {
    function = var->isInteger() ? &SnapshotQorIntExprI : &SnapshotQorNumExprI;
  } else if (objectAs<QorIntExprI>(object)) {
    function = &SnapshotQorIntExprI;
  } else if (objectAs<QorNumExprI>(object)) {
    function = &SnapshotQorNumExprI;
  } else if (objectAs<QorSymbolExprI>(object)) {
    function = &SnapshotQorSymbolExprI;
  } else if (!object) {
    return value;
  } else if (auto* x = objectAs<QorExtractableI>(object); x && x->isAnyExpr()) {
    // Tuples and functions: their expression classes are not built yet.
    unsupported(__LINE__);
  } else {
    return value;
  }
  if (chosen) *chosen = function;
  return function(*this, value, tupleSet);
}

void QorKalKorvelFactory::SnapshotEndResult(const QorKalValue& source, const QorKalValue& snapshot) {
  if (snapshot.getTag() != QorKalValue::POINTER) return;
  void* object = snapshot.getPointer();
  if (!object) return;
  if (source.getTag() == QorKalValue::POINTER && source.getPointer() == object) return;
  QorRtti* rtti = static_cast<QorRtti*>(object);
  if (!rtti->isType(QorRttiEnvObjectI::GetTypeInfo())) return;
  QorKalRefCountManager::Decrement(*static_cast<QorRttiEnvObjectI*>(rtti));
}

void QorKalKorvelFactory::snapshotAndSetIntervalProps(QorIntervalVarI* var,
                                                      const std::vector<QorKalValue>* properties) const {
  if (!properties || !var) return;
  throw QorKalInternal("interval variables are not supported yet", __FILE__, __LINE__);
}

QorDataCollection::SortSense QorKalSortSenseOf(const QorKalType* setType, bool sortedByDefault) {
  QorKalSetType::Modifier modifier = QorKalSetType::NONE;
  if (setType && setType->isSet()) modifier = setType->asSet()->getModifier();
  switch (modifier) {
    case QorKalSetType::ORDERED: return QorDataCollection::Unsorted;
    case QorKalSetType::SORTED: return QorDataCollection::Ascending;
    case QorKalSetType::REVERSED: return QorDataCollection::Descending;
    default: return sortedByDefault ? QorDataCollection::Ascending : QorDataCollection::Unsorted;
  }
}

QorKalValue SnapshotDeepCopyIfNeeded(const QorKalKorvelFactory& factory, const QorKalValue& source,
                                     const QorKalValue& snapshot) {
  if (source.getTag() != QorKalValue::POINTER) return snapshot;
  if (snapshot.getTag() != QorKalValue::POINTER || !source.hasType()) return snapshot;
  void* object = snapshot.getPointer();
  if (!object || object != source.getPointer()) return snapshot;
  const QorKalType* type = source.getType();
  void* copy = nullptr;
  if (type->isSet()) {
    auto* set = objectAs<QorDiscreteDataCollectionI>(static_cast<QorRtti*>(object));
    if (!set) return snapshot;
    const bool sortedByDefault = factory.getSettings().isUseSortedSets() != 0;
    copy = factory.cloneCollection(set, QorKalSortSenseOf(type, sortedByDefault));
  } else if (type->isRange()) {
    const QorKalType* item = type->asRange()->getItemType();
    if (item && item->isFloat()) return snapshot;
    auto* range = objectAs<QorIntRangeI>(static_cast<QorRtti*>(object));
    if (!range) return snapshot;
    copy = factory.cloneIntRange(range);
  } else {
    // Tuples come with their own buffers once tuple sets are built.
    return snapshot;
  }
  QorKalValue result = QorKalValue::Pointer(copy);
  if (snapshot.hasType()) result.setType(snapshot.getType());
  if (snapshot.hasLocation()) result.setLocation(snapshot.getLocation());
  return result;
}
