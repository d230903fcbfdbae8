// Evaluation of the conditional expressions: the condition picks the branch.
#include "language/builder/conditional.h"

#include "modelling/env/algorithm.h"

QOR_CP_HOOKS_IMPL(QorConditionalIntExprI)
QOR_CP_HOOKS_IMPL(QorConditionalNumExprI)
QOR_CP_HOOKS_IMPL(QorConditionalIntSetExprI)
QOR_CP_HOOKS_IMPL(QorConditionalNumSetExprI)

double QorConditionalIntExprI::eval(QorAlgorithm alg) const { return selected(alg)->eval(alg); }

double QorConditionalNumExprI::eval(QorAlgorithm alg) const { return selected(alg)->eval(alg); }

double QorConditionalIntSetExprI::eval(QorAlgorithm) const {
  throw QorWrongUsage("QorConditionalIntSetExprI::eval : a collection expression cannot be evaluated to a number.");
}

double QorConditionalNumSetExprI::eval(QorAlgorithm) const {
  throw QorWrongUsage("QorConditionalNumSetExprI::eval : a collection expression cannot be evaluated to a number.");
}
