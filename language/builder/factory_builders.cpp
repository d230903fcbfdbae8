// Builders of expressions, constraints, generators and objectives.
#include <vector>

#include "language/builder/conditional.h"
#include "language/builder/factory.h"
#include "modelling/expr/dexpr.h"
#include "language/builder/loader_sets.h"
#include "language/messages/exceptions.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/set_exprs.h"
#include "modelling/collections/range.h"
#include "modelling/collections/set.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/constraints/range_expr_bounds.h"
#include "modelling/env/env.h"
#include "modelling/expr/generator.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/objective.h"
#include "modelling/objects/symbol_expr.h"

#define KAL_FACTORY_ASSERT(c) \
  do { if (!(c)) throw QorKalAssertFailed(__FILE__, __LINE__); } while (0)

namespace {

template <class T>
T* objectAs(QorRtti* object) {
  return object && object->isType(T::GetTypeInfo()) ? static_cast<T*>(object) : nullptr;
}

[[noreturn]] void notYet(const char* what, int line) { throw QorKalInternal(what, __FILE__, line); }

// The constant of a linear term of the given kind without variable terms.
template <class Term>
bool constantOf(QorNumExprI* e, double& value) {
  Term* t = objectAs<Term>(e);
  if (!t || !t->isConstantSum()) return false;
  value = (double)t->getConstant();
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Arithmetic
// ---------------------------------------------------------------------------

QorIntExprI* QorKalKorvelFactory::plus(QorIntExprI* a, QorIntExprI* b) const {
  return (QorIntExprArg(a) + QorIntExprArg(b)).getImpl();
}
QorIntExprI* QorKalKorvelFactory::minus(QorIntExprI* a, QorIntExprI* b) const {
  return (QorIntExprArg(a) - QorIntExprArg(b)).getImpl();
}
QorIntExprI* QorKalKorvelFactory::mult(QorIntExprI* a, QorIntExprI* b) const {
  return (QorIntExprArg(a) * QorIntExprArg(b)).getImpl();
}
QorIntExprI* QorKalKorvelFactory::div(QorIntExprI* a, QorIntExprI* b) const {
  return QorDiv(QorIntExprArg(a), QorIntExprArg(b)).getImpl();
}
QorIntExprI* QorKalKorvelFactory::mod(QorIntExprI* a, QorIntExprI* b) const {
  return (QorIntExprArg(a) % QorIntExprArg(b)).getImpl();
}
QorIntExprI* QorKalKorvelFactory::neg(QorIntExprI* a) const { return (-QorIntExprArg(a)).getImpl(); }

QorNumExprI* QorKalKorvelFactory::plus(QorNumExprI* a, QorNumExprI* b) const {
  return (QorNumExprArg(a) + QorNumExprArg(b)).getImpl();
}
QorNumExprI* QorKalKorvelFactory::minus(QorNumExprI* a, QorNumExprI* b) const {
  return (QorNumExprArg(a) - QorNumExprArg(b)).getImpl();
}
QorNumExprI* QorKalKorvelFactory::mult(QorNumExprI* a, QorNumExprI* b) const {
  return (QorNumExprArg(a) * QorNumExprArg(b)).getImpl();
}
QorNumExprI* QorKalKorvelFactory::div(QorNumExprI* a, QorNumExprI* b) const {
  return (QorNumExprArg(a) / QorNumExprArg(b)).getImpl();
}
QorNumExprI* QorKalKorvelFactory::neg(QorNumExprI* a) const { return (-QorNumExprArg(a)).getImpl(); }

// ---------------------------------------------------------------------------
// Comparisons
// ---------------------------------------------------------------------------

QorConstraintI* QorKalKorvelFactory::le(QorNumExprI* a, QorNumExprI* b) const {
  return recordConstraint((QorNumExprArg(a) <= QorNumExprArg(b)).getImpl());
}
QorConstraintI* QorKalKorvelFactory::ge(QorNumExprI* a, QorNumExprI* b) const {
  return recordConstraint((QorNumExprArg(a) >= QorNumExprArg(b)).getImpl());
}
QorConstraintI* QorKalKorvelFactory::eq(QorNumExprI* a, QorNumExprI* b) const {
  return recordConstraint((QorNumExprArg(a) == QorNumExprArg(b)).getImpl());
}
QorConstraintI* QorKalKorvelFactory::lt(QorNumExprI* a, QorNumExprI* b) const {
  return recordConstraint(TMPfilterLt(a, b));
}
QorConstraintI* QorKalKorvelFactory::gt(QorNumExprI* a, QorNumExprI* b) const {
  return recordConstraint(TMPfilterGt(a, b));
}
QorConstraintI* QorKalKorvelFactory::lt(QorIntExprI* a, QorIntExprI* b) const {
  return recordConstraint((QorIntExprArg(a) < QorIntExprArg(b)).getImpl());
}
QorConstraintI* QorKalKorvelFactory::gt(QorIntExprI* a, QorIntExprI* b) const {
  return recordConstraint((QorIntExprArg(a) > QorIntExprArg(b)).getImpl());
}

// ---------------------------------------------------------------------------
// Conditional expressions
// ---------------------------------------------------------------------------

QorNumExprI* QorKalKorvelFactory::conditionalNum(QorConstraintI* c, QorNumExprI* a, QorNumExprI* b) const {
  return new (modelEnv) QorConditionalNumExprI(modelEnv, c, a, b);
}
QorIntExprI* QorKalKorvelFactory::conditionalInt(QorConstraintI* c, QorIntExprI* a, QorIntExprI* b) const {
  return new (modelEnv) QorConditionalIntExprI(modelEnv, c, a, b);
}
QorIntCollectionExprI* QorKalKorvelFactory::conditionalIntSet(QorConstraintI* c, QorIntCollectionExprI* a,
                                                              QorIntCollectionExprI* b) const {
  return new (modelEnv) QorConditionalIntSetExprI(modelEnv, c, a, b);
}
QorNumCollectionExprI* QorKalKorvelFactory::conditionalNumSet(QorConstraintI* c, QorNumCollectionExprI* a,
                                                              QorNumCollectionExprI* b) const {
  return new (modelEnv) QorConditionalNumSetExprI(modelEnv, c, a, b);
}

// ---------------------------------------------------------------------------
// Logical constraints and filters
// ---------------------------------------------------------------------------

QorConstraintI* QorKalKorvelFactory::conditionalCt(QorConstraintI* c, QorConstraintI* a, QorConstraintI* b) const {
  return recordConstraint(QorConditionalConstraint(QorEnv(modelEnv), QorIntExprArg(c), a, b).getImpl());
}

QorConstraintI* QorKalKorvelFactory::implyCt(QorConstraintI* a, QorConstraintI* b) const {
  return recordConstraint(new (modelEnv) QorIfThenI(modelEnv, a, b));
}

QorConstraintI* QorKalKorvelFactory::andCt(QorConstraintI* a, QorConstraintI* b) const {
  if (a->getTypeInfo() == QorAndI::GetTypeInfo()) {
    static_cast<QorAndI*>(a)->add(b);
    return a;
  }
  if (b->getTypeInfo() == QorAndI::GetTypeInfo()) {
    static_cast<QorAndI*>(b)->add(a);
    return b;
  }
  return recordConstraint((QorConstraint(a) && QorConstraint(b)).getImpl());
}

QorConstraintI* QorKalKorvelFactory::TMPfilterLt(QorNumExprI* a, QorNumExprI* b) const {
  QorEnvI* env = a->getEnv();
  return new (env) QorNumLTI(env, a, b);
}

QorConstraintI* QorKalKorvelFactory::TMPfilterGt(QorNumExprI* a, QorNumExprI* b) const {
  QorEnvI* env = a->getEnv();
  return new (env) QorNumGTI(env, a, b);
}

// ---------------------------------------------------------------------------
// Chained comparisons
// ---------------------------------------------------------------------------

namespace {
enum Cmp { LE, LT, GE, GT };
}  // namespace

// lo OP1 e, e OP2 hi, as one conjunction; strict comparisons of integers are
// the integer operators, of floats the strict float constraints.
static QorConstraintI* mixedChain(const QorKalKorvelFactory& f, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi,
                                  Cmp op1, Cmp op2, bool integer) {
  auto build = [&](QorNumExprI* x, QorNumExprI* y, Cmp op) -> QorConstraintI* {
    switch (op) {
      case LE: return (QorNumExprArg(x) <= QorNumExprArg(y)).getImpl();
      case GE: return (QorNumExprArg(x) >= QorNumExprArg(y)).getImpl();
      case LT:
        if (integer)
          return (QorIntExprArg(static_cast<QorIntExprI*>(x)) < QorIntExprArg(static_cast<QorIntExprI*>(y))).getImpl();
        return f.TMPfilterLt(x, y);
      case GT:
        if (integer)
          return (QorIntExprArg(static_cast<QorIntExprI*>(x)) > QorIntExprArg(static_cast<QorIntExprI*>(y))).getImpl();
        return f.TMPfilterGt(x, y);
    }
    return nullptr;
  };
  // The extra use keeps e alive while the two comparisons take theirs.
  e->incrExprUsed();
  QorConstraintI* first = f.recordConstraint(build(lo, e, op1));
  QorConstraintI* second = f.recordConstraint(build(e, hi, op2));
  QorConstraintI* both = f.andCt(first, second);
  e->decrExprUsed();
  return f.recordConstraint(both);
}

// lo <= e <= hi with bounds read for each instance when the range is extracted.
static QorConstraintI* exprBoundsRange(const QorKalKorvelFactory& f, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) {
  QorEnvI* env = f.getModelEnv();
  return f.recordConstraint(new (env) QorRangeWithExprBoundsI(env, lo, e, hi));
}

// lo <= e <= hi: a plain range over constant bounds.
static QorConstraintI* rangeWithBounds(const QorKalKorvelFactory& f, QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi,
                                       bool integer) {
  double l = 0, h = 0;
  // A float chain also takes integer constants as bounds.
  auto constantBound = [integer](QorNumExprI* b, double& v) {
    return constantOf<QorIntLinTermI>(b, v) || (!integer && constantOf<QorNumLinTermI>(b, v));
  };
  const bool constant = constantBound(lo, l) && constantBound(hi, h);
  if (constant) {
    QorEnvI* env = f.getModelEnv();
    return f.recordConstraint(new (env) QorRangeI(env, l, e, h));
  }
  return exprBoundsRange(f, lo, e, hi);
}

QorConstraintI* QorKalKorvelFactory::rangeLELE(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const {
  return rangeWithBounds(*this, lo, e, hi, true);
}
QorConstraintI* QorKalKorvelFactory::rangeLELT(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const {
  return mixedChain(*this, lo, e, hi, LE, LT, true);
}
QorConstraintI* QorKalKorvelFactory::rangeLTLE(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const {
  return mixedChain(*this, lo, e, hi, LT, LE, true);
}
QorConstraintI* QorKalKorvelFactory::rangeLTLT(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const {
  return mixedChain(*this, lo, e, hi, LT, LT, true);
}
QorConstraintI* QorKalKorvelFactory::rangeGEGE(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const {
  return exprBoundsRange(*this, hi, e, lo);
}
QorConstraintI* QorKalKorvelFactory::rangeGEGT(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const {
  return mixedChain(*this, lo, e, hi, GE, GT, true);
}
QorConstraintI* QorKalKorvelFactory::rangeGTGE(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const {
  return mixedChain(*this, lo, e, hi, GT, GE, true);
}
QorConstraintI* QorKalKorvelFactory::rangeGTGT(QorIntExprI* lo, QorIntExprI* e, QorIntExprI* hi) const {
  return mixedChain(*this, lo, e, hi, GT, GT, true);
}

QorConstraintI* QorKalKorvelFactory::rangeLELE(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const {
  return rangeWithBounds(*this, lo, e, hi, false);
}
QorConstraintI* QorKalKorvelFactory::rangeLELT(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const {
  return mixedChain(*this, lo, e, hi, LE, LT, false);
}
QorConstraintI* QorKalKorvelFactory::rangeLTLE(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const {
  return mixedChain(*this, lo, e, hi, LT, LE, false);
}
QorConstraintI* QorKalKorvelFactory::rangeLTLT(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const {
  return mixedChain(*this, lo, e, hi, LT, LT, false);
}
QorConstraintI* QorKalKorvelFactory::rangeGEGE(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const {
  return exprBoundsRange(*this, hi, e, lo);
}
QorConstraintI* QorKalKorvelFactory::rangeGEGT(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const {
  return mixedChain(*this, lo, e, hi, GE, GT, false);
}
QorConstraintI* QorKalKorvelFactory::rangeGTGE(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const {
  return mixedChain(*this, lo, e, hi, GT, GE, false);
}
QorConstraintI* QorKalKorvelFactory::rangeGTGT(QorNumExprI* lo, QorNumExprI* e, QorNumExprI* hi) const {
  return mixedChain(*this, lo, e, hi, GT, GT, false);
}

// ---------------------------------------------------------------------------
// Indexes, generators, comprehensions, foralls and aggregates
// ---------------------------------------------------------------------------

QorIntIndexI* QorKalKorvelFactory::intIndex(const char* name) const {
  auto* index = new (modelEnv) QorIntIndexI(modelEnv, name);
  recordExpr(index);
  return index;
}

QorNumIndexI* QorKalKorvelFactory::numIndex(const char* name) const {
  auto* index = new (modelEnv) QorNumIndexI(modelEnv, name);
  recordExpr(index);
  return index;
}

namespace {
bool isText(const QorKalValue& v) { return v.getTag() == QorKalValue::STRING; }
}  // namespace

QorConstraintI* QorKalKorvelFactory::symbolEq(const QorKalValue& a, const QorKalValue& b) const {
  if (isText(a) && isText(b)) return literalCt(symbol(a.getString()) == symbol(b.getString()));
  auto* left = static_cast<QorAnyExprI*>(getLiteralSymbol(a));
  auto* right = static_cast<QorAnyExprI*>(getLiteralSymbol(b));
  KAL_FACTORY_ASSERT(left && right);
  return recordConstraint(new (modelEnv) QorAnyEqI(modelEnv, left, right));
}

QorConstraintI* QorKalKorvelFactory::symbolNe(const QorKalValue& a, const QorKalValue& b) const {
  if (isText(a) && isText(b)) return literalCt(symbol(a.getString()) != symbol(b.getString()));
  auto* left = static_cast<QorAnyExprI*>(getLiteralSymbol(a));
  auto* right = static_cast<QorAnyExprI*>(getLiteralSymbol(b));
  KAL_FACTORY_ASSERT(left && right);
  return recordConstraint(new (modelEnv) QorAnyNeqI(modelEnv, left, right));
}

QorSymbolIndexI* QorKalKorvelFactory::symbolIndex(const char* name) const {
  auto* index = new (modelEnv) QorSymbolIndexI(modelEnv, name);
  recordAnyExpr(index);
  return index;
}

QorGeneratorI* QorKalKorvelFactory::generator(QorExtractableI* index, QorDiscreteDataCollectionI* collection) const {
  QorGeneratorI* g = nullptr;
  if (QorSymbolIndexI* i = objectAs<QorSymbolIndexI>(index)) {
    if (QorAnyCollectionI* c = objectAs<QorAnyCollectionI>(collection)) g = i->within(c);
    if (!g) notYet("generators over this kind of set are not supported yet", __LINE__);
    return recordGenerator(g);
  }
  if (QorIntIndexI* i = objectAs<QorIntIndexI>(index)) {
    if (QorIntCollectionI* c = objectAs<QorIntCollectionI>(collection)) g = i->within(c);
  } else if (QorNumIndexI* i = objectAs<QorNumIndexI>(index)) {
    if (QorNumCollectionI* c = objectAs<QorNumCollectionI>(collection)) g = i->within(c);
  }
  if (!g) notYet("generators over this kind of set are not supported yet", __LINE__);
  return recordGenerator(g);
}

QorGeneratorI* QorKalKorvelFactory::generator(QorExtractableI* index, QorExtractableI* collectionExpr) const {
  QorGeneratorI* g = nullptr;
  if (QorSymbolIndexI* i = objectAs<QorSymbolIndexI>(index)) {
    if (QorSymbolCollectionExprI* s = objectAs<QorSymbolCollectionExprI>(collectionExpr)) g = i->within(s);
    if (!g) notYet("generators over this kind of set are not supported yet", __LINE__);
    return recordGenerator(g);
  }
  if (QorIntIndexI* i = objectAs<QorIntIndexI>(index)) {
    if (QorIntCollectionExprI* s = objectAs<QorIntCollectionExprI>(collectionExpr)) g = i->within(s);
  } else if (QorNumIndexI* i = objectAs<QorNumIndexI>(index)) {
    if (QorNumCollectionExprI* s = objectAs<QorNumCollectionExprI>(collectionExpr)) g = i->within(s);
  }
  if (!g) notYet("generators over this kind of set are not supported yet", __LINE__);
  return recordGenerator(g);
}

QorGeneratorI* QorKalKorvelFactory::orderedGenerator(QorRttiEnvObjectI* collection, QorGeneratorI* generator,
                                                     QorExtractableI* i, QorExtractableI* j) const {
  QorConstraintI* filter = nullptr;
  if (QorIntCollectionI* c = objectAs<QorIntCollectionI>(collection)) {
    KAL_FACTORY_ASSERT(c->isIntRange() || c->isIntSet());
    KAL_FACTORY_ASSERT(objectAs<QorIntExprI>(i) && objectAs<QorIntExprI>(j));
    if (!c->isIntRange()) filter = QorKalOrderedFilter(*this, collection, i, j);
    if (!c->isIntRange() && !filter) notYet("ordered sets are not supported yet", __LINE__);
    if (!filter)
      filter = (QorIntExprArg(static_cast<QorIntExprI*>(i)) < QorIntExprArg(static_cast<QorIntExprI*>(j))).getImpl();
  } else if (objectAs<QorNumCollectionI>(collection) || objectAs<QorNumRangeI>(collection)) {
    KAL_FACTORY_ASSERT(objectAs<QorNumExprI>(i) && objectAs<QorNumExprI>(j));
    if (!objectAs<QorNumRangeI>(collection)) {
      auto* c = static_cast<QorNumCollectionI*>(static_cast<QorRtti*>(collection));
      KAL_FACTORY_ASSERT(c->isNumSet());
      filter = QorKalOrderedFilter(*this, collection, i, j);
      if (!filter) notYet("ordered sets are not supported yet", __LINE__);
    }
    if (!filter) filter = TMPfilterLt(static_cast<QorNumExprI*>(i), static_cast<QorNumExprI*>(j));
  } else if (objectAs<QorIntRangeExprI>(collection)) {
    // A range expression orders its items by value.
    KAL_FACTORY_ASSERT(objectAs<QorIntExprI>(i) && objectAs<QorIntExprI>(j));
    filter = (QorIntExprArg(static_cast<QorIntExprI*>(i)) < QorIntExprArg(static_cast<QorIntExprI*>(j))).getImpl();
  } else if (objectAs<QorIntCollectionExprI>(collection) || objectAs<QorNumCollectionExprI>(collection) ||
             objectAs<QorAnySetI>(collection)) {
    filter = QorKalOrderedFilter(*this, collection, i, j);
    if (!filter) notYet("ordered sets are not supported yet", __LINE__);
  } else {
    filter = QorKalOrderedFilter(*this, collection, i, j);
    if (!filter) throw QorKalAssertFailed(__FILE__, __LINE__);
  }
  recordConstraint(filter);
  generator->suchThat(filter);
  return recordGenerator(generator);
}

QorComprehensionI* QorKalKorvelFactory::comprehension(const std::vector<QorGeneratorI*>& generators) const {
  KAL_FACTORY_ASSERT(!generators.empty());
  return QorComprehensionI::Make(modelEnv, (long)generators.size(), generators.data());
}

QorConstraintI* QorKalKorvelFactory::forAll(QorComprehensionI* comprehension, QorConstraintI* body,
                                            const char* name) const {
  return recordConstraint(new (modelEnv) QorForAllI(modelEnv, comprehension, body, name));
}

QorNumExprI* QorKalKorvelFactory::sum(QorComprehensionI* comprehension, QorNumExprI* body) const {
  if (body->isInteger())
    return new (modelEnv) QorIntAggregateExprI(modelEnv, comprehension, QorAggregateSum, static_cast<QorIntExprI*>(body));
  return new (modelEnv) QorNumAggregateExprI(modelEnv, comprehension, QorAggregateSum, body);
}

// ---------------------------------------------------------------------------
// Objectives, variables, decision expressions
// ---------------------------------------------------------------------------

QorExtractableI* QorKalKorvelFactory::objective(QorNumExprI* expr, int sense, const char* name) const {
  return recordExtractable(new (modelEnv) QorObjectiveI(modelEnv, expr, sense, name));
}

QorNumVarI* QorKalKorvelFactory::numVar(double lb, double ub, bool isInt, const char* name) const {
  QorNumVarI* v = isInt ? new (modelEnv) QorNumVarI(modelEnv, modelEnv->getOrMakeSharedDomain((long)lb, (long)ub), name)
                        : new (modelEnv) QorNumVarI(modelEnv, lb, ub, QORFLOAT, name);
  recordDVar(v);
  return v;
}

// A named decision expression over the expression; the extra use keeps it
// out of the release of recorded expressions.
QorNumExprI* QorKalKorvelFactory::decisionNumExpr(QorNumExprI* expr, const char* name) const {
  QorNumExprI* d = recordExpr(new (modelEnv) QorNumDExprI(modelEnv, expr, name));
  d->incrExprUsed();
  return d;
}

QorIntExprI* QorKalKorvelFactory::decisionIntExpr(QorIntExprI* expr, const char* name) const {
  auto* d = new (modelEnv) QorIntDExprI(modelEnv, expr, name);
  recordExpr(d);
  d->incrExprUsed();
  return d;
}

// ---------------------------------------------------------------------------
// Piecewise functions, strings, scheduling (their classes are not built yet)
// ---------------------------------------------------------------------------

// piecewise(x, points, slopes, x0, y0): factory_piecewise.cpp

QorExtractableI* QorKalKorvelFactory::intervalVar(const char*, const std::vector<QorKalValue>*) const {
  notYet("interval variables are not supported yet", __LINE__);
}

QorExtractableI* QorKalKorvelFactory::intervalVar(const std::vector<QorKalValue>*) const {
  notYet("interval variables are not supported yet", __LINE__);
}

QorExtractableI* QorKalKorvelFactory::sequenceVar(const char*, QorExtractableI*) const {
  notYet("sequence variables are not supported yet", __LINE__);
}

QorIntExprI* QorKalKorvelFactory::atoi(QorExtractableI*) const {
  notYet("string expressions are not supported yet", __LINE__);
}

QorExtractableI* QorKalKorvelFactory::itoa(QorIntExprI*) const {
  notYet("string expressions are not supported yet", __LINE__);
}
