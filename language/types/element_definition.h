// Element definitions: the compile-time record of each named thing of a model,
// and the table that makes, owns and finds them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "language/types/type.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalAst;
struct QorKalSrcLoc;

class QorKalArrayDefinitionI;
class QorKalSetDefinitionI;
class QorKalRangeDefinitionI;
class QorKalTupleDefinitionI;
class QorKalTupleSchemaDefinitionI;
class QorKalTemplateElementDefinitionI;
class QorKalConstraintDefinitionI;
class QorKalDecisionExprDefinitionI;
class QorKalElementDefinitionTable;

class QorKalElementDefinitionType {
public:
  enum Type : int32_t {
    UNKNOWN = 0,
    INT = 1,
    FLOAT = 2,
    STRING = 3,
    BOOLEAN = 4,
    ARRAY = 5,
    SET = 6,
    CONSTRAINT = 7,
    RANGE = 8,
    TUPLE = 9,
    TUPLE_SCHEMA = 10,
    TEMPLATE = 11,
    INTERVAL = 12,
    SEQUENCE = 13,
    FUNCTION = 14,
    CUMUL_FUNCTION = 15,
    STATE_FUNCTION = 16,
    END = 17,
  };
  static const char* ToString(long type);
};

using QorKalDefinitionList = std::vector<const class QorKalElementDefinitionI*>;
using QorKalNameList = std::vector<const char*>;

class QorKalElementDefinitionI : public QorRtti {
  QOR_RTTI_DECL(QorKalElementDefinitionI, QorRtti)
public:
  QorKalElementDefinitionI(QorEnvI* env, const char* name, int kind, const QorKalSrcLoc* location)
      : env(env), name(name), kind(kind), location(location) {}
  virtual ~QorKalElementDefinitionI() = default;
  QorKalElementDefinitionI(const QorKalElementDefinitionI&) = delete;
  QorKalElementDefinitionI& operator=(const QorKalElementDefinitionI&) = delete;

  virtual bool isDecisionVariable() const { return false; }
  virtual bool isDiscreteDataCollection() const { return false; }
  virtual bool isMap() const { return false; }
  virtual bool isDecisionExpression() const { return false; }
  virtual const QorKalElementDefinitionI* getLeaf() const { return this; }

  // Casts with kind test; a wrong kind raises ELEMENTDEFINITION_WRONG_TYPE.
  const QorKalArrayDefinitionI* asArray() const;
  const QorKalSetDefinitionI* asSet() const;
  const QorKalRangeDefinitionI* asRange() const;
  const QorKalTupleDefinitionI* asTuple() const;
  const QorKalTupleSchemaDefinitionI* asTupleSchema() const;
  const QorKalTemplateElementDefinitionI* asTemplate() const;
  const QorKalConstraintDefinitionI* asConstraint() const;
  const QorKalDecisionExprDefinitionI* asDecisionExpression() const;

  QorEnvI* getEnv() const { return env; }
  const char* getName() const { return name; }
  int getKind() const { return kind; }
  const QorKalSrcLoc* getLocation() const { return location; }
  bool isExternalData() const { return externalData != 0; }
  bool isPostProcessing() const { return postProcessing != 0; }
  bool isInternalData() const { return internalData != 0; }
  const QorKalType* getType() const { return type; }
  void setType(const QorKalType* t) { type = t; }
  // The type's id when known, else the kind.
  std::string displayType() const;

protected:
  friend class QorKalElementDefinitionTable;
  QorEnvI* env;
  const char* name;
  int32_t kind;
  const QorKalSrcLoc* location;
  int64_t externalData = 0;
  int64_t postProcessing = 0;
  int64_t internalData = 0;
  const QorKalType* type = nullptr;
};

class QorKalSimpleDefinitionI : public QorKalElementDefinitionI {
  QOR_RTTI_DECL(QorKalSimpleDefinitionI, QorKalElementDefinitionI)
public:
  QorKalSimpleDefinitionI(QorEnvI* env, const char* name, int kind, long isDecisionVariable,
                          const QorKalSrcLoc* location, long external, long postProcessing);
  bool isDecisionVariable() const override { return decisionVariable != 0; }

private:
  int64_t decisionVariable;
};

class QorKalTemplateElementDefinitionI : public QorKalElementDefinitionI {
  QOR_RTTI_DECL(QorKalTemplateElementDefinitionI, QorKalElementDefinitionI)
public:
  QorKalTemplateElementDefinitionI(QorEnvI* env, const char* name, const QorKalSrcLoc* location,
                                   const QorKalAst* ast)
      : QorKalElementDefinitionI(env, name, QorKalElementDefinitionType::TEMPLATE, location), ast(ast) {}
  ~QorKalTemplateElementDefinitionI() override;
  const QorKalAst* getAst() const { return ast; }

private:
  const QorKalAst* ast;
};

