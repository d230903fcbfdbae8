#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "check_helpers.h"

namespace {

// Models whose names, literals, operators and types are swapped at random
// stay well formed but are badly typed: the checker must answer with
// messages, never with an escaped exception or a crash.
TEST(TypeCheckerFuzz, ScrambledModelsNeverEscape) {
  const std::string seeds[] = {
      "tuple Route { key string orig; key string dest; float cost; }\n"
      "{string} O = {\"a\"};\n{Route} Routes with orig in O = {<\"a\", \"b\", 1.5>};\n"
      "dvar float+ ship[Routes];\ndexpr float c = sum(r in Routes) r.cost * ship[r];\nminimize c;\n"
      "subject to { forall(o in O) ct: sum(r in Routes : r.orig == o) ship[r] <= 3; }\n",
      "using CP;\nrange J = 0..3;\nint d[J] = [1, 2, 3, 4];\ndvar interval op[j in J] size d[j];\n"
      "dvar sequence s in all(j in J) op[j];\ncumulFunction f = sum(j in J) pulse(op[j], 1);\n"
      "minimize max(j in J) endOf(op[j]);\nsubject to { noOverlap(s); f <= 2; }\n",
      "int n = 3;\nrange I = 1..n;\nconstraint cts[I];\ndvar float x[I];\n"
      "subject to { forall(i in I) cts[i] = x[i] <= 5; 0 <= x[1] <= 2; }\n"
      "int sq[i in I] = i * i;\n{int} S = {i | i in I : i > 1};\nint a[1..2] = [i : i | i in 1..2];\n"
      "float g = card(S) > 1 ? 2.5 : 1;\nstring t = itoa(n);\n",
  };
  // Words of one class may stand for each other without breaking the grammar.
  const std::vector<std::vector<std::string>> classes = {
      {"n", "I", "S", "x", "sq", "a", "g", "t", "i", "r", "o", "O", "Routes", "ship", "c", "J", "d", "op", "s", "f",
       "cts", "orig", "cost", "j"},
      {"1", "2", "3", "0", "1.5", "2.5", "\"a\"", "\"b\""},
      {"+", "-", "*", "/", "==", "!=", "<=", ">=", "&&", "||", "union", "diff", "in"},
      {"int", "float", "string"},
      {"sum", "max", "min", "prod", "and", "or"},
      {"card", "itoa", "endOf", "pulse", "noOverlap", "abs", "first", "ord"},
  };
  std::mt19937 random(12345);
  int checked = 0, refused = 0;
  for (const std::string& seed : seeds) {
    // Split the text into words and the characters between them.
    std::vector<std::string> words;
    std::string current;
    auto flush = [&] {
      if (!current.empty()) words.push_back(current);
      current.clear();
    };
    for (size_t k = 0; k < seed.size(); ++k) {
      char ch = seed[k];
      if (isalnum((unsigned char)ch) || ch == '_' || ch == '.') {
        current += ch;
      } else if (ch == '"') {
        flush();
        size_t close = seed.find('"', k + 1);
        words.push_back(seed.substr(k, close - k + 1));
        k = close;
      } else {
        flush();
        words.push_back(std::string(1, ch));
      }
    }
    flush();
    for (int round = 0; round < 120; ++round) {
      std::vector<std::string> scrambled = words;
      int edits = 1 + random() % 3;
      for (int e = 0; e < edits; ++e) {
        size_t at = random() % scrambled.size();
        for (const auto& cls : classes) {
          if (std::find(cls.begin(), cls.end(), scrambled[at]) != cls.end()) {
            scrambled[at] = cls[random() % cls.size()];
            break;
          }
        }
      }
      std::string text;
      for (const std::string& w : scrambled) text += w;
      if (getenv("KAL_FUZZ_TRACE")) fprintf(stderr, "=====\n%s", text.c_str());
      std::unique_ptr<kalcheck::Checked> c;
      EXPECT_NO_THROW(c = std::make_unique<kalcheck::Checked>(text)) << text;
      ++checked;
      if (!c || c->handler.getErrorCount() == 0) continue;
      // Every refusal is an error message that names the file and a line.
      ++refused;
      const std::string all = c->messages();
      EXPECT_NE(all.find("*** ERROR["), std::string::npos) << text << all;
      EXPECT_NE(all.find(" tiny.mod: "), std::string::npos) << text << all;
    }
  }
  EXPECT_EQ(checked, 360);
  // Most scrambles break the typing; a checker that accepted them all would be blind.
  EXPECT_GT(refused, checked / 4);
}

}  // namespace

namespace {

// Badly typed models: each answer is the message of its fault, at its place.
TEST(TypeCheckerFuzz, BadlyTypedModelsGetTheirMessage) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"int x = \"a\";\n", "at 1:1-13 tiny.mod: Cannot use type string for int."},
      {"float y = 2;\nint z = y + \"b\";\n", "at 2:9-16 tiny.mod: Operator not available for float + string."},
      {"dvar int x;\nsubject to { x <= q; }\n", "at 2:19-20 tiny.mod: Name \"q\" does not exist."},
  };
  for (const Case& c : cases) {
    kalcheck::Checked checked(c.text);
    EXPECT_EQ(checked.handler.getErrorCount(), 1) << c.text << checked.messages();
    EXPECT_NE(checked.messages().find(c.message), std::string::npos) << c.text << checked.messages();
  }
}

}  // namespace
