#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "mip/extraction/default_extractor.h"
#include "mip/extraction/manager.h"
#include "mip/extraction/column_extractor.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/conversion.h"
#include "modelling/objects/change.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

class ExtractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vorax = QorVorax(env);
    s = vorax.getImpl();
    s->setOut(log);
    // The solver object's own manager and extractors.
    m = s->getExtractorManager();
    def = s->getDefaultExtractor();
    cols = s->getColumnExtractor();
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  // Top-level extraction as the solver object does it: raise, then extract at 1.
  bool extract(QorExtractable x) {
    m->setMaxId();
    long id = x.getImpl()->getId();
    if (++m->objectRecord(id)->useCount == 1) return m->doExtract(x.getImpl());
    return true;
  }
  bool remove(QorExtractable x) {
    long id = x.getImpl()->getId();
    if (--m->objectRecord(id)->useCount <= 0) return m->doRemove(x.getImpl());
    return true;
  }
  long colUses(QorNumVar v) { return m->exprRecord(v.getImpl()->getId())->useCount; }
  std::string colName(int j) {
    s->flush(1);
    char* name = nullptr;
    char store[256];
    int surplus = 0;
    if (VRXgetcolname(s->getVoraxEnv(), s->getVoraxLP(), &name, store, sizeof store, &surplus, j, j)) return "?";
    return name ? name : "";
  }
  std::string rowName(int i) {
    s->flush(1);
    char* name = nullptr;
    char store[256];
    vrxlong surplus = 0;
    if (VRXLgetrowname(s->getVoraxEnv(), s->getVoraxLP(), &name, store, sizeof store, &surplus, i, i)) return "?";
    return name ? name : "";
  }

  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{static_cast<QorVoraxI*>(nullptr)};
  QorVoraxI* s = nullptr;
  QorLPExtractorManager* m = nullptr;
  QorDefaultLPExtractor* def = nullptr;
  QorColumnExtractor* cols = nullptr;
};

// ---- Method tables ----

struct Entry {
  long tag;
};

TEST(RegistryTest, GrowthFillsNewSlotsWithTheDefault) {
  Entry def{-1};
  QorPluginRegistryBase r(sizeof(Entry), &def);
  EXPECT_EQ(static_cast<const Entry*>(r.lookup(0))->tag, -1);
  Entry a{7};
  r.setRegistry(0, &a);
  EXPECT_EQ(r.count, 8);
  EXPECT_EQ(static_cast<const Entry*>(r.lookup(0))->tag, 7);
  for (long i = 1; i < 8; ++i) EXPECT_EQ(static_cast<const Entry*>(r.lookup(i))->tag, -1);
  Entry b{20};
  r.setRegistry(20, &b);
  EXPECT_EQ(r.count, 32);
  EXPECT_EQ(static_cast<const Entry*>(r.lookup(0))->tag, 7);
  EXPECT_EQ(static_cast<const Entry*>(r.lookup(20))->tag, 20);
  EXPECT_EQ(static_cast<const Entry*>(r.lookup(500))->tag, -1);
  Entry c{21};
  r.setRegistry(20, &c);  // a later registration replaces the earlier one
  EXPECT_EQ(static_cast<const Entry*>(r.lookup(20))->tag, 21);
}

TEST_F(ExtractionTest, UnassignedOrOutOfRangeTypeIndexesDecline) {
  const QorLPExtractor::Function& f0 = def->getFunction(0);
  const QorLPExtractor::Function& big = def->getFunction(1 << 20);
  EXPECT_EQ(f0.extract, &QorLPExtractor::defaultExtract);
  EXPECT_EQ(big.extract, &QorLPExtractor::defaultExtract);
  EXPECT_EQ(big.object, def);
  EXPECT_NE(def->getFunction(QorRangeI::GetTypeIndex()).extract, &QorLPExtractor::defaultExtract);
  EXPECT_EQ(QorLPExtractor::defaultChange(def, nullptr, nullptr), 1);
  int dummy = 0;
  EXPECT_EQ(QorLPExtractor::defaultChange(def, nullptr, &dummy), 0);
}

