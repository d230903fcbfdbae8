#include "engine/core/floats/float_exp.h"

#include <cmath>
#include <ostream>

#include "engine/core/floats/float_const.h"
#include "engine/core/floats/float_format.h"
#include "engine/core/manager/goals.h"
#include "engine/core/util/usage_error.h"
#include "engine/presolve/stored_records.h"

// --- construction ---

QacZTRFloatExpI::QacZTRFloatExpI(QacZTRManagerI* manager)
    : QacRecomputeExprI(manager), _precision(manager->_defaultPrecision) {}

QacZTRFloatExpI::QacZTRFloatExpI(QacZTRManagerI* manager, double min, double max, const char* name)
    : QacRecomputeExprI(manager) {
  initVariable(min, max, manager->_defaultPrecision, name);
}

QacZTRFloatExpI::QacZTRFloatExpI(QacZTRManagerI* manager, double min, double max, double precision,
                                 const char* name)
    : QacRecomputeExprI(manager) {
  initVariable(min, max, precision, name);
}

QacZTRFloatExpI::QacZTRFloatExpI(QacZTRManagerI* manager, const QacZTRFloatExpI& source)
    : QacRecomputeExprI(manager) {
  if (source._eventHandler) {
    QacZTRFloatVarEventHandlerI* handler = source._eventHandler->copy(manager);
    handler->_expression = this;
    setEventHandlerObject(handler);
    manager->incrVariables();
  }
  _min = source._min;
  _max = source._max;
  _undefined = source._undefined;
  _precision = source._precision;
  _reservedIndex = -1;
  manager->newFloatVar(this);
}

void QacZTRFloatExpI::initVariable(double min, double max, double precision, const char* name) {
  // A variable is never fixed at an infinity.
  if (min == max) {
    if (min > DBL_MAX) min = DBL_MAX;
    else if (max < -DBL_MAX) max = -DBL_MAX;
  }
  auto* handler = new (_manager) QacZTRFloatVarEventHandlerI(_manager, min, max);
  handler->_expression = this;
  setEventHandlerObject(handler);
  _manager->incrVariables();
  _extension = new (_manager) QacZTRExtension(_manager, nullptr, name);
  _precision = precision;
  _min = min;
  _max = max;
  _undefined = 0;
  _reservedIndex = -1;
  _manager->newFloatVar(this);
}

QacZTRFloatExpI* QacZTRNewFloatVar(QacZTRManagerI* manager, double min, double max, const char* name) {
  return new (manager) QacZTRFloatExpI(manager, min, max, name);
}

// --- reading ---

void QacZTRFloatExpI::refresh() const {
  auto* self = const_cast<QacZTRFloatExpI*>(this);
  const int64_t stamp = _manager->_computationStamp;
  self->_undefined = 0;
  self->computeRange();
  self->_stamp = stamp;
}

double QacZTRFloatExpI::getValue() const {
  update();
  if (!IsBound(_min, _max, _precision))
    getErrorReporter()->error(10, "QacFloatExpI::getValue", "non-fixed constrained variable", this);
  const double v = (_min + _max) * 0.5;
  return v > DBL_MAX ? DBL_MAX : (v < -DBL_MAX ? -DBL_MAX : v);
}

double QacZTRFloatExpI::getOldMin() const { return _eventHandler->_oldMin; }
double QacZTRFloatExpI::getOldMax() const { return _eventHandler->_oldMax; }

double QacZTRFloatExpI::getSafeOldMin() const {
  const double old = _eventHandler->_oldMin;
  return old < _min ? old : _min;
}

double QacZTRFloatExpI::getSafeOldMax() const {
  const double old = _eventHandler->_oldMax;
  return old > _max ? old : _max;
}

bool QacZTRFloatExpI::isInDelta(double v) const {
  const QacZTRFloatVarEventHandlerI* h = _eventHandler;
  return (h->_oldMin <= v && v <= _min) || (_max <= v && v <= h->_oldMax);
}

bool QacZTRFloatExpI::isAlreadyBound() const { return IsBound(getSafeOldMin(), getSafeOldMax(), _precision); }

// --- narrowing ---

