#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "modelling/collections/set.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/diff.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/conversion.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/operators.h"
#include "modelling/expr/semicont.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"
#include "modelling/xml/xml_context.h"
#include "modelling/xml/xml_exceptions.h"
#include "modelling/xml/xml_vocabulary.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A class of its own, derived from a registered one: it has no serializer.
class OwnVarI : public QorNumVarI {
  QOR_RTTI_DECL(OwnVarI, QorNumVarI)
 public:
  explicit OwnVarI(QorEnvI* env) : QorNumVarI(env, 0.0, 1.0, QORFLOAT, "own") { OwnVarI::InitTypeIndex(); }
};

class XmlSerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string base = ::testing::TempDir() + "xml_serial_" + std::to_string(reinterpret_cast<uintptr_t>(this));
    fileA = base + "_a.xml";
    fileB = base + "_b.xml";
  }
  void TearDown() override {
    std::remove(fileA.c_str());
    std::remove(fileB.c_str());
    env.end();
  }

  // Writes model, reads it into a fresh model, writes that again: both
  // documents must be the same text, node for node.
  std::string roundTrip(QorModel model, QorModel* readBack = nullptr, bool sameText = true) {
    QorXmlContext writeContext(env);
    writeContext.setWriteMode(1);
    EXPECT_TRUE(writeContext.writeModel(model, fileA.c_str())) << writeContext.getWriteError();
    writeContext.end();
    QorXmlContext readContext(env);
    QorModel copy(env);
    EXPECT_TRUE(readContext.readModel(copy, fileA.c_str()));
    readContext.end();
    QorXmlContext again(env);
    again.setWriteMode(1);
    EXPECT_TRUE(again.writeModel(copy, fileB.c_str())) << again.getWriteError();
    again.end();
    std::string a = slurp(fileA);
    if (sameText) EXPECT_EQ(a, slurp(fileB));
    if (readBack) *readBack = copy;
    return a;
  }

  QorEnv env;
  std::string fileA, fileB;
};

TEST(XmlText, NumbersAtDefaultAndFixedPrecision) {
  QorEnv env;
  QorXmlWriter w(env, "Root", nullptr);
  struct Case {
    double x;
    const char* text;
  } cases[] = {{0, "0"},
               {-0.0, "0"},
               {1, "1"},
               {-2.5, "-2.5"},
               {0.1, "0.1"},
               {1.0 / 3, "0.333333333333333"},
               {2.0 / 3, "0.666666666666667"},
               {123.456, "123.456"},
               {1e14, "100000000000000"},
               {1e15, "1e+15"},
               {1.234567890123456e15, "1.23456789012346e+15"},
               {0.000001, "0.000001"},
               {0.00000015, "1.5e-7"},
               {1e-300, "1e-300"},
               {kInf, "Infinity"},
               {-kInf, "-Infinity"},
               {std::nan(""), "?"}};
  for (const Case& c : cases) EXPECT_EQ(w->num(c.x), c.text) << c.x;
  w->setNumPrecision(3);
  EXPECT_EQ(w->num(2.5), "2.500");
  EXPECT_EQ(w->num(-1), "-1.000");
  w->setNumPrecision(0);
  EXPECT_EQ(w->getNumPrecision(), -1);
  EXPECT_EQ(QorXmlWriterI::integer(9007199254740991L), "Infinity");
  EXPECT_EQ(QorXmlWriterI::integer(-9007199254740991L), "-Infinity");
  EXPECT_EQ(QorXmlWriterI::integer(9007199254740990L), "9007199254740990");
  w.end();
  env.end();
}

