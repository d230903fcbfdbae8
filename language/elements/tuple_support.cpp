// Language messages for the failures of tuple sets that the tuple layer
// raises as plain exceptions: a referenced tuple missing from its set.
#include <sstream>
#include <string>

#include "language/elements/tuple_support.h"
#include "language/messages/error_handler.h"
#include "language/messages/message.h"
#include "language/messages/messages.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/tupleset_refcolumn.h"
#include "modelling/collections/collection.h"

namespace {

const char* CollectionName(const QorDataCollectionI* collection) {
  auto* discrete = dynamic_cast<const QorDiscreteDataCollectionI*>(collection);
  const char* name = discrete ? discrete->getName() : nullptr;
  return name ? name : "?";
}

// The missing key as a tuple: the exception writes its cells as
// "{int:1 num:2.5 any:name }" after " reference = ".
std::string MissingItem(const QorTupleCollection::UnknownReference& e) {
  std::ostringstream printed;
  e.print(printed);
  std::string text = printed.str();
  size_t at = text.rfind(" reference = {");
  if (at == std::string::npos) return "?";
  std::string cells = text.substr(at + 14);
  size_t close = cells.rfind('}');
  if (close != std::string::npos) cells.erase(close);
  std::string out = "<";
  bool first = true;
  std::istringstream items(cells);
  std::string item;
  while (items >> item) {
    size_t colon = item.find(':');
    if (colon == std::string::npos) continue;
    std::string kind = item.substr(0, colon), value = item.substr(colon + 1);
    if (!first) out += " ";
    first = false;
    out += kind == "any" ? "\"" + value + "\"" : value;
  }
  return out + ">";
}

bool ConvertTupleSetErrors(QorKalErrorHandlerI& handler, const QorException& exception,
                           const QorKalLocationI& location, long asWarning) {
  auto* e = dynamic_cast<const QorTupleCollection::UnknownReference*>(&exception);
  if (!e) return false;
  QorKalMessageImpl message(QorKalMessages::MODEL_UNKNOWN_REFERENCE, CollectionName(e->getCollection()),
                            CollectionName(e->getReference()));
  message.addParameter(MissingItem(*e));
  if (asWarning)
    handler.warning(message, location);
  else
    handler.error(message, location);
  return true;
}

}  // namespace

void QorKalRegisterTupleSetErrorConverter() { QorKalErrorHandlerI::RegisterConverter(&ConvertTupleSetErrors); }

bool QorKalIsReferenceColumn(const QorTupleI* tuple, long column) {
  QorTupleCollectionI* owner = tuple ? tuple->getCollection() : nullptr;
  if (!owner || !owner->hasReference()) return false;
  QorDataCollectionI* data = owner->getColumn(column);
  return data && data->isTupleRefColumn();
}

QorTupleI* QorKalMakeFieldTuple(const QorTupleI* tuple, long column) {
  if (QorKalIsReferenceColumn(tuple, column)) {
    auto* reference = static_cast<QorTupleRefDataColumnI*>(tuple->getCollection()->getColumn(column));
    long row = tuple->getCollection()->getAbsoluteIndexFromTupleIndex(tuple->getIndex());
    QorTupleSetI* referenced = reference->getReferencedSet();
    long index = reference->getIntValue(row);
    return new (tuple->getEnv()) QorTupleI(tuple->getEnv(), referenced, index);
  }
  return tuple->makeTupleValue(column);
}
