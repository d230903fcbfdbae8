// Index nodes of array accesses: kinds, lookups, printing, cloning, visiting.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "language/arrays/map_handles.h"
#include "language/arrays/map_index.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"

namespace {

template <class F>
std::string messageOf(F f) {
  try {
    f();
  } catch (QorException& ex) {
    return ex.getMessage() ? ex.getMessage() : "";
  }
  return "<no exception>";
}

std::string shown(const QorExtractableI* x) {
  std::ostringstream os;
  x->display(os);
  return os.str();
}

class MapIndexTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorEnv env;
};

TEST_F(MapIndexTest, KindsChosenFromValues) {
  QorIntVar x(env, 0, 3, "x");
  QorNumVar y(env, 0.0, 1.0, "y");
  QorIntIndex i(env, "i");
  QorSymbolI* a = e()->makeSymbol("a");
  struct Case {
    QorKalObject value;
    QorTypeInfo cls;
  } cases[] = {
      {QorKalObject(3L), QorMapIntIndexI::GetTypeInfo()},
      {QorKalObject(2.5), QorMapNumIndexI::GetTypeInfo()},
      {QorKalObject(QorSymbol(a)), QorMapSymbolIndexI::GetTypeInfo()},
      {QorKalObject("a"), QorMapSymbolIndexI::GetTypeInfo()},
      {QorKalObject(QorObjectBase::Tuple, a), QorMapTupleIndexI::GetTypeInfo()},
      {QorKalObject(x), QorMapIntExprIndexI::GetTypeInfo()},
      {QorKalObject(i), QorMapIntExprIndexI::GetTypeInfo()},
      {QorKalObject(y), QorMapNumExprIndexI::GetTypeInfo()},
      {QorKalObject(QorObjectBase::TuplePattern, x.getImpl()), QorMapAnyExprIndexI::GetTypeInfo()},
      {QorKalObject((QorObjectBase::Type)17, x.getImpl()), QorMapAnyExprIndexI::GetTypeInfo()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.getType());
    QorMapExtractIndexI* index = QorMapExtractIndexI::make(e(), c.value);
    EXPECT_EQ(index->getTypeInfo(), c.cls);
  }
  // Strings are interned into symbols.
  EXPECT_EQ(QorMapExtractIndexI::make(e(), QorKalObject("a"))->getAnyIndex(), a);

  struct Bad {
    QorKalObject value;
    const char* message;
  } bad[] = {
      {QorKalObject((QorObjectBase::Type)4097, x.getImpl()), "QorMap wrong index type."},
      {QorKalObject((QorObjectBase::Type)128, nullptr), "ASSERT FAILED: Map Item is not an anyexpression."},
      {QorKalObject((QorObjectBase::Type)4096, nullptr), "QorMap wrong index type."},
      {QorKalObject((QorObjectBase::Type)(4 | 32768), nullptr), "ASSERT FAILED: Map Item is not an integer expression."},
      {QorKalObject((QorObjectBase::Type)(8 | 32768), nullptr), "ASSERT FAILED: Map Item is not a numeric expression."},
      {QorKalObject((QorObjectBase::Type)5, nullptr), "Using an QorMapExtractableIndex with no impl."},
  };
  for (const Bad& b : bad) EXPECT_EQ(messageOf([&] { QorMapExtractIndexI::make(e(), b.value); }), b.message);
  EXPECT_EQ(messageOf([&] { QorMapExtractIndexI::make(QorIntExprArg()); }),
            "Using an QorMapExtractableIndex with no impl.");
}

TEST_F(MapIndexTest, ReadersAndFlags) {
  QorIntVar x(env, 0, 3, "x");
  QorNumVar y(env, 0.0, 1.0, "y");
  auto* iv = QorMapExtractIndexI::make(e(), QorKalObject(3L));
  auto* nv = QorMapExtractIndexI::make(e(), QorKalObject(2.5));
  auto* sv = QorMapExtractIndexI::make(e(), QorKalObject(QorSymbol(e()->makeSymbol("s"))));
  auto* ix = QorMapExtractIndexI::make(QorIntExprArg(x.getImpl()));
  auto* nx = QorMapExtractIndexI::make(QorNumExprArg(y.getImpl()));

  EXPECT_EQ(iv->getIntIndex(), 3);
  EXPECT_EQ(nv->getNumIndex(), 2.5);
  EXPECT_EQ(iv->eval(QorAlgorithm()), 3.0);
  EXPECT_EQ(iv->getExtractableIndex(), iv);
  EXPECT_EQ(nx->getExtractableIndex(), y.getImpl());
  EXPECT_TRUE(iv->isIntIndex());
  EXPECT_FALSE(iv->isExtractableIndex());
  EXPECT_TRUE(ix->isExtractableIndex() && ix->isIntExprIndex());
  EXPECT_TRUE(nx->isExtractableIndex());
  EXPECT_FALSE(nx->isIntExprIndex());

  EXPECT_EQ(shown(iv), "int(3) ");
  EXPECT_EQ(shown(nv), "num(2.5) ");
  EXPECT_EQ(shown(sv), "any(?) ");
  EXPECT_EQ(shown(nx), shown(y.getImpl()));

  EXPECT_EQ(messageOf([&] { nv->getIntIndex(); }), "QorMapExtractIndexI::getIntIndex(): Feature Not Implemented.");
  EXPECT_EQ(messageOf([&] { iv->getNumIndex(); }), "QorMapExtractIndexI::getNumIndex(): Feature Not Implemented.");
  EXPECT_EQ(messageOf([&] { ix->getAnyIndex(); }), "QorMapExtractIndexI::getAnyIndex(): Feature Not Implemented.");
  EXPECT_EQ(messageOf([&] { sv->eval(QorAlgorithm()); }), "QorMapAnyIndexI::eval(QorAlgorithm): Feature Not Implemented.");
  QorMapAnyIndexI plain(e(), nullptr);
  EXPECT_EQ(messageOf([&] { plain.makeClone(e()); }), "can not call QorMapAnyIndexI::makeClone");
}

