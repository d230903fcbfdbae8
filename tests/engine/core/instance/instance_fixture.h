// An engine instance over a scripted engine side and a captured output
// stream, with a small layer model for objectives.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/instance/constants.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/engine_view.h"
#include "engine/core/instance/model_interface.h"
#include "engine/model/model.h"
#include "engine/model/objective.h"
#include "engine/model/var_nodes.h"

class CapturingSolver : public QacModelInterface {
 public:
  std::ostringstream output;
  std::ostringstream errors;
  const void* searchGoal = nullptr;
  long modelMemory = 0;
  std::ostream& out() override { return output; }
  std::ostream& error() override { return errors; }
  std::ostream& warning() override { return errors; }
  const void* getModelSearchGoal() const override { return searchGoal; }
  long getModelMemoryUsage() const override { return modelMemory; }
};

// The engine side as a set of figures the test changes between events.
class ScriptedEngine : public QacCPIEngineView {
 public:
  bool objective = true;
  long variables = 0, constraints = 0, phases = 0, blackboxes = 0;
  long eliminated = 0, generated = 0, annotations = 0, unstrengthened = 0;
  double strengtheningTime = 0;
  bool startingPoint = false;
  long concreteSearchType = QacCPIConstants::Restart;
  double logSpaceBefore = 0, logSpaceAfter = 0;
  long memoryBefore = 0, unboundBefore = 0, unboundNow = 0;
  bool inSearch = false;
  long mode = 0;
  long failStatus = QacCPIConstants::SearchHasNotFailed;
  long solutions = 0;
  bool proof = false;
  long modelInfoSearchType = QacCPIConstants::Restart;
  const QacLaObjectiveValue* upper = nullptr;
  const QacLaObjectiveValue* lower = nullptr;
  std::map<long, long> ints;
  std::map<long, double> nums;
  std::map<const QacLaObject*, double> incumbent;
  int recorded = 0;
  std::string statistics;

  bool hasObjective() const override { return objective; }
  long getNumberOfVariables() const override { return variables; }
  long getNumberOfConstraints() const override { return constraints; }
  long getNumberOfSearchPhases() const override { return phases; }
  long getNumberOfBlackboxes() const override { return blackboxes; }
  long getNumberOfExtractablesEliminated() const override { return eliminated; }
  long getNumberOfConstraintsGenerated() const override { return generated; }
  long getNumberOfStrongAnnotations() const override { return annotations; }
  long getNumberOfUnstrengthenedAnnotations() const override { return unstrengthened; }
  double getStrengtheningTime() const override { return strengtheningTime; }
  bool hasStartingPoint() const override { return startingPoint; }
  long getConcreteSearchType() const override { return concreteSearchType; }
  void recordInfoBeforeRootProp() override { ++recorded; }
  double getLogSearchSpaceBefore() const override { return logSpaceBefore; }
  double getLogSearchSpace() const override { return logSpaceAfter; }
  long getMemoryUsageBefore() const override { return memoryBefore; }
  long getNumberOfUnboundModelVariablesBefore() const override { return unboundBefore; }
  long getNumberOfUnboundModelVariables() const override { return unboundNow; }
  bool isInSearch() const override { return inSearch; }
  long getMode() const override { return mode; }
  long getFailStatus() const override { return failStatus; }
  long getNumberOfSolutions() const override { return solutions; }
  const QacLaObjectiveValue* getUpperBound() const override { return upper; }
  const QacLaObjectiveValue* getLowerBound() const override { return lower; }
  bool hasProof() const override { return proof; }
  long getModelInfoSearchType() const override { return modelInfoSearchType; }
  long getIntInfo(long id) const override {
    if (id == QacCPIConstants::FailStatus) return failStatus;
    if (id == QacCPIConstants::NumberOfSolutions) return solutions;
    auto it = ints.find(id);
    return it == ints.end() ? 0 : it->second;
  }
  double getNumInfo(long id) const override {
    auto it = nums.find(id);
    return it == nums.end() ? 0.0 : it->second;
  }
  void evalFloatRange(const QacLaObject* expression, double& lo, double& hi) const override {
    auto it = incumbent.find(expression);
    if (it == incumbent.end()) QacCPIEngineView::evalFloatRange(expression, lo, hi);
    lo = hi = it->second;
  }
  void printStat(std::ostream& os) const override { os << statistics; }

  // Search steps: each is traced with the instance's search mode; next
  // steps answer from `results` (0 once it is used up).
  QacCPI* instance = nullptr;
  std::vector<std::string> trace;
  std::vector<long> results;
  size_t nextResult = 0;
  bool failNext = false;
  void step(const char* name) {
    trace.push_back(std::string(name) + (instance ? std::to_string(instance->getSearchMode()) : ""));
  }
  void startSearch() override {
    step("start");
    inSearch = true;
  }
  long searchNext() override {
    step("next");
    if (failNext) throw QacException(7, "engine failed");
    return nextResult < results.size() ? results[nextResult++] : 0;
  }
  void endSearch() override {
    step("end");
    inSearch = false;
  }
  long propagate(const void*, long flags) override {
    step("propagate");
    return flags * 2;
  }
  void clear() override { step("clear"); }
};

class InstanceTest : public ::testing::Test {
 protected:
  InstanceTest() {
    instance.setEngineView(&engine);
    engine.instance = &instance;
  }

  // A single-criterion objective over an integer (or float) expression.
  QacLaObjective* objective(bool minimize, bool integral = true) {
    QacLaObject* x = integral ? static_cast<QacLaObject*>(model.createPersistentIntVar(0, 100000, 0, nullptr, "x"))
                              : static_cast<QacLaObject*>(model.createPersistentFloatVar(0, 1e6, "y"));
    QacLaObjective* o = model.createObjective(minimize ? 1 : 0, x);
    model.add(o);
    instance.setLayerModel(&model);
    return o;
  }
  QacLaObjective* lexObjective(bool minimize, long n) {
    std::vector<QacLaObject*> xs;
    for (long i = 0; i < n; ++i) xs.push_back(model.createPersistentIntVar(0, 100, 0, nullptr, nullptr));
    QacLaObjective* o = model.createObjective(minimize ? 1 : 0, 1, model.createIntExprArray(n, xs.data()));
    model.add(o);
    instance.setLayerModel(&model);
    return o;
  }
  // A stored (minimisation-form) value of `objective`.
  QacLaObjectiveValue* value(const QacLaObjective* o, std::vector<double> stored) {
    values.push_back(std::make_unique<QacLaObjectiveValue>(o, model.getAllocator()));
    QacLaObjectiveValue* v = values.back().get();
    for (size_t i = 0; i < stored.size(); ++i) v->setValue(long(i), stored[i]);
    return v;
  }
  std::string output() {
    std::string text = solver.output.str();
    solver.output.str("");
    return text;
  }

  QacLaModel model{nullptr, nullptr, "test"};
  std::vector<std::unique_ptr<QacLaObjectiveValue>> values;
  CapturingSolver solver;
  ScriptedEngine engine;
  QacCPI instance{&solver};
};
