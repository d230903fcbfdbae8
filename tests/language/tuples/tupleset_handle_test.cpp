#include "language/tuples/tupleset_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/tuples/schema.h"
#include "language/tuples/tuple_object.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

namespace {

template <class F>
std::string thrownText(F f) {
  try {
    f();
  } catch (const QorException& e) {
    return e.getMessage() ? e.getMessage() : "";
  }
  return "<nothing thrown>";
}

class TupleSetHandleTest : public ::testing::Test {
 protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  QorTupleSchemaI* schema = nullptr;
  QorTupleSet set;

  void SetUp() override {
    schema = new (e()) QorTupleSchemaI(e());
    schema->addIntColumn();
    schema->addIntColumn("b");
    set = QorTupleSetHandleOps::make(env, QorTupleSchema(schema));
    for (long i = 0; i < 3; ++i) {
      QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 2);
      cells.setIntValue(0, i);
      cells.setIntValue(1, 10 * i);
      set.getImpl()->commit(cells, 1);
      cells.end();
    }
  }
  void TearDown() override {
    delete set.getImpl();
    delete schema;
    env.end();
  }
};

TEST_F(TupleSetHandleTest, EmptyHandlesAreRefusedWithTheirTexts) {
  QorTupleSet none;
  QorTupleBuffer b = QorTupleSetHandleOps::makeTupleBuffer(set, -1);
  EXPECT_EQ(thrownText([&] { QorTupleSetHandleOps::getSize(none); }), "QorTupleSet: Using empty handle");
  EXPECT_EQ(thrownText([&] { QorTupleSetHandleOps::isIn(none, QorTupleBuffer()); }), "Using an empty set handle");
  EXPECT_EQ(thrownText([&] { QorTupleSetHandleOps::isIn(set, QorTupleBuffer()); }), "Using an empty tuple handle");
  EXPECT_EQ(thrownText([&] { QorTupleSetHandleOps::getIndex(set, QorTuple()); }), "Using an empty tuple handle");
  EXPECT_EQ(thrownText([&] { QorTupleSetHandleOps::makeFirst(none); }), "QorTupleSet: Using empty handle");
  EXPECT_EQ(thrownText([&] { QorTupleSetHandleOps::getColumnName(set, -1L); }), "can not get negative column of tupleSet");
  b.end();
}

TEST_F(TupleSetHandleTest, ForwardsToTheSet) {
  EXPECT_EQ(QorTupleSetHandleOps::getSize(set), 3);
  EXPECT_EQ(QorTupleSetHandleOps::getLength(set), 2);
  EXPECT_EQ(QorTupleSetHandleOps::getName(set), nullptr);
  QorTupleSetHandleOps::setName(set, "T");
  EXPECT_STREQ(QorTupleSetHandleOps::getName(set), "T");
  EXPECT_EQ(QorTupleSetHandleOps::getColumnName(set, 0L), nullptr);
  QorTupleSetHandleOps::setColumnName(set, 0L, "a");
  EXPECT_STREQ(QorTupleSetHandleOps::getColumnName(set, 0L), "a");

  QorTupleBuffer b = QorTupleSetHandleOps::makeTupleBuffer(set, -1);
  b.setIntValue(0L, 1);
  b.setIntValue(1L, 10);
  EXPECT_TRUE(QorTupleSetHandleOps::isIn(set, b));
  b.setIntValue(1L, 11);
  EXPECT_FALSE(QorTupleSetHandleOps::isIn(set, b));
  b.end();

  QorTupleIterator* it = QorTupleSetHandleOps::iterator(set);
  std::vector<long> seen;
  for (; it->ok; it->next()) seen.push_back((**it).getIntValue(1L));
  EXPECT_EQ(seen, (std::vector<long>{0, 10, 20}));
  delete it;
  QorTupleSet sorted = QorTupleSetHandleOps::make(env, QorTupleSchema(schema), QorDataCollection::Ascending);
  EXPECT_TRUE(sorted.getImpl()->isSortedAsc());
  delete sorted.getImpl();
}

}  // namespace