TEST(XmlText, ArraysAndSetsPrintAndParse) {
  QorEnv env;
  QorXmlWriter w(env, "Root", nullptr);
  QorXmlReader r(env, nullptr);
  QorIntArray eleven(env, 0);
  for (long i = 1; i <= 11; ++i) eleven.add(i);
  char* text = w->IntArray2String(eleven);
  EXPECT_STREQ(text, "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10,\n11]");
  w->deleteAllocatedMemory(text);
  QorNumArray nums(env, 0);
  for (long i = 1; i <= 11; ++i) nums.add(i + 0.5);
  text = w->NumArray2String(nums);
  EXPECT_EQ(std::string(text).find('\n'), std::string::npos);
  w->deleteAllocatedMemory(text);
  text = w->IntArray2String(QorIntArray(env, 0));
  EXPECT_STREQ(text, "[]");
  w->deleteAllocatedMemory(text);
  text = w->IntArray2String(QorIntArray());
  EXPECT_STREQ(text, "");
  w->deleteAllocatedMemory(text);

  struct Case {
    const char* text;
    long size;
  } cases[] = {{" [ 1 , 2 ] ", 2}, {"[1;2]", 1}, {"1, 2", 0}, {"[]", 0}, {"[1, x, 3]", 1}, {"[1, 2", 2}};
  for (const Case& c : cases) {
    QorIntArray a = r->string2IntArray(c.text);
    EXPECT_EQ(a.getSize(), c.size) << c.text;
    a.end();
  }
  QorIntSetI* set = new (env.getImpl()) QorIntSetI(env.getImpl(), true);
  for (long v : {3, 1, 2}) set->addWithoutCheck(v);
  text = w->IntSet2String(set);
  delete set;
  EXPECT_STREQ(text, "{ 3, 1, 2 }");
  QorIntSetI* back = r->string2IntSet(text);
  ASSERT_EQ(back->getSize(), 3);
  EXPECT_EQ(back->getValue(0), 3);
  EXPECT_EQ(back->getValue(2), 2);
  delete back;
  w->deleteAllocatedMemory(text);
  QorIntSetI* empty = new (env.getImpl()) QorIntSetI(env.getImpl(), true);
  text = w->IntSet2String(empty);
  delete empty;
  EXPECT_STREQ(text, "{ }");
  w->deleteAllocatedMemory(text);
  EXPECT_EQ(QorXmlReaderI::string2Int("Infinity"), 9007199254740991L);
  EXPECT_EQ(QorXmlReaderI::string2Num("-Infinity"), -kInf);
  EXPECT_EQ(QorXmlReaderI::string2Num("abc"), 0);
  w.end();
  r.end();
  env.end();
}

TEST(XmlIds, ManagerAndHandler) {
  QorEnv env;
  {
  QorXmlIdManager ids(env.getImpl());
  int a, b;
  long absent;
  EXPECT_EQ(ids.hasId(&a, absent), -1);
  EXPECT_EQ(absent, 1);
  EXPECT_EQ(ids.getId(&a, absent), 1);
  EXPECT_EQ(ids.getId(&b, absent), 2);
  EXPECT_EQ(ids.getId(&a, absent), 1);
  EXPECT_EQ(absent, 0);
  ids.clear();
  EXPECT_EQ(ids.getId(&b, absent), 1);

  QorXmlObjectHandler handler(env.getImpl());
  handler.addLink2Obj(5, &a);
  EXPECT_EQ(handler.getSize(), 6);
  EXPECT_FALSE(handler.isValidId(3));
  EXPECT_TRUE(handler.isValidId(5));
  EXPECT_EQ(handler.getObjectById(9), nullptr);
  EXPECT_FALSE(handler.isValidId(-1));
  EXPECT_THROW(handler.getObjectById(-1), QorWrongUsage);
  EXPECT_THROW(handler.addLink2Obj(-1, &a), QorWrongUsage);
  }
  env.end();
}

