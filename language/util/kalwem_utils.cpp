#include "language/util/kalwem_utils.h"

#include <cstdlib>

#include "language/messages/message_handler.h"
#include "language/util/logger.h"
#include "language/util/system_utils.h"

std::string KALWEMUtils::_kalRootDir;
bool KALWEMUtils::_kalRootDirInitDone = false;
std::string KALWEMUtils::_wemRootDir;
bool KALWEMUtils::_wemRootDirInitDone = false;

bool KALWEMUtils::IsValidKalRootDir(const std::string& directory) {
  TraceMethod trace("IsValidKalRootDir", directory);
  if (std::getenv("WEMS_VORAXSERVER")) return SystemUtils::FileExists(directory + "/kalall.jar");
  return SystemUtils::FileExists(directory + "/lib/kalall.jar");
}

std::string KALWEMUtils::GetKALRootDirInternal(QorKalMessageHandler& handler) {
  TraceMethod trace("GetKALRootDirInternal");
  if (!_kalRootDirInitDone) {
    _kalRootDirInitDone = true;
    if (QorKalLogger::_enabled) QorKalLogger::log("search KALROOT_OVERRIDE env variable");
    const char* override = std::getenv("KALROOT_OVERRIDE");
    bool found = false;
    if (override) {
      if (IsValidKalRootDir(override)) {
        _kalRootDir = override;
        found = true;
      } else {
        handler.warning("BOOTSTRAP_BAD_KALROOT_ENV", override, nullptr);
      }
    }
    if (!found) {
      if (QorKalLogger::_enabled) QorKalLogger::log("search from path of the executable module");
      std::string candidate = SystemUtils::GetCurrentModuleDirPath() + "/../..";
      if (IsValidKalRootDir(candidate)) _kalRootDir = candidate;
    }
  }
  return _kalRootDir;
}

bool KALWEMUtils::QorKalHasValidKALRoot(QorKalMessageHandler& handler) {
  TraceMethod trace("QorKalHasValidKALRoot");
  return !GetKALRootDirInternal(handler).empty();
}

std::string KALWEMUtils::QorKalGetKALRootDir(QorKalMessageHandler& handler) {
  TraceMethod trace("QorKalGetKALRootDir");
  if (!QorKalHasValidKALRoot(handler)) handler.fatal("BOOTSTRAP_NO_KALROOT", nullptr, nullptr);
  return GetKALRootDirInternal(handler);
}

bool KALWEMUtils::IsValidWemRootDir(const std::string& directory) {
  TraceMethod trace("IsValidWemRootDir", directory);
  return SystemUtils::FileExists(directory + "/lib/wemall.jar") ||
         SystemUtils::FileExists(directory + "/lib/wemeall.jar");
}

std::string KALWEMUtils::GetWEMRootDirInternal(QorKalMessageHandler& handler, bool flag) {
  TraceMethod trace("GetWEMRootDirInternal", flag);
  if (!_wemRootDirInitDone) {
    _wemRootDirInitDone = true;
    if (QorKalLogger::_enabled) QorKalLogger::log("Trying to find WEM using WEMROOT_OVERRIDE");
    const char* override = std::getenv("WEMROOT_OVERRIDE");
    if (override) {
      if (IsValidWemRootDir(override)) _wemRootDir = override;
      else handler.warning("BOOTSTRAP_BAD_WEMROOT_ENV", override, nullptr);
    }
  }
  return _wemRootDir;
}

bool KALWEMUtils::QorKalIsWEMEnabled(QorKalMessageHandler& handler) {
  TraceMethod trace("QorKalIsWEMEnabled");
  return !GetWEMRootDirInternal(handler, true).empty();
}

std::string KALWEMUtils::QorKalGetWEMRootDir(QorKalMessageHandler& handler) {
  TraceMethod trace("QorKalGetWEMRootDir");
  if (!QorKalIsWEMEnabled(handler)) handler.fatal("BOOTSTRAP_NO_WEMROOT", nullptr, nullptr);
  return GetWEMRootDirInternal(handler, true);
}

bool QorKalHasValidKALRoot(QorKalMessageHandler& handler) {
  return KALWEMUtils::QorKalHasValidKALRoot(handler);
}
std::string QorKalGetKALRootDir(QorKalMessageHandler& handler) {
  return KALWEMUtils::QorKalGetKALRootDir(handler);
}
bool QorKalIsWEMEnabled(QorKalMessageHandler& handler) { return KALWEMUtils::QorKalIsWEMEnabled(handler); }
std::string QorKalGetWEMRootDir(QorKalMessageHandler& handler) {
  return KALWEMUtils::QorKalGetWEMRootDir(handler);
}
