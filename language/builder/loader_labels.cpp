// Finds the name an assert is known by: its label, the element it names, or
// the array that a forall assignment fills.
#include "language/builder/loader_labels.h"

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "language/messages/exceptions.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tupleset.h"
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

namespace {

void AddDimension(QorDiscreteDataCollectionArray& indexers, void* key, QorDiscreteDataCollectionI* set,
                  QorAddressHashTable<long>& seen) {
  if (seen.contains(key)) return;
  indexers.add(QorDiscreteDataCollection(set));
  seen.addWithoutCheck(key, 1);
}

}  // namespace

bool FillTupleLabelIndexer(QorDiscreteDataCollectionArray& indexers, QorGeneratorI* generator,
                           QorDiscreteDataCollectionI* collection, long generatorCount,
                           QorAddressHashTable<long>& seen) {
  if (!collection || !(collection->isTupleSet() || collection->isTupleCollection())) return false;
  auto* tuples = dynamic_cast<QorTupleGeneratorI*>(generator);
  if (!tuples) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto* set = static_cast<QorTupleCollectionI*>(collection);
  QorTupleIndexI* index = tuples->getIndex();
  auto* pattern = dynamic_cast<QorTuplePatternI*>(index);
  if (!pattern) {
    AddDimension(indexers, index, collection, seen);
    return true;
  }
  if (generatorCount == 1 && !set->hasReference() && pattern->getCount() == 1 && !pattern->hasConst()) {
    AddDimension(indexers, pattern, collection, seen);
    return true;
  }
  // One dimension per component column is not matched by the instances' index values yet.
  throw QorKalInternal("tuple pattern unsupported for label indexing", __FILE__, __LINE__);
}
