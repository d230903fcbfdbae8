#include "src/data/csv/csv_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Reader = QorCsvReader;

class CsvFiles : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/kal_csv_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
  }
  void TearDown() override {
    for (const std::string& file : _files) std::remove(file.c_str());
    rmdir(_dir.c_str());
  }
  std::string write(const std::string& text, const char* name = "t.csv") {
    std::string path = _dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    _files.push_back(path);
    return path;
  }
  std::string _dir;
  std::vector<std::string> _files;
};

// The fields of the only data line of a one-line file.
std::vector<std::string> Fields(const std::string& path, const char* separators, char decimal = '.',
                                char quote = '"') {
  Reader reader(nullptr, path.c_str(), 0, 0, separators, decimal, quote, '#', 0);
  Reader::LineIterator it(reader);
  std::vector<std::string> fields;
  if (!it.ok()) return fields;
  QorCsvLine line = *it;
  for (long i = 0; i < line.getNumberOfFields(); ++i) fields.push_back(line.getFields()[i]);
  return fields;
}

TEST_F(CsvFiles, LineParserSplitsQuotesAndDecimals) {
  struct Case {
    const char* line;
    const char* separators;
    char decimal;
    std::vector<std::string> fields;
  } cases[] = {
      {"a, b\n", ", ", '.', {"a", "b"}},
      {"a ,b\n", ", ", '.', {"a", "", "b"}},
      {"a   b\n", " ", '.', {"a", "b"}},
      {" a\n", " ", '.', {"", "a"}},
      {"a,,b\n", ",", '.', {"a", "", "b"}},
      {",\n", ",", '.', {"", ""}},
      {"abc\n", ",", '.', {"abc"}},
      {"\"x,y\",z\n", ",", '.', {"x,y", "z"}},
      {"\"a\"\"b\"\n", ",", '.', {"ab"}},
      {"p\"q,r\"s,t\n", ",", '.', {"pq,rs", "t"}},
      {"\"open,rest,of line\r\n", ",", '.', {"open,rest,of line"}},
      {"1,5;x,y\n", ";", ',', {"1.5", "x.y"}},
  };
  for (const Case& c : cases) {
    std::string path = write(c.line);
    EXPECT_EQ(Fields(path, c.separators, c.decimal), c.fields) << c.line;
  }
}

TEST_F(CsvFiles, ParametersAreCheckedAgainstEachOther) {
  std::string path = write("1\n");
  struct Case {
    const char* separators;
    char decimal, quote, comment;
    const char* fragment;
  } cases[] = {
      {",", ',', '"', '#', "a Decimal = ,"},
      {",", '.', '#', '#', "a Comment  =  # and  Quote =  #"},
      {",", '.', '"', 0, "different of 0"},
      {";", '.', ';', '#', "a Quote = ;"},
  };
  for (const Case& c : cases) {
    try {
      Reader reader(nullptr, path.c_str(), 0, 0, c.separators, c.decimal, c.quote, c.comment, 0);
      ADD_FAILURE() << "accepted " << c.fragment;
    } catch (const Reader::QorCsvReaderParameterException& e) {
      EXPECT_NE(std::string(e.getMessage()).find(c.fragment), std::string::npos) << e.getMessage();
    }
  }
}

TEST_F(CsvFiles, MissingFileNamesTheFile) {
  std::string path = _dir + "/absent.csv";
  try {
    Reader reader(nullptr, path.c_str(), 0, 0, ",", '.', '"', '#', 0);
    FAIL();
  } catch (const Reader::QorFileNotFoundException& e) {
    EXPECT_EQ(std::string(e.getMessage()).rfind("While trying to open file " + path + " : No such file", 0), 0u)
        << e.getMessage();
  }
  EXPECT_THROW(Reader(nullptr, "", 0, 0, ",", '.', '"', '#', 0), Reader::QorFileNotFoundException);
}

TEST_F(CsvFiles, SingleTableHeaderAndKeys) {
  std::string path = write("# made by hand\n|NAMES,id,qty\n|KEYS,1,0\n\n  a , 5\nb,7\n");
  Reader reader(nullptr, path.c_str(), 0, 0, ",", '.', '"', '#', 0);
  EXPECT_EQ(reader.getNumberOfColumns(), 2);
  EXPECT_EQ(reader.getPosition("id"), 0);
  EXPECT_EQ(reader.getPosition("qty"), 1);
  EXPECT_EQ(reader.getNumberOfKeys(), 1);
  EXPECT_EQ(reader.getNumberOfItems(), 2);
  QorCsvLine first = reader.getLineByNumber(0);
  EXPECT_EQ(first.getLineNumber(), 4);
  EXPECT_STREQ(first.getStringByHeader("id"), "a");
  EXPECT_EQ(first.getIntByHeader("qty"), 5);
  QorCsvLine byKey = reader.getLineByKey(1, "b");
  EXPECT_EQ(byKey.getIntByPosition(1), 7);
  EXPECT_THROW(reader.getLineByKey(0), Reader::QorLineNotFoundException);
  EXPECT_THROW(reader.getLineByKey(1, "zz"), Reader::QorLineNotFoundException);
  try {
    first.getIntByHeader("nope");
    FAIL();
  } catch (const Reader::QorColumnHeaderNotFoundException& e) {
    EXPECT_STREQ(e.getMessage(), "QorCsvReader::QorColumnHeaderNotFoundException : Heading nope not found");
  }
}

