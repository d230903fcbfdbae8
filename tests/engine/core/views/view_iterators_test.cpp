// Indexers and iterators of the view variables: numbering through the
// view's function, the values lost in one propagation mapped in the wrapped
// variable's order, one value per interval, and the limit on nested views.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/small_var.h"
#include "engine/core/views/multiple_views.h"
#include "engine/core/views/offset_views.h"
#include "engine/core/views/view_maps.h"

namespace {

class ViewIteratorsTest : public ::testing::Test {
 protected:
  void SetUp() override { m._editMode = 0; }
  // The same range as a general-domain variable and as a small one: the
  // views over the first are the domain classes.
  std::vector<QacZTRIntVarI*> both(long lo, long hi) {
    return {new (&m) QacDomainIntVarI(&m, lo, hi, nullptr), new (&m) QacSmallIntVarI(&m, lo, hi)};
  }
  QacZTRManagerI m{1, nullptr};
};

TEST_F(ViewIteratorsTest, IndexersNumberThroughTheFunction) {
  for (QacZTRIntVarI* x : both(0, 4)) {
    QacDomainIndexerI* add = QacBuildIntAddVarI(&m, x, 10, nullptr)->getIndexer();
    EXPECT_EQ(add->doGetValue(0), 10);
    EXPECT_EQ(add->doGetIndex(14), 4);
    EXPECT_EQ(add->doGetSize(), 5);
    QacDomainIndexerI* sub = QacBuildIntSubVarI(&m, x, 10, nullptr)->getIndexer();
    EXPECT_EQ(sub->doGetValue(0), 10);
    EXPECT_EQ(sub->doGetValue(4), 6);
    EXPECT_EQ(sub->doGetIndex(6), 4);
    for (long v = 6; v <= 10; ++v) EXPECT_EQ(sub->doGetValue(sub->doGetIndex(v)), v);
  }
  for (QacZTRIntVarI* x : both(2, 5)) {
    QacDomainIndexerI* mul = QacBuildIntMulPosVarI(&m, x, 3, nullptr)->getIndexer();
    EXPECT_EQ(mul->doGetValue(1), 9);
    EXPECT_EQ(mul->doGetIndex(9), 1);
  }
  QacBinaryVarI* b = new (&m) QacBinaryVarI(&m);
  QacDomainIndexerI* neg = QacBuildIntSubVarI(&m, b, 1, nullptr)->getIndexer();
  EXPECT_EQ(neg->doGetIndex(0), 1);
  EXPECT_EQ(neg->doGetValue(1), 0);
  EXPECT_EQ(neg->doGetSize(), 2);
  b->setValue(1);
  EXPECT_EQ(neg->doGetSize(), 2);
  QacZTRRangeIndexerI range(5, 7);
  EXPECT_EQ(range.doGetSize(), 3);
  EXPECT_EQ(range.doGetValue(2), 7);
}

// Removes 3 and 7 from x in one propagation.
class Remover : public QacZTRConstraintI {
 public:
  explicit Remover(QacZTRIntVarI* x) : QacZTRConstraintI(x->getManager()), _x(x) {}
  void post() override {}
  void propagate() override {
    _x->removeValue(3);
    _x->removeValue(7);
  }
  QacZTRIntVarI* _x;
};

// Reads a view's delta or hole iterator when the wrapped variable's domain
// demons run.
class Reader : public QacIDemonI {
 public:
  Reader(QacZTRIntVarI* view, bool holes) : _view(view), _holes(holes) {}
  void propagate() override {
    alignas(16) char buffer[1024];
    QacDeltaIteratorI* it = _holes ? _view->getHoleIterator(buffer) : _view->getDeltaIterator(buffer);
    for (long v; it->next(v);) values.push_back(v);
    it = _holes ? _view->getHoleIterator(buffer) : _view->getDeltaIterator(buffer);
    for (long lo, hi; it->nexti(lo, hi);) intervals.push_back({lo, hi});
    long lo = 123, hi = 0;
    endsWithLo = !it->nexti(lo, hi) && hi == lo;
  }
  QacZTRIntVarI* _view;
  bool _holes;
  std::vector<long> values;
  std::vector<std::pair<long, long>> intervals;
  bool endsWithLo = false;
};

TEST_F(ViewIteratorsTest, LostValuesComeMappedInTheVariablesOrder) {
  struct Case {
    const char* name;
    std::function<QacZTRIntVarI*(QacZTRManagerI*, QacZTRIntVarI*)> view;
    std::vector<long> expected;
  } cases[] = {
      {"x+10", [](auto m, auto x) { return QacBuildIntAddVarI(m, x, 10, nullptr); }, {13, 17}},
      {"10-x", [](auto m, auto x) { return QacBuildIntSubVarI(m, x, 10, nullptr); }, {7, 3}},
      {"3*x", [](auto m, auto x) { return QacBuildIntMulPosVarI(m, x, 3, nullptr); }, {9, 21}},
  };
  for (const Case& c : cases)
    for (bool holes : {false, true})
      for (QacZTRIntVarI* x : both(0, 10)) {
        SCOPED_TRACE(std::string(c.name) + (holes ? " holes " : " delta ") + std::to_string(x->getClassId()));
        QacZTRIntVarI* view = c.view(&m, x);
        Reader reader(view, holes);
        x->whenDomain(&reader);
        m.add(new (&m) Remover(x), nullptr);
        EXPECT_EQ(reader.values, c.expected);
        std::vector<std::pair<long, long>> singles;
        for (long v : c.expected) singles.push_back({v, v});
        EXPECT_EQ(reader.intervals, singles);
        EXPECT_TRUE(reader.endsWithLo);
      }
}

TEST_F(ViewIteratorsTest, ComplementLosesTheValueOfItsVariable) {
  QacBinaryVarI* b = new (&m) QacBinaryVarI(&m);
  QacZTRIntVarI* neg = QacBuildIntSubVarI(&m, b, 1, nullptr);
  Reader reader(neg, false);
  b->whenDomain(&reader);
  b->setValue(1);
  EXPECT_EQ(reader.values, (std::vector<long>{1}));
  alignas(16) char buffer[64];
  long v;
  EXPECT_FALSE(neg->getHoleIterator(buffer)->next(v));
}

TEST_F(ViewIteratorsTest, NullBufferGivesNoIterator) {
  for (QacZTRIntVarI* x : both(0, 10)) {
    QacZTRIntVarI* views[] = {QacBuildIntAddVarI(&m, x, 1, nullptr), QacBuildIntSubVarI(&m, x, 1, nullptr),
                              QacBuildIntMulPosVarI(&m, x, 2, nullptr)};
    for (QacZTRIntVarI* view : views) {
      EXPECT_EQ(view->getDeltaIterator(nullptr), nullptr);
      EXPECT_EQ(view->getHoleIterator(nullptr), nullptr);
    }
  }
}

// Fifteen nested views fit the shared 1024-byte buffer; a sixteenth is
// refused instead of writing past it.
TEST_F(ViewIteratorsTest, NestedViewsStopAtTheBuffersDepth) {
  QacZTRIntVarI* x = new (&m) QacSmallIntVarI(&m, 0L, 10L);
  QacZTRIntVarI* chain = x;
  for (int k = 0; k < 15; ++k) chain = QacBuildIntAddVarI(&m, chain, 1, nullptr);
  alignas(16) char buffer[1024];
  QacDeltaIteratorI* it = chain->getDeltaIterator(buffer);
  ASSERT_NE(it, nullptr);
  long v;
  EXPECT_FALSE(it->next(v));
  chain = QacBuildIntAddVarI(&m, chain, 1, nullptr);
  EXPECT_THROW(chain->getDeltaIterator(buffer), QacException);
  EXPECT_THROW(chain->getHoleIterator(buffer), QacException);
  // The refusal leaves the count of levels as it was.
  EXPECT_NE(QacBuildIntAddVarI(&m, x, 1, nullptr)->getDeltaIterator(buffer), nullptr);
  EXPECT_EQ(QacViewIteratorDepth, 0);
}

}  // namespace
