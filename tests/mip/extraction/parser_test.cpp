#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "mip/extraction/default_extractor.h"
#include "mip/extraction/expr_parser.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/objective.h"

namespace {

class ParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vorax = QorVorax(env);
    s = vorax.getImpl();
    s->setOut(log);
    m = s->getExtractorManager();
    def = s->getDefaultExtractor();
    p = def->getParser();
    x = QorNumVar(env, 0, 10, QORFLOAT, "x");
    y = QorNumVar(env, 0, 10, QORFLOAT, "y");
    z = QorNumVar(env, 0, 10, QORFLOAT, "z");
    // Columns 0, 1, 2 in this order.
    for (QorNumVar v : {x, y, z}) m->doMakeIndex(v.getImpl());
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  int col(QorNumVar v) { return *m->getExprCell(v.getImpl()->getId()); }
  std::map<int, double> linear() {
    std::map<int, double> out;
    for (long i = 0; i < p->linCoefs.num; ++i) out[*p->linCols[i]] += p->linCoefs[i];
    return out;
  }
  void parse(const QorNumExprArg& e) {
    p->clearResult();
    ASSERT_TRUE(p->extract(e.getImpl()));
  }

  QorEnv env;
  std::ostringstream log;
  QorVorax vorax{static_cast<QorVoraxI*>(nullptr)};
  QorVoraxI* s = nullptr;
  QorLPExtractorManager* m = nullptr;
  QorDefaultLPExtractor* def = nullptr;
  QorExprParser* p = nullptr;
  QorNumVar x, y, z;
};

TEST_F(ParserTest, LinearSumIsNormalisedAndTakesColumnUses) {
  parse(2.0 * x + 3.0 * x - 5.0);
  EXPECT_DOUBLE_EQ(p->constant, -5);
  ASSERT_EQ(p->linCoefs.num, 1);
  EXPECT_DOUBLE_EQ(p->linCoefs[0], 5);
  EXPECT_EQ(*p->linCols[0], col(x));
  EXPECT_EQ(m->exprRecord(x.getImpl()->getId())->useCount, 2);
  EXPECT_EQ(p->quadCoefs.num, 0);
}

TEST_F(ParserTest, ProductOfTwoAffineSides) {
  parse((x + 1.0) * (y + 2.0));
  p->removeDuplicates();
  EXPECT_DOUBLE_EQ(p->constant, 2);
  std::map<int, double> want = {{col(x), 2.0}, {col(y), 1.0}};
  EXPECT_EQ(linear(), want);
  EXPECT_EQ(p->sortQ(), 2);
  ASSERT_EQ(p->quadCoefs.num, 1);
  EXPECT_DOUBLE_EQ(p->quadCoefs[0], 1);
  EXPECT_EQ(*p->quadFirst[0], col(y));  // the larger column first
  EXPECT_EQ(*p->quadSecond[0], col(x));
}

TEST_F(ParserTest, SquareOfAnAffineExpression) {
  parse((x + 3.0) * (x + 3.0));
  p->removeDuplicates();
  EXPECT_DOUBLE_EQ(p->constant, 9);
  std::map<int, double> want = {{col(x), 6.0}};
  EXPECT_EQ(linear(), want);
  EXPECT_EQ(p->sortQ(), 1);
  ASSERT_EQ(p->quadCoefs.num, 1);
  EXPECT_DOUBLE_EQ(p->quadCoefs[0], 1);
}

TEST_F(ParserTest, ProductWithZeroKeepsOnlyTheConstant) {
  parse((x + y) * 0.0);
  EXPECT_DOUBLE_EQ(p->constant, 0);
  for (long i = 0; i < p->linCoefs.num; ++i) EXPECT_DOUBLE_EQ(p->linCoefs[i], 0);
  EXPECT_EQ(p->quadCoefs.num, 0);
}

TEST_F(ParserTest, DegreeAboveTwoBecomesAFailedColumn) {
  parse(x * y * z);
  EXPECT_GE(m->getFailedList().num, 1);
}

