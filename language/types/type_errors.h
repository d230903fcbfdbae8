// Exceptions raised by the language types.
// TEMPORARY: stands in for the language runtime's exception classes until the
// message layer publishes them; carries a message key and its arguments.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

class QorKalTypeException : public std::runtime_error {
public:
  QorKalTypeException(const std::string& key, std::vector<std::string> args, const std::string& text)
      : std::runtime_error(text), key(key), args(std::move(args)) {}
  const std::string& getKey() const { return key; }
  const std::vector<std::string>& getArgs() const { return args; }

private:
  std::string key;
  std::vector<std::string> args;
};

// Internal error of the type layer ("Internal error: {0} at {1}:{2}.").
class QorKalTypeInternal : public QorKalTypeException {
public:
  QorKalTypeInternal(const std::string& what, const std::string& detail, const char* file, int line);
};
