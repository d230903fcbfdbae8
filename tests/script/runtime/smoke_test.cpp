// Script snippets run through the whole engine: results and error texts.
#include "script/runtime/config.h"
#include "tests/script/runtime/script_fixture.h"

struct Case {
  const char* text;
  const char* expected;
};

class RuntimeSnippets;
static void runTable(RuntimeSnippets* t, const Case* cases, size_t n,
                     std::string (RuntimeSnippets::*run)(const char*)) {
  for (size_t i = 0; i < n; i++) EXPECT_EQ((t->*run)(cases[i].text), cases[i].expected) << cases[i].text;
}

class RuntimeSnippets : public ScriptTest {
 public:
  std::string go(const char* text) { return run(text); }
};

TEST_F(RuntimeSnippets, ConversionsAndOperators) {
  static const Case cases[] = {
      {"1 + true", "2"},
      {"true + true", "2"},
      {"'a' + 1", "a1"},
      {"1 + 'a'", "1a"},
      {"null + 1", "1"},
      {"void 0 + 1", "NaN"},
      {"-1 >>> 0", "4294967295"},
      {"1 << 31", "-2147483648"},
      {"-8 >> 1", "-4"},
      {"4294967296 | 0", "0"},
      {"2147483648 | 0", "-2147483648"},
      {"1 / 0", "Infinity"},
      {"-1 / 0", "-Infinity"},
      {"0 / 0", "NaN"},
      {"Infinity - Infinity", "NaN"},
      {"0 * Infinity", "NaN"},
      {"5 % Infinity", "5"},
      {"Infinity % 2", "NaN"},
      {"NaN == NaN", "false"},
      {"NaN != NaN", "true"},
      {"Infinity <= Infinity", "true"},
      {"Infinity < Infinity", "false"},
      {"0 == null", "true"},
      {"null == void 0", "false"},
      {"'null' == null", "true"},
      {"'' == 0", "false"},
      {"'1' == 1", "true"},
      {"'10' < '9'", "true"},
      {"'10' < 9", "false"},
      {"'true' == true", "true"},
      {"'2' > 10", "false"},
      {"'2' > '10'", "true"},
      {"typeof 1", "number"},
      {"typeof new Number(1)", "object"},
      {"typeof null", "object"},
      {"typeof void 0", "undefined"},
      {"typeof 'x'", "string"},
      {"typeof Object", "function"},
      {"new Boolean(true) == true", "true"},
      {"true == new Boolean(true)", "false"},
      {"var b = new Boolean(false); b == b", "false"},
      {"0.1", "0.1"},
      {"1/3", "0.333333333"},
      {"2/3", "0.666666667"},
      {"-2.5", "-2.5"},
      {"3000000000", "3000000000"},
      {"0.000001", "1.000000000e-06"},
      {"1e20", "1.000000000e+20"},
      {"10000000000", "10000000000"},
      {"10000000000 + 1", "1.000000000e+10"},
      {"0.00001", "0.00001"},
      {"2147483647", "2147483647"},
      {"-2147483647", "-2147483647"},
      {"1000000000.1", "1000000000.100000024"},
      {"'abc'.length", "3"},
      {"new String('ab').length", "2"},
  };
  runTable(this, cases, sizeof cases / sizeof cases[0], &RuntimeSnippets::go);
}

TEST_F(RuntimeSnippets, RuntimeErrors) {
  static const Case cases[] = {
      {"var o = new Object(); o + 1", "error: cannot convert to a number: [object Object]"},
      {"var o = new Object(); -o", "error: cannot convert to a number: [object Object]"},
      {"var o = new Object(); ~o", "error: cannot convert to an integer: [object Object]"},
      {"var o = new Object(); o | 0", "error: cannot convert to an integer: [object Object]"},
      {"'abc'.length = 2", "error: cannot set the 'length' property: abc"},
      {"Object(1)", "error: Object: too many arguments"},
      {"Number()", "error: Number: not enough arguments"},
      {"var x = 5; x()", "error: not a function: 5"},
      {"Number.prototype = 1", "error: cannot set the 'prototype' property: 1"},
      {"function f() { return f(); } f()", "error: stack overflow"},
      {"var o = new Object(); o.toString = 3; '' + o", "error: not a function: 3"},
  };
  runTable(this, cases, sizeof cases / sizeof cases[0], &RuntimeSnippets::go);
}

