// Model scanner: token forms, priorities, values, locations and messages.
#include <gtest/gtest.h>

#include "parse_helpers.h"

using kaltest::tokens;

namespace {

struct TokenCase {
  const char* text;
  const char* expected;
};

TEST(ModelScanner, TokenFormsAndPriorities) {
  const TokenCase cases[] = {
      {"int+x", "\"int\" \"+\" ide:x"},
      {"int+ x", "\"int+\" ide:x"},
      {"int1 and_x", "ide:int1 ide:and_x"},
      {"not in ", "\"not in\""},
      {"not  in ", "ide:not \"in\""},
      {"1..10", "int:1 \"..\" int:10"},
      {"3.;", "flo:3. ';'"},
      {"1.5.3", "flo:1.5 flo:.3"},
      {"1.e5 1e 2E-3", "flo:1.e5 int:1 ide:e flo:2E-3"},
      {"1.e x", "flo:1. ide:e ide:x"},
      {"a<=b<c>=d>e==f!=g", "ide:a \"<=\" ide:b \"<\" ide:c \">=\" ide:d \">\" ide:e \"==\" ide:f \"!=\" ide:g"},
      {"a...b -> => = ^ % && || !", "ide:a \"...\" ide:b \"->\" \"=>\" \"=\" \"^\" \"%\" \"&&\" \"||\" \"!\""},
      {"true false truex", "boo:true boo:false ide:truex"},
      {"Infinity infinity maxint ", "\"infinity\" \"infinity\" \"maxint\""},
      {"pwlfunction stepFunction ", "\"pwlFunction\" \"stepFunction\""},
      {"interval size", "ide:interval ide:size"},
      {"CP interval size optional ", "\"CP\" \"interval\" \"size\" \"optional\""},
      {"int", "ide:int"},  // a keyword at the very end is an identifier
      {"// comment\nx /* block\n */ y", "ide:x ide:y"},
      {"a.b[1](2),;:?|{}", "ide:a '.' ide:b '[' int:1 ']' '(' int:2 ')' ',' ';' ':' '?' '|' '{' '}'"},
      {"007", "int:007"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(tokens(c.text), c.expected) << "text: " << c.text;
}

TEST(ModelScanner, StringsAndEscapes) {
  const TokenCase cases[] = {
      {R"("\101\x41\x414")", "str:AAA4"},
      {R"("a\tb\\c\"d\'e")", "str:a\tb\\c\"d'e"},
      {"\"one \\\ntwo\"", "str:one two"},
      {R"("")", "str:"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(tokens(c.text), c.expected) << "text: " << c.text;
}

TEST(ModelScanner, ScriptBlocks) {
  EXPECT_EQ(tokens("execute name { var s = \"}\"; if (x) { y(); } }"),
            "\"execute\" ide:name exe:{ var s = \"}\"; if (x) { y(); } }");
  EXPECT_EQ(tokens("main{a /* } */ b // }\n}"), "\"main\" exe:{a /* } */ b // }\n}");
  // braces inside single quotes count
  EXPECT_EQ(tokens("execute {'{'}}"), "\"execute\" exe:{'{'}}");
}

TEST(ModelScanner, Locations) {
  EXPECT_EQ(tokens("int x;\n  y", true), "\"int\"@1.1-1.4 ide:x@1.5-1.6 ';'@1.6-1.7 ide:y@2.3-2.4");
  // a keyword at the end of a line ends on the next line at column 0
  EXPECT_EQ(tokens("int\nx", true), "\"int\"@1.1-2.0 ide:x@2.1-2.2");
  EXPECT_EQ(tokens("s = \"ab\";", true), "ide:s@1.1-1.2 \"=\"@1.3-1.4 str:ab@1.5-1.9 ';'@1.9-1.10");
  EXPECT_EQ(tokens("execute {\n x;\n}", true), "\"execute\"@1.1-1.8 exe:{\n x;\n}@1.9-3.2");
}

TEST(ModelScanner, Errors) {
  const TokenCase cases[] = {
      {"x @", "ide:x !PARSE_102-SCANNER_ILLEGAL_CHAR(Unexpected character in \"@\".)"},
      {"x\n#", "ide:x !PARSE_102-SCANNER_ILLEGAL_CHAR(Unexpected character in \"#\".)"},
      {"\x01x", "!PARSE_104-SCANNER_OLD_COMPILED(Unexpected character in file, might be compiled by KAL 5.0 or earlier.)"},
      {"\"abc\ndef\"", "!PARSE_100-SCANNER_UNTERMINATED(Unterminated \"\"\" in \"abc\".)"},
      {R"("a\q")", "!PARSE_101-SCANNER_INVALID_ESCAPE(Invalid escape sequence in \"\\q\".)"},
      {"x /* open", "ide:x !PARSE_107-SCANNER_EOF_UNEXPECTED(Unexpected end of file found in comment.)"},
      {"\"open", "!PARSE_107-SCANNER_EOF_UNEXPECTED(Unexpected end of file found in string.)"},
      {"execute { x", "\"execute\" !PARSE_107-SCANNER_EOF_UNEXPECTED(Unexpected end of file found in scripting.)"},
      {"execute { \"a\n\" }",
       "\"execute\" !PARSE_106-SCANNER_FALLTHROUGH(Unexpected character sequence in \"\n\", please check encodings "
       "for file and locale.)"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(tokens(c.text), c.expected) << "text: " << c.text;
}

TEST(ModelScanner, TokenNamesAndKeywords) {
  EXPECT_STREQ(QorKalParser::GetTokenName(0), "$end");
  EXPECT_STREQ(QorKalParser::GetTokenName(369), "$undefined");
  EXPECT_STREQ(QorKalParser::GetTokenName(40), "'('");
  EXPECT_STREQ(QorKalParser::GetTokenName(258), "\"(identifier)\"");
  EXPECT_STREQ(QorKalParser::GetTokenName(266), "\"not in\"");
  auto plain = QorKalParser::GetKeywords(0);
  EXPECT_EQ(plain.size(), 57u);
  EXPECT_EQ(plain.front(), "CP");
  auto sched = QorKalParser::GetKeywords(1);
  std::string joined;
  for (auto& w : sched) joined += w + " ";
  EXPECT_EQ(joined, "cumulFunction intensity interval optional sequence size stateFunction types ");
}

}  // namespace
