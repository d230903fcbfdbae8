#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/map.h"
#include "language/messages/error_handler.h"
#include "modelling/collections/collection.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/num_expr.h"

namespace {

class ErrorHandlerTest : public testing::Test {
protected:
  QorEnv env;
  std::ostringstream out;
  QorEnvI* e() { return env.getImpl(); }
  void TearDown() override { env.end(); }
  std::vector<std::string> lines() {
    std::vector<std::string> result;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) result.push_back(l);
    return result;
  }
};

// A guarded action built from lambdas; counts its finally calls.
class Action : public QorKalErrorHandlerI::TryCatchAction {
public:
  Action(QorEnvI* env, std::function<void()> work, int* finallies, bool asWarning = false,
         bool asFatal = false)
      : TryCatchAction(env), _work(std::move(work)), _finallies(finallies), _asWarning(asWarning),
        _asFatal(asFatal) {}
  ~Action() override { ++destroyed; }
  void doTry() override { _work(); }
  void doFinally(QorKalErrorHandlerI&) override { ++*_finallies; }
  bool handleAsWarning() const override { return _asWarning; }
  bool handleAsFatal() const override { return _asFatal; }
  static int destroyed;

private:
  std::function<void()> _work;
  int* _finallies;
  bool _asWarning, _asFatal;
};
int Action::destroyed = 0;

}  // namespace

TEST_F(ErrorHandlerTest, PrintsOneLinePerMessage) {
  QorKalDefaultErrorHandlerI h(e(), out);
  QorKalMessageImpl unknownName(QorKalMessages::CHECKER_NAME_UNKNOWN, "w");
  h.error(unknownName, *QorKalLocationI::GetLocation(e(), 6, 14, 6, 15, "tiny.mod"));
  h.warning(QorKalMessageImpl(QorKalMessages::KAL_EXCEPTION, "x"), QorKalLocationI::UNKNOWN);
  h.error(QorKalMessageImpl(QorKalMessages::LOADER_NAMED_ASSERT_FAIL, "cap", ""),
          QorKalLocationI(e(), 3, 5, 4, 2, "a.mod"));
  QorKalErrorHandler(&h).warning("-BOOTSTRAP_NO_JVM");
  std::vector<std::string> expected = {
      "*** ERROR[GENERATE_006] at 6:14-15 tiny.mod: Name \"w\" does not exist.",
      "*** WARNING: " + std::string(QorKalMessageImpl(QorKalMessages::KAL_EXCEPTION, "x").getLocalized()),
      "*** ERROR[GENERATE_124] at 3:5-4:2 a.mod: Model assertion \"cap\" failed.",
      "*** WARNING at 0:0 : No JVM running, see previous messages.",
  };
  EXPECT_EQ(lines(), expected);
  EXPECT_FALSE(h.ok());
  EXPECT_EQ(h.getErrorCount(), 2);
  EXPECT_EQ(h.getWarningCount(), 2);
  EXPECT_EQ(h.getCount(), 5);
}

TEST_F(ErrorHandlerTest, FatalPrintsAndRaisesUnhandled) {
  QorKalDefaultErrorHandlerI h(e(), out);
  EXPECT_THROW(h.fatal(QorKalMessageImpl(QorKalMessages::HANDLER_UNHANDLED), QorKalLocationI::UNKNOWN),
               QorKalUnhandledError);
  EXPECT_EQ(out.str(), "*** FATAL[GENERAL_006]: Processing failed.\n");
  EXPECT_EQ(h.getErrorCount(), 1);
}

TEST_F(ErrorHandlerTest, FiftiethErrorIsFollowedByTooManyErrors) {
  QorKalDefaultErrorHandlerI h(e(), out);
  QorKalMessageImpl m(QorKalMessages::INTERNAL_ERROR, "e");
  for (int i = 0; i < 49; ++i) h.error(m, QorKalLocationI::UNKNOWN);
  EXPECT_EQ(lines().size(), 49u);
  EXPECT_THROW(h.error(m, QorKalLocationI::UNKNOWN), QorKalUnhandledError);
  std::vector<std::string> all = lines();
  ASSERT_EQ(all.size(), 51u);
  EXPECT_EQ(all[49], "*** ERROR[INTERNAL_001]: Internal error: e.");
  EXPECT_EQ(all[50], "*** FATAL[GENERAL_005]: Too many errors, giving up at 50.");
}

