// The CP solver object over engine models built directly: searches, status,
// objective, lookups by name, reports, exceptions and numeric conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "engine/api/qorsolver.h"
#include "engine/core/base/exception.h"
#include "engine/core/engine/engine_state.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/model.h"
#include "engine/model/objective.h"
#include "engine/model/var_nodes.h"
#include "modelling/env/properties.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/model.h"

namespace {

class SolverTest : public ::testing::Test {
 protected:
  SolverTest() : cp(env), impl(cp.getImpl()), model(impl->getLayerModel()) {}
  ~SolverTest() override {
    cp.end();
    env.end();
  }

  QacLaObject* intVar(long lb, long ub, const char* name) { return model->createPersistentIntVar(lb, ub, 0, nullptr, name); }
  void add(QacLaObject* constraint) { model->add(constraint); }
  // Two variables over 0..3 and one constraint between them.
  void pair(QacLaObject* (QacLaModel::*relation)(QacLaObject*, QacLaObject*, const char*)) {
    QacLaObject* x = intVar(0, 3, "x");
    QacLaObject* y = intVar(0, 3, "y");
    add((model->*relation)(x, y, nullptr));
    impl->layerModelChanged();
  }
  long countSolutions() {
    long n = 0;
    cp._startNewSearch();
    while (cp._next()) ++n;
    cp._endSearch();
    return n;
  }
  long valueOf(const char* name) {
    return impl->getCurrentEngineState()->getValue(impl->getLayerIntVarSafely(name, "test"));
  }

  QorEnv env;
  QorCP cp;
  QorCPI* impl;
  QacLaModel* model;
};

struct SearchCase {
  const char* name;
  QacLaObject* (QacLaModel::*relation)(QacLaObject*, QacLaObject*, const char*);
  long solutions;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

const SearchCase searchCases[] = {
    {"different", &QacLaModel::createDiff, 12},
    {"less", &QacLaModel::createLess, 6},
    {"equal", &QacLaModel::createEqual, 4},
};

class SolverSearchTest : public SolverTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SolverSearchTest, NextVisitsEverySolutionAndEachHoldsTheConstraint) {
  pair(GetParam().relation);
  long n = 0;
  cp._startNewSearch();
  while (cp._next()) {
    ++n;
    const long x = valueOf("x");
    const long y = valueOf("y");
    if (GetParam().relation == &QacLaModel::createDiff) EXPECT_NE(x, y);
    if (GetParam().relation == &QacLaModel::createLess) EXPECT_LT(x, y);
    if (GetParam().relation == &QacLaModel::createEqual) EXPECT_EQ(x, y);
  }
  cp._endSearch();
  EXPECT_EQ(n, GetParam().solutions);
  // A second search over the same model finds the same solutions.
  EXPECT_EQ(countSolutions(), GetParam().solutions);
}

INSTANTIATE_TEST_SUITE_P(Relations, SolverSearchTest, ::testing::ValuesIn(searchCases));

TEST_F(SolverTest, StatusFollowsTheSolve) {
  EXPECT_EQ(cp.getStatus(), QorAlgorithm::Unknown);
  QacLaObject* x = intVar(0, 10, "x");
  QacLaObject* y = intVar(0, 10, "y");
  add(model->createLessOrEqual(model->createPlus(x, y), model->createConstant(12)));
  add(model->createObjective(0, model->createPlus(model->createTimes(model->createConstant(3), x), y)));
  impl->layerModelChanged();
  ASSERT_TRUE(cp._solve());
  EXPECT_EQ(cp.getStatus(), QorAlgorithm::Optimal);
  EXPECT_TRUE(impl->hasObjective());
  EXPECT_EQ(impl->getObjSense(), -1);
  // Stepping through the improving solutions ends on the optimum.
  double last = -1;
  cp._startNewSearch();
  EXPECT_EQ(cp.getStatus(), QorAlgorithm::Unknown);
  while (cp._next()) {
    const double value = impl->getCurrentEngineState()->getObjValue(0);
    EXPECT_GT(value, last);
    last = value;
    EXPECT_EQ(value, 3 * valueOf("x") + valueOf("y"));
  }
  cp._endSearch();
  EXPECT_EQ(last, 32);
}

TEST_F(SolverTest, SolveWithoutObjectiveIsFeasibleAndWithoutSolutionInfeasible) {
  pair(&QacLaModel::createLess);
  ASSERT_TRUE(cp._solve());
  EXPECT_EQ(cp.getStatus(), QorAlgorithm::Feasible);
  EXPECT_FALSE(impl->hasObjective());
  EXPECT_THROW(impl->getObjSense(), QorAlgorithm::NoObjectiveException);

  QorCP other(env);
  QacLaModel* m = other.getImpl()->getLayerModel();
  QacLaObject* a = m->createPersistentIntVar(0, 1, 0, nullptr, "a");
  m->add(m->createGreater(a, m->createConstant(4)));
  other.getImpl()->layerModelChanged();
  EXPECT_FALSE(other._solve());
  EXPECT_EQ(other.getStatus(), QorAlgorithm::Infeasible);
  other.end();
}

TEST_F(SolverTest, EngineErrorsReachTheHandleTranslated) {
  pair(&QacLaModel::createLess);
  ASSERT_TRUE(cp._solve());
  // No objective: the engine's own error, with its code.
  try {
    impl->getObjBound(0);
    FAIL();
  } catch (const QorCPException& e) {
    EXPECT_EQ(e.getStatus(), 1127);
    EXPECT_STREQ(e.getMessage(), "Model has no objective.");
  }
}

TEST_F(SolverTest, EmptyHandlesAreRefusedWithTheirMessage) {
  QorCP empty;
  const std::function<void()> calls[] = {
      [&] { empty._solve(); },
      [&] { empty._startNewSearch(); },
      [&] { empty._setParameter("TimeLimit", 1.0); },
      [&] { empty._getInfo("SolveTime"); },
      [&] { empty._printInformation(); },
  };
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const QorCP::EmptyHandle& e) {
      EXPECT_STREQ(e.getMessage(), "QorCP is an empty handle");
      EXPECT_EQ(e.getStatus(), -1);
    }
  }
}

