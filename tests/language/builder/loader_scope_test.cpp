// The loader's scope chain: name tables, push and pop, lookup through
// isolated scopes and available-element sets, phases of pushed scopes, and
// the zero values of elements without data.
#include <gtest/gtest.h>

#include <string>

#include "language/builder/initializers.h"
#include "language/types/type.h"
#include "loader_fixture.h"
#include "modelling/collections/range.h"

using loadertest::LoadedModel;

namespace {

QorKalValue L(long v) { return QorKalValue::Long(v); }

// A loader over an empty model: its scopes and services without declarations.
struct EmptyLoader : ::testing::Test {
  LoadedModel m{"int dummy = 0;\n"};
  void SetUp() override { ASSERT_TRUE(m.load()) << m.handler().all(); }
  QorKalLoader& loader() { return m.loader(); }
  const char* sym(const char* text) { return QorKalMakeSymbol(m.env(), text); }
};

}  // namespace

TEST_F(EmptyLoader, NameTableGrowsByDoublingPastTwiceItsBuckets) {
  QorKalLoader::NameSet none;
  loader().pushScope(1, 0, none);
  QorStringHashTable<QorKalValue>& table = loader().getCurrentScope()->getTable();
  QorKalValue v;
  EXPECT_EQ(table.find(sym("absent"), v), 1);  // a fresh table answers absent
  for (long i = 0; i < 62; ++i) table.addWithoutCheck(sym(("n" + std::to_string(i)).c_str()), L(i));
  EXPECT_EQ(table.getBucketCount(), 31);
  table.addWithoutCheck(sym("n62"), L(62));
  EXPECT_EQ(table.getBucketCount(), 62);
  for (long i = 0; i <= 62; ++i) {
    ASSERT_EQ(table.find(sym(("n" + std::to_string(i)).c_str()), v), 0) << i;
    EXPECT_EQ(v.getLong(), i);
  }
  loader().popScope();
}

TEST_F(EmptyLoader, TheLastOfTwoEntriesOfOneNameWins) {
  QorKalLoader::NameSet none;
  loader().pushScope(0, 0, none);
  auto& table = loader().getCurrentScope()->getTable();
  table.addWithoutCheck(sym("i"), L(1));
  table.addWithoutCheck(sym("i"), L(2));
  EXPECT_EQ(table.getCount(), 2);
  QorKalValue v;
  ASSERT_TRUE(loader().getCurrentScope()->find(sym("i"), v));
  EXPECT_EQ(v.getLong(), 2);
  loader().popScope();
}

TEST_F(EmptyLoader, PushThenPopRestoresTheChainAndForgetsTheChildNames) {
  QorKalLoader::Scope* before = loader().getCurrentScope();
  QorKalLoader::NameSet none;
  loader().pushScope(0, 0, none);
  loader().getCurrentScope()->getTable().addWithoutCheck(sym("local"), L(7));
  EXPECT_NE(loader().getCurrentScope(), before);
  EXPECT_TRUE(loader().getCurrentScope()->anonymous);
  EXPECT_TRUE(loader().getCurrentScope()->existsFormalParameter(sym("local")));
  loader().popScope();
  EXPECT_EQ(loader().getCurrentScope(), before);
  QorKalValue v;
  EXPECT_FALSE(before->find(sym("local"), v));
  // The root is never popped.
  loader().popScope();
  EXPECT_EQ(loader().getCurrentScope(), before);
  EXPECT_THROW(QorKalScopePush<QorKalLoader::Scope>::pop(&before), QorKalAssertFailed);
}

TEST_F(EmptyLoader, IsolatedScopesSkipOuterNamesButSeeElements) {
  QorKalLoader::NameSet none;
  loader().pushScope(0, 0, none);
  loader().getCurrentScope()->available = nullptr;
  loader().getCurrentScope()->getTable().addWithoutCheck(sym("outer"), L(1));
  loader().pushScope(1, 0, none);
  loader().getCurrentScope()->available = nullptr;
  QorKalValue v;
  EXPECT_FALSE(loader().getCurrentScope()->find(sym("outer"), v));
  EXPECT_FALSE(loader().getCurrentScope()->existsFormalParameter(sym("outer")));
  EXPECT_TRUE(loader().getCurrentScope()->find(sym("dummy"), v));
  EXPECT_EQ(v.getLong(), 0);
  loader().popScope();
  EXPECT_TRUE(loader().getCurrentScope()->find(sym("outer"), v));
  loader().popScope();
}

TEST_F(EmptyLoader, OnlyAvailableElementsAreFound) {
  QorKalLoader::NameSet none;
  loader().pushScope(1, 0, none);
  QorKalValue v;
  EXPECT_FALSE(loader().getCurrentScope()->find(sym("dummy"), v));
  EXPECT_THROW(loader().getCurrentScope()->get(sym("dummy"), QorKalLocationI::UNKNOWN), ElementNotAvailable);
  EXPECT_THROW(loader().getCurrentScope()->get(sym("dummy")), QorKalInternal);
  loader().popScope();
  QorKalLoader::NameSet some{sym("dummy")};
  loader().pushScope(1, 0, some);
  EXPECT_TRUE(loader().getCurrentScope()->find(sym("dummy"), v));
  loader().popScope();
}

