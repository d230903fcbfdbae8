#include "language/typecheck/finders.h"

#include <cstring>

#include "language/messages/messages.h"
#include "language/typecheck/type_checker.h"
#include "language/typecheck/type_rules.h"

using T = QorKalType;
using M = QorKalMessages;
using O = QorKalOperator;

namespace {
void giveType(const QorKalExpression& e, const QorKalType& t) {
  auto& x = const_cast<QorKalExpression&>(e);
  if (x.getTypeOrNull())
    x.replaceType(t);
  else
    x.setType(&t);
}
}  // namespace

// ------------------------------------------------------------ constraint kinds and names

void ConstraintKindFinder::visitBinary(const QorKalBinaryExpression& e) {
  const QorKalOperator* op = e.getOperator();
  form = (op == &O::AND || op == &O::ANDOP || op == &O::OR || op == &O::OROP) ? 4 : 2;
}

void ConstraintKindFinder::visitAggregate(const QorKalAggregateExpression& e) {
  if (e.getOperator() == &O::FORALL) form = 3;
}

void NameFinder::visitArraySlot(const QorKalArraySlotExpression& e) {
  if (throughIndexing) e.getArray()->acceptVisitor(*this);
}

// ------------------------------------------------------------ objectives

void SimpleGoalFinder::visitLiteral(const QorKalLiteralExpression& e) { positiveTerms.push_back({e.getText(), nullptr}); }

void SimpleGoalFinder::visitLocation(const QorKalLocationExpression& e) {
  const QorKalElementDefinitionI* d = table.getElementDefinitionOrNull(e.getId());
  if (d && QorKalDefinitionCast<const QorKalDecisionExprDefinitionI>(d)) positiveTerms.push_back({nullptr, e.getId()});
}

void SimpleGoalFinder::visitUnary(const QorKalUnaryExpression& e) {
  if (e.getOperator() != &O::NEG) return;
  std::swap(positiveTerms, negativeTerms);
  e.getExpression()->acceptVisitor(*this);
  std::swap(positiveTerms, negativeTerms);
}

void SimpleGoalFinder::multCoefTerms(Terms& a, Terms& b, Terms& out) {
  if (a.empty() || b.empty()) {
    a.clear();
    b.clear();
    return;
  }
  if (a.size() == 1 && b.size() == 1) {
    const Term& x = a[0];
    const Term& y = b[0];
    if (x.first && !x.second && !y.first && y.second) {
      out.push_back({x.first, y.second});
    } else if (y.first && !y.second && !x.first && x.second) {
      out.push_back({y.first, x.second});
    } else {
      simple = false;
    }
  } else {
    simple = false;
  }
  a.clear();
  b.clear();
}

void SimpleGoalFinder::visitBinary(const QorKalBinaryExpression& e) {
  struct Pair {
    Terms p, n;
  };
  auto dropConstants = [](Terms& t) {
    Terms kept;
    for (const Term& x : t)
      if (x.second) kept.push_back(x);
    t.swap(kept);
  };
  std::vector<Pair> stack;
  QorKalPolishExpressionWalker walker;
  walker.init(e);
  Terms savedP, savedN;
  savedP.swap(positiveTerms);
  savedN.swap(negativeTerms);
  while (walker.next()) {
    if (!walker.isOperator()) {
      walker.getExpression()->acceptVisitor(*this);
      Pair pair;
      pair.p.swap(positiveTerms);
      pair.n.swap(negativeTerms);
      stack.push_back(std::move(pair));
      continue;
    }
    Pair right = std::move(stack.back());
    stack.pop_back();
    Pair left = std::move(stack.back());
    stack.pop_back();
    Pair result;
    const QorKalOperator* op = walker.getOperator()->getOperator();
    if (op == &O::PLUS || op == &O::MINUS) {
      dropConstants(left.p);
      dropConstants(left.n);
      dropConstants(right.p);
      dropConstants(right.n);
      result.p = left.p;
      result.n = left.n;
      Terms& addP = op == &O::PLUS ? right.p : right.n;
      Terms& addN = op == &O::PLUS ? right.n : right.p;
      result.p.insert(result.p.end(), addP.begin(), addP.end());
      result.n.insert(result.n.end(), addN.begin(), addN.end());
    } else if (op == &O::MULT) {
      Terms p1 = left.p, p2 = right.p, n1 = left.n, n2 = right.n;
      Terms a = p1, b = p2;
      multCoefTerms(a, b, result.p);
      a = n1, b = n2;
      multCoefTerms(a, b, result.p);
      a = p1, b = n2;
      multCoefTerms(a, b, result.n);
      a = n1, b = p2;
      multCoefTerms(a, b, result.n);
    } else {
      simple = false;
    }
    stack.push_back(std::move(result));
  }
  Terms p = stack.empty() ? Terms() : stack.back().p;
  Terms n = stack.empty() ? Terms() : stack.back().n;
  positiveTerms.swap(savedP);
  negativeTerms.swap(savedN);
  positiveTerms.insert(positiveTerms.end(), p.begin(), p.end());
  negativeTerms.insert(negativeTerms.end(), n.begin(), n.end());
}

