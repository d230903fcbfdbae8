// The constraint solver object of the modelling layer, QorCPI, behind its
// handle QorCP: it owns the engine instance, the engine model, the layer
// extractor and a persistent allocator, and answers status, objective,
// parameter, info and value questions.
#pragma once

#include <iosfwd>

#include "engine/api/cp_profiler.h"
#include "engine/core/instance/model_interface.h"
#include "engine/core/memory/memory_meter.h"
#include "engine/core/params/parameter_set.h"
#include "modelling/env/algorithm.h"

class QacCPI;
class QacCPEngineI;
class QacZTRGoalI;
class QacCPServiceEngineI;
class QacCPServiceEngineView;
class QacCatalog;
class QacConsole;
class QacEngineState;
class QacException;
class QacFastAllocator;
class QacInfoSet;
class QacLaErrorReporter;
class QacLaFloatVar;
class QacLaIntVar;
class QacLaModel;
class QacLaObject;
class QacMeteredAllocator;
class QacZTRRandomI;
class QorArrayI;
class QorConstraint;
class QorConstraintI;
class QorCPEngine;
class QorCPEvalHelperI;
class QorCPI;
class QorExtractableArray;
class QorIntArray;
class QorIntVar;
class QorIntVarArray;
class QorLaExtractorI;
class QorModel;
class QorModelI;
class QorNumArray;
class QorNumExprArg;
class QorNumExprI;
class QorNumVar;
class QorNumVarArray;
class QorNumVarI;
class QorObjectiveI;
class QorSolution;
class QorSolutionI;
class QorZTRGoalI;
class QorZTRSolverExtractorManagerI;
class QorIndexVarHash;
class QorCPEngineView;
class QacEvalList;
class QorLaPhaseExtractor;
class QorSearchPhase;
class QorSearchPhaseI;
template <class T>
class QorArray;
struct QorCPILayerParts;
class QorCPKeptSolution;

// Prints modelling objects in engine messages; the language layer gives one
// through the algorithm property "__CP_PrettyPrint".
class QorCPPrettyPrinterCallbackI {
 public:
  static const char* PROP_CP_PRETTY_PRINTER;
  virtual ~QorCPPrettyPrinterCallbackI() {}
  virtual void printName(std::ostream& os, const QorExtractableI* object) const = 0;
  virtual void display(std::ostream& os, const QorExtractableI* object) const = 0;
};

// The handle: one pointer to a QorCPI, null for an empty handle.
class QorCP : public QorAlgorithm {
 public:
  // --- exceptions ---
  class Exception : public QorAlgorithm::Exception {
   public:
    Exception(int status, const char* message);
    int getStatus() const { return _status; }

   private:
    int _status;
  };
  class EmptyHandle : public Exception {
   public:
    explicit EmptyHandle(const char* message) : Exception(-1, message) {}
  };
  class WrongUsage : public Exception {
   public:
    explicit WrongUsage(const char* message) : Exception(-1, message) {}
  };
  // A second objective refused by the extractor.
  class MultipleObjException : public Exception {
   public:
    explicit MultipleObjException(QorObjectiveI* objective);
    QorObjectiveI* getObjective() const { return _objective; }

   private:
    QorObjectiveI* _objective;
  };
  class ObjectNotExtracted : public Exception {
   public:
    ObjectNotExtracted(const QorCPI* cp, const QorExtractableI* object, const char* message);
    ObjectNotExtracted(QorCP cp, QorExtractable object, const char* message);
    const QorCPI* getCP() const { return _cp; }
    const QorExtractableI* getExtractable() const { return _object; }
    void print(std::ostream& os) const override;

   private:
    const QorCPI* _cp;
    const QorExtractableI* _object;
  };
  class VariableShouldBeInteger : public Exception {
   public:
    explicit VariableShouldBeInteger(const char* message) : Exception(-1, message) {}
    void print(std::ostream& os) const override;
  };
  class VariableShouldBeFloat : public Exception {
   public:
    explicit VariableShouldBeFloat(const char* message) : Exception(-1, message) {}
    void print(std::ostream& os) const override;
  };
  // "No such <kind>: <name>"; keeps its own copy of the name.
  class NoSuchXException : public Exception {
   public:
    NoSuchXException(const char* kind, const char* name);
    NoSuchXException(const NoSuchXException& other);
    NoSuchXException& operator=(const NoSuchXException&) = delete;
    ~NoSuchXException() override;
    const char* getName() const { return _name; }
    void print(std::ostream& os) const override;

