#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/model/replace.h"
#include "fixture.h"

namespace {

using F = QacLaFlavor;

TEST_F(LaModelTest, SetChildKeepsBothDirections) {
  QacLaIntVar* c = intVar(0, 5);
  QacLaIntVar* d = intVar(0, 5);
  QacLaObject* neg = model.createUnaryMinus(c);
  model.add(neg);
  model.collect();
  neg->setChild(0, d);
  EXPECT_EQ(neg->getChild(0), d);
  EXPECT_EQ(c->getNbParents(), 0);
  EXPECT_TRUE(model.isInReleaseList(c));
  EXPECT_EQ(d->getParent(d->getNbParents() - 1), neg);
}

TEST_F(LaModelTest, SetChildPropagatesFlavorsUpwards) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaIntVar* y = intVar(0, 5);
  QacLaObject* sum = model.createPlus(x, y);
  QacLaObject* top = model.createUnaryMinus(sum);
  QacLaObject* arr = model.createIntExprArray(1, &top);
  EXPECT_EQ(top->getFlavor(), F::IntExpr);
  sum->setChild(1, model.createFloatVar(0, 1));
  EXPECT_EQ(sum->getFlavor(), F::FloatExpr);
  EXPECT_EQ(top->getFlavor(), F::FloatExpr);
  EXPECT_EQ(arr->getFlavor(), F::IntExprArray);  // an int-expression array does not widen
  EXPECT_TRUE(model.getFlavorCheckStack().empty());
  EXPECT_FALSE(top->hasFlag(QacLaObject::FlavorQueued));
}

TEST_F(LaModelTest, ReplaceEverywhereRewritesEverySlot) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaIntVar* y = intVar(0, 5);
  QacLaObject* xx = model.createPlus(x, x);
  QacLaObject* top = model.createLess(xx, x);
  model.add(top);
  model.replaceEverywhere(x, y);
  EXPECT_EQ(xx->getChild(0), y);
  EXPECT_EQ(xx->getChild(1), y);
  EXPECT_EQ(top->getChild(1), y);
  EXPECT_EQ(x->getNbParents(), 0);
  ASSERT_EQ(y->getNbParents(), 3);
  EXPECT_EQ(y->getParent(0), xx);
  EXPECT_EQ(y->getParent(1), xx);
  EXPECT_TRUE(x->isPersistent());
  long xId = x->getId();
  model.release(x);
  model.collect();
  EXPECT_EQ(model.getObject(xId), nullptr);
}

TEST_F(LaModelTest, ReplaceEverywhereMovesTopLevelStatus) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaObject* ct = model.createLess(x, model.createConstant(3));
  QacLaObject* other = model.createLess(x, model.createConstant(4));
  model.add(ct);
  model.replaceEverywhere(ct, other);
  EXPECT_FALSE(ct->isAdded());
  EXPECT_TRUE(other->isAdded());
  QacLaObject* t = model.createTrue();
  model.replaceEverywhere(other, t);
  EXPECT_FALSE(other->isAdded());
  EXPECT_FALSE(t->isAdded());
  model.add(x);
  QacLaIntVar* y = intVar(0, 5);
  QacLaObject* use = model.createAbs(x);
  model.add(use);
  model.replaceEverywhere(x, y);
  EXPECT_TRUE(x->isAdded());  // a top-level variable stays
  EXPECT_EQ(use->getChild(0), y);
}

TEST_F(LaModelTest, ReplacingByAConstantOrABooleanChangesFlavorsAsNeeded) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaIntVar* z = intVar(0, 5);
  QacLaObject* e = model.createAbs(x);
  QacLaObject* items[] = {e, z};
  QacLaObject* arr = model.createIntExprArray(2, items);
  QacLaObject* sum = model.createSum(arr);
  model.add(model.createLess(sum, model.createConstant(3)));
  model.replaceEverywhere(e, model.createConstant(2));
  EXPECT_EQ(arr->getFlavor(), F::IntExprArray);
  EXPECT_EQ(sum->getFlavor(), F::IntExpr);
  // both elements Boolean: the array narrows
  QacLaObject* zb = model.createIntVar(0, 1, 0, nullptr);
  model.replaceEverywhere(z, zb);
  EXPECT_EQ(arr->getFlavor(), F::IntExprArray);  // the constant 2 is still an integer
}

