#include "script/compiler/tokenizer.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "script/compiler/compiler_error.h"
#include "script/compiler/runtime_deps.h"

// ------------------------------------------------------------------ token texts

const char* QijToken::_TokenText[111] = {
    nullptr, nullptr, nullptr, nullptr,
    "abstract", "arguments", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue",
    "default", "delete", "do", "double", "else", "extends", "final", "finally", "float", "for", "function",
    "goto", "if", "implements", "import", "in", "instanceof", "int", "interface", "long", "native", "new",
    "package", "private", "protected", "public", "return", "short", "static", "super", "switch",
    "synchronized", "this", "throw", "throws", "transient", "try", "typeof", "var", "void", "volatile",
    "while", "with", "null", "true", "false",
    ".", "(", ")", "{", "}", "[", "]", ":", ";", "?", ",", "+", "-", "*", "/", "%", "&", "|", "^", "~",
    "<<", ">>", ">>>", "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", ">>>=", "==", "!=",
    "<=", ">=", "<", ">", "&&", "||", "!", "++", "--",
    nullptr, nullptr, nullptr, nullptr};

static const char* const kKindNames[111] = {
    "QIJ_TK_VAL_INT", "QIJ_TK_VAL_FLOAT", "QIJ_TK_VAL_STRING", "QIJ_TK_VAL_IDENT",
    "QIJ_TK_ABSTRACT", "QIJ_TK_ARGUMENTS", "QIJ_TK_BOOLEAN", "QIJ_TK_BREAK", "QIJ_TK_BYTE", "QIJ_TK_CASE",
    "QIJ_TK_CATCH", "QIJ_TK_CHAR", "QIJ_TK_CLASS", "QIJ_TK_CONST", "QIJ_TK_CONTINUE", "QIJ_TK_DEFAULT",
    "QIJ_TK_DELETE", "QIJ_TK_DO", "QIJ_TK_DOUBLE", "QIJ_TK_ELSE", "QIJ_TK_EXTENDS", "QIJ_TK_FINAL",
    "QIJ_TK_FINALLY", "QIJ_TK_FLOAT", "QIJ_TK_FOR", "QIJ_TK_FUNCTION", "QIJ_TK_GOTO", "QIJ_TK_IF",
    "QIJ_TK_IMPLEMENTS", "QIJ_TK_IMPORT", "QIJ_TK_IN", "QIJ_TK_INSTANCEOF", "QIJ_TK_INT", "QIJ_TK_INTERFACE",
    "QIJ_TK_LONG", "QIJ_TK_NATIVE", "QIJ_TK_NEW", "QIJ_TK_PACKAGE", "QIJ_TK_PRIVATE", "QIJ_TK_PROTECTED",
    "QIJ_TK_PUBLIC", "QIJ_TK_RETURN", "QIJ_TK_SHORT", "QIJ_TK_STATIC", "QIJ_TK_SUPER", "QIJ_TK_SWITCH",
    "QIJ_TK_SYNCHRONIZED", "QIJ_TK_THIS", "QIJ_TK_THROW", "QIJ_TK_THROWS", "QIJ_TK_TRANSIENT", "QIJ_TK_TRY",
    "QIJ_TK_TYPEOF", "QIJ_TK_VAR", "QIJ_TK_VOID", "QIJ_TK_VOLATILE", "QIJ_TK_WHILE", "QIJ_TK_WITH",
    "QIJ_TK_NULL", "QIJ_TK_TRUE", "QIJ_TK_FALSE",
    "QIJ_TK_DOT", "QIJ_TK_OPEN_PAREN", "QIJ_TK_CLOSING_PAREN", "QIJ_TK_OPEN_BRACE", "QIJ_TK_CLOSING_BRACE",
    "QIJ_TK_OPEN_BRACKET", "QIJ_TK_CLOSING_BRACKET", "QIJ_TK_COLON", "QIJ_TK_SEMI", "QIJ_TK_QUESTION",
    "QIJ_TK_COMMA", "QIJ_TK_ADD", "QIJ_TK_SUB", "QIJ_TK_MUL", "QIJ_TK_DIV", "QIJ_TK_MOD", "QIJ_TK_BITAND",
    "QIJ_TK_BITOR", "QIJ_TK_BITXOR", "QIJ_TK_BITNOT", "QIJ_TK_LEFTSHIFT", "QIJ_TK_RIGHTSHIFT",
    "QIJ_TK_URIGHTSHIFT", "QIJ_TK_ASS", "QIJ_TK_ADDASS", "QIJ_TK_SUBASS", "QIJ_TK_MULASS", "QIJ_TK_DIVASS",
    "QIJ_TK_MODASS", "QIJ_TK_BITANDASS", "QIJ_TK_BITORASS", "QIJ_TK_BITXORASS", "QIJ_TK_LEFTSHIFTASS",
    "QIJ_TK_RIGHTSHIFTASS", "QIJ_TK_URIGHTSHIFTASS", "QIJ_TK_EQ", "QIJ_TK_NEQ", "QIJ_TK_LE", "QIJ_TK_GE",
    "QIJ_TK_LT", "QIJ_TK_GT", "QIJ_TK_LOGAND", "QIJ_TK_LOGOR", "QIJ_TK_LOGNOT", "QIJ_TK_INC", "QIJ_TK_DEC",
    "QIJ_TK_COND_EOS", "QIJ_TK_COND_INTERRUPT", "QIJ_TK_COND_IO_ERROR", "QIJ_TK_COND_LEX_ERROR"};

