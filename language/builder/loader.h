// The model builder's walk over a checked syntax tree: one loader per model
// instance records a lazy initialiser for every declared element, loads the
// data sources at the right moment, queues script blocks and asserts as
// tasks, and builds constraints and the objective through the object factory.
//
// The member functions are spread over several files of this folder:
//   loader_core.cpp        construction, phases, scopes, tasks, root/template/execute/assert
//   loader_decls.cpp       declarations, initialiser choice, schemas, dummy sets, arrays, sets
//   loader_constraints.cpp constraints block, constraints, objective
//   loader_labels.cpp      constraint name finder (names of asserts)
//   loader_tasks.cpp       script and assert tasks, the assert label callback
//   loader_extension.cpp   arrays by extension, items stored by position
//   initializers.cpp       what the initialisers of declarations compute
//   loader_expr*.cpp       expression visits, conditionals
//   loader_gen*.cpp        qualifiers, aggregates, comprehensions, labelled expressions
//   loader_domain*.cpp     variable domains, interval properties, sequence qualifiers
//   array_*.cpp            names and array slots
//   loader_pending.cpp     visits whose objects are not built yet (internal errors)
#pragma once

#include <set>
#include <string>
#include <vector>

#include "language/builder/scope.h"
#include "language/compiler/syntax_tree.h"
#include "language/messages/exceptions.h"
#include "language/types/type.h"
#include "language/types/value.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorModelI;
class QorObjectiveI;
class QorExtractableI;
class QorConstraintI;
class QorGeneratorI;
class QorIntervalVarI;
class QorAbstractMapI;
class QorMapI;
class QorMapIndexArray;
class QorDiscreteDataCollection;
class QorDiscreteDataCollectionI;
class QorTupleCollectionI;
class QorTupleSchemaI;
class QorKalObject;
class QorKalModelI;
class QorKalKorvelFactory;
class QorKalElementTable;
class QorKalSettingsI;
class QorKalErrorHandlerI;
class QorKalLocationI;
class QorKalDataSourceI;
class QorKalScripting;
class QorKalScriptingThunkInfo;
class QorKalInitializer;
class QorKalLoader;
class QorRttiEnvObjectI;
class QorDiscreteDataCollectionArray;

// What the loader needs of a model's scripting: registering script blocks and
// running them. The script layer's scripting object implements it beside the
// instance's scripting interface; the loader finds it on the model's scripting.
class QorKalLoaderScriptingI {
 public:
  virtual ~QorKalLoaderScriptingI() {}
  virtual QorKalScriptingThunkInfo* addThunk(const char* name, const char* text, const QorKalLocationI& textLocation,
                                             const QorKalLocationI& location) = 0;
  virtual QorKalScriptingThunkInfo* addAnonymousThunk(const char* text, const QorKalLocationI& textLocation,
                                                      const QorKalLocationI& location) = 0;
  virtual void setMainThunk(const char* text, const QorKalLocationI& textLocation,
                            const QorKalLocationI& location) = 0;
  virtual void closePreProcessing() = 0;
  // 0 done; script errors have been reported.
  virtual long executeThunk(QorKalScriptingThunkInfo* thunk) const = 0;
  virtual void clearModelPropertyCache(QorKalScriptingThunkInfo* thunk) const = 0;
  // The `prepare` block and `invoke` clause of data files.
  virtual bool executePrepare(const char* text, const QorKalLocationI& location) = 0;
  virtual long executeDataInvoke(const char* element, const char* function, const QorKalLocationI& location) = 0;
};

// A unit of work queued by the loader: script blocks and asserts.
class QorKalProcessingTask : public QorEnvObjectI {
 public:
  explicit QorKalProcessingTask(QorEnvI* env) : QorEnvObjectI(env) {}
  ~QorKalProcessingTask() override = default;
  virtual void process(QorKalLoader& loader) const = 0;
};