   private:
    char* _name;
  };
  class NoSuchParameterException : public NoSuchXException {
   public:
    explicit NoSuchParameterException(const char* name) : NoSuchXException("parameter", name) {}
  };
  class NoSuchInfoException : public NoSuchXException {
   public:
    explicit NoSuchInfoException(const char* name) : NoSuchXException("info", name) {}
  };
  class IntegerOverflow : public Exception {
   public:
    IntegerOverflow() : Exception(-1, "QorNum is out of integer range") {}
  };
  class NumIsNotInteger : public Exception {
   public:
    NumIsNotInteger() : Exception(-1, "QorNum is not integer") {}
  };
  class ConflictRefinerException : public Exception {
   public:
    explicit ConflictRefinerException(const char* message) : Exception(-1, message) {}
  };
  class ConflictRefinerNotAddedCt : public ConflictRefinerException {
   public:
    explicit ConflictRefinerNotAddedCt(const QorConstraintI* constraint)
        : ConflictRefinerException("Constraint was not added to the model: "), _constraint(constraint) {}
    const QorConstraintI* getConstraint() const { return _constraint; }
    void print(std::ostream& os) const override;

   private:
    const QorConstraintI* _constraint;
  };

  // Reasons of the public callbacks.
  class Callback {
   public:
    enum Reason {
      StartExtraction = 0,
      EndExtraction = 1,
      StartSearch = 2,
      StartInitialPropagation = 3,
      EndInitialPropagation = 4,
      Periodic = 5,
      ObjBound = 6,
      Solution = 7,
      Proof = 8,
      EndSearch = 9,
      Destruction = 10,
      StartSolve = 11,
      EndSolve = 12
    };
  };

  // --- construction ---
  QorCP(QorCPI* impl = nullptr);
  explicit QorCP(QorEnv env);
  explicit QorCP(const QorModel& model);
  QorCPI* getImpl() const;
  // The solver object behind an algorithm, or an empty handle when the
  // algorithm is no CP solver object.
  static QorCP FromAlgorithm(QorAlgorithmI* algorithm);

  // --- solving ---
  bool _solve() const;
  void _startNewSearch() const;
  bool _next() const;
  void _endSearch() const;
  bool _propagate(const QorConstraint& constraint) const;
  void _abortSearch() const;
  void _clearAbort() const;
  void _clearExplanations() const;
  QorModel createDummyKorvelModel() const;
  // Gives an object a source location; the file name is interned in the
  // solver's environment, so the caller's text need not live on.
  void setLocation(const QorExtractable& object, const char* file, int line) const;
  using QorAlgorithm::setLocation;

  // --- parameters and infos ---
  void _setParameter(const char* name, double value) const;
  void _setParameter(const char* name, const char* text) const;
  void _setParameter(long id, double value) const;
  double _getParameter(long id) const;
  double _getParameter(const char* name) const;
  double _getParameterDefault(long id) const;
  double _getInfo(long id) const;
  double _getInfo(const char* name) const;
  const char* _getSymbolicValueName(long value) const;
  void _resetParameterValues() const;

  // --- objective, random numbers ---
  QacZTRRandomI* getRandom() const;
  long _getRandomInt(long n) const;
  double _getRandomNum() const;

  // --- reports ---
  void _printInformation(std::ostream& os) const;
  void _printInformation() const;
  void _printModelInformation(std::ostream& os) const;
  void _printModelInformation() const;
  void _printPortableInformation(std::ostream& os) const;
  void _printPortableInformation() const;
  static const char* GetVersion();
  const char* _getVersion() const;

  // --- KPIs ---
  void _addKPI(const QorNumExprArg& expression, const char* name) const;
  void _removeKPI(const char* name) const;
  void _removeAllKPIs() const;
  const char** _getAllKPINames() const;
  double _getKPIValue(const char* name) const;
  double _getIncumbentValue(const char* name) const;
  double _getIncumbentValue(const QorNumExprArg& expression) const;
  long getNumberOfKPIs() const;
  const char* getKPIName(long i) const;

