// The data parser turns data text into handler calls; a recording handler
// shows the exact call sequence, and a text error handler the messages.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "language/messages/error_handler.h"
#include "language/messages/location.h"
#include "fuzz_seeds.h"
#include "language/messages/exceptions.h"
#include "modelling/env/env.h"
#include "src/data/data_handler.h"
#include "src/data/data_parser.h"

namespace {

std::string shown(char const* text) {
  std::string out;
  for (char const* p = text; *p; ++p) {
    if (*p == QorKalDataParser::MARK_UNRESOLVED_STRING) {
      out += "@";
    } else {
      out += *p;
    }
  }
  return out;
}

class RecordingHandler : public QorKalDataConnectionHandlerI {
public:
  explicit RecordingHandler(QorEnvI* env, std::string custom = "")
      : QorKalDataConnectionHandlerI(env), _custom(std::move(custom)) {}

  std::vector<std::string> calls;

  void startElement(char const* name, long override) override {
    calls.push_back("startElement(" + std::string(name) + "," + std::to_string(override) + ")");
  }
  void endElement() override { calls.push_back("endElement"); }
  void setElement(QorKalElementI&) override { calls.push_back("setElement"); }
  void invoke(char const* name, char const* function) override {
    calls.push_back("invoke(" + std::string(name) + "," + function + ")");
  }
  void startArray() override { calls.push_back("["); }
  void endArray() override { calls.push_back("]"); }
  void startIndexedArray() override { calls.push_back("#["); }
  void endIndexedArray() override { calls.push_back("]#"); }
  void startTuple() override { calls.push_back("<"); }
  void endTuple() override { calls.push_back(">"); }
  void startNamedTuple() override { calls.push_back("#<"); }
  void endNamedTuple() override { calls.push_back(">#"); }
  void startSet() override { calls.push_back("{"); }
  void endSet() override { calls.push_back("}"); }
  void setItemIntIndex(long i) override { calls.push_back("idx:" + std::to_string(i)); }
  void setItemNumIndex(double d) override {
    std::ostringstream s;
    s << "idx:" << d;
    calls.push_back(s.str());
  }
  void setItemStringIndex(char const* s) override { calls.push_back("idx:\"" + std::string(s) + "\""); }
  void setItemName(char const* n) override { calls.push_back("name:" + std::string(n)); }
  void startItemTupleIndex() override { calls.push_back("idx<"); }
  void endItemTupleIndex() override { calls.push_back("idx>"); }
  void addIntItem(long v) override { calls.push_back("i:" + std::to_string(v)); }
  void addNumItem(double v) override {
    std::ostringstream s;
    s.precision(17);
    s << "f:" << v;
    calls.push_back(s.str());
  }
  void addStringItem(char const* v) override { calls.push_back("s:" + shown(v)); }
  QorKalElementI* getElement(char const*) const override { return nullptr; }
  void executePrepare(char const* text) override { calls.push_back("prepare:" + std::string(text)); }
  void sheetConnection(char const* name, char const* spec) override {
    calls.push_back("sheetConnection(" + std::string(name) + "," + shown(spec) + ")");
  }
  void sheetReadElement(char const* e, char const* c, char const* spec) override {
    calls.push_back("sheetRead(" + std::string(e) + "," + c + "," + shown(spec) + ")");
  }
  void sheetWriteElement(char const* e, char const* c, char const* spec) override {
    calls.push_back("sheetWrite(" + std::string(e) + "," + c + "," + shown(spec) + ")");
  }
  long handlesCustom(char const* kind) override { return !_custom.empty() && _custom == kind; }
  void customConnection(char const* n, char const* t1, char const* t2, char const* kind) override {
    calls.push_back("customConnection(" + std::string(n) + "," + shown(t1) + "," + shown(t2) + "," +
                    kind + ")");
  }
  void customReadElement(char const* e, char const* c, char const* spec, char const* kind) override {
    calls.push_back("customRead(" + std::string(e) + "," + c + "," + shown(spec) + "," + kind + ")");
  }
  void customPublishElement(char const* e, char const* c, char const* spec, char const* kind) override {
    calls.push_back("customPublish(" + std::string(e) + "," + c + "," + shown(spec) + "," + kind + ")");
  }

private:
  std::string _custom;
};

struct ParseResult {
  std::vector<std::string> calls;
  std::string messages;
};

ParseResult parseText(std::string const& text, std::string const& custom = "") {
  QorEnv env;
  ParseResult result;
  {
    std::ostringstream out;
    QorKalDefaultErrorHandlerI* errors = new (env.getImpl()) QorKalDefaultErrorHandlerI(env.getImpl(), out);
    RecordingHandler* handler = new (env.getImpl()) RecordingHandler(env.getImpl(), custom);
    std::istringstream in(text);
    try {
      QorKalDataParser parser(*errors, *handler);
      parser.parse(in, "t.dat");
    } catch (std::exception const&) {
      out << "<stopped>\n";
    } catch (QorException const&) {
      out << "<stopped>\n";
    }
    result.calls = handler->calls;
    result.messages = out.str();
    delete handler;
    delete errors;
  }
  env.end();
  return result;
}

std::string join(std::vector<std::string> const& v) {
  std::string s;
  for (auto const& x : v) {
    if (!s.empty()) s += " ";
    s += x;
  }
  return s;
}

struct Case {
  char const* text;
  char const* calls;
};

TEST(DataParser, CallSequences) {
  Case cases[] = {
      {"", ""},
      {"// only a comment\n/* and another */", ""},
      {"x = 1;", "startElement(x,0) i:1 endElement"},
      {"x = [1, 2,3];", "startElement(x,0) [ i:1 i:2 i:3 ] endElement"},
      {"x = [1 2 3];", "startElement(x,0) [ i:1 i:2 i:3 ] endElement"},
      {"x = [];", "startElement(x,0) [ ] endElement"},
      {"x = [[1 2] [3 4]];", "startElement(x,0) [ [ i:1 i:2 ] [ i:3 i:4 ] ] endElement"},
      {"x = 1.5; y = -2; z = .5;",
       "startElement(x,0) f:1.5 endElement startElement(y,0) i:-2 endElement startElement(z,0) f:0.5 "
       "endElement"},
      {"s = \"a b\";", "startElement(s,0) s:a b endElement"},
      {"s = abc;", "startElement(s,0) s:abc endElement"},
      {"m = maxint; n = -maxint;",
       "startElement(m,0) i:9007199254740991 endElement startElement(n,0) i:-9007199254740991 endElement"},
      {"f = infinity; g = -Infinity;", "startElement(f,0) f:inf endElement startElement(g,0) f:-inf endElement"},
      {"x = #[ <1 2>: 3 ]#;",
       "startElement(x,0) #[ idx< i:1 i:2 idx> i:3 ]# endElement"},
      {"x = #[ a: 1 \"b c\": 2 3: 4 ]#;",
       "startElement(x,0) #[ idx:\"a\" i:1 idx:\"b c\" i:2 idx:3 i:4 ]# endElement"},
      {"t = <1 \"a\" 2.5>;", "startElement(t,0) < i:1 s:a f:2.5 > endElement"},
      {"t = #<a:1 b:\"x\">#;", "startElement(t,0) #< name:a i:1 name:b s:x ># endElement"},
      {"S = {1 2 3};", "startElement(S,0) { i:1 i:2 i:3 } endElement"},
      {"S = {};", "startElement(S,0) { } endElement"},
      {"T = {<1 a> <2 b>};", "startElement(T,0) { < i:1 s:a > < i:2 s:b > } endElement"},
      {"x = 1 invoke f;", "startElement(x,0) i:1 endElement invoke(x,f)"},
      {"SheetConnection c(s) invoke f;", "sheetConnection(c,@s)"},
      {"SheetConnection c(\"book.xls\");", "sheetConnection(c,book.xls)"},
      {"a.b from SheetRead(c, s);", "sheetRead(a.b,c,@s)"},
      {"a to SheetWrite(c, \"A1\");", "sheetWrite(a,c,A1)"},
      {"prepare { }", "prepare:{ }"},
      {"prepare {\n  var s = \"}\"; /* } */ // }\n}\nx = 1;",
       "prepare:{\n  var s = \"}\"; /* } */ // }\n} startElement(x,0) i:1 endElement"},
      {"prepare\n{", ""},
      {"s = \"\\x41\\102\\n\";", "startElement(s,0) s:AB\n endElement"},
      {"s = \"ab\\\ncd\";", "startElement(s,0) s:abcd endElement"},
      {"s = \"\\0777\";", "startElement(s,0) s:?7 endElement"},
  };
  for (auto const& c : cases) {
    ParseResult r = parseText(c.text);
    EXPECT_EQ(c.calls, join(r.calls)) << "text: " << c.text << "\nmessages: " << r.messages;
  }
}

TEST(DataParser, CustomKeywords) {
  ParseResult with = parseText("myConnection c(\"u\" p);\nx from myRead(c, \"q\");\nx to myPublish(c, q);", "my");
  EXPECT_EQ("customConnection(c,u,@p,my) customRead(x,c,q,my) customPublish(x,c,@q,my)", join(with.calls));
  EXPECT_EQ("", with.messages);
  // Without a handler of that kind the word is an identifier.
  ParseResult without = parseText("x = myRead;");
  EXPECT_EQ("startElement(x,0) s:myRead endElement", join(without.calls));
}

struct ErrorCase {
  char const* text;
  char const* calls;
  char const* messages;
};

TEST(DataParser, SyntaxErrorsAndRecovery) {
  ErrorCase cases[] = {
      {"x = 1", "startElement(x,0) i:1 endElement",
       "*** ERROR[DATA_001] at 1:5-6 t.dat: Data parsing error: syntax error, unexpected $end, expecting ';'.\n"},
      {"x 1; y = 2;", "startElement(y,0) i:2 endElement",
       "*** ERROR[DATA_001] at 1:3-4 t.dat: Data parsing error: syntax error, unexpected (int-literal), "
       "expecting from or to.\n"},
      {"a = 1;; b = 2;", "startElement(a,0) i:1 endElement",
       "*** ERROR[DATA_001] at 1:7-8 t.dat: Data parsing error: syntax error, unexpected ';', expecting $end.\n"},
      {"x = [1 2 ) 3] ]; y = 2;", "startElement(x,0) [ i:1 i:2 ] endElement startElement(y,0) i:2 endElement",
       "*** ERROR[DATA_001] at 1:10-11 t.dat: Data parsing error: syntax error, unexpected ')'.\n"},
      {"x = [1 2 ) 3]; y = 2;", "startElement(x,0) [ i:1 i:2",
       "*** ERROR[DATA_001] at 1:10-11 t.dat: Data parsing error: syntax error, unexpected ')'.\n"
       "*** ERROR[DATA_001] at 1:14-15 t.dat: Data parsing error: syntax error, unexpected ';'.\n"},
  };
  for (auto const& c : cases) {
    ParseResult r = parseText(c.text);
    EXPECT_EQ(c.calls, join(r.calls)) << "text: " << c.text;
    EXPECT_EQ(c.messages, r.messages) << "text: " << c.text;
  }
}

TEST(DataParser, LexicalErrorsAreFatal) {
  struct LexCase {
    char const* text;
    char const* message;
  } cases[] = {
      {"x = \"abc\n\";", "Unterminated \"\"\" in \"abc\"."},
      {"x = \"\\q\";", "Invalid escape sequence in \"\\q\"."},
      {"x = 1; /* open", "Unexpected end of file found in comment."},
      {"x = \"open", "Unexpected end of file found in string."},
      {"x = - 5;", "Unexpected character in \"-\", try using quoted string data, or check the encoding."},
      {"prepare x", "Unexpected character in \"x\", try using quoted string data, or check the encoding."},
  };
  for (auto const& c : cases) {
    ParseResult r = parseText(c.text);
    EXPECT_NE(std::string::npos, r.messages.find(c.message)) << c.text << "\n" << r.messages;
    EXPECT_NE(std::string::npos, r.messages.find("<stopped>")) << c.text << "\n" << r.messages;
  }
}

TEST(DataParser, NumberConversionErrorsGoOn) {
  ParseResult r = parseText("x = 9223372036854775808; y = 1e600; z = 1e-600; w = 1e400;");
  EXPECT_EQ(
      "startElement(x,0) i:9223372036854775807 endElement startElement(y,0) f:inf endElement "
      "startElement(z,0) f:0 endElement startElement(w,0) f:inf endElement",
      join(r.calls));
  EXPECT_NE(std::string::npos, r.messages.find("Data parsing error: integer overflow."));
  EXPECT_NE(std::string::npos, r.messages.find("Data parsing error: float overflow."));
  EXPECT_NE(std::string::npos, r.messages.find("Data parsing error: float underflow."));
  // Beyond the largest double without passing the converter's exponent limit.
  for (char const* text : {"w = 1e400;", "w = -1e400;", "w = 2e308;"}) {
    ParseResult one = parseText(text);
    EXPECT_NE(std::string::npos, one.messages.find("Data parsing error: float overflow.")) << text;
  }
  EXPECT_EQ("", parseText("w = 1e308;").messages);
}

TEST(DataParser, KeywordTable) {
  std::vector<std::string> names;
  for (char const* const* p = QorKalDataParser::GetTokenNames(); *p; ++p) names.push_back(*p);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ("$end", names[0]);
  EXPECT_EQ("error", names[1]);
  EXPECT_EQ("$undefined", names[2]);
}

TEST(DataParser, KeywordsIntoATextArray) {
  QorEnv env;
  QorStringArray keywords(env.getImpl(), 0);
  keywords.addCopy("stale");
  QorKalDataParser::GetKeywords(keywords);
  std::vector<std::string> got;
  for (long i = 0; i < keywords.getSize(); ++i) got.push_back(keywords[i]);
  std::vector<std::string> want{"SheetConnection", "SheetRead", "SheetWrite", "from", "infinity",
                                "invoke", "maxint", "prepare", "to"};
  EXPECT_EQ(want, got);
  QorKalDataParser::GetKeywords(QorStringArray());  // an empty handle is left alone
  keywords.end();
  env.end();
}

// Garbled data never crashes or hangs: every outcome is calls, messages, or a
// stopped parse.
TEST(DataParser, FuzzedTextNeverCrashes) {
  std::mt19937 rng(12345);
  char const* pieces[] = {"x", "=", "[", "]", "#[", "]#", "<", ">", "#<", ">#", "{", "}", ";", ":", "1",
                          "2.5", "\"s\"", "from", "to", "SheetRead", "(", ")", "invoke", "prepare {",
                          "}", "/*", "*/", "\n", " ", "a.b", ",", "\\", "\"", "-", "\x01", "\xc3"};
  int accepted = 0, refused = 0;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    int n = rng() % 30;
    for (int i = 0; i < n; ++i) {
      text += pieces[rng() % (sizeof(pieces) / sizeof(pieces[0]))];
      text += " ";
    }
    ParseResult r = parseText(text);
    if (r.messages.empty()) {
      ++accepted;
      continue;
    }
    // Anything refused is an error message at its place in the file.
    ++refused;
    const bool fatal = r.messages.find("*** FATAL[") != std::string::npos;
    EXPECT_TRUE(fatal || r.messages.find("*** ERROR[") != std::string::npos) << text << "\n" << r.messages;
    EXPECT_NE(r.messages.find(" t.dat: "), std::string::npos) << text << "\n" << r.messages;
    // Only a fatal error stops the parse.
    EXPECT_EQ(r.messages.find("<stopped>") != std::string::npos, fatal) << text << "\n" << r.messages;
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 150);
}

