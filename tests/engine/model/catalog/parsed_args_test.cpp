#include <cmath>

#include "catalog_fixture.h"

namespace {

using P = QacLaParameter;

std::vector<std::string> kinds(const QacLaParamList& l) {
  std::vector<std::string> out;
  for (const P& p : l) {
    if (p.kind == P::Range) {
      out.push_back(std::to_string(p.getMin()) + ".." + std::to_string(p.getMax()));
    } else {
      double v = p.getNumber();
      out.push_back(v <= -9.2233720368547758e18 ? std::string("-9223372036854775808")
                                                : std::to_string(int64_t(v)));
    }
  }
  return out;
}

TEST(ParsedArgs, IntegerArraysWriteRunsAsRanges) {
  const struct {
    std::vector<int64_t> values;
    std::vector<std::string> written;
  } cases[] = {
      {{5, 6, 7}, {"5..7"}},
      {{5, 6}, {"5", "6"}},
      {{7, 6, 5}, {"7", "6", "5"}},
      {{1, 2, 3, 5, 6, 7}, {"1..3", "5..7"}},
      {{1, 2, 3, 4, 7, 8, 10}, {"1..4", "7", "8", "10"}},
      {{}, {}},
      {{INT64_MAX - 2, INT64_MAX - 1, INT64_MAX, INT64_MIN}, {"9223372036854775805..9223372036854775807",
                                                            "-9223372036854775808"}},
  };
  for (const auto& c : cases) {
    QacLaParamList l;
    l.readArray(c.values.data(), int64_t(c.values.size()));
    EXPECT_EQ(kinds(l), c.written);
  }
}

TEST(ParsedArgs, ListsGrowByDoublingFromFive) {
  QacLaParamList l;
  EXPECT_EQ(l.getCapacity(), 5);
  for (int i = 0; i < 6; ++i) l.append(P::number(i));
  EXPECT_EQ(l.getCapacity(), 10);
  EXPECT_EQ(l[5].getNumber(), 5);
}

TEST_F(CatalogFixture, PrintableFlavorsAndBoundedText) {
  QacLaParamList l;
  l.append(P::node(node(QacLaFlavor::IntExpr)));
  l.append(P::number(3));
  l.append(P::number(2.5));
  l.append(P::range(1, 4));
  char buf[1024];
  l.printParamFlavors(buf, sizeof buf);
  EXPECT_STREQ(buf, "intExpr, int, float, Range");
  char small[8];
  l.printParamFlavors(small, sizeof small);
  EXPECT_STREQ(small, "intExpr");
  const struct {
    P p;
    const char* name;
  } cases[] = {{P::number(9007199254740992.0), "float"}, {P::number(-0.0), "int"}, {P::node(nullptr), "null"},
               {P::pair(1, 2), "Pair"}, {P::triplet(1, 2, 3), "Triplet"}, {P::keyword("absent"), "null"}};
  for (const auto& c : cases) { EXPECT_STREQ(c.p.getFlavorName(), c.name); }
}

struct VerifyCase {
  std::vector<P> args;
  std::vector<std::string> errors;
};

P named(const char* n, P p, int column) {
  p.setAttribute(QacLaLocation("v.ztr", 1, column), n);
  return p;
}

TEST_F(CatalogFixture, AttributeChecks) {
  const std::vector<VerifyCase> all = {
      {{named("a", P::number(1), 1), named("b", P::number(2), 5), named("a", P::number(3), 9)},
       {"29 Parameter a appears more than once."}},
      {{named("a", P::number(1), 1), P::number(2)}, {"28 All parameters must be named."}},
      {{named("a", P::number(1), 1)}, {}},
  };
  for (const auto& c : all) {
    reporter._errors->reset();
    QacLaParamList l;
    for (const P& p : c.args) l.append(p);
    EXPECT_EQ(l.verifyAllAttributes(&reporter), c.errors.empty());
    EXPECT_EQ(errors(), c.errors);
  }
  // The repeated name is reported where it first stands.
  EXPECT_EQ(reporter._errors->getNbMessages(), 0);
  QacLaParamList l;
  l.append(named("a", P::number(1), 1));
  l.append(named("a", P::number(1), 9));
  l.verifyAllAttributes(&reporter);
  EXPECT_EQ(reporter._errors->getMessage(0).location.column, 1);
}

TEST_F(CatalogFixture, FunctionAndArrayArgumentChecks) {
  QacLaObject* x = node(QacLaFlavor::IntExpr);
  const struct {
    std::vector<P> args;
    bool array;
    std::vector<std::string> errors;
  } cases[] = {
      {{P::node(x), P::pair(1, 2)}, false, {"263 Invalid expression."}},
      {{P::node(x), P::range(1, 3)}, false, {"21 Range syntax 'a..b' is not allowed here."}},
      {{named("n", P::number(1), 1)}, false, {"26 Named parameters are not supported here."}},
      {{P::node(node(QacLaFlavor::Constraint))}, false,
       {"112 Constraint 'UserObject' is a top level constraint, it cannot be used in an expression."}},
      {{P::node(nullptr)}, false, {}},
      {{P::number(1), P::range(2, 4)}, true, {}},
      {{named("a", P::number(1), 1)}, true, {"27 Array values cannot be named."}},
  };
  for (const auto& c : cases) {
    reporter._errors->reset();
    QacLaParamList l;
    for (const P& p : c.args) l.append(p);
    bool ok = c.array ? l.verifyArrayParams(&reporter) : l.verifyNormalFunctionParams(&reporter);
    bool expectOk = c.errors.empty() && !(c.args.size() == 1 && c.args[0].kind == P::Node && !c.args[0].getNode());
    EXPECT_EQ(ok, expectOk);
    EXPECT_EQ(errors(), c.errors);
  }
}

TEST_F(CatalogFixture, StepFunctionPairs) {
  const QacLaLocation at("s.ztr", 3, 4), second("s.ztr", 3, 9);
  const struct {
    std::vector<P> args;
    int64_t smallestY;
    std::vector<std::string> errors;
    int64_t column;
  } cases[] = {
      {{}, 0, {}, 0},
      {{P::pair(0, 1, at, second), P::pair(0, 2, at, second)},
       0,
       {"47 Function f: Values on x-axis are not sorted (consecutive values 0 and 0)."},
       4},
      {{P::pair(4503599627370495.0, 0, at, second)},
       0,
       {"17 Value 4503599627370495 is out of range [-4503599627370494, 4503599627370494]."},
       4},
      {{P::pair(1, -1, at, second)}, 0, {"17 Value -1 is out of range [0, 9007199254740991]."}, 9},
      {{P::pair(1, -1, at, second)}, -1, {}, 0},
      {{P::number(1, at)}, 0, {"45 All parameters must be pairs such as (1, 5)."}, 4},
      {{P::pair(1.5, 2, at, second)}, 0, {"46 Expected integer value."}, 4},
      {{P::pair(1, 2.5, at, second)}, 0, {"46 Expected integer value."}, 9},
  };
  for (const auto& c : cases) {
    reporter._errors->reset();
    QacLaParamList l;
    for (const P& p : c.args) l.append(p);
    EXPECT_EQ(l.verifyStepFunction(&reporter, "f", c.smallestY), c.errors.empty());
    EXPECT_EQ(errors(), c.errors);
    if (!c.errors.empty()) { EXPECT_EQ(reporter._errors->getMessage(0).location.column, c.column); }
  }
}

TEST_F(CatalogFixture, IntegerAndFloatValueLists) {
  {
    QacLaParamList l;
    l.append(P::range(1, 3));
    l.append(P::node(model.createConstant(5)));
    uint64_t n = 0;
    int64_t* v = l.getAsIntArray(&model, "intArray", n);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::vector<int64_t>(v, v + n), (std::vector<int64_t>{1, 2, 3, 5}));
    delete[] v;
  }
  {
    QacLaParamList l;
    l.append(P::range(3, 1));
    uint64_t n = 7;
    int64_t* v = l.getAsIntArray(&model, "intArray", n);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(n, 0u);
    delete[] v;
  }
  {
    QacLaParamList l;
    l.append(P::number(1.5));
    uint64_t n = 0;
    EXPECT_EQ(l.getAsIntArray(&model, "intVar", n), nullptr);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(errors(), std::vector<std::string>{"23 Only integer values are allowed in intVar."});
  }
  {
    // A range too large to expand is refused as memory exhausted, at once.
    QacLaParamList l;
    l.append(P::range(0, 9007199254740991LL));
    uint64_t n = 0;
    try {
      l.getAsIntArray(&model, "intArray", n);
      FAIL();
    } catch (const QacException& e) {
      EXPECT_EQ(e.getCode(), 1046);
    }
  }
  reporter._errors->reset();
  {
    QacLaParamList l;
    l.append(P::number(1));
    l.append(P::number(2.5));
    double* v = l.getAsFloatArray(&model);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v[1], 2.5);
    delete[] v;
  }
  {
    QacLaParamList l;
    l.append(P::range(1, 2));
    EXPECT_EQ(l.getAsFloatArray(&model), nullptr);
    QacLaParamList m;
    m.append(P::node(node(QacLaFlavor::FloatExpr)));
    EXPECT_EQ(m.getAsFloatArray(&model), nullptr);
    EXPECT_EQ(errors(), (std::vector<std::string>{"21 Range syntax 'a..b' is not allowed here.",
                                                  "25 Values of floatArray must be only floating point constants."}));
  }
}

