// Expression arrays: iteration over index ranges of an arithmetic
// progression, and the demons that collect which indices changed.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/expr_arrays.h"
#include "engine/core/manager/manager.h"

namespace {

class TestArray : public QacZTRExpArrayI {
public:
  TestArray(QacZTRManagerI* m, long n, long first, long step) : QacZTRExpArrayI(m, n) {
    _first = first;
    _step = step;
    _end = first + n * (step ? step : 1);
    for (long i = 0; i < n; ++i) _elements[i] = reinterpret_cast<QacZTRExprI*>(slots + i);
  }
  void display(std::ostream& out) const override { out << "TestArray"; }
  long position(QacZTRExprI* e) const { return reinterpret_cast<long*>(e) - slots; }
  long slots[16] = {};
};

class ExprArrayTest : public ::testing::Test {
protected:
  QacZTRManagerI m{1, nullptr};
};

struct RangeCase {
  long lo, hi;
  std::vector<long> positions;
  long firstIndex;
};

TEST_F(ExprArrayTest, RangesOfAStepArrayYieldTheirElements) {
  TestArray array(&m, 4, 10, 5);  // indices 10, 15, 20, 25; end 30
  for (const RangeCase& c : {RangeCase{15, 30, {1, 2, 3}, 15}, RangeCase{10, 11, {0}, 10},
                             RangeCase{12, 26, {0, 1, 2, 3}, 10}}) {
    QacZTRExpArrayIIterator it(&array, c.lo, c.hi);
    std::vector<long> seen;
    QacZTRExprI* e;
    long firstIndex = 0;
    while (it.next(e)) {
      if (seen.empty()) firstIndex = it.getCurrentIndex();
      seen.push_back(array.position(e));
    }
    EXPECT_EQ(seen, c.positions) << c.lo << ".." << c.hi;
    EXPECT_EQ(firstIndex, c.firstIndex) << c.lo << ".." << c.hi;
  }
  QacZTRExpArrayIIterator back(&array);
  std::vector<long> reversed;
  QacZTRExprI* e;
  while (back.previous(e)) reversed.push_back(array.position(e));
  EXPECT_EQ(reversed, (std::vector<long>{3, 2, 1, 0}));
}

TEST_F(ExprArrayTest, EmptyArraysAndBadRanges) {
  TestArray empty(&m, 0, 0, 0);
  QacZTRExpArrayIIterator it(&empty);
  QacZTRExprI* e;
  EXPECT_FALSE(it.next(e));
  EXPECT_FALSE(it.previous(e));
  TestArray array(&m, 4, 10, 5);
  for (auto [lo, hi] : {std::pair<long, long>{15, 15}, {15, 31}, {5, 20}}) {
    try {
      QacZTRExpArrayIIterator bad(&array, lo, hi);
      ADD_FAILURE() << lo << ".." << hi;
    } catch (const QacException& ex) {
      EXPECT_EQ(ex.getCode(), -1);
      EXPECT_STREQ(ex.getMessage(), "bad range for expression array");
    }
  }
}

TEST_F(ExprArrayTest, TheChangedIntervalNeedsItsConstraint) {
  TestArray array(&m, 4, 0, 0);
  try {
    array.getValueIndexMin();
    FAIL() << "no error";
  } catch (const QacException& ex) {
    EXPECT_EQ(ex.getCode(), 1055);
  }
  auto* constraint = new (&m) QacZTRExpArrayIConstraint(&m, 1);
  array._valueIntervalConstraint = constraint;
  EXPECT_EQ(array.getValueIndexMin(), std::numeric_limits<long>::max());
  constraint->propagate();
  EXPECT_EQ(array.getValueIndexMin(), (long{1} << 53) - 1);
  EXPECT_EQ(array.getValueIndexMax(), -((long{1} << 53) - 1));
}

// Records the changed interval when called.
class IntervalReader : public QacIDemonI {
public:
  explicit IntervalReader(const QacZTRExpArrayI* array) : _array(array) {}
  void propagate() override { seen.push_back({_array->getValueIndexMin(), _array->getValueIndexMax()}); }
  std::vector<std::pair<long, long>> seen;

private:
  const QacZTRExpArrayI* _array;
};

TEST_F(ExprArrayTest, ElementEventsWidenTheIntervalUntilPropagation) {
  TestArray array(&m, 4, 10, 5);
  auto* constraint = new (&m) QacZTRExpArrayIConstraint(&m, 5);
  array._valueIntervalConstraint = constraint;
  IntervalReader reader(&array), inhibited(&array);
  constraint->_demons.addConstraint(&m, &reader);
  constraint->_demons.addConstraint(&m, &inhibited);
  inhibited._stamp = QacIDemonI::Inhibited;
  constraint->propagate();  // empties the interval
  reader.seen.clear();
  m._editMode = 0;
  m._queue->freeze();
  constraint->varEvent(array[2], 20, 25)->propagate();
  constraint->varEvent(array[1], 15, 20)->propagate();
  m._queue->unfreeze();
  ASSERT_EQ(reader.seen.size(), 1u);
  EXPECT_EQ(reader.seen[0], (std::pair<long, long>{15, 25}));
  EXPECT_TRUE(inhibited.seen.empty());
  EXPECT_EQ(array.getValueIndexMin(), (long{1} << 53) - 1);
}

TEST_F(ExprArrayTest, WithIndexSetTellsThePositionAndNamesAreReversible) {
  TestArray array(&m, 4, 0, 0);
  QacZTRDemonIList demons;
  struct PositionReader : QacIDemonI {
    const QacZTRExpArrayI* array;
    long seen = -1;
    void propagate() override { seen = array->_currentPosition; }
  } reader;
  reader.array = &array;
  demons.addConstraint(&m, &reader);
  QacZTRWithIndexSet(&m, &array, 3, demons)->propagate();
  EXPECT_EQ(reader.seen, 3);
  m.pushState();
  array.setName("x");
  EXPECT_STREQ(array.getName(), "x");
  m.popState();
  EXPECT_EQ(array.getName(), nullptr);
}

}  // namespace
