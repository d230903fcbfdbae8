// Names, declarations, declared types, objectives and asserts.
#include <cstring>

#include "language/messages/messages.h"
#include "language/typecheck/finders.h"
#include "language/typecheck/scope_guard.h"
#include "language/typecheck/type_checker.h"
#include "language/typecheck/type_rules.h"

using T = QorKalType;
using M = QorKalMessages;
using TypeError = QorKalTypeChecker::TypeError;

namespace {
void deleteType(QorKalType* t) { delete t; }

const QorKalExpressionNode* expressionNodeOrNull(const QorKalNode* node) {
  return dynamic_cast<const QorKalExpressionNode*>(node);
}

const QorKalNode* childOrNull(const QorKalCompositeNode& n, long i) {
  return i < n.getSize() ? n.getNodeInternal(i) : nullptr;
}

}  // namespace

// ------------------------------------------------------------ names

const QorKalType* QorKalTypeChecker::findVariableType(const char* name) {
  const QorKalType* found = nullptr;
  if (!scope->patternType) {
    if (!scope->find(name, found)) throw TypeError(M::CHECKER_NAME_UNKNOWN, name);
    const QorKalType* t = scope->get(name);
    if (t == &T::VOID_TYPE) throw TypeError(M::CHECKER_NO_VARIABLE, name);
    return t;
  }
  bool declare;
  if (scope->has(name)) {
    if (!scope->patternIsTuple) throw TypeError(M::CHECKER_NO_SLICING, name);
    declare = false;
  } else if (!scope->find(name, found)) {
    declare = true;
  } else if (scope->patternIsTuple) {
    declare = true;
  } else {
    bool forall = false;
    for (Scope* s = scope; s; s = s->parent)
      if (s->inForall) forall = true;
    declare = scope->existsAtRoot(name) || forall;
  }
  if (declare) {
    scope->table[name] = scope->patternType;
    recordQualifiers(name, scope->patternType);
  }
  const QorKalType* t = scope->get(name);
  if (t->isDecisionVariable()) throw TypeError(M::CHECKER_DECISIONVAR_ILLEGAL_USE, name);
  // A tuple pattern may bind a set-valued field of the tuple.
  const bool setField = t->isSet() && scope->patternIsTuple;
  if (t->isSchema() || (t->isSet() && !setField) || t == &T::VOID_TYPE)
    throw TypeError(M::CHECKER_NO_FORMAL_PARAMETER, name, GetTypeName(t->getTargetType()));
  return t;
}

void QorKalTypeChecker::visitLocation(const QorKalLocationExpression& e) {
  const char* name = e.getId();
  const QorKalType* t = findVariableType(name);
  recordType(e, t);
  currentType = t;
  if (t->isDecisionVariable()) {
    const QorKalElementDefinitionI* d = elementDefinitions->getElementDefinitionOrNull(name);
    if (!d) throw TypeError(M::CHECKER_NAME_UNKNOWN, name);
    if (d->isDecisionExpression()) {
      if (inObjective && d->getKind() != QorKalElementDefinitionType::ARRAY)
        const_cast<QorKalDecisionExprDefinitionI*>(d->asDecisionExpression())->setUsedInObjective();
      if (usedDefinitions) usedDefinitions->push_back(d);
    }
  }
}

void QorKalTypeChecker::visitLiteral(const QorKalLiteralExpression& e) {
  const QorKalType* t = e.getTypeOrNull();
  if (!t) throw QorKalAssertFailed(__FILE__, __LINE__);
  currentType = t;
}

const QorKalSchemaType& QorKalTypeChecker::findSchema(const char* name) {
  const QorKalType* found = nullptr;
  if (!scope->find(name, found)) throw TypeError(M::CHECKER_TYPE_UNKNOWN, name);
  const QorKalType* t = scope->get(name);
  if (!t->isSchema()) throw TypeError(M::CHECKER_NO_TYPE, GetTypeName(t->getTargetType()));
  return *t->asSchema();
}

