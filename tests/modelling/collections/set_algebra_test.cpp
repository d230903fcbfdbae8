// Set algebra in the three sort senses, the sorted index intersection, the
// sort elements and the symbol-set handle.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/collections/range.h"
#include "modelling/collections/set_algebra.h"

namespace {

using Sense = QorDataCollection::SortSense;
constexpr Sense U = QorDataCollection::Unsorted, A = QorDataCollection::Ascending, D = QorDataCollection::Descending;

class SetAlgebra : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_COLLATE, "C"); }
  void TearDown() override {
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) delete *it;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  template <class S>
  S* keep(S* s) {
    owned.push_back(s);
    return s;
  }
  QorIntSetI* ints(Sense sense, std::vector<long> values) {
    auto* s = keep(QorAdvCollectionHelper::newIntSet(e(), sense));
    for (long v : values) s->addWithoutSort(v);
    s->sort(1);
    return s;
  }
  QorAnySetI* words(Sense sense, std::vector<const char*> texts) {
    auto* s = keep(QorAdvCollectionHelper::newSymbolSet(e(), sense));
    for (const char* t : texts) s->addWithoutSort(e()->makeSymbol(t));
    s->sort(1);
    return s;
  }
  static std::vector<long> values(const QorIntSetI* s) {
    std::vector<long> out;
    for (long i = 0; i < s->getSize(); ++i) out.push_back(s->getValue(i));
    return out;
  }
  static std::vector<std::string> texts(const QorAnySetI* s) {
    std::vector<std::string> out;
    for (long i = 0; i < s->getSize(); ++i) out.push_back(static_cast<QorSymbolI*>(s->getValue(i))->getName());
    return out;
  }
  QorEnv env;
  std::vector<QorDataCollectionI*> owned;
};

using IntOp = QorIntSetI* (*)(QorIntSetI*, QorIntSetI*, Sense);

TEST_F(SetAlgebra, IntegerOperationsInEachSense) {
  struct Case {
    const char* what;
    IntOp op;
    Sense left, right, result;
    std::vector<long> a, b, expected;
  };
  const std::vector<Case> cases = {
      {"concatenation", QorUnion, A, A, A, {1, 2, 3}, {4, 5}, {1, 2, 3, 4, 5}},
      {"concatenation, second first", QorUnion, A, A, A, {4, 5}, {1, 2, 3}, {1, 2, 3, 4, 5}},
      {"shared boundary", QorUnion, A, A, A, {1, 3}, {3, 5}, {1, 3, 5}},
      {"extreme values", QorUnion, A, A, A, {LONG_MAX}, {-1}, {-1, LONG_MAX}},
      {"descending", QorUnion, D, D, D, {9, 8}, {3, 1}, {9, 8, 3, 1}},
      {"descending, second first", QorUnion, D, D, D, {3, 1}, {9, 8}, {9, 8, 3, 1}},
      {"mixed operands", QorUnion, A, U, A, {2, 4}, {5, 2, 1}, {1, 2, 4, 5}},
      {"unsorted union", QorUnion, U, U, U, {5, 1}, {1, 7, 2}, {5, 1, 7, 2}},
      {"empty union", QorUnion, A, A, A, {}, {}, {}},
      {"inter disjoint below", QorInter, A, A, A, {1, 2}, {5, 6}, {}},
      {"inter disjoint above", QorInter, A, A, A, {5, 6}, {1, 2}, {}},
      {"inter merge", QorInter, A, A, A, {2, 4, 6}, {1, 2, 3, 4}, {2, 4}},
      {"inter both senses", QorInter, A, D, A, {1, 2, 3, 4}, {4, 3, 9}, {3, 4}},
      {"inter descending merge", QorInter, D, D, D, {6, 4, 2}, {4, 3, 2, 1}, {4, 2}},
      {"inter empty", QorInter, A, A, D, {}, {1}, {}},
      {"inter unsorted", QorInter, U, U, U, {5, 1, 3}, {3, 5}, {5, 3}},
      {"diff", QorExclude, U, U, A, {5, 1, 3}, {3}, {1, 5}},
      {"diff unsorted", QorExclude, U, U, U, {5, 1, 3}, {3}, {5, 1}},
      {"symdiff", QorSymExclude, A, A, D, {1, 2}, {2, 3}, {3, 1}},
      {"symdiff unsorted", QorSymExclude, U, U, U, {1, 2}, {3, 2}, {1, 3}},
      {"sense outside the three", QorSymExclude, A, A, static_cast<Sense>(13), {1, 2}, {2, 3}, {3, 1}},
  };
  for (const Case& c : cases) {
    QorIntSetI* a = ints(c.left, c.a);
    QorIntSetI* b = ints(c.right, c.b);
    QorIntSetI* r = keep(c.op(a, b, c.result));
    EXPECT_EQ(values(r), c.expected) << c.what;
    EXPECT_NE(r, a) << c.what;
    EXPECT_NE(r, b) << c.what;
    const long sense = c.result == U ? U : c.result == A ? A : D;
    EXPECT_EQ(r->getSortSense(), sense) << c.what;
    // The result's index finds every item.
    for (long i = 0; i < r->getSize(); ++i) EXPECT_EQ(r->getIndex(r->getValue(i)), i) << c.what;
  }
}

