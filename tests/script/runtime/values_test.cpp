// Value conversions, number text, strings, symbols, ordered tables and the
// temporary heap.
#include <clocale>
#include <cmath>
#include <cstring>

#include "script/runtime/config.h"
#include "script/runtime/harray.h"
#include "tests/script/runtime/script_fixture.h"

class Values : public ScriptTest {};

TEST(NumberText, PrintToBufferMode0AndMode1) {
  struct {
    double x;
    int mode;
    const char* text;
  } cases[] = {
      {std::nan(""), 0, "NaN"},
      {HUGE_VAL, 0, "Infinity"},
      {-HUGE_VAL, 0, "-Infinity"},
      {-0.0, 0, "0"},
      {2147483647.0, 0, "2147483647"},
      {-2147483647.0, 0, "-2147483647"},
      {2147483648.0, 0, "2147483648"},
      {0.5, 0, "0.5"},
      {1e-05, 0, "0.00001"},
      {9.99e-06, 0, "9.990000000e-06"},
      {10000000000.0, 0, "10000000000"},
      {10000000001.0, 0, "1.000000000e+10"},
      {1e20, 1, "100000000000000000000"},
      {1e-12, 1, "0"},
      {5, 1, "5"},
  };
  for (auto& c : cases) {
    char b[101];
    int n = QijHNumber::PrintToBuffer(b, c.x, c.mode);
    EXPECT_STREQ(b, c.text) << c.x;
    EXPECT_EQ(n, (int)std::strlen(c.text));
  }
}

TEST(SpecialDoubles, Classification) {
  int sign = 0;
  EXPECT_EQ(QijInfinite(std::nan(""), sign), 1);
  EXPECT_EQ(QijGetNumberType(std::nan("")), 1);
  EXPECT_EQ(QijGetNumberType(QijCreatePosInfinity()), 2);
  EXPECT_EQ(QijGetNumberType(QijCreateNegInfinity()), 3);
  EXPECT_EQ(QijInfinite(QijCreateNegInfinity(), sign), 1);
  EXPECT_EQ(sign, 0x80);
  EXPECT_EQ(QijInfinite(1.5, sign), 0);
  EXPECT_TRUE(QijIsNan(QijCreateNan()));
  EXPECT_TRUE(NumIsInteger(-3.0));
  EXPECT_FALSE(NumIsInteger(2.5));
  EXPECT_FALSE(NumIsInteger(std::nan("")));
  EXPECT_TRUE(NumIsInteger(HUGE_VAL));
}

TEST_F(Values, SharedNumbers) {
  QijHValuePtr a, b, c;
  vm->getNumber(5, a);
  vm->getNumber(5, b);
  EXPECT_EQ(a, b);
  vm->getNumber(101, c);
  vm->getNumber(101, b);
  EXPECT_NE(c, b);
  vm->getNumber(-0.0, a);
  vm->getNumber(0, b);
  EXPECT_EQ(a, b);
  vm->getNumber(std::nan(""), a);
  EXPECT_EQ(a, vm->_nan);
}

TEST_F(Values, StrictAndStandardIntegerConversions) {
  struct {
    QijHValuePtr v;
    QijStatus strict;
    int strictValue;
  } cases[] = {
      {vm->makeNumber(2147483648.0), QIJ_STAT_INT_OVERFLOW, 0},
      {vm->makeNumber(-2147483648.0), QIJ_STAT_INT_OVERFLOW, 0},
      {vm->makeNumber(1.5), QIJ_STAT_NOT_INTEGER, 1},
      {vm->_nan, QIJ_STAT_NOT_INTEGER, 0},
      {QijHValuePtr(new QijHObjectObject(vm.get())), QIJ_STAT_NOT_NUMBER, 0},
      {vm->_true, QIJ_STAT_OK, 1},
      {vm->_null, QIJ_STAT_OK, 0},
      {vm->makeNumber(-7), QIJ_STAT_OK, -7},
  };
  for (auto& c : cases) {
    int r = 0;
    EXPECT_EQ(c.v->toInt32(r), c.strict);
    if (c.strict == QIJ_STAT_OK || c.strict == QIJ_STAT_NOT_INTEGER) {
      EXPECT_EQ(r, c.strictValue);
    }
  }
  struct {
    double d;
    int s;
    unsigned u;
  } std_cases[] = {{-1, -1, 4294967295u},
                   {4294967296.0, 0, 0},
                   {2147483648.0, -2147483647 - 1, 2147483648u},
                   {-2147483649.0, 2147483647, 2147483647u},
                   {HUGE_VAL, 0, 0},
                   {-3.7, -3, 4294967293u}};
  for (auto& c : std_cases) {
    int s = 99;
    unsigned u = 99;
    QijHValuePtr v = vm->makeNumber(c.d);
    EXPECT_EQ(v->toInt32Std(s), QIJ_STAT_OK);
    EXPECT_EQ(v->toUInt32(u), QIJ_STAT_OK);
    EXPECT_EQ(s, c.s) << c.d;
    EXPECT_EQ(u, c.u) << c.d;
  }
}

