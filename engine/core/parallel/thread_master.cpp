#include "engine/core/parallel/thread_master.h"

#include <chrono>

#include "engine/core/base/exception.h"

namespace QacParallel {

namespace {
double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void IdleTimer::start() { _began = now(); }

void IdleTimer::stop() {
  const double d = now() - _began;
  _total += d;
  ++_count;
  if (d > _max) _max = d;
}

// ---------------------------------------------------------------------------
// Workers

TaskMessage* ThreadWorker::getTaskMessage() {
  std::lock_guard<std::mutex> lock(_taskMutex);
  if (_task) _task->ref();
  return _task;
}

void ThreadWorker::send(WorkerMessage* message) { _master->pushFromWorker(this, message); }

bool ThreadWorker::synchronize() { return _master->workerSynchronize(this); }

void ThreadWorker::startup() {
  if (ThreadMaster::Listener* l = _master->getListener()) l->threadWorkerStarts(this);
  _master->workerIdle(this);
  QacAllocator* allocator = _master->getMessageAllocator();
  for (;;) {
    WorkerMessage* m = _queue.pop(-1);
    const long type = m->getType();
    if (type == MESSAGE_STOP_WORKER) {
      m->unref();
      break;
    }
    if (type != MESSAGE_START_TASK) {
      m->unref();
      continue;
    }
    auto* taskMessage = static_cast<TaskMessage*>(m);
    {
      std::lock_guard<std::mutex> lock(_taskMutex);
      _task = taskMessage;
    }
    try {
      taskMessage->getTask()->run(this);
    } catch (const QacException& e) {
      send(WorkerMessage::Make<ExceptionMessage>(allocator, _id, e));
    } catch (...) {
      send(WorkerMessage::Make<ExceptionMessage>(allocator, _id, QacException(-1, "Worker task failed.")));
    }
    {
      std::lock_guard<std::mutex> lock(_taskMutex);
      _task = nullptr;
    }
    taskMessage->unref();
    _master->workerIdle(this);
  }
  send(WorkerMessage::Make<WorkerMessage>(allocator, MESSAGE_WORKER_TERMINATED, _id));
  if (ThreadMaster::Listener* l = _master->getListener()) l->threadWorkerEnds(this);
}

// ---------------------------------------------------------------------------
// The master

ThreadMaster::ThreadMaster(long workers, long queueCapacity, Listener* listener)
    : _main(queueCapacity), _listener(listener) {
  _workers.reserve(size_t(workers));
  for (long i = 0; i < workers; ++i) _workers.push_back(new ThreadWorker(this, i, queueCapacity));
}

ThreadMaster::~ThreadMaster() {
  if (_started && !_joined) stopWorkers(nullptr, nullptr);
  for (ThreadWorker* w : _workers) delete w;
}

void ThreadMaster::startWorkers() {
  QacThreadAttributes attributes;
  attributes.stackSize = uint64_t(_stackSize);
  _started = true;
  for (ThreadWorker* w : _workers) w->start(&QacThread::CallStartup, &attributes, w);
}

void ThreadMaster::sendMessageAsync(long worker, WorkerMessage* message) {
  if (message->getType() == MESSAGE_START_TASK) taskStarting(worker);
  _workers[size_t(worker)]->getQueue().push(message);
}

void ThreadMaster::flushToMain(WorkerMessage* message) {
  if (message->isAutoBroadcast() && !isStopping()) {
    // The other workers read it at their next synchronisation point.
    _broadcastCount.fetch_add(1, std::memory_order_relaxed);
    for (ThreadWorker* w : _workers) {
      if (w->getSerialId() == message->getWorkerId()) continue;
      message->ref();
      w->getQueue().push(message);
    }
  }
  if (!message->isForMaster()) {
    message->unref();
    return;
  }
  workerMessageCallback(message);
  _main.push(message);
}

void ThreadMaster::stopWorkers(StopHandler handler, void* data) {
  if (_joined) return;
  _stopping.store(true);
  // Wake workers that wait at a synchronisation point.
  pushFromWorker(nullptr, nullptr);
  for (ThreadWorker* w : _workers) w->getQueue().push(WorkerMessage::Make<WorkerMessage>(&_messageAllocator, MESSAGE_STOP_WORKER, w->getSerialId()));
  if (_started)
    for (ThreadWorker* w : _workers) w->join(nullptr);
  _joined = true;
  // Nothing runs any more: what is left goes to the handler.
  while (WorkerMessage* m = nextWorkerMessage()) {
    if (handler) handler(m, data);
    m->unref();
  }
}

// ---------------------------------------------------------------------------
// Synchronized master

SynchronizedMaster::SynchronizedMaster(long workers, long queueCapacity, Listener* listener)
    : ThreadMaster(workers, queueCapacity, listener),
      _workerRound(size_t(workers), 0),
      _arrivedRound(size_t(workers), -1),
      _running(size_t(workers), 1),
      _outbox(size_t(workers)) {}

void SynchronizedMaster::pushFromWorker(ThreadWorker* worker, WorkerMessage* message) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!worker) {
    // A stop: every waiting worker leaves its synchronisation point.
    _workersGo.notify_all();
    return;
  }
  _outbox[size_t(worker->getSerialId())].push_back(message);
}

