// Object-valued expressions: symbol constants, use counting, and the
// comparisons of two objects or of an object with a constant.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "modelling/constraints/constraint.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/any_expr.h"
#include "modelling/objects/symbol_expr.h"

namespace {

std::string shown(const QorExtractableI* x) {
  std::ostringstream out;
  x->display(out);
  return out.str();
}

// A symbol expression that counts its destructions.
class TrackedSymbol : public QorSymbolExprI {
 public:
  TrackedSymbol(QorEnvI* env, int* destroyed) : QorSymbolExprI(env, "t"), _destroyed(destroyed) {}
  ~TrackedSymbol() override { ++*_destroyed; }
  void visitSubExtractables(QorExtractableVisitor* v) override {
    v->beginVisit(this);
    v->endVisit(this);
  }

 private:
  int* _destroyed;
};

class SymbolExprs : public ::testing::Test {
 protected:
  void TearDown() override {
    other.end();
    env.end();
  }
  QorSymbolConstI* constant(const char* text) {
    return new (env.getImpl()) QorSymbolConstI(env.getImpl(), env.makeSymbol(text));
  }
  long valueOf(QorExtractableI* x) {
    EXPECT_TRUE(x->isType(QorConstConstraintI::GetTypeInfo()));
    return static_cast<QorConstConstraintI*>(x)->getValue();
  }
  QorEnv env;
  QorEnv other;
};

TEST_F(SymbolExprs, TypesAreDistinctAndNested) {
  QorSymbolConstI* a = constant("a");
  EXPECT_TRUE(a->isType(QorSymbolExprI::GetTypeInfo()));
  EXPECT_TRUE(a->isType(QorAnyExprI::GetTypeInfo()));
  EXPECT_FALSE(a->isType(QorSchemaExprI::GetTypeInfo()));
  EXPECT_TRUE(a->isAnyExpr());
  EXPECT_TRUE(a->isRefCountedExpr());
  EXPECT_EQ(0, a->getExprUsed());
  EXPECT_STREQ("QorSymbolConstI", a->getRttiTypeName());
  long ids[] = {QorAnyExprI::GetTypeIndex(), QorSymbolExprI::GetTypeIndex(), QorSchemaExprI::GetTypeIndex(),
                QorTupleSetExprI::GetTypeIndex(), QorSymbolConstI::GetTypeIndex(),
                QorSymbolCollectionExprI::GetTypeIndex()};
  for (size_t i = 0; i < std::size(ids); ++i)
    for (size_t j = i + 1; j < std::size(ids); ++j) EXPECT_NE(ids[i], ids[j]);
  EXPECT_EQ(QorSymbolConstI::GetTypeIndex(), a->getTypeIndex());
}

TEST_F(SymbolExprs, SchemaStartsNullUntilSet) {
  class Set : public QorTupleSetExprI {
   public:
    using QorTupleSetExprI::QorTupleSetExprI;
    void visitSubExtractables(QorExtractableVisitor*) override {}
  };
  auto* s = new (env.getImpl()) Set(env.getImpl(), nullptr);
  EXPECT_EQ(nullptr, s->getSchema());
  EXPECT_TRUE(s->isType(QorSchemaExprI::GetTypeInfo()));
  auto* fake = reinterpret_cast<const QorTupleSchemaI*>(&env);
  s->setSchema(fake);
  EXPECT_EQ(fake, s->getSchema());
}

TEST_F(SymbolExprs, ConstantDisplaysItsTextOrNull) {
  EXPECT_EQ("bolts", shown(constant("bolts")));
  auto* none = new (env.getImpl()) QorSymbolConstI(env.getImpl(), nullptr);
  EXPECT_EQ("(null)", shown(none));
}

TEST_F(SymbolExprs, ConstantCloneKeepsTheSymbolObject) {
  QorSymbolConstI* a = constant("a");
  EXPECT_EQ(a, a->makeClone(env.getImpl()));
  QorExtractableI* copy = a->makeClone(other.getImpl());
  ASSERT_NE(a, copy);
  ASSERT_TRUE(copy->isType(QorSymbolConstI::GetTypeInfo()));
  EXPECT_EQ(a->getSymbol(), static_cast<QorSymbolConstI*>(copy)->getSymbol());
  EXPECT_EQ(other.getImpl(), copy->getEnv());
}

TEST_F(SymbolExprs, ComparisonsDisplayWithoutTheirName) {
  auto* eq = new (env.getImpl()) QorAnyEqI(env.getImpl(), constant("a"), constant("b"), "named");
  EXPECT_EQ("(a == b)", shown(eq));
  auto* ne = new (env.getImpl()) QorAnyNeqI(env.getImpl(), constant("a"), constant("b"));
  EXPECT_EQ("(a != b)", shown(ne));

  std::ostringstream nullPointer;
  nullPointer << static_cast<void*>(nullptr);
  auto* eqc = new (env.getImpl()) QorAnyEqCstI(env.getImpl(), constant("x"), nullptr);
  EXPECT_EQ("(x == " + nullPointer.str() + ")", shown(eqc));
  int dummy = 0;
  std::ostringstream pointer;
  pointer << static_cast<void*>(&dummy);
  auto* nec = new (env.getImpl()) QorAnyNeqCstI(env.getImpl(), constant("x"), &dummy);
  EXPECT_EQ("(x != " + pointer.str() + ")", shown(nec));
}

TEST_F(SymbolExprs, EqualityClonesFoldWhenTheAnswerIsKnown) {
  QorSymbolConstI* a = constant("a");
  struct Case {
    QorAnyExprI* left;
    QorAnyExprI* right;
    long expected;
  } cases[] = {{a, a, 1}, {constant("a"), constant("a"), 1}, {constant("a"), constant("b"), 0}};
  for (const Case& c : cases) {
    auto* eq = new (env.getImpl()) QorAnyEqI(env.getImpl(), c.left, c.right, "e");
    QorExtractableI* clone = eq->makeClone(env.getImpl());
    EXPECT_EQ(c.expected, valueOf(clone));
    EXPECT_EQ(nullptr, clone->getName());
  }
  // An inequality of the same two constants is not folded.
  auto* ne = new (env.getImpl()) QorAnyNeqI(env.getImpl(), constant("a"), constant("a"), "n");
  QorExtractableI* clone = ne->makeClone(env.getImpl());
  EXPECT_TRUE(clone->isType(QorAnyNeqI::GetTypeInfo()));
  EXPECT_STREQ("n", clone->getName());
}

TEST_F(SymbolExprs, ConstantComparisonCloneKeepsNameAndConstant) {
  int object = 0;
  auto* ne = new (env.getImpl()) QorAnyNeqCstI(env.getImpl(), constant("x"), &object, "c");
  QorExtractableI* clone = ne->makeClone(other.getImpl());
  ASSERT_TRUE(clone->isType(QorAnyNeqCstI::GetTypeInfo()));
  EXPECT_STREQ("c", clone->getName());
  EXPECT_EQ(&object, static_cast<QorAnyNeqCstI*>(clone)->getConstant());
}

TEST_F(SymbolExprs, OperandsGoWithTheirLastUse) {
  int destroyed = 0;
  auto* shared = new (env.getImpl()) TrackedSymbol(env.getImpl(), &destroyed);
  auto* first = new (env.getImpl()) QorAnyEqCstI(env.getImpl(), shared, nullptr);
  auto* second = new (env.getImpl()) QorAnyNeqCstI(env.getImpl(), shared, nullptr);
  EXPECT_EQ(2, shared->getExprUsed());
  first->end();
  EXPECT_EQ(0, destroyed);
  EXPECT_EQ(1, shared->getExprUsed());
  second->end();
  EXPECT_EQ(1, destroyed);
}

TEST_F(SymbolExprs, VisitReportsOperandsInOrder) {
  struct Recorder : QorExtractableVisitor {
    std::string trail;
    void beginVisit(QorExtractableI*) override { trail += "<"; }
    void visitChildren(QorExtractableI*, QorExtractableI* child) override { trail += shown(child); }
    void endVisit(QorExtractableI*) override { trail += ">"; }
  };
  Recorder r;
  auto* eq = new (env.getImpl()) QorAnyEqI(env.getImpl(), constant("l"), constant("r"));
  eq->visitSubExtractables(&r);
  EXPECT_EQ("<lr>", r.trail);
  Recorder c;
  auto* eqc = new (env.getImpl()) QorAnyEqCstI(env.getImpl(), constant("x"), nullptr);
  eqc->visitSubExtractables(&c);
  EXPECT_EQ("<x>", c.trail);
}

}  // namespace

