// The constraint base: adding and posting once, the constraint count and the
// silent bit, the opposite and truth values, and the unary posting rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/core/propagation/constraint.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/vars/expr.h"

namespace {

using Log = std::vector<std::string>;

class Flag;
// Flags own strings and vectors, so the opposites they make live here rather
// than on the manager's allocation stack, which runs no destructor.
using Opposites = std::vector<std::unique_ptr<Flag>>;

class Flag : public QacZTRConstraintI {
public:
  Flag(QacZTRManagerI* m, Log& log, std::string name, bool hasOpposite = true, Opposites* opposites = nullptr)
      : QacZTRConstraintI(m), _log(log), _name(std::move(name)), _hasOpposite(hasOpposite), _opposites(opposites) {}
  void post() override { _log.push_back("post " + _name); }
  void propagate() override {
    _log.push_back("propagate " + _name);
    for (QacZTRConstraintI* part : parts) add(part);
  }
  QacZTRConstraintI* makeOpposite() override {
    if (!_hasOpposite || !_opposites) return nullptr;
    ++oppositesMade;
    _opposites->push_back(std::make_unique<Flag>(_manager, _log, "not " + _name, true, _opposites));
    return _opposites->back().get();
  }
  bool isViolated() const override { return violated; }
  void metaPostDemon(QacZTRDemonI* demon) override { watchers.push_back(demon); }
  std::vector<QacZTRConstraintI*> parts;
  std::vector<QacZTRDemonI*> watchers;
  bool violated = false;
  int oppositesMade = 0;

private:
  Log& _log;
  std::string _name;
  bool _hasOpposite;
  Opposites* _opposites;
};

// A demon counting its runs.
class Counter : public QacZTRDemonI {
public:
  using QacZTRDemonI::QacZTRDemonI;
  void propagate() override { ++runs; }
  int runs = 0;
};

class ConstraintTest : public ::testing::Test {
protected:
  void SetUp() override { m._editMode = 0; }
  QacZTRManagerI m{1, nullptr};
  Log log;
  Opposites opposites;
};

TEST_F(ConstraintTest, AddingTwicePostsAndCountsOnce) {
  Flag c(&m, log, "c", true, &opposites);
  const int64_t before = m.getNumberOfConstraints();
  m.add(&c);
  m.add(&c);
  EXPECT_EQ(log, (Log{"post c", "propagate c"}));
  EXPECT_EQ(m.getNumberOfConstraints(), before + 1);
  EXPECT_TRUE(c.hasBeenAdded() && c.hasBeenPosted() && c.hasBeenPropagated());
  c.postAndPropagate();  // posted already
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ConstraintTest, SilenceIsPassedOnToPartsAndTakenFromThem) {
  Flag silentOwner(&m, log, "s"), silentPart(&m, log, "sp"), loudOwner(&m, log, "l"), formerlySilent(&m, log, "fs");
  silentOwner.parts = {&silentPart};
  loudOwner.parts = {&formerlySilent};
  formerlySilent.setSilent();
  const int64_t before = m.getNumberOfConstraints();
  m.addSilent(&silentOwner);
  EXPECT_EQ(m.getNumberOfConstraints(), before);
  EXPECT_TRUE(silentPart.isSilent());
  m.add(&loudOwner);
  EXPECT_FALSE(formerlySilent.isSilent());
  EXPECT_EQ(m.getNumberOfConstraints(), before + 2);
}

TEST_F(ConstraintTest, ConstraintsAddedWhilePropagatingArePostedAfterTheRunningOne) {
  Flag owner(&m, log, "owner"), part(&m, log, "part");
  owner.parts = {&part};
  m.add(&owner);
  EXPECT_EQ(log, (Log{"post owner", "propagate owner", "post part", "propagate part"}));
}

TEST_F(ConstraintTest, OppositesPairUpAndAreForgottenOnBacktrack) {
  Flag c(&m, log, "c", true, &opposites);
  m.pushState();
  QacZTRConstraintI* opposite = c.getOpposite();
  ASSERT_NE(opposite, nullptr);
  EXPECT_EQ(opposite->getOpposite(), &c);
  EXPECT_EQ(c.getOpposite(), opposite);
  EXPECT_EQ(c.oppositesMade, 1);
  m.popState();
  EXPECT_EQ(c.getOppositeLink(), nullptr);
  EXPECT_NE(c.getOpposite(), nullptr);
  EXPECT_EQ(c.oppositesMade, 2);
}

TEST_F(ConstraintTest, TruthValuesGoThroughTheOpposite) {
  Flag c(&m, log, "c", true, &opposites);
  EXPECT_FALSE(c.isFalse());
  EXPECT_FALSE(c.isTrue());
  static_cast<Flag*>(c.getOpposite())->violated = true;
  EXPECT_TRUE(c.isTrue());
  c.violated = true;
  EXPECT_TRUE(c.isFalse());
}

TEST_F(ConstraintTest, PostingAConstraintWhoseOppositeIsPostedFailsBeforeItsPost) {
  Flag c(&m, log, "c", true, &opposites);
  m.pushState();
  c.setFalse();
  EXPECT_EQ(log, (Log{"post not c", "propagate not c"}));
  EXPECT_THROW(c.setTrue(), QacZTRFailException);
  EXPECT_EQ(log.size(), 2u);
  m.popState();
}

TEST_F(ConstraintTest, NoOppositeIsFalseForIsTrueAndAnErrorForTheOthers) {
  Flag c(&m, log, "c", false);
  EXPECT_FALSE(c.isTrue());
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  Counter demon(&m);
  for (const Case& k : {Case{"setFalse", [&] { c.setFalse(); }}, Case{"whenTrue", [&] { c.whenTrue(&demon); }}}) {
    testing::internal::CaptureStderr();
    try {
      k.call();
      ADD_FAILURE() << k.what << " raised nothing";
    } catch (const QacException& e) {
      EXPECT_EQ(e.getCode(), 40) << k.what;
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("constraint without opposite"), std::string::npos);
  }
}

TEST_F(ConstraintTest, TheBaseCannotBeMetaPosted) {
  class Plain : public QacZTRConstraintI {
  public:
    using QacZTRConstraintI::QacZTRConstraintI;
    void post() override {}
    void propagate() override {}
  } plain(&m);
  Counter demon(&m);
  testing::internal::CaptureStderr();
  try {
    plain.whenFalse(&demon);
    ADD_FAILURE() << "no error";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 41);
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("constraint without metaPostDemon"), std::string::npos);
}

