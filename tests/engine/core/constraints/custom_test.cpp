// User propagators as engine constraints: clones, posting through the
// solver, the buffered changes of the user code, the one-worker rule, the
// refusal inside logical combinations, the delaying demon; and arrays of
// constraints with their trailed names.
#include <gtest/gtest.h>

#include <sstream>

#include "../engine/engine_fixture.h"
#include "engine/core/base/exception.h"
#include "engine/core/constraints/custom.h"
#include "engine/core/instance/model_interface.h"

namespace {

using kal_test::ModelEngine;
using kal_test::Vars;

class Solver : public QacModelInterface {
 public:
  std::ostringstream sink;
  std::ostream& out() override { return sink; }
  std::ostream& error() override { return sink; }
  std::ostream& warning() override { return sink; }
  void callPropagator(QacCPEngineI* engine, void*) override {
    ++calls;
    if (body) body(engine);
  }
  void* clonePropagator(QacAllocator*, void* propagator) override { return clone ? clone : propagator; }
  void setPropagatorEngine(QacCPEngineI* engine, void* propagator) override {
    toldEngine = engine;
    toldPropagator = propagator;
  }
  void postPropagator(QacCPEngineI*, void* propagator, QacZTRConstraintI* ct) override {
    postedPropagator = propagator;
    posted = ct;
    // The propagator watches x.
    if (watched) watched->whenDomain(ct);
  }

  std::function<void(QacCPEngineI*)> body;
  void* clone = nullptr;
  int calls = 0;
  QacCPEngineI* toldEngine = nullptr;
  void* toldPropagator = nullptr;
  void* postedPropagator = nullptr;
  QacZTRConstraintI* posted = nullptr;
  QacZTRIntVarI* watched = nullptr;
};

class CustomConstraintTest : public ::testing::Test {
 protected:
  void run(ModelEngine::Build build) {
    x = model.createIntVar(0, 9, 0, nullptr);
    engine = std::make_unique<ModelEngine>(&cpi, &allocator, std::vector<QacLaIntVar*>{x}, std::move(build));
    engine->startSearch();
    // The model is posted when the search runs.
    found = engine->searchNext();
  }
  ~CustomConstraintTest() override {
    if (engine) engine->endSearch();
    engine.reset();
  }

  Solver solver;
  QacLaCatalog catalog;
  QacLaErrorReporter reporter;
  QacLaModel model{&catalog, &reporter, "custom"};
  QacFastAllocator allocator{nullptr, "test"};
  QacCPI cpi{&solver};
  QacLaIntVar* x = nullptr;
  std::unique_ptr<ModelEngine> engine;
  int token = 0;
  bool found = false;
};

TEST_F(CustomConstraintTest, PostsThroughTheSolverAndAppliesTheUserChanges) {
  solver.body = [this](QacCPEngineI* e) { e->setMinBuffered(x, 3); };
  QacPropagatorConstraintI* ct = nullptr;
  run([&](ModelEngine* e, const Vars& v) {
    solver.watched = v[0];
    ct = QacCustomConstraint(e, &token);
    e->add(ct);
  });
  // The first solution takes the smallest value the user code left.
  ASSERT_TRUE(found);
  EXPECT_EQ(engine->vars[0]->getValue(), 3);
  EXPECT_GE(solver.calls, 1);
  EXPECT_EQ(ct->_cloned, 0);
  EXPECT_EQ(ct->_propagator, &token);
  EXPECT_EQ(solver.toldEngine, engine.get());
  EXPECT_EQ(solver.toldPropagator, &token);
  EXPECT_EQ(solver.postedPropagator, &token);
  EXPECT_EQ(solver.posted, ct);
}

TEST_F(CustomConstraintTest, KeepsTheSolversCloneForThisEngine) {
  int copy = 0;
  solver.clone = &copy;
  QacPropagatorConstraintI* ct = nullptr;
  run([&](ModelEngine* e, const Vars&) {
    ct = QacCustomConstraint(e, &token);
    e->add(ct);
  });
  EXPECT_EQ(ct->_cloned, 1);
  EXPECT_EQ(ct->_propagator, &copy);
  EXPECT_EQ(solver.toldPropagator, &copy);
  EXPECT_EQ(solver.postedPropagator, &copy);
}

long CodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const QacException& e) {
    return e.getCode();
  }
  return 0;
}

