// Garbled model texts: the parser reports, it never crashes, throws or hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "fuzz_seeds.h"
#include "parse_helpers.h"


namespace {

std::vector<std::string> corpusTexts() {
  std::vector<std::string> texts;
  for (auto& e : std::filesystem::directory_iterator(std::string(KAL_SOURCE_DIR) + "/tests/language/corpus"))
    if (e.path().extension() == ".mod") texts.push_back(kaltest::readFile(e.path().string()));
  return texts;
}

std::string mutate(const std::string& text, std::mt19937& rng) {
  static const char* pieces[] = {"{", "}", "(", ")", "[", "]", ";", ",", "\"", "/*", "*/", "//", "execute {",
                                 "<", ">", "..", "...", "in", "forall", "sum(", "?", ":", "using CP;", "\\",
                                 "\n", "@", "\x13YKAL", "0..", "1e", "'", "piecewise{", "stepwise(", "all["};
  std::string s = text;
  int edits = 1 + int(rng() % 6);
  for (int k = 0; k < edits && !s.empty(); ++k) {
    size_t at = rng() % (s.size() + 1);
    switch (rng() % 5) {
      case 0: s.erase(at, 1 + rng() % 8); break;                                       // delete a few bytes
      case 1: s.insert(at, pieces[rng() % (sizeof(pieces) / sizeof(*pieces))]); break;  // insert a token
      case 2: if (at < s.size()) s[at] = char(rng() % 256); break;                      // flip a byte
      case 3: s.resize(at); break;                                                      // truncate
      default: {                                                                        // duplicate a span
        size_t from = rng() % s.size();
        s.insert(at, s.substr(from, 1 + rng() % 40));
      }
    }
  }
  return s;
}

TEST(ModelParserFuzz, MutatedCorpusNeverCrashes) {
  std::mt19937 rng(20261216);
  auto texts = corpusTexts();
  ASSERT_FALSE(texts.empty());
  int parsed = 0;
  for (const std::string& text : texts) {
    for (int round = 0; round < 150; ++round) {
      std::string garbled = mutate(text, rng);
      EXPECT_NO_THROW({ kaltest::Parse p(garbled); }) << garbled;
      ++parsed;
    }
  }
  EXPECT_GT(parsed, 2000);
}

TEST(ModelParserFuzz, RandomBytesAndDeepNesting) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(size_t(rng() % 200), '\0');
    for (char& c : bytes) c = char(rng() % 256);
    EXPECT_NO_THROW({ kaltest::Parse p(bytes); });
  }
  // nesting past the parser's stack limit reports "memory exhausted"
  kaltest::Parse deep("int x = " + std::string(20000, '(') + "1;");
  EXPECT_NE(deep.handler.all().find("memory exhausted"), std::string::npos);
  // below it the stack grows: thousands of parentheses are fine
  kaltest::Parse nested("int x = " + std::string(4000, '(') + "1" + std::string(4000, ')') + ";");
  EXPECT_EQ(nested.handler.all(), "");
  // a long operator chain is built and destroyed without deep recursion
  std::string chain = "int y = 1";
  for (int i = 0; i < 50000; ++i) chain += " + 1";
  kaltest::Parse longChain(chain + ";");
  EXPECT_EQ(longChain.handler.all(), "");
}

}  // namespace

namespace {
// Garbled tuple literals cut by recovery inside a data declaration.
TEST(ModelParserFuzz, GarbledTupleRecovery) {
  const char* texts[] = {
      "tuping} O = {\"ale Route { key string orig; key string dest; float cost; }\n{string} O = {\"a\"};\n"
      "{Route} Routes with orig in O = {<\"a\", \"b\", 1.5dvar float+ ship[Routes];\nminimize c;\n",
      "tuple Route { key string orig; }\n{Route} Routes with orig in O = {<\"a\", \"b\", ) shi1.5>};\n"
      "dvar floute {at+ ship[Routes];\n",
      // recovery leaves holes inside lists that the builder's rewrites must accept
      "int y = x[<a b>, 1];",
      "int z[<a b>, J] = ...;",
      "constraints { lab: <a b>; s[1]: <c d>; v = <e f>; forall(i in S) <g h>; if (<p q>) <r s>; }",
      "int w = 1 <= <a b> <= 3;",
      "int u = f(<a b>, 2) + {<c d>} union [<e f>];",
  };
  for (const char* t : texts) EXPECT_NO_THROW({ kaltest::Parse p(t); }) << t;
}
}  // namespace

namespace {
// The fuzzer entry point survives compiled-model prefixes and plain garbage.
TEST(ModelParserFuzz, FuzzerEntryPoint) {
  std::mt19937 rng(42);
  auto texts = corpusTexts();
  for (int round = 0; round < 200; ++round) {
    std::string input = mutate(texts[size_t(round) % texts.size()], rng);
    if (round % 3 == 0) input = std::string("\x13YKAL\x13", 6) + input;
    if (round % 7 == 0) input = std::string("\x13YK", 3) + input;
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
  }
}
}  // namespace

namespace {
// The fuzzer's seed corpus (the tests' and examples' models) through the entry point.
TEST(ModelParserFuzz, SeedCorpus) {
  std::vector<std::string> files = kalfuzz::SeedFiles({"tests/language/corpus", "tests/e2e", "examples"}, {".mod"});
  ASSERT_GT(files.size(), 50u);
  for (const std::string& file : files) EXPECT_EQ(kalfuzz::Replay(kalfuzz::ReadFile(file)), 0) << file;
}
}  // namespace
