// Settings files and project documents, read-only: the XML document base,
// the settings document with its category handlers (language, run and MIP
// solver settings), and the two versions of project documents.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/env/destroyable.h"
#include "modelling/xml/xml_document.h"

class QorCPI;
class QorKalSettingTable;
class QorKalSettingsI;
class QorKalResourceResolverI;

class XmlBaseConstI : public QorDestroyableI {
  QOR_RTTI_DECL(XmlBaseConstI, QorDestroyableI)
public:
  static const char* const XML_SETTINGS;
  static const char* const XML_CATEGORY;
  static const char* const XML_SETTING;
  static const char* const XML_NAME;
  static const char* const XML_TYPE;
  static const char* const XML_VALUE;
  static const char* const XML_BOOL;
  static const char* const XML_INT;
  static const char* const XML_CHOICE;
  static const char* const XML_DOUBLE;
  static const char* const XML_STRING;
  static const char* const XML_TRUE;
  static const char* const XML_FALSE;
  static const char* const XML_LANGUAGE;
  static const char* const XML_RUN;
  static const char* const XML_VORAX;
  static const char* const XML_CP;
  static const char* const XML_CONFIGS;
  static const char* const XML_CONFIG;
  static const char* const XML_DEFAULT;
  static const char* const XML_FOLDER;
  static const char* const XML_REF;
  static const char* const XML_DATA;
  static const char* const XML_MODEL;
  static const char* const XML_KAL;

  // The name is the file the document comes from, used in messages.
  XmlBaseConstI(QorEnvI* env, const char* name);
  ~XmlBaseConstI() override = default;

  // Parses the stream; a syntax error raises "XML error {1} at {2}:{3}: {0}".
  void read(std::istream& in);
  const char* getName() const { return _name.c_str(); }
  QorXmlElement* getRootElement() const { return _document.getRootElement(); }
  // The decoded value, valid until the next call; null when absent.
  const char* getAttributeValue(const QorXmlElement* element, const char* name);

private:
  QorXmlDocument _document;
  std::string _name;
  std::string _decoded;
};

class XmlSettingsConstI : public XmlBaseConstI {
  QOR_RTTI_DECL(XmlSettingsConstI, XmlBaseConstI)
public:
  // Applies the settings of one category.
  class Handler {
  public:
    virtual ~Handler() = default;
    virtual const char* getCategoryName() const = 0;
    virtual void applyBool(const char* name, int64_t value) = 0;
    virtual void applyInt(const char* name, int64_t value) = 0;
    virtual void applyNum(const char* name, double value) = 0;
    virtual void applyString(const char* name, const char* text) = 0;
    // The type comes from the target.
    virtual void applyWithoutType(const char* name, const char* text) = 0;

    // "Setting "{2}" to value "{3}" for {0} failed: {1}."
    [[noreturn]] void throwException(const char* name, double value, const char* reason) const;
    [[noreturn]] void throwException(const char* name, int64_t value, const char* reason) const;
    [[noreturn]] void throwException(const char* name, const char* value, const char* reason) const;
  };

  XmlSettingsConstI(QorEnvI* env, const char* name) : XmlBaseConstI(env, name) {}

  // The first category of that name (compared exactly), or null.
  QorXmlElement* getCategory(const char* name);
  void applySettings(Handler& handler);
  void applySettings(const std::vector<Handler*>& handlers);
};

// The language settings ("language") and the run settings ("run").
class SettingsHandlerKal : public XmlSettingsConstI::Handler {
public:
  explicit SettingsHandlerKal(QorKalSettingTable& table) : _table(table) {}
  const char* getCategoryName() const override;
  void applyBool(const char* name, int64_t value) override;
  void applyInt(const char* name, int64_t value) override;
  void applyNum(const char* name, double value) override;
  void applyString(const char* name, const char* text) override;
  void applyWithoutType(const char* name, const char* text) override;

private:
  enum Kind { BOOL, INT, NUM, STRING };
  // Stores the value by the setting's own type; a failure becomes the setting exception.
  void store(const char* name, Kind kind, int64_t i, double x, const char* text);
  QorKalSettingTable& _table;
};

class RunSettingsHandlerKal : public SettingsHandlerKal {
public:
  using SettingsHandlerKal::SettingsHandlerKal;
  const char* getCategoryName() const override;
};

