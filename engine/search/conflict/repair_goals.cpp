#include "engine/search/conflict/repair_goals.h"

#include <ostream>
#include <utility>

#include "engine/core/manager/manager.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/util/random.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/choosers.h"
#include "engine/search/phase_goal.h"
#include "engine/search/restart/restart_search.h"

namespace {

// Every goal of the repair search: its body and the text it displays
// without a name. Bodies capture plain values and pointers only: goals live
// on the manager's heap and are never destroyed one by one.
template <class F>
class QacDRGoalI : public QacZTRGoalI {
public:
  QacDRGoalI(QacZTRManagerI* m, const char* text, F body) : QacZTRGoalI(m), _text(text), _body(std::move(body)) {}
  QacZTRGoalI* execute() override { return _body(this); }
  void display(std::ostream& out) const override { displayWithDefault(out, _text); }

private:
  const char* _text;
  F _body;
};

template <class F>
QacZTRGoalI* MakeGoal(QacZTRManagerI* m, const char* text, F body) {
  return new (m) QacDRGoalI<F>(m, text, std::move(body));
}

long SplitValue(const QacZTRIntVarI* x) {
  const long lo = x->getMin(), hi = x->getMax();
  return (lo < 0 && 0 < hi) ? 0 : lo + (hi - lo) / 2;
}

// The smallest domain value not below min + r, r uniform in [0, max - min].
long RandomValue(QacZTRManagerI* m, const QacZTRIntVarI* x) {
  const long lo = x->getMin(), hi = x->getMax();
  const long v = lo + static_cast<long>(m->getRandom()->getInt(static_cast<uint64_t>(hi - lo) + 1));
  return x->isInDomain(v) ? v : x->getNextHigher(v);
}

// Records d at pos with mark 0, counts it and posts it through the path.
QacZTRGoalI* RecordAndPush(QacZTRManagerI* m, const char* text, QacTDRBranchI d, QacDecisionPath* path, long pos) {
  return MakeGoal(m, text, [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->setPath(pos, d, 0);
    ++path->_decisionCount;
    path->at(pos).addToSolver();
    return nullptr;
  });
}

// Posts d through its variable (uncounted) and records it: with mark 0
// first recorded then posted; otherwise the old position is marked 1, the
// decision posted, then recorded with `mark`.
QacZTRGoalI* PushWithMark(QacZTRManagerI* m, const char* text, QacTDRBranchI d, QacDecisionPath* path, long pos,
                          long mark) {
  return MakeGoal(m, text, [=](QacZTRGoalI*) -> QacZTRGoalI* {
    if (mark == 0) {
      path->setPath(pos, d, 0);
      d.addToSolver();
    } else {
      if (pos < path->_marks.getSize()) path->_marks[pos] = 1;
      d.addToSolver();
      path->setPath(pos, d, mark);
    }
    return nullptr;
  });
}

// A one-step extension: left records and posts the new decision; right its
// negation; both failing fail to the loop's label.
QacZTRGoalI* ExtendOneStep(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d) {
  const long pos = path->_length;
  path->_currentLevel = pos;
  path->_length = pos + 1;
  QacZTRGoalI* left = RecordAndPush(m, d.isEquality() ? "QacDRSetValueAndPush2" : "QacDRSetMaxAndPush2", d, path, pos);
  return QacOrWithFailToLabel(m, left, QacDRRightBranch2(m, path, pos), path->_failLabel);
}

// The unfixed decision variable to extend with: from a random start, the
// one with the fewest values (stopping at two) on a random bit 1, the first
// unfixed on 0; null when all are fixed.
QacZTRIntVarI* ChooseExtensionVar(QacDecisionPath* path) {
  const QacZTRIntVarArray vars = path->getVariables();
  const long n = vars.getImpl() ? vars._getSize() : 0;
  if (n == 0) return nullptr;
  QacZTRRandomI* random = path->getRandom();
  const long r = static_cast<long>(random->getInt(static_cast<uint64_t>(n)));
  const bool smallest = random->getBits(1) != 0;
  QacZTRIntVarI* best = nullptr;
  for (long i = 0; i < n; ++i) {
    QacZTRIntVarI* x = vars[(r + i) % n];
    if (x->isBound()) continue;
    if (!smallest) return x;
    if (!best || x->getSize() < best->getSize()) best = x;
    if (best->getSize() == 2) break;
  }
  return best;
}

}  // namespace

// --- the limit and the entry goal ---

long QacTDRDecisionLimitI::check() const {
  const long reached = _decisionPath->_decisionCount >= _startDecisions + _limit ||
                       _manager->getNumberOfFails() >= _startFails + _limit || _stepCounter <= 0;
  if (_reachedFlag) *_reachedFlag = reached;
  return reached;
}

