// Manager services: scratch arrays and interned arrays given back by
// backtracking, the global array lock, the reversible deque, callback lists,
// and the manager's settings and report.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/callback_lists.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"

namespace {

class UtilitiesTest : public ::testing::Test {
protected:
  QacZTRManagerI m{1, nullptr};
};

TEST_F(UtilitiesTest, InterningGivesOneCopyPerContentAndForgetsOnBacktrack) {
  const long values[] = {1, 2, 3};
  const long other[] = {1, 2, 4};
  EXPECT_EQ(m.expand(0, values), nullptr);
  m.pushState();
  const long* a = m.expand(3, values);
  EXPECT_EQ(a[-1], 3);
  EXPECT_EQ(m.expand(3, values), a);
  EXPECT_NE(m.expand(3, other), a);
  EXPECT_EQ(m._intArrays->getCount(), 2);
  m.popState();
  EXPECT_EQ(m._intArrays->getCount(), 0);
  const long* again = m.expand(3, values);
  EXPECT_EQ(std::vector<long>(again, again + 3), (std::vector<long>{1, 2, 3}));
}

TEST_F(UtilitiesTest, InterningSurvivesGrowthOfTheSet) {
  std::vector<const long*> interned;
  for (long i = 0; i < 3000; ++i) {
    const long v[] = {i, -i};
    interned.push_back(m.expand(2, v));
  }
  EXPECT_GE(m._intArrays->getBucketCount(), 4096);
  for (long i = 0; i < 3000; ++i) {
    const long v[] = {i, -i};
    ASSERT_EQ(m.expand(2, v), interned[i]) << i;
  }
}

TEST_F(UtilitiesTest, ScratchArraysAreFreeAgainAfterBacktracking) {
  void* big = m.getAnyTmpArray(2000);
  // The first block of 1000 words was replaced by one of 2000.
  EXPECT_EQ(reinterpret_cast<long*>(big)[-1], 2000);
  m.returnAnyTmpArray(big);
  m.pushState();
  void* taken = m.getAnyTmpArray(10);
  EXPECT_EQ(taken, big);
  void* second = m.getAnyTmpArray(10);
  EXPECT_NE(second, taken);
  m.popState();
  // Both are free again without being returned.
  void* a = m.getAnyTmpArray(10);
  void* b = m.getAnyTmpArray(10);
  EXPECT_EQ(std::set<void*>({a, b}), std::set<void*>({taken, second}));
}

TEST_F(UtilitiesTest, TheGlobalArrayLocksOnceUntilBacktracked) {
  m.pushState();
  m.lockAnyArray(10);
  testing::internal::CaptureStderr();
  try {
    m.lockAnyArray(10);
    FAIL() << "no error";
  } catch (const QacException& e) {
    EXPECT_EQ(e.getCode(), 52);
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Global array already locked"), std::string::npos);
  m.popState();
  EXPECT_FALSE(m.isArrayLocked());
  long* array = static_cast<long*>(m.lockAnyArray(5000));
  array[4999] = 1;  // grown to the size asked
  m.unlockArray();
  EXPECT_FALSE(m.isArrayLocked());
}

TEST_F(UtilitiesTest, ReversibleDequeGrowsByPowersOfTwoAndUndoes) {
  QacRevAnyDeque deque;
  int items[5];
  m.pushState();
  const std::vector<long> capacities = {2, 4, 4, 8, 8};
  for (int i = 0; i < 5; ++i) {
    deque.append(&m, &items[i]);
    EXPECT_EQ(deque.getCapacity(), capacities[i]) << i;
  }
  m.pushState();
  deque.prepend(&m, &items[4]);
  EXPECT_EQ(deque.getCount(), 6);
  EXPECT_EQ(deque[0], &items[4]);
  EXPECT_EQ(deque[1], &items[0]);
  m.popState();
  EXPECT_EQ(deque.getCount(), 5);
  EXPECT_EQ(deque[0], &items[0]);
  EXPECT_EQ(deque[4], &items[4]);
  m.popState();
  EXPECT_EQ(deque.getCount(), 0);
}

TEST_F(UtilitiesTest, ClassIdentifiersGrowByOne) {
  const long first = QacZTRNewClassId();
  EXPECT_GE(first, 1);
  EXPECT_EQ(QacZTRNewClassId(), first + 1);
}

// --- callback lists ---

std::vector<std::string> calls;
QacCallbackList* running = nullptr;
QacZTRManagerI* runningManager = nullptr;

void record(void* object, void* data) { calls.push_back(static_cast<const char*>(data)); }
QacCallbackI callback(const char* name) { return QacCallbackI{&record, nullptr, const_cast<char*>(name)}; }
void removeB(void*, void*) {
  calls.push_back("remover");
  running->remove(callback("B"), runningManager);
}
void addC(void*, void*) {
  calls.push_back("adder");
  running->add(callback("C"), runningManager);
}

class CallbackListTest : public UtilitiesTest {
protected:
  void SetUp() override {
    calls.clear();
    runningManager = &m;
  }
  QacCallbackList list;
};

TEST_F(CallbackListTest, CapacityGrowsByAQuarter) {
  std::vector<long> capacities;
  static const char* names[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
  for (const char* name : names) {
    list.add(callback(name), &m);
    capacities.push_back(list.getCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<long>{4, 4, 4, 4, 5, 6, 7, 8, 10, 10, 12, 12}));
  list.destroy(&m);
  EXPECT_FALSE(list.hasStorage());
}

TEST_F(CallbackListTest, RemovingMovesTheLastIntoThePlace) {
  list.add(callback("A"), &m);
  list.add(callback("B"), &m);
  list.add(callback("C"), &m);
  list.remove(callback("A"), &m);
  EXPECT_EQ(list.getSize(), 2);
  EXPECT_EQ(list[0], callback("C"));
  EXPECT_EQ(list[1], callback("B"));
  QacCallbackList empty;
  empty.tolerantRemove(callback("A"), &m);
  list.tolerantRemove(callback("Z"), &m);
  EXPECT_EQ(list.getSize(), 2);
  EXPECT_FALSE(empty.hasStorage());
}

TEST_F(CallbackListTest, ReversibleChangesAreUndoneWithOneActionPerChoicePoint) {
  list.add(callback("A"), &m);
  m.pushState();
  const long depth = m._orStack->_depth;
  list.addReversibly(callback("B"), &m);
  list.addReversibly(callback("C"), &m);
  list.removeReversibly(callback("A"), &m);
  EXPECT_EQ(m._orStack->_depth, depth + 1);
  EXPECT_EQ(list.getSize(), 2);
  m.popState();
  EXPECT_EQ(list.getSize(), 1);
  EXPECT_TRUE(list.contains(callback("A")));
  EXPECT_FALSE(list.contains(callback("B")));
}

TEST_F(CallbackListTest, ARunSkipsRemovedCallbacksAndNotAddedOnes) {
  running = &list;
  list.add(QacCallbackI{&removeB, nullptr, nullptr}, &m);
  list.add(QacCallbackI{&addC, nullptr, nullptr}, &m);
  list.add(callback("B"), &m);
  list.add(callback("D"), &m);
  m._callbackProcessor.processInternal(&list);
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "adder", "D"}));
  EXPECT_TRUE(list.contains(callback("C")));
  EXPECT_FALSE(list.contains(callback("B")));
}

