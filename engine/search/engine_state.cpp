#include "engine/search/engine_state.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/manager/manager.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/inference/prober.h"

namespace {

// Few states live at once (one per worker): a list searched under a lock,
// with a per-thread memo of the last hit.
std::mutex registryMutex;
std::vector<std::pair<const QacZTRManagerI*, QacGoalEngineState*>>& registry() {
  static std::vector<std::pair<const QacZTRManagerI*, QacGoalEngineState*>> list;
  return list;
}
std::atomic<uint64_t> registryGeneration{1};
thread_local const QacZTRManagerI* memoManager = nullptr;
thread_local QacGoalEngineState* memoState = nullptr;
thread_local uint64_t memoGeneration = 0;

}  // namespace

QacGoalEngineState::QacGoalEngineState(QacZTRManagerI* manager)
    : _manager(manager), _allocator(nullptr, "search goals"), _random(manager->getRandom()) {
  std::lock_guard<std::mutex> lock(registryMutex);
  registry().emplace_back(manager, this);
  ++registryGeneration;
}

QacGoalEngineState::~QacGoalEngineState() {
  {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto& list = registry();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].second == this) {
        list.erase(list.begin() + static_cast<long>(i));
        break;
      }
    ++registryGeneration;
  }
  if (_prober) _prober->~QacZTRProberI();
  std::free(_evaluations);
  std::free(_values);
}

QacZTRProberI* QacGoalEngineState::getProber() {
  if (!_prober) _prober = QacNewPersistent<QacZTRProberI>(this, _manager, &_allocator);
  return _prober;
}

QacGoalEngineState* QacGoalEngineState::Find(const QacZTRManagerI* manager) {
  if (memoManager == manager && memoGeneration == registryGeneration.load(std::memory_order_acquire))
    return memoState;
  std::lock_guard<std::mutex> lock(registryMutex);
  QacGoalEngineState* found = nullptr;
  for (auto& entry : registry())
    if (entry.first == manager) found = entry.second;
  memoManager = manager;
  memoState = found;
  memoGeneration = registryGeneration.load(std::memory_order_relaxed);
  return found;
}

double QacGoalEngineState::getRandomNum() { return _random->genrand_res53(); }

namespace {
template <class T>
T* growTo(T* data, long* capacity, long n) {
  if (n <= *capacity) return data;
  long c = 1;
  while (c < n) {
    if (c > (1L << 56)) QacThrowExceptionNoMoreMemory();
    c <<= 1;
  }
  T* grown = static_cast<T*>(std::malloc(static_cast<size_t>(c) * sizeof(T)));
  if (!grown) QacThrowExceptionNoMoreMemory();
  if (*capacity) std::memcpy(grown, data, static_cast<size_t>(*capacity) * sizeof(T));
  for (long i = *capacity; i < c; ++i) grown[i] = 0;
  std::free(data);
  *capacity = c;
  return grown;
}
}  // namespace

long* QacGoalEngineState::getDomainValues(const QacZTRIntVarI* x, long* count) {
  const long min = x->getMin();
  const long max = x->getMax();
  long n = 0;
  if (x->getSize() <= 10000) {
    _values = growTo(_values, &_valueCapacity, x->getSize());
    for (long v = min;; v = x->getNextHigher(v)) {
      _values[n++] = v;
      if (v == max) break;
    }
  } else {
    _values = growTo(_values, &_valueCapacity, 102);
    _values[n++] = min;
    _values[n++] = max;
    const uint64_t width = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
    for (int k = 0; k < 100; ++k) {
      const long point = static_cast<long>(static_cast<uint64_t>(min) + _random->getInt(width));
      _values[n++] = x->isInDomain(point) ? point : x->getNextHigher(point);
    }
  }
  *count = n;
  return _values;
}

double* QacGoalEngineState::getEvaluations(long n) {
  _evaluations = growTo(_evaluations, &_evaluationCapacity, n);
  return _evaluations;
}
