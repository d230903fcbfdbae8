// The named elements of a model instance as code outside the instance sees
// them (data readers and writers, printers, scripts, the runner), and their
// iterator. Accessors answer the element's value as the named kind.
#pragma once

#include "language/types/value.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalLocationI;
class QorKalDataSerializerI;
class QorKalTemplateDefinitionI;
class QorAbstractMapI;
class QorMapI;
class QorTupleI;
class QorTupleCollectionI;
class QorTupleSchemaI;
class QorIntSetI;
class QorNumSetI;
class QorAnySetI;
class QorDiscreteDataCollectionI;
class QorIntRangeI;
class QorNumRangeI;
class QorConstraintI;
class QorNumVarI;
class QorNumExprI;
class QorIntExprI;
class QorExtractableI;
class QorExtractableArray;

struct QorKalElementType {
  enum Type {
    Unknown = 0,
    Int = 1,
    Num = 2,
    String = 3,
    Tuple = 4,
    NumMap = 5,
    IntMap = 6,
    StringMap = 7,
    TupleMap = 8,
    NumSetMap = 9,
    IntSetMap = 10,
    StringSetMap = 11,
    TupleSetMap = 12,
    NumSet = 13,
    IntSet = 14,
    StringSet = 15,
    TupleSet = 16,
    NumRange = 17,
    IntRange = 18,
    TupleSchema = 19,
    Constraint = 20,
    ConstraintMap = 21,
    Template = 22,
    IntervalVar = 23,
    SequenceVar = 24,
    PiecewiseFunction = 25,
    CumulFunction = 26,
    StateFunction = 27,
    IntervalVarMap = 28,
    SequenceVarMap = 29,
    PiecewiseFunctionMap = 30,
    CumulFunctionMap = 31,
    StateFunctionMap = 32
  };
};

// Implementations decide what an accessor of the wrong kind does; the defaults
// here refuse with the element-wrong-type error naming the element.
class QorKalElementI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalElementI, QorRttiEnvObjectI)
public:
  explicit QorKalElementI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  ~QorKalElementI() override {}

  // identity
  virtual const char* getName() const = 0;
  virtual int getElementType() const = 0;
  virtual const QorKalLocationI& getLocation() const;

  // scalars and tuples
  virtual double asNum() const;
  virtual long asInt() const;
  virtual const char* asString() const;
  virtual QorTupleI* asTuple() const;

  // arrays
  virtual QorMapI* asNumMap() const;
  virtual QorMapI* asIntMap() const;
  virtual QorMapI* asSymbolMap() const;
  virtual QorAbstractMapI* asTupleMap() const;
  virtual QorMapI* asNumSetMap() const;
  virtual QorMapI* asIntSetMap() const;
  virtual QorMapI* asSymbolSetMap() const;
  virtual QorMapI* asTupleSetMap() const;

  // sets and ranges
  virtual QorNumSetI* asNumSet() const;
  virtual QorIntSetI* asIntSet() const;
  virtual QorDiscreteDataCollectionI* asDiscreteDataCollection() const;
  virtual QorAnySetI* asSymbolSet() const;
  virtual QorTupleCollectionI* asTupleSet() const;
  virtual QorNumRangeI* asNumRange() const;
  virtual QorIntRangeI* asIntRange() const;
  virtual QorTupleSchemaI* asTupleSchema() const;

  // constraints
  virtual QorConstraintI* asConstraint() const;
  virtual QorMapI* asConstraintMap() const;

  // kind tests
  virtual bool isDecisionVariable() const { return false; }
  virtual bool isMap() const { return false; }
  virtual bool isDiscreteDataCollection() const { return false; }
  virtual bool isDecisionExpression() const { return false; }
  virtual bool isExternalData() const { return false; }
  virtual bool isInternalData() const { return false; }
  virtual bool isPostProcessing() const { return false; }

  // variables and expressions
  virtual QorNumVarI* asNumVar() const;
  virtual QorNumVarI* asIntVar() const;
  virtual QorNumExprI* asNumExpr() const;
  virtual QorIntExprI* asIntExpr() const;
  virtual QorMapI* asNumVarMap() const;
  virtual QorMapI* asIntVarMap() const;
  virtual QorAbstractMapI* asNumExprMap() const;
  virtual QorAbstractMapI* asIntExprMap() const;
  virtual QorKalTemplateDefinitionI* asTemplateDefinition() const;
  // A flat array of the array's variables in row-major order; the caller owns it.
  virtual QorExtractableArray asNumVarArray() const;

  // scheduling
  virtual QorExtractableI* asIntervalVar() const;
  virtual QorMapI* asIntervalVarMap() const;
  virtual QorExtractableI* asIntervalSequenceVar() const;
  virtual QorMapI* asIntervalSequenceVarMap() const;
  virtual QorExtractableI* asPiecewiseFunctionExpr() const;
  virtual QorMapI* asPiecewiseFunctionExprMap() const;
  virtual QorExtractableI* asCumulFunctionExpr() const;
  virtual QorMapI* asCumulFunctionExprMap() const;
  virtual QorExtractableI* asStateFunctionExpr() const;
  virtual QorMapI* asStateFunctionExprMap() const;

  // value: an element without one answers a POINTER value with no object
  virtual const QorKalValue& getInternalValue() const;
  // Writes the value through a data serializer; by default the serializer
  // prints the element itself (through the printer the data layer installs).
  virtual void printValue(QorKalDataSerializerI& serializer) const;

  typedef void (*ElementPrinter)(const QorKalElementI& element, QorKalDataSerializerI& serializer);
  static void SetDefaultPrinter(ElementPrinter printer);
  static ElementPrinter GetDefaultPrinter();

protected:
  // The element-wrong-type error for the expected kind.
  [[noreturn]] void refuse(int expectedKind) const;
};

class QorKalElementIteratorI : public QorDestroyableI {
  QOR_RTTI_DECL(QorKalElementIteratorI, QorDestroyableI)
public:
  explicit QorKalElementIteratorI(QorEnvI* env) : QorDestroyableI(env) {}
  ~QorKalElementIteratorI() override {}
  virtual bool ok() const = 0;
  virtual QorKalElementIteratorI& operator++() = 0;
  virtual QorKalElementI* operator*() = 0;
};