TEST(XmlRegistry, TagsAndLimits) {
  QorEnv env;
  QorXmlContext context(env);
  QorXmlContextI* c = context.getImpl();
  EXPECT_NE(c->getFunctFromHash(QorTagHolder("intLt", env.getImpl())), nullptr);
  EXPECT_EQ(c->getFunctFromHash(QorTagHolder("intModulo", env.getImpl())), nullptr);
  EXPECT_EQ(c->getFunctFromHash(QorTagHolder("rangeArray", env.getImpl())), nullptr);
  EXPECT_NE(c->getFunctFromHashArray(QorTagHolder("rangeArray", env.getImpl())), nullptr);
  EXPECT_EQ(std::string(c->getFunctFromRttiArray(QorDiffI::GetTypeIndex())->getTag()), "numNeq");
  EXPECT_EQ(c->getFunctFromRttiArray(1L << 20), nullptr);
  EXPECT_THROW(c->registerXML(QorNumVarI::GetTypeIndex(), c->getFunctFromHash(QorTagHolder("range", env.getImpl()))),
               QorXmlregisterTypeIndex);
  std::string tag256(256, 'a'), tag257(257, 'a');
  EXPECT_NO_THROW(QorTagHolder(tag256.c_str(), env.getImpl()));
  try {
    QorTagHolder(tag257.c_str(), env.getImpl());
    ADD_FAILURE() << "no exception";
  } catch (QorXmlStrLen* e) {
    EXPECT_STREQ(e->getMessage(), "XML are limited to 256 characters");
    delete e;
  }
  EXPECT_FALSE(context.setWriteMode(0));
  EXPECT_EQ(context.getWriteMode(), -1);
  EXPECT_TRUE(context.setWriteMode(1));
  EXPECT_EQ(context.getChildIdReadError(), -1);
  context.end();
  context.end();
  EXPECT_THROW(context.getWriteMode(), QorWrongUsage);
  env.end();
}

TEST_F(XmlSerialTest, VariablesObjectiveAndRangesRoundTrip) {
  QorModel model(env, "m");
  QorNumVar x(env, 0, kInf, QORFLOAT, "x");
  QorIntVar i(env, -9007199254740991L, 9007199254740991L, "i");
  QorBoolVar b(env, "b");
  QorIntVar e(env, QorIntArray(env, 3, 1L, 3L, 5L), "e");
  model.add(x);
  model.add(QorRange(env, -kInf, 2 * x + 3 * i - b, 5, "c1"));
  model.add(QorRange(env, 1, x + e, kInf));
  model.add(QorObjective(env, x + 2 * i, QorObjective::Maximize, "obj"));
  QorModel copy;
  std::string text = roundTrip(model, &copy);
  EXPECT_NE(text.find("<Modeler name=\"m\" version=\"1.0a\">"), std::string::npos);
  EXPECT_NE(text.find("<numVar name=\"x\" Id=\"1\">"), std::string::npos);
  EXPECT_NE(text.find("<floatDomain lowerbound=\"0\" upperbound=\"Infinity\"/>"), std::string::npos);
  EXPECT_NE(text.find("<intDomain lowerbound=\"-Infinity\" upperbound=\"Infinity\"/>"), std::string::npos);
  EXPECT_NE(text.find("<numVar RefId=\"1\"/>"), std::string::npos);
  EXPECT_NE(text.find("sense=\"Maximize\""), std::string::npos);
  EXPECT_NE(text.find("intEnumeratedVar"), std::string::npos);
  // The first object read is the very operand of the next ones.
  QorModelI::Iterator it(copy.getImpl());
  QorExtractableI* first = *it;
  ASSERT_TRUE(first->isType(QorNumVarI::GetTypeInfo()));
  EXPECT_STREQ(first->getName(), "x");
  ++it;
  ASSERT_TRUE((*it)->isType(QorRangeI::GetTypeInfo()));
  QorRangeI* r = static_cast<QorRangeI*>(*it);
  EXPECT_EQ(r->getUB(), 5);
  EXPECT_EQ(r->getLB(), -kInf);
  bool usesX = false;
  for (QorNumLinExprTermI* t = r->getExpr()->getFirstTerm(); t; t = t->getNext()) usesX |= t->getVar() == first;
  EXPECT_TRUE(usesX);
}