bool SynchronizedMaster::workerSynchronize(ThreadWorker* worker) {
  const size_t w = size_t(worker->getSerialId());
  std::unique_lock<std::mutex> lock(_mutex);
  if (isStopping()) return false;
  _arrivedRound[w] = _workerRound[w];
  if (roundComplete()) _masterGo.notify_one();
  worker->getIdleTimer().start();
  _workersGo.wait(lock, [&] { return _round > _workerRound[w] || isStopping(); });
  worker->getIdleTimer().stop();
  _workerRound[w] = _round;
  return !isStopping();
}

void SynchronizedMaster::workerIdle(ThreadWorker* worker) {
  const size_t w = size_t(worker->getSerialId());
  std::lock_guard<std::mutex> lock(_mutex);
  _outbox[w].push_back(WorkerMessage::Make<WorkerMessage>(&_messageAllocator, MESSAGE_WORKER_IDLE, long(w)));
  _running[w] = 0;
  if (roundComplete()) _masterGo.notify_one();
}

void SynchronizedMaster::taskStarting(long worker) {
  std::lock_guard<std::mutex> lock(_mutex);
  _running[size_t(worker)] = 1;
  // Its first stretch belongs to the round the master opens next.
  _workerRound[size_t(worker)] = _roundClosed ? _round + 1 : _round;
}

bool SynchronizedMaster::roundComplete() const {
  for (size_t w = 0; w < _running.size(); ++w)
    if (_running[w] && _arrivedRound[w] < _round) return false;
  return true;
}

void SynchronizedMaster::leaveBarrier() {
  std::lock_guard<std::mutex> lock(_mutex);
  ++_round;
  _roundClosed = false;
  _workersGo.notify_all();
}

void SynchronizedMaster::enterBarrier() {
  std::unique_lock<std::mutex> lock(_mutex);
  const bool waits = !roundComplete() && !isStopping();
  if (waits) _masterIdle.start();
  while (!roundComplete() && !isStopping()) {
    if (_masterGo.wait_for(lock, std::chrono::milliseconds(_waitTimeOut)) == std::cv_status::timeout) {
      lock.unlock();
      afterTimeOut();
      lock.lock();
    }
  }
  if (waits) _masterIdle.stop();
  if (isStopping() && !_joined) return;
  // Worker order makes the master's order.
  for (auto& box : _outbox) {
    for (WorkerMessage* m : box) flushToMain(m);
    box.clear();
  }
  _roundClosed = true;
  lock.unlock();
  afterBarrierEntered();
}

WorkerMessage* SynchronizedMaster::nextWorkerMessage() {
  for (;;) {
    if (WorkerMessage* m = _main.tryPop()) return m;
    if (_joined) {
      // Stopped: collect what the workers left, then nothing more.
      bool any = false;
      for (auto& box : _outbox) {
        for (WorkerMessage* m : box) _main.push(m), any = true;
        box.clear();
      }
      if (!any) return nullptr;
      continue;
    }
    if (isStopping()) return nullptr;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      bool anyRunning = false;
      for (char r : _running) anyRunning |= r != 0;
      bool anyWaiting = false;
      for (auto& box : _outbox) anyWaiting |= !box.empty();
      if (!anyRunning && !anyWaiting && _roundClosed) return nullptr;
    }
    if (_roundClosed) leaveBarrier();
    enterBarrier();
  }
}

// ---------------------------------------------------------------------------
// Opportunistic master

OpportunisticMaster::OpportunisticMaster(long workers, long queueCapacity, Listener* listener)
    : ThreadMaster(workers, queueCapacity, listener), _running(workers) {}

void OpportunisticMaster::pushFromWorker(ThreadWorker*, WorkerMessage* message) {
  if (message) flushToMain(message);
}

void OpportunisticMaster::workerIdle(ThreadWorker* worker) {
  _running.fetch_sub(1);
  flushToMain(WorkerMessage::Make<WorkerMessage>(&_messageAllocator, MESSAGE_WORKER_IDLE, worker->getSerialId()));
}

void OpportunisticMaster::taskStarting(long) { _running.fetch_add(1); }

WorkerMessage* OpportunisticMaster::nextWorkerMessage() {
  for (;;) {
    if (WorkerMessage* m = _main.tryPop()) return m;
    if (!_joined) _masterIdle.start();
    WorkerMessage* m = _main.pop(_joined ? 0 : _waitTimeOut);
    if (!_joined) _masterIdle.stop();
    if (m) return m;
    if (_joined) return nullptr;
    if (isStopping()) return nullptr;
    if (_running.load() == 0 && _main.isEmpty()) return nullptr;
    afterTimeOut();
    if (_joined || isStopping()) return _main.tryPop();
  }
}

}  // namespace QacParallel
