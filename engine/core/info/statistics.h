// Information sets that store their values: the statistics of one search,
// those the master of a parallel solve accumulates, the counts of extracting
// a model and the idle times of workers. They are plain values, copied and
// carried between threads.
#pragma once

#include "engine/core/info/info_interfaces.h"
#include "engine/core/info/info_kinds.h"

// The stored infos of each kind of statistics set in field order: the Ints,
// then the Nums. Copies and sums go through them in this order.
template <QacInfoKind K>
struct QacInfoFieldOrder;
template <>
struct QacInfoFieldOrder<QacInfoKind::EngineStatistics> {
  static constexpr long ids[] = {2007, 26, 2001, 2002, 15,   8,    29,   30,   11,   2018, 6,    2010, 2009,
                                 1,    2,  3,    2037, 2011, 2015, 2012, 2013, 2000, 1001, 1004, 2016};
};
template <>
struct QacInfoFieldOrder<QacInfoKind::MasterStatistics> {
  static constexpr long ids[] = {2010, 2009, 1, 2, 3, 2037, 2011, 2015, 2012, 2013, 8, 2016};
};
template <>
struct QacInfoFieldOrder<QacInfoKind::ExtractionStatistics> {
  static constexpr long ids[] = {4, 5, 7, 12, 13, 14, 32, 23, 24, 25, 28, 9, 10, 20, 21, 22, 1002, 1009};
};
template <>
struct QacInfoFieldOrder<QacInfoKind::EngineIdleTime> {
  static constexpr long ids[] = {2022, 2023, 2014};
};

// Stored values of kind K by position; the instance gives the catalog.
template <QacInfoKind K>
class QacStatisticsInfoSetT : public QacInfoSetIndexBase<K> {
 public:
  typedef QacInfoKinds::Table<K> Kind;

  // Every stored value 0.
  explicit QacStatisticsInfoSetT(const QacCPInfoSetInterface* instance) : _instance(instance) { clearValues(); }
  // Every stored value from other, in field order, Ints through its Int
  // query and Nums through its Num query; an info other lacks raises its
  // error. The allocator is not used.
  QacStatisticsInfoSetT(const QacCPInfoSetInterface* instance, const QacInfoSet& other, QacAllocator* = nullptr)
      : _instance(instance) {
    for (long id : QacInfoFieldOrder<K>::ids) {
      const long p = Kind::data.positions[QacInfoKindTable::SlotOf(id)];
      if (Kind::data.types[p] == QacCommon::InfoType::Int) _values[p].i = other.getInfo(QacCommon::IntInfo(id));
      else _values[p].d = other.getInfo(QacCommon::NumInfo(id));
    }
  }

  const QacInfoCatalog* getInfoCatalog() const override { return _instance->getInfoCatalog(); }
  const QacCPInfoSetInterface* getInstance() const { return _instance; }

  QacLaObjectiveValue* exportInfo(QacCommon::LayerObjectiveValueInfo id, QacAllocator*) const override { QacThrowUnknownInfo(id); }
  const QacLaObjectiveValue* getInfo(QacCommon::LayerObjectiveValueInfo id) const override { QacThrowUnknownInfo(id); }
  QacLaSolution* exportInfo(QacCommon::LayerSolutionInfo id, QacAllocator*) const override { QacThrowUnknownInfo(id); }
  const QacLaSolution* getInfo(QacCommon::LayerSolutionInfo id) const override { QacThrowUnknownInfo(id); }
  char* exportInfo(QacCommon::StringInfo id, QacAllocator*) const override { QacThrowUnknownInfo(id); }
  const char* getInfo(QacCommon::StringInfo id) const override { QacThrowUnknownInfo(id); }
  long getInfo(QacCommon::IntInfo id) const override { return _values[storedPosition(id, QacCommon::InfoType::Int)].i; }
  double getInfo(QacCommon::NumInfo id) const override {
    const long p = position(id, QacCommon::InfoType::Num);
    return Kind::data.derived[p] ? derivedValue(id) : _values[p].d;
  }

  // No info of a statistics set owns memory.
  virtual void destroyInfos(QacAllocator*) {}

 protected:
  union Slot {
    long i;
    double d;
  };

  void clearValues() {
    for (long p = 0; p < Kind::count; ++p) {
      if (Kind::data.types[p] == QacCommon::InfoType::Num) _values[p].d = 0.0;
      else _values[p].i = 0;
    }
  }
  // The value of an info computed from the stored ones.
  virtual double derivedValue(long) const { return 0.0; }

  template <long Id>
  Slot& slot() {
    return _values[Kind::template PositionOf<Id>()];
  }
  template <long Id>
  const Slot& slot() const {
    return _values[Kind::template PositionOf<Id>()];
  }

  const QacCPInfoSetInterface* _instance;
  Slot _values[Kind::count];  // by position; derived positions stay unused