void QorKalTypeChecker::visitTypeUsage(const QorKalTypeUsageNode& n) {
  const QorKalSchemaType& schema = findSchema(n.getIdNode()->getId());
  if (!schema.getTupleType()) throw QorKalAssertFailed(__FILE__, __LINE__);
  const_cast<QorKalTypeUsageNode&>(n).setType(schema.getTupleType());
  currentType = schema.getTupleType();
}

void QorKalTypeChecker::declareIdentifier(const QorKalLocalIdentifierNode& node, bool withType) {
  try {
    const QorKalIdNode* id = node.getIdNodeOrNull();
    if (!id) throw QorKalAssertFailed(__FILE__, __LINE__);
    const char* name = id->getId();
    if (scope->has(name)) throw TypeError(M::CHECKER_NAME_EXISTS, name);
    scope->table[name] = withType ? node.getType() : nullptr;
  } catch (TypeError& error) {
    if (!error.getLoc()) error.setLoc(node.getLoc());
    throw;
  }
}

// ------------------------------------------------------------ declared types

void QorKalTypeChecker::visitArrayType(const QorKalArrayTypeNode& n) {
  pollAbort();
  const QorKalType* item = typeOfNode(*n.getItemType());
  QorKalTypeRules::checkArrayItemType(*item, n);
  const QorKalType* index = typeOfNode(*n.getIndexType());
  QorKalTypeRules::checkIndexer(*index);
  QorKalArrayType* array = newArrayType(item, index);
  const_cast<QorKalArrayTypeNode&>(n).setOwnedType(array, deleteType);
  currentType = array;
}

void QorKalTypeChecker::visitSetType(const QorKalSetTypeNode& n) {
  pollAbort();
  const QorKalType* item = typeOfNode(*n.getItemType());
  QorKalTypeRules::checkSetItemType(*item, n);
  auto modifier = static_cast<QorKalSetType::Modifier>(n.getModifier());
  QorKalSetType* set = newSetType(item, modifier);
  const_cast<QorKalSetTypeNode&>(n).setOwnedType(set, deleteType);
  currentType = set;
  if ((modifier == QorKalSetType::SORTED || modifier == QorKalSetType::REVERSED) && item->isTuple()) {
    const QorKalTupleType* tuple = item->asTuple();
    const QorKalTupleType* key = tuple->getKeyType() ? tuple->getKeyType() : tuple;
    bool criterion = false;
    for (long i = 0; i < key->getComponentCount(); ++i)
      if (!key->getComponentType(i)->isCollection()) criterion = true;
    if (!criterion) {
      TypeError error(M::CHECKER_NO_SORT_CRITERION, item->getId());
      error.setLoc(n.getLoc());
      throw error;
    }
  }
}