TEST_F(RuntimeSnippets, ObjectsAndPrototypes) {
  static const Case cases[] = {
      {"var o = new Object(); o.x = 1; o['x']", "1"},
      {"var o = new Object(); o[1] = 2; o['1']", "2"},
      {"var o = new Object(); o.y", "undefined"},
      {"function P() { this.a = 1; } P.prototype.b = 2; var p = new P(); p.a + p.b", "3"},
      {"function P() {} P.prototype.b = 2; var p = new P(); p.b = 5; P.prototype.b", "2"},
      {"function P() {} P.prototype.b = 2; var p = new P(); p.b = 5; delete p.b; p.b", "2"},
      {"function P() {} P.prototype.b = 2; var p = new P(); p.b = 5; var s = ''; for (var k in p) s = s + k; s",
       "b"},
      {"function me() { return 'me'; } var o = new Object(); o.toString = me; 'x' + o", "xme"},
      {"function f(a, b) { return b; } f(1)", "undefined"},
      {"function f() { return arguments.length; } f(1, 2, 3)", "3"},
      {"function f(a) { a; } f(1)", "undefined"},
      {"function f() {} f", "function f() { [interpreted code] }"},
      {"function F() { var o = new Object(); o.z = 1; return o; } var n = new F(); n.z", "undefined"},
      {"1; 2 + 3", "5"},
      {"function fact(n) { if (n <= 1) return 1; return n * fact(n - 1) } fact(10)", "3628800"},
      {"function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) } fib(15)", "610"},
  };
  runTable(this, cases, sizeof cases / sizeof cases[0], &RuntimeSnippets::go);
}

TEST_F(RuntimeSnippets, ArraysAndLibraries) {
  static const Case cases[] = {
      {"var a = new Array(); a.length", "0"},
      {"var a = new Array(); a[9] = 1; a.length", "10"},
      {"var a = new Array(); a[9] = 1; a[3]", "null"},
      {"var a = new Array(1, 2, 3); delete a[2]; a.length", "2"},
      {"var a = new Array(1, 2, 3); delete a[1]; a.length", "3"},
      {"var a = new Array(); a[9] = 1; a.length = 3; a.length", "3"},
      {"var a = new Array(1, 2); a.length = -1; a.length", "2"},
      {"var a = new Array(); a['2'] = 'x'; a[2]", "x"},
      {"var a = new Array(3); a.length", "3"},
      {"var a = new Array('3'); a.length", "1"},
      {"var a = new Array(10, 9, 1); a.sort().join()", "1,10,9"},
      {"var a = new Array(3); a[1] = 'x'; a.join()", ",x,"},
      {"function up(x, y) { return x - y; } var a = new Array(3, 1, 2); a.sort(up).join('-')", "1-2-3"},
      {"function no(x, y) { return 'no'; } var a = new Array(3, 1); a.sort(no)",
       "error: incorrect return value for a comparison function: no"},
      {"var a = new Array(5); a[0] = 'a'; a[1] = 'b'; a.reverse(); a[4] + a[3]", "ab"},
      {"'a,b,,c'.split(',').length", "4"},
      {"'abc'.split('').join('|')", "a|b|c"},
      {"''.split(',').length", "0"},
      {"'abcdef'.substring(5, 1)", "bcde"},
      {"'abc'.substring(3)", ""}, {"'abc'.substring(1, 100)", "bc"},
      {"'abc'.substring(-1)", "error: substring: not a positive integer: -1"},
      {"'abc'.charAt(-1)", ""},
      {"'abc'.charCodeAt(3)", "NaN"},
      {"'abab'.lastIndexOf('ab')", "2"},
      {"'abc'.indexOf('', 2)", "2"},
      {"''.indexOf('a')", "-1"},
      {"String.fromCharCode(72, 105)", "Hi"},
      {"'AbC'.toLowerCase() + 'x'.toUpperCase()", "abcX"},
      {"parseInt('0x1A')", "26"},
      {"parseInt('010')", "8"},
      {"parseInt('  42abc')", "42"},
      {"parseInt('abc')", "NaN"},
      {"parseInt('12', 16)", "18"},
      {"parseFloat('3.25xyz')", "3.25"},
      {"parseFloat('.5')", "0.5"},
      {"parseFloat('-1.5e2')", "-150"},
      {"parseFloat('abc')", "NaN"},
      {"Math.log(0)", "NaN"},
      {"Math.atan2(0, -1) == Math.PI", "true"},
      {"Math.pow(0, 0)", "1"},
      {"Math.pow(2, 10)", "1024"},
      {"Math.max(1)", "error: max: not enough arguments"},
      {"Math.round(2.5)", "3"},
      {"Math.round(-2.5)", "-2"},
      {"Math.sqrt(-1)", "NaN"},
      {"var r = Math.random(); r >= 0 && r < 1", "true"},
      {"eval('1 + 2')", "3"},
      {"eval(5)", "5"},
      {"typeof eval('')", "undefined"},
      {"function f() { var x = 1; eval('x = 7'); return x; } f()", "7"},
      {"eval('(')", "error: parser error: missing expression"},
      {"eval(1, 2)", "error: eval: too many arguments"},
      {"loadFile('/no/such/file')", "error: cannot find file /no/such/file"},
  };
  runTable(this, cases, sizeof cases / sizeof cases[0], &RuntimeSnippets::go);
}

