#include "language/printer/printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/messages/error_handler.h"
#include "language/messages/exceptions.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/model.h"

namespace {

// Small expression classes with forms of their own, to drive the printer.
class TestExprI : public QorExtractableI {
  QOR_RTTI_DECL(TestExprI, QorExtractableI)
 public:
  TestExprI(QorEnvI* env, const char* name = nullptr) : QorExtractableI(env, name) {}
  void* extractToCP(QorAlgorithm) const override { return nullptr; }
  void* unextractFromCP(QorAlgorithm, void*) const override { return nullptr; }
  void* modifyCP(QorAlgorithm, void*) const override { return nullptr; }
  void visitSubExtractables(QorExtractableVisitor*) override {}
  void display(std::ostream& os) const override { os << "shown"; }
};

class LeafI : public TestExprI {
  QOR_RTTI_DECL(LeafI, TestExprI)
 public:
  LeafI(QorEnvI* env, const char* name) : TestExprI(env, name) {}
};

// Derives from a class with a form, has none itself.
class SubLeafI : public LeafI {
  QOR_RTTI_DECL(SubLeafI, LeafI)
 public:
  SubLeafI(QorEnvI* env, const char* name) : LeafI(env, name) {}
};

// Two levels below the form: the lookup does not climb that far.
class SubSubLeafI : public SubLeafI {
  QOR_RTTI_DECL(SubSubLeafI, SubLeafI)
 public:
  SubSubLeafI(QorEnvI* env, const char* name) : SubLeafI(env, name) {}
};

class BinaryI : public TestExprI {
  QOR_RTTI_DECL(BinaryI, TestExprI)
 public:
  BinaryI(QorEnvI* env, int op, const QorExtractableI* l, const QorExtractableI* r)
      : TestExprI(env), op(op), left(l), right(r) {}
  int op;
  const QorExtractableI* left;
  const QorExtractableI* right;
};

class Call1I : public TestExprI {
  QOR_RTTI_DECL(Call1I, TestExprI)
 public:
  Call1I(QorEnvI* env, const QorExtractableI* a) : TestExprI(env), a(a) {}
  const QorExtractableI* a;
};

class Call2I : public TestExprI {
  QOR_RTTI_DECL(Call2I, TestExprI)
 public:
  Call2I(QorEnvI* env, const QorExtractableI* a, const QorExtractableI* b) : TestExprI(env), a(a), b(b) {}
  const QorExtractableI* a;
  const QorExtractableI* b;
};

// Writes one number through printNumber.
class NumberI : public TestExprI {
  QOR_RTTI_DECL(NumberI, TestExprI)
 public:
  NumberI(QorEnvI* env, double v) : TestExprI(env), value(v) {}
  double value;
};

// Writes a missing text, which fails the stream.
class BrokenI : public TestExprI {
  QOR_RTTI_DECL(BrokenI, TestExprI)
 public:
  explicit BrokenI(QorEnvI* env) : TestExprI(env) {}
};

// Not an extractable.
class PlainI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(PlainI, QorRttiEnvObjectI)
 public:
  explicit PlainI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
};

void PrintLeaf(QorKalPrinterI* p, const QorRttiEnvObjectI* o) {
  p->printName(static_cast<const QorExtractableI*>(o));
}

void PrintBinary(QorKalPrinterI* p, const QorRttiEnvObjectI* o) {
  const BinaryI* b = static_cast<const BinaryI*>(o);
  int saved = p->pushOperator(b->op);
  p->print(static_cast<const QorRttiEnvObjectI*>(b->left));
  *p->getStream() << QorKalPrinterI::GetOperatorText(b->op);
  p->print(static_cast<const QorRttiEnvObjectI*>(b->right));
  p->popOperator(saved);
}

void PrintCall1(QorKalPrinterI* p, const QorRttiEnvObjectI* o) {
  p->printFunctionCall("abs", static_cast<const Call1I*>(o)->a);
}

