// Arrays over index sets: reads and writes by index value and by position,
// iteration, copies, printing and the errors of accesses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/end_collection.h"
#include "language/arrays/map_handles.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"

namespace {

template <class F>
std::string messageOf(F f) {
  try {
    f();
  } catch (QorException& ex) {
    return ex.getMessage() ? ex.getMessage() : "";
  }
  return "<no exception>";
}

template <class F>
bool outOfBound(F f) {
  try {
    f();
  } catch (QorMapOutOfBoundException&) {
    return true;
  }
  return false;
}

template <class T>
std::string printed(const T& v) {
  std::ostringstream os;
  v.display(os);
  return os.str();
}

class MapTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (QorMapI* m : maps) delete m;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  template <class H>
  H keep(H h) {
    maps.push_back(h.getImpl());
    return h;
  }
  QorMapIndexArray idx(std::initializer_list<QorKalObject> values) {
    QorMapIndexArray a(e(), 0);
    for (const QorKalObject& v : values) a.add(v);
    indexArrays.push_back(a);
    return a;
  }
  QorDiscreteDataCollectionArray sets(std::initializer_list<QorDiscreteDataCollectionI*> list) {
    QorDiscreteDataCollectionArray a(env, 0);
    for (auto* s : list) a.add(QorDiscreteDataCollection(s));
    return a;
  }
  QorAnySetI* symbols(std::initializer_list<const char*> names, QorEnvI* in = nullptr) {
    QorEnvI* where = in ? in : e();
    auto* s = new (where) QorAnySetI(where);
    s->setItemKind(QorDataCollection::SymbolSet);
    for (const char* n : names) s->add(where->makeSymbol(n));
    return s;
  }
  QorSymbol sym(const char* n) { return QorSymbol(e()->makeSymbol(n)); }

  QorEnv env;
  std::vector<QorMapI*> maps;
  std::vector<QorMapIndexArray> indexArrays;
};

TEST_F(MapTest, OneDimensionalIntegerArrayOverRange) {
  QorIntRange r(e(), 1, 3);
  QorIntMap m = keep(QorIntMap(env, r));
  QorMapI* a = m.getImpl();
  a->setAt(idx({2L}), QorKalObject(20L));
  EXPECT_EQ(a->getAt(idx({2L})).getInt(), 20);
  EXPECT_EQ(a->getAtAbsoluteIndex(1).getInt(), 20);
  EXPECT_EQ(a->getAt(idx({1L})).getType(), 4u);
  EXPECT_EQ(m.at(2), 20);
  m.at(3) = 30;
  EXPECT_EQ(printed(*a), "[0, 20, 30]");
  EXPECT_EQ(a->getTotalSize(), 3);
  EXPECT_EQ(a->getNbDim(), 1);

  for (long bad : {0L, 4L, -7L}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(outOfBound([&] { a->getAt(idx({bad})); }));
    EXPECT_TRUE(outOfBound([&] { a->setAt(idx({bad}), QorKalObject(1L)); }));
    EXPECT_TRUE(outOfBound([&] { m.at(bad); }));
  }
  std::string msg = messageOf([&] { a->getAt(idx({4L})); });
  EXPECT_EQ(msg,
            "QorMapOutOfBoundException: Out of bounds when accessing element in the map indexed with\n" +
                printed(*r.getImpl()) + " with the following mapIndex: 4\n");
  try {
    a->getAt(idx({4L}));
  } catch (QorMapOutOfBoundException& ex) {
    std::ostringstream os;
    ex.print(os);
    EXPECT_NE(os.str().find("invalid exception because context is not set"), std::string::npos);
    EXPECT_EQ(os.str().substr(os.str().size() - 31), " with the following mapIndex: 4");
    EXPECT_EQ(ex.getIndex().getInt(), 4);
    EXPECT_EQ(ex.getMap(), a);
  }
  // A float subscript has no place in a range.
  EXPECT_TRUE(outOfBound([&] { a->getAt(idx({2.0})); }));
}

