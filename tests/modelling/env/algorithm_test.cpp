#include <gtest/gtest.h>

#include <sstream>

#include "fixtures.h"
#include "modelling/env/arrays.h"
#include "modelling/env/plugin.h"
#include "modelling/env/solution.h"
#include "modelling/objects/extractable_array.h"

using namespace envtest;

namespace {

class EnvAlgorithms : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
};

TEST_F(EnvAlgorithms, UseCountsAroundExtractAndRemove) {
  Recorder* a = new (e()) Recorder(e());
  Item* x = new (e()) Item(e());
  a->extract(x);
  a->extract(x);
  EXPECT_EQ(a->extracted.size(), 1u);
  EXPECT_EQ(a->getUseCount(x->getId()), 2);
  EXPECT_EQ(a->getData(x->getId()), x);
  a->remove(x);
  EXPECT_TRUE(a->removed.empty());
  EXPECT_TRUE(a->uses(x->getId()));
  a->remove(x);
  EXPECT_EQ(a->removed.size(), 1u);
  EXPECT_FALSE(a->uses(x->getId()));
  EXPECT_EQ(a->getData(x->getId()), nullptr);

  a->extract(x);
  a->failRemove.insert(x);
  EXPECT_THROW(a->remove(x), QorAlgorithm::RemoveFailure);
  EXPECT_EQ(a->getRemoveFailures()->getSize(), 1);
  EXPECT_EQ(a->getUseCount(x->getId()), 0);
}

TEST_F(EnvAlgorithms, TablesGrowByDoubling) {
  Recorder* a = new (e()) Recorder(e());
  EXPECT_EQ(a->getTableSize(), 1024);
  a->setMaxId(1023);
  EXPECT_EQ(a->getTableSize(), 1024);
  Item* x = new (e()) Item(e());
  a->extract(x);
  a->setMaxId(1024);
  EXPECT_EQ(a->getTableSize(), 2048);
  Recorder* b = new (e()) Recorder(e());
  b->setMaxId(5000);
  EXPECT_EQ(b->getTableSize(), 8192);
  EXPECT_EQ(a->getUseCount(x->getId()), 1);
  EXPECT_EQ(a->getData(x->getId()), x);
  EXPECT_FALSE(a->uses(5000));
  EXPECT_FALSE(a->uses(-1));
}

TEST_F(EnvAlgorithms, FailureInTheMiddleOfAnArray) {
  Recorder* a = new (e()) Recorder(e());
  QorExtractableArray arr(env, 0);
  Item* items[3];
  for (Item*& i : items) {
    i = new (e()) Item(e());
    arr.add(QorExtractable(i));
  }
  a->failExtract.insert(items[2]);
  try {
    a->extract(arr.getImpl());
    FAIL();
  } catch (const QorAlgorithm::ExtractFailure& f) {
    EXPECT_STREQ(f.getMessage(), "Item");
  }
  EXPECT_TRUE(a->uses(items[0]->getId()));
  EXPECT_TRUE(a->uses(items[1]->getId()));
  EXPECT_EQ(a->getUseCount(items[2]->getId()), 0);
  ASSERT_EQ(a->getExtractFailures()->getSize(), 1);
  EXPECT_EQ(a->getExtractFailures()->at<QorExtractableI*>(0), items[2]);
}

TEST_F(EnvAlgorithms, LoadingAModel) {
  Recorder* a = new (e()) Recorder(e());
  QorModel model(env);
  Item* good = new (e()) Item(e());
  Item* bad = new (e()) Item(e());
  model.add(QorExtractable(good));
  model.add(QorExtractable(bad));
  a->load(model.getImpl());
  EXPECT_EQ(a->getModel(), model.getImpl());
  EXPECT_TRUE(a->uses(model.getImpl()->getId()));

  a->failExtract.insert(model.getImpl());
  try {
    a->load(model.getImpl());
    FAIL();
  } catch (QorAlgorithm::CannotExtractException& ex) {
    ASSERT_EQ(ex.getCount(), 1);
    EXPECT_EQ(ex.getObject(0), model.getImpl());
    ex.end();
  }
  EXPECT_EQ(a->getModel(), nullptr);
  EXPECT_FALSE(a->uses(model.getImpl()->getId()));
  a->load(nullptr);
  EXPECT_EQ(a->getModel(), nullptr);
  (void)bad;
}

