// One model instance: a compiled model joined to its data sources, its run
// settings and at most one algorithm. It loads the elements, generates the
// modelling-layer model into the algorithm, solves, post-processes, and
// answers questions about the result.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "language/messages/exceptions.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/destroyable.h"
#include "mip/solver/solver.h"

class QorEnvI;
class QorAlgorithmI;
class QorVoraxI;
class QorCPI;
class QorModelI;
class QorExtractableI;
class QorConstraintI;
class QorMapIndexArray;
class QorKalModelDefinitionI;
class QorKalSettingsI;
class QorKalErrorHandlerI;
class QorKalElementTable;
class QorKalElementTableElementI;
class QorKalElementTableIterator;
class QorKalDataSourceI;
class QorKalDataElementsI;
class QorKalResultPublisherI;
class QorKalLoader;
class QorKalScriptingBase;
class QorKalSolutionGetterI;
class QorKalDecisionExprCallbackI;
class QorKalDecisionExprSolutionCallbackI;
class QorKalVoraxSolutionPoolGetterI;
class QorKalLabelCallbackI;
class QorKalIncumbentSourceI;
class QorKalCustomDataHandlerI;
class QorKalTableHandlerEntry;
class QorKalConflictIteratorI;
class QorKalRelaxationIteratorI;
class QorKalLocationI;
class QorKalDll;
class ChangeListenerNotifierPlugIn;
class ZeroDataSource;
class QorKalDisposeListenerI;
class QorKalPostProcessListenerI;
class QorKalRunseedProgressI;
class QorKalProgressListenerI;
class QorKalTuningCallbackI;

class QorKalModelI : public QorDestroyableI {
  QOR_RTTI_DECL(QorKalModelI, QorDestroyableI)
public:
  class CannotLoad : public QorKalExceptionImpl {
  public:
    CannotLoad();
  };
  class CannotGenerate : public QorKalExceptionImpl {
  public:
    CannotGenerate();
  };
  class NoMain : public QorKalExceptionImpl {
  public:
    NoMain();
  };
  class AlgorithmMismatch : public QorKalExceptionImpl {
  public:
    AlgorithmMismatch(const char* expected, const char* found);
  };

  QorKalModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorAlgorithmI* algorithm);
  QorKalModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorAlgorithmI* algorithm,
               QorKalSettingsI* settings);
  QorKalModelI(QorEnvI* env, QorKalModelDefinitionI* definition);
  ~QorKalModelI() override;
  QorKalModelI(const QorKalModelI&) = delete;
  QorKalModelI& operator=(const QorKalModelI&) = delete;

  // Which algorithm the kind holds.
  virtual QorVoraxI* getVorax() const;
  virtual bool hasVorax() const { return false; }
  virtual QorCPI* getCP() const;
  virtual bool hasCP() const { return false; }
  virtual void removeAlgorithm(QorAlgorithmI* algorithm);
  virtual QorKalSolutionGetterI* newDefaultSolutionGetter();
  virtual QorKalVoraxSolutionPoolGetterI* newDefaultSolutionPoolGetter() { return nullptr; }
  virtual void removePrinter(QorAlgorithmI*) {}

  // Life cycle.
  void init();
  void load(long dataOnly);
  QorModelI* getModel();
  QorModelI* getOuterModel();
  QorExtractableI* getObjective();
  bool hasMain();
  void generate();
  void generate(QorKalLabelCallbackI& callback);
  void internalExtract();
  bool internalSolve();
  bool solveAlgorithm();
  long main();
  void postProcess();
  void warnNeverUsedElements();
  // Tunes the MIP solver's parameters (generating first when needed): true
  // when tuning completed; result (when given) gets the tuned settings.
  bool tuneParam(QorVorax::ParameterSetI& fixed, QorVorax::ParameterSetI* result, QorKalTuningCallbackI* callback);
  // Warns about the solver parameters changed so far, which tuning ignores.
  void warnVoraxParams(const char* file) const;
  void clearAllCaches();
  void endModelElements();
  void endElementsAndModel();
  void setMainConstructed();
  void convertAllIntVars();
  void unconvertAllIntVars();
  bool isConvertAllIntVars() const { return _conversionModel != nullptr; }
  void detectWarnings();

  // Members; a missing one is an internal error.
  QorKalLoader* getLoader() const;
  QorKalElementTable* getElementTable() const;
  QorKalScriptingBase* getScripting() const;
  QorAlgorithmI* getAlgorithm() const;
  bool hasAlgorithm() const { return _algorithm != nullptr; }
  QorEnvI* getAlgoEnv() const;
  QorKalModelDefinitionI* getModelDefinition() const { return _definition; }
  // The modelling-layer model as it stands, without loading: what the loader fills.
  QorModelI* getKorvelModel() const { return _model; }
  QorKalModelI* getParent() const { return _parent; }
  bool isLoaded() const { return _loaded; }
  bool isGenerated() const { return _generated; }
  bool isDelayExtraction() const { return _delayExtraction; }
  // Another instance took over the algorithm: the label callback is no longer this one's.
  void forgetLabelCallback() {
    _labelCallback = nullptr;
    _ownsLabelCallback = false;
  }
  void setDelayExtraction(bool on) { _delayExtraction = on; }
  bool isRunningMain() const { return _runningMain; }

  // Listeners: dispose listeners are not owned; the post-process and run-seed
  // listeners belong to the instance until unregistered.
  void registerDisposeListener(QorKalDisposeListenerI* listener);
  void unregisterDisposeListener(QorKalDisposeListenerI* listener);
  void registerPostProcessListener(QorKalPostProcessListenerI* listener);
  void unregisterPostProcessListener(QorKalPostProcessListenerI* listener);
  void registerRunseedProgressListener(QorKalRunseedProgressI* listener);
  void unregisterRunseedProgressListener(QorKalRunseedProgressI* listener);
  void setProgressListener(QorKalProgressListenerI* listener);
  void removeProgressListener(QorKalProgressListenerI* listener);
  QorKalProgressListenerI* getProgressListener() const;
  // Solves the model count times with other random seeds.
  void runSeed(long count);

  // Elements and data sources.
  QorKalElementTableElementI* getElementWithoutLoad(const char* name);
  QorKalElementTableElementI* getElement(const char* name);
  bool hasElement(const char* name);
  QorKalElementTableIterator* makeElementIterator(long owning);
  const std::vector<const char*>* getElementNamesInPostProcessing() const;
  void clearElementCache(const char* name);
  void clearElementCache(long flag);
  void endElement(const char* name);
  void loadDataOnly();
  void addDataSource(QorKalDataSourceI* source);
  void setZeroDataSource();
  // The data sources in the order they were added.
  const std::vector<QorKalDataSourceI*>& getDataSources() const { return _dataSources; }
  void setName(const char* name);
  void setPath(const char* path);
  const char* getName() const;
  const char* getPath() const { return _path; }
  const char* getSourceName() const;
  const char* toString();
  const char* resolvePath(const char* path) const;
  std::istream* resolveStream(const char* path) const;
  QorKalSettingsI* getSettings() const { return _settings; }
  void setSettings(QorKalSettingsI* settings);
  void addSettings(QorKalSettingsI* settings) { setSettings(settings); }
  QorKalErrorHandlerI* getErrorHandler() const;
  static bool isRunOnServer();

  // Settings files (settings_files.cpp): an empty or absent list keeps the
  // instance's own; applying reads each file relative to base.
  void setOpsPaths(const std::vector<const char*>* paths);
  const std::vector<const char*>* getOpsPaths() const { return _settingsPaths; }
  void applySettings(const char* base);
  void applyKalSettings(QorKalSettingsI* settings, const char* base);
  void applyOpsSettings(const char* base, const char* file);

  // Custom data handlers and table handlers.
  void initCustomDataHandlerRegistry();
  void clearCustomDataHandlerRegistry();
  void registerCustomDataHandler(const char* name, QorKalCustomDataHandlerI* handler);
  void unregisterCustomDataHandler(const char* name);
  bool hasCustomDataHandler(const char* name) const;
  QorKalCustomDataHandlerI* getCustomDataHandler(const char* name) const;
  void getCustomDataHandlerIds(std::vector<const char*>& names) const;
  void initTableHandlerRegistry();
  void clearTableHandlerRegistry();

  // Results.
  void addResultPublisher(QorKalResultPublisherI* publisher);
  void addTableResultPublisher(QorKalResultPublisherI* publisher);
  void publishResults();
  void printExternalData();
  void printExternalData(std::ostream& out, const char* name);
  void printInternalData();
  void printInternalData(std::ostream& out, const char* name);

  // The sides of a labelled constraint in the current solution; a null side
  // pointer is not asked for. Index variables and their values pick the
  // instance of a constraint inside a forall. True when a side was evaluated.
  bool evaluateConstraint(const QorMapIndexArray& indices, const QorMapIndexArray& values, QorConstraintI* c,
                          double* left, double* mid, double* right);
  double evaluateConstraintLeft(const QorMapIndexArray& indices, const QorMapIndexArray& values, QorConstraintI* c);
  double evaluateConstraintMid(const QorMapIndexArray& indices, const QorMapIndexArray& values, QorConstraintI* c);
  double evaluateConstraintRight(const QorMapIndexArray& indices, const QorMapIndexArray& values, QorConstraintI* c);

  // Loads the instance, then copies its external data elements into the given object.
  void addToDataElements(QorKalDataElementsI& elements);
  // A new data-elements object of the instance's environment, filled as above.
  QorKalDataElementsI* makeDataElements();

  // Solution getters.
  QorKalSolutionGetterI* getCurrentSolutionGetter();
  // Walks a float decision expression with the callback.
  void processDecisionExpr(QorNumExprI* expr, QorKalDecisionExprCallbackI& cb);
  // Walks the named decision expression (loaded on demand) with the values
  // of the current solution.
  void processDecisionExprSolution(const char* name, QorKalDecisionExprSolutionCallbackI& cb);
  QorKalSolutionGetterI* getDefaultSolutionGetter();
  void checkSolutionAvailable();
  void resetSolutionGetter();
  void setZeroSolutionGetter();
  void setStatusSolutionGetter(int64_t solutionAvailable, int64_t warnObsolete);
  bool setPoolSolution(int64_t index);
  // Makes the incumbent of a running MIP solve the current solution.
  void setMIPInfoSolutionGetter(QorKalIncumbentSourceI& source);

  // Solution print and results text.
  void printSolution(std::ostream& os, const char* header);
  void exportResultsInText(std::ostream& os);
  void saveResultsInText(const char* path);

  void checkForHosq() {}

  // Conflicts and relaxations of an infeasible generated model (conflicts.cpp):
  // each iterator is made on first use and lives as long as the instance.
  QorKalConflictIteratorI* getConflictIterator() const;
  long printConflict(std::ostream& out) const;
  // Null for an instance without a MIP solver object.
  QorKalRelaxationIteratorI* getRelaxationIterator() const;
  long printRelaxation(std::ostream& out) const;
  // Where the model file wrote a generated object, or null.
  const QorKalLocationI* findLocation(const QorExtractableI* o) const;

