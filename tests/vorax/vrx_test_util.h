// Small builders shared by the library tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorax.h"

struct VrxFixture : ::testing::Test {
  vrxenv* env = nullptr;
  vrxlp* lp = nullptr;
  void SetUp() override {
    int st = -1;
    env = VRXLopenVORAX(&st);
    ASSERT_EQ(st, 0);
    lp = VRXLcreateprob(env, &st, "test");
    ASSERT_EQ(st, 0);
  }
  void TearDown() override {
    VRXLfreeprob(env, &lp);
    VRXLcloseVORAX(&env);
  }
  // adds columns: objective, bounds, types ("" for continuous)
  void cols(const std::vector<double>& obj, const std::vector<double>& lb, const std::vector<double>& ub,
            const std::string& types = "", const std::vector<std::string>& names = {}) {
    std::vector<char*> np;
    for (auto& n : names) np.push_back(const_cast<char*>(n.c_str()));
    ASSERT_EQ(VRXLnewcols(env, lp, (int)obj.size(), obj.data(), lb.data(), ub.data(),
                          types.empty() ? nullptr : types.c_str(), names.empty() ? nullptr : np.data()),
              0);
  }
  // adds one row from dense coefficients
  void row(const std::vector<double>& a, char sense, double rhs, double rng = 0, const std::string& name = "") {
    std::vector<int> idx;
    std::vector<double> val;
    for (int j = 0; j < (int)a.size(); ++j)
      if (a[j] != 0) {
        idx.push_back(j);
        val.push_back(a[j]);
      }
    vrxlong beg = 0;
    char* nm = const_cast<char*>(name.c_str());
    ASSERT_EQ(VRXLaddrows(env, lp, 0, 1, (vrxlong)idx.size(), &rhs, &sense, &beg, idx.data(), val.data(), nullptr,
                          name.empty() ? nullptr : &nm),
              0);
    if (sense == 'R') {
      int i = VRXLgetnumrows(env, lp) - 1;
      ASSERT_EQ(VRXLchgrngval(env, lp, 1, &i, &rng), 0);
    }
  }
  double objval() {
    double v = 0;
    EXPECT_EQ(VRXLgetobjval(env, lp, &v), 0);
    return v;
  }
  std::vector<double> x() {
    std::vector<double> v(VRXLgetnumcols(env, lp));
    if (!v.empty()) {
      EXPECT_EQ(VRXLgetx(env, lp, v.data(), 0, (int)v.size() - 1), 0);
    }
    return v;
  }
  std::string errorText(int st) {
    char buf[VRX_ERRBUF_SIZE];
    VRXLgeterrorstring(env, st, buf);
    return buf;
  }
};
