#include "engine/core/instance/services.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/core/base/exception.h"
#include "engine/core/base/parallel_lock.h"
#include "engine/core/info/info_interfaces.h"
#include "engine/core/instance/cpi.h"

QacCPIAllocator::QacCPIAllocator(QacCPI* instance, const char* name) : QacMeteredAllocator(instance, name) {}

void* QacCPIPersistentAllocator::allocBlock(unsigned long size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) QacThrowExceptionNoMoreMemory();
  std::lock_guard<std::mutex> lock(_mutex);
  count(long(size));
  return block;
}

void QacCPIPersistentAllocator::freeBlock(void* block, unsigned long size) {
  std::free(block);
  if (!block) return;
  std::lock_guard<std::mutex> lock(_mutex);
  count(-long(size));
}

long QacCPIPersistentAllocator::getMemoryUsage() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return QacMeteredAllocatorTemplate::getMemoryUsage();
}

long QacCPIPersistentAllocator::getPeakMemoryUsage() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return QacMeteredAllocatorTemplate::getPeakMemoryUsage();
}

void QacConsole::display(std::ostream& os) const { writeRttiTypeName(os); }

void QacDefaultConsole::beginMessage() { QacParallel::Lock(); }

void QacDefaultConsole::endMessage() {
  out().flush();
  error().flush();
  warning().flush();
  QacParallel::Unlock();
}

std::ostream& QacDefaultConsole::out() const { return std::cout; }
std::ostream& QacDefaultConsole::error() const { return std::cerr; }
std::ostream& QacDefaultConsole::warning() const { return std::cout; }

char* QacClone(QacAllocator* allocator, const char* text) { return QacExportInfoText(text, allocator); }
QacLaObjectiveValue* QacClone(QacAllocator* allocator, const QacLaObjectiveValue* value) {
  return QacExportInfoObjectiveValue(value, allocator);
}
QacLaSolution* QacClone(QacAllocator* allocator, const QacLaSolution* solution) {
  return QacExportInfoSolution(solution, allocator);
}

#ifndef KAL_BUILD_ID
#define KAL_BUILD_ID "0000000000000000000000000000000000000000"
#endif
#ifndef KAL_BUILD_DIRTY
#define KAL_BUILD_DIRTY ""
#endif

const char* QorZTRGetBuildID() { return KAL_BUILD_ID; }

const char* QorZTRGetBuildDate() {
  // __DATE__ is "Mmm dd yyyy".
  static const char* const date = [] {
    static char text[11];
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* d = __DATE__;
    int month = int((std::strstr(months, std::string(d, 3).c_str()) - months) / 3) + 1;
    int day = std::atoi(d + 4);
    std::snprintf(text, sizeof(text), "%.4s-%02d-%02d", d + 7, month, day);
    return text;
  }();
  return date;
}

const char* QorZTRGetBuildDirty() { return KAL_BUILD_DIRTY; }
bool QorZTRIsBuildDirty() { return std::strcmp(QorZTRGetBuildDirty(), "dirty") == 0; }