class QorKalConstraintDefinitionI : public QorKalElementDefinitionI {
  QOR_RTTI_DECL(QorKalConstraintDefinitionI, QorKalElementDefinitionI)
public:
  QorKalConstraintDefinitionI(QorEnvI* env, const char* name, const QorKalSrcLoc* location)
      : QorKalElementDefinitionI(env, name, QorKalElementDefinitionType::CONSTRAINT, location) {}
  void setIndexInfo(const QorKalNameList& names, const QorKalDefinitionList& types,
                    const QorKalDefinitionList& collections);
  bool hasIndexInfo() const { return hasIndex; }
  const QorKalNameList& getIndexNames() const { return indexNames; }
  const QorKalDefinitionList& getIndexTypes() const { return indexTypes; }
  const QorKalDefinitionList& getIndexCollections() const { return indexCollections; }
  int getForm() const { return form; }
  void setForm(int f) { form = f; }

private:
  bool hasIndex = false;
  QorKalNameList indexNames;
  QorKalDefinitionList indexTypes;
  QorKalDefinitionList indexCollections;
  int32_t form = -1;
};

class QorKalDecisionExprDefinitionI : public QorKalElementDefinitionI {
  QOR_RTTI_DECL(QorKalDecisionExprDefinitionI, QorKalElementDefinitionI)
public:
  QorKalDecisionExprDefinitionI(QorEnvI* env, const char* name, int kind, const QorKalSrcLoc* location,
                                long postProcessing);
  bool isDecisionExpression() const override { return true; }

  void setSimpleGoal(const char* goalName, bool minimize);
  int getSimpleGoalCount() const { return simpleGoalCount; }
  void addSimpleGoalCount() { ++simpleGoalCount; }
  const char* getSimpleGoalName() const { return simpleGoalName; }
  bool isSimpleGoalMinimize() const { return simpleGoalMinimize; }
  void setUsedInObjective() { usedInObjective = true; }
  bool isUsedInObjective() const { return usedInObjective; }

  void setExpandIndexInfo(const QorKalNameList& names, const QorKalDefinitionList& types,
                          const QorKalDefinitionList& collections);
  bool hasExpandIndexInfo() const { return hasExpandIndex; }
  const QorKalNameList& getExpandIndexNames() const { return expandIndexNames; }
  const QorKalDefinitionList& getExpandIndexTypes() const { return expandIndexTypes; }
  const QorKalDefinitionList& getExpandIndexCollections() const { return expandIndexCollections; }

  void setUsed(const QorKalDefinitionList& definitions);
  const QorKalDefinitionList& getUsed() const { return usedDefinitions; }
  bool isNotLinear() const { return notLinear; }
  void setNotLinear() { notLinear = true; }

private:
  bool usedInObjective = false;
  int simpleGoalCount = 0;
  const char* simpleGoalName = nullptr;
  bool simpleGoalMinimize = false;
  bool hasExpandIndex = false;
  QorKalNameList expandIndexNames;
  QorKalDefinitionList expandIndexTypes;
  QorKalDefinitionList expandIndexCollections;
  QorKalDefinitionList usedDefinitions;
  bool notLinear = false;
};

class QorKalRangeDefinitionI : public QorKalElementDefinitionI {
  QOR_RTTI_DECL(QorKalRangeDefinitionI, QorKalElementDefinitionI)
public:
  QorKalRangeDefinitionI(QorEnvI* env, const char* name, const QorKalSrcLoc* location, long postProcessing,
                         const QorKalElementDefinitionI* leaf);
  const QorKalElementDefinitionI* getLeaf() const override { return leaf; }
  void setSimpleRange(const char* lowerText, const QorKalElementDefinitionI* lowerElement, const char* upperText,
                      const QorKalElementDefinitionI* upperElement);
  const char* getSimpleLB() const;
  const char* getSimpleUB() const;
  const QorKalElementDefinitionI* getSimpleLBElement() const;
  const QorKalElementDefinitionI* getSimpleUBElement() const;
  bool hasSimpleLB() const { return simpleLowerText || simpleLowerElement; }
  bool hasSimpleUB() const { return simpleUpperText || simpleUpperElement; }

private:
  const QorKalElementDefinitionI* leaf;
  const char* simpleLowerText = nullptr;
  const QorKalElementDefinitionI* simpleLowerElement = nullptr;
  const char* simpleUpperText = nullptr;
  const QorKalElementDefinitionI* simpleUpperElement = nullptr;
};

