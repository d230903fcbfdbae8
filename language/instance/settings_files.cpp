#include "language/instance/settings_files.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <istream>
#include <memory>
#include <mutex>
#include <sstream>

#include "engine/api/qorsolver.h"
#include "engine/core/params/catalog.h"
#include "engine/core/params/parameter_set.h"
#include "engine/model/errors/reporter.h"
#include "language/elements/model_definition.h"
#include "language/instance/model.h"
#include "language/instance/project.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/messages.h"
#include "language/messages/settings_table.h"
#include "language/run/resource_resolver.h"
#include "language/run/settings.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/numeric.h"

const char* const XmlBaseConstI::XML_SETTINGS = "settings";
const char* const XmlBaseConstI::XML_CATEGORY = "category";
const char* const XmlBaseConstI::XML_SETTING = "setting";
const char* const XmlBaseConstI::XML_NAME = "name";
const char* const XmlBaseConstI::XML_TYPE = "type";
const char* const XmlBaseConstI::XML_VALUE = "value";
const char* const XmlBaseConstI::XML_BOOL = "bool";
const char* const XmlBaseConstI::XML_INT = "int";
const char* const XmlBaseConstI::XML_CHOICE = "choice";
const char* const XmlBaseConstI::XML_DOUBLE = "double";
const char* const XmlBaseConstI::XML_STRING = "string";
const char* const XmlBaseConstI::XML_TRUE = "true";
const char* const XmlBaseConstI::XML_FALSE = "false";
const char* const XmlBaseConstI::XML_LANGUAGE = "language";
const char* const XmlBaseConstI::XML_RUN = "run";
const char* const XmlBaseConstI::XML_VORAX = "vorax";
const char* const XmlBaseConstI::XML_CP = "cp";
const char* const XmlBaseConstI::XML_CONFIGS = "configs";
const char* const XmlBaseConstI::XML_CONFIG = "config";
const char* const XmlBaseConstI::XML_DEFAULT = "default";
const char* const XmlBaseConstI::XML_FOLDER = "folder";
const char* const XmlBaseConstI::XML_REF = "ref";
const char* const XmlBaseConstI::XML_DATA = "data";
const char* const XmlBaseConstI::XML_MODEL = "model";
const char* const XmlBaseConstI::XML_KAL = "kal";

