// Hooks and the default debugger.
#include "script/runtime/hook.h"

#include <sstream>

#include "script/runtime/config.h"
#include "script/runtime/vm.h"

int QijGCHook::run() {
  QijVirtualMachine* vm = _vm;
  vm->removeHook(this);
  delete this;
  vm->runGCHook();
  return 0;
}

int QijStopNextHook::run() { return _vm->interrupt(); }

static int frameSerial(QijVirtualMachine* vm) {
  QijCallFrame* f = vm->getCallFrame();
  return f ? f->serial : -1;
}
static int frameLine(QijVirtualMachine* vm) {
  QijCallFrame* f = vm->getCallFrame();
  return f ? f->getLine() : 0;
}
static bool callerHasSerial(QijVirtualMachine* vm, int serial) {
  QijCallFrame* f = vm->getCallFrame();
  for (f = f ? f->caller : nullptr; f; f = f->caller)
    if (f->serial == serial) return true;
  return false;
}

QijStepOutHook::QijStepOutHook(QijVirtualMachine* vm) : QijInterruptHook(vm) {
  _originFrame = _lastFrame = frameSerial(vm);
}
int QijStepOutHook::run() {
  int c = frameSerial(_vm);
  if (c == _lastFrame) return 0;
  _lastFrame = c;
  if (callerHasSerial(_vm, _originFrame)) return 0;
  return _vm->interrupt();
}

QijStepInHook::QijStepInHook(QijVirtualMachine* vm) : QijInterruptHook(vm) {
  _originFrame = frameSerial(vm);
  _originLine = frameLine(vm);
}
int QijStepInHook::run() {
  if (frameSerial(_vm) == _originFrame && frameLine(_vm) == _originLine) return 0;
  return _vm->interrupt();
}

QijStepOverHook::QijStepOverHook(QijVirtualMachine* vm) : QijInterruptHook(vm) {
  _originFrame = frameSerial(vm);
  _originLine = frameLine(vm);
  _lastFrame = -1;
}
int QijStepOverHook::run() {
  int c = frameSerial(_vm);
  if (c == _originFrame) return frameLine(_vm) == _originLine ? 0 : _vm->interrupt();
  if (c == _lastFrame) return 0;
  _lastFrame = c;
  if (callerHasSerial(_vm, _originFrame)) return 0;
  return _vm->interrupt();
}

void QijDefaultIde::trapRuntimeError(QijRuntimeError* error) {
  std::ostringstream s;
  error->printMessage(s, 1, 0);
  QijConfig::PrintImportantMessage(s.str().c_str());
}

int QijDefaultIde::trapInterruption() {
  std::string t = std::string(_vm->getMessageFormat(ERROR_USER_INTERRUPTION)) + "\n";
  QijConfig::PrintImportantMessage(t.c_str());
  return 0;
}

int QijDefaultIde::writeStdOut(const char* text) {
  QijConfig::PrintImportantMessage(text);
  return 0;
}
