// Reversible integer sets: the universe chosen for given values, bits and
// count undone by backtracking, the queries, the domain support, and their
// use as the holes of variables and as arguments of domain operations.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/bits/tree_bitset.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/domain_var.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/vars/int_set.h"
#include "engine/core/vars/int_set_domain.h"

namespace {

class IntSetTest : public ::testing::Test {
protected:
  void SetUp() override { m._editMode = 0; }
  std::string text(const QacZTRIntSetI* s) {
    std::ostringstream out;
    out << s;
    return out.str();
  }
  QacZTRManagerI m{1, nullptr};
};

TEST_F(IntSetTest, TheUniverseFollowsTheSpreadOfTheValues) {
  struct Case {
    std::vector<long> values;
    bool compact;
    bool sparse;
    long size;
    long count;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{{5, 3, 5, 4}, false, false, 3, 3, "[3 4 5]"},
                                         {{0, 1000}, false, true, 2, 2, "[0 1000]"},
                                         {{0, 150}, false, false, 151, 2, "[0 150]"},
                                         {{1, 3}, true, true, 2, 2, "[1 3]"},
                                         {{1, 2, 3}, true, false, 3, 3, "[1 2 3]"},
                                         {{-7, 700, -5000}, false, true, 3, 3, "[-5000 -7 700]"}}) {
    const long n = static_cast<long>(c.values.size());
    QacZTRIntSetI* s = c.compact ? QacCompactIndexIntSet(&m, n, c.values.data(), 1)
                                 : new (&m) QacZTRIntSetI(&m, n, c.values.data(), 1);
    EXPECT_EQ(s->isSparse(), c.sparse) << c.text;
    EXPECT_EQ(s->getUniverseSize(), c.size) << c.text;
    EXPECT_EQ(s->getSize(), c.count) << c.text;
    EXPECT_EQ(text(s), c.text);
    for (long v : c.values) EXPECT_TRUE(s->isIn(v)) << v;
    EXPECT_FALSE(s->isIn(2000000));
  }
  QacZTRIntSetI none(&m, 5, 4, 1);
  EXPECT_EQ(none.getUniverseSize(), 0);
  EXPECT_EQ(none.getSize(), 0);
  EXPECT_EQ(text(&none), "[]");
}

TEST_F(IntSetTest, BitsAndCountComeBackOnBacktrack) {
  QacZTRIntSetI s(&m, 0, 200, 0);
  EXPECT_TRUE(s.add(3));
  EXPECT_FALSE(s.add(3));
  EXPECT_FALSE(s.add(500));
  EXPECT_EQ(s.getSize(), 1);
  const uint64_t trailBefore = m.getTrail()->getIndex();
  m.pushState();
  const uint64_t atChoicePoint = m.getTrail()->getIndex();
  s.add(5);
  s.add(7);  // same word: saved once
  EXPECT_FALSE(s.remove(100));
  EXPECT_TRUE(s.remove(3));
  s.add(130);
  EXPECT_EQ(m.getTrail()->getIndex() - atChoicePoint, 2u * 3);  // word 0, count, word 2
  EXPECT_EQ(text(&s), "[5 7 130]");
  m.popState();
  EXPECT_EQ(text(&s), "[3]");
  EXPECT_EQ(s.getSize(), 1);
  EXPECT_EQ(m.getTrail()->getIndex(), trailBefore);
  m.pushState();
  s.fill();
  EXPECT_EQ(s.getSize(), 201);
  EXPECT_EQ(s.getMax(), 200);
  s.empty();
  EXPECT_EQ(s.getSize(), 0);
  m.popState();
  EXPECT_EQ(text(&s), "[3]");
}

