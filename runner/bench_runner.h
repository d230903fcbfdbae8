// The benchmark runner: a run driver that measures each phase instead of
// solving, prints a timing table and appends one row to a bench file.
#pragma once

#include "runner/run_driver.h"

class QorKalBench : public QorKalRunZtrLp {
 public:
  enum Phase { SETUP, LOAD, GENERATE, SOLVE0, SOLVE, POST, PHASES };

  QorKalBench(QorEnv& env, QorKalCommandLine& line);

  void doSetup() override;
  void doPrepare() override;
  void doGenerate() override;
  void doSolve() override;
  void doPostProcess() override;
  void doTearDown() override;

  void afterSetup() { measure(SETUP); }
  void afterLoad();
  void afterGenerate();
  void afterSolve0() { measure(SOLVE0); }
  void afterSolve() { measure(SOLVE); }
  void afterPostProcess() { measure(POST); }
  void solve0();
  void afterAll();

  double getProcessTime(Phase p) const { return processTime[p]; }
  double getUserTime(Phase p) const { return userTime[p]; }
  long getMemory(Phase p) const { return memory[p]; }

 private:
  void measure(Phase phase);

  double processTime[PHASES];
  double userTime[PHASES];
  long memory[PHASES];
};

// Samples the user time, the process memory in KB and the wall time; returns
// the wall time.
double Measure(double& userTime, long& memoryKB, double& processTime);
