// Table readers (cached and not), lines with their field accessors, and the
// line iterators of the CSV reader.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <iostream>

#include "src/data/csv/csv_reader_impl.h"

using Reader = QorCsvReader;

namespace {

struct FileCloser {
  FILE* file;
  ~FileCloser() {
    if (file) std::fclose(file);
  }
};

[[noreturn]] void CorruptedStart(const QorCsvTableReaderI& table) {
  throw Reader::QorCsvReaderException(QorCsvFormat(
      "QorCsvReader::QorCsvReaderException :corrupted file while trying to read data for table %s",
      table.tableName() ? table.tableName() : ""));
}

// Field pointers of a parsed buffer: `count` texts, each ended by a zero byte.
void SplitFields(std::string& parsed, long count, std::vector<char*>& fields) {
  fields.clear();
  char* p = parsed.data();
  char* end = p + parsed.size();
  for (long i = 0; i < count; ++i) {
    if (p >= end) {
      // Cannot happen for parser output; keeps the pointers valid regardless.
      fields.push_back(end - 1);
      continue;
    }
    fields.push_back(p);
    p += std::strlen(p) + 1;
  }
}

}  // namespace

// ---- lines ----

void QorCsvLineI::assign(std::string&& parsed, long fieldCount) {
  _buffer = std::move(parsed);
  _fieldCount = fieldCount;
  SplitFields(_buffer, fieldCount, _fields);
}

void QorCsvLineI::assign(const char* parsed, size_t length, long fieldCount) {
  _buffer.assign(parsed, length);
  if (_buffer.empty() || _buffer.back() != 0) _buffer.push_back(0);
  _fieldCount = fieldCount;
  SplitFields(_buffer, fieldCount, _fields);
}

QorCsvLine::QorCsvLine(const char* text, QorCsvTableReaderI* tableReader, long lineNumber) {
  auto line = std::make_shared<QorCsvLineI>(tableReader, lineNumber);
  long count = tableReader ? tableReader->_lastFieldCount : 1;
  size_t length = 0;
  for (long i = 0; i < count; ++i) length += std::strlen(text + length) + 1;
  line->assign(text, length, count);
  if (tableReader) line->_keep = tableReader->shared_from_this();
  _impl = std::move(line);
}

QorCsvLineI& QorCsvLine::impl() const {
  if (!_impl) throw QorEmptyHandleException();
  return *_impl;
}

namespace {

const char* CheckedField(const QorCsvLineI& line, long position, const char* operation) {
  if (position < 0 || position >= line._fieldCount) {
    const char* table = line._table ? line._table->tableName() : nullptr;
    if (table)
      throw Reader::QorFieldNotFoundException(QorCsvFormat(
          "QorCsvReader::QorFieldNotFoundException : Field Not Found at position %ld in line number %ld, in table "
          "%s while trying %s",
          position, line._lineNumber, table, operation));
    throw Reader::QorFieldNotFoundException(QorCsvFormat(
        "QorCsvReader::QorFieldNotFoundException : Field Not Found at position %ld in line number %ld while trying "
        "%s",
        position, line._lineNumber, operation));
  }
  return line._fields[position];
}

char* MutableField(const QorCsvLineI& line, long position, const char* operation) {
  return const_cast<char*>(CheckedField(line, position, operation));
}

[[noreturn]] void Overflow(const QorCsvLineI& line, long position, bool bare) {
  const char* table = line._table ? line._table->tableName() : nullptr;
  if (table)
    throw Reader::QorOverflowException(QorCsvFormat(
        bare ? "QorOverflowException : OVERFLOW while reading field %ld  of line number %ld in table %s as integer"
             : "QorCsvReader::QorOverflowException : OVERFLOW while reading field %ld  of line number %ld in table "
               "%s as integer",
        position, line._lineNumber, table));
  throw Reader::QorOverflowException(QorCsvFormat(
      "QorCsvReader::QorOverflowException : OVERFLOW while reading field %ld  of line number %ld as integer",
      position, line._lineNumber));
}

const QorCsvReaderI& LineReader(const QorCsvLineI& line) {
  if (!line._table) throw QorEmptyHandleException();
  return *line._table->_reader;
}

long HeaderPosition(const QorCsvLineI& line, const char* name) {
  if (!line._table) throw QorEmptyHandleException();
  return line._table->getPosition(name);
}

}  // namespace