TEST_F(Values, StringToNumber) {
  struct {
    const char* text;
    QijStatus strict;
    double std;  // NaN written as 1e300 below
  } cases[] = {
      {"", QIJ_STAT_NOT_NUMBER, 1e300},   {"12", QIJ_STAT_OK, 12},
      {" 1x", QIJ_STAT_NOT_NUMBER, 1e300}, {"12abc", QIJ_STAT_NOT_NUMBER, 1e300},
      {"Infinity", QIJ_STAT_NOT_NUMBER, HUGE_VAL}, {"-Infinity", QIJ_STAT_NOT_NUMBER, -HUGE_VAL},
      {"infinity", QIJ_STAT_NOT_NUMBER, 1e300}, {"1e999", QIJ_STAT_NOT_NUMBER, 1e300},
      {"NaN", QIJ_STAT_NOT_NUMBER, 1e300}, {"0x10", QIJ_STAT_OK, 16},
      {"-2.5e1", QIJ_STAT_OK, -25},
  };
  for (auto& c : cases) {
    QijHValuePtr s(new QijHString(vm.get(), c.text));
    double d = 0;
    EXPECT_EQ(s->toNumber(d), c.strict) << c.text;
    EXPECT_EQ(s->toNumberStd(d), QIJ_STAT_OK);
    if (c.std == 1e300)
      EXPECT_TRUE(std::isnan(d)) << c.text;
    else
      EXPECT_EQ(d, c.std) << c.text;
  }
}

TEST_F(Values, UndefinedToNumberFollowsTheInternalFlag) {
  double d = 0;
  EXPECT_EQ(vm->_undefined->toNumber(d), QIJ_STAT_OK);
  EXPECT_TRUE(std::isnan(d));
  QijConfig::SetInternalFlag(0, 1);
  EXPECT_EQ(vm->_undefined->toNumber(d), QIJ_STAT_NOT_NUMBER);
  EXPECT_EQ(run("void 0 + 1"), "error: cannot convert to a number: undefined");
  QijConfig::SetInternalFlag(0, 0);
  QijConfig::SetInternalFlag(1, 1);
  EXPECT_EQ(QijConfig::GetInternalFlag(1), 0);
}

TEST_F(Values, NumberEqualsComparesTenDigits) {
  QijHValuePtr a = vm->makeNumber(0.1 + 0.2), b = vm->makeNumber(0.3);
  EXPECT_TRUE(a->equals(b));
  EXPECT_TRUE(vm->_nan->equals(vm->_nan));
  EXPECT_FALSE(vm->makeNumber(1)->equals(QijHValuePtr(new QijHString(vm.get(), "1"))));
}

TEST_F(Values, PropertiesOnPrimitives) {
  EXPECT_EQ(run("var n = 5; n.x = 1; n.x"), "undefined");
  EXPECT_EQ(run("var n = new Number(5); n.x = 1; n.x"), "1");
  EXPECT_EQ(run("var s = 'ab'; s.x = 1; s.x"), "undefined");
  EXPECT_EQ(run("var s = 'ab'; delete s.length"), "error: cannot delete the 'length' property: ab");
  EXPECT_EQ(run("null.x = 1"), "error: cannot add properties to this value: null");
  EXPECT_EQ(run("var o = new Object(); o.f(1)"), "error: undefined method 'f'");
}

