#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/traversal.h"
#include "fixture.h"

namespace {

class Recorder : public QacLaTraverser {
 public:
  std::vector<QacLaObject*> visited;
  QacLaObject* pruned = nullptr;
  bool condition(QacLaObject* child, QacLaObject*) override { return child != pruned; }
  void visit(QacLaObject* node) override { visited.push_back(node); }
};

TEST_F(LaModelTest, TraverserTreeAndDagWalks) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaObject* xx = model.createPlus(x, x);
  Recorder dag;
  dag.process(xx, 0, 1);
  EXPECT_EQ(dag.visited, (std::vector<QacLaObject*>{x, xx}));
  Recorder tree;
  tree.process(xx, 0, 0);
  EXPECT_EQ(tree.visited, (std::vector<QacLaObject*>{x, x, xx}));
  Recorder prefix;
  prefix.process(xx, 1, 1);
  EXPECT_EQ(prefix.visited, (std::vector<QacLaObject*>{xx, x}));
  QacLaIntVar* y = intVar(0, 5);
  QacLaObject* ny = model.createUnaryMinus(y);
  QacLaObject* top = model.createTimes(xx, ny);
  Recorder pruned;
  pruned.pruned = ny;
  pruned.process(top, 0, 1);
  EXPECT_EQ(pruned.visited, (std::vector<QacLaObject*>{x, xx, top}));
}

TEST_F(LaModelTest, PostfixIteratorListsChildrenFirst) {
  QacLaIntVar* a = intVar(0, 5);
  QacLaIntVar* b = intVar(0, 5);
  QacLaObject* ba = model.createVerbatimTimes(b, a);
  QacLaObject* sum = model.createVerbatimPlus(a, ba);
  auto position = [](const std::vector<QacLaObject*>& list, QacLaObject* n) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == n) return long(i);
    return -1L;
  };
  QacLaDownPostfixIterator all(&model);
  const auto& list = all.getSnapshot();
  EXPECT_EQ(list.size(), 4u);
  EXPECT_LT(position(list, a), position(list, ba));
  EXPECT_LT(position(list, ba), position(list, sum));
  QacLaDownPostfixIterator some;
  QacZTRExtArray<long> excluded;
  excluded.add(a->getId());
  some.init(&model, excluded);
  const auto& without = some.getSnapshot();
  EXPECT_EQ(position(without, a), -1);
  EXPECT_LT(position(without, ba), position(without, sum));
  EXPECT_EQ(without.size(), 3u);
}

TEST_F(LaModelTest, PrefixIteratorStartsWithTheHighestTopLevelObject) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaObject* c1 = model.createLess(x, model.createConstant(2));
  QacLaObject* shared = model.createAbs(x);
  QacLaObject* c2 = model.createGreater(shared, x);
  model.add(c1);
  model.add(c2);
  QacLaDownPrefixIterator it(&model);
  std::vector<QacLaObject*> order;
  while (it.ok()) {
    order.push_back(*it);
    it.advance();
  }
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order[0], c2);
  EXPECT_EQ(order[1], shared);
  long xs = 0;
  for (QacLaObject* n : order) xs += n == x;
  EXPECT_EQ(xs, 1);
  EXPECT_EQ(order.size(), 5u);
}

TEST_F(LaModelTest, SnapshotIterators) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaObject* c = model.createLess(x, model.createConstant(2));
  model.add(c);
  QacLaModel::ObjectIterator vars(&model, QacLaType::IntVar);
  long n = 0;
  for (; vars.ok(); ++vars) ++n;
  EXPECT_EQ(n, 1);
  QacLaModel::AddedObjectIterator added(&model);
  model.createTrue();  // not in the snapshot
  ASSERT_TRUE(added.ok());
  EXPECT_EQ(*added, c);
  ++added;
  EXPECT_FALSE(added.ok());
}

TEST_F(LaModelTest, OneIntVarSeeker) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaIntVar* y = intVar(0, 5);
  QacLaObject* e1 = model.createPlus(x, model.createTimes(model.createConstant(2), x));
  QacLaOneIntVarSeeker seeker;
  seeker.process(e1);
  EXPECT_EQ(seeker.getCount(), 1);
  EXPECT_EQ(seeker.getVar(), x);
  seeker.reset();
  seeker.process(model.createPlus(x, y));
  EXPECT_EQ(seeker.getCount(), 2);
  seeker.reset();
  seeker.process(model.createConstant(3));
  EXPECT_EQ(seeker.getCount(), 0);
}

TEST_F(LaModelTest, UpwardSearches) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaObject* shared = model.createAbs(x);
  QacLaObject* c1 = model.createLess(shared, model.createConstant(3));
  QacLaObject* c2 = model.createGreater(shared, model.createConstant(1));
  model.add(c1);
  model.add(c2);
  EXPECT_TRUE(shared->isUsedIn(shared));
  EXPECT_TRUE(x->isUsedIn(c2));
  EXPECT_FALSE(c1->isUsedIn(shared));
  EXPECT_FALSE(x->hasFlag(QacLaObject::Marked));
  QacLaTopParentSeeker seeker(&model);
  seeker.process(shared);
  seeker.seek();
  std::vector<QacLaObject*> roots = seeker.getRoots().members();
  EXPECT_EQ(roots, (std::vector<QacLaObject*>{c1, c2}));
  seeker.empty();
  seeker.process(c1);
  seeker.seek();
  EXPECT_EQ(seeker.getRoots().getSize(), 1);
}

