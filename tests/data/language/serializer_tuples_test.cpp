// The data serializer writes tuple sets, tuples, keys and arrays indexed by tuple sets.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/arrays/map_handles.h"
#include "language/elements/element_view.h"
#include "language/messages/error_handler.h"
#include "language/run/settings.h"
#include "language/tuples/tupleset.h"
#include "language/tuples/tuple_expr.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "src/data/serializer.h"

namespace {

class TupleElement : public QorKalElementI {
public:
  TupleElement(QorEnvI* env, const char* name, int kind, QorKalValue value)
      : QorKalElementI(env), _name(name), _kind(kind), _value(value) {}
  const char* getName() const override { return _name; }
  int getElementType() const override { return _kind; }
  const QorKalValue& getInternalValue() const override { return _value; }

private:
  const char* _name;
  int _kind;
  QorKalValue _value;
};

using K = QorKalElementType;

class SerializerTuples : public ::testing::Test {
protected:
  void SetUp() override {
    handler = new (e()) QorKalDefaultErrorHandlerI(e(), messages);
    settings = new (e()) QorKalSettingsI(e(), *handler);
    settings->setDisplayWidth(70);
    // Route: key orig, key dest, cost; rows <"N" "A" 2.5> and <"S" "B" 1>.
    schema = new (e()) QorTupleSchemaI(e(), "Route");
    schema->addSymbolColumn("orig");
    schema->addSymbolColumn("dest");
    schema->addNumColumn("cost");
    schema->setKeyProperty("orig");
    schema->setKeyProperty("dest");
    set = new (e()) QorTupleSetI(e(), schema);
    set->setName("Routes");
    add("N", "A", 2.5);
    add("S", "B", 1);
  }
  void TearDown() override {
    delete array;
    delete set;
    delete settings;
    delete handler;
    env.end();
  }
  QorEnvI* e() { return env.getImpl(); }
  void add(const char* o, const char* d, double c) {
    QorGenAlloc* alloc = e()->getGeneralAllocator();
    QorTupleCellArray cells(QorMemoryManager(alloc), 3);
    cells.setSymbolValue(0, e()->makeSymbol(o));
    cells.setSymbolValue(1, e()->makeSymbol(d));
    cells.setNumValue(2, c);
    set->commit(cells, 1);
    cells.end();
  }
  std::string element(int kind, QorKalValue value, bool withSettings) {
    std::ostringstream out;
    TupleElement el(e(), "x", kind, value);
    if (withSettings) {
      QorKalDataSerializerI s(e(), *settings, out, nullptr);
      s.setElement(el);
    } else {
      QorKalDataSerializerI s(e(), out, nullptr);
      s.setElement(el);
    }
    return out.str();
  }

  QorEnv env;
  std::ostringstream messages;
  QorKalDefaultErrorHandlerI* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  QorTupleSchemaI* schema = nullptr;
  QorTupleSetI* set = nullptr;
  QorMapI* array = nullptr;
};

TEST_F(SerializerTuples, TupleSetsInFullAndWithComponentNames) {
  EXPECT_EQ("x = {<\"N\" \"A\" 2.5> <\"S\" \"B\" 1>};\n", element(K::TupleSet, QorKalValue::Pointer(set), false));
  settings->setDisplayWithComponentName(true);
  EXPECT_EQ("x = {#<orig:\"N\" dest:\"A\" cost:2.5># #<orig:\"S\" dest:\"B\" cost:1>#};\n",
            element(K::TupleSet, QorKalValue::Pointer(set), true));
}

TEST_F(SerializerTuples, ArrayIndexedByTupleSetWritesKeyLabels) {
  QorNumMap m(env, QorDiscreteDataCollection(set));
  m.eltAtAbsoluteIndex(0) = 3.5;
  m.eltAtAbsoluteIndex(1) = 7;
  array = m.getImpl();
  EXPECT_EQ("x = [3.5 7];\n", element(K::NumMap, QorKalValue::Pointer(array), false));
  settings->setDisplayWithIndex(true);
  std::string labelled = element(K::NumMap, QorKalValue::Pointer(array), true);
  EXPECT_NE(labelled.find("<\"N\" \"A\">: 3.5"), std::string::npos) << labelled;
  EXPECT_NE(labelled.find("<\"S\" \"B\">: 7"), std::string::npos) << labelled;
}

TEST_F(SerializerTuples, KeyFormWritesOnlyKeyColumns) {
  std::ostringstream out;
  QorKalDataSerializerI s(e(), out, nullptr);
  QorEvalTupleI row(e(), set, 1);
  s.printTupleKey(QorTuple(&row));
  s.printTuple(QorTuple(&row));
  EXPECT_NE(out.str().find("<\"S\" \"B\">"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("<\"S\" \"B\" 1>"), std::string::npos) << out.str();
}

}  // namespace
