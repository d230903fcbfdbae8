// A run configuration: where the model and its data come from, the settings,
// the error handler and the engines; it makes one model instance on first
// request and then refuses every change.
#pragma once

#include <vector>

#include "modelling/env/destroyable.h"

class QorEnvI;
class QorVoraxI;
class QorCPI;
class QorAlgorithmI;
class QorKalErrorHandlerI;
class QorKalSettingsI;
class QorKalModelSourceI;
class QorKalModelDefinitionI;
class QorKalDataSourceI;
class QorKalDataElementsI;
class QorKalModelI;

class QorKalRunConfigurationI : public QorDestroyableI {
  QOR_RTTI_DECL(QorKalRunConfigurationI, QorDestroyableI)
public:
  explicit QorKalRunConfigurationI(QorEnvI* env);
  explicit QorKalRunConfigurationI(QorKalModelDefinitionI& definition);
  // The elements are the model's only data source (not owned); data paths are not read.
  QorKalRunConfigurationI(QorKalModelDefinitionI& definition, QorKalDataElementsI& elements);
  QorKalRunConfigurationI(QorEnvI* env, const char* modelPath);
  QorKalRunConfigurationI(QorEnvI* env, const char* modelPath, const char* dataPath);
  QorKalRunConfigurationI(QorEnvI* env, const char* modelPath, const std::vector<const char*>& dataPaths);
  ~QorKalRunConfigurationI() override;
  QorKalRunConfigurationI(const QorKalRunConfigurationI&) = delete;
  QorKalRunConfigurationI& operator=(const QorKalRunConfigurationI&) = delete;

  // Paths, before the configuration is open.
  void setModPath(const char* path);
  void setDatPaths(const std::vector<const char*>& paths);
  void addDatPath(const char* path);
  const char* getModPath() const { return _modelPath; }
  const std::vector<const char*>& getDatPaths() const { return _dataPaths; }
  void setBasePath(const char* path);

  // Made on first use.
  QorKalErrorHandlerI* getErrorHandler();
  QorKalSettingsI* getSettings();
  QorVoraxI* getVorax();
  QorCPI* getCP();

  // Refused once open.
  void setErrorHandler(QorKalErrorHandlerI& handler);
  void setSettings(QorKalSettingsI& settings);
  void setVorax(QorVoraxI& solver);
  void setOwnVorax(bool own);
  void setCP(QorCPI& cp);
  void setOwnCP(bool own);

  bool hasModelDefinition() const { return _definition != nullptr; }
  QorKalModelDefinitionI* getModelDefinition() const;
  bool isKalModelAvailable() const { return _model != nullptr; }
  bool isCompiledModel() const;
  void checkOpen() const;

  QorKalModelI* getKalModel();
  virtual QorKalModelI* makeKalModel();
  void end();

private:
  void clear();
  void checkCP() const;
  void endOwnedCP();
  const char* symbolString(const char* text) const;

  const char* _modelPath = nullptr;
  std::vector<const char*> _dataPaths;
  const char* _basePath = nullptr;
  QorKalErrorHandlerI* _handler = nullptr;
  QorKalErrorHandlerI* _ownedHandler = nullptr;
  QorKalSettingsI* _settings = nullptr;
  QorKalModelSourceI* _source = nullptr;
  QorKalModelDefinitionI* _definition = nullptr;
  QorKalModelDefinitionI* _ownedDefinition = nullptr;
  QorVoraxI* _vorax = nullptr;
  QorVoraxI* _ownedVorax = nullptr;
  QorCPI* _cp = nullptr;
  QorCPI* _ownedCP = nullptr;
  std::vector<QorKalDataSourceI*> _dataSources;
  QorKalDataElementsI* _dataElements = nullptr;
  QorKalModelI* _model = nullptr;
};
