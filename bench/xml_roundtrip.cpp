// links: kal_modelling
// Writes the XML document of a model of 100,000 variables in 20,000 ranges
// of five terms, reads it back into a fresh model, and reports the document
// size and the megabytes per second of each direction.
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "modelling/constraints/range.h"
#include "modelling/env/env.h"
#include "modelling/expr/operators.h"
#include "modelling/objects/model.h"
#include "modelling/xml/xml_context.h"

namespace {

constexpr long kVars = 100000;
constexpr long kTermsPerRange = 5;

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main() {
  QorEnv env;
  QorModel model(env);
  std::vector<QorNumVar> vars;
  vars.reserve(kVars);
  for (long v = 0; v < kVars; ++v) {
    std::string name = "x" + std::to_string(v);
    vars.emplace_back(env, 0.0, 10.0, v % 3 ? QORFLOAT : QORINT, name.c_str());
    model.add(vars.back());
  }
  for (long r = 0; r < kVars / kTermsPerRange; ++r) {
    QorExpr sum(env, 0.0);
    for (long k = 0; k < kTermsPerRange; ++k) sum += (1.5 + k) * vars[r * kTermsPerRange + k];
    model.add(QorRange(env, -1e20, sum, 100.0 + r));
  }
  const std::string file = "/tmp/bench_xml_roundtrip.xml";

  QorXmlContext writer(env);
  writer.setWriteMode(1);
  auto t0 = std::chrono::steady_clock::now();
  bool written = writer.writeModel(model, file.c_str());
  auto t1 = std::chrono::steady_clock::now();
  writer.end();

  QorXmlContext reader(env);
  QorModel copy(env);
  auto t2 = std::chrono::steady_clock::now();
  bool read = reader.readModel(copy, file.c_str());
  auto t3 = std::chrono::steady_clock::now();
  reader.end();

  struct stat st {};
  stat(file.c_str(), &st);
  double mb = static_cast<double>(st.st_size) / (1024.0 * 1024.0);
  long objects = 0;
  for (QorModelI::Iterator it(copy.getImpl()); it.ok(); ++it) ++objects;
  std::printf("xml_roundtrip: %ld variables, %ld ranges, document %.1f MB\n", kVars, kVars / kTermsPerRange, mb);
  std::printf("  write %.3f s (%.1f MB/s)%s\n", seconds(t0, t1), mb / seconds(t0, t1), written ? "" : " FAILED");
  std::printf("  read  %.3f s (%.1f MB/s)%s, %ld objects back\n", seconds(t2, t3), mb / seconds(t2, t3),
              read ? "" : " FAILED", objects);
  std::remove(file.c_str());
  env.end();
  return written && read ? 0 : 1;
}
