// Messages between the master and the workers of a parallel search: their
// kinds, the locked allocator they come from, and the queues they wait in.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include "engine/core/info/message_link.h"
#include "engine/core/memory/allocators.h"

class QacException;

namespace QacParallel {

enum MessageType : long {
  MESSAGE_STOP_TASK = 0,
  MESSAGE_STOP_WORKER = 1,
  MESSAGE_START_TASK = 2,
  MESSAGE_FROM_MASTER = 3,
  MESSAGE_WORKER_IDLE = 4,
  MESSAGE_WORKER_TERMINATED = 5,
  MESSAGE_TASK_EXCEPTION = 6,
  MESSAGE_INFO = 7,
  MESSAGE_LOG = 8
};

// A heap allocator shared by threads: every call holds its lock.
class Allocator : public QacAllocator {
 public:
  explicit Allocator(const char* name) : _name(name) {}
  void* allocBlock(unsigned long size) override;
  void freeBlock(void* block, unsigned long size) override;
  const char* getAllocatorName() const override { return _name; }
  long getMemoryUsage() const;
  long getPeakMemoryUsage() const;

 private:
  const char* _name;
  mutable std::mutex _mutex;
  long _inUse = 0;
  long _peak = 0;
};

class Task;
class ThreadWorker;

// A message of the framework: its kind, the worker it comes from or goes to,
// and the allocator its block returns to when the last holder lets it go.
class WorkerMessage : public Message {
 public:
  WorkerMessage(QacAllocator* allocator, unsigned long size, long type, long workerId)
      : _allocator(allocator), _size(size), _type(type), _workerId(workerId) {}
  long getType() const { return _type; }
  long getWorkerId() const { return _workerId; }
  // Whether the master hands the message to the other workers as it takes
  // it from its sender, and whether it also reads it itself.
  virtual bool isAutoBroadcast() const { return false; }
  virtual bool isForMaster() const { return true; }
  void unref() {
    lock();
    unrefWhenLocked();
  }
  // Made on `allocator` with one holder.
  template <class M, class... A>
  static M* Make(QacAllocator* allocator, A&&... args) {
    void* block = allocator->allocBlock(sizeof(M));
    M* message;
    try {
      message = new (block) M(allocator, sizeof(M), static_cast<A&&>(args)...);
    } catch (...) {
      allocator->freeBlock(block, sizeof(M));
      throw;
    }
    message->ref();
    return message;
  }

 protected:
  void destroy() override {
    QacAllocator* allocator = _allocator;
    const unsigned long size = _size;
    this->~WorkerMessage();
    allocator->freeBlock(this, size);
  }

 private:
  QacAllocator* _allocator;
  unsigned long _size;
  long _type;
  long _workerId;
};

// Holds one reference to a message.
template <class M>
class MessageRef {
 public:
  MessageRef() = default;
  explicit MessageRef(M* adopted) : _message(adopted) {}
  MessageRef(const MessageRef&) = delete;
  MessageRef& operator=(const MessageRef&) = delete;
  ~MessageRef() { reset(); }
  void reset(M* adopted = nullptr) {
    if (_message) _message->unref();
    _message = adopted;
  }
  M* get() const { return _message; }
  M* operator->() const { return _message; }
  M* release() {
    M* m = _message;
    _message = nullptr;
    return m;
  }

 private:
  M* _message = nullptr;
};

// A task the master gives a worker.
class TaskMessage : public WorkerMessage {
 public:
  TaskMessage(QacAllocator* allocator, unsigned long size, long workerId, Task* task)
      : WorkerMessage(allocator, size, MESSAGE_START_TASK, workerId), _task(task) {}
  Task* getTask() const { return _task; }

 private:
  Task* _task;
};

// A text for the master's console.
class LogMessage : public WorkerMessage {
 public:
  LogMessage(QacAllocator* allocator, unsigned long size, long workerId, const char* text);
  ~LogMessage() override;
  const char* getText() const { return _text; }

 private:
  char* _text;
};

// The error a task ended with, copied for the master to raise again.
class ExceptionMessage : public WorkerMessage {
 public:
  ExceptionMessage(QacAllocator* allocator, unsigned long size, long workerId, const QacException& error);
  ~ExceptionMessage() override;
  const QacException& getException() const { return *_error; }

 private:
  QacException* _error;
};

// Messages waiting for one reader, first in first out. Pushing never blocks:
// the capacity only sizes the queue.
class MessageQueue {
 public:
  explicit MessageQueue(long capacity) : _capacity(capacity) {}
  ~MessageQueue();
  void push(WorkerMessage* message);
  // The oldest message, or null when none came within `milliseconds`
  // (negative: wait as long as it takes).
  WorkerMessage* pop(long milliseconds);
  WorkerMessage* tryPop();
  // The oldest message of that type, taken out of turn; null when none.
  WorkerMessage* tryPopType(long type);
  bool isEmpty() const;
  long getCapacity() const { return _capacity; }

 private:
  mutable std::mutex _mutex;
  std::condition_variable _ready;
  std::deque<WorkerMessage*> _messages;
  long _capacity;
};

}  // namespace QacParallel
