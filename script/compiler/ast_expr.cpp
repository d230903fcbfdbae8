#include <cstring>
#include <ostream>
#include <string>

#include "script/compiler/ast.h"
#include "script/compiler/compiler.h"
#include "script/compiler/compiler_error.h"
#include "script/compiler/input_stream.h"
#include "script/compiler/rcode.h"
#include "script/runtime/config.h"
#include "script/runtime/vm.h"

// --------------------------------------------------------------- allocation

void* QijCAst::operator new(size_t size, QijHeap* heap) { return heap->allocate(size); }
void* QijCIdent::operator new(size_t size, QijHeap* heap) { return heap->allocate(size); }
void* QijCDeclVar::operator new(size_t size, QijHeap* heap) { return heap->allocate(size); }

QijCIdent::QijCIdent(QijHeap* heap, const char* t, int len) : length(len), startPos(-1), endPos(-1) {
    text = (char*)heap->allocate(len + 1);
    if (len > 0) memcpy(text, t, len);
    text[len] = 0;
}

// ------------------------------------------------------------ shared helpers

static thread_local const QijPositionRecord* tDumpPositions = nullptr;

void QijCAst::SetDumpPositions(const QijPositionRecord* record) { tDumpPositions = record; }
const QijPositionRecord* QijCAst::GetDumpPositions() { return tDumpPositions; }

void QijCAst::debugPrint(std::ostream& os) {
    if (QijConfig::GetPrintLoc()) {
        int line = -1, column = -1;
        if (tDumpPositions) tDumpPositions->getCountPosition(startPos, line, column);
        os << '<' << line << '-' << column << '>';
    }
    debugPrintAux(os);
}

void QijCAst::addError(QijCompContext* ctx, int messageId) { addError(ctx, messageId, nullptr); }

void QijCAst::addError(QijCompContext* ctx, int messageId, const char* argument) {
    ctx->addError(QijNewCompilerError(ctx->getVM(), messageId, argument, startPos, endPos));
}

QijRExpression* QijCAst::compileOptional(QijCompContext* ctx, QijCExpression* expr) {
    if (!expr) return new QijRUndef();
    return expr->compile(ctx);
}

QijRExpression** QijCExpression::compileArray(QijCompContext* ctx, QijCArray<QijCExpression*>* array) {
    int n = array ? array->count : 0;
    QijRExpression** result = new QijRExpression*[n > 0 ? n : 1];
    for (int i = 0; i < n; ++i) {
        result[i] = array->items[i]->compile(ctx);
        if (!result[i]) {
            for (int j = 0; j < i; ++j) delete result[j];
            delete[] result;
            return nullptr;
        }
    }
    return result;
}

QijOperator QijCExpression::translateUnaryOperator(QijTokenType token) {
    switch (token) {
        case QIJ_TK_TYPEOF: return QIJ_OP_TYPEOF;
        case QIJ_TK_VOID: return QIJ_OP_VOID;
        case QIJ_TK_ADD: return QIJ_OP_ADD;
        case QIJ_TK_SUB: return QIJ_OP_SUB;
        case QIJ_TK_BITNOT: return QIJ_OP_BITNOT;
        case QIJ_TK_LOGNOT: return QIJ_OP_LOGNOT;
        case QIJ_TK_INC: return QIJ_OP_ADD;
        case QIJ_TK_DEC: return QIJ_OP_SUB;
        default:
            QijConfig::InternalError("cannot translate unary operator token", "src/astexpr", 174);
            return QIJ_OP_VOID;
    }
}

