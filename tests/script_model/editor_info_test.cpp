// Word lists for editors: keywords, scopes, and the entries of each scope.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modelling/env/env.h"
#include "src/data/string_array.h"
#include "src/script/scripting.h"

namespace {

std::vector<std::string> scopeInfos(const char* scope) {
  QorEnvI env;
  QorStringArray names(&env, 0);
  names.addCopy("stale");
  QorKalScripting::GetScopeInfos(scope, names);
  std::vector<std::string> out;
  for (long i = 0; i < names.getSize(); ++i) out.emplace_back(names[i]);
  return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

}  // namespace

TEST(EditorInfo, KeywordsAndScopesAreFixedSortedLists) {
  QorEnvI env;
  QorStringArray words(&env, 0);
  words.addCopy("stale");
  QorKalScripting::GetKeywords(words);
  ASSERT_EQ(23, words.getSize());
  EXPECT_STREQ("Infinity", words[0]);
  EXPECT_STREQ("break", words[1]);
  EXPECT_STREQ("with", words[22]);
  QorStringArray scopes(&env, 0);
  QorKalScripting::GetScopes(scopes);
  std::string all;
  for (long i = 0; i < scopes.getSize(); ++i) all += std::string(scopes[i]) + ",";
  EXPECT_EQ("cp.factory,cp.info,cp.param,global,main,post,pre,settings,vorax,", all);
  // A null handle is left alone.
  QorKalScripting::GetKeywords(QorStringArray());
  QorKalScripting::GetScopeInfos("pre", QorStringArray());
}

TEST(EditorInfo, ScopeEntriesComeFromTheScriptEngine) {
  auto pre = scopeInfos("pre");
  EXPECT_TRUE(has(pre, "new|Array")) << pre.size();
  EXPECT_TRUE(has(pre, "Array|join()"));
  EXPECT_TRUE(has(pre, "|writeln()"));
  EXPECT_TRUE(std::is_sorted(pre.begin(), pre.end()));
  EXPECT_FALSE(has(pre, "stale"));

  auto main = scopeInfos("main");
  EXPECT_TRUE(has(main, "new|QorKalModelDefinition"));
  EXPECT_TRUE(has(main, "new|QorCP"));
  for (const std::string& e : main) EXPECT_EQ(std::string::npos, e.find("|_")) << e;

  auto settings = scopeInfos("settings");
  EXPECT_TRUE(has(settings, "settings|displayPrecision"));
  for (const std::string& e : settings) EXPECT_NE(0u, e.find("settings|run_")) << e;

  EXPECT_TRUE(has(scopeInfos("vorax"), "vorax|itlim"));
  EXPECT_TRUE(has(scopeInfos("cp.param"), "cp.param|BranchLimit"));
  EXPECT_TRUE(has(scopeInfos("cp.info"), "cp.info|FailStatus"));
  EXPECT_TRUE(has(scopeInfos("cp.factory"), "cp.factory|domainSize"));
  for (const char* none : {"post", "global", "nothing"}) EXPECT_TRUE(scopeInfos(none).empty()) << none;
}