const char* QijToken::GetKeywordText(int kind) {
    if (kind < 0 || kind > 110) return nullptr;
    return _TokenText[kind];
}

const char* QijToken::GetKindName(int kind) {
    if (kind < 0 || kind > 110) return nullptr;
    return kKindNames[kind];
}

void QijToken::debugPrintStringValue(std::ostream& os) const {
    os << '\'';
    if (value.text && length > 0) os.write(value.text, length);
    os << '\'';
}

void QijToken::debugPrint(std::ostream& os) const {
    if (kind > QIJ_TK_DEC) os << "<none>";
    else os << '<' << start << '-' << end << '>';
    switch (kind) {
        case QIJ_TK_VAL_INT: os << "QIJ_TK_VAL_INT(" << value.intValue << ')'; break;
        case QIJ_TK_VAL_FLOAT: os << "QIJ_TK_VAL_FLOAT(" << value.floatValue << ')'; break;
        case QIJ_TK_VAL_STRING:
        case QIJ_TK_VAL_IDENT:
            os << kKindNames[kind] << '(';
            debugPrintStringValue(os);
            os << ')';
            break;
        case QIJ_TK_COND_EOS: os << "QIJ_TK_COND_EOS()"; break;
        case QIJ_TK_COND_INTERRUPT: os << "QIJ_TK_COND_INTERRUPT()"; break;
        case QIJ_TK_COND_IO_ERROR:
        case QIJ_TK_COND_LEX_ERROR: {
            os << kKindNames[kind] << "('";
            if (value.error) {
                QijCompilerErrorText(os, value.error);
                os << ", " << value.error->getStart() << ", " << value.error->getEnd();
            }
            os << "')";
            break;
        }
        default:
            if (kind >= QIJ_TK_ABSTRACT && kind <= QIJ_TK_DEC) os << kKindNames[kind] << "('" << _TokenText[kind] << "')";
            else os << "UNKNOWN(" << (int)kind << ')';
    }
    if (kind <= QIJ_TK_DEC && afterNewline) os << "<after newline>";
}

// ---------------------------------------------------------------- keyword table

