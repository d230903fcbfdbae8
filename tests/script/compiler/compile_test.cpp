#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "compiler_test_support.h"
#include "script/compiler/compiler.h"
#include "script/compiler/rcode.h"
#include "script/runtime/config.h"

using kal_script_test::messageName;

namespace {

// Compiles one text the way the loader does, keeping the variable set so
// that later texts can be compiled over it.
class CompileTest : public ::testing::Test {
protected:
    void SetUp() override {
        QijConfig::SetRunGCOnVMDestruction(1);
        vm = new QijVirtualMachine();
        varSet = new QijHExtensibleVarSet(vm);
    }
    void TearDown() override {
        varSet = nullptr;
        vm->GC();
        delete vm;
    }

    struct Result {
        std::string code;  // dump of the thunk's statement, "" when none
        std::string errors;
        int empty = -1, interrupted = -1, complete = -1;
    };

    Result compile(const char* text, int noFunctions = 0, int functionsOnly = 0) {
        Result r;
        QijPositionRecord record(0, 1, 0);
        QijStrInputStream stream(text, &record);
        QijHSourceDescPtr source(new QijHGenericSource(vm));
        QijCompilerInput input(&stream, source);
        QijErrorList errors;
        QijCommandThunk* thunk;
        {
            QijCommandCompContext context(vm, &input, &errors, QIJ_INVOKER_SCRIPT, vm->getGlobalEnvironment(),
                                          varSet);
            context._noFunctions = noFunctions;
            context._functionsOnly = functionsOnly;
            QijTokenizer tokenizer(vm, &stream);
            QijStdParser parser(vm, &tokenizer, vm->getTempHeap());
            thunk = QijCompiler().compileStream(&parser, &context, r.empty, r.interrupted, r.complete);
        }
        if (thunk) {
            std::ostringstream os;
            thunk->getStatement()->debugPrint(os);
            r.code = os.str();
            delete thunk;
        }
        for (int i = 0; i < errors.getCount(); ++i) {
            r.errors += messageName(errors.get(i)) + "@" + std::to_string(errors.get(i)->getStart()) + " ";
        }
        return r;
    }

    int slotOf(const char* name) {
        int index = -1;
        QijHSymbolPtr sym;
        vm->getSymbol(name, sym);
        if (!varSet->getVarIndex(sym, index)) return -1;
        return index;
    }

    QijVirtualMachine* vm = nullptr;
    QijHExtensibleVarSetPtr varSet;
};

TEST_F(CompileTest, EmptyInputIsAnEmptySequence) {
    Result r = compile("");
    EXPECT_EQ(r.code, "QijREmpty()");
    EXPECT_EQ(r.empty, 1);
    EXPECT_EQ(r.interrupted, 0);
    EXPECT_EQ(r.complete, 1);
}

TEST_F(CompileTest, OneStatementIsUsedDirectly) {
    Result r = compile("x");
    EXPECT_EQ(r.code, "QijRExprStatement(Get(QijRVarLValue(x)))");
    EXPECT_EQ(r.empty, 0);
}

TEST_F(CompileTest, TopLevelVariablesTakeSlotsInOrder) {
    Result r = compile("var a; var b;");
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.code,
              "QijRSequence2(QijRExprStatement(Set(QijRLocalVarLValue(1),QijRUndef())),"
              "QijRExprStatement(Set(QijRLocalVarLValue(2),QijRUndef())))");
    EXPECT_EQ(slotOf("a"), 1);
    EXPECT_EQ(slotOf("b"), 2);
    compile("var c; a = c");
    EXPECT_EQ(slotOf("c"), 3);
    EXPECT_EQ(slotOf("a"), 1);
}

