#include <cmath>
#include <vector>

#include "fixture.h"

namespace {

TEST_F(LaModelTest, NodeTableGrowsByPowersOfTwo) {
  long expected[] = {1, 2, 4, 4, 8};
  for (long i = 0; i < 5; ++i) {
    QacLaObject* n = model.createTrue();
    EXPECT_EQ(n->getId(), i);
    EXPECT_EQ(model.getNodeTableCapacity(), expected[i]) << i;
    EXPECT_EQ(model.getObject(i), n);
  }
  EXPECT_EQ(model.getNbOfType(QacLaType::True), 5);
  EXPECT_EQ(model.getNextId(), 5);
}

TEST_F(LaModelTest, CollectFreesOnlyUnusedNodes) {
  QacLaObject* unused = model.createTrue();
  QacLaObject* persistent = model.createTrue();
  QacLaObject* added = model.createTrue();
  QacLaObject* user = model.createTrue();
  model.makePersistent(persistent);
  model.add(added);
  user->setFlag(QacLaObject::UserModel);
  long ids[] = {unused->getId(), persistent->getId(), added->getId(), user->getId()};
  model.collect();
  EXPECT_EQ(model.getObject(ids[0]), nullptr);
  EXPECT_EQ(model.getObject(ids[1]), persistent);
  EXPECT_EQ(model.getObject(ids[2]), added);
  EXPECT_EQ(model.getObject(ids[3]), user);
  EXPECT_EQ(model.getNbOfType(QacLaType::True), 3);
  EXPECT_EQ(model.getReleaseListSize(), 0);
}

TEST_F(LaModelTest, ReleasingAnExpressionKeepsSharedChildren) {
  QacLaIntVar* x = model.createIntVar(0, 5, 0, nullptr);
  QacLaIntVar* y = model.createIntVar(0, 5, 0, nullptr);
  QacLaObject* ct = model.createLessOrEqual(x, model.createConstant(3));
  model.add(ct);
  QacLaObject* sum = model.createPlus(x, y);
  long sumId = sum->getId(), yId = y->getId();
  model.collect();  // the sum has no parent and nothing keeps it
  EXPECT_EQ(model.getObject(sumId), nullptr);
  EXPECT_EQ(model.getObject(yId), nullptr);
  ASSERT_TRUE(model.isRegistered(x));
  ASSERT_EQ(x->getNbParents(), 1);
  EXPECT_EQ(x->getParent(0), ct);
}

TEST_F(LaModelTest, ReleasingXPlusXDropsBothParentEntries) {
  QacLaIntVar* x = model.createIntVar(0, 5, 0, nullptr);
  QacLaObject* keep = model.createUnaryMinus(x);
  model.add(keep);
  QacLaObject* xx = model.createPlus(x, x);
  long xxId = xx->getId();
  ASSERT_EQ(x->getNbParents(), 3);
  model.collect();
  EXPECT_EQ(model.getObject(xxId), nullptr);
  ASSERT_EQ(x->getNbParents(), 1);
  EXPECT_EQ(x->getParent(0), keep);
}

TEST_F(LaModelTest, ReleaseOfAnAddedPersistentNodeWithParents) {
  QacLaIntVar* x = model.createIntVar(0, 5, 0, nullptr);
  QacLaObject* neg = model.createUnaryMinus(x);
  model.add(neg);
  model.makePersistent(neg);
  QacLaObject* top = model.createAbs(neg);
  model.add(top);
  model.collect();
  model.release(neg);
  EXPECT_FALSE(neg->isAdded());
  EXPECT_FALSE(neg->isPersistent());
  EXPECT_FALSE(model.isInReleaseList(neg));
  model.collect();
  EXPECT_TRUE(model.isRegistered(neg));
  long negId = neg->getId();
  model.release(top);
  model.collect();
  EXPECT_EQ(model.getObject(negId), nullptr);
  EXPECT_EQ(model.getNextId(), 3);
}

TEST_F(LaModelTest, SetInconsistentAddsOneFalse) {
  model.setInconsistent();
  model.setInconsistent();
  EXPECT_EQ(model.getNbOfType(QacLaType::False), 1);
  EXPECT_EQ(model.getNbAdded(), 1);
  EXPECT_EQ(model.getNbAddedConstraints(), 1);
  QacLaObject* f = model.getObject(0);
  model.remove(f);
  model.collect();
  EXPECT_EQ(model.getNbOfType(QacLaType::False), 0);
  model.setInconsistent();
  EXPECT_EQ(model.getNbOfType(QacLaType::False), 1);
  EXPECT_EQ(model.getAddedFalseCount(), 1);
}

TEST_F(LaModelTest, ReduceIdCount) {
  model.reduceIdCount();
  EXPECT_EQ(model.getNextId(), 0);
  QacLaObject* a = model.createTrue();
  model.add(a);
  model.createTrue();
  model.createTrue();
  EXPECT_EQ(model.getNextId(), 3);
  model.collect();
  model.reduceIdCount();
  EXPECT_EQ(model.getNextId(), 1);
  EXPECT_EQ(model.createTrue()->getId(), 1);
}

TEST_F(LaModelTest, LockTrimsAndUnlockRestoresConstants) {
  QacLaObject* c = model.createConstant(7, "seven");
  model.add(c);
  model.createConstant(8);  // collected below
  model.collect();
  model.lock();
  model.lock();
  EXPECT_TRUE(model.isLocked());
  EXPECT_EQ(model.getNodeTableSize(), 1);
  EXPECT_EQ(model.getNamesSize(), 1);
  EXPECT_EQ(c->getParentCapacity(), 0);
  model.unlock();
  EXPECT_FALSE(model.isLocked());
  EXPECT_EQ(model.createConstant(7), c);
  EXPECT_EQ(model.getConstantTableCount(), 1);
}

TEST_F(LaModelTest, KeepOnlyFromFileDropsLaterNodesAndKPIs) {
  QacLaIntVar* x = intVar(0, 9, "x");
  QacLaObject* ct = model.createLess(x, model.createConstant(5));
  model.add(ct);
  model.addKPI(x, "kx");
  model.setModelIsFromFile();
  EXPECT_TRUE(model.isFromFile());
  QacLaIntVar* y = intVar(0, 9, "y");
  QacLaObject* later = model.createLess(x, y);
  model.add(later);
  model.addKPI(y, "ky");
  model.setInconsistent();
  model.keepOnlyFromFile();
  EXPECT_TRUE(model.isRegistered(x));
  EXPECT_TRUE(model.isRegistered(ct));
  EXPECT_EQ(model.getNbOfType(QacLaType::IntVar), 1);
  EXPECT_EQ(model.getNbOfType(QacLaType::False), 0);
  EXPECT_EQ(model.getAddedFalseCount(), 0);
  EXPECT_EQ(model.getNbKPIs(), 1);
  EXPECT_EQ(model.getNextId(), 3);
  EXPECT_EQ(x->getNbParents(), 1);
}

TEST_F(LaModelTest, EqMarkerTable) {
  QacLaIntVar* x = intVar(0, 9);
  EXPECT_FALSE(model.isEqMarkerVar(x));
  QacLaObject* m = model.createEqMarker(model.createPlus(x, model.createConstant(1)), x);
  EXPECT_EQ(x->getNbParents(), 1);  // the marked variable gains no parent
  model.add(m);
  EXPECT_TRUE(model.isEqMarkerVar(x));
  model.remove(m);
  EXPECT_FALSE(model.isEqMarkerVar(x));
  model.clearEqMarkerVar(model.createConstant(1000));
}

TEST_F(LaModelTest, UserModelMarks) {
  QacLaObject* t = model.createTrue();
  model.markAllAsUserModel();
  model.collect();
  EXPECT_TRUE(model.isRegistered(t));
  model.removeUserModelMarks();
  model.removeUnusedExpressions();
  EXPECT_EQ(model.getNbOfType(QacLaType::True), 0);
}

// ---------------------------------------------------------------------------
// Sharing and constants.

TEST_F(LaModelTest, SharingTurnsEqualBuildsIntoOneNode) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaIntVar* y = intVar(0, 9);
  model.setSharing(true);
  QacLaObject* a = model.createPlus(x, y);
  EXPECT_EQ(model.createPlus(x, y), a);
  EXPECT_EQ(model.createPlus(y, x), a);
  EXPECT_EQ(model.createVerbatimPlus(y, x), a);
  QacLaObject* xy = model.createMinus(x, y);
  QacLaObject* yx = model.createMinus(y, x);
  EXPECT_NE(xy, yx);
  EXPECT_EQ(model.createMinus(x, y), xy);
  EXPECT_EQ(model.createRange(x, 1, 2), model.createRange(x, 1, 2));
  EXPECT_NE(model.createRange(x, 1, 2), model.createRange(x, 1, 3));
  EXPECT_NE(model.createMinDistance(x, y, 2), model.createMinDistance(x, y, 3));
  EXPECT_EQ(model.createMinDistance(x, y, 2), model.createMinDistance(x, y, 2));
  // variables are never shared
  EXPECT_NE(model.createIntVar(0, 9, 0, nullptr), model.createIntVar(0, 9, 0, nullptr));
  EXPECT_EQ(x->getNbParents(), 7);  // a, x-y, y-x, two ranges, two distances
}

