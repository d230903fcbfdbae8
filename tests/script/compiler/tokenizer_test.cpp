#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler_test_support.h"
#include "script/runtime/config.h"

using kal_script_test::tokenize;

namespace {

class TokenizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QijConfig::SetRunGCOnVMDestruction(1);
        vm = new QijVirtualMachine();
    }
    void TearDown() override { delete vm; }
    std::string joined(const char* text) {
        std::string out;
        for (const std::string& t : tokenize(vm, text)) out += t + " ";
        return out;
    }
    QijVirtualMachine* vm = nullptr;
};

struct TokenCase {
    const char* text;
    const char* tokens;
};

TEST_F(TokenizerTest, TokenTable) {
    const TokenCase cases[] = {
        {"0x", "QIJ_TK_VAL_INT(0) "},
        {"0xFFFFFFFF", "QIJ_TK_VAL_INT(-1) "},
        {"0x80000000", "QIJ_TK_VAL_INT(-2147483648) "},
        {"2147483647", "QIJ_TK_VAL_INT(2147483647) "},
        {"2147483648", "QIJ_TK_VAL_FLOAT(2.14748e+09) "},
        {"017", "QIJ_TK_VAL_INT(15) "},
        {"0", "QIJ_TK_VAL_INT(0) "},
        {"08.5", "QIJ_TK_VAL_FLOAT(8.5) "},
        {"0.5 .5 5.", "QIJ_TK_VAL_FLOAT(0.5) QIJ_TK_VAL_FLOAT(0.5) QIJ_TK_VAL_FLOAT(5) "},
        {"12.5e2 1e-400", "QIJ_TK_VAL_FLOAT(1250) QIJ_TK_VAL_FLOAT(0) "},
        {"a===b", "QIJ_TK_VAL_IDENT('a') QIJ_TK_EQ('==') QIJ_TK_ASS('=') QIJ_TK_VAL_IDENT('b') "},
        {"x>>>=1", "QIJ_TK_VAL_IDENT('x') QIJ_TK_URIGHTSHIFTASS('>>>=') QIJ_TK_VAL_INT(1) "},
        {"a<<=b>>c>>>d", "QIJ_TK_VAL_IDENT('a') QIJ_TK_LEFTSHIFTASS('<<=') QIJ_TK_VAL_IDENT('b') "
                         "QIJ_TK_RIGHTSHIFT('>>') QIJ_TK_VAL_IDENT('c') QIJ_TK_URIGHTSHIFT('>>>') "
                         "QIJ_TK_VAL_IDENT('d') "},
        {"++ -- += -= && || &= |= != ! ~ ^= %",
         "QIJ_TK_INC('++') QIJ_TK_DEC('--') QIJ_TK_ADDASS('+=') QIJ_TK_SUBASS('-=') QIJ_TK_LOGAND('&&') "
         "QIJ_TK_LOGOR('||') QIJ_TK_BITANDASS('&=') QIJ_TK_BITORASS('|=') QIJ_TK_NEQ('!=') QIJ_TK_LOGNOT('!') "
         "QIJ_TK_BITNOT('~') QIJ_TK_BITXORASS('^=') QIJ_TK_MOD('%') "},
        {"a /= b / c", "QIJ_TK_VAL_IDENT('a') QIJ_TK_DIVASS('/=') QIJ_TK_VAL_IDENT('b') QIJ_TK_DIV('/') "
                       "QIJ_TK_VAL_IDENT('c') "},
        {"If NULL while synchronized in",
         "QIJ_TK_VAL_IDENT('If') QIJ_TK_VAL_IDENT('NULL') QIJ_TK_WHILE('while') "
         "QIJ_TK_SYNCHRONIZED('synchronized') QIJ_TK_IN('in') "},
        {"$x _y z9", "QIJ_TK_VAL_IDENT('$x') QIJ_TK_VAL_IDENT('_y') QIJ_TK_VAL_IDENT('z9') "},
        {"'\\101\\x41\\n'", "QIJ_TK_VAL_STRING('AA\n') "},
        {"\"it's\" 'say \"hi\"'", "QIJ_TK_VAL_STRING('it's') QIJ_TK_VAL_STRING('say \"hi\"') "},
        {"'\\400'", "QIJ_TK_VAL_STRING(' 0') "},
        {"'a\\\nb'", "QIJ_TK_VAL_STRING('ab') "},
        {"a // comment\nb", "QIJ_TK_VAL_IDENT('a') QIJ_TK_VAL_IDENT('b')<after newline> "},
        {"a /* one\ntwo */ b", "QIJ_TK_VAL_IDENT('a') QIJ_TK_VAL_IDENT('b') "},
        {"a \\\n b", "QIJ_TK_VAL_IDENT('a') QIJ_TK_VAL_IDENT('b') "},
        {"( ) [ ] { } ; : ? , .",
         "QIJ_TK_OPEN_PAREN('(') QIJ_TK_CLOSING_PAREN(')') QIJ_TK_OPEN_BRACKET('[') QIJ_TK_CLOSING_BRACKET(']') "
         "QIJ_TK_OPEN_BRACE('{') QIJ_TK_CLOSING_BRACE('}') QIJ_TK_SEMI(';') QIJ_TK_COLON(':') "
         "QIJ_TK_QUESTION('?') QIJ_TK_COMMA(',') QIJ_TK_DOT('.') "},
        {"// only a comment", ""},
        {"", ""},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(joined(c.text), c.tokens) << "text: " << c.text;
}

struct ErrorCase {
    const char* text;
    const char* message;  // "NAME: text"
    int start;
    int end;
};

TEST_F(TokenizerTest, LexicalErrors) {
    const ErrorCase cases[] = {
        {"0x100000000", "TOKEN_INT_OVERFLOW: overflow in integral constant", 0, 11},
        {"019", "TOKEN_BAD_DIGIT: bad digit '9'", 2, 3},
        {"1e", "TOKEN_BAD_EXPONENT: bad floating-point number exponent", 2, -1},
        {"1e400", "TOKEN_FLOAT_OVERFLOW: overflow in floating-point constant", 0, 5},
        {"12abc", "TOKEN_BAD_DIGIT: bad digit 'a'", 2, 3},
        {"5.toString", "TOKEN_BAD_DIGIT: bad digit 't'", 2, 3},
        {"'a\\qb'", "TOKEN_BAD_STRING_ESCAPE: bad escape sequence '\\q'", 2, 4},
        {"'\\9'", "TOKEN_BAD_DIGIT: bad digit '9'", 2, 3},
        {"'\\xZ1'", "TOKEN_BAD_DIGIT: bad digit 'Z'", 3, 4},
        {"#", "TOKEN_BAD_CHAR: illegal character '#'", 0, 1},
        {"\xc3", "TOKEN_BAD_CHAR: illegal character 0xc3", 0, 1},
        {"\\x", "TOKEN_BAD_CHAR: illegal character '\\'", 0, 1},
        {"'abc", "TOKEN_EOS_STRING: end of stream in a string", 0, -1},
        {"'ab\ncd'", "TOKEN_NEWLINE_STRING: newline in a string", 0, -1},
        {"/* never closed", "TOKEN_EOS_COMMENT: end of stream in a comment", 0, -1},
    };
    for (const ErrorCase& c : cases) {
        QijPositionRecord record(0, 1, 0);
        QijStrInputStream stream(c.text, &record);
        QijTokenizer tokenizer(vm, &stream);
        QijToken t;
        tokenizer.readToken(t);
        ASSERT_EQ(t.kind, QIJ_TK_COND_LEX_ERROR) << c.text;
        QijCompilerError* e = t.getError();
        std::ostringstream os;
        QijCompilerErrorText(os, e);
        EXPECT_EQ(os.str(), c.message) << c.text;
        EXPECT_EQ(e->getStart(), c.start) << c.text;
        EXPECT_EQ(e->getEnd(), c.end) << c.text;
        delete e;
    }
}

TEST_F(TokenizerTest, ErrorsDoNotStopTheTokenizer) {
    // The rest of a string after a bad escape is skipped; reading goes on.
    EXPECT_EQ(joined("'a\\qb' x"),
              "QIJ_TK_COND_LEX_ERROR('TOKEN_BAD_STRING_ESCAPE: bad escape sequence '\\q', 2, 4') QIJ_TK_VAL_IDENT('x') ");
    // A bad trailing letter is not consumed: it starts the next token.
    std::vector<QijToken> raw;
    tokenize(vm, "12abc", &raw);
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(raw[1].kind, QIJ_TK_VAL_IDENT);
}

TEST_F(TokenizerTest, EndOfStreamErrorsAreFlagged) {
    for (const char* text : {"'open", "/* open"}) {
        std::vector<QijToken> raw;
        tokenize(vm, text, &raw);
        ASSERT_EQ(raw.size(), 1u) << text;
        EXPECT_EQ(raw[0].eosError, 1) << text;
    }
    std::vector<QijToken> raw;
    tokenize(vm, "'a\\qb'", &raw);
    EXPECT_EQ(raw[0].eosError, 0);
}

TEST_F(TokenizerTest, RangesAndNewlineFlags) {
    std::vector<QijToken> raw;
    tokenize(vm, "ab  cd\n  ef", &raw);
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0].start, 0);
    EXPECT_EQ(raw[0].end, 2);
    EXPECT_EQ(raw[1].start, 4);
    EXPECT_EQ(raw[1].afterNewline, 0);
    EXPECT_EQ(raw[2].start, 9);
    EXPECT_EQ(raw[2].end, 11);
    EXPECT_EQ(raw[2].afterNewline, 1);
}

