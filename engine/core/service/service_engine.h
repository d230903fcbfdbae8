// The service engine: the tree-search engine of an instance that also reads
// the instance's layer model, presolves it, converts it and keeps track of
// whether the converted state is still in step with the model.
#pragma once

#include <iosfwd>

#include "engine/core/engine/engine.h"
#include "engine/core/instance/timer.h"

class QacCPServiceEngineI;
class QacLaPresolveFruit;
class QacLaPresolveStat;
class QacFastAllocator;

// The engine's limits: time, then the instance's fail, branch, choice-point
// and solution counts.
class QacCPServiceSearchLimitI : public QacCPEngineSearchLimitI {
 public:
  QacCPServiceSearchLimitI(QacZTRManagerI* manager, QacCPServiceEngineI* engine);
  long check() const override;
  long checkTimeLimit() const override;

 private:
  QacCPServiceEngineI* _service;
};

class QacCPServiceEngineI : public QacCPEngineI {
 public:
  // Synchronisation states.
  enum SyncState : unsigned {
    NoModel = 0,
    LayerOnly = 1,
    InStep = 2,
    Searched = 3,
    ToReturn = 4,
    ToReturnSecond = 5,
    ToReload = 6
  };
  enum ChangeMode : long { ReturnAfterExtraction = 0, ReturnAfterExtractionSecond = 1, Reload = 2 };

  static QacCPServiceEngineI* Create(QacCPI* cpi, QacAllocator* allocator);
  QacCPServiceEngineI(QacCPI* cpi, QacAllocator* allocator);
  ~QacCPServiceEngineI() override;
  void destroy(QacAllocator* allocator) override;

  // --- change tracking ---
  void setModified(long mode);
  void setModified();
  void interpretIntParameter(long id, long value) override;
  void interpretNumParameter(long id, double value) override;
  unsigned getSyncState() const { return _syncState; }
  bool isModelBeforePresolve() const { return _syncState == LayerOnly; }

  // --- synchronisation ---
  void synchronizeModel() override;
  void basicSynchronize();
  void reload(long layerOnly);
  void checkModelPresent() const;
  void clear();
  void doClear();

  // --- reading ---
  // Reads engine model text into the instance's layer model; false with the
  // errors in the layer error reporter.
  bool readModel(std::istream& stream, const char* name);
  bool readModelText(const std::string& text, const char* name);
  bool isModelFromFile() const { return _modelFromFile; }
  using QacCPEngineI::writeModel;
  // Writes the layer model, brought up to date without converting it.
  void writeModel(std::ostream& stream, QacLaModel* model, long exportMode) override;
  void synchronizeBeforeWriteModel();

  // --- presolve and conversion ---
  QacLaModel* presolve(QacLaModel* model, QacMeteredAllocator* allocator);
  void presolveAndConvert(QacLaModel* model);
  void releasePresolvedModel();
  QacLaModel* getPresolvedModel() const { return _presolvedModel; }
  const QacLaPresolveFruit* getPresolveResults() const override { return _presolveFruit; }
  bool hasPresolveFoundInfeasible() const { return _presolveFoundInfeasible; }
  void afterConversionCallback() override {}
  double getPresolveTime() const { return _presolveTimer.getTime(); }
  double getExtractionTime() const { return _synchronizationTimer.getTime(); }

  // --- search ---
  void startSearch() override;
  void endSearch() override;
  bool isSearchInProgress() const { return _searchInProgress; }
  bool isLimitReached() const override;
  QacCPEngineSearchLimitI* searchLimit() const override;
  void afterSearchCallback() override;
  // A search of the whole model: one solution, or the optimum.
  long solve();
  // Sets the engine to a solution of the caller's model in a search of its
  // own; the solution event carries the restored domains, whole or not.
  long restore(const void* solution);
  void successCallback() override;

  // --- counts ---
  long getNumberOfVariables() const;
  long getNumberOfConstraints() const;
  long getLoadedConstraintCount() const { return _loadedConstraintCount; }
  QAC_RTTI_DECL(QacCPServiceEngineI, QacCPEngineI)

 private:
  bool readWithReader(std::istream* stream, const std::string* text, const char* name);

  unsigned _syncState = NoModel;
  QacFastAllocator* _presolveAllocator = nullptr;
  long _loadedConstraintCount = 0;
  QacTimer _presolveTimer;
  QacCPServiceSearchLimitI* _serviceSearchLimit = nullptr;
  QacLaPresolveFruit* _presolveFruit = nullptr;
  QacLaPresolveStat* _presolveStat = nullptr;
  QacLaModel* _presolvedModel = nullptr;
  bool _loadingModel = false;
  bool _presolveFoundInfeasible = false;
  bool _searchInProgress = false;
  bool _restoring = false;
  bool _modelFromFile = false;
  bool _lastSyncAborted = false;
};
