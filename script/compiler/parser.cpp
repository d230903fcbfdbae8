#include "script/compiler/parser.h"

#include <cstring>
#include <new>

#include "script/compiler/compiler_error.h"
#include "script/compiler/runtime_deps.h"
#include <utility>

#include "script/runtime/hdata.h"

namespace {
// Thrown to abandon the statement being parsed; caught in parseStatementAux.
struct QijParseAbort {};

// Nesting deeper than this is refused, so that hostile text cannot exhaust
// the native stack of the parser, the compiler or the evaluator.
const int kMaxNesting = 1000;

struct NestingGuard {
    NestingGuard(QijStdParser* parser, int& depth, const QijToken& token) : _depth(depth) {
        if (++_depth > kMaxNesting) {
            --_depth;
            parser->signalError(RT_STACK_OVERFLOW, token.start, -1);
        }
    }
    ~NestingGuard() { --_depth; }
    int& _depth;
};
}  // namespace

QijStdParser::QijStdParser(QijVirtualMachine* vm, QijTokenizer* tokenizer, QijHeap* heap)
    : QijParser(vm, tokenizer, heap) {
    QijCAst::SetDumpPositions(_tokenizer->getStream()->getPositionRecord());
    _tokenizer->readToken(_token);
}

QijStdParser::~QijStdParser() {
    releaseTokenError();
    if (QijCAst::GetDumpPositions() == _tokenizer->getStream()->getPositionRecord()) QijCAst::SetDumpPositions(nullptr);
}

void QijStdParser::releaseTokenError() {
    QijCompilerError* error = _token.getError();
    if (error) {
        delete error;
        _token.value.error = nullptr;
    }
}

void QijStdParser::nextToken() {
    releaseTokenError();
    _tokenizer->readToken(_token);
}

int QijStdParser::isEos() { return _token.kind >= QIJ_TK_COND_EOS && _token.kind != QIJ_TK_COND_LEX_ERROR; }

int QijStdParser::isEosError() {
    return isEos() || (_token.kind == QIJ_TK_COND_LEX_ERROR && _token.eosError);
}

int QijStdParser::isInterrupted() { return _token.kind == QIJ_TK_COND_INTERRUPT; }

void QijStdParser::signalError(QijCompilerError* error) {
    if (_errorList) _errorList->add(error);
    else delete error;
    throw QijParseAbort();
}

void QijStdParser::signalError(int message, int start, int end) {
    signalError(QijNewCompilerError(_vm, message, nullptr, start, end));
}

void QijStdParser::signalTokenError() {
    QijCompilerError* error = _token.getError();
    _token.value.error = nullptr;
    if (!error) error = QijNewCompilerError(_vm, IO_READ_ERROR, nullptr, -1, -1);
    signalError(error);
}

QijCStatement* QijStdParser::parseStatementAux(QijErrorList* errorList) {
    _errorList = errorList;
    _depth = 0;
    try {
        QijCStatement* s = parseStatementInternal();
        _errorList = nullptr;
        return s;
    } catch (const QijParseAbort&) {
        _errorList = nullptr;
        return nullptr;
    } catch (const std::bad_alloc&) {
        _errorList = nullptr;
        return nullptr;
    }
}

template <class T>
QijCArray<T>* QijStdParser::makeArray(const std::vector<T>& items) {
    QijCArray<T>* a = (QijCArray<T>*)_heap->allocate(sizeof(QijCArray<T>));
    a->count = (int)items.size();
    a->items = nullptr;
    if (a->count > 0) {
        a->items = (T*)_heap->allocate(sizeof(T) * items.size());
        for (size_t i = 0; i < items.size(); ++i) a->items[i] = items[i];
    }
    return a;
}

