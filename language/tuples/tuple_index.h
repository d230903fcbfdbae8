// Tuple indexes and tuple patterns (the bound variables of comprehensions
// over tuple sets), and the generators that bind them to a tuple set or to a
// tuple-set expression.
#pragma once

#include <iosfwd>
#include <vector>

#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/tuples/tuple_expr.h"
#include "language/tuples/tuple_expr_ops.h"
#include "modelling/expr/generator.h"

class QorTupleSetI;
class QorTupleSchemaI;
class QorColumnDefinitionI;
class QorTupleSetGeneratorI;
class QorTupleSetExprGeneratorI;
class QorAdvModelEvaluatorI;

class QorTupleIndexI : public QorTupleExprI {
  QOR_RTTI_DECL(QorTupleIndexI, QorTupleExprI)
  QOR_CP_HOOKS_DECL(QorTupleIndexI)
 public:
  explicit QorTupleIndexI(QorEnvI* env, const char* name = nullptr) : QorTupleExprI(env, name), _keyProperty(0) {}
  // The generator takes one use of this index.
  QorTupleSetExprGeneratorI* within(QorTupleSetExprI* set);
  // Checks the set's schema first (checkCompatibility).
  QorTupleSetGeneratorI* within(QorTupleSetI* set);
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  bool hasNongroundType() const override { return true; }
  bool isTupleIndex() const override { return true; }
  virtual void checkCompatibility(const QorTupleSchemaI*) const {}
  virtual void setKeyProperty(long property) { _keyProperty = property; }
  long getKeyProperty() const { return _keyProperty; }

 protected:
  long _keyProperty;
};

class QorTupleIndex : public QorTupleExprArg {
 public:
  QorTupleIndex(QorTupleIndexI* impl = nullptr) : QorTupleExprArg(impl) {}
  // The handle adds one use.
  QorTupleIndex(const QorEnv& env, const char* name = nullptr);
  QorTupleIndexI* getImpl() const { return static_cast<QorTupleIndexI*>(_impl); }
};

// A tuple written as a list of items: indexes, expressions, constants and
// nested patterns. As a generator index it binds several indexes at once.
class QorTuplePatternI : public QorTupleIndexI {
  QOR_RTTI_DECL(QorTuplePatternI, QorTupleIndexI)
  QOR_CP_HOOKS_DECL(QorTuplePatternI)
 public:
  enum Status : int32_t { Constant = 0, NotConstant = 1, Unknown = 2 };

  // Takes the item array (count QorKalObject values allocated with
  // QorTuplePatternI::AllocItems from env) and one use of every held object.
  QorTuplePatternI(QorEnvI* env, long count, QorKalObject* items);
  QorTuplePatternI(QorEnvI* env, Status status, long count, QorKalObject* items);
  ~QorTuplePatternI() override;

  static QorKalObject* AllocItems(QorEnvI* env, long count);
  static void FreeItems(QorEnvI* env, QorKalObject* items, long count);

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;
  void setSchema(const QorTupleSchemaI* schema) override;
  bool isTupleIndex() const override { return false; }
  bool isTuplePattern() const override { return true; }
  void checkCompatibility(const QorTupleSchemaI* schema) const override;
  void setKeyProperty(long flag) override;

  long getCount() const { return _count; }
  Status getStatus() const { return _status; }
  // "ASSERT FAILED: Index out of bound." outside 0 .. count-1.
  QorKalObject* getItem(long i) const;
  QorExtractableI* getExtractable(long i) const;
  QorExtractableI* getIndexKey(long i) const;
  bool isPatternConst();
  bool hasConst() const;
  long getTotalArityForConstPattern() const;
  // Appends the names of the held objects, depth first.
  void getItemNames(std::vector<const char*>& names) const;
  void flattenPattern(QorAdvModelEvaluatorI* evaluator, QorMapIndexArray values) const;
  QorTuplePatternI* copy() const;

  void lockSubExpr();
  void releaseSubExpr(QorEnvI* env);
  void checkColumnCompatibility(const QorKalObject* item, const QorColumnDefinitionI* column, long position) const;

 private:
  Status _status;
  long _count;
  QorKalObject* _items;
};

class QorTuplePattern : public QorTupleIndex {
 public:
  class NoArityMatching : public QorException {
   public:
    NoArityMatching(const QorTuplePatternI* pattern, const QorTupleSchemaI* schema)
        : QorException("Arity of tuple pattern and tuple set are different", 0), _pattern(pattern), _schema(schema) {}
    void print(std::ostream& out) const override;
    const QorTuplePatternI* getPattern() const { return _pattern; }
    const QorTupleSchemaI* getSchema() const { return _schema; }

