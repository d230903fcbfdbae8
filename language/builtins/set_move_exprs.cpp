#include "language/builtins/set_move_exprs.h"

#include <cstring>
#include <limits>

#include "language/arrays/map.h"
#include "language/builtins/node_parts.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_common.h"
#include "modelling/collections/collection.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/symbol.h"
#include "modelling/objects/any_expr.h"

QOR_CP_HOOKS_IMPL(QorKalSetMoveIntExprI)
QOR_CP_HOOKS_IMPL(QorKalSetMoveNumExprI)
QOR_CP_HOOKS_IMPL(QorKalSymbolSetMoveExprI)

namespace {

bool isEnd(QorKalNumFunctionKind kind) {
  return kind == QorKalNumFunctionKind::First || kind == QorKalNumFunctionKind::Last;
}

}  // namespace

#define KAL_SET_MOVE_NODE_IMPL(X, Base)                                                                     \
  X::X(QorEnvI* env, QorKalNumFunctionKind kind, QorNumExprI* set, QorNumExprI* operand, long step,           \
       bool integerItems)                                                                                   \
      : Base(env), _kind(kind), _set(set), _operand(operand), _step(step), _integerItems(integerItems) {     \
    X::InitTypeIndex();                                                                                     \
    _set->incrExprUsed();                                                                                   \
    if (_operand) _operand->incrExprUsed();                                                                 \
  }                                                                                                         \
  X::~X() {                                                                                                 \
    QorEnvI* env = getEnv();                                                                                \
    if (env->isEnding()) return;                                                                            \
    env->release(_set);                                                                                     \
    if (_operand) env->release(_operand);                                                                   \
  }                                                                                                         \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                                       \
    auto* set = static_cast<QorNumExprI*>(env->getClone(_set));                                                                     \
    auto* operand = _operand ? static_cast<QorNumExprI*>(env->getClone(_operand)) : nullptr;               \
    return new (env) X(env, _kind, set, operand, _step, _integerItems);                                     \
  }                                                                                                         \
  void X::visitSubExtractables(QorExtractableVisitor* visitor) {                                            \
    QorKalVisitOperands(this, visitor, _set, _operand);                                                     \
  }                                                                                                         \
  void X::display(std::ostream& out) const { QorKalDisplayCall(out, QorKalNumFunctionName(_kind), _set, _operand); } \
  double X::eval(QorAlgorithm alg) const { return QorKalValueUnderEvaluator(alg, this); }

KAL_SET_MOVE_NODE_IMPL(QorKalSetMoveIntExprI, QorIntExprI)
KAL_SET_MOVE_NODE_IMPL(QorKalSetMoveNumExprI, QorNumExprI)
#undef KAL_SET_MOVE_NODE_IMPL

namespace {

void takeOperand(QorExtractableI* x) {
  if (x->isNumExpr()) static_cast<QorNumExprI*>(x)->incrExprUsed();
  else static_cast<QorAnyExprI*>(x)->incrExprUsed();
}

void giveOperand(QorEnvI* env, QorExtractableI* x) {
  if (x->isNumExpr()) env->release(static_cast<QorNumExprI*>(x));
  else QorReleaseAnyExpr(env, static_cast<QorAnyExprI*>(x));
}

}  // namespace

const char* QorKalSymbolText(QorDiscreteDataCollectionI* set, long k) {
  auto* item = static_cast<QorSymbolI*>(set->getAnyValue(k));
  return item ? item->getName() : "";
}

long QorKalMoveInSymbols(QorKalNumFunctionKind kind, QorDiscreteDataCollectionI* set, const char* from,
                         double position, long step) {
  using K = QorKalNumFunctionKind;
  const long size = set->getSize();
  if (kind == K::First || kind == K::Last) {
    if (size == 0) throw QorFirstLastElementNotFoundException(kind == K::First);
    return kind == K::First ? 0 : size - 1;
  }
  if (kind == K::Item) {
    const long at = static_cast<long>(position);
    if (at < 0 || at >= size || static_cast<double>(at) != position) throw QorIndexOutOfBoundsException(set, at);
    return at;
  }
  if (!from) from = "";
  // The set's own symbol first; a string of another environment is another
  // symbol of the same text.
  QorEnvI* env = set->getEnv();
  QorSymbolI* symbol = env->makeSymbol(from);
  long at = set->getIndex(static_cast<QorAny>(symbol));
  for (long k = 0; at < 0 && k < size; ++k)
    if (std::strcmp(QorKalSymbolText(set, k), from) == 0) at = k;
  // ord() reports a missing value as the number sets do, under "next()".
  const bool next = kind == K::Next || kind == K::NextC || kind == K::Ord;
  const bool circular = kind == K::NextC || kind == K::PrevC;
  const long bits = reinterpret_cast<long>(symbol);
  if (at < 0) throw QorCollectionElementNotFoundException(QorOperatorException::AnyValue, bits, next, circular);
  if (kind == K::Ord) return at;
  long moved = next ? at + step : at - step;
  if (circular) moved = ((moved % size) + size) % size;
  if (moved < 0 || moved >= size)
    throw QorOperatorNextElementNotFoundException(QorOperatorException::AnyValue, bits, next, circular);
  return moved;
}

