// The model checker on a table of faulty models: each gives exactly its
// errors and warnings, with their codes and texts.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/var_nodes.h"
#include "engine/presolve/model_checker.h"
#include "tests/engine/model/catalog/catalog_fixture.h"

namespace {

class ModelCheckerTest : public CatalogFixture {
 public:
  using CatalogFixture::model;

  std::vector<std::string> check(long warningLevel = 10) {
    reporter._warningLevel = warningLevel;
    QacLaModelChecker checker(nullptr);
    checker.setWarningLevel(warningLevel);
    checker.process(&model);
    std::vector<std::string> out = errors();
    for (int64_t i = 0; i < reporter._warnings->getNbMessages(); ++i) {
      const QacLaMessage& m = reporter._warnings->getMessage(i);
      out.push_back("w" + std::to_string(m.code) + " " + m.text);
    }
    return out;
  }

  QacLaIntVar* var(const char* name, long lo = 0, long hi = 9) { return model.createIntVar(lo, hi, 0, nullptr, name); }
  QacLaObject* ints(std::vector<QacLaObject*> xs) { return model.createIntExprArray(long(xs.size()), xs.data()); }
  QacLaObject* values(std::vector<long> vs) { return model.createIntArray(long(vs.size()), vs.data()); }
  // Variables used twice, so that they raise no warning of their own.
  std::vector<QacLaObject*> used(int n) {
    std::vector<QacLaObject*> xs;
    for (int i = 0; i < n; ++i) {
      QacLaIntVar* x = var(nullptr);
      model.add(model.createLessOrEqual(x, model.createConstant(5)));
      model.add(model.createGreaterOrEqual(x, model.createConstant(1)));
      xs.push_back(x);
    }
    return xs;
  }
};

using T = ModelCheckerTest;

struct Case {
  const char* what;
  std::function<void(T&)> build;
  std::vector<std::string> messages;
};

const Case kCases[] = {
    {"scalar product of two lengths",
     [](T& t) { t.model.add(t.model.createLessOrEqual(t.model.createGeneralScalProd(t.ints(t.used(2)), t.ints(t.used(3))), t.model.createConstant(4))); },
     {"226 Function scalProd: Sizes of arrays do not match (sizes are 2 and 3)."}},
    {"pack sizes",
     [](T& t) { auto xs = t.used(2); t.model.add(t.model.createPack(t.ints(xs), t.ints(xs), t.values({1, 2, 3}), nullptr)); },
     {"226 Function pack: Sizes of arrays do not match (sizes are 2 and 3)."}},
    {"negative pack size",
     [](T& t) { auto xs = t.used(2); t.model.add(t.model.createPack(t.ints(xs), t.ints(xs), t.values({1, -2}), nullptr)); },
     {"327 Function pack: negative size of an object is not allowed (found object size -2)."}},
    {"tuple arity",
     [](T& t) {
       QacLaObject* rows[] = {t.values({1, 2}), t.values({3, 4}), t.values({5, 6, 7})};
       t.model.add(t.model.createAllowedAssignments(t.ints(t.used(2)), t.model.createTupleSet(3, rows)));
     },
     {"261 Tuple 1 in tupleSet has arity 2, tuple 3 has arity 3."}},
    {"table arity",
     [](T& t) {
       QacLaObject* rows[] = {t.values({1, 2})};
       t.model.add(t.model.createForbiddenAssignments(t.ints(t.used(3)), t.model.createTupleSet(1, rows)));
     },
     {"326 Function forbiddenAssignments: arity of tuple set (2) does not match number of expressions (3)."}},
    {"empty deviation",
     [](T& t) { t.model.add(t.model.createLessOrEqual(t.model.createStandardDeviation(t.ints({}), -1, 1), t.model.createConstant(1))); },
     {"147 Function standardDeviation: Empty array is not allowed."}},
    {"sequence values and cards",
     [](T& t) { auto xs = t.used(3); t.model.add(t.model.createSequence(1, 2, 2, t.ints(xs), t.values({0, 1}), t.ints({xs[0]}))); },
     {"226 Function sequence: Sizes of arrays do not match (sizes are 2 and 1)."}},
    {"distribute counts and values",
     [](T& t) { auto xs = t.used(3); t.model.add(t.model.createDistribute(t.ints({xs[0], xs[1]}), t.values({4, 5, 6}), t.ints(xs))); },
     {"226 Function distribute: Sizes of arrays do not match (sizes are 2 and 3)."}},
    {"abstraction arrays",
     [](T& t) { auto xs = t.used(3); t.model.add(t.model.createAbstraction(t.ints({xs[0]}), t.ints({xs[1], xs[2]}), t.values({1}), 9)); },
     {"226 Function abstraction: Sizes of arrays do not match (sizes are 2 and 1)."}},
    {"unused variable", [](T& t) { t.var("x"); }, {"w244 Unused integer variable 'x'."}},
    {"fixed variable", [](T& t) { t.var("k", 3, 3); }, {}},
    {"variable in one comparison",
     [](T& t) { t.model.add(t.model.createLessOrEqual(t.var("y"), t.model.createConstant(3))); },
     {"w304 Unnecessary integer variable 'y' is used only once."}},
    {"variable in one sum",
     [](T& t) {
       auto xs = t.used(1);
       xs.push_back(t.var("z"));
       t.model.add(t.model.createLessOrEqual(t.model.createSum(t.ints(xs)), t.model.createConstant(3)));
     },
     {"w245 Integer variable 'z' is used only once."}},
    {"float comparison inside a constraint",
     [](T& t) {
       QacLaObject* f = t.model.createFloatVar(0, 1);
       auto xs = t.used(1);
       t.model.add(t.model.createOr(t.model.createLessOrEqual(f, t.model.createConstant(0.5)),
                                    t.model.createEqual(xs[0], t.model.createConstant(2))));
     },
     {"w315 Comparison of floating point expressions may result in true or false for very small changes in expression values."}},
    {"float comparison as a constraint",
     [](T& t) { t.model.add(t.model.createLessOrEqual(t.model.createFloatVar(0, 1), t.model.createConstant(0.5))); },
     {}},
};

// Each faulty model on a fresh model of its own.
class FaultyModel : public ModelCheckerTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FaultyModel, ReportsExactlyItsMessages) {
  GetParam().build(*this);
  EXPECT_EQ(check(), GetParam().messages) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Table, FaultyModel, ::testing::ValuesIn(kCases));