TEST_F(XmlSerialTest, ComparisonsAndNotEqualForms) {
  QorModel model(env);
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorIntVar i(env, 0, 10, "i"), j(env, 0, 10, "j");
  model.add(QorConstraint(new (env.getImpl()) QorNumGTI(env.getImpl(), i.getImpl(), j.getImpl())));
  model.add(QorConstraint(new (env.getImpl()) QorNumLTI(env.getImpl(), i.getImpl(), x.getImpl())));
  model.add(QorConstraint(new (env.getImpl()) QorNumEqI(env.getImpl(), x.getImpl(), j.getImpl(), "eq")));
  model.add(QorConstraint(new (env.getImpl()) QorDiffI(env.getImpl(), i.getImpl(), j.getImpl())));
  // Every variable counts as an integer expression; a sum with a fraction does not.
  QorNumExprArg half = x + 0.5;
  model.add(QorConstraint(new (env.getImpl()) QorDiffI(env.getImpl(), i.getImpl(), half.getImpl())));
  QorConstraint cst(new (env.getImpl()) QorDiffI(env.getImpl(), i.getImpl(), 3.0));
  model.add(cst);
  model.add(cst);
  model.add(QorConstraint(new (env.getImpl()) QorDiffI(env.getImpl(), half.getImpl(), 2.5)));
  std::string text = roundTrip(model);
  for (const char* tag : {"<intGt", "<intLt", "<numEq name=\"eq\"", "<intNeq", "<numNeq", "<intNeqCst",
                          "<intNeqCst RefId=", "<numNeqCst", "cst=\"2.5\""})
    EXPECT_NE(text.find(tag), std::string::npos) << tag;
}

TEST_F(XmlSerialTest, QuadraticAndNonLinearSums) {
  QorModel model(env);
  QorNumVar x(env, 0, 10, QORFLOAT, "x"), y(env, 0, 10, QORFLOAT, "y");
  QorNumExpr sum = 2 * x - y + 5;
  sum += 3 * x * y;
  model.add(QorObjective(env, sum, QorObjective::Minimize));
  // The non-linear items come back as one expression, their sum: the same
  // terms and constant, not the same structure.
  QorModel copy;
  std::string text = roundTrip(model, &copy, false);
  EXPECT_NE(text.find("numQuadExprTerm coef=\"3\""), std::string::npos) << text;
  QorObjectiveI* o = static_cast<QorObjectiveI*>(*QorModelI::Iterator(copy.getImpl()));
  QorNumLinTermI* e = o->getExpr();
  EXPECT_EQ(e->getConstant(), 5);
  EXPECT_EQ(e->getNumTerms(), 2);
  ASSERT_TRUE(e->hasExprs());
  std::ostringstream shown;
  o->display(shown);
  EXPECT_NE(shown.str().find("(3 * y * x)"), std::string::npos) << shown.str();
}

TEST_F(XmlSerialTest, SemiContinuousAndConversion) {
  QorModel model(env);
  QorSemiContVar s(new (env.getImpl()) QorSemiContVarI(env.getImpl(), 5, 10, QORFLOAT, "s"));
  model.add(s);
  QorNumVarArray vars(env, 0);
  vars.add(QorNumVar(env, 0, 4, QORFLOAT, "v"));
  model.add(QorConversion(env, vars, QORINT));
  std::string text = roundTrip(model);
  EXPECT_NE(text.find("<semiContVar name=\"s\" Id=\"1\" type=\"float\" bd=\"5\" sclb=\"0\" upperbound=\"10\"/>"),
            std::string::npos) << text;
  EXPECT_NE(text.find("<conversion"), std::string::npos);
  EXPECT_NE(text.find("<numVarArray Id="), std::string::npos);
}

TEST_F(XmlSerialTest, WriteModesAndWriteErrors) {
  QorModel model(env);
  QorModel inner(env, "inner");
  model.add(QorNumVar(env, 0, 1, QORFLOAT, "x"));
  model.add(QorNumVar(new (env.getImpl()) OwnVarI(env.getImpl())));
  QorXmlContext context(env);
  EXPECT_FALSE(context.writeModel(model, nullptr));
  ASSERT_TRUE(context.writeModel(model, fileA.c_str()));
  EXPECT_NE(slurp(fileA).find("<Unknown name=\"OwnVarI\"/>"), std::string::npos);
  std::remove(fileA.c_str());
  context.setWriteMode(1);
  EXPECT_FALSE(context.writeModel(model, fileA.c_str()));
  EXPECT_STREQ(context.getWriteError(), "OwnVarI");
  std::ifstream none(fileA);
  EXPECT_FALSE(none.is_open());
  context.end();
}

