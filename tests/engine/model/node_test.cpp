#include <vector>

#include "fixture.h"

namespace {

TEST(LaTypes, NamesOfCodesAndFlavors) {
  struct Case {
    int code;
    const char* name;
  } types[] = {{0, "None"}, {1, "Abs"}, {25, "Constant"}, {72, "IntVar"}, {109, "Plus"}, {148, "True"},
               {156, "VarLocalImpact"}, {157, "UserObject"}};
  for (const Case& c : types) EXPECT_STREQ(QacLaGetTypeName(QacLaType(c.code)), c.name) << c.code;
  Case flavors[] = {{0, "unknown"}, {1, "int"}, {4, "boolExpr"}, {14, "constraint"}, {29, "objective"},
                    {40, "annotation"}};
  for (const Case& c : flavors) EXPECT_STREQ(QacLaGetFlavorName(QacLaFlavor(c.code)), c.name) << c.code;
}

TEST(LaTypes, KindOfLattice) {
  using F = QacLaFlavor;
  struct Case {
    F given, wanted;
    bool kind;
  } cases[] = {
      {F::Int, F::Float, true},           {F::Int, F::IntVar, true},          {F::Int, F::BoolExpr, false},
      {F::Int, F::Constraint, false},     {F::IntExpr, F::IntVar, true},      {F::IntExpr, F::Int, false},
      {F::BoolExpr, F::Constraint, true}, {F::BoolExpr, F::Float, false},     {F::Float, F::FloatExpr, true},
      {F::Float, F::IntExpr, false},      {F::FloatVar, F::FloatExpr, true},  {F::CumulAtom, F::CumulExpr, true},
      {F::IntExprArray, F::FloatExprArray, true}, {F::BoolExprArray, F::IntExprArray, true},
      {F::FloatExprArray, F::IntExprArray, false}, {F::IntVarSelector, F::IntVarChooser, true},
      {F::Unknown, F::Unknown, true},     {F::Unknown, F::IntExpr, false},    {F::Constraint, F::BoolExpr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QacLaIsKindOf(c.given, c.wanted), c.kind)
        << QacLaGetFlavorName(c.given) << " " << QacLaGetFlavorName(c.wanted);
}

TEST_F(LaModelTest, FlagsWordPacksTypeSubtypeAndFlavor) {
  QacLaIntVar* b = model.createIntVar(0, 1, 0, nullptr);
  EXPECT_EQ(b->getFlags() & 0xffffffffULL,
            uint64_t(QacLaType::IntVar) | (3u << 8) | (uint64_t(QacLaFlavor::BoolExpr) << 16));
  model.add(b);
  EXPECT_EQ(b->getFlags() >> 24, 1u);
}

TEST_F(LaModelTest, SameChildTwiceIsListedTwice) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaObject* p = model.createPlus(x, x);
  ASSERT_EQ(p->getNbChildren(), 2);
  EXPECT_EQ(p->getChild(0), x);
  EXPECT_EQ(p->getChild(1), x);
  ASSERT_EQ(x->getNbParents(), 2);
  EXPECT_EQ(x->getParent(0), p);
  EXPECT_EQ(x->getParent(1), p);
  EXPECT_TRUE(x->isChildOf(p));
  EXPECT_TRUE(p->isParentOf(x));
  EXPECT_FALSE(p->isChildOf(x));
  EXPECT_TRUE(p->checkParents());
}

TEST_F(LaModelTest, ParentArrayGrowsByPowersOfTwoAndShrinks) {
  QacLaIntVar* x = intVar(0, 9);
  long expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
  for (long i = 0; i < 9; ++i) {
    model.createUnaryMinus(x);
    EXPECT_EQ(x->getParentCapacity(), expected[i]) << i;
  }
  x->saveMemory();
  EXPECT_EQ(x->getParentCapacity(), 9);
  EXPECT_EQ(x->getNbParents(), 9);
}

TEST_F(LaModelTest, InitFlavorStopsAtFirstBadChild) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaObject* ct = model.createSubCircuit(model.createIntExprArray(1, (QacLaObject**)&x));
  ASSERT_EQ(ct->getFlavor(), QacLaFlavor::Constraint);
  QacLaObject* bad = model.createPlus(ct, x);  // unknown child
  ASSERT_EQ(bad->getFlavor(), QacLaFlavor::Unknown);
  ASSERT_EQ(errorCount(112), 1);
  // unknown first, constraint second: no new message
  EXPECT_EQ(model.createVerbatimPlus(bad, ct)->getFlavor(), QacLaFlavor::Unknown);
  EXPECT_EQ(errorCount(112), 1);
  // constraint first: one message
  EXPECT_EQ(model.createVerbatimPlus(ct, bad)->getFlavor(), QacLaFlavor::Unknown);
  EXPECT_EQ(errorCount(112), 2);
  EXPECT_EQ(model.getMessages().back().text,
            "Constraint 'SubCircuit' is a top level constraint, it cannot be used in an expression.");
  // an annotation accepts a constraint child, not an unknown one
  EXPECT_EQ(model.createEqMarker(ct, x)->getFlavor(), QacLaFlavor::Annotation);
  QacLaObject* leaf = model.createTrue();
  leaf->initFlavor(QacLaFlavor::Annotation);
  EXPECT_EQ(leaf->getFlavor(), QacLaFlavor::Annotation);
  EXPECT_EQ(errorCount(112), 2);
}

