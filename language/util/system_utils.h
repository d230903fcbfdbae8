// Process services of the installation look-ups: module path, files,
// environment variables and splitting a command-line text.
#pragma once

#include <string>

class SystemUtils {
public:
  static void GetCurrentModuleFilePathInternal(std::string& path);
  static std::string GetCurrentModuleFilePath();
  static std::string GetCurrentModuleDirPath();
  static std::string GetDirname(const std::string& path);
  static bool FileExists(const std::string& path);
  static bool QorKalIsRunningAsSharedLib();
  static void SetEnvironmentVariable(const std::string& name, const std::string& value);
  static void AddToSharedLibLoadingPath(const char* directories, bool replace);
  // One malloc'ed block: argument pointers (null-terminated) then their texts.
  static char** QorKalCommandLineToArgv(const char* text, int* count);
};

std::string QorKalGetCurrentModuleDirPath();
bool QorKalIsRunningAsSharedLib();
void QorKalAddToSharedLibLoadingPath(const char* directory);
char** QorKalCommandLineToArgv(const char* text, int* count);
