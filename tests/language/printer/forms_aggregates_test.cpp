// Set operators, set functions and ranges written back in the language:
// infix precedence between union and inter, calls, open upper bounds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/printer/printer.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_binary_ops.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"

namespace {

class SetForms : public ::testing::Test {
 protected:
  QorEnvI* e() { return env.getImpl(); }

  QorIntCollectionExprI* named(const char* name) {
    auto* set = new (e()) QorIntSetI(e());
    set->setName(name);
    return new (e()) QorIntCollectionConstI(e(), set, 1);
  }

  std::string printed(const QorExtractableI* x) {
    QorKalPrinterI printer(e());
    std::ostringstream os;
    printer.print(os, x);
    return os.str();
  }

  QorEnv env;
  QorIntCollectionExprI* a = named("A");
  QorIntCollectionExprI* b = named("B");
  QorIntCollectionExprI* c = named("C");
};

TEST_F(SetForms, InterBindsTighterThanUnionAndDiff) {
  struct Case {
    QorExtractableI* set;
    const char* text;
  };
  const std::vector<Case> cases = {
      {new (e()) QorIntCollectionUnionI(e(), a, b), "A union B"},
      {new (e()) QorIntCollectionUnionI(e(), new (e()) QorIntCollectionInterI(e(), a, b), c), "A inter B union C"},
      {new (e()) QorIntCollectionInterI(e(), new (e()) QorIntCollectionUnionI(e(), a, b), c), "(A union B) inter C"},
      {new (e()) QorIntCollectionExcludeI(e(), a, new (e()) QorIntCollectionSymExcludeI(e(), b, c)),
       "A diff (B symdiff C)"},
      {new (e()) QorIntCollectionCardI(new (e()) QorIntCollectionUnionI(e(), a, b)), "card(A union B)"},
  };
  for (const Case& k : cases) EXPECT_EQ(printed(k.set), k.text) << k.text;
}

TEST_F(SetForms, RangesWriteTheirBoundsOrTheirName) {
  QorIntIndexI* i = new (e()) QorIntIndexI(e(), "i");
  QorNumVar n(env, 0, 9, QORINT, "n");
  auto* range = new (e()) QorIntRangeExprI(e(), i, static_cast<QorIntExprI*>(n.getImpl()));
  EXPECT_EQ(printed(range), "i..n");
  range->setName("Span");
  EXPECT_EQ(printed(range), "Span");
  auto* extension = new (e()) QorIntSetByExtensionExprI(e(), 2, std::vector<QorExtractableI*>{i, n.getImpl()}.data());
  EXPECT_EQ(printed(extension), "{i,n}");
}

}  // namespace