const QorKalNamedType* QorKalTypeChecker::getType(const QorKalLocalVarNode& node, long& generic) {
  generic = 0;
  auto& n = const_cast<QorKalLocalVarNode&>(node);
  visitNode(*node.getTypeNode());
  const QorKalType* t = node.getTypeNode()->getType();
  if (!t) throw QorKalAssertFailed(__FILE__, __LINE__);
  auto fail = [&](const QorKalMessages::Key& key) {
    TypeError error(key, t->getId());
    error.setLoc(node.getLoc());
    throw error;
  };
  const QorKalType* declared = t;
  if (node.isDecisionExpression()) {
    if (*t == T::INT && t->isInt())
      declared = &T::DEXPR_INT;
    else if (*t == T::FLOAT && t->isFloat())
      declared = &T::DEXPR_FLOAT;
    else
      fail(M::CHECKER_NO_DEXPR_TYPE);
  } else if (node.isDecisionVariable()) {
    if (t == &T::INT)
      declared = &T::DVAR_INT;
    else if (t == &T::FLOAT)
      declared = &T::DVAR_FLOAT;
    else if (t == &T::BOOLEAN)
      declared = &T::DVAR_BOOLEAN;
    else if (t == &T::INT_PLUS)
      declared = &T::DVAR_INT_PLUS;
    else if (t == &T::FLOAT_PLUS)
      declared = &T::DVAR_FLOAT_PLUS;
    else if (t == &T::INTERVAL)
      declared = &T::DVAR_INTERVAL;
    else if (t == &T::SEQUENCE)
      declared = &T::DVAR_SEQUENCE;
    else
      fail(M::CHECKER_NO_DVAR_TYPE);
  } else if (t == &T::BOOLEAN || t == &T::INT_PLUS || t == &T::FLOAT_PLUS) {
    fail(M::CHECKER_DVAR_TYPE_ONLY);
  }
  if (declared != t) n.setType(declared);
  const QorKalCompositeNode* dimensions = node.getDimensions();
  if (dimensions && dimensions->getSize() > 0) {
    const QorKalType* item = declared->isArray() ? declared->asArray()->getTargetItemType() : declared;
    DimensionsTypeVisitor visitor(*this);
    visitor.run(*dimensions);
    QorKalArrayType* built = nullptr;
    for (auto it = visitor.indexTypes.rbegin(); it != visitor.indexTypes.rend(); ++it) {
      QorKalArrayType* array = new QorKalArrayType(env, built ? built : item, *it);
      if (built) array->setOwnedItemType(built);
      built = array;
    }
    built->init();
    if (declared->isArray()) {
      try {
        QorKalTypeRules::check(*built, *declared, node);
      } catch (...) {
        delete built;
        throw;
      }
    }
    generic = visitor.generic;
    n.setType(built, deleteType);
    declared = built;
  }
  // The node makes and owns the type its element is known by.
  if (auto* named = dynamic_cast<const QorKalNamedType*>(node.getNamedType())) return named;
  auto* named = new QorKalNamedType(env, *declared, node.getIdNodeOrNull()->getId());
  elementDefinitions->adoptType(named);
  return named;
}

void QorKalTypeChecker::visitIntervalProps(const QorKalIntervalPropsNode& n) {
  pollAbort();
  if (const QorKalNode* presence = childOrNull(n, 0)) {
    const QorKalType* t = typeOfNode(*presence);
    QorKalTypeRules::check2(T::BOOLEAN, T::INT, *t, *presence);
  }
  if (const QorKalNode* range = childOrNull(n, 1)) {
    const QorKalType* t = typeOfNode(*range);
    QorKalTypeRules::check(T::RANGE_INT, *t, *range);
  }
  if (const QorKalNode* size = childOrNull(n, 2)) {
    const QorKalType* t = typeOfNode(*size);
    QorKalTypeRules::check2(T::RANGE_INT, T::INT, *t, *size);
    if (t->isBoolean()) {
      TypeError error(M::CHECKER_ASSIGN_TYPE, T::INT.getId(), t->getId());
      error.setLoc(size->getLoc());
      throw error;
    }
  }
  if (const QorKalNode* intensity = childOrNull(n, 3)) {
    const QorKalType* t = typeOfNode(*intensity);
    QorKalTypeRules::check(T::STEP_FUNCTION, *t, *intensity);
  }
}

// ------------------------------------------------------------ declarations

bool QorKalTypeChecker::makesDefinition() const {
  return scope->parent == nullptr || elementDefinitions->getParent() != nullptr;
}

void QorKalTypeChecker::visitLocalVar(const QorKalLocalVarNode& node) {
  pollAbort();
  const QorKalIdNode* id = node.getIdNodeOrNull();
  if (!id) throw QorKalAssertFailed(__FILE__, __LINE__);
  const char* name = id->getId();
  if (node.isParameter() && scope->getEffectivePhase() != PRE_DATA) {
    TypeError error(M::CHECKER_EXTERNAL_DATA_TOO_LATE, name);
    error.setLoc(node.getLoc());
    throw error;
  }
  try {
    declareIdentifier(node, false);
    checkLocalVar(node, name);
  } catch (TypeError& error) {
    auto& n = const_cast<QorKalLocalVarNode&>(node);
    if (!n.getTypeOrNull()) n.setType(&T::ERROR_TYPE);
    expandedName = nullptr;
    expandedDefinition = nullptr;
    usedDefinitions.reset();
    referencingDefinition = nullptr;
    report(error, node.getLoc());
  }
}