namespace {
const int kKeywordSlots = 150;

struct KeywordHashTable {
    QijKeyword slots[kKeywordSlots];
    KeywordHashTable() {
        for (auto& s : slots) s = {nullptr, QIJ_TK_VAL_IDENT};
        for (int k = QIJ_TK_ABSTRACT; k <= QIJ_TK_FALSE; ++k) {
            const char* t = QijToken::_TokenText[k];
            int h = hash(t, (int)strlen(t));
            while (slots[h].text) h = (h + 1) % kKeywordSlots;
            slots[h] = {t, (QijTokenType)k};
        }
    }
    static int hash(const char* t, int len) {
        unsigned h = (unsigned)len * 37u + (unsigned char)t[0] * 11u + (unsigned char)t[1] * 5u + (unsigned char)t[len - 1] * 3u;
        return (int)(h % kKeywordSlots);
    }
};

const KeywordHashTable& keywordTable() {
    static const KeywordHashTable table;
    return table;
}
}  // namespace

const QijKeyword* QijKeywordTable::LookupKeyword(const char* text, int length) {
    if (length < 2 || length > 12) return nullptr;
    const KeywordHashTable& table = keywordTable();
    int h = KeywordHashTable::hash(text, length);
    while (table.slots[h].text) {
        const char* k = table.slots[h].text;
        if ((int)strlen(k) == length && memcmp(k, text, length) == 0) return &table.slots[h];
        h = (h + 1) % kKeywordSlots;
    }
    return nullptr;
}

// ---------------------------------------------------------------- shared tables

QijCharClass QijTokenizer::_CharClasses[259];
int QijTokenizer::_MonoCharTypes[256];
int QijTokenizer::_CharDDigitValues[259];
int QijTokenizer::_CharHDigitValues[259];
int QijTokenizer::_CharODigitValues[259];
int QijTokenizer::_Initialized = 0;

void QijTokenizer::initCharClasses() {
    for (int c = -3; c < 256; ++c) setCharClass(c, 13);
    for (int c = '0'; c <= '9'; ++c) setCharClass(c, 0);
    for (int c = 'A'; c <= 'Z'; ++c) setCharClass(c, 1);
    for (int c = 'a'; c <= 'z'; ++c) setCharClass(c, 1);
    setCharClass('_', 1);
    setCharClass('$', 1);
    setCharClass('.', 2);
    for (int c : {' ', '\t', '\f', '\r'}) setCharClass(c, 3);
    setCharClass('\n', 4);
    setCharClass('/', 5);
    setCharClass('"', 6);
    setCharClass('\'', 6);
    for (int c : {'(', ')', '[', ']', '{', '}', ';', ':', '?', ',', '~'}) setCharClass(c, 7);
    for (int c : {'+', '-', '*', '%', '&', '|', '^', '<', '>', '=', '!'}) setCharClass(c, 8);
    setCharClass('\\', 9);
    setCharClass(-1, 10);
    setCharClass(-2, 11);
    setCharClass(-3, 12);
}

void QijTokenizer::initMonoCharTypes() {
    for (int c = 0; c < 256; ++c) setMonoCharType(c, -1);
    setMonoCharType('.', QIJ_TK_DOT);
    setMonoCharType('(', QIJ_TK_OPEN_PAREN);
    setMonoCharType(')', QIJ_TK_CLOSING_PAREN);
    setMonoCharType('{', QIJ_TK_OPEN_BRACE);
    setMonoCharType('}', QIJ_TK_CLOSING_BRACE);
    setMonoCharType('[', QIJ_TK_OPEN_BRACKET);
    setMonoCharType(']', QIJ_TK_CLOSING_BRACKET);
    setMonoCharType(':', QIJ_TK_COLON);
    setMonoCharType(';', QIJ_TK_SEMI);
    setMonoCharType('?', QIJ_TK_QUESTION);
    setMonoCharType(',', QIJ_TK_COMMA);
    setMonoCharType('~', QIJ_TK_BITNOT);
}

