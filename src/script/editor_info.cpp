// Word lists for editors: script keywords, completion scopes and the names a
// script can use in each scope, asked of a throw-away script engine.
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/api/qorsolver.h"
#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/instance/model.h"
#include "language/messages/error_handler.h"
#include "language/run/settings.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "script/runtime/hobject.h"
#include "script/runtime/hprim.h"
#include "script/runtime/hproxy.h"
#include "script/runtime/vm.h"
#include "src/data/string_array.h"
#include "src/script/scripting.h"

namespace {

void AddNames(const std::set<std::string>& set, QorStringArray& names) {
  names.clear();
  for (const std::string& name : set) names.addCopy(name.c_str());
}

bool startsWith(const char* text, const char* prefix) {
  return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

void GetInfos(QijVirtualMachine* vm, const QijHValuePtr& value, const std::string& qualifier,
              std::set<std::string>& out) {
  if (!value) return;
  QijHPropIteratorPtr it;
  if (value->getPropIterator(it) != QIJ_STAT_OK || !it) {
    vm->cleanUpException();
    return;
  }
  QijHValuePtr key;
  while (it->getNextProperty(key) == QIJ_STAT_OK && key) {
    QijHSymbolPtr symbol;
    if (key->toSymbol(symbol) != QIJ_STAT_OK || !symbol) {
      vm->cleanUpException();
      continue;
    }
    std::string name = symbol->getName();
    if (name.empty() || name[0] == '_') continue;
    QijHValuePtr property;
    if (value->getNamedProperty(symbol, property) != QIJ_STAT_OK || !property) {
      vm->cleanUpException();
      continue;
    }
    QijHStringPtr text;
    if (property->toStringNoError(text) != 0 || !text) {
      vm->cleanUpException();
      continue;
    }
    if (startsWith(text->getText().getStringU(), "[primitive constructor")) {
      out.insert("new|" + name);
      QijHValuePtr prototype;
      if (property->getNamedProperty(vm->makeSymbol("prototype"), prototype) == QIJ_STAT_OK && prototype)
        GetInfos(vm, prototype, name, out);
      else
        vm->cleanUpException();
    } else if (QorKalScriptFactory::IsTypeOf("function", property)) {
      out.insert(qualifier + "|" + name + "()");
    } else {
      out.insert(qualifier + "|" + name);
    }
  }
  vm->cleanUpException();
}

void GetProxyMemberInfos(QijCppProxyClass* cls, const std::string& qualifier, std::set<std::string>& out) {
  if (const char** methods = cls->getMethodNames())
    for (; *methods; ++methods)
      if ((*methods)[0] != '_') out.insert(qualifier + "|" + *methods + "()");
  if (const char** properties = cls->getPropertyNames())
    for (; *properties; ++properties)
      if ((*properties)[0] != '_') out.insert(qualifier + "|" + *properties);
  if (QijCppProxyClass* super = cls->getSuper()) GetProxyMemberInfos(super, qualifier + "-" + super->getName(), out);
}

void GetProxyInfos(QijVirtualMachine* vm, std::set<std::string>& out, bool mainOnly) {
  static const char kMain[] = "QorKalMain.";
  for (int i = 0; i < vm->getCppProxyDescCount(); ++i) {
    auto* cls = dynamic_cast<QijCppProxyClass*>(vm->getCppProxyDesc(i));
    if (!cls || !cls->getName()) continue;
    const char* name = cls->getName();
    if (!cls->isClass(vm->makeSymbol(name)) || name[0] == '_') continue;
    if (!mainOnly) {
      GetProxyMemberInfos(cls, name, out);
    } else if (startsWith(name, kMain)) {
      std::string shortName = name + (sizeof(kMain) - 1);
      out.insert("new|" + shortName);
      GetProxyMemberInfos(cls, shortName, out);
    }
  }
}

// An environment with its own silent error handler and run settings (which
// make the script machine and register every script class).
struct ThrowAway {
  QorEnvI env;
  std::ostringstream silent;
  QorKalDefaultErrorHandlerI* handler;
  QorKalSettingsI* settings;
  ThrowAway() {
    QorKalScriptInstall();
    handler = new (&env) QorKalDefaultErrorHandlerI(&env, silent);
    settings = new (&env) QorKalSettingsI(&env, *handler);
    settings->incrementRefCount();
  }
  QijVirtualMachine* vm() const { return settings->getVirtualMachine(); }
};

void GetInfosWithCode(const std::string& scope, const std::string& code, std::set<std::string>& out, bool usingCP) {
  ThrowAway t;
  std::istringstream text(std::string("//empty\n") + (usingCP ? "using CP;" : ""));
  QorKalModelSourceI source(&t.env, text, "GetInfosSettings");
  auto* definition = new QorKalModelDefinitionI(source, *t.settings);
  QorKalModelI* model = nullptr;
  if (usingCP) {
    QorCPI* cp = QorCP(QorEnv(&t.env)).getImpl();
    model = QorKalModel(t.settings, definition, cp).getImpl();
  } else {
    QorVoraxI* vorax = QorVorax(QorEnv(&t.env)).getImpl();
    model = new (&t.env) QorKalVoraxModelI(&t.env, definition, vorax, t.settings);
  }
  std::string result;
  if (model) model->generate();
  if (model && t.handler->ok()) {
    auto* scripting = dynamic_cast<QorKalScripting*>(model->getScripting());
    QijVirtualMachine* vm = t.vm();
    if (scripting && vm) {
      std::unique_ptr<QorKalScriptingThunkInfo> record(scripting->compileThunk(
          scripting->makeModelEnv(), scope.c_str(), code.c_str(), QorKalLocationI::UNKNOWN, QorKalLocationI::UNKNOWN));
      QijHValuePtr value;
      if (record && record->getThunk() && record->getThunk()->run(vm, value) == QIJ_STAT_OK && value) {
        QijHStringPtr s;
        if (value->toStringNoError(s) == 0 && s) result = s->getText().getStringU();
      }
      vm->cleanUpException();
    }
  }
  std::istringstream lines(result);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() >= 80) break;
    out.insert(scope + "|" + line);
  }
  delete model;
  delete definition;
}

