// Hooks run between statements, and the debugger interface.
#pragma once

#include "script/runtime/base.h"

class QijHook {
 public:
  explicit QijHook(QijVirtualMachine* vm) : _vm(vm), _period(1), _countdown(1) {}
  virtual ~QijHook() {}
  virtual int run() = 0;
  virtual int isInterruptHook() { return 0; }
  virtual int getType() { return 5; }

  QijVirtualMachine* _vm;
  int _period;
  int _countdown;
};

class QijGCHook : public QijHook {
 public:
  explicit QijGCHook(QijVirtualMachine* vm) : QijHook(vm) {}
  int run() override;
  int getType() override { return 0; }
};

class QijInterruptHook : public QijHook {
 public:
  explicit QijInterruptHook(QijVirtualMachine* vm) : QijHook(vm) {}
  int isInterruptHook() override { return 1; }
};

class QijStopNextHook : public QijInterruptHook {
 public:
  explicit QijStopNextHook(QijVirtualMachine* vm) : QijInterruptHook(vm) {}
  int run() override;
  int getType() override { return 1; }
};

class QijStepOutHook : public QijInterruptHook {
 public:
  explicit QijStepOutHook(QijVirtualMachine* vm);
  int run() override;
  int getType() override { return 2; }

 private:
  int _originFrame;
  int _lastFrame;
};

class QijStepInHook : public QijInterruptHook {
 public:
  explicit QijStepInHook(QijVirtualMachine* vm);
  int run() override;
  int getType() override { return 3; }

 private:
  int _originFrame;
  int _originLine;
};

class QijStepOverHook : public QijInterruptHook {
 public:
  explicit QijStepOverHook(QijVirtualMachine* vm);
  int run() override;
  int getType() override { return 4; }

 private:
  int _originFrame;
  int _originLine;
  int _lastFrame;
};

class QijIde {
 public:
  virtual ~QijIde() {}
  virtual void trapRuntimeError(QijRuntimeError* error) = 0;
  virtual int trapInterruption() = 0;
  virtual int writeStdOut(const char* text) = 0;
};

class QijDefaultIde : public QijIde {
 public:
  explicit QijDefaultIde(QijVirtualMachine* vm) : _vm(vm) {}
  void trapRuntimeError(QijRuntimeError* error) override;
  int trapInterruption() override;
  int writeStdOut(const char* text) override;

 private:
  QijVirtualMachine* _vm;
};
