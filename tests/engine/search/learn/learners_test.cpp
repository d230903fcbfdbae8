// Learners and learner sets: the roulette draw against the generator's own
// numbers, the reward cap, the warm-up and the moving average, the set's
// pending learners and its name table; self-adapting choices over goals.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/goals.h"
#include "engine/core/util/random.h"
#include "engine/search/learn/learners.h"
#include "engine/search/learn/self_adapting.h"
#include "modelling/env/exceptions.h"
#include "../search_test_support.h"

namespace {

constexpr double Cap = 9007199254740991.0;

struct LearnerFixture {
  QacMassAllocator alloc{nullptr, "learners"};
  QacZTRRandomI random{nullptr, 7};
  QacZTRRandomI twin{nullptr, 7};  // the same sequence, to predict draws
  std::vector<double> values{10, 20, 30, 40};

  QacReinforcementLearnerI* reinforcement(long n, double alpha, double warmUp, double eps) {
    return new (&alloc) QacReinforcementLearnerI(&alloc, &random, values.data(), n, alpha, warmUp, eps);
  }
  // The index the roulette picks for weights w, exploration eps.
  long predict(const std::vector<double>& w, double eps) {
    const uint64_t a = twin.genrand_int32() >> 5;
    const uint64_t b = twin.genrand_int32() >> 6;
    const double u = (double(a) * 67108864.0 + double(b)) / 9007199254740992.0;
    double sum = 0;
    for (double x : w) sum += x;
    double x = u * (eps + 1) * sum;
    for (size_t i = 0; i < w.size(); ++i) {
      x -= eps * sum / double(w.size()) + w[i];
      if (x < 0) return long(i);
    }
    return long(w.size()) - 1;
  }
};

// The roulette wheel has no reward rule of its own.
struct Roulette : QacRouletteWheelLearnerI {
  using QacRouletteWheelLearnerI::QacRouletteWheelLearnerI;
  void doSetReward(long, double) override {}
};

TEST(Learner, RouletteDrawsFollowTheWeightsAndTheGenerator) {
  LearnerFixture f;
  const std::vector<double> w = {1, 0, 5, 2};
  auto* learner = new (&f.alloc) Roulette(&f.alloc, &f.random, f.values.data(), 4, 0.1, w.data(), 4);
  EXPECT_DOUBLE_EQ(learner->getSumWeights(), 8);
  std::vector<int> counts(4);
  for (int k = 0; k < 200; ++k) {
    const long expected = f.predict(w, 0.1);
    long index = -1;
    // Through getValue: the returned value names the index.
    const double v = learner->getValue();
    index = long(v / 10) - 1;
    EXPECT_EQ(index, expected);
    EXPECT_EQ(learner->getActiveIndex(), index);
    ++counts[size_t(index)];
    learner->setReward(index, 0);
  }
  EXPECT_GT(counts[2], counts[0]);
  EXPECT_GT(counts[1], 0);  // weight 0 still drawn through the uniform share
}

TEST(Learner, OneValueIsReturnedWithoutDrawing) {
  LearnerFixture f;
  QacReinforcementLearnerI* learner = f.reinforcement(1, 0.1, 5, 0.05);
  EXPECT_EQ(learner->getValue(), 10);
  EXPECT_EQ(learner->getActiveIndex(), 0);
  EXPECT_EQ(f.random.genrand_int32(), f.twin.genrand_int32());  // nothing consumed
}

TEST(Learner, RewardsAreCappedAndNeedAnActiveValue) {
  LearnerFixture f;
  QacReinforcementLearnerI* learner = f.reinforcement(2, 0.5, 0, 0.05);  // learns at once
  try {
    learner->setReward(1.0);
    FAIL() << "no active value";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1203);
    EXPECT_STREQ(e.getMessage(), "Cannot set learner reward, no active value.");
  }
  EXPECT_EQ(learner->getRewardCount(), 0);
  for (double reward : {1e300, std::nan("")}) {
    const long index = long(learner->getValue() / 10) - 1;
    const double before = learner->getWeights()[index];
    learner->setReward(reward);
    EXPECT_DOUBLE_EQ(learner->getWeights()[index], 0.5 * before + 0.5 * Cap);
    EXPECT_EQ(learner->getActiveIndex(), -1);
  }
  try {
    learner->setReward(5, 1.0);
    FAIL() << "index outside the values";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 1207);
  }
}

