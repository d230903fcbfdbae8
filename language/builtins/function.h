// Built-in functions and operators of the model language: signatures,
// function ids, function objects and the per-environment function table.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "language/types/operator.h"
#include "language/types/type.h"
#include "language/types/value.h"

class QorEnvI;
class QorKalFunctionContext;
class QorKalTransitionSetType;
class QorKalKorvelFactory;

// The argument values of a call, in call order.
using QorKalValueList = std::vector<QorKalValue>;

class QorKalSignature {
public:
  QorKalSignature(QorEnvI* env, const QorKalType& t0);
  QorKalSignature(QorEnvI* env, const QorKalType& t0, const QorKalType& t1);
  QorKalSignature(QorEnvI* env, const QorKalType& t0, const QorKalType& t1, const QorKalType& t2);
  QorKalSignature(QorEnvI* env, const QorKalType& t0, const QorKalType& t1, const QorKalType& t2,
                  const QorKalType& t3);
  QorKalSignature(QorEnvI* env, const QorKalType& t0, const QorKalType& t1, const QorKalType& t2,
                  const QorKalType& t3, const QorKalType& t4);
  QorKalSignature(QorEnvI* env, const QorKalType& t0, long variadic);
  QorKalSignature(QorEnvI* env, const QorKalType& t0, const QorKalType& t1, long variadic);
  // Any number of types; an empty list stands for a call without arguments.
  QorKalSignature(QorEnvI* env, const QorKalTypeList& types, long variadic = 0);

  // this is the declared signature, call the types of a call.
  bool isCallableAs(const QorKalSignature& call) const;
  // "(int,float)", "(boolean, ...)", "(void)".
  std::string toString() const;

  QorEnvI* getEnv() const { return env; }
  long getSize() const { return (long)types.size(); }
  const QorKalType* getType(long i) const { return types.at(i); }
  const QorKalTypeList& getTypes() const { return types; }
  bool isVariadic() const { return variadic != 0; }

private:
  QorEnvI* env;
  QorKalTypeList types;
  long variadic = 0;
  long reserved = 1;
};

class QorKalFunctionId {
public:
  QorKalFunctionId(const char* name, const QorKalSignature& signature);
  QorKalFunctionId(const QorKalFunctionId& other) = default;

  const char* getName() const { return name; }
  const QorKalSignature& getSignature() const { return signature; }
  // Name followed by the signature text: "card({int})".
  std::string toString() const;

private:
  QorEnvI* env;
  const char* name;
  QorKalSignature signature;
};

// One registered built-in: its id, its declared result type and the name of
// the class that implements it.
class QorKalFunction {
public:
  QorKalFunction(const QorKalFunctionId& id, const QorKalType& result, const char* className)
      : env(id.getSignature().getEnv()), id(id), resultType(&result), className(className) {}
  virtual ~QorKalFunction() = default;
  QorKalFunction(const QorKalFunction&) = delete;
  QorKalFunction& operator=(const QorKalFunction&) = delete;

  // The type of a call with these argument types; ERROR_TYPE refuses it.
  virtual const QorKalType* invokedType(const QorKalTypeList& argumentTypes) const { return resultType; }
  virtual bool isArithmetic() const { return false; }
  // Folds the arguments into a value or builds the modelling object of the call.
  virtual QorKalValue invoke(const QorKalKorvelFactory& factory, const QorKalValueList& values) const = 0;

  QorEnvI* getEnv() const { return env; }
  const QorKalFunctionId& getId() const { return id; }
  const char* getName() const { return id.getName(); }
  const QorKalSignature& getSignature() const { return id.getSignature(); }
  const QorKalType* getResultType() const { return resultType; }
  const char* getClassName() const { return className; }

protected:
  QorEnvI* env;
  QorKalFunctionId id;
  const QorKalType* resultType;
  const char* className;
};

