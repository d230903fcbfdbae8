// The information-set interfaces of the instance, an engine and one search of
// an engine: each answers the typed queries of an information set through one
// getter per info, named get followed by the info's name.
#pragma once

#include "engine/core/info/info_set.h"

// Copies into allocator; each gives null for null.
char* QacExportInfoText(const char* text, QacAllocator* allocator);
QacLaObjectiveValue* QacExportInfoObjectiveValue(const QacLaObjectiveValue* value, QacAllocator* allocator);
QacLaSolution* QacExportInfoSolution(const QacLaSolution* solution, QacAllocator* allocator);

// The typed queries of an information set, declared in a class body and
// defined once per class with QAC_INFO_QUERIES_DEF.
#define QAC_INFO_QUERIES_DECL                                                                                    \
  QacLaObjectiveValue* exportInfo(QacCommon::LayerObjectiveValueInfo id, QacAllocator* allocator) const override; \
  const QacLaObjectiveValue* getInfo(QacCommon::LayerObjectiveValueInfo id) const override;                      \
  QacLaSolution* exportInfo(QacCommon::LayerSolutionInfo id, QacAllocator* allocator) const override;             \
  const QacLaSolution* getInfo(QacCommon::LayerSolutionInfo id) const override;                                  \
  long getInfo(QacCommon::IntInfo id) const override;                                                            \
  char* exportInfo(QacCommon::StringInfo id, QacAllocator* allocator) const override;                            \
  const char* getInfo(QacCommon::StringInfo id) const override;                                                  \
  double getInfo(QacCommon::NumInfo id) const override;

#define QAC_INFO_QUERIES_DEF(Class, K)                                                                         \
  QacLaObjectiveValue* Class::exportInfo(QacCommon::LayerObjectiveValueInfo id, QacAllocator* allocator) const { \
    return QacExportInfoObjectiveValue(QacInfoQuery<K, QacCommon::InfoType::LayerObjectiveValue>(this, id),     \
                                       allocator);                                                             \
  }                                                                                                            \
  const QacLaObjectiveValue* Class::getInfo(QacCommon::LayerObjectiveValueInfo id) const {                     \
    return QacInfoQuery<K, QacCommon::InfoType::LayerObjectiveValue>(this, id);                                \
  }                                                                                                            \
  QacLaSolution* Class::exportInfo(QacCommon::LayerSolutionInfo id, QacAllocator* allocator) const {            \
    return QacExportInfoSolution(QacInfoQuery<K, QacCommon::InfoType::LayerSolution>(this, id), allocator);    \
  }                                                                                                            \
  const QacLaSolution* Class::getInfo(QacCommon::LayerSolutionInfo id) const {                                 \
    return QacInfoQuery<K, QacCommon::InfoType::LayerSolution>(this, id);                                      \
  }                                                                                                            \
  long Class::getInfo(QacCommon::IntInfo id) const { return QacInfoQuery<K, QacCommon::InfoType::Int>(this, id); } \
  char* Class::exportInfo(QacCommon::StringInfo id, QacAllocator* allocator) const {                            \
    return QacExportInfoText(QacInfoQuery<K, QacCommon::InfoType::String>(this, id), allocator);               \
  }                                                                                                            \
  const char* Class::getInfo(QacCommon::StringInfo id) const {                                                 \
    return QacInfoQuery<K, QacCommon::InfoType::String>(this, id);                                             \
  }                                                                                                            \
  double Class::getInfo(QacCommon::NumInfo id) const { return QacInfoQuery<K, QacCommon::InfoType::Num>(this, id); }

#define QAC_INFO_PURE_GETTER_(n, type) virtual QAC_INFO_CTYPE_##type get##n() const = 0;
#define QAC_INFO_CP_GETTER_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_UNLESS_##derived(QAC_INFO_PURE_GETTER_(n, type))
#define QAC_INFO_ENGINE_GETTER_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_IF_##eng(QAC_INFO_UNLESS_##derived(QAC_INFO_PURE_GETTER_(n, type)))
#define QAC_INFO_SEARCH_GETTER_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_IF_##srch(QAC_INFO_UNLESS_##derived(QAC_INFO_PURE_GETTER_(n, type)))

// Implemented by the engine instance.
class QacCPInfoSetInterface : public QacCP_Base {
 public:
  QAC_INFO_QUERIES_DECL
  QAC_INFO_LIST(QAC_INFO_CP_GETTER_)
  virtual double getAverageFailDepth() const;
  virtual double getEngineAverageIdleTime() const;
  virtual double getEngineIdleTime() const;
};

// Implemented by the engines.
class QacEngineInfoSetInterface : public QacEngine_Base {
 public:
  QAC_INFO_QUERIES_DECL
  QAC_INFO_LIST(QAC_INFO_ENGINE_GETTER_)
  virtual double getAverageFailDepth() const;
};

// Implemented by the search-information records.
class QacEngineSearchInfoSetInterface : public QacEngineSearch_Base {
 public:
  QAC_INFO_QUERIES_DECL
  QAC_INFO_LIST(QAC_INFO_SEARCH_GETTER_)
  virtual double getAverageFailDepth() const;
};

// Sum over count as doubles, 0 for a count of 0.
inline double QacInfoAverageFailDepth(long sum, long count) { return count == 0 ? 0.0 : double(sum) / double(count); }
// Idle time sums count units of 1e-10 second.
constexpr double QacTimeToIntScale = 1e10;
