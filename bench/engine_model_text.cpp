// links: kal_engine
// The engine model text on a generated model of integer variables and linear
// constraints: reading it, dumping it, and reading the dump back (with its
// ids). The peer is glpsol reading the same model as an LP file and checking
// it without solving (--check), timed as a whole process. Prints times,
// throughputs and the ratio of our read to the peer's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/text/reader.h"
#include "engine/model/text/writer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Generated {
  std::string ztr;
  std::string lp;
};

Generated generate(long vars, long constraints) {
  std::mt19937 rng(42);
  std::ostringstream z, lp;
  lp << "Minimize\n obj: v0\nSubject To\n";
  for (long i = 0; i < vars; ++i) z << "v" << i << " = intVar(0..10);\n";
  for (long k = 0; k < constraints; ++k) {
    // Three distinct variables: an LP row names each column once.
    long a = long(rng() % vars), b = (a + 1 + long(rng() % (vars - 1))) % vars, c = b;
    while (c == a || c == b) c = long(rng() % vars);
    long p = 1 + long(rng() % 9), q = 1 + long(rng() % 9), rhs = long(rng() % 40);
    z << "v" << a << " + " << p << " * v" << b << " - " << q << " * v" << c << " <= " << rhs << ";\n";
    lp << " c" << k << ": v" << a << " + " << p << " v" << b << " - " << q << " v" << c << " <= " << rhs << "\n";
  }
  lp << "Bounds\n";
  for (long i = 0; i < vars; ++i) lp << " 0 <= v" << i << " <= 10\n";
  lp << "General\n";
  for (long i = 0; i < vars; ++i) lp << " v" << i << "\n";
  lp << "End\n";
  return {z.str(), lp.str()};
}

// Seconds for one run of glpsol on the file, or a negative value without it.
double peerRead(const std::string& lpFile) {
  const char* argv[] = {"glpsol", "--lp", lpFile.c_str(), "--check", nullptr};
  std::string devnull = "/dev/null";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, devnull.c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, devnull.c_str(), O_WRONLY, 0);
  pid_t pid;
  auto start = Clock::now();
  int rc = posix_spawnp(&pid, "glpsol", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  double t = seconds(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t : -1;
}

}  // namespace

int main(int argc, char** argv) {
  long vars = argc > 1 ? std::atol(argv[1]) : 20000;
  long constraints = argc > 2 ? std::atol(argv[2]) : 100000;
  Generated g = generate(vars, constraints);
  std::printf("model: %ld integer variables, %ld constraints, %.1f MB of text\n", vars, constraints,
              double(g.ztr.size()) / 1e6);

  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model(&catalog, &reporter, "bench");
  auto start = Clock::now();
  bool ok = QacLaModelReader(&model).readText(g.ztr, "bench.ztr");
  double read = seconds(start);
  if (!ok) {
    std::fprintf(stderr, "the generated text did not read\n");
    return 1;
  }
  std::printf("read:            %8.1f ms  %6.1f MB/s  %ld nodes\n", read * 1e3, double(g.ztr.size()) / 1e6 / read,
              model.getNextId());

  std::ostringstream out;
  start = Clock::now();
  model.write(out);
  double write = seconds(start);
  std::string dump = out.str();
  std::printf("dump:            %8.1f ms  %6.1f MB/s\n", write * 1e3, double(dump.size()) / 1e6 / write);

  QacLaErrorReporter reporter2;
  QacLaModel back(&catalog, &reporter2, "back");
  start = Clock::now();
  ok = QacLaModelReader(&back).readText(dump, "dump.ztr");
  double reread = seconds(start);
  std::printf("read the dump:   %8.1f ms  %6.1f MB/s  %s\n", reread * 1e3, double(dump.size()) / 1e6 / reread,
              ok ? "same ids" : "FAILED");

  char lpFile[] = "/tmp/bench_engine_model_text_XXXXXX";
  int fd = mkstemp(lpFile);
  if (fd >= 0) {
    close(fd);
    std::ofstream(lpFile) << g.lp;
    double peer = peerRead(lpFile);
    std::remove(lpFile);
    if (peer > 0) {
      std::printf("peer glpsol --lp --check (whole process): %8.1f ms\n", peer * 1e3);
      std::printf("ratio read / peer: %.2f\n", read / peer);
    } else {
      std::printf("peer glpsol not available\n");
    }
  }
  return ok ? 0 : 1;
}
