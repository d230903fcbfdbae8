#include <gtest/gtest.h>

#include <string>

#include "snippet_runner.h"

using kal_script_test::Outcome;
using kal_script_test::runScript;

namespace {

struct Snippet {
    const char* script;
    const char* output;  // what write/writeln produced
    const char* error;   // the runtime error with its location, "" on success
};

void check(const Snippet* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Snippet& c = cases[i];
        Outcome o = runScript(c.script);
        EXPECT_EQ(o.out, c.output) << "script: " << c.script;
        EXPECT_EQ(o.error, c.error) << "script: " << c.script;
        EXPECT_EQ(o.status, c.error[0] ? QIJ_STAT_ERROR : QIJ_STAT_OK) << "script: " << c.script;
    }
}

#define CHECK_TABLE(t) check(t, sizeof(t) / sizeof(t[0]))

const char* const kSrc = "OSTREL VANTIX Script source code";

TEST(Snippets, OperatorsAndConversions) {
    const Snippet cases[] = {
        {"writeln(1 + 2 * 3, ' ', (1 + 2) * 3, ' ', 7 % 3, ' ', -7 / 2)", "7 9 1 -3.5\n", ""},
        {"writeln(1 + true, ' ', true + true, ' ', 'a' + 1, ' ', 1 + 'a', ' ', null + 1)", "2 2 a1 1a 1\n", ""},
        {"writeln(void 0 + 1, ' ', 0 / 0, ' ', 1 / 0, ' ', -1 / 0)", "NaN NaN Infinity -Infinity\n", ""},
        {"writeln(0.1, ' ', 1 / 3, ' ', 2 / 3, ' ', 3000000000, ' ', 1e20, ' ', 1e-6)",
         "0.1 0.333333333 0.666666667 3000000000 1.000000000e+20 1.000000000e-06\n", ""},
        {"writeln(-1 >>> 0, ' ', 1 << 31, ' ', -8 >> 1, ' ', 5 & 3, ' ', 5 | 3, ' ', 5 ^ 3, ' ', ~5)",
         "4294967295 -2147483648 -4 1 7 6 -6\n", ""},
        {"writeln(NaN == NaN, ' ', NaN != NaN, ' ', Infinity <= Infinity, ' ', Infinity < Infinity)",
         "false true true false\n", ""},
        {"writeln(0 == null, ' ', null == void 0, ' ', 'null' == null, ' ', '' == 0, ' ', '1' == 1)",
         "true false true false true\n", ""},
        {"writeln('10' < '9', ' ', '10' < 9, ' ', 'abc' < 'abd', ' ', 2 >= 2)", "true false true true\n", ""},
        {"writeln(typeof 1, ' ', typeof 'a', ' ', typeof true, ' ', typeof null, ' ', typeof void 0, ' ', "
         "typeof new Object(), ' ', typeof writeln)",
         "number string boolean object undefined object function\n", ""},
        {"writeln(!0, ' ', !'', ' ', !'a', ' ', !null, ' ', !new Object())", "true true false true false\n", ""},
        {"var a = 0; writeln(a || 'x', ' ', a && 'y', ' ', 'p' || q, ' ', 3 && 4)", "x 0 p 4\n", ""},
        {"writeln(void 0, ' ', 1 ? 'yes' : 'no', ' ', (1, 2, 3))", "undefined yes 3\n", ""},
        {"var s = '5'; var t = s++; writeln(typeof t, ' ', t, ' ', s)", "string 5 51\n", ""},
        {"var i = 1; writeln(++i, ' ', i++, ' ', i, ' ', i += 10, ' ', i -= 1, ' ', i *= 2)", "2 2 3 13 12 24\n", ""},
        {"var i = 7; i %= 4; i <<= 2; i |= 1; i >>= 1; writeln(i)", "6\n", ""},
        {"writeln(0x1F, ' ', 017, ' ', 1.5e3, ' ', .25)", "31 15 1500 0.25\n", ""},
        {"writeln('a\\tb\\\\c\\'d\\x41\\101')", "a\tb\\c'dAA\n", ""},
        {"var o = new Object(); o - 1", "", "OSTREL VANTIX Script source code, line 1: cannot convert to a number: [object Object]"},
        {"var o = new Object(); ~o", "", "OSTREL VANTIX Script source code, line 1: cannot convert to an integer: [object Object]"},
        {"writeln(5 % Infinity, ' ', Infinity % 2, ' ', 0 * Infinity, ' ', Infinity - Infinity)", "5 NaN NaN NaN\n", ""},
    };
    CHECK_TABLE(cases);
}

