#include <memory>
#include <vector>

#include "fixture.h"

namespace {

TEST_F(LaModelTest, CloneKeepsIdsSharingAndFlags) {
  QacLaIntVar* x = intVar(0, 9, "x");
  long holes[] = {1, 4, 6};
  QacLaIntVar* y = model.createPersistentIntVar(1, 6, 3, holes, "y");
  QacLaObject* shared = model.createPlus(x, y);
  QacLaObject* c1 = model.createLess(shared, model.createConstant(5));
  QacLaObject* c2 = model.createGreater(shared, model.createConstant(1));
  model.add(c1);
  model.add(c2);
  model.makePersistent(c1);
  long v[] = {7, 8};
  model.add(model.createIntMember(x, model.createIntArray(2, v)));
  model.setLocation(c2->getId(), QacLaLocation(model.copyFileName("m.ztr"), 4, 1));
  std::unique_ptr<QacLaModel> copy(model.clone("copy"));
  EXPECT_EQ(copy->getNextId(), model.getNextId());
  for (long id = 0; id < model.getNextId(); ++id) {
    QacLaObject* o = model.getObject(id);
    QacLaObject* c = copy->getObject(id);
    ASSERT_EQ(!o, !c) << id;
    if (!o) continue;
    EXPECT_NE(o, c);
    EXPECT_EQ(c->getModel(), copy.get());
    EXPECT_EQ(c->getFlags(), o->getFlags()) << id;
    EXPECT_EQ(c->getNbParents(), o->getNbParents()) << id;
    for (long i = 0; i < o->getNbChildren(); ++i) EXPECT_EQ(c->getChild(i)->getId(), o->getChild(i)->getId());
    EXPECT_TRUE(c->checkParents());
  }
  QacLaObject* cshared = copy->getObject(shared->getId());
  EXPECT_EQ(copy->getObject(c1->getId())->getChild(0), cshared);
  EXPECT_EQ(copy->getObject(c2->getId())->getChild(0), cshared);
  EXPECT_STREQ(copy->getName(copy->getObject(x->getId())), "x");
  EXPECT_EQ(copy->getLocation(c2->getId()).line, 4);
  auto* cy = static_cast<QacLaIntVar*>(copy->getObject(y->getId()));
  EXPECT_NE(cy->getValues(), y->getValues());
  EXPECT_EQ(cy->getValues()[1], 4);
  EXPECT_EQ(copy->createConstant(5)->getId(), model.createConstant(5)->getId());
  EXPECT_EQ(copy->getNbOfType(QacLaType::Constant), model.getNbOfType(QacLaType::Constant));
  // the copy owns its data: changing or freeing the source leaves it intact
  y->remove(4);
  EXPECT_EQ(cy->getValueCount(), 3);
  model.initialize();
  EXPECT_EQ(cy->getValues()[2], 6);
}

TEST_F(LaModelTest, CloneSubtreeClonesOnlyWhatIsMissing) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaIntVar* y = intVar(0, 9);
  QacLaObject* sum = model.createPlus(x, y);
  QacLaObject* neg = model.createUnaryMinus(sum);
  QacLaModel target(nullptr, nullptr, "target");
  model.cloneSubtree(sum, &target);
  EXPECT_EQ(target.getNbOfType(QacLaType::IntVar), 2);
  EXPECT_EQ(target.getNbOfType(QacLaType::Plus), 1);
  model.cloneSubtree(sum, &target);
  EXPECT_EQ(target.getNbOfType(QacLaType::Plus), 1);
  model.cloneSubtree(neg, &target);
  EXPECT_EQ(target.getNbOfType(QacLaType::UnaryMinus), 1);
  EXPECT_EQ(target.getObject(sum->getId())->getNbParents(), 1);
}