TEST_F(RuntimeSnippets, DatesUseTheirTextFormat) {
  static const Case cases[] = {
      {"new Date(2024, 2, 7, 9, 5, 0, 42).toString()", "03/07/2024 09:05:00 042"},
      {"new Date(99, 0).getYear()", "1999"},
      {"Date.UTC(1970, 0)", "0"},
      {"new Date(Date.parse('12/25/2023 10:30')).getHours()", "10"},
      {"Date.parse('12/25')", "error: incorrect date syntax: 12/25"},
      {"var d = new Date(2024, 3, 10); d.setDate(31)", "error: cannot call setDay (31) on the date: 04/10/2024 00:00:00 000"},
      {"var d = new Date(2024, 1, 29); d.setYear(2023); d.getMonth()", "2"},
      {"new Date(2024, 0, 1) == new Date(2024, 0, 1)", "true"},
      {"typeof new Date()", "date"},
      {"new Date(2050, 5, 1, 12).getHours()", "12"},
      {"new Date(1960, 5, 1, 12).toString()", "06/01/1960 12:00:00 000"},
  };
  runTable(this, cases, sizeof cases / sizeof cases[0], &RuntimeSnippets::go);
}

TEST_F(RuntimeSnippets, WriteGoesToTheDebugger) {
  EXPECT_EQ(run("write(1, 'a', true); writeln(); 0"), "0");
  EXPECT_EQ(ide.out, "1atrue\n");
}

TEST_F(RuntimeSnippets, CallsInsideArguments) {
  EXPECT_EQ(run("function fact(n) { if (n <= 1) return 1; return n * fact(n - 1) } writeln(fact(10)); 0"), "0");
  EXPECT_EQ(ide.out, "3628800\n");
}

TEST_F(RuntimeSnippets, StackDepthLimitsNestedCalls) {
  int saved = QijConfig::GetStackDepth();
  QijConfig::SetStackDepth(5);
  vm.reset();
  vm = std::make_unique<QijVirtualMachine>();
  vm->setIde(&ide);
  // The command itself is one run; d(2) nests three calls, d(3) four.
  EXPECT_EQ(run("function d(n) { return n == 0 ? 0 : 1 + d(n - 1); } d(2)"), "2");
  EXPECT_EQ(run("d(3)"), "error: stack overflow");
  EXPECT_EQ(vm->stackDepth(), 5);
  EXPECT_EQ(run("d(2)"), "2");
  QijConfig::SetStackDepth(saved);
}

TEST_F(RuntimeSnippets, DeepRecursionBeyondTheNativeStackFailsCleanly) {
  int saved = QijConfig::GetStackDepth();
  QijConfig::SetStackDepth(100000000);
  vm.reset();
  vm = std::make_unique<QijVirtualMachine>();
  vm->setIde(&ide);
  EXPECT_EQ(run("function d(n) { return 1 + d(n + 1); } d(0)"), "error: stack overflow");
  EXPECT_EQ(run("d(0)"), "error: stack overflow");
  QijConfig::SetStackDepth(saved);
}

TEST_F(RuntimeSnippets, RunawayAllocationEndsWithAnError) {
  vm->setMemoryLimit(4u << 20);
  EXPECT_EQ(run("var a = new Array(); var i = 0; while (true) { a[i] = 'element ' + i; i = i + 1; }"),
            "error: out of memory");
  EXPECT_EQ(run("a = 0; var s = 'x'; while (true) s = s + s;"), "error: out of memory");
  // Once the garbage is gone the machine works again.
  EXPECT_EQ(run("s = 0; 1 + 1"), "2");
  vm->setMemoryLimit((uint64_t)2 << 30);
  EXPECT_EQ(run("new Array(4294967295).join('')"), "error: out of memory");
}

TEST_F(RuntimeSnippets, LoopHeavyScriptRunsQuickly) {
  // About a million iterations with arithmetic and property access.
  EXPECT_EQ(run("var o = new Object(); o.n = 0; var s = 0;"
                " for (var i = 0; i < 300000; i++) { s = s + i * 2 % 7; o.n = o.n + 1; }"
                " o.n + s"),
            "1199997");
}

TEST_F(RuntimeSnippets, DatesOutsideTheCalendarPrintAsInvalid) {
  EXPECT_EQ(run("new Date(1e300).toString()"), "Invalid Date");
  EXPECT_EQ(run("var d = new Date(0 / 0); d.getYear()"), "0");
  EXPECT_EQ(run("var d = new Date(2024, 0, 1); d.setYear(2147483647)"),
            "error: cannot call setYear (2147483647) on the date: 01/01/2024 00:00:00 000");
}
