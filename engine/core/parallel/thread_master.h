// The master and the worker threads of a parallel search. Each worker runs
// one task at a time and sends what it finds to the master; the synchronized
// master steps the workers in rounds so that a search with the same seed and
// worker count always hands the master the same messages in the same order,
// the opportunistic master takes messages as they come.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/instance/thread.h"
#include "engine/core/parallel/messages.h"

namespace QacParallel {

class ThreadMaster;
class ThreadWorker;

// Time spent waiting, in periods.
class IdleTimer {
 public:
  void start();
  void stop();
  double getTime() const { return _total; }
  long getCount() const { return _count; }
  double getMaxTime() const { return _max; }

 private:
  double _began = 0;
  double _total = 0;
  double _max = 0;
  long _count = 0;
};

// The work a worker runs; run() is called on the worker's thread.
class Task {
 public:
  virtual ~Task() = default;
  virtual void run(ThreadWorker* worker) = 0;
  // Asks a running task to end soon; any thread may call it.
  virtual void abortTask() {}
};

class ThreadWorker : public QacThread {
 public:
  ThreadWorker(ThreadMaster* master, long id, long queueCapacity) : _master(master), _id(id), _queue(queueCapacity) {}
  long getSerialId() const { return _id; }
  ThreadMaster* getMaster() const { return _master; }
  MessageQueue& getQueue() { return _queue; }
  IdleTimer& getIdleTimer() { return _idle; }
  // The task message being run; null between tasks. Holds a reference.
  TaskMessage* getTaskMessage();
  void startup() override;

  // From the running task: hands a message (one reference) to the master.
  void send(WorkerMessage* message);
  // From the running task at its synchronisation points; false once the
  // workers are being stopped.
  bool synchronize();

 private:
  ThreadMaster* _master;
  long _id;
  MessageQueue _queue;
  IdleTimer _idle;
  std::mutex _taskMutex;
  TaskMessage* _task = nullptr;
};

class ThreadMaster {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void threadWorkerStarts(ThreadWorker*) {}
    virtual void threadWorkerEnds(ThreadWorker*) {}
  };
  using StopHandler = void (*)(WorkerMessage* message, void* data);

  ThreadMaster(long workers, long queueCapacity, Listener* listener);
  virtual ~ThreadMaster();
  ThreadMaster(const ThreadMaster&) = delete;
  ThreadMaster& operator=(const ThreadMaster&) = delete;

  long getNumberOfWorkers() const { return long(_workers.size()); }
  ThreadWorker* getWorker(long i) const { return _workers[size_t(i)]; }
  QacAllocator* getMessageAllocator() { return &_messageAllocator; }
  void setWorkerStackSize(long bytes) { _stackSize = bytes; }
  void setWaitTimeOut(long milliseconds) { _waitTimeOut = milliseconds; }
  long getWaitTimeOut() const { return _waitTimeOut; }
  bool isStopping() const { return _stopping.load(std::memory_order_relaxed); }
  bool areWorkersStopped() const { return _joined; }
  // Messages handed on to the other workers.
  long getBroadcastCount() const { return _broadcastCount.load(std::memory_order_relaxed); }

  // Master side.
  void startWorkers();
  // The next message for the master (one reference), or null when none can
  // come any more or the workers were stopped meanwhile.
  virtual WorkerMessage* nextWorkerMessage() = 0;
  // Gives worker i a task or another message (one reference passes on).
  void sendMessageAsync(long worker, WorkerMessage* message);
  // Stops every worker, joins the threads and hands the messages still on
  // their way to handler (then lets them go).
  void stopWorkers(StopHandler handler, void* data);
  // Called while the master waits, every wait time-out.
  virtual void afterTimeOut() {}
  // Called as a worker's message reaches the master's queue.
  virtual void workerMessageCallback(WorkerMessage*) {}
  // Called by a round-stepped master once every running worker waits at
  // the barrier and their messages are in the main queue.
  virtual void afterBarrierEntered() {}
  // The time the master spent waiting for its workers.
  const IdleTimer& getMasterIdleTimer() const { return _masterIdle; }

  // Worker side.
  virtual void pushFromWorker(ThreadWorker* worker, WorkerMessage* message) = 0;
  virtual bool workerSynchronize(ThreadWorker* worker) = 0;
  // The worker ended its task, or has just started: it is idle.
  virtual void workerIdle(ThreadWorker* worker) = 0;
  virtual void taskStarting(long /*worker*/) {}
  Listener* getListener() const { return _listener; }

 protected:
  void flushToMain(WorkerMessage* message);
  Allocator _messageAllocator{"QacParallel message allocator"};
  std::vector<ThreadWorker*> _workers;
  MessageQueue _main;
  Listener* _listener;
  std::atomic<bool> _stopping{false};
  std::atomic<long> _broadcastCount{0};
  IdleTimer _masterIdle;
  long _stackSize = 1048576;
  long _waitTimeOut = 50;
  bool _started = false;
  bool _joined = false;
};

// Workers run in rounds: between two synchronisation points each worker
// keeps what it sends; when every running worker has reached its point the
// master takes the messages in worker order, handles them, and only then
// lets the workers go on.
class SynchronizedMaster : public ThreadMaster {
 public:
  SynchronizedMaster(long workers, long queueCapacity, Listener* listener);
  WorkerMessage* nextWorkerMessage() override;
  void pushFromWorker(ThreadWorker* worker, WorkerMessage* message) override;
  bool workerSynchronize(ThreadWorker* worker) override;
  void workerIdle(ThreadWorker* worker) override;
  void taskStarting(long worker) override;
  long getBarrierCount() const { return _round; }
  // Hooks around the master's wait: leaving a round, then closing the next.
  virtual void leaveBarrier();
  virtual void enterBarrier();

 private:
  bool roundComplete() const;
  std::mutex _mutex;
  std::condition_variable _workersGo;
  std::condition_variable _masterGo;
  int64_t _round = 0;
  bool _roundClosed = false;
  std::vector<int64_t> _workerRound;
  std::vector<int64_t> _arrivedRound;
  std::vector<char> _running;
  std::vector<std::vector<WorkerMessage*>> _outbox;
};

// Messages reach the master as they are sent.
class OpportunisticMaster : public ThreadMaster {
 public:
  OpportunisticMaster(long workers, long queueCapacity, Listener* listener);
  WorkerMessage* nextWorkerMessage() override;
  void pushFromWorker(ThreadWorker* worker, WorkerMessage* message) override;
  bool workerSynchronize(ThreadWorker*) override { return !isStopping(); }
  void workerIdle(ThreadWorker* worker) override;
  void taskStarting(long worker) override;

 private:
  std::atomic<long> _running;
};

}  // namespace QacParallel
