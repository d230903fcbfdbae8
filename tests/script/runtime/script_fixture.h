// Shared helpers of the runtime tests: a machine whose debugger records
// output and errors instead of printing them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "script/runtime/vm.h"

class RecordingIde : public QijIde {
 public:
  void trapRuntimeError(QijRuntimeError* error) override {
    std::ostringstream s;
    error->printMessage(s, 1, 0);
    errors += s.str() + "\n";
  }
  int trapInterruption() override {
    interruptions++;
    return 0;
  }
  int writeStdOut(const char* text) override {
    out += text;
    return 0;
  }
  std::string out;
  std::string errors;
  int interruptions = 0;
};

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vm = std::make_unique<QijVirtualMachine>();
    vm->setIde(&ide);
  }
  void TearDown() override {
    vm->cleanUpException();
    vm->setIde(nullptr);
    vm.reset();
  }

  // Runs text; answers the value's text, or "error: <message>" on failure.
  std::string run(const char* text) {
    QijHValuePtr r;
    QijStatus s = vm->runString(text, r, 0);
    if (s != QIJ_STAT_OK) return "error: " + pendingText();
    if (!r) return "<null>";
    QijHStringPtr str;
    if (r->toStringNoError(str) != 0) return "<no text>";
    return std::string(str->getStringU(), str->getText().getSize());
  }

  std::string pendingText() {
    QijException* e = vm->getException();
    if (!e) return "<none>";
    if (!e->isRuntimeError()) return "<marker>";
    std::string t = static_cast<QijRuntimeError*>(e)->getText();
    vm->cleanUpException();
    return t;
  }

  std::unique_ptr<QijVirtualMachine> vm;
  RecordingIde ide;
};
