// Clauses between workers inside search-information records: the record
// owns the copy, and the last reference frees it.
#include "engine/search/conflict/conflict_record.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/core/instance/engine_callback.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/search_test_support.h"
#include "tests/engine/core/instance/instance_fixture.h"

namespace {

using Agg = QacConflictAggregator;

// Sends records of type 8 to an outbox and reads them from an inbox.
class RecordHost : public QacConflictHost {
 public:
  RecordHost(QacZTRManagerI* m, QacAllocator* a, QacCPIRecordSource* source, QacAllocator* records,
             std::vector<QacSearchInfoRef>* outbox, std::vector<QacSearchInfoRef>* inbox, long worker)
      : QacConflictHost(m, a), _source(source), _records(records), _outbox(outbox), _mailbox(inbox), _worker(worker) {}
  long getWorkerId() const override { return _worker; }
  void sendConflict(Agg::BroadcastedConflictClause* clause) override {
    QacSearchInfoRef record(QacMakeSearchInfo<QacConflictSearchInfo>(_records, _source, clause));
    _outbox->push_back(record);
  }
  const Agg::BroadcastedConflictClause* receiveConflict() override {
    _held = QacSearchInfoRef();
    if (_mailbox->empty()) return nullptr;
    _held = _mailbox->front();
    _mailbox->erase(_mailbox->begin());
    return QacGetConflictOfRecord(_held.getAddress());
  }
  void releaseReceivedConflict() override { _held = QacSearchInfoRef(); }

 private:
  QacCPIRecordSource* _source;
  QacAllocator* _records;
  std::vector<QacSearchInfoRef>* _outbox;
  std::vector<QacSearchInfoRef>* _mailbox;
  long _worker;
  QacSearchInfoRef _held;
};

class ConflictRecordTest : public InstanceTest {};

TEST_F(ConflictRecordTest, ARecordCarriesAClauseToAnotherWorkerAndFreesItWithTheLastReference) {
  QacSimpleAllocator shared{nullptr, "shared"};
  QacSimpleAllocator heapA{nullptr, "a"}, heapB{nullptr, "b"};
  QacCPIRecordSource source(&instance, &engine);
  std::vector<QacSearchInfoRef> mailbox, none;
  kal_test::SearchStore a({{0, 1, 2}, {0, 1, 2}}), b({{0, 1, 2}, {0, 1, 2}});
  for (size_t i = 0; i < 2; ++i) a.vars[i]->_searchIndex = b.vars[i]->_searchIndex = static_cast<long>(i);
  // The clause copies come from the shared allocator of the sender.
  class Sender : public RecordHost {
   public:
    using RecordHost::RecordHost;
    QacAllocator* getParallelAllocator() override { return shared; }
    QacAllocator* shared = nullptr;
  };
  Sender hostA(a.m(), &heapA, &source, instance.getPersistentAllocator(), &mailbox, &none, 0);
  hostA.shared = &shared;
  RecordHost hostB(b.m(), &heapB, &source, instance.getPersistentAllocator(), &none, &mailbox, 1);
  hostA.setIndexedVars(a.array());
  hostB.setIndexedVars(b.array());
  Agg sender(&hostA), receiver(&hostB);
  sender.initialize(a.array());
  receiver.initialize(b.array());
  sender.resetConflictAddition();
  sender.addLiteral(sender.getConflictVar(a.vars[0]), 1);
  sender.addLiteral(sender.getConflictVar(a.vars[1]), 2);
  ASSERT_NE(sender.addClause(0), nullptr);
  ASSERT_EQ(sender.getNumberOfClauses(), 1);
  ASSERT_EQ(sender.getBroadcastMaxSize(), 8);
  sender.broadcastAndReceive();
  ASSERT_EQ(mailbox.size(), 1u);
  EXPECT_GT(shared.getMemoryUsage(), 0);
  std::ostringstream name;
  name << QacRttiTypeName<QacConflictSearchInfo>();
  EXPECT_EQ(name.str(), "QacObjectSearchInfo<const QacConflictAggregator::BroadcastedConflictClause*>");
  ASSERT_NE(QacGetConflictOfRecord(mailbox[0].getAddress()), nullptr);
  receiver.broadcastAndReceive();
  EXPECT_EQ(receiver.getNumberOfClauses(), 1);
  EXPECT_EQ(receiver.getClause(0)->shareState, 1);
  EXPECT_TRUE(mailbox.empty());
  EXPECT_EQ(shared.getMemoryUsage(), 0) << "the last reference frees the copy";
  EXPECT_EQ(QacGetConflictOfRecord(nullptr), nullptr);
}

}  // namespace
