// The type checker: gives every expression of a model's syntax tree its
// language type, makes the element definitions, resolves operators and
// built-in calls, and records the model's engine, objective and main block.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "language/builtins/context.h"
#include "language/builtins/function.h"
#include "language/compiler/syntax_tree.h"
#include "language/messages/exceptions.h"
#include "language/types/element_definition.h"
#include "language/types/type.h"
#include "language/typecheck/outline.h"

class QorKalErrorHandlerI;
class QorKalLocationI;
class QorKalSettingsI;

// Compiles the text of a script block to check its syntax, reporting the
// errors itself at their place in the model file; false when the text has
// errors. The script layer, which sits above this library, installs it.
using QorKalScriptSyntaxCheck = bool (*)(const QorKalSettingsI& settings, const char* text,
                                         const QorKalLocationI& location);

class QorKalTypeChecker : public QorKalDefaultAstVisitor, public QorKalExpressionVisitor {
public:
  // All type errors; the location is filled in on the way out of the walk.
  class TypeError : public QorKalExceptionImpl {
  public:
    explicit TypeError(const QorKalMessages::Key& key) : QorKalExceptionImpl(key) {}
    TypeError(const QorKalMessages::Key& key, const std::string& p0) : QorKalExceptionImpl(key, p0) {}
    TypeError(const QorKalMessages::Key& key, const std::string& p0, const std::string& p1)
        : QorKalExceptionImpl(key, p0, p1) {}
    TypeError(const QorKalMessages::Key& key, const std::string& p0, const std::string& p1, const std::string& p2)
        : QorKalExceptionImpl(key, p0, p1, p2) {}
    TypeError(const QorKalMessages::Key& key, const std::vector<std::string>& params);
    void setLoc(const QorKalSrcLoc& location) {
      if (!(location == QorKalSrcLoc::UNKNOWN)) loc = &location;
    }
    const QorKalSrcLoc* getLoc() const { return loc; }
    const QorKalMessageImpl& getMessageImplConst() const { return static_cast<const QorKalMessageImpl&>(getKalMessage()); }

  private:
    const QorKalSrcLoc* loc = nullptr;
  };

  enum Phase : unsigned { INHERIT = 0, PRE_DATA = 1, PRE_PROCESSING = 2, MODELLING = 3, POST_PROCESSING = 4 };

  // One level of names, with the marks of the construct being checked.
  class Scope {
  public:
    explicit Scope(Scope* parent) : parent(parent) {}
    bool find(const char* name, const QorKalType*& value) const;
    bool has(const char* name) const { return table.count(name) != 0; }
    void setIntern(const char* name, const QorKalType* value);
    bool existsAtRoot(const char* name) const;
    const QorKalType* get(const char* name) const;
    QorKalFunctionContext& getFunctionContext() const;
    unsigned getEffectivePhase() const;

    Scope* parent;
    std::unordered_map<std::string, const QorKalType*> table;
    unsigned phase = INHERIT;
    QorKalFunctionContext* functionContext = nullptr;
    const QorKalType* patternType = nullptr;
    bool inForall = false;
    bool inFilter = false;
    bool inArrayExtension = false;
    bool patternIsTuple = false;
    bool inQualifier = false;
    const char* declaredName = nullptr;
  };

  // The tree to check, the table that receives its definitions and the
  // handler that receives its errors.
  QorKalTypeChecker(QorKalAst& ast, QorKalElementDefinitionTable& definitions, QorKalErrorHandlerI* errorHandler);
  ~QorKalTypeChecker() override;
  QorKalTypeChecker(const QorKalTypeChecker&) = delete;
  QorKalTypeChecker& operator=(const QorKalTypeChecker&) = delete;

  static QorKalScriptSyntaxCheck _scriptSyntaxCheck;

  // With settings (and an installed check), script blocks are compiled once
  // to report their syntax errors.
  void setSettings(QorKalSettingsI* s) { settings = s; }
  QorKalSettingsI* getSettings() const { return settings; }

