// The cycle collector: cyclic garbage goes, reachable data stays, memory
// stays bounded while a script keeps making cycles.
#include <algorithm>
#include <sstream>

#include "script/runtime/config.h"
#include "script/runtime/harray.h"
#include "tests/script/runtime/script_fixture.h"

class Collector : public ScriptTest {};

TEST_F(Collector, TwoObjectsReferringToEachOtherAreFreed) {
  int before = vm->countAllocated();
  {
    QijHValuePtr a(new QijHObjectObject(vm.get()));
    QijHValuePtr b(new QijHObjectObject(vm.get()));
    a->putNamedProperty(vm->makeSymbol("other"), b);
    b->putNamedProperty(vm->makeSymbol("other"), a);
  }
  EXPECT_GT(vm->countAllocated(), before);
  vm->GC();
  EXPECT_EQ(vm->countAllocated(), before);
}

TEST_F(Collector, DataHeldFromOutsideSurvive) {
  QijHValuePtr keep(new QijHObjectObject(vm.get()));
  {
    QijHValuePtr child(new QijHObjectObject(vm.get()));
    keep->putNamedProperty(vm->makeSymbol("child"), child);
    child->putNamedProperty(vm->makeSymbol("parent"), keep);
    child->putNamedProperty(vm->makeSymbol("n"), vm->makeNumber(12345));
  }
  vm->GC();
  QijHValuePtr child, n;
  ASSERT_EQ(keep->getNamedProperty(vm->makeSymbol("child"), child), QIJ_STAT_OK);
  ASSERT_EQ(child->getNamedProperty(vm->makeSymbol("n"), n), QIJ_STAT_OK);
  double d;
  n->toNumber(d);
  EXPECT_EQ(d, 12345);
}

TEST_F(Collector, ShallowDepthBudgetDefersLongChains) {
  int saved = QijConfig::GetGCMaxDepth();
  QijConfig::SetGCMaxDepth(1);
  QijHValuePtr root(new QijHObjectObject(vm.get()));
  QijHValuePtr cur = root;
  for (int i = 0; i < 3; i++) {
    QijHValuePtr next(new QijHObjectObject(vm.get()));
    cur->putNamedProperty(vm->makeSymbol("next"), next);
    cur = next;
  }
  cur = nullptr;
  vm->GC();
  QijConfig::SetGCMaxDepth(saved);
  int links = 0;
  for (QijHValuePtr p = root; p;) {
    QijHValuePtr n;
    if (p->getNamedProperty(vm->makeSymbol("next"), n) != QIJ_STAT_OK) break;
    p = n;
    links++;
  }
  EXPECT_EQ(links, 3);
  EXPECT_EQ(vm->getGCDepth(), 1);
}

TEST_F(Collector, CheckMemoryDeletesNothing) {
  int before = vm->countAllocated();
  {
    QijHValuePtr a(new QijHObjectObject(vm.get()));
    a->putNamedProperty(vm->makeSymbol("self"), a);
  }
  int withCycle = vm->countAllocated();
  vm->checkMemory();
  EXPECT_EQ(vm->countAllocated(), withCycle);
  vm->GC();
  EXPECT_EQ(vm->countAllocated(), before);
}

TEST_F(Collector, DisabledCollectorDoesNothing) {
  {
    QijHValuePtr a(new QijHObjectObject(vm.get()));
    a->putNamedProperty(vm->makeSymbol("self"), a);
  }
  int withCycle = vm->countAllocated();
  {
    QijWithDisabledGC outer(vm.get());
    {
      QijWithDisabledGC inner(vm.get());
    }
    EXPECT_EQ(vm->getGCEnabled(), 1);  // the inner scope re-enables
  }
  {
    QijWithDisabledGC off(vm.get());
    vm->GC();
    EXPECT_EQ(vm->countAllocated(), withCycle);
  }
  vm->GC();
  EXPECT_LT(vm->countAllocated(), withCycle);
}

TEST_F(Collector, ScriptCyclesInALoopKeepMemoryBounded) {
  // Each round makes a two-object cycle and a self-referring array; the
  // collection hook runs as the heap grows.
  ASSERT_EQ(run("function make() { var a = new Object(); var b = new Object(); a.b = b; b.a = a;"
                " var r = new Array(); r[0] = r; r[1] = a; }"
                " for (var i = 0; i < 20000; i++) make(); 1"),
            "1");
  uint64_t afterFirst = vm->getMemoryEx();
  ASSERT_EQ(run("for (var i = 0; i < 60000; i++) make(); 2"), "2");
  uint64_t afterMore = vm->getMemoryEx();
  // Three times the work must not take three times the memory.
  EXPECT_LT(afterMore, afterFirst * 2 + 200000);
  vm->GC();
  EXPECT_LT(vm->getMemoryEx(), (uint64_t)QijConfig::GetInitialMemorySize() * 2);
}

TEST_F(Collector, ScriptCanRunTheCollector) {
  EXPECT_EQ(run("var o = new Object(); o.o = o; o = 0; Vantix.GC(); 'done'"), "done");
  EXPECT_EQ(run("Vantix.GC(1)"), "error: GC: too many arguments");
}

TEST_F(Collector, RequireTwiceInstallsOneHook) {
  vm->requireGC();
  vm->requireGC();
  int hooks = 0;
  if (vm->getHook(0)) hooks++;
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(run("1; 2"), "2");
  EXPECT_EQ(vm->getHook(0), nullptr);
}

TEST_F(Collector, ReleasingALongChainDoesNotExhaustTheStack) {
  EXPECT_EQ(run("function build(k) { var h = null; for (var i = 0; i < k; i++) {"
                " var n = new Object(); n.next = h; h = n; } return h; }"
                " head = build(200000); 1"),
            "1");
  int before = vm->countAllocated();
  EXPECT_EQ(run("head = null; 2"), "2");
  EXPECT_LT(vm->countAllocated(), before - 200000);
}

TEST_F(Collector, TraceLinesAndListDumps) {
  std::ostringstream trace;
  std::ostream* saved = QijConfig::_TraceOStreamValue;
  QijConfig::_TraceOStreamValue = &trace;
  QijConfig::SetGCTraceLevel(1);
  vm->GC();
  QijConfig::SetGCTraceLevel(0);
  QijConfig::_TraceOStreamValue = saved;
  std::string t = trace.str();
  EXPECT_EQ(t.rfind("Starting GC.\nTotal GC time: ", 0), 0u) << t;
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 2);
  std::ostringstream list;
  vm->debugPrintIsolated(list, 0);
  EXPECT_EQ(list.str(), "Objects in isolated list: 0\n");
  std::ostringstream one;
  QijHValuePtr m(new QijHSymbolMap(vm.get(), 0, 1));
  m->debugPrint(one, 1);
  EXPECT_EQ(one.str().find(", value=, contents=[]>") != std::string::npos, true) << one.str();
}
