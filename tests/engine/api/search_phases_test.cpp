// Evaluators, selectors, choosers and search phases of the modelling layer:
// builders, their refusals, ownership and printing.
#include "engine/api/search_phases.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/api/qorcp_engine.h"
#include "engine/api/qorsolver.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"

namespace {

class SearchPhaseObjects : public ::testing::Test {
 protected:
  ~SearchPhaseObjects() override { env.end(); }
  QorIntVarArray vars(long n) {
    QorIntVarArray a(env, 0);
    for (long i = 0; i < n; ++i) a.add(QorIntVar(env, 0, 9, ("x" + std::to_string(i)).c_str()));
    return a;
  }
  static std::string text(const QorVarValueSelectorI* s) {
    std::ostringstream os;
    s->print(os);
    return os.str();
  }
  static std::string address(const void* p) {
    std::ostringstream os;
    os << p;
    return os.str();
  }
  // The message of the QorCP::Exception that f raises, or "" when none.
  static std::string refusal(const std::function<void()>& f) {
    try {
      f();
    } catch (const QorCP::Exception& e) {
      EXPECT_EQ(e.getStatus(), -1);
      return e.getMessage();
    }
    return "";
  }
  QorEnv env;
};

// A user evaluator that declares no type of its own.
class UserVarEvalI : public QorIntVarEvalI {
 public:
  explicit UserVarEvalI(QorEnvI* env) : QorIntVarEvalI(env) {}
  double eval(QorCPEngine, QorIntVar) override { return 7; }
};

TEST_F(SearchPhaseObjects, BuiltInEvaluatorsAnswerZeroAndKeepTheirOwnTypes) {
  QorIntVarArray x = vars(1);
  QorIntVarEval varEvals[] = {QorDomainMin(env), QorDomainSize(env), QorVarImpact(env), QorRegretOnMax(env),
                              QorVarLocalImpact(env, 5), QorDichotomy(env, 2), QorRandomVar(env)};
  for (QorIntVarEval& e : varEvals) {
    EXPECT_EQ(e.getImpl()->eval(QorCPEngine(), x(0)), 0.0);
    EXPECT_TRUE(e.getImpl()->isType(QorIntVarEvalI::GetTypeInfo()));
    EXPECT_NE(e.getImpl()->getTypeInfo(), QorIntVarEvalI::GetTypeInfo());
    e.end();
    EXPECT_EQ(e.getImpl(), nullptr);
  }
  QorIntValueEval value = QorValueImpact(env);
  EXPECT_EQ(value.getImpl()->eval(QorCPEngine(), x(0), 3), 0.0);
  EXPECT_STREQ(value.getImpl()->getRttiTypeName(), "QorValueImpactI");
  value.end();
  value.end();  // an empty handle stays empty

  // Explicit evaluations and indexes answer with the root's type; a user
  // evaluator with the abstract one's.
  QorIntVarEval index = QorVarIndex(env, x, -1);
  EXPECT_EQ(index.getImpl()->getTypeInfo(), QorExplicitVarRootI::GetTypeInfo());
  UserVarEvalI* user = new (env.getImpl()) UserVarEvalI(env.getImpl());
  EXPECT_EQ(user->getTypeInfo(), QorIntVarEvalI::GetTypeInfo());
  index.end();
  QorIntVarEval(user).end();
}

TEST_F(SearchPhaseObjects, ExplicitEvaluatorsCopyTheirArraysAndTellIndexesApart) {
  QorIntVarArray x = vars(3);
  QorNumArray evals(env, 3, 1.5, 2.5, 3.5);
  QorIntVarEval e = QorExplicitVarEval(env, x, evals, 9.0);
  auto* root = static_cast<QorExplicitVarRootI*>(e.getImpl());
  evals[1] = 100;  // the evaluator holds a copy
  EXPECT_EQ(root->getNbEval(), 3);
  EXPECT_EQ(root->getEval(1), 2.5);
  EXPECT_EQ(root->getDefaultEval(), 9.0);
  EXPECT_NE(root->getVars().getImpl(), x.getImpl());
  EXPECT_EQ(root->getVars()[2], x[2]);
  e.end();
  evals.end();

  QorIntVarEval ints = QorExplicitVarEval(env, x, QorIntArray(env, 3, 4L, 5L, 6L), 0.0);
  EXPECT_EQ(static_cast<QorExplicitVarRootI*>(ints.getImpl())->getEval(2), 6.0);
  ints.end();

  QorIntVarEval index = QorVarIndex(env, x, -1);
  auto* indexRoot = static_cast<QorExplicitVarRootI*>(index.getImpl());
  EXPECT_EQ(indexRoot->getNbEval(), 0);
  EXPECT_EQ(indexRoot->getDefaultEval(), -1.0);
  EXPECT_EQ(indexRoot->getEval(4), 4.0);
  index.end();

  QorIntVarEval none = QorExplicitVarEval(env, QorIntVarArray(env, 0), QorNumArray(env, 0), 0.0);
  EXPECT_EQ(static_cast<QorExplicitVarRootI*>(none.getImpl())->getNbEval(), 0);
  none.end();

  QorIntValueEval values = QorExplicitValueEval(env, QorIntArray(env, 2, 1L, 2L), QorIntArray(env, 2, 7L, 8L), 0);
  auto* valueImpl = static_cast<QorExplicitValueEvalI*>(values.getImpl());
  EXPECT_EQ(valueImpl->getIntEvals().getSize(), 2);
  EXPECT_EQ(valueImpl->getNumEvals().getImpl(), nullptr);
  values.end();
}

TEST_F(SearchPhaseObjects, EvaluatorBuildersRefuseBadArrays) {
  QorIntVarArray three = vars(3);
  QorIntVarArray withHole = vars(2);
  withHole.add(QorIntVar());
  QorNumArray two(env, 2, 1.0, 2.0);
  QorIntArray ints(env, 2, 1L, 2L);
  struct Case {
    std::function<void()> build;
    const char* message;
  } cases[] = {
      {[&] { QorExplicitVarEval(env, QorIntVarArray(), two, 0); }, "QorIntVarArray is a empty handle"},
      {[&] { QorExplicitVarEval(env, withHole, two, 0); }, "Empty handle in QorIntVarArray"},
      {[&] { QorExplicitVarEval(env, three, QorNumArray(), 0); }, "QorNumArray is a empty handle"},
      {[&] { QorExplicitVarEval(env, three, QorIntArray(), 0); }, "QorIntArray is a empty handle"},
      {[&] { QorExplicitVarEval(env, three, two, 0); }, "Explicit variable evaluator: arrays sizes do not match"},
      {[&] { QorVarIndex(env, withHole, 0); }, "Empty handle in QorIntVarArray"},
      {[&] { QorExplicitValueEval(env, QorIntArray(), two, 0); }, "QorIntArray is a empty handle"},
      {[&] { QorExplicitValueEval(env, ints, QorNumArray(), 0); }, "QorNumArray is a empty handle"},
      {[&] { QorExplicitValueEval(env, QorIntArray(env, 1, 5L), two, 0); },
       "Explicit value evaluator: arrays sizes do not match"},
      {[&] { QorValueIndex(env, QorIntArray(), 0); }, "QorIntArray is a empty handle"},
  };
  for (const Case& c : cases) {
    std::string got;
    try {
      c.build();
    } catch (const QorCP::EmptyHandle& e) {
      got = std::string("empty:") + e.getMessage();
    } catch (const QorCP::Exception& e) {
      got = e.getMessage();
    }
    const bool emptyKind = std::string(c.message).find("arrays sizes") == std::string::npos;
    EXPECT_EQ(got, (emptyKind ? "empty:" : "") + std::string(c.message));
  }
}

TEST_F(SearchPhaseObjects, SelectorBuildersSetTheirFieldsAndRefuseBadParameters) {
  QorIntVarEval size = QorDomainSize(env);
  QorIntValueEval value = QorValue(env);
  QorVarSelector a = QorSelectSmallest(size);
  QorVarSelector b = QorSelectSmallest(size, 0);
  QorVarSelector c = QorSelectLargest(1, size);
  QorValueSelector d = QorSelectLargest(value, 0.5);
  EXPECT_EQ(a.getImpl()->isSmallest(), 1);
  EXPECT_EQ(a.getImpl()->getSelectionType(), AbsoluteTolerance);
  EXPECT_EQ(b.getImpl()->getParameter(), a.getImpl()->getParameter());
  EXPECT_EQ(c.getImpl()->isSmallest(), 0);
  EXPECT_EQ(c.getImpl()->getSelectionType(), MinNumber);
  EXPECT_EQ(c.getImpl()->getParameter(), 1.0);
  EXPECT_EQ(d.getImpl()->getParameter(), 0.5);
  EXPECT_EQ(d.getImpl()->getEvaluator(), value.getImpl());
  EXPECT_EQ(d.getImpl()->ownsEvaluator(), 0);

  EXPECT_EQ(refusal([&] { QorSelectSmallest(0.5, size); }), "QorSelectSmallest - minNumber must be greater than 0");
  EXPECT_EQ(refusal([&] { QorSelectLargest(size, -0.1); }), "QorSelectLargest - tolerance must be positive");
  EXPECT_EQ(refusal([&] { QorSelectLargest(0, value); }), "QorSelectLargest - minNumber must be greater than 0");
  EXPECT_EQ(refusal([&] { QorSelectSmallest(QorIntVarEval(), -1.0); }),
            "QorSelectSmallest - empty QorIntVarEval handle");
  EXPECT_EQ(refusal([&] { QorSelectLargest(QorIntValueEval()); }), "QorSelectLargest - empty QorIntValueEval handle");

  // Ending a plain selector leaves its evaluator alive.
  a.end();
  b.end();
  c.end();
  d.end();
  EXPECT_EQ(size.getImpl()->eval(QorCPEngine(), QorIntVar()), 0.0);
  size.end();
  value.end();
}

TEST_F(SearchPhaseObjects, RandomSelectorsOwnTheirEvaluator) {
  QorVarSelector r = QorSelectRandomVar(env);
  EXPECT_TRUE(r.getImpl()->getEvaluator()->isType(QorRandomVarI::GetTypeInfo()));
  EXPECT_EQ(r.getImpl()->ownsEvaluator(), 1);
  EXPECT_EQ(r.getImpl()->isSmallest(), 0);
  QorValueSelector v = QorSelectRandomValue(env);
  EXPECT_TRUE(v.getImpl()->getEvaluator()->isType(QorRandomValueI::GetTypeInfo()));
  // The environment's memory comes back whole once both are ended.
  r.end();
  v.end();
  EXPECT_EQ(r.getImpl(), nullptr);
}

TEST_F(SearchPhaseObjects, SelectorsPrintByTheirSelectionType) {
  QorIntVarEval size = QorDomainSize(env);
  QorVarSelector s = QorSelectSmallest(3, size);
  EXPECT_EQ(text(s.getImpl()), "QorSelectSmallest(3, " + address(s.getImpl()) + ")");
  s.getImpl()->setName("s");
  EXPECT_EQ(text(s.getImpl()), "QorSelectSmallest(3, s)");
  s.getImpl()->setName(nullptr);
  EXPECT_STREQ(s.getImpl()->getName(), "s");
  s.end();

  struct Case {
    long smallest;
    QorSelectionType type;
    double parameter;
    const char* printed;
  } cases[] = {
      {0, AbsoluteTolerance, 0.5, "QorSelectLargest(s, 0.5)"},
      {0, RelativeTolerance, 0.25, "QorSelectLargest(s, 25%)"},
      {1, MinNumber, 2, "QorSelectSmallest(2, s)"},
      {1, RelativeMinNumber, 0.1, "QorSelectSmallest(10%, s)"},
      {1, QorSelectionType(7), 1, ""},
  };
  for (const Case& c : cases) {
    QorVarSelectorI* sel =
        new (env.getImpl()) QorVarSelectorI(env.getImpl(), size.getImpl(), 0, c.smallest, c.parameter, c.type, "s");
    EXPECT_EQ(text(sel), c.printed);
    QorVarSelector(sel).end();
  }
  size.end();
}

TEST_F(SearchPhaseObjects, ChoosersKeepTheirSelectorsInOrderWithoutOwningThem) {
  QorIntVarEval size = QorDomainSize(env);
  QorIntVarEval min = QorDomainMin(env);
  QorArray<QorVarSelector> sels(env, 0);
  sels.add(QorSelectSmallest(size));
  sels.add(QorSelectLargest(min));
  sels.add(QorSelectRandomVar(env));
  QorIntVarChooser chooser(sels);
  auto* impl = static_cast<QorIntVarEvalChooserI*>(chooser.getImpl());
  ASSERT_EQ(impl->getSize(), 3);
  for (long i = 0; i < 3; ++i) EXPECT_EQ(impl->getSelector(i), sels[i].getImpl());
  EXPECT_EQ(impl->choose(QorCPEngine(), QorIntVarArray()), -1);
  chooser.end();
  EXPECT_EQ(sels[1].getImpl()->getEvaluator(), min.getImpl());

  QorIntValueChooser one(QorSelectSmallest(QorValue(env)));
  EXPECT_EQ(static_cast<QorIntValueEvalChooserI*>(one.getImpl())->getSize(), 1);
  QorIntValueChooser none(env, QorArray<QorValueSelector>(env, 0));
  EXPECT_EQ(static_cast<QorIntValueEvalChooserI*>(none.getImpl())->getSize(), 0);
  EXPECT_EQ(refusal([] { QorIntVarChooser refused{QorVarSelector()}; }), "QorIntVarChooser - empty selector handle");
}

TEST_F(SearchPhaseObjects, PhaseBuildersRefuseEmptyHandlesInOrder) {
  QorIntVarArray x = vars(2);
  QorIntVarChooser vc(QorSelectSmallest(QorDomainSize(env)));
  QorIntValueChooser wc(QorSelectSmallest(QorValue(env)));
  const std::string p = "QorSearchPhase::QorSearchPhase - ";
  EXPECT_EQ(refusal([&] { QorSearchPhase(env, QorIntVarArray(), vc, wc); }), p + "empty QorIntVarArray handle");
  EXPECT_EQ(refusal([&] { QorSearchPhase(env, x, QorIntVarChooser(), wc); }), p + "empty QorIntVarChooser handle");
  EXPECT_EQ(refusal([&] { QorSearchPhase(env, x, vc, QorIntValueChooser()); }),
            p + "empty QorIntValueChooser handle");
  EXPECT_EQ(refusal([&] { QorSearchPhase(env, QorIntVarArray()); }), p + "empty QorIntVarArray handle");
  EXPECT_EQ(refusal([&] { QorSearchPhase(env, QorIntVarChooser(), QorIntValueChooser()); }),
            p + "empty QorIntVarChooser handle");
  EXPECT_EQ(refusal([&] { QorSearchPhase(QorEnv(static_cast<QorEnvI*>(nullptr)), x); }), p + "empty QorEnv handle");
}

TEST_F(SearchPhaseObjects, PhasesCopyTheirVariablesKeepOneNameAndPrint) {
  QorIntVarArray x = vars(12);
  QorSearchPhase plain(env, x);
  EXPECT_EQ(plain.getImpl()->getKind(), 0u);
  EXPECT_NE(plain.getImpl()->getVars().getImpl(), x.getImpl());
  EXPECT_EQ(plain._getName(), nullptr);
  plain._setName("first");
  plain._setName("second");
  EXPECT_STREQ(plain._getName(), "second");
  std::ostringstream os;
  plain.getImpl()->print(os);
  std::ostringstream expected;
  expected << "  > Vars = [";
  for (long i = 0; i < 12; ++i) {
    if (i) expected << "," << (i == 10 ? "\n" : " ");
    x[i]->display(expected);
  }
  expected << "]\n  > Variable selection 0\n  > Value selection 0\n";
  EXPECT_EQ(os.str(), expected.str());
  plain.end();
  EXPECT_EQ(plain.getImpl(), nullptr);

  QorIntVarChooser vc(QorSelectSmallest(QorDomainSize(env)));
  QorIntValueChooser wc(QorSelectSmallest(QorValue(env)));
  QorSearchPhase all(env, vc, wc);
  std::ostringstream os2;
  all.getImpl()->print(os2);
  EXPECT_EQ(os2.str(), "  > Vars = <all>\n  > Variable selection with varChooser: " + address(vc.getImpl()) +
                           "\n  > Value selection with valueChooser: " + address(wc.getImpl()) + "\n");
  all.end();

  QorSearchPhase empty(env, QorIntVarArray(env, 0));
  std::ostringstream os3;
  empty.getImpl()->print(os3);
  EXPECT_EQ(os3.str().substr(0, 14), "  > Vars = []\n");
  empty.end();

  QorSearchPhaseI* statuses =
      new (env.getImpl()->getGeneralAllocator()) QorSearchPhaseI(env.getImpl()->getGeneralAllocator(),
                                                                 QorSearchPhaseI::SetStatusesPhase, x, nullptr, nullptr);
  std::ostringstream os4;
  statuses->print(os4);
  EXPECT_EQ(os4.str().substr(0, 31), "  > Set Statuses, Intervals = [");
  QorSearchPhase(statuses).end();
}

}  // namespace
