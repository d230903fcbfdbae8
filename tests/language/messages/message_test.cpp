#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <string>

#include "language/messages/message.h"
#include "modelling/env/exceptions.h"

namespace {

// A decimal comma and digit grouping, whatever locales the machine has.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

std::string param(const QorKalMessageImpl& m) { return m.getParameters().back(); }

}  // namespace

TEST(Message, NumbersUseClassicFormattingEvenUnderAnotherGlobalLocale) {
  std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  QorKalMessageImpl m(QorKalMessages::TOO_MANY_ERRORS);
  struct Case {
    std::function<void()> add;
    const char* expected;
  } cases[] = {
      {[&] { m.addParameter(0.5); }, "0.5"},
      {[&] { m.addParameter(1234567.0); }, "1.23457e+06"},
      {[&] { m.addParameter(100.0); }, "100"},
      {[&] { m.addParameter(0.1f); }, "0.1"},
      {[&] { m.addParameter(-12L); }, "-12"},
      {[&] { m.addParameter(1000000L); }, "1000000"},
      {[&] { m.addParameter(1000000); }, "1000000"},
      {[&] { m.addParameter(static_cast<long long>(-9007199254740991LL)); }, "-9007199254740991"},
  };
  for (const Case& c : cases) {
    c.add();
    EXPECT_EQ(param(m), c.expected);
  }
  std::locale::global(saved);
}

TEST(Message, ToStringJoinsParametersWithoutBlanks) {
  EXPECT_EQ(QorKalMessageImpl(QorKalMessages::TOO_MANY_ERRORS, "50").toString(), "GENERAL_005-TOO_MANY_ERRORS(50)");
  EXPECT_EQ(QorKalMessageImpl(QorKalMessages::INTERNAL_ERROR1, "a", "b").toString(),
            "INTERNAL_002-INTERNAL_ERROR1(a,b)");
  EXPECT_EQ(QorKalMessageImpl(QorKalMessages::ABORTED).toString(), "GENERAL_007-ABORTED");
}

TEST(Message, LocalisedTextIsCachedUntilAParameterIsAdded) {
  QorKalMessageImpl m(QorKalMessages::INTERNAL_ERROR1, "a");
  const char* first = m.getLocalized();
  EXPECT_STREQ(first, "Internal error: a {1}.");
  EXPECT_EQ(m.getLocalized(), first);  // same cached array
  m.addParameter("b");
  EXPECT_STREQ(m.getLocalized(), "Internal error: a b.");
}

TEST(Message, CatalogueIdComesFromTheKey) {
  EXPECT_EQ(QorKalMessageImpl(QorKalMessages::KAL_EXCEPTION).getMessageCatalogId(), nullptr);
  EXPECT_STREQ(QorKalMessageImpl(QorKalMessages::VORAX_EXCEPTION).getMessageCatalogId(), "ENGINE_002");
}

TEST(Message, FromModellingExceptionAndCopies) {
  QorWrongUsage e("bad thing");
  QorKalMessageImpl m(e);
  EXPECT_STREQ(m.getLocalized(), "Exception from OSTREL VANTIX Korvel: bad thing.");
  QorKalMessageImpl copy(m);
  m.addParameter("more");
  EXPECT_STREQ(copy.getLocalized(), "Exception from OSTREL VANTIX Korvel: bad thing.");
  QorKalMessageImpl assigned(QorKalMessages::ABORTED);
  assigned = m;
  EXPECT_EQ(assigned.toString(), "ENGINE_001-KORVEL_EXCEPTION(bad thing,more)");
}

TEST(Message, AnExceptionThatOnlyPrintsItselfGivesItsPrintOnOneLine) {
  struct Printed : QorException {
    void print(std::ostream& os) const override { os << "In the context\n  7 is out of bounds \nof the map"; }
  } e;
  EXPECT_STREQ(QorKalMessageImpl(e).getLocalized(),
               "Exception from OSTREL VANTIX Korvel: In the context 7 is out of bounds of the map.");
}

TEST(Message, RunTimeKeyOutlivesItsTemporary) {
  QorKalMessageImpl m(QorKalMessages::GetKey("-BOOTSTRAP_NO_JVM"));
  EXPECT_STREQ(m.getLocalized(), "No JVM running, see previous messages.");
}

TEST(Message, ExceptionTextLosesItsTrailingLineBreaksAndFullStop) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Error 1217: No solution exists.\n", "Exception from OSTREL VANTIX Korvel: Error 1217: No solution exists."},
      {"wait...", "Exception from OSTREL VANTIX Korvel: wait...."},
      {"two\nlines\r\n", "Exception from OSTREL VANTIX Korvel: two\nlines."},
      {"\n", "Exception from OSTREL VANTIX Korvel: ."},
  };
  for (const Case& c : cases) {
    QorWrongUsage e(c.text);
    EXPECT_STREQ(QorKalMessageImpl(e).getLocalized(), c.expected) << c.text;
  }
}
