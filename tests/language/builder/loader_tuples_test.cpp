// Tuple sets, tuples and arrays indexed by tuple sets, from data text and
// from the model, checked through the element table; data faults of tuples.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "language/instance/instance_fixture.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/tuple_object.h"
#include "language/arrays/map.h"

using instancetest::Instance;

namespace {

QorTupleSetI* SetOf(Instance& t, const char* name) {
  QorKalValue& v = t.instance->getLoader()->getElementTable().getValue(name);
  if (v.getTag() != QorKalValue::POINTER) return nullptr;
  return dynamic_cast<QorTupleSetI*>(static_cast<QorRttiEnvObjectI*>(v.getPointer()));
}

// Row r of a tuple set as text: integers, floats and strings, nested tuples flattened.
std::string Row(QorTupleSetI* set, long r) {
  QorTupleCellArray cells(set->makeTupleCells(r));
  std::string s;
  for (long i = 0; i < cells.getSize(); ++i) {
    if (i) s += " ";
    if (cells.isIntValue(i))
      s += std::to_string(cells.getIntValue(i));
    else if (cells.isNumValue(i))
      s += std::to_string(cells.getNumValue(i)).substr(0, 4);
    else if (cells.getSymbolValue(i))
      s += cells.getSymbolValue(i)->getName();
  }
  cells.end();
  return s;
}

const char* kRoutes =
    "tuple Route { key string orig; key string dest; float cost; int cap; }\n"
    "{Route} Routes = ...;\n";

}  // namespace

TEST(TupleLoading, PositionalAndNamedTuplesFillOneSet) {
  Instance t(kRoutes);
  t.addData("Routes = { <\"N\", \"A\", 2, 40>, #<cap: 30, dest: \"B\", orig: \"S\", cost: 1.5># };\n");
  t.instance->load(0);
  ASSERT_EQ(t.handler->reports.size(), 0u) << t.handler->all();
  QorTupleSetI* set = SetOf(t, "Routes");
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->getSize(), 2);
  EXPECT_EQ(Row(set, 0), "N A 2.00 40");
  EXPECT_EQ(Row(set, 1), "S B 1.50 30");
}

TEST(TupleLoading, EqualTuplesMergeAndBracketsInsideOnlyGroup) {
  Instance t(
      "tuple P { int a; int b; }\n"
      "tuple S { P p; int c; }\n"
      "{S} Ss = ...;\n");
  t.addData("Ss = { <<1, 2>, 3>, <1, 2, 3>, #<c: 4, p: #<b: 6, a: 5>#># };\n");
  t.instance->load(0);
  ASSERT_EQ(t.handler->reports.size(), 0u) << t.handler->all();
  QorTupleSetI* set = SetOf(t, "Ss");
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->getSize(), 2);
  EXPECT_EQ(Row(set, 0), "1 2 3");
  EXPECT_EQ(Row(set, 1), "5 6 4");
}

TEST(TupleLoading, ArrayIndexedByKeyedTupleSetTakesKeyTuples) {
  Instance t(std::string(kRoutes) + "float price[Routes] = ...;\n");
  t.addData("Routes = { <\"N\", \"A\", 2, 40>, <\"S\", \"B\", 1, 30> };\n"
            "price = #[ <\"S\", \"B\">: 7, <\"N\", \"A\">: 3.5 ]#;\n");
  t.instance->load(0);
  ASSERT_EQ(t.handler->reports.size(), 0u) << t.handler->all();
  QorKalValue& v = t.instance->getLoader()->getElementTable().getValue("price");
  auto* array = dynamic_cast<QorMapI*>(static_cast<QorRttiEnvObjectI*>(v.getPointer()));
  ASSERT_NE(array, nullptr);
  EXPECT_DOUBLE_EQ(array->getAtAbsoluteIndex(0).getNum(), 3.5);
  EXPECT_DOUBLE_EQ(array->getAtAbsoluteIndex(1).getNum(), 7.0);
}

struct TupleFault {
  const char* data;
  const char* key;
  const char* text;
};

class TupleDataFaults : public ::testing::TestWithParam<TupleFault> {};

