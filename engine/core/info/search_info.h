// Search-information records: a snapshot of one engine's statistics taken at
// one event of its work, with what the event carries (a solution and its
// objective value, a lower bound, the last decision, the idle times of a
// worker, the extraction counts). A record is written by its constructor and
// only read afterwards; it is counted by its holders, on its own while one
// thread uses it and on the message that carries it between threads.
#pragma once

#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/bits/tree_bitset.h"
#include "engine/core/info/engine_constants.h"
#include "engine/core/info/message_link.h"
#include "engine/core/info/statistics.h"
#include "engine/core/memory/allocators.h"

// Name of an event type 0 to 16, null for any other code.
const char* QacGetSearchInfoTypeName(long type);
// Name of an engine search type for records: "Auto", "DepthFirst" to
// "Neighborhood"; null for any other value.
const char* QacGetRecordSearchTypeName(long searchType);
// The search's internal fail state 0 to 6 as the fail status 12 to 18, any
// other state as 19.
long QacGetFailStatusOfState(long state);
// Relative distance of the objective bounds lo and hi of a search that has an
// objective and a solution: 0 when they meet, |(hi - lo) / hi| otherwise,
// +infinity when hi is 0 or the distance is not finite.
double QacGetSearchGap(double lo, double hi);
// Seconds as a count of 1e-10 second, rounded half up and kept in range.
long QacGetIdleTimeSum(double seconds);

class QacSearchInfo : public QacAllocatedObject, public QacEngineSearchInfoSetInterface, public QacEngineConstants {
 public:
  QacSearchInfo(QacAllocator* allocator, const QacEngineStatisticsInfoSet& statistics)
      : QacAllocatedObject(allocator), _message(nullptr), _referenceCount(0), _statistics(statistics) {}
  // The statistics of an engine, read once through its information getters;
  // E gives its instance with getQacCPI.
  template <class E>
  QacSearchInfo(QacAllocator* allocator, const E* engine)
      : QacSearchInfo(allocator, QacEngineStatisticsInfoSet(engine->getQacCPI(), *engine)) {}
  ~QacSearchInfo() override {}
  QacSearchInfo(const QacSearchInfo&) = delete;
  QacSearchInfo& operator=(const QacSearchInfo&) = delete;

  // Counting: on the record alone while no message carries it, else on the
  // message under its mutex.
  void ref();
  void unref();
  // Links the message that now carries the record and moves every holder
  // but one onto it.
  void setMessage(QacParallel::Message* message);
  QacParallel::Message* getMessage() const { return _message; }
  long getReferenceCount() const { return _referenceCount; }

  // False for the events that only report (periodic, log, console messages,
  // statistics), true for every other code.
  static bool HasEffectOnSearch(long type);

  virtual void destroyInfos(QacAllocator* allocator) { _statistics.destroyInfos(allocator); }

#define QAC_SEARCH_INFO_GETTER_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_IF_##stat(QAC_INFO_UNLESS_##derived(                                                         \
      QAC_INFO_CTYPE_##type get##n() const override { return _statistics.get##n(); }))
  QAC_INFO_LIST(QAC_SEARCH_INFO_GETTER_)
#undef QAC_SEARCH_INFO_GETTER_
  const QacLaObjectiveValue* getLowerBound() const override { return nullptr; }
  const QacLaObjectiveValue* getUpperBound() const override { return nullptr; }
  const QacLaSolution* getSolution() const override { return nullptr; }
  long getNumberOfUnboundModelVariablesInLogPeriod() const override { return 0; }
  const char* getDecisionDescription() const override { return ""; }
  double getAverageFailDepth() const override {
    return QacInfoAverageFailDepth(_statistics.getFailDepthSum(), _statistics.getFailDepthCount());
  }

  // Type(WorkerId: w SearchType: s, contents)
  void display(std::ostream& out) const override;
  virtual void displayContents(std::ostream& out) const;
  const QacInfoCatalog* getInfoCatalog() const override { return _statistics.getInfoCatalog(); }
  const QacEngineStatisticsInfoSet& getStatistics() const { return _statistics; }