TEST_F(ErrorHandlerTest, WarningLimitAndWarningsOff) {
  QorKalDefaultErrorHandlerI h(e(), out);
  h.setWarningLimit(3);
  QorKalMessageImpl m(QorKalMessages::INTERNAL_ERROR, "w");
  for (int i = 0; i < 6; ++i) h.warning(m, QorKalLocationI::UNKNOWN);
  std::vector<std::string> all = lines();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3], "*** WARNING[GENERAL_008]: Too many warnings, ignoring after 3.");
  EXPECT_EQ(h.getWarningCount(), 3);
  EXPECT_TRUE(h.ok());

  std::ostringstream quiet;
  QorKalDefaultErrorHandlerI off(e(), quiet);
  off.setWarningLimit(-100);
  for (int i = 0; i < 3; ++i) off.warning(m, QorKalLocationI::UNKNOWN);
  EXPECT_EQ(quiet.str(), "");
  EXPECT_EQ(off.getWarningCount(), 0);
}

TEST_F(ErrorHandlerTest, AbortIsReportedOnceThenProcessingGoesOn) {
  QorKalDefaultErrorHandlerI h(e(), out);
  h.incrementAbortLevel();
  QorKalMessageImpl m(QorKalMessages::INTERNAL_ERROR, "w");
  EXPECT_THROW(h.warning(m, QorKalLocationI::UNKNOWN), QorKalAbort);
  EXPECT_EQ(out.str(), "*** ERROR[GENERAL_007]: Processing aborted.\n");
  EXPECT_EQ(h.getAbortLevel(), 100);
  h.warning(m, QorKalLocationI::UNKNOWN);
  EXPECT_EQ(lines().back(), "*** WARNING[INTERNAL_001]: Internal error: w.");
}

TEST_F(ErrorHandlerTest, TryCatchLadder) {
  QorKalDefaultErrorHandlerI h(e(), out);
  int finallies = 0;
  int destroyedBefore = Action::destroyed;

  EXPECT_TRUE(h.tryCatch(new (e()) Action(e(), [] {}, &finallies)));
  EXPECT_EQ(finallies, 1);

  // Already reported: caught silently.
  EXPECT_FALSE(h.tryCatch(new (e()) Action(e(), [] { throw QorKalHandledError(); }, &finallies)));
  EXPECT_EQ(finallies, 2);
  EXPECT_EQ(out.str(), "");

  // A language exception is reported at its own location, or the action's.
  EXPECT_FALSE(h.tryCatch(new (e()) Action(
      e(), [] { throw QorKalExceptionImpl(QorKalMessages::INTERNAL_ERROR, "k"); }, &finallies)));
  EXPECT_EQ(lines().back(), "*** ERROR[INTERNAL_001]: Internal error: k.");
  EXPECT_EQ(finallies, 3);

  // As a warning when the action says so.
  EXPECT_FALSE(h.tryCatch(new (e()) Action(
      e(), [] { throw QorBadConversion(); }, &finallies, true)));
  EXPECT_EQ(lines().back(),
            "*** WARNING[ENGINE_001]: Exception from OSTREL VANTIX Korvel: Bad Conversion between an "
            "integer object and a numeric object.");

  // A plain modelling exception is reported, then unwinds as an error already
  // reported, without finally.
  EXPECT_THROW(h.tryCatch(new (e()) Action(e(), [] { throw QorWrongUsage("oops"); }, &finallies)),
               QorKalHandledError);
  EXPECT_EQ(lines().back(), "*** ERROR[ENGINE_001]: Exception from OSTREL VANTIX Korvel: oops.");
  EXPECT_EQ(finallies, 4);

  // ... unless the action is fatal: finally, then Unhandled.
  EXPECT_THROW(h.tryCatch(new (e()) Action(e(), [] { throw QorWrongUsage("again"); }, &finallies, false, true)),
               QorKalUnhandledError);
  EXPECT_EQ(finallies, 5);

  // Unknown exceptions pass through after finally.
  EXPECT_THROW(h.tryCatch(new (e()) Action(e(), [] { throw 42; }, &finallies)), int);
  EXPECT_EQ(finallies, 6);

  // An abort of another handler marks this one so it does not report again.
  EXPECT_THROW(h.tryCatch(new (e()) Action(e(), [] { throw QorKalAbort(); }, &finallies)), QorKalAbort);
  EXPECT_EQ(h.getAbortLevel(), 1313);
  EXPECT_EQ(finallies, 7);
  size_t before = lines().size();
  h.error(QorKalMessageImpl(QorKalMessages::INTERNAL_ERROR, "after"), QorKalLocationI::UNKNOWN);
  EXPECT_EQ(lines().size(), before + 1);

  EXPECT_FALSE(h.tryCatch(nullptr));
  EXPECT_EQ(Action::destroyed - destroyedBefore, 8);
}

