// The data serializer writes arrays, sets, language values and whole elements.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/map_handles.h"
#include "language/elements/element_view.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/printer/printer.h"
#include "language/run/settings.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "src/data/serializer.h"

namespace {

// An element with a fixed kind and value.
class TestElement : public QorKalElementI {
public:
  TestElement(QorEnvI* env, const char* name, int kind, QorKalValue value)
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

class SerializerValues : public ::testing::Test {
protected:
  void SetUp() override { handler = new (e()) QorKalDefaultErrorHandlerI(e(), messages); }
  void TearDown() override {
    for (QorMapI* m : maps) delete m;
    delete settings;
    delete handler;
    env.end();
  }
  QorEnvI* e() { return env.getImpl(); }

  QorKalSettingsI& makeSettings() {
    settings = new (e()) QorKalSettingsI(e(), *handler);
    settings->setDisplayWidth(70);
    settings->setDisplayPrecision(4);
    return *settings;
  }
  QorMapI* keep(QorMapI* m) {
    maps.push_back(m);
    return m;
  }
  QorIntRangeI* range(long lb, long ub) { return new (e()) QorIntRangeI(e(), lb, ub); }
  QorAnySetI* symbols(std::initializer_list<const char*> names) {
    auto* s = new (e()) QorAnySetI(e());
    s->setItemKind(QorDataCollection::SymbolSet);
    for (const char* n : names) s->add(e()->makeSymbol(n));
    return s;
  }
  QorIntSetI* ints(std::initializer_list<long> values) {
    auto* s = new (e()) QorIntSetI(e(), true);
    for (long v : values) s->add(v);
    return s;
  }
  // A one-dimensional integer array over 1..n.
  QorMapI* intArray(std::vector<long> values) {
    QorIntMap m(env, QorDiscreteDataCollection(range(1, static_cast<long>(values.size()))));
    for (size_t i = 0; i < values.size(); ++i) m.eltAtAbsoluteIndex(static_cast<long>(i)) = values[i];
    return keep(m.getImpl());
  }
  // A rows x cols integer array over 1..rows, 1..cols filled with 1, 2, 3, ...
  QorMapI* intMatrix(long rows, long cols) {
    QorDiscreteDataCollectionArray sets(env, 0);
    sets.add(QorDiscreteDataCollection(range(1, rows)));
    sets.add(QorDiscreteDataCollection(range(1, cols)));
    QorIntMap m(env, sets);
    long v = 0;
    for (long r = 0; r < rows; ++r)
      for (long c = 0; c < cols; ++c) m.getAtAbsoluteIndex(r).eltAtAbsoluteIndex(c) = ++v;
    return keep(m.getImpl());
  }

  // Writes one element through a serializer with or without settings.
  std::string element(const char* name, int kind, QorKalValue value, bool withSettings = false) {
    std::ostringstream out;
    TestElement el(e(), name, kind, value);
    if (withSettings) {
      QorKalDataSerializerI s(e(), *settings, out, nullptr);
      s.setElement(el);
    } else {
      QorKalDataSerializerI s(e(), out, nullptr);
      s.setElement(el);
    }
    return out.str();
  }
  std::string array(QorMapI* map, bool withSettings, int kind = K::IntMap) {
    return element("x", kind, QorKalValue::Pointer(map), withSettings);
  }