TEST_F(CustomConstraintTest, CannotBeUsedInsideALogicalCombination) {
  long code = 0;
  run([&](ModelEngine* e, const Vars&) {
    QacPropagatorConstraintI* ct = QacCustomConstraint(e, &token);
    code = CodeOf([&] { ct->metaPostDemon(QacPropagatorConstraintDemon(e->getManager(), ct)); });
  });
  EXPECT_EQ(code, 1143);
}

// An engine that is one of several workers.
class WorkerEngine : public QacCPEngineI {
 public:
  WorkerEngine(QacCPI* cpi, QacAllocator* allocator) : QacCPEngineI(cpi, allocator, 0, nullptr) {}
};

TEST_F(CustomConstraintTest, OnlyAClonedPropagatorRunsInAWorker) {
  WorkerEngine worker(&cpi, &allocator);
  QacPropagatorConstraintI* own = QacCustomConstraint(&worker, &token);
  EXPECT_EQ(CodeOf([&] { own->post(); }), 1060);
  int copy = 0;
  solver.clone = &copy;
  QacPropagatorConstraintI* cloned = QacCustomConstraint(&worker, &token);
  EXPECT_EQ(CodeOf([&] { cloned->post(); }), 0);
  EXPECT_EQ(solver.postedPropagator, &copy);
}

// Woken three times before the queue reaches it, the delayed constraint
// runs the user code once.
class WakeThrice : public QacZTRConstraintI {
 public:
  WakeThrice(QacZTRManagerI* m, QacZTRDemonI* demon) : QacZTRConstraintI(m), _demon(demon) {}
  void post() override {}
  void propagate() override {
    for (int i = 0; i < 3; ++i) _demon->propagate();
  }
  QacZTRDemonI* _demon;
};

// Once when posted, once more for the three wake-ups.
TEST_F(CustomConstraintTest, TheDelayingDemonRunsTheUserCodeOnce) {
  run([&](ModelEngine* e, const Vars&) {
    QacZTRManagerI* m = e->getManager();
    QacPropagatorConstraintI* ct = QacCustomConstraint(e, &token);
    e->add(ct);
    e->add(new (m) WakeThrice(m, QacPropagatorConstraintDemon(m, ct)));
  });
  EXPECT_EQ(solver.calls, 2);
  std::ostringstream out;
  QacPropagatorConstraintDemonI(nullptr, nullptr).display(out);
  EXPECT_EQ(out.str(), "QacPropagatorConstraintDemon");
}

TEST_F(CustomConstraintTest, ArraysWriteTheirNameAndElements) {
  std::string empty, named, restored, missing;
  long handleCode = 0;
  run([&](ModelEngine* e, const Vars&) {
    QacZTRManagerI* m = e->getManager();
    QacZTRConstraintArray a(e, 0L);
    std::ostringstream o1;
    o1 << a;
    empty = o1.str();
    m->pushState();
    a._setName("cts");
    std::ostringstream o2;
    o2 << a;
    named = o2.str();
    m->popState();
    std::ostringstream o3;
    o3 << a;
    restored = o3.str();
    QacZTRConstraintArray two(e, QacCustomConstraint(e, &token), QacCustomConstraint(e, &token));
    EXPECT_EQ(two.getSize(), 2);
    EXPECT_NE(two[0], two[1]);
    std::ostringstream o4;
    handleCode = CodeOf([&] { o4 << QacZTRConstraintArray(); });
  });
  EXPECT_EQ(empty, "QacZTRConstraintArray[]");
  EXPECT_EQ(named, "cts[]");
  EXPECT_EQ(restored, "QacZTRConstraintArray[]");
  EXPECT_EQ(handleCode, -1);
}

}  // namespace
