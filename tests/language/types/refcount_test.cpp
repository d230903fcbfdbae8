// Holders of shared data: counts, ends at the last holder, release of
// dependencies, the end-collection callback, forgetting an environment.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/end_collection.h"
#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/messages/exceptions.h"
#include "language/types/refcount.h"
#include "modelling/collections/handles.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/destroyable.h"

namespace {

std::vector<std::string> ended;

// A counted collection that logs its end; flags make it a tuple set, a column
// or an array adapter as the counting sees them.
class Shared : public QorIntSetI {
  QOR_RTTI_DECL(Shared, QorIntSetI)
 public:
  Shared(QorEnvI* env, const char* tag) : QorIntSetI(env), tag(tag) {}
  ~Shared() override { ended.push_back(tag); }
  bool isTupleCollection() const override { return tupleSet; }
  bool isMapAsCollection() const override { return adapter; }
  bool isIntDataColumn() const override { return column; }
  bool hasReference() const override { return refers != nullptr; }
  const char* tag;
  bool tupleSet = false;
  bool adapter = false;
  bool column = false;
  const QorRttiEnvObjectI* refers = nullptr;  // referred collection of a column
  const QorRttiEnvObjectI* map = nullptr;     // array of an adapter
  std::vector<const QorRttiEnvObjectI*> columns;
};

// An object that does not count (an expression, say).
class Plain : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(Plain, QorRttiEnvObjectI)
 public:
  explicit Plain(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  ~Plain() override { ended.push_back("plain"); }
};

class Schema : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(Schema, QorRttiEnvObjectI)
 public:
  explicit Schema(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  ~Schema() override { ended.push_back("schema"); }
  bool isKalRefCounted() const override { return true; }
};

class Tuple : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(Tuple, QorRttiEnvObjectI)
 public:
  explicit Tuple(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  ~Tuple() override { ended.push_back("tuple"); }
};

const Shared* asShared(const QorDataCollectionI* c) { return static_cast<const Shared*>(c); }

void installHooks() {
  QorKalRefCountTupleHooks::TupleSchemaType = Schema::GetTypeInfo();
  QorKalRefCountTupleHooks::TupleType = Tuple::GetTypeInfo();
  QorKalRefCountTupleHooks::SchemaName = [](const QorRttiEnvObjectI*) { return "Person"; };
  QorKalRefCountTupleHooks::ColumnCount = [](const QorDataCollectionI* t) { return (long)asShared(t)->columns.size(); };
  QorKalRefCountTupleHooks::ColumnImpl = [](const QorDataCollectionI* t, long i) { return asShared(t)->columns[i]; };
  QorKalRefCountTupleHooks::ReferredCollection = [](const QorDataCollectionI* c) { return asShared(c)->refers; };
  QorKalRefCountTupleHooks::AdapterMap = [](const QorDataCollectionI* c) { return asShared(c)->map; };
}

void clearHooks() {
  QorKalRefCountTupleHooks::TupleSchemaType = nullptr;
  QorKalRefCountTupleHooks::TupleType = nullptr;
  QorKalRefCountTupleHooks::SchemaName = nullptr;
  QorKalRefCountTupleHooks::ColumnCount = nullptr;
  QorKalRefCountTupleHooks::ColumnImpl = nullptr;
  QorKalRefCountTupleHooks::ReferredCollection = nullptr;
  QorKalRefCountTupleHooks::AdapterMap = nullptr;
}

using M = QorKalRefCountManager;

class RefCountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ended.clear();
    installHooks();
    manager = M::Init(e());
  }
  void TearDown() override {
    M::DeleteInstance(manager);
    env.end();
    clearHooks();
  }
  QorEnvI* e() const { return env.getImpl(); }
  Shared* shared(const char* tag) { return new (e()) Shared(e(), tag); }
  int64_t count(const QorRttiEnvObjectI* o) const {
    QorKalRefCounter* c = manager->getCounterOrNull(*o);
    return c ? c->getCount() : -100;  // -100: no counter
  }
  long counters() const { return manager->getTable().getCount() + manager->getSchemaTable().getCount(); }
  QorEnv env;
  M* manager = nullptr;
};

TEST_F(RefCountTest, InitOnceAndRegistersTheCallback) {
  EXPECT_EQ(M::Init(e()), manager);
  EXPECT_EQ(M::GetInstance(e()), manager);
  EXPECT_EQ(e()->getRefCountManager(), manager);
  EXPECT_EQ(QorEndCollectionCallbackI::GetInstance(e()), manager->getCallback());
}

