// The current-frame function, frame environments and profiler nodes as seen
// from scripts.
#include <gtest/gtest.h>

#include <string>

#include "language/printer/profiler_default.h"
#include "tests/script_model/script_fixture.h"

using scriptmodeltest::Instance;

TEST(ScriptFrames, TopLevelAndNestedCalls) {
  Instance m(
      "execute {\n"
      "  var top = _QorKalGetCurrentFrame();\n"
      "  writeln(top.funName, \" \", top.previous, \" \", top.lineNo);\n"
      "  function f() { var fr = _QorKalGetCurrentFrame(); return fr.funName + \"<\" + fr.previous.funName + \" \" + fr.previous.lineNo; }\n"
      "  function g() { return f(); }\n"
      "  writeln(g());\n"
      "  function h(a, b) { return _QorKalGetCurrentFrame().env.args.length + \":\" + _QorKalGetCurrentFrame().env.args[1]; }\n"
      "  writeln(h(4, \"x\"));\n"
      "  top.counter = 3;\n"
      "  top.lineNo = 99;\n"
      "  writeln(top.counter, \" \", top.lineNo != 99);\n"
      "  writeln(_QorKalGetCurrentFrame);\n"
      "}\n");
  m.instance->generate();
  EXPECT_EQ(
      "null null 3\n"
      "f<g 5\n"
      "2:x\n"
      "3 true\n"
      "[function _GetCurrentFrame()]\n",
      m.out.str())
      << m.handler->all();
  EXPECT_EQ("", m.handler->all());
}

TEST(ScriptFrames, EnvironmentChainEndsAndReturnedFramesAnswerNull) {
  Instance m(
      "execute {\n"
      "  function k(v) { var local = v * 2; return _QorKalGetCurrentFrame(); }\n"
      "  var e = _QorKalGetCurrentFrame().env;\n"
      "  var depth = 0;\n"
      "  while (e != null) { depth++; e = e.parent; }\n"
      "  writeln(depth > 0);\n"
      "  var gone = k(5);\n"
      "  writeln(gone.funName, \" \", gone.env);\n"
      "}\n");
  m.instance->generate();
  EXPECT_EQ("true\nnull null\n", m.out.str()) << m.handler->all();
  EXPECT_EQ("", m.handler->all());
}

TEST(ScriptFrames, ArgumentsAreRefused) {
  Instance m("execute {\n  _QorKalGetCurrentFrame(1);\n}\n");
  m.instance->generate();
  EXPECT_NE(std::string::npos, m.handler->all().find("too many arguments")) << m.handler->all();
}

TEST(ScriptProfilerNodes, WalkTheRunProfile) {
  QorEnvI penv;
  QorKalDefaultProfilerI profiler(&penv);
  Instance m(
      "int n = 3;\n"
      "execute {\n"
      "  var root = thisKalModel.settings._profilerRootNode;\n"
      "  var count = 0, named = 0;\n"
      "  function walk(node) {\n"
      "    for (var c = node; c != null; c = c.next) {\n"
      "      count++;\n"
      "      if (c.section.length > 0 && c.time >= 0 && c.selfTime >= 0 && c.count >= 0) named++;\n"
      "      walk(c.firstChild);\n"
      "    }\n"
      "  }\n"
      "  walk(root.firstChild);\n"
      "  writeln(root != null, \" \", count > 0, \" \", count == named);\n"
      "}\n");
  m.settings->setProfiler(&profiler);
  m.instance->generate();
  m.settings->setProfiler(nullptr);
  EXPECT_EQ("true true true\n", m.out.str()) << m.handler->all();
  EXPECT_EQ("", m.handler->all());
}