  void checkModelDefinition();
  void checkModelDefinition(QorKalOutlineListenerI& listener);

  void closePreData();
  void closePreProcessing();
  QorKalFunctionContext& getEngineFunctionContext() const;
  void setEngineFunctionContext(long keep);
  void setEvalFunctionContext();
  void setCpOrEvalFunctionContext();

  // Syntax-tree visits.
  void visitRoot(const QorKalRootNode& n) override;
  void visitTemplate(const QorKalTemplateNode& n) override;
  void visitType(const QorKalTypeNode& n) override;
  void visitTypeUsage(const QorKalTypeUsageNode& n) override;
  void visitArrayType(const QorKalArrayTypeNode& n) override;
  void visitSetType(const QorKalSetTypeNode& n) override;
  void visitLocalVar(const QorKalLocalVarNode& n) override;
  void visitIntervalProps(const QorKalIntervalPropsNode& n) override;
  void visitExpression(const QorKalExpressionNode& n) override;
  void visitConstraint(const QorKalConstraintNode& n) override;
  void visitObjective(const QorKalObjectiveNode& n) override;
  void visitQualifier(const QorKalQualifierNode& n) override;
  void visitSequenceQualifier(const QorKalSequenceQualifierNode& n) override;
  void visitPattern(const QorKalPatternNode& n) override;
  void visitTupleDeclaration(const QorKalTupleDeclarationNode& n) override;
  void visitExecute(const QorKalExecuteNode& n) override;
  void visitUsing(const QorKalUsingNode& n) override;
  void visitDimension(const QorKalDimensionNode& n) override;
  void visitAssert(const QorKalAssertNode& n) override;
  void visitConstraints(const QorKalConstraintsNode& n) override;
  void visitReference(const QorKalReferenceNode& n) override;

  // Expression visits.
  void visitBinary(const QorKalBinaryExpression& e) override;
  void visitUnary(const QorKalUnaryExpression& e) override;
  void visitLiteral(const QorKalLiteralExpression& e) override;
  void visitLocation(const QorKalLocationExpression& e) override;
  void visitTupleLocation(const QorKalTupleLocationExpression& e) override;
  void visitRange(const QorKalRangeExpression& e) override;
  void visitArraySlot(const QorKalArraySlotExpression& e) override;
  void visitAggregate(const QorKalAggregateExpression& e) override;
  void visitAll(const QorKalAllExpression& e) override;
  void visitNary(const QorKalNaryExpression& e) override;
  void visitSetComprehension(const QorKalSetComprehensionExpression& e) override;
  void visitSetExtension(const QorKalSetExtensionExpression& e) override;
  void visitArrayExtension(const QorKalArrayExtensionExpression& e) override;
  void visitTuple(const QorKalTupleExpression& e) override;
  void visitFunctionCall(const QorKalFunctionCallExpression& e) override;
  void visitForallAssign(const QorKalForallAssignExpression& e) override;
  void visitPiecewise(const QorKalPiecewiseExpression& e) override;
  void visitPiecewiseAggregate(const QorKalPiecewiseAggregateExpression& e) override;
  void visitStepwise(const QorKalStepwiseExpression& e) override;
  void visitStepwiseAggregate(const QorKalStepwiseAggregateExpression& e) override;
  void visitConditional(const QorKalConditionalExpression& e) override;
  void visitRangeCt(const QorKalRangeCtExpression& e) override;
  void visitError(const QorKalErrorExpression& e) override;
  void visitArrayComprehension(const QorKalArrayComprehensionExpression& e) override;
  void visitLabeled(const QorKalLabeledExpression& e) override;
  void visitParenthesis(const QorKalParenthesisExpression& e) override;

  // Qualifier recording for constraint arrays and expandable expressions.
  void recordQualifiersStart(int& typeMark, int& nameMark);
  void recordQualifiersEnd(int typeMark, int nameMark);
  void recordQualifiers(const QorKalExpression& collection);
  void recordQualifiers(const char* name, const QorKalType* type);
  void recordExpandInfoStart();
  void recordExpandInfoEnd(long isSum);
  void processConstraintNaming(const QorKalExpression& label, const QorKalExpression& constraint, const char* name);
  const char* checkConstraintNaming(const QorKalExpression& e);