TEST(RefCountManager, MissingManagerAndDeletion) {
  QorEnv env;
  try {
    M::GetInstance(env.getImpl());
    FAIL() << "no manager must be refused";
  } catch (const QorWrongUsage& x) {
    EXPECT_STREQ(x.getMessage(), "no refcounter: calling on bad env");
  }
  // Objects that do not count never need the manager.
  auto* plain = new (env.getImpl()) Plain(env.getImpl());
  EXPECT_NO_THROW(M::Decrement(*plain));
  EXPECT_THROW(M::DecrementOrEnd(*new (env.getImpl()) Shared(env.getImpl(), "s")), QorWrongUsage);

  // As the runner does: delete the manager, then end the environment.
  M* m = M::Init(env.getImpl());
  M::IncrementOrNew(*new (env.getImpl()) Shared(env.getImpl(), "kept"));
  M::DeleteInstance(m);
  EXPECT_EQ(env.getImpl()->getRefCountManager(), nullptr);
  EXPECT_FALSE(QorEndCollectionCallbackI::HasInstance(env.getImpl()));
  env.end();

  // An environment that ends with its manager ends the callback too; the
  // manager then no longer refers to it.
  QorEnv second;
  M* m2 = M::Init(second.getImpl());
  ASSERT_NE(m2->getCallback(), nullptr);
  delete m2->getCallback();
  EXPECT_EQ(m2->getCallback(), nullptr);
  EXPECT_FALSE(QorEndCollectionCallbackI::HasInstance(second.getImpl()));
  M::DeleteInstance(m2);
  second.end();
}

TEST_F(RefCountTest, ObjectsThatDoNotCountAreLeftAlone) {
  auto* plain = new (e()) Plain(e());
  Shared* s = shared("s");
  M::NewObject(*s);
  M::IncrementOrNew(*s);
  std::vector<std::pair<const char*, void (*)(const QorRttiEnvObjectI&, const QorRttiEnvObjectI&)>> ops = {
      {"NewObject", [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI&) { M::NewObject(o); }},
      {"NewObjectIfNeeded", [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI&) { M::NewObjectIfNeeded(o); }},
      {"IncrementOrNew", [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI&) { M::IncrementOrNew(o); }},
      {"Increment", [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI&) { M::Increment(o); }},
      {"NewObject+other", [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI& x) { M::NewObject(o, x); }},
      {"NewObjectIfNeeded+other",
       [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI& x) { M::NewObjectIfNeeded(o, x); }},
      {"AddDependency", [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI& x) { M::AddDependency(o, x); }},
      {"AddDependencyIfNeeded",
       [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI& x) { M::AddDependencyIfNeeded(o, x); }},
      {"AddSetReferenceDependencies",
       [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI&) { M::AddSetReferenceDependencies(o); }},
      {"Decrement", [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI&) { M::Decrement(o); }},
      {"DecrementOrEnd", [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI&) { M::DecrementOrEnd(o); }},
      {"DecrementWithoutEnd",
       [](const QorRttiEnvObjectI& o, const QorRttiEnvObjectI&) { M::DecrementWithoutEnd(o); }},
  };
  for (auto& [name, op] : ops) {
    op(*plain, *s);
    EXPECT_EQ(counters(), 1) << name;
    EXPECT_EQ(count(s), 1) << name;
    EXPECT_EQ(manager->getCounterOrNull(*plain), nullptr) << name;
    EXPECT_TRUE(ended.empty()) << name;
  }
}

TEST_F(RefCountTest, LastHolderEndsTheObject) {
  Shared* once = shared("once");
  QorKalRefCounter* c = M::NewObject(*once);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getCount(), 0);
  M::Decrement(*once);  // 0 -> -1
  EXPECT_EQ(ended, std::vector<std::string>{"once"});
  EXPECT_EQ(counters(), 0);

  Shared* twice = shared("twice");
  M::IncrementOrNew(*twice);
  M::IncrementOrNew(*twice);
  M::Decrement(*twice);
  EXPECT_EQ(count(twice), 1);
  EXPECT_EQ(ended.size(), 1u);
  M::Increment(*twice);
  M::Decrement(*twice);
  M::Decrement(*twice);
  EXPECT_EQ(ended, (std::vector<std::string>{"once", "twice"}));
  EXPECT_EQ(counters(), 0);

  // Values: a set held by a language value counts; numbers and texts do not.
  Shared* held = shared("held");
  QorKalObject value(QorObjectBase::IntCollection, held);
  EXPECT_TRUE(M::IsCounting(value));
  QorKalRefCounter* made = M::NewObjectIfNeeded(value);
  EXPECT_EQ(made, manager->getCounterOrNull(*held));
  M::DecrementWithoutEnd(value);
  EXPECT_EQ(count(held), -100);
  EXPECT_EQ(ended.size(), 2u);  // forgotten, not ended
  delete held;
}

