#include "modelling/constraints/symbol_compare.h"

#include <cstring>
#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"

QOR_CP_HOOKS_IMPL(QorSymbolLTI)
QOR_CP_HOOKS_IMPL(QorSymbolGTI)
QOR_CP_HOOKS_IMPL(QorSymbolLeI)
QOR_CP_HOOKS_IMPL(QorSymbolGeI)

int QorSymbolTextCompare(const char* a, const char* b) {
  // strcmp compares the bytes as unsigned char.
  return std::strcmp(a ? a : "", b ? b : "");
}

namespace {

QorSymbolExprI* cloneOf(QorEnvI* env, QorSymbolExprI* x) { return static_cast<QorSymbolExprI*>(env->getClone(x)); }

// The truth of the comparison from the environment's model evaluator.
double evaluateWith(const QorConstraintI* ct) {
  QorAlgorithmI* evaluator = ct->getEnv()->getModelEvaluator();
  if (!evaluator) throw QorWrongUsage("no model evaluator to evaluate a string comparison", 0);
  auto* ev = static_cast<QorModelEvaluatorI*>(evaluator);
  return static_cast<double>(ev->evaluate(const_cast<QorConstraintI*>(ct)));
}

}  // namespace

#define QOR_SYMBOL_COMPARE_IMPL(X, Text)                                                    \
  X::X(QorEnvI* env, QorSymbolExprI* l, QorSymbolExprI* r, const char* name)                \
      : QorConstraintI(env, name), left(l), right(r) {                                      \
    left->incrExprUsed();                                                                   \
    right->incrExprUsed();                                                                  \
  }                                                                                         \
  X::~X() {                                                                                 \
    QorReleaseAnyExpr(getEnv(), left);                                                      \
    QorReleaseAnyExpr(getEnv(), right);                                                     \
  }                                                                                         \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                       \
    QorSymbolExprI* l = cloneOf(env, left);                                                 \
    QorSymbolExprI* r = cloneOf(env, right);                                                \
    return new (env) X(env, l, r, getName());                                               \
  }                                                                                         \
  void X::visitSubExtractables(QorExtractableVisitor* v) {                                  \
    v->beginVisit(this);                                                                    \
    v->visitChildren(this, left);                                                           \
    v->visitChildren(this, right);                                                          \
    v->endVisit(this);                                                                      \
  }                                                                                         \
  void X::display(std::ostream& os) const {                                                 \
    os << "(";                                                                              \
    left->display(os);                                                                      \
    os << Text;                                                                             \
    right->display(os);                                                                     \
    os << ")";                                                                              \
  }                                                                                         \
  double X::eval(QorAlgorithm) const { return evaluateWith(this); }

QOR_SYMBOL_COMPARE_IMPL(QorSymbolLTI, " < ")
QOR_SYMBOL_COMPARE_IMPL(QorSymbolGTI, " > ")
QOR_SYMBOL_COMPARE_IMPL(QorSymbolLeI, " <= ")
QOR_SYMBOL_COMPARE_IMPL(QorSymbolGeI, " >= ")

#undef QOR_SYMBOL_COMPARE_IMPL