static bool isReservedKeyword(int kind) {
    switch (kind) {
        case QIJ_TK_ABSTRACT: case QIJ_TK_BOOLEAN: case QIJ_TK_BYTE: case QIJ_TK_CASE: case QIJ_TK_CATCH:
        case QIJ_TK_CHAR: case QIJ_TK_CLASS: case QIJ_TK_CONST: case QIJ_TK_DEFAULT: case QIJ_TK_DO:
        case QIJ_TK_DOUBLE: case QIJ_TK_EXTENDS: case QIJ_TK_FINAL: case QIJ_TK_FINALLY: case QIJ_TK_FLOAT:
        case QIJ_TK_GOTO: case QIJ_TK_IMPLEMENTS: case QIJ_TK_IMPORT: case QIJ_TK_INSTANCEOF: case QIJ_TK_INT:
        case QIJ_TK_INTERFACE: case QIJ_TK_LONG: case QIJ_TK_NATIVE: case QIJ_TK_PACKAGE: case QIJ_TK_PRIVATE:
        case QIJ_TK_PROTECTED: case QIJ_TK_PUBLIC: case QIJ_TK_SHORT: case QIJ_TK_SUPER: case QIJ_TK_SWITCH:
        case QIJ_TK_SYNCHRONIZED: case QIJ_TK_THROW: case QIJ_TK_THROWS: case QIJ_TK_TRANSIENT: case QIJ_TK_TRY:
        case QIJ_TK_VOLATILE:
            return true;
        default:
            return false;
    }
}

// ------------------------------------------------------------------ statements

QijCStatement* QijStdParser::parseStatementInternal() {
    NestingGuard guard(this, _depth, _token);
    switch (_token.kind) {
        case QIJ_TK_OPEN_BRACE: return parseCompound();
        case QIJ_TK_VAR: return parseVarDeclaration();
        case QIJ_TK_FUNCTION: return parseFunDeclaration(0);
        case QIJ_TK_STATIC: return parseFunDeclaration(1);
        case QIJ_TK_IF: return parseIf();
        case QIJ_TK_WHILE: return parseWhile();
        case QIJ_TK_WITH: return parseWith();
        case QIJ_TK_FOR: return parseFor();
        case QIJ_TK_RETURN: return parseReturn();
        case QIJ_TK_BREAK: return parseBreak();
        case QIJ_TK_CONTINUE: return parseContinue();
        case QIJ_TK_SEMI: {
            QijCEmpty* e = new (_heap) QijCEmpty();
            e->startPos = e->endPos = _token.start;
            nextToken();
            return e;
        }
        case QIJ_TK_COND_EOS:
        case QIJ_TK_COND_INTERRUPT: {
            QijCEmpty* e = new (_heap) QijCEmpty();
            e->startPos = e->endPos = _tokenizer->getStream()->getCurrentCount() - 1;
            return e;
        }
        case QIJ_TK_COND_IO_ERROR:
        case QIJ_TK_COND_LEX_ERROR: signalTokenError();
        case QIJ_TK_ELSE: signalError(PARSE_ELSE_NO_IF, _token.start, _token.end);
        case QIJ_TK_IN: signalError(PARSE_IN_WITHOUT_FOR, -1, -1);
        case QIJ_TK_CLOSING_PAREN: signalError(PARSE_TOO_MANY_CPAREN, _token.start, _token.end);
        case QIJ_TK_CLOSING_BRACE: signalError(PARSE_TOO_MANY_CBRACE, _token.start, _token.end);
        case QIJ_TK_CLOSING_BRACKET: signalError(PARSE_TOO_MANY_CBRACKET, _token.start, _token.end);
        default: break;
    }
    if (isReservedKeyword(_token.kind)) signalError(PARSE_RESERVED, _token.start, _token.end);
    QijCExpression* e = parseSubExpression(PREC_0);
    checkEndOfStatement();
    QijCExprStatement* s = new (_heap) QijCExprStatement(e);
    s->startPos = e->startPos;
    s->endPos = e->endPos;
    return s;
}

QijCStatement* QijStdParser::parseBodyStatement() { return parseStatementInternal(); }