TEST(RefCountValue, WhichValuesCount) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  auto* set = new (e) QorIntSetI(e);
  auto* map = new (e) QorMapI(e, 1, set, 8);
  auto* plain = new (e) Plain(e);
  struct Case {
    const char* name;
    QorKalObject value;
    bool counts;
  } cases[] = {
      {"integer", QorKalObject(3L), false},
      {"float", QorKalObject(2.5), false},
      {"text", QorKalObject("abc"), false},
      {"array", QorKalObject(map), true},
      {"set", QorKalObject(QorObjectBase::IntCollection, set), true},
      {"null set", QorKalObject(QorObjectBase::IntCollection, nullptr), false},
      {"integer-tagged object", QorKalObject((QorObjectBase::Type)5, set), false},
      {"plain object", QorKalObject(QorObjectBase::Object, plain), false},
  };
  for (const Case& c : cases) EXPECT_EQ(M::IsCounting(c.value), c.counts) << c.name;
  ended.clear();
  env.end();
}

TEST_F(RefCountTest, ArrayHoldsItsIndexSets) {
  Shared* rows = shared("rows");
  Shared* cols = shared("cols");
  M::NewObject(*rows);
  M::IncrementOrNew(*cols);  // cols has a holder of its own
  auto* array = new (e()) QorMapI(e(), 2, rows, 8);
  std::vector<QorDiscreteDataCollection> indexes = {QorDiscreteDataCollection(rows), QorDiscreteDataCollection(),
                                                     QorDiscreteDataCollection(cols)};
  QorKalRefCounter* c = M::NewObject(*array, indexes);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->getDependencies(), nullptr);
  EXPECT_EQ(c->getDependencies()->getSize(), 2);
  EXPECT_EQ(count(rows), 1);
  EXPECT_EQ(count(cols), 2);

  M::Decrement(*array);
  EXPECT_EQ(counters(), 1);  // only cols is left
  EXPECT_EQ(ended, std::vector<std::string>{"rows"});
  EXPECT_EQ(count(cols), 1);

  // Index sets first, then the other object held; released in reverse.
  Shared* data = shared("data");
  auto* schema = new (e()) Schema(e());
  Shared* keys = shared("keys");
  M::NewObject(*keys);
  M::NewObject(*schema);
  std::vector<QorDiscreteDataCollection> byKeys = {QorDiscreteDataCollection(keys)};
  QorKalRefCounter* cd = M::NewObject(*data, byKeys, *schema);
  ASSERT_EQ(cd->getDependencies()->getSize(), 2);
  EXPECT_EQ(cd->getDependencies()->get(0), manager->getCounterOrNull(*keys));
  EXPECT_EQ(cd->getDependencies()->get(1), manager->getCounterOrNull(*schema));
  EXPECT_EQ(manager->getSchemaTable().getCount(), 1);
  M::Decrement(*data);
  EXPECT_EQ(ended, (std::vector<std::string>{"rows", "data", "schema", "keys"}));
}

TEST_F(RefCountTest, ListedOnceOrAsOftenAsAdded) {
  Shared* set = shared("set");
  Shared* a = shared("a");
  Shared* b = shared("b");
  M::NewObject(*set);
  std::vector<QorDiscreteDataCollection> twice = {QorDiscreteDataCollection(set), QorDiscreteDataCollection(set)};
  QorKalRefCounter* ca = M::NewObject(*a, twice);
  EXPECT_EQ(ca->getDependencies()->getSize(), 1);
  EXPECT_EQ(count(set), 1);
  M::AddDependencies(*a, twice);
  EXPECT_EQ(count(set), 1);

  M::NewObject(*b);
  M::AddDependency(*b, *set);
  M::AddDependency(*b, *set);
  EXPECT_EQ(manager->getCounterOrNull(*b)->getDependencies()->getSize(), 2);
  EXPECT_EQ(count(set), 3);
  M::AddDependencyIfNeeded(*b, *set);
  EXPECT_EQ(count(set), 3);

  M::Decrement(*b);  // b ends, set loses two holders
  EXPECT_EQ(count(set), 1);
  M::Decrement(*a);
  EXPECT_EQ(ended, (std::vector<std::string>{"b", "a", "set"}));
  EXPECT_EQ(counters(), 0);
}