void QacTDRDecisionLimitI::init() {
  _stepCounter = _stepCounterReset;
  _startDecisions = _decisionPath->_decisionCount;
  _startFails = _manager->getNumberOfFails();
}

void QacTDRDecisionLimitI::display(std::ostream& out) const { out << "QacTDRDecisionLimit"; }

QacTDRDecisionLimitI* QacDecisionLimit(QacZTRManagerI* m, QacDecisionPath* path, long limit, long* reachedFlag) {
  return new (m) QacTDRDecisionLimitI(m, path, limit, reachedFlag);
}

QacZTRGoalI* QacCallTDRSearch(QacZTRManagerI* m, QacDecisionPath* path, long startFromPath,
                              QacTDRDecisionLimitI* limit) {
  return MakeGoal(m, "QacCallTDRSearch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->watchConflictsDuringCall();
    path->reset();
    path->setDecisionLimit(limit);
    path->_startFromPath = startFromPath;
    if (startFromPath)
      path->setStartingPath();
    else
      path->setInitialSolution();
    return QacLimitSearch(QacDRImproveCurrentPathLoop(m, nullptr, path), QacSearchLimit(limit));
  });
}

// --- control loops ---

QacZTRGoalI* QacDRImproveCurrentPathLoop(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path) {
  return MakeGoal(m, "QacDRImproveCurrentPathLoop", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    return QacOr(QacDRImproveCurrentPath(m, nullptr, path, self), QacAnd(QacDRMakeConflict(m, path), self), self);
  });
}

QacZTRGoalI* QacDRImproveCurrentPath(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path,
                                     void* label) {
  return MakeGoal(m, "QacDRImproveCurrentPath", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    return QacAnd(QacDRImproveCurrentPathInternal(m, phase, path),
                  QacExecuteOrFailToLabel(m, QacDRGenerateObjAndRemainingVars(m, path), label));
  });
}

QacZTRGoalI* QacDRImproveCurrentPathInternal(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path) {
  return MakeGoal(m, "QacDRImproveCurrentPathInternal", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    path->_failLabel = self;
    return QacOr(QacAnd(QacDRAddOrRemoveStartingAtGoal(m, path, 0, self), QacDRExtendPath(m, phase, path)),
                 QacRepairPathLoop(m, phase, path), self);
  });
}

QacZTRGoalI* QacRepairPathLoop(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path) {
  return MakeGoal(m, "QacRepairPathLoop", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    path->_failLabel = self;
    return QacOr(QacAnd(QacRepairPath(m, path, self), QacDRExtendPath(m, phase, path)), self, self);
  });
}

QacZTRGoalI* QacRepairPath(QacZTRManagerI* m, QacDecisionPath* path, void* label) {
  return MakeGoal(m, "QacRepairPath", [=](QacZTRGoalI*) { return path->repairPath(label); });
}

QacZTRGoalI* QacRepairPathStubbornLoop(QacZTRManagerI* m, QacDecisionPath* path) {
  return MakeGoal(m, "QacRepairPathStubbornLoop", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    path->_failLabel = self;
    return QacOr(QacAnd(QacRepairPathStubborn(m, path), QacDRExtendPathStubborn(m, path)), self, self);
  });
}

QacZTRGoalI* QacRepairPathStubborn(QacZTRManagerI* m, QacDecisionPath* path) {
  return MakeGoal(m, "QacRepairPathStubborn", [=](QacZTRGoalI*) { return path->repairPathStubborn(); });
}

// --- fail to label ---

QacZTRGoalI* QacDRFailToLabel(QacZTRManagerI* m, void* label) {
  return MakeGoal(m, "QacDRFailToLabel", [=](QacZTRGoalI*) -> QacZTRGoalI* { m->silentFail(label); });
}

QacZTRGoalI* QacOrWithFailToLabel(QacZTRManagerI* m, QacZTRGoalI* g1, QacZTRGoalI* g2, void* label) {
  return MakeGoal(m, "QacOrWithFailToLabel", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    return QacOr(g1, QacOr(g2, QacDRFailToLabel(m, label)));
  });
}

QacZTRGoalI* QacExecuteOrFailToLabel(QacZTRManagerI* m, QacZTRGoalI* g, void* label) {
  return MakeGoal(m, "QacExecuteOrFailToLabel",
                  [=](QacZTRGoalI*) -> QacZTRGoalI* { return QacOr(g, QacDRFailToLabel(m, label)); });
}

