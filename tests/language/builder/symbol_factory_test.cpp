// The factory's string expressions: constants, string set expressions,
// string indexes and their generators, and their evaluation.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "factory_fixture.h"
#include "language/messages/exceptions.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/symbol_nodes.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/symbol_expr.h"

using factorytest::FactoryTest;

namespace {

template <class T>
bool is(const QorRtti* x) {
  return x && x->isType(T::GetTypeInfo());
}

std::string shown(const QorExtractableI* x) {
  std::ostringstream out;
  x->display(out);
  return out.str();
}

using SymbolFactoryTest = FactoryTest;

TEST_F(SymbolFactoryTest, StringConstantsHoldTheDataSymbol) {
  QorExtractableI* a = f().symbolExpr(f().symbol("bolts"));
  ASSERT_TRUE(is<QorSymbolConstI>(a));
  EXPECT_EQ(f().symbol("bolts"), static_cast<QorSymbolConstI*>(a)->getSymbol());
  EXPECT_EQ("bolts", shown(a));
  EXPECT_EQ(1, f().getAnyExprCount());
  QorExtractableI* literal = f().getLiteralSymbol(QorKalValue::String(f().symbolString("nuts")));
  ASSERT_TRUE(is<QorSymbolConstI>(literal));
  EXPECT_EQ("nuts", shown(literal));
  // An expression stays itself; a symbol object becomes a constant.
  EXPECT_EQ(a, f().getLiteralSymbol(QorKalValue::Pointer(a)));
  // Literal texts stay texts for the loader.
  EXPECT_THROW(f().symbolExpr("bolts"), QorKalInternal);
  QorExtractableI* fromSymbol = f().getLiteralSymbol(QorKalValue::Pointer(f().symbol("gears")));
  ASSERT_TRUE(is<QorSymbolConstI>(fromSymbol));
  EXPECT_EQ(f().symbol("gears"), static_cast<QorSymbolConstI*>(fromSymbol)->getSymbol());
  EXPECT_EQ(nullptr, f().getLiteralSymbol(QorKalValue::Pointer(nullptr)));
}

TEST_F(SymbolFactoryTest, StringSetsBecomeConstantSetExpressions) {
  auto* set = new (e()) QorAnySetI(e());
  set->add(f().symbol("a"));
  QorExtractableI* expr = f().symbolCollectionExpr(set);
  ASSERT_TRUE(is<QorSymbolCollectionConstI>(expr));
  EXPECT_EQ(set, static_cast<QorSymbolCollectionConstI*>(expr)->getCollection());
  EXPECT_EQ(0, static_cast<QorSymbolCollectionConstI*>(expr)->ownsCollection());
  QorExtractableI* literal = f().getLiteralSymbolCollection(QorKalValue::Pointer(set));
  ASSERT_TRUE(is<QorSymbolCollectionConstI>(literal));
  EXPECT_EQ(expr, f().getLiteralSymbolCollection(QorKalValue::Pointer(expr)));
  EXPECT_THROW(f().symbolCollectionExpr(nullptr), QorKalAssertFailed);
}

TEST_F(SymbolFactoryTest, GeneratorsOfStringIndexes) {
  auto* set = new (e()) QorAnySetI(e());
  for (const char* t : {"a", "b"}) set->add(f().symbol(t));
  QorSymbolIndexI* p = f().symbolIndex("p");
  EXPECT_STREQ("p", p->getName());
  QorGeneratorI* overSet = f().generator(p, static_cast<QorDiscreteDataCollectionI*>(set));
  EXPECT_TRUE(is<QorSymbolCollectionGeneratorI>(overSet));
  EXPECT_TRUE(f().hasGenerator(overSet));
  QorSymbolIndexI* q = f().symbolIndex("q");
  QorGeneratorI* overExpr = f().generator(q, f().symbolCollectionExpr(set));
  ASSERT_TRUE(is<QorSymbolCollectionExprGeneratorI>(overExpr));
  EXPECT_EQ(set, overExpr->getDiscreteDataCollection());

  // A string index over an integer set, or an integer index over strings, is refused.
  QorIntRange ints(e(), 1, 3);
  EXPECT_THROW(f().generator(f().symbolIndex("r"), static_cast<QorDiscreteDataCollectionI*>(ints.getImpl())),
               QorKalInternal);
  EXPECT_THROW(f().generator(f().intIndex("i"), f().symbolCollectionExpr(set)), QorKalInternal);
}

TEST_F(SymbolFactoryTest, TheFactorysEvaluatorKnowsStringNodes) {
  auto* ev = dynamic_cast<QorAdvModelEvaluatorI*>(f().getEvaluator());
  ASSERT_NE(nullptr, ev);
  auto* eq = new (e()) QorAnyEqI(e(), static_cast<QorAnyExprI*>(f().symbolExpr(f().symbol("x"))),
                                 static_cast<QorAnyExprI*>(f().symbolExpr(f().symbol("x"))));
  EXPECT_DOUBLE_EQ(1.0, eq->eval(QorAlgorithm()));
  auto* ne = new (e()) QorAnyNeqI(e(), static_cast<QorAnyExprI*>(f().symbolExpr(f().symbol("x"))),
                                  static_cast<QorAnyExprI*>(f().symbolExpr(f().symbol("y"))));
  EXPECT_DOUBLE_EQ(1.0, ne->eval(QorAlgorithm()));
  auto* cst = new (e()) QorAnyEqCstI(e(), static_cast<QorAnyExprI*>(f().symbolExpr(f().symbol("x"))), f().symbol("y"));
  EXPECT_DOUBLE_EQ(0.0, cst->eval(QorAlgorithm()));
}

TEST_F(SymbolFactoryTest, StringComparisonsFoldTextsAndCompareExpressions) {
  QorKalValue a = QorKalValue::String(f().symbolString("a"));
  QorKalValue b = QorKalValue::String(f().symbolString("b"));
  struct Case {
    bool equal;
    QorKalValue left, right;
    long expected;
  } folded[] = {{true, a, a, 1}, {true, a, b, 0}, {false, a, a, 0}, {false, a, b, 1}};
  for (const Case& c : folded) {
    QorConstraintI* ct = c.equal ? f().symbolEq(c.left, c.right) : f().symbolNe(c.left, c.right);
    ASSERT_TRUE(is<QorConstConstraintI>(ct));
    EXPECT_EQ(c.expected, static_cast<QorConstConstraintI*>(ct)->getValue());
  }
  QorSymbolIndexI* p = f().symbolIndex("p");
  QorConstraintI* ne = f().symbolNe(QorKalValue::Pointer(p), b);
  ASSERT_TRUE(is<QorAnyNeqI>(ne));
  EXPECT_EQ("(p != b)", shown(ne));
  QorConstraintI* eq = f().symbolEq(a, QorKalValue::Pointer(p));
  ASSERT_TRUE(is<QorAnyEqI>(eq));
  EXPECT_EQ("(a == p)", shown(eq));
  EXPECT_EQ(2, p->getExprUsed());
}

}  // namespace
