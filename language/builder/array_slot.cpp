// The loader's visits of names and array slots: a[i] becomes an access
// object, a constraint, or a modelling-layer element expression standing for
// the item of the array at that index.
#include <sstream>
#include <vector>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "language/builder/array_initializers.h"
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/loader_sets.h"
#include "language/builder/map_helper.h"
#include "language/elements/expressions.h"
#include "language/evaluator/symbol_array.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/messages/messages.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/tuple_object.h"
#include "language/types/refcount.h"
#include "language/types/type.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/num_expr.h"

namespace {

const char* TypeNameOf(const QorKalType* type) {
  if (!type) return "?";
  if (type->getName()) return type->getName();
  return type->getId() ? type->getId() : "?";
}

[[noreturn]] void UnsupportedTarget(const QorKalType& itemType) {
  throw QorKalInternal("unsupported array slot target", TypeNameOf(&itemType), __FILE__, __LINE__);
}

[[noreturn]] void UnsupportedIndex() { throw QorKalInternal("unsupported array slot index", __FILE__, __LINE__); }

QorRttiEnvObjectI* ObjectOfValue(const QorKalValue& value) {
  if (value.getTag() != QorKalValue::POINTER) return nullptr;
  return static_cast<QorRttiEnvObjectI*>(value.getPointer());
}

bool Is(const QorRttiEnvObjectI* object, QorTypeInfo type) { return object && object->isType(type); }

void ReleaseAccess(QorKalMapHelper::AccessI* access) {
  QorEnvI* env = access->getEnv();
  if (env->getRefCountManager() && QorKalRefCountManager::GetInstance(env)->getCounterOrNull(*access)) {
    QorKalRefCountManager::Decrement(*access);
  } else {
    delete access;
  }
}

// The index node of one slot, from the index value.
QorMapExtractIndexI* MakeIndex(const QorKalKorvelFactory& factory, const QorKalValue& index) {
  QorEnvI* env = factory.getModelEnv();
  switch (index.getTag()) {
    case QorKalValue::LONG:
      return QorMapExtractIndexI::make(env, QorKalObject(index.getLong()));
    case QorKalValue::DOUBLE:
      return QorMapExtractIndexI::make(env, QorKalObject(index.getDouble()));
    case QorKalValue::STRING:
      return QorMapExtractIndexI::make(env, QorKalObject((QorObjectBase::Type)QorObjectBase::Symbol,
                                                         factory.symbol(index.getString())));
    case QorKalValue::POINTER:
      break;
    default:
      UnsupportedIndex();
  }
  const QorKalType* type = index.hasType() ? index.getType() : nullptr;
  QorRttiEnvObjectI* object = ObjectOfValue(index);
  if (!type || !object) UnsupportedIndex();
  if (type->isFloat() && !type->isInt() && Is(object, QorNumExprI::GetTypeInfo()))
    return QorMapExtractIndexI::make(QorNumExprArg(static_cast<QorNumExprI*>(object)));
  if ((type->isInt() || type->isBoolean()) && Is(object, QorIntExprI::GetTypeInfo()))
    return QorMapExtractIndexI::make(QorIntExprArg(static_cast<QorIntExprI*>(object)));
  if (type->isString() && Is(object, QorExtractableI::GetTypeInfo()))
    return new (env) QorMapAnyExprIndexI(env, static_cast<QorExtractableI*>(object));
  if (type->isTuple() && Is(object, QorExtractableI::GetTypeInfo()))
    return new (env) QorMapAnyExprIndexI(env, static_cast<QorExtractableI*>(object));
  // A tuple known now (a generator's row after a solve): its constant expression.
  if (type->isTuple() && Is(object, QorTupleI::GetTypeInfo()))
    return new (env) QorMapAnyExprIndexI(env, factory.tupleExpr(static_cast<QorTupleI*>(object)));
  UnsupportedIndex();
}

template <class SubExpr, class Handle>
QorExtractableI* Subscript(QorRttiEnvObjectI* a, QorMapI* w, QorMapExtractIndexI* index, bool& done) {
  done = true;
  if (Is(a, SubExpr::GetTypeInfo())) return static_cast<SubExpr*>(a)->makeSubMap(index);
  if (w) return Handle(w).make(index).getImpl();
  done = false;
  return nullptr;
}

// The element expression for item type T of array object A at the index.
QorKalValue SlotValueWithIndex(const QorKalKorvelFactory& factory, const QorKalType& itemType, QorRttiEnvObjectI* a,
                               QorMapExtractIndexI* index) {
  QorMapI* w = Is(a, QorMapI::GetTypeInfo()) ? static_cast<QorMapI*>(a) : nullptr;
  bool done = false;
  QorExtractableI* result = nullptr;
  if (itemType.isBoolean() && !itemType.isDecisionVariable()) UnsupportedTarget(itemType);
  if (itemType.isDecisionVariable()) {
    if (!a) UnsupportedTarget(itemType);
    if (itemType.isFloat()) {
      result = Subscript<QorNumExprSubMapExprI, QorNumVarMap>(a, w, index, done);
    } else if (itemType.isInt()) {
      result = Subscript<QorIntExprSubMapExprI, QorIntVarMap>(a, w, index, done);
    }
    if (!done) UnsupportedTarget(itemType);
    return QorKalValue::Pointer(result);
  }
  if (itemType.isSet()) {
    QorKalValue set;
    if (QorKalSetSlotValue(factory, itemType, a, index, set)) return set;
    UnsupportedTarget(itemType);
  }
  if (itemType.isString()) {
    // Strings of a data array: one level object per applied index.
    if (Is(a, QorSymbolSubMapExprI::GetTypeInfo()))
      return QorKalValue::Pointer(static_cast<QorSymbolSubMapExprI*>(a)->makeSubMap(index));
    if (!w) UnsupportedTarget(itemType);
    QorEnvI* env = index->getEnv();
    return QorKalValue::Pointer(new (env) QorSymbolSubMapExprI(env, w, index, nullptr));
  }
  if (itemType.isFloat()) {
    result = Subscript<QorNumSubMapExprI, QorNumMap>(a, w, index, done);
  } else if (itemType.isConstraint()) {
    result = Subscript<QorIntSubMapExprI, QorConstraintMap>(a, w, index, done);
  } else if (itemType.isInt()) {
    result = Subscript<QorIntSubMapExprI, QorIntMap>(a, w, index, done);
  } else if (itemType.isTuple()) {
    throw QorKalInternal("unbound tuple map slot", __FILE__, __LINE__);
  }
  if (!done) UnsupportedTarget(itemType);
  return QorKalValue::Pointer(result);
}

// Position of a constant index value in an index set; -1 when absent or of another kind.
long PositionIn(const QorDiscreteDataCollectionI* set, const QorKalObject& value) {
  uint32_t t = value.getType();
  if (set->isIntCollection()) {
    if (t == QorObjectBase::Int) return set->getIndexOfInt(value.getInt());
    if (t == QorObjectBase::Num && value.getNum() == (double)(long)value.getNum())
      return set->getIndexOfInt((long)value.getNum());
    return -1;
  }
  if (set->isNumCollection()) {
    if (t == QorObjectBase::Int || t == QorObjectBase::Num) return set->getIndexOfNum(value.getNum());
    return -1;
  }
  if (t == QorObjectBase::Symbol && (set->isAnySet() || set->isSymbolSet() || set->isAnyCollection()))
    return set->getIndexOfAny(value.getPointer());
  return 0;  // tuple sets and other kinds are checked by the evaluator
}

// The string of a data array at constant indexes: those of the levels
// already applied, then position p of the last one.
bool FoldedString(QorRttiEnvObjectI* array, long p, QorKalValue& out) {
  if (p < 0) return false;
  std::vector<long> positions{p};
  QorMapI* map = nullptr;
  if (Is(array, QorMapI::GetTypeInfo())) {
    map = static_cast<QorMapI*>(array);
  } else if (Is(array, QorSymbolSubMapExprI::GetTypeInfo())) {
    for (auto* level = static_cast<QorSymbolSubMapExprI*>(array); level; level = level->getParent()) {
      if (level->getConstantPosition() < 0) return false;
      positions.insert(positions.begin(), level->getConstantPosition());
      map = level->getMap();
    }
  }
  if (!map || static_cast<long>(positions.size()) != map->getNbDim()) return false;
  for (size_t k = 0; k + 1 < positions.size(); ++k) {
    if (positions[k] >= map->getItems()->getSize()) return false;
    map = map->getSubMap(positions[k]);
    if (!map) return false;
  }
  if (positions.back() >= map->getItems()->getSize()) return false;
  auto* symbol = static_cast<QorSymbolI*>(map->getAtAbsoluteIndex(positions.back()).getPointer());
  if (!symbol) return false;
  out = QorKalValue::String(symbol->getName());
  return true;
}

void PrintIndexValue(std::ostream& out, const QorKalObject& index) {
  try {
    QorKalMapHelper::PrintIndex(out, index, 0);
  } catch (const QorException&) {
    out << "?";
  }
}

}  // namespace

