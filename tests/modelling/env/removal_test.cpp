#include <gtest/gtest.h>

#include <vector>

#include "fixtures.h"
#include "modelling/env/clone.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/plugin.h"
#include "modelling/env/typed_list.h"
#include "modelling/objects/extractable_array.h"

using namespace envtest;

namespace {

// Hears the removal and destruction notices.
class Notices : public QorNotifiedPlugIn {
 public:
  explicit Notices(QorEnvI* env) : QorNotifiedPlugIn(env) { env->getPlugInManager()->addNotified(this); }
  ~Notices() override { _env->getPlugInManager()->removeNotified(this); }
  void apply(const QorChange& c, const QorExtractableI*) override {
    if (c.getTypeInfo() == QorRemoveFromAllChange::GetTypeInfo())
      removals.push_back(c.getChangedExtractableArray().getSize());
    else if (c.getTypeInfo() == QorDestroyExtractableArray::GetTypeInfo())
      waves.push_back(c.getChangedExtractableArray().getSize());
  }
  std::vector<long> removals, waves;
};

class EnvRemoval : public ::testing::Test {
 protected:
  void SetUp() override { notices = new (env.getImpl()) Notices(env.getImpl()); }
  void TearDown() override {
    delete notices;
    env.end();
  }
  QorEnv env;
  Notices* notices;
  QorEnvI* e() { return env.getImpl(); }
};

TEST_F(EnvRemoval, RemoveFromAllKeepsTheObject) {
  Item* x = new (e()) Item(e());
  QorModelI* model = new (e()) QorModelI(e());
  model->add(x);
  long id = x->getId();
  x->removeFromAll();
  EXPECT_EQ(model->getSize(), 0);
  EXPECT_EQ(x->getId(), id);
  EXPECT_EQ(e()->getIdManager()->getSlot(id), x);
  EXPECT_EQ(notices->removals, (std::vector<long>{1}));
  EXPECT_EQ(e()->getActiveBin(), nullptr);
}

// A removal that destroys nothing leaves the users of the object alive and
// usable, out of their containers like the object itself.
TEST_F(EnvRemoval, RemoveFromAllKeepsUsersAlive) {
  Item* x = new (e()) Item(e());
  Item* user = new (e()) Item(e(), {x});
  QorModelI* model = new (e()) QorModelI(e());
  model->add(user);
  long before = Item::alive;
  x->removeFromAll();
  EXPECT_EQ(Item::alive, before);
  EXPECT_EQ(model->getSize(), 0);
  EXPECT_EQ(e()->getIdManager()->getSlot(user->getId()), user);
  EXPECT_EQ(notices->removals, (std::vector<long>{2}));
  user->end();  // still an ordinary live object
  EXPECT_EQ(Item::alive, before - 1);
}

TEST_F(EnvRemoval, DestroyCascadesToUsers) {
  long before = Item::alive;
  Item* leaf = new (e()) Item(e());
  Item* user = new (e()) Item(e(), {leaf});
  Item* userOfUser = new (e()) Item(e(), {user});
  Item* bystander = new (e()) Item(e());
  QorModelI* model = new (e()) QorModelI(e());
  model->add(userOfUser);
  model->add(bystander);
  leaf->end();
  EXPECT_EQ(Item::alive, before + 1);
  EXPECT_EQ(model->getSize(), 1);
  EXPECT_EQ(notices->removals, (std::vector<long>{3}));
  EXPECT_EQ(notices->waves, (std::vector<long>{3}));
  EXPECT_EQ(e()->getActiveBin(), nullptr);
  EXPECT_GE(bystander->getId(), 0);
}

TEST_F(EnvRemoval, EndedObjectMarksNothing) {
  Item* x = new (e()) Item(e());
  e()->finit(x);
  long before = Item::alive;
  e()->removeFromAllAndDestroy(x, 0);
  EXPECT_EQ(notices->removals, (std::vector<long>{0}));
  EXPECT_TRUE(notices->waves.empty());
  EXPECT_EQ(Item::alive, before);
  delete x;
}

TEST_F(EnvRemoval, ArrayForms) {
  QorExtractableArray none(env, 0);
  e()->removeFromAllAndDestroy(none, 0, 1);
  EXPECT_TRUE(notices->removals.empty());
  EXPECT_TRUE(notices->waves.empty());

  long before = Item::alive;
  Item* a = new (e()) Item(e());
  Item* b = new (e()) Item(e());
  Item* user = new (e()) Item(e(), {a});
  QorExtractableArray both(env, 0);
  both.add(QorExtractable(a));
  both.add(QorExtractable(b));
  e()->removeFromAllAndDestroy(both, 0, 0);  // no cascade: the user stays
  EXPECT_TRUE(notices->removals.empty());
  EXPECT_EQ(notices->waves, (std::vector<long>{2}));
  EXPECT_EQ(Item::alive, before + 1);
  (void)user;

  Item* c = new (e()) Item(e());
  Item* cUser = new (e()) Item(e(), {c});
  QorModelI* model = new (e()) QorModelI(e());
  model->add(cUser);
  QorExtractableArray keep(env, 0);
  keep.add(QorExtractable(c));
  e()->removeFromAll(keep);
  EXPECT_EQ(e()->getIdManager()->getSlot(c->getId()), c);
  EXPECT_EQ(e()->getIdManager()->getSlot(cUser->getId()), cUser);
  EXPECT_EQ(model->getSize(), 0);
  // c, its user, and the user of the destroyed a, which now refers to an ended object.
  EXPECT_EQ(notices->removals, (std::vector<long>{3}));
  e()->removeFromAll(QorExtractableArray(env, 0));
  EXPECT_EQ(notices->removals, (std::vector<long>{3, 0}));
}

// Deleting an object whose destructor ends another one makes a second wave.
class Owner : public Item {
 public:
  Owner(QorEnvI* env, Item* owned) : Item(env), _owned(owned) {}
  ~Owner() override { _owned->end(); }