TEST(Snippets, VariablesAndStatements) {
    const Snippet cases[] = {
        {"var x = 1\nvar y = x + 1\nwriteln(x, y)", "12\n", ""},
        {"x = 5; writeln(x)", "5\n", ""},
        {"var a; writeln(a)", "undefined\n", ""},
        {"if (1 < 2) writeln('then'); else writeln('else')", "then\n", ""},
        {"if (0) writeln('then'); else if ('') writeln('mid'); else writeln('else')", "else\n", ""},
        {"var s = 0; for (var i = 0; i < 5; i++) s += i; writeln(s)", "10\n", ""},
        {"var s = ''; for (var i = 0; i < 10; i++) { if (i % 2) continue; if (i > 6) break; s += i } writeln(s)",
         "0246\n", ""},
        {"var n = 0; while (true) { n++; if (n == 4) break } writeln(n)", "4\n", ""},
        {"var i = 0, s = ''; while (i < 5) { i++; if (i == 3) continue; s += i } writeln(s)", "1245\n", ""},
        {"var k = 0; for (;;) { if (++k > 3) break } writeln(k)", "4\n", ""},
        {"for (var i = 0; i < 3; i++) { var v; writeln(v); v = i }", "undefined\nundefined\nundefined\n", ""},
        {"var o = new Object(); o.b = 2; o.a = 1; var n = 0; for (var k in o) if (k != 'toString') n += o[k]; "
         "writeln(n)",
         "3\n", ""},
        {"var o = new Object(); o.x = 1; for (k in o) writeln(k, ' ', typeof k)", "x string\ntoString string\n", ""},
        {"var o = new Object(); o.p = 3; with (o) { writeln(p); p = 4 } writeln(o.p)", "3\n4\n", ""},
        {"var o = new Object(); for (var i = 0; i < 3; i++) { with (o) { break } } writeln(i)", "0\n", ""},
        {"var o = new Object(); o.v = 1; delete o.v; writeln(o.v, ' ', delete nothing)", "undefined true\n", ""},
        {"writeln(1); 2 + 3", "1\n", ""},
    };
    CHECK_TABLE(cases);
}

TEST(Snippets, FunctionsAndRecursion) {
    const Snippet cases[] = {
        {"function fact(n) { if (n <= 1) return 1; return n * fact(n - 1) } writeln(fact(10))", "3628800\n", ""},
        {"function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2) } writeln(fib(15))", "610\n", ""},
        {"function f(a, b) { return typeof b } writeln(f(1))", "undefined\n", ""},
        {"function f() { return arguments.length + ':' + arguments[1] } writeln(f(1, 'two', 3))", "3:two\n", ""},
        {"function f() { 5 } writeln(f())", "undefined\n", ""},
        {"function f(a, b, c, d, e, g) { return a + b + c + d + e + g } writeln(f(1, 2, 3, 4, 5, 6), f(1, 2, 3, 4, 5))",
         "21NaN\n", ""},
        {"var x = 'global'; function f() { var x = 'local'; return x } writeln(f(), ' ', x)", "local global\n", ""},
        {"function f() { for (var i = 0; i < 10; i++) { while (true) { return i + 100 } } } writeln(f())", "100\n", ""},
        {"function f() { return this.tag } var o = new Object(); o.tag = 't'; o.m = f; writeln(o.m())", "t\n", ""},
        {"function f() {} writeln(f)", "function f() { [interpreted code] }\n", ""},
        {"g(); function g() {}", "", "OSTREL VANTIX Script source code, line 1: unknown function 'g'"},
        {"function P(x) { this.x = x } P.prototype.get = function_missing; ", "",
         "OSTREL VANTIX Script source code, line 1: unknown variable 'function_missing'"},
        {"function f(n) { return f(n + 1) } f(0)", "", "OSTREL VANTIX Script source code, line 1: stack overflow"},
        {"function F() { new F() } new F()", "", "OSTREL VANTIX Script source code, line 1: stack overflow"},
        {"function ts() { return '' + this } var o = new Object(); o.toString = ts; '' + o", "",
         "OSTREL VANTIX Script source code, line 1: stack overflow"},
        {"function f(n) { if (n < 100) return f(n + 1); return n } writeln(f(0))", "100\n", ""},
        {"function f() { var x = 1; delete x }", "", ""},
        {"function f() { var x = 1; delete x } f()", "",
         "OSTREL VANTIX Script source code, line 1: cannot delete a local variable"},
        {"function f() { return arguments } var a = f(); writeln(a.length)", "0\n", ""},
        {"arguments", "", "OSTREL VANTIX Script source code, line 1: 'arguments' referenced outside of a function"},
    };
    CHECK_TABLE(cases);
}

