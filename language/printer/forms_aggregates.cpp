// Print forms of comprehensions, generators, aggregates, foralls and set
// expressions: sum(i in I: i != 2) x[i], {i*i|i in I}, A union B.
#include "language/printer/forms_aggregates.h"

#include <ostream>

#include "language/evaluator/symbol_compare_ops.h"
#include "language/printer/forms_support.h"
#include "language/printer/printer.h"
#include "language/tuples/aggregate.h"
#include "language/tuples/comprehension.h"
#include "language/tuples/extended_comprehension.h"
#include "language/tuples/set_binary_ops.h"
#include "language/tuples/set_exprs.h"
#include "language/tuples/tuple_cell_exprs.h"
#include "language/tuples/tuple_expr_ops.h"
#include "language/tuples/tuple_expr_pos.h"
#include "language/tuples/tuple_index.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/symbol.h"

namespace {

using namespace kalprint;

// Operator numbers of the precedence table used here.
enum { OP_PROD = 1, OP_INFIX_INTER = 6, OP_SUM = 7, OP_MAX = 8, OP_MIN = 9, OP_UNION = 10, OP_INTER = 11,
       OP_INFIX_UNION = 16, OP_DIFF = 17, OP_SYMDIFF = 18, OP_IS_IN = 19, OP_AGG_AND = 27, OP_AGG_OR = 29,
       OP_FORALL = 33 };

// The operator of an aggregate kind: sum, prod, min, max, or, and.
int aggregateOperator(QorAggregateOperator kind) {
  static const int ops[] = {OP_SUM, OP_PROD, OP_MIN, OP_MAX, OP_AGG_OR, OP_AGG_AND};
  // Outside the table the operator lookup reports the fault.
  return kind >= 0 && kind < 6 ? ops[kind] : P::OPERATOR_COUNT;
}

void printAggregate(P* p, int op, const QorComprehensionI* comprehension, const QorExtractableI* body) {
  int saved = p->pushOperator(op);
  out(p) << P::GetOperatorText(op) << "(";
  p->print(obj(comprehension));
  out(p) << ") ";
  p->print(obj(body));
  p->popOperator(saved);
}

void printAggregateSet(P* p, const QorExtendedComprehensionI* comprehension) {
  out(p) << "{";
  p->print(obj(comprehension->getBody()));
  out(p) << "|";
  p->print(obj(comprehension));
  out(p) << "}";
}

void printBinarySet(P* p, int op, const QorRttiEnvObjectI* left, const QorRttiEnvObjectI* right) {
  int saved = p->pushOperator(op);
  p->print(left);
  out(p) << P::GetOperatorText(op);
  p->print(right);
  p->popOperator(saved);
}

void printMember(P* p, const QorRttiEnvObjectI* set, const QorRttiEnvObjectI* element) {
  int saved = p->pushOperator(OP_IS_IN);
  p->print(element);
  out(p) << P::GetOperatorText(OP_IS_IN);
  p->print(set);
  p->popOperator(saved);
}

// ---- comprehensions and generators ----

void printComprehension(P* p, const QorRttiEnvObjectI* o) {
  const auto* c = as<QorComprehensionI>(o);
  for (long i = 0; i < c->getCount(); ++i) {
    if (i > 0) out(p) << ", ";
    p->print(obj(c->getGenerator(i)));
  }
}

// index in set: filter, filter
void printGenerator(P* p, const QorGeneratorI* g, const QorRttiEnvObjectI* index, const QorRttiEnvObjectI* set) {
  p->print(index);
  out(p) << " in ";
  p->print(set);
  int saved = p->setCurrentOperator(P::OP_LOWEST);
  bool first = true;
  for (const QorGeneratorI::FilterCell* c = g->getFirstFilter(); c; c = c->next) {
    out(p) << (first ? ": " : ", ");
    first = false;
    p->print(obj(c->filter));
  }
  p->setCurrentOperator(saved);
}

template <class G>
void printCollectionGenerator(P* p, const QorRttiEnvObjectI* o) {
  const auto* g = as<G>(o);
  printGenerator(p, g, obj(g->getIndex()), static_cast<const QorRttiEnvObjectI*>(g->getCollection()));
}

template <class G>
void printExprGenerator(P* p, const QorRttiEnvObjectI* o) {
  const auto* g = as<G>(o);
  printGenerator(p, g, obj(g->getIndex()), obj(g->getSetExpr()));
}

void printTuplePattern(P* p, const QorRttiEnvObjectI* o) {
  const auto* t = as<QorTuplePatternI>(o);
  out(p) << "<";
  for (long i = 0; i < t->getCount(); ++i) {
    if (i > 0) out(p) << ",";
    p->printMapIndex(*t->getItem(i));
  }
  out(p) << ">";
}

template <class X>
void printTupleCell(P* p, const QorRttiEnvObjectI* o) {
  const auto* c = as<X>(o);
  p->print(obj(c->getTuple()));
  out(p) << "." << (c->getColumn() ? c->getColumn()->getName() : "?");
}

// ---- aggregates ----

template <class X>
void printKindAggregate(P* p, const QorRttiEnvObjectI* o) {
  const auto* a = as<X>(o);
  printAggregate(p, aggregateOperator(a->getOperator()), a->getComprehension(), a->getBody());
}

void printForAll(P* p, const QorRttiEnvObjectI* o) {
  const auto* f = as<QorForAllI>(o);
  printAggregate(p, OP_FORALL, f->getComprehension(), f->getTemplate());
}

// ---- sets ----

template <class X>
void printConstSet(P* p, const QorRttiEnvObjectI* o) {
  p->print(static_cast<const QorRttiEnvObjectI*>(as<X>(o)->getCollection()));
}

void printTupleSetConst(P* p, const QorRttiEnvObjectI* o) {
  p->print(static_cast<const QorRttiEnvObjectI*>(as<QorTupleSetConstI>(o)->getTupleSet()));
}

template <class X>
void printRangeExpr(P* p, const QorRttiEnvObjectI* o) {
  const auto* r = as<X>(o);
  if (r->getName()) {
    p->printName(r);
    return;
  }
  p->print(obj(r->getLowerBound()));
  out(p) << "..";
  bool open = p->isOpenUpperBound();
  p->setOpenUpperBound(true);
  p->print(obj(r->getUpperBound()));
  p->setOpenUpperBound(open);
}

void printRangeAsSet(P* p, const QorRttiEnvObjectI* o) {
  const auto* r = as<QorIntRangeAsIntSetExprI>(o);
  out(p) << "asSet(";
  int saved = p->setCurrentOperator(P::OP_LOWEST);
  if (const QorIntRangeExprI* source = r->getSourceRange()) {
    p->print(obj(source));
  } else {
    p->print(obj(r->getLowerBound()));
    out(p) << "..";
    bool open = p->isOpenUpperBound();
    p->setOpenUpperBound(true);
    p->print(obj(r->getUpperBound()));
    p->setOpenUpperBound(open);
  }
  p->setCurrentOperator(saved);
  out(p) << ")";
}

template <class X, int OP>
void printSetBinary(P* p, const QorRttiEnvObjectI* o) {
  const auto* s = as<X>(o);
  printBinarySet(p, OP, obj(s->getFirst()), obj(s->getSecond()));
}

template <class X, int OP>
void printTupleSetBinary(P* p, const QorRttiEnvObjectI* o) {
  const auto* s = as<X>(o);
  printBinarySet(p, OP, obj(s->getLeft()), obj(s->getRight()));
}

template <class X>
void printExtension(P* p, const QorRttiEnvObjectI* o) {
  const auto* s = as<X>(o);
  out(p) << "{";
  int saved = p->setCurrentOperator(P::OP_LOWEST);
  for (long i = 0; i < s->getCount(); ++i) {
    if (i > 0) out(p) << ",";
    p->print(obj(s->getItem(i)));
  }
  p->setCurrentOperator(saved);
  out(p) << "}";
}

void printExtendedComprehensionSet(P* p, const QorRttiEnvObjectI* o) {
  printAggregateSet(p, as<QorExtendedComprehensionI>(o));
}

template <class X>
void printCard(P* p, const QorRttiEnvObjectI* o) {
  p->printFunctionCall("card", obj(as<X>(o)->getSet()));
}

void printTupleFirst(P* p, const QorRttiEnvObjectI* o) {
  p->printFunctionCall("first", obj(as<QorTupleCollectionFirstI>(o)->getSet()));
}

void printTupleLast(P* p, const QorRttiEnvObjectI* o) {
  p->printFunctionCall("last", obj(as<QorTupleCollectionLastI>(o)->getSet()));
}

void printTupleOrd(P* p, const QorRttiEnvObjectI* o) {
  const auto* x = as<QorTupleSetOrdI>(o);
  p->printFunctionCall("ord", obj(x->getSet()), x->getTuple());
}

void printSymbolOrd(P* p, const QorRttiEnvObjectI* o) {
  const auto* x = as<QorSymbolSetOrdI>(o);
  p->printFunctionCall("ord", static_cast<const QorRttiEnvObjectI*>(x->getSet()), x->getItem());
}

void printSetPosition(P* p, const QorRttiEnvObjectI* o) {
  const auto* x = as<QorSetPositionI>(o);
  p->printFunctionCall("ord", obj(x->getSet()), x->getElement());
}

void printTupleItem(P* p, const QorRttiEnvObjectI* o) {
  const auto* x = as<QorTupleSetExprItemI>(o);
  p->printFunctionCall("item", obj(x->getSet()), x->getPosition());
}

void printTupleItemByKey(P* p, const QorRttiEnvObjectI* o) {
  const auto* x = as<QorTupleSetExprItemByKeyI>(o);
  p->printFunctionCall("item", obj(x->getSet()), x->getKey());
}

void printTupleMove(P* p, const QorRttiEnvObjectI* o) {
  const auto* x = as<QorTupleSetExprOperatorI>(o);
  const char* name = x->isNext() ? (x->isCircular() ? "nextc" : "next") : (x->isCircular() ? "prevc" : "prev");
  if (x->getOffset())
    p->printFunctionCall(name, obj(x->getSet()), x->getTuple(), x->getOffset());
  else
    p->printFunctionCall(name, obj(x->getSet()), x->getTuple());
}

void printMembership(P* p, const QorRttiEnvObjectI* o) {
  const auto* x = as<QorSetMembershipIndicatorI>(o);
  printMember(p, obj(x->getSet()), obj(x->getElement()));
}

}  // namespace

