// Labelled constraints after generation: the label elements hold the
// generated constraints, named after the label and its index values.
#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

#include "instance_fixture.h"
#include "language/arrays/map.h"
#include "language/elements/element_table.h"
#include "language/instance/label_callback.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/hash.h"

using instancetest::Instance;

namespace {

const char* kModel =
    "range R = 1..3;\n"
    "{string} S = {\"North\", \"South\"};\n"
    "dvar float+ x[R];\n"
    "dvar float+ z[R][S];\n"
    "constraint ct[S];\n"
    "minimize sum(i in R) x[i];\n"
    "subject to {\n"
    "  single: x[1] >= 1;\n"
    "  forall(i in R) byRange: x[i] >= i;\n"
    "  forall(i in R, s in S) two: z[i][s] <= i;\n"
    "  forall(s in S) ct[s] = sum(i in R) z[i][s] >= 1;\n"
    "}\n";

// The names of the constraints an element holds, in row-major order.
std::vector<std::string> NamesOf(Instance& t, const char* element) {
  std::vector<std::string> names;
  QorKalValue& value = t.instance->getElementTable()->getValue(element);
  auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
  auto add = [&](void* p) {
    auto* c = static_cast<QorConstraintI*>(p);
    names.push_back(!c ? "<empty>" : c->getName() ? c->getName() : "<unnamed>");
  };
  auto* map = dynamic_cast<QorMapI*>(object);
  if (!map) {
    add(value.getPointer());
    return names;
  }
  for (QorMapIterator it(map); it.ok(); ++it) add(it.current().getPointer());
  return names;
}

TEST(LabelNames, GeneratedConstraintsAreStoredAndNamed) {
  Instance t(kModel);
  t.settings->setWithNames(1);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  EXPECT_EQ(NamesOf(t, "single"), (std::vector<std::string>{"single"}));
  EXPECT_EQ(NamesOf(t, "byRange"), (std::vector<std::string>{"byRange(1)", "byRange(2)", "byRange(3)"}));
  EXPECT_EQ(NamesOf(t, "two"),
            (std::vector<std::string>{"two(1)(\"North\")", "two(1)(\"South\")", "two(2)(\"North\")",
                                      "two(2)(\"South\")", "two(3)(\"North\")", "two(3)(\"South\")"}));
  EXPECT_EQ(NamesOf(t, "ct"), (std::vector<std::string>{"ct(\"North\")", "ct(\"South\")"}));
}

TEST(LabelNames, BigArraysAreNamedByPosition) {
  struct Case {
    long consistent;
    std::vector<std::string> byRange;
  } cases[] = {
      {0, {"byRange#0", "byRange#1", "byRange#2"}},
      {1, {"byRange(0)", "byRange(1)", "byRange(2)"}},
  };
  for (const Case& k : cases) {
    Instance t(kModel);
    t.settings->setWithNames(1);
    t.settings->setBigMapThreshold(2);
    t.settings->setDumpConsistent(k.consistent);
    t.instance->generate();
    ASSERT_TRUE(t.handler->ok()) << t.handler->all();
    EXPECT_EQ(NamesOf(t, "byRange"), k.byRange);
    // A single label is not an array: always its own name.
    EXPECT_EQ(NamesOf(t, "single"), (std::vector<std::string>{"single"}));
  }
}

TEST(LabelNames, WithoutNamesConstraintsAreStillStored) {
  Instance t(kModel);
  t.settings->setWithNames(0);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  EXPECT_EQ(NamesOf(t, "byRange"), (std::vector<std::string>{"<unnamed>", "<unnamed>", "<unnamed>"}));
  EXPECT_EQ(NamesOf(t, "single"), (std::vector<std::string>{"<unnamed>"}));
  EXPECT_EQ(NamesOf(t, "ct"), (std::vector<std::string>{"<unnamed>", "<unnamed>"}));
}

TEST(LabelNames, OverwritingAnItemIsReportedAtTheConstraint) {
  Instance t(
      "range R = 1..3;\n"
      "dvar float+ x[R];\n"
      "constraint ct[R];\n"
      "minimize sum(i in R) x[i];\n"
      "subject to {\n"
      "  forall(i in R) ct[2] = x[i] >= i;\n"
      "}\n");
  t.settings->setWithNames(1);
  t.settings->setWithLocations(1);
  t.instance->generate();
  EXPECT_EQ(t.handler->count("GENERATE_211-ELEMENT_CONSTRAINT_OVERWRITE"), 1) << t.handler->all();
  ASSERT_FALSE(t.handler->reports.empty());
  EXPECT_EQ(t.handler->reports[0].text, "Named constraint \"ct[2]\" already assigned.");
  EXPECT_EQ(t.handler->reports[0].line, 6);
}

TEST(LabelNames, ResolvingASingleLabelAgainWithTheSameConstraintIsAccepted) {
  Instance t(
      "dvar float+ x;\n"
      "minimize x;\n"
      "subject to {\n"
      "  low: x >= 1;\n"
      "  high: x <= 5;\n"
      "}\n");
  t.settings->setWithNames(1);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  QorKalElementTable* table = t.instance->getElementTable();
  auto* low = static_cast<QorConstraintI*>(table->getValue("low").getPointer());
  auto* high = static_cast<QorConstraintI*>(table->getValue("high").getPointer());
  ASSERT_NE(low, nullptr);
  ASSERT_NE(high, nullptr);

  // A callback outside any forall, whose current constraint is set by hand.
  auto* cb = new (&t.env) NopLabelCallback(&t.env);
  cb->resolveConstraints(*table);
  cb->activate(*t.solver);
  auto* bridge = static_cast<QorLabelCallbackI*>(t.solver->getAnyProperty(QorKalLabelCallbackI::CALLBACK_PROPERTY_NAME));
  bridge->initializeConstraint(low);
  EXPECT_NO_THROW(table->resolveConstraint("low", *cb));
  EXPECT_EQ(table->getValue("low").getPointer(), low);
  // Another constraint under the same label is refused.
  bridge->initializeConstraint(high);
  try {
    table->resolveConstraint("low", *cb);
    ADD_FAILURE() << "no error";
  } catch (QorKalException& ex) {
    EXPECT_EQ(std::string(ex.getKalMessage().getLocalized()), "Named constraint \"low\" already assigned.");
  }
  EXPECT_EQ(table->getValue("low").getPointer(), low);
  cb->deactivate();
  delete cb;
}

}  // namespace

