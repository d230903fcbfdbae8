#include "modelling/env/timer.h"

#include <sys/times.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <new>

#include "modelling/env/env.h"

QorTimer::QorTimer(QorMemoryManager mm) : _alloc(mm.getImpl()), _total(0), _last(-1.0), _running(0) {}

QorTimer::QorTimer(const QorEnv& env)
    : _alloc(env.getImpl() ? env.getImpl()->getGeneralAllocator() : nullptr), _total(0), _last(-1.0), _running(0) {}

double QorTimer::start() {
  if (_running) return _total + (getCPUtime() - _last);
  _last = getCPUtime();
  _running = 1;
  return _total;
}

double QorTimer::stop() {
  if (_running) {
    _total += getCPUtime() - _last;
    _running = 0;
  }
  return _total;
}

double QorTimer::getTime() const { return _running ? _total + (getCPUtime() - _last) : _total; }

double QorTimer::getCPUtime() {
  static long ticks = 0;
  if (!ticks) ticks = sysconf(_SC_CLK_TCK);
  struct tms t;
  times(&t);
  return static_cast<double>(t.tms_utime) / static_cast<double>(ticks);
}

QorEnv QorTimer::getEnv() const { return QorEnv(QorMemoryManager(_alloc)); }

QorScopedSetLocale::QorScopedSetLocale(int category, const char* locale) : _category(category), _previous(nullptr) {
  const char* current = std::setlocale(category, nullptr);
  if (!current || !locale || std::strcmp(current, locale) == 0) return;
  size_t n = std::strlen(current) + 1;
  _previous = new (std::nothrow) char[n];
  if (!_previous) throw QorMemoryException();
  std::memcpy(_previous, current, n);
  std::setlocale(category, locale);
}

QorScopedSetLocale::~QorScopedSetLocale() {
  if (!_previous) return;
  std::setlocale(_category, _previous);
  delete[] _previous;
}
