#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "language/messages/error_handler.h"
#include "language/messages/settings_table.h"
#include "modelling/env/env.h"

namespace {

class SettingsTest : public testing::Test {
protected:
  QorEnv env;
  std::ostringstream out;
  QorKalDefaultErrorHandlerI* handler = nullptr;
  QorKalSettingTable* table = nullptr;
  QorEnvI* e() { return env.getImpl(); }
  void SetUp() override {
    handler = new (e()) QorKalDefaultErrorHandlerI(e(), out);
    table = new (e()) QorKalSettingTable(e(), handler);
    table->init();
  }
  void TearDown() override {
    delete table;
    delete handler;
    env.end();
  }
};

}  // namespace

TEST_F(SettingsTest, DefaultsAndNames) {
  EXPECT_EQ(table->getRowCount(), 45);
  EXPECT_EQ(table->getIndexOrNull("DISPLAYWIDTH"), 4);
  EXPECT_EQ(table->getIndexOrNull("display width"), -1);
  EXPECT_EQ(table->getIntValue(QorKalSettingTable::DISPLAY_WIDTH), 75);
  EXPECT_EQ(table->getIntValue(QorKalSettingTable::RUN_MAX_ERRORS), 50);
  EXPECT_EQ(table->getIntValue(QorKalSettingTable::WARNINGS), 1);
  EXPECT_STREQ(table->getStringValue(QorKalSettingTable::RUN_ENGINE_LOG), nullptr);
  EXPECT_STREQ(table->getStringValue(QorKalSettingTable::RELAXATION_LEVEL), "default");
  const char* resolver = table->getStringValue(QorKalSettingTable::RESOLVER_PATH);
  ASSERT_NE(resolver, nullptr);
  EXPECT_EQ(resolver, e()->intern(resolver));  // stored as a symbol
  EXPECT_EQ(std::string(table->getStringValue(QorKalSettingTable::TMPDIR)), QorKalSettingTable::DEFAULT_TMP_DIR);
  for (int64_t i = 0; i < 45; ++i) {
    EXPECT_EQ(table->getEntry(i).index, i);
    EXPECT_TRUE(table->isDefaultValue(i)) << table->getEntry(i).name;
  }
  EXPECT_EQ(out.str(), "");
}

TEST_F(SettingsTest, UnknownNameRaisesInternalError) {
  try {
    table->getIndex("nosuch");
    ADD_FAILURE();
  } catch (const QorKalInternal& ex) {
    EXPECT_EQ(std::string(ex.getMessage()).rfind("Internal error: no setting nosuch at ", 0), 0u);
  }
}

TEST_F(SettingsTest, DeprecatedSettingWarnsOnce) {
  table->setBoolValue(table->getIndex("dvarNames"), 1);
  table->setBoolValue(table->getIndex("dvarNames"), 0);
  EXPECT_EQ(out.str(), "*** WARNING[INTERFACE_052]: Setting \"dvarNames\" is deprecated, use \"names\" instead.\n");
  EXPECT_EQ(table->getIntValue(QorKalSettingTable::NAMES), 0);
}

TEST_F(SettingsTest, EnumerationValues) {
  table->setStringValue(QorKalSettingTable::RELAXATION_LEVEL, "LABELEDCONSTRAINTS");
  EXPECT_EQ(table->getIntValue(QorKalSettingTable::RELAXATION_LEVEL), 1);
  EXPECT_STREQ(table->getStringValue(QorKalSettingTable::RELAXATION_LEVEL), "labeledConstraints");
  struct Case {
    std::function<void()> set;
    const char* text;
  } cases[] = {
      {[&] { table->setStringValue(QorKalSettingTable::RELAXATION_LEVEL, "all"); },
       "Value \"all\" impossible for setting \"relaxationLevel\", possible values are: default:0, labeledConstraints:1."},
      {[&] { table->setIntValue(QorKalSettingTable::RELAXATION_LEVEL, 2); },
       "Value \"2\" impossible for setting \"relaxationLevel\", possible values are: default:0, labeledConstraints:1."},
  };
  for (const Case& c : cases) {
    try {
      c.set();
      ADD_FAILURE();
    } catch (const QorKalExceptionImpl& ex) {
      EXPECT_STREQ(ex.getMessage(), c.text);
    }
  }
  EXPECT_EQ(table->getIntValue(QorKalSettingTable::RELAXATION_LEVEL), 1);
  EXPECT_THROW(table->setPossibleValue(QorKalSettingTable::RELAXATION_LEVEL, static_cast<const char*>(nullptr)),
               QorKalAssertFailed);
}

TEST_F(SettingsTest, LimitsGoToTheErrorHandler) {
  EXPECT_EQ(handler->getWarningLimit(), 100);
  table->setBoolValue(QorKalSettingTable::WARNINGS, 0);
  EXPECT_EQ(handler->getWarningLimit(), -100);
  table->setIntValue(QorKalSettingTable::RUN_MAX_WARNINGS, 200);
  EXPECT_EQ(handler->getWarningLimit(), 200);
  table->setBoolValue(QorKalSettingTable::WARNINGS, 0);
  table->setBoolValue(QorKalSettingTable::DEBUGINFO, 1);
  EXPECT_EQ(handler->getWarningLimit(), 200);
  table->setIntValue(QorKalSettingTable::RUN_MAX_ERRORS, 7);
  EXPECT_EQ(handler->getErrorLimit(), 7);
}

TEST_F(SettingsTest, StringDefaultsCompareIgnoringCase) {
  table->setStringValue(QorKalSettingTable::RESOLVER_PATH, "$kalroot/LIB");
  EXPECT_TRUE(table->isDefaultValue(QorKalSettingTable::RESOLVER_PATH));
  table->setStringValue(QorKalSettingTable::RESOLVER_PATH, "/else");
  EXPECT_FALSE(table->isDefaultValue(QorKalSettingTable::RESOLVER_PATH));
}

TEST_F(SettingsTest, ApplyCopiesOnlyChangedValuesWithoutSideEffects) {
  QorKalDefaultErrorHandlerI otherHandler(e(), out);
  QorKalSettingTable* other = new (e()) QorKalSettingTable(e(), &otherHandler);
  other->init();
  other->setIntValue(QorKalSettingTable::DISPLAY_WIDTH, 120);
  other->setIntValue(QorKalSettingTable::RUN_MAX_ERRORS, 3);
  table->apply(*other);
  EXPECT_EQ(table->getIntValue(QorKalSettingTable::DISPLAY_WIDTH), 120);
  EXPECT_EQ(table->getIntValue(QorKalSettingTable::RUN_MAX_ERRORS), 3);
  EXPECT_EQ(handler->getErrorLimit(), 50);
  EXPECT_EQ(table->getIntValue(QorKalSettingTable::DISPLAY_PRECISION), 4);
  delete other;
}
