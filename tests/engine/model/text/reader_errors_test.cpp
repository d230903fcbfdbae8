// Broken texts give the reader's error with its location, and reading goes
// on after the next ";".
#include "engine/model/catalog/signature_table.h"
#include "text_fixture.h"

namespace {

struct BrokenCase {
  const char* text;
  const char* errors;  // "code line:column text" a line, in order
};

TEST(ModelTextReaderErrors, BrokenInputsGiveLocatedErrors) {
  const BrokenCase cases[] = {
      {"x = intVar(0..3);\nx <= 2 3;\n", "4 2:8 syntax error, unexpected constant.\n"},
      {"x = intVar(0..3) y;", "4 1:18 syntax error, unexpected identifier.\n"},
      {"x = ;", "4 1:5 syntax error, unexpected ';'.\n"},
      {"x = intVar(0..3);\nx <= ", "4 2:6 syntax error, unexpected $end.\n"},
      {"f(,);", "4 1:3 syntax error, unexpected ','.\n"},
      {"x = intVar(0..3);\ny = 1.5..3;\nx <= 2;", "4 2:5 syntax error, unexpected malformed constant.\n"},
      {"x = 12.6.1;", "4 1:5 syntax error, unexpected malformed constant.\n"},
      {"x = y + 1;", "9 1:5 Identifier 'y' was not defined.\n"},
      {"x = intVar(0..3);\nx = intVar(0..2);", "6 2:1 Name 'x' is already used.\n"},
      {"x = frob(1);", "7 1:5 'frob' is not a function.\n"},
      {"x = nothing[1, 2];", "8 1:5 'nothing' is not an array type.\n"},
      {"x = intVar(0..3);\nx + (1, 2) <= 3;", "263 2:5 Invalid expression.\n"},
      {"(1, 2);", "263 1:1 Invalid expression.\n"},
      {"x = intVar(0..3);\nx + 1;",
       "251 2:3 Top level expression has type intExpr. The only allowed types at the top "
       "level are constraint, boolExpr and objective.\n"},
      {"x = intVar(0..3);\nfoo { x <= 1; }\nx <= 2;", "250 2:1 'foo' is not a valid section name.\n"},
      {"Parameters { }", "250 1:1 'Parameters' is not a valid section name.\n"},
      {"parameters {\n  a 1;\n}", "4 2:5 syntax error, unexpected constant, expecting '='.\n"},
      {"parameters {\n  a = ;\n}", "4 2:7 syntax error, unexpected ';', expecting identifier or constant or '-'.\n"},
      {"parameters {\n  a = 1\n}", "4 3:1 syntax error, unexpected '}', expecting ';'.\n"},
      {"parameters {\n  ForbidIncludeDirective = 0;\n}",
       "270 2:3 Value of parameter ForbidIncludeDirective cannot be changed.\n"},
      {"parameters {\n  ZTRFileStrictIdCount = 0.5;\n}",
       "309 2:3 Parameter ZTRFileStrictIdCount takes only integer values.\n"},
      {"internals {\n  ids(1, 2, 2);\n}", "146 2:3 Object ID 2 is used more than once.\n"},
      {"internals {\n  ids(1.5);\n}", "46 2:7 Expected integer value.\n"},
      {"internals {\n  idz(1);\n}",
       "4 2:3 syntax error, unexpected identifier, expecting ids or architecture or version or '}'.\n"},
      {"internals {\n  ids(1);\n  ids(2);\n}", "311 3:3 Internal IDs are specified twice.\n"},
      {"internals {\n  version(-1);\n}", "330 2:3 Invalid version number -1.\n"},
      {"internals {\n  architecture(\"x\", 16);\n}",
       "239 2:21 Number of bits must be 32 or 64, value 16 is invalid.\n"},
      {"x = intVar(0..3);\nstartingPoint {\n  values { }\n}",
       "301 3:3 Invalid subsection in startingPoint: 'values'.\n"},
      {"KPIs {\n  k;\n}", "9 2:3 Identifier 'k' was not defined.\n"},
      {"x = intVar(0..3);\ny = intVar(0..3) /* open",
       "1 2:25 Unterminated comment.\n4 2:16 syntax error, unexpected $end.\n"},
      {"x = intVar(0..3);\ny = intVar(0..3) $ ;", "2 2:18 Unrecognized character '$'.\n"},
      {"x = intVar(0..3) & 2;", "2 1:18 Unrecognized character '&'.\n"},
      {"\"open\n x = 1;", "3 1:6 Unterminated string.\n"},
      {"x = intVar(colour=3);", "5 1:12 Invalid parameter 'colour'.\n"},
      {"x = [];", "144 1:5 Empty array must specify array type before '[]'.\n"},
      {"x = intVar(0..3);\nsearch { x <= 1; }", "236 2:12 Only search phases can be specified in search section.\n"},
      {"search { }\nsearch { }", "142 2:1 Search section was already specified at test.ztr:1:1.\n"},
      {"startingPoint { }\nstartingPoint { }", "143 2:1 Starting point was already specified at test.ztr:1:1.\n"},
      {"x = intVar(0..3);\nstartingPoint {\n  z = 1;\n}", "9 3:3 Identifier 'z' was not defined.\n"},
      {"x = intVar(0..3);\nstartingPoint {\n  x = 1;\n  x = 2;\n}",
       "274 4:3 Starting point value for 'x' was already set at test.ztr:3:3.\n"},
      {"x = intVar(0..3);\nc = x <= 2;\nstartingPoint {\n  c = 1;\n}",
       "271 4:3 Setting starting point value for type boolExpr is not supported.\n"},
      {"x = intVar(0..3);\nstartingPoint {\n  x = [1, 2];\n}", "279 3:3 Wrong solution syntax for intExpr.\n"},
      {"x = intVar(0..3);\nstartingPoint {\n  x = (1,);\n}", "256 3:9 Trailing comma is not allowed here.\n"},
      {"x = intVar(0..3);\nstartingPoint {\n  x = floatVar(1, 2);\n}", "272 3:7 Expecting 'intVar'.\n"},
      {"x = intVar(0..3);\nstartingPoint {\n  x = 1.5;\n}", "46 3:7 Expected integer value.\n"},
      {"x = intVar(0..3);\nstartingPoint {\n  x = absent;\n}", "26 3:7 Named parameters are not"},
      {"x = intVar(0..3);\nstartingPoint {\n  x = (1, 2);\n}", "46 3:7 Expected integer value.\n"},
      {"f = floatVar(0, 3);\nstartingPoint {\n  f = (1, 2, 3);\n}", "13 3:7 Function floatVar requires 1-2 parameters.\n"},
      {"f = floatVar(0, 3);\nstartingPoint {\n  f = floatVar(1, 0..2);\n}", "337 3:19 Expected numeric value.\n"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    ztrtest::Loaded l;
    l.readText(c.text);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.exception, "");
    std::string errors = l.errors();
    EXPECT_EQ(errors.substr(0, std::string(c.errors).size()), c.errors) << errors;
  }
}

TEST(ModelTextReaderErrors, ReadingGoesOnAfterTheStatement) {
  ztrtest::Loaded l;
  l.readText("x = intVar(0..3);\nx <= 2 3;\ny = intVar(0..4);\nx + z;\nx != y;\nparameters { a 1; b = 2; }\n");
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.errors(),
            "4 2:8 syntax error, unexpected constant.\n"
            "9 4:5 Identifier 'z' was not defined.\n"
            "4 6:16 syntax error, unexpected constant, expecting '='.\n"
            "137 6:19 Zentra parameter 'b' does not exist.\n");
  EXPECT_EQ(l.model.getNbAdded(), 1);
  EXPECT_NE(l.model.findObjectByName("y"), nullptr);
}

