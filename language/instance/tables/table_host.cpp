#include "language/instance/tables/table_host.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "language/elements/element_view.h"
#include "language/instance/model.h"
#include "language/run/resource_resolver.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"
#include "language/util/utils_mt.h"
#include "src/data/data_source.h"

namespace QorKalTable {

void throwError(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  throw QorWrongUsage(buffer, 1);
}

namespace {

std::string FormatFloat(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

std::string ResolveName(const std::string& name, const QorKalModelI* model) {
  if (!model) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
  }
  QorKalElementI* element = const_cast<QorKalModelI*>(model)->getElement(name.c_str());
  switch (element->getElementType()) {
    case QorKalElementType::Int:
      return std::to_string(element->asInt());
    case QorKalElementType::Num:
      return FormatFloat(element->asNum());
    case QorKalElementType::String: {
      const char* text = element->asString();
      return text ? text : "";
    }
    default:
      throwError("cannot interpolate element %s of type %d", name.c_str(), element->getElementType());
  }
}

}  // namespace

std::string interpolate(const std::string& text, char open, char close, const QorKalModelI* model) {
  std::string result;
  std::string name;
  bool inside = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inside) {
      if (c == close) {
        result += ResolveName(name, model);
        name.clear();
        inside = false;
      } else {
        name += c;
      }
    } else if (c == '$') {
      if (i + 1 >= text.size()) break;  // a last '$' is dropped
      char next = text[++i];
      if (next == open) {
        inside = true;
      } else {
        result += '$';
        result += next;
      }
    } else {
      result += c;
    }
  }
  if (inside && !name.empty()) throwError("invalid reference in %s", text.c_str());
  return result;
}

std::string expandPercent(const std::string& text, char escape) {
  std::string result;
  int collecting = 0;
  char digits[3] = {0, 0, 0};
  for (char c : text) {
    if (collecting) {
      digits[2 - collecting] = c;
      if (--collecting == 0) {
        char* end = nullptr;
        long value = std::strtol(digits, &end, 16);
        if (*end != 0 || static_cast<unsigned long>(value) > 255) throwError("invalid %%-encoding in %s", text.c_str());
        result += static_cast<char>(value);
      }
    } else if (c == escape) {
      collecting = 2;
    } else {
      result += c;
    }
  }
  return result;
}

// ---- the error record ----

namespace {

Error& ErrorOf(QorKalTableErrorS* error) { return *static_cast<Error*>(error); }

void errorSetCode(QorKalTableErrorS* error, int code) { ErrorOf(error).internalSetCode(code); }
void errorSetMessage(QorKalTableErrorS* error, const char* format, ...) {
  va_list args;
  va_start(args, format);
  ErrorOf(error).internalSetMessage(format, args);
  va_end(args);
}
void errorSetBoth(QorKalTableErrorS* error, int code, const char* format, ...) {
  ErrorOf(error).internalSetCode(code);
  va_list args;
  va_start(args, format);
  ErrorOf(error).internalSetMessage(format, args);
  va_end(args);
}
int errorGetCode(QorKalTableErrorS* error) { return ErrorOf(error).internalGetCode(); }
const char* errorGetMessage(QorKalTableErrorS* error) { return ErrorOf(error).internalGetMessage(); }

}  // namespace

Error::Error() : QorKalTableErrorS{errorSetCode, errorSetMessage, errorSetBoth, errorGetCode, errorGetMessage} {
  reset();
}

void Error::reset() {
  _code = 0;
  _message[0] = 0;
}

void Error::internalSetCode(int code) {
  _code = code;
  std::snprintf(_message, sizeof _message, "error %d", code);
}

void Error::internalSetMessage(const char* format, va_list args) {
  std::vsnprintf(_message, sizeof _message, format ? format : "", args);
  _message[sizeof _message - 1] = 0;
}

void Error::check(QorKalTableErrorS* error) {
  if (!error) return;
  const char* message = error->getMessage(error);
  std::string text = message ? message : "";
  if (text.size() > 1023) text.resize(1023);
  throw QorWrongUsage(text.c_str(), 1);
}

// ---- arguments ----

