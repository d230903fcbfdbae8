#include <ostream>

#include "script/compiler/rcode.h"
#include "script/runtime/config.h"
#include "script/runtime/vm.h"

QijStatus QijRLValue::eval(QijVirtualMachine* vm, QijHValuePtr*, QijHValuePtr& result) {
    QijConfig::InternalError("evaluating an lvalue", "src/rcodelval", 33);
    result = vm->_undefined;
    return QIJ_STAT_OK;
}

// --------------------------------------------------------------- local slots

QijStatus QijRLocalVarLValue::prepare(QijVirtualMachine*, QijHValuePtr*, QijHValuePtr&, QijHValuePtr&) {
    return QIJ_STAT_OK;
}

QijStatus QijRLocalVarLValue::getValue(QijVirtualMachine*, QijHValuePtr* locals, const QijHValuePtr&,
                                       const QijHValuePtr&, QijHValuePtr& out) {
    out = locals[index];
    return QIJ_STAT_OK;
}

QijStatus QijRLocalVarLValue::setValue(QijVirtualMachine*, QijHValuePtr* locals, const QijHValuePtr&,
                                       const QijHValuePtr&, const QijHValuePtr& value) {
    locals[index] = value;
    return QIJ_STAT_OK;
}

QijStatus QijRLocalVarLValue::deleteValue(QijVirtualMachine* vm, QijHValuePtr*, const QijHValuePtr&,
                                          const QijHValuePtr&) {
    return vm->returnDeleteLocalVariableStatus();
}

void QijRLocalVarLValue::debugPrint(std::ostream& os) { os << "QijRLocalVarLValue(" << index << ")"; }

QijStatus QijRLocalVarGet::eval(QijVirtualMachine*, QijHValuePtr* locals, QijHValuePtr& result) {
    result = locals[index];
    return QIJ_STAT_OK;
}

void QijRLocalVarGet::debugPrint(std::ostream& os) {
    os << "Get(";
    QijRLocalVarLValue::debugPrint(os);
    os << ")";
}

QijStatus QijRLocalVarSet::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    if (valueExpr->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    locals[index] = result;
    return QIJ_STAT_OK;
}

void QijRLocalVarSet::debugPrint(std::ostream& os) {
    os << "Set(";
    QijRLocalVarLValue::debugPrint(os);
    os << ",";
    valueExpr->debugPrint(os);
    os << ")";
}

// ---------------------------------------------------------- scoped variables

QijRVarLValue::QijRVarLValue(const QijHSymbolPtr& symbol) : symbol(symbol) {}
QijRVarLValue::~QijRVarLValue() {}

const char* QijRVarLValue::getName() const { return symbol->getName(); }

QijStatus QijRVarLValue::read(QijVirtualMachine* vm, QijHValuePtr& out) {
    for (QijHEnvironment* env = vm->getEnvironment().get(); env; env = env->getParent().get()) {
        QijStatus s = env->getScope()->getNamedProperty(symbol, out);
        if (s == QIJ_STAT_OK) return s;
        if (s != QIJ_STAT_NOT_FOUND) return s;
    }
    return vm->returnError(RT_UNKNOWN_VAR, getName());
}

QijStatus QijRVarLValue::assign(QijVirtualMachine* vm, const QijHValuePtr& value) {
    for (QijHEnvironment* env = vm->getEnvironment().get(); env; env = env->getParent().get()) {
        QijStatus s = env->getScope()->setNamedProperty(symbol, value);
        if (s == QIJ_STAT_OK || s == QIJ_STAT_ERROR) return s;
    }
    return vm->getGlobalObject()->putNamedProperty(symbol, value);
}

QijStatus QijRVarLValue::prepare(QijVirtualMachine*, QijHValuePtr*, QijHValuePtr&, QijHValuePtr&) {
    return QIJ_STAT_OK;
}

QijStatus QijRVarLValue::getValue(QijVirtualMachine* vm, QijHValuePtr*, const QijHValuePtr&, const QijHValuePtr&,
                                  QijHValuePtr& out) {
    return read(vm, out);
}

