// The language's expander: turns foralls, aggregates and other objects that
// range over comprehensions into ground objects of a target model, by copying
// them through the environment's clone manager while the model evaluator
// holds the index values of the current instantiation.
#pragma once

#include <vector>

#include "modelling/env/evaluator.h"
#include "modelling/objects/extractable.h"

class QorAdvExpanderI;
class QorAdvModelEvaluatorI;
class QorEvalIndexExprI;
class QorEvalExprI;
class QorComprehensionI;
class QorForAllI;
class QorModelI;
class QorNumExprI;
class QorExtractableArray;
class QorAbstractMapI;
class QorMapIndexArray;

// A handler of the expander's table: a substitute for the object, the object
// itself (shared), or null (structural copy).
class QorExpanderInnerExtractor {
 public:
  virtual ~QorExpanderInnerExtractor() {}
  virtual QorExtractableI* extract(QorAdvExpanderI* expander, QorAdvModelEvaluatorI* evaluator,
                                   const QorExtractableI* object) const = 0;
};

typedef QorExtractableI* (*QorExpanderHandler)(QorAdvExpanderI* expander, QorAdvModelEvaluatorI* evaluator,
                                               const QorExtractableI* object);

// A handler that calls a function.
class QorExpanderFunctionExtractor : public QorExpanderInnerExtractor {
 public:
  explicit QorExpanderFunctionExtractor(QorExpanderHandler f) : _f(f) {}
  QorExtractableI* extract(QorAdvExpanderI* expander, QorAdvModelEvaluatorI* evaluator,
                           const QorExtractableI* object) const override {
    return _f(expander, evaluator, object);
  }

 private:
  QorExpanderHandler _f;
};

// Installs the handlers every expander has.
class QorExpanderCommonExtractor {
 public:
  static void RegisterOn(QorAdvExpanderI* expander);
};

class QorAdvExpanderI : public QorExpanderI {
 public:
  static constexpr long kNoInstanceLimit = 9007199254740991L;

  explicit QorAdvExpanderI(QorEnvI* env);
  ~QorAdvExpanderI() override;

  long doExtract(const QorExtractableI* object, void** data) override;
  long doRemove(const QorExtractableI*, void*) override { return isInSearch() == 0; }
  long doApply(const QorChange*, void**, const QorExtractableI*) override { return isInSearch() == 0; }
  long solve() override { return 0; }
  QorAlgorithm::Status getStatus() const override { return QorAlgorithm::Unknown; }
  double getObjValue() const override;
  double getValue(const QorNumVarI* var) const override;
  long getIntValue(const QorNumVarI* var) const override;
  double getValue(const QorObjectiveI* objective) const override;
  double getValue(const QorConstraintI* ct) const override;
  using QorAlgorithmI::getValue;

  void registerAll() override;
  // Expands object into model; key and value select a labelled part of a
  // forall (null, null: everything). The count is kept in getGenerated().
  void expand(QorModelI* model, const QorExtractableI* object, const char* key, const char* value) override;
  long expandCount(QorModelI* model, const QorExtractableI* object, const char* key, const char* value);
  // Expands an expression and adds the copy to target in place.
  long expand(QorNumExprI* target, const QorExtractableI* object);
  QorExtractableI* substitute(QorExtractableI* object) override;
  // A copy of a decision-expression array's defining expression with each
  // formal index replaced by the matching index value (a constant, or the
  // value's own expression); parts that use no formal index are shared.
  QorNumExprI* expandDExpr(QorNumExprI* expr, const QorAbstractMapI* array, const QorMapIndexArray& formalIndices,
                           const QorMapIndexArray& index);
  // Names instance after the forall and the current index values.
  void setName(QorForAllI* forall, QorExtractableI* instance);
  // The forall's name, else the label of its constraint; null for neither.
  static const char* NameOf(const QorForAllI* forall);
  void clearExtractions();

  // Queries for the handlers, on the expander's model evaluator.
  bool isBound(QorEvalIndexExprI* node) const;
  bool isCollectionBound(QorEvalExprI* node) const;
  bool evalSafeExtract(const QorExtractableI* object) const;
  bool areGeneratorsBound(QorComprehensionI* comprehension) const;
  QorAdvModelEvaluatorI* getEvaluator() const;
  // Extracts object into the evaluator and answers its node.
  QorEvalExprI* nodeOf(const QorExtractableI* object) const;

  void registerExtractor(long typeIndex, QorExpanderInnerExtractor* extractor);

  long getGenerated() const { return _generated; }
  void addGenerated(long n) { _generated += n; }
  long getConstraintAllowance() const { return _constraintAllowance; }
  void setConstraintAllowance(long n) { _constraintAllowance = n; }
  long getAggregateAllowance() const { return _aggregateAllowance; }
  void setAggregateAllowance(long n) { _aggregateAllowance = n; }
  long getNaming() const { return _naming; }
  void setNaming(long n) { _naming = n; }
  long getUserWord() const { return _userWord; }
  void setUserWord(long n) { _userWord = n; }
  long getDExprMode() const { return _dexprMode; }
  void setDExprMode(long n) { _dexprMode = n; }
  long getInstanceLimit() const { return _instanceLimit; }
  void setInstanceLimit(long n) { _instanceLimit = n; }

 private:
  std::vector<QorExpanderInnerExtractor*> _table;
  long _generated;
  long _constraintAllowance;
  long _aggregateAllowance;
  long _naming;
  long _userWord;
  long _dexprMode;
  long _instanceLimit;

  long expandForAll(QorModelI* model, QorForAllI* forall, bool saveMerging);
  void flatten(QorModelI* model);
};

// Appends the members of model that are not models, sub-models replaced by
// their own members in place.
void QorGetConstraintsFromModel(QorModelI* model, QorExtractableArray& out);

// A conditional's substitute: the copy of the branch its condition picks
// (true when there is no else-branch and it is false); null while the
// condition is not known.
QorExtractableI* QorExpanderPickBranch(QorAdvExpanderI* expander, const QorExtractableI* condition,
                                       QorExtractableI* thenPart, QorExtractableI* elsePart);

// The environment's expander as the language's, or null.
QorAdvExpanderI* QorKalGetExpander(QorEnvI* env);

// Sets the allowances and the instance limit of the environment's expander;
// answers the previous instance limit. (The printers' hook.)
long QorKalSetUpExpander(QorEnvI* env, long forallBudget, long aggregateBudget, long instanceLimit);

// The factory the language installs on its environments.
QorAlgorithmI* QorKalMakeExpander(QorEnvI* env);
