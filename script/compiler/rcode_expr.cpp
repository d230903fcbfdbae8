#include <ostream>

#include "script/compiler/rcode.h"
#include "script/runtime/config.h"
#include "script/runtime/vm.h"

// ---------------------------------------------------------------- framework

QijStatus QijRCode::evalFunction(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& function,
                                 QijHValuePtr& that) {
    that = vm->_undefined;
    return eval(vm, locals, function);
}

QijStatus QijRCode::applyUnaryOp(QijVirtualMachine* vm, QijOperator op, const QijHValuePtr& value,
                                 QijHValuePtr& result) {
    switch (op) {
        case QIJ_OP_ADD: return value->applyPlus(result);
        case QIJ_OP_SUB: return value->applyMinus(result);
        case QIJ_OP_BITNOT: return value->applyBitNot(result);
        case QIJ_OP_LOGNOT: return value->applyLognot(result);
        case QIJ_OP_VOID:
            result = vm->_undefined;
            return QIJ_STAT_OK;
        case QIJ_OP_TYPEOF: {
            QijHStringPtr name;
            value->getTypeOf(name);
            result = name;
            return QIJ_STAT_OK;
        }
        default:
            QijConfig::InternalError("unknown unary operator", "src/rcode", 71);
            result = vm->_undefined;
            return QIJ_STAT_OK;
    }
}

QijStatus QijRCode::applyBinaryOp(QijVirtualMachine* vm, QijOperator op, const QijHValuePtr& left,
                                  const QijHValuePtr& right, QijHValuePtr& result) {
    int lw = left->getArithmeticWeight();
    int rw = right->getArithmeticWeight();
    const QijHValuePtr* receiver = &left;
    const QijHValuePtr* other = &right;
    int reversed = 0;
    if (rw > lw) {
        receiver = &right;
        other = &left;
        reversed = 1;
    }
    QijHValue* r = receiver->get();
    switch (op) {
        case QIJ_OP_ADD: return r->applyOpAdd(*other, reversed, result);
        case QIJ_OP_SUB: return r->applyOpSub(*other, reversed, result);
        case QIJ_OP_MUL: return r->applyOpMul(*other, reversed, result);
        case QIJ_OP_DIV: return r->applyOpDiv(*other, reversed, result);
        case QIJ_OP_MOD: return r->applyOpMod(*other, reversed, result);
        case QIJ_OP_BITAND: return r->applyOpBitand(*other, reversed, result);
        case QIJ_OP_BITOR: return r->applyOpBitor(*other, reversed, result);
        case QIJ_OP_BITXOR: return r->applyOpBitxor(*other, reversed, result);
        case QIJ_OP_LSHIFT: return r->applyOpLShift(*other, reversed, result);
        case QIJ_OP_RSHIFT: return r->applyOpRShift(*other, reversed, result);
        case QIJ_OP_URSHIFT: return r->applyOpURShift(*other, reversed, result);
        case QIJ_OP_EQ: return r->applyOpEq(*other, reversed, result);
        case QIJ_OP_NEQ: return r->applyOpNEq(*other, reversed, result);
        case QIJ_OP_LE: return r->applyOpLe(*other, reversed, result);
        case QIJ_OP_GE: return r->applyOpGe(*other, reversed, result);
        case QIJ_OP_LT: return r->applyOpLt(*other, reversed, result);
        case QIJ_OP_GT: return r->applyOpGt(*other, reversed, result);
        default:
            QijConfig::InternalError("unknown binary operator", "src/rcode", 133);
            result = vm->_undefined;
            return QIJ_STAT_OK;
    }
}

// -------------------------------------------------------------- expressions

QijStatus QijRLiteral::eval(QijVirtualMachine*, QijHValuePtr*, QijHValuePtr& result) {
    result = value;
    return QIJ_STAT_OK;
}

void QijRLiteral::debugPrint(std::ostream& os) {
    os << "QijRLiteral(";
    if (value) value->debugPrint(os, QijConfig::GetDebugPrintContents());
    os << ")";
}

QijStatus QijRUndef::eval(QijVirtualMachine* vm, QijHValuePtr*, QijHValuePtr& result) {
    result = vm->_undefined;
    return QIJ_STAT_OK;
}

