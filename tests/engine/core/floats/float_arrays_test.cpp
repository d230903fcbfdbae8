// Arrays of doubles and of float variables: construction and its errors,
// views, extreme queries, the iterator's range check, per-element and
// interval subscriptions, and written forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/engine/engine.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/floats/float_arrays.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"

namespace {

class Counter : public QacIDemonI {
public:
  void propagate() override { ++runs; }
  int runs = 0;
};

class FloatArraysTest : public ::testing::Test {
protected:
  void SetUp() override { m._editMode = 0; }
  template <class T>
  static std::string text(const T& x) {
    std::ostringstream out;
    out << x;
    return out.str();
  }
  static long codeOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const QacException& e) {
      return e.getCode();
    }
    return 0;
  }
  QacCPI cpi;
  QacFastAllocator allocator{nullptr, "test"};
  QacCPEngineI owner{&cpi, &allocator, -1, nullptr};
  QacZTRManagerI& m = *owner.getManager();
  QacCPEngine engine() { return &owner; }
};

TEST_F(FloatArraysTest, DoublesCompareAsDoubles) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double zeros[] = {0.0, -0.0};
  QacZTRFloatArrayI a(&m, 2, zeros);
  EXPECT_TRUE(a.allElementsAreNull());
  EXPECT_EQ(a.nbElementsNonNull(), 0);
  EXPECT_TRUE(a.isIn(-0.0));
  const double withNan[] = {0.0, nan};
  QacZTRFloatArrayI b(&m, 2, withNan);
  EXPECT_FALSE(b.allElementsAreNull());
  EXPECT_EQ(b.nbElementsNonNull(), 1);
  EXPECT_FALSE(b.isIn(nan));
  const double three[] = {1, 2.5, 3};
  QacZTRFloatArrayI c(&m, 3, three);
  EXPECT_EQ(text(c), "[1 2.5 3]");
  EXPECT_EQ(text(*QacZTRFloatArrayI(&m).getCopy(&m)), "[]");
  EXPECT_EQ(text(*c.extract(0, 3)), "[1 2.5 3]");
  EXPECT_EQ(text(*c.extract(3, 0)), "[]");
  EXPECT_EQ(text(*c.extract(1, 2)), "[2.5 3]");
}

TEST_F(FloatArraysTest, BadSizesAndIndexesAreReported) {
  const double four[] = {1, 2, 3, 4};
  QacZTRFloatArrayI a(&m, 4, four);
  EXPECT_NE(codeOf([&] { a.extract(-1, 1); }), 0);
  EXPECT_NE(codeOf([&] { a.extract(2, 3); }), 0);
  EXPECT_NE(codeOf([&] { QacZTRFloatArrayI(&m, -1); }), 0);
}

TEST_F(FloatArraysTest, VariadicArraysConvertIntegers) {
  QacZTRFloatArray ints(engine(), 4, 1, 2, -3, 4);
  EXPECT_EQ(text(ints), "[1 2 -3 4]");
  QacZTRFloatArray longs(engine(), 3, 1L, 2L, -5L);
  EXPECT_EQ(longs[2], -5.0);
  QacZTRFloatArray doubles(engine(), 3, 0.5, 1.5, 2.5);
  EXPECT_EQ(doubles._get(2), 2.5);
  EXPECT_EQ(codeOf([&] { QacZTRFloatArray(engine(), -1, 1.0, 2.0); }), 1057);
}

TEST_F(FloatArraysTest, VariableArraysFromBoundsAndTheirErrors) {
  QacZTRFloatVarArray a;
  const long before = m.getNumberOfVariables();
  EXPECT_EQ(codeOf([&] { a._ctor(engine(), -1, 0, 1); }), 1057);
  EXPECT_EQ(m.getNumberOfVariables(), before);
  a._ctor(engine(), 3, 0, 1);
  EXPECT_EQ(a._getSize(), 3);
  EXPECT_NE(a[0].getImpl(), a[1].getImpl());
  EXPECT_EQ(a[2]._getMax(), 1);
  EXPECT_EQ(a[2]._getName(), nullptr);
  m._floatDisplay = 0;
  EXPECT_EQ(text(a), "QacFloatVarArrayI[[0..1] [0..1] [0..1]]");
  a._setName("v");
  EXPECT_EQ(text(a).substr(0, 2), "v[");
}

