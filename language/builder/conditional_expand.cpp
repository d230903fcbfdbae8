// What the expander makes of conditionals whose condition is known.
#include "language/builder/conditional.h"
#include "language/expander/expander.h"

namespace {

template <class C>
QorExtractableI* conditional(QorAdvExpanderI* x, QorAdvModelEvaluatorI*, const QorExtractableI* o) {
  const C* c = static_cast<const C*>(o);
  return QorExpanderPickBranch(x, c->getCondition(), c->getThen(), c->getElse());
}

template <class C>
void install(QorAdvExpanderI* x) {
  x->registerExtractor(C::GetTypeIndex(), new QorExpanderFunctionExtractor(conditional<C>));
}

}  // namespace

void QorKalRegisterConditionalExpanders(QorAdvExpanderI* x) {
  install<QorConditionalIntExprI>(x);
  install<QorConditionalNumExprI>(x);
  install<QorConditionalSymbolExprI>(x);
  install<QorConditionalIntSetExprI>(x);
  install<QorConditionalNumSetExprI>(x);
  install<QorConditionalSymbolSetExprI>(x);
}
