#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/hash.h"
#include "modelling/env/timer.h"

using namespace envtest;

namespace {

TEST(EnvEnvironment, PrintTimeAndVersion) {
  QorEnv env;
  std::ostringstream os;
  env.setOut(os);
  env.printTime();
  std::string s = os.str();
  ASSERT_EQ(s.rfind("Elapsed time since creation : ", 0), 0u);
  EXPECT_EQ(s.back(), '\n');
  EXPECT_LT(std::stod(s.substr(30)), 1.0);
  EXPECT_NE(std::string(env.getImpl()->getVersion()).find("22.1"), std::string::npos);
  env.getNullStream() << "nothing" << 42;
  ___Bad_Korvel_Version_You_Need_To_Link_With_Korvel_Version_221___();
  env.end();
  env.end();  // an empty handle does nothing
}

TEST(EnvEnvironment, Timer) {
  QorTimer t{QorMemoryManager()};
  EXPECT_EQ(t.stop(), 0);  // stopped: total unchanged
  EXPECT_EQ(t.start(), 0);
  volatile double sink = 0;
  for (int i = 0; i < 3000000; ++i) sink = sink + i * 0.5;
  double running = t.start();  // running: elapsed total, no restart
  EXPECT_GE(running, 0);
  double total = t.stop();
  EXPECT_GE(total, running);
  EXPECT_EQ(t.stop(), total);
  EXPECT_GE(QorTimer::getCPUtime(), 0);
}

TEST(EnvEnvironment, ScopedLocale) {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  std::string before = current ? current : "";
  {
    QorScopedSetLocale same(LC_NUMERIC, before.c_str());
    EXPECT_FALSE(same.changed());
  }
  {
    QorScopedSetLocale c(LC_NUMERIC, "C");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  }
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), before);
}

TEST(EnvEnvironment, AbortRequest) {
  QorEnv env;
  env.getImpl()->checkAbort();
  env.getImpl()->setAbort(1);
  try {
    env.getImpl()->checkAbort();
    FAIL();
  } catch (const QorEnv::AbortException& e) {
    EXPECT_STREQ(e.getMessage(), "QorEnv has been requested to abort.");
  }
  env.end();
}

TEST(EnvEnvironment, EmptyHandle) {
  QorEnv empty(static_cast<QorEnvI*>(nullptr));
  EXPECT_THROW(empty.out(), QorEmptyHandleException);
  EXPECT_THROW(empty.intern("x"), QorEmptyHandleException);
}

// --- identifiers through the environment ---

TEST(EnvEnvironment, ObjectIdentifiers) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  Item* a = new (e) Item(e);
  Item* b = new (e) Item(e);
  EXPECT_EQ(b->getId(), a->getId() + 1);
  long id = a->getId();
  e->finit(a);
  EXPECT_EQ(a->getId(), -1);
  Item* c = new (e) Item(e);
  EXPECT_EQ(c->getId(), id);
  a->setId(-1);
  delete a;
  EXPECT_GT(e->getIdManagerMemoryUsage(), 0);

  // An override handles identifiers too; finit still clears the object's.
  e->useMTSafeAllocation(1);
  Item* d = new (e) Item(e);
  EXPECT_GE(d->getId(), 0);
  e->finit(d);
  EXPECT_EQ(d->getId(), -1);
  e->useMTSafeAllocation(0);
  env.end();
}

TEST(EnvEnvironment, EndWithoutPooledMemoryDeletesObjects) {
  setenv("QOR_NO_MEMORY_MANAGER", "", 1);
  QorEnv env;
  unsetenv("QOR_NO_MEMORY_MANAGER");
  QorEnvI* e = env.getImpl();
  EXPECT_EQ(e->isUsingMemoryManager(), 0);
  long before = Item::alive;
  for (int i = 0; i < 5; ++i) new (e) Item(e);
  EXPECT_EQ(Item::alive, before + 5);
  env.end();
  EXPECT_EQ(Item::alive, before);
}

// --- destroyables ---

std::vector<std::string> deleted;

class Service : public QorDestroyableI {
 public:
  Service(QorEnvI* env, std::string name, bool spawn = false) : QorDestroyableI(env), _name(name), _spawn(spawn) {}
  ~Service() override {
    deleted.push_back(_name);
    if (_spawn) new (_env) Service(_env, _name + "+");
  }

 private:
  std::string _name;
  bool _spawn;
};