void PrintCall2(QorKalPrinterI* p, const QorRttiEnvObjectI* o) {
  const Call2I* c = static_cast<const Call2I*>(o);
  p->printFunctionCall("f", c->a, c->b);
}

void PrintNumberForm(QorKalPrinterI* p, const QorRttiEnvObjectI* o) {
  p->printNumber(static_cast<const NumberI*>(o)->value);
}

void PrintBroken(QorKalPrinterI* p, const QorRttiEnvObjectI*) {
  *p->getStream() << "a";
  p->printString(nullptr);
  *p->getStream() << "lost";
}

// Forms added the way print-form sources add theirs.
const bool kRegistered = [] {
  QorKalPrinterRegistry::Add<LeafI>(&PrintLeaf);
  QorKalPrinterRegistry::Add<BinaryI>(&PrintBinary);
  QorKalPrinterRegistry::Add<Call1I>(&PrintCall1);
  QorKalPrinterRegistry::Add<Call2I>(&PrintCall2);
  QorKalPrinterRegistry::Add<NumberI>(&PrintNumberForm);
  QorKalPrinterRegistry::Add<BrokenI>(&PrintBroken);
  return true;
}();

// A comma decimal point and grouped thousands.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

class PrinterTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() { return env.getImpl(); }

  std::string number(double x, bool openUpper = false) {
    QorKalPrinterI p(e());
    std::ostringstream os;
    p.setStream(&os);
    p.setOpenUpperBound(openUpper);
    p.printNumber(x);
    p.setStream(nullptr);
    return os.str();
  }
  std::string text(const QorExtractableI* x) {
    QorKalPrinterI p(e());
    std::ostringstream os;
    p.print(os, x);
    return os.str();
  }
  std::string value(const QorKalObject& v, bool mapIndex) {
    QorKalPrinterI p(e());
    std::ostringstream os;
    if (mapIndex) {
      p.setStream(&os);
      p.printMapIndex(v);
      p.setStream(nullptr);
    } else {
      p.printOther(os, v);
    }
    return os.str();
  }
  const QorExtractableI* leaf(const char* name) { return new (e()) LeafI(e(), name); }
  const QorExtractableI* bin(int op, const QorExtractableI* l, const QorExtractableI* r) {
    return new (e()) BinaryI(e(), op, l, r);
  }

  QorEnv env;
};

TEST_F(PrinterTest, Numbers) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {3, "3"},
      {-3, "(-3)"},
      {0, "0"},
      {-0.0, "0"},
      {2.5, "2.5"},
      {-2.5, "(-2.5)"},
      {-0.25, "(-0.25)"},
      {0.1, "0.1"},
      {0.00125, "0.00125"},
      {1e-7, "1e-7"},
      {3.14159265, "3.14159265"},
      {123456.0, "123456"},
      {1e300, "1e+300"},
      {1e20, "1e+20"},
      {1e18, "1000000000000000000"},
      {-1e18, "(-1000000000000000000)"},
      {9007199254740991.0, "maxint"},
      {-9007199254740991.0, "-maxint"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
      {std::nan(""), "NaN"},
      {1.0 / 3.0, "0.333333333333333"},
  };
  for (const Case& c : cases) EXPECT_EQ(number(c.x), c.text) << c.x;
  EXPECT_EQ(number(-9007199254740991.0, true), "*");
  EXPECT_EQ(number(9007199254740991.0, true), "maxint");
}

TEST_F(PrinterTest, NumbersIgnoreTheStreamLocale) {
  QorKalPrinterI p(e());
  std::ostringstream os;
  os.imbue(std::locale(std::locale::classic(), new CommaPunct));
  p.print(os, new (e()) NumberI(e(), 2.5));
  os << "|";
  p.print(os, new (e()) NumberI(e(), 1234567));
  os << "|";
  p.printOther(os, QorKalObject(1234567L));
  os << "|";
  p.printOther(os, QorKalObject(0.5));
  EXPECT_EQ(os.str(), "2.5|1234567|1234567|0.5");
  // The stream's own punctuation comes back afterwards.
  EXPECT_EQ(std::use_facet<std::numpunct<char>>(os.getloc()).decimal_point(), ',');
  EXPECT_EQ(p.getStream(), nullptr);
}

