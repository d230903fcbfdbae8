// Language types of the model language: predefined types, sets, arrays,
// tuples, schemas, decision variables and functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/types/type_errors.h"

class QorEnvI;

class QorKalPredefinedType;
class QorKalRangeType;
class QorKalCollectionType;
class QorKalSetType;
class QorKalJokerSetType;
class QorKalArrayType;
class QorKalTupleType;
class QorKalJokerTupleType;
class QorKalSchemaType;
class QorKalDecisionVarType;
class QorKalFunctionType;

class QorKalType;

// Types of a list of expressions or arguments, by position.
using QorKalTypeList = std::vector<const QorKalType*>;

// Interned symbol text of an environment (pointer-equal for equal texts).
// With a null environment the text itself is returned.
const char* QorKalMakeSymbol(QorEnvI* env, const char* text);

class QorKalType {
public:
  QorKalType(QorEnvI* env, const char* text);
  QorKalType(const QorKalType&) = delete;
  QorKalType& operator=(const QorKalType&) = delete;
  virtual ~QorKalType();

  QorEnvI* getEnv() const { return env; }
  const char* getId() const { return id; }

  virtual const char* getName() const { return nullptr; }
  virtual bool isAssignableFrom(const QorKalType& source) const = 0;
  virtual bool isInt() const { return false; }
  virtual bool isFloat() const { return false; }
  virtual bool isString() const { return false; }
  virtual bool isBoolean() const { return false; }
  virtual bool isConstraint() const { return false; }
  virtual bool isCollection() const { return false; }
  virtual bool isArray() const { return false; }
  virtual bool isRange() const { return false; }
  virtual bool isTuple() const { return false; }
  virtual bool isDecisionVariable() const { return false; }
  virtual bool isDecisionExpression() const { return false; }
  virtual bool isInterval() const { return false; }
  virtual bool isSequence() const { return false; }
  virtual bool isFunction() const { return false; }
  virtual bool isGenericFunction() const;
  virtual bool isStepwiseFunction() const { return false; }
  virtual bool isPiecewiseFunction() const { return false; }
  virtual bool isSet() const { return false; }
  virtual bool isSchema() const { return false; }
  virtual bool isTemplate() const { return false; }
  virtual bool isCumulFunction() const { return false; }
  virtual bool isStateFunction() const { return false; }

  // Unchecked casts: test with the matching is-operation first.
  virtual const QorKalRangeType* asRange() const;
  virtual const QorKalCollectionType* asCollection() const;
  virtual const QorKalSetType* asSet() const;
  virtual const QorKalArrayType* asArray() const;
  virtual const QorKalTupleType* asTuple() const;
  virtual const QorKalSchemaType* asSchema() const;
  virtual const QorKalDecisionVarType* asDecisionVar() const;
  virtual const QorKalFunctionType* asFunction() const;

  virtual const QorKalType* getSolutionType(long flag) const;

  // The type a named type stands for; every other type answers itself.
  virtual const QorKalType& getTargetType() const { return *this; }

  const char* makeId(const char* text) const;
  bool operator==(const QorKalType& other) const;
  bool operator!=(const QorKalType& other) const { return !(*this == other); }
  bool isPrimitive() const;

  static const char* const ID_INCOMPLETE;