TEST_F(SetAlgebra, FloatsCompareExactly) {
  auto* a = keep(QorAdvCollectionHelper::newNumSet(e(), A));
  auto* b = keep(QorAdvCollectionHelper::newNumSet(e(), A));
  a->add(0.3);
  b->add(0.1 + 0.2);
  QorNumSetI* r = keep(QorUnion(a, b, A));
  ASSERT_EQ(r->getSize(), 2);
  EXPECT_LT(r->getValue(0), r->getValue(1));
  EXPECT_EQ(keep(QorInter(a, b, D))->getSize(), 0);
}

TEST_F(SetAlgebra, SymbolsFollowTheCollationOfTheirTexts) {
  QorAnySetI* a = words(U, {"pear", "banana"});
  QorAnySetI* b = words(U, {"apple", "banana"});
  a->setItemKind(QorDataCollection::AnySet);
  b->setItemKind(QorDataCollection::AnySet);
  EXPECT_EQ(texts(keep(QorUnion(a, b, A))), (std::vector<std::string>{"apple", "banana", "pear"}));
  EXPECT_EQ(texts(keep(QorUnion(a, b, D))), (std::vector<std::string>{"pear", "banana", "apple"}));
  EXPECT_EQ(texts(keep(QorSymExclude(a, b, A))), (std::vector<std::string>{"apple", "pear"}));
  EXPECT_EQ(texts(keep(QorUnion(a, b, U))), (std::vector<std::string>{"pear", "banana", "apple"}));
  // A sense-10 operation marks both operands as symbol sets.
  EXPECT_TRUE(a->isSymbolSet());
  EXPECT_TRUE(b->isSymbolSet());
  QorAnySetI* sa = words(A, {"cherry", "apple"});
  QorAnySetI* sb = words(A, {"date", "banana", "cherry"});
  EXPECT_EQ(texts(keep(QorInter(sa, sb, A))), (std::vector<std::string>{"cherry"}));
  EXPECT_EQ(texts(keep(QorUnion(sa, sb, A))), (std::vector<std::string>{"apple", "banana", "cherry", "date"}));
}

TEST_F(SetAlgebra, SortedIndexIntersection) {
  QorEnv en(e());
  auto array = [&](std::vector<long> v) {
    QorIntArray a(en, 0);
    for (long x : v) a.add(x);
    return a;
  };
  auto listOf = [](QorIntArray a) {
    std::vector<long> out;
    for (long i = 0; i < a.getSize(); ++i) out.push_back(a[i]);
    return out;
  };
  std::vector<QorIntArray> arrays;
  auto make = [&](std::vector<long> v) {
    arrays.push_back(array(v));
    return arrays.back();
  };
  EXPECT_EQ(intersectAscSortedIndex(en, QorIntArray(), make({1, 2})).getImpl(), nullptr);
  EXPECT_EQ(intersectAscSortedIndex(en, make({}), make({1, 2})).getImpl(), nullptr);
  EXPECT_EQ(intersectAscSortedIndex(en, make({1, 2, 3}), make({4, 5})).getImpl(), nullptr);
  EXPECT_EQ(intersectDescSortedIndex(en, make({5, 4}), make({3, 2, 1})).getImpl(), nullptr);
  QorIntArray r1 = intersectAscSortedIndex(en, make({2, 4, 6}), make({1, 2, 3, 4}));
  QorIntArray r2 = intersectAscSortedIndex(en, make({1, 2, 3, 4}), make({2, 4, 6}));
  EXPECT_EQ(listOf(r1), (std::vector<long>{2, 4}));
  EXPECT_EQ(listOf(r2), (std::vector<long>{2, 4}));
  std::vector<long> thousand;
  for (long i = 0; i < 1000; ++i) thousand.push_back(i);
  QorIntArray r3 = intersectAscSortedIndex(en, make(thousand), make({500, 700}));
  EXPECT_EQ(listOf(r3), (std::vector<long>{500, 700}));
  QorIntArray r4 = intersectAscSortedIndex(en, make({1, 1, 2}), make({1, 2, 2}));
  EXPECT_EQ(listOf(r4), (std::vector<long>{1, 2}));
  for (QorIntArray a : {r1, r2, r3, r4}) a.end();
  for (QorIntArray& a : arrays) a.end();
}