QijOperator QijCExpression::translateBinaryOperator(QijTokenType token, int& isAssignment) {
    isAssignment = 0;
    switch (token) {
        case QIJ_TK_COMMA: return QIJ_OP_COMMA;
        case QIJ_TK_ADD: return QIJ_OP_ADD;
        case QIJ_TK_SUB: return QIJ_OP_SUB;
        case QIJ_TK_MUL: return QIJ_OP_MUL;
        case QIJ_TK_DIV: return QIJ_OP_DIV;
        case QIJ_TK_MOD: return QIJ_OP_MOD;
        case QIJ_TK_BITAND: return QIJ_OP_BITAND;
        case QIJ_TK_BITOR: return QIJ_OP_BITOR;
        case QIJ_TK_BITXOR: return QIJ_OP_BITXOR;
        case QIJ_TK_LEFTSHIFT: return QIJ_OP_LSHIFT;
        case QIJ_TK_RIGHTSHIFT: return QIJ_OP_RSHIFT;
        case QIJ_TK_URIGHTSHIFT: return QIJ_OP_URSHIFT;
        case QIJ_TK_EQ: return QIJ_OP_EQ;
        case QIJ_TK_NEQ: return QIJ_OP_NEQ;
        case QIJ_TK_LE: return QIJ_OP_LE;
        case QIJ_TK_GE: return QIJ_OP_GE;
        case QIJ_TK_LT: return QIJ_OP_LT;
        case QIJ_TK_GT: return QIJ_OP_GT;
        case QIJ_TK_LOGAND: return QIJ_OP_LOGAND;
        case QIJ_TK_LOGOR: return QIJ_OP_LOGOR;
        default: break;
    }
    isAssignment = 1;
    switch (token) {
        case QIJ_TK_ASS: return QIJ_OP_ASSIGN;
        case QIJ_TK_ADDASS: return QIJ_OP_ADD;
        case QIJ_TK_SUBASS: return QIJ_OP_SUB;
        case QIJ_TK_MULASS: return QIJ_OP_MUL;
        case QIJ_TK_DIVASS: return QIJ_OP_DIV;
        case QIJ_TK_MODASS: return QIJ_OP_MOD;
        case QIJ_TK_BITANDASS: return QIJ_OP_BITAND;
        case QIJ_TK_BITORASS: return QIJ_OP_BITOR;
        case QIJ_TK_BITXORASS: return QIJ_OP_BITXOR;
        case QIJ_TK_LEFTSHIFTASS: return QIJ_OP_LSHIFT;
        case QIJ_TK_RIGHTSHIFTASS: return QIJ_OP_RSHIFT;
        case QIJ_TK_URIGHTSHIFTASS: return QIJ_OP_URSHIFT;
        default: break;
    }
    isAssignment = 0;
    QijConfig::InternalError("cannot translate binary operator token", "src/astexpr", 272);
    return QIJ_OP_COMMA;
}

QijCLValue* QijCExpression::compileAsLValue(QijCompContext* ctx) {
    addError(ctx, COM_NOT_LVALUE);
    return nullptr;
}

// ------------------------------------------------------------------ lvalues

void QijCLValue::reset() {
    if (_isReset) QijConfig::AssertFailed("!_isReset", "src/astexpr", 784);
    _isReset = 1;
}

QijRLValue* QijCLocalVarLValue::getLValue(QijCompContext*) {
    reset();
    return new QijRLocalVarLValue(index);
}
QijRExpression* QijCLocalVarLValue::getGetter(QijCompContext*) {
    reset();
    return new QijRLocalVarGet(index);
}
QijRExpression* QijCLocalVarLValue::getSetter(QijCompContext*, QijRExpression* valueExpr) {
    reset();
    return new QijRLocalVarSet(index, valueExpr);
}
void QijCLocalVarLValue::debugPrintAux(std::ostream& os) { os << "<LocalVariable " << index << ">"; }

static QijHSymbolPtr symbolOf(QijCompContext* ctx, QijCIdent* ident) {
    QijHSymbolPtr s;
    ctx->getSymbol(ident, s);
    return s;
}

QijRLValue* QijCVarLValue::getLValue(QijCompContext* ctx) {
    reset();
    return new QijRVarLValue(symbolOf(ctx, ident));
}
QijRExpression* QijCVarLValue::getGetter(QijCompContext* ctx) {
    reset();
    return new QijRVarGet(symbolOf(ctx, ident));
}
QijRExpression* QijCVarLValue::getSetter(QijCompContext* ctx, QijRExpression* valueExpr) {
    reset();
    return new QijRVarSet(symbolOf(ctx, ident), valueExpr);
}
void QijCVarLValue::debugPrintAux(std::ostream& os) { os << "<Variable " << ident->text << ">"; }

