// The global constraints over collected maps hold their operands: display,
// visit order, use counts of counted operands, clones and the failures of
// their constructors and evaluation.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/api/kalcp_globals.h"
#include "engine/api/kalcp_maps.h"
#include "tests/engine/api/kal_map_fixture.h"
#include "language/tuples/tuple_expr_ops.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/symbol_expr.h"

namespace {

class ChildRecorder : public QorExtractableVisitor {
 public:
  void visitChildren(QorExtractableI*, QorExtractableI* child) override { children.push_back(child); }
  void visitChildren(QorExtractableI*, QorExtractableArray array) override {
    for (long k = 0; k < array.getSize(); ++k) children.push_back(array[k]);
  }
  std::vector<QorExtractableI*> children;
};

std::string text(const QorExtractableI* x) {
  std::ostringstream os;
  x->display(os);
  return os.str();
}

std::string address(const void* p) {
  std::ostringstream os;
  os << p;
  return os.str();
}

class KalGlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QorEnvI* e = env.getImpl();
    m1 = new (e) ListMapI(e, std::vector<QorIntExprI*>{});
    m2 = new (e) ListMapI(e, std::vector<QorIntExprI*>{});
    m3 = new (e) ListMapI(e, std::vector<double>{}, QorNumCollectedMap::Int);
    x = QorIntVar(env, 0, 9, "x");
    y = QorIntVar(env, 0, 9, "y");
    k = QorIntVar(env, 1, 3, "k");
  }
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorIntExprArray pair() const {
    QorIntExprArray a(env, 0);
    a.add(QorNumExprArg(x.getImpl()));
    a.add(QorNumExprArg(y.getImpl()));
    return a;
  }

  QorEnv env;
  ListMapI* m1 = nullptr;
  ListMapI* m2 = nullptr;
  ListMapI* m3 = nullptr;
  QorIntVar x, y, k;
};

TEST_F(KalGlobalsTest, DisplayWritesHeaderThenOneLinePerField) {
  QorIntExprI* kk = k.getImpl();
  std::string a1 = address(m1), a2 = address(m2), a3 = address(m3), ak = address(kk);
  struct Case {
    std::function<QorExtractableI*()> make;
    std::string fields;
  };
  const Case cases[] = {
      {[&] { return new (e()) QorAllDiffCollectedMapI(e(), m1, "c"); }, "QorAllDiffCollectedMapI (c)\n  _collectedMap " + a1 + "\n"},
      {[&] { return new (e()) QorSubCircuitCollectedMapI(e(), m1, "c"); }, "QorSubCircuitCollectedMapI (c)\n  _collectedMap " + a1 + "\n"},
      {[&] { return new (e()) QorStandardDeviationCollectedMapI(e(), m3, "c"); },
       "QorStandardDeviationCollectedMapI (c)\n  _collectedMap " + a3 + "\n"},
      {[&] { return new (e()) QorAllMinDistanceCollectedMapI(e(), m1, QorIntExprArg(), "c"); },
       "QorAllMinDistanceCollectedMapI (c)\n  _collectedMap " + a1 + "\n  _offset " + address(nullptr) + "\n"},
      {[&] { return new (e()) QorInverseCollectedMapI(e(), m1, m2, "c"); },
       "QorInverseCollectedMapI (c)\n  _collectedMap1 " + a1 + "\n  _collectedMap2 " + a2 + "\n"},
      {[&] { return new (e()) QorLexCollectedMapI(e(), m1, m2, 1, "c"); },
       "QorLexCollectedMapI (c)\n  _collectedMap1 " + a1 + "\n  _collectedMap2 " + a2 + "\n  _strict 1\n"},
      {[&] { return new (e()) QorPackCollectedMapI(e(), m1, m2, m3, "c"); },
       "QorPackCollectedMapI (c)\n  _load " + a1 + "\n  _where " + a2 + "\n  _weight " + a3 + "\n  _numBinUsed " +
           address(nullptr) + "\n"},
      {[&] { return new (e()) QorCountCollectedMapI(e(), m1, QorIntExprArg(kk), "c"); },
       "QorCountCollectedMapI (c)\n  _collectedMap " + a1 + "\n  _value " + ak + "\n"},
      {[&] { return new (e()) QorElementCollectedMapNumExprI(e(), m3, QorIntExprArg(kk), 1, "c"); },
       "QorElementCollectedMapNumExprI (c)\n  _collectedMap " + a3 + "\n  _index " + ak + "\n"},
  };
  for (const Case& c : cases) {
    QorExtractableI* object = c.make();
    EXPECT_EQ(c.fields, text(object));
    delete object;
  }
}