TEST(Snippets, ObjectsArraysAndPrototypes) {
    const Snippet cases[] = {
        {"var o = new Object(); o.a = 1; o['b'] = 2; o[1] = 'one'; writeln(o.a + o.b, ' ', o['1'], ' ', o.zz)",
         "3 one undefined\n", ""},
        {"function P(x) { this.x = x } P.prototype.y = 10; var p = new P(5); writeln(p.x + p.y)", "15\n", ""},
        {"function P() {} var p = new P(); P.prototype.late = 'seen'; writeln(p.late)", "seen\n", ""},
        {"function P() { var o = new Object(); o.w = 1; return o } var p = new P(); writeln(p.w)", "undefined\n", ""},
        {"var a = new Array(); a[0] = 'x'; a[5] = 'y'; writeln(a.length, ' ', a.join('-'))", "6 x-----y\n", ""},
        {"var a = new Array(3); writeln(a.length, '[', a.join(), ']')", "3[,,]\n", ""},
        {"var a = new Array(1, 2, 3); writeln(a.reverse().join(), ' ', a.length)", "3,2,1 3\n", ""},
        {"var a = new Array(10, 9, 1); writeln(a.sort().join())", "1,10,9\n", ""},
        {"var a = new Array(5); a[0] = 'c'; a[2] = 'a'; a[4] = 'b'; a.sort(); writeln(a.join(), ' ', a.length)",
         "a,b,c,, 5\n", ""},
        {"var a = new Array(4); a[0] = 1; a[1] = 2; a.reverse(); writeln(a.join('|'))", "||2|1\n", ""},
        // for-in over an array lists its named properties, not its indexes.
        {"var a = new Array(); a[3] = 'x'; var n = 0; for (var k in a) if (k == '3') n++; writeln(a.length, ' ', n)",
         "4 0\n", ""},
        {"function cmp(x, y) { return x - y } var a = new Array(10, 9, 1); writeln(a.sort(cmp).join())", "1,9,10\n", ""},
        {"var a = new Array(); a[2] = 'z'; a.length = 1; writeln(a.length, '[', a.join(), ']')", "1[]\n", ""},
        {"var o = new Object(); o.f(1)", "", "OSTREL VANTIX Script source code, line 1: undefined method 'f'"},
        {"var o = new Object(); o['f'](1)", "", "OSTREL VANTIX Script source code, line 1: not a function: undefined"},
        {"var o = new Object(); o.toString = 5; writeln(o)", "",
         "OSTREL VANTIX Script source code, line 1: not a function: 5"},
        {"function T() {} T.prototype.toString = function_x;", "",
         "OSTREL VANTIX Script source code, line 1: unknown variable 'function_x'"},
        {"function s() { return 'custom' } var o = new Object(); o.toString = s; writeln('' + o)", "custom\n", ""},
        {"var n = 5; n.x = 1; writeln(n.x)", "undefined\n", ""},
        {"var u = void 0; u.x = 1", "",
         "OSTREL VANTIX Script source code, line 1: cannot add properties to this value: undefined"},
        {"var x = 1; this.y = 2; writeln(this.x, ' ', y)", "1 2\n", ""},
        {"new 5", "", "OSTREL VANTIX Script source code, line 1: not a constructor: 5"},
    };
    CHECK_TABLE(cases);
}

