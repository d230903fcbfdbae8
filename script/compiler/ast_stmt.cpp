#include <ostream>
#include <string>

#include "script/compiler/ast.h"
#include "script/compiler/compiler.h"
#include "script/compiler/compiler_error.h"
#include "script/compiler/rcode.h"
#include "script/runtime/config.h"
#include "script/runtime/vm.h"

// ------------------------------------------------------------ entry points

int QijCStatement::getLine(QijCompContext* ctx) const { return ctx->getLineno(startPos); }

QijRStatement* QijCStatement::compile(QijCommandCompContext* ctx) {
    if (ctx->_functionsOnly) {
        addError(ctx, COM_FUNCTION_DEF_ONLY);
        return nullptr;
    }
    return addLocalsAndCompile(ctx);
}

QijRStatement* QijCFunDeclaration::compile(QijCommandCompContext* ctx) {
    if (ctx->_noFunctions) {
        addError(ctx, COM_FORBIDDEN_FUNCTION_DEF);
        return nullptr;
    }
    return addLocalsAndCompile(ctx);
}

int QijCStatement::addLocals(QijCompContext* ctx) {
    ctx->_declAbandoned = 0;
    addLocalsAux(ctx);
    int abandoned = ctx->_declAbandoned;
    ctx->_declAbandoned = 0;
    return abandoned;
}

QijRStatement* QijCStatement::addLocalsAndCompile(QijCompContext* ctx) {
    int abandoned = addLocals(ctx);
    QijRStatement* r = compileAsBody(ctx);
    if (abandoned) {
        delete r;
        return nullptr;
    }
    return r;
}

QijRStatement* QijCStatement::compileAsLoopBody(QijCompContext* ctx) {
    int saved = ctx->_inLoop;
    ctx->_inLoop = 1;
    QijRStatement* r = compileInner(ctx);
    ctx->_inLoop = saved;
    return r;
}

QijRStatement** QijCStatement::compileArray(QijCompContext* ctx, QijCArray<QijCStatement*>* array) {
    int n = array ? array->count : 0;
    QijRStatement** result = new QijRStatement*[n > 0 ? n : 1];
    bool failed = false;
    for (int i = 0; i < n; ++i) {
        result[i] = array->items[i]->compileInner(ctx);
        if (!result[i]) failed = true;
    }
    if (failed) {
        for (int i = 0; i < n; ++i) delete result[i];
        delete[] result;
        return nullptr;
    }
    return result;
}

// ------------------------------------------------------------------ blocks

QijRStatement* QijCCompound::MakeSequence(int line, int count, QijRStatement** array) {
    QijRStatement* r;
    switch (count) {
        case 0: r = new QijREmpty(line); break;
        case 1: r = new QijRSequence1(line, array); break;
        case 2: r = new QijRSequence2(line, array); break;
        case 3: r = new QijRSequence3(line, array); break;
        case 4: r = new QijRSequence4(line, array); break;
        case 5: r = new QijRSequence5(line, array); break;
        default: return new QijRSequence(line, count, array);
    }
    delete[] array;
    return r;
}

QijRStatement* QijCCompound::compileInner(QijCompContext* ctx) {
    QijRStatement** array = compileArray(ctx, statements);
    if (!array) return nullptr;
    return MakeSequence(getLine(ctx), statements->count, array);
}

QijRStatement* QijCCompound::compileAsBody(QijCompContext* ctx) {
    QijRStatement** array = compileArray(ctx, statements);
    if (!array) return nullptr;
    int n = statements->count;
    QijRStatement** all = new QijRStatement*[n + 1];
    for (int i = 0; i < n; ++i) all[i] = array[i];
    delete[] array;
    all[n] = new QijREmpty(ctx->getLineno(endPos > startPos ? endPos - 1 : endPos));
    return MakeSequence(getLine(ctx), n + 1, all);
}

void QijCCompound::addLocalsAux(QijCompContext* ctx) {
    for (int i = 0; i < statements->count && !ctx->_declAbandoned; ++i) statements->items[i]->addLocalsAux(ctx);
}