protected:
  void exportEngineModel();
  void releaseAll();

private:
  friend class ChangeListenerNotifierPlugIn;
  friend class QorKalExtractCallbackI;
  void construct(QorKalModelDefinitionI* definition, QorAlgorithmI* algorithm, QorKalSettingsI* settings);
  void printData(const char* setting, const char* operation, bool external);
  void addTableHandler(const char* name, void* entry, QorKalDll* library);

  QorKalModelDefinitionI* _definition = nullptr;
  QorAlgorithmI* _algorithm = nullptr;
  QorKalSettingsI* _settings = nullptr;
  QorKalSolutionGetterI* _defaultSolutionGetter = nullptr;
  QorKalVoraxSolutionPoolGetterI* _poolSolutionGetter = nullptr;
  QorKalSolutionGetterI* _zeroSolutionGetter = nullptr;
  QorKalSolutionGetterI* _statusSolutionGetter = nullptr;
  QorKalSolutionGetterI* _callbackSolutionGetter = nullptr;
  QorKalSolutionGetterI* _currentSolutionGetter = nullptr;
  ZeroDataSource* _zeroDataSource = nullptr;
  QorKalLabelCallbackI* _labelCallback = nullptr;
  bool _ownsLabelCallback = false;
  ChangeListenerNotifierPlugIn* _changeListener = nullptr;
  QorKalModelI* _parent = nullptr;
  QorKalElementTable* _elementTable = nullptr;
  QorModelI* _model = nullptr;
  bool _generated = false;
  QorKalScriptingBase* _scripting = nullptr;
  bool _loaded = false;
  bool _delayExtraction = false;
  bool _runningMain = false;
  std::vector<QorKalDisposeListenerI*>* _disposeListeners = nullptr;
  QorKalPostProcessListenerI* _postProcessListener = nullptr;
  QorKalRunseedProgressI* _runseedListener = nullptr;
  void notifyDisposeListeners();
  void endListeners();
  bool _mainConstructed = false;
  bool _neverUsedWarned = false;
  QorModelI* _conversionModel = nullptr;
  const char* _name = nullptr;
  const char* _path = nullptr;
  std::vector<QorKalDataSourceI*> _dataSources;
  std::vector<QorKalResultPublisherI*> _resultPublishers;
  std::vector<QorKalResultPublisherI*> _tableResultPublishers;
  QorKalLoader* _loader = nullptr;
  void* _elementCache = nullptr;
  std::vector<QorKalTableHandlerEntry*> _tableHandlers;
  const char* _textIdentity = nullptr;
  void* _customDataHandlers = nullptr;
  std::vector<const char*>* _settingsPaths = nullptr;
  mutable QorKalConflictIteratorI* _conflictIterator = nullptr;
  mutable QorKalRelaxationIteratorI* _relaxationIterator = nullptr;
};