#include "modelling/env/arrays.h"

namespace {

TEST(ForAllRangeProp, CloneOwnsItsOwnCopyOfTheItems) {
  QorEnv env;
  QorGenAlloc* alloc = env.getImpl()->getGeneralAllocator();
  auto* items = new (alloc) QorArrayI(alloc, 0, sizeof(long));
  QorIntArray values(items);
  values.add(4);
  values.add(7);
  auto* prop = new (alloc) QorForAllRangePropI(alloc, items);
  EXPECT_STREQ("ForAllRangeProp", prop->getName());
  EXPECT_STREQ("ForAllRangeProp", QorForAllRangePropI::ForAllRange);
  std::ostringstream shownName;
  prop->display(shownName);
  EXPECT_NE(std::string::npos, shownName.str().find("ForAllRangeProp"));

  auto* clone = static_cast<QorForAllRangePropI*>(prop->makeClone(QorMemoryManager(alloc)));
  ASSERT_NE(nullptr, clone->getItems());
  EXPECT_NE(items, clone->getItems());
  delete prop;
  QorIntArray copied(clone->getItems());
  ASSERT_EQ(2, copied.getSize());
  EXPECT_EQ(4, copied[0]);
  EXPECT_EQ(7, copied[1]);
  // A reader that takes the array over leaves it alive.
  QorArrayI* taken = clone->getItems();
  clone->setItems(nullptr);
  delete clone;
  EXPECT_EQ(2, QorIntArray(taken).getSize());
  delete taken;
  env.end();
}

}  // namespace