  // Process-wide predefined types, compared by address.
  static const QorKalPredefinedType INT;
  static const QorKalPredefinedType FLOAT;
  static const QorKalPredefinedType BOOLEAN;
  static const QorKalPredefinedType STRING;
  static const QorKalPredefinedType VOID_TYPE;
  static const QorKalRangeType RANGE_INT;
  static const QorKalRangeType RANGE_INT_OPEN;
  static const QorKalRangeType RANGE_FLOAT;
  static const QorKalDecisionVarType DVAR_INT;
  static const QorKalDecisionVarType DVAR_FLOAT;
  static const QorKalPredefinedType INT_PLUS;
  static const QorKalPredefinedType FLOAT_PLUS;
  static const QorKalDecisionVarType DVAR_INT_PLUS;
  static const QorKalDecisionVarType DVAR_FLOAT_PLUS;
  static const QorKalDecisionVarType DVAR_BOOLEAN;
  static const QorKalDecisionVarType DEXPR_INT;
  static const QorKalDecisionVarType DEXPR_FLOAT;
  static const QorKalSchemaType SCHEMA;
  static const QorKalPredefinedType CONSTRAINT;
  static const QorKalJokerTupleType TUPLE;
  static const QorKalJokerSetType SET;
  static const QorKalSetType INT_SET;
  static const QorKalSetType FLOAT_SET;
  static const QorKalSetType STRING_SET;
  static const QorKalSetType TUPLE_SET;
  static const QorKalSetType INT_SET_ORDERED;
  static const QorKalSetType FLOAT_SET_ORDERED;
  static const QorKalSetType STRING_SET_ORDERED;
  static const QorKalSetType TUPLE_SET_ORDERED;
  static const QorKalSetType INT_SET_SORTED;
  static const QorKalSetType FLOAT_SET_SORTED;
  static const QorKalSetType STRING_SET_SORTED;
  static const QorKalSetType TUPLE_SET_SORTED;
  static const QorKalPredefinedType JOKER;
  static const QorKalPredefinedType ERROR_TYPE;
  static const QorKalPredefinedType TEMPLATE;
  static const QorKalArrayType INT_ARRAY;
  static const QorKalArrayType FLOAT_ARRAY;
  static const QorKalArrayType CONSTRAINT_ARRAY;
  static const QorKalArrayType ARRAY_BY_RANGE;
  static const QorKalArrayType ALL_INT_ARRAY;
  static const QorKalArrayType ALL_FLOAT_ARRAY;
  static const QorKalArrayType DVAR_INT_ARRAY;
  static const QorKalArrayType DVAR_FLOAT_ARRAY;
  static const QorKalArrayType DEXPR_INT_ARRAY;
  static const QorKalArrayType DEXPR_FLOAT_ARRAY;
  static const QorKalArrayType DVAR_INTERVAL_ARRAY;
  static const QorKalArrayType ALL_INTERVAL_ARRAY;
  static const QorKalPredefinedType INTERVAL;
  static const QorKalPredefinedType SEQUENCE;
  static const QorKalDecisionVarType DVAR_INTERVAL;
  static const QorKalDecisionVarType DVAR_SEQUENCE;
  static const QorKalFunctionType FUNCTION;
  static const QorKalFunctionType PWL_FUNCTION;
  static const QorKalFunctionType STEP_FUNCTION;
  static const QorKalFunctionType CUMUL_FUNCTION;
  static const QorKalFunctionType STATE_FUNCTION;

protected:
  QorEnvI* env;
  const char* id;
};

// Name to show for a type in messages.
const char* GetTypeName(const QorKalType& type);

class QorKalPredefinedType : public QorKalType {
public:
  QorKalPredefinedType(const char* text) : QorKalType(nullptr, text) {}
  bool isAssignableFrom(const QorKalType& source) const override;
  bool isInt() const override;
  bool isFloat() const override;
  bool isString() const override;
  bool isBoolean() const override;
  bool isConstraint() const override;
  bool isInterval() const override;
  bool isSequence() const override;
  bool isTemplate() const override;
};

class QorKalRangeType : public QorKalPredefinedType {
public:
  QorKalRangeType(const char* text, const QorKalType* item, long isOpen)
      : QorKalPredefinedType(text), itemType(item), open(isOpen) {}
  bool isRange() const override { return true; }
  const QorKalType* getItemType() const { return itemType; }
  bool isOpen() const { return open != 0; }

private:
  const QorKalType* itemType;
  long open;
};

class QorKalDecisionVarType : public QorKalPredefinedType {
public:
  QorKalDecisionVarType(const char* text, const QorKalType* value, long expression)
      : QorKalPredefinedType(text), valueType(value), isExpression(expression) {}
  bool isAssignableFrom(const QorKalType& source) const override;
  bool isAssignableFromRange(const QorKalRangeType& range) const;
  bool isInt() const override;
  bool isFloat() const override;
  bool isBoolean() const override;
  bool isInterval() const override;
  bool isSequence() const override;
  bool isString() const override { return false; }
  bool isConstraint() const override { return false; }
  bool isTemplate() const override { return false; }
  bool isDecisionVariable() const override { return true; }
  bool isDecisionExpression() const override { return isExpression != 0; }
  const QorKalType* getSolutionType(long flag) const override;

  const QorKalType* getValueType() const { return valueType; }
  // INT_PLUS and BOOLEAN read as INT, FLOAT_PLUS as FLOAT.
  const QorKalType* getMappedValueType() const;

private:
  const QorKalType* valueType;
  long isExpression;
};

class QorKalCollectionType : public QorKalType {
public:
  QorKalCollectionType(QorEnvI* env, const char* text, const QorKalType* item)
      : QorKalType(env, text), itemType(item) {}
  ~QorKalCollectionType() override;
  bool isCollection() const override { return true; }
  bool isAssignableFrom(const QorKalType& source) const override;

  const QorKalType* getItemType() const { return itemType; }
  bool isIndexableWith(const QorKalTupleType& tuple) const;
  bool isReferencingAs(const QorKalTupleType& tuple) const;
  void setTupleReference(long component);
  bool hasTupleReferences() const { return tupleReferences != nullptr; }
  bool isTupleReference(long component) const;

protected:
  const QorKalType* itemType;
  std::vector<long>* tupleReferences = nullptr;
};