TEST_F(EnvAlgorithms, LoadRefusesForeignObjects) {
  QorEnv other;
  Recorder* a = new (e()) Recorder(e());
  QorModelI* model = new (e()) QorModelI(e());
  Item* foreign = new (other.getImpl()) Item(other.getImpl());
  Item* parent = new (e()) Item(e(), {foreign});
  model->add(parent);
  // The check looks at the model's direct members only.
  a->load(model);
  Item* wrapper = new (e()) Item(e(), {foreign});
  try {
    a->extract(wrapper);  // not the model: no check
  } catch (...) {
    FAIL();
  }
  QorModelI* direct = new (e()) QorModelI(e());
  direct->add(foreign);
  try {
    a->load(direct);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "mixing mismatch environments");
  }
  other.end();
}

TEST_F(EnvAlgorithms, ApplyOnlyForUsedObjects) {
  Recorder* a = new (e()) Recorder(e());
  Item* x = new (e()) Item(e());
  Ping ping;
  a->setInSearch(1);
  EXPECT_EQ(a->apply(ping, x), 0);
  a->setInSearch(0);
  EXPECT_EQ(a->apply(ping, x), 0);
  EXPECT_TRUE(a->applied.empty());
  a->extract(x);
  EXPECT_EQ(a->apply(ping, x), 1);
  a->setInSearch(1);
  EXPECT_THROW(a->apply(ping, x), QorNoChangeDuringSearchException);
  a->setInSearch(0);
  a->refuse = true;
  try {
    a->apply(ping, x);
    FAIL();
  } catch (QorAlgorithm::CannotChangeException& ex) {
    EXPECT_EQ(ex.getCount(), 1);
    ex.end();
  }
}

TEST_F(EnvAlgorithms, RemovalNoticesDuringSearch) {
  Recorder* a = new (e()) Recorder(e());
  Item* used = new (e()) Item(e());
  Item* unused = new (e()) Item(e());
  a->extract(used);
  a->setInSearch(1);
  QorExtractableArray others(env, 0);
  others.add(QorExtractable(unused));
  EXPECT_EQ(a->apply(QorRemoveFromAllChange(others)), 0);
  QorExtractableArray mine(env, 0);
  mine.add(QorExtractable(used));
  try {
    a->apply(QorRemoveFromAllChange(mine));
    FAIL();
  } catch (const QorNoChangeDuringSearchException& ex) {
    EXPECT_STREQ(ex.getMessage(), "This change is not allowed during a search.");
  }
  a->setInSearch(0);
  EXPECT_EQ(a->apply(QorRemoveFromAllChange(others)), 0);  // an array notice that touches nothing
  EXPECT_EQ(a->apply(QorRemoveFromAllChange(mine)), 1);
}

TEST_F(EnvAlgorithms, ValuesTimeAndStatus) {
  Recorder* a = new (e()) Recorder(e());
  a->value = 1e300;
  EXPECT_EQ(a->getIntValue(nullptr), 9007199254740991L);
  a->value = -2.5;
  EXPECT_EQ(a->getIntValue(nullptr), -3);
  a->resetTime();
  EXPECT_EQ(a->getTime(), 0);
  QorAlgorithm h(a);
  EXPECT_EQ(h.solve(), 1);
  EXPECT_EQ(a->solves, 1);
  EXPECT_FALSE(a->getTimer()->isRunning());
  EXPECT_EQ(h.getStatus(), QorAlgorithm::Error);
  EXPECT_LT(h.getTime(), 0.5);
  std::ostringstream os;
  h.setOut(os);
  h.printTime();
  EXPECT_EQ(os.str().rfind("Elapsed time since last reset : ", 0), 0u);
  h.end();
  EXPECT_EQ(h.getImpl(), nullptr);
  EXPECT_EQ(e()->getAlgorithms(), nullptr);
  h.end();
}

TEST(EnvAlgorithmStatus, Printing) {
  struct Case {
    int value;
    const char* text;
  } cases[] = {{0, "Unknown"},   {1, "Feasible"}, {2, "Optimal"}, {3, "Infeasible"}, {4, "Unbounded"},
               {5, "Infeasible or Unbounded"}, {6, "Error"}, {7, "Error"}, {-1, "Error"}};
  for (const Case& c : cases) {
    std::ostringstream os;
    os << static_cast<QorAlgorithm::Status>(c.value);
    EXPECT_EQ(os.str(), c.text);
  }
}