TEST_F(ExtractionTest, ExtractorListsBindAndUnbind) {
  EXPECT_EQ(m->getLPExtractors(), def);
  EXPECT_EQ(def->manager, m);
  EXPECT_EQ(def->solver, s);
  EXPECT_EQ(m->getExprExtractors(), cols);
  QorDefaultLPExtractor* second = new QorDefaultLPExtractor(env);
  m->addExtractor(second);
  EXPECT_EQ(def->next, second);
  delete second;  // unregisters itself
  EXPECT_EQ(def->next, nullptr);
  // Removing an extractor that is in no list leaves the list alone.
  QorDefaultLPExtractor loose(env);
  loose.removeFrom(reinterpret_cast<QorVrxExtractor**>(&m->lpExtractors));
  EXPECT_EQ(m->getLPExtractors(), def);
}

// ---- Names and tables ----

TEST_F(ExtractionTest, MakeNameCutsTheBaseToKeepTheSuffix) {
  EXPECT_EQ(m->makeName(nullptr, ".var"), nullptr);
  EXPECT_EQ(m->makeName("", ".var"), nullptr);
  EXPECT_STREQ(m->makeName("abc", ".var"), "abc.var");
  std::string base(300, 'b');
  std::string got = m->makeName(base.c_str(), ".indicator");
  EXPECT_EQ(got.size(), 255u);
  EXPECT_EQ(got, std::string(245, 'b') + ".indicator");
}

TEST_F(ExtractionTest, TablesGrowInStepsOf1025) {
  long size = m->getObjectTableSize();
  EXPECT_GE(size, 1025);
  EXPECT_EQ(m->getExprTableSize(), size);
  m->setMaxId(size - 1);
  EXPECT_EQ(m->getObjectTableSize(), size);
  m->setMaxId(size);
  EXPECT_EQ(m->getObjectTableSize(), size + 1025);
  EXPECT_EQ(m->getExprTableSize(), size + 1025);
  EXPECT_EQ(m->objectRecord(size + 1024)->useCount, 0);
}

// ---- Known optima ----

struct OptCase {
  const char* name;
  std::function<QorModel(QorEnv, std::vector<QorNumVar>&)> build;
  double obj;
  std::vector<double> x;
};

TEST_F(ExtractionTest, ModelsSolveToKnownOptima) {
  constexpr double inf = 1e30;
  std::vector<OptCase> cases = {
      {"lp_max_ranges",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, 0, 3, QORFLOAT, "x"), QorNumVar(e, 0, inf, QORFLOAT, "y")};
         mod.add(v[0] + v[1] <= 4.0);
         mod.add(v[0] + 3.0 * v[1] <= 6.0);
         mod.add(QorObjective(e, 3.0 * v[0] + 2.0 * v[1], QorObjective::Maximize));
         return mod;
       },
       11, {3, 1}},
      {"mip_knapsack_like",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, 0, 10, QORINT, "x"), QorNumVar(e, 0, 10, QORINT, "y")};
         mod.add(6.0 * v[0] + 4.0 * v[1] <= 24.0);
         mod.add(v[0] + 2.0 * v[1] <= 6.0);
         mod.add(QorObjective(e, 5.0 * v[0] + 4.0 * v[1], QorObjective::Maximize));
         return mod;
       },
       20, {4, 0}},
      {"comparison_ge_between_expressions",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, 0, 10, QORFLOAT, "x"), QorNumVar(e, 1, 10, QORFLOAT, "y")};
         mod.add(v[0] >= v[1] + 2.0);
         mod.add(QorObjective(e, v[0] + v[1], QorObjective::Minimize));
         return mod;
       },
       4, {3, 1}},
      {"comparison_eq_and_le",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, 0, 10, QORFLOAT, "x"), QorNumVar(e, 0, 10, QORFLOAT, "y"),
              QorNumVar(e, 1, 1, QORFLOAT, "z")};
         mod.add(v[0] + 2.0 * v[1] == 3.0 * v[2]);
         mod.add(v[0] <= v[1]);
         mod.add(QorObjective(e, v[0] + v[1], QorObjective::Minimize));
         return mod;
       },
       1.5, {0, 1.5, 1}},
      {"binaries_and_offset",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, 0, 1, QORBOOL, "a"), QorNumVar(e, 0, 1, QORBOOL, "b")};
         mod.add(v[0] + v[1] <= 1.5);
         mod.add(QorObjective(e, 2.0 * v[0] + v[1] + 5.0, QorObjective::Maximize));
         return mod;
       },
       7, {1, 0}},
      {"ranged_row_and_repeated_variable",
       [](QorEnv e, std::vector<QorNumVar>& v) {
         QorModel mod(e);
         v = {QorNumVar(e, -10, 10, QORFLOAT, "x"), QorNumVar(e, -10, 10, QORFLOAT, "y")};
         mod.add(QorRange(e, 2.0, v[0] + v[1] + v[0], 5.0));  // 2 <= 2x + y <= 5
         mod.add(v[0] - v[1] == 1.0);
         mod.add(QorObjective(e, v[0], QorObjective::Maximize));
         return mod;
       },
       2, {2, 1}},
  };
  for (const OptCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    env = QorEnv();
    SetUp();
    std::vector<QorNumVar> v;
    QorModel mod = c.build(env, v);
    s->setModel(mod.getImpl());
    ASSERT_TRUE(extract(mod));
    EXPECT_EQ(m->getFailedList().num, 0);
    ASSERT_TRUE(s->solve());
    EXPECT_NEAR(s->getObjValue(), c.obj, 1e-6);
    for (size_t j = 0; j < c.x.size(); ++j) {
      EXPECT_NEAR(s->getValue(v[j].getImpl()), c.x[j], 1e-6) << "variable " << j;
      EXPECT_NEAR(s->getColValue(m->getExprCell(v[j].getImpl()->getId())), c.x[j], 1e-6);
    }
  }
}

