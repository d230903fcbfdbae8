#include "catalog_fixture.h"
#include "engine/model/var_nodes.h"

namespace {

using P = QacLaParameter;

struct IntVarCase {
  const char* function;
  std::vector<P> args;
  // Expected: either an error, or bounds, domain and the written form.
  const char* error;
  long lb, ub;
  std::vector<long> domain;
  std::vector<std::string> written;
};

std::vector<std::string> writtenForm(const QacLaParamList& l) {
  std::vector<std::string> out;
  for (const P& p : l) {
    out.push_back(p.kind == P::Range ? std::to_string(p.getMin()) + ".." + std::to_string(p.getMax())
                                     : std::to_string(long(p.getNumber())));
  }
  return out;
}

P attribute(P p) {
  p.setAttribute(QacLaLocation(), "x");
  return p;
}

TEST_F(CatalogFixture, IntegerAndBooleanVariablesFromTheirCalls) {
  const long max = 9007199254740991L;
  const std::vector<IntVarCase> cases = {
      {"intVar", {}, nullptr, -max, max, {}, {}},
      {"boolVar", {}, nullptr, 0, 1, {}, {}},
      {"intVar", {P::range(1, 10)}, nullptr, 1, 10, {}, {"1..10"}},
      {"intVar", {P::number(3), P::number(1), P::number(2), P::number(2)}, nullptr, 1, 3, {1, 2, 3}, {"1..3"}},
      {"intVar", {P::range(1, 3), P::number(7)}, nullptr, 1, 7, {1, 2, 3, 7}, {"1..3", "7"}},
      {"intVar", {P::number(5)}, nullptr, 5, 5, {5}, {"5"}},
      {"intVar", {P::range(5, 4)}, nullptr, 5, 4, {}, {"5..4"}},
      {"_intVar", {P::range(0, 1)}, nullptr, 0, 1, {}, {"0..1"}},
      {"boolVar", {P::number(1)}, nullptr, 1, 1, {}, {"1"}},
      {"boolVar", {P::range(0, 2)}, "331 Invalid domain of a boolVar.", 0, 0, {}, {}},
      {"boolVar", {P::number(2)}, "331 Invalid domain of a boolVar.", 0, 0, {}, {}},
      {"_boolVar", {P::number(-1)}, "331 Invalid domain of a boolVar.", 0, 0, {}, {}},
      {"boolVar", {P::range(5, 4), P::range(7, 6)}, "331 Invalid domain of a boolVar.", 0, 0, {}, {}},
      {"intVar", {P::number(1.5)}, "23 Only integer values are allowed in intVar.", 0, 0, {}, {}},
      {"boolVar", {P::number(0.5)}, "23 Only integer values are allowed in boolVar.", 0, 0, {}, {}},
      {"intVar", {attribute(P::number(1))}, "26 Named parameters are not supported here.", 0, 0, {}, {}},
      {"intVar", {P::pair(1, 2)}, "263 Invalid expression.", 0, 0, {}, {}},
  };
  for (const IntVarCase& c : cases) {
    SCOPED_TRACE(c.function);
    reporter._errors->reset();
    QacLaParamList* list = new QacLaParamList;
    for (const P& p : c.args) list->append(p);
    QacLaObject* v = catalog.parseFunction(QacLaLocation("d.ztr", 2, 1), &reader, *catalog.findOperation(c.function),
                                           list, kCurrent);
    if (c.error) {
      EXPECT_EQ(v, nullptr);
      EXPECT_EQ(errors(), std::vector<std::string>{c.error});
      continue;
    }
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->isType(QacLaType::IntVar));
    EXPECT_TRUE(errors().empty());
    const QacLaIntVar* var = static_cast<const QacLaIntVar*>(v);
    EXPECT_EQ(var->getLB(), c.lb);
    EXPECT_EQ(var->getUB(), c.ub);
    EXPECT_EQ(std::vector<long>(var->getValues(), var->getValues() + var->getValueCount()), c.domain);
    EXPECT_EQ(model.getLocation(v->getId()).line, 2);
    const QacLaSignature* s = catalog.getSignatureFor(v, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, c.function);
    QacLaParamList* back = s->getParameters(nullptr, v);
    EXPECT_EQ(writtenForm(*back), c.written);
    delete back;
  }
  // Two empty ranges give an empty variable.
  QacLaParamList* empty = new QacLaParamList;
  empty->append(P::range(5, 4));
  empty->append(P::range(7, 6));
  QacLaObject* v = catalog.parseFunction(QacLaLocation(), &reader, *catalog.findOperation("intVar"), empty, kCurrent);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(static_cast<const QacLaIntVar*>(v)->getLB(), max);
  EXPECT_EQ(static_cast<const QacLaIntVar*>(v)->getUB(), -max);
}

TEST_F(CatalogFixture, DeclarationsThatCannotComeFromAFile) {
  const struct {
    const char* function;
    const char* error;
  } cases[] = {
      {"customConstraint", "135 Custom constraint cannot be read from a file."},
      {"blackbox", "135 Custom constraint cannot be read from a file."},
      {"transitionMatrix", nullptr},
  };
  for (const auto& c : cases) {
    reporter._errors->reset();
    QacLaParamList* list = new QacLaParamList;
    list->append(P::number(1));
    EXPECT_EQ(catalog.parseFunction(QacLaLocation("d.ztr", 5, 2), &reader, *catalog.findOperation(c.function), list,
                                    kCurrent),
              nullptr);
    EXPECT_EQ(errors(), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  }
  const struct {
    QacLaObject* (*create)(QacLaModel*, const char*, const QacLaLocation&, const QacLaParamList*);
    const char* error;
  } custom[] = {
      {QacLaCatalog::createCustomVarEval, "205 Custom variable evaluator cannot be read from a file."},
      {QacLaCatalog::createCustomValueEval, "206 Custom value evaluator cannot be read from a file."},
      {QacLaCatalog::createCustomVarChooser, "207 Custom variable chooser cannot be read from a file."},
      {QacLaCatalog::createCustomValueChooser, "208 Custom value chooser cannot be read from a file."},
  };
  for (const auto& c : custom) {
    reporter._errors->reset();
    QacLaParamList none;
    EXPECT_EQ(c.create(&model, "f", QacLaLocation("d.ztr", 5, 2), &none), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{c.error});
  }
}

TEST_F(CatalogFixture, EqMarkersMarkAVariable) {
  QacLaObject* x = model.createPersistentIntVar(0, 10, 0, nullptr);
  QacLaParamList* list = new QacLaParamList;
  list->append(P::number(4));
  list->append(P::node(x));
  QacLaObject* m = catalog.parseFunction(QacLaLocation(), &reader, *catalog.findOperation("_eqMarker"), list, kCurrent);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->isType(QacLaType::EqMarker));
  double v;
  EXPECT_TRUE(QacLaConstantValue(m->getChild(0), v));
  EXPECT_EQ(v, 4);
  const QacLaSignature* s = catalog.getSignatureFor(m, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->doCheckObject(m));
  QacLaParamList* back = s->getParameters(nullptr, m);
  ASSERT_EQ(back->getCount(), 2);
  EXPECT_EQ((*back)[1].getNode(), x);
  delete back;

  QacLaParamList* bad = new QacLaParamList;
  bad->append(P::number(4));
  bad->append(P::number(5));
  EXPECT_EQ(catalog.parseFunction(QacLaLocation(), &reader, *catalog.findOperation("_eqMarker"), bad, kCurrent),
            nullptr);
  EXPECT_EQ(errors(), std::vector<std::string>{"263 Invalid expression."});
}

}  // namespace
