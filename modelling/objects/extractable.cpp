#include "modelling/objects/extractable.h"

#include <ostream>

#include "modelling/constraints/constraint.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/properties.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/env_services.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/model.h"
#include "modelling/objects/objective.h"


QorTypeInfo QorIntervalVarTypeInfo = nullptr;

void QorRaiseCannotChange(const QorAlgorithm& alg) {
  throw QorAlgorithm::CannotChangeException(alg.getImpl());
}

// ---------------------------------------------------------------------------

QorExtractableI::QorExtractableI(QorEnvI* env, const char* name)
    : QorRttiEnvObjectI(env), _id(-1), _extension(nullptr) {
  env->init(this);
  if (name) setNameNoNotif(name);
}

QorExtractableI::~QorExtractableI() {
  // Deleted without being ended: give the identifier back so that no sweep
  // reaches the dead object.
  if (_id >= 0 && !_env->isEnding()) _env->finit(this);
  QorForgetDecisionExpr(_env, this);
  if (_extension && !_env->isEnding()) QorExtension::End(_env->getGeneralAllocator(), _extension);
  _extension = nullptr;
}

QorExtractableI* QorExtractableI::makeClone(QorEnvI*) const {
  throw QorExtractable::NoCloneMechanismException(this);
}

bool QorExtractableI::isMarkedForRemoval() const {
  if (_id < 0) return true;
  QorIdManager* ids = _env->getIdManager();
  return ids && _id < ids->getCapacity() && ids->getSlot(_id) == reinterpret_cast<void*>(-1L);
}

void QorExtractableI::atRemove(QorExtractableI*, void*) {
  QorFindMarkedVisitor v;
  visitSubExtractables(&v);
  if (!v.found()) return;
  if (_env->getDeleterMode())
    end();
  else
    _env->removeFromAllAndDestroy(this, 0);
}

void QorExtractableI::end() {
  if (_id == -1) return;
  _env->removeFromAllAndDestroy(this, 0);
}

void QorExtractableI::removeFromAll() { _env->removeFromAll(this); }

void QorExtractableI::notify(const QorChange& change) { _env->change(this, change); }

void QorExtractableI::expandTo(QorModelI* model, const char* a, const char* b) const {
  QorExpandInto(_env, model, this, a, b);
}

void QorExtractableI::display(std::ostream& os) const { os << "QorExtractable unknown" << _id; }

void* QorExtractableI::whenAddedToCP(QorAlgorithm, void*) const { return nullptr; }
void* QorExtractableI::whenRemovedFromCP(QorAlgorithm, void*) const { return nullptr; }

bool QorExtractableI::isGround() const {
  QorFindNongroundTerm v;
  const_cast<QorExtractableI*>(this)->visitSubExtractables(&v);
  return !v.found();
}

bool QorExtractableI::isDecisionExpr() const {
  if (isNumVar()) return true;
  int recorded = QorLookupDecisionExpr(_env, this);
  if (recorded >= 0) return recorded != 0;
  QorFindDecisionVar v;
  const_cast<QorExtractableI*>(this)->visitSubExtractables(&v);
  QorRecordDecisionExpr(_env, this, v.found());
  return v.found();
}

// --- name, object, location -------------------------------------------------

#define QOR_ALLOC _env->getGeneralAllocator()

const char* QorExtractableI::getName() const { return QorExtensionOwnerOps::getName(_extension); }

void QorExtractableI::setName(const char* name) {
  if (!name && !getName()) return;
  setNameNoNotif(name);
  QorSetNameChange notice(this);
  notify(notice);
}

void QorExtractableI::setNameNoNotif(const char* name) {
  if (!_extension && !name) return;
  QorExtensionOwnerOps::setName(QOR_ALLOC, _extension, name);
}

void* QorExtractableI::getObject() const { return QorExtensionOwnerOps::getObject(_extension); }

void QorExtractableI::setObject(void* object) {
  if (!_extension && !object) return;
  QorExtensionOwnerOps::setObject(QOR_ALLOC, _extension, object);
}

void QorExtractableI::setLocation(const char* file, int line) {
  QorExtensionOwnerOps::setLocation(QOR_ALLOC, _extension, file, line);
}