  QAC_RTTI_DECL(QacSearchInfo, QacRtti)

 private:
  QacParallel::Message* _message;
  long _referenceCount;
  QacEngineStatisticsInfoSet _statistics;
};

// Adds the engine's last decision and its count of model variables still
// unbound in the log period.
class QacLogInfo : public QacSearchInfo {
 public:
  // E exports its decision description into the allocator.
  template <class E>
  QacLogInfo(QacAllocator* allocator, const E* engine) : QacSearchInfo(allocator, engine), _decisionDescription(nullptr) {
    _decisionDescription = engine->exportDecisionDescription(allocator);
    _numberOfUnboundModelVariablesInLogPeriod = engine->getNumberOfUnboundModelVariablesInLogPeriod();
  }
  ~QacLogInfo() override;

  const char* getDecisionDescription() const override { return _decisionDescription; }
  long getNumberOfUnboundModelVariablesInLogPeriod() const override { return _numberOfUnboundModelVariablesInLogPeriod; }

  QAC_RTTI_DECL(QacLogInfo, QacSearchInfo)

 private:
  char* _decisionDescription;
  long _numberOfUnboundModelVariablesInLogPeriod = 0;
};

// Destroys an owned objective value or solution and gives its block back.
void QacFreeInfoObjectiveValue(QacAllocator* allocator, QacLaObjectiveValue* value);
void QacFreeInfoSolution(QacAllocator* allocator, QacLaSolution* solution);

// A new solution with its objective value (null without objective).
class QacSolutionInfo : public QacLogInfo {
 public:
  template <class E>
  QacSolutionInfo(QacAllocator* allocator, const E* engine) : QacLogInfo(allocator, engine), _solution(nullptr), _upperBound(nullptr) {
    _solution = engine->exportSolution(allocator);
    try {
      _upperBound = engine->exportUpperBound(allocator);
    } catch (...) {
      QacFreeInfoSolution(allocator, _solution);
      throw;
    }
  }
  ~QacSolutionInfo() override;

  const QacLaSolution* getSolution() const override { return _solution; }
  const QacLaObjectiveValue* getUpperBound() const override { return _upperBound; }
  void displayContents(std::ostream& out) const override;

  QAC_RTTI_DECL(QacSolutionInfo, QacLogInfo)

 private:
  QacLaSolution* _solution;
  QacLaObjectiveValue* _upperBound;
};

// A new lower bound, or none.
class QacLowerBoundInfo : public QacLogInfo {
 public:
  template <class E>
  QacLowerBoundInfo(QacAllocator* allocator, const E* engine) : QacLogInfo(allocator, engine), _lowerBound(nullptr) {
    _lowerBound = engine->exportLowerBound(allocator);
  }
  ~QacLowerBoundInfo() override;

  const QacLaObjectiveValue* getLowerBound() const override { return _lowerBound; }
  void displayContents(std::ostream& out) const override;

  QAC_RTTI_DECL(QacLowerBoundInfo, QacLogInfo)

 private:
  QacLaObjectiveValue* _lowerBound;
};

// The end of a worker's search, with the time the worker waited: in total
// (seconds), how often, and the longest wait (seconds). In the engine's type
// scheme it sits directly below QacSearchInfo.
class QacEndSearchInfo : public QacLogInfo, public QacIdleTimeInfoSet {
 public:
  template <class E>
  QacEndSearchInfo(QacAllocator* allocator, const E* engine, double idleSeconds, long idleCount, double maxIdleSeconds)
      : QacLogInfo(allocator, engine), QacIdleTimeInfoSet(engine->getQacCPI()) {
    setEngineIdleTimeSum(QacGetIdleTimeSum(idleSeconds));
    setEngineIdleTimeCount(idleCount);
    setEngineMaxIdleTime(maxIdleSeconds);
  }

  const QacInfoCatalog* getInfoCatalog() const override { return QacLogInfo::getInfoCatalog(); }
  void destroyInfos(QacAllocator* allocator) override { QacLogInfo::destroyInfos(allocator); }
  using QacLogInfo::display;
  void displayContents(std::ostream& out) const override;

