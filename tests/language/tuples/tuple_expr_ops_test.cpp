#include "language/tuples/tuple_expr_ops.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "language/tuples/schema.h"
#include "language/tuples/tuple_expr_pos.h"
#include "language/tuples/tuple_object.h"
#include "language/tuples/tupleset.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

namespace {

template <class F>
std::string thrownText(F f) {
  try {
    f();
  } catch (const QorException& e) {
    return e.getMessage() ? e.getMessage() : "";
  }
  return "<nothing thrown>";
}

std::string text(const QorExtractableI* x) {
  std::ostringstream os;
  x->display(os);
  return os.str();
}

class TupleExprOpsTest : public ::testing::Test {
 protected:
  QorEnv env;
  QorEnvI* e() { return env.getImpl(); }
  QorTupleSchemaI* schema = nullptr;
  QorTupleSetI* set = nullptr;

  void SetUp() override {
    schema = new (e()) QorTupleSchemaI(e());
    schema->addIntColumn("a");
    set = new (e()) QorTupleSetI(e(), schema);
    for (long i = 0; i < 3; ++i) {
      QorTupleCellArray cells(QorMemoryManager(e()->getGeneralAllocator()), 1);
      cells.setIntValue(0, i);
      set->commit(cells, 1);
      cells.end();
    }
  }
  void TearDown() override {
    delete set;
    delete schema;
    env.end();
  }
  QorTupleSetConstI* constant() { return new (e()) QorTupleSetConstI(e(), set, 0); }
};

TEST_F(TupleExprOpsTest, OperandsAreCountedAndReleased) {
  QorTupleSetConstI* a = constant();
  QorTupleSetConstI* b = constant();
  a->incrExprUsed();  // held by the test while the union lives
  QorTupleSetExprArg u = QorUnion(a, b);
  EXPECT_EQ(u.getImpl()->getExprUsed(), 0);
  EXPECT_EQ(a->getExprUsed(), 2);
  EXPECT_EQ(b->getExprUsed(), 1);
  EXPECT_EQ(text(u.getImpl()), "union({?}, {?}) ");
  u.getImpl()->incrExprUsed();
  u.getImpl()->end();  // goes, and takes b with it
  EXPECT_EQ(a->getExprUsed(), 1);
  a->end();
}

TEST_F(TupleExprOpsTest, DisplaysAndEvaluationTexts) {
  struct Case {
    std::function<QorExtractableI*()> make;
    const char* display;
    const char* evalText;  // null: not checked
  } cases[] = {
      {[&] { return QorInter(constant(), constant()).getImpl(); }, "inter({?}, {?}) ", "QorTupleCollectionInterI::eval"},
      {[&] { return QorExclude(constant(), constant()).getImpl(); }, "exclude({?}, {?}) ",
       "QorTupleCollectionExcludeI::eval"},
      {[&] { return QorSymExclude(constant(), constant()).getImpl(); }, "symExclude({?}, {?}) ",
       "QorTupleCollectionSymExcludeI::eval"},
      {[&] { return QorCard(constant()).getImpl(); }, "card( {?}) ", nullptr},
      {[&] { return QorFirst(constant()).getImpl(); }, "first({?}) ", "QorTupleCollectionFirstI::eval"},
      {[&] { return QorLast(constant()).getImpl(); }, "last({?}) ", "QorTupleCollectionLastI::eval"},
  };
  for (auto& c : cases) {
    QorExtractableI* x = c.make();
    EXPECT_EQ(text(x), c.display);
    if (c.evalText) {
      std::string got = thrownText([&] {
        if (auto* s = dynamic_cast<QorTupleCollectionBinaryI*>(x)) {
          if (auto* u = dynamic_cast<QorTupleCollectionInterI*>(s)) u->eval(QorAlgorithm());
          if (auto* u = dynamic_cast<QorTupleCollectionExcludeI*>(s)) u->eval(QorAlgorithm());
          if (auto* u = dynamic_cast<QorTupleCollectionSymExcludeI*>(s)) u->eval(QorAlgorithm());
        }
        if (auto* f = dynamic_cast<QorTupleCollectionFirstI*>(x)) f->eval(QorAlgorithm());
        if (auto* l = dynamic_cast<QorTupleCollectionLastI*>(x)) l->eval(QorAlgorithm());
      });
      EXPECT_EQ(got, c.evalText);
    }
    EXPECT_THROW(x->extractToCP(QorAlgorithm()), QorAlgorithm::ExtractFailure);
    EXPECT_THROW(x->unextractFromCP(QorAlgorithm(), nullptr), QorAlgorithm::RemoveFailure);
    x->end();
  }
}

TEST_F(TupleExprOpsTest, BuilderChecks) {
  EXPECT_EQ(thrownText([] { QorCard(QorTupleSetExprArg()); }), "QorCard: using empty handle");
  EXPECT_EQ(thrownText([&] { QorTupleSetConstI(e(), nullptr, 0); }), "QorTupleSetConstI::QorTupleSetConstI");
  QorTupleSetConstI* s = constant();
  s->incrExprUsed();
  EXPECT_EQ(thrownText([&] { QorNextC(QorTupleSetExprArg(), QorTupleExprArg()); }), "QorNextC: Using empty set");
  EXPECT_EQ(thrownText([&] { QorNext(s, QorTupleExprArg(), QorIntExprArg()); }), "QorNext: Using empty value");
  EXPECT_EQ(thrownText([&] { QorItem(s, QorIntExprArg()); }), "QorNext: Using empty n");
  EXPECT_EQ(thrownText([&] { (void)(QorTupleSetExprArg(s) == QorTupleSet()); }), "Using empty handle");
  EXPECT_EQ(s->getExprUsed(), 1);
  s->end();
}

TEST_F(TupleExprOpsTest, ConstantClonesNeverOwnTheSet) {
  auto* owned = new (e()) QorTupleSetI(e(), schema);
  auto* owner = new (e()) QorTupleSetConstI(e(), owned, 1);
  EXPECT_EQ(owner->getSchema(), schema);
  auto* clone = static_cast<QorTupleSetConstI*>(owner->makeClone(e()));
  EXPECT_EQ(clone->ownsSet(), 0);
  EXPECT_EQ(clone->getTupleSet(), owned);
  clone->incrExprUsed();
  clone->end();  // the set stays
  EXPECT_EQ(owned->getSize(), 0);
  owner->incrExprUsed();
  owner->end();  // deletes the set

  // First gets no schema from its builder; a clone after setSchema has it.
  QorTupleExprArg f = QorFirst(constant());
  EXPECT_EQ(f.getImpl()->getSchema(), nullptr);
  f.getImpl()->setSchema(schema);
  QorExtractableI* fc = f.getImpl()->makeClone(e());
  EXPECT_EQ(static_cast<QorTupleExprI*>(fc)->getSchema(), schema);
  fc->end();
  f.getImpl()->end();
}

TEST_F(TupleExprOpsTest, PositionalDisplays) {
  QorTupleSetConstI* s = constant();
  s->incrExprUsed();
  auto* row0 = new (e()) QorTupleI(e(), set, 0);
  auto* t = new (e()) QorTupleConstI(e(), row0);
  t->incrExprUsed();
  QorTupleExprArg next = QorNext(s, t);
  EXPECT_EQ(text(next.getImpl()), "next({?}, " + text(t) + ") ");
  auto* n = static_cast<QorTupleSetExprOperatorI*>(next.getImpl()->makeClone(e()));
  EXPECT_EQ(n->getOffset(), nullptr);
  n->end();
  next.getImpl()->end();

  QorIntExprArg ord = QorOrd(s, t);
  EXPECT_EQ(text(ord.getImpl()), "{?} ordtupleSet " + text(t));
  ord.getImpl()->end();
  EXPECT_EQ(s->getExprUsed(), 1);
  EXPECT_EQ(t->getExprUsed(), 1);

  QorEnv other;
  auto* foreign = new (other.getImpl()) QorTupleConstI(other.getImpl(), row0);
  EXPECT_EQ(thrownText([&] { QorOrd(s, foreign); }), "QorOrd: mixing envs");
  EXPECT_EQ(s->getExprUsed(), 1);
  foreign->incrExprUsed();
  foreign->end();
  t->end();
  s->end();
  delete row0;
  other.end();
}

}  // namespace