const char* QorCsvLine::getStringByPosition(long position) const {
  char* field = MutableField(impl(), position, "getStringByPosition");
  if (*field) QorCsvReaderI::trim(field);
  return field;
}

long QorCsvLine::getIntByPosition(long position) const {
  const char* field = CheckedField(impl(), position, "getIntByPosition");
  bool overflow = false;
  long value = LineReader(impl()).parseInt(field, overflow);
  if (overflow) Overflow(impl(), position, false);
  return value;
}

double QorCsvLine::getFloatByPosition(long position) const {
  char* field = MutableField(impl(), position, "getFloatByPosition");
  if (*field) QorCsvReaderI::trim(field);
  return LineReader(impl()).parseFloat(field);
}

const char* QorCsvLine::getStringByPositionOrDefaultValue(long position, const char* defaultValue) const {
  char* field = MutableField(impl(), position, "getStringByPositionOrDefaultValue");
  if (!*field) return defaultValue;
  QorCsvReaderI::trim(field);
  return field;
}

long QorCsvLine::getIntByPositionOrDefaultValue(long position, long defaultValue) const {
  const char* field = CheckedField(impl(), position, "getIntByPositionOrDefaultValue");
  if (!*field) return defaultValue;
  errno = 0;
  long value = std::strtol(field, nullptr, 10);
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) Overflow(impl(), position, true);
  return value;
}

double QorCsvLine::getFloatByPositionOrDefaultValue(long position, double defaultValue) const {
  char* field = MutableField(impl(), position, "getFloatByPositionOrDefaultValue");
  if (!*field) return defaultValue;
  QorCsvReaderI::trim(field);
  if (std::strcmp(field, "U") == 0) return HUGE_VAL;
  return LineReader(impl()).parseFloat(field);
}

const char* QorCsvLine::getStringByHeader(const char* name) const {
  return getStringByPosition(HeaderPosition(impl(), name));
}
long QorCsvLine::getIntByHeader(const char* name) const { return getIntByPosition(HeaderPosition(impl(), name)); }
double QorCsvLine::getFloatByHeader(const char* name) const {
  return getFloatByPosition(HeaderPosition(impl(), name));
}
const char* QorCsvLine::getStringByHeaderOrDefaultValue(const char* name, const char* defaultValue) const {
  return getStringByPositionOrDefaultValue(HeaderPosition(impl(), name), defaultValue);
}
long QorCsvLine::getIntByHeaderOrDefaultValue(const char* name, long defaultValue) const {
  return getIntByPositionOrDefaultValue(HeaderPosition(impl(), name), defaultValue);
}
double QorCsvLine::getFloatByHeaderOrDefaultValue(const char* name, double defaultValue) const {
  return getFloatByPositionOrDefaultValue(HeaderPosition(impl(), name), defaultValue);
}

bool QorCsvLine::emptyFieldByPosition(long position) const {
  return *CheckedField(impl(), position, "emptyFieldByPosition") == 0;
}
bool QorCsvLine::emptyFieldByHeader(const char* name) const {
  return emptyFieldByPosition(HeaderPosition(impl(), name));
}
long QorCsvLine::getLineNumber() const { return impl()._lineNumber; }
char** QorCsvLine::getFields() const { return impl()._fields.data(); }
long QorCsvLine::getNumberOfFields() const { return impl()._fieldCount; }
QorEnvI* QorCsvLine::getEnv() const { return impl()._table ? impl()._table->_env : nullptr; }

void QorCsvLine::copy(const QorCsvLine& other) {
  if (!other._impl) {
    _impl.reset();
    return;
  }
  auto line = std::make_shared<QorCsvLineI>(other._impl->_table, other._impl->_lineNumber);
  line->_keep = other._impl->_keep;
  std::string buffer;
  for (long i = 0; i < other._impl->_fieldCount; ++i) {
    buffer += other._impl->_fields[i];
    buffer.push_back(0);
  }
  line->assign(std::move(buffer), other._impl->_fieldCount);
  _impl = std::move(line);
}

void QorCsvLine::printValueOfKeys() const {
  if (!_impl || _impl->_buffer.empty()) {
    std::cout << "Empty Line!" << std::endl;
    return;
  }
  const QorCsvTableReaderI* table = _impl->_table;
  if (!table || table->_keys.empty()) {
    std::cout << "There is no key for line number " << _impl->_lineNumber << std::endl;
    return;
  }
  for (size_t i = 0; i < table->_keys.size(); ++i) {
    long column = table->_keys[i];
    std::cout << "Key " << i << " (" << table->headerName(column) << ") = "
              << (column < _impl->_fieldCount ? _impl->_fields[column] : "") << std::endl;
  }
}

