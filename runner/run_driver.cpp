#include "runner/run_driver.h"

#include <cstdlib>
#include <iostream>
#include <locale>
#include <vector>

#include "language/elements/model_definition.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/elements/model_source.h"
#include "language/instance/model.h"
#include "language/instance/project.h"
#include "language/instance/run_configuration.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/printer/profiler.h"
#include "language/printer/profiler_default.h"
#include "language/printer/profiler_listener.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"
#include "language/util/logger.h"
#include "language/util/scoped_imbue.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "modelling/env/memory.h"
#include "modelling/env/exceptions.h"
#include "runner/command_line.h"
#include "runner/override_data.h"

const char* const QorKalProductBanner = "OSTREL VANTIX ";

namespace {

bool benchTracing(const QorKalCommandLine& c) { return c.benchFile || c.benchSubject || c.benchTracePrefix; }

QorKalSettingsI& settingsOf(const QorKalModel& model) {
  QorKalSettingsI* s = model.impl()->getSettings();
  if (!s) throw QorKalImplMissing("language/run/settings.h", 0);
  return *s;
}

}  // namespace

QorKalRunZtrLp::QorKalRunZtrLp(QorEnv& env, QorKalCommandLine& commandLine)
    : commandLine(commandLine), env(env), lastUserTime(QorKalProfilerI::GetCurrentUserTime()) {}

QorKalRunZtrLp::~QorKalRunZtrLp() {
  try {
    removeCPCallback();
  } catch (...) {
  }
  delete engineLogTee;
  delete engineLogOut;
  dropProfiler();
}

void QorKalRunZtrLp::installProfiler(QorKalSettingsI& settings) {
  dropProfiler();
  if (QorKalIsRunOnServer())
    profiler = QorKalProfilerLoggerI::New(env);
  else if (commandLine.profileOnOutput)
    profiler = new QorKalDefaultProfilerI(env.getImpl(), std::cout);
  else
    profiler = new QorKalDefaultProfilerI(env.getImpl());
  settings.setProfiler(profiler);
}

void QorKalRunZtrLp::dropProfiler() {
  if (!profiler) return;
  // The settings outlive this run: they must not keep a deleted profiler.
  QorKalModelI* m = model.getImpl();
  if (m && m->getSettings() && m->getSettings()->getProfiler() == profiler) m->getSettings()->setProfiler(nullptr);
  if (m && m->hasVorax()) profiler->detachFrom(*m->getVorax());
  delete profiler;
  profiler = nullptr;
}

int QorKalRunZtrLp::run() {
  int status;
  try {
    doSetup();
    status = doRun();
  } catch (const DoneException& done) {
    doTearDown();
    return done.getStatus();
  } catch (const QorKalHandledError&) {
    // Reported where it happened: the run ends as with any reported error.
    doTearDown();
    return 2;
  } catch (...) {
    doTearDown();
    throw;
  }
  doTearDown();
  return status;
}

void QorKalRunZtrLp::doSetup() {
  delete engineLogTee;
  engineLogTee = nullptr;
  delete engineLogOut;
  engineLogOut = nullptr;
  setLocale();
  printVersion();
  compile();
  trace("setup");
  setVerbosity();
  setExternalCallOptions();
  tuneParams();
}

void QorKalRunZtrLp::setLocale() {
  QorSetGlobalLocale("", nullptr, false);
  if (commandLine.localeName) {
    std::string previous = std::locale().name();
    try {
      QorSetGlobalLocale(commandLine.localeName, nullptr, true);
      if (commandLine.verbose) std::cout << "Default LOCALE was: " << previous << std::endl;
      std::string now = std::locale().name();
      trace("LOCALE", now.c_str());
    } catch (const std::exception& e) {
      std::cout << "Setting LOCALE failed: " << e.what() << std::endl;
      std::cout << "Interesting names on Unix include:" << std::endl
                << "  en_US          " << std::endl
                << "  zh_CN.gb2312   simplified chinese, GBK" << std::endl
                << "  zh_TW.big5     traditional chinese, Big5" << std::endl
                << "  ja_JP.ujis     japanese, Shift-JIS" << std::endl
                << "  de_DE.iso88591 " << std::endl
                << "  fr_FR.iso88591 " << std::endl
                << std::endl
                << "Use command 'locale -a' to list available locales." << std::endl;
      throw;
    }
  } else if (commandLine.verbose) {
    std::cout << "Default LOCALE: " << std::locale().name() << std::endl;
  }
}

void QorKalRunZtrLp::printVersion() {
  if (!commandLine.showVersion) return;
  std::cout << "Version " << QorKalProductBanner << QorKalGetVersion() << std::endl;
  if (!commandLine.modelPath) throw DoneException(0);
}

void QorKalRunZtrLp::compile() {
  if (!commandLine.compiledModelFile) return;
  QorEnvI* e = env.getImpl();
  QorKalCompilerI compiler(e);
  QorKalModelSourceI source(e, commandLine.modelPath);
  std::ofstream out(commandLine.compiledModelFile, std::ios::out | std::ios::binary | std::ios::trunc);
  compiler.compile(source, out);
  out.close();
  trace("compile");
  throw DoneException(0);
}