class QorKalTupleSchemaDefinitionI : public QorKalElementDefinitionI {
  QOR_RTTI_DECL(QorKalTupleSchemaDefinitionI, QorKalElementDefinitionI)
public:
  QorKalTupleSchemaDefinitionI(QorEnvI* env, const char* name, const QorKalSrcLoc* location, long postProcessing)
      : QorKalElementDefinitionI(env, name, QorKalElementDefinitionType::TUPLE_SCHEMA, location) {
    this->postProcessing = postProcessing;
  }
  const QorKalDefinitionList& getComponents() const { return components; }
  const QorKalTupleSchemaDefinitionI* getKeySchema() const { return keySchema; }
  bool isKey(const QorKalElementDefinitionI* component) const;

private:
  friend class QorKalElementDefinitionTable;
  QorKalDefinitionList components;
  const QorKalTupleSchemaDefinitionI* keySchema = nullptr;
};

class QorKalTupleDefinitionI : public QorKalElementDefinitionI {
  QOR_RTTI_DECL(QorKalTupleDefinitionI, QorKalElementDefinitionI)
public:
  QorKalTupleDefinitionI(QorEnvI* env, const char* name, const QorKalSrcLoc* location, long external,
                         long postProcessing, const QorKalTupleSchemaDefinitionI* schema);
  const QorKalTupleSchemaDefinitionI* getSchema() const { return schema; }

private:
  const QorKalTupleSchemaDefinitionI* schema;
};

// Shared by sets and arrays: tuple components referring to other elements.
class QorKalReferences {
public:
  void addReference(const char* componentName, const QorKalElementDefinitionI* referenced);
  bool hasReferences() const { return !references.empty(); }
  bool isReference(const QorKalElementDefinitionI* component) const;
  const QorKalElementDefinitionI* getReference(const QorKalElementDefinitionI* component) const;

private:
  std::map<std::string, const QorKalElementDefinitionI*> references;
};

class QorKalSetDefinitionI : public QorKalElementDefinitionI, public QorKalReferences {
  QOR_RTTI_DECL(QorKalSetDefinitionI, QorKalElementDefinitionI)
public:
  QorKalSetDefinitionI(QorEnvI* env, const char* name, const QorKalSrcLoc* location, long external,
                       long postProcessing, const QorKalElementDefinitionI* item, int ordering);
  bool isMap() const override { return true; }
  const QorKalElementDefinitionI* getLeaf() const override { return item->getLeaf(); }
  const QorKalElementDefinitionI* getItem() const { return item; }
  int getOrdering() const { return ordering; }

private:
  const QorKalElementDefinitionI* item;
  int32_t ordering;
};

class QorKalArrayDefinitionI : public QorKalElementDefinitionI, public QorKalReferences {
  QOR_RTTI_DECL(QorKalArrayDefinitionI, QorKalElementDefinitionI)
public:
  QorKalArrayDefinitionI(QorEnvI* env, const char* name, const QorKalSrcLoc* location, long external,
                         long postProcessing, const QorKalDefinitionList& indexers,
                         const QorKalElementDefinitionI* item, long ownsItem);
  ~QorKalArrayDefinitionI() override;
  bool isDecisionVariable() const override { return item->isDecisionVariable(); }
  bool isDecisionExpression() const override { return item->isDecisionExpression(); }
  bool isMap() const override { return !isDecisionVariable() && !isDecisionExpression(); }
  const QorKalElementDefinitionI* getLeaf() const override { return item->getLeaf(); }

  const QorKalDefinitionList& getIndexers() const { return indexers; }
  const QorKalElementDefinitionI* getItem() const { return item; }
  bool ownsItem() const { return owns != 0; }
  void replaceItem(const QorKalElementDefinitionI* definition);
  // Replaces the item by one that this array owns from now on.
  void adoptItem(const QorKalElementDefinitionI* definition) {
    replaceItem(definition);
    owns = 1;
  }
  void replaceIndexer(long position, const QorKalElementDefinitionI* definition);

private:
  QorKalDefinitionList indexers;
  const QorKalElementDefinitionI* item;
  int64_t owns;
  std::vector<long> ownedIndexers;
};

// Walks a table's named definitions in declaration order.
class QorKalElementDefinitionIteratorI : public QorRtti {
  QOR_RTTI_DECL(QorKalElementDefinitionIteratorI, QorRtti)
public:
  explicit QorKalElementDefinitionIteratorI(const QorKalElementDefinitionTable& table);
  bool ok() const { return index < count; }
  QorKalElementDefinitionIteratorI& operator++() {
    if (ok()) ++index;
    return *this;
  }
  const QorKalElementDefinitionI* operator*() const;

private:
  const QorKalElementDefinitionTable& table;
  long count;
  long index = 0;
};

// The definition as class T when it is one (by the own run-time types), else null.
template <class T>
T* QorKalDefinitionCast(QorKalElementDefinitionI* d) {
  return d && d->isType(T::GetTypeInfo()) ? static_cast<T*>(d) : nullptr;
}
template <class T>
const T* QorKalDefinitionCast(const QorKalElementDefinitionI* d) {
  return d && d->isType(T::GetTypeInfo()) ? static_cast<const T*>(d) : nullptr;
}