namespace {

// An exception of another layer with a converter of its own.
struct OddException : QorException {
  OddException() : QorException("odd", 0) {}
};

bool convertOdd(QorKalErrorHandlerI& h, const QorException& ex, const QorKalLocationI& where, long asWarning) {
  if (!dynamic_cast<const OddException*>(&ex)) return false;
  QorKalMessageImpl m(QorKalMessages::LOADER_PARSING_OVERFLOW, "odd");
  if (asWarning) h.warning(m, where);
  else h.error(m, where);
  return true;
}

}  // namespace

TEST_F(ErrorHandlerTest, RegisteredConvertersComeFirst) {
  QorKalErrorHandlerI::RegisterConverter(convertOdd);
  QorKalErrorHandlerI::RegisterConverter(convertOdd);
  QorKalDefaultErrorHandlerI h(e(), out);
  int finallies = 0;
  EXPECT_FALSE(h.tryCatch(new (e()) Action(e(), [] { throw OddException(); }, &finallies)));
  EXPECT_EQ(finallies, 1);
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_NE(lines()[0].find("[GENERATE_134]"), std::string::npos);
  h.error(OddException(), QorKalLocationI::UNKNOWN, 1);
  EXPECT_EQ(lines().size(), 2u);
  EXPECT_NE(lines()[1].find("WARNING[GENERATE_134]"), std::string::npos);
}

TEST_F(ErrorHandlerTest, JsonObjectsStayOnOneLine) {
  QorKalJSONErrorHandlerI h(e(), out);
  h.warning(QorKalMessageImpl(QorKalMessages::INTERNAL_ERROR, "say \"hi\"\nthere"), QorKalLocationI::UNKNOWN);
  h.error(QorKalMessageImpl(QorKalMessages::INTERNAL_ERROR, "x"), QorKalLocationI(e(), 3, 5, 4, 9, "a.mod"));
  EXPECT_THROW(h.fatal(QorKalMessageImpl(QorKalMessages::HANDLER_UNHANDLED), QorKalLocationI::UNKNOWN),
               QorKalUnhandledError);
  std::vector<std::string> expected = {
      "{\"severity\":\"warning\",\"description\":\"Internal error: say \\\"hi\\\"\\nthere.\"}",
      "{\"severity\":\"error\",\"description\":\"Internal error: x.\",\"line\":3,\"start\":5,\"end\":9}",
      "{\"severity\":\"error\",\"description\":\"Processing failed.\"}",
  };
  EXPECT_EQ(lines(), expected);
  QorKalJSONErrorHandlerI* made = QorKalJSONErrorHandlerI::New(e(), out);
  EXPECT_STREQ(made->getRttiTypeName(), "QorKalDefaultErrorHandlerI");
  delete made;
}

