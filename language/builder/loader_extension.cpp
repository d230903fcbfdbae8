// Arrays written by extension ([1, 2, 3], nested lists for more dimensions)
// and the storing of one item by absolute position.
#include <sstream>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/tuple_arrays.h"
#include "language/elements/element_table.h"
#include "language/elements/map_helper.h"
#include "language/messages/error_handler.h"
#include "language/printer/printer.h"
#include "language/run/settings.h"
#include "language/tuples/tuple_map.h"
#include "language/types/refcount.h"
#include "modelling/expr/dexpr.h"
#include "modelling/collections/handles.h"
#include "modelling/expr/num_var.h"
#include "modelling/env/symbol.h"

namespace {

QorRttiEnvObjectI* ObjectOf(const QorKalValue& value) {
  return value.getTag() == QorKalValue::POINTER ? static_cast<QorRttiEnvObjectI*>(value.getPointer()) : nullptr;
}

std::string TypeName(const QorKalType& type) {
  const char* n = GetTypeName(type);
  return n ? n : "";
}

}  // namespace

QorAbstractMapI* QorKalLoader::fillExtensionArray(QorAbstractMapI* array, const QorKalNode& expression) {
  QorKalValue savedValue = _currentValue;
  QorAbstractMapI* savedArray = _fillArray;
  QorRttiEnvObjectI* savedAccess = _fillAccess;
  QorMapIndexArray* savedLabels = _labelIndexArray;
  _labelIndexArray = nullptr;
  _fillAccess = nullptr;
  _fillArray = array;
  // A value left by the caller (e.g. the array being indexed when this element is built on first use) is not ours.
  _currentValue = QorKalValue();
  auto restore = [&] {
    _currentValue = savedValue;
    _fillArray = savedArray;
    _fillAccess = savedAccess;
    _labelIndexArray = savedLabels;
  };
  try {
    expression.acceptVisitor(*this);
    QorRttiEnvObjectI* object = ObjectOf(_currentValue);
    auto* map = dynamic_cast<QorMapI*>(object);
    if (map && map != array) QorKalMapHelper::CopyItems(map, array);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return nullptr;
}

void QorKalLoader::visitArrayExtension(const QorKalArrayExtensionExpression& extension) {
  checkAbort();
  const QorKalNode* node = extension.getNodeOrNull();
  QorAbstractMapI* target = _fillArray;
  if (!target) {
    QorKalExceptionImpl error(QorKalMessages::LOADER_NOTYET_EXTENSION);
    if (node) error.setLocation(&getLocation(*node));
    throw error;
  }
  if (!extension.hasExpressions()) return;
  if (auto* tuples = dynamic_cast<QorTupleMapI*>(target)) {
    QorKalFillTupleArray(*this, tuples, extension);
    return;
  }
  auto* array = dynamic_cast<QorMapI*>(target);
  // Arrays of tuples are filled through access objects, not part of this build.
  if (!array) throw QorKalInternal("unsupported array extension");
  QorKalCompositeNode* items = extension.getExpressions();
  long n = items->getSize();
  long size = array->getSize();
  if (n > size) throw QorMapsDimensionException(size, n, array->getName(), nullptr);
  QorObjectBase::Type itemCode = array->getItemType();
  const QorKalKorvelFactory& factory = *_factory;
  if (array->getNbDim() > 1) {
    for (long k = 0; k < n; ++k) {
      QorMapI* sub = array->getSubMap(k);
      _fillArray = sub;
      QorKalValue v;
      try {
        v = getValue(*items->getNode(k));
      } catch (...) {
        _fillArray = target;
        throw;
      }
      _fillArray = target;
      auto* other = dynamic_cast<QorMapI*>(ObjectOf(v));
      if (other && other != sub) {
        QorKalRefCountManager::DecrementOrEnd(*sub);
        QorMapI* clone = factory.cloneMap(other);
        QorKalRefCountManager::DecrementWithoutEnd(*clone);
        array->setAtAbsoluteIndex(k, QorKalObject(clone));
      }
    }
  } else {
    for (long k = 0; k < n; ++k) {
      const QorKalNode& itemNode = *items->getNode(k);
      _fillArray = nullptr;
      QorKalValue v;
      try {
        v = getValue(itemNode);
      } catch (...) {
        _fillArray = target;
        throw;
      }
      _fillArray = target;
      const QorKalType* itemType = nullptr;
      if (auto* en = dynamic_cast<const QorKalExpressionNode*>(&itemNode)) itemType = en->getExpression()->getTypeOrNull();
      if (!itemType) throw QorKalAssertFailed(__FILE__, __LINE__);
      // An item of an array of decision expressions is kept as written.
      bool asWritten = itemType->isDecisionExpression() && v.getTag() == QorKalValue::POINTER;
      QorKalValue s = asWritten ? v : itemCode == QorObjectBase::Object ? SnapshotDVar(factory, v) : factory.snapshotValue(v);
      QorKalValue d = asWritten ? v : SnapshotDeepCopyIfNeeded(*this, v, s);
      setSlotValue(*itemType, array, k, d);
      ReleaseAllResources(factory, v);
      ReleaseExpr(factory, v);
    }
  }
  if (n < size && (itemCode == QorObjectBase::Object || _settings->isWithWarnings())) {
    std::ostringstream printed;
    if (array->getName())
      QorKalPrinterI::PrintDenormalizedName(printed, array->getName());
    else
      printed << "?";
    QorKalMessageImpl message(QorKalMessages::ELEMENT_PARTIAL_ARRAY, printed.str());
    message.addParameter(size);
    message.addParameter(n);
    const QorKalLocationI& location = node ? getLocation(*node) : QorKalLocationI::UNKNOWN;
    if (itemCode == QorObjectBase::Object)
      getErrorHandler().error(message, location);
    else
      getErrorHandler().warning(message, location);
  }
  QorKalValue result = QorKalValue::Pointer(array);
  if (_currentValue.hasType()) result.setType(_currentValue.getType());
  if (_currentValue.hasLocation()) result.setLocation(_currentValue.getLocation());
  _currentValue = result;
}

void setSlotValue(const QorKalType& itemType, QorAbstractMapI* abstractArray, long position, const QorKalValue& value) {
  auto* array = dynamic_cast<QorMapI*>(abstractArray);
  if (!array) throw QorKalAssertFailed(__FILE__, __LINE__);
  bool decision = itemType.isDecisionVariable();
  if ((itemType.isInt() || itemType.isFloat()) && decision && value.getTag() == QorKalValue::POINTER) {
    auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
    if (auto* variable = dynamic_cast<QorNumVarI*>(object)) {
      array->setAtAbsoluteIndex(position, QorKalObject(QorObjectBase::Object, variable));
      return;
    }
    // An item of an array of decision expressions written out: a decision expression over it.
    if (auto* expr = itemType.isDecisionExpression() ? dynamic_cast<QorNumExprI*>(object) : nullptr) {
      QorEnvI* env = expr->getEnv();
      QorNumExprI* d = nullptr;
      if (itemType.isInt() && expr->isType(QorIntExprI::GetTypeInfo()))
        d = new (env) QorIntDExprI(env, static_cast<QorIntExprI*>(expr), nullptr);
      else
        d = new (env) QorNumDExprI(env, expr, nullptr);
      d->incrExprUsed();
      array->setAtAbsoluteIndex(position, QorKalObject(QorObjectBase::Object, d));
      return;
    }
    throw QorKalInternal("setting array slot", TypeName(itemType));
  }
  if (itemType.isInt()) {
    if (array->getItemType() == QorObjectBase::Int)
      array->setAtAbsoluteIndex(position, QorKalObject(value.getLong()));
    else
      array->setAtAbsoluteIndex(position, QorKalObject(value.getDouble()));
    return;
  }
  if (itemType.isFloat()) {
    array->setAtAbsoluteIndex(position, QorKalObject(value.getDouble()));
    return;
  }
  if (itemType.isString()) {
    if (value.getTag() != QorKalValue::STRING) throw QorKalAssertFailed(__FILE__, __LINE__);
    if (array->getNbDim() != 1) throw QorWrongUsage("QorMap::eltAtAbsoluteIndex the map is not uni-dimensional.");
    if (position < 0 || position >= array->getSize()) QorMapThrowOutOfBound(array, position);
    QorEnvI* env = array->getEnv();
    array->setAtAbsoluteIndex(position, QorKalObject(QorSymbol(env->makeSymbol(value.getString()))));
    return;
  }
  if (itemType.isTuple()) return;
  if (itemType.isSet()) {
    const QorKalType* setItem = itemType.asSet() ? itemType.asSet()->getItemType() : nullptr;
    auto* collection = dynamic_cast<QorDiscreteDataCollectionI*>(static_cast<QorRttiEnvObjectI*>(value.getPointer()));
    if (setItem && setItem->isInt())
      QorIntCollectionMap(array).setAtAbsoluteIndex(position, QorIntCollection(dynamic_cast<QorIntCollectionI*>(collection)));
    else if (setItem && setItem->isFloat())
      QorNumCollectionMap(array).setAtAbsoluteIndex(position, QorNumCollection(dynamic_cast<QorNumCollectionI*>(collection)));
    else if (setItem && (setItem->isString() || setItem->isTuple()))
      QorAnyCollectionMap(array).setAtAbsoluteIndex(position, QorAnyCollection(dynamic_cast<QorAnyCollectionI*>(collection)));
    else
      throw QorKalInternal("setting set array slot", TypeName(itemType));
    return;
  }
  throw QorKalInternal("setting array slot", TypeName(itemType));
}