TEST_F(EnvAlgorithms, ExceptionTexts) {
  Recorder* a = new (e()) Recorder(e());
  std::vector<Item*> items;
  for (int i = 0; i < 13; ++i) items.push_back(new (e()) Item(e()));
  std::ostringstream addr;
  addr << static_cast<const void*>(a);
  auto text = [](const QorException& ex) {
    std::ostringstream os;
    ex.print(os);
    return os.str();
  };
  QorAlgorithm::CannotChangeException change(a);
  EXPECT_EQ(text(change), "QorAlgorithm " + addr.str() + " cannot change");
  change.add(items[4]);
  EXPECT_EQ(text(change), "QorAlgorithm " + addr.str() + " cannot change extractable 4");
  change.add(items[9]);
  EXPECT_EQ(text(change), "QorAlgorithm " + addr.str() + " cannot change extractables 4 and 9");
  change.add(items[12]);
  EXPECT_EQ(text(change), "QorAlgorithm " + addr.str() + " cannot change extractables 4, 9 and 12");
  QorAlgorithm::CannotRemoveException removal(a);
  removal.addAll(change.getList());
  EXPECT_EQ(text(removal), "QorAlgorithm " + addr.str() + " cannot remove extractables 4, 9 and 12");
  QorAlgorithm::CannotExtractException extraction(a);
  extraction.addAll(change.getList());
  EXPECT_EQ(text(extraction), "QorAlgorithm cannot extract extractables 4, 9 and 12");
  EXPECT_EQ(text(QorAlgorithm::NotExtractedException(a, items[4])),
            "QorExtractable 4 Item has not been extracted by QorAlgorithm " + addr.str());
  EXPECT_EQ(text(QorAlgorithm::NoObjectiveException(a)), " No Objective has been extracted by QorAlgorithm " + addr.str());
  change.end();
  removal.end();
  extraction.end();
}

TEST_F(EnvAlgorithms, HandleChecks) {
  QorAlgorithm empty;
  struct Case {
    std::function<void()> call;
    const char* text;
    bool emptyHandle;  // QorEmptyHandleException rather than QorWrongUsage
  } cases[] = {
      {[&] { empty.getEnv(); }, "accessing QorAlgorithm through 0 handle", false},
      {[&] { empty.solve(); }, "accessing QorAlgorithm through 0 handle", true},
      {[&] { empty.getStatus(); }, "accessing QorAlgorithm through 0 handle", false},
      {[&] { empty.out(); }, "QorAlgorithm: Using empty handle", true},
      {[&] { empty.getTime(); }, "QorAlgorithm: Using empty handle", true},
      {[&] { empty.setOut(std::cout); }, "Using empty QorEnv handle.", false},
      {[&] { empty.setName("x"); }, "QorAlgorithm: Using empty handle", true},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.text;
    } catch (const QorEmptyHandleException& ex) {
      EXPECT_TRUE(c.emptyHandle) << c.text;
      EXPECT_STREQ(ex.getMessage(), c.text);
    } catch (const QorWrongUsage& ex) {
      EXPECT_FALSE(c.emptyHandle) << c.text;
      EXPECT_STREQ(ex.getMessage(), c.text);
    }
  }
  Recorder* a = new (e()) Recorder(e());
  QorAlgorithm h(a);
  try {
    h.getIntProperty(nullptr);
    FAIL();
  } catch (const QorEmptyHandleException& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorAlgorithm: Using empty string");
  }
  try {
    h.extract(QorModel());
    FAIL();
  } catch (const QorEmptyHandleException& ex) {
    EXPECT_STREQ(ex.getMessage(), "cannot extract empty model");
  }
  h.setIntProperty("iterations", 5);
  EXPECT_EQ(h.getIntProperty("iterations"), 5);
  h.setName("solver");
  EXPECT_STREQ(h.getName(), "solver");
  EXPECT_FALSE(h.isExtracted(QorExtractable(new (e()) Item(e()))));
}

// --- change broadcast ---

class Listener : public QorNotifiedPlugIn {
 public:
  Listener(QorEnvI* env, QorAlgorithmI* a = nullptr) : QorNotifiedPlugIn(env, a) {}
  void apply(const QorChange&, const QorExtractableI* e) override { heard.push_back(e ? e->getId() : -1); }
  void removeAlgorithm(QorAlgorithmI* a) override { dropped.push_back(a); }
  std::vector<long> heard;
  std::vector<QorAlgorithmI*> dropped;
};