// The MIP solver's parameters ("vorax"), by their settings names.
class SettingsHandlerVorax : public XmlSettingsConstI::Handler {
public:
  enum Kind { NONE = 0, INT = 1, NUM = 2, TEXT = 3, LONG = 4 };
  explicit SettingsHandlerVorax(QorVoraxI& solver) : _solver(solver) {}
  const char* getCategoryName() const override;
  void applyBool(const char* name, int64_t value) override { setParam(name, static_cast<double>(value)); }
  void applyInt(const char* name, int64_t value) override { setParam(name, static_cast<double>(value)); }
  void applyNum(const char* name, double value) override { setParam(name, value); }
  void applyString(const char* name, const char* text) override;
  void applyWithoutType(const char* name, const char* text) override;
  void setParam(const char* name, double value);

  // The parameter's id and kind; NONE for an unknown name.
  static Kind ToParamEnum(QorVoraxI& solver, const char* name, int& id);
  // "rootalg", "nodealg", or the library name without its prefix, in lower case.
  static std::string GetName(QorVoraxI& solver, int id);

protected:
  virtual void doSetParam(int id, int64_t value, Kind kind);
  virtual void doSetParam(int id, double value);
  virtual void doSetParam(int id, const char* value);
  QorVoraxI& _solver;
};

// The same names, stored into a parameter set instead of the solver.
class SettingsHandlerVoraxParameterSet : public SettingsHandlerVorax {
public:
  SettingsHandlerVoraxParameterSet(QorVoraxI& solver, QorVorax::ParameterSetI& set)
      : SettingsHandlerVorax(solver), _set(set) {}

protected:
  void doSetParam(int id, int64_t value, Kind kind) override;
  void doSetParam(int id, double value) override;
  void doSetParam(int id, const char* value) override;

private:
  QorVorax::ParameterSetI& _set;
};

// The constraint solver's parameters ("cp"), by their catalog names.
class SettingsHandlerCP : public XmlSettingsConstI::Handler {
public:
  explicit SettingsHandlerCP(QorCPI& cp) : _cp(cp) {}
  const char* getCategoryName() const override;
  void applyBool(const char* name, int64_t value) override { applyInt(name, value); }
  void applyInt(const char* name, int64_t value) override;
  void applyNum(const char* name, double value) override;
  void applyString(const char* name, const char* text) override;
  void applyWithoutType(const char* name, const char* text) override;

private:
  QorCPI& _cp;
};

// Reads each file once, relative to base, and applies every handler to it in
// order. A file that cannot be opened raises QorWrongUsage "Failed to resolve stream".
void ApplySettings(const std::vector<const char*>* paths, const std::vector<XmlSettingsConstI::Handler*>& handlers,
                   const char* base, QorKalResourceResolverI& resolver);
void ApplySettings(const std::vector<const char*>* paths, XmlSettingsConstI::Handler& handler, const char* base,
                   QorKalResourceResolverI& resolver);
void ApplySettings(QorEnvI* env, std::istream& in, const char* name,
                   const std::vector<XmlSettingsConstI::Handler*>& handlers);
// Copies the run limits that differ from their defaults to the error handler.
void PropagateRunSettings(QorKalSettingsI& settings);

// A project document of the first version: files are elements of the
// document's own folder tree and references are paths into it.
class XmlProjectConstI : public XmlBaseConstI {
  QOR_RTTI_DECL(XmlProjectConstI, XmlBaseConstI)
public:
  XmlProjectConstI(QorEnvI* env, const char* name) : XmlBaseConstI(env, name) {}

  QorXmlElement* getConfigs();
  QorXmlElement* getConfig(const char* name);
  QorXmlElement* getDefaultConfig();
  // Appends the elements whose "name" holds the referenced file's path.
  virtual void getReferencesByType(const QorXmlElement* config, const char* type,
                                   std::vector<const QorXmlElement*>& out);
  QorXmlElement* getElement(const char* path) { return GetChildFromPath(getRootElement(), path); }
  // Folder names separated by '#', then the item's name.
  static QorXmlElement* GetChildFromPath(const QorXmlElement* element, const char* path);

protected:
  // Whether a configuration belongs to the language: first version, no category or "kal".
  virtual bool isKalConfig(const QorXmlElement* config) const;
};

// A project document of the second version: references carry their type.
class XmlProject2ConstI : public XmlProjectConstI {
  QOR_RTTI_DECL(XmlProject2ConstI, XmlProjectConstI)
public:
  XmlProject2ConstI(QorEnvI* env, const char* name) : XmlProjectConstI(env, name) {}
  void getReferencesByType(const QorXmlElement* config, const char* type,
                           std::vector<const QorXmlElement*>& out) override;

protected:
  bool isKalConfig(const QorXmlElement* config) const override;
};
