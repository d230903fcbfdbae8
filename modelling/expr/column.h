// Column-wise modelling: a new variable comes with its coefficients in
// existing objectives, ranges and other objects. Each column element knows one
// target and what to do there with the variable; a column gathers elements.
#pragma once

#include "modelling/expr/num_var.h"
#include "modelling/objects/change.h"

class QorObjectiveI;
class QorRangeI;

// Base of the column elements.
class QorAddNumVar : public QorAddExtractable {
  QOR_RTTI_DECL(QorAddNumVar, QorAddExtractable)
  QOR_CHANGE_HOOK_DECL(QorAddNumVar)
 public:
  ~QorAddNumVar() override {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor*) const override {}
  // Runs the destructor and gives the memory back to the target's environment.
  void destroy() { destroy(getEnv()); }
  using QorAddExtractable::destroy;
};

// A coefficient of the new variable in an objective.
class QorAddValueToObj : public QorAddNumVar {
  QOR_RTTI_DECL(QorAddValueToObj, QorAddNumVar)
  QOR_CHANGE_HOOK_DECL(QorAddValueToObj)
 public:
  QorAddValueToObj(QorObjectiveI* objective, double value) : _objective(objective), _value(value) {}
  QorEnvI* getEnv() const override;
  QorAddExtractable* getCopy(QorEnvI* env) const override;
  void destroy(QorEnvI* env) override;
  QorExtractableI* what() const override;
  void apply() override;
  double getValue() const { return _value; }

 private:
  QorObjectiveI* _objective;
  double _value;
};

// A coefficient of the new variable in a range.
class QorAddValueToRange : public QorAddNumVar {
  QOR_RTTI_DECL(QorAddValueToRange, QorAddNumVar)
  QOR_CHANGE_HOOK_DECL(QorAddValueToRange)
 public:
  QorAddValueToRange(QorRangeI* range, double value) : _range(range), _value(value) {}
  QorEnvI* getEnv() const override;
  QorAddExtractable* getCopy(QorEnvI* env) const override;
  void destroy(QorEnvI* env) override;
  QorExtractableI* what() const override;
  void apply() override;
  QorRangeI* getRange() const { return _range; }
  double getValue() const { return _value; }

 private:
  QorRangeI* _range;
  double _value;
};

// Any number of elements (of any column element class, the set elements
// included): ranges in one chain, every other element in another.
class QorAddNumColumn : public QorAddNumVar {
  QOR_RTTI_DECL(QorAddNumColumn, QorAddNumVar)
  QOR_CHANGE_HOOK_DECL(QorAddNumColumn)
 public:
  explicit QorAddNumColumn(QorEnvI* env) : _env(env) {}
  ~QorAddNumColumn() override;
  // Copies of the chain's elements go to the front, so in reverse order.
  void add(const QorAddExtractable& chain);
  void add(const QorAddValueToRange& chain);
  void addCopy(const QorAddNumColumn& other);
  void clear();

  void setObj(const QorExtractableI* object) override;
  void apply() override;
  void visitChange(QorEnvI* env, QorExtractableI* target, QorChangeVisitor* visitor) const override;
  QorExtractableI* what() const override { return nullptr; }
  QorEnvI* getEnv() const override { return _env; }
  // Shares the chains of this column.
  QorAddExtractable* getCopy(QorEnvI* env) const override;
  void destroy(QorEnvI* env) override;

  QorAddExtractable* getVars() const { return _vars; }
  QorAddValueToRange* getRanges() const { return _ranges; }

 private:
  void push(QorAddExtractable*& head, const QorAddExtractable* chain);
  QorEnvI* _env;
  QorAddExtractable* _vars = nullptr;
  QorAddValueToRange* _ranges = nullptr;
  bool _sharesChains = false;
};

class QorNumColumnI : public QorEnvObjectI {
 public:
  explicit QorNumColumnI(QorEnvI* env);
  ~QorNumColumnI() override;
  QorAddNumColumn* getColumn() const { return _column; }

 private:
  QorAddNumColumn* _column;
};

class QorNumColumn {
 public:
  QorNumColumn(QorNumColumnI* impl = nullptr) : _impl(impl) {}
  explicit QorNumColumn(const QorEnv& env);
  QorNumColumn(const QorAddExtractable& element);
  QorNumColumn(const QorAddValueToRange& element);
  QorNumColumn& operator+=(const QorAddExtractable& element);
  QorNumColumn& operator+=(const QorAddValueToRange& element);
  QorNumColumn& operator+=(const QorNumColumn& other);
  QorNumColumnI* getImpl() const { return _impl; }
  void end();

 private:
  QorAddNumColumn* column() const;
  QorNumColumnI* _impl;
};

// Temporary home of the column forms of the variable constructor: a variable
// built type first in the column's (element's) environment, installed with it.
QorNumVar QorNumVarFromColumn(const QorNumColumn& column, double lb, double ub, QorNumVarType type = QORFLOAT,
                              const char* name = nullptr);
QorNumVar QorNumVarFromColumn(const QorAddExtractable& element, double lb, double ub, QorNumVarType type = QORFLOAT,
                              const char* name = nullptr);