TEST_F(ExtractionTest, FastPathWithNormalisationOff) {
  env.getImpl()->setNormalizationOff(1);
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorNumVar y(env, 0, 10, QORFLOAT, "y");
  // The constant moves into both bounds; zero coefficients take no column.
  QorRange r(env, -1e30, 2.0 * x + 0.0 * y + 1.0, 7.0, "fast");
  QorObjective obj(env, x + 0.0, QorObjective::Maximize);
  ASSERT_TRUE(extract(r));
  ASSERT_TRUE(extract(obj));
  EXPECT_EQ(m->getExprCell(y.getImpl()->getId()), nullptr);
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 3, 1e-6);
  ASSERT_TRUE(remove(r));
  EXPECT_EQ(colUses(x), 1);
  env.getImpl()->setNormalizationOff(0);
}

TEST_F(ExtractionTest, RowsColumnsAndProblemCarryNames) {
  QorModel mod(env, "plan");
  QorNumVar x(env, 0, 5, QORFLOAT, "make");
  QorNumVar y(env, 0, 5, QORINT, "buy");
  QorRange cap = x + y <= 4.0;
  cap.getImpl()->setName("capacity");
  mod.add(cap);
  QorConstraint bal = x >= y;
  bal.getImpl()->setName("balance");
  mod.add(bal);
  mod.add(QorObjective(env, x + y, QorObjective::Maximize, "profit"));
  s->setModel(mod.getImpl());
  ASSERT_TRUE(extract(mod));
  EXPECT_EQ(colName(*m->getExprCell(x.getImpl()->getId())), "make");
  EXPECT_EQ(colName(*m->getExprCell(y.getImpl()->getId())), "buy");
  EXPECT_EQ(rowName(*static_cast<int*>(m->objectRecord(cap.getImpl()->getId())->data->result)), "capacity");
  EXPECT_EQ(rowName(*static_cast<int*>(m->objectRecord(bal.getImpl()->getId())->data->result)), "balance");
  char buffer[256];
  EXPECT_STREQ(s->probName(buffer), "plan");
}

// ---- Failures ----

TEST_F(ExtractionTest, EmptyRangeBecomesFailedDummyAndModelThrows) {
  QorModel mod(env);
  QorNumVar x(env, 0, 5, QORFLOAT, "x");
  QorRange bad(env, 5.0, x + 0.0, 3.0, "bad");
  mod.add(bad);
  s->setModel(mod.getImpl());
  m->setMaxId();
  ++m->objectRecord(mod.getImpl()->getId())->useCount;
  try {
    m->doExtract(mod.getImpl());
    FAIL() << "no exception";
  } catch (QorAlgorithm::CannotExtractException& e) {
    ASSERT_EQ(e.getCount(), 2);
    EXPECT_EQ(e.getObject(0), bad.getImpl());
    EXPECT_EQ(e.getObject(1), bad.getImpl());
    e.end();
  }
  EXPECT_EQ(m->getFailedList().num, 0);
}

