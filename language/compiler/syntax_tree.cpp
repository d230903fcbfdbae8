#include "language/compiler/syntax_tree.h"

#include <cstdlib>
#include <cstring>

#include "language/types/type.h"

#define KAL_ACCEPTS(Class, op) \
  void Class::acceptVisitor(QorKalAstVisitor& v) const { v.op(*this); }
KAL_ACCEPTS(QorKalUsingNode, visitUsing)
KAL_ACCEPTS(QorKalIdNode, visitId)
KAL_ACCEPTS(QorKalRootNode, visitRoot)
KAL_ACCEPTS(QorKalTemplateNode, visitTemplate)
KAL_ACCEPTS(QorKalTypeNode, visitType)
KAL_ACCEPTS(QorKalTypeUsageNode, visitTypeUsage)
KAL_ACCEPTS(QorKalArrayTypeNode, visitArrayType)
KAL_ACCEPTS(QorKalSetTypeNode, visitSetType)
KAL_ACCEPTS(QorKalDimensionNode, visitDimension)
KAL_ACCEPTS(QorKalReferenceNode, visitReference)
KAL_ACCEPTS(QorKalIntervalPropsNode, visitIntervalProps)
KAL_ACCEPTS(QorKalConstraintsNode, visitConstraints)
KAL_ACCEPTS(QorKalConstraintNode, visitConstraint)
KAL_ACCEPTS(QorKalAssertNode, visitAssert)
KAL_ACCEPTS(QorKalObjectiveNode, visitObjective)
KAL_ACCEPTS(QorKalSequenceQualifierNode, visitSequenceQualifier)
KAL_ACCEPTS(QorKalPatternNode, visitPattern)
KAL_ACCEPTS(QorKalLocalVarNode, visitLocalVar)
KAL_ACCEPTS(QorKalTupleDeclarationNode, visitTupleDeclaration)
KAL_ACCEPTS(QorKalExecuteNode, visitExecute)
#undef KAL_ACCEPTS

void QorKalQualifierNode::acceptVisitor(QorKalAstVisitor& v) const {
  KAL_TREE_ASSERT(_simple);
  v.visitQualifier(*this);
}

#define KAL_DEFAULT(Class, op) \
  void QorKalDefaultAstVisitor::op(const Class& n) { visitComposite(n); }
KAL_DEFAULT(QorKalRootNode, visitRoot)
KAL_DEFAULT(QorKalTemplateNode, visitTemplate)
KAL_DEFAULT(QorKalTypeUsageNode, visitTypeUsage)
KAL_DEFAULT(QorKalArrayTypeNode, visitArrayType)
KAL_DEFAULT(QorKalSetTypeNode, visitSetType)
KAL_DEFAULT(QorKalLocalVarNode, visitLocalVar)
KAL_DEFAULT(QorKalIntervalPropsNode, visitIntervalProps)
KAL_DEFAULT(QorKalExpressionNode, visitExpression)
KAL_DEFAULT(QorKalConstraintNode, visitConstraint)
KAL_DEFAULT(QorKalObjectiveNode, visitObjective)
KAL_DEFAULT(QorKalQualifierNode, visitQualifier)
KAL_DEFAULT(QorKalSequenceQualifierNode, visitSequenceQualifier)
KAL_DEFAULT(QorKalPatternNode, visitPattern)
KAL_DEFAULT(QorKalTupleDeclarationNode, visitTupleDeclaration)
KAL_DEFAULT(QorKalDimensionNode, visitDimension)
KAL_DEFAULT(QorKalAssertNode, visitAssert)
KAL_DEFAULT(QorKalPieceNode, visitPiece)
KAL_DEFAULT(QorKalOffsetNode, visitOffset)
KAL_DEFAULT(QorKalConstraintsNode, visitConstraints)
KAL_DEFAULT(QorKalReferenceNode, visitReference)
#undef KAL_DEFAULT

QorKalIncludeNode::QorKalIncludeNode(QorEnvI* env, const char* fileName)
    : QorKalNopNode(env), _fileName(kalfront::intern(env, fileName)) {}

QorKalIdNode::QorKalIdNode(QorEnvI* env, const char* id) : QorKalNode(env), _id(kalfront::intern(env, id)) {}

QorKalTemplateNode::~QorKalTemplateNode() { delete _name; }

void QorKalTemplateNode::setName(QorKalIdNode* name) {
  if (_name != name) delete _name;
  _name = name;
}

QorKalTypeNode::QorKalTypeNode(QorEnvI* env, QorKalTypeCode code)
    : QorKalFixedCompositeNode(env), _code(code), _type(kalfront::typeObject(code)) {}
QorKalTypeNode::QorKalTypeNode(QorEnvI* env, QorKalNode* c0) : QorKalFixedCompositeNode(env, c0) {}
QorKalTypeNode::QorKalTypeNode(QorEnvI* env, QorKalNode* c0, QorKalNode* c1) : QorKalFixedCompositeNode(env, c0, c1) {}