TEST_F(LaModelTest, TrueAndFalseAreSharedOnlyWithSharing) {
  EXPECT_NE(model.createTrue(), model.createTrue());
  model.setSharing(true);
  QacLaObject* t = model.createTrue();
  EXPECT_EQ(model.createTrue(), t);
  EXPECT_NE(model.createFalse(), t);
}

TEST_F(LaModelTest, ConstantsAreUniquePerValue) {
  QacLaConstant* zero = model.createConstant(0.0);
  EXPECT_EQ(model.createConstant(-0.0), zero);
  EXPECT_FALSE(std::signbit(zero->getValue()));
  struct Case {
    double value;
    QacLaFlavor flavor;
    unsigned subtype;
  } cases[] = {{9007199254740992.0, QacLaFlavor::Float, 0}, {-9007199254740991.0, QacLaFlavor::Int, 1},
               {2.5, QacLaFlavor::Float, 0},                {INFINITY, QacLaFlavor::Float, 0},
               {3, QacLaFlavor::Int, 1},                    {-4, QacLaFlavor::Int, 1}};
  for (const Case& c : cases) {
    QacLaConstant* k = model.createConstant(c.value);
    EXPECT_EQ(k->getFlavor(), c.flavor) << c.value;
    EXPECT_EQ(k->getSubtype(), c.subtype) << c.value;
    EXPECT_EQ(model.createConstant(c.value), k) << c.value;
  }
  QacLaConstant* nan1 = model.createConstant(NAN);
  EXPECT_NE(model.createConstant(NAN), nan1);
}

