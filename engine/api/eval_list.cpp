#include "engine/api/eval_list.h"

#include <initializer_list>

#include "engine/api/qorsolver.h"
#include "engine/api/search_evals.h"
#include "engine/core/engine/allocators.h"
#include "modelling/env/env.h"

void QacEvalList::EvalInfo::operator delete(EvalInfo* p, std::destroying_delete_t, size_t size) {
  QacAllocator* allocator = p->_solver->getPersistentAllocator();
  p->~EvalInfo();
  allocator->freeBlock(p, size);
}

QorIntVarEvalI* QacEvalList::EvalInfo::createVarEval(QorEnv, QorAnyArray) const { return nullptr; }
QorIntValueEvalI* QacEvalList::EvalInfo::createValueEval(QorEnv, QorAnyArray) const { return nullptr; }

namespace {

// Argument i of a create call, read as the kind the entry declares.
long intArg(const QorAnyArray& args, long i) { return *static_cast<const long*>(args[i]); }
double floatArg(const QorAnyArray& args, long i) { return *static_cast<const double*>(args[i]); }
template <class A>
A arrayArg(const QorAnyArray& args, long i) {
  return *static_cast<const A*>(args[i]);
}

}  // namespace

// One entry class: Method is createVarEval or createValueEval, Result its
// evaluator type, Body the evaluator made from env and args.
#define QAC_EVAL_INFO(Class, Method, Result, Body)                                                 \
  class Class : public QacEvalList::EvalInfo {                                                     \
   public:                                                                                         \
    using EvalInfo::EvalInfo;                                                                      \
    Result* Method(QorEnv env, QorAnyArray args) const override {                                  \
      (void)args;                                                                                  \
      return (Body).getImpl();                                                                     \
    }                                                                                              \
  };
#define QAC_VAR_EVAL_INFO(Class, Body) QAC_EVAL_INFO(Class, createVarEval, QorIntVarEvalI, Body)
#define QAC_VALUE_EVAL_INFO(Class, Body) QAC_EVAL_INFO(Class, createValueEval, QorIntValueEvalI, Body)

