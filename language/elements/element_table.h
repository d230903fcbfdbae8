// The named elements of one model instance: for every declared element its
// current value or the lazy initialiser that will compute it, plus the
// bookkeeping of external data, post-processing elements and ended values.
#pragma once

#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "language/messages/exceptions.h"
#include "language/types/value.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalErrorHandlerI;
class QorKalSettingsI;
class QorKalType;
class QorKalLocationI;
class QorKalKorvelFactory;
class QorKalSolutionGetterI;
class QorKalElementTableElementI;
class QorKalElementTableIterator;
class QorRttiEnvObjectI;
class QorMapI;
class QorAbstractMapI;
class QorTupleI;
class QorTupleCollectionI;
class QorExtractableI;
class QorMapIndexArray;
class QorKalLabelCallbackI;

class QorKalElementTable : public QorEnvObjectI {
public:
  class ElementUndefined : public QorKalExceptionImpl {
  public:
    explicit ElementUndefined(const char* name);
  };
  class ElementNotEvaluable : public QorKalExceptionImpl {
  public:
    ElementNotEvaluable(const char* name, const char* typeName);
  };
  class ElementUnresolved : public QorKalExceptionImpl {
  public:
    explicit ElementUnresolved(const char* name);
  };
  class ElementCircularDependency : public QorKalExceptionImpl {
  public:
    explicit ElementCircularDependency(const char* name);
  };
  class ElementAlreadyResolved : public QorKalExceptionImpl {
  public:
    explicit ElementAlreadyResolved(const char* name);
  };

  using NameSet = std::set<const char*>;
  using NameList = std::list<const char*>;

  QorKalElementTable(QorKalErrorHandlerI& handler, QorKalSettingsI const& settings);
  ~QorKalElementTable() override;
  QorKalElementTable(const QorKalElementTable&) = delete;
  QorKalElementTable& operator=(const QorKalElementTable&) = delete;

  void setFactory(QorKalKorvelFactory* factory) { _factory = factory; }
  QorKalKorvelFactory* getFactory() const { return _factory; }
  void setParent(QorKalElementTable* parent) { _parent = parent; }
  QorKalElementTable* getParent() const { return _parent; }
  QorKalErrorHandlerI& getErrorHandler() const { return _handler; }
  QorKalSettingsI const& getSettings() const { return _settings; }

  // Registration; the table owns the initialiser from here on.
  // The post-processing mark stands in for a flag of the initialiser itself.
  void resolve(const char* name, QorKalInitializer* initializer, bool isInternalData,
               bool isPostProcessing = false);
  void unresolvedExternal(const char* name, QorKalInitializer* initializer);

  // Value queries; the pending element is computed on first request.
  QorKalValue* getLocalValueOrNull(const char* name);
  QorKalValue* getValueOrNull(const char* name);
  // The value as the model builder holds it (arrays made on demand stay so).
  QorKalValue* getBuilderValueOrNull(const char* name);
  QorKalValue& getValue(const char* name);
  QorKalValue* getExternalOrNull(const char* name);
  QorKalValue& getExternalValue(const char* name);
  QorKalValue& getOverrideValue(const char* name);
  QorKalElementTableElementI* makeElement(const char* name, QorKalSolutionGetterI* solutionGetter);
  QorKalElementTableElementI* makeElementOrData(const char* name);
  QorKalElementTableIterator* makeElementIterator(bool ownsElements, QorKalSolutionGetterI* solutionGetter);

  // Questions that compute nothing.
  bool hasElement(const char* name) const;
  bool isInitialized(const char* name) const;
  const QorKalType* getInitializedTypeOrNull(const char* name) const;
  const QorKalType* getUninitializedTypeOrNull(const char* name) const;
  bool isExternalData(const char* name) const;
  bool isInternalData(const char* name) const;
  bool isPostProcessing(const char* name) const;
  bool isEnded(const char* name) const;
  const std::vector<const char*>& getPostProcessingNames() const { return _postProcessingNames; }
  void getExternalElementNames(NameList& list) const;
  void getElementOrder(NameList& list) const;
  void getElementNames(NameSet& names, bool valuedOnly) const;

  // Updates.
  void setValue(const char* name, QorKalValue& value);
  void resolveExternal(const char* name, const QorKalValue& value);
  void resolveExternal(const QorKalElementTableElementI& element);
  void resolveOverride(const char* name, const QorKalValue& value);
  void resolveOverride(const QorKalElementTableElementI& element);
  bool initialize(const char* name, bool profilingDone);
  void forceUsage(bool includePostProcessing);
  void forceUsagePostProcessing(bool includePostProcessing);
  void errorUnresolvedExternals();
  void warnNeverUsed(bool skipPostProcessing);
  void checkEnded(const char* name) const;
  void checkUnresolved(const char* name) const;
  void addReference(QorRttiEnvObjectI* object);
  std::ostream& printOn(std::ostream& out) const;

