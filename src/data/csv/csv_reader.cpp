// The reader object: parameters, the table scan of multi-table files, the
// special tables, conversions and the table iterator.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "src/data/csv/csv_reader_impl.h"

using Reader = QorCsvReader;

std::string QorCsvFormat(const char* format, ...) {
  char buffer[500];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

unsigned long QordReaderHashFunction(const char* key, unsigned long buckets) {
  uint32_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p; ++p) {
    h = (h << 4) + *p;
    uint32_t high = h & 0xF0000000u;
    if (high) {
      h ^= high >> 24;
      h &= ~high;
    }
  }
  return buckets ? h % buckets : h;
}

bool QordReaderCmpFunction(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

namespace {

void InclusionTest(const std::string& separators, const char* name, char c) {
  if (separators.find(c) != std::string::npos)
    throw Reader::QorCsvReaderParameterException(QorCsvFormat(
        "QorCsvReader::QorCsvReader::inclusionTest : you are using a separator = %s and a %s = %c  %s  must "
        "not be a separator. ",
        separators.c_str(), name, c, name));
}

void PairTest(const char* first, char a, const char* second, char b) {
  if (a == b)
    throw Reader::QorCsvReaderParameterException(QorCsvFormat(
        "QorCsvReader::QorCsvReader::testCharacter: you are using a %s  =  %c and  %s =  %c  You are not "
        "allowed to use a same character for %s and %s ",
        first, a, second, b, first, second));
}

}  // namespace

std::string QorCsvReaderI::errorTest(int error, const std::string& fileName) {
  const char* text = nullptr;
  switch (error) {
    case ENOENT:
      text = "While trying to open file %s : No such file or directory. The specified file or directory does not "
             "exist or cannot be found. This message can occur whenever a specified file does not exist or a "
             "component of a path does not specify an existing directory. ";
      break;
    case ENXIO:
      text = "While trying to open file %s : No such file or directory. The named file is a character special or "
             "block special file, and the device associated with this special file does not exist. ";
      break;
    case ENOMEM:
      text = "While trying to open file %s : Insufficient storage space is available.";
      break;
    case EACCES:
      text = "While trying to open file %s : Search permission is denied on a component of the path prefix, or the "
             "file exists and the permissions specified by mode (rb) are denied, or the file does not exist and "
             "write permission is denied for the parent directory of the file to be created.";
      break;
    case ENOTDIR:
      text = "While trying to open file %s : No such file or directory. A component of the path prefix is not a "
             "directory. ";
      break;
    case EISDIR:
      text = "While trying to open file %s : The named file is a directory and mode requires write access.";
      break;
    case ENFILE:
    case ENAMETOOLONG:
      text = "While trying to open file %s : The maximum allowable number of files is currently open in the system.";
      break;
    case EMFILE:
      text = "while trying to open file %s : Too many open files. No more file descriptors are available, so no "
             "more files can be opened.";
      break;
    case ENOSPC:
      text = "While trying to open file %s : No space left on device. No more space for writing is available on "
             "the device (for example, when the disk is full).";
      break;
    default:
      return "";
  }
  return QorCsvFormat(text, fileName.c_str());
}

FILE* QorCsvReaderI::openFile(const char* mode) const {
  errno = 0;
  FILE* file = std::fopen(_fileName.c_str(), mode);
  if (file) return file;
  std::string message = errorTest(errno, _fileName);
  // An error the table does not name still gets a message: callers rely on an open file.
  if (message.empty())
    message = QorCsvFormat("While trying to open file %s : %s", _fileName.c_str(), std::strerror(errno));
  throw Reader::QorFileNotFoundException(message);
}

QorCsvReaderI::QorCsvReaderI(QorEnvI* env, const char* fileName, long multiTable, long allowTableSplitting,
                             const char* separators, char decimal, char quote, char comment, long cached)
    : _env(env),
      _fileName(fileName ? fileName : ""),
      _separators(separators ? separators : ""),
      _decimal(decimal),
      _quote(quote),
      _comment(comment),
      _multiTable(multiTable),
      _tableSplitting(allowTableSplitting),
      _cached(cached) {
  for (char c : _separators) _maxSeparator = std::max(_maxSeparator, static_cast<unsigned char>(c));
}

QorCsvReaderI::~QorCsvReaderI() = default;

void QorCsvReaderI::create() {
  if (_multiTable) {
    FILE* file = openFile("rb");
    try {
      stockTableNamesAndOffsets(file);
    } catch (...) {
      std::fclose(file);
      throw;
    }
    std::fclose(file);
    if (_duplicatedTable)
      throw Reader::QorDuplicatedTableException(QorCsvFormat(
          "QorCsvReader::QorDuplicatedTableException : Another table with name %s already exists. Table splitting "
          "is not specified. ",
          _duplicatedTable->c_str()));
  } else {
    _single = makeTable(nullptr, nullptr);
    _tableCount = 1;
    // A cached single table must be complete: a repeated key refuses it.
    if (auto* cachedTable = dynamic_cast<QorCachedCsvTableReaderI*>(_single.get());
        cachedTable && cachedTable->_duplicatedKey)
      throw Reader::QorDuplicatedLineException(
          QorCsvFormat("QorCsvReader::QorDuplicatedLineException : Another line with key  %s already exists.",
                       cachedTable->_duplicatedKey->c_str()));
  }
}

namespace {
// One growing buffer per thread for the raw lines; lines have no length limit.
struct RawLineBuffer {
  char* data = nullptr;
  size_t capacity = 0;
  ~RawLineBuffer() { std::free(data); }
};
thread_local RawLineBuffer rawLine;
}  // namespace

bool QorCsvReaderI::skipCommentAndEmptyLines(FILE* file, std::string& line, long& counter, long* startOffset) const {
  for (;;) {
    long start = std::ftell(file);
    ssize_t length = ::getline(&rawLine.data, &rawLine.capacity, file);
    if (length <= 0) return false;
    ++counter;
    if (startOffset) *startOffset = start;
    const char* text = rawLine.data;
    if (text[0] == _comment) continue;
    ssize_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i == length || text[i] == '\n' || text[i] == '\r' || text[i] == '\0') continue;
    line.assign(text, static_cast<size_t>(length));
    return true;
  }
}

