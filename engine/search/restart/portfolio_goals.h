// Goals that control how other goals run: portfolios of goals under
// growing fail limits, a goal rerun under a growing limit, switches of
// strong inference, and the fail limit that tells its caller whether it was
// reached.
#pragma once

#include <cstdint>

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/limits.h"
#include "engine/search/goal_factory.h"

class QacRestartSearch;

// A limit of `fails` fails from its activation that writes into *reached,
// at every check, whether it was reached. The flag is plain memory: it
// keeps its value when the search backtracks past the limit.
class QacRestartFailLimitI : public QacZTRSearchLimitI {
public:
  QacRestartFailLimitI(QacZTRManagerI* manager, long fails, int64_t* reached)
      : QacZTRSearchLimitI(manager), _fails(fails), _reached(reached) {}
  long check() const override;
  void init() override;
  void whenEndGoal(QacZTRGoal goal) override;

private:
  long _fails;
  int64_t* _reached;
  int64_t _base = 0;
};

// The next limit after `limit`: grown by `factor`, at least by one, capped
// at 2^53 - 1; -1 becomes that cap.
long QacIncreaseFailLimit(long limit, double factor);

// Runs the goals one after the other, each under the round's fail limit,
// and starts a new round with a grown limit; stops for good when a run
// fails before its limit.
QacZTRGoalI* QacPortfolioGoal(QacZTRManagerI* m, QacZTRGoalArray goals, long failLimit, double factor,
                              long roundLimit, int64_t* flag, QacRestartSearch* search = nullptr);
QacZTRGoalI* QacPortfolioGoalGlobalFailLimit(QacZTRManagerI* m, QacZTRGoalArray goals, long failLimit, double factor,
                                             long globalFailLimit, QacRestartSearch* search = nullptr);
// Reruns the goal under a fail limit that grows after every run. Throws on
// a negative limit or factor.
QacZTRGoalI* QacRestartGoal(QacZTRManagerI* m, QacZTRGoalI* goal, long failLimit, double factor);

QacZTRGoalI* QacAllowStrongInference(QacZTRManagerI* m);
QacZTRGoalI* QacDisallowStrongInference(QacZTRManagerI* m);
// Strong inference while the goal runs, off once it has succeeded.
QacZTRGoalI* QacAllowStrongInferenceAndExecute(QacZTRGoalI* goal);
QacZTRGoalI* QacDisallowStrongInferenceAndExecute(QacZTRGoalI* goal);
// Fixes the variables, smallest domain first, each to its preferred value
// (INT64_MIN: none) when it is in the domain, else to a drawn one.
QacZTRGoalI* QacRestartAssignmentGoal(QacZTRManagerI* m, QacZTRIntVarArray vars, const long* preferred);
