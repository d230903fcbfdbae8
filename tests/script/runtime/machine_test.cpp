// Configuration texts, messages, runtime error reports, hooks, stepping and
// interruption, and machine teardown.
#include <csignal>
#include <sstream>

#include "script/runtime/config.h"
#include "tests/script/runtime/script_fixture.h"

namespace {
// Captures what the engine writes to its error output.
struct ErrorCapture {
  ErrorCapture() { QijConfig::SetErrorStream(&text); }
  ~ErrorCapture() { QijConfig::SetErrorStream(nullptr); }
  std::ostringstream text;
};

struct SavedParams {
  int stackDepth = QijConfig::GetStackDepth();
  int gcFrequency = QijConfig::GetGCFrequency();
  int fatal = QijConfig::GetAssertionIsFatal();
  std::string trace = QijConfig::GetTraceFile() ? QijConfig::GetTraceFile() : "";
  ~SavedParams() {
    QijConfig::SetStackDepth(stackDepth);
    QijConfig::SetGCFrequency(gcFrequency);
    QijConfig::SetAssertionIsFatal(fatal);
    QijConfig::SetTraceFile(nullptr);
  }
};
}  // namespace

TEST(Config, TextsSetKeysAndReportBadValues) {
  SavedParams saved;
  struct {
    const char* text;
    int stackDepth;
    int gcFrequency;
    const char* report;  // substring expected in the error output, or ""
  } cases[] = {
      {"StackDepth=1000,GCFrequency=50", 1000, 50, ""},
      {"StackDepth=12abc", 12, 100, ""},
      {"StackDepth=-5", -5, 100, ""},
      {"StackDepth=abc", 500, 100, "Bad numeric value for config parameter StackDepth."},
      {"StackDepth=", 500, 100, "Bad numeric value for config parameter StackDepth."},
      {"StackDepth = 5", 500, 100, "Missing numeric value for config parameter StackDepth."},
      {"MyStackDepth=5", 500, 100, ""},
      {"My_StackDepth=5", 5, 100, ""},
      {"stackdepth=5", 500, 100, ""},
      {"StackDepth=7 StackDepth=9", 7, 100, ""},
  };
  for (auto& c : cases) {
    QijConfig::SetStackDepth(500);
    QijConfig::SetGCFrequency(100);
    ErrorCapture cap;
    QijConfig::SetConfigurationParameters(c.text);
    EXPECT_EQ(QijConfig::GetStackDepth(), c.stackDepth) << c.text;
    EXPECT_EQ(QijConfig::GetGCFrequency(), c.gcFrequency) << c.text;
    if (*c.report)
      EXPECT_NE(cap.text.str().find(c.report), std::string::npos) << c.text;
    else
      EXPECT_EQ(cap.text.str(), "") << c.text;
  }
  {
    ErrorCapture cap;
    QijConfig::SetConfigurationParameters("AssertionIsFatal=true,StackDepth=7");
    EXPECT_EQ(QijConfig::GetAssertionIsFatal(), 0);
    EXPECT_EQ(QijConfig::GetStackDepth(), 7);
    EXPECT_EQ(cap.text.str(),
              "\n** OSTREL VANTIX Script: Bad boolean value for config parameter AssertionIsFatal.\n"
              "** Using default value.\n\n");
  }
  QijConfig::SetConfigurationParameters("AssertionIsFatal");
  EXPECT_EQ(QijConfig::GetAssertionIsFatal(), 1);
  QijConfig::SetAssertionIsFatal(0);
  QijConfig::SetConfigurationParameters("TraceFile=/tmp/GCTraceLevel=2x");
  EXPECT_EQ(QijConfig::GetGCTraceLevel(), 2);
  QijConfig::SetGCTraceLevel(0);
  EXPECT_EQ(QijConfig::GetParamNamed("StackDepth")->getType(), 1);
  EXPECT_EQ(QijConfig::GetParamNamed("stackDepth"), nullptr);
}

TEST(Config, AssertionReportLayout) {
  ErrorCapture cap;
  QijConfig::AssertFailed("x > 0", "src/some/vm", 12);
  EXPECT_EQ(cap.text.str(),
            "\n** OSTREL VANTIX Script: Internal error:\n"
            "** At vm(12): Assertion failed: x > 0\n"
            "** \n"
            "** Hint: Put a breakpoint on QijConfig::Break() to locate this problem.\n\n");
}

