// Finds the name an assert is known by: its label, the element it names, or
// the array that a forall assignment fills.
#include "language/builder/loader_labels.h"

#include <string>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "language/messages/exceptions.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/schema.h"
#include "language/tuples/tupleset.h"
#include "language/types/refcount.h"
#include "modelling/collections/collection.h"
#include "modelling/env/hash.h"


#include "language/elements/expression_visitors.h"
#include "language/elements/expressions.h"

namespace {

class ConstraintNameFinder : public QorKalNopExpressionVisitor {
 public:
  const char* name = nullptr;

  void visitLabeled(const QorKalLabeledExpression& e) override { name = e.getLabel(); }
  void visitLocation(const QorKalLocationExpression& e) override { name = e.getId(); }
  void visitNary(const QorKalNaryExpression& e) override {
    for (int i = 0; i < e.getSize() && !name; ++i)
      if (QorKalExpression* member = e.getExpression(i)) member->acceptVisitor(*this);
  }
  void visitForallAssign(const QorKalForallAssignExpression& e) override {
    _insideAssign = true;
    e.getLhs()->acceptVisitor(*this);
    _insideAssign = false;
  }
  void visitArraySlot(const QorKalArraySlotExpression& e) override {
    if (_insideAssign) e.getArray()->acceptVisitor(*this);
  }
  void visitAggregate(const QorKalAggregateExpression& e) override {
    if (e.getOpCode() == QorKalOpCode::FORALL) e.getExpression()->acceptVisitor(*this);
  }

 private:
  bool _insideAssign = false;
};

}  // namespace

const char* FindConstraintName(const QorKalExpression& expression) {
  ConstraintNameFinder finder;
  expression.acceptVisitor(finder);
  return finder.name;
}

void RecordLabelIndexes(QorKalLoader& loader, const char* name, QorMapIndexArray& indexes) {
  if (!name || indexes.getSize() == 0) {
    indexes.end();
    return;
  }
  QorMapIndexArray taken = indexes;
  indexes = QorMapIndexArray();
  loader.getElementTable().setConstraintMapIndexExprArray(name, taken);
}

void QorKalLabelDimensions::add(const QorKalObject& key, QorDiscreteDataCollectionI* set) {
  void* identity = key.getPointer();
  if (seen.contains(identity)) return;
  sets.add(QorDiscreteDataCollection(set));
  seen.addWithoutCheck(identity, 1);
  keys.push_back(key);
}

QorMapIndexArray QorKalLabelDimensions::takeKeys(QorEnvI* env) const {
  if (!byComponent) return QorMapIndexArray();
  QorMapIndexArray array(env, 0);
  for (const QorKalObject& key : keys) array.add(key);
  return array.lockElements();
}

namespace {

// "set.column", with "?" for a missing name.
std::string ComponentSetName(const QorTupleCollectionI& set, long position) {
  const char* setName = set.getName();
  const QorTupleSchemaI* schema = set.getSchema();
  const char* column = schema && position < schema->getSize() ? schema->getColumn(position)->getNameText() : nullptr;
  std::string name = setName ? setName : "?";
  name += '.';
  name += column ? column : "?";
  return name;
}

// One dimension per free component, over the component's column as a set;
// nested patterns go down into the nested tuples' column.
void FillPatternLabelIndexer(QorKalLabelDimensions& dims, const QorTuplePatternI& pattern,
                             QorTupleCollectionI& set) {
  for (long position = 0; position < pattern.getCount(); ++position) {
    const QorKalObject& item = *pattern.getItem(position);
    if (item.getType() & QorObjectBase::TuplePattern) {
      QorDataCollectionI* column = set.getColumn(position);
      if (!column || column->getDataType() != QorDataCollection::TupleCollection)
        throw QorWrongUsage("ASSERT FAILED: Map Item is not a tuple pattern.");
      FillPatternLabelIndexer(dims, *static_cast<const QorTuplePatternI*>(item.getPointer()),
                              *static_cast<QorTupleCollectionI*>(column));
      continue;
    }
    // Only an index binds a component; constants and expressions fix it.
    if (!(item.getType() & QorObjectBase::Object) || !(item.getType() & QorObjectBase::Index) || !item.getPointer())
      continue;
    if (dims.seen.contains(item.getPointer())) continue;
    QorDataCollectionI* columnSet = set.makeColumnAsSet(position);
    auto* discrete = static_cast<QorDiscreteDataCollectionI*>(columnSet);
    discrete->setName(ComponentSetName(set, position).c_str());
    QorKalRefCountManager::NewObject(*discrete);
    dims.add(item, discrete);
  }
}

}  // namespace

bool FillTupleLabelIndexer(QorKalLabelDimensions& dims, QorGeneratorI* generator,
                           QorDiscreteDataCollectionI* collection, long generatorCount) {
  if (!collection || !(collection->isTupleSet() || collection->isTupleCollection())) return false;
  auto* tuples = dynamic_cast<QorTupleGeneratorI*>(generator);
  if (!tuples) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* set = static_cast<QorTupleCollectionI*>(collection);
  QorTupleIndexI* index = tuples->getIndex();
  QorKalObject whole(QorObjectBase::Type(QorObjectBase::Tuple | QorObjectBase::Object), index);
  if (!index->isTuplePattern()) {
    dims.add(whole, collection);
    return true;
  }
  auto* pattern = static_cast<QorTuplePatternI*>(index);
  if (generatorCount == 1 && !set->hasReference() && pattern->getCount() == 1 && !pattern->hasConst()) {
    dims.add(whole, collection);
    return true;
  }
  dims.byComponent = true;
  FillPatternLabelIndexer(dims, *pattern, *set);
  return true;
}
