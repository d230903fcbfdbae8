// A parameter set that reacts to changed values: each fast setter stores only
// a value that differs from the current one, then calls the hook of its type.
// The engine instance and the engines override the hooks.
#pragma once

#include "engine/core/params/parameter_set.h"

template <class Base>
class QacInterpretedParameterSet : public Base {
 public:
  using Base::Base;

  void setFastLayerModelParameter(long id, QacLaModel* model) override {
    if (this->getFastLayerModelParameter(id) == model) return;
    Base::setFastLayerModelParameter(id, model);
    interpretLayerModelParameter(id, model);
  }
  void setFastLayerSolutionParameter(long id, const QacLaSolution* solution) override {
    if (this->getFastLayerSolutionParameter(id) == solution) return;
    Base::setFastLayerSolutionParameter(id, solution);
    interpretLayerSolutionParameter(id, solution);
  }
  void setFastCallbackMapParameter(long id, const QacEngineCallbackMapI* map) override {
    if (this->getFastCallbackMapParameter(id) == map) return;
    Base::setFastCallbackMapParameter(id, map);
    interpretCallbackMapParameter(id, map);
  }
  void setFastIntParameter(long id, long value) override {
    if (this->getFastIntParameter(id) == value) return;
    Base::setFastIntParameter(id, value);
    interpretIntParameter(id, value);
  }
  void setFastNumParameter(long id, double value) override {
    if (this->getFastNumParameter(id) == value) return;
    Base::setFastNumParameter(id, value);
    interpretNumParameter(id, value);
  }

  virtual void interpretLayerModelParameter(long, QacLaModel*) {}
  virtual void interpretLayerSolutionParameter(long, const QacLaSolution*) {}
  virtual void interpretCallbackMapParameter(long, const QacEngineCallbackMapI*) {}
  virtual void interpretIntParameter(long, long) {}
  virtual void interpretNumParameter(long, double) {}
  // Calls every parameter's hook with its current value.
  virtual void interpretParameters() {
    for (QacParameterSet::Iterator it(this); it.ok(); ++it) {
      const QacParameterCatalog::Descriptor* d = it.getDescriptor();
      if (!d) continue;
      const long id = long(d->id);
      switch (d->type) {
        case QacCommon::CallbackMap: interpretCallbackMapParameter(id, this->getFastCallbackMapParameter(id)); break;
        case QacCommon::LayerSolution:
          interpretLayerSolutionParameter(id, this->getFastLayerSolutionParameter(id));
          break;
        case QacCommon::LayerModel: interpretLayerModelParameter(id, this->getFastLayerModelParameter(id)); break;
        case QacCommon::Int: interpretIntParameter(id, this->getFastIntParameter(id)); break;
        case QacCommon::Num: interpretNumParameter(id, this->getFastNumParameter(id)); break;
      }
    }
  }
};