TEST_F(MapTest, ItemTypesOfStores) {
  QorIntRange r(e(), 0, 1);
  QorIntMap ints = keep(QorIntMap(env, r));
  QorNumMap nums = keep(QorNumMap(env, r));
  QorExtractableMap objs = keep(QorExtractableMap(env, r));
  QorIntVar x(env, 0, 3, "x");

  nums.getImpl()->setAt(idx({0L}), QorKalObject(3L));
  EXPECT_EQ(nums.getImpl()->getAt(idx({0L})).getType(), 8u);
  EXPECT_EQ(nums.at(0), 3.0);

  struct Case {
    QorMapI* array;
    QorKalObject value;
    bool accepted;
  } cases[] = {
      {ints.getImpl(), QorKalObject(1L), true},
      {ints.getImpl(), QorKalObject(1.5), false},
      {ints.getImpl(), QorKalObject(sym("a")), false},
      {nums.getImpl(), QorKalObject(1.5), true},
      {nums.getImpl(), QorKalObject(x), false},
      {objs.getImpl(), QorKalObject(x), true},
      {objs.getImpl(), QorKalObject(QorObjectBase::TuplePattern, nullptr), true},
      {objs.getImpl(), QorKalObject(sym("a")), false},
      {objs.getImpl(), QorKalObject(2L), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printed(c.value));
    std::string msg = messageOf([&] { c.array->setAt(idx({1L}), c.value); });
    EXPECT_EQ(msg, c.accepted ? "<no exception>" : "QorMapI::setAt types mismatch.");
  }
  EXPECT_EQ(objs.getImpl()->getAt(idx({0L})).getPointer(), nullptr);
}

TEST_F(MapTest, SymbolIndexedArrays) {
  QorAnySetI* cities = symbols({"rome", "paris", "oslo"});
  QorNumMap m = keep(QorNumMap(env, QorDiscreteDataCollection(cities)));
  QorMapI* a = m.getImpl();
  a->setAt(idx({sym("paris")}), QorKalObject(2.5));
  a->setAt(idx({QorKalObject("oslo")}), QorKalObject(4.0));
  EXPECT_EQ(a->getAtAbsoluteIndex(1).getNum(), 2.5);
  EXPECT_EQ(a->getAtAbsoluteIndex(2).getNum(), 4.0);
  EXPECT_TRUE(outOfBound([&] { a->getAt(idx({sym("berlin")})); }));
  EXPECT_TRUE(outOfBound([&] { a->getAt(idx({1L})); }));

  // A symbol of another environment finds the slot of the same text.
  QorEnv other;
  QorKalObject foreign{QorSymbol(other.getImpl()->makeSymbol("paris"))};
  EXPECT_EQ(a->getAt(idx({foreign})).getNum(), 2.5);
  other.end();

  // Elements added after the array was built have no slot.
  cities->add(e()->makeSymbol("lima"));
  EXPECT_TRUE(outOfBound([&] { a->getAt(idx({sym("lima")})); }));
  delete m.getImpl();
  maps.clear();
  delete cities;
}

