// The syntax tree of one model source: declaration and statement nodes,
// the tree visitor and the tree itself. Expressions are QorKalExpressionNode
// objects holding one QorKalExpression (language/elements/expressions.h).
#pragma once

#include <deque>

#include "language/elements/expression_visitors.h"
#include "language/elements/expressions.h"
#include "language/elements/node_containers.h"

class QorKalElementDefinitionTable;
class QorKalRootNode;
class QorKalTemplateNode;
class QorKalTypeNode;
class QorKalTypeUsageNode;
class QorKalArrayTypeNode;
class QorKalSetTypeNode;
class QorKalLocalVarNode;
class QorKalIntervalPropsNode;
class QorKalConstraintNode;
class QorKalObjectiveNode;
class QorKalQualifierNode;
class QorKalSequenceQualifierNode;
class QorKalPatternNode;
class QorKalTupleDeclarationNode;
class QorKalExecuteNode;
class QorKalUsingNode;
class QorKalDimensionNode;
class QorKalAssertNode;
class QorKalPieceNode;
class QorKalOffsetNode;
class QorKalConstraintsNode;
class QorKalReferenceNode;
class QorKalIdNode;

class QorKalAstVisitor {
 public:
  virtual ~QorKalAstVisitor() = default;
  virtual void visitRoot(const QorKalRootNode&) = 0;
  virtual void visitComposite(const QorKalCompositeNode&) = 0;
  virtual void visitTemplate(const QorKalTemplateNode&) = 0;
  virtual void visitType(const QorKalTypeNode&) = 0;
  virtual void visitTypeUsage(const QorKalTypeUsageNode&) = 0;
  virtual void visitArrayType(const QorKalArrayTypeNode&) = 0;
  virtual void visitSetType(const QorKalSetTypeNode&) = 0;
  virtual void visitLocalVar(const QorKalLocalVarNode&) = 0;
  virtual void visitIntervalProps(const QorKalIntervalPropsNode&) = 0;
  virtual void visitExpression(const QorKalExpressionNode&) = 0;
  virtual void visitConstraint(const QorKalConstraintNode&) = 0;
  virtual void visitObjective(const QorKalObjectiveNode&) = 0;
  virtual void visitQualifier(const QorKalQualifierNode&) = 0;
  virtual void visitSequenceQualifier(const QorKalSequenceQualifierNode&) = 0;
  virtual void visitPattern(const QorKalPatternNode&) = 0;
  virtual void visitTupleDeclaration(const QorKalTupleDeclarationNode&) = 0;
  virtual void visitExecute(const QorKalExecuteNode&) = 0;
  virtual void visitUsing(const QorKalUsingNode&) = 0;
  virtual void visitDimension(const QorKalDimensionNode&) = 0;
  virtual void visitAssert(const QorKalAssertNode&) = 0;
  virtual void visitPiece(const QorKalPieceNode&) = 0;
  virtual void visitOffset(const QorKalOffsetNode&) = 0;
  virtual void visitConstraints(const QorKalConstraintsNode&) = 0;
  virtual void visitReference(const QorKalReferenceNode&) = 0;
  virtual void visitId(const QorKalIdNode&) = 0;
};

// Visits every child of a composite node unless a kind is overridden.
class QorKalDefaultAstVisitor : public QorKalAstVisitor {
 public:
  void visitComposite(const QorKalCompositeNode& n) override { n.acceptVisitorDeep(*this); }
  void visitRoot(const QorKalRootNode& n) override;
  void visitTemplate(const QorKalTemplateNode& n) override;
  void visitType(const QorKalTypeNode&) override {}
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
  void visitExecute(const QorKalExecuteNode&) override {}
  void visitUsing(const QorKalUsingNode&) override {}
  void visitDimension(const QorKalDimensionNode& n) override;
  void visitAssert(const QorKalAssertNode& n) override;
  void visitPiece(const QorKalPieceNode& n) override;
  void visitOffset(const QorKalOffsetNode& n) override;
  void visitConstraints(const QorKalConstraintsNode& n) override;
  void visitReference(const QorKalReferenceNode& n) override;
  void visitId(const QorKalIdNode&) override {}
};

#define KAL_NODE_ACCEPT void acceptVisitor(QorKalAstVisitor& v) const override

// ---- leaves ----