namespace {
// The array initialisers and the solution services reach the loader and the
// element table through hooks; this file is always linked with the loader.
struct ArrayServicesInstaller {
  ArrayServicesInstaller() { QorKalInstallArrayServices(); }
} installer;
}  // namespace

namespace {

// The index set of the level that the next index of a partly indexed array
// selects: a sub-map expression has applied getLevel() indices already.
template <class SubMap>
QorDiscreteDataCollectionI* NextIndexer(const SubMap* sub) {
  QorMapI* map = sub->getMap();
  if (!map || sub->getLevel() >= map->getNbDim()) return nullptr;
  return map->getIndexer(sub->getLevel());
}

}  // namespace

// Builds the slot's element expression; an index outside the array's index
// set is reported at the slot and unwinds quietly.
QorKalValue QorKalGetSlotValue(const QorKalKorvelFactory& factory, const QorKalType& itemType,
                               QorRttiEnvObjectI* array, const QorKalValue& index, QorKalErrorHandlerI& handler,
                               const QorKalLocationI& location) {
  long constantPosition = -1;
  try {
    // A constant index must be in the index set of the level it selects.
    QorKalValue constantIndex = index;
    if (index.getTag() == QorKalValue::POINTER && Is(ObjectOfValue(index), QorNumExprI::GetTypeInfo())) {
      QorNumExprArg expr(static_cast<QorNumExprI*>(ObjectOfValue(index)));
      if (expr.isConstant()) {
        double c = expr.getNumConstant();
        bool integral = Is(ObjectOfValue(index), QorIntExprI::GetTypeInfo());
        constantIndex = integral ? QorKalValue::Long((long)c) : QorKalValue::Double(c);
      }
    }
    if (constantIndex.getTag() != QorKalValue::POINTER) {
      QorDiscreteDataCollectionI* set = nullptr;
      const QorAbstractMapI* level = nullptr;
      if (Is(array, QorMapI::GetTypeInfo())) {
        level = static_cast<QorMapI*>(array);
        set = static_cast<QorMapI*>(array)->getIndexer(0);
      } else if (Is(array, QorIntSubMapExprI::GetTypeInfo())) {
        set = NextIndexer(static_cast<QorIntSubMapExprI*>(array));
      } else if (Is(array, QorNumSubMapExprI::GetTypeInfo())) {
        set = NextIndexer(static_cast<QorNumSubMapExprI*>(array));
      } else if (Is(array, QorIntExprSubMapExprI::GetTypeInfo())) {
        set = NextIndexer(static_cast<QorIntExprSubMapExprI*>(array));
      } else if (Is(array, QorNumExprSubMapExprI::GetTypeInfo())) {
        set = NextIndexer(static_cast<QorNumExprSubMapExprI*>(array));
      } else if (Is(array, QorSymbolSubMapExprI::GetTypeInfo())) {
        set = NextIndexer(static_cast<QorSymbolSubMapExprI*>(array));
      }
      if (set) {
        QorKalObject constant = constantIndex.getTag() == QorKalValue::STRING
                                    ? QorKalObject((QorObjectBase::Type)QorObjectBase::Symbol,
                                                   factory.symbol(constantIndex.getString()))
                                    : QorKalMapHelper::ToMapIndex(constantIndex, nullptr);
        if (PositionIn(set, constant) < 0) {
          const QorAbstractMapI* named = level;
          if (!named) {
            QorMapI* root = nullptr;
            if (Is(array, QorIntSubMapExprI::GetTypeInfo())) root = static_cast<QorIntSubMapExprI*>(array)->getMap();
            if (Is(array, QorNumSubMapExprI::GetTypeInfo())) root = static_cast<QorNumSubMapExprI*>(array)->getMap();
            if (Is(array, QorIntExprSubMapExprI::GetTypeInfo()))
              root = static_cast<QorIntExprSubMapExprI*>(array)->getMap();
            if (Is(array, QorNumExprSubMapExprI::GetTypeInfo()))
              root = static_cast<QorNumExprSubMapExprI*>(array)->getMap();
            if (Is(array, QorSymbolSubMapExprI::GetTypeInfo())) root = static_cast<QorSymbolSubMapExprI*>(array)->getMap();
            named = root;
          }
          throw QorMapOutOfBoundException(named, constant);
        }
        // A string item at constant indexes is the string itself.
        if (itemType.isString()) {
          constantPosition = PositionIn(set, constant);
          QorKalValue folded;
          if (FoldedString(array, constantPosition, folded)) return folded;
        }
        // A set item at a constant index is the set itself.
        if (itemType.isSet() && level && level->getNbDim() == 1) {
          long p = PositionIn(set, constant);
          if (p >= 0) return QorKalValue::Pointer(static_cast<const QorMapI*>(level)->getAtAbsoluteIndex(p).getPointer());
        }
      }
    }
    QorMapExtractIndexI* node = MakeIndex(factory, index);
    QorKalValue value = SlotValueWithIndex(factory, itemType, array, node);
    if (constantPosition >= 0 && Is(ObjectOfValue(value), QorSymbolSubMapExprI::GetTypeInfo()))
      static_cast<QorSymbolSubMapExprI*>(ObjectOfValue(value))->setConstantPosition(constantPosition);
    return value;
  } catch (const QorMapOutOfBoundException& e) {
    const QorAbstractMapI* map = e.getMap();
    const char* name = map && map->getName() ? map->getName() : "Unnamed";
    std::ostringstream text;
    text.imbue(std::locale::classic());
    PrintIndexValue(text, e.getIndex());
    handler.error(QorKalMessageImpl(QorKalMessages::LOADER_MAP_OUT_OF_BOUND, name, text.str()), location);
    throw QorKalHandledError();
  }
}

