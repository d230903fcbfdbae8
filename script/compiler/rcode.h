// Executable nodes: the trees that the interpreter walks. Each node evaluates
// itself; abrupt completion is QIJ_STAT_ERROR with the machine's pending
// exception.
#ifndef KAL_SCRIPT_COMPILER_RCODE_H
#define KAL_SCRIPT_COMPILER_RCODE_H

#include <array>
#include <iosfwd>

#include "script/runtime/base.h"
#include <utility>

#include "script/runtime/hdata.h"

class QijRCode {
public:
    virtual ~QijRCode() {}
    virtual QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) = 0;
    virtual QijStatus evalFunction(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& function,
                                   QijHValuePtr& that);
    virtual const char* getVarGetName() { return nullptr; }
    virtual void debugPrint(std::ostream& os) = 0;

    static QijStatus applyUnaryOp(QijVirtualMachine* vm, QijOperator op, const QijHValuePtr& value,
                                  QijHValuePtr& result);
    static QijStatus applyBinaryOp(QijVirtualMachine* vm, QijOperator op, const QijHValuePtr& left,
                                   const QijHValuePtr& right, QijHValuePtr& result);
};

class QijRExpression : public QijRCode {};

class QijRStatement : public QijRCode {
public:
    explicit QijRStatement(int line) : line(line) {}
    void debugPrint(std::ostream& os) override;
    virtual void debugPrintAux(std::ostream& os) = 0;

    // Records the statement in the frame and counts it for the hooks.
    QijStatus step(QijVirtualMachine* vm);

    int line;
};

// -------------------------------------------------------------- expressions

class QijRLiteral : public QijRExpression {
public:
    explicit QijRLiteral(const QijHValuePtr& value) : value(value) {}
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijHValuePtr value;
};

class QijRUndef : public QijRExpression {
public:
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
};

class QijRArguments : public QijRExpression {
public:
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
};

class QijRLValue;

class QijRDelete : public QijRExpression {
public:
    explicit QijRDelete(QijRLValue* lvalue) : lvalue(lvalue) {}
    ~QijRDelete() override;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijRLValue* lvalue;
};

class QijRUnaryOp : public QijRExpression {
public:
    QijRUnaryOp(QijOperator op, QijRExpression* operand) : op(op), operand(operand) {}
    ~QijRUnaryOp() override { delete operand; }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijOperator op;
    QijRExpression* operand;
};

