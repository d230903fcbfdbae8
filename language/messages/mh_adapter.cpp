#include "language/messages/mh_adapter.h"

#include <string>

#include "language/messages/error_handler.h"

const QorKalLocationI& QorKalErrorHandlerMHAdapter::getCurrentLocation() const {
  return _location ? *_location : QorKalLocationI::UNKNOWN;
}

void QorKalErrorHandlerMHAdapter::report(Level level, const char* key, const char* arg1,
                                         const char* arg2) {
  // The key text lives while the message does: both are local to this call.
  std::string keyText = std::string("-") + (key ? key : "");
  QorKalMessageImpl message(QorKalMessages::GetKey(keyText.c_str()));
  if (arg1) {
    message.addParameter(arg1);
    if (arg2) message.addParameter(arg2);
  }
  switch (level) {
    case Info:
    case Warning: _handler->warning(message, getCurrentLocation()); break;
    case Error: _handler->error(message, getCurrentLocation()); break;
    case Fatal: _handler->fatal(message, getCurrentLocation()); break;
  }
}