  QorEnv env;
  std::ostringstream messages;
  QorKalDefaultErrorHandlerI* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  std::vector<QorMapI*> maps;
};

TEST_F(SerializerValues, ArraysWithoutSettings) {
  EXPECT_EQ("x = [1 2 3];\n", array(intArray({1, 2, 3}), false));
  EXPECT_EQ("x = [];\n", array(intArray({}), false));
  // Each further row starts a new line after thirteen blanks.
  EXPECT_EQ("x = [[1 2]\n             [3 4]];\n", array(intMatrix(2, 2), false));
  EXPECT_EQ("x = [[[1 2]\n                 [3 4]]\n             [[5 6]\n                 [7 8]]];\n",
            [&] {
              QorDiscreteDataCollectionArray sets(env, 0);
              for (int k = 0; k < 3; ++k) sets.add(QorDiscreteDataCollection(range(1, 2)));
              QorIntMap m(env, sets);
              long v = 0;
              for (long a = 0; a < 2; ++a)
                for (long b = 0; b < 2; ++b)
                  for (long c = 0; c < 2; ++c) m.getAtAbsoluteIndex(a).getAtAbsoluteIndex(b).eltAtAbsoluteIndex(c) = ++v;
              return array(keep(m.getImpl()), false);
            }());
}

TEST_F(SerializerValues, ItemKindsOfOneDimension) {
  QorNumMap nums(env, QorDiscreteDataCollection(range(0, 3)));
  keep(nums.getImpl());
  double values[] = {3.14159265, 123456.0, -0.0, 1e-7};
  for (int i = 0; i < 4; ++i) nums.eltAtAbsoluteIndex(i) = values[i];
  EXPECT_EQ("x = [3.1416 1.2346e+5 0 1e-7];\n", array(nums.getImpl(), false, K::NumMap));

  QorMapI* names = keep(QorMap<long>::Make(e(), QorDiscreteDataCollection(range(1, 2)), QorObjectBase::Symbol));
  names->setAtAbsoluteIndex(0, QorKalObject(QorSymbol(e()->makeSymbol("ro\"me"))));
  names->setAtAbsoluteIndex(1, QorKalObject(QorSymbol(e()->makeSymbol("oslo"))));
  EXPECT_EQ("x = [\"ro\\\"me\" \"oslo\"];\n", array(names, false, K::StringMap));

  QorIntSetMap sets(env, QorDiscreteDataCollection(range(1, 3)));
  keep(sets.getImpl());
  sets.getImpl()->setAtAbsoluteIndex(0, QorKalObject(QorIntCollection(ints({3, 1}))));
  sets.getImpl()->setAtAbsoluteIndex(1, QorKalObject(QorIntCollection(ints({}))));
  sets.getImpl()->setAtAbsoluteIndex(2, QorKalObject(QorIntCollection(range(5, 7))));
  EXPECT_EQ("x = [{3 1} {} {5 6 7}];\n", array(sets.getImpl(), false, K::IntSetMap));
}

TEST_F(SerializerValues, IndexLabels) {
  makeSettings().setDisplayWithIndex(1);
  QorIntMap m(env, QorDiscreteDataCollection(ints({1, 2})));
  keep(m.getImpl());
  m.eltAtAbsoluteIndex(0) = 5;
  m.eltAtAbsoluteIndex(1) = 7;
  EXPECT_EQ("x = [1:5 2:7];\n", array(m.getImpl(), true));
  // Labels at every level; a row label starts the new line, inside the outer bracket.
  EXPECT_EQ("x = [1:[1:1 2:2]\n         2:[1:3 2:4]];\n", array(intMatrix(2, 2), true));

  QorIntMap bySymbol(env, QorDiscreteDataCollection(symbols({"a", "b c"})));
  keep(bySymbol.getImpl());
  bySymbol.eltAtAbsoluteIndex(0) = 1;
  bySymbol.eltAtAbsoluteIndex(1) = 2;
  EXPECT_EQ("x = [\"a\":1 \"b c\":2];\n", array(bySymbol.getImpl(), true));

  auto* halves = new (e()) QorNumSetI(e());
  halves->add(0.5);
  halves->add(-1.25);
  QorNumMap byNum(env, QorDiscreteDataCollection(halves));
  keep(byNum.getImpl());
  byNum.eltAtAbsoluteIndex(0) = 2;
  byNum.eltAtAbsoluteIndex(1) = 1e-7;
  EXPECT_EQ("x = [0.5:2 -1.25:1e-7];\n", array(byNum.getImpl(), true, K::NumMap));

  std::ostringstream out;
  QorKalDataSerializerI s(e(), out, nullptr);
  s.printIndexValue(bySymbol.getImpl()->getIndexer(), 1);
  s.printIndexValue(m.getImpl()->getIndexer(), 0);
  EXPECT_EQ("\"b c\"1", out.str());
}

TEST_F(SerializerValues, SettingsDriveLayout) {
  QorKalSettingsI& set = makeSettings();
  set.setDisplayOnePerLine(1);
  EXPECT_EQ("x = [1\n         2\n         3];\n", array(intArray({1, 2, 3}), true));
  EXPECT_EQ("s = {1\n         2\n         3};\n", element("s", K::IntSet, QorKalValue::Pointer(ints({1, 2, 3})), true));
  set.setDisplayOnePerLine(0);
  EXPECT_EQ("s = {1 2 3};\n", element("s", K::IntSet, QorKalValue::Pointer(ints({1, 2, 3})), true));

  // A narrow display wraps long rows; wrapped items start after nine blanks.
  set.setDisplayWidth(20);
  std::vector<long> many;
  for (long i = 100; i < 112; ++i) many.push_back(i);
  std::string text = array(intArray(many), true);
  // The width counts from the line break, so the first line holds one item more.
  EXPECT_EQ("x = [100 101 102 103\n         104 105 106\n         107 108 109\n         110 111];\n", text);

  set.setDisplayPrecision(2);
  EXPECT_EQ("p = 3.14;\n", element("p", K::Num, QorKalValue::Double(3.14159265), true));
  EXPECT_EQ("p = 3.1416;\n", element("p", K::Num, QorKalValue::Double(3.14159265), false));
}

TEST_F(SerializerValues, Elements) {
  struct {
    const char* name;
    int kind;
    QorKalValue value;
    const char* text;
  } cases[] = {
      {"n", K::Int, QorKalValue::Long(9007199254740991L), "n = 9007199254740991;\n"},
      {"f", K::Num, QorKalValue::Double(9007199254740991.0), "f = maxint;\n"},
      {"f", K::Num, QorKalValue::Double(-HUGE_VAL), "f = -Infinity;\n"},
      {"t", K::String, QorKalValue::String("a\tb"), "t = \"a\\tb\";\n"},
      {"S", K::StringSet, QorKalValue::Pointer(symbols({"x", "y"})), "S = {\"x\" \"y\"};\n"},
      {"E", K::IntSet, QorKalValue::Pointer(ints({})), "E = {};\n"},
      {"c", K::Constraint, QorKalValue::Pointer(nullptr), "// CONSTRAINT c\n"},
      {"u", K::Unknown, QorKalValue(), "// UNKNOWN u\n"},
      {"pw", K::PiecewiseFunctionMap, QorKalValue(), "// MAP_PIECEWISE pw\n"},
      {"sc", K::TupleSchema, QorKalValue(), "// SCHEMA sc\n"},
  };
  for (auto& c : cases) EXPECT_EQ(c.text, element(c.name, c.kind, c.value)) << c.name;

  std::string r = element("r", K::IntRange, QorKalValue::Pointer(range(1, 5)));
  EXPECT_EQ(0u, r.find("// RANGE_INT r ")) << r;

  // Ranges written as values.
  std::ostringstream out;
  QorKalDataSerializerI s(e(), out, nullptr);
  TestElement ir(e(), "r", K::IntRange, QorKalValue::Pointer(range(1, 5)));
  TestElement one(e(), "r", K::IntRange, QorKalValue::Pointer(range(3, 3)));
  s.printElementValue(ir);
  out << "|";
  s.printElementValue(one);
  EXPECT_EQ("1..5|3", out.str());
  // Kinds without value text.
  TestElement constraint(e(), "c", K::Constraint, QorKalValue());
  EXPECT_THROW(s.printElementValue(constraint), QorKalInternal);
}

TEST_F(SerializerValues, LanguageObjects) {
  QorMapI* row = intArray({4, 5});
  struct {
    QorKalObject value;
    const char* text;
  } cases[] = {
      {QorKalObject(42L), "42"},
      {QorKalObject(2.5), "2.5"},
      {QorKalObject("a\"b"), "\"a\\\"b\""},
      {QorKalObject(QorSymbol(e()->makeSymbol("k"))), "\"k\""},
      {QorKalObject(QorIntCollection(ints({2, 1}))), "{2 1}"},
      {QorKalObject(row), "[4 5]"},
      {QorKalObject(QorObjectBase::Constraint, nullptr), "(null)"},
      {QorKalObject(), "?"},
  };
  for (auto& c : cases) {
    std::ostringstream out;
    QorKalDataSerializerI s(e(), out, nullptr);
    s.printObject(c.value);
    EXPECT_EQ(c.text, out.str());
  }
  std::ostringstream out;
  QorKalDataSerializerI s(e(), out, nullptr);
  auto mixed = static_cast<QorObjectBase::Type>(QorObjectBase::IntCollection | QorObjectBase::NumCollection);
  EXPECT_THROW(s.printObject(QorKalObject(mixed, nullptr)), QorWrongUsage);
}

TEST_F(SerializerValues, ConstraintsAsQuotedRenderings) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorRange c1 = x <= 4.0;
  QorRange c2 = x >= 1.0;
  auto rendering = [&](const QorRange& c) {
    std::ostringstream os;
    QorKalPrinterI p(e());
    p.printOther(os, c.getImpl());
    return os.str();
  };
  ASSERT_FALSE(rendering(c1).empty());
  QorConstraintMap cts(env, QorDiscreteDataCollection(range(1, 3)));
  keep(cts.getImpl());
  cts.getImpl()->setAtAbsoluteIndex(0, QorKalObject(c1));
  cts.getImpl()->setAtAbsoluteIndex(1, QorKalObject(c2));
  std::ostringstream out;
  {
    QorKalDataSerializerI s(e(), out, nullptr);
    s.printArray(cts);
    s.printConstraint(c1);
  }
  // An empty slot is written as an item of its own, after the slot's separator.
  EXPECT_EQ(" [\"" + rendering(c1) + "\" \"" + rendering(c2) + "\"  \"(null)\"]\"" + rendering(c1) + "\"", out.str());