void QijCCompound::debugPrintAux(std::ostream& os) {
    os << "{";
    for (int i = 0; i < statements->count; ++i) statements->items[i]->debugPrint(os);
    os << "}";
}

// ----------------------------------------------------- simple statements

QijRStatement* QijCEmpty::compileInner(QijCompContext* ctx) { return new QijREmpty(getLine(ctx)); }
void QijCEmpty::debugPrintAux(std::ostream& os) { os << ";"; }

QijRStatement* QijCBreak::compileInner(QijCompContext* ctx) {
    if (!ctx->_inLoop) {
        addError(ctx, COM_BREAK_OUTSIDE_LOOP);
        return nullptr;
    }
    return new QijRBreak(getLine(ctx));
}
void QijCBreak::debugPrintAux(std::ostream& os) { os << "break;"; }

QijRStatement* QijCContinue::compileInner(QijCompContext* ctx) {
    if (!ctx->_inLoop) {
        addError(ctx, COM_CONTINUE_OUTSIDE_LOOP);
        return nullptr;
    }
    return new QijRContinue(getLine(ctx));
}
void QijCContinue::debugPrintAux(std::ostream& os) { os << "continue;"; }

QijRStatement* QijCReturn::compileInner(QijCompContext* ctx) {
    if (!ctx->inFunction()) {
        addError(ctx, COM_RETURN_OUTSIDE_FUN);
        return nullptr;
    }
    QijRExpression* value = compileOptional(ctx, valueExpr);
    if (!value) return nullptr;
    return new QijRReturn(getLine(ctx), value);
}
void QijCReturn::debugPrintAux(std::ostream& os) {
    os << "return";
    if (valueExpr) {
        os << " ";
        valueExpr->debugPrint(os);
    }
    os << ";";
}

QijRStatement* QijCExprStatement::compileInner(QijCompContext* ctx) {
    QijRExpression* e = expr->compile(ctx);
    if (!e) return nullptr;
    return new QijRExprStatement(getLine(ctx), e);
}
void QijCExprStatement::debugPrintAux(std::ostream& os) {
    expr->debugPrint(os);
    os << ";";
}

// ------------------------------------------------------------ conditionals

QijRStatement* QijCIfElse::compileInner(QijCompContext* ctx) {
    QijRExpression* c = condition->compile(ctx);
    QijRStatement* t = thenStmt->compileInner(ctx);
    QijRStatement* e = elseStmt ? elseStmt->compileInner(ctx) : nullptr;
    if (!c || !t || (elseStmt && !e)) {
        delete c;
        delete t;
        delete e;
        return nullptr;
    }
    if (!elseStmt) return new QijRIf(getLine(ctx), c, t);
    return new QijRIfElse(getLine(ctx), c, t, e);
}

void QijCIfElse::addLocalsAux(QijCompContext* ctx) {
    thenStmt->addLocalsAux(ctx);
    if (elseStmt && !ctx->_declAbandoned) elseStmt->addLocalsAux(ctx);
}

void QijCIfElse::debugPrintAux(std::ostream& os) {
    os << "if(";
    condition->debugPrint(os);
    os << ")";
    thenStmt->debugPrint(os);
    if (elseStmt) {
        os << "else";
        elseStmt->debugPrint(os);
    }
}

QijRStatement* QijCWhile::compileInner(QijCompContext* ctx) {
    QijRExpression* c = condition->compile(ctx);
    QijRStatement* b = body->compileAsLoopBody(ctx);
    if (!c || !b) {
        delete c;
        delete b;
        return nullptr;
    }
    return new QijRWhile(getLine(ctx), c, b);
}

void QijCWhile::addLocalsAux(QijCompContext* ctx) { body->addLocalsAux(ctx); }

void QijCWhile::debugPrintAux(std::ostream& os) {
    os << "while(";
    condition->debugPrint(os);
    os << ")";
    body->debugPrint(os);
}

QijRStatement* QijCWith::compileInner(QijCompContext* ctx) {
    QijRExpression* o = object->compile(ctx);
    int saved = ctx->_inWith;
    ctx->_inWith = 1;
    QijRStatement* b = body->compileInner(ctx);
    ctx->_inWith = saved;
    if (!o || !b) {
        delete o;
        delete b;
        return nullptr;
    }
    return new QijRWith(getLine(ctx), o, b);
}