void QijTokenizer::initDigitValues() {
    eraseDigitValue(_CharDDigitValues);
    eraseDigitValue(_CharHDigitValues);
    eraseDigitValue(_CharODigitValues);
    for (int c = '0'; c <= '9'; ++c) {
        setDigitValue(_CharDDigitValues, c, c - '0');
        setDigitValue(_CharHDigitValues, c, c - '0');
    }
    for (int c = '0'; c <= '7'; ++c) setDigitValue(_CharODigitValues, c, c - '0');
    for (int c = 'A'; c <= 'F'; ++c) setDigitValue(_CharHDigitValues, c, c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) setDigitValue(_CharHDigitValues, c, c - 'a' + 10);
}

void QijTokenizer::initializeTables() {
    QijMutexLock lock(QijMutex::_TheTokenizerMutex);
    if (_Initialized) return;
    initCharClasses();
    initMonoCharTypes();
    initDigitValues();
    keywordTable();
    _Initialized = 1;
}

// -------------------------------------------------------------------- tokenizer

QijTokenizer::QijTokenizer(QijVirtualMachine* vm, QijInputStream* stream)
    : _vm(vm), _stream(stream), _stringBuffer(new QijFillBuffer(50)) {
    initializeTables();
}

QijTokenizer::~QijTokenizer() { delete _stringBuffer; }

char* QijTokenizer::getCharText(int c) {
    char* text = new char[16];
    if (c >= 0 && c < 256 && isgraph(c)) snprintf(text, 16, "'%c'", c);
    else snprintf(text, 16, "0x%x", (unsigned)(c & 0xff));
    return text;
}

void QijTokenizer::setError(QijToken& token, int message, int start, int end) {
    setError(token, message, nullptr, start, end);
}

void QijTokenizer::setError(QijToken& token, int message, const char* arg, int start, int end) {
    token.kind = QIJ_TK_COND_LEX_ERROR;
    token.value.error = QijNewCompilerError(_vm, message, arg, start, end);
    token.start = start;
    token.end = end;
    token.eosError = 0;
}

bool QijTokenizer::checkCondition(QijToken& token, int value) {
    if (value == QIJ_STREAM_IO_ERROR) {
        token.kind = QIJ_TK_COND_IO_ERROR;
        token.value.error = QijNewCompilerError(_vm, IO_READ_ERROR, nullptr, -1, -1);
        token.start = _stream->getCurrentCount();
        token.eosError = 0;
        return true;
    }
    return false;
}

bool QijTokenizer::checkConditionOrEof(QijToken& token, int value, int message) {
    if (value == QIJ_STREAM_EOS) {
        setError(token, message, token.start, -1);
        token.eosError = 1;
        return true;
    }
    return checkCondition(token, value);
}

