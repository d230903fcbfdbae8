#include "modelling/env/threads.h"

#include <cerrno>
#include <new>

#include "modelling/env/env.h"

// --- QorFastMutex ---

QorFastMutex::QorFastMutex() : _owner(0), _locked(0) {
  int rc = pthread_mutex_init(&_main, nullptr);
  if (rc) throw QorMutexProblem("pthread_mutex_init(m,NULL): %d (%s)", rc);
  rc = pthread_mutex_init(&_guard, nullptr);
  if (rc) {
    pthread_mutex_destroy(&_main);
    throw QorMutexProblem("pthread_mutex_init(m,NULL): %d (%s)", rc);
  }
}

QorFastMutex::~QorFastMutex() {
  pthread_mutex_destroy(&_guard);
  pthread_mutex_destroy(&_main);
}

void QorFastMutex::lock() {
  if (isLocked()) throw QorMutexDeadlock();
  int rc = pthread_mutex_lock(&_main);
  if (rc) throw QorMutexProblem("pthread_mutex_lock(m): %d (%s)", rc);
  pthread_mutex_lock(&_guard);
  _owner = pthread_self();
  _locked = 1;
  pthread_mutex_unlock(&_guard);
}

void QorFastMutex::unlock() {
  pthread_mutex_lock(&_guard);
  if (_locked && pthread_equal(_owner, pthread_self())) {
    _owner = 0;
    _locked = 0;
    int rc = pthread_mutex_unlock(&_main);
    pthread_mutex_unlock(&_guard);
    if (rc) throw QorMutexProblem("pthread_mutex_unlock(m): %d (%s)", rc);
    return;
  }
  int rc = pthread_mutex_unlock(&_guard);
  if (rc) throw QorMutexProblem("pthread_mutex_unlock(m): %d (%s)", rc);
  throw QorMutexNotOwner();
}

bool QorFastMutex::isLocked() {
  pthread_mutex_lock(&_guard);
  bool mine = _locked && pthread_equal(_owner, pthread_self());
  pthread_mutex_unlock(&_guard);
  return mine;
}

bool QorFastMutex::isLockedUnsafe() const { return _locked && pthread_equal(_owner, pthread_self()); }

// --- QorEnvMutex ---

void QorEnvMutex::lock() {
  if (!_main.isLocked()) _main.lock();
  _countGuard.lock();
  ++_count;
  _countGuard.unlock();
}

void QorEnvMutex::unlock() {
  _countGuard.lock();
  --_count;
  bool release = _count <= 0;
  if (release) _count = 0;
  _countGuard.unlock();
  if (release) _main.unlock();
}

QorEnvMutex* QorMakeEnvMutex() {
  QorEnvMutex* m = new (std::nothrow) QorEnvMutex();
  if (!m) throw QorMemoryException();
  return m;
}

// --- global lock and multithreaded mode ---

QorBaseEnvMutex* QorEnvI::Mutex = nullptr;
long QorEnvI::DeleteMutex = 0;
// Re-entrant like the multithreaded mode's mutex: a solver built under the lock
// numbers the types of its parts under it too.
pthread_mutex_t QorEnvI::GlobalMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

void QorEnvI::Lock() {
  if (Mutex)
    Mutex->lock();
  else
    pthread_mutex_lock(&GlobalMutex);
}

void QorEnvI::Unlock() {
  if (Mutex)
    Mutex->unlock();
  else
    pthread_mutex_unlock(&GlobalMutex);
}

void QorInitMT() {
  if (QorEnvI::DeleteMutex) return;
  QorThread::initialize();
  QorEnvI::DeleteMutex = 1;
  QorEnvI::Mutex = QorMakeEnvMutex();
}

void QorInitMT(QorBaseEnvMutex* m) {
  QorEnvI::Mutex = m;
  QorEnvI::DeleteMutex = 0;
}

bool QorIsMTEnabled() { return QorEnvI::Mutex != nullptr; }

void QorEndMT() {
  if (QorEnvI::DeleteMutex && QorEnvI::Mutex) delete QorEnvI::Mutex;
  QorEnvI::Mutex = nullptr;
  QorEnvI::DeleteMutex = 0;
  QorThread::end();
}

// --- QorCondition, QorSemaphore, QorBarrier ---

QorCondition::QorCondition() {
  if (pthread_cond_init(&_cond, nullptr)) throw QorAgentFailure("init", errno);
}
QorCondition::~QorCondition() { pthread_cond_destroy(&_cond); }
void QorCondition::notify() { pthread_cond_signal(&_cond); }
void QorCondition::broadcast() { pthread_cond_broadcast(&_cond); }

void QorCondition::wait(QorFastMutex* m) {
  pthread_mutex_lock(&m->_guard);
  m->_owner = 0;
  m->_locked = 0;
  pthread_mutex_unlock(&m->_guard);
  pthread_cond_wait(&_cond, &m->_main);
  pthread_mutex_lock(&m->_guard);
  m->_owner = pthread_self();
  m->_locked = 1;
  pthread_mutex_unlock(&m->_guard);
}

