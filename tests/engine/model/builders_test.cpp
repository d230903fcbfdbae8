#include <cfenv>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using F = QacLaFlavor;

class LaBuilders : public LaModelTest {
 protected:
  // One leaf per flavor used in the tables below.
  QacLaObject* leaf(F f) {
    switch (f) {
      case F::Int: return model.createConstant(2);
      case F::Float: return model.createConstant(2.5);
      case F::IntExpr: return model.createIntVar(0, 9, 0, nullptr);
      case F::BoolExpr: return model.createIntVar(0, 1, 0, nullptr);
      case F::FloatVar:
      case F::FloatExpr: return model.createFloatVar(0, 1);
      default: {
        QacLaObject* n = model.createUserObject(f, 0, 0, nullptr);
        return n;
      }
    }
  }
};

TEST_F(LaBuilders, FlavorOfTwoOperandBuilders) {
  using B = std::function<QacLaObject*(QacLaModel&, QacLaObject*, QacLaObject*)>;
  struct Case {
    const char* what;
    B build;
    F a, b, expected;
  } cases[] = {
      {"minus bool int", [](QacLaModel& m, QacLaObject* a, QacLaObject* b) { return m.createMinus(a, b); }, F::BoolExpr,
       F::Int, F::IntExpr},
      {"times intExpr floatVar", [](QacLaModel& m, QacLaObject* a, QacLaObject* b) { return m.createTimes(a, b); },
       F::IntExpr, F::FloatVar, F::FloatExpr},
      {"plus cumul cumul", [](QacLaModel& m, QacLaObject* a, QacLaObject* b) { return m.createVerbatimPlus(a, b); },
       F::CumulExpr, F::CumulExpr, F::CumulExpr},
      {"plus int-first cumul", [](QacLaModel& m, QacLaObject* a, QacLaObject* b) { return m.createVerbatimPlus(a, b); },
       F::Int, F::CumulExpr, F::FloatExpr},
      {"leq cumul intExpr", [](QacLaModel& m, QacLaObject* a, QacLaObject* b) { return m.createLessOrEqual(a, b); },
       F::CumulExpr, F::IntExpr, F::Constraint},
      {"geq intExpr cumulAtom",
       [](QacLaModel& m, QacLaObject* a, QacLaObject* b) { return m.createGreaterOrEqual(a, b); }, F::IntExpr,
       F::CumulAtom, F::Constraint},
      {"less cumul intExpr", [](QacLaModel& m, QacLaObject* a, QacLaObject* b) { return m.createLess(a, b); },
       F::CumulExpr, F::IntExpr, F::BoolExpr},
      {"intDiv floats", [](QacLaModel& m, QacLaObject* a, QacLaObject* b) { return m.createIntDiv(a, b); }, F::Float,
       F::Float, F::IntExpr},
      {"power ints", [](QacLaModel& m, QacLaObject* a, QacLaObject* b) { return m.createPower(a, b); }, F::Int,
       F::Int, F::FloatExpr},
      {"max ints", [](QacLaModel& m, QacLaObject* a, QacLaObject* b) { return m.createMax(a, b); }, F::Int,
       F::BoolExpr, F::IntExpr},
      {"equal floats", [](QacLaModel& m, QacLaObject* a, QacLaObject* b) { return m.createEqual(a, b); },
       F::FloatExpr, F::Float, F::BoolExpr},
  };
  for (const Case& c : cases) {
    QacLaObject* a = leaf(c.a);
    QacLaObject* b = leaf(c.b);
    EXPECT_EQ(c.build(model, a, b)->getFlavor(), c.expected) << c.what;
  }
}