void QorCsvReaderI::trim(char* text) {
  if (!text) return;
  char* start = text;
  while (*start == ' ') ++start;
  size_t length = std::strlen(start);
  while (length && start[length - 1] == ' ') --length;
  std::memmove(text, start, length);
  text[length] = 0;
}

void QorCsvReaderI::trim(std::string& text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    text.clear();
    return;
  }
  size_t end = text.find_last_not_of(' ');
  text = text.substr(start, end - start + 1);
}

std::string QorCsvReaderI::getFirstField(const std::string& line) const {
  size_t i = 0;
  for (; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0 || c == '\n' || c == '\r' || isSeparator(c)) break;
  }
  return line.substr(0, i);
}

void QorCsvReaderI::stockTableNamesAndOffsets(FILE* file) {
  std::string previous;
  std::string line;
  long counter = -1;
  long start = 0;
  auto isNew = [&](const std::string& name) {
    return _tableSplitting ? _starts.find(name) == _starts.end() : name != previous;
  };
  while (skipCommentAndEmptyLines(file, line, counter, &start)) {
    std::string first = getFirstField(line);
    trim(first);
    if (first.empty()) continue;
    if (isNew(first)) {
      std::string name = first;
      size_t bar = first.find('|');
      if (bar != std::string::npos) {
        name = first.substr(0, bar);
        trim(name);
        if (!isNew(name)) {
          _ends[name] = start;
          continue;
        }
      }
      if (_starts.count(name)) {
        _duplicatedTable = name;
        return;
      }
      _names.push_back(name);
      _starts[name] = OffsetAndLineNumber{start, counter};
      _ends[name] = start;
      previous = name;
      ++_tableCount;
    } else {
      _ends[first] = start;
    }
  }
}

