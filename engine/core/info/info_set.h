// Information sets: objects that answer the values of a fixed group of infos,
// by identifier through one overload per value type, found by name or
// position, walked by an iterator and printed.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/info/info_catalog.h"

class QacAllocator;

class QacInfoSet {
 public:
  // Walks a set in position order; on an info while 0 <= index < end.
  struct Iterator {
    const QacInfoSet* set;
    long index;
    long end;
    const QacInfoCatalog::Descriptor* descriptor;

    Iterator() : set(nullptr), index(-1), end(-1), descriptor(nullptr) {}
    explicit Iterator(const QacInfoSet* s);
    // Visits the one info at position n; none when n is negative.
    Iterator(const QacInfoSet* s, long n);
    Iterator& operator++() {
      ++index;
      updateDescriptorFromIndex();
      return *this;
    }
    bool ok() const { return index >= 0 && index < end; }
    void updateDescriptorFromIndex();

    long getIntValue() const;
    double getNumValue() const;
    const char* getStringValue() const;
    const QacLaObjectiveValue* getLayerObjectiveValueValue() const;
    const QacLaSolution* getLayerSolutionValue() const;
    // Name of the symbolic value of the current info, null when the info is
    // not symbolic or no symbolic value has its number.
    const char* getValueName() const;
  };

  virtual long getNumberOfInfos() const = 0;
  virtual long getNthInfoId(long n) const = 0;
  virtual long getInfoIndex(const char* name) const = 0;
  virtual long getInfoIndex(long id) const = 0;
  virtual ~QacInfoSet() {}
  virtual bool hasInfo(long id) const = 0;
  virtual QacLaObjectiveValue* exportInfo(QacCommon::LayerObjectiveValueInfo id, QacAllocator* allocator) const = 0;
  virtual const QacLaObjectiveValue* getInfo(QacCommon::LayerObjectiveValueInfo id) const = 0;
  virtual QacLaSolution* exportInfo(QacCommon::LayerSolutionInfo id, QacAllocator* allocator) const = 0;
  virtual const QacLaSolution* getInfo(QacCommon::LayerSolutionInfo id) const = 0;
  virtual long getInfo(QacCommon::IntInfo id) const = 0;
  virtual char* exportInfo(QacCommon::StringInfo id, QacAllocator* allocator) const = 0;
  virtual const char* getInfo(QacCommon::StringInfo id) const = 0;
  virtual double getInfo(QacCommon::NumInfo id) const = 0;
  // name: value, ..., in position order, without line break.
  virtual void display(std::ostream& out) const;
  virtual const QacInfoCatalog* getInfoCatalog() const = 0;
};

std::ostream& operator<<(std::ostream& out, const QacInfoSet& set);

// Throws the unknown-info exception (1077) for id.
[[noreturn]] void QacThrowUnknownInfo(long id);

// The kinds of information set, each with its fixed infos in catalog order.
enum class QacInfoKind : int { CP, Engine, EngineSearch, EngineStatistics, MasterStatistics, ExtractionStatistics, EngineIdleTime };

// Position tables of one kind: identifiers by position and back.
struct QacInfoKindTable {
  long count;
  const long* ids;
  const signed char* positions;  // by identifier slot, -1 where the kind lacks it
  const QacCommon::InfoType* types;  // by position
  const bool* derived;               // by position: computed from other infos

  // Dense slot of an identifier (1-32, 1001-1010, 2000-2040), -1 for others.
  static constexpr long SlotOf(long id) {
    if (id >= 1 && id <= 32) return id - 1;
    if (id >= 1001 && id <= 1010) return 32 + id - 1001;
    if (id >= 2000 && id <= 2040) return 42 + id - 2000;
    return -1;
  }
  enum : long { SlotCount = 83 };
  long indexOf(long id) const {
    const long slot = SlotOf(id);
    return slot < 0 ? -1 : positions[slot];
  }
};

const QacInfoKindTable& QacGetInfoKindTable(QacInfoKind kind);

// The index operations of one kind of set.
template <QacInfoKind K>
class QacInfoSetIndexBase : public QacInfoSet {
 public:
  long getNumberOfInfos() const override { return QacGetInfoKindTable(K).count; }
  long getNthInfoId(long n) const override { return QacGetInfoKindTable(K).ids[n]; }
  long getInfoIndex(const char* name) const override {
    const QacInfoCatalog::Descriptor* d = getInfoCatalog()->getDescriptorByName(name);
    return d ? getInfoIndex(long(d->id)) : -1;
  }
  long getInfoIndex(long id) const override { return QacGetInfoKindTable(K).indexOf(id); }
  bool hasInfo(long id) const override { return getInfoIndex(id) >= 0; }
};

typedef QacInfoSetIndexBase<QacInfoKind::CP> QacCP_Base;
typedef QacInfoSetIndexBase<QacInfoKind::Engine> QacEngine_Base;
typedef QacInfoSetIndexBase<QacInfoKind::EngineSearch> QacEngineSearch_Base;
typedef QacInfoSetIndexBase<QacInfoKind::EngineStatistics> QacEngineStatistics_Base;
typedef QacInfoSetIndexBase<QacInfoKind::MasterStatistics> QacMasterStatistics_Base;
typedef QacInfoSetIndexBase<QacInfoKind::ExtractionStatistics> QacExtractionStatistics_Base;
typedef QacInfoSetIndexBase<QacInfoKind::EngineIdleTime> QacEngineIdleTime_Base;

// Whether a kind holds an info, from the membership columns of the list.
constexpr bool QacInfoIn(QacInfoKind k, int eng, int srch, int stat, int mast, int extr, int idle) {
  switch (k) {
    case QacInfoKind::CP: return true;
    case QacInfoKind::Engine: return eng != 0;
    case QacInfoKind::EngineSearch: return srch != 0;
    case QacInfoKind::EngineStatistics: return stat != 0;
    case QacInfoKind::MasterStatistics: return mast != 0;
    case QacInfoKind::ExtractionStatistics: return extr != 0;
    case QacInfoKind::EngineIdleTime: return idle != 0;
  }
  return false;
}

template <QacCommon::InfoType T> struct QacInfoValueOf;
template <> struct QacInfoValueOf<QacCommon::InfoType::Int> { typedef long type; };
template <> struct QacInfoValueOf<QacCommon::InfoType::Num> { typedef double type; };
template <> struct QacInfoValueOf<QacCommon::InfoType::String> { typedef const char* type; };
template <> struct QacInfoValueOf<QacCommon::InfoType::LayerObjectiveValue> { typedef const QacLaObjectiveValue* type; };
template <> struct QacInfoValueOf<QacCommon::InfoType::LayerSolution> { typedef const QacLaSolution* type; };

// A typed query by identifier answered by the named getter of the info, for
// the infos of kind K of type T; any other identifier raises 1077 before any
// getter runs. The identifier is compared as a 32-bit value.
template <QacInfoKind K, QacCommon::InfoType T, class Set>
typename QacInfoValueOf<T>::type QacInfoQuery(const Set* self, long id) {
  switch (int32_t(id)) {
#define QAC_INFO_QUERY_CASE(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  case i:                                                                                          \
    if constexpr (T == QacCommon::InfoType::type && QacInfoIn(K, eng, srch, stat, mast, extr, idle)) \
      return self->get##n();                                                                       \
    break;
    QAC_INFO_LIST(QAC_INFO_QUERY_CASE)
#undef QAC_INFO_QUERY_CASE
    default: break;
  }
  QacThrowUnknownInfo(id);
}