void QacZTRFloatExpI::saveMin() {
  QacZTRFloatVarEventHandlerI* h = _eventHandler;
  if (h->_minSaveStamp == _manager->_stamp) return;
  h->_minSaveStamp = _manager->_stamp;
  _manager->saveValue(&_min);
}

void QacZTRFloatExpI::saveMax() {
  QacZTRFloatVarEventHandlerI* h = _eventHandler;
  if (h->_maxSaveStamp == _manager->_stamp) return;
  h->_maxSaveStamp = _manager->_stamp;
  _manager->saveValue(&_max);
}

void QacZTRFloatExpI::setRange(double a, double b) {
  if (a > b || a > DBL_MAX || b < -DBL_MAX) fail();
  update();
  narrow(a, b);
}

void QacZTRFloatExpI::setDomain(QacZTRFloatExpI* e) {
  e->update();
  const double a = e->_min, b = e->_max;
  if (b < a || a > DBL_MAX || b < -DBL_MAX) fail();
  update();
  narrow(a, b);
}

void QacZTRFloatExpI::narrow(double a, double b) {
  if (_undefined || b < _min || a > _max) fail();
  QacZTRFloatVarEventHandlerI* h = _eventHandler;
  if (!h) {
    setRangeInternal(a > _min ? a : _min, b < _max ? b : _max);
    return;
  }
  if (a <= _min && b >= _max) return;
  const double nmin = a <= _min ? _min : a;
  const double nmax = b >= _max ? _max : b;
  if (h->isInProcess()) {
    // Applied when the handler's processing ends.
    h->_state = 7;
    QacZTRQueue* queue = _manager->_queue;
    if (queue->_pendingFloatMin < nmin) queue->_pendingFloatMin = nmin;
    if (queue->_pendingFloatMax > nmax) queue->_pendingFloatMax = nmax;
    return;
  }
  // Old bounds are not trailed: a backtrack may leave them inside the range.
  if (_min < h->_oldMin) h->_oldMin = _min;
  if (_max > h->_oldMax) h->_oldMax = _max;
  if (nmin > nmax) fail();
  if (nmin > _min) {
    saveMin();
    _min = nmin;
  }
  if (nmax < _max) {
    saveMax();
    _max = nmax;
  }
  h->pushRange(nmin, nmax);
}

void QacZTRFloatExpI::setValue(double v) {
  if (v > DBL_MAX || v < -DBL_MAX) fail();
  update();
  if (_undefined || v < _min || v > _max) fail();
  QacZTRFloatVarEventHandlerI* h = _eventHandler;
  if (!h) {
    setRangeInternal(v, v);
    return;
  }
  if (v == _min && v == _max) return;
  if (h->isInProcess()) {
    h->_state = 7;
    QacZTRQueue* queue = _manager->_queue;
    if (queue->_pendingFloatMin < v) queue->_pendingFloatMin = v;
    if (queue->_pendingFloatMax > v) queue->_pendingFloatMax = v;
    return;
  }
  if (_min < h->_oldMin) h->_oldMin = _min;
  if (_max > h->_oldMax) h->_oldMax = _max;
  saveMin();
  saveMax();
  _min = _max = v;
  h->pushRange(v, v);
}

void QacZTRFloatExpI::testRange(double min, double max) {
  _min = min;
  _max = max;
  reComputePart();
}

void QacZTRFloatExpI::setNaN() {
  if (_manager->_trail->isTrailing()) {
    _manager->saveValue(&_min);
    _manager->saveValue(&_max);
    _manager->saveValue(&_undefined);
  }
  _undefined = 1;
  _min = -HUGE_VAL;
  _max = HUGE_VAL;
}

// --- demons ---

void QacZTRFloatExpI::whenValue(QacIDemonI* demon) {
  if (QacZTRExprI* owner = demon->getExpr()) {
    isUsed(static_cast<QacRecomputeExprI*>(owner));
    return;
  }
  if (_eventHandler) _eventHandler->whenValue(demon);
  else whenValueInternal(demon);
}

void QacZTRFloatExpI::whenRange(QacIDemonI* demon) {
  if (QacZTRExprI* owner = demon->getExpr()) {
    isUsed(static_cast<QacRecomputeExprI*>(owner));
    return;
  }
  if (_eventHandler) _eventHandler->whenRange(demon);
  else whenRangeInternal(demon);
}

