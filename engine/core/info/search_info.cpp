#include "engine/core/info/search_info.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>

#include "engine/model/errors/reporter.h"
#include "engine/model/objective.h"
#include "engine/presolve/layer_solution.h"

const char* QacGetSearchInfoTypeName(long type) {
  static const char* const names[] = {"EXTRACTION_STARTS", "EXTRACTION_ENDS", "INITIAL_PROPAGATION_STARTS",
                                      "INITIAL_PROPAGATION_ENDS", "SEARCH_STARTS", "PERIODIC", "SOLUTION",
                                      "FDS_NOGOOD", "RESTART_NOGOOD", "PROOF", "LOWERBOUND", "LOG",
                                      "UNIQUE_CONSOLE_MESSAGE", "CONSOLE_MESSAGE", "SEARCH_ENDS", "MODEL_READ",
                                      "STATISTICS"};
  return type >= 0 && type <= 16 ? names[type] : nullptr;
}

const char* QacGetRecordSearchTypeName(long searchType) {
  switch (searchType) {
    case -1: return "Auto";
    case 24: return "DepthFirst";
    case 25: return "Restart";
    case 26: return "MultiPoint";
    case 27: return "IterativeDiving";
    case 28: return "Neighborhood";
    default: return nullptr;
  }
}

long QacGetFailStatusOfState(long state) { return state >= 0 && state <= 6 ? 12 + state : 19; }

double QacGetSearchGap(double lo, double hi) {
  const double d = hi - lo;
  if (d == 0) return 0.0;
  if (!(d <= std::numeric_limits<double>::max())) return std::numeric_limits<double>::infinity();
  if (hi != 0) return std::fabs(d / hi);
  return std::numeric_limits<double>::infinity();
}

long QacGetIdleTimeSum(double seconds) {
  const double units = std::floor(seconds * QacTimeToIntScale + 0.5);
  if (!(units < 9223372036854775808.0)) return std::isnan(units) ? 0 : LONG_MAX;
  if (units < -9223372036854775808.0) return LONG_MIN;
  return long(units);
}

void QacSearchInfo::ref() {
  if (_message) _message->ref();
  else ++_referenceCount;
}

void QacSearchInfo::unref() {
  if (QacParallel::Message* m = _message) {
    m->lock();
    if (m->getReferenceCountWhenLocked() != 0) {
      m->unrefWhenLocked();
    } else {
      // The message is being destroyed and releases the record itself.
      _message = nullptr;
      m->unlock();
    }
    return;
  }
  if (--_referenceCount == 0) delete this;
}

void QacSearchInfo::setMessage(QacParallel::Message* message) {
  _message = message;
  if (!message) return;
  while (_referenceCount > 1) {
    --_referenceCount;
    message->ref();
  }
}

bool QacSearchInfo::HasEffectOnSearch(long type) {
  return type != 5 && type != 11 && type != 12 && type != 13 && type != 16;
}

void QacSearchInfo::display(std::ostream& out) const {
  const char* typeName = QacGetSearchInfoTypeName(getSearchInfoType());
  if (typeName) out << typeName;
  out << "(" << "WorkerId: " << getWorkerId() << " SearchType: ";
  // A search type without name writes nothing.
  if (const char* searchType = QacGetRecordSearchTypeName(getEngineSearchType())) out << searchType;
  out << ", ";
  displayContents(out);
  out << ")";
}

void QacSearchInfo::displayContents(std::ostream& out) const { _statistics.display(out); }

QacLogInfo::~QacLogInfo() {
  if (_decisionDescription) {
    getAllocator()->freeBlock(_decisionDescription, std::strlen(_decisionDescription) + 1);
    _decisionDescription = nullptr;
  }
}

void QacFreeInfoObjectiveValue(QacAllocator* allocator, QacLaObjectiveValue* value) {
  if (!value) return;
  value->~QacLaObjectiveValue();
  allocator->freeBlock(value, sizeof(QacLaObjectiveValue));
}

void QacFreeInfoSolution(QacAllocator* allocator, QacLaSolution* solution) {
  if (!solution) return;
  solution->~QacLaSolution();
  allocator->freeBlock(solution, sizeof(QacLaSolution));
}

QacSolutionInfo::~QacSolutionInfo() {
  QacFreeInfoSolution(getAllocator(), _solution);
  _solution = nullptr;
  QacFreeInfoObjectiveValue(getAllocator(), _upperBound);
  _upperBound = nullptr;
}

void QacSolutionInfo::displayContents(std::ostream& out) const {
  if (_upperBound) out << " UpperBound:" << *_upperBound;
}

QacLowerBoundInfo::~QacLowerBoundInfo() {
  QacFreeInfoObjectiveValue(getAllocator(), _lowerBound);
  _lowerBound = nullptr;
}

void QacLowerBoundInfo::displayContents(std::ostream& out) const {
  out << " LowerBound: ";
  if (_lowerBound) out << *_lowerBound;
}

void QacEndSearchInfo::displayContents(std::ostream& out) const {
  out << "idleSum: " << double(getEngineIdleTimeSum()) / QacTimeToIntScale << " idleCount: " << getEngineIdleTimeCount()
      << " maxIdle: " << getEngineMaxIdleTime();
}

void QacExtractionInfo::displayContents(std::ostream& out) const {
  getStatistics().display(out);
  out << " ";
  QacExtractionStatisticsInfoSet::display(out);
}

void QacAbortModelReadInWorker(const char* file, int line) {
  std::fprintf(stderr, "%s:%d: MODEL_READ events cannot happen within a worker shouldn't be reached: aborting.", file,
               line);
  std::fflush(stderr);
  std::abort();
}

QacSearchInfoMap::~QacSearchInfoMap() {
  clear();
  if (_items) _allocator->freeBlock(_items, sizeof(QacSearchInfo*) * static_cast<unsigned long>(_capacity));
}

void QacSearchInfoMap::put(long type, QacSearchInfo* record) {
  if (type < 0) throw QacLaErrorReporter::exceptionOutOfArrayBounds();
  if (type >= _size) {
    if (_capacity < type + 1) {
      long capacity = _capacity == 0 ? 4 : _capacity;
      while (capacity < type + 1) capacity *= 2;
      auto** grown = static_cast<QacSearchInfo**>(_allocator->allocBlock(sizeof(QacSearchInfo*) * capacity));
      for (long i = 0; i < capacity; ++i) grown[i] = i < _capacity ? _items[i] : nullptr;
      if (_items) _allocator->freeBlock(_items, sizeof(QacSearchInfo*) * static_cast<unsigned long>(_capacity));
      _items = grown;
      _capacity = capacity;
    }
    _size = type + 1;
  }
  if (record) {
    record->ref();
    ++_count;
  }
  if (QacSearchInfo* old = _items[type]) {
    old->unref();
    --_count;
  }
  _items[type] = record;
}

void QacSearchInfoMap::clear() {
  for (long i = 0; i < _size; ++i) {
    if (QacSearchInfo* old = _items[i]) {
      _items[i] = nullptr;
      old->unref();
      --_count;
    }
  }
}