class QorKalNopNode : public QorKalNode {
 public:
  using QorKalNode::QorKalNode;
  void acceptVisitor(QorKalAstVisitor&) const override {}  // invisible to visitors
};

class QorKalIncludeNode : public QorKalNopNode {
 public:
  QorKalIncludeNode(QorEnvI* env, const char* fileName);
  const char* getFileName() const { return _fileName; }

 private:
  const char* _fileName;
};

class QorKalUsingNode : public QorKalNode {
 public:
  QorKalUsingNode(QorEnvI* env, const char* algorithm) : QorKalNode(env), _algorithm(algorithm) {}
  KAL_NODE_ACCEPT;
  const char* getAlgorithm() const { return _algorithm; }  // "VORAX" or "CP"

 private:
  const char* _algorithm;
};

class QorKalIdNode : public QorKalNode {
 public:
  QorKalIdNode(QorEnvI* env, const char* id);
  KAL_NODE_ACCEPT;
  const char* getId() const { return _id; }  // interned

 private:
  const char* _id;
};

// ---- composites ----

class QorKalRootNode : public QorKalFixedCompositeNode {
 public:
  QorKalRootNode(QorEnvI* env, QorKalNode* declarations) : QorKalFixedCompositeNode(env, declarations) {}
  KAL_NODE_ACCEPT;
  QorKalCompositeNode* getDeclarations() const { return static_cast<QorKalCompositeNode*>(getNodeInternal(0)); }

  int algorithmType = 1;  // 1 default MIP, 2 VORAX, 3 CP
  int objectiveType = 0;  // 0 none, 1 simple, 2 other
  const QorKalSrcLoc* objectiveLocation = nullptr;
  bool hasMain = false;
  bool nonLinear = false;
};

class QorKalTemplateNode : public QorKalDynamicCompositeNode {
 public:
  using QorKalDynamicCompositeNode::QorKalDynamicCompositeNode;
  ~QorKalTemplateNode() override;
  KAL_NODE_ACCEPT;
  QorKalIdNode* getName() const { return _name; }
  void setName(QorKalIdNode* name);

 private:
  QorKalIdNode* _name = nullptr;
};

class QorKalTypeNode : public QorKalFixedCompositeNode {
 public:
  // A built-in type named in the source.
  QorKalTypeNode(QorEnvI* env, QorKalTypeCode code);
  ~QorKalTypeNode() override;
  KAL_NODE_ACCEPT;
  QorKalTypeCode getTypeCode() const { return _code; }
  const QorKalType* getType() const { return _type; }
  // Set by the type checker; with a deleter the node owns the type.
  void setType(const QorKalType* t) { _type = t; }
  void setOwnedType(QorKalType* t, void (*destroy)(QorKalType*));

 protected:
  QorKalTypeNode(QorEnvI* env, QorKalNode* c0);
  QorKalTypeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1);

 private:
  QorKalTypeCode _code = QorKalTypeCode::NONE;
  const QorKalType* _type = nullptr;
  QorKalType* _ownedType = nullptr;
  void (*_destroyType)(QorKalType*) = nullptr;
};

class QorKalTypeUsageNode : public QorKalTypeNode {
 public:
  QorKalTypeUsageNode(QorEnvI* env, QorKalIdNode* id) : QorKalTypeNode(env, (QorKalNode*)id) {}
  KAL_NODE_ACCEPT;
  QorKalIdNode* getIdNode() const { return (QorKalIdNode*)getNode(0); }
};

class QorKalArrayTypeNode : public QorKalTypeNode {
 public:
  QorKalArrayTypeNode(QorEnvI* env, QorKalTypeNode* item, QorKalTypeNode* index)
      : QorKalTypeNode(env, item, index) {}
  KAL_NODE_ACCEPT;
  QorKalTypeNode* getItemType() const { return (QorKalTypeNode*)getNode(0); }
  QorKalTypeNode* getIndexType() const { return (QorKalTypeNode*)getNode(1); }
};

class QorKalSetTypeNode : public QorKalTypeNode {
 public:
  QorKalSetTypeNode(QorEnvI* env, QorKalTypeNode* item, int modifier)
      : QorKalTypeNode(env, (QorKalNode*)item), _modifier(modifier) {}
  KAL_NODE_ACCEPT;
  QorKalTypeNode* getItemType() const { return (QorKalTypeNode*)getNode(0); }
  int getModifier() const { return _modifier; }  // 0 none, 1 ordered, 2 sorted, 3 reversed

