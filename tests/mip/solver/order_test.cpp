// Branching order of the solver object: rounded priorities, directions,
// lazy sending to the library, and columns going away.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/constraints/comparison.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

class VoraxOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    s->setOut(log);
    for (int k = 0; k < 4; ++k) vars.add(QorNumVar(env, 0, 5, QORINT));
    QorNumExprArg sum = QorNumExprArg(vars.get(0));
    for (long k = 1; k < 4; ++k) sum = sum + QorNumExprArg(vars.get(k));
    model.add(sum <= 7);
    model.add(QorObjective(env, sum, QorObjective::Maximize));
    vorax.extract(model);
  }
  void TearDown() override {
    vorax.end();
    env.end();
  }
  // the library's order: column -> (priority, direction)
  std::vector<std::pair<int, int>> libraryOrder() {
    std::vector<std::pair<int, int>> out(4, {0, 0});
    int cnt = 0, surplus = 0;
    int idx[4], pri[4], dir[4];
    EXPECT_EQ(VRXLgetorder(s->getVoraxEnv(), s->getVoraxLP(), &cnt, idx, pri, dir, 4, &surplus), 0);
    for (int k = 0; k < cnt; ++k) out[idx[k]] = {pri[k], dir[k]};
    return out;
  }
  QorEnv env;
  std::ostringstream log;
  QorNumVarArray vars{env, 0};
  QorModel model{env};
  QorVorax vorax{env};
  QorVoraxI* s = vorax.getImpl();
};

TEST_F(VoraxOrder, PrioritiesAreRoundedAndReadFromThePendingOrder) {
  const struct {
    double given, stored;
  } cases[] = {{2.5, 3}, {7.49, 7}, {-0.5, 0}, {-1.7, -1}};
  for (const auto& c : cases) {
    s->setPriority(vars.get(0), c.given);
    EXPECT_EQ(s->getPriority(vars.get(0)), c.stored) << c.given;
  }
  EXPECT_EQ(s->getPriority(vars.get(1)), 0);
  EXPECT_EQ(s->getPriority(nullptr), 0);
  QorNumVar outside(env, 0, 1, QORINT);
  EXPECT_EQ(s->getPriority(outside.getImpl()), 0);
  EXPECT_THROW(s->setPriority(outside.getImpl(), 1), QorAlgorithm::NotExtractedException);
  s->setDirection(vars.get(2), QorVorax::BranchDown);
  EXPECT_EQ(s->getDirection(vars.get(2)), QorVorax::BranchDown);
  EXPECT_EQ(s->getDirection(vars.get(3)), QorVorax::BranchGlobal);
}

TEST_F(VoraxOrder, TheOrderReachesTheLibraryAtTheNextFlush) {
  s->setPriority(vars.get(1), 4);
  s->setDirection(vars.get(3), QorVorax::BranchUp);
  EXPECT_EQ(libraryOrder()[1].first, 0);
  s->flush(1);
  auto order = libraryOrder();
  EXPECT_EQ(order[1].first, 4);
  EXPECT_EQ(order[3].second, 1);
  s->delPriorities(vars);
  s->flush(1);
  EXPECT_EQ(libraryOrder()[1].first, 0);
  EXPECT_EQ(libraryOrder()[3].second, 1);
  ASSERT_TRUE(s->solve());
  EXPECT_NEAR(s->getObjValue(), 7, 1e-9);
}

TEST_F(VoraxOrder, RemovedColumnsTakeTheirEntriesWithThem) {
  QorNumArray p(env, 0);
  for (double v : {1.0, 2.0, 3.0, 4.0}) p.add(v);
  s->setPriorities(vars, p);
  s->removeColumn(s->getVarIndexOrException(vars.get(1)));
  QorNumArray got(env, 0);
  s->getPriorities(vars, got);
  ASSERT_EQ(got.getSize(), 4);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[2], 3);  // its column moved down, its priority with it
  EXPECT_EQ(got[3], 4);
}

}  // namespace