class ScriptingTask : public QorKalProcessingTask {
 public:
  ScriptingTask(QorEnvI* env, QorKalScriptingThunkInfo* thunk, bool postProcessing)
      : QorKalProcessingTask(env), _thunk(thunk), _postProcessing(postProcessing) {}
  void process(QorKalLoader& loader) const override;
  QorKalScriptingThunkInfo* getThunk() const { return _thunk; }
  bool isPostProcessing() const { return _postProcessing; }

 private:
  QorKalScriptingThunkInfo* _thunk;
  bool _postProcessing;
};

class AssertTask : public QorKalProcessingTask {
 public:
  AssertTask(QorEnvI* env, const QorKalAssertNode& node, bool postProcessing)
      : QorKalProcessingTask(env), _node(&node), _postProcessing(postProcessing) {}
  void process(QorKalLoader& loader) const override;
  const QorKalAssertNode& getNode() const { return *_node; }
  bool isPostProcessing() const { return _postProcessing; }

 private:
  const QorKalAssertNode* _node;
  bool _postProcessing;
};

// Ends a data-only load right after the data sources were read.
class DataOnlyException : public QorException {
 public:
  DataOnlyException() : QorException(nullptr, 0) {}
};

// A name that the scope chain cannot give (an earlier error left it without value).
class ElementNotAvailable : public QorKalExceptionImpl {
 public:
  ElementNotAvailable(const char* name, const QorKalLocationI& location);
};

class QorKalLoader : public QorEnvObjectI, public QorKalDefaultAstVisitor, public QorKalDefaultExpressionVisitor {
 public:
  using DataSourceList = std::vector<QorKalDataSourceI*>;
  using NameSet = std::set<const char*>;
  using TaskArray = std::vector<const QorKalProcessingTask*>;
  using GeneratorArray = std::vector<QorGeneratorI*>;

  // Phase kinds of a scope.
  enum Phase { INHERIT = 0, PRE_DATA = 1, PRE_PROCESSED = 2, CONSTRAINT = 3, POST_PROCESSING = 4 };

  // One link of the scope chain (see QorKalScope): local names, a phase,
  // and, at the root only, the element table.
  class Scope : public QorKalScope<QorKalValue> {
   public:
    Scope(QorEnvI* env, Scope* parent);
    ~Scope() override;

    bool find(const char* name, QorKalValue& value) override;
    QorKalScope<QorKalValue>* newScope() override;

    bool findElement(const char* name, QorKalValue& value);
    bool isElementAvailable(const char* name) const;
    bool existsFormalParameter(const char* name) const;
    QorKalValue get(const char* name);
    QorKalValue get(const char* name, const QorKalLocationI& location);

    Scope* getParentScope() const { return static_cast<Scope*>(_parent); }
    QorKalElementTable* findElementTable() const;
    int getEffectivePhase() const;

    int phase = INHERIT;
    std::string name;
    bool anonymous = true;
    QorKalElementTable* elementTable = nullptr;
    bool declaringIndexes = false;
    bool reuseVisibleNames = false;
    bool isolated = false;
    const NameSet* available = nullptr;
  };

  // The model instance then gives the loader its data sources (setDataSources),
  // the data-only flag (setDataOnly) and its modelling-layer model
  // (setKorvelModel), and gives the element table the factory's address.
  explicit QorKalLoader(QorKalModelI& model);
  // A loader of its own, without a model instance: the pieces are given one by one.
  // Scripts, solution values and sub-models are then not available.
  QorKalLoader(QorEnvI* env, QorKalSettingsI& settings, QorKalElementTable& table, QorModelI* korvelModel);
  ~QorKalLoader() override;
  QorKalLoader(const QorKalLoader&) = delete;
  QorKalLoader& operator=(const QorKalLoader&) = delete;

  using QorEnvObjectI::getEnv;

