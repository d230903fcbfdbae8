// Constant, conjunction, disjunction, negation and conditional constraints.
#include <string>
#include <vector>

#include "language/evaluator/constraint_logic.h"
#include "language/evaluator/constraint_num.h"
#include "tests/language/evaluator/eval_fixture.h"

namespace {

// A child with a settable truth; records its propagations and those of its opposite.
class TruthLeaf : public QorEvalConstraintI {
  QOR_RTTI_DECL(TruthLeaf, QorEvalConstraintI)
 public:
  TruthLeaf(QorAdvModelEvaluatorI* ev, long lo, long hi, std::string name, std::vector<std::string>* log,
            bool withOpposite = true)
      : QorEvalConstraintI(ev, nullptr), name(std::move(name)), log(log), withOpposite(withOpposite) {
    min = lo;
    max = hi;
  }
  void normalize(QorEvalNormalizer&) override {}
  void accept(QorEvalExprVisitor* v) const override { v->visit(this); }
  void computeRange() override {}
  void propagate() override { log->push_back(name); }
  void post() override {}
  void metaPost(QorEvalExprI*) override {}
  QorEvalConstraintI* makeOpposite() override {
    if (!withOpposite) return nullptr;
    return QorEvalNew<TruthLeaf>(evaluator->nodeAllocator, evaluator, 1 - max, 1 - min, name + "!", log);
  }
  std::string name;
  std::vector<std::string>* log;
  bool withOpposite;
};

class LogicTest : public EvalTest {
 protected:
  TruthLeaf* t(long lo, long hi, const char* name, bool withOpposite = true) {
    return make<TruthLeaf>(lo, hi, std::string(name), &log, withOpposite);
  }
  QorEvalAndI* conj(std::initializer_list<QorEvalConstraintI*> cs) {
    auto* a = make<QorEvalAndI>(nullptr, static_cast<long>(cs.size()));
    for (auto* c : cs) a->add(c);
    return a;
  }
  QorEvalOrI* disj(std::initializer_list<QorEvalConstraintI*> cs) {
    auto* o = make<QorEvalOrI>(nullptr, static_cast<long>(cs.size()));
    for (auto* c : cs) o->add(c);
    return o;
  }
  bool force(QorEvalConstraintI* c, bool value) { return ev->propagateBounds(c, value ? 1 : 0, value ? 1 : 0); }
  std::vector<std::string> log;
};

TEST_F(LogicTest, ConstantConstraints) {
  auto* yes = make<QorEvalConstConstraintI>(nullptr, 5L);
  auto* no = make<QorEvalConstConstraintI>(nullptr, 0L);
  EXPECT_EQ(yes->check(), 1);
  EXPECT_EQ(no->check(), 0);
  EXPECT_TRUE(ev->propagate(yes));
  EXPECT_FALSE(ev->propagate(no));
  QorEvalConstraintI* opp = no->getOpposite();
  ASSERT_NE(opp, nullptr);
  EXPECT_NE(opp, no);
  EXPECT_EQ(opp->check(), 1);
  EXPECT_EQ(yes->getOpposite()->check(), 0);

  QorEvalConstConstraintI* def = QorEvalConstConstraintI::MakeDefault(ev);
  EXPECT_EQ(def->check(), 2);
  EXPECT_EQ(def->getOpposite(), def);
  EXPECT_TRUE(ev->propagate(def));
  EXPECT_EQ(def->check(), 2);
}

TEST_F(LogicTest, TruthTables) {
  struct Case {
    std::vector<std::pair<long, long>> children;
    int andTruth, orTruth;
  } cases[] = {
      {{}, 1, 0},
      {{{1, 1}, {1, 1}}, 1, 1},
      {{{1, 1}, {0, 1}}, 2, 1},
      {{{0, 1}, {0, 0}}, 0, 2},
      {{{0, 0}, {0, 0}}, 0, 0},
      {{{0, 1}, {0, 1}}, 2, 2},
  };
  for (const Case& c : cases) {
    auto* a = make<QorEvalAndI>(nullptr, static_cast<long>(c.children.size()));
    auto* o = make<QorEvalOrI>(nullptr, static_cast<long>(c.children.size()));
    for (auto [lo, hi] : c.children) {
      a->add(t(lo, hi, "c"));
      o->add(t(lo, hi, "c"));
    }
    EXPECT_EQ(a->check(), c.andTruth) << c.children.size();
    EXPECT_EQ(o->check(), c.orTruth) << c.children.size();
  }
}

TEST_F(LogicTest, EmptyConjunctionAndItsOpposite) {
  auto* a = make<QorEvalAndI>(nullptr, 0L);
  EXPECT_EQ(a->check(), 1);
  EXPECT_TRUE(ev->propagate(a));
  QorEvalConstraintI* opp = a->getOpposite();
  ASSERT_NE(opp, nullptr);
  EXPECT_TRUE(opp->isType(QorEvalOrI::GetTypeInfo()));
  EXPECT_EQ(opp->check(), 0);
  EXPECT_FALSE(ev->propagate(opp));
}

TEST_F(LogicTest, ConjunctionPropagatesEveryChildAndNegatesToDisjunction) {
  auto* a = conj({t(0, 1, "a"), t(0, 1, "b")});
  EXPECT_TRUE(force(a, true));
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();
  auto* c = conj({t(0, 1, "a"), t(0, 0, "b")});
  auto* opp = static_cast<QorEvalOrI*>(c->getOpposite());
  ASSERT_TRUE(opp->isType(QorEvalOrI::GetTypeInfo()));
  EXPECT_EQ(opp->count, 2);
  EXPECT_EQ(opp->capacity, 2);
  EXPECT_EQ(opp->check(), 1);  // the opposite of a false child is true
  // One child without an opposite: none for the conjunction, forcing false does nothing.
  auto* d = conj({t(0, 1, "a"), t(0, 1, "x", false)});
  EXPECT_EQ(d->getOpposite(), nullptr);
  EXPECT_TRUE(force(d, false));
  EXPECT_TRUE(log.empty());
}

TEST_F(LogicTest, DisjunctionPropagatesTheLastOpenChild) {
  EXPECT_TRUE(force(disj({t(0, 0, "a"), t(0, 1, "b"), t(0, 0, "c")}), true));
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  log.clear();
  EXPECT_TRUE(force(disj({t(0, 1, "a"), t(0, 1, "b")}), true));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(ev->propagate(disj({t(1, 1, "a"), t(0, 1, "b")})));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(ev->propagate(disj({t(0, 0, "a"), t(0, 0, "b")})));
  EXPECT_FALSE(ev->propagate(make<QorEvalOrI>(nullptr, 0L)));
  // Forced false, a disjunction enforces the opposites of all children.
  EXPECT_TRUE(force(disj({t(0, 1, "a"), t(0, 1, "b")}), false));
  EXPECT_EQ(log, (std::vector<std::string>{"a!", "b!"}));
}

TEST_F(LogicTest, ChildArrayGrowsAndShrinks) {
  auto* a = make<QorEvalAndI>(nullptr, 1L);
  auto* c1 = t(1, 1, "1");
  auto* c2 = t(1, 1, "2");
  auto* c3 = t(1, 1, "3");
  a->add(c1);
  try {
    a->add(c2);
    FAIL() << "add past capacity";
  } catch (const QorWrongUsage& e) {
    EXPECT_STREQ(e.getMessage(), "QorEvalAndI::add");
  }
  EXPECT_EQ(a->count, 1);
  a->checkSize(3);
  EXPECT_EQ(a->capacity, 3);
  a->add(c2);
  a->add(c3);
  a->remove(c2);
  ASSERT_EQ(a->count, 2);
  EXPECT_EQ(a->children[0], c1);
  EXPECT_EQ(a->children[1], c3);
  a->remove(c2);  // absent: nothing changes
  EXPECT_EQ(a->count, 2);
  // From no capacity at all.
  auto* o = make<QorEvalOrI>(nullptr, 0L);
  EXPECT_THROW(o->add(c1), QorWrongUsage);
  o->checkSize(2);
  o->add(c1);
  o->add(c2);
  EXPECT_EQ(o->check(), 1);
}

TEST_F(LogicTest, Negation) {
  EXPECT_EQ(make<QorEvalNotI>(nullptr, t(0, 0, "a"))->check(), 1);
  EXPECT_EQ(make<QorEvalNotI>(nullptr, t(1, 1, "a"))->check(), 0);
  EXPECT_EQ(make<QorEvalNotI>(nullptr, t(0, 1, "a"))->check(), 2);
  EXPECT_FALSE(ev->propagate(make<QorEvalNotI>(nullptr, t(1, 1, "a"))));
  // Over an open comparison: the comparison becomes false and its opposite holds.
  auto* x = leaf(0, 10);
  auto* y = leaf(4, 6);
  auto* le = make<QorEvalNumLeI>(nullptr, x, y);
  auto* n = make<QorEvalNotI>(nullptr, le);
  EXPECT_EQ(n->getOpposite(), nullptr);
  EXPECT_TRUE(ev->propagate(n));
  EXPECT_EQ(le->check(), 0);
  EXPECT_EQ(x->min, 4);
}

TEST_F(LogicTest, ConditionalChoosesByConditionValue) {
  auto* cond = leaf(0, 2);
  auto* thenCt = t(1, 1, "then");
  auto* elseCt = t(0, 1, "else");
  auto* c = make<QorEvalConditionalConstraintI>(nullptr, cond, thenCt, elseCt);
  EXPECT_TRUE(cond->isObservedBy(c));
  EXPECT_EQ(c->check(), 2);
  EXPECT_TRUE(ev->propagate(c));
  EXPECT_TRUE(log.empty());
  struct Case {
    long value;
    int truth;
    const char* propagated;
  } cases[] = {{1, 1, "then"}, {2, 2, "else"}, {0, 2, "else"}};
  for (const Case& k : cases) {
    log.clear();
    auto* v = leaf(k.value, k.value);
    auto* cc = make<QorEvalConditionalConstraintI>(nullptr, v, thenCt, elseCt);
    EXPECT_EQ(cc->check(), k.truth) << k.value;
    EXPECT_TRUE(ev->propagate(cc));
    EXPECT_EQ(log, (std::vector<std::string>{k.propagated}));
    EXPECT_EQ(cc->getOpposite(), nullptr);
  }
}

TEST_F(LogicTest, VisitOrder) {
  auto* cond = leaf(0, 1);
  auto* a = t(0, 1, "a");
  auto* b = t(0, 1, "b");
  auto* c = make<QorEvalConditionalConstraintI>(nullptr, cond, a, b);
  std::vector<const QorEvalExprI*> seen;
  struct Rec : QorEvalExprVisitor {
    std::vector<const QorEvalExprI*>* seen;
    void visit(const QorEvalExprI* n) override { seen->push_back(n); }
  } rec;
  rec.seen = &seen;
  c->accept(&rec);
  EXPECT_EQ(seen, (std::vector<const QorEvalExprI*>{c, cond, a, b}));
  seen.clear();
  auto* d = disj({a, b});
  d->accept(&rec);
  EXPECT_EQ(seen, (std::vector<const QorEvalExprI*>{d, a, b}));
}

}  // namespace