class QijRBinaryOp : public QijRExpression {
public:
    QijRBinaryOp(QijOperator op, QijRExpression* left, QijRExpression* right) : op(op), left(left), right(right) {}
    ~QijRBinaryOp() override {
        delete left;
        delete right;
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijOperator op;
    QijRExpression* left;
    QijRExpression* right;
};

// Postfix increments: yields the old value.
class QijRLValueBinaryOp : public QijRExpression {
public:
    QijRLValueBinaryOp(QijOperator op, QijRLValue* lvalue, QijRExpression* operand)
        : op(op), lvalue(lvalue), operand(operand) {}
    ~QijRLValueBinaryOp() override;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijOperator op;
    QijRLValue* lvalue;
    QijRExpression* operand;
};

// Compound assignments and prefix increments: yields the new value.
class QijRLValueBinaryOpPre : public QijRExpression {
public:
    QijRLValueBinaryOpPre(QijOperator op, QijRLValue* lvalue, QijRExpression* operand)
        : op(op), lvalue(lvalue), operand(operand) {}
    ~QijRLValueBinaryOpPre() override;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijOperator op;
    QijRLValue* lvalue;
    QijRExpression* operand;
};

class QijRComma : public QijRExpression {
public:
    QijRComma(QijRExpression* first, QijRExpression* second) : first(first), second(second) {}
    ~QijRComma() override {
        delete first;
        delete second;
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* first;
    QijRExpression* second;
};

class QijRLogAnd : public QijRExpression {
public:
    QijRLogAnd(QijRExpression* left, QijRExpression* right) : left(left), right(right) {}
    ~QijRLogAnd() override {
        delete left;
        delete right;
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* left;
    QijRExpression* right;
};

class QijRLogOr : public QijRExpression {
public:
    QijRLogOr(QijRExpression* left, QijRExpression* right) : left(left), right(right) {}
    ~QijRLogOr() override {
        delete left;
        delete right;
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* left;
    QijRExpression* right;
};

class QijRIfExpr : public QijRExpression {
public:
    QijRIfExpr(QijRExpression* condition, QijRExpression* ifTrue, QijRExpression* ifFalse)
        : condition(condition), ifTrue(ifTrue), ifFalse(ifFalse) {}
    ~QijRIfExpr() override {
        delete condition;
        delete ifTrue;
        delete ifFalse;
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* condition;
    QijRExpression* ifTrue;
    QijRExpression* ifFalse;
};

// Calls and constructions: the general node keeps a heap array (new[]).
class QijRNew : public QijRExpression {
public:
    QijRNew(QijRExpression* constructor, int argCount, QijRExpression** args)
        : constructor(constructor), argCount(argCount), args(args) {}
    ~QijRNew() override;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* constructor;
    int argCount;
    QijRExpression** args;
};

template <int N>
class QijRNewN : public QijRExpression {
public:
    QijRNewN(QijRExpression* constructor, QijRExpression** first) : constructor(constructor) {
        for (int i = 0; i < N; ++i) args[i] = first[i];
    }
    ~QijRNewN() override {
        delete constructor;
        for (int i = 0; i < N; ++i) delete args[i];
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* constructor;
    std::array<QijRExpression*, N> args;
};

class QijRNew0 : public QijRNewN<0> { public: using QijRNewN<0>::QijRNewN; };
class QijRNew1 : public QijRNewN<1> { public: using QijRNewN<1>::QijRNewN; };
class QijRNew2 : public QijRNewN<2> { public: using QijRNewN<2>::QijRNewN; };
class QijRNew3 : public QijRNewN<3> { public: using QijRNewN<3>::QijRNewN; };
class QijRNew4 : public QijRNewN<4> { public: using QijRNewN<4>::QijRNewN; };
class QijRNew5 : public QijRNewN<5> { public: using QijRNewN<5>::QijRNewN; };

class QijRAbstractFunCall : public QijRExpression {
public:
    explicit QijRAbstractFunCall(QijRExpression* callee) : callee(callee) {}
    ~QijRAbstractFunCall() override { delete callee; }
    QijRExpression* callee;
};

class QijRFunCall : public QijRAbstractFunCall {
public:
    QijRFunCall(QijRExpression* callee, int argCount, QijRExpression** args)
        : QijRAbstractFunCall(callee), argCount(argCount), args(args) {}
    ~QijRFunCall() override;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    int argCount;
    QijRExpression** args;
};

template <int N>
class QijRFunCallN : public QijRAbstractFunCall {
public:
    QijRFunCallN(QijRExpression* callee, QijRExpression** first) : QijRAbstractFunCall(callee) {
        for (int i = 0; i < N; ++i) args[i] = first[i];
    }
    ~QijRFunCallN() override {
        for (int i = 0; i < N; ++i) delete args[i];
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    std::array<QijRExpression*, N> args;
};

class QijRFunCall0 : public QijRFunCallN<0> { public: using QijRFunCallN<0>::QijRFunCallN; };
class QijRFunCall1 : public QijRFunCallN<1> { public: using QijRFunCallN<1>::QijRFunCallN; };
class QijRFunCall2 : public QijRFunCallN<2> { public: using QijRFunCallN<2>::QijRFunCallN; };
class QijRFunCall3 : public QijRFunCallN<3> { public: using QijRFunCallN<3>::QijRFunCallN; };
class QijRFunCall4 : public QijRFunCallN<4> { public: using QijRFunCallN<4>::QijRFunCallN; };
class QijRFunCall5 : public QijRFunCallN<5> { public: using QijRFunCallN<5>::QijRFunCallN; };

// ------------------------------------------------------------------ lvalues

class QijRLValue : public QijRExpression {
public:
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    virtual QijStatus prepare(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& base, QijHValuePtr& key) = 0;
    virtual QijStatus getValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                               const QijHValuePtr& key, QijHValuePtr& out) = 0;
    virtual QijStatus setValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                               const QijHValuePtr& key, const QijHValuePtr& value) = 0;
    virtual QijStatus deleteValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                                  const QijHValuePtr& key) = 0;
};

class QijRLocalVarLValue : public QijRLValue {
public:
    explicit QijRLocalVarLValue(int index) : index(index) {}
    QijStatus prepare(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& base, QijHValuePtr& key) override;
    QijStatus getValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                       const QijHValuePtr& key, QijHValuePtr& out) override;
    QijStatus setValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                       const QijHValuePtr& key, const QijHValuePtr& value) override;
    QijStatus deleteValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                          const QijHValuePtr& key) override;
    void debugPrint(std::ostream& os) override;
    int index;
};

class QijRLocalVarGet : public QijRLocalVarLValue {
public:
    using QijRLocalVarLValue::QijRLocalVarLValue;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
};

class QijRLocalVarSet : public QijRLocalVarLValue {
public:
    QijRLocalVarSet(int index, QijRExpression* valueExpr) : QijRLocalVarLValue(index), valueExpr(valueExpr) {}
    ~QijRLocalVarSet() override { delete valueExpr; }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* valueExpr;
};

class QijRVarLValue : public QijRLValue {
public:
    explicit QijRVarLValue(const QijHSymbolPtr& symbol);
    ~QijRVarLValue() override;
    QijStatus prepare(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& base, QijHValuePtr& key) override;
    QijStatus getValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                       const QijHValuePtr& key, QijHValuePtr& out) override;
    QijStatus setValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                       const QijHValuePtr& key, const QijHValuePtr& value) override;
    QijStatus deleteValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                          const QijHValuePtr& key) override;
    QijStatus evalFunction(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& function,
                           QijHValuePtr& that) override;
    void debugPrint(std::ostream& os) override;

    QijStatus read(QijVirtualMachine* vm, QijHValuePtr& out);
    QijStatus assign(QijVirtualMachine* vm, const QijHValuePtr& value);
    const char* getName() const;

    QijHSymbolPtr symbol;
};