// ---- table readers ----

QorCsvTableReaderI::QorCsvTableReaderI(QorCsvReaderI* reader, const std::string* name)
    : _reader(reader), _env(reader ? reader->_env : nullptr) {
  if (name) {
    _hasName = true;
    _name = *name;
  }
}

long QorCsvTableReaderI::formatLine(std::string& line) {
  const QorCsvReaderI& reader = *_reader;
  char* text = line.data();
  size_t length = line.size();
  size_t write = 0;
  bool inQuotes = false;
  int quotes = 0;
  bool afterSeparator = false;
  long fields = 1;
  const unsigned char quote = static_cast<unsigned char>(reader._quote);
  const unsigned char decimal = static_cast<unsigned char>(reader._decimal);
  for (size_t read = 0; read < length; ++read) {
    unsigned char c = static_cast<unsigned char>(text[read]);
    if (c == 0 || c == '\n' || c == '\r') break;
    if (reader.isSeparator(c)) {
      if (inQuotes) {
        text[write++] = static_cast<char>(c);
        afterSeparator = true;
      } else if (c == ' ' && afterSeparator) {
        // runs of blank separators count as one
      } else {
        text[write++] = 0;
        ++fields;
        afterSeparator = true;
      }
    } else if (c == quote) {
      if (++quotes == 1) {
        inQuotes = true;
      } else {
        inQuotes = false;
        quotes = 0;
      }
      afterSeparator = false;
    } else if (c == decimal) {
      text[write++] = '.';
      afterSeparator = false;
    } else {
      text[write++] = static_cast<char>(c);
      afterSeparator = false;
    }
  }
  line.resize(write);
  line.push_back(0);
  _lastLength = static_cast<long>(line.size());
  _lastFieldCount = fields;
  return fields;
}

std::shared_ptr<QorCsvLineI> QorCsvTableReaderI::makeLine(std::string&& parsed, long lineNumber, bool keepTable) {
  auto line = std::make_shared<QorCsvLineI>(this, lineNumber);
  line->assign(std::move(parsed), _lastFieldCount);
  if (keepTable) line->_keep = shared_from_this();
  return line;
}

bool QorCsvTableReaderI::open(const OffsetAndLineNumber* start) {
  errno = 0;
  FILE* file = std::fopen(_reader->_fileName.c_str(), "rb");
  if (!file) return false;
  FileCloser closer{file};
  long startOffset = 0;
  long counter = -1;
  if (isMulti()) {
    startOffset = start ? start->offset : 0;
    counter = (start ? start->lineNumber : 0) - 1;
    _endOffset = _reader->getEndOffset(_name);
  } else {
    if (std::fseek(file, 0, SEEK_END) != 0) CorruptedStart(*this);
    _endOffset = std::ftell(file);
  }
  if (std::fseek(file, startOffset, SEEK_SET) != 0) CorruptedStart(*this);
  std::string line;
  long lineStart = startOffset;
  bool have = _reader->skipCommentAndEmptyLines(file, line, counter, &lineStart);
  if (have) {
    _columns = formatLine(line);
    std::vector<char*> fields;
    while (std::strchr(line.c_str(), '|') && lineStart <= _endOffset) {
      long fieldCount = _lastFieldCount;
      const char* first = line.c_str();
      bool names = std::strstr(first, "NAMES") != nullptr;
      bool keys = std::strstr(first, "KEYS") != nullptr;
      if (keys) {
        SplitFields(line, fieldCount, fields);
        for (long i = isMulti() ? 0 : 1; i < fieldCount; ++i) {
          bool overflow = false;
          long value = _reader->parseInt(fields[i], overflow);
          if (overflow) {
            QorCsvLineI probe(this, counter);
            Overflow(probe, i, false);
          }
          if (value == 1) _keys.push_back(isMulti() ? i : i - 1);
        }
        if (!isMulti() && !_header) _columns = fieldCount - 1;
      }
      if (names) {
        _header = makeLine(std::string(line), counter, false);
        if (!isMulti()) _columns = fieldCount - 1;
      }
      have = _reader->skipCommentAndEmptyLines(file, line, counter, &lineStart);
      if (!have) break;
      formatLine(line);
    }
  }
  if (have) {
    _firstDataOffset = lineStart;
    _firstDataLine = counter;
  } else {
    std::fseek(file, 0, SEEK_END);
    _firstDataOffset = std::ftell(file);
    _firstDataLine = counter + 1;
  }
  if (_keys.empty())
    for (long c = isMulti() ? 1 : 0; c < _columns; ++c) _keys.push_back(c);
  return true;
}

