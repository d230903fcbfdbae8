// Implementation classes behind the CSV reader handles.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "src/data/csv/csv_reader.h"

// Formats a reader message the way every reader exception does (at most 499 characters).
std::string QorCsvFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The `count` texts of a variable argument list of key values.
std::vector<std::string> QorCsvKeyValues(long count, va_list args);

struct QorCsvKeyHash {
  size_t operator()(const std::string& key) const { return QordReaderHashFunction(key.c_str(), 1UL << 31); }
};

class QorCsvReaderI : public std::enable_shared_from_this<QorCsvReaderI> {
public:
  QorCsvReaderI(QorEnvI* env, const char* fileName, long multiTable, long allowTableSplitting,
                const char* separators, char decimal, char quote, char comment, long cached);
  virtual ~QorCsvReaderI();
  virtual double parseFloat(const char* text) const;
  virtual long parseInt(const char* text, bool& overflow) const;

  // Builds what the constructor cannot: the scan or the single table.
  void create();

  bool isSeparator(unsigned char c) const {
    return c <= _maxSeparator && _separators.find(static_cast<char>(c)) != std::string::npos;
  }
  // The next line that is neither a comment nor empty; false at the end.
  bool skipCommentAndEmptyLines(FILE* file, std::string& line, long& counter, long* startOffset) const;
  static void trim(char* text);
  static void trim(std::string& text);
  const OffsetAndLineNumber* getOffsetAndLineNumber(const std::string& name) const;
  long getEndOffset(const std::string& name) const;
  // Opens the file or raises the file-not-found exception with the errno text.
  FILE* openFile(const char* mode) const;
  static std::string errorTest(int error, const std::string& fileName);
  std::string getFirstField(const std::string& line) const;

  std::shared_ptr<QorCsvTableReaderI> makeTable(const std::string* name, const OffsetAndLineNumber* start);
  std::shared_ptr<QorCsvTableReaderI> getTableByName(const char* name, const char* operation);
  void requireMulti(const char* operation) const;
  void requireSingle(const char* operation) const;
  long countLeadingSpecialTables() const;
  void readDataSchema();

  QorEnvI* _env;
  std::string _fileName;
  std::string _separators;
  unsigned char _maxSeparator = 0;
  char _decimal;
  char _quote;
  char _comment;
  long _multiTable;
  long _tableSplitting;
  long _cached;
  std::unordered_map<std::string, OffsetAndLineNumber> _starts;
  std::unordered_map<std::string, long> _ends;
  std::vector<std::string> _names;
  long _tableCount = 0;
  std::optional<std::string> _duplicatedTable;
  std::shared_ptr<QorCsvTableReaderI> _single;
  double _format = 0;
  double _version = 0;
  std::optional<std::string> _requiredBy;

private:
  void stockTableNamesAndOffsets(FILE* file);
};

class QorCsvLineI {
public:
  QorCsvLineI(QorCsvTableReaderI* table, long lineNumber) : _table(table), _lineNumber(lineNumber) {}
  // Takes a parsed buffer (fields each ended by a zero byte) of `fieldCount` fields.
  void assign(std::string&& parsed, long fieldCount);
  void assign(const char* parsed, size_t length, long fieldCount);

  std::string _buffer;
  std::vector<char*> _fields;
  QorCsvTableReaderI* _table;
  // Keeps the table alive for lines handed out (not for the table's own header line).
  std::shared_ptr<QorCsvTableReaderI> _keep;
  long _lineNumber;
  long _fieldCount = 0;
};

class QorCsvTableReaderI : public std::enable_shared_from_this<QorCsvTableReaderI> {
public:
  QorCsvTableReaderI(QorCsvReaderI* reader, const std::string* name);
  virtual ~QorCsvTableReaderI() = default;

  // Opening: meta lines, first data line, key columns. False when the file
  // cannot be opened (the creator raises).
  virtual bool open(const OffsetAndLineNumber* start);
  virtual std::shared_ptr<QorCsvLineI> getLineByNumber(long n) = 0;
  virtual std::shared_ptr<QorCsvLineI> getLineByKey(const char* key) = 0;
  virtual long getNumberOfItems() = 0;
  virtual void clearTable();
  virtual void copy(QorCsvTableReaderI* other);