void QorKalLoader::visitArraySlot(const QorKalArraySlotExpression& slot) {
  checkAbort();
  QorKalExpression* arrayExpr = slot.getArray();
  QorKalExpression* indexExpr = slot.getIndex();
  arrayExpr->acceptVisitor(static_cast<QorKalExpressionVisitor&>(*this));
  QorKalValue arrayValue = _currentValue;
  const QorKalType* arrayType = arrayExpr->getType();
  if (!arrayType || !arrayType->isArray()) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalType* itemType = arrayType->asArray()->getTargetItemType();
  if (!itemType) throw QorKalAssertFailed(__FILE__, __LINE__);
  indexExpr->acceptVisitor(static_cast<QorKalExpressionVisitor&>(*this));
  QorKalValue indexValue = _currentValue;
  indexValue.setType(indexExpr->getType());

  const QorKalType* slotType = slot.getTypeOrNull();
  bool partial = slotType && slotType->isArray();
  QorKalValue result = QorKalValue::Pointer(nullptr);
  QorRttiEnvObjectI* arrayObject = ObjectOfValue(arrayValue);
  // Symbols of index values live with the data, like the index sets.
  QorEnvI* env = getFactory().getDataEnv();

  // Stored decision-expression arrays are subscripted like arrays of variables.
  bool storedExprs = Is(arrayObject, QorMapI::GetTypeInfo()) || Is(arrayObject, QorNumExprSubMapExprI::GetTypeInfo()) ||
                     Is(arrayObject, QorIntExprSubMapExprI::GetTypeInfo());
  if (itemType->isTuple() || (itemType->isDecisionExpression() && !storedExprs)) {
    QorKalMapHelper::AccessI* access = nullptr;
    if (Is(arrayObject, QorAbstractMapI::GetTypeInfo())) {
      access = getFactory().mapAccess(static_cast<QorAbstractMapI*>(arrayObject));
    } else if (Is(arrayObject, QorKalMapHelper::AccessI::GetTypeInfo())) {
      access = static_cast<QorKalMapHelper::AccessI*>(arrayObject);
    } else {
      throw QorKalAssertFailed(__FILE__, __LINE__);
    }
    try {
      QorKalObject mapIndex = QorKalMapHelper::ToMapIndex(indexValue, env);
      if (partial) {
        result = QorKalValue::Pointer(getFactory().mapAccess(access, mapIndex));
      } else {
        result = QorKalMapHelper::FromMapItem(access->getItem(mapIndex));
      }
    } catch (...) {
      ReleaseAccess(access);
      throw;
    }
    ReleaseAccess(access);
  } else if (itemType->isConstraint()) {
    QorKalObject mapIndex = QorKalMapHelper::ToMapIndex(indexValue, env);
    if (QorMapIndexArray* labelIndexes = getCurrentLabelIndexArray()) {
      // The label's index array keeps a use of an index object it records.
      QorMapIndexArray one(getEnv(), 1);
      one.set(0, mapIndex);
      QorMapIndexArray locked = one.lockElements();
      labelIndexes->add(locked[0]);
      if (locked.getImpl() != one.getImpl()) locked.end();
      one.end();
    }
    if (partial) {
      result = QorKalValue::Pointer(arrayObject);
    } else {
      result = QorKalGetSlotValue(getFactory(), *itemType, arrayObject, indexValue, getErrorHandler(),
                                  getLocation(*slot.getNode()));
    }
  } else {
    result = QorKalGetSlotValue(getFactory(), *itemType, arrayObject, indexValue, getErrorHandler(),
                                getLocation(*slot.getNode()));
    result.setType(itemType);
  }

  if (!partial && result.getTag() == QorKalValue::POINTER && Is(ObjectOfValue(result), QorExtractableI::GetTypeInfo())) {
    _currentValue = result;
    currentExtractable(static_cast<QorExtractableI*>(ObjectOfValue(result)), *slot.getNode());
    _currentValue.setType(result.hasType() ? result.getType() : nullptr);
    return;
  }
  _currentValue = result;
}

