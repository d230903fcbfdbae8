#include "engine/core/constraints/custom.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "engine/core/base/exception.h"
#include "engine/core/engine/engine.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/instance/model_interface.h"
#include "engine/model/errors/reporter.h"

namespace {

QacModelInterface* ModelInterfaceOf(QacCPEngineI* engine) {
  QacCPI* cpi = engine->getQacCPI();
  return cpi ? cpi->getModelInterface() : nullptr;
}

}  // namespace

// --- arrays ---

QacZTRConstraintArray::QacZTRConstraintArray(QacCPEngineI* engine, long n) {
  if (n < 0) throw QacLaErrorReporter::exceptionNegativeArraySize(n);
  const size_t bytes = sizeof(Header) + size_t(n) * sizeof(QacZTRConstraintI*);
  char* block = static_cast<char*>(engine->getManager()->allocate(bytes));
  std::memset(block, 0, bytes);
  _elements = reinterpret_cast<QacZTRConstraintI**>(block + sizeof(Header));
  header()->engine = engine;
  header()->size = n;
}

QacZTRConstraintArray::QacZTRConstraintArray(QacCPEngineI* engine, long n, const QacZTRConstraint* values)
    : QacZTRConstraintArray(engine, std::max(n, 0L)) {
  for (long i = 0; i < n; ++i) _elements[i] = values[i].getImpl();
}

const char* QacZTRConstraintArray::_setName(const char* name) {
  QacZTRManagerI* m = getEngine()->getManager();
  m->saveValue(&header()->name);
  char* copy = nullptr;
  if (name) {
    const size_t length = std::strlen(name) + 1;
    copy = static_cast<char*>(m->allocate(length));
    std::memcpy(copy, name, length);
  }
  header()->name = copy;
  return copy;
}

void QacZTRConstraintArray::_setObject(void* object) {
  getEngine()->getManager()->saveValue(&header()->object);
  header()->object = object;
}

void QacZTRConstraintArray::_display(std::ostream& out) const {
  out << (_getName() ? _getName() : "QacZTRConstraintArray") << "[";
  for (long i = 0; i < getSize(); ++i) out << QacZTRConstraint(_elements[i]) << " ";
  out << "]";
}

std::ostream& operator<<(std::ostream& out, const QacZTRConstraintArray& array) {
  if (!array.getImpl()) throw QacException(-1, "QacZTRConstraintArray : empty handle");
  array._display(out);
  return out;
}

// --- user propagators ---

QacPropagatorConstraintI::QacPropagatorConstraintI(QacCPEngineI* engine, void* propagator)
    : QacZTRConstraintI(engine->getManager()), _engine(engine), _propagator(propagator), _cloned(0) {
  void* clone = engine->clonePropagator(propagator, _cloned);
  if (_cloned) {
    engine->addClonedPropagator(clone);
    _propagator = clone;
  }
  if (QacModelInterface* mi = ModelInterfaceOf(engine)) mi->setPropagatorEngine(engine, _propagator);
}

void QacPropagatorConstraintI::post() {
  // Only a clone may run in one of several workers.
  if (!_cloned && _engine->getWorkerId() != -1) throw QacLaErrorReporter::exceptionMultiWorkerPropagator();
  if (QacModelInterface* mi = ModelInterfaceOf(_engine)) mi->postPropagator(_engine, _propagator, this);
}

void QacPropagatorConstraintI::propagate() { _engine->callPropagator(_propagator); }

void QacPropagatorConstraintI::metaPostDemon(QacZTRDemonI*) {
  throw QacLaErrorReporter::exceptionPropagatorNotMetaConstraint();
}

void QacPropagatorConstraintI::metaPost(QacZTRGoalI*) {
  throw QacLaErrorReporter::exceptionPropagatorNotMetaConstraint();
}

void QacPropagatorConstraintDemonI::display(std::ostream& out) const { out << "QacPropagatorConstraintDemon"; }

QacPropagatorConstraintI* QacCustomConstraint(QacCPEngineI* engine, void* propagator) {
  return new (engine->getManager()) QacPropagatorConstraintI(engine, propagator);
}

QacPropagatorConstraintDemonI* QacPropagatorConstraintDemon(QacZTRManagerI* manager,
                                                            QacPropagatorConstraintI* constraint) {
  return new (manager->getHeap()) QacPropagatorConstraintDemonI(manager, constraint);
}
