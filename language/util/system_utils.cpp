#include "language/util/system_utils.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "language/util/kalwem_utils.h"
#include "language/util/logger.h"

void SystemUtils::GetCurrentModuleFilePathInternal(std::string& path) {
  TraceMethod trace("GetCurrentModuleFilePathInternal");
  Dl_info info;
  std::memset(&info, 0, sizeof info);
  void* anchor = reinterpret_cast<void*>(&QorKalGetKALRootDir);
  if (dladdr(anchor, &info) && info.dli_fname) {
    path = info.dli_fname;  // a string: no fixed buffer to overflow
    if (QorKalLogger::_enabled) QorKalLogger::log("dladdr is ok");
  } else {
    path = "cant_find_module_path";
    if (QorKalLogger::_enabled) QorKalLogger::log("Can't find current module executable path");
  }
}

std::string SystemUtils::GetCurrentModuleFilePath() {
  std::string path;
  GetCurrentModuleFilePathInternal(path);
  return path;
}

std::string SystemUtils::GetCurrentModuleDirPath() { return GetDirname(GetCurrentModuleFilePath()); }

std::string SystemUtils::GetDirname(const std::string& path) {
  TraceMethod trace("GetDirname", path);
  std::string::size_type at = path.rfind('/');
  if (at == std::string::npos) at = path.rfind('\\');
  if (at == std::string::npos) return path;
  return path.substr(0, at);
}

bool SystemUtils::FileExists(const std::string& path) {
  TraceMethod trace("FileExists", path);
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool SystemUtils::QorKalIsRunningAsSharedLib() {
  TraceMethod trace("QorKalIsRunningAsSharedLib");
  std::string path = GetCurrentModuleFilePath();
  if (QorKalLogger::_enabled) QorKalLogger::log("kalpath : ", path.c_str());
  for (const char* ext : {".so", ".a", ".dylib", ".DLL", ".dll"})
    if (path.find(ext) != std::string::npos) return true;
  return false;
}

void SystemUtils::SetEnvironmentVariable(const std::string& name, const std::string& value) {
  TraceMethod trace("SetEnvironmentVariable", (name + ";" + value).c_str());
  std::string text = name + "=" + value;
  // putenv keeps the pointer: the block lives for the rest of the process.
  char* block = static_cast<char*>(std::calloc(text.size() + 1, 1));
  if (!block) return;
  std::memcpy(block, text.data(), text.size());
  ::putenv(block);
}

void SystemUtils::AddToSharedLibLoadingPath(const char* directories, bool replace) {
  TraceMethod trace("AddToSharedLibLoadingPath", directories);
  const char* current = std::getenv("LD_LIBRARY_PATH");
  std::string given = directories ? directories : "";
  if (current && directories && std::strncmp(current, given.c_str(), given.size()) == 0 &&
      std::strstr(current, given.c_str()))
    return;
  std::string value = given + ":";
  if (!replace) value += current ? current : "";
  SetEnvironmentVariable("LD_LIBRARY_PATH", value);
}

char** SystemUtils::QorKalCommandLineToArgv(const char* text, int* count) {
  TraceMethod trace("QorKalCommandLineToArgv", text);
  if (!text) text = "";
  size_t n = std::strlen(text);
  size_t slots = ((n + 2) / 2) + 1;
  char* block = static_cast<char*>(std::malloc(slots * sizeof(char*) + n + 2));
  if (!block) {
    if (count) *count = 0;
    return nullptr;
  }
  char** argv = reinterpret_cast<char**>(block);
  char* area = block + slots * sizeof(char*);
  int argc = 0;
  size_t out = 0;
  bool inDouble = false, inSingle = false, inText = false, atBoundary = true;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (inDouble) {
      if (c == '"') inDouble = false;
      else area[out++] = c;
      continue;
    }
    if (inSingle) {
      if (c == '\'') inSingle = false;
      else area[out++] = c;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inText) area[out++] = '\0';
      inText = false;
      atBoundary = true;
    } else if (c == '"' || c == '\'') {
      if (c == '"') inDouble = true;
      else inSingle = true;
      if (atBoundary) argv[argc++] = area + out;
      inText = true;
      atBoundary = false;
    } else {
      if (atBoundary) argv[argc++] = area + out;
      area[out++] = c;
      inText = true;
      atBoundary = false;
    }
  }
  area[out] = '\0';
  argv[argc] = nullptr;
  if (count) *count = argc;
  return argv;
}

std::string QorKalGetCurrentModuleDirPath() { return SystemUtils::GetCurrentModuleDirPath(); }
bool QorKalIsRunningAsSharedLib() { return SystemUtils::QorKalIsRunningAsSharedLib(); }
void QorKalAddToSharedLibLoadingPath(const char* directory) {
  SystemUtils::AddToSharedLibLoadingPath(directory, false);
}
char** QorKalCommandLineToArgv(const char* text, int* count) {
  return SystemUtils::QorKalCommandLineToArgv(text, count);
}
