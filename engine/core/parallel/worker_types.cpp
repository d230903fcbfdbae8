#include "engine/core/parallel/worker_types.h"

#include <cstdlib>

using namespace QacWorkerSearchType;

namespace {
const bool useNeighborhoodWhenAuto = std::getenv("QAC_USE_NEIGHBORHOOD_SEARCH_WHEN_AUTO_SEARCH_TYPE") != nullptr;

long smallIndexType(long n, bool plain) {
  switch (n) {
    case 2: return MultiPoint;
    case 4: return plain ? Neighborhood : MultiPoint;
    default: return Restart;
  }
}

long evenOdd(long n) { return n % 2 == 0 ? Restart : MultiPoint; }

long byThree(long n) {
  switch (n % 3) {
    case 1: return MultiPoint;
    case 2: return Neighborhood;
    default: return Restart;
  }
}
}  // namespace

bool QacUseNeighborhoodWhenAutoSearchType() { return useNeighborhoodWhenAuto; }

const char* QacGetSearchTypeName(long type) {
  switch (type) {
    case Auto: return "Auto";
    case DepthFirst: return "DepthFirst";
    case Restart: return "Restart";
    case MultiPoint: return "MultiPoint";
    case IterativeDiving: return "IterativeDiving";
    case Neighborhood: return "Neighborhood";
    default: return nullptr;
  }
}

long QacGetAutoIntegerSearchType(long n, long usesDepthFirst, long alternate, long noObjective,
                                 long customConstraints) {
  const bool u = QacUseNeighborhoodWhenAutoSearchType();
  const bool depthFirst = usesDepthFirst != 0;
  if (n == 0 && depthFirst) return DepthFirst;
  if (alternate) return n <= 4 && !depthFirst ? smallIndexType(n, false) : evenOdd(n);
  if (noObjective) {
    if (n <= 6) return depthFirst ? DepthFirst : Restart;
    return u ? byThree(n) : evenOdd(n);
  }
  if (n <= 4 && !depthFirst) return smallIndexType(n, u && !customConstraints);
  if (customConstraints || !u) return evenOdd(n);
  return byThree(n);
}

long QacGetNthWorkerSearchType(long n, long workers, const int64_t* counts, long searchType, double restartProp,
                               long usesDepthFirst, long scheduling, long noObjective, long customConstraints) {
  if (counts) {
    long upTo = 0;
    for (long t = 0; t < Count; ++t) {
      upTo += long(counts[t]);
      if (n < upTo) return DepthFirst + t;
    }
    return -1;
  }
  if (searchType != Auto) return searchType;
  const bool depthFirst = usesDepthFirst == 1;
  const long first = depthFirst ? 1 : 0;
  const long next = first + 1;
  if (depthFirst && n == 0) return DepthFirst;
  if (restartProp >= 0) {
    if (n == first) return Restart;
    if (workers <= next || n < next || n >= workers) return -1;
    // Restart workers while their share stays within the proportion.
    double r = 1, m = 0;
    long type = -1;
    for (long i = next; i <= n; ++i) {
      if (r / (r + m) <= restartProp) {
        type = Restart;
        r += 1;
      } else {
        type = MultiPoint;
        m += 1;
      }
    }
    return type;
  }
  if (scheduling) return n < workers - workers / 4 ? Restart : IterativeDiving;
  if (n >= first && n < workers)
    return QacGetAutoIntegerSearchType(n, depthFirst ? 1 : 0, 0, noObjective, customConstraints);
  return -1;
}

long QacGetRunnableWorkerSearchType(long type) {
  return type == DepthFirst || type == Restart ? type : Restart;
}