QijRLValue* QijCNamedPropertyLValue::getLValue(QijCompContext* ctx) {
    reset();
    return new QijRNamedPropertyLValue(object, symbolOf(ctx, ident));
}
QijRExpression* QijCNamedPropertyLValue::getGetter(QijCompContext* ctx) {
    reset();
    return new QijRNamedPropertyGet(object, symbolOf(ctx, ident));
}
QijRExpression* QijCNamedPropertyLValue::getSetter(QijCompContext* ctx, QijRExpression* valueExpr) {
    reset();
    return new QijRNamedPropertySet(object, symbolOf(ctx, ident), valueExpr);
}
void QijCNamedPropertyLValue::debugPrintAux(std::ostream& os) {
    os << "<NamedProperty ";
    object->debugPrint(os);
    os << "." << ident->text << ">";
}

QijRLValue* QijCPropertyLValue::getLValue(QijCompContext*) {
    reset();
    return new QijRPropertyLValue(object, keyExpr);
}
QijRExpression* QijCPropertyLValue::getGetter(QijCompContext*) {
    reset();
    return new QijRPropertyGet(object, keyExpr);
}
QijRExpression* QijCPropertyLValue::getSetter(QijCompContext*, QijRExpression* valueExpr) {
    reset();
    return new QijRPropertySet(object, keyExpr, valueExpr);
}
void QijCPropertyLValue::debugPrintAux(std::ostream& os) {
    os << "<Property ";
    object->debugPrint(os);
    os << ".";
    keyExpr->debugPrint(os);
    os << ">";
}

QijCLValue* QijCIdent::compileAsLValue(QijCompContext* ctx) {
    QijHeap* heap = ctx->getTempHeap();
    if (ctx->_inWith) return new (heap) QijCVarLValue(this);
    QijHSymbolPtr symbol;
    ctx->getSymbol(this, symbol);
    int index = ctx->getVarIndex(symbol);
    if (index >= 0) return new (heap) QijCLocalVarLValue(index);
    return new (heap) QijCVarLValue(this);
}

QijRExpression* QijCLValueExp::compile(QijCompContext* ctx) {
    QijCLValue* lv = compileAsLValue(ctx);
    if (!lv) return nullptr;
    return lv->getGetter(ctx);
}

QijCLValue* QijCVarRef::compileAsLValue(QijCompContext* ctx) { return ident->compileAsLValue(ctx); }
void QijCVarRef::debugPrintAux(std::ostream& os) { os << ident->text; }

QijCLValue* QijCPropertyRef::compileAsLValue(QijCompContext* ctx) {
    QijRExpression* obj = object->compile(ctx);
    if (!obj) return nullptr;
    return new (ctx->getTempHeap()) QijCNamedPropertyLValue(obj, name);
}
void QijCPropertyRef::debugPrintAux(std::ostream& os) {
    os << "(";
    object->debugPrint(os);
    os << ")." << name->text;
}

QijCLValue* QijCArrayRef::compileAsLValue(QijCompContext* ctx) {
    QijRExpression* obj = object->compile(ctx);
    if (!obj) return nullptr;
    if (!indexes || indexes->count != 1) {
        addError(ctx, COM_NOT_ONE_INDEX);
        delete obj;
        return nullptr;
    }
    QijRExpression* key = indexes->items[0]->compile(ctx);
    if (!key) {
        delete obj;
        return nullptr;
    }
    return new (ctx->getTempHeap()) QijCPropertyLValue(obj, key);
}

static void printList(std::ostream& os, QijCArray<QijCExpression*>* list) {
    if (!list) return;
    for (int i = 0; i < list->count; ++i) {
        if (i) os << ",";
        list->items[i]->debugPrint(os);
    }
}

