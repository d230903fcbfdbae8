// The built-in "CSV" table plug-in: reads rows of a CSV file through the CSV
// reader and writes published rows into a CSV file.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/instance/tables/table_host.h"
#include "src/data/csv/csv_reader.h"

using QorKalTable::guard;
using QorKalTable::throwError;

namespace {

int CSVRefCount = 0;

struct Connection : QorKalTableConnectionS {
  struct InputRows;
  struct OutputRows;

  bool output = false;
  QorCsvReader reader;
  bool firstIsHeader = false;
  std::string inputSeparator = ",;\t";
  char decimalPoint = '.';
  char quote = 0;
  char comment = '#';
  std::string outputSeparator = ",";
  std::string header;
  bool outputOnly = false;
  std::ofstream out;
  bool append = false;
  std::string fileName;
};

struct Connection::InputRows : QorKalTableInputRowsS {
  InputRows();
  virtual ~InputRows() = default;
  std::unique_ptr<QorCsvReader::LineIterator> iterator;
  std::vector<int> selected;
  int count = 0;
  QorCsvLine current;
  bool advance = false;
  std::string buffer;
};

struct Connection::OutputRows : QorKalTableOutputRowsS {
  OutputRows();
  char quote = 0;
  std::ofstream* out = nullptr;
  std::string separator;
  std::ostringstream format;
  std::map<int, std::string> pending;
  // Finished rows wait for the commit: an element that fails half-way writes nothing.
  std::string rows;
};

Connection::InputRows* In(QorKalTableInputRowsS* rows) { return static_cast<Connection::InputRows*>(rows); }
Connection::OutputRows* Out(QorKalTableOutputRowsS* rows) { return static_cast<Connection::OutputRows*>(rows); }
Connection* Conn(QorKalTableConnectionS* connection) { return static_cast<Connection*>(connection); }

// ---- input rows ----

void CheckField(Connection::InputRows& rows, int column) {
  if (column < 0 || column >= rows.count)
    throwError("column index %lld out of range [0, %lld]", static_cast<long long>(column),
               static_cast<long long>(rows.count) - 1);
  if (rows.current.isEmpty()) throwError("no current row");
}

QorKalTableErrorS* CSVInGetColumnCount(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int* count) {
  return guard(error, [&] { *count = In(rows)->count; });
}

QorKalTableErrorS* CSVInGetSelectedTupleFields(QorKalTableInputRowsS*, QorKalTableErrorS* error, char*,
                                               const char* const** names) {
  return guard(error, [&] { *names = nullptr; });
}

// A numeric field must be a whole number text: "12abc" or an empty field is an
// error, not 12 or 0. The reader's own infinity texts are numbers.
void CheckNumber(Connection::InputRows& r, int column, bool integer) {
  std::string text = r.current.getStringByPosition(r.selected[column]);
  char* end = nullptr;
  if (integer)
    std::strtoll(text.c_str(), &end, 10);
  else
    std::strtod(text.c_str(), &end);
  bool number = !text.empty() && *end == 0;
  if (!number && !integer) number = std::isinf(r.current.getFloatByPosition(r.selected[column]));
  if (!number)
    throwError("cannot read '%s' as %s in column %d of line %ld", text.c_str(), integer ? "an integer" : "a number",
               r.selected[column] + 1, r.current.getLineNumber() + 1);
}

QorKalTableErrorS* CSVInRreadInt(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int column,
                                 long long* value) {
  return guard(error, [&] {
    Connection::InputRows& r = *In(rows);
    CheckField(r, column);
    CheckNumber(r, column, true);
    *value = r.current.getIntByPosition(r.selected[column]);
  });
}

QorKalTableErrorS* CSVInReadString(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int column,
                                   const char** value) {
  return guard(error, [&] {
    Connection::InputRows& r = *In(rows);
    CheckField(r, column);
    r.buffer = r.current.getStringByPosition(r.selected[column]);
    *value = r.buffer.c_str();
  });
}

QorKalTableErrorS* CSVInReadNum(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int column, double* value) {
  return guard(error, [&] {
    Connection::InputRows& r = *In(rows);
    CheckField(r, column);
    CheckNumber(r, column, false);
    *value = r.current.getFloatByPosition(r.selected[column]);
  });
}

QorKalTableErrorS* CSVInNext(QorKalTableInputRowsS* rows, QorKalTableErrorS* error, int* hasRow) {
  return guard(error, [&] {
    Connection::InputRows& r = *In(rows);
    r.current = QorCsvLine();
    if (!r.iterator->ok()) {
      *hasRow = 0;
      return;
    }
    if (r.advance) {
      ++*r.iterator;
      if (!r.iterator->ok()) {
        *hasRow = 0;
        return;
      }
    }
    r.advance = true;
    r.current = **r.iterator;
    *hasRow = 1;
  });
}

Connection::InputRows::InputRows()
    : QorKalTableInputRowsS{CSVInGetColumnCount, CSVInGetSelectedTupleFields, CSVInRreadInt,
                            CSVInReadString,     CSVInReadNum,                CSVInNext} {}

// ---- output rows ----

QorKalTableErrorS* CSVOutGetSelectedTupleFields(QorKalTableOutputRowsS*, QorKalTableErrorS* error, char* separator,
                                                int* count, const char* const** names) {
  return guard(error, [&] {
    if (separator) *separator = 0;
    if (count) *count = 0;
    *names = nullptr;
  });
}

template <class T>
void Store(Connection::OutputRows& rows, int column, const T& value) {
  rows.format.str(std::string());
  rows.format.clear();
  rows.format << value;
  rows.pending[column] = rows.format.str();
}

QorKalTableErrorS* CSVOutWriteInt(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error, int column,
                                  long long value) {
  return guard(error, [&] { Store(*Out(rows), column, value); });
}

QorKalTableErrorS* CSVOutWriteNum(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error, int column, double value) {
  return guard(error, [&] { Store(*Out(rows), column, value); });
}

QorKalTableErrorS* CSVOutWriteString(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error, int column,
                                     const char* value) {
  return guard(error, [&] {
    Connection::OutputRows& r = *Out(rows);
    std::string text;
    if (r.quote) text += r.quote;
    text += value ? value : "";
    if (r.quote) text += r.quote;
    r.pending[column] = std::move(text);
  });
}

QorKalTableErrorS* CSVOutEndRow(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error) {
  return guard(error, [&] {
    Connection::OutputRows& r = *Out(rows);
    std::string line;
    std::string separator;
    int index = 0;
    for (const auto& [column, text] : r.pending) {
      for (; index < column; ++index) {
        line += separator;
        separator = r.separator;
      }
      line += separator;
      line += text;
      separator = r.separator;
      index = column + 1;
    }
    line += '\n';
    r.rows += line;
    r.pending.clear();
  });
}

QorKalTableErrorS* CSVOutCommit(QorKalTableOutputRowsS* rows, QorKalTableErrorS* error) {
  return guard(error, [&] {
    Connection::OutputRows& r = *Out(rows);
    *r.out << r.rows;
    r.rows.clear();
    r.out->flush();
    if (!*r.out) throwError("failed to write to CSV file");
  });
}

Connection::OutputRows::OutputRows()
    : QorKalTableOutputRowsS{CSVOutGetSelectedTupleFields, CSVOutWriteInt, CSVOutWriteString,
                             CSVOutWriteNum,               CSVOutEndRow,   CSVOutCommit} {
  format.imbue(std::locale::classic());
}

// ---- the connection ----

void CSVDestroy(QorKalTableConnectionS* connection) {
  if (!connection) return;
  Connection* c = Conn(connection);
  if (c->out.is_open()) c->out.close();
  delete c;
}

QorKalTableErrorS* CSVOpenInputRows(QorKalTableConnectionS* connection, QorKalTableErrorS* error,
                                    QorKalTableContextS* context, const char* columns,
                                    QorKalTableInputRowsS** rows) {
  return guard(error, [&] {
    Connection& c = *Conn(connection);
    if (c.output || c.reader.isEmpty()) throwError("CSV connection not open for input");
    std::string list = static_cast<QorKalTable::Context*>(context)->expandAll(columns ? columns : "");
    auto input = std::make_unique<Connection::InputRows>();
    input->iterator = std::make_unique<QorCsvReader::LineIterator>(c.reader);
    input->advance = c.firstIsHeader;
    long n = c.reader.getNumberOfColumns();
    if (list.empty()) {
      for (long i = 0; i < n; ++i) input->selected.push_back(static_cast<int>(i));
    } else {
      std::map<std::string, int> headers;
      if (c.firstIsHeader) {
        if (!input->iterator->ok()) throwError("no headers found in empty file");
        QorCsvLine first = **input->iterator;
        for (long i = 0; i < n && i < first.getNumberOfFields(); ++i)
          headers.emplace(first.getStringByPosition(i), static_cast<int>(i));
      }
      char separator = c.inputSeparator.empty() ? ',' : c.inputSeparator[0];
      size_t start = 0;
      for (;;) {
        size_t end = list.find(separator, start);
        std::string item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        char* stop = nullptr;
        errno = 0;
        long position = std::strtol(item.c_str(), &stop, 10);
        if (*stop == 0) {
          if (position < 0) throwError("Invalid column index %s", item.c_str());
        } else if (c.firstIsHeader) {
          auto it = headers.find(item);
          if (it == headers.end()) throwError("Unknown column name %s", item.c_str());
          position = it->second;
        } else {
          if (!c.reader.isHeadingExists(item.c_str())) throwError("Unknown column name %s", item.c_str());
          position = c.reader.getPosition(item.c_str());
        }
        if (position >= n) throwError("Invalid column index %s", item.c_str());
        input->selected.push_back(static_cast<int>(position));
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
    input->count = static_cast<int>(input->selected.size());
    *rows = input.release();
  });
}

void CSVCloseInputRows(QorKalTableConnectionS*, QorKalTableInputRowsS* rows) { delete In(rows); }

QorKalTableErrorS* CSVOpenOutputRows(QorKalTableConnectionS* connection, QorKalTableErrorS* error,
                                     QorKalTableContextS*, const char*, QorKalTableOutputRowsS** rows) {
  return guard(error, [&] {
    Connection& c = *Conn(connection);
    if (!c.output) throwError("CSV connection not open for output");
    auto output = std::make_unique<Connection::OutputRows>();
    output->quote = c.quote;
    output->out = &c.out;
    output->separator = c.outputSeparator;
    *rows = output.release();
  });
}

void CSVCloseOutputRows(QorKalTableConnectionS*, QorKalTableOutputRowsS* rows) {
  delete Out(rows);
}

QorKalTableErrorS* CSVConnect(const char* text1, const char* text2, int forReading, QorKalTableContextS* context,
                              QorKalTableErrorS* error, QorKalTableConnectionS** connection) {
  return guard(error, [&] {
    auto* ctx = static_cast<QorKalTable::Context*>(context);
    auto c = std::make_unique<Connection>();
    *static_cast<QorKalTableConnectionS*>(c.get()) =
        QorKalTableConnectionS{CSVDestroy, CSVOpenInputRows, CSVCloseInputRows, CSVOpenOutputRows, CSVCloseOutputRows};
    c->output = !forReading;
    c->header = text2 ? text2 : "";
    std::string spec = text1 ? text1 : "";
    std::string name = spec;
    std::string options;
    size_t question = spec.find('?');
    if (question != std::string::npos) {
      name = spec.substr(0, question);
      options = spec.substr(question + 1);
    }
    QorKalTable::Arguments args(options, '&', '%');
    std::string unknown = args.internalGetOriginal(
        {"firstIsHeader", "inputSeparator", "outputOnly", "outputSeparator", "append", "quote", "comment"});
    if (!unknown.empty()) name += "?" + unknown;
    c->fileName = name;
    c->outputOnly = args.getBoolOrDefault("outputOnly", false);
    std::string quote = args.getStringOrDefault("quote", "");
    c->quote = quote.empty() ? 0 : quote[0];
    std::string comment = args.getStringOrDefault("comment", "#");
    c->comment = comment.empty() ? 0 : comment[0];
    if (forReading) {
      if (!c->outputOnly) {
        c->firstIsHeader = args.getBoolOrDefault("firstIsHeader", false);
        c->inputSeparator = args.getStringOrDefault("inputSeparator", ",;\t");
        std::string path = ctx->resolve(name.c_str());
        try {
          c->reader = QorCsvReader(ctx->getEnv(), path.c_str(), 0, 0, c->inputSeparator.c_str(), c->decimalPoint,
                                   c->quote ? c->quote : '"', c->comment, 0);
        } catch (const QorCsvReader::QorCsvReaderException& e) {
          throwError("failed to read %s: %s", name.c_str(), e.getMessage());
        }
      }
    } else {
      c->outputSeparator = args.getStringOrDefault("outputSeparator", ",");
      c->append = args.getBoolOrDefault("append", false);
      std::string path = ctx->resolveForOutput(name.c_str());
      c->out.open(path, c->append ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc);
      // A file that cannot be written is an error, not a silent loss of the results.
      if (!c->out.is_open()) throwError("failed to open %s for writing: %s", name.c_str(), std::strerror(errno));
      if (!c->header.empty()) {
        c->out << c->header << '\n';
        c->out.flush();
      }
    }
    *connection = c.release();
  });
}

void CSVIncRef(QorKalTableFactoryS*) { ++CSVRefCount; }
void CSVDecRef(QorKalTableFactoryS*) { --CSVRefCount; }

QorKalTableFactoryS CSVFactory = {CSVConnect, CSVIncRef, CSVDecRef};

}  // namespace

extern "C" QorKalTableErrorS* QorKalCSVconstruct(QorKalTableErrorS*, QorKalTableFactoryS** factory) {
  *factory = &CSVFactory;
  ++CSVRefCount;
  return nullptr;
}