TEST_F(PrinterTest, StringsAndSymbolsAreQuotedVerbatim) {
  QorKalPrinterI p(e());
  std::ostringstream os;
  p.setStream(&os);
  p.printString("a \"b\" \\n\tc");
  os << " ";
  p.printSymbol(e()->makeSymbol("Paris"));
  p.setStream(nullptr);
  EXPECT_EQ(os.str(), "\"a \"b\" \\n\tc\" \"Paris\"");
}

TEST_F(PrinterTest, NamesAreDenormalised) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"x", "x"},
      {"x(1)(2)", "x[1][2]"},
      {"ct({\"a\",1})", "ct[<\"a\",1>]"},
      {"y(\"NY\")", "y[\"NY\"]"},
  };
  QorKalPrinterI p(e());
  for (const Case& c : cases) {
    std::ostringstream os;
    p.printName(os, leaf(c.name));
    EXPECT_EQ(os.str(), c.text);
    EXPECT_EQ(text(leaf(c.name)), c.text);
  }
  // No name: the type name and the address.
  std::ostringstream os;
  const QorExtractableI* anonymous = leaf(nullptr);
  p.printName(os, anonymous);
  std::ostringstream expected;
  expected << "LeafI#" << static_cast<const void*>(anonymous);
  EXPECT_EQ(os.str(), expected.str());
}

TEST_F(PrinterTest, DispatchBaseAndFallbacks) {
  EXPECT_EQ(text(nullptr), "?");
  EXPECT_EQ(text(new (e()) SubLeafI(e(), "s(1)")), "s[1]");  // the direct base's form
  EXPECT_EQ(text(new (e()) SubSubLeafI(e(), "t")), " /*SubSubLeafI shown */ ");
  EXPECT_EQ(text(new (e()) TestExprI(e(), "u")), " /*TestExprI shown */ ");
  QorKalPrinterI p(e());
  std::ostringstream os;
  PlainI* plain = new (e()) PlainI(e());
  p.printOther(os, plain);
  p.printOther(os, static_cast<const QorRttiEnvObjectI*>(nullptr));
  EXPECT_EQ(os.str(), " /*PlainI*/ ?");
  delete plain;
  // A form registered on one printer replaces the shared one there only.
  QorKalPrinterI q(e());
  q.registerPrinter(LeafI::GetTypeIndex(), [](QorKalPrinterI* pr, const QorRttiEnvObjectI*) { *pr->getStream() << "L"; });
  std::ostringstream os2;
  q.print(os2, leaf("x"));
  EXPECT_EQ(os2.str(), "L");
  EXPECT_EQ(text(leaf("x")), "x");
}

TEST_F(PrinterTest, OperatorTable) {
  struct Case {
    int op;
    const char* text;
    int precedence;
  };
  const Case cases[] = {{0, "^", 100}, {1, "prod", 110}, {2, "*", 90},    {3, " / ", 90},   {7, "sum", 70},
                        {13, "-", 60}, {14, "+", 50},    {15, "-", 50},   {21, " == ", 30}, {31, " ! ", 22},
                        {32, " => ", 19}, {34, "all", 10}, {35, "_lowest_", 0}};
  for (const Case& c : cases) {
    EXPECT_STREQ(QorKalPrinterI::GetOperatorText(c.op), c.text);
    EXPECT_EQ(QorKalPrinterI::GetOperatorPrecedence(c.op), c.precedence);
  }
  EXPECT_THROW(QorKalPrinterI::GetOperatorText(36), QorKalAssertFailed);
  EXPECT_THROW(QorKalPrinterI::GetOperatorText(-2), QorKalAssertFailed);
}