TEST_F(MapTest, TwoDimensionalArrays) {
  auto* ab = new (e()) QorIntSetI(e());
  ab->add(10);
  ab->add(20);
  QorIntRange r(e(), 1, 3);
  QorIntMap m = keep(QorIntMap(env, sets({ab, r.getImpl()})));
  QorMapI* a = m.getImpl();
  EXPECT_EQ(a->getNbDim(), 2);
  EXPECT_EQ(a->getItemType(), QorObjectBase::Map);
  EXPECT_EQ(a->getLastItemType(), QorObjectBase::Int);
  EXPECT_EQ(a->getTotalSize(), 6);
  for (long p = 0; p < 2; ++p) {
    QorMapI* sub = a->getSubMap(p);
    EXPECT_EQ(sub->getNbDim(), 1);
    EXPECT_EQ(sub->getItemType(), QorObjectBase::Int);
    EXPECT_EQ(sub->getItems()->getSize(), 3);
  }
  EXPECT_EQ(printed(*a), "[[0, 0, 0], [0, 0, 0]]");
  long v = 1;
  for (long i : {10L, 20L})
    for (long j = 1; j <= 3; ++j) a->setAt(idx({i, j}), QorKalObject(v++));
  EXPECT_EQ(printed(*a), "[[1, 2, 3], [4, 5, 6]]");
  EXPECT_EQ(a->getAt(idx({20L, 1L})).getInt(), 4);
  QorIntArray pos(env, 2);
  pos[0] = 1;
  pos[1] = 2;
  EXPECT_EQ(a->getAtAbsoluteIndex(pos).getInt(), 6);
  a->setAtAbsoluteIndex(pos, QorKalObject(60L));
  EXPECT_EQ(a->getAt(idx({20L, 3L})).getInt(), 60);
  pos.end();
  EXPECT_EQ(m.getAtAbsoluteIndex(0).eltAtAbsoluteIndex(2), 3);
  EXPECT_TRUE(outOfBound([&] { a->getAt(idx({15L, 1L})); }));
  EXPECT_TRUE(outOfBound([&] { a->getAt(idx({10L, 4L})); }));

  EXPECT_EQ(messageOf([&] { a->getAt(idx({10L, 1L, 1L})); }), "QorMapI::getAt/setAT number of dimensions mismatch");
  EXPECT_EQ(messageOf([&] { a->getAt(idx({10L})); }), "QorMapI::getAt/setAT number of dimensions mismatch");
  EXPECT_EQ(messageOf([&] { a->setAt(idx({10L, 1L, 1L}), QorKalObject(1L)); }), "Map Item is not a submap.");
  EXPECT_EQ(messageOf([&] { a->computeIndexer(2); }), "Cannot get the #i indexer in QorMapI::getIndexer(QorInt i)");
  EXPECT_EQ(a->getIndexer(1), r.getImpl());
  EXPECT_EQ(a->getIndexer(0), ab);
  EXPECT_EQ(m.getIndexer(1).getImpl(), r.getImpl());
  delete m.getImpl();
  maps.clear();
  delete ab;
}

TEST_F(MapTest, EmptyIndexSet) {
  QorIntRange r(e(), 1, 0);
  QorIntMap m = keep(QorIntMap(env, r));
  EXPECT_EQ(m.getTotalSize(), 0);
  EXPECT_EQ(printed(*m.getImpl()), "[]");
  EXPECT_TRUE(outOfBound([&] { m.getImpl()->getAt(idx({1L})); }));
  QorMapIterator it(m.getImpl());
  EXPECT_FALSE(it.ok());
  QorNumMap nums = keep(QorNumMap(env, r));
  EXPECT_TRUE(nums.areElementsBoolean());
  EXPECT_TRUE(nums.areElementsInteger());
}

TEST_F(MapTest, UnboundedAndNegativeIndexSetsAreRefused) {
  QorIntRange all(e());  // -max .. max
  QorIntRange upToMax(e(), 1, QorIntMax);
  EXPECT_EQ(messageOf([&] { QorIntMap m(env, upToMax); }), "Can not use IntMax in initailizer of array");
  EXPECT_NE(messageOf([&] { QorIntMap m(env, all); }), "<no exception>");
}

TEST_F(MapTest, PrintingBreaksLongArrays) {
  QorIntRange r15(e(), 1, 15), r16(e(), 1, 16);
  QorIntMap m15 = keep(QorIntMap(env, r15)), m16 = keep(QorIntMap(env, r16));
  std::string s15 = printed(*m15.getImpl()), s16 = printed(*m16.getImpl());
  EXPECT_EQ(s15.find('\n'), std::string::npos);
  EXPECT_EQ(std::count(s16.begin(), s16.end(), '\n'), 16);
  EXPECT_EQ(s16.substr(0, 5), "[0,\n0");
  EXPECT_EQ(s16.substr(s16.size() - 3), "0]\n");
}

