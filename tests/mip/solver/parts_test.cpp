#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/env/env.h"

namespace {

// ---- Index cells ----

TEST(VoraxIndexManager, RemovingOneEntryRenumbersTheLaterOnes) {
  QorVoraxIndexManager m(nullptr);
  int* a = m.newIndex(nullptr);
  int* b = m.newIndex(nullptr);
  int* c = m.newIndex(nullptr);
  EXPECT_EQ(*a, 0);
  EXPECT_EQ(*b, 1);
  EXPECT_EQ(*c, 2);
  m.remove(1);
  EXPECT_EQ(*a, 0);
  EXPECT_EQ(*c, 1);
  EXPECT_EQ(m.getSize(), 2);
  int* d = m.newIndex(nullptr);
  EXPECT_EQ(d, b);  // the freed cell is used again
  EXPECT_EQ(*d, 2);
  EXPECT_EQ(m.isConsistent(), 1);
}

TEST(VoraxIndexManager, RemovingManyEntriesKeepsTheOrderOfTheRest) {
  QorVoraxIndexManager m(nullptr);
  std::vector<int*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(m.newIndex(reinterpret_cast<QorExtractableI*>(0x100 + i)));
  QorCarray<int*> gone;
  gone.add(cells[0]);
  gone.add(cells[2]);
  m.remove(gone);
  EXPECT_EQ(*cells[1], 0);
  EXPECT_EQ(*cells[3], 1);
  EXPECT_EQ(*cells[4], 2);
  EXPECT_EQ(m.getObject(2), reinterpret_cast<QorExtractableI*>(0x104));
  EXPECT_EQ(m.isConsistent(), 1);
  QorCarray<int*> none;
  m.remove(none);
  EXPECT_EQ(m.getSize(), 3);
  QorCarray<int*> one;
  one.add(cells[3]);
  m.remove(one);
  EXPECT_EQ(*cells[4], 1);
  EXPECT_EQ(m.isConsistent(), 1);
}

TEST(VoraxIndexManager, CellsStayPutAcrossManyBlocksAndClear) {
  QorVoraxIndexManager m(nullptr);
  std::vector<int*> cells;
  for (int i = 0; i < 1000; ++i) cells.push_back(m.newIndex(nullptr));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(*cells[i], i);
  QorCarray<int*> evens;
  for (int i = 0; i < 1000; i += 2) evens.add(cells[i]);
  m.remove(evens);
  for (int i = 1; i < 1000; i += 2) ASSERT_EQ(*cells[i], i / 2);
  EXPECT_EQ(m.isConsistent(), 1);
  QorVoraxIndexManager other(nullptr);
  EXPECT_EQ(m.isConsistent(other), 0);
  m.clear();
  int* first = m.newIndex(nullptr);
  EXPECT_EQ(*first, 0);
  EXPECT_EQ(first, cells[0]);
}

// ---- Statuses and printers ----

TEST(VoraxStatus, LibraryCodesMapToStoredStatuses) {
  const std::pair<int, int> table[] = {{101, 1}, {103, 3}, {115, 5}, {118, 2}, {119, 4},  {41, 6},
                                       {107, 11}, {108, 11}, {113, 13}, {114, 13}, {131, 25}, {132, 25},
                                       {120, 14}, {125, 19}, {127, 23}, {102, 102}, {1, 1},   {133, 133}};
  for (auto [code, stored] : table) EXPECT_EQ(QorVoraxI::handleSolveStatus(code), stored) << code;
}

TEST(VoraxStatus, StoredStatusesMapToAlgorithmStatuses) {
  struct Row {
    int status, primal, dual, expected;
  };
  const Row table[] = {
      {1, 0, 0, 2},   {2, 0, 0, 4},   {3, 0, 0, 3},   {4, 0, 0, 5},     {0, 1, 1, 2},  {0, 1, 0, 1},
      {0, 0, 1, 7},   {106, 0, 0, 0}, {11, 1, 0, 1},  {11, 0, 0, 0},    {14, 0, 0, 1}, {104, 1, 1, 2},
      {104, 1, 0, 1}, {20, 1, 1, 6},  {400, 1, 1, 6}, {33, 1, 1, 0},    {301, 0, 0, 2}, {133, 0, 0, 4},
      {-1, 1, 1, 6},
  };
  for (const Row& r : table)
    EXPECT_EQ(static_cast<int>(QorVoraxI::VoraxToAlgorithmStatus(r.status, r.primal, r.dual)), r.expected)
        << r.status << " " << r.primal << r.dual;
}

template <class E>
std::string show(E v) {
  std::ostringstream os;
  os << v;
  return os.str();
}

TEST(VoraxPrinters, EnumerationsPrintTheirWords) {
  EXPECT_EQ(show(QorVorax::VoraxStatus(10)), "AbortItLim ");
  EXPECT_EQ(show(QorVorax::VoraxStatus(14)), "FeasibleRelaxedSum ");
  EXPECT_EQ(show(QorVorax::VoraxStatus(34)), "ConflictAbortItLim ");
  EXPECT_EQ(show(QorVorax::VoraxStatus(35)), "ConflictAbortNodeLim ");
  EXPECT_EQ(show(QorVorax::VoraxStatus(116)), "FailFeasNoTree ");
  EXPECT_EQ(show(QorVorax::VoraxStatus(1)), "Optimal");
  EXPECT_EQ(show(QorVorax::VoraxStatus(103)), "");
  EXPECT_EQ(show(QorVorax::VoraxStatus(7)), "");
  EXPECT_EQ(show(QorVorax::VoraxStatus(133)), "Unbounded");
  EXPECT_EQ(show(QorVorax::VoraxStatus(306)), "MultiObjStopped");
  EXPECT_EQ(show(QorVorax::VoraxStatus(400)), "");
  EXPECT_EQ(show(QorVorax::Algorithm(-1)), "NoAlg");
  EXPECT_EQ(show(QorVorax::Algorithm(8)), "NoAlg");
  EXPECT_EQ(show(QorVorax::Algorithm(12)), "MIP");
  EXPECT_EQ(show(QorVorax::Algorithm(0)), "AutoAlg");
  EXPECT_EQ(show(QorVorax::BasisStatus(3)), "FreeOrSuperbasic");
  EXPECT_EQ(show(QorVorax::BasisStatus(4)), "NotABasisStatus");
  EXPECT_EQ(show(QorVorax::BranchDirection(-1)), "BranchDown");
  EXPECT_EQ(show(QorVorax::BranchDirection(1)), "BranchUp");
  EXPECT_EQ(show(QorVorax::BranchDirection(2)), "BranchError");
}

TEST(VoraxExceptions, MisuseExceptionsCarryStatusMinusOne) {
  try {
    throw QorVorax::UnknownExtractableException(nullptr);
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), -1);
    EXPECT_STREQ(e.getMessage(), "UnknownExtractableException: extractable is not known to QorVorax algorithm");
  }
  try {
    throw QorVorax::ExtractedConstraintException(nullptr);
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), -1);
    EXPECT_STREQ(e.getMessage(), "ExtractedConstraintException: constraint already extracted");
  }
  try {
    throw QorVorax::InvalidCutException(nullptr);
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), -1);
    EXPECT_STREQ(e.getMessage(), "InvalidCutException: invalid cut");
  }
}