TEST_P(TupleDataFaults, GiveTheirMessage) {
  const TupleFault& f = GetParam();
  Instance t(std::string(kRoutes) + "int w[Routes] = ...;\n");
  t.addData(f.data);
  try {
    t.instance->load(0);
  } catch (...) {
  }
  ASSERT_GE(t.handler->count(f.key), 1) << t.handler->all();
  EXPECT_NE(t.handler->all().find(f.text), std::string::npos) << t.handler->all();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TupleDataFaults,
    ::testing::Values(
        TupleFault{"Routes = { <\"N\", \"A\", 2, 40, 1> };", "DATA_005-DATA_PARSER_TUPLE_NOT_OPEN",
                   "Too many tuple components, expecting 4."},
        TupleFault{"Routes = { <\"N\", \"A\", 2> };", "DATA_006-DATA_PARSER_TUPLE_NOT_CLOSED",
                   "Missing tuple components, expecting 4."},
        TupleFault{"Routes = { <\"N\", \"A\", 2, 40>, <\"N\", \"A\", 3, 40> };", "INTERFACE_055-MODEL_DUPLICATE_KEY",
                   "Duplicate key \"<\"N\", \"A\">\" in \"Routes\"."},
        TupleFault{"Routes = { #<orig: \"N\", dst: \"A\", cost: 2, cap: 1># };", "GENERATE_047-NO_TUPLE_COMPONENT",
                   "found dst."},
        TupleFault{"Routes = { <\"N\", \"A\", 2.5, 1.5> };", "DATA_012-DATA_LOADER_ITEM_UNEXPECTED", "1.5"},
        TupleFault{"Routes = { <1, \"A\", 2, 1> };", "DATA_012-DATA_LOADER_ITEM_UNEXPECTED", ""},
        TupleFault{"Routes = { <\"N\", \"A\", 2, 1> }; w = #[ <\"N\", \"B\">: 1 ]#;",
                   "DATA_002-DATA_PARSER_INVALID_INDEX", "<\"N\" \"B\">"},
        TupleFault{"Routes = { <\"N\", \"A\", 2, 1> }; w = #[ <\"N\", \"A\", 2>: 1 ]#;",
                   "DATA_007-DATA_PARSER_KEY_TUPLE_NOT_OPEN", "expecting 2."},
        TupleFault{"Routes = { <\"N\", \"A\", 2, 1> }; w = #[ <\"N\">: 1 ]#;", "DATA_008-DATA_PARSER_KEY_TUPLE_NOT_CLOSED",
                   "expecting 2."}));

TEST(TupleLoading, ModelTuplesAndInlineSets) {
  Instance t(
      "tuple Pair { string o; string d; }\n"
      "tuple Leg { key int id; Pair ends; float km; }\n"
      "{Pair} Links = { <\"a\", \"b\">, <\"c\", \"d\">, <\"a\", \"b\"> };\n"
      "Leg first = <1, <\"x\", \"y\">, 2.5>;\n"
      "float km = first.km;\n"
      "string from = first.ends.o;\n"
      "{Leg} Legs = { first, <2, <\"y\", \"z\">, 4> };\n");
  t.instance->load(0);
  QorKalElementTable& table = t.instance->getLoader()->getElementTable();
  EXPECT_DOUBLE_EQ(table.getValue("km").getDouble(), 2.5);
  EXPECT_STREQ(table.getValue("from").getString(), "x");
  QorTupleSetI* links = SetOf(t, "Links");
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(links->getSize(), 2);
  QorTupleSetI* legs = SetOf(t, "Legs");
  ASSERT_NE(legs, nullptr);
  ASSERT_EQ(legs->getSize(), 2);
  EXPECT_EQ(Row(legs, 0), "1 x y 2.50");
  EXPECT_EQ(Row(legs, 1), "2 y z 4.00");
  EXPECT_EQ(t.handler->reports.size(), 0u) << t.handler->all();
}

// Garbled tuple data gives messages, never a crash or a hang.
TEST(TupleLoading, GarbledTupleDataOnlyGivesMessages) {
  const std::string base = "Routes = { <\"N\", \"A\", 2, 40>, #<cap: 3, dest: \"B\", orig: \"S\", cost: 1># };"
                           " w = #[ <\"N\", \"A\">: 1 ]#;";
  const std::string pieces = "<>#[]{}:,;\"12 .x";
  std::mt19937 random(7);
  int refused = 0;
  for (int round = 0; round < 60; ++round) {
    std::string text = base;
    for (int k = 0; k < 3; ++k) {
      size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text.erase(at, 1); break;
        case 1: text.insert(at, 1, pieces[random() % pieces.size()]); break;
        default: text[at] = pieces[random() % pieces.size()]; break;
      }
    }
    Instance t(std::string(kRoutes) + "int w[Routes] = ...;\n");
    t.addData(text);
    bool loaded = false;
    try {
      t.instance->load(0);
      loaded = true;
    } catch (const QorException&) {
      // the system's own failure; anything else escapes and fails the test
    }
    if (loaded) continue;
    // A refused text is told to the user, with the place of the fault.
    ++refused;
    ASSERT_FALSE(t.handler->reports.empty()) << text;
    EXPECT_NE(t.handler->all().find("error"), std::string::npos) << text << "\n" << t.handler->all();
  }
  // Three random edits break most texts: a loader that took them all would be blind.
  EXPECT_GT(refused, 30);
}

