// The presolve driver: a private clone, the checker switched by its bit, the
// stops, the pipeline's rows, the fruit and the pass helpers.
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "engine/model/presolve_pass.h"
#include "engine/model/var_nodes.h"
#include "engine/presolve/presolver.h"
#include "tests/engine/model/catalog/catalog_fixture.h"

namespace {

using Param = QacLaPresolveParameter;

class Host final : public QacLaPresolveHost {
 public:
  std::map<long, long> ints = {{Param::Presolve, 1},
                               {Param::PresolveLevel, 5},
                               {Param::PresolveIterations, 1},
                               {Param::PresolveVerbosity, 20},
                               {Param::PresolveTransformers, (1LL << 53) - 1},
                               {Param::PresolveTransformers2, (1LL << 53) - 1},
                               {Param::PresolveFastChildThreshold, 100},
                               {Param::LinearizerAfterPresolve, 0},
                               {Param::LinearExprFactorise, 0},
                               {Param::IntegerObjectiveInductions, 0},
                               {Param::UseBoundClauseSpecializer, 0},
                               {Param::UseLinear01Specializer, 1},
                               {Param::WarningLevel, 2},
                               {Param::IntVarAnalysis, 0},
                               {Param::IntVarAnalysisDetectRole, 0},
                               {Param::IntVarAnalysisLookAtObjective, 0},
                               {Param::IntVarAnalysisSymbolicSizePoint, 2}};
  bool timeUp = false;
  QacLaPresolveFruit fruit;
  QacLaPresolveStat stat;
  std::ostringstream stream;
  long getIntParameter(long id) const override { return ints.at(id); }
  double getNumParameter(long) const override { return 0; }
  bool isTimeLimitReached() const override { return timeUp; }
  QacZTRRandomI* getRandom() const override { return nullptr; }
  QacLaPresolveFruit* getPresolveFruit() override { return &fruit; }
  QacLaPresolveStat* getPresolveStat() override { return &stat; }
  std::ostream& out() const override { return const_cast<std::ostringstream&>(stream); }
};

class PresolverTest : public CatalogFixture {
 public:
  using CatalogFixture::model;
  using CatalogFixture::reporter;
  Host host;
  QacLaModelCPPresolver presolver{&host};

  // A model whose checker finds one error: arrays of two lengths.
  void faultyModel() {
    QacLaObject* xs[] = {model.createIntVar(0, 3, 0, nullptr), model.createIntVar(0, 3, 0, nullptr)};
    QacLaObject* ys[] = {xs[0]};
    model.add(model.createLessOrEqual(
        model.createGeneralScalProd(model.createIntExprArray(2, xs), model.createIntExprArray(1, ys)),
        model.createConstant(4)));
  }
};

TEST_F(PresolverTest, WorksOnAClone) {
  faultyModel();
  long before = model.getNbAdded();
  QacLaModel* presolved = presolver.process(&model, nullptr);
  ASSERT_NE(presolved, &model);
  EXPECT_EQ(presolved->getNbAdded(), before);
  EXPECT_EQ(model.getNbAdded(), before);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("Sizes of arrays do not match"), std::string::npos);
  delete presolved;
}

TEST_F(PresolverTest, TheCheckerRunsOnlyWithItsBit) {
  faultyModel();
  host.ints[Param::PresolveTransformers] = ((1LL << 53) - 1) & ~1LL;
  delete presolver.process(&model, nullptr);
  EXPECT_TRUE(errors().empty());
}

TEST_F(PresolverTest, StopsBeforeAnyPass) {
  struct Case {
    const char* what;
    std::function<void(PresolverTest&)> set;
  } cases[] = {
      {"time limit", [](PresolverTest& t) { t.host.timeUp = true; }},
      {"errors already", [](PresolverTest& t) { t.reporter.errorNYI(QacLaLocation(), "x"); }},
      {"inconsistent", [](PresolverTest& t) { t.model.setInconsistent(); }},
  };
  faultyModel();
  for (const auto& c : cases) {
    reporter._errors->reset();
    c.set(*this);
    long before = reporter._errors->getNbMessages();
    delete presolver.process(&model, nullptr);
    // The checker did not add its error.
    EXPECT_EQ(reporter._errors->getNbMessages(), before) << c.what;
    host.timeUp = false;
  }
}