TEST_F(XmlSerialTest, ReadErrorsAreReportedNotCrashed) {
  QorXmlContext context(env);
  struct Case {
    const char* text;
    int outcome;  // 0 false, 1 true, 2 bad version, 3 no root
  } cases[] = {
      {"<Root><Modeler/></Root>", 0},
      {"<root><Modeler version=\"1.0a\"/></root>", 0},
      {"<Root><Modeler version=\"1.0\"/></Root>", 2},
      {"<Root><Modeler version=\"1.0a\"><Unknown name=\"Q\"/></Modeler></Root>", 1},
      {"<Root><Modeler version=\"1.0a\"><Unknown name=\"Q\" Id=\"4\"/></Modeler></Root>", 0},
      {"<Root><Modeler version=\"1.0a\"><numVar Id=\"1\"/></Modeler></Root>", 0},
      {"<Root><Modeler version=\"1.0a\"><range Id=\"2\"><expr><numVar RefId=\"9\"/></expr></range></Modeler></Root>", 0},
      {"<Root><Modeler version=\"1.0a\"><numVar RefId=\"3\"/></Modeler></Root>", 0},
      {"<Root><Modeler version=\"1.0a\"><numLinTerm Id=\"1\"><linearpart><numLinearVar coef=\"2\"/></linearpart>"
       "</numLinTerm></Modeler></Root>",
       4},
      {"<Root><Modeler", 3},
      {"", 3},
  };
  for (const Case& c : cases) {
    QorModel m(env);
    std::istringstream in(c.text);
    switch (c.outcome) {
      case 0: EXPECT_FALSE(context.readModel(m, in)) << c.text; break;
      case 1: EXPECT_TRUE(context.readModel(m, in)) << c.text; break;
      case 2: EXPECT_THROW(context.readModel(m, in), QorXmlCheckVersion) << c.text; break;
      case 3: EXPECT_THROW(context.readModel(m, in), QorXmlContextNoRoot) << c.text; break;
      case 4: EXPECT_THROW(context.readModel(m, in), QorWrongUsage) << c.text; break;
    }
  }
  // The last failure, a syntax error, is located.
  EXPECT_TRUE(context.getImpl()->getParseError().isSet());
  EXPECT_EQ(context.getImpl()->getParseError().line, 1);
  EXPECT_EQ(context.getChildIdReadError(), 4);
  EXPECT_STREQ(context.getChildTagReadError(), "Unknown");
  EXPECT_EQ(context.getParentIdReadError(), 2);
  EXPECT_THROW(context.readModel(QorModel(env), "/nonexistent/dir/file.xml"), QorXmlContextOpenDocument);
  context.end();
}

TEST_F(XmlSerialTest, SolutionWrittenWithModelIdentifiersAndReadBack) {
  QorModel model(env);
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorIntVar i(env, 0, 9, "i");
  QorBoolVar b(env, "b");
  QorObjective obj(env, x + i, QorObjective::Minimize, "obj");
  model.add(x);
  model.add(i);
  model.add(b);
  model.add(obj);
  QorSolution solution(env, "best");
  solution.setValue(x, 2.5);
  solution.setValue(i, 7L);
  solution.setValue(b, 1L);
  solution.setValue(obj, 9.5);
  QorXmlContext out(env);
  ASSERT_TRUE(out.writeModelAndSolution(model, fileA.c_str(), solution, fileB.c_str()));
  out.end();
  std::string text = slurp(fileB);
  EXPECT_NE(text.find("<Solution name=\"best\" version=\"1.0a\">"), std::string::npos) << text;
  EXPECT_NE(text.find("objecttype=\"intVar\" name=\"i\" Id=\"2\""), std::string::npos) << text;
  EXPECT_NE(text.find("solutionvalue=\"9.5\""), std::string::npos);

  QorXmlContext in(env);
  QorModel copy(env);
  QorSolution back(env);
  ASSERT_TRUE(in.readModelAndSolution(copy, fileA.c_str(), back, fileB.c_str()));
  QorModelI::Iterator it(copy.getImpl());
  QorNumVarI* rx = static_cast<QorNumVarI*>(*it);
  ++it;
  QorNumVarI* ri = static_cast<QorNumVarI*>(*it);
  EXPECT_EQ(back.getValue(QorNumVar(rx)), 2.5);
  EXPECT_EQ(back.getValue(QorIntVar(ri)), 7);
  in.end();
  // A fresh context knows no model objects.
  QorXmlContext fresh(env);
  QorSolution other(env);
  EXPECT_THROW(fresh.readSolution(other, fileB.c_str()), QorXmlReadRefNotInMemory);
  fresh.end();
  solution.end();
  back.end();
  other.end();
}

}  // namespace