TEST(VoraxVersion, GetVersionCopiesThreeNumbersAtMost) {
  char buf[64];
  QorVorax::GetVersion(buf, sizeof buf);
  EXPECT_STREQ(buf, "22.1.2");
  char small[4];
  char* end = QorVorax::GetVersion(small, 4);
  EXPECT_STREQ(small, "22.");
  EXPECT_EQ(end, small + 3);
  char one[1] = {'x'};
  EXPECT_EQ(QorVorax::GetVersion(one, 1), one);
  EXPECT_EQ(one[0], '\0');
}

// ---- Parameters ----

class VoraxParams : public ::testing::Test {
 protected:
  void TearDown() override {
    vorax.end();
    env.end();
  }
  int lib(int id) {
    int v = -99;
    VRXLgetintparam(s->getVoraxEnv(), id, &v);
    return v;
  }
  QorEnv env;
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
};

TEST_F(VoraxParams, ValuesAreSetAndReadBack) {
  s->setParam(QorVorax::Threads, 3);
  EXPECT_EQ(s->getParam(QorVorax::Threads), 3);
  s->setParam(QorVorax::TiLim, 12.5);
  EXPECT_EQ(s->getParam(QorVorax::TiLim), 12.5);
  s->setParam(QorVorax::NodeLim, 1234567890123LL);
  EXPECT_EQ(s->getParam(QorVorax::NodeLim), 1234567890123LL);
  s->setParam(QorVorax::EpGap, 0.25);
  EXPECT_EQ(s->getParam(QorVorax::EpGap), 0.25);
  s->setDefaults();
  EXPECT_EQ(s->getParam(QorVorax::Threads), s->getDefault(QorVorax::Threads));
  EXPECT_LE(s->getMin(QorVorax::Threads), s->getMax(QorVorax::Threads));
  EXPECT_LE(s->getMin(QorVorax::TiLim), s->getDefault(QorVorax::TiLim));
}