class QorKalElementDefinitionTable {
public:
  explicit QorKalElementDefinitionTable(QorEnvI* env) : env(env) {}
  QorKalElementDefinitionTable(QorEnvI* env, const QorKalElementDefinitionTable& parent)
      : env(env), parent(&parent) {}
  ~QorKalElementDefinitionTable();
  QorKalElementDefinitionTable(const QorKalElementDefinitionTable&) = delete;
  QorKalElementDefinitionTable& operator=(const QorKalElementDefinitionTable&) = delete;

  void endDefinitions();
  static int GetElementDefinitionType(const QorKalType& type);

  QorKalElementDefinitionI* makeElementDefinition(const char* name, const QorKalType& type,
                                                  const QorKalSrcLoc* location, long external, long postProcessing);
  QorKalElementDefinitionI* makeElementDefinition(const QorKalNamedType& named, const QorKalSrcLoc* location,
                                                  long external, long postProcessing);
  QorKalArrayDefinitionI* makeConstraintArrayDefinition(const char* name, const QorKalSrcLoc* location,
                                                        const QorKalTypeList& qualifierTypes);

  const QorKalElementDefinitionI* findOrNull(const QorKalType& type, long byName) const;
  const QorKalElementDefinitionI* findOrMake(const QorKalType& type, const char* name);
  const QorKalRangeDefinitionI* makeQualifierRangeDefinition(const QorKalType& type);
  const QorKalRangeDefinitionI* setMutableRangeIndexer(QorKalArrayDefinitionI& array, long position);

  void addElementDefinition(const char* name, const QorKalType& type, const QorKalElementDefinitionI* definition);
  QorKalElementDefinitionI* addElementDefinition(const QorKalNamedType& named, const QorKalSrcLoc* location,
                                                 long external, long postProcessing);
  const QorKalTemplateElementDefinitionI* addTemplateDefinition(const char* name, const QorKalSrcLoc* location,
                                                                const QorKalAst* ast);
  QorKalConstraintDefinitionI* addLabeledConstraintDefinition(const char* name, const QorKalSrcLoc* location);
  QorKalArrayDefinitionI* addLabeledConstraintDefinition(const char* name, const QorKalSrcLoc* location,
                                                         const QorKalTypeList& qualifierTypes,
                                                         const QorKalNameList& indexNames,
                                                         const QorKalTypeList& indexTypes,
                                                         const QorKalTypeList& indexCollections);

  const QorKalElementDefinitionI* getElementDefinitionOrNull(const char* name) const;
  const QorKalElementDefinitionI* getElementDefinition(const char* name) const;
  const QorKalElementDefinitionI* getElementDefinition(long position) const;
  long getSize() const { return (long)order.size(); }
  QorKalElementDefinitionIteratorI makeElementDefinitionIterator() const {
    return QorKalElementDefinitionIteratorI(*this);
  }

  void setIndexInfo(QorKalArrayDefinitionI& array, const QorKalNameList& indexNames,
                    const QorKalTypeList& indexTypes, const QorKalTypeList& indexCollections);
  void setExpandIndexInfo(const char* name, const QorKalNameList& indexNames, const QorKalTypeList& indexTypes,
                          const QorKalTypeList& indexCollections);

  QorEnvI* getEnv() const { return env; }
  const QorKalElementDefinitionTable* getParent() const { return parent; }
  // Keeps a type that definitions refer to for as long as the table lives.
  const QorKalType* adoptType(QorKalType* t) {
    adopted.emplace_back(t);
    return t;
  }

private:
  void buildIndexInfo(const QorKalTypeList& indexTypes, const QorKalTypeList& indexCollections,
                      QorKalDefinitionList& indexDefinitions, QorKalDefinitionList& collectionDefinitions);
  QorKalElementDefinitionI* makeArrayDefinition(const char* name, const QorKalType& type,
                                                const QorKalSrcLoc* location, long external, long postProcessing);
  QorKalElementDefinitionI* makeSetDefinition(const char* name, const QorKalType& type, const QorKalSrcLoc* location,
                                              long external, long postProcessing);
  QorKalElementDefinitionI* makeTupleDefinition(const char* name, const QorKalType& type,
                                                const QorKalSrcLoc* location, long external, long postProcessing);
  QorKalElementDefinitionI* makeTupleSchemaDefinition(const char* name, const QorKalType& type,
                                                      const QorKalSrcLoc* location, long postProcessing);

  QorEnvI* env;
  const QorKalElementDefinitionTable* parent = nullptr;
  std::vector<const char*> order;
  std::unordered_map<std::string, const QorKalElementDefinitionI*> byName;
  std::unordered_map<const QorKalType*, const QorKalElementDefinitionI*> byType;
  std::vector<std::unique_ptr<QorKalType>> adopted;
};