TEST_F(ParserTest, ExtractQSubtractsTheSecondSide) {
  QorNumExprArg a = 2.0 * x + 4.0;
  QorNumExprArg b = y + 1.0;
  ASSERT_TRUE(p->extractQ(a.getImpl()->toNumLinTermI(), b.getImpl()->toNumLinTermI()));
  EXPECT_DOUBLE_EQ(p->constant, 3);
  std::map<int, double> want = {{col(x), 2.0}, {col(y), -1.0}};
  EXPECT_EQ(linear(), want);
}

TEST_F(ParserTest, SortAndSymmetricMatrix) {
  int c0 = 0, c1 = 1;
  struct Q {
    std::vector<std::tuple<int*, int*, double>> in;
    long nonzeros;
    std::vector<long long> beg;
    std::vector<int> cnt, ind;
    std::vector<double> val;
  };
  std::vector<Q> cases = {
      {{{&c1, &c0, 1.0}, {&c1, &c0, 2.0}}, 2, {0, 1}, {1, 1}, {1, 0}, {3, 3}},
      {{{&c0, &c0, 1.5}}, 1, {0, 1}, {1, 0}, {0}, {3}},
      {{{&c1, &c0, 3.0}}, 2, {0, 1}, {1, 1}, {1, 0}, {3, 3}},
      {{{&c1, &c1, 1.0}, {&c1, &c0, 2.0}, {&c0, &c0, 1.0}}, 4, {0, 2}, {2, 2}, {0, 1, 0, 1}, {2, 2, 2, 2}},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(k);
    const Q& q = cases[k];
    p->clearResult();
    for (auto [a, b, v] : q.in) {
      p->quadCoefs.add(v);
      p->quadFirst.add(a);
      p->quadSecond.add(b);
    }
    long nz = p->sortQ();
    ASSERT_EQ(nz, q.nonzeros);
    std::vector<long long> beg(2);
    std::vector<int> cnt(2), ind(static_cast<size_t>(nz));
    std::vector<double> val(static_cast<size_t>(nz));
    p->getQ(2, beg.data(), cnt.data(), ind.data(), val.data());
    EXPECT_EQ(beg, q.beg);
    EXPECT_EQ(cnt, q.cnt);
    EXPECT_EQ(ind, q.ind);
    EXPECT_EQ(val, q.val);
  }
}

TEST_F(ParserTest, DuplicatesOfAnIntegerSumAreFoundAndMerged) {
  int c0 = 0, c1 = 1;
  p->clearResult();
  p->linCoefs.add(2);
  p->linCols.add(&c0);
  p->linCoefs.add(1);
  p->linCols.add(&c1);
  p->linCoefs.add(-2);
  p->linCols.add(&c0);
  EXPECT_TRUE(p->hasDuplicates());
  p->removeDuplicates();
  ASSERT_EQ(p->linCoefs.num, 2);
  EXPECT_EQ(*p->linCols[0], 0);
  EXPECT_DOUBLE_EQ(p->linCoefs[0], 0);  // merged to zero, still there
  EXPECT_FALSE(p->hasDuplicates());
  for (long i = 0; i < p->markCapacity; ++i) EXPECT_EQ(p->marks[i], 0);
}

TEST_F(ParserTest, RemoveReleasesTheColumnsOfAParse) {
  QorNumExprArg e = x * y + 2.0 * z;
  parse(e);
  EXPECT_EQ(m->exprRecord(z.getImpl()->getId())->useCount, 2);
  EXPECT_TRUE(p->remove(e.getImpl()));
  EXPECT_EQ(m->exprRecord(x.getImpl()->getId())->useCount, 1);
  EXPECT_EQ(m->exprRecord(y.getImpl()->getId())->useCount, 1);
  EXPECT_EQ(m->exprRecord(z.getImpl()->getId())->useCount, 1);
}

