// Every model of the corpus parses without a message into a tree with a root.
#include <gtest/gtest.h>

#include <filesystem>

#include "language/elements/model_definition.h"
#include "parse_helpers.h"

namespace {

std::vector<std::string> corpusFiles() {
  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(std::string(KAL_SOURCE_DIR) + "/tests/language/corpus"))
    if (e.path().extension() == ".mod") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ModelCorpus, EveryModelParsesWithoutMessage) {
  auto files = corpusFiles();
  ASSERT_GE(files.size(), 15u);
  for (const std::string& f : files) {
    kaltest::Parse p("", "unused");
    QorKalInputSourceI source(&p.env, f.c_str());
    p.handler.reports.clear();
    p.run(source);
    EXPECT_EQ(p.handler.all(), "") << f;
    ASSERT_TRUE(p.root()) << f;
    EXPECT_GT(p.root()->getDeclarations()->getSize(), 0) << f;
  }
}

TEST(ModelCorpus, EveryModelCompilesWithoutMessage) {
  for (const std::string& f : corpusFiles()) {
    QorEnvI env;
    kaltest::CollectingHandler handler(&env);
    QorKalModelSourceI source(&env, f.c_str());
    QorKalModelDefinitionI def(source, handler);
    EXPECT_TRUE(def.read()) << f << "\n" << handler.all();
    EXPECT_EQ(handler.all(), "") << f;
  }
}

TEST(ModelCorpus, IncludedDeclarationsJoinTheIncludingModel) {
  std::string dir = std::string(KAL_SOURCE_DIR) + "/tests/language/corpus/";
  kaltest::Parse p("", "unused");
  QorKalInputSourceI source(&p.env, (dir + "include_main.mod").c_str());
  p.run(source);
  ASSERT_EQ(p.handler.all(), "");
  std::string tree = kaltest::dump(*p.ast);
  // the include node, the three declarations of the part (located in it), then the rest
  EXPECT_NE(tree.find("(include include_part.mod)"), std::string::npos) << tree;
  EXPECT_NE(tree.find("2.1-2.20 (init range (decl Items) (.. 1 3) null null null)"), std::string::npos) << tree;
  EXPECT_NE(tree.find("2.1-2.27 (dvar float+ (decl amount (list (dim Items))) null null null null)"),
            std::string::npos)
      << tree;
  auto* decls = p.root()->getDeclarations();
  EXPECT_EQ(decls->getSize(), 7);
  EXPECT_STREQ(decls->getNode(1)->getLoc().source, (dir + "include_part.mod").c_str());
  EXPECT_STREQ(decls->getNode(4)->getLoc().source, (dir + "include_main.mod").c_str());
}

}  // namespace