// Only the runtime logger reads a debug switch in this build; debug levels have no reader yet.
void QorKalRunZtrLp::setVerbosity() {
  if (commandLine.debugLog) QorKalLogger::_enabled = true;
}

QorKalRunConfigurationI* QorKalRunZtrLp::makeRunConfiguration() {
  QorEnvI* e = env.getImpl();
  if (commandLine.projectHelp) {
    QorKalProjectI project(e, commandLine.modelPath);
    std::cout << "Run configuration names: " << std::endl;
    for (const char* name : project.makeRunConfigurationNames(nullptr)) std::cout << "  " << name << std::endl;
    std::vector<const char*> wem = project.makeRunConfigurationNames("wem");
    if (!wem.empty()) {
      std::cout << "WEM run configuration names: " << std::endl;
      for (const char* name : wem) std::cout << "  " << name << std::endl;
    }
    project.end();
    trace("project help", commandLine.modelPath);
    if (!commandLine.projectMode) throw DoneException(0);
  }
  if (commandLine.projectMode) {
    // The project lives as long as the environment: its configurations refer to it.
    auto* project = new (e) QorKalProjectI(e, commandLine.modelPath);
    return project->makeRunConfiguration(commandLine.extraArgCount == 1 ? commandLine.extraArgs[0] : nullptr);
  }
  if (commandLine.extraArgCount == 0) return new (e) QorKalRunConfigurationI(e, commandLine.modelPath);
  std::vector<const char*> data(commandLine.extraArgs, commandLine.extraArgs + commandLine.extraArgCount);
  return new (e) QorKalRunConfigurationI(e, commandLine.modelPath, data);
}

std::string QorKalRunZtrLp::getRunConfigurationTitle() const {
  std::string title = commandLine.modelPath ? commandLine.modelPath : "";
  if (commandLine.projectMode) {
    if (commandLine.extraArgCount == 1) title += std::string(" ") + commandLine.extraArgs[0];
    return title;
  }
  for (int i = 0; i < commandLine.extraArgCount; ++i) title += std::string(" ") + commandLine.extraArgs[i];
  return title;
}

int QorKalRunZtrLp::doRun() {
  runConfiguration = makeRunConfiguration();
  QorKalErrorHandlerI* handler = runConfiguration->getErrorHandler();
  QorKalSettingsI* settings = runConfiguration->getSettings();
  settings->setWithMultiEnv(commandLine.withMultiEnv != 0);
  settings->setGC(commandLine.garbageCollect != 0);
  settings->setDumpConsistent(commandLine.dumpConsistent != 0);
  settings->setDelayExtraction(commandLine.noDelayExtraction == 0);
  settings->setRunDisplayConflicts(false);
  settings->setRunDisplayRelaxations(false);
  settings->setRunDisplaySolution(false);
  settings->setRunDisplayProfile(false);
  settings->setRunCallPopulate(false);
  if (commandLine.displayPrecision != -1) settings->setDisplayPrecision(commandLine.displayPrecision);

  try {
    model = QorKalModel(runConfiguration->getKalModel());
  } catch (...) {
    printAST();
    printOutline();
    throw;
  }
  printAST();
  printOutline();

  if (commandLine.stopAfterCheck) {
    trace("stop after check");
    return 0;
  }
  doPrepare();
  OverrideDataSource* overrides = nullptr;
  if (!commandLine.definitions.empty()) {
    overrides = new (env.getImpl())
        OverrideDataSource(env.getImpl(), *model.impl()->getModelDefinition(), commandLine.definitions);
    // A definition that cannot be taken stops the run: its exception reaches
    // the program's entry instead of being reported as a data error.
    overrides->check();
    model.impl()->addDataSource(overrides);
  }

  int result;
  if (model.impl()->hasMain()) {
    long value = doMain();
    if (commandLine.exportExternalDataFile)
      throw QorWrongUsage("You can not export your data because you have a script main.");
    result = value != 0 ? 2 : 0;
  } else if (!handler->ok()) {
    result = 2;
  } else {
    doGenerate();
    if (commandLine.dumpConsistent) return 0;
    doSolve();
    doPostProcess();
    result = 0;
  }
  displayElements();
  jupyter();
  trace("done");
  return result;
}