// --- replay ---

QacZTRGoalI* QacDRAddOrRemoveStartingAtGoal(QacZTRManagerI* m, QacDecisionPath* path, long start, void* label) {
  return MakeGoal(m, "QacDRAddOrRemoveStartingAtGoal", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    return QacOr(QacDRAddOrRemoveStartingAtGoalInternal(m, path, start, label), QacDRFailToLabel(m, label));
  });
}

QacZTRGoalI* QacDRAddOrRemoveStartingAtGoalInternal(QacZTRManagerI* m, QacDecisionPath* path, long start,
                                                    void* label) {
  return MakeGoal(m, "QacDRAddOrRemoveStartingAtGoalInternal",
                  [=](QacZTRGoalI*) { return path->addOrRemoveStartingAt(start, label); });
}

QacZTRGoalI* QacDRAddOrRemoveStartingAtGoalCheck(QacZTRManagerI* m, QacDecisionPath* path, long start, void* label) {
  return MakeGoal(m, "QacDRAddOrRemoveStartingAtGoalCheck",
                  [=](QacZTRGoalI*) { return QacDRAddOrRemoveStartingAtGoal(m, path, start, label); });
}

QacZTRGoalI* QacDRPlayPathUpToSafeLevelAndAddOrRemoveGoal(QacZTRManagerI* m, QacDecisionPath* path, long level,
                                                          void* label) {
  return MakeGoal(m, "QacDRPlayPathUpToSafeLevelAndAddOrRemoveGoal", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    return QacOr(QacAnd(QacPlayPathUpTo(m, path, level), QacDRAddOrRemoveStartingAtGoal(m, path, level + 1, label)),
                 QacDRAddOrRemoveStartingAtGoalCheck(m, path, 0, label));
  });
}

QacZTRGoalI* QacPlayPathUpTo(QacZTRManagerI* m, QacDecisionPath* path, long n) {
  return MakeGoal(m, "QacPlayPathUpTo", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->playPathUpTo(n);
    return nullptr;
  });
}

QacZTRGoalI* QacPlayPathNoFreezeUpTo(QacZTRManagerI* m, QacDecisionPath* path, long n) {
  return MakeGoal(m, "QacPlayPathNoFreezeUpTo", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->playPathNoFreezeUpTo(n);
    return nullptr;
  });
}

QacZTRGoalI* QacDRPlayDecisionLeftBranch(QacZTRManagerI* m, QacDecisionPath* path, long pos) {
  return MakeGoal(m, "QacDRPlayDecisionLeftBranch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    ++path->_decisionCount;
    path->at(pos).addToSolver();
    path->_marks[pos] = 0;
    return nullptr;
  });
}

QacZTRGoalI* QacDRPlayNegationOfDecisionRightBranch(QacZTRManagerI* m, QacDecisionPath* path, long pos) {
  return MakeGoal(m, "QacDRPlayNegationOfDecisionRightBranch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->_marks[pos] = 1;
    path->_currentLevel = pos;
    ++path->_decisionCount;
    path->at(pos).addNegationToSolver();
    path->at(pos).negateItself();
    return nullptr;
  });
}

QacZTRGoalI* QacDRSetlastFullyPropagatedLevel(QacZTRManagerI* m, QacDecisionPath* path, long level) {
  return MakeGoal(m, "QacDRSetlastFullyPropagatedLevel", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->_lastFullyPropagatedLevel.setValue(m, level);
    return nullptr;
  });
}

QacZTRGoalI* QacDRSetFirstChange(QacZTRManagerI* m, QacDecisionPath* path, long pos) {
  return MakeGoal(m, "QacDRSetFirstChange", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->_firstChange = pos;
    return nullptr;
  });
}

QacZTRGoalI* QacDRExecuteDecisionGoal(QacZTRManagerI* m, QacDecisionPath* path, long pos) {
  return MakeGoal(m, "QacDRExecuteDecisionGoal", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    ++path->_decisionCount;
    path->at(pos).addToSolver();
    return nullptr;
  });
}

QacZTRGoalI* QacDRExecuteNegationOfDecisionGoal(QacZTRManagerI* m, QacDecisionPath* path, long pos) {
  return MakeGoal(m, "QacDRExecuteNegationOfDecisionGoal", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    ++path->_decisionCount;
    path->at(pos).addNegationToSolver();
    return nullptr;
  });
}

QacZTRGoalI* QacDRStubbornAddStartingAtGoal(QacZTRManagerI* m, QacDecisionPath* path, long start) {
  return MakeGoal(m, "QacDRStubbornAddStartingAtGoal",
                  [=](QacZTRGoalI*) { return path->stubbornAddOrRemoveStartingAt(start); });
}

