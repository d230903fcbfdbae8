// Named data kept in memory: elements copied out of a model instance (the
// solution values of decision variables in place of the variables), given
// back to another instance as a data source.
#pragma once

#include <string>
#include <vector>

#include "language/elements/element.h"
#include "language/types/value.h"
#include "modelling/env/hash.h"
#include "src/data/data_source.h"

class QorKalModelI;
class QorKalModelDefinitionI;
class QorTupleI;

class QorKalDataElementI : public QorKalElementI {
  QOR_RTTI_DECL(QorKalDataElementI, QorKalElementI)
 public:
  // A value without a type is refused.
  QorKalDataElementI(QorEnvI* env, const char* name, const QorKalValue& value);
  // Takes name, kind and value of a model element (its solution for a decision variable).
  QorKalDataElementI(QorEnvI* env, const char* name, const QorKalElementI& element);
  ~QorKalDataElementI() override;

  const char* getName() const override { return _name; }
  int getElementType() const override { return _elementType; }
  const QorKalLocationI& getLocation() const override;
  const QorKalValue& getInternalValue() const override { return _value; }
  void setValue(const QorKalValue& value);

  double asNum() const override;
  long asInt() const override;
  const char* asString() const override;
  QorTupleI* asTuple() const override;
  QorMapI* asNumMap() const override;
  QorMapI* asIntMap() const override;
  QorMapI* asSymbolMap() const override;
  QorAbstractMapI* asTupleMap() const override;
  QorMapI* asNumSetMap() const override;
  QorMapI* asIntSetMap() const override;
  QorMapI* asSymbolSetMap() const override;
  QorMapI* asTupleSetMap() const override;
  QorNumSetI* asNumSet() const override;
  QorIntSetI* asIntSet() const override;
  QorDiscreteDataCollectionI* asDiscreteDataCollection() const override;
  QorAnySetI* asSymbolSet() const override;
  QorTupleCollectionI* asTupleSet() const override;

  bool isMap() const override { return _elementType >= 5 && _elementType <= 12; }
  bool isDiscreteDataCollection() const override { return _elementType >= 13 && _elementType <= 16; }
  bool isExternalData() const override { return true; }

 private:
  void hold();
  void release();
  void* objectOf(int kind) const;

  const char* _name;
  int _elementType;
  QorKalValue _value;
  // A solution array belongs to the element table's solution cache: given
  // back without ending it.
  bool _fromSolution = false;
};

class QorKalDataElementsI : public QorKalDataSourceI {
  QOR_RTTI_DECL(QorKalDataElementsI, QorKalDataSourceI)
 public:
  explicit QorKalDataElementsI(QorEnvI* env);
  // The external data of the definition read from the source; the model that
  // read it is kept only when asked for.
  QorKalDataElementsI(QorKalModelDefinitionI& definition, QorKalDataSourceI& source, long keepModel);
  ~QorKalDataElementsI() override;

  QorKalDataElementI* makeElement(const char* name, long value) const;
  QorKalDataElementI* makeElement(const char* name, double value) const;
  QorKalDataElementI* makeElement(const char* name, const char* value) const;
  QorKalDataElementI* makeElement(const char* name, QorTupleI* value) const;
  QorKalDataElementI* makeElement(const char* name, const QorKalValue* value) const;

  void addElement(const QorKalElementI& element);
  void addElementAs(const char* name, const QorKalElementI& element);
  void addElement_internal(QorKalDataElementI* element);
  void setElement(const QorKalElementI& element);
  QorKalDataElementI* getElementOrNull(const char* name) const;
  QorKalDataElementI* getElement(const char* name) const;
  QorKalElementIteratorI* makeElementIterator() const;
  long getSize() const { return (long)_names.size(); }
  const char* getNameAt(long i) const { return _names[i]; }
  QorKalModelI* getKeptModel() const { return _model; }

  void read() const override;

 private:
  QorStringHashTable<QorKalDataElementI*>* _table;
  std::vector<const char*> _names;
  QorKalModelI* _model = nullptr;
};

class QorKalDataElementsIterator : public QorKalElementIteratorI {
  QOR_RTTI_DECL(QorKalDataElementsIterator, QorKalElementIteratorI)
 public:
  explicit QorKalDataElementsIterator(const QorKalDataElementsI* elements);
  bool ok() const override;
  QorKalElementIteratorI& operator++() override;
  QorKalElementI* operator*() override;

 private:
  const QorKalDataElementsI* _elements;
  long _position = 0;
};