TEST(QijStringOps, SearchCompareFormat) {
  QijString abab("abab"), ab("ab"), empty(""), abc("abc"), abd("abd"), abcd("abcd");
  EXPECT_EQ(QijString("abcde").indexOf(empty, 3), 3);
  EXPECT_EQ(QijString("abcde").indexOf(empty, 6), -1);
  EXPECT_EQ(abab.lastIndexOf(ab, -1), 2);
  EXPECT_LT(abc.compare(abd), 0);
  EXPECT_EQ(abcd.compare(abc), 1);
  EXPECT_EQ(abc.compare(abcd), -1);
  EXPECT_EQ(abc.compare(QijString("abc")), 0);
  QijString args[2] = {QijString("X"), QijString("YZ")};
  QijString f = QijString("a%0b%%c%1").format(args, 2);
  EXPECT_EQ(std::string(f.getStringU()), "aXb%cYZ");
  EXPECT_EQ(f.getRep()->getType(), 1);
  EXPECT_EQ(QijString("").getFormatArity(), 0);
  EXPECT_EQ(QijString("%").getFormatArity(), 0);
  EXPECT_EQ(QijString("%0").getFormatArity(), 1);
  EXPECT_EQ(QijString("%%0").getFormatArity(), 1);
  EXPECT_EQ(QijString("%2 and %0").getFormatArity(), 3);
  EXPECT_EQ(QijString("100%%").getFormatArity(), 0);
  EXPECT_EQ(QijString("\xe9").charAt(0), 233);
}

TEST(QijStringOps, BreakIntoLines) {
  int count = -1;
  QijString* lines = QijString("ab cdefg").getRep()->breakIntoLines(3, count);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(lines[0].getStringU(), "ab ");
  EXPECT_STREQ(lines[1].getStringU(), "cdefg");
  delete[] lines;
  lines = QijString("aaaa bbbb cccc").getRep()->breakIntoLines(10, count);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(lines[0].getStringU(), "aaaa bbbb ");
  EXPECT_STREQ(lines[1].getStringU(), "cccc");
  delete[] lines;
  lines = QijString("").getRep()->breakIntoLines(3, count);
  EXPECT_EQ(count, 0);
  delete[] lines;
}

