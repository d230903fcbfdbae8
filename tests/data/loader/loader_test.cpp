// Data text through the parser and the element loader into the element
// table: scalars, sets, arrays by position and by index, and the messages
// of data that does not fit the elements.
#include <gtest/gtest.h>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/arrays/map_handles.h"
#include "language/elements/element_view.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/symbol.h"
#include "tests/data/loader/loader_fixture.h"

using loadertest::LoaderFixture;

namespace {

QorKalValue Ptr(void* p) { return QorKalValue::Pointer(p); }

long IntAt(QorMapI* m, long p) { return m->getAtAbsoluteIndex(p).getInt(); }

std::vector<long> IntItems(QorIntSetI* s) {
  std::vector<long> items;
  for (long i = 0; i < s->getSize(); ++i) items.push_back(s->getValue(i));
  return items;
}

}  // namespace

TEST(DataElementLoader, ScalarsTakeTheirValues) {
  LoaderFixture f;
  f.external("n", QorKalType::INT);
  f.external("x", QorKalType::FLOAT);
  f.external("y", QorKalType::FLOAT);
  f.external("s", QorKalType::STRING);
  EXPECT_EQ(f.read("n = 5; x = 2.5; y = 3; s = \"abc\";"), "");
  EXPECT_EQ(f.table->getValue("n").getLong(), 5);
  EXPECT_EQ(f.table->getValue("x").getDouble(), 2.5);
  // An integer written for a float element reads as a float.
  EXPECT_EQ(f.table->getValue("y").getDouble(), 3.0);
  EXPECT_STREQ(f.table->getValue("s").getString(), "abc");
  EXPECT_TRUE(f.table->isExternalData("n"));
  EXPECT_EQ(f.table->getValue("n").getType(), &QorKalType::INT);
}

TEST(DataElementLoader, SetsCollectTheirItems) {
  LoaderFixture f;
  auto* ints = new (f.e()) QorIntSetI(f.e());
  auto* nums = new (f.e()) QorNumSetI(f.e());
  auto* names = new (f.e()) QorAnySetI(f.e());
  f.external("I", QorKalType::INT_SET, Ptr(ints));
  f.external("F", QorKalType::FLOAT_SET, Ptr(nums));
  f.external("S", QorKalType::STRING_SET, Ptr(names));
  EXPECT_EQ(f.read("I = {3, 1, 3}; F = {1, 2.5}; S = {\"a\", \"b\"};"), "");
  EXPECT_EQ(IntItems(ints), (std::vector<long>{3, 1}));
  ASSERT_EQ(nums->getSize(), 2);
  EXPECT_EQ(nums->getValue(0), 1.0);
  EXPECT_EQ(nums->getValue(1), 2.5);
  ASSERT_EQ(names->getSize(), 2);
  EXPECT_STREQ(static_cast<QorSymbolI*>(names->getValue(1))->getName(), "b");
  EXPECT_TRUE(names->isSymbolSet());
  EXPECT_EQ(f.table->getValue("I").getPointer(), ints);
  delete ints;
  delete nums;
  delete names;
}

TEST(DataElementLoader, ArraysByPositionAndByIndex) {
  LoaderFixture f;
  QorIntRange r(f.e(), 1, 3);
  QorIntMap a(f.env, r), b(f.env, r);
  QorNumMap c(f.env, r);
  const QorKalArrayType& intArray = f.arrayType(QorKalType::INT, QorKalType::RANGE_INT);
  const QorKalArrayType& numArray = f.arrayType(QorKalType::FLOAT, QorKalType::RANGE_INT);
  f.external("a", intArray, Ptr(a.getImpl()));
  f.external("b", intArray, Ptr(b.getImpl()));
  f.external("c", numArray, Ptr(c.getImpl()));
  EXPECT_EQ(f.read("a = [1, 2, 3]; b = #[3: 30, 1: 10, 3: 33]#; c = [1, 2.5, 4];"), "");
  EXPECT_EQ(IntAt(a.getImpl(), 0), 1);
  EXPECT_EQ(IntAt(a.getImpl(), 2), 3);
  EXPECT_EQ(IntAt(b.getImpl(), 0), 10);
  EXPECT_EQ(IntAt(b.getImpl(), 1), 0);  // never written
  EXPECT_EQ(IntAt(b.getImpl(), 2), 33);  // the later item wins
  EXPECT_EQ(c.getImpl()->getAtAbsoluteIndex(0).getNum(), 1.0);
  EXPECT_EQ(c.getImpl()->getAtAbsoluteIndex(1).getNum(), 2.5);
  delete a.getImpl();
  delete b.getImpl();
  delete c.getImpl();
}

