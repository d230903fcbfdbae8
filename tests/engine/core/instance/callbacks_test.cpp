#include "engine/core/instance/callbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "instance_fixture.h"

namespace {

using Type = QacUserCallbackConstants::Type;

TEST(UserCallbackTypes, NamesAndEventMapping) {
  const char* names[] = {"StartExtraction", "EndExtraction", "StartSearch", "StartInitialPropagation",
                         "EndInitialPropagation", "Periodic", "ObjBound", "Solution", "Proof", "EndSearch",
                         "Destruction", "StartSolve", "EndSolve"};
  for (long i = 0; i < 13; ++i) EXPECT_STREQ(QacUserCallbackConstants::GetTypeName(Type(i)), names[i]);
  for (long bad : {13L, -1L}) {
    try {
      QacUserCallbackConstants::GetTypeName(Type(bad));
      ADD_FAILURE() << bad;
    } catch (const QacException& e) {
      EXPECT_EQ(std::string(e.getMessage()), "Unknown callback type " + std::to_string(bad) + ".");
    }
  }
  long expected[] = {0, 1, 3, 4, 2, 5, 7, -1, -1, 8, 6, -1, -1, -1, 9, -1, -1};
  for (long event = 0; event < 17; ++event)
    EXPECT_EQ(QacUserCallbackConstants::FindTypeFromInfo(event), expected[event]) << event;
  EXPECT_EQ(QacUserCallbackConstants::FindTypeFromInfo(-1), -1);
}

// Records each call; may remove itself, or throw, when called.
struct Recorder : QacCPI::Callback {
  std::vector<std::string>* calls;
  std::string name;
  QacCPI::UserCallbackNode* self = nullptr;
  bool removeSelf = false;
  bool fail = false;
  Recorder(std::vector<std::string>* c, std::string n) : calls(c), name(std::move(n)) {}
  void invoke(QacCPI* instance, Type type) override {
    calls->push_back(name + ":" + GetTypeName(type) + (instance->isInUserCallback() ? "" : "?"));
    if (removeSelf) instance->removeUserCallback(self);
    if (fail) throw QacException(1, "callback failed");
  }
};

struct SolverHooks : CapturingSolver {
  std::vector<std::string> calls;
  void invokeUserCallback(void* handle, QacUserCallbackConstants::Type type) override {
    calls.push_back(std::string(static_cast<const char*>(handle)) + ":" + QacUserCallbackConstants::GetTypeName(type));
  }
};

class Callbacks : public ::testing::Test {
 protected:
  std::vector<std::string> calls;
  SolverHooks solver;
  QacCPI instance{&solver};
};

TEST_F(Callbacks, RunInRegistrationOrderAndMayRemoveThemselves) {
  Recorder a(&calls, "a"), b(&calls, "b"), c(&calls, "c");
  a.self = instance.addUserCallback(&a);
  b.self = instance.addUserCallback(&b);
  c.self = instance.addUserCallback(&c);
  b.removeSelf = true;
  instance.invokeUserCallbacks(Type::Solution);
  instance.invokeUserCallbacks(QacCPIConstants::LOWERBOUND, nullptr);
  instance.invokeUserCallbacks(QacCPIConstants::LOG, nullptr);  // no user type: nothing
  EXPECT_EQ(calls, (std::vector<std::string>{"a:Solution", "b:Solution", "c:Solution", "a:ObjBound", "c:ObjBound"}));
  EXPECT_EQ(instance.findUserCallback(&b), nullptr);
  EXPECT_EQ(instance.findUserCallback(&c), c.self);
  EXPECT_FALSE(instance.isInUserCallback());
  // A freed node is reused by the next registration.
  EXPECT_EQ(instance.addUserCallback(&b), b.self);
  EXPECT_EQ(instance.getNumberOfUserCallbacks(), 3);
  instance.removeAllCallbacks();
  EXPECT_EQ(instance.getNumberOfUserCallbacks(), 0);
}

TEST_F(Callbacks, ThrowingCallbackRestoresTheFlag) {
  Recorder a(&calls, "a"), b(&calls, "b");
  a.fail = true;
  instance.addUserCallback(&a);
  instance.addUserCallback(&b);
  EXPECT_THROW(instance.invokeUserCallbacks(Type::Proof), QacException);
  EXPECT_FALSE(instance.isInUserCallback());
  EXPECT_EQ(calls, std::vector<std::string>{"a:Proof"});
  instance.removeAllCallbacks();
}

TEST_F(Callbacks, ModelCallbacksGoThroughTheSolver) {
  char first[] = "first", second[] = "second";
  long before = instance.getPersistentAllocator()->getMemoryUsage();
  instance.addModelCallback(first);
  instance.addModelCallback(second);
  instance.addModelCallback(first);
  EXPECT_GT(instance.getPersistentAllocator()->getMemoryUsage(), before);
  instance.invokeUserCallbacks(Type::EndSearch);
  EXPECT_EQ(solver.calls, (std::vector<std::string>{"first:EndSearch", "second:EndSearch", "first:EndSearch"}));
  instance.removeModelCallback(first);  // the first registration only
  ASSERT_NE(instance.findModelCallback(first), nullptr);
  solver.calls.clear();
  instance.invokeUserCallbacks(Type::StartSolve);
  EXPECT_EQ(solver.calls, (std::vector<std::string>{"second:StartSolve", "first:StartSolve"}));
  char other[] = "other";
  try {
    instance.removeModelCallback(other);
    ADD_FAILURE();
  } catch (const QacException& e) {
    EXPECT_STREQ(e.getMessage(), "User callback not found.");
  }
  instance.removeAllModelCallbacks();
  EXPECT_EQ(instance.findModelCallback(first), nullptr);
  EXPECT_EQ(instance.getNumberOfUserCallbacks(), 0);
}

TEST(CallbackLifetime, DestructionCallbacksRunWhenTheInstanceEnds) {
  SolverHooks solver;
  char handle[] = "h";
  {
    QacCPI instance(&solver);
    instance.addModelCallback(handle);
  }
  EXPECT_EQ(solver.calls, std::vector<std::string>{"h:Destruction"});
}

}  // namespace
