// Global constraints of the modelling layer: builder checks and messages,
// private copies of the caller's arrays, display, clones and removal.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "modelling/constraints/global_constraints.h"
#include "modelling/constraints/logical.h"
#include "modelling/env/env.h"
#include "tests/modelling/constraints/refusals.h"
#include "modelling/env/ids.h"

namespace {

class GlobalsTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  static std::string text(const QorExtractableI* x) {
    std::ostringstream os;
    x->display(os);
    return os.str();
  }
  static std::string firstLine(const QorExtractableI* x) {
    const std::string s = text(x);
    return s.substr(0, s.find('\n'));
  }
  QorIntArray ints(std::initializer_list<long> values) {
    QorIntArray a(env, 0);
    for (long v : values) a.add(v);
    return a;
  }
  QorIntExprArray exprs(long n) {
    QorIntExprArray a(env, 0);
    for (long i = 0; i < n; ++i) a.add(QorIntVar(env, 0, 5));
    return a;
  }
  QorIntVarArray vars(long n) { return QorIntVarArray(env, n, 0, 5); }

  QorEnv env;
};

TEST_F(GlobalsTest, BuildersRefuseBadArraysWithTheirMessages) {
  QorIntExprArray none;
  ExpectRefusals({
      {"distribute, values and cards differ", [&] { QorDistribute(env, exprs(4), ints({0, 1, 2}), exprs(2)); },
       "QorDistribute: invalid array sizes"},
      {"distribute, empty cards", [&] { QorDistribute(env, none, exprs(2)); }, "Using empty handle."},
      {"abstraction sizes", [&] { QorIntAbstraction(env, vars(3), vars(4), ints({1}), 0); },
       "QorIntAbstraction: invalid array sizes"},
      {"boolean abstraction sizes", [&] { QorBoolIntAbstraction(env, QorBoolVarArray(env, 0), vars(1), ints({1})); },
       "QorBoolIntAbstraction: invalid array sizes"},
      {"abstraction function, variables before values",
       [&] { QorAbstraction(env, QorIntVarArray(), vars(1), QorIntArray(), 0); },
       "Using empty QorIntVarArray handle."},
      {"abstraction function, empty values", [&] { QorAbstraction(env, vars(1), vars(1), QorIntArray(), 0); },
       "Using empty QorIntArray handle."},
      {"sequence cards and values", [&] { QorSequence(env, 0, 1, 2, vars(3), ints({}), vars(2)); },
       "QorSequence: invalid array sizes"},
      {"pack where and weight", [&] { QorPack(env, exprs(1), exprs(3), ints({1, 2})); },
       "QorPack: Where and weight arrays have different size"},
      {"pack empty where", [&] { QorPack(env, exprs(1), none, 4L); }, "Using empty handle."},
      {"sub-circuit env", [&] { QorSubCircuit(QorEnv(static_cast<QorEnvI*>(nullptr)), exprs(2)); },
       "QorSubCircuit: env is an empty handle"},
      {"sub-circuit next", [&] { QorSubCircuit(env, none); }, "QorSubCircuit: next is an empty handle"},
      {"member, expression before values", [&] { QorMember(env, QorNumExprArg(), QorNumArray()); },
       "Using empty QorNumExpr handle."},
      {"integer member values", [&] { QorAllowedAssignments(env, QorIntVar(env, 0, 1), QorIntArray()); },
       "Using empty QorIntArray handle."},
      {"strong without variables", [&] { QorStrong(env, QorIntVarArray()); }, "Using empty handle."},
  });
}

TEST_F(GlobalsTest, SizesTheBuildersLeaveAlone) {
  EXPECT_NO_THROW(QorDistribute(env, exprs(4), ints({}), exprs(2)));
  EXPECT_NO_THROW(QorIntAbstraction(env, vars(3), vars(4), ints({}), 0));
  EXPECT_NO_THROW(QorSequence(env, 0, 1, 2, vars(3), ints({}), vars(0)));
  EXPECT_NO_THROW(QorInverse(env, exprs(3), exprs(5)));
  EXPECT_NO_THROW(QorPack(env, QorIntExprArray(env, 0), exprs(3), ints({1, 2, 3})));
}

TEST_F(GlobalsTest, BuildersKeepCopiesOfTheCallersArrays) {
  QorIntExprArray cards = exprs(2), xs = exprs(3);
  QorIntArray values = ints({4, 7});
  QorDistribute d(env, cards, values, xs, "d");
  xs.add(QorIntVar(env, 0, 1));
  values[0] = 9;
  EXPECT_EQ(d.getImpl()->getVarArray().getSize(), 3);
  EXPECT_EQ(d.getImpl()->getVarArray()[0], xs[0]);
  EXPECT_EQ(d.getImpl()->getValueArray()[0], 4);

  QorIntArray weight = ints({2, 3});
  QorPack p(env, exprs(2), exprs(2), weight);
  weight[1] = 0;
  EXPECT_EQ(p.getImpl()->getWeight()[1], 3);
  QorPack sized(env, exprs(1), exprs(4), 5L), ones(env, exprs(1), exprs(4));
  for (long i = 0; i < 4; ++i) {
    EXPECT_EQ(sized.getImpl()->getWeight()[i], 5);
    EXPECT_EQ(ones.getImpl()->getWeight()[i], 1);
  }
}

