// Element views and typed getters with solution values, read through a stub
// solution getter: solution arrays of variable arrays, the solution cache,
// kind checks, and the ending of values by type.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/map_handles.h"
#include "language/elements/element_table.h"
#include "language/elements/element_view.h"
#include "language/elements/map_helper.h"
#include "language/elements/solution_values.h"
#include "language/messages/error_handler.h"
#include "language/messages/location.h"
#include "language/run/settings.h"
#include "language/types/refcount.h"
#include "language/types/type.h"
#include "language/types/value.h"
#include "modelling/collections/range.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"

namespace {

// The values of the stub solution, by variable.
std::map<const QorNumExprI*, double>* stubValues = nullptr;
int stubActivations = 0;
bool stubAvailable = true;

bool StubAvailable(QorKalSolutionGetterI*) { return stubAvailable; }
void StubActivate(QorKalSolutionGetterI*) { ++stubActivations; }
void StubDesactivate(QorKalSolutionGetterI*) { --stubActivations; }
int64_t StubInt(QorKalSolutionGetterI*, QorNumExprI* e) { return (int64_t)stubValues->at(e); }
double StubNum(QorKalSolutionGetterI*, QorNumExprI* e) { return stubValues->at(e); }

class Stored : public QorKalInitializer {
 public:
  Stored(QorEnvI* env, const QorKalType& type, QorKalValue value) : QorKalInitializer(env, type), _value(value) {}
  void doInitialize(QorKalValue& value) override { value = _value; }

 private:
  QorKalValue _value;
};

template <class F>
std::string messageOf(F f) {
  try {
    f();
  } catch (QorKalException& ex) {
    return ex.getKalMessage().getLocalized();
  } catch (QorException& ex) {
    return ex.getMessage() ? ex.getMessage() : "";
  }
  return "<none>";
}

class ElementSolutionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {QorKalSolutionHooks::IsSolutionAvailable, QorKalSolutionHooks::Activate,
             QorKalSolutionHooks::Desactivate, QorKalSolutionHooks::EvalIntExpr, QorKalSolutionHooks::EvalNumExpr};
    QorKalSolutionHooks::IsSolutionAvailable = &StubAvailable;
    QorKalSolutionHooks::Activate = &StubActivate;
    QorKalSolutionHooks::Desactivate = &StubDesactivate;
    QorKalSolutionHooks::EvalIntExpr = &StubInt;
    QorKalSolutionHooks::EvalNumExpr = &StubNum;
    stubValues = &values;
    stubActivations = 0;
    QorKalRefCountManager::Init(e());
    handler = new (e()) QorKalDefaultErrorHandlerI(e(), out);
    settings = new (e()) QorKalSettingsI(e(), *handler);
    table = new (e()) QorKalElementTable(*handler, *settings);
  }
  void TearDown() override {
    for (QorKalElementTableElementI* v : views) delete v;
    table->refreshDecisionVariableValues();
    table->endElements();
    delete table;
    delete settings;
    delete handler;
    env.end();
    QorKalSolutionHooks::IsSolutionAvailable = saved.available;
    QorKalSolutionHooks::Activate = saved.activate;
    QorKalSolutionHooks::Desactivate = saved.desactivate;
    QorKalSolutionHooks::EvalIntExpr = saved.evalInt;
    QorKalSolutionHooks::EvalNumExpr = saved.evalNum;
    stubValues = nullptr;
  }
  QorEnvI* e() const { return env.getImpl(); }
  QorKalSolutionGetterI* getter() { return reinterpret_cast<QorKalSolutionGetterI*>(&getterStandIn); }

  QorDiscreteDataCollectionArray sets(std::initializer_list<QorDiscreteDataCollectionI*> list) {
    QorDiscreteDataCollectionArray a(env, 0);
    for (auto* s : list) a.add(QorDiscreteDataCollection(s));
    return a;
  }
  // A 2 x 3 array of integer variables whose solution value is 10 * (i + 1) + j.
  QorMapI* variableArray(const char* name) {
    QorDiscreteDataCollectionArray s =
        sets({new (e()) QorIntRangeI(e(), 1, 2), new (e()) QorIntRangeI(e(), 1, 3)});
    QorMapI* m = QorIntVarMap(env, s).getImpl();
    s.end();
    QorKalRefCountManager::NewObject(*m);
    if (name) m->setName(name);
    QorKalMapHelper::Iterator it(m, -1, -1, -1);
    for (; it.ok(); it.next()) {
      auto* var = new (e()) QorNumVarI(e(), QORINT, 0, 100);
      values[var] = 10.0 * (it.getPosition(0) + 1) + it.getPosition(1);
      it.getItemMap()->setAtAbsoluteIndex(it.getAbsoluteItemIndex(), QorKalObject(QorIntVar(var)));
    }
    return m;
  }
  void declare(const char* name, const QorKalType& type, QorKalValue value, bool internal = false) {
    table->resolve(name, new Stored(e(), type, value), internal);
  }
  QorKalElementTableElementI* view(const char* name, QorKalSolutionGetterI* g) {
    QorKalElementTableElementI* v = table->makeElement(name, g);
    views.push_back(v);
    return v;
  }

  struct Hooks {
    bool (*available)(QorKalSolutionGetterI*);
    void (*activate)(QorKalSolutionGetterI*);
    void (*desactivate)(QorKalSolutionGetterI*);
    int64_t (*evalInt)(QorKalSolutionGetterI*, QorNumExprI*);
    double (*evalNum)(QorKalSolutionGetterI*, QorNumExprI*);
  } saved;
  long getterStandIn = 0;
  std::map<const QorNumExprI*, double> values;
  QorEnv env;
  std::ostringstream out;
  QorKalErrorHandlerI* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  QorKalElementTable* table = nullptr;
  std::vector<QorKalElementTableElementI*> views;
};

