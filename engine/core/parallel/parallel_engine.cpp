#include "engine/core/parallel/parallel_engine.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/engine/allocators.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/engine_callback.h"
#include "engine/core/instance/model_interface.h"
#include "engine/core/manager/search.h"
#include "engine/core/service/service_engine.h"
#include "engine/core/vars/int_exp.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/objective.h"
#include "modelling/env/md5.h"

using namespace QacCPIConstants;

namespace {
constexpr long NoCount = (long{1} << 53) - 1;
constexpr long TimeLimitId = 1003;
constexpr long RandomSeedId = 14;
constexpr long RestartWithTDRSearchId = 128;
constexpr long PropagateBoundsBetweenWorkersId = 1223;
constexpr long SchedulingInterleavedDepthFirstId = 1229;
constexpr long SolveTimeOffsetId = 1359;

long intParameter(const QacCPI* instance, const char* name, long otherwise) {
  const QacParameterCatalog::Descriptor* d = instance->getParameterCatalog()->getDescriptorByName(name);
  if (!d) return otherwise;
  try {
    return long(instance->getNumParameter(long(d->id)));
  } catch (const QacException&) {
    return otherwise;
  }
}

// A real parameter by name; `otherwise` when the catalogue lacks it.
double numParameter(const QacCPI* instance, const char* name, double otherwise) {
  const QacParameterCatalog::Descriptor* d = instance->getParameterCatalog()->getDescriptorByName(name);
  if (!d) return otherwise;
  try {
    return instance->getNumParameter(long(d->id));
  } catch (const QacException&) {
    return otherwise;
  }
}

// The worker task of the calling thread, for its engine's limit.
thread_local class QacTreeSearchTask* currentTask = nullptr;

// Locks of the goal building that a fail left held: the engine fails by a long
// jump, which passes the unlock, and a lock kept by a thread blocks every other
// thread of the process (for good once the thread has ended).
thread_local long goalLocksHeld = 0;
void releaseGoalLocks() {
  for (; goalLocksHeld > 0; --goalLocksHeld) QacParallel::Unlock();
}
}  // namespace

// ---------------------------------------------------------------------------
// Messages and the shared bound

QacSolveMessage::QacSolveMessage(QacAllocator* allocator, unsigned long size, long workerId, QacSearchInfo* record)
    : WorkerMessage(allocator, size, QacParallel::MESSAGE_INFO, workerId),
      _record(record),
      _searchInfoType(record ? record->getSearchInfoType() : -1) {
  // A broadcast record is held by several workers at once: its holders
  // count on the message, under the message's lock.
  if (record && isAutoBroadcast()) record->setMessage(this);
}

QacSolveMessage::~QacSolveMessage() {
  delete[] _values;
  // The joint count has run out: the message's own reference is the last.
  if (QacSearchInfo* record = _record.getAddress(); record && record->getMessage() == this) record->setMessage(nullptr);
}

bool QacSolveMessage::isAutoBroadcast() const {
  return _searchInfoType == QacSearchInfoType::RESTART_NOGOOD || _searchInfoType == QacSearchInfoType::FDS_NOGOOD;
}

void QacSolveMessage::setSolution(const QacCPEngineI* engine) {
  const long n = engine->getNumberOfLinkedIntVars();
  const long* values = engine->getSolutionValues();
  if (values && n > 0) {
    _values = new long[size_t(n)];
    std::memcpy(_values, values, size_t(n) * sizeof(long));
    _numberOfValues = n;
  }
  if (const QacObjectiveValue* upper = engine->getQacUpperBound()) {
    _numberOfCriteria = std::min(upper->getCount(), 16L);
    for (long i = 0; i < _numberOfCriteria; ++i) _criteria[i] = (*upper)[i];
  }
}

QacMasterInfoMessage::QacMasterInfoMessage(QacAllocator* allocator, unsigned long size, long workerId,
                                           const QacSearchInfo* record)
    : WorkerMessage(allocator, size, QacParallel::MESSAGE_FROM_MASTER, workerId),
      _searchInfoType(record->getSearchInfoType()) {
  if (const QacLaObjectiveValue* bound = record->getLowerBound()) {
    _numberOfCriteria = std::min(bound->getCount(), 16L);
    for (long i = 0; i < _numberOfCriteria; ++i) _criteria[i] = bound->getValue(i);
  }
}

void QacSharedBound::offer(const double* criteria, long count) {
  std::lock_guard<std::mutex> lock(_mutex);
  _count = std::min(count, 16L);
  for (long i = 0; i < _count; ++i) _criteria[i] = criteria[i];
  _version.fetch_add(1, std::memory_order_release);
}

bool QacSharedBound::read(int64_t& version, double* criteria, long& count) const {
  if (_version.load(std::memory_order_acquire) == version) return false;
  std::lock_guard<std::mutex> lock(_mutex);
  version = _version.load(std::memory_order_relaxed);
  count = _count;
  for (long i = 0; i < _count; ++i) criteria[i] = _criteria[i];
  return count > 0;
}

// ---------------------------------------------------------------------------
// What a record of a worker reads of its engine

namespace {

class WorkerEngineView : public QacCPIEngineView {
 public:
  WorkerEngineView(QacCPEngineI* engine, const QacCPIEngineView* service) : _engine(engine), _service(service) {}
  QacCPEngineI* getEngine() const override { return _engine; }
  bool hasObjective() const override { return _engine->hasObjective(); }
  long getNumberOfVariables() const override { return _variables; }
  long getNumberOfConstraints() const override { return _constraints; }
  long getNumberOfSolutions() const override { return _engine->getNumberOfSolutions(); }
  const QacLaObjectiveValue* getUpperBound() const override { return _engine->getLayerUpperBound(); }
  const QacLaObjectiveValue* getLowerBound() const override { return _engine->getLayerLowerBound(); }
  long getIntInfo(long id) const override {
    return id == QacCommon::SearchInfoType ? _type : _engine->getIntInfo(id);
  }
  // The type of the record being made; the engine's own is that of its last
  // event, which a synchronisation record does not pass through.
  void setType(long type) { _type = type; }
  // The worker's own solve time: its records tell the master how long it ran.
  double getNumInfo(long id) const override {
    return id == QacCommon::SolveTime ? _engine->getSolveTime() : _engine->getNumInfo(id);
  }
  // Model counts are read once, on the master's thread.
  void readCounts() {
    _variables = _service->getNumberOfVariables();
    _constraints = _service->getNumberOfConstraints();
  }

 private:
  QacCPEngineI* _engine;
  const QacCPIEngineView* _service;
  long _variables = 0;
  long _constraints = 0;
  long _type = -1;
};

// The worker limit: the time limit, the master's stop and the worker's
// synchronisation points. Same size as the limit it replaces.
class QacWorkerSearchLimitI : public QacCPEngineSearchLimitI {
 public:
  using QacCPEngineSearchLimitI::QacCPEngineSearchLimitI;
  long check() const override;
};
static_assert(sizeof(QacWorkerSearchLimitI) == sizeof(QacCPEngineSearchLimitI));

}  // namespace