TEST_F(LaBuilders, FlavorOfOneOperandBuilders) {
  using B = std::function<QacLaObject*(QacLaModel&, QacLaObject*)>;
  struct Case {
    const char* what;
    B build;
    F x, expected;
  } cases[] = {
      {"-int", [](QacLaModel& m, QacLaObject* x) { return m.createUnaryMinus(x); }, F::BoolExpr, F::IntExpr},
      {"-cumul", [](QacLaModel& m, QacLaObject* x) { return m.createUnaryMinus(x); }, F::CumulAtom, F::CumulExpr},
      {"-float", [](QacLaModel& m, QacLaObject* x) { return m.createUnaryMinus(x); }, F::Float, F::FloatExpr},
      {"abs float", [](QacLaModel& m, QacLaObject* x) { return m.createAbs(x); }, F::FloatVar, F::FloatExpr},
      {"square int", [](QacLaModel& m, QacLaObject* x) { return m.createSquare(x); }, F::IntExpr, F::IntExpr},
      {"floor float", [](QacLaModel& m, QacLaObject* x) { return m.createFloor(x); }, F::Float, F::IntExpr},
      {"log int", [](QacLaModel& m, QacLaObject* x) { return m.createLog(x); }, F::Int, F::FloatExpr},
      {"not int", [](QacLaModel& m, QacLaObject* x) { return m.createNot(x); }, F::IntExpr, F::BoolExpr},
      {"range", [](QacLaModel& m, QacLaObject* x) { return m.createRange(x, 0, 1); }, F::FloatExpr, F::BoolExpr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.build(model, leaf(c.x))->getFlavor(), c.expected) << c.what;
}

TEST_F(LaBuilders, FlavorOfArrayBuilders) {
  QacLaObject* b = leaf(F::BoolExpr);
  QacLaObject* i = leaf(F::IntExpr);
  QacLaObject* fl = leaf(F::FloatExpr);
  QacLaObject* fv = leaf(F::FloatVar);
  QacLaObject* k = leaf(F::Int);
  QacLaObject* bools[] = {b, b};
  QacLaObject* withInt[] = {b, i};
  QacLaObject* withFloat[] = {b, fl};
  QacLaObject* boolInt[] = {b, k};
  QacLaObject* boolFloatVar[] = {b, fv};
  EXPECT_EQ(model.createIntExprArray(0, nullptr)->getFlavor(), F::BoolExprArray);
  EXPECT_EQ(model.createIntExprArray(2, bools)->getFlavor(), F::BoolExprArray);
  EXPECT_EQ(model.createIntExprArray(2, withInt)->getFlavor(), F::IntExprArray);
  EXPECT_EQ(model.createIntExprArray(2, withFloat)->getFlavor(), F::IntExprArray);
  EXPECT_EQ(model.createFloatExprArray(2, boolInt)->getFlavor(), F::IntExprArray);
  EXPECT_EQ(model.createFloatExprArray(2, boolFloatVar)->getFlavor(), F::FloatExprArray);
  EXPECT_EQ(model.createBoolExprArray(2, withFloat)->getFlavor(), F::BoolExprArray);
  QacLaObject* intArr = model.createIntExprArray(2, withInt);
  QacLaObject* floatArr = model.createFloatExprArray(2, boolFloatVar);
  QacLaObject* boolArr = model.createIntExprArray(2, bools);
  QacLaObject* cumul = model.createFlavoredObjectArray(1, bools, F::CumulExprArray);
  EXPECT_EQ(model.createSum(boolArr)->getFlavor(), F::IntExpr);
  EXPECT_EQ(model.createSum(cumul)->getFlavor(), F::CumulExpr);
  EXPECT_EQ(model.createSum(floatArr)->getFlavor(), F::FloatExpr);
  EXPECT_EQ(model.createMin(floatArr)->getFlavor(), F::FloatExpr);
  EXPECT_EQ(model.createMax(intArr)->getFlavor(), F::IntExpr);
  EXPECT_EQ(model.createAllEqual(intArr)->getFlavor(), F::Constraint);
  EXPECT_EQ(model.createObjectElement(floatArr, i)->getFlavor(), F::IntExpr);
  long ci[] = {1, 2};
  double cf[] = {1.5, 2};
  QacLaObject* icoef = model.createIntArray(2, ci);
  QacLaObject* fcoef = model.createFloatArray(2, cf);
  EXPECT_EQ(model.createScalProd(icoef, floatArr)->getFlavor(), F::FloatExpr);
  EXPECT_EQ(model.createScalProd(icoef, intArr)->getFlavor(), F::IntExpr);
  EXPECT_EQ(model.createScalProd(fcoef, intArr)->getFlavor(), F::FloatExpr);
  EXPECT_EQ(model.createGeneralScalProd(intArr, floatArr)->getFlavor(), F::FloatExpr);
  EXPECT_EQ(model.createConditional(b, leaf(F::Float), i)->getFlavor(), F::IntExpr);
  EXPECT_EQ(model.createConditional(b, fl, i)->getFlavor(), F::FloatExpr);
}

TEST_F(LaBuilders, GlobalConstraintsAndTheirFields) {
  QacLaObject* x = leaf(F::IntExpr);
  QacLaObject* y = leaf(F::IntExpr);
  QacLaObject* xy[] = {x, y};
  QacLaObject* arr = model.createIntExprArray(2, xy);
  long vals[] = {1, 3};
  QacLaObject* values = model.createIntArray(2, vals);
  struct Case {
    QacLaObject* node;
    QacLaType type;
    F flavor;
    long children;
  } cases[] = {
      {model.createCount(arr, 3), QacLaType::Count, F::IntExpr, 1},
      {model.createIndexOf(arr, 1, -1), QacLaType::IndexOf, F::IntExpr, 1},
      {model.createAllDiff(arr), QacLaType::AllDiff, F::BoolExpr, 1},
      {model.createSubCircuit(arr), QacLaType::SubCircuit, F::Constraint, 1},
      {model.createInverse(arr, arr), QacLaType::Inverse, F::Constraint, 2},
      {model.createDistribute(arr, values, arr), QacLaType::Distribute, F::Constraint, 3},
      {model.createDistribute(arr, arr), QacLaType::Distribute, F::Constraint, 2},
      {model.createPack(arr, arr, values, nullptr), QacLaType::Pack, F::Constraint, 3},
      {model.createPack(arr, arr, values, x), QacLaType::Pack, F::Constraint, 4},
      {model.createIntMember(x, values), QacLaType::IntMember, F::BoolExpr, 2},
      {model.createMinDistance(x, y, 2), QacLaType::MinDistance, F::BoolExpr, 2},
      {model.createAffine(2, x, 3), QacLaType::Affine, F::IntExpr, 1},
      {model.createTwoVarLeq(1, x, 2, 3, y), QacLaType::TwoVarLeq, F::Constraint, 2},
      {model.createSequence(0, 2, 3, arr, values, arr), QacLaType::Sequence, F::Constraint, 3},
      {model.createLexicographic(arr, arr), QacLaType::Lexicographic, F::BoolExpr, 2},
      {model.createEqAsymDistance(x, y, x), QacLaType::EqAsymDistance, F::Constraint, 3},
      {model.createStandardDeviation(arr, 0, 5), QacLaType::StandardDeviation, F::FloatExpr, 1},
      {model.createClause(arr), QacLaType::Clause, F::Constraint, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.node->getType(), c.type) << QacLaGetTypeName(c.type);
    EXPECT_EQ(c.node->getFlavor(), c.flavor) << QacLaGetTypeName(c.type);
    EXPECT_EQ(c.node->getNbChildren(), c.children) << QacLaGetTypeName(c.type);
  }
  auto* affine = static_cast<QacLaAffine*>(cases[11].node);
  EXPECT_EQ(affine->getField(0), 2);
  EXPECT_EQ(affine->getField(1), 3);
  auto* seq = static_cast<QacLaSequence*>(cases[13].node);
  EXPECT_EQ(seq->getField(2), 3);
}

TEST_F(LaBuilders, OperandOrder) {
  QacLaObject* a = leaf(F::IntExpr);
  QacLaObject* b = leaf(F::IntExpr);
  for (QacLaObject* n : {model.createPlus(b, a), model.createPlus(a, b), model.createTimes(b, a),
                         model.createEqual(b, a), model.createAnd(b, a), model.createMin(b, a)}) {
    EXPECT_EQ(n->getChild(0), a) << QacLaGetTypeName(n->getType());
    EXPECT_EQ(n->getChild(1), b) << QacLaGetTypeName(n->getType());
  }
  for (QacLaObject* n : {model.createVerbatimPlus(b, a), model.createMinus(b, a), model.createLess(b, a),
                         model.createVerbatimEqual(b, a), model.createVerbatimOr(b, a)}) {
    EXPECT_EQ(n->getChild(0), b) << QacLaGetTypeName(n->getType());
    EXPECT_EQ(n->getChild(1), a) << QacLaGetTypeName(n->getType());
  }
}

TEST_F(LaBuilders, ValueArrays) {
  double d[] = {2.9, -2.9};
  QacLaIntArray* a = model.createIntArray(2, d);
  EXPECT_EQ(a->getValue(0), 2);
  EXPECT_EQ(a->getValue(1), -2);
  QacLaIntArray* empty = model.createIntArray(0, (const long*)nullptr);
  EXPECT_EQ(empty->getSize(), 0);
  EXPECT_EQ(empty->getValues(), nullptr);
  model.setSharing(true);
  long v[] = {1, 2, 3};
  QacLaIntArray* x = model.createIntArray(3, v);
  EXPECT_EQ(model.createIntArray(3, v), x);
  long w[] = {1, 2, 4};
  EXPECT_NE(model.createIntArray(3, w), x);
  QacLaFloatArray* f1 = model.getAsFloatArray(x);
  QacLaFloatArray* f2 = model.getAsFloatArray(x);
  EXPECT_NE(f1, f2);
  EXPECT_EQ(f1->getValue(2), 3.0);
  EXPECT_EQ(f1->getFlavor(), F::FloatArray);
}

TEST_F(LaBuilders, NodeArraysShareByElementsAndFixedKind) {
  QacLaObject* x = leaf(F::IntExpr);
  QacLaObject* y = leaf(F::FloatExpr);
  QacLaObject* xy[] = {x, y};
  model.setSharing(true);
  QacLaObject* i = model.createIntExprArray(2, xy);
  EXPECT_EQ(model.createFloatExprArray(2, xy), i);
  QacLaObject* sel = model.createIntVarSelectorArray(2, xy);
  EXPECT_NE(sel, i);
  EXPECT_EQ(sel->getSubtype(), unsigned(F::IntVarSelectorArray));
  EXPECT_EQ(i->getSubtype(), 0u);
}

TEST_F(LaBuilders, ConstantElementIsReportedOnce) {
  QacLaObject* x = leaf(F::IntExpr);
  QacLaObject* xs[] = {x};
  QacLaObject* c1 = model.createSubCircuit(model.createIntExprArray(1, xs));
  QacLaObject* c2 = model.createSubCircuit(model.createIntExprArray(1, xs));
  QacLaObject* items[] = {x, c1, c2};
  EXPECT_EQ(model.createFloatExprArray(3, items)->getFlavor(), F::Unknown);
  EXPECT_EQ(errorCount(112), 1);
  QacLaObject* both = model.createVerbatimAnd(c1, c2);
  EXPECT_EQ(both->getFlavor(), F::Unknown);
  EXPECT_EQ(errorCount(112), 2);
}

TEST_F(LaBuilders, ExpressionArraysOfConstants) {
  long v[] = {4, 5, 4};
  QacLaIntArray* a = model.createIntArray(3, v, "vals");
  QacLaObjectArray* e = model.getAsIntExprArray(a);
  EXPECT_EQ(e->getFlavor(), F::IntExprArray);
  EXPECT_STREQ(model.getName(e), "vals");
  EXPECT_EQ(e->getChild(0), e->getChild(2));
  EXPECT_EQ(e->getChild(0), model.createConstant(4));
  EXPECT_TRUE(model.getNodeScratch().empty());
  EXPECT_EQ(model.getAsIntExprArray(model.createIntArray(0, v))->getFlavor(), F::BoolExprArray);
  QacLaIntArray* b = model.createIntArray(3, v, "other");
  model.setName(e, nullptr);
  model.buildSymbolTable();
  long next = model.getNextId();
  try {
    model.getAsIntExprArray(b);
    FAIL() << "duplicate name accepted";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1102);
    EXPECT_STREQ(e.getMessage(), "Duplicate model object name other.");
  }
  EXPECT_TRUE(model.getNodeScratch().empty());
  EXPECT_EQ(model.getNextId(), next);  // the refused array is undone
  EXPECT_EQ(model.findObjectByName("other"), b);
}

