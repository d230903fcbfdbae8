// Counters, informations by id, gap and memory figures of a tree-search engine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/engine/allocators.h"
#include "engine_fixture.h"

namespace {

using kal_test::EngineTest;
using kal_test::ModelEngine;
using kal_test::Vars;

TEST_F(EngineTest, InformationsFollowTheSearch) {
  makeEngine(layerVars({{0, 3}, {0, 3}, {0, 7}}), [](ModelEngine* e, const Vars& v) { e->add(QacNeq(v[0], v[1])); });
  engine->startSearch();
  // Before the first step: every variable unbound, 2 + 2 + 3 bits of search space.
  EXPECT_EQ(engine->getNumberOfUnboundModelVariables(), 3);
  EXPECT_DOUBLE_EQ(engine->getLogSearchSpace(), 7.0);
  long solutions = 0;
  while (engine->searchNext()) ++solutions;
  EXPECT_EQ(solutions, 96);
  EXPECT_EQ(engine->getIntInfo(15), 96);                                          // NumberOfSolutions
  EXPECT_EQ(engine->getIntInfo(11), QacCPEngineParam::SearchHasFailedNormally);  // FailStatus
  EXPECT_EQ(engine->getIntInfo(3), engine->getNumberOfBranches());
  EXPECT_GE(engine->getNumberOfBranches(), 95);
  EXPECT_EQ(engine->getIntInfo(6), engine->getNumberOfEngineVariables());
  EXPECT_GT(engine->getEngineMemoryUsage(), 0);
  EXPECT_EQ(engine->getIntInfo(8), engine->getEngineMemoryUsage() + engine->getSearchMemoryUsage());
  EXPECT_EQ(engine->getNumInfo(2021), engine->getAverageFailDepth());
  EXPECT_EQ(engine->getIntInfo(99999), 0);
  engine->endSearch();
}

TEST_F(EngineTest, GapIsZeroOnAFixedSolutionAndInfiniteWithout) {
  makeEngine(layerVars({{0, 9}}), [](ModelEngine* e, const Vars& v) {
    QacZTRIntExpI* criteria[1] = {v[0]};
    e->setObjective(e->createObjective(e->getManager(), QacObjective::Simple, QacObjective::Minimize, 1, criteria, nullptr));
  });
  engine->startSearch();
  EXPECT_EQ(engine->getGap(), std::numeric_limits<double>::infinity());
  ASSERT_EQ(engine->searchNext(), 1);
  EXPECT_EQ(engine->getGap(), 0);
  while (engine->searchNext()) {
  }
  // No state answers after the search.
  EXPECT_EQ(engine->getGap(), std::numeric_limits<double>::infinity());
  engine->endSearch();
}

TEST_F(EngineTest, TheMemoryReportHasThirteenAlignedLines) {
  makeEngine(layerVars({{0, 3}, {0, 3}}), [](ModelEngine* e, const Vars& v) { e->add(QacNeq(v[0], v[1])); });
  engine->startSearch();
  ASSERT_EQ(engine->searchNext(), 1);
  for (bool stacks : {false, true}) {
    std::ostringstream out;
    if (stacks) engine->dumpMemoryInfos(out);
    else engine->dump(out);
    std::istringstream in(out.str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 13u) << out.str();
    const char* labels[] = {"Engine memory used = ", "  Standard heap    = ", "  Global heap      = ",
                            "  Persistent heap  = ", "  Solve heap       = ", "  Tree bits        = ",
                            "  Layer memory     = ", "Search memory used = ", "  Trail stack      = ",
                            "  Or stack         = ", "  And stack        = ", "  Search stack     = ",
                            "  Queue            = "};
    for (size_t i = 0; i < 13; ++i) {
      EXPECT_EQ(lines[i].substr(0, 21), labels[i]) << i;
      EXPECT_GE(std::stol(lines[i].substr(21)), 0) << lines[i];
    }
    EXPECT_EQ(lines[0], "Engine memory used = " + std::to_string(engine->getEngineMemoryUsage()));
    EXPECT_EQ(lines[7], "Search memory used = " + std::to_string(engine->getSearchMemoryUsage()));
    EXPECT_EQ(lines[4], "  Solve heap       = " + std::to_string(stacks ? engine->getSolveAllocator()->getStackMemory()
                                                                         : engine->getSolveAllocator()->getMemoryUsage()));
    // Only the engine's report adds the meter's list.
    if (!stacks) {
      EXPECT_EQ(lines.size(), 13u);
    }
  }
  engine->endSearch();
}

TEST_F(EngineTest, TheSendLowerBoundGoalReportsTheObjectivesMinimumOnce) {
  makeEngine(layerVars({{3, 9}}), [](ModelEngine* e, const Vars& v) {
    QacZTRIntExpI* criteria[1] = {v[0]};
    e->setObjective(e->createObjective(e->getManager(), QacObjective::Simple, QacObjective::Minimize, 1, criteria, nullptr));
  });
  long bounds = 0;
  on(QacSearchInfoType::LOWERBOUND, [&](long) { ++bounds; });
  engine->startSearch();
  QacZTRGoalI* goal = engine->makeSendLowerBound();
  std::ostringstream text;
  goal->display(text);
  EXPECT_EQ(text.str(), "QacSendLowerBound");
  EXPECT_EQ(goal->execute(), nullptr);
  ASSERT_NE(engine->getQacLowerBound(), nullptr);
  EXPECT_EQ((*engine->getQacLowerBound())[0], 3.0);
  EXPECT_EQ(bounds, 1);
  // The same bound again is not news.
  goal->execute();
  EXPECT_EQ(bounds, 1);
  engine->endSearch();
}

}  // namespace
