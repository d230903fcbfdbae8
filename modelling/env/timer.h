// Processor-time timer of environments and algorithms.
#pragma once

#include "modelling/env/memory.h"

class QorEnv;

class QorTimer {
 public:
  explicit QorTimer(QorMemoryManager mm = QorMemoryManager());
  explicit QorTimer(const QorEnv& env);
  double start();
  double stop();
  // Total so far, plus the running part.
  double getTime() const;
  void reset() {
    _total = 0;
    _last = -1.0;
    _running = 0;
  }
  void restart() {
    reset();
    start();
  }
  bool isRunning() const { return _running != 0; }
  static double getCPUtime();
  QorMemoryManager getMemoryManager() const { return QorMemoryManager(_alloc); }
  QorEnv getEnv() const;

 private:
  QorGenAlloc* _alloc;
  double _total;
  double _last;
  int _running;
};

// Switches a locale category for the scope when it differs.
class QorScopedSetLocale {
 public:
  QorScopedSetLocale(int category, const char* locale);
  ~QorScopedSetLocale();
  QorScopedSetLocale(const QorScopedSetLocale&) = delete;
  QorScopedSetLocale& operator=(const QorScopedSetLocale&) = delete;
  bool changed() const { return _previous != nullptr; }

 private:
  int _category;
  char* _previous;
};
