// Symbol-valued and schema-valued expression bases, and the symbol constant.
#pragma once

#include <iosfwd>

#include "modelling/env/properties.h"
#include "modelling/objects/any_expr.h"

class QorSymbolI;
class QorTupleSchemaI;
class QorArrayI;

class QorSymbolExprI : public QorAnyExprI {
  QOR_RTTI_DECL(QorSymbolExprI, QorAnyExprI)
  QOR_CP_HOOKS_DECL(QorSymbolExprI)
 public:
  using QorAnyExprI::QorAnyExprI;
};

class QorSchemaExprI : public QorAnyExprI {
  QOR_RTTI_DECL(QorSchemaExprI, QorAnyExprI)
  QOR_CP_HOOKS_DECL(QorSchemaExprI)
 public:
  explicit QorSchemaExprI(QorEnvI* env, const char* name = nullptr) : QorAnyExprI(env, name), _schema(nullptr) {}
  virtual void setSchema(const QorTupleSchemaI* schema) { _schema = schema; }
  const QorTupleSchemaI* getSchema() const { return _schema; }

 protected:
  const QorTupleSchemaI* _schema;
};

class QorTupleSetExprI : public QorSchemaExprI {
  QOR_RTTI_DECL(QorTupleSetExprI, QorSchemaExprI)
  QOR_CP_HOOKS_DECL(QorTupleSetExprI)
 public:
  explicit QorTupleSetExprI(QorEnvI* env, const char* name = nullptr) : QorSchemaExprI(env, name) {}
};

// A string constant of the model; the symbol belongs to its symbol table.
class QorSymbolConstI : public QorSymbolExprI {
  QOR_RTTI_DECL(QorSymbolConstI, QorSymbolExprI)
  QOR_CP_HOOKS_DECL(QorSymbolConstI)
 public:
  QorSymbolConstI(QorEnvI* env, QorSymbolI* symbol, const char* name = nullptr)
      : QorSymbolExprI(env, name), _symbol(symbol) {}
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void display(std::ostream& os) const override;
  QorSymbolI* getSymbol() const { return _symbol; }

 private:
  QorSymbolI* _symbol;
};

// Base of the expressions whose value is a set of symbols.
class QorSymbolCollectionExprI : public QorAnyExprI {
  QOR_RTTI_DECL(QorSymbolCollectionExprI, QorAnyExprI)
  QOR_CP_HOOKS_DECL(QorSymbolCollectionExprI)
 public:
  using QorAnyExprI::QorAnyExprI;
};

// Attached to a constraint expanded from a forall range: the items that tell
// where it came from. The property owns the array; a reader that takes the
// array over clears the field first.
class QorForAllRangePropI : public QorNamedPropertyI {
  QOR_RTTI_DECL(QorForAllRangePropI, QorNamedPropertyI)
 public:
  static const char* const ForAllRange;
  QorForAllRangePropI(QorGenAlloc* alloc, QorArrayI* items) : QorNamedPropertyI(alloc), _items(items) {}
  ~QorForAllRangePropI() override;
  const char* getName() const override { return ForAllRange; }
  QorNamedPropertyI* makeClone(QorMemoryManager mm) const override;
  QorArrayI* getItems() const { return _items; }
  void setItems(QorArrayI* items) { _items = items; }

 private:
  QorArrayI* _items;
};