TEST_F(LaModelTest, GetOrCreateConstantKeepsNegativeZero) {
  QacLaConstant* c;
  long created;
  model.getOrCreateConstant(-0.0, c, created);
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(std::signbit(c->getValue()));
  EXPECT_EQ(c->getFlavor(), QacLaFlavor::Int);
  QacLaConstant* again;
  model.getOrCreateConstant(-0.0, again, created);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(again, c);
}

TEST_F(LaModelTest, ConstantKeepsItsFirstName) {
  QacLaConstant* c = model.createConstant(3, "first");
  EXPECT_EQ(model.createConstant(3, "second"), c);
  EXPECT_STREQ(model.getName(c), "first");
  QacLaConstant* d = model.createConstant(4);
  EXPECT_EQ(model.createConstant(4, "named"), d);
  EXPECT_STREQ(model.getName(d), "named");
}

TEST_F(LaModelTest, ConstantTableDoublesPastItsLoad) {
  for (long i = 0; i < 64; ++i) model.createConstant(double(i));
  EXPECT_EQ(model.getConstantTableBuckets(), 64);
  model.createConstant(64);
  EXPECT_EQ(model.getConstantTableBuckets(), 128);
  EXPECT_EQ(model.getConstantTableCount(), 65);
  model.collect();  // freed constants leave the table
  EXPECT_EQ(model.getConstantTableCount(), 0);
  EXPECT_EQ(model.createConstant(5)->getValue(), 5);
}

TEST_F(LaModelTest, SharedHitUndoesTheNewNodeCompletely) {
  QacLaIntVar* x = intVar(0, 9);
  model.setSharing(true);
  QacLaObject* a = model.createAbs(x, "a");
  long next = model.getNextId();
  long parents = x->getNbParents();
  model.setPendingLocation(QacLaLocation("f.ztr", 3, 4));
  EXPECT_EQ(model.createAbs(x, "b"), a);
  EXPECT_STREQ(model.getName(a), "a");
  EXPECT_EQ(model.getNextId(), next);
  EXPECT_EQ(x->getNbParents(), parents);
  EXPECT_FALSE(model.getLocation(a->getId()).isValued());
  EXPECT_FALSE(model.getLocation(next).isValued());
  EXPECT_FALSE(model.getPendingLocation().isValued());
  EXPECT_EQ(model.findObjectByName("b"), nullptr);
  QacLaObject* fresh = model.createTrue();
  EXPECT_EQ(fresh->getId(), next);
  EXPECT_EQ(model.getName(fresh), nullptr);
  long aId = a->getId();
  model.collect();
  EXPECT_EQ(model.getObject(aId), nullptr);
}

TEST_F(LaModelTest, UnknownNodesAreNeverShared) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaObject* ct = model.createSubCircuit(model.createIntExprArray(1, (QacLaObject**)&x));
  model.setSharing(true);
  QacLaObject* a = model.createAbs(ct);
  EXPECT_EQ(a->getFlavor(), QacLaFlavor::Unknown);
  EXPECT_NE(model.createAbs(ct), a);
}

