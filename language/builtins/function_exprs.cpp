#include "language/builtins/function_exprs.h"
#include "language/builtins/set_move_exprs.h"
#include "language/builtins/text_exprs.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/float_nodes.h"
#include "modelling/collections/collection.h"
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
template <class X>
double evalThrough(QorAlgorithm alg, const X* self, QorNumExprI* operand) {
  if (auto* evaluator = dynamic_cast<QorAdvModelEvaluatorI*>(alg.getImpl())) {
    auto* node = dynamic_cast<QorEvalNumExprI*>(evaluator->extractExpr(self));
    if (node && node->hasSubstitutionAsNum()) return node->getSubstitutionAsNum();
  }
  return self->applyTo(operand->eval(alg));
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
    default:
      // The moves inside a set need their set: QorKalMoveInSet.
      return x;
  }
}

namespace {

QorOperatorException::ValueKind kindOf(const QorKalSetMove& move) {
  return move.integer ? QorOperatorException::IntValue : QorOperatorException::NumValue;
}
long bitsOf(const QorKalSetMove& move, double x) {
  if (move.integer) return (long)x;
  long bits;
  static_assert(sizeof bits == sizeof x, "64-bit values");
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
double itemAt(const QorKalSetMove& move, long position) {
  return move.integer ? (double)move.set->getIntValue(position) : move.set->getNumValue(position);
}

}  // namespace

double QorKalFirstOrLast(const QorKalSetMove& move, bool first) {
  long size = move.set->getSize();
  if (size == 0) throw QorFirstLastElementNotFoundException(first);
  return itemAt(move, first ? 0 : size - 1);
}

double QorKalMoveInSet(QorKalNumFunctionKind kind, const QorKalSetMove& move, double x) {
  using K = QorKalNumFunctionKind;
  QorDiscreteDataCollectionI* set = move.set;
  long size = set->getSize();
  if (kind == K::Item) {
    long position = (long)x;
    if (position < 0 || position >= size)
      throw QorIndexOutOfBoundsException(set, position);
    return itemAt(move, position);
  }
  bool next = kind == K::Next || kind == K::NextC;
  bool circular = kind == K::NextC || kind == K::PrevC;
  long position = -1;
  if (!move.integer || x == std::floor(x)) position = move.integer ? set->getIndex((QorInt)x) : set->getIndex((QorNum)x);
  if (position < 0 || position >= size) {
    if (kind == K::Ord) throw QorCollectionElementNotFoundException(kindOf(move), bitsOf(move, x), true, false);
    throw QorCollectionElementNotFoundException(kindOf(move), bitsOf(move, x), next, circular);
  }
  if (kind == K::Ord) return (double)position;
  long moved = next ? position + move.step : position - move.step;
  if (circular) {
    moved = (size + moved) % size;
    if (moved < 0) throw QorOperatorNextElementNotFoundException(kindOf(move), bitsOf(move, x), next, circular);
  } else if (moved < 0 || moved >= size) {
    throw QorOperatorNextElementNotFoundException(kindOf(move), bitsOf(move, x), next, circular);
  }
  return itemAt(move, moved);
}

const char* QorKalNumFunctionName(QorKalNumFunctionKind kind) {
  static const char* const names[] = {"abs",   "ceil",  "floor", "exp",   "ln",        "lg",   "log",
                                      "sqrt",  "trunc", "frac",  "round", "distToInt", "sgn",  "ftoi",
                                      "next",  "prev",  "nextc", "prevc", "ord",       "item",
                                      "first", "last"};
  return names[static_cast<int>(kind)];
}

// ---- modelling nodes ----

#define KAL_FUNCTION_NODE(X, Base)                                                                            \
  X::X(QorEnvI* env, QorKalNumFunctionKind kind, QorNumExprI* operand, const QorKalSetMove& move)         \
      : Base(env), _kind(kind), _operand(operand), _move(move) {                                          \
    X::InitTypeIndex();                                                                                   \
    _operand->incrExprUsed();                                                                             \
  }                                                                                                       \
  X::~X() {                                                                                               \
    QorEnvI* env = getEnv();                                                                              \
    if (!env->isEnding()) env->release(_operand);                                                         \
  }                                                                                                       \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                                     \
    auto* operand = static_cast<QorNumExprI*>(env->getClone(_operand));                                   \
    return new (env) X(env, _kind, operand, _move);                                                       \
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
  double X::eval(QorAlgorithm alg) const { return evalThrough(alg, this, _operand); }                    \
  double X::applyTo(double x) const {                                                                     \
    return _move.set ? QorKalMoveInSet(_kind, _move, x) : QorKalApplyNumFunction(_kind, x);               \
  }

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
                        const QorKalNumFunctionExprI* owner)
      : QorEvalFloatUnaryExprI(ev, object, operand), owner(owner) {}
  void computeRange() override {
    if (operand->isBound()) {
      lb = ub = valueAt(operand->getLB());
      return;
    }
    lb = -std::numeric_limits<double>::infinity();
    ub = std::numeric_limits<double>::infinity();
  }
  // A number without a real value (the logarithm or the square root of a
  // negative number) is reported, never left as an unbound NaN.
  double valueAt(double x) {
    double v = owner->applyTo(x);
    if (!std::isnan(v) || std::isnan(x)) return v;
    QorKalNumFunctionKind kind = owner->getKind();
    QorInvalidExprType type = kind == QorKalNumFunctionKind::Sqrt ? QorInvalidPowOfNeg
                              : kind == QorKalNumFunctionKind::Log || kind == QorKalNumFunctionKind::Log2 ||
                                        kind == QorKalNumFunctionKind::Log10
                                  ? QorInvalidLogOfNeg
                                  : QorInvalidNaN;
    QorExtractableI* of = operand->getExtractable();
    propagateIncorrectExpression(type, extractable, of ? QorKalObject(QorExtractable(of)) : QorKalObject(x),
                                 QorKalObject(x));
    return v;
  }
  void setRangeInternal(double lo, double hi) override {
    if (operand->isBound()) {
      double v = valueAt(operand->getLB());
      if (v < lo || v > hi) fail();
      lb = ub = v;
      return;
    }
    lb = lo;
    ub = hi;
  }

  const QorKalNumFunctionExprI* owner;
};

