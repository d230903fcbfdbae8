// Value queries, domain printers and the domain iterator of the solver handle
// over engine models built directly, each variable linked to a modelling
// variable as extraction would link it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/api/qorsolver_domains.h"
#include "engine/api/qorsolver_kept.h"
#include "engine/core/base/exception.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/model.h"
#include "engine/model/objective.h"
#include "engine/model/var_nodes.h"
#include "modelling/env/arrays.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"

namespace {

class QueryTest : public ::testing::Test {
 protected:
  QueryTest() : cp(env), impl(cp.getImpl()), model(impl->getLayerModel()) {}
  ~QueryTest() override {
    cp.end();
    env.end();
  }

  // A modelling variable and its engine-model node, linked by id.
  QorIntVar linked(long lb, long ub, const char* name, std::initializer_list<long> values = {}) {
    QorIntVar v(env, lb, ub);
    const long* data = values.size() ? values.begin() : nullptr;
    QacLaObject* node = model->createPersistentIntVar(lb, ub, long(values.size()), data, name);
    impl->setMaxId(v.getId());
    impl->setData(v.getId(), node);
    return v;
  }
  // x + y at most 5, x over 0..3, y over 0..10, maximising 3x + 2y: the
  // only optimum is x = 3, y = 2, of value 13.
  void optimum() {
    x = linked(0, 3, "x");
    y = linked(0, 10, "y");
    QacLaObject* nx = impl->getLayerData(x.getImpl());
    QacLaObject* ny = impl->getLayerData(y.getImpl());
    model->add(model->createLessOrEqual(model->createPlus(nx, ny), model->createConstant(5)));
    model->add(model->createObjective(
        0, model->createPlus(model->createTimes(model->createConstant(3), nx), model->createTimes(model->createConstant(2), ny))));
    impl->layerModelChanged();
  }
  static int codeOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const QorCP::Exception& e) {
      return e.getStatus();
    }
    return 0;
  }

  QorEnv env;
  QorCP cp;
  QorCPI* impl;
  QacLaModel* model;
  QorIntVar x, y;
};

TEST_F(QueryTest, QueriesReadTheSolvedValues) {
  optimum();
  ASSERT_TRUE(cp._solve());
  EXPECT_EQ(cp._getValue(x), 3);
  EXPECT_EQ(cp._getValue(QorNumVar(x)), 3.0);
  EXPECT_EQ(cp._getValue("y"), 2);
  EXPECT_EQ(cp._getMin(x), 3);
  EXPECT_EQ(cp._getMax(QorNumVar(y)), 2.0);
  EXPECT_TRUE(cp._isFixed(x));
  EXPECT_TRUE(cp._isFixed(QorNumVar(y)));
  EXPECT_TRUE(cp._isInDomain(x, 3));
  EXPECT_FALSE(cp._isInDomain(x, 2));
  EXPECT_EQ(cp._getDomainSize(x), 1);
  long lo = -1, hi = -1;
  cp._getBounds(y, lo, hi);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 2);
  EXPECT_TRUE(cp._isAllFixed());

  EXPECT_TRUE(cp._hasObjective());
  EXPECT_EQ(cp._getNumberOfCriteria(), 1);
  EXPECT_EQ(cp._getObjValue(0), 13.0);
  EXPECT_EQ(cp._getObjMin(), cp._getObjMin(0));
  EXPECT_EQ(cp._getObjMax(), cp._getObjMax(0));
  QorNumArray values(env, 0);
  cp._getObjValues(values);
  ASSERT_EQ(values.getSize(), 1);
  EXPECT_EQ(values[0], 13.0);
  values.end();
}

TEST_F(QueryTest, BeforeAnySearchNothingIsConverted) {
  optimum();
  const std::function<void()> calls[] = {
      [&] { cp._getValue(x); },
      [&] { cp._getValue(QorNumVar(x)); },
      [&] { cp._getValue("x"); },
      [&] { cp._isFixed(y); },
  };
  for (const auto& call : calls) EXPECT_THROW(call(), QorCP::ObjectNotExtracted);
}

TEST_F(QueryTest, AnUndeterminedStateIsReportedBeforeTheArguments) {
  x = linked(0, 1, "x");
  model->add(model->createGreater(impl->getLayerData(x.getImpl()), model->createConstant(4)));
  impl->layerModelChanged();
  ASSERT_FALSE(cp._solve());
  EXPECT_EQ(codeOf([&] { cp._getValue(QorIntVar()); }), 1115);
  EXPECT_EQ(codeOf([&] { cp._getMin(x); }), 1115);
  EXPECT_FALSE(cp._isAllFixed());
  // The iterator lets the engine's error through untranslated.
  try {
    QorCP::IntVarIterator it(cp, x.getImpl());
    FAIL();
  } catch (const QorCP::Exception&) {
    FAIL();
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1115);
  }
}