class QijRVarGet : public QijRVarLValue {
public:
    using QijRVarLValue::QijRVarLValue;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    const char* getVarGetName() override;
    void debugPrint(std::ostream& os) override;
};

class QijRVarSet : public QijRVarLValue {
public:
    QijRVarSet(const QijHSymbolPtr& symbol, QijRExpression* valueExpr) : QijRVarLValue(symbol), valueExpr(valueExpr) {}
    ~QijRVarSet() override { delete valueExpr; }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* valueExpr;
};

class QijRNamedPropertyLValue : public QijRLValue {
public:
    QijRNamedPropertyLValue(QijRExpression* object, const QijHSymbolPtr& symbol);
    ~QijRNamedPropertyLValue() override;
    QijStatus prepare(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& base, QijHValuePtr& key) override;
    QijStatus getValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                       const QijHValuePtr& key, QijHValuePtr& out) override;
    QijStatus setValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                       const QijHValuePtr& key, const QijHValuePtr& value) override;
    QijStatus deleteValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                          const QijHValuePtr& key) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* object;
    QijHSymbolPtr symbol;
};

class QijRNamedPropertyGet : public QijRNamedPropertyLValue {
public:
    using QijRNamedPropertyLValue::QijRNamedPropertyLValue;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    QijStatus evalFunction(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& function,
                           QijHValuePtr& that) override;
    void debugPrint(std::ostream& os) override;
};

class QijRNamedPropertySet : public QijRNamedPropertyLValue {
public:
    QijRNamedPropertySet(QijRExpression* object, const QijHSymbolPtr& symbol, QijRExpression* valueExpr)
        : QijRNamedPropertyLValue(object, symbol), valueExpr(valueExpr) {}
    ~QijRNamedPropertySet() override { delete valueExpr; }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* valueExpr;
};

class QijRPropertyLValue : public QijRLValue {
public:
    QijRPropertyLValue(QijRExpression* object, QijRExpression* keyExpr) : object(object), keyExpr(keyExpr) {}
    ~QijRPropertyLValue() override {
        delete object;
        delete keyExpr;
    }
    QijStatus prepare(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& base, QijHValuePtr& key) override;
    QijStatus getValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                       const QijHValuePtr& key, QijHValuePtr& out) override;
    QijStatus setValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                       const QijHValuePtr& key, const QijHValuePtr& value) override;
    QijStatus deleteValue(QijVirtualMachine* vm, QijHValuePtr* locals, const QijHValuePtr& base,
                          const QijHValuePtr& key) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* object;
    QijRExpression* keyExpr;
};

class QijRPropertyGet : public QijRPropertyLValue {
public:
    using QijRPropertyLValue::QijRPropertyLValue;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    QijStatus evalFunction(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& function,
                           QijHValuePtr& that) override;
    void debugPrint(std::ostream& os) override;
};

class QijRPropertySet : public QijRPropertyLValue {
public:
    QijRPropertySet(QijRExpression* object, QijRExpression* keyExpr, QijRExpression* valueExpr)
        : QijRPropertyLValue(object, keyExpr), valueExpr(valueExpr) {}
    ~QijRPropertySet() override { delete valueExpr; }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrint(std::ostream& os) override;
    QijRExpression* valueExpr;
};

// --------------------------------------------------------------- statements

