#include "src/data/custom_handler.h"

#include <iostream>
#include <string>

#include "language/messages/exceptions.h"
#include "language/messages/messages.h"
#include "modelling/env/env.h"


QorKalCustomDataHandlerI::~QorKalCustomDataHandlerI() {
  if (_pendingError && !getEnv()->isEnding()) getEnv()->strFree(_pendingError);
}

void QorKalCustomDataHandlerI::raiseError(const char* text) {
  if (_pendingError) {
    std::cerr << "DROPPED " << _pendingError << std::endl;
    getEnv()->strFree(_pendingError);
    _pendingError = nullptr;
  }
  _pendingError = getEnv()->strDup(text ? text : "");
}

void QorKalCustomDataHandlerI::throwRaisedError() {
  if (!_pendingError) return;
  std::string text = _pendingError;
  getEnv()->strFree(_pendingError);
  _pendingError = nullptr;
  throw QorKalExceptionImpl(QorKalMessages::CUSTOM_HANDLER_ERROR, _name ? _name : "", text);
}

QorKalDataHandlerI* QorKalCustomDataHandlerI::getDataHandler() const {
  if (!_dataHandler) throw QorKalAssertFailed(__FILE__, __LINE__);
  return _dataHandler;
}

const char* QorKalCustomDataHandlerI::getUnresolvedStringElementName(const char* text) {
  if (text && static_cast<unsigned char>(text[0]) == 1) return text + 1;
  return nullptr;
}
