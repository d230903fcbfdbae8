// The C interface between the table data handler and table plug-ins: seven
// tables of entry points. Every object that crosses it starts with its table,
// and a pointer to the object is a pointer to its table. Failures travel
// through the error object; no exception crosses the interface.
#pragma once

extern "C" {

struct QorKalTableErrorS;
struct QorKalTableContextS;
struct QorKalTableArgumentsS;
struct QorKalTableConnectionS;
struct QorKalTableInputRowsS;
struct QorKalTableOutputRowsS;
struct QorKalTableFactoryS;

struct QorKalTableFactoryS {
  QorKalTableErrorS* (*connect)(const char* text1, const char* text2, int forReading, QorKalTableContextS* context,
                                QorKalTableErrorS* error, QorKalTableConnectionS** connection);
  void (*incRef)(QorKalTableFactoryS* factory);
  void (*decRef)(QorKalTableFactoryS* factory);
};

struct QorKalTableConnectionS {
  void (*destroy)(QorKalTableConnectionS* connection);
  QorKalTableErrorS* (*openInputRows)(QorKalTableConnectionS* connection, QorKalTableErrorS* error,
                                      QorKalTableContextS* context, const char* query, QorKalTableInputRowsS** rows);
  void (*closeInputRows)(QorKalTableConnectionS* connection, QorKalTableInputRowsS* rows);
  QorKalTableErrorS* (*openOutputRows)(QorKalTableConnectionS* connection, QorKalTableErrorS* error,
                                       QorKalTableContextS* context, const char* target,
                                       QorKalTableOutputRowsS** rows);
  void (*closeOutputRows)(QorKalTableConnectionS* connection, QorKalTableOutputRowsS* rows);
};

struct QorKalTableInputRowsS {
  QorKalTableErrorS* (*getColumnCount)(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int* count);
  QorKalTableErrorS* (*getSelectedTupleFields)(QorKalTableInputRowsS* rows, QorKalTableErrorS* error,
                                               char* separator, const char* const** names);
  QorKalTableErrorS* (*readInt)(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int column,
                                long long* value);
  QorKalTableErrorS* (*readString)(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int column,
                                   const char** value);
  QorKalTableErrorS* (*readNum)(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int column, double* value);
  QorKalTableErrorS* (*next)(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int* hasRow);
};

struct QorKalTableOutputRowsS {
  QorKalTableErrorS* (*getSelectedTupleFields)(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error,
                                               char* separator, int* count, const char* const** names);
  QorKalTableErrorS* (*writeInt)(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error, int column,
                                 long long value);
  QorKalTableErrorS* (*writeString)(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error, int column,
                                    const char* value);
  QorKalTableErrorS* (*writeNum)(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error, int column, double value);
  QorKalTableErrorS* (*endRow)(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error);
  QorKalTableErrorS* (*commit)(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error);
};

struct QorKalTableErrorS {
  void (*setCode)(QorKalTableErrorS* error, int code);
  void (*setMessage)(QorKalTableErrorS* error, const char* format, ...);
  void (*setBoth)(QorKalTableErrorS* error, int code, const char* format, ...);
  int (*getCode)(QorKalTableErrorS* error);
  const char* (*getMessage)(QorKalTableErrorS* error);
};

struct QorKalTableContextS {
  const char* (*expandEnv)(QorKalTableContextS* context, const char* text);
  const char* (*expandModel)(QorKalTableContextS* context, const char* text);
  const char* (*expandAll)(QorKalTableContextS* context, const char* text);
  const char* (*resolve)(QorKalTableContextS* context, const char* name);
  QorKalTableArgumentsS* (*parse)(QorKalTableContextS* context, const char* text, char separator, char escape);
  int (*getJni)(QorKalTableContextS* context, void** javaEnvironment);
};

struct QorKalTableArgumentsS {
  int (*getBool)(QorKalTableArgumentsS* args, const char* name, const int* defaultValue, int* value);
  int (*getInt)(QorKalTableArgumentsS* args, const char* name, const long long* defaultValue, long long* value);
  int (*getDouble)(QorKalTableArgumentsS* args, const char* name, const double* defaultValue, double* value);
  int (*getString)(QorKalTableArgumentsS* args, const char* name, const char* defaultValue, const char** value);
  int (*contains)(QorKalTableArgumentsS* args, const char* name);
  const char* (*original)(QorKalTableArgumentsS* args, ...);
};

// The entry point every plug-in exports as "<handler name>construct".
typedef QorKalTableErrorS* (*QorKalTableConstructFunction)(QorKalTableErrorS* error, QorKalTableFactoryS** factory);

QorKalTableErrorS* QorKalJDBCconstruct(QorKalTableErrorS* error, QorKalTableFactoryS** factory);
QorKalTableErrorS* QorKalCSVconstruct(QorKalTableErrorS* error, QorKalTableFactoryS** factory);
}
