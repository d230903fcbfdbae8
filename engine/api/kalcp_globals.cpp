#include "engine/api/kalcp_globals.h"

#include <ostream>

#include "engine/api/kalcp_maps.h"
#include "language/builtins/global_constraints.h"
#include "language/tuples/tuple_expr_ops.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/evaluator.h"
#include "modelling/objects/any_expr.h"
#include "modelling/objects/symbol_expr.h"

QOR_KAL_CP_IMPL(QorAllDiffCollectedMapI)
QOR_KAL_CP_IMPL(QorStrongCollectedMapI)
QOR_KAL_CP_IMPL(QorInferredCollectedMapI)
QOR_KAL_CP_IMPL(QorSubCircuitCollectedMapI)
QOR_KAL_CP_IMPL(QorCountDiffCollectedMapI)
QOR_KAL_CP_IMPL(QorStandardDeviationCollectedMapI)
QOR_KAL_CP_IMPL(QorAllMinDistanceCollectedMapI)
QOR_KAL_CP_IMPL(QorStrongExprArrayI)
QOR_KAL_CP_IMPL(QorInferredExprArrayI)
QOR_KAL_CP_IMPL(QorInverseCollectedMapI)
QOR_KAL_CP_IMPL(QorLexCollectedMapI)
QOR_KAL_CP_IMPL(QorPackCollectedMapI)
QOR_KAL_CP_IMPL(QorTableConstraintMapI)
QOR_KAL_CP_IMPL(QorCountCollectedMapI)
QOR_KAL_CP_IMPL(QorElementCollectedMapIntExprI)
QOR_KAL_CP_IMPL(QorElementCollectedMapNumExprI)

// ---- Shared pieces ----

namespace QorKalConstruct {

void WriteHeader(std::ostream& os, const char* type, const QorExtractableI* x) {
  os << type << " (";
  if (x->getName())
    os << x->getName();
  else
    os << x->getId();
  os << ")" << std::endl;
}

namespace {
// Stream word set while a display is written for a user.
int hiddenAddressesWord() {
  static const int word = std::ios_base::xalloc();
  return word;
}
}  // namespace

void WriteField(std::ostream& os, const char* field, const void* address) {
  if (os.iword(hiddenAddressesWord())) return;
  os << "  " << field << " " << address << std::endl;
}

void DisplayWithoutAddresses(std::ostream& os, const QorExtractableI* x) {
  long& hidden = os.iword(hiddenAddressesWord());
  const long saved = hidden;
  hidden = 1;
  try {
    x->display(os);
  } catch (...) {
    hidden = saved;
    throw;
  }
  hidden = saved;
}

void WriteField(std::ostream& os, const char* field, long value) {
  os << "  " << field << " " << value << std::endl;
}

void WriteField(std::ostream& os, const char* field, const QorExtractableArray& array) {
  os << "  " << field << " " << array << std::endl;
}

void VisitMap(QorExtractableVisitor* v, QorExtractableI* parent, QorNumCollectedMapI* map) {
  v->visitChildren(parent, map);
}

QorNumCollectedMapI* CloneMap(QorEnvI* env, QorNumCollectedMapI* map) {
  QorExtractableI* clone = env->getClone(map);
  if (!clone->isType(QorNumCollectedMapI::GetTypeInfo())) throw QorWrongUsage("collected map cloned into another kind");
  return static_cast<QorNumCollectedMapI*>(clone);
}

QorIntExprI* CloneIntExpr(QorEnvI* env, QorIntExprI* expr) {
  if (!expr) return nullptr;
  QorExtractableI* clone = env->getClone(expr);
  if (!clone->isType(QorIntExprI::GetTypeInfo())) throw QorWrongUsage("integer expression cloned into another kind");
  return static_cast<QorIntExprI*>(clone);
}

void Lock(QorNumExprI* expr) {
  if (expr) expr->incrExprUsed();
}

void Release(QorEnvI* env, QorNumExprI* expr) {
  if (expr) env->release(expr);
}

QorIntExprArray CopyArray(const QorIntExprArray& exprs) {
  if (!exprs.getImpl()) throw QorEmptyHandleException();
  QorIntExprArray copy(QorEnv(exprs.getEnvI()), 0);
  for (long i = 0; i < exprs.getSize(); ++i) copy.add(QorNumExprArg(exprs.get(i)));
  return copy;
}

QorIntExprI* Required(const QorIntExprArg& handle, const char* emptyText) {
  if (!handle.getImpl()) throw QorWrongUsage(emptyText);
  return handle.getImpl();
}

double EvalThroughHook(const QorNumExprI* expr, QorCPEvalFunction hook, QorAlgorithm alg, const char* notImplemented) {
  return QorEvalWithFallback(expr, hook, alg, notImplemented, false);
}

}  // namespace QorKalConstruct

