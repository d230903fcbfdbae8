#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "language/types/type.h"
#include "language/types/value.h"
#include "modelling/env/env.h"

namespace {

TEST(LanguageValues, ParsingText) {
  QorKalValue v;
  v.ParseInt("maxint");
  EXPECT_EQ(v.getLong(), 9007199254740991L);
  v.ParseInt("-42");
  EXPECT_EQ(v.getLong(), -42);
  EXPECT_THROW(v.ParseInt("12ab"), QorException);
  EXPECT_EQ(v.getLong(), -42);  // left as it was
  v.ParseNum("-Infinity");
  EXPECT_EQ(v.getDouble(), -std::numeric_limits<double>::infinity());
  v.ParseNum("2.5");
  EXPECT_EQ(v.getDouble(), 2.5);
  struct Case {
    const char* text;
    long value;
  };
  for (const Case& c : {Case{"true", 1}, Case{"trueish", 1}, Case{"TRUE", 0}, Case{"1", 0}, Case{"", 0}}) {
    v.ParseBool(c.text);
    EXPECT_EQ(v.getLong(), c.value) << c.text;
  }
}

TEST(LanguageValues, AccessorsCheckTheTag) {
  QorKalValue l = QorKalValue::Long(3);
  EXPECT_EQ(l.getDouble(), 3.0);
  EXPECT_THROW(l.getString(), QorKalAssertFailed);
  EXPECT_THROW(QorKalValue::Double(1.5).getLong(), QorKalAssertFailed);
  EXPECT_THROW(l.getType(), QorKalAssertFailed);
  EXPECT_THROW(l.getLocation(), QorKalAssertFailed);
  std::ostringstream out;
  QorKalValue::Long(42).printOn(out);
  EXPECT_EQ(out.str(), "LONG=42");
  std::ostringstream bad;
  QorKalValue::String(nullptr).printOn(bad);
  EXPECT_TRUE(bad.bad());
}

class Failing : public QorKalInitializer {
public:
  using QorKalInitializer::QorKalInitializer;
  void doInitialize(QorKalValue&) override { throw std::runtime_error("no value"); }
  void doReset() override { ++resets; }
  int resets = 0;
};

class Setting : public QorKalInitializer {
public:
  using QorKalInitializer::QorKalInitializer;
  void doInitialize(QorKalValue& value) override {
    value = QorKalValue::Long(7);
    value.setType(&QorKalType::STRING);
    QorKalInitializer::doInitialize(value);
  }
};

TEST(LanguageValues, Initializers) {
  QorEnvI env;
  Setting plain(&env, QorKalType::INT);
  QorKalValue v = plain.initialize();
  EXPECT_EQ(v.getLong(), 7);
  EXPECT_EQ(v.getType(), &QorKalType::INT);  // always the initialiser's type
  EXPECT_FALSE(v.hasLocation());
  EXPECT_FALSE(plain.isInitializing());

  QorKalLocationI* where = QorKalLocationI::GetLocation(&env, 3, 1, 3, 9, "m.mod");
  Setting located(&env, QorKalType::INT, *where);
  EXPECT_EQ(located.initialize().getLocation(), where);

  Failing failing(&env, QorKalType::INT);
  EXPECT_THROW(failing.initialize(), std::runtime_error);
  EXPECT_EQ(failing.resets, 1);
  EXPECT_FALSE(failing.isInitializing());
}

}  // namespace
