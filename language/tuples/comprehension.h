// Indexes of comprehensions (the bound variable of a sum, forall or set
// comprehension) and the generators that bind them to integer and float sets.
#pragma once

#include <iosfwd>

#include "language/tuples/set_exprs.h"
#include "modelling/expr/generator.h"

class QorIntCollectionGeneratorI;
class QorIntCollectionExprGeneratorI;
class QorNumCollectionGeneratorI;
class QorNumCollectionExprGeneratorI;
class QorSymbolCollectionGeneratorI;
class QorSymbolCollectionExprGeneratorI;

class QorIntIndexI : public QorIntExprI {
  QOR_RTTI_DECL(QorIntIndexI, QorIntExprI)
  QOR_CP_HOOKS_DECL(QorIntIndexI)
public:
  explicit QorIntIndexI(QorEnvI* env, const char* name = nullptr) : QorIntExprI(env, name) {}
  QorIntCollectionExprGeneratorI* within(QorIntCollectionExprI* set);
  QorIntCollectionGeneratorI* within(QorIntCollectionI* collection);
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  bool hasNongroundType() const override { return true; }
  bool isGround() const override { return false; }
  // The value the model evaluator has bound the index to.
  double eval(QorAlgorithm alg) const override;
};

class QorNumIndexI : public QorNumExprI {
  QOR_RTTI_DECL(QorNumIndexI, QorNumExprI)
  QOR_CP_HOOKS_DECL(QorNumIndexI)
public:
  explicit QorNumIndexI(QorEnvI* env, const char* name = nullptr) : QorNumExprI(env, name) {}
  QorNumCollectionExprGeneratorI* within(QorNumCollectionExprI* set);
  QorNumCollectionGeneratorI* within(QorNumCollectionI* collection);
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  bool hasNongroundType() const override { return true; }
  bool isGround() const override { return false; }
  double eval(QorAlgorithm alg) const override;
};

// The bound variable of a comprehension over strings.
class QorSymbolIndexI : public QorSymbolExprI {
  QOR_RTTI_DECL(QorSymbolIndexI, QorSymbolExprI)
  QOR_CP_HOOKS_DECL(QorSymbolIndexI)
public:
  explicit QorSymbolIndexI(QorEnvI* env, const char* name = nullptr) : QorSymbolExprI(env, name) {}
  QorSymbolCollectionExprGeneratorI* within(QorSymbolCollectionExprI* set);
  QorSymbolCollectionGeneratorI* within(QorAnyCollectionI* collection);
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  bool hasNongroundType() const override { return true; }
};

class QorIntIndex : public QorIntExprArg {
public:
  QorIntIndex(QorIntIndexI* impl = nullptr) : QorIntExprArg(impl) {}
  QorIntIndex(const QorEnv& env, const char* name = nullptr);
  QorIntIndexI* getImpl() const { return static_cast<QorIntIndexI*>(_impl); }
};

class QorNumIndex : public QorNumExprArg {
public:
  QorNumIndex(QorNumIndexI* impl = nullptr) : QorNumExprArg(impl) {}
  QorNumIndex(const QorEnv& env, const char* name = nullptr);
  QorNumIndexI* getImpl() const { return static_cast<QorNumIndexI*>(_impl); }
};

class QorSymbolIndex {
public:
  QorSymbolIndex(QorSymbolIndexI* impl = nullptr) : _impl(impl) {}
  QorSymbolIndex(const QorEnv& env, const char* name = nullptr);
  QorSymbolIndexI* getImpl() const { return _impl; }

private:
  QorSymbolIndexI* _impl;
};

class QorTupleIndex;
class QorTuplePattern;

// Any index: one pointer to the implementation of an index of any kind.
// NotSubstituted is raised when reading the value of an index that no
// generator binds.
class QorIndex {
public:
  QorIndex(QorExtractableI* impl = nullptr) : _impl(impl) {}
  QorIndex(const QorIntIndex& i) : _impl(i.getImpl()) {}
  QorIndex(const QorNumIndex& i) : _impl(i.getImpl()) {}
  QorIndex(const QorSymbolIndex& i) : _impl(i.getImpl()) {}
  QorIndex(const QorTupleIndex& i);
  QorIndex(const QorTuplePattern& p);
  QorExtractableI* getImpl() const { return _impl; }

