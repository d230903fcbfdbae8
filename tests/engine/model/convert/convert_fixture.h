// A model read from engine text, converted into a manager of its own, and
// a plain depth-first labelling of its integer variables.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/constraints/logic.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/objective.h"
#include "engine/core/manager/search.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/convert/converter.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/text/reader.h"

namespace convtest {

// The objective the converter hands over, kept for the test to read.
class KeptObjective : public QacObjective {
 public:
  KeptObjective(QacZTRManagerI* m, long type, long direction, long n, QacZTRIntExpI** ints)
      : _m(m), type(type), direction(direction), criteria(ints, ints + n) {}
  QacZTRManagerI* getManager() const override { return _m; }
  QacObjectiveValue getMax(QacAllocator*) const override { return QacObjectiveValue(); }
  QacZTRConstraintI* getUBCut(const QacObjectiveValue&) const override { return nullptr; }
  QacZTRConstraintI* getImprovingCut(const QacObjectiveValue&) const override { return nullptr; }
  QacZTRManagerI* _m;
  long type;
  long direction;
  std::vector<QacZTRIntExpI*> criteria;
};

class Host : public QacLaConverterHost {
 public:
  explicit Host(QacZTRManagerI* m) : _m(m) {}
  QacZTRManagerI* getManager() const override { return _m; }
  long getIntParameter(long id) const override { return id == SearchConfiguration ? searchConfiguration : 0; }
  QacObjective* createObjective(long type, long direction, long n, QacZTRIntExpI** ints,
                                QacZTRFloatExpI**) override {
    kept.push_back(std::make_unique<KeptObjective>(_m, type, direction, n, ints));
    return kept.back().get();
  }
  void setObjective(QacObjective* o) override { objective = static_cast<KeptObjective*>(o); }
  void resetObjective() override {
    objective = nullptr;
    ++resets;
  }
  QacZTRManagerI* _m;
  long searchConfiguration = 0;
  KeptObjective* objective = nullptr;
  std::vector<std::unique_ptr<KeptObjective>> kept;
  int resets = 0;
};

// Tries the smallest value first, then excludes it.
class Label : public QacZTRGoalI {
 public:
  Label(QacZTRManagerI* m, std::vector<QacZTRIntVarI*> vars) : QacZTRGoalI(m), _vars(std::move(vars)) {}
  QacZTRGoalI* execute() override {
    for (QacZTRIntVarI* x : _vars) {
      if (x->isBound()) continue;
      const long v = x->getMin();
      QacZTRGoalI* eq = QacZTRGoalOf(QacZTRConstraint(QacEqCst(x, v))).getImpl();
      QacZTRGoalI* ne = QacZTRGoalOf(QacZTRConstraint(QacNeqCst(x, v))).getImpl();
      return QacAnd(QacOr(eq, ne), this);
    }
    return nullptr;
  }

 private:
  std::vector<QacZTRIntVarI*> _vars;
};

struct Converted {
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model{&catalog, &reporter, "test"};
  QacZTRManagerI manager{1, nullptr};
  Host host{&manager};
  QacLaCPConverter converter{&host, "Regular_CP_Converter"};
  bool read = false;
  bool converted = false;
  std::string error;

  // Reads and, unless told not to, converts.
  explicit Converted(const std::string& text, bool convertNow = true) {
    manager._editMode = 0;
    QacLaModelReader reader(&model);
    read = reader.readText(text, "test.ztr");
    if (read && convertNow) convert();
  }
  // A thrown engine error is kept in `error`.
  void convert() {
    try {
      converter.initialize();
      converted = converter.convert(&model);
    } catch (const QacException& e) {
      error = e.getMessage() ? e.getMessage() : "?";
    }
  }
  // The reader's stored errors, one a line.
  std::string readErrors() const {
    std::string out;
    for (int64_t i = 0; i < reporter._errors->getNbMessages(); ++i)
      out += reporter._errors->getMessage(i).text + std::string("\n");
    return out;
  }
  QacLaObject* node(const char* name) const {
    for (QacLaObject* n : model.getNodeTable()) {
      const char* s = n ? model.getName(n) : nullptr;
      if (s && std::string(s) == name) return n;
    }
    return nullptr;
  }
  // The model's integer variables in id order.
  std::vector<QacZTRIntVarI*> modelVars() {
    std::vector<QacZTRIntVarI*> out;
    for (QacLaObject* n : model.getNodeTable())
      if (n && n->isType(QacLaType::IntVar)) out.push_back(converter.getConvertedIntVar(n));
    return out;
  }
  // Every solution of the labelling, as the values of `vars`; `extra`
  // reads more values at each solution.
  std::vector<std::vector<long>> solutions(const std::vector<QacZTRIntVarI*>& vars,
                                           const std::vector<QacZTRIntExpI*>& extra = {}) {
    std::vector<std::vector<long>> out;
    QacZTRSearchI* search = manager.startSearch(new (&manager) Label(&manager, vars));
    while (search->next()) {
      std::vector<long> s;
      for (QacZTRIntVarI* x : vars) s.push_back(x->getValue());
      for (QacZTRIntExpI* e : extra) s.push_back(e->isBound() ? e->getValue() : -999999);
      out.push_back(s);
    }
    search->endSearch();
    return out;
  }
};

}  // namespace convtest
