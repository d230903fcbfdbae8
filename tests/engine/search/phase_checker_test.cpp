// Checking search phases of the engine model: each malformed shape reports
// its own error, well-formed phases report nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/phase_nodes.h"
#include "engine/model/var_nodes.h"
#include "engine/search/phase_checker.h"
#include "engine/search/strategy_manager.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/memory/ext_array.h"

namespace {

struct Fixture {
  QacLaCatalog catalog;
  QacLaErrorReporter reporter;
  QacLaModel model{&catalog, &reporter, "checked"};
  QacLaObject* none = nullptr;

  QacLaObject* vars(long n) {
    std::vector<QacLaObject*> xs;
    for (long i = 0; i < n; ++i) xs.push_back(model.createIntVar(0, 5, 0, nullptr));
    return model.createIntExprArray(n, xs.data());
  }
  QacLaObject* floats(long n) {
    std::vector<double> v(static_cast<size_t>(n), 1.0);
    return model.createFloatArray(n, v.data());
  }
  QacLaObject* varSel() { return model.createSelectSmallest(model.createIntVarEval(1), 0, 0); }
  QacLaObject* valueSel() { return model.createSelectSmallest(model.createIntValueEval(0), 0, 0); }
  QacLaObject* phase(QacLaObject* v, QacLaObject* vc, QacLaObject* wc) {
    return model.createIntegerSearchPhase(v, vc, wc, nullptr);
  }
  long errors(long code) { return reporter._errors ? reporter._errors->getCount(code) : 0; }
};

struct Case {
  const char* name;
  std::function<QacLaObject*(Fixture&)> phases;  // an array of phases
  long code;                                     // 0: no error
};

QacLaObject* One(Fixture& f, QacLaObject* p) { return f.model.createFlavoredObjectArray(1, &p, QacLaFlavor::SearchPhase); }

TEST(SearchPhaseChecker, ReportsEachMalformedShape) {
  const std::vector<Case> cases = {
      {"variables only", [](Fixture& f) { return One(f, f.phase(f.vars(3), f.none, f.none)); }, 0},
      {"choosers only", [](Fixture& f) { return One(f, f.phase(f.none, f.varSel(), f.valueSel())); }, 0},
      {"selector arrays and randoms",
       [](Fixture& f) {
         QacLaObject* vs[] = {f.varSel(), f.model.createSelectRandomVar()};
         QacLaObject* ws[] = {f.valueSel(), f.model.createSelectRandomValue()};
         return One(f, f.phase(f.vars(2), f.model.createIntVarSelectorArray(2, vs),
                               f.model.createIntValueSelectorArray(2, ws)));
       },
       0},
      {"custom choosers",
       [](Fixture& f) {
         return One(f, f.phase(f.vars(2), f.model.createCustomVarChooser(nullptr),
                               f.model.createCustomValueChooser(nullptr)));
       },
       0},
      {"explicit evaluations over the phase's variables",
       [](Fixture& f) {
         QacLaObject* e = f.model.createExplicitVarEval(f.floats(3), 0);
         return One(f, f.phase(f.vars(3), f.model.createSelectSmallest(e, 0, 0), f.valueSel()));
       },
       0},
      {"not a phase",
       [](Fixture& f) { return One(f, f.model.createIntVarEval(1)); }, 200},
      {"a constant among the variables",
       [](Fixture& f) {
         QacLaObject* xs[] = {f.model.createIntVar(0, 1, 0, nullptr), f.model.createConstant(3.0)};
         return One(f, f.phase(f.model.createIntExprArray(2, xs), f.none, f.none));
       },
       201},
      {"an evaluator where a selector goes",
       [](Fixture& f) { return One(f, f.phase(f.vars(2), f.model.createIntVarEval(1), f.valueSel())); }, 202},
      {"a value evaluator in a variable selector",
       [](Fixture& f) { return One(f, f.phase(f.vars(2), f.valueSel(), f.valueSel())); }, 203},
      {"a variable evaluator in a value selector",
       [](Fixture& f) { return One(f, f.phase(f.vars(2), f.varSel(), f.varSel())); }, 204},
      {"a random variable selector for values",
       [](Fixture& f) { return One(f, f.phase(f.vars(2), f.varSel(), f.model.createSelectRandomVar())); }, 202},
      {"explicit evaluations of another size",
       [](Fixture& f) {
         QacLaObject* e = f.model.createExplicitVarEval(f.floats(2), 0);
         return One(f, f.phase(f.vars(3), f.model.createSelectSmallest(e, 0, 0), f.valueSel()));
       },
       209},
      {"explicit evaluations without phase variables",
       [](Fixture& f) {
         QacLaObject* e = f.model.createExplicitVarEval(f.floats(2), 0);
         return One(f, f.phase(f.none, f.model.createSelectSmallest(e, 0, 0), f.valueSel()));
       },
       209},
      {"explicit evaluations over their own variables",
       [](Fixture& f) {
         QacLaObject* e = f.model.createExplicitVarEval(f.vars(4), f.floats(3), 0);
         return One(f, f.phase(f.vars(2), f.model.createSelectSmallest(e, 0, 0), f.valueSel()));
       },
       209},
  };
  const long codes[] = {200, 201, 202, 203, 204, 209};
  for (const Case& c : cases) {
    Fixture f;
    QacLaObject* phases = c.phases(f);
    ASSERT_EQ(phases->getType(), QacLaType::ObjectArray) << c.name;
    QacLaSearchPhaseChecker(&f.reporter).check(static_cast<QacLaObjectArray*>(phases));
    for (long code : codes) EXPECT_EQ(f.errors(code), code == c.code ? 1 : 0) << c.name << " code " << code;
  }
}

}  // namespace

