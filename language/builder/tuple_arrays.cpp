#include "language/builder/tuple_arrays.h"

#include <sstream>

#include "language/arrays/map_handles.h"
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/elements/expressions.h"
#include "language/elements/map_helper.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/messages.h"
#include "language/run/settings.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tuple_map.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"

namespace {

QorRttiEnvObjectI* ObjectOf(const QorKalValue& value) {
  return value.getTag() == QorKalValue::POINTER ? static_cast<QorRttiEnvObjectI*>(value.getPointer()) : nullptr;
}

const QorKalArrayExtensionExpression* ExtensionOf(const QorKalNode& node) {
  auto* expressionNode = dynamic_cast<const QorKalExpressionNode*>(&node);
  if (!expressionNode) return nullptr;
  return dynamic_cast<const QorKalArrayExtensionExpression*>(expressionNode->getExpression());
}

void WarnPartial(QorKalLoader& loader, const QorTupleMapI* array, long size, long given, const QorKalNode* node) {
  if (!loader.getSettings().isWithWarnings()) return;
  std::ostringstream printed;
  if (array->getName())
    QorKalMapHelper::PrintDenormalizedName(printed, array->getName());
  else
    printed << "?";
  QorKalMessageImpl message(QorKalMessages::ELEMENT_PARTIAL_ARRAY, printed.str());
  message.addParameter(size);
  message.addParameter(given);
  loader.getErrorHandler().warning(message, node ? loader.getLocation(*node) : QorKalLocationI::UNKNOWN);
}

void FillLevel(QorKalLoader& loader, QorTupleMapI* array, const QorKalArrayExtensionExpression& extension,
               std::vector<long>& positions) {
  loader.checkAbort();
  long depth = (long)positions.size();
  QorDiscreteDataCollectionI* indexSet = array->getIndexer(depth);
  long size = indexSet ? indexSet->getSize() : 0;
  if (!extension.hasExpressions()) {
    if (size > 0) WarnPartial(loader, array, size, 0, extension.getNodeOrNull());
    return;
  }
  QorKalCompositeNode* items = extension.getExpressions();
  long n = items->getSize();
  if (n > size) throw QorMapsDimensionException(size, n, array->getName(), nullptr);
  bool last = depth + 1 == array->getNbDim();
  for (long k = 0; k < n; ++k) {
    const QorKalNode& itemNode = *items->getNode(k);
    positions.push_back(k);
    if (!last) {
      const QorKalArrayExtensionExpression* inner = ExtensionOf(itemNode);
      if (!inner) throw QorKalInternal("array of tuples by extension", array->getName() ? array->getName() : "");
      FillLevel(loader, array, *inner, positions);
    } else {
      QorKalValue value = loader.getValue(itemNode);
      QorKalSetTupleMapItem(array, QorKalTupleMapRow(array, positions.data(), (long)positions.size()), value);
    }
    positions.pop_back();
  }
  if (n < size) WarnPartial(loader, array, size, n, extension.getNodeOrNull());
}

}  // namespace

void QorKalSetTupleMapItem(QorTupleMapI* array, long row, const QorKalValue& value) {
  QorRttiEnvObjectI* object = ObjectOf(value);
  QorTupleCollectionI* items = array->getTupleCollection();
  if (object && object->isType(QorTuplePatternI::GetTypeInfo())) {
    auto* pattern = static_cast<QorTuplePatternI*>(object);
    if (!pattern->isPatternConst())
      throw QorKalInternal("array of tuples over expressions", array->getName() ? array->getName() : "");
    items->setLine(row, items->getOrMakeSharedTupleCells(pattern));
    return;
  }
  if (object && object->isType(QorTupleI::GetTypeInfo())) {
    array->QorAbstractTupleMapI::setAtAbsoluteIndex(row, QorTuple(static_cast<QorTupleI*>(object)));
    return;
  }
  throw QorKalAssertFailed(__FILE__, __LINE__);
}

void QorKalFillTupleArray(QorKalLoader& loader, QorTupleMapI* array, const QorKalArrayExtensionExpression& extension) {
  std::vector<long> positions;
  FillLevel(loader, array, extension, positions);
}
