// Thin layer over POSIX threads, and the process-wide multithreaded mode.
#pragma once

#include <pthread.h>

#include "modelling/env/exceptions.h"

// Non-recursive mutex that knows its owner.
class QorFastMutex {
 public:
  QorFastMutex();
  ~QorFastMutex();
  QorFastMutex(const QorFastMutex&) = delete;
  QorFastMutex& operator=(const QorFastMutex&) = delete;
  void lock();
  void unlock();
  bool isLocked();
  bool isLockedUnsafe() const;
  pthread_mutex_t* getMainMutex() { return &_main; }

 private:
  friend class QorCondition;
  pthread_mutex_t _guard;
  pthread_mutex_t _main;
  pthread_t _owner;
  int _locked;
};

class QorBaseEnvMutex {
 public:
  virtual void lock() {}
  virtual void unlock() {}
  virtual ~QorBaseEnvMutex() {}
};

// Recursive lock for its owner.
class QorEnvMutex : public QorBaseEnvMutex {
 public:
  QorEnvMutex() : _count(0) {}
  void lock() override;
  void unlock() override;
  long getCount() const { return _count; }

 private:
  QorFastMutex _main;
  QorFastMutex _countGuard;
  long _count;
};

QorEnvMutex* QorMakeEnvMutex();

// Locks a QorBaseEnvMutex (when given) for the scope.
class QorEnvMutexScope {
 public:
  explicit QorEnvMutexScope(QorBaseEnvMutex* m) : _m(m) {
    if (_m) _m->lock();
  }
  ~QorEnvMutexScope() {
    if (_m) _m->unlock();
  }
  QorEnvMutexScope(const QorEnvMutexScope&) = delete;
  QorEnvMutexScope& operator=(const QorEnvMutexScope&) = delete;

 private:
  QorBaseEnvMutex* _m;
};

void QorInitMT();
void QorInitMT(QorBaseEnvMutex* m);
bool QorIsMTEnabled();
void QorEndMT();

class QorCondition {
 public:
  QorCondition();
  ~QorCondition();
  QorCondition(const QorCondition&) = delete;
  QorCondition& operator=(const QorCondition&) = delete;
  void notify();
  void broadcast();
  void wait(QorFastMutex* m);

 private:
  pthread_cond_t _cond;
};

class QorSemaphore {
 public:
  explicit QorSemaphore(int count);
  void wait();
  bool tryWait();
  void post();
  void post(int n);

 private:
  QorFastMutex _mutex;
  QorCondition _cond;
  long _count;
};

class QorBarrier {
 public:
  explicit QorBarrier(int n);
  bool wait();

 private:
  int _n;
  int _arrived;
  int _inside;
  int _round;
  QorFastMutex _mutex;
  QorCondition _cond;
};

class QorThread {
 public:
  enum ThreadType { SelfDeleting = 0, Joinable = 1, Detached = 2 };
  enum ThreadPolicy { DefaultPolicy = 0 };
  static int _alreadyInitted;

  explicit QorThread(ThreadType type, unsigned long stackSize = 0, ThreadPolicy policy = DefaultPolicy,
                     int priority = 0);
  explicit QorThread(unsigned long tid);
  virtual void startup() = 0;
  virtual ~QorThread();

  void makeRunnable();
  void join();
  static void exit();
  void monLock();
  void monUnlock();
  void setPriority(ThreadPolicy, int) {}
  static QorThread* current() { return nullptr; }
  static void initialize();
  static void end();
  pthread_t getId() const { return _tid; }
  ThreadType getType() const { return _type; }

 private:
  static void* StartRoutine(void* self);
  void initSync();
  pthread_mutex_t _startMutex;
  pthread_mutex_t _monitor;
  pthread_cond_t _startCond;
  int _runnable;
  int _always;
  int _started;
  ThreadType _type;
  pthread_t _tid;
};

class FirstQorThread : public QorThread {
 public:
  explicit FirstQorThread(unsigned long tid) : QorThread(tid) {}
  void startup() override {}
};