  QAC_RTTI_DECL(QacEndSearchInfo, QacSearchInfo)
};

// The end of extraction (or of initial propagation, of the search, or the
// reading of a model) with the model's counts.
class QacExtractionInfo : public QacSearchInfo, public QacExtractionStatisticsInfoSet {
 public:
  QacExtractionInfo(QacAllocator* allocator, const QacEngineStatisticsInfoSet& statistics,
                    const QacExtractionStatisticsInfoSet& extraction)
      : QacSearchInfo(allocator, statistics), QacExtractionStatisticsInfoSet(extraction) {}
  // E answers the model counts through its engine information getters, and
  // getNumberOfConstraintsAggregated, getNumberOfConstraintsGenerated,
  // computeNumberOfPresolveTransformations, getNumberOfConstraintsAdded,
  // getNumberOfConstraintsRemoved, getExtractionTime and getPresolveTime.
  template <class E>
  QacExtractionInfo(QacAllocator* allocator, const E* engine)
      : QacSearchInfo(allocator, engine), QacExtractionStatisticsInfoSet(engine->getQacCPI()) {
    setNumberOfVariables(engine->getNumberOfVariables());
    setNumberOfAuxiliaryVariables(engine->getNumberOfAuxiliaryVariables());
    setNumberOfConstraints(engine->getNumberOfConstraints());
    setNumberOfIntegerVariables(engine->getNumberOfIntegerVariables());
    setNumberOfIntervalVariables(engine->getNumberOfIntervalVariables());
    setNumberOfSequenceVariables(engine->getNumberOfSequenceVariables());
    setNumberOfBlackboxes(engine->getNumberOfBlackboxes());
    setNumberOfCriteria(engine->getNumberOfCriteria());
    setNumberOfWarnings(engine->getNumberOfWarnings());
    setNumberOfErrors(engine->getNumberOfErrors());
    setNumberOfStateFunctions(engine->getNumberOfStateFunctions());
    setNumberOfConstraintsAggregated(engine->getNumberOfConstraintsAggregated());
    setNumberOfConstraintsGenerated(engine->getNumberOfConstraintsGenerated());
    setNumberOfPresolveTransformations(engine->computeNumberOfPresolveTransformations());
    setNumberOfConstraintsAdded(engine->getNumberOfConstraintsAdded());
    setNumberOfConstraintsRemoved(engine->getNumberOfConstraintsRemoved());
    setExtractionTime(engine->getExtractionTime());
    setPresolveTime(engine->getPresolveTime());
  }

  const QacInfoCatalog* getInfoCatalog() const override { return QacSearchInfo::getInfoCatalog(); }
  void destroyInfos(QacAllocator* allocator) override { QacSearchInfo::destroyInfos(allocator); }
  using QacSearchInfo::display;
  void displayContents(std::ostream& out) const override;
  const QacExtractionStatisticsInfoSet& getExtractionStatistics() const { return *this; }

  QAC_RTTI_DECL(QacExtractionInfo, QacSearchInfo)
};

// A record that carries one more object; a text is copied into the record's
// allocator and owned.
template <class T>
class QacObjectSearchInfo : public QacSearchInfo {
 public:
  template <class E>
  QacObjectSearchInfo(QacAllocator* allocator, const E* engine, T object) : QacSearchInfo(allocator, engine), _object(object) {
    if constexpr (std::is_same_v<T, char*>) _object = QacExportInfoText(object, allocator);
  }
  ~QacObjectSearchInfo() override {
    if constexpr (std::is_same_v<T, char*>) {
      if (_object) getAllocator()->freeBlock(_object, std::char_traits<char>::length(_object) + 1);
    }
  }
  const T& getObject() const { return _object; }

  QAC_RTTI_DECL_NAMED(QacObjectSearchInfo, QacSearchInfo)
  static std::ostream& WriteRttiTypeName(std::ostream& os) {
    QacWriteTypeName(os, "QacObjectSearchInfo<");
    os << QacRttiTypeName<T>();
    return QacWriteTypeName(os, ">");
  }