void QijCWith::addLocalsAux(QijCompContext* ctx) { body->addLocalsAux(ctx); }

void QijCWith::debugPrintAux(std::ostream& os) {
    os << "with(";
    object->debugPrint(os);
    os << ")";
    body->debugPrint(os);
}

// ------------------------------------------------------------------- loops

QijRStatement* QijCForLoop::compileInner(QijCompContext* ctx) {
    QijRExpression* i;
    if (!init) i = new QijRUndef();
    else if (init->isVarDeclaration()) i = static_cast<QijCVarDeclaration*>(init)->compileAsExpression(ctx);
    else i = static_cast<QijCExpression*>(init)->compile(ctx);
    QijRExpression* c = condition ? condition->compile(ctx) : new QijRLiteral(ctx->getVM()->_true);
    QijRExpression* u = compileOptional(ctx, update);
    QijRStatement* b = body->compileAsLoopBody(ctx);
    if (!i || !c || !u || !b) {
        delete i;
        delete c;
        delete u;
        delete b;
        return nullptr;
    }
    return new QijRForLoop(getLine(ctx), i, c, u, b);
}

void QijCForLoop::addLocalsAux(QijCompContext* ctx) {
    if (init && init->isVarDeclaration()) static_cast<QijCVarDeclaration*>(init)->addLocalsAux(ctx);
    if (!ctx->_declAbandoned) body->addLocalsAux(ctx);
}

void QijCForLoop::debugPrintAux(std::ostream& os) {
    os << "for(";
    bool declaration = init && init->isVarDeclaration();
    if (init) init->debugPrint(os);
    if (!declaration) os << ";";
    if (condition) condition->debugPrint(os);
    os << ";";
    if (update) update->debugPrint(os);
    os << ")";
    body->debugPrint(os);
}

QijRStatement* QijCForIn::compileInner(QijCompContext* ctx) {
    QijCLValue* target = loopVar->isVarDeclaration()
                             ? static_cast<QijCVarDeclaration*>(loopVar)->compileAsLValue(ctx)
                             : static_cast<QijCExpression*>(loopVar)->compileAsLValue(ctx);
    QijRLValue* lv = target ? target->getLValue(ctx) : nullptr;
    QijRExpression* o = object->compile(ctx);
    QijRStatement* b = body->compileAsLoopBody(ctx);
    if (!lv || !o || !b) {
        delete lv;
        delete o;
        delete b;
        return nullptr;
    }
    return new QijRForInLoop(getLine(ctx), lv, o, b);
}

void QijCForIn::addLocalsAux(QijCompContext* ctx) {
    if (loopVar->isVarDeclaration()) static_cast<QijCVarDeclaration*>(loopVar)->addLocalsAux(ctx);
    if (!ctx->_declAbandoned) body->addLocalsAux(ctx);
}

void QijCForIn::debugPrintAux(std::ostream& os) {
    os << "for(";
    if (loopVar->isVarDeclaration()) {
        os << "var ";
        static_cast<QijCVarDeclaration*>(loopVar)->debugPrintDecls(os);
    } else {
        loopVar->debugPrint(os);
    }
    os << " in ";
    object->debugPrint(os);
    os << ")";
    body->debugPrint(os);
}

// ------------------------------------------------------------ declarations

QijRExpression* QijCDeclVar::compileAsAssigment(QijCompContext* ctx) {
    QijCLValue* target = ident->compileAsLValue(ctx);
    QijRExpression* value = init ? init->compile(ctx) : new QijRUndef();
    if (!value) return nullptr;
    return target->getSetter(ctx, value);
}

QijRExpression* QijCVarDeclaration::compileAsExpression(QijCompContext* ctx) {
    if (decls->count == 0) return new QijRUndef();
    QijRExpression* chain = nullptr;
    for (int i = 0; i < decls->count; ++i) {
        QijRExpression* e = decls->items[i]->compileAsAssigment(ctx);
        if (!e) {
            delete chain;
            return nullptr;
        }
        chain = chain ? new QijRComma(chain, e) : e;
    }
    return chain;
}