TEST_F(ElementSolutionTest, KindsOfDecisionVariables) {
  EXPECT_EQ(QorKalElementTable::GetElementType(QorKalType::DVAR_INT), QorKalElementType::Int);
  EXPECT_EQ(QorKalElementTable::GetElementType(QorKalType::DVAR_FLOAT), QorKalElementType::Num);
  EXPECT_EQ(QorKalElementTable::GetElementType(QorKalType::DVAR_INT_ARRAY), QorKalElementType::IntMap);
  EXPECT_EQ(QorKalElementTable::GetElementType(QorKalType::DVAR_FLOAT_ARRAY), QorKalElementType::NumMap);
  EXPECT_TRUE(QorKalElementTable::IsDecisionVariableType(&QorKalType::DVAR_INT_ARRAY));
  EXPECT_TRUE(QorKalElementTable::IsDecisionVariableType(&QorKalType::DVAR_FLOAT));
  EXPECT_FALSE(QorKalElementTable::IsDecisionVariableType(&QorKalType::INT_ARRAY));
  EXPECT_FALSE(QorKalElementTable::IsDecisionVariableType(nullptr));
}

TEST_F(ElementSolutionTest, SolutionArrayOfAVariableArray) {
  QorMapI* x = variableArray("x");
  declare("x", QorKalType::DVAR_INT_ARRAY, QorKalValue::Pointer(x));
  QorKalElementTableElementI* v = view("x", getter());
  EXPECT_TRUE(v->isDecisionVariable());
  EXPECT_FALSE(v->isDecisionExpression());
  QorMapI* solution = v->asIntMap();
  ASSERT_NE(solution, nullptr);
  EXPECT_NE(solution, x);
  EXPECT_STREQ(solution->getName(), "x.solutionValue");
  EXPECT_EQ(solution->getNbDim(), 2);
  std::vector<long> items;
  QorKalMapHelper::Iterator it(solution, -1, -1, -1);
  for (; it.ok(); it.next()) items.push_back(it.getItemMap()->getAtAbsoluteIndex(it.getAbsoluteItemIndex()).getInt());
  EXPECT_EQ(items, (std::vector<long>{10, 11, 12, 20, 21, 22}));
  // Cached until refreshed.
  EXPECT_TRUE(table->hasDecisionVariableValue("x"));
  EXPECT_EQ(v->asIntMap(), solution);
  table->refreshDecisionVariableValues();
  EXPECT_FALSE(table->hasDecisionVariableValue("x"));
  QorMapI* fresh = v->asIntMap();
  EXPECT_NE(fresh, nullptr);
  EXPECT_STREQ(fresh->getName(), "x.solutionValue");

  // Float solutions of the same variables.
  std::vector<double> floats;
  QorMapI* asFloats = table->getNumMap(nullptr, table->getValue("x"), getter());
  QorKalMapHelper::Iterator fit(asFloats, -1, -1, -1);
  for (; fit.ok(); fit.next()) floats.push_back(fit.getItemMap()->getAtAbsoluteIndex(fit.getAbsoluteItemIndex()).getNum());
  EXPECT_EQ(floats, (std::vector<double>{10, 11, 12, 20, 21, 22}));
  EXPECT_EQ(stubActivations, 0);
}

