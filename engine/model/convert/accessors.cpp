// Typed access to the engine objects of converted nodes, arrays built on
// first use.
#include "engine/core/floats/float_const.h"
#include "engine/core/floats/float_exp.h"
#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"
#include "engine/model/convert/converter.h"
#include "engine/model/nodes.h"

void* QacLaCPConverter::getQacObject(const QacLaObject* node, QacLaFlavor flavor) const {
  QacLaCPConversion* head = getConversion(node);
  return head ? head->getQacObject(flavor, this) : nullptr;
}

QacZTRIntExpI* QacLaCPConverter::getConvertedIntExpr(const QacLaObject* node) const {
  return static_cast<QacZTRIntExpI*>(getQacObject(node, QacLaFlavor::IntExpr));
}

QacZTRFloatExpI* QacLaCPConverter::getConvertedFloatExpr(const QacLaObject* node) const {
  return static_cast<QacZTRFloatExpI*>(getQacObject(node, QacLaFlavor::FloatExpr));
}

QacZTRIntVarI* QacLaCPConverter::getConvertedIntVar(const QacLaObject* node) const {
  return static_cast<QacZTRIntVarI*>(getQacObject(node, QacLaFlavor::IntVar));
}

QacZTRConstraintI* QacLaCPConverter::getConvertedConstraint(const QacLaObject* node) const {
  return static_cast<QacZTRConstraintI*>(getQacObject(node, QacLaFlavor::Constraint));
}

void* QacLaCPConverter::buildArray(const QacLaObject* node, QacLaFlavor arrayFlavor, QacLaFlavor elementFlavor) const {
  QacLaCPConversion* head = getConversion(node);
  if (!head) return nullptr;
  QacLaCPConversion* found = nullptr;
  QacLaCPConversion* last = head;
  for (QacLaCPConversion* r = head; r; r = r->getNext()) {
    if (!found && r->getFlavor() == arrayFlavor) found = r;
    last = r;
  }
  if (found && found->getPayload()) return found->getPayload();
  const bool values = node->isType(QacLaType::IntArray);
  const bool floats = node->isType(QacLaType::FloatArray);
  const long n = values   ? static_cast<const QacLaIntArray*>(node)->getSize()
                 : floats ? static_cast<const QacLaFloatArray*>(node)->getSize()
                          : node->getNbChildren();
  if (n == 0) return nullptr;
  void** elements = QacLaEngineArray::create(_manager, n);
  for (long i = 0; i < n; ++i) {
    void* e;
    if (values) {
      const long v = static_cast<const QacLaIntArray*>(node)->getValue(i);
      if (elementFlavor == QacLaFlavor::IntVar)
        e = new (_manager->getHeap()) QacZTRIntConstI(_manager, v);
      else if (elementFlavor == QacLaFlavor::IntExpr)
        e = QacIntConst(_manager, v);
      else if (elementFlavor == QacLaFlavor::FloatExpr)
        e = new (_manager->getHeap()) QacZTRFloatConstI(_manager, double(v));
      else
        e = nullptr;
    } else if (floats) {
      const double v = static_cast<const QacLaFloatArray*>(node)->getValue(i);
      e = elementFlavor == QacLaFlavor::FloatExpr ? new (_manager->getHeap()) QacZTRFloatConstI(_manager, v) : nullptr;
    } else {
      e = getQacObject(node->getChild(i), elementFlavor);
    }
    if (!e) return nullptr;
    elements[i] = e;
  }
  if (found) {
    found->setPayload(elements);
  } else {
    QacLaCPConversion* r =
        const_cast<QacLaCPConverter*>(this)->newConversion(QacLaCPConversion(static_cast<void*>(elements), arrayFlavor));
    last->setNext(r);
  }
  return elements;
}

QacZTRIntExpI** QacLaCPConverter::getConvertedIntExprArray(const QacLaObject* node) const {
  return static_cast<QacZTRIntExpI**>(buildArray(node, QacLaFlavor::IntExprArray, QacLaFlavor::IntExpr));
}

QacZTRConstraintI** QacLaCPConverter::getConvertedBoolExprArray(const QacLaObject* node) const {
  return static_cast<QacZTRConstraintI**>(buildArray(node, QacLaFlavor::BoolExprArray, QacLaFlavor::Constraint));
}

QacZTRIntVarI** QacLaCPConverter::getConvertedIntVarArray(const QacLaObject* node) const {
  return static_cast<QacZTRIntVarI**>(buildArray(node, QacLaFlavor::IntVarArray, QacLaFlavor::IntVar));
}

QacZTRFloatExpI** QacLaCPConverter::getConvertedFloatExprArray(const QacLaObject* node) const {
  return static_cast<QacZTRFloatExpI**>(buildArray(node, QacLaFlavor::FloatExprArray, QacLaFlavor::FloatExpr));
}

QacZTRIntVarI** QacLaCPConverter::getVariables() const {
  long n = 0;
  for (long i = 0; i < _tableCount; ++i)
    if (_table[i] && _table[i]->getFlavor() == QacLaFlavor::IntVar) ++n;
  void** out = QacLaEngineArray::create(_manager, n);
  long k = 0;
  for (long i = 0; i < _tableCount; ++i)
    if (_table[i] && _table[i]->getFlavor() == QacLaFlavor::IntVar) out[k++] = _table[i]->getPayload();
  return reinterpret_cast<QacZTRIntVarI**>(out);
}

bool QacLaCPConverter::getExprValue(const QacLaObject* node, double& value) const {
  QacLaCPConversion* head = getConversion(node);
  if (!head) return false;
  switch (head->getFlavor()) {
    case QacLaFlavor::Int:
    case QacLaFlavor::Float: value = head->getNumber(); return true;
    default: break;
  }
  if (head->getFlavor() == QacLaFlavor::FloatExpr || head->getFlavor() == QacLaFlavor::FloatVar) {
    const QacZTRFloatExpI* f = static_cast<const QacZTRFloatExpI*>(head->getPayload());
    if (!f || f->getMin() != f->getMax()) return false;
    value = f->getMin();
    return true;
  }
  QacZTRIntExpI* e = getConvertedIntExpr(node);
  if (!e || !e->isBound()) return false;
  value = double(e->getValue());
  return true;
}