TEST_F(CompileTest, BlocksPickTheirSequenceClass) {
    // A top-level block is a thunk body: it ends with the empty statement
    // of its closing brace.
    EXPECT_EQ(compile("{}").code, "QijRSequence1(QijREmpty())");
    EXPECT_EQ(compile("{ 1; 2; 3; 4 }").code.rfind("QijRSequence5(", 0), 0u);
    EXPECT_EQ(compile("{ 1; 2; 3; 4; 5 }").code.rfind("QijRSequence(", 0), 0u);
    // Inner blocks are not.
    EXPECT_EQ(compile("if (a) {}").code, "QijRIf(Get(QijRVarLValue(a)),QijREmpty())");
    EXPECT_EQ(compile("if (a) { 1; 2; 3; 4; 5 }").code.rfind("QijRIf(Get(QijRVarLValue(a)),QijRSequence5(", 0), 0u);
    EXPECT_EQ(compile("if (a) { 1; 2; 3; 4; 5; 6 }").code.rfind("QijRIf(Get(QijRVarLValue(a)),QijRSequence(", 0), 0u);
}

TEST_F(CompileTest, ExpressionNodes) {
    struct Case {
        const char* text;
        const char* code;
    } cases[] = {
        {"a + 1", "QijRExprStatement(QijRBinaryOp('+',Get(QijRVarLValue(a)),QijRLiteral("},
        {"a += 2", "QijRExprStatement(QijRLValueBinaryOpPre('+',QijRVarLValue(a),QijRLiteral("},
        {"a++", "QijRExprStatement(QijRLValueBinaryOp('+',QijRVarLValue(a),QijRLiteral("},
        {"--a", "QijRExprStatement(QijRLValueBinaryOpPre('-',QijRVarLValue(a),QijRLiteral("},
        {"a && b", "QijRExprStatement(QijRLogAnd(Get(QijRVarLValue(a)),Get(QijRVarLValue(b))))"},
        {"a || b", "QijRExprStatement(QijRLogOr(Get(QijRVarLValue(a)),Get(QijRVarLValue(b))))"},
        {"a, b", "QijRExprStatement(QijRComma(Get(QijRVarLValue(a)),Get(QijRVarLValue(b))))"},
        {"o.p = q", "QijRExprStatement(Set(QijRNamedPropertyLValue(Get(QijRVarLValue(o)),p),Get(QijRVarLValue(q))))"},
        {"o[k]", "QijRExprStatement(Get(QijRPropertyLValue(Get(QijRVarLValue(o)),Get(QijRVarLValue(k)))))"},
        {"delete o.p", "QijRExprStatement(QijRDelete(QijRNamedPropertyLValue(Get(QijRVarLValue(o)),p)))"},
        {"f()", "QijRExprStatement(QijRFunCall0(Get(QijRVarLValue(f))))"},
        {"f(a, b)", "QijRExprStatement(QijRFunCall2(Get(QijRVarLValue(f)),Get(QijRVarLValue(a)),Get(QijRVarLValue(b))))"},
        {"f(a, a, a, a, a, a)", "QijRExprStatement(QijRFunCall(Get(QijRVarLValue(f)),Get(QijRVarLValue(a)),"},
        {"new C", "QijRExprStatement(QijRNew0(Get(QijRVarLValue(C))))"},
        {"this", "QijRExprStatement(Get(QijRLocalVarLValue(0)))"},
        {"typeof a", "QijRExprStatement(QijRUnaryOp('typeof',Get(QijRVarLValue(a))))"},
        {"a ? b : c", "QijRExprStatement(QijRIfExpr(Get(QijRVarLValue(a)),Get(QijRVarLValue(b)),Get(QijRVarLValue(c))))"},
        {"arguments", "QijRExprStatement(QijRArguments())"},
    };
    for (const Case& c : cases) {
        Result r = compile(c.text);
        EXPECT_EQ(r.code.rfind(c.code, 0), 0u) << c.text << " gave " << r.code;
    }
}

