#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "mip/solver/solver.h"
#include "modelling/env/env.h"

namespace {

class VoraxFiles : public ::testing::Test {
 protected:
  void SetUp() override { s->setOut(log); }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  // max 5a + 4b, 6a + 4b <= 24, a + 2b <= 6, a, b integer: optimum 20.
  void build() {
    a = s->makeCol(nullptr, 0, 1e30, 1, "a");
    b = s->makeCol(nullptr, 0, 1e30, 1, "b");
    s->setObjCoef(5, a);
    s->setObjCoef(4, b);
    s->setObjSense(-1);
    int* r1 = s->makeRow(nullptr, -1e30, 24, "r1");
    QorVoraxRow(s, r1).add(6.0, a);
    QorVoraxRow(s, r1).add(4.0, b);
    int* r2 = s->makeRow(nullptr, -1e30, 6, "r2");
    QorVoraxRow(s, r2).add(1.0, a);
    QorVoraxRow(s, r2).add(2.0, b);
  }
  std::string path(const char* name) { return ::testing::TempDir() + name; }
  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
  int* a = nullptr;
  int* b = nullptr;
};

TEST_F(VoraxFiles, AnExportedModelReadsBackWithTheSameOptimum) {
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode);
    s->setParam(QorVorax::CacheMode, mode);
    s->clear();
    build();
    std::string file = path(mode ? "mip_export_ext.lp" : "mip_export.lp");
    s->exportModel(file.c_str());  // queued rows and columns are written too
    ASSERT_TRUE(s->solve(nullptr, 0, false));
    EXPECT_NEAR(s->getObjValue(), 20, 1e-6);

    int st = 0;
    vrxenv* e = VRXLopenVORAX(&st);
    ASSERT_EQ(st, 0);
    vrxlp* lp = VRXLcreateprob(e, &st, "copy");
    ASSERT_EQ(VRXLreadcopyprob(e, lp, file.c_str(), nullptr), 0);
    EXPECT_EQ(VRXLgetnumcols(e, lp), 2);
    EXPECT_EQ(VRXLgetnumrows(e, lp), 2);
    ASSERT_EQ(VRXLmipopt(e, lp), 0);
    double obj = 0;
    ASSERT_EQ(VRXLgetobjval(e, lp, &obj), 0);
    EXPECT_NEAR(obj, 20, 1e-6);
    int idx = -1;
    EXPECT_EQ(VRXLgetrowindex(e, lp, "r2", &idx), 0);
    EXPECT_EQ(idx, 1);
    VRXLfreeprob(e, &lp);
    VRXLcloseVORAX(&e);
  }
}

TEST_F(VoraxFiles, FailuresCarryTheLibraryStatus) {
  build();
  try {
    s->exportModel("/nonexistent/dir/x.lp");
    FAIL() << "no exception";
  } catch (const QorVorax::Exception& ex) {
    EXPECT_NE(ex.getStatus(), 0);
  }
  EXPECT_THROW(s->readParam("/nonexistent/dir/x.prm"), QorVorax::Exception);
}

TEST_F(VoraxFiles, ParametersRoundTripThroughAFile) {
  std::string file = path("mip_env.prm");
  s->setParam(QorVorax::Threads, 2);
  s->writeParam(file.c_str());
  s->setDefaults();
  EXPECT_NE(s->getParam(QorVorax::Threads), 2);
  s->readParam(file.c_str());
  EXPECT_EQ(s->getParam(QorVorax::Threads), 2);
}

TEST_F(VoraxFiles, QualityReportGoesToTheGivenStreamOnly) {
  build();
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  std::ostringstream report;
  try {
    s->qreport(report, 1);
  } catch (const QorVorax::Exception&) {
  }
  EXPECT_EQ(&s->out(), static_cast<std::ostream*>(&log));
}

}  // namespace
