#include "engine/model/errors/reporter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/errors/presolve_exception.h"
#include "engine/model/model.h"
#include "engine/model/var_nodes.h"

namespace {

class NameFormatter : public QacFormatter {
 public:
  explicit NameFormatter(const char* name) : _name(name) {}
  void write(std::ostream& out) const override { out << _name; }

 private:
  const char* _name;
};

const QacLaLocation kAt("m.ztr", 3, 7);

struct Captured {
  QacLaErrorReporter reporter;
  std::ostringstream err, warn;
  Captured() {
    reporter._errorStream = &err;
    reporter._warningStream = &warn;
  }
};

struct MessageCase {
  std::function<void(QacLaErrorReporter&)> call;
  uint64_t code;
  const char* text;
};

TEST(EngineReporter, LocationErrorsCarryTheirCodeAndText) {
  NameFormatter x("x");
  const std::vector<MessageCase> cases = {
      {[](QacLaErrorReporter& r) { r.errorCommentEOF(kAt); }, 1, "Unterminated comment."},
      {[](QacLaErrorReporter& r) { r.errorNotFunction(kAt, "foo"); }, 7, "'foo' is not a function."},
      {[](QacLaErrorReporter& r) { r.errorWrongNbParams(kAt, "inferred", 1); }, 12,
       "Function inferred requires 1 parameter(s)."},
      {[](QacLaErrorReporter& r) { r.errorWrongNbParams2(kAt, "pack", 3, 4); }, 13,
       "Function pack requires 3-4 parameters."},
      {[](QacLaErrorReporter& r) { r.errorIntParamOutOfRange(kAt, 2, "f", -4503599627370494L, 4503599627370494L); },
       16, "Parameter 2 of function f is out of required range [-4503599627370494, 4503599627370494]."},
      {[](QacLaErrorReporter& r) { r.errorOverloadedFunction(kAt, "abs", "intExpr, Range"); }, 38,
       "No matching function to call 'abs(intExpr, Range)'. Candidates are:"},
      {[](QacLaErrorReporter& r) { r.errorOverloadedCandidate(kAt, "intExpr abs(intExpr x)"); }, 41,
       "   intExpr abs(intExpr x)"},
      {[](QacLaErrorReporter& r) { r.errorFloatXValuesNotSorted(kAt, "f", 5.0, 2.5); }, 48,
       "Function f: Values on x-axis are not sorted (consecutive values 5 and 2.5)."},
      {[](QacLaErrorReporter& r) { r.errorTrailingCommaNotAllowed(kAt); }, 256, "Trailing comma is not allowed here."},
      {[](QacLaErrorReporter& r) { r.errorInvalidExpression(kAt); }, 263, "Invalid expression."},
  };
  for (const MessageCase& c : cases) {
    QacLaErrorReporter r;
    c.call(r);
    ASSERT_EQ(r._errors->getNbMessages(), 1) << c.text;
    const QacLaMessage& m = r._errors->getMessage(0);
    EXPECT_EQ(m.code, c.code);
    EXPECT_STREQ(m.text, c.text);
    EXPECT_STREQ(m.location.file, "m.ztr");
    EXPECT_EQ(m.location.line, 3);
    EXPECT_EQ(r._warnings->getNbMessages(), 0);
  }
}

TEST(EngineReporter, ErrorsPrintOnlyWhileReadingAndAlwaysStore) {
  Captured c;
  c.reporter.errorNotFunction(kAt, "foo");
  EXPECT_EQ(c.err.str(), "");
  c.reporter._printErrors = 1;
  c.reporter.errorNotFunction(kAt, "bar");
  EXPECT_EQ(c.err.str(), "m.ztr:3:7: Error: 'bar' is not a function.\n");
  EXPECT_EQ(c.reporter._errors->getNbMessages(), 2);
}

TEST(EngineReporter, LocationPartHasFourForms) {
  const struct {
    QacLaLocation at;
    const char* printed;
  } cases[] = {
      {QacLaLocation("a.ztr", 4, 2), "a.ztr:4:2: Error: Unterminated string.\n"},
      {QacLaLocation(nullptr, -1, -1, "m.mod", 12), "m.mod:12: Error: Unterminated string.\n"},
      {QacLaLocation("a.ztr", 4, 2, "m.mod", 12), "m.mod:12(a.ztr:4:2): Error: Unterminated string.\n"},
      {QacLaLocation(), "Error: Unterminated string.\n"},
  };
  for (const auto& k : cases) {
    Captured c;
    c.reporter._printErrors = 1;
    c.reporter.errorUnterminatedString(k.at);
    EXPECT_EQ(c.err.str(), k.printed);
  }
}

TEST(EngineReporter, WarningLevelsFilterBeforeAnythingElse) {
  NameFormatter x("x");
  const struct {
    long level;
    int stored;  // of: 241 (level 1), 281 (level 2), 243 (level 3), 400 (level 10)
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 4}};
  for (const auto& k : cases) {
    Captured c;
    c.reporter._warningLevel = k.level;
    c.reporter.warnMoreArchBits(kAt);
    c.reporter.warnSPIntVarValueOutside(kAt, 5, x);
    c.reporter.warnReadingFromOldVersion(kAt, 12, 6, 0, 0, 22, 1, 2, 0);
    c.reporter.warnPrecisionLossWhenParameterCoercedTo(kAt, "P", "Num", "2.5", "Int");
    EXPECT_EQ(c.reporter._warnings->getNbMessages(), k.stored) << k.level;
  }
  Captured c;
  c.reporter._warningLevel = 2;
  c.reporter.warnSPIntVarValueOutside(kAt, 5, x);
  EXPECT_EQ(c.warn.str(), "m.ztr:3:7: Warning: Starting point value 5 is not in the domain of integer variable 'x'.\n");
  EXPECT_EQ(c.reporter._warnings->getMessage(0).code, 281u);
}