  // Parses a raw line in place; sets and answers the field count.
  long formatLine(std::string& line);
  std::shared_ptr<QorCsvLineI> makeLine(std::string&& parsed, long lineNumber, bool keepTable);
  std::string compositeKey(const QorCsvLineI& line) const;
  long getPosition(const char* name) const;
  bool isHeadingExists(const char* name) const;
  void testNumberOfFields(const QorCsvLineI& line);
  void printKeys() const;
  const char* tableName() const { return _hasName ? _name.c_str() : nullptr; }
  bool isMulti() const { return _reader->_multiTable != 0; }
  long getNumberOfKeys() const { return static_cast<long>(_keys.size()); }
  std::string headerName(long column) const;
  // Reads the data lines from the first one; `visit` answers false to stop.
  // Lines of other tables (with splitting) are passed to `other`, if given.
  template <class Visit>
  void forEachDataLine(FILE* file, Visit&& visit, bool includeOtherTables = false);
  bool isLineOfTable(const std::string& parsedFirstField) const;
  [[noreturn]] void lineNotFoundByKey(const char* key) const;
  void checkKeyFields(const QorCsvLineI& line) const;

  QorCsvReaderI* _reader;
  std::shared_ptr<QorCsvReaderI> _readerKeep;
  std::shared_ptr<QorCsvLineI> _header;
  long _lastLength = 0;
  long _lastFieldCount = 0;
  long _columns = 0;
  bool _hasName = false;
  std::string _name;
  std::vector<long> _keys;
  long _firstDataOffset = 0;
  long _firstDataLine = 0;
  long _endOffset = 0;
  QorEnvI* _env;
};

class QorNonCachedCsvTableReaderI : public QorCsvTableReaderI {
public:
  using QorCsvTableReaderI::QorCsvTableReaderI;
  std::shared_ptr<QorCsvLineI> getLineByNumber(long n) override;
  std::shared_ptr<QorCsvLineI> getLineByKey(const char* key) override;
  long getNumberOfItems() override;
};

class QorCachedCsvTableReaderI : public QorCsvTableReaderI {
public:
  using QorCsvTableReaderI::QorCsvTableReaderI;
  bool open(const OffsetAndLineNumber* start) override;
  std::shared_ptr<QorCsvLineI> getLineByNumber(long n) override;
  std::shared_ptr<QorCsvLineI> getLineByKey(const char* key) override;
  long getNumberOfItems() override { return static_cast<long>(_keyList.size()); }
  void clearTable() override;
  void copy(QorCsvTableReaderI* other) override;
  const OffsetAndLineNumber* find(const std::string& key) const;

  std::vector<std::string> _keyList;
  std::unordered_map<std::string, OffsetAndLineNumber, QorCsvKeyHash> _index;
  std::optional<std::string> _duplicatedKey;
};

// One iteration over the data lines of a table, with its own open file.
class QorCsvLineIteratorI {
public:
  explicit QorCsvLineIteratorI(std::shared_ptr<QorCsvTableReaderI> table);
  virtual ~QorCsvLineIteratorI() { end(); }
  virtual void initIterator() = 0;
  virtual void next() = 0;
  void end();
  bool ok() const { return _ok; }
  QorCsvLine current() const { return _ok ? QorCsvLine(_line) : QorCsvLine(); }
  std::shared_ptr<QorCsvTableReaderI> table() const { return _table; }

protected:
  void openFile();
  void setCurrent(long lineNumber);

  std::shared_ptr<QorCsvTableReaderI> _table;
  std::shared_ptr<QorCsvReaderI> _readerKeep;
  FILE* _file = nullptr;
  std::string _buffer;
  std::shared_ptr<QorCsvLineI> _line;
  bool _ok = false;
  long _offset = 0;
};

class QorNonCachedCsvLineIteratorI : public QorCsvLineIteratorI {
public:
  using QorCsvLineIteratorI::QorCsvLineIteratorI;
  void initIterator() override;
  void next() override;

private:
  long _counter = 0;
};

class QorCachedCsvLineIteratorI : public QorCsvLineIteratorI {
public:
  using QorCsvLineIteratorI::QorCsvLineIteratorI;
  void initIterator() override;
  void next() override;

private:
  void readAt();
  long _position = 0;
  long _items = 0;
};
