#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <sstream>
#include <string>

#include "modelling/env/exceptions.h"
#include "modelling/env/numeric.h"

namespace {

TEST(EnvNumeric, DivisionRounding) {
  struct Case {
    long a, b, down, up;
  } cases[] = {{-7, 2, -4, -3}, {7, -2, -4, -3}, {-7, -2, 3, 4}, {7, 2, 3, 4}, {0, 5, 0, 0}, {6, 3, 2, 2}, {-6, 3, -2, -2}};
  for (const Case& c : cases) {
    EXPECT_EQ(QorDownDiv(c.a, c.b), c.down) << c.a << "/" << c.b;
    EXPECT_EQ(QorUpDiv(c.a, c.b), c.up) << c.a << "/" << c.b;
  }
}

TEST(EnvNumeric, TruncAndRound) {
  EXPECT_EQ(QorTrunc(1e300), 9007199254740991L);
  EXPECT_EQ(QorTrunc(-1e300), -9007199254740991L);
  EXPECT_EQ(QorTrunc(-2.9), -2);
  EXPECT_EQ(QorRound(2.5), 3);
  EXPECT_EQ(QorRound(-2.5), -3);
  EXPECT_EQ(QorRound(2.4), 2);
  double z = QorRound(-0.4);
  EXPECT_EQ(z, 0);
  EXPECT_TRUE(std::signbit(z));
  EXPECT_TRUE(std::isinf(QorRound(QorGetInfinity())));
  EXPECT_EQ(QorKalRound(-2.5), -2);
  EXPECT_EQ(QorKalRound(2.5), 3);
  EXPECT_TRUE(QorIsNAN(std::nan("")));
  EXPECT_FALSE(QorIsNAN(1.0));
}

TEST(EnvNumeric, ParseInt) {
  EXPECT_EQ(QorParseInt("maxint"), 9007199254740991L);
  EXPECT_EQ(QorParseInt("maxintx"), 9007199254740991L);
  EXPECT_EQ(QorParseInt("-maxint"), -9007199254740991L);
  EXPECT_EQ(QorParseInt("true"), 1);
  EXPECT_EQ(QorParseInt("false"), 0);
  EXPECT_EQ(QorParseInt("-42"), -42);
  EXPECT_EQ(QorParseInt(""), 0);
  struct Bad {
    const char* text;
    long type;
  } bad[] = {{"12abc", 0}, {"99999999999999999999", 2}, {"1.5", 0}};
  for (const Bad& b : bad) {
    try {
      QorParseInt(b.text);
      ADD_FAILURE() << b.text;
    } catch (const QorParsingNumberMismatch& e) {
      EXPECT_EQ(e.getType(), b.type) << b.text;
      EXPECT_EQ(e.getText(), b.text);
      EXPECT_STREQ(e.getMessage(), "Problem parsing this string");
    }
  }
}

TEST(EnvNumeric, ParseNum) {
  EXPECT_EQ(QorParseNum("-Infinity"), -QorGetInfinity());
  EXPECT_EQ(QorParseNum("infinity"), QorGetInfinity());
  EXPECT_EQ(QorParseNum("1.5e3"), 1500);
  EXPECT_EQ(QorParseNum("1e"), 1);
  EXPECT_EQ(QorParseNum(""), 0);
  EXPECT_EQ(QorParseNum("0.1"), 0.1);
  struct Bad {
    const char* text;
    long type;
  } bad[] = {{"1e600", 2}, {"1e400", 2}, {"-1e400", 2}, {"abc", 1}, {"1.5x", 1}};
  for (const Bad& b : bad) {
    try {
      QorParseNum(b.text);
      ADD_FAILURE() << b.text;
    } catch (const QorParsingNumberMismatch& e) {
      EXPECT_EQ(e.getType(), b.type) << b.text;
    }
  }
}

TEST(EnvNumeric, Strtod) {
  char* end = nullptr;
  const char* t1 = "  -.5x";
  EXPECT_EQ(QorStrtod(t1, &end), -0.5);
  EXPECT_EQ(end, t1 + 5);
  const char* t2 = "-";
  double z = QorStrtod(t2, &end);
  EXPECT_EQ(z, 0);
  EXPECT_TRUE(std::signbit(z));
  EXPECT_EQ(end, t2);
  // 25 digits: the first 18 are kept, the rest only scale.
  const char* t3 = "1234567890123456789999999";
  EXPECT_EQ(QorStrtod(t3, &end), 123456789012345678.0 * 1e7);
  EXPECT_EQ(*end, 0);
  errno = 0;
  QorStrtod("1e-600", nullptr);
  EXPECT_EQ(errno, ERANGE);
  errno = 0;
  EXPECT_TRUE(std::isinf(QorStrtod("1e400", nullptr)));
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(QorStrtod("+2.5E+2", nullptr), 250);
}

// Garbled numbers give a parse error or a value, never a crash.
TEST(EnvNumeric, ParseGarbage) {
  const char alphabet[] = "0123456789+-.eEinfxymaNt ";
  unsigned seed = 12345;
  int accepted = 0, refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string s;
    int len = seed % 12;
    for (int k = 0; k < len; ++k) {
      seed = seed * 1103515245 + 12345;
      s += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    seed = seed * 1103515245 + 12345;
    // The plain C readers tell what a whole number is.
    char* end = nullptr;
    errno = 0;
    const long wantInt = std::strtol(s.c_str(), &end, 10);
    const bool isInt = *end == 0 && errno != ERANGE;
    const bool word = s.rfind("maxint", 0) == 0 || s.rfind("-maxint", 0) == 0 || s.rfind("true", 0) == 0 ||
                      s.rfind("false", 0) == 0 || s.rfind("infinity", 0) == 0 || s.rfind("-infinity", 0) == 0;
    try {
      const long got = QorParseInt(s.c_str());
      ++accepted;
      if (!word) {
        EXPECT_TRUE(isInt) << '"' << s << '"';
        EXPECT_EQ(got, wantInt) << '"' << s << '"';
      }
    } catch (const QorParsingNumberMismatch& x) {
      ++refused;
      EXPECT_FALSE(isInt) << '"' << s << '"';
      EXPECT_STREQ(x.getText(), s.c_str());
      EXPECT_TRUE(x.getType() == QorParsingNumberMismatch::NotAnInteger ||
                  x.getType() == QorParsingNumberMismatch::OutOfRange);
    }
    errno = 0;
    const double wantNum = QorStrtod(s.c_str(), &end);
    const bool isNum = *end == 0 && errno != ERANGE;
    try {
      const double got = QorParseNum(s.c_str());
      ++accepted;
      if (!word) {
        EXPECT_TRUE(isNum) << '"' << s << '"';
        EXPECT_TRUE(got == wantNum || (std::isnan(got) && std::isnan(wantNum))) << '"' << s << '"';
      }
    } catch (const QorParsingNumberMismatch& x) {
      ++refused;
      EXPECT_FALSE(isNum) << '"' << s << '"';
      EXPECT_TRUE(x.getType() == QorParsingNumberMismatch::NotANumber ||
                  x.getType() == QorParsingNumberMismatch::OutOfRange);
    }
  }
  // Both outcomes are reached.
  EXPECT_GT(accepted, 100);
  EXPECT_GT(refused, 100);
}

TEST(EnvExceptions, MessagesAndCopies) {
  QorException owned("text", 1);
  EXPECT_EQ(owned.ownsMessage(), 1);
  QorException copy(owned);
  EXPECT_NE(copy.getMessage(), owned.getMessage());
  EXPECT_STREQ(copy.getMessage(), "text");
  QorException assigned;
  assigned = owned;
  EXPECT_STREQ(assigned.getMessage(), "text");
  EXPECT_STREQ(QorException().getMessage(), "");

  struct Case {
    QorException e;
    const char* text;
  } cases[] = {{QorMemoryException(), "not enough memory"},
               {QorEmptyHandleException(), "Using empty handle."},
               {QorNotImplemented(), "Feature Not Implemented."},
               {QorNotSupportedOperation(), "Operation Not Supported."},
               {QorBadConversion(), "Bad Conversion between an integer object and a numeric object."},
               {QorEnvironmentMismatch(), "Environment mismatch"},
               {QorNoChangeDuringSearchException(), "This change is not allowed during a search."},
               {QorEnvAllocationDisabled(), "env allocation disabled."},
               {QorEnvAllocatorThreadMismatch(), "env allocator thread mismatch."}};
  for (const Case& c : cases) {
    std::ostringstream os;
    c.e.print(os);
    EXPECT_EQ(os.str(), c.text);
  }
  // Thread layer texts live in the exception itself.
  EXPECT_STREQ(QorMutexDeadlock().getMessage(), "Mutex already locked");
  EXPECT_STREQ(QorMutexNotOwner().getMessage(), "Not owner of the mutex");
  EXPECT_STREQ(QorAgentFailure("pthread_create", 11).getMessage(),
               "Could not create the QorAgent object: pthread_create: 11");
  EXPECT_STREQ(QorAgentFailure().getMessage(), "Could not create the QorAgent object");
}

TEST(EnvExceptions, AgentTextsAreBounded) {
  std::string longStep(300, 'x');
  QorAgentFailure f(longStep.c_str(), 1);
  EXPECT_LE(std::string(f.getMessage()).size(), 126u);
  QorAgentFailure copy(f);
  EXPECT_STREQ(copy.getMessage(), f.getMessage());
  EXPECT_NE(copy.getMessage(), f.getMessage());
  QorMutexProblem p("pthread_mutex_lock(m): %d (%s)", 22);
  EXPECT_EQ(std::string(p.getMessage()).rfind("pthread_mutex_lock(m): 22 (", 0), 0u);
}

TEST(EnvExceptions, Forward) {
  EXPECT_TRUE(QorForwardAsQorException::IsForward(QorException("__FORWARD")));
  EXPECT_FALSE(QorForwardAsQorException::IsForward(QorException()));
  EXPECT_FALSE(QorForwardAsQorException::IsForward(QorException("other")));
}

TEST(EnvExceptions, Strings) {
  std::ostringstream os;
  os << "abc" << 12;
  char* s = QorGetString(os);
  EXPECT_STREQ(s, "abc12");
  delete[] s;
  const char* lit = "lit";
  EXPECT_EQ(QorCopyString(lit, 0), lit);
  EXPECT_EQ(QorCopyString(nullptr, 1), nullptr);
  char* c = QorCopyString(lit, 1);
  EXPECT_NE(c, lit);
  EXPECT_STREQ(c, lit);
  delete[] c;
}

}  // namespace
