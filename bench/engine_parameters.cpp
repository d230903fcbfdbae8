// links: kal_engine
// Engine parameters on the script and engine paths: the one-time build of the
// catalogs, lookups by name without regard to case and reads and writes by id
// through the instance's routing, each against std::unordered_map over the
// same keys (the map given names already lower-cased). Prints times and ratios.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/memory/allocators.h"
#include "engine/core/params/catalog.h"
#include "engine/core/params/instance_parameter_access.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

const long Lookups = 20000000;

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int main() {
  QacSimpleAllocator allocator(nullptr, "bench");
  auto start = Clock::now();
  QacCatalog catalog(&allocator);
  std::printf("catalog build: %.3f ms\n", seconds(start) * 1e3);
  const QacParameterCatalog* parameters = catalog.getParameterCatalog();
  QacStandaloneParameterSet set(parameters);

  std::vector<std::string> names, lowered;
  std::vector<long> ids;
  std::unordered_map<std::string, long> byName;
  std::unordered_map<long, long> byId;
  for (int64_t i = 0; i < parameters->getNumberOfDescriptors(); ++i) {
    const QacParameterCatalog::Descriptor* d = parameters->getDescriptor(i);
    names.push_back(d->name);
    lowered.push_back(lower(d->name));
    byName[lowered.back()] = set.findParameterIndex(d->name);
    if (d->type == QacCommon::Int) {
      ids.push_back(long(d->id));
      byId[long(d->id)] = set.getFastIntParameter(long(d->id));
    }
  }

  long sum = 0;
  start = Clock::now();
  for (long k = 0; k < Lookups; ++k) sum += set.findParameterIndex(names[std::size_t(k) % names.size()].c_str());
  const double ours = seconds(start);
  long sumPeer = 0;
  start = Clock::now();
  for (long k = 0; k < Lookups; ++k) sumPeer += byName.find(lowered[std::size_t(k) % lowered.size()])->second;
  const double theirs = seconds(start);
  std::printf("name lookups: %ld in %.3f s (%.1f ns each); unordered_map %.3f s; ratio %.2f (%s)\n", Lookups, ours,
              ours / Lookups * 1e9, theirs, ours / theirs, sum == sumPeer ? "same positions" : "DIFFERENT");

  sum = 0;
  start = Clock::now();
  for (long k = 0; k < Lookups; ++k) sum += set.getFastIntParameter(ids[std::size_t(k) % ids.size()]);
  const double reads = seconds(start);
  sumPeer = 0;
  start = Clock::now();
  for (long k = 0; k < Lookups; ++k) sumPeer += byId.find(ids[std::size_t(k) % ids.size()])->second;
  const double readsPeer = seconds(start);
  std::printf("integer reads by id: %.1f ns each; unordered_map %.1f ns; ratio %.2f (%s)\n", reads / Lookups * 1e9,
              readsPeer / Lookups * 1e9, reads / readsPeer, sum == sumPeer ? "same values" : "DIFFERENT");

  start = Clock::now();
  for (long k = 0; k < Lookups; ++k) set.setFastIntParameter(25, 1 + (k & 7));
  const double writes = seconds(start);
  start = Clock::now();
  for (long k = 0; k < Lookups; ++k) byId[25] = 1 + (k & 7);
  const double writesPeer = seconds(start);
  std::printf("checked writes by id: %.1f ns each; unordered_map store %.1f ns; ratio %.2f\n",
              writes / Lookups * 1e9, writesPeer / Lookups * 1e9, writes / writesPeer);
  return 0;
}