TEST_F(MapTest, NonConstantSubscripts) {
  QorIntRange r(e(), 1, 2);
  QorIntIndex i(env, "i");
  QorExtractableMap objs = keep(QorExtractableMap(env, r));
  // Arrays of model objects look the index value up and find no slot for it.
  EXPECT_TRUE(outOfBound([&] { objs.getImpl()->getAt(idx({QorKalObject(i)})); }));
  QorIntMap ints = keep(QorIntMap(env, r));
  EXPECT_EQ(messageOf([&] { ints.getImpl()->getSubMapExpr(idx({1L}), 1); }),
            "QorMapI::getSubMapExpr index out of bounds.");
}

TEST_F(MapTest, IteratorWalksLastDimensionFastest) {
  QorAnySetI* ab = symbols({"a", "b"});
  QorIntRange r(e(), 1, 3);
  QorIntMap m = keep(QorIntMap(env, sets({ab, r.getImpl()})));
  long v = 0;
  for (long p = 0; p < 2; ++p)
    for (long q = 0; q < 3; ++q) m.getAtAbsoluteIndex(p).eltAtAbsoluteIndex(q) = v++;

  QorIntMap::Iterator it(m);
  std::vector<std::string> seen;
  QorMapVectorIndexI* frozen = nullptr;
  long count = 0;
  for (; it.ok(); ++it, ++count) {
    EXPECT_EQ(*it, count);
    std::ostringstream os;
    it.displayVectorIndex(os);
    seen.push_back(os.str() + it.vectorIndexGetStringAt(0));
    EXPECT_EQ(it.vectorIndexGetIntAt(1), count % 3 + 1);
    if (count == 3) {
      std::ostringstream abs;
      it.displayCurrentAbsoluteVectorIndex(abs);
      EXPECT_EQ(abs.str(), "[1,0]");
      frozen = it.getVectorIndex();
    }
  }
  EXPECT_EQ(count, 6);
  EXPECT_EQ(seen, (std::vector<std::string>{"[a,1]a", "[a,2]a", "[a,3]a", "[b,1]b", "[b,2]b", "[b,3]b"}));
  ASSERT_NE(frozen, nullptr);
  std::ostringstream os;
  frozen->display(os);
  EXPECT_EQ(os.str(), "[b,1]");
  std::vector<std::string> items;
  for (QorMapVectorIndexI::Iterator vi(frozen); vi.ok(); ++vi) items.push_back(printed(*vi));
  EXPECT_EQ(items, (std::vector<std::string>{"b", "1"}));
  delete frozen;

  EXPECT_EQ(messageOf([&] { it.vectorIndexGetIntAt(0); }), "QorMapIterator is not ok.");
  std::ostringstream sink;
  EXPECT_EQ(messageOf([&] { it.displayCurrentAbsoluteVectorIndex(sink); }), "QorMapIterator is not ok.");
  it.reset();
  EXPECT_TRUE(it.ok());
  EXPECT_EQ(*it, 0);

  // Allocated form, deleted back into its allocator.
  QorIntMap::Iterator* heap = m.iterator(e()->getGeneralAllocator());
  long sum = 0;
  for (; heap->ok(); heap->next()) sum += **heap;
  EXPECT_EQ(sum, 15);
  delete heap;
  delete m.getImpl();
  maps.clear();
  delete ab;
}

TEST_F(MapTest, IteratorOverEmptyDimension) {
  QorIntRange r(e(), 1, 2), none(e(), 5, 4);
  QorIntMap m = keep(QorIntMap(env, sets({r.getImpl(), none.getImpl()})));
  QorMapIterator it(m.getImpl());
  EXPECT_FALSE(it.ok());
  EXPECT_EQ(m.getTotalSize(), 0);
}