const char* const kVoraxCode =
    "var out = \"\";\n"
    "  for(var s in vorax._all) {\n"
    "    out += s + \"\\n\";\n"
    "  }\n"
    "  out;\n";

std::string withValue(const char* value) {
  std::string code = kVoraxCode;
  code.replace(code.find("vorax._all"), std::strlen("vorax._all"), value);
  return code;
}

}  // namespace

void QorKalScripting::GetKeywords(QorStringArray names) {
  if (!names.getImpl()) return;
  static const char* const keywords[] = {"break",  "for",       "new",    "var",       "continue", "function",
                                         "return", "void",      "delete", "if",        "this",     "while",
                                         "else",   "in",        "typeof", "with",      "true",     "false",
                                         "null",   "Infinity",  "undefined", "prototype", "static"};
  std::set<std::string> set(std::begin(keywords), std::end(keywords));
  AddNames(set, names);
}

void QorKalScripting::GetScopes(QorStringArray names) {
  if (!names.getImpl()) return;
  static const char* const scopes[] = {"global", "pre",      "post",    "main",      "settings",
                                       "vorax",  "cp.param", "cp.info", "cp.factory"};
  std::set<std::string> set(std::begin(scopes), std::end(scopes));
  AddNames(set, names);
}

void QorKalScripting::GetScopeInfos(const char* scope, QorStringArray names) {
  if (!names.getImpl()) return;
  std::set<std::string> set;
  std::string s = scope ? scope : "";
  if (s == "pre" || s == "main") {
    ThrowAway t;
    if (QijVirtualMachine* vm = t.vm()) {
      if (s == "pre") {
        GetInfos(vm, vm->getGlobalObject(), "", set);
        GetProxyInfos(vm, set, false);
      } else {
        GetProxyInfos(vm, set, true);
      }
    }
  } else if (s == "settings") {
    GetInfosWithCode(s,
                     "var out = \"\";\n"
                     "  for(var s in settings._all) {\n"
                     "    if ( s.indexOf(\"_\")==0 || s.indexOf(\"run_\")==0 ) {\n"
                     "      continue;\n"
                     "    }\n"
                     "    out += s + \"\\n\";\n"
                     "  }\n"
                     "  out;\n",
                     set, false);
  } else if (s == "vorax") {
    GetInfosWithCode(s, kVoraxCode, set, false);
  } else if (s == "cp.param") {
    GetInfosWithCode(s, withValue("cp.param._all"), set, true);
  } else if (s == "cp.info") {
    GetInfosWithCode(s, withValue("cp.info"), set, true);
  } else if (s == "cp.factory") {
    GetInfosWithCode(s, withValue("cp.factory"), set, true);
  }
  AddNames(set, names);
}