  // ---- the instance and its services ----
  QorKalModelI* getModel() const { return _model; }
  QorKalKorvelFactory& getFactory() const { return *_factory; }
  QorKalSettingsI& getSettings() const { return *_settings; }
  QorKalErrorHandlerI& getErrorHandler() const;
  QorKalElementTable& getElementTable() const { return *_elementTable; }
  QorModelI* getKorvelModel() const { return _korvelModel; }
  void setKorvelModel(QorModelI* model) { _korvelModel = model; }
  QorObjectiveI* getObjective() const { return _objective; }
  void setDataSources(const DataSourceList* sources) { _dataSources = sources; }
  const DataSourceList* getDataSources() const { return _dataSources; }
  void setDataOnly(bool dataOnly) { _dataOnly = dataOnly; }
  bool isDataOnly() const { return _dataOnly; }
  bool isWithLocations() const { return _withLocations; }
  // The model's scripting as the loader uses it; none without scripting.
  QorKalLoaderScriptingI* getScripting() const;
  void setScripting(QorKalLoaderScriptingI* scripting) { _scripting = scripting; }
  bool isLabelsUsed() const { return _labelsUsed; }
  void setLabelsUsed() { _labelsUsed = true; }
  bool usesMultipleEnv() const;
  // The collection sort sense (QorDataCollection::SortSense) of a set modifier.
  long toSortSense(QorKalSetType::Modifier modifier) const;
  // Raises the abort when one was requested.
  void checkAbort() const;

  // ---- the result register ----
  const QorKalValue& getCurrentValue() const { return _currentValue; }
  void setCurrentValue(const QorKalValue& value) { _currentValue = value; }
  void resetCurrentValue() { _currentValue = QorKalValue(); }
  // Visits the node and answers what it left in the register, which is kept as it was.
  QorKalValue getValue(const QorKalNode& node);
  // The object becomes the current value, with the node's location when kept.
  const QorKalLocationI& currentExtractable(QorExtractableI* object, const QorKalNode& node);

  // ---- locations ----
  static const QorKalLocationI& GetLocation(QorEnvI* env, const QorKalSrcLoc& location);
  const QorKalLocationI& getLocation(const QorKalNode& node) const;

  // ---- declarations and tasks ----
  void resolve(const char* name, QorKalInitializer* initializer, bool internal, long force = 0);
  void unresolvedExternal(const char* name, QorKalInitializer* initializer);
  void addTask(const QorKalProcessingTask* task);
  void processTasks(const TaskArray& tasks);
  void postProcessTasks();
  void endTasks(TaskArray& tasks);
  const TaskArray& getPreProcessingTasks() const { return _preTasks; }
  const TaskArray& getPostProcessingTasks() const { return _postTasks; }

  // ---- scopes ----
  Scope* getCurrentScope() const { return _scope; }
  int getEffectivePhase() const { return _scope ? _scope->getEffectivePhase() : INHERIT; }
  void pushScope(long isolated, long postProcessing, const NameSet& available);
  void pushScope(int phase);
  void popScope();
  // A new index named name in the current scope's table.
  QorStringHashTable<QorKalValue>::Entry* newFormalParameter(const char* name, const QorKalType& type);

  // ---- qualifiers recorded for labels ----
  long recordQualifiersStart();
  void recordQualifiers(const GeneratorArray& generators);
  void recordQualifiersEnd(long mark);
  const GeneratorArray* getRecordedQualifiers() const { return _recordedQualifiers; }

  // ---- phase steps ----
  void closePreData();
  void closePreProcessing();
  void loadData();