TEST_F(ExtractionTest, UnhandledObjectLeavesPlaceholderRowAndFailure) {
  QorNumVar x(env, 0, 5, QORFLOAT, "x");
  QorNumVar y(env, 0, 5, QORFLOAT, "y");
  QorNumLTI* lt = new (env.getImpl()) QorNumLTI(env.getImpl(), x.getImpl(), y.getImpl());
  ASSERT_TRUE(extract(QorExtractable(lt)));
  ASSERT_EQ(m->getFailedList().num, 1);
  EXPECT_EQ(m->getFailedList()[0], lt);
  EXPECT_EQ(m->objectRecord(lt->getId())->useCount, 0);
  EXPECT_EQ(s->rowIndexManager->getSize(), 1);  // the empty placeholder row
  EXPECT_EQ(m->getAddedStack().num, 1);        // left on the stack at top level
}

// An extractor that adds two auxiliary rows and then fails.
class ThrowingExtractor : public QorLPExtractor {
 public:
  explicit ThrowingExtractor(QorEnv env) : QorLPExtractor(env) {
    registerLPMethods(QorNumLTI::GetTypeIndex(), this, &extractThunk<&ThrowingExtractor::extractLT>, nullptr);
  }
  bool isConsistent() const override { return true; }
  bool isConsistent(QorVrxExtractor*) const override { return true; }
  long extractLT(const QorNumLTI*, void**) {
    manager->add(new (env) QorRangeI(env, 0, 1));
    manager->add(new (env) QorRangeI(env, 0, 1));
    throw QorVorax::Exception("boom", 1);
  }
};

TEST_F(ExtractionTest, ThrowingExtractMethodRollsBack) {
  ThrowingExtractor* t = new ThrowingExtractor(env);
  m->addExtractor(t);
  QorNumVar x(env, 0, 5);
  QorNumVar y(env, 0, 5);
  QorNumLTI* lt = new (env.getImpl()) QorNumLTI(env.getImpl(), x.getImpl(), y.getImpl());
  try {
    extract(QorExtractable(lt));
    ADD_FAILURE() << "no exception";
  } catch (QorVorax::Exception& e) {
    EXPECT_STREQ(e.getMessage(), "boom");
  } catch (QorException& e) {
    ADD_FAILURE() << "other: " << (e.getMessage() ? e.getMessage() : "");
  }
  EXPECT_EQ(m->objectRecord(lt->getId())->useCount, 0);
  EXPECT_EQ(m->getAddedStack().num, 0);
  EXPECT_EQ(m->getFailedList().num, 0);
}

// An extractor whose objects all use one shared auxiliary row.
class SharedAuxExtractor : public QorLPExtractor {
 public:
  SharedAuxExtractor(QorEnv env, QorRangeI* shared) : QorLPExtractor(env), shared(shared) {
    registerLPMethods(QorNumLTI::GetTypeIndex(), this, &extractThunk<&SharedAuxExtractor::extractLT>,
                      &removeThunk<&SharedAuxExtractor::removeLT>);
  }
  bool isConsistent() const override { return true; }
  bool isConsistent(QorVrxExtractor*) const override { return true; }
  long extractLT(const QorNumLTI*, void**) {
    manager->add(shared);
    return 1;
  }
  long removeLT(const QorNumLTI*, void*) { return 1; }
  QorRangeI* shared;
};

