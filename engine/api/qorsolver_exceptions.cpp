// The solver object's exceptions, their printed forms, and the translation of
// engine exceptions for the modelling layer.
#include <cstring>
#include <new>
#include <ostream>

#include "engine/api/qorsolver.h"
#include "engine/core/base/exception.h"
#include "modelling/constraints/constraint.h"

namespace {

// A missing text writes nothing and marks the stream bad.
void writeText(std::ostream& os, const char* text) {
  if (text)
    os << text;
  else
    os.setstate(std::ios_base::badbit);
}

char* copyName(const char* name) {
  if (!name) return nullptr;
  const size_t n = std::strlen(name) + 1;
  char* copy = new (std::nothrow) char[n];
  if (!copy) throw QorMemoryException();
  std::memcpy(copy, name, n);
  return copy;
}

}  // namespace

QorCP::Exception::Exception(int status, const char* message) : QorAlgorithm::Exception(message, 1), _status(status) {}

QorCP::ObjectNotExtracted::ObjectNotExtracted(const QorCPI* cp, const QorExtractableI* object, const char* message)
    : Exception(-1, message), _cp(cp), _object(object) {}

QorCP::ObjectNotExtracted::ObjectNotExtracted(QorCP cp, QorExtractable object, const char* message)
    : Exception(-1, message), _cp(cp.getImpl()), _object(object.getImpl()) {}

void QorCP::ObjectNotExtracted::print(std::ostream& os) const {
  os << "Zentra Error : the argument has not been extracted";
  if (_message) os << " in " << _message;
  os << std::endl;
}

void QorCP::VariableShouldBeInteger::print(std::ostream& os) const {
  os << "Zentra Error : the variable should be of type integer in ";
  writeText(os, _message);
  os << std::endl;
}

void QorCP::VariableShouldBeFloat::print(std::ostream& os) const {
  os << "Zentra Error : the variable should be of type float in ";
  writeText(os, _message);
  os << std::endl;
}

QorCP::NoSuchXException::NoSuchXException(const char* kind, const char* name)
    : Exception(-1, kind), _name(copyName(name)) {}

QorCP::NoSuchXException::NoSuchXException(const NoSuchXException& other)
    : Exception(other), _name(copyName(other._name)) {}

QorCP::NoSuchXException::~NoSuchXException() { delete[] _name; }

void QorCP::NoSuchXException::print(std::ostream& os) const {
  os << "No such ";
  writeText(os, _message);
  os << ": ";
  writeText(os, _name);
}

void QorCP::ConflictRefinerNotAddedCt::print(std::ostream& os) const {
  writeText(os, _message);
  os << ' ';
  if (_constraint) _constraint->display(os);
}

void QacTranslateExceptionToQor(const QacException& e) {
  if (e.getCode() == QacNoMoreMemoryCode || e.getCode() == QacTooLargeBlockCode) throw QorMemoryException();
  throw QorCPException(static_cast<int>(e.getCode()), e.getMessage());
}

const void* qorcp_exception_stop_here(const void* p) { return p; }

std::ostream& operator<<(std::ostream& os, QorCP::Callback::Reason reason) {
  static const char* const names[] = {"StartExtraction", "EndExtraction", "StartSearch", "StartInitialPropagation",
                                      "EndInitialPropagation", "Periodic", "ObjBound", "Solution",
                                      "Proof", "EndSearch", "Destruction", "StartSolve", "EndSolve"};
  const unsigned long i = static_cast<unsigned long>(reason);
  return os << (i < sizeof(names) / sizeof(names[0]) ? names[i] : "Unknown");
}