void QorKalTypeChecker::checkLocalVar(const QorKalLocalVarNode& node, const char* name) {
  bool definitionMade = makesDefinition();
  unsigned phase = scope->getEffectivePhase();
  ScopeGuard guard(*this);
  Scope& local = guard.scope();
  bool engine = node.isDecisionExpression() || (node.isDecisionVariable() && node.isInitialized());
  if (engine)
    setEngineFunctionContext(0);
  else
    setEvalFunctionContext();
  long generic = 0;
  const QorKalNamedType* named = getType(node, generic);
  const QorKalType* declared = &named->getTarget();
  const QorKalType* target = generic && declared->isArray() ? declared->asArray()->getTargetItemType() : declared;
  if (node.isParameter()) {
    const QorKalType* item = declared->isArray() ? declared->asArray()->getTargetItemType() : declared;
    if (item->isRange() || item->isConstraint()) {
      TypeError error(M::CHECKER_EXTERNAL_DATA_TYPE, GetTypeName(*declared));
      error.setLoc(node.getLoc());
      throw error;
    }
  }
  scope->parent->setIntern(name, named);
  local.declaredName = name;

  QorKalElementDefinitionI* definition = nullptr;
  if (definitionMade) {
    if (declared->isFunction() && functionTable->exists(name))
      warn(M::CHECKER_FUNCTION_NAME_EXISTS, name, node.getLoc());
    definition = const_cast<QorKalElementDefinitionI*>(static_cast<const QorKalElementDefinitionI*>(
        elementDefinitions->addElementDefinition(*named, node.getLocOrNull(), node.isParameter(),
                                                 phase == POST_PROCESSING)));
    if (node.isDecisionExpression()) {
      ExpandableGoalFinder finder;
      if (node.getInit()) node.getInit()->getExpression()->acceptVisitor(finder);
      if (finder.expandable) expandedName = name;
      usedDefinitions = std::make_unique<QorKalDefinitionList>();
      const QorKalElementDefinitionI* d = definition;
      if (d->getKind() == QorKalElementDefinitionType::ARRAY) d = d->asArray()->getItem();
      expandedDefinition = const_cast<QorKalDecisionExprDefinitionI*>(QorKalDefinitionCast<const QorKalDecisionExprDefinitionI>(d));
    }
    if (declared->isArray())
      FindSimpleRangeIndexers(*elementDefinitions, static_cast<QorKalArrayDefinitionI&>(*definition),
                              node.getDimensions());
    if (node.getDeclarator()->hasReferences()) {
      const QorKalType* item = nullptr;
      if (declared->isSet()) item = declared->asSet()->getItemType();
      if (declared->isArray()) item = declared->asArray()->getTargetItemType();
      bool referable = false;
      if (item && item->isTuple()) {
        const QorKalTupleType* tuple = item->asTuple();
        for (long i = 0; i < tuple->getComponentCount(); ++i) {
          const QorKalType* c = tuple->getComponentType(i);
          if (c->isTuple() || c->isPrimitive()) referable = true;
        }
      }
      if (!referable) throw TypeError(M::CHECKER_NO_REFERENCE_TYPE, GetTypeName(*declared));
      referencingDefinition = definition;
      referencingNode = &node;
      local.declaredName = nullptr;
      try {
        const QorKalCompositeNode* references = node.getReferences();
        for (long i = 0; i < references->getSize(); ++i) visitNode(*references->getNode(i));
      } catch (...) {
        referencingDefinition = nullptr;
        referencingNode = nullptr;
        throw;
      }
      local.declaredName = name;
      referencingDefinition = nullptr;
      referencingNode = nullptr;
    }
    if (outlineListener && !elementDefinitions->getParent()) outlineListener->notifyElementDefinition(*definition);
  }

  if (node.isInitialized() && node.getInit()) {
    const QorKalExpressionNode* init = node.getInit();
    const QorKalType* initType;
    if (declared->isCumulFunction() ||
        (declared->isArray() && declared->asArray()->getTargetItemType()->isCumulFunction())) {
      ScopeGuard engineScope(*this);
      setEngineFunctionContext(0);
      initType = typeOfNode(*init);
    } else {
      initType = typeOfNode(*init);
    }
    if (node.getDeclarator()->hasReferences()) {
      if (generic && target->isTuple()) {
        QorKalTypeRules::checkIndexing(*declared, *target);
      } else if (initType->isCollection() && initType->asCollection()->getItemType()->isTuple()) {
        QorKalTypeRules::checkIndexing(*declared, *initType->asCollection()->getItemType());
      } else if (initType->isCollection()) {
        QorKalTypeRules::check(*declared, *initType, node);
      }
    } else {
      QorKalTypeRules::check(*target, *initType, node);
      if (target->isDecisionVariable() && !target->isDecisionExpression())
        QorKalTypeRules::checkDVar(*target, *initType, node);
    }
    if (target->isTuple() || target->isSet() || target->isArray()) {
      ReplaceTypeVisitor replace(*target);
      init->getExpression()->acceptVisitor(replace);
      const_cast<QorKalExpression*>(init->getExpression())->replaceType(*target);
    }
    if (node.isDecisionExpression()) {
      expandedName = nullptr;
      expandedDefinition = nullptr;
      if (usedDefinitions && !usedDefinitions->empty() && definition) {
        const QorKalElementDefinitionI* d = definition;
        if (d->getKind() == QorKalElementDefinitionType::ARRAY) d = d->asArray()->getItem();
        if (auto* dexpr = const_cast<QorKalDecisionExprDefinitionI*>(
                QorKalDefinitionCast<const QorKalDecisionExprDefinitionI>(d)))
          dexpr->setUsed(*usedDefinitions);
      }
      usedDefinitions.reset();
    }
    if (declared->isRange() && definition && definition->getKind() == QorKalElementDefinitionType::RANGE) {
      SimpleRangeFinder finder(*elementDefinitions, static_cast<QorKalRangeDefinitionI&>(*definition));
      init->getExpression()->acceptVisitor(finder);
    }
  } else if (node.isDecisionVariable()) {
    // An array of variables is checked by its item type.
    target = declared->isArray() ? declared->asArray()->getTargetItemType() : declared;
    QorKalTypeRules::checkDecisionVariable(getEngineFunctionContext(), *target, node);
    if (const QorKalNode* domain = childOrNull(node, 2)) {
      ScopeGuard domainScope(*this);
      if (target->isSequence()) setEngineFunctionContext(0);
      const QorKalType* domainType = typeOfNode(*domain);
      QorKalTypeRules::checkDomain(*target, *domainType, *domain);
    } else if (const QorKalNode* props = childOrNull(node, 4)) {
      visitNode(*props);
    }
    if (const QorKalNode* types = childOrNull(node, 5)) {
      QorKalTypeRules::check(T::DVAR_SEQUENCE, *target, node);
      const QorKalType* t = typeOfNode(*types);
      QorKalTypeRules::check(T::INT_ARRAY, *t, *types);
    }
  } else if (node.hasTransition()) {
    const QorKalNode* matrix = node.getNodeInternal(2);
    const QorKalType* t = typeOfNode(*matrix);
    QorKalTypeRules::check(*functionTable->transitionSetType, *t, *matrix);
  }
  currentType = declared;
  local.declaredName = nullptr;
}

