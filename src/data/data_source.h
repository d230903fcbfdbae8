// Data sources: objects that can be read into a data handler. The file reader
// runs the data parser over a file or a stream.
#pragma once

#include <istream>

#include "modelling/env/rtti.h"

class QorKalDataHandlerI;
class QorKalErrorHandlerI;
class QorKalScriptThunkI;
class QorKalLocationI;
class QorKalInputSourceI;
class QorKalDataParser;

class QorKalDataSourceI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalDataSourceI, QorRttiEnvObjectI)
public:
  explicit QorKalDataSourceI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  ~QorKalDataSourceI() override;

  virtual void read() const = 0;
  virtual char const* getDataSourceName() const { return nullptr; }
  virtual bool isOverride() const { return false; }
  virtual QorKalLocationI const& getCurrentLocation() const;

  void setDataHandler(QorKalDataHandlerI& handler) { _dataHandler = &handler; }
  void setErrorHandler(QorKalErrorHandlerI& handler) { _errorHandler = &handler; }
  QorKalDataHandlerI& getDataHandler() const;
  QorKalErrorHandlerI& getErrorHandler() const;

  bool hasPrepare() const { return _prepare != nullptr; }
  // The source owns the step from then on.
  void setPrepare(QorKalScriptThunkI* thunk);
  QorKalScriptThunkI& getPrepare() const;

private:
  QorKalErrorHandlerI* _errorHandler = nullptr;
  QorKalDataHandlerI* _dataHandler = nullptr;
  QorKalScriptThunkI* _prepare = nullptr;
};

class QorKalDataFileReaderI : public QorKalDataSourceI {
  QOR_RTTI_DECL(QorKalDataFileReaderI, QorKalDataSourceI)
public:
  // Over the named file, opened when first read.
  QorKalDataFileReaderI(QorEnvI* env, char const* name);
  // Over the caller's stream, under the given name.
  QorKalDataFileReaderI(QorEnvI* env, std::istream& stream, char const* name);
  ~QorKalDataFileReaderI() override;

  // Hands over a stream that the reader then owns and reads instead of the file.
  void setStream(std::istream* stream);
  char const* getDataSourceName() const override;
  QorKalLocationI const& getCurrentLocation() const override;
  void read() const override;

private:
  QorKalInputSourceI* _input;
  mutable QorKalDataParser* _parser = nullptr;
  mutable bool _unfinished = false;
};

// The scripted prepare step of a data source; the script layer derives from it.
class QorKalScriptThunkI {
public:
  virtual ~QorKalScriptThunkI() {}
};
