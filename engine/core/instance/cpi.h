// The constraint-engine instance: parameters, timers, console, objective
// figures and the search log of one solver.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/instance/constants.h"
#include "engine/core/instance/timer.h"

class QacCPIEngineView;
class QacLaModel;
class QacLaObject;
class QacLaObjective;
class QacLaObjectiveValue;
class QacModelInterface;

class QacCPI {
 public:
  // The default console: each message holds the process-wide engine lock and
  // flushes the streams before releasing it.
  class DefaultConsole {
   public:
    explicit DefaultConsole(QacModelInterface* modelInterface) : _modelInterface(modelInterface) {}
    void beginMessage();
    void endMessage();
    std::ostream& out() const;
    std::ostream& error() const;
    std::ostream& warning() const;
    // Holds one message for its scope.
    class Use {
     public:
      explicit Use(DefaultConsole* console) : _console(console) { _console->beginMessage(); }
      ~Use() { _console->endMessage(); }
      Use(const Use&) = delete;
      Use& operator=(const Use&) = delete;

     private:
      DefaultConsole* _console;
    };

   private:
    QacModelInterface* _modelInterface;
  };

  explicit QacCPI(QacModelInterface* modelInterface = nullptr);
  ~QacCPI();
  QacCPI(const QacCPI&) = delete;
  QacCPI& operator=(const QacCPI&) = delete;

  // Parameters the instance itself reads, by catalog id.
  long getIntParameter(long id) const;
  double getNumParameter(long id) const;
  void setIntParameter(long id, long value);
  void setNumParameter(long id, double value);
  QacTimeFunction getTimeFunction() const;
  // " ! Name = value" for each parameter away from its default.
  void displayParameterChanges(std::ostream& os) const;

  // The engine side: service engine and latest records (not owned).
  void setEngineView(QacCPIEngineView* view) { _engine = view; }
  QacCPIEngineView* getEngineView() const { return _engine; }
  void setLayerModel(QacLaModel* model) { _layerModel = model; }
  QacLaModel* getLayerModel() const;
  const QacLaObjective* getObjective() const;
  QacModelInterface* getModelInterface() const { return _modelInterface; }
  DefaultConsole* getConsole() const { return _console; }
  long getNumberOfWorkers() const { return _numberOfWorkers; }
  bool isParallel() const { return false; }
  QacTimer& getSearchTimer() { return _searchTimer; }
  void startNewLog() { _logLineCounter = 0; }
  void clearUniqueMessageMarks();

  // Objective values, bounds and gaps, in the user's sense.
  long getNumberOfSolutions() const;
  const QacLaObjectiveValue* getUpperBound() const;
  const QacLaObjectiveValue* getLowerBound() const;
  double getObjectiveValue() const;
  double getObjValueUnchecked(long i) const;
  double getObjValue(long i) const;
  double getObjValue() const { return getObjValue(0); }
  double getObjBound(long i) const;
  double getGap() const;
  double getObjGap(long i) const;
  double computeGap(double bound, double value) const;
  double computeEffectiveOptTolerance() const;
  double computeEffectiveOptTolerance(const QacLaObjectiveValue* value) const;
  bool isObjectiveMinimizing() const;
  bool producesMultipleSolutions() const;
  static bool IsNotWorseThan(const QacLaObjective* objective, double stored, double limit);
  int getAlgorithmStatus() const;
  long computeSearchStatus() const;
  long computeSearchStopCause() const;
  double getSolveTime() const;
  double evaluateInIncumbent(const QacLaObject* expression) const;

  // Printed forms of values, bounds and gaps.
  void printObjectiveValue(std::ostream& os, double value, long padded) const;
  void printMultiObjectiveValue(std::ostream& os, const QacLaObjectiveValue* value, const char* separator) const;
  void printMultiObjectiveLine(std::ostream& os) const;
  void printMultiObjectiveLine(std::ostream& os, const char* prefix) const;
  void printLowerBound(const QacLaObjectiveValue* bound) const;
  void printLowerBound(const QacLaObjectiveValue* bound, const QacLaObjectiveValue* upper, long improved) const;
  bool printGap(const char* prefix, const QacLaObjectiveValue* lower, const QacLaObjectiveValue* upper,
                const char* suffix) const;
  void printGapString(const char* prefix, double gap) const;

  // The search log.
  void engineAfterExtraction();
  void printTitles(std::ostream& os) const;
  void writeInfoLogAux(long kind, long branches, long nonFixed, long workerNumber, const char* description,
                       long searchType);
  void printKPIsDuringSearch(std::ostream& os);
  void printKPIsAfterSearch(std::ostream& os);
  void printSearchSpeed(std::ostream& os, long count, double seconds, long branches);
  void engineAfterSearch();
  void printTerminationLine(std::ostream& os, long failStatus) const;
  void printBestObjectiveLine(std::ostream& os, long failStatus) const;
  void printBestBoundLine(std::ostream& os) const;
  void displayPrematureTimeout() const;
  void writeUniqueMessage(QacCPIConstants::UniqueMessage index);
  static const char* GetUniqueMessageByIndex(QacCPIConstants::UniqueMessage index);
  void writeConsoleMessage(const char* text);
  void printNewLowerBoundLine(const QacLaObjectiveValue* bound, const QacLaObjectiveValue* upper) const;
  void printGapLowerBoundLine(const QacLaObjectiveValue* bound, const QacLaObjectiveValue* upper) const;

 private:
  std::ostream& out() const;
  long getSignedLogPeriod() const;
  long timeDisplay() const { return getIntParameter(QacCPIConstants::TimeDisplay); }
  bool memoryDisplay() const { return getIntParameter(QacCPIConstants::MemoryDisplay) != 0; }
  bool hasObjective() const;
  long getIntInfo(long id) const;
  double getNumInfo(long id) const;
  void printCurrentBoundLine(std::ostream& os) const;
  void printTotalMemoryLine(std::ostream& os) const;
  void printSolveTimeLine(std::ostream& os, double solveTime, double extractionTime) const;
  void printKPIValue(std::ostream& os, const QacLaObject* expression);

  struct ParameterValue {
    long id;
    double value;
  };
  static constexpr int NumberOfParameters = 19;
  ParameterValue _parameters[NumberOfParameters];
  const ParameterValue* findParameter(long id) const;

  QacModelInterface* _modelInterface;
  QacCPIEngineView* _engine = nullptr;
  QacLaModel* _layerModel = nullptr;
  DefaultConsole* _console;
  long _numberOfWorkers = 1;
  int64_t _uniqueMessageMarks[QacCPIConstants::NumberOfUniqueMessages] = {};
  int64_t _logLineCounter = 0;
  QacTimer _totalTimer;
  QacTimer _searchTimer;
  int _searchMode = 3;
};