// --- extension ---

QacZTRGoalI* QacDRExtendPath(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path) {
  return MakeGoal(m, "QacDRExtendPath", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    if (path->_startFromPath == 0 && path->_startSolution) return QacDRExtendPathWithSol(m, path);
    if (phase) {
      const long idx = phase->getVarChooser()->select();
      if (idx < 0) return nullptr;
      return QacAnd(QacDRextendPath1StepDicho(m, path, phase->getVars()[idx]), self);
    }
    QacZTRIntVarI* x = ChooseExtensionVar(path);
    if (!x) return nullptr;
    QacZTRGoalI* step = x->getSize() <= 30 ? QacDRextendPath1Step(m, path, x) : QacDRextendPath1StepDicho(m, path, x);
    return QacAnd(step, self);
  });
}

QacZTRGoalI* QacDRExtendPathWithSol(QacZTRManagerI* m, QacDecisionPath* path) {
  return MakeGoal(m, "QacDRExtendPathWithSol", [=](QacZTRGoalI* self) { return path->extendPathWithSol(self); });
}

QacZTRGoalI* QacDecisionPath::extendPathWithSol(QacZTRGoalI* self) {
  QacZTRManagerI* m = _manager;
  const QacZTRIntVarArray vars = getVariables();
  const long n = vars.getImpl() ? vars._getSize() : 0;
  if (n == 0) return nullptr;
  const long r = static_cast<long>(getRandom()->getInt(static_cast<uint64_t>(n)));
  QacZTRIntVarI* withValue = nullptr;
  long value = 0;
  QacZTRIntVarI* without = nullptr;
  for (long i = 0; i < n; ++i) {
    const long k = (r + i) % n;
    QacZTRIntVarI* x = vars[k];
    if (x->isBound()) continue;
    const long v = _startSolution->getValue(k);
    if (v != QacRestartPool::Unfixed && x->isInDomain(v)) {
      if (!withValue || x->getSize() < withValue->getSize()) {
        withValue = x;
        value = v;
      }
      if (withValue->getSize() == 2) break;
    } else if (!withValue && (!without || x->getSize() < without->getSize())) {
      without = x;
    }
  }
  if (withValue) return QacAnd(QacDRextendPath1StepWithValue(m, this, withValue, value), self);
  if (without) {
    QacZTRGoalI* step = without->getSize() <= 30 ? QacDRextendPath1Step(m, this, without)
                                                 : QacDRextendPath1StepDicho(m, this, without);
    return QacAnd(step, self);
  }
  return nullptr;
}

QacZTRGoalI* QacDRextendPath1Step(QacZTRManagerI* m, QacDecisionPath* path, QacZTRIntVarI* var) {
  return MakeGoal(m, "QacDRextendPath1Step", [=](QacZTRGoalI*) {
    return ExtendOneStep(m, path, QacTDRBranchI(QacTDRBranchI::Equal, var, var->getMin()));
  });
}

QacZTRGoalI* QacDRextendPath1StepDicho(QacZTRManagerI* m, QacDecisionPath* path, QacZTRIntVarI* var) {
  return MakeGoal(m, "QacDRextendPath1StepDicho", [=](QacZTRGoalI*) {
    return ExtendOneStep(m, path, QacTDRBranchI(QacTDRBranchI::LessOrEqual, var, SplitValue(var)));
  });
}

QacZTRGoalI* QacDRextendPath1StepWithValue(QacZTRManagerI* m, QacDecisionPath* path, QacZTRIntVarI* var,
                                           long value) {
  return MakeGoal(m, "QacDRextendPath1StepWithValue", [=](QacZTRGoalI*) {
    return ExtendOneStep(m, path, QacTDRBranchI(QacTDRBranchI::Equal, var, value));
  });
}

QacZTRGoalI* QacDRSetValueAndPush2(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path,
                                   long pos) {
  return RecordAndPush(m, "QacDRSetValueAndPush2", QacTDRBranchI(QacTDRBranchI::Equal, var, value), path, pos);
}

QacZTRGoalI* QacDRSetMinAndPush2(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path, long pos) {
  return RecordAndPush(m, "QacDRSetMinAndPush2", QacTDRBranchI(QacTDRBranchI::GreaterOrEqual, var, value), path,
                       pos);
}

QacZTRGoalI* QacDRSetMaxAndPush2(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path, long pos) {
  return RecordAndPush(m, "QacDRSetMaxAndPush2", QacTDRBranchI(QacTDRBranchI::LessOrEqual, var, value), path, pos);
}

