#include "engine/core/propagation/constraint.h"

#include <ostream>

#include "engine/core/engine/engine.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/util/usage_error.h"
#include "engine/core/vars/expr.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/strategy_manager.h"

long QacZTRConstraintI::_classId = QacZTRNewClassId();

void QacZTRConstraintI::display(std::ostream& out) const {
  if (const char* name = getName()) out << name;
}

void QacZTRConstraintI::push(long priority) {
  if (isInhibited() || (_flags & Queued) || _manager->_editMode) return;
  _manager->_queue->push(this, priority);
}

void QacZTRConstraintI::fail(const void* label) { _manager->fail(label); }

void QacZTRConstraintI::add(QacZTRConstraintI* constraint) {
  if (_flags & Silent) constraint->_flags |= Silent;
  else constraint->_flags &= ~uint64_t{Silent};
  _manager->add(constraint, nullptr);
}

void QacZTRConstraintI::setHasBeenAdded() {
  _manager->saveValue(&_flags);
  _flags |= Added;
}

void QacZTRConstraintI::setHasBeenPosted() {
  // The trail must never bring a queued bit back.
  const uint64_t queued = _flags & Queued;
  _flags &= ~uint64_t{Queued};
  _manager->saveValue(&_flags);
  _flags |= Posted | queued;
}

void QacZTRConstraintI::propagateTrue() {
  propagate();
  _flags |= Propagated;
}

void QacZTRConstraintI::prepropagateWrapper() {
  QacZTRQueue* queue = _manager->_queue;
  queue->freeze();
  prepropagate();
  // Nothing queued: leave without a propagation round.
  if (queue->_freezeDepth == 1 && queue->isEmpty()) queue->_freezeDepth = 0;
  else queue->unfreeze();
}

void QacZTRConstraintI::settleTruthValue() {
  if (_boolVar) _boolVar->setValue(1);
  if (_opposite) {
    if (_opposite->_flags & Posted) _manager->fail(nullptr);
    if (_opposite->_boolVar) _opposite->_boolVar->setValue(0);
  }
}

void QacZTRConstraintI::postAndPropagate() {
  if (_flags & Posted) return;
  settleTruthValue();
  QacZTRQueue* queue = _manager->_queue;
  queue->freeze();
  if (!(_flags & Silent)) _manager->incrConstraints();
  if (queue->isEmpty()) _manager->incrPropagations();
  post();
  setHasBeenPosted();
  propagateTrue();
  queue->unfreeze();
}

void QacZTRConstraintI::metaPostDemon(QacZTRDemonI* demon) { metaPost(demon->toGoal()); }

void QacZTRConstraintI::metaPost(QacZTRGoalI*) {
  _manager->getErrorReporter()->error(41, "constraint without metaPostDemon", " ");
}

QacZTRConstraintI* QacZTRConstraintI::getOpposite() {
  if (_opposite) return _opposite;
  _manager->saveValue(&_opposite);
  _opposite = makeOpposite();
  if (_opposite) _opposite->_opposite = this;
  return _opposite;
}

bool QacZTRConstraintI::isTrue() {
  QacZTRConstraintI* opposite = getOpposite();
  return opposite && opposite->isFalse();
}

void QacZTRConstraintI::setTrue() { _manager->add(this, nullptr); }

void QacZTRConstraintI::setFalse() {
  QacZTRConstraintI* opposite = getOpposite();
  if (!opposite) _manager->getErrorReporter()->error(40, "constraint without opposite", " ");
  opposite->setTrue();
}

void QacZTRConstraintI::whenFalse(QacIDemonI* demon) {
  metaPostDemon(new (_manager) QacZTRCallDemonWhenCtFalseI(_manager, this, demon));
}

void QacZTRConstraintI::whenTrue(QacIDemonI* demon) {
  QacZTRConstraintI* opposite = getOpposite();
  if (!opposite) _manager->getErrorReporter()->error(40, "constraint without opposite", " ");
  opposite->whenFalse(demon);
}

void QacZTRConstraintI::setBoolIntExp(QacZTRIntVarI* var) {
  if (_boolVar == var) return;
  _manager->saveValue(&_boolVar);
  _boolVar = var;
}

void QacZTRConstraintI::fillLastBranch() {
  auto* engine = dynamic_cast<QacCPEngineI*>(_manager->_master);
  if (!engine) return;
  if (QacStrategyManagerI* strategies = engine->getStrategyManager()) strategies->getBranchInfo()->setConstraint(this);
}

QacZTRUnaryConstraintI::QacZTRUnaryConstraintI(QacZTRExprI* expr)
    : QacZTRConstraintI(expr->getManager()), _expr(expr) {}

void QacZTRUnaryConstraintI::postAndPropagate() {
  settleTruthValue();
  QacZTRQueue* queue = _manager->_queue;
  queue->freeze();
  if (!_expr->hasEventHandler() && !(_flags & Posted)) {
    if (!(_flags & Silent)) _manager->incrConstraints();
    post();
  }
  setHasBeenPosted();
  propagateTrue();
  queue->unfreeze();
}

QacBinaryConstraintI::QacBinaryConstraintI(QacZTRConstraintI* first, QacZTRConstraintI* second)
    : QacZTRConstraintI(first->getManager()), _first(first), _second(second) {}

void QacZTRCallDemonWhenCtFalseI::propagate() {
  if (!_watched->isFalse()) return;
  _manager->inhibit(this);
  _demon->propagate();
}

void QacZTRCallDemonWhenCtFalseI::display(std::ostream& out) const { out << "QacZTRCallDemonWhenCtFalse"; }

std::ostream& operator<<(std::ostream& out, const QacZTRConstraint& constraint) {
  if (!constraint.getImpl()) QacZTRReportError(39, "empty handle", "operator<<");
  constraint.getImpl()->display(out);
  return out;
}
