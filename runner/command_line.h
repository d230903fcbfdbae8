// The parsed command line: the record of every run setting of the runner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QorKalCommandLine {
public:
  QorKalCommandLine(int argc, const char** argv);
  ~QorKalCommandLine() = default;
  QorKalCommandLine(const QorKalCommandLine&) = delete;
  QorKalCommandLine& operator=(const QorKalCommandLine&) = delete;

  // Clears ok and prints the usage text on standard output.
  void usage();
  void usageX() { usage(); }

  int64_t ok = 1;
  std::string programName;
  int64_t verbose = 0;
  int64_t withDebugInfo = 0;
  int64_t noDelayExtraction = 0;
  int64_t withDataChecks = 1;
  int64_t forceElementUsage = 0;
  int64_t forceElementPostProcessingUsage = 0;
  int64_t notebookOutput = 0;
  const char* notebookFile = nullptr;
  int64_t noMainEnd = 0;
  int64_t displayRelaxations = 0;
  int64_t displayConflicts = 0;
  int64_t profile = 0;
  int64_t showVersion = 0;
  int64_t quiet = 0;
  int64_t repeatCount = 0;
  int64_t workers = -1;
  int64_t singleProcessorAffinity = 0;
  int64_t slicingCache = 1;
  int64_t stopAfterCheck = 0;
  int64_t cloudMode = 0;
  int64_t withJavaScript = 1;
  int64_t displayPrecision = -1;
  int64_t projectMode = 0;
  int64_t projectHelp = 0;
  const char* modelPath = nullptr;
  int32_t extraArgCount = 0;
  const char** extraArgs = nullptr;
  const char* exportFile = nullptr;
  const char* dumpFile = nullptr;
  const char* compiledModelFile = nullptr;
  const char* exportExternalDataFile = nullptr;
  const char* exportInternalDataFile = nullptr;
  const char* localeName = nullptr;
  const char* tuneFixedFile = nullptr;
  const char* tuneFile = nullptr;
  const char* engineLogFile = nullptr;
  int64_t debugLog = 0;
  int64_t benchFullRun = 0;
  int64_t expandAll = 0;
  int64_t displayElements = 0;
  int64_t profileOnOutput = 0;
  int64_t withWarnings = 0;
  int64_t maxWarnings = -1;
  int64_t maxErrors = -1;
  int64_t benchUserTime = 0;
  int64_t memoryAtEnd = 0;
  int64_t showOutline = 0;
  int64_t pauseAtEnd = 0;
  int64_t useSortedSets = 0;
  int64_t withMultiEnv = 1;
  int64_t garbageCollect = 1;
  int64_t presolve = 1;
  int64_t dumpConsistent = 0;
  int64_t debugLevel = -1;
  const char* benchFile = nullptr;
  const char* benchSubject = nullptr;
  const char* benchTracePrefix = nullptr;
  const char* xmlExportFile = nullptr;
  const char* kalRootOverride = nullptr;
  const char* wemRootOverride = nullptr;
  const char* wemsJavaArgs = nullptr;
  std::vector<std::string> definitions;

private:
  void finalChecks();
};

// The part of a path after its last '/' or '\' (all of it when there is neither).
std::string basename(const std::string& path);