void QijRUndef::debugPrint(std::ostream& os) { os << "QijRUndef()"; }

QijStatus QijRArguments::eval(QijVirtualMachine* vm, QijHValuePtr*, QijHValuePtr& result) {
    const QijHEnvironmentPtr& env = vm->getEnvironment();
    QijArguments* args = env ? env->getArguments() : nullptr;
    if (!args) return vm->returnError(RT_ARGUMENTS_OUTSIDE_FUN);
    return args->getArray(result);
}

void QijRArguments::debugPrint(std::ostream& os) { os << "QijRArguments()"; }

QijRDelete::~QijRDelete() { delete lvalue; }

QijStatus QijRDelete::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr base, key;
    if (lvalue->prepare(vm, locals, base, key) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    QijStatus s = lvalue->deleteValue(vm, locals, base, key);
    if (s == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    result = vm->getBoolean(s != 3);
    return QIJ_STAT_OK;
}

void QijRDelete::debugPrint(std::ostream& os) {
    os << "QijRDelete(";
    lvalue->debugPrint(os);
    os << ")";
}

QijStatus QijRUnaryOp::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr value;
    if (operand->eval(vm, locals, value) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return applyUnaryOp(vm, op, value, result);
}

void QijRUnaryOp::debugPrint(std::ostream& os) {
    os << "QijRUnaryOp(" << GetOperatorString(op) << ",";
    operand->debugPrint(os);
    os << ")";
}

QijStatus QijRBinaryOp::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr l, r;
    if (left->eval(vm, locals, l) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (right->eval(vm, locals, r) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return applyBinaryOp(vm, op, l, r, result);
}

void QijRBinaryOp::debugPrint(std::ostream& os) {
    os << "QijRBinaryOp(" << GetOperatorString(op) << ",";
    left->debugPrint(os);
    os << ",";
    right->debugPrint(os);
    os << ")";
}

QijRLValueBinaryOp::~QijRLValueBinaryOp() {
    delete lvalue;
    delete operand;
}

QijStatus QijRLValueBinaryOp::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr base, key, operandValue, newValue;
    if (lvalue->prepare(vm, locals, base, key) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (lvalue->getValue(vm, locals, base, key, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (operand->eval(vm, locals, operandValue) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (applyBinaryOp(vm, op, result, operandValue, newValue) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return lvalue->setValue(vm, locals, base, key, newValue);
}

void QijRLValueBinaryOp::debugPrint(std::ostream& os) {
    os << "QijRLValueBinaryOp(" << GetOperatorString(op) << ",";
    lvalue->debugPrint(os);
    os << ",";
    operand->debugPrint(os);
    os << ")";
}

QijRLValueBinaryOpPre::~QijRLValueBinaryOpPre() {
    delete lvalue;
    delete operand;
}

QijStatus QijRLValueBinaryOpPre::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr base, key, current, operandValue;
    if (lvalue->prepare(vm, locals, base, key) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (lvalue->getValue(vm, locals, base, key, current) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (operand->eval(vm, locals, operandValue) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (applyBinaryOp(vm, op, current, operandValue, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return lvalue->setValue(vm, locals, base, key, result);
}

void QijRLValueBinaryOpPre::debugPrint(std::ostream& os) {
    os << "QijRLValueBinaryOpPre(" << GetOperatorString(op) << ",";
    lvalue->debugPrint(os);
    os << ",";
    operand->debugPrint(os);
    os << ")";
}

QijStatus QijRComma::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    if (first->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return second->eval(vm, locals, result);
}

void QijRComma::debugPrint(std::ostream& os) {
    os << "QijRComma(";
    first->debugPrint(os);
    os << ",";
    second->debugPrint(os);
    os << ")";
}

QijStatus QijRLogAnd::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijStatus s = left->eval(vm, locals, result);
    if (s == QIJ_STAT_ERROR) return s;
    if (!result->isTrue()) return QIJ_STAT_OK;
    return right->eval(vm, locals, result);
}

void QijRLogAnd::debugPrint(std::ostream& os) {
    os << "QijRLogAnd(";
    left->debugPrint(os);
    os << ",";
    right->debugPrint(os);
    os << ")";
}

QijStatus QijRLogOr::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijStatus s = left->eval(vm, locals, result);
    if (s == QIJ_STAT_ERROR) return s;
    if (result->isTrue()) return QIJ_STAT_OK;
    return right->eval(vm, locals, result);
}

void QijRLogOr::debugPrint(std::ostream& os) {
    os << "QijRLogOr(";
    left->debugPrint(os);
    os << ",";
    right->debugPrint(os);
    os << ")";
}

QijStatus QijRIfExpr::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    if (condition->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (result->isTrue()) return ifTrue->eval(vm, locals, result);
    return ifFalse->eval(vm, locals, result);
}

void QijRIfExpr::debugPrint(std::ostream& os) {
    os << "QijRIfExpr(";
    condition->debugPrint(os);
    os << ",";
    ifTrue->debugPrint(os);
    os << ",";
    ifFalse->debugPrint(os);
    os << ")";
}

// ------------------------------------------------------- calls, construction

static void printArgs(std::ostream& os, QijRExpression* const* args, int count) {
    for (int i = 0; i < count; ++i) {
        os << ",";
        args[i]->debugPrint(os);
    }
}

QijRNew::~QijRNew() {
    delete constructor;
    for (int i = 0; i < argCount; ++i) delete args[i];
    delete[] args;
}

QijStatus QijRNew::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr ctor;
    if (constructor->eval(vm, locals, ctor) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    QijHValuePtr* slots = nullptr;
    QijValueStackFrame frame(argCount, slots);
    for (int i = 0; i < argCount; ++i)
        if (args[i]->eval(vm, locals, slots[i]) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return ctor->construct(argCount, slots, result);
}

void QijRNew::debugPrint(std::ostream& os) {
    os << "QijRNew(";
    constructor->debugPrint(os);
    printArgs(os, args, argCount);
    os << ")";
}

template <int N>
QijStatus QijRNewN<N>::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr ctor;
    if (constructor->eval(vm, locals, ctor) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    QijHValuePtr values[N > 0 ? N : 1];
    for (int i = 0; i < N; ++i)
        if (args[i]->eval(vm, locals, values[i]) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return ctor->construct(N, N > 0 ? values : nullptr, result);
}

template <int N>
void QijRNewN<N>::debugPrint(std::ostream& os) {
    os << "QijRNew" << N << "(";
    constructor->debugPrint(os);
    printArgs(os, args.data(), N);
    os << ")";
}

QijRFunCall::~QijRFunCall() {
    for (int i = 0; i < argCount; ++i) delete args[i];
    delete[] args;
}

QijStatus QijRFunCall::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr function, that;
    if (callee->evalFunction(vm, locals, function, that) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    QijHValuePtr* slots = nullptr;
    QijValueStackFrame frame(argCount, slots);
    for (int i = 0; i < argCount; ++i)
        if (args[i]->eval(vm, locals, slots[i]) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return function->funcall(that, argCount, slots, result);
}

void QijRFunCall::debugPrint(std::ostream& os) {
    os << "QijRFunCall(";
    callee->debugPrint(os);
    printArgs(os, args, argCount);
    os << ")";
}

template <int N>
QijStatus QijRFunCallN<N>::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr function, that;
    if (this->callee->evalFunction(vm, locals, function, that) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    QijHValuePtr values[N > 0 ? N : 1];
    for (int i = 0; i < N; ++i)
        if (args[i]->eval(vm, locals, values[i]) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return function->funcall(that, N, N > 0 ? values : nullptr, result);
}

template <int N>
void QijRFunCallN<N>::debugPrint(std::ostream& os) {
    os << "QijRFunCall" << N << "(";
    this->callee->debugPrint(os);
    printArgs(os, args.data(), N);
    os << ")";
}

template class QijRNewN<0>;
template class QijRNewN<1>;
template class QijRNewN<2>;
template class QijRNewN<3>;
template class QijRNewN<4>;
template class QijRNewN<5>;
template class QijRFunCallN<0>;
template class QijRFunCallN<1>;
template class QijRFunCallN<2>;
template class QijRFunCallN<3>;
template class QijRFunCallN<4>;
template class QijRFunCallN<5>;
