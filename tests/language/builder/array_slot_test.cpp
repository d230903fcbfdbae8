// Arrays in loaded models: declaration dimensions, arrays of decision
// variables with their item names, slots of data and variable arrays, and
// out-of-bound slots reported at the slot.
#include <gtest/gtest.h>

#include <string>

#include "language/arrays/map.h"
#include "language/builder/array_initializers.h"
#include "language/elements/map_helper.h"
#include "loader_fixture.h"
#include "modelling/expr/num_var.h"

using loadertest::LoadedModel;

namespace {

QorMapI* ArrayOf(LoadedModel& m, const char* name) { return m.object<QorMapI>(name); }

QorNumVarI* VarAt(QorMapI* level, long p) {
  return dynamic_cast<QorNumVarI*>(static_cast<QorRttiEnvObjectI*>(level->getAtAbsoluteIndex(p).getPointer()));
}

TEST(ArraySlots, VariableArraysOverRangesAndSetsShareOneDomain) {
  LoadedModel m(
      "range R = 1..3;\n"
      "dvar float+ x[R];\n"
      "dvar int y[R][1..2] in 0..5;\n"
      "subject to { }\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  QorMapI* x = ArrayOf(m, "x");
  ASSERT_NE(x, nullptr) << m.handler().all();
  EXPECT_EQ(x->getTotalSize(), 3);
  QorNumVarI* first = VarAt(x, 0);
  QorNumVarI* last = VarAt(x, 2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_NE(first, last);
  EXPECT_EQ(first->getDomain(), last->getDomain());
  EXPECT_EQ(first->getLB(), 0.0);

  QorMapI* y = ArrayOf(m, "y");
  ASSERT_NE(y, nullptr) << m.handler().all();
  EXPECT_EQ(y->getNbDim(), 2);
  EXPECT_EQ(y->getTotalSize(), 6);
  QorNumVarI* item = VarAt(y->getSubMap(2), 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getLB(), 0.0);
  EXPECT_EQ(item->getUB(), 5.0);
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
}

TEST(ArraySlots, VariablesAreNamedByTheirIndexesOnlyWhenAsked) {
  LoadedModel named("dvar float z[1..2][1..2];\nsubject to { }\n");
  named.settings().setWithNames(true);
  ASSERT_TRUE(named.load()) << named.handler().all();
  QorMapI* z = ArrayOf(named, "z");
  ASSERT_NE(z, nullptr) << named.handler().all();
  ASSERT_NE(VarAt(z->getSubMap(1), 0), nullptr);
  EXPECT_STREQ(VarAt(z->getSubMap(1), 0)->getName(), "z(2)(1)");

  LoadedModel unnamed("dvar float z[1..2];\nsubject to { }\n");
  unnamed.settings().setWithNames(false);
  ASSERT_TRUE(unnamed.load()) << unnamed.handler().all();
  QorMapI* u = ArrayOf(unnamed, "z");
  ASSERT_NE(u, nullptr);
  ASSERT_NE(VarAt(u, 0), nullptr);
  EXPECT_EQ(VarAt(u, 0)->getName(), nullptr);
}

TEST(ArraySlots, EmptyIndexSetGivesAnEmptyArray) {
  LoadedModel m("dvar float e[1..0];\nsubject to { }\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  QorMapI* e = ArrayOf(m, "e");
  ASSERT_NE(e, nullptr) << m.handler().all();
  EXPECT_EQ(e->getTotalSize(), 0);
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
}

TEST(ArraySlots, SlotsOfDataAndVariablesInTheModel) {
  LoadedModel m(
      "range R = 1..3;\n"
      "float c[R] = [1, 2, 3];\n"
      "dvar float+ x[R];\n"
      "minimize sum(i in R) c[i] * x[i];\n"
      "subject to {\n"
      "  forall(i in R) x[i] >= i;\n"
      "  x[2] <= c[3];\n"
      "}\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
  ASSERT_NE(m.loader().getObjective(), nullptr);
}

TEST(ArraySlots, ConstantIndexOutsideTheIndexSetIsReportedAtTheSlot) {
  LoadedModel m(
      "float c[1..3] = [1, 2, 3];\n"
      "dvar float x[1..3];\n"
      "subject to {\n"
      "  x[4] >= 1;\n"
      "  c[0] <= x[1];\n"
      "}\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_TRUE(m.handler().has("Index out of bound for array \"x\": 4.")) << "[" << m.handler().all() << "]";
  EXPECT_TRUE(m.handler().has("Index out of bound for array \"c\": 0.")) << m.handler().all();
}

// A constant index after the first is checked against the index set of the
// level it selects, for data and variable arrays, in and out of foralls.
TEST(ArraySlots, ConstantIndexOfALaterLevelIsCheckedAgainstThatLevel) {
  struct Case {
    const char* constraint;
    const char* error;  // null: the slot is fine
  } cases[] = {
      {"w[1][\"b\"] >= 0;", nullptr},
      {"forall(d in D) w[d][\"a\"] <= 1;", nullptr},
      {"k[2][\"b\"] <= w[2][\"b\"];", nullptr},
      {"w[1][\"zz\"] >= 0;", "Index out of bound for array \"w\": \"zz\"."},
      {"forall(d in D) k[d][\"zz\"] <= w[d][\"a\"];", "Index out of bound for array \"k\": \"zz\"."},
      {"w[3][\"a\"] >= 0;", "Index out of bound for array \"w\": 3."},
  };
  for (const Case& c : cases) {
    LoadedModel m(std::string("{string} S = {\"a\", \"b\"};\nrange D = 1..2;\n"
                              "int k[D][S] = [[1, 2], [3, 4]];\ndvar float w[D][S];\n"
                              "subject to {\n  ") + c.constraint + "\n}\n");
    ASSERT_TRUE(m.load()) << c.constraint << "\n" << m.handler().all();
    if (c.error)
      EXPECT_TRUE(m.handler().has(c.error)) << c.constraint << "\n" << m.handler().all();
    else
      EXPECT_EQ(m.handler().count("error"), 0) << c.constraint << "\n" << m.handler().all();
  }
}

}  // namespace

namespace {

TEST(ArrayInitializers, GeneratedArrayOverNamedIndexes) {
  LoadedModel m("int sq[i in 1..3] = i * i;\nfloat h[i in 1..2][j in 1..2] = i + j / 2;\nsubject to { }\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  QorMapI* sq = ArrayOf(m, "sq");
  ASSERT_NE(sq, nullptr) << m.handler().all();
  EXPECT_EQ(sq->getAtAbsoluteIndex(0).getInt(), 1);
  EXPECT_EQ(sq->getAtAbsoluteIndex(1).getInt(), 4);
  EXPECT_EQ(sq->getAtAbsoluteIndex(2).getInt(), 9);
  QorMapI* h = ArrayOf(m, "h");
  ASSERT_NE(h, nullptr) << m.handler().all();
  EXPECT_DOUBLE_EQ(h->getSubMap(1)->getAtAbsoluteIndex(0).getNum(), 2.5);
  EXPECT_EQ(m.handler().count("error"), 0) << m.handler().all();
}

TEST(ArrayInitializers, DomainsThatMentionTheIndex) {
  LoadedModel m("dvar int v[i in 1..3] in 0..i;\nsubject to { }\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  QorMapI* v = ArrayOf(m, "v");
  ASSERT_NE(v, nullptr) << m.handler().all();
  ASSERT_NE(VarAt(v, 2), nullptr);
  EXPECT_EQ(VarAt(v, 0)->getUB(), 1.0);
  EXPECT_EQ(VarAt(v, 2)->getUB(), 3.0);
  EXPECT_NE(VarAt(v, 0)->getDomain(), VarAt(v, 2)->getDomain());
}

}  // namespace

namespace {

TEST(ArraySlots, SetItemAtAConstantIndexIsTheSet) {
  LoadedModel m(
      "{int} s[1..2] = [{1, 2}, {3, 4, 5}];\n"
      "int n = card(s[2]);\n"
      "subject to { }\n");
  ASSERT_TRUE(m.load()) << m.handler().all();
  EXPECT_EQ(m.asLong("n"), 3) << m.handler().all();
}

}  // namespace

namespace {

// Items of string arrays: a constant index gives the string itself (so data
// and comprehensions over it are known at once); a loop index builds the
// string sub-map that constraints and filters read per instance.
TEST(ArraySlots, StringItemsAtConstantAndLoopIndexes) {
  struct Case {
    const char* declarations;
    const char* element;
    const char* expected;  // the string, or the error text when `error`
    bool error;
  } cases[] = {
      {"", "first", "bob", false},
      {"", "corner", "cid", false},
      {"", "count", "1", false},
      {"", "chosen", "2", false},
      {"string bad = nm[4];\n", "bad", "Index out of bound for array \"nm\": 4.", true},
      {"string bad = grid[1][3];\n", "bad", "Index out of bound for array \"grid\": 3.", true},
  };
  for (const Case& c : cases) {
    LoadedModel m(std::string("{string} P = {\"ann\", \"bob\", \"cid\"};\n"
                              "string nm[1..3] = [\"bob\", \"ann\", \"cid\"];\n"
                              "string grid[1..2][1..2] = [[\"ann\", \"bob\"], [\"cid\", \"ann\"]];\n"
                              "string first = nm[1];\n"
                              "string corner = grid[2][1];\n"
                              "int count = card({nm[i] | i in 1..3: nm[i] < \"bob\"});\n"
                              "int chosen = sum(i in 1..3: nm[i] == \"ann\") i;\n"
                              "dvar float+ x[P];\n") +
                  c.declarations +
                  "subject to {\n"
                  "  forall(i, j in 1..3: nm[i] < nm[j]) x[nm[i]] <= x[nm[j]];\n"
                  "  forall(i in 1..2) x[grid[i][2]] >= i;\n"
                  "}\n");
    ASSERT_TRUE(m.load()) << c.element << "\n" << m.handler().all();
    if (c.error) {
      EXPECT_NE(m.errorOf(c.element), "") << c.element;
      EXPECT_TRUE(m.handler().has(c.expected)) << c.element << "\n" << m.handler().all();
      continue;
    }
    std::string got = std::string(c.element) == "count" || std::string(c.element) == "chosen"
                          ? std::to_string(m.asLong(c.element))
                          : m.asString(c.element);
    EXPECT_EQ(got, c.expected) << c.element << "\n" << m.handler().all();
    EXPECT_EQ(m.handler().count("error"), 0) << c.element << "\n" << m.handler().all();
  }
}

}  // namespace