TEST(Snippets, StringMathDateParseEval) {
    const Snippet cases[] = {
        {"var s = 'Hello'; writeln(s.length, s.charAt(1), s.toUpperCase(), s.toLowerCase(), s.indexOf('l'), "
         "s.lastIndexOf('l'), s.substring(1, 3))",
         "5eHELLOhello23el\n", ""},
        {"writeln('a,b,,c'.split(',').length, ' ', String.fromCharCode(72, 105), ' ', 'abc'.charCodeAt(0))",
         "4 Hi 97\n", ""},
        {"writeln('x'.substring(-1))", "", "OSTREL VANTIX Script source code, line 1: substring: not a positive integer: -1"},
        {"writeln(Math.max(1, 2), ' ', Math.min(1, 1), ' ', Math.pow(2, 10), ' ', Math.sqrt(16), ' ', "
         "Math.round(2.5), ' ', Math.round(-2.5), ' ', Math.abs(-3), ' ', Math.floor(1.7), ' ', Math.ceil(1.2))",
         "2 1 1024 4 3 -2 3 1 2\n", ""},
        {"writeln(Math.PI)", "3.141592654\n", ""},
        {"writeln(parseInt('0x1A'), ' ', parseInt('010'), ' ', parseInt('  42abc'), ' ', parseInt('abc'), ' ', "
         "parseInt('12', 16))",
         "26 8 42 NaN 18\n", ""},
        {"writeln(parseFloat('3.25xyz'), ' ', parseFloat('.5'), ' ', parseFloat('-1.5e2'), ' ', parseFloat('abc'))",
         "3.25 0.5 -150 NaN\n", ""},
        {"var d = new Date(2024, 2, 7, 9, 5, 0, 42); writeln(d.getYear(), ' ', d.getMonth(), ' ', d.getDate())",
         "2024 2 7\n", ""},
        {"writeln(new Date(2024, 2, 7, 9, 5, 0, 42))", "03/07/2024 09:05:00 042\n", ""},
        {"writeln(eval('1 + 2'), ' ', eval(5), ' ', eval(''))", "3 5 undefined\n", ""},
        {"function f() { var x = 1; eval('x = 7'); return x } writeln(f())", "7\n", ""},
        {"eval('(')", "", "OSTREL VANTIX Script source code, line 1: parser error: missing expression"},
        {"eval('function g() {}')", "",
         "OSTREL VANTIX Script source code, line 1: parser error: cannot define functions in eval"},
        {"write(1, 'a', true); writeln(); writeln(null)", "1atrue\nnull\n", ""},
    };
    CHECK_TABLE(cases);
}

TEST(Snippets, ScopesThisAndWith) {
    const Snippet cases[] = {
        {"function g() { return this.marker } marker = 'glob'; writeln(g())", "glob\n", ""},
        {"function who() { return this == o } var o = new Object(); o.w = who; with (o) { writeln(w()) }",
         "true\n", ""},
        {"function f() { var v = 'local'; var o = new Object(); o.v = 'prop'; with (o) { return v } } writeln(f())",
         "prop\n", ""},
        {"function f(a) { var o = new Object(); with (o) { return arguments[0] + this.t } } t = 1; writeln(f(41))",
         "42\n", ""},
        {"var o = new Object(); o.only = 1; for (;;) { with (o) { break } } writeln(typeof only)", "",
         "OSTREL VANTIX Script source code, line 1: unknown variable 'only'"},
        {"var k = 'orig'; for (k in nothing) writeln('body')", "",
         "OSTREL VANTIX Script source code, line 1: unknown variable 'nothing'"},
        {"var x = 'top'; function f() { return x } writeln(f())", "top\n", ""},
        {"function f() { return eval('this') } var o = new Object(); o.m = f; writeln(o.m() == o)", "true\n", ""},
        {"function f() { y = 'made global' } f(); writeln(y)", "made global\n", ""},
        {"var a = 1; function f() { var a = 2; eval('a = 3'); return a } writeln(f(), a)", "31\n", ""},
        {"function f() { eval('var z = 1'); return typeof z } f()", "",
         "OSTREL VANTIX Script source code, line 1: unknown variable 'z'"},
    };
    CHECK_TABLE(cases);
}

