#include "language/instance/project.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale>
#include <memory>
#include <ostream>
#include <sstream>

#include "language/elements/model_definition.h"
#include "language/instance/model.h"
#include "language/instance/settings_files.h"
#include "language/messages/exceptions.h"
#include "language/messages/messages.h"
#include "language/run/resource_resolver.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"
#include "modelling/env/env.h"
#include "modelling/xml/xml_document.h"

const char* const QorKalProjectI::KalProjectFileName = ".kalproject";

namespace {

bool isRegularFile(const char* path) {
  struct stat st;
  return path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool endsWith(const char* text, const char* end) {
  size_t n = std::strlen(text), m = std::strlen(end);
  return n >= m && std::strcmp(text + n - m, end) == 0;
}

// Length of the UTF-8 sequence starting at p, 0 when it is not one.
size_t utf8Length(const unsigned char* p) {
  size_t n = *p >= 0xF0 && *p <= 0xF4 ? 4 : *p >= 0xE0 ? 3 : *p >= 0xC2 && *p < 0xE0 ? 2 : 0;
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

// ---------------------------------------------------------------- codecs

std::string QorKalProjectI::TranscodeReadValue(const char* text) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p;) {
    if (std::strncmp(p, "&amp;", 5) == 0) {
      out += '&';
      p += 5;
    } else if (p[0] == '&' && p[1] == '#') {
      char* end = nullptr;
      long code = std::strtol(p + 2, &end, 10);
      if (!end || *end != ';') throw QorKalAssertFailed(__FILE__, __LINE__);
      if (code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
        QorXmlAppendUtf8(out, static_cast<uint32_t>(code));
      p = end + 1;
    } else {
      out += *p++;
    }
  }
  return out;
}

std::string QorKalProjectI::TranscodeWriteValue(const char* text) {
  std::string out;
  if (!text) return out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
    unsigned char c = *p;
    if (c == '&') {
      out += "&amp;";
      ++p;
    } else if (c >= 0x80) {
      // A character of several bytes is kept whole.
      size_t n = utf8Length(p);
      if (n == 0) throw QorKalAssertFailed(__FILE__, __LINE__);
      out.append(reinterpret_cast<const char*>(p), n);
      p += n;
    } else if (c < 0x20 && !(c >= '\t' && c <= '\r')) {
      out += "&#" + std::to_string(c) + ";";
      ++p;
    } else if (c == 0x7F) {
      out += "&#127;";
      ++p;
    } else {
      out += static_cast<char>(c);
      ++p;
    }
  }
  return out;
}

// ---------------------------------------------------------------- the project

QorKalProjectI::QorKalProjectI(QorEnvI* env, const char* path) : QorRttiEnvObjectI(env), _path(symbolString(path)) {}

QorKalProjectI::QorKalProjectI(QorEnvI* env, std::istream* stream, const char* path)
    : QorRttiEnvObjectI(env), _path(symbolString(path)), _format(2), _stream(stream), _streamGiven(true) {}

QorKalProjectI::~QorKalProjectI() {
  end();
  delete _stream;
}

const char* QorKalProjectI::symbolString(const char* text) const { return text ? getEnv()->intern(text) : nullptr; }

const char* QorKalProjectI::getKalProjectFilePath() const {
  std::string path = std::string(_path ? _path : "") + "/" + KalProjectFileName;
  return getEnv()->intern(QorKalNormalizePath(path).c_str());
}

void QorKalProjectI::resolveFormat() {
  const char* inFolder = getKalProjectFilePath();
  const char* path = _path ? _path : "";
  if (isRegularFile(inFolder)) {
    _format = 2;
    _filePath = inFolder;
  } else if (endsWith(path, KalProjectFileName)) {
    _format = 2;
    _filePath = _path;
  } else if (isRegularFile(path)) {
    _format = 1;
    _filePath = _path;
  } else {
    _format = 2;
    _filePath = _path;
  }
}

const char* QorKalProjectI::getFilePath() {
  if (_streamGiven) {
    if (!_filePath) _filePath = getKalProjectFilePath();
    return _filePath;
  }
  if (_format == -1) resolveFormat();
  return _filePath;
}

XmlProjectConstI* QorKalProjectI::getXml() {
  if (_document) return _document;
  const char* file = getFilePath();
  if (!_stream) {
    if (!file) throw QorKalExceptionImpl(QorKalMessages::SOURCE_NOFILE, _path ? _path : "");
    auto* in = new std::ifstream;
    if (isRegularFile(file)) in->open(file, std::ios::in | std::ios::binary);
    _stream = in;
  }
  if (!_stream->good() || (!_streamGiven && !static_cast<std::ifstream*>(_stream)->is_open()))
    throw QorKalExceptionImpl(QorKalMessages::SOURCE_NOFILE, _path ? _path : "");
  XmlProjectConstI* document = _format == 1 ? new (getEnv()) XmlProjectConstI(getEnv(), _path)
                                            : new (getEnv()) XmlProject2ConstI(getEnv(), _path);
  try {
    document->read(*_stream);
  } catch (...) {
    delete document;
    throw;
  }
  delete _stream;
  _stream = nullptr;
  _document = document;
  return _document;
}

void QorKalProjectI::end() {
  delete _document;
  _document = nullptr;
}

std::vector<const char*> QorKalProjectI::makeRunConfigurationNames(const char* category) {
  std::vector<const char*> names;
  XmlProjectConstI* xml = getXml();
  QorXmlElement* configs = xml->getConfigs();
  if (!configs) return names;
  const char* wanted = category ? category : XmlBaseConstI::XML_KAL;
  for (QorXmlElement* c = configs->getElement(XmlBaseConstI::XML_CONFIG); c;
       c = configs->getElement(XmlBaseConstI::XML_CONFIG, c)) {
    const char* cat = c->getAttributeValue(XmlBaseConstI::XML_CATEGORY);
    if (!cat || std::strcmp(cat, wanted) != 0) continue;
    const char* name = xml->getAttributeValue(c, XmlBaseConstI::XML_NAME);
    if (name) names.push_back(symbolString(name));
  }
  return names;
}

QorKalProjectRunConfigurationI* QorKalProjectI::makeRunConfiguration(const char* name) {
  return new (getEnv()) QorKalProjectRunConfigurationI(*this, name);
}

QorXmlElement* QorKalProjectI::findConfig(const char* name) {
  XmlProjectConstI* xml = getXml();
  QorXmlElement* config = name ? xml->getConfig(name) : xml->getDefaultConfig();
  if (!config) throw QorKalExceptionImpl(QorKalMessages::RUNCFG_MISSING, name ? name : "(default)");
  return config;
}

// Files of a project live in its folder: an absolute path or one that
// climbs out with ".." makes the configuration invalid.
const char* QorKalProjectI::checkedPath(const char* path, const char* name) {
  bool inside = path && *path && path[0] != '/' && path[0] != '\\';
  if (inside) {
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
      size_t end = p.find_first_of("/\\", start);
      if (end == std::string::npos) end = p.size();
      if (p.compare(start, end - start, "..") == 0) inside = false;
      start = end + 1;
    }
  }
  if (!inside) throw QorKalExceptionImpl(QorKalMessages::RUNCFG_INVALID, name ? name : "(default)");
  return symbolString(path);
}

