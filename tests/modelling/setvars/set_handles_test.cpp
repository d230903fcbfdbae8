// Constant set handles: moves and their errors, conversions between the
// three kinds, copies, clones into another environment and iterators.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "modelling/env/env.h"
#include "modelling/setvars/set_handles.h"
#include "tests/modelling/constraints/refusals.h"

namespace {

class SetHandlesTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorIntSet ints(std::initializer_list<long> values) {
    QorIntArray a(env, 0);
    for (long v : values) a.add(v);
    return QorIntSet(env.getImpl(), a, 0);
  }
  template <class It>
  static auto walk(It&& it) {
    std::vector<std::decay_t<decltype(*it)>> out;
    for (; it.ok(); ++it) out.push_back(*it);
    return out;
  }
  QorEnv env;
};

TEST_F(SetHandlesTest, MovesFollowTheOrderOfAdditionAndWrapOnlyInTheCircularForms) {
  QorIntSet s = ints({10, 20, 30});
  EXPECT_EQ(s.getNextC(30, 1), 10);
  EXPECT_EQ(s.getPreviousC(10, 1), 30);
  EXPECT_EQ(s.getNextC(20, 3), 20);
  EXPECT_EQ(s.getNext(20, -1), 10);
  EXPECT_EQ(s.getNext(20, 0), 20);
  EXPECT_EQ(s.getFirst(), 10);
  EXPECT_EQ(s.getLast(), 30);
  EXPECT_THROW(s.getNext(30, 1), QorOperatorNextElementNotFoundException);
  EXPECT_THROW(s.getPrevious(10, 1), QorOperatorNextElementNotFoundException);
  EXPECT_THROW(s.getNext(25, 1), QorCollectionElementNotFoundException);
}

TEST_F(SetHandlesTest, EmptyHandlesAndEmptySetsAreRefusedWithTheirTexts) {
  QorIntSet none;
  QorNumSet noNums;
  QorAnySet noItems;
  QorIntSet empty = ints({});
  QorNumSet emptyNums(env.getImpl(), 0);
  ExpectRefusals({
      {"size of an empty handle", [&] { none.getSize(); }, "Using empty QorIntSet handle."},
      {"first of an empty handle", [&] { none.getFirst(); }, "QorIntSet: Using empty handle"},
      {"next of an empty handle", [&] { none.getNext(1); }, "QorIntSet: Using empty handle"},
      {"next in a set without values", [&] { empty.getNext(5, 1); }, "QorIntSet::getNext : array is empty"},
      {"previous in a set without values", [&] { empty.getPrevious(5); }, "QorIntSet::getPrevious : array is empty"},
      {"circular next in a set without values", [&] { empty.getNextC(5); }, "QorIntSet::getNextC : array is empty"},
      {"circular previous", [&] { empty.getPreviousC(5); }, "QorIntSet::getPreviousC : array is empty"},
      {"float next in an empty set", [&] { emptyNums.getNext(1.5); }, "QorNumSet::getNext : array is empty"},
      {"float add on an empty handle", [&] { noNums.add(1.0); }, "Using empty QorNumSet handle."},
      {"float last on an empty handle", [&] { noNums.getLast(); }, "QorNumSet: Using empty handle"},
      {"object contains on an empty handle", [&] { noItems.contains(nullptr); }, "Using empty QorAnySet handle."},
      {"object first on an empty handle", [&] { noItems.getFirst(); }, "QorAnySet: Using empty handle"},
      {"integer set from an empty float array", [&] { QorIntSet(env.getImpl(), QorNumArray(), 0); },
       "Using empty handle."},
      {"object set from an empty integer array", [&] { QorAnySet(env.getImpl(), QorIntArray(), 0); },
       "Using empty handle."},
  });
  EXPECT_THROW(empty.getFirst(), QorFirstLastElementNotFoundException);
}