TEST(DataElementLoader, TwoDimensionalArrayFillsEachRow) {
  LoaderFixture f;
  QorIntRange rows(f.e(), 1, 2);
  QorIntRange cols(f.e(), 1, 3);
  QorDiscreteDataCollectionArray sets(f.env, 0);
  sets.add(QorDiscreteDataCollection(rows.getImpl()));
  sets.add(QorDiscreteDataCollection(cols.getImpl()));
  QorIntMap m(f.env, sets);
  const QorKalArrayType& inner = f.arrayType(QorKalType::INT, QorKalType::RANGE_INT);
  auto* outer = new QorKalArrayType(f.e(), &inner, &QorKalType::RANGE_INT);
  outer->init();
  f.external("m", *outer, Ptr(m.getImpl()));
  EXPECT_EQ(f.read("m = [[1, 2, 3], [4, 5, 6]];"), "");
  EXPECT_EQ(IntAt(m.getImpl()->getSubMap(0), 2), 3);
  EXPECT_EQ(IntAt(m.getImpl()->getSubMap(1), 0), 4);
  // A row of the wrong size is checked against its own index set.
  QorIntMap n(f.env, sets);
  f.external("n", *outer, Ptr(n.getImpl()));
  EXPECT_NE(f.read("n = [[1, 2, 3, 4]];").find("Invalid array size, expecting 3."), std::string::npos);
  f.table->endElements();
  delete m.getImpl();
  delete n.getImpl();
  delete outer;
}

TEST(DataElementLoader, StringIndexedArrayTakesStringIndexes) {
  LoaderFixture f;
  auto* ab = new (f.e()) QorAnySetI(f.e());
  ab->setItemKind(QorDataCollection::SymbolSet);
  ab->add(f.e()->makeSymbol("a"));
  ab->add(f.e()->makeSymbol("b"));
  QorIntMap m(f.env, QorDiscreteDataCollection(ab));
  f.external("m", f.arrayType(QorKalType::INT, QorKalType::STRING_SET), Ptr(m.getImpl()));
  EXPECT_EQ(f.read("m = #[\"b\": 7]#;"), "");
  EXPECT_EQ(IntAt(m.getImpl(), 1), 7);
  f.table->endElements();
  delete m.getImpl();
  delete ab;
}

struct FaultCase {
  const char* name;
  const char* text;
  const char* message;
};

// Each case reads one data text against the elements
//   int n; float x; {int} I; int a[1..3];
class DataFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DataFaults, GiveTheirMessage) {
  const FaultCase& c = GetParam();
  LoaderFixture f;
  QorIntRange r(f.e(), 1, 3);
  QorIntMap a(f.env, r);
  auto* ints = new (f.e()) QorIntSetI(f.e());
  f.external("n", QorKalType::INT);
  f.external("x", QorKalType::FLOAT);
  f.external("I", QorKalType::INT_SET, Ptr(ints));
  f.external("a", f.arrayType(QorKalType::INT, QorKalType::RANGE_INT), Ptr(a.getImpl()));
  std::string messages = f.read(c.text);
  EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
  f.table->endElements();
  delete a.getImpl();
  delete ints;
}

