#include "engine/model/text/scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"

namespace {

class ScannerTest : public ::testing::Test {
 protected:
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model{&catalog, &reporter, "scan"};
  QacLaScanSwitches switches;

  // Tokens as short texts: id:x, num:1, ver:12.6.1, bad, the display name
  // otherwise; "|" then the stored errors as "code@line:column".
  std::string scan(const std::string& text, const char* name = "m.ztr") {
    QacLaScanner scanner(&reporter, &model, &switches);
    scanner.pushText(text, name);
    std::string out;
    QacLaTokenValue v;
    QacLaBisonLocation loc;
    for (int guard = 0; guard < 1000; ++guard) {
      int t = scanner.lex(v, loc);
      if (t == QacLaTokEnd) break;
      if (!out.empty()) out += ' ';
      if (t == QacLaTokIdentifier) {
        out += "id:" + std::string(v.text);
      } else if (t == QacLaTokConstant) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "num:%.17g", v.number);
        out += buf;
      } else if (t == QacLaTokVersionNumber) {
        out += "ver:" + std::string(v.text);
      } else if (t == QacLaTokMalformed) {
        out += "bad";
      } else if (t == QacLaTokYesNo) {
        out += v.yesno ? "yes" : "no";
      } else {
        out += QacLaTokenDisplayName(t);
      }
    }
    std::string errors;
    for (int64_t i = 0; i < reporter._errors->getNbMessages(); ++i) {
      const QacLaMessage& m = reporter._errors->getMessage(i);
      errors += " " + std::to_string(m.code) + "@" + std::to_string(m.location.line) + ":" +
                std::to_string(m.location.column);
    }
    return errors.empty() ? out : out + " |" + errors;
  }
};

struct Case {
  const char* text;
  const char* tokens;
};

TEST_F(ScannerTest, TokensOfTheNormalMode) {
  const Case cases[] = {
      {"x=1;", "id:x '=' num:1 ';'"},
      {"x = 1 ;", "id:x '=' num:1 ';'"},
      {"x==1", "id:x == num:1"},
      {"a!=b&&c||d=>e<=f>=g<h>i", "id:a != id:b && id:c || id:d => id:e <= id:f >= id:g '<' id:h '>' id:i"},
      {"1..5", "num:1 .. num:5"},
      {"1.5..3", "bad"},
      {"1e5", "num:100000"},
      {"1e", "bad"},
      {"2e5x y", "bad id:y"},
      {"1e3.2", "bad"},
      {"1.5E+", "bad"},
      {"5.", "num:5"},
      {"12abc", "num:12 id:abc"},
      {"2.5e-1", "num:0.25"},
      {"12.6.1", "bad"},
      {"divx div", "id:divx div"},
      {"infinity inf intmax intmin intervalmax intervalmin",
       "id:infinity num:inf num:9007199254740991 num:-9007199254740991 num:4503599627370494 "
       "num:-4503599627370494"},
      {"present absent optional transitionMatrix", "present absent optional transitionMatrix"},
      {"let set mod ids version matrix yes", "id:let id:set id:mod id:ids id:version id:matrix id:yes"},
      {"a // comment ; b\nc", "id:a id:c"},
      {"a /* x\n y */ b", "id:a id:b"},
      {"a /* /* */ b */", "id:a id:b '*' '/'"},
      {"\"x y\" \"div\" \"\"", "id:x y id:div id:"},
      {"\"a\\tb\\\"c\\\\d\\qe\"", "id:a\tb\"c\\d\\qe"},
      {"\"ab\\\ncd\"", "id:abcd"},
      {"\xEF\xBB\xBFx", "id:x"},
      {"x[1,]{}:%^*/+-!()", "id:x '[' num:1 ',' ']' '{' '}' ':' '%' '^' '*' '/' '+' '-' '!' '(' ')'"},
  };
  for (const Case& c : cases) {
    reporter._errors->reset();
    EXPECT_EQ(scan(c.text), c.tokens) << c.text;
  }
}

TEST_F(ScannerTest, ErrorsWithTheirLocations) {
  const Case cases[] = {
      {"a & b", "id:a | 2@1:3"},
      {"a\n  .5", "id:a | 2@2:3"},
      {"x /* open", "id:x | 1@1:10"},
      {"\"abc\ny", "id:y | 3@1:5"},
      {"\"abc", " | 3@1:5"},
      {"  #line 3", " | 2@1:3"},
      {"#foo x", "id:x | 254@1:1"},
      {"#include x\ny", "id:y | 252@1:10"},
      {"#include \"a.ztr\ny", "id:y | 252@1:10"},
      {"#line \"f\"\ny", "id:y | 253@1:7"},
      {"#line 7 \"f.mod\" z\ny", "id:y | 264@1:17"},
      {"\xEF\xBB\xBFx \xEF", "id:x | 2@1:3"},
      {"a\r\nb\rc $", "id:a id:b id:c | 2@3:3"},
  };
  for (const Case& c : cases) {
    reporter._errors->reset();
    EXPECT_EQ(scan(c.text), c.tokens) << c.text;
  }
}

