// Pool filters of the MIP solver object: records kept here, sent to the
// library lazily; populate through the solver object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

class VoraxFilters : public ::testing::Test {
 protected:
  void SetUp() override {
    s->setOut(log);
    const char* names[] = {"a", "b", "c", "d"};
    for (const char* n : names) vars.add(QorNumVar(env, 0, 1, QORBOOL, n));
    QorNumExprArg sum = QorNumExprArg(vars.get(0));
    for (long k = 1; k < 4; ++k) sum = sum + QorNumExprArg(vars.get(k));
    model.add(sum <= 2);
    model.add(QorObjective(env, sum, QorObjective::Maximize));
    vorax.extract(model);
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  QorNumArray nums(std::initializer_list<double> w) {
    QorNumArray a(env, 0);
    for (double v : w) a.add(v);
    return a;
  }
  QorNumVarArray pick(std::initializer_list<long> which) {
    QorNumVarArray a(env, 0);
    for (long k : which) a.add(vars(k));
    return a;
  }
  int inLibrary() { return VRXLgetsolnpoolnumfilters(s->getVoraxEnv(), s->getVoraxLP()); }
  QorEnv env;
  std::ostringstream log;
  QorNumVarArray vars{env, 0};
  QorModel model{env};
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
};

TEST_F(VoraxFilters, PopulateFillsThePoolThroughTheSolverObject) {
  ASSERT_TRUE(s->populate());
  EXPECT_EQ(s->getSolnPoolNsolns(), 11);
  EXPECT_EQ(s->getVoraxStatus(), QorVorax::OptimalPopulated);
  EXPECT_NEAR(s->getObjValue(), 2, 1e-9);
}

TEST_F(VoraxFilters, FiltersAreSentOnlyWhenTheProblemIsFlushed) {
  s->addRangeFilter(-1e20, 1, pick({0, 1}), nums({1, 1}), "ab");
  s->addDiversityFilter(1, 1e20, pick({2, 3}), nums({1, 1}), nums({0, 0}), "cd");
  EXPECT_EQ(s->getNfilters(), 2);
  EXPECT_EQ(inLibrary(), 0);
  s->flush(1);
  EXPECT_EQ(inLibrary(), 2);
  int* third = s->addRangeFilter(0, 4, pick({0, 1, 2, 3}), nums({1, 1, 1, 1}), "all");
  EXPECT_EQ(inLibrary(), 2);
  s->flush(1);
  EXPECT_EQ(inLibrary(), 3);
  // a deletion empties the library's list; the next flush sends the rest
  s->delFilter(s->getFilterIndex("ab"));
  EXPECT_EQ(inLibrary(), 0);
  EXPECT_EQ(*third, 1);
  s->flush(1);
  EXPECT_EQ(inLibrary(), 2);
}

TEST_F(VoraxFilters, PopulateKeepsOnlyWhatTheFiltersAdmit) {
  s->addRangeFilter(-1e20, 1, pick({0, 1}), nums({1, 1}), "ab");
  ASSERT_TRUE(s->populate());
  long long n = s->getSolnPoolNsolns();
  // subsets of at most two with at most one of a and b: 1 + 4 + 5
  EXPECT_EQ(n, 10);
  for (long k = 0; k < n; ++k)
    EXPECT_LE(s->getValue(vars.get(0), k) + s->getValue(vars.get(1), k), 1 + 1e-9);
}

TEST_F(VoraxFilters, GettersReadTheRecords) {
  int* d = s->addDiversityFilter(0.5, 3, pick({1, 3}), nums({2, 4}), nums({1, 0}), "twice");
  s->addRangeFilter(-1, 1, pick({0}), nums({5}), "twice");
  s->addRangeFilter(-1, 1, pick({0}), nums({5}), nullptr);
  EXPECT_EQ(s->getFilterIndex("twice"), d);
  EXPECT_EQ(s->getFilterType(d), QorVoraxI::DiversityFilter);
  EXPECT_EQ(s->getFilterLowerBound(d), 0.5);
  EXPECT_EQ(s->getFilterUpperBound(d), 3);
  QorNumVarArray got(env, 0);
  s->getFilterVars(d, got);
  ASSERT_EQ(got.getSize(), 2);
  EXPECT_EQ(got.get(1), vars.get(3));
  QorNumArray w(env, 0), r(env, 0);
  s->getFilterWeights(d, w);
  s->getFilterRefVals(d, r);
  EXPECT_EQ(w[1], 4);
  EXPECT_EQ(r[0], 1);
  int range = 1;
  s->getFilterRefVals(&range, r);
  EXPECT_EQ(r.getSize(), 0);
  try {
    s->getFilterIndex("none");
    FAIL() << "no exception";
  } catch (const QorVorax::Exception& e) {
    EXPECT_STREQ(e.getMessage(), "unknown filter name");
    EXPECT_EQ(e.getStatus(), -1);
  }
  s->delFilters();
  EXPECT_EQ(s->getNfilters(), 0);
}

TEST_F(VoraxFilters, RemovedColumnsLeaveTheRecords) {
  int* f = s->addDiversityFilter(0, 9, pick({0, 1, 2}), nums({1, 2, 3}), nums({1, 1, 0}), nullptr);
  // column b goes: the last entry (c) moves into its place
  s->removeColumn(s->getVarIndexOrException(reinterpret_cast<const QorExtractableI*>(vars.get(1))));
  QorNumVarArray got(env, 0);
  s->getFilterVars(f, got);
  ASSERT_EQ(got.getSize(), 2);
  EXPECT_EQ(got.get(0), vars.get(0));
  EXPECT_EQ(got.get(1), vars.get(2));
  QorNumArray w(env, 0);
  s->getFilterWeights(f, w);
  EXPECT_EQ(w[1], 3);
}

TEST_F(VoraxFilters, FilterFilesComeBackAsRecords) {
  s->addDiversityFilter(1, 4, pick({0, 3}), nums({1, 2}), nums({1, 0}), "far");
  s->addRangeFilter(0, 1, pick({2}), nums({1}), nullptr);
  const std::string file = testing::TempDir() + "vorax_filters.flt";
  s->writeFilters(file.c_str());
  s->delFilters();
  QorCarray<int*> cells;
  s->readFilters(file.c_str(), cells);
  ASSERT_EQ(cells.num, 2);
  EXPECT_EQ(s->getNfilters(), 2);
  EXPECT_EQ(*s->getFilterIndex("far"), 0);
  QorNumVarArray got(env, 0);
  s->getFilterVars(cells[0], got);
  ASSERT_EQ(got.getSize(), 2);
  EXPECT_EQ(got.get(1), vars.get(3));
  EXPECT_EQ(s->getFilterType(cells[1]), QorVoraxI::RangeFilter);
  EXPECT_EQ(inLibrary(), 2);
  std::remove(file.c_str());
}

}  // namespace