TEST_F(RefCountTest, EndingReleasesLeavesLastAddedFirst) {
  Shared* top = shared("top");
  Shared* first = shared("first");
  Shared* second = shared("second");
  Shared* common = shared("common");
  M::IncrementOrNew(*common);  // held elsewhere too
  M::NewObject(*first);
  M::NewObject(*second, *common);
  M::NewObject(*top, *first);
  M::AddDependency(*top, *second);
  EXPECT_EQ(count(common), 2);
  M::Decrement(*top);
  EXPECT_EQ(ended, (std::vector<std::string>{"top", "second", "first"}));
  EXPECT_EQ(count(common), 1);
  EXPECT_EQ(counters(), 1);
}

TEST_F(RefCountTest, ManyObjectsAndCycles) {
  // Enough counters to grow the tables several times; each array holds the
  // index set before it, so ending the last array ends the whole chain.
  const int n = 3000;
  std::vector<Shared*> objects;
  for (int i = 0; i < n; ++i) {
    objects.push_back(shared("chain"));
    if (i == 0)
      M::NewObject(*objects[0]);
    else
      M::NewObject(*objects[i], *objects[i - 1]);
  }
  EXPECT_EQ(counters(), n);
  for (int i = 0; i + 1 < n; ++i) EXPECT_EQ(count(objects[i]), 1);
  M::Decrement(*objects[n - 1]);
  EXPECT_EQ(counters(), 0);
  EXPECT_EQ(ended.size(), (size_t)n);

  // Two objects that hold each other stay: no decrement reaches zero.
  ended.clear();
  Shared* a = shared("a");
  Shared* b = shared("b");
  M::IncrementOrNew(*a);
  M::IncrementOrNew(*b);
  M::AddDependency(*a, *b);
  M::AddDependency(*b, *a);
  M::Decrement(*a);
  M::Decrement(*b);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(count(a), 1);
  EXPECT_EQ(count(b), 1);
}

TEST_F(RefCountTest, DecrementWithoutEndKeepsEveryObject) {
  Shared* array = shared("array");
  Shared* index = shared("index");
  Shared* other = shared("other");
  M::NewObject(*index);
  M::IncrementOrNew(*other);
  M::NewObject(*array, *index);
  M::AddDependency(*array, *other);
  M::IncrementOrNew(*array);
  M::DecrementWithoutEnd(*array);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(count(array), -100);
  EXPECT_EQ(count(index), -100);  // reached 0: forgotten, not ended
  EXPECT_EQ(count(other), 1);
  M::DecrementWithoutEnd(*index);  // no counter: nothing
  EXPECT_TRUE(ended.empty());
  delete array;
  delete index;
}

// Decrements from a service object the environment ends while it ends.
class Probe : public QorDestroyableI {
  QOR_RTTI_DECL(Probe, QorDestroyableI)
 public:
  Probe(QorEnvI* env, Shared* target, int64_t* seen) : QorDestroyableI(env), _target(target), _seen(seen) {}
  ~Probe() override {
    M::Decrement(*_target);
    M::DecrementOrEnd(*_target);
    M::DecrementWithoutEnd(*_target);
    QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(getEnv());
    if (cb) cb->endCollection(_target);
    M* m = M::GetInstance(getEnv());
    m->getCallback()->endCollection(_target);
    *_seen = m->getCounterOrNull(*_target)->getCount();
  }

 private:
  Shared* _target;
  int64_t* _seen;
};

TEST(RefCountEnding, DecrementsDoNothingWhileTheEnvironmentEnds) {
  ended.clear();
  QorEnv env;
  QorEnvI* e = env.getImpl();
  M::Init(e);
  auto* target = new (e) Shared(e, "target");
  M::NewObject(*target);  // count 0: any decrement would end it
  int64_t seen = -100;
  new (e) Probe(e, target, &seen);
  env.end();
  EXPECT_EQ(seen, 0);
  EXPECT_TRUE(ended.empty());
}