TEST_F(MapTest, IndexArrays) {
  QorIntIndex i(env, "i");
  EXPECT_TRUE(idx({}).isConstant());
  EXPECT_TRUE(idx({1L, 2.5, sym("a")}).isConstant());
  EXPECT_TRUE(idx({1L, QorKalObject(QorObjectBase::TuplePattern, nullptr)}).isConstant());
  EXPECT_FALSE(idx({1L, QorKalObject(i)}).isConstant());

  QorMapIndexArray locked = idx({QorKalObject(i), 3L});
  long before = i.getImpl()->getExprUsed();
  locked.lockElements();
  EXPECT_EQ(i.getImpl()->getExprUsed(), before + 1);
  locked.endElements();
  EXPECT_EQ(i.getImpl()->getExprUsed(), before);
  QorMapIndexArray bad = idx({QorKalObject((QorObjectBase::Type)4097, nullptr)});
  EXPECT_EQ(messageOf([&] { bad.lockElements(); }), "ASSERT FAILED: Map Item is not an anyexpression.");
  EXPECT_EQ(messageOf([&] { bad.endElements(); }), "ASSERT FAILED: Map Item is not an anyexpression.");
}

TEST_F(MapTest, CopiesAndContent) {
  QorIntRange r(e(), 1, 2), c(e(), 1, 3);
  QorIntMap m = keep(QorIntMap(env, sets({r.getImpl(), c.getImpl()})));
  m.getImpl()->setName("cost");
  long v = 1;
  for (long i = 1; i <= 2; ++i)
    for (long j = 1; j <= 3; ++j) m.getImpl()->setAt(idx({i, j}), QorKalObject(v++));
  QorMapI* copy = m.getImpl()->getCopy();
  maps.push_back(copy);
  EXPECT_EQ(printed(*copy), "[[1, 2, 3], [4, 5, 6]]");
  EXPECT_STREQ(copy->getName(), "cost");
  m.getImpl()->setAt(idx({1L, 1L}), QorKalObject(100L));
  EXPECT_EQ(copy->getAt(idx({1L, 1L})).getInt(), 1);

  QorIntMap target = keep(QorIntMap(env, sets({r.getImpl(), c.getImpl()})));
  target.getImpl()->copyContent(m.getImpl());
  EXPECT_EQ(printed(*target.getImpl()), "[[100, 2, 3], [4, 5, 6]]");
  QorIntMap small = keep(QorIntMap(env, r));
  EXPECT_EQ(messageOf([&] { small.getImpl()->copyContent(m.getImpl()); }), "size mismatch for KAL maps");
  // The copied first index set belongs to nobody else.
  delete copy->getIndexer();
}

