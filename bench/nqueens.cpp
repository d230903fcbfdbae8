// links: kal_engine
// Counts the solutions of n-queens (n = 10, 12) with the engine: one
// all-different over the queens and one over each diagonal family, and a
// plain depth-first enumeration (first unfixed queen, smallest value, then
// its removal), with a hand-written labelling goal, with the engine's
// generate goal and with a search phase without rules (the same order
// through the variable and value choosers). Prints time and
// propagations per second next to Gecode's time for the same model through
// minizinc, and the ratio.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/alldiff/alldiff.h"
#include "engine/core/manager/goals.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/search.h"
#include "engine/core/vars/int_handles.h"
#include "engine/core/views/offset_views.h"
#include "engine/search/choosers.h"
#include "engine/search/engine_state.h"
#include "engine/search/filters.h"
#include "engine/search/int_goals.h"
#include "engine/search/phase_goal.h"

namespace {

// Fixes x to v.
class SetValueGoal : public QacZTRGoalI {
public:
  SetValueGoal(QacZTRManagerI* m, QacZTRIntVarI* x, long v) : QacZTRGoalI(m), _x(x), _v(v) {}
  QacZTRGoalI* execute() override {
    _x->setValue(_v);
    return nullptr;
  }

private:
  QacZTRIntVarI* _x;
  long _v;
};

class RemoveValueGoal : public QacZTRGoalI {
public:
  RemoveValueGoal(QacZTRManagerI* m, QacZTRIntVarI* x, long v) : QacZTRGoalI(m), _x(x), _v(v) {}
  QacZTRGoalI* execute() override {
    _x->removeValue(_v);
    return nullptr;
  }

private:
  QacZTRIntVarI* _x;
  long _v;
};

// The first unfixed variable takes its smallest value, or loses it.
class LabelGoal : public QacZTRGoalI {
public:
  LabelGoal(QacZTRManagerI* m, QacZTRIntVarI** vars, long n) : QacZTRGoalI(m), _vars(vars), _n(n) {}
  QacZTRGoalI* execute() override {
    long i = 0;
    while (i < _n && _vars[i]->isBound()) ++i;
    if (i == _n) return nullptr;
    QacZTRIntVarI* x = _vars[i];
    const long v = x->getMin();
    QacZTRAllocationStack* heap = _manager->getHeap();
    return QacOr(QacAnd(new (heap) SetValueGoal(_manager, x, v), this),
                 QacAnd(new (heap) RemoveValueGoal(_manager, x, v), this));
  }

private:
  QacZTRIntVarI** _vars;
  long _n;
};

struct Result {
  long solutions = 0;
  double seconds = 0;
  long propagations = 0;
  long fails = 0;
};

Result RunEngine(long n, int kind) {
  QacZTRManagerI m(1, nullptr);
  m._editMode = 0;
  std::vector<QacZTRIntVarI*> q(n), up(n), down(n);
  for (long i = 0; i < n; ++i) {
    q[i] = QacZTRNewIntVar(&m, 1, n, nullptr);
    up[i] = QacBuildIntAddVarI(&m, q[i], i, nullptr);
    down[i] = QacBuildIntAddVarI(&m, q[i], -i, nullptr);
  }
  const auto start = std::chrono::steady_clock::now();
  m.add(QacAllDiff(&m, n, q.data(), 1), nullptr);
  m.add(QacAllDiff(&m, n, up.data(), 1), nullptr);
  m.add(QacAllDiff(&m, n, down.data(), 1), nullptr);
  QacGoalEngineState state(&m);
  QacZTRGoalI* goal;
  QacZTRIntVarArray vars;
  vars._ctor(&m, n);
  for (long i = 0; i < n; ++i) vars[i] = q[i];
  if (kind == 1) {
    goal = QacGenerate(vars, QacChooseFirstUnboundInt);
  } else if (kind == 2) {
    QacZTRExtArray<QacIntVarFilter*> noVarRule(state.getAllocator());
    QacZTRExtArray<QacIntValueFilter*> noValueRule(state.getAllocator());
    auto* varChooser = QacNewPersistent<QacVarChooserI>(&state, &state, nullptr, vars,
                                                        QacFixedFirstFilter(&state, vars), noVarRule);
    auto* valueChooser = QacNewPersistent<QacValueChooserI>(&state, &state, nullptr, vars, noValueRule);
    goal = QacNewPersistent<QacSearchPhaseGoalI>(&state, &state, vars, varChooser, nullptr, valueChooser);
  } else {
    goal = new (m.getHeap()) LabelGoal(&m, q.data(), n);
  }
  QacZTRSearchI* search = m.startSearch(goal);
  Result r;
  while (search->next()) ++r.solutions;
  search->endSearch();
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.propagations = m.getNumberOfPropagations();
  r.fails = m.getNumberOfFails();
  return r;
}

// The same model for minizinc, written here.
const char* MiniZincModel =
    "int: n;\n"
    "array[1..n] of var 1..n: q;\n"
    "include \"alldifferent.mzn\";\n"
    "constraint alldifferent(q);\n"
    "constraint alldifferent([q[i] + i | i in 1..n]);\n"
    "constraint alldifferent([q[i] - i | i in 1..n]);\n"
    "solve :: int_search(q, input_order, indomain_min) satisfy;\n"
    "output [];\n";

// Gecode's solve time in seconds and its solution count; false when
// minizinc or Gecode is not there.
bool RunGecode(long n, double* seconds, long* solutions) {
  char path[] = "/tmp/kal_nqueens_XXXXXX.mzn";
  const int fd = mkstemps(path, 4);
  if (fd < 0) return false;
  const size_t len = std::strlen(MiniZincModel);
  const bool written = write(fd, MiniZincModel, len) == static_cast<ssize_t>(len);
  close(fd);
  bool ok = false;
  if (written) {
    // Only the size (a number) and our own file name reach the command.
    const std::string cmd = "minizinc --solver gecode --all-solutions -s -D n=" + std::to_string(n) + " " + path +
                            " 2>/dev/null";
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char line[512];
      bool haveTime = false, haveCount = false;
      while (std::fgets(line, sizeof line, p)) {
        if (std::sscanf(line, "%%%%%%mzn-stat: solveTime=%lf", seconds) == 1) haveTime = true;
        if (std::sscanf(line, "%%%%%%mzn-stat: solutions=%ld", solutions) == 1) haveCount = true;
      }
      ok = pclose(p) == 0 && haveTime && haveCount;
    }
  }
  unlink(path);
  return ok;
}

}  // namespace