TEST_F(LaModelTest, AcyclicityTest) {
  QacLaIntVar* x = intVar(0, 5);
  QacLaObject* shared = model.createAbs(x);
  model.add(model.createPlus(shared, model.createUnaryMinus(shared)));
  std::ostringstream out;
  model.testAcyclicity(out);
  EXPECT_TRUE(model.getMessages().empty());

  struct Case {
    bool plusFirst;
    std::vector<long> codes;
    std::vector<std::string> texts;
  } cases[] = {
      {true,
       {333, 335},
       {"There is cycle in the model: expression 'x' is using itself as a subexpression.",
        "   .. The cycle contains mutable expression 'm'."}},
      {false, {333}, {"There is cycle in the model: expression 'm' is using itself as a subexpression."}},
  };
  for (const Case& c : cases) {
    QacLaModel m(nullptr, nullptr, "cycle");
    QacLaIntVar* v = m.createIntVar(0, 5, 0, nullptr);
    QacLaObject* e = nullptr;
    QacLaMutableExpr* mu = nullptr;
    if (c.plusFirst) {
      e = m.createPlus(v, v, "x");
      mu = m.newNode<QacLaMutableExpr>(0u);
    } else {
      mu = m.newNode<QacLaMutableExpr>(0u);
      e = m.createPlus(v, v, "x");
    }
    m.setName(mu, "m");
    mu->set(e);
    e->setChild(0, mu);
    bool thrown = false;
    try {
      m.testAcyclicity(out);
    } catch (const QacException& ex) {
      thrown = true;
      EXPECT_EQ(ex.getCode(), -1);
    }
    EXPECT_TRUE(thrown);
    ASSERT_EQ(m.getMessages().size(), c.codes.size());
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
      EXPECT_EQ(m.getMessages()[i].code, c.codes[i]);
      EXPECT_EQ(m.getMessages()[i].text, c.texts[i]);
    }
  }
  QacLaModel m(nullptr, nullptr, "self");
  QacLaIntVar* v = m.createIntVar(0, 5, 0, nullptr);
  QacLaObject* p = m.createPlus(v, v);
  p->setChild(1, p);
  EXPECT_THROW(m.testAcyclicity(out), QacException);
  ASSERT_EQ(m.getMessages().size(), 1u);
  EXPECT_EQ(m.getMessages()[0].text,
            "There is cycle in the model: unnamed expression of type Plus is using itself as a subexpression.");
}

TEST_F(LaModelTest, DeepChainsNeedNoRecursion) {
  QacLaObject* e = intVar(0, 5);
  for (int i = 0; i < 200000; ++i) e = model.createUnaryMinus(e);
  model.add(e);
  std::ostringstream out;
  model.testAcyclicity(out);
  QacLaDownPostfixIterator it(&model);
  EXPECT_EQ(long(it.getSnapshot().size()), model.getNextId());
  model.collect();
  std::unique_ptr<QacLaModel> copy(model.clone("deep"));
  EXPECT_EQ(copy->getNbOfType(QacLaType::UnaryMinus), 200000);
}

// ---------------------------------------------------------------------------
// Node sets and maps.

TEST_F(LaModelTest, ObjectSet) {
  QacLaIntVar* a = intVar(0, 5);
  QacLaIntVar* b = intVar(0, 5);
  QacLaObjectSet set;
  std::ostringstream out;
  set.display(out, 0);
  EXPECT_EQ(out.str(), "{  }");
  set.add(b);
  set.add(b);
  EXPECT_EQ(set.getSize(), 1);
  set.add(a);
  EXPECT_EQ(set.members(), (std::vector<QacLaObject*>{a, b}));
  set.empty();
  EXPECT_EQ(set.getSize(), 0);
  set.add(a);
  EXPECT_TRUE(set.isIn(a));
  EXPECT_FALSE(set.isIn(b));
  EXPECT_EQ(set.members(), (std::vector<QacLaObject*>{a}));
  QacLaObjectSetAndArray empty;
  EXPECT_TRUE(set.isIn(&empty));
}

TEST_F(LaModelTest, ObjectSetAndArrayKeepsInsertionOrder) {
  QacLaIntVar* a = intVar(0, 5);
  QacLaIntVar* b = intVar(0, 5);
  QacLaIntVar* c = intVar(0, 5);
  QacLaObjectSetAndArray s;
  s.add(c);
  s.add(a);
  s.add(b);
  s.add(a);
  EXPECT_EQ(s.members(), (std::vector<QacLaObject*>{c, a, b}));
  EXPECT_EQ(s.pop(), b);
  s.remove(a);
  EXPECT_EQ(s.getSize(), 1);
  EXPECT_EQ(s.pop(), c);
  EXPECT_EQ(s.getSize(), 0);
}

TEST_F(LaModelTest, ObjectIntMap) {
  QacLaIntVar* a = intVar(0, 5);
  QacLaIntVar* b = intVar(0, 5);
  QacLaObjectIntMap map;
  EXPECT_EQ(map.get(a), 9007199254740991L);
  map.map(b, 7);
  map.map(b, 8);
  EXPECT_EQ(map.getSize(), 1);
  EXPECT_EQ(map.get(b), 8);
  EXPECT_EQ(map.get(a), 9007199254740991L);
  map.remove(b);
  EXPECT_EQ(map.get(b), 9007199254740991L);
  EXPECT_EQ(map.getSize(), 0);
}

}  // namespace
