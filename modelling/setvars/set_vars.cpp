#include "modelling/setvars/set_vars.h"

#include <ostream>
#include <string>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/numeric.h"

QOR_CP_HOOKS_IMPL(QorIntSetVarI)
QOR_CP_HOOKS_IMPL(QorIntSetCardVarI)
QOR_CHANGE_HOOK_IMPL(QorIntSetVarAddRequired)
QOR_CHANGE_HOOK_IMPL(QorIntSetVarRemoveRequired)
QOR_CHANGE_HOOK_IMPL(QorIntSetVarAddPossible)
QOR_CHANGE_HOOK_IMPL(QorIntSetVarRemovePossible)

namespace {

// The environment of two collections, which must be one.
QorEnvI* commonEnv(const QorDataCollectionI* possible, const QorDataCollectionI* required) {
  if (possible->getEnv() != required->getEnv())
    throw QorWrongUsage("QorIntSetVarI::QorIntSetVarI : mixing environments");
  return possible->getEnv();
}

const QorDataCollectionI* checkedCollection(const QorDataCollectionI* c) {
  if (!c) throw QorEmptyHandleException();
  return c;
}

template <class Array>
Array checkedArray(Array a) {
  if (!a.getImpl()) throw QorEmptyHandleException();
  return a;
}

}  // namespace

// ---- the variable ----

QorIntSetVarI::QorIntSetVarI(QorEnvI* env, QorIntSet possible, QorIntSet required, const char* name)
    : QorExtractableI(env, name), possibleSet(possible), requiredSet(required) {}

QorIntSetVarI::QorIntSetVarI(QorEnvI* env, QorIntArray possible, const char* name)
    : QorIntSetVarI(env, QorIntSet(env, possible, 0), QorIntSet(env, 0), name) {}

QorIntSetVarI::QorIntSetVarI(QorEnvI* env, QorIntArray possible, QorIntArray required, const char* name)
    : QorIntSetVarI(env, QorIntSet(env, possible, 0), QorIntSet(env, required, 0), name) {}

QorIntSetVarI::QorIntSetVarI(QorEnvI* env, QorNumArray possible, const char* name)
    : QorIntSetVarI(env, QorIntSet(env, possible, 0), QorIntSet(env, 0), name) {}

QorIntSetVarI::QorIntSetVarI(QorEnvI* env, QorNumArray possible, QorNumArray required, const char* name)
    : QorIntSetVarI(env, QorIntSet(env, possible, 0), QorIntSet(env, required, 0), name) {}

QorIntSetVarI::QorIntSetVarI(QorEnvI* env, QorAnyArray possible, const char* name)
    : QorIntSetVarI(env, QorIntSet(env, possible, 0), QorIntSet(env, 0), name) {}

QorIntSetVarI::QorIntSetVarI(QorEnvI* env, QorAnyArray possible, QorAnyArray required, const char* name)
    : QorIntSetVarI(env, QorIntSet(env, possible, 0), QorIntSet(env, required, 0), name) {}

QorIntSetVarI::QorIntSetVarI(const QorIntCollectionI* possible, const char* name)
    : QorIntSetVarI(checkedCollection(possible)->getEnv(), possible->getArray(), name) {}

QorIntSetVarI::QorIntSetVarI(const QorIntCollectionI* possible, const QorIntCollectionI* required, const char* name)
    : QorIntSetVarI(commonEnv(checkedCollection(possible), checkedCollection(required)), possible->getArray(),
                    required->getArray(), name) {}

QorIntSetVarI::QorIntSetVarI(const QorNumCollectionI* possible, const char* name)
    : QorIntSetVarI(checkedCollection(possible)->getEnv(), possible->getArray(), name) {}

QorIntSetVarI::QorIntSetVarI(const QorNumCollectionI* possible, const QorNumCollectionI* required, const char* name)
    : QorIntSetVarI(commonEnv(checkedCollection(possible), checkedCollection(required)), possible->getArray(),
                    required->getArray(), name) {}

QorIntSetVarI::QorIntSetVarI(const QorAnyCollectionI* possible, const char* name)
    : QorIntSetVarI(checkedCollection(possible)->getEnv(), possible->getArray(), name) {}

