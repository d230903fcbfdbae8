#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/run/execution_controller.h"
#include "language/run/settings.h"
#include "modelling/env/env.h"

namespace {

// Stand-ins for model instances, algorithms and solvers: only their addresses
// travel through the controller; the services below answer for them.
struct FakeModel {
  QorKalErrorHandlerI* handler;
  QorEnvI* env;
  void* vorax;
  void* cp;
};
struct FakeSolver {
  QorEnvI* env;
  bool hasAborter;
  int newAborters = 0;
  int aborts = 0;
};

std::map<const void*, FakeModel*> gAttached;  // algorithm -> model
std::vector<QijHook*> gHooks;                  // hooks on the fake machine

const FakeModel& fake(const QorKalModelI& m) { return *reinterpret_cast<const FakeModel*>(&m); }
const QorKalModelI& model(const FakeModel& m) { return *reinterpret_cast<const QorKalModelI*>(&m); }
QorAlgorithmI& algorithm(int& tag) { return *reinterpret_cast<QorAlgorithmI*>(&tag); }

class ControllerTest : public testing::Test {
protected:
  QorEnv env;
  QorEnv solverEnv;
  std::ostringstream out;
  QorKalDefaultErrorHandlerI* handler = nullptr;
  QorEnvI* e() { return env.getImpl(); }

  void SetUp() override {
    handler = new (e()) QorKalDefaultErrorHandlerI(e(), out);
    QorKalRunServices& s = QorKalAbortHelper::_services;
    s.getErrorHandler = [](const QorKalModelI& m) { return fake(m).handler; };
    s.getEnv = [](const QorKalModelI& m) { return fake(m).env; };
    s.getAttachedKal = [](QorAlgorithmI& a) -> const QorKalModelI* {
      auto it = gAttached.find(&a);
      return it == gAttached.end() ? nullptr : &model(*it->second);
    };
    s.getVorax = [](const QorKalModelI& m) { return fake(m).vorax; };
    s.getCP = [](const QorKalModelI& m) { return fake(m).cp; };
    s.getSolverEnv = [](void* solver) { return static_cast<FakeSolver*>(solver)->env; };
    s.hasAborter = [](void* v) { return static_cast<FakeSolver*>(v)->hasAborter; };
    s.useNewAborter = [](void* v) {
      static_cast<FakeSolver*>(v)->hasAborter = true;
      ++static_cast<FakeSolver*>(v)->newAborters;
    };
    s.abortVorax = [](void* v) { ++static_cast<FakeSolver*>(v)->aborts; };
    s.abortCP = [](void* c) { ++static_cast<FakeSolver*>(c)->aborts; };
  }
  void TearDown() override {
    QorKalAbortHelper::_services = QorKalRunServices();
    gAttached.clear();
    delete handler;
    solverEnv.end();
    env.end();
  }
};

}  // namespace

TEST_F(ControllerTest, DefaultControllerWithoutAbortChangesNothing) {
  std::ostringstream mine;
  QorKalDefaultExecutionControllerI c(e(), mine);
  EXPECT_EQ(&c.getOut(), &mine);
  c.setOut(out);
  EXPECT_EQ(&c.getOut(), &out);
  long status = -3;
  EXPECT_EQ(c.overrideMain(status), 0);
  EXPECT_EQ(status, -3);
  EXPECT_EQ(c.overrideBlock("execute"), 0);
  FakeModel m{handler, e(), nullptr, nullptr};
  c.notifyNew(model(m));
  c.notifyCall(model(m));
  c.abort();
  c.notifyReturn(model(m), 1);
  c.notifyEnd(model(m));
  EXPECT_EQ(c.getAbortHelper(), nullptr);
  EXPECT_EQ(handler->getAbortLevel(), 0);
  EXPECT_EQ(e()->isAbortRequested(), 0);
  EXPECT_TRUE(c.isType(QorKalExecutionControllerI::GetTypeInfo()));
  EXPECT_STREQ(c.getRttiTypeName(), "QorKalDefaultExecutionControllerI");
}

