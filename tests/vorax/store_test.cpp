// The problem store: building, changing, deleting, reading back, and the cache record.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "vrx_test_util.h"

namespace {

using Store = VrxFixture;

static_assert(offsetof(vrxcache, colBase) == 0);
static_assert(offsetof(vrxcache, rowBase) == 4);
static_assert(offsetof(vrxcache, clean) == 16);
static_assert(offsetof(vrxcache, nPendingCols) == 20);
static_assert(offsetof(vrxcache, colRoom) == 24);
static_assert(offsetof(vrxcache, pendingObj) == 32);
static_assert(offsetof(vrxcache, pendingLb) == 40);
static_assert(offsetof(vrxcache, pendingUb) == 48);
static_assert(offsetof(vrxcache, pendingCtype) == 56);
static_assert(offsetof(vrxcache, colNames) == 64);
static_assert(offsetof(vrxcache, nPendingRows) == 72);
static_assert(offsetof(vrxcache, rowRoom) == 76);
static_assert(offsetof(vrxcache, pendingRhs) == 80);
static_assert(offsetof(vrxcache, pendingSense) == 88);
static_assert(offsetof(vrxcache, pendingRng) == 96);
static_assert(offsetof(vrxcache, rowNames) == 104);
static_assert(offsetof(vrxcache, nzState) == 112);
static_assert(offsetof(vrxcache, nPendingNZ) == 128);
static_assert(offsetof(vrxcache, nzRoom) == 136);
static_assert(offsetof(vrxcache, nzRow) == 144);
static_assert(offsetof(vrxcache, nzCol) == 152);
static_assert(offsetof(vrxcache, nzVal) == 184);
static_assert(offsetof(vrxcache, hook) == 192);

TEST_F(Store, TheProblemsOwnCacheFollowsTheProblem) {
  int mode = -1;
  ASSERT_EQ(VRXLgetintparam(env, VRXPARAM_CacheMode, &mode), 0);
  EXPECT_EQ(mode, 0);
  vrxcache* c = VRXEgetCache(lp);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->colRoom, 0);  // every entry goes through the entry points
  EXPECT_EQ(c->rowRoom, 0);
  EXPECT_NE(c->clean, 0);
  double obj = 2, lb = 0, ub = 5, rhs = 3, rng = 0, val = 4;
  char sense = 'L';
  char* name = const_cast<char*>("x");
  ASSERT_EQ(VRXLEcacheNewCols(env, lp, 1, &obj, &lb, &ub, nullptr, &name), 0);
  ASSERT_EQ(VRXLEcacheNewCols(env, lp, 1, &obj, &lb, &ub, nullptr, nullptr), 0);
  ASSERT_EQ(VRXLEcacheNewRows(env, lp, 1, &rhs, &sense, &rng, nullptr), 0);
  EXPECT_EQ(c->colBase, 2);
  EXPECT_EQ(c->rowBase, 1);
  int r = 0, j = 1;
  ASSERT_EQ(VRXLEcacheNewNZsByNZ(env, lp, 1, &r, &j, &val), 0);
  double got = 0;
  ASSERT_EQ(VRXLgetcoef(env, lp, 0, 1, &got), 0);
  EXPECT_EQ(got, 4);
  ASSERT_EQ(VRXLdelcols(env, lp, 0, 0), 0);
  EXPECT_EQ(c->colBase, 1);
  EXPECT_EQ(VRXEgetCache(lp), c);
}