  // --- inference levels ---
  long _getInferenceLevel(const QorConstraint& constraint) const;
  void _setInferenceLevel(const QorConstraint& constraint, long level) const;
  void _resetConstraintInferenceLevels() const;

  // --- starting point and stored solutions ---
  void _setStartingPoint(const QorSolution& solution) const;
  void _clearStartingPoint() const;
  // Fills the solution from the engine's current solution; "No solution
  // available." without one.
  void _storeInternal(QorSolutionI* solution) const;
  // Imposes the solution's values on the engine of the search in progress,
  // from inside the engine's goals; false when they cannot hold together.
  bool _restoreInternal(const QorSolutionI* solution) const;

  // --- search phases: none for the default search ---
  void _setSearchPhases() const;
  void _setSearchPhases(const QorSearchPhase& phase) const;
  void _setSearchPhases(const QorArray<QorSearchPhase>& phases) const;

  // --- value queries (defined with the value-query handles) ---
  void _getBounds(const QorIntVar& var, long& min, long& max) const;
  long _getMin(const QorIntVar& var) const;
  long _getMax(const QorIntVar& var) const;
  long _getValue(const QorIntVar& var) const;
  bool _isFixed(const QorIntVar& var) const;
  bool _isInDomain(const QorIntVar& var, long value) const;
  long _getDomainSize(const QorNumVar& var) const;
  double _getMin(const QorNumVar& var) const;
  double _getMax(const QorNumVar& var) const;
  double _getValue(const QorNumVar& var) const;
  bool _isFixed(const QorNumVar& var) const;
  long _getValue(const char* name) const;
  bool _isPresent(const char* name) const;
  bool _isAbsent(const char* name) const;
  long _getStart(const char* name) const;
  long _getEnd(const char* name) const;
  long _getSize(const char* name) const;
  long _getLength(const char* name) const;
  void _getObjValues(const QorNumArray& values) const;
  double _getObjValue(long i) const;
  double _getObjMin(long i) const;
  double _getObjMax(long i) const;
  double _getObjMin() const;
  double _getObjMax() const;
  void _getObjBounds(const QorNumArray& values) const;
  void _getObjGaps(const QorNumArray& values) const;
  double _getObjBound(long i) const;
  double _getObjGap(long i) const;
  long _getNumberOfCriteria() const;
  bool _hasObjective() const;
  bool _isAllFixed() const;
  void _store(const QorSolution& solution) const;
  bool _restore(const QorSolution& solution) const;
  bool _uses(const QorExtractableI* object) const;
  bool _isAllValid(const QorExtractableArray& objects) const;
  bool _isAllExtracted(const QorExtractableArray& objects) const;
  void _printDomain(std::ostream& os, const QorNumVar& var) const;
  void _printDomain(std::ostream& os, const QorNumVarArray& vars) const;
  void _printDomain(std::ostream& os, const QorIntVarArray& vars) const;

  // Domain printers and the domain iterator, defined with the value-query
  // handles.
  class PrintDomains;
  class PrintNumVarDomains;
  class PrintIntervalVarDomains;
  class IntVarIterator;

 private:
  QorCPI* checkImpl() const;
};

std::ostream& operator<<(std::ostream& os, QorCP::Callback::Reason reason);

// An engine error, translated for the modelling layer.
class QorCPException : public QorCP::Exception {
 public:
  QorCPException(int status, const char* message) : QorCP::Exception(status, message) {}
};
class QorErrorFileNameNotZTR : public QorCP::Exception {
 public:
  QorErrorFileNameNotZTR() : QorCP::Exception(-1, "File name must have .ztr extension.") {}
};
class QorErrorOpeningFileForExport : public QorCP::Exception {
 public:
  QorErrorOpeningFileForExport() : QorCP::Exception(-1, "Error opening file for export") {}
};
class QorIOErrorWritingModel : public QorCP::Exception {
 public:
  QorIOErrorWritingModel() : QorCP::Exception(-1, "I/O error while writing model.") {}
};

// Raises the modelling-layer form of an engine exception: memory codes give
// QorMemoryException, every other code a QorCPException.
[[noreturn]] void QacTranslateExceptionToQor(const QacException& e);
// The state of the solver's current engine, or the solution kept after its
// search: raises 1092 without an engine and 1115 when neither exists.
const QacEngineState* QacGetEngineStateSafely(const QorCPI* cp);
const void* qorcp_exception_stop_here(const void* p);