TEST_F(VoraxParams, RootAlgorithmSetsThreeLibraryParameters) {
  struct Row {
    int v, a, b, c;
  };
  const Row table[] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {4, 4, 4, 4}, {5, 5, 5, 0}, {6, 0, 6, 0}, {9, 0, 0, 0}, {0, 0, 0, 0}};
  for (const Row& r : table) {
    s->setParam(QorVorax::RootAlg, r.v);
    EXPECT_EQ(lib(2025), r.a) << r.v;
    EXPECT_EQ(lib(1062), r.b) << r.v;
    EXPECT_EQ(lib(1063), r.c) << r.v;
  }
}

TEST_F(VoraxParams, MappedIdsKeepTheirRanges) {
  s->setParam(QorVorax::NodeAlg, 6);
  EXPECT_EQ(lib(2026), 0);
  s->setParam(QorVorax::NodeAlg, 3);
  EXPECT_EQ(s->getParam(QorVorax::NodeAlg), 3);
  // The screen output stays fixed at 0 and asking for it is no error.
  s->setParam(QorVorax::ScreenOutput, 1);
  EXPECT_EQ(lib(1035), 0);
}

TEST_F(VoraxParams, ParameterSetsMergeApplyAndExtract) {
  QorVorax::ParameterSet set(env);
  QorVorax::ParameterSetI* p = set.getImpl();
  ASSERT_NE(p, nullptr);
  p->setParam(QorVorax::Threads, 2);
  p->setParam(QorVorax::Threads, 4);
  p->setParam(QorVorax::TiLim, 30.0);
  p->setParam(QorVorax::NodeLim, 77LL);
  EXPECT_EQ(p->intIds.num, 1);
  EXPECT_EQ(p->getParam(QorVorax::Threads), 4);
  try {
    p->getParam(QorVorax::EpGap);
    FAIL() << "no exception";
  } catch (const QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), -1);
    EXPECT_STREQ(e.getMessage(), "Parameter not in ParameterSet");
  }
  p->applyTo(s);
  EXPECT_EQ(s->getParam(QorVorax::Threads), 4);
  EXPECT_EQ(s->getParam(QorVorax::TiLim), 30.0);
  EXPECT_EQ(s->getParam(QorVorax::NodeLim), 77);

  QorVorax::ParameterSet back(env);
  back.getImpl()->extractFrom(s);
  EXPECT_EQ(back.getImpl()->getParam(QorVorax::Threads), 4);
  EXPECT_EQ(back.getImpl()->getParam(QorVorax::TiLim), 30.0);
  set.end();
  back.end();
}

