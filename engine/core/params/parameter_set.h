// Sets of engine parameter values: the abstract interface every set answers,
// the handle on one parameter of a set, the iterators, the whole-set walks
// (reset, import, display) and the facade over a set held elsewhere.
#pragma once

#include <iosfwd>
#include <string>

#include "engine/core/params/catalog.h"

class QacEngineCallbackMapI;
class QacLaErrorReporter;
class QacLaModel;
class QacLaSolution;

// The number as a default output string stream writes it (2.5, 1e+20, inf).
template <class T>
std::string QacToStdString(const T& value);
template <>
std::string QacToStdString<long>(const long& value);
template <>
std::string QacToStdString<double>(const double& value);

// Truncation toward zero that saturates outside the 64-bit range; NaN gives 0.
long QacTruncToLong(double x);

class QacParameterSet {
 public:
  class Param;
  class Iterator;
  class PublicIterator;
  class ValueIterator;

  virtual const QacParameterCatalog* getParameterCatalog() const = 0;
  // Position in this set, negative when the set does not hold the parameter.
  virtual long findParameterIndex(const char* name) const = 0;
  virtual long findParameterIndex(long id) const = 0;
  virtual bool hasParameter(long id) const = 0;
  virtual long getNumberOfParameters() const = 0;
  virtual long getNthParameterId(long index) const = 0;
  // Typed access by id; an id the set does not hold as that type raises 1075.
  virtual QacLaModel* getFastLayerModelParameter(long id) const = 0;
  virtual void setFastLayerModelParameter(long id, QacLaModel* model) = 0;
  virtual const QacLaSolution* getFastLayerSolutionParameter(long id) const = 0;
  virtual void setFastLayerSolutionParameter(long id, const QacLaSolution* solution) = 0;
  virtual const QacEngineCallbackMapI* getFastCallbackMapParameter(long id) const = 0;
  virtual void setFastCallbackMapParameter(long id, const QacEngineCallbackMapI* map) = 0;
  virtual long getFastIntParameter(long id) const = 0;
  virtual void setFastIntParameter(long id, long value) = 0;
  virtual double getFastNumParameter(long id) const = 0;
  virtual void setFastNumParameter(long id, double value) = 0;
  virtual ~QacParameterSet() {}
  // Copies the value of every parameter both sets hold, through this set's setters.
  virtual void importParameters(const QacParameterSet& other);
  // Receiver of precision-loss warnings; none by default.
  virtual QacLaErrorReporter* getLayerErrorReporter() const { return nullptr; }

  enum : long { OutputCallbackMapId = 1029 };
  const QacEngineCallbackMapI* getOutputCallbackMap() const { return getFastCallbackMapParameter(OutputCallbackMapId); }
  void setOutputCallbackMap(const QacEngineCallbackMapI* map) { setFastCallbackMapParameter(OutputCallbackMapId, map); }

  // Every resettable parameter back to its catalog default.
  void resetParameterValues();
  // One " ! name = value" line per public scalar parameter off its default.
  void displayParameterChanges(std::ostream& out) const;
  // The parameters off their defaults as "name: value" pairs on one line.
  void display(std::ostream& out) const;

  // Checked access through a handle; an id the set does not hold raises 1075.
  long getIntParameter(long id) const;
  void setIntParameter(long id, long value);
  double getNumParameter(long id) const;
  // By name; a name the set does not hold raises 1082.
  void setParameter(const char* name, double value);

 protected:
  [[noreturn]] static void ThrowUnknownId(long id);
  [[noreturn]] static void ThrowOutOfRange(const char* name, long value);
  [[noreturn]] static void ThrowOutOfRange(const char* name, double value);
  // The catalog's domain test of id, then the store; 1079 leaves field as it was.
  template <class T>
  void storeInDomain(long id, T& field, T value) const {
    const QacParameterCatalog::Descriptor* d = getParameterCatalog()->getDescriptorById(id);
    if (!d) ThrowUnknownId(id);
    if (!d->isInDomain(double(value))) ThrowOutOfRange(d->name, value);
    field = value;
  }
};

// One position of a set with the parameter's catalog descriptor.
class QacParameterSet::Param {
 public:
  Param() : _set(nullptr), _index(-1), _descriptor(nullptr) {}
  Param(const QacParameterSet* set, long index) : _set(set), _index(index), _descriptor(nullptr) {
    updateDescriptorFromIndex();
  }
  Param(const Param& other) = default;
  Param& operator=(const Param& other) {
    _set = other._set;
    _index = other._index;
    updateDescriptorFromIndex();
    return *this;
  }

  void updateDescriptorFromIndex();
  explicit operator bool() const { return _set && _descriptor; }