 private:
  Item* _owned;
};

TEST_F(EnvRemoval, SecondWave) {
  long before = Item::alive;
  Item* owned = new (e()) Item(e());
  Owner* owner = new (e()) Owner(e(), owned);
  owner->end();
  EXPECT_EQ(Item::alive, before);
  EXPECT_EQ(notices->waves, (std::vector<long>{1, 1}));
  EXPECT_EQ(notices->removals.size(), 1u);
}

// --- typed lists ---

std::vector<QorExtractableI*> visit(QorEnvI* env, QorTypeInfo t, bool subtypes) {
  std::vector<QorExtractableI*> seen;
  for (QorExtractableIterator it(env, t, subtypes); it.ok(); ++it) seen.push_back(*it);
  return seen;
}

TEST_F(EnvRemoval, TypedLists) {
  Item* i1 = new (e()) Item(e());
  SubItem* s1 = new (e()) SubItem(e());
  Item* i2 = new (e()) Item(e());
  auto all = visit(e(), QorExtractableI::GetTypeInfo(), true);
  EXPECT_EQ(all, (std::vector<QorExtractableI*>{i1, i2, s1}));
  EXPECT_TRUE(visit(e(), QorExtractableI::GetTypeInfo(), false).empty());
  EXPECT_EQ(visit(e(), Item::GetTypeInfo(), false), (std::vector<QorExtractableI*>{i1, i2}));
  EXPECT_EQ(visit(e(), SubItem::GetTypeInfo(), true), (std::vector<QorExtractableI*>{s1}));
  EXPECT_TRUE(visit(e(), QorModelI::GetTypeInfo(), true).empty());

  // Made after an iteration: filed at the next one, after the others.
  Item* i3 = new (e()) Item(e());
  EXPECT_EQ(visit(e(), Item::GetTypeInfo(), false), (std::vector<QorExtractableI*>{i1, i2, i3}));
  Item* pending = new (e()) Item(e());
  e()->finit(i1);
  e()->finit(pending);
  EXPECT_EQ(visit(e(), Item::GetTypeInfo(), false), (std::vector<QorExtractableI*>{i2, i3}));
  delete i1;
  delete pending;

  e()->getTypedListManager()->clear();
  EXPECT_EQ(visit(e(), Item::GetTypeInfo(), true), (std::vector<QorExtractableI*>{i2, i3, s1}));
}

// --- cloning ---

TEST_F(EnvRemoval, CloningSharesCopiesOfSharedObjects) {
  Item* shared = new (e()) Item(e());
  Item* a = new (e()) Item(e(), {shared});
  Item* b = new (e()) Item(e(), {shared});
  Item* top = new (e()) Item(e(), {a, b});
  EXPECT_EQ(e()->isCloningLocked(), 0);
  Item* copy = static_cast<Item*>(e()->getClone(top));
  ASSERT_EQ(copy->children().size(), 2u);
  EXPECT_EQ(copy->children()[0]->children()[0], copy->children()[1]->children()[0]);
  EXPECT_NE(copy->children()[0]->children()[0], shared);
  EXPECT_FALSE(e()->hasClone(top));
  EXPECT_FALSE(e()->hasClone(shared));

  EXPECT_EQ(e()->lockCloning(), 1);
  EXPECT_EQ(e()->lockCloning(), 0);
  Item* ca = static_cast<Item*>(e()->getClone(a));
  Item* cb = static_cast<Item*>(e()->getClone(b));
  EXPECT_EQ(ca->children()[0], cb->children()[0]);
  e()->unlockCloning();
  EXPECT_FALSE(e()->hasClone(a));
  EXPECT_EQ(e()->getClone(nullptr), nullptr);
}

TEST_F(EnvRemoval, ImposedCopiesAndLevels) {
  Item* index = new (e()) Item(e());
  Item* value = new (e()) Item(e());
  Item* body = new (e()) Item(e(), {index});
  e()->setClone(index, value);
  Item* copy = static_cast<Item*>(e()->getClone(body));
  EXPECT_EQ(copy->children()[0], value);
  EXPECT_FALSE(e()->hasClone(index));  // forgotten with the top-level copy

  Item* x[5];
  for (Item*& i : x) i = new (e()) Item(e());
  for (int i = 0; i < 3; ++i) e()->setClone(x[i], value);
  long level = e()->lockCloningLevel();
  EXPECT_EQ(level, 3);
  e()->setClone(x[3], value);
  e()->setClone(x[4], value);
  e()->unlockCloningLevel(level);
  EXPECT_TRUE(e()->hasClone(x[2]));
  EXPECT_FALSE(e()->hasClone(x[3]));
  e()->unlockCloningLevel(5);
  EXPECT_TRUE(e()->hasClone(x[0]));
  e()->unlockCloning();
  EXPECT_FALSE(e()->hasClone(x[0]));
}

TEST_F(EnvRemoval, KalCloneOfPlainObject) {
  EXPECT_EQ(e()->getKalClone(nullptr), nullptr);
  Item* x = new (e()) Item(e());
  EXPECT_THROW(e()->getKalClone(x), QorWrongUsage);
}

}  // namespace