TEST_F(SetHandlesTest, FloatValuesBecomeIntegersOnlyWhenIntegral) {
  QorNumArray whole(env, 0);
  for (double v : {1.0, 2.0, 2.0}) whole.add(v);
  QorIntSet fromWhole(env.getImpl(), whole, 0);
  EXPECT_EQ(walk(QorIntSet::Iterator(fromWhole)), (std::vector<QorInt>{1, 2}));

  QorNumArray half(env, 0);
  half.add(1.5);
  EXPECT_THROW(QorIntSet(env.getImpl(), half, 0), QorBadConversion);

  // The array constructor clamps; the set conversion refuses.
  QorNumArray huge(env, 0);
  huge.add(1e300);
  EXPECT_EQ(QorIntSet(env.getImpl(), huge, 0).getFirst(), 9007199254740991L);
  QorNumSet hugeSet(env.getImpl(), huge, 0);
  EXPECT_THROW(hugeSet.toIntSet(), QorBadConversion);
}

TEST_F(SetHandlesTest, ConversionsKeepValuesAndOrder) {
  QorIntSet s = ints({7, -3, 5});
  QorIntSet back = s.toAnySet().toIntSet();
  EXPECT_EQ(walk(QorIntSet::Iterator(back)), (std::vector<QorInt>{7, -3, 5}));
  EXPECT_EQ(walk(QorNumSet::Iterator(s.toNumSet())), (std::vector<QorNum>{7.0, -3.0, 5.0}));
  QorIntArray a = s.toArray();
  ASSERT_EQ(a.getSize(), 3);
  EXPECT_EQ(a[1], -3);
}

TEST_F(SetHandlesTest, SetOperationsAndContainment) {
  QorIntSet s = ints({1, 2, 3, 4});
  QorIntSet empty = ints({});
  EXPECT_TRUE(s.contains(empty));
  EXPECT_FALSE(s.intersects(empty));
  EXPECT_TRUE(s.contains(ints({2, 4})));
  EXPECT_FALSE(s.contains(ints({2, 5})));
  s.setIntersection(ints({4, 2, 9}));
  EXPECT_EQ(walk(QorIntSet::Iterator(s)), (std::vector<QorInt>{2, 4}));
  s.add(ints({5, 2}));
  s.remove(4);
  EXPECT_EQ(walk(QorIntSet::Iterator(s)), (std::vector<QorInt>{2, 5}));
  s.setIntersection(9);
  EXPECT_EQ(s.getSize(), 0);

  int a = 0, b = 0, c = 0;
  QorAnyArray items(env, 0);
  for (void* p : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&c)}) items.add(p);
  QorAnySet objects(env.getImpl(), items, 0);
  QorAnyArray keep(env, 0);
  keep.add(&c);
  keep.add(&a);
  objects.setIntersection(QorAnySet(env.getImpl(), keep, 0));
  EXPECT_EQ(walk(QorAnySet::Iterator(objects)), (std::vector<QorAny>{&a, &c}));
}

TEST_F(SetHandlesTest, CopiesAndClonesAreNewSetsAndEmptyHandlesStayEmpty) {
  QorIntSet s = ints({1, 2});
  QorIntSet copy = s.copy();
  copy.add(3);
  EXPECT_EQ(s.getSize(), 2);

  QorEnv other;
  QorIntSet moved = s;
  QorReplaceByClone(&moved, other.getImpl());
  EXPECT_NE(moved.getImpl(), s.getImpl());
  EXPECT_EQ(moved.getEnv(), other.getImpl());
  EXPECT_EQ(walk(QorIntSet::Iterator(moved)), (std::vector<QorInt>{1, 2}));

  QorIntSet none;
  EXPECT_EQ(none.copy().getImpl(), nullptr);
  QorReplaceByClone(&none, other.getImpl());
  EXPECT_EQ(none.getImpl(), nullptr);
  other.end();
}

TEST_F(SetHandlesTest, IteratorsOverNothingEndAtOnceAndEmptyObjectSetsPrintNothing) {
  EXPECT_FALSE(QorIntSet::Iterator(QorIntSet()).ok());
  EXPECT_FALSE(QorIntSet::Iterator(ints({})).ok());
  EXPECT_FALSE(QorNumSet::Iterator(QorNumSet()).ok());
  std::ostringstream os;
  os << QorAnySet();
  EXPECT_EQ(os.str(), "");
}

}  // namespace
