// Installation roots of the language product and of the decision-management
// product, found once per process.
#pragma once

#include <string>

class QorKalMessageHandler;

class KALWEMUtils {
public:
  static std::string _kalRootDir;
  static bool _kalRootDirInitDone;
  static std::string _wemRootDir;
  static bool _wemRootDirInitDone;

  static bool IsValidKalRootDir(const std::string& directory);
  static std::string GetKALRootDirInternal(QorKalMessageHandler& handler);
  static bool QorKalHasValidKALRoot(QorKalMessageHandler& handler);
  static std::string QorKalGetKALRootDir(QorKalMessageHandler& handler);
  static bool IsValidWemRootDir(const std::string& directory);
  static std::string GetWEMRootDirInternal(QorKalMessageHandler& handler, bool flag);
  static bool QorKalIsWEMEnabled(QorKalMessageHandler& handler);
  static std::string QorKalGetWEMRootDir(QorKalMessageHandler& handler);
};

bool QorKalHasValidKALRoot(QorKalMessageHandler& handler);
std::string QorKalGetKALRootDir(QorKalMessageHandler& handler);
bool QorKalIsWEMEnabled(QorKalMessageHandler& handler);
std::string QorKalGetWEMRootDir(QorKalMessageHandler& handler);
