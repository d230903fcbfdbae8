// Process-wide trace of the platform utilities, on standard error.
#pragma once

#include <string>

class QorKalLogger {
public:
  static bool _enabled;
  static std::string _currentIndent;
  // Writes the indentation and each present part, then a newline.
  static void log(const char* part1, const char* part2 = nullptr, const char* part3 = nullptr,
                  const char* part4 = nullptr, const char* part5 = nullptr);
};

// Scope of one traced operation: an "Entering" line at construction, then
// everything inside is indented by two more characters until "Exiting method".
class TraceMethod {
public:
  explicit TraceMethod(const char* name);
  TraceMethod(const char* name, const char* argument);
  TraceMethod(const char* name, const std::string& argument) : TraceMethod(name, argument.c_str()) {}
  TraceMethod(const char* name, bool argument) : TraceMethod(name, argument ? "true" : "false") {}
  ~TraceMethod();
  TraceMethod(const TraceMethod&) = delete;
  TraceMethod& operator=(const TraceMethod&) = delete;
};