TEST_F(CompileTest, StatementNodes) {
    // Inside with, even a known local is looked up by name; this stays slot 0.
    EXPECT_EQ(compile("var v; with (o) { v; this }").code,
              "QijRSequence2(QijRExprStatement(Set(QijRLocalVarLValue(1),QijRUndef())),"
              "QijRWith(Get(QijRVarLValue(o)),QijRSequence2(QijRExprStatement(Get(QijRVarLValue(v))),"
              "QijRExprStatement(Get(QijRLocalVarLValue(0))))))");
    EXPECT_EQ(compile("for (var k in o) ;").code,
              "QijRForInLoop(QijRLocalVarLValue(2),Get(QijRVarLValue(o)),QijREmpty())");
    EXPECT_EQ(compile("while (a) break").code,
              "QijRWhile(Get(QijRVarLValue(a)),QijRBreak())");
    EXPECT_EQ(compile("if (a) b; else c").code,
              "QijRIfElse(Get(QijRVarLValue(a)),QijRExprStatement(Get(QijRVarLValue(b))),"
              "QijRExprStatement(Get(QijRVarLValue(c))))");
    EXPECT_EQ(compile("for (;;) continue").code.rfind("QijRForLoop(QijRUndef(),QijRLiteral(", 0), 0u);
    // A function declaration becomes an assignment of the function object.
    EXPECT_EQ(compile("function f() {}").code.rfind("QijRExprStatement(Set(QijRVarLValue(f),QijRLiteral(", 0), 0u);
}

TEST_F(CompileTest, CompileErrors) {
    struct Case {
        const char* text;
        const char* errors;
    } cases[] = {
        {"break", "COM_BREAK_OUTSIDE_LOOP@0 "},
        {"continue", "COM_CONTINUE_OUTSIDE_LOOP@0 "},
        {"return", "COM_RETURN_OUTSIDE_FUN@0 "},
        {"1 = 2", "COM_NOT_LVALUE@0 "},
        {"f() = 2", "COM_NOT_LVALUE@0 "},
        {"++3", "COM_NOT_LVALUE@2 "},
        {"o[1, 2]", "COM_NOT_ONE_INDEX@0 "},
        {"(1 = 2) + (3 = 4)", "COM_NOT_LVALUE@11 "},
        {"f(1, (2 = 3), (4 = 5))", "COM_NOT_LVALUE@6 "},
        {"for (var a, b in o) ;", "COM_BAD_DECL_SYNTAX@5 "},
        {"function f(x, x) {}", "COM_REPEATED_PARAM@14 "},
        {"function f() { function g() {} }", "COM_NESTED_FUNCTION_DEF@15 "},
        {"for (;;) { function g() { break } }", "COM_BREAK_OUTSIDE_LOOP@26 "},
        {"static function s() {} static function s() {}", "COM_VAR_REDECLARED@39 "},
        {"1; x = ;\n2 = 3", "PARSE_MISSING_EXP@7 COM_NOT_LVALUE@9 "},
    };
    for (const Case& c : cases) {
        Result r = compile(c.text);
        EXPECT_EQ(r.errors, c.errors) << c.text;
        EXPECT_EQ(r.code, "") << c.text;
        EXPECT_EQ(r.complete, 0) << c.text;
    }
}

TEST_F(CompileTest, UnfinishedInputLeavesCompleteSet) {
    for (const char* text : {"{ a = 1", "x = 'abc", "f(", "/* open"}) {
        Result r = compile(text);
        EXPECT_EQ(r.code, "") << text;
        EXPECT_EQ(r.complete, 1) << text;
    }
}

// A stream buffer that fails after delivering its text.
class FailingBuf : public std::streambuf {
public:
    explicit FailingBuf(std::string text) : _text(std::move(text)) {}

protected:
    int_type underflow() override {
        if (_done) throw std::runtime_error("device failure");
        _done = true;
        setg(_text.data(), _text.data(), _text.data() + _text.size());
        return traits_type::to_int_type(_text[0]);
    }

private:
    std::string _text;
    bool _done = false;
};

