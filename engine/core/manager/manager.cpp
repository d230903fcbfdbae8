#include "engine/core/manager/manager.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <new>

#include "engine/core/base/exception.h"
#include "engine/core/base/parallel_lock.h"
#include "engine/core/bits/bits_trail.h"
#include "engine/core/bits/tree_bitset.h"
#include "engine/core/manager/demon_pusher.h"
#include "engine/core/util/usage_error.h"
#include "engine/core/manager/goals.h"
#include "engine/core/manager/propagation.h"
#include "engine/core/manager/search.h"
#include "engine/core/manager/utilities.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/memory/size_allocator.h"
#include "engine/core/util/random.h"

namespace {
constexpr long EngineIntMax = (long{1} << 53) - 1;
}

void QacZTRInitFloat() {
  static bool done = false;
  QacParallel::Lock();
  if (!done) {
    done = true;
    fesetround(FE_TONEAREST);
  }
  QacParallel::Unlock();
}

QacZTRManagerI::QacZTRManagerI(long standalone, Master* master)
    : _master(master), _ownerMaster(master), _standalone(standalone),
      _tempArrayAllocator(nullptr, "QacManagerI::_tempArrayAllocator"),
      _fastAllocator(master ? master->getMemoryMeter() : nullptr, "QacManagerI::_fastAllocator"),
      _callbackAllocator(master ? master->getMemoryMeter() : nullptr, "QacManagerI::_callbackAllocator"),
      _callbackProcessor(this), _callbackTrail(this) {
  _tempArrayAllocator.init();
  _fastAllocator.init();
  _callbackAllocator.init();
  QacZTRInitFloat();
  const long heapMode = QacNoMemoryManager() ? 1 : 0;
  _heap = new QacZTRAllocationStack(this, heapMode);
  _errorReporter = new (this) QacZTRErrorReporter();
  _queue = new QacZTRQueue(this);
  _trail = new QacZTRTrailStack(this);
  _bitsTrail = new QacBits::TrailI(this);
  _globalTrail = new QacZTRGlobalTrailStack(this);
  _globalHeap = new QacZTRAllocationStack(this, heapMode);
  _supportHeap = new QacZTRAllocationStack(this, heapMode);
  _andStack = new QacZTRAndStack(this);
  _orStack = new QacZTROrStack(this);
  _searchHeap = new QacZTRAllocationStack(this, heapMode);
  _supportAllocator = newSizeAllocator(nullptr, _supportHeap);
  _supportAllocator2 = newSizeAllocator(nullptr, _globalHeap);
  _globalArray = static_cast<long*>(std::malloc(_globalArraySize * sizeof(long)));
  if (!_globalArray) QacThrowExceptionNoMoreMemory();
  initTmpArrays();
  _random = new QacZTRRandomI(nullptr, 0);
  if (!standalone && master) _reversibleAllocator = master->createReversibleAllocator(this);
  initPendingConstraints();
  buildPerHeapObjects();
  _demonPusher = new QacDemonPusher(this);
}

void QacZTRManagerI::buildPerHeapObjects() {
  _failGoal = new (this) QacGoalFailAuxI(this, nullptr);
  _deltaMemory = allocate(1024);
  _intArrays = new (this) QacZTRIntArraySet(this);
}

QacZTRManagerI::~QacZTRManagerI() {
  _callbackProcessor.release();
  delete _demonPusher;
  // End the searches still open, from the innermost out.
  while (_solveDepth > 0) {
    _nextDepth = _solveDepth - 1;
    _currentSearch->endSearch();
  }
  if (!_standalone && _master && _reversibleAllocator) _master->destroyReversibleAllocator(_reversibleAllocator);
  delete _queue;
  delete _trail;
  delete _bitsTrail;
  delete _globalTrail;
  delete _heap;
  for (QacZTRSizeAllocatorI* allocator : {_supportAllocator, _supportAllocator2}) {
    allocator->endAllocationList();
    delete allocator;
  }
  delete _globalHeap;
  delete _supportHeap;
  delete _andStack;
  delete _orStack;
  delete _searchHeap;
  std::free(_globalArray);
  freeTmpArrays();
  delete _random;
  _callbackTrail.release();
  delete _bitsStore;
}