// Functions by name, each name's functions in registration order.
class QorKalFunctionMap {
public:
  void add(const QorKalFunction* function);
  const QorKalFunction* find(const QorKalFunctionId& id) const;
  const std::vector<const QorKalFunction*>* get(const char* name) const;
  bool has(const char* name) const { return get(name) != nullptr; }
  size_t getNameCount() const { return byName.size(); }
  // All names in ascending byte order.
  std::vector<std::string> getSortedNames() const;

private:
  std::unordered_map<std::string, std::vector<const QorKalFunction*>> byName;
};

class QorKalFunctionNameSet {
public:
  void add(const char* name) { names[name] = 1; }
  bool exists(const char* name) const { return names.count(name) != 0; }
  const std::map<std::string, long>& getNames() const { return names; }

private:
  std::map<std::string, long> names;
};

class QorKalFunctionIdSet {
public:
  QorKalFunctionIdSet() = default;
  QorKalFunctionIdSet(const QorKalFunctionIdSet&) = delete;
  ~QorKalFunctionIdSet();
  // Takes ownership of the id.
  void add(const QorKalFunctionId* id);
  bool exists(const QorKalFunctionId& id) const;
  const std::map<std::string, std::vector<const QorKalFunctionId*>>& getIds() const { return ids; }

private:
  std::map<std::string, std::vector<const QorKalFunctionId*>> ids;
};

std::ostream& PrintOn(std::ostream& out, const char* label, const QorKalFunctionIdSet& set);

// The tuple type <from:int,to:int,transition:int> of transition matrices.
class QorKalTransitionTupleType : public QorKalTupleType {
public:
  explicit QorKalTransitionTupleType(QorEnvI* env) : QorKalTupleType(env) {}
};

// The set of transition tuples; owns its tuple type.
class QorKalTransitionSetType : public QorKalSetType {
public:
  QorKalTransitionSetType(QorEnvI* env, QorKalTransitionTupleType* tuple)
      : QorKalSetType(env, tuple, NONE), tupleType(tuple) {}
  ~QorKalTransitionSetType() override { delete tupleType; }

private:
  QorKalTransitionTupleType* tupleType;
};

class QorKalFunctionTable {
public:
  static constexpr const char* INSTANCE_NAME = "QorKalFunctionTable";

  // The environment's table, built with every built-in on first use.
  static QorKalFunctionTable* GetInstance(QorEnvI* env);
  // Deletes the environment's table, if any; the next GetInstance builds anew.
  static void ReleaseInstance(QorEnvI* env);

  explicit QorKalFunctionTable(QorEnvI* env);
  ~QorKalFunctionTable();
  QorKalFunctionTable(const QorKalFunctionTable&) = delete;
  QorKalFunctionTable& operator=(const QorKalFunctionTable&) = delete;

  // Takes ownership of the function.
  void add(const QorKalFunction* function);
  // First registration of the name whose signature accepts the id's.
  const QorKalFunction* find(const QorKalFunctionId& id) const;
  bool exists(const char* name) const;
  const QorKalFunctionMap& getMap() const { return map; }
  QorEnvI* getEnv() const { return env; }
  long getFunctionCount() const { return functionCount; }

  // Names of the built-in functions (not operators): general ones with a
  // zero selector, constraint-engine-only ones otherwise.
  void getFunctionNames(std::vector<std::string>& names, long selector = 0) const;
  void getFunctionNamesCP(std::vector<std::string>& names) const { getFunctionNames(names, 1); }
  std::ostream& printOn(std::ostream& out) const;

  QorKalFunctionTable* outerTable = nullptr;
  QorKalFunctionContext* defaultContext = nullptr;
  QorKalFunctionContext* evalContext = nullptr;
  QorKalFunctionContext* postEvalContext = nullptr;
  QorKalFunctionContext* voraxContext = nullptr;
  QorKalFunctionContext* cpContext = nullptr;
  QorKalTransitionSetType* transitionSetType = nullptr;
  // Ends this table with its environment.
  class QorKalFunctionTableHolder* holder = nullptr;

private:
  void initPredefined();
  const QorKalFunctionTable& outermost() const;

  QorEnvI* env;
  QorKalFunctionMap map;
  std::vector<const QorKalFunction*> owned;
  long functionCount = 0;
};
