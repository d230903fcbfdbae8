// Queries answered from a stored solution: integer bounds, values and
// domain walks, evaluation of expressions on the solution, and the
// objective in the model's own sense.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/memory/allocators.h"
#include "engine/presolve/layer_solution.h"
#include "engine/presolve/stored_records.h"
#include "engine/search/solution_state.h"
#include "../model/text/text_fixture.h"

namespace {

struct SolutionFixture {
  ztrtest::Loaded loaded;
  QacSimpleAllocator heap{nullptr, "solution state"};
  QacLaSolution solution{&heap};

  explicit SolutionFixture(const char* text) {
    loaded.readText(text);
    EXPECT_TRUE(loaded.ok) << text;
  }
  const QacLaObject* node(const char* name) const {
    for (const QacLaObject* n : loaded.model.getNodeTable()) {
      const char* own = n ? loaded.model.getName(n) : nullptr;
      if (own && std::strcmp(own, name) == 0) return n;
    }
    ADD_FAILURE() << "no node " << name;
    return nullptr;
  }
  void set(const char* name, long lo, long hi) {
    auto* r = static_cast<QacStoredIntVar*>(solution.newRecord(QacStoredIntVar::_ClassId));
    r->min = lo, r->max = hi;
    r->setValued(true);
    solution.setRecord(node(name)->getId(), r);
  }
  void setObjective(double lo, double hi) {
    for (const QacLaObject* n : loaded.model.getNodeTable())
      if (n && n->getType() == QacLaType::Objective) {
        auto* r = static_cast<QacStoredObjective*>(solution.newRecord(QacStoredObjective::_ClassId));
        r->clear(1);
        r->mins[0] = lo, r->maxs[0] = hi;
        r->setValued(true);
        solution.setRecord(n->getId(), r);
      }
  }
};

std::vector<long> Walk(QacIntDomainIteratorI* walk) {
  QacIntDomainIterator handle(walk);
  std::vector<long> values;
  for (; handle._ok(); handle._advance()) values.push_back(handle._getValue());
  return values;
}

const char* const Model =
    "x = intVar(0..10); y = intVar(0..10); b = intVar(-9007199254740991..9007199254740991);"
    " s = x + y; x <= y; maximize(s);";

TEST(SolutionEngineState, IntegerVariablesFromTheirStoredBounds) {
  SolutionFixture f(Model);
  f.set("x", 3, 3);
  f.set("y", 2, 5);
  f.setObjective(-12, -12);
  QacSolutionEngineState state(&f.heap, &f.loaded.model, &f.solution);
  const QacLaObject* x = f.node("x");
  const QacLaObject* y = f.node("y");
  EXPECT_TRUE(state.contains(x));
  EXPECT_FALSE(state.contains(f.node("b")));
  EXPECT_TRUE(state.isFixed(x));
  EXPECT_EQ(state.getValue(x), 3);
  EXPECT_EQ(state.getDomainSize(x), 1);
  EXPECT_TRUE(state.isInDomain(x, 3));
  EXPECT_FALSE(state.isInDomain(x, 4));
  EXPECT_EQ(Walk(state.forwardDomainIterator(&f.heap, x, 0)), (std::vector<long>{3}));
  EXPECT_EQ(Walk(state.backwardDomainIterator(&f.heap, x, 10)), (std::vector<long>{3}));

  EXPECT_FALSE(state.isFixed(y));
  EXPECT_EQ(state.getUnsaturatedDomainSize(y), 4);
  EXPECT_FALSE(state.isInDomain(y, 3));  // only the stored minimum counts
  EXPECT_EQ(Walk(state.forwardDomainIterator(&f.heap, y, 4)), (std::vector<long>{4, 5}));
  EXPECT_EQ(Walk(state.backwardDomainIterator(&f.heap, y, 4)), (std::vector<long>{4, 3, 2}));
  try {
    state.getValue(y);
    ADD_FAILURE() << "an unfixed variable has no value";
  } catch (const QacException& e) {
    EXPECT_STREQ(e.getMessage(), "Integer variable 'y' not fixed.");
  }
}

TEST(SolutionEngineState, ExpressionsAndTheObjectiveOnTheSolution) {
  SolutionFixture f(Model);
  f.set("x", 3, 3);
  f.set("y", 2, 5);
  f.set("b", -9007199254740991L, 9007199254740991L);
  f.setObjective(-12, -12);
  QacSolutionEngineState state(&f.heap, &f.loaded.model, &f.solution);
  long lo = 0, hi = 0;
  state.getIntRange(f.node("s"), lo, hi);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 8);
  double flo = 0, fhi = 0;
  state.getFloatRange(f.node("b"), flo, fhi);
  EXPECT_TRUE(std::isinf(flo) && flo < 0);
  EXPECT_TRUE(std::isinf(fhi) && fhi > 0);

  EXPECT_TRUE(state.hasObjective());
  EXPECT_FALSE(state.isMinimizing());
  EXPECT_EQ(state.getNumberOfCriteria(), 1);
  EXPECT_EQ(state.getObjValue(0), 12);
  EXPECT_EQ(state.getObjMax(0), -12);

  SolutionFixture none("x = intVar(0..3);");
  QacSolutionEngineState plain(&none.heap, &none.loaded.model, &none.solution);
  EXPECT_FALSE(plain.hasObjective());
  EXPECT_EQ(plain.getNumberOfCriteria(), 0);
  try {
    plain.getObjValue(0);
    ADD_FAILURE() << "no objective";
  } catch (const QacException& e) {
    EXPECT_STREQ(e.getMessage(), "Model has no objective.");
  }
}

}  // namespace
