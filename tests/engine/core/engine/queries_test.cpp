// Value queries and domain walks on layer variables over the live search, the
// engine's random draws, levels and number checks, and its allocators.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <limits>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/engine/allocators.h"
#include "engine/core/engine/domain_iterators.h"
#include "engine/core/manager/search.h"
#include "engine/core/util/random.h"
#include "engine_fixture.h"

namespace {

using kal_test::EngineTest;
using kal_test::ModelEngine;
using kal_test::Vars;

constexpr long IntMax = (long{1} << 53) - 1;

struct DomainCase {
  const char* name;
  std::vector<long> values;  // a list, or two bounds with `range`
  bool range;
};

void PrintTo(const DomainCase& c, std::ostream* os) { *os << c.name; }

const DomainCase domainCases[] = {
    {"small mask", {2, 5, 9}, false},
    {"mask at the top", {0, 62, 63}, false},
    {"general list", {-7, -2, 40, 1000}, false},
    {"interval", {-3, 4}, true},
    {"one value", {12, 12}, true},
};

class DomainQueryTest : public EngineTest, public ::testing::WithParamInterface<DomainCase> {
 protected:
  void SetUp() override {
    const DomainCase& c = GetParam();
    for (long v = c.values.front(); v <= c.values.back(); ++v)
      if (c.range || std::find(c.values.begin(), c.values.end(), v) != c.values.end()) domain.push_back(v);
    node = c.range ? model.createIntVar(c.values[0], c.values[1], 0, nullptr) : listVar(c.values);
    makeEngine({node}, nullptr);
    engine->startSearch();
  }
  void TearDown() override { engine->endSearch(); }
  std::vector<long> walk(QacIntDomainIteratorI* it) {
    std::vector<long> out;
    it->ref();
    for (; it->ok(); it->advance()) out.push_back(it->getValue());
    it->unref();
    return out;
  }
  std::vector<long> domain;
  QacLaIntVar* node = nullptr;
};

TEST_P(DomainQueryTest, QueriesAnswerTheDomain) {
  long min, max;
  engine->getBounds(node, min, max);
  EXPECT_EQ(min, domain.front());
  EXPECT_EQ(max, domain.back());
  EXPECT_EQ(engine->getMin(node), domain.front());
  EXPECT_EQ(engine->getMax(node), domain.back());
  EXPECT_EQ(engine->getDomainSize(node), long(domain.size()));
  EXPECT_EQ(engine->isFixed(node), domain.size() == 1);
  for (long v = domain.front() - 2; v <= domain.back() + 2; ++v)
    EXPECT_EQ(engine->isInDomain(node, v), std::find(domain.begin(), domain.end(), v) != domain.end()) << v;
}

TEST_P(DomainQueryTest, WalksMatchTheDomainFromEveryStart) {
  for (long from = domain.front() - 2; from <= domain.back() + 2; ++from) {
    std::vector<long> up, down;
    for (long v : domain) {
      if (v >= from) up.push_back(v);
      if (v <= from) down.insert(down.begin(), v);
    }
    EXPECT_EQ(walk(engine->forwardDomainIterator(&allocator, node, from)), up) << "from " << from;
    EXPECT_EQ(walk(engine->backwardDomainIterator(&allocator, node, from)), down) << "from " << from;
  }
}

TEST_P(DomainQueryTest, SettersNarrowTheLiveDomain) {
  if (domain.size() < 2) return;
  engine->setMin(node, domain[1]);
  EXPECT_EQ(engine->getMin(node), domain[1]);
  engine->removeValue(node, domain.back() + 70);  // outside: nothing changes
  EXPECT_EQ(engine->getMax(node), domain.back());
  engine->setMax(node, domain.back() - 1);
  EXPECT_LT(engine->getMax(node), domain.back());
}

INSTANTIATE_TEST_SUITE_P(Domains, DomainQueryTest, ::testing::ValuesIn(domainCases));

TEST_F(EngineTest, QueriesOnANodeWithoutEngineObjectAreRefused) {
  QacLaIntVar* converted = model.createIntVar(0, 3, 0, nullptr);
  QacLaIntVar* stranger = model.createIntVar(0, 3, 0, nullptr);
  makeEngine({converted}, nullptr);
  engine->startSearch();
  EXPECT_TRUE(engine->contains(converted));
  EXPECT_FALSE(engine->contains(stranger));
  for (auto query : {+[](QacCPEngineI* e, QacLaObject* n) { e->getMin(n); },
                     +[](QacCPEngineI* e, QacLaObject* n) { e->getDomainSize(n); },
                     +[](QacCPEngineI* e, QacLaObject* n) { e->isInDomain(n, 1); }}) {
    try {
      query(engine.get(), stranger);
      ADD_FAILURE() << "a query on an unconverted node answered";
    } catch (const QacException& x) {
      EXPECT_EQ(x.getCode(), -1);
      EXPECT_STREQ(x.getMessage(), "Engine object was not created.");
    }
  }
  engine->endSearch();
}

TEST_F(EngineTest, DomainSizeSaturatesAtTheEngineLimit) {
  QacLaIntVar* wide = model.createIntVar(-IntMax, IntMax, 0, nullptr);
  makeEngine({wide}, nullptr);
  engine->startSearch();
  EXPECT_EQ(engine->getDomainSize(wide), IntMax);
  EXPECT_GE(engine->getUnsaturatedDomainSize(wide), IntMax);
  engine->endSearch();
}

TEST_F(EngineTest, AnIteratorReferencedTwiceIsFreedOnce) {
  QacLaIntVar* x = listVar({2, 5, 9});
  makeEngine({x}, nullptr);
  engine->startSearch();
  QacCPEngine handle(engine.get());
  QacCPSolveAllocator* solve = engine->getSolveAllocator();
  const long before = solve->getMemoryUsage();
  QacIntDomainIteratorI* it = engine->forwardDomainIterator(solve, x, 3);
  EXPECT_GT(solve->getMemoryUsage(), before);
  it->ref();
  it->ref();
  it->unref();
  EXPECT_GT(solve->getMemoryUsage(), before);
  EXPECT_EQ(it->getValue(), 5);
  it->unref();
  EXPECT_EQ(solve->getMemoryUsage(), before);
  engine->endSearch();
}

// ---------------------------------------------------------------------------
// Random numbers, levels and number checks

TEST_F(EngineTest, RandomDrawsStayInRangeAndOneDrawsNothing) {
  makeEngine({}, nullptr);
  QacZTRRandomI* random = engine->getRandom();
  random->reSeed(7);
  QacZTRRandomI* twin = random->makeClone(nullptr);
  EXPECT_EQ(engine->getRandomInt(1), 0);
  // Nothing was drawn: both generators still agree.
  EXPECT_EQ(random->genrand_int32(), twin->genrand_int32());
  delete twin;
  std::vector<int> seen(7, 0);
  for (int i = 0; i < 700; ++i) {
    const long r = engine->getRandomInt(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
    ++seen[r];
    const double u = engine->getRandomNum();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  for (int n : seen) EXPECT_GT(n, 40);
}

TEST_F(EngineTest, DomainValuesListSmallDomainsAndSampleLargeOnes) {
  QacLaIntVar* small = model.createIntVar(0, 9999, 0, nullptr);
  QacLaIntVar* large = model.createIntVar(0, 10000, 0, nullptr);
  makeEngine({small, large}, nullptr);
  engine->startSearch();
  QacZTRExtArray<long> values;
  engine->getDomainValues(engine->vars[0], values);
  ASSERT_EQ(values.getSize(), 10000);
  for (long i = 0; i < values.getSize(); ++i) ASSERT_EQ(values[i], i);
  engine->getDomainValues(engine->vars[1], values);
  ASSERT_EQ(values.getSize(), 102);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1], 10000);
  for (long i = 2; i < values.getSize(); ++i) {
    EXPECT_GE(values[i], 0);
    EXPECT_LE(values[i], 10000);
  }
  engine->endSearch();
}

struct GetIntCase {
  double x;
  long code;  // 0: converts
  long value;
};

TEST_F(EngineTest, GetIntChecksRangeAndIntegrality) {
  const GetIntCase cases[] = {{2.0, 0, 2},         {-0.0, 0, 0},       {2.5, 1098, 0},
                              {-9007199254740991.0, 0, -IntMax},         {9007199254740992.0, 1097, 0},
                              {std::nan(""), 1098, 0}};
  for (const GetIntCase& c : cases) {
    try {
      EXPECT_EQ(QacCPEngineI::GetInt(c.x), c.value) << c.x;
      EXPECT_EQ(c.code, 0) << c.x;
    } catch (const QacException& e) {
      EXPECT_EQ(e.getCode(), c.code) << c.x;
    }
  }
}

TEST_F(EngineTest, FloatIntervalsCloseWithinThePrecision) {
  makeEngine({}, nullptr);
  constexpr double Max = std::numeric_limits<double>::max();
  constexpr double Inf = std::numeric_limits<double>::infinity();
  engine->getManager()->setDefaultPrecision(1e-10);
  // Relative to the magnitude above 1, absolute below.
  EXPECT_FALSE(engine->isFloatIntervalClosed(1e6, 1e6 + 1e-3));
  EXPECT_TRUE(engine->isFloatIntervalClosed(1e6, 1e6 + 1e-5));
  EXPECT_FALSE(engine->isFloatIntervalClosed(0.5, 0.5 + 1e-9));
  EXPECT_TRUE(engine->isFloatIntervalClosed(0.5, 0.5 + 1e-11));
  EXPECT_TRUE(engine->isFloatIntervalClosed(3, 3));
  EXPECT_TRUE(engine->isFloatIntervalClosed(Max, Inf));
  EXPECT_FALSE(engine->isFloatIntervalClosed(0, Inf));
  EXPECT_TRUE(engine->isFloatIntervalClosed(-Inf, -Max));
}

TEST_F(EngineTest, LevelsFollowTheParameters) {
  makeEngine({}, nullptr);
  engine->setIntParameter(QacCPEngineParam::DefaultInferenceLevel, QacCPEngineParam::Extended);
  engine->setIntParameter(QacLaConverterHost::AllDiffInferenceLevel, QacCPEngineParam::Default);
  EXPECT_EQ(engine->getFilterLevel(QacLaConverterHost::AllDiffInferenceLevel), 3);
  engine->setIntParameter(QacLaConverterHost::AllDiffInferenceLevel, QacCPEngineParam::Medium);
  EXPECT_EQ(engine->getFilterLevel(QacLaConverterHost::AllDiffInferenceLevel), 2);
  engine->setIntParameter(QacCPEngineParam::SearchType, QacCPEngineParam::Auto);
  EXPECT_EQ(engine->getConcreteSearchType(), QacCPEngineParam::Restart);
}

// ---------------------------------------------------------------------------
// Allocators

TEST_F(EngineTest, SolveAllocatorCountsUsageAndPeakAndResets) {
  makeEngine({}, nullptr);
  for (long sizeClasses : {1, 0}) {
    QacCPSolveAllocator a(engine.get(), "test.solve");
    a.setSizeClassMode(sizeClasses);
    void* p1 = a.allocBlock(100);
    void* p2 = a.allocBlock(50);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    a.freeBlock(p1, 100);
    EXPECT_EQ(a.getMemoryUsage(), 50);
    EXPECT_EQ(a.getPeakMemoryUsage(), 150);
    a.reset();
    EXPECT_EQ(a.getMemoryUsage(), 0);
    EXPECT_EQ(a.getPeakMemoryUsage(), 0);
  }
}

TEST_F(EngineTest, HeapBlocksStayLinkedBothWaysWhenTheMiddleOneGoes) {
  makeEngine({}, nullptr);
  QacCPSolveAllocator a(engine.get(), "test.list");
  a.setSizeClassMode(0);
  void* blocks[3];
  for (void*& b : blocks) b = a.allocBlock(16);
  a.freeBlock(blocks[1], 16);
  QacCPSolveAllocator::Header* first = a.getFirstHeader();
  ASSERT_EQ(static_cast<void*>(first + 1), blocks[2]);
  ASSERT_EQ(static_cast<void*>(first->_next + 1), blocks[0]);
  EXPECT_EQ(first->_next->_back, &first->_next);
  EXPECT_EQ(first->_next->_next, nullptr);
  a.freeBlock(blocks[0], 16);
  a.freeBlock(blocks[2], 16);
  EXPECT_EQ(a.getFirstHeader(), nullptr);
}

TEST_F(EngineTest, EngineAllocatorsJoinItsMemoryMeter) {
  makeEngine({}, nullptr);
  std::vector<std::string> names;
  for (QacMeteredAllocator* a = engine->getMemoryMeter()->getFirstAllocator(); a; a = a->getMeterLink())
    names.push_back(a->getAllocatorName());
  for (const char* expected : {"QacCPEngine.persistentAllocator", "QacCPEngine.solveAllocator",
                               "QacCPEngine.bitsStoreAllocator", "QacCPEngine.reversibleAllocator"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

}  // namespace