TEST_F(VoraxParams, NothingChangedExtractsAnEmptySet) {
  s->setDefaults();
  QorVorax::ParameterSet set(env);
  set.getImpl()->setParam(QorVorax::Threads, 2);
  set.getImpl()->extractFrom(s);
  EXPECT_EQ(set.getImpl()->intIds.num + set.getImpl()->numIds.num + set.getImpl()->longIds.num, 0);
  set.end();
}

TEST_F(VoraxParams, ParameterSetFilesRoundTrip) {
  std::string file = ::testing::TempDir() + "mip_params.prm";
  QorVorax::ParameterSet set(env);
  set.getImpl()->setParam(QorVorax::Threads, 3);
  set.getImpl()->setParam(QorVorax::TiLim, 9.5);
  set.getImpl()->setParam(QorVorax::BoolParam(1162), 1L);
  set.getImpl()->write(file.c_str());
  QorVorax::ParameterSet read(env);
  read.getImpl()->read(file.c_str());
  EXPECT_EQ(read.getImpl()->getParam(QorVorax::Threads), 3);
  EXPECT_EQ(read.getImpl()->getParam(QorVorax::TiLim), 9.5);
  EXPECT_EQ(read.getImpl()->getParam(QorVorax::BoolParam(1162)), 1);
  EXPECT_THROW(read.getImpl()->read("/nonexistent/dir/none.prm"), QorVorax::Exception);
  set.end();
  read.end();
}

// ---- The separate cache ----

class VoraxExternalCache : public ::testing::Test {
 protected:
  void SetUp() override {
    s->setOut(log);
    s->setParam(QorVorax::CacheMode, 1);
    s->clear();
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
};

TEST_F(VoraxExternalCache, RowsAndColumnsWaitForTheFlush) {
  ASSERT_EQ(s->isExternalCache(), 1);
  int* x = s->makeCol(nullptr, 0, 4, 2, nullptr);
  int* y = s->makeCol(nullptr, 0, 4, 2, "y");
  int* r = s->makeRow(nullptr, -1e30, 5, nullptr);
  QorVoraxRow(s, r).add(1.0, x);
  QorVoraxRow(s, r).add(1.0, y);
  EXPECT_EQ(VRXLgetnumcols(s->getVoraxEnv(), s->getVoraxLP()), 0);
  QorVoraxCache* c = s->getCache();
  EXPECT_EQ(c->nPendingCols, 2);
  EXPECT_EQ(c->nPendingRows, 1);
  // Bounds of pending columns change in the queue.
  s->setBounds(y, 1, 3);
  EXPECT_EQ(c->pendingLb[1], 1);
  EXPECT_EQ(c->pendingUb[1], 3);
  s->flush(1);
  EXPECT_EQ(VRXLgetnumcols(s->getVoraxEnv(), s->getVoraxLP()), 2);
  EXPECT_EQ(VRXLgetnumrows(s->getVoraxEnv(), s->getVoraxLP()), 1);
  EXPECT_EQ(VRXLgetnumnz(s->getVoraxEnv(), s->getVoraxLP()), 2);
  EXPECT_EQ(c->colBase, 2);
  EXPECT_NE(c->clean, 0);
  int idx = -1;
  ASSERT_EQ(VRXLgetcolindex(s->getVoraxEnv(), s->getVoraxLP(), "y", &idx), 0);
  EXPECT_EQ(idx, 1);
  // A second flush has nothing to hand over.
  s->flush(1);
  EXPECT_EQ(VRXLgetnumcols(s->getVoraxEnv(), s->getVoraxLP()), 2);
  s->setObjCoef(1, x);
  s->setObjCoef(2, y);
  s->setObjSense(-1);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 8, 1e-6);  // x = 2, y = 3
  EXPECT_NEAR(s->getColValue(y), 3, 1e-6);
}

