#include "engine/model/catalog/user_functions.h"

#include "catalog_fixture.h"

namespace {

using F = QacLaFlavor;

int converted = 0;
void convertCount(QacLaCPConverter*, const QacLaObject*, const QacLaUserSignature*) { ++converted; }
void kestrix(QacLaKxConverter*, const QacLaObject*, const QacLaUserSignature*) {}

TEST_F(CatalogFixture, UserFunctionsAreRefusedWithTheirCodes) {
  const F intExpr = F::IntExpr;
  const F cumul[] = {F::IntExpr, F::CumulExpr};
  const F unknownFirst[] = {F::IntExpr, F::Unknown, F::CumulExpr};
  const struct {
    F result;
    const char* name;
    int64_t n;
    const F* args;
    long code;
    const char* text;
  } cases[] = {
      {F::Blackbox, "sum", 0, nullptr, 1200, "Keyword 'sum' is already used."},
      {F::IntExpr, "cost", 0, nullptr, 1201, "Return type intExpr is not supported."},
      {F::Blackbox, "cost", 2, cumul, 1202, "Parameter type cumulExpr is not supported."},
      {F::Blackbox, "cost", 3, unknownFirst, 1202, "Parameter type unknown is not supported."},
  };
  for (const auto& c : cases) {
    try {
      catalog.registerUserFunction(c.result, c.name, c.n, c.args, nullptr, nullptr, convertCount, nullptr);
      FAIL() << c.text;
    } catch (const QacException& e) {
      EXPECT_EQ(e.getCode(), c.code);
      EXPECT_STREQ(e.getMessage(), c.text);
    }
  }
  EXPECT_EQ(catalog.getNbSignatures(), 366);
  EXPECT_EQ(catalog.getNbOperations(), 245);
  EXPECT_EQ(catalog.getUserFunction("cost"), nullptr);
  // An operator symbol is not an operation name.
  catalog.registerUserFunction(F::BoolExpr, "+", 1, &intExpr, nullptr, nullptr, convertCount, nullptr);
  EXPECT_NE(catalog.getUserFunction("+"), nullptr);
}

TEST_F(CatalogFixture, UserFunctionsJoinTheCatalog) {
  const F args[] = {F::IntExpr, F::FloatExpr};
  int data = 0;
  catalog.registerUserFunction(F::Blackbox, "cost", 2, args, &data, nullptr, convertCount, nullptr);
  catalog.registerUserFunction(F::Constraint, "fits", 0, nullptr, nullptr, nullptr, convertCount, kestrix);
  const QacLaUserSignature* cost = catalog.getUserFunction("cost");
  const QacLaUserSignature* fits = catalog.getUserFunction("fits");
  ASSERT_NE(cost, nullptr);
  ASSERT_NE(fits, nullptr);
  EXPECT_EQ(catalog.getUserFunction("sum"), nullptr);
  EXPECT_STREQ(cost->prototype, "blackbox cost(intExpr, floatExpr)");
  EXPECT_STREQ(fits->prototype, "constraint fits()");
  EXPECT_EQ(cost->index, 367);
  EXPECT_EQ(fits->index, 368);
  EXPECT_EQ(cost->variant, 0);
  EXPECT_EQ(fits->variant, 1);
  EXPECT_EQ(cost->minChildren, 2);
  EXPECT_FALSE(cost->hasFlag(QacLaSignature::KestrixCompliant));
  EXPECT_TRUE(fits->hasFlag(QacLaSignature::KestrixCompliant));
  EXPECT_TRUE(cost->hasFlag(QacLaSignature::SetTimesMark));
  EXPECT_EQ(cost->getUserData(), &data);
  EXPECT_EQ(catalog.getNbSignatures(), 368);
  EXPECT_EQ(catalog.getSignature(366), cost);
  int64_t n;
  const QacLaSignature* const* users = catalog.getSignaturesOfType(QacLaType::UserObject, n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(users[1], fits);
  EXPECT_THROW(catalog.registerUserFunction(F::Blackbox, "cost", 0, nullptr, nullptr, nullptr, convertCount,
                                            nullptr),
               QacException);

  // A call in model text builds a UserObject node whose signature is found again.
  QacLaParamList* list = new QacLaParamList;
  list->append(QacLaParameter::node(node(F::IntExpr)));
  list->append(QacLaParameter::number(2.5));
  const QacLaOperation* op = catalog.findOperation("cost");
  ASSERT_NE(op, nullptr);
  QacLaObject* call = catalog.parseFunction(QacLaLocation(), &reader, *op, list, kCurrent);
  ASSERT_NE(call, nullptr);
  EXPECT_TRUE(call->isType(QacLaType::UserObject));
  EXPECT_EQ(call->getFlavor(), F::Blackbox);
  EXPECT_EQ(call->getNbChildren(), 2);
  EXPECT_EQ(catalog.getSignatureFor(call, 0), cost);
  converted = 0;
  catalog.getSignatureFor(call, 0)->convert(nullptr, call);
  EXPECT_EQ(converted, 1);

  // Another catalog of the same process knows nothing of them.
  QacLaCatalog other;
  EXPECT_EQ(other.getUserFunction("cost"), nullptr);
  EXPECT_EQ(other.getNbSignatures(), 366);
}

}  // namespace