TEST_F(ScannerTest, KeywordsFollowTheSwitches) {
  switches.compatibilityVersion = 12600;
  EXPECT_EQ(scan("let set ObjectIDs ArchBits ZTRVersion mod"), "let set ObjectIDs ArchBits ZTRVersion '%'");
  switches.compatibilityVersion = 22120;
  switches.inInternals = true;
  switches.versionNumbers = true;
  EXPECT_EQ(scan("ids architecture version 12.6.1 22.1.2.0 1.2.3.4.5"),
            "ids architecture version ver:12.6.1 ver:22.1.2.0 bad");
  switches.inInternals = false;
  switches.versionNumbers = false;
  switches.inTransitionMatrix = true;
  EXPECT_EQ(scan("matrixSize compacted matrix mapping yes no"), "matrixSize compacted matrix mapping yes no");
}

TEST_F(ScannerTest, LineDirectivesSetTheSourceLocation) {
  switches.honourLineDirectives = true;
  QacLaScanner scanner(&reporter, &model, &switches);
  scanner.pushText("a\n#line 40 \"src.mod\" // note\nb\n#line 7\nc\n#line off\nd", "m.ztr");
  QacLaTokenValue v;
  QacLaBisonLocation loc;
  std::vector<std::string> seen;
  while (scanner.lex(v, loc) != QacLaTokEnd) {
    seen.push_back(std::string(v.text) + "@" + (loc.lineDirectiveFile ? loc.lineDirectiveFile : "-") + ":" +
                   std::to_string(loc.lineDirectiveLine) + "/" + std::to_string(loc.firstLine));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a@-:-1/1", "b@src.mod:40/3", "c@src.mod:7/5", "d@-:-1/7"}));
  EXPECT_EQ(reporter._errors->getNbMessages(), 0);

  reporter._errors->reset();
  EXPECT_EQ(scan("#line 5\nx"), "id:x | 255@1:7");
  switches.honourLineDirectives = false;
  reporter._errors->reset();
  EXPECT_EQ(scan("#line 5\nx"), "id:x");
}

TEST_F(ScannerTest, IncludesReadTheFileInPlace) {
  std::string dir = ::testing::TempDir();
  {
    std::ofstream f(dir + "/inc_part.ztr");
    f << "\xEF\xBB\xBF"
      << "b c\n";
  }
  {
    std::ofstream f(dir + "/inc_self.ztr");
    f << "#include \"inc_self.ztr\"\n";
  }
  std::string main = dir + "/main.ztr";
  EXPECT_EQ(scan("a\n#include \"inc_part.ztr\" d\ne", main.c_str()), "id:a id:b id:c id:d id:e");
  reporter._errors->reset();
  EXPECT_EQ(scan("a\n#include \"missing.ztr\"\ne", main.c_str()), "id:a | 11@2:10");
  reporter._errors->reset();
  EXPECT_EQ(scan("#include \"inc_part.txt\"\ne", main.c_str()), " | 237@1:10");
  reporter._errors->reset();
  switches.forbidIncludes = true;
  EXPECT_EQ(scan("a\n#include \"inc_part.ztr\"\ne", main.c_str()), "id:a | 269@2:10");
  switches.forbidIncludes = false;
  reporter._errors->reset();
  std::string self = scan("#include \"inc_self.ztr\"\n", main.c_str());
  EXPECT_EQ(self, " | 44@1:10");
}

TEST_F(ScannerTest, ExpressionsSubsectionIsSkipped) {
  QacLaScanner scanner(&reporter, &model, &switches);
  scanner.pushText("x = 1; /* } */ \"a}\\\"}\" // }\n } y", "m.ztr");
  QacLaTokenValue v;
  QacLaBisonLocation loc;
  for (int i = 0; i < 4; ++i) scanner.lex(v, loc);
  scanner.skipExpressionsSubsection();
  ASSERT_EQ(scanner.lex(v, loc), QacLaTokIdentifier);
  EXPECT_STREQ(v.text, "y");
  EXPECT_EQ(reporter._errors->getNbMessages(), 0);

  QacLaScanner open(&reporter, &model, &switches);
  open.pushText("x = 1;", "m.ztr");
  open.skipExpressionsSubsection();
  EXPECT_EQ(open.lex(v, loc), QacLaTokEnd);
  ASSERT_EQ(reporter._errors->getNbMessages(), 1);
  EXPECT_EQ(reporter._errors->getMessage(0).code, 300u);
}

}  // namespace