TEST_F(CallbackListTest, ResetCallbacksLeavesUsableLists) {
  m.pushState();
  list.addReversibly(callback("A"), &m);
  m.popState();
  m.resetCallbacks();
  QacCallbackList fresh;
  fresh.add(callback("A"), &m);
  m.pushState();
  fresh.addReversibly(callback("B"), &m);
  m.popState();
  EXPECT_EQ(fresh.getSize(), 1);
}

// --- settings and report ---

TEST_F(UtilitiesTest, SettingsClampAndDisplay) {
  m.setDefaultPrecision(1e-12);
  EXPECT_EQ(m.getDefaultPrecision(), 2e-11);
  EXPECT_DOUBLE_EQ(m.getPrecisionMargin(), 2e-12);
  for (long bad : {7l, -1l}) {
    m.setFloatDisplay(bad);
    EXPECT_EQ(m.getFloatDisplay(), 1);
  }
  m.setFloatDisplay(4);
  EXPECT_EQ(m.getFloatDisplay(), 4);
  std::ostringstream out;
  m.displayDomainValue(out, 9007199254740991);
  out << ' ';
  m.displayDomainValue(out, -9007199254740991);
  out << ' ';
  m.displayDomainValue(out, 12);
  EXPECT_EQ(out.str(), "IntMax IntMin 12");
}

TEST_F(UtilitiesTest, ResetClearsFailsAndChoicePointsButKeepsBranches) {
  m._numberOfFails = 3;
  m._numberOfBranches = 5;
  m._orStack->_numberOfChoicePoints = 4;
  m.reset();
  EXPECT_EQ(m.getNumberOfFails(), 0);
  EXPECT_EQ(m.getNumberOfChoicePoints(), 0);
  EXPECT_EQ(m.getNumberOfBranches(), 5);
  EXPECT_EQ(m.getFailStatus(), QacCommon::UnknownFailureStatus);
  m.clearStatistics();
  EXPECT_EQ(m.getNumberOfBranches(), 0);
  // Still a working manager.
  QacZTRRevInt x(&m, 1);
  m.pushState();
  x.setValue(&m, 2);
  m.popState();
  EXPECT_EQ(x.getValue(), 1);
}

TEST_F(UtilitiesTest, ResetForgetsTheDeferredPostingCollectors) {
  // A collector left over from before the reset would point into the heap
  // the reset emptied; the next variable cast would record into it.
  // Edit mode drops the first four groups' collectors but keeps the ranges'
  // one (the last slot), which a reset must drop too.
  m.checkPostCastVars();
  ASSERT_NE(m._deferredCollectors[0], nullptr);
  m._deferredCollectors[4] = m._deferredCollectors[0];
  m.reset();
  for (QacZTRConstraintI* collector : m._deferredCollectors) EXPECT_EQ(collector, nullptr);
  m.checkPostCastVars();
  EXPECT_NE(m._deferredCollectors[0], nullptr);
}

TEST_F(UtilitiesTest, InformationReportOfAFreshManager) {
  std::ostringstream out;
  out.precision(9);
  m.printInformation(out);
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("Number of fails               : 0\n", 0), 0u);
  EXPECT_NE(text.find("Total memory used (bytes)     : " + std::to_string(m.getMemoryUsage()) + "\n"),
            std::string::npos);
  const std::string last = "Running time since creation   : 0.00\n";
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
  EXPECT_EQ(out.precision(), 9);
  EXPECT_GT(m.getMemoryUsage(), 7 * 32104);
}

}  // namespace
