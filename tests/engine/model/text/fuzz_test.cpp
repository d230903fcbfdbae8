// Garbled model texts: the reader gives a model or located errors, never a
// crash or a hang; what it reads cleanly is written and read back.
#include <filesystem>
#include <random>

#include "text_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> corpusTexts() {
  std::vector<std::string> texts;
  for (const auto& e : std::filesystem::directory_iterator(ztrtest::corpusDir()))
    if (e.path().extension() == ".ztr") texts.push_back(ztrtest::readFileText(e.path().string()));
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::string mutate(const std::string& text, std::mt19937& rng) {
  static const char* pieces[] = {"{",
                                 "}",
                                 "(",
                                 ")",
                                 "[",
                                 "]",
                                 ";",
                                 ",",
                                 "\"",
                                 "/*",
                                 "*/",
                                 "//",
                                 "..",
                                 "=",
                                 ":",
                                 "-",
                                 "!",
                                 "1e",
                                 "1.5..",
                                 "intmax",
                                 "#line 7",
                                 "#line \"f\"\n",
                                 "#foo\n",
                                 "\n#include \"x.ztr\"\n",
                                 "parameters {",
                                 "internals { ids(",
                                 "version(",
                                 "search {",
                                 "KPIs {",
                                 "startingPoint {",
                                 "expressions {",
                                 "\\",
                                 "\r",
                                 "@",
                                 "[]",
                                 "intArray[",
                                 "div",
                                 "==",
                                 "&&",
                                 "x",
                                 "present",
                                 "_added("};
  std::string s = text;
  int edits = 1 + int(rng() % 6);
  for (int k = 0; k < edits && !s.empty(); ++k) {
    std::size_t at = rng() % (s.size() + 1);
    switch (rng() % 5) {
      case 0: s.erase(at, 1 + rng() % 8); break;
      case 1: s.insert(at, pieces[rng() % (sizeof(pieces) / sizeof(*pieces))]); break;
      case 2:
        if (at < s.size()) s[at] = char(rng() % 256);
        break;
      case 3: s.resize(at); break;
      default: {
        std::size_t from = rng() % s.size();
        s.insert(at, s.substr(from, 1 + rng() % 40));
      }
    }
  }
  return s;
}

TEST(ModelTextFuzz, MutatedCorpusGivesAModelOrLocatedErrors) {
  std::mt19937 rng(20261217);
  std::vector<std::string> texts = corpusTexts();
  ASSERT_FALSE(texts.empty());
  int clean = 0, refused = 0;
  for (const std::string& text : texts) {
    for (int round = 0; round < 200; ++round) {
      std::string garbled = mutate(text, rng);
      ztrtest::Loaded l("ForbidIncludeDirective=On");
      l.reporter._printWarnings = 0;
      l.readText(garbled, "garbled.ztr");
      if (!l.exception.empty()) {
        ADD_FAILURE() << l.exception << "\n" << garbled;
        continue;
      }
      if (l.ok) {
        ++clean;
        std::string written = l.write();
        ztrtest::Loaded back;
        back.readText(written, "written.ztr");
        EXPECT_TRUE(back.ok) << back.errors() << written;
        continue;
      }
      ++refused;
      // The first error has a place in the text, unless it is about the
      // text as a whole (ids that do not fit the model).
      ASSERT_GT(l.reporter._errors->getNbMessages(), 0) << garbled;
      const QacLaMessage& m = l.reporter._errors->getMessage(0);
      if (m.code != 312) {
        EXPECT_GE(m.location.line, 1) << l.errors() << garbled;
      }
    }
  }
  EXPECT_GT(clean, 50);
  EXPECT_GT(refused, 500);
}

TEST(ModelTextFuzz, RandomBytesAndDeepNesting) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(std::size_t(rng() % 300), '\0');
    for (char& c : bytes) c = char(rng() % 256);
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  // Deep nesting must not exhaust the stack of the writer.
  std::string deep = "x = intVar(0..3);\ne = x";
  for (int i = 0; i < 3000; ++i) deep += " + x";
  deep += ";\ne <= 2;\n";
  ztrtest::Loaded l;
  l.readText(deep);
  ASSERT_TRUE(l.ok) << l.errors();
  EXPECT_NE(l.write().find("e <= 2;"), std::string::npos);
  std::string parens = "x = intVar(0..3);\n" + std::string(900, '(') + "x" + std::string(900, ')') + " <= 1;\n";
  ztrtest::Loaded p;
  p.readText(parens);
  EXPECT_TRUE(p.ok) << p.errors();
  // Nesting beyond what a model needs is refused, not a stack overflow.
  std::string tooDeep = "x = intVar(0..3);\n" + std::string(200000, '(') + "x <= 1;\n";
  ztrtest::Loaded t;
  t.readText(tooDeep);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.errors().substr(0, 10), "42 2:1001 ") << t.errors().substr(0, 200);
  std::string minuses = "x = intVar(0..3);\nx <= " + std::string(200000, '-') + "1;\n";
  ztrtest::Loaded m;
  m.readText(minuses);
  EXPECT_FALSE(m.ok);
}

}  // namespace
