#include "modelling/constraints/path_length.h"

#include <ostream>

#include "modelling/constraints/constraint_fields.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorPathLengthI)
QOR_CP_HOOKS_IMPL(QorInferredI)

namespace {

// What a transit's storage needs to go back: its environment and size.
struct TransitBlock {
  QorEnvI* env;
  size_t size;
};
constexpr size_t TransitHeader = (sizeof(TransitBlock) + 15) & ~size_t(15);



}  // namespace

void* QorPathTransitI::operator new(size_t size, QorEnvI* env) {
  char* block = static_cast<char*>(env->alloc(size + TransitHeader));
  *reinterpret_cast<TransitBlock*>(block) = TransitBlock{env, size + TransitHeader};
  return block + TransitHeader;
}

void QorPathTransitI::operator delete(void* p) {
  if (!p) return;
  char* block = static_cast<char*>(p) - TransitHeader;
  const TransitBlock b = *reinterpret_cast<TransitBlock*>(block);
  b.env->free(block, b.size);
}

QorPathTransitI* QorPathTransitEvalI::makeClone(QorEnvI* env) const { return new (env) QorPathTransitEvalI(_f); }

// ---- Path length ----

QorPathLengthI::QorPathLengthI(QorEnvI* env, QorIntVarArray next, QorNumVarArray cumul,
                               double (*transit)(long, long), long nbPaths, const char* name)
    : QorConstraintI(env, name), _nextVarArray(next), _cumulVarArray(cumul),
      _pathTransit(new (env) QorPathTransitEvalI(transit)), _nbPaths(nbPaths), _ownsTransit(1) {}

QorPathLengthI::QorPathLengthI(QorEnvI* env, QorIntVarArray next, QorNumVarArray cumul, QorPathTransitI* transit,
                               long nbPaths, const char* name)
    : QorConstraintI(env, name), _nextVarArray(next), _cumulVarArray(cumul), _pathTransit(transit),
      _nbPaths(nbPaths), _ownsTransit(0) {}

QorPathLengthI::~QorPathLengthI() {
  if (_ownsTransit) delete _pathTransit;
  if (_nextVarArray.getImpl()) _nextVarArray.end();
  if (_cumulVarArray.getImpl()) _cumulVarArray.end();
}

// The clone owns a copy of the transit, however this one holds its own.
QorExtractableI* QorPathLengthI::makeClone(QorEnvI* env) const {
  QorIntVarArray next = _nextVarArray.getClone(env);
  QorNumVarArray cumul = _cumulVarArray.getClone(env);
  auto* clone = new (env) QorPathLengthI(env, next, cumul, _pathTransit->makeClone(env), _nbPaths);
  clone->_ownsTransit = 1;
  return clone;
}

void QorPathLengthI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _nextVarArray);
  v->visitChildren(this, _cumulVarArray);
  v->endVisit(this);
}

void QorPathLengthI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorPathLengthI", this);
  os << "  _nextVarArray " << _nextVarArray << std::endl;
  os << "  _cumulVarArray " << _cumulVarArray << std::endl;
  os << "  _pathTransit " << static_cast<const void*>(_pathTransit) << std::endl;
  os << "  _nbPaths " << _nbPaths << std::endl;
}

namespace {
template <class Transit>
QorPathLengthI* newPathLength(const QorEnv& env, const QorIntVarArray& next, const QorNumVarArray& cumul,
                              Transit transit, long nbPaths, const char* name) {
  return new (env.getImpl()) QorPathLengthI(env.getImpl(), QorCopyArray(next), cumul, transit, nbPaths, name);
}
void checkArrays(const QorIntVarArray& next, const QorNumVarArray& cumul) {
  if (!next.getImpl() || !cumul.getImpl()) throw QorEmptyHandleException();
  if (next.getSize() != cumul.getSize()) throw QorPathLength::InvalidArraysException();
}
}  // namespace