TEST(EnvDestroyables, DeletedNewestFirst) {
  deleted.clear();
  QorEnv env;
  QorEnvI* e = env.getImpl();
  Service* a = new (e) Service(e, "A");
  new (e) Service(e, "B", true);
  new (e) Service(e, "C");
  e->addDestroyable(a);  // a second registration changes nothing
  EXPECT_EQ(e->getDestroyableRegistry()->getCount(), 3);
  env.end();
  EXPECT_EQ(deleted, (std::vector<std::string>{"C", "B", "B+", "A"}));
}

TEST(EnvDestroyables, UnregisterAndManyEntries) {
  deleted.clear();
  QorEnv env;
  QorEnvI* e = env.getImpl();
  std::vector<Service*> all;
  for (int i = 0; i < 100; ++i) all.push_back(new (e) Service(e, std::to_string(i)));
  EXPECT_GE(e->getDestroyableRegistry()->getCapacity(), 32);
  delete all[50];
  e->removeDestroyable(all[50]);  // no longer registered: nothing happens
  EXPECT_EQ(e->getDestroyableRegistry()->getCount(), 99);
  deleted.clear();
  env.end();
  EXPECT_EQ(deleted.size(), 99u);
  EXPECT_EQ(deleted.front(), "99");
  EXPECT_EQ(deleted.back(), "0");
}

TEST(EnvDestroyables, NotRegisteredUnderALocalEnvironment) {
  deleted.clear();
  QorEnv env;
  QorEnvI* e = env.getImpl();
  e->useMTSafeAllocation(1);
  Service* s = new (e) Service(e, "local");
  e->useMTSafeAllocation(0);
  EXPECT_EQ(e->getDestroyableRegistry(), nullptr);
  env.end();
  EXPECT_TRUE(deleted.empty());
  // Its memory went with the environment: nothing left to delete.
  (void)s;
}

class Display : public QorKalDisplayI {
 public:
  using QorKalDisplayI::QorKalDisplayI;
  void display(const QorRttiEnvObjectI*) override {}
};

TEST(EnvDestroyables, DisplayCallback) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  Display* d1 = new (e) Display(e);
  Display* d2 = new (e) Display(e);
  EXPECT_FALSE(QorKalDisplayI::HasInstance(e));
  QorKalDisplayI::Register(e, d1);
  QorKalDisplayI::Register(e, d1);
  try {
    QorKalDisplayI::Register(e, d2);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorKalDisplayI::Register : callback is already set");
  }
  EXPECT_EQ(QorKalDisplayI::GetInstance(e), d1);
  QorKalDisplayI::Unregister(e, d2);
  EXPECT_FALSE(QorKalDisplayI::HasInstance(e));
  env.end();
}

// --- marks and the decision-expression map ---

TEST(EnvEnvironment, MarkArrays) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  EXPECT_THROW(e->getMarkArray(), QorNotSupportedOperation);
  e->useMTSafeNormalization(1);
  void** m1 = e->getMarkArray();
  void** m2 = e->getMarkArray();
  EXPECT_NE(m1, m2);
  m1[5] = m1;
  e->releaseMarkArray(m1);
  EXPECT_EQ(e->getMarkArray(), m1);  // reused, marks left as they were
  EXPECT_EQ(m1[5], m1);
  // A block smaller than the identifier table is replaced.
  e->releaseMarkArray(m1);
  std::vector<Item*> items;
  for (int i = 0; i < 1100; ++i) items.push_back(new (e) Item(e));
  void** m3 = e->getMarkArray();
  m3[1099] = nullptr;
  e->releaseMarkArray(m3);
  e->releaseMarkArray(m2);
  e->useMTSafeNormalization(0);
  env.end();
}

TEST(EnvEnvironment, DecisionExpressionMap) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  EXPECT_EQ(e->getDecisionExprMapOrNull(), nullptr);
  QorAny2BoolHashTable* m = e->getDecisionExprMap();
  EXPECT_EQ(e->getDecisionExprMap(), m);
  EXPECT_EQ(m->getBucketCount(), 31);
  env.end();
}

// --- evaluator and expander base ---