TEST_F(QueryTest, BadArgumentsAreNamedByTheirQuery) {
  optimum();
  ASSERT_TRUE(cp._solve());
  try {
    cp._getValue(QorIntVar());
    FAIL();
  } catch (const QorCP::EmptyHandle& e) {
    EXPECT_STREQ(e.getMessage(), "QorCP::getValue");
    EXPECT_EQ(e.getStatus(), -1);
  }
  EXPECT_THROW(cp._getValue(QorNumVar()), QorEmptyHandleException);
  QorIntVar stranger(env, 0, 3);
  EXPECT_THROW(cp._isFixed(stranger), QorCP::ObjectNotExtracted);
  EXPECT_THROW(cp._getValue("nothing"), QorCP::NoSuchXException);
  // A failing bounds query writes neither out value.
  long lo = 7, hi = 8;
  EXPECT_THROW(cp._getBounds(stranger, lo, hi), QorCP::ObjectNotExtracted);
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 8);
}

TEST_F(QueryTest, TheThreadSlotIsPutBackAfterEveryQuery) {
  optimum();
  ASSERT_TRUE(cp._solve());
  QacCPEngineI* mark = impl->getServiceEngine();
  QacCPI::setCurrentThreadEngine(mark);
  EXPECT_EQ(cp._getValue(x), 3);
  EXPECT_EQ(QacCPI::getCurrentThreadEngine(), mark);
  EXPECT_THROW(cp._getValue(QorIntVar()), QorCP::EmptyHandle);
  EXPECT_EQ(QacCPI::getCurrentThreadEngine(), mark);
  std::ostringstream os;
  cp._printDomain(os, QorNumVar(x));
  EXPECT_EQ(QacCPI::getCurrentThreadEngine(), mark);
  QacCPI::setCurrentThreadEngine(nullptr);
}

TEST_F(QueryTest, ExtractionChecksNeedNoEngine) {
  optimum();
  QorIntVar stranger(env, 0, 3);
  QorExtractableArray none(env);
  QorExtractableArray some(env);
  some.add(x);
  some.add(QorExtractable());
  EXPECT_TRUE(cp._isAllExtracted(none));
  EXPECT_TRUE(cp._isAllValid(none));
  EXPECT_FALSE(cp._isAllValid(some));
  EXPECT_FALSE(cp._uses(stranger.getImpl()));
  none.end();
  some.end();
}

// --- domains ---

TEST_F(QueryTest, DomainTextsCutTheDomainIntoRuns) {
  QorIntVar holes = linked(1, 12, "x", {1, 2, 3, 5, 7, 8, 10, 11, 12});
  QorIntVar range = linked(2, 6, "r");
  QorIntVar unnamed = linked(0, 9, nullptr, {0, 9});
  impl->layerModelChanged();
  cp._startNewSearch();
  struct Case {
    QorIntVar var;
    const char* text;
  };
  const Case cases[] = {{holes, "x[1..3 5 7 8 10..12]"}, {range, "r[2..6]"}, {unnamed, "[0 9]"}};
  for (const Case& c : cases) {
    std::ostringstream os;
    cp._printDomain(os, QorNumVar(c.var));
    EXPECT_EQ(os.str(), c.text);
  }
  QorIntVarArray all(env);
  all.add(holes);
  all.add(range);
  std::ostringstream os;
  os << QorCP::PrintNumVarDomains(cp, all) << '!';
  // The printer keeps the variables of its construction.
  QorCP::PrintNumVarDomains printer(cp, all);
  all.add(unnamed);
  const QorCP::PrintNumVarDomains copy(printer);
  os << printer << copy;
  cp._printDomain(os, all);
  EXPECT_EQ(os.str(), "[x[1..3 5 7 8 10..12] r[2..6]]![x[1..3 5 7 8 10..12] r[2..6]]"
                      "[x[1..3 5 7 8 10..12] r[2..6]][x[1..3 5 7 8 10..12] r[2..6] [0 9]]");
  std::ostringstream empty;
  empty << QorCP::PrintNumVarDomains(cp, QorNumVarArray(env));
  EXPECT_EQ(empty.str(), "[]");
  QorCP::IntVarIterator it(cp, holes.getImpl());
  std::string walked;
  for (; it._ok(); it._advance()) walked += std::to_string(it._getValue()) + " ";
  EXPECT_EQ(walked, "1 2 3 5 7 8 10 11 12 ");
  cp._endSearch();
  all.end();
}

