#include "language/util/kal_utils.h"

#include <sys/stat.h>

#include "modelling/env/env.h"

std::string QorKalBaseName(const std::string& path) {
  std::string::size_type sep = path.find_last_of("/\\");
  std::string::size_type start = sep == std::string::npos ? 0 : sep + 1;
  std::string::size_type dot = path.rfind('.');
  if (dot != std::string::npos && dot > start) return path.substr(start, dot - start);
  return path.substr(start);
}

const char* QorKalBaseName(QorEnvI* env, const char* path) {
  return env->intern(QorKalBaseName(std::string(path ? path : "")).c_str());
}

std::string QorKalNormalizePath(const std::string& path) {
  std::string result = path;
  for (char& c : result)
    if (c == '\\') c = '/';
  return result;
}

bool QorKalIsAbsolutePath(const std::string& path) {
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) return true;
  return path.find(":\\") == 1 || path.find(":/") == 1;
}

bool QorKalIsAbsolutePath(const char* path) { return path && QorKalIsAbsolutePath(std::string(path)); }

bool QorKalIsRelativePath(const std::string& path) {
  return path.find("../") != std::string::npos || path.find("..\\") != std::string::npos;
}

bool QorKalIsRelativePath(const char* path) { return path && QorKalIsRelativePath(std::string(path)); }

std::string QorKalBuildSourceName(const std::string& name, const std::string& base) {
  if (QorKalIsAbsolutePath(name)) return name;
  std::string::size_type sep = base.find_last_of("/\\");
  if (sep == std::string::npos) return name;
  return base.substr(0, sep + 1) + name;
}

const char* QorKalBuildSourceName(QorEnvI* env, const char* name, const char* base) {
  std::string built = QorKalBuildSourceName(std::string(name ? name : ""), std::string(base ? base : ""));
  return env->intern(QorKalNormalizePath(built).c_str());
}

bool QorKalFileExists(const char* path) {
  struct stat st;
  return path && ::stat(path, &st) == 0;
}

const char* QorKalGetVersion() { return "22.1.2.0"; }

long RUN_ON_SERVER = 0;
long RUN_ON_SERVER_FROM_NUV = 0;
long CORES_ON_SERVER = 0;

extern "C" void qor_kal_cloud_error_stop_here() {}

long QorKalIsRunOnServer() { return RUN_ON_SERVER; }
void QorKalSetRunOnServer(long value) { RUN_ON_SERVER = value; }
void QorKalSetRunOnServer() { RUN_ON_SERVER = 1; }
long QorKalIsRunOnServerFromNuv() { return RUN_ON_SERVER_FROM_NUV; }
void QorKalSetRunOnServerFromNuv(long value) {
  RUN_ON_SERVER_FROM_NUV = value;
  RUN_ON_SERVER = value;
}
void QorKalSetRunOnServerFromNuv() { QorKalSetRunOnServer(); }
int QorKalGetCoresOnServer() { return static_cast<int>(CORES_ON_SERVER); }
void QorKalSetCoresOnServer(int cores) { CORES_ON_SERVER = cores; }

bool QorKalCheckPathForCloud(const char* path) {
  if (!RUN_ON_SERVER) return true;
  return !QorKalIsAbsolutePath(path) && !QorKalIsRelativePath(path);
}