QacZTRGoalI* QacDRRightBranch2(QacZTRManagerI* m, QacDecisionPath* path, long pos) {
  return MakeGoal(m, "QacDRRightBranch2", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->_marks[pos] = 1;
    ++path->_decisionCount;
    path->at(pos).addNegationToSolver();
    path->at(pos).negateItself();
    return nullptr;
  });
}

QacZTRGoalI* QacDRExtendPathStubborn(QacZTRManagerI* m, QacDecisionPath* path) {
  return MakeGoal(m, "QacDRExtendPathStubborn", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    QacZTRIntVarI* x = ChooseExtensionVar(path);
    if (!x) return nullptr;
    QacTDRBranchI d;
    if (x->getSize() <= 20) {
      d = QacTDRBranchI(QacTDRBranchI::Equal, x, RandomValue(m, x));
    } else {
      const long v = SplitValue(x);
      d = m->getRandom()->getBits(1) ? QacTDRBranchI(QacTDRBranchI::Greater, x, v)
                                     : QacTDRBranchI(QacTDRBranchI::LessOrEqual, x, v);
    }
    const long pos = path->_length;
    path->_currentLevel = pos;
    path->_length = pos + 1;
    path->setPath(pos, d, 0);
    return QacAnd(QacDRStubbornAddStartingAtGoal(m, path, pos), self);
  });
}

QacZTRGoalI* QacDichotomicExtend(QacZTRManagerI* m, QacSearchPhaseGoalI* phase, QacDecisionPath* path, long pos) {
  return MakeGoal(m, "QacDichotomicExtend", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    const long idx = phase->getVarChooser()->select();
    if (idx < 0) return nullptr;
    return QacAnd(QacDichotomicInstantiate(m, idx, phase->getVars()[idx], path, pos),
                  QacDichotomicExtend(m, phase, path, pos + 1));
  });
}

QacZTRGoalI* QacDichotomicInstantiate(QacZTRManagerI* m, long, QacZTRIntVarI* var, QacDecisionPath* path, long pos) {
  return MakeGoal(m, "QacDichotomicInstantiate", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    if (var->isBound()) return nullptr;
    const long lo = var->getMin(), hi = var->getMax();
    const long split = (lo < 0 && 0 < hi) ? 1 : lo + (hi - lo) / 2 + 1;
    path->_length = pos + 1;
    return QacOr(QacDRSetMaxAndPush(m, var, split - 1, path, pos, 0), QacDRSetMinAndPush(m, var, split, path, pos, 1));
  });
}

QacZTRGoalI* QacDRSetValueAndPush(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path, long pos,
                                  long mark) {
  return PushWithMark(m, "QacDRSetValueAndPush", QacTDRBranchI(QacTDRBranchI::Equal, var, value), path, pos, mark);
}

QacZTRGoalI* QacDRRemoveValueAndPush(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path,
                                     long pos, long mark) {
  return PushWithMark(m, "QacDRRemoveValueAndPush", QacTDRBranchI(QacTDRBranchI::NotEqual, var, value), path, pos,
                      mark);
}

QacZTRGoalI* QacDRSetMinAndPush(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path, long pos,
                                long mark) {
  return PushWithMark(m, "QacDRSetMinAndPush", QacTDRBranchI(QacTDRBranchI::GreaterOrEqual, var, value), path, pos,
                      mark);
}

QacZTRGoalI* QacDRSetMaxAndPush(QacZTRManagerI* m, QacZTRIntVarI* var, long value, QacDecisionPath* path, long pos,
                                long mark) {
  return PushWithMark(m, "QacDRSetMaxAndPush", QacTDRBranchI(QacTDRBranchI::LessOrEqual, var, value), path, pos,
                      mark);
}

// --- sticky decisions ---

namespace {
void SetStack(QacDecisionPath* path, long pos, const QacTDRBranchI& d) {
  path->_stack.useIndex(pos, QacTDRBranchI());
  path->_stack[pos] = d;
}
}  // namespace

QacZTRGoalI* QacDRTakeStickyDecision(QacZTRManagerI* m, QacDecisionPath* path, long pos) {
  return MakeGoal(m, "QacDRTakeStickyDecision", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    const QacTDRBranchI d = path->at(pos);
    QacZTRGoalI* right = d.isEquality() ? QacDRStickyInstantiateRightBranch(m, path, d, pos)
                                        : QacDRStickyDecisionRightBranch(m, path, d, pos);
    return QacOr(QacDRStickyDecisionLeftBranch(m, path, d, pos), right);
  });
}