TEST_F(RefCountTest, DecrementOrEndOnTuplesAndUncountedObjects) {
  auto* tuple = new (e()) Tuple(e());
  manager->incrementOrNew(*tuple);  // whatever its count
  manager->incrementOrNew(*tuple);
  M::DecrementOrEnd(*tuple);
  EXPECT_EQ(ended, std::vector<std::string>{"tuple"});

  Shared* loose = shared("loose");  // counts, no counter
  M::DecrementOrEnd(*loose);
  EXPECT_EQ(ended, (std::vector<std::string>{"tuple", "loose"}));

  auto* plain = new (e()) Plain(e());
  M::DecrementOrEnd(*plain);
  EXPECT_EQ(ended.size(), 2u);
  delete plain;
}

TEST_F(RefCountTest, AdapterReleasesItsArray) {
  // Array with a counter at 0, held by nothing else: ends with the adapter.
  Shared* array = shared("array");
  Shared* adapter = shared("adapter");
  adapter->adapter = true;
  adapter->map = array;
  M::NewObject(*array);
  M::IncrementOrNew(*adapter);
  M::Decrement(*adapter);
  EXPECT_EQ(ended, (std::vector<std::string>{"adapter", "array"}));
  EXPECT_EQ(counters(), 0);

  // Array without counter: ended with the adapter, kept when only forgotten.
  ended.clear();
  Shared* bare = shared("bare");
  Shared* adapter2 = shared("adapter2");
  adapter2->adapter = true;
  adapter2->map = bare;
  M::IncrementOrNew(*adapter2);
  M::Decrement(*adapter2);
  EXPECT_EQ(ended, (std::vector<std::string>{"bare", "adapter2"}));

  ended.clear();
  Shared* kept = shared("kept");
  Shared* adapter3 = shared("adapter3");
  adapter3->adapter = true;
  adapter3->map = kept;
  M::IncrementOrNew(*kept);
  M::IncrementOrNew(*adapter3);
  M::DecrementWithoutEnd(*adapter3);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(count(kept), 1);
}

TEST_F(RefCountTest, TupleSetHoldsEachReferredCollectionOnce) {
  Shared* cities = shared("cities");
  Shared* tupleSet = shared("routes");
  tupleSet->tupleSet = true;
  Shared* from = shared("from");
  Shared* to = shared("to");
  Shared* plainColumn = shared("cost");
  for (Shared* col : {from, to}) {
    col->column = true;
    col->refers = cities;
  }
  tupleSet->columns = {from, to, plainColumn};
  M::NewObject(*cities);
  M::IncrementOrNew(*tupleSet);
  M::AddSetReferenceDependencies(*tupleSet);
  EXPECT_EQ(count(cities), 1);
  EXPECT_EQ(manager->getCounterOrNull(*tupleSet)->getDependencies()->getSize(), 1);
  M::Decrement(*tupleSet);
  EXPECT_EQ(ended, (std::vector<std::string>{"routes", "cities"}));

  // A column that is not a discrete collection is an internal fault.
  Shared* broken = shared("broken");
  broken->tupleSet = true;
  auto* notColumn = new (e()) Plain(e());
  broken->columns = {notColumn};
  M::IncrementOrNew(*broken);
  EXPECT_THROW(M::AddSetReferenceDependencies(*broken), QorKalAssertFailed);
}

TEST_F(RefCountTest, CallbackSharesAndEnds) {
  QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(e());
  ASSERT_NE(cb, nullptr);
  Shared* set = shared("set");
  auto* schema = new (e()) Schema(e());
  auto* plain = new (e()) Plain(e());
  cb->shareCollection(nullptr);
  cb->endCollection(nullptr);
  EXPECT_FALSE(cb->isSharing(nullptr));
  EXPECT_FALSE(cb->isSharing(set));

  cb->shareCollection(set);
  cb->shareCollection(set);
  cb->shareCollection(schema);
  cb->shareCollection(plain);  // made without asking whether it counts
  EXPECT_EQ(count(set), 2);
  EXPECT_TRUE(cb->isSharing(schema));
  EXPECT_FALSE(cb->isSharingSpecial(schema));
  EXPECT_TRUE(cb->isSharingSpecial(set));
  EXPECT_EQ(manager->getSchemaTable().getCount(), 1);
  EXPECT_EQ(manager->getTable().getCount(), 2);

  cb->addDependency(schema, set);
  EXPECT_EQ(count(set), 3);
  cb->endCollection(set);
  cb->endCollection(set);
  EXPECT_TRUE(ended.empty());
  cb->endCollection(schema);
  EXPECT_EQ(ended, (std::vector<std::string>{"schema", "set"}));
  cb->endCollection(plain);  // does not count: left alone
  EXPECT_EQ(ended.size(), 2u);
  EXPECT_TRUE(cb->isSharing(plain));
}

