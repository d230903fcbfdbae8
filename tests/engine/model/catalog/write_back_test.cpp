// Every overload that builds a node from a call gives, through the node's own
// signature, arguments that build the same node again: what the writer
// prints reads back unchanged.
#include <cmath>
#include <set>
#include <string>

#include "catalog_fixture.h"
#include "engine/core/base/exception.h"
#include "engine/model/var_nodes.h"

namespace {

using F = QacLaFlavor;
using S = QacLaSignature;

class WriteBackTest : public CatalogFixture {
 protected:
  QacLaObject* iv(long lo, long hi) { return model.createIntVar(lo, hi, 0, nullptr); }

  // A real node of the flavor where one exists, else a stand-in.
  QacLaObject* argument(F f) {
    const long ints[] = {1, 2};
    const double floats[] = {1.5, 2.5};
    switch (f) {
      case F::IntExpr: return iv(0, 9);
      case F::BoolExpr: return model.createIntermediateBoolVar(0, 1);
      case F::FloatExpr: return model.createFloatVar(-1, 4);
      case F::IntArray: return model.createIntArray(2, ints);
      case F::FloatArray: return model.createFloatArray(2, floats);
      case F::IntExprArray: {
        QacLaObject* xs[] = {iv(0, 3), iv(1, 5)};
        return model.createIntExprArray(2, xs);
      }
      case F::BoolExprArray: {
        QacLaObject* xs[] = {model.createIntermediateBoolVar(0, 1), model.createIntermediateBoolVar(0, 1)};
        return model.createBoolExprArray(2, xs);
      }
      case F::FloatExprArray: {
        QacLaObject* xs[] = {model.createFloatVar(0, 1), model.createFloatVar(2, 3)};
        return model.createFloatExprArray(2, xs);
      }
      case F::TupleSet: {
        QacLaObject* rows[] = {model.createIntArray(2, ints)};
        return model.createTupleSet(1, rows);
      }
      default: return node(f);
    }
  }