QacZTRGoalI* QacDRStickyDecisionLeftBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d, long pos) {
  return MakeGoal(m, "QacDRStickyDecisionLeftBranch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    d.addToSolver();
    path->whenAddStickyBranch(pos);
    SetStack(path, pos, d);
    return nullptr;
  });
}

QacZTRGoalI* QacDRStickyDecisionRightBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d, long pos) {
  return MakeGoal(m, "QacDRStickyDecisionRightBranch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->hasBacktrackedToDepth(pos);
    path->whenAddNonStickyBranch(pos);
    path->decreaseAndCheckStubbornCredit();
    QacTDRBranchI negation = d;
    negation.negateItself();
    negation.addToSolver();
    SetStack(path, pos, negation);
    return nullptr;
  });
}

QacZTRGoalI* QacDRStickyInstantiateRightBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d, long pos) {
  return MakeGoal(m, "QacDRStickyInstantiateRightBranch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->hasBacktrackedToDepth(pos);
    path->whenAddNonStickyBranch(pos);
    if (path->_stubbornCredit < 1) m->silentFail(path->_failLabel);
    --path->_stubbornCredit;
    QacZTRIntVarI* x = d.getVar();
    x->removeValue(d.getValue());
    if (x->getSize() > 1) {
      const QacTDRBranchI next(QacTDRBranchI::Equal, x, RandomValue(m, x));
      return QacOr(QacDRNonStickyDecisionLeftBranch(m, path, next, pos),
                   QacDRStickyInstantiateRightBranch(m, path, next, pos));
    }
    SetStack(path, pos, QacTDRBranchI(QacTDRBranchI::Equal, x, x->getMin()));
    return nullptr;
  });
}

QacZTRGoalI* QacDRNonStickyDecisionLeftBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d, long pos) {
  return MakeGoal(m, "QacDRNonStickyDecisionLeftBranch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    d.addToSolver();
    SetStack(path, pos, d);
    return nullptr;
  });
}

QacZTRGoalI* QacDRTryAfterFalseDecisionLeftBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d,
                                                  long pos) {
  return MakeGoal(m, "QacDRTryAfterFalseDecisionLeftBranch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    d.addToSolver();
    path->setPath(pos, d, 0);
    return nullptr;
  });
}

QacZTRGoalI* QacDRTryAfterFalseDecisionRightBranch(QacZTRManagerI* m, QacDecisionPath* path, QacTDRBranchI d,
                                                   long pos) {
  return MakeGoal(m, "QacDRTryAfterFalseDecisionRightBranch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    QacZTRIntVarI* x = d.getVar();
    x->removeValue(d.getValue());
    if (x->getSize() < 2) {
      path->setPath(pos, QacTDRBranchI(QacTDRBranchI::Equal, x, x->getMin()), 0);
      return nullptr;
    }
    const QacTDRBranchI next(QacTDRBranchI::Equal, x, RandomValue(m, x));
    return QacOr(QacDRTryAfterFalseDecisionLeftBranch(m, path, next, pos),
                 QacDRTryAfterFalseDecisionRightBranch(m, path, next, pos));
  });
}

// --- generation ---

QacZTRGoalI* QacDRGenerateWithoutConflict(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath*,
                                          long& credit) {
  long* c = &credit;
  return MakeGoal(m, "QacDRGenerateWithoutConflict", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    return QacOr(QacDRGenerateWithoutConflictInternal(m, vars, *c, self), QacGoalFailAux(m), self);
  });
}

QacZTRGoalI* QacDRGenerateWithoutConflictInternal(QacZTRManagerI* m, QacZTRIntVarArray vars, long& credit,
                                                  void* label) {
  long* c = &credit;
  return MakeGoal(m, "QacDRGenerateWithoutConflictInternal", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    if (*c <= 0) m->silentFail(label);
    const QacTDRBranchI d = QacChooseDecision(m->getRandom(), vars);
    if (d.isNop()) return nullptr;
    return QacAnd(QacOr(QacDRExecuteAsLeftBranchNoPush(m, d), QacDRExecuteNegationAsRightBranchNoPush(m, d, *c)),
                  self);
  });
}

QacZTRGoalI* QacDRExecuteAsLeftBranchNoPush(QacZTRManagerI* m, QacTDRBranchI d) {
  return MakeGoal(m, "QacDRExecuteAsLeftBranchNoPush", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    d.addToSolver();
    return nullptr;
  });
}

QacZTRGoalI* QacDRExecuteNegationAsRightBranchNoPush(QacZTRManagerI* m, QacTDRBranchI d, long& credit) {
  long* c = &credit;
  return MakeGoal(m, "QacDRExecuteNegationAsRightBranchNoPush", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    --*c;
    d.addNegationToSolver();
    return nullptr;
  });
}

