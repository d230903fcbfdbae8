// Custom data handlers: pending errors and the texts handed over unresolved.
#include <gtest/gtest.h>

#include <string>

#include "language/instance/custom_data_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/message.h"
#include "modelling/env/env.h"

namespace {

class RecordingHandler : public QorKalCustomDataHandlerI {
public:
  explicit RecordingHandler(QorEnvI* env) : QorKalCustomDataHandlerI(env) {}
  void handleConnection(const char*, const char*, const char*) override {}
  void handleReadElement(const char*, const char*, const char*) override {}
  void handlePublishElement(const char*, const char*, const char*) override {}
  void handleInvoke(const char*, const char*) override {}
};

std::string Localized(const QorKalExceptionImpl& e) { return e.getKalMessage().getLocalized(); }

TEST(CustomDataHandler, RaisedErrorsAreThrownOnceAndEarlierOnesDropped) {
  QorEnvI env;
  RecordingHandler* handler = new (&env) RecordingHandler(&env);
  handler->setName("Sheet");
  handler->throwRaisedError();  // nothing pending
  testing::internal::CaptureStderr();
  handler->raiseError("first");
  handler->raiseError("second");
  std::string dropped = testing::internal::GetCapturedStderr();
  EXPECT_EQ(dropped, "DROPPED first\n");
  try {
    handler->throwRaisedError();
    FAIL() << "no exception";
  } catch (const QorKalExceptionImpl& e) {
    EXPECT_EQ(Localized(e), "Error from Sheet: second");
  }
  EXPECT_FALSE(handler->hasRaisedError());
  handler->throwRaisedError();
  delete handler;
}

TEST(CustomDataHandler, UnresolvedTextsStartWithByteOne) {
  EXPECT_STREQ(QorKalCustomDataHandlerI::getUnresolvedStringElementName("\001capacity"), "capacity");
  EXPECT_EQ(QorKalCustomDataHandlerI::getUnresolvedStringElementName("capacity"), nullptr);
  EXPECT_EQ(QorKalCustomDataHandlerI::getUnresolvedStringElementName(nullptr), nullptr);
}

TEST(CustomDataHandler, DataHandlerIsRequiredWhileReading) {
  QorEnvI env;
  RecordingHandler* handler = new (&env) RecordingHandler(&env);
  EXPECT_ANY_THROW(handler->getDataHandler());
  delete handler;
}

}  // namespace
