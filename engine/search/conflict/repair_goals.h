// The goals of the decision-path repair search: the entry goal and its
// limit, the loops that alternate replay, extension and repair, the replay
// and fail-to-label goals, the extension and generation goals, and the goals
// that play the current conflict. Each builder allocates its goal on the
// manager's heap; a goal without name displays its builder's name.
#pragma once

#include "engine/core/arith/int_arrays.h"
#include "engine/core/manager/limits.h"
#include "engine/search/conflict/decision_path.h"

class QacSearchPhaseGoalI;

// Bounds one repair call: `limit` path decisions, `limit` fails, or 15
// repair steps in a row that disclose no conflict.
class QacTDRDecisionLimitI : public QacZTRSearchLimitI {
public:
  QacTDRDecisionLimitI(QacZTRManagerI* manager, QacDecisionPath* path, long limit, long* reachedFlag)
      : QacZTRSearchLimitI(manager), _decisionPath(path), _limit(limit), _reachedFlag(reachedFlag) {}
  long check() const override;
  void init() override;
  void display(std::ostream& out) const override;
  void countOne() { --_stepCounter; }
  void resetCounter() { _stepCounter = _stepCounterReset; }
  void setReached() {
    if (_reachedFlag) *_reachedFlag = 1;
  }

  QacDecisionPath* _decisionPath;
  long _startDecisions = 0;
  long _startFails = 0;
  long _limit;
  long* _reachedFlag;
  long _stepCounter = 15;
  long _stepCounterReset = 15;
};

QacTDRDecisionLimitI* QacDecisionLimit(QacZTRManagerI* m, QacDecisionPath* path, long limit, long* reachedFlag);

// One call of the repair search: from a path built from a solution
// (startFromPath nonzero) or from an empty path guided by a start solution.
QacZTRGoalI* QacCallTDRSearch(QacZTRManagerI* m, QacDecisionPath* path, long startFromPath,
                              QacTDRDecisionLimitI* limit);

// Control loops.
QacZTRGoalI* QacDRImproveCurrentPathLoop(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path);
QacZTRGoalI* QacDRImproveCurrentPath(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path,
                                     void* label);
QacZTRGoalI* QacDRImproveCurrentPathInternal(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path);
QacZTRGoalI* QacRepairPathLoop(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path);
QacZTRGoalI* QacRepairPath(QacZTRManagerI* m, QacDecisionPath* path, void* label);
QacZTRGoalI* QacRepairPathStubbornLoop(QacZTRManagerI* m, QacDecisionPath* path);
QacZTRGoalI* QacRepairPathStubborn(QacZTRManagerI* m, QacDecisionPath* path);

// Fail-to-label goals.
QacZTRGoalI* QacDRFailToLabel(QacZTRManagerI* m, void* label);
QacZTRGoalI* QacOrWithFailToLabel(QacZTRManagerI* m, QacZTRGoalI* g1, QacZTRGoalI* g2, void* label);
QacZTRGoalI* QacExecuteOrFailToLabel(QacZTRManagerI* m, QacZTRGoalI* g, void* label);

// Replay goals.
QacZTRGoalI* QacDRAddOrRemoveStartingAtGoal(QacZTRManagerI* m, QacDecisionPath* path, long start, void* label);
QacZTRGoalI* QacDRAddOrRemoveStartingAtGoalInternal(QacZTRManagerI* m, QacDecisionPath* path, long start,
                                                    void* label);
QacZTRGoalI* QacDRAddOrRemoveStartingAtGoalCheck(QacZTRManagerI* m, QacDecisionPath* path, long start, void* label);
QacZTRGoalI* QacDRPlayPathUpToSafeLevelAndAddOrRemoveGoal(QacZTRManagerI* m, QacDecisionPath* path, long level,
                                                          void* label);
QacZTRGoalI* QacPlayPathUpTo(QacZTRManagerI* m, QacDecisionPath* path, long n);
QacZTRGoalI* QacPlayPathNoFreezeUpTo(QacZTRManagerI* m, QacDecisionPath* path, long n);
QacZTRGoalI* QacDRPlayDecisionLeftBranch(QacZTRManagerI* m, QacDecisionPath* path, long pos);
QacZTRGoalI* QacDRPlayNegationOfDecisionRightBranch(QacZTRManagerI* m, QacDecisionPath* path, long pos);
QacZTRGoalI* QacDRSetlastFullyPropagatedLevel(QacZTRManagerI* m, QacDecisionPath* path, long level);
QacZTRGoalI* QacDRSetFirstChange(QacZTRManagerI* m, QacDecisionPath* path, long pos);
QacZTRGoalI* QacDRExecuteDecisionGoal(QacZTRManagerI* m, QacDecisionPath* path, long pos);
QacZTRGoalI* QacDRExecuteNegationOfDecisionGoal(QacZTRManagerI* m, QacDecisionPath* path, long pos);
QacZTRGoalI* QacDRStubbornAddStartingAtGoal(QacZTRManagerI* m, QacDecisionPath* path, long start);

