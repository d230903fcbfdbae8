// Custom data handlers: the objects that data files reach through connection,
// read and publish statements ("CSV", "JDBC" or a plug-in name), and what the
// element loader needs to find them.
#pragma once

#include <vector>

#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalDataHandlerI;
class QorKalDataSourceI;
class QorKalLocationI;

class QorKalCustomDataHandlerI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalCustomDataHandlerI, QorRttiEnvObjectI)
public:
  explicit QorKalCustomDataHandlerI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  ~QorKalCustomDataHandlerI() override;

  virtual bool supportsUnresolvedStrings() const { return false; }
  virtual void handleConnection(const char* name, const char* text1, const char* text2) = 0;
  virtual void handleReadElement(const char* connection, const char* element, const char* spec) = 0;
  virtual void handlePublishElement(const char* connection, const char* element, const char* spec) = 0;
  virtual void handleInvoke(const char* element, const char* function) = 0;
  virtual void closeConnections() {}

  // Handlers may record errors instead of throwing; the loader raises them.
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

// The registered handlers of the model being loaded, as the element loader sees them.
class QorKalCustomDataHandlers {
public:
  virtual ~QorKalCustomDataHandlers() = default;
  virtual bool hasCustomDataHandler(const char* name) const = 0;
  // Raises MODEL_CUSTOM_HANDLER_NOT_FOUND for an unknown name.
  virtual QorKalCustomDataHandlerI* getCustomDataHandler(const char* name) const = 0;
  virtual void getCustomDataHandlerIds(std::vector<const char*>& names) const = 0;
};

// The model's script engine, as the element loader runs `prepare` blocks and
// `invoke` clauses of data files.
class QorKalDataScripting {
public:
  virtual ~QorKalDataScripting() = default;
  // False when the block failed (its errors have been reported).
  virtual bool executePrepare(const char* text, const QorKalLocationI& location) = 0;
  // The integer the script function answers for the element; 0 is a failure.
  virtual long executeDataInvoke(const char* element, const char* function, const QorKalLocationI& location) = 0;
};
