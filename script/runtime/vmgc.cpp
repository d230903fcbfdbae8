// The cycle collector and the memory count that triggers it.
#include <ostream>

#include "script/runtime/config.h"
#include "script/runtime/vm.h"

#include <sys/times.h>
#include <unistd.h>

uint64_t QijStopWatch::GetTimeMs() {
  tms t;
  ::times(&t);
  static const long ticks = sysconf(_SC_CLK_TCK) > 0 ? sysconf(_SC_CLK_TCK) : 100;
  // User CPU time in milliseconds; never 0, so a running watch has a start.
  uint64_t ms = (uint64_t)((double)t.tms_utime * 1000.0 / (double)ticks);
  return ms == 0 ? 1 : ms;
}
void QijStopWatch::start() {
  if (_start != 0) QijConfig::AssertFailed("_start == 0", "src/stopwatch", 30);
  _start = GetTimeMs();
}
uint64_t QijStopWatch::stop() {
  if (!(_start > 0)) QijConfig::AssertFailed("_start > 0", "src/stopwatch", 36);
  _elapsed += GetTimeMs() - _start;
  _start = 0;
  return _elapsed;
}
void QijStopWatch::reset() {
  if (_start != 0) QijConfig::AssertFailed("_start == 0", "src/stopwatch", 43);
  _elapsed = 0;
}

namespace {
QijVirtualMachine* gcMachine = nullptr;
}  // namespace

void QijVirtualMachine::allocateMemory(int n) {
  _memory += (uint64_t)(int64_t)n;
  if (_memory > _memoryLimit && !_memoryExceeded) {
    _memoryExceeded = 1;
    _stmtCountdown = 1;  // the next statement examines the hooks
  }
  if (_memory >= _memoryLowWater) {
    uint64_t grown = _memory - _memoryLowWater;
    if (grown * (uint64_t)_gcFrequency > _memory * 100) requireGC();
  }
}

void QijVirtualMachine::freeMemory(int n) {
  _memory -= (uint64_t)(int64_t)n;
  if (_memory < _memoryLowWater) _memoryLowWater = _memory;
}

QijStatus QijVirtualMachine::returnOutOfMemory() {
  return returnError(RT_OTHER, "out of memory");
}

void QijVirtualMachine::requireGC() {
  if (_beingDestroyed || !_symbolTable) return;
  if (!getHook(0)) addHook(new QijGCHook(this));
}

void QijVirtualMachine::runGCHook() {
  uint64_t memory = _memory;
  GC();
  if (!(getMemoryEx() <= memory)) QijConfig::AssertFailed("getMemoryEx() <= memory", "src/vmgc", 80);
  _memoryLowWater = _memory;
}

int QijVirtualMachine::countAllocated() const {
  int n = 0;
  for (QijHData* d = _dataList; d; d = d->_next) n++;
  return n;
}

void QijVirtualMachine::CountInternalRefsFn(QijHDataPtr* slot) {
  QijHData* d = slot->getData();
  if (d) d->gcInfo++;
}

void QijVirtualMachine::PropagateRootsFn(QijHDataPtr* slot) {
  QijHData* d = slot->getData();
  if (!d || d->gcInfo == -1) return;
  QijVirtualMachine* vm = gcMachine;
  vm->_gcDepth--;
  if (vm->_gcDepth == 0) {
    d->gcInfo = 0;
    vm->insertAfterCurrentRoot(d);
  } else {
    d->gcInfo = -1;
    d->map(PropagateRootsFn);
  }
  vm->_gcDepth++;
}

void QijVirtualMachine::ResetRefsFn(QijHDataPtr* slot) { slot->clear(); }

void QijVirtualMachine::insertAfterCurrentRoot(QijHData* d) {
  if (d == _gcCurrentRoot) return;
  d->unlink();
  QijHData* root = _gcCurrentRoot;
  d->_next = root->_next;
  if (d->_next) d->_next->_prevLink = &d->_next;
  d->_prevLink = &root->_next;
  root->_next = d;
}

static void trace(int level, int min, const char* text) {
  if (level >= min) QijConfig::GetTraceStream() << text << std::endl;
}

static void phaseTime(int level, const char* title, QijStopWatch& w) {
  w.stop();
  if (level >= 2) QijConfig::GetTraceStream() << title << w.getElapsed() << " ms" << std::endl;
}

void QijVirtualMachine::countInternalRefs() {
  int L = QijConfig::GetGCTraceLevel();
  trace(L, 2, "PHASE 1: Counting internal references.");
  QijStopWatch w;
  w.start();
  for (QijHData* d = _dataList; d; d = d->_next) d->map(CountInternalRefsFn);
  phaseTime(L, "PHASE 1 time: ", w);
  if (L >= 3 || (_beingDestroyed && QijConfig::GetPrintUncollectedRootObjects()))
    debugPrintRoots(QijConfig::GetTraceStream(), 1);
}

