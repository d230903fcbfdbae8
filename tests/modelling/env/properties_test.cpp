#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "modelling/env/env.h"
#include "modelling/env/properties.h"

namespace {

std::string printed(const QorException& e) {
  std::ostringstream os;
  e.print(os);
  return os.str();
}

std::string shown(const QorNamedPropertyI* p) {
  std::ostringstream os;
  p->display(os);
  return os.str();
}

class EnvProperties : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
};

TEST_F(EnvProperties, NoExtensionUntilNeeded) {
  EXPECT_FALSE(e()->hasProperty("x"));
  e()->removeAllProperties();
  e()->setName(nullptr);
  e()->setObject(nullptr);
  EXPECT_EQ(e()->getExtension(), nullptr);
  e()->setName("model");
  EXPECT_STREQ(env.getName(), "model");
  e()->setName(e()->getName());  // own name passed back
  EXPECT_STREQ(env.getName(), "model");
  int obj;
  env.setObject(&obj);
  EXPECT_EQ(env.getObject(), &obj);
}

TEST_F(EnvProperties, TypedSetAndGet) {
  env.setIntProperty("n", 3);
  EXPECT_EQ(env.getIntProperty("n"), 3);
  env.setIntProperty("n", 4);
  EXPECT_EQ(e()->getProperties()->getSize(), 1);
  try {
    env.setNumProperty("n", 1.5);
    FAIL();
  } catch (const QorNamedPropertySet::BadType& ex) {
    EXPECT_EQ(printed(ex), "Named property <n> has wrong type");
  }
  EXPECT_EQ(env.getIntProperty("n"), 4);
  try {
    env.getStringProperty("missing");
    FAIL();
  } catch (const QorNamedPropertySet::NotPresent& ex) {
    EXPECT_EQ(printed(ex), "Named property <missing> not present");
  }
  env.setStringProperty("s", "text");
  EXPECT_STREQ(env.getStringProperty("s"), "text");
  env.setStringProperty("s", env.getStringProperty("s"));
  EXPECT_STREQ(env.getStringProperty("s"), "text");
  env.setNumProperty("x", 2.5);
  EXPECT_EQ(env.getNumProperty("x"), 2.5);
  int any;
  env.setAnyProperty("p", &any);
  EXPECT_EQ(env.getAnyProperty("p"), &any);
  EXPECT_EQ(shown(e()->getProperty("n")), "n (4)");
  EXPECT_EQ(shown(e()->getProperty("s")), "s(text)");
}

TEST_F(EnvProperties, AddRemoveAndClash) {
  QorNamedIntProperty a(env, "a", 1);
  env.addProperty(a);
  QorNamedIntProperty again(env, "a", 2);
  try {
    env.addProperty(again);
    FAIL();
  } catch (const QorNamedPropertySet::AlreadyPresent& ex) {
    EXPECT_EQ(printed(ex), "Named property <a> already present");
  }
  EXPECT_EQ(env.getIntProperty("a"), 1);
  delete again.getImpl();
  QorNamedIntProperty stranger(env, "b", 9);
  try {
    e()->removeProperty(stranger.getImpl());
    FAIL();
  } catch (const QorNamedPropertySet::NotPresent& ex) {
    std::ostringstream expected;
    expected << "Named property <" << static_cast<const void*>(stranger.getImpl()) << "> not present";
    EXPECT_EQ(printed(ex), expected.str());
  }
  delete stranger.getImpl();
  env.removeProperty("a");
  EXPECT_FALSE(env.hasProperty("a"));
}

TEST_F(EnvProperties, SharedBetweenSetsAndAcrossEnvironments) {
  QorMemoryManager mm = env;
  QorNamedPropertySetI* s1 = new (mm.getImpl()) QorNamedPropertySetI(mm.getImpl());
  QorNamedPropertySetI* s2 = new (mm.getImpl()) QorNamedPropertySetI(mm.getImpl());
  QorNamedIntProperty p(mm, "shared", 1);
  s1->addProperty(p.getImpl());
  s2->addProperty(p.getImpl());
  EXPECT_EQ(p.getImpl()->getUseCount(), 2);
  s1->removeProperty("shared");
  EXPECT_EQ(p.getImpl()->getUseCount(), 1);
  EXPECT_EQ(p.getImpl()->getValue(), 1);
  long before = env.getMemoryUsage();
  s2->removeProperty(p.getImpl());
  EXPECT_LT(env.getMemoryUsage(), before);  // deleted with its last set
  delete s1;
  delete s2;

  QorEnv other;
  QorNamedIntProperty foreign(other, "f", 5);
  EXPECT_THROW(e()->addProperty(foreign.getImpl()), QorEnvironmentMismatch);
  e()->addClonedProperty(foreign.getImpl());
  EXPECT_EQ(env.getIntProperty("f"), 5);
  delete foreign.getImpl();
  other.end();
}