  class NotSubstituted : public QorException {
  public:
    explicit NotSubstituted(const QorExtractableI* index)
        : QorException("Access value of a non substituted index", 0), _index(index) {}
    void print(std::ostream& out) const override;
    const QorExtractableI* getIndex() const { return _index; }

  private:
    const QorExtractableI* _index;
  };

private:
  QorExtractableI* _impl;
};

class QorIntGeneratorI : public QorGeneratorI {
  QOR_RTTI_DECL(QorIntGeneratorI, QorGeneratorI)
  QOR_CP_HOOKS_DECL(QorIntGeneratorI)
public:
  QorIntGeneratorI(QorEnvI* env, QorIntIndexI* index);
  ~QorIntGeneratorI() override;
  void* getIndexKey() const override { return _index; }
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorIntIndexI* getIndex() const { return _index; }

protected:
  // Reports the index and the filters, without bracketing.
  void visitIndexAndFilters(QorExtractableVisitor* visitor);
  QorIntIndexI* _index;
};

class QorIntCollectionGeneratorI : public QorIntGeneratorI {
  QOR_RTTI_DECL(QorIntCollectionGeneratorI, QorIntGeneratorI)
  QOR_CP_HOOKS_DECL(QorIntCollectionGeneratorI)
public:
  QorIntCollectionGeneratorI(QorEnvI* env, QorIntIndexI* index, QorIntCollectionI* collection)
      : QorIntGeneratorI(env, index), _collection(collection) {}
  bool generatesDuplicates() const override { return _collection->supportDuplicates(); }
  void* getDiscreteDataCollection() const override { return _collection; }
  bool hasDiscreteDataCollection() const override { return true; }
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  QorIntCollectionI* getCollection() const { return _collection; }

private:
  QorIntCollectionI* _collection;
};

class QorIntCollectionExprGeneratorI : public QorIntGeneratorI {
  QOR_RTTI_DECL(QorIntCollectionExprGeneratorI, QorIntGeneratorI)
  QOR_CP_HOOKS_DECL(QorIntCollectionExprGeneratorI)
public:
  QorIntCollectionExprGeneratorI(QorEnvI* env, QorIntIndexI* index, QorIntCollectionExprI* set);
  ~QorIntCollectionExprGeneratorI() override;
  bool generatesDuplicates() const override { return false; }
  void* getDiscreteDataCollection() const override;
  bool hasDiscreteDataCollection() const override;
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  QorIntCollectionExprI* getSetExpr() const { return _set; }

private:
  QorIntCollectionExprI* _set;
};

class QorNumGeneratorI : public QorGeneratorI {
  QOR_RTTI_DECL(QorNumGeneratorI, QorGeneratorI)
  QOR_CP_HOOKS_DECL(QorNumGeneratorI)
public:
  QorNumGeneratorI(QorEnvI* env, QorNumIndexI* index);
  ~QorNumGeneratorI() override;
  void* getIndexKey() const override { return _index; }
  void* getDiscreteDataCollection() const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorNumIndexI* getIndex() const { return _index; }

protected:
  void visitIndexAndFilters(QorExtractableVisitor* visitor);
  QorNumIndexI* _index;
};

class QorNumCollectionGeneratorI : public QorNumGeneratorI {
  QOR_RTTI_DECL(QorNumCollectionGeneratorI, QorNumGeneratorI)
  QOR_CP_HOOKS_DECL(QorNumCollectionGeneratorI)
public:
  QorNumCollectionGeneratorI(QorEnvI* env, QorNumIndexI* index, QorNumCollectionI* collection)
      : QorNumGeneratorI(env, index), _collection(collection) {}
  bool generatesDuplicates() const override { return _collection->supportDuplicates(); }
  void* getDiscreteDataCollection() const override { return _collection; }
  bool hasDiscreteDataCollection() const override { return true; }
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  QorNumCollectionI* getCollection() const { return _collection; }

private:
  QorNumCollectionI* _collection;
};

