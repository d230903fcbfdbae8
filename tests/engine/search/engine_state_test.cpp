// The engine state of the search goals: its parameters agree with the
// engine's catalog (identifier, type, default) and are read from a set by
// identifier; scratch arrays keep their content as they grow.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/memory/allocators.h"
#include "engine/core/params/catalog.h"
#include "engine/search/engine_state.h"
#include "search_test_support.h"

namespace {

struct Row {
  const char* name;
  long id;
  bool integer;
  double value;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
#define QAC_ROW_INT(name, id, value) rows.push_back({#name, id, true, static_cast<double>(value)});
#define QAC_ROW_NUM(name, id, value) rows.push_back({#name, id, false, value});
  QAC_SEARCH_PARAMETERS(QAC_ROW_INT, QAC_ROW_NUM)
#undef QAC_ROW_INT
#undef QAC_ROW_NUM
  return rows;
}

TEST(SearchParameters, AgreeWithTheCatalog) {
  QacMassAllocator allocator(nullptr, "catalog");
  QacCatalog catalog(&allocator);
  const QacParameterCatalog* params = catalog.getParameterCatalog();
  for (const Row& r : Rows()) {
    const QacParameterCatalog::Descriptor* d = params->getDescriptorByName(r.name);
    ASSERT_NE(d, nullptr) << r.name;
    EXPECT_EQ(d->id, r.id) << r.name;
    EXPECT_EQ(d->type == QacCommon::Int, r.integer) << r.name;
    EXPECT_EQ(d->defaultValue, r.value) << r.name;
  }
}

// Answers every identifier with a value made from it.
struct FakeSet {
  long getIntParameter(long id) const { return id * 10; }
  double getNumParameter(long id) const { return id / 4.0; }
};

TEST(SearchParameters, ReadByIdentifier) {
  QacSearchParameters p;
  p.readFrom(FakeSet());
  EXPECT_EQ(p.IntVarEquilibriumAtMost, 11270);
  EXPECT_EQ(p.IntegerPortfolioVersion, 1530);
  EXPECT_EQ(p.ImpactTolerance, 1347 / 4.0);
  EXPECT_EQ(p.VarChooserBlockRange, 1349 / 4.0);
}

TEST(GoalEngineState, ScratchArraysGrowAndKeepTheirContent) {
  kal_test::SearchStore s(std::vector<kal_test::Domain>{{1, 2, 3}});
  QacGoalEngineState state(s.m());
  double* e = state.getEvaluations(3);
  e[0] = 1.5;
  e[2] = -2;
  double* grown = state.getEvaluations(100);
  EXPECT_EQ(grown[0], 1.5);
  EXPECT_EQ(grown[2], -2);
  EXPECT_EQ(grown[99], 0);
  long n = 0;
  long* values = state.getDomainValues(s.vars[0], &n);
  EXPECT_EQ(std::vector<long>(values, values + n), (std::vector<long>{1, 2, 3}));
  EXPECT_EQ(QacGoalEngineState::Find(s.m()), &state);
}

TEST(GoalEngineState, LargeDomainsGiveBoundsAndDrawnValues) {
  kal_test::SearchStore wide;
  QacZTRIntVarI* x = QacZTRNewIntVar(wide.m(), -50000, 50000, nullptr);
  x->removeValue(7);
  QacGoalEngineState state(wide.m());
  long n = 0;
  long* values = state.getDomainValues(x, &n);
  ASSERT_EQ(n, 102);
  EXPECT_EQ(values[0], -50000);
  EXPECT_EQ(values[1], 50000);
  for (long i = 2; i < n; ++i) EXPECT_TRUE(x->isInDomain(values[i])) << values[i];
}

TEST(GoalEngineState, FindsOnlyLiveStates) {
  kal_test::SearchStore s;
  {
    QacGoalEngineState state(s.m());
    EXPECT_EQ(QacGoalEngineState::Find(s.m()), &state);
  }
  EXPECT_EQ(QacGoalEngineState::Find(s.m()), nullptr);
}

}  // namespace