TEST(Snippets, EvaluationOrder) {
    const char* t = "function t(s, v) { write(s); return v } var o = new Object(); o.k = 1; ";
    const Snippet cases[] = {
        {"t('o', o)[t('k', 'key')] = t('v', 1); writeln()", "okv\n", ""},
        {"t('o', o)[nothing] = t('v', 1)", "o", "OSTREL VANTIX Script source code, line 1: unknown variable 'nothing'"},
        {"t('o', o)[t('k', 'k')] += t('r', 1); writeln(' ', o.k)", "okr 2\n", ""},
        {"t('o', o).k++; writeln(' ', o.k)", "o 2\n", ""},
        {"function f() { write('F') } f(t(1), t(2), nothing, t(4))", "12",
         "OSTREL VANTIX Script source code, line 1: unknown variable 'nothing'"},
        {"function f() { write('F') } t('c', f)(t(1), t(2), t(3), t(4), t(5), t(6)); writeln()", "c123456F\n", ""},
        {"var n = 0; function g() { n++ } writeln(void g(), n)", "undefined1\n", ""},
        {"writeln(t('a', 0) && t('b', 1), t('c', 1) || t('d', 0))", "ac01\n", ""},
        {"writeln(t('c', 1) ? t('y', 'Y') : t('n', 'N'))", "cyY\n", ""},
    };
    for (const Snippet& c : cases) {
        std::string script = std::string(t) + c.script;
        Outcome o = runScript(script.c_str());
        EXPECT_EQ(o.out, c.output) << c.script;
        EXPECT_EQ(o.error, c.error) << c.script;
    }
}

TEST(Snippets, TheValueOfAScriptIsItsLastExpression) {
    const struct {
        const char* script;
        const char* value;
    } cases[] = {
        {"1; 2 + 3", "5"},
        {"{ x = 1; if (x) {} }", "1"},
        {"var s = 0; for (var i = 0; i < 4; i++) s += i", "false"},
        {"function f() {}", "function f() { [interpreted code] }"},
        {"", "undefined"},
    };
    for (const auto& c : cases) {
        Outcome o = runScript(c.script);
        EXPECT_EQ(o.status, QIJ_STAT_OK) << c.script;
        EXPECT_EQ(o.value, c.value) << c.script;
    }
}