#include "modelling/expr/func_nodes.h"
#include "modelling/expr/minmax_arrays.h"
#include "modelling/expr/nodes.h"

namespace {

TEST_F(XmlSerialTest, ArithmeticAndFunctionNodesRoundTrip) {
  QorEnvI* e = env.getImpl();
  QorNumVar x(env, 0, 10, QORFLOAT, "x");
  QorIntVar i(env, 1, 10, "i"), j(env, 1, 10, "j");
  QorNumVarI* xi = x.getImpl();
  QorNumVarI* ii = i.getImpl();
  QorNumVarI* ji = j.getImpl();
  QorIntExprArray ints(env, 0);
  ints.add(i);
  ints.add(j);
  QorNumExprI* nodes[] = {
      new (e) QorNumTimesI(e, xi, ii),          new (e) QorIntTimesI(e, ii, ji),
      new (e) QorIntModuloI(e, ii, ji),         new (e) QorNumPowerI(e, xi, ii),
      new (e) QorNumTimesCstI(e, xi, 3.5),      new (e) QorIntRecDivCstI(e, ii, 10),
      new (e) QorIntModuloCstI(e, ii, 3),       new (e) QorNumRecPowerCstI(e, xi, 2),
      new (e) QorNumMinI(e, xi, xi),            new (e) QorIntMaxCstI(e, ii, 4),
      new (e) QorNumAbsI(e, xi),                new (e) QorIntSquareI(e, ii),
      new (e) QorLogI(e, xi),                   new (e) QorNumToIntI(e, xi),
      new (e) QorIntMinArrayI(e, ints),
  };
  QorModel model(env);
  // Not-equal keeps its operand as it is (comparisons wrap theirs in sums).
  for (QorNumExprI* node : nodes) model.add(QorConstraint(new (e) QorDiffI(e, node, 0.0)));
  std::string text = roundTrip(model);
  for (const char* tag : {"<numTimes", "<intTimes", "<intMoudulo", "<numPower", "<numTimesCst", "cst=\"3.5\"",
                          "<intRecDivCst", "<intModuloCst", "<numRecPowerCst", "<numMin", "<intMaxCst", "<numAbs",
                          "<intSquare", "<log", "<numToInt", "<intMinArray", "<exprarray>", "<intExprArray Id="})
    EXPECT_NE(text.find(tag), std::string::npos) << tag;
  // Both operands of min(x, x): the full element, then a reference.
  size_t min = text.find("<numMin Id=");
  EXPECT_NE(text.find("<rightexpr>\n", min), std::string::npos);
}

TEST_F(XmlSerialTest, ReadOnlyArithmeticForms) {
  const char* doc =
      "<Root><Modeler version=\"1.0a\">"
      "<intVar name=\"a\" Id=\"1\"><intDomain lowerbound=\"0\" upperbound=\"5\"/></intVar>"
      "<intVar name=\"b\" Id=\"2\"><intDomain lowerbound=\"0\" upperbound=\"5\"/></intVar>"
      "<intLe Id=\"3\"><expr1><intOpposite Id=\"4\"><expr><intVar RefId=\"1\"/></expr></intOpposite></expr1>"
      "<expr2><intSum Id=\"5\"><exprarray><intExprArray Id=\"6\"><intVar RefId=\"1\"/><intVar RefId=\"2\"/>"
      "</intExprArray></exprarray></intSum></expr2></intLe>"
      "<numLe Id=\"7\"><expr1><intModulo Id=\"8\"><leftexpr><intVar RefId=\"1\"/></leftexpr>"
      "<rightexpr><intVar RefId=\"2\"/></rightexpr></intModulo></expr1><expr2><intVar RefId=\"2\"/></expr2></numLe>"
      "</Modeler></Root>";
  QorXmlContext context(env);
  QorModel m(env);
  std::istringstream in(doc);
  EXPECT_FALSE(context.readModel(m, in));  // "intModulo" is not a tag of the format
  EXPECT_EQ(context.getParentIdReadError(), 7);
  std::string fixed(doc);
  fixed.replace(fixed.find("<intModulo"), 10, "<intMoudulo");
  fixed.replace(fixed.find("</intModulo>"), 12, "</intMoudulo>");
  std::istringstream again(fixed);
  QorModel m2(env);
  EXPECT_TRUE(context.readModel(m2, again));
  std::ostringstream shown;
  for (QorModelI::Iterator it(m2.getImpl()); it.ok(); ++it) (*it)->display(shown), shown << "\n";
  EXPECT_NE(shown.str().find("-1 * a"), std::string::npos) << shown.str();
  context.end();
}

}  // namespace