TEST_F(CsvFiles, SingleTableWithoutMetaLinesKeysEveryColumn) {
  std::string path = write("1,2,3\n4,5,6\n");
  Reader reader(nullptr, path.c_str(), 0, 0, ",", '.', '"', '#', 0);
  EXPECT_EQ(reader.getNumberOfColumns(), 3);
  EXPECT_EQ(reader.getNumberOfKeys(), 3);
  EXPECT_EQ(reader.getLineByKey(3, "4", "5", "6").getLineNumber(), 1);
  try {
    reader.getLineByKey(2, "1", "2");
    FAIL();
  } catch (const Reader::QorLineNotFoundException& e) {
    EXPECT_STREQ(e.getMessage(), "QorCsvReader::QorLineNotFoundException : Not enought keys, the number of keys is : 3");
  }
  EXPECT_TRUE(reader.getLineByNumber(-1).isEmpty());
  EXPECT_THROW(reader.getLineByNumber(-2), Reader::QorLineNotFoundException);
  EXPECT_THROW(reader.getLineByNumber(2), Reader::QorLineNotFoundException);
}

TEST_F(CsvFiles, FieldAccessors) {
  std::string path = write("3000000000,12.7,   ,U,,-7\n");
  Reader reader(nullptr, path.c_str(), 0, 0, ",", '.', '"', '#', 0);
  QorCsvLine line = reader.getLineByNumber(0);
  EXPECT_THROW(line.getIntByPosition(0), Reader::QorOverflowException);
  EXPECT_EQ(line.getIntByPosition(1), 12);
  EXPECT_DOUBLE_EQ(line.getFloatByPosition(1), 12.7);
  EXPECT_FALSE(line.emptyFieldByPosition(2));
  EXPECT_EQ(line.getIntByPositionOrDefaultValue(2, 99), 0);
  EXPECT_TRUE(std::isinf(line.getFloatByPositionOrDefaultValue(3, 0)));
  EXPECT_EQ(line.getFloatByPosition(3), 0);
  EXPECT_TRUE(line.emptyFieldByPosition(4));
  EXPECT_EQ(line.getIntByPositionOrDefaultValue(4, 99), 99);
  EXPECT_STREQ(line.getStringByPositionOrDefaultValue(4, "dflt"), "dflt");
  EXPECT_EQ(line.getIntByPosition(5), -7);
  try {
    line.getStringByPosition(6);
    FAIL();
  } catch (const Reader::QorFieldNotFoundException& e) {
    EXPECT_STREQ(e.getMessage(),
                 "QorCsvReader::QorFieldNotFoundException : Field Not Found at position 6 in line number 0 while "
                 "trying getStringByPosition");
  }
}

TEST_F(CsvFiles, ConversionsOfTheReader) {
  std::string path = write("+1.#INF,-Inf,1e3,abc,2147483647,2147483648,-2147483649, -7,12abc\n");
  Reader reader(nullptr, path.c_str(), 0, 0, ",", '.', '"', '#', 0);
  QorCsvLine line = reader.getLineByNumber(0);
  EXPECT_EQ(line.getFloatByPosition(0), HUGE_VAL);
  EXPECT_EQ(line.getFloatByPosition(1), -HUGE_VAL);
  EXPECT_EQ(line.getFloatByPosition(2), 1000);
  EXPECT_EQ(line.getFloatByPosition(3), 0);
  EXPECT_EQ(line.getIntByPosition(4), 2147483647);
  EXPECT_THROW(line.getIntByPosition(5), Reader::QorOverflowException);
  EXPECT_THROW(line.getIntByPosition(6), Reader::QorOverflowException);
  EXPECT_EQ(line.getIntByPosition(7), -7);
  EXPECT_EQ(line.getIntByPosition(8), 12);
}

TEST_F(CsvFiles, CommentsEmptyLinesAndLongLinesCountAsLines) {
  std::string longField(12000, 'x');
  std::string path = write(" #not a comment\n \t \n#comment\n" + longField + ",1\nlast\n");
  Reader reader(nullptr, path.c_str(), 0, 0, ",", '.', '"', '#', 0);
  std::vector<long> numbers;
  std::vector<std::string> firsts;
  for (Reader::LineIterator it(reader); it.ok(); ++it) {
    numbers.push_back((*it).getLineNumber());
    firsts.push_back((*it).getStringByPosition(0));
  }
  // A long line stays one line.
  EXPECT_EQ(numbers, (std::vector<long>{0, 3, 4}));
  EXPECT_EQ(firsts, (std::vector<std::string>{"#not a comment", longField, "last"}));
}