TEST_F(TokenizerTest, IdentifierAcrossChunksIsWhole) {
    std::string name(40, 'q');
    std::istringstream in("a " + name + " b");
    QijPositionRecord record(0, 1, 0);
    QijIstreamInputStream stream(in, &record, 17);
    QijTokenizer tokenizer(vm, &stream);
    QijToken t;
    tokenizer.readToken(t);
    tokenizer.readToken(t);
    ASSERT_EQ(t.kind, QIJ_TK_VAL_IDENT);
    EXPECT_EQ(std::string(t.value.text, t.length), name);
    EXPECT_EQ(t.start, 2);
    EXPECT_EQ(t.end, 42);
    tokenizer.readToken(t);
    EXPECT_EQ(std::string(t.value.text, t.length), "b");
    tokenizer.readToken(t);
    EXPECT_EQ(t.kind, QIJ_TK_COND_EOS);
    tokenizer.readToken(t);
    EXPECT_EQ(t.kind, QIJ_TK_COND_EOS);
}

TEST(TokenText, KeywordTextsAndNames) {
    EXPECT_STREQ(QijToken::GetKeywordText(QIJ_TK_DELETE), "delete");
    EXPECT_STREQ(QijToken::GetKeywordText(QIJ_TK_VOLATILE), "volatile");
    EXPECT_STREQ(QijToken::GetKeywordText(QIJ_TK_BITORASS), "|=");
    EXPECT_EQ(QijToken::GetKeywordText(QIJ_TK_VAL_IDENT), nullptr);
    EXPECT_EQ(QijToken::GetKeywordText(QIJ_TK_COND_EOS), nullptr);
    for (int k = QIJ_TK_ABSTRACT; k <= QIJ_TK_FALSE; ++k) {
        const char* text = QijToken::GetKeywordText(k);
        const QijKeyword* kw = QijKeywordTable::LookupKeyword(text, (int)strlen(text));
        ASSERT_NE(kw, nullptr) << text;
        EXPECT_EQ(kw->kind, k) << text;
    }
    EXPECT_EQ(QijKeywordTable::LookupKeyword("x", 1), nullptr);
    EXPECT_EQ(QijKeywordTable::LookupKeyword("whilex", 6), nullptr);
}

}  // namespace