TEST_F(MapTest, HandleErrors) {
  QorIntMap none;
  QorExtractableMap noObjects;
  struct Case {
    std::string message;
    std::string expected;
  } cases[] = {
      {messageOf([&] { none.getEnv(); }), "ASSERT FAILED: Empty Handle in QorMap::getEnv"},
      {messageOf([&] { none.getNbDim(); }), "ASSERT FAILED: Empty Handle in QorMap::getNbDim"},
      {messageOf([&] { none.getName(); }), "QorMap::getName : Using empty handle"},
      {messageOf([&] { none.setName("x"); }), "QorMap::setName : Using empty handle"},
      {messageOf([&] { none.getTotalSize(); }), "ASSERT FAILED: Empty Handle in QorMap::getTotalSize"},
      {messageOf([&] { none.getIndexer(); }), "ASSERT FAILED: Empty Handle in QorMap::getIndexer"},
      {messageOf([&] { none.getSize(); }), "ASSERT FAILED: Empty Handle in QorMap::getSize"},
      {messageOf([&] { none.eltAtAbsoluteIndex(0); }), "ASSERT FAILED: Empty Handle in QorMap::eltAtAbsoluteIndex"},
      {messageOf([&] { none.getAtAbsoluteIndex(0); }), "ASSERT FAILED: Empty Handle in QorMap::getAtAbsoluteIndex"},
      {messageOf([&] { none.at(0); }), "ASSERT FAILED: Empty Handle in QorMap::get/set/at"},
      {messageOf([&] { none.iterator(nullptr); }), "ASSERT FAILED: QorMap: Using empty handle"},
      {messageOf([&] { noObjects.asNewExtractableArray(); }), "ASSERT FAILED: Empty Handle in QorMap::getEnv"},
      {messageOf([&] { noObjects.endElements(); }), "ASSERT FAILED: Empty Handle in QorMap::getNbDim"},
      {messageOf([&] { QorNumMap().areElementsInteger(); }), "ASSERT FAILED: Empty Handle in QorMap::getEnv"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, c.expected);
  EXPECT_THROW(none.getName(), QorEmptyHandleException);

  QorIntRange r(e(), 1, 3), s(e(), 1, 2);
  QorIntMap one = keep(QorIntMap(env, r));
  QorIntMap two = keep(QorIntMap(env, sets({s.getImpl(), r.getImpl()})));
  EXPECT_TRUE(outOfBound([&] { one.eltAtAbsoluteIndex(3); }));
  EXPECT_TRUE(outOfBound([&] { one.eltAtAbsoluteIndex(-1); }));
  EXPECT_TRUE(outOfBound([&] { two.getAtAbsoluteIndex(2); }));
  EXPECT_EQ(messageOf([&] { two.eltAtAbsoluteIndex(0); }), "QorMap::eltAtAbsoluteIndex the map is not uni-dimensional.");
  EXPECT_EQ(messageOf([&] { two.at(1); }), "QorMap::get/set/at the map is not uni-dimensional.");
  EXPECT_EQ(messageOf([&] { one.getAtAbsoluteIndex(0); }), "Wrong dimension");
}

TEST_F(MapTest, NumArrayIntegrality) {
  QorIntRange r(e(), 1, 4);
  QorNumMap m = keep(QorNumMap(env, r));
  double values[] = {0, 1, 1, 0};
  for (long i = 0; i < 4; ++i) m.eltAtAbsoluteIndex(i) = values[i];
  EXPECT_TRUE(m.areElementsBoolean());
  EXPECT_TRUE(m.areElementsInteger());
  m.at(2) = 3;
  EXPECT_FALSE(m.areElementsBoolean());
  EXPECT_TRUE(m.areElementsInteger());
  m.at(3) = 0.5;
  EXPECT_FALSE(m.areElementsBoolean());
  EXPECT_FALSE(m.areElementsInteger());
}

TEST_F(MapTest, VariableArrays) {
  QorIntRange r(e(), 1, 2);
  QorIntVarMap m = keep(QorIntVarMap(env, sets({r.getImpl(), r.getImpl()})));
  EXPECT_EQ(m.getImpl()->getLastItemType(), 5u);
  std::vector<QorExtractableI*> made;
  for (long i = 1; i <= 2; ++i)
    for (long j = 1; j <= 2; ++j) {
      std::string name = "x(" + std::to_string(i) + "," + std::to_string(j) + ")";
      QorIntVar x(env, 0, 1, name.c_str());
      m.getImpl()->setAt(idx({i, j}), QorKalObject(x));
      made.push_back(x.getImpl());
    }
  EXPECT_EQ(messageOf([&] { m.getImpl()->setAt(idx({1L, 1L}), QorKalObject(QorNumVar(env, 0.0, 1.0))); }),
            "QorMapI::setAt types mismatch.");
  QorIntVarArray flat = m.asNewIntVarArray();
  ASSERT_EQ(flat.getSize(), 4);
  for (long k = 0; k < 4; ++k) EXPECT_EQ(flat[k], made[k]);
  flat.end();
  EXPECT_EQ(m.getImpl()->getNonEmptySlotSize(), 4);

  QorNumVarMap nums = keep(QorNumVarMap(env, r));
  EXPECT_EQ(nums.getImpl()->getItemType(), 9u);
  EXPECT_EQ(nums.getImpl()->getNonEmptySlotSize(), 0);  // item type 9 counts filled slots only
  nums.getImpl()->setAt(idx({1L}), QorKalObject(QorNumVar(env, 0.0, 2.0, "y")));
  EXPECT_EQ(nums.getImpl()->getNonEmptySlotSize(), 1);
  EXPECT_EQ(nums.asNewNumVarArray().getSize(), 2);
}

TEST_F(MapTest, PrintingArraysOfObjects) {
  QorIntRange r(e(), 1, 25);
  QorExtractableMap m = keep(QorExtractableMap(env, r));
  for (long i = 0; i < 25; ++i) {
    std::string name = "v" + std::to_string(i + 1);
    m.eltAtAbsoluteIndex(i) = QorExtractable(QorIntVar(env, 0, 1, name.c_str()).getImpl());
  }
  std::ostringstream os;
  os << m;
  std::string s = os.str();
  SCOPED_TRACE(s);
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 2);
  EXPECT_NE(s.find("v10[0..1] ,\nv11["), std::string::npos);
  EXPECT_NE(s.find("v20[0..1] ,\nv21["), std::string::npos);
  EXPECT_NE(s.find("v9[0..1] , v10["), std::string::npos);
  EXPECT_EQ(s.front(), '[');
  EXPECT_EQ(s.back(), ']');
  std::ostringstream empty;
  empty << QorExtractableMap();
  EXPECT_EQ(empty.str(), "");
}