TEST(TupleLoading, ReferencesToOtherTupleSetsAreWrittenByKey) {
  const char* model =
      "tuple City { key string name; int size; }\n"
      "tuple Road { key City a; key City b; float len; }\n"
      "{City} Cities = ...;\n"
      "{Road} Roads with a in Cities, b in Cities = ...;\n"
      "float total = sum(r in Roads) r.len;\n";
  {
    Instance t(model);
    t.addData("Cities = { <\"P\", 3>, <\"Q\", 4> };\n"
              "Roads = { <<\"P\">, <\"Q\">, 2.5>, #<b: #<name: \"P\">#, a: <\"Q\">, len: 1># };\n");
    t.instance->load(0);
    QorTupleSetI* roads = SetOf(t, "Roads");
    ASSERT_NE(roads, nullptr);
    EXPECT_TRUE(roads->hasReference());
    EXPECT_EQ(roads->getSize(), 2);
    EXPECT_DOUBLE_EQ(t.instance->getLoader()->getElementTable().getValue("total").getDouble(), 3.5);
    EXPECT_EQ(t.handler->reports.size(), 0u) << t.handler->all();
  }
  {
    Instance t(model);
    t.addData("Cities = { <\"P\", 3> };\nRoads = { <<\"P\">, <\"Z\">, 2.5> };\n");
    try {
      t.instance->load(0);
    } catch (...) {
    }
    EXPECT_NE(t.handler->all().find("error"), std::string::npos) << t.handler->all();
  }
}

TEST(TupleLoading, TupleElementsFromDataAndTheirZero) {
  const char* model =
      "tuple Route { key string orig; key string dest; float cost; }\n"
      "Route best = ...;\n"
      "float cost = best.cost;\n"
      "string dest = best.dest;\n"
      "Route none;\n"
      "float zero = none.cost;\n";
  struct Case {
    const char* data;
    double cost;
    const char* dest;
  };
  for (const Case& c : {Case{"best = <\"S\", \"B\", 4>;", 4.0, "B"},
                        Case{"best = #<cost: 7, dest: \"C\", orig: \"S\">#;", 7.0, "C"}}) {
    Instance t(model);
    t.addData(c.data);
    t.instance->load(0);
    QorKalElementTable& table = t.instance->getLoader()->getElementTable();
    EXPECT_DOUBLE_EQ(table.getValue("zero").getDouble(), 0.0);
    EXPECT_DOUBLE_EQ(table.getValue("cost").getDouble(), c.cost) << c.data;
    EXPECT_STREQ(table.getValue("dest").getString(), c.dest) << c.data;
  }
}

TEST(TupleLoading, SetComprehensionsOverDataAndTuplePatternGenerators) {
  Instance t(std::string(kRoutes) +
             "tuple Pair { string o; string d; }\n"
             "{Pair} Links = { <r.orig, r.dest> | r in Routes };\n"
             "{string} Far = { r.dest | r in Routes: r.cost > 3 };\n"
             "{int} Squares = { i * i | i in 1..4 };\n"
             "{Pair} Pairs = { <r.orig, s.dest> | r in Routes, s in Routes: r.orig != s.orig };\n"
             "float every = sum(<o, d, c, k> in Routes) c;\n"
             "float north = sum(<o, d, c, k> in Routes: o == \"N\") k;\n"
             "float toB = sum(<o, \"B\", c, k> in Routes) c;\n");
  t.addData("Routes = { <\"N\", \"A\", 2, 40>, <\"N\", \"B\", 4, 10>, <\"S\", \"B\", 1.5, 30> };\n");
  t.instance->load(0);
  QorKalElementTable& table = t.instance->getLoader()->getElementTable();
  QorTupleSetI* links = SetOf(t, "Links");
  ASSERT_NE(links, nullptr);
  ASSERT_EQ(links->getSize(), 3);
  EXPECT_EQ(Row(links, 2), "S B");
  auto* far = dynamic_cast<QorDiscreteDataCollectionI*>(static_cast<QorRttiEnvObjectI*>(table.getValue("Far").getPointer()));
  ASSERT_NE(far, nullptr);
  ASSERT_EQ(far->getSize(), 1);
  EXPECT_STREQ(far->getStringValue(0), "B");
  auto* squares =
      dynamic_cast<QorDiscreteDataCollectionI*>(static_cast<QorRttiEnvObjectI*>(table.getValue("Squares").getPointer()));
  ASSERT_NE(squares, nullptr);
  EXPECT_EQ(squares->getSize(), 4);
  EXPECT_EQ(squares->getIntValue(3), 16);
  QorTupleSetI* pairs = SetOf(t, "Pairs");
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs->getSize(), 3);  // <N,B> twice is kept once
  EXPECT_DOUBLE_EQ(table.getValue("every").getDouble(), 7.5);
  EXPECT_DOUBLE_EQ(table.getValue("north").getDouble(), 50);
  EXPECT_DOUBLE_EQ(table.getValue("toB").getDouble(), 5.5);
  EXPECT_EQ(t.handler->reports.size(), 0u) << t.handler->all();
}
