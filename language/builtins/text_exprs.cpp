#include "language/builtins/text_exprs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "language/arrays/map.h"
#include "language/builtins/node_parts.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_common.h"
#include "language/evaluator/extract_registry.h"
#include "modelling/collections/collection.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/numeric.h"
#include "modelling/env/symbol.h"

QOR_CP_HOOKS_IMPL(QorKalTextIntExprI)
QOR_CP_HOOKS_IMPL(QorKalTextNumExprI)
QOR_CP_HOOKS_IMPL(QorKalTextSymbolExprI)

double QorKalApplyTextFunction(QorKalTextFunctionKind kind, const char* text, const char* other) {
  using K = QorKalTextFunctionKind;
  if (!text) text = "";
  switch (kind) {
    case K::Length:
      return static_cast<double>(std::strlen(text));
    case K::MatchAt: {
      const char* found = std::strstr(text, other ? other : "");
      return found ? static_cast<double>(found - text) : -1.0;
    }
    case K::IntValue:
      // "maxint", "-maxint", "true" and "false" read as the data do.
      return static_cast<double>(QorParseInt(text));
    case K::FloatValue:
      return QorParseNum(text);
    default:
      throw QorWrongUsage("no number from this text function");
  }
}

const char* QorKalTextFunctionName(QorKalTextFunctionKind kind) {
  static const char* const names[] = {"length", "intValue", "floatValue", "matchAt", "itoa", "item"};
  return names[static_cast<int>(kind)];
}

namespace {

const char* textOf(const void* symbol) { return symbol ? static_cast<const QorSymbolI*>(symbol)->getName() : nullptr; }

}  // namespace

// ---- modelling nodes over strings ----

#define KAL_TEXT_NODE(X, Base)                                                                          \
  X::X(QorEnvI* env, QorKalTextFunctionKind kind, QorSymbolExprI* text, QorSymbolExprI* other)           \
      : Base(env), _kind(kind), _text(text), _other(other) {                                           \
    X::InitTypeIndex();                                                                                \
    _text->incrExprUsed();                                                                             \
    if (_other) _other->incrExprUsed();                                                                \
  }                                                                                                    \
  X::~X() {                                                                                            \
    QorEnvI* env = getEnv();                                                                           \
    if (env->isEnding()) return;                                                                       \
    QorReleaseAnyExpr(env, _text);                                                                     \
    if (_other) QorReleaseAnyExpr(env, _other);                                                        \
  }                                                                                                    \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                                  \
    auto* text = static_cast<QorSymbolExprI*>(env->getClone(_text));                                   \
    auto* other = _other ? static_cast<QorSymbolExprI*>(env->getClone(_other)) : nullptr;              \
    return new (env) X(env, _kind, text, other);                                                       \
  }                                                                                                    \
  void X::visitSubExtractables(QorExtractableVisitor* visitor) {                                       \
    QorKalVisitOperands(this, visitor, _text, _other);                                                 \
  }                                                                                                    \
  void X::display(std::ostream& out) const {                                                           \
    QorKalDisplayCall(out, QorKalTextFunctionName(_kind), _text, _other);                              \
  }                                                                                                    \
  double X::eval(QorAlgorithm alg) const { return QorKalValueUnderEvaluator(alg, this); }

KAL_TEXT_NODE(QorKalTextIntExprI, QorIntExprI)
KAL_TEXT_NODE(QorKalTextNumExprI, QorNumExprI)
#undef KAL_TEXT_NODE

// ---- modelling node giving a string ----

QorKalTextSymbolExprI::QorKalTextSymbolExprI(QorEnvI* env, QorKalTextFunctionKind kind, QorNumExprI* operand,
                                             QorDiscreteDataCollectionI* set)
    : QorSymbolExprI(env), _kind(kind), _operand(operand), _set(set) {
  QorKalTextSymbolExprI::InitTypeIndex();
  _operand->incrExprUsed();
}

QorKalTextSymbolExprI::~QorKalTextSymbolExprI() {
  QorEnvI* env = getEnv();
  if (!env->isEnding()) env->release(_operand);
}

QorExtractableI* QorKalTextSymbolExprI::makeClone(QorEnvI* env) const {
  return new (env) QorKalTextSymbolExprI(env, _kind, static_cast<QorNumExprI*>(env->getClone(_operand)), _set);
}

void QorKalTextSymbolExprI::visitSubExtractables(QorExtractableVisitor* visitor) {
  QorKalVisitOperands(this, visitor, _operand, nullptr);
}

void QorKalTextSymbolExprI::display(std::ostream& out) const {
  QorKalDisplayCall(out, QorKalTextFunctionName(_kind), _operand, nullptr);
}

QorSymbolI* QorKalTextSymbolExprI::applyTo(QorEnvI* env, double x) const {
  if (_kind == QorKalTextFunctionKind::Itoa) {
    std::string text = std::to_string(static_cast<long>(x));
    return env->makeSymbol(text.c_str());
  }
  const long position = static_cast<long>(x);
  if (!_set || position < 0 || position >= _set->getSize() || static_cast<double>(position) != x)
    throw QorIndexOutOfBoundsException(_set, position);
  return static_cast<QorSymbolI*>(_set->getAnyValue(position));
}

// ---- evaluator nodes ----

