#include "language/tuples/tuple_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "language/tuples/schema.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/range.h"
#include "modelling/env/env.h"
#include "language/arrays/map_index.h"
#include "language/arrays/sub_map.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/exceptions.h"
#include "modelling/expr/num_var.h"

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

// Maps over ranges 1..2 and 1..3 whose items are tuples (a int, b float).
class TupleMapTest : public ::testing::Test {
 protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  QorTupleSchemaI* schema = nullptr;
  QorIntRange rows, cols, none;
  QorTupleSetI* source = nullptr;

  void SetUp() override {
    schema = new (e()) QorTupleSchemaI(e());
    schema->addIntColumn("a");
    schema->addNumColumn("b");
    rows = QorIntRange(e(), 1, 2);
    cols = QorIntRange(e(), 1, 3);
    none = QorIntRange(e(), 1, 0);
    source = new (e()) QorTupleSetI(e(), schema);
    for (long i = 0; i < 3; ++i) {
      QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 2);
      cells.setIntValue(0, 100 + i);
      cells.setNumValue(1, i + 0.5);
      source->commit(cells, 1);
      cells.end();
    }
  }
  void TearDown() override {
    delete source;
    rows.end();
    cols.end();
    none.end();
    delete schema;
    env.end();
  }
  QorTupleMap make2d() {
    QorDiscreteDataCollectionArray indexers(env, 0);
    indexers.add(QorDiscreteDataCollection(rows.getImpl()));
    indexers.add(QorDiscreteDataCollection(cols.getImpl()));
    QorTupleMap m(env, indexers, QorTupleSchema(schema));
    indexers.end();
    return m;
  }
  QorMapIndexArray values(long i, long j) {
    QorMapIndexArray v(e(), 0);
    v.add(QorKalObject(i));
    v.add(QorKalObject(j));
    return v;
  }
  QorTuple sourceTuple(long i) { return QorTuple(new (e()) QorTupleI(e(), source, i)); }
};

TEST_F(TupleMapTest, SlotsAreNumberedRowMajor) {
  QorTupleMap m = make2d();
  QorTupleMapI* map = m.getImpl();
  EXPECT_EQ(map->getNbDim(), 2);
  EXPECT_EQ(map->getTotalSize(), 6);
  EXPECT_EQ(map->getTupleCollection()->getSize(), 6);
  long expected = 0;
  for (long i = 1; i <= 2; ++i) {
    for (long j = 1; j <= 3; ++j) {
      QorMapIndexArray v = values(i, j);
      EXPECT_EQ(map->getAbsoluteIndex(map->getOrMakeSharedAbsoluteIndexArray(v)), expected++);
      v.end();
    }
  }
  // The position array is one and holds the last access.
  QorMapIndexArray v = values(2, 1);
  QorIntArray p = map->getOrMakeSharedAbsoluteIndexArray(v);
  EXPECT_EQ(p.getImpl(), map->getOrMakeSharedAbsoluteIndexArray(v).getImpl());
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 0);
  v.end();
  m.end();

  QorDiscreteDataCollectionArray indexers(env, 0);
  indexers.add(QorDiscreteDataCollection(rows.getImpl()));
  indexers.add(QorDiscreteDataCollection(none.getImpl()));
  QorTupleMap empty(env, indexers, QorTupleSchema(schema));
  EXPECT_EQ(empty.getImpl()->getTotalSize(), 0);
  EXPECT_EQ(empty.getImpl()->getTupleCollection()->getSize(), 0);
  empty.end();
  indexers.end();
}

