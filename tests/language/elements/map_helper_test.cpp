// The array helper: item and sub-array names in their forms, the row-major
// iterator, access cursors, conversions and item copying.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/map_handles.h"
#include "language/elements/map_helper.h"
#include "language/messages/exceptions.h"
#include "language/types/type.h"
#include "language/types/value.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/expr/num_var.h"
#include "language/tuples/comprehension.h"

namespace {

template <class F>
std::string messageOf(F f) {
  try {
    f();
  } catch (QorKalException& ex) {
    return ex.getKalMessage().getLocalized();
  } catch (QorException& ex) {
    return ex.getMessage() ? ex.getMessage() : "";
  }
  return "<no exception>";
}

class MapHelperTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (QorMapI* m : maps) delete m;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  QorDiscreteDataCollectionArray sets(std::initializer_list<QorDiscreteDataCollectionI*> list) {
    QorDiscreteDataCollectionArray a(env, 0);
    for (auto* s : list) a.add(QorDiscreteDataCollection(s));
    return a;
  }
  QorIntRangeI* range(long lo, long hi) { return new (e()) QorIntRangeI(e(), lo, hi); }
  QorAnySetI* symbols(std::initializer_list<const char*> names) {
    auto* s = new (e()) QorAnySetI(e());
    s->setItemKind(QorDataCollection::SymbolSet);
    for (const char* n : names) s->add(e()->makeSymbol(n));
    return s;
  }
  QorMapI* intMap(std::initializer_list<QorDiscreteDataCollectionI*> list) {
    QorDiscreteDataCollectionArray s = sets(list);
    QorMapI* m = QorIntMap(env, s).getImpl();
    s.end();
    maps.push_back(m);
    return m;
  }
  QorMapI* numMap(std::initializer_list<QorDiscreteDataCollectionI*> list) {
    QorDiscreteDataCollectionArray s = sets(list);
    QorMapI* m = QorNumMap(env, s).getImpl();
    s.end();
    maps.push_back(m);
    return m;
  }
  // Fills an integer array with 10 * row + column style values in row-major order.
  void fillCounting(QorMapI* m) {
    QorKalMapHelper::Iterator it(m, -1, -1, -1);
    long k = 0;
    for (; it.ok(); it.next()) it.getItemMap()->setAtAbsoluteIndex(it.getAbsoluteItemIndex(), QorKalObject(k++));
  }
  QorSymbolI* sym(const char* text) { return e()->makeSymbol(text); }

  QorEnv env;
  std::vector<QorMapI*> maps;
};

std::string Normalized(const std::string& text) { return QorKalMapHelper::NormalizeName(text.c_str()); }

std::string Denormalized(const char* text) {
  std::ostringstream out;
  QorKalMapHelper::PrintDenormalizedName(out, text);
  return out.str();
}

TEST(MapHelperNames, NormalizerKeepsSafeBytesAndRewritesTheRest) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"x(1)", "x(1)"},
      {"x(-1)", "x(_1)"},
      {"x(1.5)", "x(1.5)"},
      {"x(\"a b\")", "x(\"a.b\")"},
      {"a+b", "a#b"},
      {"x[1]<2>/:=", "x.1..2...."},
      {"x({1,\"a\"})", "x({1,\"a\"})"},
      {"!\"#$%&'(),.;@_`{}~", "!\"#$%&'(),.;@_`{}~"},
      {"caf\xc3\xa9", "caf.."},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalized(c.in), c.out) << c.in;
}

