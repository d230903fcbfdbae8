// Runs script text in a fresh machine and collects what it wrote and how it
// ended.
#pragma once

#include <sstream>
#include <string>

#include "script/runtime/config.h"
#include "script/runtime/exception.h"
#include "script/runtime/hook.h"
#include "script/runtime/vm.h"

namespace kal_script_test {

// A debugger that keeps the script's output and lets every stop request stop.
class CaptureIde : public QijIde {
public:
    void trapRuntimeError(QijRuntimeError*) override { ++trapped; }
    int trapInterruption() override {
        ++interruptions;
        return 0;
    }
    int writeStdOut(const char* text) override {
        out += text;
        return QIJ_STAT_OK;
    }
    std::string out;
    int trapped = 0;
    int interruptions = 0;
};

struct Outcome {
    QijStatus status = QIJ_STAT_OK;
    std::string out;     // text written by write/writeln
    std::string error;   // the pending runtime error, printed with its location
    std::string value;   // the script's value as text, on success
    bool interrupted = false;
};

// Text of a value as a script would print it.
inline std::string valueText(const QijHValuePtr& v) {
    if (!v) return "<null>";
    QijHStringPtr s;
    if (v->toStringNoError(s) != 0 || !s) return "<error>";
    std::ostringstream os;
    os << s->getText();
    return os.str();
}

inline Outcome takeOutcome(QijVirtualMachine& vm, QijStatus status, const QijHValuePtr& result, CaptureIde& ide) {
    Outcome o;
    o.status = status;
    o.out = ide.out;
    if (status == QIJ_STAT_ERROR) {
        QijException* e = vm.getException();
        if (e && e->isRuntimeError()) {
            std::ostringstream os;
            static_cast<QijRuntimeError*>(e)->printMessage(os, 1, 0);
            o.error = os.str();
        }
        o.interrupted = e && e->isInterruptException();
        vm.cleanUpException();
    } else {
        o.value = valueText(result);
    }
    return o;
}

// Machines collect their cycles when they are destroyed, so that tests
// leave nothing behind.
inline void collectOnDestruction() { QijConfig::SetRunGCOnVMDestruction(1); }

inline Outcome runScript(const char* text) {
    collectOnDestruction();
    CaptureIde ide;
    QijVirtualMachine vm;
    vm.setIde(&ide);
    QijHValuePtr result;
    QijStatus s = vm.runString(text, result, 0);
    Outcome o = takeOutcome(vm, s, result, ide);
    result = nullptr;
    vm.setIde(nullptr);
    vm.GC();  // cycles (functions and the global object) go before the machine
    return o;
}

}  // namespace kal_script_test
