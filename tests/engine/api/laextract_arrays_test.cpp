// Arrays, elements, array minima and maxima and memberships extracted into
// the engine model: node kinds and operands, the cache of constant arrays,
// the refusals of memberships in float arrays, and small models solved.
#include <cmath>
#include <limits>

#include "modelling/constraints/global_constraints.h"
#include "modelling/constraints/alldiff.h"
#include "modelling/env/exceptions.h"
#include "modelling/expr/element.h"
#include "modelling/expr/minmax_arrays.h"
#include "tests/engine/api/laextract_fixture.h"

namespace {

using laextract_test::ExtractTest;

std::vector<long> valuesOf(const QacLaObject* n) {
  EXPECT_TRUE(n->isType(QacLaType::IntArray));
  auto* a = static_cast<const QacLaIntArray*>(n);
  return std::vector<long>(a->getValues(), a->getValues() + a->getSize());
}

class ArraysTest : public ExtractTest {};

TEST_F(ArraysTest, ExpressionArraysHoldTheElementsNodesInOrder) {
  QorIntVarArray x = vars(3, 0, 4);
  QacLaObject* a = extractor->getExtractedObjectArray(asExprs(x));
  ASSERT_TRUE(a->isType(QacLaType::ObjectArray));
  ASSERT_EQ(a->getNbChildren(), 3);
  for (long i = 0; i < 3; ++i) {
    QacLaObject* element = extractor->getExtracted(x[i]);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(a->getChild(i), element);
    EXPECT_TRUE(element->isType(QacLaType::IntVar));
  }
  EXPECT_EQ(a->getFlavor(), QacLaFlavor::IntExprArray);

  QorNumExprArray floats(env, 0);
  floats.add(QorNumVar(env, 0, 1, QORFLOAT));
  QacLaObject* f = extractor->getExtractedObjectArray(floats);
  ASSERT_EQ(f->getNbChildren(), 1);
  EXPECT_EQ(f->getFlavor(), QacLaFlavor::FloatExprArray);

  for (QacLaObject* empty : {extractor->getExtractedObjectArray(QorIntExprArray()),
                             extractor->getExtractedObjectArray(QorIntExprArray(env, 0))}) {
    EXPECT_TRUE(empty->isType(QacLaType::ObjectArray));
    EXPECT_EQ(empty->getNbChildren(), 0);
  }
}

// The buffer is filled only after every element is extracted: an element
// whose own extraction builds an array must not leave its nodes behind.
TEST_F(ArraysTest, ElementsThatUseTheBufferThemselvesDoNotSpoilIt) {
  QorIntVarArray inner = vars(4, 0, 3);
  QorIntVar y(env, 0, 3);
  QorIntExprArray outer(env, 0);
  outer.add(QorIntExprArg(y));
  outer.add(QorMax(asExprs(inner)));
  long n = 0;
  QacLaObject** nodes = extractor->getExtractedObjectArray(QorExtractableArray(outer.getImpl()), n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(nodes[0], extractor->getExtracted(y.getImpl()));
  EXPECT_TRUE(nodes[1]->isType(QacLaType::Max));

  long m = 0;
  EXPECT_EQ(extractor->getExtractedObjects(QorExtractableArray(), m), nullptr);
  EXPECT_EQ(m, 0);
}

TEST_F(ArraysTest, ConstantArraysAreTranslatedOncePerModellingArray) {
  model.setSharing(false);
  QorIntArray a = ints({4, 5, 6});
  QorIntArray sameValues = ints({4, 5, 6});
  QacLaIntArray* first = extractor->getExtractedIntArray(a);
  EXPECT_EQ(valuesOf(first), (std::vector<long>{4, 5, 6}));
  EXPECT_EQ(extractor->getExtractedIntArray(a), first);
  EXPECT_NE(extractor->getExtractedIntArray(sameValues), first);

  QorNumArray d = nums({1.5, -2});
  QacLaFloatArray* f = extractor->getExtractedNumArray(d);
  ASSERT_EQ(f->getSize(), 2);
  EXPECT_EQ(f->getValues()[0], 1.5);
  EXPECT_EQ(f->getValues()[1], -2.0);
  EXPECT_EQ(extractor->getExtractedNumArray(d), f);

  // Integers read as doubles are not cached.
  QorIntArray small = ints({3, 4});
  QacLaFloatArray* asFloats = extractor->getExtractedNumArray(small);
  ASSERT_EQ(asFloats->getSize(), 2);
  EXPECT_EQ(asFloats->getValues()[0], 3.0);
  EXPECT_EQ(asFloats->getValues()[1], 4.0);
  EXPECT_NE(extractor->getExtractedNumArray(small), asFloats);
}

// An empty handle has no identity: each kind gets an empty array of its own.
TEST_F(ArraysTest, EmptyHandlesGiveEmptyArraysOfTheRightKind) {
  QacLaIntArray* i = extractor->getExtractedIntArray(QorIntArray());
  QacLaFloatArray* f = extractor->getExtractedNumArray(QorNumArray());
  EXPECT_TRUE(i->isType(QacLaType::IntArray));
  EXPECT_EQ(i->getSize(), 0);
  EXPECT_TRUE(f->isType(QacLaType::FloatArray));
  EXPECT_EQ(f->getSize(), 0);
}

TEST_F(ArraysTest, ElementsTakeTheArrayAndTheIndex) {
  QorIntVar i(env, 0, 2, "i");
  QorIntVarArray x = vars(3, 0, 9);
  QorNumExprArray fx(env, 0);
  for (int k = 0; k < 3; ++k) fx.add(QorNumVar(env, 0, 1, QORFLOAT));
  struct Case {
    const char* what;
    QorExtractable expr;
    QacLaType type;
    QacLaType arrayType;
  } cases[] = {
      {"integer expressions", QorElement(asExprs(x), i), QacLaType::ObjectElement, QacLaType::ObjectArray},
      {"float expressions", QorElement(fx, i), QacLaType::ObjectElement, QacLaType::ObjectArray},
      {"integers", QorElement(ints({7, 8, 9}), i), QacLaType::IntElement, QacLaType::IntArray},
      {"doubles", QorElement(nums({0.5, 1, 2}), i), QacLaType::FloatElement, QacLaType::FloatArray},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.expr.setName(c.what);
    QacLaObject* n = node(c.expr);
    EXPECT_TRUE(n->isType(c.type));
    ASSERT_EQ(n->getNbChildren(), 2);
    EXPECT_TRUE(n->getChild(0)->isType(c.arrayType));
    EXPECT_EQ(n->getChild(1), extractor->getExtracted(i.getImpl()));
    EXPECT_STREQ(model.getName(n), c.what);
  }
}

TEST_F(ArraysTest, MinimaAndMaximaOfArrays) {
  QorIntVarArray x = vars(2, 0, 9);
  QorNumVarArray f(env, 0);
  f.add(QorNumVar(env, 0, 1, QORFLOAT));
  struct Case {
    QorExtractable expr;
    QacLaType type;
    long size;
  } cases[] = {
      {QorMin(x), QacLaType::Min, 2},
      {QorMax(x), QacLaType::Max, 2},
      {QorMin(f), QacLaType::Min, 1},
      {QorMax(f), QacLaType::Max, 1},
      {QorMin(QorIntExprArray(env, 0)), QacLaType::Min, 0},
  };
  for (const Case& c : cases) {
    QacLaObject* n = node(c.expr);
    EXPECT_TRUE(n->isType(c.type));
    ASSERT_EQ(n->getNbChildren(), 1);
    EXPECT_TRUE(n->getChild(0)->isType(QacLaType::ObjectArray));
    EXPECT_EQ(n->getChild(0)->getNbChildren(), c.size);
  }
}

TEST_F(ArraysTest, MembershipInAnIntegerArray) {
  QorIntVar x(env, 0, 5);
  QorConstraint c = QorMember(env, x, ints({1, 3}));
  QacLaObject* n = node(c);
  ASSERT_TRUE(n->isType(QacLaType::IntMember));
  EXPECT_EQ(n->getChild(0), extractor->getExtracted(x.getImpl()));
  EXPECT_EQ(valuesOf(n->getChild(1)), (std::vector<long>{1, 3}));
}

TEST_F(ArraysTest, MembershipInADoubleArrayNeedsIntegers) {
  const char* refusal = "Expression QorMember supports only integer expressions.";
  const double huge = 9007199254740992.0;  // 2^53
  QorIntVar x(env, -5, 5);
  QorNumVar f(env, 0, 3, QORFLOAT);
  struct Case {
    const char* what;
    QorNumExprArg expr;
    std::vector<double> values;
    bool refused;
    std::vector<long> kept;
  } cases[] = {
      {"integral values", x, {1, 2}, false, {1, 2}},
      {"negative and zero", x, {-3, -0.0, 9007199254740991.0}, false, {-3, 0, 9007199254740991L}},
      {"no value", x, {}, false, {}},
      {"a fraction", x, {1, 2.5}, true, {}},
      {"beyond the exact integers", x, {huge}, true, {}},
      {"below the exact integers", x, {-huge}, true, {}},
      {"not a number", x, {std::numeric_limits<double>::quiet_NaN()}, true, {}},
      {"infinity", x, {std::numeric_limits<double>::infinity()}, true, {}},
      {"a float expression", f, {1, 2}, true, {}},
      {"a float expression, no value", f, {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QorNumArray values(env, 0);
    for (double v : c.values) values.add(v);
    QorConstraint member = QorMember(env, c.expr, values);
    if (c.refused) {
      try {
        node(member);
        ADD_FAILURE() << "accepted";
      } catch (const QorWrongUsage& e) {
        EXPECT_STREQ(e.getMessage(), refusal);
      }
      continue;
    }
    QacLaObject* n = node(member);
    ASSERT_TRUE(n->isType(QacLaType::IntMember));
    EXPECT_EQ(n->getChild(0), extractor->getExtracted(x.getImpl()));
    EXPECT_EQ(valuesOf(n->getChild(1)), c.kept);
  }
}

TEST_F(ArraysTest, SolvedMembershipsKeepTheListedValues) {
  QorIntVar x(env, 0, 6), y(env, 0, 6);
  post(QorMember(env, x, ints({1, 3, 5})));
  post(QorMember(env, y, nums({0, 6, 4})));
  auto found = solutions({x, y});
  auto expected = bruteForce(2, 0, 6, [](const std::vector<long>& v) {
    return (v[0] == 1 || v[0] == 3 || v[0] == 5) && (v[1] == 0 || v[1] == 4 || v[1] == 6);
  });
  EXPECT_EQ(found, expected);
}

// Elements read through an all-different: the chosen item differs from y.
TEST_F(ArraysTest, SolvedElementsPickTheIndexedItem) {
  const long table[] = {2, 0, 2, 1};
  QorIntVar i(env, 0, 3), y(env, 0, 2);
  QorIntVarArray x = vars(4, 0, 2);
  {
    QorIntExprArray pair(env, 0);
    pair.add(QorElement(ints({2, 0, 2, 1}), i));
    pair.add(QorIntExprArg(y));
    post(QorAllDiff(env, pair));
  }
  auto found = solutions({i, y});
  auto expected = bruteForce(2, 0, 3, [&](const std::vector<long>& v) { return v[1] <= 2 && table[v[0]] != v[1]; });
  EXPECT_EQ(found, expected);

  QorIntExprArray pair(env, 0);
  pair.add(QorElement(asExprs(x), i));
  pair.add(QorIntExprArg(y));
  post(QorAllDiff(env, pair));
  auto all = solutions({i, y, x(0), x(1), x(2), x(3)});
  auto brute = bruteForce(6, 0, 3, [&](const std::vector<long>& v) {
    for (long k = 1; k < 6; ++k)
      if (v[k] > 2) return false;
    return table[v[0]] != v[1] && v[2 + v[0]] != v[1];
  });
  EXPECT_EQ(all, brute);
}

TEST_F(ArraysTest, AnEmptyElementInAnArrayIsRefused) {
  QorExtractableArray a(env, 0);
  a.add(QorExtractable(QorIntVar(env, 0, 1).getImpl()));
  a.add(QorExtractable());
  long n = 0;
  EXPECT_THROW(extractor->getExtractedObjectArray(a, n), QorEmptyHandleException);
}

}  // namespace
