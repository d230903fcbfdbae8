#include <ostream>

#include "script/compiler/rcode.h"
#include "script/runtime/config.h"
#include "script/runtime/vm.h"

QijStatus QijRStatement::step(QijVirtualMachine* vm) {
    QijCallFrame* frame = vm->getCallFrame();
    if (frame) frame->currentStatement = this;
    return vm->countStatement();
}

void QijRStatement::debugPrint(std::ostream& os) {
    if (QijConfig::GetPrintLoc()) os << '<' << line << '>';
    debugPrintAux(os);
}

// The loop rule: a break ends the loop, a continue goes on, anything else
// travels further up. Answers 1 to end the loop normally, 0 to go on, -1 to
// fail.
static int loopRule(QijVirtualMachine* vm) {
    QijException* e = vm->getException();
    if (e && e->isBreakException()) return 1;
    if (e && e->isContinueException()) return 0;
    return -1;
}

// ---------------------------------------------------------------- sequences

QijRSequence::~QijRSequence() {
    for (int i = 0; i < count; ++i) delete statements[i];
    delete[] statements;
}

QijStatus QijRSequence::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    for (int i = 0; i < count; ++i)
        if (statements[i]->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return QIJ_STAT_OK;
}

void QijRSequence::debugPrintAux(std::ostream& os) {
    os << "QijRSequence(";
    for (int i = 0; i < count; ++i) {
        if (i) os << ",";
        statements[i]->debugPrint(os);
    }
    os << ")";
}

template <int N>
QijStatus QijRSequenceN<N>::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    for (int i = 0; i < N; ++i)
        if (statements[i]->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return QIJ_STAT_OK;
}

template <int N>
void QijRSequenceN<N>::debugPrintAux(std::ostream& os) {
    os << "QijRSequence" << N << "(";
    for (int i = 0; i < N; ++i) {
        if (i) os << ",";
        statements[i]->debugPrint(os);
    }
    os << ")";
}

template class QijRSequenceN<1>;
template class QijRSequenceN<2>;
template class QijRSequenceN<3>;
template class QijRSequenceN<4>;
template class QijRSequenceN<5>;

// --------------------------------------------------------------- statements

QijStatus QijREmpty::eval(QijVirtualMachine* vm, QijHValuePtr*, QijHValuePtr&) { return step(vm); }

void QijREmpty::debugPrintAux(std::ostream& os) { os << "QijREmpty()"; }

QijStatus QijRBreak::eval(QijVirtualMachine* vm, QijHValuePtr*, QijHValuePtr&) {
    if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    vm->setException(vm->getBreakException());
    return QIJ_STAT_ERROR;
}

void QijRBreak::debugPrintAux(std::ostream& os) { os << "QijRBreak()"; }

QijStatus QijRContinue::eval(QijVirtualMachine* vm, QijHValuePtr*, QijHValuePtr&) {
    if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    vm->setException(vm->getContinueException());
    return QIJ_STAT_ERROR;
}

void QijRContinue::debugPrintAux(std::ostream& os) { os << "QijRContinue()"; }

QijStatus QijRReturn::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (valueExpr->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    vm->setException(vm->getReturnException());
    return QIJ_STAT_ERROR;
}

void QijRReturn::debugPrintAux(std::ostream& os) {
    os << "QijRReturn(";
    valueExpr->debugPrint(os);
    os << ")";
}

QijStatus QijRExprStatement::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return expr->eval(vm, locals, result);
}

void QijRExprStatement::debugPrintAux(std::ostream& os) {
    os << "QijRExprStatement(";
    expr->debugPrint(os);
    os << ")";
}

QijStatus QijRIf::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (condition->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (result->isTrue()) return thenStmt->eval(vm, locals, result);
    return QIJ_STAT_OK;
}

void QijRIf::debugPrintAux(std::ostream& os) {
    os << "QijRIf(";
    condition->debugPrint(os);
    os << ",";
    thenStmt->debugPrint(os);
    os << ")";
}

QijStatus QijRIfElse::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (condition->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (result->isTrue()) return thenStmt->eval(vm, locals, result);
    return elseStmt->eval(vm, locals, result);
}

void QijRIfElse::debugPrintAux(std::ostream& os) {
    os << "QijRIfElse(";
    condition->debugPrint(os);
    os << ",";
    thenStmt->debugPrint(os);
    os << ",";
    elseStmt->debugPrint(os);
    os << ")";
}

