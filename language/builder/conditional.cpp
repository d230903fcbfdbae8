// Evaluation of the conditional expressions: the condition picks the branch.
#include "language/builder/conditional.h"

#include "modelling/env/algorithm.h"

QOR_CP_HOOKS_IMPL(QorConditionalIntExprI)
QOR_CP_HOOKS_IMPL(QorConditionalNumExprI)
QOR_CP_HOOKS_IMPL(QorConditionalIntSetExprI)
QOR_CP_HOOKS_IMPL(QorConditionalNumSetExprI)
QOR_CP_HOOKS_IMPL(QorConditionalSymbolExprI)
QOR_CP_HOOKS_IMPL(QorConditionalSymbolSetExprI)
QOR_CP_HOOKS_IMPL(QorConditionalTupleSetExprI)
QOR_CP_HOOKS_IMPL(QorConditionalTupleExprI)

double QorConditionalIntExprI::eval(QorAlgorithm alg) const { return selected(alg)->eval(alg); }

double QorConditionalNumExprI::eval(QorAlgorithm alg) const { return selected(alg)->eval(alg); }

double QorConditionalIntSetExprI::eval(QorAlgorithm) const {
  throw QorWrongUsage("QorConditionalIntSetExprI::eval : a collection expression cannot be evaluated to a number.");
}

double QorConditionalNumSetExprI::eval(QorAlgorithm) const {
  throw QorWrongUsage("QorConditionalNumSetExprI::eval : a collection expression cannot be evaluated to a number.");
}

// ---- evaluation nodes of the integer and float conditionals ----

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/conditional_tuple_set.h"
#include "language/evaluator/extract_conditional.h"

namespace {

void registerConditionals(QorModelEvaluatorI* evaluator) {
  if (auto* advanced = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator)) {
    QorEvalRegisterConditionalExtractors<QorConditionalIntExprI, QorConditionalNumExprI, QorConditionalSymbolExprI>(
        advanced->getExtractorTable());
    QorEvalRegisterConditionalSetExtractors<QorConditionalIntSetExprI, QorConditionalNumSetExprI,
                                            QorConditionalSymbolSetExprI>(advanced->getExtractorTable());
    QorEvalRegisterConditionalTupleSetExtractor<QorConditionalTupleSetExprI>(advanced->getExtractorTable());
    QorEvalRegisterConditionalTupleExtractor<QorConditionalTupleExprI>(advanced->getExtractorTable());
  }
}

}  // namespace

void QorKalRegisterConditionalExtractors(QorEnvI* env, QorModelEvaluatorI* evaluator) {
  if (QorEvalChainRegistration(env, &registerConditionals)) registerConditionals(evaluator);
}

// ---- print forms: condition?then:else, parenthesised under any operator ----

#include "language/printer/printer.h"

namespace {

template <class C>
void printConditional(QorKalPrinterI* p, const QorRttiEnvObjectI* o) {
  const auto* c = static_cast<const C*>(o);
  int saved = p->pushOperator(QorKalPrinterI::OP_LOWEST);
  p->print(static_cast<const QorRttiEnvObjectI*>(c->getCondition()));
  *p->getStream() << "?";
  p->print(static_cast<const QorRttiEnvObjectI*>(c->getThen()));
  *p->getStream() << ":";
  p->print(static_cast<const QorRttiEnvObjectI*>(c->getElse()));
  p->popOperator(saved);
}

const bool registeredPrintForms = [] {
  QorKalPrinterRegistry::Add<QorConditionalIntExprI>(&printConditional<QorConditionalIntExprI>);
  QorKalPrinterRegistry::Add<QorConditionalNumExprI>(&printConditional<QorConditionalNumExprI>);
  QorKalPrinterRegistry::Add<QorConditionalSymbolExprI>(&printConditional<QorConditionalSymbolExprI>);
  QorKalPrinterRegistry::Add<QorConditionalIntSetExprI>(&printConditional<QorConditionalIntSetExprI>);
  QorKalPrinterRegistry::Add<QorConditionalNumSetExprI>(&printConditional<QorConditionalNumSetExprI>);
  QorKalPrinterRegistry::Add<QorConditionalSymbolSetExprI>(&printConditional<QorConditionalSymbolSetExprI>);
  QorKalPrinterRegistry::Add<QorConditionalTupleSetExprI>(&printConditional<QorConditionalTupleSetExprI>);
  QorKalPrinterRegistry::Add<QorConditionalTupleExprI>(&printConditional<QorConditionalTupleExprI>);
  return true;
}();

}  // namespace