namespace {
QAC_VAR_EVAL_INFO(QorDomainSizeEvalInfo, QorDomainSize(env))
QAC_VAR_EVAL_INFO(QorDomainMinEvalInfo, QorDomainMin(env))
QAC_VAR_EVAL_INFO(QorDomainMaxEvalInfo, QorDomainMax(env))
QAC_VAR_EVAL_INFO(QorDegreeEvalInfo, QorDegree(env))
QAC_VAR_EVAL_INFO(QorRegretOnMinEvalInfo, QorRegretOnMin(env))
QAC_VAR_EVAL_INFO(QorRegretOnMaxEvalInfo, QorRegretOnMax(env))
QAC_VAR_EVAL_INFO(QorSizeOverDegreeEvalInfo, QorSizeOverDegree(env))
QAC_VAR_EVAL_INFO(QorVarSuccessRateEvalInfo, QorVarSuccessRate(env))
QAC_VAR_EVAL_INFO(QorVarImpactEvalInfo, QorVarImpact(env))
QAC_VAR_EVAL_INFO(QorVarLocalImpactEvalInfo, QorVarLocalImpact(env, -1))
QAC_VAR_EVAL_INFO(QorVarLocalImpactIntEvalInfo, QorVarLocalImpact(env, intArg(args, 0)))
QAC_VAR_EVAL_INFO(QorImpactOfLastBranchEvalInfo, QorImpactOfLastBranch(env))
QAC_VAR_EVAL_INFO(QorVarLowerObjVariationEvalInfo, QorVarLowerObjVariation(env))
QAC_VAR_EVAL_INFO(QorVarUpperObjVariationEvalInfo, QorVarUpperObjVariation(env))
QAC_VAR_EVAL_INFO(QorExplicitVarEvalIntArrayInfo,
                  QorExplicitVarEval(env, arrayArg<QorIntVarArray>(args, 0), arrayArg<QorIntArray>(args, 1), 0.0))
QAC_VAR_EVAL_INFO(QorExplicitVarEvalIntArrayIntInfo,
                  QorExplicitVarEval(env, arrayArg<QorIntVarArray>(args, 0), arrayArg<QorIntArray>(args, 1),
                                     floatArg(args, 2)))
QAC_VAR_EVAL_INFO(QorExplicitVarEvalNumArrayInfo,
                  QorExplicitVarEval(env, arrayArg<QorIntVarArray>(args, 0), arrayArg<QorNumArray>(args, 1), 0.0))
QAC_VAR_EVAL_INFO(QorExplicitVarEvalNumArrayIntInfo,
                  QorExplicitVarEval(env, arrayArg<QorIntVarArray>(args, 0), arrayArg<QorNumArray>(args, 1),
                                     floatArg(args, 2)))
QAC_VAR_EVAL_INFO(QorVarIndexInfo, QorVarIndex(env, arrayArg<QorIntVarArray>(args, 0), -1))
QAC_VAR_EVAL_INFO(QorVarIndexIntInfo, QorVarIndex(env, arrayArg<QorIntVarArray>(args, 0), intArg(args, 1)))
QAC_VALUE_EVAL_INFO(QorValueInfo, QorValue(env))
QAC_VALUE_EVAL_INFO(QorValueImpactInfo, QorValueImpact(env))
QAC_VALUE_EVAL_INFO(QorValueSuccessRateInfo, QorValueSuccessRate(env))
QAC_VALUE_EVAL_INFO(QorValueLocalImpactInfo, QorValueLocalImpact(env))
QAC_VALUE_EVAL_INFO(QorValueLowerObjVariationInfo, QorValueLowerObjVariation(env))
QAC_VALUE_EVAL_INFO(QorValueUpperObjVariationInfo, QorValueUpperObjVariation(env))
QAC_VALUE_EVAL_INFO(QorExplicitValueEvalIntArrayInfo,
                    QorExplicitValueEval(env, arrayArg<QorIntArray>(args, 0), arrayArg<QorIntArray>(args, 1), 0.0))
QAC_VALUE_EVAL_INFO(QorExplicitValueEvalIntArrayIntInfo,
                    QorExplicitValueEval(env, arrayArg<QorIntArray>(args, 0), arrayArg<QorIntArray>(args, 1),
                                         floatArg(args, 2)))
QAC_VALUE_EVAL_INFO(QorExplicitValueEvalNumArrayInfo,
                    QorExplicitValueEval(env, arrayArg<QorIntArray>(args, 0), arrayArg<QorNumArray>(args, 1), 0.0))
QAC_VALUE_EVAL_INFO(QorExplicitValueEvalNumArrayIntInfo,
                    QorExplicitValueEval(env, arrayArg<QorIntArray>(args, 0), arrayArg<QorNumArray>(args, 1),
                                         floatArg(args, 2)))
QAC_VALUE_EVAL_INFO(QorValueIndexInfo, QorValueIndex(env, arrayArg<QorIntArray>(args, 0), -1))
QAC_VALUE_EVAL_INFO(QorValueIndexIntInfo, QorValueIndex(env, arrayArg<QorIntArray>(args, 0), intArg(args, 1)))
}  // namespace

#undef QAC_VAR_EVAL_INFO
#undef QAC_VALUE_EVAL_INFO
#undef QAC_EVAL_INFO

QacEvalList::QacEvalList(QorCPI* solver) : _solver(solver), _infos(solver->getPersistentAllocator()) {}

QacEvalList::~QacEvalList() {
  for (long i = 0; i < _infos.getSize(); ++i) delete _infos[i];
  _infos.reset();
}

namespace {
template <class Info>
QacEvalList::EvalInfo* entry(QorCPI* solver, QacEvalList::Type type, const char* name,
                             std::initializer_list<long> kinds) {
  QorIntArray codes(QorEnv(solver->getEnv()), 0);
  for (long k : kinds) codes.add(k);
  try {
    return QacNewIn<Info>(solver->getPersistentAllocator(), solver, type, name, codes);
  } catch (...) {
    codes.end();
    throw;
  }
}
}  // namespace