TEST_F(CompileTest, AReadFailureIsAnErrorNotAnEndOfText) {
    FailingBuf buf("x = 1\n");
    std::istream in(&buf);
    QijPositionRecord record(0, 1, 0);
    QijIstreamInputStream stream(in, &record, 17);
    QijHSourceDescPtr source(new QijHGenericSource(vm));
    QijCompilerInput input(&stream, source);
    QijErrorList errors;
    int empty = -1, interrupted = -1, complete = -1;
    QijCommandThunk* thunk;
    {
        QijCommandCompContext context(vm, &input, &errors, QIJ_INVOKER_SCRIPT, vm->getGlobalEnvironment(), varSet);
        QijTokenizer tokenizer(vm, &stream);
        QijStdParser parser(vm, &tokenizer, vm->getTempHeap());
        thunk = QijCompiler().compileStream(&parser, &context, empty, interrupted, complete);
    }
    EXPECT_EQ(thunk, nullptr);
    delete thunk;
    ASSERT_EQ(errors.getCount(), 1);
    EXPECT_EQ(messageName(errors.get(0)), "IO_READ_ERROR");
    EXPECT_EQ(complete, 0);
    std::ostringstream os;
    errors.get(0)->printMessage(os, &input, 1, 0);
    EXPECT_EQ(os.str(), "OSTREL VANTIX Script source code: read error");
}

// Token soup through the whole compiler: errors or code, never a crash.
TEST_F(CompileTest, FuzzTokenSoupCompilesOrFails) {
    const char* pieces[] = {"var ", "function ", "static ", "f", "g", "(", ")", "{", "}", "[", "]", ";", ",", "=",
                            "+=", "++", "?", ":", "'s'", "1", "if ", "else ", "for ", " in ", "while ", "with ",
                            "return ", "break ", "continue ", "new ", "delete ", "typeof ", "this", "arguments",
                            ".", "\n", " ", "o", "x", "-", "*", "&&", "!"};
    unsigned state = 99;
    for (int round = 0; round < 600; ++round) {
        std::string text;
        state = state * 1103515245u + 12345u;
        int n = 1 + (state >> 8) % 40;
        for (int i = 0; i < n; ++i) {
            state = state * 1103515245u + 12345u;
            text += pieces[(state >> 8) % (sizeof(pieces) / sizeof(pieces[0]))];
        }
        Result r = compile(text.c_str());
        EXPECT_TRUE(!r.code.empty() || !r.errors.empty()) << text;
    }
}

TEST_F(CompileTest, RestrictionFlags) {
    EXPECT_EQ(compile("function f() {}", 1).errors, "COM_FORBIDDEN_FUNCTION_DEF@0 ");
    EXPECT_EQ(compile("function f() {}\nx = 1", 0, 1).errors, "COM_FUNCTION_DEF_ONLY@16 ");
}

TEST_F(CompileTest, RedeclarationUnderTheStrictKey) {
    EXPECT_EQ(compile("var d; var d;").errors, "");
    QijConfig::SetErrorOnReDeclaredVar(1);
    Result r = compile("function f() { var e; { var e } }");
    QijConfig::SetErrorOnReDeclaredVar(0);
    EXPECT_EQ(r.errors, "COM_VAR_REDECLARED@28 ");
    EXPECT_EQ(r.code, "");
}

TEST_F(CompileTest, StatementsCarryTheirLine) {
    QijConfig::SetPrintLoc(1);
    Result r = compile("\n\nx\nif (y)\n  z");
    QijConfig::SetPrintLoc(0);
    EXPECT_EQ(r.code,
              "<-1>QijRSequence2(<3>QijRExprStatement(Get(QijRVarLValue(x))),"
              "<4>QijRIf(Get(QijRVarLValue(y)),<5>QijRExprStatement(Get(QijRVarLValue(z)))))");
}

}  // namespace