TEST_F(LaModelTest, ChildHashes) {
  QacLaIntVar* a = intVar(0, 9);
  QacLaIntVar* b = intVar(0, 9);
  QacLaObject* ab = model.createMinus(a, b);
  QacLaObject* ba = model.createMinus(b, a);
  EXPECT_EQ(a->hashChildren(), 0xcbf29ce484222325ULL);
  EXPECT_EQ(ab->hash2ChildrenCommutative(), ba->hash2ChildrenCommutative());
  EXPECT_NE(ab->hash2Children(), ba->hash2Children());
  EXPECT_EQ(ab->hashChildren(), ab->hash2Children());
  // FNV-1a of id 0 then id 1, bytes least significant first
  uint64_t h = 0xcbf29ce484222325ULL;
  for (long id : {0L, 1L})
    for (int i = 0; i < 8; ++i) {
      h ^= (uint64_t(id) >> (8 * i)) & 0xff;
      h *= 0x100000001b3ULL;
    }
  EXPECT_EQ(ab->hash2Children(), h);
  EXPECT_TRUE(ab->has2IdenticalChildrenCommutative(ba));
  EXPECT_FALSE(ab->has2IdenticalChildren(ba));
}

TEST_F(LaModelTest, RecalcFlavorOfExpressionArrays) {
  QacLaObject* empty = model.createFlavoredObjectArray(0, nullptr, QacLaFlavor::FloatExprArray);
  EXPECT_EQ(empty->recalcFlavor(), QacLaFlavor::BoolExprArray);
  QacLaObject* items[] = {model.createTrue(), model.createConstant(3)};
  QacLaObject* mixed = model.createFlavoredObjectArray(2, items, QacLaFlavor::FloatExprArray);
  EXPECT_EQ(mixed->recalcFlavor(), QacLaFlavor::IntExprArray);
  QacLaObject* items2[] = {model.createTrue(), model.createConstant(2.5)};
  EXPECT_EQ(model.createFlavoredObjectArray(2, items2, QacLaFlavor::FloatExprArray)->recalcFlavor(),
            QacLaFlavor::FloatExprArray);
  // a float element never makes a Boolean array
  EXPECT_EQ(model.createFlavoredObjectArray(2, items2, QacLaFlavor::IntExprArray)->recalcFlavor(),
            QacLaFlavor::IntExprArray);
  QacLaObject* bools[] = {model.createTrue(), model.createFalse()};
  EXPECT_EQ(model.createFlavoredObjectArray(2, bools, QacLaFlavor::IntExprArray)->recalcFlavor(),
            QacLaFlavor::BoolExprArray);
}

}  // namespace
