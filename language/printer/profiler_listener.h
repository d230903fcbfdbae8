// Progress listeners: a logger of section notifications, the profiler that
// notifies a listener instead of tracing, and the profiler logger of server runs.
#pragma once

#include <iosfwd>
#include <string>

#include "language/printer/profiler_default.h"
#include "language/printer/progress_listener.h"

class QorEnv;

// Handle of a listener.
class QorKalProgressListener {
 public:
  QorKalProgressListener(QorKalProgressListenerI* impl = nullptr) : _impl(impl) {}
  QorKalProgressListenerI* getImpl() const { return _impl; }
  // Deletes the listener; the handle keeps its pointer.
  void end() { delete _impl; }
  void notifyEnterSection(QorKalProfilerI::Section section, const char* name, double time) const {
    if (_impl) _impl->notifyEnterSection(section, name, time);
  }
  void notifyExitSection(QorKalProfilerI::Section section, const char* name, double time) const {
    if (_impl) _impl->notifyExitSection(section, name, time);
  }

 private:
  QorKalProgressListenerI* _impl;
};

// Writes each notification as a numbered "KAL-" line.
class QorKalProgressListenerLoggerI : public QorKalProgressListenerI {
 public:
  static const char* DEFAULT_TIME_FORMAT;
  static const char* DEFAULT_ENTER_SYMBOL;
  static const char* DEFAULT_EXIT_SYMBOL;

  struct LogEntry {
    bool isEnter;
    QorKalProfilerI::Section section;
    unsigned long number;
    long depth;
    const char* name;
    double time;
  };
  struct TimeFormatter {
    const char* format;
    double time;
    void display(std::ostream& out) const;
  };

  QorKalProgressListenerLoggerI();
  QorKalProgressListenerLoggerI(std::ostream& stream, long unused, int indentWidth);

  void notifyEnterSection(int section, const char* name, double time) override;
  void notifyExitSection(int section, const char* name, double time) override;
  long getNumberOfEnters() const { return _enters; }
  long getNumberOfExits() const { return _notifications - _enters; }
  void reset() { _notifications = _enters = _depth = 0; }
  void setEnterString(const char* text) { _enterString = text ? text : ""; }
  void setExitString(const char* text) { _exitString = text ? text : ""; }
  void printLogEntry(const LogEntry& entry) const;
  void indent(std::ostream& out, unsigned long level) const;

  static const char* ToString(QorKalProfilerI::Section section);
  static double RoundTime(double time, int digits);

 private:
  std::ostream* _stream;
  long _unused;
  int _indentWidth;
  const char* _timeFormat;
  std::string _enterString;
  std::string _exitString;
  long _notifications = 0;
  long _enters = 0;
  long _depth = 0;
};

std::ostream& operator<<(std::ostream& out, const QorKalProgressListenerLoggerI::TimeFormatter& formatter);

// Records like the default profiler and notifies a listener instead of tracing.
class QorKalProfilerProgressAdapterI : public QorKalDefaultProfilerI {
  QOR_RTTI_DECL(QorKalProfilerProgressAdapterI, QorKalDefaultProfilerI)
 public:
  explicit QorKalProfilerProgressAdapterI(QorEnvI* env);
  ~QorKalProfilerProgressAdapterI() override;
  static QorKalProfilerProgressAdapterI* New(const QorEnv& env);

  void setListener(QorKalProgressListenerI* listener, long owned) override;
  void clearListener();
  QorKalProgressListenerI* getListener() const override { return _listener; }
  bool acceptsListener() const override { return true; }
  bool ownsListener() const override { return _listenerOwned != 0; }

  // Start reading of the innermost open section; -1 when not open.
  double getTime() const;
  void reenterSection(Section section, const char* name) override;
  void printReport(std::ostream&) const override {}

 protected:
  void traceEnter(Section section, const char* name) override;
  void traceExit(Section section, const char* name) override;

  long _reenterDepth = 0;
  QorKalProgressListenerI* _listener = nullptr;
  long _listenerOwned = 0;
};

// The profiler of server runs: progress lines on standard output.
class QorKalProfilerLoggerI : public QorKalProfilerProgressAdapterI {
  QOR_RTTI_DECL(QorKalProfilerLoggerI, QorKalProfilerProgressAdapterI)
 public:
  explicit QorKalProfilerLoggerI(QorEnvI* env);
  static QorKalProfilerLoggerI* New(const QorEnv& env);
};