namespace {

TEST(StrategyPredicates, ImpactsAndMissingChoosers) {
  Fixture f;
  QacLaModel& m = f.model;
  struct Case {
    QacLaObject* selector;
    bool needs;
  };
  const std::vector<Case> cases = {
      {m.createSelectSmallest(m.createIntVarEval(4), 0, 0), true},
      {m.createSelectLargest(m.createIntVarEval(6), 0, 0), true},
      {m.createSelectSmallest(m.createIntVarEval(1), 0, 0), false},
      {m.createSelectSmallest(m.createIntValueEval(1), 0, 0), true},
      {m.createSelectSmallest(m.createIntValueEval(0), 0, 0), false},
      {m.createSelectSmallest(m.createVarLocalImpact(3), 0, 0), true},
      {m.createSelectRandomVar(), false},
      {m.createIntVarEval(4), false},
  };
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(QacStrategyManagerI::selectorNeedsImpact(cases[i].selector), cases[i].needs) << i;
  QacLaObject* mixed[] = {cases[2].selector, cases[0].selector};
  EXPECT_TRUE(QacStrategyManagerI::chooserNeedsImpact(m.createIntVarSelectorArray(2, mixed)));
  EXPECT_FALSE(QacStrategyManagerI::chooserNeedsImpact(m.createIntVarSelectorArray(1, mixed)));

  QacMassAllocator allocator(nullptr, "phases");
  QacZTRExtArray<QacLaSearchPhase*> phases(&allocator);
  auto add = [&](QacLaObject* p) { phases.add(static_cast<QacLaSearchPhase*>(p)); };
  add(f.phase(f.vars(2), f.varSel(), f.valueSel()));
  add(m.createSetTimesSearchPhase(nullptr));
  EXPECT_FALSE(QacStrategyManagerI::someIntegerPhasesNeedImpact(&phases));
  EXPECT_FALSE(QacStrategyManagerI::someIntegerPhasesHasNoStrategy(&phases));
  add(f.phase(f.none, f.varSel(), cases[3].selector));
  EXPECT_TRUE(QacStrategyManagerI::someIntegerPhasesNeedImpact(&phases));
  add(f.phase(f.vars(2), f.none, f.none));
  EXPECT_TRUE(QacStrategyManagerI::someIntegerPhasesHasNoStrategy(&phases));
}

}  // namespace
