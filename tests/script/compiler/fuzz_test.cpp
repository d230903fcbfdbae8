// The script fuzzer's seed corpus (the script blocks of the tests' and
// examples' models) through its entry point, and garbled versions of them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz_seeds.h"

namespace {

std::vector<std::string> seeds() {
  std::vector<std::string> blocks;
  for (const std::string& file : kalfuzz::SeedFiles({"tests/e2e", "tests/language/corpus", "examples"}, {".mod"}))
    for (const std::string& block : kalfuzz::ScriptBlocks(kalfuzz::ReadFile(file))) blocks.push_back(block);
  return blocks;
}

TEST(ScriptCompilerFuzz, SeedCorpusAndCutsOfIt) {
  std::vector<std::string> blocks = seeds();
  ASSERT_GT(blocks.size(), 50u);
  std::mt19937 rng(2026);
  for (const std::string& block : blocks) {
    EXPECT_EQ(kalfuzz::Replay(block), 0) << block;
    // a block cut anywhere leaves an open string, comment or brace
    EXPECT_EQ(kalfuzz::Replay(block.substr(0, rng() % (block.size() + 1))), 0) << block;
  }
}

}  // namespace
