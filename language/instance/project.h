// Projects: a ".kalproject" document (or a file of the first version) that
// groups a model with its data and settings files under named run
// configurations, the run configuration made from one of them, and the
// codecs of attribute values in project and settings documents.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "language/instance/run_configuration.h"
#include "mip/solver/solver.h"
#include "modelling/env/rtti.h"

class QorXmlElement;
class XmlProjectConstI;
class QorKalModelI;
class QorKalSettingsI;
class QorKalProjectI;

class QorKalProjectRunConfigurationI : public QorKalRunConfigurationI {
  QOR_RTTI_DECL(QorKalProjectRunConfigurationI, QorKalRunConfigurationI)
public:
  // A null name stands for the project's default configuration.
  QorKalProjectRunConfigurationI(QorKalProjectI& project, const char* name);
  ~QorKalProjectRunConfigurationI() override;

  QorKalModelI* makeKalModel() override;
  const char* getName() const { return _name.empty() && !_named ? nullptr : _name.c_str(); }
  QorKalProjectI& getProject() const { return _project; }

private:
  QorKalProjectI& _project;
  std::string _name;
  bool _named;
};

class QorKalProjectI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalProjectI, QorRttiEnvObjectI)
public:
  static const char* const KalProjectFileName;  // ".kalproject"

  QorKalProjectI(QorEnvI* env, const char* path);
  // The document comes from the stream, taken over; second version.
  QorKalProjectI(QorEnvI* env, std::istream* stream, const char* path);
  ~QorKalProjectI() override;
  QorKalProjectI(const QorKalProjectI&) = delete;
  QorKalProjectI& operator=(const QorKalProjectI&) = delete;

  const char* getPath() const { return _path; }
  const char* getFilePath();
  const char* getKalProjectFilePath() const;
  int32_t getFormat() const { return _format; }
  void resolveFormat();
  // Reads the document on first call; "File "{0}" not found." or the XML error otherwise.
  XmlProjectConstI* getXml();

  // The configuration names of a category ("kal" when null), in document order.
  std::vector<const char*> makeRunConfigurationNames(const char* category);
  QorKalProjectRunConfigurationI* makeRunConfiguration(const char* name);
  // The files of a configuration (the default one when name is null), as
  // written in the document: paths inside the project's folder.
  const char* getModelPath(const char* name);
  std::vector<const char*> makeDataPaths(const char* name);
  std::vector<const char*> makeSettingsPaths(const char* name);
  void end();

  // Applies, reads and writes settings documents (the MIP category, the
  // language and run categories).
  static void ApplyProjectSettings(const std::vector<const char*>& paths, QorKalModelI& model, const char* base);
  static void ApplyProjectSettings(std::istream& in, const char* name, QorKalModelI& model);
  static void ReadProjectSettings(std::istream& in, const char* name, QorVoraxI& solver,
                                  QorVorax::ParameterSetI& set, QorKalSettingsI& settings);
  static void WriteProjectSettings(QorVoraxI& solver, const QorVorax::ParameterSetI& set, std::ostream& out,
                                   const char* name);

  // "&amp;" and "&#N;" back to characters; a reference without its ';'
  // raises the internal assertion.
  static std::string TranscodeReadValue(const char* text);
  // '&' as "&amp;", control characters as "&#N;", everything else unchanged.
  static std::string TranscodeWriteValue(const char* text);

  const char* symbolString(const char* text) const;

private:
  // The configuration's element; RUNCFG_MISSING when there is none.
  QorXmlElement* findConfig(const char* name);
  std::vector<const char*> makePaths(const char* name, const char* type);
  // A path that stays inside the project's folder, or RUNCFG_INVALID.
  const char* checkedPath(const char* path, const char* name);

  const char* _path = nullptr;
  const char* _filePath = nullptr;
  int32_t _format = -1;
  std::istream* _stream = nullptr;
  bool _streamGiven = false;
  XmlProjectConstI* _document = nullptr;
};