// Command-line parameters: "-Name value" or "+Name value".
enum QorCPParseParameterStatus {
  ParameterParsed = 0,
  UnknownParameter = 1,
  UnsupportedParameterType = 2,
  FloatValueExpected = 3,
  IntegerValueExpected = 4,
  BooleanPrefixNotAllowed = 5,
  NotAParameter = 6,
  ValueOutOfRange = 7,
  MissingValue = 8
};
QorCPParseParameterStatus QorCPParseParameter(QorCP cp, long argc, const char** argv, long* index);
int QorCPWriteParameterParsingErrorMessage(std::ostream& os, QorCPParseParameterStatus status, int unused,
                                           const char** argv, long index);
void QorCPUsage(QorCP cp, const char* program);
bool QacEqualWithoutCase(const char* a, const char* b);

// Report blocks: whole lines of model, search, memory and time figures.
void QacPrintModelInfos(std::ostream& os, const QacInfoSet* infos);
void QacPrintSearchInfos(std::ostream& os, const QacInfoSet* infos);
void QacPrintMemoryInfos(std::ostream& os, const QacInfoSet* infos, const QacParameterSet* params);
void QacPrintTimeInfos(std::ostream& os, const QacInfoSet* infos, const QacParameterSet* params);

// Per-constraint inference levels: chained buckets keyed by object id.
class QorCPInferenceLevelTable {
 public:
  explicit QorCPInferenceLevelTable(QacAllocator* allocator);
  ~QorCPInferenceLevelTable();
  QorCPInferenceLevelTable(const QorCPInferenceLevelTable&) = delete;
  QorCPInferenceLevelTable& operator=(const QorCPInferenceLevelTable&) = delete;
  // The recorded level, or -1.
  long find(long id) const;
  void set(long id, long level);
  long getCount() const { return _count; }
  long getBucketCount() const { return _bucketCount; }

 private:
  struct Node {
    long id;
    long level;
    Node* next;
  };
  unsigned long bucketOf(long id) const {
    return (static_cast<unsigned long>(id) % 169575ul) & static_cast<unsigned long>(_bucketCount - 1);
  }
  void grow();
  QacAllocator* _allocator;
  Node** _buckets;
  long _bucketCount;
  long _count;
};

