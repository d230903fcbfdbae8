// Reader of delimited text files: one table per file, or several tables
// named in the first field of every line; header ("NAMES") and keys ("KEYS")
// meta lines; lines by index or by composite key; typed field access.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modelling/env/exceptions.h"

class QorEnvI;
class QorCsvReaderI;
class QorCsvTableReaderI;
class QorCsvLineI;

// Start of a line in the file and its line number (lines counted from 0).
struct OffsetAndLineNumber {
  long offset = 0;
  long lineNumber = 0;
};

// ELF hash of the key's bytes, reduced modulo the bucket count.
unsigned long QordReaderHashFunction(const char* key, unsigned long buckets);
bool QordReaderCmpFunction(const char* a, const char* b);

class QorCsvLine {
public:
  QorCsvLine() = default;
  explicit QorCsvLine(std::shared_ptr<QorCsvLineI> impl) : _impl(std::move(impl)) {}
  // A line from text already in the parser's form; the field count is that
  // of the last line the table reader parsed.
  QorCsvLine(const char* text, QorCsvTableReaderI* tableReader, long lineNumber);

  QorCsvLineI* getImpl() const { return _impl.get(); }
  bool isEmpty() const { return !_impl; }

  const char* getStringByPosition(long position) const;
  long getIntByPosition(long position) const;
  double getFloatByPosition(long position) const;
  const char* getStringByPositionOrDefaultValue(long position, const char* defaultValue) const;
  long getIntByPositionOrDefaultValue(long position, long defaultValue) const;
  double getFloatByPositionOrDefaultValue(long position, double defaultValue) const;
  const char* getStringByHeader(const char* name) const;
  long getIntByHeader(const char* name) const;
  double getFloatByHeader(const char* name) const;
  const char* getStringByHeaderOrDefaultValue(const char* name, const char* defaultValue) const;
  long getIntByHeaderOrDefaultValue(const char* name, long defaultValue) const;
  double getFloatByHeaderOrDefaultValue(const char* name, double defaultValue) const;
  bool emptyFieldByPosition(long position) const;
  bool emptyFieldByHeader(const char* name) const;
  long getLineNumber() const;
  char** getFields() const;
  long getNumberOfFields() const;
  QorEnvI* getEnv() const;
  void copy(const QorCsvLine& other);
  void printValueOfKeys() const;

private:
  QorCsvLineI& impl() const;
  std::shared_ptr<QorCsvLineI> _impl;
};

class QorCsvTableReader {
public:
  class LineIterator;

  QorCsvTableReader() = default;
  explicit QorCsvTableReader(std::shared_ptr<QorCsvTableReaderI> impl) : _impl(std::move(impl)) {}
  // The named table of a multi-table file.
  QorCsvTableReader(const class QorCsvReader& reader, const char* name);

  QorCsvTableReaderI* getImpl() const { return _impl.get(); }
  bool isEmpty() const { return !_impl; }

  QorCsvLine getLineByNumber(long n);
  QorCsvLine getLineByKey(long count, ...);
  QorCsvLine getLineByKey(const std::vector<std::string>& values);
  long getNumberOfItems() const;
  long getNumberOfColumns() const;
  long getNumberOfKeys() const;
  const char* getNameOfTable() const;
  bool isCached() const;
  QorCsvLine getFirstLine() const;
  bool isHeadingExists(const char* name) const;
  long getPosition(const char* name) const;
  void printKeys() const;
  QorEnvI* getEnv() const;
  void copy(const QorCsvTableReader& other);

private:
  friend class QorCsvReader;
  QorCsvTableReaderI& impl() const;
  std::shared_ptr<QorCsvTableReaderI> _impl;
  QorCsvLine _line;
};

class QorCsvReader {
public:
  class QorCsvReaderException : public QorQuietException {
  public:
    explicit QorCsvReaderException(const std::string& message) : QorQuietException(message.c_str(), 1) {}
  };
#define QOR_CSV_EXCEPTION(Name)                                                      \
  class Name : public QorCsvReaderException {                                        \
  public:                                                                            \
    explicit Name(const std::string& message) : QorCsvReaderException(message) {}    \
  };
  QOR_CSV_EXCEPTION(QorFieldNotFoundException)
  QOR_CSV_EXCEPTION(QorOverflowException)
  QOR_CSV_EXCEPTION(QorTableNotFoundException)
  QOR_CSV_EXCEPTION(QorFileNotFoundException)
  QOR_CSV_EXCEPTION(QorDuplicatedLineException)
  QOR_CSV_EXCEPTION(QorIncorrectCsvReaderUseException)
  QOR_CSV_EXCEPTION(QorColumnHeaderNotFoundException)
  QOR_CSV_EXCEPTION(QorNumberOfFieldsException)
  QOR_CSV_EXCEPTION(QorLineNotFoundException)
  QOR_CSV_EXCEPTION(QorDuplicatedTableException)
  QOR_CSV_EXCEPTION(QorCsvReaderParameterException)
#undef QOR_CSV_EXCEPTION

  class LineIterator;
  class TableIterator;

  QorCsvReader() = default;
  QorCsvReader(QorEnvI* env, const char* fileName, long multiTable, long allowTableSplitting,
               const char* separators, char decimal, char quote, char comment, long cached);

  QorCsvReaderI* getImpl() const { return _impl.get(); }
  bool isEmpty() const { return !_impl; }

  long getNumberOfTables() const;
  bool isTableExists(const char* name) const;
  QorEnvI* getEnv() const;
  QorCsvTableReader getTableByName(const char* name) const;
  QorCsvTableReader getTableByNumber(long n) const;
  QorCsvTableReader getTable() const;
  double getCsvFormat() const;
  double getFileVersion() const;
  const char* getRequiredBy() const;
  QorCsvTableReader getReaderForUniqueTableFile() const;
  QorCsvLine getLineByNumber(long n);
  QorCsvLine getLineByKey(long count, ...);
  QorCsvLine getLineByKey(const std::vector<std::string>& values);
  long getNumberOfItems() const;
  QorCsvLine getFirstLine() const;
  long getNumberOfKeys() const;
  long getNumberOfColumns() const;
  bool isHeadingExists(const char* name) const;
  long getPosition(const char* name) const;
  void printKeys() const;

private:
  std::shared_ptr<QorCsvReaderI> _impl;
  QorCsvLine _line;
};

class QorCsvLineIteratorI;

class QorCsvTableReader::LineIterator {
public:
  LineIterator() = default;
  explicit LineIterator(const QorCsvTableReader& table);
  LineIterator(const LineIterator&) = delete;
  LineIterator& operator=(const LineIterator& other);
  ~LineIterator();
  bool ok() const;
  QorCsvLine operator*() const;
  LineIterator& operator++();
  void end();

private:
  std::unique_ptr<QorCsvLineIteratorI> _iterator;
};

class QorCsvReader::LineIterator : public QorCsvTableReader::LineIterator {
public:
  explicit LineIterator(const QorCsvReader& reader);
};

class QorCsvReader::TableIterator {
public:
  explicit TableIterator(const QorCsvReader& reader);
  TableIterator(const TableIterator& other);
  bool ok() const { return _ok; }
  QorCsvTableReader operator*() const;
  TableIterator& operator++();
  void end();

private:
  void open();
  std::shared_ptr<QorCsvReaderI> _reader;
  long _position = 0;
  long _end = 0;
  bool _ok = false;
  QorCsvTableReader _current;
};