void QijVirtualMachine::propagateRoots() {
  int L = QijConfig::GetGCTraceLevel();
  trace(L, 2, "PHASE 2: Propagating roots.");
  QijStopWatch w;
  w.start();
  int maxDepth = QijConfig::GetGCMaxDepth();
  if (maxDepth < 1) maxDepth = 1;
  _gcDepth = maxDepth;
  gcMachine = this;
  for (QijHData* d = _dataList; d; d = d->_next) {
    if (!(d->gcInfo <= d->refCount)) QijConfig::AssertFailed("gcInfo <= refCount", "src/vmgc", 150);
    if (d->gcInfo != -1 && d->gcInfo < d->refCount) {
      d->gcInfo = -1;
      _gcCurrentRoot = d;
      d->map(PropagateRootsFn);
    }
  }
  _gcCurrentRoot = nullptr;
  if (_gcDepth != maxDepth)
    QijConfig::AssertFailed("getGCDepth() == QijConfig::GetGCMaxDepth()", "src/vmgc", 170);
  phaseTime(L, "PHASE 2 time: ", w);
}

void QijVirtualMachine::collectIsolated() {
  int L = QijConfig::GetGCTraceLevel();
  trace(L, 2, "PHASE 3: Collecting isolated objects.");
  QijStopWatch w;
  w.start();
  _gcIsolated = nullptr;
  QijHData* d = _dataList;
  while (d) {
    QijHData* next = d->_next;
    if (d->gcInfo != -1) {
      d->unlink();
      d->linkInto(&_gcIsolated);
    }
    d->gcInfo = 0;
    d = next;
  }
  phaseTime(L, "PHASE 3 time: ", w);
  if (L >= 3) {
    std::ostream& t = QijConfig::GetTraceStream();
    debugPrintIsolated(t, L >= 4);
    debugPrintAllocated(t, L >= 4);
  }
}

void QijVirtualMachine::deleteIsolated() {
  int L = QijConfig::GetGCTraceLevel();
  trace(L, 2, "PHASE 4: Deleting isolated objects.");
  QijStopWatch w;
  w.start();
  int count = 0;
  for (QijHData* d = _gcIsolated; d; d = d->_next) {
    d->refCount++;
    count++;
  }
  for (QijHData* d = _gcIsolated; d; d = d->_next) d->map(ResetRefsFn);
  while (_gcIsolated) {
    if (count == 0) QijConfig::AssertFailed("count != 0", "src/vmgc", 230);
    QijHData* d = _gcIsolated;
    count--;
    delete d;
    // A destructor that failed to unlink would loop forever; make sure.
    if (_gcIsolated == d) _gcIsolated = d->_next;
  }
  if (count != 0) QijConfig::AssertFailed("count == 0", "src/vmgc", 240);
  phaseTime(L, "PHASE 4 time: ", w);
  if (L >= 3) debugPrintAllocated(QijConfig::GetTraceStream(), L >= 4);
}

void QijVirtualMachine::GC() {
  if (!_gcEnabled) return;
  QijWithDisabledGC guard(this);
  int L = QijConfig::GetGCTraceLevel();
  trace(L, 1, "Starting GC.");
  if (L >= 3) debugPrintAllocated(QijConfig::GetTraceStream(), L >= 4);
  QijStopWatch w;
  w.start();
  countInternalRefs();
  propagateRoots();
  collectIsolated();
  deleteIsolated();
  w.stop();
  if (L >= 1) QijConfig::GetTraceStream() << "Total GC time: " << w.getElapsed() << " ms" << std::endl;
}

void QijVirtualMachine::checkMemory() {
  countInternalRefs();
  propagateRoots();
  for (QijHData* d = _dataList; d; d = d->_next) d->gcInfo = 0;
}

static void printList(std::ostream& s, QijHData* head, const char* title, const char* total,
                      int verbose, bool rootsOnly) {
  int n = 0;
  s << title;
  if (verbose) s << std::endl;
  int contents = QijConfig::GetDebugPrintContents();
  for (QijHData* d = head; d; d = d->_next) {
    if (rootsOnly && !(d->gcInfo < d->refCount)) continue;
    n++;
    if (verbose) {
      d->debugPrint(s, contents);
      s << std::endl;
    }
  }
  if (verbose) s << total;
  s << n << std::endl;
}

void QijVirtualMachine::debugPrintAllocated(std::ostream& s, int verbose) {
  printList(s, _dataList, "Objects in allocated list: ", "Total objects in allocated list: ", verbose,
            false);
}

void QijVirtualMachine::debugPrintRoots(std::ostream& s, int verbose) {
  printList(s, _dataList, "Root objects: ", "Total roots: ", verbose, true);
}

void QijVirtualMachine::debugPrintIsolated(std::ostream& s, int verbose) {
  printList(s, _gcIsolated, "Objects in isolated list: ", "Total objects in isolated list: ", verbose,
            false);
}
