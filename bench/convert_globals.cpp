// links: kal_engine
// Counts every solution of small models over the global constraints that the
// conversion wires to propagators (sub-circuit, pack, sequence, distribute):
// the model is read from engine text, converted, then enumerated by a plain
// depth-first labelling (first unfixed variable, smallest value, then its
// removal). Prints time and propagations next to Gecode's time for the same
// model through minizinc, with the ratio; the solution counts must agree.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/constraints/comparison_builders.h"
#include "engine/core/constraints/logic.h"
#include "engine/core/manager/manager.h"
#include "engine/core/manager/objective.h"
#include "engine/core/manager/search.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/convert/converter.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/text/reader.h"

namespace {

class Host : public QacLaConverterHost {
 public:
  explicit Host(QacZTRManagerI* m) : _m(m) {}
  QacZTRManagerI* getManager() const override { return _m; }
  QacObjective* createObjective(long, long, long, QacZTRIntExpI**, QacZTRFloatExpI**) override { return nullptr; }
  void setObjective(QacObjective*) override {}

 private:
  QacZTRManagerI* _m;
};

class Label : public QacZTRGoalI {
 public:
  Label(QacZTRManagerI* m, std::vector<QacZTRIntVarI*> vars) : QacZTRGoalI(m), _vars(std::move(vars)) {}
  QacZTRGoalI* execute() override {
    for (QacZTRIntVarI* x : _vars) {
      if (x->isBound()) continue;
      const long v = x->getMin();
      QacZTRGoalI* eq = QacZTRGoalOf(QacZTRConstraint(QacEqCst(x, v))).getImpl();
      QacZTRGoalI* ne = QacZTRGoalOf(QacZTRConstraint(QacNeqCst(x, v))).getImpl();
      return QacAnd(QacOr(eq, ne), this);
    }
    return nullptr;
  }