TEST_F(SolverTest, FromAlgorithmAcceptsOnlySolverObjects) {
  EXPECT_EQ(QorCP::FromAlgorithm(impl).getImpl(), impl);
  EXPECT_EQ(QorCP::FromAlgorithm(nullptr).getImpl(), nullptr);
}

TEST_F(SolverTest, AHandleOnAModelRecordsItWithoutExtracting) {
  QorModel m(env);
  QorCP onModel(m);
  EXPECT_EQ(onModel.getImpl()->getUserModel(), m.getImpl());
  EXPECT_EQ(onModel.getImpl()->getLayerModel()->getNextId(), 0);
  onModel.end();
}

TEST_F(SolverTest, ALocationKeepsItsOwnCopyOfTheFileName) {
  QorIntVar v(env, 0, 1);
  std::string file = "plant.mod";
  cp.setLocation(v, file.c_str(), 12);
  file = "changed";
  const QorNamedPropertyI* p = v.getImpl()->getProperty("QorLocationI");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->isType(QorNamedLocationPropertyI::GetTypeInfo()));
  const QorLocationI& where = static_cast<const QorNamedLocationPropertyI*>(p)->getValue();
  EXPECT_STREQ(where.file, "plant.mod");
  EXPECT_EQ(where.line, 12);
  EXPECT_THROW(cp.setLocation(QorExtractable(), "a.mod", 1), QorCP::EmptyHandle);
}

// --- lookups by name ---

TEST_F(SolverTest, NamedLookupsCheckKindAndConversion) {
  pair(&QacLaModel::createLess);
  // Not converted before a search.
  EXPECT_THROW(impl->getLayerIntVarSafely("x", "QorCP::getValue"), QorCP::ObjectNotExtracted);
  cp._startNewSearch();
  ASSERT_TRUE(cp._next());
  EXPECT_NE(impl->getLayerIntVarSafely("x", "QorCP::getValue"), nullptr);
  struct Missing {
    std::function<const QacLaObject*()> lookup;
    const char* printed;
  };
  const Missing missing[] = {
      {[&] { return impl->getLayerIntVarSafely("z", "m"); }, "No such int var: z"},
      {[&] { return impl->getLayerIntervalSafely("x", "m"); }, "No such interval var: x"},
      {[&] { return impl->getLayerFloatVarSafely("x", "m"); }, "No such float var: x"},
      {[&] { return impl->getLayerObjectSafely(static_cast<const char*>(nullptr), "m"); }, "No such var: "},
  };
  for (const Missing& m : missing) {
    try {
      m.lookup();
      ADD_FAILURE() << m.printed;
    } catch (const QorCP::NoSuchXException& e) {
      std::ostringstream os;
      e.print(os);
      EXPECT_EQ(os.str(), m.printed);
    }
  }
  cp._endSearch();
  EXPECT_THROW(impl->getLayerObjectByName(nullptr), QorCP::Exception);
  EXPECT_THROW(impl->getLayerObjectByName("nothing"), QacException);
}

// --- reports ---