// The parameters section writes into the reader's parameter set, which
// starts from the defaults but keeps the include prohibition.
TEST(ModelTextReaderErrors, ParametersSectionWritesTheSet) {
  const struct {
    const char* text;
    const char* errors;
  } cases[] = {
      {"parameters { NoSuchLimit = 1; }", "137 1:14 Zentra parameter 'NoSuchLimit' does not exist.\n"},
      {"parameters { NoSuchLimit = On; }", "137 1:14 Zentra parameter 'NoSuchLimit' does not exist.\n"},
      {"parameters { LayerModel = 0; }", "137 1:14 Zentra parameter 'LayerModel' does not exist.\n"},
      {"parameters { LogVerbosity = Loud; }", "138 1:29 Unknown value 'Loud'.\n"},
      {"parameters { Workers = 0; }", "136 1:14 Invalid value for parameters Workers.\n"},
      {"parameters { SearchType = Low; }", "136 1:14 Invalid value for parameters SearchType.\n"},
      {"parameters { TimeLimit = -2; }", "136 1:14 Invalid value for parameters TimeLimit.\n"},
      {"parameters { FailLimit = 1.5; }", "309 1:14 Parameter FailLimit takes only integer values.\n"},
      {"parameters { forbidincludedirective = Off; }",
       "270 1:14 Value of parameter ForbidIncludeDirective cannot be changed.\n"},
  };
  for (const auto& k : cases) {
    ztrtest::Loaded l;
    l.readText(k.text);
    EXPECT_EQ(l.errors(), k.errors) << k.text;
    EXPECT_EQ(l.parameters.getFastIntParameter(25), -1) << k.text;
  }
  ztrtest::Loaded l("TimeLimit=5 ForbidIncludeDirective=On Workers=2");
  l.readText("parameters { LogVerbosity = Terse; searchtype = restart; OptimalityTolerance = 0.5; Workers = Auto; }");
  EXPECT_EQ(l.errors(), "");
  EXPECT_EQ(l.parameters.getFastIntParameter(11), 21);
  EXPECT_EQ(l.parameters.getFastIntParameter(13), 25);
  EXPECT_EQ(l.parameters.getFastNumParameter(1001), 0.5);
  EXPECT_EQ(l.parameters.getFastIntParameter(25), -1);
  EXPECT_EQ(l.parameters.getFastNumParameter(1003), std::numeric_limits<double>::infinity());
  EXPECT_EQ(l.parameters.getFastIntParameter(110), 1);
}