void QacZTRManagerI::reset() {
  resetCallbacks();
  _heap->reset();
  _errorReporter = new (this) QacZTRErrorReporter();
  _expressionErrorCheckingFlag = 1;
  _numberOfVariables = QacZTRRevInt(this, 0);
  _numberOfConstraints = QacZTRRevInt(this, 0);
  _trail->reset();
  _bitsTrail->reset();
  _globalTrail->reset();
  _supportAllocator = newSizeAllocator(_supportAllocator, _supportHeap);
  _supportAllocator2 = newSizeAllocator(_supportAllocator2, _globalHeap);
  _andStack->reset();
  _orStack->reset();
  _searchHeap->reset();
  _currentSearch = nullptr;
  _topSearch = nullptr;
  _solveDepth = 0;
  _nextDepth = 0;
  _inInitialPropagation = 0;
  _numberOfFails = 0;
  _numberOfPropagations = 0;
  _searchDepth = 0;
  _searchLeftDepth = 0;
  _goals = nullptr;
  _pushGoalsList = nullptr;
  _stopped = 0;
  _branchRuns = nullptr;
  _replayLeft = nullptr;
  _stateDepth = 0;
  _label = nullptr;
  _leCstBoolVarCt = _geCstBoolVarCt = _rangeBoolVarCt = nullptr;
  for (QacRevAnyDeque* entries : {&_leCstVars, &_leCstBoolVars, &_leCstBounds, &_geCstVars, &_geCstBoolVars,
                                  &_geCstBounds, &_rangeVars, &_rangeBoolVars, &_rangeMins, &_rangeMaxs})
    *entries = QacRevAnyDeque();
  _globalLimit = nullptr;
  _trueConstraint = nullptr;
  // The collectors lived on the heap just reset.
  for (QacZTRConstraintI*& collector : _deferredCollectors) collector = nullptr;
  _arrayLocked.setValue(this, 0);
  for (long* block = _tmpArrays; block; block = reinterpret_cast<long*>(block[1]))
    reinterpret_cast<QacZTRRevBool*>(block[0])->setValue(this, 0);
  _postFreezable = 1;
  setEditMode();
  initPendingConstraints();
  _failStatus = QacCommon::UnknownFailureStatus;
  _defaultPrecision = 1e-10;
  _precisionMargin = 1e-11;
  // The shared expressions lived on the heap just reset.
  _nullIntConst = _oneIntConst = _tmpIntExp = nullptr;
  _nullFloatConst = _tmpFloatExp = nullptr;
  buildPerHeapObjects();
}

QacZTRSizeAllocatorI* QacZTRManagerI::newSizeAllocator(QacZTRSizeAllocatorI* old, QacZTRAllocationStack* heap) {
  // The classes live on the heap itself; in system-heap mode their blocks
  // are in allocation lists, which go back to the system first.
  if (old) {
    old->endAllocationList();
    delete old;
  }
  heap->reset();
  auto* allocator = new QacZTRSizeAllocatorI(this, heap);
  if (QacNoMemoryManager()) allocator->setUseIt(0);
  return allocator;
}

void QacZTRManagerI::reinitSupportHeap() { _supportAllocator = newSizeAllocator(_supportAllocator, _supportHeap); }

void QacZTRManagerI::resetCallbacks() {
  // Every array of the processor and of the callback trail lives in the
  // callback allocator, which is emptied.
  _callbackProcessor.release();
  _callbackTrail.release();
  _callbackAllocator.deallocAll();
  _callbackAllocator.init();
}

void QacZTRManagerI::releaseTempArrays() {
  if (_tempArrayAllocator.getNextSlot()) _tempArrayAllocator.setNextSlot(0);
}

// ---------------------------------------------------------------------------
// Accessors and settings

std::ostream& QacZTRManagerI::getStream() const {
  if (_master) return *_master->getManagerOutputStream();
  return _out ? *_out : std::cout;
}

QacZTRErrorReporter* QacZTRManagerI::getErrorReporter() const {
  return _master ? _master->getErrorReporter() : _errorReporter;
}

void QacZTRManagerI::reportError(long code, const char* text, const char* detail) const {
  getErrorReporter()->error(code, text, detail);
}

void QacZTRManagerI::incorrectSearchUse(const char* text) const { getErrorReporter()->incorrectSearchUse(text); }

QacZTRDefaultFilterLevelI* QacZTRManagerI::getDefaultFilterLevel() const {
  return _master ? _master->getDefaultFilterLevel() : nullptr;
}

double QacZTRManagerI::getTimeInCP() const { return _master ? _master->getTimeInCP() : 0.0; }

double QacZTRManagerI::getBestBound() const { return HUGE_VAL; }

void QacZTRManagerI::setDefaultPrecision(double p) {
  if (p < 2e-11) p = 2e-11;
  _defaultPrecision = p;
  _precisionMargin = p * 0.1;
}

void QacZTRManagerI::setFloatDisplay(long d) { _floatDisplay = (d >= 0 && d <= 4) ? static_cast<int32_t>(d) : 1; }

void QacZTRManagerI::displayDomainValue(std::ostream& out, long v) const {
  if (v == EngineIntMax) out << "IntMax";
  else if (v == -EngineIntMax) out << "IntMin";
  else out << v;
}