void QacZTRFloatExpI::whenValue(QacZTRGoal goal) { whenValue(goal.getImpl()->toDemon()); }
void QacZTRFloatExpI::whenRange(QacZTRGoal goal) { whenRange(goal.getImpl()->toDemon()); }

void QacZTRFloatExpI::whenValueInternal(QacIDemonI* demon) {
  whenRangeInternal(QacZTRFloatValueConstraint(_manager, this, demon));
}

void QacZTRFloatExpI::whenRangeInternal(QacIDemonI*) {
  getErrorReporter()->error(25, "internal error", "access to uninitialised floatvar", this);
}

// --- own domain ---

void QacZTRFloatExpI::newDomain() {
  _manager->incrVariables();
  computeRange();
  auto* handler = new (_manager) QacZTRFloatVarEventHandlerI(_manager, _min, _max);
  handler->_expression = this;
  setEventHandlerObject(handler);
}

void QacZTRFloatExpI::createEventHandler() {
  if (_eventHandler) return;
  newDomain();
  _manager->add(new (_manager) QacZTRFloatExpEventHandlerConstraintI(this), nullptr);
}

// --- names, records, errors ---

void QacZTRFloatExpI::setName(const char* name) { QacZTRExtensionHolder::setName(_manager, _extension, name); }

void QacZTRFloatExpI::setObject(void* object) { QacZTRExtensionHolder::setObject(_manager, _extension, object); }

void QacZTRFloatExpI::setEventHandlerObject(QacZTRFloatVarEventHandlerI* handler) {
  _manager->saveValue(&_eventHandler);
  _eventHandler = handler;
}

void QacZTRFloatExpI::store(QacStoredFloatExpr* record) const {
  update();
  record->min = _min;
  record->max = _max;
  record->fixed = IsBound(_min, _max, _precision) ? 1 : 0;
}

void QacZTRFloatExpI::restore(const QacStoredFloatExpr* record) {
  if (!(record->flags & 1)) return;
  QacZTRFloatExp handle(this);
  handle._setMin(record->min);
  handle._setMax(record->max);
}

void QacZTRFloatExpI::fail(void* label) const { _manager->fail(label); }

QacZTRErrorReporter* QacZTRFloatExpI::getErrorReporter() const { return _manager->getErrorReporter(); }

QacZTRFloatExpI* QacZTRFloatExpI::getDerivative(QacZTRFloatExpI* x) {
  if (!_eventHandler) return getDerivativeI(x);
  if (x != this) return nullptr;
  return new (_manager) QacZTRFloatConstI(_manager, 1.0, nullptr);
}

QacZTRFloatExpI* QacZTRFloatExpI::getDerivativeI(QacZTRFloatExpI* x) {
  // No caller reaches an expression without a derivative; say which.
  getErrorReporter()->error(25, "Derivative Not yet implemented", " ", x);
  __builtin_unreachable();
}

// --- display ---

void QacZTRFloatExpI::display(std::ostream& out) const { displayRange(out); }

void QacZTRFloatExpI::displayRange(std::ostream& out) const {
  update();
  if (const char* name = getName()) out << name;
  QacZTRDisplayFloatRange(out, _min, _max, _manager->_floatDisplay);
}

std::ostream& operator<<(std::ostream& out, const QacZTRFloatExpI& e) {
  e.display(out);
  return out;
}

std::ostream& QacDisplay(std::ostream& out, const QacZTRFloatExpI* e) {
  e->display(out);
  return out;
}

// --- event handler ---

QacZTRFloatVarEventHandlerI::QacZTRFloatVarEventHandlerI(QacZTRManagerI* manager, double min, double max)
    : QacZTREventHandlerI(manager), _oldMin(min), _oldMax(max), _frozen(manager, 0) {
  if (min > max || min > DBL_MAX || max < -DBL_MAX) manager->fail(nullptr);
}

QacZTRFloatVarEventHandlerI::QacZTRFloatVarEventHandlerI(const QacZTRFloatVarEventHandlerI& source,
                                                         QacZTRManagerI* manager)
    : QacZTREventHandlerI(source, manager), _oldMin(source._oldMin), _oldMax(source._oldMax), _frozen(manager, 0) {}