TEST_F(IntSetTest, QueriesAndSearches) {
  const std::vector<long> a{1, 4, 9, 70}, b{4, 100}, c{2, 3};
  QacZTRIntSetI sa(&m, 4, a.data(), 1), sb(&m, 2, b.data(), 1), sc(&m, 2, c.data(), 1);
  EXPECT_TRUE(sa.intersects(&sb));
  EXPECT_TRUE(sb.intersects(&sa));
  EXPECT_FALSE(sa.intersects(&sc));
  EXPECT_FALSE(sc.intersects(&sa));
  QacZTRIntSetI sub(&m, 2, std::vector<long>{4, 70}.data(), 1);
  EXPECT_TRUE(sa.includes(&sub));
  EXPECT_FALSE(sub.includes(&sa));
  EXPECT_TRUE(sa.hasInInterval(5, 9));
  EXPECT_FALSE(sa.hasInInterval(10, 69));
  EXPECT_FALSE(sa.hasInInterval(9, 5));
  const long p4 = sa.getIndex(4);
  EXPECT_EQ(sa.getValue(sa.getNthHigherIndex(p4, 2)), 70);
  EXPECT_EQ(sa.getNthHigherIndex(p4, 3), p4);
  EXPECT_EQ(sa.getValue(sa.getNthLowerIndex(sa.getIndex(70), 3)), 1);
  EXPECT_EQ(sa.getMin(), 1);
  EXPECT_EQ(sa.getMax(), 70);
  QacZTRIntSetI empty(&m, 0, 9, 0);
  testing::internal::CaptureStderr();
  try {
    empty.getMin();
    ADD_FAILURE() << "no error";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 72);
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Operation not permitted on an empty set"),
            std::string::npos);
}

// Tells which values a removal reported.
struct Heard : QacDomainIntervalListener {
  std::vector<long> values;
  void removeInterval(int64_t lo, int64_t hi) override {
    for (long v = lo; v <= hi; ++v) values.push_back(v);
  }
};

TEST_F(IntSetTest, DomainSupportCountsValuesLeavingTheBounds) {
  for (bool sparse : {false, true}) {
    SCOPED_TRACE(sparse);
    std::vector<long> values{0, 2, 3, 5, 8, 9};
    if (sparse) values.push_back(100000);
    QacZTRIntSetI s(&m, static_cast<long>(values.size()), values.data(), 1);
    ASSERT_EQ(s.isSparse(), sparse);
    m.pushState();
    EXPECT_EQ(s.newMin(0, 4), 5);
    EXPECT_EQ(s.getSize(), static_cast<long>(values.size()) - 3);
    EXPECT_EQ(s.newMax(sparse ? 100000 : 9, 8), 8);
    EXPECT_EQ(s.getSize(), 2);
    EXPECT_TRUE(s.isIn(2));  // stale bits below the bound stay
    Heard heard;
    EXPECT_EQ(s.removeInterval(1, 5, &heard), 3);
    EXPECT_EQ(heard.values, (std::vector<long>{2, 3, 5}));
    m.popState();
    EXPECT_EQ(s.getSize(), static_cast<long>(values.size()));
  }
}

TEST_F(IntSetTest, HandlesAndIterators) {
  QacZTRIntSet s;
  s._ctor(&m, 2, std::vector<long>{9, 4}.data(), 1);
  std::vector<long> seen;
  for (QacZTRIntSetIterator it(s); it.ok(); ++it) seen.push_back(*it);
  EXPECT_EQ(seen, (std::vector<long>{4, 9}));
  QacZTRIntSet none;
  none._ctor(&m, 3, 1, 1);
  EXPECT_FALSE(QacZTRIntSetIterator(none).ok());
  QacZTRIntSet copy = s._copy();
  EXPECT_TRUE(copy._same(s));
  copy._remove(4);
  EXPECT_FALSE(copy._same(s));
  EXPECT_TRUE(s._includes(copy));
  std::ostringstream out;
  out << s;
  EXPECT_EQ(out.str(), "[4 9]");
}

TEST_F(IntSetTest, VariablesTakeAndLoseTheValuesOfASet) {
  QacZTRIntSet set;
  set._ctor(&m, 3, std::vector<long>{2, 5, 9}.data(), 1);
  QacZTRIntSet run;
  run._ctor(&m, 3, 6, 1);
  struct Case {
    const char* name;
    long min, max;
    bool take;
    QacZTRIntSet* s;
    std::set<long> expected;
  };
  for (const Case& c : std::vector<Case>{{"take small", 0, 20, true, &set, {2, 5, 9}},
                                         {"take domain", -10, 100, true, &set, {2, 5, 9}},
                                         {"lose small", 0, 10, false, &set, {0, 1, 3, 4, 6, 7, 8, 10}},
                                         {"lose domain", -2, 10, false, &set, {-2, -1, 0, 1, 3, 4, 6, 7, 8, 10}},
                                         {"lose a run", 0, 10, false, &run, {0, 1, 2, 7, 8, 9, 10}},
                                         {"lose from many", 4, 6, false, &set, {4, 6}}}) {
    QacZTRIntVar x;
    x._ctor(&m, c.min, c.max);
    m.pushState();
    if (c.take) x._setDomain(*c.s);
    else x._removeDomain(*c.s);
    std::set<long> now;
    for (long v = x._getMin();; v = x._getNextHigher(v))
      if (!now.insert(v).second) break;
    EXPECT_EQ(now, c.expected) << c.name;
    m.popState();
  }
  QacZTRIntSet empty;
  empty._ctor(&m, 0, 5, 0);
  QacZTRIntVar x;
  x._ctor(&m, 0, 10);
  testing::internal::CaptureStderr();
  EXPECT_THROW(x._setDomain(empty), QacException);
  testing::internal::GetCapturedStderr();
}

