// The queue of received search informations: oldest first per type, the
// best improving solution and the strongest lower bound, node reuse.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/memory/allocators.h"
#include "engine/model/model.h"
#include "engine/model/objective.h"
#include "engine/model/var_nodes.h"
#include "engine/search/search_info_queue.h"

namespace {

// A record carrying one objective value as solution value and as bound.
class ValueInfo : public QacSearchInfo {
public:
  ValueInfo(QacAllocator* allocator, const QacLaObjectiveValue* value)
      : QacSearchInfo(allocator, QacEngineStatisticsInfoSet(nullptr)), _value(value) {}
  const QacLaObjectiveValue* getUpperBound() const override { return _value; }
  const QacLaObjectiveValue* getLowerBound() const override { return _value; }

private:
  const QacLaObjectiveValue* _value;
};

struct QueueFixture {
  QacLaModel model{nullptr, nullptr, "queue"};
  QacLaObjective* objective =
      model.createObjective(1, static_cast<QacLaObject*>(model.createPersistentIntVar(0, 100, 0, nullptr, "x")));
  std::vector<std::unique_ptr<QacLaObjectiveValue>> values;
  QacMassAllocator allocator{nullptr, "queue"};
  QacSearchInfoQueue queue{&allocator};

  QacLaObjectiveValue* value(double v) {
    values.push_back(std::make_unique<QacLaObjectiveValue>(objective, model.getAllocator()));
    values.back()->setValue(0, v);
    return values.back().get();
  }
  QacSearchInfo* record(double v) { return QacMakeSearchInfo<ValueInfo>(&allocator, value(v)); }
  QacSearchInfo* record() { return QacMakeSearchInfo<ValueInfo>(&allocator, nullptr); }
};

TEST(SearchInfoQueue, TakesTheOldestOfATypeOut) {
  QueueFixture f;
  QacSearchInfo* first = f.record(5);
  QacSearchInfo* nogood = f.record();
  QacSearchInfo* third = f.record(4);
  f.queue.push(6, first);
  f.queue.push(7, nogood);
  f.queue.push(6, third);
  EXPECT_EQ(f.queue.getCount(), 3);
  std::ostringstream text;
  f.queue.display(text);
  EXPECT_EQ(text.str(), "bufferedInfos: 3 SOLUTION: 2 FDS_NOGOOD: 1");
  EXPECT_EQ(f.queue.pop(6).get(), first);
  EXPECT_EQ(f.queue.getCount(), 2);
  EXPECT_EQ(f.queue.pop(7).get(), nogood);
  EXPECT_EQ(f.queue.getCount(), 1);
  EXPECT_EQ(f.queue.pop(7).get(), nullptr);
  EXPECT_EQ(f.queue.pop(6).get(), third);
  EXPECT_EQ(f.queue.getCount(), 0);
  std::ostringstream empty;
  f.queue.display(empty);
  EXPECT_EQ(empty.str(), "bufferedInfos: 0");
}

TEST(SearchInfoQueue, BestImprovingSolutionEmptiesTheSolutions) {
  QueueFixture f;
  QacSearchInfo* a = f.record(7);
  QacSearchInfo* b = f.record(3);
  QacSearchInfo* c = f.record(3);
  f.queue.push(6, a);
  f.queue.push(10, f.record(1));
  f.queue.push(6, b);
  f.queue.push(6, c);
  // Equal values: the oldest wins; every solution leaves the queue.
  EXPECT_EQ(f.queue.popBestImprovingSolution(static_cast<const QacLaObjectiveValue*>(nullptr)).get(), b);
  EXPECT_EQ(f.queue.getCount(), 1);
  // A reference better than every solution: none, and the value stays.
  f.queue.push(6, f.record(9));
  QacLaObjectiveValue* reference = f.value(2);
  EXPECT_FALSE(f.queue.popBestImprovingSolution(nullptr, reference));
  EXPECT_EQ(reference->getValue(0), 2);
  f.queue.push(6, f.record(1));
  EXPECT_TRUE(f.queue.popBestImprovingSolution(nullptr, reference));
  EXPECT_EQ(reference->getValue(0), 1);
}

TEST(SearchInfoQueue, StrongestLowerBoundIsCopied) {
  QueueFixture f;
  f.queue.push(10, f.record(4));
  f.queue.push(10, f.record(9));
  f.queue.push(10, f.record(6));
  QacLaObjectiveValue* bound = f.value(5);
  EXPECT_TRUE(f.queue.popBestLowerBound(bound));
  EXPECT_EQ(bound->getValue(0), 9);
  EXPECT_EQ(f.queue.getCount(), 0);
  f.queue.push(10, f.record(8));
  EXPECT_FALSE(f.queue.popBestLowerBound(bound));
  EXPECT_EQ(bound->getValue(0), 9);
}

TEST(SearchInfoQueue, ARecordOutlivesTheQueueWhileHeld) {
  QueueFixture f;
  QacSearchInfo* r = f.record(1);
  f.queue.push(6, r);
  EXPECT_EQ(r->getReferenceCount(), 1);
  QacSearchInfoRef held = f.queue.pop(6);
  EXPECT_EQ(r->getReferenceCount(), 1);
  f.queue.push(6, r);
  f.queue.clear();
  EXPECT_EQ(r->getReferenceCount(), 1);
  EXPECT_EQ(f.queue.getCount(), 0);
  f.queue.push(11, r);
  EXPECT_EQ(f.queue.pop(11).get(), r);
}

}  // namespace
