// Garbled input to the runtime's own readers: configuration texts, date
// texts, number texts and test statements fail cleanly, never crash.
#include <random>
#include <sstream>
#include <utility>

#include "script/runtime/config.h"
#include "script/runtime/tester.h"
#include "tests/script/runtime/script_fixture.h"

namespace {
std::string garble(std::mt19937& rng, const std::string& seed) {
  static const char alphabet[] = "=\"' \t\n,;:/%0123456789abcXYZ_.-+eE\\{}()*";
  std::string s = seed;
  int edits = 1 + rng() % 6;
  for (int i = 0; i < edits; i++) {
    int op = rng() % 3;
    size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    char c = alphabet[rng() % (sizeof alphabet - 1)];
    if (op == 0 || s.empty())
      s.insert(s.begin() + at, c);
    else if (op == 1 && at < s.size())
      s.erase(at, 1);
    else if (at < s.size())
      s[at] = c;
  }
  return s;
}
}  // namespace

TEST(Fuzz, ConfigurationTexts) {
  std::mt19937 rng(7);
  int stack = QijConfig::GetStackDepth(), freq = QijConfig::GetGCFrequency();
  std::ostringstream sink;
  QijConfig::SetErrorStream(&sink);
  const std::string seeds[] = {"StackDepth=10,GCFrequency=50", "AssertionIsFatal=false",
                               "InitScriptFile='x y' CheckLeaks", "TraceFile="};
  int changed = 0, told = 0;
  for (int i = 0; i < 400; i++) {
    std::string t = garble(rng, seeds[i % 4]);
    // Keep away from keys that would change the process.
    if (t.find("AssertionIsFatal") != std::string::npos || t.find("TraceFile") != std::string::npos ||
        t.find("InitScriptFile") != std::string::npos)
      continue;
    const int sentinel = 777;
    QijConfig::SetStackDepth(sentinel);
    QijConfig::SetGCFrequency(sentinel);
    sink.str("");
    QijConfig::SetConfigurationParameters(t.c_str());
    // A value changes only where the text sets it; a bad value is told and leaves it.
    for (auto [name, value] : {std::pair<const char*, int>{"StackDepth", QijConfig::GetStackDepth()},
                               std::pair<const char*, int>{"GCFrequency", QijConfig::GetGCFrequency()}}) {
      const bool complained = sink.str().find(std::string("config parameter ") + name) != std::string::npos;
      if (value != sentinel) {
        ++changed;
        EXPECT_NE(t.find(std::string(name) + "="), std::string::npos) << t;
        EXPECT_FALSE(complained) << t << "\n" << sink.str();
      }
      if (complained) {
        ++told;
        EXPECT_EQ(value, sentinel) << t;
        EXPECT_NE(t.find(name), std::string::npos) << t;
      }
    }
  }
  EXPECT_GT(changed, 20);
  EXPECT_GT(told, 5);
  QijConfig::SetErrorStream(nullptr);
  QijConfig::SetStackDepth(stack);
  QijConfig::SetGCFrequency(freq);
  QijConfig::SetCheckLeaks(0);
  QijConfig::SetGCTraceLevel(0);
  QijConfig::SetGCMaxDepth(5000);
  QijConfig::SetInitialMemorySize(150000);
}

class FuzzScripts : public ScriptTest {};

TEST_F(FuzzScripts, DateAndNumberTexts) {
  std::mt19937 rng(11);
  const std::string seeds[] = {"12/25/2023 10:30:00 5", "1/1/1970", "0x1F", "-1.5e3"};
  for (int i = 0; i < 300; i++) {
    std::string t = garble(rng, seeds[i % 4]);
    std::string quoted;
    for (char c : t) {
      if (c == '\'' || c == '\\') quoted.push_back('\\');
      if (c == '\n') {
        quoted += "\\n";
        continue;
      }
      quoted.push_back(c);
    }
    for (const char* f : {"Date.parse", "parseInt", "parseFloat", "Number"}) {
      std::string script = std::string(f) + "('" + quoted + "')";
      // A number or NaN, a date value, or a clean error.
      std::string r = run(script.c_str());
      EXPECT_NE(r, "<null>") << script;
    }
  }
}

TEST_F(FuzzScripts, TestStatements) {
  std::mt19937 rng(13);
  const std::string seeds[] = {"x = 1 + 1\nreturn 2", "f(1)\nthrow RT_UNKNOWN_FUNCTION",
                               "y = 2\nfinally this > 1", "z = (1\nvoid"};
  for (int i = 0; i < 300; i++) {
    std::string t = garble(rng, seeds[i % 4]);
    delete vm->getTester()->test(t.c_str(), 1);
  }
  EXPECT_EQ(run("1 + 1"), "2");
}
