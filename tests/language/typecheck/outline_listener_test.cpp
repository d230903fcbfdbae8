#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "check_helpers.h"
#include "language/elements/model_definition.h"
#include "language/typecheck/outline_listener_base.h"

namespace {

struct Hooks : QorKalOutlineListenerBaseI {
  using QorKalOutlineListenerBaseI::QorKalOutlineListenerBaseI;
  std::ostringstream log;
  void notifyClosePreProcessing() override { log << "close\n"; }
  void notifyPopConstraint() override { log << "pop\n"; }
  void onElementDefinition(const QorKalElementDefinitionI& d) override { log << "def " << d.getName() << "\n"; }
  void onPushConstraint(const char* name, const QorKalSrcLoc&) override { log << "push " << name << "\n"; }
  void onExecute(const char* name, const QorKalSrcLoc&) override { log << "execute " << (name ? name : "-") << "\n"; }
  void onAssert(const char* name, const QorKalSrcLoc&) override { log << "assert " << (name ? name : "-") << "\n"; }
  void onObjective(long simple, long minimize, const QorKalSrcLoc&) override {
    log << "objective " << simple << minimize << "\n";
  }
};

TEST(OutlineListenerBase, RegistersWithTheModelDefinition) {
  QorEnvI env;
  EXPECT_THROW(Hooks(&env, nullptr, 0), QorKalImplMissing);

  std::ostringstream out;
  QorKalDefaultErrorHandlerI handler(&env, out);
  std::istringstream text("dvar int x in 0..2;\nminimize x;\nsubject to { c: x >= 1; }\n");
  QorKalModelSourceI source(&env, text, "m.mod");
  QorKalModelDefinitionI definition(source, handler);
  Hooks hooks(&env, &definition, 1);
  EXPECT_TRUE(hooks.isVerbose());
  EXPECT_TRUE(definition.read());
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(hooks.log.str(), "def x\nobjective 11\nclose\ndef c\npush c\npop\n");
}

}  // namespace
