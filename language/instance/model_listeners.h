// Listeners a caller hangs on a model instance: told of its deletion, of its
// post-processing, and of each run of the run-seeds operation. The system
// supplies none of them; the callers do.
#pragma once

class QorKalModel;

class QorKalDisposeListenerI {
 public:
  virtual ~QorKalDisposeListenerI() = default;
  virtual void dispose(QorKalModel model) = 0;
};

class QorKalPostProcessListenerI {
 public:
  virtual ~QorKalPostProcessListenerI() = default;
  virtual void startPostProcess() = 0;
  virtual void endPostProcess() = 0;
};

class QorKalRunseedProgressI {
 public:
  virtual ~QorKalRunseedProgressI() = default;
  virtual void run(long run) = 0;
};

class QorKalDisposeListener {
 public:
  QorKalDisposeListener(QorKalDisposeListenerI* impl = nullptr) : _impl(impl) {}
  QorKalDisposeListenerI* getImpl() const { return _impl; }
  void dispose(QorKalModel model) const;
  void end() { delete _impl; }

 private:
  QorKalDisposeListenerI* _impl;
};

class QorKalPostProcessListener {
 public:
  QorKalPostProcessListener(QorKalPostProcessListenerI* impl = nullptr) : _impl(impl) {}
  QorKalPostProcessListenerI* getImpl() const { return _impl; }
  void startPostProcess() const { _impl->startPostProcess(); }
  void endPostProcess() const { _impl->endPostProcess(); }

 private:
  QorKalPostProcessListenerI* _impl;
};

class QorKalRunseedProgress {
 public:
  QorKalRunseedProgress(QorKalRunseedProgressI* impl = nullptr) : _impl(impl) {}
  QorKalRunseedProgressI* getImpl() const { return _impl; }
  void run(long run) const { _impl->run(run); }

 private:
  QorKalRunseedProgressI* _impl;
};

struct vrxenv;
// Profiling callback of the MIP library during runSeed: counts the seeded
// runs across the process and reports each to the listener given as handle.
int QorKalRunseedFunction(const vrxenv* env, int section, void* handle);
