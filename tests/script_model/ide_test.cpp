// The debugger object of the script machine: located runtime errors with
// their call stack, script output and its losses, and an earlier debugger.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "script/compiler/compiler.h"
#include "script/compiler/compiler_error.h"
#include "script/compiler/input_stream.h"
#include "script/compiler/parser.h"
#include "script/compiler/tokenizer.h"
#include "script/runtime/environment.h"
#include "script/runtime/vm.h"
#include "src/script/scripting.h"
#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

namespace {

// Compiles and runs text straight in the machine of the settings, with the
// machine's error trapping on, as a debugger would see it.
QijStatus runTrapped(Instance& m, const char* text) {
  QijVirtualMachine* vm = m.settings->getVirtualMachine();
  auto* ide = dynamic_cast<QorKalScriptIde*>(vm->getIde());
  if (!ide) return QIJ_STAT_NOT_FOUND;
  ide->setErrorHandler(m.handler);
  QijPositionRecord record(0, 1, 0);
  QijStrInputStream stream(text, &record);
  QijHSourceDescPtr source(new QijHFileSource(vm, "t.js"));
  QijCompilerInput input(&stream, source);
  QijErrorList errors;
  QijHExtensibleVarSetPtr varSet(new QijHExtensibleVarSet(vm));
  QijCommandThunk* thunk = nullptr;
  {
    QijCommandCompContext context(vm, &input, &errors, QIJ_INVOKER_SCRIPT, vm->getGlobalEnvironment(), varSet);
    QijTokenizer tokenizer(vm, &stream);
    QijStdParser parser(vm, &tokenizer, vm->getTempHeap());
    int empty = 0, interrupted = 0, complete = 0;
    thunk = QijCompiler().compileStream(&parser, &context, empty, interrupted, complete);
  }
  if (!thunk) return QIJ_STAT_NOT_FOUND;
  QijWithTrapErrors trap(vm, 1);
  QijHValuePtr result;
  QijStatus s = thunk->run(vm, result);
  delete thunk;
  vm->cleanUpException();
  ide->setErrorHandler(nullptr);
  return s;
}

class RecordingIde : public QijIde {
public:
  void trapRuntimeError(QijRuntimeError*) override { ++errors; }
  int trapInterruption() override { return 7; }
  int writeStdOut(const char* text) override {
    written += text ? text : "";
    return 0;
  }
  int errors = 0;
  std::string written;
};

}  // namespace

TEST(ScriptIde, TopLevelErrorHasNoCallStack) {
  Instance m("int n = 1;\n");
  EXPECT_EQ(QIJ_STAT_ERROR, runTrapped(m, "var a = 1;\na.b.c = 2;\n"));
  std::string all = m.handler->all();
  EXPECT_EQ(1, m.handler->count("SCRIPT_002-SCRIPTING_RUNTIME_ERROR")) << all;
  EXPECT_EQ(0, m.handler->count("SCRIPT_003-SCRIPTING_CALLSTACK")) << all;
}

TEST(ScriptIde, NestedErrorListsItsFrames) {
  Instance m("int n = 1;\n");
  EXPECT_EQ(QIJ_STAT_ERROR, runTrapped(m,
                                       "function inner(x) { x.y.z = 1; return 0; }\n"
                                       "function outer() { return inner(1); }\n"
                                       "outer();\n"));
  std::string all = m.handler->all();
  ASSERT_EQ(1, m.handler->count("SCRIPT_002-SCRIPTING_RUNTIME_ERROR")) << all;
  ASSERT_EQ(1, m.handler->count("SCRIPT_003-SCRIPTING_CALLSTACK")) << all;
  std::string stack;
  for (const auto& r : m.handler->reports)
    if (r.key == "SCRIPT_003-SCRIPTING_CALLSTACK") stack = r.text;
  size_t inner = stack.find(" function inner"), outer = stack.find(" function outer");
  EXPECT_NE(std::string::npos, inner) << stack;
  EXPECT_NE(std::string::npos, outer) << stack;
  EXPECT_LT(inner, outer) << stack;
  EXPECT_NE(std::string::npos, stack.find("Call stack: \n    ")) << stack;
}

TEST(ScriptIde, UntrappedErrorsAreReportedOnceByTheBlock) {
  Instance m("execute {\n  var a = 1;\n  a.b.c = 2;\n}\n");
  m.instance->generate();
  EXPECT_EQ(0, m.handler->count("SCRIPT_002-SCRIPTING_RUNTIME_ERROR")) << m.handler->all();
  EXPECT_EQ(1, m.handler->count("SCRIPT_004-SCRIPTING_THUNK_FAILED")) << m.handler->all();
}

TEST(ScriptIde, LostOutputIsAnnouncedAndLaterOutputGoesThrough) {
  QorEnvI env;
  QijVirtualMachine* vm = QorKalScripting::NewVM(&env);
  {
    QorKalScriptIde ide(&env, vm, true);
    std::ostringstream out;
    ide.setOutput(&out);
    out.setstate(std::ios::failbit);
    EXPECT_EQ(0, ide.writeStdOut("lost"));
    EXPECT_EQ(0, ide.writeStdOut("kept"));
    EXPECT_EQ(0, ide.writeStdOut(nullptr));
    EXPECT_EQ("\n*** WARNING: some characters might be lost\nkept\n*** WARNING: some characters might be lost\n",
              out.str());
    EXPECT_EQ(0, ide.trapInterruption());
  }
  delete vm;
}

TEST(ScriptIde, AnEarlierDebuggerKeepsTheOutputAndComesBack) {
  QorEnvI env;
  QijVirtualMachine* vm = QorKalScripting::NewVM(&env);
  RecordingIde earlier;
  vm->setIde(&earlier);
  {
    QorKalScriptIde ide(&env, vm, false);
    std::ostringstream out;
    ide.setOutput(&out);
    EXPECT_EQ(&ide, vm->getIde());
    vm->writeStdOut("to the earlier one");
    EXPECT_EQ("", out.str());
    EXPECT_EQ(7, ide.trapInterruption());
  }
  EXPECT_EQ("to the earlier one", earlier.written);
  EXPECT_EQ(&earlier, vm->getIde());
  vm->setIde(nullptr);
  delete vm;
}