TEST_F(Values, SymbolTableInternsAndGrows) {
  QijSymbolTable table(vm.get(), 7, 1);
  QijHSymbolPtr a, b;
  table.getSymbol("alpha", a);
  table.getSymbol("alpha", b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(table.getCount(), 1);
  QijHSymbolPtr x, y;
  table.getSymbol("a\0b", 3, x);
  table.getSymbol("a\0c", 3, y);
  EXPECT_NE(x, y);
  EXPECT_EQ(table.hashpjw("", 0), 0);
  std::vector<QijHSymbolPtr> held;
  for (int i = 0; i < 20; i++) {
    QijHSymbolPtr s;
    table.getSymbol(("name" + std::to_string(i)).c_str(), s);
    held.push_back(s);
  }
  EXPECT_EQ(table.getSize(), 35);  // 7 -> 17 (15 is a multiple of 3) -> 35
  for (int i = 0; i < 20; i++) {
    QijHSymbolPtr s;
    table.getSymbol(("name" + std::to_string(i)).c_str(), s);
    EXPECT_EQ(s, held[i]);
  }
  int before = table.getCount();
  held.clear();
  EXPECT_EQ(table.getCount(), before - 20);
}

TEST_F(Values, OrderedTableGrowth) {
  QijHSymbolMapPtr m(new QijHSymbolMap(vm.get(), 0, 1.3));
  std::vector<int> caps;
  for (int i = 0; i < 13; i++) {
    m->putNamedProperty(vm->makeSymbol(("p" + std::to_string(i)).c_str()), vm->_true);
    caps.push_back(m->getTable().getCapacity());
  }
  EXPECT_EQ(caps, (std::vector<int>{1, 2, 3, 4, 6, 6, 8, 8, 11, 11, 11, 15, 15}));
  for (int i = 0; i < 13; i++) m->deleteNamedProperty(vm->makeSymbol(("p" + std::to_string(i)).c_str()));
  EXPECT_EQ(m->getTable().getCapacity(), 15);
  EXPECT_EQ(m->getTable().removeProperty(vm->makeSymbol("zz").get()), 0);
  QijHSymbolMapPtr big(new QijHSymbolMap(vm.get(), 50, 1.3));
  for (int i = 0; i < 51; i++) big->putNamedProperty(vm->makeSymbol(("q" + std::to_string(i)).c_str()), vm->_true);
  EXPECT_EQ(big->getTable().getCapacity(), 66);
  QijUIntOTable ut(vm.get(), 0, 1.5);
  ut.getPropertyIndexCreate(4294967295u);
  ut.getPropertyIndexCreate(1);
  ut.getPropertyIndexCreate(0);
  EXPECT_EQ(ut.getKey(2), 4294967295u);
  EXPECT_EQ(m->getSymbolIndex(vm->makeSymbol("absent")), -1);
}

TEST(TempHeap, AllocatesFromBlocksAndReuses) {
  QijTempHeap h(64);
  EXPECT_EQ(h.allocate(0), nullptr);
  char* a = (char*)h.allocate(1);
  char* b = (char*)h.allocate(8);
  EXPECT_EQ(a - b, 8);
  void* big = h.allocate(200);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(h.getFirstBlock()->next->size, 200u);
  h.reset();
  EXPECT_EQ(h.allocate(1), a);
  EXPECT_EQ(h.allocate(8), b);
  EXPECT_EQ(h.allocate(200), big);
}

TEST_F(Values, HeapDataCountMemoryAndLeaveTheList) {
  uint64_t m = vm->getMemoryEx();
  int n = vm->countAllocated();
  QijHDataPtr p(new QijHSymbolMap(vm.get(), 0, 1));
  EXPECT_EQ(vm->getMemoryEx(), m + 40);
  EXPECT_EQ(vm->countAllocated(), n + 1);
  p = p;  // self-assignment keeps it
  EXPECT_EQ(p.getData()->refCount, 1);
  p = nullptr;
  EXPECT_EQ(vm->getMemoryEx(), m);
  EXPECT_EQ(vm->countAllocated(), n);
}

TEST_F(Values, ArraysAddressElementsByIndexText) {
  QijHArrayPtr a(new QijHArray(vm.get(), 0, 1.5));
  a->putProperty(QijHValuePtr(new QijHString(vm.get(), "2")), vm->_true);
  QijHValuePtr r;
  a->getElement(2, r);
  EXPECT_EQ(r, vm->_true);
  a->putProperty(vm->makeNumber(2.5), vm->_true);
  EXPECT_EQ(a->getLength(), 3u);
  a->putProperty(vm->makeNumber(4294967295.0), vm->_true);
  EXPECT_EQ(a->getLength(), 3u);
  EXPECT_EQ(a->getProperty(QijHValuePtr(new QijHString(vm.get(), "2.5")), r), QIJ_STAT_OK);
  EXPECT_EQ(r, vm->_true);
  EXPECT_EQ(a->deleteProperty(QijHValuePtr(new QijHString(vm.get(), "length"))), QIJ_STAT_ERROR);
  vm->cleanUpException();
}

// Multi-byte text under a UTF-8 locale: characters, not bytes.
TEST(MultiByteStrings, CountCharactersAndConvertBack) {
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no UTF-8 locale";
  QijStringRepFactory::SetFactory(new QijMBStringRepFactory);
  {
    QijVirtualMachine vm;
    RecordingIde ide;
    vm.setIde(&ide);
    QijHValuePtr r;
    ASSERT_EQ(vm.runString("var s = 'h\xc3\xa9llo'; writeln(s.length, ' ', s.charCodeAt(1), ' ',"
                           " s.substring(1, 3), ' ', s.toUpperCase(), ' ', s.indexOf('llo'));"
                           " writeln('a\xe2\x82\xac' + 'b', ' ', String.fromCharCode(8364));",
                           r, 0),
              QIJ_STAT_OK);
    EXPECT_EQ(ide.out, "5 233 \xc3\xa9l H\xc3\xa9LLO 2\na\xe2\x82\xac" "b \xe2\x82\xac\n");
    // A byte that is no character of the locale stays one character.
    QijString bad("a\xff" "b");
    EXPECT_EQ(bad.getLength(), 3);
    EXPECT_EQ(bad.charAt(1), 0xff);
    vm.setIde(nullptr);
  }
  QijStringRepFactory::SetFactory(nullptr);
  std::setlocale(LC_CTYPE, saved.c_str());
}