  // ---- tree visits ----
  void visitRoot(const QorKalRootNode& node) override;
  void visitTemplate(const QorKalTemplateNode& node) override;
  void visitConstraint(const QorKalConstraintNode& node) override;
  void visitObjective(const QorKalObjectiveNode& node) override;
  void visitExpression(const QorKalExpressionNode& node) override;                    // loader_expr
  void visitLocalVar(const QorKalLocalVarNode& node) override;
  void visitIntervalProps(const QorKalIntervalPropsNode& node) override;              // loader_domain
  void visitPattern(const QorKalPatternNode& node) override;
  void visitQualifier(const QorKalQualifierNode& node) override;                      // loader_gen
  void visitSequenceQualifier(const QorKalSequenceQualifierNode& node) override;      // loader_domain
  void visitTupleDeclaration(const QorKalTupleDeclarationNode& node) override;
  void visitType(const QorKalTypeNode& node) override;
  void visitExecute(const QorKalExecuteNode& node) override;
  void visitDimension(const QorKalDimensionNode& node) override;
  void visitAssert(const QorKalAssertNode& node) override;
  void visitPiece(const QorKalPieceNode& node) override;
  void visitOffset(const QorKalOffsetNode& node) override;
  void visitConstraints(const QorKalConstraintsNode& node) override;
  void visitReference(const QorKalReferenceNode& node) override;                      // loader_pending

  // ---- expression visits ----
  void visitLiteral(const QorKalLiteralExpression& e) override;                       // loader_expr
  void visitBinary(const QorKalBinaryExpression& e) override;                         // loader_expr
  void visitUnary(const QorKalUnaryExpression& e) override;                           // loader_expr
  void visitNary(const QorKalNaryExpression& e) override;                             // loader_expr
  void visitLocation(const QorKalLocationExpression& e) override;                     // array_slot
  void visitTupleLocation(const QorKalTupleLocationExpression& e) override;           // loader_pending
  void visitRange(const QorKalRangeExpression& e) override;                           // loader_expr
  void visitArraySlot(const QorKalArraySlotExpression& e) override;                   // array_slot
  void visitAggregate(const QorKalAggregateExpression& e) override;                   // loader_gen
  void visitAll(const QorKalAllExpression& e) override;                               // loader_gen
  void visitSetComprehension(const QorKalSetComprehensionExpression& e) override;     // loader_gen
  void visitSetExtension(const QorKalSetExtensionExpression& e) override;             // loader_gen
  void visitArrayExtension(const QorKalArrayExtensionExpression& e) override;         // loader_extension
  void visitTuple(const QorKalTupleExpression& e) override;                           // loader_pending
  void visitFunctionCall(const QorKalFunctionCallExpression& e) override;             // loader_expr
  void visitForallAssign(const QorKalForallAssignExpression& e) override;             // loader_gen
  void visitPiecewise(const QorKalPiecewiseExpression& e) override;                   // loader_pending
  void visitPiecewiseAggregate(const QorKalPiecewiseAggregateExpression& e) override; // loader_pending
  void visitStepwise(const QorKalStepwiseExpression& e) override;                     // loader_pending
  void visitStepwiseAggregate(const QorKalStepwiseAggregateExpression& e) override;   // loader_pending
  void visitConditional(const QorKalConditionalExpression& e) override;               // conditional
  void visitRangeCt(const QorKalRangeCtExpression& e) override;                       // loader_expr
  void visitArrayComprehension(const QorKalArrayComprehensionExpression& e) override; // loader_gen
  void visitLabeled(const QorKalLabeledExpression& e) override;                       // loader_gen

  // ---- constraints ----
  QorConstraintI* internalVisitConstraint(const QorKalConstraintNode& node);

  // ---- initialisers of declarations ----
  QorKalInitializer* newInitializer(const QorKalLocalVarNode& declaration);
  QorKalInitializer* newDecisionVariableInitializer(const QorKalLocalVarNode& declaration);
  QorKalInitializer* newZeroInitializer(const QorKalLocalVarNode& declaration);

