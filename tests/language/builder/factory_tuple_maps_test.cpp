// Arrays of tuples and of tuple sets made by the factory: shape, names,
// schema, empty items, and the item row layout that readers rely on.
#include <gtest/gtest.h>

#include "language/builder/tuple_set_map.h"
#include "language/elements/map_helper.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_map.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/symbol.h"
#include "tests/language/builder/factory_fixture.h"

using factorytest::FactoryTest;

namespace {

class TupleMapsTest : public FactoryTest {
protected:
  QorDiscreteDataCollectionArray indexSets(std::initializer_list<std::pair<long, long>> bounds) {
    QorDiscreteDataCollectionArray sets(QorEnv(e()), 0);
    for (auto [lo, hi] : bounds) {
      auto* range = new (e()) QorIntRangeI(e(), lo, hi);
      QorKalRefCountManager::NewObject(*range);
      sets.add(QorDiscreteDataCollection(range));
    }
    return sets;
  }
  QorTupleSchemaI* pointSchema() {
    QorTupleSchemaI* schema = f().tupleSchema("P");
    schema->addIntColumn("a");
    schema->addNumColumn("b");
    return schema;
  }
};

}  // namespace

TEST_F(TupleMapsTest, TupleMapHasOneDefaultRowPerItemInRowMajorOrder) {
  QorDiscreteDataCollectionArray sets = indexSets({{1, 2}, {1, 3}});
  QorTupleMap array = f().tupleMap("arr", sets, pointSchema());
  QorTupleMapI* impl = array.getImpl();
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->getNbDim(), 2);
  EXPECT_EQ(impl->getTotalSize(), 6);
  EXPECT_STREQ(impl->getName(), "arr");
  EXPECT_EQ(impl->getEnv(), f().getDataEnv());
  EXPECT_EQ(impl->getTupleCollection()->getSchema()->getSize(), 2);
  // Position (i, j) is row 3 * i + j; every row starts at the default tuple.
  for (long i = 0; i < 2; ++i)
    for (long j = 0; j < 3; ++j) {
      long positions[2] = {i, j};
      EXPECT_EQ(QorKalTupleMapRow(impl, positions, 2), 3 * i + j);
    }
  QorTuple t = impl->makeTuple();
  impl->QorAbstractTupleMapI::getAtAbsoluteIndex(4, t);
  EXPECT_EQ(t.getImpl()->getIntValue(0L), 0);
  EXPECT_EQ(t.getImpl()->getNumValue(1L), 0.0);
  t.end();
  long wrong[1] = {0};
  EXPECT_THROW(QorKalTupleMapRow(impl, wrong, 1), QorKalAssertFailed);
  sets.end();
  f().endAll();
}

TEST_F(TupleMapsTest, TupleMapItemsAreWrittenAndReadByPosition) {
  QorDiscreteDataCollectionArray sets = indexSets({{5, 6}});
  QorTupleMap array = f().tupleMap("arr", sets, pointSchema());
  QorTupleMapI* impl = array.getImpl();
  QorTupleCollectionI* items = impl->getTupleCollection();
  QorTupleCellArray cells(items->makeDefaultValue());
  cells.setIntValue(0, 7);
  cells.setNumValue(1, 2.5);
  items->setLine(1, cells);
  cells.end();
  QorKalMapHelper::AbsoluteAccessI* access = f().mapAbsoluteAccess(impl);
  QorKalObject item = access->getItem(1);
  ASSERT_EQ(item.getType(), (uint32_t)QorObjectBase::Tuple);
  auto* tuple = static_cast<QorTupleI*>(static_cast<QorRttiEnvObjectI*>(item.getPointer()));
  EXPECT_EQ(tuple->getIntValue(0L), 7);
  EXPECT_DOUBLE_EQ(tuple->getNumValue(1L), 2.5);
  // Storing the item elsewhere copies its values, not the tuple.
  access->setItem(0, item);
  delete tuple;
  QorKalObject first = access->getItem(0);
  auto* copy = static_cast<QorTupleI*>(static_cast<QorRttiEnvObjectI*>(first.getPointer()));
  EXPECT_EQ(copy->getIntValue(0L), 7);
  delete copy;
  delete access;
  sets.end();
  f().endAll();
}

TEST_F(TupleMapsTest, TupleSetMapHoldsAnEmptyTupleSetPerItemWithTheSchemaOnEveryLevel) {
  QorDiscreteDataCollectionArray sets = indexSets({{1, 2}, {1, 2}});
  QorTupleSchemaI* schema = pointSchema();
  QorTupleSetMap array = f().tupleSetMap("links", schema, sets, QorDataCollection::Unsorted);
  QorMapI* impl = array.getImpl();
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(array.getSchema(), schema);
  EXPECT_TRUE(QorKalIsTupleSetMap(impl));
  EXPECT_STREQ(impl->getName(), "links");
  EXPECT_EQ(impl->getTotalSize(), 4);
  for (long i = 0; i < 2; ++i) {
    QorMapI* row = impl->getSubMap(i);
    EXPECT_EQ(row->getSchema(), schema);
    EXPECT_EQ(row->getItemType(), (QorObjectBase::Type)QorObjectBase::TupleSet);
    for (long j = 0; j < 2; ++j) {
      auto* set = static_cast<QorDiscreteDataCollectionI*>(row->getAtAbsoluteIndex(j).getPointer());
      ASSERT_NE(set, nullptr);
      EXPECT_TRUE(set->isTupleSet());
      EXPECT_EQ(set->getSize(), 0);
      EXPECT_EQ(static_cast<QorTupleCollectionI*>(static_cast<QorDataCollectionI*>(set))->getSchema(), schema);
    }
  }
  // Sets of the items are distinct objects.
  EXPECT_NE(impl->getSubMap(0)->getAtAbsoluteIndex(0).getPointer(),
            impl->getSubMap(0)->getAtAbsoluteIndex(1).getPointer());
  sets.end();
  f().endAll();
}

TEST_F(TupleMapsTest, EmptySchemasAreRefused) {
  QorDiscreteDataCollectionArray sets = indexSets({{1, 2}});
  try {
    f().tupleMap("arr", sets, nullptr);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "ASSERT FAILED: QorTupleMap::getSchema using empty handle");
  }
  try {
    f().tupleSetMap("s", nullptr, sets, QorDataCollection::Unsorted);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "ASSERT FAILED: QorTupleSetMap::getSchema using empty handle");
  }
  EXPECT_FALSE(QorKalIsTupleSetMap(nullptr));
  sets.end();
  f().endAll();
}

TEST_F(TupleMapsTest, SymbolMapStartsWithEmptyStrings) {
  QorDiscreteDataCollectionArray sets = indexSets({{1, 2}, {1, 3}});
  QorMapI* array = f().symbolMap("names", sets);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->getTotalSize(), 6);
  EXPECT_STREQ(array->getName(), "names");
  long items = 0;
  for (long i = 0; i < 2; ++i)
    for (long j = 0; j < 3; ++j) {
      QorKalObject item = array->getSubMap(i)->getAtAbsoluteIndex(j);
      ASSERT_EQ(item.getType(), (uint32_t)QorObjectBase::Symbol);
      EXPECT_STREQ(static_cast<QorSymbolI*>(item.getPointer())->getName(), "");
      ++items;
    }
  EXPECT_EQ(items, 6);
  sets.end();
  f().endAll();
}
