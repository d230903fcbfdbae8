// Path-length constraints over successor variables, and the declaration of
// variables inferred for the constraint engine.
#pragma once

#include <iosfwd>

#include "modelling/constraints/constraint.h"
#include "modelling/expr/expr_arrays.h"

// Transit value from node i to node j. Made in an environment, whose
// storage a delete gives back there.
class QorPathTransitI {
 public:
  static void* operator new(size_t size, QorEnvI* env);
  static void operator delete(void* p, QorEnvI*) { operator delete(p); }
  static void operator delete(void* p);
  virtual ~QorPathTransitI() {}
  virtual double transit(long i, long j) = 0;
  // A copy made in env, whose storage goes back to env with the copy.
  virtual QorPathTransitI* makeClone(QorEnvI* env) const = 0;
};

// Wraps a plain function.
class QorPathTransitEvalI : public QorPathTransitI {
 public:
  typedef double (*Function)(long, long);
  explicit QorPathTransitEvalI(Function f) : _f(f) {}
  double transit(long i, long j) override { return _f(i, j); }
  QorPathTransitI* makeClone(QorEnvI* env) const override;
  Function getFunction() const { return _f; }

 private:
  Function _f;
};

class QorPathLengthI : public QorConstraintI {
  QOR_RTTI_DECL(QorPathLengthI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorPathLengthI)
 public:
  // Owns a new transit over the function.
  QorPathLengthI(QorEnvI* env, QorIntVarArray next, QorNumVarArray cumul, double (*transit)(long, long), long nbPaths,
                 const char* name = nullptr);
  // Borrows the transit object.
  QorPathLengthI(QorEnvI* env, QorIntVarArray next, QorNumVarArray cumul, QorPathTransitI* transit, long nbPaths,
                 const char* name = nullptr);
  ~QorPathLengthI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorIntVarArray getNextVarArray() const { return _nextVarArray; }
  QorNumVarArray getCumulVarArray() const { return _cumulVarArray; }
  QorPathTransitI* getPathTransit() const { return _pathTransit; }
  long getNbPaths() const { return _nbPaths; }
  bool ownsTransit() const { return _ownsTransit != 0; }

 private:
  QorIntVarArray _nextVarArray;
  QorNumVarArray _cumulVarArray;
  QorPathTransitI* _pathTransit;
  long _nbPaths;
  long _ownsTransit;
};

class QorPathLength : public QorConstraint {
 public:
  class InvalidArraysException : public QorException {
   public:
    InvalidArraysException() : QorException("QorPathLength: invalid array sizes", 0) {}
  };
  QorPathLength(QorPathLengthI* impl = nullptr) : QorConstraint(impl) {}
  QorPathLength(const QorEnv& env, const QorIntVarArray& next, const QorNumVarArray& cumul,
                double (*transit)(long, long), long nbPaths = 1, const char* name = nullptr);
  QorPathLength(const QorEnv& env, const QorIntVarArray& next, const QorNumVarArray& cumul, QorPathTransitI* transit,
                long nbPaths = 1, const char* name = nullptr);
  QorPathLength(const QorEnv& env, const QorIntVarArray& next, const QorIntVarArray& cumul,
                double (*transit)(long, long), long nbPaths = 1, const char* name = nullptr);
  QorPathLength(const QorEnv& env, const QorIntVarArray& next, const QorIntVarArray& cumul, QorPathTransitI* transit,
                long nbPaths = 1, const char* name = nullptr);
  QorPathLengthI* getImpl() const { return static_cast<QorPathLengthI*>(_impl); }
};

// Variables declared inferred; no uses are taken.
class QorInferredI : public QorConstraintI {
  QOR_RTTI_DECL(QorInferredI, QorConstraintI)
  QOR_CP_HOOKS_DECL(QorInferredI)
 public:
  QorInferredI(QorEnvI* env, QorNumVarI* var, const char* name = nullptr);
  QorInferredI(QorEnvI* env, QorNumVarI** vars, long n, const char* name = nullptr);
  QorInferredI(QorEnvI* env, const QorIntVarArray& vars, const char* name = nullptr);
  ~QorInferredI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  long getSize() const { return _size; }
  QorNumVarI* getVar(long i) const { return _vars[i]; }

 private:
  void initVars(QorNumVarI* const* vars, long n);
  QorNumVarI** _vars = nullptr;
  long _size = 0;
};

QorConstraint QorInferred(const QorEnv& env, const QorIntVar& var, const char* name = nullptr);
QorConstraint QorInferred(const QorEnv& env, const QorIntVarArray& vars, const char* name = nullptr);
