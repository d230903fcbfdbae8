// The record of a clause sent to the other workers.
#include "engine/search/conflict/conflict_record.h"

template <>
QacObjectSearchInfo<QacBroadcastedConflictClausePtr>::~QacObjectSearchInfo() {
  if (_object) const_cast<QacConflictAggregator::BroadcastedConflictClause*>(_object)->destroy();
}

QacBroadcastedConflictClausePtr QacGetConflictOfRecord(const QacSearchInfo* record) {
  if (!record || !record->isType(QacConflictSearchInfo::GetTypeInfo())) return nullptr;
  return static_cast<const QacConflictSearchInfo*>(record)->getObject();
}
