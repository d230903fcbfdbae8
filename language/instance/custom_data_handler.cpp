#include "language/instance/custom_data_handler.h"

#include <dlfcn.h>

#include <cstring>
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

void QorKalUnavailableTableHandlerI::unavailable() {
  raiseError("handler not available");
  throwRaisedError();
}

void QorKalUnavailableTableHandlerI::handleConnection(const char*, const char*, const char*) { unavailable(); }
void QorKalUnavailableTableHandlerI::handleReadElement(const char*, const char*, const char*) { unavailable(); }
void QorKalUnavailableTableHandlerI::handlePublishElement(const char*, const char*, const char*) {
  unavailable();
}
void QorKalUnavailableTableHandlerI::handleInvoke(const char*, const char*) { unavailable(); }

extern "C" QorKalTableErrorS* QorKalJDBCconstruct(QorKalTableErrorS* error, QorKalTableFactoryS** factory) {
  if (factory) *factory = nullptr;
  return error;
}

extern "C" QorKalTableErrorS* QorKalCSVconstruct(QorKalTableErrorS* error, QorKalTableFactoryS** factory) {
  if (factory) *factory = nullptr;
  return error;
}

QorKalTableHandlerEntry::~QorKalTableHandlerEntry() {
  delete handler;
  handler = nullptr;
  if (library) QorKalCloseLibrary(library);
  library = nullptr;
}

void* QorKalOpenLibrary(const char* name, const char** reason) {
  std::string file = name;
  if (file.empty() || (file[0] != '.' && file[0] != '/' && file[0] != '\\')) file = "lib" + file + ".so";
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library && reason) *reason = dlerror();
  return library;
}

void* QorKalFindSymbol(void* library, const char* symbol) { return library ? dlsym(library, symbol) : nullptr; }

void QorKalCloseLibrary(void* library) {
  if (library) dlclose(library);
}