TEST(Messages, SystemTableAndFormatting) {
  QijMessageDescDb db;
  QijInitSysMessages(&db);
  EXPECT_EQ(db.getLength(), 108);
  EXPECT_STREQ(db.getMessageDesc(0)->getName().getStringU(), "IO_READ_ERROR");
  EXPECT_STREQ(db.getMessageDesc(107)->getName().getStringU(), "GENERIC_SOURCE_CODE");
  EXPECT_EQ(db.findMessageDesc("RT_OTHER")->getId(), 85);
  EXPECT_EQ(db.findMessageDesc("rt_other"), nullptr);
  QijMessage m(&db, RT_BAD_FORMAT_ARITY, "3", "2");
  EXPECT_STREQ(m.getText(0).getStringU(), "bad format arity 3 (expected 2)");
  EXPECT_STREQ(m.getText(1).getStringU(), "[RT_BAD_FORMAT_ARITY] bad format arity 3 (expected 2)");
  std::ostringstream s;
  QijMessage(&db, RT_TOO_MANY_ARGS).debugPrint(s);
  EXPECT_EQ(s.str(), "QijMessage(QijMessageDesc(RT_TOO_MANY_ARGS,70,0,\"too many arguments\"),[])");
  {
    ErrorCapture cap;
    db.setMessageFormat(RT_UNKNOWN_VAR, "%0 %1");
    EXPECT_NE(cap.text.str().find("format->getFormatArity() == getArity()"), std::string::npos);
  }
  EXPECT_STREQ(db.findMessageDesc(RT_UNKNOWN_VAR)->getFormat().getStringU(), "unknown variable '%0'");
}

class Machine : public ScriptTest {};

TEST_F(Machine, RuntimeErrorReports) {
  QijRuntimeError plain(vm.get(), RT_TOO_MANY_ARGS);
  EXPECT_EQ(plain.getText(), "too many arguments");
  QijRuntimeError named(vm.get(), vm->makeSymbol("sqrt"), RT_NOT_ENOUGH_ARGS);
  EXPECT_EQ(named.getText(), "sqrt: not enough arguments");
  QijRuntimeError values(vm.get(), RT_OTHER, "bad", vm->makeNumber(1),
                         QijHValuePtr(new QijHString(vm.get(), "a")));
  EXPECT_EQ(values.getText(), "bad: 1 a");
  QijHSourceDescPtr src(new QijHFileSource(vm.get(), "my file.js"));
  values.setSourceLoc(src, 12);
  EXPECT_EQ(values.getText(1, 0), "\"my file.js\", line 12: bad: 1 a");
  EXPECT_EQ(values.getText(0, 0), "bad: 1 a");
  std::ostringstream loc;
  src->printSourceLoc(loc, 12, 4);
  EXPECT_EQ(loc.str(), "\"my file.js\", line 12(4)");
}

TEST_F(Machine, ErrorsCarryTheStatementLine) {
  EXPECT_EQ(run("var a = 1;\nvar b = 2;\nc + 1"), "error: unknown variable 'c'");
  EXPECT_EQ(ide.errors, "OSTREL VANTIX Script source code, line 3: unknown variable 'c'\n");
}

TEST_F(Machine, SetMessageChangesLaterReports) {
  EXPECT_EQ(run("Vantix.SetMessage('RT_NOT_FUNCTION', 'cannot call this'); var x = 1; x()"),
            "error: cannot call this: 1");
  EXPECT_EQ(run("Vantix.SetMessage('RT_NOT_FUNCTION', 'no %0')"), "error: bad format arity 1 (expected 0)");
  EXPECT_EQ(run("Vantix.SetMessage('NOPE', 'x')"), "error: undefined message 'NOPE'");
}

TEST_F(Machine, ConfigurationFromScripts) {
  SavedParams saved;
  EXPECT_EQ(run("Vantix.GetParam('StackDepth')"), "500");
  EXPECT_EQ(run("Vantix.GetParam('TraceFile')"), "");
  EXPECT_EQ(run("typeof Vantix.GetParam('stackdepth')"), "undefined");
  EXPECT_EQ(run("Vantix.SetParam('AssertionIsFatal', 1)"), "error: not of type 'boolean': 1");
  EXPECT_EQ(run("Vantix.SetParam('GCFrequency', '50')"), "50");
  EXPECT_EQ(QijConfig::GetGCFrequency(), 50);
  EXPECT_EQ(run("Vantix.SetParam('GCFrequency', 2.9); Vantix.GetParam('GCFrequency')"), "2");
  EXPECT_EQ(run("Vantix.SetParam('GCFrequency', new Object())"), "error: not of type 'number': [object Object]");
  EXPECT_EQ(run("Vantix.GetParam()"), "error: GetParam: not enough arguments");
}

