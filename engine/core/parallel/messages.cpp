#include "engine/core/parallel/messages.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/base/exception.h"

namespace QacParallel {

void* Allocator::allocBlock(unsigned long size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  std::lock_guard<std::mutex> lock(_mutex);
  _inUse += long(size);
  if (_inUse > _peak) _peak = _inUse;
  return block;
}

void Allocator::freeBlock(void* block, unsigned long size) {
  if (!block) return;
  std::free(block);
  std::lock_guard<std::mutex> lock(_mutex);
  _inUse -= long(size);
}

long Allocator::getMemoryUsage() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _inUse;
}

long Allocator::getPeakMemoryUsage() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _peak;
}

LogMessage::LogMessage(QacAllocator* allocator, unsigned long size, long workerId, const char* text)
    : WorkerMessage(allocator, size, MESSAGE_LOG, workerId), _text(nullptr) {
  const size_t n = text ? std::strlen(text) : 0;
  _text = new char[n + 1];
  if (n) std::memcpy(_text, text, n);
  _text[n] = 0;
}

LogMessage::~LogMessage() { delete[] _text; }

ExceptionMessage::ExceptionMessage(QacAllocator* allocator, unsigned long size, long workerId,
                                   const QacException& error)
    : WorkerMessage(allocator, size, MESSAGE_TASK_EXCEPTION, workerId), _error(new QacException(error)) {}

ExceptionMessage::~ExceptionMessage() { delete _error; }

MessageQueue::~MessageQueue() {
  for (WorkerMessage* m : _messages) m->unref();
}

void MessageQueue::push(WorkerMessage* message) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _messages.push_back(message);
  }
  _ready.notify_one();
}

WorkerMessage* MessageQueue::pop(long milliseconds) {
  std::unique_lock<std::mutex> lock(_mutex);
  if (milliseconds < 0) {
    _ready.wait(lock, [&] { return !_messages.empty(); });
  } else if (!_ready.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return !_messages.empty(); })) {
    return nullptr;
  }
  WorkerMessage* m = _messages.front();
  _messages.pop_front();
  return m;
}

WorkerMessage* MessageQueue::tryPop() {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_messages.empty()) return nullptr;
  WorkerMessage* m = _messages.front();
  _messages.pop_front();
  return m;
}

WorkerMessage* MessageQueue::tryPopType(long type) {
  std::lock_guard<std::mutex> lock(_mutex);
  for (auto it = _messages.begin(); it != _messages.end(); ++it) {
    if ((*it)->getType() != type) continue;
    WorkerMessage* m = *it;
    _messages.erase(it);
    return m;
  }
  return nullptr;
}

bool MessageQueue::isEmpty() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _messages.empty();
}

}  // namespace QacParallel