TEST_F(ParserTest, QuadraticRangeWithTwoFiniteBoundsIsRefused) {
  QorRange r(env, 1.0, x * x + y, 4.0);
  m->setMaxId();
  ++m->objectRecord(r.getImpl()->getId())->useCount;
  EXPECT_TRUE(m->doExtract(r.getImpl()));  // replaced by a placeholder row
  ASSERT_EQ(m->getFailedList().num, 1);
  EXPECT_EQ(m->getFailedList()[0], r.getImpl());
  EXPECT_EQ(s->getVoraxNQCs(), 0);
}

}  // namespace

namespace {

TEST_F(ParserTest, QuadraticObjectiveReachesTheLibrary) {
  QorObjective obj(env, x * x - 4.0 * x + 1.0, QorObjective::Minimize);
  m->setMaxId();
  ++m->objectRecord(obj.getImpl()->getId())->useCount;
  ASSERT_TRUE(m->doExtract(obj.getImpl()));
  EXPECT_EQ(m->getFailedList().num, 0);
  EXPECT_TRUE(s->hasQuadraticObjective());
  s->flush(1);
  double lin[3] = {9, 9, 9};
  ASSERT_EQ(VRXLgetobj(s->getVoraxEnv(), s->getVoraxLP(), lin, 0, 2), 0);
  EXPECT_EQ(lin[col(x)], -4);
  EXPECT_EQ(lin[col(y)], 0);
  vrxlong nz = 0, beg = 0, surplus = 0;
  int ind[4];
  double val[4];
  int cx = col(x);
  ASSERT_EQ(VRXLgetquad(s->getVoraxEnv(), s->getVoraxLP(), &nz, &beg, ind, val, 4, &surplus, cx, cx), 0);
  ASSERT_EQ(nz, 1);
  EXPECT_EQ(ind[0], cx);
  EXPECT_EQ(val[0], 2);  // 1/2 x'Qx holds x*x as 2
  // The convex objective's minimum lies inside the bounds, away from the start.
  ASSERT_TRUE(s->solve(nullptr, 0, false));
  EXPECT_NEAR(s->getObjValue(), -3, 1e-6);
  EXPECT_NEAR(s->getValue(x.getImpl()), 2, 1e-5);
  // Removal clears the quadratic part and releases the parse's column uses.
  --m->objectRecord(obj.getImpl()->getId())->useCount;
  EXPECT_TRUE(m->doRemove(obj.getImpl()));
  EXPECT_FALSE(s->hasQuadraticObjective());
  EXPECT_EQ(s->getObjective(), nullptr);
  EXPECT_EQ(m->exprRecord(x.getImpl()->getId())->useCount, 1);
}

}  // namespace

namespace {

TEST_F(ParserTest, QuadraticComparisonBecomesAQuadraticConstraint) {
  QorConstraint c = QorNumExprArg(x * y) >= QorNumExprArg(z);
  m->setMaxId();
  ++m->objectRecord(c.getImpl()->getId())->useCount;
  EXPECT_TRUE(m->doExtract(c.getImpl()));
  EXPECT_EQ(m->getFailedList().num, 0);
  EXPECT_EQ(s->getVoraxNQCs(), 1);
}

TEST_F(ParserTest, QuadraticComparisonRefusedByTheLibraryGivesBackItsColumns) {
  // the library takes quadratic constraints of the senses <= and >= only
  QorConstraint c = QorNumExprArg(x * y) == QorNumExprArg(z);
  m->setMaxId();
  ++m->objectRecord(c.getImpl()->getId())->useCount;
  EXPECT_TRUE(m->doExtract(c.getImpl()));
  ASSERT_EQ(m->getFailedList().num, 1);
  EXPECT_EQ(m->getFailedList()[0], c.getImpl());
  for (QorNumVar v : {x, y, z}) EXPECT_EQ(m->exprRecord(v.getImpl()->getId())->useCount, 1);
}

}  // namespace