TEST_F(ExtractionTest, SharedAuxiliaryObjectsLiveUntilTheirLastUserGoes) {
  QorNumVar x(env, 0, 5, QORFLOAT, "x");
  QorNumVar y(env, 0, 5, QORFLOAT, "y");
  QorRangeI* shared = static_cast<QorRangeI*>((x + y <= 4.0).getImpl());
  m->addExtractor(new SharedAuxExtractor(env, shared));
  QorNumLTI* a = new (env.getImpl()) QorNumLTI(env.getImpl(), x.getImpl(), y.getImpl());
  QorNumLTI* b = new (env.getImpl()) QorNumLTI(env.getImpl(), y.getImpl(), x.getImpl());
  ASSERT_TRUE(extract(QorExtractable(a)));
  ASSERT_TRUE(extract(QorExtractable(b)));
  long sid = shared->getId();
  EXPECT_EQ(m->objectRecord(sid)->useCount, 2);
  EXPECT_EQ(m->getConNadded(a->getId()), 1);
  EXPECT_EQ(m->getConAdded(b->getId(), 0), shared);
  ASSERT_TRUE(remove(QorExtractable(a)));
  EXPECT_EQ(m->objectRecord(sid)->useCount, 1);
  EXPECT_EQ(s->rowIndexManager->getSize(), 1);
  EXPECT_EQ(m->getAddedStack().num, 0);
  // The last user releases the row, which is destroyed. The solver object
  // here is not routed to this manager, so it refuses the destroy notice.
  try {
    remove(QorExtractable(b));
  } catch (QorAlgorithm::CannotChangeException& e) {
    e.end();
  }
  EXPECT_EQ(m->objectRecord(sid)->useCount, 0);
  EXPECT_EQ(m->getAddedStack().num, 0);
}

TEST_F(ExtractionTest, WithoutAColumnExtractorRowsFailWithoutRecursing) {
  m->removeExtractor(cols);
  delete cols;
  cols = nullptr;
  QorNumVar x(env, 0, 5, QORFLOAT, "x");
  QorRange r = x <= 3.0;
  EXPECT_THROW(extract(r), QorException);  // an error, not endless placeholders
  EXPECT_EQ(m->objectRecord(r.getImpl()->getId())->useCount, 0);
  EXPECT_EQ(m->objectRecord(x.getImpl()->getId())->useCount, 0);
  EXPECT_EQ(s->getVoraxNcols(), 0);
}

TEST_F(ExtractionTest, SecondObjectiveIsRefused) {
  QorNumVar x(env, 0, 5, QORFLOAT, "x");
  QorObjective first(env, x + 0.0, QorObjective::Minimize);
  QorObjective second(env, 2.0 * x, QorObjective::Maximize);
  ASSERT_TRUE(extract(first));
  EXPECT_THROW(extract(second), QorVoraxMultipleObjException);
  EXPECT_EQ(s->getObjective(), first.getImpl());
  EXPECT_EQ(m->objectRecord(second.getImpl()->getId())->useCount, 0);
}

// ---- Column uses and removal ----

TEST_F(ExtractionTest, ColumnsAreSharedAndReleasedWithTheirLastUser) {
  QorNumVar x(env, 0, 5, QORFLOAT, "x");
  QorNumVar y(env, 0, 5, QORFLOAT, "y");
  QorRange r1 = x + y <= 4.0;
  QorRange r2 = x <= 3.0;
  ASSERT_TRUE(extract(r1));
  ASSERT_TRUE(extract(r2));
  EXPECT_EQ(colUses(x), 2);
  EXPECT_EQ(colUses(y), 1);
  EXPECT_EQ(s->getVoraxNcols(), 2);
  int* cx = m->getExprCell(x.getImpl()->getId());
  EXPECT_EQ(cols->makeIndex(x.getImpl()), cx);  // reuse raises the count
  EXPECT_EQ(colUses(x), 3);
  def->releaseColumn(x.getImpl());
  ASSERT_TRUE(remove(r1));
  EXPECT_EQ(colUses(x), 1);
  EXPECT_EQ(colUses(y), 0);
  EXPECT_EQ(s->getVoraxNcols(), 1);
  EXPECT_EQ(*cx, 0);
  ASSERT_TRUE(remove(r2));
  EXPECT_EQ(s->getVoraxNcols(), 0);
  EXPECT_EQ(s->rowIndexManager->getSize(), 0);
}

TEST_F(ExtractionTest, RemovingWhatWasNeverExtractedResetsTheCount) {
  QorNumVar x(env, 0, 5);
  QorRange r = x <= 3.0;
  m->setMaxId();
  --m->objectRecord(r.getImpl()->getId())->useCount;
  EXPECT_TRUE(m->doRemove(r.getImpl()));
  EXPECT_EQ(m->objectRecord(r.getImpl()->getId())->useCount, 0);
}