 private:
  T _object;
};

// Counted handle of a record: storing takes the new reference before the
// old one goes, so storing the record already held keeps it alive.
class QacSearchInfoRef : public QacRefCount::Ref<QacSearchInfo> {
 public:
  using QacRefCount::Ref<QacSearchInfo>::Ref;
  using QacRefCount::Ref<QacSearchInfo>::operator=;
  void setAddress(QacSearchInfo* record) { *this = record; }
  QacSearchInfo* getAddress() const { return get(); }
};

// The latest record of each event type; the slots live in the allocator.
class QacSearchInfoMap {
 public:
  explicit QacSearchInfoMap(QacAllocator* allocator)
      : _items(nullptr), _capacity(0), _size(0), _allocator(allocator), _count(0) {}
  // Releases every record and the slots.
  ~QacSearchInfoMap();
  QacSearchInfoMap(const QacSearchInfoMap&) = delete;
  QacSearchInfoMap& operator=(const QacSearchInfoMap&) = delete;

  // Files record (or null) under type, releasing the record it replaces; a
  // negative type raises the out-of-bounds exception.
  void put(long type, QacSearchInfo* record);
  QacSearchInfo* get(long type) const { return type >= 0 && type < _size ? _items[type] : nullptr; }
  // Empties every slot.
  void clear();
  long getCapacity() const { return _capacity; }
  long getSize() const { return _size; }
  long getCount() const { return _count; }

 private:
  QacSearchInfo** _items;
  long _capacity;
  long _size;
  QacAllocator* _allocator;
  long _count;
};

// Builds a record of class R in allocator; a constructor that throws leaves
// nothing behind.
template <class R, class... A>
R* QacMakeSearchInfo(QacAllocator* allocator, A&&... args) {
  void* block = allocator->allocBlock(sizeof(R));
  try {
    return new (block) R(allocator, std::forward<A>(args)...);
  } catch (...) {
    allocator->freeBlock(block, sizeof(R));
    throw;
  }
}

// The record of an event of the instance's own engine, its class chosen by
// the event type; reference count 0.
template <class E>
QacSearchInfo* QacNewSearchInfo(QacAllocator* allocator, const E* engine, long type) {
  switch (type) {
    case 1:   // extraction ends
    case 3:   // initial propagation ends
    case 14:  // search ends
    case 15:  // model read
      return QacMakeSearchInfo<QacExtractionInfo>(allocator, engine);
    case 6: return QacMakeSearchInfo<QacSolutionInfo>(allocator, engine);
    case 9:   // proof
    case 11:  // log
      return QacMakeSearchInfo<QacLogInfo>(allocator, engine);
    case 10: return QacMakeSearchInfo<QacLowerBoundInfo>(allocator, engine);
    default: return QacMakeSearchInfo<QacSearchInfo>(allocator, engine);
  }
}

// Writes where the internal error was met and ends the process.
[[noreturn]] void QacAbortModelReadInWorker(const char* file, int line);

// The record of an event of a worker's engine, whose task waited idleSeconds
// in idleCount periods, the longest maxIdleSeconds. Models are read only by
// the instance: a model-read event here is an internal error.
template <class E>
QacSearchInfo* QacNewWorkerSearchInfo(QacAllocator* allocator, const E* engine, long type, double idleSeconds,
                                      long idleCount, double maxIdleSeconds) {
  switch (type) {
    case 14: return QacMakeSearchInfo<QacEndSearchInfo>(allocator, engine, idleSeconds, idleCount, maxIdleSeconds);
    case 15: QacAbortModelReadInWorker(__FILE__, __LINE__);
    case 6: return QacMakeSearchInfo<QacSolutionInfo>(allocator, engine);
    case 9:
    case 11: return QacMakeSearchInfo<QacLogInfo>(allocator, engine);
    case 10: return QacMakeSearchInfo<QacLowerBoundInfo>(allocator, engine);
    default: return QacMakeSearchInfo<QacSearchInfo>(allocator, engine);
  }
}