TEST_F(EmptyLoader, PushedScopesTakeTheirPhaseFromThePostProcessingFlag) {
  // The walk has closed the model: the root is in post-processing.
  EXPECT_EQ(loader().getEffectivePhase(), QorKalLoader::POST_PROCESSING);
  QorKalLoader::NameSet none;
  loader().pushScope(1, 0, none);
  EXPECT_EQ(loader().getEffectivePhase(), QorKalLoader::PRE_PROCESSED);
  loader().pushScope(1, 1, none);
  EXPECT_EQ(loader().getEffectivePhase(), QorKalLoader::POST_PROCESSING);
  loader().pushScope(1, 1, none);
  EXPECT_EQ(loader().getCurrentScope()->phase, QorKalLoader::INHERIT);
  loader().popScope();
  loader().popScope();
  loader().popScope();
}

TEST_F(EmptyLoader, SortSensesOfSetModifiers) {
  EXPECT_EQ(loader().toSortSense(QorKalSetType::ORDERED), QorDataCollection::Unsorted);
  EXPECT_EQ(loader().toSortSense(QorKalSetType::SORTED), QorDataCollection::Ascending);
  EXPECT_EQ(loader().toSortSense(QorKalSetType::REVERSED), QorDataCollection::Descending);
  EXPECT_EQ(loader().toSortSense(QorKalSetType::NONE), QorDataCollection::Unsorted);
}

TEST_F(EmptyLoader, ZeroValuesOfElementsWithoutData) {
  struct Case {
    const QorKalType* type;
    int tag;
  } cases[] = {{&QorKalType::STRING, QorKalValue::STRING},
               {&QorKalType::FLOAT, QorKalValue::DOUBLE},
               {&QorKalType::INT, QorKalValue::LONG},
               {&QorKalType::BOOLEAN, QorKalValue::LONG},
               {&QorKalType::RANGE_INT, QorKalValue::POINTER}};
  for (const Case& c : cases) {
    ZeroInitializer zero(loader(), *c.type, QorKalLocationI::UNKNOWN);
    QorKalValue v = zero.initialize();
    ASSERT_EQ(v.getTag(), c.tag) << GetTypeName(*c.type);
    EXPECT_EQ(v.getType(), c.type);
    if (c.tag == QorKalValue::STRING) {
      EXPECT_STREQ(v.getString(), "");
    }
    if (c.tag == QorKalValue::DOUBLE) {
      EXPECT_EQ(v.getDouble(), 0.0);
    }
    if (c.tag == QorKalValue::LONG) {
      EXPECT_EQ(v.getLong(), 0);
    }
    if (c.tag == QorKalValue::POINTER) {
      auto* range = dynamic_cast<QorIntRangeI*>(static_cast<QorRttiEnvObjectI*>(v.getPointer()));
      ASSERT_NE(range, nullptr);
      EXPECT_EQ(range->getLB(), 0);
      EXPECT_EQ(range->getUB(), -1);
    }
  }
  ZeroConstraintInitializer constraint(loader(), QorKalType::CONSTRAINT, QorKalLocationI::UNKNOWN);
  QorKalValue v = constraint.initialize();
  EXPECT_EQ(v.getTag(), QorKalValue::POINTER);
  EXPECT_EQ(v.getPointer(), nullptr);
}

TEST_F(EmptyLoader, AFailingInitialiserLeavesNoScopePushed) {
  QorKalLoader::Scope* before = loader().getCurrentScope();
  ZeroTupleInitializer tuple(loader(), QorKalType::TUPLE, QorKalLocationI::UNKNOWN);
  EXPECT_ANY_THROW(tuple.initialize());
  EXPECT_EQ(loader().getCurrentScope(), before);
}

TEST_F(EmptyLoader, FrameNodesThatOnlyInitialisersReadAreInternalErrors) {
  QorKalOffsetNode offset(m.env(), nullptr, nullptr);
  QorKalPieceNode piece(m.env(), nullptr, nullptr);
  QorKalDimensionNode dimension(m.env(), nullptr, false, false);
  EXPECT_THROW(loader().visitOffset(offset), QorKalInternal);
  EXPECT_THROW(loader().visitPiece(piece), QorKalInternal);
  EXPECT_THROW(loader().visitDimension(dimension), QorKalInternal);
}

TEST(LoaderDeclarations, LaterElementsAreNotAvailableToEarlierInitialisers) {
  // The initialiser of a sees only the names known when a was declared.
  LoadedModel m("int a = 1;\nint b = 2;\n");
  ASSERT_TRUE(m.load());
  auto* init = new SimpleInitializer(m.loader(), QorKalType::INT, QorKalLocationI::UNKNOWN,
                                     *m.ast()->getRoot(), "x");
  EXPECT_EQ(init->getAvailableElements().count(QorKalMakeSymbol(m.env(), "a")), 1u);
  EXPECT_EQ(init->getAvailableElements().count(QorKalMakeSymbol(m.env(), "later")), 0u);
  delete init;
}
