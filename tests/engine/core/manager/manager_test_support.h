// Helpers of the core manager tests: goals from functions and an owner that
// counts its callbacks and runs a clock of its own.
#pragma once

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/usage_error.h"

namespace kal_test {

// A goal running a test function.
class FnGoal : public QacZTRGoalI {
public:
  FnGoal(QacZTRManagerI* m, std::function<QacZTRGoalI*()> fn) : QacZTRGoalI(m), _fn(std::move(fn)) {}
  QacZTRGoalI* execute() override { return _fn(); }

private:
  std::function<QacZTRGoalI*()> _fn;
};

// The manager never destroys goals: the tests keep them.
inline QacZTRGoalI* goal(QacZTRManagerI* m, std::function<QacZTRGoalI*()> fn) {
  static std::vector<std::unique_ptr<FnGoal>> pool;
  pool.push_back(std::make_unique<FnGoal>(m, std::move(fn)));
  return pool.back().get();
}

// Counts every callback by name; its clock advances by `tick` per reading.
class CountingMaster : public QacZTRManagerI::Master {
public:
  std::map<std::string, int> calls;
  std::vector<long> branches;
  double clock = 0;
  double tick = 0;

  int operator[](const std::string& name) const {
    auto it = calls.find(name);
    return it == calls.end() ? 0 : it->second;
  }
  QacMemoryMeter* getMemoryMeter() override { return nullptr; }
  QacObjective* createObjective(QacZTRManagerI*, long, long, long, QacZTRIntExpI**, QacZTRFloatExpI**) override {
    return nullptr;
  }
  QacAllocator* createReversibleAllocator(QacZTRManagerI*) override {
    ++calls["createReversibleAllocator"];
    return reinterpret_cast<QacAllocator*>(&reversibleToken);
  }
  void destroyReversibleAllocator(QacAllocator* a) override {
    if (a == reinterpret_cast<QacAllocator*>(&reversibleToken)) ++calls["destroyReversibleAllocator"];
  }
  QacZTRDefaultFilterLevelI* getDefaultFilterLevel() override { return nullptr; }
  QacZTRErrorReporter* getErrorReporter() override { return &reporter; }
  void periodicCallback() override { ++calls["periodic"]; }
  void branchCallback(long d) override {
    ++calls["branch"];
    branches.push_back(d);
  }
  void resetLastBranchCallback() override { ++calls["resetLastBranch"]; }
  void resetSolveCallback() override { ++calls["resetSolve"]; }
  void successCallback() override { ++calls["success"]; }
  void failureCallback() override { ++calls["failure"]; }
  void beforeFailCallback() override { ++calls["beforeFail"]; }
  void proofCallback() override { ++calls["proof"]; }
  void saveNodeValuesCallback() override { ++calls["saveNodeValues"]; }
  void customInferencersCallback() override { ++calls["customInferencers"]; }
  void beforePostCallback() override { ++calls["beforePost"]; }
  void afterPostCallback() override { ++calls["afterPost"]; }
  void beforeSearchCallback() override { ++calls["beforeSearch"]; }
  void afterSearchCallback() override { ++calls["afterSearch"]; }
  void choicePointCallback() override { ++calls["choicePoint"]; }
  double getTimeInCP() override { return clock += tick; }
  void destroy(QacAllocator*) override {}
  std::ostream* getManagerOutputStream() override { return &std::cout; }
  void lockConsole() override {}
  void unlockConsole() override {}
  std::ostream& out() override { return std::cout; }
  long getWorkerId() override { return 0; }
  long isSingleWorker() override { return 1; }
  QacCPI* getQacCPI() override { return nullptr; }

  QacZTRErrorReporter reporter;
  long reversibleToken = 0;
};

}  // namespace kal_test