QijCCompound* QijStdParser::parseCompound() {
    if (_token.kind != QIJ_TK_OPEN_BRACE) signalError(PARSE_MISSING_OBRACE, _token.start, -1);
    int start = _token.start;
    nextToken();
    std::vector<QijCStatement*> statements;
    while (_token.kind != QIJ_TK_CLOSING_BRACE) {
        if (_token.kind > QIJ_TK_DEC) {
            if (_token.kind == QIJ_TK_COND_IO_ERROR || _token.kind == QIJ_TK_COND_LEX_ERROR) signalTokenError();
            signalError(PARSE_MISSING_CBRACE, _token.start, -1);
        }
        statements.push_back(parseStatementInternal());
    }
    QijCCompound* c = new (_heap) QijCCompound(makeArray(statements));
    c->startPos = start;
    c->endPos = _token.end;
    nextToken();
    return c;
}

QijCVarDeclaration* QijStdParser::parseVarDeclaration() {
    QijCVarDeclaration* d = parseVarDeclarationInternal();
    checkEndOfStatement();
    return d;
}

QijCVarDeclaration* QijStdParser::parseVarDeclarationInternal() {
    int start = _token.start;
    int end = _token.end;
    nextToken();
    std::vector<QijCDeclVar*> decls;
    for (;;) {
        QijCIdent* ident = parseIdent(PARSE_MISSING_VAR_IDENT);
        end = ident->endPos;
        QijCExpression* init = nullptr;
        if (_token.kind == QIJ_TK_ASS) {
            nextToken();
            init = parseSubExpression(PREC_ASSIGN_OPERAND);
            end = init->endPos;
        }
        decls.push_back(new (_heap) QijCDeclVar(ident, init));
        if (_token.kind != QIJ_TK_COMMA) break;
        nextToken();
    }
    QijCVarDeclaration* d = new (_heap) QijCVarDeclaration(makeArray(decls));
    d->startPos = start;
    d->endPos = end;
    return d;
}

QijCFunDeclaration* QijStdParser::parseFunDeclaration(int isStatic) {
    int start = _token.start;
    if (isStatic) {
        nextToken();
        if (_token.kind != QIJ_TK_FUNCTION) signalError(PARSE_MISSING_FUN_DECLARATION, _token.start, -1);
    }
    nextToken();
    QijCIdent* name = parseIdent(PARSE_MISSING_FUN_IDENT);
    if (_token.kind != QIJ_TK_OPEN_PAREN) signalError(PARSE_MISSING_PARAM_LIST, _token.start, -1);
    nextToken();
    std::vector<QijCIdent*> params;
    for (;;) {
        if (_token.kind == QIJ_TK_CLOSING_PAREN) {
            nextToken();
            break;
        }
        if (_token.kind == QIJ_TK_VAL_IDENT) {
            params.push_back(parseIdent(PARSE_MISSING_PARAM_IDENT));
            if (_token.kind == QIJ_TK_COMMA) {
                nextToken();
                continue;
            }
            if (_token.kind == QIJ_TK_CLOSING_PAREN) {
                nextToken();
                break;
            }
            if (_token.kind == QIJ_TK_VAL_IDENT) signalError(PARSE_MISSING_COMMA, _token.start, -1);
            if (_token.kind == QIJ_TK_OPEN_BRACE) signalError(PARSE_MISSING_CPAREN, _token.start, -1);
            signalError(PARSE_MISSING_PARAM_IDENT, _token.start, -1);
        }
        if (_token.kind == QIJ_TK_OPEN_BRACE) signalError(PARSE_MISSING_CPAREN, _token.start, -1);
        signalError(PARSE_MISSING_PARAM_IDENT, _token.start, -1);
    }
    QijCCompound* body = parseCompound();
    QijCFunDeclaration* f = new (_heap) QijCFunDeclaration(isStatic, name, makeArray(params), body);
    f->startPos = start;
    f->endPos = body->endPos;
    return f;
}

QijCStatement* QijStdParser::parseIf() {
    int start = _token.start;
    nextToken();
    QijCExpression* cond = parseParenExpression();
    QijCStatement* thenStmt = parseBodyStatement();
    QijCStatement* elseStmt = nullptr;
    int end = thenStmt->endPos;
    if (_token.kind == QIJ_TK_ELSE) {
        nextToken();
        elseStmt = parseBodyStatement();
        end = elseStmt->endPos;
    }
    QijCIfElse* s = new (_heap) QijCIfElse(cond, thenStmt, elseStmt);
    s->startPos = start;
    s->endPos = end;
    return s;
}

