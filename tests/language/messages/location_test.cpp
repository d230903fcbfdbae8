#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/messages/location.h"
#include "modelling/env/env.h"

namespace {

std::string printed(const QorKalLocationI& l) {
  std::ostringstream out;
  out << l;
  return out.str();
}

class LocationTest : public testing::Test {
protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  void TearDown() override { env.end(); }
};

}  // namespace

TEST_F(LocationTest, PrintsSpansAsLineColumnAndFile) {
  struct Case {
    int fl, fc, ll, lc;
    const char* file;
    const char* expected;
  } cases[] = {
      {3, 5, 3, 9, "a.mod", "3:5-9 a.mod"},
      {3, 5, 3, 5, "a.mod", "3:5 a.mod"},
      {3, 5, 4, 2, "a.mod", "3:5-4:2 a.mod"},
      {6, 14, 6, 15, "tiny.mod", "6:14-15 tiny.mod"},
      {-1, -1, 3, 4, nullptr, "UNKNOWN"},
      {-5, 2, -5, 7, "b", "0:2-7 b"},
      {12345, 1, 12345, 1, nullptr, "12345:1"},
      {0, 0, 0, 0, "", "0:0 "},
  };
  for (const Case& c : cases) {
    QorKalLocationI l(e(), c.fl, c.fc, c.ll, c.lc, c.file);
    EXPECT_EQ(printed(l), c.expected);
  }
  EXPECT_EQ(printed(QorKalLocationI::UNKNOWN), "UNKNOWN");
}

TEST_F(LocationTest, UnknownMeansAllMinusOneAndNoFile) {
  EXPECT_TRUE(QorKalLocationI::UNKNOWN.isUnknown());
  EXPECT_TRUE(QorKalLocationI(e(), -1, -1, -1, -1, nullptr).isUnknown());
  EXPECT_FALSE(QorKalLocationI(e(), -1, -1, 3, 4, nullptr).isUnknown());
  EXPECT_FALSE(QorKalLocationI(e(), 0, 0, 0, 0, "").isUnknown());
  EXPECT_TRUE(QorKalLocation::UNKNOWN.isUnknown());
}

TEST_F(LocationTest, FileNamesAreInterned) {
  std::string name = "model.mod";
  QorKalLocationI a(e(), 1, 1, 1, 2, name.c_str());
  QorKalLocationI b(e(), 2, 1, 2, 2, "model.mod");
  EXPECT_EQ(a.getFile(), b.getFile());
  QorKalLocationI c(a);
  EXPECT_EQ(c.getFile(), a.getFile());
  c.set(9, 8, 9, 9, "other.mod");
  EXPECT_EQ(printed(c), "9:8-9 other.mod");
}

TEST_F(LocationTest, PoolGivesOneObjectPerSpanAndContext) {
  QorKalLocationI* a = QorKalLocationI::GetLocation(e(), 1, 2, 1, 5, "a.mod");
  EXPECT_EQ(QorKalLocationI::GetLocation(e(), 1, 2, 1, 5, "a.mod"), a);
  QorKalLocationI* b = QorKalLocationI::GetLocation(e(), 1, 2, 1, 5, "b.mod");
  EXPECT_NE(b, a);
  // Copied into the context of a.mod under new numbers: prints with b.mod, and
  // is the pooled object for those numbers in a.mod from then on.
  QorKalLocationI* other = QorKalLocationI::GetLocation(e(), 7, 1, 7, 3, "b.mod");
  QorKalLocationI* copy = QorKalLocationI::CopyLocation(*other, "a.mod");
  EXPECT_EQ(printed(*copy), "7:1-3 b.mod");
  EXPECT_EQ(QorKalLocationI::GetLocation(e(), 7, 1, 7, 3, "a.mod"), copy);
}