 private:
  std::vector<QacZTRIntVarI*> _vars;
};

struct Case {
  const char* name;
  std::string text;       // engine model text
  std::string miniZinc;   // the same model, written here
};

struct Result {
  long solutions = -1;
  double seconds = 0;
  long propagations = 0;
};

Result RunEngine(const Case& k) {
  Result r;
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model(&catalog, &reporter, "bench");
  QacZTRManagerI manager(1, nullptr);
  manager._editMode = 0;
  Host host(&manager);
  QacLaCPConverter converter(&host, "Regular_CP_Converter");
  QacLaModelReader reader(&model);
  if (!reader.readText(k.text, "bench.ztr")) return r;
  const auto start = std::chrono::steady_clock::now();
  converter.initialize();
  if (!converter.convert(&model)) return r;
  std::vector<QacZTRIntVarI*> vars;
  for (QacLaObject* n : model.getNodeTable())
    if (n && n->isType(QacLaType::IntVar)) vars.push_back(converter.getConvertedIntVar(n));
  QacZTRSearchI* search = manager.startSearch(new (&manager) Label(&manager, vars));
  r.solutions = 0;
  while (search->next()) ++r.solutions;
  search->endSearch();
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.propagations = manager.getNumberOfPropagations();
  return r;
}

// Gecode's solve time and solution count; false when minizinc or Gecode is
// not there.
bool RunGecode(const Case& k, double* seconds, long* solutions) {
  char path[] = "/tmp/kal_convert_globals_XXXXXX.mzn";
  const int fd = mkstemps(path, 4);
  if (fd < 0) return false;
  const bool written = write(fd, k.miniZinc.data(), k.miniZinc.size()) == static_cast<ssize_t>(k.miniZinc.size());
  close(fd);
  bool ok = false;
  if (written) {
    // Only our own file name reaches the command.
    const std::string cmd = std::string("minizinc --solver gecode --all-solutions -s ") + path + " 2>/dev/null";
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

std::string Vars(const char* prefix, long n, const char* domain) {
  std::string s;
  for (long i = 0; i < n; ++i) s += std::string(prefix) + std::to_string(i) + " = intVar(" + domain + ");\n";
  return s;
}

std::string List(const char* prefix, long n) {
  std::string s = "[";
  for (long i = 0; i < n; ++i) s += (i ? ", " : "") + std::string(prefix) + std::to_string(i);
  return s + "]";
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // Successors 0..n-1 here, 1..n in minizinc: the same circuits.
  const long n = 8;
  cases.push_back({"subCircuit(8)", Vars("s", n, ("0.." + std::to_string(n - 1)).c_str()) + "subCircuit(" + List("s", n) + ");\n",
                   "include \"subcircuit.mzn\";\narray[1.." + std::to_string(n) + "] of var 1.." + std::to_string(n) +
                       ": s;\nconstraint subcircuit(s);\nsolve :: int_search(s, input_order, indomain_min) satisfy;\n"
                       "output [];\n"});
  // Nine items of sizes 1..3 into three bins of load at most 6.
  cases.push_back({"pack(9 items, 3 bins)",
                   Vars("w", 9, "0..2") + Vars("l", 3, "0..6") + "pack(" + List("l", 3) + ", " + List("w", 9) +
                       ", intArray[1, 2, 3, 1, 2, 3, 1, 2, 3]);\n",
                   "include \"bin_packing_load.mzn\";\narray[1..9] of var 1..3: w;\narray[1..3] of var 0..6: l;\n"
                   "constraint bin_packing_load(l, w, [1, 2, 3, 1, 2, 3, 1, 2, 3]);\n"
                   "solve :: int_search(w ++ l, input_order, indomain_min) satisfy;\noutput [];\n"});
  // Twelve cars, option 1 in at most 2 of every 3, at least 1 of every 3.
  cases.push_back({"sequence(12, 1..2 of 3)",
                   Vars("c", 12, "0..2") + "n = intVar(0..12);\nsequence(1, 2, 3, " + List("c", 12) +
                       ", intArray[1], [n]);\n",
                   "array[1..12] of var 0..2: c;\nvar 0..12: n;\n"
                   "constraint forall(i in 1..10)(let { var int: k = sum(j in i..i+2)(bool2int(c[j] == 1)) } in "
                   "k >= 1 /\\ k <= 2);\nconstraint n = sum(j in 1..12)(bool2int(c[j] == 1));\n"
                   "solve :: int_search(c ++ [n], input_order, indomain_min) satisfy;\noutput [];\n"});
  // Seven variables over 0..3 with each value's count given by a variable.
  cases.push_back({"distribute(7 over 4 values)",
                   Vars("x", 7, "0..3") + Vars("k", 4, "0..7") + "distribute(" + List("k", 4) + ", intArray[0, 1, 2, 3], " +
                       List("x", 7) + ");\n",
                   "include \"global_cardinality.mzn\";\narray[1..7] of var 0..3: x;\narray[1..4] of var 0..7: k;\n"
                   "constraint global_cardinality(x, [0, 1, 2, 3], k);\n"
                   "solve :: int_search(x ++ k, input_order, indomain_min) satisfy;\noutput [];\n"});
  return cases;
}

}  // namespace

int main() {
  std::printf("%-28s %10s %10s %12s %12s %10s %8s\n", "model", "solutions", "time(s)", "propagations", "gecode(s)",
              "gecode#", "ratio");
  int status = 0;
  for (const Case& k : Cases()) {
    // Best of three: the machine is shared.
    Result best = RunEngine(k);
    for (int i = 0; i < 2; ++i) {
      Result r = RunEngine(k);
      if (r.seconds < best.seconds) best = r;
    }
    if (best.solutions < 0) {
      std::printf("%-28s the model did not convert\n", k.name);
      status = 1;
      continue;
    }
    double gecode = 0;
    long gecodeCount = 0;
    const bool haveGecode = RunGecode(k, &gecode, &gecodeCount);
    for (int i = 0; i < 2 && haveGecode; ++i) {
      double again = 0;
      if (RunGecode(k, &again, &gecodeCount)) gecode = std::min(gecode, again);
    }
    if (haveGecode)
      std::printf("%-28s %10ld %10.3f %12ld %12.3f %10ld %8.2f\n", k.name, best.solutions, best.seconds,
                  best.propagations, gecode, gecodeCount, gecode > 0 ? best.seconds / gecode : 0.0);
    else
      std::printf("%-28s %10ld %10.3f %12ld %12s %10s %8s\n", k.name, best.solutions, best.seconds, best.propagations,
                  "n/a", "n/a", "n/a");
    if (haveGecode && gecodeCount != best.solutions) {
      std::printf("solution counts differ\n");
      status = 1;
    }
  }
  return status;
}