  // ---- tuple schemas and hidden tuple sets ----
  QorTupleSchemaI* getSchema(const QorKalTupleType& type) const;
  QorTupleSchemaI* makeSchema(const char* name, const QorKalTupleType& type) const;
  void resolve(const QorKalTupleType& type);
  QorTupleCollectionI* getDummyTupleSet(const QorKalTupleType& type) const;
  // A set comprehension whose qualifiers are names over sets known now, computed
  // now into result; false when it is not of that form.
  bool computeSetComprehension(const QorKalSetComprehensionExpression& s, QorKalValue& result);
  // A set-valued aggregate (QorKalSetAggregateKind) of body over the generators; null when none fits.
  QorExtractableI* setAggregate(const QorKalType* type, int kind, const GeneratorArray& generators,
                                const QorKalValue& body);
  static bool IsDummyTupleSet(const QorTupleCollectionI* collection);
  static const char* const DUMMY_TUPLE_SET_PREFIX;  // ".dummySet."

  // ---- empty containers of elements ----
  void newArray(const QorKalArrayType& type, const char* name, const QorDiscreteDataCollectionArray& indexes,
                QorKalValue& value) const;
  void newSet(const QorKalSetType& type, const char* name, QorKalValue& value) const;
  void newSet(const QorKalSetType& type, const QorMapIndexArray& items, QorKalValue& value) const;
  void newPiecewiseFunction(const QorKalType& type, const char* name, QorKalValue& out) const;  // loader_pending
  void newStepwiseFunction(const QorKalType& type, const char* name, QorKalValue& out) const;   // loader_pending
  void newCumulFunction(const QorKalType& type, const char* name, QorKalValue& out) const;      // loader_pending
  void newStateFunction(const QorKalType& type, const char* name, QorKalValue& out) const;      // loader_pending
  void newStateFunction(const QorKalType& type, const char* name, const QorKalValue& transitions,
                        QorKalValue& out) const;                                                 // loader_pending
  // Tuple references of a declarator applied to a set or array value.
  void setReferences(QorKalValue& value, const QorKalNode& references);                         // loader_pending
  // Fills the array from an array-valued expression; answers the array to keep, or none.
  QorAbstractMapI* fillExtensionArray(QorAbstractMapI* array, const QorKalNode& expression);    // loader_extension

  // ---- state shared with the expression visits ----
  QorMapIndexArray* getCurrentLabelIndexArray() const { return _labelIndexArray; }
  void setCurrentLabelIndexArray(QorMapIndexArray* array) { _labelIndexArray = array; }
  const char* getCurrentLabelName() const { return _labelName; }
  void setCurrentLabelName(const char* name) { _labelName = name; }
  bool isLabelPending() const { return _labelPending; }
  void setLabelPending(bool pending) { _labelPending = pending; }
  GeneratorArray* getCurrentGenerators() const { return _currentGenerators; }
  void setCurrentGenerators(GeneratorArray* generators) { _currentGenerators = generators; }
  QorAbstractMapI* getArrayBeingFilled() const { return _fillArray; }
  QorRttiEnvObjectI* getArrayBeingFilledAccess() const { return _fillAccess; }
  void setArrayBeingFilled(QorAbstractMapI* array, QorRttiEnvObjectI* access) {
    _fillArray = array;
    _fillAccess = access;
  }
  bool isAssertSkipReported() const { return _assertSkipReported; }
  void setAssertSkipReported() { _assertSkipReported = true; }

 private:
  void init(QorEnvI* modelEnv, QorEnvI* dataEnv);

  // Visits a declaration's children is never wanted: these nodes are read by initialisers.
  const DataSourceList* _dataSources = nullptr;
  QorKalKorvelFactory* _factory = nullptr;  // owned
  QorKalModelI* _model = nullptr;
  QorKalSettingsI* _settings = nullptr;
  QorKalElementTable* _elementTable = nullptr;
  bool _withLocations = false;
  bool _dataOnly = false;
  bool _labelsUsed = false;
  bool _useSortedSets = false;
  TaskArray _preTasks;
  TaskArray _postTasks;
  QorModelI* _korvelModel = nullptr;
  QorObjectiveI* _objective = nullptr;
  QorKalValue _currentValue;
  QorAbstractMapI* _fillArray = nullptr;
  QorRttiEnvObjectI* _fillAccess = nullptr;
  QorMapIndexArray* _labelIndexArray = nullptr;
  long _qualifierDepth = 0;
  GeneratorArray* _recordedQualifiers = nullptr;
  GeneratorArray* _currentGenerators = nullptr;
  const char* _labelName = nullptr;
  bool _labelPending = false;

