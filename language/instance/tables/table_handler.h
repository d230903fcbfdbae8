// The custom data handler behind every table plug-in (CSV, JDBC, libraries):
// connections, reading elements from rows, and publishing results after
// the solve.
#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "language/instance/result_publisher.h"
#include "language/instance/tables/table_host.h"
#include "src/data/custom_handler.h"

class QorKalModelI;
class QorKalTupleSchemaDefinitionI;
class QorTupleSchemaI;
class QorTupleI;

class QorKalTableDataHandlerI : public QorKalCustomDataHandlerI {
  QOR_RTTI_DECL(QorKalTableDataHandlerI, QorKalCustomDataHandlerI)
public:
  struct ConnectionInfo {
    QorKalTableConnectionS* connection = nullptr;
    std::string name;
    std::string text1;
    std::string text2;
  };
  // One entry of a tuple field list: start (17) and end (0) markers of a
  // tuple, or an int (1), float (2) or string (3) leaf read from `column`.
  struct TupleField {
    int32_t kind;
    std::string path;
    int32_t column;
  };
  enum FieldKind : int32_t { EndTuple = 0, IntLeaf = 1, FloatLeaf = 2, StringLeaf = 3, StartTuple = 17 };
  class Publisher;

  QorKalTableDataHandlerI(QorEnvI* env, const QorKalModelI* model, QorKalTableConstructFunction construct);
  ~QorKalTableDataHandlerI() override;

  bool supportsUnresolvedStrings() const override { return false; }
  void handleConnection(const char* name, const char* text1, const char* text2) override;
  void handleReadElement(const char* connection, const char* element, const char* spec) override;
  void handlePublishElement(const char* connection, const char* element, const char* spec) override;
  void handleInvoke(const char* element, const char* function) override;
  void closeConnections() override;
  const ConnectionInfo* findConnection(const std::string& name) const;

  static void getTupleFields(const QorKalTupleSchemaDefinitionI* definition, const std::string& prefix,
                             int32_t& counter, std::vector<TupleField>& list, char separator);
  static void getTupleFields(const QorTupleSchemaI& schema, const std::string& prefix, int32_t& counter,
                             std::vector<TupleField>& list, char separator);
  static void adjustFieldsByName(const char* const* names, int count, std::vector<TupleField>& list);
  // Raises the plug-in's message of a returned error record, as plain text.
  static void checkError(QorKalTableErrorS* error);
  // The text of a connection statement with the value of any password argument left out.
  static std::string hidePasswords(const char* text);

private:
  void trace(const char* operation, const char* a, const char* b, const char* c);

  std::map<std::string, ConnectionInfo> _connections;
  const QorKalModelI* _model;
  std::ostream* _trace;
  Publisher* _publisher = nullptr;
  QorKalTableConstructFunction _construct;
};

class QorKalTableDataHandlerI::Publisher : public QorKalResultPublisherI {
  QOR_RTTI_DECL(QorKalTableDataHandlerI::Publisher, QorKalResultPublisherI)
public:
  struct Info {
    QorKalTableFactoryS* factory;
    std::string connection;
    std::string text1;
    std::string text2;
    std::string element;
    std::string spec;
  };
  Publisher(QorEnvI* env, const char* name, QorKalModelI* model, const QorKalDataSourceI* source);
  ~Publisher() override;
  void publish() override;
  const char* getResultPublisherName() const override { return _name.c_str(); }
  void add(Info info) { _requests.push_back(std::move(info)); }

private:
  void publishOne(const Info& request);
  std::string _name;
  std::deque<Info> _requests;
  const QorKalDataSourceI* _dataSource;
  std::map<std::string, QorKalTableConnectionS*> _connections;
};
