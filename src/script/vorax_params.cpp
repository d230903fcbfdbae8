// Parameters of the MIP solver's library seen from scripts: by lower-case
// short name on the solver value, by number through "params", and in the
// property walk of the changed ones.
#include "src/script/vorax_params.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "src/script/proxies.h"
#include "src/script/script_support.h"

namespace {

int kindOfLibraryType(int type) {
  switch (type) {
    case VRX_PARAMTYPE_INT: return QorKalVoraxParamHelper::Int;
    case VRX_PARAMTYPE_DOUBLE: return QorKalVoraxParamHelper::Num;
    case VRX_PARAMTYPE_STRING: return QorKalVoraxParamHelper::String;
    case VRX_PARAMTYPE_LONG: return QorKalVoraxParamHelper::Long;
    default: return QorKalVoraxParamHelper::NotAParam;
  }
}

QorVoraxI* solverOf(const QorKalScriptHProxy* value) {
  QorKalScriptFactory::Inner* inner = value->getInner();
  if (!inner) throw QorKalAssertFailed("script/proxies", __LINE__);
  inner->factory->saveCurrentLineNo();
  if (!inner->object) throw QorKalAssertFailed("src/script/values", __LINE__);
  return static_cast<QorVoraxI*>(inner->object);
}

int reportSolverException(QijVirtualMachine* vm, const QijHSymbolPtr& symbol, const QorVorax::Exception& e) {
  std::string text = TrimMessage(e.getMessage() ? e.getMessage() : "");
  const char* args[1] = {text.c_str()};
  return QorKalScriptFactory::ReturnError(vm, symbol, QorKalMessages::VORAX_EXCEPTION, args, 1, nullptr);
}

// Reads parameter `number` of the given kind as a script value.
QijStatus readParam(QijVirtualMachine* vm, QorVoraxI* solver, int kind, int number, QijHValuePtr& result) {
  switch (kind) {
    case QorKalVoraxParamHelper::Int:
      vm->getNumber(solver->getParam(static_cast<QorVorax::IntParam>(number)), result);
      return QIJ_STAT_OK;
    case QorKalVoraxParamHelper::Long:
      vm->getNumber((double)solver->getParam(static_cast<QorVorax::LongParam>(number)), result);
      return QIJ_STAT_OK;
    case QorKalVoraxParamHelper::Num:
      vm->getNumber(solver->getParam(static_cast<QorVorax::NumParam>(number)), result);
      return QIJ_STAT_OK;
    case QorKalVoraxParamHelper::String:
      result = new QijHString(vm, solver->getParam(static_cast<QorVorax::StringParam>(number)));
      return QIJ_STAT_OK;
    default:
      return QIJ_STAT_NOT_FOUND;
  }
}

// The changed parameters (or all) from 1000 on, by script name.
class QorKalScriptHVoraxPropIterator : public QijHPropIterator {
 public:
  QorKalScriptHVoraxPropIterator(QijVirtualMachine* vm, QorVoraxI* solver, long all)
      : QijHPropIterator(vm), _solver(solver), _all(all) {}
  const char* getClassName() const override { return "QorKalScriptHVoraxPropIterator"; }
  QijStatus getNextProperty(QijHValuePtr& name) override {
    while (_next <= 5999) {
      int number = _next++;
      const char* text = QorKalVoraxParamHelper::GetName(_solver, number, _buffer);
      if (!text) continue;
      if (!_all && !QorKalVoraxParamHelper::IsModified(_solver, number)) continue;
      if (_next > 5999) return QIJ_STAT_NOT_FOUND;
      name = new QijHString(_vm, text);
      return QIJ_STAT_OK;
    }
    return QIJ_STAT_NOT_FOUND;
  }

 private:
  QorVoraxI* _solver;
  long _all;
  int _next = 1000;
  char _buffer[516] = {};
};

// "params": the parameters by library number.
class QorKalScriptHVoraxParamsByNumber : public QorKalScriptHNopValue {
 public:
  QorKalScriptHVoraxParamsByNumber(QijVirtualMachine* vm, QorVoraxI* solver)
      : QorKalScriptHNopValue(vm, "QorKalScriptHVoraxParamsByNumber", "[access to VORAX parameters by number]"),
        _solver(solver) {}
  const char* getClassName() const override { return "QorKalScriptHVoraxParamsByNumber"; }

  QijStatus getProperty(const QijHValuePtr& key, QijHValuePtr& result) override {
    int number = 0;
    if (QijStatus s = decodeParamNumber(key, number)) return s;
    vrxenv* env = _solver->getVoraxEnv();
    int i = 0;
    double d = 0;
    char text[512] = {};
    if (VRXgetintparam(env, number, &i) == 0) {
      _vm->getNumber(i, result);
      return QIJ_STAT_OK;
    }
    if (VRXgetdblparam(env, number, &d) == 0) {
      _vm->getNumber(d, result);
      return QIJ_STAT_OK;
    }
    if (VRXgetstrparam(env, number, text) == 0) {
      result = new QijHString(_vm, text);
      return QIJ_STAT_OK;
    }
    return paramError(QorKalMessages::SCRIPTING_VORAX_PARAM_NO);
  }

