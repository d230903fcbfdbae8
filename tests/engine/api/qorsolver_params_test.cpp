// Parameters and infos of the solver object: lookups by name and identifier,
// hidden parameters, values as text, defaults and the command-line form.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/api/qorsolver.h"
#include "engine/core/base/exception.h"

namespace {

constexpr long TimeLimit = 1003;
constexpr long Workers = 25;
constexpr long LogVerbosity = 11;
constexpr long AlwaysExtract = 1245;  // hidden
constexpr long Quiet = 20;

class ParamsTest : public ::testing::Test {
 protected:
  ParamsTest() : cp(env), impl(cp.getImpl()) {}
  ~ParamsTest() override {
    cp.end();
    env.end();
  }
  // The code of the engine error a call raises through the handle, or 0.
  static long codeOf(const std::function<void()>& call, std::string* message = nullptr) {
    try {
      call();
    } catch (const QorCPException& e) {
      if (message) *message = e.getMessage();
      return e.getStatus();
    }
    return 0;
  }

  QorEnv env;
  QorCP cp;
  QorCPI* impl;
};

TEST_F(ParamsTest, NamesAreMatchedWithoutRegardToCase) {
  cp._setParameter("timelimit", 12.5);
  EXPECT_EQ(cp._getParameter("TIMELIMIT"), 12.5);
  EXPECT_EQ(cp._getParameter(TimeLimit), 12.5);
  EXPECT_EQ(impl->getParameterId("tImElImIt"), TimeLimit);
  cp._setParameter(Workers, 3);
  EXPECT_EQ(impl->getFastIntParameter(Workers), 3);
}

TEST_F(ParamsTest, TextValuesAreSymbolsOrWholeNumbers) {
  cp._setParameter("LogVerbosity", "qUiEt");
  EXPECT_EQ(cp._getParameter(LogVerbosity), Quiet);
  cp._setParameter("TimeLimit", "7.25");
  EXPECT_EQ(cp._getParameter(TimeLimit), 7.25);
  struct Bad {
    const char* text;
    const char* message;
  };
  const Bad bad[] = {
      {"12abc", "Unknown parameter value 12abc."},
      {"", "Unknown parameter value (empty value)."},
      {nullptr, "Unknown parameter value (null)."},
      {"nan", "Unknown parameter value nan."},
  };
  for (const Bad& b : bad) {
    std::string message;
    EXPECT_EQ(codeOf([&] { cp._setParameter("TimeLimit", b.text); }, &message), 1126) << b.message;
    EXPECT_EQ(message, b.message);
  }
  // A refused value leaves the parameter as it was.
  EXPECT_EQ(cp._getParameter(TimeLimit), 7.25);
}

TEST_F(ParamsTest, HiddenParametersAreUnknownToThePublicOperations) {
  std::string message;
  EXPECT_EQ(codeOf([&] { cp._getParameter(AlwaysExtract); }, &message), 1114);
  EXPECT_EQ(message, "Unknown parameter id: 1245.");
  EXPECT_EQ(codeOf([&] { cp._setParameter(AlwaysExtract, 1); }), 1114);
  EXPECT_EQ(codeOf([&] { cp._getParameterDefault(AlwaysExtract); }), 1114);
  EXPECT_EQ(codeOf([&] { cp._setParameter("AlwaysExtract", 1.0); }, &message), 1082);
  EXPECT_EQ(message, "Unknown parameter name AlwaysExtract.");
  // The fast and hidden forms reach it, and its identifier is known.
  impl->setHiddenParameter(AlwaysExtract, 1);
  EXPECT_EQ(impl->getFastIntParameter(AlwaysExtract), 1);
  EXPECT_EQ(impl->getParameterId("alwaysextract"), AlwaysExtract);
}

TEST_F(ParamsTest, ValuesOutsideTheDomainAreRefused) {
  std::string message;
  EXPECT_EQ(codeOf([&] { cp._setParameter(Workers, 2.5); }, &message), 1079);
  EXPECT_EQ(message.rfind("Parameter (Workers) value (", 0), 0u) << message;
  EXPECT_EQ(codeOf([&] { cp._setParameter(Workers, 0); }), 1079);
  EXPECT_EQ(codeOf([&] { cp._setParameter("TimeLimit", -3.0); }), 1079);
  // Workers accepts Auto below its minimum.
  cp._setParameter(Workers, -1);
  EXPECT_EQ(cp._getParameter(Workers), -1);
  EXPECT_EQ(codeOf([&] { cp._setParameter(123456789L, 1); }), 1114);
}

TEST_F(ParamsTest, ResetBringsEveryPublicParameterToItsDefault) {
  cp._setParameter("TimeLimit", 3.0);
  cp._setParameter("LogVerbosity", "Quiet");
  cp._resetParameterValues();
  EXPECT_EQ(cp._getParameter(TimeLimit), cp._getParameterDefault(TimeLimit));
  EXPECT_EQ(cp._getParameter(LogVerbosity), cp._getParameterDefault(LogVerbosity));
  EXPECT_NE(cp._getParameter(LogVerbosity), Quiet);
}

TEST_F(ParamsTest, NameLookupsRaiseTheirOwnExceptions) {
  struct Case {
    std::function<void()> call;
    const char* printed;
  };
  const Case cases[] = {
      {[&] { impl->getParameterId(nullptr); }, "No such parameter: (null)"},
      {[&] { impl->getParameterId(""); }, "No such parameter: (empty name)"},
      {[&] { impl->getParameterId("NoSuchThing"); }, "No such parameter: NoSuchThing"},
      {[&] { impl->getInfoId("NoSuchThing"); }, "No such info: NoSuchThing"},
      {[&] { cp._getInfo("NoSuchThing"); }, "No such info: NoSuchThing"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.printed;
    } catch (const QorCP::NoSuchXException& e) {
      std::ostringstream os;
      e.print(os);
      EXPECT_EQ(os.str(), c.printed);
    }
  }
}

TEST_F(ParamsTest, InfosAnswerByNameAndIdentifier) {
  EXPECT_EQ(impl->getInfoId("numberofbranches"), 3);
  EXPECT_EQ(cp._getInfo("NumberOfBranches"), cp._getInfo(3L));
  EXPECT_GE(cp._getInfo("TotalTime"), 0.0);
  EXPECT_EQ(codeOf([&] { cp._getInfo(987654L); }), 1077);
}

TEST_F(ParamsTest, SymbolicValues) {
  double v = -5;
  EXPECT_TRUE(impl->getValue("oN", v));
  EXPECT_EQ(v, 1);
  v = -5;
  EXPECT_FALSE(impl->getValue("NotASymbol", v));
  EXPECT_EQ(v, -5);
  EXPECT_STREQ(cp._getSymbolicValueName(Quiet), "Quiet");
  EXPECT_EQ(cp._getSymbolicValueName(987654), nullptr);
}

TEST(EqualWithoutCase, Table) {
  EXPECT_TRUE(QacEqualWithoutCase("TimeLimit", "TIMElimit"));
  EXPECT_FALSE(QacEqualWithoutCase("Time", "TimeLimit"));
  EXPECT_FALSE(QacEqualWithoutCase("TimeLimit", "Time"));
  EXPECT_TRUE(QacEqualWithoutCase(nullptr, nullptr));
  EXPECT_FALSE(QacEqualWithoutCase("a", nullptr));
}

// --- command line ---

struct ParseCase {
  const char* name;
  std::vector<const char*> args;
  QorCPParseParameterStatus status;
  long index;
  const char* message;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

const ParseCase parseCases[] = {
    {"valued", {"-Workers", "4"}, ParameterParsed, 1, ""},
    {"symbolic", {"-logverbosity", "Quiet"}, ParameterParsed, 1, ""},
    {"missing value", {"-TimeLimit"}, MissingValue, 0, "Missing value for parameter -TimeLimit\n"},
    {"plus on a number", {"+TimeLimit", "3"}, BooleanPrefixNotAllowed, 0, "Parameter not boolean +TimeLimit\n"},
    {"no prefix", {"Workers", "4"}, NotAParameter, 0, "Not a parameter Workers\n"},
    {"unknown", {"-Nothing", "4"}, UnknownParameter, 0, "Unknown parameter type -Nothing\n"},
    {"not an integer", {"-Workers", "x"}, IntegerValueExpected, 1, "Parameter not float x\n"},
    {"not a number", {"-TimeLimit", "x"}, FloatValueExpected, 1, "parameter not float x\n"},
    {"out of range", {"-Workers", "0"}, ValueOutOfRange, 1, "Parameter not in range 0\n"},
};

class ParseTest : public ParamsTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, StatusIndexAndMessage) {
  const ParseCase& c = GetParam();
  long index = 0;
  const QorCPParseParameterStatus status =
      QorCPParseParameter(cp, long(c.args.size()), const_cast<const char**>(c.args.data()), &index);
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(index, c.index);
  std::ostringstream os;
  EXPECT_EQ(QorCPWriteParameterParsingErrorMessage(os, status, 0, const_cast<const char**>(c.args.data()), index),
            status == ParameterParsed ? 0 : 1);
  EXPECT_EQ(os.str(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ParseTest, ::testing::ValuesIn(parseCases));

TEST_F(ParamsTest, ParsedValuesAreSet) {
  const char* args[] = {"-Workers", "4", "-LogVerbosity", "Quiet"};
  for (long index = 0; index < 4; ++index) ASSERT_EQ(QorCPParseParameter(cp, 4, args, &index), ParameterParsed);
  EXPECT_EQ(cp._getParameter(Workers), 4);
  EXPECT_EQ(cp._getParameter(LogVerbosity), Quiet);
}

}  // namespace
