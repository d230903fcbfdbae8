// Syntax nodes of the script language. They live in the machine's temporary
// heap for one top-level statement and compile themselves into executable
// nodes.
#ifndef KAL_SCRIPT_COMPILER_AST_H
#define KAL_SCRIPT_COMPILER_AST_H

#include <cstddef>
#include <iosfwd>

#include "script/compiler/tokenizer.h"
#include "script/runtime/base.h"

class QijHeap;
class QijCompContext;
class QijCommandCompContext;
class QijRCode;
class QijRExpression;
class QijRStatement;
class QijRLValue;

template <class T>
struct QijCArray {
    int count;
    T* items;
};

// Root of syntax nodes; memory comes from a heap and is never freed one by one.
class QijCAst {
public:
    QijCAst() : startPos(-1), endPos(-1) {}
    virtual ~QijCAst() {}
    virtual int isVarDeclaration() { return 0; }
    virtual void debugPrintAux(std::ostream& os) = 0;
    // With "PrintLoc" on, prefixed by "<line-column>" of the node.
    void debugPrint(std::ostream& os);
    // Positions of the text being parsed, which dumps of its nodes map to
    // lines and columns; set by the parser for its lifetime.
    static void SetDumpPositions(const class QijPositionRecord* record);
    static const QijPositionRecord* GetDumpPositions();

    void addError(QijCompContext* ctx, int messageId);
    void addError(QijCompContext* ctx, int messageId, const char* argument);
    QijRExpression* compileOptional(QijCompContext* ctx, class QijCExpression* expr);

    static void* operator new(size_t size, QijHeap* heap);
    static void operator delete(void*, QijHeap*) {}
    static void operator delete(void*) {}

    int startPos;
    int endPos;
};

// Identifier text copied into the heap; not a syntax node.
class QijCIdent {
public:
    QijCIdent(QijHeap* heap, const char* text, int length);
    static void* operator new(size_t size, QijHeap* heap);
    static void operator delete(void*, QijHeap*) {}
    static void operator delete(void*) {}

    class QijCLValue* compileAsLValue(QijCompContext* ctx);

    char* text;
    int length;
    int startPos;
    int endPos;
};

// ----------------------------------------------------------------- lvalues

class QijCLValue : public QijCAst {
public:
    QijCLValue() : _isReset(0) {}
    virtual QijRLValue* getLValue(QijCompContext* ctx) = 0;
    virtual QijRExpression* getGetter(QijCompContext* ctx) = 0;
    virtual QijRExpression* getSetter(QijCompContext* ctx, QijRExpression* valueExpr) = 0;
    void reset();

    int _isReset;
};

class QijCLocalVarLValue : public QijCLValue {
public:
    explicit QijCLocalVarLValue(int index) : index(index) {}
    QijRLValue* getLValue(QijCompContext* ctx) override;
    QijRExpression* getGetter(QijCompContext* ctx) override;
    QijRExpression* getSetter(QijCompContext* ctx, QijRExpression* valueExpr) override;
    void debugPrintAux(std::ostream& os) override;
    int index;
};

class QijCVarLValue : public QijCLValue {
public:
    explicit QijCVarLValue(QijCIdent* ident) : ident(ident) {}
    QijRLValue* getLValue(QijCompContext* ctx) override;
    QijRExpression* getGetter(QijCompContext* ctx) override;
    QijRExpression* getSetter(QijCompContext* ctx, QijRExpression* valueExpr) override;
    void debugPrintAux(std::ostream& os) override;
    QijCIdent* ident;
};

class QijCNamedPropertyLValue : public QijCLValue {
public:
    QijCNamedPropertyLValue(QijRExpression* object, QijCIdent* ident) : object(object), ident(ident) {}
    QijRLValue* getLValue(QijCompContext* ctx) override;
    QijRExpression* getGetter(QijCompContext* ctx) override;
    QijRExpression* getSetter(QijCompContext* ctx, QijRExpression* valueExpr) override;
    void debugPrintAux(std::ostream& os) override;
    QijRExpression* object;
    QijCIdent* ident;
};

class QijCPropertyLValue : public QijCLValue {
public:
    QijCPropertyLValue(QijRExpression* object, QijRExpression* keyExpr) : object(object), keyExpr(keyExpr) {}
    QijRLValue* getLValue(QijCompContext* ctx) override;
    QijRExpression* getGetter(QijCompContext* ctx) override;
    QijRExpression* getSetter(QijCompContext* ctx, QijRExpression* valueExpr) override;
    void debugPrintAux(std::ostream& os) override;
    QijRExpression* object;
    QijRExpression* keyExpr;
};

// ------------------------------------------------------------- expressions

