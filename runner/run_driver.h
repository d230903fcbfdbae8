// The run driver: set-up, load, prepare, then the model's main block or
// generation with the checks after it, display and tear-down. Solving happens
// only where a model's own main block asks for it.
#pragma once

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "language/instance/model.h"

class QorEnv;
class QorAlgorithmI;
class QorKalCommandLine;
class QorKalRunConfigurationI;
class QorKalProfilerI;
class QorKalSettingsI;
class QorKalElementI;
class QorKalPrinterI;
class QorModelI;

class QorKalRunZtrLp {
public:
  // Ends a run early with a status code.
  class DoneException {
  public:
    explicit DoneException(int32_t status) : _status(status) {}
    int32_t getStatus() const { return _status; }

  private:
    int32_t _status;
  };

  QorKalRunZtrLp(QorEnv& env, QorKalCommandLine& commandLine);
  virtual ~QorKalRunZtrLp();

  int run();
  virtual int doRun();

  // Phases; the benchmark runner wraps them with its own timing.
  virtual void doSetup();
  virtual void doPrepare();
  virtual long doMain();
  virtual void doGenerate();
  virtual void doSolve();
  virtual void doPostProcess() {}
  virtual void doTearDown();
  virtual void setCPCallback(void* callback);
  virtual void removeCPCallback();

  void setLocale();
  void setVerbosity();
  void printVersion();
  void compile();
  QorKalRunConfigurationI* makeRunConfiguration();
  std::string getRunConfigurationTitle() const;
  void printAST() {}
  void trace(const char* phase, const char* detail = nullptr);

  // Exports, dumps, outline and expansion.
  void printOutline();
  void exportModel();
  void dumpModel();
  void exportXml();
  void expandAll();

  // Result reporting.
  void printRelaxations();
  void printConflicts();
  void displayElements();
  void jupyter();
  void jupyter(std::ostream& out);
  void startFeasibleSolutions() {}
  void stopFeasibleSolutions() {}

  // Parameter tuning, engine log and external call options.
  void tuneParams();
  void installEngineLog(QorAlgorithmI& algorithm, const char* fileName);
  void setExternalCallOptions();

  QorKalRunConfigurationI* getRunConfiguration() const { return runConfiguration; }
  QorKalModel getModel() const { return model; }

protected:
  std::ofstream* engineLogOut = nullptr;
  std::ostream* engineLogTee = nullptr;
  QorKalCommandLine& commandLine;
  QorEnv& env;
  QorKalRunConfigurationI* runConfiguration = nullptr;
  QorKalModel model;
  QorKalProfilerI* profiler = nullptr;
  // Makes the run's profiler and installs it in the settings; drops an earlier one.
  void installProfiler(QorKalSettingsI& settings);
  void dropProfiler();
  double lastUserTime = 0;
  void* cpCallback = nullptr;

private:
  std::unique_ptr<std::streambuf> engineLogBuffer;
};

// Prints an element's value in the language's own syntax, as the element
// display of a run shows it; writes no new line.
void QorKalDisplayElementValue(const QorKalElementI& element, std::ostream& out);

// Prints every object of a model and what it expands into; returns the number
// of objects whose expansion failed.
long QorKalExpandAll(QorKalPrinterI* printer, std::ostream& out, QorModelI* model, long expandTop,
                     long expandNested, long depth);

// The product banner printed between "Version " and the version number.
extern const char* const QorKalProductBanner;