// -------------------------------------------------------------------- loops

QijStatus QijRWhile::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    for (;;) {
        if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
        if (condition->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
        if (!result->isTrue()) return QIJ_STAT_OK;
        if (body->eval(vm, locals, result) == QIJ_STAT_ERROR) {
            int r = loopRule(vm);
            if (r > 0) return QIJ_STAT_OK;
            if (r < 0) return QIJ_STAT_ERROR;
        }
    }
}

void QijRWhile::debugPrintAux(std::ostream& os) {
    os << "QijRWhile(";
    condition->debugPrint(os);
    os << ",";
    body->debugPrint(os);
    os << ")";
}

QijStatus QijRForLoop::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (init->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    for (;;) {
        if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
        if (condition->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
        if (!result->isTrue()) return QIJ_STAT_OK;
        if (body->eval(vm, locals, result) == QIJ_STAT_ERROR) {
            int r = loopRule(vm);
            if (r > 0) return QIJ_STAT_OK;
            if (r < 0) return QIJ_STAT_ERROR;
        }
        if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
        if (update->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    }
}

void QijRForLoop::debugPrintAux(std::ostream& os) {
    os << "QijRForLoop(";
    init->debugPrint(os);
    os << ",";
    condition->debugPrint(os);
    os << ",";
    update->debugPrint(os);
    os << ",";
    body->debugPrint(os);
    os << ")";
}

QijRForInLoop::~QijRForInLoop() {
    delete lvalue;
    delete object;
    delete body;
}

QijStatus QijRForInLoop::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    QijHValuePtr base, key, objectValue, name;
    if (lvalue->prepare(vm, locals, base, key) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (object->eval(vm, locals, objectValue) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    QijHPropIteratorPtr iterator;
    if (objectValue->getPropIterator(iterator) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (!iterator) return QIJ_STAT_OK;
    for (;;) {
        if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
        QijStatus s = iterator->getNextProperty(name);
        if (s == QIJ_STAT_NOT_FOUND) return QIJ_STAT_OK;
        if (s == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
        if (lvalue->setValue(vm, locals, base, key, name) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
        if (body->eval(vm, locals, result) == QIJ_STAT_ERROR) {
            int r = loopRule(vm);
            if (r > 0) return QIJ_STAT_OK;
            if (r < 0) return QIJ_STAT_ERROR;
        }
    }
}

void QijRForInLoop::debugPrintAux(std::ostream& os) {
    os << "QijRForInLoop(";
    lvalue->debugPrint(os);
    os << ",";
    object->debugPrint(os);
    os << ",";
    body->debugPrint(os);
    os << ")";
}

// --------------------------------------------------------------------- with

namespace {
// Puts the machine's and the frame's environment back on every way out.
class EnvironmentRestorer {
public:
    EnvironmentRestorer(QijVirtualMachine* vm) : _vm(vm), _saved(vm->getEnvironment()) {}
    ~EnvironmentRestorer() {
        _vm->setEnvironment(_saved);
        if (QijCallFrame* frame = _vm->getCallFrame()) frame->environment = _saved;
    }

private:
    QijVirtualMachine* _vm;
    QijHEnvironmentPtr _saved;
};
}  // namespace

QijStatus QijRWith::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    if (step(vm) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    QijHValuePtr objectValue;
    if (object->eval(vm, locals, objectValue) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    const QijHEnvironmentPtr& current = vm->getEnvironment();
    QijHValuePtr thisValue = current ? *current->getThatU() : vm->_undefined;
    // Held by a counting pointer: a scope that something else still refers to
    // after the statement outlives it safely.
    QijHEnvironmentPtr env(new QijHObjectEnvironment(vm, objectValue, thisValue,
                                                     current ? current->getArguments() : nullptr, current));
    EnvironmentRestorer restorer(vm);
    vm->setEnvironment(env);
    if (QijCallFrame* frame = vm->getCallFrame()) frame->environment = env;
    return body->eval(vm, locals, result);
}

void QijRWith::debugPrintAux(std::ostream& os) {
    os << "QijRWith(";
    object->debugPrint(os);
    os << ",";
    body->debugPrint(os);
    os << ")";
}
