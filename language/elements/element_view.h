// Element views: a named model element with a copy of its value, handed to
// code outside the element table (data loading and printing, scripts).
#pragma once

#include <list>

#include "language/elements/element.h"
#include "language/types/value.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalElementTable;
class QorKalSolutionGetterI;
class QorKalLocationI;
class QorIntSetI;
class QorNumSetI;
class QorAnySetI;
class QorMapI;
class QorDiscreteDataCollectionI;
class QorIntRangeI;
class QorKalTemplateDefinitionI;

class QorKalElementTableElementI : public QorKalElementI {
  QOR_RTTI_DECL(QorKalElementTableElementI, QorKalElementI)
public:
  QorKalElementTableElementI(QorEnvI* env, const char* name, const QorKalValue& value,
                             QorKalElementTable& table, QorKalSolutionGetterI* solutionGetter);
  ~QorKalElementTableElementI() override {}

  const char* getName() const override { return _name; }
  int getElementType() const override;
  const QorKalLocationI& getLocation() const override;
  const QorKalValue& getInternalValue() const override { return _value; }
  QorKalElementTable& getTable() const { return _table; }
  QorKalSolutionGetterI* getSolutionGetter() const { return _solutionGetter; }

  // Scalar reads; decision variables answer their solution value.
  double asNum() const override;
  long asInt() const override;
  const char* asString() const override;
  QorTupleI* asTuple() const override;
  // Stored collections and arrays, named after the element when unnamed;
  // arrays of decision variables answer their solution values.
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
  QorAnySetI* asSymbolSet() const override;
  QorDiscreteDataCollectionI* asDiscreteDataCollection() const override;
  QorTupleCollectionI* asTupleSet() const override;
  QorNumRangeI* asNumRange() const override;
  QorIntRangeI* asIntRange() const override;
  QorTupleSchemaI* asTupleSchema() const override;
  QorConstraintI* asConstraint() const override;
  QorMapI* asConstraintMap() const override;
  QorKalTemplateDefinitionI* asTemplateDefinition() const override;

  bool isDecisionVariable() const override;
  bool isMap() const override;
  bool isDiscreteDataCollection() const override;
  bool isDecisionExpression() const override;
  bool isExternalData() const override;
  bool isInternalData() const override;
  bool isPostProcessing() const override;

  QorNumVarI* asNumVar() const override;
  QorNumVarI* asIntVar() const override;
  QorNumExprI* asNumExpr() const override;
  QorIntExprI* asIntExpr() const override;
  QorMapI* asNumVarMap() const override;
  QorMapI* asIntVarMap() const override;
  QorAbstractMapI* asNumExprMap() const override;
  QorAbstractMapI* asIntExprMap() const override;
  QorExtractableArray asNumVarArray() const override;

  QorExtractableI* asIntervalVar() const override;
  QorMapI* asIntervalVarMap() const override;
  QorExtractableI* asIntervalSequenceVar() const override;
  QorMapI* asIntervalSequenceVarMap() const override;
  QorExtractableI* asPiecewiseFunctionExpr() const override;
  QorMapI* asPiecewiseFunctionExprMap() const override;
  QorExtractableI* asCumulFunctionExpr() const override;
  QorMapI* asCumulFunctionExprMap() const override;
  QorExtractableI* asStateFunctionExpr() const override;
  QorMapI* asStateFunctionExprMap() const override;

  void printValue(QorKalDataSerializerI& serializer) const override;
  // Prints an array of decision variables item by item in the solution; the
  // data layer installs it (it owns the serializers that need).
  typedef void (*SolutionArrayPrinter)(const QorKalElementTableElementI& element, QorKalDataSerializerI& serializer);
  static void SetSolutionArrayPrinter(SolutionArrayPrinter printer);

  void checkType(int expected) const;
  void checkVariable() const;
  void checkDecisionExpr() const;

private:
  QorMapI* namedMap() const;
  QorDiscreteDataCollectionI* namedCollection() const;
  // The stored object, checked to be of the class the kind promises.
  void* checkedObject(QorTypeInfo expected) const;

  static SolutionArrayPrinter _solutionArrayPrinter;
  const char* _name;
  QorKalValue _value;
  QorKalElementTable& _table;
  QorKalSolutionGetterI* _solutionGetter;
};

// Walks the elements in the order in which they received their first value.
class QorKalElementTableIterator : public QorKalElementIteratorI {
  QOR_RTTI_DECL(QorKalElementTableIterator, QorKalElementIteratorI)
public:
  QorKalElementTableIterator(QorEnvI* env, QorKalElementTable& table, bool ownsElements,
                             QorKalSolutionGetterI* solutionGetter);
  ~QorKalElementTableIterator() override;
  bool ok() const override { return _cursor != _names.end(); }
  QorKalElementTableIterator& operator++() override;
  QorKalElementI* operator*() override;

private:
  QorKalElementTable& _table;
  bool _ownsElements;
  QorKalSolutionGetterI* _solutionGetter;
  std::list<const char*> _names;
  std::list<const char*>::const_iterator _cursor;
  QorKalElementI* _last = nullptr;
};