void QorKalTypeChecker::visitReference(const QorKalReferenceNode& n) {
  const QorKalIdNode* referencedId = dynamic_cast<const QorKalIdNode*>(n.getNode(1));
  if (!referencedId) throw QorKalAssertFailed(__FILE__, __LINE__);
  const char* referencedName = referencedId->getId();
  const QorKalType* r = findVariableType(referencedName);
  const QorKalType* referencedItem = nullptr;
  if (r->isSet()) {
    const QorKalType* item = r->asSet()->getItemType();
    if (item->isTuple() || item->isPrimitive()) referencedItem = item;
  } else if (r->isRange() && r->asRange()->getItemType()->isInt()) {
    referencedItem = r->asRange()->getItemType();
  }
  if (!referencedItem) throw TypeError(M::CHECKER_NO_REFERENCEABLE_TYPE, GetTypeName(r->getTargetType()));
  const QorKalType* declared = findVariableType(referencingDefinition->getName());
  const QorKalType* item = declared->isSet() ? declared->asSet()->getItemType()
                                             : declared->asArray()->getTargetItemType();
  const QorKalTupleType* tuple = item->asTuple();
  const QorKalElementDefinitionI* referenced = elementDefinitions->getElementDefinitionOrNull(referencedName);
  const QorKalCompositeNode* components = dynamic_cast<const QorKalCompositeNode*>(n.getNode(0));
  if (!components) throw QorKalAssertFailed(__FILE__, __LINE__);
  for (long i = 0; i < components->getSize(); ++i) {
    const QorKalIdNode* component = dynamic_cast<const QorKalIdNode*>(components->getNode(i));
    if (!component) continue;
    const char* componentName = component->getId();
    if (!tuple->hasComponent(componentName))
      throw TypeError(M::CHECKER_NO_REFERENCE_COMPONENT, componentName, GetTypeName(*tuple));
    long index = tuple->getComponentIndex(componentName);
    const QorKalType* componentType = tuple->getComponentType(index);
    if (!componentType->isAssignableFrom(*referencedItem))
      throw TypeError(M::CHECKER_REFERENCE_MISMATCH, componentName, GetTypeName(*componentType),
                      GetTypeName(*referencedItem));
    const char* stored = QorKalMakeSymbol(env, componentName);
    if (auto* set = QorKalDefinitionCast<QorKalSetDefinitionI>(referencingDefinition))
      set->addReference(stored, referenced);
    else if (auto* array = QorKalDefinitionCast<QorKalArrayDefinitionI>(referencingDefinition))
      array->addReference(stored, referenced);
    else
      throw QorKalInternal("unsupported referring element definition", __FILE__, __LINE__);
    if (componentType->isTuple()) {
      const QorKalType* collection = declared->isSet() ? declared : nullptr;
      if (declared->isArray()) {
        const QorKalType* t = declared;
        while (t->isArray() && t->asArray()->getItemType()->isArray()) t = t->asArray()->getItemType();
        collection = t;
      }
      if (collection) const_cast<QorKalCollectionType*>(collection->asCollection())->setTupleReference(index);
    }
  }
  currentType = &T::VOID_TYPE;
}