TEST_F(ExtractionTest, ObjectiveCoefficientChangeTakesAndReleasesTheColumn) {
  QorNumVar x(env, 0, 5, QORFLOAT, "x");
  QorNumVar y(env, 0, 5, QORFLOAT, "y");
  QorObjective obj(env, x + 0.0, QorObjective::Maximize);
  ASSERT_TRUE(extract(obj));
  QorSetObjCoef up(obj.getImpl(), y.getImpl(), 4.0, 0.0);
  EXPECT_TRUE(m->apply(up, obj.getImpl()));
  EXPECT_EQ(colUses(y), 1);
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 25, 1e-6);
  QorSetObjCoef down(obj.getImpl(), y.getImpl(), 0.0, 4.0);
  EXPECT_TRUE(m->apply(down, obj.getImpl()));
  EXPECT_EQ(colUses(y), 0);
  EXPECT_EQ(s->getVoraxNcols(), 1);
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 5, 1e-6);
}

TEST_F(ExtractionTest, SeveralObjectiveCoefficientsChangeInOneStep) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorNumVar y(env, 0, 10, QORFLOAT, "y");
  QorObjective obj(env, x + 0.0, QorObjective::Maximize);
  ASSERT_TRUE(extract(obj));
  QorExtractableArray vars(env, 2, x, y);
  QorNumArray coefs(env, 2, 0.0, QorVarArgsNum(2.0));
  QorNumArray olds(env, 2, 1.0, QorVarArgsNum(0.0));
  QorSetObjCoefs change(obj.getImpl(), vars.getImpl(), coefs.getImpl(), olds.getImpl());
  EXPECT_TRUE(m->apply(change, obj.getImpl()));
  EXPECT_EQ(colUses(y), 1);
  EXPECT_EQ(m->getExprCell(x.getImpl()->getId()), nullptr);  // x lost its only user
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 20, 1e-6);
  vars.end();
  coefs.end();
  olds.end();
}

TEST_F(ExtractionTest, RenamingAnExtractedRowReachesTheLibrary) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorRange r = x <= 3.0;
  r.getImpl()->setName("before");
  ASSERT_TRUE(extract(r));
  int row = *static_cast<int*>(m->objectRecord(r.getImpl()->getId())->data->result);
  EXPECT_EQ(rowName(row), "before");
  r.getImpl()->setName("after");
  QorSetNameChange change(r.getImpl());
  EXPECT_TRUE(m->apply(change, r.getImpl()));
  EXPECT_EQ(rowName(row), "after");
}

TEST_F(ExtractionTest, NaNCoefficientUnderDataCheckLeavesNoRow) {
  s->setParam(QorVorax::DataCheck, 1);
  QorNumVar x(env, 0, 5, QORFLOAT, "x");
  QorNumVar y(env, 0, 5, QORFLOAT, "y");
  QorRange keep = y <= 1.0;
  ASSERT_TRUE(extract(keep));
  QorRange r = y + x * std::nan("") <= 3.0;
  try {
    extract(r);
    ADD_FAILURE() << "no exception";
  } catch (QorVorax::Exception& e) {
    EXPECT_EQ(e.getStatus(), 1225);
    EXPECT_STREQ(e.getMessage(), "Numeric entry is not a double precision number (NAN)");
  }
  EXPECT_EQ(m->objectRecord(r.getImpl()->getId())->useCount, 0);
  EXPECT_EQ(s->rowIndexManager->getSize(), 1);  // only the earlier row
  EXPECT_EQ(colUses(y), 1);
  EXPECT_EQ(m->getExprCell(x.getImpl()->getId()), nullptr);
  QorConstraint c = y * std::nan("") >= x;
  EXPECT_THROW(extract(c), QorVorax::Exception);
  EXPECT_EQ(s->rowIndexManager->getSize(), 1);
  EXPECT_EQ(colUses(y), 1);
}

// ---- Type conversions ----