TEST_F(SetAlgebra, SortElementsOrderKeysLexicographically) {
  QorArray<QorSortElement> elements(e(), 0);
  const std::vector<std::pair<long, double>> keys = {{1, 2.0}, {1, 0.5}, {0, 9.0}, {LONG_MAX, 0}, {LONG_MIN, 0}};
  for (size_t i = 0; i < keys.size(); ++i) {
    QorArrayI* k = QorNewSortKeys(e(), 0);
    k->add<QorElementComparator*>(new (e()) QorNumberElementComparator<long>(e(), keys[i].first));
    k->add<QorElementComparator*>(new (e()) QorNumberElementComparator<double>(e(), keys[i].second));
    elements.add(QorSortElement{k, (long)i});
  }
  QorSortElement::sort(elements, 0, elements.getSize() - 1);
  std::vector<long> order;
  for (long i = 0; i < elements.getSize(); ++i) order.push_back(elements[i].index);
  EXPECT_EQ(order, (std::vector<long>{4, 2, 1, 0, 3}));
  elements.end();

  // Symbols c, a, b; then all keys equal, and an element with no key: the sort ends.
  QorArray<QorSortElement> symbols(e(), 0);
  for (const char* t : {"c", "a", "b"}) {
    QorArrayI* k = QorNewSortKeys(e(), 0);
    k->add<QorElementComparator*>(new (e()) QorSymbolElementComparator(e(), e()->makeSymbol(t)));
    symbols.add(QorSortElement{k, symbols.getSize()});
  }
  QorSortElement::sort(symbols, 0, 2);
  EXPECT_EQ(symbols[0].index, 1);
  EXPECT_EQ(symbols[1].index, 2);
  EXPECT_EQ(symbols[2].index, 0);
  symbols.end();

  QorArray<QorSortElement> same(e(), 0);
  for (long i = 0; i < 6; ++i) {
    QorArrayI* k = QorNewSortKeys(e(), 1);
    if (i != 3) k->at<QorElementComparator*>(0) = new (e()) QorNumberElementComparator<long>(e(), 7);
    same.add(QorSortElement{k, i});
  }
  QorSortElement::sort(same, 0, 5);
  std::vector<bool> seen(6, false);
  for (long i = 0; i < 6; ++i) seen[(size_t)same[i].index] = true;
  EXPECT_EQ(seen, std::vector<bool>(6, true));
  same.end();
}

TEST_F(SetAlgebra, SortedSymbolSetsSortThroughSortElements) {
  QorAnySetI* up = words(A, {"pear", "apple", "fig"});
  QorAnySetI* down = words(D, {"pear", "apple", "fig"});
  EXPECT_EQ(texts(up), (std::vector<std::string>{"apple", "fig", "pear"}));
  EXPECT_EQ(texts(down), (std::vector<std::string>{"pear", "fig", "apple"}));
  down->add(e()->makeSymbol("kiwi"));
  EXPECT_EQ(texts(down), (std::vector<std::string>{"pear", "kiwi", "fig", "apple"}));
  EXPECT_EQ(down->getIndex(e()->makeSymbol("fig")), 2);
}

TEST_F(SetAlgebra, SymbolSetHandle) {
  QorSymbolSet set(QorEnv(e()), 1L);
  keep(set.getImpl());
  EXPECT_TRUE(set.getImpl()->isSymbolSet());
  set.add("a");
  set.add("b");
  set.add("a");
  EXPECT_EQ(set.getSize(), 2);
  set.addWithoutCheck("a");
  EXPECT_EQ(set.getSize(), 3);
  EXPECT_FALSE(set.contains("never-seen-text"));
  EXPECT_FALSE(e()->hasSymbol("never-seen-text"));
  set.remove("other-text");
  EXPECT_TRUE(e()->hasSymbol("other-text"));
  EXPECT_TRUE(set.contains("b"));

  QorSymbolSet two(QorEnv(e()), 0L);
  keep(two.getImpl());
  two.add("a");
  two.add("b");
  std::ostringstream plain, own, base;
  plain << two;
  two.display(own);
  static_cast<const QorHandleSet<QorSymbol, QorSymbolI>&>(two).QorHandleSet::display(base);
  EXPECT_EQ(plain.str(), "[ a b ]");
  EXPECT_EQ(own.str(), "[a, b]");
  EXPECT_EQ(base.str(), "[ a b ]");

  QorSymbolSet up(QorEnv(e()), A), down(QorEnv(e()), D);
  keep(up.getImpl());
  keep(down.getImpl());
  for (const char* t : {"m", "z", "b"}) {
    up.add(t);
    down.add(t);
  }
  EXPECT_EQ(texts(up.getImpl()), (std::vector<std::string>{"b", "m", "z"}));
  EXPECT_EQ(texts(down.getImpl()), (std::vector<std::string>{"z", "m", "b"}));

  QorSymbolSet empty;
  EXPECT_THROW(empty.add("x"), QorEmptyHandleException);
  std::ostringstream sink;
  EXPECT_THROW(sink << empty, QorEmptyHandleException);
}

