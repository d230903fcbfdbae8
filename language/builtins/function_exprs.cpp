#include "language/builtins/function_exprs.h"

#include <cmath>
#include <limits>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/float_nodes.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/numeric.h"
#include "modelling/expr/lin_term.h"

QOR_CP_HOOKS_IMPL(QorKalNumFunctionExprI)
QOR_CP_HOOKS_IMPL(QorKalIntFunctionExprI)

namespace {

constexpr double maxExactInteger = 9007199254740991.0;

double clampedTrunc(double x) {
  if (x > maxExactInteger) x = maxExactInteger;
  if (x < -maxExactInteger) x = -maxExactInteger;
  return std::trunc(x);
}

}  // namespace

namespace {

// The value under the evaluator's current index bindings when the algorithm
// is the language's evaluator (inside a forall an index has no value of its
// own); the function of the operand's value otherwise.
double evalThrough(QorAlgorithm alg, const QorNumExprI* self, QorKalNumFunctionKind kind, QorNumExprI* operand) {
  if (auto* evaluator = dynamic_cast<QorAdvModelEvaluatorI*>(alg.getImpl())) {
    auto* node = dynamic_cast<QorEvalNumExprI*>(evaluator->extractExpr(self));
    if (node && node->hasSubstitutionAsNum()) return node->getSubstitutionAsNum();
  }
  return QorKalApplyNumFunction(kind, operand->eval(alg));
}

}  // namespace

double QorKalApplyNumFunction(QorKalNumFunctionKind kind, double x) {
  using K = QorKalNumFunctionKind;
  switch (kind) {
    case K::Abs: return std::fabs(x);
    case K::Ceil: return std::ceil(x);
    case K::Floor: return std::floor(x);
    case K::Exp: return std::exp(x);
    case K::Log: return std::log(x);
    case K::Log2: return std::log(x) / std::log(2.0);
    case K::Log10: return std::log10(x);
    case K::Sqrt: return std::pow(x, 0.5);
    case K::Trunc: return clampedTrunc(x);
    case K::Frac: return x >= 0 ? x - std::floor(x) : std::ceil(x) - x;
    case K::Round: return QorKalRound(x);
    case K::DistToInt: return std::fabs(QorRound(x) - x);
    case K::Sgn: return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
    case K::FtoI:
      if (!QorNumIsInteger(x)) throw QorBadConversion();
      return x == 0 ? 0.0 : x;
  }
  return x;
}

const char* QorKalNumFunctionName(QorKalNumFunctionKind kind) {
  static const char* const names[] = {"abs",   "ceil", "floor", "exp",   "ln",        "lg",  "log",
                                      "sqrt",  "trunc", "frac", "round", "distToInt", "sgn", "ftoi"};
  return names[static_cast<int>(kind)];
}

// ---- modelling nodes ----

#define KAL_FUNCTION_NODE(X, Base)                                                                            \
  X::X(QorEnvI* env, QorKalNumFunctionKind kind, QorNumExprI* operand)                                    \
      : Base(env), _kind(kind), _operand(operand) {                                                       \
    X::InitTypeIndex();                                                                                   \
    _operand->incrExprUsed();                                                                             \
  }                                                                                                       \
  X::~X() {                                                                                               \
    QorEnvI* env = getEnv();                                                                              \
    if (!env->isEnding()) env->release(_operand);                                                         \
  }                                                                                                       \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                                     \
    auto* operand = static_cast<QorNumExprI*>(env->getClone(_operand));                                   \
    return new (env) X(env, _kind, operand);                                                              \
  }                                                                                                       \
  void X::visitSubExtractables(QorExtractableVisitor* visitor) {                                          \
    visitor->beginVisit(this);                                                                            \
    visitor->visitChildren(this, _operand);                                                               \
    visitor->endVisit(this);                                                                              \
  }                                                                                                       \
  void X::display(std::ostream& out) const {                                                              \
    out << QorKalNumFunctionName(_kind) << "(";                                                           \
    _operand->display(out);                                                                               \
    out << ")";                                                                                           \
  }                                                                                                       \
  double X::eval(QorAlgorithm alg) const { return evalThrough(alg, this, _kind, _operand); }

KAL_FUNCTION_NODE(QorKalNumFunctionExprI, QorNumExprI)
KAL_FUNCTION_NODE(QorKalIntFunctionExprI, QorIntExprI)
#undef KAL_FUNCTION_NODE

// ---- evaluator nodes ----

