// Thread-safe facade over the installation, Java and logging services: every
// call runs under the language layer's global mutex.
#pragma once

#include <list>
#include <string>

#include "modelling/env/rtti.h"

class QorKalErrorHandlerI;
class QorKalErrorHandlerMHAdapter;
class QorKalLocationI;
struct JNIEnv_;
typedef JNIEnv_ JNIEnv;

class QorKalUtilsMT : public QorMemoryManagerObjectI {
public:
  static QorKalUtilsMT* newInstance(QorKalErrorHandlerI& handler);

  QorKalUtilsMT(QorGenAlloc* alloc, QorKalErrorHandlerI& handler);
  ~QorKalUtilsMT() override;

  bool QorKalHasValidKALRoot() const;
  std::string QorKalGetKALRootDir() const;
  bool QorKalIsWEMEnabled() const;
  std::string QorKalGetWEMRootDir() const;
  JNIEnv* QorKalGetJVM() const;
  bool QorKalCreateJVM() const;
  bool QorKalLaunchJavaMain(std::string name, std::string mainClass,
                            const std::list<std::string>& arguments);

  static bool QorKalIsRunningAsSharedLib();
  static std::string QorKalGetCurrentModuleDirPath();
  static void QorKalAddToSharedLibLoadingPath(const std::string& directory);
  static std::string QorCatchAndThrowFromJVM();
  static bool isLogEnabled();
  static void setLogEnabled(bool enabled);
  static void log(const char* text);

  static bool QorKalIsWEMEnabled(QorKalErrorHandlerI& handler);
  static JNIEnv* QorKalGetJVM(QorKalErrorHandlerI& handler);
  static JNIEnv* QorKalGetJVMsilent();
  static JNIEnv* QorKalInitJVM(bool keepLogFlag, QorKalErrorHandlerI& handler,
                               const QorKalLocationI* location);

  void setCurrentLocation(const QorKalLocationI& location);
  QorKalErrorHandlerMHAdapter* getAdapter() const { return _adapter; }

private:
  QorKalErrorHandlerMHAdapter* _adapter;
};