QorKalTypeNode::~QorKalTypeNode() {
  if (_ownedType && _destroyType) _destroyType(_ownedType);
}

void QorKalTypeNode::setOwnedType(QorKalType* t, void (*destroy)(QorKalType*)) {
  if (_ownedType && _ownedType != t && _destroyType) _destroyType(_ownedType);
  _ownedType = t;
  _destroyType = destroy;
  _type = t;
}

QorKalQualifierNode::QorKalQualifierNode(QorEnvI* env, QorKalNode* pattern, QorKalNode* collection,
                                         QorKalNode* filter, bool simple)
    : QorKalFixedCompositeNode(env, pattern, collection), _simple(simple) {
  if (filter) addNode(filter);
}

QorKalLocalIdentifierNode::~QorKalLocalIdentifierNode() {
  delete _namedType;
  if (_ownedType && _destroyType) _destroyType(_ownedType);
}

const QorKalType* QorKalLocalIdentifierNode::getNamedType() const {
  if (_namedType) return _namedType;
  const QorKalType* t = getType();
  if (t->getName()) return t;
  QorKalIdNode* id = getIdNodeOrNull();
  KAL_TREE_ASSERT(id);
  _namedType = new QorKalNamedType(getEnv(), *t, kalfront::intern(getEnv(), id->getId()));
  return _namedType;
}

void QorKalLocalIdentifierNode::setType(const QorKalType* t, void (*destroy)(QorKalType*)) {
  if (_ownedType && _ownedType != t && _destroyType) _destroyType(_ownedType);
  _type = t;
  _ownedType = destroy ? const_cast<QorKalType*>(t) : nullptr;
  _destroyType = destroy;
}

const QorKalType* QorKalLocalIdentifierNode::getType() const {
  KAL_TREE_ASSERT(_type);
  return _type;
}

QorKalExpressionNode* QorKalLocalIdentifierNode::getInit() const {
  throw QorKalInternal("pure virtual");
}

QorKalIdNode* QorKalLocalVarNode::getIdNodeOrNull() const {
  auto* d = static_cast<QorKalCompositeNode*>(getNodeInternal(1));
  return d ? static_cast<QorKalIdNode*>(d->getNodeInternal(0)) : nullptr;
}

const QorKalType* QorKalLocalVarNode::getType() const {
  if (const QorKalType* t = getNamedTypeOrNull()) return t;
  if (const QorKalType* t = getTypeOrNull()) return t;
  auto* tn = getSize() > 0 ? static_cast<QorKalTypeNode*>(getNodeInternal(0)) : nullptr;
  KAL_TREE_ASSERT(tn && tn->getType());
  return tn->getType();
}

QorKalExecuteNode::QorKalExecuteNode(QorEnvI* env, QorKalIdNode* name, const char* script,
                                     const QorKalSrcLoc* scriptLoc, bool isMain)
    : QorKalLocalIdentifierNode(env, (QorKalNode*)name),
      _script(strdup(script ? script : "")),
      _main(isMain),
      _scriptLoc(scriptLoc) {}

QorKalExecuteNode::~QorKalExecuteNode() { free(_script); }

QorKalAst::~QorKalAst() {
  delete _root;
  if (_definitions && _destroyDefinitions) _destroyDefinitions(_definitions);
}

void QorKalAst::setRoot(QorKalRootNode* root) {
  _root = root;
  _start = root;
}

int QorKalAst::getAlgorithmType() const { return _root ? _root->algorithmType : 1; }
int QorKalAst::getObjectiveType() const { return _root ? _root->objectiveType : 0; }
const QorKalSrcLoc& QorKalAst::getObjectiveLocation() const {
  return _root && _root->objectiveLocation ? *_root->objectiveLocation : QorKalSrcLoc::UNKNOWN;
}
bool QorKalAst::hasMain() const { return _root && _root->hasMain; }
bool QorKalAst::isNonLinear() const { return _root && _root->nonLinear; }

void QorKalAst::setElementDefinitions(QorKalElementDefinitionTable* t,
                                      void (*destroy)(QorKalElementDefinitionTable*)) {
  _definitions = t;
  _destroyDefinitions = destroy;
}

const QorKalSrcLoc* QorKalAst::makeLoc(int fl, int fc, int ll, int lc, const char* source) {
  // consecutive nodes often share a span (a rule passing its child on)
  if (!_locations.empty()) {
    const QorKalSrcLoc& last = _locations.back();
    if (last.firstLine == fl && last.firstColumn == fc && last.lastLine == ll && last.lastColumn == lc &&
        last.source == source)
      return &last;
  }
  _locations.push_back(QorKalSrcLoc{fl, fc, ll, lc, source});
  return &_locations.back();
}
