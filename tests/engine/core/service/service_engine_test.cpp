// The service engine over models read as engine model text: read, presolve,
// convert and search them; re-solve without converting again; reload after
// changes; limits from the instance; bad text refused with its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/var_nodes.h"

namespace {

class ServiceEngineTest : public ::testing::Test {
 protected:
  ServiceEngineTest() {
    cpi.setLayerModel(&model);
    engine = QacCPServiceEngineI::Create(&cpi, &allocator);
  }
  ~ServiceEngineTest() override { engine->destroy(&allocator); }

  void read(const std::string& text) { ASSERT_TRUE(engine->readModelText(text, "test.ztr")) << text; }
  long countSolutions() {
    long n = 0;
    engine->startSearch();
    while (engine->searchNext()) ++n;
    engine->endSearch();
    return n;
  }
  // The first integer variable node of the model with this name.
  const QacLaObject* var(const char* name) {
    for (const QacLaObject* n : model.getNodeTable())
      if (n && n->getType() == QacLaType::IntVar && model.getName(n) && std::string(model.getName(n)) == name)
        return n;
    return nullptr;
  }

  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model{&catalog, &reporter, "service"};
  QacCPI cpi;
  QacFastAllocator allocator{nullptr, "test"};
  QacCPServiceEngineI* engine = nullptr;
};

struct TextCase {
  const char* name;
  const char* text;
  long solutions;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

const TextCase textCases[] = {
    {"different", "x = intVar(0..3); y = intVar(0..3); x != y;", 12},
    {"sum", "x = intVar(0..4); y = intVar(0..4); x + y == 4;", 5},
    {"all different", "x = intVar(1..3); y = intVar(1..3); z = intVar(1..3); allDiff([x, y, z]);", 6},
    {"ordered", "x = intVar(0..5); y = intVar(0..5); z = intVar(0..5); x < y; y < z;", 20},
    {"value list", "x = intVar(1, 4, 9); y = intVar(0..9); y == x + 1;", 2},
    {"pigeons", "x = intVar(0..1); y = intVar(0..1); z = intVar(0..1); allDiff([x, y, z]);", 0},
    {"infeasible bound", "x = intVar(0..2); y = intVar(0..2); x + y >= 5;", 0},
};

class TextModelTest : public ServiceEngineTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextModelTest, EverySolutionOfTheReadModel) {
  read(GetParam().text);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::LayerOnly);
  EXPECT_EQ(countSolutions(), GetParam().solutions);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::Searched);
  EXPECT_FALSE(engine->isSearchInProgress());
}

INSTANTIATE_TEST_SUITE_P(Models, TextModelTest, ::testing::ValuesIn(textCases));

TEST_F(ServiceEngineTest, SolvesToTheOptimumAndAnswersTheVariables) {
  read("x = intVar(0..10); y = intVar(0..10); x + y <= 12; x - y >= 1; minimize(x - 2 * y + 1);");
  std::vector<double> values;
  engine->startSearch();
  while (engine->searchNext()) {
    values.push_back(engine->getObjValue(0));
    // The variables of the model as read answer through the conversion.
    const QacLaObject* x = var("x");
    const QacLaObject* y = var("y");
    ASSERT_TRUE(engine->contains(x) && engine->contains(y));
    EXPECT_LE(engine->getValue(x) + engine->getValue(y), 12);
    EXPECT_GE(engine->getValue(x) - engine->getValue(y), 1);
  }
  ASSERT_FALSE(values.empty());
  for (size_t i = 1; i < values.size(); ++i) EXPECT_LT(values[i], values[i - 1]);
  EXPECT_EQ(values.back(), -3);
  EXPECT_EQ(engine->getFailStatus(), QacCPEngineParam::SearchHasFailedNormally);
  engine->endSearch();
}

