// Engine clocks and timers: seconds as doubles, on the elapsed or CPU clock.
#pragma once

#include <iosfwd>
#include <string>

class QacCPI;

using QacTimeFunction = double (*)();

// Elapsed seconds since the origin set by the last engine instance.
double QacZTRElapsedTime();
// Elapsed seconds without the origin subtracted.
double QacElapsedTimeAux();
// User CPU seconds of the whole process.
double QacZTRRuntime();
// Moves the elapsed-time origin to now.
void QacInitElapsedTime();
double QacGetElapsedTimeBase();

// Time accumulated over intervals; stopped while _start is -1.
class QacTimer {
 public:
  QacTimer() = default;
  explicit QacTimer(const QacCPI* instance);
  explicit QacTimer(QacTimeFunction clock) : _timeFunction(clock) {}

  void initMode(const QacCPI* instance);
  void reset(double offset = 0.0) {
    _total = offset;
    _start = -1.0;
  }
  void reset(const QacCPI* instance, double offset) {
    reset(offset);
    initMode(instance);
  }
  void start() {
    if (_start == -1.0) _start = _timeFunction();
  }
  void stop() {
    if (_start != -1.0) _total += _timeFunction() - _start;
    _start = -1.0;
  }
  double getTime() const { return _start == -1.0 ? _total : _total + (_timeFunction() - _start); }
  bool isRunning() const { return _start != -1.0; }
  double restart() {
    double time = getTime();
    reset(0.0);
    return time;
  }
  double getTotal() const { return _total; }
  double getStart() const { return _start; }
  QacTimeFunction getTimeFunction() const { return _timeFunction; }
  void display(std::ostream& out) const;

 private:
  double _total = 0.0;
  double _start = -1.0;
  QacTimeFunction _timeFunction = QacZTRElapsedTime;
};

std::ostream& operator<<(std::ostream& out, const QacTimer& timer);

// No backtraces on this platform: each writes "Backtrace unavailable".
void QacBacktrace(std::ostream& stream, int depth);
void QacBacktrace(int depth);
void QacBacktrace();

// The demangled form of a symbol, or the symbol itself.
std::string demangle(const char* symbol);