  // A derived serializer's rendering is the one quoted.
  struct Upper : PrintingExtractableSerializer {
    using PrintingExtractableSerializer::PrintingExtractableSerializer;
    using PrintingExtractableSerializer::printExtractable;
    void printExtractable(const QorExtractable& object, std::ostream& os) override { os << "#" << object.getName(); }
  } upper(e());
  c1.getImpl()->setName("cap");
  std::ostringstream named;
  {
    QorKalDataSerializerI s(e(), named, nullptr);
    s.startElement("cts", 0);
    s.printArray(cts.getImpl(), &upper);
    s.endElement();
  }
  EXPECT_EQ("cts = [\"#cap\" \"#" + std::string(c2.getName() ? c2.getName() : "") + "\"  \"(null)\"];\n", named.str());
}

TEST_F(SerializerValues, HandleConstructors) {
  QorKalSettingsI& set = makeSettings();
  set.setDisplayPrecision(2);
  struct {
    std::function<QorKalDataSerializer(std::ostream&)> make;
    const char* start;  // text before the value
    const char* value;
  } cases[] = {
      {[&](std::ostream& o) { return QorKalDataSerializer(env, &set, o); }, "", "3.14"},
      {[&](std::ostream& o) { return QorKalDataSerializer(env, &set, o, 0L); }, "", "3.14"},
      {[&](std::ostream& o) { return QorKalDataSerializer(env, &set, o, 1L); }, "// Generated on ", "3.14"},
      {[&](std::ostream& o) { return QorKalDataSerializer(env, &set, o, "run"); }, "// Generated on ", "3.14"},
      {[&](std::ostream& o) { return QorKalDataSerializer(env, o); }, "", "3.1416"},
  };
  for (auto& c : cases) {
    std::ostringstream out;
    QorKalDataSerializer s = c.make(out);
    s->printNum(3.14159265);
    s.end();
    EXPECT_EQ(0u, out.str().find(c.start)) << out.str();
    EXPECT_EQ(out.str().size() - std::strlen(c.value), out.str().rfind(c.value)) << out.str();
  }
  std::ostringstream out;
  QorKalDataSerializer(env, &set, out, 1L).end();
  EXPECT_EQ("// \n", out.str().substr(out.str().size() - 4));
  for (int withHeader : {0, 1}) {
    try {
      QorKalDataSerializer bad = withHeader ? QorKalDataSerializer(env, nullptr, out, "h") : QorKalDataSerializer(env, nullptr, out);
      ADD_FAILURE() << "no exception";
      bad.end();
    } catch (QorKalImplMissing& ex) {
      EXPECT_NE(std::string::npos, std::string(ex.getMessage()).find("Using empty handle at")) << ex.getMessage();
    }
  }
}

TEST_F(SerializerValues, Failures) {
  std::ostringstream out;
  QorKalDataSerializerI s(e(), out, nullptr);
  // Nothing but the opening bracket before the empty-handle error.
  try {
    s.printArray(QorIntMap());
    ADD_FAILURE() << "no exception";
  } catch (QorWrongUsage& ex) {
    EXPECT_STREQ("ASSERT FAILED: Empty Handle in QorMap::getNbDim", ex.getMessage());
  }
  EXPECT_EQ(" [", out.str());
  EXPECT_TRUE(s.isSameLine());

  // The output limit leaves the array unfinished and restores the layout flag.
  std::ostringstream limited;
  QorKalDataSerializerI t(e(), limited, nullptr);
  t.setOutputLimit(12);
  t.setSameLine(true);
  TestElement big(e(), "x", K::IntMap, QorKalValue::Pointer(intMatrix(3, 3)));
  EXPECT_THROW(t.printElement(big), OutputLimitReached);
  EXPECT_TRUE(t.isSameLine());
  EXPECT_EQ("x = [[1 2 3]", limited.str());
}

}  // namespace
