#include "modelling/constraints/box.h"

#include <ostream>

#include "modelling/constraints/constraint_fields.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorBoxI)
QOR_CP_HOOKS_IMPL(QorNotOverlapConstraintI)
QOR_CP_HOOKS_IMPL(QorContainmentConstraintI)
QOR_CP_HOOKS_IMPL(QorOverlapInDimensionConstraintI)
QOR_CP_HOOKS_IMPL(QorNotOverlapInDimensionConstraintI)
QOR_CP_HOOKS_IMPL(QorPrecedenceInDimensionConstraintI)

// ---- Boxes ----

QorBoxI::QorBoxI(QorEnvI* env, long dimensions, QorIntVarArray origin, QorIntArray size, const char* name)
    : QorConstraintI(env, name), _dimensions(dimensions), _origin(origin), _size(size) {}

QorBoxI::~QorBoxI() {
  if (_origin.getImpl()) _origin.end();
  _size.end();
}

// The clone asks for its own no-overlap constraint when it needs one.
QorExtractableI* QorBoxI::makeClone(QorEnvI* env) const {
  QorIntVarArray origin = _origin.getClone(env);
  QorIntArray size(QorEnv(env), 0);
  if (_size.getImpl()) size.add(_size);
  return new (env) QorBoxI(env, _dimensions, origin, size);
}

void QorBoxI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _origin);
  v->endVisit(this);
}

void QorBoxI::display(std::ostream& os) const {
  QorDisplayHeader(os, "QorBoxI", this);
  os << "  _dimensions " << _dimensions << std::endl;
  os << "  _origin " << _origin << std::endl;
  os << "  _size " << _size << std::endl;
}

QorNotOverlapConstraintI* QorBoxI::getNotOverlapConstraint() {
  if (!_notOverlap) _notOverlap = new (_env) QorNotOverlapConstraintI(_env, this);
  return _notOverlap;
}

QorContainmentConstraintI* QorBoxI::contains(QorBoxI* other) {
  return new (_env) QorContainmentConstraintI(_env, this, other);
}

QorOverlapInDimensionConstraintI* QorBoxI::overlapInDimension(QorBoxI* first, QorBoxI* second, long dimension) {
  return new (_env) QorOverlapInDimensionConstraintI(_env, this, first, second, dimension);
}

QorNotOverlapInDimensionConstraintI* QorBoxI::notOverlapInDimension(QorBoxI* first, QorBoxI* second,
                                                                    long dimension) {
  return new (_env) QorNotOverlapInDimensionConstraintI(_env, this, first, second, dimension);
}

QorPrecedenceInDimensionConstraintI* QorBoxI::precedenceInDimension(QorBoxI* first, QorBoxI* second,
                                                                    long dimension) {
  return new (_env) QorPrecedenceInDimensionConstraintI(_env, this, first, second, dimension);
}

// An empty environment or array handle is refused.
QorBox::QorBox(const QorEnv& env, long dimensions, const QorIntVarArray& origin, const QorIntArray& size) {
  if (!env.getImpl()) throw QorEmptyHandleException();
  QorIntVarArray o = QorCopyArray(origin);
  QorIntArray s = QorCopyArray(size);
  _impl = new (env.getImpl()) QorBoxI(env.getImpl(), dimensions, o, s);
}

// ---- Relations between boxes ----

void QorBoxRelationI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  for (long i = 0; i < _nbBoxes; ++i)
    if (_boxes[i]) v->visitChildren(this, _boxes[i]);
  v->endVisit(this);
}

void QorBoxRelationI::displayLine(std::ostream& os, const char* prefix) const {
  os << prefix << getId() << "]" << std::endl;
}

QorBoxI* QorBoxRelationI::clonedBox(QorEnvI* env, long i) const {
  return _boxes[i] ? static_cast<QorBoxI*>(env->getClone(_boxes[i])) : nullptr;
}

QorExtractableI* QorNotOverlapConstraintI::makeClone(QorEnvI* env) const {
  return new (env) QorNotOverlapConstraintI(env, clonedBox(env, 0));
}

void QorNotOverlapConstraintI::display(std::ostream& os) const { displayLine(os, "QorNotOverlapConstraint["); }

QorExtractableI* QorContainmentConstraintI::makeClone(QorEnvI* env) const {
  QorBoxI* containing = clonedBox(env, 0);
  return new (env) QorContainmentConstraintI(env, containing, clonedBox(env, 1));
}

void QorContainmentConstraintI::display(std::ostream& os) const { displayLine(os, "QorContainmentConstraint["); }

#define QOR_IN_DIMENSION_IMPL(X, Prefix)                                    \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                       \
    QorBoxI* containing = clonedBox(env, 0);                                \
    QorBoxI* first = clonedBox(env, 1);                                     \
    return new (env) X(env, containing, first, clonedBox(env, 2), _dimension); \
  }                                                                         \
  void X::display(std::ostream& os) const { displayLine(os, Prefix); }

QOR_IN_DIMENSION_IMPL(QorOverlapInDimensionConstraintI, "QorOverlapInDimensionConstraint[")
QOR_IN_DIMENSION_IMPL(QorNotOverlapInDimensionConstraintI, "QorNotOverlapInDimensionConstraint[")
QOR_IN_DIMENSION_IMPL(QorPrecedenceInDimensionConstraintI, "QorPrecedenceInDimensionConstraint[")
