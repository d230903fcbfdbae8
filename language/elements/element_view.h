// Element views: a named model element with a copy of its value, handed to
// code outside the element table (data loading and printing, scripts).
#pragma once

#include <list>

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

// TEMPORARY: the smallest element base the data protocol needs, until the
// language base objects provide their own.
class QorKalElementI : public QorEnvObjectI {
public:
  explicit QorKalElementI(QorEnvI* env) : QorEnvObjectI(env) {}
  ~QorKalElementI() override {}
  virtual const char* getName() const = 0;
  virtual int getElementType() const = 0;
  virtual const QorKalValue& getInternalValue() const = 0;
};

class QorKalElementTableElementI : public QorKalElementI {
public:
  QorKalElementTableElementI(QorEnvI* env, const char* name, const QorKalValue& value,
                             QorKalElementTable& table, QorKalSolutionGetterI* solutionGetter);
  ~QorKalElementTableElementI() override {}

  const char* getName() const override { return _name; }
  int getElementType() const override;
  const QorKalLocationI& getLocation() const;
  const QorKalValue& getInternalValue() const override { return _value; }
  QorKalElementTable& getTable() const { return _table; }
  QorKalSolutionGetterI* getSolutionGetter() const { return _solutionGetter; }

  // Scalar reads.
  double asNum() const;
  long asInt() const;
  const char* asString() const;
  // Stored collections and arrays, named after the element when unnamed.
  QorMapI* asNumMap() const;
  QorMapI* asIntMap() const;
  QorMapI* asSymbolMap() const;
  QorNumSetI* asNumSet() const;
  QorIntSetI* asIntSet() const;
  QorAnySetI* asSymbolSet() const;
  QorDiscreteDataCollectionI* asDiscreteDataCollection() const;
  QorIntRangeI* asIntRange() const;
  QorKalTemplateDefinitionI* asTemplateDefinition() const;

  bool isDecisionVariable() const;
  bool isMap() const;
  bool isDiscreteDataCollection() const;
  bool isDecisionExpression() const;
  bool isExternalData() const;
  bool isInternalData() const;
  bool isPostProcessing() const;

  void checkType(int expected) const;
  void checkVariable() const;
  void checkDecisionExpr() const;

private:
  QorMapI* namedMap() const;
  QorDiscreteDataCollectionI* namedCollection() const;

  const char* _name;
  QorKalValue _value;
  QorKalElementTable& _table;
  QorKalSolutionGetterI* _solutionGetter;
};

// TEMPORARY: the element iterator base, until the language base objects provide it.
class QorKalElementIteratorI : public QorEnvObjectI {
public:
  explicit QorKalElementIteratorI(QorEnvI* env) : QorEnvObjectI(env) {}
  ~QorKalElementIteratorI() override {}
  virtual bool ok() const = 0;
  virtual QorKalElementIteratorI& operator++() = 0;
  virtual QorKalElementI* operator*() = 0;
};

// Walks the elements in the order in which they received their first value.
class QorKalElementTableIterator : public QorKalElementIteratorI {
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