void QorKalRegisterAggregatePrintForms(QorKalPrinterI& printer) {
  reg<QorComprehensionI>(printer, &printComprehension);
  reg<QorExtendedComprehensionI>(printer, &printComprehension);
  reg<QorIntCollectionGeneratorI>(printer, &printCollectionGenerator<QorIntCollectionGeneratorI>);
  reg<QorNumCollectionGeneratorI>(printer, &printCollectionGenerator<QorNumCollectionGeneratorI>);
  reg<QorSymbolCollectionGeneratorI>(printer, &printCollectionGenerator<QorSymbolCollectionGeneratorI>);
  reg<QorTupleSetGeneratorI>(printer, &printCollectionGenerator<QorTupleSetGeneratorI>);
  reg<QorIntCollectionExprGeneratorI>(printer, &printExprGenerator<QorIntCollectionExprGeneratorI>);
  reg<QorNumCollectionExprGeneratorI>(printer, &printExprGenerator<QorNumCollectionExprGeneratorI>);
  reg<QorSymbolCollectionExprGeneratorI>(printer, &printExprGenerator<QorSymbolCollectionExprGeneratorI>);
  reg<QorTupleSetExprGeneratorI>(printer, &printExprGenerator<QorTupleSetExprGeneratorI>);
  reg<QorTuplePatternI>(printer, &printTuplePattern);

  reg<QorIntTupleCellExprI>(printer, &printTupleCell<QorIntTupleCellExprI>);
  reg<QorNumTupleCellExprI>(printer, &printTupleCell<QorNumTupleCellExprI>);
  reg<QorSymbolTupleCellExprI>(printer, &printTupleCell<QorSymbolTupleCellExprI>);
  reg<QorTupleTupleCellExprI>(printer, &printTupleCell<QorTupleTupleCellExprI>);
  reg<QorIntCollectionTupleCellExprI>(printer, &printTupleCell<QorIntCollectionTupleCellExprI>);
  reg<QorNumCollectionTupleCellExprI>(printer, &printTupleCell<QorNumCollectionTupleCellExprI>);
  reg<QorSymbolCollectionTupleCellExprI>(printer, &printTupleCell<QorSymbolCollectionTupleCellExprI>);

  reg<QorIntAggregateExprI>(printer, &printKindAggregate<QorIntAggregateExprI>);
  reg<QorNumAggregateExprI>(printer, &printKindAggregate<QorNumAggregateExprI>);
  reg<QorAggregateConstraintI>(printer, &printKindAggregate<QorAggregateConstraintI>);
  reg<QorForAllI>(printer, &printForAll);

  reg<QorIntCollectionConstI>(printer, &printConstSet<QorIntCollectionConstI>);
  reg<QorNumCollectionConstI>(printer, &printConstSet<QorNumCollectionConstI>);
  reg<QorSymbolCollectionConstI>(printer, &printConstSet<QorSymbolCollectionConstI>);
  reg<QorTupleSetConstI>(printer, &printTupleSetConst);
  reg<QorIntRangeExprI>(printer, &printRangeExpr<QorIntRangeExprI>);
  reg<QorNumRangeExprI>(printer, &printRangeExpr<QorNumRangeExprI>);
  reg<QorIntRangeAsIntSetExprI>(printer, &printRangeAsSet);

  reg<QorIntCollectionUnionI>(printer, &printSetBinary<QorIntCollectionUnionI, OP_INFIX_UNION>);
  reg<QorNumCollectionUnionI>(printer, &printSetBinary<QorNumCollectionUnionI, OP_INFIX_UNION>);
  reg<QorSymbolCollectionUnionI>(printer, &printSetBinary<QorSymbolCollectionUnionI, OP_INFIX_UNION>);
  reg<QorIntCollectionInterI>(printer, &printSetBinary<QorIntCollectionInterI, OP_INFIX_INTER>);
  reg<QorNumCollectionInterI>(printer, &printSetBinary<QorNumCollectionInterI, OP_INFIX_INTER>);
  reg<QorSymbolCollectionInterI>(printer, &printSetBinary<QorSymbolCollectionInterI, OP_INFIX_INTER>);
  reg<QorIntCollectionExcludeI>(printer, &printSetBinary<QorIntCollectionExcludeI, OP_DIFF>);
  reg<QorNumCollectionExcludeI>(printer, &printSetBinary<QorNumCollectionExcludeI, OP_DIFF>);
  reg<QorSymbolCollectionExcludeI>(printer, &printSetBinary<QorSymbolCollectionExcludeI, OP_DIFF>);
  reg<QorIntCollectionSymExcludeI>(printer, &printSetBinary<QorIntCollectionSymExcludeI, OP_SYMDIFF>);
  reg<QorNumCollectionSymExcludeI>(printer, &printSetBinary<QorNumCollectionSymExcludeI, OP_SYMDIFF>);
  reg<QorSymbolCollectionSymExcludeI>(printer, &printSetBinary<QorSymbolCollectionSymExcludeI, OP_SYMDIFF>);
  reg<QorTupleCollectionUnionI>(printer, &printTupleSetBinary<QorTupleCollectionUnionI, OP_INFIX_UNION>);
  reg<QorTupleCollectionInterI>(printer, &printTupleSetBinary<QorTupleCollectionInterI, OP_INFIX_INTER>);
  reg<QorTupleCollectionExcludeI>(printer, &printTupleSetBinary<QorTupleCollectionExcludeI, OP_DIFF>);
  reg<QorTupleCollectionSymExcludeI>(printer, &printTupleSetBinary<QorTupleCollectionSymExcludeI, OP_SYMDIFF>);

  reg<QorIntSetByExtensionExprI>(printer, &printExtension<QorIntSetByExtensionExprI>);
  reg<QorNumSetByExtensionExprI>(printer, &printExtension<QorNumSetByExtensionExprI>);
  reg<QorSymbolSetByExtensionExprI>(printer, &printExtension<QorSymbolSetByExtensionExprI>);
  reg<QorTupleSetByExtensionExprI>(printer, &printExtension<QorTupleSetByExtensionExprI>);

  reg<QorIntCollectionCardI>(printer, &printCard<QorIntCollectionCardI>);
  reg<QorNumCollectionCardI>(printer, &printCard<QorNumCollectionCardI>);
  reg<QorSymbolCollectionCardI>(printer, &printCard<QorSymbolCollectionCardI>);
  reg<QorTupleCollectionCardI>(printer, &printCard<QorTupleCollectionCardI>);
  reg<QorTupleCollectionFirstI>(printer, &printTupleFirst);
  reg<QorTupleCollectionLastI>(printer, &printTupleLast);
  reg<QorTupleSetOrdI>(printer, &printTupleOrd);
  reg<QorSymbolSetOrdI>(printer, &printSymbolOrd);
  reg<QorSymbolOrdExprI>(printer, &printSymbolOrd);
  reg<QorSetPositionI>(printer, &printSetPosition);
  reg<QorTupleSetExprItemI>(printer, &printTupleItem);
  reg<QorTupleSetExprItemByKeyI>(printer, &printTupleItemByKey);
  reg<QorTupleSetExprOperatorI>(printer, &printTupleMove);
  reg<QorSetMembershipIndicatorI>(printer, &printMembership);
}
