// Arrays of tuples and of tuple sets read from data text: items by position,
// by index and by name, a second dimension, and the messages of tuples that
// do not fit the item type.
#include <gtest/gtest.h>

#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/elements/map_helper.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_map.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/range.h"
#include "modelling/env/symbol.h"
#include "src/data/serializer.h"
#include "tests/data/loader/loader_fixture.h"

using loadertest::LoaderFixture;

namespace {

// tuple P { int a; float b; string c; } and an array of P over 1..n.
struct TupleArrays {
  LoaderFixture f;
  QorKalTupleType* tuple;
  QorTupleSchemaI* schema;
  QorIntRange range;
  std::vector<QorTupleMapI*> arrays;

  explicit TupleArrays(long n) : range(f.e(), 1, n) {
    tuple = new QorKalTupleType(f.e());
    tuple->addComponent(QorKalType::INT, "a", 0);
    tuple->addComponent(QorKalType::FLOAT, "b", 0);
    tuple->addComponent(QorKalType::STRING, "c", 0);
    tuple->close();
    schema = new (f.e()) QorTupleSchemaI(f.e(), "P");
    schema->addIntColumn("a");
    schema->addNumColumn("b");
    schema->addSymbolColumn("c");
  }
  ~TupleArrays() {
    f.table->endElements();
    for (QorTupleMapI* a : arrays) delete a;
    delete schema;
    delete tuple;
  }
  QorTupleMapI* declare(const char* name) {
    QorDiscreteDataCollectionArray sets(f.env, 0);
    sets.add(QorDiscreteDataCollection(range.getImpl()));
    QorTupleMap array(f.env, sets, QorTupleSchema(schema));
    sets.end();
    array.getImpl()->setName(name);
    arrays.push_back(array.getImpl());
    f.external(name, f.arrayType(*tuple, QorKalType::RANGE_INT), QorKalValue::Pointer(array.getImpl()));
    return array.getImpl();
  }
  // The item at position p as "a b c".
  static std::string item(QorTupleMapI* array, long p) {
    QorTuple t = array->makeTuple();
    array->QorAbstractTupleMapI::getAtAbsoluteIndex(p, t);
    std::ostringstream out;
    QorSymbolI* s = t.getImpl()->getSymbolValue(2L);
    out << t.getImpl()->getIntValue(0L) << " " << t.getImpl()->getNumValue(1L) << " " << (s ? s->getName() : "");
    t.end();
    return out.str();
  }
};

}  // namespace

TEST(TupleArrayData, ItemsByPositionByIndexAndByName) {
  TupleArrays t(3);
  QorTupleMapI* x = t.declare("x");
  QorTupleMapI* y = t.declare("y");
  EXPECT_EQ(t.f.read("x = [<1, 2.5, \"p\">, <2, 3, \"q\">, #<c: \"r\", a: 3, b: 0.5>#];"
                     "y = #[3: <7, 7, \"z\">, 1: <<5, 6>, \"y\">]#;"),
            "");
  EXPECT_EQ(TupleArrays::item(x, 0), "1 2.5 p");
  EXPECT_EQ(TupleArrays::item(x, 1), "2 3 q");  // an integer for a float component
  EXPECT_EQ(TupleArrays::item(x, 2), "3 0.5 r");
  EXPECT_EQ(TupleArrays::item(y, 0), "5 6 y");  // brackets inside only group
  EXPECT_EQ(TupleArrays::item(y, 1), "0 0 ");   // never written
  EXPECT_EQ(TupleArrays::item(y, 2), "7 7 z");
}

TEST(TupleArrayData, TuplesThatDoNotFitAreRefused) {
  struct Case {
    const char* data;
    const char* message;
  };
  const Case cases[] = {
      {"x = [<1, 2, \"a\", 4>];", "Too many tuple components, expecting 3."},
      {"x = [<1, 2>];", "Missing tuple components, expecting 3."},
      {"x = [<1.5, 2, \"a\">];", "Data item \"1.5\" unexpected for"},
      {"x = [<1, \"b\", \"a\">];", "Data item \"b\" unexpected for"},
      {"x = [#<a: 1, d: 2>#];", "Expecting component in tuple"},
      {"x = [<1, 2, \"a\">, <1, 2, \"a\">, <1, 2, \"a\">];", "Invalid array size, expecting 2."},
      {"x = [{1}];", "Data set unexpected for"},
      {"x = [[<1, 2, \"a\">]];", "Data array unexpected for"},
      {"x = [1, 2];", "Data item \"1\" unexpected for"},
      {"x = #[5: <1, 2, \"a\">]#;", "Invalid data index \"5\"."},
  };
  for (const Case& c : cases) {
    TupleArrays t(2);
    t.declare("x");
    std::string messages = t.f.read(c.data);
    EXPECT_NE(messages.find(c.message), std::string::npos) << c.data << " gave " << messages;
  }
}

