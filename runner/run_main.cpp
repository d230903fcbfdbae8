#include "runner/run_main.h"

#include <iostream>
#include <memory>

#include "engine/api/kalcp_globals.h"
#include "engine/api/kalcp_maps.h"
#include "language/builder/array_initializers.h"
#include "language/messages/exceptions.h"
#include "language/printer/printer.h"
#include "language/typecheck/type_checker.h"
#include "src/script/proxies.h"
#include "src/script/scripting.h"
#include "language/util/kal_utils.h"
#include "modelling/env/env.h"
#include "runner/command_line.h"
#include "runner/bench_runner.h"
#include "runner/run_driver.h"

void (*QorKalDeleteRefCountManager)(void* manager) = nullptr;
QorKalRunZtrLp* (*QorKalMakeRunner)(QorEnv& env, QorKalCommandLine& commandLine) = nullptr;

namespace {

const char* const demoPath1[] = {"", "../../../kal/mulprod.mod", "../../../kal/mulprod.dat"};
const char* const demoPath2[] = {"", "mulprod.mod", "mulprod.dat"};

void endEnvironment(QorEnv& env) {
  QorEnvI* impl = env.getImpl();
  if (!impl) return;
  if (void* manager = impl->getRefCountManager()) {
    if (QorKalDeleteRefCountManager) QorKalDeleteRefCountManager(manager);
    impl->setRefCountManager(nullptr);
  }
  env.end();
}

}  // namespace

// Hooks by which the lower layers reach the builder, the printer and the
// script engine; installed once before the first run.
void QorKalInstallServices() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QorKalInstallArrayServices();
  // The constraint layer's collected maps and global constructs, which
  // models using CP build through.
  QorKalInstallCollectedMaps();
  QorKalInstallGlobalConstructs();
  QorKalInstallPrinterHooks();
  QorKalScriptInstall();
  QorKalTypeChecker::_scriptSyntaxCheck = &QorKalScripting::CheckThunk;
}

int QorKalRunMainZtrLpGen(int argc, const char** argv) {
  QorKalInstallServices();
  const char* demo[3];
  if (argc == 1) {
    const char* const* chosen = nullptr;
    if (QorKalFileExists(demoPath1[1])) chosen = demoPath1;
    else if (QorKalFileExists(demoPath2[1])) chosen = demoPath2;
    if (chosen) {
      demo[0] = argv[0];
      demo[1] = chosen[1];
      demo[2] = chosen[2];
      argv = demo;
      argc = 3;
    }
  }

  QorEnv env;
  int status = 10;
  bool pauseAtEnd = false;
  bool firstRunDone = false;
  try {
    QorKalCommandLine commandLine(argc, argv);
    pauseAtEnd = commandLine.pauseAtEnd != 0;
    if (!commandLine.ok) {
      status = 10;
    } else if (!commandLine.modelPath && !commandLine.showVersion) {
      status = 0;
    } else {
      bool bench = commandLine.benchFile || commandLine.benchSubject || commandLine.benchTracePrefix;
      std::unique_ptr<QorKalRunZtrLp> runner(QorKalMakeRunner ? QorKalMakeRunner(env, commandLine)
                                             : bench           ? new QorKalBench(env, commandLine)
                                                               : new QorKalRunZtrLp(env, commandLine));
      status = runner->run();
      firstRunDone = true;
      if (commandLine.repeatCount > 0) {
        std::cout << "=== repeating ..." << std::endl;
        for (int64_t i = 1; i <= commandLine.repeatCount; ++i) {
          status = runner->run();
          std::cout << "=== repeat #" << i << std::endl;
        }
      }
    }
  } catch (const QorKalException& e) {
    std::cout << "### KAL exception: " << e.getMessage() << std::endl;
    if (!firstRunDone) status = 10;
  } catch (const QorException& e) {
    std::cout << "### KORVEL exception: ";
    e.print(std::cout);
    std::cout << std::endl;
    if (!firstRunDone) status = 10;
  } catch (const std::exception& e) {
    std::cout << "### exception " << e.what() << std::endl;
    if (!firstRunDone) status = 10;
  }

  endEnvironment(env);

  if (pauseAtEnd) {
    std::cout << "Press ENTER ..." << std::endl;
    char c;
    std::cin >> c;
  }
  return status;
}
