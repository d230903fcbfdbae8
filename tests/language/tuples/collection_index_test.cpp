// Set-valued indexes: their display, clones and the refusal to be a number.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/tuples/collection_index.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"

namespace {

template <class X>
std::string shown(const X* x) {
  std::ostringstream os;
  x->display(os);
  return os.str();
}

TEST(CollectionIndexTest, IndexesShowTheirNameOrAQuestionMarkAndCloneWithTheirName) {
  QorEnv env;
  auto* unnamed = new (env.getImpl()) QorIntCollectionIndexI(env.getImpl());
  auto* named = new (env.getImpl()) QorSymbolCollectionIndexI(env.getImpl(), "tags");
  EXPECT_EQ(shown(unnamed), "?X");
  EXPECT_EQ(shown(named), "tags");
  QorEnv other;
  auto* clone = static_cast<QorSymbolCollectionIndexI*>(named->makeClone(other.getImpl()));
  EXPECT_EQ(shown(clone), "tags");
  EXPECT_EQ(clone->getEnv(), other.getImpl());
  for (const QorExtractableI* x : {static_cast<const QorExtractableI*>(unnamed),
                                   static_cast<const QorExtractableI*>(named)})
    EXPECT_TRUE(x->hasNongroundType());
  auto* floats = new (env.getImpl()) QorNumCollectionIndexI(env.getImpl());
  try {
    floats->eval(QorAlgorithm());
    ADD_FAILURE() << "no exception";
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ(e.getMessage(),
                 "QorNumCollectionIndexI::eval : a collection expression cannot be evaluated to a number.");
  }
  other.end();
  env.end();
}

}  // namespace