TEST_F(ModelCheckerTest, RepeatedNamesOnlyAtHighWarningLevels) {
  QacLaIntVar* a = var("dup");
  QacLaIntVar* b = var("dup");
  model.add(model.createLessOrEqual(model.createPlus(a, b), model.createConstant(3)));
  model.add(model.createGreaterOrEqual(model.createPlus(a, b), model.createConstant(1)));
  EXPECT_EQ(check(2), std::vector<std::string>{});
  EXPECT_EQ(check(3), std::vector<std::string>{"w320 Name 'dup' is used more than once."});
}

TEST(ModelCheckerFormatters, NamesAndRanges) {
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model(&catalog, &reporter, "f");
  QacLaObject* named = model.createIntVar(0, 3, 0, nullptr, "speed");
  QacLaObject* plain = model.createIntVar(0, 3, 0, nullptr);
  struct Case {
    const QacFormatter& formatter;
    std::string text;
  } cases[] = {
      {QacLaObjectNameFormatter(named), "speed"},
      {QacLaObjectNameFormatter(plain), "IntVar_" + std::to_string(plain->getId())},
      {QacLaIntRangeFormatter(3, 7), "3..7"},
      {QacLaIntRangeFormatter(4, 4), "4"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    c.formatter.write(out);
    EXPECT_EQ(out.str(), c.text);
  }
}

TEST(ModelCheckerMarker, FindsTheFirstRepeatAndUnmarks) {
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model(&catalog, &reporter, "m");
  QacLaObject* a = model.createIntVar(0, 1, 0, nullptr);
  QacLaObject* b = model.createIntVar(0, 1, 0, nullptr);
  QacLaObjectMarker marker;
  EXPECT_TRUE(marker.mark(a));
  EXPECT_TRUE(marker.mark(b));
  EXPECT_FALSE(marker.mark(a));
  marker.reset();
  EXPECT_FALSE(a->hasFlag(QacLaObject::Marked));
  EXPECT_TRUE(marker.mark(a));
}

}  // namespace