void QorCsvTableReaderI::clearTable() {
  _header.reset();
  _keys.clear();
}

void QorCsvTableReaderI::copy(QorCsvTableReaderI* other) {
  clearTable();
  if (!other) return;
  _env = other->_env;
  _reader = other->_reader;
  _readerKeep = other->_readerKeep;
  _columns = other->_columns;
  _lastFieldCount = other->_lastFieldCount;
  _lastLength = other->_lastLength;
  if (other->_header) {
    auto header = std::make_shared<QorCsvLineI>(this, other->_header->_lineNumber);
    header->assign(std::string(other->_header->_buffer), other->_header->_fieldCount);
    _header = header;
  }
  _endOffset = other->_endOffset;
  _firstDataOffset = other->_firstDataOffset;
  _firstDataLine = other->_firstDataLine;
  _keys = other->_keys;
  _hasName = other->_hasName;
  _name = other->_name;
  std::fclose(_reader->openFile("rb"));
}

bool QorCsvTableReaderI::isLineOfTable(const std::string& parsedFirstField) const {
  if (!isMulti() || !_reader->_tableSplitting) return true;
  std::string first = parsedFirstField.c_str();
  QorCsvReaderI::trim(first);
  return first == _name;
}

template <class Visit>
void QorCsvTableReaderI::forEachDataLine(FILE* file, Visit&& visit, bool includeOtherTables) {
  if (std::fseek(file, _firstDataOffset, SEEK_SET) != 0) CorruptedStart(*this);
  long counter = _firstDataLine - 1;
  long start = 0;
  std::string line;
  while (_reader->skipCommentAndEmptyLines(file, line, counter, &start)) {
    if (isMulti() && start > _endOffset) break;
    long fields = formatLine(line);
    bool mine = isLineOfTable(line);
    if (!mine && !includeOtherTables) continue;
    if (!visit(line, fields, start, counter, mine)) break;
  }
}

std::string QorCsvTableReaderI::compositeKey(const QorCsvLineI& line) const {
  std::string key;
  for (size_t i = 0; i < _keys.size(); ++i) {
    if (i) key += '-';
    long column = _keys[i];
    if (column < line._fieldCount) {
      QorCsvReaderI::trim(line._fields[column]);
      key += line._fields[column];
    }
  }
  return key;
}

void QorCsvTableReaderI::checkKeyFields(const QorCsvLineI& line) const {
  long keys = getNumberOfKeys();
  if (line._fieldCount >= keys) return;
  if (tableName())
    throw Reader::QorCsvReaderException(QorCsvFormat(
        "QorCsvReader::QorCsvReaderException : corrupted file the number of keys (%ld) exceeds the number of fields "
        "of the current line (%ld), line number %ld in table %s",
        keys, line._fieldCount, line._lineNumber, tableName()));
  throw Reader::QorCsvReaderException(QorCsvFormat(
      "QorCsvReader::QorCsvReaderException : corrupted file the number of keys (%ld) exceeds the number of fields of "
      "the current line (%ld), line number %ld",
      keys, line._fieldCount, line._lineNumber));
}

void QorCsvTableReaderI::lineNotFoundByKey(const char* key) const {
  if (tableName())
    throw Reader::QorLineNotFoundException(QorCsvFormat(
        "QorCsvReader::QorLineNotFoundException : No line having key %s in table %s.", key, tableName()));
  throw Reader::QorLineNotFoundException(
      QorCsvFormat("QorCsvReader::QorLineNotFoundException : No line having key %s.", key));
}