void MultiObjectiveFunctionFinder::visitFunctionCall(const QorKalFunctionCallExpression& e) {
  const QorKalFunction* f = e.getFunction();
  if (std::strcmp(f->getName(), "staticLex") == 0 || std::strcmp(f->getName(), "staticLexFull") == 0) found = true;
}

void ExpandableGoalFinder::visitBinary(const QorKalBinaryExpression& e) {
  std::vector<bool> flags;
  QorKalPolishExpressionWalker walker;
  walker.init(e);
  while (walker.next()) {
    if (!walker.isOperator()) {
      expandable = false;
      walker.getExpression()->acceptVisitor(*this);
      flags.push_back(expandable);
      continue;
    }
    if (walker.getOperator()->getOperator() != &O::MULT || flags.size() < 2) {
      expandable = false;
      return;
    }
    bool b = flags.back();
    flags.pop_back();
    bool a = flags.back();
    flags.pop_back();
    if (a == b) {
      expandable = false;
      return;
    }
    expandable = true;
    flags.push_back(true);
  }
}

// ------------------------------------------------------------ generic array dimensions

void VariableIndexerSizeFinder::visitLocation(const QorKalLocationExpression& e) {
  const QorKalTypeChecker::Scope* global = &checker.getScope();
  while (global->parent) global = global->parent;
  if (!global->has(e.getId())) variable = true;
}

void VariableIndexerSizeFinder::visitBinary(const QorKalBinaryExpression& e) {
  e.getLeft()->acceptVisitor(*this);
  e.getRight()->acceptVisitor(*this);
}
void VariableIndexerSizeFinder::visitUnary(const QorKalUnaryExpression& e) { e.getExpression()->acceptVisitor(*this); }
void VariableIndexerSizeFinder::visitRange(const QorKalRangeExpression& e) {
  e.getLower()->acceptVisitor(*this);
  if (e.hasUpper()) e.getUpper()->acceptVisitor(*this);
}
void VariableIndexerSizeFinder::visitArraySlot(const QorKalArraySlotExpression& e) {
  e.getArray()->acceptVisitor(*this);
  e.getIndex()->acceptVisitor(*this);
}
void VariableIndexerSizeFinder::visitTupleLocation(const QorKalTupleLocationExpression& e) {
  e.getPrefix()->acceptVisitor(*this);
}
void VariableIndexerSizeFinder::visitFunctionCall(const QorKalFunctionCallExpression& e) {
  if (e.isExprCall()) e.getExpr()->acceptVisitor(*this);
  for (int i = 0; i < e.getSize(); ++i) e.getArgument(i)->acceptVisitor(*this);
}
void VariableIndexerSizeFinder::visitConditional(const QorKalConditionalExpression& e) {
  e.getCondition()->acceptVisitor(*this);
  e.getThen()->acceptVisitor(*this);
  if (e.hasElse()) e.getElse()->acceptVisitor(*this);
}
void VariableIndexerSizeFinder::visitSetExtension(const QorKalSetExtensionExpression& e) {
  if (!e.hasExpressions()) return;
  const QorKalCompositeNode* items = e.getExpressions();
  for (long i = 0; i < items->getSize(); ++i) {
    auto* node = dynamic_cast<const QorKalExpressionNode*>(items->getNode(i));
    if (!node) throw QorKalAssertFailed(__FILE__, __LINE__);
    node->getExpression()->acceptVisitor(*this);
  }
}

// ------------------------------------------------------------ range bounds

void SimpleRangeFinder::visitLiteral(const QorKalLiteralExpression& e) {
  bound = e.getText();
  boundIsName = false;
}