void QorKalTypeChecker::visitTupleDeclaration(const QorKalTupleDeclarationNode& node) {
  pollAbort();
  auto* tuple = new QorKalTupleType(env);
  {
    ScopeGuard guard(*this);
    const QorKalCompositeNode* components = node.getComponents();
    for (long i = 0; i < components->getSize(); ++i) {
      auto* component = dynamic_cast<const QorKalTupleComponentNode*>(components->getNode(i));
      if (!component) continue;
      try {
        visitLocalVar(*component);
        const QorKalType* t = component->getTypeOrNull();
        if (!t) t = component->getTypeNode()->getType();
        if (!t) t = &T::ERROR_TYPE;
        if (t == &T::VOID_TYPE) continue;
        bool key = component->isKey();
        bool accepted = false;
        if ((t->isInt() || t->isFloat() || t->isString()) && !t->isDecisionVariable()) accepted = true;
        if (t->isTuple()) accepted = true;
        if (!key && t->isArray()) {
          const QorKalType* item = t->asArray()->getItemType();
          accepted = item->isInt() || item->isFloat();
          if (t->asArray()->getDimensionCount() > 1) accepted = false;
        }
        if (!key && t->isSet()) {
          const QorKalType* item = t->asSet()->getItemType();
          accepted = item->isInt() || item->isFloat() || item->isString();
        }
        if (t == &T::ERROR_TYPE) accepted = false;
        if (!accepted) {
          TypeError error(key ? M::CHECKER_TUPLE_COMPONENT_KEY_TYPE : M::CHECKER_TUPLE_COMPONENT_TYPE,
                          GetTypeName(*t));
          error.setLoc(component->getLoc());
          throw error;
        }
        tuple->addComponent(*t, component->getIdNodeOrNull()->getId(), key ? 1 : 0);
      } catch (TypeError& error) {
        report(error, component->getLoc());
      }
    }
  }
  tuple->close();
  auto* schema = new QorKalSchemaType(tuple);
  auto& n = const_cast<QorKalTupleDeclarationNode&>(node);
  n.setType(schema, deleteType);
  declareIdentifier(node, true);
  if (scope->parent == nullptr || (scope->parent && scope->parent->parent == nullptr && elementDefinitions->getParent())) {
    auto* named = new QorKalNamedType(env, *schema, node.getIdNodeOrNull()->getId());
    elementDefinitions->adoptType(named);
    tuple->setSchemaType(named);
    const QorKalElementDefinitionI* definition = elementDefinitions->addElementDefinition(
        *named, node.getLocOrNull(), 0, scope->getEffectivePhase() == POST_PROCESSING);
    if (outlineListener) outlineListener->notifyElementDefinition(*definition);
  }
  currentType = &T::VOID_TYPE;
}

