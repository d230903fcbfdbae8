#include "language/printer/profiler.h"

#include <malloc.h>
#include <sys/time.h>

#include <iostream>

#include "language/messages/exceptions.h"
#include "language/messages/message.h"
#include "modelling/env/env.h"

namespace {

struct SectionInfo {
  const char* property;
  const QorKalMessages::Key* key;
  const char* logTitle;
};

const SectionInfo kSections[] = {
    {"READ_DEFINITION", &QorKalMessages::PROFILER_SECTION_READ_DEFINITION, "Reading Model Definition"},
    {"LOAD_MODEL", &QorKalMessages::PROFILER_SECTION_LOAD_MODEL, "Loading Model"},
    {"LOAD_DATA", &QorKalMessages::PROFILER_SECTION_LOAD_DATA, "Loading Data"},
    {"PRE_PROCESSING", &QorKalMessages::PROFILER_SECTION_PRE_PROCESSING, "PreProcessing"},
    {"ASSERT", &QorKalMessages::PROFILER_SECTION_SECTION_ASSERT, "Assert"},
    {"EXTRACT", &QorKalMessages::PROFILER_SECTION_EXTRACT, "Extracting Model to Solver"},
    {"OBJECTIVE", &QorKalMessages::PROFILER_SECTION_OBJECTIVE, "Define Objective"},
    {"POST_PROCESSING", &QorKalMessages::PROFILER_SECTION_POST_PROCESSING, "Post-Processing"},
    {"PUBLISH_RESULTS", &QorKalMessages::PROFILER_SECTION_PUBLISH_RESULTS, "PublishResults"},
    {"FORCE_USAGE", &QorKalMessages::PROFILER_SECTION_FORCE_USAGE, "ForceUsage"},
    {"USER", &QorKalMessages::PROFILER_SECTION_USER, "User"},
    {"VORAX", &QorKalMessages::PROFILER_SECTION_VORAX, "Solve with VORAX"},
    {"CP", &QorKalMessages::PROFILER_SECTION_CP, "Solve with ZTR"},
    {"WEM", &QorKalMessages::PROFILER_SECTION_WEM, "WEME"},
    {"END", &QorKalMessages::PROFILER_SECTION_END, "KalEnd"},
    {"OTHER", &QorKalMessages::PROFILER_SECTION_OTHER, "KalOther"},
    {"INIT", &QorKalMessages::PROFILER_INIT, "Initializing KAL element"},
    {"EXECUTE", &QorKalMessages::PROFILER_EXECUTE, "Executing KALScript block"},
    {"ROOT", &QorKalMessages::PROFILER_ROOT, "Root"},
};
constexpr unsigned kSectionCount = sizeof kSections / sizeof kSections[0];

double WallClock() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return (double)tv.tv_sec + (double)tv.tv_usec / 1e6;
}

}  // namespace

long GetSystemProcessMemory(long* peak) {
  long current = QorKalProfilerI::GetCurrentProcessMemory();
  if (peak && *peak < current) *peak = current;
  return current;
}

QorKalProfilerI::QorKalProfilerI(QorEnvI* env)
    : _env(env), _ignoreUserSection(0), _voraxEnv(nullptr), _cpProfiler(nullptr), _topProvider(-1) {
  _providers.reserve(3);
}

QorKalProfilerI::~QorKalProfilerI() {}

double QorKalProfilerI::GetCurrentProcessTime() { return WallClock(); }

double QorKalProfilerI::GetCurrentUserTime() {
  struct timeval tv;
  if (gettimeofday(&tv, nullptr) != 0) {
    std::cout << "+++ NO USER TIME INFO AVAILABLE" << std::endl;
    return -1.0;
  }
  return (double)tv.tv_sec + (double)tv.tv_usec / 1e6;
}

long QorKalProfilerI::GetCurrentProcessMemory() {
  // The wide form of the allocator's bytes in use, so figures above 2 GiB do not wrap.
  struct mallinfo2 info = mallinfo2();
  return (long)info.uordblks;
}

const char* QorKalProfilerI::GetSectionPropertyName(Section section) {
  if ((unsigned)section >= kSectionCount) return "?";
  return kSections[section].property;
}

const char* QorKalProfilerI::GetSectionLogTitle(Section section) {
  if ((unsigned)section >= kSectionCount) return "?";
  return kSections[section].logTitle;
}

std::string QorKalProfilerI::GetSectionLocalizedString(Section section) {
  if ((unsigned)section >= kSectionCount) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalMessageImpl message(*kSections[section].key);
  const char* text = message.getLocalized();
  return text ? std::string(text) : std::string();
}

void QorKalProfilerI::enterSectionIfNeeded(Section section, const char* name) {
  if (!isInSection(section)) enterSection(section, name);
}

void QorKalProfilerI::exitSectionIfNeeded(Section section) {
  if (isInSection(section)) exitSection(section);
}

void QorKalProfilerI::pushProvider(InfoProvider& provider) {
  ++_topProvider;
  if ((size_t)_topProvider >= _providers.size()) _providers.resize(_topProvider + 1, nullptr);
  _providers[_topProvider] = &provider;
}

void QorKalProfilerI::popProvider(InfoProvider& provider) {
  if (_topProvider < 0 || _providers[_topProvider] != &provider) throw QorKalAssertFailed(__FILE__, __LINE__);
  _providers[_topProvider] = nullptr;
  --_topProvider;
}

void QorKalProfilerI::pauseProvider() const {
  for (long i = 0; i <= _topProvider; ++i) _providers[i]->pause();
}

void QorKalProfilerI::resumeProvider() const {
  for (long i = 0; i <= _topProvider; ++i) _providers[i]->resume();
}

// --- providers ---

double ProfilerInfoProvider::doGetCurrentTime() { return WallClock(); }

double ProfilerInfoProvider::getCurrentTime() {
  double t = doGetCurrentTime() - _pausedTime;
  _pausedTime = 0;
  return t;
}

void ProfilerInfoProvider::getCurrentMemory(long& peak, long& current) {
  doGetCurrentMemory(_peakMemory, current);
  current -= _pausedMemory;
  peak = _peakMemory;
  _totalPausedMemory += _pausedMemory;
  _pausedMemory = 0;
}

void ProfilerInfoProvider::pause() {
  _pauseTime = getCurrentTime();
  long scratch = 0, m = 0;
  doGetCurrentMemory(scratch, m);
  _pauseMemory = m;
}

void ProfilerInfoProvider::resume() {
  _pausedTime += doGetCurrentTime() - _pauseTime;
  long scratch = 0, m = 0;
  doGetCurrentMemory(scratch, m);
  _pausedMemory += m - _pauseMemory;
}

void EnvProfilerInfoProvider::doGetCurrentMemory(long& peak, long& current) {
  GetSystemProcessMemory(&peak);
  current = _env ? _env->getMemoryUsage() : 0;
}

void SystemProfilerInfoProvider::doGetCurrentMemory(long& peak, long& current) {
  GetSystemProcessMemory(&peak);
  current = GetSystemProcessMemory(nullptr);
}