// One worker's search: its engine's events become messages to the master.
class QacTreeSearchTask : public QacParallel::Task, public QacEngineCallbackI {
 public:
  QacTreeSearchTask(QacParallelEngineI* owner, QacParallelWorkerEngineI* engine, long worker)
      : _owner(owner), _engine(engine), _worker(worker), _view(engine, owner->getServiceView()) {
    _view.readCounts();
    for (auto& item : _items) item = nullptr;
    const long types[] = {QacSearchInfoType::SOLUTION, QacSearchInfoType::PROOF, QacSearchInfoType::LOWERBOUND,
                          QacSearchInfoType::LOG, QacSearchInfoType::SEARCH_ENDS};
    for (long t : types) _items[t] = this;
    _map._handlers = _items;
    _map._size = QacSearchInfoType::Count;
    engine->setTask(this);
  }

  void run(QacParallel::ThreadWorker* worker) override {
    _thread = worker;
    currentTask = this;
    _lastBranches = _lastDeterministicTime = 0;
    struct Reset {
      ~Reset() {
        releaseGoalLocks();
        currentTask = nullptr;
      }
    } reset;
    _nextSync = _owner->getSynchronizationPeriod();
    _engine->setOutputCallbackMap(&_map);
    _engine->startSearch();
    readMasterMessages();
    for (;;) {
      const bool found = !_stop && _engine->searchNext();
      releaseGoalLocks();
      if (!found || !_owner->producesMultipleSolutions()) break;
    }
    _engine->endSearch();
    // Records of other workers live in the master's messages.
    _engine->destroyReceivedInfos();
  }

  // The engine's own abort reaches the loops of the search that do not pass
  // through the limit.
  void abortTask() override {
    _stop.store(true, std::memory_order_relaxed);
    _engine->abortSearch();
  }

  // From the engine's limit: whether to stop the search.
  bool mustStop() {
    if (_stop.load(std::memory_order_relaxed)) return true;
    if (!isSynchronizationPoint()) return false;
    if (_owner->workersReportPeriodicEvents()) send(QacSearchInfoType::STATISTICS);
    if (!_thread->synchronize()) {
      _stop.store(true, std::memory_order_relaxed);
      return true;
    }
    shareBound();
    readMasterMessages();
    readWorkerRecords();
    return false;
  }

  void invoke(long type, QacSearchInfo*) override { send(type); }

  // The engine's branches and deterministic time; false before it has both.
  bool getDeterministicTimeStatistics(long* branches, long* ticks) const {
    *branches = _engine->getNumberOfBranches();
    *ticks = static_cast<long>(_engine->getSearchDeterministicTime());
    return *branches != 0 && *ticks != 0;
  }

  // A record the engine made for the other workers.
  void sendRecord(long type, QacCPEngineI::RecordMaker make, void* object) {
    _view.setType(type);
    QacCPIRecordSource source(_owner->getQacCPI(), &_view);
    QacSearchInfo* record = make(QacParallelEngineI::GetRecordAllocator(), &source, object);
    _thread->send(QacParallel::WorkerMessage::Make<QacSolveMessage>(_owner->getMaster()->getMessageAllocator(),
                                                                    _worker, record));
  }

 private:
  // The deterministic master's points follow the engine's counters only, so
  // that every run exchanges the same records at the same points; the
  // opportunistic master's come every `ticks` branches.
  bool isSynchronizationPoint() {
    // Never while holding the goal-building lock, which the others wait for.
    if (goalLocksHeld > 0) return false;
    const long branches = _engine->getNumberOfBranches();
    if (!_owner->runsDeterministically()) {
      if (branches < _nextSync) return false;
      _nextSync = branches + _owner->getSynchronizationPeriod();
      return true;
    }
    const long time = static_cast<long>(_engine->getSearchDeterministicTime());
    const long delta = std::max(0L, branches - _lastBranches);
    bool point;
    if (_owner->synchronizesByDeterministicTime()) {
      point = time - _lastDeterministicTime >= _owner->getDeterministicTimePeriod() || delta >= _owner->getBranchStep();
    } else {
      const double ticks = double(_owner->getSynchronizationTicks());
      point = double(delta) > ticks ||
              (time != 0 && double(time - _lastDeterministicTime) * double(branches) / double(time) > ticks);
    }
    if (!point) return false;
    _lastBranches = branches;
    _lastDeterministicTime = time;
    return true;
  }

  // Records the other workers broadcast: the engine keeps those it takes.
  void readWorkerRecords() {
    while (QacParallel::WorkerMessage* m = _thread->getQueue().tryPopType(QacParallel::MESSAGE_INFO)) {
      QacParallel::MessageRef<QacParallel::WorkerMessage> hold(m);
      if (m->getWorkerId() == _worker) continue;
      auto* info = static_cast<QacSolveMessage*>(m);
      if (QacSearchInfo* record = info->getRecord()) _engine->handleInputCallback(info->getSearchInfoType(), record);
    }
  }

  void send(long type) {
    QacParallel::IdleTimer& idle = _thread->getIdleTimer();
    _view.setType(type);
    QacCPIRecordSource source(_owner->getQacCPI(), &_view);
    QacSearchInfo* record = QacNewWorkerSearchInfo(QacParallelEngineI::GetRecordAllocator(), &source, type, idle.getTime(),
                                                   idle.getCount(), idle.getMaxTime());
    auto* message = QacParallel::WorkerMessage::Make<QacSolveMessage>(_owner->getMaster()->getMessageAllocator(),
                                                                      _worker, record);
    if (type == QacSearchInfoType::SOLUTION) message->setSolution(_engine);
    _thread->send(message);
  }

  // Records of the master (the best lower bound when the task starts) go to
  // the engine, which takes a bound only when it is tighter than its own.
  void readMasterMessages() {
    while (QacParallel::WorkerMessage* m = _thread->getQueue().tryPopType(QacParallel::MESSAGE_FROM_MASTER)) {
      QacParallel::MessageRef<QacParallel::WorkerMessage> hold(m);
      auto* info = static_cast<QacMasterInfoMessage*>(m);
      if (info->getSearchInfoType() != QacSearchInfoType::LOWERBOUND) continue;
      QacObjective* objective = _engine->getObjective();
      const long count = info->getNumberOfCriteria();
      if (!objective || count != objective->getNbCriteria() || !_engine->getQacLowerBound()) continue;
      QacObjectiveValue bound(objective, count);
      for (long i = 0; i < count; ++i) bound[i] = info->getCriteria()[i];
      _engine->newQacLowerBound(bound);
    }
  }