void QijTokenizer::readToken(QijToken& token) {
    token.afterNewline = 0;
    token.eosError = 0;
    token.length = 0;
    for (;;) {
        int c = _stream->peek();
        switch (classOf(c)) {
            case 3:
                _stream->consume();
                continue;
            case 4:
                token.afterNewline = 1;
                _stream->consume();
                continue;
            case 9: {
                int start = _stream->getCurrentCount();
                _stream->consume();
                if (_stream->peek() == '\n') {
                    _stream->consume();
                    continue;
                }
                char* text = getCharText('\\');
                setError(token, TOKEN_BAD_CHAR, text, start, start + 1);
                delete[] text;
                break;
            }
            case 0:
                token.start = _stream->getCurrentCount();
                _stream->setMark();
                _stream->consume();
                readNumber(token, c);
                break;
            case 1:
                token.start = _stream->getCurrentCount();
                _stream->setMark();
                _stream->consume();
                readIdent(token);
                break;
            case 2: {
                token.start = _stream->getCurrentCount();
                _stream->setMark();
                _stream->consume();
                int n = _stream->peek();
                if (n >= 0 && classOf(n) == 0) {
                    readNumber(token, '.');
                } else {
                    int len;
                    _stream->getMarkedString(len);
                    token.kind = QIJ_TK_DOT;
                }
                break;
            }
            case 5: {
                token.start = _stream->getCurrentCount();
                _stream->consume();
                int n = _stream->peek();
                if (n == '/') {
                    _stream->consume();
                    if (skipComment(token)) break;
                    continue;
                }
                if (n == '*') {
                    _stream->consume();
                    if (skipMultilineComment(token)) break;
                    continue;
                }
                if (n == '=') {
                    _stream->consume();
                    token.kind = QIJ_TK_DIVASS;
                } else {
                    token.kind = QIJ_TK_DIV;
                }
                break;
            }
            case 6:
                readString(token);
                break;
            case 7:
                token.start = _stream->getCurrentCount();
                _stream->consume();
                token.kind = (QijTokenType)_MonoCharTypes[c];
                break;
            case 8:
                readOperator(token);
                break;
            case 10:
                token.kind = QIJ_TK_COND_EOS;
                token.start = _stream->getCurrentCount();
                break;
            case 12:
                token.kind = QIJ_TK_COND_INTERRUPT;
                token.start = _stream->getCurrentCount();
                break;
            case 11:
                checkCondition(token, c);
                token.end = -1;
                return;
            case 13: {
                int start = _stream->getCurrentCount();
                _stream->consume();
                char* text = getCharText(c);
                setError(token, TOKEN_BAD_CHAR, text, start, start + 1);
                delete[] text;
                break;
            }
            default:
                QijConfig::InternalError("unknown character class", "src/tokenizer", __LINE__);
                token.kind = QIJ_TK_COND_EOS;
                token.start = _stream->getCurrentCount();
                break;
        }
        break;
    }
    if (token.kind == QIJ_TK_COND_IO_ERROR) {
        token.end = -1;
        return;
    }
    token.end = _stream->getCurrentCount();
}

void QijTokenizer::readIdent(QijToken& token) {
    for (;;) {
        int c = _stream->peek();
        if (c < 0) break;
        QijCharClass cls = classOf(c);
        if (cls != 0 && cls != 1) break;
        _stream->consume();
    }
    int length;
    const char* text = _stream->getMarkedString(length);
    const QijKeyword* kw = QijKeywordTable::LookupKeyword(text, length);
    if (kw) {
        token.kind = kw->kind;
    } else {
        token.kind = QIJ_TK_VAL_IDENT;
        token.value.text = text;
        token.length = length;
    }
}

void QijTokenizer::readOperator(QijToken& token) {
    token.start = _stream->getCurrentCount();
    int c = _stream->peek();
    _stream->consume();
    int n = _stream->peek();
    auto take = [&](QijTokenType kind) {
        _stream->consume();
        token.kind = kind;
    };
    switch (c) {
        case '!': if (n == '=') take(QIJ_TK_NEQ); else token.kind = QIJ_TK_LOGNOT; break;
        case '%': if (n == '=') take(QIJ_TK_MODASS); else token.kind = QIJ_TK_MOD; break;
        case '*': if (n == '=') take(QIJ_TK_MULASS); else token.kind = QIJ_TK_MUL; break;
        case '^': if (n == '=') take(QIJ_TK_BITXORASS); else token.kind = QIJ_TK_BITXOR; break;
        case '=': if (n == '=') take(QIJ_TK_EQ); else token.kind = QIJ_TK_ASS; break;
        case '&':
            if (n == '&') take(QIJ_TK_LOGAND);
            else if (n == '=') take(QIJ_TK_BITANDASS);
            else token.kind = QIJ_TK_BITAND;
            break;
        case '|':
            if (n == '|') take(QIJ_TK_LOGOR);
            else if (n == '=') take(QIJ_TK_BITORASS);
            else token.kind = QIJ_TK_BITOR;
            break;
        case '+':
            if (n == '+') take(QIJ_TK_INC);
            else if (n == '=') take(QIJ_TK_ADDASS);
            else token.kind = QIJ_TK_ADD;
            break;
        case '-':
            if (n == '-') take(QIJ_TK_DEC);
            else if (n == '=') take(QIJ_TK_SUBASS);
            else token.kind = QIJ_TK_SUB;
            break;
        case '<':
            if (n == '=') take(QIJ_TK_LE);
            else if (n == '<') {
                take(QIJ_TK_LEFTSHIFT);
                if (_stream->peek() == '=') take(QIJ_TK_LEFTSHIFTASS);
            } else token.kind = QIJ_TK_LT;
            break;
        case '>':
            if (n == '=') take(QIJ_TK_GE);
            else if (n == '>') {
                take(QIJ_TK_RIGHTSHIFT);
                int m = _stream->peek();
                if (m == '=') take(QIJ_TK_RIGHTSHIFTASS);
                else if (m == '>') {
                    take(QIJ_TK_URIGHTSHIFT);
                    if (_stream->peek() == '=') take(QIJ_TK_URIGHTSHIFTASS);
                }
            } else token.kind = QIJ_TK_GT;
            break;
        default:
            QijConfig::InternalError("unknown operator character", "src/tokenizer", __LINE__);
            token.kind = QIJ_TK_COND_EOS;
    }
}

