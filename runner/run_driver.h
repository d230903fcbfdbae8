// The run driver. For now it does the set-up's version line and stops: model
// generation is not part of this build yet.
#pragma once

#include <cstdint>

class QorEnv;
class QorKalCommandLine;

class QorKalRunZtrLp {
public:
  // Ends a run early with a status code.
  class DoneException {
  public:
    explicit DoneException(int32_t status) : _status(status) {}
    int32_t getStatus() const { return _status; }

  private:
    int32_t _status;
  };

  QorKalRunZtrLp(QorEnv& env, QorKalCommandLine& commandLine);
  virtual ~QorKalRunZtrLp() = default;

  int run();
  virtual int doRun();
  virtual void doSetup();
  virtual void doTearDown() {}
  void printVersion();

protected:
  QorKalCommandLine& commandLine;
  QorEnv& env;
};

// The product banner printed between "Version " and the version number.
extern const char* const QorKalProductBanner;
