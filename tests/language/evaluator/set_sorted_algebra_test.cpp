// Set algebra in the three orders through the modelling and evaluator layers:
// union, inter, exclude and symExclude of constant sets, with the sort sense
// of the expression (10 as given, 11 ascending, 12 descending).
#include <string>
#include <vector>

#include "extract_fixture.h"
#include "language/tuples/set_binary_ops.h"
#include "language/tuples/set_expr_args.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/notifier.h"
#include "modelling/collections/set.h"
#include "modelling/collections/sorted_set.h"
#include "modelling/env/symbol.h"

namespace {

enum Op { Union = 0, Inter = 1, Exclude = 2, SymExclude = 3 };

class SortedAlgebraTest : public ExtractTest {
 protected:
  QorIntCollectionConstI* ints(std::vector<long> values, QorDataCollection::SortSense sense = QorDataCollection::Unsorted) {
    QorIntSetI* s = QorAdvCollectionHelper::newIntSet(e(), sense);
    for (long v : values) s->add(v);
    return new (e()) QorIntCollectionConstI(e(), s, 1);
  }
  // Only sorted and reversed sets carry a sort property; others keep the operands' order.
  QorExtractableI* sorted(QorExtractableI* x, QorDataCollection::SortSense sense) {
    if (sense == QorDataCollection::Unsorted) return x;
    QorGenAlloc* alloc = e()->getGeneralAllocator();
    x->addProperty(new (alloc) QorSortSetPropertyI(alloc, sense));
    return x;
  }
  std::vector<long> values(QorExtractableI* x) {
    QorIntCollection set = QorAdvModelEvaluator(ev).evaluate(QorIntCollectionExprArg(static_cast<QorIntCollectionExprI*>(x)));
    std::vector<long> out;
    for (long k = 0; k < set.getImpl()->getSize(); ++k) out.push_back(set.getImpl()->getIntValue(k));
    delete set.getImpl();
    return out;
  }
};

TEST_F(SortedAlgebraTest, OperationsGiveTheirSetInTheSenseAsked) {
  using S = QorDataCollection::SortSense;
  const S asc = QorDataCollection::Ascending, desc = QorDataCollection::Descending;
  const long big = 9007199254740991L;
  struct Case {
    const char* title;
    Op op;
    std::vector<long> a, b;
    S sense;
    std::vector<long> expected;
  } cases[] = {
      {"ascending union, lower first", Union, {1, 2, 3}, {4, 5}, asc, {1, 2, 3, 4, 5}},
      {"ascending union, higher first", Union, {4, 5}, {1, 2, 3}, asc, {1, 2, 3, 4, 5}},
      {"ascending union sharing an item", Union, {1, 3}, {3, 5}, asc, {1, 3, 5}},
      {"ascending union at the ends of the integers", Union, {big}, {-1}, asc, {-1, big}},
      {"descending union", Union, {9, 8}, {3, 1}, desc, {9, 8, 3, 1}},
      {"descending union, other order", Union, {3, 1}, {9, 8}, desc, {9, 8, 3, 1}},
      {"union as given", Union, {5, 1, 3}, {0, 1}, QorDataCollection::Unsorted, {5, 1, 3, 0}},
      {"empty union", Union, {}, {}, asc, {}},
      {"intersection with nothing", Inter, {1, 2}, {}, asc, {}},
      {"disjoint intersection", Inter, {1, 2}, {5, 6}, asc, {}},
      {"disjoint intersection, other order", Inter, {5, 6}, {1, 2}, asc, {}},
      {"ascending difference of an unsorted set", Exclude, {5, 1, 3}, {3}, asc, {1, 5}},
      {"descending symmetric difference", SymExclude, {1, 2}, {2, 3}, desc, {3, 1}},
  };
  for (const Case& c : cases) {
    QorExtractableI* x = sorted(QorMakeSetBinary(c.op, ints(c.a), ints(c.b)), c.sense);
    EXPECT_EQ(values(x), c.expected) << c.title;
  }
}

TEST_F(SortedAlgebraTest, OperandsOfTwoSensesMeetInTheSenseAsked) {
  QorExtractableI* x = QorMakeSetBinary(Inter, ints({6, 4, 2}, QorDataCollection::Descending),
                                        ints({2, 3, 4}, QorDataCollection::Ascending));
  EXPECT_EQ(values(sorted(x, QorDataCollection::Ascending)), (std::vector<long>{2, 4}));
  QorExtractableI* y = QorMakeSetBinary(Union, ints({3, 1}, QorDataCollection::Ascending), ints({7, 0, 3}));
  EXPECT_EQ(values(sorted(y, QorDataCollection::Ascending)), (std::vector<long>{0, 1, 3, 7}));
}

TEST_F(SortedAlgebraTest, FloatsAreComparedExactlyAndTextsSortByCollation) {
  auto* floats = new (e()) QorNumSetI(e());
  floats->add(0.3);
  floats->add(0.1 + 0.2);
  EXPECT_EQ(floats->getSize(), 2);

  auto* words = QorAdvCollectionHelper::newSymbolSet(e(), QorDataCollection::Ascending);
  words->add(e()->makeSymbol("banana"));
  words->add(e()->makeSymbol("apple"));
  ASSERT_EQ(words->getSize(), 2);
  EXPECT_STREQ(static_cast<QorSymbolI*>(words->getAnyValue(0))->getName(), "apple");
  auto* back = QorAdvCollectionHelper::newSymbolSet(e(), QorDataCollection::Descending);
  back->add(e()->makeSymbol("apple"));
  back->add(e()->makeSymbol("cherry"));
  back->add(e()->makeSymbol("banana"));
  EXPECT_STREQ(static_cast<QorSymbolI*>(back->getAnyValue(0))->getName(), "cherry");
  EXPECT_STREQ(static_cast<QorSymbolI*>(back->getAnyValue(2))->getName(), "apple");
}

}  // namespace