QorKalSymbolSetMoveExprI::QorKalSymbolSetMoveExprI(QorEnvI* env, QorKalNumFunctionKind kind, QorExtractableI* set,
                                                   QorDiscreteDataCollectionI* items, QorExtractableI* operand,
                                                   long step)
    : QorSymbolExprI(env), _kind(kind), _set(set), _items(items), _operand(operand), _step(step) {
  QorKalSymbolSetMoveExprI::InitTypeIndex();
  if (_set) takeOperand(_set);
  if (_operand) takeOperand(_operand);
}

QorKalSymbolSetMoveExprI::~QorKalSymbolSetMoveExprI() {
  QorEnvI* env = getEnv();
  if (env->isEnding()) return;
  if (_set) giveOperand(env, _set);
  if (_operand) giveOperand(env, _operand);
}

QorExtractableI* QorKalSymbolSetMoveExprI::makeClone(QorEnvI* env) const {
  return new (env) QorKalSymbolSetMoveExprI(env, _kind, _set ? env->getClone(_set) : nullptr, _items,
                                            _operand ? env->getClone(_operand) : nullptr, _step);
}

void QorKalSymbolSetMoveExprI::visitSubExtractables(QorExtractableVisitor* visitor) {
  visitor->beginVisit(this);
  if (_set) visitor->visitChildren(this, _set);
  if (_operand) visitor->visitChildren(this, _operand);
  visitor->endVisit(this);
}

void QorKalSymbolSetMoveExprI::display(std::ostream& out) const {
  out << QorKalNumFunctionName(_kind) << "(";
  if (_set) {
    _set->display(out);
  } else {
    out << "{";
    for (long k = 0, n = _items ? _items->getSize() : 0; k < n; ++k) out << (k ? " \"" : "\"") << QorKalSymbolText(_items, k) << "\"";
    out << "}";
  }
  if (_operand) {
    out << ", ";
    _operand->display(out);
  }
  out << ")";
}

namespace {

// The move once the set and the operand are known; false before.
template <class Owner>
bool moved(const Owner* owner, QorEvalExprI* set, QorEvalNumExprI* operand, double& value) {
  if (!set->isCollectionBound() || (operand && !operand->isBound())) return false;
  QorKalSetMove where;
  where.set = owner->hasIntegerItems() ? static_cast<QorDiscreteDataCollectionI*>(set->getSubstitutionAsIntCollection())
                                       : set->getSubstitutionAsNumCollection();
  if (!where.set) return false;
  where.step = owner->getStep();
  where.integer = owner->hasIntegerItems();
  QorKalNumFunctionKind kind = owner->getKind();
  value = isEnd(kind) ? QorKalFirstOrLast(where, kind == QorKalNumFunctionKind::First)
                      : QorKalMoveInSet(kind, where, operand->getLB());
  return true;
}

class QorEvalIntSetMoveI : public QorEvalIntExprI {
  QOR_RTTI_DECL(QorEvalIntSetMoveI, QorEvalIntExprI)
 public:
  QorEvalIntSetMoveI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalExprI* set, QorEvalNumExprI* operand,
                     const QorKalSetMoveIntExprI* owner)
      : QorEvalIntExprI(ev, object), set(set), operand(operand), owner(owner) {
    QorKalObserveOperands(this, set, operand);
  }
  void normalize(QorEvalNormalizer& normalizer) override { QorKalNormalizeOperands(normalizer, set, operand); }
  void accept(QorEvalExprVisitor* visitor) const override { QorKalAcceptOperands(this, visitor, set, operand); }
  void computeRange() override {
    double v = 0;
    if (moved(owner, set, operand, v)) {
      min = max = static_cast<long>(v);
      return;
    }
    min = -QorEvalIntInf;
    max = QorEvalIntInf;
  }
  // A position or an item is not narrowed by a range.
  void setRangeInternal(long, long) override {}

  QorEvalExprI* set;
  QorEvalNumExprI* operand;
  const QorKalSetMoveIntExprI* owner;
};

class QorEvalFloatSetMoveI : public QorEvalFloatExprI {
  QOR_RTTI_DECL(QorEvalFloatSetMoveI, QorEvalFloatExprI)
 public:
  QorEvalFloatSetMoveI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalExprI* set,
                       QorEvalNumExprI* operand, const QorKalSetMoveNumExprI* owner)
      : QorEvalFloatExprI(ev, object), set(set), operand(operand), owner(owner) {
    QorKalObserveOperands(this, set, operand);
  }
  void normalize(QorEvalNormalizer& normalizer) override { QorKalNormalizeOperands(normalizer, set, operand); }
  void accept(QorEvalExprVisitor* visitor) const override { QorKalAcceptOperands(this, visitor, set, operand); }
  void computeRange() override {
    double v = 0;
    if (moved(owner, set, operand, v)) {
      lb = ub = v;
      return;
    }
    lb = -std::numeric_limits<double>::infinity();
    ub = std::numeric_limits<double>::infinity();
  }
  void setRangeInternal(double, double) override {}

  QorEvalExprI* set;
  QorEvalNumExprI* operand;
  const QorKalSetMoveNumExprI* owner;
};

