// The instance's receiver of engine events, the map that hands it every
// event type, and the engine figures a new record is built from.
#pragma once

#include "engine/core/engine/engine.h"
#include "engine/core/info/info_interfaces.h"

class QacCPI;
class QacCPIEngineView;

// Turns every engine event into a stored record, log lines and callbacks.
class QacCPIEngineCallback : public QacEngineCallbackI {
 public:
  explicit QacCPIEngineCallback(QacCPI* instance) : _instance(instance) {}
  void invoke(long type, QacSearchInfo* info) override;

 private:
  QacCPI* _instance;
};

// The callback and the map of one instance: every event type points to it.
struct QacCPIEngineCallbacks {
  explicit QacCPIEngineCallbacks(QacCPI* instance) : callback(instance) {}
  QacCPIEngineCallback callback;
  QacEngineCallbackI* items[QacSearchInfoType::Count] = {};
  QacEngineCallbackMapI map;
};

// The engine that serves an instance, as the record factory reads it.
class QacCPIRecordSource : public QacEngineInfoSetInterface {
 public:
  QacCPIRecordSource(const QacCPI* instance, const QacCPIEngineView* view) : _instance(instance), _view(view) {}
  const QacCPI* getQacCPI() const { return _instance; }
  const QacInfoCatalog* getInfoCatalog() const override;

#define QAC_CPI_RECORD_GETTER_(n, i, type, sym, master, engine, eng, srch, stat, mast, extr, idle, derived) \
  QAC_INFO_IF_##eng(QAC_INFO_UNLESS_##derived(                                                         \
      QAC_INFO_CTYPE_##type get##n() const override { return value(i, static_cast<QAC_INFO_CTYPE_##type>(0)); }))
  QAC_INFO_LIST(QAC_CPI_RECORD_GETTER_)
#undef QAC_CPI_RECORD_GETTER_

  char* exportDecisionDescription(QacAllocator* allocator) const;
  QacLaSolution* exportSolution(QacAllocator*) const { return nullptr; }
  QacLaObjectiveValue* exportUpperBound(QacAllocator* allocator) const;
  QacLaObjectiveValue* exportLowerBound(QacAllocator* allocator) const;
  long getNumberOfConstraintsAggregated() const { return 0; }
  long getNumberOfConstraintsGenerated() const;
  long computeNumberOfPresolveTransformations() const { return 0; }
  long getNumberOfConstraintsAdded() const { return 0; }
  long getNumberOfConstraintsRemoved() const { return 0; }
  double getExtractionTime() const;
  double getPresolveTime() const { return 0.0; }

 private:
  long value(long id, long) const;
  double value(long id, double) const;
  const char* value(long, const char*) const { return nullptr; }
  const QacLaObjectiveValue* value(long, const QacLaObjectiveValue*) const { return nullptr; }
  const QacLaSolution* value(long, const QacLaSolution*) const { return nullptr; }

  const QacCPI* _instance;
  const QacCPIEngineView* _view;
};