   private:
    const QorTuplePatternI* _pattern;
    const QorTupleSchemaI* _schema;
  };
  class InvalidPatternItem : public QorException {
   public:
    InvalidPatternItem(const QorTuplePatternI* pattern, const QorKalObject* item)
        : QorException("Invalid pattern item.", 0), _pattern(pattern), _item(item) {}
    void print(std::ostream& out) const override;
    const QorKalObject* getItem() const { return _item; }

   private:
    const QorTuplePatternI* _pattern;
    const QorKalObject* _item;
  };
  class NoColumnMatching : public QorException {
   public:
    NoColumnMatching(const QorTuplePatternI* pattern, const QorKalObject* item, const QorColumnDefinitionI* column,
                     long position)
        : QorException("Invalid matching between tuple pattern and tuple set.", 0),
          _pattern(pattern),
          _item(item),
          _column(column),
          _position(position) {}
    void print(std::ostream& out) const override;
    long getPosition() const { return _position; }
    const QorKalObject* getItem() const { return _item; }

   private:
    const QorTuplePatternI* _pattern;
    const QorKalObject* _item;
    const QorColumnDefinitionI* _column;
    long _position;
  };
  class SchemaGeneration : public QorException {
   public:
    SchemaGeneration(const QorTuplePatternI* pattern, const QorKalObject* item)
        : QorException("Impossible to generate tuple schema.", 0), _pattern(pattern), _item(item) {}
    void print(std::ostream& out) const override;

   private:
    const QorTuplePatternI* _pattern;
    const QorKalObject* _item;
  };

  QorTuplePattern(QorTuplePatternI* impl = nullptr) : QorTupleIndex(impl) {}
  // One-item pattern; the handle adds one use.
  QorTuplePattern(const QorEnv& env, const QorKalObject& item);
  // The items are copied in order; the handle adds one use.
  QorTuplePattern(const QorEnv& env, QorMapIndexArray items);
  QorTuplePatternI* getImpl() const { return static_cast<QorTuplePatternI*>(_impl); }
};

class QorTupleGeneratorI : public QorGeneratorI {
  QOR_RTTI_DECL(QorTupleGeneratorI, QorGeneratorI)
  QOR_CP_HOOKS_DECL(QorTupleGeneratorI)
 public:
  QorTupleGeneratorI(QorEnvI* env, QorTupleIndexI* index);
  ~QorTupleGeneratorI() override;
  void* getIndexKey() const override { return _index; }
  void* getDiscreteDataCollection() const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorTupleIndexI* getIndex() const { return _index; }

 protected:
  void visitIndexAndFilters(QorExtractableVisitor* visitor);
  QorTupleIndexI* _index;
};

class QorTupleSetGeneratorI : public QorTupleGeneratorI {
  QOR_RTTI_DECL(QorTupleSetGeneratorI, QorTupleGeneratorI)
  QOR_CP_HOOKS_DECL(QorTupleSetGeneratorI)
 public:
  QorTupleSetGeneratorI(QorEnvI* env, QorTupleIndexI* index, QorTupleSetI* set);
  bool generatesDuplicates() const override;
  void* getDiscreteDataCollection() const override { return _set; }
  bool hasDiscreteDataCollection() const override { return true; }
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  QorTupleSetI* getTupleSet() const { return _set; }
  QorTupleSetI* getCollection() const { return _set; }

 private:
  QorTupleSetI* _set;
};

class QorTupleSetExprGeneratorI : public QorTupleGeneratorI {
  QOR_RTTI_DECL(QorTupleSetExprGeneratorI, QorTupleGeneratorI)
  QOR_CP_HOOKS_DECL(QorTupleSetExprGeneratorI)
 public:
  QorTupleSetExprGeneratorI(QorEnvI* env, QorTupleIndexI* index, QorTupleSetExprI* set);
  ~QorTupleSetExprGeneratorI() override;
  bool generatesDuplicates() const override { return false; }
  // True over a constant tuple-set expression (QorTupleSetConstI).
  bool hasDiscreteDataCollection() const override;
  void* getDiscreteDataCollection() const override;
  void display(std::ostream& out) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  QorTupleSetExprI* getSetExpr() const { return _set; }

 private:
  QorTupleSetExprI* _set;
};

// Handle of a generator over a tuple-set expression; no use is taken.
class QorTupleSetExprGenerator {
 public:
  QorTupleSetExprGenerator(QorTupleSetExprGeneratorI* impl = nullptr) : _impl(impl) {}
  QorTupleSetExprGeneratorI* getImpl() const { return _impl; }
  QorTupleIndex getIndex() const;

 private:
  QorTupleSetExprGeneratorI* _impl;
};