// ---------------------------------------------------------------------- numbers

static bool isDigitValue(int c) { return c >= '0' && c <= '9'; }

void QijTokenizer::readNumber(QijToken& token, int first) {
    readNumberAux(token, first);
    if (token.kind == QIJ_TK_COND_LEX_ERROR) return;
    int c = _stream->peek();
    if (c >= 0 && classOf(c) == 1) {
        int at = _stream->getCurrentCount();
        char* text = getCharText(c);
        setError(token, TOKEN_BAD_DIGIT, text, at, at + 1);
        delete[] text;
    }
}

void QijTokenizer::readNumberAux(QijToken& token, int first) {
    int length;
    const char* text;
    if (first == '0' && (_stream->peek() == 'x' || _stream->peek() == 'X')) {
        _stream->consume();
        while (_CharHDigitValues[_stream->peek() + 3] >= 0) _stream->consume();
        text = _stream->getMarkedString(length);
        internUnsignedInteger(token, _CharHDigitValues, 16, text, length, 2);
        return;
    }
    bool isFloat = false;
    if (first != '.') {
        while (isDigitValue(_stream->peek())) _stream->consume();
        int c = _stream->peek();
        if (c == '.') {
            _stream->consume();
            while (isDigitValue(_stream->peek())) _stream->consume();
            isFloat = true;
        }
    } else {
        while (isDigitValue(_stream->peek())) _stream->consume();
        isFloat = true;
    }
    int c = _stream->peek();
    if (c == 'e' || c == 'E') {
        _stream->consume();
        c = _stream->peek();
        if (c == '+' || c == '-') _stream->consume();
        if (!isDigitValue(_stream->peek())) {
            _stream->getMarkedString(length);
            setError(token, TOKEN_BAD_EXPONENT, _stream->getCurrentCount(), -1);
            return;
        }
        while (isDigitValue(_stream->peek())) _stream->consume();
        isFloat = true;
    }
    text = _stream->getMarkedString(length);
    if (isFloat) internDouble(token, text, length);
    else if (first == '0') internUnsignedInteger(token, _CharODigitValues, 8, text, length, 1);
    else internDecimalInteger(token, text, length);
}

void QijTokenizer::internDecimalInteger(QijToken& token, const char* text, int length) {
    double v = 0;
    for (int i = 0; i < length; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > 2147483647.0) {
            internDouble(token, text, length);
            return;
        }
    }
    token.kind = QIJ_TK_VAL_INT;
    token.value.intValue = (int)v;
}

void QijTokenizer::internUnsignedInteger(QijToken& token, const int* values, int base, const char* text, int length,
                                         int skip) {
    double v = 0;
    for (int i = skip; i < length; ++i) {
        int c = (unsigned char)text[i];
        int d = values[c + 3];
        if (d < 0) {
            char* ct = getCharText(c);
            int at = token.start + i;
            setError(token, TOKEN_BAD_DIGIT, ct, at, at + 1);
            delete[] ct;
            return;
        }
        v = v * base + d;
        if (v > 4294967295.0) {
            setError(token, TOKEN_INT_OVERFLOW, token.start, token.start + i + 1);
            return;
        }
    }
    token.kind = QIJ_TK_VAL_INT;
    token.value.intValue = (int)(uint32_t)v;
}