// --- properties ---------------------------------------------------------------

QorNamedPropertySetI* QorExtractableI::getProperties() const { return QorExtensionOwnerOps::getProperties(_extension); }
bool QorExtractableI::hasProperty(const char* name) const { return QorExtensionOwnerOps::hasProperty(_extension, name); }
QorNamedPropertyI* QorExtractableI::getProperty(const char* name) const {
  return QorExtensionOwnerOps::getProperty(_extension, name);
}
void QorExtractableI::addProperty(QorNamedPropertyI* p) { QorExtensionOwnerOps::addProperty(QOR_ALLOC, _extension, p); }
void QorExtractableI::addClonedProperty(QorNamedPropertyI* p) {
  QorExtensionOwnerOps::addClonedProperty(QOR_ALLOC, _extension, p);
}
void QorExtractableI::addProperties(QorNamedPropertySetI* set) {
  if (set) QorExtensionOwnerOps::addProperties(QOR_ALLOC, _extension, set);
}
void QorExtractableI::setProperties(QorNamedPropertySetI* set) {
  if (!_extension && !set) return;
  QorExtensionOwnerOps::setProperties(QOR_ALLOC, _extension, set);
}
void QorExtractableI::removeProperty(const char* name) { QorExtensionOwnerOps::removeProperty(_extension, name); }
void QorExtractableI::removeProperty(QorNamedPropertyI* p) { QorExtensionOwnerOps::removeProperty(_extension, p); }
long QorExtractableI::getIntProperty(const char* name) const {
  return QorExtensionOwnerOps::getIntProperty(_extension, name);
}
void QorExtractableI::setIntProperty(const char* name, long value) {
  QorExtensionOwnerOps::setIntProperty(QOR_ALLOC, _extension, name, value);
}
double QorExtractableI::getNumProperty(const char* name) const {
  return QorExtensionOwnerOps::getNumProperty(_extension, name);
}
void QorExtractableI::setNumProperty(const char* name, double value) {
  QorExtensionOwnerOps::setNumProperty(QOR_ALLOC, _extension, name, value);
}
void* QorExtractableI::getAnyProperty(const char* name) const {
  return QorExtensionOwnerOps::getAnyProperty(_extension, name);
}
void QorExtractableI::setAnyProperty(const char* name, void* value) {
  QorExtensionOwnerOps::setAnyProperty(QOR_ALLOC, _extension, name, value);
}
const char* QorExtractableI::getStringProperty(const char* name) const {
  return QorExtensionOwnerOps::getStringProperty(_extension, name);
}
void QorExtractableI::setStringProperty(const char* name, const char* value) {
  QorExtensionOwnerOps::setStringProperty(QOR_ALLOC, _extension, name, value);
}

#undef QOR_ALLOC

// --- handle -------------------------------------------------------------------

void QorExtractable::NoCloneMechanismException::print(std::ostream& os) const {
  os << "Extractable with id " << (_extractable ? _extractable->getId() : -1L)
     << " do not have clone mechanism";
}

static QorExtractableI* checkHandle(QorExtractableI* x) {
  if (!x) throw QorEmptyHandleException("Using empty Handle");
  return x;
}

QorEnvI* QorExtractable::getEnvI() const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorExtractable handle.");
  return _impl->getEnv();
}
long QorExtractable::getId() const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorExtractable handle.");
  return _impl->getId();
}
const char* QorExtractable::getName() const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorExtractable handle.");
  return _impl->getName();
}
void QorExtractable::setName(const char* name) const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorExtractable handle.");
  _impl->setName(name);
}
void QorExtractable::end() {
  if (!_impl) throw QorEmptyHandleException("Using empty QorExtractable handle.");
  _impl->end();
  _impl = nullptr;
}
void QorExtractable::removeFromAll() const {
  if (!_impl) throw QorEmptyHandleException("Using empty QorExtractable handle.");
  _impl->removeFromAll();
}

