// Array handles: the header before the elements, the variadic integer
// constructors (also below two values), extremes over spans, naming undone
// on backtrack, and the text forms.
#include <gtest/gtest.h>

#include <sstream>

#include "arith_fixture.h"
#include "engine/core/arith/int_arrays.h"
#include "engine/core/base/exception.h"
#include "engine/core/manager/trail.h"

namespace {

using kal_test::ArithTest;

template <class A>
std::string text(const A& array) {
  std::ostringstream out;
  out << array;
  return out.str();
}

class ArraysTest : public ArithTest {};

TEST_F(ArraysTest, IntegerArrays) {
  QacZTRIntArray longs(&m, 4, 1L, 2L, 3L, -4L);
  EXPECT_EQ(longs._getSize(), 4);
  EXPECT_EQ(longs._getManagerI(), &m);
  EXPECT_EQ(text(longs), "[1 2 3 -4]");
  QacZTRIntArray ints(&m, 3, 1, -2, -3);
  EXPECT_EQ(text(ints), "[1 -2 -3]");
  QacZTRIntArray one(&m, 1, 7L, 8L);
  EXPECT_EQ(one._getSize(), 1);
  EXPECT_EQ(text(one), "[7]");

  QacZTRIntArray filled, copied;
  filled._ctor(&m, 3, 5L);
  EXPECT_EQ(text(filled), "[5 5 5]");
  const long values[] = {4, 9};
  copied._ctor(&m, 2, values);
  EXPECT_TRUE(copied.isIn(9));
  EXPECT_FALSE(copied.isIn(5));
  QacZTRIntArray none;
  none._ctor(&m, 0, 1L);
  EXPECT_EQ(text(none), "[]");
  EXPECT_FALSE(none.isIn(1));

  try {
    QacZTRIntArray negative(&m, -1, 1L, 2L);
    ADD_FAILURE() << "a negative size was accepted";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1057);
  }
}

TEST_F(ArraysTest, Repetitions) {
  struct Case {
    std::vector<long> values;
    long repetitions;
  } cases[] = {{{1, 1, 1}, 2}, {{1, 2, 1, 2}, 2}, {{1, 2, 3}, 0}, {{}, 0}, {{5}, 0}};
  for (const Case& c : cases) {
    QacZTRIntArray a;
    a._ctor(&m, long(c.values.size()), c.values.data());
    EXPECT_EQ(a.getNumberOfRepetitions(), c.repetitions) << text(a);
  }
}

TEST_F(ArraysTest, VariableArrays) {
  QacZTRIntVarArray a;
  a._ctorOf(&m, var(3, 8), var(-2, 4), var(5, 6));
  EXPECT_EQ(a._getSize(), 3);
  EXPECT_EQ(a._getMinMin(0, 3), -2);
  EXPECT_EQ(a._getMinMax(0, 3), 4);
  EXPECT_EQ(a._getMaxMin(0, 3), 5);
  EXPECT_EQ(a._getMaxMax(0, 2), 8);
  EXPECT_EQ(a._getMinMin(2, 2), QacIntMax);
  EXPECT_EQ(a._getMaxMax(3, 1), -QacIntMax);
  EXPECT_EQ(text(a), "QacIntVarArray[[3..8] [-2..4] [5..6]]");

  QacZTRIntVarArray made;
  made._ctor(&m, 2, 0, 40);
  EXPECT_EQ(made._get(0)->getMax(), 40);
  EXPECT_NE(made._get(0), made._get(1));

  m._trail->setTrailing(true);
  ++m._stamp;
  const unsigned long mark = m._trail->getIndex();
  a._setName("a");
  int object = 0;
  a._setObject(&object);
  EXPECT_EQ(text(a).substr(0, 2), "a[");
  QacZTRIntVarArray copy = a._getCopy();
  EXPECT_EQ(copy._get(1), a._get(1));
  EXPECT_EQ(copy._getName(), nullptr);
  m._trail->restore(mark);
  EXPECT_EQ(a._getName(), nullptr);
  EXPECT_EQ(a._getObject(), nullptr);
}

}  // namespace