  QijStatus putProperty(const QijHValuePtr& key, const QijHValuePtr& value) override {
    int number = 0;
    if (QijStatus s = decodeParamNumber(key, number)) return s;
    vrxenv* env = _solver->getVoraxEnv();
    try {
      int type = value->getType();
      if (type == QIJ_TYPE_NUMBER || type == QIJ_TYPE_BOOLEAN) {
        double d = 0;
        if (QijStatus s = value->toNumberCheck(d)) return s;
        bool whole = d == std::trunc(d) && std::fabs(d) <= 2147483647.0;
        if (whole && VRXsetintparam(env, number, (int)d) == 0) return QIJ_STAT_OK;
        if (VRXsetdblparam(env, number, d) == 0) return QIJ_STAT_OK;
      } else if (type == QIJ_TYPE_STRING) {
        QijHStringPtr text;
        if (value->toString(text) == QIJ_STAT_OK && VRXsetstrparam(env, number, text->getStringU()) == 0)
          return QIJ_STAT_OK;
      }
    } catch (const QorVorax::Exception& e) {
      return (QijStatus)reportSolverException(_vm, QijHSymbolPtr(), e);
    }
    return paramError(QorKalMessages::SCRIPTING_VORAX_PARAM_TYPE);
  }

 private:
  QijStatus decodeParamNumber(const QijHValuePtr& key, int& number) {
    if (QijStatus s = key->toInt32Check(number)) return s;
    int type = 0;
    if (VRXgetparamtype(_solver->getVoraxEnv(), number, &type) == 0) return QIJ_STAT_OK;
    return paramError(QorKalMessages::SCRIPTING_VORAX_PARAM_NO);
  }
  QijStatus paramError(const QorKalMessages::Key& key) {
    return (QijStatus)QorKalScriptFactory::ReturnError(_vm, QijHSymbolPtr(), key, nullptr, 0, nullptr);
  }
  QorVoraxI* _solver;
};

}  // namespace

// ---- the helper ----

int QorKalVoraxParamHelper::ToParamEnum(QorVoraxI* solver, int number, QorVorax::IntParam& i,
                                        QorVorax::LongParam& l, QorVorax::NumParam& n, QorVorax::StringParam& s) {
  int type = 0;
  if (!solver || VRXgetparamtype(solver->getVoraxEnv(), number, &type) != 0) return NotAParam;
  int kind = kindOfLibraryType(type);
  switch (kind) {
    case Int: i = static_cast<QorVorax::IntParam>(number); break;
    case Long: l = static_cast<QorVorax::LongParam>(number); break;
    case Num: n = static_cast<QorVorax::NumParam>(number); break;
    case String: s = static_cast<QorVorax::StringParam>(number); break;
    default: break;
  }
  return kind;
}

int QorKalVoraxParamHelper::ToParamEnum(QorVoraxI* solver, const char* name, QorVorax::IntParam& i,
                                        QorVorax::LongParam& l, QorVorax::NumParam& n, QorVorax::StringParam& s) {
  if (!solver || !name) return NotAParam;
  if (!strcasecmp(name, "rootalg")) {
    i = static_cast<QorVorax::IntParam>(1062);
    return Int;
  }
  if (!strcasecmp(name, "nodealg")) {
    i = static_cast<QorVorax::IntParam>(2026);
    return Int;
  }
  if (std::strlen(name) + 11 > 255) return NotAParam;
  std::string full = "VRX_PARAM_";
  for (const char* p = name; *p; ++p) full += (char)std::toupper((unsigned char)*p);
  int number = 0;
  if (VRXgetparamnum(solver->getVoraxEnv(), full.c_str(), &number) != 0) return NotAParam;
  return ToParamEnum(solver, number, i, l, n, s);
}

bool QorKalVoraxParamHelper::IsModified(QorVoraxI* solver, int number) {
  QorVorax::IntParam i{};
  QorVorax::LongParam l{};
  QorVorax::NumParam n{};
  QorVorax::StringParam s{};
  switch (ToParamEnum(solver, number, i, l, n, s)) {
    case Int: return solver->getDefault(i) != solver->getParam(i);
    case Long: return solver->getDefault(l) != solver->getParam(l);
    case Num: return solver->getDefault(n) != solver->getParam(n);
    case String: {
      char a[512] = {}, b[512] = {};
      std::strncpy(a, solver->getDefault(s), sizeof a - 1);
      std::strncpy(b, solver->getParam(s), sizeof b - 1);
      return std::memcmp(a, b, sizeof a) != 0;
    }
    default: return false;
  }
}

