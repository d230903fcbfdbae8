#include <sstream>
#include <vector>

#include "fixture.h"

namespace {

std::vector<long> domainOf(const QacLaIntVar* v) {
  if (!v->hasList()) {
    std::vector<long> all;
    for (long i = v->getLB(); i <= v->getUB(); ++i) all.push_back(i);
    return all;
  }
  return std::vector<long>(v->getValues(), v->getValues() + v->getValueCount());
}

TEST_F(LaModelTest, IntVarBuildersPickSubtypeAndFlavor) {
  struct Case {
    QacLaIntVar* v;
    unsigned subtype;
    QacLaFlavor flavor;
    bool persistent;
  } cases[] = {
      {model.createIntVar(0, 1, 0, nullptr), 3, QacLaFlavor::BoolExpr, false},
      {model.createIntVar(1, 1, 0, nullptr), 3, QacLaFlavor::BoolExpr, false},
      {model.createIntVar(-1, 1, 0, nullptr), 1, QacLaFlavor::IntExpr, false},
      {model.createIntVar(0, 2, 0, nullptr), 1, QacLaFlavor::IntExpr, false},
      {model.createVerbatimIntermediateIntVar(0, 1, 0, nullptr), 1, QacLaFlavor::IntExpr, false},
      {model.createPersistentIntVar(0, 1, 0, nullptr), 0, QacLaFlavor::IntExpr, true},
      {model.createPersistentBoolVar(0, 1), 2, QacLaFlavor::BoolExpr, true},
      {model.createIntermediateBoolVar(0, 1), 3, QacLaFlavor::BoolExpr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v->getSubtype(), c.subtype) << c.v->getId();
    EXPECT_EQ(c.v->getFlavor(), c.flavor) << c.v->getId();
    EXPECT_EQ(c.v->isPersistent(), c.persistent) << c.v->getId();
  }
  QacLaFloatVar* f = model.createFloatVar(0, 2.5);
  EXPECT_EQ(f->getSubtype(), 1u);
  EXPECT_EQ(f->getFlavor(), QacLaFlavor::FloatExpr);
  EXPECT_EQ(model.createPersistentFloatVar(0, 1)->getSubtype(), 0u);
}

TEST_F(LaModelTest, CreateDomainSortsAndDeduplicates) {
  long values[] = {3, 1, 3, 2, 1};
  long n = 0;
  long* list = model.createDomain(5, values, n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(list[-1], 4);
  EXPECT_EQ(std::vector<long>(list, list + 3), (std::vector<long>{1, 2, 3}));
  model.freeDomain(list);
}

TEST_F(LaModelTest, DomainOperations) {
  using Op = void (*)(QacLaIntVar*);
  struct Case {
    const char* what;
    long lb, ub;
    std::vector<long> list;
    Op op;
    std::vector<long> expected;
    bool inconsistent;
  } cases[] = {
      {"remove 5", 1, 10, {}, [](QacLaIntVar* v) { v->remove(5); }, {1, 2, 3, 4, 6, 7, 8, 9, 10}, false},
      {"remove ends", 1, 10, {}, [](QacLaIntVar* v) { v->remove(1), v->remove(10); }, {2, 3, 4, 5, 6, 7, 8, 9}, false},
      {"remove outside", 1, 10, {}, [](QacLaIntVar* v) { v->remove(0), v->remove(11); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       false},
      {"remove inside interval", 1, 10, {}, [](QacLaIntVar* v) { v->removeInterval(3, 4); },
       {1, 2, 5, 6, 7, 8, 9, 10}, false},
      {"remove low interval", 1, 10, {}, [](QacLaIntVar* v) { v->removeInterval(0, 4); }, {5, 6, 7, 8, 9, 10}, false},
      {"remove high interval", 1, 10, {}, [](QacLaIntVar* v) { v->removeInterval(8, 20); }, {1, 2, 3, 4, 5, 6, 7}, false},
      {"remove all interval", 1, 10, {}, [](QacLaIntVar* v) { v->removeInterval(0, 20); }, {}, true},
      {"remove last value", 5, 5, {5}, [](QacLaIntVar* v) { v->remove(5); }, {}, true},
      {"lower bound", 1, 7, {1, 3, 7}, [](QacLaIntVar* v) { v->lowerBound(4); }, {7}, false},
      {"lower bound empties", 1, 7, {1, 3, 7}, [](QacLaIntVar* v) { v->lowerBound(8); }, {}, true},
      {"upper bound", 1, 7, {1, 3, 7}, [](QacLaIntVar* v) { v->upperBound(3); }, {1, 3}, false},
      {"upper bound between", 1, 7, {1, 3, 7}, [](QacLaIntVar* v) { v->upperBound(5); }, {1, 3}, false},
      {"upper bound empties", 1, 7, {1, 3, 7}, [](QacLaIntVar* v) { v->upperBound(0); }, {}, true},
      {"intersect list", 1, 7, {1, 3, 7}, [](QacLaIntVar* v) {
         long k[] = {3, 9};
         v->intersect(2, k);
       }, {3}, false},
      {"intersect empties", 1, 7, {1, 3, 7}, [](QacLaIntVar* v) {
         long k[] = {5};
         v->intersect(1, k);
       }, {}, true},
      {"intersect bounds", 0, 5, {}, [](QacLaIntVar* v) {
         long k[] = {2, 4, 9};
         v->intersect(3, k);
       }, {2, 4}, false},
      {"set domain", 0, 5, {}, [](QacLaIntVar* v) {
         long k[] = {9, 4};
         v->setDomain(2, k);
       }, {4, 9}, false},
      {"set empty domain", 0, 2, {}, [](QacLaIntVar* v) { v->setDomain(0, nullptr); }, {0, 1, 2}, true},
      {"remove sorted list", 1, 6, {}, [](QacLaIntVar* v) {
         long k[] = {-3, 2, 4, 40};
         v->remove(4, k);
       }, {1, 3, 5, 6}, false},
  };
  for (const Case& c : cases) {
    QacLaModel m(nullptr, nullptr, "vars");
    QacLaIntVar* v = m.createIntVar(c.lb, c.ub, long(c.list.size()), c.list.data());
    c.op(v);
    if (!c.expected.empty() || !c.inconsistent) {
      EXPECT_EQ(domainOf(v), c.expected) << c.what;
      if (!c.expected.empty()) {
        EXPECT_EQ(v->getLB(), c.expected.front()) << c.what;
        EXPECT_EQ(v->getUB(), c.expected.back()) << c.what;
      }
    }
    EXPECT_EQ(m.getAddedFalseCount(), c.inconsistent ? 1 : 0) << c.what;
  }
}

TEST_F(LaModelTest, RemovingOutsideAllocatesNoList) {
  QacLaIntVar* v = model.createIntVar(1, 10, 0, nullptr);
  v->remove(0);
  v->remove(11);
  EXPECT_FALSE(v->hasList());
}

TEST_F(LaModelTest, EmptyingTwiceAddsOneFalse) {
  long l[] = {1, 3, 7};
  QacLaIntVar* v = model.createIntVar(1, 7, 3, l);
  v->lowerBound(8);
  QacLaIntVar* w = model.createIntVar(1, 2, 0, nullptr);
  w->removeInterval(0, 5);
  EXPECT_EQ(model.getNbOfType(QacLaType::False), 1);
}

TEST_F(LaModelTest, DomainQueries) {
  long a[] = {1, 10}, b[] = {2, 9};
  QacLaIntVar* ends = model.createIntVar(1, 10, 2, a);
  QacLaIntVar* mid = model.createIntVar(2, 9, 0, nullptr);
  QacLaIntVar* mid2 = model.createIntVar(2, 9, 2, b);
  EXPECT_TRUE(ends->canBeEqualTo(mid));
  EXPECT_FALSE(ends->canBeEqualTo(mid2));
  EXPECT_TRUE(ends->isInDomain(10));
  EXPECT_FALSE(ends->isInDomain(5));
  EXPECT_TRUE(mid->isInDomain(5));
  EXPECT_FALSE(ends->containsValueInInterval(2, 9));
  EXPECT_TRUE(ends->containsValueInInterval(9, 12));
  EXPECT_EQ(ends->getIndex(0), 0);
  EXPECT_EQ(ends->getIndex(5), 1);
  EXPECT_EQ(ends->getIndex(11), 2);
  QacLaIntVar* c = model.createIntVar(0, 20, 0, nullptr);
  c->intersect(mid2);
  EXPECT_EQ(domainOf(c), (std::vector<long>{2, 9}));
}

TEST_F(LaModelTest, VariableDisplay) {
  QacLaModel m(nullptr, nullptr, "display");
  for (int i = 0; i < 3; ++i) m.createTrue();
  QacLaFloatVar* f = m.createFloatVar(0, 2.5);
  for (int i = 0; i < 8; ++i) m.createTrue();
  QacLaIntVar* v = m.createIntVar(0, 5, 0, nullptr);
  QacLaIntVar* named = m.createIntVar(0, 5, 0, nullptr, "x");
  std::ostringstream out;
  f->display(out);
  out << "|";
  v->display(out);
  out << "|";
  named->display(out);
  EXPECT_EQ(out.str(), "FloatVar(3)[0...2.5]|IntVar(12)[0...5]|x");
}

}  // namespace