QacZTRGoalI* QacDRExecuteAsLeftBranch(QacZTRManagerI* m, QacTDRBranchI d, long pos, QacDecisionPath* path) {
  return MakeGoal(m, "QacDRExecuteAsLeftBranch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->_conflictStack.useIndex(pos, QacTDRBranchI());
    path->_conflictStack[pos] = d;
    path->_conflictStackMarks.useIndex(pos, 1);
    path->_conflictStackMarks[pos] = 1;
    d.addToSolver();
    return nullptr;
  });
}

QacZTRGoalI* QacDRExecuteNegationAsRightBranch(QacZTRManagerI* m, QacTDRBranchI d, long pos, QacDecisionPath* path,
                                               long& credit) {
  long* c = &credit;
  return MakeGoal(m, "QacDRExecuteNegationAsRightBranch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    --*c;
    path->_conflictStackMarks.useIndex(pos, 1);
    path->_conflictStackMarks[pos] = 0;
    d.addNegationToSolver();
    return nullptr;
  });
}

QacZTRGoalI* QacDRGenerateCheckTwoSolutions(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath* path,
                                            long offset, long& credit, long& count) {
  long* c = &credit;
  long* k = &count;
  return MakeGoal(m, "QacDRGenerateCheckTwoSolutions", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    return QacOr(QacDRGenerateCheckTwoSolutionsInternal(m, vars, path, offset, *c, *k, self), QacGoalFailAux(m),
                 self);
  });
}

QacZTRGoalI* QacDRGenerateCheckTwoSolutionsInternal(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath* path,
                                                    long offset, long& credit, long& count, void* label) {
  long* c = &credit;
  long* k = &count;
  return MakeGoal(m, "QacDRGenerateCheckTwoSolutionsInternal", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    if (*c <= 0) m->silentFail(label);
    const QacTDRBranchI d = QacChooseDecision(m->getRandom(), vars);
    if (!d.isNop())
      return QacAnd(QacOr(QacDRExecuteAsLeftBranchNoPush(m, d), QacDRExecuteNegationAsRightBranchNoPush(m, d, *c)),
                    self);
    if (*k) {
      *k = 2;
      return nullptr;
    }
    *k = 1;
    for (long i = 0; i < vars._getSize(); ++i)
      path->setPath(offset + i, QacTDRBranchI::Equal, vars[i], vars[i]->getMin(), 0);
    *c += 1000;
    m->silentFail();
  });
}

QacZTRGoalI* QacDRGeneratePoint(QacZTRManagerI* m, QacZTRIntVarArray vars, long& credit) {
  long* c = &credit;
  return MakeGoal(m, "QacDRGeneratePoint", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    if (*c <= 0) m->silentFail();
    const long n = vars._getSize();
    QacZTRIntVarI* best = nullptr;
    for (long i = 0; i < n; ++i) {
      QacZTRIntVarI* x = vars[i];
      if (x->getSize() <= 1) continue;
      if (!best || x->getSize() < best->getSize() ||
          (x->getSize() == best->getSize() && m->getRandom()->getInt(static_cast<uint64_t>(n - 1 - i)) > 0))
        best = x;
    }
    if (!best) return nullptr;
    return QacAnd(QacDRInstantiatePoint(m, best, *c), self);
  });
}

QacZTRGoalI* QacDRInstantiatePoint(QacZTRManagerI* m, QacZTRIntVarI* var, long& credit) {
  long* c = &credit;
  return MakeGoal(m, "QacDRInstantiatePoint", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    if (*c < 1) m->silentFail();
    --*c;
    if (var->isBound()) return nullptr;
    const long v = RandomValue(m, var);
    return QacOr(QacTDRIntVarSetValue(m, var, v),
                 QacAnd(MakeGoal(m, "QacDRRemoveValue", [=](QacZTRGoalI*) -> QacZTRGoalI* {
                          var->removeValue(v);
                          return nullptr;
                        }),
                        self));
  });
}

QacZTRGoalI* QacDRboundedInstantiate(QacZTRManagerI* m, QacZTRIntVarI* var, long& credit) {
  long* c = &credit;
  return MakeGoal(m, "QacDRboundedInstantiate", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
    if (var->isBound()) return nullptr;
    if (*c == 0) m->fail();
    --*c;
    const long v = var->getMin();
    return QacOr(QacTDRIntVarSetValue(m, var, v), QacAnd(MakeGoal(m, "QacRemoveValue", [=](QacZTRGoalI*) -> QacZTRGoalI* {
                                                           var->removeValue(v);
                                                           return nullptr;
                                                         }),
                                                         self));
  });
}