 private:
  int _modifier;
};

class QorKalVariableDeclaratorNode : public QorKalDynamicCompositeNode {
 public:
  QorKalVariableDeclaratorNode(QorEnvI* env, QorKalIdNode* id) : QorKalDynamicCompositeNode(env) { addNode(id); }
  QorKalIdNode* getIdNode() const { return (QorKalIdNode*)getNode(0); }
  QorKalCompositeNode* getDimensions() const {
    return getSize() > 1 ? (QorKalCompositeNode*)getNodeInternal(1) : nullptr;
  }
  bool hasReferences() const { return getSize() > 2 && getNodeInternal(2); }
  QorKalCompositeNode* getReferences() const { return hasReferences() ? (QorKalCompositeNode*)getNodeInternal(2) : nullptr; }
};

class QorKalDimensionNode : public QorKalFixedCompositeNode {
 public:
  QorKalDimensionNode(QorEnvI* env, QorKalNode* child, bool qualifier, bool compat)
      : QorKalFixedCompositeNode(env, child), _qualifier(qualifier), _compat(compat) {}
  KAL_NODE_ACCEPT;
  bool isQualifier() const { return _qualifier; }
  bool isCompat() const { return _compat; }

 private:
  bool _qualifier, _compat;
};

class QorKalReferenceNode : public QorKalFixedCompositeNode {
 public:
  QorKalReferenceNode(QorEnvI* env, QorKalNode* ids, QorKalIdNode* set) : QorKalFixedCompositeNode(env, ids, (QorKalNode*)set) {}
  KAL_NODE_ACCEPT;
};

class QorKalIntervalPropsNode : public QorKalFixedCompositeNode {
 public:
  QorKalIntervalPropsNode(QorEnvI* env, QorKalNode* presence, QorKalNode* range, QorKalNode* size,
                          QorKalNode* intensity)
      : QorKalFixedCompositeNode(env, presence, range, size, intensity) {}
  KAL_NODE_ACCEPT;
};

class QorKalConstraintsNode : public QorKalFixedCompositeNode {
 public:
  QorKalConstraintsNode(QorEnvI* env, QorKalNode* list) : QorKalFixedCompositeNode(env, list) {}
  KAL_NODE_ACCEPT;
};

class QorKalConstraintNode : public QorKalFixedCompositeNode {
 public:
  using QorKalFixedCompositeNode::QorKalFixedCompositeNode;
  KAL_NODE_ACCEPT;
  QorKalExpressionNode* getExpressionNode() const { return (QorKalExpressionNode*)getNode(0); }
};

class QorKalAssertNode : public QorKalFixedCompositeNode {
 public:
  QorKalAssertNode(QorEnvI* env, QorKalExpressionNode* e) : QorKalFixedCompositeNode(env, (QorKalNode*)e) {}
  KAL_NODE_ACCEPT;
};

class QorKalObjectiveNode : public QorKalFixedCompositeNode {
 public:
  QorKalObjectiveNode(QorEnvI* env, QorKalExpressionNode* e, bool minimize)
      : QorKalFixedCompositeNode(env, (QorKalNode*)e), _minimize(minimize) {}
  KAL_NODE_ACCEPT;
  bool isMinimize() const { return _minimize; }

 private:
  bool _minimize;
};

class QorKalQualifierNode : public QorKalFixedCompositeNode {
 public:
  // [0] pattern, [1] collection, [2] filter (only when written)
  QorKalQualifierNode(QorEnvI* env, QorKalNode* pattern, QorKalNode* collection, QorKalNode* filter, bool simple);
  KAL_NODE_ACCEPT;
  bool isSimple() const { return _simple; }
  bool hasFilter() const { return getSize() > 2 && getNodeInternal(2); }

 private:
  bool _simple;
};

class QorKalSequenceQualifierNode : public QorKalQualifierNode {
 public:
  QorKalSequenceQualifierNode(QorEnvI* env, QorKalNode* locations, QorKalNode* collection, QorKalNode* filter,
                              bool ordered)
      : QorKalQualifierNode(env, locations, collection, filter, false), _ordered(ordered) {}
  KAL_NODE_ACCEPT;
  bool isOrdered() const { return _ordered; }

