// The element table: lazy computation of elements, external data, values
// set from outside, ending, post-processing, and the element views.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/end_collection.h"
#include "language/elements/element_table.h"
#include "language/elements/element_view.h"
#include "language/messages/error_handler.h"
#include "language/messages/location.h"
#include "language/run/settings.h"
#include "language/types/type.h"
#include "language/types/value.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"

namespace {

// Computes its value by calling back into the test.
class LambdaInit : public QorKalInitializer {
public:
  LambdaInit(QorEnvI* env, const QorKalType& type, std::function<QorKalValue()> f)
      : QorKalInitializer(env, type), _f(std::move(f)) {}
  void doInitialize(QorKalValue& value) override { value = _f(); }

private:
  std::function<QorKalValue()> _f;
};

// Records the collections let go, in order.
class RecordingEnd : public QorEndCollectionCallbackI {
public:
  explicit RecordingEnd(QorEnvI* env) : QorEndCollectionCallbackI(env) {}
  void shareCollection(const QorRttiEnvObjectI* c) override { shared.push_back(c); }
  void endCollection(const QorRttiEnvObjectI* c) override { ended.push_back(c); }
  bool isSharing(const QorRttiEnvObjectI*) const override { return false; }
  bool isSharingSpecial(const QorRttiEnvObjectI*) const override { return false; }
  void addDependency(const QorRttiEnvObjectI*, const QorRttiEnvObjectI*) override {}
  std::vector<const QorRttiEnvObjectI*> shared, ended;
};

class ElementTableTest : public ::testing::Test {
protected:
  void SetUp() override {
    handler = new (e()) QorKalDefaultErrorHandlerI(e(), out);
    settings = new (e()) QorKalSettingsI(e(), *handler);
    table = new (e()) QorKalElementTable(*handler, *settings);
  }
  void TearDown() override {
    table->endElements();
    delete table;
    delete settings;
    delete handler;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }

  void declare(const char* name, const QorKalType& type, std::function<QorKalValue()> f, bool internal = false,
               bool post = false) {
    table->resolve(name, new LambdaInit(e(), type, std::move(f)), internal, post);
  }
  void declareLong(const char* name, long v) {
    declare(name, QorKalType::INT, [v] { return QorKalValue::Long(v); });
  }
  template <class F>
  std::string messageOf(F f) {
    try {
      f();
    } catch (QorKalException& ex) {
      return ex.getKalMessage().getLocalized();
    }
    return "<none>";
  }
  std::vector<std::string> order() {
    QorKalElementTable::NameList names;
    table->getElementOrder(names);
    return {names.begin(), names.end()};
  }