  // Ending values.
  void endValue(const char* name, const QorKalValue& value);
  void endElement(const char* name);
  long markEnded(const char* name);
  void endElements();
  void refreshDecisionVariableValues();
  void resetPostProcessing();

  // The kind of element (QorKalElementType::Type) a language type stands for.
  static int GetElementType(const QorKalType& type);

  // Solution values of decision variables, kept under their element names.
  std::map<const char*, QorKalValue>& getSolutionValueCache() { return _solutionValues; }
  bool hasDecisionVariableValue(const char* name) const;

  // Typed getters: data answers itself, decision variables and expressions
  // their value in the getter's solution. A null name caches nothing.
  long getInt(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter);
  double getNum(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter);
  QorMapI* getIntMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter);
  QorMapI* getNumMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter);
  // Scheduling solutions need tuple sets and scheduling objects: internal errors for now.
  QorTupleI* getTuple(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter);
  QorAbstractMapI* getTupleMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter);
  QorTupleCollectionI* getTupleSet(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter);
  QorMapI* getTupleSetMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter);
  QorExtractableI* getPiecewiseFunctionExpr(const char* name, const QorKalValue& value,
                                            QorKalSolutionGetterI* getter);
  QorMapI* getPiecewiseFunctionExprMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter);

  static long GetInt(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter,
                     QorKalErrorHandlerI& handler);
  static double GetNum(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter,
                       QorKalErrorHandlerI& handler);
  static QorMapI* GetIntMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter,
                            QorKalSettingsI const& settings);
  static QorMapI* GetNumMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter,
                            QorKalSettingsI const& settings);
  static void CheckEvaluableVariable(QorKalSolutionGetterI* getter, const QorKalType* type, const char* name);
  // A decision variable, or an array whose items are.
  static bool IsDecisionVariableType(const QorKalType* type);
  // The cached solution value of a named decision variable, or null.
  void* cachedSolution(const char* name) const;

private:
  class MyInitAction;
  friend class MyInitAction;

  const char* intern(const char* name) const;
  void doResolve(const char* name, QorKalInitializer* initializer, bool unresolvedExternal,
                 bool internalData, bool postProcessing);
  void store(const char* name, QorKalInitializer* initializer);
  void insertValue(const char* name, const QorKalValue& value);
  void replaceValue(const char* name, const QorKalValue& value);
  void countReference(const QorKalValue& value);
  static bool IsHidden(const char* name) { return name && name[0] == '.'; }
  void cacheSolution(const char* name, const QorKalValue& element, void* object);
  QorMapI* getVariableMap(const char* name, const QorKalValue& value, QorKalSolutionGetterI* getter, bool integer);

  QorKalKorvelFactory* _factory = nullptr;
  QorKalErrorHandlerI& _handler;
  QorKalElementTable* _parent = nullptr;
  QorKalSettingsI const& _settings;
  std::map<const char*, QorKalInitializer*> _pending;
  std::map<const char*, QorKalInitializer*> _keptPostProcessing;
  std::map<const char*, QorKalValue> _values;
  // Values handed outside the builder in place of arrays made on demand.
  std::map<const char*, QorKalValue> _outside;
  NameSet _internalData;
  NameSet _unresolvedExternals;
  NameSet _resolvedExternals;
  std::map<const char*, QorKalValue> _solutionValues;
  NameList _elementOrder;
  std::vector<const char*> _postProcessingNames;
  NameList _externalNames;
  NameSet _ended;
  NameSet _initializing;
  std::vector<QorRttiEnvObjectI*>* _references = nullptr;

  // ---- BEGIN labelled constraints (element_labels.cpp; resolveConstraint walks
  // the label callback and is defined with it, language/instance/label_resolve.cpp) ----
 public:
  // Records the index expressions of an indexed label; the table takes the array.
  void setConstraintMapIndexExprArray(const char* name, const QorMapIndexArray& indexExpressions);
  // The recorded index expressions, or an empty handle.
  QorMapIndexArray getConstraintMapIndexExprArray(const char* name) const;
  // The constraint array of a label element (computed on first use, then cached).
  QorMapI* getOrMakeConstraintMap(const char* name);
  // The interned name of one item of a constraint array.
  const char* makeConstraintName(const char* name, const QorMapIndexArray& indexValues, const QorMapI* constraintArray);
  // Stores the callback's current constraint under its label.
  void resolveConstraint(const char* name, QorKalLabelCallbackI& labelCallback);

 private:
  struct LabelTables;
  struct LabelTablesDeleter {
    void operator()(LabelTables* tables) const;
  };
  LabelTables& labelTables();
  std::unique_ptr<LabelTables, LabelTablesDeleter> _labelTables;
  // ---- END labelled constraints ----
};

std::ostream& operator<<(std::ostream& out, const QorKalElementTable& table);