namespace {

// The number of bound strings; the whole line before.
template <class Owner>
double textValue(const Owner* owner, QorEvalAnyExprI* text, QorEvalAnyExprI* other) {
  return QorKalApplyTextFunction(owner->getKind(), textOf(text->getValue()), other ? textOf(other->getValue()) : nullptr);
}

bool bound(QorEvalAnyExprI* text, QorEvalAnyExprI* other) { return text->isBound() && (!other || other->isBound()); }

class QorEvalIntTextI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntTextI, QorEvalIntExprI)
 public:
  QorEvalIntTextI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalAnyExprI* text, QorEvalAnyExprI* other,
                  const QorKalTextIntExprI* owner)
      : QorEvalIntExprI(ev, object), text(text), other(other), owner(owner) {
    QorKalObserveOperands(this, text, other);
  }
  void normalize(QorEvalNormalizer& normalizer) override { QorKalNormalizeOperands(normalizer, text, other); }
  void accept(QorEvalExprVisitor* visitor) const override { QorKalAcceptOperands(this, visitor, text, other); }
  void computeRange() override {
    if (bound(text, other)) {
      min = max = static_cast<long>(textValue(owner, text, other));
      return;
    }
    min = -QorEvalIntInf;
    max = QorEvalIntInf;
  }
  // A string is not narrowed by a range.
  void setRangeInternal(long, long) override {}

  QorEvalAnyExprI* text;
  QorEvalAnyExprI* other;
  const QorKalTextIntExprI* owner;
};

class QorEvalFloatTextI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalFloatTextI, QorEvalFloatExprI)
 public:
  QorEvalFloatTextI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalAnyExprI* text,
                    const QorKalTextNumExprI* owner)
      : QorEvalFloatExprI(ev, object), text(text), owner(owner) {
    QorKalObserveOperands(this, text, nullptr);
  }
  void normalize(QorEvalNormalizer& normalizer) override { QorKalNormalizeOperands(normalizer, text, nullptr); }
  void accept(QorEvalExprVisitor* visitor) const override { QorKalAcceptOperands(this, visitor, text, nullptr); }
  void computeRange() override {
    if (text->isBound()) {
      lb = ub = textValue(owner, text, nullptr);
      return;
    }
    lb = -std::numeric_limits<double>::infinity();
    ub = std::numeric_limits<double>::infinity();
  }
  void setRangeInternal(double, double) override {}

  QorEvalAnyExprI* text;
  const QorKalTextNumExprI* owner;
};

// The string of a bound number; unbound before.
class QorEvalTextSymbolI : public QorEvalAnyExprI {
  QOR_RTTI_DECL(QorEvalTextSymbolI, QorEvalAnyExprI)
 public:
  QorEvalTextSymbolI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalNumExprI* operand,
                     const QorKalTextSymbolExprI* owner)
      : QorEvalAnyExprI(ev, object), operand(operand), owner(owner) {
    QorKalObserveOperands(this, operand, nullptr);
  }
  bool isSymbolic() const override { return true; }
  void normalize(QorEvalNormalizer& normalizer) override { QorKalNormalizeOperands(normalizer, operand, nullptr); }
  void accept(QorEvalExprVisitor* visitor) const override { QorKalAcceptOperands(this, visitor, operand, nullptr); }
  void computeValue() override {
    value = operand->isBound() ? owner->applyTo(evaluator->getEnv(), operand->getLB()) : nullptr;
  }
  // Another string than the one the number gives breaks the instance.
  void setValueInternal(void* v) override {
    if (!operand->isBound()) return;
    QorSymbolI* mine = owner->applyTo(evaluator->getEnv(), operand->getLB());
    const char* a = textOf(mine);
    const char* b = textOf(v);
    if (mine != v && (!a || !b || std::strcmp(a, b) != 0)) fail();
  }
  long getAbsoluteIndex(QorMapI* map) override {
    computeValue();
    if (!value) throw QorModelEvaluator::Unbound(extractable);
    return map->fastGetAbsoluteIndex(QorKalObject(static_cast<QorKalObject::Type>(QorObjectBase::Symbol), value));
  }

  QorEvalNumExprI* operand;
  const QorKalTextSymbolExprI* owner;
};

QorEvalAnyExprI* stringChild(QorAdvModelEvaluatorI* ev, const QorExtractableI* child) {
  QorEvalExprI* node = QorEvalChild(ev, child);
  if (!node || !node->isAny()) throw QorWrongUsage("can not extract", 0);
  return static_cast<QorEvalAnyExprI*>(node);
}

QorEvalExprI* extractIntText(QorAdvModelEvaluatorI* ev, const QorKalTextIntExprI* o) {
  QorEvalAnyExprI* text = stringChild(ev, o->getText());
  QorEvalAnyExprI* other = o->getOther() ? stringChild(ev, o->getOther()) : nullptr;
  if (QorEvalIsConst(text) && (!other || QorEvalIsConst(other)))
    return QorEvalIntConst(ev, static_cast<long>(textValue(o, text, other)), o);
  return QorEvalMake<QorEvalIntTextI>(ev, QorEvalMutable(o), text, other, o);
}

QorEvalExprI* extractFloatText(QorAdvModelEvaluatorI* ev, const QorKalTextNumExprI* o) {
  QorEvalAnyExprI* text = stringChild(ev, o->getText());
  if (QorEvalIsConst(text)) return QorEvalNumConst(ev, textValue(o, text, nullptr), o);
  return QorEvalMake<QorEvalFloatTextI>(ev, QorEvalMutable(o), text, o);
}

QorEvalExprI* extractTextSymbol(QorAdvModelEvaluatorI* ev, const QorKalTextSymbolExprI* o) {
  QorEvalNumExprI* operand = QorEvalNumChild(ev, o->getOperand());
  return QorEvalMake<QorEvalTextSymbolI>(ev, QorEvalMutable(o), operand, o);
}

}  // namespace

void QorKalRegisterTextExtractors(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<QorKalTextIntExprI, extractIntText>(table);
  QorEvalRegisterExtractor<QorKalTextNumExprI, extractFloatText>(table);
  QorEvalRegisterExtractor<QorKalTextSymbolExprI, extractTextSymbol>(table);
}