long QorCsvTableReaderI::getPosition(const char* name) const {
  if (!_header) {
    if (tableName())
      throw Reader::QorColumnHeaderNotFoundException(QorCsvFormat(
          "QorCsvReader::QorColumnHeaderNotFoundException : No header line for columns in table %s ", tableName()));
    throw Reader::QorColumnHeaderNotFoundException(QorCsvFormat(
        "QorCsvReader::QorColumnHeaderNotFoundException : No header line for columns in file %s ",
        _reader->_fileName.c_str()));
  }
  const char* wanted = name ? name : "";
  for (long i = 0; i < _header->_fieldCount; ++i) {
    QorCsvReaderI::trim(_header->_fields[i]);
    if (std::strcmp(_header->_fields[i], wanted) == 0) return isMulti() ? i : i - 1;
  }
  if (tableName())
    throw Reader::QorColumnHeaderNotFoundException(QorCsvFormat(
        "QorCsvReader::QorColumnHeaderNotFoundException : Heading %s not found in table %s", wanted, tableName()));
  throw Reader::QorColumnHeaderNotFoundException(
      QorCsvFormat("QorCsvReader::QorColumnHeaderNotFoundException : Heading %s not found", wanted));
}

bool QorCsvTableReaderI::isHeadingExists(const char* name) const {
  if (!_header || !name) return false;
  for (long i = 0; i < _header->_fieldCount; ++i) {
    QorCsvReaderI::trim(_header->_fields[i]);
    if (std::strcmp(_header->_fields[i], name) == 0) return true;
  }
  return false;
}

std::string QorCsvTableReaderI::headerName(long column) const {
  if (!_header) return "Column " + std::to_string(column);
  long index = isMulti() ? column : column + 1;
  if (index < 0 || index >= _header->_fieldCount) return "";
  std::string name = _header->_fields[index];
  QorCsvReaderI::trim(name);
  return name;
}

void QorCsvTableReaderI::printKeys() const {
  for (size_t i = 0; i < _keys.size(); ++i) {
    if (_header)
      std::cout << "key " << i << " ----> " << headerName(_keys[i]) << std::endl;
    else
      std::cout << "key " << i << " ----> Column " << _keys[i] << std::endl;
  }
}

void QorCsvTableReaderI::testNumberOfFields(const QorCsvLineI& line) {
  if (isMulti()) {
    if (line._fieldCount != _lastFieldCount)
      throw Reader::QorCsvReaderException(QorCsvFormat(
          "QorCsvReader::QorCsvReaderException : Corrupted file, number of fields of table %s = %ld and number of "
          "fields of line number %ld = %ld",
          tableName() ? tableName() : "", _lastFieldCount, line._lineNumber, line._fieldCount));
    char* first = MutableField(line, 0, "getStringByPosition");
    if (*first) QorCsvReaderI::trim(first);
    return;
  }
  char* first = MutableField(line, 0, "getStringByPosition");
  if (*first) QorCsvReaderI::trim(first);
  if (!std::strchr(first, '|') && line._fieldCount != _lastFieldCount)
    throw Reader::QorNumberOfFieldsException(QorCsvFormat(
        "QorCsvReader::QorCsvReaderException : Corrupted file, number of fields of the table = %ld and number of "
        "fields of line number %ld = %ld",
        _lastFieldCount, line._lineNumber, line._fieldCount));
}

// ---- the non-cached reader ----

long QorNonCachedCsvTableReaderI::getNumberOfItems() {
  FILE* file = _reader->openFile("rb");
  FileCloser closer{file};
  long count = 0;
  forEachDataLine(file, [&](std::string&, long, long, long, bool) {
    ++count;
    return true;
  });
  return count;
}

std::shared_ptr<QorCsvLineI> QorNonCachedCsvTableReaderI::getLineByNumber(long n) {
  if (n == -1) return nullptr;
  std::shared_ptr<QorCsvLineI> found;
  if (n >= 0) {
    FILE* file = _reader->openFile("r");
    FileCloser closer{file};
    long index = 0;
    forEachDataLine(file, [&](std::string& line, long, long, long number, bool) {
      if (index++ != n) return true;
      found = makeLine(std::move(line), number, true);
      return false;
    });
  }
  if (!found) {
    if (tableName())
      throw Reader::QorLineNotFoundException(
          QorCsvFormat("QorCsvReader::QorLineNotFoundException : No line number %ld in table %s.", n, tableName()));
    throw Reader::QorLineNotFoundException(
        QorCsvFormat("QorCsvReader::QorLineNotFoundException : No line number %ld .", n));
  }
  return found;
}