void SimpleRangeFinder::visitLocation(const QorKalLocationExpression& e) {
  bound = e.getId();
  boundIsName = true;
}

void SimpleRangeFinder::visitRange(const QorKalRangeExpression& e) {
  const char* lowerText = nullptr;
  const QorKalElementDefinitionI* lowerElement = nullptr;
  const char* upperText = nullptr;
  const QorKalElementDefinitionI* upperElement = nullptr;
  auto take = [&](const QorKalExpression* part, const char*& text, const QorKalElementDefinitionI*& element) {
    bound = nullptr;
    boundIsName = false;
    part->acceptVisitor(*this);
    if (!bound) return;
    if (boundIsName)
      element = table.getElementDefinitionOrNull(bound);
    else
      text = bound;
  };
  take(e.getLower(), lowerText, lowerElement);
  if (e.hasUpper()) take(e.getUpper(), upperText, upperElement);
  if (lowerText || lowerElement || upperText || upperElement)
    range.setSimpleRange(lowerText, lowerElement, upperText, upperElement);
}

// ------------------------------------------------------------ pushing declared types

void ReplaceTypeVisitor::visitBinary(const QorKalBinaryExpression& e) {
  e.getLeft()->acceptVisitor(*this);
  e.getRight()->acceptVisitor(*this);
}
void ReplaceTypeVisitor::visitUnary(const QorKalUnaryExpression& e) { e.getExpression()->acceptVisitor(*this); }
void ReplaceTypeVisitor::visitNary(const QorKalNaryExpression& e) {
  for (int i = 0; i < e.getSize(); ++i) e.getExpression(i)->acceptVisitor(*this);
}
void ReplaceTypeVisitor::visitConditional(const QorKalConditionalExpression& e) {
  e.getThen()->acceptVisitor(*this);
  if (e.hasElse()) e.getElse()->acceptVisitor(*this);
}
void ReplaceTypeVisitor::visitAggregate(const QorKalAggregateExpression& e) {
  if (e.getOperator() != &O::UNION && e.getOperator() != &O::INTER) return;
  giveType(e, target);
  e.getExpression()->acceptVisitor(*this);
}
void ReplaceTypeVisitor::visitSetExtension(const QorKalSetExtensionExpression& e) {
  giveType(e, target);
  if (!e.hasExpressions() || !target.isCollection()) return;
  ReplaceTypeVisitor inner(*target.asCollection()->getItemType());
  const QorKalCompositeNode* items = e.getExpressions();
  for (long i = 0; i < items->getSize(); ++i) {
    auto* node = dynamic_cast<const QorKalExpressionNode*>(items->getNode(i));
    if (!node) throw QorKalAssertFailed(__FILE__, __LINE__);
    node->getExpression()->acceptVisitor(inner);
  }
}
void ReplaceTypeVisitor::visitSetComprehension(const QorKalSetComprehensionExpression& e) {
  if (!target.isCollection()) return;
  const QorKalType* item = target.asCollection()->getItemType();
  if (!item->isTuple()) return;
  giveType(e, target);
  ReplaceTypeVisitor inner(*item);
  e.getExpression()->acceptVisitor(inner);
}
void ReplaceTypeVisitor::visitArrayExtension(const QorKalArrayExtensionExpression& e) {
  if (!target.isCollection()) return;
  const QorKalType* item = target.asCollection()->getItemType();
  if (item->isTuple()) giveType(e, target);
  if (!(item->isTuple() || item->isArray() || item->isSet()) || !e.hasExpressions()) return;
  ReplaceTypeVisitor inner(*item);
  const QorKalCompositeNode* items = e.getExpressions();
  for (long i = 0; i < items->getSize(); ++i) {
    auto* node = dynamic_cast<const QorKalExpressionNode*>(items->getNode(i));
    if (!node) throw QorKalAssertFailed(__FILE__, __LINE__);
    node->getExpression()->acceptVisitor(inner);
  }
}
void ReplaceTypeVisitor::visitArrayComprehension(const QorKalArrayComprehensionExpression& e) {
  if (!target.isArray()) return;
  const QorKalArrayType* array = target.asArray();
  const QorKalType* index = array->getIndexValueType();
  if (!index && (array->getIndexType()->isRange() || array->getIndexType()->isSet())) {
    index = QorKalArrayType::GetIndexType(*array->getIndexType());
    array->setIndexValueType(index);
  }
  if (index && index->isTuple()) {
    giveType(e, target);
    ReplaceTypeVisitor inner(*index);
    e.getIndex()->acceptVisitor(inner);
  }
  const QorKalType* item = array->getItemType();
  if (item->isTuple()) {
    giveType(e, target);
  } else if (item->isArray() || item->isSet()) {
    giveType(e, *item);
    ReplaceTypeVisitor inner(*item);
    e.getItem()->acceptVisitor(inner);
  }
}
void ReplaceTypeVisitor::visitTuple(const QorKalTupleExpression& e) {
  if (!target.isTuple()) return;
  const QorKalTupleType* tuple = target.asTuple();
  const QorKalCompositeNode* components = e.getComponents();
  if (components->getSize() != tuple->getComponentCount() && tuple->getKeyType()) tuple = tuple->getKeyType();
  giveType(e, *tuple);
  for (long i = 0; i < components->getSize() && i < tuple->getComponentCount(); ++i) {
    auto* node = dynamic_cast<const QorKalExpressionNode*>(components->getNode(i));
    if (!node) continue;
    ReplaceTypeVisitor inner(*tuple->getComponentType(i));
    node->getExpression()->acceptVisitor(inner);
  }
}