QorSemaphore::QorSemaphore(int count) : _count(count) {}

void QorSemaphore::wait() {
  _mutex.lock();
  while (_count == 0) _cond.wait(&_mutex);
  --_count;
  _mutex.unlock();
}

bool QorSemaphore::tryWait() {
  _mutex.lock();
  bool ok = _count > 0;
  if (ok) --_count;
  _mutex.unlock();
  return ok;
}

void QorSemaphore::post() {
  _mutex.lock();
  ++_count;
  _cond.notify();
  _mutex.unlock();
}

void QorSemaphore::post(int n) {
  _mutex.lock();
  _count += n;
  _cond.broadcast();
  _mutex.unlock();
}

QorBarrier::QorBarrier(int n) : _n(n), _arrived(0), _inside(0), _round(0) {}

bool QorBarrier::wait() {
  _mutex.lock();
  int round = _round;
  ++_inside;
  ++_arrived;
  if (_arrived >= _n) {
    _cond.broadcast();
    ++_round;
    _arrived = 0;
  } else {
    while (_round == round && _arrived < _n) _cond.wait(&_mutex);
    if (_round == round) {
      _cond.broadcast();
      ++_round;
      _arrived = 0;
    }
  }
  bool last = --_inside == 0;
  _mutex.unlock();
  return last;
}

// --- QorThread ---

int QorThread::_alreadyInitted = 0;
static pthread_key_t threadKey;

void QorThread::initSync() {
  if (pthread_mutex_init(&_startMutex, nullptr)) throw QorAgentFailure("init", errno);
  if (pthread_mutex_init(&_monitor, nullptr)) {
    pthread_mutex_destroy(&_startMutex);
    throw QorAgentFailure("init", errno);
  }
  if (pthread_cond_init(&_startCond, nullptr)) {
    pthread_mutex_destroy(&_monitor);
    pthread_mutex_destroy(&_startMutex);
    throw QorAgentFailure("init", errno);
  }
}

QorThread::QorThread(ThreadType type, unsigned long, ThreadPolicy, int)
    : _runnable(0), _always(1), _started(0), _type(type), _tid(0) {
  initialize();
  initSync();
  pthread_attr_t attr;
  bool ok = pthread_attr_init(&attr) == 0;
  const char* step = "init";
  if (ok) {
    step = "setdetachstate";
    ok = pthread_attr_setdetachstate(&attr, type == Joinable ? PTHREAD_CREATE_JOINABLE : PTHREAD_CREATE_DETACHED) == 0;
    if (ok) {
      step = "pthread_create";
      ok = pthread_create(&_tid, &attr, &QorThread::StartRoutine, this) == 0;
    }
    pthread_attr_destroy(&attr);
  }
  if (!ok) {
    int err = errno;
    pthread_cond_destroy(&_startCond);
    pthread_mutex_destroy(&_monitor);
    pthread_mutex_destroy(&_startMutex);
    throw QorAgentFailure(step, err);
  }
}

QorThread::QorThread(unsigned long tid)
    : _runnable(1), _always(1), _started(1), _type(SelfDeleting), _tid(static_cast<pthread_t>(tid)) {
  initSync();
}

QorThread::~QorThread() {
  pthread_cond_destroy(&_startCond);
  pthread_mutex_destroy(&_monitor);
  pthread_mutex_destroy(&_startMutex);
}

void* QorThread::StartRoutine(void* arg) {
  QorThread* self = static_cast<QorThread*>(arg);
  pthread_mutex_lock(&self->_startMutex);
  pthread_setspecific(threadKey, self);
  while (!self->_runnable) pthread_cond_wait(&self->_startCond, &self->_startMutex);
  self->_started = 1;
  pthread_mutex_unlock(&self->_startMutex);
  self->startup();
  if (self->_type == SelfDeleting) delete self;
  return nullptr;
}

void QorThread::makeRunnable() {
  pthread_mutex_lock(&_startMutex);
  _runnable = 1;
  pthread_cond_signal(&_startCond);
  pthread_mutex_unlock(&_startMutex);
}

void QorThread::join() {
  pthread_join(_tid, nullptr);
  delete this;
}

void QorThread::exit() { pthread_exit(nullptr); }
void QorThread::monLock() { pthread_mutex_lock(&_monitor); }
void QorThread::monUnlock() { pthread_mutex_unlock(&_monitor); }

void QorThread::initialize() {
  if (_alreadyInitted == 223) return;
  _alreadyInitted = 223;
  if (pthread_key_create(&threadKey, nullptr)) throw QorAgentFailure("key_create", errno);
  QorThread* first = new FirstQorThread(static_cast<unsigned long>(pthread_self()));
  pthread_setspecific(threadKey, first);
}

void QorThread::end() {
  if (_alreadyInitted != 223) return;
  _alreadyInitted = 0;
  QorThread* t = static_cast<QorThread*>(pthread_getspecific(threadKey));
  if (t) {
    pthread_setspecific(threadKey, nullptr);
    delete t;
  }
}