const OffsetAndLineNumber* QorCsvReaderI::getOffsetAndLineNumber(const std::string& name) const {
  auto it = _starts.find(name);
  return it == _starts.end() ? nullptr : &it->second;
}

long QorCsvReaderI::getEndOffset(const std::string& name) const {
  auto it = _ends.find(name);
  if (it == _ends.end())
    throw Reader::QorCsvReaderException(
        QorCsvFormat("QorCsvReader::QorCsvReaderException : No Table having this name %s.", name.c_str()));
  return it->second;
}

double QorCsvReaderI::parseFloat(const char* text) const {
  static const char* const positive[] = {"+INF", "+1.#INF", "+Inf", "+Infinity"};
  static const char* const negative[] = {"-INF", "-1.#INF", "-Inf", "-Infinity"};
  for (const char* p : positive)
    if (std::strcmp(text, p) == 0) return HUGE_VAL;
  for (const char* n : negative)
    if (std::strcmp(text, n) == 0) return -HUGE_VAL;
  return std::strtod(text, nullptr);
}

long QorCsvReaderI::parseInt(const char* text, bool& overflow) const {
  errno = 0;
  long value = std::strtol(text, nullptr, 10);
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
    overflow = true;
    return 0;
  }
  return value;
}

std::shared_ptr<QorCsvTableReaderI> QorCsvReaderI::makeTable(const std::string* name,
                                                             const OffsetAndLineNumber* start) {
  std::shared_ptr<QorCsvTableReaderI> table;
  if (_cached)
    table = std::make_shared<QorCachedCsvTableReaderI>(this, name);
  else
    table = std::make_shared<QorNonCachedCsvTableReaderI>(this, name);
  if (_multiTable) table->_readerKeep = shared_from_this();
  if (!table->open(start)) openFile("rb");  // raises the open failure
  return table;
}

void QorCsvReaderI::requireMulti(const char* operation) const {
  if (!_multiTable)
    throw Reader::QorIncorrectCsvReaderUseException(QorCsvFormat(
        "QorCsvReader::QorIncorrectCsvReaderUseException : %s is a unique-Table file. cann't use this member "
        "function %s with this reader.",
        _fileName.c_str(), operation));
}

void QorCsvReaderI::requireSingle(const char* operation) const {
  if (_multiTable)
    throw Reader::QorIncorrectCsvReaderUseException(QorCsvFormat(
        "QorCsvReader::QorIncorrectCsvReaderUseException : %s is a multi-Table file. No table have been "
        "specified while trying to do a %s.",
        _fileName.c_str(), operation));
}

std::shared_ptr<QorCsvTableReaderI> QorCsvReaderI::getTableByName(const char* name, const char* operation) {
  requireMulti(operation);
  std::string key = name ? name : "";
  const OffsetAndLineNumber* start = getOffsetAndLineNumber(key);
  if (!start)
    throw Reader::QorTableNotFoundException(
        QorCsvFormat("QorCsvReader::QorTableNotFoundException : No Table having this name %s.", key.c_str()));
  auto table = makeTable(&key, start);
  if (auto* cachedTable = dynamic_cast<QorCachedCsvTableReaderI*>(table.get());
      cachedTable && cachedTable->_duplicatedKey) {
    throw Reader::QorDuplicatedLineException(QorCsvFormat(
        "QorCsvReader::QorDuplicatedLineException : Another line with key  %s already exists In Table %s .",
        cachedTable->_duplicatedKey->c_str(), key.c_str()));
  }
  return table;
}

long QorCsvReaderI::countLeadingSpecialTables() const {
  long count = 0;
  size_t i = 0;
  if (i < _names.size() && _names[i] == "VANTIX_CSV_FORMAT") {
    ++count;
    ++i;
  }
  if (i < _names.size() && _names[i] == "VANTIX_DATA_SCHEMA") ++count;
  return count;
}

