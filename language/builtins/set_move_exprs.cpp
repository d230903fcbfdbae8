#include "language/builtins/set_move_exprs.h"

#include <limits>

#include "language/builtins/node_parts.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_common.h"
#include "modelling/collections/collection.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/exceptions.h"
#include "modelling/objects/any_expr.h"

QOR_CP_HOOKS_IMPL(QorKalSetMoveIntExprI)
QOR_CP_HOOKS_IMPL(QorKalSetMoveNumExprI)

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
}