TEST_F(RefCountTest, ForgettingAnEnvironment) {
  QorEnv other;
  QorEnvI* o = other.getImpl();
  Shared* mine = shared("mine");
  Shared* mineHeld = shared("mineHeld");
  auto* theirs = new (o) Shared(o, "theirs");
  auto* theirsHeld = new (o) Shared(o, "theirsHeld");
  auto* theirSchema = new (o) Schema(o);
  M::IncrementOrNew(*mine);
  M::IncrementOrNew(*mineHeld);
  // Objects of the other environment counted by this manager.
  manager->incrementOrNew(*theirs);
  manager->newObject(*theirsHeld);
  manager->incrementOrNew(*theirSchema);
  QorKalRefCounter* ct = manager->getCounterOrNull(*theirs);
  ct->addDependency(*manager->getCounterOrNull(*theirsHeld));
  ct->addDependency(*manager->getCounterOrNull(*mineHeld));
  manager->getCounterOrNull(*theirSchema)->addDependency(*manager->getCounterOrNull(*theirsHeld));
  M::AddDependency(*mine, *theirs);  // a holder that stays
  EXPECT_EQ(count(mineHeld), 2);

  manager->removeEnv(o);
  EXPECT_EQ(manager->getSchemaTable().getCount(), 0);
  EXPECT_EQ(manager->getTable().getCount(), 2);
  EXPECT_EQ(count(mine), 1);
  EXPECT_EQ(count(mineHeld), 1);
  EXPECT_EQ(manager->getCounterOrNull(*mine)->getDependencies()->getSize(), 0);
  EXPECT_TRUE(ended.empty());
  M::Decrement(*mine);
  EXPECT_EQ(ended, std::vector<std::string>{"mine"});
  other.end();
}

TEST_F(RefCountTest, Diagnostics) {
  Shared* set = shared("set");
  set->setName("Cities");
  Shared* array = shared("array");
  M::NewObject(*set);
  M::IncrementOrNew(*set);
  M::NewObject(*array, *set);
  M::IncrementOrNew(*array);

  auto id = [](const QorRttiEnvObjectI* o, const char* name, const char* rest) {
    std::ostringstream os;
    os << "Shared-" << static_cast<const void*>(o) << " " << name << rest;
    return os.str();
  };
  std::ostringstream one;
  manager->getCounterOrNull(*array)->printOn(one);
  EXPECT_EQ(one.str(), id(array, "?", " #1 <1> (") + id(set, "Cities", " #2)"));

  std::ostringstream ext;
  manager->printExternalReferences(ext);
  std::string text = ext.str();
  EXPECT_NE(text.find("EXTERNAL REFERENCE x1 " + id(set, "Cities", " #2\n")), std::string::npos) << text;
  EXPECT_NE(text.find("EXTERNAL REFERENCE x1 " + id(array, "?", " #1 <1> (")), std::string::npos) << text;
  EXPECT_NE(text.find("EXTERNAL REFERENCES Total=2\n"), std::string::npos) << text;

  std::ostringstream all;
  manager->printOn(all);
  text = all.str();
  EXPECT_EQ(text.rfind("=== QorKalRefCountManager Start\n", 0), 0u) << text;
  EXPECT_NE(text.find("=== QorKalRefCountManager Done, 2 items \n=== QorKalRefCountManager Done, 0 items \n"),
            std::string::npos)
      << text;

  // A schema prints its name; a counter's own list is not an external holder.
  auto* schema = new (e()) Schema(e());
  M::NewObject(*schema);
  M::AddDependency(*array, *schema);
  std::ostringstream sid;
  manager->getCounterOrNull(*schema)->printIdOn(sid);
  std::ostringstream schemaId;
  schemaId << "Schema-" << static_cast<const void*>(schema) << " Person #1";
  EXPECT_EQ(sid.str(), schemaId.str());

  // Walker: stops below a counter when visit answers false.
  struct Collect : QorKalRefCounterWalker {
    std::vector<const QorKalRefCounter*> seen;
    bool visit(const QorKalRefCounter* c) override {
      seen.push_back(c);
      return true;
    }
  } walk;
  walk.process(manager->getCounterOrNull(*array));
  ASSERT_EQ(walk.seen.size(), 3u);
  EXPECT_EQ(walk.seen[1], manager->getCounterOrNull(*set));
  EXPECT_EQ(walk.seen[2], manager->getCounterOrNull(*schema));
}

}  // namespace