#include "modelling/constraints/alldiff.h"
#include "modelling/constraints/box.h"
#include "modelling/constraints/global_constraints.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/table_constraints.h"
#include "modelling/expr/count_nodes.h"
#include "modelling/expr/element.h"
#include "modelling/objects/sos.h"
#include "modelling/setvars/set_constraints.h"
#include "modelling/setvars/set_vars.h"

namespace {

TEST_F(XmlSerialTest, LogicalGlobalAndSetConstraintsRoundTrip) {
  QorEnvI* e = env.getImpl();
  QorIntVar i(env, 0, 5, "i"), j(env, 0, 5, "j"), k(env, 0, 5, "k");
  QorIntExprArray ijk(env, 0);
  ijk.add(i);
  ijk.add(j);
  ijk.add(k);
  QorIntVarArray vars(env, 0);
  vars.add(i);
  vars.add(j);
  QorIntArray values(env, 3, 1L, 3L, 5L);
  QorConstraintI* le = new (e) QorNumLeI(e, i.getImpl(), j.getImpl());
  QorConstraintI* ge = new (e) QorNumGeI(e, j.getImpl(), k.getImpl());
  QorAndI* both = new (e) QorAndI(e, "both");
  both->add(le);
  both->add(ge);
  QorOrI* either = new (e) QorOrI(e);
  either->add(le);
  QorIntSetVar s(env, QorIntArray(env, 3, 1L, 2L, 3L), "s"), t(env, QorIntArray(env, 2, 2L, 3L), "t");
  QorIntSetI* constant = new (e) QorIntSetI(e, true);
  constant->addWithoutCheck(1);
  constant->addWithoutCheck(2);
  QorIntTupleSetI* tuples = new (e) QorIntTupleSetI(e, 2);
  QorIntArray t1(env, 2, 0L, 1L), t2(env, 2, 1L, 0L);
  tuples->add(t1.getImpl());
  tuples->add(t2.getImpl());
  QorNumVarArray sosVars(env, 0);
  sosVars.add(QorNumVar(env, 0, 1, QORFLOAT, "a"));
  sosVars.add(QorNumVar(env, 0, 1, QORFLOAT, "b"));
  QorExtractableI* objects[] = {
      both,
      either,
      new (e) QorNotI(e, ge),
      new (e) QorIfThenI(e, le, ge, "then"),
      new (e) QorConstConstraintI(e, 1),
      new (e) QorAllDiffI(e, ijk, "ad"),
      new (e) QorAllMinDistanceI(e, ijk, 2),
      new (e) QorDistributeI(e, ijk, ijk, values),
      new (e) QorInverseI(e, ijk, ijk),
      new (e) QorLexicographicI(e, ijk, ijk, 0),
      new (e) QorPackI(e, ijk, ijk, values),
      new (e) QorStrongI(e, vars),
      new (e) QorSOS1I(e, sosVars, QorNumArray(env, 2, 1.0, 2.0), "sos"),
      new (e) QorIntSetEqI(e, s, QorIntSetVar(), QorIntSet(constant)),
      new (e) QorIntSubsetEqI(e, t, s, QorIntSet(), 1),
      new (e) QorIntMemberI(e, s, i, 0),
      new (e) QorIntNotMemberI(e, s, QorIntVar(), 4),
      new (e) QorIntEqUnionI(e, s, t, s),
      new (e) QorIntTableSetConstraintI(e, vars, tuples, 1),
      new (e) QorDiffI(e, new (e) QorCountI(e, ijk, 3), 1.0),
      new (e) QorDiffI(e, new (e) QorIntArrayElementI(e, i.getImpl(), values), 1.0),
  };
  QorModel model(env);
  for (QorExtractableI* x : objects) model.add(QorExtractable(x));
  QorModel copy;
  std::string text = roundTrip(model, &copy);
  for (const char* tag : {"<and name=\"both\"", "<constraintArray Id=", "<or", "<not", "<ifThen name=\"then\"",
                          "<constConstraint", "value=\"1\"", "<allDiff name=\"ad\"", "<allMinDistance", "k=\"2\"",
                          "<distribute", "<inverse", "<Lexicographic", "<pack", "<strong", "<sos1 name=\"sos\"",
                          "<intSetEqCst", "<set>", "{ 1, 2 }", "<intSubsetEq", "sense=\"yes\"", "<member", "<notMemberCst",
                          "cst=\"4\"", "<intEqUnion", "<intTableSetConstraint", "<intTupleSet", "arity=\"2\"",
                          "compatible=\"yes\"", "<count", "<intArrayIndex"})
    EXPECT_NE(text.find(tag), std::string::npos) << tag;
  // The conjunction read back holds the same two members, in order.
  QorModelI::Iterator it(copy.getImpl());
  ASSERT_TRUE((*it)->isType(QorAndI::GetTypeInfo()));
  const QorExtractableList::Cell* first = static_cast<QorAndI*>(*it)->getList().getFirst();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->elem->isType(QorNumLeI::GetTypeInfo()));
  ASSERT_NE(first->next, nullptr);
  EXPECT_TRUE(first->next->elem->isType(QorNumGeI::GetTypeInfo()));
}