using namespace QorKalConstruct;

// ---- Evaluation of the expressions ----

double QorCountDiffCollectedMapI::eval(QorAlgorithm alg) const {
  return EvalThroughHook(this, _evalCP, alg, "QorCountDiffCollectedMapI::eval(const QorAlgorithm) const not implemented");
}

double QorStandardDeviationCollectedMapI::eval(QorAlgorithm alg) const {
  return EvalThroughHook(this, _evalCP, alg,
                         "QorStandardDeviationCollectedMapI::eval(const QorAlgorithm) const not implemented");
}

double QorCountCollectedMapI::eval(QorAlgorithm alg) const {
  return EvalThroughHook(this, _evalCP, alg, "QorCountCollectedMapI::eval(const QorAlgorithm) const not implemented");
}

double QorElementCollectedMapIntExprI::eval(QorAlgorithm) const {
  throw QorNotImplemented("QorElementCollectedMapIntExprI::eval(const QorAlgorithm alg)");
}

double QorElementCollectedMapNumExprI::eval(QorAlgorithm) const {
  throw QorNotImplemented("QorElementCollectedMapNumExprI::eval(const QorAlgorithm alg)");
}

// ---- All minimum distance ----

QorAllMinDistanceCollectedMapI::QorAllMinDistanceCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map,
                                                               QorIntExprArg offset, const char* name)
    : QorConstraintI(env, name), _collectedMap(map), _offset(offset.getImpl()) {
  Lock(_offset);
}

QorAllMinDistanceCollectedMapI::~QorAllMinDistanceCollectedMapI() { Release(_env, _offset); }

QorExtractableI* QorAllMinDistanceCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorAllMinDistanceCollectedMapI(env, CloneMap(env, _collectedMap),
                                                  QorIntExprArg(CloneIntExpr(env, _offset)));
}

void QorAllMinDistanceCollectedMapI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  if (_offset) v->visitChildren(this, _offset);
  VisitMap(v, this, _collectedMap);
  v->endVisit(this);
}

void QorAllMinDistanceCollectedMapI::display(std::ostream& os) const {
  WriteHeader(os, "QorAllMinDistanceCollectedMapI", this);
  WriteField(os, "_collectedMap", static_cast<const void*>(_collectedMap));
  WriteField(os, "_offset", static_cast<const void*>(_offset));
}

// ---- Inverse and lexicographic order ----

QorExtractableI* QorInverseCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorInverseCollectedMapI(env, CloneMap(env, _collectedMap1), CloneMap(env, _collectedMap2));
}

QorExtractableI* QorLexCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorLexCollectedMapI(env, CloneMap(env, _collectedMap1), CloneMap(env, _collectedMap2), _strict);
}

void QorLexCollectedMapI::display(std::ostream& os) const {
  QorTwoCollectedMapsI::display(os);
  WriteField(os, "_strict", _strict);
}

// ---- Pack ----