class QorEvalIntFunctionI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntFunctionI, QorEvalIntExprI)
 public:
  QorEvalIntFunctionI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalNumExprI* operand,
                      const QorKalIntFunctionExprI* owner)
      : QorEvalIntExprI(ev, object), operand(operand), owner(owner), kind(owner->getKind()) {
    operand->addObserver(this);
  }
  void normalize(QorEvalNormalizer& normalizer) override { operand->normalize(normalizer); }
  void accept(QorEvalExprVisitor* visitor) const override {
    visitor->visit(this);
    visitor->visitChildren(this, operand);
  }
  void computeRange() override {
    if (operand->isBound()) {
      min = max = (long)owner->applyTo(operand->getLB());
      return;
    }
    min = kind == QorKalNumFunctionKind::Sgn ? -1 : -QorEvalIntInf;
    max = kind == QorKalNumFunctionKind::Sgn ? 1 : QorEvalIntInf;
  }
  void setRangeInternal(long lo, long hi) override {
    if (operand->isBound()) {
      long v = (long)owner->applyTo(operand->getLB());
      if (v < lo || v > hi) fail();
      min = max = v;
      return;
    }
    min = lo;
    max = hi;
  }

  QorEvalNumExprI* operand;
  const QorKalIntFunctionExprI* owner;
  QorKalNumFunctionKind kind;
};

QorEvalExprI* extractNumFunction(QorAdvModelEvaluatorI* ev, const QorKalNumFunctionExprI* o) {
  QorEvalNumExprI* operand = QorEvalNumChild(ev, o->getOperand());
  if (QorEvalIsConst(operand))
    return QorEvalNumConst(ev, o->applyTo(QorEvalConstValue(operand)), o);
  return QorEvalMake<QorEvalFloatFunctionI>(ev, QorEvalMutable(o), operand, o);
}

QorEvalExprI* extractIntFunction(QorAdvModelEvaluatorI* ev, const QorKalIntFunctionExprI* o) {
  QorEvalNumExprI* operand = QorEvalNumChild(ev, o->getOperand());
  if (QorEvalIsConst(operand))
    return QorEvalIntConst(ev, (long)o->applyTo(QorEvalConstValue(operand)), o);
  return QorEvalMake<QorEvalIntFunctionI>(ev, QorEvalMutable(o), operand, o);
}

void registerInto(QorModelEvaluatorI* evaluator) {
  if (auto* advanced = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator)) {
    QorEvalExtractorTable& table = advanced->getExtractorTable();
    QorEvalRegisterExtractor<QorKalNumFunctionExprI, extractNumFunction>(table);
    QorEvalRegisterExtractor<QorKalIntFunctionExprI, extractIntFunction>(table);
    QorKalRegisterTextExtractors(table);
    QorKalRegisterSetMoveExtractors(table);
  }
}

}  // namespace

void QorKalRegisterFunctionExtractors(QorEnvI* modelEnv, QorEnvI* dataEnv, QorModelEvaluatorI* evaluator) {
  QorEvalChainRegistration(modelEnv, &registerInto);
  if (dataEnv != modelEnv) QorEvalChainRegistration(dataEnv, &registerInto);
  // An evaluator made before the chain was installed learns the nodes now, once.
  if (auto* advanced = dynamic_cast<QorAdvModelEvaluatorI*>(evaluator)) {
    const QorEvalExtractorTable& table = advanced->getExtractorTable();
    long index = QorKalNumFunctionExprI::GetTypeIndex();
    if (index < table.size && table.data[index]) return;
  }
  registerInto(evaluator);
}
