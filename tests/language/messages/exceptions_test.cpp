#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/messages/exceptions.h"

TEST(KalExceptions, TextsComeFromTheirMessages) {
  struct Case {
    std::string text;
    const char* expected;
  } cases[] = {
      {QorKalImplMissing("a.h", 41).getMessage(), "Using empty handle at a.h:41."},
      {QorKalAssertFailed("x.cpp", 216).getMessage(), "Internal error: ASSERTION FAILED at x.cpp:216."},
      {QorKalInternal("text").getMessage(), "Internal error: text."},
      {QorKalInternal("text", "detail").getMessage(), "Internal error: text detail."},
      {QorKalInternal("no setting", "nosuch", "f.cpp", 9).getMessage(),
       "Internal error: no setting nosuch at f.cpp:9."},
      {QorKalUnhandledError().getMessage(), "Processing failed."},
      {QorKalAbort().getMessage(), "Processing aborted."},
      {QorKalExceptionImpl(QorKalMessages::TOO_MANY_ERRORS, "7").getMessage(), "Too many errors, giving up at 7."},
      {QorEncryptedModelException().getMessage(), "The Model is Encrypted."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(KalExceptions, ImplMissingCopyOwnsItsMessage) {
  QorKalImplMissing* original = new QorKalImplMissing("a.h", 41);
  QorKalImplMissing copy(*original);
  delete original;
  EXPECT_STREQ(copy.getMessage(), "Using empty handle at a.h:41.");
  EXPECT_TRUE(copy.getLocation().isUnknown());
}

TEST(KalExceptions, AbortsShareOneMessage) {
  QorKalAbort a, b;
  EXPECT_EQ(&a.getKalMessage(), &b.getKalMessage());
  EXPECT_TRUE(a.getLocation().isUnknown());
}

TEST(KalExceptions, CopiesKeepTextAndLocation) {
  QorKalExceptionImpl e(QorKalMessages::INTERNAL_ERROR1, "p", "q");
  EXPECT_TRUE(e.getLocation().isUnknown());
  e.setLocation(&QorKalLocationI::UNKNOWN);
  QorKalExceptionImpl copy(e);
  EXPECT_STREQ(copy.getMessage(), e.getMessage());
  EXPECT_EQ(copy.getLocation().getImpl(), e.getLocation().getImpl());
}

TEST(KalExceptions, CaughtAsModellingExceptionsPrintTheirText) {
  try {
    throw QorKalAssertFailed("f", 1);
  } catch (const QorException& e) {
    std::ostringstream out;
    e.print(out);
    EXPECT_EQ(out.str(), "Internal error: ASSERTION FAILED at f:1.");
  }
}

TEST(KalExceptions, EmptyLocationHandleRaisesImplMissing) {
  QorKalLocation empty;
  try {
    empty.impl();
    ADD_FAILURE();
  } catch (const QorKalImplMissing& e) {
    EXPECT_STREQ(e.getMessage(), "Using empty handle at qorkalerrorhandler:41.");
  }
}

TEST(KalExceptions, ChecksNameTheirFileRelativeToTheSourceTree) {
  // The message must not carry the build machine's folders, however the sources were named to the compiler.
  const std::string self = __FILE__;
  const std::string root = self.substr(0, self.size() - std::string("tests/language/messages/exceptions_test.cpp").size());
  EXPECT_STREQ(QorKalAssertFailed(root + "language/tuples/query.cpp", 12).getMessage(),
               "Internal error: ASSERTION FAILED at language/tuples/query.cpp:12.");
  EXPECT_STREQ(QorKalInternal("t", "d", root + "mip/solver/solver.cpp", 3).getMessage(),
               "Internal error: t d at mip/solver/solver.cpp:3.");
  EXPECT_STREQ(QorKalImplMissing((root + "a/b.h").c_str(), 4).getMessage(), "Using empty handle at a/b.h:4.");
  EXPECT_STREQ(QorKalAssertFailed("/elsewhere/x.cpp", 1).getMessage(),
               "Internal error: ASSERTION FAILED at /elsewhere/x.cpp:1.");
}
