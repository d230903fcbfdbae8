// Recursive-descent parser of the script language: one top-level statement
// at a time, as a syntax tree in the machine's temporary heap.
#ifndef KAL_SCRIPT_COMPILER_PARSER_H
#define KAL_SCRIPT_COMPILER_PARSER_H

#include <vector>

#include "script/compiler/ast.h"
#include "script/compiler/tokenizer.h"

class QijErrorList;
class QijCompilerError;

class QijParser {
public:
    QijParser(QijVirtualMachine* vm, QijTokenizer* tokenizer, QijHeap* heap)
        : _vm(vm), _heap(heap), _tokenizer(tokenizer), _errorList(nullptr) {}
    virtual QijCStatement* parseStatementAux(QijErrorList* errorList) = 0;
    virtual ~QijParser() {}
    virtual int isEos() = 0;
    virtual int isEosError() = 0;
    virtual int isInterrupted() = 0;
    virtual void skipError() = 0;

    QijCStatement* parseStatement(QijErrorList* errorList) {
        if (isEos()) return nullptr;
        return parseStatementAux(errorList);
    }

    const QijToken& getCurrentToken() const { return _token; }
    // The error of an input failure that ended the text, handed to the
    // caller (who then owns it); null when the text did not end so.
    QijCompilerError* takeInputError() {
        if (_token.kind != QIJ_TK_COND_IO_ERROR) return nullptr;
        QijCompilerError* e = _token.value.error;
        _token.value.error = nullptr;
        return e;
    }
    QijHeap* getHeap() const { return _heap; }

protected:
    QijVirtualMachine* _vm;
    QijHeap* _heap;
    QijTokenizer* _tokenizer;
    QijErrorList* _errorList;
    QijToken _token;
};

class QijStdParser : public QijParser {
public:
    // Levels of the operator-precedence climb; only their order matters.
    enum QijOperatorPrec {
        PREC_0 = 0, PREC_COMMA_OPERAND = 1, PREC_ASSIGN_OPERAND = 2, PREC_3, PREC_4, PREC_5, PREC_6, PREC_7,
        PREC_8, PREC_9, PREC_10, PREC_11, PREC_12, PREC_13, PREC_UNARY = 14, PREC_15, PREC_CALL = 16, PREC_17,
        PREC_MEMBER = 18
    };

    QijStdParser(QijVirtualMachine* vm, QijTokenizer* tokenizer, QijHeap* heap);
    ~QijStdParser() override;

    QijCStatement* parseStatementAux(QijErrorList* errorList) override;
    int isEos() override;
    int isEosError() override;
    int isInterrupted() override;
    void skipError() override { skipToBolToken(); }

    [[noreturn]] void signalError(QijCompilerError* error);
    [[noreturn]] void signalError(int message, int start, int end);

private:
    void nextToken();
    void releaseTokenError();
    QijCStatement* parseStatementInternal();
    QijCCompound* parseCompound();
    QijCVarDeclaration* parseVarDeclaration();
    QijCVarDeclaration* parseVarDeclarationInternal();
    QijCFunDeclaration* parseFunDeclaration(int isStatic);
    QijCStatement* parseIf();
    QijCStatement* parseWhile();
    QijCStatement* parseWith();
    QijCStatement* parseFor();
    QijCStatement* parseForLoop(int start, QijCAst* init);
    QijCStatement* parseForIn(int start, QijCAst* target);
    QijCStatement* parseReturn();
    QijCStatement* parseBreak();
    QijCStatement* parseContinue();
    QijCExpression* parseParenExpression();
    QijCIdent* parseIdent(int message);
    QijCExpression* parseSubExpression(int level);
    QijCExpression* parseLeftHand();
    QijCArray<QijCExpression*>* readArguments(QijTokenType closingKind);
    void checkEndOfStatement();
    int isBol();
    void skipToBolToken();
    [[noreturn]] void signalTokenError();

    template <class T>
    QijCArray<T>* makeArray(const std::vector<T>& items);
    QijCStatement* parseBodyStatement();

    int _depth = 0;
};

#endif