TEST_F(EnvProperties, AddPropertiesReversesAndStopsAtClash) {
  QorMemoryManager mm = env;
  QorNamedPropertySetI* src = new (mm.getImpl()) QorNamedPropertySetI(mm.getImpl());
  for (const char* n : {"a", "b", "c"}) src->addProperty(QorNamedIntProperty(mm, n, 1).getImpl());
  QorNamedPropertySetI* clone = src->makeClone(mm);
  // The clone keeps the order (c newest).
  EXPECT_STREQ(clone->getNewest()->property->getName(), "c");
  e()->addProperties(src);
  EXPECT_STREQ(e()->getProperties()->getNewest()->property->getName(), "a");
  EXPECT_EQ(e()->getProperties()->getSize(), 3);
  clone->removeProperty("b");
  EXPECT_EQ(clone->getSize(), 2);

  QorEnv env2;
  env2.setIntProperty("b", 0);
  QorNamedPropertySetI* src2 = src->makeClone(QorMemoryManager(env2));
  EXPECT_THROW(env2.getImpl()->addProperties(src2), QorNamedPropertySet::AlreadyPresent);
  EXPECT_TRUE(env2.hasProperty("c"));  // added before the clash
  EXPECT_FALSE(env2.hasProperty("a"));
  delete src2;
  env2.end();
  delete src;
  delete clone;
}

TEST_F(EnvProperties, Location) {
  e()->setLocation("first.mod", 3);
  e()->setLocation("second.mod", 7);
  QorNamedPropertySetI* set = e()->getProperties();
  EXPECT_EQ(set->getSize(), 1);
  EXPECT_EQ(shown(set->getProperty("QorLocationI")), "QorLocationI (second.mod:7)");
}

TEST_F(EnvProperties, HandleChecks) {
  QorEnv empty(static_cast<QorEnvI*>(nullptr));
  struct Case {
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {[&] { empty.hasProperty(nullptr); }, "QorEnv: Using empty handle"},
      {[&] { env.hasProperty(nullptr); }, "QorEnv: Using empty string"},
      {[&] { env.getIntProperty(nullptr); }, "QorEnv: Using empty string"},
      {[&] { env.setStringProperty(nullptr, "x"); }, "QorEnv: Using empty string"},
      {[&] { env.addProperty(QorNamedProperty()); }, "QorNamedProperty: Using empty handle"},
      {[&] { env.addProperties(QorNamedPropertySet()); }, "QorNamedPropertySet: Using empty handle"},
      {[&] { empty.setName("x"); }, "QorEnv: Using empty handle"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.text;
    } catch (const QorEmptyHandleException& ex) {
      EXPECT_STREQ(ex.getMessage(), c.text);
    }
  }
  env.setName(nullptr);
}

TEST_F(EnvProperties, UnnamedPropertyNeverFound) {
  class Anonymous : public QorNamedPropertyI {
   public:
    using QorNamedPropertyI::QorNamedPropertyI;
    const char* getName() const override { return nullptr; }
  };
  QorGenAlloc* a = e()->getGeneralAllocator();
  QorNamedPropertySetI* set = new (a) QorNamedPropertySetI(a);
  Anonymous* p = new (a) Anonymous(a);
  set->addProperty(p);
  set->addProperty(p);
  EXPECT_EQ(set->getSize(), 2);
  EXPECT_EQ(set->getPropertyOrNull(nullptr), nullptr);
  EXPECT_THROW(set->addClonedProperty(p), QorNamedPropertyI::Exception);
  delete set;
}

}  // namespace
