// Arrays of tuples and of tuple sets declared in models: written lists,
// generated items, data, fields of items at index expressions, references,
// and the messages of items that do not fit.
#include <gtest/gtest.h>

#include <string>

#include "language/arrays/map.h"
#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "language/elements/map_helper.h"
#include "language/instance/instance_fixture.h"
#include "language/tuples/tuple_map.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"

using instancetest::Instance;

namespace {

QorKalValue& ValueOf(Instance& t, const char* name) {
  return t.instance->getLoader()->getElementTable().getValue(name);
}

// The items of a one-dimensional array of tuples, "a b c" per item, "|" between items.
std::string Items(Instance& t, const char* name) {
  QorKalValue& v = ValueOf(t, name);
  auto* array = v.getTag() == QorKalValue::POINTER
                    ? dynamic_cast<QorTupleMapI*>(static_cast<QorRttiEnvObjectI*>(v.getPointer()))
                    : nullptr;
  if (!array) return "<not an array of tuples>";
  std::string s;
  QorTuple cursor = array->makeTuple();
  for (long p = 0; p < array->getTotalSize(); ++p) {
    array->QorAbstractTupleMapI::getAtAbsoluteIndex(p, cursor);
    QorTupleCellArray cells(cursor.getImpl()->makeTupleCells());
    if (p) s += "|";
    for (long i = 0; i < cells.getSize(); ++i) {
      if (i) s += " ";
      if (cells.isIntValue(i))
        s += std::to_string(cells.getIntValue(i));
      else if (cells.isNumValue(i))
        s += std::to_string(cells.getNumValue(i)).substr(0, 3);
      else if (cells.getSymbolValue(i))
        s += cells.getSymbolValue(i)->getName();
    }
    cells.end();
  }
  cursor.end();
  return s;
}

const char* kItems =
    "tuple P { string n; float w; int k; }\n"
    "range R = 1..3;\n";

}  // namespace

TEST(TupleArrays, WrittenGeneratedAndReadItems) {
  Instance t(std::string(kItems) +
             "P listed[R] = [<\"a\", 1.5, 1>, <\"b\", 2, 2>, <\"c\", 0.5, 3>];\n"
             "P made[i in R] = <listed[4 - i].n, listed[i].w * 2, i * i>;\n"
             "P read[R] = ...;\n"
             "float total = sum(i in R) listed[i].w * read[i].k;\n"
             "int named = sum(i in R: read[i].n == listed[i].n) 1;\n");
  t.addData("read = [<\"a\", 0, 1>, <\"x\", 0, 2>, <\"c\", 0, 3>];\n");
  t.instance->load(0);
  EXPECT_EQ(Items(t, "listed"), "a 1.5 1|b 2.0 2|c 0.5 3");
  EXPECT_EQ(Items(t, "made"), "c 3.0 1|b 4.0 4|a 1.0 9");
  EXPECT_EQ(Items(t, "read"), "a 0.0 1|x 0.0 2|c 0.0 3");
  EXPECT_DOUBLE_EQ(ValueOf(t, "total").getDouble(), 1.5 + 4 + 1.5);
  EXPECT_EQ(ValueOf(t, "named").getLong(), 2);
  EXPECT_EQ(t.handler->all(), "");
}

TEST(TupleArrays, ArraysOfTupleSetsInGenerators) {
  Instance t(std::string(kItems) +
             "{P} groups[R] = [{<\"a\", 1, 1>, <\"b\", 2, 1>}, {}, {<\"c\", 4, 3>}];\n"
             "{P} grown[i in R] = {<p.n, p.w, p.k + i> | p in groups[i]};\n"
             "float weight = sum(i in R, p in groups[i]) p.w * i;\n");
  t.instance->load(0);
  EXPECT_DOUBLE_EQ(ValueOf(t, "weight").getDouble(), 1 + 2 + 12);
  QorKalValue& v = ValueOf(t, "grown");
  auto* array = static_cast<QorMapI*>(static_cast<QorRttiEnvObjectI*>(v.getPointer()));
  auto* third = static_cast<QorTupleSetI*>(static_cast<QorDataCollectionI*>(array->getAtAbsoluteIndex(2).getPointer()));
  ASSERT_NE(third, nullptr);
  ASSERT_EQ(third->getSize(), 1);
  QorTupleCellArray cells(third->makeTupleCells(0));
  EXPECT_EQ(cells.getIntValue(2), 6);
  cells.end();
  EXPECT_EQ(t.handler->all(), "");
}

TEST(TupleArrays, ItemsThatDoNotFitAreReported) {
  Instance tooMany(std::string(kItems) + "P a[1..2] = [<\"a\", 1, 1>, <\"b\", 2, 2>, <\"c\", 3, 3>];\n");
  // Failures unwind after they were reported; only the reports matter here.
  try {
    tooMany.instance->load(0);
    tooMany.instance->getLoader()->getElementTable().getValueOrNull("a");
  } catch (...) {
  }
  EXPECT_NE(tooMany.handler->all().find("Size mismatch between maps: \"a\" with size 2 and \"\" with size 3."),
            std::string::npos)
      << tooMany.handler->all();

  Instance badData(std::string(kItems) + "P d[R] = ...;\n");
  badData.addData("d = [<\"a\", 1, 1>, <\"b\", 2.5>];\n");
  try {
    badData.instance->load(0);
  } catch (...) {
  }
  EXPECT_NE(badData.handler->all().find("Missing tuple components, expecting 3."), std::string::npos)
      << badData.handler->all();
}

TEST(TupleArrays, ReferencedItemsAreWrittenByKey) {
  Instance t(
      "tuple City { key string name; int size; }\n"
      "tuple Road { City from; float len; }\n"
      "{City} Cities = ...;\n"
      "Road roads[1..2] with from in Cities = ...;\n"
      "int sizes = roads[1].from.size + roads[2].from.size;\n");
  t.addData("Cities = {<\"a\", 3>, <\"b\", 4>};\nroads = [<<\"b\">, 1>, <<\"a\">, 2>];\n");
  t.instance->load(0);
  EXPECT_EQ(ValueOf(t, "sizes").getLong(), 7);
  EXPECT_EQ(t.handler->all(), "");

  Instance missing(
      "tuple City { key string name; int size; }\n"
      "tuple Road { City from; float len; }\n"
      "{City} Cities = ...;\n"
      "Road roads[1..2] with from in Cities = ...;\n");
  missing.addData("Cities = {<\"a\", 3>};\nroads = [<<\"b\">, 1>, <<\"a\">, 2>];\n");
  try {
    missing.instance->load(0);
  } catch (...) {
  }
  EXPECT_NE(missing.handler->all().find("INTERFACE_056"), std::string::npos) << missing.handler->all();
  EXPECT_NE(missing.handler->all().find("Data not consistent for \"roads\""), std::string::npos)
      << missing.handler->all();
}
