#include "language/builder/lexicographic.h"

#include "language/builder/factory.h"
#include "language/builtins/collected_maps.h"
#include "language/messages/exceptions.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/objects/objective_criteria.h"

const char* const QorTimeLimitPropertyI::Limits = "TimeLimits";
const char* const QorGapLimitPropertyI::Limits = "GapLimits";

QorTimeLimitPropertyI::~QorTimeLimitPropertyI() { _limits.end(); }

QorNamedPropertyI* QorTimeLimitPropertyI::makeClone(QorMemoryManager) const {
  throw QorWrongUsage("can not clone this property");
}

QorGapLimitPropertyI::~QorGapLimitPropertyI() { _limits.end(); }

QorNamedPropertyI* QorGapLimitPropertyI::makeClone(QorMemoryManager) const {
  throw QorWrongUsage("can not clone this property");
}

void setLexTimeLimits(QorVoraxI* solver, QorIntArray limits) {
  if (solver->hasProperty(QorTimeLimitPropertyI::Limits)) solver->removeProperty(QorTimeLimitPropertyI::Limits);
  QorGenAlloc* alloc = solver->getEnv()->getGeneralAllocator();
  solver->addProperty(new (alloc) QorTimeLimitPropertyI(alloc, limits));
}

void setLexGapLimits(QorVoraxI* solver, QorNumArray limits) {
  if (solver->hasProperty(QorGapLimitPropertyI::Limits)) solver->removeProperty(QorGapLimitPropertyI::Limits);
  QorGenAlloc* alloc = solver->getEnv()->getGeneralAllocator();
  solver->addProperty(new (alloc) QorGapLimitPropertyI(alloc, limits));
}

QorIntArray getLexTimeLimits(const QorVoraxI* solver) {
  if (!solver->hasProperty(QorTimeLimitPropertyI::Limits)) return QorIntArray();
  QorNamedPropertyI* p = solver->getProperty(QorTimeLimitPropertyI::Limits);
  if (!p || !p->isType(QorTimeLimitPropertyI::GetTypeInfo())) return QorIntArray();
  return static_cast<QorTimeLimitPropertyI*>(p)->getLimits();
}

QorNumArray getLexGapLimits(const QorVoraxI* solver) {
  if (!solver->hasProperty(QorGapLimitPropertyI::Limits)) return QorNumArray();
  QorNamedPropertyI* p = solver->getProperty(QorGapLimitPropertyI::Limits);
  if (!p || !p->isType(QorGapLimitPropertyI::GetTypeInfo())) return QorNumArray();
  return static_cast<QorGapLimitPropertyI*>(p)->getLimits();
}

std::optional<std::vector<QorVorax::ParameterSet>> getLexParameters(QorIntArray timeLimits, QorNumArray gapLimits) {
  const bool hasTime = timeLimits.getImpl() != nullptr;
  const bool hasGap = gapLimits.getImpl() != nullptr;
  if (!hasTime && !hasGap) return std::nullopt;
  if (hasTime && hasGap && timeLimits.getSize() != gapLimits.getSize())
    throw QorWrongUsage("Problem setting the lex parameters.");
  const long levels = hasTime ? timeLimits.getSize() : gapLimits.getSize();
  QorEnv env = hasTime ? timeLimits.getImpl()->getEnv() : gapLimits.getImpl()->getEnv();
  std::vector<QorVorax::ParameterSet> sets;
  sets.reserve((size_t)levels);
  try {
    for (long i = 0; i < levels; ++i) {
      sets.emplace_back(env);
      if (!sets.back().getImpl()) throw QorMemoryException();
      if (hasTime) sets.back().getImpl()->setParam(QorVorax::TiLim, (double)timeLimits[i]);
      if (hasGap) sets.back().getImpl()->setParam(QorVorax::EpGap, gapLimits[i]);
    }
  } catch (...) {
    for (QorVorax::ParameterSet& s : sets) s.end();
    throw;
  }
  return sets;
}

std::optional<std::vector<QorVorax::ParameterSet>> getLexParameters(const QorVoraxI* solver) {
  return getLexParameters(getLexTimeLimits(solver), getLexGapLimits(solver));
}

bool voraxSolve(QorVoraxI* solver) {
  std::optional<std::vector<QorVorax::ParameterSet>> sets = getLexParameters(solver);
  if (!sets) return solver->solve() != 0;
  std::vector<QorVorax::ParameterSetI*> impls;
  impls.reserve(sets->size());
  for (const QorVorax::ParameterSet& s : *sets) impls.push_back(s.getImpl());
  // The sets are ours: they end with the solve, whatever its outcome.
  struct EndSets {
    std::vector<QorVorax::ParameterSet>& sets;
    ~EndSets() {
      for (QorVorax::ParameterSet& s : sets) s.end();
    }
  } guard{*sets};
  return solver->solve(impls.data(), (long)impls.size(), true);
}

// ---------------------------------------------------------------------------
// Multi-criterion objectives of the factory
// ---------------------------------------------------------------------------

// A static lexicographic multi-criterion expression over the criteria in
// their order: the first is optimised first.
static QorRttiEnvObjectI* lexOf(QorEnvI* env, const std::vector<QorNumExprI*>& criteria) {
  QorNumExprArray exprs(QorEnv(env), 0);
  for (QorNumExprI* c : criteria) exprs.add(QorNumExprArg(c));
  return new (env) QorMultiCriterionExprI(env, exprs, QorMultiCriterionExprI::StaticLex);
}

QorRttiEnvObjectI* QorKalKorvelFactory::staticLex(QorNumExprI* e1) const { return lexOf(modelEnv, {e1}); }
QorRttiEnvObjectI* QorKalKorvelFactory::staticLex(QorNumExprI* e1, QorNumExprI* e2) const {
  return lexOf(modelEnv, {e1, e2});
}
QorRttiEnvObjectI* QorKalKorvelFactory::staticLex(QorNumExprI* e1, QorNumExprI* e2, QorNumExprI* e3) const {
  return lexOf(modelEnv, {e1, e2, e3});
}
QorRttiEnvObjectI* QorKalKorvelFactory::staticLex(QorNumExprI* e1, QorNumExprI* e2, QorNumExprI* e3,
                                                  QorNumExprI* e4) const {
  return lexOf(modelEnv, {e1, e2, e3, e4});
}
QorRttiEnvObjectI* QorKalKorvelFactory::staticLex(const std::vector<QorNumExprI*>& criteria) const {
  return lexOf(modelEnv, criteria);
}
// The map's criteria are read once, when the objective is built.
QorRttiEnvObjectI* QorKalKorvelFactory::staticLex(QorNumCollectedMapI* criteria) const {
  QorNumExprArray exprs;
  QorKalCollectedMapOps::Get().copyCriteria(criteria, exprs);
  if (!exprs.getImpl()) exprs = QorNumExprArray(QorEnv(modelEnv), 0);
  return new (modelEnv) QorMultiCriterionExprI(modelEnv, exprs, QorMultiCriterionExprI::StaticLex);
}

QorRttiEnvObjectI* QorKalKorvelFactory::staticLex(QorNumExprArray criteria, QorNumArray weights,
                                                  QorIntArray priorities, QorNumArray absTols,
                                                  QorNumArray relTols) const {
  return new (modelEnv) QorMultiCriterionExprI(modelEnv, criteria, QorMultiCriterionExprI::StaticLex, weights,
                                                priorities, absTols, relTols);
}
