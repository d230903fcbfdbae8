// A stopwatch of the engine's elapsed clock, in seconds.
#pragma once

class QacCPEngineTimer {
 public:
  static double Now();
  void reset(double offset = 0) {
    _accumulated = offset;
    _running = false;
  }
  void start() {
    if (!_running) {
      _start = Now();
      _running = true;
    }
  }
  void stop() {
    if (_running) {
      _accumulated += Now() - _start;
      _running = false;
    }
  }
  bool isRunning() const { return _running; }
  double getTime() const { return _running ? _accumulated + Now() - _start : _accumulated; }

 private:
  double _accumulated = 0;
  double _start = 0;
  bool _running = false;
};