namespace {

// A label whose indexes come in another order than the forall's generators.
TEST(LabelNames, IndexedLabelsFollowTheirOwnIndexOrder) {
  Instance t(
      "range R = 1..2;\n"
      "{string} S = {\"a\", \"b\"};\n"
      "dvar float+ x[S][R];\n"
      "constraint cs[S][R];\n"
      "minimize sum(s in S, i in R) x[s][i];\n"
      "subject to {\n"
      "  forall(i in R, s in S) cs[s][i]: x[s][i] >= i;\n"
      "}\n");
  t.settings->setWithNames(1);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  EXPECT_EQ(NamesOf(t, "cs"),
            (std::vector<std::string>{"cs(\"a\")(1)", "cs(\"a\")(2)", "cs(\"b\")(1)", "cs(\"b\")(2)"}));
}

}  // namespace

namespace {

class Counting : public QorKalLabelCallbackI {
 public:
  explicit Counting(QorEnvI* env) : QorKalLabelCallbackI(env, 0, 1) {}
  void main(const char* label) override {
    const QorMapIndexArray& values = currentIndexValueArray();
    arrays.insert(values.getImpl());
    seen.push_back(std::string(label) + "@" + std::to_string(getCurrentPosition()) + ":" +
                   std::to_string(values.getSize()));
  }
  std::vector<std::string> seen;
  std::set<const void*> arrays;
};

// A callback given to generate places the constraints too, records the
// foralls' arrays, and can empty them again.
TEST(LabelNames, CallbackRecordsForAllArraysAndEmptiesThem) {
  Instance t(kModel);
  t.settings->setWithNames(1);
  auto* cb = new (&t.env) Counting(&t.env);
  t.instance->generate(*cb);
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  // Positions count per label; index values are there inside foralls only.
  ASSERT_GE(cb->seen.size(), 4u);
  EXPECT_EQ(cb->seen[0], "single@0:0");
  EXPECT_EQ(cb->seen[1], "byRange@0:1");
  EXPECT_EQ(cb->seen[3], "byRange@2:1");
  EXPECT_EQ(cb->arrays.size(), 1u) << "one index array serves every labelled instance";

  auto* byRange = static_cast<QorMapI*>(t.instance->getElementTable()->getValue("byRange").getPointer());
  auto* two = static_cast<QorMapI*>(t.instance->getElementTable()->getValue("two").getPointer());
  auto* first = static_cast<QorForAllRangeI*>(byRange->getAtAbsoluteIndex(0L).getPointer());
  auto* other = static_cast<QorForAllRangeI*>(two->getSubMap(0)->getAtAbsoluteIndex(0L).getPointer());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(cb->getForAllMap(first->getForAll()), byRange);
  EXPECT_EQ(cb->getForAllMap(other->getForAll()), two);

  QorAddressHashTable<long> foralls(t.env.getGeneralAllocator(), 31);
  foralls.addWithoutCheck(first->getForAll(), 1);
  cb->resetForallRanges(&foralls);
  EXPECT_EQ(NamesOf(t, "byRange"), (std::vector<std::string>{"<empty>", "<empty>", "<empty>"}));
  EXPECT_EQ(NamesOf(t, "two").front(), "two(1)(\"North\")");  // other foralls keep theirs
  cb->resetForallRanges(nullptr);
  cb->deactivate();
  delete cb;
}

}  // namespace

