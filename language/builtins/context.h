// Function contexts: which built-ins, decision-variable types and array
// accesses a model may use in one place ("DEFAULT", "EVAL", "POSTEVAL",
// "VORAX", "CP").
#pragma once

#include <iosfwd>

#include "language/builtins/function.h"

class QorKalFunctionContext {
public:
  QorKalFunctionContext(const char* name, QorKalFunctionTable* table);
  virtual ~QorKalFunctionContext() = default;
  QorKalFunctionContext(const QorKalFunctionContext&) = delete;

  // The context's own test, then whether the table holds such a function.
  bool isAvailable(const QorKalFunctionId& id) const;

  virtual bool doIsAvailable(const QorKalFunctionId& id) const = 0;
  virtual bool supportDecisionVariable(const QorKalType& type) const = 0;
  virtual bool supportArraySlot(const QorKalType& arrayType, const QorKalType& indexType) const = 0;
  virtual bool allowDecisionVariables() const = 0;
  virtual std::ostream& printOn(std::ostream& out) const = 0;

  const char* getName() const { return name; }
  QorKalFunctionTable* getTable() const { return table; }
  QorKalFunctionIdSet& getAllowedIds() { return allowedIds; }
  QorKalFunctionIdSet& getDeniedIds() { return deniedIds; }
  QorKalFunctionNameSet& getDeniedNames() { return deniedNames; }

protected:
  QorEnvI* env;
  const char* name;
  QorKalFunctionTable* table;
  QorKalFunctionIdSet allowedIds;
  QorKalFunctionIdSet deniedIds;
  QorKalFunctionNameSet deniedNames;
};

class DefaultFunctionContext : public QorKalFunctionContext {
public:
  DefaultFunctionContext(const char* name, QorKalFunctionTable* table) : QorKalFunctionContext(name, table) {}
  bool doIsAvailable(const QorKalFunctionId& id) const override;
  bool supportDecisionVariable(const QorKalType& type) const override;
  bool supportArraySlot(const QorKalType& arrayType, const QorKalType& indexType) const override;
  bool allowDecisionVariables() const override;
  std::ostream& printOn(std::ostream& out) const override;

  void setParent(QorKalFunctionContext* p) { parent = p; }

protected:
  QorKalFunctionContext* parent = nullptr;
};

class DefinedFunctionContext : public DefaultFunctionContext {
public:
  using DefaultFunctionContext::DefaultFunctionContext;
  bool doIsAvailable(const QorKalFunctionId& id) const override;
  std::ostream& printOn(std::ostream& out) const override;
};

class EvalFunctionContext : public DefinedFunctionContext {
public:
  using DefinedFunctionContext::DefinedFunctionContext;
  void init();
  bool supportDecisionVariable(const QorKalType&) const override { return false; }
  bool supportArraySlot(const QorKalType&, const QorKalType&) const override { return true; }
  bool allowDecisionVariables() const override { return evalAllowsDecisionVariables; }

protected:
  bool evalAllowsDecisionVariables = false;
};

class PostEvalFunctionContext : public EvalFunctionContext {
public:
  PostEvalFunctionContext(const char* name, QorKalFunctionTable* table);
  void init();
};

class VoraxFunctionContext : public DefinedFunctionContext {
public:
  using DefinedFunctionContext::DefinedFunctionContext;
  void init();
  bool supportDecisionVariable(const QorKalType&) const override { return true; }
  bool supportArraySlot(const QorKalType&, const QorKalType& indexType) const override {
    return !indexType.isDecisionVariable();
  }
  bool allowDecisionVariables() const override { return true; }
};

class CpFunctionContext : public DefinedFunctionContext {
public:
  using DefinedFunctionContext::DefinedFunctionContext;
  void init();
  bool supportDecisionVariable(const QorKalType& type) const override {
    return type.isInt() || type.isInterval() || type.isSequence();
  }
  bool supportArraySlot(const QorKalType&, const QorKalType&) const override { return true; }
  bool allowDecisionVariables() const override { return true; }
};