TEST_F(CsvFiles, MultiTableFiles) {
  std::string path = write("T|NAMES,id,v\nT|KEYS,1,0\nT,a,1\nT,b,2\nU,z,9\n");
  Reader reader(nullptr, path.c_str(), 1, 0, ",", '.', '"', '#', 0);
  EXPECT_EQ(reader.getNumberOfTables(), 2);
  QorCsvTableReader t = reader.getTableByName("T");
  EXPECT_EQ(t.getPosition("v"), 2);
  EXPECT_EQ(t.getNumberOfKeys(), 1);
  EXPECT_EQ(t.getNumberOfItems(), 2);
  EXPECT_EQ(t.getLineByNumber(0).getLineNumber(), 2);
  EXPECT_EQ(t.getLineByKey(1, "b").getIntByPosition(2), 2);
  try {
    t.getLineByNumber(2);
    FAIL();
  } catch (const Reader::QorLineNotFoundException& e) {
    EXPECT_STREQ(e.getMessage(), "QorCsvReader::QorLineNotFoundException : No line number 2 in table T.");
  }
  EXPECT_THROW(reader.getTableByName("V"), Reader::QorTableNotFoundException);
  EXPECT_THROW(reader.getNumberOfItems(), Reader::QorIncorrectCsvReaderUseException);
  EXPECT_THROW(reader.getTableByNumber(2), Reader::QorTableNotFoundException);
}

TEST_F(CsvFiles, TableSplittingAndRepeatedTables) {
  std::string text = "A,1\nB,2\nA,3\nB,4\n";
  std::string path = write(text);
  try {
    Reader reader(nullptr, path.c_str(), 1, 0, ",", '.', '"', '#', 0);
    FAIL();
  } catch (const Reader::QorDuplicatedTableException& e) {
    EXPECT_NE(std::string(e.getMessage()).find("Another table with name A already exists"), std::string::npos);
  }
  for (long cached : {0L, 1L}) {
    Reader reader(nullptr, path.c_str(), 1, 1, ",", '.', '"', '#', cached);
    QorCsvTableReader a = reader.getTableByName("A");
    EXPECT_EQ(a.getNumberOfItems(), 2) << cached;
    std::vector<long> values;
    for (QorCsvTableReader::LineIterator it(a); it.ok(); ++it) values.push_back((*it).getIntByPosition(1));
    EXPECT_EQ(values, (std::vector<long>{1, 3})) << cached;
    EXPECT_EQ(a.getLineByNumber(1).getIntByPosition(1), 3) << cached;
  }
}

TEST_F(CsvFiles, SpecialTablesAreLeftOutOfTheCount) {
  std::string path = write("VANTIX_CSV_FORMAT,2.5\nVANTIX_DATA_SCHEMA,tool,3\nA,1\nB,2\n");
  Reader reader(nullptr, path.c_str(), 1, 0, ",", '.', '"', '#', 0);
  EXPECT_EQ(reader.getNumberOfTables(), 2);
  EXPECT_DOUBLE_EQ(reader.getCsvFormat(), 2.5);
  EXPECT_DOUBLE_EQ(reader.getFileVersion(), 3);
  EXPECT_STREQ(reader.getRequiredBy(), "tool");
  EXPECT_STREQ(reader.getTableByNumber(0).getNameOfTable(), "VANTIX_CSV_FORMAT");
  std::vector<std::string> names;
  for (Reader::TableIterator it(reader); it.ok(); ++it) names.push_back((*it).getNameOfTable());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

TEST_F(CsvFiles, CachedTablesRefuseRepeatedKeys) {
  std::string path = write("T,a,1\nT,a,1\n");
  Reader cached(nullptr, path.c_str(), 1, 0, ",", '.', '"', '#', 1);
  try {
    cached.getTableByName("T");
    FAIL();
  } catch (const Reader::QorDuplicatedLineException& e) {
    EXPECT_NE(std::string(e.getMessage()).find("Another line with key  a-1"), std::string::npos) << e.getMessage();
  }
  std::string keyed = write("T|KEYS,1,0\nT,a,1\nT,a,2\n", "k.csv");
  Reader reader(nullptr, keyed.c_str(), 1, 0, ",", '.', '"', '#', 0);
  EXPECT_EQ(reader.getTableByName("T").getLineByKey(1, "a").getIntByPosition(2), 1);
  Reader refusing(nullptr, keyed.c_str(), 1, 0, ",", '.', '"', '#', 1);
  EXPECT_THROW(refusing.getTableByName("T"), Reader::QorDuplicatedLineException);
}

TEST_F(CsvFiles, IteratorsAssignAndRestart) {
  std::string path = write("1\n2\n3\n");
  Reader reader(nullptr, path.c_str(), 0, 0, ",", '.', '"', '#', 0);
  Reader::LineIterator first(reader);
  ++first;
  Reader::LineIterator second(reader);
  ++second;
  ++second;
  second = first;
  EXPECT_EQ((*second).getIntByPosition(0), 1);
  EXPECT_EQ((*first).getIntByPosition(0), 2);
  std::string empty = write("", "e.csv");
  Reader none(nullptr, empty.c_str(), 0, 0, ",", '.', '"', '#', 0);
  Reader::LineIterator it(none);
  EXPECT_FALSE(it.ok());
  EXPECT_TRUE((*it).isEmpty());
}

}  // namespace
