#include "language/util/logger.h"

#include <iostream>

bool QorKalLogger::_enabled = false;
std::string QorKalLogger::_currentIndent;

void QorKalLogger::log(const char* part1, const char* part2, const char* part3, const char* part4,
                       const char* part5) {
  std::cerr << _currentIndent;
  for (const char* part : {part1, part2, part3, part4, part5})
    if (part) std::cerr << part;
  std::cerr << '\n' << std::flush;
}

TraceMethod::TraceMethod(const char* name) : TraceMethod(name, static_cast<const char*>(nullptr)) {}

TraceMethod::TraceMethod(const char* name, const char* argument) {
  if (!QorKalLogger::_enabled) return;
  std::string line = std::string("Entering ") + (name ? name : "");
  if (argument) {
    line += " with ";
    line += argument;
  }
  QorKalLogger::log(line.c_str());
  QorKalLogger::_currentIndent += "--";
}

TraceMethod::~TraceMethod() {
  if (!QorKalLogger::_enabled) return;
  std::string& indent = QorKalLogger::_currentIndent;
  indent.resize(indent.size() >= 2 ? indent.size() - 2 : 0);
  QorKalLogger::log("Exiting method");
}
