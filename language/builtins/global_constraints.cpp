#include "language/builtins/global_constraints.h"

#include <string_view>
#include <unordered_map>

#include "language/builtins/collected_maps.h"
#include "language/builtins/factory_ops.h"
#include "language/messages/exceptions.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/objects/symbol_expr.h"

using Factory = QorKalKorvelFactory;
using Ops = QorKalGlobalConstructOps;

const QorKalGlobalConstructOps& QorKalGlobalConstructOps::Get() {
  if (!_installed) throw QorKalInternal("no global constraint operations installed", __FILE__, __LINE__);
  return *_installed;
}

namespace {

const QorKalValue& arg(const QorKalValueList& values, size_t i) {
  if (i >= values.size()) throw QorKalAssertFailed(__FILE__, __LINE__);
  return values[i];
}

// Every array argument is a whole array or a collected map.
QorNumCollectedMapI* map(const Factory& f, const QorKalValueList& values, size_t i) {
  return GetAllCollectedMap(f, arg(values, i), true);
}

QorIntExprI* toInt(const Factory& f, const QorKalValue& v) {
  QorIntExprI* e = QorKalFactoryOps::Get().getLiteralInt(f, v);
  if (!e) throw QorKalAssertFailed(__FILE__, __LINE__);
  return e;
}

QorEnvI* envOf(const Factory& f) { return QorKalFactoryOps::Get().getModelEnv(f); }

QorKalValue object(QorExtractableI* x) { return QorKalValue::Pointer(x); }

QorKalValue recorded(const Factory& f, QorConstraintI* c) {
  return object(QorKalFactoryOps::Get().recordConstraint(f, c));
}

// values[first..] as a new integer expression array of the model.
QorIntExprArray intArray(const Factory& f, const QorKalValueList& values, size_t first) {
  QorIntExprArray exprs(QorEnv(envOf(f)), 0);
  for (size_t i = first; i < values.size(); ++i) exprs.add(QorNumExprArg(toInt(f, values[i])));
  return exprs;
}

QorKalValue exprArrayCt(const Factory& f, const QorKalValueList& values, Ops::MapKind kind) {
  QorIntExprArray exprs = intArray(f, values, 0);
  QorConstraintI* c;
  try {
    c = Ops::Get().exprArray(envOf(f), kind, exprs);
  } catch (...) {
    exprs.end();
    throw;
  }
  // The construct keeps its own copy.
  exprs.end();
  return recorded(f, c);
}

QorKalValue lexCt(const Factory& f, const QorKalValueList& values, long strict) {
  QorNumCollectedMapI* x = map(f, values, 0);
  QorNumCollectedMapI* y = map(f, values, 1);
  return recorded(f, Ops::Get().lex(envOf(f), x, y, strict));
}

QorKalValue packCt(const Factory& f, const QorKalValueList& values, bool withUsed) {
  QorNumCollectedMapI* load = map(f, values, 0);
  QorNumCollectedMapI* where = map(f, values, 1);
  QorNumCollectedMapI* weight = map(f, values, 2);
  QorIntExprI* used = withUsed ? toInt(f, arg(values, 3)) : nullptr;
  return recorded(f, Ops::Get().pack(envOf(f), load, where, weight, used));
}

}  // namespace

