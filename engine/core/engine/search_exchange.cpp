// Records of other workers: which kinds the engine takes, and the queue in
// which it keeps them until its search strategies read them.
#include <deque>

#include "engine/core/engine/allocators.h"
#include "engine/core/engine/engine.h"
#include "engine/core/info/search_info.h"
#include "engine/core/instance/cpi.h"

namespace {
constexpr long SearchTypeAuto = -1;
constexpr long SearchTypeDepthFirst = 24;
constexpr long SearchTypeRestart = 25;
constexpr long FailureDirectedSearchId = 78;
constexpr long ParallelCommunicateSolutionsId = 72;
constexpr long ParallelCommunicatesNoGoodsId = 119;
constexpr long ParallelCommunicatesLowerBoundsId = 120;
constexpr long PropagateBoundsBetweenWorkersId = 1223;
constexpr long RestartUseConflictsId = 1083;
}  // namespace

// One queue per record type; each entry holds a reference.
class ReceivedInfos {
 public:
  ~ReceivedInfos() {
    for (auto& queue : _byType)
      for (QacSearchInfo* record : queue) record->unref();
  }
  std::deque<QacSearchInfo*> _byType[QacSearchInfoType::Count];
};

void QacCPEngineI::computeReceiveFlags() {
  _propagateBounds = _receiveSolutions = _receiveLowerBounds = _receiveFDSNoGoods = _receiveRestartNoGoods = false;
  if (_workerId < 0) return;
  auto on = [this](long id) { return getParameterValue(id) != 0; };
  const long searchType = static_cast<long>(getParameterValue(QacCPEngineParam::SearchType));
  const bool objective = hasObjective();
  const bool restartType = searchType == SearchTypeAuto || searchType == SearchTypeRestart;
  // This engine makes no scheduling objects: the model never has them here.
  const bool scheduling = false;
  _propagateBounds = objective && on(PropagateBoundsBetweenWorkersId) && on(ParallelCommunicateSolutionsId) &&
                     searchType == SearchTypeDepthFirst;
  _receiveSolutions =
      objective && on(ParallelCommunicateSolutionsId) && (searchType != SearchTypeDepthFirst || _propagateBounds);
  _receiveLowerBounds = objective && on(ParallelCommunicatesLowerBoundsId) && !scheduling && restartType;
  _receiveFDSNoGoods = scheduling && on(ParallelCommunicatesNoGoodsId) && on(FailureDirectedSearchId);
  _receiveRestartNoGoods = !scheduling && on(RestartUseConflictsId) && restartType;
}

bool QacCPEngineI::understandsSearchInfo(long type) const {
  switch (type) {
    case QacSearchInfoType::SOLUTION: return _receiveSolutions;
    case QacSearchInfoType::FDS_NOGOOD: return _receiveFDSNoGoods;
    case QacSearchInfoType::RESTART_NOGOOD: return _receiveRestartNoGoods;
    case QacSearchInfoType::LOWERBOUND: return _receiveLowerBounds;
    default: return false;
  }
}

void QacCPEngineI::handleInputCallback(long type, QacSearchInfo* info) {
  if (!info || type < 0 || type >= QacSearchInfoType::Count || !understandsSearchInfo(type)) return;
  if (!_receivedInfos) _receivedInfos = new ReceivedInfos();
  info->ref();
  _receivedInfos->_byType[type].push_back(info);
  ++_numberOfReceivedInfos;
}

bool QacCPEngineI::hasPendingSearchInfo(long type) const {
  return _receivedInfos && type >= 0 && type < QacSearchInfoType::Count && !_receivedInfos->_byType[type].empty();
}

QacSearchInfo* QacCPEngineI::receiveSearchInfo(long type) {
  if (!hasPendingSearchInfo(type)) return nullptr;
  std::deque<QacSearchInfo*>& queue = _receivedInfos->_byType[type];
  QacSearchInfo* record = queue.front();
  queue.pop_front();
  return record;
}

void QacCPEngineI::destroyReceivedInfos() {
  delete _receivedInfos;
  _receivedInfos = nullptr;
}

bool QacCPEngineI::sendSearchInfo(long, RecordMaker, void*) { return false; }

QacAllocator* QacCPEngineI::getSearchInfoAllocator() const {
  if (_cpi) return _cpi->getPersistentAllocator();
  return _persistentAllocator;
}
