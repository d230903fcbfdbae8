#include "language/tuples/tuple_cell_exprs.h"

#include <ostream>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/eval_expr.h"
#include "language/tuples/schema.h"
#include "language/tuples/set_expr_args.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

QOR_CP_HOOKS_IMPL(QorIntTupleCellExprI)
QOR_CP_HOOKS_IMPL(QorNumTupleCellExprI)
QOR_CP_HOOKS_IMPL(QorSymbolTupleCellExprI)
QOR_CP_HOOKS_IMPL(QorTupleTupleCellExprI)
QOR_CP_HOOKS_IMPL(QorIntCollectionTupleCellExprI)
QOR_CP_HOOKS_IMPL(QorNumCollectionTupleCellExprI)
QOR_CP_HOOKS_IMPL(QorSymbolCollectionTupleCellExprI)

namespace {

void displayCell(std::ostream& out, const QorTupleExprI* tuple, const QorSymbolI* column) {
  tuple->display(out);
  out << ".";
  const char* name = column ? column->getName() : nullptr;
  if (name)
    out << name;
  else
    out.setstate(std::ios::badbit);
}

QorSymbolI* symbolIn(QorEnvI* env, const QorSymbolI* column) {
  return env->makeSymbol(column && column->getName() ? column->getName() : "");
}

// The evaluator's node of a cell, or null.
QorEvalNumExprI* cellNode(const QorExtractableI* cell, QorAlgorithm alg) {
  auto* evaluator = dynamic_cast<QorAdvModelEvaluatorI*>(alg.getImpl());  // the caller's evaluator first
  if (!evaluator || !evaluator->getExpr(cell))
    evaluator = static_cast<QorAdvModelEvaluatorI*>(cell->getEnv()->getModelEvaluator());
  if (!evaluator) return nullptr;
  return static_cast<QorEvalNumExprI*>(evaluator->getExpr(cell));
}

const char* nameOf(const QorSymbolI* s) { return s ? s->getName() : nullptr; }

}  // namespace

// Each constructor refuses a null tuple or column before taking its use.
#define QOR_TUPLE_CELL_COMMON(X)                                                          \
  X::~X() { QorReleaseAnyExpr(getEnv(), _tuple); }                                       \
  void X::visitSubExtractables(QorExtractableVisitor* visitor) {                         \
    visitor->beginVisit(this);                                                           \
    visitor->visitChildren(this, _tuple);                                                \
    visitor->endVisit(this);                                                             \
  }                                                                                      \
  void X::display(std::ostream& out) const { displayCell(out, _tuple, _column); }        \
  const char* X::getColumnName() const { return nameOf(_column); }                       \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                    \
    auto* tuple = static_cast<QorTupleExprI*>(env->getClone(_tuple));                    \
    return new (env) X(env, tuple, symbolIn(env, _column));                              \
  }

#define QOR_TUPLE_CELL_CTOR(X, Base)                                                      \
  X::X(QorEnvI* env, QorTupleExprI* tuple, QorSymbolI* column)                           \
      : Base(env, nullptr), _tuple(tuple), _column(column) {                             \
    if (!tuple || !column) {                                                             \
      _tuple = nullptr;                                                                  \
      throw QorWrongUsage(#X "::" #X);                                                   \
    }                                                                                    \
    _tuple->incrExprUsed();                                                              \
  }

QOR_TUPLE_CELL_CTOR(QorIntTupleCellExprI, QorIntExprI)
QOR_TUPLE_CELL_COMMON(QorIntTupleCellExprI)
QOR_TUPLE_CELL_CTOR(QorNumTupleCellExprI, QorNumExprI)
QOR_TUPLE_CELL_COMMON(QorNumTupleCellExprI)
QOR_TUPLE_CELL_CTOR(QorSymbolTupleCellExprI, QorSymbolExprI)
QOR_TUPLE_CELL_COMMON(QorSymbolTupleCellExprI)
QOR_TUPLE_CELL_CTOR(QorIntCollectionTupleCellExprI, QorIntCollectionExprI)
QOR_TUPLE_CELL_COMMON(QorIntCollectionTupleCellExprI)
QOR_TUPLE_CELL_CTOR(QorNumCollectionTupleCellExprI, QorNumCollectionExprI)
QOR_TUPLE_CELL_COMMON(QorNumCollectionTupleCellExprI)
QOR_TUPLE_CELL_CTOR(QorSymbolCollectionTupleCellExprI, QorSymbolCollectionExprI)
QOR_TUPLE_CELL_COMMON(QorSymbolCollectionTupleCellExprI)

// The tuple-valued cell takes the column's tuple schema when it can find it.
QorTupleTupleCellExprI::QorTupleTupleCellExprI(QorEnvI* env, QorTupleExprI* tuple, QorSymbolI* column)
    : QorTupleExprI(env, nullptr), _tuple(tuple), _column(column), _keyProperty(0) {
  if (!tuple || !column) {
    _tuple = nullptr;
    throw QorWrongUsage("QorTupleTupleCellExprI::QorTupleTupleCellExprI");
  }
  _tuple->incrExprUsed();
  if (const QorTupleSchemaI* schema = tuple->getSchema()) {
    long c = schema->getColumnIndex(column);
    if (c >= 0 && c < schema->getSize() && schema->getColumn(c)->isTuple()) _schema = schema->getTupleColumn(c);
  }
}
QorTupleTupleCellExprI::~QorTupleTupleCellExprI() { QorReleaseAnyExpr(getEnv(), _tuple); }
void QorTupleTupleCellExprI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  visitor->visitChildren(this, _tuple);
  visitor->endVisit(this);
}
void QorTupleTupleCellExprI::display(std::ostream& out) const { displayCell(out, _tuple, _column); }
const char* QorTupleTupleCellExprI::getColumnName() const { return nameOf(_column); }
QorExtractableI* QorTupleTupleCellExprI::makeClone(QorEnvI* env) const {
  auto* tuple = static_cast<QorTupleExprI*>(env->getClone(_tuple));
  auto* clone = new (env) QorTupleTupleCellExprI(env, tuple, symbolIn(env, _column));
  clone->setKeyProperty(_keyProperty);
  return clone;
}

