// The data serializer writes arrays of tuples (directly and through an
// absolute access) and decides where tuples break across lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/arrays/map_handles.h"
#include "language/elements/element_view.h"
#include "language/elements/map_helper.h"
#include "language/messages/error_handler.h"
#include "language/run/settings.h"
#include "language/tuples/schema.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_map.h"
#include "language/tuples/tupleset.h"
#include "modelling/collections/range.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "src/data/serializer.h"

namespace {

class Element : public QorKalElementI {
public:
  Element(QorEnvI* env, int kind, QorKalValue value) : QorKalElementI(env), _kind(kind), _value(value) {}
  const char* getName() const override { return "x"; }
  int getElementType() const override { return _kind; }
  const QorKalValue& getInternalValue() const override { return _value; }

private:
  int _kind;
  QorKalValue _value;
};

class SerializerTupleArrays : public ::testing::Test {
protected:
  void SetUp() override {
    handler = new (e()) QorKalDefaultErrorHandlerI(e(), messages);
    settings = new (e()) QorKalSettingsI(e(), *handler);
    settings->setDisplayWidth(40);
    range = new (e()) QorIntRangeI(e(), 1, 2);
  }
  void TearDown() override {
    delete map;
    delete set;
    delete wide;
    delete narrow;
    delete range;
    delete settings;
    delete handler;
    env.end();
  }
  QorEnvI* e() { return env.getImpl(); }
  // A schema of n integer columns named c0, c1, ...
  QorTupleSchemaI* ints(long n, const char* name) {
    auto* schema = new (e()) QorTupleSchemaI(e(), name);
    for (long i = 0; i < n; ++i) schema->addIntColumn(("c" + std::to_string(i)).c_str());
    return schema;
  }
  void fill(QorTupleCollectionI* items, long row, long first) {
    QorTupleCellArray cells(items->makeDefaultValue());
    for (long c = 0; c < cells.getSize(); ++c) cells.setIntValue(c, first + c);
    if (row < 0)
      static_cast<QorTupleSetI*>(items)->commit(cells, 1);
    else
      items->setLine(row, cells);
    cells.end();
  }
  QorTupleMapI* tupleMap(QorTupleSchemaI* schema, long dims) {
    QorDiscreteDataCollectionArray sets(env, 0);
    for (long d = 0; d < dims; ++d) sets.add(QorDiscreteDataCollection(range));
    QorTupleMap m(env, sets, QorTupleSchema(schema));
    sets.end();
    return m.getImpl();
  }
  std::string print(int kind, void* value) {
    std::ostringstream out;
    Element el(e(), kind, QorKalValue::Pointer(value));
    QorKalDataSerializerI s(e(), *settings, out, nullptr);
    s.setElement(el);
    return out.str();
  }

  QorEnv env;
  std::ostringstream messages;
  QorKalDefaultErrorHandlerI* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  QorIntRangeI* range = nullptr;
  QorTupleSchemaI* narrow = nullptr;
  QorTupleSchemaI* wide = nullptr;
  QorTupleSetI* set = nullptr;
  QorTupleMapI* map = nullptr;
};

}  // namespace

TEST_F(SerializerTupleArrays, ArrayOfTuplesElementAndAccessGiveOneText) {
  narrow = ints(2, "P");
  map = tupleMap(narrow, 2);
  for (long r = 0; r < 4; ++r) fill(map->getTupleCollection(), r, 10 * r);
  std::string text = print(QorKalElementType::TupleMap, map);
  EXPECT_EQ(text, "x = [[<0 1> <10 11>]\n             [<20 21> <30 31>]];\n");
  std::ostringstream out;
  QorKalDataSerializerI s(e(), *settings, out, nullptr);
  auto* access = new (e()) QorKalMapHelper::AbsoluteAccessI(e(), map);
  s.startElement("x", 0);
  s.printAccess(access, nullptr);
  s.endElement();
  delete access;
  EXPECT_EQ(out.str(), text);
  // Only absolute accesses are accepted.
  EXPECT_THROW(s.printAccess(map, nullptr), QorKalAssertFailed);
}

TEST_F(SerializerTupleArrays, TuplesNeverBreakInsideWhenTheyFitALine) {
  narrow = ints(3, "P");
  set = new (e()) QorTupleSetI(e(), narrow);
  for (long i = 0; i < 6; ++i) fill(set, -1, 100 * i);
  std::string text = print(QorKalElementType::TupleSet, set);
  // Every line break comes before a whole tuple.
  size_t at = 0;
  long breaks = 0;
  while ((at = text.find('\n', at)) != std::string::npos && at + 1 < text.size()) {
    std::string rest = text.substr(at + 1);
    EXPECT_EQ(rest.find_first_not_of(' '), rest.find('<')) << text;
    ++at;
    ++breaks;
  }
  EXPECT_GT(breaks, 0) << text;
}

TEST_F(SerializerTupleArrays, TuplesLongerThanALineBreakAtEveryItem) {
  wide = ints(12, "W");
  set = new (e()) QorTupleSetI(e(), wide);
  fill(set, -1, 1);
  std::string text = print(QorKalElementType::TupleSet, set);
  long lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_GE(lines, 12) << text;
  EXPECT_NE(text.find("<1\n"), std::string::npos) << text;
}

TEST_F(SerializerTupleArrays, ArrayOfTupleSetsElement) {
  narrow = ints(2, "P");
  QorDiscreteDataCollectionArray sets(env, 0);
  sets.add(QorDiscreteDataCollection(range));
  QorMapI* array = QorMap<QorAnyCollection>::Make(e(), sets, QorObjectBase::TupleSet);
  sets.end();
  array->setAuxData(narrow);
  auto* first = new (e()) QorTupleSetI(e(), narrow);
  auto* second = new (e()) QorTupleSetI(e(), narrow);
  fill(first, -1, 1);
  fill(first, -1, 5);
  array->setAtAbsoluteIndex(0, QorKalObject(QorAnyCollection(first)));
  array->setAtAbsoluteIndex(1, QorKalObject(QorAnyCollection(second)));
  EXPECT_EQ(print(QorKalElementType::TupleSetMap, array), "x = [{<1 2> <5 6>} {}];\n");
  delete array;
  delete first;
  delete second;
}