class QijCExpression : public QijCAst {
public:
    virtual QijRExpression* compile(QijCompContext* ctx) = 0;
    virtual QijCLValue* compileAsLValue(QijCompContext* ctx);

    // Compiled elements in a new array (new[]); null after the first failure.
    static QijRExpression** compileArray(QijCompContext* ctx, QijCArray<QijCExpression*>* array);
    static QijOperator translateUnaryOperator(QijTokenType token);
    static QijOperator translateBinaryOperator(QijTokenType token, int& isAssignment);
};

class QijCNull : public QijCExpression {
public:
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
};
class QijCTrue : public QijCExpression {
public:
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
};
class QijCFalse : public QijCExpression {
public:
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
};
class QijCThis : public QijCExpression {
public:
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
};
class QijCArguments : public QijCExpression {
public:
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
};

class QijCIntLiteral : public QijCExpression {
public:
    explicit QijCIntLiteral(int value) : value(value) {}
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    int value;
};

class QijCFloatLiteral : public QijCExpression {
public:
    explicit QijCFloatLiteral(double value) : value(value) {}
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    double value;
};

class QijCStringLiteral : public QijCExpression {
public:
    QijCStringLiteral(char* text, int length) : text(text), length(length) {}
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    char* text;
    int length;
};

class QijCUnaryOp : public QijCExpression {
public:
    QijCUnaryOp(QijTokenType token, int postfix, QijCExpression* operand)
        : token(token), postfix(postfix), operand(operand) {}
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijTokenType token;
    int postfix;
    QijCExpression* operand;
};

class QijCBinaryOp : public QijCExpression {
public:
    QijCBinaryOp(QijTokenType token, QijCExpression* left, QijCExpression* right)
        : token(token), left(left), right(right) {}
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijTokenType token;
    QijCExpression* left;
    QijCExpression* right;
};

class QijCIfExpr : public QijCExpression {
public:
    QijCIfExpr(QijCExpression* condition, QijCExpression* ifTrue, QijCExpression* ifFalse)
        : condition(condition), ifTrue(ifTrue), ifFalse(ifFalse) {}
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCExpression* condition;
    QijCExpression* ifTrue;
    QijCExpression* ifFalse;
};

class QijCNew : public QijCExpression {
public:
    QijCNew(QijCExpression* constructor, QijCArray<QijCExpression*>* args) : constructor(constructor), args(args) {}
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCExpression* constructor;
    QijCArray<QijCExpression*>* args;
};

class QijCFunCall : public QijCExpression {
public:
    QijCFunCall(QijCExpression* callee, QijCArray<QijCExpression*>* args) : callee(callee), args(args) {}
    QijRExpression* compile(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCExpression* callee;
    QijCArray<QijCExpression*>* args;
};

class QijCLValueExp : public QijCExpression {
public:
    QijRExpression* compile(QijCompContext* ctx) override;
};

class QijCVarRef : public QijCLValueExp {
public:
    explicit QijCVarRef(QijCIdent* ident) : ident(ident) {}
    QijCLValue* compileAsLValue(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCIdent* ident;
};

class QijCPropertyRef : public QijCLValueExp {
public:
    QijCPropertyRef(QijCExpression* object, QijCIdent* name) : object(object), name(name) {}
    QijCLValue* compileAsLValue(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCExpression* object;
    QijCIdent* name;
};

class QijCArrayRef : public QijCLValueExp {
public:
    QijCArrayRef(QijCExpression* object, QijCArray<QijCExpression*>* indexes) : object(object), indexes(indexes) {}
    QijCLValue* compileAsLValue(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCExpression* object;
    QijCArray<QijCExpression*>* indexes;
};

// -------------------------------------------------------------- statements

class QijCStatement : public QijCAst {
public:
    virtual QijRStatement* compileInner(QijCompContext* ctx) = 0;
    virtual QijRStatement* compileAsBody(QijCompContext* ctx) { return compileInner(ctx); }
    virtual void addLocalsAux(QijCompContext* ctx) {}
    virtual QijRStatement* compile(QijCommandCompContext* ctx);