TEST_F(LaModelTest, CloneAddedConstraintsKeepsOnlyTheGivenOnesAdded) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaIntVar* y = intVar(0, 9);
  QacLaObject* shared = model.createPlus(x, y);
  QacLaObject* inner = model.createLess(x, y);
  model.add(inner);
  QacLaObject* c1 = model.createAnd(inner, model.createLess(shared, model.createConstant(3)));
  QacLaObject* c2 = model.createGreater(shared, model.createConstant(1));
  QacLaObject* other = model.createDiff(x, y);
  model.add(c1);
  model.add(c2);
  model.add(other);
  long ids[] = {c1->getId(), c2->getId()};
  std::unique_ptr<QacLaModel> copy(model.cloneAddedConstraints(2, ids));
  EXPECT_EQ(copy->getNbAdded(), 2);
  EXPECT_TRUE(copy->getObject(c1->getId())->isAdded());
  EXPECT_TRUE(copy->getObject(c2->getId())->isAdded());
  EXPECT_FALSE(copy->getObject(inner->getId())->isAdded());
  EXPECT_EQ(copy->getObject(other->getId()), nullptr);
  EXPECT_EQ(copy->getNbOfType(QacLaType::Plus), 1);
  EXPECT_EQ(copy->getObject(shared->getId())->getNbParents(), 2);
}

// A clone of an inconsistent model is inconsistent, and dropping the added
// false node from a partial clone leaves the count at zero, not below.
TEST_F(LaModelTest, ClonesCountTheirAddedFalseNodes) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaObject* c = model.createLess(x, model.createConstant(3));
  model.add(c);
  model.setInconsistent();
  ASSERT_EQ(model.getAddedFalseCount(), 1);
  std::unique_ptr<QacLaModel> whole(model.clone("whole"));
  EXPECT_EQ(whole->getAddedFalseCount(), 1);
  long falseId = -1;
  for (QacLaObject* n : model.getNodeTable())
    if (n && n->isType(QacLaType::False)) falseId = n->getId();
  ASSERT_GE(falseId, 0);
  long ids[] = {c->getId(), falseId};
  std::unique_ptr<QacLaModel> both(model.cloneAddedConstraints(2, ids));
  EXPECT_EQ(both->getAddedFalseCount(), 1);
  long only[] = {c->getId()};
  std::unique_ptr<QacLaModel> part(model.cloneAddedConstraints(1, only));
  EXPECT_EQ(part->getAddedFalseCount(), 0);
}

TEST_F(LaModelTest, SortIdsPutsPersistentNodesFirstByType) {
  QacLaObject* e = model.createTrue();
  model.add(e);
  QacLaIntVar* b = intVar(0, 9);
  QacLaObject* objective = model.createObjective(1, b);
  QacLaIntVar* a = intVar(0, 9);
  QacLaObject* sum = model.createPlus(a, b);
  model.add(sum);
  QacZTRExtArray<long> map;
  model.sortIds(map);
  // IntVar (72) before Objective (104), then the others in their old order
  EXPECT_EQ(b->getId(), 0);
  EXPECT_EQ(a->getId(), 1);
  EXPECT_EQ(objective->getId(), 2);
  EXPECT_EQ(e->getId(), 3);
  EXPECT_EQ(sum->getId(), 4);
  EXPECT_EQ(toVector(map), (std::vector<long>{3, 0, 2, 1, 4}));
  for (long id = 0; id < 5; ++id) EXPECT_EQ(model.getObject(id)->getId(), id);
  EXPECT_EQ(model.getNextId(), 5);
}

TEST_F(LaModelTest, RemapIdsMovesNamesAndLocations) {
  for (int i = 0; i < 5; ++i) model.createTrue();
  QacLaObject* n = model.createTrue("five");
  model.add(n);
  model.setLocation(5, QacLaLocation(model.copyFileName("f.ztr"), 9, 2));
  model.collect();
  QacZTRExtArray<long> map;
  fillArray(map, 6, -1L);
  map[5] = 0;
  model.remapIds(map);
  EXPECT_EQ(model.getNodeTableSize(), 1);
  EXPECT_EQ(n->getId(), 0);
  EXPECT_STREQ(model.getName(n), "five");
  EXPECT_EQ(model.getLocation(0).line, 9);
  EXPECT_EQ(model.getNextId(), 1);
  EXPECT_EQ(model.createTrue()->getId(), 1);
}

}  // namespace