// Errors name the construct they come from without its operands' addresses;
// its own display keeps them.
TEST_F(KalGlobalsTest, ErrorTextsShowTheConstructWithoutAddresses) {
  auto* lex = new (e()) QorLexCollectedMapI(e(), m1, m2, 1, "c");
  auto* element = new (e()) QorElementCollectedMapIntExprI(e(), m3, QorIntExprArg(k.getImpl()), 0, "el");
  auto printed = [](const QorException& error) {
    std::ostringstream os;
    error.print(os);
    return os.str();
  };
  EXPECT_EQ("In QorLexCollectedMapI (c)\n  _strict 1\n\n mismatch size between the two maps. 3 and 4.\n",
            printed(QorNumCollectedMapMismatchSizeException(m1, 3, m2, 4, lex)));
  EXPECT_EQ("In QorElementCollectedMapIntExprI (el)\n\n7 is out of bounds when accessing element in the collected map "
            "indexed with \n default indexing",
            printed(QorNumCollectedMapOutOfBoundException(m3, QorObjectBase(7L), element)));
  EXPECT_NE(std::string::npos, text(lex).find(address(m1)));
  delete element;
  delete lex;
}

TEST_F(KalGlobalsTest, UnnamedObjectShowsItsIdentifierAndTablesShowTheirFlag) {
  for (long compatible : {1L, 0L}) {
    QorTupleSetExprI* tuples = new (e()) StillTupleSetI(e());
    auto* table = new (e()) QorTableConstraintMapI(e(), pair(), QorTupleSetExprArg(tuples), compatible);
    std::string shown = text(table);
    EXPECT_EQ(0u, shown.find("QorTableConstraintMapI (" + std::to_string(table->getId()) + ")\n  _exprs ["));
    EXPECT_NE(std::string::npos, shown.find("\n  _values " + address(tuples) + "\n  _compatible " +
                                            std::to_string(compatible) + "\n"));
    delete table;
  }
}

TEST_F(KalGlobalsTest, VisitsOperandsInTheirOrderAndSkipsPackSizes) {
  QorIntExprI* kk = k.getImpl();
  struct Case {
    const char* title;
    std::function<QorExtractableI*()> make;
    std::vector<QorExtractableI*> expected;
  };
  const Case cases[] = {
      {"allMinDistance with offset", [&] { return new (e()) QorAllMinDistanceCollectedMapI(e(), m1, QorIntExprArg(kk)); },
       {kk, m1}},
      {"allMinDistance without offset",
       [&] { return new (e()) QorAllMinDistanceCollectedMapI(e(), m1, QorIntExprArg()); }, {m1}},
      {"pack with used", [&] { return new (e()) QorPackCollectedMapI(e(), m1, m2, m3, QorIntExprArg(kk)); },
       {m1, m2, kk}},
      {"pack without used", [&] { return new (e()) QorPackCollectedMapI(e(), m1, m2, m3); }, {m1, m2}},
      {"count", [&] { return new (e()) QorCountCollectedMapI(e(), m1, QorIntExprArg(kk)); }, {kk, m1}},
      {"element", [&] { return new (e()) QorElementCollectedMapIntExprI(e(), m1, QorIntExprArg(kk), 0); }, {kk, m1}},
      {"lex", [&] { return new (e()) QorLexCollectedMapI(e(), m2, m1, 0); }, {m2, m1}},
      {"strong over expressions", [&] { return new (e()) QorStrongExprArrayI(e(), pair()); }, {x.getImpl(), y.getImpl()}},
  };
  for (const Case& c : cases) {
    QorExtractableI* object = c.make();
    ChildRecorder seen;
    object->visitSubExtractables(&seen);
    EXPECT_EQ(c.expected, seen.children) << c.title;
    delete object;
  }
}

// Variables ignore releases: the counted operands here are expressions that
// the test keeps alive with a use of its own.
TEST_F(KalGlobalsTest, CountedOperandsHoldOneUseWhileTheObjectLives) {
  QorIntExprI* kk = new (e()) QorIntLinTermI(e(), 3);
  kk->incrExprUsed();
  struct Case {
    const char* title;
    std::function<QorExtractableI*()> make;
  };
  const Case cases[] = {
      {"offset", [&] { return new (e()) QorAllMinDistanceCollectedMapI(e(), m1, QorIntExprArg(kk)); }},
      {"used bins", [&] { return new (e()) QorPackCollectedMapI(e(), m1, m2, m3, QorIntExprArg(kk)); }},
      {"count value", [&] { return new (e()) QorCountCollectedMapI(e(), m1, QorIntExprArg(kk)); }},
      {"element index", [&] { return new (e()) QorElementCollectedMapIntExprI(e(), m1, QorIntExprArg(kk), 0); }},
      {"strong copy", [&] {
         QorIntExprArray a(env, 0);
         a.add(QorNumExprArg(kk));
         auto* c = new (e()) QorStrongExprArrayI(e(), a);
         a.end();
         return c;
       }},
  };
  for (const Case& c : cases) {
    long before = kk->getExprUsed();
    QorExtractableI* object = c.make();
    EXPECT_EQ(before + 1, kk->getExprUsed()) << c.title;
    delete object;
    EXPECT_EQ(before, kk->getExprUsed()) << c.title;
  }
}