 private:
  bool _ordered;
};

class QorKalPatternNode : public QorKalFixedCompositeNode {
 public:
  QorKalPatternNode(QorEnvI* env, QorKalExpressionNode* e) : QorKalFixedCompositeNode(env, (QorKalNode*)e) {}
  KAL_NODE_ACCEPT;
};

class QorKalPieceNode : public QorKalFixedCompositeNode {
 public:
  QorKalPieceNode(QorEnvI* env, QorKalNode* slope, QorKalNode* breakpoint)
      : QorKalFixedCompositeNode(env, slope, breakpoint) {}
};

class QorKalStepNode : public QorKalFixedCompositeNode {
 public:
  QorKalStepNode(QorEnvI* env, QorKalNode* value, QorKalNode* breakpoint)
      : QorKalFixedCompositeNode(env, value, breakpoint) {}
};

class QorKalOffsetNode : public QorKalFixedCompositeNode {
 public:
  QorKalOffsetNode(QorEnvI* env, QorKalNode* a, QorKalNode* b) : QorKalFixedCompositeNode(env, a, b) {}
};

// ---- declarations ----

class QorKalLocalIdentifierNode : public QorKalFixedCompositeNode {
 public:
  using QorKalFixedCompositeNode::QorKalFixedCompositeNode;
  ~QorKalLocalIdentifierNode() override;
  virtual QorKalIdNode* getIdNodeOrNull() const = 0;
  // Records t as the type; with a deleter the node owns it.
  virtual void setType(const QorKalType* t, void (*destroy)(QorKalType*) = nullptr);
  virtual const QorKalType* getType() const;
  virtual bool isInitialized() const { return false; }
  virtual QorKalExpressionNode* getInit() const;
  virtual bool isUninitialized() const { return false; }
  virtual bool isDecisionVariable() const { return false; }
  virtual bool isDecisionExpression() const { return false; }
  virtual bool isParameter() const { return false; }
  virtual bool isType() const { return false; }
  virtual bool isExecute() const { return false; }
  const QorKalType* getTypeOrNull() const { return _type; }
  // The type under which the element is known by name (made once, owned).
  const QorKalType* getNamedType() const;
  const QorKalType* getNamedTypeOrNull() const { return _namedType; }

 private:
  const QorKalType* _type = nullptr;
  mutable QorKalType* _namedType = nullptr;
  QorKalType* _ownedType = nullptr;
  void (*_destroyType)(QorKalType*) = nullptr;
};

class QorKalLocalVarNode : public QorKalLocalIdentifierNode {
 public:
  using QorKalLocalIdentifierNode::QorKalLocalIdentifierNode;
  KAL_NODE_ACCEPT;
  QorKalIdNode* getIdNodeOrNull() const override;
  const QorKalType* getType() const override;
  QorKalTypeNode* getTypeNode() const { return (QorKalTypeNode*)getNode(0); }
  QorKalVariableDeclaratorNode* getDeclarator() const { return (QorKalVariableDeclaratorNode*)getNode(1); }
  QorKalCompositeNode* getDimensions() const { return getDeclarator()->getDimensions(); }
  QorKalCompositeNode* getReferences() const { return getDeclarator()->getReferences(); }
  // A state function declared with a transition matrix.
  bool hasTransition() const { return getSize() > 2 && getNodeInternal(2); }
};

class QorKalUninitializedVarNode : public QorKalLocalVarNode {
 public:
  using QorKalLocalVarNode::QorKalLocalVarNode;
  bool isUninitialized() const override { return true; }
};

class QorKalInitializedVarNode : public QorKalLocalVarNode {
 public:
  using QorKalLocalVarNode::QorKalLocalVarNode;
  bool isInitialized() const override { return true; }
  QorKalExpressionNode* getInit() const override { return (QorKalExpressionNode*)getNode(2); }
};

class QorKalParameterNode : public QorKalLocalVarNode {
 public:
  using QorKalLocalVarNode::QorKalLocalVarNode;
  bool isParameter() const override { return true; }
};

class QorKalDecisionVarNode : public QorKalLocalVarNode {
 public:
  using QorKalLocalVarNode::QorKalLocalVarNode;
  bool isDecisionVariable() const override { return true; }
  bool isInitialized() const override { return getSize() > 3 && getNodeInternal(3); }
  QorKalExpressionNode* getInit() const override { return (QorKalExpressionNode*)getNode(3); }
};

