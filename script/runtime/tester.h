// The self-test facility: a statement followed, at the start of a later
// line, by a check clause ("void", "return", "finally" or "throw").
#pragma once

#include "script/runtime/hdata.h"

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

class QijCompilationTestError : public QijTestError {
 public:
  QijCompilationTestError(int line, QijErrorList* errors) : QijTestError(line), _errors(errors) {}
  ~QijCompilationTestError() override;
  int getType() override { return 0; }
  QijErrorList* getErrors() const { return _errors; }

 private:
  QijErrorList* _errors;
};

class QijRuntimeTestError : public QijTestError {
 public:
  QijRuntimeTestError(int line, QijRuntimeError* error) : QijTestError(line), _error(error) {}
  ~QijRuntimeTestError() override;
  int getType() override { return 1; }
  QijRuntimeError* getError() const { return _error; }

 private:
  QijRuntimeError* _error;
};

class QijReturnTestError : public QijTestError {
 public:
  QijReturnTestError(int line, const QijHValuePtr& expected, const QijHValuePtr& returned)
      : QijTestError(line), _expected(expected), _returned(returned) {}
  int getType() override { return 2; }
  const QijHValuePtr& getExpected() const { return _expected; }
  const QijHValuePtr& getReturned() const { return _returned; }

 private:
  QijHValuePtr _expected;
  QijHValuePtr _returned;
};

class QijFinallyTestError : public QijTestError {
 public:
  explicit QijFinallyTestError(int line) : QijTestError(line) {}
  int getType() override { return 3; }
};

class QijThrowTestError : public QijTestError {
 public:
  explicit QijThrowTestError(int line) : QijTestError(line) {}
  int getType() override { return 4; }
};

class QijTester {
 public:
  explicit QijTester(QijVirtualMachine* vm) : _vm(vm), _failure(nullptr) {}
  ~QijTester();
  QijTester(const QijTester&) = delete;
  QijTester& operator=(const QijTester&) = delete;

  // Runs one test held in text, whose first line is line firstLine of its
  // source; answers the first failure (owned by the caller), or null.
  QijTestError* test(const char* text, int firstLine = 1);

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