TEST_F(EnvAlgorithms, BroadcastReachesUsersNewestFirst) {
  std::vector<std::string> log;
  Recorder* older = new (e()) Recorder(e(), "older");
  Recorder* idle = new (e()) Recorder(e(), "idle");
  Recorder* newer = new (e()) Recorder(e(), "newer");
  for (Recorder* r : {older, idle, newer}) r->log = &log;
  Item* x = new (e()) Item(e());
  older->extract(x);
  newer->extract(x);
  Listener all(e());
  Listener bound(e(), idle);
  e()->getPlugInManager()->addNotified(&all);
  e()->getPlugInManager()->addNotified(&bound);
  e()->change(x, Ping());
  EXPECT_EQ(log, (std::vector<std::string>{"newer", "older"}));
  EXPECT_EQ(all.heard, (std::vector<long>{x->getId()}));
  EXPECT_TRUE(bound.heard.empty());
  e()->change(Ping());
  EXPECT_EQ(bound.heard, (std::vector<long>{-1}));

  // The newer refuses: the idle one is now called too, the older refuses as well.
  log.clear();
  idle->applied.clear();
  newer->refuse = true;
  older->refuse = true;
  try {
    e()->change(x, Ping());
    FAIL();
  } catch (QorAlgorithm::CannotChangeException& ex) {
    EXPECT_EQ(ex.getAlgorithm(), newer);
    ASSERT_EQ(ex.getCount(), 2);
    EXPECT_EQ(ex.getObject(0), x);
    EXPECT_EQ(ex.getObject(1), x);
    ex.end();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"newer", "older"}));  // idle returns 0 without doApply
  EXPECT_EQ(idle->applied.size(), 0u);

  e()->getPlugInManager()->removeNotified(&all);
  e()->getPlugInManager()->removeNotified(&bound);
  e()->getPlugInManager()->removeNotified(&bound);
}

TEST_F(EnvAlgorithms, BroadcastReleasesTheMutexOnOtherFailures) {
  e()->useMTSafeAllocation(1);
  Recorder* a = new (e()) Recorder(e());
  Item* x = new (e()) Item(e());
  a->extract(x);
  a->throwOther = true;
  EXPECT_THROW(e()->change(x, Ping()), QorWrongUsage);
  EXPECT_EQ(static_cast<QorEnvMutex*>(e()->getEnvMutex())->getCount(), 0);
}

TEST_F(EnvAlgorithms, LeavingAlgorithmIsAnnounced) {
  Listener l(e());
  e()->getPlugInManager()->addNotified(&l);
  Recorder* a = new (e()) Recorder(e());
  delete a;
  ASSERT_EQ(l.dropped.size(), 1u);
  EXPECT_EQ(l.dropped[0], a);
  e()->getPlugInManager()->removeNotified(&l);
}

// --- plug-ins and add-ons ---

std::vector<std::string> events;

class Plug : public QorPlugIn {
 public:
  Plug(QorEnvI* env, std::string n) : QorPlugIn(env), name(n) {}
  std::string name;
};

class Addon : public QorPlugInAddon {
  QOR_RTTI_DECL(Addon, QorPlugInAddon)
 public:
  explicit Addon(QorEnvI* env) : QorPlugInAddon(env) {}
  void init(QorPlugIn* p) override { events.push_back("init " + static_cast<Plug*>(p)->name); }
  void end(QorPlugIn* p) override { events.push_back("end " + static_cast<Plug*>(p)->name); }
};

class SubAddon : public Addon {
  QOR_RTTI_DECL(SubAddon, Addon)
 public:
  using Addon::Addon;
};