QorPackCollectedMapI::QorPackCollectedMapI(QorEnvI* env, QorNumCollectedMapI* load, QorNumCollectedMapI* where,
                                           QorNumCollectedMapI* weight, const char* name)
    : QorConstraintI(env, name), _load(load), _where(where), _weight(weight), _numBinUsed(nullptr) {}

QorPackCollectedMapI::QorPackCollectedMapI(QorEnvI* env, QorNumCollectedMapI* load, QorNumCollectedMapI* where,
                                           QorNumCollectedMapI* weight, QorIntExprArg numBinUsed,
                                           const char* name)
    : QorConstraintI(env, name), _load(load), _where(where), _weight(weight), _numBinUsed(numBinUsed.getImpl()) {
  Lock(_numBinUsed);
}

QorPackCollectedMapI::~QorPackCollectedMapI() { Release(_env, _numBinUsed); }

QorExtractableI* QorPackCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorPackCollectedMapI(env, CloneMap(env, _load), CloneMap(env, _where), CloneMap(env, _weight),
                                        QorIntExprArg(CloneIntExpr(env, _numBinUsed)));
}

// The sizes are not visited: they take no part in the searches for
// decision variables.
void QorPackCollectedMapI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  VisitMap(v, this, _load);
  VisitMap(v, this, _where);
  if (_numBinUsed) v->visitChildren(this, _numBinUsed);
  v->endVisit(this);
}

void QorPackCollectedMapI::display(std::ostream& os) const {
  WriteHeader(os, "QorPackCollectedMapI", this);
  WriteField(os, "_load", static_cast<const void*>(_load));
  WriteField(os, "_where", static_cast<const void*>(_where));
  WriteField(os, "_weight", static_cast<const void*>(_weight));
  WriteField(os, "_numBinUsed", static_cast<const void*>(_numBinUsed));
}

// ---- Tables ----

QorTableConstraintMapI::QorTableConstraintMapI(QorEnvI* env, QorIntExprArray exprs, QorTupleSetExprArg values,
                                               long compatible, const char* name)
    : QorConstraintI(env, name),
      _exprs(exprs),
      _values(values.getImpl()),
      _compatible(compatible) {
  _values->incrExprUsed();
  _exprs.lockExprs();
}

QorTableConstraintMapI::~QorTableConstraintMapI() {
  QorReleaseAnyExpr(_env, _values);
  _exprs.releaseExprs();
  _exprs.end();
  _exprs = QorIntExprArray();
}

QorExtractableI* QorTableConstraintMapI::makeClone(QorEnvI* env) const {
  QorExtractableI* values = env->getClone(_values);
  if (!values->isType(QorTupleSetExprI::GetTypeInfo())) throw QorWrongUsage("tuple set cloned into another kind");
  return new (env) QorTableConstraintMapI(env, _exprs.getClone(env),
                                          QorTupleSetExprArg(static_cast<QorTupleSetExprI*>(values)), _compatible);
}

void QorTableConstraintMapI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _exprs);
  v->visitChildren(this, _values);
  v->endVisit(this);
}

void QorTableConstraintMapI::display(std::ostream& os) const {
  WriteHeader(os, "QorTableConstraintMapI", this);
  WriteField(os, "_exprs", _exprs);
  WriteField(os, "_values", static_cast<const void*>(_values));
  WriteField(os, "_compatible", _compatible);
}

// ---- Count ----

QorCountCollectedMapI::QorCountCollectedMapI(QorEnvI* env, QorNumCollectedMapI* map, QorIntExprArg value,
                                             const char* name)
    : QorIntExprI(env, name),
      _collectedMap(map),
      _value(Required(value, "QorCountCollectedMapI constructor, value empty")) {
  Lock(_value);
}

QorCountCollectedMapI::~QorCountCollectedMapI() { Release(_env, _value); }

QorExtractableI* QorCountCollectedMapI::makeClone(QorEnvI* env) const {
  return new (env) QorCountCollectedMapI(env, CloneMap(env, _collectedMap), QorIntExprArg(CloneIntExpr(env, _value)));
}