TEST_F(FloatArraysTest, ViewsAndExtremes) {
  QacZTRFloatVarArray a;
  a._ctor(engine(), 5);
  const double bounds[5][2] = {{0, 4}, {1, 2}, {-1, 2}, {0, 9}, {3, 3}};
  for (int i = 0; i < 5; ++i) a[i] = QacZTRNewFloatVar(&m, bounds[i][0], bounds[i][1]);
  EXPECT_EQ(a._getMinMax(0, 5), 2);
  EXPECT_EQ(a._getMaxMin(0, 5), 3);
  EXPECT_EQ(a._getMinMin(0, 5), -1);
  EXPECT_EQ(a._getMaxMax(0, 5), 9);
  QacZTRFloatVarArrayI* view = a.getImpl()->extract(1, 3);
  EXPECT_EQ(view->get(0), a[1].getImpl());
  EXPECT_EQ(codeOf([&] { a.getImpl()->extract(3, 3); }), 1059);
  EXPECT_EQ(codeOf([&] { a.getImpl()->extract(-1, 2); }), 1059);
  QacZTRFloatVarArray copy = a._getCopy();
  EXPECT_NE(copy.getImpl(), a.getImpl());
  EXPECT_EQ(copy[4].getImpl(), a[4].getImpl());
  a.getImpl()->setRange(0, 2, 1, 1.5);
  EXPECT_EQ(a[0]._getMin(), 1);
  EXPECT_EQ(a[1]._getMax(), 1.5);
  EXPECT_EQ(a[2]._getMin(), -1);
}

TEST_F(FloatArraysTest, TheIteratorChecksItsRange) {
  QacZTRFloatVarArray a;
  a._ctor(engine(), 3, 0, 1);
  EXPECT_EQ(codeOf([&] { QacZTRFloatVarArrayIterator(a, 2, 2); }), -1);
  EXPECT_EQ(codeOf([&] { QacZTRFloatVarArrayIterator(a, 0, 4); }), -1);
  QacZTRFloatVarArrayIterator it(a);
  QacZTRFloatVar x;
  int count = 0;
  ASSERT_TRUE(it.next(x));
  EXPECT_EQ(x.getImpl(), a[0].getImpl());
  ++count;
  ASSERT_TRUE(it.previous(x));
  EXPECT_EQ(x.getImpl(), a[2].getImpl());
  ++count;
  while (it.next(x)) ++count;
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(it.previous(x));
  QacZTRFloatVarArrayIterator none{QacZTRFloatVarArray()};
  EXPECT_FALSE(none.next(x));
}

TEST_F(FloatArraysTest, SubscriptionsShareOneDemonPerElement) {
  QacZTRFloatVarArray a;
  a._ctor(engine(), 3, 0, 10);
  Counter first, second;
  a.getImpl()->whenRange(&first);
  a.getImpl()->whenRange(&second);
  EXPECT_EQ(a.getImpl()->_rangeDemons.getCount(), 2);
  EXPECT_EQ(a[1]->getEventHandler()->_rangeDemons.getCount(), 1);
  a[1]._setRange(2, 8);
  EXPECT_EQ(first.runs, 1);
  EXPECT_EQ(second.runs, 1);
  EXPECT_EQ(a.getImpl()->_currentPosition, 1);
  Counter fixed;
  a.getImpl()->whenValue(&fixed);
  a[2]._setValue(4);
  EXPECT_EQ(fixed.runs, 1);
}

TEST_F(FloatArraysTest, IntervalSubscriptionsReportTheChangedIndexes) {
  QacZTRFloatVarArray a;
  a._ctor(engine(), 5, 0, 10);
  EXPECT_EQ(codeOf([&] { a.getImpl()->getRangeIndexMin(); }), 1056);
  long lowest = -1, end = -1;
  struct Reader : QacIDemonI {
    QacZTRFloatVarArrayI* array;
    long* lowest;
    long* end;
    void propagate() override {
      *lowest = array->getRangeIndexMin();
      *end = array->getRangeIndexMax();
    }
  } reader;
  reader.array = a.getImpl();
  reader.lowest = &lowest;
  reader.end = &end;
  a.getImpl()->whenRangeInterval(&reader);
  m._queue->freeze();
  a[3]._setMax(5);
  a[1]._setMin(1);
  m._queue->unfreeze();
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(end, 4);
}

}  // namespace