namespace {

// The function of a bound operand; the whole line before.
class QorEvalFloatFunctionI : public QorEvalFloatUnaryExprI {
  QOR_RTTI_DECL(QorEvalFloatFunctionI, QorEvalFloatUnaryExprI)
 public:
  QorEvalFloatFunctionI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalNumExprI* operand,
                        QorKalNumFunctionKind kind)
      : QorEvalFloatUnaryExprI(ev, object, operand), kind(kind) {}
  void computeRange() override {
    if (operand->isBound()) {
      lb = ub = QorKalApplyNumFunction(kind, operand->getLB());
      return;
    }
    lb = -std::numeric_limits<double>::infinity();
    ub = std::numeric_limits<double>::infinity();
  }
  void setRangeInternal(double lo, double hi) override {
    if (operand->isBound()) {
      double v = QorKalApplyNumFunction(kind, operand->getLB());
      if (v < lo || v > hi) fail();
      lb = ub = v;
      return;
    }
    lb = lo;
    ub = hi;
  }

  QorKalNumFunctionKind kind;
};

class QorEvalIntFunctionI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntFunctionI, QorEvalIntExprI)
 public:
  QorEvalIntFunctionI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalNumExprI* operand,
                      QorKalNumFunctionKind kind)
      : QorEvalIntExprI(ev, object), operand(operand), kind(kind) {
    operand->addObserver(this);
  }
  void normalize(QorEvalNormalizer& normalizer) override { operand->normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override {
    visitor->visit(this);
    visitor->visitChildren(this, operand);
  }
  void computeRange() override {
    if (operand->isBound()) {
      min = max = (long)QorKalApplyNumFunction(kind, operand->getLB());
      return;
    }
    min = kind == QorKalNumFunctionKind::Sgn ? -1 : -QorEvalIntInf;
    max = kind == QorKalNumFunctionKind::Sgn ? 1 : QorEvalIntInf;
  }
  void setRangeInternal(long lo, long hi) override {
    if (operand->isBound()) {
      long v = (long)QorKalApplyNumFunction(kind, operand->getLB());
      if (v < lo || v > hi) fail();
      min = max = v;
      return;
    }
    min = lo;
    max = hi;
  }

  QorEvalNumExprI* operand;
  QorKalNumFunctionKind kind;
};

QorEvalExprI* extractNumFunction(QorAdvModelEvaluatorI* ev, const QorKalNumFunctionExprI* o) {
  QorEvalNumExprI* operand = QorEvalNumChild(ev, o->getOperand());
  if (QorEvalIsConst(operand))
    return QorEvalNumConst(ev, QorKalApplyNumFunction(o->getKind(), QorEvalConstValue(operand)), o);
  return QorEvalMake<QorEvalFloatFunctionI>(ev, QorEvalMutable(o), operand, o->getKind());
}

QorEvalExprI* extractIntFunction(QorAdvModelEvaluatorI* ev, const QorKalIntFunctionExprI* o) {
  QorEvalNumExprI* operand = QorEvalNumChild(ev, o->getOperand());
  if (QorEvalIsConst(operand))
    return QorEvalIntConst(ev, (long)QorKalApplyNumFunction(o->getKind(), QorEvalConstValue(operand)), o);
  return QorEvalMake<QorEvalIntFunctionI>(ev, QorEvalMutable(o), operand, o->getKind());
}

void registerInto(QorModelEvaluatorI* evaluator) {
  if (auto* advanced = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator)) {
    QorEvalExtractorTable& table = advanced->getExtractorTable();
    QorEvalRegisterExtractor<QorKalNumFunctionExprI, extractNumFunction>(table);
    QorEvalRegisterExtractor<QorKalIntFunctionExprI, extractIntFunction>(table);
  }
}

// The registration installed on the environments before ours. Other layers
// chain theirs the same way, so a registration may come back to this one
// while it runs: the second entry does nothing.
QorExtractorRegistration previousRegistration = nullptr;
bool registering = false;

void registerFunctions(QorModelEvaluatorI* evaluator) {
  if (registering) return;
  registering = true;
  try {
    if (previousRegistration) previousRegistration(evaluator);
  } catch (...) {
    registering = false;
    throw;
  }
  registering = false;
  registerInto(evaluator);
}

void install(QorEnvI* env) {
  if (!env) return;
  QorExtractorRegistration current = env->getExtractors();
  if (current == &registerFunctions) return;
  if (current) previousRegistration = current;
  env->setExtractors(&registerFunctions);
}

}  // namespace

void QorKalRegisterFunctionExtractors(QorEnvI* modelEnv, QorEnvI* dataEnv, QorModelEvaluatorI* evaluator) {
  install(modelEnv);
  if (dataEnv != modelEnv) install(dataEnv);
  registerInto(evaluator);
}