// A handler that gives up deep inside nested arrays, as a loader does on an
// array it does not expect.
class GivingUpHandler : public RecordingHandler {
public:
  using RecordingHandler::RecordingHandler;
  void startArray() override {
    if (++arrays == 2000) throw QorKalExceptionImpl(QorKalMessages::PARSER_ERROR, "given up");
  }
  int arrays = 0;
};

TEST(DataParser, DeepNestingGrowsTheStackAndAnAbandonedParseLeavesItToTheParser) {
  // Thousands of levels parse through; past the stack's limit, "memory exhausted".
  std::string deep = "a = " + std::string(3000, '[') + "1" + std::string(3000, ']') + ";";
  EXPECT_EQ("", parseText(deep).messages);
  std::string deeper = "a = " + std::string(12000, '[') + "1" + std::string(12000, ']') + ";";
  EXPECT_NE(std::string::npos, parseText(deeper).messages.find("Data parsing error: memory exhausted."));

  QorEnv env;
  {
    std::ostringstream out;
    QorKalDefaultErrorHandlerI errors(env.getImpl(), out);
    GivingUpHandler handler(env.getImpl());
    QorKalDataParser parser(errors, handler);
    std::istringstream in(deep);
    EXPECT_ANY_THROW(parser.parse(in, "t.dat"));
    EXPECT_NE(std::string::npos, out.str().find("given up"));
    // The grown stack is still the parser's, which frees it when it goes.
    EXPECT_GT(parser.stacks().liveBlocks(), 0u);
  }
  env.end();
}

// The fuzzer's seed corpus (the tests' and examples' data files) through the entry point.
TEST(DataParserFuzz, SeedCorpus) {
  std::vector<std::string> files = kalfuzz::SeedFiles({"tests", "examples"}, {".dat"});
  ASSERT_GT(files.size(), 20u);
  for (std::string const& file : files) EXPECT_EQ(kalfuzz::Replay(kalfuzz::ReadFile(file)), 0) << file;
}

}  // namespace
