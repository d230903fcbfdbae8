// Conversions (treat variables as another type) and the bases of
// collection-valued expressions.
#pragma once

#include "modelling/expr/expr_arrays.h"

class QorConversionI : public QorExtractableI {
  QOR_RTTI_DECL(QorConversionI, QorExtractableI)
  QOR_CP_HOOKS_DECL(QorConversionI)
 public:
  // Takes the array over.
  QorConversionI(QorEnvI* env, QorNumVarArray vars, QorNumVarType type, const char* name = nullptr);
  QorConversionI(QorEnvI* env, QorNumVar var, QorNumVarType type, const char* name = nullptr);
  ~QorConversionI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;

  QorNumVarArray getVars() const { return _vars; }
  QorNumVarType getConversionType() const { return _type; }
  void removeVar(QorNumVar var);

 private:
  QorNumVarArray _vars;
  QorNumVarType _type;
};

class QorConversion : public QorExtractable {
 public:
  QorConversion(QorConversionI* impl = nullptr) : QorExtractable(impl) {}
  QorConversion(const QorEnv& env, QorNumVar var, QorNumVarType type, const char* name = nullptr);
  QorConversion(const QorEnv& env, QorNumVarArray vars, QorNumVarType type, const char* name = nullptr);
  QorConversionI* getImpl() const { return static_cast<QorConversionI*>(_impl); }
};

class QorConversionRemoveVar : public QorChange {
  QOR_RTTI_DECL(QorConversionRemoveVar, QorChange)
  QOR_CHANGE_HOOK_DECL(QorConversionRemoveVar)
 public:
  QorConversionRemoveVar(QorNumVarI* var, QorConversionI* conversion) : _var(var), _conversion(conversion) {}
  void visitChange(QorEnvI*, QorExtractableI*, QorChangeVisitor* visitor) const override {
    visitor->removeSubExtractable(_conversion, _var);
  }
  QorNumVarI* getVar() const { return _var; }
  QorConversionI* getConversion() const { return _conversion; }

 private:
  QorNumVarI* _var;
  QorConversionI* _conversion;
};

class QorNumCollectionExprI : public QorNumExprI {
  QOR_RTTI_DECL(QorNumCollectionExprI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorNumCollectionExprI)
 public:
  explicit QorNumCollectionExprI(QorEnvI* env, const char* name = nullptr) : QorNumExprI(env, name) {}
};

class QorIntCollectionExprI : public QorIntExprI {
  QOR_RTTI_DECL(QorIntCollectionExprI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorIntCollectionExprI)
 public:
  explicit QorIntCollectionExprI(QorEnvI* env, const char* name = nullptr) : QorIntExprI(env, name) {}
};