void QijTokenizer::internDouble(QijToken& token, const char* text, int length) {
    std::string copy(text, length);
    const char* end = nullptr;
    double value = 0;
    if (Strtod(copy.c_str(), &end, value)) {
        token.kind = QIJ_TK_VAL_FLOAT;
        token.value.floatValue = value;
    } else {
        setError(token, TOKEN_FLOAT_OVERFLOW, token.start, token.start + (int)(end - copy.c_str()));
    }
}

int QijTokenizer::Strtod(const char* text, const char** end, double& value) {
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    const char* intStart = p;
    while (isDigitValue(*p)) ++p;
    if (*p != '.') {
        char* e = nullptr;
        value = strtod(text, &e);
        *end = e;
        return std::isfinite(value);
    }
    std::string digits(text, p - text);
    (void)intStart;
    ++p;
    int n = 0;
    while (isDigitValue(*p)) {
        digits += *p++;
        ++n;
    }
    long e = 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        int sign = 1;
        if (*q == '+' || *q == '-') {
            if (*q == '-') sign = -1;
            ++q;
        }
        if (isDigitValue(*q)) {
            while (isDigitValue(*q)) {
                if (e < 100000000) e = e * 10 + (*q - '0');
                ++q;
            }
            e *= sign;
            p = q;
        }
    }
    *end = p;
    if (digits.empty() || digits == "+" || digits == "-") digits += '0';
    digits += 'e';
    digits += std::to_string(e - n);
    value = strtod(digits.c_str(), nullptr);
    return std::isfinite(value);
}

// ---------------------------------------------------------------------- strings

void QijTokenizer::skipRestOfString(int quote) {
    char buf[MB_LEN_MAX + 1];
    for (;;) {
        int c = _stream->peek();
        if (c < 0) return;
        if (c == quote) {
            _stream->consume();
            return;
        }
        if (c == '\\') {
            _stream->consume();
            int n = _stream->peek();
            if (n < 0) return;
            _stream->mbskip(buf);
            continue;
        }
        _stream->mbskip(buf);
    }
}

int QijTokenizer::readHexSequence(QijToken& token, int& byte) {
    byte = 0;
    for (int i = 0; i < 2; ++i) {
        int c = _stream->peek();
        if (c < 0) return c;
        int d = _CharHDigitValues[c + 3];
        if (d < 0) {
            int at = _stream->getCurrentCount();
            char* text = getCharText(c);
            setError(token, TOKEN_BAD_DIGIT, text, at, at + 1);
            delete[] text;
            return 1;
        }
        _stream->consume();
        byte = byte * 16 + d;
    }
    return 0;
}

int QijTokenizer::readOctalSequence(QijToken& token, int first, int& byte) {
    byte = first - '0';
    _stream->consume();
    int maxDigits = (first <= '3') ? 3 : 2;
    for (int i = 1; i < maxDigits; ++i) {
        int c = _stream->peek();
        if (c < '0' || c > '7') break;
        _stream->consume();
        byte = byte * 8 + (c - '0');
    }
    return 0;
}