TEST(Snippets, CompileErrorsNameTheirPlace) {
    std::string src = kSrc;
    const Snippet cases[] = {
        {"x = ", "", ""},
        {"a = 1 b = 2", "", ""},
        {"break", "", ""},
        {"return 1", "", ""},
        {"1 = 2", "", ""},
        {"o[1, 2]", "", ""},
        {"function f(x, x) {}", "", ""},
        {"function f() { function g() {} }", "", ""},
        {"while (1) { function h() { break } }", "", ""},
        {"for (var k = 1 in o) ;", "", ""},
        {"writeln('a')\nx = (", "", ""},
    };
    const char* expected[] = {
        "syntax error: OSTREL VANTIX Script source code, line 1(4): missing expression",
        "syntax error: OSTREL VANTIX Script source code, line 1(6): missing ';' or newline between statements",
        "syntax error: OSTREL VANTIX Script source code, line 1(0): 'break' outside of a loop",
        "syntax error: OSTREL VANTIX Script source code, line 1(0): 'return' outside of a function",
        "syntax error: OSTREL VANTIX Script source code, line 1(0): this expression cannot be assigned",
        "syntax error: OSTREL VANTIX Script source code, line 1(0): the '[]' operator requires one argument",
        "syntax error: OSTREL VANTIX Script source code, line 1(14): repeated parameter 'x'",
        "syntax error: OSTREL VANTIX Script source code, line 1(15): cannot define nested functions",
        "syntax error: OSTREL VANTIX Script source code, line 1(27): 'break' outside of a loop",
        "syntax error: OSTREL VANTIX Script source code, line 1(5): bad declaration syntax",
        "syntax error: OSTREL VANTIX Script source code, line 2(5): missing expression",
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        Outcome o = runScript(cases[i].script);
        EXPECT_EQ(o.status, QIJ_STAT_ERROR) << cases[i].script;
        EXPECT_EQ(o.out, "") << "nothing runs when anything fails: " << cases[i].script;
        EXPECT_EQ(o.error, expected[i]) << cases[i].script;
    }
}

TEST(Snippets, RuntimeErrorsCarryTheLine) {
    const Snippet cases[] = {
        {"var a = 1\n\nwriteln(b)", "", "OSTREL VANTIX Script source code, line 3: unknown variable 'b'"},
        {"function f() {\n  return g()\n}\nf()", "", "OSTREL VANTIX Script source code, line 2: unknown function 'g'"},
        {"writeln('before')\nnull.x = 1", "before\n",
         "OSTREL VANTIX Script source code, line 2: cannot add properties to this value: null"},
        {"typeof nothing", "", "OSTREL VANTIX Script source code, line 1: unknown variable 'nothing'"},
    };
    CHECK_TABLE(cases);
}

// Garbled script text ends in a compile error, never a crash or a hang.
TEST(Snippets, FuzzGarbledScriptsFailCleanly) {
    const char* seeds[] = {"function f(a) { return a + 1 }", "for (var i = 0; i < 3; i++) { x[i] = i }",
                           "var o = new Object(); o.p = 'q'; with (o) { p }", "if (a) b(); else { c = d ? e : f }"};
    unsigned state = 7;
    for (const char* seed : seeds) {
        std::string base = seed;
        for (int round = 0; round < 40; ++round) {
            std::string text = base;
            for (int k = 0; k < 3; ++k) {
                state = state * 1103515245u + 12345u;
                size_t pos = (state >> 8) % text.size();
                state = state * 1103515245u + 12345u;
                char c = "(){}[];,.=+'\"#\\\n/*"[(state >> 8) % 18];
                text[pos] = c;
            }
            Outcome o = runScript(text.c_str());
            if (o.status == QIJ_STAT_ERROR) {
                EXPECT_FALSE(o.error.empty()) << text;
            }
        }
    }
}

// A hook that stops the script after a number of examinations.
class StopAfter : public QijHook {
public:
    StopAfter(QijVirtualMachine* vm, int runs) : QijHook(vm), _left(runs) {
        _period = 1000;
        _countdown = 1000;
    }
    int run() override {
        if (--_left > 0) return QIJ_STAT_OK;
        return _vm->interrupt();
    }

private:
    int _left;
};

TEST(Snippets, AnEndlessLoopCanBeStopped) {
    kal_script_test::collectOnDestruction();
    kal_script_test::CaptureIde ide;
    QijVirtualMachine vm;
    vm.setIde(&ide);
    StopAfter hook(&vm, 5);
    vm.addHook(&hook);
    QijHValuePtr result;
    QijStatus s = vm.runString("var n = 0; while (true) { n++ }", result, 0);
    EXPECT_EQ(s, QIJ_STAT_ERROR);
    ASSERT_NE(vm.getException(), nullptr);
    EXPECT_TRUE(vm.getException()->isInterruptException());
    EXPECT_EQ(ide.interruptions, 1);
    vm.removeHook(&hook);
    vm.setIde(nullptr);
    vm.cleanUpException();
    vm.GC();
}

}  // namespace
