#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compiler_test_support.h"
#include "script/runtime/config.h"

using kal_script_test::parseAll;

namespace {

class ParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        QijConfig::SetRunGCOnVMDestruction(1);
        vm = new QijVirtualMachine();
    }
    void TearDown() override { delete vm; }
    std::string parsed(const char* text, int* eosError = nullptr) {
        std::string out;
        for (const std::string& s : parseAll(vm, text, eosError)) out += s + "|";
        return out;
    }
    QijVirtualMachine* vm = nullptr;
};

struct ParseCase {
    const char* text;
    const char* forms;  // statements separated by "|"
};

TEST_F(ParserTest, StatementsAndGrouping) {
    const ParseCase cases[] = {
        {"a = 1\nb = 2", "(a=1);|(b=2);|"},
        {"x\n++y", "x;|(++y);|"},
        {"x++\ny", "(x++);|y;|"},
        {"a = b = c", "(a=(b=c));|"},
        {"a - b - c", "((a-b)-c);|"},
        {"a, b, c", "(a,(b,c));|"},
        {"a || b ? c : d", "((a||b)?c:d);|"},
        {"a ? b : c ? d : e", "(a?b:(c?d:e));|"},
        {"a + b * c == d << 1 & e", "(((a+(b*c))==(d<<1))&e);|"},
        {"-a.b(c)[d]++", "(-((((((a).b)(c)))[d])++));|"},
        {"new a.b.C(1)", "new (((a).b).C)(1);|"},
        {"new C", "new (C)();|"},
        {"typeof x + 1", "((typeofx)+1);|"},
        {"f(a, b = 2)", "((f)(a,(b=2)));|"},
        {"o[1, 2]", "((o)[1,2]);|"},
        {"var i = 0, j, k = i + 1;", "var i=0,j,k=(i+1);|"},
        {"function f(a, b,) { return a }", "function f(a,b){return a;}|"},
        {"static function g() {}", "function g(){}|"},
        {"for (var i = 0; i < n; i++) s += i", "for(var i=0;(i<n);(i++))(s+=i);|"},
        {"for (;;) break", "for(;;)break;|"},
        {"for (k in o) x", "for(k in o)x;|"},
        {"for (var k in o) { }", "for(var k in o){}|"},
        {"if (a) b; else { c }", "if(a)b;else{c;}|"},
        {"while (x) x--", "while(x)(x--);|"},
        {"with (o) { p = 1 }", "with(o){(p=1);}|"},
        {"return\n5", "return;|5;|"},
        {"; ;", ";|;|"},
        {"'s' + \"t\"", "(\"s\"+\"t\");|"},
        {"this.x = arguments", "((this).x=arguments);|"},
        {"null == true != false", "((null==true)!=false);|"},
        {"if (x)", "if(x);|"},
        {"while (x)", "while(x);|"},
        {"if (x) y; else", "if(x)y;else;|"},
        {"", ""},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(parsed(c.text), c.forms) << "text: " << c.text;
}

TEST_F(ParserTest, DumpsShowLocationsWhenAsked) {
    QijConfig::SetPrintLoc(1);
    std::string out = parsed("\n  while (x)\n    y = 1");
    QijConfig::SetPrintLoc(0);
    EXPECT_EQ(out, "<2-2>while(<2-9>x)<3-4><3-4>(<3-4>y=<3-8>1);|");
}

TEST_F(ParserTest, SyntaxErrors) {
    const ParseCase cases[] = {
        {"a = 1 b = 2", "!PARSE_MISSING_NEWLINE_OR_SEMI@6|"},
        {"function f(a b) {}", "!PARSE_MISSING_COMMA@13|"},
        {"function f(a {}", "!PARSE_MISSING_CPAREN@13|"},
        {"function f(1) {}", "!PARSE_MISSING_PARAM_IDENT@11|"},
        {"function (a) {}", "!PARSE_MISSING_FUN_IDENT@9|"},
        {"function f a", "!PARSE_MISSING_PARAM_LIST@11|"},
        {"function f() x", "!PARSE_MISSING_OBRACE@13|"},
        {"static var x", "!PARSE_MISSING_FUN_DECLARATION@7|"},
        {"for (in o) x", "!PARSE_MISSING_FOR_IN_VAR@5|"},
        {"for x", "!PARSE_MISSING_OPAREN@4|"},
        {"for (i = 0 i) x", "!PARSE_MISSING_SEMI@11|"},
        {"class", "!PARSE_RESERVED@0|"},
        {"x = class", "!PARSE_MISSING_EXP@4|"},
        {"else x", "!PARSE_ELSE_NO_IF@0|"},
        {"in", "!PARSE_IN_WITHOUT_FOR@-1|"},
        {")", "!PARSE_TOO_MANY_CPAREN@0|"},
        {"}", "!PARSE_TOO_MANY_CBRACE@0|"},
        {"]", "!PARSE_TOO_MANY_CBRACKET@0|"},
        {"f(1))", "!PARSE_TOO_MANY_CPAREN@4|"},
        {"a ? b c", "!PARSE_MISSING_COLON@6|"},
        {"o.1", "!PARSE_MISSING_NEWLINE_OR_SEMI@1|"},
        {"o.if", "!PARSE_BAD_PROPNAME@2|"},
        {"f(1", "!PARSE_MISSING_CPAREN@3|"},
        {"o[1", "!PARSE_MISSING_CBRACKET@3|"},
        {"var 1", "!PARSE_MISSING_VAR_IDENT@4|"},
        {"if x", "!PARSE_MISSING_OPAREN@3|"},
        {"if (x y", "!PARSE_MISSING_CPAREN@6|"},
        {"x = #", "!TOKEN_BAD_CHAR@4|"},
        {"x = 'abc", "!TOKEN_EOS_STRING@4|"},
        {"{ a = 1", "!PARSE_MISSING_CBRACE@7|"},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(parsed(c.text), c.forms) << "text: " << c.text;
}

TEST_F(ParserTest, RecoveryResumesAtTheNextLineStartingAtColumnZero) {
    const char* text =
        "function f() {\n"
        "  x = = 1\n"
        "  y = 2\n"
        "}\n"
        "z = 3\n";
    EXPECT_EQ(parsed(text), "!PARSE_MISSING_EXP@21|(z=3);|");
    // A syntax error in the second of three statements leaves the third.
    EXPECT_EQ(parsed("a = 1\nb = )\nc = 3"), "(a=1);|!PARSE_MISSING_EXP@10|(c=3);|");
}

TEST_F(ParserTest, EndOfInputErrorsAreTold) {
    int eosError = 0;
    parsed("{ a = 1", &eosError);
    EXPECT_TRUE(eosError);
    eosError = 0;
    parsed("x = 'unterminated", &eosError);
    EXPECT_TRUE(eosError);
    eosError = 1;
    parsed("a = 1 b", &eosError);
    EXPECT_FALSE(eosError);
}

TEST_F(ParserTest, DeepNestingIsRefusedNotACrash) {
    std::string deep(100000, '(');
    std::string out = parsed(deep.c_str());
    EXPECT_EQ(out.rfind("!RT_STACK_OVERFLOW@", 0), 0u) << out.substr(0, 80);
    std::string blocks(50000, '{');
    out = parsed(blocks.c_str());
    EXPECT_EQ(out.rfind("!RT_STACK_OVERFLOW@", 0), 0u) << out.substr(0, 80);
    // A long flat chain builds a deep tree without nested parsing calls.
    std::string chain = "x = 1";
    for (int i = 0; i < 50000; ++i) chain += " + 1";
    out = parsed(chain.c_str());
    EXPECT_EQ(out.rfind("!RT_STACK_OVERFLOW@", 0), 0u) << out.substr(0, 80);
    std::string calls = "f";
    for (int i = 0; i < 50000; ++i) calls += "()";
    out = parsed(calls.c_str());
    EXPECT_EQ(out.rfind("!RT_STACK_OVERFLOW@", 0), 0u) << out.substr(0, 80);
    // Within the limit all is well.
    std::string fine = "x = 1";
    for (int i = 0; i < 500; ++i) fine += " + 1";
    out = parsed(fine.c_str());
    EXPECT_EQ(out.find('!'), std::string::npos);
}

// Garbled text must end in errors or statements, never a crash or a hang.
TEST_F(ParserTest, FuzzGarbledText) {
    const char* pieces[] = {"var", "function", "f", "(", ")", "{", "}", "[", "]", ";", ",", "=", "+", "++", "?",
                            ":", "'s", "\"t\"", "1", "0x", "1e", "/*", "*/", "//", "\n", " ", "if", "else",
                            "for", "in", "while", "with", "return", "new", "class", ".", "#", "\\", "\xc3",
                            "static", "delete", "typeof", "this", "arguments", "break", "continue", "'\\q'"};
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pick(0, (int)(sizeof(pieces) / sizeof(pieces[0])) - 1);
    std::uniform_int_distribution<int> len(1, 60);
    int statements = 0, errors = 0;
    // Every piece of output is a statement or an error placed inside the text,
    // and the parse reaches the end of the text.
    auto check = [&](const std::string& text) {
        const std::vector<std::string> out = parseAll(vm, text.c_str());
        EXPECT_LT(out.size(), 10000u) << text;
        for (const std::string& piece : out) {
            if (piece.empty() || piece[0] != '!') {
                ++statements;
                continue;
            }
            ++errors;
            const size_t at = piece.find('@');
            ASSERT_NE(at, std::string::npos) << piece;
            EXPECT_GT(at, 1u) << piece;  // a named error
            const long position = std::stol(piece.substr(at + 1));
            // A stray 'in' is the one error told without a position.
            if (piece.rfind("!PARSE_IN_WITHOUT_FOR@", 0) == 0) {
                EXPECT_EQ(position, -1) << piece;
                continue;
            }
            EXPECT_GE(position, 0) << piece << " in " << text;
            EXPECT_LE(position, (long)text.size()) << piece << " in " << text;
        }
    };
    for (int round = 0; round < 400; ++round) {
        std::string text;
        int n = len(rng);
        for (int i = 0; i < n; ++i) text += pieces[pick(rng)];
        check(text);
    }
    std::uniform_int_distribution<int> byte(1, 255);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        int n = len(rng) * 4;
        for (int i = 0; i < n; ++i) text += (char)byte(rng);
        check(text);
    }
    // Both outcomes are reached.
    EXPECT_GT(statements, 20);
    EXPECT_GT(errors, 300);
}

}  // namespace