TEST_F(LaBuilders, EqMarkerIsAnAnnotationWithoutParentLink) {
  QacLaObject* x = leaf(F::IntExpr);
  QacLaObject* m = leaf(F::IntExpr);
  QacLaObject* ct = model.createSubCircuit(model.createIntExprArray(1, &x));
  QacLaObject* marker = model.createEqMarker(ct, m);
  EXPECT_EQ(marker->getFlavor(), F::Annotation);
  EXPECT_EQ(m->getNbParents(), 0);
  EXPECT_EQ(errorCount(112), 0);
}

TEST_F(LaBuilders, SmartPlusMinus) {
  QacLaObject* x = leaf(F::IntExpr);
  QacLaObject* y = leaf(F::IntExpr);
  QacLaObject* negY = model.createUnaryMinus(y);
  EXPECT_EQ(model.createSmartPlus(0, x), x);
  QacLaObject* xm3 = model.createSmartPlus(-3, x);
  ASSERT_EQ(xm3->getType(), QacLaType::Minus);
  EXPECT_EQ(xm3->getChild(0), x);
  EXPECT_EQ(xm3->getChild(1), model.createConstant(3));
  QacLaObject* threeMinusY = model.createSmartPlus(3, negY);
  ASSERT_EQ(threeMinusY->getType(), QacLaType::Minus);
  EXPECT_EQ(threeMinusY->getChild(0), model.createConstant(3));
  EXPECT_EQ(threeMinusY->getChild(1), y);
  EXPECT_EQ(model.createSmartPlus(4, x)->getType(), QacLaType::Plus);
  EXPECT_EQ(model.createSmartMinus(0, negY), y);
  QacLaObject* negX = model.createSmartMinus(0, x);
  ASSERT_EQ(negX->getType(), QacLaType::UnaryMinus);
  EXPECT_EQ(negX->getChild(0), x);
  EXPECT_EQ(model.createSmartMinus(2, negY)->getType(), QacLaType::Plus);
  EXPECT_EQ(model.createSmartMinus(2, x)->getType(), QacLaType::Minus);
}