TEST_F(ElementSolutionTest, UnnamedVariableArrayIsNamedByItsAddress) {
  QorMapI* x = variableArray(nullptr);
  QorKalValue value = QorKalValue::Pointer(x);
  value.setType(&QorKalType::DVAR_INT_ARRAY);
  QorMapI* solution = QorKalElementTable::GetIntMap(nullptr, value, getter(), *settings);
  std::ostringstream expected;
  expected << "QorMapI-" << std::hex << reinterpret_cast<uintptr_t>(x) << ".solutionValue";
  EXPECT_EQ(solution->getName(), expected.str());
}

TEST_F(ElementSolutionTest, DataArraysAnswerThemselves) {
  QorDiscreteDataCollectionArray s = sets({new (e()) QorIntRangeI(e(), 1, 3)});
  QorMapI* data = QorIntMap(env, s).getImpl();
  s.end();
  declare("d", QorKalType::INT_ARRAY, QorKalValue::Pointer(data));
  QorKalElementTableElementI* v = view("d", getter());
  EXPECT_EQ(v->asIntMap(), data);
  EXPECT_STREQ(data->getName(), "d");
  EXPECT_FALSE(table->hasDecisionVariableValue("d"));
  EXPECT_FALSE(v->isDecisionVariable());
}

TEST_F(ElementSolutionTest, ScalarsAndEmptySlots) {
  auto* var = new (e()) QorNumVarI(e(), QORINT, 0, 10);
  values[var] = 7;
  declare("v", QorKalType::DVAR_INT, QorKalValue::Pointer(var));
  declare("n", QorKalType::INT, QorKalValue::Long(3));
  declare("f", QorKalType::FLOAT, QorKalValue::Long(3));
  declare("empty", QorKalType::DVAR_INT, QorKalValue::Pointer(nullptr));
  EXPECT_EQ(view("v", getter())->asInt(), 7);
  EXPECT_EQ(view("v", getter())->asNum(), 7.0);
  EXPECT_EQ(view("n", nullptr)->asNum(), 3.0);
  EXPECT_EQ(view("empty", getter())->asInt(), -9007199254740991L);
  // A float element holding an integer is a float index value.
  QorKalObject index = QorKalMapHelper::ToMapIndex(*view("f", nullptr));
  EXPECT_EQ(index.getType(), QorObjectBase::Num);
  EXPECT_EQ(index.getNum(), 3.0);
  QorKalObject intIndex = QorKalMapHelper::ToMapIndex(*view("n", nullptr));
  EXPECT_EQ(intIndex.getType(), QorObjectBase::Int);
  // Without a solution getter a decision variable cannot be read.
  EXPECT_EQ(messageOf([&] { view("v", nullptr)->asInt(); }).find("Element \"v\""), 0u);
}

TEST_F(ElementSolutionTest, KindChecksNameTheElement) {
  declare("n", QorKalType::INT, QorKalValue::Long(3));
  QorKalElementTableElementI* v = view("n", nullptr);
  EXPECT_EQ(messageOf([&] { v->asIntMap(); }), "Type int expected for element \"n\".");
  EXPECT_EQ(messageOf([&] { v->asNumVar(); }), "Element \"n\" is not a decision variable.");
  EXPECT_EQ(messageOf([&] { v->asIntExpr(); }), "Element \"n\" is not a decision expression.");
  EXPECT_EQ(messageOf([&] { v->asString(); }), "Type int expected for element \"n\".");
}

TEST_F(ElementSolutionTest, VariableArrayFlattened) {
  QorMapI* x = variableArray("x");
  declare("x", QorKalType::DVAR_INT_ARRAY, QorKalValue::Pointer(x));
  QorExtractableArray flat = view("x", getter())->asNumVarArray();
  ASSERT_EQ(flat.getSize(), 6);
  EXPECT_EQ(values.at(static_cast<QorNumExprI*>(flat[0])), 10);
  EXPECT_EQ(values.at(static_cast<QorNumExprI*>(flat[5])), 22);
  flat.end();
}