TEST_F(TupleMapTest, ItemsAreWrittenAndReadByIndexValues) {
  QorTupleMap m = make2d();
  QorTupleMapI* map = m.getImpl();
  QorTuple t1 = sourceTuple(1);
  QorMapIndexArray v = values(2, 3);
  map->setAt(v, QorKalObject(QorObjectBase::Tuple, t1.getImpl()));

  QorKalObject read = map->getAt(v);
  ASSERT_EQ(read.getType(), QorObjectBase::Tuple);
  QorTuple bound(static_cast<QorTupleI*>(read.getPointer()));
  EXPECT_EQ(bound.getIndex(), 5);
  EXPECT_EQ(bound.getIntValue(0L), 101);
  EXPECT_DOUBLE_EQ(bound.getNumValue(1L), 1.5);

  QorTupleBuffer buffer = map->makeTupleBuffer();
  map->getAt(v, buffer);
  // A later write shows through the bound tuple, not through the buffer.
  QorTuple t2 = sourceTuple(2);
  map->setAt(v, t2);
  EXPECT_EQ(bound.getIntValue(0L), 102);
  EXPECT_EQ(buffer.getIntValue(0L), 101);

  // Writing from a buffer.
  QorMapIndexArray w = values(1, 1);
  map->setAt(w, buffer);
  QorTuple other = map->makeTuple();
  map->getAt(w, other);
  EXPECT_EQ(other.getIntValue(0L), 101);
  EXPECT_EQ(map->isDefaultValue(other), false);
  QorMapIndexArray d = values(1, 2);
  map->getAt(d, other);
  EXPECT_TRUE(map->isDefaultValue(other));
  EXPECT_EQ(thrownText([&] { map->isDefaultValue(buffer); }),
            "QorTuple::isDefaultValue is reserved for Tuple not TupleBuffer");
  EXPECT_EQ(thrownText([&] { map->isDefaultValue(QorTuple()); }), "Empty handle");

  other.end();
  buffer.end();
  bound.end();
  t1.end();
  t2.end();
  v.end();
  w.end();
  d.end();
  m.end();
}

TEST_F(TupleMapTest, RefusedAccesses) {
  QorTupleMap m = make2d();
  QorTupleMapI* map = m.getImpl();
  QorTuple t = sourceTuple(0);
  QorMapIndexArray v = values(1, 1);
  QorMapIndexArray out = values(1, 9);
  EXPECT_EQ(thrownText([&] { map->setAt(v, QorKalObject(3L)); }), "QorTupleMapI::setAt element types mismatch");
  EXPECT_EQ(thrownText([&] { map->setAt(v, QorKalObject(static_cast<QorObjectBase::Type>(0x21), t.getImpl())); }),
            "ASSERT FAILED: Map Item is not a tuple.");
  EXPECT_THROW(map->getAt(out), QorMapOutOfBoundException);
  EXPECT_EQ(thrownText([&] { map->set(QorKalObject(1L), t); }),
            "QorMap::eltAtAbsoluteIndex the map is not uni-dimensional.");
  EXPECT_EQ(thrownText([&] { map->getAbsoluteIndex(QorKalObject("x"), 0); }),
            "QorTupleMap::get/set Index type mismatch");
  QorIntVar x(env, 1, 2);
  QorMapIndexArray open(e(), 0);
  open.add(QorKalObject(x));
  open.add(QorKalObject(1L));
  EXPECT_THROW(map->setAt(open, t), QorMapUnboundIndexException);
  open.end();
  // A float value on an integer range is accepted.
  EXPECT_EQ(map->getAbsoluteIndex(QorKalObject(2.0), 0), 1);
  EXPECT_EQ(thrownText([&] { QorTupleMap().end(); }), "Empty Handle in QorTupleMap::end");
  EXPECT_EQ(thrownText([&] { QorTupleMap().getNbDim(); }), "ASSERT FAILED: Empty Handle in QorTupleMap::getNbDim");
  t.end();
  v.end();
  out.end();
  m.end();
}

