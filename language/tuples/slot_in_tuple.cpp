#include "language/tuples/slot_in_tuple.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/any_expr.h"

QorExtractableI* QorSlotExtractableOrNull(const QorKalObject& slot) {
  switch ((uint32_t)slot.getType()) {
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
    case 2048:
      return nullptr;
    case 5:
    case 7:
    case 9:
    case 11:
    case 17:
    case 19:
    case 33:
    case 35:
    case 67:
      return static_cast<QorExtractableI*>(slot.getPointer());
    default:
      throw QorWrongUsage("unsupported map index");
  }
}

namespace {

void lockSlot(const QorKalObject& slot) {
  QorExtractableI* x = QorSlotExtractableOrNull(slot);
  if (!x) return;
  if (x->isNumExpr())
    static_cast<QorNumExprI*>(x)->incrExprUsed();
  else if (x->isAnyExpr())
    static_cast<QorAnyExprI*>(x)->incrExprUsed();
}

void releaseSlot(QorEnvI* env, const QorKalObject& slot) {
  if (env->isEnding()) return;
  QorExtractableI* x = QorSlotExtractableOrNull(slot);
  if (!x) return;
  if (x->isNumExpr())
    env->release(static_cast<QorNumExprI*>(x));
  else if (x->isAnyExpr())
    QorReleaseAnyExpr(env, static_cast<QorAnyExprI*>(x));
}

}  // namespace

#define QOR_SLOT_IN_TUPLE_IMPL(X, Base)                                                   \
  QOR_CP_HOOKS_IMPL(X)                                                                   \
  X::X(QorEnvI* env, QorExtractableI* array, const QorKalObject& slot)                   \
      : Base(env, nullptr), _array(array), _slot(slot) {                                 \
    lockSlot(_slot);                                                                     \
  }                                                                                      \
  X::~X() { releaseSlot(getEnv(), _slot); }                                              \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                    \
    return new (env) X(env, env->getClone(_array), _slot.getClone(env));                 \
  }                                                                                      \
  void X::visitSubExtractables(QorExtractableVisitor* visitor) {                         \
    visitor->beginVisit(this);                                                           \
    visitor->visitChildren(this, _array);                                                \
    if (QorExtractableI* x = QorSlotExtractableOrNull(_slot)) visitor->visitChildren(this, x); \
    visitor->endVisit(this);                                                             \
  }                                                                                      \
  void X::display(std::ostream& out) const {                                             \
    if (_array) _array->display(out);                                                    \
    out << "[";                                                                          \
    _slot.display(out);                                                                  \
    out << "]";                                                                          \
  }                                                                                      \
  double X::eval(QorAlgorithm) const { throw QorWrongUsage(#X "::eval"); }

QOR_SLOT_IN_TUPLE_IMPL(QorEvaluableIntMapSlotInTuple, QorIntExprI)
QOR_SLOT_IN_TUPLE_IMPL(QorEvaluableNumMapSlotInTuple, QorNumExprI)
QOR_SLOT_IN_TUPLE_IMPL(QorEvaluableIntCollectionSlotInTuple, QorIntExprI)
QOR_SLOT_IN_TUPLE_IMPL(QorEvaluableNumCollectionSlotInTuple, QorNumExprI)