TEST_F(VoraxExternalCache, BoundListsMixingQueuedAndExistingColumns) {
  int* a = s->makeCol(nullptr, 0, 1, 2, nullptr);
  s->flush(1);
  int* b = s->makeCol(nullptr, 0, 1, 2, nullptr);
  QorVoraxCache* c = s->getCache();
  // Only queued columns: the queue changes, the library sees nothing yet.
  int idx[1] = {*b};
  char which[1] = {'B'};
  double val[1] = {0.5};
  EXPECT_EQ(c->setBounds(s->getVoraxEnv(), s->getVoraxLP(), 1, idx, which, val), 0);
  EXPECT_EQ(c->pendingLb[0], 0.5);
  EXPECT_EQ(c->pendingUb[0], 0.5);
  EXPECT_EQ(VRXLgetnumcols(s->getVoraxEnv(), s->getVoraxLP()), 1);
  // A list with an existing column flushes and sets the whole list in the library.
  QorCarray<int*> cells;
  cells.add(b);
  cells.add(a);
  QorCarray<double> lbs, ubs;
  lbs.add(2);
  lbs.add(3);
  ubs.add(4);
  ubs.add(5);
  try {
    s->setBounds(cells, lbs, ubs);
  } catch (const QorVorax::Exception& e) {
    FAIL() << e.getMessage();
  }
  EXPECT_EQ(VRXLgetnumcols(s->getVoraxEnv(), s->getVoraxLP()), 2);
  double lb[2], ub[2];
  VRXLgetlb(s->getVoraxEnv(), s->getVoraxLP(), lb, 0, 1);
  VRXLgetub(s->getVoraxEnv(), s->getVoraxLP(), ub, 0, 1);
  EXPECT_EQ(lb[*a], 3);
  EXPECT_EQ(ub[*a], 5);
  EXPECT_EQ(lb[*b], 2);
  EXPECT_EQ(ub[*b], 4);
}

TEST_F(VoraxExternalCache, RowsAddedAfterASolveReachTheNextOne) {
  int* x = s->makeCol(nullptr, 0, 10, 2, nullptr);
  s->setObjCoef(1, x);
  s->setObjSense(-1);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 10, 1e-6);
  for (double cap : {7.0, 5.0, 3.0}) {
    int* r = s->makeRow(nullptr, -1e30, cap, nullptr);
    QorVoraxRow(s, r).add(1.0, x);
    ASSERT_TRUE(s->solve(nullptr, 0, false));
    EXPECT_NEAR(s->getObjValue(), cap, 1e-6);
  }
  int* y = s->makeCol(nullptr, 0, 1, 1, nullptr);
  s->setObjCoef(4, y);
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), 7, 1e-6);
}

TEST_F(VoraxExternalCache, AZeroFlushStillHandsOverQueuedEntries) {
  s->makeCol(nullptr, 0, 1, 1, nullptr);
  s->flush(0);
  EXPECT_EQ(VRXLgetnumcols(s->getVoraxEnv(), s->getVoraxLP()), 1);
}

TEST(VoraxInternalCache, AZeroFlushDoesNothing) {
  QorEnv env;
  {
    QorVorax vorax(env);
    QorVoraxI* s = vorax.getImpl();
    ASSERT_EQ(s->isExternalCache(), 0);
    s->makeCol(nullptr, 0, 1, 1, nullptr);
    s->flush(0);
    EXPECT_EQ(VRXLgetprobtype(s->getVoraxEnv(), s->getVoraxLP()), 0);
    s->flush(1);
    EXPECT_EQ(VRXLgetprobtype(s->getVoraxEnv(), s->getVoraxLP()), 1);
    vorax.end();
  }
  env.end();
}

}  // namespace
