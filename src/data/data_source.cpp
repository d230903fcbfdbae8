#include "src/data/data_source.h"

#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "language/messages/location.h"
#include "src/data/data_handler.h"
#include "src/data/data_parser.h"
#include "src/data/data_scanner.h"

QorKalDataSourceI::~QorKalDataSourceI() { delete _prepare; }

QorKalLocationI const& QorKalDataSourceI::getCurrentLocation() const { return QorKalLocationI::UNKNOWN; }

QorKalDataHandlerI& QorKalDataSourceI::getDataHandler() const {
  if (!_dataHandler) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *_dataHandler;
}

QorKalErrorHandlerI& QorKalDataSourceI::getErrorHandler() const {
  if (!_errorHandler) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *_errorHandler;
}

void QorKalDataSourceI::setPrepare(QorKalScriptThunkI* thunk) {
  if (_prepare) throw QorKalAssertFailed(__FILE__, __LINE__);
  _prepare = thunk;
}

QorKalScriptThunkI& QorKalDataSourceI::getPrepare() const {
  if (!_prepare) throw QorKalAssertFailed(__FILE__, __LINE__);
  return *_prepare;
}

QorKalDataFileReaderI::QorKalDataFileReaderI(QorEnvI* env, char const* name)
    : QorKalDataSourceI(env), _input(new QorKalInputSourceI(env, name)) {}

QorKalDataFileReaderI::QorKalDataFileReaderI(QorEnvI* env, std::istream& stream, char const* name)
    : QorKalDataSourceI(env), _input(new QorKalInputSourceI(env, stream, name)) {}

QorKalDataFileReaderI::~QorKalDataFileReaderI() {
  if (_unfinished) QorKalLocationI::PopLocations(getEnv(), getDataSourceName());
  delete _input;
}

void QorKalDataFileReaderI::setStream(std::istream* stream) { _input->setStream(stream); }

char const* QorKalDataFileReaderI::getDataSourceName() const { return _input->getName(); }

QorKalLocationI const& QorKalDataFileReaderI::getCurrentLocation() const {
  if (!_parser) return QorKalLocationI::UNKNOWN;
  return *_parser->scanner().getLoc(nullptr);
}

void QorKalDataFileReaderI::read() const {
  QorKalLocationI::PushLocations(getEnv(), getDataSourceName());
  QorKalErrorHandlerI& errors = getErrorHandler();
  QorKalDataHandlerI& data = getDataHandler();
  QorKalDataParser parser(errors, data);
  _parser = &parser;
  _unfinished = true;
  try {
    std::istream* stream = _input->getStream();
    if (!stream) throw QorKalExceptionImpl(QorKalMessages::SOURCE_NOFILE, getDataSourceName());
    parser.parse(*stream, getDataSourceName());
  } catch (...) {
    _parser = nullptr;
    throw;
  }
  _parser = nullptr;
  _unfinished = false;
  _input->close();
  data.endOfDataSource(*this);
}