// ------------------------------------------------------------ dimensions

void DimensionsTypeVisitor::run(const QorKalCompositeNode& dimensions) {
  for (long i = 0; i < dimensions.getSize(); ++i) {
    auto* dimension = dynamic_cast<const QorKalDimensionNode*>(dimensions.getNode(i));
    if (!dimension) throw QorKalAssertFailed(__FILE__, __LINE__);
    const QorKalNode* child = dimension->getNode(0);
    const QorKalExpressionNode* indexNode = nullptr;
    if (dimension->isQualifier()) {
      auto* qualifier = dynamic_cast<const QorKalQualifierNode*>(child);
      if (!qualifier) throw QorKalAssertFailed(__FILE__, __LINE__);
      if (qualifier->hasFilter()) throw QorKalTypeChecker::TypeError(M::CHECKER_FILTERED_ARRAY_GENERATION);
      indexNode = dynamic_cast<const QorKalExpressionNode*>(qualifier->getNode(1));
      VariableIndexerSizeFinder finder(checker);
      indexNode->getExpression()->acceptVisitor(finder);
      if (finder.variable) throw QorKalTypeChecker::TypeError(M::CHECKER_VARIABLE_ARRAY_GENERATION);
      generic = true;
    } else {
      indexNode = dynamic_cast<const QorKalExpressionNode*>(child);
    }
    checker.visitDimension(*dimension);
    const QorKalType* index = indexNode ? indexNode->getExpression()->getTypeOrNull() : nullptr;
    if (!index) throw QorKalAssertFailed(__FILE__, __LINE__);
    QorKalTypeRules::checkIndexer(*index);
    if (!index->isRange() && index->isSet()) {
      const QorKalType* item = index->asSet()->getItemType();
      if (item->isTuple() && !item->asTuple()->getSchemaType() && !item->getName())
        const_cast<QorKalTupleType*>(item->asTuple())->useAnonymousSchema();
    }
    indexTypes.push_back(index);
  }
}

void FindSimpleRangeIndexers(QorKalElementDefinitionTable& table, QorKalArrayDefinitionI& array,
                             const QorKalCompositeNode* dimensions) {
  if (!dimensions) return;
  for (long i = 0; i < dimensions->getSize() && i < (long)array.getIndexers().size(); ++i) {
    auto* dimension = dynamic_cast<const QorKalDimensionNode*>(dimensions->getNodeInternal(i));
    if (!dimension) continue;
    const QorKalNode* child = dimension->getNodeInternal(0);
    if (dimension->isQualifier() && child) {
      auto* qualifier = dynamic_cast<const QorKalQualifierNode*>(child);
      child = qualifier ? qualifier->getNodeInternal(1) : nullptr;
    }
    auto* expressionNode = dynamic_cast<const QorKalExpressionNode*>(child);
    if (!expressionNode) continue;
    const QorKalElementDefinitionI* indexer = array.getIndexers()[i];
    if (indexer->getKind() != QorKalElementDefinitionType::RANGE || indexer->getName()) continue;
    auto* range = const_cast<QorKalRangeDefinitionI*>(table.setMutableRangeIndexer(array, i));
    SimpleRangeFinder finder(table, *range);
    expressionNode->getExpression()->acceptVisitor(finder);
  }
}