TEST_F(EnvAlgorithms, PlugInsAndAddons) {
  events.clear();
  QorPlugInManager* m = e()->getPlugInManager();
  Plug* p1 = new (e()) Plug(e(), "p1");
  Plug* p2 = new (e()) Plug(e(), "p2");
  m->add(p1, "cell");
  m->add(p2, "cell");
  Addon* a = new (e()) Addon(e());
  m->add(a, "cell");
  EXPECT_EQ(events, (std::vector<std::string>{"init p2", "init p1"}));
  Plug* p3 = new (e()) Plug(e(), "p3");
  m->add(p3, "cell");
  EXPECT_EQ(events.back(), "init p3");
  EXPECT_TRUE(m->isCreated(Addon::GetTypeInfo(), "cell"));
  EXPECT_FALSE(m->isCreated(SubAddon::GetTypeInfo(), "cell"));
  EXPECT_FALSE(m->isCreated(Addon::GetTypeInfo(), "none"));
  events.clear();
  m->remove(p1, "none");
  EXPECT_TRUE(events.empty());
  Plug* stranger = new (e()) Plug(e(), "stranger");
  m->remove(stranger, "cell");
  EXPECT_EQ(events, (std::vector<std::string>{"end stranger"}));
  delete stranger;
  m->remove(p1, "cell");
  delete p1;
  // p2, p3 and the add-on go with the environment.
}

TEST_F(EnvAlgorithms, SolutionManager) {
  Recorder* a = new (e()) Recorder(e());
  a->createSolutionManager("solutions");
  QorSolutionManagerI* sm = a->getSolutionManager();
  ASSERT_NE(sm, nullptr);
  Item* x = new (e()) Item(e());
  EXPECT_EQ(a->getSolutionOperations(x), sm->getDefaultOperations());
  // Without saved solution elements every element counts as feasible.
  EXPECT_TRUE(sm->getDefaultOperations()->isFeasible(a, nullptr));
  a->destroySolutionManager("solutions");
  EXPECT_EQ(a->getSolutionManager(), nullptr);
}

// Counts its own destruction.
class Counted : public Recorder {
 public:
  Counted(QorEnvI* env, int* gone) : Recorder(env), gone(gone) {}
  ~Counted() override { ++*gone; }
  int* gone;
};

TEST_F(EnvAlgorithms, EnvironmentDeletesRemainingAlgorithms) {
  int gone = 0;
  QorEnv other;
  new (other.getImpl()) Counted(other.getImpl(), &gone);
  new (other.getImpl()) Counted(other.getImpl(), &gone);
  EXPECT_EQ(gone, 0);
  other.end();
  EXPECT_EQ(gone, 2);
}

}  // namespace

#include "modelling/expr/expr_arrays.h"

namespace {

// Answers the value of each variable from its upper bound.
class UpperBounds : public Recorder {
 public:
  using Recorder::Recorder;
  double getValue(const QorNumVarI* v) const override { return v->getUB(); }
  using Recorder::getValue;
};

TEST_F(EnvAlgorithms, ValuesThroughTheHandle) {
  UpperBounds* a = new (e()) UpperBounds(e());
  QorAlgorithm h(a);
  QorNumVarArray vars(env, 3, 0.0, 2.5);
  vars.get(1)->setUB(-2.5);
  QorNumArray vals(env, 5);  // emptied before the values are appended
  h.getValues(vars, vals);
  ASSERT_EQ(vals.getSize(), 3);
  EXPECT_EQ(vals[0], 2.5);
  EXPECT_EQ(vals[1], -2.5);
  QorIntVarArray ints(env, 2, 0L, 7L);
  QorIntArray ivals(env, 0);
  h.getIntValues(ints, ivals);
  ASSERT_EQ(ivals.getSize(), 2);
  EXPECT_EQ(ivals[1], 7);
  EXPECT_EQ(h.getValue(vars(0)), 2.5);
  EXPECT_EQ(h.getIntValue(ints(0)), 7);

  struct Case {
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {[&] { QorAlgorithm().getValues(QorNumVarArray(), QorNumArray()); }, "accessing QorAlgorithm through 0 handle"},
      {[&] { h.getValues(QorNumVarArray(), QorNumArray()); }, "Using empty QorNumVarArray."},
      {[&] { h.getValues(vars, QorNumArray()); }, "Using empty QorNumArray."},
      {[&] { h.getIntValues(ints, QorIntArray()); }, "Using empty QorNumArray."},
      {[&] { h.getValue(QorNumVar()); }, "Using empty QorNumVar handle."},
      {[&] { h.getValue(QorNumExprArg()); }, "Using empty QorExprArg."},
      {[&] { QorAlgorithm().getValue(QorNumExprArg()); }, "Using empty QorAlgorithm."},
      {[&] { h.isExtracted(QorExtractable()); }, "Using empty QorExtractable handle."},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.text;
    } catch (const QorWrongUsage& ex) {
      EXPECT_STREQ(ex.getMessage(), c.text);
    }
  }
}

}  // namespace