QijStatus QijRVarLValue::setValue(QijVirtualMachine* vm, QijHValuePtr*, const QijHValuePtr&, const QijHValuePtr&,
                                  const QijHValuePtr& value) {
    return assign(vm, value);
}

QijStatus QijRVarLValue::deleteValue(QijVirtualMachine* vm, QijHValuePtr*, const QijHValuePtr&,
                                     const QijHValuePtr&) {
    for (QijHEnvironment* env = vm->getEnvironment().get(); env; env = env->getParent().get()) {
        QijStatus s = env->getScope()->deleteNamedProperty(symbol);
        if (s != QIJ_STAT_NOT_FOUND) return s;
    }
    return QIJ_STAT_NOT_FOUND;
}

QijStatus QijRVarLValue::evalFunction(QijVirtualMachine* vm, QijHValuePtr*, QijHValuePtr& function,
                                      QijHValuePtr& that) {
    for (QijHEnvironment* env = vm->getEnvironment().get(); env; env = env->getParent().get()) {
        QijStatus s = env->getScope()->getNamedProperty(symbol, function);
        if (s == QIJ_STAT_OK) {
            that = env->getScope();
            return QIJ_STAT_OK;
        }
        if (s != QIJ_STAT_NOT_FOUND) return s;
    }
    return vm->returnError(RT_UNKNOWN_FUNCTION, getName());
}

void QijRVarLValue::debugPrint(std::ostream& os) { os << "QijRVarLValue(" << getName() << ")"; }

QijStatus QijRVarGet::eval(QijVirtualMachine* vm, QijHValuePtr*, QijHValuePtr& result) { return read(vm, result); }

const char* QijRVarGet::getVarGetName() { return getName(); }

void QijRVarGet::debugPrint(std::ostream& os) {
    os << "Get(";
    QijRVarLValue::debugPrint(os);
    os << ")";
}

QijStatus QijRVarSet::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    if (valueExpr->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return assign(vm, result);
}

void QijRVarSet::debugPrint(std::ostream& os) {
    os << "Set(";
    QijRVarLValue::debugPrint(os);
    os << ",";
    valueExpr->debugPrint(os);
    os << ")";
}

// ---------------------------------------------------------- named properties

QijRNamedPropertyLValue::QijRNamedPropertyLValue(QijRExpression* object, const QijHSymbolPtr& symbol)
    : object(object), symbol(symbol) {}

QijRNamedPropertyLValue::~QijRNamedPropertyLValue() { delete object; }

static QijStatus readNamed(QijVirtualMachine* vm, const QijHValuePtr& base, const QijHSymbolPtr& symbol,
                           QijHValuePtr& out) {
    QijStatus s = base->getNamedPropertyOrError(symbol, out);
    if (s == QIJ_STAT_OK || s == QIJ_STAT_ERROR) return s;
    out = vm->_undefined;
    return QIJ_STAT_OK;
}

QijStatus QijRNamedPropertyLValue::prepare(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& base,
                                           QijHValuePtr&) {
    return object->eval(vm, locals, base);
}

QijStatus QijRNamedPropertyLValue::getValue(QijVirtualMachine* vm, QijHValuePtr*, const QijHValuePtr& base,
                                            const QijHValuePtr&, QijHValuePtr& out) {
    return readNamed(vm, base, symbol, out);
}

QijStatus QijRNamedPropertyLValue::setValue(QijVirtualMachine*, QijHValuePtr*, const QijHValuePtr& base,
                                            const QijHValuePtr&, const QijHValuePtr& value) {
    return base->putNamedProperty(symbol, value);
}

QijStatus QijRNamedPropertyLValue::deleteValue(QijVirtualMachine*, QijHValuePtr*, const QijHValuePtr& base,
                                               const QijHValuePtr&) {
    return base->deleteNamedProperty(symbol);
}

void QijRNamedPropertyLValue::debugPrint(std::ostream& os) {
    os << "QijRNamedPropertyLValue(";
    object->debugPrint(os);
    os << "," << symbol->getName() << ")";
}