std::shared_ptr<QorCsvLineI> QorNonCachedCsvTableReaderI::getLineByKey(const char* key) {
  FILE* file = _reader->openFile("rb");
  FileCloser closer{file};
  std::shared_ptr<QorCsvLineI> found;
  forEachDataLine(
      file,
      [&](std::string& line, long fields, long, long number, bool mine) {
        QorCsvLineI probe(this, number);
        probe.assign(std::move(line), fields);
        checkKeyFields(probe);
        if (!mine) return true;
        if (compositeKey(probe) != key) return true;
        found = std::make_shared<QorCsvLineI>(std::move(probe));
        found->_keep = shared_from_this();
        SplitFields(found->_buffer, found->_fieldCount, found->_fields);
        return false;
      },
      true);
  if (!found) lineNotFoundByKey(key);
  return found;
}

// ---- the cached reader ----

bool QorCachedCsvTableReaderI::open(const OffsetAndLineNumber* start) {
  if (!QorCsvTableReaderI::open(start)) return false;
  FILE* file = _reader->openFile("rb");
  FileCloser closer{file};
  forEachDataLine(file, [&](std::string& line, long fields, long offset, long number, bool) {
    QorCsvLineI probe(this, number);
    probe.assign(std::move(line), fields);
    checkKeyFields(probe);
    std::string key = compositeKey(probe);
    _keyList.push_back(key);
    if (!_index.emplace(key, OffsetAndLineNumber{offset, number}).second) {
      _duplicatedKey = key;
      return false;
    }
    return true;
  });
  return true;
}

const OffsetAndLineNumber* QorCachedCsvTableReaderI::find(const std::string& key) const {
  auto it = _index.find(key);
  return it == _index.end() ? nullptr : &it->second;
}

std::shared_ptr<QorCsvLineI> QorCachedCsvTableReaderI::getLineByKey(const char* key) {
  const OffsetAndLineNumber* place = find(key ? key : "");
  if (!place) {
    if (tableName())
      throw Reader::QorLineNotFoundException(QorCsvFormat(
          "QorCsvReader::QorLineNotFoundException : No line having key %s in table %s.", key, tableName()));
    throw Reader::QorLineNotFoundException(
        QorCsvFormat("QorCsvReader::QorLineNotFoundException : No line having key %s .", key));
  }
  FILE* file = _reader->openFile("r");
  FileCloser closer{file};
  std::string line;
  long counter = place->lineNumber - 1;
  if (std::fseek(file, place->offset, SEEK_SET) != 0 ||
      !_reader->skipCommentAndEmptyLines(file, line, counter, nullptr))
    lineNotFoundByKey(key);
  formatLine(line);
  return makeLine(std::move(line), place->lineNumber, true);
}

std::shared_ptr<QorCsvLineI> QorCachedCsvTableReaderI::getLineByNumber(long n) {
  if (n < 0 || n >= getNumberOfItems()) {
    if (tableName())
      throw Reader::QorLineNotFoundException(
          QorCsvFormat("QorCsvReader::QorLineNotFoundException : No line number %ld in table %s", n, tableName()));
    throw Reader::QorLineNotFoundException(
        QorCsvFormat("QorCsvReader::QorLineNotFoundException : No line number %ld ", n));
  }
  return getLineByKey(_keyList[n].c_str());
}

void QorCachedCsvTableReaderI::clearTable() {
  QorCsvTableReaderI::clearTable();
  _keyList.clear();
  _index.clear();
}

void QorCachedCsvTableReaderI::copy(QorCsvTableReaderI* other) {
  QorCsvTableReaderI::copy(other);
  if (auto* cached = dynamic_cast<QorCachedCsvTableReaderI*>(other)) {
    _keyList = cached->_keyList;
    _index = cached->_index;
    _duplicatedKey = cached->_duplicatedKey;
  }
}

// ---- the table handle ----

QorCsvTableReader::QorCsvTableReader(const QorCsvReader& reader, const char* name) {
  QorCsvReaderI* impl = reader.getImpl();
  if (!impl) throw QorEmptyHandleException();
  std::string key = name ? name : "";
  const OffsetAndLineNumber* start = impl->getOffsetAndLineNumber(key);
  if (!start)
    throw Reader::QorTableNotFoundException(
        QorCsvFormat("QorCsvReader::QorTableNotFoundException : No Table having this name %s.", key.c_str()));
  auto table = impl->makeTable(&key, start);
  if (auto* cached = dynamic_cast<QorCachedCsvTableReaderI*>(table.get()); cached && cached->_duplicatedKey)
    throw Reader::QorDuplicatedLineException(
        QorCsvFormat("QorCsvReader::QorDuplicatedLineException : Another line with key  %s already exists in table %s",
                     cached->_duplicatedKey->c_str(), key.c_str()));
  _impl = std::move(table);
}