TEST(Learner, WarmUpAveragesThenAMovingAverage) {
  LearnerFixture f;
  QacReinforcementLearnerI* learner = f.reinforcement(4, 0.1, 5, 0.05);
  EXPECT_EQ(learner->getWarmUpLength(), 20);
  // 19 rewards on values 0 and 1 only: weights stay 1.
  for (int k = 0; k < 19; ++k) learner->setReward(k % 2, k % 2 ? 2.0 : 4.0);
  for (long j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(learner->getWeights()[j], 1.0);
  learner->setReward(0, 4.0);  // the 20th: 11 rewards of 4 and 9 of 2
  const double avg = (11 * 4.0 + 9 * 2.0) / 20;
  EXPECT_DOUBLE_EQ(learner->getWeights()[0], 0.9 * avg + 0.1 * 4.0);
  EXPECT_DOUBLE_EQ(learner->getWeights()[1], 0.9 * avg + 0.1 * 2.0);
  EXPECT_DOUBLE_EQ(learner->getWeights()[3], 0.9 * avg);
  learner->setReward(3, 10.0);
  EXPECT_DOUBLE_EQ(learner->getWeights()[3], 0.9 * 0.9 * avg + 0.1 * 10.0);
  // Negative rewards floor the weight.
  for (int k = 0; k < 50; ++k) learner->setReward(2, -1e6);
  EXPECT_DOUBLE_EQ(learner->getWeights()[2], 1e-20);
}

TEST(Learner, AnUnrewardedChoiceCountsAsAZeroReward) {
  LearnerFixture f;
  QacReinforcementLearnerI* learner = f.reinforcement(4, 0.1, 0.2, 0.05);  // warm-up length 0
  learner->getValue();
  const long first = learner->getActiveIndex();
  learner->getValue();
  EXPECT_EQ(learner->getRewardCount(), 1);
  EXPECT_DOUBLE_EQ(learner->getWeights()[first], 0.9);
}

TEST(LearnerSet, RewardsReachThePendingLearnersOnce) {
  LearnerFixture f;
  auto* set = new (&f.alloc) QacLearnerSetI(&f.alloc);
  QacReinforcementLearnerI* a = f.reinforcement(2, 0.5, 0, 0.05);
  QacReinforcementLearnerI* b = f.reinforcement(2, 0.5, 0, 0.05);
  QacReinforcementLearnerI* c = f.reinforcement(2, 0.5, 0, 0.05);
  set->addLearner("a", a);
  set->addLearner("b", b);
  set->addLearner("b", c);  // replaces
  EXPECT_EQ(set->getNumberOfLearners(), 2);
  EXPECT_EQ(set->getLearner("b"), c);
  set->setReward(1.0, nullptr);  // nothing pending: nothing happens
  set->getValue("a");
  set->getValue("a");  // a rewards its first choice with 0 and stays pending once
  set->getValue("b");
  EXPECT_EQ(set->getNumberOfPending(), 2);
  set->setReward(3.0, nullptr);
  EXPECT_EQ(a->getRewardCount(), 2);
  EXPECT_EQ(c->getRewardCount(), 1);
  EXPECT_EQ(b->getRewardCount(), 0);
  EXPECT_EQ(set->getNumberOfPending(), 0);
  // The fourth name makes the table grow from one bucket to two.
  set->addLearner("d", a);
  EXPECT_EQ(set->getNameBuckets(), 1);
  set->addLearner("e", a);
  EXPECT_EQ(set->getNameBuckets(), 2);
  EXPECT_EQ(set->getLearner("d"), a);
  std::ostringstream out;
  set->display(out);
  EXPECT_NE(out.str().find("LearnerSet: Key: b\nValues: [ 10 20]\nWeights: ["), std::string::npos) << out.str();
  // A pending learner without an active value stops the reward.
  set->getValue("a");
  a->setReward(1.0);
  EXPECT_THROW(set->setReward(1.0, nullptr), QacException);
}

// A leaf whose goal is fixed; it records the rewards it receives.
class Leaf : public QacSelfAdaptingBasicI {
public:
  Leaf(QacAllocator* alloc, QacZTRRandomI* random, QacZTRGoalI* goal, std::string* log, char name)
      : QacSelfAdaptingBasicI(alloc, nullptr, nullptr, random), _goal(goal), _log(log), _name(name) {}
  void* getInstance() override {
    *_log += _name;
    return &_goal;
  }
  void setReward(double reward, QacRewardInfoI*) override { *_log += std::string("+") + _name + std::to_string(int(reward)); }

private:
  QacZTRGoal _goal;
  std::string* _log;
  char _name;
};

TEST(SelfAdapting, OrsFlattenChooseAndPassRewardsToTheChosenChild) {
  LearnerFixture f;
  kal_test::SearchStore s;
  std::string log;
  QacZTRGoalI* gx = kal_test::goal(s.m(), [] { return nullptr; });
  QacZTRGoalI* gy = kal_test::goal(s.m(), [] { return nullptr; });
  QacZTRGoalI* gb = kal_test::goal(s.m(), [] { return nullptr; });
  auto* x = new (&f.alloc) Leaf(&f.alloc, &f.random, gx, &log, 'x');
  auto* y = new (&f.alloc) Leaf(&f.alloc, &f.random, gy, &log, 'y');
  auto* b = new (&f.alloc) Leaf(&f.alloc, &f.random, gb, &log, 'b');
  auto* xy = new (&f.alloc) QacSelfAdaptingOrI(x, y);
  auto* all = new (&f.alloc) QacSelfAdaptingOrI(xy, b);
  ASSERT_EQ(all->getNumberOfChildren(), 3);
  EXPECT_EQ(all->getChild(0), x);
  EXPECT_EQ(all->getChild(2), b);
  EXPECT_EQ(all->getLearner()->getNumberOfValues(), 3);

  try {
    all->setReward(1, nullptr);
    FAIL() << "nothing chosen";
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ(e.getMessage(), "QacSelfAdaptingOr: No object to reward.");
  }
  log.clear();
  auto* goal = static_cast<QacZTRGoal*>(all->getInstance());
  const long chosen = all->getActiveChild();
  const QacZTRGoalI* expected[] = {gx, gy, gb};
  EXPECT_EQ(goal->getImpl(), expected[chosen]);
  all->setReward(7, nullptr);
  EXPECT_EQ(log, std::string(1, "xyb"[chosen]) + "+" + "xyb"[chosen] + "7");
  EXPECT_EQ(all->getActiveChild(), -1);
}

TEST(SelfAdapting, AndsCombineInOrderAndRewardEveryLeaf) {
  LearnerFixture f;
  kal_test::SearchStore s;
  std::string log;
  QacZTRGoalI* ga = kal_test::goal(s.m(), [] { return nullptr; });
  auto* a = new (&f.alloc) Leaf(&f.alloc, &f.random, ga, &log, 'a');
  auto* b = new (&f.alloc) Leaf(&f.alloc, &f.random, ga, &log, 'b');
  auto* c = new (&f.alloc) Leaf(&f.alloc, &f.random, ga, &log, 'c');
  QacSelfAdaptingI* abc = QacSelfAdaptingAnd(QacSelfAdaptingAnd(a, b), c);
  auto* goal = static_cast<QacZTRGoal*>(abc->getInstance());
  EXPECT_NE(goal->getImpl(), nullptr);
  EXPECT_EQ(log, "abc");
  abc->setReward(2, nullptr);
  EXPECT_EQ(log, "abc+a2+b2+c2");
  // The combined goal runs the three in sequence.
  int runs = 0;
  QacZTRGoalI* count = kal_test::goal(s.m(), [&runs] { ++runs; return nullptr; });
  auto* p = new (&f.alloc) Leaf(&f.alloc, &f.random, count, &log, 'p');
  auto* q = new (&f.alloc) Leaf(&f.alloc, &f.random, count, &log, 'q');
  QacSelfAdaptingI* pq = QacSelfAdaptingAnd(p, q);
  EXPECT_TRUE(s.m()->solve(static_cast<QacZTRGoal*>(pq->getInstance())->getImpl(), 1));
  EXPECT_EQ(runs, 2);
}

TEST(SelfAdapting, ABasicNodeWithoutLearnerSetIgnoresRewards) {
  LearnerFixture f;
  struct Basic : QacSelfAdaptingBasicI {
    using QacSelfAdaptingBasicI::QacSelfAdaptingBasicI;
    void* getInstance() override { return nullptr; }
  };
  auto* plain = new (&f.alloc) Basic(&f.alloc, nullptr, nullptr, &f.random);
  plain->setReward(1, nullptr);
  auto* set = new (&f.alloc) QacLearnerSetI(&f.alloc);
  QacReinforcementLearnerI* l = f.reinforcement(2, 0.5, 0, 0.05);
  set->addLearner("l", l);
  auto* withSet = new (&f.alloc) Basic(&f.alloc, set, nullptr, &f.random);
  set->getValue("l");
  withSet->setReward(4, nullptr);
  EXPECT_EQ(l->getRewardCount(), 1);
}

}  // namespace
