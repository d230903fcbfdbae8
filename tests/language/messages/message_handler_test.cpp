#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "language/messages/message_handler.h"

TEST(MessageHandler, SeveritiesWriteLevelAndLocalisedTextOnStandardError) {
  struct Case {
    void (QorKalMessageHandler::*report)(const char*, const char*, const char*);
    const char* key;
    const char* a1;
    const char* a2;
    const char* line;
  } cases[] = {
      {&QorKalMessageHandler::warning, "BOOTSTRAP_BAD_JAVAHOME", "/opt/jre", nullptr,
       "WARNING: JAVA_HOME environment variable is defined (/opt/jre), but does not point to a valid "
       "SUN/OSTREL JRE or JDK installation -> ignored."},
      {&QorKalMessageHandler::error, "BOOTSTRAP_LAUNCH_ERROR", "tool", "failed",
       "ERROR: Error launching tool: failed"},
      {&QorKalMessageHandler::info, "NOT_A_KEY", "a", nullptr, "INFO: NOT_A_KEY (a;)"},
      {&QorKalMessageHandler::info, "NOT_A_KEY", nullptr, nullptr, "INFO: NOT_A_KEY (;)"},
      // A caller's text is a value, never a format.
      {&QorKalMessageHandler::error, "BOOTSTRAP_LAUNCH_ERROR", "%s%n", "%d", "ERROR: Error launching %s%n: %d"},
  };
  QorKalDefaultMessageHandler handler;
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    (handler.*c.report)(c.key, c.a1, c.a2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.line) + "\n");
    EXPECT_EQ(handler.getReportedMessages().back(), c.line);
  }
  EXPECT_EQ(handler.getReportedMessages().size(), 5u);
}

TEST(MessageHandler, FatalReportsThenThrows) {
  QorKalDefaultMessageHandler handler;
  testing::internal::CaptureStderr();
  try {
    handler.fatal("BOOTSTRAP_NO_JVM", nullptr, nullptr);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "FATAL:No JVM running, see previous messages");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "FATAL: No JVM running, see previous messages\n");
}

TEST(MessageHandler, CatalogueAndPlaceholders) {
  EXPECT_EQ(QorKalDefaultMessageHandler::fixPlaceHolders("%0 and %1 and %2 and 100%"),
            "%s and %s and %2 and 100%");
  QorKalDefaultMessageHandler handler;
  EXPECT_EQ(handler.getMessageCatalog().size(), 18u);
  EXPECT_EQ(handler.localize("BOOTSTRAP_ERROR_WEM_PLAYER", "boom", nullptr),
            "OSTREL VANTIX WEM Studio failed to launch:\nboom\n(you can relaunch with -debug to have "
            "more details about the error).\nExiting.");
  EXPECT_EQ(handler.localize("BOOTSTRAP_JAVA_CREATED_JVM", "/j", "/k"),
            "Created Java Virtual Machine from \"/j\", with Java support classes from \"/k\"");
}

TEST(MessageHandler, LongTextIsCutAt10239Characters) {
  QorKalDefaultMessageHandler handler;
  std::string big(20000, 'x');
  std::string text = handler.localize("BOOTSTRAP_JAVA_ERR_GET_JVM", big.c_str(), nullptr);
  EXPECT_EQ(text.size(), 10239u);
}

TEST(MessageHandler, NullHandlerIsSilent) {
  QorKalNullMessageHandler handler;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  handler.info("A", "b", "c");
  handler.warning("A", nullptr, nullptr);
  handler.error("A", nullptr, nullptr);
  EXPECT_NO_THROW(handler.fatal("BOOTSTRAP_NO_JVM", nullptr, nullptr));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