#include "modelling/env/evaluator.h"

namespace {

// Substitutes the first object it is asked for by a fixed replacement.
class Substituter : public QorExpanderI {
 public:
  Substituter(QorEnvI* env, QorExtractableI* from, QorExtractableI* to) : QorExpanderI(env), _from(from), _to(to) {}
  QorExtractableI* substitute(QorExtractableI* x) override { return x == _from ? _to : nullptr; }

 private:
  QorExtractableI* _from;
  QorExtractableI* _to;
};

QorExtractableI* pending[2];
QorAlgorithmI* makeSubstituter(QorEnvI* env) { return new (env) Substituter(env, pending[0], pending[1]); }

TEST(EnvCloning, SubstituteAsksTheExpanderFirst) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  Item* index = new (e) Item(e);
  Item* value = new (e) Item(e);
  Item* body = new (e) Item(e, {index});
  pending[0] = index;
  pending[1] = value;
  e->setExpanderPop(&makeSubstituter);
  Item* copy = static_cast<Item*>(e->substitute(body));
  ASSERT_EQ(copy->children().size(), 1u);
  EXPECT_EQ(copy->children()[0], value);  // the expander's answer
  EXPECT_NE(copy, body);                  // the expander had none: a clone
  EXPECT_EQ(e->getCloneManager()->getExpander(), nullptr);
  EXPECT_EQ(e->substitute(nullptr), nullptr);
  env.end();
}

}  // namespace

#include "modelling/collections/range.h"

