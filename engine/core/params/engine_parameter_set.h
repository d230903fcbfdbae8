// The parameters a search engine reads while it works: inference levels, log
// and display, search types and their tuning, temporal relaxation,
// linearisation, tolerances, and the output callback map.
#pragma once

#include "engine/core/params/flat_parameter_set.h"

class QacEngineParameterSet : public QacFlatParameterSet<QacEngineParameterSet> {
 public:
  enum : long { NumberOfParameters = 403 };
  static const long* const Ids;
  static const std::array<int16_t, 1366> Positions;

  explicit QacEngineParameterSet(const QacParameterCatalog* catalog) { initializeFromCatalog(catalog); }
  explicit QacEngineParameterSet(const QacParameterSet& source) { initializeFromSet(source); }
  ~QacEngineParameterSet() override {}

 protected:
  const QacEngineCallbackMapI* OutputCallbackMap;
#define QAC_PARAM_INT(name, id) long name;
#define QAC_PARAM_NUM(name, id) double name;
#include "engine/core/params/engine_fields.def"
#undef QAC_PARAM_INT
#undef QAC_PARAM_NUM

 private:
  friend class QacFlatParameterSet<QacEngineParameterSet>;

  QacLaModel** layerModelField(long) { return nullptr; }
  const QacLaSolution** layerSolutionField(long) { return nullptr; }
  const QacEngineCallbackMapI** callbackMapField(long id) {
    return id == OutputCallbackMapId ? &OutputCallbackMap : nullptr;
  }
  long* intField(long id);
  double* numField(long id);

  // The callback map first, then the scalars in declaration order.
  template <class F>
  void forEachField(F&& f) {
    f(long(OutputCallbackMapId), OutputCallbackMap);
#define QAC_PARAM_INT(name, id) f(long(id), name);
#define QAC_PARAM_NUM(name, id) f(long(id), name);
#include "engine/core/params/engine_fields.def"
#undef QAC_PARAM_INT
#undef QAC_PARAM_NUM
  }
};