TEST_F(XmlSerialTest, IncompleteElementsOfEachFamilyAreRefused) {
  const char* head =
      "<Root><Modeler version=\"1.0a\">"
      "<intVar name=\"a\" Id=\"1\"><intDomain lowerbound=\"0\" upperbound=\"5\"/></intVar>";
  const char* bodies[] = {
      "<intDivCst Id=\"9\"><expr><intVar RefId=\"1\"/></expr></intDivCst>",
      "<intTimes Id=\"9\"><leftexpr><intVar RefId=\"1\"/></leftexpr></intTimes>",
      "<not Id=\"9\"/>",
      "<constConstraint Id=\"9\"/>",
      "<strong Id=\"9\"/>",
      "<intSubset Id=\"9\"><var1><intVar RefId=\"1\"/></var1></intSubset>",
      "<memberCst Id=\"9\"><setvar><intVar RefId=\"1\"/></setvar></memberCst>",
      "<allMinDistance Id=\"9\"><exprarray><intExprArray Id=\"10\"><intVar RefId=\"1\"/></intExprArray></exprarray>"
      "</allMinDistance>",
      "<intTupleSet Id=\"9\"/>",
      "<intArrayMember Id=\"9\"><expr><intVar RefId=\"1\"/></expr></intArrayMember>",
      "<numVarArray Id=\"9\"><intVar RefId=\"1\"/><constConstraint Id=\"10\" value=\"1\"/></numVarArray>",
  };
  QorXmlContext context(env);
  for (const char* body : bodies) {
    std::string doc = std::string(head) + body + "</Modeler></Root>";
    std::istringstream in(doc);
    QorModel m(env);
    EXPECT_FALSE(context.readModel(m, in)) << body;
    EXPECT_EQ(context.getParentIdReadError(), 9) << body;
  }
  context.end();
}

}  // namespace
