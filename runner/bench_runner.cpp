#include "runner/bench_runner.h"

#include <ctime>
#include <fstream>
#include <iostream>
#include <locale>
#include <string>

#include "language/evaluator/adv_evaluator.h"
#include "language/instance/model.h"
#include "language/printer/printer.h"
#include "language/printer/profiler.h"
#include "language/run/settings.h"
#include "engine/api/qorsolver.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/algorithm.h"
#include "runner/command_line.h"

double Measure(double& userTime, long& memoryKB, double& processTime) {
  userTime = QorKalProfilerI::GetCurrentUserTime();
  memoryKB = QorKalProfilerI::GetCurrentProcessMemory() / 1024;
  processTime = QorKalProfilerI::GetCurrentProcessTime();
  return processTime;
}

QorKalBench::QorKalBench(QorEnv& env, QorKalCommandLine& line) : QorKalRunZtrLp(env, line) {
  for (int p = 0; p < PHASES; ++p) {
    processTime[p] = -1.0;
    userTime[p] = p >= SOLVE ? 0.0 : -1.0;
    memory[p] = -1;
  }
}

void QorKalBench::measure(Phase phase) {
  if (!commandLine.benchSubject) return;
  Measure(userTime[phase], memory[phase], processTime[phase]);
}

void QorKalBench::doSetup() {
  QorKalRunZtrLp::doSetup();
  std::cout << "========= BENCHING" << std::endl;
  if (commandLine.singleProcessorAffinity) std::cout << "### NOT AVAILABLE; Single Processor Affinity" << std::endl;
  afterSetup();
}

void QorKalBench::doPrepare() {
  QorKalRunZtrLp::doPrepare();
  QorKalModelI* m = model.impl();
  QorKalSettingsI* s = m->getSettings();
  s->setWithLocations(commandLine.verbose != 0);
  s->setSlicingCache(commandLine.slicingCache != 0);
  s->setUseSortedSets(commandLine.useSortedSets != 0);
  s->setWithMultiEnv(commandLine.withMultiEnv != 0);
  s->setGC(commandLine.garbageCollect != 0);
  s->setWithNames(commandLine.verbose != 0);
  if (!commandLine.verbose && m->hasAlgorithm()) m->getAlgorithm()->setOut(env.getImpl()->getNullStream());
}

void QorKalBench::doGenerate() {
  model.impl()->getModel();
  afterLoad();
  QorKalRunZtrLp::doGenerate();
  afterGenerate();
}

void QorKalBench::afterLoad() {
  measure(LOAD);
  if (commandLine.verbose) {
    std::cout << "--- MODEL Start" << std::endl;
    QorKalModelI* m = model.impl();
    QorKalPrinterI* printer = new (m->getEnv()) QorKalPrinterI(m->getEnv());
    printer->printOther(std::cout, m);
    delete printer;
    std::cout << "--- MODEL Done" << std::endl;
  }
  trace("load model");
}

void QorKalBench::afterGenerate() {
  measure(GENERATE);
  trace("generate model");
}

void QorKalBench::solve0() {
  QorKalModelI* m = model.impl();
  try {
    if (m->hasVorax())
      m->getVorax()->flush(1);
    else if (m->hasCP())
      std::cout << "dunno how to flush CP" << std::endl;
  } catch (const QorException& e) {
    std::cout << "### IGNORING KORVEL exception: ";
    e.print(std::cout);
  }
}

void QorKalBench::doSolve() {
  solve0();
  afterSolve0();
  trace("solve0");
  if (commandLine.benchFullRun) afterSolve();
}

void QorKalBench::doPostProcess() {
  if (!commandLine.benchFullRun) return;
  QorKalRunZtrLp::doPostProcess();
  afterPostProcess();
}

void QorKalBench::doTearDown() {
  afterAll();
  QorKalRunZtrLp::doTearDown();
  long exprHeap = 0, globalHeap = 0;
  if (auto* evaluator = dynamic_cast<QorAdvModelEvaluatorI*>(env.getImpl()->getModelEvaluator())) {
    exprHeap = evaluator->getNodeAllocator()->getReserved();
    globalHeap = evaluator->getWorkAllocator()->getReserved();
  }
  std::cout << "MEMORY: QorAdvModelEvaluator ExprHeap / GlobalHeap " << exprHeap / 1024 << "KB " << globalHeap / 1024
            << "KB " << std::endl;
}

