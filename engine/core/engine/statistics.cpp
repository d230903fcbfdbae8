// Counters, times, gap and memory figures of a tree-search engine, and its
// informations by catalogue id.
#include <cmath>
#include <limits>

#include "engine/core/engine/allocators.h"
#include "engine/core/engine/engine.h"
#include "engine/core/manager/choice_points.h"
#include "engine/core/manager/trail.h"
#include "engine/core/propagation/queue.h"
#include "engine/core/bits/bits_trail.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/instance/cpi.h"
#include "engine/model/model.h"
#include <ostream>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Ln2Inverse = 1.4426950408889634;

// Information ids answered here.
namespace Info {
enum : long {
  NumberOfChoicePoints = 1,
  NumberOfFails = 2,
  NumberOfBranches = 3,
  NumberOfEngineVariables = 6,
  MemoryUsage = 8,
  FailStatus = 11,
  NumberOfSolutions = 15,
  NumberOfCriteria = 23,
  WorkerId = 26,
  EngineSearchType = 2001,
  NumberOfUnboundModelVariables = 2002,
  SearchInfoType = 2007,
  FailDepthCount = 2009,
  FailDepthSum = 2010,
  SearchDeterministicTime = 2011,
  EngineMemoryUsage = 2012,
  SearchMemoryUsage = 2013,
  TreatmentStamp = 2015,
  DeterministicTimePerBranch = 2016,
  NumberOfEngineConstraints = 2018,
  NumberOfUnboundModelVariablesInLogPeriod = 2020,
  AverageFailDepth = 2021,
};
}  // namespace Info
}  // namespace

long QacCPEngineI::getFailStatus() const {
  const int32_t status = _manager->getFailStatus();
  return status >= 0 && status <= 6 ? QacCPEngineParam::SearchHasNotFailed + status
                                    : QacCPEngineParam::UnknownFailureStatus;
}

long QacCPEngineI::getTreatmentStamp() const { return _manager->getQueue()->getStepStamp(); }

double QacCPEngineI::getSearchDeterministicTime() const {
  return double(getTreatmentStamp() + static_cast<long>(_manager->_work / 1924.4));
}

double QacCPEngineI::getDeterministicTimePerBranch() const {
  const long branches = getNumberOfBranches();
  return branches ? getSearchDeterministicTime() / double(branches) : 0.0;
}

double QacCPEngineI::getGap() const {
  if (!hasObjective() || _solutionCount == 0 || _stateMode == 2) return Inf;
  const double lo = getObjMin(0), hi = getObjMax(0);
  const double d = hi - lo;
  if (d == 0) return 0;
  if (d > std::numeric_limits<double>::max()) return d;
  if (hi == 0) return Inf;
  return std::fabs(d / hi);
}

long QacCPEngineI::getEngineMemoryUsage() const {
  long bytes = _persistentAllocator->getMemoryUsage() + _solveAllocator->getMemoryUsage() +
               _bitsStoreAllocator->getMemoryUsage() + _manager->getGlobalHeap()->getMemory();
  if (_managerAllocator && _managerAllocator->isType(QacMeteredAllocator::GetTypeInfo()))
    bytes += static_cast<const QacMeteredAllocator*>(_managerAllocator)->getMemoryUsage();
  if (_converter) {
    QacAllocator* a = _converter->getAllocator();
    if (a->isType(QacMeteredAllocator::GetTypeInfo())) bytes += static_cast<const QacMeteredAllocator*>(a)->getMemoryUsage();
  }
  return bytes;
}

long QacCPEngineI::getSearchMemoryUsage() const {
  const QacZTRManagerI* m = _manager;
  return m->getTrail()->getMemory() + m->getOrStack()->getMemory() + m->getAndStack()->getMemory() +
         m->_searchHeap->getMemory() + m->_bitsTrail->getMemory() + m->getQueue()->getSize();
}

