// Process-wide helpers of the language runtime: file names, version, and
// server mode.
#pragma once

#include <string>

class QorEnvI;

std::string QorKalBaseName(const std::string& path);
const char* QorKalBaseName(QorEnvI* env, const char* path);
std::string QorKalNormalizePath(const std::string& path);
bool QorKalIsAbsolutePath(const std::string& path);
bool QorKalIsAbsolutePath(const char* path);
bool QorKalIsRelativePath(const std::string& path);
bool QorKalIsRelativePath(const char* path);
std::string QorKalBuildSourceName(const std::string& name, const std::string& base);
const char* QorKalBuildSourceName(QorEnvI* env, const char* name, const char* base);
bool QorKalFileExists(const char* path);

const char* QorKalGetVersion();

extern long RUN_ON_SERVER;
extern long RUN_ON_SERVER_FROM_NUV;
extern long CORES_ON_SERVER;

extern "C" void qor_kal_cloud_error_stop_here();
long QorKalIsRunOnServer();
void QorKalSetRunOnServer(long value);
void QorKalSetRunOnServer();
long QorKalIsRunOnServerFromNuv();
void QorKalSetRunOnServerFromNuv(long value);
void QorKalSetRunOnServerFromNuv();
int QorKalGetCoresOnServer();
void QorKalSetCoresOnServer(int cores);
bool QorKalCheckPathForCloud(const char* path);