TEST_F(LocationTest, ContextsKeepTheirLocationsWhilePushed) {
  QorKalLocationI::PushLocations(e(), "c.mod");
  QorKalLocationI::PushLocations(e(), "c.mod");
  QorKalLocationI* first = QorKalLocationI::GetLocation(e(), 4, 4, 4, 8, "c.mod");
  QorKalLocationI::PopLocations(e(), "c.mod");
  EXPECT_EQ(QorKalLocationI::GetLocation(e(), 4, 4, 4, 8, "c.mod"), first);
  QorKalLocationFactory* factory = QorKalLocationFactory::GetInstance(e());
  long before = factory->getContextCount();
  QorKalLocationI::PopLocations(e(), "c.mod");
  EXPECT_EQ(factory->getContextCount(), before - 1);
  QorKalLocationI* again = QorKalLocationI::GetLocation(e(), 4, 4, 4, 8, "c.mod");
  EXPECT_EQ(printed(*again), "4:4-8 c.mod");
  EXPECT_EQ(factory->updateDepth(e()->intern("c.mod"), 0), 0);
}

TEST_F(LocationTest, DepthCounting) {
  QorKalLocationFactory* f = QorKalLocationFactory::GetInstance(e());
  const char* ctx = e()->intern("d");
  EXPECT_EQ(f->updateDepth(ctx, -1), 0);
  EXPECT_EQ(f->updateDepth(ctx, 0), 0);
  EXPECT_EQ(f->updateDepth(ctx, 2), 2);
  EXPECT_EQ(f->updateDepth(ctx, -1), 1);
  EXPECT_EQ(f->updateDepth(ctx, -1), 0);
  EXPECT_EQ(f->updateDepth(ctx, -1), 0);
  EXPECT_EQ(QorKalLocationFactory::GetInstance(e()), f);
}

TEST(LocationHash, TupleHashStaysInRangeAndIgnoresFirstLine) {
  for (long buckets : {1L, 8L, 4096L}) {
    for (int v : {-7, 0, 1, 1000, 1 << 20}) {
      QorKalLocationTuple t{v, v, v, v};
      long h = QorLocationTupleHashFunction(t, buckets);
      EXPECT_GE(h, 0);
      EXPECT_LT(h, buckets);
    }
  }
  EXPECT_EQ(QorLocationTupleHashFunction({1, 2, 3, 4}, 4096), QorLocationTupleHashFunction({99, 2, 3, 4}, 4096));
  EXPECT_TRUE(QorLocationTupleCompFunction({1, 2, 3, 4}, {1, 2, 3, 4}));
  EXPECT_FALSE(QorLocationTupleCompFunction({1, 2, 3, 4}, {0, 2, 3, 4}));
}

TEST_F(LocationTest, SummaryCountsLocationsAndContexts) {
  QorKalLocationI::GetLocation(e(), 1, 1, 1, 1, "s1.mod");
  QorKalLocationI::GetLocation(e(), 1, 1, 1, 2, "s1.mod");
  QorKalLocationI::GetLocation(e(), 1, 1, 1, 1, "s2.mod");
  QorKalLocationFactory* f = QorKalLocationFactory::GetInstance(e());
  testing::internal::CaptureStdout();
  f->printSummary("s1.mod", *f->getLocationTable(e()->intern("s1.mod"), false));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "QorKalLocationFactory \n  holds 3 locations for 2 sources\n  2(mod=4048) for source s1.mod\n");
}

TEST_F(LocationTest, ManySpansInOneContextStayDistinct) {
  // Enough spans to make the pool grow more than once.
  std::vector<QorKalLocationI*> made;
  for (int line = 1; line <= 200; ++line)
    for (int column = 1; column <= 60; column += 3)
      made.push_back(QorKalLocationI::GetLocation(e(), line, column, line, column + 2, "big.mod"));
  size_t i = 0;
  for (int line = 1; line <= 200; ++line)
    for (int column = 1; column <= 60; column += 3, ++i) {
      QorKalLocationI* again = QorKalLocationI::GetLocation(e(), line, column, line, column + 2, "big.mod");
      ASSERT_EQ(again, made[i]);
      ASSERT_EQ(again->getFirstLine(), line);
      ASSERT_EQ(again->getFirstColumn(), column);
    }
  QorKalLocationI::PopLocations(e(), "big.mod");
  EXPECT_EQ(QorKalLocationFactory::GetInstance(e())->getLocationTable(e()->intern("big.mod"), true), nullptr);
}
