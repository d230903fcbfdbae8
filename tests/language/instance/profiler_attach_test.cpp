#include "language/instance/profiler_attach.h"

#include <gtest/gtest.h>

#include <string>

#include "../builder/factory_fixture.h"
#include "language/builder/factory.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "modelling/constraints/constraint.h"
#include "language/printer/profiler_default.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/model.h"
#include "engine/api/qorsolver.h"

namespace {

// A profiler bound to a library environment without a solver around it.
class BoundProfiler : public QorKalDefaultProfilerI {
 public:
  explicit BoundProfiler(QorEnvI* env) : QorKalDefaultProfilerI(env) {}
  void bind(vrxenv* library) { _voraxEnv = library; }
};

using Node = QorKalDefaultProfilerI::Node;

const Node* Child(const Node& parent, const char* name) {
  if (parent.isLeaf()) return nullptr;
  for (const Node* n = &parent.getFirstChild(); n; n = n->isLast() ? nullptr : &n->getNext())
    if (std::string(n->getName()) == name) return n;
  return nullptr;
}

class VoraxPhases : public ::testing::Test {
 protected:
  QorEnv env;
  vrxenv* library = reinterpret_cast<vrxenv*>(&libraryTag);
  int libraryTag = 0;
  void SetUp() override { QorKalProfilerCallbackFunction(nullptr, -1, nullptr); }
  void TearDown() override { env.end(); }
  void call(BoundProfiler& p, std::initializer_list<int> ids) {
    for (int id : ids) EXPECT_EQ(QorKalProfilerCallbackFunction(library, id, &p), 0);
  }
};

}  // namespace

TEST_F(VoraxPhases, DeepPhasesAccumulateUnderBranchAndBound) {
  BoundProfiler p(env.getImpl());
  p.bind(library);
  p.enterSection(QorKalProfilerI::LOAD_MODEL, "m");
  call(p, {0, 2, 3, 12});
  for (int i = 0; i < 100; ++i) call(p, {10, 11});
  call(p, {12, 13});  // a nested branch and bound records nothing, its end closes nothing
  call(p, {13, 1});
  EXPECT_EQ(p.getTopProviderIndex(), 0);  // the library's provider is gone again
  EXPECT_TRUE(p.isInSection(QorKalProfilerI::USER));  // the user's code runs on
  p.exitSectionIfNeeded(QorKalProfilerI::USER);
  p.exitSection(QorKalProfilerI::LOAD_MODEL);
  const Node& root = p.getRoot();
  const Node* load = Child(root, "m");
  ASSERT_TRUE(load);
  const Node* mip = Child(*load, "MIP Optimization");
  ASSERT_TRUE(mip);
  EXPECT_TRUE(Child(*mip, "Solve LP Relaxation"));
  const Node* bb = Child(*mip, "Branch and Bound");
  ASSERT_TRUE(bb);
  const Node* presolve = Child(*bb, "Node Pre Solve");
  ASSERT_TRUE(presolve);
  EXPECT_EQ(presolve->getCount(), 100);
  EXPECT_EQ(presolve->getSection(), QorKalProfilerI::VORAX);
  EXPECT_TRUE(presolve->isLast());
  EXPECT_EQ(bb->getNodes(), 2u);
}

TEST_F(VoraxPhases, OtherEnvironmentsAndUnknownPhasesChangeNothing) {
  BoundProfiler p(env.getImpl());
  p.bind(library);
  p.enterSection(QorKalProfilerI::LOAD_MODEL, "m");
  int otherTag = 0;
  EXPECT_EQ(QorKalProfilerCallbackFunction(reinterpret_cast<vrxenv*>(&otherTag), 0, &p), 0);
  EXPECT_EQ(QorKalProfilerCallbackFunction(library, 0, nullptr), 0);
  EXPECT_THROW(QorKalProfilerCallbackFunction(library, 26, &p), QorKalInternal);
  EXPECT_THROW(QorKalProfilerCallbackFunction(library, -5, &p), QorKalInternal);
  EXPECT_EQ(p.getTopProviderIndex(), 0);
  EXPECT_TRUE(p.isInSection(QorKalProfilerI::LOAD_MODEL));
  p.exitSection(QorKalProfilerI::LOAD_MODEL);
  EXPECT_EQ(p.getRoot().getNodes(), 2u);
}

using ExtractionCallback = factorytest::FactoryTest;

// Constraints of one label add up in one EXTRACT node that keeps the location
// of the last; unlabelled constraints record nothing.
TEST_F(ExtractionCallback, GroupsConstraintsByLabel) {
  QorKalDefaultProfilerI p(e());
  QorKalAlgorithmProfilerCallbackI callback(e(), nullptr, &p);
  p.enterSection(QorKalProfilerI::EXTRACT, "m");
  QorKalLocationI* last = nullptr;
  for (int i = 1; i <= 3; ++i) {
    QorConstraintI* ct = f().literalCt(1);
    QorKalKorvelFactory::addLabel(ct, "capacity");
    last = QorKalLocationI::GetLocation(e(), i, 1, i, 9, "m.mod");
    QorKalKorvelFactory::addLocation(ct, *last);
    callback.enterExtraction(ct);
    callback.exitExtraction(ct);
  }
  QorConstraintI* plain = f().literalCt(1);
  callback.enterExtraction(plain);
  callback.exitExtraction(plain);
  callback.enterExtraction(nullptr);
  p.exitSection(QorKalProfilerI::EXTRACT);
  const QorKalDefaultProfilerI::Node& root = p.getRoot();
  const QorKalDefaultProfilerI::Node& outer = root.getFirstChild();
  ASSERT_FALSE(outer.isLeaf());
  const QorKalDefaultProfilerI::Node& label = outer.getFirstChild();
  EXPECT_STREQ(label.getName(), "capacity");
  EXPECT_EQ(label.getCount(), 3);
  EXPECT_TRUE(label.isLast());
  ASSERT_TRUE(label.hasLocation());
  EXPECT_EQ(label.getLocation().getFirstLine(), 3);
}

// The constraint engine's phases as CP sections of a profiler.
TEST(ProfilerCP, EnginePhasesBecomeSectionsWithTheEngineProviderOnTop) {
  QorEnv env;
  {
    QorKalDefaultProfilerI profiler(env.getImpl());
    QorCP cp(env);
    QorKalCPProfilerI adapter(&profiler, cp.getImpl());
    cp.getImpl()->setProfiler(&adapter);
    QorModel model(env);
    QorIntVar x(env, 0, 5, "x");
    model.add(x);
    profiler.enterSection(QorKalProfilerI::LOAD_MODEL, "m");
    const long providers = profiler.getTopProviderIndex();
    cp.getImpl()->extract(model.getImpl());
    cp.getImpl()->solve();
    EXPECT_EQ(profiler.getTopProviderIndex(), providers);  // the engine's provider is gone again
    EXPECT_EQ(adapter.getDepth(), 0);
    profiler.exitSection(QorKalProfilerI::LOAD_MODEL);
    const Node* load = Child(profiler.getRoot(), "m");
    ASSERT_NE(load, nullptr);
    EXPECT_NE(Child(*load, "Search"), nullptr);
    EXPECT_GE(adapter.getCount(), 1);
    EXPECT_STREQ(QorKalCPProfilerI::SectionName(QorCPProfilerI::Section(7)), "?");
    cp.getImpl()->setProfiler(nullptr);
    cp.end();
  }
  env.end();
}
