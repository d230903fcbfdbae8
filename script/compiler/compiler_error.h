// Errors found while reading and compiling script text, and their lists.
#ifndef KAL_SCRIPT_COMPILER_COMPILER_ERROR_H
#define KAL_SCRIPT_COMPILER_COMPILER_ERROR_H

#include <iosfwd>

#include "script/runtime/base.h"

class QijMessage;
class QijCompilerInput;

enum QijErrorSeverity { QIJ_SEVERITY_WARNING = 0, QIJ_SEVERITY_ERROR = 1 };

class QijCompilerError {
public:
    // Takes ownership of the message.
    QijCompilerError(QijVirtualMachine* vm, QijErrorSeverity severity, QijMessage* message, int start, int end);
    ~QijCompilerError();
    QijCompilerError(const QijCompilerError&) = delete;
    QijCompilerError& operator=(const QijCompilerError&) = delete;

    void printMessage(std::ostream& os, QijCompilerInput* input, int withLocation, int withMessageName) const;
    void debugPrint(std::ostream& os, QijCompilerInput* input = nullptr) const;

    QijVirtualMachine* getVM() const { return _vm; }
    QijErrorSeverity getSeverity() const { return _severity; }
    QijMessage* getMessage() const { return _message; }
    int getStart() const { return _start; }
    int getEnd() const { return _end; }
    void setRange(int start, int end) { _start = start; _end = end; }

private:
    QijVirtualMachine* _vm;
    QijErrorSeverity _severity;
    QijMessage* _message;
    int _start;
    int _end;
};

// Errors of one or more compilations, in the order found; owns them.
class QijErrorList {
public:
    QijErrorList() {}
    ~QijErrorList();
    QijErrorList(const QijErrorList&) = delete;
    QijErrorList& operator=(const QijErrorList&) = delete;

    void cleanUp();
    void add(QijCompilerError* error) { _errors.append(error); }
    void append(QijErrorList* other);
    int containsMessage(const char* name, int length) const;
    QijCompilerError* getFirstSevereError() const;
    int getCount() const { return _errors.getCount(); }
    QijCompilerError* get(int i) const { return (QijCompilerError*)_errors[i]; }
    void debugPrint(std::ostream& os) const;

private:
    _QijFillArray _errors;
};

// A new error of severity error with the message (and its one argument, when
// not null) over [start, end).
QijCompilerError* QijNewCompilerError(QijVirtualMachine* vm, int messageId, const char* arg, int start, int end);
// "NAME: text" of an error's message, for the debug forms.
void QijCompilerErrorText(std::ostream& os, const QijCompilerError* error);

#endif
