// The engine handle: informations and parameters by name with their errors,
// empty-handle checks, and the fail limit it builds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/info/info_catalog.h"
#include "engine/core/manager/engine_handle.h"
#include "engine/core/params/catalog.h"
#include "engine_fixture.h"

namespace {

using kal_test::EngineTest;

// The code of what f raises, and its message; 0 when nothing is raised.
long raised(const std::function<void()>& f, std::string* message = nullptr) {
  try {
    f();
  } catch (const QacException& e) {
    if (message) *message = e.getMessage() ? e.getMessage() : "";
    return e.getCode();
  }
  return 0;
}

TEST_F(EngineTest, InformationsAndParametersByName) {
  makeEngine(layerVars({{0, 2}, {0, 2}}), nullptr);
  engine->search();
  QacCPEngine handle(engine.get());
  EXPECT_EQ(handle._getInfo("NumberOfBranches"), double(engine->getNumberOfBranches()));
  EXPECT_EQ(handle._getInfo("NumberOfSolutions"), 9.0);
  engine->setIntParameter(QacCPEngineParam::LogPeriod, 321);
  EXPECT_EQ(handle._getParameter("LogPeriod"), 321.0);
  EXPECT_EQ(handle._getParameter("logperiod"), 321.0);

  std::string message;
  EXPECT_EQ(raised([&] { handle._getInfo("NoSuchInfo"); }, &message), 1081);
  EXPECT_EQ(message, "Unknown info name NoSuchInfo.");
  EXPECT_EQ(raised([&] { handle._getParameter("NoSuchParameter"); }), 1082);
  EXPECT_EQ(raised([&] { handle._getParameter("OutputCallbackMap"); }, &message), 1110);
  EXPECT_EQ(message, "Parameter OutputCallbackMap is not scalar.");
  const QacInfoCatalog* infos = QacCPEngineI::GetDefaultCatalog()->getInfoCatalog();
  const QacInfoCatalog::Descriptor* nonScalar = nullptr;
  for (int64_t i = 0; i < infos->getNumberOfDescriptors() && !nonScalar; ++i)
    if (!infos->getDescriptor(i)->isScalar()) nonScalar = infos->getDescriptor(i);
  ASSERT_NE(nonScalar, nullptr);
  EXPECT_EQ(raised([&] { handle._getInfo(nonScalar->name); }), 1111);
}

TEST_F(EngineTest, AnEmptyHandleIsRefusedByName) {
  QacCPEngine empty;
  std::string message;
  EXPECT_EQ(raised([&] { empty.solve(nullptr, 0); }, &message), -1);
  EXPECT_EQ(message, "QorCP is an empty handle");
  EXPECT_EQ(raised([&] { empty._getInfo("NumberOfFails"); }, &message), -1);
  EXPECT_EQ(message, "QacCPEngine is an empty handle");
  makeEngine({}, nullptr);
  QacCPEngine handle(engine.get());
  EXPECT_EQ(raised([&] { handle.add(nullptr); }, &message), -1);
  EXPECT_EQ(message, "QacConstraint is an empty handle");
  EXPECT_EQ(raised([&] { handle.addReversibleAction(nullptr); }, &message), -1);
  EXPECT_EQ(message, "QacGoal is an empty handle");
  EXPECT_EQ(handle._getRandomInt(1), 0);
}

}  // namespace