QijCStatement* QijStdParser::parseWhile() {
    int start = _token.start;
    nextToken();
    QijCExpression* cond = parseParenExpression();
    QijCStatement* body = parseBodyStatement();
    QijCWhile* s = new (_heap) QijCWhile(cond, body);
    s->startPos = start;
    s->endPos = body->endPos;
    return s;
}

QijCStatement* QijStdParser::parseWith() {
    int start = _token.start;
    nextToken();
    QijCExpression* obj = parseParenExpression();
    QijCStatement* body = parseBodyStatement();
    QijCWith* s = new (_heap) QijCWith(obj, body);
    s->startPos = start;
    s->endPos = body->endPos;
    return s;
}

QijCStatement* QijStdParser::parseFor() {
    int start = _token.start;
    nextToken();
    if (_token.kind != QIJ_TK_OPEN_PAREN) signalError(PARSE_MISSING_OPAREN, _token.start, -1);
    nextToken();
    QijCAst* init = nullptr;
    if (_token.kind == QIJ_TK_VAR) init = parseVarDeclarationInternal();
    else if (_token.kind == QIJ_TK_SEMI) init = nullptr;
    else if (_token.kind == QIJ_TK_IN) signalError(PARSE_MISSING_FOR_IN_VAR, _token.start, -1);
    else init = parseSubExpression(PREC_0);
    if (init && _token.kind == QIJ_TK_IN) return parseForIn(start, init);
    return parseForLoop(start, init);
}

QijCStatement* QijStdParser::parseForIn(int start, QijCAst* target) {
    nextToken();
    QijCExpression* obj = parseSubExpression(PREC_0);
    if (_token.kind != QIJ_TK_CLOSING_PAREN) signalError(PARSE_MISSING_CPAREN, _token.start, -1);
    nextToken();
    QijCStatement* body = parseBodyStatement();
    QijCForIn* s = new (_heap) QijCForIn(target, obj, body);
    s->startPos = start;
    s->endPos = body->endPos;
    return s;
}

QijCStatement* QijStdParser::parseForLoop(int start, QijCAst* init) {
    if (_token.kind != QIJ_TK_SEMI) signalError(PARSE_MISSING_SEMI, _token.start, -1);
    nextToken();
    QijCExpression* cond = nullptr;
    QijCExpression* update = nullptr;
    if (_token.kind != QIJ_TK_SEMI) {
        cond = parseSubExpression(PREC_0);
        if (_token.kind != QIJ_TK_SEMI) signalError(PARSE_MISSING_SEMI, _token.start, -1);
    }
    nextToken();
    if (_token.kind != QIJ_TK_CLOSING_PAREN) {
        update = parseSubExpression(PREC_0);
        if (_token.kind != QIJ_TK_CLOSING_PAREN) signalError(PARSE_MISSING_CPAREN, _token.start, -1);
    }
    nextToken();
    QijCStatement* body = parseBodyStatement();
    QijCForLoop* s = new (_heap) QijCForLoop(init, cond, update, body);
    s->startPos = start;
    s->endPos = body->endPos;
    return s;
}

QijCStatement* QijStdParser::parseReturn() {
    int start = _token.start;
    int end = _token.end;
    nextToken();
    QijCExpression* value = nullptr;
    if (!(_token.kind == QIJ_TK_CLOSING_BRACE || _token.kind == QIJ_TK_SEMI || _token.afterNewline ||
          _token.kind == QIJ_TK_COND_EOS)) {
        value = parseSubExpression(PREC_0);
        end = value->endPos;
    }
    checkEndOfStatement();
    QijCReturn* s = new (_heap) QijCReturn(value);
    s->startPos = start;
    s->endPos = end;
    return s;
}

QijCStatement* QijStdParser::parseBreak() {
    QijCBreak* s = new (_heap) QijCBreak();
    s->startPos = _token.start;
    s->endPos = _token.end;
    nextToken();
    checkEndOfStatement();
    return s;
}

