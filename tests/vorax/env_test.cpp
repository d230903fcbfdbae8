// Environment, error texts, channels and parameters.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "vrx_test_util.h"

namespace {

using Env = VrxFixture;

TEST(VrxEnvRecord, StartsWithTheSignatureAndCarriesTheInnerHandleAtByte24) {
  int st = -1;
  vrxenv* env = VRXLopenVORAX(&st);
  ASSERT_EQ(st, 0);
  uint32_t magic;
  std::memcpy(&magic, env, 4);
  EXPECT_EQ(magic, 0x56725865u);
  void* inner;
  std::memcpy(&inner, reinterpret_cast<char*>(env) + 24, sizeof inner);
  EXPECT_NE(inner, nullptr);
  EXPECT_EQ(VRXLcloseVORAX(&env), 0);
  EXPECT_EQ(env, nullptr);
  EXPECT_EQ(VRXLcloseVORAX(&env), 0);  // a null handle is accepted
  vrxlp* lp = nullptr;
  EXPECT_EQ(VRXLfreeprob(nullptr, &lp), 0);
}

TEST(VrxErrors, TextsWorkWithoutAnEnvironmentAndFitTheBuffer) {
  char buf[VRX_ERRBUF_SIZE];
  for (int st : {0, 1001, 1003, 1006, 1031, 1207, 1217, 1219, 1225, 1264, 1270, 1434, 999999}) {
    ASSERT_NE(VRXLgeterrorstring(nullptr, st, buf), nullptr) << st;
    EXPECT_LT(std::strlen(buf), 512u);
    EXPECT_GT(std::strlen(buf), 0u);
  }
  VRXLgeterrorstring(nullptr, 0, buf);
  EXPECT_NE(std::string(buf).find("No environment"), std::string::npos);
  int st;
  vrxenv* env = VRXLopenVORAX(&st);
  VRXLgeterrorstring(env, 0, buf);
  EXPECT_NE(std::string(buf).find("No error"), std::string::npos);
  VRXLcloseVORAX(&env);
  VRXLgeterrorstring(nullptr, 1217, buf);
  EXPECT_NE(std::string(buf).find("1217"), std::string::npos);
  EXPECT_NE(std::string(buf).find("No solution"), std::string::npos);
}

void collect(void* handle, const char* text) { static_cast<std::string*>(handle)->append(text); }

TEST_F(Env, ErrorsReachTheErrorChannelUntilItIsDisconnected) {
  vrxchannel *res, *warn, *err, *log;
  ASSERT_EQ(VRXLgetchannels(env, &res, &warn, &err, &log), 0);
  std::string got;
  ASSERT_EQ(VRXLaddfuncdest(env, err, &got, collect), 0);
  EXPECT_EQ(VRXLaddfuncdest(env, err, &got, collect), VRXERR_DUP_ENTRY);
  double v;
  EXPECT_EQ(VRXLgetdblparam(env, 123456, &v), VRXERR_BAD_PARAM_NUM);
  EXPECT_NE(got.find("123456"), std::string::npos);
  ASSERT_EQ(VRXLdisconnectchannel(env, err), 0);
  got.clear();
  EXPECT_EQ(VRXLgetdblparam(env, 123456, &v), VRXERR_BAD_PARAM_NUM);
  EXPECT_TRUE(got.empty());
}

TEST_F(Env, SolverOutputReachesTheLogChannel) {
  vrxchannel* log;
  ASSERT_EQ(VRXLgetchannels(env, nullptr, nullptr, nullptr, &log), 0);
  std::string got;
  ASSERT_EQ(VRXLaddfuncdest(env, log, &got, collect), 0);
  cols({1, 1}, {0, 0}, {4, 4}, "II");
  row({2, 3}, 'G', 5);
  // At the default display level runs stay quiet; a raised level shows the engines' log.
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_TRUE(got.empty());
  ASSERT_EQ(VRXLsetintparam(env, 2012, 3), 0);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_FALSE(got.empty());
  ASSERT_EQ(VRXLdelfuncdest(env, log, &got, collect), 0);
  got.clear();
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  EXPECT_TRUE(got.empty());
}

TEST_F(Env, VersionAndClocks) {
  EXPECT_STREQ(VRXLversion(env), "22.1.2");
  int n = 0;
  ASSERT_EQ(VRXLversionnumber(env, &n), 0);
  EXPECT_EQ(n, VRX_VERSION_NUMBER);
  double t = -1;
  ASSERT_EQ(VRXLgettime(env, &t), 0);
  EXPECT_GE(t, 0);
  ASSERT_EQ(VRXLgetnumcores(env, &n), 0);
  EXPECT_GE(n, 1);
}

struct ParamCase {
  int id;
  int type;
  double def;
};

TEST_F(Env, ParameterTableTypesAndDefaults) {
  const ParamCase cases[] = {{1035, 1, 0},   {1039, 2, 1e75},  {1056, 1, 1},    {1062, 1, 0},   {1067, 1, 0},
                             {1162, 1, 0},   {2008, 2, 1e-6},  {2009, 2, 1e-4}, {2017, 4, 9223372036800000000.0},
                             {1016, 2, 1e-6}, {1019, 1, 1},   {2055, 1, 1},    {1124, 1, 201903125}};
  for (const ParamCase& c : cases) {
    int type = -1;
    ASSERT_EQ(VRXLgetparamtype(env, c.id, &type), 0) << c.id;
    EXPECT_EQ(type, c.type) << c.id;
    if (c.type == 2) {
      double d, lo, hi;
      ASSERT_EQ(VRXLinfodblparam(env, c.id, &d, &lo, &hi), 0);
      EXPECT_EQ(d, c.def);
      ASSERT_EQ(VRXLgetdblparam(env, c.id, &d), 0);
      EXPECT_EQ(d, c.def);
    } else {
      vrxlong d, lo, hi;
      ASSERT_EQ(VRXLinfolongparam(env, c.id, &d, &lo, &hi), 0);
      EXPECT_EQ((double)d, c.def) << c.id;
    }
  }
  int type = -1;
  EXPECT_EQ(VRXLgetparamtype(env, 4999, &type), VRXERR_BAD_PARAM_NUM);
  EXPECT_EQ(type, 0);
}

TEST_F(Env, ParameterSetsCheckTypeAndRange) {
  // long and int accept each other; the other types do not
  EXPECT_EQ(VRXLsetlongparam(env, 1035, 1), 0);
  EXPECT_EQ(VRXLsetlongparam(env, 1067, 4), 0);
  int v = 0;
  ASSERT_EQ(VRXLgetintparam(env, 1067, &v), 0);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(VRXLsetintparam(env, 2017, 10), 0);
  vrxlong lv = 0;
  ASSERT_EQ(VRXLgetlongparam(env, 2017, &lv), 0);
  EXPECT_EQ(lv, 10);
  double d;
  EXPECT_EQ(VRXLgetdblparam(env, 1062, &d), VRXERR_BAD_TYPE);
  EXPECT_EQ(VRXLgetintparam(env, 1039, &v), VRXERR_BAD_TYPE);
  char s[VRX_ERRBUF_SIZE];
  EXPECT_EQ(VRXLgetstrparam(env, 1039, s), VRXERR_BAD_TYPE);
  EXPECT_EQ(VRXLsetintparam(env, 1039, 5), VRXERR_BAD_TYPE);
  EXPECT_EQ(VRXLsetintparam(env, 1062, 7), VRXERR_PARAM_TOO_BIG);
  EXPECT_EQ(VRXLsetintparam(env, 1062, -1), VRXERR_PARAM_TOO_SMALL);
  EXPECT_EQ(VRXLsetdblparam(env, 1039, -1), VRXERR_PARAM_TOO_SMALL);
  EXPECT_EQ(VRXLsetdblparam(env, 2009, 0.5), 0);
  ASSERT_EQ(VRXLgetdblparam(env, 2009, &d), 0);
  EXPECT_EQ(d, 0.5);
}

TEST_F(Env, NamesAndNumbersOfParameters) {
  char name[VRX_ERRBUF_SIZE];
  ASSERT_EQ(VRXgetparamname(env, 1039, name), 0);
  EXPECT_STREQ(name, "VRX_PARAM_TIMELIMIT");
  int id = 0;
  ASSERT_EQ(VRXgetparamnum(env, "VRX_PARAM_MIP_LIMITS_NODES", &id), 0);
  EXPECT_EQ(id, 2017);
  EXPECT_EQ(VRXgetparamnum(env, "VRX_PARAM_NOPE", &id), VRXERR_BAD_PARAM_NUM);
  // the short names find the same parameters, whose own names stay the long ones
  ASSERT_EQ(VRXgetparamnum(env, "vrx_param_epgap", &id), 0);
  EXPECT_EQ(id, 2009);
  ASSERT_EQ(VRXgetparamnum(env, "VRX_PARAM_TILIM", &id), 0);
  EXPECT_EQ(id, 1039);
  // every number from 1000 to 5998 answers, with a name for the known ones
  int named = 0;
  for (int k = 1000; k < 5999; ++k)
    if (VRXgetparamname(env, k, name) == 0) {
      ++named;
      EXPECT_EQ(std::strncmp(name, "VRX_PARAM_", 10), 0);
      int back = 0;
      ASSERT_EQ(VRXgetparamnum(env, name, &back), 0);
      EXPECT_EQ(back, k);
    }
  EXPECT_GT(named, 30);
}

TEST_F(Env, FixedParametersIgnoreChangesAndChangedListsReportIds) {
  ASSERT_EQ(VRXLsetintparam(env, 1035, 1), 0);
  ASSERT_EQ(VRXEfixparam(env, 1035), 0);
  EXPECT_EQ(VRXLsetintparam(env, 1035, 0), 0);  // accepted, ignored
  int v = -1;
  ASSERT_EQ(VRXLgetintparam(env, 1035, &v), 0);
  EXPECT_EQ(v, 1);
  ASSERT_EQ(VRXLsetdblparam(env, 1039, 30), 0);
  int cnt = -1, surplus = 0;
  EXPECT_EQ(VRXLgetchgparam(env, &cnt, nullptr, 0, &surplus), VRXERR_NEGATIVE_SURPLUS);
  EXPECT_EQ(surplus, -2);
  std::vector<int> ids(2);
  ASSERT_EQ(VRXLgetchgparam(env, &cnt, ids.data(), 2, &surplus), 0);
  EXPECT_EQ(cnt, 2);
  EXPECT_EQ(ids[0], 1035);
  EXPECT_EQ(ids[1], 1039);
  ASSERT_EQ(VRXLsetdefaults(env), 0);
  ASSERT_EQ(VRXLgetchgparam(env, &cnt, ids.data(), 2, &surplus), 0);
  EXPECT_EQ(cnt, 1);  // the fixed one stays
}

TEST_F(Env, ParameterFilesRoundTrip) {
  std::string path = KAL_BINARY_DIR "/tests/vrx_params.prm";
  ASSERT_EQ(VRXLsetdblparam(env, 1039, 12.5), 0);
  ASSERT_EQ(VRXLsetintparam(env, 1067, 3), 0);
  ASSERT_EQ(VRXLsetlongparam(env, 2017, 1000000000000LL), 0);
  ASSERT_EQ(VRXLwriteparam(env, path.c_str()), 0);
  ASSERT_EQ(VRXLsetdefaults(env), 0);
  ASSERT_EQ(VRXLreadcopyparam(env, path.c_str()), 0);
  double d;
  int v;
  vrxlong l;
  ASSERT_EQ(VRXLgetdblparam(env, 1039, &d), 0);
  EXPECT_EQ(d, 12.5);
  ASSERT_EQ(VRXLgetintparam(env, 1067, &v), 0);
  EXPECT_EQ(v, 3);
  ASSERT_EQ(VRXLgetlongparam(env, 2017, &l), 0);
  EXPECT_EQ(l, 1000000000000LL);
  // a bad line names the file and line and changes nothing
  {
    std::ofstream out(path);
    out << "VORAX Parameter File Version 22.1.2\nVRX_PARAM_THREADS 2\nVRX_PARAM_LPMETHOD nine\n";
  }
  int st = VRXLreadcopyparam(env, path.c_str());
  EXPECT_EQ(st, VRXERR_PARAM_FILE);
  EXPECT_NE(errorText(st).find("line 3"), std::string::npos);
  ASSERT_EQ(VRXLgetintparam(env, 1067, &v), 0);
  EXPECT_EQ(v, 3);
}

TEST_F(Env, ParameterSetsStoreWriteAndReadBack) {
  int st;
  vrxparamset* ps = VRXLparamsetcreate(env, &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(VRXLparamsetaddint(env, ps, 1062, 2), 0);
  ASSERT_EQ(VRXLparamsetadddbl(env, ps, 1039, 5.0), 0);
  ASSERT_EQ(VRXLparamsetaddlong(env, ps, 2017, 77), 0);
  ASSERT_EQ(VRXLparamsetaddint(env, ps, 1062, 1), 0);  // replaces
  EXPECT_EQ(VRXLparamsetadddbl(env, ps, 1062, 1.0), VRXERR_BAD_TYPE);
  EXPECT_EQ(VRXLparamsetaddint(env, ps, 1062, 9), VRXERR_PARAM_TOO_BIG);
  int cnt, surplus, ids[3];
  EXPECT_EQ(VRXLparamsetgetids(env, ps, &cnt, ids, 0, &surplus), VRXERR_NEGATIVE_SURPLUS);
  EXPECT_EQ(surplus, -3);
  ASSERT_EQ(VRXLparamsetgetids(env, ps, &cnt, ids, 3, &surplus), 0);
  EXPECT_EQ(cnt, 3);
  int v;
  ASSERT_EQ(VRXLparamsetgetint(env, ps, 1062, &v), 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(VRXLparamsetgetint(env, ps, 1067, &v), VRXERR_BAD_ARGUMENT);
  std::string path = KAL_BINARY_DIR "/tests/vrx_paramset.prm";
  ASSERT_EQ(VRXLparamsetwrite(env, ps, path.c_str()), 0);
  vrxparamset* back = VRXLparamsetcreate(env, &st);
  ASSERT_EQ(VRXLparamsetreadcopy(env, back, path.c_str()), 0);
  vrxlong l;
  ASSERT_EQ(VRXLparamsetgetlong(env, back, 2017, &l), 0);
  EXPECT_EQ(l, 77);
  double d;
  ASSERT_EQ(VRXLparamsetgetdbl(env, back, 1039, &d), 0);
  EXPECT_EQ(d, 5.0);
  ASSERT_EQ(VRXLparamsetfree(env, &ps), 0);
  EXPECT_EQ(ps, nullptr);
  ASSERT_EQ(VRXLparamsetfree(env, &back), 0);
  EXPECT_EQ(VRXLparamsetfree(env, &back), 0);
}

TEST_F(Env, UnavailableFeaturesSayWhatIsMissing) {
  int tstat = -1;
  int st = VRXLtuneparam(env, lp, 0, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, &tstat);
  EXPECT_EQ(st, VRXERR_NOT_AVAILABLE);
  EXPECT_NE(errorText(st).find("VRXLtuneparam"), std::string::npos);
  // a single-objective problem has no levels to solve
  EXPECT_EQ(VRXLmultiobjopt(env, lp, nullptr), VRXERR_BAD_ARGUMENT);
  EXPECT_EQ(VRXLgetsolnpoolnumsolns(env, lp), 0);
  double n[2];
  int len;
  EXPECT_EQ(VRXLgetpnorms(env, lp, n, nullptr, &len), VRXERR_NO_NORMS);
  EXPECT_EQ(VRXEismultiobj(env, lp), 0);
}

}  // namespace