TEST_F(ServiceEngineTest, MaximisesToo) {
  read("x = intVar(0..9); y = intVar(0..9); x + 2 * y <= 13; maximize(3 * x + y);");
  EXPECT_EQ(engine->solve(), 1);
  EXPECT_EQ(engine->getObjValue(0), 29);
}

TEST_F(ServiceEngineTest, ASecondSolveReturnsToTheConvertedModelWithoutReloading) {
  read("x = intVar(0..3); y = intVar(0..3); x < y;");
  EXPECT_EQ(countSolutions(), 6);
  const QacLaModel* presolved = engine->getPresolvedModel();
  ASSERT_NE(presolved, nullptr);
  EXPECT_EQ(countSolutions(), 6);
  EXPECT_EQ(engine->getPresolvedModel(), presolved);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::Searched);
}

TEST_F(ServiceEngineTest, ChangesThatNeedAReloadConvertAgain) {
  read("x = intVar(0..3); y = intVar(0..3); x < y;");
  EXPECT_EQ(countSolutions(), 6);
  // A parameter that does not touch the conversion keeps the state.
  engine->setIntParameter(QacCPEngineParam::LogPeriod, 500);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::Searched);
  engine->setIntParameter(QacCPEngineParam::DefaultInferenceLevel, QacCPEngineParam::Extended);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::ToReload);
  EXPECT_EQ(countSolutions(), 6);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::Searched);
  engine->setModified(QacCPServiceEngineI::ReturnAfterExtraction);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::ToReturn);
  EXPECT_EQ(countSolutions(), 6);
}

TEST_F(ServiceEngineTest, ChangeModesFollowTheStateTable) {
  engine->setModified(QacCPServiceEngineI::Reload);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::NoModel);
  read("x = intVar(0..3);");
  engine->setModified(QacCPServiceEngineI::ReturnAfterExtraction);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::LayerOnly);
  countSolutions();
  engine->setModified(QacCPServiceEngineI::ReturnAfterExtractionSecond);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::ToReturnSecond);
  engine->setModified(QacCPServiceEngineI::ReturnAfterExtraction);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::ToReturnSecond);
  engine->setModified(QacCPServiceEngineI::Reload);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::ToReload);
}

TEST_F(ServiceEngineTest, SolutionLimitOfTheInstanceStopsTheSearch) {
  read("x = intVar(0..3); y = intVar(0..3); z = intVar(0..3); x != y; y != z;");
  cpi.setIntParameter(QacCPIConstants::SolutionLimit, 5);
  long reported = 0;
  QacEngineCallbackI* handlers[QacSearchInfoType::Count] = {};
  struct Count : QacEngineCallbackI {
    long* n;
    void invoke(long, QacSearchInfo*) override { ++*n; }
  } count;
  count.n = &reported;
  handlers[QacSearchInfoType::SOLUTION] = &count;
  QacEngineCallbackMapI map;
  map._handlers = handlers;
  map._size = QacSearchInfoType::Count;
  engine->setOutputCallbackMap(&map);
  countSolutions();
  EXPECT_EQ(reported, 5);
  EXPECT_EQ(engine->getFailStatus(), QacCPEngineParam::SearchStoppedByLimit);
  engine->setOutputCallbackMap(nullptr);
}

struct CountLimitCase {
  const char* name;
  long id;
  long limit;
  long (QacCPEngineI::*count)() const;
};

void PrintTo(const CountLimitCase& c, std::ostream* os) { *os << c.name; }

const CountLimitCase countLimitCases[] = {
    {"fails", QacCPIConstants::FailLimit, 5, &QacCPEngineI::getNumberOfFails},
    {"branches", QacCPIConstants::BranchLimit, 12, &QacCPEngineI::getNumberOfBranches},
};

class CountLimitTest : public ServiceEngineTest, public ::testing::WithParamInterface<CountLimitCase> {};