QijStatus QijRNamedPropertyGet::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr base;
    if (object->eval(vm, locals, base) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return readNamed(vm, base, symbol, result);
}

QijStatus QijRNamedPropertyGet::evalFunction(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& function,
                                             QijHValuePtr& that) {
    if (object->eval(vm, locals, that) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (readNamed(vm, that, symbol, function) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (function->getType() == QIJ_TYPE_UNDEFINED) return vm->returnError(RT_UNKNOWN_METHOD, symbol->getName());
    return QIJ_STAT_OK;
}

void QijRNamedPropertyGet::debugPrint(std::ostream& os) {
    os << "Get(";
    QijRNamedPropertyLValue::debugPrint(os);
    os << ")";
}

QijStatus QijRNamedPropertySet::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr base;
    if (object->eval(vm, locals, base) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (valueExpr->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return base->putNamedProperty(symbol, result);
}

void QijRNamedPropertySet::debugPrint(std::ostream& os) {
    os << "Set(";
    QijRNamedPropertyLValue::debugPrint(os);
    os << ",";
    valueExpr->debugPrint(os);
    os << ")";
}

// ------------------------------------------------------- computed properties

static QijStatus readComputed(QijVirtualMachine* vm, const QijHValuePtr& base, const QijHValuePtr& key,
                              QijHValuePtr& out) {
    QijStatus s = base->getPropertyOrError(key, out);
    if (s == QIJ_STAT_NOT_FOUND) {
        out = vm->_undefined;
        return QIJ_STAT_OK;
    }
    return s;
}

QijStatus QijRPropertyLValue::prepare(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& base,
                                      QijHValuePtr& key) {
    if (object->eval(vm, locals, base) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return keyExpr->eval(vm, locals, key);
}

QijStatus QijRPropertyLValue::getValue(QijVirtualMachine* vm, QijHValuePtr*, const QijHValuePtr& base,
                                       const QijHValuePtr& key, QijHValuePtr& out) {
    return readComputed(vm, base, key, out);
}

QijStatus QijRPropertyLValue::setValue(QijVirtualMachine*, QijHValuePtr*, const QijHValuePtr& base,
                                       const QijHValuePtr& key, const QijHValuePtr& value) {
    return base->putProperty(key, value);
}

QijStatus QijRPropertyLValue::deleteValue(QijVirtualMachine*, QijHValuePtr*, const QijHValuePtr& base,
                                          const QijHValuePtr& key) {
    return base->deleteProperty(key);
}

void QijRPropertyLValue::debugPrint(std::ostream& os) {
    os << "QijRPropertyLValue(";
    object->debugPrint(os);
    os << ",";
    keyExpr->debugPrint(os);
    os << ")";
}

QijStatus QijRPropertyGet::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr base, key;
    if (object->eval(vm, locals, base) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (keyExpr->eval(vm, locals, key) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return readComputed(vm, base, key, result);
}

QijStatus QijRPropertyGet::evalFunction(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& function,
                                        QijHValuePtr& that) {
    QijHValuePtr key;
    if (object->eval(vm, locals, that) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (keyExpr->eval(vm, locals, key) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return readComputed(vm, that, key, function);
}

void QijRPropertyGet::debugPrint(std::ostream& os) {
    os << "Get(";
    QijRPropertyLValue::debugPrint(os);
    os << ")";
}

QijStatus QijRPropertySet::eval(QijVirtualMachine* vm, QijHValuePtr* locals, QijHValuePtr& result) {
    QijHValuePtr base, key;
    if (object->eval(vm, locals, base) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (keyExpr->eval(vm, locals, key) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    if (valueExpr->eval(vm, locals, result) == QIJ_STAT_ERROR) return QIJ_STAT_ERROR;
    return base->putProperty(key, result);
}

void QijRPropertySet::debugPrint(std::ostream& os) {
    os << "Set(";
    QijRPropertyLValue::debugPrint(os);
    os << ",";
    valueExpr->debugPrint(os);
    os << ")";
}
