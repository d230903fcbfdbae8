// Node containers, expression accessors, the postfix walker and the builder's
// rewrites.
#include <gtest/gtest.h>

#include "language/types/operator.h"
#include "language/types/type.h"
#include "parse_helpers.h"

using kaltest::Parse;
using kaltest::show;

namespace {

// Counts destructions of leaf nodes.
struct CountedNode : QorKalNode {
  static int alive;
  explicit CountedNode(QorEnvI* env) : QorKalNode(env) { ++alive; }
  ~CountedNode() override { --alive; }
  void acceptVisitor(QorKalAstVisitor&) const override {}
};
int CountedNode::alive = 0;

TEST(NodeContainers, RemoveNodeAndSlotAccess) {
  QorEnvI env;
  CountedNode::alive = 0;
  auto* a = new CountedNode(&env);
  auto* b = new CountedNode(&env);
  auto* c = new CountedNode(&env);
  {
    QorKalFixedCompositeNode n(&env, a, b, c);
    n.removeNode(*b);  // a middle slot empties, the size stays
    EXPECT_EQ(n.getSize(), 3);
    EXPECT_EQ(n.getNodeInternal(1), nullptr);
    EXPECT_THROW(n.getNode(1), QorKalAssertFailed);
    n.removeNode(*c);  // the last slot goes
    EXPECT_EQ(n.getSize(), 2);
    CountedNode stranger(&env);
    n.removeNode(stranger);
    EXPECT_EQ(n.getSize(), 2);
    EXPECT_THROW(n.getNode(2), QorKalCompositeNode::WrongIndex);
    EXPECT_THROW(n.getNode(-1), QorKalCompositeNode::WrongIndex);
    try {
      n.getNodeInternal(-1);
      FAIL();
    } catch (const QorWrongUsage& e) {
      EXPECT_STREQ(e.getMessage(), "ASSERT FAILED: Index out of bounds operation: negative index");
    }
    try {
      n.getNodeInternal(2);
      FAIL();
    } catch (const QorWrongUsage& e) {
      EXPECT_STREQ(e.getMessage(),
                   "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to "
                   "size of array");
    }
  }
  // the node destroyed a only; b and c were detached and are the caller's
  EXPECT_EQ(CountedNode::alive, 2);
  delete b;
  delete c;
  EXPECT_EQ(CountedNode::alive, 0);
}

TEST(NodeContainers, ArrayRemove) {
  QorEnvI env;
  SimpleArrayPtrI<QorKalNode> arr(&env);
  CountedNode x(&env), y(&env);
  arr.add(&x);
  arr.add(&y);
  arr.remove(1, 0);
  EXPECT_EQ(arr.getLength(), 2);
  EXPECT_THROW(arr.remove(-1, 1), QorWrongUsage);
  EXPECT_THROW(arr.remove(1, 2), QorWrongUsage);
  arr.remove(0, 2);
  EXPECT_EQ(arr.getLength(), 0);
}

const QorKalExpression* firstConstraint(Parse& p, long declaration = 0) {
  auto* block = static_cast<QorKalConstraintsNode*>(p.decl(declaration));
  auto* ct = static_cast<QorKalConstraintNode*>(static_cast<QorKalCompositeNode*>(block->getNode(0))->getNode(0));
  return ct->getExpressionNode()->getExpression();
}

TEST(ExpressionNodes, Accessors) {
  Parse p("constraints { if (c) x <= 1; f() == 0; 1..2 == r; (g)(1, 2) == 0; }");
  ASSERT_EQ(p.handler.all(), "");
  auto* list = static_cast<QorKalCompositeNode*>(static_cast<QorKalCompositeNode*>(p.decl(0))->getNode(0));
  auto expr = [&](long i) { return static_cast<QorKalConstraintNode*>(list->getNode(i))->getExpressionNode()->getExpression(); };

  auto* cond = dynamic_cast<const QorKalConditionalExpression*>(expr(0));
  ASSERT_TRUE(cond);
  EXPECT_FALSE(cond->hasElse());
  EXPECT_THROW(cond->getElse(), QorKalAssertFailed);
  EXPECT_EQ(show(cond->getThen()), "(<= x 1)");

  auto* eq = dynamic_cast<const QorKalBinaryExpression*>(expr(1));
  auto* call = dynamic_cast<const QorKalFunctionCallExpression*>(eq->getLeft());
  ASSERT_TRUE(call);
  EXPECT_EQ(call->getSize(), 0);
  EXPECT_FALSE(call->isExprCall());
  EXPECT_STREQ(call->getId(), "f");

  auto* range = dynamic_cast<const QorKalRangeExpression*>(dynamic_cast<const QorKalBinaryExpression*>(expr(2))->getLeft());
  ASSERT_TRUE(range);
  EXPECT_TRUE(range->hasUpper());

  auto* computed =
      dynamic_cast<const QorKalFunctionCallExpression*>(dynamic_cast<const QorKalBinaryExpression*>(expr(3))->getLeft());
  ASSERT_TRUE(computed);
  EXPECT_TRUE(computed->isExprCall());
  EXPECT_EQ(computed->getId(), nullptr);
  EXPECT_EQ(computed->getSize(), 2);
  EXPECT_EQ(show(computed->getArgument(1)), "2");

  Parse open("int h = all[1..*](i in S) x[i];");
  auto* all = dynamic_cast<const QorKalAllExpression*>(
      static_cast<QorKalInitializedVarNode*>(open.decl(0))->getInit()->getExpression());
  ASSERT_TRUE(all);
  auto* upperless = dynamic_cast<const QorKalRangeExpression*>(all->getRange());
  ASSERT_TRUE(upperless);
  EXPECT_FALSE(upperless->hasUpper());
  try {
    upperless->getUpper();
    FAIL();
  } catch (const QorKalCompositeNode::WrongIndex& e) {
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(e.size, 1);
  }
}

TEST(ExpressionNodes, LiteralsKeepTheirTextAndTypes) {
  Parse p("float a = infinity; int b = maxint; float c = 1.e5;");
  auto lit = [&](long i) {
    return dynamic_cast<const QorKalLiteralExpression*>(
        static_cast<QorKalInitializedVarNode*>(p.decl(i))->getInit()->getExpression());
  };
  EXPECT_STREQ(lit(0)->getText(), "infinity");
  EXPECT_EQ(lit(0)->getTypeCode(), QorKalTypeCode::FLOAT);
  EXPECT_EQ(lit(0)->getType(), kalfront::typeObject(QorKalTypeCode::FLOAT));
  EXPECT_STREQ(lit(1)->getText(), "maxint");
  EXPECT_EQ(lit(1)->getTypeCode(), QorKalTypeCode::INT);
  EXPECT_STREQ(lit(2)->getText(), "1.e5");
}

TEST(ExpressionNodes, OperatorsAreThePredefinedObjects) {
  Parse p("constraints { a mod 2 + b % 2 <= 0 <= c; }");
  auto* rc = dynamic_cast<const QorKalRangeCtExpression*>(firstConstraint(p));
  ASSERT_TRUE(rc);
  EXPECT_EQ(rc->getOperator(), &QorKalOperator::LELE);
  EXPECT_EQ(rc->getLeftOperator(), &QorKalOperator::LE);
  auto* plus = dynamic_cast<const QorKalBinaryExpression*>(rc->getLeft());
  EXPECT_EQ(plus->getOperator(), &QorKalOperator::PLUS);
  EXPECT_EQ(dynamic_cast<const QorKalBinaryExpression*>(plus->getLeft())->getOperator(), &QorKalOperator::MOD2);
  EXPECT_EQ(dynamic_cast<const QorKalBinaryExpression*>(plus->getRight())->getOperator(), &QorKalOperator::MOD);
}

TEST(PolishWalker, PostfixOrder) {
  struct Case {
    const char* text;
    const char* order;
  } cases[] = {
      {"a + b == 0", "a b + "},
      {"(a - b) - c == 0", "(paren (- a b)) c - "},
      {"a - b - c == 0", "a b - c - "},
      {"a - (b - c) == 0", "a (paren (- b c)) - "},
  };
  for (const Case& c : cases) {
    Parse p(std::string("constraints { ") + c.text + "; }");
    auto* eq = dynamic_cast<const QorKalBinaryExpression*>(firstConstraint(p));
    auto* top = dynamic_cast<const QorKalBinaryExpression*>(eq->getLeft());
    ASSERT_TRUE(top) << c.text;
    QorKalPolishExpressionWalker w;
    w.init(*top);
    std::string order;
    while (w.next()) {
      if (w.isOperator()) {
        order += kalfront::opName(w.getOperator()->getOpCode());
        EXPECT_THROW(w.getExpression(), QorKalInternal);
      } else {
        order += show(w.getExpression());
        EXPECT_THROW(w.getOperator(), QorKalAssertFailed);
      }
      order += " ";
    }
    EXPECT_FALSE(w.next());
    EXPECT_EQ(order, c.order) << c.text;
  }
}

TEST(PolishWalker, RightNestedChainWithoutParentheses) {
  QorEnvI env;
  QorKalAst ast(&env);
  QorKalAstBuilder b(&env, ast);
  auto id = [&](const char* n) { return b.wrap(new QorKalLocationExpression(&env), new QorKalIdNode(&env, n)); };
  QorKalExpressionNode* inner = b.newBinary(QorKalOpCode::MINUS, id("b"), id("c"));
  QorKalExpressionNode* top = b.newBinary(QorKalOpCode::PLUS, id("a"), inner);
  QorKalPolishExpressionWalker w;
  w.init(*static_cast<QorKalBinaryExpression*>(top->getExpression()));
  std::string order;
  while (w.next()) order += (w.isOperator() ? kalfront::opName(w.getOperator()->getOpCode()) : show(w.getExpression())) + std::string(" ");
  EXPECT_EQ(order, "a b c - + ");
  delete top;
}

TEST(Visitors, DefaultFailsLoudlyNopLooksThroughParentheses) {
  Parse p("constraints { <a, (b)> == 0; }");
  auto* eq = dynamic_cast<const QorKalBinaryExpression*>(firstConstraint(p));
  QorKalDefaultExpressionVisitor loud;
  try {
    eq->getLeft()->acceptVisitor(loud);
    FAIL();
  } catch (const QorKalInternal& e) {
    EXPECT_NE(std::string(e.getKalMessage().getLocalized()).find("visitTuple"), std::string::npos);
  }
  struct Names : QorKalNopExpressionVisitor {
    std::string seen;
    void visitLocation(const QorKalLocationExpression& e) override { seen += e.getId(); }
  } names;
  auto* tuple = dynamic_cast<const QorKalTupleExpression*>(eq->getLeft());
  for (long i = 0; i < tuple->getComponents()->getSize(); ++i)
    static_cast<QorKalExpressionNode*>(tuple->getComponents()->getNode(i))->getExpression()->acceptVisitor(names);
  eq->acceptVisitor(names);  // a nop visitor does not descend into a binary expression
  EXPECT_EQ(names.seen, "ab");
}

TEST(Visitors, DefaultAstVisitorReachesEveryNode) {
  Parse p("int a = 1; dvar int x[i in 1..2]; constraints { forall(i in S : i > 0) x[i] <= a; }");
  struct Ids : QorKalDefaultAstVisitor {
    std::string seen;
    void visitId(const QorKalIdNode& n) override { seen += std::string(n.getId()) + " "; }
  } ids;
  p.ast->acceptVisitor(ids);
  EXPECT_EQ(ids.seen, "a x i i S i x i a ");
}

TEST(Builder, CompatibilityFormsAndLabels) {
  Parse p("int a[I, J] = ...; int b[I][J] = ...; constraints { l1: l2: x <= 3; }");
  auto dims = [&](long i) {
    return static_cast<QorKalLocalVarNode*>(p.decl(i))->getDimensions();
  };
  ASSERT_EQ(dims(0)->getSize(), 2);
  ASSERT_EQ(dims(1)->getSize(), 2);
  for (long k = 0; k < 2; ++k) {
    EXPECT_TRUE(static_cast<QorKalDimensionNode*>(dims(0)->getNode(k))->isCompat());
    EXPECT_FALSE(static_cast<QorKalDimensionNode*>(dims(1)->getNode(k))->isCompat());
  }
  auto* labelled = firstConstraint(p, 2);
  EXPECT_TRUE(labelled->hasLabel());
  EXPECT_STREQ(dynamic_cast<const QorKalLabeledExpression*>(labelled)->getLabel(), "l2");
}

TEST(Declarations, NamedTypeIsMadeOnceOverTheDeclaredType) {
  Parse p("int x = 1; dvar float y;");
  auto* x = static_cast<QorKalLocalVarNode*>(p.decl(0));
  EXPECT_EQ(x->getType(), kalfront::typeObject(QorKalTypeCode::INT));
  const QorKalType* named = x->getNamedType();
  EXPECT_STREQ(named->getName(), "x");
  EXPECT_EQ(x->getNamedType(), named);
  EXPECT_EQ(x->getType(), named);
  EXPECT_TRUE(x->isInitialized());
  EXPECT_FALSE(x->isDecisionVariable());
  auto* y = static_cast<QorKalLocalVarNode*>(p.decl(1));
  EXPECT_TRUE(y->isDecisionVariable());
  EXPECT_FALSE(y->isInitialized());
  EXPECT_THROW(y->getInit(), QorKalAssertFailed);  // its slot 3 is empty
}

TEST(Builder, LongChainsAreDestroyedIteratively) {
  QorEnvI env;
  for (bool leftNested : {true, false}) {
    auto* ast = new QorKalAst(&env);
    QorKalAstBuilder b(&env, *ast);
    CountedNode::alive = 0;
    QorKalExpressionNode* chain = b.wrap(new QorKalLocationExpression(&env), new CountedNode(&env));
    for (int i = 0; i < 100000; ++i) {
      QorKalExpressionNode* leaf = b.wrap(new QorKalLocationExpression(&env), new CountedNode(&env));
      chain = leftNested ? b.newBinary(QorKalOpCode::PLUS, chain, leaf) : b.newBinary(QorKalOpCode::PLUS, leaf, chain);
    }
    EXPECT_EQ(CountedNode::alive, 100001);
    delete chain;
    EXPECT_EQ(CountedNode::alive, 0);
    delete ast;
  }
}

}  // namespace