TEST_F(LaModelTest, PendingLocationGoesToTheNextNodeOnly) {
  model.setPendingLocation(QacLaLocation(model.copyFileName("m.ztr"), 2, 5));
  QacLaObject* a = model.createTrue();
  QacLaObject* b = model.createTrue();
  EXPECT_STREQ(model.getLocation(a->getId()).file, "m.ztr");
  EXPECT_EQ(model.getLocation(a->getId()).line, 2);
  EXPECT_FALSE(model.getLocation(b->getId()).isValued());
  EXPECT_EQ(model.copyFileName("m.ztr"), model.getLocation(a->getId()).file);
}

}  // namespace

namespace {

TEST_F(LaModelTest, CollectingWhileSharingLeavesNoFreedNodeInTheTable) {
  QacLaIntVar* x = intVar(0, 9);
  model.setSharing(true);
  QacLaObject* kept = model.createAbs(x);
  model.add(kept);
  model.createUnaryMinus(x);
  EXPECT_EQ(model.getSharingTableCount(), 2);
  model.collect();
  EXPECT_EQ(model.getSharingTableCount(), 1);
  QacLaObject* again = model.createUnaryMinus(x);  // built anew, compared only with live nodes
  EXPECT_EQ(again->getType(), QacLaType::UnaryMinus);
  EXPECT_EQ(model.createAbs(x), kept);
  EXPECT_FALSE(kept->hasFlag(QacLaObject::Marked));
}

}  // namespace

namespace {

TEST_F(LaModelTest, InitializeGivesEveryLargeBlockBack) {
  long tables = model.getAllocator()->getLargeBlockBytes();  // the two hash tables' buckets
  std::vector<QacLaObject*> xs;
  for (int i = 0; i < 300; ++i) xs.push_back(intVar(0, 9));
  QacLaObject* arr = model.createIntExprArray(300, xs.data());  // a large child block
  for (int i = 0; i < 100; ++i) model.createAbs(xs[0]);         // a large parent array
  long holes[] = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39,
                  41, 43, 45, 47, 49, 51, 53, 55, 57, 59, 61, 63, 65, 67, 69, 71};
  model.createIntVar(1, 71, 36, holes)->remove(5);
  model.add(model.createSum(arr));
  EXPECT_GT(model.getAllocator()->getLargeBlockBytes(), tables);
  model.collect();
  model.initialize();
  EXPECT_EQ(model.getAllocator()->getLargeBlockBytes(), tables);
}

}  // namespace

namespace {

TEST_F(LaModelTest, QueueParentsForFlavorCheck) {
  QacLaIntVar* x = intVar(0, 9);
  QacLaObject* k = model.createConstant(2);
  QacLaObject* a = model.createAbs(x);
  QacLaObject* items[] = {k, x};
  QacLaObject* arr = model.createIntExprArray(2, items);
  QacLaObject* p = model.createPlus(k, x);
  model.queueParentsForFlavorCheck(x);
  EXPECT_EQ(model.getFlavorCheckStack().size(), 3u);
  model.queueParentsForFlavorCheck(x);  // already queued: nothing more
  EXPECT_EQ(model.getFlavorCheckStack().size(), 3u);
  EXPECT_TRUE(a->hasFlag(QacLaObject::FlavorQueued));
  model.propagateFlavorChanges();
  EXPECT_TRUE(model.getFlavorCheckStack().empty());
  EXPECT_FALSE(arr->hasFlag(QacLaObject::FlavorQueued));
  // an int node does not queue the int-expression arrays that hold it
  model.queueParentsForFlavorCheck(k);
  ASSERT_EQ(model.getFlavorCheckStack().size(), 1u);
  EXPECT_EQ(model.getFlavorCheckStack()[0], p);
  model.propagateFlavorChanges();
}

TEST_F(LaModelTest, TraceLinesNameThePresolveContext) {
  testing::internal::CaptureStdout();
  model.tracePropagationInternal("first");
  model.setPresolveContextName("Pass");
  model.tracePropagationInternal("second\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[no context] | firstPass | second\n");
}

}  // namespace

namespace {

TEST_F(LaModelTest, FreeingNegativeZeroKeepsPositiveZero) {
  QacLaConstant* zero = model.createConstant(0.0);
  model.add(zero);
  QacLaConstant* negative;
  long created;
  model.getOrCreateConstant(-0.0, negative, created);
  ASSERT_EQ(created, 1);
  model.collect();  // frees the -0 constant only
  EXPECT_EQ(model.createConstant(0.0), zero);
  QacLaConstant* again;
  model.getOrCreateConstant(-0.0, again, created);
  EXPECT_EQ(created, 1);
  EXPECT_NE(again, zero);
}

}  // namespace