TEST_F(SolverTest, ReportsWriteTheirLabelledLines) {
  pair(&QacLaModel::createLess);
  ASSERT_TRUE(cp._solve());
  std::ostringstream portable;
  cp._printPortableInformation(portable);
  const std::string p = portable.str();
  for (const char* label : {"Number of branches      : ", "Number of fails         : ",
                            "Number of choice points : ", "Number of variables     : 2\n",
                            "Number of constraints   : "})
    EXPECT_NE(p.find(label), std::string::npos) << label << " in\n" << p;

  std::ostringstream all;
  cp._printInformation(all);
  EXPECT_NE(all.str().find("Time in last solve      : "), std::string::npos) << all.str();
  EXPECT_NE(all.str().find("Total time spent in CP  : "), std::string::npos);
  EXPECT_NE(all.str().find("Engine memory usage     : "), std::string::npos);

  cp._setParameter("TimeDisplay", "NoTime");
  cp._setParameter("MemoryDisplay", "Off");
  std::ostringstream quiet;
  cp._printInformation(quiet);
  EXPECT_EQ(quiet.str().find("Time in last solve"), std::string::npos) << quiet.str();
  EXPECT_EQ(quiet.str().find("Engine memory usage"), std::string::npos);
  EXPECT_NE(quiet.str().find("Number of variables     : 2\n"), std::string::npos);
}

// --- exceptions ---

TEST(SolverExceptions, PrintedForms) {
  struct Case {
    std::function<void(std::ostream&)> print;
    const char* text;
  };
  const QorCP::ObjectNotExtracted bare(static_cast<const QorCPI*>(nullptr), nullptr, nullptr);
  const QorCP::ObjectNotExtracted named(static_cast<const QorCPI*>(nullptr), nullptr, "QorCP::getValue");
  const QorCP::NoSuchParameterException emptyName("(empty name)");
  const QorCP::VariableShouldBeInteger integer("QorCPEngine::getMin");
  const QorCP::ConflictRefinerNotAddedCt notAdded(nullptr);
  const Case cases[] = {
      {[&](std::ostream& os) { bare.print(os); }, "Zentra Error : the argument has not been extracted\n"},
      {[&](std::ostream& os) { named.print(os); },
       "Zentra Error : the argument has not been extracted in QorCP::getValue\n"},
      {[&](std::ostream& os) { emptyName.print(os); }, "No such parameter: (empty name)"},
      {[&](std::ostream& os) { integer.print(os); },
       "Zentra Error : the variable should be of type integer in QorCPEngine::getMin\n"},
      {[&](std::ostream& os) { notAdded.print(os); }, "Constraint was not added to the model:  "},
      {[&](std::ostream& os) { os << QorCP::Callback::Solution << ' ' << QorCP::Callback::Reason(42); },
       "Solution Unknown"},
  };
  for (const Case& c : cases) {
    std::ostringstream os;
    c.print(os);
    EXPECT_EQ(os.str(), c.text);
  }
}

TEST(SolverExceptions, AMissingNameMarksTheStreamBad) {
  const QorCP::NoSuchInfoException e(nullptr);
  std::ostringstream os;
  e.print(os);
  EXPECT_EQ(os.str(), "No such info: ");
  EXPECT_TRUE(os.bad());
}

TEST(SolverExceptions, ACopyKeepsItsOwnName) {
  std::string name = "Workers";
  auto* original = new QorCP::NoSuchParameterException(name.c_str());
  name[0] = 'X';
  const QorCP::NoSuchParameterException copy(*original);
  delete original;
  EXPECT_STREQ(copy.getName(), "Workers");
}

TEST(SolverExceptions, TranslationKeepsCodeAndTextOrMakesAMemoryException) {
  EXPECT_THROW(QacTranslateExceptionToQor(QacException(QacNoMoreMemoryCode, "m")), QorMemoryException);
  EXPECT_THROW(QacTranslateExceptionToQor(QacException(QacTooLargeBlockCode, "m")), QorMemoryException);
  try {
    QacTranslateExceptionToQor(QacException(1092, "No solve engine exists."));
  } catch (const QorCP::Exception& e) {
    EXPECT_EQ(e.getStatus(), 1092);
    EXPECT_STREQ(e.getMessage(), "No solve engine exists.");
    EXPECT_NE(dynamic_cast<const QorCPException*>(&e), nullptr);
  }
}

// --- numeric conversions ---

TEST(SolverNumbers, IntegerTestsAtTheExactLimit) {
  EXPECT_TRUE(QorCPI::isInteger(-9007199254740991.0));
  EXPECT_FALSE(QorCPI::isInteger(9007199254740992.0));
  EXPECT_FALSE(QorCPI::isInteger(2.5));
  EXPECT_TRUE(QorCPI::isOverflow(9007199254740992.0));
  EXPECT_FALSE(QorCPI::isOverflow(-9007199254740991.0));
  EXPECT_TRUE(QorCPI::isOverflow(NAN));
  EXPECT_EQ(QorCPI::getInt(-42.0), -42);
  struct Bad {
    double x;
    const char* message;
  };
  for (const Bad& b : {Bad{2.5, "QorNum is not integer"}, Bad{9007199254740992.0, "QorNum is not integer"},
                       Bad{1e19, "QorNum is out of integer range"}, Bad{NAN, "QorNum is out of integer range"}}) {
    try {
      QorCPI::getInt(b.x);
      ADD_FAILURE() << b.x;
    } catch (const QorCP::Exception& e) {
      EXPECT_STREQ(e.getMessage(), b.message) << b.x;
    }
  }
}

}  // namespace
