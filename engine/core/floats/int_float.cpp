#include "engine/core/floats/int_float.h"

#include <cmath>
#include <ostream>

#include "engine/core/arith/int_bounds.h"
#include "engine/core/engine/engine.h"
#include "engine/core/memory/stacks.h"
#include "engine/core/vars/int_handles.h"

namespace {

// QacIntMax stands for the float infinities.
double toFloatMin(long v) { return v <= -QacIntMax ? -HUGE_VAL : double(v); }
double toFloatMax(long v) { return v >= QacIntMax ? HUGE_VAL : double(v); }

}  // namespace

long QacZTRIntExp2QacFloatExpI::_classId = QacZTRNewClassId();

QacZTRIntExp2QacFloatExpI::QacZTRIntExp2QacFloatExpI(QacZTRIntExpI* e)
    : QacZTRFloatExpI(e->getManager(), toFloatMin(e->getMin()), toFloatMax(e->getMax()), nullptr),
      _var(e->getVariable()) {
  _var->markDependency(QacFromIntExpToFloatVar(_manager, this));
  _manager->add(new (_manager) QacFromFloatVarToIntExp(this, _var), nullptr);
}

void QacZTRIntExp2QacFloatExpI::computeRange() {
  _min = toFloatMin(_var->getMin());
  _max = toFloatMax(_var->getMax());
}

void QacZTRIntExp2QacFloatExpI::display(std::ostream& out) const {
  if (getName()) {
    QacZTRFloatExpI::display(out);
    return;
  }
  out << "(QacZTRIntExp2QacFloatExpI:";
  _var->display(out);
  out << ")";
}

void QacFromIntExpToFloatVarI::propagate() {
  // The domain becomes its intersection with the integer bounds.
  QacZTRFloatExpI* e = _expression;
  const QacZTRIntVarI* var = e->getIntVar();
  const double lo = toFloatMin(var->getMin()), hi = toFloatMax(var->getMax());
  e->setRange(lo > e->_min ? lo : e->_min, hi < e->_max ? hi : e->_max);
}

void QacFromIntExpToFloatVarI::display(std::ostream& out) const { out << "QacFromIntExpToFloatVar"; }

void QacFromFloatVarToIntExp::post() { _expression->whenRange(this); }

void QacFromFloatVarToIntExp::propagate() {
  const double lo = std::ceil(_expression->getMin());
  const double hi = std::floor(_expression->getMax());
  if (hi <= -double(QacIntMax)) _var->setMax(-QacIntMax);
  else if (lo >= double(QacIntMax)) _var->setMin(QacIntMax);
  else _var->setRange(lo < -double(QacIntMax) ? -QacIntMax : long(lo), hi > double(QacIntMax) ? QacIntMax : long(hi));
}

QacIDemonI* QacFromIntExpToFloatVar(QacZTRManagerI* manager, QacZTRFloatExpI* expression) {
  return new (manager->getHeap()) QacFromIntExpToFloatVarI(expression);
}

QacIDemonI* QacFromIntExpToFloatVar(QacCPEngineI* engine, QacZTRFloatExpI* expression) {
  return QacFromIntExpToFloatVar(engine->getManager(), expression);
}

QacZTRFloatExpI* QacZTRMakeQacIntExp2QacFloatExpI(QacZTRIntExpI* e) {
  QacZTRManagerI* manager = e->getManager();
  auto* f = new (manager) QacZTRIntExp2QacFloatExpI(e);
  if (const char* name = e->getName()) f->_extension->setName(manager, name);
  return f;
}

QacZTRFloatExp::QacZTRFloatExp(QacZTRIntExp e) { _ctor(e); }

void QacZTRFloatExp::_ctor(QacZTRIntExp e) { _impl = QacZTRMakeQacIntExp2QacFloatExpI(e.getImpl()); }

QacZTRFloatVar::QacZTRFloatVar(QacZTRIntExp e) {
  if (!e.getImpl()) return;
  QacZTRFloatExp::_ctor(e);
  _impl->createEventHandler();
}