TEST_F(SetAlgebra, SetsMadeInASortSense) {
  QorEnv en(e());
  QorIntArray items(en, 0);
  for (long v : {3, 1, 3, 2}) items.add(v);
  QorAdvIntSet plain(en, U, items), up(en, A, items), down(en, D, items), empty(en, A, QorIntArray(en, 0));
  for (QorIntSet s : {plain, up, down, empty}) keep(s.getImpl());
  EXPECT_EQ(values(plain.getImpl()), (std::vector<long>{3, 1, 2}));
  EXPECT_EQ(values(up.getImpl()), (std::vector<long>{1, 2, 3}));
  EXPECT_EQ(values(down.getImpl()), (std::vector<long>{3, 2, 1}));
  EXPECT_EQ(empty.getImpl()->getSize(), 0);
  EXPECT_TRUE(empty.getImpl()->isSortedAsc());

  auto* copyUp = keep(static_cast<QorIntSetI*>(QorAdvCollectionHelper::newSet(down.getImpl(), A)));
  auto* copySame = keep(static_cast<QorIntSetI*>(QorAdvCollectionHelper::newSet(down.getImpl(), U)));
  EXPECT_EQ(values(copyUp), (std::vector<long>{1, 2, 3}));
  EXPECT_TRUE(copySame->isSortedDesc());
  EXPECT_EQ(values(copySame), (std::vector<long>{3, 2, 1}));
  auto* range = keep(new (e()) QorIntRangeI(e(), 1, 3));
  try {
    QorAdvCollectionHelper::newSet(range, A);
    FAIL() << "a range is not a set";
  } catch (const QorWrongUsage& x) {
    EXPECT_STREQ(x.getMessage(), "Mixing sets and arrays in tuples.");
  }
  items.end();
}

}  // namespace

namespace {

TEST(SymbolSetSteps, NextPreviousAndTheirCircularForms) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  QorSymbolSet abc(env, 1L), down(env, QorDataCollection::Descending), empty(env, 1L);
  for (const char* t : {"a", "b", "c"}) {
    abc.add(t);
    down.add(t);
  }
  auto sym = [&](const char* t) { return QorSymbol(e->makeSymbol(t)); };
  auto text = [](QorSymbol s) { return std::string(s.getName()); };
  EXPECT_EQ(text(QorNext(abc, sym("a"), 1)), "b");
  EXPECT_EQ(text(QorNextC(abc, sym("c"), 1)), "a");
  EXPECT_EQ(text(QorPreviousC(abc, sym("a"), 1)), "c");
  EXPECT_EQ(text(QorNextC(abc, sym("a"), 7)), "b");
  EXPECT_EQ(text(QorPrevious(abc, sym("b"), -1)), "c");
  EXPECT_EQ(text(QorNext(abc, sym("b"), 0)), "b");
  EXPECT_EQ(text(QorNext(down, sym("c"), 1)), "b");
  EXPECT_EQ(text(QorFirst(down)), "c");
  EXPECT_EQ(text(QorLast(abc)), "c");
  EXPECT_THROW(QorNext(abc, sym("c"), 1), QorOperatorNextElementNotFoundException);
  EXPECT_THROW(QorNext(abc, sym("zz"), 0), QorCollectionElementNotFoundException);
  EXPECT_THROW(QorFirst(empty), QorFirstLastElementNotFoundException);
  for (QorSymbolSet s : {abc, down, empty}) delete s.getImpl();
  env.end();
}

}  // namespace

namespace {

TEST(CollectionViews, SymbolSetViewMarksTheSetAndRefusesOtherKinds) {
  QorEnv env;
  QorEnvI* e = env.getImpl();
  auto* items = new (e) QorAnySetI(e, true);
  auto* ints = new (e) QorIntSetI(e, true);
  EXPECT_FALSE(items->isSymbolSet());
  QorSymbolSet view = QorAdvCollectionHelper::asSymbolSet(QorDiscreteDataCollection(items));
  EXPECT_EQ(view.getImpl(), items);
  EXPECT_TRUE(items->isSymbolSet());
  try {
    QorAdvCollectionHelper::asSymbolSet(QorDiscreteDataCollection(ints));
    FAIL() << "an integer set is not a symbol set";
  } catch (const QorWrongUsage& x) {
    EXPECT_STREQ(x.getMessage(), "Collection is not of the correct type");
  }
  delete items;
  delete ints;
  env.end();
}

}  // namespace