TEST(TupleArrayData, SecondDimensionAndPrintedForm) {
  TupleArrays t(2);
  QorDiscreteDataCollectionArray sets(t.f.env, 0);
  sets.add(QorDiscreteDataCollection(t.range.getImpl()));
  sets.add(QorDiscreteDataCollection(t.range.getImpl()));
  QorTupleMap grid(t.f.env, sets, QorTupleSchema(t.schema));
  sets.end();
  grid.getImpl()->setName("g");
  t.arrays.push_back(grid.getImpl());
  const QorKalArrayType& inner = t.f.arrayType(*t.tuple, QorKalType::RANGE_INT);
  const QorKalArrayType& outer = t.f.arrayType(inner, QorKalType::RANGE_INT);
  t.f.external("g", outer, QorKalValue::Pointer(grid.getImpl()));
  // The short second row leaves its last item at the default tuple.
  EXPECT_EQ(t.f.read("g = [[<1, 1, \"a\">, <2, 2, \"b\">], [<3, 3, \"c\">]];"),
            "*** WARNING[GENERATE_214]: Array \"g\" partially initialized, expecting 2 items, found 1.\n");
  long p10[2] = {1, 0};
  EXPECT_EQ(TupleArrays::item(grid.getImpl(), QorKalTupleMapRow(grid.getImpl(), p10, 2)), "3 3 c");
  QorKalDataSerializerI printer(t.f.e(), 4);
  printer.printArray(grid);
  EXPECT_EQ(printer.getStringStream().str(), " [[<1 1 \"a\"> <2 2 \"b\">]\n         [<3 3 \"c\"> <0 0 \"\">]]");
  // A tuple where a sub-array is expected, and a sub-array of the wrong size.
  QorDiscreteDataCollectionArray again(t.f.env, 0);
  again.add(QorDiscreteDataCollection(t.range.getImpl()));
  again.add(QorDiscreteDataCollection(t.range.getImpl()));
  QorTupleMap other(t.f.env, again, QorTupleSchema(t.schema));
  again.end();
  t.arrays.push_back(other.getImpl());
  t.f.external("h", outer, QorKalValue::Pointer(other.getImpl()));
  t.f.external("k", outer, QorKalValue::Pointer(other.getImpl()));
  EXPECT_NE(t.f.read("h = [<1, 1, \"a\">];").find("Data tuple unexpected"), std::string::npos);
  EXPECT_NE(t.f.read("k = [[<1, 1, \"a\">, <1, 1, \"a\">, <1, 1, \"a\">]];").find("Invalid array size, expecting 2."),
            std::string::npos);
}

TEST(TupleArrayData, ArrayOfTupleSetsGetsOneSetPerPosition) {
  TupleArrays t(2);
  QorDiscreteDataCollectionArray sets(t.f.env, 0);
  sets.add(QorDiscreteDataCollection(t.range.getImpl()));
  QorMapI* array = QorMap<QorAnyCollection>::Make(t.f.e(), sets, QorObjectBase::TupleSet);
  sets.end();
  array->setAuxData(t.schema);
  auto* setType = new QorKalSetType(t.f.e(), t.tuple, QorKalSetType::NONE);
  setType->init();
  const QorKalArrayType& type = t.f.arrayType(*setType, QorKalType::RANGE_INT);
  t.f.external("s", type, QorKalValue::Pointer(array));
  EXPECT_EQ(t.f.read("s = [{<1, 1, \"a\">, <1, 1, \"a\">, <2, 2, \"b\">}, {}];"), "");
  auto* first = static_cast<QorTupleSetI*>(static_cast<QorDataCollectionI*>(array->getAtAbsoluteIndex(0).getPointer()));
  auto* second = static_cast<QorTupleSetI*>(static_cast<QorDataCollectionI*>(array->getAtAbsoluteIndex(1).getPointer()));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->getSize(), 2);  // equal tuples are merged
  EXPECT_EQ(second->getSize(), 0);
  EXPECT_EQ(first->getSchema(), t.schema);
  QorKalDataSerializerI printer(t.f.e(), 4);
  printer.printArray(array);
  EXPECT_EQ(printer.getStringStream().str(), " [{<1 1 \"a\"> <2 2 \"b\">} {}]");
  t.f.table->endElements();
  delete first;
  delete second;
  delete array;
  delete setType;
}

TEST(TupleArrayData, GarbledTupleArrayDataOnlyGivesMessages) {
  const char* pieces[] = {"x", "=", "[", "]", "<", ">", "#<", ">#", "#[", "]#", ",", ":", "1",
                          "2.5", "\"s\"", "a:", "b:", "c:", "{", "}", ";", "2:"};
  unsigned seed = 4321;
  int refused = 0;
  for (int round = 0; round < 150; ++round) {
    TupleArrays t(2);
    t.declare("x");
    std::string text = "x = [";
    for (int k = 0; k < 14; ++k) {
      seed = seed * 1103515245u + 12345u;
      text += pieces[(seed >> 16) % (sizeof pieces / sizeof *pieces)];
      text += " ";
    }
    refused += loadertest::refusedWithPlacedMessages(t.f.read(text), text);
  }
  EXPECT_GT(refused, 100);
}
