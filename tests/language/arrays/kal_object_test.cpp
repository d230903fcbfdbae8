// Tags chosen by the language value for each kind of handle, and its printing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/arrays/kal_object.h"
#include "language/arrays/map_handles.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/constraint.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/num_var.h"

namespace {

class KalObjectTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }
  QorEnv env;
};

std::string text(const QorKalObject& v) {
  std::ostringstream os;
  v.display(os);
  return os.str();
}

TEST_F(KalObjectTest, TagsPerHandleKind) {
  QorIntVar x(env, 0, 5, "x");
  QorNumVar y(env, 0.0, 1.5, "y");
  QorIntIndex i(env, "i");
  QorNumIndex f(env, "f");
  QorIntRange r(e(), 1, 3);
  auto* ints = new (e()) QorIntSetI(e());
  auto* nums = new (e()) QorNumSetI(e());
  auto* syms = new (e()) QorAnySetI(e());
  syms->setItemKind(QorDataCollection::SymbolSet);
  QorSymbolI* a = e()->makeSymbol("a");
  QorIntMap map(env, r);

  struct Case {
    const char* what;
    QorKalObject value;
    uint32_t tag;
    const void* payload;
  } cases[] = {
      {"integer", QorKalObject(7L), 4, nullptr},
      {"float", QorKalObject(2.5), 8, nullptr},
      {"symbol", QorKalObject(QorSymbol(a)), 16, a},
      {"int var", QorKalObject(x), 5, x.getImpl()},
      {"int expr of a var", QorKalObject(QorIntExprArg(x.getImpl())), 5, x.getImpl()},
      {"int expr of an index", QorKalObject(QorIntExprArg(i.getImpl())), 7, i.getImpl()},
      {"null int expr", QorKalObject(QorIntExprArg()), 5, nullptr},
      {"int index", QorKalObject(i), 7, i.getImpl()},
      {"num var", QorKalObject(y), 9, y.getImpl()},
      {"num expr of an index", QorKalObject(QorNumExprArg(f.getImpl())), 11, f.getImpl()},
      {"num index", QorKalObject(f), 11, f.getImpl()},
      {"int collection", QorKalObject(QorIntCollection(ints)), 128, ints},
      {"num collection", QorKalObject(QorNumCollection(nums)), 256, nums},
      {"null any collection", QorKalObject(QorAnyCollection()), 0, nullptr},
      {"symbol collection", QorKalObject(QorAnyCollection(syms)), 512, syms},
      {"discrete range", QorKalObject(QorDiscreteDataCollection(r.getImpl())), 128, r.getImpl()},
      {"discrete float set", QorKalObject(QorDiscreteDataCollection(nums)), 256, nums},
      {"discrete symbol set", QorKalObject(QorDiscreteDataCollection(syms)), 512, syms},
      {"extractable var", QorKalObject(QorExtractable(x.getImpl())), 5, x.getImpl()},
      {"extractable num var", QorKalObject(QorExtractable(y.getImpl())), 5, y.getImpl()},
      {"extractable index", QorKalObject(QorExtractable(i.getImpl())), 7, i.getImpl()},
      {"null extractable", QorKalObject(QorExtractable()), 1, nullptr},
      {"constraint", QorKalObject(QorConstraint()), 4097, nullptr},
      {"array", QorKalObject(map.getImpl()), 32768, map.getImpl()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value.getType(), c.tag);
    if (c.payload || !(c.tag == 4 || c.tag == 8)) EXPECT_EQ(c.value.getPointer(), c.payload);
  }
  EXPECT_EQ(QorKalObject::GetType(QorExtractable(f.getImpl())), 11u);
  delete map.getImpl();
  delete ints;
  delete nums;
  delete syms;
}

TEST_F(KalObjectTest, RangesAndEmptyCollectionsAreRefused) {
  QorNumRange r(e(), 0.0, 1.0);
  try {
    QorKalObject v(r);
    FAIL() << "accepted a float range";
  } catch (QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "can not use range in mapItems");
  }
  EXPECT_THROW(QorKalObject{QorDiscreteDataCollection()}, QorException);
}

TEST_F(KalObjectTest, CopiesShareTheWordAndCompareByTagAndWord) {
  QorKalObject a(3L), b(a), c(3.0);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  b = c;
  EXPECT_EQ(b.getType(), 8u);
  EXPECT_EQ(b.getNum(), 3.0);
}

TEST_F(KalObjectTest, Display) {
  QorIntRange r(e(), 1, 2);
  QorIntMap map(env, r);
  map.at(1) = 4;
  map.at(2) = 5;
  EXPECT_EQ(text(QorKalObject(12L)), "12");
  EXPECT_EQ(text(QorKalObject(2.5)), "2.5");
  EXPECT_EQ(text(QorKalObject(QorSymbol(e()->makeSymbol("abc")))), "abc");
  EXPECT_EQ(text(QorKalObject("raw text")), "raw text");
  EXPECT_EQ(text(QorKalObject(QorObjectBase::Untyped, nullptr)), "_");
  EXPECT_EQ(text(QorKalObject(map.getImpl())), "[4, 5]");
  try {
    text(QorKalObject(QorObjectBase::Tuple, nullptr));
    FAIL() << "printed an empty tuple";
  } catch (QorWrongUsage& ex) {
    EXPECT_STREQ(ex.getMessage(), "ASSERT FAILED: Use empty handle.");
  }
  delete map.getImpl();
}

}  // namespace
