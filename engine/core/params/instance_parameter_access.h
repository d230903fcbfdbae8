// The engine instance as one parameter set over every catalog parameter: its
// own compact set first (positions 0 to 93), then the set of its service
// engine, which holds all the others. Every access by id goes to the set that
// holds the id; a change goes through that set's compare-store-hook protocol.
// The engine instance derives from this class and names its service engine's
// set; its own hooks are those of the interpreting layer.
#pragma once

#include "engine/core/params/engine_parameter_set.h"
#include "engine/core/params/instance_parameter_set.h"
#include "engine/core/params/interpreted_parameter_set.h"

class QacInstanceParameterAccess : public QacInterpretedParameterSet<QacCPParameterSet> {
 public:
  using Own = QacInterpretedParameterSet<QacCPParameterSet>;
  explicit QacInstanceParameterAccess(const QacParameterCatalog* catalog) : Own(catalog) {}

  // The service engine's set; it must exist whenever a parameter outside the
  // compact set is reached.
  virtual QacParameterSet* getEngineParameterSet() const = 0;

  long findParameterIndex(const char* name) const override;
  long findParameterIndex(long id) const override;
  bool hasParameter(long id) const override;
  long getNumberOfParameters() const override;
  long getNthParameterId(long index) const override;
  QacLaModel* getFastLayerModelParameter(long id) const override;
  void setFastLayerModelParameter(long id, QacLaModel* model) override;
  const QacLaSolution* getFastLayerSolutionParameter(long id) const override;
  void setFastLayerSolutionParameter(long id, const QacLaSolution* solution) override;
  const QacEngineCallbackMapI* getFastCallbackMapParameter(long id) const override;
  void setFastCallbackMapParameter(long id, const QacEngineCallbackMapI* map) override;
  long getFastIntParameter(long id) const override;
  void setFastIntParameter(long id, long value) override;
  double getFastNumParameter(long id) const override;
  void setFastNumParameter(long id, double value) override;

 private:
  bool isOwn(long id) const { return QacCPParameterSet::findParameterIndex(id) != -1; }
};

// Every catalog parameter in one set without an engine instance: the compact
// set routed together with an engine set of its own. For engine code that
// reads or writes parameters on its own, such as the model reader.
class QacStandaloneParameterSet : public QacInstanceParameterAccess {
 public:
  explicit QacStandaloneParameterSet(const QacParameterCatalog* catalog)
      : QacInstanceParameterAccess(catalog), _engine(catalog), _catalog(catalog) {}
  const QacParameterCatalog* getParameterCatalog() const override { return _catalog; }
  QacParameterSet* getEngineParameterSet() const override { return const_cast<EngineSet*>(&_engine); }

 private:
  class EngineSet : public QacEngineParameterSet {
   public:
    explicit EngineSet(const QacParameterCatalog* catalog) : QacEngineParameterSet(catalog), _catalog(catalog) {}
    const QacParameterCatalog* getParameterCatalog() const override { return _catalog; }

   private:
    const QacParameterCatalog* _catalog;
  };

  EngineSet _engine;
  const QacParameterCatalog* _catalog;
};
