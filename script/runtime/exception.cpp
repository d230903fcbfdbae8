// Runtime errors, their printed form, and the transfer markers.
#include "script/runtime/exception.h"

#include <ostream>
#include <sstream>

#include "script/runtime/message.h"
#include "script/runtime/vm.h"

QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& symbol,
                                 QijMessage* message, QijValueArray* values)
    : _vm(vm), _message(message), _values(values), _symbol(symbol), _line(0) {
  linkToMachine();
}

void QijRuntimeError::linkToMachine() {
  QijRuntimeError*& head = _vm->liveErrors();
  _nextError = head;
  if (head) head->_prevError = this;
  head = this;
}

void QijRuntimeError::init(const QijHSymbolPtr* sym, int id, const char** strs, int nstrs,
                           const QijHValuePtr* v1, const QijHValuePtr* v2) {
  _line = 0;
  linkToMachine();
  if (sym) _symbol = *sym;
  _message = new QijMessage(_vm->getMessageDb(), id, strs, nstrs);
  int nv = (v1 ? 1 : 0) + (v2 ? 1 : 0);
  _values = new QijValueArray(nv);
  if (v1) (*_values)[0] = *v1;
  if (v2) (*_values)[1] = *v2;
}

QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, int id) : _vm(vm) {
  init(nullptr, id, nullptr, 0, nullptr, nullptr);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, int id, const char* s) : _vm(vm) {
  init(nullptr, id, &s, 1, nullptr, nullptr);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, int id, const QijHValuePtr& v) : _vm(vm) {
  init(nullptr, id, nullptr, 0, &v, nullptr);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, int id, const char* s,
                                 const QijHValuePtr& v)
    : _vm(vm) {
  init(nullptr, id, &s, 1, &v, nullptr);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, int id, const QijHValuePtr& v1,
                                 const QijHValuePtr& v2)
    : _vm(vm) {
  init(nullptr, id, nullptr, 0, &v1, &v2);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, int id, const char* s,
                                 const QijHValuePtr& v1, const QijHValuePtr& v2)
    : _vm(vm) {
  init(nullptr, id, &s, 1, &v1, &v2);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id)
    : _vm(vm) {
  init(&sym, id, nullptr, 0, nullptr, nullptr);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id,
                                 const char* s)
    : _vm(vm) {
  init(&sym, id, &s, 1, nullptr, nullptr);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id,
                                 const QijHValuePtr& v)
    : _vm(vm) {
  init(&sym, id, nullptr, 0, &v, nullptr);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id,
                                 const char* s, const QijHValuePtr& v)
    : _vm(vm) {
  init(&sym, id, &s, 1, &v, nullptr);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id,
                                 const QijHValuePtr& v1, const QijHValuePtr& v2)
    : _vm(vm) {
  init(&sym, id, nullptr, 0, &v1, &v2);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id,
                                 const char* s, const QijHValuePtr& v1, const QijHValuePtr& v2)
    : _vm(vm) {
  init(&sym, id, &s, 1, &v1, &v2);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id,
                                 const char* s1, const char* s2)
    : _vm(vm) {
  const char* a[] = {s1, s2};
  init(&sym, id, a, 2, nullptr, nullptr);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id,
                                 const char* s1, const char* s2, const char* s3)
    : _vm(vm) {
  const char* a[] = {s1, s2, s3};
  init(&sym, id, a, 3, nullptr, nullptr);
}
QijRuntimeError::QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id,
                                 const char* s1, const char* s2, const QijHValuePtr& v)
    : _vm(vm) {
  const char* a[] = {s1, s2};
  init(&sym, id, a, 2, &v, nullptr);
}

QijRuntimeError::~QijRuntimeError() {
  if (_vm) {
    // A released error never stays pending.
    if (_vm->getException() == this) _vm->setException(nullptr);
    if (_prevError)
      _prevError->_nextError = _nextError;
    else
      _vm->liveErrors() = _nextError;
    if (_nextError) _nextError->_prevError = _prevError;
  }
  delete _message;
  delete _values;
}

void QijRuntimeError::setSourceLoc(const QijHSourceDescPtr& source, int line) {
  _source = source;
  _line = line;
}

void QijRuntimeError::getSourceLoc(QijHSourceDescPtr& source, int& line) const {
  source = _source;
  line = _line;
}

int QijRuntimeError::getMessageId() const {
  return _message && _message->getDesc() ? _message->getDesc()->getId() : -1;
}

void QijRuntimeError::printMessage(std::ostream& out, int location, int name) const {
  if (location && _source) {
    _source->printSourceLoc(out, _line, -1);
    out << ": ";
  }
  if (_symbol) {
    out.write(_symbol->getName(), _symbol->getLength());
    out << ": ";
  }
  out << _message->getText(name);
  if (_values && _values->getCount() > 0) {
    out << ":";
    for (int i = 0; i < _values->getCount(); i++) {
      out << " ";
      QijHStringPtr s;
      const QijHValuePtr& v = (*_values)[i];
      if (v && v->toStringNoError(s) == 0 && s) {
        out << s->getText();
      } else {
        out << "<" << _vm->getMessageFormat(ERROR_IN_TOSTRING) << ">";
      }
    }
  }
}

std::string QijRuntimeError::getText(int location, int name) const {
  std::ostringstream s;
  printMessage(s, location, name);
  return s.str();
}

void QijRuntimeError::debugPrint(std::ostream& s) {
  s << "<RuntimeError(";
  if (_message) _message->debugPrint(s);
  s << ")>";
}

void QijBreakException::debugPrint(std::ostream& s) { s << "<BreakException>"; }
void QijContinueException::debugPrint(std::ostream& s) { s << "<ContinueException>"; }
void QijReturnException::debugPrint(std::ostream& s) { s << "<ReturnException>"; }
void QijInterruptException::debugPrint(std::ostream& s) { s << "<InterruptException>"; }
