// Default behaviour of the optional protocol operations.
#include "src/data/data_handler.h"

#include "language/messages/exceptions.h"

void QorKalDataHandlerI::invoke(char const*, char const*) {
  throw QorKalInternal("QorKalDataHandlerI::invoke", __FILE__, __LINE__);
}

void QorKalDataHandlerI::executePrepare(char const*) {
  throw QorKalInternal("QorKalDataHandlerI::executePrepare", __FILE__, __LINE__);
}

void QorKalDataHandlerI::executePrepare(QorKalScriptThunkI&) {
  throw QorKalInternal("QorKalDataHandlerI::executePrepare", __FILE__, __LINE__);
}

void QorKalDataHandlerI::endOfDataSource(QorKalDataSourceI const&) {}

void QorKalDataConnectionHandlerI::setPublishingLocation(QorKalLocationI const&) {}