QijCLValue* QijCVarDeclaration::compileAsLValue(QijCompContext* ctx) {
    if (decls->count != 1 || decls->items[0]->init) {
        addError(ctx, COM_BAD_DECL_SYNTAX);
        return nullptr;
    }
    return decls->items[0]->ident->compileAsLValue(ctx);
}

QijRStatement* QijCVarDeclaration::compileInner(QijCompContext* ctx) {
    QijRExpression* e = compileAsExpression(ctx);
    if (!e) return nullptr;
    return new QijRExprStatement(getLine(ctx), e);
}

void QijCVarDeclaration::addLocalsAux(QijCompContext* ctx) {
    bool strict = QijConfig::GetErrorOnReDeclaredVar() != 0;
    for (int i = 0; i < decls->count; ++i) {
        if (strict) {
            if (ctx->addLocalVar(decls->items[i]->ident, COM_VAR_REDECLARED)) {
                ctx->_declAbandoned = 1;
                return;
            }
        } else {
            ctx->putLocalVar(decls->items[i]->ident);
        }
    }
}

void QijCVarDeclaration::debugPrintDecls(std::ostream& os) {
    for (int i = 0; i < decls->count; ++i) {
        if (i) os << ",";
        os << decls->items[i]->ident->text;
        if (decls->items[i]->init) {
            os << "=";
            decls->items[i]->init->debugPrint(os);
        }
    }
}

void QijCVarDeclaration::debugPrintAux(std::ostream& os) {
    os << "var ";
    debugPrintDecls(os);
    os << ";";
}

// -------------------------------------------------------------- functions

QijRStatement* QijCFunDeclaration::compileInner(QijCompContext* ctx) {
    if (ctx->inFunction()) {
        addError(ctx, COM_NESTED_FUNCTION_DEF);
        return nullptr;
    }
    if (ctx->getInvoker() == QIJ_INVOKER_EVAL) {
        addError(ctx, COM_EVAL_FUNCTION_DEF);
        return nullptr;
    }
    if (ctx->getInvoker() == QIJ_INVOKER_DEBUGGER) {
        addError(ctx, COM_DEBUGGER_FUNCTION_DEF);
        return nullptr;
    }
    // Only command contexts open function bodies; any other top-level
    // context is treated like a function body.
    QijCommandCompContext* commandContext = dynamic_cast<QijCommandCompContext*>(ctx);
    if (!commandContext) {
        addError(ctx, COM_NESTED_FUNCTION_DEF);
        return nullptr;
    }
    int failed = 0;
    if (isStatic && ctx->addLocalVar(ident, COM_VAR_REDECLARED)) failed = 1;

    QijVirtualMachine* vm = ctx->getVM();
    QijFunctionCompContext fctx(commandContext, params->count);
    for (int i = 0; i < params->count; ++i)
        if (fctx.addLocalVar(params->items[i], COM_REPEATED_PARAM)) failed = 1;

    QijRStatement* code = body->addLocalsAndCompile(&fctx);
    if (!code) return nullptr;
    if (failed) {
        delete code;
        return nullptr;
    }
    QijFunctionThunk* thunk = fctx.getThunk(code);
    QijHSymbolPtr name;
    ctx->getSymbol(ident, name);
    QijHInterpFunction* function = new QijHInterpFunction(vm, name, thunk);
    QijHValuePtr functionValue(function);
    thunk->setFunction(function);

    QijCLValue* target = ident->compileAsLValue(ctx);
    QijRExpression* setter = target->getSetter(ctx, new QijRLiteral(functionValue));
    return new QijRExprStatement(getLine(ctx), setter);
}

void QijCFunDeclaration::debugPrintAux(std::ostream& os) {
    os << "function " << ident->text << "(";
    for (int i = 0; i < params->count; ++i) {
        if (i) os << ",";
        os << params->items[i]->text;
    }
    os << ")";
    body->debugPrint(os);
}