// Counts the holders of each shared collection.
class CountingCallback : public QorEndCollectionCallbackI {
 public:
  explicit CountingCallback(QorEnvI* env) : QorEndCollectionCallbackI(env) {}
  void shareCollection(const QorRttiEnvObjectI* c) override {
    if (c) ++shares[c];
  }
  void endCollection(const QorRttiEnvObjectI* c) override {
    if (c) --shares[c];
  }
  bool isSharing(const QorRttiEnvObjectI* c) const override { return shares.count(c) && shares.at(c) > 0; }
  bool isSharingSpecial(const QorRttiEnvObjectI*) const override { return false; }
  void addDependency(const QorRttiEnvObjectI*, const QorRttiEnvObjectI*) override {}
  std::map<const QorRttiEnvObjectI*, long> shares;
};

TEST_F(MapTest, SetItemsAreSharedThroughTheCallback) {
  auto* cb = new (e()) CountingCallback(e());
  EXPECT_FALSE(QorEndCollectionCallbackI::HasInstance(e()));
  QorEndCollectionCallbackI::Register(e(), cb);
  QorEndCollectionCallbackI::Register(e(), cb);
  auto* other = new (e()) CountingCallback(e());
  EXPECT_EQ(messageOf([&] { QorEndCollectionCallbackI::Register(e(), other); }),
            "QorEndCollectionCallbackI::Register : callback is already set");
  EXPECT_EQ(QorEndCollectionCallbackI::GetInstance(e()), cb);

  QorIntRange r(e(), 1, 2);
  auto* s1 = new (e()) QorIntSetI(e());
  auto* s2 = new (e()) QorIntSetI(e());
  auto* a = new (e()) QorMapI(e(), 1, r.getImpl(), 8L);
  a->setType(QorObjectBase::IntCollection);
  a->setAt(idx({1L}), QorKalObject(QorIntCollection(s1)));
  a->setAt(idx({2L}), QorKalObject(QorIntCollection(s1)));
  EXPECT_EQ(cb->shares[s1], 2);
  a->setAt(idx({2L}), QorKalObject(QorIntCollection(s2)));
  EXPECT_EQ(cb->shares[s1], 1);
  EXPECT_EQ(cb->shares[s2], 1);
  QorMapI* copy = a->getCopy();
  EXPECT_EQ(cb->shares[s1], 2);
  EXPECT_EQ(cb->shares[copy->getIndexer()], 1);
  EXPECT_EQ(messageOf([&] { a->setAt(idx({1L}), QorKalObject(QorNumCollection(nullptr))); }),
            "QorMapI::setAt types mismatch.");
  const QorRttiEnvObjectI* copiedIndex = copy->getIndexer();
  delete copy;
  delete a;
  EXPECT_EQ(cb->shares[s1], 0);
  EXPECT_EQ(cb->shares[s2], 0);
  QorEndCollectionCallbackI::Unregister(e(), nullptr);
  EXPECT_FALSE(QorEndCollectionCallbackI::HasInstance(e()));
  delete copiedIndex;
  delete s1;
  delete s2;
}

