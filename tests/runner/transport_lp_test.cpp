// The LP file that `kalrun -e` writes for a transportation model solves, in
// our library and in the cbc program, to the optimum of the same model built
// by hand in C++.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

constexpr long kSize = 300;

double cost(long i, long j) { return 1 + (i * 7 + j * 13) % 97; }  // 1-based, as in the model

double handBuiltOptimum() {
  QorEnv env;
  std::vector<QorNumVar> x;
  for (long k = 0; k < kSize * kSize; ++k) x.emplace_back(env, 0.0, 1e20);
  QorModel mod(env);
  for (long i = 0; i < kSize; ++i) {
    QorExpr row(env, 0.0);
    for (long j = 0; j < kSize; ++j) row += x[i * kSize + j];
    mod.add(row <= 100.0);
  }
  for (long j = 0; j < kSize; ++j) {
    QorExpr col(env, 0.0);
    for (long i = 0; i < kSize; ++i) col += x[i * kSize + j];
    mod.add(col >= 50.0);
  }
  QorExpr obj(env, 0.0);
  for (long i = 0; i < kSize; ++i)
    for (long j = 0; j < kSize; ++j) obj += cost(i + 1, j + 1) * x[i * kSize + j];
  mod.add(QorObjective(env, obj, QorObjective::Minimize));
  QorVorax vorax(env);
  vorax.getImpl()->setOut(env.getImpl()->getNullStream());
  vorax.extract(mod);
  EXPECT_TRUE(vorax.solve());
  double v = vorax.getObjValue();
  vorax.end();
  env.end();
  return v;
}

double libraryOptimum(const std::string& lp) {
  int status = 0;
  vrxenv* env = VRXLopenVORAX(&status);
  vrxlp* p = VRXLcreateprob(env, &status, "t");
  EXPECT_EQ(VRXLreadcopyprob(env, p, lp.c_str(), nullptr), 0);
  EXPECT_EQ(VRXLlpopt(env, p), 0);
  double v = 0;
  EXPECT_EQ(VRXLgetobjval(env, p, &v), 0);
  VRXLfreeprob(env, &p);
  VRXLcloseVORAX(&env);
  return v;
}

TEST(TransportLp, ExportSolvesToTheHandBuiltOptimum) {
  const std::string dir = std::string(KAL_BINARY_DIR) + "/transport_lp_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::string model = std::string(KAL_SOURCE_DIR) + "/bench/generate/transport.mod";
  std::ofstream(dir + "/t.dat") << "n = " << kSize << ";\n";
  const std::string lp = dir + "/t.lp";
  const std::string cmd = std::string(KAL_BINARY_DIR) + "/kalrun -e " + lp + " " + model + " " + dir +
                          "/t.dat > " + dir + "/out.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const double want = handBuiltOptimum();
  EXPECT_NEAR(libraryOptimum(lp), want, 1e-6);

  // The same file in the cbc program, when it is installed.
  if (std::system("command -v cbc > /dev/null 2>&1") == 0) {
    const std::string run = "cbc " + lp + " solve quit > " + dir + "/cbc.txt 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);
    std::ifstream in(dir + "/cbc.txt");
    std::string line;
    double got = -1;
    while (std::getline(in, line)) {
      for (const std::string key : {"Objective value:", "Optimal - objective value"}) {
        auto at = line.find(key);
        if (at != std::string::npos) got = std::stod(line.substr(at + key.size()));
      }
    }
    EXPECT_NEAR(got, want, 1e-6);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
