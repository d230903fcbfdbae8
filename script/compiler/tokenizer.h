// Tokens of the script language and the tokenizer that cuts text into them.
#ifndef KAL_SCRIPT_COMPILER_TOKENIZER_H
#define KAL_SCRIPT_COMPILER_TOKENIZER_H

#include <iosfwd>

#include "script/compiler/input_stream.h"
#include "script/runtime/base.h"

class QijCompilerError;

enum QijTokenType {
    QIJ_TK_VAL_INT = 0, QIJ_TK_VAL_FLOAT, QIJ_TK_VAL_STRING, QIJ_TK_VAL_IDENT,
    QIJ_TK_ABSTRACT = 4, QIJ_TK_ARGUMENTS, QIJ_TK_BOOLEAN, QIJ_TK_BREAK, QIJ_TK_BYTE, QIJ_TK_CASE, QIJ_TK_CATCH,
    QIJ_TK_CHAR, QIJ_TK_CLASS, QIJ_TK_CONST, QIJ_TK_CONTINUE, QIJ_TK_DEFAULT, QIJ_TK_DELETE, QIJ_TK_DO,
    QIJ_TK_DOUBLE, QIJ_TK_ELSE, QIJ_TK_EXTENDS, QIJ_TK_FINAL, QIJ_TK_FINALLY, QIJ_TK_FLOAT, QIJ_TK_FOR,
    QIJ_TK_FUNCTION, QIJ_TK_GOTO, QIJ_TK_IF, QIJ_TK_IMPLEMENTS, QIJ_TK_IMPORT, QIJ_TK_IN, QIJ_TK_INSTANCEOF,
    QIJ_TK_INT, QIJ_TK_INTERFACE, QIJ_TK_LONG, QIJ_TK_NATIVE, QIJ_TK_NEW, QIJ_TK_PACKAGE, QIJ_TK_PRIVATE,
    QIJ_TK_PROTECTED, QIJ_TK_PUBLIC, QIJ_TK_RETURN, QIJ_TK_SHORT, QIJ_TK_STATIC, QIJ_TK_SUPER, QIJ_TK_SWITCH,
    QIJ_TK_SYNCHRONIZED, QIJ_TK_THIS, QIJ_TK_THROW, QIJ_TK_THROWS, QIJ_TK_TRANSIENT, QIJ_TK_TRY, QIJ_TK_TYPEOF,
    QIJ_TK_VAR, QIJ_TK_VOID, QIJ_TK_VOLATILE, QIJ_TK_WHILE, QIJ_TK_WITH, QIJ_TK_NULL, QIJ_TK_TRUE,
    QIJ_TK_FALSE = 60,
    QIJ_TK_DOT = 61, QIJ_TK_OPEN_PAREN, QIJ_TK_CLOSING_PAREN, QIJ_TK_OPEN_BRACE, QIJ_TK_CLOSING_BRACE,
    QIJ_TK_OPEN_BRACKET, QIJ_TK_CLOSING_BRACKET, QIJ_TK_COLON, QIJ_TK_SEMI, QIJ_TK_QUESTION, QIJ_TK_COMMA,
    QIJ_TK_ADD, QIJ_TK_SUB, QIJ_TK_MUL, QIJ_TK_DIV, QIJ_TK_MOD, QIJ_TK_BITAND, QIJ_TK_BITOR, QIJ_TK_BITXOR,
    QIJ_TK_BITNOT, QIJ_TK_LEFTSHIFT, QIJ_TK_RIGHTSHIFT, QIJ_TK_URIGHTSHIFT, QIJ_TK_ASS, QIJ_TK_ADDASS,
    QIJ_TK_SUBASS, QIJ_TK_MULASS, QIJ_TK_DIVASS, QIJ_TK_MODASS, QIJ_TK_BITANDASS, QIJ_TK_BITORASS,
    QIJ_TK_BITXORASS, QIJ_TK_LEFTSHIFTASS, QIJ_TK_RIGHTSHIFTASS, QIJ_TK_URIGHTSHIFTASS, QIJ_TK_EQ, QIJ_TK_NEQ,
    QIJ_TK_LE, QIJ_TK_GE, QIJ_TK_LT, QIJ_TK_GT, QIJ_TK_LOGAND, QIJ_TK_LOGOR, QIJ_TK_LOGNOT, QIJ_TK_INC,
    QIJ_TK_DEC = 106,
    QIJ_TK_COND_EOS = 107, QIJ_TK_COND_INTERRUPT, QIJ_TK_COND_IO_ERROR, QIJ_TK_COND_LEX_ERROR = 110
};