void QorCsvReaderI::readDataSchema() {
  auto table = getTableByName("VANTIX_DATA_SCHEMA", "getFileVersion");
  auto line = table->getLineByNumber(0);
  if (!line)
    throw Reader::QorLineNotFoundException(
        QorCsvFormat("QorCsvReader::QorLineNotFoundException : No line number %ld in table %s.", 0L,
                     "VANTIX_DATA_SCHEMA"));
  QorCsvLine handle(line);
  std::string requiredBy = handle.getStringByPosition(1);
  double version = parseFloat(handle.getStringByPosition(2));
  _requiredBy = requiredBy;
  _version = version;
}

// ---- the handle ----

QorCsvReader::QorCsvReader(QorEnvI* env, const char* fileName, long multiTable, long allowTableSplitting,
                           const char* separators, char decimal, char quote, char comment, long cached) {
  if (!separators || decimal == 0 || quote == 0 || comment == 0)
    throw QorCsvReaderParameterException(
        "QorCsvReader::QorCsvReaderParameterException : You must specify a value different of 0 for separator, "
        "decimal, quote and comment characters");
  std::string seps = separators;
  InclusionTest(seps, "Quote", quote);
  InclusionTest(seps, "Decimal", decimal);
  InclusionTest(seps, "Comment", comment);
  PairTest("Comment", comment, "Quote", quote);
  PairTest("Comment", comment, "Decimal", decimal);
  PairTest("Decimal", decimal, "Quote", quote);
  if (!fileName || !*fileName)
    throw QorFileNotFoundException("QorCsvReader::testFile : Empty file name");
  auto impl = std::make_shared<QorCsvReaderI>(env, fileName, multiTable, allowTableSplitting, separators, decimal,
                                              quote, comment, cached);
  std::fclose(impl->openFile("rb"));
  impl->create();
  _impl = std::move(impl);
}

long QorCsvReader::getNumberOfTables() const {
  return _impl->_multiTable ? _impl->_tableCount - _impl->countLeadingSpecialTables() : _impl->_tableCount;
}

bool QorCsvReader::isTableExists(const char* name) const {
  return name && _impl->getOffsetAndLineNumber(name) != nullptr;
}

QorEnvI* QorCsvReader::getEnv() const { return _impl->_env; }

QorCsvTableReader QorCsvReader::getTableByName(const char* name) const {
  return QorCsvTableReader(_impl->getTableByName(name, "getTableByName"));
}

QorCsvTableReader QorCsvReader::getTableByNumber(long n) const {
  _impl->requireMulti("getTableByNumber");
  if (n < 0 || n >= static_cast<long>(_impl->_names.size()))
    throw QorTableNotFoundException(QorCsvFormat(
        "QorCsvReader::QorTableNotFoundException : No Table number %ld.The number of tables is %ld.", n,
        _impl->_tableCount));
  return QorCsvTableReader(_impl->getTableByName(_impl->_names[n].c_str(), "getTableByNumber"));
}

QorCsvTableReader QorCsvReader::getTable() const {
  // The only table of a file that holds exactly one.
  if (!_impl->_multiTable) return getReaderForUniqueTableFile();
  if (_impl->_tableCount != 1)
    throw QorTableNotFoundException(QorCsvFormat(
        "QorCsvReader::QorTableNotFoundException : No Table specified, the file %s is a multi-table file.",
        _impl->_fileName.c_str()));
  return getTableByNumber(0);
}

double QorCsvReader::getCsvFormat() const {
  auto table = _impl->getTableByName("VANTIX_CSV_FORMAT", "getCsvFormat");
  auto line = table->getLineByNumber(0);
  if (!line)
    throw QorLineNotFoundException(QorCsvFormat(
        "QorCsvReader::QorLineNotFoundException : No line number %ld in table %s.", 0L, "VANTIX_CSV_FORMAT"));
  _impl->_format = _impl->parseFloat(QorCsvLine(line).getStringByPosition(1));
  return _impl->_format;
}