QorCsvTableReaderI& QorCsvTableReader::impl() const {
  if (!_impl) throw QorEmptyHandleException();
  return *_impl;
}

QorCsvLine QorCsvTableReader::getLineByNumber(long n) {
  _line = QorCsvLine(impl().getLineByNumber(n));
  return _line;
}

QorCsvLine QorCsvTableReader::getLineByKey(const std::vector<std::string>& values) {
  long keys = impl().getNumberOfKeys();
  if (static_cast<long>(values.size()) < keys) {
    if (impl().tableName())
      throw Reader::QorLineNotFoundException(QorCsvFormat(
          "QorCsvReader::QorLineNotFoundException : Not enought keys, the number of keys is : %ld for table %s", keys,
          impl().tableName()));
    throw Reader::QorLineNotFoundException(QorCsvFormat(
        "QorCsvReader::QorLineNotFoundException : Not enought keys, the number of keys is : %ld", keys));
  }
  std::string key;
  for (long i = 0; i < keys; ++i) {
    if (i) key += '-';
    key += values[i];
  }
  _line = QorCsvLine(impl().getLineByKey(key.c_str()));
  return _line;
}

QorCsvLine QorCsvTableReader::getLineByKey(long count, ...) {
  va_list args;
  va_start(args, count);
  std::vector<std::string> values = QorCsvKeyValues(count, args);
  va_end(args);
  return getLineByKey(values);
}

std::vector<std::string> QorCsvKeyValues(long count, va_list args) {
  std::vector<std::string> values;
  for (long i = 0; i < count; ++i) {
    const char* value = va_arg(args, const char*);
    values.emplace_back(value ? value : "");
  }
  return values;
}

long QorCsvTableReader::getNumberOfItems() const { return impl().getNumberOfItems(); }
long QorCsvTableReader::getNumberOfColumns() const { return impl()._columns; }
long QorCsvTableReader::getNumberOfKeys() const { return impl().getNumberOfKeys(); }
const char* QorCsvTableReader::getNameOfTable() const { return impl().tableName(); }
bool QorCsvTableReader::isCached() const { return impl()._reader->_cached != 0; }
QorCsvLine QorCsvTableReader::getFirstLine() const { return QorCsvLine(impl()._header); }
bool QorCsvTableReader::isHeadingExists(const char* name) const { return impl().isHeadingExists(name); }
long QorCsvTableReader::getPosition(const char* name) const { return impl().getPosition(name); }
void QorCsvTableReader::printKeys() const { impl().printKeys(); }
QorEnvI* QorCsvTableReader::getEnv() const { return impl()._env; }

void QorCsvTableReader::copy(const QorCsvTableReader& other) {
  if (!other._impl) return;
  if (!_impl) {
    if (other._impl->_reader->_cached)
      _impl = std::make_shared<QorCachedCsvTableReaderI>(other._impl->_reader, nullptr);
    else
      _impl = std::make_shared<QorNonCachedCsvTableReaderI>(other._impl->_reader, nullptr);
  }
  _line.copy(other._line);
  _impl->copy(other._impl.get());
}

// ---- line iterators ----

QorCsvLineIteratorI::QorCsvLineIteratorI(std::shared_ptr<QorCsvTableReaderI> table) : _table(std::move(table)) {
  if (_table && _table->_reader) _readerKeep = _table->_reader->shared_from_this();
}

void QorCsvLineIteratorI::openFile() {
  try {
    _file = _table->_reader->openFile("rb");
  } catch (...) {
    end();
    throw;
  }
}

void QorCsvLineIteratorI::end() {
  if (_file) std::fclose(_file);
  _file = nullptr;
  _ok = false;
  _line.reset();
}

void QorCsvLineIteratorI::setCurrent(long lineNumber) {
  // The current line is rebuilt in place over the iterator's buffer.
  if (!_line || _line.use_count() > 1) _line = std::make_shared<QorCsvLineI>(_table.get(), lineNumber);
  _line->_lineNumber = lineNumber;
  long fields = _table->formatLine(_buffer);
  std::swap(_line->_buffer, _buffer);
  _line->_fieldCount = fields;
  SplitFields(_line->_buffer, fields, _line->_fields);
}