TEST_F(Store, SeparateCachesQueueEntriesWithNames) {
  int st;
  vrxcache* c = VRXEcacheCreate(nullptr, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(c->colRoom, 0);
  ASSERT_EQ(VRXEcacheGrow(nullptr, c, 2, 1, 3), 0);
  ASSERT_GE(c->colRoom, 2);
  c->pendingObj[0] = 1;
  c->pendingLb[0] = 0;
  c->pendingUb[0] = 4;
  c->pendingCtype[0] = 'C';
  c->pendingObj[1] = 2;
  c->pendingLb[1] = 0;
  c->pendingUb[1] = 6;
  c->pendingCtype[1] = 'I';
  c->nPendingCols = 2;
  ASSERT_EQ(VRXEcacheSetLastName(nullptr, c, 0, "last"), 0);
  ASSERT_EQ(VRXEcacheSetNames(nullptr, c, 0, 2, 0, "first"), 0);
  c->clean = 0;
  char** names = VRXEcacheNameList(nullptr, c, 0);
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(VRXLnewcols(env, lp, c->nPendingCols, c->pendingObj, c->pendingLb, c->pendingUb, c->pendingCtype, names), 0);
  int j = -1;
  ASSERT_EQ(VRXgetcolindex(env, lp, "last", &j), 0);
  EXPECT_EQ(j, 1);
  ASSERT_EQ(VRXEcacheReset(nullptr, c), 0);
  EXPECT_EQ(c->nPendingCols, 0);
  EXPECT_NE(c->clean, 0);
  EXPECT_EQ(VRXEcacheNameList(nullptr, c, 0), nullptr);
  ASSERT_EQ(VRXEcacheFree(nullptr, &c), 0);
  EXPECT_EQ(c, nullptr);
}

TEST_F(Store, RowsReadBackThroughSizedQueries) {
  cols({1, 2, 3}, {0, 0, 0}, {1, 1, 1});
  row({1, 0, 2}, 'L', 4);
  row({0, 3, 0}, 'G', 1);
  vrxlong nz = -1, surplus = 0, beg[2];
  EXPECT_EQ(VRXLgetrows(env, lp, &nz, beg, nullptr, nullptr, 0, &surplus, 0, 1), VRXERR_NEGATIVE_SURPLUS);
  EXPECT_EQ(surplus, -3);
  EXPECT_EQ(nz, 0);
  int ind[3];
  double val[3];
  ASSERT_EQ(VRXLgetrows(env, lp, &nz, beg, ind, val, -surplus, &surplus, 0, 1), 0);
  EXPECT_EQ(nz, 3);
  EXPECT_EQ(surplus, 0);
  EXPECT_EQ(beg[1], 2);
  EXPECT_EQ(ind[1], 2);
  EXPECT_EQ(val[2], 3);
  ASSERT_EQ(VRXLgetcols(env, lp, &nz, beg, ind, val, 3, &surplus, 1, 2), 0);
  EXPECT_EQ(nz, 2);
  EXPECT_EQ(ind[0], 1);  // column 1 lives in row 1
  EXPECT_EQ(ind[1], 0);
  EXPECT_EQ(VRXLgetnumnz(env, lp), 3);
  // asking with no room where nothing is needed is fine
  ASSERT_EQ(VRXLgetrows(env, lp, &nz, beg, nullptr, nullptr, 0, &surplus, 0, -1), 0);
  EXPECT_EQ(nz, 0);
}

TEST_F(Store, AddRowsWithoutSensesOrRhsMeansEqualZero) {
  cols({1, 1}, {0, 0}, {5, 5});
  vrxlong beg = 0;
  int ind[2] = {0, 1};
  double val[2] = {1, -1};
  ASSERT_EQ(VRXLaddrows(env, lp, 0, 1, 2, nullptr, nullptr, &beg, ind, val, nullptr, nullptr), 0);
  char s;
  double r;
  ASSERT_EQ(VRXLgetsense(env, lp, &s, 0, 0), 0);
  ASSERT_EQ(VRXLgetrhs(env, lp, &r, 0, 0), 0);
  EXPECT_EQ(s, 'E');
  EXPECT_EQ(r, 0);
}

TEST_F(Store, BadInputIsRefusedWithoutChangingTheProblem) {
  cols({1}, {0}, {1});
  int bad = 5;
  double v = 1;
  char lu = 'L', q = 'Q';
  EXPECT_EQ(VRXLchgbds(env, lp, 1, &bad, &lu, &v), VRXERR_COL_INDEX_RANGE);
  int j = 0;
  EXPECT_EQ(VRXLchgbds(env, lp, 1, &j, &q, &v), VRXERR_BAD_BOUND_TYPE);
  double rhs = 1;
  EXPECT_EQ(VRXLnewrows(env, lp, 1, &rhs, &q, nullptr, nullptr), VRXERR_BAD_SENSE);
  EXPECT_EQ(VRXLgetnumrows(env, lp), 0);
  double nan = std::nan("");
  EXPECT_EQ(VRXLchgobj(env, lp, 1, &j, &nan), VRXERR_NAN);
  ASSERT_EQ(VRXLsetintparam(env, VRXPARAM_DataCheck, 0), 0);
  EXPECT_EQ(VRXLchgobj(env, lp, 1, &j, &nan), 0);  // unchecked on request
  char ct = 'X';
  EXPECT_EQ(VRXLcopyctype(env, lp, &ct), VRXERR_BAD_CTYPE);
  EXPECT_EQ(VRXLgetprobtype(env, lp), VRXPROB_LP);
  EXPECT_EQ(VRXLchgprobtype(env, lp, 2), VRXERR_BAD_PROBTYPE);
  EXPECT_EQ(VRXLchgprobtype(env, lp, VRXPROB_FIXEDMILP), VRXERR_NO_SOLN);
  double x;
  EXPECT_EQ(VRXLgetx(env, lp, &x, 0, 0), VRXERR_NO_SOLN);
  EXPECT_EQ(VRXLgetobj(env, lp, &x, 0, 1), VRXERR_COL_INDEX_RANGE);
  EXPECT_EQ(VRXLgetnumcols(env, nullptr), 0);
  EXPECT_EQ(VRXLlpopt(env, nullptr), VRXERR_NO_PROBLEM);
  EXPECT_EQ(VRXLlpopt(nullptr, lp), VRXERR_NO_ENVIRONMENT);
}

TEST_F(Store, DeletionsRenumberRowsColumnsSosAndQuadraticTerms) {
  cols({1, 2, 3, 4}, {0, 0, 0, 0}, {1, 1, 1, 1}, "", {"a", "b", "c", "d"});
  row({1, 1, 1, 1}, 'L', 3, 0, "r0");
  row({0, 1, 0, 1}, 'L', 1, 0, "r1");
  row({1, 0, 1, 0}, 'G', 0, 0, "r2");
  char t = '1';
  vrxlong beg = 0;
  int ind[3] = {1, 2, 3};
  double wt[3] = {1, 2, 3};
  ASSERT_EQ(VRXLaddsos(env, lp, 1, 3, &t, &beg, ind, wt, nullptr), 0);
  ASSERT_EQ(VRXchgqpcoef(env, lp, 1, 3, 0.5), 0);
  int del[4] = {0, 0, 1, 0};
  ASSERT_EQ(VRXLdelsetcols(env, lp, del), 0);
  EXPECT_EQ(del[2], -1);
  EXPECT_EQ(del[3], 2);
  EXPECT_EQ(VRXLgetnumcols(env, lp), 3);
  int j = -1;
  ASSERT_EQ(VRXgetcolindex(env, lp, "d", &j), 0);
  EXPECT_EQ(j, 2);
  EXPECT_EQ(VRXgetcolindex(env, lp, "c", &j), VRXERR_NAME_NOT_FOUND);
  vrxlong nz, surplus;
  int sind[3];
  ASSERT_EQ(VRXLgetsos(env, lp, &nz, &t, &beg, sind, nullptr, 3, &surplus, 0, 0), 0);
  ASSERT_EQ(nz, 2);
  EXPECT_EQ(sind[0], 1);
  EXPECT_EQ(sind[1], 2);
  int qi[4];
  double qv[4];
  vrxlong qb[3];
  ASSERT_EQ(VRXLgetquad(env, lp, &nz, qb, qi, qv, 4, &surplus, 0, 2), 0);
  ASSERT_EQ(nz, 2);
  EXPECT_EQ(qi[0], 2);
  EXPECT_EQ(qv[0], 0.5);
  ASSERT_EQ(VRXLdelrows(env, lp, 0, 1), 0);
  EXPECT_EQ(VRXLgetnumrows(env, lp), 1);
  char* rn[1];
  char store[16];
  ASSERT_EQ(VRXLgetrowname(env, lp, rn, store, sizeof store, &surplus, 0, 0), 0);
  EXPECT_STREQ(rn[0], "r2");
  double c;
  ASSERT_EQ(VRXLgetcoef(env, lp, 0, 2, &c), 0);
  EXPECT_EQ(c, 0);  // column c (coefficient 1) is gone; d has none in r2
  ASSERT_EQ(VRXLgetcoef(env, lp, 0, 0, &c), 0);
  EXPECT_EQ(c, 1);
}

TEST_F(Store, NamesAndTheirQueries) {
  cols({1, 1}, {0, 0}, {1, 1});
  vrxlong surplus = 0;
  char* names[2];
  char store[32];
  EXPECT_EQ(VRXLgetcolname(env, lp, names, store, sizeof store, &surplus, 0, 1), VRXERR_NO_NAMES);
  int idx[2] = {0, 1};
  char* nn[2] = {const_cast<char*>("alpha"), const_cast<char*>("b")};
  ASSERT_EQ(VRXLchgcolname(env, lp, 2, idx, nn), 0);
  EXPECT_EQ(VRXLgetcolname(env, lp, names, store, 0, &surplus, 0, 1), VRXERR_NEGATIVE_SURPLUS);
  EXPECT_EQ(surplus, -8);
  ASSERT_EQ(VRXLgetcolname(env, lp, names, store, 8, &surplus, 0, 1), 0);
  EXPECT_STREQ(names[0], "alpha");
  EXPECT_STREQ(names[1], "b");
  char buf[16];
  int s;
  EXPECT_EQ(VRXLgetobjname(env, lp, buf, sizeof buf, &s), VRXERR_NO_NAMES);
  ASSERT_EQ(VRXLcopyobjname(env, lp, "cost"), 0);
  ASSERT_EQ(VRXLgetobjname(env, lp, buf, sizeof buf, &s), 0);
  EXPECT_STREQ(buf, "cost");
  ASSERT_EQ(VRXchgprobname(env, lp, "renamed"), 0);
  EXPECT_EQ(VRXLgetprobname(env, lp, buf, 3, &s), VRXERR_NEGATIVE_SURPLUS);
  EXPECT_EQ(s, -5);
  ASSERT_EQ(VRXLchgname(env, lp, 'c', 1, "beta"), 0);
  int j;
  ASSERT_EQ(VRXgetcolindex(env, lp, "beta", &j), 0);
  EXPECT_EQ(j, 1);
  ASSERT_EQ(VRXLdelnames(env, lp), 0);
  EXPECT_EQ(VRXgetcolindex(env, lp, "beta", &j), VRXERR_NAME_NOT_FOUND);
}

TEST_F(Store, CopyLpAndRangeQueries) {
  double obj[2] = {1, 1}, rhs[2] = {2, 4}, lb[2] = {0, 0}, ub[2] = {10, 10}, rng[2] = {0, 3};
  char sense[2] = {'G', 'R'};
  int beg[2] = {0, 2}, cnt[2] = {2, 1}, ind[3] = {0, 1, 1};
  double val[3] = {1, 1, 1};
  ASSERT_EQ(VRXcopylp(env, lp, 2, 2, VRX_MIN, obj, rhs, sense, beg, cnt, ind, val, lb, ub, rng), 0);
  double r;
  ASSERT_EQ(VRXLgetcoef(env, lp, 1, -2, &r), 0);
  EXPECT_EQ(r, 3);
  ASSERT_EQ(VRXLgetcoef(env, lp, 1, 0, &r), 0);
  EXPECT_EQ(r, 1);
  ASSERT_EQ(VRXLgetcoef(env, lp, 1, 1, &r), 0);
  EXPECT_EQ(r, 1);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  EXPECT_NEAR(objval(), 4, 1e-9);  // row 1 is x + y in [4, 7]
  double slack[2], infeas[2];
  ASSERT_EQ(VRXLgetslack(env, lp, slack, 0, 1), 0);
  EXPECT_NEAR(slack[1], 0, 1e-9);
  ASSERT_EQ(VRXLgetrowinfeas(env, lp, nullptr, infeas, 0, 1), 0);
  EXPECT_EQ(infeas[0], 0);
  double bad[2] = {0, 0};
  ASSERT_EQ(VRXLgetrowinfeas(env, lp, bad, infeas, 0, 1), 0);
  EXPECT_EQ(infeas[1], 4);
  EXPECT_DOUBLE_EQ(VRXEobjfromx(lp, bad), 0);
}

}  // namespace

