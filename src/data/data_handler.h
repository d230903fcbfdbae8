// The data handler protocol: every data source (data text, table reads,
// in-memory elements, overrides) delivers its data as calls of these
// operations; the element loader and the data serializer implement them.
#pragma once

#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalElementI;
class QorKalScriptThunkI;
class QorKalLocationI;
class QorKalDataSourceI;

class QorKalDataHandlerI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalDataHandlerI, QorRttiEnvObjectI)
public:
  explicit QorKalDataHandlerI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  ~QorKalDataHandlerI() override {}

  virtual void startElement(char const* name, long override) = 0;
  virtual void endElement() = 0;
  virtual void setElement(QorKalElementI& element) = 0;
  virtual void invoke(char const* name, char const* function);
  virtual void startArray() = 0;
  virtual void endArray() = 0;
  virtual void startIndexedArray() = 0;
  virtual void endIndexedArray() = 0;
  virtual void startTuple() = 0;
  virtual void endTuple() = 0;
  virtual void startNamedTuple() = 0;
  virtual void endNamedTuple() = 0;
  virtual void startSet() = 0;
  virtual void endSet() = 0;
  virtual void setItemIntIndex(long index) = 0;
  virtual void setItemNumIndex(double index) = 0;
  virtual void setItemStringIndex(char const* index) = 0;
  virtual void setItemName(char const* name) = 0;
  virtual void startItemTupleIndex() = 0;
  virtual void endItemTupleIndex() = 0;
  virtual void addIntItem(long value) = 0;
  virtual void addNumItem(double value) = 0;
  virtual void addStringItem(char const* value) = 0;
  virtual QorKalElementI* getElement(char const* name) const = 0;
  virtual void executePrepare(char const* text);
  virtual void executePrepare(QorKalScriptThunkI& thunk);
  virtual void endOfDataSource(QorKalDataSourceI const& source);
};

// A handler that also accepts data statements: connections, reads, publishes.
class QorKalDataConnectionHandlerI : public QorKalDataHandlerI {
  QOR_RTTI_DECL(QorKalDataConnectionHandlerI, QorKalDataHandlerI)
public:
  explicit QorKalDataConnectionHandlerI(QorEnvI* env) : QorKalDataHandlerI(env) {}

  virtual void sheetConnection(char const* name, char const* spec) = 0;
  virtual void sheetReadElement(char const* element, char const* connection, char const* spec) = 0;
  virtual void sheetWriteElement(char const* element, char const* connection, char const* spec) = 0;
  virtual void setPublishingLocation(QorKalLocationI const& location);
  virtual long handlesCustom(char const* kind) = 0;
  virtual void customConnection(char const* name, char const* text1, char const* text2,
                                char const* kind) = 0;
  virtual void customReadElement(char const* element, char const* connection, char const* spec,
                                 char const* kind) = 0;
  virtual void customPublishElement(char const* element, char const* connection, char const* spec,
                                    char const* kind) = 0;
};
