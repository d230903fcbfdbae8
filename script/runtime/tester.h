// The self-test facility: a statement followed by a check clause.
#pragma once

#include "script/runtime/base.h"

class QijStdParser;
class QijCompilerInput;
class QijErrorList;
class QijRuntimeError;

class QijTestError {
 public:
  explicit QijTestError(int line) : _line(line) {}
  virtual ~QijTestError() {}
  virtual int getType() = 0;
  int getLine() const { return _line; }

 protected:
  int _line;
};

class QijTester {
 public:
  explicit QijTester(QijVirtualMachine* vm) : _vm(vm), _failure(nullptr) {}
  ~QijTester();
  QijVirtualMachine* getVM() const { return _vm; }
  QijTestError* getFailure() const { return _failure; }
  void setFailure(QijTestError* f);
  QijTestError* takeFailure() {
    QijTestError* f = _failure;
    _failure = nullptr;
    return f;
  }

 private:
  QijVirtualMachine* _vm;
  QijTestError* _failure;
};
