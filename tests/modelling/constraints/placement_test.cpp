// Boxes and the constraints between them; path-length and inferred
// constraints: identity of the no-overlap constraint, visits, display,
// clones, owned and borrowed transits, removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "modelling/constraints/box.h"
#include "modelling/constraints/path_length.h"
#include "modelling/env/env.h"
#include "tests/modelling/constraints/refusals.h"
#include "modelling/env/ids.h"

namespace {

class PlacementTest : public ::testing::Test {
 protected:
  void TearDown() override { env.end(); }
  static std::string text(const QorExtractableI* x) {
    std::ostringstream os;
    x->display(os);
    return os.str();
  }
  QorBoxI* box(long n) {
    QorIntArray size(env, 0);
    for (long i = 0; i < n; ++i) size.add(i + 1);
    return QorBox(env, n, QorIntVarArray(env, n, 0, 9), size).getImpl();
  }
  QorEnv env;
};

// Records what a visit reaches, in order.
class Children : public QorExtractableVisitor {
 public:
  void visitChildren(QorExtractableI*, QorExtractableI* child) override { seen.push_back(child); }
  using QorExtractableVisitor::visitChildren;
  std::vector<QorExtractableI*> seen;
};

TEST_F(PlacementTest, OneNotOverlapPerBoxAndNewRelationsOnEachCall) {
  QorBoxI* a = box(2);
  QorBoxI* b = box(2);
  EXPECT_EQ(a->getNotOverlapConstraint(), a->getNotOverlapConstraint());
  EXPECT_NE(a->contains(b), a->contains(b));
  QorOverlapInDimensionConstraintI* o = a->overlapInDimension(b, a, 2);
  Children v;
  o->visitSubExtractables(&v);
  EXPECT_EQ(v.seen, (std::vector<QorExtractableI*>{a, b, a}));
  EXPECT_EQ(text(o), "QorOverlapInDimensionConstraint[" + std::to_string(o->getId()) + "]\n");
  QorPrecedenceInDimensionConstraintI* p = a->precedenceInDimension(a, b, 0);
  p->setName("named");
  EXPECT_EQ(text(p), "QorPrecedenceInDimensionConstraint[" + std::to_string(p->getId()) + "]\n");
}

TEST_F(PlacementTest, BoxDisplaysItsFieldsAndKeepsItsOwnArrays) {
  QorIntArray size(env, 0);
  size.add(4), size.add(5);
  QorIntVarArray origin(env, 2, 0, 9);
  QorBox b(env, 2, origin, size);
  size[0] = 99;
  origin.add(QorIntVar(env, 0, 1));
  EXPECT_EQ(b.getImpl()->getSize()[0], 4);
  EXPECT_EQ(b.getImpl()->getOrigin().getSize(), 2);
  const std::string shown = text(b.getImpl());
  EXPECT_EQ(shown.substr(0, shown.find('\n')), "QorBoxI (" + std::to_string(b->getId()) + ")");
  EXPECT_NE(shown.find("\n  _dimensions 2\n"), std::string::npos);
  EXPECT_NE(shown.find("\n  _size [4, 5]\n"), std::string::npos);
}

TEST_F(PlacementTest, EndingAnOriginVariableTakesTheBoxAndItsRelations) {
  QorBoxI* a = box(1);
  QorBoxI* b = box(1);
  const long relation = a->contains(b)->getId();
  const long boxId = b->getId();
  b->getOrigin()[0]->end();
  EXPECT_TRUE(env.getImpl()->getIdManager()->isFree(boxId));
  EXPECT_TRUE(env.getImpl()->getIdManager()->isFree(relation));
}

double manhattan(long i, long j) { return double(i > j ? i - j : j - i); }

class CountingTransit : public QorPathTransitI {
 public:
  explicit CountingTransit(int* clones) : _clones(clones) {}
  double transit(long i, long j) override { return double(10 * i + j); }
  QorPathTransitI* makeClone(QorEnvI* env) const override {
    ++*_clones;
    return new (env) CountingTransit(_clones);
  }

 private:
  int* _clones;
};

TEST_F(PlacementTest, PathLengthOwnsAFunctionTransitAndBorrowsAnObject) {
  QorIntVarArray next(env, 3, 0, 2);
  QorPathLength byFunction(env, next, QorIntVarArray(env, 3, 0, 9), manhattan);
  EXPECT_TRUE(byFunction.getImpl()->ownsTransit());
  EXPECT_EQ(byFunction.getImpl()->getPathTransit()->transit(1, 4), 3.0);
  EXPECT_EQ(byFunction.getImpl()->getCumulVarArray().getSize(), 3);

  int clones = 0;
  auto* borrowed = new (env.getImpl()) CountingTransit(&clones);
  QorPathLength byObject(env, next, QorNumVarArray(env, 3, 0, 9), borrowed, 2);
  EXPECT_EQ(byObject.getImpl()->getPathTransit(), borrowed);
  EXPECT_FALSE(byObject.getImpl()->ownsTransit());
  QorEnv target;
  {
    auto* copy = static_cast<QorPathLengthI*>(target.getImpl()->getClone(byObject.getImpl()));
    EXPECT_EQ(clones, 1);
    EXPECT_TRUE(copy->ownsTransit());
    EXPECT_EQ(copy->getPathTransit()->transit(2, 3), 23.0);
    EXPECT_EQ(copy->getNbPaths(), 2);
  }
  target.end();
  byObject->end();
  delete borrowed;
}

TEST_F(PlacementTest, PathLengthAndInferredRefuseBadArguments) {
  ExpectRefusals({
      {"sizes", [&] { QorPathLength(env, QorIntVarArray(env, 3, 0, 2), QorNumVarArray(env, 4, 0, 9), manhattan); },
       "QorPathLength: invalid array sizes"},
      {"empty successors", [&] { QorPathLength(env, QorIntVarArray(), QorNumVarArray(env, 1, 0, 9), manhattan); },
       "Using empty handle."},
      {"inferred env", [&] { QorInferred(QorEnv(static_cast<QorEnvI*>(nullptr)), QorIntVar(env, 0, 1)); },
       "QorInferred: env is an empty handle"},
      {"inferred var", [&] { QorInferred(env, QorIntVar()); }, "QorInferred: var is an empty handle"},
      {"inferred vars", [&] { QorInferred(env, QorIntVarArray()); }, "QorInferred: vars is an empty handle"},
  });
}

TEST_F(PlacementTest, InferredShowsOneLinePerVariableAndGoesWithOne) {
  QorIntVarArray vars(env, 3, 0, 2);
  QorConstraint c = QorInferred(env, vars);
  const std::string shown = text(c.getImpl());
  size_t lines = 0, at = 0;
  while ((at = shown.find("\n  QorIntVar(_vars[i]) ", at)) != std::string::npos) ++lines, ++at;
  EXPECT_EQ(lines, 3u);
  QorConstraint none = QorInferred(env, QorIntVarArray(env, 0));
  const std::string noneShown = text(none.getImpl());
  EXPECT_EQ(std::count(noneShown.begin(), noneShown.end(), '\n'), 1);
  const long id = c->getId();
  vars.get(1)->end();
  EXPECT_TRUE(env.getImpl()->getIdManager()->isFree(id));
}

}  // namespace