void QacZTRManagerI::allowStrongInference() {
  if (_strongInferenceAllowed == 1) return;
  saveValue(&_strongInferenceAllowed);
  _strongInferenceAllowed = 1;
}

void QacZTRManagerI::disallowStrongInference() {
  if (_strongInferenceAllowed == 0) return;
  saveValue(&_strongInferenceAllowed);
  _strongInferenceAllowed = 0;
}

void QacZTRManagerI::setUsePushedSum(long v) {
  if (_usePushedSum == v) return;
  saveValue(&_usePushedSum);
  _usePushedSum = v;
}

void QacZTRManagerI::setPackApproximationSize(long n) {
  saveValue(&_packApproximationSize);
  _packApproximationSize = n;
}

void QacZTRManagerI::addVariableListener(QacZTRVariableListenerI* listener) {
  QacZTRVariableListenerI** at = &_variableListeners;
  while (*at) at = &(*at)->_next;
  *at = listener;
}

void QacZTRManagerI::newIntVar(QacZTRIntVarI* var) {
  for (QacZTRVariableListenerI* l = _variableListeners; l; l = l->_next) l->newIntVar(var);
}

void QacZTRManagerI::newFloatVar(QacZTRFloatExpI* expr) {
  for (QacZTRVariableListenerI* l = _variableListeners; l; l = l->_next) l->newFloatVar(expr);
}

void QacZTRManagerI::propagationLimitReached() {
  _propagationLimitReached = 1;
  fail(nullptr);
}

QacCPEngine QacZTRManagerI::engineHandle() const { return QacCPEngine(); }

// ---------------------------------------------------------------------------
// Statistics and memory

void QacZTRManagerI::clearStatistics() {
  _numberOfFails = 0;
  _numberOfPropagations = 0;
  _numberOfBranches = 0;
  _numberOfGoals = 0;
  _numberOfBlackboxCalls = 0;
  _orStack->_numberOfChoicePoints = 0;
}

long QacZTRManagerI::getMemoryUsage() const {
  return _trail->getMemory() + _heap->getMemory() + _supportHeap->getMemory() + _globalHeap->getMemory() +
         _andStack->getMemory() + _orStack->getMemory() + _bitsTrail->getMemory() + _searchHeap->getMemory() +
         _queue->getSize();
}

void QacZTRManagerI::printPortableInformation(std::ostream& out) const {
  out << "Number of fails               : " << _numberOfFails << std::endl;
  out << "Number of choice points       : " << _orStack->_numberOfChoicePoints << std::endl;
  out << "Number of variables           : " << _numberOfVariables.getValue() << std::endl;
  out << "Number of constraints         : " << _numberOfConstraints.getValue() << std::endl;
}

void QacZTRManagerI::printInformation(std::ostream& out) const {
  printPortableInformation(out);
  out << "Reversible stack (bytes)      : " << _trail->getMemory() << std::endl;
  out << "Reversible heap (bytes)       : " << _heap->getMemory() << std::endl;
  out << "Global heap (bytes)           : " << _supportHeap->getMemory() + _globalHeap->getMemory() << std::endl;
  out << "And stack (bytes)             : " << _andStack->getMemory() << std::endl;
  out << "Or stack (bytes)              : " << _orStack->getMemory() << std::endl;
  out << "Bitset Stack (bytes)          : " << _bitsTrail->getMemory() << std::endl;
  out << "Search Stack (bytes)          : " << _searchHeap->getMemory() << std::endl;
  out << "Constraint queue (bytes)      : " << _queue->getSize() << std::endl;
  out << "Total memory used (bytes)     : " << getMemoryUsage() << std::endl;
  double time = getTimeInCP();
  if (time < 1e-6) time = 0;
  const std::ios_base::fmtflags flags = out.flags();
  const std::streamsize precision = out.precision();
  out << "Running time since creation   : " << std::fixed << std::setprecision(2) << time << std::endl;
  out.flags(flags);
  out.precision(precision);
}

// ---------------------------------------------------------------------------
// Allocation on the reversible heap

void* QacZTRManagerI::allocate(size_t size) { return _heap->allocate(size); }

QacBits::StoreI* QacZTRManagerI::getBitsStore() {
  if (!_bitsStore) _bitsStore = new (&_fastAllocator) QacBits::StoreI(&_fastAllocator, this, 1.0);
  return _bitsStore;
}

const char* QacZTRManagerI::copyString(const char* text) {
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(allocate(n));
  std::memcpy(copy, text, n);
  return copy;
}

void* operator new(size_t size, QacZTRManagerI* manager) {
  return operator new(size, manager ? manager->_heap : static_cast<QacZTRAllocationStack*>(nullptr));
}

void operator delete(void* p, QacZTRManagerI* manager) noexcept {
  operator delete(p, manager ? manager->_heap : static_cast<QacZTRAllocationStack*>(nullptr));
}