  // The best value the master knows tightens this worker's next restarts.
  void shareBound() {
    double criteria[16];
    long count = 0;
    if (!_owner->getSharedBound().read(_boundVersion, criteria, count)) return;
    QacObjective* objective = _engine->getObjective();
    QacZTRManagerI* m = _engine->getManager();
    if (!objective || count != objective->getNbCriteria() || !m->getCurrentSearch()) return;
    auto* bound = QacNewIn<QacObjectiveValue>(_engine->getPersistentAllocator(), objective, count);
    for (long i = 0; i < count; ++i) (*bound)[i] = criteria[i];
    m->setExternalBound(bound);
  }

  QacParallelEngineI* _owner;
  QacParallelWorkerEngineI* _engine;
  long _worker;
  WorkerEngineView _view;
  QacParallel::ThreadWorker* _thread = nullptr;
  QacEngineCallbackI* _items[QacSearchInfoType::Count];
  QacEngineCallbackMapI _map;
  long _nextSync = 0;
  long _lastBranches = 0;
  long _lastDeterministicTime = 0;
  int64_t _boundVersion = 0;
  std::atomic<bool> _stop{false};
};

long QacWorkerSearchLimitI::check() const {
  if (QacCPEngineSearchLimitI::check()) return 1;
  return currentTask && currentTask->mustStop() ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Worker engines

QacParallelWorkerEngineI::QacParallelWorkerEngineI(QacCPI* instance, QacAllocator* allocator, long workerId,
                                                   QacCPServiceEngineI* service)
    : QacCPEngineI(instance, allocator, workerId, nullptr), _service(service) {
  QacDestroyIn(_persistentAllocator, _searchLimit);
  _searchLimit = QacNewIn<QacWorkerSearchLimitI>(_persistentAllocator, _manager, this);
}

QacParallelWorkerEngineI::~QacParallelWorkerEngineI() { unwindSearchState(); }

void QacParallelWorkerEngineI::destroy(QacAllocator* allocator) {
  this->~QacParallelWorkerEngineI();
  allocator->freeBlock(this, sizeof(QacParallelWorkerEngineI));
}

void QacParallelWorkerEngineI::synchronizeModel() {
  ModelSynchronizationGuard guard(this);
  goToAfterExtraction();
  QacLaModel* model = _service->getPresolvedModel();
  convert(model == _convertedModel ? nullptr : model);
  checkIfStopped();
}

bool QacParallelWorkerEngineI::sendSearchInfo(long type, RecordMaker make, void* object) {
  if (!_task || !understandsSearchInfo(type)) return false;
  _task->sendRecord(type, make, object);
  return true;
}

QacAllocator* QacParallelWorkerEngineI::getSearchInfoAllocator() const {
  return QacParallelEngineI::GetRecordAllocator();
}

QacZTRGoalI* QacParallelWorkerEngineI::searchGoal() {
  // Building the goal may read the modelling layer (search phases): one
  // worker at a time.
  QacParallel::Lock();
  ++goalLocksHeld;
  try {
    QacZTRGoalI* goal = QacCPEngineI::searchGoal();
    --goalLocksHeld;
    QacParallel::Unlock();
    return goal;
  } catch (...) {
    --goalLocksHeld;
    QacParallel::Unlock();
    throw;
  }
}

// ---------------------------------------------------------------------------
// The masters

class QacParallelEngineI::Master {
 public:
  template <class Base>
  class Of : public Base {
   public:
    Of(QacParallelEngineI* owner, long workers, long capacity)
        : Base(workers, capacity, nullptr), _owner(owner) {}
    ~Of() override {
      if (this->_started && !this->_joined) this->stopWorkers(nullptr, nullptr);
    }
    void afterTimeOut() override { _owner->stopSolversIfNeeded(); }
    void afterBarrierEntered() override { _owner->adjustDeterministicPeriods(); }
    void workerMessageCallback(QacParallel::WorkerMessage* message) override {
      // Runs where the message reaches the master's queue: a proof, or the
      // one solution wanted, stops every worker at its next point.
      if (message->getType() != QacParallel::MESSAGE_INFO) return;
      const long type = static_cast<QacSolveMessage*>(message)->getSearchInfoType();
      if (type == QacSearchInfoType::PROOF ||
          (type == QacSearchInfoType::SOLUTION && !_owner->producesMultipleSolutions()))
        for (QacTreeSearchTask* task : _owner->_tasks) task->abortTask();
    }

   private:
    QacParallelEngineI* _owner;
  };
};

// Forwards the service engine's events while it replays a worker's solution:
// its solution becomes the worker's record.
class QacParallelEngineI::ReplayCallback : public QacEngineCallbackI, public QacCPEngineI::SearchGoalMaker {
 public:
  explicit ReplayCallback(QacParallelEngineI* owner) : _owner(owner) {
    for (auto& item : _items) item = this;
    _map._handlers = _items;
    _map._size = QacSearchInfoType::Count;
  }
  const QacEngineCallbackMapI* getMap() const { return &_map; }

  void invoke(long type, QacSearchInfo* info) override {
    if (type == QacSearchInfoType::SOLUTION) {
      _solutionForwarded = true;
      _owner->forward(type, _record);
      return;
    }
    if (type == QacSearchInfoType::SEARCH_STARTS || type == QacSearchInfoType::SEARCH_ENDS) {
      if (QacEngineCallbackI* c = _owner->_instanceMap ? _owner->_instanceMap->get(type) : nullptr)
        c->invoke(type, info);
    }
  }

  QacZTRGoalI* makeSearchGoal(QacCPEngineI* engine) override;

  QacSearchInfo* _record = nullptr;
  const long* _values = nullptr;
  long _count = 0;
  bool _solutionForwarded = false;

 private:
  QacParallelEngineI* _owner;
  QacEngineCallbackI* _items[QacSearchInfoType::Count];
  QacEngineCallbackMapI _map;
};

namespace {
// Fixes the linked variables of the service engine to a worker's solution;
// without values it fails, which ends the service engine's search.
class QacReplayGoalI : public QacZTRGoalI {
 public:
  QacReplayGoalI(QacZTRManagerI* m, QacCPEngineI* engine, const long* values, long count)
      : QacZTRGoalI(m), _engine(engine), _values(values), _count(count) {}
  QacZTRGoalI* execute() override {
    if (!_values) fail();
    const long n = std::min(_count, _engine->getNumberOfLinkedIntVars());
    for (long i = 0; i < n; ++i) _engine->getLinkedIntVar(i)->setValue(_values[i]);
    return nullptr;
  }

 private:
  QacCPEngineI* _engine;
  const long* _values;
  long _count;
};
}  // namespace

QacZTRGoalI* QacParallelEngineI::ReplayCallback::makeSearchGoal(QacCPEngineI* engine) {
  QacZTRManagerI* m = engine->getManager();
  return new (m) QacReplayGoalI(m, engine, _values, _count);
}

// One step of the service engine under the replay: its goal, its events
// through the replay callback, and no time limit, so that an accepted
// solution is always kept.
class QacParallelEngineI::ServiceStep {
 public:
  explicit ServiceStep(QacParallelEngineI* owner)
      : _service(owner->_service),
        _map(_service->getOutputCallbackMap()),
        _ownTimeLimit(_service->hasParameter(TimeLimitId)),
        _timeLimit(_ownTimeLimit ? _service->getFastNumParameter(TimeLimitId) : 0) {
    _service->setOutputCallbackMap(owner->_replay->getMap());
    _service->setSearchGoalMaker(owner->_replay);
    if (_ownTimeLimit) _service->setFastNumParameter(TimeLimitId, std::numeric_limits<double>::infinity());
  }
  ~ServiceStep() {
    _service->setSearchGoalMaker(nullptr);
    _service->setOutputCallbackMap(_map);
    if (_ownTimeLimit) _service->setFastNumParameter(TimeLimitId, _timeLimit);
  }

 private:
  QacCPServiceEngineI* _service;
  const QacEngineCallbackMapI* _map;
  bool _ownTimeLimit;
  double _timeLimit;
};

// ---------------------------------------------------------------------------
// The engine

QacCPServiceEngineI* QacParallelEngineI::ServiceEngineOf(const QacCPIEngineView* view) {
  QacCPEngineI* engine = view ? view->getEngine() : nullptr;
  if (!engine || !engine->isType(QacCPServiceEngineI::GetTypeInfo())) return nullptr;
  return static_cast<QacCPServiceEngineI*>(engine);
}

QacParallelEngineI::QacParallelEngineI(QacCPI* instance, QacCPIEngineView* serviceView, long workers)
    : _instance(instance),
      _serviceView(serviceView),
      _service(ServiceEngineOf(serviceView)),
      _numberOfWorkers(workers < 1 ? 1 : workers) {
  _replay = new ReplayCallback(this);
}

QacParallelEngineI::~QacParallelEngineI() {
  destroyMaster();
  delete _replay;
  delete _pendingError;
}

QacAllocator* QacParallelEngineI::GetRecordAllocator() {
  static QacParallel::Allocator* allocator = new QacParallel::Allocator("QacParallelEngineI records");
  return allocator;
}

bool QacParallelEngineI::isDeterministic() const {
  const long mode = intParameter(_instance, "ParallelMode", -1);
  return mode == -1 || mode == 0;
}

const QacParallelEngineI::WorkerParameterSet* QacParallelEngineI::getWorkerParameterSet(long worker) const {
  return worker >= 0 && worker < long(_workerParameters.size()) ? _workerParameters[size_t(worker)] : nullptr;
}

void QacParallelEngineI::dumpMemoryInfos(std::ostream& out) const {
  out << "Parallel allocator usage: " << _ownAllocator.getMemoryUsage() << " peak " << _ownAllocator.getPeakMemoryUsage()
      << std::endl;
}

long QacParallelEngineI::getNumberOfSynchronizations() const {
  const auto* synchronized = dynamic_cast<const QacParallel::SynchronizedMaster*>(_master);
  return synchronized ? long(synchronized->getBarrierCount()) : 0;
}

void QacParallelEngineI::adjustDeterministicPeriods() {
  if (!_byDeterministicTime) return;
  if (_branchBasedConfiguration) {
    // Every worker waits at the barrier: their counters hold still.
    double sum = 0;
    for (QacTreeSearchTask* task : _tasks) {
      long branches = 0, ticks = 0;
      sum += task->getDeterministicTimeStatistics(&branches, &ticks) ? double(ticks) / double(branches) : 1.0;
    }
    const double period = sum / double(std::max(_numberOfWorkers, 1L)) * double(_branchPeriod);
    _deterministicTimePeriod.store(std::max<int64_t>(1, int64_t(period)), std::memory_order_relaxed);
  }
  _branchStep.store(INT64_MAX - 1, std::memory_order_relaxed);
}

long QacParallelEngineI::getNumberOfReceivedRecords() const {
  long count = 0;
  for (const QacParallelWorkerEngineI* e : _workerEngines) count += e->getNumberOfReceivedInfos();
  return count;
}

long QacParallelEngineI::getNumberOfWorkersOfType(long type) const {
  long count = 0;
  for (long t : _workerTypes) count += t == type ? 1 : 0;
  return count;
}

bool QacParallelEngineI::isDivingMarked(long worker) const {
  return worker >= 0 && worker < long(_divingMarks.size()) && _divingMarks[size_t(worker)];
}

bool QacParallelEngineI::needsWorkerOfSearchType(long type) const {
  const long slot = TypeSlot(type);
  return slot >= 0 && _usedType[slot];
}

long QacParallelEngineI::getWorkerSearchType(long worker) const {
  return worker >= 0 && worker < long(_workerTypes.size()) ? _workerTypes[size_t(worker)] : -1;
}

void QacParallelEngineI::setFailStatus(long status) {
  std::lock_guard<std::mutex> lock(_stateMutex);
  _failStatus = status;
}

long QacParallelEngineI::getFailStatus() const {
  std::lock_guard<std::mutex> lock(_stateMutex);
  return _failStatus;
}

void QacParallelEngineI::setOutputCallbackMap(const QacEngineCallbackMapI* map) {
  _instanceMap = map;
  _serviceView->setOutputCallbackMap(map);
}

void QacParallelEngineI::createMaster() {
  const long ticks = intParameter(_instance, "ParallelSynchronizationTicks", -1);
  _branchPeriod = ticks == -1 ? 1000 : std::max(ticks, 1L);
  _deterministic = isDeterministic();
  // By deterministic time when asked: this engine has no scheduling search,
  // which alone would ask for it automatically.
  _byDeterministicTime = _deterministic && intParameter(_instance, "SynchronizeByDeterministicTime", -1) == 1;
  _branchBasedConfiguration = (intParameter(_instance, "SearchConfiguration", 0) & 0x10) != 0;
  _deterministicTimePeriod.store(_branchBasedConfiguration ? INT64_MAX - 1 : 100 * int64_t(_branchPeriod));
  _branchStep.store(_branchBasedConfiguration ? int64_t(_branchPeriod) : INT64_MAX - 1);
  long capacity = intParameter(_instance, "ParallelEventQueueCapacity", -1);
  if (capacity == -1) capacity = 100;
  if (_deterministic)
    _master = new Master::Of<QacParallel::SynchronizedMaster>(this, _numberOfWorkers, capacity);
  else
    _master = new Master::Of<QacParallel::OpportunisticMaster>(this, _numberOfWorkers, capacity);
  // The search recurses as deep on a worker as on the main thread: by
  // default a worker gets the main thread's usual stack.
  const long stack = intParameter(_instance, "ParallelWorkerStackSize", -1);
  _master->setWorkerStackSize(std::max(stack == -1 ? 8L << 20 : stack, 16384L * 8));
  _producesMultipleSolutions = _instance->producesMultipleSolutions();
  const bool limits = _instance->getIntParameter(BranchLimit) != NoCount ||
                      _instance->getIntParameter(FailLimit) != NoCount ||
                      intParameter(_instance, "ChoicePointLimit", NoCount) != NoCount;
  _workersReportPeriodicEvents = limits || _instance->getNumberOfUserCallbacks() != 0;

  // Every worker converts the presolved model here, one after the other,
  // before any thread runs.
  const long searchType = _instance->getIntParameter(SearchType);
  const double restartProp = numParameter(_instance, "ParallelRestartProp", -1);
  const long usesDepthFirst = intParameter(_instance, "ParallelUsesDepthFirst", -1);
  const bool noObjective = !_serviceView->hasObjective();
  const double offset =
      intParameter(_instance, "ParallelSetEngineSolveTimeOffset", 0) != 0 ? _instance->getSolveTime() : 0.0;
  _recordIdleTime = intParameter(_instance, "ParallelRecordIdleTime", 0) != 0 ||
                    intParameter(_instance, "LogDisplayWorkerIdleTime", 0) != 0;
  // Bit k of the mask marks workers k, k + 64, k + 128, ...
  const long divingMask = intParameter(_instance, "ParallelIterativeDivingWorkerIdMask", 0);
  _divingMarks.assign(size_t(_numberOfWorkers), 0);
  for (long w = 0; w < _numberOfWorkers; ++w) _divingMarks[size_t(w)] = char((divingMask >> (w % 64)) & 1);
  _restartTasks = 0;
  for (long i = 0; i < 6; ++i) {
    _seedByType[i] = _idleSum[i] = _idleCount[i] = _runningByType[i] = 0;
    _idleMax[i] = _timeByType[i] = 0.0;
    _usedType[i] = false;
  }
  for (long& c : _relaunchedCounts) c = 0;
  _workerTypes.assign(size_t(_numberOfWorkers), QacWorkerSearchType::Restart);
  _registered.assign(size_t(_numberOfWorkers), 0);
  _lastRecords.resize(size_t(_numberOfWorkers));
  _workerParameters.assign(size_t(_numberOfWorkers), nullptr);
  for (long w = 0; w < _numberOfWorkers; ++w) {
    long type = QacGetNthWorkerSearchType(w, _numberOfWorkers, _instance->getWorkersPerSearchType(), searchType,
                                          std::isfinite(restartProp) ? restartProp : -1, usesDepthFirst, 0,
                                          noObjective ? 1 : 0, 0);
    if (type < 0) type = QacWorkerSearchType::Restart;
    if (_divingMarks[size_t(w)])
      type = QacWorkerSearchType::IterativeDiving;
    else if (type == QacWorkerSearchType::IterativeDiving)
      _divingMarks[size_t(w)] = 1;
    auto* engine = QacNewIn<QacParallelWorkerEngineI>(&_ownAllocator, _instance, &_ownAllocator, w, _service);
    _workerEngines.push_back(engine);
    engine->interpretParameters();
    _workerParameters[size_t(w)] =
        new WorkerParameterSet(*_instance->getEngineParameterSet(), _instance->getParameterCatalog());
    prepareTask(w, type, offset);
    engine->setOutputCallbackMap(nullptr);
    // Extraction happens here on the master's thread; the worker only
    // searches.
    {
      QacCPEngineI::SolveGuard guard(engine, true);
      engine->initialize();
      engine->synchronizeModel();
    }
    _tasks.push_back(new QacTreeSearchTask(this, engine, w));
  }
}

long QacParallelEngineI::TypeSlot(long type) {
  const long slot = type - QacWorkerSearchType::DepthFirst;
  return slot >= 0 && slot < QacWorkerSearchType::Count ? slot : -1;
}

void QacParallelEngineI::prepareTask(long worker, long type, double solveTimeOffset) {
  WorkerParameterSet* p = _workerParameters[size_t(worker)];
  p->setFastIntParameter(SearchType, type);
  p->setFastNumParameter(SolveTimeOffsetId, solveTimeOffset);
  // Only the first restart task interleaves depth-first dives and repairs
  // decision paths: the other restart workers diversify.
  if (type == QacWorkerSearchType::Restart && ++_restartTasks != 1) {
    p->setFastIntParameter(SchedulingInterleavedDepthFirstId, 0);
    p->setFastIntParameter(RestartWithTDRSearchId, 0);
  }
  if (type != QacWorkerSearchType::DepthFirst) p->setFastIntParameter(PropagateBoundsBetweenWorkersId, 0);
  const long base = _instance->getIntParameter(RandomSeedId);
  long seed = base + 1000 * worker;
  if (intParameter(_instance, "ParallelSeedBySearchType", 0) != 0) {
    const long slot = TypeSlot(type);
    seed = base + (slot >= 0 ? _seedByType[slot]++ : 0);
  }
  p->setFastIntParameter(RandomSeedId, std::min(seed, NoCount));
  _workerTypes[size_t(worker)] = type;
  if (const long slot = TypeSlot(type); slot >= 0) {
    ++_runningByType[slot];
    _usedType[slot] = true;
  }
  QacParallelWorkerEngineI* engine = _workerEngines[size_t(worker)];
  engine->importParameters(*p);
  engine->setIntParameter(SearchType, QacGetRunnableWorkerSearchType(type));
}

void QacParallelEngineI::startWorkers() {
  _master->startWorkers();
}

void QacParallelEngineI::destroyMaster() {
  _active = false;
  if (_master && !_solversStopped) stopSolvers();
  delete _master;
  _master = nullptr;
  for (QacTreeSearchTask* t : _tasks) delete t;
  _tasks.clear();
  for (QacParallelWorkerEngineI* e : _workerEngines) e->destroy(&_ownAllocator);
  _workerEngines.clear();
  for (WorkerParameterSet* p : _workerParameters) delete p;
  _workerParameters.clear();
  for (auto& r : _lastRecords) r = nullptr;
  _bestSolution = nullptr;
  _bestLowerBound = nullptr;
  _currentRecord = nullptr;
}

// ---------------------------------------------------------------------------
// The search protocol

void QacParallelEngineI::startSearch() {
  destroyMaster();
  {
    std::lock_guard<std::mutex> lock(_stateMutex);
    _failStatus = SearchHasNotFailed;
  }
  _active = true;
  _solversStopped = false;
  _proofReceived = _stoppedByLimit = _stopAfterSolution = false;
  _serviceStepped = false;
  _numberOfSolutions = 0;
  _bestCriteriaCount = 0;
  _seenSolutions.clear();
  _workersRegistered = _workersFinished = _workersTerminated = 0;
  _serviceView->startSearch();
  _serviceSearchOpen = true;
  if (_service->getPresolvedModel() == nullptr || _service->hasPresolveFoundInfeasible()) {
    // Nothing to search on workers: the service engine proves it alone.
    _active = false;
    setFailStatus(SearchHasFailedNormally);
    _proofReceived = true;
    return;
  }
  createMaster();
  startWorkers();
}

long QacParallelEngineI::searchNext() {
  if (_pendingError) {
    QacException error(*_pendingError);
    delete _pendingError;
    _pendingError = nullptr;
    throw error;
  }
  if (!_active) return 0;
  bool accepted = false;
  for (;;) {
    stopSolversIfNeeded();
    if (accepted) return 1;
    if (!_active || !_master) return 0;
    QacParallel::WorkerMessage* message = _master->nextWorkerMessage();
    if (!message) {
      if (_master->areWorkersStopped()) _active = false;
      stopSolversIfNeeded();
      if (!_active) return accepted ? 1 : 0;
      continue;
    }
    try {
      if (getFailStatus() != SearchStoppedByAbort) accepted = handleEngineMessage(message);
    } catch (...) {
      message->unref();
      throw;
    }
    message->unref();
  }
}

void QacParallelEngineI::endSearch() {
  _active = false;
  if (_master && !_solversStopped) stopSolvers();
  finishServiceSearch();
}

void QacParallelEngineI::finishServiceSearch() {
  if (!_serviceSearchOpen || !_service) {
    _serviceView->endSearch();
    return;
  }
  _serviceSearchOpen = false;
  // The service engine's search ends through one failing step, which
  // closes the log with the figures of the workers.
  _replay->_record = nullptr;
  _replay->_values = nullptr;
  _replay->_count = 0;
  {
    ServiceStep step(this);
    try {
      if (_serviceStepped) _service->restartSearch();
      _serviceStepped = true;
      _serviceView->searchNext();
    } catch (const QacException&) {
    }
  }
  _serviceView->endSearch();
}

// ---------------------------------------------------------------------------
// Stopping

bool QacParallelEngineI::isLimitReached() const {
  if (_instance->isTimeLimitReached()) return true;
  const struct {
    long limit;
    long count;
  } counts[] = {{_instance->getIntParameter(FailLimit), getSum(QacCommon::NumberOfFails)},
                {_instance->getIntParameter(BranchLimit), getSum(QacCommon::NumberOfBranches)},
                {intParameter(_instance, "ChoicePointLimit", NoCount), getSum(QacCommon::NumberOfChoicePoints)}};
  for (const auto& c : counts)
    if (c.limit != NoCount && c.count >= c.limit) return true;
  const double objectiveLimit = numParameter(_instance, "ObjectiveLimit", HUGE_VAL);
  if (std::fabs(objectiveLimit) <= DBL_MAX && _bestCriteriaCount > 0 && _serviceView->hasObjective()) {
    const double sign = _instance->isObjectiveMinimizing() ? 1.0 : -1.0;
    if (_bestCriteria[0] <= sign * objectiveLimit) return true;
  }
  const long solutionLimit = _instance->getIntParameter(SolutionLimit);
  return solutionLimit != NoCount && _numberOfSolutions >= solutionLimit;
}

void QacParallelEngineI::abortSearch() {
  for (QacTreeSearchTask* task : _tasks) task->abortTask();
}

void QacParallelEngineI::stopSolversIfNeeded() {
  if (!_active) return;
  if (_stopAfterSolution) {
    _active = false;
  } else if (_proofReceived) {
    setFailStatus(SearchHasFailedNormally);
    _active = false;
  } else if (_stoppedByLimit || isLimitReached()) {
    _stoppedByLimit = true;
    setFailStatus(SearchStoppedByLimit);
    _active = false;
  } else if (_service && _service->isAbortCaught()) {
    // The solver object aborts through its service engine.
    setFailStatus(SearchStoppedByAbort);
    _active = false;
  } else if (_workersFinished >= _numberOfWorkers) {
    setFailStatus(SearchStoppedByLimit);
    _active = false;
  } else {
    return;
  }
  if (_master && !_solversStopped) stopSolvers();
}

void QacParallelEngineI::stopSolvers() {
  _solversStopped = true;
  for (QacTreeSearchTask* t : _tasks) t->abortTask();
  _master->stopWorkers(&HandleWorkerMessage, this);
}

void QacParallelEngineI::HandleWorkerMessage(QacParallel::WorkerMessage* message, void* engine) {
  // While the workers stop only their final figures still count.
  if (message->getType() != QacParallel::MESSAGE_INFO) return;
  auto* solve = static_cast<QacSolveMessage*>(message);
  QacSearchInfo* record = solve->getRecord();
  if (!record || solve->getSearchInfoType() != QacSearchInfoType::SEARCH_ENDS) return;
  auto* self = static_cast<QacParallelEngineI*>(engine);
  self->updateStatistics(solve->getWorkerId(), record);
  self->recordIdleTime(solve->getWorkerId(), record);
}

// ---------------------------------------------------------------------------
// Messages at the master

bool QacParallelEngineI::handleEngineMessage(QacParallel::WorkerMessage* message) {
  const long worker = message->getWorkerId();
  switch (message->getType()) {
    case QacParallel::MESSAGE_WORKER_IDLE:
      workerIdle(worker);
      return false;
    case QacParallel::MESSAGE_WORKER_TERMINATED:
      ++_workersTerminated;
      return false;
    case QacParallel::MESSAGE_TASK_EXCEPTION: {
      setFailStatus(SearchStoppedByException);
      _active = false;
      QacException error(static_cast<QacParallel::ExceptionMessage*>(message)->getException());
      if (!_solversStopped) stopSolvers();
      throw error;
    }
    case QacParallel::MESSAGE_INFO: {
      auto* solve = static_cast<QacSolveMessage*>(message);
      if (!solve->getRecord()) return false;
      return handleEngineInfo(solve->getRecord(), solve) &&
             solve->getSearchInfoType() == QacSearchInfoType::SOLUTION;
    }
    case QacParallel::MESSAGE_LOG: {
      QacConsole* console = _instance->getConsole();
      console->beginMessage();
      console->out() << static_cast<QacParallel::LogMessage*>(message)->getText();
      console->endMessage();
      return false;
    }
    default:
      return false;
  }
}

void QacParallelEngineI::workerIdle(long worker) {
  if (worker < 0 || worker >= _numberOfWorkers) return;
  if (!_registered[size_t(worker)]) {
    _registered[size_t(worker)] = 1;
    if (++_workersRegistered < _numberOfWorkers) return;
    // Every worker receives its first task at once, then the best lower
    // bound known so far.
    QacAllocator* allocator = _master->getMessageAllocator();
    for (long w = 0; w < _numberOfWorkers; ++w)
      _master->sendMessageAsync(
          w, QacParallel::WorkerMessage::Make<QacParallel::TaskMessage>(allocator, w, _tasks[size_t(w)]));
    for (long w = 0; w < _numberOfWorkers; ++w)
      if (QacMasterInfoMessage* bound = createInitialLowerBoundMessage()) _master->sendMessageAsync(w, bound);
    return;
  }
  // Its task ended: a worker marked for diving gets one more task while
  // time is left, the others are done.
  const QacSearchInfo* last = _lastRecords[size_t(worker)].getAddress();
  const double timeLimit = _instance->getNumParameter(TimeLimitId);
  if (_active && _divingMarks[size_t(worker)] && (!last || timeLimit > last->getSolveTime()))
    relaunchWorker(worker);
  else
    ++_workersFinished;
}

void QacParallelEngineI::relaunchWorker(long worker) {
  _divingMarks[size_t(worker)] = 0;
  // The totals keep the counts of the task that ended.
  if (const QacSearchInfo* last = _lastRecords[size_t(worker)].getAddress()) {
    _relaunchedCounts[0] += last->getNumberOfFails();
    _relaunchedCounts[1] += last->getNumberOfBranches();
    _relaunchedCounts[2] += last->getNumberOfChoicePoints();
    _lastRecords[size_t(worker)] = nullptr;
  }
  long type = QacGetNthWorkerSearchType(worker, _numberOfWorkers, _instance->getWorkersPerSearchType(),
                                        QacWorkerSearchType::Auto,
                                        numParameter(_instance, "ParallelRestartProp", -1),
                                        intParameter(_instance, "ParallelUsesDepthFirst", -1), 0,
                                        _serviceView->hasObjective() ? 0 : 1, 0);
  if (type < 0 || type == QacWorkerSearchType::IterativeDiving) type = QacWorkerSearchType::Restart;
  prepareTask(worker, type, _instance->getSolveTime());
  QacAllocator* allocator = _master->getMessageAllocator();
  _master->sendMessageAsync(
      worker, QacParallel::WorkerMessage::Make<QacParallel::TaskMessage>(allocator, worker, _tasks[size_t(worker)]));
  if (QacMasterInfoMessage* bound = createInitialLowerBoundMessage()) _master->sendMessageAsync(worker, bound);
}

QacMasterInfoMessage* QacParallelEngineI::createInitialLowerBoundMessage() {
  const QacSearchInfo* best = _bestLowerBound.getAddress();
  if (!best || !best->getLowerBound()) return nullptr;
  return QacParallel::WorkerMessage::Make<QacMasterInfoMessage>(_master->getMessageAllocator(), -1L, best);
}

void QacParallelEngineI::recordIdleTime(long worker, const QacSearchInfo* record) {
  const long type = getWorkerSearchType(worker);
  const long slot = TypeSlot(type);
  if (slot < 0) return;
  if (_runningByType[slot] > 0) --_runningByType[slot];
  if (!_recordIdleTime || !record->isType(QacEndSearchInfo::GetTypeInfo())) return;
  const auto* end = static_cast<const QacEndSearchInfo*>(record);
  _idleSum[slot] += end->getEngineIdleTimeSum();
  _idleCount[slot] += end->getEngineIdleTimeCount();
  _timeByType[slot] += end->getSolveTime();
  _idleMax[slot] = std::max(_idleMax[slot], end->getEngineMaxIdleTime());
}

void QacParallelEngineI::updateStatistics(long worker, QacSearchInfo* record) {
  if (worker < 0 || worker >= _numberOfWorkers) return;
  _lastRecords[size_t(worker)] = record;
}

void QacParallelEngineI::forward(long type, QacSearchInfo* record) {
  _currentRecord = record;
  if (QacEngineCallbackI* c = _instanceMap ? _instanceMap->get(type) : nullptr) c->invoke(type, record);
}

bool QacParallelEngineI::handleEngineInfo(QacSearchInfo* record, const QacSolveMessage* message) {
  const long type = record->getSearchInfoType();
  const long worker = record->getWorkerId();
  if (worker >= 0 && type != QacSearchInfoType::LOG && type != QacSearchInfoType::UNIQUE_CONSOLE_MESSAGE &&
      type != QacSearchInfoType::CONSOLE_MESSAGE)
    updateStatistics(worker, record);
  switch (type) {
    case QacSearchInfoType::STATISTICS:
      _instance->handlePeriodicEvent();
      return false;
    case QacSearchInfoType::SOLUTION:
      return acceptSolution(record, message);
    case QacSearchInfoType::PROOF:
      if (!_active) return false;
      _proofReceived = true;
      forward(type, record);
      return _numberOfSolutions > 0;
    case QacSearchInfoType::LOWERBOUND: {
      const QacLaObjectiveValue* bound = record->getLowerBound();
      if (!bound) return false;
      const QacSearchInfo* best = _bestLowerBound.getAddress();
      if (best && best->getLowerBound() && !(best->getLowerBound()->getValue(0) < bound->getValue(0)))
        return false;
      _bestLowerBound = record;
      forward(type, record);
      return false;
    }
    case QacSearchInfoType::LOG:
      forward(type, record);
      return false;
    case QacSearchInfoType::SEARCH_ENDS:
      if (worker >= 0) recordIdleTime(worker, record);
      return false;
    default:
      // The end of a worker's search only counts in the figures.
      return false;
  }
}

bool QacParallelEngineI::improves(const QacSolveMessage* message) const {
  if (!message || message->getNumberOfCriteria() == 0 || _bestCriteriaCount == 0) return true;
  // Lexicographic in the minimising sense.
  for (long i = 0; i < std::min(_bestCriteriaCount, message->getNumberOfCriteria()); ++i) {
    if (message->getCriteria()[i] < _bestCriteria[i]) return true;
    if (message->getCriteria()[i] > _bestCriteria[i]) return false;
  }
  return false;
}

bool QacParallelEngineI::acceptSolution(QacSearchInfo* record, const QacSolveMessage* message) {
  if (_numberOfSolutions > 0 && !_producesMultipleSolutions) return false;
  if (_serviceView->hasObjective() && !improves(message)) return false;
  if (!_active) return false;
  if (!_serviceView->hasObjective() && message && message->getValues()) {
    // Workers meet the same solutions: each is taken once, known by the
    // MD5 digest of its values.
    std::array<unsigned char, 16> digest;
    md5_state_s state;
    md5_init(&state);
    const long n = message->getNumberOfValues();
    const long* values = message->getValues();
    for (long i = 0; i < n; i += 1L << 20) {
      const long chunk = std::min(n - i, 1L << 20);
      md5_append(&state, reinterpret_cast<const unsigned char*>(values + i), int(chunk * long(sizeof(long))));
    }
    md5_finish(&state, digest.data());
    if (!_seenSolutions.insert(digest).second) return false;
  }
  _bestSolution = record;
  ++_numberOfSolutions;
  if (message && message->getNumberOfCriteria() > 0) {
    _bestCriteriaCount = message->getNumberOfCriteria();
    for (long i = 0; i < _bestCriteriaCount; ++i) _bestCriteria[i] = message->getCriteria()[i];
    _sharedBound.offer(_bestCriteria, _bestCriteriaCount);
  }
  _stopAfterSolution = !_producesMultipleSolutions;
  replaySolution(message, record);
  return true;
}

void QacParallelEngineI::replaySolution(const QacSolveMessage* message, QacSearchInfo* record) {
  if (!_service || !message || !message->getValues() || !_serviceSearchOpen) {
    forward(QacSearchInfoType::SOLUTION, record);
    return;
  }
  // The service engine stands on the solution while the instance records
  // it, and after the step for value queries.
  _replay->_record = record;
  _replay->_values = message->getValues();
  _replay->_count = message->getNumberOfValues();
  _replay->_solutionForwarded = false;
  long found = 0;
  {
    ServiceStep step(this);
    try {
      if (_serviceStepped) _service->restartSearch();
      _serviceStepped = true;
      found = _serviceView->searchNext();
    } catch (const QacException&) {
      found = 0;
    }
  }
  if (!found) _serviceSearchOpen = false;
  if (!_replay->_solutionForwarded) forward(QacSearchInfoType::SOLUTION, record);
  _replay->_record = nullptr;
}

// ---------------------------------------------------------------------------
// Figures

long QacParallelEngineI::getSum(long id) const {
  long sum = 0;
  switch (id) {
    case QacCommon::NumberOfFails: sum = _relaunchedCounts[0]; break;
    case QacCommon::NumberOfBranches: sum = _relaunchedCounts[1]; break;
    case QacCommon::NumberOfChoicePoints: sum = _relaunchedCounts[2]; break;
    default: break;
  }
  for (const QacSearchInfoRef& r : _lastRecords) {
    const QacSearchInfo* record = r.getAddress();
    if (!record) continue;
    switch (id) {
      case QacCommon::NumberOfFails: sum += record->getNumberOfFails(); break;
      case QacCommon::NumberOfBranches: sum += record->getNumberOfBranches(); break;
      case QacCommon::NumberOfChoicePoints: sum += record->getNumberOfChoicePoints(); break;
      case QacCommon::FailDepthSum: sum += record->getFailDepthSum(); break;
      case QacCommon::FailDepthCount: sum += record->getFailDepthCount(); break;
      default: break;
    }
  }
  return sum;
}

double QacParallelEngineI::getAverageFailDepth() const {
  double sum = 0;
  long workers = 0;
  for (const QacSearchInfoRef& r : _lastRecords) {
    const QacSearchInfo* record = r.getAddress();
    if (!record) continue;
    ++workers;
    if (record->getFailDepthCount() != 0)
      sum += double(record->getFailDepthSum()) / double(record->getFailDepthCount());
  }
  return workers ? sum / double(workers) : 0.0;
}

const QacLaObjectiveValue* QacParallelEngineI::getUpperBound() const {
  const QacSearchInfo* best = _bestSolution.getAddress();
  return best ? best->getUpperBound() : _serviceView->getUpperBound();
}

const QacLaObjectiveValue* QacParallelEngineI::getLowerBound() const {
  const QacSearchInfo* best = _bestLowerBound.getAddress();
  return best ? best->getLowerBound() : _serviceView->getLowerBound();
}

const char* QacParallelEngineI::getDecisionDescription() const {
  const QacSearchInfo* current = _currentRecord.getAddress();
  return current ? current->getDecisionDescription() : "";
}

long QacParallelEngineI::getIntInfo(long id) const {
  switch (id) {
    case QacCommon::NumberOfFails:
    case QacCommon::NumberOfBranches:
    case QacCommon::NumberOfChoicePoints:
    case QacCommon::FailDepthSum:
    case QacCommon::FailDepthCount:
      return getSum(id);
    case QacCommon::NumberOfSolutions: return _numberOfSolutions;
    case QacCommon::FailStatus: return getFailStatus();
    case QacCommon::EffectiveWorkers: return _numberOfWorkers;
    default: return _serviceView->getIntInfo(id);
  }
}

double QacParallelEngineI::getNumInfo(long id) const {
  if (id == QacCommon::AverageFailDepth) return getAverageFailDepth();
  return _serviceView->getNumInfo(id);
}

// ---------------------------------------------------------------------------
// Idle times by search type (seconds, from units of 1e-10 s)

long QacParallelEngineI::getEngineIdleTimeSum() const {
  long sum = 0;
  for (long v : _idleSum) sum += v;
  return sum;
}

long QacParallelEngineI::getEngineIdleTimeCount() const {
  long count = 0;
  for (long v : _idleCount) count += v;
  return count;
}

double QacParallelEngineI::getEngineMaxIdleTime() const {
  double longest = 0;
  for (double v : _idleMax) longest = std::max(longest, v);
  return longest;
}

double QacParallelEngineI::getEngineAverageIdleTime() const {
  const long count = getEngineIdleTimeCount();
  return count == 0 ? 0.0 : double(getEngineIdleTimeSum()) / QacTimeToIntScale / double(count);
}

double QacParallelEngineI::getEngineIdleTimePercentage() const {
  double time = 0;
  for (double v : _timeByType) time += v;
  return time == 0 ? 0.0 : double(getEngineIdleTimeSum()) / QacTimeToIntScale * 100.0 / time;
}

double QacParallelEngineI::computeIdleTime(long type) const {
  const long slot = TypeSlot(type);
  return slot < 0 ? 0.0 : double(_idleSum[slot]) / QacTimeToIntScale;
}

double QacParallelEngineI::computeAverageIdleTime(long type) const {
  const long slot = TypeSlot(type);
  return slot < 0 || _idleCount[slot] == 0 ? 0.0 : computeIdleTime(type) / double(_idleCount[slot]);
}

double QacParallelEngineI::computeIdleTimePercentage(long type) const {
  const long slot = TypeSlot(type);
  return slot < 0 || _timeByType[slot] == 0 ? 0.0 : computeIdleTime(type) * 100.0 / _timeByType[slot];
}

double QacParallelEngineI::getMaxIdleTime(long type) const {
  const long slot = TypeSlot(type);
  return slot < 0 ? 0.0 : _idleMax[slot];
}
