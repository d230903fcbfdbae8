// The search-information record that carries a clause between parallel
// workers: a record of type 8 ("RESTART_NOGOOD") owning one broadcast
// clause, which it frees with the clause's own allocator.
#pragma once

#include <ostream>

#include "engine/core/info/search_info.h"
#include "engine/search/conflict/conflict_aggregator.h"

using QacBroadcastedConflictClausePtr = const QacConflictAggregator::BroadcastedConflictClause*;

inline std::ostream& operator<<(std::ostream& os, QacRttiTypeName<QacBroadcastedConflictClausePtr>) {
  return QacWriteTypeName(os, "const QacConflictAggregator::BroadcastedConflictClause*");
}

// The record frees its clause: literals first, then the clause.
template <>
QacObjectSearchInfo<QacBroadcastedConflictClausePtr>::~QacObjectSearchInfo();

using QacConflictSearchInfo = QacObjectSearchInfo<QacBroadcastedConflictClausePtr>;

// The clause a record carries; null for a record of another class.
QacBroadcastedConflictClausePtr QacGetConflictOfRecord(const QacSearchInfo* record);