void QijCArrayRef::debugPrintAux(std::ostream& os) {
    os << "((";
    object->debugPrint(os);
    os << ")[";
    printList(os, indexes);
    os << "])";
}

// ------------------------------------------------------- literals, keywords

QijRExpression* QijCNull::compile(QijCompContext* ctx) { return new QijRLiteral(ctx->getVM()->_null); }
void QijCNull::debugPrintAux(std::ostream& os) { os << "null"; }
QijRExpression* QijCTrue::compile(QijCompContext* ctx) { return new QijRLiteral(ctx->getVM()->_true); }
void QijCTrue::debugPrintAux(std::ostream& os) { os << "true"; }
QijRExpression* QijCFalse::compile(QijCompContext* ctx) { return new QijRLiteral(ctx->getVM()->_false); }
void QijCFalse::debugPrintAux(std::ostream& os) { os << "false"; }
QijRExpression* QijCThis::compile(QijCompContext*) { return new QijRLocalVarGet(0); }
void QijCThis::debugPrintAux(std::ostream& os) { os << "this"; }
QijRExpression* QijCArguments::compile(QijCompContext*) { return new QijRArguments(); }
void QijCArguments::debugPrintAux(std::ostream& os) { os << "arguments"; }

QijRExpression* QijCIntLiteral::compile(QijCompContext* ctx) {
    return new QijRLiteral(ctx->getVM()->makeNumber((double)value));
}
void QijCIntLiteral::debugPrintAux(std::ostream& os) { os << value; }

QijRExpression* QijCFloatLiteral::compile(QijCompContext* ctx) {
    return new QijRLiteral(ctx->getVM()->makeNumber(value));
}
void QijCFloatLiteral::debugPrintAux(std::ostream& os) { os << value; }

QijRExpression* QijCStringLiteral::compile(QijCompContext* ctx) {
    QijHValuePtr s(new QijHString(ctx->getVM(), (const char*)text, length));
    return new QijRLiteral(s);
}
void QijCStringLiteral::debugPrintAux(std::ostream& os) {
    os << '"';
    os.write(text, length);
    os << '"';
}

// ---------------------------------------------------------------- operators

QijRExpression* QijCUnaryOp::compile(QijCompContext* ctx) {
    switch (token) {
        case QIJ_TK_TYPEOF: case QIJ_TK_VOID: case QIJ_TK_ADD: case QIJ_TK_SUB: case QIJ_TK_BITNOT:
        case QIJ_TK_LOGNOT: {
            QijRExpression* e = operand->compile(ctx);
            if (!e) return nullptr;
            return new QijRUnaryOp(translateUnaryOperator(token), e);
        }
        case QIJ_TK_DELETE: {
            QijCLValue* lv = operand->compileAsLValue(ctx);
            if (!lv) return nullptr;
            return new QijRDelete(lv->getLValue(ctx));
        }
        case QIJ_TK_INC:
        case QIJ_TK_DEC: {
            QijCLValue* lv = operand->compileAsLValue(ctx);
            if (!lv) return nullptr;
            QijRLValue* target = lv->getLValue(ctx);
            QijRExpression* one = new QijRLiteral(ctx->getVM()->makeNumber(1));
            QijOperator op = token == QIJ_TK_INC ? QIJ_OP_ADD : QIJ_OP_SUB;
            if (postfix) return new QijRLValueBinaryOp(op, target, one);
            return new QijRLValueBinaryOpPre(op, target, one);
        }
        default:
            QijConfig::InternalError("unknown unary operator", "src/astexpr", 550);
            return new QijRUndef();
    }
}

void QijCUnaryOp::debugPrintAux(std::ostream& os) {
    const char* text = QijToken::GetKeywordText(token);
    os << "(";
    if (postfix) {
        operand->debugPrint(os);
        if (text) os << text;
    } else {
        if (text) os << text;
        operand->debugPrint(os);
    }
    os << ")";
}