double QorIntTupleCellExprI::eval(QorAlgorithm alg) const {
  QorEvalNumExprI* node = cellNode(this, alg);
  if (!node || !node->isBound()) throw QorWrongUsage("QorIntTupleCellExprI::eval index not bound");
  return node->getLB();
}

double QorNumTupleCellExprI::eval(QorAlgorithm alg) const {
  QorEvalNumExprI* node = cellNode(this, alg);
  if (!node || !node->isBound()) throw QorWrongUsage("QorIntTupleCellExprI::eval index not bound");
  return node->getLB();
}

double QorIntCollectionTupleCellExprI::eval(QorAlgorithm) const {
  throw QorWrongUsage("QorIntCollectionTupleCellExprI::eval : a collection expression cannot be evaluated to a number.");
}

double QorNumCollectionTupleCellExprI::eval(QorAlgorithm) const {
  throw QorWrongUsage("QorNumCollectionTupleCellExprI::eval : a collection map element cannot be evaluated to a number");
}

// ---- accessors of the tuple handle ---------------------------------------------------------

namespace {

QorTupleExprI* checkedTuple(const QorTupleExprArg& arg, const char* emptyText, const char* column) {
  if (!arg.getImpl()) throw QorEmptyHandleException(emptyText);
  if (!column) throw QorWrongUsage("Access tuple cell with NULL column name.");
  return arg.getImpl();
}

const char* const ArgEmpty = "Use empty QorTupleExprArg handle.";
const char* const IndexEmpty = "Use empty QorTupleIndex handle.";

}  // namespace

QorIntExprArg QorTupleExprArg::getInt(const char* column) const {
  QorTupleExprI* t = checkedTuple(*this, ArgEmpty, column);
  QorEnvI* env = t->getEnv();
  return QorIntExprArg(new (env) QorIntTupleCellExprI(env, t, env->makeSymbol(column)));
}

QorNumExprArg QorTupleExprArg::getNum(const char* column) const {
  QorTupleExprI* t = checkedTuple(*this, ArgEmpty, column);
  QorEnvI* env = t->getEnv();
  return QorNumExprArg(new (env) QorNumTupleCellExprI(env, t, env->makeSymbol(column)));
}

QorSymbolExprArg QorTupleExprArg::getSymbol(const char* column) const {
  QorTupleExprI* t = checkedTuple(*this, ArgEmpty, column);
  QorEnvI* env = t->getEnv();
  return QorSymbolExprArg(new (env) QorSymbolTupleCellExprI(env, t, env->makeSymbol(column)));
}

QorTupleExprArg QorTupleExprArg::getTuple(const char* column) const {
  QorTupleExprI* t = checkedTuple(*this, IndexEmpty, column);
  QorEnvI* env = t->getEnv();
  return QorTupleExprArg(new (env) QorTupleTupleCellExprI(env, t, env->makeSymbol(column)));
}

QorIntCollectionExprArg QorTupleExprArg::getIntCollection(const char* column) const {
  QorTupleExprI* t = checkedTuple(*this, IndexEmpty, column);
  QorEnvI* env = t->getEnv();
  return QorIntCollectionExprArg(new (env) QorIntCollectionTupleCellExprI(env, t, env->makeSymbol(column)));
}

QorNumCollectionExprArg QorTupleExprArg::getNumCollection(const char* column) const {
  QorTupleExprI* t = checkedTuple(*this, IndexEmpty, column);
  QorEnvI* env = t->getEnv();
  return QorNumCollectionExprArg(new (env) QorNumCollectionTupleCellExprI(env, t, env->makeSymbol(column)));
}

QorSymbolCollectionExprArg QorTupleExprArg::getSymbolCollection(const char* column) const {
  QorTupleExprI* t = checkedTuple(*this, IndexEmpty, column);
  QorEnvI* env = t->getEnv();
  return QorSymbolCollectionExprArg(new (env) QorSymbolCollectionTupleCellExprI(env, t, env->makeSymbol(column)));
}
