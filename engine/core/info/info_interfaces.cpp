#include "engine/core/info/info_interfaces.h"

#include <cstring>
#include <new>

#include "engine/core/memory/allocators.h"
#include "engine/model/objective.h"
#include "engine/presolve/layer_solution.h"

char* QacExportInfoText(const char* text, QacAllocator* allocator) {
  if (!text) return nullptr;
  const size_t length = std::strlen(text) + 1;
  char* copy = static_cast<char*>(allocator->allocBlock(length));
  std::memcpy(copy, text, length);
  return copy;
}

QacLaObjectiveValue* QacExportInfoObjectiveValue(const QacLaObjectiveValue* value, QacAllocator* allocator) {
  if (!value) return nullptr;
  void* block = allocator->allocBlock(sizeof(QacLaObjectiveValue));
  try {
    return new (block) QacLaObjectiveValue(*value, allocator);
  } catch (...) {
    allocator->freeBlock(block, sizeof(QacLaObjectiveValue));
    throw;
  }
}

QacLaSolution* QacExportInfoSolution(const QacLaSolution* solution, QacAllocator* allocator) {
  return solution ? solution->makeClone(allocator) : nullptr;
}

QAC_INFO_QUERIES_DEF(QacCPInfoSetInterface, QacInfoKind::CP)
QAC_INFO_QUERIES_DEF(QacEngineInfoSetInterface, QacInfoKind::Engine)
QAC_INFO_QUERIES_DEF(QacEngineSearchInfoSetInterface, QacInfoKind::EngineSearch)

double QacCPInfoSetInterface::getAverageFailDepth() const {
  const long count = getFailDepthCount();
  return count == 0 ? 0.0 : double(getFailDepthSum()) / double(count);
}

double QacCPInfoSetInterface::getEngineAverageIdleTime() const {
  const long count = getEngineIdleTimeCount();
  return count == 0 ? 0.0 : double(getEngineIdleTimeSum()) / QacTimeToIntScale / double(count);
}

double QacCPInfoSetInterface::getEngineIdleTime() const { return double(getEngineIdleTimeSum()) / QacTimeToIntScale; }

double QacEngineInfoSetInterface::getAverageFailDepth() const {
  return QacInfoAverageFailDepth(getFailDepthSum(), getFailDepthCount());
}

double QacEngineSearchInfoSetInterface::getAverageFailDepth() const {
  return QacInfoAverageFailDepth(getFailDepthSum(), getFailDepthCount());
}