TEST_F(PresolverTest, PipelineRowsKeepTheirOrderAndBits) {
  long n = 0;
  const QacLaModelCPPresolver::Pass* rows = QacLaModelCPPresolver::getPipeline(n);
  ASSERT_EQ(n, 61);
  EXPECT_STREQ(rows[0].name, "ModelChecker");
  EXPECT_EQ(rows[0].bit, 0);
  EXPECT_NE(rows[0].make, nullptr);
  EXPECT_STREQ(rows[15].name, "CommonSubExpressionFactorizer");
  EXPECT_EQ(rows[15].phase, QacLaModelCPPresolver::Pass::Loop);
  EXPECT_STREQ(rows[60].name, "QacLaIntVarSingleAnalyser");
  EXPECT_EQ(rows[60].phase, QacLaModelCPPresolver::Pass::Closing);
  int twice = 0;
  for (long i = 0; i < n; ++i) twice += std::strcmp(rows[i].name, "PrecedenceStrengthener") == 0;
  EXPECT_EQ(twice, 2);
}

TEST_F(PresolverTest, FruitHoldsPartsAndDegrees) {
  QacLaPresolveFruit& fruit = host.fruit;
  fruit.resetObjectDegree(4);
  EXPECT_EQ(fruit.getObjectDegreeCount(), 4);
  fruit.resetConnex(2, 1);
  QacZTRExtArray<long> ids(nullptr);
  ids.add(3), ids.add(8);
  fruit.setCts(1, ids);
  fruit.setVars(0, ids);
  ids.add(9);
  fruit.setCts(1, ids);
  EXPECT_EQ(fruit.getNbCtParts(), 2);
  EXPECT_EQ(fruit.getCtPartSize(0), 0);
  EXPECT_EQ(fruit.getCtPart(0), nullptr);
  EXPECT_EQ(fruit.getCtPartSize(1), 3);
  EXPECT_EQ(fruit.getCtPart(1)[2], 9);
  EXPECT_EQ(fruit.getVarPartSize(0), 2);
  // A presolve starts from an empty fruit.
  delete presolver.process(&model, nullptr);
  EXPECT_EQ(fruit.getObjectDegreeCount(), 0);
  EXPECT_EQ(fruit.getNbCtParts(), 0);
  EXPECT_EQ(fruit.getNbVarParts(), 0);
}

TEST_F(PresolverTest, PassHelpersOrderByIds) {
  QacLaObject* a = model.createIntVar(0, 1, 0, nullptr);
  QacLaObject* b = model.createIntVar(0, 1, 0, nullptr);
  QacLaObject* c = model.createIntVar(0, 1, 0, nullptr);
  QacZTRExtArray<QacLaObject*> x(nullptr), y(nullptr), shorter(nullptr);
  for (QacLaObject* o : {c, a, b}) x.add(o);
  QacLaModelTransformer::SortIdIncreasingly(&x);
  EXPECT_EQ(x[0], a);
  EXPECT_EQ(x[2], c);
  for (QacLaObject* o : {a, c, c}) y.add(o);
  shorter.add(c);
  EXPECT_EQ(QacLaModelTransformer::CompareObjectArray(&x, &y), -1);
  EXPECT_EQ(QacLaModelTransformer::CompareObjectArray(&y, &x), 1);
  EXPECT_EQ(QacLaModelTransformer::CompareObjectArray(&shorter, &x), -1);
  EXPECT_EQ(QacLaModelTransformer::CompareObjectArray(&x, &x), 0);
}

}  // namespace
