// Faulty models: the exact messages with their locations, recovery, includes
// and the error limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "language/elements/model_definition.h"
#include "language/run/settings.h"
#include "parse_helpers.h"

using kaltest::Parse;

namespace {

struct Case {
  const char* text;
  const char* messages;
};

TEST(ModelSyntaxErrors, MessagesAndLocations) {
  const Case cases[] = {
      {"int x = ;",
       "error PARSE_001-PARSER_ERROR 1.9-1.10 test.mod: syntax error, unexpected ';'\n"},
      {"int x = 1",
       "error PARSE_001-PARSER_ERROR 1.9-1.10 test.mod: syntax error, unexpected $end, expecting ';'\n"},
      {"dvar int x in 0..10\nminimize x;",
       "error PARSE_001-PARSER_ERROR 2.1-2.9 test.mod: syntax error, unexpected minimize, expecting ';'\n"},
      {"using MIP;",
       "error PARSE_001-PARSER_ERROR 1.7-1.10 test.mod: syntax error, unexpected (identifier), expecting VORAX or "
       "CP\n"},
      {"tuple T { int a }",
       "error PARSE_001-PARSER_ERROR 1.17-1.18 test.mod: syntax error, unexpected '}', expecting ';'\n"},
      {"int a[1..2 = ...;",
       "error PARSE_001-PARSER_ERROR 1.12-1.13 test.mod: syntax error, unexpected =, expecting in\n"},
      {"int x = 1; @",
       "fatal PARSE_102-SCANNER_ILLEGAL_CHAR 1.12-1.13 test.mod: Unexpected character in \"@\".\n"},
      {"string s = \"abc;\nint y = 1;",
       "fatal PARSE_100-SCANNER_UNTERMINATED 1.17-2.1 test.mod: Unterminated \"\"\" in \"abc;\".\n"
       "error PARSE_001-PARSER_ERROR 1.17-2.1 test.mod: syntax error, unexpected $end\n"},
      {"int x = 1; /* left open",
       "fatal PARSE_107-SCANNER_EOF_UNEXPECTED 1.15-1.24 test.mod: Unexpected end of file found in comment.\n"},
      {"string s = \"open",
       "fatal PARSE_107-SCANNER_EOF_UNEXPECTED 1.13-1.17 test.mod: Unexpected end of file found in string.\n"
       "error PARSE_001-PARSER_ERROR 1.13-1.17 test.mod: syntax error, unexpected $end\n"},
      {"execute { writeln(1);",
       "fatal PARSE_107-SCANNER_EOF_UNEXPECTED 1.11-1.22 test.mod: Unexpected end of file found in scripting.\n"
       "error PARSE_001-PARSER_ERROR 1.11-1.22 test.mod: syntax error, unexpected $end, expecting (execute-block)\n"},
      // with more than four expected tokens only the unexpected one is named (the second case)
      {"int x = 1 2;",
       "error PARSE_001-PARSER_ERROR 1.11-1.12 test.mod: syntax error, unexpected (integer-literal), expecting ';'\n"},
      {"dvar int x in 0..10; minimize x; subject to { x + ; }",
       "error PARSE_001-PARSER_ERROR 1.51-1.52 test.mod: syntax error, unexpected ';'\n"},
      // a syntax error inside a template recovers at the top level
      {"template t { int a = ; int b = 1; }",
       "error PARSE_001-PARSER_ERROR 1.22-1.23 test.mod: syntax error, unexpected ';'\n"
       "error PARSE_001-PARSER_ERROR 1.35-1.36 test.mod: syntax error, unexpected '}'\n"},
      // recovery inside a constraints block: the next constraint is read normally
      {"constraints {\n  x <= ;\n  y >= 1;\n  z == ==;\n}",
       "error PARSE_001-PARSER_ERROR 2.8-2.9 test.mod: syntax error, unexpected ';'\n"
       "error PARSE_001-PARSER_ERROR 4.8-4.10 test.mod: syntax error, unexpected ==\n"},
      // top-level recovery goes on after the next semicolon
      {"int a = +;\nint b = 2;\nfloat c = *;",
       "error PARSE_001-PARSER_ERROR 1.9-1.10 test.mod: syntax error, unexpected +\n"
       "error PARSE_001-PARSER_ERROR 3.11-3.12 test.mod: syntax error, unexpected *\n"},
  };
  for (const Case& c : cases) {
    Parse p(c.text);
    EXPECT_EQ(p.handler.all(), c.messages) << c.text;
  }
}

TEST(ModelSyntaxErrors, RecoveryKeepsTheRestOfTheModel) {
  Parse p("int a = +;\nint b = 2;");
  ASSERT_TRUE(p.root());
  EXPECT_EQ(kaltest::dump(*p.ast), "2.1-2.11 (init int (decl b) 2 null null null)\n");
}

TEST(ModelSyntaxErrors, ErrorLimitEndsTheRunWithTheFatalMessage) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "int a" + std::to_string(i) + " = ;\n";
  Parse p(text);
  ASSERT_GE(p.handler.reports.size(), 51u);
  EXPECT_EQ(p.handler.reports[49].key, "PARSE_001-PARSER_ERROR");
  EXPECT_EQ(p.handler.reports[50].severity, "fatal");
  EXPECT_EQ(p.handler.reports[50].key.find("TOO_MANY_ERRORS") != std::string::npos, true)
      << p.handler.reports[50].line();
}

