#include "modelling/constraints/logical.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorAndI)
QOR_CP_HOOKS_IMPL(QorOrI)
QOR_CP_HOOKS_IMPL(QorNotI)
QOR_CP_HOOKS_IMPL(QorIfThenI)
QOR_CHANGE_HOOK_IMPL(QorAddToAnd)
QOR_CHANGE_HOOK_IMPL(QorRemoveFromAnd)
QOR_CHANGE_HOOK_IMPL(QorAddToOr)
QOR_CHANGE_HOOK_IMPL(QorRemoveFromOr)

// --- member lists ---------------------------------------------------------------------

QorLogicalListI::~QorLogicalListI() {
  if (_list.getEnv()) _list.clear();
}

void QorLogicalListI::add(QorConstraintI* c) {
  _list.append(c->getEnv(), c);
  QorConstraintArray one(QorEnv(_env), 0);
  one.add(QorExtractable(c));
  notifyAdd(one, 1);
}

void QorLogicalListI::add(QorConstraintArray array) {
  if (array.getSize() == 0) return;
  _list.add(array);
  notifyAdd(array, 0);
}

void QorLogicalListI::remove(QorConstraintI* c) {
  if (_list.getEnv()) _list.removeFirst(c);
  QorConstraintArray one(QorEnv(_env), 0);
  one.add(QorExtractable(c));
  notifyRemove(one, 1);
}

void QorLogicalListI::remove(QorConstraintArray array) {
  if (array.getSize() == 0) return;
  if (_list.getEnv()) _list.remove(array, QorExtractableArray());
  notifyRemove(array, 0);
}

void QorLogicalListI::atRemove(QorExtractableI* removed, void*) {
  if (removed) {
    remove(static_cast<QorConstraintI*>(removed));
    return;
  }
  if (_list.getEnv()) _list.dropMarked();
}

void QorLogicalListI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  for (QorExtractableList::Cell* c = _list.getFirst(); c; c = c->next) v->visitChildren(this, c->elem);
  v->endVisit(this);
}

void QorLogicalListI::flatDisplay(long& first, std::ostream& out) const {
  for (QorExtractableList::Cell* c = _list.getFirst(); c; c = c->next) {
    QorExtractableI* m = c->elem;
    if (m->isType(getTypeInfo())) {
      static_cast<QorLogicalListI*>(m)->flatDisplay(first, out);
      continue;
    }
    if (!first) out << separator();
    first = 0;
    out << "(";
    m->display(out);
    out << ")";
  }
}

// --- conjunction ------------------------------------------------------------------------

void QorAndI::notifyAdd(QorConstraintArray array, long owns) {
  QorAddToAnd notice(this, array, owns);
  notify(notice);
}

void QorAndI::notifyRemove(QorConstraintArray array, long owns) {
  QorRemoveFromAnd notice(this, array, owns);
  notify(notice);
}

QorExtractableI* QorAndI::makeClone(QorEnvI* env) const {
  QorAndI* a = new (env) QorAndI(env);
  for (QorExtractableList::Cell* c = _list.getFirst(); c; c = c->next)
    a->add(static_cast<QorConstraintI*>(QorCloneIn(env, c->elem)));
  return a;
}

void QorAndI::display(std::ostream& os) const {
  if (getName()) os << getName() << ": ";
  long first = 1;
  flatDisplay(first, os);
}

double QorAndI::eval(QorAlgorithm alg) const {
  for (QorExtractableList::Cell* c = _list.getFirst(); c; c = c->next)
    if (static_cast<QorConstraintI*>(c->elem)->eval(alg) == 0.0) return 0.0;
  return 1.0;
}

// --- disjunction ------------------------------------------------------------------------

void QorOrI::notifyAdd(QorConstraintArray array, long owns) {
  QorAddToOr notice(this, array, owns);
  notify(notice);
}

void QorOrI::notifyRemove(QorConstraintArray array, long owns) {
  QorRemoveFromOr notice(this, array, owns);
  notify(notice);
}

QorExtractableI* QorOrI::makeClone(QorEnvI* env) const {
  QorOrI* a = new (env) QorOrI(env);
  for (QorExtractableList::Cell* c = _list.getFirst(); c; c = c->next)
    a->add(static_cast<QorConstraintI*>(QorCloneIn(env, c->elem)));
  return a;
}

void QorOrI::display(std::ostream& os) const {
  if (getName()) os << getName() << ": ";
  long first = 1;
  flatDisplay(first, os);
}

double QorOrI::eval(QorAlgorithm alg) const {
  for (QorExtractableList::Cell* c = _list.getFirst(); c; c = c->next)
    if (static_cast<QorConstraintI*>(c->elem)->eval(alg) == 1.0) return 1.0;
  return 0.0;
}

// --- negation and implication ---------------------------------------------------------------