class QorNumCollectionExprGeneratorI : public QorNumGeneratorI {
  QOR_RTTI_DECL(QorNumCollectionExprGeneratorI, QorNumGeneratorI)
  QOR_CP_HOOKS_DECL(QorNumCollectionExprGeneratorI)
public:
  QorNumCollectionExprGeneratorI(QorEnvI* env, QorNumIndexI* index, QorNumCollectionExprI* set);
  ~QorNumCollectionExprGeneratorI() override;
  bool generatesDuplicates() const override { return false; }
  void* getDiscreteDataCollection() const override;
  bool hasDiscreteDataCollection() const override;
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  QorNumCollectionExprI* getSetExpr() const { return _set; }

private:
  QorNumCollectionExprI* _set;
};

class QorSymbolGeneratorI : public QorGeneratorI {
  QOR_RTTI_DECL(QorSymbolGeneratorI, QorGeneratorI)
  QOR_CP_HOOKS_DECL(QorSymbolGeneratorI)
public:
  QorSymbolGeneratorI(QorEnvI* env, QorSymbolIndexI* index);
  ~QorSymbolGeneratorI() override;
  void* getIndexKey() const override { return _index; }
  void* getDiscreteDataCollection() const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorSymbolIndexI* getIndex() const { return _index; }

protected:
  void visitIndexAndFilters(QorExtractableVisitor* visitor);
  QorSymbolIndexI* _index;
};

class QorSymbolCollectionGeneratorI : public QorSymbolGeneratorI {
  QOR_RTTI_DECL(QorSymbolCollectionGeneratorI, QorSymbolGeneratorI)
  QOR_CP_HOOKS_DECL(QorSymbolCollectionGeneratorI)
public:
  QorSymbolCollectionGeneratorI(QorEnvI* env, QorSymbolIndexI* index, QorAnyCollectionI* collection)
      : QorSymbolGeneratorI(env, index), _collection(collection) {}
  bool generatesDuplicates() const override { return _collection->supportDuplicates(); }
  void* getDiscreteDataCollection() const override { return _collection; }
  bool hasDiscreteDataCollection() const override { return true; }
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  QorAnyCollectionI* getCollection() const { return _collection; }

private:
  QorAnyCollectionI* _collection;
};

class QorSymbolCollectionExprGeneratorI : public QorSymbolGeneratorI {
  QOR_RTTI_DECL(QorSymbolCollectionExprGeneratorI, QorSymbolGeneratorI)
  QOR_CP_HOOKS_DECL(QorSymbolCollectionExprGeneratorI)
public:
  QorSymbolCollectionExprGeneratorI(QorEnvI* env, QorSymbolIndexI* index, QorSymbolCollectionExprI* set);
  ~QorSymbolCollectionExprGeneratorI() override;
  bool generatesDuplicates() const override { return false; }
  void* getDiscreteDataCollection() const override;
  bool hasDiscreteDataCollection() const override;
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  QorSymbolCollectionExprI* getSetExpr() const { return _set; }

private:
  QorSymbolCollectionExprI* _set;
};

// Errors found while the evaluator normalises comprehensions.
class QorGenerator {
public:
  class Exception : public QorException {
  public:
    explicit Exception(const QorExtractableI* context = nullptr) : QorException(nullptr, 0), _context(context) {}
    const QorExtractableI* getContext() const { return _context; }
    void setContext(const QorExtractableI* context) { _context = context; }
    const char* getMessage() const override;

  protected:
    const QorExtractableI* _context;
  };
  class OutOfScope : public Exception {
  public:
    OutOfScope(const QorExtractableI* context, const QorExtractableI* index) : Exception(context), _index(index) {}
    void print(std::ostream& out) const override;

  private:
    const QorExtractableI* _index;
  };
  class MultipleDefinition : public Exception {
  public:
    MultipleDefinition(const QorExtractableI* context, const QorExtractableI* index)
        : Exception(context), _index(index) {}
    void print(std::ostream& out) const override;

  private:
    const QorExtractableI* _index;
  };
  class InvalidFilter : public Exception {
  public:
    explicit InvalidFilter(const QorExtractableI* filter) : Exception(nullptr), _filter(filter) {}
    void print(std::ostream& out) const override;

  private:
    const QorExtractableI* _filter;
  };
};