QacZTRFloatVarEventHandlerI* QacZTRFloatVarEventHandlerI::copy(QacZTRManagerI* manager) const {
  return new (manager) QacZTRFloatVarEventHandlerI(*this, manager);
}

void QacZTRFloatVarEventHandlerI::freeze() { _frozen.setValue(_manager, 1); }
void QacZTRFloatVarEventHandlerI::unfreeze() { _frozen.setValue(_manager, 0); }

void QacZTRFloatVarEventHandlerI::whenValue(QacIDemonI* demon) {
  if (isWaiting()) demon->propagateOn(this);
  _valueDemons.addConstraint(_manager, demon);
}

void QacZTRFloatVarEventHandlerI::whenRange(QacIDemonI* demon) {
  if (isWaiting()) demon->propagateOn(this);
  _rangeDemons.addConstraint(_manager, demon);
}

void QacZTRFloatVarEventHandlerI::pushRange(double nmin, double nmax) {
  if (isFrozen()) return;
  _expression->reComputePart();
  const double t = _manager->_precisionMargin;
  const double low = _oldMin >= 0 ? (1 + t) * _oldMin : (1 - t) * _oldMin;
  const double high = _oldMax >= 0 ? (1 - t) * _oldMax : (1 + t) * _oldMax;
  if (nmin <= low && nmax >= high) {
    // Too small to report; the next step is compared with this one.
    _oldMin = nmin;
    _oldMax = nmax;
    return;
  }
  if (_valueDemons.isEmpty() && _rangeDemons.isEmpty()) return;
  genericPush();
}

void QacZTRFloatVarEventHandlerI::process() {
  _state = Touched | Processing;
  QacZTRFloatExpI* e = _expression;
  const double m = e->_min, M = e->_max;
  QacZTRQueue* queue = _manager->_queue;
  queue->_pendingFloatMin = m;
  queue->_pendingFloatMax = M;
  const int64_t step = queue->_stepStamp;
  if (!_valueDemons.isEmpty() && QacZTRFloatExpI::IsBound(m, M, e->_precision))
    wakeAll(_valueDemons.getDemons(), _pushStamp, step);
  if (_oldMin < m || _oldMax > M) wakeAll(_rangeDemons.getDemons(), _pushStamp, step);
  _oldMin = m;
  _oldMax = M;
  const uint64_t before = _state;
  _state = before & Touched;
  if ((before & 3) == Deferred) e->setRange(queue->_pendingFloatMin, queue->_pendingFloatMax);
}

void QacZTRFloatVarEventHandlerI::display(std::ostream& out) const {
  out << QacZTRFloatExp(_expression) << " FP{ ";
  const double min = _expression->_min, max = _expression->_max;
  if (_oldMin == min) out << min;
  else out << _oldMin << "->" << min << " ";
  out << " .. ";
  if (_oldMax == max) out << max;
  else out << max << "<-" << _oldMax << " ";
  out << "}";
}

// --- handles ---

void QacZTRFloatExp::_setMin(double v) const {
  if (v > DBL_MAX) _impl->fail();
  _impl->setRange(v, HUGE_VAL);
}

void QacZTRFloatExp::_setMax(double v) const {
  if (v < -DBL_MAX) _impl->fail();
  _impl->setRange(-HUGE_VAL, v);
}

std::ostream& operator<<(std::ostream& out, const QacZTRFloatExp& e) {
  if (!e.getImpl()) QacZTRReportError(39, "empty handle", "operator<<");
  e.getImpl()->display(out);
  return out;
}

QacZTRFloatVar::QacZTRFloatVar(QacZTRFloatExp e) : QacZTRFloatExp(e) {
  if (_impl) _impl->createEventHandler();
}

QacZTRFloatVar& QacZTRFloatVar::operator=(QacZTRFloatExp e) {
  _impl = e.getImpl();
  if (_impl) _impl->createEventHandler();
  return *this;
}

void QacZTRFloatVar::_ctor(QacCPEngine engine, double min, double max, const char* name) {
  _impl = QacZTRNewFloatVar(engine._getManagerI(), min, max, name);
}

bool QacZTRFloatVar::_isInProcess() const { return _impl->_eventHandler->isInProcess(); }
