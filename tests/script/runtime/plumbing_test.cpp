// Small plumbing: fill arrays, value stack frames, iterators, variable sets,
// library start counts and the trap-errors scope.
#include "script/runtime/config.h"
#include "tests/script/runtime/script_fixture.h"

TEST(FillArray, GrowsOutOfItsInlineStorage) {
  _QijFillArray a;
  int dummy[40];
  for (int i = 0; i < 20; i++) a.append(&dummy[i]);
  EXPECT_TRUE(a.isInline());
  a.append(&dummy[20]);
  EXPECT_FALSE(a.isInline());
  EXPECT_EQ(a.getCapacity(), 28);
  for (int i = 21; i < 29; i++) a.append(&dummy[i]);
  EXPECT_EQ(a.getCapacity(), 38);
  a.remove(a.getCount() - 1);
  EXPECT_EQ(a.getCount(), 28);
  a.remove(0);
  EXPECT_EQ(a[0], &dummy[1]);
}

TEST(Library, StartCountsNest) {
  QijInitLibrary();
  QijInitLibrary();
  QijFreeLibrary();
  EXPECT_NE(QijMutex::_TheConfigMutex, nullptr);
  QijFreeLibrary();
  // The program's own start-up objects still hold the services.
  EXPECT_NE(QijMutex::_TheConfigMutex, nullptr);
}

class Plumbing : public ScriptTest {};

TEST_F(Plumbing, ValueStackFramesAllocateOnlyBeyondFive) {
  QijHValuePtr* slots;
  {
    QijValueStackFrame f(5, slots);
    EXPECT_FALSE(f.isOnHeap());
    slots[4] = vm->_true;
  }
  {
    QijValueStackFrame f(6, slots);
    EXPECT_TRUE(f.isOnHeap());
    slots[5] = vm->_true;
  }
}

static std::string drain(QijHPropIteratorPtr it) {
  std::string s;
  QijHValuePtr n;
  while (it->getNextProperty(n) == QIJ_STAT_OK) {
    QijHStringPtr t;
    n->toString(t);
    s += std::string(t->getStringU()) + ",";
  }
  EXPECT_EQ(it->getNextProperty(n), QIJ_STAT_NOT_FOUND);  // stays exhausted
  return s;
}

TEST_F(Plumbing, ComposedAndUniqueIterators) {
  auto arr = [&](std::initializer_list<QijHValuePtr> vals) {
    QijValueArray* a = new QijValueArray((int)vals.size());
    int i = 0;
    for (auto& v : vals) (*a)[i++] = v;
    return QijHPropIteratorPtr(new QijHValueArrayIterator(vm.get(), a));
  };
  QijHValuePtr a(new QijHString(vm.get(), "a")), b(new QijHString(vm.get(), "b"));
  QijHPropIteratorPtr empty = arr({});
  QijHPropIteratorPtr second = arr({a, vm->makeNumber(1)});
  EXPECT_EQ(drain(QijHPropIteratorPtr(new QijHComposedIterator(vm.get(), empty, second))), "a,1,");
  QijHPropIteratorPtr x = arr({a, b}), y = arr({b, vm->makeNumber(1), a});
  QijHPropIteratorPtr composed(new QijHComposedIterator(vm.get(), x, y));
  EXPECT_EQ(drain(QijHPropIteratorPtr(new QijHUniqueStringIterator(vm.get(), composed))), "a,b,1,");
}

TEST_F(Plumbing, ExtensibleVariableSets) {
  QijHExtensibleVarSetPtr vs(new QijHExtensibleVarSet(vm.get()));
  EXPECT_EQ(vs->getSlotCount(), 1);
  EXPECT_EQ(vs->getSlots()[0], vm->_undefined);
  QijHSymbolPtr x = vm->makeSymbol("x"), y = vm->makeSymbol("y");
  EXPECT_EQ(vs->addVar(x), 1);
  EXPECT_EQ(vs->putNamedProperty(x, vm->_true), QIJ_STAT_OK);
  EXPECT_EQ(vs->putNamedProperty(y, vm->_true), QIJ_STAT_ERROR);
  EXPECT_EQ(pendingText(), "cannot create a local variable");
  EXPECT_EQ(vs->deleteNamedProperty(x), QIJ_STAT_ERROR);
  EXPECT_EQ(pendingText(), "cannot delete a local variable");
  EXPECT_EQ(vs->deleteNamedProperty(y), QIJ_STAT_NOT_FOUND);
  vs->resizeVars(4);
  EXPECT_EQ(vs->getSlots()[1], vm->_true);
  EXPECT_EQ(vs->getSlots()[3], vm->_undefined);
  vs->resizeVars(2);
  EXPECT_EQ(vs->getSlotCount(), 2);
  // Through a this object the variable wins over the global property.
  vm->getGlobalObject()->putNamedProperty(x, vm->_false);
  QijHValuePtr self(new QijHThisObject(vm.get(), vm->getGlobalObject(), QijHVarSetPtr(vs)));
  QijHValuePtr r;
  self->getNamedProperty(x, r);
  EXPECT_EQ(r, vm->_true);
  self->deleteNamedProperty(x);
  EXPECT_EQ(vm->getGlobalObject()->getNamedProperty(x, r), QIJ_STAT_NOT_FOUND);
  self->putNamedProperty(y, vm->_true);
  EXPECT_EQ(vm->getGlobalObject()->getNamedProperty(y, r), QIJ_STAT_OK);
  vm->getGlobalObject()->deleteNamedProperty(y);
}

TEST_F(Plumbing, TrapErrorsScope) {
  {
    QijWithTrapErrors off(vm.get(), 0);
    vm->returnError(RT_OTHER, "quiet");
    EXPECT_EQ(ide.errors, "");
  }
  EXPECT_EQ(vm->getTrapErrors(), 1);
  vm->returnError(RT_OTHER, "loud");
  EXPECT_EQ(ide.errors, "loud\n");
  vm->cleanUpException();
}