TEST_F(ConstraintTest, WhenFalseRunsTheDemonOnceTheConstraintIsFalse) {
  Flag c(&m, log, "c", true, &opposites);
  Counter demon(&m);
  c.whenFalse(&demon);
  ASSERT_EQ(c.watchers.size(), 1u);
  QacZTRDemonI* watcher = c.watchers[0];
  m.pushState();
  watcher->propagate();
  EXPECT_EQ(demon.runs, 0);
  c.violated = true;
  watcher->propagate();
  EXPECT_EQ(demon.runs, 1);
  EXPECT_TRUE(watcher->isInhibited());  // no more runs on this branch
  m.popState();
  EXPECT_FALSE(watcher->isInhibited());
  // whenTrue watches the opposite.
  c.whenTrue(&demon);
  EXPECT_EQ(static_cast<Flag*>(c.getOpposite())->watchers.size(), 1u);
}

TEST_F(ConstraintTest, SetHasBeenPostedNeverTrailsTheQueuedBit) {
  Flag c(&m, log, "c", true, &opposites);
  m.pushState();
  c._flags |= QacZTRConstraintI::Queued;
  c.setHasBeenPosted();
  EXPECT_TRUE(c.isQueued() && c.hasBeenPosted());
  m.popState();
  EXPECT_EQ(c._flags, 0u);
}

// An expression with or without an event handler, for the unary rule.
class Expr : public QacZTRExprI {
public:
  Expr(QacZTRManagerI* m, bool handler) : QacZTRExprI(m), _handler(handler) {}
  bool hasEventHandler() const override { return _handler; }

private:
  bool _handler;
};

TEST_F(ConstraintTest, AUnaryConstraintPostsOnlyOnExpressionsWithoutHandler) {
  class Unary : public QacZTRUnaryConstraintI {
  public:
    Unary(QacZTRExprI* e, Log& log) : QacZTRUnaryConstraintI(e), _log(log) {}
    void post() override { _log.push_back("post"); }
    void propagate() override { _log.push_back("propagate"); }

  private:
    Log& _log;
  };
  struct Case {
    bool handler;
    Log expected;
  };
  for (const Case& k : {Case{true, {"propagate"}}, Case{false, {"post", "propagate"}}}) {
    log.clear();
    Expr e(&m, k.handler);
    Unary u(&e, log);
    EXPECT_EQ(u.getExpr(), &e);
    m.add(&u);
    EXPECT_EQ(log, k.expected) << k.handler;
  }
}

TEST_F(ConstraintTest, DisplayWritesTheNameAndAnEmptyHandleStopsTheProcess) {
  Flag c(&m, log, "c", true, &opposites);
  std::ostringstream out;
  out << QacZTRConstraint(&c);
  EXPECT_EQ(out.str(), "");
  c.setName("limit");
  out << QacZTRConstraint(&c);
  EXPECT_EQ(out.str(), "limit");
  std::ostringstream sink;
  EXPECT_DEATH(sink << QacZTRConstraint(), "empty handle");
}

}  // namespace