class QorKalSetType : public QorKalCollectionType {
public:
  enum Modifier : int32_t { NONE = 0, ORDERED = 1, SORTED = 2, REVERSED = 3 };

  // A set type made in an environment: call init() once the fields are set.
  QorKalSetType(QorEnvI* env, const QorKalType* item, Modifier mod)
      : QorKalCollectionType(env, nullptr, item), modifier(mod) { id = ID_INCOMPLETE; }
  // Predefined set types carry a fixed id.
  QorKalSetType(const char* text, const QorKalType* item, Modifier mod)
      : QorKalCollectionType(nullptr, text, item), modifier(mod) {}

  void init();
  bool isSet() const override { return true; }
  bool isAssignableFrom(const QorKalType& source) const override;
  Modifier getModifier() const { return modifier; }
  void setAcceptsRange(int64_t mark) { acceptsRange = mark; }
  bool getAcceptsRange() const { return acceptsRange != 0; }

protected:
  int64_t acceptsRange = 0;
  Modifier modifier;
};

class QorKalJokerSetType : public QorKalSetType {
public:
  QorKalJokerSetType(const char* text, const QorKalType* item) : QorKalSetType(text, item, NONE) {}
  bool isAssignableFrom(const QorKalType& source) const override;
};

class QorKalArrayType : public QorKalCollectionType {
public:
  // An array type made in an environment: call init() once the fields are set.
  QorKalArrayType(QorEnvI* env, const QorKalType* item, const QorKalType* index);
  // Predefined array types carry a fixed id.
  QorKalArrayType(const char* text, const QorKalType* item, const QorKalType* index,
                  const QorKalType* targetItem);
  ~QorKalArrayType() override;

  void init();
  bool isArray() const override { return true; }
  bool isAssignableFrom(const QorKalType& source) const override;
  const QorKalType* getSolutionType(long flag) const override;

  const QorKalType* getIndexType() const { return indexType; }
  const QorKalArrayType* getParentArray() const { return parentArray; }
  std::string getDimensions() const;
  const QorKalType* getTargetItemType() const;
  // Number of nested array levels (1 for a one-dimensional array).
  long getDimensionCount() const;

  // Cache of GetIndexType(indexType), filled on first indexing.
  const QorKalType* getIndexValueType() const { return indexValueType; }
  void setIndexValueType(const QorKalType* t) const { indexValueType = t; }

  // Takes ownership of a sub-type made for this array type.
  void setOwnedItemType(QorKalType* t);

  // Type of one index value of an index set type; internal error otherwise.
  static const QorKalType* GetIndexType(const QorKalType& indexSet);

private:
  QorKalType* ownedItemType = nullptr;
  const QorKalType* indexType;
  mutable const QorKalType* indexValueType = nullptr;
  QorKalArrayType* parentArray = nullptr;
  const QorKalType* targetItemType = nullptr;
  mutable QorKalArrayType* solutionType = nullptr;
  mutable QorKalArrayType* flaggedSolutionType = nullptr;
};

class QorKalTupleType : public QorKalType {
public:
  // Raised by the component lookups.
  class NoComponent : public QorKalExceptionImpl {
  public:
    NoComponent(const std::string& typeName, const std::string& component)
        : QorKalExceptionImpl(QorKalMessages::NO_TUPLE_COMPONENT, typeName, component) {}
  };

  explicit QorKalTupleType(QorEnvI* env);
  ~QorKalTupleType() override;

  bool isTuple() const override { return true; }
  bool isAssignableFrom(const QorKalType& source) const override;
  virtual bool isIndexableAs(const QorKalTupleType& other) const;

  void addComponent(const QorKalType& type, const char* name, long isKey);
  void close();
  bool isClosed() const { return closed != 0; }

  long getComponentCount() const { return (long)componentTypes.size(); }
  const QorKalType* getComponentType(long i) const;
  const char* getComponentName(long i) const;
  bool isKeyComponent(long i) const;

  long findComponentIndex(const char* name) const;
  bool hasComponent(const char* name) const;
  long getComponentIndex(const char* name) const;
  const QorKalType* getComponent(const char* name) const;
  void checkComponentIndex(long i) const;

  const QorKalTupleType* getKeyType() const { return keyType; }
  const QorKalTupleType* getKeyOf() const { return keyOf; }
  const std::vector<long>* getKeyIndexes() const { return keyIndexes; }
  // True when some component is declared as a key.
  bool hasDeclaredKeys() const;

  const QorKalType* getSchemaType() const { return schemaType; }
  // Sets the schema type (the declared type name), not owned.
  void setSchemaType(QorKalType* schema, long owns = 0);
  void useAnonymousSchema();

