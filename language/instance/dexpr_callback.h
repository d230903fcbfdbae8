// Decision-expression callbacks: a user object walks the structure of a
// named float expression term by term (sums expanded), optionally with the
// value of each part in the current solution, and asks through its context
// for the names and values of the indexes of the sum it is in.
#pragma once

#include <vector>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/evaluator/expr_walk.h"
#include "modelling/env/hash.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable.h"

class QorKalModelI;
class QorKalSolutionGetterI;
class QorKalDecisionExprCallbackI;

// Turns the walk's index array (index variables and tuple patterns of them)
// into a flat list of index variables, each once, in order of appearance.
class QorKalFlattenIndicesVisitor : public QorExtractableVisitor {
 public:
  QorKalFlattenIndicesVisitor() = default;
  ~QorKalFlattenIndicesVisitor() override;
  void flatten(const QorMapIndexArray& in, QorMapIndexArray& out);
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
  using QorExtractableVisitor::visitChildren;

 private:
  void add(const QorKalObject& index, QorExtractableI* object);
  QorAddressHashTable<long>* _seen = nullptr;
  QorMapIndexArray* _out = nullptr;
};

// What a callback knows of where the walk stands, recomputed only when the
// walk has moved: index names, index objects and their values.
class QorKalCallbackContextBase : public QorEnvObjectI {
 public:
  QorKalCallbackContextBase(QorEnvI* env, long withIndexContext);
  ~QorKalCallbackContextBase() override;
  // The walk's raw index array at this moment.
  virtual QorMapIndexArray getIndexArray() = 0;
  // The current value of one index object.
  virtual QorKalObject getIndexValue(const QorKalObject& index) = 0;

  void updateNames();
  void updateValues();
  const std::vector<const char*>& currentIndexNameArray();
  QorMapIndexArray currentIndexValueArray();
  QorMapIndexArray currentIndexObjectArray();
  bool hasChangedIndexNameArray() const { return _namesChanged != 0; }
  bool hasChangedIndexValueArray() const { return _valuesChanged != 0; }
  void markNamesDirty() { _namesDirty = _sharedContextDirty = 1; }
  void markValuesDirty() { _valuesDirty = 1; }

 protected:
  void checkIndexContext() const;
  long _withIndexContext;
  QorMapIndexArray _flatIndices;
  std::vector<const char*> _indexNames;
  QorMapIndexArray _indexObjects;
  QorMapIndexArray _indexValues;
  long _namesDirty = 0, _valuesDirty = 0, _sharedContextDirty = 0;
  long _namesChanged = 1, _indicesChanged = 1, _valuesChanged = 1;
};

class QorKalDecisionExprCallbackContext : public QorKalCallbackContextBase {
 public:
  QorKalDecisionExprCallbackContext(QorEnvI* env, long withIndexContext, QorKalDecisionExprCallbackI* callback)
      : QorKalCallbackContextBase(env, withIndexContext), _callback(callback) {}
  QorMapIndexArray getIndexArray() override;
  QorKalObject getIndexValue(const QorKalObject& index) override;

 private:
  QorKalDecisionExprCallbackI* _callback;
};

// Between the evaluator's expression walker and the user's callback: only
// named decision expressions reach start/endDecisionExpr.
class DecisionExprCallbackBridge : public QorNumExprEvalCallbackI {
 public:
  DecisionExprCallbackBridge(QorEnvI* env, QorKalDecisionExprCallbackI* callback)
      : QorNumExprEvalCallbackI(env), _callback(callback) {}
  bool startExpr(double coef, QorNumExprI* expr) override;
  bool startSum(double coef, QorNumExprI* sum) override;
  void addTerm(double coef, QorNumExprI* term) override;
  void endSum(QorNumExprI* sum) override;
  void endExpr(QorNumExprI* expr) override;

 private:
  QorKalDecisionExprCallbackI* _callback;
};

class QorKalDecisionExprCallbackI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalDecisionExprCallbackI, QorRttiEnvObjectI)
 public:
  QorKalDecisionExprCallbackI(QorEnvI* env, long withIndexContext);
  ~QorKalDecisionExprCallbackI() override;

  virtual void process(const QorKalModelI& model, QorNumExprI* expr);
  // Answering false skips the contents.
  virtual bool startDecisionExpr(const char* name, double coef, QorNumExprArg expr) = 0;
  virtual bool startSum(double coef, QorNumExprArg sum) = 0;
  // term is empty for the constant of a linear expression.
  virtual void addTerm(double coef, QorNumExprArg term) = 0;
  virtual void endSum(QorNumExprArg sum) = 0;
  virtual void endDecisionExpr(const char* name) = 0;

  QorMapIndexArray currentIndexArray() { return _walker->currentIndexArray(); }
  const std::vector<const char*>& currentIndexNameArray() { return _context->currentIndexNameArray(); }
  QorMapIndexArray currentIndexValueArray() { return _context->currentIndexValueArray(); }
  bool hasChangedIndexNameArray() const { return _context->hasChangedIndexNameArray(); }
  bool hasChangedIndexValueArray() const { return _context->hasChangedIndexValueArray(); }
  QorKalObject evaluate(const QorKalObject& value) const { return _walker->evaluate(value); }
  QorKalDecisionExprCallbackContext* getContext() const { return _context; }

 protected:
  DecisionExprCallbackBridge* _walker;
  QorKalDecisionExprCallbackContext* _context;
};

// The same walk with the value of each part in the model's current solution.
class QorKalDecisionExprSolutionCallbackI : public QorKalDecisionExprCallbackI {
  QOR_RTTI_DECL(QorKalDecisionExprSolutionCallbackI, QorKalDecisionExprCallbackI)
 public:
  using QorKalDecisionExprCallbackI::QorKalDecisionExprCallbackI;
  void process(const QorKalModelI& model, QorNumExprI* expr) override;
  bool startDecisionExpr(const char* name, double coef, QorNumExprArg expr) override;
  bool startSum(double coef, QorNumExprArg sum) override;
  void addTerm(double coef, QorNumExprArg term) override;
  virtual bool startDecisionExprValue(const char* name, double value) = 0;
  virtual bool startSumValue(double value) = 0;
  virtual void addTermValue(double value) = 0;

 private:
  double valueOf(double coef, const QorNumExprArg& expr) const;
  QorKalSolutionGetterI* _getter = nullptr;
};