namespace {

Arguments& ArgsOf(QorKalTableArgumentsS* args) { return *static_cast<Arguments*>(args); }

// The status of a typed getter: -1 absent without default, the default for an
// absent name, else `convert` of the text (-2 when it is no value of the type).
template <class T, class Convert>
int TypedGet(QorKalTableArgumentsS* args, const char* name, const T* defaultValue, T* value, Convert&& convert) {
  Arguments& a = ArgsOf(args);
  if (!a.internalContains(name)) {
    if (!defaultValue) return -1;
    *value = *defaultValue;
    return 0;
  }
  return convert(a.internalGet(name), *value);
}

int argsGetBool(QorKalTableArgumentsS* args, const char* name, const int* defaultValue, int* value) {
  return TypedGet(args, name, defaultValue, value, [](const char* text, int& out) {
    if (std::strcmp(text, "true") == 0 || std::strcmp(text, "false") == 0) {
      out = text[0] == 't';
      return 0;
    }
    return -2;
  });
}

int argsGetInt(QorKalTableArgumentsS* args, const char* name, const long long* defaultValue, long long* value) {
  return TypedGet(args, name, defaultValue, value, [](const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return *end ? -2 : 0;
  });
}

int argsGetDouble(QorKalTableArgumentsS* args, const char* name, const double* defaultValue, double* value) {
  return TypedGet(args, name, defaultValue, value, [](const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return *end ? -2 : 0;
  });
}

int argsGetString(QorKalTableArgumentsS* args, const char* name, const char* defaultValue, const char** value) {
  Arguments& a = ArgsOf(args);
  if (!a.internalContains(name)) {
    if (!defaultValue) return -1;
    *value = defaultValue;
    return 0;
  }
  *value = a.internalGet(name);
  return 0;
}

int argsContains(QorKalTableArgumentsS* args, const char* name) { return ArgsOf(args).internalContains(name); }

const char* argsOriginal(QorKalTableArgumentsS* args, ...) {
  std::set<std::string> excluded;
  va_list list;
  va_start(list, args);
  while (const char* name = va_arg(list, const char*)) excluded.insert(name);
  va_end(list);
  return ArgsOf(args).internalGetOriginal(excluded);
}

const std::string emptyText;

}  // namespace

Arguments::Arguments(const std::string& text, char separator, char escape)
    : QorKalTableArgumentsS{argsGetBool, argsGetInt, argsGetDouble, argsGetString, argsContains, argsOriginal},
      _separator(separator) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    size_t equal = piece.find('=');
    if (equal == std::string::npos) throwError("failed to parse %s", piece.c_str());
    std::string name = interpolate(piece.substr(0, equal), '{', '}', nullptr);
    std::string value = interpolate(piece.substr(equal + 1), '{', '}', nullptr);
    _pairs.emplace_back(name, value);
    if (escape) {
      name = expandPercent(name, escape);
      value = expandPercent(value, escape);
    }
    _values.emplace(name, value);
  }
}

bool Arguments::getBoolOrDefault(const char* name, bool defaultValue) {
  int in = defaultValue ? 1 : 0, out = 0;
  if (getBool(this, name, &in, &out) != 0)
    throwError("cannot interpret '%s' for %s as boolean", internalGet(name), name);
  return out != 0;
}

long Arguments::getIntOrDefault(const char* name, long defaultValue) {
  long long in = defaultValue, out = 0;
  if (getInt(this, name, &in, &out) != 0)
    throwError("cannot interpret '%s' for %s as integer", internalGet(name), name);
  return static_cast<long>(out);
}

double Arguments::getNumOrDefault(const char* name, double defaultValue) {
  double in = defaultValue, out = 0;
  if (getDouble(this, name, &in, &out) != 0)
    throwError("cannot interpret '%s' for %s as double", internalGet(name), name);
  return out;
}

std::string Arguments::getStringOrDefault(const char* name, const std::string& defaultValue) {
  auto it = _values.find(name ? name : "");
  return it == _values.end() ? defaultValue : it->second;
}

const char* Arguments::internalGet(const char* name) const {
  auto it = _values.find(name ? name : "");
  return it == _values.end() ? emptyText.c_str() : it->second.c_str();
}