QorPathLength::QorPathLength(const QorEnv& env, const QorIntVarArray& next, const QorNumVarArray& cumul,
                             double (*transit)(long, long), long nbPaths, const char* name) {
  checkArrays(next, cumul);
  _impl = newPathLength(env, next, QorCopyArray(cumul), transit, nbPaths, name);
}

QorPathLength::QorPathLength(const QorEnv& env, const QorIntVarArray& next, const QorNumVarArray& cumul,
                             QorPathTransitI* transit, long nbPaths, const char* name) {
  checkArrays(next, cumul);
  _impl = newPathLength(env, next, QorCopyArray(cumul), transit, nbPaths, name);
}

QorPathLength::QorPathLength(const QorEnv& env, const QorIntVarArray& next, const QorIntVarArray& cumul,
                             double (*transit)(long, long), long nbPaths, const char* name) {
  checkArrays(next, cumul);
  _impl = newPathLength(env, next, cumul.toNumVarArray(), transit, nbPaths, name);
}

QorPathLength::QorPathLength(const QorEnv& env, const QorIntVarArray& next, const QorIntVarArray& cumul,
                             QorPathTransitI* transit, long nbPaths, const char* name) {
  checkArrays(next, cumul);
  _impl = newPathLength(env, next, cumul.toNumVarArray(), transit, nbPaths, name);
}

// ---- Inferred variables ----

void QorInferredI::initVars(QorNumVarI* const* vars, long n) {
  _size = n;
  _vars = n > 0 ? static_cast<QorNumVarI**>(_env->alloc(sizeof(QorNumVarI*) * size_t(n))) : nullptr;
  for (long i = 0; i < n; ++i) _vars[i] = vars[i];
}

QorInferredI::QorInferredI(QorEnvI* env, QorNumVarI* var, const char* name) : QorConstraintI(env, name) {
  initVars(&var, 1);
}

QorInferredI::QorInferredI(QorEnvI* env, QorNumVarI** vars, long n, const char* name) : QorConstraintI(env, name) {
  initVars(vars, n);
}

QorInferredI::QorInferredI(QorEnvI* env, const QorIntVarArray& vars, const char* name) : QorConstraintI(env, name) {
  _size = vars.getSize();
  _vars = _size > 0 ? static_cast<QorNumVarI**>(_env->alloc(sizeof(QorNumVarI*) * size_t(_size))) : nullptr;
  for (long i = 0; i < _size; ++i) _vars[i] = vars.get(i);
}

QorInferredI::~QorInferredI() {
  if (_vars) _env->free(_vars, sizeof(QorNumVarI*) * size_t(_size));
}

// The clone holds the very same variables.
QorExtractableI* QorInferredI::makeClone(QorEnvI* env) const { return new (env) QorInferredI(env, _vars, _size); }

void QorInferredI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  for (long i = 0; i < _size; ++i) v->visitChildren(this, _vars[i]);
  v->endVisit(this);
}

void QorInferredI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorInferredI", this);
  for (long i = 0; i < _size; ++i) {
    os << "  QorIntVar(_vars[i]) ";
    if (_vars[i]) _vars[i]->display(os);
    os << std::endl;
  }
}

QorConstraint QorInferred(const QorEnv& env, const QorIntVar& var, const char* name) {
  if (!env.getImpl()) throw QorEmptyHandleException("QorInferred: env is an empty handle");
  if (!var.getImpl()) throw QorEmptyHandleException("QorInferred: var is an empty handle");
  return QorConstraint(new (env.getImpl()) QorInferredI(env.getImpl(), var.getImpl(), name));
}

QorConstraint QorInferred(const QorEnv& env, const QorIntVarArray& vars, const char* name) {
  if (!env.getImpl()) throw QorEmptyHandleException("QorInferred: env is an empty handle");
  if (!vars.getImpl()) throw QorEmptyHandleException("QorInferred: vars is an empty handle");
  return QorConstraint(new (env.getImpl()) QorInferredI(env.getImpl(), vars, name));
}