QorIntSetVarI::QorIntSetVarI(const QorAnyCollectionI* possible, const QorAnyCollectionI* required, const char* name)
    : QorIntSetVarI(commonEnv(checkedCollection(possible), checkedCollection(required)), possible->getArray(),
                    required->getArray(), name) {}

QorIntSetVarI::~QorIntSetVarI() {
  if (!_env->isEnding()) {
    possibleSet.end();
    requiredSet.end();
  }
}

QorExtractableI* QorIntSetVarI::makeClone(QorEnvI* env) const {
  QorIntSet possible = possibleSet;
  QorIntSet required = requiredSet;
  QorReplaceByClone(&possible, env);
  QorReplaceByClone(&required, env);
  return new (env) QorIntSetVarI(env, possible, required);
}

void QorIntSetVarI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->endVisit(this);
}

void QorIntSetVarI::display(std::ostream& os) const {
  os << "IntSetVar" << std::endl;
  os << "possibleSet";
  if (possibleSet.getImpl()) possibleSet.getImpl()->display(os);
  os << std::endl;
  os << "requiredSet";
  if (requiredSet.getImpl()) requiredSet.getImpl()->display(os);
  os << std::endl;
}

void QorIntSetVarI::addRequired(QorInt value) {
  requiredSet.add(value);
  notify(QorIntSetVarAddRequired(this, value));
}

void QorIntSetVarI::removeRequired(QorInt value) {
  requiredSet.remove(value);
  notify(QorIntSetVarRemoveRequired(this, value));
}

void QorIntSetVarI::addPossible(QorInt value) {
  possibleSet.add(value);
  notify(QorIntSetVarAddPossible(this, value));
}

void QorIntSetVarI::removePossible(QorInt value) {
  possibleSet.remove(value);
  notify(QorIntSetVarRemovePossible(this, value));
}

QorIntSetCardVarI* QorIntSetVarI::getCardVar() {
  if (!cardVar) cardVar = new (_env) QorIntSetCardVarI(_env, this);
  return cardVar;
}

// ---- the cardinality variable ----

QorIntSetCardVarI::QorIntSetCardVarI(QorEnvI* env, QorIntSetVarI* setVar)
    : QorNumVarI(env, QORINT, 0.0, static_cast<double>(QorMaxInt)), setVar(setVar) {}

QorIntSetCardVarI::~QorIntSetCardVarI() {}

QorExtractableI* QorIntSetCardVarI::makeClone(QorEnvI* env) const {
  auto* clone = static_cast<QorIntSetVarI*>(env->getClone(setVar));
  return new (env) QorIntSetCardVarI(env, clone);
}

void QorIntSetCardVarI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, setVar);
  v->endVisit(this);
}

void QorIntSetCardVarI::display(std::ostream& os) const {
  os << "QorCard(";
  if (setVar) setVar->display(os);
  os << ")";
}

double QorIntSetCardVarI::eval(QorAlgorithm alg) const {
  return alg.getValue(QorIntVar(const_cast<QorIntSetCardVarI*>(this)));
}

// ---- handles ----

QorIntSetVar::QorIntSetVar(const QorEnv& env, QorIntArray possible, const char* name)
    : _impl(new (env.getImpl()) QorIntSetVarI(env.getImpl(), checkedArray(possible), name)) {}
QorIntSetVar::QorIntSetVar(const QorEnv& env, QorIntArray possible, QorIntArray required, const char* name)
    : _impl(new (env.getImpl()) QorIntSetVarI(env.getImpl(), checkedArray(possible), checkedArray(required), name)) {}
QorIntSetVar::QorIntSetVar(const QorEnv& env, QorNumArray possible, const char* name)
    : _impl(new (env.getImpl()) QorIntSetVarI(env.getImpl(), checkedArray(possible), name)) {}
QorIntSetVar::QorIntSetVar(const QorEnv& env, QorNumArray possible, QorNumArray required, const char* name)
    : _impl(new (env.getImpl()) QorIntSetVarI(env.getImpl(), checkedArray(possible), checkedArray(required), name)) {}
QorIntSetVar::QorIntSetVar(const QorIntCollection& possible, const char* name)
    : _impl(new (checkedCollection(possible.getImpl())->getEnv()) QorIntSetVarI(possible.getImpl(), name)) {}
