// The array constructor "operatorALL", "append" and the helpers with which
// built-ins turn argument values into collected maps and arrays. The maps
// themselves live in the constraint layer above this library; it installs
// the operations below at start-up.
#pragma once

#include "language/builtins/builtin.h"
#include "modelling/env/arrays.h"

class QorAbstractMapI;
class QorComprehensionI;
class QorExtractableArray;
class QorExtractableCollectedMapI;
class QorExtractableI;
class QorIntRangeExprI;
class QorMapI;
class QorNumCollectedMapI;
class QorNumExprArray;
class QorNumExprI;
class QorRttiEnvObjectI;

// What the built-ins need of the collected maps.
class QorKalCollectedMapOps {
public:
  virtual ~QorKalCollectedMapOps() = default;

  // The installed operations; an internal error when none are.
  static const QorKalCollectedMapOps& Get();
  static void Install(const QorKalCollectedMapOps* ops) { _installed = ops; }
  static const QorKalCollectedMapOps* GetInstalled() { return _installed; }

  // Element kinds are those of QorNumCollectedMap::Type and
  // QorExtractableCollectedMap::Type.
  virtual QorNumCollectedMapI* makeComprehensionMap(QorEnvI* env, QorComprehensionI* comprehension,
                                                    QorIntRangeExprI* range, QorNumExprI* body, long kind) const = 0;
  virtual QorNumCollectedMapI* makeArrayMap(QorEnvI* env, QorMapI* array, long kind) const = 0;
  virtual QorNumCollectedMapI* makeExprArrayMap(QorEnvI* env, QorMapI* array, long kind) const = 0;
  virtual QorNumCollectedMapI* makeAppendedMap(QorEnvI* env, QorNumCollectedMapI* left,
                                               QorNumCollectedMapI* right) const = 0;
  virtual QorExtractableCollectedMapI* makeComprehensionMap(QorEnvI* env, QorComprehensionI* comprehension,
                                                            QorIntRangeExprI* range, QorExtractableI* body,
                                                            long kind) const = 0;
  virtual QorExtractableCollectedMapI* makeExtractableArrayMap(QorEnvI* env, QorMapI* array, long kind) const = 0;
  virtual QorExtractableCollectedMapI* makeExtractableExprArrayMap(QorEnvI* env, QorMapI* array,
                                                                   long kind) const = 0;
  virtual QorExtractableCollectedMapI* makeAppendedMap(QorEnvI* env, QorExtractableCollectedMapI* left,
                                                       QorExtractableCollectedMapI* right) const = 0;
  // The object as a map of the family, or null.
  virtual QorNumCollectedMapI* asNumMap(QorRttiEnvObjectI* object) const = 0;
  virtual QorExtractableCollectedMapI* asExtractableMap(QorRttiEnvObjectI* object) const = 0;
  // A map as the model object it is (the classes are not known here).
  virtual QorExtractableI* asExtractable(QorNumCollectedMapI* map) const = 0;
  virtual QorExtractableI* asExtractable(QorExtractableCollectedMapI* map) const = 0;
  // Copies every element, in iteration order, into destination.
  virtual void copyItems(QorNumCollectedMapI* source, QorIntArray* destination) const = 0;
  virtual void copyItems(QorNumCollectedMapI* source, QorAbstractMapI* destination) const = 0;
  virtual void copyItems(QorExtractableCollectedMapI* source, QorExtractableArray* destination) const = 0;
  virtual void copyItems(QorExtractableCollectedMapI* source, QorAbstractMapI* destination) const = 0;
  // The decision expressions of a map, in iteration order; exprs becomes a new array in the map's environment when the map has
  // an element and stays as it is otherwise. A map of constants is refused.
  virtual void copyCriteria(QorNumCollectedMapI* source, QorNumExprArray& exprs) const;

private:
  static inline const QorKalCollectedMapOps* _installed = nullptr;
};

// all(generators : filters) [range] body, and append(...): each call
// builds a collected map, never a language array.
#define KAL_COLLECTED_MAP_BUILTIN(Name)                                                               \
  class Name : public QorKalBuiltinFunction {                                                         \
  public:                                                                                             \
    using QorKalBuiltinFunction::QorKalBuiltinFunction;                                               \
    QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const override; \
  };
KAL_COLLECTED_MAP_BUILTIN(All)
KAL_COLLECTED_MAP_BUILTIN(AllInterval)
KAL_COLLECTED_MAP_BUILTIN(AppendScal)
KAL_COLLECTED_MAP_BUILTIN(AppendArrayScal)
KAL_COLLECTED_MAP_BUILTIN(AppendArray)
KAL_COLLECTED_MAP_BUILTIN(AppendIntervalScalScal)
KAL_COLLECTED_MAP_BUILTIN(AppendIntervalArrayScal)
KAL_COLLECTED_MAP_BUILTIN(AppendIntervalArrayArray)
#undef KAL_COLLECTED_MAP_BUILTIN

// The function object of a registration of the classes above, or null.
QorKalBuiltinFunction* QorKalMakeCollectedMapBuiltin(const QorKalFunctionId& id, const QorKalType& result,
                                                     const char* className, QorKalBuiltinFunction::Rule rule,
                                                     bool arithmetic, const QorKalType* dexprType, long ruleArg);

// A whole array value as a numeric collected map (null for no object; a
// collected map is answered itself).
QorNumCollectedMapI* GetAllCollectedMap(const QorKalKorvelFactory& factory, const QorKalValue& value, bool integer);
// list[first] .. list[first + count - 1] as a numeric collected map over 0..count-1.
QorNumCollectedMapI* CreateCollectedMap(const QorKalKorvelFactory& factory, const QorKalValueList& list, long first,
                                        long count);
QorExtractableCollectedMapI* GetAllIntervalCollectedMap(const QorKalKorvelFactory& factory, const QorKalValue& value);
QorExtractableCollectedMapI* CreateIntervalCollectedMap(const QorKalKorvelFactory& factory,
                                                        const QorKalValueList& list, long first, long count);
// Arrays of the object's items (empty handles when it does not qualify).
QorNumArray getNumArray(QorRttiEnvObjectI* object);
QorExtractableArray getNumVarArray(QorRttiEnvObjectI* object);
QorNumExprArray getNumExprArray(QorRttiEnvObjectI* object);