TEST_F(IntSetTest, AVariableOfFewFarValuesKeepsThemAsItsUniverse) {
  const std::vector<long> values{1000000, 0, 5000};
  QacDomainIntVarI x(&m, 3, values.data());
  ASSERT_NE(x.getHoles(), nullptr);
  EXPECT_EQ(x.getHoles()->getClassId(), QacIntSetDomainI::GetClassId());
  EXPECT_TRUE(x.getHoles()->isSparse());
  EXPECT_EQ(x.getSize(), 3);
  EXPECT_EQ(x.getNextHigher(0), 5000);
  EXPECT_EQ(x.getNextHigher(7), 5000);
  EXPECT_EQ(x.getNextLower(999999), 5000);
  QacDomainIndexerI* indexer = x.getIndexer();
  EXPECT_EQ(indexer->doGetSize(), 3);
  EXPECT_EQ(indexer->doGetIndex(5000), 1);
  EXPECT_EQ(indexer->doGetValue(2), 1000000);
  m.pushState();
  x.setMin(1);
  EXPECT_EQ(x.getMin(), 5000);
  EXPECT_EQ(x.getSize(), 2);
  x.removeValue(1000000);
  EXPECT_TRUE(x.isBound());
  EXPECT_EQ(x.getValue(), 5000);
  m.popState();
  EXPECT_EQ(x.getSize(), 3);
  EXPECT_EQ(x.getMin(), 0);
}

}  // namespace

// Handles built on an engine land on the engine's manager, of the class the
// bounds call for.
#include "engine/core/arith/int_arrays.h"
#include "engine/core/engine/engine.h"
#include "engine/core/manager/engine_handle.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/vars/binary_var.h"
#include "engine/core/vars/small_var.h"

namespace {

TEST(EngineHandleConstructors, VariablesAndSetsOnTheEnginesManager) {
  QacFastAllocator allocator{nullptr, "test"};
  QacCPEngineI engine(nullptr, &allocator, -1, nullptr);
  QacZTRManagerI* m = engine.getManager();
  struct Case {
    long min, max;
    long classId;
  } cases[] = {{5, 5, QacZTRIntConstI::GetClassId()},
               {0, 1, QacBinaryVarI::GetClassId()},
               {0, 63, QacSmallIntVarI::GetClassId()},
               {0, 64, QacDomainIntVarI::GetClassId()},
               {-1, 3, QacDomainIntVarI::GetClassId()}};
  for (const Case& c : cases) {
    QacZTRIntVar x;
    x._ctor(QacCPEngine(&engine), c.min, c.max, "x");
    EXPECT_EQ(x.getImpl()->getClassId(), c.classId) << c.min << ".." << c.max;
    EXPECT_EQ(x.getImpl()->getManager(), m);
    EXPECT_STREQ(x.getImpl()->getName(), "x");
  }
  QacZTRIntArray values(m, 3, 9L, 2L, 5L);
  QacZTRIntVar y;
  y._ctor(QacCPEngine(&engine), values);
  EXPECT_EQ(y.getImpl()->getMin(), 2);
  EXPECT_EQ(y.getImpl()->getMax(), 9);
  EXPECT_FALSE(y._isInDomain(3));
  QacZTRIntSet full, empty;
  full._ctor(QacCPEngine(&engine), values, 1);
  empty._ctor(QacCPEngine(&engine), 4L, 2L, 1L);
  EXPECT_EQ(full._getManagerI(), m);
  EXPECT_EQ(empty._getManagerI(), m);
}

}  // namespace