namespace {

TEST(EnvCloning, LanguageCopyOfACollectionLocksIt) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  QorIntRangeI* range = new (e) QorIntRangeI(e, 1, 5);
  ASSERT_EQ(range->getLockCount(), 0);
  QorRttiEnvObjectI* copy = nullptr;
  try {
    copy = e->getKalClone(range);
  } catch (const QorWrongUsage&) {
    // the range may have no language-level copy: the lock is taken first anyway
  }
  EXPECT_EQ(range->getLockCount(), 1);
  if (copy) EXPECT_NE(copy, range);
  env.end();
}

}  // namespace

namespace {

class FakeDeleter : public QorBaseDeleterI {
 public:
  explicit FakeDeleter(QorEnvI* env) : QorBaseDeleterI(env) {}
  ~FakeDeleter() override { ++deleted; }
  void apply(const QorChange&, const QorExtractableI*) override {}
  void removeFromAll(long) override {}
  void addToBeExtracted(QorExtractableI*) override { ++added; }
  void removeToBeExtracted(QorExtractableI*) override { ++removed; }
  void inhibit(long flag) override { inhibited = flag; }
  void end(QorExtractableI*, long keep) override { keeps.push_back(keep); }
  void fastEnd(QorExtractableI*) override {}
  void end(QorExtractableArray a, long keep) override { keeps.push_back(100 + keep + a.getSize()); }
  void setVerbosityLevel(long level) override { verbosity = level; }
  void addLink(QorExtractableI*, QorExtractableI*) override {}
  void removeLink(QorExtractableI*, QorExtractableI*) override {}
  bool hasLink(QorExtractableI*, QorExtractableI*) override { return false; }
  std::vector<long> keeps;
  long added = 0, removed = 0, inhibited = 0, verbosity = 0;
  static inline int deleted = 0;
};

TEST_F(EnvRemoval, InstalledDeleterTakesOver) {
  FakeDeleter* d = new (e()) FakeDeleter(e());
  e()->setDeleter(d);
  Item* x = new (e()) Item(e());
  EXPECT_EQ(d->added, 1);
  long before = Item::alive;
  e()->removeFromAllAndDestroy(x, 1);
  QorExtractableArray arr(env, 0);
  arr.add(QorExtractable(x));
  e()->removeFromAllAndDestroy(arr, 0, 1);
  EXPECT_EQ(d->keeps, (std::vector<long>{1, 101}));
  EXPECT_EQ(Item::alive, before);
  EXPECT_TRUE(notices->removals.empty());
  e()->inhibitDeleter(1);
  e()->setDeleterVerbosityLevel(3);
  EXPECT_EQ(d->inhibited, 1);
  EXPECT_EQ(d->verbosity, 3);
  e()->finit(x);
  EXPECT_EQ(d->removed, 1);
  e()->unsetDeleter();
  EXPECT_EQ(FakeDeleter::deleted, 1);
  EXPECT_EQ(e()->getDeleter(), nullptr);
  Item* y = new (e()) Item(e());
  y->end();
  EXPECT_EQ(notices->waves.size(), 1u);  // back to the recycle bin
  delete x;
}

}  // namespace

namespace {

// Counted like an expression in use.
class Counted : public Item {
 public:
  using Item::Item;
  long getExprUsed() const override { return 1; }
};

// Looks, while it is destroyed, at whether another object of the same removal went before it.
class Watcher : public Item {
 public:
  Watcher(QorEnvI* env, std::vector<Item*> children, const void** watched, bool* seen)
      : Item(env, children), _watched(watched), _seen(seen) {}
  ~Watcher() override { *_seen = _env->isDestroyedByRemoval(*_watched); }

 private:
  const void** _watched;
  bool* _seen;
};

TEST_F(EnvRemoval, DestroyedExpressionsAreNotReleasedTwice) {
  Item* leaf = new (e()) Item(e());
  const void* watched = nullptr;
  bool seen = false;
  new (e()) Watcher(e(), {leaf}, &watched, &seen);
  Counted* counted = new (e()) Counted(e(), {leaf});
  watched = counted;
  leaf->end();  // destroys counted, then the watcher, then leaf
  EXPECT_TRUE(seen);
  EXPECT_FALSE(e()->isDestroyedByRemoval(counted));  // forgotten when the removal ends
}

}  // namespace