TEST_F(LaBuilders, SmartTimes) {
  QacLaObject* x = leaf(F::IntExpr);
  auto coefOf = [](QacLaObject* n) {
    return static_cast<QacLaConstant*>(n->getChild(0)->getType() == QacLaType::Constant ? n->getChild(0)
                                                                                          : n->getChild(1))
        ->getValue();
  };
  QacLaObject* six = model.createSmartTimes(2, model.createTimes(model.createConstant(3), x));
  ASSERT_EQ(six->getType(), QacLaType::Times);
  EXPECT_EQ(coefOf(six), 6);
  QacLaObject* one = model.createSmartTimes(0.5, model.createTimes(model.createConstant(2), x));
  ASSERT_EQ(one->getType(), QacLaType::Times);
  EXPECT_EQ(coefOf(one), 1);
  QacLaObject* two = model.createSmartTimes(-2, model.createUnaryMinus(x));
  ASSERT_EQ(two->getType(), QacLaType::Times);
  EXPECT_EQ(coefOf(two), 2);
  EXPECT_EQ(model.createSmartTimes(-1, x)->getType(), QacLaType::UnaryMinus);
  EXPECT_EQ(model.createSmartTimes(0.0, x), model.createConstant(0));
  EXPECT_EQ(model.createSmartTimes(1, x), x);
  EXPECT_EQ(model.createSmartTimes(model.createConstant(1), x), x);
  EXPECT_EQ(model.createSmartTimes(x, model.createConstant(0)), model.createConstant(0));
  QacLaObject* named = model.createSmartTimes(x, model.createConstant(4), "t");
  EXPECT_STREQ(model.getName(named), "t");
}