TEST_F(LaModelTest, ReplaceSomewhereHonoursWhatParentsAccept) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaObject* f = model.createFloatVar(0, 1);
  QacLaObject* p1 = model.createAbs(x);
  QacLaObject* p2 = model.createNot(x);
  model.add(p1);
  model.add(p2);
  EXPECT_FALSE(model.replaceSomewhere(x, f, nullptr));  // an intExpr slot refuses a float
  EXPECT_EQ(p1->getChild(0), x);
  QacLaObject* k = model.createConstant(3);
  EXPECT_TRUE(model.replaceSomewhere(x, k, p2));
  EXPECT_EQ(p1->getChild(0), k);
  EXPECT_EQ(p2->getChild(0), x);
  ASSERT_EQ(x->getNbParents(), 1);
  EXPECT_EQ(x->getParent(0), p2);
  EXPECT_TRUE(p1->acceptsAsChildReplacement(0, F::Int));
}

TEST_F(LaModelTest, ReplaceHereTouchesOneParent) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaIntVar* y = intVar(0, 5);
  QacLaObject* p1 = model.createPlus(x, x);
  QacLaObject* p2 = model.createAbs(x);
  model.replaceHere(p1, x, y);
  EXPECT_EQ(p1->getChild(0), y);
  EXPECT_EQ(p1->getChild(1), y);
  EXPECT_EQ(y->getNbParents(), 2);
  ASSERT_EQ(x->getNbParents(), 1);
  EXPECT_EQ(x->getParent(0), p2);
}

TEST_F(LaModelTest, FastChildReplacementMergesPositions) {
  model.setFastReplaceThreshold(100);
  std::vector<QacLaObject*> items;
  for (int i = 0; i < 150; ++i) items.push_back(intVar(0, 5));
  QacLaObject* a = items[3];
  items[7] = a;
  QacLaObject* b = items[9];
  QacLaObject* arr = model.createIntExprArray(150, items.data());
  model.add(model.createSum(arr));
  model.replaceEverywhere(a, b);
  QacLaFastChildReplace* index = model.getFastChildReplace(arr);
  ASSERT_NE(index, nullptr);
  std::vector<long> positions = index->getPositions(b);
  std::sort(positions.begin(), positions.end());
  EXPECT_EQ(positions, (std::vector<long>{3, 7, 9}));
  QacLaObject* c = intVar(0, 5);
  model.replaceEverywhere(b, c);
  for (long s : {3, 7, 9}) EXPECT_EQ(arr->getChild(s), c) << s;
  EXPECT_EQ(c->getNbParents(), 3);
  std::ostringstream out;
  index->print(out, arr);
  EXPECT_NE(out.str().find("> keyToChildIndexArray :"), std::string::npos);
  model.collect();
  EXPECT_EQ(model.getFastChildReplace(arr), nullptr);
}

TEST_F(LaModelTest, MassReplacerFollowsChainsAndRebuildsArrays) {
  QacLaIntVar* a = intVar(0, 5);
  QacLaIntVar* b = intVar(0, 5);
  QacLaIntVar* c = intVar(0, 5);
  QacLaIntVar* d = intVar(0, 5);
  QacLaObject* items[] = {a, d};
  QacLaObject* arr = model.createIntExprArray(2, items, "arr");
  QacLaObject* sum = model.createSum(arr);
  model.add(sum);
  QacLaObject* useB = model.createAbs(b);
  model.add(useB);
  QacZTRExtArray<QacLaObject*> map;
  fillArray(map, model.getNextId(), (QacLaObject*)nullptr);
  map[a->getId()] = b;
  map[b->getId()] = c;
  b->setFlag(QacLaObject::KeptByPresolve);
  c->setFlag(QacLaObject::KeptByPresolve);
  QacLaMassReplacer(&model, &map).process();
  EXPECT_EQ(useB->getChild(0), c);
  QacLaObject* fresh = sum->getChild(0);
  EXPECT_NE(fresh, arr);
  EXPECT_EQ(fresh->getChild(0), c);
  EXPECT_EQ(fresh->getChild(1), d);
  EXPECT_STREQ(model.getName(fresh), "arr");
  EXPECT_FALSE(c->hasFlag(QacLaObject::KeptByPresolve));
}

TEST_F(LaModelTest, ReplaceChildrenUsingMapThenFinish) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaObject* old = model.createAbs(x);
  model.add(old);
  QacLaObject* top = model.createUnaryMinus(old);
  model.add(top);
  QacLaObject* by = model.createFloatVar(0, 1);
  QacZTRExtArray<QacLaObject*> map;
  fillArray(map, model.getNextId(), (QacLaObject*)nullptr);
  map[old->getId()] = by;
  model.replaceChildrenUsingMap(top, &map);
  EXPECT_EQ(top->getChild(0), by);
  EXPECT_EQ(top->getFlavor(), F::FloatExpr);
  EXPECT_EQ(map[top->getId()], top);  // changed in place
  model.finishReplaceByMap(&map);
  EXPECT_FALSE(old->isAdded());
  EXPECT_TRUE(by->isAdded());
  long oldId = old->getId();
  model.collect();
  EXPECT_EQ(model.getObject(oldId), nullptr);
}

