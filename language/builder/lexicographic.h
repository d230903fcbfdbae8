// Per-level limits of lexicographic objectives on the MIP solver object, and
// the solve that turns them into one parameter set per level.
#pragma once

#include <optional>
#include <vector>

#include "mip/solver/solver.h"
#include "modelling/env/arrays.h"
#include "modelling/env/properties.h"

// Time limits, one per level; owns its array.
class QorTimeLimitPropertyI : public QorNamedPropertyI {
  QOR_RTTI_DECL(QorTimeLimitPropertyI, QorNamedPropertyI)
public:
  static const char* const Limits;  // "TimeLimits"
  QorTimeLimitPropertyI(QorGenAlloc* alloc, QorIntArray limits) : QorNamedPropertyI(alloc), _limits(limits) {}
  ~QorTimeLimitPropertyI() override;
  const char* getName() const override { return Limits; }
  // Refused: "can not clone this property".
  QorNamedPropertyI* makeClone(QorMemoryManager mm) const override;
  QorIntArray getLimits() const { return _limits; }

private:
  QorIntArray _limits;
};

// Relative MIP gaps, one per level; owns its array.
class QorGapLimitPropertyI : public QorNamedPropertyI {
  QOR_RTTI_DECL(QorGapLimitPropertyI, QorNamedPropertyI)
public:
  static const char* const Limits;  // "GapLimits"
  QorGapLimitPropertyI(QorGenAlloc* alloc, QorNumArray limits) : QorNamedPropertyI(alloc), _limits(limits) {}
  ~QorGapLimitPropertyI() override;
  const char* getName() const override { return Limits; }
  QorNamedPropertyI* makeClone(QorMemoryManager mm) const override;
  QorNumArray getLimits() const { return _limits; }

private:
  QorNumArray _limits;
};

// Attach (replacing) the limits as the solver's "TimeLimits" and "GapLimits" properties.
void setLexTimeLimits(QorVoraxI* solver, QorIntArray limits);
void setLexGapLimits(QorVoraxI* solver, QorNumArray limits);

// The limits attached to the solver, or an empty handle.
QorIntArray getLexTimeLimits(const QorVoraxI* solver);
QorNumArray getLexGapLimits(const QorVoraxI* solver);

// One parameter set per level (time limit and relative gap); none when both
// limit arrays are empty handles. "Problem setting the lex parameters." when
// both are given with different sizes. The caller ends the sets.
std::optional<std::vector<QorVorax::ParameterSet>> getLexParameters(QorIntArray timeLimits, QorNumArray gapLimits);
std::optional<std::vector<QorVorax::ParameterSet>> getLexParameters(const QorVoraxI* solver);

// Solves with the solver's lexicographic limits, if any; the solve's answer.
bool voraxSolve(QorVoraxI* solver);