class QijRSequence : public QijRStatement {
public:
    QijRSequence(int line, int count, QijRStatement** statements)
        : QijRStatement(line), count(count), statements(statements) {}
    ~QijRSequence() override;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
    int count;
    QijRStatement** statements;
};

template <int N>
class QijRSequenceN : public QijRStatement {
public:
    QijRSequenceN(int line, QijRStatement** first) : QijRStatement(line) {
        for (int i = 0; i < N; ++i) statements[i] = first[i];
    }
    ~QijRSequenceN() override {
        for (int i = 0; i < N; ++i) delete statements[i];
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
    std::array<QijRStatement*, N> statements;
};

class QijRSequence1 : public QijRSequenceN<1> { public: using QijRSequenceN<1>::QijRSequenceN; };
class QijRSequence2 : public QijRSequenceN<2> { public: using QijRSequenceN<2>::QijRSequenceN; };
class QijRSequence3 : public QijRSequenceN<3> { public: using QijRSequenceN<3>::QijRSequenceN; };
class QijRSequence4 : public QijRSequenceN<4> { public: using QijRSequenceN<4>::QijRSequenceN; };
class QijRSequence5 : public QijRSequenceN<5> { public: using QijRSequenceN<5>::QijRSequenceN; };

class QijREmpty : public QijRStatement {
public:
    using QijRStatement::QijRStatement;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
};

class QijRBreak : public QijRStatement {
public:
    using QijRStatement::QijRStatement;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
};

class QijRContinue : public QijRStatement {
public:
    using QijRStatement::QijRStatement;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
};

class QijRReturn : public QijRStatement {
public:
    QijRReturn(int line, QijRExpression* valueExpr) : QijRStatement(line), valueExpr(valueExpr) {}
    ~QijRReturn() override { delete valueExpr; }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
    QijRExpression* valueExpr;
};

class QijRExprStatement : public QijRStatement {
public:
    QijRExprStatement(int line, QijRExpression* expr) : QijRStatement(line), expr(expr) {}
    ~QijRExprStatement() override { delete expr; }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    const char* getVarGetName() override { return expr->getVarGetName(); }
    void debugPrintAux(std::ostream& os) override;
    QijRExpression* expr;
};

class QijRIf : public QijRStatement {
public:
    QijRIf(int line, QijRExpression* condition, QijRStatement* thenStmt)
        : QijRStatement(line), condition(condition), thenStmt(thenStmt) {}
    ~QijRIf() override {
        delete condition;
        delete thenStmt;
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
    QijRExpression* condition;
    QijRStatement* thenStmt;
};

class QijRIfElse : public QijRStatement {
public:
    QijRIfElse(int line, QijRExpression* condition, QijRStatement* thenStmt, QijRStatement* elseStmt)
        : QijRStatement(line), condition(condition), thenStmt(thenStmt), elseStmt(elseStmt) {}
    ~QijRIfElse() override {
        delete condition;
        delete thenStmt;
        delete elseStmt;
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
    QijRExpression* condition;
    QijRStatement* thenStmt;
    QijRStatement* elseStmt;
};

class QijRWhile : public QijRStatement {
public:
    QijRWhile(int line, QijRExpression* condition, QijRStatement* body)
        : QijRStatement(line), condition(condition), body(body) {}
    ~QijRWhile() override {
        delete condition;
        delete body;
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
    QijRExpression* condition;
    QijRStatement* body;
};

class QijRForLoop : public QijRStatement {
public:
    QijRForLoop(int line, QijRExpression* init, QijRExpression* condition, QijRExpression* update, QijRStatement* body)
        : QijRStatement(line), init(init), condition(condition), update(update), body(body) {}
    ~QijRForLoop() override {
        delete init;
        delete condition;
        delete update;
        delete body;
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
    QijRExpression* init;
    QijRExpression* condition;
    QijRExpression* update;
    QijRStatement* body;
};

class QijRForInLoop : public QijRStatement {
public:
    QijRForInLoop(int line, QijRLValue* lvalue, QijRExpression* object, QijRStatement* body)
        : QijRStatement(line), lvalue(lvalue), object(object), body(body) {}
    ~QijRForInLoop() override;
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
    QijRLValue* lvalue;
    QijRExpression* object;
    QijRStatement* body;
};

class QijRWith : public QijRStatement {
public:
    QijRWith(int line, QijRExpression* object, QijRStatement* body) : QijRStatement(line), object(object), body(body) {}
    ~QijRWith() override {
        delete object;
        delete body;
    }
    QijStatus eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) override;
    void debugPrintAux(std::ostream& os) override;
    QijRExpression* object;
    QijRStatement* body;
};

#endif