TEST_F(ElementSolutionTest, ConstraintArraysNameTheirItemsOnFirstRead) {
  QorDiscreteDataCollectionArray s = sets({new (e()) QorIntRangeI(e(), 1, 2), new (e()) QorIntRangeI(e(), 1, 2)});
  QorMapI* cts = QorConstraintMap(env, s).getImpl();
  s.end();
  std::vector<QorConstraintI*> made;
  QorKalMapHelper::Iterator it(cts, -1, -1, -1);
  for (; it.ok(); it.next()) {
    QorNumVarI* var = new (e()) QorNumVarI(e(), 0.0, 1.0, QORFLOAT);
    QorConstraint c = QorNumExprArg(var) <= QorNumExprArg(var);
    made.push_back(c.getImpl());
    it.getItemMap()->setAtAbsoluteIndex(it.getAbsoluteItemIndex(), QorKalObject(c));
  }
  declare("ct", QorKalType::CONSTRAINT_ARRAY, QorKalValue::Pointer(cts));
  QorKalElementTableElementI* v = view("ct", nullptr);
  EXPECT_EQ(v->getElementType(), QorKalElementType::ConstraintMap);
  EXPECT_EQ(v->asConstraintMap(), cts);
  EXPECT_STREQ(cts->getName(), "ct");
  EXPECT_STREQ(cts->getSubMap(1)->getName(), "ct(2)");
  ASSERT_EQ(made.size(), 4u);
  EXPECT_STREQ(made[0]->getName(), "ct(1)(1)");
  EXPECT_STREQ(made[3]->getName(), "ct(2)(2)");
  delete cts;
}

// Writes what the data printer would be given: the kind and the value.
std::ostringstream* printed = nullptr;
void RecordPrint(const QorKalElementI& element, QorKalDataSerializerI&) {
  const QorKalValue& v = element.getInternalValue();
  *printed << element.getName() << ":" << element.getElementType() << "=";
  if (v.getTag() == QorKalValue::LONG) *printed << v.getLong();
  if (v.getTag() == QorKalValue::DOUBLE) *printed << v.getDouble();
  if (v.getTag() == QorKalValue::POINTER && v.getPointer()) {
    auto* m = static_cast<QorMapI*>(v.getPointer());
    QorKalMapHelper::Iterator it(m, -1, -1, -1);
    for (; it.ok(); it.next()) *printed << it.getItemMap()->getAtAbsoluteIndex(it.getAbsoluteItemIndex()).getInt() << " ";
  }
  *printed << ";";
}

TEST_F(ElementSolutionTest, DecisionVariablesPrintTheirSolution) {
  std::ostringstream text;
  printed = &text;
  QorKalElementI::ElementPrinter previous = QorKalElementI::GetDefaultPrinter();
  QorKalElementI::SetDefaultPrinter(&RecordPrint);
  auto* var = new (e()) QorNumVarI(e(), QORINT, 0, 10);
  values[var] = 4;
  declare("v", QorKalType::DVAR_INT, QorKalValue::Pointer(var));
  declare("x", QorKalType::DVAR_INT_ARRAY, QorKalValue::Pointer(variableArray("x")));
  declare("n", QorKalType::INT, QorKalValue::Long(2));
  long serializerStandIn = 0;
  auto& serializer = *reinterpret_cast<QorKalDataSerializerI*>(&serializerStandIn);
  view("v", getter())->printValue(serializer);
  view("x", getter())->printValue(serializer);
  view("n", getter())->printValue(serializer);
  stubAvailable = false;
  view("n", getter())->printValue(serializer);
  stubAvailable = true;
  QorKalElementI::SetDefaultPrinter(previous);
  printed = nullptr;
  EXPECT_EQ(text.str(), "v:1=4;x:6=10 11 12 20 21 22 ;n:1=2;n:1=2;");
  EXPECT_EQ(stubActivations, 0);
}

TEST_F(ElementSolutionTest, EndingLeavesArraysToTheirHolders) {
  // Arrays stay with whoever holds them; the element is ended all the same.
  QorMapI* x = variableArray("x");
  declare("x", QorKalType::DVAR_INT_ARRAY, QorKalValue::Pointer(x));
  declare("n", QorKalType::INT, QorKalValue::Long(1));
  table->getValue("x");
  table->getValue("n");
  QorKalRefCountManager* manager = QorKalRefCountManager::GetInstance(e());
  QorKalRefCountManager::Increment(*x);
  long before = manager->getCounterOrNull(*x)->getCount();
  table->endElement("x");
  ASSERT_NE(manager->getCounterOrNull(*x), nullptr);
  EXPECT_EQ(manager->getCounterOrNull(*x)->getCount(), before);
  EXPECT_TRUE(table->isEnded("x"));
  EXPECT_THROW(table->endElement("x"), QorKalExceptionImpl);
  // Variables and untyped values release nothing.
  QorKalValue variable = QorKalValue::Pointer(nullptr);
  variable.setType(&QorKalType::DVAR_INT);
  table->endValue("v", variable);
  table->endValue("u", QorKalValue::Pointer(&getterStandIn));
}

}  // namespace