TEST(EnvEvaluator, BaseEvaluatorAndExpander) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  QorExpanderI* x = e->getExpander();
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(e->getExpander(), x);
  Item* item = new (e) Item(e);
  try {
    x->substitute(item);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "can not call substitute");
  }
  try {
    x->expand(nullptr, item, nullptr, nullptr);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "can not call expand");
  }
  QorModelEvaluatorI* ev = static_cast<QorModelEvaluatorI*>(e->getModelEvaluator());
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(ev->getOwner(), x);
  EXPECT_EQ(e->getModelEvaluator(), ev);
  try {
    ev->getObjValue();
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "can not call evaluator");
  }
  QorModelEvaluatorSolutionGetterBaseI g1(e), g2(e);
  ev->setSolutionGetter(&g1);
  try {
    ev->setSolutionGetter(&g2);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorModelEvaluatorI::setSolutionGetter() getter already set");
  }
  try {
    ev->removeSolutionGetter(&g2);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "QorModelEvaluatorI::removeSolutionGetter() getter mismatch");
  }
  ev->removeSolutionGetter(&g1);
  EXPECT_EQ(ev->getSolutionGetter(), nullptr);
  // Extracting a model into the base evaluator succeeds without effect.
  QorModelI* model = new (e) QorModelI(e);
  model->add(item);
  ev->load(model);
  EXPECT_TRUE(ev->uses(model->getId()));
  QorModelEvaluator::Unbound unbound(item);
  std::string text = unbound.getMessage();
  EXPECT_EQ(text.rfind("Access unbound expression: ", 0), 0u);
  env.end();
}

}  // namespace

#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"

namespace {

TEST(EnvEvaluator, FixedVariablesAndLinearSums) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  QorModelEvaluatorI* ev = static_cast<QorModelEvaluatorI*>(e->getModelEvaluator());
  QorNumVarI* fixed = new (e) QorNumVarI(e, 2.9, 2.9, QORFLOAT);
  QorNumVarI* negative = new (e) QorNumVarI(e, -2.9, -2.9, QORFLOAT);
  QorNumVarI* free = new (e) QorNumVarI(e, 0.0, 10.0, QORFLOAT);
  EXPECT_EQ(ev->evaluate(static_cast<QorIntExprI*>(fixed)), 2);
  EXPECT_EQ(ev->evaluate(static_cast<QorNumExprI*>(fixed)), 2.9);
  EXPECT_EQ(ev->evaluate(static_cast<QorIntExprI*>(negative)), -2);
  EXPECT_EQ(ev->getValue(fixed), 2.9);
  try {
    ev->getValue(free);
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "Unbound variable");
  }
  try {
    ev->evaluate(static_cast<QorNumExprI*>(free));
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "can not call QorModelEvaluatorI::evaluate");
  }

  QorNumVarI* three = new (e) QorNumVarI(e, 3.0, 3.0, QORFLOAT);
  QorIntLinTermI* sum = new (e) QorIntLinTermI(e, 3);
  sum->append(QorNewTerm(e, three, 0.5));
  EXPECT_EQ(ev->evaluate(static_cast<QorIntExprI*>(sum)), 4);  // 1.5 truncated before it is added

  QorNumLinTermI* numSum = new (e) QorNumLinTermI(e, 1.0);
  numSum->appendTerm(QorNewTerm(e, three, 0.5));
  EXPECT_EQ(ev->evaluate(static_cast<QorNumExprI*>(numSum)), 2.5);
  numSum->appendTerm(QorNewTerm(e, fixed, 0.0));
  try {
    ev->evaluate(static_cast<QorNumExprI*>(numSum));
    FAIL();
  } catch (const QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "can not call evaluator");
  }
  QorIntLinTermI* unfixed = new (e) QorIntLinTermI(e, 0);
  unfixed->append(QorNewTerm(e, free, 1.0));
  EXPECT_THROW(ev->evaluate(static_cast<QorIntExprI*>(unfixed)), QorWrongUsage);
  env.end();
}

}  // namespace

namespace {

TEST(EnvEvaluator, TermCellsFromThePools) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  QorNumVarI* x = new (e) QorNumVarI(e, 0.0, 1.0, QORFLOAT);
  QorNumVarI* y = new (e) QorNumVarI(e, 0.0, 1.0, QORFLOAT);
  long before = e->getMemoryUsage();
  QorNumLinExprTermI* t = e->newTerm(x, 2.0);
  EXPECT_EQ(t->getVar(), x);
  EXPECT_EQ(t->getCoef(), 2.0);
  EXPECT_EQ(e->getTermPool24()->getBytesInUse(), 24);
  QorNumQuadExprTermI* q = e->newTerm(x, y, 3.0);
  EXPECT_EQ(q->getVar1(), y);  // the larger identifier first
  QorNumQuadExprTermI* same = e->newTerm(x, x, 1.0);
  EXPECT_EQ(same->getVar1(), x);
  e->recycleTerm(t);
  e->recycleTerm(q);
  e->recycleTerm(same);
  EXPECT_EQ(e->getMemoryUsage(), before);
  EXPECT_EQ(e->newTerm(x, 1.0), t);  // the free list hands the cell back
  env.end();
}

}  // namespace
