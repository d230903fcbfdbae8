#include "modelling/expr/conversion.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"

QOR_CP_HOOKS_IMPL(QorConversionI)
QOR_CP_HOOKS_IMPL(QorNumCollectionExprI)
QOR_CP_HOOKS_IMPL(QorIntCollectionExprI)
QOR_CHANGE_HOOK_IMPL(QorConversionRemoveVar)

QorConversionI::QorConversionI(QorEnvI* env, QorNumVarArray vars, QorNumVarType type, const char* name)
    : QorExtractableI(env, name), _vars(vars), _type(type) {}

QorConversionI::QorConversionI(QorEnvI* env, QorNumVar var, QorNumVarType type, const char* name)
    : QorExtractableI(env, name), _vars(QorEnv(env), 0), _type(type) {
  _vars.add(var);
}

QorConversionI::~QorConversionI() { _vars.end(); }

QorExtractableI* QorConversionI::makeClone(QorEnvI* env) const {
  QorNumVarArray copy = _vars;
  copy.replaceByClone(env);
  return new (env) QorConversionI(env, copy, _type);
}

void QorConversionI::atRemove(QorExtractableI*, void*) { _vars.removeMarked(); }

void QorConversionI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _vars);
  v->endVisit(this);
}

void QorConversionI::display(std::ostream& os) const {
  os << "QorConversionI (";
  if (getName())
    os << getName();
  else
    os << getId();
  os << ")" << std::endl << "  vars ";
  if (_vars.getImpl()) os << static_cast<const QorExtractableArray&>(_vars);
  os << std::endl << "  type " << (long)_type << std::endl;
}

void QorConversionI::removeVar(QorNumVar var) {
  for (long i = _vars.getSize() - 1; i >= 0; --i) {
    if (_vars.get(i) != var.getImpl()) continue;
    _vars.remove(i, 1);
    QorConversionRemoveVar notice(var.getImpl(), this);
    notify(notice);
  }
}

QorConversion::QorConversion(const QorEnv&, QorNumVar var, QorNumVarType type, const char* name) : QorExtractable(nullptr) {
  if (!var.getImpl()) throw QorEmptyHandleException();
  QorEnvI* env = var.getImpl()->getEnv();
  _impl = new (env) QorConversionI(env, var, type, name);
}

QorConversion::QorConversion(const QorEnv&, QorNumVarArray vars, QorNumVarType type, const char* name)
    : QorExtractable(nullptr) {
  if (!vars.getImpl()) throw QorEmptyHandleException();
  QorEnvI* env = vars.getEnvI();
  QorNumVarArray copy(QorEnv(env), 0);
  copy.QorExtractableArray::add(vars);
  _impl = new (env) QorConversionI(env, copy, type, name);
}
