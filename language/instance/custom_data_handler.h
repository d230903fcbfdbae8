// Custom data handlers: the objects that data files reach through connection
// statements ("CSV", "JDBC" or a plug-in name), registered by name on the
// model instance.
#pragma once

#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalDataHandlerI;
class QorKalDataSourceI;
class QorKalModelI;

class QorKalCustomDataHandlerI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalCustomDataHandlerI, QorRttiEnvObjectI)
public:
  explicit QorKalCustomDataHandlerI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  ~QorKalCustomDataHandlerI() override;

  virtual bool supportsUnresolvedStrings() const { return false; }
  virtual void handleConnection(const char* name, const char* text1, const char* text2) = 0;
  virtual void handleReadElement(const char* element, const char* connection, const char* request) = 0;
  virtual void handlePublishElement(const char* element, const char* connection, const char* request) = 0;
  virtual void handleInvoke(const char* name, const char* text) = 0;
  virtual void closeConnections() {}

  // Handlers record errors instead of throwing; the loader raises them.
  void raiseError(const char* text);
  void throwRaisedError();
  bool hasRaisedError() const { return _pendingError != nullptr; }

  QorKalDataHandlerI* getDataHandler() const;
  void setDataHandler(QorKalDataHandlerI* handler) { _dataHandler = handler; }
  QorKalDataSourceI* getCurrentDataSource() const { return _currentDataSource; }
  void setCurrentDataSource(QorKalDataSourceI* source) { _currentDataSource = source; }
  const char* getName() const { return _name; }
  void setName(const char* name) { _name = name; }
  // The element name behind a text handed over unresolved (first byte 1), else null.
  static const char* getUnresolvedStringElementName(const char* text);

private:
  const char* _name = nullptr;
  QorKalDataHandlerI* _dataHandler = nullptr;
  char* _pendingError = nullptr;
  QorKalDataSourceI* _currentDataSource = nullptr;
};

struct QorKalTableErrorS;
struct QorKalTableFactoryS;
// The entry function of a table handler: fills the factory pointer.
typedef QorKalTableErrorS* (*QorKalTableEntry)(QorKalTableErrorS* error, QorKalTableFactoryS** factory);

// A table handler whose engine is not part of this build: it is registered
// under its name, and every statement through it reports that it is not available.
class QorKalUnavailableTableHandlerI : public QorKalCustomDataHandlerI {
public:
  QorKalUnavailableTableHandlerI(QorEnvI* env, QorKalModelI* model, QorKalTableEntry entry)
      : QorKalCustomDataHandlerI(env), _model(model), _entry(entry) {}
  void handleConnection(const char* name, const char* text1, const char* text2) override;
  void handleReadElement(const char* element, const char* connection, const char* request) override;
  void handlePublishElement(const char* element, const char* connection, const char* request) override;
  void handleInvoke(const char* name, const char* text) override;
  QorKalTableEntry getEntry() const { return _entry; }
  QorKalModelI* getModel() const { return _model; }

private:
  void unavailable();
  QorKalModelI* _model;
  QorKalTableEntry _entry;
};

// The built-in entry functions; they report that no table factory is available.
extern "C" QorKalTableErrorS* QorKalJDBCconstruct(QorKalTableErrorS* error, QorKalTableFactoryS** factory);
extern "C" QorKalTableErrorS* QorKalCSVconstruct(QorKalTableErrorS* error, QorKalTableFactoryS** factory);

// One entry of the instance's table-handler array: the handler and the
// shared library it came from (none for a built-in handler); both owned.
class QorKalTableHandlerEntry {
public:
  QorKalCustomDataHandlerI* handler = nullptr;
  void* library = nullptr;
  ~QorKalTableHandlerEntry();
};

// Opens "lib<name>.so" for a plain name, else the path as given; null on failure
// with the system's reason in `reason`.
void* QorKalOpenLibrary(const char* name, const char** reason);
void* QorKalFindSymbol(void* library, const char* symbol);
void QorKalCloseLibrary(void* library);