TEST(EngineReporter, PerCodeLimitAddsOneNoticeThenDrops) {
  Captured c;
  c.reporter._printErrors = 1;
  c.reporter._sameMessageLimit = 1;
  c.reporter.errorNotFunction(kAt, "a");
  c.reporter.errorNotFunction(kAt, "b");
  c.reporter.errorCommentEOF(kAt);  // other codes keep their own count
  EXPECT_EQ(c.err.str(),
            "m.ztr:3:7: Error: 'a' is not a function.\n"
            "   Too many errors of this type. Suppressing further errors of this type.\n"
            "m.ztr:3:7: Error: Unterminated comment.\n"
            "   Too many errors of this type. Suppressing further errors of this type.\n");
  EXPECT_EQ(c.reporter._errors->getCount(7), 2);
  EXPECT_FALSE(c.reporter._errors->getMessage(1).location.isValued());
}

TEST(EngineReporter, DefaultLimitKeepsTwentyAndTheNoticeEvenWhenSilent) {
  Captured c;
  c.reporter._warningLevel = 2;
  c.reporter._printWarnings = 0;
  for (int i = 0; i < 25; ++i) c.reporter.warnMoreArchBits(kAt);
  EXPECT_EQ(c.reporter._warnings->getCount(241), 21);
  EXPECT_STREQ(c.reporter._warnings->getMessage(20).text,
               "   Too many warnings of this type. Suppressing further warnings of this type.");
  EXPECT_EQ(c.warn.str(), "");
  // Errors are limited separately.
  c.reporter.errorCommentEOF(kAt);
  EXPECT_EQ(c.reporter._errors->getNbMessages(), 1);
}

TEST(EngineReporter, GroupsAppearWholeOrNotAtAll) {
  QacLaErrorReporter r;
  r._sameMessageLimit = 2;
  for (int group = 0; group < 4; ++group) {
    QacLaErrorReporterBase::MessageGroup g(r, 38);
    r.errorOverloadedFunction(kAt, "f", "int");
    for (int i = 0; i < 3; ++i) r.errorOverloadedCandidate(kAt, "intExpr f(intExpr x)");
  }
  EXPECT_EQ(r._sameMessageLimit, 2);
  // Two whole groups (2 headings, 6 candidates) and one notice for code 38.
  EXPECT_EQ(r._errors->getCount(38), 3);
  EXPECT_EQ(r._errors->getCount(41), 6);
  EXPECT_EQ(r._errors->getNbMessages(), 9);
  EXPECT_EQ(r._errors->getMessage(8).code, 38u);
  EXPECT_STREQ(r._errors->getMessage(8).text,
               "   Too many errors of this type. Suppressing further errors of this type.");
}

