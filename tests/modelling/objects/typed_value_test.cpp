#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/typed_value.h"

namespace {

TEST(TypedValue, EqualityByTagAndPayload) {
  EXPECT_NE(QorObjectBase(3L), QorObjectBase(3.0));
  EXPECT_EQ(QorObjectBase(3L), QorObjectBase(3L));
  EXPECT_NE(QorObjectBase(std::nan("")), QorObjectBase(std::nan("")));
  EXPECT_EQ(QorObjectBase(0.0), QorObjectBase(-0.0));
  char a[] = "abc", b[] = "abc";
  EXPECT_NE(QorObjectBase((const char*)a), QorObjectBase((const char*)b));
  EXPECT_EQ(QorObjectBase((const char*)a), QorObjectBase((const char*)a));
}

TEST(TypedValue, TypeCompatibility) {
  struct Case {
    uint32_t tag;
    bool object;
  };
  const Case cases[] = {{1, true}, {5, true}, {35, true}, {4097, true}, {64, true},
                        {0, false}, {4, false}, {32, false}, {2048, false}};
  for (const Case& c : cases)
    EXPECT_EQ(c.object, QorObjectBase((QorObjectBase::Type)c.tag, nullptr).isTypeCompatible(QorObjectBase::Object))
        << c.tag;
  EXPECT_FALSE(QorObjectBase(QorObjectBase::Type(5), nullptr).isTypeCompatible(QorObjectBase::Int));
}

TEST(TypedValue, DisplayAndClone) {
  QorEnv env;
  QorNumVar x(env, 0, 1, QORFLOAT, "x");
  struct Case {
    QorObjectBase value;
    const char* text;
  };
  const Case cases[] = {
      {QorObjectBase(42L), "42"},
      {QorObjectBase(2.5), "2.5"},
      {QorObjectBase("word"), "word"},
      {QorObjectBase(QorObjectBase::Type(9), x.getImpl()), "x[0..1] "},
      {QorObjectBase(QorObjectBase::SymbolCollection, nullptr), "..."},
  };
  for (const Case& c : cases) {
    std::ostringstream os;
    c.value.display(os);
    EXPECT_EQ(c.text, os.str());
  }
  std::ostringstream bad;
  QorObjectBase((const char*)nullptr).display(bad);
  EXPECT_TRUE(bad.bad());
  QorObjectBase n(7L);
  EXPECT_EQ(n, n.getClone(env.getImpl()));
  env.end();
}

}  // namespace