// Extension goals.
QacZTRGoalI* QacDRExtendPath(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path);
QacZTRGoalI* QacDRExtendPathWithSol(QacZTRManagerI* m, QacDecisionPath* path);
QacZTRGoalI* QacDRextendPath1Step(QacZTRManagerI* m, QacDecisionPath* path, QacZTRIntVarI* var);
QacZTRGoalI* QacDRextendPath1StepDicho(QacZTRManagerI* m, QacDecisionPath* path, QacZTRIntVarI* var);
QacZTRGoalI* QacDRextendPath1StepWithValue(QacZTRManagerI* m, QacDecisionPath* path, QacZTRIntVarI* var,
                                           long value);
QacZTRGoalI* QacDRSetValueAndPush2(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path,
                                   long pos);
QacZTRGoalI* QacDRSetMinAndPush2(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path, long pos);
QacZTRGoalI* QacDRSetMaxAndPush2(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path, long pos);
QacZTRGoalI* QacDRRightBranch2(QacZTRManagerI* m, QacDecisionPath* path, long pos);
QacZTRGoalI* QacDRExtendPathStubborn(QacZTRManagerI* m, QacDecisionPath* path);
QacZTRGoalI* QacDichotomicExtend(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path, long pos);
QacZTRGoalI* QacDichotomicInstantiate(QacZTRManagerI* m, long index, QacZTRIntVarI* var, QacDecisionPath* path,
                                      long pos);
QacZTRGoalI* QacDRSetValueAndPush(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path, long pos,
                                  long mark);
QacZTRGoalI* QacDRRemoveValueAndPush(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path,
                                     long pos, long mark);
QacZTRGoalI* QacDRSetMinAndPush(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path, long pos,
                                long mark);
QacZTRGoalI* QacDRSetMaxAndPush(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path, long pos,
                                long mark);

// Sticky decisions of the stubborn mode.
QacZTRGoalI* QacDRTakeStickyDecision(QacZTRManagerI* m, QacDecisionPath* path, long pos);
QacZTRGoalI* QacDRStickyDecisionLeftBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d, long pos);
QacZTRGoalI* QacDRStickyDecisionRightBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d, long pos);
QacZTRGoalI* QacDRStickyInstantiateRightBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d, long pos);
QacZTRGoalI* QacDRNonStickyDecisionLeftBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d, long pos);
QacZTRGoalI* QacDRTryAfterFalseDecisionLeftBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d,
                                                  long pos);
QacZTRGoalI* QacDRTryAfterFalseDecisionRightBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d,
                                                   long pos);

// Generation goals. credit and count are owned by the caller.
QacZTRGoalI* QacDRGenerateWithoutConflict(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath* path,
                                          long& credit);
QacZTRGoalI* QacDRGenerateWithoutConflictInternal(QacZTRManagerI* m, QacZTRIntVarArray vars, long& credit,
                                                  void* label);
QacZTRGoalI* QacDRExecuteAsLeftBranchNoPush(QacZTRManagerI* m, QacTDRBranchI d);
QacZTRGoalI* QacDRExecuteNegationAsRightBranchNoPush(QacZTRManagerI* m, QacTDRBranchI d, long& credit);
QacZTRGoalI* QacDRExecuteAsLeftBranch(QacZTRManagerI* m, QacTDRBranchI d, long pos, QacDecisionPath* path);
QacZTRGoalI* QacDRExecuteNegationAsRightBranch(QacZTRManagerI* m, QacTDRBranchI d, long pos, QacDecisionPath* path,
                                               long& credit);
QacZTRGoalI* QacDRGenerateCheckTwoSolutions(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath* path,
                                            long offset, long& credit, long& count);
QacZTRGoalI* QacDRGenerateCheckTwoSolutionsInternal(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath* path,
                                                    long offset, long& credit, long& count, void* label);
QacZTRGoalI* QacDRGeneratePoint(QacZTRManagerI* m, QacZTRIntVarArray vars, long& credit);
QacZTRGoalI* QacDRInstantiatePoint(QacZTRManagerI* m, QacZTRIntVarI* var, long& credit);
QacZTRGoalI* QacDRboundedInstantiate(QacZTRManagerI* m, QacZTRIntVarI* var, long& credit);
QacZTRGoalI* QacDRInjectValues(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath* path, long offset);
QacZTRGoalI* QacDRInjectValue(QacZTRManagerI* m, QacZTRIntVarI* var, QacDecisionPath* path, long pos);
QacZTRGoalI* QacDRFindDecisionRightBranch(QacZTRManagerI* m, QacDecisionPath* path, long pos);
QacZTRGoalI* QacTDRIntVarSetValue(QacZTRManagerI* m, QacZTRIntVarI* var, long value);
QacZTRGoalI* QacDRGenerateObjAndRemainingVars(QacZTRManagerI* m, QacDecisionPath* path);
QacZTRGoalI* QacDRGenerateRemainingVars(QacZTRManagerI* m, QacDecisionPath* path);

// Goals playing the current conflict.
QacZTRGoalI* QacDRPlayCurrentCflt(QacZTRManagerI* m, QacDecisionPath* path);
QacZTRGoalI* QacDRaddCfltAndDec(QacZTRManagerI* m, QacDecisionPath* path, long lower, long k);
QacZTRGoalI* QacDRMakeConflict(QacZTRManagerI* m, QacDecisionPath* path);
