#include "script/compiler/compiler_error.h"

#include <cstring>
#include <ostream>

#include "script/compiler/input_stream.h"
#include "script/compiler/runtime_deps.h"
#include "script/runtime/vm.h"

QijCompilerError* QijNewCompilerError(QijVirtualMachine* vm, int messageId, const char* arg, int start, int end) {
    QijMessage* message = arg ? new QijMessage(vm->getMessageDb(), messageId, arg)
                              : new QijMessage(vm->getMessageDb(), messageId);
    return new QijCompilerError(vm, QIJ_SEVERITY_ERROR, message, start, end);
}

void QijCompilerErrorText(std::ostream& os, const QijCompilerError* error) {
    QijMessage* m = error->getMessage();
    os << m->getDesc()->getName() << ": " << m->getText(0);
}

QijCompilerError::QijCompilerError(QijVirtualMachine* vm, QijErrorSeverity severity, QijMessage* message, int start,
                                   int end)
    : _vm(vm), _severity(severity), _message(message), _start(start), _end(end) {}

QijCompilerError::~QijCompilerError() { delete _message; }

void QijCompilerError::printMessage(std::ostream& os, QijCompilerInput* input, int withLocation,
                                    int withMessageName) const {
    if (withLocation && input) {
        QijHSourceDesc* desc = input->getSourceDesc().get();
        if (_start < 0) {
            if (desc) desc->printSourceLoc(os, -1, -1);
        } else {
            int line = -1, column = -1;
            QijPositionRecord* record = input->getStream()->getPositionRecord();
            if (!record->getCountPosition(_start, line, column))
                QijConfig::AssertFailed("isFound", "src/error", __LINE__, nullptr);
            if (desc) desc->printSourceLoc(os, line, column);
        }
        os << ": ";
    }
    if (_severity == QIJ_SEVERITY_WARNING) os << _vm->getMessageFormat(ERROR_WARNING) << ": ";
    os << _message->getText(withMessageName);
}

void QijCompilerError::debugPrint(std::ostream& os, QijCompilerInput* input) const {
    int line = -1, column = -1;
    if (input && _start >= 0) input->getStream()->getPositionRecord()->getCountPosition(_start, line, column);
    os << '<' << line << ',' << column << '>';
    _message->debugPrint(os);
}

QijErrorList::~QijErrorList() { cleanUp(); }

void QijErrorList::cleanUp() {
    for (int i = 0; i < _errors.getCount(); ++i) delete (QijCompilerError*)_errors[i];
    while (_errors.getCount() > 0) _errors.remove(_errors.getCount() - 1);
}

void QijErrorList::append(QijErrorList* other) {
    if (other == this) return;
    _errors.appendFrom(&other->_errors);
    while (other->_errors.getCount() > 0) other->_errors.remove(other->_errors.getCount() - 1);
}

int QijErrorList::containsMessage(const char* name, int length) const {
    QijString wanted(name, length);
    for (int i = 0; i < _errors.getCount(); ++i) {
        if (get(i)->getMessage()->getDesc()->isNamed(wanted)) return 1;
    }
    return 0;
}

QijCompilerError* QijErrorList::getFirstSevereError() const {
    for (int i = 0; i < _errors.getCount(); ++i)
        if (get(i)->getSeverity() == QIJ_SEVERITY_ERROR) return get(i);
    return nullptr;
}

void QijErrorList::debugPrint(std::ostream& os) const {
    if (_errors.getCount() == 0) {
        os << "No errors." << std::endl;
        return;
    }
    os << "Errors(" << _errors.getCount() << ")" << std::endl;
    for (int i = 0; i < _errors.getCount(); ++i) {
        get(i)->debugPrint(os);
        os << std::endl;
    }
}
