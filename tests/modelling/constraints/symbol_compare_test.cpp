// The four orderings of strings as modelling constraints: the order of
// texts, the operands' uses, display, visit, clone and engine hooks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "modelling/constraints/symbol_compare.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

namespace {

int sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

TEST(SymbolTextOrder, BytesDecideAndAPrefixComesFirst) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {{"abc", "abd", -1}, {"ab", "abc", -1},     {"abc", "ab", 1},   {"B", "a", -1},
               {"Zebra", "apple", -1}, {"abc", "abc", 0}, {"", "a", -1},     {"", "", 0},
               {"\x80", "z", 1},   {"a\xff", "a~", 1},    {nullptr, "", 0},  {nullptr, "a", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(c.order, sign(QorSymbolTextCompare(c.a, c.b))) << (c.a ? c.a : "(null)") << " vs " << c.b;
}

class SymbolCompares : public ::testing::Test {
 protected:
  void TearDown() override {
    other.end();
    env.end();
  }
  QorEnvI* e() { return env.getImpl(); }
  QorSymbolConstI* constant(const char* text) { return new (e()) QorSymbolConstI(e(), env.makeSymbol(text)); }
  static std::string shown(const QorExtractableI* x) {
    std::ostringstream out;
    x->display(out);
    return out.str();
  }
  QorEnv env;
  QorEnv other;
};

TEST_F(SymbolCompares, EachClassHasItsTypeAndOperatorText) {
  QorSymbolConstI* x = constant("x");
  QorSymbolConstI* y = constant("y");
  struct Case {
    QorConstraintI* ct;
    const char* type;
    const char* text;
  } cases[] = {{new (e()) QorSymbolLTI(e(), x, y), "QorSymbolLTI", "(x < y)"},
               {new (e()) QorSymbolGTI(e(), x, y), "QorSymbolGTI", "(x > y)"},
               {new (e()) QorSymbolLeI(e(), x, y), "QorSymbolLeI", "(x <= y)"},
               {new (e()) QorSymbolGeI(e(), x, y, "named"), "QorSymbolGeI", "(x >= y)"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(c.type, c.ct->getRttiTypeName());
    EXPECT_EQ(QorConstraintI::GetTypeInfo(), c.ct->getBaseTypeInfo());
    EXPECT_TRUE(c.ct->isType(QorConstraintI::GetTypeInfo()));
    EXPECT_EQ(c.text, shown(c.ct));
  }
  EXPECT_STREQ("named", cases[3].ct->getName());
  EXPECT_EQ(nullptr, cases[0].ct->getName());
  EXPECT_EQ(4, x->getExprUsed());
  EXPECT_EQ(4, y->getExprUsed());
  EXPECT_FALSE(cases[0].ct->isType(QorSymbolGTI::GetTypeInfo()));
}

TEST_F(SymbolCompares, EndingTheConstraintReleasesBothOperands) {
  QorSymbolConstI* x = constant("x");
  QorSymbolConstI* y = constant("y");
  x->incrExprUsed();  // held by the test
  y->incrExprUsed();
  auto* lt = new (e()) QorSymbolLTI(e(), x, y);
  auto* ge = new (e()) QorSymbolGeI(e(), y, x);
  EXPECT_EQ(3, x->getExprUsed());
  lt->end();
  EXPECT_EQ(2, x->getExprUsed());
  EXPECT_EQ(2, y->getExprUsed());
  ge->end();
  EXPECT_EQ(1, x->getExprUsed());
  EXPECT_EQ(1, y->getExprUsed());
}

TEST_F(SymbolCompares, VisitGivesLeftThenRight) {
  struct Recorder : QorExtractableVisitor {
    std::string trail;
    void beginVisit(QorExtractableI*) override { trail += "<"; }
    void visitChildren(QorExtractableI*, QorExtractableI* child) override { trail += shown(child); }
    void endVisit(QorExtractableI*) override { trail += ">"; }
  };
  Recorder r;
  auto* le = new (e()) QorSymbolLeI(e(), constant("l"), constant("r"));
  le->visitSubExtractables(&r);
  EXPECT_EQ("<lr>", r.trail);
}

TEST_F(SymbolCompares, ClonesCarryClassOperandsAndName) {
  auto* named = new (e()) QorSymbolGTI(e(), constant("a"), constant("b"), "after");
  auto* copy = static_cast<QorConstraintI*>(other.getImpl()->getClone(named));
  ASSERT_NE(named, copy);
  EXPECT_STREQ("QorSymbolGTI", copy->getRttiTypeName());
  EXPECT_EQ(other.getImpl(), copy->getEnv());
  EXPECT_STREQ("after", copy->getName());
  EXPECT_EQ("(a > b)", shown(copy));
  EXPECT_EQ(other.getImpl(), static_cast<QorSymbolGTI*>(copy)->getLeft()->getEnv());
  auto* plain = new (e()) QorSymbolLTI(e(), constant("a"), constant("b"));
  auto* plainCopy = static_cast<QorConstraintI*>(other.getImpl()->getClone(plain));
  EXPECT_EQ(nullptr, plainCopy->getName());
}

TEST_F(SymbolCompares, EmptyEngineHooksRaise) {
  auto* lt = new (e()) QorSymbolLTI(e(), constant("a"), constant("b"));
  EXPECT_THROW(lt->extractToCP(QorAlgorithm()), QorAlgorithm::ExtractFailure);
  EXPECT_THROW(lt->unextractFromCP(QorAlgorithm(), nullptr), QorAlgorithm::RemoveFailure);
  EXPECT_THROW(lt->modifyCP(QorAlgorithm(), nullptr), QorAlgorithm::RemoveFailure);
}

}  // namespace
