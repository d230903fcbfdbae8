// The CSV table plug-in through its C entry tables, as the table data handler calls it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "language/instance/tables/table_host.h"

namespace {

class CsvPlugin : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/kal_csvplugin_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
    ASSERT_EQ(QorKalCSVconstruct(&_error, &_factory), nullptr);
  }
  void TearDown() override {
    for (QorKalTableConnectionS* c : _connections) c->destroy(c);
    _factory->decRef(_factory);
    for (const std::string& file : _files) std::remove(file.c_str());
    rmdir(_dir.c_str());
  }
  std::string file(const std::string& name, const std::string& text) {
    std::string path = _dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    _files.push_back(path);
    return path;
  }
  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A connection, or the error message of the connect.
  QorKalTableConnectionS* connect(const std::string& spec, const char* header, int forReading, std::string* failure) {
    QorKalTable::Context context(nullptr, nullptr, nullptr);
    QorKalTableConnectionS* connection = nullptr;
    _error.reset();
    QorKalTableErrorS* failed = _factory->connect(spec.c_str(), header, forReading, &context, &_error, &connection);
    if (failed) {
      if (failure) *failure = failed->getMessage(failed);
      EXPECT_EQ(connection, nullptr);
      return nullptr;
    }
    _connections.push_back(connection);
    return connection;
  }
  // Every row of the rows of `columns`, as texts, or the first error.
  std::vector<std::vector<std::string>> rows(QorKalTableConnectionS* c, const char* columns, std::string* failure) {
    QorKalTable::Context context(nullptr, nullptr, nullptr);
    QorKalTableInputRowsS* rows = nullptr;
    std::vector<std::vector<std::string>> result;
    _error.reset();
    if (QorKalTableErrorS* e = c->openInputRows(c, &_error, &context, columns, &rows)) {
      *failure = e->getMessage(e);
      return result;
    }
    int count = 0;
    EXPECT_EQ(rows->getColumnCount(rows, &_error, &count), nullptr);
    int has = 0;
    while (!rows->next(rows, &_error, &has) && has) {
      std::vector<std::string> row;
      for (int i = 0; i < count; ++i) {
        const char* text = nullptr;
        EXPECT_EQ(rows->readString(rows, &_error, i, &text), nullptr);
        row.push_back(text ? text : "");
      }
      result.push_back(row);
    }
    c->closeInputRows(c, rows);
    return result;
  }

  QorKalTable::Error _error;
  QorKalTableFactoryS* _factory = nullptr;
  std::string _dir;
  std::vector<std::string> _files;
  std::vector<QorKalTableConnectionS*> _connections;
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(CsvPlugin, ColumnSelection) {
  std::string path = file("t.csv", "name,price,qty\na,1.5,3\nb;2;4\nc\t3\t5\n");
  struct Case {
    std::string spec;
    const char* columns;
    Rows rows;
    const char* failure;
  } cases[] = {
      {path, "", {{"name", "price", "qty"}, {"a", "1.5", "3"}, {"b", "2", "4"}, {"c", "3", "5"}}, nullptr},
      {path + "?firstIsHeader=true", "price,2", {{"1.5", "3"}, {"2", "4"}, {"3", "5"}}, nullptr},
      {path + "?firstIsHeader=true", "", {{"a", "1.5", "3"}, {"b", "2", "4"}, {"c", "3", "5"}}, nullptr},
      {path, "1,,0", {{"price", "name", "name"}, {"1.5", "a", "a"}, {"2", "b", "b"}, {"3", "c", "c"}}, nullptr},
      {path, "-1", {}, "Invalid column index -1"},
      {path, "3", {}, "Invalid column index 3"},
      {path + "?firstIsHeader=true", "cost", {}, "Unknown column name cost"},
      {path, "price", {}, "Unknown column name price"},
  };
  for (const Case& c : cases) {
    std::string failure;
    QorKalTableConnectionS* connection = connect(c.spec, "", 1, &failure);
    ASSERT_NE(connection, nullptr) << failure;
    Rows got = rows(connection, c.columns, &failure);
    if (c.failure) {
      EXPECT_EQ(failure, c.failure) << c.spec << " " << c.columns;
    } else {
      EXPECT_EQ(got, c.rows) << c.spec << " " << c.columns;
    }
  }
}