double QorCsvReader::getFileVersion() const {
  _impl->requireMulti("getFileVersion");
  if (_impl->_version == 0 && !_impl->_requiredBy) _impl->readDataSchema();
  return _impl->_version;
}

const char* QorCsvReader::getRequiredBy() const {
  _impl->requireMulti("getRequiredBy");
  if (!_impl->_requiredBy) _impl->readDataSchema();
  return _impl->_requiredBy->c_str();
}

QorCsvTableReader QorCsvReader::getReaderForUniqueTableFile() const {
  if (_impl->_multiTable)
    throw QorIncorrectCsvReaderUseException(QorCsvFormat(
        "QorCsvReader::QorIncorrectCsvReaderUseException : %s is a multi-Table file. There is no reader for unique "
        "table.",
        _impl->_fileName.c_str()));
  return QorCsvTableReader(_impl->_single);
}

QorCsvLine QorCsvReader::getLineByNumber(long n) {
  _impl->requireSingle("getLineByNumber");
  _line = QorCsvLine(_impl->_single->getLineByNumber(n));
  return _line;
}

QorCsvLine QorCsvReader::getLineByKey(const std::vector<std::string>& values) {
  getNumberOfKeys();  // refuses a multi-table file
  QorCsvTableReader single(_impl->_single);
  _line = single.getLineByKey(values);
  return _line;
}

QorCsvLine QorCsvReader::getLineByKey(long count, ...) {
  va_list args;
  va_start(args, count);
  std::vector<std::string> values = QorCsvKeyValues(count, args);
  va_end(args);
  return getLineByKey(values);
}

long QorCsvReader::getNumberOfItems() const {
  _impl->requireSingle("getNumberOfItems");
  return _impl->_single->getNumberOfItems();
}

QorCsvLine QorCsvReader::getFirstLine() const {
  _impl->requireSingle("getFirstLine");
  return QorCsvLine(_impl->_single->_header);
}

long QorCsvReader::getNumberOfKeys() const {
  _impl->requireSingle("getNumberOfKeys");
  return _impl->_single->getNumberOfKeys();
}

long QorCsvReader::getNumberOfColumns() const {
  _impl->requireSingle("getNumberOfColumns");
  return _impl->_single->_columns;
}

bool QorCsvReader::isHeadingExists(const char* name) const {
  _impl->requireSingle("isHeadingExists");
  return _impl->_single->isHeadingExists(name);
}

long QorCsvReader::getPosition(const char* name) const {
  _impl->requireSingle("getPosition");
  return _impl->_single->getPosition(name);
}

void QorCsvReader::printKeys() const {
  _impl->requireSingle("printKeys");
  _impl->_single->printKeys();
}

// ---- the table iterator ----

QorCsvReader::TableIterator::TableIterator(const QorCsvReader& reader) : _reader(reader._impl) {
  if (!_reader->_multiTable) {
    // A single-table file has no named tables.
    _reader->requireMulti("getTableByName");
  }
  _position = _reader->countLeadingSpecialTables();
  _end = _reader->_tableCount;
  _ok = _position < _end;
  if (_ok) open();
}

QorCsvReader::TableIterator::TableIterator(const TableIterator& other)
    : _reader(other._reader), _position(other._position), _end(other._end), _ok(other._ok) {
  if (_ok) open();
}

void QorCsvReader::TableIterator::open() {
  _current = QorCsvTableReader(_reader->getTableByName(_reader->_names[_position].c_str(), "getTableByName"));
}

QorCsvTableReader QorCsvReader::TableIterator::operator*() const { return _ok ? _current : QorCsvTableReader(); }

QorCsvReader::TableIterator& QorCsvReader::TableIterator::operator++() {
  if (!_ok) return *this;
  _current = QorCsvTableReader();
  if (_position + 1 >= _end) {
    _ok = false;
    return *this;
  }
  ++_position;
  open();
  return *this;
}

void QorCsvReader::TableIterator::end() {
  _current = QorCsvTableReader();
  _ok = false;
}