    int addLocals(QijCompContext* ctx);
    QijRStatement* addLocalsAndCompile(QijCompContext* ctx);
    QijRStatement* compileAsLoopBody(QijCompContext* ctx);
    // Compiled statements in a new array (new[]); null when any failed.
    static QijRStatement** compileArray(QijCompContext* ctx, QijCArray<QijCStatement*>* array);
    int getLine(QijCompContext* ctx) const;
};

class QijCCompound : public QijCStatement {
public:
    explicit QijCCompound(QijCArray<QijCStatement*>* statements) : statements(statements) {}
    QijRStatement* compileInner(QijCompContext* ctx) override;
    QijRStatement* compileAsBody(QijCompContext* ctx) override;
    void addLocalsAux(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    // Takes the array (new[]) of count statements.
    static QijRStatement* MakeSequence(int line, int count, QijRStatement** array);
    QijCArray<QijCStatement*>* statements;
};

class QijCIfElse : public QijCStatement {
public:
    QijCIfElse(QijCExpression* condition, QijCStatement* thenStmt, QijCStatement* elseStmt)
        : condition(condition), thenStmt(thenStmt), elseStmt(elseStmt) {}
    QijRStatement* compileInner(QijCompContext* ctx) override;
    void addLocalsAux(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCExpression* condition;
    QijCStatement* thenStmt;
    QijCStatement* elseStmt;
};

class QijCWhile : public QijCStatement {
public:
    QijCWhile(QijCExpression* condition, QijCStatement* body) : condition(condition), body(body) {}
    QijRStatement* compileInner(QijCompContext* ctx) override;
    void addLocalsAux(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCExpression* condition;
    QijCStatement* body;
};

class QijCWith : public QijCStatement {
public:
    QijCWith(QijCExpression* object, QijCStatement* body) : object(object), body(body) {}
    QijRStatement* compileInner(QijCompContext* ctx) override;
    void addLocalsAux(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCExpression* object;
    QijCStatement* body;
};

class QijCEmpty : public QijCStatement {
public:
    QijRStatement* compileInner(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
};

class QijCBreak : public QijCStatement {
public:
    QijRStatement* compileInner(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
};

class QijCContinue : public QijCStatement {
public:
    QijRStatement* compileInner(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
};

class QijCReturn : public QijCStatement {
public:
    explicit QijCReturn(QijCExpression* valueExpr) : valueExpr(valueExpr) {}
    QijRStatement* compileInner(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCExpression* valueExpr;
};

class QijCExprStatement : public QijCStatement {
public:
    explicit QijCExprStatement(QijCExpression* expr) : expr(expr) {}
    QijRStatement* compileInner(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCExpression* expr;
};

class QijCDeclVar {
public:
    QijCDeclVar(QijCIdent* ident, QijCExpression* init) : ident(ident), init(init) {}
    static void* operator new(size_t size, QijHeap* heap);
    static void operator delete(void*, QijHeap*) {}
    static void operator delete(void*) {}
    QijRExpression* compileAsAssigment(QijCompContext* ctx);
    QijCIdent* ident;
    QijCExpression* init;
};

class QijCVarDeclaration : public QijCStatement {
public:
    explicit QijCVarDeclaration(QijCArray<QijCDeclVar*>* decls) : decls(decls) {}
    int isVarDeclaration() override { return 1; }
    QijRStatement* compileInner(QijCompContext* ctx) override;
    void addLocalsAux(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    void debugPrintDecls(std::ostream& os);
    QijRExpression* compileAsExpression(QijCompContext* ctx);
    QijCLValue* compileAsLValue(QijCompContext* ctx);
    QijCArray<QijCDeclVar*>* decls;
};

class QijCFor : public QijCStatement {};

class QijCForLoop : public QijCFor {
public:
    QijCForLoop(QijCAst* init, QijCExpression* condition, QijCExpression* update, QijCStatement* body)
        : init(init), condition(condition), update(update), body(body) {}
    QijRStatement* compileInner(QijCompContext* ctx) override;
    void addLocalsAux(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCAst* init;   // null, a QijCVarDeclaration or a QijCExpression
    QijCExpression* condition;
    QijCExpression* update;
    QijCStatement* body;
};

class QijCForIn : public QijCFor {
public:
    QijCForIn(QijCAst* loopVar, QijCExpression* object, QijCStatement* body)
        : loopVar(loopVar), object(object), body(body) {}
    QijRStatement* compileInner(QijCompContext* ctx) override;
    void addLocalsAux(QijCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    QijCAst* loopVar;   // a QijCVarDeclaration or a QijCExpression
    QijCExpression* object;
    QijCStatement* body;
};

class QijCFunDeclaration : public QijCStatement {
public:
    QijCFunDeclaration(int isStatic, QijCIdent* ident, QijCArray<QijCIdent*>* params, QijCCompound* body)
        : isStatic(isStatic), ident(ident), params(params), body(body) {}
    QijRStatement* compileInner(QijCompContext* ctx) override;
    QijRStatement* compile(QijCommandCompContext* ctx) override;
    void debugPrintAux(std::ostream& os) override;
    int isStatic;
    QijCIdent* ident;
    QijCArray<QijCIdent*>* params;
    QijCCompound* body;
};

#endif
