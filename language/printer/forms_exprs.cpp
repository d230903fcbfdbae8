// Print forms of expressions, constraints, objectives and models: what a
// model object looks like written back in the language.
#include "language/printer/forms_exprs.h"

#include <cfloat>
#include <ostream>

#include "language/arrays/map_index.h"
#include "language/builtins/text_exprs.h"
#include "language/messages/exceptions.h"
#include "language/printer/forms_support.h"
#include "language/printer/printer.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/tuple_index.h"
#include "language/tuples/tuple_object.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/diff.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/logical.h"
#include "modelling/constraints/range.h"
#include "modelling/constraints/range_expr_bounds.h"
#include "modelling/constraints/symbol_compare.h"
#include "modelling/env/symbol.h"
#include "modelling/expr/conversion.h"
#include "modelling/expr/dexpr.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/minmax_arrays.h"
#include "modelling/expr/nodes.h"
#include "modelling/expr/piecewise.h"
#include "modelling/objects/any_expr.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"

namespace {

using namespace kalprint;

// ---- leaves ----

void printVar(P* p, const QorRttiEnvObjectI* o) {
  const auto* v = as<QorNumVarI>(o);
  if (v->getLB() == v->getUB()) p->printNumber(v->getLB());
  else p->printName(v);
}

void printIndex(P* p, const QorRttiEnvObjectI* o) { p->printName(as<QorExtractableI>(o)); }

// An array index given by an expression writes the expression.
void printExprIndex(P* p, const QorRttiEnvObjectI* o) {
  p->print(obj(as<QorMapExtractableIndexI>(o)->getExtractableIndex()));
}

// ---- linear sums and quadratic parts ----

template <class Sum>
void printSum(P* p, const Sum* s, double constant) {
  if (s->isConstantSum()) {
    p->printNumber(constant);
    return;
  }
  int saved = p->pushOperator(P::OP_PLUS);
  long written = 0;
  for (QorNumLinExprTermI* t = s->getFirstTerm(); t; t = t->getNext()) {
    if (written == P::PRINT_MAX_TERMS) {
      out(p) << " ... ";
      break;
    }
    written += p->printTerm(t, written ? P::OP_PLUS : -1);
  }
  long parts = 0;
  for (QorExprCellI* c = s->getFirstExpr(); c; c = c->_next) {
    if (parts == P::PRINT_MAX_TERMS) {
      out(p) << " ... ";
      break;
    }
    if (written || parts) out(p) << "+";
    p->print(obj(c->_expr));
    ++parts;
  }
  if (constant != 0) {
    if (written || parts) out(p) << "+";
    p->printNumber(constant);
  } else if (!written && !parts) {
    p->printNumber(0);
  }
  p->popOperator(saved);
}

void printNumSum(P* p, const QorRttiEnvObjectI* o) {
  const auto* s = as<QorNumLinTermI>(o);
  printSum(p, s, s->getConstant());
}

void printIntSum(P* p, const QorRttiEnvObjectI* o) {
  const auto* s = as<QorIntLinTermI>(o);
  printSum(p, s, (double)s->getConstant());
}

void printQuadList(P* p, const QorQuadExprI& list) {
  bool first = true;
  for (QorNumQuadExprTermI* t = list.getFirst(); t; t = t->getNext()) {
    if (!first) out(p) << " + ";
    first = false;
    p->printNumber(t->getCoef());
    out(p) << "*";
    p->print(obj(t->getVar1()));
    out(p) << "*";
    p->print(obj(t->getVar2()));
  }
}

template <class Q>
void printQuad(P* p, const QorRttiEnvObjectI* o) {
  printQuadList(p, as<Q>(o)->getList());
}

// ---- one-operand functions and array minima and maxima ----

#define KAL_CALL_FORM(X, NAME) \
  reg<X>(printer, [](P* p, const QorRttiEnvObjectI* o) { p->printFunctionCall(NAME, obj(as<X>(o)->getExpr())); })

#define KAL_ARRAY_FORM(X, NAME) \
  reg<X>(printer, [](P* p, const QorRttiEnvObjectI* o) { p->printFunctionCall(NAME, as<X>(o)->getArray()); })

// ---- two-operand arithmetic ----

#define KAL_EXPR_EXPR_FORM(X, OP)                                                          \
  reg<X>(printer, [](P* p, const QorRttiEnvObjectI* o) {                                   \
    p->printBinary(OP, as<X>(o)->getLeft(), as<X>(o)->getRight(), 0, 0);                   \
  })

#define KAL_EXPR_CST_FORM(X, OP)                                                           \
  reg<X>(printer, [](P* p, const QorRttiEnvObjectI* o) {                                   \
    p->printBinary(OP, as<X>(o)->getExpr(), nullptr, 0, (double)as<X>(o)->getCst());       \
  })

#define KAL_CST_EXPR_FORM(X, OP)                                                           \
  reg<X>(printer, [](P* p, const QorRttiEnvObjectI* o) {                                   \
    p->printBinary(OP, nullptr, as<X>(o)->getExpr(), (double)as<X>(o)->getCst(), 0);       \
  })

void printPowerCst(P* p, const QorRttiEnvObjectI* o) {
  const auto* x = as<QorNumPowerCstI>(o);
  if (x->getCst() == 0.5) p->printFunctionCall("sqrt", obj(x->getExpr()));
  else p->printBinary(P::OP_POWER, x->getExpr(), nullptr, 0, x->getCst());
}

// ---- decision expressions, conditionals, piecewise-linear terms ----

template <class D>
void printDExpr(P* p, const QorRttiEnvObjectI* o) {
  const auto* d = as<D>(o);
  if (!p->isPrintDecisionExprNames()) {
    p->print(obj(d->getExpr()));
    return;
  }
  const char* name = d->getName();
  out(p) << (name ? name : "?");
  const QorDExprIndexValues& values = d->getIndexValues();
  for (long i = 0; i < values.getSize(); ++i) {
    out(p) << "[";
    p->printMapIndex(QorKalObject(values[i]));
    out(p) << "]";
  }
}

void printPiecewise(P* p, const QorRttiEnvObjectI* o) {
  const auto* f = as<QorExprPiecewiseLinearI>(o);
  QorEnvI* env = f->getEnv();
  QorNumArray points(QorEnv(env), 0), slopes(QorEnv(env), 0);
  double anchor = 0, anchorValue = 0;
  f->toSlopeForm(env, points, slopes, anchor, anchorValue);
  const long n = points.getSize();
  // The term stands as one operand: the lowest operator, without parentheses.
  int saved = p->getCurrentOperator();
  p->popOperator(-1);
  p->pushOperator(P::OP_LOWEST);
  out(p) << "piecewise { ";
  for (long i = 0; i < n; ++i) {
    p->printNumber(slopes[i]);
    out(p) << " -> ";
    p->printNumber(points[i]);
    out(p) << "; ";
  }
  if (n < slopes.getSize()) p->printNumber(slopes[n]);
  out(p) << " }(";
  p->printNumber(anchor);
  out(p) << ",";
  p->printNumber(anchorValue);
  out(p) << ") ";
  points.end();
  slopes.end();
  p->print(obj(f->getExpr()));
  p->popOperator(-1);
  p->pushOperator(saved);
}

// ---- string built-ins of values known per instance ----

void printTextInt(P* p, const QorRttiEnvObjectI* o) {
  const auto* t = as<QorKalTextIntExprI>(o);
  const char* name = QorKalTextFunctionName(t->getKind());
  if (t->getOther()) p->printFunctionCall(name, obj(t->getText()), t->getOther());
  else p->printFunctionCall(name, obj(t->getText()));
}

void printTextNum(P* p, const QorRttiEnvObjectI* o) {
  const auto* t = as<QorKalTextNumExprI>(o);
  p->printFunctionCall(QorKalTextFunctionName(t->getKind()), obj(t->getText()));
}

void printTextSymbol(P* p, const QorRttiEnvObjectI* o) {
  const auto* t = as<QorKalTextSymbolExprI>(o);
  if (t->getKind() != QorKalTextFunctionKind::Item) {
    p->printFunctionCall(QorKalTextFunctionName(t->getKind()), obj(t->getOperand()));
    return;
  }
  out(p) << "item(";
  p->print(t->getSet());
  out(p) << ",";
  p->print(obj(t->getOperand()));
  out(p) << ")";
}

void printSymbolConst(P* p, const QorRttiEnvObjectI* o) { p->printSymbol(as<QorSymbolConstI>(o)->getSymbol()); }

// ---- constraints ----

void printRange(P* p, const QorRttiEnvObjectI* o) {
  const auto* r = as<QorRangeI>(o);
  int saved = p->pushOperator(P::OP_LE);
  if (r->getLB() == r->getUB()) {
    p->print(obj(r->getExpr()));
    out(p) << " == ";
    p->printNumber(r->getUB());
  } else {
    if (r->getLB() >= -DBL_MAX) {
      p->printNumber(r->getLB());
      out(p) << " <= ";
    }
    p->print(obj(r->getExpr()));
    if (r->getUB() <= DBL_MAX) {
      out(p) << " <= ";
      p->printNumber(r->getUB());
    }
  }
  p->popOperator(saved);
}

void printRangeWithExprBounds(P* p, const QorRttiEnvObjectI* o) {
  const auto* r = as<QorRangeWithExprBoundsI>(o);
  int saved = p->pushOperator(P::OP_LE);
  p->print(obj(r->getLowerExpr()));
  out(p) << " <= ";
  p->print(obj(r->getBoundedExpr()));
  out(p) << " <= ";
  p->print(obj(r->getUpperExpr()));
  p->popOperator(saved);
}

void printDiff(P* p, const QorRttiEnvObjectI* o) {
  const auto* d = as<QorDiffI>(o);
  p->printBinary(P::OP_NE, d->getExpr1(), d->getExpr2(), 0, d->getConstant());
}

template <class L>
void printLogicalList(P* p, const QorRttiEnvObjectI* o, int op) {
  const auto* l = as<L>(o);
  int saved = p->pushOperator(op);
  bool first = true;
  for (const QorExtractableList::Cell* c = l->getList().getFirst(); c; c = c->next) {
    if (!first) out(p) << P::GetOperatorText(op);
    first = false;
    p->print(obj(c->elem));
  }
  p->popOperator(saved);
}

void printConditionalConstraint(P* p, const QorRttiEnvObjectI* o) {
  const auto* c = as<QorConditionalConstraintI>(o);
  out(p) << "if ( ";
  p->print(obj(c->getCondition()));
  out(p) << " ) ";
  p->print(obj(c->getThen()));
  if (c->getElse()) {
    out(p) << "; else ";
    p->print(obj(c->getElse()));
  }
}

// An expression against a stored constant: a string between quotes, or a tuple.
template <class X, int OP>
void printCompareConstant(P* p, const QorRttiEnvObjectI* o) {
  const auto* c = as<X>(o);
  const QorAnyExprI* expr = c->getExpr();
  auto* constant = static_cast<const QorRttiEnvObjectI*>(c->getConstant());
  if (!expr || !constant) throw QorKalAssertFailed(__FILE__, __LINE__);
  int saved = p->pushOperator(OP);
  p->print(obj(expr));
  out(p) << P::GetOperatorText(OP);
  if (expr->isType(QorSymbolExprI::GetTypeInfo())) {
    if (!constant->isType(QorSymbolI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    p->printString(static_cast<const QorSymbolI*>(constant)->getName());
  } else {
    if (!constant->isType(QorTupleI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
    p->print(constant);
  }
  p->popOperator(saved);
}

void printConversion(P* p, const QorRttiEnvObjectI* o) {
  const QorNumVarArray vars = as<QorConversionI>(o)->getVars();
  out(p) << "/* relaxed integer decision variables:" << std::endl;
  for (long i = 0; i < vars.getSize(); ++i) {
    p->print(obj(vars[i]));
    out(p) << " " << std::endl;
  }
  out(p) << "*/" << std::endl;
}

void printForAllRange(P* p, const QorRttiEnvObjectI* o) {
  QorConstraintI* ground = p->getExpandedForAllRange(as<QorForAllRangeI>(o));
  if (ground) p->print(obj(ground));
  else out(p) << " (unnamed constraint) ";
}

// ---- objectives and models ----

void printObjective(P* p, const QorRttiEnvObjectI* o) {
  const auto* ob = as<QorObjectiveI>(o);
  out(p) << (ob->getSense() == QorObjectiveI::Minimize ? "minimize " : "maximize ");
  if (!ob->getMultiCriterionExpr()) {
    p->print(obj(ob->getExpr()));
    return;
  }
  const long n = ob->getNumCriteria();
  out(p) << "nulti crit [" << n << "] {" << std::endl;
  for (long i = 0; i < n; ++i) {
    out(p) << "  ";
    p->print(obj(ob->getCriterion(i)));
    out(p) << std::endl;
  }
  out(p) << "}" << std::endl;
}

void printModel(P* p, const QorRttiEnvObjectI* o) {
  const auto* m = as<QorModelI>(o);
  const char* name = m->getName();
  if (name) out(p) << "model " << name << " {" << std::endl;
  for (QorModelI::Iterator it(m); it.ok(); ++it) {
    p->popOperator(-1);
    p->print(obj(*it));
    p->popOperator(-1);
    out(p) << ";" << std::endl;
  }
  if (name) out(p) << "}" << std::endl;
}

}  // namespace

void QorKalRegisterExpressionPrintForms(QorKalPrinterI& printer) {
  reg<QorNumVarI>(printer, &printVar);
  reg<QorIntIndexI>(printer, &printIndex);
  reg<QorNumIndexI>(printer, &printIndex);
  reg<QorSymbolIndexI>(printer, &printIndex);
  reg<QorTupleIndexI>(printer, &printIndex);
  reg<QorMapNumExprIndexI>(printer, &printExprIndex);
  reg<QorMapIntExprIndexI>(printer, &printExprIndex);
  reg<QorMapAnyExprIndexI>(printer, &printExprIndex);

  reg<QorNumLinTermI>(printer, &printNumSum);
  reg<QorIntLinTermI>(printer, &printIntSum);
  reg<QorNumQuadExprI>(printer, &printQuad<QorNumQuadExprI>);
  reg<QorIntQuadExprI>(printer, &printQuad<QorIntQuadExprI>);

  KAL_CALL_FORM(QorNumAbsI, "abs");
  KAL_CALL_FORM(QorIntAbsI, "abs");
  KAL_CALL_FORM(QorNumCeilI, "ceil");
  KAL_CALL_FORM(QorNumFloorI, "floor");
  KAL_CALL_FORM(QorNumRoundI, "round");
  KAL_CALL_FORM(QorNumTruncI, "trunc");
  KAL_CALL_FORM(QorNumFractI, "frac");
  KAL_CALL_FORM(QorDistToIntI, "distToInt");
  KAL_CALL_FORM(QorSgnI, "sgn");
  KAL_CALL_FORM(QorExponentI, "exp");
  KAL_CALL_FORM(QorLogI, "ln");
  KAL_CALL_FORM(QorNumToIntI, "ftoi");
  KAL_ARRAY_FORM(QorNumMaxArrayI, "maxl");
  KAL_ARRAY_FORM(QorIntMaxArrayI, "maxl");
  KAL_ARRAY_FORM(QorNumMinArrayI, "minl");
  KAL_ARRAY_FORM(QorIntMinArrayI, "minl");

  KAL_EXPR_EXPR_FORM(QorNumPowerI, P::OP_POWER);
  KAL_EXPR_EXPR_FORM(QorNumTimesI, P::OP_TIMES);
  KAL_EXPR_EXPR_FORM(QorIntTimesI, P::OP_TIMES);
  KAL_EXPR_EXPR_FORM(QorNumDivI, P::OP_DIV);
  KAL_EXPR_EXPR_FORM(QorIntDivI, P::OP_INT_DIV);
  KAL_EXPR_EXPR_FORM(QorIntModuloI, P::OP_MODULO);
  reg<QorNumPowerCstI>(printer, &printPowerCst);
  KAL_EXPR_CST_FORM(QorNumTimesCstI, P::OP_TIMES);
  KAL_EXPR_CST_FORM(QorIntTimesCstI, P::OP_TIMES);
  KAL_EXPR_CST_FORM(QorNumDivCstI, P::OP_DIV);
  KAL_EXPR_CST_FORM(QorIntDivCstI, P::OP_INT_DIV);
  KAL_EXPR_CST_FORM(QorIntModuloCstI, P::OP_MODULO);
  KAL_CST_EXPR_FORM(QorNumRecPowerCstI, P::OP_POWER);
  KAL_CST_EXPR_FORM(QorNumRecDivCstI, P::OP_DIV);
  KAL_CST_EXPR_FORM(QorIntRecDivCstI, P::OP_INT_DIV);
  KAL_CST_EXPR_FORM(QorIntRecModuloCstI, P::OP_MODULO);

  reg<QorIntDExprI>(printer, &printDExpr<QorIntDExprI>);
  reg<QorNumDExprI>(printer, &printDExpr<QorNumDExprI>);
  reg<QorExprPiecewiseLinearI>(printer, &printPiecewise);

  reg<QorKalTextIntExprI>(printer, &printTextInt);
  reg<QorKalTextNumExprI>(printer, &printTextNum);
  reg<QorKalTextSymbolExprI>(printer, &printTextSymbol);
  reg<QorSymbolConstI>(printer, &printSymbolConst);

  reg<QorRangeI>(printer, &printRange);
  reg<QorRangeWithExprBoundsI>(printer, &printRangeWithExprBounds);
  reg<QorDiffI>(printer, &printDiff);
  reg<QorAnyEqI>(printer, [](P* p, const QorRttiEnvObjectI* o) {
    p->printBinary(P::OP_EQ, as<QorAnyEqI>(o)->getLeft(), as<QorAnyEqI>(o)->getRight(), 0, 0);
  });
  reg<QorAnyNeqI>(printer, [](P* p, const QorRttiEnvObjectI* o) {
    p->printBinary(P::OP_NE, as<QorAnyNeqI>(o)->getLeft(), as<QorAnyNeqI>(o)->getRight(), 0, 0);
  });
  KAL_EXPR_EXPR_FORM(QorSymbolLeI, P::OP_LE);
  KAL_EXPR_EXPR_FORM(QorSymbolGeI, P::OP_GE);
  KAL_EXPR_EXPR_FORM(QorSymbolLTI, P::OP_LT);
  KAL_EXPR_EXPR_FORM(QorSymbolGTI, P::OP_GT);
  KAL_EXPR_EXPR_FORM(QorIfThenI, P::OP_IMPLIES);
  KAL_EXPR_EXPR_FORM(QorNumEqI, P::OP_EQ);
  KAL_EXPR_EXPR_FORM(QorNumLeI, P::OP_LE);
  KAL_EXPR_EXPR_FORM(QorNumGeI, P::OP_GE);
  KAL_EXPR_EXPR_FORM(QorNumLTI, P::OP_LT);
  KAL_EXPR_EXPR_FORM(QorNumGTI, P::OP_GT);
  reg<QorAnyEqCstI>(printer, &printCompareConstant<QorAnyEqCstI, P::OP_EQ>);
  reg<QorAnyNeqCstI>(printer, &printCompareConstant<QorAnyNeqCstI, P::OP_NE>);
  reg<QorConversionI>(printer, &printConversion);
  reg<QorAndI>(printer, [](P* p, const QorRttiEnvObjectI* o) { printLogicalList<QorAndI>(p, o, P::OP_AND); });
  reg<QorOrI>(printer, [](P* p, const QorRttiEnvObjectI* o) { printLogicalList<QorOrI>(p, o, P::OP_OR); });
  reg<QorNotI>(printer, [](P* p, const QorRttiEnvObjectI* o) {
    p->printFunctionCall("!", obj(as<QorNotI>(o)->getConstraint()));
  });
  reg<QorConstConstraintI>(printer, [](P* p, const QorRttiEnvObjectI* o) {
    out(p) << (as<QorConstConstraintI>(o)->isTrue() ? "true" : "false");
  });
  reg<QorConditionalConstraintI>(printer, &printConditionalConstraint);
  reg<QorForAllRangeI>(printer, &printForAllRange);
  reg<QorObjectiveI>(printer, &printObjective);
  reg<QorModelI>(printer, &printModel);
}