TEST_F(ControllerTest, EnableAbortMakesOneHelperAndDropsIt) {
  QorKalDefaultExecutionControllerI c(e());
  c.enableAbort(0);
  EXPECT_EQ(c.getAbortHelper(), nullptr);
  c.enableAbort(1);
  QorKalAbortHelper* helper = c.getAbortHelper();
  ASSERT_NE(helper, nullptr);
  c.enableAbort(1);
  EXPECT_EQ(c.getAbortHelper(), helper);
  FakeModel m{handler, e(), nullptr, nullptr};
  c.notifyCall(model(m));
  EXPECT_EQ(helper->getModelTable().getCount(), 1);
  c.enableAbort(0);  // detaches everything
  EXPECT_EQ(c.getAbortHelper(), nullptr);
}

TEST_F(ControllerTest, ModelAttachIsCounted) {
  QorKalDefaultExecutionControllerI c(e());
  c.enableAbort(1);
  const QorKalAbortHelper::Table& models = c.getAbortHelper()->getModelTable();
  FakeModel m{handler, e(), nullptr, nullptr};
  c.notifyCall(model(m));
  c.notifyCall(model(m));
  auto* hook = static_cast<ScriptingAbort*>(QorKalAbortHelper::findPair(models, &m));
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->_attachCount, 2);
  EXPECT_EQ(hook->_period, 100);
  EXPECT_EQ(hook->_countdown, 100);
  EXPECT_FALSE(hook->isInterruptHook());
  c.notifyReturn(model(m), 0);
  EXPECT_EQ(QorKalAbortHelper::findPair(models, &m), hook);
  c.notifyEnd(model(m));
  EXPECT_EQ(QorKalAbortHelper::findPair(models, &m), nullptr);
  EXPECT_EQ(models.getCount(), 0);
  // Detaching what was never attached is harmless.
  c.notifyReturn(model(m), 0);
}

TEST_F(ControllerTest, AbortReachesHandlerEnvironmentAndScriptHook) {
  QorKalDefaultExecutionControllerI c(e());
  c.enableAbort(1);
  FakeModel m{handler, e(), nullptr, nullptr};
  c.notifyCall(model(m));
  auto* hook = static_cast<ScriptingAbort*>(
      QorKalAbortHelper::findPair(c.getAbortHelper()->getModelTable(), &m));
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->run(), 0) << "nothing pending yet";

  // The abort comes from another thread.
  std::thread([&c] { c.abort(); }).join();
  EXPECT_GT(handler->getAbortLevel(), 0);
  EXPECT_EQ(e()->isAbortRequested(), 1);
  // The next run of the hook stops the script; the message is given once.
  EXPECT_THROW(hook->run(), QorKalAbort);
  EXPECT_EQ(hook->run(), 1);
  std::string text = out.str();
  EXPECT_NE(text.find("Processing aborted."), std::string::npos) << text;
  EXPECT_EQ(text.find("Processing aborted."), text.rfind("Processing aborted.")) << text;
  // The tables are left as they were.
  EXPECT_EQ(c.getAbortHelper()->getModelTable().getCount(), 1);
  c.notifyReturn(model(m), 0);
  EXPECT_EQ(c.getAbortHelper()->getModelTable().getCount(), 0);
}

