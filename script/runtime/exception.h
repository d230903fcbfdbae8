// The pending exception of a machine: runtime errors and transfer markers.
#pragma once

#include <iosfwd>
#include <string>

#include "script/runtime/hdata.h"

class QijMessage;

class QijException {
 public:
  virtual ~QijException() {}
  virtual void cleanUp() {}
  virtual int isRuntimeError() { return 0; }
  virtual int isBreakException() { return 0; }
  virtual int isContinueException() { return 0; }
  virtual int isReturnException() { return 0; }
  virtual int isInterruptException() { return 0; }
  virtual void debugPrint(std::ostream& s) = 0;
};

class QijRuntimeError : public QijException {
 public:
  QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& symbol, QijMessage* message,
                  QijValueArray* values);
  QijRuntimeError(QijVirtualMachine* vm, int id);
  QijRuntimeError(QijVirtualMachine* vm, int id, const char* s);
  QijRuntimeError(QijVirtualMachine* vm, int id, const QijHValuePtr& v);
  QijRuntimeError(QijVirtualMachine* vm, int id, const char* s, const QijHValuePtr& v);
  QijRuntimeError(QijVirtualMachine* vm, int id, const QijHValuePtr& v1, const QijHValuePtr& v2);
  QijRuntimeError(QijVirtualMachine* vm, int id, const char* s, const QijHValuePtr& v1,
                  const QijHValuePtr& v2);
  QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id);
  QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id, const char* s);
  QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id,
                  const QijHValuePtr& v);
  QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id, const char* s,
                  const QijHValuePtr& v);
  QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id,
                  const QijHValuePtr& v1, const QijHValuePtr& v2);
  QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id, const char* s,
                  const QijHValuePtr& v1, const QijHValuePtr& v2);
  QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id, const char* s1,
                  const char* s2);
  QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id, const char* s1,
                  const char* s2, const char* s3);
  QijRuntimeError(QijVirtualMachine* vm, const QijHSymbolPtr& sym, int id, const char* s1,
                  const char* s2, const QijHValuePtr& v);
  ~QijRuntimeError() override;

  void cleanUp() override { delete this; }
  int isRuntimeError() override { return 1; }
  void debugPrint(std::ostream& s) override;

  void setSourceLoc(const QijHSourceDescPtr& source, int line);
  void getSourceLoc(QijHSourceDescPtr& source, int& line) const;
  void printMessage(std::ostream& out, int location, int name) const;
  // The report as text (printMessage without location and name).
  std::string getText(int location = 0, int name = 0) const;
  QijMessage* getMessage() const { return _message; }
  QijValueArray* getValues() const { return _values; }
  const QijHSymbolPtr& getSymbol() const { return _symbol; }
  int getMessageId() const;
  int getLine() const { return _line; }

 private:
  void init(const QijHSymbolPtr* sym, int id, const char** strs, int nstrs,
            const QijHValuePtr* v1, const QijHValuePtr* v2);
 public:
  // Live errors of a machine; the machine detaches those that outlive it.
  QijRuntimeError* _prevError = nullptr;
  QijRuntimeError* _nextError = nullptr;
  void detachFromMachine() { _vm = nullptr; }

 private:
  void linkToMachine();
  QijVirtualMachine* _vm;
  QijMessage* _message;
  QijValueArray* _values;
  QijHSymbolPtr _symbol;
  QijHSourceDescPtr _source;
  int _line;
};

class QijBreakException : public QijException {
 public:
  int isBreakException() override { return 1; }
  void debugPrint(std::ostream& s) override;
};
class QijContinueException : public QijException {
 public:
  int isContinueException() override { return 1; }
  void debugPrint(std::ostream& s) override;
};
class QijReturnException : public QijException {
 public:
  int isReturnException() override { return 1; }
  void debugPrint(std::ostream& s) override;
};
class QijInterruptException : public QijException {
 public:
  int isInterruptException() override { return 1; }
  void debugPrint(std::ostream& s) override;
};