  const QacParameterSet* getSet() const { return _set; }
  long getIndex() const { return _index; }
  const QacParameterCatalog::Descriptor* getDescriptor() const { return _descriptor; }
  const QacParameterCatalog* getParameterCatalog() const { return _set->getParameterCatalog(); }
  const char* getName() const { return _descriptor->name; }
  long getId() const { return long(_descriptor->id); }
  QacCommon::ParamType getType() const { return _descriptor->type; }

  bool isSymbolic() const { return _descriptor->symbolic != 0; }
  bool autoIsInDomain() const { return _descriptor->autoIsInDomain != 0; }
  bool isInDomain(double x) const { return _descriptor->isInDomain(x); }
  long getNumberOfValues() const { return long(_descriptor->numberOfValues); }
  double getNthValue(long i) const { return double(_descriptor->values[i]); }
  ValueIterator valueIterator() const;
  bool isScalar() const;

  // Out forms answer false for a type they do not accept; the others raise 1080.
  bool getCallbackMapValue(const QacEngineCallbackMapI** out) const;
  const QacEngineCallbackMapI* getCallbackMapValue() const;
  bool getLayerModelValue(QacLaModel** out) const;
  QacLaModel* getLayerModelValue() const;
  bool getLayerSolutionValue(const QacLaSolution** out) const;
  const QacLaSolution* getLayerSolutionValue() const;
  bool getNumValue(double* out) const { return asNum(Current, out); }
  double getNumValue() const { return asNum(Current); }
  double getValue() const { return asNum(Current); }
  bool getNumDefault(double* out) const { return asNum(Default, out); }
  bool getNumMin(double* out) const { return asNum(Min, out); }
  bool getNumMax(double* out) const { return asNum(Max, out); }
  double getNumDefault() const { return asNum(Default); }
  double getNumMin() const { return asNum(Min); }
  double getNumMax() const { return asNum(Max); }
  double getDefault() const { return asNum(Default); }
  double getMin() const { return asNum(Min); }
  double getMax() const { return asNum(Max); }
  bool getIntValue(long* out) const { return asInt(Current, out); }
  long getIntValue() const { return asInt(Current); }
  bool getIntDefault(long* out) const { return asInt(Default, out); }
  bool getIntMin(long* out) const { return asInt(Min, out); }
  bool getIntMax(long* out) const { return asInt(Max, out); }
  long getIntDefault() const { return asInt(Default); }
  long getIntMin() const { return asInt(Min); }
  long getIntMax() const { return asInt(Max); }

  // Name of the current value when the parameter is symbolic and the value has one.
  const char* getValueName() const;
  bool isDefault() const;

  void setCallbackMapValue(const QacEngineCallbackMapI* map) const;
  void setLayerModelValue(QacLaModel* model) const;
  void setLayerSolutionValue(const QacLaSolution* solution) const;
  // Domain test first (1079 on failure), then the set's typed setter.
  void setIntValue(long v) const;
  void setNumValue(double x) const;
  void setValue(double x) const { setNumValue(x); }

  // Warning 400 through the set's reporter when a fraction is lost.
  void checkPrecisionLossToInt(QacCommon::ParamType type, double v) const;
  void checkPrecisionLossFromInt(QacCommon::ParamType, long) const {}
  void checkPrecisionLossFromNum(QacCommon::ParamType type, double v) const;

 protected:
  enum Source { Current, Default, Min, Max };
  bool asNum(Source source, double* out) const;
  double asNum(Source source) const;
  bool asInt(Source source, long* out) const;
  long asInt(Source source) const;
  double descriptorValue(Source source) const;
  void warnPrecisionLoss(double v) const;
  // Writes go to the set the handle was made on.
  QacParameterSet* target() const { return const_cast<QacParameterSet*>(_set); }

  const QacParameterSet* _set;
  long _index;
  const QacParameterCatalog::Descriptor* _descriptor;
};

class QacParameterSet::Iterator : public QacParameterSet::Param {
 public:
  Iterator() : Param(), _count(0) {}
  explicit Iterator(const QacParameterSet* set) : Param(set, 0), _count(set->getNumberOfParameters()) { settle(); }
  Iterator(const QacParameterSet* set, long index) : Param(set, index), _count(set->getNumberOfParameters()) {
    settle();
  }
  Iterator(const Iterator& other) : Param(other), _count(other._set ? other._set->getNumberOfParameters() : 0) {}
  Iterator& operator=(const Iterator& other) {
    Param::operator=(other);
    _count = other._count;
    return *this;
  }

  bool ok() const { return _index >= 0 && _index < _count; }
  explicit operator bool() const { return ok(); }
  Iterator& operator++() {
    ++_index;
    settle();
    return *this;
  }
  long getCount() const { return _count; }

