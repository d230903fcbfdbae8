// LP and MPS files: round trips, readers of other programs, malformed input.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "vrx_test_util.h"

#include <unistd.h>

namespace {

using Files = VrxFixture;

std::string tempPath(const std::string& name) {
  // One folder per process: ctest runs the cases side by side.
  std::string dir = std::string(KAL_BINARY_DIR "/tests/vorax_tmp_") + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  return dir + "/" + name;
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool haveProgram(const char* name) {
  std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// A MIP with names needing escapes, a ranged row, free and fixed columns, an offset.
void buildRich(VrxFixture& f) {
  f.cols({3, 2, -1, 1, 0}, {0, -VRX_INFBOUND, -VRX_INFBOUND, 2, 1}, {4, 10, VRX_INFBOUND, 2, 7}, "ICCCC",
         {"x[1]", "y", "free col", "fixed", "e1"});
  f.row({1, 1, 0, 0, 0}, 'L', 6, 0, "cap[a]");
  f.row({1, -1, 0, 0, 0}, 'R', -2, 5, "range");
  f.row({0, 1, 1, 0, 0}, 'G', -3, 0, "");
  f.row({0, 0, 1, 0, 1}, 'E', 1, 0, "link");
  ASSERT_EQ(VRXLchgobjsen(f.env, f.lp, VRX_MAX), 0);
  ASSERT_EQ(VRXLchgobjoffset(f.env, f.lp, 2.5), 0);
}

TEST_F(Files, LpRoundTripKeepsTheModelAndItsOptimum) {
  buildRich(*this);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  ASSERT_EQ(VRXLgetstat(env, lp), VRXMIP_OPTIMAL);
  double before = objval();
  std::string path = tempPath("rich.lp");
  ASSERT_EQ(VRXLwriteprob(env, lp, path.c_str(), nullptr), 0);

  int st;
  vrxlp* back = VRXLcreateprob(env, &st, "other");
  ASSERT_EQ(VRXLreadcopyprob(env, back, path.c_str(), nullptr), 0) << errorText(VRXERR_LP_SYNTAX);
  EXPECT_EQ(VRXLgetnumcols(env, back), 5);
  EXPECT_EQ(VRXLgetnumrows(env, back), 4);
  EXPECT_EQ(VRXLgetprobtype(env, back), VRXPROB_MILP);
  EXPECT_EQ(VRXLgetobjsen(env, back), VRX_MAX);
  char name[64];
  int surplus;
  ASSERT_EQ(VRXLgetprobname(env, back, name, sizeof name, &surplus), 0);
  EXPECT_STREQ(name, "test");
  int j = -1;
  ASSERT_EQ(VRXgetcolindex(env, back, "free col", &j), 0);
  EXPECT_EQ(j, 2);
  ASSERT_EQ(VRXgetcolindex(env, back, "x[1]", &j), 0);
  EXPECT_EQ(j, 0);
  char sense[4];
  double rng;
  ASSERT_EQ(VRXLgetsense(env, back, sense, 0, 3), 0);
  EXPECT_EQ(std::string(sense, 4), "LRGE");
  ASSERT_EQ(VRXLgetcoef(env, back, 1, -2, &rng), 0);
  EXPECT_EQ(rng, 5);
  double off;
  ASSERT_EQ(VRXLgetobjoffset(env, back, &off), 0);
  EXPECT_EQ(off, 2.5);
  ASSERT_EQ(VRXLmipopt(env, back), 0);
  double after;
  ASSERT_EQ(VRXLgetobjval(env, back, &after), 0);
  EXPECT_NEAR(after, before, 1e-9);
  // writing the copy again gives the same text
  std::string again = tempPath("rich2.lp");
  ASSERT_EQ(VRXLwriteprob(env, back, again.c_str(), nullptr), 0);
  EXPECT_EQ(readText(path), readText(again));
  VRXLfreeprob(env, &back);
}

TEST_F(Files, LpRoundTripOfSpecialStructures) {
  cols({1, 2, 3, -1, 1}, {0, 0, 0, 2, 3}, {1, 1, 1, 5, 6}, "CCCSN", {"a", "b", "c", "s", "n"});
  row({1, 1, 1, 1, 1}, 'L', 20);
  char t = '1';
  vrxlong beg = 0;
  int ind[3] = {0, 1, 2};
  double wt[3] = {1, 2, 3};
  char* sosName = const_cast<char*>("pick");
  ASSERT_EQ(VRXLaddsos(env, lp, 1, 3, &t, &beg, ind, wt, &sosName), 0);
  ASSERT_EQ(VRXchgqpcoef(env, lp, 0, 0, 0), 0);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  std::string path = tempPath("special.lp");
  ASSERT_EQ(VRXLwriteprob(env, lp, path.c_str(), nullptr), 0);
  vrxlp* back = VRXLcreateprob(env, nullptr, "b");
  ASSERT_EQ(VRXLreadcopyprob(env, back, path.c_str(), nullptr), 0);
  EXPECT_EQ(VRXLgetnumsos(env, back), 1);
  EXPECT_EQ(VRXLgetnumsemicont(env, back), 1);
  EXPECT_EQ(VRXLgetnumsemiint(env, back), 1);
  char ct[5];
  ASSERT_EQ(VRXLgetctype(env, back, ct, 0, 4), 0);
  EXPECT_EQ(std::string(ct, 5), "CCCSN");
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  ASSERT_EQ(VRXLmipopt(env, back), 0);
  double a = objval(), b;
  ASSERT_EQ(VRXLgetobjval(env, back, &b), 0);
  EXPECT_NEAR(a, b, 1e-9);
  VRXLfreeprob(env, &back);
}

TEST_F(Files, LazyConstraintsAndUserCutsRoundTrip) {
  cols({1, 1}, {0, 0}, {10, 10}, "II", {"x", "y"});
  row({1, 1}, 'L', 8, 0, "sum");
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  double rhs[2] = {3, 9};
  char sense[2] = {'L', 'L'};
  vrxlong beg[2] = {0, 1};
  int ind[3] = {0, 0, 1};
  double val[3] = {1, 1, 1};
  char* names[2] = {const_cast<char*>("lz"), const_cast<char*>("uc")};
  ASSERT_EQ(VRXLaddlazyconstraints(env, lp, 1, 1, rhs, sense, beg, ind, val, names), 0);
  ASSERT_EQ(VRXLaddusercuts(env, lp, 1, 2, rhs + 1, sense + 1, beg, ind + 1, val + 1, names + 1), 0);
  std::string path = tempPath("pools.lp");
  ASSERT_EQ(VRXLwriteprob(env, lp, path.c_str(), nullptr), 0);
  vrxlp* back = VRXLcreateprob(env, nullptr, "b");
  ASSERT_EQ(VRXLreadcopyprob(env, back, path.c_str(), nullptr), 0);
  EXPECT_EQ(VRXLgetnumrows(env, back), 1);
  EXPECT_EQ(VRXLgetnumlazyconstraints(env, back), 1);
  EXPECT_EQ(VRXLgetnumusercuts(env, back), 1);
  char buf[8];
  int surplus;
  ASSERT_EQ(VRXEgetusercutname(env, back, buf, sizeof buf, &surplus, 0), 0);
  EXPECT_STREQ(buf, "uc");
  ASSERT_EQ(VRXLmipopt(env, back), 0);
  double v;
  ASSERT_EQ(VRXLgetobjval(env, back, &v), 0);
  EXPECT_NEAR(v, 8, 1e-9);
  VRXLfreeprob(env, &back);
}

TEST_F(Files, IndicatorAndGeneralConstraintsRoundTrip) {
  cols({1, 9, 0, 1, 0, 0}, {0, 0, -5, 0, 0, 0}, {10, 1, 3, 10, 6, 10}, "CBCCCC", {"x", "z", "u", "au", "t", "ft"});
  int type = 1, z = 1, comp = 0;
  double rhs = 2;
  char sense = 'L';
  vrxlong beg = 0;
  int ind[1] = {0};
  double val[1] = {1};
  char* nm = const_cast<char*>("when z");
  ASSERT_EQ(VRXLaddindconstraints(env, lp, 1, &type, &z, &comp, 1, &rhs, &sense, &beg, ind, val, &nm), 0);
  type = 3;
  comp = 1;
  sense = 'G';
  ASSERT_EQ(VRXLaddindconstraints(env, lp, 1, &type, &z, &comp, 1, &rhs, &sense, &beg, ind, val, nullptr), 0);
  ASSERT_EQ(VRXEaddabs(env, lp, 3, 2, "abs u"), 0);
  double bp[2] = {2, 2}, sl[3] = {1, -2, -1};
  ASSERT_EQ(VRXEaddpwl(env, lp, 5, 2, bp, 3, sl, 0, 1, 4, nullptr), 0);
  int pos[2] = {0, 1}, c[2] = {0, 2};
  double ones[2] = {1, 1};
  ASSERT_EQ(VRXEaddminexpr(env, lp, 3, ones, 2, 2, pos, c, ones, nullptr, 7), 0);
  ASSERT_EQ(VRXEaddmaxexpr(env, lp, 4, ones, 1, 1, pos, c, ones, "mx", -1e20), 0);
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  std::string path = tempPath("gcons.lp");
  ASSERT_EQ(VRXLwriteprob(env, lp, path.c_str(), nullptr), 0);
  vrxlp* back = VRXLcreateprob(env, nullptr, "b");
  ASSERT_EQ(VRXLreadcopyprob(env, back, path.c_str(), nullptr), 0) << errorText(VRXERR_LP_SYNTAX);
  EXPECT_EQ(VRXLgetnumindconstrs(env, back), 2);
  EXPECT_EQ(VRXLgetnumpwl(env, back), 1);
  std::string again = tempPath("gcons2.lp");
  ASSERT_EQ(VRXLwriteprob(env, back, again.c_str(), nullptr), 0);
  EXPECT_EQ(readText(path), readText(again));
  int t, zz, cc, nz, surplus;
  double r;
  char s;
  ASSERT_EQ(VRXgetindconstraints(env, back, &t, &zz, &cc, &nz, &r, &s, nullptr, nullptr, nullptr, 0, &surplus, 1, 1),
            VRXERR_NEGATIVE_SURPLUS);
  EXPECT_EQ(t, 3);
  EXPECT_EQ(cc, 1);
  EXPECT_EQ(s, 'G');
  int st1 = VRXLmipopt(env, lp), st2 = VRXLmipopt(env, back);
  ASSERT_EQ(st1, 0);
  ASSERT_EQ(st2, 0);
  ASSERT_EQ(VRXLgetstat(env, lp), VRXLgetstat(env, back));
  if (VRXLgetstat(env, lp) == VRXMIP_OPTIMAL) {
    double v;
    ASSERT_EQ(VRXLgetobjval(env, back, &v), 0);
    EXPECT_NEAR(v, objval(), 1e-6);
  }
  VRXLfreeprob(env, &back);
}

TEST_F(Files, BasisFilesRestartWithoutIterations) {
  cols({3, 2, 1}, {0, 0, 0}, {VRX_INFBOUND, VRX_INFBOUND, 4}, "", {"a", "b", "c"});
  row({1, 1, 1}, 'L', 4, 0, "r1");
  row({1, 3, 0}, 'L', 6, 0, "r2");
  ASSERT_EQ(VRXLchgobjsen(env, lp, VRX_MAX), 0);
  std::string path = tempPath("basis.bas");
  EXPECT_EQ(VRXLmbasewrite(env, lp, path.c_str()), VRXERR_NO_BASIS);
  ASSERT_EQ(VRXLlpopt(env, lp), 0);
  ASSERT_GT(VRXLgetitcnt(env, lp), 0);
  ASSERT_EQ(VRXLmbasewrite(env, lp, path.c_str()), 0);
  std::string lpPath = tempPath("basis.lp");
  ASSERT_EQ(VRXLwriteprob(env, lp, lpPath.c_str(), nullptr), 0);
  vrxlp* back = VRXLcreateprob(env, nullptr, "b");
  ASSERT_EQ(VRXLreadcopyprob(env, back, lpPath.c_str(), nullptr), 0);
  ASSERT_EQ(VRXLreadcopybase(env, back, path.c_str()), 0);
  ASSERT_EQ(VRXLlpopt(env, back), 0);
  EXPECT_EQ(VRXLgetitcnt(env, back), 0);
  double v;
  ASSERT_EQ(VRXLgetobjval(env, back, &v), 0);
  EXPECT_NEAR(v, objval(), 1e-9);
  writeText(path, "NAME x\n XU a nowhere\nENDATA\n");
  int st = VRXLreadcopybase(env, back, path.c_str());
  EXPECT_EQ(st, VRXERR_FILE_FORMAT);
  EXPECT_NE(errorText(st).find("line 2"), std::string::npos);
  VRXLfreeprob(env, &back);
}

TEST_F(Files, OrderFilesRoundTrip) {
  cols({1, 1, 1}, {0, 0, 0}, {5, 5, 5}, "III");
  int idx[2] = {2, 0}, pri[2] = {7, 3}, dir[2] = {1, -1};
  ASSERT_EQ(VRXLcopyorder(env, lp, 2, idx, pri, dir), 0);
  std::string path = tempPath("order.ord");
  ASSERT_EQ(VRXLordwrite(env, lp, path.c_str()), 0);
  ASSERT_EQ(VRXLcopyorder(env, lp, 0, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(VRXLreadcopyorder(env, lp, path.c_str()), 0);
  int cnt, surplus, gi[3], gp[3], gd[3];
  ASSERT_EQ(VRXLgetorder(env, lp, &cnt, gi, gp, gd, 3, &surplus), 0);
  ASSERT_EQ(cnt, 2);
  EXPECT_EQ(gi[0], 0);
  EXPECT_EQ(gp[0], 3);
  EXPECT_EQ(gd[0], -1);
  EXPECT_EQ(gi[1], 2);
  EXPECT_EQ(gp[1], 7);
  EXPECT_EQ(gd[1], 1);
  writeText(path, "NAME x\n UP x1 seven\nENDATA\n");
  EXPECT_EQ(VRXLreadcopyorder(env, lp, path.c_str()), VRXERR_FILE_FORMAT);
}

TEST_F(Files, MipStartFilesRoundTrip) {
  cols({1, 1, 1}, {0, 0, 0}, {1, 1, 1}, "BBB", {"a", "b", "c"});
  vrxlong beg[2] = {0, 2};
  int ind[3] = {0, 2, 1};
  double val[3] = {1, 0, 1};
  int effort[2] = {1, 4};
  char* names[2] = {const_cast<char*>("first"), const_cast<char*>("second")};
  ASSERT_EQ(VRXLaddmipstarts(env, lp, 2, 3, beg, ind, val, effort, names), 0);
  std::string path = tempPath("starts.mst");
  ASSERT_EQ(VRXLwritemipstarts(env, lp, path.c_str(), 0, 1), 0);
  ASSERT_EQ(VRXLdelmipstarts(env, lp, 0, 1), 0);
  ASSERT_EQ(VRXLreadcopymipstarts(env, lp, path.c_str()), 0);
  ASSERT_EQ(VRXLgetnummipstarts(env, lp), 2);
  vrxlong nz, surplus, gb[2];
  int gi[3], ge[2];
  double gv[3];
  ASSERT_EQ(VRXLgetmipstarts(env, lp, &nz, gb, gi, gv, ge, 3, &surplus, 0, 1), 0);
  EXPECT_EQ(nz, 3);
  EXPECT_EQ(gb[1], 2);
  EXPECT_EQ(gi[2], 1);
  EXPECT_EQ(ge[1], 4);
  int idx = -1;
  ASSERT_EQ(VRXLgetmipstartindex(env, lp, "second", &idx), 0);
  EXPECT_EQ(idx, 1);
  writeText(path, "NAME x\nSTART s 0\n d 1\nENDATA\n");
  int st = VRXLreadcopymipstarts(env, lp, path.c_str());
  EXPECT_EQ(st, VRXERR_FILE_FORMAT);
  EXPECT_NE(errorText(st).find("line 3"), std::string::npos);
  EXPECT_EQ(VRXLgetnummipstarts(env, lp), 2);  // nothing half read
}

TEST_F(Files, QuadraticObjectiveRoundTrip) {
  cols({-3, -3}, {-10, -10}, {10, 10});
  ASSERT_EQ(VRXchgqpcoef(env, lp, 0, 0, 2), 0);
  ASSERT_EQ(VRXchgqpcoef(env, lp, 1, 1, 2), 0);
  ASSERT_EQ(VRXchgqpcoef(env, lp, 0, 1, 1), 0);
  std::string path = tempPath("quad.lp");
  ASSERT_EQ(VRXLwriteprob(env, lp, path.c_str(), nullptr), 0);
  vrxlp* back = VRXLcreateprob(env, nullptr, "b");
  ASSERT_EQ(VRXLreadcopyprob(env, back, path.c_str(), nullptr), 0);
  EXPECT_EQ(VRXLgetprobtype(env, back), VRXPROB_QP);
  ASSERT_EQ(VRXLqpopt(env, back), 0);
  double v;
  ASSERT_EQ(VRXLgetobjval(env, back, &v), 0);
  EXPECT_NEAR(v, -3, 1e-6);
  VRXLfreeprob(env, &back);
}

TEST_F(Files, OtherProgramsReadOurLpFiles) {
  buildRich(*this);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  double opt = objval();
  std::string path = tempPath("external.lp");
  ASSERT_EQ(VRXLwriteprob(env, lp, path.c_str(), nullptr), 0);
  if (haveProgram("glpsol")) {
    std::string out = tempPath("external.glp.txt");
    std::string cmd = "glpsol --lp '" + path + "' -o '" + out + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string text = readText(out);
    std::size_t at = text.find("Objective:");
    ASSERT_NE(at, std::string::npos);
    double v = std::strtod(text.c_str() + text.find('=', at) + 1, nullptr);
    EXPECT_NEAR(v, opt - 2.5, 1e-6);  // the constant travels in a comment
  }
  if (haveProgram("cbc")) {
    std::string sol = tempPath("external.cbc.txt");
    std::string cmd = "cbc '" + path + "' solve solution '" + sol + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string text = readText(sol);
    ASSERT_NE(text.find("Optimal"), std::string::npos) << text;
    // the first line ends with the objective value, without our constant term
    std::string first = text.substr(0, text.find('\n'));
    double v = std::strtod(first.c_str() + first.rfind(' ') + 1, nullptr);
    EXPECT_NEAR(v, opt - 2.5, 1e-6) << first;
  }
}

TEST_F(Files, MpsRoundTrip) {
  buildRich(*this);
  ASSERT_EQ(VRXLmipopt(env, lp), 0);
  double opt = objval();
  std::string path = tempPath("rich.mps");
  ASSERT_EQ(VRXLwriteprob(env, lp, path.c_str(), nullptr), 0);
  vrxlp* back = VRXLcreateprob(env, nullptr, "b");
  ASSERT_EQ(VRXLreadcopyprob(env, back, path.c_str(), nullptr), 0);
  EXPECT_EQ(VRXLgetnumrows(env, back), 4);
  EXPECT_EQ(VRXLgetobjsen(env, back), VRX_MAX);
  double off;
  ASSERT_EQ(VRXLgetobjoffset(env, back, &off), 0);
  EXPECT_EQ(off, 2.5);
  ASSERT_EQ(VRXLmipopt(env, back), 0);
  double v;
  ASSERT_EQ(VRXLgetobjval(env, back, &v), 0);
  EXPECT_NEAR(v, opt, 1e-6);
  // other readers see the minimisation of the negated objective, constant included
  if (haveProgram("cbc")) {
    std::string sol = tempPath("rich.mps.cbc.txt");
    std::string cmd = "cbc '" + path + "' solve solution '" + sol + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string text = readText(sol);
    ASSERT_NE(text.find("Optimal"), std::string::npos);
    std::string first = text.substr(0, text.find('\n'));
    double cv = std::strtod(first.c_str() + first.rfind(' ') + 1, nullptr);
    EXPECT_TRUE(std::fabs(cv + opt) < 1e-6 || std::fabs(cv + opt - 2.5) < 1e-6) << first;
  }
  if (haveProgram("glpsol")) {
    std::string out = tempPath("rich.mps.glp.txt");
    std::string cmd = "glpsol --freemps '" + path + "' -o '" + out + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(readText(out).find("INTEGER OPTIMAL"), std::string::npos);
  }
  VRXLfreeprob(env, &back);
}

struct BadLp {
  const char* name;
  const char* text;
  int line;
};

class MalformedLp : public VrxFixture, public ::testing::WithParamInterface<BadLp> {};

TEST_P(MalformedLp, GivesAnErrorNamingTheLine) {
  std::string path = tempPath(std::string("bad_") + GetParam().name + ".lp");
  writeText(path, GetParam().text);
  int st = VRXLreadcopyprob(env, lp, path.c_str(), nullptr);
  EXPECT_EQ(st, VRXERR_LP_SYNTAX);
  std::string msg = errorText(st);
  EXPECT_NE(msg.find("line " + std::to_string(GetParam().line) + ":"), std::string::npos) << msg;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedLp,
    ::testing::Values(BadLp{"no_rhs", "Minimize\n obj: x + y\nSubject To\n c1: x + y <=\nEnd\n", 5},
                      BadLp{"no_operator", "Minimize\n obj: x\nSubject To\n c1: x + y 4\nEnd\n", 4},
                      BadLp{"missing_plus", "Minimize\n obj: x y\nEnd\n", 2},
                      BadLp{"bad_char", "Minimize\n obj: x\nSubject To\n c1: x & y >= 1\nEnd\n", 4},
                      BadLp{"bad_bound", "Minimize\n obj: x\nBounds\n x <=\nEnd\n", 5},
                      BadLp{"no_end", "Minimize\n obj: x\nSubject To\n c: x >= 1\n", 5},
                      BadLp{"no_objective", "Subject To\n c: x >= 1\nEnd\n", 1},
                      BadLp{"bad_sos", "Minimize\n obj: x\nSOS\n s: S3:: x:1\nEnd\n", 4},
                      BadLp{"open_bracket", "Minimize\n obj: [ x ^ 2\nEnd\n", 3},
                      BadLp{"bad_power", "Minimize\n obj: [ x ^ 3 ] / 2\nEnd\n", 2},
                      BadLp{"bad_indicator_value", "Minimize\n obj: x\nSubject To\n i: z = 2 -> x <= 1\nEnd\n", 4},
                      BadLp{"unknown_function", "Minimize\n obj: x\nGeneral Constraints\n g: y = SIN ( x )\nEnd\n", 4},
                      BadLp{"pwl_slopes", "Minimize\n obj: x\nGeneral Constraints\n g: y = PWL ( x ) anchor 0 0\n breakpoints 1 slopes 1\nEnd\n", 4},
                      BadLp{"min_two_constants", "Minimize\n obj: x\nGeneral Constraints\n g: y = MIN ( x 1 2 )\nEnd\n", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Files, MissingFilesAndUnknownFormats) {
  EXPECT_EQ(VRXLreadcopyprob(env, lp, "/nonexistent/x.lp", nullptr), VRXERR_FILE_OPEN);
  EXPECT_EQ(VRXLreadcopyprob(env, lp, "/nonexistent/x.mps", nullptr), VRXERR_FILE_OPEN);
  EXPECT_EQ(VRXLwriteprob(env, lp, tempPath("x.unknown").c_str(), nullptr), VRXERR_FILE_FORMAT);
  EXPECT_EQ(VRXLwriteprob(env, lp, "/nonexistent/dir/x.lp", nullptr), VRXERR_FILE_OPEN);
}

TEST_F(Files, GarbledLpFilesNeverCrash) {
  buildRich(*this);
  std::string good = tempPath("fuzz_base.lp");
  ASSERT_EQ(VRXLwriteprob(env, lp, good.c_str(), nullptr), 0);
  const std::string bases[2] = {readText(good),
                                "\\Problem name: g\n\\Ranged rows use Rg columns\n\\Objective constant: 2\nMaximize\n"
                                " obj: x + 2 y + [ x ^ 2 + 2 x * y ] / 2\nSubject To\n c: x + y - Rgc = 1\n"
                                " i: z = 1 -> x - y >= 2\n j: z = 0 <-> x <= 3\nLazy Constraints\n l: x <= 9\n"
                                "User Cuts\n u: y <= 8\nGeneral Constraints\n a: w = ABS ( x )\n"
                                " p: v = PWL ( y ) anchor 0 0 breakpoints 1 1 slopes 1 2 3\n m: w = MIN ( x y 4 )\n"
                                "Bounds\n 0 <= Rgc <= 4\n -inf <= x <= 5\n y free\nBinaries\n z\n"
                                "Semi-continuous\n v\nSOS\n s: S2:: x:1 y:2 w:3\nEnd\n"};
  std::mt19937 rng(7);
  const std::string alphabet = "+-*/^:[]<>=. \n\\0123456789xyzeEinfSsubjectoEndBounds#";
  std::string path = tempPath("fuzz.lp"), again = tempPath("fuzz_again.lp");
  for (int round = 0; round < 250; ++round) {
    std::string text = bases[round % 2];
    int edits = 1 + (int)(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      std::size_t at = rng() % (text.size() + 1);
      switch (rng() % 3) {
        case 0: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
        case 1: if (at < text.size()) text.erase(at, 1 + rng() % 5); break;
        default: if (at < text.size()) text[at] = (char)(rng() % 256); break;
      }
    }
    if (round % 10 == 0) {
      text.clear();
      for (int k = 0; k < 200; ++k) text += (char)(rng() % 256);
    }
    writeText(path, text);
    vrxlp* p = VRXLcreateprob(env, nullptr, "fuzz");
    int st = VRXLreadcopyprob(env, p, path.c_str(), nullptr);
    EXPECT_TRUE(st == 0 || st == VRXERR_LP_SYNTAX) << st;
    if (st == 0) {
      // whatever was read can be written and read again
      ASSERT_EQ(VRXLwriteprob(env, p, again.c_str(), nullptr), 0);
      vrxlp* q = VRXLcreateprob(env, nullptr, "again");
      EXPECT_EQ(VRXLreadcopyprob(env, q, again.c_str(), nullptr), 0) << readText(again);
      VRXLfreeprob(env, &q);
    }
    VRXLfreeprob(env, &p);
  }
}

}  // namespace

namespace {

// Generated names keep their number signs and parentheses; only characters an
// LP reader would not take are escaped, and everything reads back.
TEST_F(Files, NamesRoundTripThroughLpFiles) {
  cols({1, 2, 3, 4}, {0, 0, 0, 0}, {1, 1, 1, 1}, "", {"x#0#3", "Ship(1)(2)", "a b|c", "7up"});
  row({1, 1, 1, 1}, 'L', 3, 0, "cap(1)");
  std::string path = tempPath("names.lp");
  ASSERT_EQ(VRXLwriteprob(env, lp, path.c_str(), nullptr), 0);
  std::string text = readText(path);
  EXPECT_NE(text.find("x#0#3"), std::string::npos);
  EXPECT_NE(text.find("Ship(1)(2)"), std::string::npos);
  EXPECT_NE(text.find("cap(1)"), std::string::npos);
  EXPECT_NE(text.find("a|20b|7Cc"), std::string::npos);
  vrxlp* back = VRXLcreateprob(env, nullptr, "b");
  ASSERT_EQ(VRXLreadcopyprob(env, back, path.c_str(), nullptr), 0);
  const char* want[] = {"x#0#3", "Ship(1)(2)", "a b|c", "7up"};
  for (int j = 0; j < 4; ++j) {
    char* name = nullptr;
    char store[64];
    vrxlong surplus = 0;
    ASSERT_EQ(VRXLgetcolname(env, back, &name, store, sizeof store, &surplus, j, j), 0);
    EXPECT_STREQ(name, want[j]);
  }
  VRXLfreeprob(env, &back);
}

}  // namespace

namespace {

// Unnamed rows and columns are written under generated names; one that a
// given name already holds, or a given name used twice, must not clash in the
// file: other readers refuse repeated names.
TEST_F(Files, GeneratedNamesNeverRepeatAGivenName) {
  cols({1, 1, 1}, {0, 0, 0}, {5, 5, 5}, "CCC", {"x2", "", "x2"});
  row({1, 1, 0}, 'G', 1, 0, "c2");
  row({1, -1, 0}, 'L', 3, 0, "");
  row({0, 0, 1}, 'G', 1, 0, "c2");
  for (const char* kind : {"names.lp", "names.mps"}) {
    SCOPED_TRACE(kind);
    std::string path = tempPath(kind);
    ASSERT_EQ(VRXLwriteprob(env, lp, path.c_str(), nullptr), 0);
    vrxlp* back = VRXLcreateprob(env, nullptr, "b");
    ASSERT_EQ(VRXLreadcopyprob(env, back, path.c_str(), nullptr), 0);
    ASSERT_EQ(VRXLgetnumrows(env, back), 3);
    ASSERT_EQ(VRXLgetnumcols(env, back), 3);
    std::set<std::string> rows, cols;
    for (int i = 0; i < 3; ++i) {
      char buf[64];
      char* name = nullptr;
      vrxlong surplus = 0;
      ASSERT_EQ(VRXLgetrowname(env, back, &name, buf, sizeof buf, &surplus, i, i), 0);
      rows.insert(name);
      ASSERT_EQ(VRXLgetcolname(env, back, &name, buf, sizeof buf, &surplus, i, i), 0);
      cols.insert(name);
    }
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(cols.size(), 3u);
    EXPECT_EQ(rows.count("c2"), 1u);
    EXPECT_EQ(cols.count("x2"), 1u);
    VRXLfreeprob(env, &back);
  }
}

}  // namespace
