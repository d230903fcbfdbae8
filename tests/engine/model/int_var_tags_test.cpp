// The tag table of the engine model's integer variables: growth by node id,
// names, valuations and the listings.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/memory/allocators.h"
#include "engine/model/int_var_tags.h"
#include "engine/model/model.h"
#include "engine/model/var_nodes.h"
#include "engine/presolve/presolver.h"

namespace {

TEST(IntVarTags, TheTableGrowsToCoverTheHighestTaggedId) {
  QacMassAllocator alloc(nullptr, "tags");
  QacIntVarTags tags(&alloc);
  tags.tagId(5, QacIntVarTags::PIVOT);
  EXPECT_EQ(tags.getCount(), 6);
  EXPECT_EQ(tags.getCapacity(), 8);
  for (long i = 0; i < 5; ++i) EXPECT_EQ(tags.getWord(i), 0);
  EXPECT_TRUE(tags.hasTagId(5, QacIntVarTags::PIVOT));
  EXPECT_FALSE(tags.hasTagId(5, QacIntVarTags::REFERENT));
  EXPECT_FALSE(tags.hasTagId(40, QacIntVarTags::PIVOT));  // beyond the count, no growth
  EXPECT_EQ(tags.getCount(), 6);
  tags.tagId(2, QacIntVarTags::NONE);  // sets nothing, still grows nothing beyond 6
  EXPECT_EQ(tags.getWord(2), 0);
  tags.tagId(3, 63);
  EXPECT_TRUE(tags.hasTagId(3, 63));
}

TEST(IntVarTags, NamesAndValuations) {
  EXPECT_STREQ(QacIntVarTags::getTagName(-1), "NONE");
  EXPECT_STREQ(QacIntVarTags::getTagName(0), "REFERENT");
  EXPECT_STREQ(QacIntVarTags::getTagName(17), "DiffAsExpression");
  EXPECT_EQ(QacIntVarTags::getTagName(18), nullptr);
  EXPECT_EQ(QacIntVarTags::getTagName(-2), nullptr);
  QacMassAllocator alloc(nullptr, "tags");
  QacIntVarTags tags(&alloc);
  tags.tagId(1, QacIntVarTags::DiffAsExpression);
  tags.tagId(3, 40);  // outside the defined tags
  EXPECT_EQ(tags.getIdValuation(1), 1);
  EXPECT_EQ(tags.getIdValuation(0), -1);
  EXPECT_EQ(tags.getIdValuation(3), -1);
  EXPECT_EQ(tags.getIdValuation(9), -1);
}

TEST(IntVarTags, ListingsRunRoleNamesTogetherAndSkipEmptyKinds) {
  QacLaModel model(nullptr, nullptr, "tags");
  QacLaIntVar* x = model.createPersistentIntVar(0, 3, 0, nullptr, "x");
  QacLaIntVar* y = model.createPersistentIntVar(0, 3, 0, nullptr, "y");
  QacMassAllocator alloc(nullptr, "tags");
  QacIntVarTags tags(&alloc);
  tags.tag(x, QacIntVarTags::REFERENT);
  tags.tag(x, QacIntVarTags::PIVOT);
  tags.tag(x, QacIntVarTags::Alldiff);
  tags.tag(y, QacIntVarTags::Domain);
  std::ostringstream one;
  tags.displayVarTags(one, x);
  EXPECT_EQ(one.str(), " Role : REFERENTPIVOT\n . Constraints = {Alldiff }\n . Expression = { }\n");
  std::ostringstream none;
  tags.displayVarTags(none, y);
  EXPECT_EQ(none.str().substr(0, 15), " Role :  NONE \n");
  std::ostringstream all;
  tags.display(all, &model);
  const std::string text = all.str();
  EXPECT_NE(text.find(" [TAGS] Variables\n . x"), std::string::npos) << text;
  EXPECT_NE(text.find(" > Alldiff (1 occurrences)\n   . x"), std::string::npos) << text;
  EXPECT_NE(text.find(" > Domain (1 occurrences)\n   . y"), std::string::npos) << text;
  EXPECT_EQ(text.find(" > Count"), std::string::npos);
}

TEST(IntVarTags, ThePresolveResultsMakeTheTableOnceAndDropItWhenCleared) {
  QacLaModel model(nullptr, nullptr, "fruit");
  QacLaIntVar* x = model.createPersistentIntVar(0, 3, 0, nullptr, "x");
  QacLaPresolveFruit fruit;
  EXPECT_FALSE(fruit.hasTag(x, QacIntVarTags::AUXILIARY));  // no table: false
  QacIntVarTags* tags = fruit.createIntVarTags();
  EXPECT_EQ(fruit.createIntVarTags(), tags);
  fruit.tag(x, QacIntVarTags::AUXILIARY);
  EXPECT_TRUE(fruit.hasTag(x, QacIntVarTags::AUXILIARY));
  EXPECT_FALSE(fruit.hasTag(x, QacIntVarTags::PIVOT));
  fruit.clear();
  EXPECT_EQ(fruit.getIntVarTags(), nullptr);
  EXPECT_FALSE(fruit.hasTag(x, QacIntVarTags::AUXILIARY));
}

}  // namespace