// The kind for the MIP solver object.
class QorKalVoraxModelI : public QorKalModelI {
public:
  QorKalVoraxModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorVoraxI* solver);
  QorKalVoraxModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorVoraxI* solver,
                    QorKalSettingsI* settings);
  ~QorKalVoraxModelI() override;
  QorVoraxI* getVorax() const override;
  bool hasVorax() const override { return true; }
  QorKalSolutionGetterI* newDefaultSolutionGetter() override;
  QorKalVoraxSolutionPoolGetterI* newDefaultSolutionPoolGetter() override;
};

// Under delayed extraction the engine extracts the bound model when it first
// solves; this callback names the labelled constraints just before.
class QorKalExtractCallbackI : public QorAlgorithmExtractCallbackI {
public:
  QorKalExtractCallbackI(QorEnvI* env, QorKalModelI* model) : QorAlgorithmExtractCallbackI(env), _model(model) {}
  ~QorKalExtractCallbackI() override;
  void prepareExtraction() override;
  void endExtraction() override {}

private:
  QorKalModelI* _model;
  bool _prepared = false;
};

// The kind for the constraint engine. It installs a printer on the engine so
// that the engine shows model objects in the language's syntax.
class QorKalCpModelI : public QorKalModelI {
public:
  class CPPrettyPrinter;
  QorKalCpModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorCPI* cp);
  QorKalCpModelI(QorEnvI* env, QorKalModelDefinitionI* definition, QorCPI* cp, QorKalSettingsI* settings);
  ~QorKalCpModelI() override;
  QorCPI* getCP() const override;
  bool hasCP() const override { return true; }
  void removeAlgorithm(QorAlgorithmI* algorithm) override;
  QorKalSolutionGetterI* newDefaultSolutionGetter() override;
  void removePrinter(QorAlgorithmI* algorithm) override;
  bool hasPrinter() const { return _printer != nullptr; }

private:
  void setUp(QorCPI* cp);
  CPPrettyPrinter* _printer = nullptr;
};

// An instance without algorithm, to read data only.
class QorKalNopModelI : public QorKalModelI {
public:
  QorKalNopModelI(QorEnvI* env, QorKalModelDefinitionI* definition) : QorKalModelI(env, definition) {}
};

// The public handle of a model instance.
class QorKalModel {
public:
  QorKalModel(QorKalModelI* impl = nullptr) : _impl(impl) {}
  // A constraint-engine instance in the definition's environment.
  QorKalModel(QorKalModelDefinitionI* definition, QorCPI* cp);
  QorKalModel(QorEnvI* env, QorKalModelDefinitionI* definition, QorCPI* cp);
  QorKalModel(QorKalSettingsI* settings, QorKalModelDefinitionI* definition, QorCPI* cp);
  QorKalModel(QorEnvI* env, QorKalSettingsI* settings, QorKalModelDefinitionI* definition, QorCPI* cp);
  QorKalModelI* getImpl() const { return _impl; }
  QorKalModelI* impl() const;
  QorCPI* getCP() const;
  void setDelayExtraction() const { impl()->setDelayExtraction(true); }
  void unsetDelayExtraction() const { impl()->setDelayExtraction(false); }
  bool internalSolve() const { return impl()->internalSolve(); }
  bool solveAlgorithm() const { return impl()->solveAlgorithm(); }
  void saveResultsInText(const char* file) const { impl()->saveResultsInText(file); }
  void checkForHosq() const { impl()->checkForHosq(); }

private:
  QorKalModelI* _impl;
};

// Rewrites a problem file under a new problem name.
void QorKalFormatExportFile(const char* file, const char* problemName);
// Removes one column from a problem file and rewrites it; false when it cannot.
bool QorKalRemoveVarExportFile(const char* file, const char* problemName, const char* columnName);
