#include "runner/run_driver.h"

#include <iostream>

#include "language/util/kal_utils.h"
#include "runner/command_line.h"

const char* const QorKalProductBanner = "OSTREL VANTIX ";

QorKalRunZtrLp::QorKalRunZtrLp(QorEnv& env, QorKalCommandLine& commandLine)
    : commandLine(commandLine), env(env) {}

int QorKalRunZtrLp::run() {
  int status;
  try {
    doSetup();
    status = doRun();
  } catch (const DoneException& done) {
    doTearDown();
    return done.getStatus();
  } catch (...) {
    doTearDown();
    throw;
  }
  doTearDown();
  return status;
}

void QorKalRunZtrLp::doSetup() { printVersion(); }

void QorKalRunZtrLp::printVersion() {
  if (!commandLine.showVersion) return;
  std::cout << "Version " << QorKalProductBanner << QorKalGetVersion() << std::endl;
  if (!commandLine.modelPath) throw DoneException(0);
}

int QorKalRunZtrLp::doRun() {
  std::cout << "Model generation is not available yet: " << commandLine.modelPath
            << " was not run." << std::endl;
  return 2;
}