class QijToken {
public:
    QijToken() : kind(QIJ_TK_COND_EOS), start(-1), end(-1), afterNewline(0), eosError(0), length(0) { value.text = nullptr; }

    static const char* GetKeywordText(int kind);
    static const char* GetKindName(int kind);
    void debugPrint(std::ostream& os) const;
    void debugPrintStringValue(std::ostream& os) const;

    QijCompilerError* getError() const {
        return (kind == QIJ_TK_COND_IO_ERROR || kind == QIJ_TK_COND_LEX_ERROR) ? value.error : nullptr;
    }

    QijTokenType kind;
    int start;
    int end;
    int afterNewline;
    int eosError;
    union {
        int intValue;
        double floatValue;
        const char* text;
        QijCompilerError* error;
    } value;
    int length;

    static const char* _TokenText[111];
};

class QijKeywordTable {
public:
    static const struct QijKeyword* LookupKeyword(const char* text, int length);
};

struct QijKeyword {
    const char* text;
    QijTokenType kind;
};

typedef int QijCharClass;

class QijTokenizer {
public:
    QijTokenizer(QijVirtualMachine* vm, QijInputStream* stream);
    ~QijTokenizer();
    QijTokenizer(const QijTokenizer&) = delete;
    QijTokenizer& operator=(const QijTokenizer&) = delete;

    void readToken(QijToken& token);

    QijInputStream* getStream() const { return _stream; }
    QijVirtualMachine* getVM() const { return _vm; }

    static QijCharClass _CharClasses[259];
    static int _MonoCharTypes[256];
    static int _CharDDigitValues[259];
    static int _CharHDigitValues[259];
    static int _CharODigitValues[259];
    static int _Initialized;

    static int Strtod(const char* text, const char** end, double& value);

private:
    static QijCharClass classOf(int c) { return _CharClasses[c + 3]; }

    void readNumber(QijToken& token, int first);
    void readNumberAux(QijToken& token, int first);
    void internDecimalInteger(QijToken& token, const char* text, int length);
    void internUnsignedInteger(QijToken& token, const int* values, int base, const char* text, int length, int skip);
    void internDouble(QijToken& token, const char* text, int length);
    void readIdent(QijToken& token);
    void readOperator(QijToken& token);
    void readString(QijToken& token);
    int readHexSequence(QijToken& token, int& byte);
    int readOctalSequence(QijToken& token, int first, int& byte);
    bool skipComment(QijToken& token);
    bool skipMultilineComment(QijToken& token);
    void setError(QijToken& token, int message, int start, int end);
    void setError(QijToken& token, int message, const char* arg, int start, int end);
    bool checkCondition(QijToken& token, int value);
    bool checkConditionOrEof(QijToken& token, int value, int message);
    void skipRestOfString(int quote);
    static char* getCharText(int c);

    static void initializeTables();
    static void initCharClasses();
    static void initMonoCharTypes();
    static void initDigitValues();
    static void setCharClass(int c, QijCharClass cls) { _CharClasses[c + 3] = cls; }
    static void setMonoCharType(int c, int kind) { _MonoCharTypes[c] = kind; }
    static void eraseDigitValue(int* table) {
        for (int i = 0; i < 259; ++i) table[i] = -1;
    }
    static void setDigitValue(int* table, int c, int v) { table[c + 3] = v; }

    QijVirtualMachine* _vm;
    QijInputStream* _stream;
    QijFillBuffer* _stringBuffer;
};

#endif
