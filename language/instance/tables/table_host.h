// The host side of the table plug-in interface: the error record, the
// context of a plug-in call and the parsed argument lists, and the text
// expansions of table arguments.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "language/instance/tables/table_plugin.h"
#include "modelling/env/exceptions.h"

class QorEnvI;
class QorKalModelI;
class QorKalDataSourceI;

namespace QorKalTable {

// Formats printf-style into at most 1023 characters and throws QorWrongUsage.
[[noreturn]] void throwError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// '$' + open + name + close replaced by the environment variable (no model)
// or by the model element of that name.
std::string interpolate(const std::string& text, char open, char close, const QorKalModelI* model);
// The escape character and two hexadecimal digits stand for one byte.
std::string expandPercent(const std::string& text, char escape);

class Error : public QorKalTableErrorS {
public:
  Error();
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;
  void reset();
  void internalSetCode(int code);
  void internalSetMessage(const char* format, va_list args);
  int internalGetCode() const { return _code; }
  const char* internalGetMessage() const { return _message; }
  // Nothing for null; otherwise throws QorWrongUsage with the record's message.
  static void check(QorKalTableErrorS* error);

private:
  int _code = 0;
  char _message[4096];
};

class Arguments : public QorKalTableArgumentsS {
public:
  Arguments(const std::string& text, char separator, char escape);
  bool getBoolOrDefault(const char* name, bool defaultValue);
  long getIntOrDefault(const char* name, long defaultValue);
  double getNumOrDefault(const char* name, double defaultValue);
  std::string getStringOrDefault(const char* name, const std::string& defaultValue);
  const char* internalGet(const char* name) const;
  bool internalContains(const char* name) const { return _values.count(name ? name : "") != 0; }
  const char* internalGetOriginal(const std::set<std::string>& excluded);
  const std::map<std::string, std::string>& getValues() const { return _values; }

private:
  char _separator;
  std::map<std::string, std::string> _values;
  std::vector<std::pair<std::string, std::string>> _pairs;
  std::string _result;
};

class Context : public QorKalTableContextS {
public:
  Context(QorEnvI* env, const QorKalModelI* model, const QorKalDataSourceI* source);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  const char* expandEnvVar(const char* text);
  const char* expandModelElement(const char* text);
  const char* expandAll(const char* text);
  const char* resolve(const char* name);
  const char* resolveForOutput(const char* name);
  Arguments* parse(const char* text, char separator, char escape);
  int getJniPointer(void** javaEnvironment);
  QorEnvI* getEnv() const { return _env; }
  const QorKalModelI* getModel() const { return _model; }

private:
  QorEnvI* _env;
  const QorKalModelI* _model;
  const QorKalDataSourceI* _source;
  std::string _expansion;
  std::string _resolution;
  std::unique_ptr<Arguments> _arguments;
};

// Runs a plug-in entry's body: answers null, or the error record filled
// from whatever was thrown (code -1).
template <class Body>
QorKalTableErrorS* guard(QorKalTableErrorS* error, Body&& body) noexcept {
  try {
    body();
    return nullptr;
  } catch (const QorQuietException& e) {
    error->setBoth(error, -1, "%s", e.getMessage() ? e.getMessage() : "");
  } catch (const std::exception& e) {
    error->setBoth(error, -1, "%s", e.what());
  } catch (...) {
    error->setBoth(error, -1, "%s", "unknown exception");
  }
  return error;
}

}  // namespace QorKalTable