TEST_F(PrinterTest, Precedence) {
  const QorExtractableI *a = leaf("a"), *b = leaf("b"), *c = leaf("c");
  const int plus = QorKalPrinterI::OP_PLUS, times = QorKalPrinterI::OP_TIMES;
  EXPECT_EQ(text(bin(times, a, bin(plus, b, c))), "a*(b+c)");
  EXPECT_EQ(text(bin(plus, a, bin(times, b, c))), "a+b*c");
  EXPECT_EQ(text(bin(plus, bin(plus, a, b), c)), "(a+b)+c");
  EXPECT_EQ(text(bin(plus, a, bin(plus, b, c))), "a+(b+c)");
  EXPECT_EQ(text(bin(QorKalPrinterI::OP_LE, bin(plus, a, b), c)), "a+b <= c");
  EXPECT_EQ(text(bin(times, new (e()) Call1I(e(), bin(plus, a, b)), c)), "abs(a+b)*c");
  EXPECT_EQ(text(bin(times, new (e()) Call2I(e(), bin(plus, a, b), c), a)), "f((a+b),c)*a");
  // A negative number in a product keeps its own parentheses only.
  EXPECT_EQ(text(bin(times, new (e()) NumberI(e(), -2), a)), "(-2)*a");
}

TEST_F(PrinterTest, PushAndPopWriteTheParentheses) {
  QorKalPrinterI p(e());
  std::ostringstream os;
  p.setStream(&os);
  EXPECT_EQ(p.pushOperator(QorKalPrinterI::OP_PLUS), -1);  // top level: nothing
  int inner = p.pushOperator(QorKalPrinterI::OP_PLUS);       // same precedence: "("
  EXPECT_EQ(inner, QorKalPrinterI::OP_PLUS);
  p.popOperator(inner);
  p.popOperator(-1);
  EXPECT_EQ(p.getCurrentOperator(), -1);
  int saved = p.pushOperator(QorKalPrinterI::OP_LOWEST);
  p.pushOperator(QorKalPrinterI::OP_PLUS);  // under the lowest context: nothing
  p.popOperator(saved);
  p.setStream(nullptr);
  EXPECT_EQ(os.str(), "()");
}

TEST_F(PrinterTest, ConstraintLabelsAndNames) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorRange labelled = x <= 4.0;
  labelled.getImpl()->setStringProperty("__KAL_label", "cap");
  labelled.getImpl()->setName("ct(1)");
  QorRange named = x <= 5.0;
  named.getImpl()->setName("ct(2)");
  QorRange bare = x <= 6.0;
  auto form = [](QorKalPrinterI* p, const QorRttiEnvObjectI*) { *p->getStream() << "body"; };
  QorKalPrinterI p(e());
  p.registerPrinter(labelled.getImpl()->getTypeIndex(), form);
  auto show = [&](const QorRange& r) {
    std::ostringstream os;
    p.print(os, r.getImpl());
    return os.str();
  };
  EXPECT_EQ(show(labelled), "cap: body");
  EXPECT_EQ(show(named), "ct[2]= body");
  EXPECT_EQ(show(bare), "body");
  p.setPrintConstraintLabels(false);
  EXPECT_EQ(show(labelled), "body");
  EXPECT_EQ(show(named), "body");
}

