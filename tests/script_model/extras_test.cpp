// The extras a model's scripts get: installed in a machine, taken out again,
// and a removal that leaves a machine without them untouched.
#include <cstdlib>

#include "src/script/extras.h"
#include "tests/script/runtime/script_fixture.h"

namespace {

class ScriptExtras : public ScriptTest {
 protected:
  std::string typeOf(const char* name) { return run((std::string("typeof ") + name).c_str()); }
};

}  // namespace

TEST_F(ScriptExtras, InstalledExtrasAreUsable) {
  setenv("KAL_EXTRAS_TEST_VALUE", "forty-two", 1);
  QorKalScriptInitializeExtras(*vm);
  for (const char* f : {"QorKalGetEnv", "QorKalCallJava", "QorKalImportJava", "QorKalExec"})
    EXPECT_EQ(typeOf(f), "function") << f;
  for (const char* c : {"QorKalInputFile", "QorKalOutputFile", "QorKalOutputString", "QorKalFile"})
    EXPECT_NE(vm->getCppProxyClass(c), nullptr) << c;
  EXPECT_EQ(run("QorKalGetEnv('KAL_EXTRAS_TEST_VALUE')"), "forty-two");
  EXPECT_EQ(run("var s = new QorKalOutputString(); s.write('a', 1); s.writeln('b'); s.getString()"), "a1b\n");
  unsetenv("KAL_EXTRAS_TEST_VALUE");
}

TEST_F(ScriptExtras, RemovalTakesOutTheFunctionsAndKeepsTheClasses) {
  QorKalScriptInitializeExtras(*vm);
  QorKalScriptUninitializeExtras(*vm);
  for (const char* f : {"QorKalGetEnv", "QorKalCallJava", "QorKalImportJava", "QorKalExec"})
    EXPECT_EQ(typeOf(f), std::string("error: unknown variable '") + f + "'");
  // A value of an extra class made before the removal may still be in use.
  EXPECT_NE(vm->getCppProxyClass("QorKalFile"), nullptr);
  EXPECT_EQ(run("typeof new QorKalOutputString()"), "QorKalOutputString");
  // A second model on the same machine gets its functions back.
  QorKalScriptInitializeExtras(*vm);
  EXPECT_EQ(typeOf("QorKalGetEnv"), "function");
  EXPECT_EQ(typeOf("QorKalExec"), "function");
}

TEST_F(ScriptExtras, RemovalWithoutExtrasAndGlobalsThatAreNoFunctions) {
  run("function QorKalExec() { return 7; }");
  QorKalScriptUninitializeExtras(*vm);
  EXPECT_EQ(run("QorKalExec()"), "7");
  // A script's own value under an extra's name is not a function: removal keeps it.
  QorKalScriptInitializeExtras(*vm);
  run("QorKalGetEnv = 5");
  QorKalScriptUninitializeExtras(*vm);
  EXPECT_EQ(run("QorKalGetEnv"), "5");
  EXPECT_EQ(typeOf("QorKalCallJava"), "error: unknown variable 'QorKalCallJava'");
}