void QorKalRunZtrLp::doPrepare() {
  QorKalSettingsI& s = settingsOf(model);
  s.setCloudMode(commandLine.cloudMode != 0);
  s.setWithJavaScript(commandLine.withJavaScript != 0);
  s.setWithLocations(commandLine.quiet == 0);
  s.setWithNames(commandLine.quiet == 0);
  s.setUseSortedSets(commandLine.useSortedSets != 0);
  s.setWithMultiEnv(commandLine.withMultiEnv != 0);
  s.setGC(commandLine.garbageCollect != 0);
  s.setForceElementUsage(commandLine.forceElementUsage != 0);
  s.setForceElementPostProcessingUsage(commandLine.forceElementPostProcessingUsage != 0);
  s.setWithDebugInfo(commandLine.withDebugInfo != 0);
  s.setDelayExtraction(commandLine.noDelayExtraction == 0);
  s.setWithDataChecks(commandLine.withDataChecks != 0);
  if (commandLine.maxWarnings != -1) s.setRunMaxWarnings(commandLine.maxWarnings);
  if (commandLine.maxErrors != -1) s.setRunMaxErrors(commandLine.maxErrors);
  if (commandLine.exportExternalDataFile) s.setExportExternalData(commandLine.exportExternalDataFile);
  if (commandLine.exportInternalDataFile) s.setExportInternalData(commandLine.exportInternalDataFile);
  if (s.isWithWarnings() != (commandLine.withWarnings != 0)) s.setWithWarnings(commandLine.withWarnings != 0);
  if (commandLine.engineLogFile) s.setRunEngineLog(commandLine.engineLogFile);

  QorKalModelI* m = model.impl();
  if (!s.isDelayExtraction()) m->setDelayExtraction(false);
  if (QorKalIsRunOnServer() || commandLine.profile || commandLine.profileOnOutput || s.isRunDisplayProfile())
    installProfiler(s);
  if (commandLine.quiet) {
    if (m->hasAlgorithm()) m->getAlgorithm()->setOut(env.getImpl()->getNullStream());
    return;
  }
  const char* log = s.getRunEngineLog();
  if (log && *log && m->hasAlgorithm()) {
    const char* name = QorKalBuildSourceName(env.getImpl(), log, m->getSourceName());
    installEngineLog(*m->getAlgorithm(), name);
  }
}

long QorKalRunZtrLp::doMain() {
  if (commandLine.noMainEnd) settingsOf(model).setMainEndEnabled(false);
  long value = model.impl()->main();
  std::cout << "main returns " << value << std::endl;
  trace("main");
  return value;
}

void QorKalRunZtrLp::doGenerate() {
  model.impl()->generate();
  trace("generate");
  if (!settingsOf(model).getErrorHandler().ok()) throw DoneException(2);
  exportModel();
  dumpModel();
  exportXml();
  expandAll();
}

void QorKalRunZtrLp::doSolve() {
  if (!settingsOf(model).getErrorHandler().ok()) throw DoneException(2);
  printRelaxations();
  printConflicts();
}

void QorKalRunZtrLp::doTearDown() {
  if (model.getImpl() && model.getImpl()->getSettings() && model.getImpl()->getSettings()->getProfiler()) {
    model.getImpl()->getSettings()->getProfiler()->printReport(std::cout);
    trace("profile");
  }
  if (engineLogTee) {
    const char* log = model.getImpl() && model.getImpl()->getSettings()
                          ? model.getImpl()->getSettings()->getRunEngineLog()
                          : nullptr;
    trace("engine log", log);
  }
  if (commandLine.memoryAtEnd) {
    long exprHeap = 0, globalHeap = 0;
    if (auto* evaluator = dynamic_cast<QorAdvModelEvaluatorI*>(env.getImpl()->getModelEvaluator())) {
      exprHeap = evaluator->getNodeAllocator()->getReserved();
      globalHeap = evaluator->getWorkAllocator()->getReserved();
    }
    std::cout << "MEMORY before ending: QorAdvModelEvaluator ExprHeap / GlobalHeap " << exprHeap / 1024 << "KB "
              << globalHeap / 1024 << "KB " << std::endl;
  }
  // The run configuration owns the model, its definition and solvers.
  dropProfiler();
  if (runConfiguration) runConfiguration->end();
  runConfiguration = nullptr;
  model = QorKalModel();
  if (commandLine.memoryAtEnd) trace("end");
  delete engineLogTee;
  engineLogTee = nullptr;
  engineLogBuffer.reset();
  delete engineLogOut;
  engineLogOut = nullptr;
}

void QorKalRunZtrLp::setCPCallback(void* callback) {
  if (callback) throw QorWrongUsage("The constraint engine is not part of this build.");
}

void QorKalRunZtrLp::removeCPCallback() { cpCallback = nullptr; }

void QorKalRunZtrLp::trace(const char* phase, const char* detail) {
  std::cout << std::endl << "<<< " << phase;
  if (detail) std::cout << ": " << detail;
  if (commandLine.verbose) {
    QorTimer* timer = env.getImpl()->getTimer();
    std::cout << ", at " << timer->getTime() << "s";
    if (benchTracing(commandLine)) std::cout << ", " << QorKalProfilerI::GetCurrentProcessMemory() / 1024 << "KB ";
    double now = QorKalProfilerI::GetCurrentUserTime();
    std::cout << ", took " << now - lastUserTime << "s";
    lastUserTime = now;
  }
  std::cout << std::endl << std::endl;
}