QacZTRGoalI* QacDRInjectValues(QacZTRManagerI* m, QacZTRIntVarArray vars, QacDecisionPath* path, long offset) {
  return MakeGoal(m, "QacDRInjectValues", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    for (long i = 0; i < vars._getSize(); ++i)
      path->setPath(offset + i, QacTDRBranchI::Equal, vars[i], vars[i]->getMin(), 0);
    return nullptr;
  });
}

QacZTRGoalI* QacDRInjectValue(QacZTRManagerI* m, QacZTRIntVarI* var, QacDecisionPath* path, long pos) {
  return MakeGoal(m, "QacDRInjectValue", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->setPath(pos, QacTDRBranchI::Equal, var, var->getMin(), 0);
    return nullptr;
  });
}

QacZTRGoalI* QacDRFindDecisionRightBranch(QacZTRManagerI* m, QacDecisionPath* path, long pos) {
  // The credit of the instantiation lives as long as the goals made here.
  long* counter = static_cast<long*>(m->allocate(sizeof(long)));
  return MakeGoal(m, "QacDRFindDecisionRightBranch", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    const QacTDRBranchI d = path->at(pos);
    QacZTRIntVarI* x = d.getVar();
    if (d.isEquality() && x->getSize() > 2) {
      path->_marks[pos] = 0;
      path->_currentLevel = pos;
      *counter = 30;
      return QacAnd(QacDRExecuteNegationOfDecisionGoal(m, path, pos), QacDRInstantiatePoint(m, x, *counter),
                    QacDRInjectValue(m, x, path, pos));
    }
    // Otherwise the decision's negation replaces it, as a right branch.
    return QacDRPlayNegationOfDecisionRightBranch(m, path, pos);
  });
}

QacZTRGoalI* QacTDRIntVarSetValue(QacZTRManagerI* m, QacZTRIntVarI* var, long value) {
  return MakeGoal(m, "QacTDRIntVarSetValue", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    var->setValue(value);
    return nullptr;
  });
}

QacZTRGoalI* QacDRGenerateObjAndRemainingVars(QacZTRManagerI* m, QacDecisionPath* path) {
  return MakeGoal(m, "QacDRGenerateObjAndRemainingVars", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    QacRestartSearch* search = path->getRestartSearch();
    QacZTRIntExpI* objective = search ? search->getHost()->getObjectiveExpr() : nullptr;
    QacZTRGoalI* objectiveGoal = nullptr;
    if (objective) {
      // Smallest objective value first, as the minimisation form asks.
      objectiveGoal = MakeGoal(m, "QacInstantiateObjective", [=](QacZTRGoalI* self) -> QacZTRGoalI* {
        if (objective->isBound()) return nullptr;
        const long v = objective->getMin();
        return QacOr(MakeGoal(m, "QacSetObjective", [=](QacZTRGoalI*) -> QacZTRGoalI* {
                       objective->setValue(v);
                       return nullptr;
                     }),
                     QacAnd(MakeGoal(m, "QacRaiseObjective", [=](QacZTRGoalI*) -> QacZTRGoalI* {
                              objective->setMin(v + 1);
                              return nullptr;
                            }),
                            self));
      });
    }
    return QacAnd(objectiveGoal, QacDRGenerateRemainingVars(m, path));
  });
}

QacZTRGoalI* QacDRGenerateRemainingVars(QacZTRManagerI* m, QacDecisionPath* path) {
  return MakeGoal(m, "QacDRGenerateRemainingVars", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->setRemainingVars();
    return nullptr;
  });
}

// --- playing the current conflict ---

QacZTRGoalI* QacDRPlayCurrentCflt(QacZTRManagerI* m, QacDecisionPath* path) {
  return MakeGoal(m, "QacDRPlayCurrentCflt", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->playCurrentConflict();
    return nullptr;
  });
}

QacZTRGoalI* QacDRaddCfltAndDec(QacZTRManagerI* m, QacDecisionPath* path, long, long k) {
  return MakeGoal(m, "QacDRaddCfltAndDec", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->playCurrentConflictAndPathUpTo(k);
    return nullptr;
  });
}

QacZTRGoalI* QacDRMakeConflict(QacZTRManagerI* m, QacDecisionPath* path) {
  return MakeGoal(m, "QacDRMakeConflict", [=](QacZTRGoalI*) -> QacZTRGoalI* {
    path->makeConflictWithCurrentPath();
    return nullptr;
  });
}