TEST_F(MapTest, ExceptionTexts) {
  QorIntRange r(e(), 1, 2);
  QorIntMap m = keep(QorIntMap(env, r));
  auto printOf = [](const QorException& ex) {
    std::ostringstream os;
    ex.print(os);
    return os.str();
  };
  EXPECT_EQ(printOf(QorWrongMapDimensionException(m.getImpl(), 3)),
            "QorWrongMapDimensionException: invalid exception because context is not set\n"
            "Wrong map dimension: expected 3 found 1");
  EXPECT_EQ(printOf(QorLockedMapException(m.getImpl())),
            "QorLockedMapException: invalid exception because context is not set\nTry to modify a locked map.\n[0, 0]");
  EXPECT_EQ(printOf(QorMapException(m.getImpl())),
            "QorMapException: invalid exception because context is not set\nError when accessing the map:\n[0, 0]");
  QorMapsDimensionException sizes(2, 3, "a", "b");
  EXPECT_EQ(printOf(sizes), "bad map sizes 2 3\n");
  EXPECT_STREQ(sizes.getMessage(), "bad map sizes 2 3\n");
  EXPECT_STREQ(QorMapException(m.getImpl()).getMessage(), "QorMapException");
}

}  // namespace

namespace {

struct ChildCounter : QorExtractableVisitor {
  void visitChildren(QorExtractableI*, QorExtractableArray children) override {
    ++calls;
    items += children.getSize();
  }
  bool stop() const override { return stopAfterFirst && calls > 0; }
  long calls = 0;
  long items = 0;
  bool stopAfterFirst = false;
};

TEST_F(MapTest, VisitingAndEndingObjectItems) {
  QorIntRange r(e(), 1, 2), c(e(), 1, 3);
  QorNumVarMap m = keep(QorNumVarMap(env, sets({r.getImpl(), c.getImpl()})));
  for (long i = 0; i < 2; ++i)
    for (long j = 0; j < 3; ++j)
      m.getAtAbsoluteIndex(i).eltAtAbsoluteIndex(j) = QorExtractable(QorNumVar(env, 0.0, 1.0).getImpl());
  ChildCounter all, first;
  first.stopAfterFirst = true;
  m.visitSubExtractables(&all, nullptr, m.getImpl());
  m.visitSubExtractables(&first, nullptr, m.getImpl());
  EXPECT_EQ(all.calls, 2);
  EXPECT_EQ(all.items, 6);
  EXPECT_EQ(first.calls, 1);
  QorExtractableI* one = m.getAtAbsoluteIndex(0).eltAtAbsoluteIndex(0).getImpl();
  EXPECT_FALSE(one->isEnded());
  m.endElements();
  EXPECT_EQ(m.getImpl()->getSubMap(0)->getItems()->getSize(), 0);
  EXPECT_EQ(m.getImpl()->getSubMap(1)->getItems()->getSize(), 0);
}

}  // namespace
