// Presents a language error handler as a message handler for the platform
// utilities.
#pragma once

#include "language/messages/message_handler.h"

class QorKalErrorHandlerI;
class QorKalLocationI;

class QorKalErrorHandlerMHAdapter : public QorKalMessageHandler {
public:
  enum Level { Info = 0, Warning = 1, Error = 2, Fatal = 3 };

  explicit QorKalErrorHandlerMHAdapter(QorKalErrorHandlerI* handler) : _handler(handler) {}
  ~QorKalErrorHandlerMHAdapter() override = default;

  void info(const char* key, const char* arg1, const char* arg2) override { report(Info, key, arg1, arg2); }
  void warning(const char* key, const char* arg1, const char* arg2) override {
    report(Warning, key, arg1, arg2);
  }
  void error(const char* key, const char* arg1, const char* arg2) override { report(Error, key, arg1, arg2); }
  void fatal(const char* key, const char* arg1, const char* arg2) override { report(Fatal, key, arg1, arg2); }

  void setCurrentLocation(const QorKalLocationI* location) { _location = location; }
  const QorKalLocationI& getCurrentLocation() const;

private:
  void report(Level level, const char* key, const char* arg1, const char* arg2);

  QorKalErrorHandlerI* _handler;
  const QorKalLocationI* _location = nullptr;
};