TEST_F(LaModelTest, MutableExprSetAndHelpers) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaIntVar* y = intVar(0, 5);
  auto* m = model.newNode<QacLaMutableExpr>(0u);
  m->set(x);
  EXPECT_EQ(m->getChild(0), x);
  EXPECT_EQ(x->getNbParents(), 1);
  m->set(y);
  EXPECT_EQ(m->getChild(0), y);
  EXPECT_EQ(x->getNbParents(), 0);
  QacLaObject* sum = model.createPlus(x, model.createAbs(y));
  EXPECT_TRUE(model.isUsedInExpression(y, sum));
  EXPECT_TRUE(model.isUsedInExpression(sum, sum));
  EXPECT_FALSE(model.isUsedInExpression(m, sum));
  QacLaObject* eq = model.createEqual(x, model.createConstant(4));
  EXPECT_FALSE(model.isThereEqualConstraint(x, 4));
  model.add(eq);
  EXPECT_TRUE(model.isThereEqualConstraint(x, 4));
  EXPECT_FALSE(model.isThereEqualConstraint(x, 5));
  QacLaObject* z = intVar(0, 5);
  QacZTRExtArray<QacLaObject*> array;
  for (QacLaObject* n : {(QacLaObject*)x, (QacLaObject*)y, (QacLaObject*)x, z, (QacLaObject*)y}) array.add(n);
  model.removeDuplicatesFrom(array);
  std::vector<QacLaObject*> list = toVector(array);
  std::sort(list.begin(), list.end());
  std::vector<QacLaObject*> expected{x, y, z};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(list, expected);
  for (QacLaObject* n : expected) EXPECT_FALSE(n->hasFlag(QacLaObject::Marked));
}

}  // namespace

namespace {

// Replacing the leaf x of an expression re-derives the flavors above it.
TEST_F(LaModelTest, FlavorPropagationOverATableOfExpressions) {
  enum Leaf { IntLeaf, FloatLeaf, BoolLeaf, IntConstant };
  struct Case {
    const char* what;
    QacLaObject* (*build)(QacLaModel&, QacLaObject* x, QacLaObject* y);
    Leaf by;
    F root;
  } cases[] = {
      {"x + y, x float", [](QacLaModel& m, QacLaObject* x, QacLaObject* y) { return m.createPlus(x, y); }, FloatLeaf,
       F::FloatExpr},
      {"x + y, x const", [](QacLaModel& m, QacLaObject* x, QacLaObject* y) { return m.createPlus(x, y); }, IntConstant,
       F::IntExpr},
      {"-(x * y), x float",
       [](QacLaModel& m, QacLaObject* x, QacLaObject* y) { return m.createUnaryMinus(m.createTimes(x, y)); },
       FloatLeaf, F::FloatExpr},
      {"abs(abs(x)), x bool",
       [](QacLaModel& m, QacLaObject* x, QacLaObject*) { return m.createAbs(m.createAbs(x)); }, BoolLeaf, F::IntExpr},
      {"x < y, x float", [](QacLaModel& m, QacLaObject* x, QacLaObject* y) { return m.createLess(x, y); }, FloatLeaf,
       F::BoolExpr},
      {"sum[x,y], x bool",
       [](QacLaModel& m, QacLaObject* x, QacLaObject* y) {
         QacLaObject* xs[] = {x, y};
         return m.createSum(m.createFloatExprArray(2, xs));
       },
       BoolLeaf, F::IntExpr},
      {"max(x, y) * 2, x float",
       [](QacLaModel& m, QacLaObject* x, QacLaObject* y) {
         return m.createTimes(m.createMax(x, y), m.createConstant(2));
       },
       FloatLeaf, F::FloatExpr},
  };
  for (const Case& c : cases) {
    QacLaModel m(nullptr, nullptr, "flavors");
    QacLaObject* x = m.createIntVar(0, 5, 0, nullptr);
    QacLaObject* y = m.createIntVar(0, 5, 0, nullptr);
    QacLaObject* root = c.build(m, x, y);
    m.add(root);
    QacLaObject* by = c.by == FloatLeaf ? static_cast<QacLaObject*>(m.createFloatVar(0, 1))
                      : c.by == BoolLeaf ? static_cast<QacLaObject*>(m.createIntVar(0, 1, 0, nullptr))
                                         : m.createConstant(3);
    m.replaceEverywhere(x, by);
    EXPECT_EQ(root->getFlavor(), c.root) << c.what;
    EXPECT_TRUE(m.getFlavorCheckStack().empty()) << c.what;
  }
}

}  // namespace