TEST(EngineReporter, StoredErrorsLeaveTogether) {
  QacLaErrorReporter r;
  r._sameMessageLimit = 1;
  r.errorNotFunction(QacLaLocation("a.ztr", 1, 2), "f");
  r.errorNotFunction(kAt, "g");
  r.errorCommentEOF(QacLaLocation());
  try {
    r.throwErrors();
    FAIL() << "throwErrors returned";
  } catch (const QorCPPresolveException& e) {
    EXPECT_EQ(e.getStatus(), -1);
    const char* text = e.getMessage();
    EXPECT_STREQ(text,
                 "a.ztr:1:2: 'f' is not a function.\n"
                 "   Too many errors of this type. Suppressing further errors of this type.\n"
                 "Unterminated comment.\n"
                 "   Too many errors of this type. Suppressing further errors of this type.");
    EXPECT_EQ(e.getMessage(), text);  // built once
    std::vector<uint64_t> codes;
    for (QorCPPresolveException::Iterator it(e); it.ok(); ++it) codes.push_back(it._getMsgCode());
    EXPECT_EQ(codes, (std::vector<uint64_t>{7, 7, 1, 1}));
    {
      QorCPPresolveException copy(e);
      EXPECT_STREQ(copy.getMessage(), text);
    }
    EXPECT_EQ(e.getMessages()->getNbMessages(), 4);  // the copy left the list intact
  }
  // The reporter starts again with an empty store and fresh limits.
  EXPECT_EQ(r._errors->getNbMessages(), 0);
  r.errorNotFunction(kAt, "h");
  EXPECT_EQ(r._errors->getCount(7), 2);
}

TEST(EngineReporter, SilentWarningsAreConsumedByTheIterator) {
  Captured c;
  c.reporter._warningLevel = 2;
  c.reporter.storeWarningsInternally(true);
  c.reporter.warnIdsDontMatch(kAt);
  c.reporter.storeWarningsInternally(true);  // keeps what was stored
  EXPECT_EQ(c.warn.str(), "");
  EXPECT_EQ(c.reporter._warnings->getNbMessages(), 1);
  {
    QacLaWarningIterator it(c.reporter);
    ASSERT_TRUE(it.ok());
    EXPECT_EQ(it._getMsgCode(), 268u);
    EXPECT_STREQ(it._getMessage(), "Internal IDs don't match. The file was probably modified.");
    EXPECT_EQ(it._getExtractable(), nullptr);
    ++it;
    EXPECT_FALSE(it.ok());
  }
  EXPECT_EQ(c.reporter._warnings->getNbMessages(), 0);
  c.reporter.warnIdsDontMatch(kAt);
  c.reporter.storeWarningsInternally(false);  // back to printing discards the silent ones
  EXPECT_EQ(c.reporter._warnings->getNbMessages(), 0);
  EXPECT_EQ(c.reporter._printWarnings, 1);
  c.reporter.warnIdsDontMatch(kAt);
  c.reporter.storeWarningsInternally(false);  // already printing: kept
  EXPECT_EQ(c.reporter._warnings->getNbMessages(), 1);
}

TEST(EngineReporter, ExceptionsAreBuiltNotThrown) {
  NameFormatter v("x");
  const struct {
    QacException e;
    long code;
    const char* text;
  } cases[] = {
      {QacLaErrorReporter::exceptionModelHasNoObjective(), 1127, "Model has no objective."},
      {QacLaErrorReporter::exceptionNotImplemented(""), 1000, "Not implemented: ''."},
      {QacLaErrorReporter::exceptionNegativeArraySize(-3), 1057, "Negative array size (-3)."},
      {QacLaErrorReporter::exceptionWorkerRaisedException(2, "Boom."), 1087, "Worker 2 raised exception: Boom.."},
      {QacLaErrorReporter::exceptionValueOutOfRange(2.5, 0, 10), 1097,
       "Integer value 2.5 outside of allowed range [0,10]."},
      {QacLaErrorReporter::exceptionShouldNotBeReached("convert"), 1209, "convert: instruction shouldn't be reached"},
      {QacLaErrorReporter::exceptionIntVarNotFixed(v), 1118, "Integer variable 'x' not fixed."},
      {QacLaErrorReporter::exceptionNoMoreMemory(), 1046, "No more memory."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.e.getCode(), c.code);
    EXPECT_STREQ(c.e.getMessage(), c.text);
  }
}

