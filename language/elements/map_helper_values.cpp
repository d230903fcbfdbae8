// Conversions between element values and index values, item copying, the
// base of the item-wise initialisers, and comprehension filling.
#include <new>
#include <sstream>

#include "language/arrays/map_handles.h"
#include "language/builtins/collected_maps.h"
#include "language/elements/element.h"
#include "language/elements/element_table.h"
#include "language/elements/map_helper.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/messages/messages.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/tuple_map.h"
#include "language/tuples/tuple_object.h"
#include "language/types/type.h"
#include "modelling/collections/collection.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/conversion.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable_array.h"

namespace {

[[noreturn]] void Unsupported(const char* file, int line) { throw QorKalInternal("unsupported map index", file, line); }

QorKalObject Tagged(uint32_t tag, void* pointer) { return QorKalObject((QorObjectBase::Type)tag, pointer); }

}  // namespace

// ---- conversions

QorKalObject QorKalMapHelper::ToMapIndex(const QorKalValue& value, QorEnvI* env) {
  switch (value.getTag()) {
    case QorKalValue::LONG:
      return QorKalObject(value.getLong());
    case QorKalValue::DOUBLE:
      return QorKalObject(value.getDouble());
    case QorKalValue::STRING:
      if (env) return Tagged(QorObjectBase::Symbol, env->makeSymbol(value.getString()));
      return QorKalObject(value.getString());
    case QorKalValue::POINTER:
      break;
    default:
      Unsupported(__FILE__, __LINE__);
  }
  auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
  if (!object) Unsupported(__FILE__, __LINE__);
  if (!object->isType(QorRttiEnvObjectI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalType* type = value.hasType() ? value.getType() : nullptr;
  // Set expressions derive from the integer expressions here: look at them first.
  if (object->isType(QorIntCollectionExprI::GetTypeInfo())) return Tagged(129, object);
  if (object->isType(QorNumCollectionExprI::GetTypeInfo())) return Tagged(257, object);
  if (object->isType(QorIntExprI::GetTypeInfo()))
    return Tagged(object->getTypeInfo() == QorIntIndexI::GetTypeInfo() ? 7 : 5, object);
  if (object->isType(QorNumExprI::GetTypeInfo()))
    return Tagged(object->getTypeInfo() == QorNumIndexI::GetTypeInfo() ? 11 : 9, object);
  if (object->isType(QorDiscreteDataCollectionI::GetTypeInfo()))
    return QorKalObject(QorDiscreteDataCollection(static_cast<QorDiscreteDataCollectionI*>(object)));
  if (object->isType(QorTupleI::GetTypeInfo())) return Tagged(QorObjectBase::Tuple, object);
  if (!type) Unsupported(__FILE__, __LINE__);
  if (object->isType(QorExtractableI::GetTypeInfo())) {
    if (type->isString()) return Tagged(QorObjectBase::Symbol | QorObjectBase::Object, object);
    if (type->isTuple()) return Tagged(QorObjectBase::Tuple | QorObjectBase::Object, object);
    if (type->isSet()) {
      const QorKalType* item = type->isCollection() ? type->asCollection()->getItemType() : nullptr;
      if (item && item->isTuple()) return Tagged(QorObjectBase::TupleSet | QorObjectBase::Object, object);
      if (item && item->isInt()) return Tagged(129, object);
      if (item && item->isFloat()) return Tagged(257, object);
      if (item && item->isString()) return Tagged(513, object);
    }
  }
  Unsupported(__FILE__, __LINE__);
}

QorKalObject QorKalMapHelper::ToMapIndex(const QorKalElementI& element) {
  switch (element.getElementType()) {
    case QorKalElementType::Int:
      return QorKalObject(element.asInt());
    case QorKalElementType::Num:
      return QorKalObject(element.asNum());
    case QorKalElementType::String:
      return QorKalObject(element.asString());
    case QorKalElementType::Tuple:
      return Tagged(QorObjectBase::Tuple, element.asTuple());
    default:
      Unsupported(__FILE__, __LINE__);
  }
}

QorKalValue QorKalMapHelper::FromMapItem(const QorKalObject& item) {
  uint32_t t = item.getType();
  if ((t & QorObjectBase::Object) || t == QorObjectBase::TuplePattern) return QorKalValue::Pointer(item.getPointer());
  switch (t) {
    case QorObjectBase::Int:
      return QorKalValue::Long(item.getInt());
    case QorObjectBase::Num:
      return QorKalValue::Double(item.getNum());
    case QorObjectBase::String:
      return QorKalValue::String(static_cast<const char*>(item.getPointer()));
    case QorObjectBase::Symbol: {
      auto* symbol = static_cast<QorSymbolI*>(item.getPointer());
      return QorKalValue::String(symbol ? symbol->getName() : nullptr);
    }
    default:
      return QorKalValue::Pointer(item.getPointer());
  }
}

// ---- copying

void QorKalMapHelper::CopyItems(QorAbstractMapI* source, QorAbstractMapI* destination) {
  destination->copyContent(source);
}

namespace {

enum class FlatKind { Extractable, Num, Int };

void CheckFlatCopy(QorMapI* source, FlatKind kind) {
  if (kind == FlatKind::Int && source->getLastItemType() == QorObjectBase::Num)
    throw QorWrongUsage("cannot use an array of floats as an array of integers");
}

void AppendItems(QorMapI* source, FlatKind kind, QorArrayI* out) {
  long n = source->getSize();
  QorArrayI* items = source->getItems();
  if (source->getNbDim() > 1) {
    for (long p = 0; p < n; ++p) {
      QorKalObject item = source->getAtAbsoluteIndex(p);
      if (!(item.getType() & QorObjectBase::Map) || !item.getPointer())
        throw QorWrongUsage("Map Item is not a submap.");
      AppendItems(static_cast<QorMapI*>(item.getPointer()), kind, out);
    }
    return;
  }
  uint32_t tag = source->getItemType();
  for (long p = 0; p < n && items && p < items->getSize(); ++p) {
    uint64_t word = items->at<uint64_t>(p);
    QorKalObject item = QorKalObject::FromWord((QorObjectBase::Type)tag, word);
    switch (kind) {
      case FlatKind::Num:
        out->add<double>(tag == QorObjectBase::Int ? (double)item.getInt() : item.getNum());
        break;
      case FlatKind::Int:
        out->add<long>(item.getInt());
        break;
      case FlatKind::Extractable:
        out->add<void*>(item.getPointer());
        break;
    }
  }
}

}  // namespace

void QorKalMapHelper::CopyItems(QorMapI* source, QorExtractableArray* destination) {
  AppendItems(source, FlatKind::Extractable, destination->getImpl());
}

void QorKalMapHelper::CopyItems(QorMapI* source, QorNumArray* destination) {
  AppendItems(source, FlatKind::Num, destination->getImpl());
}

void QorKalMapHelper::CopyItems(QorMapI* source, QorIntArray* destination) {
  CheckFlatCopy(source, FlatKind::Int);
  AppendItems(source, FlatKind::Int, destination->getImpl());
}

// Collected maps live in the constraint layer above; it copies them.
void QorKalMapHelper::CopyItems(QorNumCollectedMapI* source, QorIntArray* destination) {
  QorKalCollectedMapOps::Get().copyItems(source, destination);
}
void QorKalMapHelper::CopyItems(QorNumCollectedMapI* source, QorAbstractMapI* destination) {
  QorKalCollectedMapOps::Get().copyItems(source, destination);
}
void QorKalMapHelper::CopyItems(QorExtractableCollectedMapI* source, QorExtractableArray* destination) {
  QorKalCollectedMapOps::Get().copyItems(source, destination);
}
void QorKalMapHelper::CopyItems(QorExtractableCollectedMapI* source, QorAbstractMapI* destination) {
  QorKalCollectedMapOps::Get().copyItems(source, destination);
}

// ---- item-wise initialisers

QorKalMapHelper::Initializer::Initializer(QorEnvI* env, const QorKalType& type) : QorKalInitializer(env, type) {}

QorKalMapHelper::Initializer::Initializer(QorEnvI* env, const QorKalType& type, const QorKalLocationI& location)
    : QorKalInitializer(env, type, location) {}

QorKalMapHelper::Initializer::~Initializer() { delete _iterator; }

QorAbstractMapI* QorKalMapHelper::Initializer::getAbstractMap() const {
  throw QorKalInternal("pure virtual", __FILE__, __LINE__);
}

void QorKalMapHelper::Initializer::initItem(QorAbstractMapI*, const QorIntFixedArray&) {
  throw QorKalInternal("pure virtual", __FILE__, __LINE__);
}

void QorKalMapHelper::Initializer::doInitialize(QorKalValue& value) {
  _count = 0;
  QorAbstractMapI* array = getMap();
  bool byItemArray = array != nullptr;
  if (!array) array = getAbstractMap();
  if (!array) throw QorKalAssertFailed(__FILE__, __LINE__);
  delete _iterator;
  _iterator = nullptr;
  try {
    _iterator = new (getEnv()) Iterator(array, getThreshold(), isConsistentDump(), -1, -1);
  } catch (const std::bad_alloc&) {
    throw QorMemoryException();
  }
  // On a failure the iterator stays until the next run or the destructor, so
  // that the failing item can still be named.
  while (_iterator->ok()) {
    if (byItemArray) {
      initItem(_iterator->getItemMap(), _iterator->getAbsoluteItemIndex());
    } else {
      initItem(array, _iterator->getPositions());
    }
    _iterator->next();
    ++_count;
  }
  value = QorKalValue::Pointer(array);
  delete _iterator;
  _iterator = nullptr;
  QorKalInitializer::doInitialize(value);
}

const char* QorKalMapHelper::Initializer::getName(const std::string& prefix) {
  if (!_iterator) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _iterator->indexToString(prefix);
}

// ---- comprehension filling

namespace {

bool IsTupleIndex(const QorKalObject& index) {
  uint32_t t = index.getType();
  return t == QorObjectBase::TuplePattern || t == 67 || (t & QorObjectBase::Tuple);
}

void EvaluateIndexes(QorAdvModelEvaluator& evaluator, const QorMapIndexArray& indexes, QorMapIndexArray& evaluated,
                     QorAbstractMapI* array) {
  for (long i = 0; i < indexes.getSize(); ++i) {
    QorDiscreteDataCollectionI* set = array->getIndexer(i);
    const QorTupleCollectionI* context = nullptr;
    if (set && (set->isTupleSet() || set->isTupleCollection()))
      context = reinterpret_cast<const QorTupleCollectionI*>(set);
    evaluated.set(i, evaluator.evaluate(indexes[i], context));
  }
}

void FreeIndexes(const QorMapIndexArray& indexes, QorMapIndexArray& evaluated) {
  for (long i = 0; i < indexes.getSize(); ++i) {
    if (!IsTupleIndex(indexes[i]) || !(indexes[i].getType() & (QorObjectBase::Object | QorObjectBase::TuplePattern)))
      continue;
    QorKalObject v = evaluated[i];
    if (v.getType() != QorObjectBase::Tuple) throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple.");
    if (auto* tuple = static_cast<QorRttiEnvObjectI*>(v.getPointer())) delete tuple;
    evaluated.set(i, QorKalObject());
  }
}

QorComprehensionI* MakeComprehension(QorEnvI* env, const QorGeneratorArray& generators) {
  long n = generators.getSize();
  std::vector<QorGeneratorI*> list;
  for (long i = 0; i < n; ++i) list.push_back(generators[i]);
  return QorComprehensionI::Make(env, n, list.data());
}

std::string DenormalizedName(QorAbstractMapI* array, const QorMapIndexArray* evaluated) {
  if (!evaluated) return "[?]";
  std::ostringstream name;
  name.imbue(std::locale::classic());
  QorKalMapHelper::PrintNormalizedName(name, array->getName() ? array->getName() : "?", *evaluated);
  std::ostringstream out;
  QorKalMapHelper::PrintDenormalizedName(out, name.str().c_str());
  return out.str();
}

class ComprehensionAction : public QorKalErrorHandlerI::TryCatchAction {
 public:
  ComprehensionAction(QorEnvI* env, const QorKalLocationI& location, QorAbstractMapI* array,
                      const QorGeneratorArray& generators, const QorMapIndexArray& indexes, const QorKalObject& item)
      : TryCatchAction(env),
        _location(&location),
        _array(array),
        _generators(generators),
        _indexes(indexes),
        _item(item) {}
  ~ComprehensionAction() override {
    if (_hasEvaluated) _evaluated.end();
  }

  void doTry() override {
    _evaluated = QorMapIndexArray(getEnv(), _indexes.getSize());
    _hasEvaluated = true;
    if (!_array->isType(QorMapI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    QorKalMapHelper::InternalInitMapComprehension(getEnv(), static_cast<QorMapI*>(_array), _generators, _indexes,
                                                  _item, _evaluated);
    _evaluated.end();
    _hasEvaluated = false;
  }

  void doFinally(QorKalErrorHandlerI& handler) override {
    if (!isCaught()) return;
    std::string name = DenormalizedName(_array, _hasEvaluated ? &_evaluated : nullptr);
    handler.error(QorKalMessageImpl(QorKalMessages::LOADER_ARRAY_ITEM_INIT_FAIL, name), *_location);
  }

  const QorKalLocationI& getLocation() const override { return *_location; }

 private:
  const QorKalLocationI* _location;
  QorAbstractMapI* _array;
  const QorGeneratorArray& _generators;
  const QorMapIndexArray& _indexes;
  const QorKalObject& _item;
  QorMapIndexArray _evaluated;
  bool _hasEvaluated = false;
};

}  // namespace

bool QorKalMapHelper::InitMapComprehension(QorEnvI* env, QorKalErrorHandlerI& handler,
                                           const QorKalLocationI& itemLocation, QorAbstractMapI* array,
                                           const QorGeneratorArray& generators, const QorMapIndexArray& indexes,
                                           const QorKalObject& item) {
  return handler.tryCatch(new (env) ComprehensionAction(env, itemLocation, array, generators, indexes, item));
}

void QorKalMapHelper::InternalInitMapComprehension(QorEnvI* env, QorMapI* array, const QorGeneratorArray& generators,
                                                   const QorMapIndexArray& indexes, const QorKalObject& item,
                                                   QorMapIndexArray& evaluated) {
  long total = array->getTotalSize();
  if (total == 0) return;
  QorAdvModelEvaluator evaluator{QorEnv(env)};
  QorComprehensionI* comprehension = MakeComprehension(env, generators);
  QorAdvModelEvaluator::Iterator it(evaluator.getImpl(), comprehension);
  uint32_t itemTag = item.getType();
  uint32_t lastTag = array->getLastItemType();
  long count = 0;
  try {
    for (; it.ok(); ++it) {
      EvaluateIndexes(evaluator, indexes, evaluated, array);
      QorKalObject value;
      if ((itemTag & ~1u) == QorObjectBase::IntCollection) {
        if (itemTag & QorObjectBase::Object) {
          value = QorKalObject(evaluator.evaluate(QorIntCollectionExprArg(static_cast<QorIntCollectionExprI*>(item.getPointer()))));
        } else {
          if (itemTag != QorObjectBase::IntCollection) throw QorWrongUsage("ASSERT FAILED: Map Item is not a collection of int.");
          auto* set = static_cast<QorDataCollectionI*>(item.getPointer());
          value = Tagged(QorObjectBase::IntCollection, set->copy());
        }
        QorIntCollectionMap(array).setAt(evaluated, QorIntCollection(static_cast<QorIntCollectionI*>(value.getPointer())));
      } else if ((itemTag & ~1u) == QorObjectBase::NumCollection) {
        if (itemTag & QorObjectBase::Object) {
          value = QorKalObject(evaluator.evaluate(QorNumCollectionExprArg(static_cast<QorNumCollectionExprI*>(item.getPointer()))));
        } else {
          if (itemTag != QorObjectBase::NumCollection) throw QorWrongUsage("ASSERT FAILED: Map Item is not a collection of num.");
          auto* set = static_cast<QorDataCollectionI*>(item.getPointer());
          value = Tagged(QorObjectBase::NumCollection, set->copy());
        }
        QorNumCollectionMap(array).setAt(evaluated, QorNumCollection(static_cast<QorNumCollectionI*>(value.getPointer())));
      } else if ((itemTag & ~1u) == QorObjectBase::SymbolCollection || (itemTag & ~1u) == QorObjectBase::TupleSet) {
        if (itemTag & QorObjectBase::Object) {
          value = evaluator.evaluate(item, nullptr);
        } else {
          auto* set = static_cast<QorDataCollectionI*>(item.getPointer());
          value = Tagged(itemTag, set->copy());
        }
        QorAnyCollectionMap(array).setAt(evaluated, QorAnyCollection(static_cast<QorAnyCollectionI*>(value.getPointer())));
      } else if (lastTag == QorObjectBase::Object) {
        if (!(itemTag & QorObjectBase::Object)) throw QorWrongUsage("ASSERT FAILED: Map Item is not a numeric expression.");
        auto* expr = static_cast<QorNumExprI*>(item.getPointer());
        QorNumExprI* ground = evaluator.getImpl()->evaluateToNumExpr(expr);
        array->setAt(evaluated, Tagged(QorObjectBase::Object, ground));
        ++count;
      } else {
        value = evaluator.evaluate(item, nullptr);
        if (lastTag == QorObjectBase::Num && value.getType() == QorObjectBase::Int)
          value = QorKalObject((double)value.getInt());
        array->setAt(evaluated, value);
      }
      FreeIndexes(indexes, evaluated);
    }
  } catch (...) {
    it.end();
    throw;
  }
  it.end();
  if (lastTag == QorObjectBase::Object && count < total) {
    std::ostringstream name;
    PrintDenormalizedName(name, array->getName() ? array->getName() : "?");
    throw QorKalExceptionImpl(QorKalMessages::ELEMENT_PARTIAL_ARRAY, name.str(), std::to_string(total),
                              std::to_string(count));
  }
}

long QorKalTupleMapRow(const QorTupleMapI* array, const long* positions, long count) {
  if (!array || count != array->getNbDim()) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorIntMap level = array->getIndexMap();
  for (long d = 0; d + 1 < count; ++d) level = QorIntMap(level.getAtAbsoluteIndex(positions[d]).getImpl());
  return level.eltAtAbsoluteIndex(positions[count - 1]);
}