  void setKeyOfSelf();
  void setKeyOfType(const QorKalTupleType& tuple);

protected:
  QorKalTupleType(const char* text);  // predefined joker tuple
  const char* displayName() const;

  QorKalType* schemaType = nullptr;
  long ownsSchemaType = 0;
  std::vector<const QorKalType*> componentTypes;
  std::vector<const char*> componentNames;
  long closed = 0;
  std::vector<long> keyFlags;
  QorKalTupleType* keyType = nullptr;
  const QorKalTupleType* keyOf = nullptr;
  std::vector<long>* keyIndexes = nullptr;
};

class QorKalJokerTupleType : public QorKalTupleType {
public:
  explicit QorKalJokerTupleType(const char* text) : QorKalTupleType(text) {}
  bool isAssignableFrom(const QorKalType& source) const override;
};

class QorKalSchemaType : public QorKalType {
public:
  // Owning: id "tuple" + tuple id.
  explicit QorKalSchemaType(const QorKalTupleType* tuple);
  // Not owning: id prefix + "tuple" + tuple id.
  QorKalSchemaType(const QorKalTupleType& tuple, const char* prefix);
  // Predefined SCHEMA.
  QorKalSchemaType(const char* text, std::nullptr_t);
  ~QorKalSchemaType() override;

  bool isSchema() const override { return true; }
  bool isAssignableFrom(const QorKalType& source) const override { return &source == this; }
  const QorKalTupleType* getTupleType() const { return tupleType; }

private:
  const QorKalTupleType* tupleType = nullptr;
  long ownsTupleType = 0;
};

class QorKalFunctionType : public QorKalType {
public:
  QorKalFunctionType(const char* text, const char* invokeName)
      : QorKalType(nullptr, text), invokeFunctionName(invokeName) {}
  bool isFunction() const override { return true; }
  bool isStepwiseFunction() const override;
  bool isPiecewiseFunction() const override;
  bool isCumulFunction() const override;
  bool isStateFunction() const override;
  bool isAssignableFrom(const QorKalType& source) const override;
  const QorKalType* getSolutionType(long flag) const override;
  virtual const char* getInvokeFunctionName() const { return invokeFunctionName; }

private:
  const char* invokeFunctionName;
};

// A declared element's type seen under the element's name; forwards every
// question to its target type.
class QorKalNamedType : public QorKalType {
public:
  QorKalNamedType(QorEnvI* env, const QorKalType& target, const char* name);
  const char* getName() const override { return name; }
  const QorKalType& getTargetType() const override { return target.getTargetType(); }
  const QorKalType& getTarget() const { return target; }

  bool isAssignableFrom(const QorKalType& s) const override { return target.isAssignableFrom(s); }
  bool isInt() const override { return target.isInt(); }
  bool isFloat() const override { return target.isFloat(); }
  bool isString() const override { return target.isString(); }
  bool isBoolean() const override { return target.isBoolean(); }
  bool isConstraint() const override { return target.isConstraint(); }
  bool isCollection() const override { return target.isCollection(); }
  bool isArray() const override { return target.isArray(); }
  bool isRange() const override { return target.isRange(); }
  bool isTuple() const override { return target.isTuple(); }
  bool isDecisionVariable() const override { return target.isDecisionVariable(); }
  bool isDecisionExpression() const override { return target.isDecisionExpression(); }
  bool isInterval() const override { return target.isInterval(); }
  bool isSequence() const override { return target.isSequence(); }
  bool isFunction() const override { return target.isFunction(); }
  bool isStepwiseFunction() const override { return target.isStepwiseFunction(); }
  bool isPiecewiseFunction() const override { return target.isPiecewiseFunction(); }
  bool isSet() const override { return target.isSet(); }
  bool isSchema() const override { return target.isSchema(); }
  bool isTemplate() const override { return target.isTemplate(); }
  bool isCumulFunction() const override { return target.isCumulFunction(); }
  bool isStateFunction() const override { return target.isStateFunction(); }
  const QorKalRangeType* asRange() const override { return target.asRange(); }
  const QorKalCollectionType* asCollection() const override { return target.asCollection(); }
  const QorKalSetType* asSet() const override { return target.asSet(); }
  const QorKalArrayType* asArray() const override { return target.asArray(); }
  const QorKalTupleType* asTuple() const override { return target.asTuple(); }
  const QorKalSchemaType* asSchema() const override { return target.asSchema(); }
  const QorKalDecisionVarType* asDecisionVar() const override { return target.asDecisionVar(); }
  const QorKalFunctionType* asFunction() const override { return target.asFunction(); }
  const QorKalType* getSolutionType(long flag) const override { return target.getSolutionType(flag); }

private:
  const QorKalType& target;
  const char* name;
};
