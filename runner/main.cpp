// Process entry of kalrun.
#include <iostream>

#include "modelling/env/exceptions.h"
#include "modelling/env/threads.h"
#include "runner/run_main.h"

int main(int argc, char** argv) {
  int status = 0;
  bool ran = false;
  try {
    QorInitMT();
    status = QorKalRunMainZtrLpGen(argc, const_cast<const char**>(argv));
    ran = true;
    QorEndMT();
  } catch (const QorException& e) {
    e.print(std::cout);
    std::cout << std::endl;
    // A run that failed before giving its status must not look like a success.
    return ran ? status : 10;
  } catch (...) {
    return ran ? status : 10;
  }
  return status;
}
