#include "language/printer/profiler_listener.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <ostream>

#include "language/messages/exceptions.h"
#include "modelling/env/env.h"

const char* QorKalProgressListenerLoggerI::DEFAULT_TIME_FORMAT = ", T= %g s.";
const char* QorKalProgressListenerLoggerI::DEFAULT_ENTER_SYMBOL = "begin ";
const char* QorKalProgressListenerLoggerI::DEFAULT_EXIT_SYMBOL = "end ";

QorKalProgressListenerLoggerI::QorKalProgressListenerLoggerI() : QorKalProgressListenerLoggerI(std::cout, 0, 2) {}

QorKalProgressListenerLoggerI::QorKalProgressListenerLoggerI(std::ostream& stream, long unused, int indentWidth)
    : _stream(&stream),
      _unused(unused),
      _indentWidth(indentWidth),
      _timeFormat(DEFAULT_TIME_FORMAT),
      _enterString(DEFAULT_ENTER_SYMBOL),
      _exitString(DEFAULT_EXIT_SYMBOL) {}

void QorKalProgressListenerLoggerI::notifyEnterSection(int section, const char* name, double time) {
  ++_notifications;
  ++_enters;
  printLogEntry({true, section, (unsigned long)_enters, _depth, name, time});
  ++_depth;
}

void QorKalProgressListenerLoggerI::notifyExitSection(int section, const char* name, double time) {
  ++_notifications;
  --_depth;
  printLogEntry({false, section, (unsigned long)getNumberOfExits(), _depth, name, time});
}

void QorKalProgressListenerLoggerI::indent(std::ostream& out, unsigned long) const {
  // An unbalanced exit leaves a negative level: no indentation then.
  if (_indentWidth > 0 && _depth > 0)
    for (long i = 0; i < _depth * _indentWidth; ++i) out << ' ';
}

void QorKalProgressListenerLoggerI::printLogEntry(const LogEntry& entry) const {
  std::ostream& out = *_stream;
  out << "KAL-" << entry.number << " ";
  indent(out, (unsigned long)entry.depth);
  if (entry.isEnter) {
    out << _enterString << ToString(entry.section);
    if (entry.name) out << ": " << entry.name;
    out << TimeFormatter{_timeFormat, RoundTime(entry.time, 3)};
  } else {
    out << _exitString << ToString(entry.section);
    if (entry.name) out << entry.name;
  }
  out << std::endl;
}

const char* QorKalProgressListenerLoggerI::ToString(QorKalProfilerI::Section section) {
  return QorKalProfilerI::GetSectionLogTitle(section);
}

double QorKalProgressListenerLoggerI::RoundTime(double time, int digits) {
  static const double TIMESCALE = std::pow(10.0, digits);
  return std::floor(time * TIMESCALE + 0.5) / TIMESCALE;
}

void QorKalProgressListenerLoggerI::TimeFormatter::display(std::ostream& out) const {
  if (!format || time < 0) return;
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, time);
  out << buffer;
}

std::ostream& operator<<(std::ostream& out, const QorKalProgressListenerLoggerI::TimeFormatter& formatter) {
  formatter.display(out);
  return out;
}

// --- the progress adapter ---

QorKalProfilerProgressAdapterI::QorKalProfilerProgressAdapterI(QorEnvI* env) : QorKalDefaultProfilerI(env) {
  _ignoreUserSection = 1;
}

QorKalProfilerProgressAdapterI::~QorKalProfilerProgressAdapterI() { clearListener(); }

QorKalProfilerProgressAdapterI* QorKalProfilerProgressAdapterI::New(const QorEnv& env) {
  return new QorKalProfilerProgressAdapterI(env.getImpl());
}

void QorKalProfilerProgressAdapterI::setListener(QorKalProgressListenerI* listener, long owned) {
  clearListener();
  if (!listener) return;
  _listener = listener;
  _listenerOwned = owned;
}

void QorKalProfilerProgressAdapterI::clearListener() {
  if (_listenerOwned && _listener) delete _listener;
  _listener = nullptr;
  _listenerOwned = 0;
}

double QorKalProfilerProgressAdapterI::getTime() const {
  if (!_current) return -1;
  ProfilerNode* open = innermost();
  if (!open) throw QorKalAssertFailed(__FILE__, __LINE__);
  return NodeTime(*open);
}

void QorKalProfilerProgressAdapterI::traceEnter(Section section, const char* name) {
  if (_listener) _listener->notifyEnterSection(section, name, getTime());
}

void QorKalProfilerProgressAdapterI::traceExit(Section section, const char*) {
  if (_reenterDepth > 0) {
    --_reenterDepth;
    return;
  }
  if (_listener) _listener->notifyExitSection(section, nullptr, getTime());
}

void QorKalProfilerProgressAdapterI::reenterSection(Section section, const char* name) {
  if (isIgnoreSection(section)) return;
  open();
  recordReentry(section, name);
  ++_reenterDepth;
}

QorKalProfilerLoggerI::QorKalProfilerLoggerI(QorEnvI* env) : QorKalProfilerProgressAdapterI(env) {
  setListener(new QorKalProgressListenerLoggerI(), 1);
}

QorKalProfilerLoggerI* QorKalProfilerLoggerI::New(const QorEnv& env) { return new QorKalProfilerLoggerI(env.getImpl()); }