TEST(ModelSyntaxErrors, EmptyStreamIsAWarning) {
  QorEnvI env;
  kaltest::CollectingHandler handler(&env);
  QorKalAst ast(&env);
  QorKalAstBuilder builder(&env, ast);
  QorKalParser parser(builder, handler);
  std::istringstream in("");
  in.get();  // sets end of file
  QorKalInputSourceI source(&env, in, "empty.mod");
  parser.parse(&source);
  EXPECT_EQ(handler.all(), "warning PARSE_006-PARSER_STREAM_EMPTY -1.-1--1.-1 : Empty source \"empty.mod\".\n");
  EXPECT_EQ(ast.getRoot(), nullptr);
}

class IncludeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("kal_include_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string write(const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path dir;
};

TEST_F(IncludeFiles, CycleIsReportedAndParsingGoesOn) {
  std::string a = write("a.mod", "include \"b.mod\";\nint fromA = 1;\n");
  write("b.mod", "int fromB = 2;\ninclude \"a.mod\";\nint afterCycle = 3;\n");
  Parse p("", "unused");
  QorKalInputSourceI source(&p.env, a.c_str());
  p.run(source);
  ASSERT_EQ(p.handler.reports.size(), 1u) << p.handler.all();
  const kaltest::Report& r = p.handler.reports[0];
  EXPECT_EQ(r.key, "PARSE_003-PARSER_INCLUDECYCLE");
  EXPECT_EQ(r.text, "Including file \"a.mod\" again.");
  EXPECT_EQ(r.file, (dir / "b.mod").string());
  EXPECT_EQ(r.firstLine, 2);
  std::string tree = kaltest::dump(*p.ast);
  EXPECT_NE(tree.find("afterCycle"), std::string::npos) << tree;
  EXPECT_NE(tree.find("fromA"), std::string::npos) << tree;
}

TEST_F(IncludeFiles, ErrorInIncludedFileIsLocatedThere) {
  std::string main = write("m.mod", "int a = 1;\ninclude \"part.mod\";\nint c = ;\n");
  write("part.mod", "int b = ;\n");
  Parse p("", "unused");
  QorKalInputSourceI source(&p.env, main.c_str());
  p.run(source);
  EXPECT_EQ(p.handler.all(),
            "error PARSE_001-PARSER_ERROR 1.8-1.9 " + (dir / "part.mod").string() +
                ": syntax error, unexpected ';'\n"
                "error PARSE_001-PARSER_ERROR 3.9-3.10 " +
                main + ": syntax error, unexpected ';'\n");
}

TEST_F(IncludeFiles, ScannerErrorInsideAnIncludeEndsTheParse) {
  std::string main = write("m.mod", "include \"bad.mod\";\nint after = 1;\n");
  write("bad.mod", "int x = 1;\n/* never closed\n");
  Parse p("", "unused");
  QorKalInputSourceI source(&p.env, main.c_str());
  p.run(source);
  ASSERT_FALSE(p.handler.reports.empty());
  EXPECT_EQ(p.handler.reports[0].key, "PARSE_107-SCANNER_EOF_UNEXPECTED");
  EXPECT_EQ(p.handler.reports[0].file, (dir / "bad.mod").string());
}

