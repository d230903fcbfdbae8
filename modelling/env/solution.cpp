#include "modelling/env/solution.h"

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"

#if __has_include("modelling/objects/solution.h")
#include "modelling/objects/solution.h"
#define QOR_HAVE_SOLUTION_ELEMENTS 1
#endif

QorSolutionOperationsI* QorDefaultSolutionOperationsI::makeClone(QorGenAlloc* alloc) const {
  QorDefaultSolutionOperationsI* c = new (alloc) QorDefaultSolutionOperationsI(alloc);
  c->_typeIndex = _typeIndex;
  c->_flags = _flags;
  return c;
}

#ifdef QOR_HAVE_SOLUTION_ELEMENTS
// No element: nothing to store or restore, and nothing that could be infeasible.
void QorDefaultSolutionOperationsI::store(QorAlgorithmI* a, QorSolutionElementI* e) const {
  if (e) e->storeNull(a);
}
void QorDefaultSolutionOperationsI::restore(QorAlgorithmI* a, const QorSolutionElementI* e) const {
  if (e) e->restoreNull(a);
}
bool QorDefaultSolutionOperationsI::isFeasible(QorAlgorithmI* a, const QorSolutionElementI* e) const {
  return !e || e->isFeasibleNull(a);
}
#else
// Saved solution elements are not built yet: the base behaviour of an element.
void QorDefaultSolutionOperationsI::store(QorAlgorithmI*, QorSolutionElementI*) const {}
void QorDefaultSolutionOperationsI::restore(QorAlgorithmI*, const QorSolutionElementI*) const {}
bool QorDefaultSolutionOperationsI::isFeasible(QorAlgorithmI*, const QorSolutionElementI*) const { return true; }
#endif

QorSolutionManagerI::QorSolutionManagerI(QorAlgorithmI* algorithm)
    : QorPlugIn(algorithm->getEnv()), _algorithm(algorithm), _table(nullptr), _size(0), _default(nullptr) {
  QorGenAlloc* alloc = _env->getGeneralAllocator();
  _default = new (alloc) QorDefaultSolutionOperationsI(alloc);
}

QorSolutionManagerI::QorSolutionManagerI(QorEnvI* env)
    : QorPlugIn(env), _algorithm(nullptr), _table(nullptr), _size(0), _default(nullptr) {}

QorSolutionManagerI::~QorSolutionManagerI() {
  for (long i = 0; i < _size; ++i)
    if (_table[i] && _table[i] != _default) delete _table[i];
  if (_default) delete _default;
  if (_table) _env->free(_table, static_cast<size_t>(_size) * sizeof(QorSolutionOperationsI*));
}

void QorSolutionManagerI::sizeTo(long typeIndex) {
  if (typeIndex < _size) return;
  long size = _size > 0 ? _size : 8;
  while (size <= typeIndex) size *= 2;
  QorSolutionOperationsI** t =
      static_cast<QorSolutionOperationsI**>(_env->alloc(static_cast<size_t>(size) * sizeof(QorSolutionOperationsI*)));
  for (long i = 0; i < size; ++i) t[i] = i < _size ? _table[i] : nullptr;
  if (_table) _env->free(_table, static_cast<size_t>(_size) * sizeof(QorSolutionOperationsI*));
  _table = t;
  _size = size;
}

void QorSolutionManagerI::setSolutionOps(QorSolutionOperationsI* ops) {
  long i = ops->getTypeIndex();
  sizeTo(i);
  if (_table[i] && _table[i] != _default && _table[i] != ops) delete _table[i];
  _table[i] = ops;
}

void QorSolutionManagerI::removeSolutionOps(long typeIndex) {
  if (typeIndex >= _size) return;
  if (_table[typeIndex] && _table[typeIndex] != _default) delete _table[typeIndex];
  _table[typeIndex] = _default;
}

void QorSolutionManagerI::setFlag(long typeIndex, int flag, bool on) {
  QorSolutionOperationsI* ops = getOperations(typeIndex);
  if (!ops) return;
  ops->setFlags(on ? (ops->getFlags() | flag) : (ops->getFlags() & ~flag));
}

bool QorSolutionManagerI::hasFlag(long typeIndex, int flag) const {
  QorSolutionOperationsI* ops = getOperations(typeIndex);
  return ops && (ops->getFlags() & flag) != 0;
}