TEST_F(TupleMapTest, OneDimensionalKeyAccessCopiesAndDisplay) {
  QorDiscreteDataCollectionArray indexers(env, 0);
  indexers.add(QorDiscreteDataCollection(cols.getImpl()));
  QorTupleMap m(env, indexers, QorTupleSchema(schema));
  QorTupleMapI* map = m.getImpl();
  for (long k = 1; k <= 3; ++k) {
    QorTuple t = sourceTuple(3 - k);
    map->set(QorKalObject(k), t);
    t.end();
  }
  QorTuple read = map->makeTuple();
  map->get(QorKalObject(1L), read);
  EXPECT_EQ(read.getIntValue(0L), 102);

  QorTupleMapI* copy = map->getCopy();
  map->set(QorKalObject(1L), read);  // unchanged value, copy is independent anyway
  QorTuple fromCopy = copy->makeTuple();
  copy->get(QorKalObject(3L), fromCopy);
  EXPECT_EQ(fromCopy.getIntValue(0L), 100);
  EXPECT_EQ(copy->getIndexMap().getImpl() == map->getIndexMap().getImpl(), false);

  QorTupleMap target(env, indexers, QorTupleSchema(schema));
  target.getImpl()->copyContent(map);
  QorTuple copied = target.getImpl()->makeTuple();
  target.getImpl()->get(QorKalObject(2L), copied);
  EXPECT_EQ(copied.getIntValue(0L), 101);

  QorTupleMap twoD = make2d();
  EXPECT_EQ(thrownText([&] { target.getImpl()->copyContent(twoD.getImpl()); }), "QorTupleMapI::copyContent");

  std::ostringstream os;
  map->display(os);
  EXPECT_EQ(os.str().rfind("QorTupleMapI\n", 0), 0u);

  copied.end();
  fromCopy.end();
  read.end();
  twoD.end();
  target.end();
  delete copy;
  m.end();
  indexers.end();
}

TEST_F(TupleMapTest, PartialIndexingBuildsSubMaps) {
  QorTupleMap m = make2d();
  QorTupleMapI* map = m.getImpl();
  QorIntVar x(env, 1, 3);
  QorMapIndexArray v(e(), 0);
  v.add(QorKalObject(1L));
  v.add(QorKalObject(x));
  QorKalObject value = map->getAt(v);
  EXPECT_EQ(value.getType() & QorObjectBase::Tuple, QorObjectBase::Tuple);
  EXPECT_NE(value.getType(), QorObjectBase::Tuple);
  auto* step = static_cast<QorTupleSubMapExprI*>(value.getPointer());
  ASSERT_TRUE(step->isType(QorTupleSubMapSubI::GetTypeInfo()));
  auto* root = static_cast<QorTupleSubMapSubI*>(step)->getParent();
  ASSERT_TRUE(root->isType(QorTupleSubMapRootI::GetTypeInfo()));
  EXPECT_EQ(step->getIndexer(), cols.getImpl());
  EXPECT_EQ(root->getIndexer(), rows.getImpl());
  EXPECT_EQ(step->getIntSubMap()->getLevel(), 2);
  EXPECT_EQ(step->getSchema(), schema);

  std::ostringstream os, index;
  step->display(os);
  step->getIndex()->display(index);
  EXPECT_EQ(os.str(), "QorTupleSubMapRootI(...)[" + index.str() + "]");
  EXPECT_THROW(step->extractToCP(QorAlgorithm()), QorAlgorithm::ExtractFailure);
  EXPECT_THROW(step->unextractFromCP(QorAlgorithm(), nullptr), QorAlgorithm::RemoveFailure);

  // A root used by a second step survives the end of the first.
  root->incrExprUsed();
  step->incrExprUsed();
  step->end();
  EXPECT_EQ(root->getExprUsed(), 1);
  root->end();
  v.end();
  m.end();
}

TEST_F(TupleMapTest, SubscriptPositions) {
  QorTupleMap m = make2d();
  QorTupleMapI* map = m.getImpl();
  auto* two = new (e()) QorMapIntIndexI(e(), 2);
  auto* absent = new (e()) QorMapIntIndexI(e(), 7);
  auto* pointer = new (e()) QorMapAnyIndexI(e(), e()->makeSymbol("s"));
  EXPECT_EQ(QorTupleMapSubscriptPosition(two, map, 1), 1);
  EXPECT_THROW(QorTupleMapSubscriptPosition(absent, map, 1), QorMapOutOfBoundException);
  // Pointer subscripts ask the indexer itself (an integer range refuses pointers).
  EXPECT_NE(thrownText([&] { QorTupleMapSubscriptPosition(pointer, map, 0); }), "<nothing thrown>");
  QorIntVar x(env, 1, 3);
  auto* expr = new (e()) QorMapIntExprIndexI(e(), x.getImpl());
  EXPECT_EQ(thrownText([&] { QorTupleMapSubscriptPosition(expr, map, 0); }),
            "Cannot getAbsoluteIndex of an extractable index.");
  for (QorExtractableI* i : std::initializer_list<QorExtractableI*>{two, absent, pointer, expr}) e()->destroy(i, 0, 1);
  m.end();
}

}  // namespace
