// Small visitors that answer one question about part of a model while it is
// type checked.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "language/compiler/syntax_tree.h"
#include "language/types/element_definition.h"

class QorKalTypeChecker;

// Form of a constraint: 0 other, 1 range, 2 comparison, 3 forall, 4 and/or.
class ConstraintKindFinder : public QorKalNopExpressionVisitor {
public:
  void visitBinary(const QorKalBinaryExpression& e) override;
  void visitRangeCt(const QorKalRangeCtExpression&) override { form = 1; }
  void visitAggregate(const QorKalAggregateExpression& e) override;
  int form = 0;
};

// The name a naming expression targets (through indexing when asked).
class NameFinder : public QorKalNopExpressionVisitor {
public:
  explicit NameFinder(bool throughIndexing) : throughIndexing(throughIndexing) {}
  void visitLocation(const QorKalLocationExpression& e) override { name = e.getId(); }
  void visitArraySlot(const QorKalArraySlotExpression& e) override;
  const char* name = nullptr;
  bool throughIndexing;
};

// The objective as signed (coefficient, decision expression) terms.
class SimpleGoalFinder : public QorKalNopExpressionVisitor {
public:
  using Term = std::pair<const char*, const char*>;
  using Terms = std::vector<Term>;
  explicit SimpleGoalFinder(const QorKalElementDefinitionTable& table) : table(table) {}
  void visitLiteral(const QorKalLiteralExpression& e) override;
  void visitLocation(const QorKalLocationExpression& e) override;
  void visitUnary(const QorKalUnaryExpression& e) override;
  void visitFunctionCall(const QorKalFunctionCallExpression&) override { simple = false; }
  void visitConditional(const QorKalConditionalExpression&) override { simple = false; }
  void visitBinary(const QorKalBinaryExpression& e) override;

  const QorKalElementDefinitionTable& table;
  bool simple = true;
  Terms positiveTerms;
  Terms negativeTerms;

private:
  void multCoefTerms(Terms& a, Terms& b, Terms& out);
};

// Whether the objective is a lexicographic multi-criteria call.
class MultiObjectiveFunctionFinder : public QorKalNopExpressionVisitor {
public:
  void visitFunctionCall(const QorKalFunctionCallExpression& e) override;
  bool found = false;
};

// Whether a decision expression's body is an aggregate scaled by factors.
class ExpandableGoalFinder : public QorKalNopExpressionVisitor {
public:
  void visitAggregate(const QorKalAggregateExpression&) override { expandable = true; }
  void visitBinary(const QorKalBinaryExpression& e) override;
  bool expandable = false;
};

// Whether an index collection uses a name that is not a model element.
class VariableIndexerSizeFinder : public QorKalNopExpressionVisitor {
public:
  explicit VariableIndexerSizeFinder(QorKalTypeChecker& checker) : checker(checker) {}
  void visitLocation(const QorKalLocationExpression& e) override;
  void visitSetComprehension(const QorKalSetComprehensionExpression&) override { variable = true; }
  void visitBinary(const QorKalBinaryExpression& e) override;
  void visitUnary(const QorKalUnaryExpression& e) override;
  void visitRange(const QorKalRangeExpression& e) override;
  void visitArraySlot(const QorKalArraySlotExpression& e) override;
  void visitTupleLocation(const QorKalTupleLocationExpression& e) override;
  void visitFunctionCall(const QorKalFunctionCallExpression& e) override;
  void visitConditional(const QorKalConditionalExpression& e) override;
  void visitSetExtension(const QorKalSetExtensionExpression& e) override;

  QorKalTypeChecker& checker;
  bool variable = false;
};

// Literal or named bounds of a range, recorded on a range definition.
class SimpleRangeFinder : public QorKalNopExpressionVisitor {
public:
  SimpleRangeFinder(const QorKalElementDefinitionTable& table, QorKalRangeDefinitionI& range)
      : table(table), range(range) {}
  void visitLiteral(const QorKalLiteralExpression& e) override;
  void visitLocation(const QorKalLocationExpression& e) override;
  void visitRange(const QorKalRangeExpression& e) override;

  const QorKalElementDefinitionTable& table;
  QorKalRangeDefinitionI& range;
  const char* bound = nullptr;
  bool boundIsName = false;
};

// Pushes a declared type down into the literals of an initialiser.
class ReplaceTypeVisitor : public QorKalNopExpressionVisitor {
public:
  explicit ReplaceTypeVisitor(const QorKalType& target) : target(target) {}
  void visitBinary(const QorKalBinaryExpression& e) override;
  void visitUnary(const QorKalUnaryExpression& e) override;
  void visitNary(const QorKalNaryExpression& e) override;
  void visitConditional(const QorKalConditionalExpression& e) override;
  void visitAggregate(const QorKalAggregateExpression& e) override;
  void visitSetExtension(const QorKalSetExtensionExpression& e) override;
  void visitSetComprehension(const QorKalSetComprehensionExpression& e) override;
  void visitArrayExtension(const QorKalArrayExtensionExpression& e) override;
  void visitArrayComprehension(const QorKalArrayComprehensionExpression& e) override;
  void visitTuple(const QorKalTupleExpression& e) override;

  const QorKalType& target;
};

// Index types of the dimensions of an array declaration.
class DimensionsTypeVisitor {
public:
  explicit DimensionsTypeVisitor(QorKalTypeChecker& checker) : checker(checker) {}
  void run(const QorKalCompositeNode& dimensions);
  QorKalTypeList indexTypes;
  bool generic = false;

private:
  QorKalTypeChecker& checker;
};

// Gives an array its own range definitions for anonymous range indexers.
void FindSimpleRangeIndexers(QorKalElementDefinitionTable& table, QorKalArrayDefinitionI& array,
                             const QorKalCompositeNode* dimensions);
