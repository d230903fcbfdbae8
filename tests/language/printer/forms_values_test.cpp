// Printed forms of ranges and sets, as operands and at the top level.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/printer/forms_values.h"
#include "language/printer/printer.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"

namespace {

class AscIntSetI : public QorIntSetI {
 public:
  using QorIntSetI::QorIntSetI;
  bool isSortedAsc() const override { return true; }
};

class DescAnySetI : public QorAnySetI {
 public:
  using QorAnySetI::QorAnySetI;
  bool isSortedDesc() const override { return true; }
};

class AscNumSetI : public QorNumSetI {
 public:
  using QorNumSetI::QorNumSetI;
  bool isSortedAsc() const override { return true; }
};

class FormsValuesTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  std::string operand(const QorRttiEnvObjectI* object) {
    QorKalPrinterI printer(e());
    std::ostringstream os;
    printer.setStream(&os);
    printer.print(object);
    printer.setStream(nullptr);
    return os.str();
  }
  std::string top(const QorRttiEnvObjectI* object) {
    QorKalPrinterI printer(e());
    std::ostringstream os;
    printer.printOther(os, object);
    return os.str();
  }
  QorEnv env;
};

TEST_F(FormsValuesTest, IntRanges) {
  auto* r = new (e()) QorIntRangeI(e(), 1, 10);
  EXPECT_EQ(operand(r), "1..10");
  r->setName("R");
  EXPECT_EQ(operand(r), "R");
  EXPECT_EQ(top(r), "1..10");
  auto* open = new (e()) QorIntRangeI(e(), 0, -9007199254740991L);
  EXPECT_EQ(operand(open), "0..*");
  auto* negative = new (e()) QorIntRangeI(e(), -3, -1);
  EXPECT_EQ(operand(negative), "(-3)..(-1)");
}

TEST_F(FormsValuesTest, NumRanges) {
  auto* r = new (e()) QorNumRangeI(e(), 0.5, 2.0);
  EXPECT_EQ(operand(r), "0.5..2");
  auto* low = new (e()) QorNumRangeI(e(), 0.0, -9007199254740991.0);
  EXPECT_EQ(operand(low), "0..-maxint");
  r->setName("F");
  EXPECT_EQ(operand(r), "F");
  EXPECT_EQ(top(r), "0.5..2");
}

TEST_F(FormsValuesTest, IntAndStringSetsAreNotListed) {
  auto* plain = new (e()) QorIntSetI(e());
  plain->add(3);
  auto* asc = new (e()) AscIntSetI(e());
  auto* desc = new (e()) DescAnySetI(e());
  desc->add(e()->makeSymbol("a"));
  EXPECT_EQ(operand(plain), "{*}");
  EXPECT_EQ(operand(asc), "sorted {*}");
  EXPECT_EQ(operand(desc), "reversed {*}");
  plain->setName("S");
  EXPECT_EQ(operand(plain), "S");

  QorKalPrinterI printer(e());
  std::ostringstream os;
  printer.setStream(&os);
  QorKalPrintSet(printer, nullptr);
  os << "|";
  QorKalPrintSet(printer, asc);
  os << "|";
  QorKalPrintSet(printer, plain);
  printer.setStream(nullptr);
  EXPECT_EQ(os.str(), "{*}|sorted {*}|S");
}

TEST_F(FormsValuesTest, NumSetsListTheirValues) {
  auto* s = new (e()) QorNumSetI(e());
  s->add(1.0);
  s->add(2.5);
  EXPECT_EQ(operand(s), "{1, 2.5}");
  auto* empty = new (e()) AscNumSetI(e());
  EXPECT_EQ(operand(empty), "sorted {}");
  s->setName("W");
  EXPECT_EQ(operand(s), "W");
}

}  // namespace
