// Placing a labelled constraint into its element: a single label holds one
// constraint, a label inside foralls one item of its array of constraints.
// Part of the element table, defined here because it walks the label
// callback and prints index values with the data serializer.
#include <sstream>
#include <string>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/builder/factory.h"
#include "language/elements/element_table.h"
#include "language/instance/label_callback.h"
#include "language/messages/messages.h"
#include "language/run/settings.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/env.h"
#include "src/data/serializer.h"

namespace {

// "[" value "]" per index value, values as data text.
std::string PrintIndexValues(QorEnvI* env, const QorMapIndexArray& values) {
  std::ostringstream text;
  auto* serializer = new (env) QorKalDataSerializerI(env, text, nullptr);
  try {
    for (long i = 0; i < values.getSize(); ++i) {
      text << '[';
      serializer->printObject(values[i]);
      text << ']';
    }
  } catch (...) {
    delete serializer;
    throw;
  }
  delete serializer;
  return text.str();
}

// The evaluated index values go with their array; tuples among them belong
// to their sets.
void ReleaseIndexes(QorMapIndexArray& indexes) { indexes.end(); }

}  // namespace

void QorKalElementTable::resolveConstraint(const char* name, QorKalLabelCallbackI& labelCallback) {
  name = intern(name);
  bool withNames = _settings.isWithNames() != 0;

  if (labelCallback.isInForAll()) {
    QorForAllRangeI* family = labelCallback.currentForAllRange();
    // An instance extracted on its own, without a range family, is stored itself.
    QorConstraintI* range = family ? family : labelCallback.currentConstraint();
    if (!range) throw QorKalAssertFailed(__FILE__, __LINE__);
    if (family) QorKalKorvelFactory::SetFixedPosition(family, labelCallback.getCurrentPosition());
    QorKalObject wrapped{QorConstraint(range)};
    QorForAllI* forall = family ? family->getForAll() : nullptr;
    QorMapI* array = getOrMakeConstraintMap(name);
    QorMapIndexArray expressions = getConstraintMapIndexExprArray(name);

    if (expressions.getImpl()) {
      QorMapIndexArray indexes(_env, 0);
      try {
        for (long i = 0; i < expressions.getSize(); ++i) indexes.add(labelCallback.evaluate(expressions[i]));
        QorKalObject item = array->getAt(indexes);
        if (item.getType() != QorObjectBase::Untyped && !(item.getType() & QorObjectBase::Constraint))
          throw QorWrongUsage("ASSERT FAILED: Map Item is not a constraint.", 0);
        if (item.getPointer()) {
          std::string shown = PrintIndexValues(_env, indexes);
          ReleaseIndexes(indexes);
          throw QorKalExceptionImpl(QorKalMessages::ELEMENT_CONSTRAINT_OVERWRITE, array->getName() ? array->getName() : name,
                                    shown);
        }
        if (withNames) range->setName(makeConstraintName(name, indexes, array));
        if (forall) labelCallback.mapForAll(forall, array);
        array->setAt(indexes, wrapped);
      } catch (...) {
        indexes.end();
        throw;
      }
      ReleaseIndexes(indexes);
      return;
    }

    const QorMapIndexArray& indexes = labelCallback.currentIndexValueArray();
    if (withNames) range->setName(makeConstraintName(name, indexes, array));
    if (forall) labelCallback.mapForAll(forall, array);
    array->setAt(indexes, wrapped);
    return;
  }

  QorKalValue value = getValue(name);
  QorConstraintI* current = labelCallback.currentConstraint();
  if (value.getTag() != QorKalValue::POINTER || (value.getPointer() && value.getPointer() != current))
    throw QorKalExceptionImpl(QorKalMessages::ELEMENT_CONSTRAINT_OVERWRITE, name, "");
  if (current && withNames) current->setName(name);
  QorKalValue stored = QorKalValue::Pointer(current);
  stored.setType(value.hasType() ? value.getType() : nullptr);
  stored.setLocation(value.hasLocation() ? value.getLocation() : nullptr);
  setValue(name, stored);
}