bool QorExtractable::isVariable() const { return checkHandle(_impl)->isType(QorNumVarI::GetTypeInfo()); }
bool QorExtractable::isConstraint() const { return checkHandle(_impl)->isType(QorConstraintI::GetTypeInfo()); }
bool QorExtractable::isIntExpr() const { return checkHandle(_impl)->isType(QorIntExprI::GetTypeInfo()); }
bool QorExtractable::isNumExpr() const { return checkHandle(_impl)->isType(QorNumExprI::GetTypeInfo()); }
bool QorExtractable::isModel() const { return checkHandle(_impl)->isType(QorModelI::GetTypeInfo()); }
bool QorExtractable::isObjective() const { return checkHandle(_impl)->isType(QorObjectiveI::GetTypeInfo()); }
QorExtractableI* QorExtractable::asVariable() const { return isVariable() ? _impl : nullptr; }
QorExtractableI* QorExtractable::asConstraint() const { return isConstraint() ? _impl : nullptr; }
QorExtractableI* QorExtractable::asIntExpr() const { return isIntExpr() ? _impl : nullptr; }
QorExtractableI* QorExtractable::asNumExpr() const { return isNumExpr() ? _impl : nullptr; }
QorExtractableI* QorExtractable::asModel() const { return isModel() ? _impl : nullptr; }
QorExtractableI* QorExtractable::asObjective() const { return isObjective() ? _impl : nullptr; }

std::ostream& operator<<(std::ostream& os, const QorExtractable& x) {
  if (x.getImpl()) x.getImpl()->display(os);
  return os;
}

// --- visitors -------------------------------------------------------------------

void QorExtractableVisitor::visitChildren(QorExtractableI* parent, QorExtractableArray children) {
  long n = children.getSize();
  for (long i = 0; i < n; ++i) {
    if (stop()) return;
    visitChildren(parent, children[i]);
  }
}

void QorFindMarkedVisitor::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (_found) return;
  if (!child || child->isMarkedForRemoval()) _found = 1;
}

void QorFindMarkedVisitor::visitChildren(QorExtractableI* parent, QorExtractableArray children) {
  if (_found) return;
  QorExtractableVisitor::visitChildren(parent, children);
}

void QorDescendingFinder::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (_found || !child) return;
  child->visitSubExtractables(this);
}

void QorDescendingFinder::visitChildren(QorExtractableI*, QorExtractableArray children) {
  long n = children.getSize();
  for (long i = 0; i < n && !_found; ++i) {
    QorExtractableI* c = children[i];
    if (c) c->visitSubExtractables(this);
  }
}

void QorFindNongroundTerm::beginVisit(QorExtractableI* x) {
  if (x->hasNongroundType()) _found = 1;
}

void QorFindAggregate::beginVisit(QorExtractableI* x) {
  if (x->isAggregate()) _found = 1;
}

void QorFindDecisionVar::beginVisit(QorExtractableI* x) {
  if (x->isNumVar() || (QorIntervalVarTypeInfo && x->isType(QorIntervalVarTypeInfo))) _found = 1;
}

void QorFindDecisionVar::visitChildren(QorExtractableI*, QorExtractableI* child) {
  if (_found || !child) return;
  if (QorLookupDecisionExpr(child->getEnv(), child) == 1) {
    _found = 1;
    return;
  }
  child->visitSubExtractables(this);
}

void QorFindDecisionVar::visitChildren(QorExtractableI* parent, QorExtractableArray children) {
  long n = children.getSize();
  for (long i = 0; i < n && !_found; ++i) {
    QorExtractableI* c = children[i];
    if (c) visitChildren(parent, c);
  }
}

// --- change base --------------------------------------------------------------------

QorExtractableArray QorChange::getChangedExtractableArray() const {
  throw QorWrongUsage("QorChange::getChangedExtractableArray can not be called");
}

QorExtractableI* QorChange::getChangedExtractable() const {
  throw QorWrongUsage("QorChange::getChangedExtractable can not be called");
}

void QorChangeVisitor::addSubExtractable(QorExtractableI* parent, QorExtractableArray children) {
  long n = children.getSize();
  for (long i = 0; i < n; ++i) addSubExtractable(parent, children[i]);
}

void QorChangeVisitor::removeSubExtractable(QorExtractableI* parent, QorExtractableArray children) {
  long n = children.getSize();
  for (long i = 0; i < n; ++i) removeSubExtractable(parent, children[i]);
}