QijCStatement* QijStdParser::parseContinue() {
    QijCContinue* s = new (_heap) QijCContinue();
    s->startPos = _token.start;
    s->endPos = _token.end;
    nextToken();
    checkEndOfStatement();
    return s;
}

QijCExpression* QijStdParser::parseParenExpression() {
    if (_token.kind != QIJ_TK_OPEN_PAREN) signalError(PARSE_MISSING_OPAREN, _token.start, -1);
    nextToken();
    QijCExpression* e = parseSubExpression(PREC_0);
    if (_token.kind != QIJ_TK_CLOSING_PAREN) signalError(PARSE_MISSING_CPAREN, _token.start, -1);
    nextToken();
    return e;
}

QijCIdent* QijStdParser::parseIdent(int message) {
    if (_token.kind != QIJ_TK_VAL_IDENT) signalError(message, _token.start, -1);
    QijCIdent* id = new (_heap) QijCIdent(_heap, _token.value.text, _token.length);
    id->startPos = _token.start;
    id->endPos = _token.end;
    nextToken();
    return id;
}

void QijStdParser::checkEndOfStatement() {
    switch (_token.kind) {
        case QIJ_TK_SEMI: nextToken(); return;
        case QIJ_TK_CLOSING_BRACE:
        case QIJ_TK_COND_EOS: return;
        default: break;
    }
    if (_token.afterNewline) return;
    switch (_token.kind) {
        case QIJ_TK_CLOSING_PAREN: signalError(PARSE_TOO_MANY_CPAREN, _token.start, -1);
        case QIJ_TK_CLOSING_BRACKET: signalError(PARSE_TOO_MANY_CBRACKET, _token.start, -1);
        case QIJ_TK_COND_LEX_ERROR: signalTokenError();
        default: signalError(PARSE_MISSING_NEWLINE_OR_SEMI, _token.start, -1);
    }
}

// ----------------------------------------------------------------- expressions

QijCArray<QijCExpression*>* QijStdParser::readArguments(QijTokenType closingKind) {
    std::vector<QijCExpression*> args;
    if (_token.kind != closingKind) {
        for (;;) {
            args.push_back(parseSubExpression(PREC_ASSIGN_OPERAND));
            if (_token.kind != QIJ_TK_COMMA) break;
            nextToken();
        }
    }
    return makeArray(args);
}

namespace {
// Each operator that wraps the left operand makes the tree one level deeper
// without a nested call; those levels count against the nesting limit too.
struct ChainGuard {
    explicit ChainGuard(int& depth) : _depth(depth) {}
    ~ChainGuard() { _depth -= _added; }
    void add(QijStdParser* parser, const QijToken& token) {
        if (_depth + 1 > kMaxNesting) parser->signalError(RT_STACK_OVERFLOW, token.start, -1);
        ++_depth;
        ++_added;
    }
    int& _depth;
    int _added = 0;
};
}  // namespace

