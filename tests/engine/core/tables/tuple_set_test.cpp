#include "engine/core/tables/tuple_set.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"

namespace {

using Tuple = std::vector<long>;

struct TupleSets : ::testing::Test {
  QacZTRManagerI m{1, nullptr};
  std::vector<std::unique_ptr<Tuple>> keep;  // the set keeps the callers' arrays

  QacZTRIntTupleSet make(long arity, const std::vector<Tuple>& tuples, bool holo = true) {
    QacZTRIntTupleSet s(&m, arity);
    if (!holo) s.setSimpleTuple();
    for (const Tuple& t : tuples) {
      keep.push_back(std::make_unique<Tuple>(t));
      s.add(keep.back()->data(), arity);
    }
    s.close();
    return s;
  }
  static long code(const std::function<void()>& f) {
    try {
      f();
    } catch (const QacException& e) {
      return e.getCode();
    }
    return 0;
  }
};

TEST_F(TupleSets, EmptySets) {
  for (long arity : {0L, 2L}) {
    QacZTRIntTupleSet s = make(arity, {});
    EXPECT_EQ(0, s.getImpl()->_bucketMask);
    Tuple probe(arity, 0);
    EXPECT_EQ(0, s.isIn(probe.data(), arity));
    for (long j = 0; j < arity; ++j) EXPECT_EQ(0, s.getImpl()->_valueIndexes[j]->getDistinctCount());
  }
  QacZTRECSetOfSharedTupleI* e = QacZTREmptyTupleSet(&m);
  EXPECT_EQ(1, e->_closed);
  EXPECT_EQ(0, e->_count);
  QacZTRIntTupleSet one = make(0, {{}});
  EXPECT_EQ(1, one.isIn(nullptr, 0));
}

TEST_F(TupleSets, MembershipBothForms) {
  std::mt19937 rng(7);
  for (bool holo : {true, false}) {
    std::set<Tuple> truth;
    std::vector<Tuple> tuples;
    for (int i = 0; i < 60; ++i) {
      Tuple t{long(rng() % 5) - 2, long(rng() % 4), long(rng() % 1000) * 1000003};
      tuples.push_back(t);
      truth.insert(t);
    }
    QacZTRIntTupleSet s = make(3, tuples, holo);
    EXPECT_EQ(60, s.getSize());
    for (const Tuple& t : tuples) EXPECT_EQ(1, s.isIn(t.data(), 3));
    for (int i = 0; i < 200; ++i) {
      Tuple t{long(rng() % 5) - 2, long(rng() % 4), long(rng() % 1000) * 1000003};
      EXPECT_EQ(truth.count(t), static_cast<size_t>(s.isIn(t.data(), 3)));
    }
    EXPECT_EQ(63, s.getImpl()->_bucketMask);
  }
}

TEST_F(TupleSets, DuplicatesCountTwice) {
  QacZTRIntTupleSet s = make(2, {{4, 9}, {4, 9}});
  EXPECT_EQ(2, s.getSize());
  EXPECT_EQ(1, s.isIn(Tuple{4, 9}.data(), 2));
  auto* index = s.getImpl()->_valueIndexes[1];
  EXPECT_EQ(2, index->_counts[index->getIndex(9)]);
  EXPECT_EQ(2, index->_maxCount);
}

// The worked example: (1,5), (2,5), (1,7) added in that order.
TEST_F(TupleSets, HoloNumberingAndProbes) {
  QacZTRIntTupleSet s = make(2, {{1, 5}, {2, 5}, {1, 7}});
  QacZTRECSetOfSharedTupleI* impl = s.getImpl();
  QacZTRECSharedTupleI* t17 = impl->_tuples;
  QacZTRECSharedTupleI* t25 = t17->_nextInList;
  QacZTRECSharedTupleI* t15 = t25->_nextInList;
  EXPECT_EQ(7, t17->_values[1]);
  EXPECT_EQ(nullptr, t15->_nextInList);
  EXPECT_EQ(0, impl->_valueIndexes[0]->getIndex(1));
  EXPECT_EQ(1, impl->_valueIndexes[0]->getIndex(2));
  EXPECT_EQ(0, t15->_holo._number);
  EXPECT_EQ(1, t25->_holo._number);
  EXPECT_EQ(2, t17->_holo._number);
  EXPECT_EQ(&t25->_holo, t15->_holo._next);
  EXPECT_EQ(2, t15->_holo._probeValues[0]);
  EXPECT_EQ(&t25->_holo, t15->_holo._probeSuccessors[0]);
  EXPECT_EQ(1, t25->_holo._probeValues[0]);
  EXPECT_EQ(&t17->_holo, t25->_holo._probeSuccessors[0]);
  EXPECT_EQ(2, t17->_holo._probeValues[0]);
  EXPECT_EQ(nullptr, t17->_holo._probeSuccessors[0]);
  EXPECT_EQ(&t17->_holo, t15->_holo.getNext(0, 1));
  EXPECT_EQ(nullptr, t17->_holo.getNext(0, 1));
  // Value lists run earliest first.
  auto* byValue = impl->_valueIndexes[0];
  EXPECT_EQ(t15, byValue->_heads[byValue->getIndex(1)]);
  EXPECT_EQ(t17, t15->_nextWithSameValue[0]);
  EXPECT_EQ((std::vector<long>{1, 2}), (std::vector<long>{impl->_sortedValues[0][0], impl->_sortedValues[0][1]}));
}

// getNext from every record, for every value of every position, against a
// plain scan of the later records.
TEST_F(TupleSets, GetNextAgreesWithAScan) {
  std::mt19937 rng(3);
  std::vector<Tuple> tuples;
  for (int i = 0; i < 80; ++i) tuples.push_back({long(rng() % 7), long(rng() % 3) * 10});
  QacZTRIntTupleSet s = make(2, tuples);
  std::vector<QacZTRHoloSharedTupleI*> byNumber(80);
  for (QacZTRECSharedTupleI* t = s.getImpl()->_tuples; t; t = t->_nextInList) byNumber[t->_holo._number] = &t->_holo;
  for (long k = 0; k < 80; ++k)
    for (long i = 0; i < 2; ++i)
      for (long a : {0L, 1L, 6L, 10L, 20L, 99L}) {
        QacZTRHoloSharedTupleI* want = nullptr;
        for (long l = k + 1; l < 80 && !want; ++l)
          if (tuples[l][i] == a) want = byNumber[l];
        EXPECT_EQ(want, byNumber[k]->getNext(i, a)) << k << " " << i << " " << a;
      }
}

TEST_F(TupleSets, Errors) {
  QacZTRIntTupleSet open(&m, 2);
  Tuple three{1, 2, 3};
  EXPECT_EQ(5, code([&] { open.add(three.data(), 3); }));
  EXPECT_EQ(56, code([&] { open.isIn(three.data(), 2); }));
  open.close();
  EXPECT_EQ(55, code([&] { open.add(three.data(), 2); }));
  // The size is checked before the closed state.
  EXPECT_EQ(5, code([&] { open.add(three.data(), 3); }));
  EXPECT_EQ(5, code([&] { open.isIn(three.data(), 1); }));
}

TEST_F(TupleSets, SecondCloseBuildsNothing) {
  QacZTRIntTupleSet s = make(1, {{3}}, false);
  auto* buckets = s.getImpl()->_buckets;
  s.setHoloTuple();
  s.close();
  EXPECT_EQ(buckets, s.getImpl()->_buckets);
  EXPECT_EQ(nullptr, s.getImpl()->_sortedValues);
  EXPECT_EQ(QacZTRECSetOfSharedTupleI::Holo, s.getImpl()->_representation);
}

TEST_F(TupleSets, SortAndIterate) {
  QacZTRIntTupleSet s = make(2, {{1, 5}, {2, 5}, {1, 7}, {1, 5}});
  s.getImpl()->internalSort();
  std::vector<Tuple> seen;
  for (QacZTRIntTupleSetIterator it(s); it._ok; it._ok = it.nnext()) seen.push_back(Tuple(*it, *it + 2));
  EXPECT_EQ((std::vector<Tuple>{{2, 5}, {1, 7}, {1, 5}, {1, 5}}), seen);
  int count = 0;
  for (QacZTRIntTupleSetIterator it{QacZTRIntTupleSet()}; it._ok; it._ok = it.nnext()) ++count;
  EXPECT_EQ(0, count);
}

TEST(QacHashTuple, LengthTakesPart) {
  const long zeros[4] = {0, 0, 0, 0};
  std::set<uint64_t> codes;
  for (long n = 0; n <= 4; ++n) codes.insert(QacHashTuple(zeros, n));
  EXPECT_EQ(5u, codes.size());
  const long a[2] = {1, 2}, b[2] = {2, 1};
  EXPECT_NE(QacHashTuple(a, 2), QacHashTuple(b, 2));
}

}  // namespace