QorIntSetVar::QorIntSetVar(const QorIntCollection& possible, const QorIntCollection& required, const char* name)
    : _impl(new (commonEnv(checkedCollection(possible.getImpl()), checkedCollection(required.getImpl())))
                QorIntSetVarI(possible.getImpl(), required.getImpl(), name)) {}
QorIntSetVar::QorIntSetVar(const QorNumCollection& possible, const char* name)
    : _impl(new (checkedCollection(possible.getImpl())->getEnv()) QorIntSetVarI(possible.getImpl(), name)) {}
QorIntSetVar::QorIntSetVar(const QorNumCollection& possible, const QorNumCollection& required, const char* name)
    : _impl(new (commonEnv(checkedCollection(possible.getImpl()), checkedCollection(required.getImpl())))
                QorIntSetVarI(possible.getImpl(), required.getImpl(), name)) {}

QorIntSetVarI* QorIntSetVar::impl() const {
  if (!_impl) throw QorEmptyHandleException("Using empty handle QorIntSetVar");
  return _impl;
}

void QorIntSetVar::getPossibleSet(QorIntSet s) const {
  QorIntSetVarI* self = impl();
  s.add(self->possibleSet);
}

void QorIntSetVar::getRequiredSet(QorIntSet s) const {
  QorIntSetVarI* self = impl();
  s.add(self->requiredSet);
}

QorAnySetVar::QorAnySetVar(const QorAnyCollection& possible, const char* name)
    : _impl(new (checkedCollection(possible.getImpl())->getEnv()) QorIntSetVarI(possible.getImpl(), name)) {}
QorAnySetVar::QorAnySetVar(const QorAnyCollection& possible, const QorAnyCollection& required, const char* name)
    : _impl(new (commonEnv(checkedCollection(possible.getImpl()), checkedCollection(required.getImpl())))
                QorIntSetVarI(possible.getImpl(), required.getImpl(), name)) {}
QorAnySetVar::QorAnySetVar(const QorEnv& env, QorAnyArray possible, const char* name)
    : _impl(new (env.getImpl()) QorIntSetVarI(env.getImpl(), checkedArray(possible), name)) {}
QorAnySetVar::QorAnySetVar(const QorEnv& env, QorAnyArray possible, QorAnyArray required, const char* name)
    : _impl(new (env.getImpl()) QorIntSetVarI(env.getImpl(), checkedArray(possible), checkedArray(required), name)) {}

QorIntSetVarI* QorAnySetVar::impl() const {
  if (!_impl) throw QorEmptyHandleException("Using empty handle QorAnySetVar");
  return _impl;
}

// The variable's set is converted to objects, then added to s.
void QorAnySetVar::getPossibleSet(QorAnySet s) const {
  QorAnySet items = getPossibleSet();
  if (!s.getImpl()) {
    items.end();
    throw QorEmptyHandleException(QorAnySet::EmptyText);
  }
  s.add(items);
  items.end();
}

void QorAnySetVar::getRequiredSet(QorAnySet s) const {
  QorAnySet items = getRequiredSet();
  if (!s.getImpl()) {
    items.end();
    throw QorEmptyHandleException(QorAnySet::EmptyText);
  }
  s.add(items);
  items.end();
}

QorIntVar QorCard(QorIntSetVar var) {
  if (!var.getImpl()) throw QorEmptyHandleException();
  return QorIntVar(var.getImpl()->getCardVar());
}

QorIntVar QorCard(QorAnySetVar var) {
  if (!var.getImpl()) throw QorEmptyHandleException();
  return QorIntVar(var.getImpl()->getCardVar());
}

// ---- arrays ----

void QorIntSetVarArray::wrongSetCount(const char* text, long k) {
  throw QorWrongUsage((std::string(text) + std::to_string(k)).c_str(), 1);
}

// One cloning session, so that a variable held twice has one clone.
QorIntSetVarArray QorIntSetVarArray::getClone(QorEnvI* env) const {
  QorIntSetVarArray clone(QorEnv(env), 0);
  const long took = env->lockCloning();
  try {
    for (long i = 0, n = getSize(); i < n; ++i) {
      QorExtractableI* x = QorExtractableArray::operator[](i);
      clone.add(x ? env->getClone(x) : nullptr);
    }
  } catch (...) {
    if (took) env->unlockCloning();
    throw;
  }
  if (took) env->unlockCloning();
  return clone;
}