QijRExpression* QijCBinaryOp::compile(QijCompContext* ctx) {
    QijRExpression* r = right->compile(ctx);
    if (!r) return nullptr;
    int isAssignment = 0;
    QijOperator op = translateBinaryOperator(token, isAssignment);
    if (isAssignment) {
        QijCLValue* lv = left->compileAsLValue(ctx);
        if (!lv) {
            delete r;
            return nullptr;
        }
        if (op == QIJ_OP_ASSIGN) return lv->getSetter(ctx, r);
        return new QijRLValueBinaryOpPre(op, lv->getLValue(ctx), r);
    }
    QijRExpression* l = left->compile(ctx);
    if (!l) {
        delete r;
        return nullptr;
    }
    switch (op) {
        case QIJ_OP_LOGAND: return new QijRLogAnd(l, r);
        case QIJ_OP_LOGOR: return new QijRLogOr(l, r);
        case QIJ_OP_COMMA: return new QijRComma(l, r);
        default: return new QijRBinaryOp(op, l, r);
    }
}

void QijCBinaryOp::debugPrintAux(std::ostream& os) {
    const char* text = QijToken::GetKeywordText(token);
    os << "(";
    left->debugPrint(os);
    if (text) os << text;
    right->debugPrint(os);
    os << ")";
}

QijRExpression* QijCIfExpr::compile(QijCompContext* ctx) {
    QijRExpression* c = condition->compile(ctx);
    if (!c) return nullptr;
    QijRExpression* t = ifTrue->compile(ctx);
    if (!t) {
        delete c;
        return nullptr;
    }
    QijRExpression* f = ifFalse->compile(ctx);
    if (!f) {
        delete c;
        delete t;
        return nullptr;
    }
    return new QijRIfExpr(c, t, f);
}

void QijCIfExpr::debugPrintAux(std::ostream& os) {
    os << "(";
    condition->debugPrint(os);
    os << "?";
    ifTrue->debugPrint(os);
    os << ":";
    ifFalse->debugPrint(os);
    os << ")";
}

// ----------------------------------------------------- calls, construction

template <class General, class C0, class C1, class C2, class C3, class C4, class C5>
static QijRExpression* makeByArity(QijRExpression* callee, int n, QijRExpression** args) {
    QijRExpression* r;
    switch (n) {
        case 0: r = new C0(callee, args); break;
        case 1: r = new C1(callee, args); break;
        case 2: r = new C2(callee, args); break;
        case 3: r = new C3(callee, args); break;
        case 4: r = new C4(callee, args); break;
        case 5: r = new C5(callee, args); break;
        default: return new General(callee, n, args);
    }
    delete[] args;
    return r;
}

QijRExpression* QijCNew::compile(QijCompContext* ctx) {
    QijRExpression* c = constructor->compile(ctx);
    if (!c) return nullptr;
    QijRExpression** a = compileArray(ctx, args);
    if (!a) {
        delete c;
        return nullptr;
    }
    return makeByArity<QijRNew, QijRNew0, QijRNew1, QijRNew2, QijRNew3, QijRNew4, QijRNew5>(c, args ? args->count : 0,
                                                                                            a);
}

void QijCNew::debugPrintAux(std::ostream& os) {
    os << "new (";
    constructor->debugPrint(os);
    os << ")(";
    printList(os, args);
    os << ")";
}

QijRExpression* QijCFunCall::compile(QijCompContext* ctx) {
    QijRExpression* c = callee->compile(ctx);
    if (!c) return nullptr;
    QijRExpression** a = compileArray(ctx, args);
    if (!a) {
        delete c;
        return nullptr;
    }
    return makeByArity<QijRFunCall, QijRFunCall0, QijRFunCall1, QijRFunCall2, QijRFunCall3, QijRFunCall4,
                       QijRFunCall5>(c, args ? args->count : 0, a);
}

void QijCFunCall::debugPrintAux(std::ostream& os) {
    os << "((";
    callee->debugPrint(os);
    os << ")(";
    printList(os, args);
    os << "))";
}
