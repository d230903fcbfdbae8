// The kinds of search-information records an engine reports to its output
// callbacks and the instance stores and logs.
#pragma once

namespace QacSearchInfoType {
enum : long {
  EXTRACTION_STARTS = 0,
  EXTRACTION_ENDS = 1,
  INITIAL_PROPAGATION_STARTS = 2,
  INITIAL_PROPAGATION_ENDS = 3,
  SEARCH_STARTS = 4,
  PERIODIC = 5,
  SOLUTION = 6,
  FDS_NOGOOD = 7,
  RESTART_NOGOOD = 8,
  PROOF = 9,
  LOWERBOUND = 10,
  LOG = 11,
  UNIQUE_CONSOLE_MESSAGE = 12,
  CONSOLE_MESSAGE = 13,
  SEARCH_ENDS = 14,
  MODEL_READ = 15,
  STATISTICS = 16,
  Count = 17
};
}  // namespace QacSearchInfoType
