// Searches of the tree-search engine: every solution of small satisfaction
// models against brute force, proven optima, limits and stop causes, misuse.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "engine/core/alldiff/alldiff.h"
#include "engine/core/base/exception.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/manager/search.h"
#include "engine_fixture.h"

namespace {

using kal_test::EngineTest;
using kal_test::ModelEngine;
using kal_test::Vars;
using Domains = std::vector<std::pair<long, long>>;

struct SatCase {
  const char* name;
  Domains domains;
  ModelEngine::Build post;
  std::function<bool(const std::vector<long>&)> holds;
};

void PrintTo(const SatCase& c, std::ostream* os) { *os << c.name; }

const SatCase satCases[] = {
    {"x != y", {{0, 3}, {0, 3}}, [](ModelEngine* e, const Vars& v) { e->add(QacNeq(v[0], v[1])); },
     [](auto& x) { return x[0] != x[1]; }},
    {"x < y", {{0, 4}, {0, 4}}, [](ModelEngine* e, const Vars& v) { e->add(QacGt(v[1], v[0])); },
     [](auto& x) { return x[0] < x[1]; }},
    {"all different", {{0, 2}, {0, 2}, {0, 2}},
     [](ModelEngine* e, const Vars& v) { e->add(QacAllDiff(e->getManager(), 3, const_cast<QacZTRIntVarI**>(v.data()))); },
     [](auto& x) { return x[0] != x[1] && x[1] != x[2] && x[0] != x[2]; }},
    {"pigeons", {{0, 1}, {0, 1}, {0, 1}},
     [](ModelEngine* e, const Vars& v) { e->add(QacAllDiff(e->getManager(), 3, const_cast<QacZTRIntVarI**>(v.data()))); },
     [](auto& x) { return x[0] != x[1] && x[1] != x[2] && x[0] != x[2]; }},
    {"negative and wide", {{-3, 3}, {-100, 100}},
     [](ModelEngine* e, const Vars& v) {
       e->add(QacEq(v[0], v[1]));
       e->add(QacNeqCst(v[0], 0));
     },
     [](auto& x) { return x[0] == x[1] && x[0] != 0; }},
    {"no constraint", {{0, 1}, {5, 7}}, nullptr, [](auto&) { return true; }},
    {"fixed variable", {{2, 2}, {0, 3}}, [](ModelEngine* e, const Vars& v) { e->add(QacLe(v[1], v[0])); },
     [](auto& x) { return x[1] <= x[0]; }},
};

class SatTest : public EngineTest, public ::testing::WithParamInterface<SatCase> {};

// Every assignment of the domains that the predicate accepts.
std::set<std::vector<long>> bruteForce(const Domains& domains, const std::function<bool(const std::vector<long>&)>& holds) {
  std::set<std::vector<long>> out;
  std::vector<long> x;
  std::function<void(size_t)> walk = [&](size_t i) {
    if (i == domains.size()) {
      if (holds(x)) out.insert(x);
      return;
    }
    for (long v = domains[i].first; v <= domains[i].second; ++v) {
      x.push_back(v);
      walk(i + 1);
      x.pop_back();
    }
  };
  walk(0);
  return out;
}

TEST_P(SatTest, EnumeratesEverySolutionOnce) {
  const SatCase& c = GetParam();
  makeEngine(layerVars(c.domains), c.post);
  const auto found = allSolutions();
  const std::set<std::vector<long>> unique(found.begin(), found.end());
  EXPECT_EQ(unique.size(), found.size()) << "a solution came twice";
  EXPECT_EQ(unique, bruteForce(c.domains, c.holds));
  EXPECT_EQ(engine->getNumberOfSolutions(), static_cast<long>(found.size()));
  EXPECT_EQ(engine->getFailStatus(), QacCPEngineParam::SearchHasFailedNormally);
}

INSTANTIATE_TEST_SUITE_P(Models, SatTest, ::testing::ValuesIn(satCases));

TEST_F(EngineTest, SecondSearchFindsTheSameSolutionsWithoutConvertingAgain) {
  makeEngine(layerVars({{0, 2}, {0, 2}}), [](ModelEngine* e, const Vars& v) { e->add(QacNeq(v[0], v[1])); });
  const auto first = allSolutions();
  const auto second = allSolutions();
  EXPECT_EQ(first.size(), 6u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(engine->conversions, 1);
}

TEST_F(EngineTest, SolutionCallbackSeesEachSolutionWithItsValues) {
  makeEngine(layerVars({{0, 1}, {0, 1}}), [](ModelEngine* e, const Vars& v) { e->add(QacNeq(v[0], v[1])); });
  std::vector<std::vector<long>> seen;
  std::vector<unsigned> modes;
  on(QacSearchInfoType::SOLUTION, [&](long) {
    const long* values = engine->getSolutionValues();
    seen.push_back({values[0], values[1]});
    modes.push_back(engine->getStateMode());
  });
  const auto found = allSolutions();
  EXPECT_EQ(seen, found);
  // Handlers read the kept solution, not the live search.
  EXPECT_EQ(modes, (std::vector<unsigned>{1, 1}));
}

TEST_F(EngineTest, ReportsTheSearchEventsInOrder) {
  makeEngine(layerVars({{0, 1}}), nullptr);
  std::vector<long> events;
  for (long t : {QacSearchInfoType::EXTRACTION_STARTS, QacSearchInfoType::EXTRACTION_ENDS,
                 QacSearchInfoType::INITIAL_PROPAGATION_STARTS, QacSearchInfoType::INITIAL_PROPAGATION_ENDS,
                 QacSearchInfoType::SEARCH_STARTS, QacSearchInfoType::SOLUTION, QacSearchInfoType::PROOF,
                 QacSearchInfoType::SEARCH_ENDS})
    on(t, [&](long type) { events.push_back(type); });
  allSolutions();
  using namespace QacSearchInfoType;
  EXPECT_EQ(events, (std::vector<long>{EXTRACTION_STARTS, EXTRACTION_ENDS, SEARCH_STARTS,
                                       INITIAL_PROPAGATION_STARTS, INITIAL_PROPAGATION_ENDS, SOLUTION, SOLUTION,
                                       PROOF, SEARCH_ENDS}));
}

// ---------------------------------------------------------------------------
// Optimisation

struct OptCase {
  const char* name;
  QacObjective::Direction direction;
  Domains domains;
  ModelEngine::Build post;
  long optimum;
};

void PrintTo(const OptCase& c, std::ostream* os) { *os << c.name; }

const OptCase optCases[] = {
    {"min x, x > y, y >= 2", QacObjective::Minimize, {{0, 9}, {0, 9}},
     [](ModelEngine* e, const Vars& v) {
       e->add(QacGt(v[0], v[1]));
       e->add(QacGeCst(v[1], 2, 0));
     },
     3},
    {"max x, x < y, y != 8", QacObjective::Maximize, {{0, 9}, {0, 8}},
     [](ModelEngine* e, const Vars& v) {
       e->add(QacGt(v[1], v[0]));
       e->add(QacNeqCst(v[1], 8));
     },
     6},
    {"max x over negatives", QacObjective::Maximize, {{-50, -5}, {-50, -5}},
     [](ModelEngine* e, const Vars& v) { e->add(QacGt(v[1], v[0])); }, -6},
};

class OptTest : public EngineTest, public ::testing::WithParamInterface<OptCase> {};

TEST_P(OptTest, EachStepImprovesAndTheLastIsOptimal) {
  const OptCase& c = GetParam();
  makeEngine(layerVars(c.domains), [&c](ModelEngine* e, const Vars& v) {
    c.post(e, v);
    QacZTRIntExpI* criteria[1] = {v[0]};
    e->setObjective(e->createObjective(e->getManager(), QacObjective::Simple, c.direction, 1, criteria, nullptr));
  });
  std::vector<long> values;
  engine->startSearch();
  while (engine->searchNext()) values.push_back(engine->vars[0]->getValue());
  ASSERT_FALSE(values.empty());
  for (size_t i = 1; i < values.size(); ++i) {
    if (c.direction == QacObjective::Minimize) EXPECT_LT(values[i], values[i - 1]);
    else EXPECT_GT(values[i], values[i - 1]);
  }
  EXPECT_EQ(values.back(), c.optimum);
  EXPECT_EQ(engine->getObjValue(0), double(c.optimum));
  EXPECT_EQ(engine->getFailStatus(), QacCPEngineParam::SearchHasFailedNormally);
  engine->endSearch();
}

INSTANTIATE_TEST_SUITE_P(Models, OptTest, ::testing::ValuesIn(optCases));

TEST_F(EngineTest, SecondObjectiveIsRefused) {
  makeEngine(layerVars({{0, 3}}), nullptr);
  engine->startSearch();
  engine->endSearch();
  QacZTRIntExpI* criteria[1] = {engine->vars[0]};
  auto* objective = engine->createObjective(engine->getManager(), QacObjective::Simple, QacObjective::Minimize, 1,
                                            criteria, nullptr);
  engine->setObjective(objective);
  try {
    engine->setObjective(objective);
    FAIL() << "a second objective was taken";
  } catch (const QacException& e) {
    EXPECT_STREQ(e.getMessage(), "QorCP can not handle more than one objective object");
  }
}

// ---------------------------------------------------------------------------
// Limits and stops

TEST_F(EngineTest, TimeLimitReachedBeforeTheStartSkipsConversionAndStopsByLimit) {
  makeEngine(layerVars({{0, 3}}), nullptr);
  cpi.setNumParameter(QacCPEngineParam::TimeLimit, 0);
  engine->startSearch();
  EXPECT_EQ(engine->conversions, 0);
  EXPECT_EQ(engine->searchNext(), 0);
  EXPECT_EQ(engine->getStateMode(), 2u);
  EXPECT_EQ(engine->getFailStatus(), QacCPEngineParam::SearchStoppedByLimit);
  engine->endSearch();
}

TEST_F(EngineTest, TimeLimitStopsARunningSearch) {
  // 11 pigeons in 10 holes, told apart pair by pair: a long proof.
  makeEngine(layerVars(Domains(11, {0, 9})), [](ModelEngine* e, const Vars& v) {
    for (size_t i = 0; i < v.size(); ++i)
      for (size_t j = i + 1; j < v.size(); ++j) e->add(QacNeq(v[i], v[j]));
  });
  cpi.setNumParameter(QacCPEngineParam::TimeLimit, 0.05);
  engine->startSearch();
  EXPECT_EQ(engine->searchNext(), 0);
  EXPECT_EQ(engine->getFailStatus(), QacCPEngineParam::SearchStoppedByLimit);
  EXPECT_LT(engine->getSolveTime(), 5.0);
  engine->endSearch();
}

struct StopCase {
  const char* name;
  long pigeons;                                // extra variables that fit in one hole fewer
  long type;                                   // the report that tests the budget
  std::function<bool(QacCPEngineI*)> reached;  // the budget is used up
  std::function<void(QacCPEngineI*)> expect;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const StopCase stopCases[] = {
    {"fail limit", 5, QacSearchInfoType::PERIODIC, [](QacCPEngineI* e) { return e->getNumberOfFails() >= 5; },
     [](QacCPEngineI* e) { EXPECT_LE(e->getNumberOfFails(), 6); }},
    {"branch limit", 0, QacSearchInfoType::PERIODIC, [](QacCPEngineI* e) { return e->getNumberOfBranches() >= 20; },
     [](QacCPEngineI* e) { EXPECT_LE(e->getNumberOfBranches(), 21); }},
    {"solution limit", 0, QacSearchInfoType::SOLUTION, [](QacCPEngineI* e) { return e->getNumberOfSolutions() >= 3; },
     [](QacCPEngineI* e) { EXPECT_EQ(e->getNumberOfSolutions(), 3); }},
};

class StopTest : public EngineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StopsWithTheLimitStatus) {
  const StopCase& c = GetParam();
  // 4 variables of 5 values, pairwise different and partly ordered: 20
  // solutions; pigeons after them make every branch fail instead.
  Domains domains(4, {0, 4});
  domains.insert(domains.end(), c.pigeons, {0, c.pigeons - 2});
  makeEngine(layerVars(domains), [](ModelEngine* e, const Vars& v) {
    for (size_t i = 0; i < v.size(); ++i)
      for (size_t j = i + 1; j < v.size(); ++j) e->add(QacNeq(v[i], v[j]));
    e->add(QacGt(v[0], v[1]));
    e->add(QacGt(v[1], v[2]));
  });
  on(c.type, [&](long) {
    if (c.reached(engine.get())) engine->stopSearchByLimit();
  });
  long solutions = 0;
  engine->startSearch();
  while (engine->searchNext()) ++solutions;
  EXPECT_EQ(engine->getFailStatus(), QacCPEngineParam::SearchStoppedByLimit);
  EXPECT_LT(solutions, 20);
  c.expect(engine.get());
  engine->endSearch();
}

INSTANTIATE_TEST_SUITE_P(Limits, StopTest, ::testing::ValuesIn(stopCases));

TEST_F(EngineTest, AbortStopsTheSearchUntilCleared) {
  makeEngine(layerVars(Domains(3, {0, 3})), nullptr);
  on(QacSearchInfoType::SOLUTION, [&](long) {
    if (engine->getNumberOfSolutions() == 2) engine->abortSearch();
  });
  long solutions = 0;
  engine->startSearch();
  while (engine->searchNext()) ++solutions;
  EXPECT_EQ(solutions, 2);
  EXPECT_EQ(engine->isAbortCaught(), 1);
  EXPECT_EQ(engine->getFailStatus(), QacCPEngineParam::SearchStoppedByAbort);
  engine->endSearch();
  // An abort on a stopped manager changes nothing; clearing lets the next search run whole.
  engine->clearAbort();
  EXPECT_EQ(engine->isAbortCaught(), 0);
  engine->setOutputCallbackMap(nullptr);
  EXPECT_EQ(allSolutions().size(), 64u);
}

// ---------------------------------------------------------------------------
// Misuse and lifecycle

long wrongContextCode(const std::function<void()>& f, std::string* message) {
  try {
    f();
  } catch (const QacException& e) {
    *message = e.getMessage();
    return e.getCode();
  }
  return 0;
}

TEST_F(EngineTest, MisusedEntryPointsRaiseTheWrongContextError) {
  makeEngine(layerVars({{0, 3}}), nullptr);
  std::string message;
  EXPECT_EQ(wrongContextCode([&] { engine->searchNext(); }, &message), 1113);
  EXPECT_EQ(message, "Wrong context: QacCPEngine::searchNext() must be called after search started.");
  EXPECT_EQ(wrongContextCode([&] { engine->restartSearch(); }, &message), 1113);
  EXPECT_EQ(message, "Wrong context: QacCPEngine::restartSearch() must be called after search started.");
  engine->startSearch();
  ASSERT_EQ(engine->searchNext(), 1);
  // Between two steps, a nested solve is refused; so is adding a constraint.
  EXPECT_EQ(wrongContextCode([&] { engine->solve(QacGoalTrueAux(engine->getManager()), 0); }, &message), 1113);
  EXPECT_EQ(message, "Wrong context: You cannot call QorCP::solve here.");
  engine->endSearch();
  EXPECT_EQ(wrongContextCode([&] { engine->add(QacNeqCst(engine->vars[0], 1)); }, &message), -1);
  EXPECT_EQ(message, "You cannot call QorCP::add here");
  EXPECT_EQ(engine->getSolverEntryDepth(), 0);
}

TEST_F(EngineTest, StartingTwiceEndsTheFirstSearchSilently) {
  makeEngine(layerVars({{0, 3}}), nullptr);
  int ends = 0;
  on(QacSearchInfoType::SEARCH_ENDS, [&](long) { ++ends; });
  engine->startSearch();
  ASSERT_EQ(engine->searchNext(), 1);
  engine->startSearch();
  EXPECT_EQ(ends, 0);
  long solutions = 0;
  while (engine->searchNext()) ++solutions;
  EXPECT_EQ(solutions, 4);
  engine->endSearch();
  EXPECT_EQ(ends, 1);
}

TEST_F(EngineTest, AnEngineGivenAManagerLeavesItAlive) {
  QacZTRManagerI manager(1, nullptr);
  {
    QacCPEngineI shared(nullptr, &allocator, 0, &manager);
    EXPECT_EQ(shared.ownsManager(), 0);
    EXPECT_EQ(shared.getManager(), &manager);
  }
  manager.reset();
  QacCPEngineI own(nullptr, &allocator, -1, nullptr);
  EXPECT_EQ(own.ownsManager(), 1);
  EXPECT_NE(own.getManager(), nullptr);
}

TEST_F(EngineTest, CreateInterpretsTheParameters) {
  QacCPEngineI* e = QacCPEngineI::Create(nullptr, &allocator, -1, nullptr);
  e->setIntParameter(QacCPEngineParam::LogVerbosity, QacCPEngineParam::Quiet);
  e->setIntParameter(QacCPEngineParam::LogPeriod, 1000);
  EXPECT_EQ(e->getLogPeriod(), -1000);
  e->setIntParameter(QacCPEngineParam::LogVerbosity, QacCPEngineParam::Terse);
  EXPECT_EQ(e->getLogPeriod(), 1000);
  EXPECT_EQ(e->getNextLogBranch(), 1000);
  e->interpretIntParameter(QacCPEngineParam::FloatDisplay, 12);
  EXPECT_EQ(e->getManager()->getFloatDisplay(), 1);
  e->setIntParameter(QacCPEngineParam::FloatDisplay, 10);
  EXPECT_EQ(e->getManager()->getFloatDisplay(), 3);
  try {
    e->setIntParameter(99999, 1);
    ADD_FAILURE() << "an unknown id was taken";
  } catch (const QacException& x) {
    EXPECT_EQ(x.getCode(), 1075);
  }
  e->destroy(&allocator);
}

}  // namespace