TEST_F(Machine, StopAndStepHooks) {
  // With a debugger that declines, stop() ends the script.
  EXPECT_EQ(run("writeln(1); stop(); writeln(2)"), "error: <marker>");
  EXPECT_EQ(ide.out, "1\n");
  EXPECT_EQ(ide.interruptions, 1);
  QijHook* h = vm->stopNext();
  EXPECT_EQ(vm->stopNext(), h);
  EXPECT_EQ(run("writeln(3)"), "error: <marker>");
  EXPECT_EQ(vm->getHook(1), nullptr);
  EXPECT_EQ(ide.interruptions, 2);
  // Outside any frame a step request stops at the very first statement.
  vm->stepOver();
  EXPECT_EQ(run("writeln(4)"), "error: <marker>");
  // A stored error cancels a pending step request.
  vm->stepOver();
  EXPECT_NE(vm->getHook(4), nullptr);
  vm->returnError(RT_OTHER, "x");
  vm->cleanUpException();
  EXPECT_EQ(vm->getHook(4), nullptr);
  EXPECT_EQ(run("1 + 1"), "2");
  EXPECT_EQ(vm->getStmtCountdown(), 2147483647);
}

TEST_F(Machine, OrphansOutliveTheMachine) {
  ErrorCapture cap;
  QijHValuePtr keep(new QijHString(vm.get(), "kept"));
  vm->cleanUpException();
  vm->setIde(nullptr);
  vm.reset();
  EXPECT_EQ(keep->getVM(), nullptr);
  keep = nullptr;
  EXPECT_NE(cap.text.str().find("a deleted virtual machine"), std::string::npos);
  vm = std::make_unique<QijVirtualMachine>();
}

TEST_F(Machine, VersionReport) {
  ErrorCapture cap;
  QijVirtualMachine::CheckVersion("host", 7);
  EXPECT_EQ(cap.text.str(), "");
  QijConfig::SetPrintVersion(1);
  QijVirtualMachine::CheckVersion("host", -1);
  QijConfig::SetPrintVersion(0);
  EXPECT_NE(cap.text.str().find("Build number: 20 QijVersion: @(#)OSTREL VANTIX Script 2.13 (20)"),
            std::string::npos);
  EXPECT_NE(cap.text.str().find("Build number for host: -1"), std::string::npos);
}

TEST_F(Machine, SilentConversionKeepsThePendingError) {
  vm->returnError(RT_OTHER, "first");
  QijException* first = vm->getException();
  // An object whose toString fails converts silently and leaves the first
  // error pending.
  EXPECT_EQ(run("function bad() { return nope; } o = new Object(); o.toString = bad; 1"), "1");
  vm->setException(first);
  QijHValuePtr o;
  vm->getGlobalObject()->getNamedProperty(vm->makeSymbol("o"), o);
  QijHStringPtr s;
  EXPECT_EQ(o->toStringNoError(s), 1);
  EXPECT_EQ(vm->getException(), first);
  EXPECT_EQ(pendingText(), "first");
}

TEST(CtrlC, APressBecomesAStopAtTheNextStatement) {
  QijVirtualMachine* vm = QijVirtualMachine::GetDefaultVM();
  EXPECT_EQ(QijVirtualMachine::GetDefaultVM(), vm);
  RecordingIde ide;
  vm->setIde(&ide);
  {
    QijWithCtrlCHandling guard(vm);
    std::raise(SIGINT);
    QijHValuePtr r;
    EXPECT_EQ(vm->runString("var i = 0; while (true) i = i + 1;", r, 0), QIJ_STAT_ERROR);
    EXPECT_TRUE(vm->getException()->isInterruptException());
  }
  EXPECT_EQ(ide.interruptions, 1);
  EXPECT_EQ(vm->getCtrlCCount(), 0);
  vm->setIde(nullptr);
  QijVirtualMachine::CleanUp();
  EXPECT_EQ(QijVirtualMachine::_TheDefaultVM, nullptr);
}

TEST_F(Machine, AnErrorMayOutliveItsMachine) {
  ErrorCapture cap;
  QijRuntimeError* e = new QijRuntimeError(vm.get(), RT_OTHER, "late", vm->makeNumber(1000));
  QijRuntimeError* other = new QijRuntimeError(vm.get(), RT_OTHER, "later");
  const std::string text = e->getText();
  EXPECT_NE(text.find("late"), std::string::npos) << text;
  // Two live errors are linked to each other through the machine.
  EXPECT_TRUE(e->_prevError == other || e->_nextError == other);
  vm->setIde(nullptr);
  vm.reset();
  // The machine let go of both: no links are left.
  for (QijRuntimeError* r : {e, other}) {
    EXPECT_EQ(r->_prevError, nullptr);
    EXPECT_EQ(r->_nextError, nullptr);
  }
  e->cleanUp();  // no machine to touch any more
  other->cleanUp();
  vm = std::make_unique<QijVirtualMachine>();
}