TEST(EngineReporter, ContainerThrowersAndOutOfMemory) {
  const struct {
    void (*thrower)();
    long code;
    const char* text;
  } cases[] = {{QacThrowExceptionOutOfArrayBounds, 1207, "Array index is outside of bounds."},
               {QacThrowExceptionNoHashTableEntry, 1205, "Hashtable::get(): no entry found."},
               {QacThrowExceptionNoMoreMemory, 1046, "No more memory."}};
  for (const auto& c : cases) {
    for (int twice = 0; twice < 2; ++twice) {
      try {
        c.thrower();
        FAIL();
      } catch (const QacException& e) {
        EXPECT_EQ(e.getCode(), c.code);
        EXPECT_STREQ(e.getMessage(), c.text);
      }
    }
  }
}

// Messages are formatted with the engine's directives: %f writes numbers as
// the model text format does.
TEST(EngineReporter, FormatDirectives) {
  NameFormatter w("obj");
  std::ostringstream os;
  QacPrintf(os, "%d|%f|%s|%w", int64_t(-4), 9007199254740991.0, "s", static_cast<const QacFormatter*>(&w));
  EXPECT_EQ(os.str(), "-4|intmax|s|obj");
  const struct {
    const char* format;
    const char* out;
  } plain[] = {{"100%% sure", "100% sure"}, {"%x and %", "%x and %"}};
  for (const auto& c : plain) {
    std::ostringstream o;
    QacPrintf(o, c.format);
    EXPECT_EQ(o.str(), c.out);
  }
  std::ostringstream f;
  QacPrintf(f, "%f", 0.1);
  EXPECT_EQ(f.str(), "0.1");
  std::ostringstream n;
  QacPrintf(n, nullptr);
  EXPECT_EQ(n.str(), "");
}

}  // namespace

namespace {

TEST(EngineReporterObjects, ObjectMessagesCarryLocationAndModelPart) {
  QacLaErrorReporter reporter;
  std::ostringstream err, warn;
  reporter._errorStream = &err;
  reporter._warningStream = &warn;
  reporter._printErrors = 1;
  reporter._warningLevel = 2;
  QacLaModel model(nullptr, &reporter, "m");
  model.setPendingLocation(QacLaLocation("o.ztr", 8, 3));
  QacLaObject* x = model.createPersistentIntVar(0, 5, 0, nullptr);
  model.setName(x, "x");
  QacLaObject* y = model.createPersistentIntVar(0, 5, 0, nullptr);  // no location
  int data = 0;
  reporter._modelDataHook = [](void* context, const QacLaObject*) -> const void* { return context; };
  reporter._modelDataContext = &data;

  reporter.errorCantConvertChild(x, 2, "f", "intExpr", "intervalVar");
  EXPECT_EQ(err.str(),
            "o.ztr:8:3: Error: Cannot convert parameter 2 of function f from intExpr to intervalVar.\n" +
                std::string(std::strlen("o.ztr:8:3: Error: ") + 2, ' ') + "x\n");
  const QacLaMessage& m = reporter._errors->getMessage(0);
  EXPECT_EQ(m.code, 122u);
  EXPECT_EQ(m.object, &data);
  EXPECT_STREQ(m.modelPart, "x");
  EXPECT_EQ(m.location.line, 8);

  reporter._printModelDetails = 0;
  err.str("");
  reporter.errorInvalidExistingArray(y);
  EXPECT_EQ(err.str(), "Error: Invalid combination on types inside the array.\n");
  EXPECT_EQ(reporter._errors->getMessage(1).modelPart, nullptr);
  // The warning level leaves object errors alone.
  reporter._warningLevel = 0;
  reporter.errorInvalidExistingArray(y);
  EXPECT_EQ(reporter._errors->getCount(51), 2);
}

}  // namespace