 protected:
  // Positions outside [0, count) have no descriptor.
  void settle() {
    if (ok())
      updateDescriptorFromIndex();
    else
      _descriptor = nullptr;
  }

  long _count;
};

// Never rests on a hidden parameter.
class QacParameterSet::PublicIterator : public QacParameterSet::Iterator {
 public:
  PublicIterator() : Iterator() {}
  explicit PublicIterator(const QacParameterSet* set) : Iterator(set) { validate(); }
  PublicIterator(const QacParameterSet* set, long index) : Iterator(set, index) { validate(); }
  explicit PublicIterator(const Iterator& other) : Iterator(other) { validate(); }
  PublicIterator(const PublicIterator& other) : Iterator(other) {}
  PublicIterator& operator=(const PublicIterator& other) {
    Iterator::operator=(other);
    validate();
    return *this;
  }
  PublicIterator& operator++() {
    Iterator::operator++();
    validate();
    return *this;
  }

 private:
  void validate() {
    while (ok() && _descriptor && _descriptor->hidden) Iterator::operator++();
  }
};

// The allowed values of one parameter, in stored order.
class QacParameterSet::ValueIterator {
 public:
  explicit ValueIterator(const Param& p)
      : _set(p.getSet()), _index(p.getIndex()), _descriptor(p.getDescriptor()), _position(0),
        _count(p.getDescriptor() ? long(p.getDescriptor()->numberOfValues) : 0) {}
  ValueIterator(const ValueIterator& other) = default;

  bool ok() const { return _set && _descriptor && _position >= 0 && _position < _count; }
  explicit operator bool() const { return ok(); }
  double getValue() const { return double(_descriptor->values[_position]); }
  double operator*() const { return getValue(); }
  // Null when the parameter is not symbolic or the number has no name.
  const char* getName() const;
  ValueIterator& operator++() {
    ++_position;
    return *this;
  }

 private:
  const QacParameterSet* _set;
  long _index;
  const QacParameterCatalog::Descriptor* _descriptor;
  long _position;
  long _count;
};

inline QacParameterSet::ValueIterator QacParameterSet::Param::valueIterator() const { return ValueIterator(*this); }

// Applies "name=value" items separated by commas or blanks, in order: a
// value that names a symbolic value (without regard to case) stands for its
// number, any other is read as a whole number text. An unknown name raises
// 1082; a value text that is not a number, or a value outside the domain,
// raises 1079. Items before a failing one stay applied. Null does nothing.
void QacPlugParameters(QacParameterSet& set, const char* text);

// Stands for a set it points to: every access goes there.
class QacParameterSetFacade : public QacParameterSet {
 public:
  const QacParameterCatalog* getParameterCatalog() const override {
    return getPointedParameterSet()->getParameterCatalog();
  }
  long findParameterIndex(const char* name) const override { return getPointedParameterSet()->findParameterIndex(name); }
  long findParameterIndex(long id) const override { return getPointedParameterSet()->findParameterIndex(id); }
  bool hasParameter(long id) const override { return getPointedParameterSet()->hasParameter(id); }
  long getNumberOfParameters() const override { return getPointedParameterSet()->getNumberOfParameters(); }
  long getNthParameterId(long index) const override { return getPointedParameterSet()->getNthParameterId(index); }
  QacLaModel* getFastLayerModelParameter(long id) const override {
    return getPointedParameterSet()->getFastLayerModelParameter(id);
  }
  void setFastLayerModelParameter(long id, QacLaModel* model) override {
    getPointedParameterSet()->setFastLayerModelParameter(id, model);
  }
  const QacLaSolution* getFastLayerSolutionParameter(long id) const override {
    return getPointedParameterSet()->getFastLayerSolutionParameter(id);
  }
  void setFastLayerSolutionParameter(long id, const QacLaSolution* solution) override {
    getPointedParameterSet()->setFastLayerSolutionParameter(id, solution);
  }
  const QacEngineCallbackMapI* getFastCallbackMapParameter(long id) const override {
    return getPointedParameterSet()->getFastCallbackMapParameter(id);
  }
  void setFastCallbackMapParameter(long id, const QacEngineCallbackMapI* map) override {
    getPointedParameterSet()->setFastCallbackMapParameter(id, map);
  }
  long getFastIntParameter(long id) const override { return getPointedParameterSet()->getFastIntParameter(id); }
  void setFastIntParameter(long id, long value) override { getPointedParameterSet()->setFastIntParameter(id, value); }
  double getFastNumParameter(long id) const override { return getPointedParameterSet()->getFastNumParameter(id); }
  void setFastNumParameter(long id, double value) override {
    getPointedParameterSet()->setFastNumParameter(id, value);
  }

  virtual QacParameterSet* getPointedParameterSet() const = 0;
};
