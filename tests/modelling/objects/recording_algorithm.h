// A test algorithm that extracts anything, records every notice it receives
// by type name, and answers variable values from a table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/change.h"

class RecordingAlgorithmI : public QorAlgorithmI {
 public:
  explicit RecordingAlgorithmI(QorEnvI* env) : QorAlgorithmI(env) {}
  long doExtract(const QorExtractableI*, void**) override { return 1; }
  long doRemove(const QorExtractableI*, void*) override { return 1; }
  long doApply(const QorChange* c, void**, const QorExtractableI*) override {
    notices.push_back(c->getRttiTypeName());
    return 1;
  }
  double getObjValue() const override { return 0; }
  double getValue(const QorNumVarI* v) const override {
    auto it = values.find(v);
    if (it == values.end()) throw QorException("no value");
    return it->second;
  }
  double getValue(const QorObjectiveI*) const override { return 0; }

  std::vector<std::string> notices;
  std::map<const QorNumVarI*, double> values;
};