TEST_F(PrinterTest, LanguageValues) {
  QorSymbolI* sym = e()->makeSymbol("Rome");
  const QorKalObject symbol(QorObjectBase::Symbol, sym);
  const QorKalObject object(QorObjectBase::Object, const_cast<QorExtractableI*>(leaf("z(3)")));
  const QorKalObject combined = QorKalObject::FromWord((QorObjectBase::Type)(QorObjectBase::Num | QorObjectBase::Index), 7);
  struct Case {
    QorKalObject v;
    const char* asIndex;
    const char* asValue;
  };
  const Case cases[] = {
      {QorKalObject(4L), "4", "4"},
      {QorKalObject(-4L), "(-4)", "-4"},
      {QorKalObject(2.5), "2.5", "2.5"},
      {QorKalObject(3.14159265), "3.14159265", "3.14159"},  // values use the stream's precision
      {QorKalObject("a b"), "\"a b\"", "a b"},
      {symbol, "\"Rome\"", "Rome"},
      {object, "z[3]", "z[3]"},
      {combined, "7", "7"},
      {QorKalObject(), "?", "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value(c.v, true), c.asIndex);
    EXPECT_EQ(value(c.v, false), c.asValue);
  }
  const QorKalObject badTuple = QorKalObject::FromWord((QorObjectBase::Type)(QorObjectBase::Tuple | QorObjectBase::Map), 0);
  EXPECT_THROW(value(badTuple, true), QorWrongUsage);
  EXPECT_THROW(value(badTuple, false), QorWrongUsage);
}

TEST_F(PrinterTest, ArraysSlotsAndExtensionSets) {
  QorKalPrinterI p(e());
  std::ostringstream os;
  p.setStream(&os);
  QorExtractableArray arr(env, 0);
  arr.add(QorExtractable(const_cast<QorExtractableI*>(leaf("a"))));
  arr.add(QorExtractable(const_cast<QorExtractableI*>(leaf("b"))));
  p.print(arr);
  os << " ";
  p.printFunctionCall("max", arr);
  os << " ";
  p.printArraySlot(leaf("cost"), QorKalObject("NY"));
  os << " ";
  QorMapIndexArray values(e(), 0);
  values.add(QorKalObject(1L));
  values.add(QorKalObject(2.5));
  values.add(QorKalObject("s"));
  p.printExtensionSet(values);
  p.setStream(nullptr);
  EXPECT_EQ(os.str(), "[a, b] max(a,b) cost[\"NY\"] {1,2.5,\"s\"}");
  values.end();
  arr.end();
}

TEST_F(PrinterTest, Qualifiers) {
  QorKalPrinterI p(e());
  std::ostringstream os;
  p.setStream(&os);
  QorExtractableList filters;
  p.printQualifier(leaf("i"), leaf("I"), filters);
  os << "|";
  filters.append(e(), const_cast<QorExtractableI*>(bin(QorKalPrinterI::OP_LE, leaf("i"), leaf("n"))));
  filters.append(e(), const_cast<QorExtractableI*>(bin(QorKalPrinterI::OP_PLUS, leaf("i"), leaf("j"))));
  p.printQualifier(leaf("i"), leaf("I"), filters);
  p.setStream(nullptr);
  filters.clear();
  EXPECT_EQ(os.str(), "i in I|i in I: i <= n, i+j");
}

TEST_F(PrinterTest, FailedStreamGetsTheWarning) {
  std::ostringstream os;
  QorKalPrinterI p(e());
  p.print(os, new (e()) BrokenI(e()));
  EXPECT_EQ(os.str(), "a\"\n*** WARNING: some characters might be lost\n");
  EXPECT_TRUE(os.good());
}

TEST_F(PrinterTest, ErrorHandlerHook) {
  QorKalInstallPrinterHooks();
  ASSERT_NE(QorKalErrorHandlerI::_extractablePrinter, nullptr);
  std::ostringstream os;
  QorKalErrorHandlerI::_extractablePrinter(os, bin(QorKalPrinterI::OP_PLUS, leaf("x(1)"), leaf("y")));
  EXPECT_EQ(os.str(), "x[1]+y");
  QorKalErrorHandlerI::_extractablePrinter = nullptr;
}

// A generator over nothing in particular, for the forall below.
class EmptyGeneratorI : public QorGeneratorI {
  QOR_RTTI_DECL(EmptyGeneratorI, QorGeneratorI)
 public:
  explicit EmptyGeneratorI(QorEnvI* env) : QorGeneratorI(env) {}
  void* getIndexKey() const override { return nullptr; }
  bool generatesDuplicates() const override { return false; }
  void* getDiscreteDataCollection() const override { return nullptr; }
  void display(std::ostream& os) const override { os << "i in I"; }
};

// Stands for the environment's expander settings.
long gInstanceLimit = 9007199254740991;
std::vector<std::string> gSetups;
long FakeExpanderSetup(QorEnvI*, long forallBudget, long aggregateBudget, long limit) {
  gSetups.push_back(std::to_string(forallBudget) + "," + std::to_string(aggregateBudget) + "," + std::to_string(limit));
  long previous = gInstanceLimit;
  gInstanceLimit = limit;
  return previous;
}

// A forall that counts its expansions and makes a fixed number of members.
class CountingForAllI : public QorForAllI {
 public:
  CountingForAllI(QorEnvI* env, QorComprehensionI* comp, QorConstraintI* body, long members)
      : QorForAllI(env, comp, body), members(members) {}
  void expandTo(QorModelI* model, const char* property, const char* name) const override {
    ++expansions;
    lastName = name ? name : "";
    EXPECT_STREQ(property, "__KAL_label");
    QorNumVar v(getEnv(), 0, 1, QORFLOAT, "v");
    for (long i = 0; i < members && i < gInstanceLimit; ++i) model->add((v <= (double)i).getImpl());
  }
  long members;
  mutable int expansions = 0;
  mutable std::string lastName;
};

TEST_F(PrinterTest, ForAllRangesExpandOncePerForAll) {
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorRange body = x <= 1.0;
  QorGeneratorI* g = new (e()) EmptyGeneratorI(e());
  QorComprehensionI* comp = QorComprehensionI::Make(e(), 1, &g);
  auto* forall = new (e()) CountingForAllI(e(), comp, body.getImpl(), 600);
  QorForAllRangeI* first = new (e()) QorForAllRangeI(e(), forall, 2, "ct(3)");
  QorForAllRangeI* unnamed = new (e()) QorForAllRangeI(e(), forall, 7);
  QorForAllRangeI* far = new (e()) QorForAllRangeI(e(), forall, 550);
  QorForAllRangeI* byProperty = new (e()) QorForAllRangeI(e(), forall, 0);
  byProperty->setIntProperty("__KAL_position", 4);

  QorKalPrinterI::_expanderSetup = &FakeExpanderSetup;
  QorKalPrinterI p(e());
  QorConstraintI* c = p.getExpandedForAllRange(first);
  EXPECT_EQ(gSetups, (std::vector<std::string>{"1313,0,501", "1313,0,9007199254740991"}));
  EXPECT_EQ(gInstanceLimit, 9007199254740991);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(forall->lastName, "ct");
  std::ostringstream os;
  c->display(os);
  EXPECT_NE(os.str().find("2"), std::string::npos);
  EXPECT_NE(p.getExpandedForAllRange(unnamed), nullptr);
  EXPECT_EQ(unnamed->getName(), nullptr);  // its temporary name is gone again
  EXPECT_EQ(p.getExpandedForAllRange(far), nullptr);  // beyond the 501 kept instances
  EXPECT_EQ(p.getExpandedForAllRange(byProperty), p.getExpandedForAllRange(new (e()) QorForAllRangeI(e(), forall, 4)));
  EXPECT_EQ(forall->expansions, 1);
  EXPECT_EQ(p.getExpandedForAllRange(nullptr), nullptr);
  // An unnamed range seen first gets its address as the expansion name.
  QorKalPrinterI q(e());
  EXPECT_NE(q.getExpandedForAllRange(unnamed), nullptr);
  EXPECT_EQ(forall->expansions, 2);
  EXPECT_EQ(forall->lastName, std::to_string((int)(intptr_t)unnamed));
  EXPECT_EQ(unnamed->getName(), nullptr);
  QorKalPrinterI::_expanderSetup = nullptr;
  // Without the expander's settings every member is kept.
  QorKalPrinterI all(e());
  EXPECT_NE(all.getExpandedForAllRange(far), nullptr);
}

}  // namespace
