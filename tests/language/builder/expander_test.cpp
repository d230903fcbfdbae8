// The expander on generated models: foralls become their ground instances,
// named after the forall and the index values when naming is on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../instance/instance_fixture.h"
#include "language/expander/expander.h"
#include "language/printer/printer.h"
#include "modelling/constraints/forall.h"
#include "modelling/objects/model.h"

using instancetest::Instance;

namespace {

// Every forall of the generated model, in model order.
std::vector<QorForAllI*> ForAlls(Instance& t) {
  std::vector<QorForAllI*> found;
  QorModelI* model = t.instance->getModel();
  std::vector<QorModelI*> todo{model};
  while (!todo.empty()) {
    QorModelI* m = todo.back();
    todo.pop_back();
    for (QorModelI::Iterator it(m); it.ok(); ++it) {
      QorExtractableI* x = *it;
      if (x->isType(QorModelI::GetTypeInfo())) todo.push_back(static_cast<QorModelI*>(x));
      else if (x->isType(QorForAllI::GetTypeInfo())) found.push_back(static_cast<QorForAllI*>(x));
    }
  }
  return found;
}

// "name: text" per member of the expansion.
std::vector<std::string> Expand(Instance& t, const QorExtractableI* object, long naming = 1, long forallBudget = 1,
                                long aggregateBudget = 0, long* count = nullptr) {
  QorEnvI* env = object->getEnv();
  QorAdvExpanderI* x = QorKalGetExpander(env);
  EXPECT_NE(x, nullptr);
  std::vector<std::string> lines;
  if (!x) return lines;
  x->setNaming(naming);
  x->setConstraintAllowance(forallBudget);
  x->setAggregateAllowance(aggregateBudget);
  QorModelI* target = new (env) QorModelI(env);
  long n = x->expandCount(target, object, nullptr, nullptr);
  if (count) *count = n;
  QorKalPrinterI* printer = new (env) QorKalPrinterI(env);
  for (QorModelI::Iterator it(target); it.ok(); ++it) {
    std::ostringstream os;
    printer->print(os, *it);
    lines.push_back(std::string((*it)->getName() ? (*it)->getName() : "-") + ": " + os.str());
  }
  delete printer;
  target->end();
  x->setNaming(0);
  x->setConstraintAllowance(1);
  x->setAggregateAllowance(0);
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(Expander, ForAllGivesOneNamedInstancePerIndexValue) {
  Instance t(
      "range I = 1..3;\n"
      "int a[I] = [2, 4, 6];\n"
      "dvar int+ x[I] in 0..10;\n"
      "minimize sum(i in I) x[i];\n"
      "subject to {\n"
      "  forall(i in I: i != 2) ct: x[i] >= a[i] - 1;\n"
      "}\n");
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  std::vector<QorForAllI*> foralls = ForAlls(t);
  ASSERT_EQ(foralls.size(), 1u);
  long count = 0;
  std::string got = Join(Expand(t, foralls[0], 1, 1, 0, &count));
  EXPECT_EQ(count, 2);
  EXPECT_NE(got.find("ct(i = 1): "), std::string::npos) << got;
  EXPECT_NE(got.find("ct(i = 3): "), std::string::npos) << got;
  EXPECT_EQ(got.find("i = 2"), std::string::npos) << got;
  EXPECT_EQ(got.find(" i "), std::string::npos) << "the index is replaced by its value:\n" << got;
}

const char* kNested =
    "range I = 1..2;\n"
    "range J = 1..3;\n"
    "int c[I][J] = [[1, 2, 3], [4, 5, 6]];\n"
    "int on[I] = [1, 0];\n"
    "dvar float+ y[I][J];\n"
    "minimize sum(i in I, j in J) y[i][j];\n"
    "subject to {\n"
    "  forall(i in I) forall(j in J) nest: y[i][j] >= c[i][j];\n"
    "  forall(i in I) tot: sum(j in J) c[i][j] * y[i][j] >= (on[i] == 1 ? 10 : 20);\n"
    "  forall(i in I: i > 5) none: y[i][1] >= 1;\n"
    "}\n";

TEST(Expander, NestedForAllsFollowTheConstraintAllowance) {
  Instance t(kNested);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  std::vector<QorForAllI*> foralls = ForAlls(t);
  ASSERT_EQ(foralls.size(), 3u);
  // One level: one copied inner forall per outer value, over the bound i.
  long count = 0;
  std::vector<std::string> one = Expand(t, foralls[0], 0, 1, 0, &count);
  ASSERT_EQ(one.size(), 2u) << Join(one);
  EXPECT_EQ(count, 2);
  // Two levels: the inner foralls are expanded too and the model is flat.
  std::vector<std::string> two = Expand(t, foralls[0], 0, 2, 0, &count);
  EXPECT_EQ(two.size(), 6u) << Join(two);
  EXPECT_EQ(count, 6);
  std::string all = Join(two);
  for (const char* value : {"1", "2", "3", "4", "5", "6"})
    EXPECT_NE(all.find(std::string(">= ") + value), std::string::npos) << value << "\n" << all;
}

TEST(Expander, AggregatesAndConditionalsAreGroundPerInstance) {
  Instance t(kNested);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  std::vector<QorForAllI*> foralls = ForAlls(t);
  ASSERT_EQ(foralls.size(), 3u);
  // The sum stays an aggregate without an aggregate allowance; the
  // conditional right-hand side is decided per instance either way.
  std::vector<std::string> kept = Expand(t, foralls[1], 1, 1, 0);
  ASSERT_EQ(kept.size(), 2u) << Join(kept);
  EXPECT_NE(kept[0].find("10"), std::string::npos) << Join(kept);
  EXPECT_NE(kept[1].find("20"), std::string::npos) << Join(kept);
  EXPECT_EQ(kept[0].find("?"), std::string::npos) << Join(kept);
  std::vector<std::string> summed = Expand(t, foralls[1], 1, 1, 1);
  ASSERT_EQ(summed.size(), 2u) << Join(summed);
  EXPECT_EQ(summed[0].find("sum"), std::string::npos) << Join(summed);
  EXPECT_NE(summed[1].find("6"), std::string::npos) << Join(summed);
  EXPECT_EQ(summed[0].substr(0, 12), "tot(i = 1): ") << Join(summed);
}

TEST(Expander, EmptyForAllIsTrueOnceTheAllowanceIsUsedUp) {
  Instance t(kNested);
  t.instance->generate();
  ASSERT_TRUE(t.handler->ok()) << t.handler->all();
  std::vector<QorForAllI*> foralls = ForAlls(t);
  ASSERT_EQ(foralls.size(), 3u);
  long count = -1;
  EXPECT_TRUE(Expand(t, foralls[2], 1, 1, 0, &count).empty());
  EXPECT_EQ(count, 0);
  // Copied as an object of its own: an empty forall is a constant true.
  std::vector<std::string> copied = Expand(t, foralls[2], 1, 0, 0, &count);
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_NE(copied[0].find("true"), std::string::npos) << copied[0];
}

TEST(Expander, LabelledPartOfAForAll) {
  Instance t(kNested);
  t.instance->generate();
  std::vector<QorForAllI*> foralls = ForAlls(t);
  ASSERT_EQ(foralls.size(), 3u);
  QorEnvI* env = foralls[0]->getEnv();
  QorAdvExpanderI* x = QorKalGetExpander(env);
  ASSERT_NE(x, nullptr);
  // With a key the nested foralls merge: every (i, j) is one instance.
  QorModelI* target = new (env) QorModelI(env);
  EXPECT_EQ(x->expandCount(target, foralls[0], "__KAL_label", "nest"), 6);
  target->end();
  EXPECT_EQ(x->getGenerated(), 0);
}

TEST(Expander, ValueQueriesAreRefused) {
  QorEnvI env;
  QorAdvExpanderI* x = new (&env) QorAdvExpanderI(&env);
  EXPECT_THROW(x->getObjValue(), QorAlgorithm::NoObjectiveException);
  EXPECT_THROW(x->getValue(static_cast<const QorConstraintI*>(nullptr)), QorNotImplemented);
  EXPECT_FALSE(x->solve());
  delete x;
}
}  // namespace