TEST_F(ErrorHandlerTest, HandleBaseRoutesToHandleForms) {
  struct Mine : QorKalErrorHandlerBaseI {
    explicit Mine(QorEnvI* env) : QorKalErrorHandlerBaseI(env) {}
    std::vector<std::string> seen;
    bool handleFatal(const QorKalMessage& m, QorKalLocation) override {
      seen.push_back(std::string("F ") + m.getLocalized());
      return true;
    }
    bool handleError(const QorKalMessage& m, QorKalLocation) override {
      seen.push_back(std::string("E ") + m.getLocalized());
      return true;
    }
    bool handleWarning(const QorKalMessage& m, QorKalLocation) override {
      seen.push_back(std::string("W ") + m.getLocalized());
      return true;
    }
  } h(e());
  h.assertFail("cap", nullptr, nullptr, QorKalLocationI::UNKNOWN);
  h.fatal(QorKalMessageImpl(QorKalMessages::ABORTED), QorKalLocationI::UNKNOWN);
  std::vector<std::string> expected = {"E Model assertion \"cap\" failed.", "F Processing aborted."};
  EXPECT_EQ(h.seen, expected);
}

TEST_F(ErrorHandlerTest, BridgesOnePerEnvironment) {
  QorKalDefaultErrorHandlerI h(e(), out);
  h.createBridgeTo(e());
  h.createBridgeTo(e());
  EXPECT_EQ(h.getBridgeCount(), 1u);
}

TEST_F(ErrorHandlerTest, CollectionExceptionsBecomeKeyedMessages) {
  QorKalDefaultErrorHandlerI h(e(), out);
  int finallies = 0;
  double half = 2.5;
  long bits;
  std::memcpy(&bits, &half, sizeof bits);
  std::function<void()> throwers[] = {
      [] { throw QorCollectionElementNotFoundException(QorOperatorException::IntValue, 7, true, false); },
      [bits] { throw QorOperatorNextElementNotFoundException(QorOperatorException::NumValue, bits, false, true); },
      [] { throw QorIndexOutOfBoundsException(nullptr, 12); },
  };
  for (auto& t : throwers) EXPECT_FALSE(h.tryCatch(new (e()) Action(e(), t, &finallies)));
  // Reached through a guarded action it is a plain modelling exception; asked
  // directly it gets its own message.
  EXPECT_THROW(h.tryCatch(new (e()) Action(e(), [] { throw QorFirstLastElementNotFoundException(true); }, &finallies)),
               QorKalHandledError);
  h.error(QorFirstLastElementNotFoundException(false), QorKalLocationI::UNKNOWN, 1);
  std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], "*** ERROR[GENERATE_121]: next() : Element \"7\" not found in collection.");
  EXPECT_EQ(got[1], "*** ERROR[GENERATE_122]: \"2.5\" : prevc() element does not exist.");
  EXPECT_EQ(got[2], "*** ERROR[GENERATE_139]: Index out of bounds for \"?\": 12.");
  EXPECT_EQ(got[3].rfind("*** ERROR[ENGINE_001]: Exception from OSTREL VANTIX Korvel: ", 0), 0u);
  EXPECT_EQ(got[4], "*** WARNING[GENERATE_123]: last() element does not exist (empty collection).");
}

TEST_F(ErrorHandlerTest, FailedJavaCallIsAlwaysAnError) {
  QorKalDefaultErrorHandlerI h(e(), out);
  int finallies = 0;
  EXPECT_THROW(h.tryCatch(new (e()) Action(e(), [] { throw QorException("__FORWARD"); }, &finallies, true)),
               QorKalHandledError);
  // No Java exception is pending in this process: the text says so.
  EXPECT_EQ(out.str(), "*** ERROR: An exception occurred in a Java call: Cannot retrieve exception informations\n");
  EXPECT_EQ(finallies, 0);
}

TEST_F(ErrorHandlerTest, NumbersThatDoNotParse) {
  QorKalDefaultErrorHandlerI h(e(), out);
  int finallies = 0;
  for (long kind : {0L, 1L, 2L})
    EXPECT_FALSE(h.tryCatch(
        new (e()) Action(e(), [kind] { throw QorParsingNumberMismatch("1x", kind); }, &finallies, kind == 1)));
  std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], "*** ERROR[GENERATE_113]: Not an integer value \"1x\".");
  EXPECT_EQ(got[1], "*** WARNING[GENERATE_114]: Not a float value \"1x\".");
  EXPECT_EQ(got[2].rfind("*** ERROR[GENERATE_134]: ", 0), 0u);
}