TEST(MapHelperNames, LongNamesEndInTheirDigest) {
  std::string exact(255, 'a');
  EXPECT_EQ(Normalized(exact), exact);

  std::string longName(300, 'b');
  longName[0] = ' ';
  std::string n = Normalized(longName);
  ASSERT_EQ(n.size(), 255u);
  EXPECT_EQ(n[0], '.');
  EXPECT_EQ(n.substr(1, 221), std::string(221, 'b'));
  EXPECT_EQ(n[222], '_');
  std::string digest = n.substr(223);
  EXPECT_EQ(digest.size(), 32u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Same text, same digest; one more byte, another one.
  EXPECT_EQ(Normalized(longName), n);
  EXPECT_NE(Normalized(longName + "c").substr(223), digest);
}

TEST(MapHelperNames, DenormalizedFormForMessages) {
  EXPECT_EQ(Denormalized("x(1)(\"a\")({2,\"b\"})"), "x[1][\"a\"][<2,\"b\">]");
  EXPECT_EQ(Denormalized("plain.name#3"), "plain.name#3");
}

TEST(MapHelperNames, MapNameFromItemName) {
  EXPECT_EQ(QorKalMapHelper::GetMapNameFromItemName("x(1)(2)"), "x");
  EXPECT_EQ(QorKalMapHelper::GetMapNameFromItemName("x#0#1"), "x");
  EXPECT_EQ(QorKalMapHelper::GetMapNameFromItemName("y#0(1)"), "y#0");
  EXPECT_EQ(QorKalMapHelper::GetMapNameFromItemName("x"), "?");
}

TEST_F(MapHelperTest, IndexValuesPrint) {
  auto printed = [](const QorKalObject& v) {
    std::ostringstream out;
    QorKalMapHelper::PrintIndex(out, v, 0);
    return out.str();
  };
  EXPECT_EQ(printed(QorKalObject(-1L)), "-1");
  EXPECT_EQ(printed(QorKalObject(1.5)), "1.5");
  EXPECT_EQ(printed(QorKalObject(3.0)), "3");
  EXPECT_EQ(printed(QorKalObject(1.0 / 3)), "0.333333");
  EXPECT_EQ(printed(QorKalObject("a b")), "\"a b\"");
  EXPECT_EQ(printed(QorKalObject(QorSymbol(sym("s t")))), "\"s t\"");
  QorMapIndexArray values(e(), 0);
  values.add(QorKalObject(2L));
  values.add(QorKalObject(QorSymbol(sym("a b"))));
  std::ostringstream name, absolute, none;
  QorKalMapHelper::PrintNormalizedName(name, "x", values);
  QorKalMapHelper::PrintNormalizedNameAbsolute(absolute, "x", values, 0);
  QorKalMapHelper::PrintNormalizedName(none, nullptr, values);
  EXPECT_EQ(name.str(), "x(2)(\"a b\")");
  EXPECT_EQ(absolute.str(), "x#2#\"a b\"");
  EXPECT_EQ(none.str(), "");
  values.end();
}

TEST_F(MapHelperTest, SetNameNamesSubArraysOnlyWithTheNamesFlag) {
  QorMapI* two = intMap({range(1, 2), symbols({"a", "b"})});
  QorKalMapHelper::SetName(two, "x", -1, 1, 0);
  EXPECT_STREQ(two->getName(), "x");
  EXPECT_STREQ(two->getSubMap(0)->getName(), "x(1)");
  EXPECT_STREQ(two->getSubMap(1)->getName(), "x(2)");

  QorMapI* unnamed = intMap({range(1, 2), range(1, 2)});
  QorKalMapHelper::SetName(unnamed, "y", -1, 0, 0);
  EXPECT_STREQ(unnamed->getName(), "y");
  EXPECT_EQ(unnamed->getSubMap(0)->getName(), nullptr);

  QorMapI* one = intMap({range(1, 3)});
  QorKalMapHelper::SetName(one, "z", -1, 1, 0);
  EXPECT_STREQ(one->getName(), "z");

  QorMapI* nothing = intMap({range(1, 2)});
  QorKalMapHelper::SetName(nothing, nullptr, -1, 1, 0);
  EXPECT_EQ(nothing->getName(), nullptr);
  EXPECT_THROW(QorKalMapHelper::SetName(nullptr, "n", -1, 1, 0), QorKalAssertFailed);
}

TEST_F(MapHelperTest, SubArrayNamesAreNormalisedUnlessTheArrayIsBig) {
  QorMapI* strings = intMap({symbols({"a b", "c"}), range(1, 2)});
  QorKalMapHelper::SetName(strings, "s", -1, 1, 0);
  EXPECT_STREQ(strings->getSubMap(0)->getName(), "s(\"a.b\")");

  QorMapI* negative = intMap({range(-1, 0), range(1, 2), range(1, 2)});
  QorKalMapHelper::SetName(negative, "n", -1, 1, 0);
  EXPECT_STREQ(negative->getSubMap(0)->getName(), "n(_1)");
  EXPECT_STREQ(negative->getSubMap(0)->getSubMap(1)->getName(), "n(_1)(2)");

  // Four items reach a threshold of 4: positional names, kept as they are.
  QorMapI* big = intMap({range(1, 2), symbols({"a b", "c"})});
  QorKalMapHelper::SetName(big, "b", 4, 1, 0);
  EXPECT_STREQ(big->getSubMap(0)->getName(), "b#0");
  EXPECT_STREQ(big->getSubMap(1)->getName(), "b#1");
  QorMapI* bigConsistent = intMap({symbols({"a b", "c"}), range(1, 2)});
  QorKalMapHelper::SetName(bigConsistent, "c", 4, 1, 1);
  EXPECT_STREQ(bigConsistent->getSubMap(0)->getName(), "c(\"a b\")");
  // Below the threshold the array is not big.
  QorMapI* small = intMap({range(1, 2), range(1, 2)});
  QorKalMapHelper::SetName(small, "d", 5, 1, 0);
  EXPECT_STREQ(small->getSubMap(1)->getName(), "d(2)");
}

TEST_F(MapHelperTest, IteratorWalksRowMajor) {
  QorMapI* m = intMap({range(1, 2), range(1, 3)});
  auto walk = [&](long offset, long limit) {
    std::vector<std::pair<long, long>> seen;
    QorKalMapHelper::Iterator it(m, -1, offset, limit);
    for (; it.ok(); it.next()) seen.emplace_back(it.getPosition(0), it.getPosition(1));
    return seen;
  };
  using P = std::vector<std::pair<long, long>>;
  EXPECT_EQ(walk(-1, -1), (P{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(walk(4, -1), (P{{1, 1}, {1, 2}}));
  EXPECT_EQ(walk(0, 2), (P{{0, 0}, {0, 1}}));
  EXPECT_EQ(walk(1, 4), (P{{0, 1}, {0, 2}, {1, 0}, {1, 1}}));
  EXPECT_EQ(walk(6, -1), P{});
  EXPECT_EQ(walk(5, 10), (P{{1, 2}}));
}

TEST_F(MapHelperTest, IteratorOverEmptyArraysIsNotOk) {
  QorMapI* emptyFirst = intMap({range(1, 0), range(1, 3)});
  QorKalMapHelper::Iterator first(emptyFirst, -1, -1, -1);
  EXPECT_FALSE(first.ok());
  QorMapI* emptyLast = intMap({range(1, 2), range(1, 0)});
  QorKalMapHelper::Iterator last(emptyLast, -1, -1, -1);
  EXPECT_FALSE(last.ok());
  first.next();
  EXPECT_FALSE(first.ok());
}

TEST_F(MapHelperTest, IteratorNamesItems) {
  QorMapI* m = intMap({range(1, 2), symbols({"a", "b c"})});
  m->setName("x");
  std::vector<std::string> names, positional;
  QorKalMapHelper::Iterator it(m, -1, -1, -1);
  for (; it.ok(); it.next()) {
    names.push_back(it.indexToString("x"));
    positional.push_back(it.absoluteIndexToString("x", 0));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"x(1)(\"a\")", "x(1)(\"b.c\")", "x(2)(\"a\")", "x(2)(\"b.c\")"}));
  EXPECT_EQ(positional, (std::vector<std::string>{"x#0#0", "x#0#1", "x#1#0", "x#1#1"}));

  // Big arrays are named by positions: in parentheses with the consistent-dump flag.
  QorKalMapHelper::Iterator big(m, 4, 0, -1, -1);
  EXPECT_TRUE(big.isBig());
  EXPECT_STREQ(big.indexToString("x"), "x#0#0");
  QorKalMapHelper::Iterator bigConsistent(m, 4, 1, -1, -1);
  bigConsistent.next();
  EXPECT_STREQ(bigConsistent.indexToString("x"), "x(0)(1)");
  // A threshold of -1 never makes an array big.
  QorKalMapHelper::Iterator never(m, -1, -1, -1);
  EXPECT_FALSE(never.isBig());
}

TEST_F(MapHelperTest, ItemArraysAndBadPositions) {
  QorMapI* m = intMap({range(1, 2), range(1, 3)});
  fillCounting(m);
  QorKalMapHelper::Iterator it(m, -1, 4, -1);
  ASSERT_TRUE(it.ok());
  EXPECT_EQ(it.getItemMap(), m->getSubMap(1));
  EXPECT_EQ(it.getItemMap()->getAtAbsoluteIndex(it.getAbsoluteItemIndex()).getInt(), 4);

  QorIntArray positions(env, 2);
  positions[0] = 5;
  positions[1] = 0;
  EXPECT_THROW(QorKalMapHelper::Iterator::GetItemMap(m, positions), QorMapOutOfBoundException);
  positions.end();
}

TEST_F(MapHelperTest, AccessByIndexValues) {
  QorMapI* m = intMap({range(1, 2), symbols({"a", "b"})});
  fillCounting(m);
  QorKalMapHelper::AccessI access(e(), m);
  EXPECT_EQ(access.getDepth(), 0);
  QorKalMapHelper::AccessI row(&access, QorKalObject(2L));
  EXPECT_EQ(row.getDepth(), 1);
  EXPECT_EQ(row.getItem(QorKalObject(QorSymbol(sym("a")))).getInt(), 2);
  EXPECT_EQ(row.getItem(QorKalObject(QorSymbol(sym("b")))).getInt(), 3);
  EXPECT_TRUE(access.isKalRefCounted());
  EXPECT_STREQ(access.getRttiTypeName(), "QorKalMapHelper::AccessI");
  // An index value outside its index set.
  QorKalMapHelper::AccessI other(&access, QorKalObject(7L));
  EXPECT_THROW(other.getItem(QorKalObject(QorSymbol(sym("a")))), QorMapOutOfBoundException);
}

TEST_F(MapHelperTest, AccessByPositions) {
  QorMapI* m = intMap({range(1, 2), range(5, 7)});
  fillCounting(m);
  m->setName("m");
  QorKalMapHelper::AbsoluteAccessI access(e(), m);
  QorKalMapHelper::AbsoluteAccessI row(&access, 1);
  EXPECT_EQ(row.getItem(2).getInt(), 5);
  row.setItem(0, QorKalObject(42L));
  EXPECT_EQ(m->getSubMap(1)->getAtAbsoluteIndex(0).getInt(), 42);
  std::ostringstream name;
  row.printName(name);
  EXPECT_EQ(name.str(), "m(2)");
  EXPECT_STREQ(access.getRttiTypeName(), "QorKalMapHelper::AbsoluteAccessI");

  QorKalMapHelper::AbsoluteAccessI deep(&row, 1);
  EXPECT_EQ(messageOf([&] { deep.getItem(0); }),
            "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to size of array");
  EXPECT_EQ(messageOf([&] { QorKalMapHelper::AbsoluteAccessI beyond(&deep, 0); }),
            "ASSERT FAILED: X& QorArray::operator[] (QorInt i) : Out of bounds operation: index superior to size of array");
  // Only arrays of tuples number their rows.
  EXPECT_THROW(row.getAbsoluteIndex(0), QorKalAssertFailed);
  QorKalMapHelper::AbsoluteAccessI none(e(), nullptr);
  EXPECT_EQ(messageOf([&] { none.getAbsoluteIndex(0); }),
            "Can not use QorKalMapHelper::AbsoluteAccessI::getAbsoluteIndex");
}

TEST_F(MapHelperTest, ValuesToIndexValuesAndBack) {
  QorKalObject l = QorKalMapHelper::ToMapIndex(QorKalValue::Long(3), e());
  EXPECT_EQ(l.getType(), QorObjectBase::Int);
  EXPECT_EQ(l.getInt(), 3);
  QorKalObject d = QorKalMapHelper::ToMapIndex(QorKalValue::Double(2.5), e());
  EXPECT_EQ(d.getType(), QorObjectBase::Num);
  EXPECT_EQ(d.getNum(), 2.5);
  QorKalObject s = QorKalMapHelper::ToMapIndex(QorKalValue::String("a"), e());
  EXPECT_EQ(s.getType(), QorObjectBase::Symbol);
  EXPECT_EQ(s.getPointer(), sym("a"));
  QorKalObject text = QorKalMapHelper::ToMapIndex(QorKalValue::String("a"), nullptr);
  EXPECT_EQ(text.getType(), QorObjectBase::String);
  std::ostringstream both;
  QorKalMapHelper::PrintIndex(both, s, 0);
  QorKalMapHelper::PrintIndex(both, text, 0);
  EXPECT_EQ(both.str(), "\"a\"\"a\"");
  EXPECT_NE(messageOf([&] { QorKalMapHelper::ToMapIndex(QorKalValue::Pointer(nullptr), e()); })
                .find("unsupported map index"),
            std::string::npos);

  QorKalValue back = QorKalMapHelper::FromMapItem(QorKalObject(QorSymbol(sym("b"))));
  EXPECT_EQ(back.getTag(), QorKalValue::STRING);
  EXPECT_STREQ(back.getString(), "b");
  EXPECT_EQ(QorKalMapHelper::FromMapItem(QorKalObject(7L)).getLong(), 7);
  EXPECT_EQ(QorKalMapHelper::FromMapItem(QorKalObject(1.25)).getDouble(), 1.25);
  EXPECT_STREQ(QorKalMapHelper::FromMapItem(QorKalObject("t")).getString(), "t");
  QorMapI* m = intMap({range(1, 1)});
  QorKalValue pointer = QorKalMapHelper::FromMapItem(QorKalObject(m));
  EXPECT_EQ(pointer.getTag(), QorKalValue::POINTER);
  EXPECT_EQ(pointer.getPointer(), m);
  EXPECT_FALSE(pointer.hasType());
}

TEST_F(MapHelperTest, ObjectsBecomeIndexValuesOfTheirKind) {
  auto* index = new (e()) QorIntIndexI(e());
  auto* var = new (e()) QorNumVarI(e(), 0.0, 1.0, QORFLOAT);
  QorIntRangeI* set = range(1, 3);
  EXPECT_EQ(QorKalMapHelper::ToMapIndex(QorKalValue::Pointer(index), e()).getType(), 7u);
  EXPECT_EQ(QorKalMapHelper::ToMapIndex(QorKalValue::Pointer(var), e()).getType(), 5u);
  QorKalObject collection = QorKalMapHelper::ToMapIndex(QorKalValue::Pointer(set), e());
  EXPECT_EQ(collection.getType(), QorObjectBase::IntCollection);
  EXPECT_EQ(collection.getPointer(), set);
  // An expression item comes back as the object itself.
  QorKalValue back = QorKalMapHelper::FromMapItem(QorKalObject(QorIntExprArg(index)));
  EXPECT_EQ(back.getTag(), QorKalValue::POINTER);
  EXPECT_EQ(back.getPointer(), index);
}

TEST_F(MapHelperTest, CopyItemsFlattensRowMajor) {
  QorMapI* ints = intMap({range(1, 2), range(1, 2)});
  fillCounting(ints);
  QorNumArray floats(env, 0);
  QorKalMapHelper::CopyItems(ints, &floats);
  ASSERT_EQ(floats.getSize(), 4);
  for (long i = 0; i < 4; ++i) EXPECT_EQ(floats[i], (double)i);
  QorIntArray again(env, 0);
  QorKalMapHelper::CopyItems(ints, &again);
  EXPECT_EQ(again.getSize(), 4);
  EXPECT_EQ(again[3], 3);

  QorMapI* nums = numMap({range(1, 2)});
  QorIntArray refused(env, 0);
  EXPECT_EQ(messageOf([&] { QorKalMapHelper::CopyItems(nums, &refused); }),
            "cannot use an array of floats as an array of integers");
  EXPECT_EQ(refused.getSize(), 0);

  QorMapI* target = intMap({range(1, 2), range(1, 2)});
  QorKalMapHelper::CopyItems(static_cast<QorAbstractMapI*>(ints), static_cast<QorAbstractMapI*>(target));
  EXPECT_EQ(target->getSubMap(1)->getAtAbsoluteIndex(1).getInt(), 3);
  EXPECT_THROW(QorKalMapHelper::CopyItems(static_cast<QorNumCollectedMapI*>(nullptr), &again), QorKalInternal);
  floats.end();
  again.end();
  refused.end();
}

// Counts and names the items it visits.
class NamingInitializer : public QorKalMapHelper::Initializer {
 public:
  NamingInitializer(QorEnvI* env, QorMapI* array, long threshold)
      : Initializer(env, QorKalType::INT_ARRAY), _array(array), _threshold(threshold) {}
  long getThreshold() const override { return _threshold; }
  long isConsistentDump() const override { return 0; }
  QorMapI* getMap() const override { return _array; }
  void initItem(QorMapI* itemArray, long position) override {
    names.push_back(getName("a"));
    itemArray->setAtAbsoluteIndex(position, QorKalObject((long)names.size()));
    if (failAt == (long)names.size()) throw QorWrongUsage("stop");
  }
  std::vector<std::string> names;
  long failAt = -1;

 private:
  QorMapI* _array;
  long _threshold;
};

TEST_F(MapHelperTest, InitializerVisitsEveryItem) {
  QorMapI* m = intMap({range(1, 2), range(3, 4)});
  NamingInitializer init(e(), m, -1);
  QorKalValue value = init.initialize();
  EXPECT_EQ(value.getPointer(), m);
  EXPECT_EQ(value.getType(), &QorKalType::INT_ARRAY);
  EXPECT_EQ(init.getCount(), 4);
  EXPECT_EQ(init.names, (std::vector<std::string>{"a(1)(3)", "a(1)(4)", "a(2)(3)", "a(2)(4)"}));
  EXPECT_EQ(m->getSubMap(1)->getAtAbsoluteIndex(1).getInt(), 4);
  EXPECT_THROW(init.getName("a"), QorKalAssertFailed);

  // A failing item leaves the items before it and names the failing one.
  QorMapI* other = intMap({range(1, 3)});
  NamingInitializer failing(e(), other, 2);
  failing.failAt = 2;
  EXPECT_THROW(failing.initialize(), QorWrongUsage);
  EXPECT_EQ(failing.getCount(), 1);
  EXPECT_STREQ(failing.getName("a"), "a#1");
  EXPECT_FALSE(failing.isInitializing());

  // An empty array runs no item code.
  QorMapI* empty = intMap({range(1, 0)});
  NamingInitializer none(e(), empty, -1);
  none.initialize();
  EXPECT_EQ(none.getCount(), 0);
  EXPECT_TRUE(none.names.empty());
}

}  // namespace