static void header(std::ostream& os, const char* type, const QorExtractableI* x) {
  os << type << " (";
  if (x->getName())
    os << x->getName();
  else
    os << x->getId();
  os << ")" << std::endl;
}

QorExtractableI* QorNotI::makeClone(QorEnvI* env) const { return new (env) QorNotI(env, QorCloneOf(env, _negated)); }

void QorNotI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _negated);
  v->endVisit(this);
}

void QorNotI::display(std::ostream& os) const {
  header(os, "QorNotI", this);
  os << "  constraint ";
  if (_negated) _negated->display(os);
  os << std::endl;
}

double QorNotI::eval(QorAlgorithm alg) const { return _negated->eval(alg) == 0.0 ? 1.0 : 0.0; }

QorExtractableI* QorIfThenI::makeClone(QorEnvI* env) const {
  QorConstraintI* l = QorCloneOf(env, _left);
  QorConstraintI* r = QorCloneOf(env, _right);
  return new (env) QorIfThenI(env, l, r);
}

void QorIfThenI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _left);
  v->visitChildren(this, _right);
  v->endVisit(this);
}

void QorIfThenI::display(std::ostream& os) const {
  header(os, "QorIfThenI", this);
  os << "  left ";
  _left->display(os);
  os << std::endl << "  right ";
  _right->display(os);
  os << std::endl;
}

double QorIfThenI::eval(QorAlgorithm alg) const {
  if (_right->eval(alg) != 0.0) return 1.0;
  return _left->eval(alg) == 0.0 ? 1.0 : 0.0;
}

// --- handles and builders ----------------------------------------------------------------------

QorAnd::QorAnd(const QorEnv& env, const char* name) : QorConstraint(new (env.getImpl()) QorAndI(env.getImpl(), name)) {}
QorOr::QorOr(const QorEnv& env, const char* name) : QorConstraint(new (env.getImpl()) QorOrI(env.getImpl(), name)) {}

void QorAnd::add(const QorConstraint& c) const {
  if (!getImpl()) throw QorEmptyHandleException("Using empty QorAnd handle.");
  if (!c.getImpl()) throw QorEmptyHandleException("Using empty QorConstraint handle.");
  getImpl()->add(c.getImpl());
}
void QorAnd::remove(const QorConstraint& c) const {
  if (!getImpl()) throw QorEmptyHandleException("Using empty QorAnd handle.");
  if (!c.getImpl()) throw QorEmptyHandleException("Using empty QorConstraint handle.");
  getImpl()->remove(c.getImpl());
}
void QorOr::add(const QorConstraint& c) const {
  if (!getImpl()) throw QorEmptyHandleException("Using empty QorOr handle.");
  if (!c.getImpl()) throw QorEmptyHandleException("Using empty QorConstraint handle.");
  getImpl()->add(c.getImpl());
}
void QorOr::remove(const QorConstraint& c) const {
  if (!getImpl()) throw QorEmptyHandleException("Using empty QorOr handle.");
  if (!c.getImpl()) throw QorEmptyHandleException("Using empty QorConstraint handle.");
  getImpl()->remove(c.getImpl());
}

QorConstraint QorIfThen(const QorEnv& env, const QorConstraint& left, const QorConstraint& right, const char* name) {
  return QorConstraint(new (env.getImpl()) QorIfThenI(env.getImpl(), left.getImpl(), right.getImpl(), name));
}

QorConstraint QorNot(const QorConstraint& c) {
  if (!c.getImpl()) throw QorEmptyHandleException("Using empty QorConstraint handle.");
  QorEnvI* env = c.getImpl()->getEnv();
  return QorConstraint(new (env) QorNotI(env, c.getImpl()));
}

QorAnd operator&&(const QorConstraint& a, const QorConstraint& b) {
  if (!a.getImpl()) throw QorWrongUsage("accessing 0 handle for constraint 1 of &&");
  if (!b.getImpl()) throw QorWrongUsage("accessing 0 handle for constraint 2 of &&");
  if (a.getImpl()->getEnv() != b.getImpl()->getEnv())
    throw QorWrongUsage("only constraints of the same env may be connected by &&");
  QorEnvI* env = a.getImpl()->getEnv();
  QorAndI* r = new (env) QorAndI(env);
  r->add(a.getImpl());
  r->add(b.getImpl());
  return QorAnd(r);
}

QorOr operator||(const QorConstraint& a, const QorConstraint& b) {
  if (!a.getImpl()) throw QorWrongUsage("accessing 0 handle for constraint 1 of ||");
  if (!b.getImpl()) throw QorWrongUsage("accessing 0 handle for constraint 2 of ||");
  if (a.getImpl()->getEnv() != b.getImpl()->getEnv())
    throw QorWrongUsage("only constraints of the same model may be connected by ||");
  QorEnvI* env = a.getImpl()->getEnv();
  QorOrI* r = new (env) QorOrI(env);
  r->add(a.getImpl());
  r->add(b.getImpl());
  return QorOr(r);
}
