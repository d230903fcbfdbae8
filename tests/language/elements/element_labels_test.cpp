// Labelled constraints in the element table: item names in their small and
// big forms, recorded index expressions, and the cached constraint arrays.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/elements/element_table.h"
#include "language/messages/error_handler.h"
#include "language/run/settings.h"
#include "language/types/type.h"
#include "language/types/value.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

namespace {

class ConstantInit : public QorKalInitializer {
 public:
  ConstantInit(QorEnvI* env, const QorKalType& type, QorKalValue value)
      : QorKalInitializer(env, type), _value(value) {}
  void doInitialize(QorKalValue& value) override { value = _value; }

 private:
  QorKalValue _value;
};

class ElementLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handler = new (e()) QorKalDefaultErrorHandlerI(e(), out);
    settings = new (e()) QorKalSettingsI(e(), *handler);
    table = new (e()) QorKalElementTable(*handler, *settings);
  }
  void TearDown() override {
    delete table;
    for (QorMapI* m : maps) delete m;
    delete settings;
    delete handler;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }

  QorMapI* constraints(std::initializer_list<QorDiscreteDataCollectionI*> list) {
    QorDiscreteDataCollectionArray sets(env, 0);
    for (auto* s : list) sets.add(QorDiscreteDataCollection(s));
    QorMapI* m = QorConstraintMap(env, sets).getImpl();
    sets.end();
    maps.push_back(m);
    return m;
  }
  QorIntRangeI* range(long lo, long hi) { return new (e()) QorIntRangeI(e(), lo, hi); }
  QorAnySetI* symbols(std::initializer_list<const char*> names) {
    auto* s = new (e()) QorAnySetI(e());
    s->setItemKind(QorDataCollection::SymbolSet);
    for (const char* n : names) s->add(e()->makeSymbol(n));
    return s;
  }
  QorKalObject symbol(const char* text) { return QorKalObject(QorObjectBase::Symbol, e()->makeSymbol(text)); }
  std::string name(const char* label, const std::vector<QorKalObject>& values, QorMapI* array) {
    QorMapIndexArray indexes(e(), 0);
    for (const QorKalObject& v : values) indexes.add(v);
    std::string result = table->makeConstraintName(label, indexes, array);
    indexes.end();
    return result;
  }

  QorEnv env;
  std::ostringstream out;
  QorKalDefaultErrorHandlerI* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  QorKalElementTable* table = nullptr;
  std::vector<QorMapI*> maps;
};

TEST_F(ElementLabelsTest, NamesFollowTheArraySizeAndTheDumpSetting) {
  QorMapI* c = constraints({range(1, 5)});
  QorMapI* two = constraints({range(1, 3), symbols({"North", "South"})});
  struct Case {
    long threshold;
    long consistent;
    QorMapI* array;
    std::vector<QorKalObject> values;
    const char* expected;
  } cases[] = {
      {10, 0, c, {QorKalObject(3L)}, "c(3)"},
      {10, 1, c, {QorKalObject(3L)}, "c(3)"},
      {5, 0, c, {QorKalObject(3L)}, "c#2"},
      {5, 1, c, {QorKalObject(3L)}, "c(2)"},
      {1, 0, c, {QorKalObject(1L)}, "c#0"},
      {100, 0, two, {QorKalObject(2L), symbol("South")}, "c(2)(\"South\")"},
      {6, 0, two, {QorKalObject(2L), symbol("South")}, "c#1#1"},
      {6, 1, two, {QorKalObject(3L), symbol("North")}, "c(2)(0)"},
  };
  for (const Case& k : cases) {
    settings->setBigMapThreshold(k.threshold);
    settings->setDumpConsistent(k.consistent);
    EXPECT_EQ(name("c", k.values, k.array), k.expected) << k.threshold << " " << k.consistent;
  }
}

TEST_F(ElementLabelsTest, NamesAreInterned) {
  QorMapI* c = constraints({range(1, 5)});
  std::string text = "ct";
  QorMapIndexArray indexes(e(), 0);
  indexes.add(QorKalObject(4L));
  const char* first = table->makeConstraintName(text.c_str(), indexes, c);
  const char* second = table->makeConstraintName("ct", indexes, c);
  indexes.end();
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "ct(4)");
}

TEST_F(ElementLabelsTest, EmptyArrayHandleIsRefused) {
  QorMapIndexArray indexes(e(), 0);
  EXPECT_THROW(table->makeConstraintName("c", indexes, nullptr), QorWrongUsage);
  indexes.end();
}

TEST_F(ElementLabelsTest, IndexExpressionsAreRecordedOnce) {
  EXPECT_EQ(table->getConstraintMapIndexExprArray("ct").getImpl(), nullptr);
  QorMapIndexArray first(e(), 0);
  first.add(QorKalObject(1L));
  table->setConstraintMapIndexExprArray("ct", first);
  std::string copy = "ct";  // looked up by text
  EXPECT_EQ(table->getConstraintMapIndexExprArray(copy.c_str()).getImpl(), first.getImpl());

  QorMapIndexArray second(e(), 0);
  second.add(QorKalObject(2L));
  try {
    table->setConstraintMapIndexExprArray("ct", second);
    ADD_FAILURE() << "no error";
  } catch (QorKalException& ex) {
    EXPECT_EQ(std::string(ex.getKalMessage().getLocalized()), "Assigning named constraints \"ct\" again.");
  }
  // The first array stays; the refused one was ended by the table.
  EXPECT_EQ(table->getConstraintMapIndexExprArray("ct").getImpl(), first.getImpl());
  EXPECT_EQ(table->getConstraintMapIndexExprArray("other").getImpl(), nullptr);
  first.end();
}

TEST_F(ElementLabelsTest, ConstraintArraysComeFromTheElementsAndAreCached) {
  QorMapI* c = constraints({range(1, 3)});
  long computed = 0;
  struct CountingInit : public QorKalInitializer {
    CountingInit(QorEnvI* env, QorMapI* map, long& n) : QorKalInitializer(env, QorKalType::CONSTRAINT), map(map), n(n) {}
    void doInitialize(QorKalValue& value) override {
      ++n;
      value = QorKalValue::Pointer(map);
    }
    QorMapI* map;
    long& n;
  };
  table->resolve("ct", new CountingInit(e(), c, computed), false);
  EXPECT_EQ(table->getOrMakeConstraintMap("ct"), c);
  EXPECT_EQ(table->getOrMakeConstraintMap("ct"), c);
  EXPECT_EQ(computed, 1);
  table->resolve("single", new ConstantInit(e(), QorKalType::CONSTRAINT, QorKalValue::Pointer(nullptr)), false);
  EXPECT_THROW(table->getOrMakeConstraintMap("single"), QorWrongUsage);
}

}  // namespace