TEST_F(QueryTest, PrinterErrorsKeepWhatWasWritten) {
  optimum();
  QorIntVarArray vars(env);
  vars.add(x);
  std::ostringstream os;
  EXPECT_THROW(os << QorCP::PrintNumVarDomains(cp, vars), QorCP::ObjectNotExtracted);
  EXPECT_EQ(os.str(), "[");
  ASSERT_TRUE(cp._solve());
  vars.add(QorIntVar());
  try {
    os << QorCP::PrintNumVarDomains(cp, vars);
    FAIL();
  } catch (const QorCP::EmptyHandle& e) {
    EXPECT_STREQ(e.getMessage(), "QorCP::PrintNumVarDomains::display");
  }
  vars.end();
}

}  // namespace

namespace {

// --- the solution kept after a search ---

TEST_F(QueryTest, TheLastSolutionAnswersOnceTheSearchHasEnded) {
  x = linked(0, 4, "x", {1, 3, 4});
  y = linked(0, 5, "y");
  model->add(model->createEqual(impl->getLayerData(y.getImpl()),
                                model->createPlus(impl->getLayerData(x.getImpl()), model->createConstant(1))));
  impl->layerModelChanged();
  // Walked to its end: the last of the three solutions stays readable.
  cp._startNewSearch();
  long last = -1;
  while (cp._next()) last = cp._getValue(x);
  EXPECT_EQ(cp._getValue(x), last);
  cp._endSearch();
  EXPECT_EQ(cp._getValue(x), last);
  EXPECT_EQ(cp._getValue(y), last + 1);
  EXPECT_TRUE(cp._isAllFixed());
  // A new search forgets it until it finds its own.
  cp._startNewSearch();
  cp._endSearch();
  EXPECT_THROW(cp._getValue(x), QorCPException);
}

TEST_F(QueryTest, AKeptDomainWithHolesKeepsItsValues) {
  x = linked(0, 12, "x", {1, 2, 3, 5, 7, 8, 10, 11, 12});
  y = linked(-3, 3, "y");
  impl->layerModelChanged();
  cp._startNewSearch();
  // Kept from the root of the search, where nothing is fixed yet.
  QorCPKeptSolution kept;
  kept.record(model, impl->getCurrentEngineState(), impl->getPersistentAllocator());
  cp._endSearch();
  const QacLaObject* nx = impl->getLayerData(x.getImpl());
  const QacLaObject* ny = impl->getLayerData(y.getImpl());
  EXPECT_EQ(kept.getDomainSize(nx), 9);
  EXPECT_EQ(kept.getDomainSize(ny), 7);
  EXPECT_TRUE(kept.isInDomain(nx, 7));
  EXPECT_FALSE(kept.isInDomain(nx, 6));
  EXPECT_FALSE(kept.isAllFixed());
  const auto walk = [&](const QacLaObject* n, long from, bool forward) {
    QacIntDomainIterator it;
    it._setImpl(forward ? kept.forwardDomainIterator(impl->getPersistentAllocator(), n, from)
                        : kept.backwardDomainIterator(impl->getPersistentAllocator(), n, from));
    std::string s;
    for (; it._ok(); it._advance()) s += std::to_string(it._getValue()) + " ";
    return s;
  };
  EXPECT_EQ(walk(nx, 4, true), "5 7 8 10 11 12 ");
  EXPECT_EQ(walk(nx, 9, false), "8 7 5 3 2 1 ");
  EXPECT_EQ(walk(nx, 13, true), "");
  EXPECT_EQ(walk(ny, 1, true), "1 2 3 ");
  EXPECT_EQ(walk(ny, -2, false), "-2 -3 ");
  try {
    kept.getValue(nx);
    FAIL();
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1118);
  }
  EXPECT_FALSE(kept.contains(nullptr));
  EXPECT_THROW(kept.getMin(model->createPersistentIntVar(0, 1, 0, nullptr, "z")), QacException);
  kept.clear();
  EXPECT_TRUE(kept.isEmpty());
  EXPECT_FALSE(kept.contains(nx));
}

}  // namespace