  QacLaParamList* call(const S* s, int64_t count) {
    QacLaParamList* list = new QacLaParamList;
    for (int64_t p = 0; p < count; ++p) {
      F f = s->getParamFlavor(p);
      // Numbers differ by position, so that two kept in the wrong order show.
      if (f == F::Int)
        list->append(QacLaParameter::number(double(3 + p)));
      else if (f == F::Float)
        list->append(QacLaParameter::number(s->isChildParam(p) ? 2.5 : 1.25 + double(p)));
      else
        list->append(QacLaParameter::node(argument(f)));
    }
    return list;
  }
};

bool sameNode(const QacLaObject* a, const QacLaObject* b) {
  if (a == b) return true;
  if (!a || !b || a->getType() != b->getType() || a->getSubtype() != b->getSubtype()) return false;
  if (a->getNbChildren() != b->getNbChildren() || a->getNbNumbers() != b->getNbNumbers()) return false;
  for (long i = 0; i < a->getNbChildren(); ++i)
    if (a->getChild(i) != b->getChild(i)) return false;
  for (int i = 0; i < a->getNbNumbers(); ++i)
    if (a->getNumber(i) != b->getNumber(i)) return false;
  return true;
}

TEST_F(WriteBackTest, EveryBuiltOverloadRebuildsItsNodeFromItsArguments) {
  int rebuilt = 0;
  std::set<std::string> pending, names;
  for (int64_t i = 1; i <= 366; ++i) {
    const S* s = catalog.getSignatureByIndex(i);
    if (s->name[0] == '\0' || s->elementFlavor || s->hasFlag(S::FreeArguments)) continue;
    SCOPED_TRACE(s->prototype);
    // With every optional argument, and with none.
    for (int64_t count : {s->maxParams, s->minParams}) {
      QacLaParamList* list = call(s, count);
      QacLaObject* built = nullptr;
      try {
        built = s->constructObject(QacLaLocation(), &reader, list);
      } catch (const QacException& e) {
        EXPECT_EQ(e.getCode(), 1000);
        pending.insert(s->name);
        delete list;
        break;
      }
      delete list;
      if (!built) {
        // Refused by its builder (an array of two for a single criterion),
        // which says why.
        EXPECT_FALSE(errors().empty());
        continue;
      }
      const S* own = catalog.getSignatureFor(built, 0);
      ASSERT_NE(own, nullptr);
      EXPECT_EQ(own->objectType, s->objectType);
      EXPECT_TRUE(own->doCheckObject(built)) << errors().back();
      QacLaParamList* written = own->getParameters(nullptr, built);
      ASSERT_LE(written->getCount(), own->maxParams);
      QacLaObject* again = own->constructObject(QacLaLocation(), &reader, written);
      delete written;
      EXPECT_TRUE(sameNode(built, again));
      ++rebuilt;
      names.insert(s->name);
    }
  }
  // The scheduling, search and declaration families have their own tests.
  EXPECT_GT(rebuilt, 150) << pending.size() << " names pending";
  for (const char* built : {"==", "&&", "and", "range", "sum", "scalProd", "element", "count", "allDiff", "pack",
                            "sequence", "_twoVarLeq", "_mixedLinear01Leq", "standardDeviation", "minimize",
                            "maximizeStaticLex", "_minimizeDynamicLex"})
    EXPECT_EQ(names.count(built), 1u) << built;
}

// Optional trailing arguments at their defaults are left out; one that
// differs is written, with every argument before it.
TEST_F(WriteBackTest, DefaultsAreLeftOutFromTheEnd) {
  QacLaObject* xs = argument(F::IntExprArray);
  const S* deviation = catalog.findOperation("standardDeviation")->overloads[0];
  struct Case {
    double lb, ub;
    int64_t count;
  } cases[] = {{-INFINITY, INFINITY, 1}, {0, INFINITY, 2}, {-INFINITY, 5, 3}, {NAN, INFINITY, 2}};
  for (const auto& c : cases) {
    QacLaObject* n = model.createStandardDeviation(xs, c.lb, c.ub);
    QacLaParamList* written = deviation->getParameters(nullptr, n);
    EXPECT_EQ(written->getCount(), c.count) << c.lb << " " << c.ub;
    if (c.count == 3) EXPECT_EQ((*written)[1].getNumber(), -INFINITY);
    delete written;
  }
  const S* pack = catalog.findOperation("pack")->overloads[0];
  QacLaObject* size = argument(F::IntArray);
  QacLaObject* without = model.createPack(xs, xs, size, nullptr);
  QacLaObject* with = model.createPack(xs, xs, size, iv(0, 2));
  QacLaParamList* a = pack->getParameters(nullptr, without);
  QacLaParamList* b = pack->getParameters(nullptr, with);
  EXPECT_EQ(a->getCount(), 3);
  EXPECT_EQ(b->getCount(), 4);
  delete a;
  delete b;
}

TEST_F(WriteBackTest, CustomSearchObjectsAreRefusedInText) {
  struct Case {
    const char* name;
    const char* error;
  } cases[] = {
      {"customVarEval", "205 Custom variable evaluator cannot be read from a file."},
      {"customValueEval", "206 Custom value evaluator cannot be read from a file."},
      {"customVarChooser", "207 Custom variable chooser cannot be read from a file."},
      {"customValueChooser", "208 Custom value chooser cannot be read from a file."},
  };
  for (const auto& c : cases) {
    QacLaParamList* list = new QacLaParamList;
    list->append(QacLaParameter::number(1));
    QacLaObject* built = catalog.parseFunction(QacLaLocation("m.ztr", 3, 1), &reader, *catalog.findOperation(c.name),
                                               list, kCurrent);
    EXPECT_EQ(built, nullptr) << c.name;
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find(c.error), std::string::npos) << errors().back();
  }
}

TEST_F(WriteBackTest, ObjectivesTakeTheirKindFromTheOverload) {
  QacLaObject* xs = argument(F::FloatExprArray);
  struct Case {
    const char* name;
    QacLaObject* arg;
    unsigned subtype;
  } cases[] = {{"minimize", iv(0, 3), 1}, {"maximize", iv(0, 3), 0}, {"maximizeStaticLex", xs, 2},
               {"_minimizeDynamicLex", xs, 5}};
  for (const auto& c : cases) {
    QacLaParamList* list = new QacLaParamList;
    list->append(QacLaParameter::node(c.arg));
    QacLaObject* o = catalog.parseFunction(QacLaLocation(), &reader, *catalog.findOperation(c.name), list, kCurrent);
    ASSERT_NE(o, nullptr) << c.name;
    EXPECT_TRUE(o->isType(QacLaType::Objective));
    EXPECT_EQ(o->getSubtype(), c.subtype) << c.name;
    EXPECT_EQ(o->getChild(0), c.arg);
  }
  // One criterion given as a lexicographic objective is refused.
  QacLaParamList* single = new QacLaParamList;
  single->append(QacLaParameter::node(iv(0, 3)));
  EXPECT_EQ(catalog.parseFunction(QacLaLocation(), &reader, *catalog.findOperation("minimizeStaticLex"), single,
                                  kCurrent),
            nullptr);
}

}  // namespace