namespace {

// The subject's label: what follows its last backslash, else its last slash.
std::string SubjectLabel(const char* subject) {
  std::string s = subject ? subject : "";
  size_t cut = s.rfind('\\');
  if (cut == std::string::npos) cut = s.rfind('/');
  return cut == std::string::npos ? s : s.substr(cut + 1);
}

std::string LocalTime(const char* format) {
  char buffer[80];
  std::time_t now = std::time(nullptr);
  std::tm parts;
  localtime_r(&now, &parts);
  if (std::strftime(buffer, sizeof buffer, format, &parts) == 0) buffer[0] = 0;
  return buffer;
}

}  // namespace

void QorKalBench::afterAll() {
  const double* P = processTime;
  const double* U = userTime;
  const long* M = memory;
  if (P[LOAD] < 0) return;
  auto line = [](const char* label, double p, double u, long m) {
    std::cout << label << p << "s " << u << "s " << m << "KB" << std::endl;
  };
  line("setup        ", P[SETUP], U[SETUP], M[SETUP]);
  line("load         ", P[LOAD] - P[SETUP], U[LOAD] - U[SETUP], M[LOAD] - M[SETUP]);
  line("generate     ", P[GENERATE] - P[LOAD], U[GENERATE] - U[LOAD], M[GENERATE] - M[LOAD]);
  line("solve0       ", P[SOLVE0] - P[GENERATE], U[SOLVE0] - U[GENERATE], M[SOLVE0] - M[GENERATE]);
  line("TOTAL solve0 ", P[SOLVE0] - P[SETUP], U[SOLVE0] - U[SETUP], M[SOLVE0] - M[SETUP]);
  double T = -1;
  long N = -1;
  if (P[SOLVE] >= 0) {
    line("solve        ", P[SOLVE] - P[SOLVE0], U[SOLVE] - U[SOLVE0], M[SOLVE] - M[SOLVE0]);
    line("post process ", P[POST] - P[SOLVE], U[POST] - U[SOLVE], M[POST] - M[SOLVE]);
    line("TOTAL solve  ", P[SOLVE] - P[SETUP], U[SOLVE] - U[SETUP], M[POST] - M[SETUP]);
    T = P[SOLVE] - P[SETUP];
    N = M[POST] - M[SETUP];
  }
  std::string date = LocalTime(commandLine.benchUserTime ? "USERTIME, %d.%m.%Y %H:%M" : "%d.%m.%Y %H:%M");
  std::string label = SubjectLabel(commandLine.benchSubject);
  std::string file = commandLine.benchFile ? commandLine.benchFile : label;

  bool hasObjective = false;
  double objective = -1;
  QorKalModelI* m = model.getImpl();
  if (m && m->hasVorax() && m->getVorax()->isPrimalFeasible()) {
    hasObjective = true;
    objective = m->getVorax()->getObjValue();
  } else if (m && m->hasCP() && m->getCP()->getStatus() == 2) {
    // Only a proven optimum of a model with an objective counts.
    const QorModelI* cpModel = m->getModel();
    if (cpModel && m->getCP()->hasObjective()) {
      hasObjective = true;
      objective = m->getCP()->getObjValue();
    }
  }
  double A = commandLine.benchUserTime ? U[SOLVE0] - U[SETUP] : P[SOLVE0] - P[SETUP];
  double B = commandLine.benchUserTime ? U[SOLVE] - U[SETUP] : T;
  {
    std::ofstream out(file, std::ios::app);
    out.imbue(std::locale::classic());
    out << "| " << label << " |  " << A << " |  " << B << " |  " << M[SOLVE0] - M[SETUP] << " |  " << N << " | "
        << date << " | " << objective << " | " << U[SOLVE] - U[SETUP] << " | " << std::endl;
  }
  trace("bench results", commandLine.benchFile);
  if (!commandLine.benchTracePrefix) return;
  std::string day = LocalTime("%Y-%m-%d");
  auto traceFile = [&](const char* measure, double value) {
    std::string name = std::string(commandLine.benchTracePrefix) + measure + commandLine.benchSubject + ".bench";
    std::ofstream out(name, std::ios::app);
    out.imbue(std::locale::classic());
    out << day << "=" << value << std::endl;
    trace(out.fail() ? "FAILED bench trace" : "bench trace", name.c_str());
  };
  traceFile("mem0.", (double)(M[SOLVE0] - M[SETUP]));
  traceFile("time0.", P[SOLVE0] - P[SETUP]);
  if (hasObjective) traceFile("objective.", objective);
}