void QorCountCollectedMapI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _value);
  VisitMap(v, this, _collectedMap);
  v->endVisit(this);
}

void QorCountCollectedMapI::display(std::ostream& os) const {
  WriteHeader(os, "QorCountCollectedMapI", this);
  WriteField(os, "_collectedMap", static_cast<const void*>(_collectedMap));
  WriteField(os, "_value", static_cast<const void*>(_value));
}

// ---- The built-ins' road to the constructs ----

namespace {

class GlobalConstructOps final : public QorKalGlobalConstructOps {
 public:
  QorExtractableI* singleMap(QorEnvI* env, MapKind kind, QorNumCollectedMapI* map) const override {
    switch (kind) {
      case ALL_DIFF:
        return new (env) QorAllDiffCollectedMapI(env, map);
      case STRONG:
        return new (env) QorStrongCollectedMapI(env, map);
      case INFERRED:
        return new (env) QorInferredCollectedMapI(env, map);
      case SUB_CIRCUIT:
        return new (env) QorSubCircuitCollectedMapI(env, map);
      case STANDARD_DEVIATION:
        return new (env) QorStandardDeviationCollectedMapI(env, map);
    }
    throw QorWrongUsage("unknown global constraint over a collected map");
  }
  QorConstraintI* allMinDistance(QorEnvI* env, QorNumCollectedMapI* map, QorIntExprI* offset) const override {
    return new (env) QorAllMinDistanceCollectedMapI(env, map, QorIntExprArg(offset));
  }
  QorConstraintI* exprArray(QorEnvI* env, MapKind kind, const QorIntExprArray& exprs) const override {
    if (kind == INFERRED) return new (env) QorInferredExprArrayI(env, exprs);
    return new (env) QorStrongExprArrayI(env, exprs);
  }
  QorConstraintI* inverse(QorEnvI* env, QorNumCollectedMapI* f, QorNumCollectedMapI* invf) const override {
    return new (env) QorInverseCollectedMapI(env, f, invf);
  }
  QorConstraintI* lex(QorEnvI* env, QorNumCollectedMapI* x, QorNumCollectedMapI* y, long strict) const override {
    return new (env) QorLexCollectedMapI(env, x, y, strict);
  }
  QorConstraintI* pack(QorEnvI* env, QorNumCollectedMapI* load, QorNumCollectedMapI* where,
                       QorNumCollectedMapI* weight, QorIntExprI* used) const override {
    if (!used) return new (env) QorPackCollectedMapI(env, load, where, weight);
    return new (env) QorPackCollectedMapI(env, load, where, weight, QorIntExprArg(used));
  }
  QorConstraintI* table(QorEnvI* env, const QorIntExprArray& exprs, QorTupleSetExprI* tuples,
                        long compatible) const override {
    return new (env) QorTableConstraintMapI(env, exprs, QorTupleSetExprArg(tuples), compatible);
  }
  QorIntExprI* count(QorEnvI* env, QorNumCollectedMapI* map, QorIntExprI* value) const override {
    return new (env) QorCountCollectedMapI(env, map, QorIntExprArg(value));
  }
  QorNumExprI* element(QorEnvI* env, QorNumCollectedMapI* map, QorIntExprI* index) const override {
    QorNumCollectedMap::Type type = map->getType();
    if (type == QorNumCollectedMap::Int || type == QorNumCollectedMap::IntVar)
      return new (env) QorElementCollectedMapIntExprI(env, map, QorIntExprArg(index), 0);
    return new (env) QorElementCollectedMapNumExprI(env, map, QorIntExprArg(index), 0);
  }
};

}  // namespace

void QorKalInstallGlobalConstructs() {
  static const GlobalConstructOps ops;
  QorKalGlobalConstructOps::Install(&ops);
}

namespace {
// Installed when this layer is part of the program.
const bool globalConstructsInstalled = (QorKalInstallGlobalConstructs(), true);
}  // namespace