void QorNonCachedCsvLineIteratorI::initIterator() {
  openFile();
  if (std::fseek(_file, _table->_firstDataOffset, SEEK_SET) != 0) {
    end();
    CorruptedStart(*_table);
  }
  _counter = _table->_firstDataLine - 1;
  _ok = true;
  next();
}

void QorNonCachedCsvLineIteratorI::next() {
  if (!_file) {
    _ok = false;
    return;
  }
  const QorCsvReaderI& reader = *_table->_reader;
  for (;;) {
    long start = 0;
    if (!reader.skipCommentAndEmptyLines(_file, _buffer, _counter, &start) ||
        (_table->isMulti() && start > _table->_endOffset)) {
      end();
      return;
    }
    if (_table->isMulti() && reader._tableSplitting) {
      std::string first = reader.getFirstField(_buffer);
      QorCsvReaderI::trim(first);
      if (first != _table->_name) continue;
    }
    _offset = start;
    _ok = true;
    setCurrent(_counter);
    return;
  }
}

void QorCachedCsvLineIteratorI::initIterator() {
  _items = _table->getNumberOfItems();
  _position = 0;
  _ok = _position < _items;
  if (!_ok) return;
  openFile();
  readAt();
}

void QorCachedCsvLineIteratorI::readAt() {
  auto& cached = static_cast<QorCachedCsvTableReaderI&>(*_table);
  const std::string& key = cached._keyList[_position];
  const OffsetAndLineNumber* place = cached.find(key);
  if (!place) {
    end();
    if (_table->tableName())
      throw Reader::QorLineNotFoundException(
          QorCsvFormat("QorCsvReader::QorLineNotFoundException : No line having key %s found in table %s.",
                       key.c_str(), _table->tableName()));
    throw Reader::QorLineNotFoundException(
        QorCsvFormat("QorCsvReader::QorLineNotFoundException : No line having key %s found.", key.c_str()));
  }
  long counter = place->lineNumber - 1;
  if (std::fseek(_file, place->offset, SEEK_SET) != 0 ||
      !_table->_reader->skipCommentAndEmptyLines(_file, _buffer, counter, nullptr)) {
    end();
    _table->lineNotFoundByKey(key.c_str());
  }
  _offset = place->offset;
  _ok = true;
  setCurrent(place->lineNumber);
}

void QorCachedCsvLineIteratorI::next() {
  if (!_ok) return;
  if (++_position >= _items) {
    end();
    return;
  }
  readAt();
}

namespace {

std::unique_ptr<QorCsvLineIteratorI> StartIterator(const std::shared_ptr<QorCsvTableReaderI>& table) {
  if (!table) throw QorEmptyHandleException();
  std::unique_ptr<QorCsvLineIteratorI> iterator;
  if (table->_reader->_cached)
    iterator = std::make_unique<QorCachedCsvLineIteratorI>(table);
  else
    iterator = std::make_unique<QorNonCachedCsvLineIteratorI>(table);
  iterator->initIterator();
  return iterator;
}

}  // namespace

QorCsvTableReader::LineIterator::LineIterator(const QorCsvTableReader& table)
    : _iterator(StartIterator(table._impl)) {}

QorCsvTableReader::LineIterator& QorCsvTableReader::LineIterator::operator=(const LineIterator& other) {
  if (this == &other) return *this;
  _iterator = other._iterator ? StartIterator(other._iterator->table()) : nullptr;
  return *this;
}

QorCsvTableReader::LineIterator::~LineIterator() = default;

bool QorCsvTableReader::LineIterator::ok() const { return _iterator && _iterator->ok(); }

QorCsvLine QorCsvTableReader::LineIterator::operator*() const {
  return _iterator ? _iterator->current() : QorCsvLine();
}

QorCsvTableReader::LineIterator& QorCsvTableReader::LineIterator::operator++() {
  if (_iterator) _iterator->next();
  return *this;
}

void QorCsvTableReader::LineIterator::end() {
  if (_iterator) _iterator->end();
}

QorCsvReader::LineIterator::LineIterator(const QorCsvReader& reader)
    : QorCsvTableReader::LineIterator(reader.getReaderForUniqueTableFile()) {}
