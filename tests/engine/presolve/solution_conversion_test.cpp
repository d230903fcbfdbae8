// Solutions between the engine and the model layer, over a model read from
// text and converted: records by storable index one way, by node id the
// other, shared variables merged or overwritten.
#include <gtest/gtest.h>

#include "engine/core/memory/allocators.h"
#include "engine/presolve/layer_solution.h"
#include "engine/presolve/solution_conversion.h"
#include "engine/presolve/stored_solution.h"
#include "tests/engine/model/convert/convert_fixture.h"

namespace {

using convtest::Converted;

class SolutionConversion : public ::testing::Test {
 protected:
  // Converts and registers every engine variable of a model variable, as
  // the engine does before it stores solutions.
  void load(const char* text, std::initializer_list<const char*> transient = {}) {
    c = std::make_unique<Converted>(text, false);
    ASSERT_TRUE(c->read) << c->readErrors();
    for (const char* name : transient) c->model.makeNonPersistent(c->node(name));
    c->convert();
    ASSERT_TRUE(c->converted) << c->error;
    for (QacLaObject* n : c->model.getNodeTable()) {
      if (!n || !n->isType(QacLaType::IntVar)) continue;
      QacZTRIntVarI* v = c->converter.getConvertedIntVar(n);
      if (v->_searchIndex < 0) v->_searchIndex = storables.add(0, v, nullptr);
    }
  }
  long index(const char* name) { return long(c->converter.getConvertedIntVar(c->node(name))->_searchIndex); }
  void storeInt(QacSolution& s, const char* name, long min, long max) {
    auto* r = static_cast<QacStoredIntVar*>(s.getOrAdd(0, index(name), &storables));
    r->min = min, r->max = max;
    r->setValued(true);
  }
  QacStoredIntVar* layerInt(QacLaSolution& s, const char* name, long min, long max, uint64_t mask) {
    auto* r = static_cast<QacStoredIntVar*>(s.newRecord(0));
    r->min = min, r->max = max;
    r->flags |= mask;
    r->setValued(true);
    s.setRecord(c->node(name)->getId(), r);
    return r;
  }
  const QacStoredIntVar* engineInt(const QacSolution& s, const char* name) {
    return static_cast<const QacStoredIntVar*>(s.getRecord(0, index(name)));
  }

  QacSimpleAllocator heap{nullptr, "conversion"};
  QacSolutionStorables storables{&heap};
  std::unique_ptr<Converted> c;
};

TEST_F(SolutionConversion, EngineToLayerKeepsStoredPersistentVariables) {
  load("x = intVar(0..9); y = intVar(0..9); z = intVar(0..9); x + y + z <= 20;", {"y"});
  QacSolution engine(&heap);
  storeInt(engine, "x", 3, 3);
  storeInt(engine, "y", 4, 4);
  QacLaSolution layer(&heap);
  QacConvertSolution(&c->converter, &c->model, &engine, &layer);
  // y is not persistent; z has no stored record.
  const auto* x = static_cast<const QacStoredIntVar*>(layer.getRecord(c->node("x")->getId()));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->min, 3);
  EXPECT_TRUE(x->isValued());
  EXPECT_EQ(layer.getRecord(c->node("y")->getId()), nullptr);
  EXPECT_EQ(layer.getRecord(c->node("z")->getId()), nullptr);
}

TEST_F(SolutionConversion, EngineToLayerSkipsUnregisteredVariablesAndUnstoredRecords) {
  load("x = intVar(0..9); y = intVar(0..9);");
  c->converter.getConvertedIntVar(c->node("y"))->_searchIndex = -1;
  QacSolution engine(&heap);
  engine.getOrAdd(0, index("x"), &storables);  // made but not valued
  QacLaSolution layer(&heap);
  QacConvertSolution(&c->converter, &c->model, &engine, &layer);
  EXPECT_EQ(layer.getSize(), 0);
}

TEST_F(SolutionConversion, ARoundTripGivesTheSameRecords) {
  load("a = intVar(0..5); b = intVar(-3..3); a != b;");
  QacSolution engine(&heap);
  storeInt(engine, "a", 2, 4);
  storeInt(engine, "b", -1, -1);
  QacLaSolution layer(&heap);
  QacConvertSolution(&c->converter, &c->model, &engine, &layer);
  QacSolution back(&heap);
  QacConvertSolution(&c->converter, &c->model, &layer, &back, &storables);
  EXPECT_TRUE(back.isSameAs(&engine));
  EXPECT_EQ(engineInt(back, "a")->max, 4);
}

TEST_F(SolutionConversion, SharedVariablesMergeOrOverwrite) {
  load("x = intVar(0..20); y = intVar(0..20); _allEqual([x, y]);");
  ASSERT_EQ(index("x"), index("y"));
  QacLaSolution layer(&heap);
  layerInt(layer, "x", 2, 9, 0x1);
  layerInt(layer, "y", 5, 12, 0x4);
  QacSolution merged(&heap);
  QacConvertSolution(&c->converter, &c->model, &layer, &merged, &storables);
  const QacStoredIntVar* m = engineInt(merged, "x");
  EXPECT_EQ(m->min, 5);
  EXPECT_EQ(m->max, 9);
  EXPECT_EQ(m->flags & QacStoredObject::RestoreAll, 0x5u);
  QacSolution overwritten(&heap);
  QacConvertInternalSolution(&c->converter, &c->model, &layer, &overwritten, &storables);
  const QacStoredIntVar* o = engineInt(overwritten, "x");
  EXPECT_EQ(o->min, 5);
  EXPECT_EQ(o->max, 12);
  EXPECT_EQ(o->flags & QacStoredObject::RestoreAll, 0x4u);
}

TEST_F(SolutionConversion, AnEmptyLayerSolutionLeavesTheEngineSolutionAlone) {
  load("x = intVar(0..9);");
  QacSolution engine(&heap);
  storeInt(engine, "x", 1, 2);
  QacLaSolution layer(&heap);
  QacConvertSolution(&c->converter, &c->model, &layer, &engine, &storables);
  EXPECT_EQ(engineInt(engine, "x")->min, 1);
  EXPECT_EQ(engineInt(engine, "x")->max, 2);
}

TEST_F(SolutionConversion, TheTopLevelObjectiveTravelsBothWays) {
  load("x = intVar(0..9); minimize(x);");
  QacLaObject* obj = nullptr;
  for (QacLaObject* n : c->model.getNodeTable())
    if (n && n->isType(QacLaType::Objective)) obj = n;
  ASSERT_NE(obj, nullptr);
  ASSERT_TRUE(obj->isAdded());
  c->model.makePersistent(obj);
  QacSolution engine(&heap);
  QacStoredObjective* o = engine.getOrAddObjective(1);
  o->mins[0] = o->maxs[0] = 7;
  o->setValued(true);
  QacLaSolution layer(&heap);
  QacConvertSolution(&c->converter, &c->model, &engine, &layer);
  const auto* lo = static_cast<const QacStoredObjective*>(layer.getRecord(obj->getId()));
  ASSERT_NE(lo, nullptr);
  ASSERT_EQ(lo->count, 1);
  EXPECT_EQ(lo->maxs[0], 7);
  QacSolution back(&heap);
  QacConvertSolution(&c->converter, &c->model, &layer, &back, &storables);
  ASSERT_TRUE(back.hasObjective());
  EXPECT_EQ(static_cast<const QacStoredObjective*>(back.getRecord(5, 0))->mins[0], 7);
}

}  // namespace