TEST_F(CsvPlugin, ConnectFailuresAndDirections) {
  std::string path = file("t.csv", "1\n");
  std::string failure;
  EXPECT_EQ(connect(_dir + "/absent.csv", "", 1, &failure), nullptr);
  EXPECT_EQ(failure.rfind("failed to read " + _dir + "/absent.csv: While trying to open file", 0), 0u) << failure;
  EXPECT_EQ(connect(path + "?comment=", "", 1, &failure), nullptr);
  EXPECT_NE(failure.find("different of 0"), std::string::npos) << failure;
  EXPECT_EQ(connect(path + "?firstIsHeader=yes", "", 1, &failure), nullptr);
  EXPECT_EQ(failure, "cannot interpret 'yes' for firstIsHeader as boolean");

  QorKalTableConnectionS* outputOnly = connect(_dir + "/none.csv?outputOnly=true", "", 1, &failure);
  ASSERT_NE(outputOnly, nullptr);
  rows(outputOnly, "", &failure);
  EXPECT_EQ(failure, "CSV connection not open for input");
  QorKalTable::Context context(nullptr, nullptr, nullptr);
  QorKalTableOutputRowsS* out = nullptr;
  QorKalTableErrorS* e = outputOnly->openOutputRows(outputOnly, &_error, &context, "", &out);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->getMessage(e), "CSV connection not open for output");
  EXPECT_EQ(connect(_dir + "/no/such/folder/out.csv", "", 0, &failure), nullptr);
  EXPECT_EQ(failure.rfind("failed to open " + _dir + "/no/such/folder/out.csv for writing", 0), 0u) << failure;
}

TEST_F(CsvPlugin, ReadingNumbersRefusesText) {
  std::string path = file("n.csv", "7, 8 ,x,12abc,,2.5e1,-INF\n");
  std::string failure;
  QorKalTableConnectionS* c = connect(path, "", 1, &failure);
  ASSERT_NE(c, nullptr);
  QorKalTable::Context context(nullptr, nullptr, nullptr);
  QorKalTableInputRowsS* r = nullptr;
  ASSERT_EQ(c->openInputRows(c, &_error, &context, "", &r), nullptr);
  int has = 0;
  ASSERT_EQ(r->next(r, &_error, &has), nullptr);
  long long value = 0;
  EXPECT_EQ(r->readInt(r, &_error, 0, &value), nullptr);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(r->readInt(r, &_error, 1, &value), nullptr);
  EXPECT_EQ(value, 8);
  for (int column : {2, 3, 4}) {
    QorKalTableErrorS* e = r->readInt(r, &_error, column, &value);
    ASSERT_NE(e, nullptr) << column;
    EXPECT_NE(std::string(e->getMessage(e)).find("as an integer in column " + std::to_string(column + 1) + " of line 1"),
              std::string::npos)
        << e->getMessage(e);
  }
  double number = 0;
  EXPECT_EQ(r->readNum(r, &_error, 5, &number), nullptr);
  EXPECT_EQ(number, 25);
  EXPECT_EQ(r->readNum(r, &_error, 6, &number), nullptr);
  EXPECT_TRUE(number < -1e308);
  QorKalTableErrorS* e = r->readNum(r, &_error, 7, &number);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->getMessage(e), "column index 7 out of range [0, 6]");
  c->closeInputRows(c, r);
}

TEST_F(CsvPlugin, WritingRows) {
  std::string path = _dir + "/out.csv";
  _files.push_back(path);
  std::string failure;
  QorKalTableConnectionS* c = connect(path + "?outputSeparator=;&quote=%22", "h1;h2", 0, &failure);
  ASSERT_NE(c, nullptr) << failure;
  QorKalTable::Context context(nullptr, nullptr, nullptr);
  QorKalTableOutputRowsS* out = nullptr;
  ASSERT_EQ(c->openOutputRows(c, &_error, &context, "", &out), nullptr);
  out->writeString(out, &_error, 0, "a\"b");
  out->writeInt(out, &_error, 2, 7);
  out->endRow(out, &_error);
  out->writeNum(out, &_error, 1, 1234567.0);
  out->writeNum(out, &_error, 3, 0.5);
  out->writeNum(out, &_error, 3, 2.5);  // replaces the earlier value
  out->endRow(out, &_error);
  out->endRow(out, &_error);
  EXPECT_EQ(read(path), "h1;h2\n");  // rows wait for the commit
  EXPECT_EQ(out->commit(out, &_error), nullptr);
  c->closeOutputRows(c, out);
  EXPECT_EQ(read(path), "h1;h2\n\"a\"b\";;7\n;1.23457e+06;;2.5\n\n");

  // Rows of output rows closed without commit are not written.
  ASSERT_EQ(c->openOutputRows(c, &_error, &context, "", &out), nullptr);
  out->writeInt(out, &_error, 0, 1);
  out->endRow(out, &_error);
  c->closeOutputRows(c, out);
  EXPECT_EQ(read(path), "h1;h2\n\"a\"b\";;7\n;1.23457e+06;;2.5\n\n");
}

}  // namespace