TEST_F(ExtractionTest, ConversionRelaxesAnIntegerColumnAndRemovalRestoresIt) {
  QorNumVar x(env, 0, 10, QORINT, "x");
  QorRange r = 2.0 * x <= 7.0;
  QorObjective obj(env, x + 0.0, QorObjective::Maximize);
  ASSERT_TRUE(extract(r));
  ASSERT_TRUE(extract(obj));
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 3, 1e-6);
  QorConversion relax(env, x, QORFLOAT);
  ASSERT_TRUE(extract(relax));
  EXPECT_EQ(colUses(x), 3);  // the row, the objective and the conversion
  int* cx = m->getExprCell(x.getImpl()->getId());
  EXPECT_EQ(s->getCtype()[*cx], 'C');
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 3.5, 1e-6);
  // A second conversion of the same column is refused; the first stays.
  QorConversion again(env, x, QORINT);
  try {
    extract(again);
    ADD_FAILURE() << "no exception";
  } catch (QorVoraxMultipleConversionException& e) {
    EXPECT_EQ(e.getStatus(), -1);
    EXPECT_EQ(e.vars.getSize(), 1);
    e.vars.end();
  }
  EXPECT_EQ(s->getCtype()[*cx], 'C');
  ASSERT_TRUE(remove(relax));
  EXPECT_EQ(s->getCtype()[*cx], 'I');
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 3, 1e-6);
}

TEST_F(ExtractionTest, ConversionToTheSameTypeOnlyTakesAColumnUse) {
  QorNumVar x(env, 0, 4, QORFLOAT, "x");
  QorConversion same(env, x, QORFLOAT);
  ASSERT_TRUE(extract(same));
  EXPECT_EQ(colUses(x), 1);
  QorCarray<int*> one;
  one.add(m->getExprCell(x.getImpl()->getId()));
  QorCarray<char> conv;
  s->getConvType(conv, one);
  EXPECT_EQ(conv[0], 0);
}

// ---- Changes ----

TEST_F(ExtractionTest, UnhandledChangeOnAnExtractedRowReextractsIt) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorRange r = x <= 3.0;
  QorObjective obj(env, x + 0.0, QorObjective::Maximize);
  ASSERT_TRUE(extract(r));
  ASSERT_TRUE(extract(obj));
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 3, 1e-6);
  QorRangeI* ri = static_cast<QorRangeI*>(r.getImpl());
  ri->setBounds(-1e30, 1e30);
  QorSetRangeBounds change(ri, -1e30, 1e30, -1e30, 3.0);
  // A row that becomes free cannot change in place: the row is taken out and
  // made again from the range's current bounds; the answer is still the
  // change's own (false).
  EXPECT_FALSE(m->apply(change, ri));
  EXPECT_EQ(m->objectRecord(ri->getId())->useCount, 1);
  EXPECT_EQ(s->rowIndexManager->getSize(), 1);
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 10, 1e-6);
}

TEST_F(ExtractionTest, UnhandledChangeOnASharedRowChangesNothing) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorRange r = x <= 3.0;
  ASSERT_TRUE(extract(r));
  ASSERT_TRUE(extract(r));  // a second user
  int* cell = static_cast<int*>(m->objectRecord(r.getImpl()->getId())->data->result);
  QorRangeI* ri = static_cast<QorRangeI*>(r.getImpl());
  QorSetRangeBounds change(ri, -1e30, 1e30, -1e30, 3.0);  // not applicable in place
  EXPECT_FALSE(m->apply(change, ri));
  EXPECT_EQ(m->objectRecord(ri->getId())->useCount, 2);
  EXPECT_EQ(static_cast<int*>(m->objectRecord(ri->getId())->data->result), cell);
  EXPECT_EQ(s->rowIndexManager->getSize(), 1);
}

TEST_F(ExtractionTest, ElementsAddedToAndRemovedFromAnExtractedModel) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorModel mod(env);
  mod.add(QorObjective(env, x + 0.0, QorObjective::Maximize));
  ASSERT_TRUE(extract(mod));
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 10, 1e-6);
  QorModelI* mi = static_cast<QorModelI*>(mod.getImpl());
  QorRange cap = x <= 4.0;
  QorAddOneToModel one(mi, cap.getImpl());
  EXPECT_TRUE(m->apply(one, mi));
  EXPECT_EQ(m->objectRecord(cap.getImpl()->getId())->useCount, 1);
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 4, 1e-6);
  QorExtractableArray gone(env, 1, cap);
  QorRemoveFromModel off(mi, gone);
  EXPECT_TRUE(m->apply(off, mi));
  EXPECT_EQ(m->objectRecord(cap.getImpl()->getId())->useCount, 0);
  EXPECT_EQ(s->rowIndexManager->getSize(), 0);
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 10, 1e-6);
  gone.end();
}