TEST_F(GlobalsTest, DisplayWritesTheFieldsInOrder) {
  QorSequence s(env, 1, 2, 3, vars(2), ints({1}), vars(1), "seq");
  const std::string shown = text(s.getImpl());
  std::vector<std::string> labels;
  std::istringstream in(shown);
  for (std::string line; std::getline(in, line);) labels.push_back(line.substr(0, line.find(' ', 2)));
  EXPECT_EQ(labels, (std::vector<std::string>{"QorSequenceI", "  _nbMin", "  _nbMax", "  _seqWidth", "  _varArray",
                                               "  _valueArray", "  _cardVarArray"}));
  EXPECT_EQ(firstLine(s.getImpl()), "QorSequenceI (seq)");

  QorConstraint strict = QorStrictLexicographic(env, exprs(2), exprs(2));
  QorConstraint plain = QorLexicographic(env, exprs(2), exprs(2));
  EXPECT_NE(text(strict.getImpl()).find("  _strict 1\n"), std::string::npos);
  EXPECT_NE(text(plain.getImpl()).find("  _strict 0\n"), std::string::npos);

  QorConstraint sc = QorSubCircuit(env, exprs(2));
  EXPECT_EQ(firstLine(sc.getImpl()), "QorSubCircuitI (" + std::to_string(sc->getId()) + ")");
}

TEST_F(GlobalsTest, PackShowsUsedOnlyWhenItHasOne) {
  QorIntVar used(env, 0, 2);
  QorPack without(env, exprs(2), exprs(2), ints({1, 1}), "p");
  QorPack with(env, exprs(2), exprs(2), ints({1, 1}), used, "q");
  auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
  EXPECT_EQ(lines(text(without.getImpl())), 4);
  EXPECT_EQ(lines(text(with.getImpl())), 5);
  EXPECT_EQ(firstLine(without.getImpl()), "QorPackI (p)");
}

TEST_F(GlobalsTest, ClonesHaveNoNameAndTheClonesOfTheirElements) {
  QorIntArray values = ints({0, 2});
  QorDistribute d(env, exprs(2), values, exprs(3), "d");
  QorIntVar x(env, 0, 4);
  QorConstraint member = QorMember(env, x, ints({1, 3}));
  QorEnv target;
  {
    auto* k = static_cast<QorDistributeI*>(target.getImpl()->getClone(d.getImpl()));
    EXPECT_EQ(k->getName(), nullptr);
    EXPECT_EQ(k->getValueArray().getSize(), 2);
    EXPECT_EQ(k->getVarArray()[0]->getEnv(), target.getImpl());
    EXPECT_NE(k->getVarArray()[0], d.getImpl()->getVarArray()[0]);
    // A member's clone keeps the very same expression.
    auto* m = static_cast<QorIntArrayMemberI*>(member->makeClone(target.getImpl()));
    EXPECT_EQ(m->getExpr(), x.getImpl());
    EXPECT_NE(m->getElements().getImpl(), static_cast<QorIntArrayMemberI*>(member.getImpl())->getElements().getImpl());
  }
  target.end();
}

TEST_F(GlobalsTest, NotMemberWrapsAnUnnamedMember) {
  QorIntVar x(env, 0, 4);
  QorConstraint c = QorForbiddenAssignments(env, x, ints({1}));
  ASSERT_TRUE(c->isType(QorNotI::GetTypeInfo()));
  EXPECT_NE(text(c.getImpl()).find("QorIntArrayMemberI"), std::string::npos);
}

TEST_F(GlobalsTest, LexicographicLosesRemovedElementsAndSpreadGoesWithItsMean) {
  QorIntVar a(env, 0, 3), b(env, 0, 3), c(env, 0, 3);
  QorIntExprArray first(env, 0), second(env, 0);
  first.add(a), first.add(b), second.add(c), second.add(b);
  QorConstraint lex = QorLexicographic(env, first, second);
  a.getImpl()->end();
  auto* l = static_cast<QorLexicographicI*>(lex.getImpl());
  EXPECT_EQ(l->getFirst().getSize(), 1);
  EXPECT_EQ(l->getSecond().getSize(), 2);

  QorIntVar mean(env, 0, 3), deviation(env, 0, 3);
  QorIntExprArray xs(env, 0);
  xs.add(b), xs.add(c);
  QorConstraint spread = QorSpread(env, xs, mean, deviation);
  const long id = spread->getId();
  c.getImpl()->end();
  EXPECT_EQ(static_cast<QorSpreadI*>(spread.getImpl())->getExprArray().getSize(), 1);
  mean.getImpl()->end();
  EXPECT_TRUE(env.getImpl()->getIdManager()->isFree(id));
}

TEST_F(GlobalsTest, CopyIfNonNull) {
  EXPECT_EQ(CopyIfNonNull(QorIntArray()).getImpl(), nullptr);
  QorIntArray a = ints({1, 2, 3});
  QorIntArray b = CopyIfNonNull(a);
  ASSERT_NE(b.getImpl(), a.getImpl());
  ASSERT_EQ(b.getSize(), 3);
  EXPECT_EQ(b[2], 3);
}

}  // namespace