TEST(ModelTextReaderErrors, IncludesFollowTheSwitch) {
  std::string main = ztrtest::corpusDir() + "/sections.ztr";
  ztrtest::Loaded l("ForbidIncludeDirective=On");
  l.readFile(main);
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.errors(), "269 14:10 Current configuration of Zentra forbids include directive.\n");

  ztrtest::Loaded missing;
  missing.readFile(ztrtest::corpusDir() + "/no_such_file.ztr");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.errors().find("11 -1:-1 Can't open file"), std::string::npos) << missing.errors();
}

TEST(ModelTextReaderErrors, VersionsWarnAndSwitchCompatibility) {
  struct VersionCase {
    const char* version;
    const char* warnings;
    long compatibility;
  };
  const VersionCase cases[] = {
      {"22.1.2.0", "", 22120},       {"22.1.3.0", "242\n", 22120},   {"12.8.0.0", "243\n273\n", 12800},
      {"12.5", "243\n273\n", 12500}, {"12.71", "243\n273\n", 12710},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.version);
    ztrtest::Loaded l;
    l.reporter._warningLevel = 10;
    QacLaModelReader reader(&l.model);
    bool ok = reader.readText(std::string("internals { version(") + c.version + "); }", "v.ztr");
    EXPECT_TRUE(ok) << l.errors();
    EXPECT_EQ(l.warnings(), c.warnings);
    EXPECT_EQ(reader.getCompatibilityVersion(), c.compatibility);
  }
  // 12.6 is just below 12.6 in binary: its last digit does not come out.
  ztrtest::Loaded l;
  l.readText("internals { version(12.6); }");
  EXPECT_EQ(l.errors(), "330 1:13 Invalid version number 12.6.\n");
}