const char* Arguments::internalGetOriginal(const std::set<std::string>& excluded) {
  _result.clear();
  bool first = true;
  for (const auto& [name, value] : _pairs) {
    if (excluded.count(name)) continue;
    if (!first) _result += _separator;
    first = false;
    _result += name;
    _result += '=';
    _result += value;
  }
  return _result.c_str();
}

// ---- the context ----

namespace {

Context& ContextOf(QorKalTableContextS* context) { return *static_cast<Context*>(context); }

template <class Body>
const char* Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return nullptr;
  }
}

const char* contextExpandEnv(QorKalTableContextS* c, const char* text) {
  return Guarded([&] { return ContextOf(c).expandEnvVar(text ? text : ""); });
}
const char* contextExpandModel(QorKalTableContextS* c, const char* text) {
  return Guarded([&] { return ContextOf(c).expandModelElement(text ? text : ""); });
}
const char* contextExpandAll(QorKalTableContextS* c, const char* text) {
  return Guarded([&] { return ContextOf(c).expandAll(text ? text : ""); });
}
const char* contextResolve(QorKalTableContextS* c, const char* name) {
  return Guarded([&] { return ContextOf(c).resolve(name ? name : ""); });
}
QorKalTableArgumentsS* contextParse(QorKalTableContextS* c, const char* text, char separator, char escape) {
  try {
    return ContextOf(c).parse(text ? text : "", separator, escape);
  } catch (...) {
    return nullptr;
  }
}
int contextGetJni(QorKalTableContextS* c, void** javaEnvironment) {
  try {
    return ContextOf(c).getJniPointer(javaEnvironment);
  } catch (...) {
    return -1;
  }
}

}  // namespace

Context::Context(QorEnvI* env, const QorKalModelI* model, const QorKalDataSourceI* source)
    : QorKalTableContextS{contextExpandEnv, contextExpandModel, contextExpandAll,
                          contextResolve,   contextParse,       contextGetJni},
      _env(env),
      _model(model),
      _source(source),
      _arguments(std::make_unique<Arguments>("", ',', '%')) {}

const char* Context::expandEnvVar(const char* text) {
  _expansion = interpolate(text ? text : "", '{', '}', nullptr);
  return _expansion.c_str();
}

const char* Context::expandModelElement(const char* text) {
  _expansion = interpolate(text ? text : "", '(', ')', _model);
  return _expansion.c_str();
}

const char* Context::expandAll(const char* text) {
  std::string model = interpolate(text ? text : "", '(', ')', _model);
  _expansion = interpolate(model, '{', '}', nullptr);
  return _expansion.c_str();
}

const char* Context::resolve(const char* name) {
  if (!_model) {
    _resolution = name ? name : "";
    return _resolution.c_str();
  }
  const char* base = _source && _source->getDataSourceName() ? _source->getDataSourceName() : "";
  const char* resolved = nullptr;
  if (QorKalSettingsI* settings = _model->getSettings())
    if (QorKalResourceResolverI* resolver = settings->getResourceResolver())
      resolved = resolver->resolvePath(base, name ? name : "");
  _resolution = resolved ? resolved : "";
  return _resolution.c_str();
}

const char* Context::resolveForOutput(const char* name) {
  if (!_model) {
    _resolution = name ? name : "";
    return _resolution.c_str();
  }
  const char* base = _source && _source->getDataSourceName() ? _source->getDataSourceName() : "";
  _resolution = QorKalBuildSourceName(std::string(name ? name : ""), std::string(base));
  return _resolution.c_str();
}

Arguments* Context::parse(const char* text, char separator, char escape) {
  _arguments = std::make_unique<Arguments>(text ? text : "", separator, escape);
  return _arguments.get();
}

int Context::getJniPointer(void** javaEnvironment) {
  if (!_model || !_model->getErrorHandler()) return -2;
  JNIEnv* jni = QorKalUtilsMT::QorKalInitJVM(false, *_model->getErrorHandler(), nullptr);
  if (!jni) return -2;
  *javaEnvironment = jni;
  return 0;
}

}  // namespace QorKalTable