  QorEnv env;
  std::ostringstream out;
  QorKalDefaultErrorHandlerI* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  QorKalElementTable* table = nullptr;
};

TEST_F(ElementTableTest, ElementsComeToLifeInDependencyOrder) {
  int runs = 0;
  declare("b", QorKalType::INT, [&] {
    ++runs;
    return QorKalValue::Long(table->getValue("a").getLong() + 1);
  });
  declareLong("a", 10);
  EXPECT_FALSE(table->isInitialized("b"));
  EXPECT_EQ(table->getUninitializedTypeOrNull("b"), &QorKalType::INT);
  EXPECT_EQ(table->getValue("b").getLong(), 11);
  EXPECT_EQ(table->getValue("b").getLong(), 11);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(order(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(table->getInitializedTypeOrNull("b"), &QorKalType::INT);
  EXPECT_EQ(messageOf([&] { table->getValue("zz"); }), "Element \"zz\" not defined.");
  EXPECT_EQ(table->getValueOrNull("zz"), nullptr);
}

TEST_F(ElementTableTest, RegisteringTwiceKeepsTheFirstInitialiser) {
  declareLong("a", 1);
  declareLong("a", 2);
  EXPECT_EQ(table->getValue("a").getLong(), 1);
}

TEST_F(ElementTableTest, FailingInitialiserIsReportedAndLeavesNothing) {
  declare("bad", QorKalType::INT, []() -> QorKalValue { throw QorKalInternal("boom"); });
  EXPECT_EQ(table->getValueOrNull("bad"), nullptr);
  EXPECT_NE(out.str().find("Invalid initialization expression for element \"bad\"."), std::string::npos)
      << out.str();
  EXPECT_FALSE(table->hasElement("bad"));
}

TEST_F(ElementTableTest, CircularDependencyIsReported) {
  declare("p", QorKalType::INT, [&] { return table->getValue("q"); });
  declare("q", QorKalType::INT, [&] { return table->getValue("p"); });
  EXPECT_EQ(table->getValueOrNull("p"), nullptr);
  std::string messages = out.str();
  EXPECT_NE(messages.find("Cannot resolve the circular dependency instantiating element p."), std::string::npos)
      << messages;
  EXPECT_NE(messages.find("Invalid initialization expression for element \"q\"."), std::string::npos);
  EXPECT_NE(messages.find("Invalid initialization expression for element \"p\"."), std::string::npos);
}

TEST_F(ElementTableTest, ElementAskedDuringItsOwnComputationIsNotThere) {
  QorKalValue* seen = reinterpret_cast<QorKalValue*>(1);
  declare("self", QorKalType::INT, [&] {
    seen = table->getLocalValueOrNull("self");
    return QorKalValue::Long(1);
  });
  table->getValue("self");
  EXPECT_EQ(seen, nullptr);
}

TEST_F(ElementTableTest, ExternalDataMustBeSuppliedOnce) {
  table->unresolvedExternal("d", new LambdaInit(e(), QorKalType::INT, [] { return QorKalValue::Long(0); }));
  EXPECT_TRUE(table->isExternalData("d"));
  EXPECT_EQ(messageOf([&] { table->getValue("d"); }), "Data element \"d\" not defined.");
  table->errorUnresolvedExternals();
  EXPECT_NE(out.str().find("External data element \"d\" was not defined."), std::string::npos) << out.str();
  EXPECT_EQ(table->getExternalValue("d").getLong(), 0);
  QorKalValue five = QorKalValue::Long(5);
  five.setType(&QorKalType::INT);
  table->resolveExternal("d", five);
  EXPECT_EQ(table->getValue("d").getLong(), 5);
  EXPECT_EQ(messageOf([&] { table->getExternalValue("d"); }), "Data element \"d\" has already been set.");
  EXPECT_EQ(messageOf([&] { table->getExternalValue("nothing"); }), "Element \"nothing\" not defined.");
  // An override replaces it.
  QorKalValue six = QorKalValue::Long(6);
  six.setType(&QorKalType::INT);
  table->resolveOverride("d", six);
  EXPECT_EQ(table->getValue("d").getLong(), 6);
  QorKalElementTable::NameList externals;
  table->getExternalElementNames(externals);
  EXPECT_EQ(externals.size(), 1u);
}

TEST_F(ElementTableTest, SetValueFollowsTheKinds) {
  declareLong("n", 1);
  table->getValue("n");
  struct Case {
    QorKalValue value;
    const QorKalType* type;
    const char* error;
    long expected;
  };
  std::vector<Case> cases = {
      {QorKalValue::Long(4), &QorKalType::INT, nullptr, 4},
      {QorKalValue::Double(2.0), &QorKalType::FLOAT, nullptr, 2},
      {QorKalValue::Double(2.5), &QorKalType::FLOAT, "\"n\": Cannot use type", 2},
  };
  for (Case& c : cases) {
    c.value.setType(c.type);
    std::string message = messageOf([&] { table->setValue("n", c.value); });
    if (c.error) {
      EXPECT_NE(message.find(c.error), std::string::npos) << message;
    } else {
      EXPECT_EQ(message, "<none>");
    }
    EXPECT_EQ(table->getValue("n").getTag(), QorKalValue::LONG);
    EXPECT_EQ(table->getValue("n").getLong(), c.expected);
  }
  // A value set on a still pending element is found without running it.
  int runs = 0;
  declare("m", QorKalType::INT, [&] {
    ++runs;
    return QorKalValue::Long(9);
  });
  QorKalValue seven = QorKalValue::Long(7);
  seven.setType(&QorKalType::INT);
  table->setValue("m", seven);
  EXPECT_EQ(table->getValue("m").getLong(), 7);
  EXPECT_EQ(runs, 0);
}

TEST_F(ElementTableTest, HiddenNamesAreKeptButNotListed) {
  QorKalValue v = QorKalValue::Long(3);
  v.setType(&QorKalType::INT);
  table->setValue(".hidden", v);
  declareLong("shown", 1);
  EXPECT_FALSE(table->hasElement(".hidden"));
  EXPECT_TRUE(table->isInitialized(".hidden"));
  EXPECT_TRUE(table->hasElement("shown"));
  std::ostringstream dump;
  dump << *table;
  EXPECT_NE(dump.str().find(".hidden"), std::string::npos);
  EXPECT_NE(dump.str().find("UNINITIALIZED\nshown\n"), std::string::npos) << dump.str();
  EXPECT_EQ(dump.str().find("EXTERNALS"), std::string::npos);
  EXPECT_TRUE(order().empty());
  // Collections go through the value printer before the raw value.
  auto* s = new (e()) QorIntSetI(e());
  s->add(4);
  s->add(5);
  declare("S", QorKalType::INT_SET, [s] { return QorKalValue::Pointer(s); });
  table->getValue("S");
  std::ostringstream withSet;
  withSet << *table;
  std::string dumped = withSet.str();
  size_t line = dumped.find("S {int} = ");
  ASSERT_NE(line, std::string::npos) << dumped;
  EXPECT_NE(dumped.find(" POINTER=", line), std::string::npos) << dumped;
  table->endElements();
  delete s;
}

TEST_F(ElementTableTest, ForcedUsageAndNeverUsedWarnings) {
  declareLong("a", 1);
  declareLong("p", 2);
  table->resolve("post", new LambdaInit(e(), QorKalType::INT, [] { return QorKalValue::Long(3); }), false, true);
  table->warnNeverUsed(true);
  std::string warnings = out.str();
  EXPECT_NE(warnings.find("Element \"a\" has never been used."), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("Element \"post\" has never been used."), std::string::npos);
  table->forceUsage(false);
  EXPECT_TRUE(table->isInitialized("a"));
  EXPECT_FALSE(table->isInitialized("post"));
  table->forceUsagePostProcessing(true);
  EXPECT_TRUE(table->isInitialized("post"));
  EXPECT_TRUE(table->isPostProcessing("post"));
}

TEST_F(ElementTableTest, EndedElementsCannotBeUsed) {
  declareLong("a", 1);
  declareLong("b", 2);
  table->getValue("a");
  table->endElement("b");
  EXPECT_EQ(messageOf([&] { table->getValue("b"); }), "Element \"b\" can not be used, it has been ended.");
  EXPECT_EQ(messageOf([&] { table->markEnded("b"); }), "Element \"b\" can not be used, it has been ended.");
  EXPECT_EQ(order(), (std::vector<std::string>{"a"}));
}

TEST_F(ElementTableTest, EndElementsLetsCollectionsGoInReverseOrder) {
  auto* callback = new (e()) RecordingEnd(e());
  QorEndCollectionCallbackI::Register(e(), callback);
  std::vector<QorIntSetI*> sets;
  for (const char* name : {"a", "b", "c"}) {
    auto* s = new (e()) QorIntSetI(e());
    sets.push_back(s);
    declare(name, QorKalType::INT_SET, [s] { return QorKalValue::Pointer(s); });
    table->getValue(name);
  }
  EXPECT_EQ(callback->shared.size(), 3u);
  table->endElements();
  ASSERT_EQ(callback->ended.size(), 3u);
  EXPECT_EQ(callback->ended[0], sets[2]);
  EXPECT_EQ(callback->ended[2], sets[0]);
  EXPECT_FALSE(table->isInitialized("a"));
  // A set value on a pending element, then forced usage: listed twice, given back once.
  auto* d = new (e()) QorIntSetI(e());
  sets.push_back(d);
  declare("d", QorKalType::INT_SET, [d] { return QorKalValue::Pointer(d); });
  QorKalValue given = QorKalValue::Pointer(d);
  given.setType(&QorKalType::INT_SET);
  table->setValue("d", given);
  table->forceUsage(false);
  EXPECT_EQ(order(), (std::vector<std::string>{"d", "d"}));
  callback->ended.clear();
  table->endElements();
  EXPECT_EQ(callback->ended.size(), 1u);
  QorEndCollectionCallbackI::Unregister(e(), callback);
  delete callback;
  for (auto* s : sets) delete s;
}

TEST_F(ElementTableTest, ResetPostProcessingComputesAgain) {
  long next = 0;
  declareLong("a", 1);
  table->resolve("post", new LambdaInit(e(), QorKalType::INT, [&] { return QorKalValue::Long(++next); }), false,
                 true);
  EXPECT_EQ(table->getValue("post").getLong(), 1);
  table->getValue("a");
  table->resetPostProcessing();
  EXPECT_FALSE(table->isInitialized("post"));
  EXPECT_EQ(order(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(table->getValue("post").getLong(), 2);
  EXPECT_EQ(order(), (std::vector<std::string>{"a", "post"}));
}

TEST_F(ElementTableTest, ParentTableAnswersWhatIsNotHere) {
  auto* child = new (e()) QorKalElementTable(*handler, *settings);
  child->setParent(table);
  declareLong("top", 8);
  EXPECT_EQ(child->getValue("top").getLong(), 8);
  EXPECT_EQ(child->getLocalValueOrNull("top"), nullptr);
  EXPECT_TRUE(child->hasElement("top"));
  delete child;
}

struct KindCase {
  const QorKalType* type;
  int kind;
};

TEST_F(ElementTableTest, ElementKindsFollowTheTypes) {
  QorKalArrayType dvarArray(e(), &QorKalType::DVAR_INT, &QorKalType::RANGE_INT);
  dvarArray.init();
  QorKalArrayType stringArray(e(), &QorKalType::STRING, &QorKalType::RANGE_INT);
  stringArray.init();
  QorKalArrayType setArray(e(), &QorKalType::STRING_SET, &QorKalType::RANGE_INT);
  setArray.init();
  using K = QorKalElementType;
  std::vector<KindCase> cases = {
      {&QorKalType::INT, K::Int},
      {&QorKalType::FLOAT, K::Num},
      {&QorKalType::STRING, K::String},
      {&QorKalType::DVAR_INT, K::Int},
      {&QorKalType::DVAR_BOOLEAN, K::Int},
      {&QorKalType::DVAR_FLOAT, K::Num},
      {&QorKalType::INT_SET, K::IntSet},
      {&QorKalType::FLOAT_SET, K::NumSet},
      {&QorKalType::STRING_SET, K::StringSet},
      {&QorKalType::RANGE_INT, K::IntRange},
      {&QorKalType::RANGE_FLOAT, K::NumRange},
      {&QorKalType::CONSTRAINT, K::Constraint},
      {&QorKalType::INT_ARRAY, K::IntMap},
      {&QorKalType::FLOAT_ARRAY, K::NumMap},
      {&dvarArray, K::IntMap},
      {&stringArray, K::StringMap},
      {&setArray, K::StringSetMap},
  };
  for (const KindCase& c : cases)
    EXPECT_EQ(QorKalElementTable::GetElementType(*c.type), c.kind) << c.type->getId();
}

TEST_F(ElementTableTest, ViewsCheckKindsAndNameCollections) {
  auto* s = new (e()) QorIntSetI(e());
  declare("S", QorKalType::INT_SET, [s] { return QorKalValue::Pointer(s); });
  declareLong("n", 4);
  declare("x", QorKalType::DVAR_INT, [] { return QorKalValue::Pointer(nullptr); });
  declare("ex", QorKalType::DVAR_INT, [] { return QorKalValue::Pointer(nullptr); }, true);
  QorKalElementTableElementI* set = table->makeElement("S", nullptr);
  EXPECT_EQ(set->getElementType(), QorKalElementType::IntSet);
  EXPECT_EQ(set->asIntSet(), s);
  EXPECT_STREQ(s->getName(), "S");
  EXPECT_NE(messageOf([&] { set->asInt(); }).find("expected for element \"S\"."), std::string::npos);
  QorKalElementTableElementI* n = table->makeElementOrData("n");
  EXPECT_EQ(n->asInt(), 4);
  EXPECT_EQ(n->asNum(), 4.0);
  QorKalElementTableElementI* x = table->makeElement("x", nullptr);
  QorKalElementTableElementI* ex = table->makeElement("ex", nullptr);
  EXPECT_TRUE(x->isDecisionVariable());
  EXPECT_FALSE(x->isDecisionExpression());
  EXPECT_TRUE(ex->isDecisionExpression());
  EXPECT_EQ(messageOf([&] { n->checkVariable(); }), "Element \"n\" is not a decision variable.");
  EXPECT_EQ(messageOf([&] { x->checkDecisionExpr(); }), "Element \"x\" is not a decision expression.");
  // A range that already has a name keeps it.
  QorIntRange r(e(), 1, 4);
  r.getImpl()->setName("Days");
  declare("R", QorKalType::RANGE_INT, [&r] { return QorKalValue::Pointer(r.getImpl()); });
  QorKalElementTableElementI* range = table->makeElement("R", nullptr);
  EXPECT_EQ(range->asIntRange(), r.getImpl());
  EXPECT_STREQ(r.getImpl()->getName(), "Days");
  delete range;
  delete set;
  delete n;
  delete x;
  delete ex;
  table->endElements();
  delete s;
}

TEST_F(ElementTableTest, LockedCollectionCannotBeReplaced) {
  auto* used = new (e()) QorIntSetI(e());
  auto* other = new (e()) QorIntSetI(e());
  declare("S", QorKalType::INT_SET, [used] { return QorKalValue::Pointer(used); });
  table->getValue("S");
  used->setLockable(true);  // another element holds it
  QorKalValue replacement = QorKalValue::Pointer(other);
  replacement.setType(&QorKalType::INT_SET);
  EXPECT_EQ(messageOf([&] { table->setValue("S", replacement); }),
            "Value for element \"S\" can not be changed, it is used by another element.");
  EXPECT_EQ(table->getValue("S").getPointer(), used);
  used->setLockable(false);
  table->setValue("S", replacement);
  EXPECT_EQ(table->getValue("S").getPointer(), other);
  table->endElements();
  delete used;
  delete other;
}

TEST_F(ElementTableTest, IteratorWalksTheElementOrder) {
  declareLong("b", 2);
  declareLong("a", 1);
  declareLong("never", 0);
  table->getValue("b");
  table->getValue("a");
  QorKalValue hidden = QorKalValue::Long(3);
  hidden.setType(&QorKalType::INT);
  table->setValue(".h", hidden);
  std::vector<std::string> seen;
  QorKalElementTableIterator* it = table->makeElementIterator(true, nullptr);
  for (; it->ok(); ++*it) {
    QorKalElementI* element = **it;
    seen.push_back(std::string(element->getName()) + "=" + std::to_string(element->getInternalValue().getLong()));
  }
  delete it;
  EXPECT_EQ(seen, (std::vector<std::string>{"b=2", "a=1"}));
}

}  // namespace