const char* QorKalVoraxParamHelper::GetName(QorVoraxI* solver, long number, char* buffer) {
  if (!solver || VRXgetparamname(solver->getVoraxEnv(), (int)number, buffer) != 0) return nullptr;
  const char* prefix = std::strstr(buffer, "VRX_PARAM_");
  if (!prefix) return nullptr;
  if (number == 1062 || number == 1063 || number == 2025) return "rootalg";
  if (number == 2026) return "nodealg";
  char* rest = const_cast<char*>(prefix) + 10;
  for (char* p = rest; *p; ++p) *p = (char)std::tolower((unsigned char)*p);
  return rest;
}

std::string TrimMessage(const std::string& text) {
  std::size_t at = text.rfind(".\n");
  if (at != std::string::npos) return text.substr(0, at);
  at = text.rfind('\n');
  if (at != std::string::npos) return text.substr(0, at);
  return text;
}

// ---- the solver value ----

QorKalScriptHVorax::QorKalScriptHVorax(QijVirtualMachine* vm, void* record, QorKalScriptSuperClass* cls)
    : QorKalScriptHProxy(vm, record, cls) {}

QijStatus QorKalScriptHVorax::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  if (!getPointer()) return returnDeletedObjectError();
  QorVoraxI* solver = solverOf(this);
  const char* text = name->getName();
  if (!std::strcmp(text, "params")) {
    result = new QorKalScriptHVoraxParamsByNumber(_vm, solver);
    return QIJ_STAT_OK;
  }
  if (!std::strcmp(text, QorKalScriptSuperClass::PROP_ALL)) {
    QorKalScriptFactory* factory = getFactory();
    void* record = factory->newInner(solver, nullptr);
    auto* value = static_cast<QorKalScriptHVorax*>(getProxyClass()->makeCppProxyU(record));
    value->all = 1;
    result = value;
    return QIJ_STAT_OK;
  }
  QijStatus s = QorKalScriptHProxy::getNamedProperty(name, result);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  QorVorax::IntParam i{};
  QorVorax::LongParam l{};
  QorVorax::NumParam n{};
  QorVorax::StringParam sp{};
  int kind = QorKalVoraxParamHelper::ToParamEnum(solver, text, i, l, n, sp);
  int number = kind == QorKalVoraxParamHelper::Int    ? (int)i
               : kind == QorKalVoraxParamHelper::Long ? (int)l
               : kind == QorKalVoraxParamHelper::Num  ? (int)n
                                                      : (int)sp;
  return readParam(_vm, solver, kind, number, result);
}

QijStatus QorKalScriptHVorax::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  if (!getPointer()) return returnDeletedObjectError();
  QijStatus s = QorKalScriptHProxy::setNamedProperty(name, value);
  if (s != QIJ_STAT_NOT_FOUND) return s;
  QorVoraxI* solver = solverOf(this);
  QorVorax::IntParam i{};
  QorVorax::LongParam l{};
  QorVorax::NumParam n{};
  QorVorax::StringParam sp{};
  try {
    switch (QorKalVoraxParamHelper::ToParamEnum(solver, name->getName(), i, l, n, sp)) {
      case QorKalVoraxParamHelper::Int: {
        int v = 0;
        if (QijStatus st = getProxyClass()->toCppInt(value, v)) return st;
        if (v == 0 || v == 1) solver->setParam(static_cast<QorVorax::BoolParam>((int)i), (long)v);
        solver->setParam(i, v);
        return QIJ_STAT_OK;
      }
      case QorKalVoraxParamHelper::Long: {
        double d = 0;
        if (QijStatus st = getProxyClass()->toCppDouble(value, d)) return st;
        solver->setParam(l, (long long)d);
        return QIJ_STAT_OK;
      }
      case QorKalVoraxParamHelper::Num: {
        double d = 0;
        if (QijStatus st = getProxyClass()->toCppDouble(value, d)) return st;
        solver->setParam(n, d);
        return QIJ_STAT_OK;
      }
      case QorKalVoraxParamHelper::String: {
        char* text = nullptr;
        if (QijStatus st = getProxyClass()->toCppString(value, text)) return st;
        solver->setParam(sp, text);
        return QIJ_STAT_OK;
      }
      default: {
        // No parameter of that name: the name alone, as for any read-only property.
        std::string text(name->getName(), name->getLength());
        return _vm->returnError(RT_CANNOT_SET_PROPERTY, text.c_str());
      }
    }
  } catch (const QorVorax::Exception& e) {
    return (QijStatus)reportSolverException(_vm, name, e);
  }
}

QijStatus QorKalScriptHVorax::getPropIterator(QijHPropIteratorPtr& result) {
  if (!getPointer()) return _vm->_null->getPropIterator(result);
  result = new QorKalScriptHVoraxPropIterator(_vm, solverOf(this), all);
  return QIJ_STAT_OK;
}