TEST_F(ControllerTest, SolversAttachThroughTheirModel) {
  QorKalDefaultExecutionControllerI c(e());
  c.enableAbort(1);
  QorKalAbortHelper* helper = c.getAbortHelper();
  FakeSolver own{solverEnv.getImpl(), true}, bare{solverEnv.getImpl(), false}, cp{solverEnv.getImpl(), false};
  FakeModel withOwn{handler, e(), &own, nullptr}, withBare{handler, e(), &bare, nullptr},
      withCp{handler, e(), nullptr, &cp};
  int a1 = 0, a2 = 0, a3 = 0, loose = 0;
  gAttached[&a1] = &withOwn;
  gAttached[&a2] = &withBare;
  gAttached[&a3] = &withCp;

  c.notifyCall(algorithm(a1));
  c.notifyCall(algorithm(a1));  // already there: kept once
  c.notifyCall(algorithm(a2));
  c.notifyCall(algorithm(a3));
  c.notifyCall(algorithm(loose));  // no model instance: ignored
  EXPECT_EQ(own.newAborters, 0) << "an own aborter is kept";
  EXPECT_EQ(bare.newAborters, 1);
  EXPECT_EQ(helper->getMipTable().getCount(), 2);
  EXPECT_EQ(helper->getCpTable().getCount(), 1);

  c.abort();
  EXPECT_EQ(own.aborts, 1);
  EXPECT_EQ(bare.aborts, 1);
  EXPECT_EQ(cp.aborts, 1);
  EXPECT_EQ(solverEnv.getImpl()->isAbortRequested(), 1);
  EXPECT_EQ(e()->isAbortRequested(), 0) << "no model instance was running";
  EXPECT_EQ(handler->getAbortLevel(), 0);

  // Not counted: one return detaches.
  c.notifyReturn(algorithm(a1), 0);
  c.notifyEnd(algorithm(a3));
  c.notifyReturn(algorithm(loose), 0);
  EXPECT_EQ(helper->getMipTable().getCount(), 1);
  EXPECT_EQ(helper->getCpTable().getCount(), 0);
  c.notifyReturn(algorithm(a2), 0);
  c.notifyReturn(algorithm(a2), 0);  // gone already: harmless
  EXPECT_EQ(helper->getMipTable().getCount(), 0);
}

TEST_F(ControllerTest, TablePrimitives) {
  QorKalAbortHelper::Table table(e()->getGeneralAllocator(), 31, false);
  EXPECT_EQ(QorKalAbortHelper::findPair(table, &table), nullptr);
  std::vector<int> keys(63);
  for (int& k : keys) QorKalAbortHelper::addPair(table, &k, &k);
  EXPECT_EQ(table.getCount(), 63);
  EXPECT_EQ(table.getBucketCount(), 62);
  for (int& k : keys) EXPECT_EQ(QorKalAbortHelper::findPair(table, &k), &k);
  EXPECT_THROW(QorKalAbortHelper::addPair(table, &keys[5], nullptr), QorKalAssertFailed);
  QorKalAbortHelper::removePair(table, &keys[5], &keys[5]);
  EXPECT_EQ(QorKalAbortHelper::findPair(table, &keys[5]), nullptr);
  EXPECT_THROW(QorKalAbortHelper::removePair(table, &keys[5], &keys[5]), QorKalAssertFailed);
  EXPECT_EQ(table.getCount(), 62);
}

TEST_F(ControllerTest, SettingsHookTheMachineThroughTheScriptServices) {
  // A settings object on a caller's machine; hooks go to and from that machine.
  QorKalScriptServices saved = QorKalSettingsI::_scriptServices;
  QorKalSettingsI::_scriptServices.addHook = [](QijVirtualMachine*, QijHook* h) { gHooks.push_back(h); };
  QorKalSettingsI::_scriptServices.removeHook = [](QijVirtualMachine*, QijHook* h) {
    for (size_t i = 0; i < gHooks.size(); ++i)
      if (gHooks[i] == h) gHooks.erase(gHooks.begin() + static_cast<long>(i));
  };
  alignas(16) static char machine[64];
  QijVirtualMachine& vm = *reinterpret_cast<QijVirtualMachine*>(machine);
  QorKalSettingsI* settings = new (e()) QorKalSettingsI(e(), *handler, vm);
  static QorKalSettingsI* current;
  current = settings;
  QorKalAbortHelper::_services.getSettings = [](const QorKalModelI&) { return current; };

  QorKalExecutionControllerI* c = settings->getExecutionController();
  c->enableAbort(1);
  FakeModel a{handler, e(), nullptr, nullptr}, b{handler, e(), nullptr, nullptr};
  c->notifyCall(model(a));
  c->notifyCall(model(b));
  EXPECT_EQ(gHooks.size(), 2u);
  EXPECT_EQ(gHooks[0]->_vm, &vm);
  c->notifyEnd(model(a));
  EXPECT_EQ(gHooks.size(), 1u);
  c->enableAbort(0);
  EXPECT_TRUE(gHooks.empty());
  delete settings;
  QorKalSettingsI::_scriptServices = saved;
}
