// links: kal_script
// A loop-heavy script: nested loops with arithmetic and object property
// access, about 10^7 operations. Prints operations per second.
#include <chrono>
#include <cstdio>

#include "script/runtime/config.h"
#include "script/runtime/vm.h"

int main() {
  QijConfig::SetRunGCOnVMDestruction(1);
  const long outer = 1000, inner = 2000;  // 2e6 iterations, 5 operations each
  const char* script =
      "var o = new Object(); o.total = 0; o.count = 0;\n"
      "for (var i = 0; i < 1000; i++) {\n"
      "  for (var j = 0; j < 2000; j++) {\n"
      "    o.total = o.total + (i * j) % 7;\n"
      "    o.count++;\n"
      "  }\n"
      "}\n"
      "o.total;\n";
  QijVirtualMachine vm;
  QijHValuePtr result;
  auto start = std::chrono::steady_clock::now();
  QijStatus status = vm.runString(script, result, 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (status != QIJ_STAT_OK) {
    std::printf("script failed with status %d\n", static_cast<int>(status));
    return 1;
  }
  double operations = 5.0 * outer * inner;
  std::printf("script loop: %.0f operations in %.3f s, %.2f million operations per second\n", operations, seconds,
              operations / seconds / 1e6);
  return 0;
}
