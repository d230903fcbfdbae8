#include "engine/core/instance/timer.h"

#include <cxxabi.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <iostream>

#include "engine/core/instance/cpi.h"

namespace {

std::atomic<double> elapsedTimeBase{0.0};

}  // namespace

// Wall-clock seconds from an arbitrary origin. The monotonic clock is read
// without a system call, which matters because the propagation queue polls it.
double QacElapsedTimeAux() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

double QacZTRElapsedTime() { return QacElapsedTimeAux() - elapsedTimeBase.load(std::memory_order_relaxed); }

double QacZTRRuntime() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1000000.0;
}

void QacInitElapsedTime() { elapsedTimeBase.store(QacElapsedTimeAux(), std::memory_order_relaxed); }
double QacGetElapsedTimeBase() { return elapsedTimeBase.load(std::memory_order_relaxed); }

QacTimer::QacTimer(const QacCPI* instance) { initMode(instance); }

void QacTimer::initMode(const QacCPI* instance) {
  _timeFunction = instance ? instance->getTimeFunction() : QacZTRElapsedTime;
}

void QacTimer::display(std::ostream& out) const {
  out << "Timer " << static_cast<const void*>(this) << " " << (isRunning() ? "  running" : "  stopped") << std::endl;
  out << "  _total = " << _total << std::endl;
  out << "  _start = " << _start << std::endl;
  if (isRunning()) {
    double interval = _timeFunction() - _start;
    out << "  time() - start " << interval << std::endl;
    out << "  Time = " << _total + interval << std::endl;
  } else {
    out << "  Time = " << _total << std::endl;
  }
}

std::ostream& operator<<(std::ostream& out, const QacTimer& timer) {
  timer.display(out);
  return out;
}

void QacBacktrace(std::ostream& stream, int) { stream << "Backtrace unavailable" << std::endl; }
void QacBacktrace(int depth) { QacBacktrace(std::cout, depth); }
void QacBacktrace() { QacBacktrace(std::cout, 0); }

std::string demangle(const char* symbol) {
  int status = 0;
  char* text = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
  if (status != 0 || !text) {
    std::free(text);
    return symbol;
  }
  std::string result(text);
  std::free(text);
  return result;
}
