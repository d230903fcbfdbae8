// The parameters the engine instance handles itself: limits, time mode,
// workers and the parallel framework, presolve and conversion, the conflict
// refiner, messages and display, the model file options, and the layer model
// with its starting point.
#pragma once

#include "engine/core/params/flat_parameter_set.h"

class QacCPParameterSet : public QacFlatParameterSet<QacCPParameterSet> {
 public:
  enum : long { NumberOfParameters = 94, LayerModelId = 1027, LayerStartingPointId = 1028 };
  static const long* const Ids;
  static const std::array<int16_t, 1366> Positions;

  explicit QacCPParameterSet(const QacParameterCatalog* catalog) { initializeFromCatalog(catalog); }
  explicit QacCPParameterSet(const QacParameterSet& source) { initializeFromSet(source); }
  ~QacCPParameterSet() override {}

 protected:
  QacLaModel* LayerModel;
  const QacLaSolution* LayerStartingPoint;
#define QAC_PARAM_INT(name, id) long name;
#define QAC_PARAM_NUM(name, id) double name;
#include "engine/core/params/instance_fields.def"
#undef QAC_PARAM_INT
#undef QAC_PARAM_NUM

 private:
  friend class QacFlatParameterSet<QacCPParameterSet>;

  QacLaModel** layerModelField(long id) { return id == LayerModelId ? &LayerModel : nullptr; }
  const QacLaSolution** layerSolutionField(long id) {
    return id == LayerStartingPointId ? &LayerStartingPoint : nullptr;
  }
  const QacEngineCallbackMapI** callbackMapField(long) { return nullptr; }
  long* intField(long id);
  double* numField(long id);

  // The layer model first, the scalars in declaration order, the starting point last.
  template <class F>
  void forEachField(F&& f) {
    f(long(LayerModelId), LayerModel);
#define QAC_PARAM_INT(name, id) f(long(id), name);
#define QAC_PARAM_NUM(name, id) f(long(id), name);
#include "engine/core/params/instance_fields.def"
#undef QAC_PARAM_INT
#undef QAC_PARAM_NUM
    f(long(LayerStartingPointId), LayerStartingPoint);
  }
};