namespace {

const char* kTupleModel =
    "tuple Route { string orig; string dest; float cap; }\n"
    "{Route} Routes = {<\"A\", \"X\", 5>, <\"B\", \"Y\", 7>};\n"
    "dvar float+ x;\n"
    "maximize x;\n"
    "subject to {\n"
    "  forall(r in Routes) ctOpen: x <= r.cap;\n"
    "}\n";

// A label over a tuple set is an array over that set, one item per tuple.
TEST(LabelNames, LabelsOverTupleSetsHoldOneConstraintPerTuple) {
  Instance t(kTupleModel);
  t.settings->setWithNames(0);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  auto* ctOpen = static_cast<QorMapI*>(t.instance->getElementTable()->getValue("ctOpen").getPointer());
  ASSERT_NE(ctOpen, nullptr);
  EXPECT_EQ(ctOpen->getNbDim(), 1);
  EXPECT_EQ(ctOpen->getTotalSize(), 2);
  EXPECT_EQ(NamesOf(t, "ctOpen"), (std::vector<std::string>{"<unnamed>", "<unnamed>"}));
}

// A pattern splits the tuple: one dimension per free component, over the
// component's column, a shared index once, a constant component none.
TEST(LabelNames, PatternsGiveOneDimensionPerFreeComponent) {
  Instance t(
      "tuple Route { string orig; string dest; float cap; }\n"
      "{Route} Routes = {<\"A\", \"X\", 5>, <\"X\", \"Y\", 7>, <\"A\", \"Y\", 5>};\n"
      "dvar float+ x;\n"
      "maximize x;\n"
      "subject to {\n"
      "  forall(<o, d, c> in Routes) ctOpen: x <= c;\n"
      "  forall(<o, d, c> in Routes, <d, e, f> in Routes) ctPath: x <= c + f;\n"
      "  forall(<\"A\", d, c> in Routes) ctFromA: x <= c;\n"
      "}\n");
  t.settings->setWithNames(1);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  struct Case {
    const char* label;
    std::vector<std::string> indexers;
    std::vector<std::string> named;
  };
  const std::vector<Case> cases = {
      {"ctOpen", {"Routes.orig", "Routes.dest", "Routes.cap"}, {"ctOpen(\"A\")(\"X\")(5)", "ctOpen(\"A\")(\"Y\")(5)", "ctOpen(\"X\")(\"Y\")(7)"}},
      {"ctPath", {"Routes.orig", "Routes.dest", "Routes.cap", "Routes.dest", "Routes.cap"},
       {"ctPath(\"A\")(\"X\")(5)(\"Y\")(7)"}},
      {"ctFromA", {"Routes.dest", "Routes.cap"}, {"ctFromA(\"X\")(5)", "ctFromA(\"Y\")(5)"}},
  };
  for (const Case& c : cases) {
    auto* map = static_cast<QorMapI*>(t.instance->getElementTable()->getValue(c.label).getPointer());
    ASSERT_NE(map, nullptr) << c.label;
    ASSERT_EQ(map->getNbDim(), (long)c.indexers.size()) << c.label;
    for (long level = 0; level < map->getNbDim(); ++level) {
      const char* name = map->getIndexer(level)->getName();
      EXPECT_EQ(std::string(name ? name : "<none>"), c.indexers[level]) << c.label << " level " << level;
    }
    std::vector<std::string> names;
    for (const std::string& n : NamesOf(t, c.label))
      if (n != "<empty>") names.push_back(n);
    EXPECT_EQ(names, c.named) << c.label;
  }
}

}  // namespace
