// Index nodes: model objects that carry one subscript of an array access,
// either a known value or an expression still to be evaluated.
#pragma once

#include <iosfwd>

#include "language/arrays/kal_object.h"
#include "modelling/env/algorithm.h"
#include "modelling/objects/extractable.h"

class QorMapI;
class QorNumExprI;
class QorIntExprI;
class QorNumExprArg;
class QorIntExprArg;
class QorSymbolExprArg;
class QorTupleExprArg;

class QorMapExtractIndexI : public QorExtractableI {
  QOR_RTTI_DECL(QorMapExtractIndexI, QorExtractableI)
 public:
  explicit QorMapExtractIndexI(QorEnvI* env) : QorExtractableI(env, nullptr) {}

  QorExtractableI* makeClone(QorEnvI* env) const override = 0;
  void display(std::ostream& os) const override = 0;
  void visitSubExtractables(QorExtractableVisitor* v) override;

  virtual double eval(QorAlgorithm alg) const = 0;
  virtual long evalAbsoluteIndex(QorAlgorithm alg, QorMapI* map) const = 0;
  virtual long getAbsoluteIndex(const QorMapI* map) const = 0;
  virtual bool isIntIndex() const { return false; }
  virtual bool isExtractableIndex() const { return false; }
  virtual bool isIntExprIndex() const { return false; }
  virtual long getIntIndex() const;
  virtual double getNumIndex() const;
  virtual void* getAnyIndex() const;
  virtual QorExtractableI* getExtractableIndex() const { return const_cast<QorMapExtractIndexI*>(this); }

  // A lone sub-expression of an otherwise empty linear sum, else the expression.
  QorNumExprI* getNumExprIndex() const;
  QorIntExprI* getIntExprIndex() const;

  static QorMapExtractIndexI* make(QorNumExprArg e);
  static QorMapExtractIndexI* make(QorIntExprArg e);
  static QorMapExtractIndexI* make(QorSymbolExprArg e);
  static QorMapExtractIndexI* make(QorTupleExprArg e);
  static QorMapExtractIndexI* make(QorEnvI* env, QorKalObject v);
};

class QorMapIntIndexI : public QorMapExtractIndexI {
  QOR_RTTI_DECL(QorMapIntIndexI, QorMapExtractIndexI)
  QOR_CP_HOOKS_DECL(QorMapIntIndexI)
 public:
  QorMapIntIndexI(QorEnvI* env, long value) : QorMapExtractIndexI(env), _value(value) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm) const override { return (double)_value; }
  long evalAbsoluteIndex(QorAlgorithm, QorMapI* map) const override { return getAbsoluteIndex(map); }
  long getAbsoluteIndex(const QorMapI* map) const override;
  bool isIntIndex() const override { return true; }
  long getIntIndex() const override { return _value; }

 private:
  long _value;
};

class QorMapNumIndexI : public QorMapExtractIndexI {
  QOR_RTTI_DECL(QorMapNumIndexI, QorMapExtractIndexI)
  QOR_CP_HOOKS_DECL(QorMapNumIndexI)
 public:
  QorMapNumIndexI(QorEnvI* env, double value) : QorMapExtractIndexI(env), _value(value) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm) const override { return _value; }
  long evalAbsoluteIndex(QorAlgorithm, QorMapI* map) const override { return getAbsoluteIndex(map); }
  long getAbsoluteIndex(const QorMapI* map) const override;
  double getNumIndex() const override { return _value; }

 private:
  double _value;
};

// A symbol or tuple pointer; which of the two is not recorded.
class QorMapAnyIndexI : public QorMapExtractIndexI {
  QOR_RTTI_DECL(QorMapAnyIndexI, QorMapExtractIndexI)
  QOR_CP_HOOKS_DECL(QorMapAnyIndexI)
 public:
  QorMapAnyIndexI(QorEnvI* env, void* value) : QorMapExtractIndexI(env), _value(value) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
  double eval(QorAlgorithm) const override;
  long evalAbsoluteIndex(QorAlgorithm, QorMapI* map) const override { return getAbsoluteIndex(map); }
  long getAbsoluteIndex(const QorMapI* map) const override;
  void* getAnyIndex() const override { return _value; }

 protected:
  void* _value;
};

class QorMapSymbolIndexI : public QorMapAnyIndexI {
  QOR_RTTI_DECL(QorMapSymbolIndexI, QorMapAnyIndexI)
  QOR_CP_HOOKS_DECL(QorMapSymbolIndexI)
 public:
  QorMapSymbolIndexI(QorEnvI* env, void* symbol) : QorMapAnyIndexI(env, symbol) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  long getAbsoluteIndex(const QorMapI* map) const override;
};

class QorMapTupleIndexI : public QorMapAnyIndexI {
  QOR_RTTI_DECL(QorMapTupleIndexI, QorMapAnyIndexI)
  QOR_CP_HOOKS_DECL(QorMapTupleIndexI)
 public:
  QorMapTupleIndexI(QorEnvI* env, void* tuple) : QorMapAnyIndexI(env, tuple) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  long getAbsoluteIndex(const QorMapI* map) const override;
};

// Holds an expression without a use of it, and outlives its removal.
class QorMapExtractableIndexI : public QorMapExtractIndexI {
  QOR_RTTI_DECL(QorMapExtractableIndexI, QorMapExtractIndexI)
 public:
  QorMapExtractableIndexI(QorEnvI* env, QorExtractableI* expr);
  void display(std::ostream& os) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void atRemove(QorExtractableI*, void*) override {}
  double eval(QorAlgorithm) const override;
  long getAbsoluteIndex(const QorMapI* map) const override;
  bool isExtractableIndex() const override { return true; }
  QorExtractableI* getExtractableIndex() const override { return _expr; }

 protected:
  QorExtractableI* _expr;
};

class QorMapNumExprIndexI : public QorMapExtractableIndexI {
  QOR_RTTI_DECL(QorMapNumExprIndexI, QorMapExtractableIndexI)
  QOR_CP_HOOKS_DECL(QorMapNumExprIndexI)
 public:
  QorMapNumExprIndexI(QorEnvI* env, QorNumExprI* expr);
  QorExtractableI* makeClone(QorEnvI* env) const override;
  double eval(QorAlgorithm alg) const override;
  long evalAbsoluteIndex(QorAlgorithm alg, QorMapI* map) const override;
};

class QorMapIntExprIndexI : public QorMapNumExprIndexI {
  QOR_RTTI_DECL(QorMapIntExprIndexI, QorMapNumExprIndexI)
  QOR_CP_HOOKS_DECL(QorMapIntExprIndexI)
 public:
  QorMapIntExprIndexI(QorEnvI* env, QorIntExprI* expr);
  QorExtractableI* makeClone(QorEnvI* env) const override;
  long evalAbsoluteIndex(QorAlgorithm alg, QorMapI* map) const override;
  bool isIntExprIndex() const override { return true; }
};

class QorMapAnyExprIndexI : public QorMapExtractableIndexI {
  QOR_RTTI_DECL(QorMapAnyExprIndexI, QorMapExtractableIndexI)
  QOR_CP_HOOKS_DECL(QorMapAnyExprIndexI)
 public:
  QorMapAnyExprIndexI(QorEnvI* env, QorExtractableI* expr) : QorMapExtractableIndexI(env, expr) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  long evalAbsoluteIndex(QorAlgorithm alg, QorMapI* map) const override;
};