void QacEvalList::init() {
  const Type V = VarEval;
  const Type W = ValueEval;
  QorCPI* s = _solver;
  addEvalInfo(entry<QorDomainSizeEvalInfo>(s, V, "domainSize", {}));
  addEvalInfo(entry<QorDomainMinEvalInfo>(s, V, "domainMin", {}));
  addEvalInfo(entry<QorDomainMaxEvalInfo>(s, V, "domainMax", {}));
  addEvalInfo(entry<QorDegreeEvalInfo>(s, V, "degree", {}));
  addEvalInfo(entry<QorRegretOnMinEvalInfo>(s, V, "regretOnMin", {}));
  addEvalInfo(entry<QorRegretOnMaxEvalInfo>(s, V, "regretOnMax", {}));
  addEvalInfo(entry<QorSizeOverDegreeEvalInfo>(s, V, "sizeOverDegree", {}));
  addEvalInfo(entry<QorVarSuccessRateEvalInfo>(s, V, "successRate", {}));
  addEvalInfo(entry<QorVarImpactEvalInfo>(s, V, "impact", {}));
  addEvalInfo(entry<QorVarLocalImpactEvalInfo>(s, V, "localImpact", {}));
  addEvalInfo(entry<QorVarLocalImpactIntEvalInfo>(s, V, "localImpact", {IntArg}));
  addEvalInfo(entry<QorImpactOfLastBranchEvalInfo>(s, V, "impactOfLastBranch", {}));
  addEvalInfo(entry<QorVarLowerObjVariationEvalInfo>(s, V, "varLowerObjVariation", {}));
  addEvalInfo(entry<QorVarUpperObjVariationEvalInfo>(s, V, "varUpperObjVariation", {}));
  addEvalInfo(entry<QorExplicitVarEvalIntArrayInfo>(s, V, "explicitVarEval", {IntVarArrayArg, IntArrayArg}));
  addEvalInfo(
      entry<QorExplicitVarEvalIntArrayIntInfo>(s, V, "explicitVarEval", {IntVarArrayArg, IntArrayArg, FloatArg}));
  addEvalInfo(entry<QorExplicitVarEvalNumArrayInfo>(s, V, "explicitVarEval", {IntVarArrayArg, FloatArrayArg}));
  addEvalInfo(
      entry<QorExplicitVarEvalNumArrayIntInfo>(s, V, "explicitVarEval", {IntVarArrayArg, FloatArrayArg, FloatArg}));
  addEvalInfo(entry<QorVarIndexInfo>(s, V, "varIndex", {IntVarArrayArg}));
  addEvalInfo(entry<QorVarIndexIntInfo>(s, V, "varIndex", {IntVarArrayArg, IntArg}));
  addEvalInfo(entry<QorValueInfo>(s, W, "value", {}));
  addEvalInfo(entry<QorValueImpactInfo>(s, W, "valueImpact", {}));
  addEvalInfo(entry<QorValueSuccessRateInfo>(s, W, "valueSuccessRate", {}));
  addEvalInfo(entry<QorValueLocalImpactInfo>(s, W, "valueLocalImpact", {}));
  addEvalInfo(entry<QorValueLowerObjVariationInfo>(s, W, "valueLowerObjVariation", {}));
  addEvalInfo(entry<QorValueUpperObjVariationInfo>(s, W, "valueUpperObjVariation", {}));
  addEvalInfo(entry<QorExplicitValueEvalIntArrayInfo>(s, W, "explicitValueEval", {IntArrayArg, IntArrayArg}));
  addEvalInfo(
      entry<QorExplicitValueEvalIntArrayIntInfo>(s, W, "explicitValueEval", {IntArrayArg, IntArrayArg, FloatArg}));
  addEvalInfo(entry<QorExplicitValueEvalNumArrayInfo>(s, W, "explicitValueEval", {IntArrayArg, FloatArrayArg}));
  addEvalInfo(entry<QorExplicitValueEvalNumArrayIntInfo>(s, W, "explicitValueEval",
                                                         {IntArrayArg, FloatArrayArg, FloatArg}));
  addEvalInfo(entry<QorValueIndexInfo>(s, W, "valueIndex", {IntArrayArg}));
  addEvalInfo(entry<QorValueIndexIntInfo>(s, W, "valueIndex", {IntArrayArg, IntArg}));
}

QacEvalList::EvalInfo* QacEvalList::getEvalInfo(const char* name, QorIntArray kinds) const {
  const long n = kinds.getSize();
  for (long i = 0; i < _infos.getSize(); ++i) {
    EvalInfo* info = _infos[i];
    if (!QacEqualWithoutCase(info->getName(), name)) continue;
    QorIntArray own = info->getArgKinds();
    if (own.getSize() != n) continue;
    bool same = true;
    for (long k = 0; k < n && same; ++k) same = own[k] == kinds[k];
    if (same) return info;
  }
  return nullptr;
}

bool QacEvalList::exists(const char* name) const {
  for (long i = 0; i < _infos.getSize(); ++i)
    if (QacEqualWithoutCase(_infos[i]->getName(), name)) return true;
  return false;
}