void QorKalTypeChecker::visitTemplate(const QorKalTemplateNode& node) {
  pollAbort();
  QorKalElementDefinitionTable* enclosing = elementDefinitions;
  const QorKalIdNode* nameNode = node.getName();
  if (nameNode) {
    const char* name = nameNode->getId();
    if (scope->has(name)) {
      TypeError error(M::CHECKER_NAME_EXISTS, name);
      error.setLoc(node.getLoc());
      throw error;
    }
    scope->table[name] = &T::TEMPLATE;
    templateTables.push_back(std::make_unique<QorKalElementDefinitionTable>(env, *enclosing));
    elementDefinitions = templateTables.back().get();
    templateAsts.push_back(std::make_unique<QorKalAst>(env, node));
    const QorKalElementDefinitionI* definition =
        enclosing->addTemplateDefinition(name, node.getLocOrNull(), templateAsts.back().get());
    if (outlineListener) outlineListener->notifyElementDefinition(*definition);
  }
  {
    ScopeGuard guard(*this);
    guard.scope().phase = PRE_DATA;
    try {
      node.acceptVisitorDeep(*this);
      closePreProcessing();
    } catch (...) {
      elementDefinitions = enclosing;
      throw;
    }
  }
  elementDefinitions = enclosing;
}

void QorKalTypeChecker::visitExecute(const QorKalExecuteNode& node) {
  pollAbort();
  unsigned phase = scope->getEffectivePhase();
  if (phase != PRE_DATA && phase != POST_PROCESSING) {
    report(TypeError(M::CHECKER_SCRIPTING_NOT_ALLOWED), node.getLoc());
    currentType = &T::VOID_TYPE;
    return;
  }
  auto& n = const_cast<QorKalExecuteNode&>(node);
  n.setType(&T::VOID_TYPE);
  if (node.getIdNodeOrNull()) declareIdentifier(node, true);
  if (node.isMain()) {
    if (root && root->hasMain) {
      report(TypeError(M::CHECKER_SECOND_MAIN), node.getLoc());
      currentType = &T::VOID_TYPE;
      return;
    }
    if (root) root->hasMain = true;
  }
  if (outlineListener) {
    const char* name = node.isMain() ? "main" : (node.getIdNodeOrNull() ? node.getIdNodeOrNull()->getId() : nullptr);
    outlineListener->notifyExecute(name, node.getLoc());
  }
  if (settings && _scriptSyntaxCheck && node.getScript()) {
    const QorKalSrcLoc& at = node.getScriptLoc().isUnknown() ? node.getLoc() : node.getScriptLoc();
    _scriptSyntaxCheck(*settings, node.getScript(), at.toLocation(ast.getEnv()));
  }
  currentType = &T::VOID_TYPE;
}