TEST_F(ExtractionTest, RemoveFromAllDropsRowsAndForgetsVariables) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorNumVar y(env, 0, 10, QORFLOAT, "y");
  QorModel mod(env);
  QorRange r = x + y <= 4.0;
  QorConstraint ge = x >= y;
  QorConstraint le = x <= y + 1.0;
  mod.add(r);
  mod.add(ge);
  mod.add(le);
  mod.add(x);
  ASSERT_TRUE(extract(mod));
  EXPECT_EQ(s->rowIndexManager->getSize(), 3);
  QorExtractableArray gone(env, 4, r, ge, le, x);
  QorRemoveFromAllChange change(gone);
  EXPECT_TRUE(def->applyRemoveFromAll(&change, nullptr));
  EXPECT_EQ(s->rowIndexManager->getSize(), 0);
  EXPECT_EQ(m->objectRecord(x.getImpl()->getId())->useCount, 0);
  EXPECT_EQ(m->objectRecord(r.getImpl()->getId())->useCount, 0);
  // The variable only loses its record: its column stays (y's went with the rows).
  EXPECT_EQ(s->getVoraxNcols(), 1);
  EXPECT_EQ(colUses(x), 1);
  gone.end();
}

TEST_F(ExtractionTest, RemovingAModelReleasesEverything) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorNumVar y(env, 0, 10, QORFLOAT, "y");
  QorModel mod(env);
  mod.add(x + y <= 4.0);
  mod.add(x >= y);
  mod.add(QorObjective(env, x + y, QorObjective::Maximize));
  ASSERT_TRUE(extract(mod));
  EXPECT_EQ(s->getVoraxNcols(), 2);
  ASSERT_TRUE(remove(mod));
  EXPECT_EQ(s->getVoraxNcols(), 0);
  EXPECT_EQ(s->rowIndexManager->getSize(), 0);
  EXPECT_EQ(s->getObjective(), nullptr);
  EXPECT_EQ(colUses(x), 0);
}

// ---- Add-ons ----

class RangeAddon : public QorLPExtractor {
 public:
  RangeAddon(QorEnv env, QorDefaultLPExtractor* host) : QorLPExtractor(env) {
    manager = host->manager;
    solver = host->solver;
    host->registerLPMethods(QorRangeI::GetTypeIndex(), this, &extractThunk<&RangeAddon::extractRange>,
                            &removeThunk<&RangeAddon::removeRange>);
    this->host = host;
  }
  bool isConsistent() const override { return true; }
  bool isConsistent(QorVrxExtractor*) const override { return true; }
  long extractRange(const QorRangeI* r, void** slot) {
    ++calls;
    return host->extractRange(r, slot);
  }
  long removeRange(const QorRangeI* r, void* cell) { return host->removeRange(r, cell); }
  QorDefaultLPExtractor* host = nullptr;
  static inline int calls = 0;
  static inline int destroyed = 0;
};

QorLPExtractor* makeRangeAddon(QorEnv env, QorDefaultLPExtractor* host) { return new RangeAddon(env, host); }
void destroyRangeAddon(QorLPExtractor* x) {
  ++RangeAddon::destroyed;
  x->manager = nullptr;
  delete x;
}

TEST_F(ExtractionTest, AddonReplacesTheHostMethodOnce) {
  RangeAddon::calls = RangeAddon::destroyed = 0;
  def->addAddon(env, &makeRangeAddon, &destroyRangeAddon);
  def->addAddon(env, &makeRangeAddon, &destroyRangeAddon);
  EXPECT_EQ(def->getAddonCount(), 1);
  QorNumVar x(env, 0, 5);
  QorRange r = x <= 3.0;
  ASSERT_TRUE(extract(r));
  EXPECT_EQ(RangeAddon::calls, 1);
  EXPECT_EQ(m->getFailedList().num, 0);
  EXPECT_EQ(s->rowIndexManager->getSize(), 1);
  vorax.end();  // the solver object destroys its extractors and their add-ons
  EXPECT_EQ(RangeAddon::destroyed, 1);
  vorax = QorVorax(env);
  s = vorax.getImpl();
}

}  // namespace