TEST_F(CatalogFixture, NamedIntegerRanges) {
  const struct {
    P p;
    bool ok;
    int64_t lo, hi;
    const char* error;
  } cases[] = {
      {named("size", P::number(3), 1), true, 3, 3, nullptr},
      {named("size", P::range(2, 7), 1), true, 2, 7, nullptr},
      {named("size", P::range(5, 3), 1), true, 5, 3, nullptr},
      {named("size", P::number(20), 1), false, 0, 0, "19 Value of parameter size is out of required range [0, 10]."},
      {named("size", P::number(2.5), 1), false, 0, 0, "33 Named parameter size requires integer range value."},
      {named("size", P::node(model.createConstant(3)), 1), false, 0, 0,
       "33 Named parameter size requires integer range value."},
  };
  for (const auto& c : cases) {
    reporter._errors->reset();
    int64_t lo = -1, hi = -1;
    EXPECT_EQ(c.p.convertAttributeToIntRangeInternal(&reporter, lo, hi, 0, 10), c.ok);
    if (c.ok) {
      EXPECT_EQ(lo, c.lo);
      EXPECT_EQ(hi, c.hi);
      EXPECT_TRUE(errors().empty());
    } else {
      EXPECT_EQ(errors(), std::vector<std::string>{c.error});
    }
  }
  int64_t v;
  EXPECT_TRUE(P::node(model.createConstant(-4)).convertToInt(v));
  EXPECT_EQ(v, -4);
  EXPECT_FALSE(P::range(1, 2).convertToInt(v));
  EXPECT_FALSE(P::number(0.5).convertToInt(v));
}

TEST(ParsedArgs, SafeCopiesStayInTheBuffer) {
  char buf[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  QacSafeStrcpy(buf, "abcdefgh", sizeof buf);
  EXPECT_STREQ(buf, "abcde");
  QacSafeStrcpy(buf, "ab", sizeof buf);
  EXPECT_EQ(buf[3], '\0');
  QacSafeStrcat(buf, "cdefgh", sizeof buf);
  EXPECT_STREQ(buf, "abcde");
}

}  // namespace