void QorKalLoader::visitLocation(const QorKalLocationExpression& e) {
  checkAbort();
  const char* name = e.getId();
  Scope* scope = getCurrentScope();
  if (!scope) throw QorKalAssertFailed(__FILE__, __LINE__);
  const QorKalType* type = e.getTypeOrNull();
  if (scope->declaringIndexes && !scope->existsFormalParameter(name) && type) {
    QorKalValue known;
    if (!scope->reuseVisibleNames || !scope->find(name, known)) newFormalParameter(name, *type);
  }
  const QorKalLocationI& location = e.getNodeOrNull() ? getLocation(*e.getNode()) : QorKalLocationI::UNKNOWN;
  QorKalValue value = scope->get(name, location);
  if (!type) {
    _currentValue = value;
    return;
  }
  bool range = *type == QorKalType::RANGE_INT || *type == QorKalType::RANGE_INT_OPEN || *type == QorKalType::RANGE_FLOAT;
  if (range || type->isConstraint() || type->isArray()) {
    QorKalValue v = QorKalValue::Pointer(value.getTag() == QorKalValue::POINTER ? value.getPointer() : nullptr);
    v.setType(type);
    if (value.hasLocation()) v.setLocation(value.getLocation());
    if (value.getTag() != QorKalValue::POINTER) {
      v = value;
      v.setType(type);
    }
    if (type->isConstraint()) setCurrentLabelName(name);
    if (type->isArray()) {
      const QorKalType* item = type->asArray()->getTargetItemType();
      if (item && item->isConstraint()) setCurrentLabelName(name);
    }
    _currentValue = v;
    return;
  }
  if (!value.hasType()) value.setType(type);
  if (scope->declaringIndexes && !scope->reuseVisibleNames && !scope->getTable().contains(name) &&
      value.getTag() == QorKalValue::POINTER) {
    QorRttiEnvObjectI* object = ObjectOfValue(value);
    bool isIndex = Is(object, QorIntIndexI::GetTypeInfo()) || Is(object, QorNumIndexI::GetTypeInfo());
    if (isIndex) {
      auto* entry = newFormalParameter(name, *type);
      _currentValue = QorKalValue::Pointer(entry ? entry->value.getPointer() : nullptr);
      return;
    }
  }
  _currentValue = value;
}