TEST_F(IncludeFiles, DefinitionWithSettingsResolvesIncludesThroughItsResolver) {
  std::string main = write("main.mod", "include \"part.mod\";\nint b = a + 1;\n");
  write("part.mod", "int a = 1;\n");
  QorEnvI env;
  kaltest::CollectingHandler handler(&env);
  QorKalSettingsI settings(&env, handler);
  QorKalModelSourceI source(&env, main.c_str());
  QorKalModelDefinitionI def(source, settings);
  QorKalAst* ast = def.getAst();
  EXPECT_EQ(handler.all(), "");
  ASSERT_TRUE(ast->getRoot());
  EXPECT_EQ(ast->getRoot()->getDeclarations()->getSize(), 3);
  EXPECT_EQ(def.getSettings(), &settings);
}

TEST_F(IncludeFiles, MissingIncludedFileIsReported) {
  std::string main = write("m.mod", "include \"nowhere.mod\";\n");
  Parse p("", "unused");
  QorKalInputSourceI source(&p.env, main.c_str());
  p.run(source);
  ASSERT_EQ(p.handler.reports.size(), 1u);
  EXPECT_EQ(p.handler.reports[0].key, "INTERFACE_000-SOURCE_NOFILE");
}

}  // namespace

namespace {

TEST(ModelParserTrace, DebugSwitchWritesTheTraceToStandardOutput) {
  QorKalParser::SetDebug(2);
  testing::internal::CaptureStdout();
  { Parse p("int a = 1;"); }
  std::string trace = testing::internal::GetCapturedStdout();
  QorKalParser::SetDebug(0);
  EXPECT_EQ(trace.rfind("Starting parse\n", 0), 0u) << trace.substr(0, 200);
  EXPECT_NE(trace.find("Reducing stack by rule"), std::string::npos);
  EXPECT_NE(trace.find("Shifting token int (1.1-1.4: )"), std::string::npos) << trace.substr(0, 400);
  testing::internal::CaptureStdout();
  { Parse quiet("int b = 2;"); }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ModelSyntaxErrors, BrokenStreamIsFatal) {
  QorEnvI env;
  kaltest::CollectingHandler handler(&env);
  QorKalAst ast(&env);
  QorKalAstBuilder builder(&env, ast);
  QorKalParser parser(builder, handler);
  std::istringstream in("int x = 1;");
  in.setstate(std::ios::badbit);
  QorKalInputSourceI source(&env, in, "broken.mod");
  parser.parse(&source);
  ASSERT_FALSE(handler.reports.empty());
  EXPECT_EQ(handler.reports[0].line(),
            "fatal PARSE_005-PARSER_STREAM_NOGOOD -1.-1--1.-1 : The parser input stream for \"broken.mod\" is broken.");
}

}  // namespace

namespace {

TEST(ModelSyntaxErrors, RecoveryEdges) {
  const Case cases[] = {
      // the recovery rule consumes the block's closing brace: what follows is read as constraints
      {"constraints { x <= }\nint a = 1;\n",
       "error PARSE_001-PARSER_ERROR 1.20-1.21 test.mod: syntax error, unexpected '}'\n"
       "error PARSE_001-PARSER_ERROR 2.1-2.4 test.mod: syntax error, unexpected int\n"
       "error PARSE_001-PARSER_ERROR 2.11-3.1 test.mod: syntax error, unexpected $end\n"},
      // errors within three tokens of the last one are not reported
      {"int a = * * ;\nint b = 1;", "error PARSE_001-PARSER_ERROR 1.9-1.10 test.mod: syntax error, unexpected *\n"},
      // a tuple recovers at its closing bracket
      {"{int} s = {<1 2>, <3, 4>};",
       "error PARSE_001-PARSER_ERROR 1.15-1.16 test.mod: syntax error, unexpected (integer-literal), expecting > or "
       "','\n"},
  };
  for (const Case& c : cases) {
    Parse p(c.text);
    EXPECT_EQ(p.handler.all(), c.messages) << c.text;
  }
}

}  // namespace