TEST_F(KalGlobalsTest, TableCountsItsTuplesAndEveryExpression) {
  QorTupleSetExprI* tuples = new (e()) StillTupleSetI(e());
  tuples->incrExprUsed();  // the test's own use keeps it alive
  QorIntExprI* sum = new (e()) QorIntLinTermI(e(), 1);
  sum->incrExprUsed();
  QorIntExprArray exprs(env, 0);
  exprs.add(QorNumExprArg(sum));
  auto* table = new (e()) QorTableConstraintMapI(e(), exprs, QorTupleSetExprArg(tuples), 1);
  EXPECT_EQ(2, tuples->getExprUsed());
  EXPECT_EQ(2, sum->getExprUsed());
  delete table;
  EXPECT_EQ(1, tuples->getExprUsed());
  EXPECT_EQ(1, sum->getExprUsed());
}

TEST_F(KalGlobalsTest, RequiredOperandsRefuseAnEmptyHandle) {
  struct Case {
    std::function<void()> make;
    const char* message;
  };
  const Case cases[] = {
      {[&] { new (e()) QorCountCollectedMapI(e(), m1, QorIntExprArg()); }, "QorCountCollectedMapI constructor, value empty"},
      {[&] { new (e()) QorElementCollectedMapIntExprI(e(), m1, QorIntExprArg(), 0); },
       "QorElementCollectedMapIntExprI constructor :index empty"},
      {[&] { new (e()) QorElementCollectedMapNumExprI(e(), m3, QorIntExprArg(), 0); },
       "QorElementCollectedMapNumtExprI constructor :index empty"},
  };
  for (const Case& c : cases) {
    try {
      c.make();
      ADD_FAILURE() << c.message;
    } catch (const QorWrongUsage& error) {
      EXPECT_STREQ(c.message, error.getMessage());
    }
  }
}

TEST_F(KalGlobalsTest, ExpressionCopyStaysWhenTheCallersArrayEnds) {
  QorIntExprArray mine = pair();
  auto* strong = new (e()) QorInferredExprArrayI(e(), mine);
  EXPECT_NE(mine.getImpl(), strong->getExprs().getImpl());
  mine.end();
  ASSERT_EQ(2, strong->getExprs().getSize());
  EXPECT_EQ(x.getImpl(), strong->getExprs().get(0));
  EXPECT_TRUE(strong->isDecisionExpr());
  delete strong;
}

TEST_F(KalGlobalsTest, ClonesAreUnnamedAndKeepFlagsAndAbsentOperands) {
  auto* lex = new (e()) QorLexCollectedMapI(e(), m1, m2, 1, "order");
  auto* lexClone = static_cast<QorLexCollectedMapI*>(lex->makeClone(e()));
  EXPECT_EQ(nullptr, lexClone->getName());
  EXPECT_EQ(1, lexClone->isStrict());
  EXPECT_EQ("QorLexCollectedMapI (" + std::to_string(lexClone->getId()) + ")", text(lexClone).substr(0, text(lexClone).find('\n')));

  auto* spread = new (e()) QorAllMinDistanceCollectedMapI(e(), m1, QorIntExprArg());
  auto* spreadClone = static_cast<QorAllMinDistanceCollectedMapI*>(spread->makeClone(e()));
  EXPECT_EQ(nullptr, spreadClone->getOffset());

  QorTupleSetExprI* tuples = new (e()) StillTupleSetI(e());
  auto* table = new (e()) QorTableConstraintMapI(e(), pair(), QorTupleSetExprArg(tuples), 0);
  auto* tableClone = static_cast<QorTableConstraintMapI*>(table->makeClone(e()));
  EXPECT_NE(table->getExprs().getImpl(), tableClone->getExprs().getImpl());
  EXPECT_EQ(0, tableClone->isCompatible());
  EXPECT_EQ(2, tableClone->getExprs().getSize());
  for (QorExtractableI* o : std::vector<QorExtractableI*>{lexClone, lex, spreadClone, spread, tableClone, table})
    delete o;
}

double fixedValue(QorAlgorithm, const QorExtractableI*) { return 7.0; }

TEST_F(KalGlobalsTest, CountEvaluatesThroughItsSlotElseFails) {
  auto* count = new (e()) QorCountCollectedMapI(e(), m1, QorIntExprArg(k.getImpl()));
  count->incrExprUsed();
  // A plug-in made earlier in this process may have filled the slot.
  QorCPEvalFunction filled = QorCountCollectedMapI::_evalCP;
  QorCountCollectedMapI::_evalCP = nullptr;
  try {
    count->eval(QorAlgorithm());
    ADD_FAILURE() << "no slot, no solution getter";
  } catch (const QorNotImplemented& error) {
    EXPECT_STREQ("QorCountCollectedMapI::eval(const QorAlgorithm) const not implemented", error.getMessage());
  }
  QorCountCollectedMapI::_evalCP = &fixedValue;
  EXPECT_EQ(7.0, count->eval(QorAlgorithm()));
  QorCountCollectedMapI::_evalCP = filled;

  auto* element = new (e()) QorElementCollectedMapIntExprI(e(), m1, QorIntExprArg(k.getImpl()), 0);
  element->incrExprUsed();
  EXPECT_THROW(element->eval(QorAlgorithm()), QorNotImplemented);
  delete element;
  delete count;
}

}  // namespace