namespace {

// Every entry point refuses missing handles and bad arrays with a status, never a crash.
TEST_F(Store, HostileArgumentsGetAStatus) {
  cols({1, 1}, {0, 0}, {1, 1});
  row({1, 1}, 'L', 1);
  double d[4] = {0, 0, 0, 0};
  int ix[4] = {0, 1, 5, -1};
  char c[4] = {'L', 'L', 'L', 'L'};
  vrxlong badBeg[2] = {0, 7}, nz = 0, surplus = 0;
  int s = 0;
  struct Call {
    const char* name;
    std::function<int()> run;
  };
  std::vector<Call> calls = {
      {"newcols null env", [&] { return VRXLnewcols(nullptr, lp, 1, d, d, d, nullptr, nullptr); }},
      {"newcols null lp", [&] { return VRXLnewcols(env, nullptr, 1, d, d, d, nullptr, nullptr); }},
      {"newcols negative", [&] { return VRXLnewcols(env, lp, -1, d, d, d, nullptr, nullptr); }},
      {"addrows starts past the end", [&] { return VRXLaddrows(env, lp, 0, 2, 2, d, c, badBeg, ix, d, nullptr, nullptr); }},
      {"addrows no indices", [&] { vrxlong b = 0; return VRXLaddrows(env, lp, 0, 1, 1, d, c, &b, nullptr, d, nullptr, nullptr); }},
      {"addrows column out of range", [&] { vrxlong b = 0; return VRXLaddrows(env, lp, 0, 1, 1, d, c, &b, ix + 2, d, nullptr, nullptr); }},
      {"addcols starts past the end", [&] { return VRXLaddcols(env, lp, 2, 2, d, badBeg, ix, d, d, d, nullptr); }},
      {"addsos starts past the end", [&] { char t[2] = {'1', '1'}; return VRXLaddsos(env, lp, 2, 2, t, badBeg, ix, d, nullptr); }},
      {"addsos bad type", [&] { char t = '3'; vrxlong b = 0; return VRXLaddsos(env, lp, 1, 1, &t, &b, ix, d, nullptr); }},
      {"lazy starts past the end", [&] { return VRXLaddlazyconstraints(env, lp, 2, 2, d, c, badBeg, ix, d, nullptr); }},
      {"indicator starts past the end", [&] { int t[2] = {1, 1}, z[2] = {0, 0}; return VRXLaddindconstraints(env, lp, 2, t, z, nullptr, 2, d, c, badBeg, ix, d, nullptr); }},
      {"chgcoeflist row out of range", [&] { int r = 9, j = 0; return VRXLchgcoeflist(env, lp, 1, &r, &j, d); }},
      {"chgcoeflist null arrays", [&] { return VRXLchgcoeflist(env, lp, 1, nullptr, nullptr, nullptr); }},
      {"delrows bad range", [&] { return VRXLdelrows(env, lp, 1, 5); }},
      {"delcols negative", [&] { return VRXLdelcols(env, lp, -1, 0); }},
      {"delsetrows null", [&] { return VRXLdelsetrows(env, lp, nullptr); }},
      {"getrows null out", [&] { return VRXLgetrows(env, lp, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, 0); }},
      {"getrows room but no arrays", [&] { return VRXLgetrows(env, lp, &nz, nullptr, nullptr, nullptr, 10, &surplus, 0, 0); }},
      {"getcols room but no arrays", [&] { return VRXLgetcols(env, lp, &nz, nullptr, nullptr, nullptr, 10, &surplus, 0, 1); }},
      {"getx before a solve", [&] { return VRXLgetx(env, lp, d, 0, 1); }},
      {"getpi before a solve", [&] { return VRXLgetpi(env, lp, d, 0, 0); }},
      {"getbase before a solve", [&] { int b[2]; return VRXLgetbase(env, lp, b, b); }},
      {"copybase bad status", [&] { int cs[2] = {7, 0}, rs[1] = {1}; return VRXLcopybase(env, lp, cs, rs); }},
      {"copyquad asymmetric", [&] { vrxlong b[2] = {0, 1}; int cnt[2] = {1, 0}, q[1] = {1}; double v[1] = {1}; return VRXLcopyquad(env, lp, b, cnt, q, v); }},
      {"chgqpcoef out of range", [&] { return VRXchgqpcoef(env, lp, 0, 9, 1.0); }},
      {"chgsense bad letter", [&] { int i = 0; char x = 'X'; return VRXLchgsense(env, lp, 1, &i, &x); }},
      {"getprobname null surplus", [&] { return VRXLgetprobname(env, lp, nullptr, 0, nullptr); }},
      {"getcolindex null name", [&] { return VRXgetcolindex(env, lp, nullptr, &s); }},
      {"readcopyprob null file", [&] { return VRXLreadcopyprob(env, lp, nullptr, nullptr); }},
      {"writeprob null lp", [&] { return VRXLwriteprob(env, nullptr, "x.lp", nullptr); }},
      {"mipopt null env", [&] { return VRXLmipopt(nullptr, lp); }},
      {"addmipstarts bad column", [&] { vrxlong b = 0; int j = 9; return VRXLaddmipstarts(env, lp, 1, 1, &b, &j, d, nullptr, nullptr); }},
      {"callbackinfo without a run", [&] { double v; return VRXLgetcallbackinfo(env, nullptr, 101, 101, &v); }},
      {"getcallbackincumbent without a run", [&] { return VRXLgetcallbackincumbent(env, nullptr, 111, d, 0, 0); }},
      {"abs column out of range", [&] { return VRXEaddabs(env, lp, 0, 7, nullptr); }},
      {"setterminate null env", [&] { return VRXLsetterminate(nullptr, nullptr); }},
      {"getchannels null env", [&] { return VRXLgetchannels(nullptr, nullptr, nullptr, nullptr, nullptr); }},
      {"paramsetaddint null set", [&] { return VRXLparamsetaddint(env, nullptr, 1062, 1); }},
  };
  for (const Call& call : calls) EXPECT_NE(call.run(), 0) << call.name;
  // nothing was added on the way
  EXPECT_EQ(VRXLgetnumcols(env, lp), 2);
  EXPECT_EQ(VRXLgetnumrows(env, lp), 1);
  EXPECT_EQ(VRXLgetnumnz(env, lp), 2);
  EXPECT_EQ(VRXLgetnumsos(env, lp), 0);
  EXPECT_EQ(VRXLgetnumindconstrs(env, lp), 0);
  EXPECT_EQ(VRXLgetnumlazyconstraints(env, lp), 0);
}

}  // namespace
