#include "language/util/utils_mt.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "language/messages/error_handler.h"
#include "language/messages/mh_adapter.h"
#include "language/util/java_utils.h"
#include "language/util/kalwem_utils.h"
#include "language/util/logger.h"
#include "language/util/mutexes.h"
#include "language/util/system_utils.h"
#include "modelling/env/env.h"

namespace {

JNIEnv* getJVM(QorKalMessageHandler& handler) { return ::QorKalGetJVM(handler); }
bool createJVM(QorKalMessageHandler& handler, bool attach, bool generational) {
  return ::QorKalCreateJVM(handler, attach, generational);
}

struct Locked {
  qorutil::RecursiveMutexScope scope{QorKalMutexes::GetGlobal()};
};

}  // namespace

QorKalUtilsMT* QorKalUtilsMT::newInstance(QorKalErrorHandlerI& handler) {
  QorGenAlloc* alloc = handler.getEnv()->getGeneralAllocator();
  return new (alloc) QorKalUtilsMT(alloc, handler);
}

QorKalUtilsMT::QorKalUtilsMT(QorGenAlloc* alloc, QorKalErrorHandlerI& handler)
    : QorMemoryManagerObjectI(alloc), _adapter(new QorKalErrorHandlerMHAdapter(&handler)) {}

QorKalUtilsMT::~QorKalUtilsMT() { delete _adapter; }

bool QorKalUtilsMT::QorKalHasValidKALRoot() const {
  Locked lock;
  return ::QorKalHasValidKALRoot(*_adapter);
}

std::string QorKalUtilsMT::QorKalGetKALRootDir() const {
  Locked lock;
  return ::QorKalGetKALRootDir(*_adapter);
}

bool QorKalUtilsMT::QorKalIsWEMEnabled() const {
  Locked lock;
  return ::QorKalIsWEMEnabled(*_adapter);
}

std::string QorKalUtilsMT::QorKalGetWEMRootDir() const {
  Locked lock;
  return ::QorKalGetWEMRootDir(*_adapter);
}

JNIEnv* QorKalUtilsMT::QorKalGetJVM() const {
  Locked lock;
  return getJVM(*_adapter);
}

bool QorKalUtilsMT::QorKalCreateJVM() const {
  Locked lock;
  return createJVM(*_adapter, true, false);
}

bool QorKalUtilsMT::QorKalLaunchJavaMain(std::string name, std::string mainClass,
                                         const std::list<std::string>& arguments) {
  Locked lock;
  return ::QorKalLaunchJavaMain(name, mainClass, *_adapter, arguments, true, false);
}

bool QorKalUtilsMT::QorKalIsRunningAsSharedLib() {
  Locked lock;
  return ::QorKalIsRunningAsSharedLib();
}

std::string QorKalUtilsMT::QorKalGetCurrentModuleDirPath() {
  Locked lock;
  return ::QorKalGetCurrentModuleDirPath();
}

void QorKalUtilsMT::QorKalAddToSharedLibLoadingPath(const std::string& directory) {
  Locked lock;
  ::QorKalAddToSharedLibLoadingPath(directory.c_str());
}

std::string QorKalUtilsMT::QorCatchAndThrowFromJVM() {
  Locked lock;
  return ::QorCatchAndThrowFromJVM();
}

bool QorKalUtilsMT::isLogEnabled() {
  Locked lock;
  return QorKalLogger::_enabled;
}

void QorKalUtilsMT::setLogEnabled(bool enabled) {
  Locked lock;
  QorKalLogger::_enabled = enabled;
}

void QorKalUtilsMT::log(const char* text) {
  Locked lock;
  if (QorKalLogger::_enabled) QorKalLogger::log(text, nullptr, nullptr, nullptr, nullptr);
}

bool QorKalUtilsMT::QorKalIsWEMEnabled(QorKalErrorHandlerI& handler) {
  QorKalUtilsMT* utils = newInstance(handler);
  struct Release {
    QorKalUtilsMT* u;
    ~Release() { delete u; }
  } release{utils};
  return utils->QorKalIsWEMEnabled();
}

JNIEnv* QorKalUtilsMT::QorKalGetJVM(QorKalErrorHandlerI& handler) {
  QorKalUtilsMT* utils = newInstance(handler);
  struct Release {
    QorKalUtilsMT* u;
    ~Release() { delete u; }
  } release{utils};
  return utils->QorKalGetJVM();
}

JNIEnv* QorKalUtilsMT::QorKalGetJVMsilent() {
  QorKalNullMessageHandler silent;
  try {
    return getJVM(silent);
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

void QorKalUtilsMT::setCurrentLocation(const QorKalLocationI& location) {
  _adapter->setCurrentLocation(&location);
}

JNIEnv* QorKalUtilsMT::QorKalInitJVM(bool keepLogFlag, QorKalErrorHandlerI& handler,
                                     const QorKalLocationI* location) {
  QorKalUtilsMT* utils = newInstance(handler);
  struct Restore {
    QorKalUtilsMT* u;
    bool keep;
    bool flag;
    ~Restore() {
      if (keep) QorKalLogger::_enabled = flag;
      delete u;
    }
  } restore{utils, keepLogFlag, QorKalLogger::_enabled};
  if (location) utils->setCurrentLocation(*location);
  const char* force = std::getenv("VANTIX_KAL_FORCE_EXTERNAL_JAVA");
  if (QorKalIsRunningAsSharedLib() || (force && std::strcmp(force, "yes") == 0)) {
    utils->QorKalCreateJVM();
    return utils->QorKalGetJVM();
  }
  return nullptr;
}