// ------------------------------------------------------------ objective and assert

void QorKalTypeChecker::visitObjective(const QorKalObjectiveNode& n) {
  pollAbort();
  unsigned phase = scope->getEffectivePhase();
  if (phase != PRE_DATA && phase != PRE_PROCESSING) {
    report(TypeError(M::CHECKER_OBJECTIVE_TOO_LATE), n.getLoc());
    currentType = &T::VOID_TYPE;
    return;
  }
  closePreData();
  ScopeGuard guard(*this);
  guard.scope().phase = MODELLING;
  setEngineFunctionContext(0);
  inObjective = true;
  const QorKalExpressionNode* objective = expressionNodeOrNull(n.getNode(0));
  try {
    n.acceptVisitorDeep(*this);
    MultiObjectiveFunctionFinder finder;
    objective->getExpression()->acceptVisitor(finder);
    const QorKalType* t = objective->getExpression()->getTypeOrNull();
    if (!t) t = currentType;
    QorKalTypeRules::check(finder.found ? static_cast<const QorKalType&>(T::VOID_TYPE) : T::FLOAT, *t, n);
  } catch (TypeError& error) {
    report(error, n.getLoc());
  } catch (...) {
    inObjective = false;
    throw;
  }
  currentType = &T::VOID_TYPE;
  inObjective = false;
  SimpleGoalFinder goals(*elementDefinitions);
  objective->getExpression()->acceptVisitor(goals);
  bool simple = goals.simple;
  auto apply = [&](const SimpleGoalFinder::Terms& terms, bool minimize) {
    for (const auto& term : terms) {
      if (!term.second) continue;
      const QorKalElementDefinitionI* d = elementDefinitions->getElementDefinitionOrNull(term.second);
      auto* dexpr = const_cast<QorKalDecisionExprDefinitionI*>(QorKalDefinitionCast<const QorKalDecisionExprDefinitionI>(d));
      if (!dexpr) continue;
      if (dexpr->getSimpleGoalCount() < 1) {
        dexpr->setSimpleGoal(term.first, minimize);
      } else {
        dexpr->addSimpleGoalCount();
        simple = false;
      }
    }
  };
  apply(goals.positiveTerms, n.isMinimize());
  apply(goals.negativeTerms, !n.isMinimize());
  if (ast.getRoot()) {
    ast.getRoot()->objectiveType = simple ? 1 : 2;
    ast.getRoot()->objectiveLocation = n.getLocOrNull();
  }
  if (outlineListener) outlineListener->notifyObjective(simple ? 1 : 0, n.isMinimize() ? 1 : 0, n.getLoc());
}

void QorKalTypeChecker::visitAssert(const QorKalAssertNode& n) {
  pollAbort();
  ScopeGuard guard(*this);
  setEvalFunctionContext();
  inAssert = true;
  assertNotified = false;
  try {
    n.acceptVisitorDeep(*this);
  } catch (...) {
    inAssert = false;
    throw;
  }
  inAssert = false;
  if (outlineListener && !assertNotified) outlineListener->notifyAssert(nullptr, n.getLoc());
  const QorKalExpressionNode* e = expressionNodeOrNull(n.getNode(0));
  const QorKalExpression* asserted = e ? e->getExpression() : nullptr;
  // A label names the assertion; what is asserted is the labelled expression.
  while (asserted && asserted->hasLabel()) asserted = static_cast<const QorKalLabeledExpression*>(asserted)->getExpression();
  const QorKalType* t = asserted && asserted->getTypeOrNull() ? asserted->getTypeOrNull() : currentType;
  QorKalTypeRules::check(T::BOOLEAN, *t, n);
}