TEST_F(ErrorHandlerTest, IntegerOverflowIsAComputationError) {
  QorKalDefaultErrorHandlerI h(e(), out);
  int finallies = 0;
  EXPECT_FALSE(h.tryCatch(
      new (e()) Action(e(), [] { throw QorIntExpr::QorOverflowOccurred("overflow occurred in sum"); }, &finallies)));
  EXPECT_EQ(out.str(), "*** ERROR: Computation error: an overflow occurred.\n");
}

TEST_F(ErrorHandlerTest, PlainExceptionIsReportedOnceThroughNestedActions) {
  QorKalDefaultErrorHandlerI h(e(), out);
  int finallies = 0;
  // The inner action reports at its own location; the enclosing one only
  // sees an error already reported.
  bool outer = h.tryCatch(new (e()) Action(
      e(),
      [&] {
        h.tryCatch(new (e()) Action(e(), [] { throw QorWrongUsage("inner"); }, &finallies));
        ADD_FAILURE() << "the inner action let nothing through";
      },
      &finallies));
  EXPECT_FALSE(outer);
  std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 1u) << out.str();
  EXPECT_EQ(got[0], "*** ERROR[ENGINE_001]: Exception from OSTREL VANTIX Korvel: inner.");
  EXPECT_EQ(h.getErrorCount(), 1);
  EXPECT_EQ(finallies, 1) << "only the enclosing action finishes normally";
}

// A string item travels as its symbol and prints as its text; an item that is
// not known (null) keeps the plain report instead of an empty value.
TEST_F(ErrorHandlerTest, StringItemsOfCollectionExceptionsPrintTheirText) {
  QorKalDefaultErrorHandlerI h(e(), out);
  long zz = reinterpret_cast<long>(e()->makeSymbol("zz"));
  long spaced = reinterpret_cast<long>(e()->makeSymbol("New York"));
  h.error(QorCollectionElementNotFoundException(QorOperatorException::AnyValue, zz, true, false),
          QorKalLocationI::UNKNOWN, 0);
  h.error(QorOperatorNextElementNotFoundException(QorOperatorException::AnyValue, spaced, true, true),
          QorKalLocationI::UNKNOWN, 0);
  h.error(QorOperatorNextElementNotFoundException(QorOperatorException::AnyValue, zz, false, false),
          QorKalLocationI::UNKNOWN, 1);
  h.error(QorCollectionElementNotFoundException(QorOperatorException::AnyValue, 0, true, false),
          QorKalLocationI::UNKNOWN, 0);
  std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], "*** ERROR[GENERATE_121]: next() : Element \"zz\" not found in collection.");
  EXPECT_EQ(got[1], "*** ERROR[GENERATE_122]: \"New York\" : nextc() element does not exist.");
  EXPECT_EQ(got[2], "*** WARNING[GENERATE_122]: \"zz\" : prev() element does not exist.");
  EXPECT_EQ(got[3].rfind("*** ERROR[ENGINE_001]: ", 0), 0u);
}

// Too many items for an array: both names (empty when missing) and sizes.
TEST_F(ErrorHandlerTest, ArraySizesMismatchNamesBothArrays) {
  QorKalDefaultErrorHandlerI h(e(), out);
  h.error(QorMapsDimensionException(2, 3, "v", nullptr), QorKalLocationI::UNKNOWN, 0);
  h.error(QorMapsDimensionException(4, 1, "a", "b"), QorKalLocationI::UNKNOWN, 1);
  std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "*** ERROR[GENERATE_136]: Size mismatch between maps: \"v\" with size 2 and \"\" with size 3.");
  EXPECT_EQ(got[1], "*** WARNING[GENERATE_136]: Size mismatch between maps: \"a\" with size 4 and \"b\" with size 1.");
}