QorKalValue QorKalSingleMapGlobal::invoke(const Factory& f, const QorKalValueList& values) const {
  QorNumCollectedMapI* m = map(f, values, 0);
  QorExtractableI* x = Ops::Get().singleMap(envOf(f), kind, m);
  if (kind == Ops::STANDARD_DEVIATION) return object(x);
  if (!x->isType(QorConstraintI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  return recorded(f, static_cast<QorConstraintI*>(x));
}

QorKalValue AllMinDistanceCt::invoke(const Factory& f, const QorKalValueList& values) const {
  QorNumCollectedMapI* m = map(f, values, 0);
  QorIntExprI* offset = toInt(f, arg(values, 1));
  return recorded(f, Ops::Get().allMinDistance(envOf(f), m, offset));
}

QorKalValue CountCt::invoke(const Factory& f, const QorKalValueList& values) const {
  QorNumCollectedMapI* m = map(f, values, 0);
  QorIntExprI* value = toInt(f, arg(values, 1));
  return object(Ops::Get().count(envOf(f), m, value));
}

QorKalValue LexCt::invoke(const Factory& f, const QorKalValueList& values) const { return lexCt(f, values, 0); }

QorKalValue StrictLexCt::invoke(const Factory& f, const QorKalValueList& values) const {
  return lexCt(f, values, 1);
}

QorKalValue PackCt::invoke(const Factory& f, const QorKalValueList& values) const { return packCt(f, values, false); }

QorKalValue PackIntCt::invoke(const Factory& f, const QorKalValueList& values) const {
  return packCt(f, values, true);
}

QorKalValue InverseCt::invoke(const Factory& f, const QorKalValueList& values) const {
  QorNumCollectedMapI* fm = map(f, values, 0);
  QorNumCollectedMapI* inv = map(f, values, 1);
  return recorded(f, Ops::Get().inverse(envOf(f), fm, inv));
}

QorKalValue StrongMultiArgsCt::invoke(const Factory& f, const QorKalValueList& values) const {
  return exprArrayCt(f, values, Ops::STRONG);
}

QorKalValue InferredMultiArgsCt::invoke(const Factory& f, const QorKalValueList& values) const {
  return exprArrayCt(f, values, Ops::INFERRED);
}

QorKalValue ElementFunction::invoke(const Factory& f, const QorKalValueList& values) const {
  QorNumCollectedMapI* m = map(f, values, 0);
  QorIntExprI* index = toInt(f, arg(values, 1));
  return object(Ops::Get().element(envOf(f), m, index));
}

QorKalValue AbstractTableConstraint::invoke(const Factory& f, const QorKalValueList& values) const {
  QorExtractableI* set = QorKalFactoryOps::Get().getLiteralTupleSet(f, arg(values, 0));
  if (!set || !set->isType(QorTupleSetExprI::GetTypeInfo())) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorIntExprArray exprs = intArray(f, values, 1);
  return invoke(f, static_cast<QorTupleSetExprI*>(set), exprs);
}

QorKalValue AllowedAssignmentsCt::invoke(const Factory& f, QorTupleSetExprI* tuples, QorIntExprArray& exprs) const {
  return recorded(f, Ops::Get().table(envOf(f), exprs, tuples, 1));
}

QorKalValue ForbiddenAssignmentsCt::invoke(const Factory& f, QorTupleSetExprI* tuples,
                                           QorIntExprArray& exprs) const {
  return recorded(f, Ops::Get().table(envOf(f), exprs, tuples, 0));
}

QorKalBuiltinFunction* QorKalMakeGlobalConstraintBuiltin(const QorKalFunctionId& id, const QorKalType& result,
                                                         const char* className, QorKalBuiltinFunction::Rule rule,
                                                         bool arithmetic, const QorKalType* dexprType, long ruleArg) {
  static const std::unordered_map<std::string_view, QorKalBuiltinMaker> makers = {
      {"AllDiffCt", &QorKalMakeBuiltinAs<AllDiffCt>},
      {"AllMinDistanceCt", &QorKalMakeBuiltinAs<AllMinDistanceCt>},
      {"StrongCt", &QorKalMakeBuiltinAs<StrongCt>},
      {"StrongMultiArgsCt", &QorKalMakeBuiltinAs<StrongMultiArgsCt>},
      {"InferredCt", &QorKalMakeBuiltinAs<InferredCt>},
      {"InferredMultiArgsCt", &QorKalMakeBuiltinAs<InferredMultiArgsCt>},
      {"InverseCt", &QorKalMakeBuiltinAs<InverseCt>},
      {"CountCt", &QorKalMakeBuiltinAs<CountCt>},
      {"StandardDeviationCt", &QorKalMakeBuiltinAs<StandardDeviationCt>},
      {"LexCt", &QorKalMakeBuiltinAs<LexCt>},
      {"StrictLexCt", &QorKalMakeBuiltinAs<StrictLexCt>},
      {"PackCt", &QorKalMakeBuiltinAs<PackCt>},
      {"PackIntCt", &QorKalMakeBuiltinAs<PackIntCt>},
      {"SubCircuitCt", &QorKalMakeBuiltinAs<SubCircuitCt>},
      {"AllowedAssignmentsCt", &QorKalMakeBuiltinAs<AllowedAssignmentsCt>},
      {"ForbiddenAssignmentsCt", &QorKalMakeBuiltinAs<ForbiddenAssignmentsCt>},
      {"ElementFunction", &QorKalMakeBuiltinAs<ElementFunction>},
  };
  if (!className) return nullptr;
  auto found = makers.find(className);
  if (found == makers.end()) return nullptr;
  return found->second(id, result, className, rule, arithmetic, dexprType, ruleArg);
}