INSTANTIATE_TEST_SUITE_P(
    Loader, DataFaults,
    ::testing::Values(
        FaultCase{"SetTwice", "n = 1; n = 2;", "Data element \"n\" has already been set."},
        FaultCase{"Unknown", "z = 1;", "Element \"z\" not defined."},
        FaultCase{"FloatForInt", "n = 1.5;", "Data item \"1.5\" unexpected for \"int\"."},
        FaultCase{"StringForFloat", "x = \"a\";", "Data item \"a\" unexpected for \"float\"."},
        FaultCase{"StringInIntSet", "I = {\"a\"};", "Data item \"a\" unexpected for"},
        FaultCase{"ArrayForSet", "I = [1];", "Data array unexpected for \"I\" ."},
        FaultCase{"SetForArray", "a = {1};", "Data set unexpected for \"a\"."},
        FaultCase{"SetForInt", "n = {1};", "Data set unexpected for \"n\"."},
        FaultCase{"TupleForInt", "n = <1>;", "Data tuple unexpected for \"n\"."},
        FaultCase{"TooManyItems", "a = [1, 2, 3, 4];", "Invalid array size, expecting 3."},
        FaultCase{"IndexOutside", "a = #[4: 7]#;", "Invalid data index \"4\"."},
        FaultCase{"StringIndexForIntArray", "a = #[\"k\": 7]#;", "Data index \"k\" unexpected for"},
        FaultCase{"NumIndexForIntArray", "a = #[1.5: 7]#;", "Data index \"1.5\" unexpected for"},
        FaultCase{"NestedArrayInIntArray", "a = [[1]];", "Data array unexpected for"},
        FaultCase{"EndsInsideElement", "a = [1, 2",
                  "End of data source \"t.dat\" unexpected, reading element \"a\"."}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(DataElementLoader, PartialArrayWarnsOnlyWithWarningsOn) {
  for (bool warnings : {true, false}) {
    LoaderFixture f;
    f.settings->setWithWarnings(warnings);
    QorIntRange r(f.e(), 1, 3);
    QorIntMap a(f.env, r);
    a.getImpl()->setName("a(1)");  // printed the way the user writes it
    f.external("a", f.arrayType(QorKalType::INT, QorKalType::RANGE_INT), Ptr(a.getImpl()));
    std::string messages = f.read("a = [1, 2];");
    bool warned = messages.find("Array \"a[1]\" partially initialized, expecting 3 items, found 2.") != std::string::npos;
    EXPECT_EQ(warned, warnings) << messages;
    // Explicit indexes never warn.
    QorIntMap b(f.env, r);
    f.external("b", f.arrayType(QorKalType::INT, QorKalType::RANGE_INT), Ptr(b.getImpl()));
    EXPECT_EQ(f.read("b = #[2: 7]#;"), "");
    f.table->endElements();
    delete a.getImpl();
    delete b.getImpl();
  }
}

TEST(DataElementLoader, OverrideSourceReplacesAValue) {
  LoaderFixture f;
  f.external("n", QorKalType::INT);
  EXPECT_EQ(f.read("n = 1;"), "");
  EXPECT_EQ(f.read("n = 2;", true), "");
  EXPECT_EQ(f.table->getValue("n").getLong(), 2);
  EXPECT_TRUE(f.table->isExternalData("n"));
}

TEST(DataElementLoader, ValueLoadersRefuseWhatTheirTypeDoesNotTake) {
  LoaderFixture f;
  f.external("n", QorKalType::INT);
  auto* loader = new (f.e()) QorKalDataElementLoader(*f.table, *f.settings);
  // Without an element open every callback is refused by the default loader.
  auto message = [&](auto call) -> std::string {
    try {
      call();
    } catch (QorKalException& ex) {
      return ex.getKalMessage().getLocalized();
    }
    return "<none>";
  };
  EXPECT_EQ(message([&] { loader->addIntItem(3); }), "Data item \"3\" unexpected for \"?\".");
  EXPECT_EQ(message([&] { loader->endArray(); }), "Data array unexpected for \"?\" .");
  EXPECT_EQ(message([&] { loader->startItemTupleIndex(); }), "Data index \"<*>\" unexpected for \"?\".");
  EXPECT_EQ(message([&] { loader->setItemNumIndex(2.5); }), "Data index \"2.5\" unexpected for \"?\".");
  EXPECT_EQ(message([&] { loader->invoke(nullptr, "f"); }), "Invoke unexpected.");
  // Without a script engine an invoked function cannot answer.
  EXPECT_EQ(message([&] { loader->invoke("n", "check"); }), "Invokation of \"check\" failed for element \"n\".");
  // A decision variable has no data loader.
  f.table->unresolvedExternal("v", new loadertest::FixedInit(f.e(), QorKalType::DVAR_INT, QorKalValue::Pointer(nullptr)));
  EXPECT_EQ(message([&] { loader->startElement("v", 0); }), "Internal error: unsupported data type.");
  // An element left open is refused by the next one.
  loader->startElement("n", 0);
  EXPECT_EQ(message([&] { loader->startElement("n", 0); }), "Data element \"n\" unexpected for \"n\".");
  EXPECT_EQ(message([&] { loader->endElement(); }), "Data element \";\" unexpected for \"n\".");
  loader->addIntItem(4);
  loader->endElement();
  EXPECT_EQ(f.table->getValue("n").getLong(), 4);
  delete loader;
}

TEST(DataDefaultLoader, ErrorsCarryTheirArguments) {
  auto text = [](const QorKalException& ex) { return std::string(ex.getKalMessage().getLocalized()); };
  EXPECT_EQ(text(QorKalDataDefaultLoader::TupleNotOpen(3, 1)), "Too many tuple key components, expecting 3.");
  EXPECT_EQ(text(QorKalDataDefaultLoader::TupleNotOpen(3, 0)), "Too many tuple components, expecting 3.");
  EXPECT_EQ(text(QorKalDataDefaultLoader::TupleNotClosed(2, 0)), "Missing tuple components, expecting 2.");
  EXPECT_EQ(text(QorKalDataDefaultLoader::TupleNotClosed(2, 1)), "Missing tuple key components, expecting 2.");
  EXPECT_EQ(text(QorKalDataDefaultLoader::ArraySize(4)), "Invalid array size, expecting 4.");
  EXPECT_EQ(text(QorKalDataDefaultLoader::InvalidIndex("k")), "Invalid data index \"k\".");
  EXPECT_EQ(text(QorKalDataDefaultLoader::InvalidIndex(7L)), "Invalid data index \"7\".");
}

TEST(DataElementLoader, GarbledDataNeverCrashes) {
  const char* pieces[] = {"n", "=", "1", ";", "[", "]", "{", "}", "#[", "]#", "<", ">", ",", ":", "\"s\"",
                          "2.5", "a", "I", "x", "#<", ">#", "(", ")"};
  unsigned seed = 12345;
  int refused = 0;
  for (int round = 0; round < 200; ++round) {
    LoaderFixture f;
    QorIntRange r(f.e(), 1, 3);
    QorIntMap a(f.env, r);
    auto* ints = new (f.e()) QorIntSetI(f.e());
    f.external("n", QorKalType::INT);
    f.external("x", QorKalType::FLOAT);
    f.external("I", QorKalType::INT_SET, Ptr(ints));
    f.external("a", f.arrayType(QorKalType::INT, QorKalType::RANGE_INT), Ptr(a.getImpl()));
    std::string text;
    for (int k = 0; k < 12; ++k) {
      seed = seed * 1103515245u + 12345u;
      text += pieces[(seed >> 16) % (sizeof pieces / sizeof *pieces)];
      text += " ";
    }
    refused += loadertest::refusedWithPlacedMessages(f.read(text), text);
    f.table->endElements();
    delete a.getImpl();
    delete ints;
  }
  EXPECT_GT(refused, 100);
}

TEST(DataElementLoader, ArrayOfSetsGetsOneSetPerPosition) {
  LoaderFixture f;
  QorIntRange r(f.e(), 1, 2);
  QorIntSetMap m(f.env, QorDiscreteDataCollection(r.getImpl()));
  f.external("m", f.arrayType(QorKalType::INT_SET, QorKalType::RANGE_INT), Ptr(m.getImpl()));
  EXPECT_EQ(f.read("m = [{1, 2}, {5}];"), "");
  auto setAt = [&](long p) {
    return static_cast<QorIntSetI*>(m.getImpl()->getAtAbsoluteIndex(p).getPointer());
  };
  ASSERT_NE(setAt(0), nullptr);
  EXPECT_EQ(IntItems(setAt(0)), (std::vector<long>{1, 2}));
  EXPECT_EQ(IntItems(setAt(1)), (std::vector<long>{5}));
  // A set in a set is refused.
  auto* ints = new (f.e()) QorIntSetI(f.e());
  f.external("I", QorKalType::INT_SET, Ptr(ints));
  EXPECT_NE(f.read("I = {{1}};").find("Data set unexpected for"), std::string::npos);
  f.table->endElements();
  delete m.getImpl();
  delete ints;
}

TEST(DataElementLoader, WithoutDataChecksSetsKeepEveryItemInOrder) {
  for (bool checks : {true, false}) {
    LoaderFixture f;
    f.settings->setWithDataChecks(checks);
    auto* ints = new (f.e()) QorIntSetI(f.e());
    f.external("I", QorKalType::INT_SET, Ptr(ints));
    EXPECT_EQ(f.read("I = {1, 2, 2};"), "");
    EXPECT_EQ(IntItems(ints), checks ? (std::vector<long>{1, 2}) : (std::vector<long>{1, 2, 2}));
    EXPECT_EQ(ints->getIndex(QorInt(2)), 1);
    f.table->endElements();
    delete ints;
  }
}

TEST(DataElementLoader, AbortStopsTheReadingAtTheNextCallback) {
  LoaderFixture f;
  f.external("n", QorKalType::INT);
  auto* loader = new (f.e()) QorKalDataElementLoader(*f.table, *f.settings);
  f.handler->incrementAbortLevel();
  bool aborted = false;
  try {
    loader->startElement("n", 0);
  } catch (QorKalAbort&) {
    aborted = true;
  }
  EXPECT_TRUE(aborted);
  EXPECT_NE(f.out.str().find("Processing aborted."), std::string::npos) << f.out.str();
  EXPECT_FALSE(f.table->isInitialized("n"));
  delete loader;
}

TEST(DataElementLoader, MarkedStringsNameStringElements) {
  LoaderFixture f;
  f.external("s", QorKalType::STRING);
  f.external("n", QorKalType::INT);
  EXPECT_EQ(f.read("s = \"file.csv\"; n = 3;"), "");
  auto* loader = f.loader;
  EXPECT_STREQ(loader->resolveString("plain"), "plain");
  EXPECT_STREQ(loader->resolveString("\x01s"), "file.csv");
  auto message = [&](const char* text) -> std::string {
    try {
      loader->resolveString(text);
    } catch (QorKalException& ex) {
      return ex.getKalMessage().getLocalized();
    }
    return "<none>";
  };
  EXPECT_EQ(message("\x01n"), "Data element \"n\" not defined, or is not a string.");
  EXPECT_EQ(message("\x01zz"), "Data element \"zz\" not defined, or is not a string.");
}

TEST(DataElementLoader, WholeElementGivenFromAnotherTable) {
  LoaderFixture from;
  from.external("n", QorKalType::INT);
  EXPECT_EQ(from.read("n = 7;"), "");
  QorKalElementTableElementI* given = from.table->makeElementOrData("n");
  LoaderFixture to;
  to.external("n", QorKalType::INT);
  auto* loader = new (to.e()) QorKalDataElementLoader(*to.table, *to.settings);
  loader->setElement(*given);
  EXPECT_EQ(to.table->getValue("n").getLong(), 7);
  EXPECT_TRUE(to.table->isExternalData("n"));
  // Given a second time, it has already been set.
  std::string message;
  try {
    loader->setElement(*given);
  } catch (QorKalException& ex) {
    message = ex.getKalMessage().getLocalized();
  }
  EXPECT_EQ(message, "Data element \"n\" has already been set.");
  delete loader;
  delete given;
}

TEST(DataElementLoader, FloatIndexesNeedAFloatIndexSet) {
  LoaderFixture f;
  auto* keys = new (f.e()) QorNumSetI(f.e());
  keys->add(1.5);
  keys->add(2.5);
  QorNumMap m(f.env, QorDiscreteDataCollection(keys));
  f.external("m", f.arrayType(QorKalType::FLOAT, QorKalType::FLOAT_SET), Ptr(m.getImpl()));
  EXPECT_EQ(f.read("m = #[2.5: 3.25]#;"), "");
  EXPECT_EQ(m.getImpl()->getAtAbsoluteIndex(1).getNum(), 3.25);
  QorNumMap n(f.env, QorDiscreteDataCollection(keys));
  f.external("n", f.arrayType(QorKalType::FLOAT, QorKalType::FLOAT_SET), Ptr(n.getImpl()));
  // No conversion between index kinds.
  EXPECT_NE(f.read("n = #[1: 3]#;").find("Data index \"1\" unexpected for"), std::string::npos);
  QorNumMap o(f.env, QorDiscreteDataCollection(keys));
  f.external("o", f.arrayType(QorKalType::FLOAT, QorKalType::FLOAT_SET), Ptr(o.getImpl()));
  // The next source starts clean although the previous one failed inside "n".
  std::string bad = f.read("o = #[3.5: 3]#;");
  EXPECT_NE(bad.find("Invalid data index \"3.5\"."), std::string::npos) << bad;
  f.table->endElements();
  delete m.getImpl();
  delete n.getImpl();
  delete o.getImpl();
  delete keys;
}