void QacCPEngineI::writeMemoryReport(std::ostream& out, bool stacks) {
  const QacZTRManagerI* m = _manager;
  auto usage = [stacks](const QacCPSolveAllocator* a) { return stacks ? a->getStackMemory() : a->getMemoryUsage(); };
  QacLaModel* layer = _cpi ? _cpi->getLayerModel() : nullptr;
  out << "Engine memory used = " << getEngineMemoryUsage() << std::endl;
  out << "  Standard heap    = " << m->getHeap()->getMemory() << std::endl;
  out << "  Global heap      = " << m->getGlobalHeap()->getMemory() << std::endl;
  out << "  Persistent heap  = " << usage(_persistentAllocator) << std::endl;
  out << "  Solve heap       = " << usage(_solveAllocator) << std::endl;
  out << "  Tree bits        = " << usage(_bitsStoreAllocator) << std::endl;
  out << "  Layer memory     = " << (layer ? layer->getAllocator()->getMemoryUsage() : 0) << std::endl;
  out << "Search memory used = " << getSearchMemoryUsage() << std::endl;
  out << "  Trail stack      = " << m->getTrail()->getMemory() << std::endl;
  out << "  Or stack         = " << m->getOrStack()->getMemory() << std::endl;
  out << "  And stack        = " << m->getAndStack()->getMemory() << std::endl;
  out << "  Search stack     = " << m->_searchHeap->getMemory() << std::endl;
  out << "  Queue            = " << m->getQueue()->getSize() << std::endl;
}

void QacCPEngineI::dumpMemoryInfos(std::ostream& out) {
  writeMemoryReport(out, true);
  if (_memoryMeter) _memoryMeter->dumpMemoryInfos(out);
}

void QacCPEngineI::dump(std::ostream& out) { writeMemoryReport(out, false); }

void QacCPEngineI::dump() { dump(out()); }

long QacCPEngineI::calcUnfixedModelIntVars() const {
  long unbound = 0;
  for (long i = 0, n = _intVars->getSize(); i < n; ++i) {
    const QacZTRIntVarI* var = (*_intVars)[i];
    if (var->isQueueable() && !var->isBound()) ++unbound;
  }
  return unbound;
}

double QacCPEngineI::calcLogIntVarSS() const {
  double sum = 0;
  for (long i = 0, n = _intVars->getSize(); i < n; ++i) {
    const QacZTRIntVarI* var = (*_intVars)[i];
    if (!var->isQueueable()) continue;
    const long size = var->getSize();
    sum += size <= 512 ? _log2Table[size < 0 ? 0 : size] : std::log(double(size)) * Ln2Inverse;
  }
  return sum;
}

long QacCPEngineI::getIntInfo(long id) const {
  switch (id) {
    case Info::NumberOfChoicePoints: return getNumberOfChoicePoints();
    case Info::NumberOfFails: return getNumberOfFails();
    case Info::NumberOfBranches: return getNumberOfBranches();
    case Info::NumberOfEngineVariables: return getNumberOfEngineVariables();
    case Info::MemoryUsage: return getMemoryUsage();
    case Info::FailStatus: return getFailStatus();
    case Info::NumberOfSolutions: return _solutionCount;
    case Info::NumberOfCriteria: return getNumberOfCriteria();
    case Info::WorkerId: return _workerId;
    case Info::EngineSearchType: return getEngineSearchType();
    case Info::NumberOfUnboundModelVariables: return getNumberOfUnboundModelVariables();
    case Info::SearchInfoType: return _searchInfoType;
    case Info::FailDepthCount: return _failDepthCount;
    case Info::FailDepthSum: return _failDepthSum;
    case Info::EngineMemoryUsage: return getEngineMemoryUsage();
    case Info::SearchMemoryUsage: return getSearchMemoryUsage();
    case Info::TreatmentStamp: return getTreatmentStamp();
    case Info::NumberOfEngineConstraints: return getNumberOfEngineConstraints();
    case Info::NumberOfUnboundModelVariablesInLogPeriod: return _unboundInLogPeriod;
    default: return 0;
  }
}

double QacCPEngineI::getNumInfo(long id) const {
  switch (id) {
    case Info::SearchDeterministicTime: return getSearchDeterministicTime();
    case Info::DeterministicTimePerBranch: return getDeterministicTimePerBranch();
    case Info::AverageFailDepth: return getAverageFailDepth();
    default: return double(getIntInfo(id));
  }
}