TEST_F(MapIndexTest, PositionsInArrays) {
  QorIntRange r(e(), 5, 8);
  auto* nums = new (e()) QorNumSetI(e());
  nums->add(0.5);
  nums->add(1.5);
  auto* syms = new (e()) QorAnySetI(e());
  syms->setItemKind(QorDataCollection::SymbolSet);
  syms->add(e()->makeSymbol("p"));
  syms->add(e()->makeSymbol("q"));
  QorIntMap byInt(env, r);
  QorIntMap byNum(env, QorDiscreteDataCollection(nums));
  QorIntMap bySym(env, QorDiscreteDataCollection(syms));
  QorIntVar x(env, 0, 3, "x");

  EXPECT_EQ(QorMapExtractIndexI::make(e(), QorKalObject(7L))->getAbsoluteIndex(byInt.getImpl()), 2);
  EXPECT_EQ(QorMapExtractIndexI::make(e(), QorKalObject(1.5))->getAbsoluteIndex(byNum.getImpl()), 1);
  EXPECT_EQ(QorMapExtractIndexI::make(e(), QorKalObject("q"))->getAbsoluteIndex(bySym.getImpl()), 1);
  EXPECT_EQ(QorMapExtractIndexI::make(e(), QorKalObject(8L))->evalAbsoluteIndex(QorAlgorithm(), byInt.getImpl()), 3);
  EXPECT_THROW(QorMapExtractIndexI::make(e(), QorKalObject(9L))->getAbsoluteIndex(byInt.getImpl()),
               QorMapOutOfBoundException);
  EXPECT_EQ(messageOf([&] { QorMapExtractIndexI::make(QorIntExprArg(x.getImpl()))->getAbsoluteIndex(byInt.getImpl()); }),
            "Cannot getAbsoluteIndex of an extractable index.");
  QorMapAnyIndexI plain(e(), syms);
  EXPECT_EQ(messageOf([&] { plain.getAbsoluteIndex(bySym.getImpl()); }), "QorMapAnyIndexI::getAbsoluteIndex");
  delete byInt.getImpl();
  delete byNum.getImpl();
  delete bySym.getImpl();
  delete nums;
  delete syms;
}

TEST_F(MapIndexTest, ClonesKeepSymbolsAndCopyValues) {
  QorEnv other;
  QorSymbolI* s = e()->makeSymbol("s");
  auto* sv = QorMapExtractIndexI::make(e(), QorKalObject(QorSymbol(s)));
  auto* clone = static_cast<QorMapExtractIndexI*>(sv->makeClone(other.getImpl()));
  EXPECT_EQ(clone->getTypeInfo(), QorMapSymbolIndexI::GetTypeInfo());
  EXPECT_EQ(clone->getAnyIndex(), s);
  EXPECT_EQ(clone->getEnv(), other.getImpl());
  auto* iv = static_cast<QorMapExtractIndexI*>(QorMapExtractIndexI::make(e(), QorKalObject(4L))->makeClone(other.getImpl()));
  EXPECT_EQ(iv->getIntIndex(), 4);
  other.end();
}

struct Recorder : QorExtractableVisitor {
  void beginVisit(QorExtractableI* x) override { log.push_back("begin"), seen.push_back(x); }
  void visitChildren(QorExtractableI*, QorExtractableI* child) override { log.push_back("child"), seen.push_back(child); }
  void endVisit(QorExtractableI* x) override { log.push_back("end"), seen.push_back(x); }
  std::vector<std::string> log;
  std::vector<QorExtractableI*> seen;
};

TEST_F(MapIndexTest, VisitingAndGroundness) {
  QorIntIndex i(env, "i");
  auto* tv = QorMapExtractIndexI::make(e(), QorKalObject(QorObjectBase::Tuple, nullptr));
  auto* ix = QorMapExtractIndexI::make(QorIntExprArg(i.getImpl()));
  Recorder a, b;
  tv->visitSubExtractables(&a);
  ix->visitSubExtractables(&b);
  EXPECT_EQ(a.log, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(b.log, (std::vector<std::string>{"begin", "child", "end"}));
  EXPECT_EQ(b.seen[1], i.getImpl());
  EXPECT_TRUE(tv->isGround());
  EXPECT_FALSE(ix->isGround());
}

TEST_F(MapIndexTest, LoneSubExpressionsOfSums) {
  QorNumVar y(env, 0.0, 1.0, "y");
  QorNumIndex f(env, "f");
  auto* lone = new (e()) QorNumLinTermI(e(), 0);
  lone->appendExprCell(f.getImpl());
  auto* shifted = new (e()) QorNumLinTermI(e(), 1);
  shifted->appendExprCell(f.getImpl());
  EXPECT_EQ(QorMapExtractIndexI::make(QorNumExprArg(lone))->getNumExprIndex(), f.getImpl());
  EXPECT_EQ(QorMapExtractIndexI::make(QorNumExprArg(shifted))->getNumExprIndex(), shifted);
  EXPECT_EQ(QorMapExtractIndexI::make(QorNumExprArg(y.getImpl()))->getNumExprIndex(), y.getImpl());
}

}  // namespace