std::vector<const char*> QorKalProjectI::makePaths(const char* name, const char* type) {
  XmlProjectConstI* xml = getXml();
  QorXmlElement* config = findConfig(name);
  std::vector<const QorXmlElement*> refs;
  xml->getReferencesByType(config, type, refs);
  std::vector<const char*> paths;
  for (const QorXmlElement* r : refs) {
    const char* file = xml->getAttributeValue(r, XmlBaseConstI::XML_NAME);
    // A reference without a name names no file: it is skipped.
    if (file) paths.push_back(checkedPath(file, name));
  }
  return paths;
}

const char* QorKalProjectI::getModelPath(const char* name) {
  std::vector<const char*> models = makePaths(name, XmlBaseConstI::XML_MODEL);
  if (models.empty()) throw QorKalExceptionImpl(QorKalMessages::RUNCFG_INVALID, name ? name : "(default)");
  return models.front();
}

std::vector<const char*> QorKalProjectI::makeDataPaths(const char* name) {
  return makePaths(name, XmlBaseConstI::XML_DATA);
}

std::vector<const char*> QorKalProjectI::makeSettingsPaths(const char* name) {
  return makePaths(name, XmlBaseConstI::XML_SETTING);
}

// ---------------------------------------------------------------- settings of projects

namespace {

// The language and run handlers, then the solver's (MIP or constraint); an
// instance without a solver to set gets no file applied, only its run limits
// propagated.
template <class Apply>
void applyProjectSettings(QorKalModelI& model, Apply apply) {
  QorKalSettingsI* settings = model.getSettings();
  if (!settings) throw QorKalImplMissing(__FILE__, __LINE__);
  if (model.hasVorax()) {
    SettingsHandlerKal language(settings->getSettingTable());
    RunSettingsHandlerKal run(settings->getSettingTable());
    SettingsHandlerVorax solver(*model.getVorax());
    apply(*settings, std::vector<XmlSettingsConstI::Handler*>{&language, &run, &solver});
  } else if (model.hasCP()) {
    SettingsHandlerKal language(settings->getSettingTable());
    RunSettingsHandlerKal run(settings->getSettingTable());
    SettingsHandlerCP solver(*model.getCP());
    apply(*settings, std::vector<XmlSettingsConstI::Handler*>{&language, &run, &solver});
  }
  PropagateRunSettings(*settings);
}

}  // namespace