  const QorKalType* findVariableType(const char* name);
  const QorKalSchemaType& findSchema(const char* name);
  const QorKalNamedType* getType(const QorKalLocalVarNode& node, long& generic);
  const QorKalFunction* getFunction(QorKalFunctionContext& context, const QorKalAggregateExpression& e);
  const QorKalType* getItemType(const QorKalQualifierNode& n);
  const QorKalType* getCollectionItemType(const QorKalCompositeNode& items, long isSet);

  Scope& getScope() const { return *scope; }
  const QorKalType* getCurrentType() const { return currentType; }
  QorKalElementDefinitionTable& getDefinitions() const { return *elementDefinitions; }
  QorEnvI* getEnv() const { return env; }
  QorKalRootNode* getRoot() const { return root; }
  QorKalFunctionTable* getFunctionTable() const { return functionTable; }

  // Creations the checker hands to the tree.
  QorKalSetType* newSetType(const QorKalType* item, QorKalSetType::Modifier modifier = QorKalSetType::NONE);
  QorKalArrayType* newArrayType(const QorKalType* item, const QorKalType* index);
  // Records t on the expression; owned when the checker made it.
  void recordType(const QorKalExpression& e, const QorKalType* t, bool owned = false);

  void report(const TypeError& error, const QorKalSrcLoc& fallback);
  void warn(const QorKalMessages::Key& key, const std::string& p0, const QorKalSrcLoc& location);

private:
  friend class ScopeGuard;
  void visitNode(const QorKalNode& node) { node.acceptVisitor(*this); }
  void visitOperand(const QorKalExpression& e);
  const QorKalType* resolveOperator(const QorKalOperatorExpression& e, const QorKalOperator& op,
                                    const QorKalTypeList& types, const QorKalMessages::Key& missingKey,
                                    const std::vector<std::string>& missingArgs, bool checkAvailability = true);
  void markNonLinear();
  void pollAbort();
  void pushScope();
  void popScope();
  const QorKalType* typeOfNode(const QorKalNode& node);
  bool makesDefinition() const;
  void checkLocalVar(const QorKalLocalVarNode& node, const char* name);
  void declareIdentifier(const QorKalLocalIdentifierNode& node, bool withType);
  const char* intern(const char* text) const;

  QorEnvI* env;
  QorKalAst& ast;
  QorKalElementDefinitionTable* elementDefinitions;
  QorKalErrorHandlerI* errorHandler;
  QorKalSettingsI* settings = nullptr;
  QorKalFunctionTable* functionTable;
  const QorKalType* currentType = nullptr;
  QorKalElementDefinitionI* referencingDefinition = nullptr;
  const QorKalLocalVarNode* referencingNode = nullptr;
  int qualifierDepth = 0;
  std::unique_ptr<QorKalTypeList> qualifierTypes;
  std::unique_ptr<QorKalNameList> indexNames;
  std::unique_ptr<QorKalTypeList> indexTypes;
  std::unique_ptr<QorKalTypeList> indexCollections;
  QorKalRootNode* root = nullptr;
  bool arrayQualifiersMissing = true;
  long arrayComprehensionCount = 0;
  bool inObjective = false;
  const char* expandedName = nullptr;
  QorKalDecisionExprDefinitionI* expandedDefinition = nullptr;
  std::unique_ptr<QorKalDefinitionList> usedDefinitions;
  bool inAssert = false;
  bool assertNotified = false;
  QorKalOutlineListenerI* outlineListener = nullptr;
  Scope* scope;
  std::vector<std::unique_ptr<QorKalElementDefinitionTable>> templateTables;
  std::vector<std::unique_ptr<QorKalAst>> templateAsts;
};

// Text of an id for messages.
const char* QorKalTypeIdText(const QorKalType* t);