TEST_P(CountLimitTest, TheInstanceLimitStopsTheProof) {
  // Six pigeons in five holes: a proof of many fails and branches.
  read("p0 = intVar(0..4); p1 = intVar(0..4); p2 = intVar(0..4); p3 = intVar(0..4); p4 = intVar(0..4);"
       "p5 = intVar(0..4); p0 != p1; p0 != p2; p0 != p3; p0 != p4; p0 != p5; p1 != p2; p1 != p3; p1 != p4;"
       "p1 != p5; p2 != p3; p2 != p4; p2 != p5; p3 != p4; p3 != p5; p4 != p5;");
  const CountLimitCase& c = GetParam();
  cpi.setIntParameter(c.id, c.limit);
  EXPECT_EQ(countSolutions(), 0);
  EXPECT_EQ(engine->getFailStatus(), QacCPEngineParam::SearchStoppedByLimit);
  EXPECT_GE((engine->*c.count)(), c.limit);
  EXPECT_LE((engine->*c.count)(), c.limit + 2);
}

INSTANTIATE_TEST_SUITE_P(Limits, CountLimitTest, ::testing::ValuesIn(countLimitCases));

TEST_F(ServiceEngineTest, ATimeLimitAlreadyReachedStopsBeforeConverting) {
  read("x = intVar(0..3); y = intVar(0..3); x != y;");
  cpi.setNumParameter(QacCPIConstants::TimeLimit, 0);
  EXPECT_EQ(countSolutions(), 0);
  EXPECT_EQ(engine->getFailStatus(), QacCPEngineParam::SearchStoppedByLimit);
  EXPECT_EQ(engine->getPresolvedModel(), nullptr);
}

TEST_F(ServiceEngineTest, ATimeLimitStopsALongProof) {
  // Eleven pigeons in ten holes, told apart pair by pair.
  std::string text;
  for (int i = 0; i < 11; ++i) text += "p" + std::to_string(i) + " = intVar(0..9);\n";
  for (int i = 0; i < 11; ++i)
    for (int j = i + 1; j < 11; ++j) text += "p" + std::to_string(i) + " != p" + std::to_string(j) + ";\n";
  read(text);
  cpi.setNumParameter(QacCPIConstants::TimeLimit, 0.1);
  EXPECT_EQ(countSolutions(), 0);
  EXPECT_EQ(engine->getFailStatus(), QacCPEngineParam::SearchStoppedByLimit);
}

TEST_F(ServiceEngineTest, BadTextIsRefusedWithItsErrorsAndLeavesNoModel) {
  EXPECT_FALSE(engine->readModelText("x = intVar(0..3);\ny = x +;\n", "bad.ztr"));
  EXPECT_GT(reporter._errors->getNbMessages(), 0);
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::NoModel);
  try {
    engine->checkModelPresent();
    ADD_FAILURE() << "a model was found";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1099);
  }
}

TEST_F(ServiceEngineTest, ReadingDuringASearchIsRefused) {
  read("x = intVar(0..3);");
  engine->startSearch();
  ASSERT_EQ(engine->searchNext(), 1);
  try {
    engine->readModelText("y = intVar(0..1);", "second.ztr");
    ADD_FAILURE() << "a model was read during a search";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1107);
    EXPECT_STREQ(e.getMessage(), "Cannot import model from second.ztr during search.");
  }
  engine->endSearch();
}

}  // namespace