class QorKalDecisionExprNode : public QorKalLocalVarNode {
 public:
  using QorKalLocalVarNode::QorKalLocalVarNode;
  bool isInitialized() const override { return true; }
  bool isDecisionVariable() const override { return true; }
  bool isDecisionExpression() const override { return true; }
  QorKalExpressionNode* getInit() const override { return (QorKalExpressionNode*)getNode(2); }
};

class QorKalTupleComponentNode : public QorKalLocalVarNode {
 public:
  QorKalTupleComponentNode(QorEnvI* env, QorKalNode* type, QorKalNode* declarator, bool key)
      : QorKalLocalVarNode(env, type, declarator), _key(key) {}
  bool isKey() const { return _key; }

 private:
  bool _key;
};

class QorKalTupleDeclarationNode : public QorKalLocalIdentifierNode {
 public:
  QorKalTupleDeclarationNode(QorEnvI* env, QorKalIdNode* id, QorKalNode* components)
      : QorKalLocalIdentifierNode(env, (QorKalNode*)id, components) {}
  KAL_NODE_ACCEPT;
  QorKalIdNode* getIdNodeOrNull() const override { return (QorKalIdNode*)getNodeInternal(0); }
  bool isType() const override { return true; }
  QorKalCompositeNode* getComponents() const { return (QorKalCompositeNode*)getNode(1); }
};

class QorKalExecuteNode : public QorKalLocalIdentifierNode {
 public:
  QorKalExecuteNode(QorEnvI* env, QorKalIdNode* name, const char* script, const QorKalSrcLoc* scriptLoc,
                    bool isMain);
  ~QorKalExecuteNode() override;
  KAL_NODE_ACCEPT;
  QorKalIdNode* getIdNodeOrNull() const override { return (QorKalIdNode*)getNodeInternal(0); }
  bool isExecute() const override { return true; }
  const char* getScript() const { return _script; }
  bool isMain() const { return _main; }
  const QorKalSrcLoc& getScriptLoc() const { return _scriptLoc ? *_scriptLoc : QorKalSrcLoc::UNKNOWN; }

 private:
  char* _script;
  bool _main;
  const QorKalSrcLoc* _scriptLoc;
};

#undef KAL_NODE_ACCEPT

// One tree per model source (and one per template, sharing the nodes).
class QorKalAst {
 public:
  explicit QorKalAst(QorEnvI* env) : _env(env) {}
  // A template's tree: starts at the template node, which it does not own.
  QorKalAst(QorEnvI* env, const QorKalTemplateNode& start) : _env(env), _start(&start) {}
  ~QorKalAst();
  QorKalAst(const QorKalAst&) = delete;
  QorKalAst& operator=(const QorKalAst&) = delete;

  QorEnvI* getEnv() const { return _env; }
  void setRoot(QorKalRootNode* root);
  QorKalRootNode* getRoot() const { return _root; }
  const QorKalNode* getStartNode() const { return _start; }
  void acceptVisitor(QorKalAstVisitor& v) const {
    if (_start) _start->acceptVisitor(v);
  }

  int getAlgorithmType() const;
  int getObjectiveType() const;
  const QorKalSrcLoc& getObjectiveLocation() const;
  bool hasMain() const;
  bool isNonLinear() const;

  // The element definitions of this tree; with a deleter the tree owns them.
  void setElementDefinitions(QorKalElementDefinitionTable* t, void (*destroy)(QorKalElementDefinitionTable*));
  QorKalElementDefinitionTable* getElementDefinitions() const { return _definitions; }

  // A location of a span in this tree; it lives as long as the tree.
  // The source name must be an interned text.
  const QorKalSrcLoc* makeLoc(int fl, int fc, int ll, int lc, const char* source);

 private:
  std::deque<QorKalSrcLoc> _locations;  // stable addresses, released with the tree
  QorEnvI* _env;
  const QorKalNode* _start = nullptr;
  QorKalRootNode* _root = nullptr;
  QorKalElementDefinitionTable* _definitions = nullptr;
  void (*_destroyDefinitions)(QorKalElementDefinitionTable*) = nullptr;
};
