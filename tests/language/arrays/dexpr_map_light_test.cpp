// Arrays of decision expressions whose items are made on demand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "language/arrays/dexpr_map_light.h"
#include "language/expander/expander.h"
#include "language/tuples/comprehension.h"
#include "modelling/collections/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/dexpr.h"
#include "modelling/expr/operators.h"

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

class DExprMapLightTest : public ::testing::Test {
 protected:
  void SetUp() override { e()->setExpanderFactory(&QorKalMakeExpander); }
  void TearDown() override { env.end(); }
  QorEnvI* e() const { return env.getImpl(); }

  // c[i in lo..hi] = 2 * i + 1
  QorIntExprMapLightI* oneDim(long lo, long hi) {
    QorIntIndex i(env, "i");
    QorIntExprArg body = 2 * i + 1;
    QorDiscreteDataCollectionI* sets[] = {QorIntRange(e(), lo, hi).getImpl()};
    QorMapIndexArray formals(e(), 0);
    formals.add(QorKalObject(i));
    auto* map = new (e()) QorIntExprMapLightI(e(), static_cast<QorIntExprI*>(body.getImpl()), sets, 1, formals);
    formals.end();
    map->setName("c");
    return map;
  }
  QorKalObject at(QorExprMapLightBaseI* map, const QorKalObject& v) {
    QorMapIndexArray index(e(), 0);
    index.add(v);
    QorKalObject item = map->getAt(index);
    index.end();
    return item;
  }
  static QorIntDExprI* itemOf(const QorKalObject& o) {
    return static_cast<QorIntDExprI*>(static_cast<QorExtractableI*>(o.getPointer()));
  }

  QorEnv env;
  QorAlgorithm none;
};

TEST_F(DExprMapLightTest, GroundItemsAreMadeOnceAndCached) {
  QorIntExprMapLightI* c = oneDim(1, 200000);
  EXPECT_EQ(c->getCachedCount(), 0);  // nothing made up front
  QorIntDExprI* five = itemOf(at(c, QorKalObject(5L)));
  EXPECT_EQ(five->eval(none), 11.0);
  EXPECT_EQ(five->getOwnerArray(), c);
  EXPECT_EQ(itemOf(at(c, QorKalObject(5L))), five);
  // A constant integer expression reaches the same item as the plain integer.
  QorIntExprArg constant(new (e()) QorIntLinTermI(e(), 5));
  EXPECT_EQ(itemOf(at(c, QorKalObject(constant))), five);
  EXPECT_EQ(c->getCachedCount(), 1);
  for (long k = 1; k <= 100; ++k) EXPECT_EQ(itemOf(at(c, QorKalObject(k)))->eval(none), 2.0 * k + 1);
  EXPECT_EQ(c->getCachedCount(), 100);
  EXPECT_EQ(itemOf(at(c, QorKalObject(5L))), five);
}

TEST_F(DExprMapLightTest, IndexOutsideItsSetIsRefused) {
  QorIntExprMapLightI* c = oneDim(1, 3);
  EXPECT_THROW(at(c, QorKalObject(4L)), QorMapOutOfBoundException);
  EXPECT_EQ(c->getCachedCount(), 0);
}

TEST_F(DExprMapLightTest, IndexOverAnotherIndexMakesANewItemEachTime) {
  QorIntExprMapLightI* c = oneDim(1, 3);
  QorIntIndex j(env, "j");
  QorIntDExprI* first = itemOf(at(c, QorKalObject(j)));
  QorIntDExprI* second = itemOf(at(c, QorKalObject(j)));
  EXPECT_NE(first, second);
  EXPECT_EQ(first->getIndexValues().getSize(), 1);
  EXPECT_EQ(first->getOwnerArray(), c);
  EXPECT_EQ(c->getCachedCount(), 0);
  std::ostringstream shown;
  first->getExpr()->display(shown);
  EXPECT_NE(shown.str().find("j"), std::string::npos) << shown.str();
  EXPECT_EQ(shown.str().find("i"), std::string::npos) << shown.str();
}

TEST_F(DExprMapLightTest, SizesWritesAndDisplay) {
  QorIntIndex i(env, "i"), k(env, "k");
  QorDiscreteDataCollectionI* sets[] = {QorIntRange(e(), 1, 2).getImpl(), QorIntRange(e(), 1, 0).getImpl()};
  QorMapIndexArray formals(e(), 0);
  formals.add(QorKalObject(i));
  formals.add(QorKalObject(k));
  QorIntExprArg body = i + k;
  auto* c = new (e()) QorIntExprMapLightI(e(), static_cast<QorIntExprI*>(body.getImpl()), sets, 2, formals);
  EXPECT_EQ(c->getNbDim(), 2);
  EXPECT_EQ(c->getSize(), 2);
  EXPECT_EQ(c->getTotalSize(), 0);
  EXPECT_EQ(messageOf([&] { c->setAt(formals, QorKalObject(1L)); }), "can not call QorIntExprMapLightI::setAt");
  std::ostringstream shown;
  c->display(shown);
  EXPECT_EQ(shown.str().rfind("QorIntExprMapLightI : array[display of map item is not available]"
                              "[display of map item is not available] = ",
                              0),
            0u)
      << shown.str();
  QorMapIndexArray wrong(e(), 0);
  wrong.add(QorKalObject(i));
  EXPECT_EQ(messageOf([&] {
              new (e()) QorNumExprMapLightI(e(), static_cast<QorIntExprI*>(body.getImpl()), sets, 2, wrong);
            }),
            "QorNumExprMapLightI");
  wrong.end();
  formals.end();
}

TEST_F(DExprMapLightTest, IteratorRunsLastDimensionFastest) {
  QorIntIndex i(env, "i"), k(env, "k");
  QorDiscreteDataCollectionI* sets[] = {QorIntRange(e(), 1, 2).getImpl(), QorIntRange(e(), 1, 3).getImpl()};
  QorMapIndexArray formals(e(), 0);
  formals.add(QorKalObject(i));
  formals.add(QorKalObject(k));
  QorIntExprArg body = 10 * i + k;
  auto* c = new (e()) QorIntExprMapLightI(e(), static_cast<QorIntExprI*>(body.getImpl()), sets, 2, formals);
  formals.end();
  std::string seen;
  for (QorIntMapLightIterator it(c); it.ok(); it.next()) {
    QorIntArray p = it.getPositions();
    seen += std::to_string(p[0]) + std::to_string(p[1]) + "=" +
            std::to_string((long)itemOf(c->getAtAbsoluteIndex(p))->eval(none)) + " ";
  }
  EXPECT_EQ(seen, "00=11 01=12 02=13 10=21 11=22 12=23 ");
  EXPECT_EQ(c->getCachedCount(), 6);
  QorMapI* full = c->getFullMap();
  EXPECT_EQ(full->getTotalSize(), 6);
  EXPECT_EQ(c->getFullMap(), full);
}

}  // namespace