namespace {

TEST_F(ServiceEngineTest, AnExportedModelReadsBackToTheSameSolutions) {
  read("x = intVar(0..4); y = intVar(0..4); z = intVar(0..4); x + y == z; x != y;");
  std::ostringstream text;
  engine->exportModel(text);
  EXPECT_EQ(countSolutions(), 12);

  QacLaErrorReporter otherReporter;
  QacLaModel other{&catalog, &otherReporter, "other"};
  QacCPI otherCpi;
  otherCpi.setLayerModel(&other);
  QacCPServiceEngineI* second = QacCPServiceEngineI::Create(&otherCpi, &allocator);
  ASSERT_TRUE(second->readModelText(text.str(), "exported.ztr")) << text.str();
  long solutions = 0;
  second->startSearch();
  while (second->searchNext()) ++solutions;
  second->endSearch();
  second->destroy(&allocator);
  EXPECT_EQ(solutions, 12);
}

TEST_F(ServiceEngineTest, WritingNeedsAModelAGoodStreamAndAModelFileName) {
  std::ostringstream out;
  try {
    engine->exportModel(out);
    ADD_FAILURE() << "a model was written without one";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1099);
  }
  read("x = intVar(0..1);");
  out.setstate(std::ios::badbit);
  try {
    engine->exportModel(out);
    ADD_FAILURE() << "a failed stream was written";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1100);
    EXPECT_STREQ(e.getMessage(), "Error writing model.");
  }
  try {
    engine->writeModel("model.txt", &model, 1);
    ADD_FAILURE() << "a file without the model extension was written";
  } catch (const QacException& e) {
    EXPECT_STREQ(e.getMessage(), "File name must have .ztr extension.");
  }
  try {
    engine->writeModel("/nonexistent-dir/model.ztr", &model, 1);
    ADD_FAILURE() << "an unwritable file was reported written";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1116);
  }
}

}  // namespace

#include "engine/core/service/engine_view.h"

namespace {

TEST_F(ServiceEngineTest, TheInstanceDrivesItsSearchesThroughTheView) {
  QacCPServiceEngineView view(engine);
  cpi.setEngineView(&view);
  read("x = intVar(0..3); y = intVar(0..3); x != y; y != 2;");
  view.syncWithModelIfNecessary();
  EXPECT_EQ(engine->getSyncState(), QacCPServiceEngineI::InStep);
  view.recordInfoBeforeRootProp();
  EXPECT_EQ(view.getNumberOfUnboundModelVariablesBefore(), 2);
  // Before root propagation: the constraints are not posted yet.
  EXPECT_DOUBLE_EQ(view.getLogSearchSpaceBefore(), 4.0);
  long solutions = 0;
  cpi.startSearch();
  EXPECT_TRUE(view.isInSearch());
  while (cpi.searchNext()) ++solutions;
  cpi.endSearch();
  EXPECT_EQ(solutions, 9);
  EXPECT_EQ(view.getNumberOfSolutions(), 9);
  EXPECT_EQ(view.getFailStatus(), QacCPEngineParam::SearchHasFailedNormally);
  EXPECT_FALSE(view.isInSearch());
  cpi.setEngineView(nullptr);
}

}  // namespace

namespace {

// No scheduling objects are converted (the layer has no cumul nodes yet):
// a cumul query on any node raises the lookup's error, by the node's name.
TEST_F(ServiceEngineTest, CumulQueriesSayTheirFunctionIsNotExtracted) {
  read("f = intVar(0..3); g = intVar(0..3); f != g;");
  const QacLaObject* f = var("f");
  ASSERT_NE(f, nullptr);
  auto message = [](auto&& query) {
    try {
      query();
    } catch (const QacException& e) {
      return std::string(e.getMessage());
    }
    return std::string("no error");
  };
  const std::string notExtracted = "f not extracted.";
  long lo = 0, hi = 0;
  EXPECT_EQ(message([&] { engine->isCumulFixed(f); }), notExtracted);
  EXPECT_EQ(message([&] { engine->getNumberOfSegments(f); }), notExtracted);
  EXPECT_EQ(message([&] { engine->getSegmentStart(f, 0); }), notExtracted);
  EXPECT_EQ(message([&] { engine->getValue(f, 5L); }), notExtracted);
  EXPECT_EQ(message([&] { engine->getHeightBounds(f, lo, hi); }), notExtracted);
  EXPECT_FALSE(engine->isValidSegment(f, -1));
  EXPECT_EQ(message([&] { engine->getHeightAtFoo(f, f, 1); }), "Engine object was not created.");
}

}  // namespace
