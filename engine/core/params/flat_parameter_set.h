// The shared body of the two concrete parameter sets: one typed field per
// parameter, a fixed switch from id to field and a fixed table from position
// to id. The concrete set supplies its field switches, its id table and a walk
// over its fields in declaration order; everything else is written here once.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/params/parameter_set.h"

// Position of every id below Size in a table of ids; -1 for the others.
template <long Size, std::size_t N>
constexpr std::array<int16_t, Size> QacPositionsOfIds(const long (&ids)[N]) {
  std::array<int16_t, Size> positions{};
  for (auto& p : positions) p = -1;
  for (std::size_t i = 0; i < N; ++i) positions[std::size_t(ids[i])] = int16_t(i);
  return positions;
}

template <class Set>
class QacFlatParameterSet : public QacParameterSet {
 public:
  long findParameterIndex(const char* name) const override {
    const QacParameterCatalog::Descriptor* d = getParameterCatalog()->getDescriptorByName(name);
    return d ? positionOf(long(d->id)) : -1;
  }
  long findParameterIndex(long id) const override { return positionOf(id); }
  bool hasParameter(long id) const override { return positionOf(id) >= 0; }
  long getNumberOfParameters() const override { return long(Set::NumberOfParameters); }
  long getNthParameterId(long index) const override {
    return index >= 0 && index < long(Set::NumberOfParameters) ? Set::Ids[index] : -1;
  }

  QacLaModel* getFastLayerModelParameter(long id) const override { return *field(self()->layerModelField(id), id); }
  void setFastLayerModelParameter(long id, QacLaModel* model) override {
    *field(self()->layerModelField(id), id) = model;
  }
  const QacLaSolution* getFastLayerSolutionParameter(long id) const override {
    return *field(self()->layerSolutionField(id), id);
  }
  void setFastLayerSolutionParameter(long id, const QacLaSolution* solution) override {
    *field(self()->layerSolutionField(id), id) = solution;
  }
  const QacEngineCallbackMapI* getFastCallbackMapParameter(long id) const override {
    return *field(self()->callbackMapField(id), id);
  }
  void setFastCallbackMapParameter(long id, const QacEngineCallbackMapI* map) override {
    *field(self()->callbackMapField(id), id) = map;
  }
  long getFastIntParameter(long id) const override { return *field(self()->intField(id), id); }
  void setFastIntParameter(long id, long value) override { storeInDomain(id, *field(self()->intField(id), id), value); }
  double getFastNumParameter(long id) const override { return *field(self()->numField(id), id); }
  void setFastNumParameter(long id, double value) override {
    storeInDomain(id, *field(self()->numField(id), id), value);
  }

 protected:
  static long positionOf(long id) {
    return id >= 0 && id < long(Set::Positions.size()) ? Set::Positions[std::size_t(id)] : -1;
  }

  // Every value from the catalog's defaults; the pointers null.
  void initializeFromCatalog(const QacParameterCatalog* catalog) {
    self()->forEachField([catalog](long id, auto& value) { assignDefault(catalog, id, value); });
  }

  // Every value from the source when it holds the parameter, else the
  // default of the source's catalog; nothing is checked.
  void initializeFromSet(const QacParameterSet& source) {
    self()->forEachField([&source](long id, auto& value) {
      if (!source.hasParameter(id))
        assignDefault(source.getParameterCatalog(), id, value);
      else
        assignFrom(source, id, value);
    });
  }

 private:
  // The field switches serve reads and writes alike.
  Set* self() const { return const_cast<Set*>(static_cast<const Set*>(this)); }

  // 1075 for an id without a field of the accessor's type.
  template <class T>
  static T* field(T* f, long id) {
    if (!f) ThrowUnknownId(id);
    return f;
  }

  static double defaultOf(const QacParameterCatalog* catalog, long id) {
    const QacParameterCatalog::Descriptor* d = catalog->getDescriptorById(id);
    return d ? d->defaultValue : 0;
  }
  static void assignDefault(const QacParameterCatalog* catalog, long id, long& value) {
    value = QacTruncToLong(defaultOf(catalog, id));
  }
  static void assignDefault(const QacParameterCatalog* catalog, long id, double& value) {
    value = defaultOf(catalog, id);
  }
  template <class T>
  static void assignDefault(const QacParameterCatalog*, long, T*& value) {
    value = nullptr;
  }
  static void assignFrom(const QacParameterSet& s, long id, long& value) { value = s.getFastIntParameter(id); }
  static void assignFrom(const QacParameterSet& s, long id, double& value) { value = s.getFastNumParameter(id); }
  static void assignFrom(const QacParameterSet& s, long id, QacLaModel*& value) {
    value = s.getFastLayerModelParameter(id);
  }
  static void assignFrom(const QacParameterSet& s, long id, const QacLaSolution*& value) {
    value = s.getFastLayerSolutionParameter(id);
  }
  static void assignFrom(const QacParameterSet& s, long id, const QacEngineCallbackMapI*& value) {
    value = s.getFastCallbackMapParameter(id);
  }
};
