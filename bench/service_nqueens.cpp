// links: kal_engine
// Counts the solutions of n-queens (n = 10, 12) through the whole service
// engine road: the model as engine model text, read, presolved, converted
// and enumerated by the default search. Prints the time of each step next to
// Gecode's solve time for the same model through minizinc, and the ratio.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/instance/cpi.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/service/service_engine.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string QueensText(long n) {
  std::ostringstream text;
  for (long i = 0; i < n; ++i) text << "q" << i << " = intVar(0.." << n - 1 << ");\n";
  const char* shapes[] = {"", " + ", " - "};
  for (const char* shape : shapes) {
    text << "allDiff([";
    for (long i = 0; i < n; ++i) {
      text << (i ? ", " : "") << "q" << i;
      if (*shape) text << shape << i;
    }
    text << "]);\n";
  }
  return text.str();
}

struct Result {
  long solutions = 0;
  double readSeconds = 0;
  double searchSeconds = 0;
};

Result RunService(long n) {
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model{&catalog, &reporter, "queens"};
  QacCPI cpi;
  cpi.setLayerModel(&model);
  QacFastAllocator allocator(nullptr, "bench");
  QacCPServiceEngineI* engine = QacCPServiceEngineI::Create(&cpi, &allocator);
  Result r;
  const auto start = Clock::now();
  if (!engine->readModelText(QueensText(n), "queens.ztr")) {
    engine->destroy(&allocator);
    return r;
  }
  const auto read = Clock::now();
  engine->startSearch();
  while (engine->searchNext()) ++r.solutions;
  engine->endSearch();
  const auto end = Clock::now();
  r.readSeconds = std::chrono::duration<double>(read - start).count();
  r.searchSeconds = std::chrono::duration<double>(end - read).count();
  engine->destroy(&allocator);
  return r;
}

// Gecode's solve time and solution count for the same model, from the
// statistics minizinc prints; false when either is missing.
bool RunPeer(long n, double* seconds, long* solutions) {
  char path[] = "/tmp/kal_service_queens_XXXXXX.mzn";
  const int fd = mkstemps(path, 4);
  if (fd < 0) return false;
  close(fd);
  {
    std::ofstream model(path);
    model << "int: n;\narray[0..n-1] of var 0..n-1: q;\ninclude \"alldifferent.mzn\";\n"
             "constraint alldifferent(q);\nconstraint alldifferent([q[i] + i | i in 0..n-1]);\n"
             "constraint alldifferent([q[i] - i | i in 0..n-1]);\n"
             "solve :: int_search(q, input_order, indomain_min) satisfy;\noutput [show(q)];\n";
  }
  // Only a number and our own temporary file name reach the command.
  const std::string command = "minizinc --solver gecode --all-solutions -s -D n=" + std::to_string(n) + " " + path +
                              " 2>/dev/null";
  bool time = false, count = false;
  if (FILE* p = popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
      time |= std::sscanf(line, "%%%%%%mzn-stat: solveTime=%lf", seconds) == 1;
      count |= std::sscanf(line, "%%%%%%mzn-stat: solutions=%ld", solutions) == 1;
    }
    time &= pclose(p) == 0;
  }
  unlink(path);
  return time && count;
}

}  // namespace

int main() {
  std::printf("%-4s %10s %10s %10s %12s %10s %8s\n", "n", "solutions", "read(s)", "search(s)", "gecode(s)",
              "gecode#", "ratio");
  for (long n : {10L, 12L}) {
    // Best of three: the machine is shared.
    Result best = RunService(n);
    for (int k = 0; k < 2; ++k) {
      const Result r = RunService(n);
      if (r.searchSeconds < best.searchSeconds) best = r;
    }
    double peer = 0;
    long peerCount = 0;
    const bool havePeer = RunPeer(n, &peer, &peerCount);
    if (havePeer) {
      std::printf("%-4ld %10ld %10.4f %10.3f %12.3f %10ld %8.2f\n", n, best.solutions, best.readSeconds,
                  best.searchSeconds, peer, peerCount, best.searchSeconds / peer);
      if (peerCount != best.solutions) {
        std::printf("solution counts differ\n");
        return 1;
      }
    } else {
      std::printf("%-4ld %10ld %10.4f %10.3f %12s %10s %8s\n", n, best.solutions, best.readSeconds,
                  best.searchSeconds, "n/a", "n/a", "n/a");
    }
  }
  return 0;
}