TEST(ModelTextReaderErrors, CompatibilityWindowTurnsOnOldKeywords) {
  ztrtest::Loaded l("ZTRFileCompatibility=12600");
  l.readText("let x = intVar(0..3);\nset ObjectIDs = [5, 7];\nx mod 2 <= 1;\nphases { }\n");
  EXPECT_TRUE(l.ok) << l.errors();
  ASSERT_NE(l.model.findObjectByName("x"), nullptr);

  // The parameters section moves the window for the rest of the text.
  ztrtest::Loaded switched;
  switched.readText("parameters { ZTRFileCompatibility = 12600; }\nlet x = intVar(0..3);\nx mod 2 <= 1;\n");
  EXPECT_TRUE(switched.ok) << switched.errors();

  ztrtest::Loaded current;
  current.readText("let x = intVar(0..3);");
  EXPECT_FALSE(current.ok);
  EXPECT_EQ(current.errors(), "4 1:5 syntax error, unexpected identifier.\n");
}

// The marker of nodes already in the model: the statement that yields it
// adds nothing more.
TEST(ModelTextReaderErrors, AddedMarkerTakesOneNode) {
  ztrtest::Loaded l;
  l.readText("x = intVar(0..3);\nc: x <= 2;\n_added(c);\n");
  ASSERT_TRUE(l.ok) << l.errors();
  EXPECT_EQ(l.model.getNbAdded(), 1);

  ztrtest::Loaded two;
  two.readText("x = intVar(0..3);\nc: x <= 2;\n_added(c, c);\n");
  EXPECT_FALSE(two.ok);
  EXPECT_EQ(two.errors().substr(0, 7), "38 3:1 ");
}

// A function whose family is not built yet is an error at its call; the
// rest of the text is read.
TEST(ModelTextReaderErrors, FunctionsNotBuiltYetAreLocatedErrors) {
  QacLaCatalog catalog;
  const char* pending = nullptr;
  for (int64_t i = 0; i < catalog.getNbOperations() && !pending; ++i) {
    const QacLaOperation& op = catalog.getOperation(i);
    const QacLaSignature* s = op.overloads[0];
    if (op.overloadCount == 1 && s->hasFlag(QacLaSignature::FreeArguments) &&
        dynamic_cast<const QacLaPendingSignature*>(s) && s->getName()[0] != '_')
      pending = s->getName();
  }
  if (!pending) GTEST_SKIP() << "every family with free arguments is built";
  ztrtest::Loaded l;
  l.readText(std::string("x = intVar(0..3);\ny = ") + pending + "();\nz = 2 +;\n");
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.exception, "");
  EXPECT_EQ(l.errors(),
            std::string("61 2:5 ") + pending + " is not implemented.\n" + "4 3:8 syntax error, unexpected ';'.\n");
}

TEST(ModelTextReaderErrors, IdsRenumberTheModel) {
  ztrtest::Loaded l;
  l.readText("x = intVar(0..3);\ny = intVar(0..3);\nx != y;\ninternals { ids(7, 3, 9); }");
  ASSERT_TRUE(l.ok) << l.errors();
  EXPECT_EQ(l.model.findObjectByName("x")->getId(), 7);
  EXPECT_EQ(l.model.findObjectByName("y")->getId(), 3);

  // Too many ids: a warning, the first ones are used.
  ztrtest::Loaded more;
  more.reporter._warningLevel = 10;
  more.readText("x = intVar(0..3);\ninternals { ids(4, 5, 6); }");
  ASSERT_TRUE(more.ok) << more.errors();
  EXPECT_EQ(more.warnings(), "268\n");
  EXPECT_EQ(more.model.findObjectByName("x")->getId(), 4);

  // Too few: the last nodes take ids after the largest one given.
  ztrtest::Loaded fewer;
  fewer.readText("x = intVar(0..3);\ny = intVar(0..3);\nz = intVar(0..3);\ninternals { ids(-1, 8); }");
  ASSERT_TRUE(fewer.ok) << fewer.errors();
  EXPECT_EQ(fewer.model.findObjectByName("y")->getId(), 8);
  EXPECT_EQ(fewer.model.findObjectByName("z")->getId(), 9);

  ztrtest::Loaded refused("ZTRFileStrictIdCount=On");
  refused.readText("x = intVar(0..3);\ninternals { ids(4, 5); }");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.errors().substr(0, 4), "312 ");
}

}  // namespace