int main() {
  std::printf("%-4s %-8s %10s %10s %12s %14s %12s %10s %8s\n", "n", "goal", "solutions", "time(s)", "propagations",
              "props/s", "gecode(s)", "gecode#", "ratio");
  for (long n : {10L, 12L}) {
    for (int kind : {0, 1, 2}) {
      // Best of three: the machine is shared.
      Result best = RunEngine(n, kind);
      for (int k = 0; k < 2; ++k) {
        Result r = RunEngine(n, kind);
        if (r.seconds < best.seconds) best = r;
      }
      double gecode = 0;
      long gecodeCount = 0;
      bool haveGecode = RunGecode(n, &gecode, &gecodeCount);
      for (int k = 0; k < 2 && haveGecode; ++k) {
        double again = 0;
        if (RunGecode(n, &again, &gecodeCount)) gecode = std::min(gecode, again);
      }
      const char* goalName = kind == 2 ? "phase" : kind == 1 ? "generate" : "label";
      const double pps = best.seconds > 0 ? best.propagations / best.seconds : 0;
      if (haveGecode)
        std::printf("%-4ld %-8s %10ld %10.3f %12ld %14.0f %12.3f %10ld %8.2f\n", n, goalName, best.solutions,
                    best.seconds, best.propagations, pps, gecode, gecodeCount, best.seconds / gecode);
      else
        std::printf("%-4ld %-8s %10ld %10.3f %12ld %14.0f %12s %10s %8s\n", n, goalName, best.solutions, best.seconds,
                    best.propagations, pps, "n/a", "n/a", "n/a");
      if (haveGecode && gecodeCount != best.solutions) {
        std::printf("solution counts differ\n");
        return 1;
      }
    }
  }
  return 0;
}