QijCExpression* QijStdParser::parseSubExpression(int level) {
    NestingGuard guard(this, _depth, _token);
    QijCExpression* left = parseLeftHand();
    ChainGuard chain(_depth);
    for (;;) {
        QijTokenType kind = _token.kind;
        int threshold;
        int rightLevel;
        switch (kind) {
            case QIJ_TK_COMMA: threshold = 2; rightLevel = 1; break;
            case QIJ_TK_ASS: case QIJ_TK_ADDASS: case QIJ_TK_SUBASS: case QIJ_TK_MULASS: case QIJ_TK_DIVASS:
            case QIJ_TK_MODASS: case QIJ_TK_BITANDASS: case QIJ_TK_BITORASS: case QIJ_TK_BITXORASS:
            case QIJ_TK_LEFTSHIFTASS: case QIJ_TK_RIGHTSHIFTASS: case QIJ_TK_URIGHTSHIFTASS:
                threshold = 3; rightLevel = 2; break;
            case QIJ_TK_QUESTION: threshold = 4; rightLevel = 2; break;
            case QIJ_TK_LOGOR: threshold = 4; rightLevel = 4; break;
            case QIJ_TK_LOGAND: threshold = 5; rightLevel = 5; break;
            case QIJ_TK_BITOR: threshold = 6; rightLevel = 6; break;
            case QIJ_TK_BITXOR: threshold = 7; rightLevel = 7; break;
            case QIJ_TK_BITAND: threshold = 8; rightLevel = 8; break;
            case QIJ_TK_EQ: case QIJ_TK_NEQ: threshold = 9; rightLevel = 9; break;
            case QIJ_TK_LT: case QIJ_TK_GT: case QIJ_TK_LE: case QIJ_TK_GE: threshold = 10; rightLevel = 10; break;
            case QIJ_TK_LEFTSHIFT: case QIJ_TK_RIGHTSHIFT: case QIJ_TK_URIGHTSHIFT:
                threshold = 11; rightLevel = 11; break;
            case QIJ_TK_ADD: case QIJ_TK_SUB: threshold = 12; rightLevel = 12; break;
            case QIJ_TK_MUL: case QIJ_TK_DIV: case QIJ_TK_MOD: threshold = 13; rightLevel = 13; break;
            case QIJ_TK_INC: case QIJ_TK_DEC:
                if (_token.afterNewline) return left;
                threshold = 15; rightLevel = 0; break;
            case QIJ_TK_OPEN_PAREN: threshold = 16; rightLevel = 2; break;
            case QIJ_TK_DOT: case QIJ_TK_OPEN_BRACKET: threshold = 18; rightLevel = 2; break;
            default: return left;
        }
        if (!(level < threshold)) return left;
        chain.add(this, _token);

        switch (kind) {
            case QIJ_TK_QUESTION: {
                nextToken();
                QijCExpression* t = parseSubExpression(PREC_ASSIGN_OPERAND);
                if (_token.kind != QIJ_TK_COLON) signalError(PARSE_MISSING_COLON, _token.start, -1);
                nextToken();
                QijCExpression* f = parseSubExpression(PREC_ASSIGN_OPERAND);
                QijCIfExpr* e = new (_heap) QijCIfExpr(left, t, f);
                e->startPos = left->startPos;
                e->endPos = f->endPos;
                left = e;
                break;
            }
            case QIJ_TK_INC:
            case QIJ_TK_DEC: {
                QijCUnaryOp* e = new (_heap) QijCUnaryOp(kind, 1, left);
                e->startPos = left->startPos;
                e->endPos = _token.end;
                nextToken();
                left = e;
                break;
            }
            case QIJ_TK_OPEN_PAREN: {
                nextToken();
                QijCArray<QijCExpression*>* args = readArguments(QIJ_TK_CLOSING_PAREN);
                if (_token.kind != QIJ_TK_CLOSING_PAREN) signalError(PARSE_MISSING_CPAREN, _token.start, -1);
                QijCFunCall* e = new (_heap) QijCFunCall(left, args);
                e->startPos = left->startPos;
                e->endPos = _token.end;
                nextToken();
                left = e;
                break;
            }
            case QIJ_TK_OPEN_BRACKET: {
                nextToken();
                QijCArray<QijCExpression*>* args = readArguments(QIJ_TK_CLOSING_BRACKET);
                if (_token.kind != QIJ_TK_CLOSING_BRACKET) signalError(PARSE_MISSING_CBRACKET, _token.start, -1);
                QijCArrayRef* e = new (_heap) QijCArrayRef(left, args);
                e->startPos = left->startPos;
                e->endPos = _token.end;
                nextToken();
                left = e;
                break;
            }
            case QIJ_TK_DOT: {
                nextToken();
                if (_token.kind != QIJ_TK_VAL_IDENT) signalError(PARSE_BAD_PROPNAME, _token.start, _token.end);
                QijCIdent* name = parseIdent(PARSE_BAD_PROPNAME);
                QijCPropertyRef* e = new (_heap) QijCPropertyRef(left, name);
                e->startPos = left->startPos;
                e->endPos = name->endPos;
                left = e;
                break;
            }
            default: {
                nextToken();
                QijCExpression* right = parseSubExpression(rightLevel);
                QijCBinaryOp* e = new (_heap) QijCBinaryOp(kind, left, right);
                e->startPos = left->startPos;
                e->endPos = right->endPos;
                left = e;
                break;
            }
        }
    }
}