 private:
  long position(long id, QacCommon::InfoType type) const {
    const long p = QacInfoKindTable::SlotOf(id) < 0 ? -1 : Kind::data.positions[QacInfoKindTable::SlotOf(id)];
    if (p < 0 || Kind::data.types[p] != type) QacThrowUnknownInfo(id);
    return p;
  }
  long storedPosition(long id, QacCommon::InfoType type) const {
    const long p = position(id, type);
    if (Kind::data.derived[p]) QacThrowUnknownInfo(id);
    return p;
  }
};

// Raises 1121 for the read-only info name.
[[noreturn]] void QacThrowReadOnlyInfo(const char* name);

#define QAC_INFO_SLOT_Int i
#define QAC_INFO_SLOT_Num d
#define QAC_STATISTICS_ACCESSORS_(n, id, type)                                                                        \
  virtual QAC_INFO_CTYPE_##type get##n() const { return this->template slot<id>().QAC_INFO_SLOT_##type; } \
  void set##n(QAC_INFO_CTYPE_##type value) { this->template slot<id>().QAC_INFO_SLOT_##type = value; }
#define QAC_STATISTICS_ENGINE_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_IF_##stat(QAC_INFO_UNLESS_##derived(QAC_STATISTICS_ACCESSORS_(n, i, type)))
#define QAC_STATISTICS_MASTER_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_IF_##mast(QAC_INFO_UNLESS_##derived(QAC_STATISTICS_ACCESSORS_(n, i, type)))
#define QAC_STATISTICS_EXTRACTION_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_IF_##extr(QAC_INFO_UNLESS_##derived(QAC_STATISTICS_ACCESSORS_(n, i, type)))
#define QAC_STATISTICS_IDLE_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_IF_##idle(QAC_INFO_UNLESS_##derived(QAC_STATISTICS_ACCESSORS_(n, i, type)))

// The statistics of one search of one engine.
class QacEngineStatisticsInfoSet : public QacStatisticsInfoSetT<QacInfoKind::EngineStatistics> {
 public:
  using QacStatisticsInfoSetT::QacStatisticsInfoSetT;

  QAC_INFO_LIST(QAC_STATISTICS_ENGINE_)
  virtual double getAverageFailDepth() const { return QacInfoAverageFailDepth(getFailDepthSum(), getFailDepthCount()); }
  void setAverageFailDepth(double) { QacThrowReadOnlyInfo("AverageFailDepth"); }

 protected:
  double derivedValue(long) const override { return getAverageFailDepth(); }
};

// The statistics the master of a parallel solve accumulates.
class QacMasterStatisticsInfoSet : public QacStatisticsInfoSetT<QacInfoKind::MasterStatistics> {
 public:
  using QacStatisticsInfoSetT::QacStatisticsInfoSetT;

  QAC_INFO_LIST(QAC_STATISTICS_MASTER_)
  virtual double getAverageFailDepth() const { return QacInfoAverageFailDepth(getFailDepthSum(), getFailDepthCount()); }
  void setAverageFailDepth(double) { QacThrowReadOnlyInfo("AverageFailDepth"); }

 protected:
  double derivedValue(long) const override { return getAverageFailDepth(); }
};

// A master statistics set that adds or subtracts whole other sets; every
// field is summed, memory usages and the treatment stamp included. Integer
// sums saturate at the ends of the 64-bit range instead of wrapping.
class QacCumulableInfoSet : public QacMasterStatisticsInfoSet {
 public:
  using QacMasterStatisticsInfoSet::QacMasterStatisticsInfoSet;
  // Field by field; an info other lacks stops it there, earlier fields changed.
  void addInfos(const QacInfoSet& other) { combine(other, 1); }
  void substractInfos(const QacInfoSet& other) { combine(other, -1); }
  void reset() { clearValues(); }

 private:
  void combine(const QacInfoSet& other, int sign);
};

// The counts and times of extracting and presolving a model.
class QacExtractionStatisticsInfoSet : public QacStatisticsInfoSetT<QacInfoKind::ExtractionStatistics> {
 public:
  using QacStatisticsInfoSetT::QacStatisticsInfoSetT;

  QAC_INFO_LIST(QAC_STATISTICS_EXTRACTION_)
};

// Idle times of workers: the sum counts units of 1e-10 second, the maximum
// is in seconds, and the derived times are in seconds.
class QacIdleTimeInfoSet : public QacStatisticsInfoSetT<QacInfoKind::EngineIdleTime> {
 public:
  using QacStatisticsInfoSetT::QacStatisticsInfoSetT;

  QAC_INFO_LIST(QAC_STATISTICS_IDLE_)
  virtual double getEngineIdleTime() const { return double(getEngineIdleTimeSum()) / QacTimeToIntScale; }
  virtual double getEngineAverageIdleTime() const {
    const long count = getEngineIdleTimeCount();
    return count == 0 ? 0.0 : double(getEngineIdleTimeSum()) / QacTimeToIntScale / double(count);
  }
  void setEngineIdleTime(double) { QacThrowReadOnlyInfo("EngineIdleTime"); }
  void setEngineAverageIdleTime(double) { QacThrowReadOnlyInfo("EngineAverageIdleTime"); }

 protected:
  double derivedValue(long id) const override { return id == 2028 ? getEngineIdleTime() : getEngineAverageIdleTime(); }
};