// The string a move reaches once the set and the operand are known.
class QorEvalSymbolSetMoveI : public QorEvalAnyExprI {
  QOR_RTTI_DECL(QorEvalSymbolSetMoveI, QorEvalAnyExprI)
 public:
  QorEvalSymbolSetMoveI(QorAdvModelEvaluatorI* ev, QorExtractableI* object, QorEvalExprI* set, QorEvalExprI* operand,
                        const QorKalSymbolSetMoveExprI* owner)
      : QorEvalAnyExprI(ev, object), set(set), operand(operand), owner(owner) {
    if (set) set->addObserver(this);
    if (operand) operand->addObserver(this);
  }
  bool isSymbolic() const override { return true; }
  void normalize(QorEvalNormalizer& normalizer) override {
    if (set) set->normalize(normalizer);
    if (operand) operand->normalize(normalizer);
  }
  void accept(QorEvalExprVisitor* visitor) const override {
    visitor->visit(this);
    if (set) visitor->visitChildren(this, set);
    if (operand) visitor->visitChildren(this, operand);
  }
  void computeValue() override { value = reached(); }
  // Another string than the one the move reaches breaks the instance.
  void setValueInternal(void* v) override {
    QorSymbolI* mine = reached();
    if (!mine || mine == v) return;
    const char* other = v ? static_cast<const QorSymbolI*>(v)->getName() : nullptr;
    if (!other || std::strcmp(mine->getName(), other) != 0) fail();
  }
  long getAbsoluteIndex(QorMapI* map) override {
    computeValue();
    if (!value) throw QorModelEvaluator::Unbound(extractable);
    return map->fastGetAbsoluteIndex(QorKalObject(static_cast<QorKalObject::Type>(QorObjectBase::Symbol), value));
  }

  QorEvalExprI* set;
  QorEvalExprI* operand;
  const QorKalSymbolSetMoveExprI* owner;

 private:
  // Null while the set or the operand is not known.
  QorSymbolI* reached() {
    if (set && !set->isCollectionBound()) return nullptr;
    const char* from = nullptr;
    double position = 0;
    if (operand) {
      if (operand->isAny()) {
        auto* text = static_cast<QorEvalAnyExprI*>(operand);
        if (!text->isBound()) return nullptr;
        auto* symbol = static_cast<const QorSymbolI*>(text->getValue());
        from = symbol ? symbol->getName() : "";
      } else {
        auto* number = static_cast<QorEvalNumExprI*>(operand);
        if (!number->isBound()) return nullptr;
        position = number->getLB();
      }
    }
    QorDiscreteDataCollectionI* items = set ? set->getSubstitutionAsAnyCollection() : owner->getItems();
    if (!items) return nullptr;
    long at = QorKalMoveInSymbols(owner->getKind(), items, from, position, owner->getStep());
    return static_cast<QorSymbolI*>(items->getAnyValue(at));
  }
};

QorEvalExprI* extractSymbolSetMove(QorAdvModelEvaluatorI* ev, const QorKalSymbolSetMoveExprI* o) {
  QorEvalExprI* set = o->getSet() ? QorEvalChild(ev, o->getSet()) : nullptr;
  QorEvalExprI* operand = o->getOperand() ? QorEvalChild(ev, o->getOperand()) : nullptr;
  if ((o->getSet() && !set) || (!o->getSet() && !o->getItems()) || (o->getOperand() && !operand))
    throw QorAlgorithm::ExtractFailure(nullptr);
  return QorEvalMake<QorEvalSymbolSetMoveI>(ev, QorEvalMutable(o), set, operand, o);
}

template <class Node, class Owner>
QorEvalExprI* extractSetMove(QorAdvModelEvaluatorI* ev, const Owner* o) {
  QorEvalExprI* set = QorEvalChild(ev, o->getSet());
  if (!set) throw QorAlgorithm::ExtractFailure(nullptr);
  QorEvalNumExprI* operand = o->getOperand() ? QorEvalNumChild(ev, o->getOperand()) : nullptr;
  return QorEvalMake<Node>(ev, QorEvalMutable(o), set, operand, o);
}

}  // namespace

void QorKalRegisterSetMoveExtractors(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<QorKalSetMoveIntExprI, extractSetMove<QorEvalIntSetMoveI, QorKalSetMoveIntExprI>>(table);
  QorEvalRegisterExtractor<QorKalSetMoveNumExprI, extractSetMove<QorEvalFloatSetMoveI, QorKalSetMoveNumExprI>>(table);
  QorEvalRegisterExtractor<QorKalSymbolSetMoveExprI, extractSymbolSetMove>(table);
}