namespace {

bool same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

std::string classicText(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

}  // namespace

// ---------------------------------------------------------------- documents

XmlBaseConstI::XmlBaseConstI(QorEnvI* env, const char* name) : QorDestroyableI(env), _name(name ? name : "") {}

void XmlBaseConstI::read(std::istream& in) {
  if (_document.read(in)) return;
  const QorXmlError& error = _document.getError();
  QorKalMessageImpl message(QorKalMessages::XML_ERROR);
  message.addParameter(error.getName());
  message.addParameter(static_cast<long>(error.code));
  message.addParameter(_name);
  message.addParameter(static_cast<long>(error.line));
  throw QorKalExceptionImpl(message);
}

const char* XmlBaseConstI::getAttributeValue(const QorXmlElement* element, const char* name) {
  const char* raw = element ? element->getAttributeValue(name) : nullptr;
  if (!raw) return nullptr;
  _decoded = QorKalProjectI::TranscodeReadValue(raw);
  return _decoded.c_str();
}

QorXmlElement* XmlSettingsConstI::getCategory(const char* name) {
  QorXmlElement* root = getRootElement();
  if (!root) return nullptr;
  for (QorXmlElement* c = root->getElement(XML_CATEGORY); c; c = root->getElement(XML_CATEGORY, c))
    if (same(c->getAttributeValue(XML_NAME), name)) return c;
  return nullptr;
}

void XmlSettingsConstI::applySettings(Handler& handler) {
  QorXmlElement* category = getCategory(handler.getCategoryName());
  if (!category) return;
  for (QorXmlElement* s = category->getElement(XML_SETTING); s; s = category->getElement(XML_SETTING, s)) {
    const char* type = s->getAttributeValue(XML_TYPE);
    const char* name = s->getAttributeValue(XML_NAME);
    // A setting without a name names nothing: it is skipped.
    if (!name) continue;
    std::string value;
    const char* decoded = getAttributeValue(s, XML_VALUE);
    bool hasValue = decoded != nullptr;
    if (hasValue) value = decoded;
    if (!type) {
      if (hasValue) handler.applyWithoutType(name, value.c_str());
      continue;
    }
    // A typed setting without its value is skipped as well.
    if (!hasValue) continue;
    if (same(type, XML_BOOL)) handler.applyBool(name, value == XML_TRUE ? 1 : 0);
    else if (same(type, XML_DOUBLE)) handler.applyNum(name, QorParseNum(value.c_str()));
    else if (same(type, XML_STRING)) handler.applyString(name, value.c_str());
    else if (same(type, XML_INT) || same(type, XML_CHOICE)) handler.applyInt(name, QorParseInt(value.c_str()));
  }
}

void XmlSettingsConstI::applySettings(const std::vector<Handler*>& handlers) {
  for (Handler* h : handlers) applySettings(*h);
}

void XmlSettingsConstI::Handler::throwException(const char* name, double value, const char* reason) const {
  throwException(name, classicText(value).c_str(), reason);
}

void XmlSettingsConstI::Handler::throwException(const char* name, int64_t value, const char* reason) const {
  throwException(name, std::to_string(value).c_str(), reason);
}

void XmlSettingsConstI::Handler::throwException(const char* name, const char* value, const char* reason) const {
  QorKalMessageImpl message(QorKalMessages::MODEL_SETTING_EXCEPTION);
  message.addParameter(getCategoryName());
  message.addParameter(reason ? reason : "");
  message.addParameter(name ? name : "");
  message.addParameter(value ? value : "");
  throw QorKalExceptionImpl(message);
}

// ---------------------------------------------------------------- language and run settings

const char* SettingsHandlerKal::getCategoryName() const { return XmlBaseConstI::XML_LANGUAGE; }
const char* RunSettingsHandlerKal::getCategoryName() const { return XmlBaseConstI::XML_RUN; }

void SettingsHandlerKal::applyBool(const char* name, int64_t value) { store(name, BOOL, value, 0, nullptr); }
void SettingsHandlerKal::applyInt(const char* name, int64_t value) { store(name, INT, value, 0, nullptr); }
void SettingsHandlerKal::applyNum(const char* name, double value) { store(name, NUM, 0, value, nullptr); }
void SettingsHandlerKal::applyString(const char* name, const char* text) { store(name, STRING, 0, 0, text); }

void SettingsHandlerKal::applyWithoutType(const char* name, const char* text) {
  int64_t index = _table.getIndexOrNull(name);
  if (index < 0) throwException(name, text, "unknown");
  switch (_table.getEntry(index).type) {
    case QorKalSettingTable::BOOL: applyBool(name, std::strcmp(text, XmlBaseConstI::XML_TRUE) == 0); break;
    case QorKalSettingTable::INT: applyInt(name, QorParseInt(text)); break;
    case QorKalSettingTable::NUM: applyNum(name, QorParseNum(text)); break;
    case QorKalSettingTable::STRING:
    case QorKalSettingTable::ENUM: applyString(name, text); break;
    default: throw QorKalInternal("unsupported setting type", __FILE__, __LINE__);
  }
}

// The value is converted to the setting's own type, so that a slot never
// holds a value of another kind than the one it is read as.
void SettingsHandlerKal::store(const char* name, Kind kind, int64_t i, double x, const char* text) {
  std::string shown = kind == STRING ? std::string(text ? text : "")
                      : kind == NUM  ? classicText(x)
                                     : std::to_string(i);
  int64_t index = _table.getIndexOrNull(name);
  if (index < 0) throwException(name, shown.c_str(), "unknown");
  int32_t type = _table.getEntry(index).type;
  if (kind == STRING && type != QorKalSettingTable::STRING && type != QorKalSettingTable::ENUM) {
    // A text for a number or a flag is read as one.
    if (type == QorKalSettingTable::NUM) {
      kind = NUM;
      x = QorParseNum(text);
    } else {
      kind = INT;
      i = type == QorKalSettingTable::BOOL ? std::strcmp(text, XmlBaseConstI::XML_TRUE) == 0 : QorParseInt(text);
    }
  }
  if (kind == NUM && type != QorKalSettingTable::NUM && type != QorKalSettingTable::STRING) {
    if (!(std::fabs(x) < 9.2e18)) throwException(name, shown.c_str(), "out of range");
    kind = INT;
    i = static_cast<int64_t>(x);
  }
  std::string failure;
  try {
    switch (type) {
      case QorKalSettingTable::BOOL: _table.setBoolValue(index, i); break;
      case QorKalSettingTable::INT:
      case QorKalSettingTable::ENUM:
        if (kind == STRING) _table.setStringValue(index, text);
        else _table.setIntValue(index, i);
        break;
      case QorKalSettingTable::NUM: _table.setNumValue(index, kind == NUM ? x : static_cast<double>(i)); break;
      default: _table.setStringValue(index, shown.c_str()); break;
    }
    return;
  } catch (const QorKalExceptionImpl& e) {
    failure = e.getKalMessage().getLocalized();
  }
  throwException(name, shown.c_str(), failure.c_str());
}

// ---------------------------------------------------------------- MIP solver parameters

const char* SettingsHandlerVorax::getCategoryName() const { return XmlBaseConstI::XML_VORAX; }

SettingsHandlerVorax::Kind SettingsHandlerVorax::ToParamEnum(QorVoraxI& solver, const char* name, int& id) {
  id = -1;
  if (!name) return NONE;
  if (strcasecmp(name, "rootalg") == 0) {
    id = VRXPARAM_LPMethod;
    return INT;
  }
  if (strcasecmp(name, "nodealg") == 0) {
    id = VRXPARAM_MIP_Strategy_SubAlgorithm;
    return INT;
  }
  if (std::strlen(name) >= 245) return NONE;
  std::string full = "VRX_PARAM_";
  for (const char* c = name; *c; ++c) full += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  int found = 0, type = 0;
  if (VRXgetparamnum(solver.getVoraxEnv(), full.c_str(), &found) != 0) return NONE;
  if (VRXgetparamtype(solver.getVoraxEnv(), found, &type) != 0) return NONE;
  id = found;
  switch (type) {
    case VRX_PARAMTYPE_INT: return INT;
    case VRX_PARAMTYPE_DOUBLE: return NUM;
    case VRX_PARAMTYPE_STRING: return TEXT;
    case VRX_PARAMTYPE_LONG: return LONG;
    default: return NONE;
  }
}

std::string SettingsHandlerVorax::GetName(QorVoraxI& solver, int id) {
  if (id == VRXPARAM_LPMethod) return "rootalg";
  if (id == VRXPARAM_MIP_Strategy_SubAlgorithm) return "nodealg";
  char text[VRX_ERRBUF_SIZE] = {};
  if (VRXgetparamname(solver.getVoraxEnv(), id, text) != 0) return std::to_string(id);
  const char* n = std::strncmp(text, "VRX_PARAM_", 10) == 0 ? text + 10 : text;
  std::string out;
  for (; *n; ++n) out += static_cast<char>(std::tolower(static_cast<unsigned char>(*n)));
  return out;
}

void SettingsHandlerVorax::setParam(const char* name, double value) {
  int id = 0;
  Kind kind = ToParamEnum(_solver, name, id);
  if (kind == NONE || kind == TEXT) throwException(name, value, "unknown");
  try {
    if (kind == NUM) {
      doSetParam(id, value);
      return;
    }
    // Integers are truncated toward zero; a value no integer can hold is refused.
    if (!(std::fabs(value) < 9.2e18)) throwException(name, value, "out of range");
    doSetParam(id, static_cast<int64_t>(value), kind);
  } catch (const QorVorax::Exception& e) {
    throwException(name, value, e.getMessage());
  }
}

void SettingsHandlerVorax::applyString(const char* name, const char* text) {
  int id = 0;
  Kind kind = ToParamEnum(_solver, name, id);
  if (kind != TEXT) {
    // A text for a numeric parameter is read as a number, as without a type.
    applyWithoutType(name, text);
    return;
  }
  try {
    doSetParam(id, text);
  } catch (const QorVorax::Exception& e) {
    throwException(name, text, e.getMessage());
  }
}

void SettingsHandlerVorax::applyWithoutType(const char* name, const char* text) {
  int id = 0;
  Kind kind = ToParamEnum(_solver, name, id);
  if (kind == TEXT) {
    applyString(name, text);
  } else if (kind == INT) {
    int64_t v = std::strcmp(text, XmlBaseConstI::XML_TRUE) == 0    ? 1
                : std::strcmp(text, XmlBaseConstI::XML_FALSE) == 0 ? 0
                                                                    : QorParseInt(text);
    setParam(name, static_cast<double>(v));
  } else if (kind == NONE) {
    throwException(name, text, "unknown");
  } else {
    setParam(name, QorParseNum(text));
  }
}

namespace {

// An integer parameter on the solver or into a set: long ones whole, the
// others only when they fit in 32 bits.
template <class Target>
void setIntegerParam(Target& target, int id, int64_t value, SettingsHandlerVorax::Kind kind) {
  if (kind == SettingsHandlerVorax::LONG) {
    target.setParam(static_cast<QorVorax::LongParam>(id), static_cast<long long>(value));
    return;
  }
  if (value > INT32_MAX || value < INT32_MIN) throw QorVorax::Exception("Value out of range.", 0);
  target.setParam(static_cast<QorVorax::IntParam>(id), static_cast<int>(value));
}

}  // namespace

void SettingsHandlerVorax::doSetParam(int id, int64_t value, Kind kind) { setIntegerParam(_solver, id, value, kind); }
void SettingsHandlerVorax::doSetParam(int id, double value) {
  _solver.setParam(static_cast<QorVorax::NumParam>(id), value);
}
void SettingsHandlerVorax::doSetParam(int id, const char* value) {
  _solver.setParam(static_cast<QorVorax::StringParam>(id), value);
}

void SettingsHandlerVoraxParameterSet::doSetParam(int id, int64_t value, Kind kind) {
  setIntegerParam(_set, id, value, kind);
}
void SettingsHandlerVoraxParameterSet::doSetParam(int id, double value) {
  _set.setParam(static_cast<QorVorax::NumParam>(id), value);
}
void SettingsHandlerVoraxParameterSet::doSetParam(int id, const char* value) {
  _set.setParam(static_cast<QorVorax::StringParam>(id), value);
}

// ---------------------------------------------------------------- applying files

namespace {

// Documents end with the call, also when applying raises.
struct DocumentEnder {
  XmlSettingsConstI* document;
  ~DocumentEnder() { delete document; }
};

}  // namespace

void ApplySettings(QorEnvI* env, std::istream& in, const char* name,
                   const std::vector<XmlSettingsConstI::Handler*>& handlers) {
  DocumentEnder ender{new (env) XmlSettingsConstI(env, name)};
  ender.document->read(in);
  ender.document->applySettings(handlers);
}

void ApplySettings(const std::vector<const char*>* paths, const std::vector<XmlSettingsConstI::Handler*>& handlers,
                   const char* base, QorKalResourceResolverI& resolver) {
  if (!paths) return;
  for (const char* path : *paths) {
    std::unique_ptr<std::istream> stream(resolver.resolveStream(base, path));
    if (!stream) throw QorWrongUsage("Failed to resolve stream");
    ApplySettings(resolver.getEnv(), *stream, path, handlers);
  }
}

void ApplySettings(const std::vector<const char*>* paths, XmlSettingsConstI::Handler& handler, const char* base,
                   QorKalResourceResolverI& resolver) {
  ApplySettings(paths, std::vector<XmlSettingsConstI::Handler*>{&handler}, base, resolver);
}

void PropagateRunSettings(QorKalSettingsI& settings) {
  QorKalSettingTable& table = settings.getSettingTable();
  QorKalErrorHandlerI& handler = settings.getErrorHandler();
  if (!table.isDefaultValue(QorKalSettingTable::RUN_MAX_ERRORS))
    handler.setErrorLimit(static_cast<long>(table.getIntValue(QorKalSettingTable::RUN_MAX_ERRORS)));
  if (!table.isDefaultValue(QorKalSettingTable::RUN_MAX_WARNINGS))
    handler.setWarningLimit(static_cast<long>(table.getIntValue(QorKalSettingTable::RUN_MAX_WARNINGS)));
}

// ---------------------------------------------------------------- the model instance's settings files

void QorKalModelI::setOpsPaths(const std::vector<const char*>* paths) {
  if (!paths || paths->empty()) return;
  if (!_settingsPaths) _settingsPaths = new std::vector<const char*>;
  _settingsPaths->clear();
  for (const char* p : *paths) _settingsPaths->push_back(getEnv()->intern(p));
}

void QorKalModelI::applySettings(const char* base) {
  QorKalSettingsI* settings = getSettings();
  if (!settings) throw QorKalImplMissing(__FILE__, __LINE__);
  QorKalResourceResolverI* resolver = settings->getResourceResolver();
  if (!resolver) throw QorKalImplMissing(__FILE__, __LINE__);
  // The constraint engine's parameters have no target in this build: only a
  // MIP instance has a solver category to apply.
  if (hasVorax()) {
    SettingsHandlerVorax solver(*getVorax());
    ApplySettings(_settingsPaths, solver, base, *resolver);
  }
  applyKalSettings(settings, base);
}

void QorKalModelI::applyKalSettings(QorKalSettingsI* settings, const char* base) {
  SettingsHandlerKal language(settings->getSettingTable());
  RunSettingsHandlerKal run(settings->getSettingTable());
  QorKalResourceResolverI* resolver = settings->getResourceResolver();
  if (!resolver) throw QorKalImplMissing(__FILE__, __LINE__);
  ApplySettings(_settingsPaths, std::vector<XmlSettingsConstI::Handler*>{&language, &run}, base, *resolver);
  PropagateRunSettings(*settings);
}

void QorKalModelI::applyOpsSettings(const char* base, const char* file) {
  if (!file) return;
  if (!_settingsPaths) _settingsPaths = new std::vector<const char*>;
  _settingsPaths->assign(1, getEnv()->intern(file));
  applySettings(base);
}

// ---------------------------------------------------------------- project documents

QorXmlElement* XmlProjectConstI::getConfigs() {
  QorXmlElement* root = getRootElement();
  return root ? root->getElement(XML_CONFIGS) : nullptr;
}

bool XmlProjectConstI::isKalConfig(const QorXmlElement* config) const {
  const char* category = config->getAttributeValue(XML_CATEGORY);
  return !category || same(category, XML_KAL);
}

bool XmlProject2ConstI::isKalConfig(const QorXmlElement* config) const {
  return same(config->getAttributeValue(XML_CATEGORY), XML_KAL);
}

QorXmlElement* XmlProjectConstI::getConfig(const char* name) {
  QorXmlElement* configs = getConfigs();
  if (!configs || !name) return nullptr;
  for (QorXmlElement* c = configs->getElement(XML_CONFIG); c; c = configs->getElement(XML_CONFIG, c)) {
    if (!isKalConfig(c)) continue;
    const char* decoded = getAttributeValue(c, XML_NAME);
    if (decoded && std::strcmp(decoded, name) == 0) return c;
  }
  return nullptr;
}

QorXmlElement* XmlProjectConstI::getDefaultConfig() {
  QorXmlElement* configs = getConfigs();
  if (!configs) return nullptr;
  for (QorXmlElement* c = configs->getElement(XML_CONFIG); c; c = configs->getElement(XML_CONFIG, c))
    if (isKalConfig(c) && same(c->getAttributeValue(XML_DEFAULT), XML_TRUE)) return c;
  return nullptr;
}

QorXmlElement* XmlProjectConstI::GetChildFromPath(const QorXmlElement* element, const char* path) {
  if (!element || !path) return nullptr;
  const char* hash = std::strchr(path, '#');
  if (!hash) {
    for (const auto& node : element->getChildren()) {
      if (node->getType() != QorXmlNodeI::ELEMENT) continue;
      auto* child = static_cast<QorXmlElement*>(node.get());
      if (same(child->getTag(), XML_CONFIGS)) continue;
      if (same(child->getAttributeValue(XML_NAME), path)) return child;
    }
    return nullptr;
  }
  std::string head(path, static_cast<size_t>(hash - path));
  for (QorXmlElement* f = element->getElement(XML_FOLDER); f; f = element->getElement(XML_FOLDER, f))
    if (same(f->getAttributeValue(XML_NAME), head.c_str())) return GetChildFromPath(f, hash + 1);
  return nullptr;
}

void XmlProjectConstI::getReferencesByType(const QorXmlElement* config, const char* type,
                                           std::vector<const QorXmlElement*>& out) {
  if (!config) return;
  for (QorXmlElement* r = config->getElement(XML_REF); r; r = config->getElement(XML_REF, r)) {
    QorXmlElement* item = getElement(r->getAttributeValue(XML_NAME));
    if (item && same(item->getTag(), type)) out.push_back(item);
  }
}

void XmlProject2ConstI::getReferencesByType(const QorXmlElement* config, const char* type,
                                            std::vector<const QorXmlElement*>& out) {
  if (!config) return;
  for (QorXmlElement* r = config->getElement(XML_REF); r; r = config->getElement(XML_REF, r))
    if (same(r->getAttributeValue(XML_TYPE), type)) out.push_back(r);
}

// ---------------------------------------------------------------- constraint solver

namespace {

// The parameter of that name (case-insensitive); the engine's unknown-name
// exception when there is none.
QacParameterSet::Iterator cpParameter(QorCPI& cp, const char* name) {
  QacParameterSet& set = cp;
  QacParameterSet::Iterator it(&set, set.findParameterIndex(name));
  if (!it.ok()) throw QacLaErrorReporter::exceptionUnknownParameterName(name);
  return it;
}

// The number of a symbolic value of the engine (case-insensitive), or false.
bool cpSymbol(QorCPI& cp, const char* text, double& number) {
  QacParameterSet& set = cp;
  const QacSymbolicValueCatalog* symbols = set.getParameterCatalog()->getSymbolicValueCatalog();
  const int64_t index = symbols ? symbols->valueIndex(text) : -1;
  if (index < 0) return false;
  number = static_cast<double>(symbols->getDescriptor(index)->number);
  return true;
}

}  // namespace

const char* SettingsHandlerCP::getCategoryName() const { return XmlBaseConstI::XML_CP; }

void SettingsHandlerCP::applyInt(const char* name, int64_t value) {
  QacParameterSet::Iterator it = cpParameter(_cp, name);
  try {
    it.setIntValue(static_cast<long>(value));
  } catch (const QorCP::Exception& e) {
    throwException(name, value, e.getMessage());
  }
}

void SettingsHandlerCP::applyNum(const char* name, double value) {
  QacParameterSet::Iterator it = cpParameter(_cp, name);
  try {
    it.setNumValue(value);
  } catch (const QorCP::Exception& e) {
    throwException(name, value, e.getMessage());
  }
}

void SettingsHandlerCP::applyString(const char* name, const char* text) {
  QacParameterSet::Iterator it = cpParameter(_cp, name);
  double number;
  if (!cpSymbol(_cp, text, number)) number = QorParseNum(text);
  try {
    it.setNumValue(number);
  } catch (const QorCP::Exception& e) {
    throwException(name, text, e.getMessage());
  }
}

void SettingsHandlerCP::applyWithoutType(const char* name, const char* text) {
  if (std::strcmp(text, XmlBaseConstI::XML_TRUE) == 0) return applyInt(name, 1);
  if (std::strcmp(text, XmlBaseConstI::XML_FALSE) == 0) return applyInt(name, 0);
  QacParameterSet::Iterator it = cpParameter(_cp, name);
  if (it.isSymbolic()) return applyString(name, text);
  switch (it.getType()) {
    case QacCommon::Int: return applyInt(name, QorParseInt(text));
    case QacCommon::Num: return applyNum(name, QorParseNum(text));
    default: throw QorKalInternal("unsupported setting type", __FILE__, __LINE__);
  }
}