QijCExpression* QijStdParser::parseLeftHand() {
    QijCExpression* e = nullptr;
    int start = _token.start;
    int end = _token.end;
    switch (_token.kind) {
        case QIJ_TK_VAL_INT: e = new (_heap) QijCIntLiteral(_token.value.intValue); break;
        case QIJ_TK_VAL_FLOAT: e = new (_heap) QijCFloatLiteral(_token.value.floatValue); break;
        case QIJ_TK_VAL_STRING: {
            char* text = (char*)_heap->allocate(_token.length + 1);
            if (_token.length > 0) memcpy(text, _token.value.text, _token.length);
            text[_token.length] = 0;
            e = new (_heap) QijCStringLiteral(text, _token.length);
            break;
        }
        case QIJ_TK_VAL_IDENT: {
            QijCIdent* id = new (_heap) QijCIdent(_heap, _token.value.text, _token.length);
            id->startPos = start;
            id->endPos = end;
            e = new (_heap) QijCVarRef(id);
            break;
        }
        case QIJ_TK_ARGUMENTS: e = new (_heap) QijCArguments(); break;
        case QIJ_TK_THIS: e = new (_heap) QijCThis(); break;
        case QIJ_TK_NULL: e = new (_heap) QijCNull(); break;
        case QIJ_TK_TRUE: e = new (_heap) QijCTrue(); break;
        case QIJ_TK_FALSE: e = new (_heap) QijCFalse(); break;
        case QIJ_TK_OPEN_PAREN: {
            nextToken();
            QijCExpression* inner = parseSubExpression(PREC_0);
            if (_token.kind != QIJ_TK_CLOSING_PAREN) signalError(PARSE_MISSING_CPAREN, _token.start, -1);
            nextToken();
            return inner;
        }
        case QIJ_TK_DELETE: case QIJ_TK_TYPEOF: case QIJ_TK_VOID: case QIJ_TK_ADD: case QIJ_TK_SUB:
        case QIJ_TK_BITNOT: case QIJ_TK_LOGNOT: case QIJ_TK_INC: case QIJ_TK_DEC: {
            QijTokenType kind = _token.kind;
            nextToken();
            QijCExpression* operand = parseSubExpression(PREC_UNARY);
            QijCUnaryOp* u = new (_heap) QijCUnaryOp(kind, 0, operand);
            u->startPos = start;
            u->endPos = operand->endPos;
            return u;
        }
        case QIJ_TK_NEW: {
            nextToken();
            QijCExpression* ctor = parseSubExpression(PREC_CALL);
            QijCArray<QijCExpression*>* args;
            int newEnd = ctor->endPos;
            if (_token.kind == QIJ_TK_OPEN_PAREN) {
                nextToken();
                args = readArguments(QIJ_TK_CLOSING_PAREN);
                if (_token.kind != QIJ_TK_CLOSING_PAREN) signalError(PARSE_MISSING_CPAREN, _token.start, -1);
                newEnd = _token.end;
                nextToken();
            } else {
                args = makeArray(std::vector<QijCExpression*>());
            }
            QijCNew* n = new (_heap) QijCNew(ctor, args);
            n->startPos = start;
            n->endPos = newEnd;
            return n;
        }
        case QIJ_TK_COND_IO_ERROR:
        case QIJ_TK_COND_LEX_ERROR: signalTokenError();
        default: signalError(PARSE_MISSING_EXP, _token.start, -1);
    }
    e->startPos = start;
    e->endPos = end;
    nextToken();
    return e;
}

// ------------------------------------------------------------------- recovery

int QijStdParser::isBol() {
    if (_token.kind > QIJ_TK_DEC) return 1;
    int line, column;
    QijPositionRecord* record = _tokenizer->getStream()->getPositionRecord();
    if (!record->getCountPosition(_token.start, line, column)) return 0;
    return column == 0;
}

void QijStdParser::skipToBolToken() {
    if (isEos()) return;
    do {
        nextToken();
    } while (!(isBol() && _token.kind != QIJ_TK_CLOSING_BRACE));
}