void QorKalProjectI::ApplyProjectSettings(const std::vector<const char*>& paths, QorKalModelI& model,
                                          const char* base) {
  applyProjectSettings(model, [&](QorKalSettingsI& settings, const std::vector<XmlSettingsConstI::Handler*>& h) {
    QorKalResourceResolverI* resolver = settings.getResourceResolver();
    if (!resolver) throw QorKalImplMissing(__FILE__, __LINE__);
    ApplySettings(&paths, h, base, *resolver);
  });
}

void QorKalProjectI::ApplyProjectSettings(std::istream& in, const char* name, QorKalModelI& model) {
  applyProjectSettings(model, [&](QorKalSettingsI&, const std::vector<XmlSettingsConstI::Handler*>& h) {
    ApplySettings(model.getEnv(), in, name, h);
  });
}

void QorKalProjectI::ReadProjectSettings(std::istream& in, const char* name, QorVoraxI& solver,
                                         QorVorax::ParameterSetI& set, QorKalSettingsI& settings) {
  SettingsHandlerVoraxParameterSet parameters(solver, set);
  SettingsHandlerKal language(settings.getSettingTable());
  RunSettingsHandlerKal run(settings.getSettingTable());
  ApplySettings(settings.getEnv(), in, name, {&parameters, &language, &run});
  PropagateRunSettings(settings);
}

void QorKalProjectI::WriteProjectSettings(QorVoraxI& solver, const QorVorax::ParameterSetI& set, std::ostream& out,
                                          const char*) {
  QorXmlDocument document;
  auto* root = new QorXmlElement(XmlBaseConstI::XML_SETTINGS);
  document.addNode(root);
  auto* category = new QorXmlElement(XmlBaseConstI::XML_CATEGORY);
  category->addAttribute(QorXmlAttribute(XmlBaseConstI::XML_NAME, XmlBaseConstI::XML_VORAX));
  root->addChild(category);
  std::ostringstream text;
  text.imbue(std::locale::classic());
  auto add = [&](int id, const std::string& value) {
    auto* setting = new QorXmlElement(XmlBaseConstI::XML_SETTING);
    setting->addAttribute(QorXmlAttribute(XmlBaseConstI::XML_NAME, SettingsHandlerVorax::GetName(solver, id).c_str()));
    setting->addAttribute(QorXmlAttribute(XmlBaseConstI::XML_VALUE, value.c_str()));
    category->addChild(setting);
  };
  auto formatted = [&text](auto value) {
    text.str("");
    text << value;
    return text.str();
  };
  for (long i = 0; i < set.intIds.getSize(); ++i) add(set.intIds[i], formatted(set.intValues[i]));
  for (long i = 0; i < set.numIds.getSize(); ++i) add(set.numIds[i], formatted(set.numValues[i]));
  for (long i = 0; i < set.boolIds.getSize(); ++i)
    add(set.boolIds[i], set.boolValues[i] ? XmlBaseConstI::XML_TRUE : XmlBaseConstI::XML_FALSE);
  for (long i = 0; i < set.strIds.getSize(); ++i) add(set.strIds[i], TranscodeWriteValue(set.strValues[i]));
  for (long i = 0; i < set.longIds.getSize(); ++i) add(set.longIds[i], formatted(set.longValues[i]));
  document.write(out);
}

// ---------------------------------------------------------------- run configurations of a project

QorKalProjectRunConfigurationI::QorKalProjectRunConfigurationI(QorKalProjectI& project, const char* name)
    : QorKalRunConfigurationI(project.getEnv()), _project(project), _name(name ? name : ""), _named(name != nullptr) {}

QorKalProjectRunConfigurationI::~QorKalProjectRunConfigurationI() { end(); }

QorKalModelI* QorKalProjectRunConfigurationI::makeKalModel() {
  const char* name = getName();
  const char* base = _project.getFilePath();
  setBasePath(base);
  setModPath(_project.getModelPath(name));
  std::vector<const char*> data = _project.makeDataPaths(name);
  if (!data.empty()) setDatPaths(data);
  QorKalModelI* model = QorKalRunConfigurationI::makeKalModel();
  if (!model) return nullptr;
  if (name) {
    model->setName(name);
    if (_project.getPath()) model->setPath(_project.getPath());
  }
  try {
    std::vector<const char*> settings = _project.makeSettingsPaths(name);
    model->setOpsPaths(&settings);
    model->applySettings(base);
  } catch (...) {
    // Not yet the configuration's: nothing else would end it.
    delete model;
    throw;
  }
  return model;
}