void QijTokenizer::readString(QijToken& token) {
    token.start = _stream->getCurrentCount();
    int quote = _stream->peek();
    _stream->consume();
    _stringBuffer->setLength(0);
    char buf[MB_LEN_MAX + 1];
    for (;;) {
        int c = _stream->peek();
        if (c == quote) {
            _stream->consume();
            token.kind = QIJ_TK_VAL_STRING;
            token.value.text = _stringBuffer->getBytes();
            token.length = _stringBuffer->getLength();
            return;
        }
        if (c < 0) {
            if (c == QIJ_STREAM_INTERRUPT) {
                token.kind = QIJ_TK_COND_INTERRUPT;
                return;
            }
            checkConditionOrEof(token, c, TOKEN_EOS_STRING);
            return;
        }
        if (c == '\n') {
            setError(token, TOKEN_NEWLINE_STRING, token.start, -1);
            return;
        }
        if (c == '\\') {
            int escStart = _stream->getCurrentCount();
            _stream->consume();
            int e = _stream->peek();
            int byte = -1;
            switch (e) {
                case '\n': _stream->consume(); continue;
                case 'n': byte = '\n'; break;
                case 'r': byte = '\r'; break;
                case 't': byte = '\t'; break;
                case 'b': byte = 8; break;
                case 'f': byte = 12; break;
                case '\\': byte = '\\'; break;
                case '\'': byte = '\''; break;
                case '"': byte = '"'; break;
                default: break;
            }
            if (byte >= 0) {
                _stream->consume();
                _stringBuffer->appendByte((char)byte);
                continue;
            }
            if (e < 0) {
                if (e == QIJ_STREAM_INTERRUPT) {
                    token.kind = QIJ_TK_COND_INTERRUPT;
                    return;
                }
                checkConditionOrEof(token, e, TOKEN_EOS_STRING);
                return;
            }
            if (e == 'x') {
                _stream->consume();
                int r = readHexSequence(token, byte);
                if (r < 0) {
                    if (r == QIJ_STREAM_INTERRUPT) {
                        token.kind = QIJ_TK_COND_INTERRUPT;
                        return;
                    }
                    checkConditionOrEof(token, r, TOKEN_EOS_STRING);
                    return;
                }
                if (r > 0) {
                    skipRestOfString(quote);
                    return;
                }
                _stringBuffer->appendByte((char)byte);
                continue;
            }
            if (e >= '0' && e <= '7') {
                readOctalSequence(token, e, byte);
                _stringBuffer->appendByte((char)byte);
                continue;
            }
            if (e == '8' || e == '9') {
                int at = _stream->getCurrentCount();
                char* text = getCharText(e);
                setError(token, TOKEN_BAD_DIGIT, text, at, at + 1);
                delete[] text;
                skipRestOfString(quote);
                return;
            }
            // Unknown escape: report backslash and the character.
            int n = _stream->mbskip(buf);
            std::string arg = "\\";
            if (n > 1) arg.append(buf, n);
            else arg += (char)e;
            setError(token, TOKEN_BAD_STRING_ESCAPE, arg.c_str(), escStart, _stream->getCurrentCount());
            skipRestOfString(quote);
            return;
        }
        int n = _stream->mbskip(buf);
        if (n > 1) _stringBuffer->append(buf, n);
        else _stringBuffer->appendByte((char)c);
    }
}

// --------------------------------------------------------------------- comments

// Line comment: answers true when it produced a token (input error).
bool QijTokenizer::skipComment(QijToken& token) {
    char buf[MB_LEN_MAX + 1];
    for (;;) {
        int c = _stream->peek();
        if (c == '\n' || c == QIJ_STREAM_EOS || c == QIJ_STREAM_INTERRUPT) return false;
        if (c == QIJ_STREAM_IO_ERROR) return checkCondition(token, c);
        _stream->mbskip(buf);
    }
}

bool QijTokenizer::skipMultilineComment(QijToken& token) {
    char buf[MB_LEN_MAX + 1];
    for (;;) {
        int c = _stream->peek();
        if (c < 0) {
            if (c == QIJ_STREAM_INTERRUPT) return false;
            return checkConditionOrEof(token, c, TOKEN_EOS_COMMENT);
        }
        if (c == '*') {
            _stream->consume();
            while (_stream->peek() == '*') _stream->consume();
            if (_stream->peek() == '/') {
                _stream->consume();
                return false;
            }
            continue;
        }
        _stream->mbskip(buf);
    }
}
