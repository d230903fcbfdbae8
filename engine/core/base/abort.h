// Objects that can be told from any thread to stop searching, the manager
// that forwards such requests to the abortables registered with it, and the
// empty functions where a debugger can stop.
#pragma once

#include <pthread.h>

class QacAllocator;
class QacZTRManagerI;
class QacZTRErrorReporter;

class QacAbortable {
 public:
  virtual long isAbortCaught() = 0;
  virtual void abortSearch() = 0;
  virtual void clearAbort() = 0;
  virtual ~QacAbortable() {}
};

// A flag that stays set until cleared; every abortable registered while it is
// set is aborted at once. Registration and removal run under getMutex().
class QacAbortManager : public QacAbortable {
 public:
  // A registration's handle: the list node that holds it.
  struct Chain {
    QacAbortable* value;
    Chain* previous;
    Chain* next;
  };

  explicit QacAbortManager(QacAllocator* allocator);
  ~QacAbortManager() override;
  QacAbortManager(const QacAbortManager&) = delete;
  QacAbortManager& operator=(const QacAbortManager&) = delete;

  long isAbortCaught() override;
  void abortSearch() override;
  void clearAbort() override;
  // The same, for a caller that holds the mutex.
  void abortSearchUnsafe();
  void clearAbortUnsafe();

  // The caller holds the mutex. Brings the abortable to the manager's state.
  Chain* addUnsafe(QacAbortable* abortable);
  void removeUnsafe(Chain* node);
  void remove(Chain* node);

  void lock() { pthread_mutex_lock(&_mutex); }
  void unlock() { pthread_mutex_unlock(&_mutex); }
  pthread_mutex_t* getMutex() { return &_mutex; }
  long getCount() const { return _count; }
  Chain* getFirst() const { return _first; }

 private:
  QacAllocator* _allocator;
  Chain* _first;
  Chain* _last;
  long _count;
  Chain* _freeNodes;
  pthread_mutex_t _mutex;
  long _aborted;
};

extern "C" {
// At every counted failure of a manager.
void qacztr_fail_stop_here(QacZTRManagerI* manager, const void* label);
// When the error reporter reports an error or a warning.
void qacztr_error_stop_here(QacZTRErrorReporter* reporter);
// When a search loop starts looking for a solution.
void qacztr_solve_stop_here();
// Named for large allocations.
void qacztr_bigalloc_stop_here();
}