class QorCPI : public QorAlgorithmI,
               public QacMemoryMeter,
               public QacParameterSetFacade,
               public QacModelInterface,
               public QacProfilerInterface {
 public:
  explicit QorCPI(QorEnvI* env);
  ~QorCPI() override;
  QorCPI(const QorCPI&) = delete;
  QorCPI& operator=(const QorCPI&) = delete;

  // --- algorithm protocol ---
  long doExtract(const QorExtractableI* e, void** data) override;
  long doRemove(const QorExtractableI* e, void* data) override;
  long doApply(const QorChange* c, void** data, const QorExtractableI* e) override;
  void load(const QorModelI* m) override;
  long solve() override;
  QorAlgorithm::Status getStatus() const override;
  void clear() override;
  double getObjValue() const override;
  double getValue(const QorNumVarI* v) const override;
  long getIntValue(const QorNumVarI* v) const override;
  double getValue(const QorObjectiveI* o) const override;
  double getValue(const QorConstraintI* c) const override;
  using QorAlgorithmI::extract;

  // --- model and engine-side objects ---
  void extractModel(const QorModelI* model);
  const void* getUserModel() const override { return _userModel; }
  void setUserModel(const QorModelI* model) { _userModel = model; }
  // The model bound to the solver and not extracted yet goes to the layer
  // model; its KPIs and the starting point stay.
  bool extractUserModel() override;
  long getNumberOfSearchPhases() const override { return getNumberOfUserPhases(); }
  QacLaObject* extractUserSearchPhase(long i) override;
  void clearUserModel();
  // After an accepted change of the user model: the next search extracts it
  // again.
  void markUserModelChanged();
  void refreshUserModel();
  // A range family that a label of a forall instance stands for: counted as
  // used, also after the model is extracted again, so that its changes reach
  // the solver.
  void useForAllRange(long id);
  void markUsed(long id);
  QacLaModel* getLayerModel() const override { return _layerModel; }
  void deleteLayerModel();
  QorLaExtractorI* getLayerExtractor() const { return _layerExtractor; }
  void replaceLayerExtractor(QorLaExtractorI* extractor);
  QorZTRSolverExtractorManagerI* getExtractorManager() const { return _extractorManager; }
  QacFastAllocator* getPersistentAllocator() const { return _persistentAllocator; }
  QacCPI* getEngineInstance() const { return _engineInstance; }
  QacCPServiceEngineI* getServiceEngine() const { return _serviceEngine; }
  const QacCatalog* getCatalog() const { return _catalog; }
  bool isModelFromFile() const;
  // The engine-model node of an extracted object, or null.
  QacLaObject* getLayerData(const QorExtractableI* object) const;
  // The modelling object of a node, or null (nodes the engine made itself).
  QorExtractableI* getModelData(const QacLaObject* node) const;
  // Tells the engine that the engine model was built anew: the next search
  // converts it.
  void layerModelChanged();
  QorCPEvalHelperI* getHelper() const { return _evalHelper; }
  void setHelper(QorCPEvalHelperI* helper);
  QacLaErrorReporter* getLayerErrorReporter() const override;
  QorEnvI* getModelAllocator() const { return getEnv(); }

  // --- solving and searching ---
  bool solve(QorZTRGoalI* goal);
  void startNewSearch();
  bool next();
  void endSearch();
  bool propagate(const QorConstraintI* constraint, long mode);
  void abortSearch();
  void clearAbort();
  long getUnsafeFailStatus() const;
  void clearExplanations();
  void setSearchGoal(QorZTRGoalI* goal) { _searchGoal = goal; }
  const void* getModelSearchGoal() const override { return _searchGoal; }

  // --- search phases ---
  // Replaces the user phases by the one phase when given, else by the
  // array's phases.
  void setDefaultSearchPhases(QorSearchPhaseI* phase, const QorArray<QorSearchPhase>* phases);
  long getNumberOfUserPhases() const;
  QorSearchPhaseI* getUserPhase(long i) const;
  // The named evaluators of scripts.
  QacEvalList* getEvalList() const { return _evalList; }
  // The engine-model node of one user phase.
  QacLaObject* extractSearchPhase(const void* phase);

  // --- parameters and infos ---
  QacParameterSet* getPointedParameterSet() const override;
  void setParameter(long id, double value);
  void setParameter(const char* name, double value);
  void setHiddenParameter(long id, double value);
  void setFastParameter(long id, double value) { setHiddenParameter(id, value); }
  double getParameter(long id) const;
  double getParameter(const char* name) const;
  double getParameterDefault(long id) const;
  long getFastIntParameter(long id) const override;
  double getFastNumParameter(long id) const override;
  long getParameterId(const char* name) const;
  long getInfoId(const char* name) const;
  double getInfo(long id) const;
  double getInfo(const char* name) const;
  bool getValue(const char* name, double& value) const;
  const char* getSymbolicValueName(long value) const;
  void setParametersToDefault();
  void updateFromProperties();

  // --- objective and values ---
  double getObjValue(long i) const;
  void getObjValues(const QacEngineState* state, QorNumArray values) const;
  double getObjBound(long i) const;
  double getObjGap(long i) const;
  void getObjBounds(QorNumArray values) const;
  void getObjGaps(QorNumArray values) const;
  long getNumberOfCriteria() const;
  bool hasObjective() const;
  long getObjSense() const;
  long getUseCount(const QorExtractableI* object) const;
  static bool IsAllValid(const QorExtractableArray& objects);
  bool isAllExtracted(const QorExtractableArray& objects) const;
  static bool isInteger(double x);
  static bool isOverflow(double x);
  static long getInt(double x);
  // The engine state of the current engine; raises 1092 without an engine
  // and 1115 when its state is undetermined.
  const QacEngineState* getCurrentEngineState() const;
  // The state that value readers see: the engine's own while it stands on a
  // solution, else the last solution kept after the search ended; null when
  // neither exists. Never raises.
  const QacEngineState* getSolutionState() const;
  QacZTRRandomI* getRandom() const;

  // --- domain texts: "x[1..3 5 7 8 10..12]"; arrays in brackets, one space
  // between elements ---
  void printDomain(std::ostream& os, const QacEngineState* state, const QorNumVar& var) const;
  void printDomain(std::ostream& os, const QacEngineState* state, const QorNumVarArray& vars) const;
  void printDomain(std::ostream& os, const QacEngineState* state, const QacLaObject* intVar) const;

  // --- send-back callback ---
  bool hasIndexVarHash() const { return _sendBackCallback != nullptr; }
  void sendBack(long reason);
  void triggerSolutionCallback() override;
  void restoreUserSolution(QacCPEngineI* engine, const void* solution) override;
  void triggerPeriodicCallback() override { sendBack(1); }
  void triggerDoneCallback() override { sendBack(2); }
  bool hasCallbacks() const override;
  void invokeUserCallback(void* callback, QacUserCallbackConstants::Type reason) override;

  // --- object lookup ---
  QacLaObject* getLayerObjectByName(const char* name) const;
  QorExtractableI* getQorIntVar(const char* name) const;
  QorExtractableI* getQorIntVar(const QacLaIntVar* node) const;
  const QacLaObject* getLayerObjectSafely(const char* name, const char* message) const;
  const QacLaObject* getLayerIntVarSafely(const char* name, const char* message) const;
  const QacLaObject* getLayerFloatVarSafely(const char* name, const char* message) const;
  const QacLaObject* getLayerIntervalSafely(const char* name, const char* message) const;
  const QacLaObject* getLayerObjectSafely(const QorExtractableI* object, const char* message) const;
  const QacLaObject* getLayerIntVarSafely(const QorNumVarI* var, const char* message) const;
  const QacLaObject* getLayerFloatVarSafely(const QorNumVarI* var, const char* message) const;
  void checkExtracted(const QorExtractableI* object, const char* message) const;
  QorIntVarArray getAllQorIntVars() const;
  QorNumVarArray getAllQorFloatVars() const;

  // --- reports ---
  void printInformation(std::ostream& os) const;
  void printModelInformation(std::ostream& os) const;
  void printPortableInformation(std::ostream& os) const;
  void printInformation() const;
  void printModelInformation() const;
  void printPortableInformation() const;
  QacConsole* getConsole() const;
  void lockConsole() const;
  void unlockConsole() const;
  bool isAbortCaught() const;
  bool isTimeLimitReached() const;
  long getMemoryUsage() const;
  // Profiler hook of the solver's phases; null restores the default, which records nothing.
  QorCPProfilerI* getProfiler() const { return _profiler; }
  void setProfiler(QorCPProfilerI* profiler) { _profiler = profiler ? profiler : &_defaultProfiler; }
  long getLayerMemoryUsage() const;
  long getModelMemoryUsage() const override;

  // --- KPIs ---
  void addKPI(QorNumExprI* expression, const char* name);
  void removeKPI(const char* name);
  void removeAllKPIs();
  long getNumberOfKPIs() const;
  const char* getKPIName(long i) const;
  const char** getAllKPINames() const;
  double getKPIValue(const char* name) const;
  double getIncumbentValue(const char* name) const;
  double getIncumbentValue(const QorNumExprI* expression) const;
  long getModelNbKPIs() const;
  void extractKPI(long i, QacLaObject** node, const char** name);
  // Hands the KPIs of the list to the engine model.
  void loadKPIs();

  // --- starting point and stored solutions ---
  // Keeps a private copy of the solution; null only clears.
  void setStartingPoint(const QorSolutionI* solution);
  void clearStartingPoint();
  // Extracts the objects a starting point names that the model lacks; a
  // model read from text raises for them instead.
  void extractStartingPointVariables(const QorSolutionI* solution);
  const void* getModelStartingPoint() const { return _startingPoint; }
  bool visitStartingPoint(StartingValueVisitor visit, void* context) const override;
  // One per engine state, kept until the next search starts.
  QacSearchModelInterfaceI* getSearchModelInterface(const QacEngineState* state) override;
  // Keeps a model array made for a search until the next search starts.
  void keepSearchModelArray(QorArrayI* array);
  void releaseSearchModelInterfaces();
  // The numeric-variable and objective operations of the "CPSolutionManager"
  // solution managers of the environment (the first registration stays).
  static void AddSolutionOperations(QorEnvI* env);

  // --- inference levels and explanations ---
  long getInferenceLevel(const void* constraint) const;
  void setInferenceLevel(const void* constraint, long level);
  long getFilterLevel(const void* constraint) const;
  long getInferenceLevel(long parameter) const;
  long getFilterLevel(long parameter) const;
  void createConstraintInferenceLevels();
  void destroyConstraintInferenceLevels();
  void resetConstraintInferenceLevels();

  // --- engine-model interface ---
  std::ostream& out() override { return QorAlgorithmI::out(); }
  std::ostream& error() override { return QorAlgorithmI::error(); }
  std::ostream& warning() override { return QorAlgorithmI::warning(); }
  std::ostream& out() const { return QorAlgorithmI::out(); }
  std::ostream& error() const { return QorAlgorithmI::error(); }
  std::ostream& warning() const { return QorAlgorithmI::warning(); }
  [[noreturn]] void throwException(long status, const char* message, long copy) const;
  void displayExtractable(const QorExtractableI* object, std::ostream& os) const;
  void lockModelInterface() const;
  void unlockModelInterface() const;

 private:
  friend class QorIndexVarHash;
  struct KPIList;
  void releaseEngineSide();
  void registerExtractorManager();
  void forgetKeptSolution();
  void releaseExtractorManager();
  void createSearchPhaseParts();
  void releaseSearchPhaseParts();
  void checkNotInSearch(const char* function) const;
  const QacLaObject* findNamedNode(const char* name, long type, const char* kind) const;
  const QacLaObject* checkNamedNode(const QacLaObject* node, const char* message) const;

  QacCPI* _engineInstance = nullptr;
  QacCPServiceEngineI* _serviceEngine = nullptr;
  QorCPEngineView* _engineView = nullptr;
  QorCPILayerParts* _layerParts = nullptr;
  QorCPKeptSolution* _keptSolution = nullptr;
  bool _schedulingRegistered = false;
  QorZTRSolverExtractorManagerI* _extractorManager = nullptr;
  QorCPInferenceLevelTable* _inferenceLevels = nullptr;
  const QorConstraintI* _propagatedConstraint = nullptr;
  const QorSolutionI* _startingPoint = nullptr;
  struct SearchInterfaces;
  SearchInterfaces* _searchInterfaces = nullptr;
  bool _userModelChanged = false;
  bool _reextracting = false;
  QorCPProfilerI _defaultProfiler;
  QorCPProfilerI* _profiler = &_defaultProfiler;
  QorArrayI* _forAllRanges = nullptr;
  KPIList* _kpis = nullptr;
  QorZTRGoalI* _searchGoal = nullptr;
  QorArrayI* _userSearchPhases = nullptr;
  QacEvalList* _evalList = nullptr;
  QorLaPhaseExtractor* _phaseExtractor = nullptr;
  QorIndexVarHash* _sendBackCallback = nullptr;
  double _sendBackPeriod = 0.1;
  double _lastSendBack = 0.0;
  QorCPEvalHelperI* _evalHelper = nullptr;
  QorLaExtractorI* _layerExtractor = nullptr;
  QacLaModel* _layerModel = nullptr;
  QacFastAllocator* _persistentAllocator = nullptr;
  const QorCPPrettyPrinterCallbackI* _prettyPrinter = nullptr;
  QacCatalog* _catalog = nullptr;
  const QorModelI* _userModel = nullptr;
};

// The send-back callback: installed in a solver object at construction, told
// of solutions (0), periods (1) and the end of a search (2).
class QorIndexVarHash {
 public:
  QorIndexVarHash(QorCP cp, double period);
  virtual ~QorIndexVarHash() { reset(); }
  QorIndexVarHash(const QorIndexVarHash&) = delete;
  QorIndexVarHash& operator=(const QorIndexVarHash&) = delete;
  virtual void execute(long /*reason*/) {}
  void reset();
  QorCPI* getCP() const { return _cp; }

 private:
  QorCPI* _cp;
};

inline QorCP::QorCP(QorCPI* impl) : QorAlgorithm(impl) {}
inline QorCPI* QorCP::getImpl() const { return static_cast<QorCPI*>(_impl); }

// The goal that imposes every restorable element of a saved solution on the
// engine at once; it fails when they cannot hold together.
QacZTRGoalI* QorZTRRestoreSolution(QacCPEngineI* engine, QorCPI* cp, const QorSolutionI* solution);
