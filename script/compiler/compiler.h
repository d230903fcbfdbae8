// Compile contexts and the compiler driver: from a parser's statements to one
// command thunk.
#ifndef KAL_SCRIPT_COMPILER_COMPILER_H
#define KAL_SCRIPT_COMPILER_COMPILER_H

#include "script/runtime/base.h"
#include <utility>

#include "script/runtime/hdata.h"

class QijCompilerInput;
class QijErrorList;
class QijCompilerError;
class QijCIdent;
class QijHeap;
class QijParser;
class QijCommandThunk;
class QijFunctionThunk;

enum QijInvokerId { QIJ_INVOKER_SCRIPT = 0, QIJ_INVOKER_EVAL = 1, QIJ_INVOKER_DEBUGGER = 2 };

class QijCompContext {
public:
    QijCompContext(QijVirtualMachine* vm, QijCompilerInput* input, const QijHSymbolMapPtr& locals,
                   QijErrorList* errorList, QijInvokerId invoker);
    virtual int inFunction() { return 0; }
    virtual ~QijCompContext();
    QijCompContext(const QijCompContext&) = delete;
    QijCompContext& operator=(const QijCompContext&) = delete;

    void addError(QijCompilerError* error);
    void getSymbol(QijCIdent* ident, QijHSymbolPtr& symbol);
    int getVarIndex(const QijHSymbolPtr& symbol);
    int putLocalVar(QijCIdent* ident);
    int addLocalVar(QijCIdent* ident, int message);
    int getLineno(int position);
    QijHeap* getTempHeap();

    QijVirtualMachine* getVM() const { return _vm; }
    QijCompilerInput* getInput() const { return _input; }
    QijErrorList* getErrorList() const { return _errorList; }
    QijInvokerId getInvoker() const { return _invoker; }
    const QijHSymbolMapPtr& getLocals() const { return _locals; }

    int _inLoop;
    int _inWith;
    // Set when the declaration pass was abandoned (a redeclaration).
    int _declAbandoned;

protected:
    QijVirtualMachine* _vm;
    QijCompilerInput* _input;
    QijErrorList* _errorList;
    QijInvokerId _invoker;
    QijHSymbolMapPtr _locals;
};

class QijCommandCompContext : public QijCompContext {
public:
    QijCommandCompContext(QijVirtualMachine* vm, QijCompilerInput* input, QijErrorList* errorList,
                          QijInvokerId invoker, const QijHEnvironmentPtr& environment,
                          const QijHExtensibleVarSetPtr& varSet);
    ~QijCommandCompContext() override;

    QijCommandThunk* getThunk(QijRStatement* statement);
    const QijHEnvironmentPtr& getEnvironment() const { return _environment; }
    const QijHExtensibleVarSetPtr& getVarSet() const { return _varSet; }

    int _functionsOnly;
    int _noFunctions;

private:
    QijHExtensibleVarSetPtr _varSet;
    QijHEnvironmentPtr _environment;
};

class QijFunctionCompContext : public QijCompContext {
public:
    QijFunctionCompContext(QijCommandCompContext* commandContext, int parameterCount);
    ~QijFunctionCompContext() override;
    int inFunction() override { return 1; }

    QijFunctionThunk* getThunk(QijRStatement* statement);

private:
    int _parameterCount;
    QijHEnvironmentPtr _environment;
};

class QijCompiler {
public:
    // A new thunk owned by the caller, or null after errors (in the
    // context's error list).
    QijCommandThunk* compileStream(QijParser* parser, QijCommandCompContext* context, int& empty, int& interrupted,
                                   int& complete);
};

#endif
