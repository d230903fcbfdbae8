// Model import: a problem written by the library comes back as modelling
// objects that solve to the same optimum.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include <unistd.h>

#include "mip/solver/solver.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/env/numeric.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

class VoraxImport : public ::testing::Test {
 protected:
  void SetUp() override {
    int st = 0;
    venv = VRXLopenVORAX(&st);
    lp = VRXLcreateprob(venv, &st, "source");
  }
  void TearDown() override {
    VRXLfreeprob(venv, &lp);
    VRXLcloseVORAX(&venv);
    std::remove(file.c_str());
    env.end();
  }
  // max 2x + 3y + z + 4 over x in 0..10, y in 0..5 integer, z binary, f free:
  // r1: x + y <= 8, r2: 5 <= x + 2y <= 10, r3: f - y >= -100 (f only there),
  // f = pwl(x), z = 1 => x <= 3, a user cut x + y <= 9, an SOS2 over x, y.
  void build() {
    double obj[] = {2, 3, 1, 0}, lb[] = {0, 0, 0, -VRX_INFBOUND}, ub[] = {10, 5, 1, VRX_INFBOUND};
    const char* names[] = {"x", "y", "z", "f"};
    ASSERT_EQ(VRXLnewcols(venv, lp, 4, obj, lb, ub, "CIBC", const_cast<char**>(names)), 0);
    ASSERT_EQ(VRXLchgobjsen(venv, lp, VRX_MAX), 0);
    ASSERT_EQ(VRXLchgobjoffset(venv, lp, 4), 0);
    double rhs[] = {8, 10, -100};
    char sense[] = {'L', 'R', 'G'};
    vrxlong beg[] = {0, 2, 4};
    int ind[] = {0, 1, 0, 1, 3, 1};
    double val[] = {1, 1, 1, 2, 1, -1};
    const char* rows[] = {"r1", "r2", "r3"};
    ASSERT_EQ(VRXLaddrows(venv, lp, 0, 3, 6, rhs, sense, beg, ind, val, nullptr, const_cast<char**>(rows)), 0);
    int r2 = 1;
    double rng = -5;
    ASSERT_EQ(VRXLchgrngval(venv, lp, 1, &r2, &rng), 0);
    double breaks[] = {5}, slopes[] = {1, 2};
    ASSERT_EQ(VRXEaddpwl(venv, lp, 3, 1, breaks, 2, slopes, 0, 0, 0, "pw"), 0);
    int xi = 0;
    double three = 1;
    ASSERT_EQ(VRXLaddindconstr(venv, lp, 2, 0, 1, 3, 'L', &xi, &three, "ind"), 0);
    double cutRhs = 9;
    char cutSense = 'L';
    vrxlong cutBeg = 0;
    int cutInd[] = {0, 1};
    double cutVal[] = {1, 1};
    ASSERT_EQ(VRXLaddusercuts(venv, lp, 1, 2, &cutRhs, &cutSense, &cutBeg, cutInd, cutVal, nullptr), 0);
    char sosType = '2';
    vrxlong sosBeg = 0;
    int sosInd[] = {0, 1};
    double sosWt[] = {1, 2};
    ASSERT_EQ(VRXLaddsos(venv, lp, 1, 2, &sosType, &sosBeg, sosInd, sosWt, nullptr), 0);
    ASSERT_EQ(VRXLwriteprob(venv, lp, file.c_str(), nullptr), 0);
  }
  // Tests run side by side in separate processes: one file per process.
  std::string file = ::testing::TempDir() + "import_test_" + std::to_string(::getpid()) + ".lp";
  vrxenv* venv = nullptr;
  vrxlp* lp = nullptr;
  QorEnv env;
};

}  // namespace

TEST_F(VoraxImport, EveryKindComesBackAndSolvesToTheSameOptimum) {
  build();
  ASSERT_EQ(VRXLmipopt(venv, lp), 0);
  double expected = 0;
  ASSERT_EQ(VRXLgetobjval(venv, lp, &expected), 0);

  QorVorax vorax(env);
  std::ostringstream warnings;
  vorax.getImpl()->setWarning(warnings);
  QorModel model;
  QorObjective objective;
  QorNumVarArray vars(env, 0);
  QorExtractableArray ranges(env, 0), sos1(env, 0), sos2(env, 0), implications(env, 0), lazy(env, 0),
      cuts(env, 0);
  vorax.getImpl()->importModel(model, file.c_str(), objective, vars, ranges, sos1, sos2, implications, lazy, cuts);
  ASSERT_TRUE(model.getImpl());
  EXPECT_STREQ(model.getName(), "source");
  // f is the output of the piecewise-linear constraint and in one row only: folded away.
  ASSERT_EQ(vars.getSize(), 3);
  EXPECT_STREQ(vars.get(0)->getName(), "x");
  EXPECT_EQ(vars.get(1)->getType(), QORINT);
  EXPECT_EQ(vars.get(2)->getType(), QORBOOL);
  ASSERT_EQ(ranges.getSize(), 3);  // the three rows; the fold leaves no equality
  QorRange r2(static_cast<QorRangeI*>(ranges[1]));
  EXPECT_STREQ(r2.getName(), "r2");
  EXPECT_EQ(r2.getLB(), 5);
  EXPECT_EQ(r2.getUB(), 10);
  EXPECT_EQ(QorRange(static_cast<QorRangeI*>(ranges[0])).getLB(), -QorGetInfinity());
  ASSERT_EQ(implications.getSize(), 1);
  EXPECT_STREQ(implications[0]->getName(), "ind");
  EXPECT_EQ(sos1.getSize(), 0);
  EXPECT_EQ(sos2.getSize(), 1);
  EXPECT_EQ(cuts.getSize(), 1);
  EXPECT_EQ(lazy.getSize(), 0);
  EXPECT_EQ(warnings.str(), "");

  vorax.extract(model);
  ASSERT_TRUE(vorax.solve());
  EXPECT_NEAR(vorax.getObjValue(), expected, 1e-6);
}

TEST_F(VoraxImport, TheShortFormWarnsAboutCutsAndAMissingFileIsRefused) {
  build();
  QorVorax vorax(env);
  std::ostringstream warnings;
  vorax.getImpl()->setWarning(warnings);
  QorModel model;
  vorax.getImpl()->importModel(model, file.c_str());
  EXPECT_EQ(warnings.str(), "imported file contains user cuts which are ignored\n");
  QorModel other;
  EXPECT_THROW(vorax.getImpl()->importModel(other, (::testing::TempDir() + "no_such_file.lp").c_str()),
               QorVorax::Exception);
}
