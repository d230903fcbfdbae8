#include "script/compiler/compiler.h"

#include <vector>

#include "script/compiler/ast.h"
#include "script/compiler/compiler_error.h"
#include "script/compiler/input_stream.h"
#include "script/compiler/parser.h"
#include "script/compiler/rcode.h"
#include "script/runtime/config.h"
#include "script/runtime/vm.h"

// ------------------------------------------------------------ QijCompContext

QijCompContext::QijCompContext(QijVirtualMachine* vm, QijCompilerInput* input, const QijHSymbolMapPtr& locals,
                               QijErrorList* errorList, QijInvokerId invoker)
    : _inLoop(0), _inWith(0), _declAbandoned(0), _vm(vm), _input(input), _errorList(errorList),
      _invoker(invoker), _locals(locals) {}

QijCompContext::~QijCompContext() {}

void QijCompContext::addError(QijCompilerError* error) {
    if (_errorList) _errorList->add(error);
    else delete error;
}

void QijCompContext::getSymbol(QijCIdent* ident, QijHSymbolPtr& symbol) {
    _vm->getSymbolTable()->getSymbol(ident->text, ident->length, symbol);
}

int QijCompContext::getVarIndex(const QijHSymbolPtr& symbol) {
    // The map holds each name's slot number as a number value.
    QijHValuePtr slot;
    if (_locals->getNamedProperty(symbol, slot) != QIJ_STAT_OK || !slot) return -1;
    double d = 0;
    if (slot->toNumber(d) != QIJ_STAT_OK) return -1;
    return (int)d;
}

int QijCompContext::putLocalVar(QijCIdent* ident) {
    QijHSymbolPtr symbol;
    getSymbol(ident, symbol);
    if (getVarIndex(symbol) < 0) _locals->putNamedProperty(symbol, _vm->makeNumber(_locals->getSize() + 1));
    return 1;
}

int QijCompContext::addLocalVar(QijCIdent* ident, int message) {
    QijHSymbolPtr symbol;
    getSymbol(ident, symbol);
    if (getVarIndex(symbol) >= 0) {
        std::string name(ident->text, ident->length);
        addError(QijNewCompilerError(_vm, message, name.c_str(), ident->startPos, ident->endPos));
        return 1;
    }
    _locals->putNamedProperty(symbol, _vm->makeNumber(_locals->getSize() + 1));
    return 0;
}

int QijCompContext::getLineno(int position) {
    int line = -1, column = -1;
    if (!_input || !_input->getStream()) return -1;
    if (!_input->getStream()->getPositionRecord()->getCountPosition(position, line, column))
        QijConfig::AssertFailed("s", "src/compctx", __LINE__);
    return line;
}

QijHeap* QijCompContext::getTempHeap() { return _vm->getTempHeap(); }

// ----------------------------------------------------- QijCommandCompContext

QijCommandCompContext::QijCommandCompContext(QijVirtualMachine* vm, QijCompilerInput* input,
                                             QijErrorList* errorList, QijInvokerId invoker,
                                             const QijHEnvironmentPtr& environment,
                                             const QijHExtensibleVarSetPtr& varSet)
    : QijCompContext(vm, input, varSet->getVarMapCopy(), errorList, invoker), _functionsOnly(0), _noFunctions(0),
      _varSet(varSet) {
    QijHVarSetPtr vs(varSet);
    _environment = new QijHVarSetEnvironment(vm, vs, environment ? environment->getArguments() : nullptr,
                                             environment);
}

QijCommandCompContext::~QijCommandCompContext() {
    _environment = nullptr;
    _varSet = nullptr;
}

QijCommandThunk* QijCommandCompContext::getThunk(QijRStatement* statement) {
    QijHSymbolMapPtr map = _locals;
    _varSet->setExtendedVarMap(map);
    QijHValuePtr thisValue;
    if (_invoker == QIJ_INVOKER_SCRIPT) {
        QijHVarSetPtr vs(_varSet);
        thisValue = new QijHThisObject(_vm, _vm->getGlobalObject(), vs);
    } else {
        const QijHEnvironmentPtr& parent = _environment->getParent();
        thisValue = parent ? *parent->getThatU() : _vm->_undefined;
    }
    _varSet->getSlots()[0] = thisValue;
    return new QijCommandThunk(statement, _input->getSourceDesc(), _environment);
}

// ---------------------------------------------------- QijFunctionCompContext

QijFunctionCompContext::QijFunctionCompContext(QijCommandCompContext* commandContext, int parameterCount)
    : QijCompContext(commandContext->getVM(), commandContext->getInput(),
                     QijHSymbolMapPtr(new QijHSymbolMap(commandContext->getVM(), 0, 1)),
                     commandContext->getErrorList(), commandContext->getInvoker()),
      _parameterCount(parameterCount), _environment(commandContext->getEnvironment()) {}

QijFunctionCompContext::~QijFunctionCompContext() {}

QijFunctionThunk* QijFunctionCompContext::getThunk(QijRStatement* statement) {
    return new QijFunctionThunk(statement, _parameterCount, _input->getSourceDesc(), _locals, _environment);
}

// --------------------------------------------------------------- the driver

QijCommandThunk* QijCompiler::compileStream(QijParser* parser, QijCommandCompContext* context, int& empty,
                                            int& interrupted, int& complete) {
    complete = 1;
    QijErrorList* errorList = context->getErrorList();
    QijTempHeap* heap = context->getVM()->getTempHeap();
    std::vector<QijRStatement*> statements;
    bool failed = false;
    while (!parser->isEos()) {
        QijCStatement* statement = parser->parseStatement(errorList);
        if (statement) {
            QijRStatement* code = statement->compile(context);
            if (code) {
                statements.push_back(code);
            } else {
                complete = 0;
                failed = true;
            }
        } else {
            if (!parser->isEosError()) complete = 0;
            parser->skipError();
            failed = true;
        }
        heap->reset();
    }
    // A read failure ends the text like its end would; it must not pass
    // for a complete script.
    if (QijCompilerError* inputError = parser->takeInputError()) {
        context->addError(inputError);
        complete = 0;
        failed = true;
    }
    if (failed) {
        for (QijRStatement* s : statements) delete s;
        return nullptr;
    }
    empty = 0;
    QijRStatement* body;
    if (statements.size() == 1) {
        body = statements[0];
    } else {
        if (statements.empty()) {
            empty = 1;
            interrupted = parser->isInterrupted();
        }
        int n = (int)statements.size();
        QijRStatement** array = new QijRStatement*[n > 0 ? n : 1];
        for (int i = 0; i < n; ++i) array[i] = statements[i];
        body = QijCCompound::MakeSequence(-1, n, array);
    }
    return context->getThunk(body);
}