TEST_F(LaBuilders, SmartTimesPutsTheRoundingModeBack) {
  QacLaObject* x = leaf(F::IntExpr);
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    std::fesetround(mode);
    model.createSmartTimes(3, model.createTimes(model.createConstant(0.1), x));
    EXPECT_EQ(std::fegetround(), mode) << mode;
  }
  std::fesetround(FE_TONEAREST);
}

TEST_F(LaBuilders, SmartAndOr) {
  QacLaObject* x = leaf(F::BoolExpr);
  QacLaObject* y = leaf(F::BoolExpr);
  QacLaObject* z = leaf(F::BoolExpr);
  long n = 0;
  EXPECT_EQ(model.createSmartAnd(n, nullptr)->getType(), QacLaType::True);
  QacLaObject* f = model.createFalse();
  QacLaObject* withFalse[] = {x, f, y};
  n = 3;
  EXPECT_EQ(model.createSmartAnd(n, withFalse), f);
  QacLaObject* t = model.createTrue();
  QacLaObject* tx[] = {t, x};
  n = 2;
  EXPECT_EQ(model.createSmartAnd(n, tx), x);
  EXPECT_EQ(n, 1);
  QacLaObject* tt[] = {t, t};
  n = 2;
  EXPECT_EQ(model.createSmartAnd(n, tt)->getType(), QacLaType::True);
  QacLaObject* three[] = {x, t, y, z};
  n = 4;
  QacLaObject* all = model.createSmartAnd(n, three);
  EXPECT_EQ(all->getType(), QacLaType::ArrayAnd);
  EXPECT_EQ(all->getChild(0)->getNbChildren(), 3);
  QacLaObject* ff[] = {f, f};
  n = 2;
  EXPECT_EQ(model.createSmartOr(n, ff)->getType(), QacLaType::False);
  QacLaObject* xy[] = {x, f, y};
  n = 3;
  EXPECT_EQ(model.createSmartOr(n, xy)->getType(), QacLaType::Or);
  QacLaObject* xt[] = {x, t};
  n = 2;
  EXPECT_EQ(model.createSmartOr(n, xt), t);
}

TEST_F(LaBuilders, UserObjectsAndBlackboxes) {
  QacLaObject* x = leaf(F::IntExpr);
  QacLaObject** block = model.createObjectBlock(1, x);
  QacLaObject* u = model.createUserObject(F::Constraint, 7, 1, block, "u");
  EXPECT_EQ(u->getSubtype(), 7u);
  EXPECT_EQ(u->getFlavor(), F::Constraint);
  EXPECT_EQ(u->getChild(0), x);
  auto* bb = static_cast<QacLaBlackbox*>(model.createBlackbox(1, &x));
  EXPECT_EQ(bb->getFunction(), nullptr);
  EXPECT_EQ(bb->getFlavor(), F::Blackbox);
  EXPECT_EQ(model.createBlackboxExpr(bb, 0)->getFlavor(), F::FloatExpr);
  model.setSharing(true);
  EXPECT_NE(model.createBlackbox(1, &x), model.createBlackbox(1, &x));
}

}  // namespace