 public:
  // State of a tuple-set reference clause.
  const QorKalTupleType* currentTupleType = nullptr;
  std::vector<long>* referenceComponents = nullptr;
  std::vector<QorDiscreteDataCollectionI*>* referencedSets = nullptr;

 private:
  Scope* _scope = nullptr;
  bool _assertSkipReported = false;
  QorKalLoaderScriptingI* _scripting = nullptr;
};

// The item-wise array initialisers (generated arrays, arrays of decision
// variables, arrays of functions) live with the array helper, which registers
// their makers here when its files are linked. `available` holds the element
// names known when the declaration was met: only those may be read.
struct QorKalArrayInitializerMakers {
  using GenerateMaker = QorKalInitializer* (*)(QorKalLoader& loader, const QorKalType& type,
                                               const QorKalLocationI& location, const char* name,
                                               const QorKalNode* dimensions, const QorKalNode& item,
                                               const QorKalNode* references, const QorKalLoader::NameSet& available);
  using DecisionVariableMaker = QorKalInitializer* (*)(QorKalLoader& loader, const QorKalType& type,
                                                       const QorKalLocationI& location, const char* name,
                                                       const QorKalNode* dimensions, const QorKalNode* domain,
                                                       const QorKalNode* intervalProps, const QorKalNode* types,
                                                       const QorKalLoader::NameSet& available);
  // kind: 0 piecewise, 1 stepwise, 2 cumul, 3 state (with its transition node or none).
  using FunctionMaker = QorKalInitializer* (*)(QorKalLoader& loader, const QorKalType& type,
                                               const QorKalLocationI& location, int kind, const char* name,
                                               const QorKalNode* dimensions, const QorKalNode* transition,
                                               const QorKalLoader::NameSet& available);
  static GenerateMaker Generate;
  static DecisionVariableMaker DecisionVariables;
  static FunctionMaker Functions;
};

// ---- value services of the builder (defined where noted) ----
class QorIntExprI;
class QorNumExprI;
class QorKalDecisionVarType;

// loader_expr: release or freeze evaluated values; name a value's object.
void ReleaseExpr(const QorKalKorvelFactory& factory, const QorKalValue& value);
void ReleaseAllResources(const QorKalKorvelFactory& factory, const QorKalValue& value);
QorKalValue SnapshotDVar(const QorKalKorvelFactory& factory, const QorKalValue& value);
void SetName(const char* name, const QorKalValue& value);
// loader_decls: index-like objects (indexes and generators).
bool checkExtr(const QorExtractableI* object);
// loader_domain: decision variables and their domains.
QorRttiEnvObjectI* getVarDomain(QorKalLoader& loader, const QorKalDecisionVarType& type, const QorKalValue& domain);
QorExtractableI* getVar(QorKalLoader& loader, const char* name, const QorKalDecisionVarType& type,
                        const QorKalValue& domain, const QorKalValue& extra);
// loader_gen: indexes and generators.
QorExtractableI* newIndex(const QorKalKorvelFactory& factory, const QorKalType& indexType);
QorGeneratorI* getGenerator(const QorKalKorvelFactory& factory, QorRttiEnvObjectI* collection, QorExtractableI* index,
                            QorConstraintI* filter);
// loader_extension: an item stored by absolute position, converted by item type.
void setSlotValue(const QorKalType& itemType, QorAbstractMapI* array, long position, const QorKalValue& value);
// snapshot (factory): a copy of the snapshot when it is the evaluated object itself.
QorKalValue SnapshotDeepCopyIfNeeded(const QorKalLoader& loader, const QorKalValue& evaluated,
                                     const QorKalValue& snapshot);
